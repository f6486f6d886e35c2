/*
 * Builds a fixed-size dialog with a one-line title box and a definition memo, and turns the two
 * texts into one entry when Save is pressed. The constructor takes every caption, hint and control
 * name from a Texts record, so the derived boxes only supply different texts. Execute shows the
 * dialog modally. The Save lambda runs SaveButtonClick before done(1), so m_Fragment is ready when
 * Execute copies it out. Save starts disabled and EditBoxChange enables it only while the title
 * holds text, and status tips go to the dialog's own status bar through event.
 */
#include "custom/CustomFreeTextBoxes.h"
#include "ui/WindowUtilities.h"

#include "custom/CustomBuilderRules.h"
#include "platform/system/FontFamilies.h"
#include "ui/LimitedMemo.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

TFreeTextEntryBox::TFreeTextEntryBox(QWidget* owner, const Texts& t) : QDialog(owner)
{
    setObjectName(QString::fromLatin1(t.ObjectName));
    setWindowTitle(QStringLiteral("Astravel\u00AE Miniature Custom Builder"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont f = qv::NamedFont(QStringLiteral("Verdana"));
    f.setPixelSize(11);
    setFont(f);

    auto* title = new QLabel(QString::fromUtf8(t.Title), this);
    title->setObjectName(QStringLiteral("Label7"));
    QFont tf = f;
    tf.setPixelSize(15);
    tf.setBold(true);
    title->setFont(tf);
    auto* titleCaption = new QLabel(QString::fromUtf8(t.TitleCaption), this);
    titleCaption->setObjectName(QStringLiteral("Label5"));
    TitleBox = new QLineEdit(this);
    TitleBox->setObjectName(QString::fromLatin1(t.TitleBoxName));
    TitleBox->setMaxLength(40);
    KeepWholeCharacters(TitleBox);
    TitleBox->setStatusTip(QString::fromUtf8(t.TitleHint));
    titleCaption->setBuddy(TitleBox);
    auto* definitionCaption = new QLabel(QString::fromUtf8(t.DefinitionCaption), this);
    definitionCaption->setObjectName(QStringLiteral("Label1"));
    Definition = new TLimitedMemo(0, this);   // no length limit
    Definition->setObjectName(QString::fromLatin1(t.DefinitionName));
    Definition->setStatusTip(QString::fromUtf8(t.DefinitionHint));
    Definition->setFixedHeight(97);

    SaveButton = new QPushButton(QStringLiteral("Save"), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    // Save stays disabled until a user edit gives the title some text, so an entry without a title
    // cannot be saved; textEdited fires only on user edits, so a title set by code leaves Save
    // disabled.
    SaveButton->setEnabled(false);
    // Neither button is auto-default, so neither becomes a default button that Return would press.
    SaveButton->setAutoDefault(false);
    SaveButton->setStatusTip(QString::fromUtf8(t.SaveHint));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    CancelBtn->setStatusTip(QStringLiteral("Close the page and discard changes."));
    TheStatusBar = new QStatusBar(this);
    TheStatusBar->setObjectName(QStringLiteral("TheStatusBar"));
    TheStatusBar->setSizeGripEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SaveButton);
    buttons->addWidget(CancelBtn);
    auto* content = new QVBoxLayout;
    content->setContentsMargins(14, 12, 14, 6);
    content->addWidget(title);
    content->addSpacing(4);
    content->addWidget(titleCaption);
    content->addWidget(TitleBox);
    content->addWidget(definitionCaption);
    content->addWidget(Definition);
    content->addStretch(1);
    content->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(content, 1);
    layout->addWidget(TheStatusBar);
    // The dialog cannot be resized; the layout works within 502 by 281 pixels.
    setFixedSize(502, 281);

    connect(TitleBox, &QLineEdit::textEdited, this, &TFreeTextEntryBox::EditBoxChange);
    // SaveButtonClick must run before done(1), because Execute reads m_Fragment only after exec
    // returns 1.
    connect(SaveButton, &QPushButton::clicked, this, [this] {
        SaveButtonClick();
        done(1);
    });
    // Cancel ends the dialog with 2 and closing the window ends it with 0 through reject, so only
    // Save makes Execute return true.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
}

bool TFreeTextEntryBox::Execute(QString& entry)
{
    CentreOnOwner(this);
    if (exec() != 1)
        return false;
    // m_Fragment was set by this showing's Save handler; a showing closed any other way returns
    // false, so an older m_Fragment is never handed out.
    entry = m_Fragment;
    return true;
}

void TFreeTextEntryBox::SaveButtonClick()
{
    // The entry is built from the title and the plain text of the definition, which may be empty.
    m_Fragment = FreeTextEntry(TitleBox->text(), Definition->toPlainText());
}

void TFreeTextEntryBox::EditBoxChange()
{
    SaveButton->setEnabled(!TitleBox->text().isEmpty());
}

bool TFreeTextEntryBox::event(QEvent* event)
{
    // Status tips are handled here, shown in TheStatusBar and marked done; every other event goes
    // on to QDialog.
    if (event->type() == QEvent::StatusTip) {
        TheStatusBar->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

// Supplies the special ability's texts in the field order of Texts, from the object name to the
// Save hint.
TCustomSpecialAbilityBox::TCustomSpecialAbilityBox(QWidget* owner)
    : TFreeTextEntryBox(owner, {"TCustomSpecialAbilityBox", "Define the special ability",
                                "Title (e.g. Stealth, Careful Shot +4, Speed 16., ...)", "SATitleBox",
                                "The name of the special ability.",
                                "Definition (e.g. (On a turn in which it does not move, +4 Attack))",
                                "SADefinition", "The definition of the special ability.",
                                "Close the page and copy the special ability to the custom miniature."})
{
}

// Same dialog with the Force ability's texts and control names.
TCustomForceAbilityBox::TCustomForceAbilityBox(QWidget* owner)
    : TFreeTextEntryBox(owner, {"TCustomForceAbilityBox", "Define the Force ability",
                                "Title (e.g. Virelance Sweep, Force Alter, Morrak Grip, ...)", "ForceTitleBox",
                                "The name of the Force ability.",
                                "Definition (e.g. (Force 2, replaces attacks: range 6; 20 damage))",
                                "ForceDefinition", "The definition of the Force ability.",
                                "Close the page and copy the Force ability to the custom miniature."})
{
}

#include "moc_CustomFreeTextBoxes.cpp"
