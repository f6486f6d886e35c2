/*
 * Builds the third builder page, where the player gives an image path, three optional free texts,
 * one uniqueness choice with a named character, and six yes/no traits. Execute keeps the addresses
 * of the caller's record and three output strings, then runs the page modally. The widgets are
 * read only when Next is pressed: Input gathers them into one TraitsInput, and ApplyToMiniature
 * hands it with those strings to ApplyTraits. The file box keeps m_lastFileText up to date through
 * its textChanged handler, so that the textEdited handler can put the earlier text back when
 * typing goes past TypedFileNameLimit.
 */
#include "custom/CustomBuilderWizard3.h"

#include "model/CodeTables.h"
#include "model/MiniatureData.h"
#include "model/Utilities.h"
#include "ui/LimitedMemo.h"
#include "ui/WindowUtilities.h"
#include "platform/widgets/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Creates a TLimitedMemo capped at limit characters. Tab leaves the memo instead of typing a tab,
// so keyboard users can move on through the three memos and the group boxes.
QPlainTextEdit* makeMemo(QWidget* parent, const char* name, int limit)
{
    // Nothing beyond the limit is taken: what the file keeps is what was typed.
    auto* memo = new TLimitedMemo(limit, parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setTabChangesFocus(true);
    return memo;
}

} // namespace

