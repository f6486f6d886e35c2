// The main window's card: the picture with its credit lines, the statistics
// on a rounded shape in the faction's colour and the text panel; laid out by
// hand as the fixed card picture it draws, and cleared or filled from here.
#include "mainwin/mainform.h"

#include "ui/CardStyle.h"
#include "model/Utilities.h"
#include "platform/Dialogs.h"
#include "platform/QvApplication.h"
#include "platform/THtmlLite.h"

#include <QLabel>
#include <QVBoxLayout>
#include <exception>

namespace {

const QColor kAbilitiesBackground(223, 223, 223);

QLabel* makeLabel(QWidget* parent, const char* name, const QFont& font, Qt::Alignment align)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->setAlignment(align);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    return label;
}

QFont pixelFont(const QString& family, int pixels, bool bold, bool italic = false)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace

void TForm1::buildCard()
{
    TheDisplayPanel = new QFrame(this);
    TheDisplayPanel->setObjectName(QStringLiteral("TheDisplayPanel"));
    TheDisplayPanel->setFrameShape(QFrame::Panel);
    TheDisplayPanel->setFrameShadow(QFrame::Sunken);
    TheDisplayPanel->setAutoFillBackground(true);
    QPalette pal = TheDisplayPanel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    TheDisplayPanel->setPalette(pal);
    // Narrow enough that at the design width (1123) the list beside it shows
    // every column of a full set with its scroll bar, and no more.
    TheDisplayPanel->setMinimumWidth(288);

    auto* layout = new QVBoxLayout(TheDisplayPanel);
    layout->setContentsMargins(2, 4, 2, 2);
    layout->setSpacing(0);

    TheCharacterImage = new QLabel(TheDisplayPanel);
    TheCharacterImage->setObjectName(QStringLiteral("TheCharacterImage"));
    TheCharacterImage->setFixedHeight(168);
    TheCharacterImage->setAlignment(Qt::AlignCenter);
    layout->addWidget(TheCharacterImage);

    const QFont creditFont = pixelFont(QStringLiteral("Verdana"), 10, false);
    TheCreditLabel1 = new QLabel(QStringLiteral("Miniature pictures are the property of Astravel Games"), TheDisplayPanel);
    TheCreditLabel1->setObjectName(QStringLiteral("TheCreditLabel1"));
    TheCreditLabel2 = new QLabel(QStringLiteral("and are shown here with their kind permission."), TheDisplayPanel);
    TheCreditLabel2->setObjectName(QStringLiteral("TheCreditLabel2"));
    for (QLabel* l : {TheCreditLabel1, TheCreditLabel2}) {
        l->setFont(creditFont);
        l->setAlignment(Qt::AlignCenter);
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, QColor(96, 96, 96));
        l->setPalette(lp);
        layout->addWidget(l);
    }
    layout->addSpacing(4);

    TheCardPanel = new QWidget(TheDisplayPanel);
    TheCardPanel->setObjectName(QStringLiteral("TheCardPanel"));
    TheCardPanel->setAutoFillBackground(true);
    TheCardPanel->setPalette(pal);
    TheCardPanel->setMinimumHeight(200);
    layout->addWidget(TheCardPanel, 1);

    TheStatsShape = new TRoundedShape(TheCardPanel);
    TheStatsShape->setObjectName(QStringLiteral("TheStatsShape"));

    TheNameBox = new TCardNameBox(TheCardPanel);
    TheFactionImage = new QLabel(TheCardPanel);
    TheFactionImage->setObjectName(QStringLiteral("TheFactionImage"));
    TheFactionImage->setScaledContents(true);
    const QFont statFont = CardStatFont();
    TheHitPointsBox = makeLabel(TheCardPanel, "TheHitPointsBox", statFont, Qt::AlignLeft | Qt::AlignVCenter);
    TheDefenseBox = makeLabel(TheCardPanel, "TheDefenseBox", statFont, Qt::AlignLeft | Qt::AlignVCenter);
    TheAttackBox = makeLabel(TheCardPanel, "TheAttackBox", statFont, Qt::AlignLeft | Qt::AlignVCenter);
    TheDamageBox = makeLabel(TheCardPanel, "TheDamageBox", statFont, Qt::AlignLeft | Qt::AlignVCenter);
    TheCostBox = makeLabel(TheCardPanel, "TheCostBox", pixelFont(QStringLiteral("Verdana"), 27, false, true), Qt::AlignCenter);
    TheSetNumberBox = makeLabel(TheCardPanel, "TheSetNumberBox", pixelFont(QStringLiteral("Verdana"), 16, true), Qt::AlignCenter);

    auto* oval = new TRoundedShape(TheCardPanel);
    oval->setObjectName(QStringLiteral("TheAbilitiesOval"));
    oval->SetBrushColor(QColor(176, 176, 176));
    oval->SetShaded(true);
    oval->SetRadius(14);
    TheAbilitiesOval = oval;

    TheAbilitiesPanel = new QFrame(TheCardPanel);
    TheAbilitiesPanel->setObjectName(QStringLiteral("TheAbilitiesPanel"));
    TheAbilitiesPanel->setAutoFillBackground(true);
    QPalette ap = TheAbilitiesPanel->palette();
    ap.setColor(QPalette::Window, kAbilitiesBackground);
    TheAbilitiesPanel->setPalette(ap);
    auto* abilitiesLayout = new QVBoxLayout(TheAbilitiesPanel);
    abilitiesLayout->setContentsMargins(4, 4, 0, 4);
    TheAbilityText = new THtmlLite(TheAbilitiesPanel);
    TheAbilityText->setObjectName(QStringLiteral("TheAbilityText"));
    TheAbilityText->setFrameShape(QFrame::NoFrame);
    TheAbilityText->SetDefFontName(QStringLiteral("Times New Roman"));
    TheAbilityText->SetDefPreFontName(QStringLiteral("Courier New"));
    TheAbilityText->SetDefFontSize(10);
    TheAbilityText->SetDefBackground(kAbilitiesBackground);
    TheAbilityText->SetNoSelect(true);
    TheAbilityText->setFocusPolicy(Qt::NoFocus);
    abilitiesLayout->addWidget(TheAbilityText);

    TheCardPanel->installEventFilter(this);
}

