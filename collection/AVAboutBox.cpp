/*
 * A modal about box. The constructor lays out the fixed texts, the picture and empty labels for
 * the version, system and memory. Execute fills those three labels, centres the box on its owner
 * and runs it. The version label falls back to the executable's date when no version text is
 * returned. Esc works like the OK button, so the box is always accepted.
 */
#include "collection/AVAboutBox.h"
#include "ui/WindowUtilities.h"

#include "collection/AboutFormat.h"
#include "collection/DialogPictures.h"
#include "platform/system/SystemInfo.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TAVAboutBox::TAVAboutBox(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("AVAboutBox"));
    setWindowTitle(QStringLiteral("About Astravel\u00AE Zido Vorared"));
    // Only a title bar, a system menu and a close button, so there is no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* product = new QLabel(QStringLiteral("Astravel Zido Vorared"), this);
    product->setObjectName(QStringLiteral("ProductName"));
    QFont productFont = product->font();
    productFont.setBold(true);
    productFont.setPointSizeF(productFont.pointSizeF() * 1.5);
    product->setFont(productFont);

    auto* versionLabel = new QLabel(QStringLiteral("Version:"), this);
    versionLabel->setObjectName(QStringLiteral("Version"));
    // Left empty until Execute calls ShowFileVersion.
    FileVersionText = new QLabel(this);
    FileVersionText->setObjectName(QStringLiteral("FileVersionText"));
    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(versionLabel);
    versionRow->addWidget(FileVersionText);
    versionRow->addStretch(1);

    auto* author1 = new QLabel(QStringLiteral("A collection manager for players of the Astravel miniatures game,"), this);
    author1->setObjectName(QStringLiteral("Copyright"));
    auto* author2 = new QLabel(QStringLiteral("written by the Quorvex developers."), this);
    author2->setObjectName(QStringLiteral("Comments"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("ProgramIcon"));
    // Drawn at the same 300 × 170 size that the label is fixed to.
    picture->setPixmap(dialogpictures::ScenePicture(dialogpictures::Scene::About, QSize(300, 170)));
    picture->setFixedSize(300, 170);

    auto* credit1 = new QLabel(QStringLiteral("Astravel\u00AE and its sets are trademarks of Quillamar\u00AE."), this);
    credit1->setObjectName(QStringLiteral("CreditLabel1"));
    auto* credit2 = new QLabel(QStringLiteral("This program is a fan-made tool, not a Quillamar\u00AE product."), this);
    credit2->setObjectName(QStringLiteral("CreditLabel2"));
    auto* credit3 = new QLabel(QStringLiteral("Artwork by the Quorvex studio."), this);
    credit3->setObjectName(QStringLiteral("CreditLabel3"));
    // The three credit lines are centred and set at nine tenths of the default size.
    for (QLabel* credit : {credit1, credit2, credit3}) {
        credit->setAlignment(Qt::AlignHCenter);
        QFont font = credit->font();
        font.setPointSizeF(font.pointSizeF() * 0.9);
        credit->setFont(font);
    }
    // Read after the loop, so the italic font keeps the reduced size.
    QFont italic = credit3->font();
    italic.setItalic(true);
    credit3->setFont(italic);

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("Bevel1"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    WindowsVersionText = new QLabel(this);
    WindowsVersionText->setObjectName(QStringLiteral("WindowsVersionText"));
    AvailableMemoryText = new QLabel(this);
    AvailableMemoryText->setObjectName(QStringLiteral("AvailableMemoryText"));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // Enter also presses OK.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 12);
    layout->setSpacing(4);
    layout->addWidget(product);
    layout->addLayout(versionRow);
    layout->addSpacing(4);
    layout->addWidget(author1);
    layout->addWidget(author2);
    layout->addSpacing(8);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addSpacing(4);
    layout->addWidget(credit1);
    layout->addWidget(credit2);
    layout->addWidget(credit3);
    layout->addSpacing(6);
    layout->addWidget(separator);
    layout->addSpacing(4);
    layout->addWidget(WindowsVersionText);
    layout->addWidget(AvailableMemoryText);
    layout->addSpacing(8);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    // The box takes its layout's size and cannot be resized, so it grows to fit the texts Execute
    // adds.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAVAboutBox::Execute()
{
    // The three labels are filled before the box is centred and shown. exec() returns only after
    // the box closes.
    ShowFileVersion();
    ShowSystemVersion();
    ShowPhysicalMemory();
    CentreOnOwner(this);
    exec();
}

void TAVAboutBox::ShowFileVersion()
{
    // An empty result switches to the file date.
    const QString version = about::FileVersionText(qv::fileVersion());
    if (version.isEmpty()) {
        ShowFileDate();
        return;
    }
    FileVersionText->setText(version);
}

void TAVAboutBox::ShowFileDate()
{
    // The default locale's short date format.
    const QLocale locale;
    FileVersionText->setText(
        about::FileDateText(qv::executableFileDate().date(), locale.dateFormat(QLocale::ShortFormat)));
}

void TAVAboutBox::ShowSystemVersion()
{
    // Empty on a system outside the NT line.
    WindowsVersionText->setText(about::WindowsVersionText(qv::windowsVersion()));
}

void TAVAboutBox::ShowPhysicalMemory()
{
    AvailableMemoryText->setText(about::PhysicalMemoryText(qv::totalPhysicalMemory(), QLocale()));
}

void TAVAboutBox::FormShow()
{
}

void TAVAboutBox::keyPressEvent(QKeyEvent* event)
{
    // Only Esc without modifiers is caught here. Every other key goes to QDialog's own handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Clicking OK accepts the box, so Esc closes it as accepted instead of with QDialog's
        // usual reject.
        OKButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

#include "moc_AVAboutBox.cpp"
