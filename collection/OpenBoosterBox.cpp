/*
 * Shows a modal dialog in which the player picks one set, or all sets, for a simulated booster and
 * hands back that choice as a set mask. The Choices table drives everything: the constructor
 * builds one icon and one radio button per entry, in table order, and GetSelectedSet maps the
 * checked radio back to the entry at the same index. Execute runs the dialog. The Execute and
 * Close buttons end it through accept and reject, and only an accepted dialog writes the mask.
 */
#include "collection/OpenBoosterBox.h"

#include "collection/ChoiceDialogLayout.h"
#include "model/CodeTables.h"
#include "ui/CardStyle.h"
#include "ui/WindowUtilities.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The list is built once, on the first call, as a function-local static. Its order is the
// on-screen order and also the index that GetSelectedSet uses to turn a radio button back into a
// mask.
const QList<TOpenBoosterBox::SetChoice>& TOpenBoosterBox::Choices()
{
    // The last entry carries DefaultSetMask rather than a single set bit; that value is what marks
    // it as the "All Sets" choice in the constructor.
    static const QList<SetChoice> choices = {
        {"CalderuneRadioButton", "Calderune\u00AE", SetIDBits::Calderune},
        {"PellaricRadioButton", "Pellaric\u00AE", SetIDBits::Pellaric},
        {"TolvaranRadioButton", "Tolvaran\u00AE", SetIDBits::Tolvaran},
        {"MyrkesselRadioButton", "Myrkessel\u00AE", SetIDBits::Myrkessel},
        {"WistravenRadioButton", "Wistraven\u00AE", SetIDBits::Wistraven},
        {"GorvantisRadioButton", "Gorvantis\u00AE", SetIDBits::Gorvantis},
        {"SethmireRadioButton", "Sethmire\u00AE", SetIDBits::Sethmire},
        {"IxenvaleRadioButton", "Ixenvale\u00AE", SetIDBits::Ixenvale},
        {"UrvessinRadioButton", "Urvessin\u00AE", SetIDBits::Urvessin},
        {"DRUMO1RadioButton", "Drummoral\u00AE", SetIDBits::Drummoral},
        {"NethrisseRadioButton", "Nethrisse\u00AE", SetIDBits::Nethrisse},
        {"ObrastynRadioButton", "Obrastyn\u00AE", SetIDBits::Obrastyn},
        {"LirrenholdRadioButton", "Lirrenhold\u00AE", SetIDBits::Lirrenhold},
        {"CaltherynRadioButton", "Caltheryn\u00AE", SetIDBits::Caltheryn},
        {"YarlondeRadioButton", "Yarlonde\u00AE", SetIDBits::Yarlonde},
        {"VelkarroRadioButton", "Velkarro\u00AE", SetIDBits::Velkarro},
        {"AllSetsRadioButton", "All Sets", DefaultSetMask},
    };
    return choices;
}

TOpenBoosterBox::TOpenBoosterBox(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("OpenBoosterBox"));
    setWindowTitle(QStringLiteral("Open Astravel\u00AE Miniatures Booster"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* heading = new QLabel(QStringLiteral("Select miniatures set"), this);
    heading->setObjectName(QStringLiteral("HeadingLabel"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    // The heading is scaled from the label's own font, so a 9-point default becomes 12.6 points.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    heading->setFont(headingFont);

    auto* group = new QGroupBox(QStringLiteral("Select Set(s)"), this);
    group->setObjectName(QStringLiteral("SetGroupBox"));
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(8);
    grid->setContentsMargins(10, 8, 16, 8);
    int row = 0;
    // Each pass adds one grid row with the icon in column 0 and the radio in column 1. m_Radios is
    // appended in the same order, which keeps m_Radios[i] paired with Choices()[i].
    for (const SetChoice& choice : Choices()) {
        const QString caption = QString::fromUtf8(choice.caption);
        // Any entry whose mask equals DefaultSetMask gets the "All Sets" icon instead of one made
        // from its caption.
        const bool allSets = choice.setMask == DefaultSetMask;
        auto* picture = new QLabel(group);
        picture->setFixedSize(32, 32);
        picture->setPixmap(MakeSetIcon(allSets ? QStringLiteral("All Sets") : caption, 32));
        // Every radio has the group box as its parent, so Qt makes them mutually exclusive and at
        // most one is checked.
        auto* radio = new QRadioButton(caption, group);
        radio->setObjectName(QString::fromLatin1(choice.objectName));
        grid->addWidget(picture, row, 0);
        grid->addWidget(radio, row, 1);
        m_Radios.append(radio);
        ++row;
    }
    // Checking the first radio means the dialog never opens with nothing chosen. This relies on
    // Choices() being non-empty.
    m_Radios.first()->setChecked(true);

    // The shared layout helper places the heading, the set group, the booster picture and its
    // captions, and creates the Execute and Close buttons that are wired up below.
    const choicedialog::Buttons buttons = choicedialog::LayOut(
        this, heading, group, 0,
        {QStringLiteral("BoosterImage"), dialogpictures::Scene::Booster, QSize(200, 260),
         QStringLiteral("Seven figures in every pack: four commons,\ntwo uncommons and one rare or very rare;\nin some packs a huge figure takes\nthe place of one common."),
         QStringLiteral("Pack art by the Quorvex studio")},
        QStringLiteral("Execute"));
    ExecuteButton = buttons.execute;
    CloseButton = buttons.close;
    connect(ExecuteButton, &QPushButton::clicked, this, &TOpenBoosterBox::ExecuteButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &TOpenBoosterBox::CloseButtonClick);
}

bool TOpenBoosterBox::Execute(int& setMask)
{
    // The window is kept on screen before exec blocks. When the dialog is not accepted, the
    // function returns false without touching setMask.
    KeepOnScreen(this);
    if (exec() != QDialog::Accepted)
        return false;
    setMask = GetSelectedSet();
    return true;
}

int TOpenBoosterBox::GetSelectedSet() const
{
    const QList<SetChoice>& choices = Choices();
    // The search relies on m_Radios and Choices() having the same order, so index i gives the
    // matching entry's mask.
    for (int i = 0; i < m_Radios.size(); ++i) {
        if (m_Radios.at(i)->isChecked())
            return choices.at(i).setMask;
    }
    // The radios are exclusive and one is chosen from the start, so this is
    // only reached when none is: every set then.
    return DefaultSetMask;
}

void TOpenBoosterBox::FormShow()
{
}

void TOpenBoosterBox::ExecuteButtonClick()
{
    // Accepting makes exec return QDialog::Accepted, which lets Execute read the chosen set.
    accept();
}

void TOpenBoosterBox::CloseButtonClick()
{
    reject();
}

#include "moc_OpenBoosterBox.cpp"
