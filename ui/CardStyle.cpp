/*
 * Builds the pieces every card repeats: statistics strings, fonts, the faction, set and tool
 * pictures, a name box and a rounded shape. Faction, known-set and tool pictures use the image the
 * build drew at that size when there is one, and draw it otherwise. FitCardName does all the
 * measuring: TCardNameBox calls it at each paint, and ShowCardCost calls it with the font the cost
 * box first had.
 */
#include "ui/CardStyle.h"

#include "ui/FactionEmblem.h"
#include "ui/SetBadge.h"
#include "platform/system/FontFamilies.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

// Each value line is its empty prefix plus the number. Attack writes its prefix out and adds a
// plus sign, so -1 gives "+-1".
QString CardHitPointsText(int hitPoints) { return EmptyHitPointsText() + QString::number(hitPoints); }
QString CardDamageText(int damage) { return EmptyDamageText() + QString::number(damage); }
QString CardAttackText(int attack) { return QStringLiteral("     Attack:  +") + QString::number(attack); }
QString CardDefenseText(int defense) { return EmptyDefenseText() + QString::number(defense); }
QString EmptyHitPointsText() { return QStringLiteral("Hit Points:  "); }
QString EmptyDamageText() { return QStringLiteral("  Damage:  "); }
QString EmptyAttackText() { return QStringLiteral("     Attack:  "); }
QString EmptyDefenseText() { return QStringLiteral("  Defense:  "); }

QFont CardNameFont()
{
    QFont f = qv::NamedFont(QStringLiteral("Arial"));
    f.setPixelSize(13);
    f.setBold(true);
    return f;
}

QFont CardStatFont()
{
    return CardNameFont();
}

QFont CardPixelFont(const QString& family, int pixels, bool bold, bool italic)
{
    QFont f = qv::NamedFont(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

CardNameFit FitCardName(const QFont& font, const QString& name, int width)
{
    CardNameFit fit{font, name};
    // A zero or negative width returns the font and name unchanged.
    if (width <= 0)
        return fit;
    // Measuring costs time and memory with the name's length (a name of
    // megabytes took seconds at every paint): past the longest a box shows,
    // only the start of the name is measured, and it is cut short.
    if (name.size() > kLongestShownName) {
        qsizetype kept = kLongestShownName;
        // Keeps a surrogate pair whole: if the last kept unit is a high surrogate it is dropped
        // too, leaving 1023 units.
        if (name.at(kept - 1).isHighSurrogate())
            --kept;
        const QString start = name.left(kept);
        // A font sized in points has a pixelSize() of -1, so QFontInfo's resolved size is used. A
        // long name goes straight to 10 pixels, or stays smaller if the font already is.
        const int pixels = std::min(font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize(),
                                    kMinimumCardNamePixels);
        fit.Font.setPixelSize(pixels);
        const QFontMetrics metrics(fit.Font);
        const QString ellipsis(QChar(0x2026));
        fit.Text = metrics.elidedText(start + ellipsis, Qt::ElideRight, width);
        // Qt adds its elision mark only when it cuts. If that mark is not U+2026, the start alone
        // is elided into the width less the ellipsis's advance, and U+2026 is appended.
        if (!fit.Text.endsWith(ellipsis))
            fit.Text = metrics.elidedText(start, Qt::ElideRight, width - metrics.horizontalAdvance(ellipsis))
                + ellipsis;
        return fit;
    }
    if (QFontMetrics(font).horizontalAdvance(name) <= width)
        return fit;
    const int start = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    // For a 13-pixel font this tries 12, 11 and 10, and returns the first size at which the name
    // fits.
    for (int pixels = start - 1; pixels >= kMinimumCardNamePixels; --pixels) {
        fit.Font.setPixelSize(pixels);
        if (QFontMetrics(fit.Font).horizontalAdvance(name) <= width)
            return fit;
    }
    // Nothing fit, so the name is elided at 10 pixels, or at the starting size when that is below
    // 10 (an 8-pixel font stays 8, and the loop never ran).
    fit.Font.setPixelSize(std::min(start, kMinimumCardNamePixels));
    fit.Text = QFontMetrics(fit.Font).elidedText(name, Qt::ElideRight, width);
    return fit;
}

QList<QPixmap> MakeFactionImages(int size)
{
    QList<QPixmap> out;
    for (int i = 0; i < kFactionEmblemCount; ++i)
        out.append(MakeFactionImage(i, size));
    return out;
}

QPixmap MakeFactionImage(int index, int size)
{
    // Indices outside the table give a null pixmap and are never drawn.
    if (index < 0 || index >= kFactionEmblemCount)
        return QPixmap();
    const QImage drawn = PredrawnFactionEmblem(index, size);
    return QPixmap::fromImage(drawn.isNull() ? DrawFactionEmblem(index, size) : drawn);
}

QList<QIcon> MakeFactionIcons(int size)
{
    QList<QIcon> out;
    for (const QPixmap& pm : MakeFactionImages(size))
        out.append(QIcon(pm));
    return out;
}

QPixmap MakeSetBadge(const QString& code, const QColor& colour, int size)
{
    return QPixmap::fromImage(DrawSetBadge(code, colour, size));
}

QPixmap MakeSetIcon(const QString& setName, int size)
{
    const int index = SetBadgeIndex(setName);
    if (index < 0) {
        QString name = setName.trimmed();
        // An unknown name is trimmed and loses one trailing registered sign, then its first two
        // characters go on a grey badge.
        if (name.endsWith(QChar(0x00AE)))
            name.chop(1);
        return MakeSetBadge(name.left(2), QColor(0x606060), size);
    }
    const QImage drawn = PredrawnSetBadge(index, size);
    if (!drawn.isNull())
        return QPixmap::fromImage(drawn);
    const SetBadgeStyle& badge = SetBadgeTable().at(index);
    return MakeSetBadge(QString::fromLatin1(badge.Code), QColor(badge.Colour), size);
}

QPixmap MakeToolPicture(ToolPicture picture, int size)
{
    const QImage drawn = PredrawnToolPicture(picture, size);
    return QPixmap::fromImage(drawn.isNull() ? DrawToolPicture(picture, size) : drawn);
}

QLabel* MakeCardLabel(QWidget* parent, const QString& name, const QFont& font, Qt::Alignment align)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(align);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    return label;
}

TCardNameBox::TCardNameBox(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("TheNameBox"));
    setFont(CardNameFont());
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);   // a name is shown as written
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
}

