/*
 * Builds and fills a miniature's card widget. A picture label and optional credit lines are
 * stacked in a vertical layout above a panel whose children are placed by hand on each of the
 * panel's resize events. The constructor makes every child once, as MiniatureCardParts asks, and
 * ends with Clear. ShowRecord then fills the fields from a record, SetColour recolours the
 * statistics area, and ClearFields empties it again. Faction images are made on demand into a
 * cache held by each card, and pictures come through LoadMiniaturePicture, which reports load
 * failures itself.
 */
#include "ui/MiniatureCard.h"

#include "ui/CardStyle.h"
#include "ui/FactionEmblem.h"
#include "model/Utilities.h"
#include "platform/app/QvApplication.h"
#include "platform/markup/THtmlLite.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace {

// The grey behind the abilities panel and, through SetDefBackground, behind the HTML text, so that
// the two show as one surface.
const QColor kTextBackground(223, 223, 223);

} // namespace

QPixmap LoadMiniaturePicture(const TMiniatureData& record, const QString& name, bool* loaded)
{
    QPixmap picture;
    // Success is set first and only the catch below turns it false, so a caller's flag is set on
    // every path when one is given.
    if (loaded)
        *loaded = true;
    try {
        // Custom and dynamic records keep their pictures as files named by `name`; every other
        // record's picture is looked up among the executable's resources.
        if (record.IsCustom || record.IsDynamic)
            LoadJpegFromFile(name, &picture);
        else
            LoadJpegFromResource(name, &picture);
    } catch (const std::exception& e) {
        qv::showExceptionBox(QString::fromUtf8(e.what()));
        // Drops whatever the pixmap holds after the throw, so a failed load always returns a null
        // picture.
        picture = QPixmap();
        if (loaded)
            *loaded = false;
    }
    return picture;
}

QStringList MiniatureStatLabels()
{
    return {QStringLiteral("TheHitPointsBox"), QStringLiteral("TheDefenseBox"),
            QStringLiteral("TheAttackBox"), QStringLiteral("TheDamageBox")};
}

QPixmap TMiniatureCard::FactionImage(int index) const
{
    // Any index outside the cache, whether negative or at least its size, yields a null pixmap
    // without touching the list.
    if (index < 0 || index >= m_factionImages.size())
        return QPixmap();
    QPixmap& image = m_factionImages[index];
    // Made on first request at the card's FactionImageSize and kept in the mutable cache, so later
    // calls for the same faction return the stored pixmap.
    if (image.isNull())
        image = MakeFactionImage(index, m_parts.FactionImageSize);
    return image;
}

