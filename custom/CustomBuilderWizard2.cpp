/*
 * Builds the second page of the custom builder: read-only copies of the name and set, the faction,
 * rarity and base radio buttons, seven number boxes with up-down arrows, and a status bar. Each
 * radio button carries its code value in a "Tag" property, and Input reads those values back along
 * with the box texts. Execute stores pointers to the record and to the Force heading, then runs
 * the page modally. showEvent copies the name and set from the record each time the page appears.
 * Next passes Input to ApplyStatistics, and any failure shows an error and closes the page with
 * Cancel.
 */
#include "custom/CustomBuilderWizard2.h"

#include "custom/UpDown.h"
#include "ui/CardStyle.h"
#include "ui/LimitedMemo.h"
#include "model/CodeTables.h"
#include "model/MiniatureData.h"
#include "model/Utilities.h"
#include "ui/WindowUtilities.h"
#include "platform/widgets/Dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Tag is the value Input reports for a ticked button; Image indexes the list from
// MakeFactionImages.
struct RadioRow {
    const char* Name;
    const char* Caption;
    int Tag;
    int Image;      // faction image index, 0 none
};

// The order sets the grid: row i % 6, column i / 6, so Orrinth (i 0) is at row 0 column 0,
// Sarnethi (i 5) at row 5 column 0, and Ruskarel (i 6) at row 0 column 1. Each tag is a distinct
// single bit, and the Custom row's 32768 is how the constructor finds the Custom radio.
const RadioRow kFactions[] = {
    {"OrrinthRadioButton", "Orrinth", 1, 1},     {"VeskaranRadioButton", "Veskaran", 4, 3},
    {"AldrevinRadioButton", "Aldrevin", 32, 6},  {"DravikRadioButton", "Dravik", 2, 2},
    {"KholvarisRadioButton", "Kholvaris", 8, 4}, {"SarnethiRadioButton", "Sarnethi", 64, 7},
    {"RuskarelRadioButton", "Ruskarel", 16, 5},  {"CustomFactionRadio", "Custom", 32768, 11},
    {"MorrakRadioButton", "Morrak", 256, 9},     {"KastovelRadioButton", "Kastovel", 128, 8},
    {"VorkellanRadioButton", "Vorkellan", 512, 10},
};
// The tags 1, 2, 4 and 8 are also what rarityPicture turns into one to four pips; the constructor
// ticks 8, Very Rare, at the start.
const RadioRow kRarities[] = {
    {"CommonRadio", "Common", 1, 0}, {"UncommonRadio", "Uncommon", 2, 0},
    {"RareRadio", "Rare", 4, 0},     {"VeryRareRadio", "Very Rare", 8, 0},
};
// The constructor ticks tag 2, Medium Base, at the start.
const RadioRow kBases[] = {
    {"SmallBaseRadio", "Small Base", 1, 0}, {"MediumBaseRadio", "Medium Base", 2, 0},
    {"LargeBaseRadio", "Large Base", 4, 0}, {"HugeBaseRadio", "Huge Base", 8, 0},
    {"ColossalBaseRadio", "Colossal Base", 16, 0},
};

// Start is the box's first text; Min, Max and Step go to the up-down arrows; MaxLength matches the
// digits of Max, 4 for 9999 and 2 for 99.
struct NumberRow {
    const char* Name;
    const char* UpDown;
    const char* Caption;
    const char* Start;
    int Min, Max, Step, MaxLength;
    const char* Hint;
};
// Damage steps by 10 on its arrows, so from the start of 20 one click up gives 30.
const NumberRow kNumbers[] = {
    {"NumberBox", "NumberUpDown", "Number", "1", 1, 9999, 1, 4, "The set number associated with this custom miniature."},
    {"PlayCostBox", "PlayCostUpDown", "Play Cost", "20", 1, 9999, 1, 4, "The play cost associated with this custom miniature."},
    {"HitPointsBox", "HitPointsUpDown", "Hit Points", "60", 0, 9999, 1, 4, "The hit points associated with this custom miniature."},
    {"DefenseBox", "DefenseUpDown", "Defense", "16", 0, 99, 1, 2, "The defense bonus associated with this custom miniature."},
    {"AttackBox", "AttackUpDown", "Attack", "10", 0, 99, 1, 2, "The attack bonus associated with this custom miniature."},
    {"DamageBox", "DamageUpDown", "Damage", "20", 0, 99, 10, 2, "The damage bonus associated with this custom miniature."},
    {"ForceBox", "ForceUpDown", "Force", "0", 0, 99, 1, 2, "The force points associated with this custom miniature."},
};

