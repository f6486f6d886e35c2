/*
 * Provides the shared base for the builder's modal pages: a fixed-size dialog in 11-pixel Verdana
 * that records which button closed it. It makes its Back, Next and Cancel buttons with status-bar
 * hints, and shows status tips on its own status bar. The card pages add a splitter with the
 * controls on the left and a card preview on the right. The preview is refreshed from the record
 * and the joined fragments each time the page is shown. Also supplies a digits-only range
 * validator for the number boxes.
 */
#include "custom/CustomBuilderPage.h"

#include "custom/CustomCardPreview.h"
#include "platform/system/FontFamilies.h"
#include "ui/CardStyle.h"
#include "ui/WindowUtilities.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QValidator>
#include <QVBoxLayout>

namespace {

class RangeValidator : public QValidator {
public:
    RangeValidator(int minimum, int maximum, QObject* parent)
        : QValidator(parent), m_min(minimum), m_max(maximum)
    {
    }
    // Empty text is Acceptable, so a box can be cleared. Any non-digit, a minus sign included, is
    // Invalid, as is a value outside [min, max]. With 1..20, "25" is refused and "7" accepted. No
    // Intermediate state is returned, so each edit must leave an empty box or a value in range.
    State validate(QString& input, int&) const override
    {
        if (input.isEmpty())
            return Acceptable;
        for (QChar c : input)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return Invalid;
        bool ok = false;
        // toInt fails on a digit string too long for an int, so such input is Invalid.
        const int value = input.toInt(&ok);
        return ok && value >= m_min && value <= m_max ? Acceptable : Invalid;
    }

private:
    int m_min;
    int m_max;
};

} // namespace

QValidator* MakeRangeValidator(int minimum, int maximum, QObject* parent)
{
    return new RangeValidator(minimum, maximum, parent);
}

TCustomBuilderPage::TCustomBuilderPage(QWidget* owner, const char* objectName) : QDialog(owner)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QStringLiteral("Astravel\u00AE Miniature Custom Builder"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont f = qv::NamedFont(QStringLiteral("Verdana"));
    f.setPixelSize(11);
    setFont(f);
}

int TCustomBuilderPage::runModal()
{
    // Reset before exec, so a page shown again, or closed by its title bar or Escape, reports
    // Cancel and not the last run's result.
    m_Result = CustomPage::Cancel;
    exec();
    return m_Result;
}

void TCustomBuilderPage::leaveWith(int result)
{
    m_Result = result;
    // accept ends the modal loop; runModal then returns the stored result, not the dialog's own
    // accept code.
    accept();
}

void TCustomBuilderPage::setHint(QWidget* widget, const QString& longHint)
{
    widget->setStatusTip(longHint);
    widget->setProperty("Hint", QStringLiteral("|") + longHint);
}

QPushButton* TCustomBuilderPage::makeButton(const char* name, const QString& caption, const QString& hint)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so Enter in a field does not press this button.
    button->setAutoDefault(false);
    button->setMinimumWidth(88);
    setHint(button, hint);
    return button;
}

QPushButton* TCustomBuilderPage::makeBackButton()
{
    QPushButton* back = makeButton("BackButton", QStringLiteral("Back"), QStringLiteral("Return to the previous page."));
    back->setIcon(QIcon(MakeToolPicture(ToolPicture::Back, 16)));
    return back;
}

QPushButton* TCustomBuilderPage::makeNextButton(const QString& caption, const char* name, const QString& hint)
{
    QPushButton* next = makeButton(name, caption, hint);
    next->setIcon(QIcon(MakeToolPicture(ToolPicture::Next, 16)));
    // The glyph at the right of the caption.
    next->setLayoutDirection(Qt::RightToLeft);
    return next;
}

QPushButton* TCustomBuilderPage::makeCancelButton()
{
    QPushButton* cancel = makeButton("CancelBtn", QStringLiteral("Cancel"),
                                     QStringLiteral("Close the Custom Builder and discard changes."));
    // Stores Cancel explicitly, then rejects, which ends runModal's exec.
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_Result = CustomPage::Cancel;
        reject();
    });
    return cancel;
}

QLabel* TCustomBuilderPage::makeTitle(const QString& text)
{
    auto* title = new QLabel(text, this);
    title->setObjectName(QStringLiteral("Label7"));
    QFont f = qv::NamedFont(QStringLiteral("Verdana"));
    f.setPixelSize(15);
    f.setBold(true);
    title->setFont(f);
    return title;
}

QLabel* TCustomBuilderPage::makeInstruction(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    QFont f = qv::NamedFont(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    f.setBold(true);
    label->setFont(f);
    return label;
}

bool TCustomBuilderPage::event(QEvent* event)
{
    // Status tips from the child under the mouse arrive here as StatusTip events. When a status
    // bar exists, they are shown on it and consumed; otherwise the dialog's usual handling
    // applies.
    if (event->type() == QEvent::StatusTip && TheStatusBar) {
        TheStatusBar->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

TCustomCardPage::TCustomCardPage(QWidget* owner, const char* objectName)
    : TCustomBuilderPage(owner, objectName)
{
}

void TCustomCardPage::buildFrame(QWidget* controls, const QList<QPushButton*>& buttons)
{
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("TheSplitter"));
    // Moves the controls into the splitter as its left pane; the card preview takes the right
    // pane.
    controls->setParent(splitter);
    controls->setObjectName(QStringLiteral("TheStatsPanel"));
    splitter->addWidget(controls);
    m_Card = new TCustomCardPreview(splitter);
    splitter->addWidget(m_Card);
    // Only the card pane takes extra width; the controls keep theirs.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // Neither pane can be dragged down to nothing.
    splitter->setChildrenCollapsible(false);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    for (QPushButton* b : buttons)
        buttonRow->addWidget(b);

    TheStatusBar = new QStatusBar(this);
    TheStatusBar->setObjectName(QStringLiteral("TheStatusBar"));
    TheStatusBar->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(splitter, 1);
    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(8, 0, 8, 0);
    bottom->addLayout(buttonRow);
    layout->addLayout(bottom);
    layout->addWidget(TheStatusBar);
    // The border does not give: the page keeps the size it opens with (or
    // the smaller one a small screen leaves it), so the check boxes, the
    // headings and the card stand where they were laid out.
    SetFormSize(this, QSize(852, 677));
}

void TCustomCardPage::showEvent(QShowEvent* event)
{
    TCustomBuilderPage::showEvent(event);
    // Refreshes the card on each show, so it matches the record as it stands when the page opens.
    UpdateCard();
}

void TCustomCardPage::UpdateCard()
{
    // Does nothing until a record is set and buildFrame has made the card.
    if (!m_Miniature || !m_Card)
        return;
    m_Card->UpdateCard(m_Miniature, m_Fragments.Joined());
}

void TCustomCardPage::ClearCard()
{
    if (m_Card)
        m_Card->ClearCard();
}

#include "moc_CustomBuilderPage.cpp"
