#include "ui/CardStyle.h"

#include "ui/FactionEmblem.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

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
    QFont f(QStringLiteral("Arial"));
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
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

CardNameFit FitCardName(const QFont& font, const QString& name, int width)
{
    CardNameFit fit{font, name};
    if (width <= 0 || QFontMetrics(font).horizontalAdvance(name) <= width)
        return fit;
    const int start = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    for (int pixels = start - 1; pixels >= kMinimumCardNamePixels; --pixels) {
        fit.Font.setPixelSize(pixels);
        if (QFontMetrics(fit.Font).horizontalAdvance(name) <= width)
            return fit;
    }
    fit.Font.setPixelSize(std::min(start, kMinimumCardNamePixels));
    fit.Text = QFontMetrics(fit.Font).elidedText(name, Qt::ElideRight, width);
    return fit;
}

QList<QPixmap> MakeFactionImages(int size)
{
    const QList<QImage> drawn = PredrawnFactionEmblems(size);
    QList<QPixmap> out;
    for (int i = 0; i < kFactionEmblemCount; ++i)
        out.append(QPixmap::fromImage(drawn.isEmpty() ? DrawFactionEmblem(i, size) : drawn.at(i)));
    return out;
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
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour.darker(140));
    p.setBrush(g);
    p.setPen(QPen(colour.darker(200), 1));
    p.drawRoundedRect(QRectF(1.5, 1.5, size - 3, size - 3), size * 0.2, size * 0.2);
    QFont f(QStringLiteral("Verdana"));
    f.setBold(true);
    f.setPixelSize(code.size() > 2 ? size * 0.30 : size * 0.42);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, code);
    return pm;
}

QPixmap MakeSetIcon(const QString& setName, int size)
{
    struct Badge { const char* name; const char* code; QRgb colour; };
    static const Badge badges[] = {
        {"Calderune", "CU", 0x8c2f1b}, {"Pellaric", "PL", 0x1b5e8c}, {"Tolvaran", "TL", 0x3b7a2a},
        {"Myrkessel", "MK", 0x6a3b8c}, {"Wistraven", "WV", 0x2a7a74}, {"Gorvantis", "GV", 0x8c6a1b},
        {"Voidclash", "VC", 0x22305a}, {"Sethmire", "SH", 0x5a5a22}, {"Ixenvale", "IX", 0x8c1b5e},
        {"Urvessin", "UV", 0x1b8c6a}, {"Drummoral", "D1", 0x7a3b2a}, {"Nethrisse", "NH", 0x2a3b7a},
        {"Obrastyn", "OB", 0x4a4a4a}, {"Lirrenhold", "LH", 0x6b8e23}, {"Caltheryn", "CT", 0xb8860b},
        {"Yarlonde", "YL", 0x4682b4}, {"Velkarro", "VK", 0xa0522d}, {"Supplemental", "SUP", 0x705838},
        {"All Sets", "ALL", 0x303840},
    };
    QString name = setName.trimmed();
    if (name.endsWith(QChar(0x00AE)))
        name.chop(1);
    for (const Badge& b : badges)
        if (name.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0)
            return MakeSetBadge(QString::fromLatin1(b.code), QColor(b.colour), size);
    return MakeSetBadge(name.left(2), QColor(0x606060), size);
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
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
}

void TCardNameBox::paintEvent(QPaintEvent*)
{
    const QRect area = contentsRect();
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
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, m_colour.lighter(112));
        g.setColorAt(1, m_colour.darker(112));
        p.setBrush(g);
    } else {
        p.setBrush(m_colour);
    }
    p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}
