/*
 * Builds the first page of the custom builder: a box for the miniature's name, a box for its set,
 * a decorative picture, and Next and Cancel buttons. Each edit of either box runs IsInputValid
 * again to switch Next on or off. A click on Next first asks NameAndSetProblem for a message, then
 * checks the name against the sections of the custom-miniature file. Execute stores the record
 * before the page runs, because IsNameUnique takes the application directory from it. The name and
 * set reach the record, through ApplyNameAndSet, only when the page closes with Next.
 */
#include "custom/CustomBuilderWizard1.h"

#include "ui/CardStyle.h"
#include "ui/LimitedMemo.h"
#include "model/CodeTables.h"
#include "model/CustomFiles.h"
#include "model/MiniatureData.h"
#include "model/Utilities.h"
#include "platform/widgets/Dialogs.h"
#include "platform/files/IniFile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The page's decorative picture: the custom faction's emblem on a soft disc.
QPixmap decorativePicture()
{
    // The 108-pixel disc sits 2 pixels in from each edge, so its smoothed rim stays inside the
    // 112-pixel square; the gradient runs from a light centre at (56, 56) to a darker rim 56
    // pixels out.
    QPixmap picture(112, 112);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(56, 56, 56);
    glow.setColorAt(0, QColor(236, 230, 246));
    glow.setColorAt(1, QColor(170, 150, 196));
    p.setBrush(glow);
    p.setPen(Qt::NoPen);
    p.drawEllipse(2, 2, 108, 108);
    const QList<QPixmap> emblems = MakeFactionImages(64);
    // Index 11 is the emblem that the Custom faction row of page 2 also uses; the size check skips
    // drawing when the list is shorter, and the 64-pixel emblem at 24 is centred, since (112 - 64)
    // / 2 = 24.
    if (emblems.size() > 11)
        p.drawPixmap(24, 24, emblems.at(11));
    return picture;
}

} // namespace

TCustomBuilderWizard1::TCustomBuilderWizard1(QWidget* owner)
    : TCustomBuilderPage(owner, "TCustomBuilderWizard1")
{
    QLabel* title = makeTitle(QStringLiteral("Set custom name and set"));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("CharacterImage1"));
    picture->setPixmap(decorativePicture());
    picture->setAlignment(Qt::AlignCenter);

    auto* nameLabel = new QLabel(QStringLiteral("Name (3 chars min, 64 chars max)"), this);
    nameLabel->setObjectName(QStringLiteral("Label5"));
    CustomNameBox = new QLineEdit(this);
    CustomNameBox->setObjectName(QStringLiteral("CustomNameBox"));
    CustomNameBox->setMaxLength(64);
    KeepWholeCharacters(CustomNameBox);
    setHint(CustomNameBox, QStringLiteral("The name of the custom miniature."));
    auto* setLabel = new QLabel(QStringLiteral("Set (3 chars min, 30 chars max)"), this);
    setLabel->setObjectName(QStringLiteral("Label11"));
    CustomSetBox = new QLineEdit(QStringLiteral("Custom"), this);
    CustomSetBox->setObjectName(QStringLiteral("CustomSetBox"));
    CustomSetBox->setMaxLength(40);
    KeepWholeCharacters(CustomSetBox);
    setHint(CustomSetBox, QStringLiteral("The set associated with this custom miniature."));
    nameLabel->setBuddy(CustomNameBox);
    setLabel->setBuddy(CustomSetBox);

    NextButton = makeNextButton();
    // Next starts off; only EditBoxChange switches it on, once both boxes pass IsInputValid.
    NextButton->setEnabled(false);
    CancelBtn = makeCancelButton();

    auto* fields = new QVBoxLayout;
    fields->addWidget(nameLabel);
    fields->addWidget(CustomNameBox);
    fields->addSpacing(8);
    fields->addWidget(setLabel);
    fields->addWidget(CustomSetBox);
    fields->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(picture, 0, Qt::AlignVCenter);
    middle->addSpacing(12);
    middle->addLayout(fields, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(NextButton);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addLayout(middle, 1);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setFixedSize(520, 250);

    // Both boxes feed the same slot, so a change in either one checks the pair again.
    connect(CustomNameBox, &QLineEdit::textChanged, this, &TCustomBuilderWizard1::EditBoxChange);
    connect(CustomSetBox, &QLineEdit::textChanged, this, &TCustomBuilderWizard1::EditBoxChange);
    connect(NextButton, &QPushButton::clicked, this, &TCustomBuilderWizard1::NextButtonClick);
}

