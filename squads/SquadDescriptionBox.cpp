/*
 * A modal box for editing a squad's description in a memo capped at SquadDescriptionMaxLength
 * characters. Execute loads the given text into the memo, centres the box, runs it and copies the
 * memo back only when it is accepted. Save and Cancel are wired to accept and reject. Each showing
 * sends the focus to the memo through FormShow.
 */
#include "squads/SquadDescriptionBox.h"

#include "squads/SquadStorage.h"
#include "ui/LimitedMemo.h"
#include "ui/WindowUtilities.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

TSquadDescriptionBox::TSquadDescriptionBox(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("SquadDescriptionBox"));
    setWindowTitle(QStringLiteral("Set Squad Description"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* label = new QLabel(QStringLiteral("Enter Squad description, strategies, hints, ...... (768 chars max)"), this);
    // The cap lives in the memo; the figure in the label above is text only and does not set it.
    TheMemo = new TLimitedMemo(SquadDescriptionMaxLength, this);
    TheMemo->setObjectName(QStringLiteral("TheMemo"));
    // Tab moves the focus on to the buttons rather than entering a tab character.
    TheMemo->setTabChangesFocus(true);
    TheMemo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QPalette grey = TheMemo->palette();
    grey.setColor(QPalette::Base, QColor(247, 247, 247));
    TheMemo->setPalette(grey);
    label->setBuddy(TheMemo);

    ExecuteButton = new QPushButton(QStringLiteral("Save"), this);
    ExecuteButton->setObjectName(QStringLiteral("ExecuteButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(ExecuteButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ExecuteButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(label);
    layout->addWidget(TheMemo, 1);
    layout->addLayout(buttons);
    resize(480, 300);
}

bool TSquadDescriptionBox::Execute(QString& description)
{
    TheMemo->setPlainText(description);
    // Centred on the screen, not on the owner.
    CentreOnScreen(this);
    const int result = exec();
    // Only Save copies the text back; Cancel or closing the window leaves the caller's description
    // as it was.
    if (result == QDialog::Accepted)
        description = TheMemo->toPlainText();
    return true;
}

void TSquadDescriptionBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TSquadDescriptionBox::FormShow()
{
    // The memo takes the focus on each showing, so the player can type at once.
    TheMemo->setFocus();
}

#include "moc_SquadDescriptionBox.cpp"