// A small picture of a rarity: one to four pips on the rarity's colour.
QPixmap rarityPicture(int rarity)
{
    // A tag of 8 gives 4 pips, 4 gives 3, 2 gives 2, and any other value gives 1, so the colour
    // index pips - 1 stays within 0 to 3.
    const int pips = rarity == 8 ? 4 : rarity == 4 ? 3 : rarity == 2 ? 2 : 1;
    QPixmap pm(32, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(90, 90, 90), QColor(40, 110, 170), QColor(180, 130, 20), QColor(150, 40, 60)};
    p.setBrush(colours[pips - 1]);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < pips; ++i)
        p.drawEllipse(1 + i * 8, 5, 6, 6);
    return pm;
}

// A read-only box is no stop of the Tab key: there is nothing to do in it.
void setReadOnlyLook(QLineEdit* box, bool readOnly)
{
    box->setReadOnly(readOnly);
    box->setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
    QPalette pal = box->palette();
    // A read-only box gets a fixed grey base; an editable one takes the window colour of the page
    // it is on.
    pal.setColor(QPalette::Base, readOnly ? QColor(0xC0, 0xC0, 0xC0) : box->window()->palette().color(QPalette::Window));
    box->setPalette(pal);
}

} // namespace

TCustomBuilderWizard2::TCustomBuilderWizard2(QWidget* owner)
    : TCustomBuilderPage(owner, "TCustomBuilderWizard2")
{
    QLabel* title = makeTitle(QStringLiteral("Set some of the basic stuff for your custom"));

    // The name and set are only shown here, since page 1 is where they are entered; showEvent
    // fills them in.
    auto makeReadOnly = [this](const char* name, const QString& hint) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        setHint(box, hint);
        setReadOnlyLook(box, true);
        return box;
    };
    CustomNameBox = makeReadOnly("CustomNameBox", QStringLiteral("The name of the custom miniature."));
    CustomSetBox = makeReadOnly("CustomSetBox", QStringLiteral("The set associated with this custom miniature."));

    FactionGroup = new QGroupBox(QStringLiteral("Select Faction"), this);
    FactionGroup->setObjectName(QStringLiteral("FactionGroup"));
    setHint(FactionGroup, QStringLiteral("Select the faction for this custom miniature."));
    auto* factionGrid = new QGridLayout(FactionGroup);
    const QList<QPixmap> emblems = MakeFactionImages(16);
    int i = 0;
    for (const RadioRow& row : kFactions) {
        auto* radio = new QRadioButton(QString::fromLatin1(row.Caption), FactionGroup);
        radio->setObjectName(QString::fromLatin1(row.Name));
        radio->setProperty("Tag", row.Tag);
        // The index check leaves a button without an icon when the emblem list is too short for
        // its Image.
        if (row.Image < emblems.size())
            radio->setIcon(emblems.at(row.Image));
        factionGrid->addWidget(radio, i % 6, i / 6);
        m_factions.append(radio);
        connect(radio, &QRadioButton::clicked, this, &TCustomBuilderWizard2::OnFactionRadioClick);
        // IsInputValid, Input and OnFactionRadioClick all use this pointer without a null check,
        // so the table must keep a row with tag 32768.
        if (row.Tag == 32768)
            CustomFactionRadio = radio;
        ++i;
    }
    // Orrinth, the first row, is the faction ticked at the start.
    m_factions.first()->setChecked(true);

    auto* factionLabel = new QLabel(QStringLiteral("Faction (3 chars min, 20 chars max)"), this);
    CustomFactionName = new QLineEdit(this);
    CustomFactionName->setObjectName(QStringLiteral("CustomFactionName"));
    // The box takes up to 40 characters, but IsInputValid passes only 3 to 20, so Next stays off
    // for a longer custom faction name.
    CustomFactionName->setMaxLength(40);
    KeepWholeCharacters(CustomFactionName);
    setHint(CustomFactionName, QStringLiteral("Define a custom faction for the custom miniature."));
    setReadOnlyLook(CustomFactionName, true);
    // textEdited fires only on the player's own typing, not when the text is set from code.
    connect(CustomFactionName, &QLineEdit::textEdited, this, [this] { NextButton->setEnabled(IsInputValid()); });

    // rows may be any array of RadioRow; the button whose tag equals checkedTag starts ticked, and
    // pictures adds the rarity pips.
    auto makeGroup = [this](const char* name, const QString& caption, const QString& hint, const auto& rows,
                            QList<QRadioButton*>& into, int checkedTag, bool pictures) {
        auto* group = new QGroupBox(caption, this);
        group->setObjectName(QString::fromLatin1(name));
        setHint(group, hint);
        auto* v = new QVBoxLayout(group);
        for (const RadioRow& row : rows) {
            auto* radio = new QRadioButton(QString::fromLatin1(row.Caption), group);
            radio->setObjectName(QString::fromLatin1(row.Name));
            radio->setProperty("Tag", row.Tag);
            radio->setChecked(row.Tag == checkedTag);
            if (pictures)
                radio->setIcon(rarityPicture(row.Tag));
            v->addWidget(radio);
            into.append(radio);
        }
        v->addStretch(1);
        return group;
    };
    TypeGroup = makeGroup("TypeGroup", QStringLiteral("Select Rarity"),
                          QStringLiteral("Select the rarity of the custom miniature."), kRarities, m_rarities, 8, true);
    SizeGroup = makeGroup("SizeGroup", QStringLiteral("Select Base"),
                          QStringLiteral("Select the base size of the custom miniature."), kBases, m_bases, 2, false);

    auto* numbers = new QGridLayout;
    int n = 0;
    QLineEdit** boxes[] = {&NumberBox, &PlayCostBox, &HitPointsBox, &DefenseBox, &AttackBox, &DamageBox, &ForceBox};
    for (const NumberRow& row : kNumbers) {
        auto* label = new QLabel(QString::fromLatin1(row.Caption), this);
        auto* box = new QLineEdit(QString::fromLatin1(row.Start), this);
        box->setObjectName(QString::fromLatin1(row.Name));
        box->setMaxLength(row.MaxLength);
        // The up-down's range binds its arrows; typing may also give 0
        // (a number 0, no hit points), except for the play cost.
        const bool costBox = qstrcmp(row.Name, "PlayCostBox") == 0;
        box->setValidator(MakeRangeValidator(costBox ? 1 : 0, row.Max, box));
        box->setFixedWidth(56);
        setHint(box, QString::fromLatin1(row.Hint));
        // The arrows use row.Min, while typing follows the validator's lower bound, so the number
        // box can be typed to 0 but not reached by arrows.
        auto* upDown = new TUpDown(box, row.Min, row.Max, row.Step, this);
        upDown->setObjectName(QString::fromLatin1(row.UpDown));
        label->setBuddy(box);
        // Each box takes two grid rows and three columns, four boxes to a column: Number (n 0) is
        // at rows 0–1, column 0; Defense (n 3) at rows 6–7, column 0; Attack (n 4) at rows 0–1,
        // column 3.
        const int r = (n % 4) * 2;
        const int c = (n / 4) * 3;
        numbers->addWidget(label, r, c, 1, 2);
        numbers->addWidget(box, r + 1, c);
        numbers->addWidget(upDown, r + 1, c + 1, Qt::AlignLeft);
        numbers->setColumnMinimumWidth(c + 2, 16);
        *boxes[n] = box;
        connect(box, &QLineEdit::textEdited, this, &TCustomBuilderWizard2::NumericEditBoxOnChange);
        ++n;
    }
    // Rows 0 to 7 hold the boxes; the stretch on row 8 keeps them packed at the top.
    numbers->setRowStretch(8, 1);

    // Tab enters each group at its ticked button.
    TabStopOnTicked(m_factions);
    TabStopOnTicked(m_rarities);
    TabStopOnTicked(m_bases);

    NextButton = makeNextButton();
    NextButton->setEnabled(false);
    CancelBtn = makeCancelButton();
    connect(NextButton, &QPushButton::clicked, this, &TCustomBuilderWizard2::NextButtonClick);

    TheStatusBar = new QStatusBar(this);
    TheStatusBar->setObjectName(QStringLiteral("TheStatusBar"));
    TheStatusBar->setSizeGripEnabled(false);

    auto* idRow = new QGridLayout;
    auto* nameLabel = new QLabel(QStringLiteral("Name (3 chars min, 64 chars max)"), this);
    auto* setLabel = new QLabel(QStringLiteral("Set (3 chars min, 30 chars max)"), this);
    idRow->addWidget(nameLabel, 0, 0);
    idRow->addWidget(setLabel, 0, 1);
    idRow->addWidget(CustomNameBox, 1, 0);
    idRow->addWidget(CustomSetBox, 1, 1);
    // The name column gets twice the spare width of the set column.
    idRow->setColumnStretch(0, 2);
    idRow->setColumnStretch(1, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(FactionGroup);
    left->addWidget(factionLabel);
    left->addWidget(CustomFactionName);
    left->addStretch(1);
    auto* right = new QHBoxLayout;
    right->addWidget(TypeGroup);
    right->addWidget(SizeGroup);
    auto* rightColumn = new QVBoxLayout;
    rightColumn->addLayout(right);
    rightColumn->addSpacing(6);
    rightColumn->addLayout(numbers);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 3);
    middle->addSpacing(10);
    middle->addLayout(rightColumn, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(NextButton);
    buttons->addWidget(CancelBtn);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(14, 12, 14, 6);
    content->addWidget(title);
    content->addSpacing(6);
    content->addLayout(idRow);
    content->addSpacing(6);
    content->addLayout(middle, 1);
    content->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(content, 1);
    layout->addWidget(TheStatusBar);
    // The form's size, or the least the boxes need where the system's font
    // is larger than the form's: squeezed, they cut their own numbers.
    setFixedSize(QSize(640, 470).expandedTo(layout->minimumSize()));
}