int TCustomBuilderWizard1::Execute(TMiniatureData& record)
{
    // The pointer must be set before runModal, since IsNameUnique reads the application directory
    // through it while the page is open.
    m_Miniature = &record;
    const int result = runModal();
    // Any other result, such as Cancel, leaves the record unchanged by this page.
    if (result == CustomPage::Next)
        ApplyNameAndSet(record, CustomNameBox->text(), CustomSetBox->text());
    return result;
}

void TCustomBuilderWizard1::showEvent(QShowEvent* event)
{
    TCustomBuilderPage::showEvent(event);
    CustomNameBox->setFocus();
}

bool TCustomBuilderWizard1::IsInputValid() const
{
    return IsNameAndSetValid(CustomNameBox->text(), CustomSetBox->text());
}

bool TCustomBuilderWizard1::IsNameUnique(bool* unreadable) const
{
    // Without a record the directory is an empty string, and the file is looked up from that.
    const QString directory = m_Miniature ? m_Miniature->ApplicationDirectory : QString();
    QStringList names;
    const bool read = ReadCustomMiniatureNames(directory, &names);
    // The flag is set before the early return, so the caller can tell an unreadable file from a
    // taken name, since both give false.
    if (unreadable)
        *unreadable = !read;
    if (!read)
        return false;
    // The name is new only when the file would give it a section of its
    // own: by the file's own key, neither more nor less. A looser key (one
    // without every outer Unicode space, say) would let a name pass here
    // and then be written into a section that holds another miniature.
    const QString wanted = qv::IniFile::sectionKey(CustomNameBox->text());
    for (const QString& name : names)
        if (qv::IniFile::sectionKey(name) == wanted)
            return false;
    return true;
}

void TCustomBuilderWizard1::EditBoxChange()
{
    NextButton->setEnabled(IsInputValid());
}

void TCustomBuilderWizard1::NextButtonClick()
{
    // An empty result means the name and set pass; otherwise it is the text of the message shown.
    const QString problem = NameAndSetProblem(CustomNameBox->text(), CustomSetBox->text());
    if (!problem.isEmpty()) {
        // The text stays for the player to mend.
        qv::messageBox(this, problem, qv::applicationTitle(), MessageBoxKind::Error);
        CustomNameBox->setFocus();
        return;
    }
    bool unreadable = false;
    // The order is: a new name leaves the page, an unreadable file keeps the name and reports the
    // file, and only a taken name is cleared.
    if (IsNameUnique(&unreadable)) {
        leaveWith(CustomPage::Next);
        return;
    }
    if (unreadable) {
        // The names in the file are unknown, and saving would replace it.
        qv::messageBox(this,
                       QStringLiteral("Custom Builder Error: The custom miniature file \"%1\" cannot be "
                                      "read, so no custom miniature can be added to it. Check that the "
                                      "file can be read and written, then try again.")
                           .arg(CustomMiniatureFilePath(m_Miniature ? m_Miniature->ApplicationDirectory
                                                                    : QString())),
                       qv::applicationTitle(), MessageBoxKind::Error);
        return;
    }
    QString text;
    LoadResourceString(MessageId::CustomNameError, &text);
    qv::messageBox(this, text, qv::applicationTitle(), MessageBoxKind::Error);
    // Clearing the taken name makes the player type another one, and Next stays off until the new
    // name passes.
    CustomNameBox->clear();
    NextButton->setEnabled(false);
    CustomNameBox->setFocus();
}

#include "moc_CustomBuilderWizard1.cpp"
