#include "squads/builder/SquadBuilderWizard1.h"

#include "model/CodeTables.h"
#include "model/RegistryFunctions.h"
#include "platform/widgets/Dialogs.h"
#include "platform/store/Registry.h"
#include "squads/SquadStorage.h"
#include "squads/builder/SquadBuilderRules.h"
#include "squads/builder/WizardButtons.h"
#include "squads/builder/WizardPicture.h"
#include "ui/WindowUtilities.h"

#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int kPageWidth = 558;
constexpr int kPageHeight = 328;
} // namespace

TSquadBuilderWizard1::TSquadBuilderWizard1(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("SquadBuilderWizard1"));
    setWindowTitle(QString::fromUtf16(SquadBuilderCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto radio = [this](const char* name, const QString& caption) {
        auto* r = new QRadioButton(caption, this);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    NewSquadRadio = radio("NewSquadRadio", QStringLiteral("Create a new squad"));
    SavedSquadRadio = radio("SavedSquadRadio", QStringLiteral("Modify an existing squad"));
    AllMinisRadio = radio("AllMinisRadio", QStringLiteral("Include all the miniatures from all sets"));
    OwnedMinisRadio = radio("OwnedMinisRadio", QStringLiteral("Include only the miniatures in inventory"));

    auto group = [this](const char* name, const QString& title, QRadioButton* a, QRadioButton* b) {
        auto* g = new QGroupBox(title, this);
        g->setObjectName(QString::fromLatin1(name));
        auto* column = new QVBoxLayout(g);
        column->addWidget(a);
        column->addWidget(b);
        return g;
    };
    QGroupBox* typeGroup = group("SquadTypeGroupBox", QStringLiteral("Squad Type"), NewSquadRadio, SavedSquadRadio);
    QGroupBox* rangeGroup =
        group("MiniatureRangeGroupBox", QStringLiteral("Miniature Range"), AllMinisRadio, OwnedMinisRadio);
    // Checked once in their groups: while the four buttons shared this page
    // as parent, checking one unchecked the others.
    NewSquadRadio->setChecked(true);
    OwnedMinisRadio->setChecked(true);
    // Tab enters each group at its ticked button.
    TabStopOnTicked({NewSquadRadio, SavedSquadRadio});
    TabStopOnTicked({AllMinisRadio, OwnedMinisRadio});

    const WizardButtons buttons = MakeWizardButtons(this);
    BackButton = buttons.Back;
    NextButton = buttons.Next;
    CancelBtn = buttons.Cancel;
    BackButton->setEnabled(false);
    connect(NextButton, &QPushButton::clicked, this, &TSquadBuilderWizard1::NextButtonClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TSquadBuilderWizard1::CancelBtnClick);

    auto* choices = new QVBoxLayout;
    choices->addWidget(MakeWizardHeading(this, QStringLiteral("Select the squad type and the miniature range")));
    choices->addSpacing(8);
    choices->addWidget(typeGroup);
    choices->addSpacing(6);
    choices->addWidget(rangeGroup);
    SquadsUnreadLabel = new QLabel(this);
    SquadsUnreadLabel->setObjectName(QStringLiteral("SquadsUnreadLabel"));
    SquadsUnreadLabel->setWordWrap(true);
    SquadsUnreadLabel->hide();
    choices->addWidget(SquadsUnreadLabel);
    choices->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(MakeWizardPicture(this, QSize(170, 210)), 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(choices, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addLayout(top, 1);
    layout->addLayout(buttons.Row);
    setFixedSize(kPageWidth, kPageHeight);
}

int TSquadBuilderWizard1::Execute(bool inventoryEmpty, bool& newSquad, bool& allMiniatures)
{
    m_InventoryEmpty = inventoryEmpty;
    m_Result = PageCancel;
    exec();
    newSquad = NewSquadRadio->isChecked();
    allMiniatures = AllMinisRadio->isChecked();
    return m_Result;
}

void TSquadBuilderWizard1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

int TSquadBuilderWizard1::offerSavedSquads()
{
    bool read = false;
    const int squads = int(SavedSquadNames(&read).size());
    // Squads the store could not give may well be there: the choice stays
    // open, and the page says why they cannot be read now.
    SquadsUnreadLabel->setText(read ? QString()
                                    : QStringLiteral("The saved squads cannot be read from the collection store "
                                                     "now. %1")
                                          .arg(RegLastError()));
    SquadsUnreadLabel->setVisible(!read);
    // The page grows by the reason's lines, so that the choices above it
    // keep their room; the choices' column is the page less the picture
    // and the margins.
    const int reasonHeight = read ? 0 : SquadsUnreadLabel->heightForWidth(kPageWidth - 12 - 170 - 12 - 12) + 6;
    setFixedSize(kPageWidth, kPageHeight + reasonHeight);
    if (!read || squads != 0) {
        SavedSquadRadio->setEnabled(true);
    } else {
        NewSquadRadio->setChecked(true);
        SavedSquadRadio->setEnabled(false);
    }
    return read ? squads : -1;
}

void TSquadBuilderWizard1::FormShow()
{
    if (m_InventoryEmpty) {
        AllMinisRadio->setChecked(true);
        OwnedMinisRadio->setEnabled(false);
    } else {
        OwnedMinisRadio->setEnabled(true);
    }
    offerSavedSquads();
    if (NewSquadRadio->isChecked())
        NewSquadRadio->setFocus();
    else
        SavedSquadRadio->setFocus();
}

void TSquadBuilderWizard1::NextButtonClick()
{
    // A saved squad is chosen from what the store gives now: read once
    // more, the squads go on to the next page, or the page says why not.
    if (SavedSquadRadio->isChecked() && !SquadsUnreadLabel->isHidden()) {
        // Asked for now: the store is opened at once, not after the pause
        // between two reads that find it shut.
        qv::RegistryStore::instance().ensureOpen();
        const int squads = offerSavedSquads();
        if (squads < 0) {
            qv::messageBox(this,
                           QStringLiteral("The saved squads still cannot be read from the collection store.\n\n%1")
                               .arg(RegLastError()),
                           qv::applicationTitle(), qv::MbOk | qv::MbIconError);
            return;
        }
        if (squads == 0) {
            DisplayErrorMessage(MessageId::NoSavedSquads, this);
            NewSquadRadio->setFocus();
            return;
        }
    }
    m_Result = PageNext;
    reject();
}

void TSquadBuilderWizard1::CancelBtnClick()
{
    m_Result = PageCancel;
    reject();
}

#include "moc_SquadBuilderWizard1.cpp"