int TCustomBuilderWizard2::Execute(TMiniatureData& record, QString& forceHeading)
{
    m_Miniature = &record;
    // Both pointers are kept past runModal; ApplyToMiniature returns false if either is null.
    m_ForceHeading = &forceHeading;
    return runModal();
}

void TCustomBuilderWizard2::showEvent(QShowEvent* event)
{
    TCustomBuilderPage::showEvent(event);
    // The record is read on each show, so the text matches whatever page 1 wrote before this page
    // appeared.
    if (m_Miniature) {
        CustomNameBox->setText(m_Miniature->Name);
        CustomSetBox->setText(m_Miniature->Set);
    }
    // Next is set from the current controls at once, instead of waiting for the first edit.
    NextButton->setEnabled(IsInputValid());
    NumberBox->setFocus();
}

bool TCustomBuilderWizard2::IsInputValid() const
{
    // The custom faction name counts only while the Custom radio is ticked; any other faction
    // ignores that box.
    if (CustomFactionRadio->isChecked()) {
        const qsizetype n = CustomFactionName->text().size();
        if (n < 3 || n > 20)
            return false;
    }
    for (const QLineEdit* box : {HitPointsBox, NumberBox, PlayCostBox, DamageBox, DefenseBox, AttackBox, ForceBox})
        if (box->text().isEmpty())
            return false;
    return true;
}

