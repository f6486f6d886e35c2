/*
 * Runs a modal rename dialog with a read-only field for the current name and an editable one for
 * the new name. Execute fills in the current name and runs the dialog. It hands back the entry
 * only when the dialog was accepted with a non-empty entry. OKBtnClick decides whether to accept,
 * checking the entry against the saved squads' names and the forbidden characters. Each time the
 * window is shown, the new-name field is emptied and given focus.
 */
#include "squads/RenameSquadBox.h"
#include "ui/WindowUtilities.h"

#include "collection/StoredCounts.h"
#include "model/CodeTables.h"
#include "model/Utilities.h"
#include "platform/widgets/Dialogs.h"
#include "squads/SquadStorage.h"
#include "ui/LimitedMemo.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TRenameSquadBox::TRenameSquadBox(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("RenameSquadBox"));
    setWindowTitle(QStringLiteral("Rename Squad"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    SquadNameBox = new QLineEdit(this);
    SquadNameBox->setObjectName(QStringLiteral("SquadNameBox"));
    // Read-only, shaded silver and focusable only by mouse, the field shows the name without
    // inviting edits. Tab skips it, so keyboard input lands in the new-name field.
    SquadNameBox->setReadOnly(true);
    SquadNameBox->setMaxLength(256);
    SquadNameBox->setFocusPolicy(Qt::ClickFocus);
    QFont bold = SquadNameBox->font();
    bold.setBold(true);
    SquadNameBox->setFont(bold);
    QPalette silver = SquadNameBox->palette();
    silver.setColor(QPalette::Base, QColor(192, 192, 192));
    SquadNameBox->setPalette(silver);
    SquadNameBox->setStatusTip(QStringLiteral("The name of the current squad"));

    NewSquadNameBox = new QLineEdit(this);
    NewSquadNameBox->setObjectName(QStringLiteral("NewSquadNameBox"));
    NewSquadNameBox->setMaxLength(SquadNameMaxLength);
    KeepWholeCharacters(NewSquadNameBox);
    NewSquadNameBox->setStatusTip(QStringLiteral("The new name of the squad"));

    auto* current = new QLabel(QStringLiteral("Current Squad Name"), this);
    current->setBuddy(SquadNameBox);
    auto* fresh = new QLabel(QStringLiteral("Enter New Squad Name (40 chars max)"), this);
    fresh->setBuddy(NewSquadNameBox);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // As the default button, OK is pressed by Enter from the new-name field, so that entry also
    // goes through OKBtnClick's checks.
    OKBtn->setDefault(true);
    OKBtn->setStatusTip(QStringLiteral("Close the Rename Squad page and save changes."));
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setStatusTip(QStringLiteral("Close the Rename Squad page and discard changes."));
    connect(OKBtn, &QPushButton::clicked, this, &TRenameSquadBox::OKBtnClick);
    // Cancel rejects, and so does the window's close button, so Execute returns 2 in both cases.
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(current);
    layout->addWidget(SquadNameBox);
    layout->addSpacing(8);
    layout->addWidget(fresh);
    layout->addWidget(NewSquadNameBox);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

int TRenameSquadBox::Execute(QString& squadName)
{
    SquadNameBox->setText(squadName);
    CentreOnOwner(this);
    // An accepted but empty entry also returns 2 and leaves squadName untouched.
    if (exec() != QDialog::Accepted || NewSquadNameBox->text().isEmpty())
        return 2;
    squadName = NewSquadNameBox->text();
    return 1;
}

void TRenameSquadBox::showEvent(QShowEvent* event)
{
    // The base handler runs first so the window is already shown when focus moves into it.
    QDialog::showEvent(event);
    FormShow();
}

void TRenameSquadBox::FormShow()
{
    // Clearing on every show keeps a name typed in an earlier run from reappearing when the same
    // box is reused.
    NewSquadNameBox->clear();
    NewSquadNameBox->setFocus();
}

void TRenameSquadBox::OKBtnClick()
{
    // An empty name passes both checks: the window closes and the caller
    // keeps the old name. The current name counts as taken like any other.
    const QString name = NewSquadNameBox->text();
    // Starts true so that only the uniqueness check can report the saved names as unreadable.
    bool read = true;
    // The character check runs only when the name is unique, because && stops at the first false.
    if (IsSquadNameUnique(name, QString(), &read) && HasNoForbiddenCharacters(name)) {
        accept();
        return;
    }
    // Names that could not be read are no fault of the name: it stays.
    if (!read) {
        ShowStoreUnreadable(this);
        return;
    }
    QString text;
    LoadResourceString(MessageId::SquadNameError, &text);
    qv::messageBox(this, text, qv::applicationTitle(), MessageBoxKind::Error);
    // After the error the entry is cleared and refocused, so the player can type another name
    // without reopening the box.
    NewSquadNameBox->clear();
    NewSquadNameBox->setFocus();
}

#include "moc_RenameSquadBox.cpp"