TMiniatureCard::TMiniatureCard(QWidget* parent, const MiniatureCardParts& parts)
    : QFrame(parent), m_parts(parts)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setMinimumWidth(300);
    // One empty slot per faction emblem, for FactionImage to fill on first use.
    m_factionImages.resize(kFactionEmblemCount);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 4, 2, 2);
    layout->setSpacing(0);
    TheCharacterImage = new QLabel(this);
    TheCharacterImage->setObjectName(QStringLiteral("TheCharacterImage"));
    TheCharacterImage->setFixedHeight(168);
    TheCharacterImage->setAlignment(Qt::AlignCenter);
    layout->addWidget(TheCharacterImage);
    // An empty Credit builds neither credit label, and both pointers stay null.
    if (!parts.Credit.isEmpty()) {
        TheCreditLabel1 = new QLabel(parts.Credit, this);
        TheCreditLabel1->setObjectName(QStringLiteral("TheCreditLabel1"));
        TheCreditLabel2 = new QLabel(QStringLiteral("and are shown here with their kind permission."), this);
        TheCreditLabel2->setObjectName(QStringLiteral("TheCreditLabel2"));
        for (QLabel* l : {TheCreditLabel1, TheCreditLabel2}) {
            l->setFont(CardPixelFont(QStringLiteral("Verdana"), 10, false));
            l->setAlignment(Qt::AlignCenter);
            // A card narrower than the credit (the squad compare's) breaks
            // it into lines rather than cut it.
            l->setWordWrap(true);
            QPalette lp = l->palette();
            lp.setColor(QPalette::WindowText, QColor(96, 96, 96));
            l->setPalette(lp);
            layout->addWidget(l);
        }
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
    // One label per object name in parts.StatLabels, in order; StatLabel(i) below picks them by
    // position, top to bottom, and gives null past the end of the list.
    for (const QString& name : parts.StatLabels)
        m_statLabels << MakeCardLabel(TheCardPanel, name, statFont, Qt::AlignLeft | Qt::AlignVCenter);
    TheHitPointsBox = StatLabel(0);
    TheDefenseBox = StatLabel(1);
    TheAttackBox = StatLabel(2);
    TheDamageBox = StatLabel(3);
    TheCostBox = MakeCardLabel(TheCardPanel, QStringLiteral("TheCostBox"),
                               CardPixelFont(QStringLiteral("Verdana"), 27, false, true), Qt::AlignCenter);
    TheCostBox->resize(50, 30);   // its size from the start: a cost is fitted to it
    TheSetNumberBox = MakeCardLabel(TheCardPanel, QStringLiteral("TheSetNumberBox"),
                                    CardPixelFont(QStringLiteral("Verdana"), 16, true), Qt::AlignCenter);

    if (parts.AbilitiesOval) {
        TheAbilitiesOval = new TRoundedShape(TheCardPanel);
        TheAbilitiesOval->setObjectName(QStringLiteral("TheAbilitiesOval"));
        TheAbilitiesOval->SetBrushColor(QColor(176, 176, 176));
        TheAbilitiesOval->SetShaded(true);
        TheAbilitiesOval->SetRadius(14);
    }
    TheAbilitiesPanel = new QFrame(TheCardPanel);
    TheAbilitiesPanel->setObjectName(QStringLiteral("TheAbilitiesPanel"));
    TheAbilitiesPanel->setAutoFillBackground(true);
    QPalette grey = TheAbilitiesPanel->palette();
    grey.setColor(QPalette::Window, kTextBackground);
    TheAbilitiesPanel->setPalette(grey);
    if (parts.AbilityText) {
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
    }

    // Installed only after all of the panel's children exist, since the filter places each of them
    // on every resize.
    TheCardPanel->installEventFilter(this);
    // Starts the card in the default faction colour with bare statistics.
    Clear();
}

bool TMiniatureCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TheCardPanel && event->type() == QEvent::Resize) {
        const int w = TheCardPanel->width();
        const int h = TheCardPanel->height();
        // Offsets are fixed from the panel's edges: for a 300 by 200 panel the stats shape is 292
        // wide at x 4, the cost box sits at x 242, and the statistics rows start at y 31, 49, 67
        // and 85.
        TheStatsShape->setGeometry(4, 0, w - 8, 108);
        TheNameBox->setGeometry(8, 6, w - 16, 20);
        TheFactionImage->setGeometry(19, 33, 36, 36);
        // The rows take what is left between the left column at 85 and the cost box, but never
        // less than 120: w 300 gives 145, while w 250 would give 95 and is raised to 120.
        const int statWidth = std::max(120, w - 85 - 70);
        for (int i = 0; i < m_statLabels.size(); ++i)
            m_statLabels[i]->setGeometry(85, 31 + 18 * i, statWidth, 17);
        TheCostBox->setGeometry(w - 58, 38, 50, 30);
        TheSetNumberBox->setGeometry(8, 72, m_parts.SetNumberWidth, 30);
        // With the oval, the text panel sits 10 pixels inside it on each side; at h 200 the oval
        // is 82 high and the panel 62. Heights are clamped at zero when the panel is shorter than
        // the stats area.
        if (TheAbilitiesOval) {
            TheAbilitiesOval->setGeometry(4, 114, w - 8, std::max(0, h - 118));
            TheAbilitiesPanel->setGeometry(14, 124, w - 28, std::max(0, h - 138));
        } else {
            TheAbilitiesPanel->setGeometry(4, 114, w - 8, std::max(0, h - 118));
        }
    }
    // Hands the event on, so the filter never swallows an event, resize or other.
    return QFrame::eventFilter(watched, event);
}