void TCardNameBox::paintEvent(QPaintEvent*)
{
    const QRect area = contentsRect();
    // QLabel's own painting is not called. The name is fitted to the contents width at each paint,
    // while font() and text() keep the designed font and the whole name, so a box that grows shows
    // more.
    const CardNameFit fit = FitCardName(font(), text(), area.width());
    QPainter p(this);
    p.setFont(fit.Font);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(area, int(alignment()), fit.Text);
}

TRoundedShape::TRoundedShape(QWidget* parent)
    : QWidget(parent)
{
}

void TRoundedShape::SetBrushColor(const QColor& colour)
{
    m_colour = colour;
    update();
}

void TRoundedShape::SetRadius(int radius)
{
    m_radius = radius;
    update();
}

void TRoundedShape::SetShaded(bool shaded)
{
    m_shaded = shaded;
    update();
}

void TRoundedShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (m_shaded) {
        // The shade runs from 12% lighter at the top to 12% darker at the bottom; with no pen
        // there is no outline.
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, m_colour.lighter(112));
        g.setColorAt(1, m_colour.darker(112));
        p.setBrush(g);
    } else {
        p.setBrush(m_colour);
    }
    p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

void ShowCardCost(QLabel* box, int cost)
{
    // The box's font as built, kept on the box the first time: a fitted
    // font must not become the measure of the next cost.
    const char* const designed = "qvDesignedFont";
    QVariant font = box->property(designed);
    if (!font.isValid()) {
        font = box->font();
        box->setProperty(designed, font);
    }
    const QString text = QString::number(cost);
    // Example: "7" shows in the stored font. If "120" is too wide it shrinks, and the next "5" is
    // measured against the stored font again and returns to it.
    const CardNameFit fit = FitCardName(font.value<QFont>(), text, box->contentsRect().width());
    box->setFont(fit.Font);
    box->setText(fit.Text);
}

#include "moc_CardStyle.cpp"
