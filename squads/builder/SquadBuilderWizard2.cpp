/*
 * Collects a new squad's name, era, faction, point value and Ruskarel exclusion on a modal page
 * whose Back, Next and Cancel buttons each store a page result in m_Result and close with
 * reject(); Execute then returns that result. Ticking an era runs OnEraRadioClick, which enables
 * only the factions that era allows and ticks the first of them. A ticked faction runs
 * TheFactionGroupBoxClick, which opens or shuts the exclusion box. NextButtonClick checks the name
 * against the saved squads and the value against its range before Execute hands the choices back.
 */
#include "squads/builder/SquadBuilderWizard2.h"

#include "collection/StoredCounts.h"
#include "model/CodeTables.h"
#include "platform/widgets/Dialogs.h"
#include "squads/SquadStorage.h"
#include "squads/builder/SquadBuilderRules.h"
#include "squads/builder/WizardButtons.h"
#include "squads/builder/WizardPicture.h"
#include "ui/CardStyle.h"
#include "ui/LimitedMemo.h"
#include "ui/WindowUtilities.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TSquadBuilderWizard2::TSquadBuilderWizard2(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("SquadBuilderWizard2"));
    setWindowTitle(QString::fromUtf16(SquadBuilderCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    TheSquadNameBox = new QLineEdit(this);
    TheSquadNameBox->setObjectName(QStringLiteral("TheSquadNameBox"));
    TheSquadNameBox->setMaxLength(SquadNameMaxLength);
    KeepWholeCharacters(TheSquadNameBox);
    // textChanged also fires for the clear() in ValidateSquadName, so clearing a refused name
    // turns Next off again.
    connect(TheSquadNameBox, &QLineEdit::textChanged, this, &TSquadBuilderWizard2::TheSquadNameBoxChange);
    SquadValueEditBox = new QLineEdit(QStringLiteral("100"), this);
    SquadValueEditBox->setObjectName(QStringLiteral("SquadValueEditBox"));
    // Four digits reach 9999 at most.
    SquadValueEditBox->setMaxLength(4);
    SquadValueEditBox->setFixedWidth(60);
    // textEdited fires only for the user's own edits, so the setText inside
    // SquadValueEditBoxChange does not call the handler again.
    connect(SquadValueEditBox, &QLineEdit::textEdited, this, &TSquadBuilderWizard2::SquadValueEditBoxChange);

    TheEraGroupBox = new QGroupBox(QStringLiteral("Squad Era"), this);
    TheEraGroupBox->setObjectName(QStringLiteral("TheEraGroupBox"));
    auto* eraColumn = new QVBoxLayout(TheEraGroupBox);
    // One radio per SquadEraChoices() entry, in that order, so a radio's index in EraRadios is its
    // index in that list; OnEraRadioClick relies on this.
    for (const SquadEraChoice& era : SquadEraChoices()) {
        auto* r = new QRadioButton(QString::fromLatin1(era.Caption), TheEraGroupBox);
        r->setObjectName(QString::fromLatin1(era.RadioName));
        eraColumn->addWidget(r);
        EraRadios << r;
        // Only the button being ticked runs the era rule; the one being unticked sends
        // toggled(false) and is ignored.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                OnEraRadioClick();
        });
    }
    eraColumn->addStretch(1);

    TheFactionGroupBox = new QGroupBox(QStringLiteral("Squad Faction"), this);
    TheFactionGroupBox->setObjectName(QStringLiteral("TheFactionGroupBox"));
    const QList<QIcon> icons = MakeFactionIcons(22);
    // Made in walking order, so the era rule finds them as the group's
    // children in that order; laid out in screen order.
    for (const SquadFactionChoice& f : SquadFactionChoices()) {
        auto* r = new QRadioButton(QString::fromLatin1(f.Caption), TheFactionGroupBox);
        r->setObjectName(QString::fromLatin1(f.RadioName));
        // FactionId indexes the icon list; an id of 0, or one beyond the list, gets no icon.
        if (f.FactionId > 0 && f.FactionId < icons.size())
            r->setIcon(icons.at(f.FactionId));
        r->setIconSize(QSize(22, 22));
        FactionRadios << r;
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                TheFactionGroupBoxClick();
        });
    }
    auto* factionColumn = new QVBoxLayout(TheFactionGroupBox);
    factionColumn->setSpacing(2);
    // SquadFactionScreenOrder gives positions into FactionRadios; only the layout follows it,
    // while FactionRadios keeps the walking order.
    for (int index : SquadFactionScreenOrder())
        factionColumn->addWidget(FactionRadios.at(index));

    ExcludeRuskarelCheck = new QCheckBox(QStringLiteral("Exclude Ruskarel characters from squad"), this);
    ExcludeRuskarelCheck->setObjectName(QStringLiteral("ExcludeRuskarelCheck"));

    const WizardButtons buttons = MakeWizardButtons(this);
    BackButton = buttons.Back;
    NextButton = buttons.Next;
    CancelBtn = buttons.Cancel;
    // Off until the name box has text; FormShow and TheSquadNameBoxChange turn it on.
    NextButton->setEnabled(false);
    connect(BackButton, &QPushButton::clicked, this, &TSquadBuilderWizard2::BackButtonClick);
    connect(NextButton, &QPushButton::clicked, this, &TSquadBuilderWizard2::NextButtonClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TSquadBuilderWizard2::CancelBtnClick);

    auto* nameLabel = new QLabel(QStringLiteral("Squad Name (40 chars max)"), this);
    nameLabel->setBuddy(TheSquadNameBox);
    auto* valueLabel = new QLabel(QStringLiteral("Squad Value"), this);
    valueLabel->setBuddy(SquadValueEditBox);

    auto* fields = new QGridLayout;
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(valueLabel, 0, 1);
    fields->addWidget(TheSquadNameBox, 1, 0);
    fields->addWidget(SquadValueEditBox, 1, 1);
    fields->setColumnStretch(0, 1);

    auto* eraColumnBox = new QVBoxLayout;
    eraColumnBox->addWidget(TheEraGroupBox);
    eraColumnBox->addStretch(1);
    auto* groups = new QHBoxLayout;
    groups->addLayout(eraColumnBox);
    groups->addWidget(TheFactionGroupBox, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(MakeWizardHeading(this, QStringLiteral("Select the squad's name, era, faction, and point value")));
    right->addSpacing(6);
    right->addLayout(fields);
    right->addSpacing(6);
    right->addLayout(groups, 1);
    right->addWidget(ExcludeRuskarelCheck);

    auto* top = new QHBoxLayout;
    top->addWidget(MakeWizardPicture(this, QSize(130, 170)), 0, Qt::AlignTop);
    top->addSpacing(10);
    top->addLayout(right, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addLayout(top, 1);
    layout->addLayout(buttons.Row);
    setFixedSize(543, 546);

    // The form's first state: no era, Orrinth, the exclusion open.
    EraRadios.last()->setChecked(true);
    // The era is ticked first, so its handler has already set which factions are enabled and
    // ticked one; the first faction is then ticked over that choice.
    FactionRadios.first()->setChecked(true);
    // Tab enters each group at its ticked button.
    TabStopOnTicked(EraRadios);
    TabStopOnTicked(FactionRadios);
}

int TSquadBuilderWizard2::Execute(QString& name, QString& faction, int& value, bool& excludeRuskarel)
{
    // Starting as cancel means closing the window by its close button, which rejects without any
    // button handler, reports cancel.
    m_Result = PageCancel;
    exec();
    // Nothing is written unless Next closed the page; otherwise the caller's variables keep their
    // values.
    if (m_Result == PageNext) {
        // Text that ReadSquadValue does not accept leaves value as DefaultSquadValue.
        if (!ReadSquadValue(SquadValueEditBox->text(), &value))
            value = DefaultSquadValue;
        faction = GetSelectedFaction();
        name = TheSquadNameBox->text();
        excludeRuskarel = ExcludeRuskarelCheck->isChecked();
    }
    return m_Result;
}

void TSquadBuilderWizard2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TSquadBuilderWizard2::FormShow()
{
    // Runs on every showing, so a name already in the box enables Next at once.
    NextButton->setEnabled(!TheSquadNameBox->text().isEmpty());
    TheSquadNameBox->setFocus();
}

void TSquadBuilderWizard2::TheSquadNameBoxChange()
{
    NextButton->setEnabled(!TheSquadNameBox->text().isEmpty());
}

void TSquadBuilderWizard2::SquadValueEditBoxChange(const QString& typed)
{
    // TypedSquadValueText gives what may stay of the typed text; when that differs, the box is
    // rewritten and the cursor put at its end.
    const QString kept = TypedSquadValueText(typed);
    if (kept != typed) {
        SquadValueEditBox->setText(kept);
        SquadValueEditBox->setCursorPosition(kept.size());
    }
    NextButton->setEnabled(!SquadValueEditBox->text().isEmpty());
}

void TSquadBuilderWizard2::OnEraRadioClick()
{
    // With no era radio ticked the era stays NotApplicable. Example: the third radio ticked gives
    // SquadEraChoices()[2].Era.
    SquadEra era = SquadEra::NotApplicable;
    for (int i = 0; i < EraRadios.size(); ++i)
        if (EraRadios.at(i)->isChecked())
            era = SquadEraChoices()[size_t(i)].Era;
    // Each faction is enabled or greyed by its caption under that era.
    for (QRadioButton* r : FactionRadios)
        r->setEnabled(IsFactionEnabledInEra(r->text(), era));
    // The first enabled faction in walking order is selected, even when an
    // enabled one was selected before.
    for (QRadioButton* r : FactionRadios) {
        if (r->isEnabled()) {
            // Ticking a button that is already ticked sends no toggled signal, so the exclusion
            // rule is run directly; otherwise ticking runs it through the radio's handler. With no
            // faction enabled, nothing is ticked here.
            if (r->isChecked())
                TheFactionGroupBoxClick();
            else
                r->setChecked(true);
            break;
        }
    }
}

void TSquadBuilderWizard2::TheFactionGroupBoxClick()
{
    // A faction that cannot exclude Ruskarel characters forces the box off and greys it, so
    // Execute hands on no exclusion for it.
    if (!CanExcludeRuskarel(GetSelectedFaction())) {
        ExcludeRuskarelCheck->setChecked(false);
        ExcludeRuskarelCheck->setEnabled(false);
    } else {
        ExcludeRuskarelCheck->setEnabled(true);
    }
}

// This and HasNoForbiddenCharacters forward to the free functions of the same names; the :: prefix
// keeps each call from resolving to the member itself.
bool TSquadBuilderWizard2::IsSquadNameUnique(const QString& name) const
{
    return ::IsSquadNameUnique(name);
}

bool TSquadBuilderWizard2::HasNoForbiddenCharacters(const QString& name) const
{
    return ::HasNoForbiddenCharacters(name);
}

bool TSquadBuilderWizard2::ValidateSquadName()
{
    const QString name = TheSquadNameBox->text();
    bool read = true;
    // The checks stop at the first failure. An empty name never reaches the store, so read stays
    // true and it gets the name error. The forbidden-character test runs only for a unique name.
    // The free three-argument check is used to learn whether the store was read.
    if (!name.isEmpty() && ::IsSquadNameUnique(name, QString(), &read) && HasNoForbiddenCharacters(name))
        return true;
    // A name checked against names the store did not give could be another
    // squad's, which the save would replace; the name itself may be fine.
    if (!read) {
        ShowStoreUnreadable(this);
        return false;
    }
    DisplayErrorMessage(MessageId::SquadNameError, this);
    // Clearing fires textChanged, which turns Next off until a new name is typed.
    TheSquadNameBox->clear();
    TheSquadNameBox->setFocus();
    return false;
}

// A pasted value can slip past the typing rule; the value must be a whole
// number of points from 1 to 9999 (an empty box stands for 100).
bool TSquadBuilderWizard2::validateValue()
{
    int value = 0;
    // Only the verdict is needed here; Execute reads the value again after Next.
    if (ReadSquadValue(SquadValueEditBox->text(), &value))
        return true;
    qv::messageBox(this, QStringLiteral("Squad Creation Error: Enter a squad value from 1 to %1.").arg(MaxSquadValue),
                   qv::applicationTitle(), qv::MbOk | qv::MbIconError);
    // The whole text is selected so the next keystroke replaces it.
    SquadValueEditBox->selectAll();
    SquadValueEditBox->setFocus();
    return false;
}

void TSquadBuilderWizard2::NextButtonClick()
{
    // The value is checked only once the name passes, so one click shows at most one message.
    if (!ValidateSquadName() || !validateValue())
        return;
    m_Result = PageNext;
    // Every exit closes with reject(); the outcome travels in m_Result, not in the dialog's return
    // code.
    reject();
}

QRadioButton* TSquadBuilderWizard2::factionRadio(const QString& caption) const
{
    // Matches by caption text; null when no radio has that caption.
    for (QRadioButton* r : FactionRadios)
        if (r->text() == caption)
            return r;
    return nullptr;
}

QString TSquadBuilderWizard2::GetSelectedFaction() const
{
    // The first caption in SelectedFactionTestOrder whose radio exists and is ticked wins;
    // captions without a radio are skipped.
    for (const QString& caption : SelectedFactionTestOrder()) {
        QRadioButton* r = factionRadio(caption);
        if (r && r->isChecked())
            return caption;
    }
    // With no ticked faction found, the page reports all factions.
    return QStringLiteral("All Factions");
}

void TSquadBuilderWizard2::BackButtonClick()
{
    m_Result = PageBack;
    reject();
}

void TSquadBuilderWizard2::CancelBtnClick()
{
    m_Result = PageCancel;
    reject();
}

#include "moc_SquadBuilderWizard2.cpp"
