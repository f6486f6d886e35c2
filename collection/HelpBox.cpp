#include "collection/HelpBox.h"
#include "ui/WindowUtilities.h"

#include "platform/widgets/Dialogs.h"
#include "platform/files/Resources.h"
#include "platform/markup/THtmlLite.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

constexpr int kHelpDesignWidth = 686;
constexpr int kHelpDesignHeight = 596;
constexpr int kMinimumWidth = 564;
constexpr int kMinimumHeight = 502;

// The search row's measures.
constexpr int kMargin = 8;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

} // namespace

THelpBox::THelpBox(QWidget* owner, const Description& description)
    : QDialog(owner)
    , m_ResourceName(description.resourceName)
{
    setObjectName(description.objectName);
    setWindowTitle(description.caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    setMinimumSize(kMinimumWidth, kMinimumHeight);

    m_Viewer = new THtmlLite(this);
    m_Viewer->setObjectName(description.viewerName);
    m_Viewer->SetDefBackground(description.background);
    m_Viewer->SetDefFontName(QStringLiteral("Times New Roman"));
    m_Viewer->SetDefPreFontName(QStringLiteral("Courier New"));
    m_Viewer->SetNoSelect(false);
    // The border shows which control has the focus.
    m_Viewer->setFrameShape(QFrame::StyledPanel);
    m_Viewer->setFocusPolicy(Qt::StrongFocus);
    // Room between the text and the window's edges.
    m_Viewer->document()->setDocumentMargin(12);

    // The restored size is the design size, centred on the desktop.
    resize(kHelpDesignWidth, kHelpDesignHeight);
    CentreOnScreen(this);
}

void THelpBox::LoadDocument()
{
    QByteArray document;
    if (!qv::findResource(m_ResourceName, QStringLiteral("HTML"), &document))
        throw qv::ResourceError(QStringLiteral("Resource %1 not found").arg(m_ResourceName).toStdString());
    // A fresh load starts at the top with the caret at the start.
    m_Viewer->LoadFromStream(document);
    m_Viewer->SetSelStart(0);
    m_Viewer->SetPosition(0);
}

void THelpBox::Execute()
{
    LoadDocument();
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void THelpBox::FormShow()
{
    m_Viewer->setFocus(Qt::OtherFocusReason);
}

void THelpBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// ---------------------------------------------------------------------------

TSearchableHelpBox::TSearchableHelpBox(QWidget* owner, const Description& description)
    : THelpBox(owner, description)
{
    TheDisplayPanel = new QWidget(this);
    TheDisplayPanel->setObjectName(QStringLiteral("TheDisplayPanel"));
    auto* panelLayout = new QVBoxLayout(TheDisplayPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_Viewer);

    SearchButton = new QPushButton(tr("Search"), this);
    SearchButton->setObjectName(QStringLiteral("SearchButton"));
    SearchButton->setDefault(true);

    TheSearchString = new QLineEdit(this);
    TheSearchString->setObjectName(QStringLiteral("TheSearchString"));
    // The viewer searches for at most 256 characters; the box takes no more.
    TheSearchString->setMaxLength(256);
    TheSearchString->setPlaceholderText(tr("Text to find"));

    CloseButton = new QPushButton(tr("Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setAutoDefault(false);

    // Tab order follows the screen: viewer, Search, the search text, Close.
    setTabOrder(m_Viewer, SearchButton);
    setTabOrder(SearchButton, TheSearchString);
    setTabOrder(TheSearchString, CloseButton);

    connect(SearchButton, &QPushButton::clicked, this, &TSearchableHelpBox::SearchButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(TheSearchString, &QLineEdit::textChanged, this, &TSearchableHelpBox::TheSearchStringChange);

    // The document fills the window above the search row: Search at the
    // left, the text to find between, Close at the right.
    SearchButton->setFixedSize(kButtonWidth, kButtonHeight);
    CloseButton->setFixedSize(kButtonWidth, kButtonHeight);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    searchRow->setSpacing(kMargin);
    searchRow->addWidget(SearchButton);
    searchRow->addWidget(TheSearchString, 1);
    searchRow->addWidget(CloseButton);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(TheDisplayPanel, 1);
    outer->addLayout(searchRow);

    SearchButton->setEnabled(false);
}

void TSearchableHelpBox::FormShow()
{
    SearchButton->setEnabled(false);
    TheSearchString->clear();
    THelpBox::FormShow();
}

// The window's layout places the document and the search row in the client
// area at every size (placing them from the outer height, title bar
// included, left an empty band under the row).
void TSearchableHelpBox::FormResize()
{
    if (layout())
        layout()->activate();
}

void TSearchableHelpBox::resizeEvent(QResizeEvent* event)
{
    THelpBox::resizeEvent(event);
    FormResize();
}

void TSearchableHelpBox::TheSearchStringChange()
{
    SearchButton->setEnabled(!TheSearchString->text().isEmpty());
}

void TSearchableHelpBox::SearchButtonClick()
{
    const QString wanted = TheSearchString->text();
    if (m_Viewer->Find(wanted, false))
        return;
    // Past the last occurrence: start again from the top of the document.
    m_Viewer->SetPosition(0);
    m_Viewer->SetSelStart(0);
    if (!m_Viewer->Find(wanted, false))
        qv::beep();
}

#include "moc_HelpBox.cpp"
