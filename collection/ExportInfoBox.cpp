/*
 * Builds a modal dialog in which the player picks which stored data to export: three radio
 * buttons, each with a wrapped note below it, inside one group box. A shared choice-dialog layout
 * helper places the heading, the group, a drawn export picture with its caption and credit line,
 * and the Continue and Close buttons. Execute shows the dialog and, only when Continue accepted
 * it, turns the checked button into the kind value 1, 2 or 4 through GetExportKind.
 */
#include "collection/ExportInfoBox.h"

#include "collection/ChoiceDialogLayout.h"
#include "ui/WindowUtilities.h"

#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TExportInfoBox::TExportInfoBox(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("ExportInfoBox"));
    setWindowTitle(QStringLiteral("Select Astravel\u00AE Miniatures Export"));
    // Title bar, system menu and close button only; no minimise or maximise buttons are requested.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* heading = new QLabel(QStringLiteral("Select Export Type"), this);
    heading->setObjectName(QStringLiteral("HeadingLabel"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    // The heading is 1.4 times the default point size, so a 9 pt default becomes 12.6 pt.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    heading->setFont(headingFont);

    auto* group = new QGroupBox(QStringLiteral("Select Type"), this);
    group->setObjectName(QStringLiteral("TypeGroupBox"));
    InventoryRadioButton = new QRadioButton(QStringLiteral("Inventory"), group);
    InventoryRadioButton->setObjectName(QStringLiteral("InventoryRadioButton"));
    MercaviaRadioButton = new QRadioButton(QStringLiteral("Mercavia"), group);
    MercaviaRadioButton->setObjectName(QStringLiteral("MercaviaRadioButton"));
    SquadsRadioButton = new QRadioButton(QStringLiteral("Squads"), group);
    SquadsRadioButton->setObjectName(QStringLiteral("SquadsRadioButton"));
    // Inventory starts checked, so an untouched dialog yields kind 1. The three buttons share the
    // group as their parent, so Qt's auto-exclusivity keeps only one checked at a time.
    InventoryRadioButton->setChecked(true);

    // Makes one note label inside the group, indented 22 pixels, word-wrapped, with its text
    // colour passed through lighter(160).
    auto note = [&](const QString& text) {
        auto* label = new QLabel(text, group);
        label->setIndent(22);
        label->setWordWrap(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, pal.color(QPalette::WindowText).lighter(160));
        label->setPalette(pal);
        return label;
    };
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(12, 10, 12, 10);
    groupLayout->addWidget(InventoryRadioButton);
    groupLayout->addWidget(note(QStringLiteral("How many of each miniature, starship, map and tile you own.")));
    groupLayout->addSpacing(4);
    groupLayout->addWidget(MercaviaRadioButton);
    groupLayout->addWidget(note(QStringLiteral("Your trade lists: bagged, wanted, prices, to sell and to trade.")));
    groupLayout->addSpacing(4);
    groupLayout->addWidget(SquadsRadioButton);
    groupLayout->addWidget(note(QStringLiteral("Every saved squad with its members and description.")));
    groupLayout->addStretch(1);
    group->setMinimumWidth(260);

    // The helper builds the shared frame and returns the two buttons it made; both must be stored
    // before they are connected below.
    const choicedialog::Buttons buttons = choicedialog::LayOut(
        this, heading, group, 1,
        {QStringLiteral("ExportImage"), dialogpictures::Scene::Export, QSize(180, 150),
         QStringLiteral("The data is written as a .reg file\nthat Import Data reads back."),
         QStringLiteral("Art by the Quorvex studio")},
        QStringLiteral("Continue"));
    ExecuteButton = buttons.execute;
    CloseButton = buttons.close;
    // Continue accepts and Close rejects, so exec() in Execute returns Accepted only for Continue.
    connect(ExecuteButton, &QPushButton::clicked, this, &TExportInfoBox::ExecuteButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &TExportInfoBox::CloseButtonClick);
}

bool TExportInfoBox::Execute(int& kind)
{
    // The dialog is placed on a visible screen before the modal loop starts.
    KeepOnScreen(this);
    if (exec() != QDialog::Accepted)
        return false;
    // The kind is read only after acceptance, so a rejected dialog leaves the caller's variable
    // untouched.
    kind = GetExportKind();
    return true;
}

// The checks run Squads first, then the trade-list button, and fall back to Inventory. Because
// only one button can be checked, the order matters only when none is checked, and then the result
// is 1.
int TExportInfoBox::GetExportKind() const
{
    if (SquadsRadioButton->isChecked())
        return SquadsKind;
    if (MercaviaRadioButton->isChecked())
        return MercaviaKind;
    return InventoryKind;
}

void TExportInfoBox::FormShow()
{
}

void TExportInfoBox::ExecuteButtonClick()
{
    accept();
}

void TExportInfoBox::CloseButtonClick()
{
    reject();
}

#include "moc_ExportInfoBox.cpp"
