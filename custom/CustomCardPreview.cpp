#include "custom/CustomCardPreview.h"

#include "ui/CardStyle.h"
#include "model/MiniatureData.h"
#include "model/Utilities.h"
#include "platform/THtmlLite.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QColor kAbilitiesBackground(223, 223, 223);

QFont pixelFont(const QString& family, int pixels, bool bold, bool italic = false)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QLabel* whiteLabel(QWidget* parent, const char* name, const QFont& font, Qt::Alignment align)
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

} // namespace

TCustomCardPreview::TCustomCardPreview(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("TheDisplayPanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setMinimumWidth(300);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 4, 2, 2);
    layout->setSpacing(4);
    TheCharacterImage = new QLabel(this);
    TheCharacterImage->setObjectName(QStringLiteral("TheCharacterImage"));
    TheCharacterImage->setFixedHeight(168);
    TheCharacterImage->setAlignment(Qt::AlignCenter);
    layout->addWidget(TheCharacterImage);

    TheCardPanel = new QWidget(this);
    TheCardPanel->setObjectName(QStringLiteral("TheCardPanel"));
    TheCardPanel->setAutoFillBackground(true);
    TheCardPanel->setPalette(white);
    TheCardPanel->setMinimumHeight(240);
    layout->addWidget(TheCardPanel, 1);

    TheStatsShape = new TRoundedShape(TheCardPanel);
    TheStatsShape->setObjectName(QStringLiteral("TheStatsShape"));
    TheNameBox = whiteLabel(TheCardPanel, "TheNameBox", pixelFont(QStringLiteral("Arial"), 13, true), Qt::AlignCenter);
    TheFactionImage = new QLabel(TheCardPanel);
    TheFactionImage->setObjectName(QStringLiteral("TheFactionImage"));
    TheFactionImage->setScaledContents(true);
    const QFont statFont = pixelFont(QStringLiteral("Arial"), 13, true);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    TheHitPointsBox = whiteLabel(TheCardPanel, "TheHitPointsBox", statFont, left);
    TheDefenseBox = whiteLabel(TheCardPanel, "TheDefenseBox", statFont, left);
    TheAttackBox = whiteLabel(TheCardPanel, "TheAttackBox", statFont, left);
    TheDamageBox = whiteLabel(TheCardPanel, "TheDamageBox", statFont, left);
    TheCostBox = whiteLabel(TheCardPanel, "TheCostBox", pixelFont(QStringLiteral("Verdana"), 27, false, true), Qt::AlignCenter);
    TheSetNumberBox = whiteLabel(TheCardPanel, "TheSetNumberBox", pixelFont(QStringLiteral("Verdana"), 16, true), Qt::AlignCenter);

    TheAbilitiesOval = new TRoundedShape(TheCardPanel);
    TheAbilitiesOval->setObjectName(QStringLiteral("TheAbilitiesOval"));
    TheAbilitiesOval->SetBrushColor(QColor(176, 176, 176));
    TheAbilitiesOval->SetShaded(true);
    TheAbilitiesOval->SetRadius(14);

    TheAbilitiesPanel = new QFrame(TheCardPanel);
    TheAbilitiesPanel->setObjectName(QStringLiteral("TheAbilitiesPanel"));
    TheAbilitiesPanel->setAutoFillBackground(true);
    QPalette grey = TheAbilitiesPanel->palette();
    grey.setColor(QPalette::Window, kAbilitiesBackground);
    TheAbilitiesPanel->setPalette(grey);
    auto* textLayout = new QVBoxLayout(TheAbilitiesPanel);
    textLayout->setContentsMargins(4, 4, 0, 4);
    TheAbilityText = new THtmlLite(TheAbilitiesPanel);
    TheAbilityText->setObjectName(QStringLiteral("TheAbilityText"));
    TheAbilityText->setFrameShape(QFrame::NoFrame);
    TheAbilityText->SetDefFontName(QStringLiteral("Times New Roman"));
    TheAbilityText->SetDefPreFontName(QStringLiteral("Courier New"));
    TheAbilityText->SetDefFontSize(10);
    TheAbilityText->SetDefBackground(kAbilitiesBackground);
    TheAbilityText->SetNoSelect(true);
    TheAbilityText->setFocusPolicy(Qt::NoFocus);
    TheAbilityText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    textLayout->addWidget(TheAbilityText);

    FactionImageList = MakeFactionImages(32);
    TheCardPanel->installEventFilter(this);
}

bool TCustomCardPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TheCardPanel && event->type() == QEvent::Resize) {
        const int w = TheCardPanel->width();
        const int h = TheCardPanel->height();
        TheStatsShape->setGeometry(4, 0, w - 8, 108);
        TheNameBox->setGeometry(60, 6, w - 120, 20);
        TheFactionImage->setGeometry(19, 33, 36, 36);
        const int statWidth = std::max(120, w - 85 - 70);
        TheHitPointsBox->setGeometry(85, 31, statWidth, 17);
        TheDefenseBox->setGeometry(85, 49, statWidth, 17);
        TheAttackBox->setGeometry(85, 67, statWidth, 17);
        TheDamageBox->setGeometry(85, 85, statWidth, 17);
        TheCostBox->setGeometry(w - 58, 38, 50, 30);
        TheSetNumberBox->setGeometry(8, 72, 70, 30);
        TheAbilitiesOval->setGeometry(4, 114, w - 8, std::max(0, h - 118));
        TheAbilitiesPanel->setGeometry(14, 124, w - 28, std::max(0, h - 138));
    }
    return QFrame::eventFilter(watched, event);
}

void TCustomCardPreview::setColour(int bgr)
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

void TCustomCardPreview::UpdateCard(const TMiniatureData* record, const QString& cardText)
{
    if (!record)
        return;
    try {
        const QString faction = record->Faction;
        TheAbilityText->Clear();
        TheAbilityText->LoadFromString(cardText);
        TheNameBox->setText(record->Name);
        TheCostBox->setText(QString::number(record->PlayCost));
        TheSetNumberBox->setText(QString::number(record->Number) + QLatin1Char('/')
                                 + QString::number(record->Number));
        TheFactionImage->clear();
        QPixmap picture;
        LoadJpegFromFile(record->CharacterJPGImage, &picture);
        TheCharacterImage->setPixmap(picture);
        TheHitPointsBox->setText(CardHitPointsText(record->HitPoints));
        TheDamageBox->setText(CardDamageText(record->Damage));
        TheAttackBox->setText(CardAttackText(record->Attack));
        TheDefenseBox->setText(CardDefenseText(record->Defense));
        const FactionStyle style = FactionColorTable(faction);
        if (style.ImageIndex >= 0 && style.ImageIndex < FactionImageList.size())
            TheFactionImage->setPixmap(FactionImageList.at(style.ImageIndex));
        setColour(style.Color);
    } catch (...) {
        ClearCard();
    }
}

void TCustomCardPreview::ClearCard()
{
    TheAbilityText->Clear();
    TheNameBox->clear();
    TheCostBox->clear();
    TheSetNumberBox->clear();
    TheFactionImage->clear();
    TheCharacterImage->clear();
    TheHitPointsBox->setText(EmptyHitPointsText());
    TheDamageBox->setText(EmptyDamageText());
    TheAttackBox->setText(EmptyAttackText());
    TheDefenseBox->setText(EmptyDefenseText());
}
