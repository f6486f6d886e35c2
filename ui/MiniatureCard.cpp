#include "ui/MiniatureCard.h"

#include "ui/CardStyle.h"
#include "model/Utilities.h"
#include "platform/QvApplication.h"
#include "platform/THtmlLite.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace {

const QColor kTextBackground(223, 223, 223);

QFont pixelFont(const QString& family, int pixels, bool bold, bool italic = false)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QLabel* statLabel(QWidget* parent, const char* name, const QFont& font, Qt::Alignment align)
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

TMiniatureCard::TMiniatureCard(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setMinimumWidth(300);
    m_factionImages = MakeFactionImages(36);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 4, 2, 2);
    layout->setSpacing(0);
    TheCharacterImage = new QLabel(this);
    TheCharacterImage->setObjectName(QStringLiteral("TheCharacterImage"));
    TheCharacterImage->setFixedHeight(168);
    TheCharacterImage->setAlignment(Qt::AlignCenter);
    layout->addWidget(TheCharacterImage);
    TheCreditLabel1 = new QLabel(QStringLiteral("Miniature pictures are the property of Astravel Games"), this);
    TheCreditLabel1->setObjectName(QStringLiteral("TheCreditLabel1"));
    TheCreditLabel2 = new QLabel(QStringLiteral("and are shown here with their kind permission."), this);
    TheCreditLabel2->setObjectName(QStringLiteral("TheCreditLabel2"));
    for (QLabel* l : {TheCreditLabel1, TheCreditLabel2}) {
        l->setFont(pixelFont(QStringLiteral("Verdana"), 10, false));
        l->setAlignment(Qt::AlignCenter);
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, QColor(96, 96, 96));
        l->setPalette(lp);
        layout->addWidget(l);
    }
    layout->addSpacing(4);

    TheCardPanel = new QWidget(this);
    TheCardPanel->setObjectName(QStringLiteral("TheCardPanel"));
    TheCardPanel->setAutoFillBackground(true);
    TheCardPanel->setPalette(white);
    TheCardPanel->setMinimumHeight(200);
    layout->addWidget(TheCardPanel, 1);

    TheStatsShape = new TRoundedShape(TheCardPanel);
    TheStatsShape->setObjectName(QStringLiteral("TheStatsShape"));
    TheNameBox = new TCardNameBox(TheCardPanel);
    TheFactionImage = new QLabel(TheCardPanel);
    TheFactionImage->setObjectName(QStringLiteral("TheFactionImage"));
    TheFactionImage->setScaledContents(true);
    const QFont statFont = CardStatFont();
    TheHitPointsBox = statLabel(TheCardPanel, "TheHitPointsBox", statFont, Qt::AlignLeft | Qt::AlignVCenter);
    TheDefenseBox = statLabel(TheCardPanel, "TheDefenseBox", statFont, Qt::AlignLeft | Qt::AlignVCenter);
    TheAttackBox = statLabel(TheCardPanel, "TheAttackBox", statFont, Qt::AlignLeft | Qt::AlignVCenter);
    TheDamageBox = statLabel(TheCardPanel, "TheDamageBox", statFont, Qt::AlignLeft | Qt::AlignVCenter);
    TheCostBox = statLabel(TheCardPanel, "TheCostBox", pixelFont(QStringLiteral("Verdana"), 27, false, true),
                           Qt::AlignCenter);
    TheSetNumberBox = statLabel(TheCardPanel, "TheSetNumberBox", pixelFont(QStringLiteral("Verdana"), 16, true),
                                Qt::AlignCenter);

    TheAbilitiesOval = new TRoundedShape(TheCardPanel);
    TheAbilitiesOval->setObjectName(QStringLiteral("TheAbilitiesOval"));
    TheAbilitiesOval->SetBrushColor(QColor(176, 176, 176));
    TheAbilitiesOval->SetShaded(true);
    TheAbilitiesOval->SetRadius(14);
    TheAbilitiesPanel = new QFrame(TheCardPanel);
    TheAbilitiesPanel->setObjectName(QStringLiteral("TheAbilitiesPanel"));
    TheAbilitiesPanel->setAutoFillBackground(true);
    QPalette grey = TheAbilitiesPanel->palette();
    grey.setColor(QPalette::Window, kTextBackground);
    TheAbilitiesPanel->setPalette(grey);
    auto* textLayout = new QVBoxLayout(TheAbilitiesPanel);
    textLayout->setContentsMargins(4, 4, 0, 4);
    TheAbilityText = new THtmlLite(TheAbilitiesPanel);
    TheAbilityText->setObjectName(QStringLiteral("TheAbilityText"));
    TheAbilityText->setFrameShape(QFrame::NoFrame);
    TheAbilityText->SetDefFontName(QStringLiteral("Times New Roman"));
    TheAbilityText->SetDefPreFontName(QStringLiteral("Courier New"));
    TheAbilityText->SetDefFontSize(10);
    TheAbilityText->SetDefBackground(kTextBackground);
    TheAbilityText->SetNoSelect(true);
    TheAbilityText->setFocusPolicy(Qt::NoFocus);
    textLayout->addWidget(TheAbilityText);

    TheCardPanel->installEventFilter(this);
    Clear();
}

bool TMiniatureCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TheCardPanel && event->type() == QEvent::Resize) {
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
    return QFrame::eventFilter(watched, event);
}

bool TMiniatureCard::ShowRecord(const TMiniatureData& record, const TMiniatureList* list, const QString& html)
{
    TheAbilityText->LoadFromString(html);
    TheNameBox->setText(record.Name);
    TheCostBox->setText(QString::number(record.PlayCost));
    TheSetNumberBox->setText(QString::number(uint(record.Number)) + QLatin1Char('/')
                             + QString::number(CountSetMembers(list, &record)));
    TheFactionImage->clear();
    QPixmap picture;
    try {
        if (record.IsCustom || record.IsDynamic)
            LoadJpegFromFile(record.CharacterJPGImage, &picture);
        else
            LoadJpegFromResource(record.CharacterJPGImage, &picture);
    } catch (const std::exception& e) {
        qv::showExceptionBox(QString::fromUtf8(e.what()));
        return false;
    }
    ShowPicture(picture);
    TheHitPointsBox->setText(CardHitPointsText(record.HitPoints));
    TheDamageBox->setText(CardDamageText(record.Damage));
    TheAttackBox->setText(CardAttackText(record.Attack));
    TheDefenseBox->setText(CardDefenseText(record.Defense));
    const FactionStyle style = FactionColorTable(record.Faction);
    TheFactionImage->setPixmap(m_factionImages.value(style.ImageIndex));
    SetColour(style.Color);
    return true;
}

void TMiniatureCard::Clear()
{
    SetColour(FactionStyle().Color);
    TheAbilityText->Clear();
    TheNameBox->clear();
    TheCostBox->clear();
    TheSetNumberBox->clear();
    TheFactionImage->clear();
    ShowPicture(QPixmap());
    TheHitPointsBox->setText(EmptyHitPointsText());
    TheDamageBox->setText(EmptyDamageText());
    TheAttackBox->setText(EmptyAttackText());
    TheDefenseBox->setText(EmptyDefenseText());
}

void TMiniatureCard::SetColour(int bgr)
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

void TMiniatureCard::ShowPicture(const QPixmap& picture)
{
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