void TForm1::layOutCard()
{
    const int w = TheCardPanel->width();
    const int h = TheCardPanel->height();
    TheStatsShape->setGeometry(4, 0, w - 8, 108);
    TheNameBox->setGeometry(8, 6, w - 16, 20);
    TheFactionImage->setGeometry(19, 33, 36, 36);
    const int statWidth = std::max(120, w - 85 - 70);
    TheHitPointsBox->setGeometry(85, 31, statWidth, 17);
    TheDefenseBox->setGeometry(85, 49, statWidth, 17);
    TheAttackBox->setGeometry(85, 67, statWidth, 17);
    TheDamageBox->setGeometry(85, 85, statWidth, 17);
    TheCostBox->setGeometry(w - 58, 38, 50, 30);
    TheSetNumberBox->setGeometry(8, 72, 57, 30);
    TheAbilitiesOval->setGeometry(4, 114, w - 8, std::max(0, h - 118));
    TheAbilitiesPanel->setGeometry(14, 124, w - 28, std::max(0, h - 138));
}

void TForm1::ClearCard()
{
    TheAbilityText->Clear();
    TheNameBox->clear();
    TheCostBox->clear();
    TheSetNumberBox->clear();
    TheFactionImage->clear();
    showCardPicture(QPixmap());
    TheHitPointsBox->setText(EmptyHitPointsText());
    TheDamageBox->setText(EmptyDamageText());
    TheAttackBox->setText(EmptyAttackText());
    TheDefenseBox->setText(EmptyDefenseText());
}

QPixmap TForm1::loadRecordPicture(const TMiniatureData& record, const QString& resourceName)
{
    QPixmap picture;
    try {
        if (record.IsCustom || record.IsDynamic)
            LoadJpegFromFile(resourceName, &picture);
        else
            LoadJpegFromResource(resourceName, &picture);
    } catch (const std::exception& e) {
        // Reported, and the card goes on with an empty picture so that it
        // shows one record throughout.
        qv::showExceptionBox(QString::fromUtf8(e.what()));
        picture = QPixmap();
    }
    return picture;
}

void TForm1::showCardPicture(const QPixmap& picture)
{
    m_cardPicture = picture;
    if (picture.isNull()) {
        TheCharacterImage->clear();
        return;
    }
    const int h = TheCharacterImage->height() > 0 ? TheCharacterImage->height() : 168;
    const int w = TheCharacterImage->width() > 0 ? TheCharacterImage->width() : picture.width();
    if (picture.height() > h || picture.width() > w)
        TheCharacterImage->setPixmap(picture.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        TheCharacterImage->setPixmap(picture);
}

void TForm1::setCardColour(int bgr)
{
    const QColor colour = ColorFromBgr(bgr);
    TheStatsShape->SetBrushColor(colour);
    for (QLabel* l : {TheHitPointsBox, TheDamageBox, TheAttackBox, TheDefenseBox, TheNameBox, TheCostBox,
                      TheSetNumberBox}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, colour);
        l->setPalette(pal);
    }
}