bool TMiniatureCard::ShowRecord(const TMiniatureData& record, const TMiniatureList* list, const QString& html)
{
    // A card built without AbilityText skips the HTML and leaves the panel to the window.
    if (TheAbilityText)
        TheAbilityText->LoadFromString(html);
    TheNameBox->setText(record.Name);
    ShowCardCost(TheCostBox, record.PlayCost);
    // With SignedNumber false the number is cast to unsigned before printing, so a negative value
    // shows as its unsigned wrap-around rather than with a minus sign.
    const QString number = m_parts.SignedNumber ? QString::number(record.Number) : QString::number(uint(record.Number));
    // The box reads as number over set size: 12 and 60 give "12/60". The set size comes from
    // CountSetMembers over the given list.
    TheSetNumberBox->setText(number + QLatin1Char('/')
                             + QString::number(CountSetMembers(list, &record)));
    // Cleared before the picture load, so a fill ended by a bad picture does not leave the
    // previous faction's emblem showing.
    TheFactionImage->clear();
    bool loaded = true;
    const QPixmap picture = LoadMiniaturePicture(record, &loaded);
    // Ending here leaves the statistics and colour as they were, while the name, cost, number and
    // text already belong to the new record.
    if (!loaded && m_parts.EndFillOnBadPicture)
        return false;
    ShowPicture(picture);
    TheHitPointsBox->setText(CardHitPointsText(record.HitPoints));
    TheDefenseBox->setText(CardDefenseText(record.Defense));
    TheAttackBox->setText(CardAttackText(record.Attack));
    TheDamageBox->setText(CardDamageText(record.Damage));
    const FactionStyle style = FactionColorTable(record.Faction);
    TheFactionImage->setPixmap(FactionImage(style.ImageIndex));
    SetColour(style.Color);
    // True unless the picture failed to load, even when the fill went on without it.
    return loaded;
}

void TMiniatureCard::Clear()
{
    // A default-constructed FactionStyle supplies the colour of an empty card.
    SetColour(FactionStyle().Color);
    ClearFields();
}

void TMiniatureCard::ClearFields()
{
    if (TheAbilityText)
        TheAbilityText->Clear();
    TheNameBox->clear();
    TheCostBox->clear();
    TheSetNumberBox->clear();
    TheFactionImage->clear();
    TheCharacterImage->clear();
    // The statistics rows get their empty forms from the Empty...Text helpers rather than being
    // blanked.
    TheHitPointsBox->setText(EmptyHitPointsText());
    TheDefenseBox->setText(EmptyDefenseText());
    TheAttackBox->setText(EmptyAttackText());
    TheDamageBox->setText(EmptyDamageText());
}

void TMiniatureCard::SetColour(int bgr)
{
    // The colour is packed as 0x00BBGGRR and unpacked by ColorFromBgr, so 0x0000FF is red.
    const QColor colour = ColorFromBgr(bgr);
    TheStatsShape->SetBrushColor(colour);
    // The same colour goes to the Window role of the name, cost and set number boxes and the four
    // statistics boxes, matching the shape's brush.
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
    // Before the label is laid out its size can be zero; the fixed 168 height and the picture's
    // own width stand in then, so an early call does not scale to nothing.
    const int h = TheCharacterImage->height() > 0 ? TheCharacterImage->height() : 168;
    const int w = TheCharacterImage->width() > 0 ? TheCharacterImage->width() : picture.width();
    // The picture is only ever shrunk: a 200 by 300 picture in a 296 by 168 box becomes 112 by 168
    // with its aspect kept, while a smaller picture is shown at its own size.
    if (picture.height() > h || picture.width() > w)
        TheCharacterImage->setPixmap(picture.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        TheCharacterImage->setPixmap(picture);
}

#include "moc_MiniatureCard.cpp"