TCustomBuilderWizard3::TCustomBuilderWizard3(QWidget* owner)
    : TCustomBuilderPage(owner, "TCustomBuilderWizard3")
{
    QLabel* title = makeTitle(QStringLiteral("Give me some additional info about your custom"));

    auto* fileLabel = new QLabel(QStringLiteral("Image File (Not Required)"), this);
    CustomFileBox = new QLineEdit(this);
    CustomFileBox->setObjectName(QStringLiteral("CustomFileBox"));
    setHint(CustomFileBox, QStringLiteral("The image file associated with this custom miniature."));
    BrowseFileButton = makeButton("BrowseFileButton", QStringLiteral("Browse"),
                                  QStringLiteral("Browse for the custom miniature's image file."));
    fileLabel->setBuddy(CustomFileBox);

    auto* flavorLabel = new QLabel(QStringLiteral("Flavor Text (128 chars max, Not Required)"), this);
    FlavorTextMemo = makeMemo(this, "FlavorTextMemo", 128);
    setHint(FlavorTextMemo, QStringLiteral("The user-defined Flavor Text for the custom miniature."));
    auto* descriptionLabel = new QLabel(QStringLiteral("Description (256 chars max, Not Required)"), this);
    DescriptionMemo = makeMemo(this, "DescriptionMemo", 256);
    setHint(DescriptionMemo, QStringLiteral("The user-defined Description for the custom miniature."));
    auto* suggestionsLabel = new QLabel(QStringLiteral("Squad Suggestions (256 chars max, Not Required)"), this);
    SquadSuggestionsMemo = makeMemo(this, "SquadSuggestionsMemo", 256);
    setHint(SquadSuggestionsMemo, QStringLiteral("The user-defined Squad Suggestions for the custom miniature."));

    // The three radios share UniqueGroupBox as parent, so Qt makes them mutually exclusive.
    UniqueGroupBox = new QGroupBox(QStringLiteral("Is your custom .... (Choose one)"), this);
    UniqueGroupBox->setObjectName(QStringLiteral("UniqueGroupBox"));
    setHint(UniqueGroupBox, QStringLiteral("Set the Unique/Non Unique data for this custom miniature"));
    NonUniqueRadio = new QRadioButton(QStringLiteral("Non Unique"), UniqueGroupBox);
    NonUniqueRadio->setObjectName(QStringLiteral("NonUniqueRadio"));
    // Non Unique starts checked, so one radio is always set when Input reads the group.
    NonUniqueRadio->setChecked(true);
    SingleUniqueRadio = new QRadioButton(QStringLiteral("Unique (and not in the list below)"), UniqueGroupBox);
    SingleUniqueRadio->setObjectName(QStringLiteral("SingleUniqueRadio"));
    RepeatUniqueRadio = new QRadioButton(QStringLiteral("Unique (and selected from the list below)"), UniqueGroupBox);
    RepeatUniqueRadio->setObjectName(QStringLiteral("RepeatUniqueRadio"));
    UniqueComboBox = new QComboBox(UniqueGroupBox);
    UniqueComboBox->setObjectName(QStringLiteral("UniqueComboBox"));
    QStringList entries;
    // The list holds the Entry of every UniqueCharacters item. It is sorted with the user's locale
    // collation, so the order matches what the player reads rather than raw code-point order.
    for (const UniqueCharacter& c : UniqueCharacters())
        entries << c.Entry;
    std::sort(entries.begin(), entries.end(),
              [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    UniqueComboBox->addItems(entries);
    // Selects the first name after sorting. Input reads currentText whichever radio is set, so
    // this value is passed on even for a Non Unique miniature.
    UniqueComboBox->setCurrentIndex(0);
    auto* uniqueLayout = new QVBoxLayout(UniqueGroupBox);
    for (QWidget* w : std::initializer_list<QWidget*>{NonUniqueRadio, SingleUniqueRadio, RepeatUniqueRadio, UniqueComboBox})
        uniqueLayout->addWidget(w);

    MiscGroupBox = new QGroupBox(QStringLiteral("Is your custom .... (Choose all that apply)"), this);
    MiscGroupBox->setObjectName(QStringLiteral("MiscGroupBox"));
    auto* miscLayout = new QGridLayout(MiscGroupBox);
    // Each entry pairs the member pointer to fill with its object name and caption, so creating,
    // naming and placing the six boxes happens in one loop.
    const struct {
        QCheckBox** box;
        const char* name;
        const char* caption;
    } checks[] = {
        {&GarrakinCheckBox, "GarrakinCheckBox", "a Garrakin?"},
        {&TrooperCheckBox, "TrooperCheckBox", "a Trooper?"},
        {&OlvikCheckBox, "OlvikCheckBox", "an Olvik?"},
        {&LivingCheckBox, "LivingCheckBox", "a living being? (not a Droid, ...)"},
        {&PilotCheckBox, "PilotCheckBox", "a pilot?"},
        {&CommanderCheckBox, "CommanderCheckBox", "a commander? (has a CE)"},
    };
    int i = 0;
    for (const auto& c : checks) {
        *c.box = new QCheckBox(QString::fromLatin1(c.caption), MiscGroupBox);
        (*c.box)->setObjectName(QString::fromLatin1(c.name));
        // Fills the grid column by column, three rows deep. Indices 0 to 2 land in column 0 and 3
        // to 5 in column 1; for example, CommanderCheckBox (index 5) goes to row 2, column 1.
        miscLayout->addWidget(*c.box, i % 3, i / 3);
        ++i;
    }

    BackButton = makeBackButton();
    NextButton = makeNextButton();
    CancelBtn = makeCancelButton();
    TheStatusBar = new QStatusBar(this);
    TheStatusBar->setObjectName(QStringLiteral("TheStatusBar"));
    // The page has a fixed size (set below), so a resize grip would have no use.
    TheStatusBar->setSizeGripEnabled(false);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(CustomFileBox, 1);
    fileRow->addWidget(BrowseFileButton);
    auto* texts = new QVBoxLayout;
    texts->addWidget(fileLabel);
    texts->addLayout(fileRow);
    texts->addWidget(flavorLabel);
    texts->addWidget(FlavorTextMemo);
    texts->addWidget(descriptionLabel);
    texts->addWidget(DescriptionMemo);
    texts->addWidget(suggestionsLabel);
    texts->addWidget(SquadSuggestionsMemo);
    auto* choices = new QVBoxLayout;
    choices->addWidget(UniqueGroupBox);
    choices->addWidget(MiscGroupBox);
    choices->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(texts, 1);
    middle->addSpacing(10);
    middle->addLayout(choices, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BackButton);
    buttons->addWidget(NextButton);
    buttons->addWidget(CancelBtn);
    auto* content = new QVBoxLayout;
    content->setContentsMargins(14, 12, 14, 6);
    content->addWidget(title);
    content->addSpacing(6);
    content->addLayout(middle, 1);
    content->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    // The outer layout has no margins, so the status bar spans the whole bottom edge; the inner
    // content layout carries the page margins.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(content, 1);
    layout->addWidget(TheStatusBar);
    setFixedSize(760, 520);

    // textChanged fires both for typing and for setText, so m_lastFileText, the tooltip and the
    // Hint property follow every change, including browsed paths and the text restored below.
    connect(CustomFileBox, &QLineEdit::textChanged, this, &TCustomBuilderWizard3::OnCustomFileBoxChange);
    // textEdited fires only for user edits. The second condition lets deletions from an already
    // over-long path through and refuses only growth: with a 60-character browsed path, typing one
    // more character gives 61 > 40 and 61 > 60, so the edit is undone.
    connect(CustomFileBox, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Typing past the limit is refused; a longer browsed path stays whole.
        if (text.size() > TypedFileNameLimit && text.size() > m_lastFileText.size()) {
            // Puts the cursor back where the edit began. Pasting 5 characters at position 10 into
            // 38 characters gives 43 characters with the cursor at 15, so 15 - 5 = 10. The min
            // keeps the cursor inside the restored text, and the max below keeps it from going
            // negative.
            const int cursor = std::min(CustomFileBox->cursorPosition() - int(text.size() - m_lastFileText.size()),
                                        int(m_lastFileText.size()));
            // setText emits textChanged, which records the restored text in m_lastFileText again.
            CustomFileBox->setText(m_lastFileText);
            CustomFileBox->setCursorPosition(std::max(0, cursor));
        }
    });
    connect(BrowseFileButton, &QPushButton::clicked, this, &TCustomBuilderWizard3::OnBrowseImageFile);
    connect(BackButton, &QPushButton::clicked, this, [this] { leaveWith(CustomPage::Back); });
    connect(NextButton, &QPushButton::clicked, this, &TCustomBuilderWizard3::NextButtonClick);
}

// The four references must outlive the modal run, because the page keeps their addresses and
// writes through them when Next is pressed; Back does not write them.
int TCustomBuilderWizard3::Execute(TMiniatureData& record, QString& uniqueness, QString& commanderHeading,
                                   QString& commanderEffect)
{
    m_Miniature = &record;
    m_Uniqueness = &uniqueness;
    m_CommanderHeading = &commanderHeading;
    m_CommanderEffect = &commanderEffect;
    return runModal();
}

void TCustomBuilderWizard3::showEvent(QShowEvent* event)
{
    TCustomBuilderPage::showEvent(event);
    // Runs on every show, including a return from a later page, so typing always starts in the
    // file box.
    CustomFileBox->setFocus();
}

void TCustomBuilderWizard3::OnCustomFileBoxChange()
{
    // Recorded here so that the textEdited handler compares each new edit against the text as it
    // stands after this change.
    m_lastFileText = CustomFileBox->text();
    const QString hint = QStringLiteral("The image file associated with this custom miniature.");
    // The path is the player's own text: shown as typed, never read as
    // markup (a path holding tables nested deep would stall every hover).
    const QString path = CustomFileBox->text();
    // Wrapping the escaped path in a paragraph makes the tooltip rich text, and white-space:pre
    // keeps a long path on one unbroken line. An empty path gives an empty tooltip, which Qt does
    // not show.
    CustomFileBox->setToolTip(path.isEmpty() ? QString()
                                             : QStringLiteral("<p style=\"white-space:pre\">%1</p>")
                                                   .arg(path.toHtmlEscaped()));
    CustomFileBox->setStatusTip(hint);
    // The path and the hint are joined by a bar, for example x.jpg|The image file associated with
    // this custom miniature.
    CustomFileBox->setProperty("Hint", CustomFileBox->text() + QLatin1Char('|') + hint);
}

void TCustomBuilderWizard3::OnBrowseImageFile()
{
    qv::FileDialogOptions options;
    options.title = QStringLiteral("Astravel\u00AE Custom Miniature Image File");
    // Where Export and Import start: the folder last chosen this run, else
    // home, where the player keeps pictures (not the hidden data folder).
    options.filter = QStringLiteral("Astravel\u00AE Custom Miniature Images Files |*.jpg;*.jpeg|All Files|*.*");
    options.defaultSuffix = QStringLiteral("jpg");
    // Several files may be picked, but only the first one is used below.
    options.multiSelect = true;
    options.fileMustExist = true;
    // An empty list, as from a cancelled dialog, leaves the box unchanged. Otherwise setText runs
    // the textChanged handler but not the typed-length check, since no textEdited is emitted.
    const QStringList chosen = qv::openFileNames(this, options);
    if (!chosen.isEmpty())
        CustomFileBox->setText(chosen.first());
    // repaint draws at once instead of waiting for the event loop.
    repaint();
}

// Reads the widgets as they stand and validates nothing. Uniqueness falls through to Repeat
// whenever neither of the first two radios is checked.
TraitsInput TCustomBuilderWizard3::Input() const
{
    TraitsInput in;
    in.ImageFile = CustomFileBox->text();
    in.FlavorText = FlavorTextMemo->toPlainText();
    in.Description = DescriptionMemo->toPlainText();
    in.SquadSuggestions = SquadSuggestionsMemo->toPlainText();
    in.Unique = NonUniqueRadio->isChecked() ? Uniqueness::NonUnique
        : SingleUniqueRadio->isChecked()    ? Uniqueness::Single
                                            : Uniqueness::Repeat;
    in.Character = UniqueComboBox->currentText();
    in.Garrakin = GarrakinCheckBox->isChecked();
    in.Trooper = TrooperCheckBox->isChecked();
    in.Olvik = OlvikCheckBox->isChecked();
    in.Living = LivingCheckBox->isChecked();
    in.Pilot = PilotCheckBox->isChecked();
    in.Commander = CommanderCheckBox->isChecked();
    return in;
}

bool TCustomBuilderWizard3::ApplyToMiniature()
{
    // Returns false before Execute has set the four targets, and also when ApplyTraits throws any
    // exception; the caller cannot tell the two cases apart.
    if (!m_Miniature || !m_Uniqueness || !m_CommanderHeading || !m_CommanderEffect)
        return false;
    try {
        ApplyTraits(*m_Miniature, Input(), *m_Uniqueness, *m_CommanderHeading, *m_CommanderEffect);
        return true;
    } catch (...) {
        return false;
    }
}

void TCustomBuilderWizard3::NextButtonClick()
{
    if (ApplyToMiniature()) {
        leaveWith(CustomPage::Next);
        return;
    }
    // Every failure shows the same CustomMemoryError message and then leaves the page with Cancel
    // rather than staying on it.
    DisplayErrorMessage(MessageId::CustomMemoryError, this);
    leaveWith(CustomPage::Cancel);
}

#include "moc_CustomBuilderWizard3.cpp"