StatisticsInput TCustomBuilderWizard2::Input() const
{
    StatisticsInput in;
    // Each group is exclusive, so the first ticked button is the only one; the Custom radio
    // reports the typed name in place of its caption.
    for (QRadioButton* radio : m_factions)
        if (radio->isChecked()) {
            in.FactionTag = radio->property("Tag").toInt();
            in.Faction = radio == CustomFactionRadio ? CustomFactionName->text() : radio->text();
            break;
        }
    for (QRadioButton* radio : m_rarities)
        if (radio->isChecked())
            in.Rarity = radio->property("Tag").toInt();
    for (QRadioButton* radio : m_bases)
        if (radio->isChecked())
            in.Base = radio->property("Tag").toInt();
    in.Number = NumberBox->text();
    in.PlayCost = PlayCostBox->text();
    in.HitPoints = HitPointsBox->text();
    in.Defense = DefenseBox->text();
    in.Attack = AttackBox->text();
    in.Damage = DamageBox->text();
    in.Force = ForceBox->text();
    return in;
}

bool TCustomBuilderWizard2::ApplyToMiniature()
{
    // A missing record or heading counts as failure, and NextButtonClick answers it with the error
    // message and Cancel.
    if (!m_Miniature || !m_ForceHeading)
        return false;
    try {
        ApplyStatistics(*m_Miniature, Input(), *m_ForceHeading);
        return true;
    } catch (...) {
        return false;
    }
}

void TCustomBuilderWizard2::OnFactionRadioClick()
{
    // The custom faction name can be typed in only while Custom is ticked, and each faction click
    // checks this again.
    setReadOnlyLook(CustomFactionName, !CustomFactionRadio->isChecked());
    NextButton->setEnabled(IsInputValid());
}

void TCustomBuilderWizard2::NumericEditBoxOnChange()
{
    // The validators keep every box within its range; only emptiness is left.
    NextButton->setEnabled(IsInputValid());
}

void TCustomBuilderWizard2::NextButtonClick()
{
    if (ApplyToMiniature()) {
        leaveWith(CustomPage::Next);
        return;
    }
    // After the error the page closes with Cancel, not Next, so the builder does not go on with a
    // half-written record.
    DisplayErrorMessage(MessageId::CustomMemoryError, this);
    leaveWith(CustomPage::Cancel);
}

#include "moc_CustomBuilderWizard2.cpp"
