#pragma once
// What every miniature card of the program repeats: the faction's image and
// colour, the statistics lines, and the drawn pictures of the factions and
// sets used by the tool bars and lists.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>

#include "model/FactionColours.h"
#include "ui/ToolPicture.h"

// The statistics lines of a card.
QString CardHitPointsText(int hitPoints);
QString CardDamageText(int damage);
QString CardAttackText(int attack);       // the plus sign stays, also before -1
QString CardDefenseText(int defense);
// The lines of an empty card.
QString EmptyHitPointsText();
QString EmptyDamageText();
QString EmptyAttackText();                // without the plus sign
QString EmptyDefenseText();

// The card's fonts: the name and the statistics lines are bold Arial 13
// pixels high, proportional (the prefixes carry the padding).
QFont CardNameFont();
QFont CardStatFont();

// A font `pixels` high, as the cards give their sizes.
QFont CardPixelFont(const QString& family, int pixels, bool bold, bool italic = false);

// How a name is shown in a name box `width` pixels wide: in `font` when it
// fits, else in the largest smaller size down to kMinimumCardNamePixels that
// fits, else at that size cut short with an ellipsis.
// A name longer than kLongestShownName characters (far more than any box
// has room for) is cut short at that size, only its start measured.
constexpr int kMinimumCardNamePixels = 10;
constexpr int kLongestShownName = 1024;
struct CardNameFit {
    QFont Font;
    QString Text;
};
CardNameFit FitCardName(const QFont& font, const QString& name, int width);

// The faction images, index 0 to 11 (0 empty: all factions; 11 custom).
QList<QPixmap> MakeFactionImages(int size);
// One of them (none outside 0 to 11).
QPixmap MakeFactionImage(int index, int size);
QList<QIcon> MakeFactionIcons(int size);
// A set's badge for the tool bar: its short code on the set's colour.
QPixmap MakeSetBadge(const QString& code, const QColor& colour, int size);
// The one badge of each set, by the set's name as the Sets menu shows it
// ("Calderune", "Voidclash", "Supplemental", "All Sets"; a trailing
// registered sign is ignored): the tool bars and every dialog that lists
// sets show the same icons. An unknown name gets a grey badge of its first
// two letters.
QPixmap MakeSetIcon(const QString& setName, int size);
// The picture of a tool button that is neither a set nor a faction (help,
// save, query, close and the commands): the one the build drew at this
// size, else drawn now.
QPixmap MakeToolPicture(ToolPicture picture, int size);

#include <QLabel>
#include <QWidget>

// A label of a card's statistics band: white text in `font` on a filled
// background, which takes the faction's colour when the card is filled.
QLabel* MakeCardLabel(QWidget* parent, const QString& name, const QFont& font, Qt::Alignment align);

// Shows a cost in a card's cost box: in the box's own font when it fits the
// box's width (one or two digits do), else smaller as a name is fitted (a
// starship's three digits), back in the box's own font for the next cost.
void ShowCardCost(QLabel* box, int cost);

// The name box of a card: white on the faction colour, centred, shrinking or
// cutting short a name too wide for it; text() keeps the whole name.
class TCardNameBox : public QLabel {
    Q_OBJECT
public:
    explicit TCardNameBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A filled rounded rectangle without outline (the card's statistics shape
// and the frame behind its text).
class TRoundedShape : public QWidget {
    Q_OBJECT
public:
    explicit TRoundedShape(QWidget* parent = nullptr);
    QColor BrushColor() const { return m_colour; }
    void SetBrushColor(const QColor& colour);
    void SetRadius(int radius);
    // A soft top-to-bottom shade instead of a flat fill.
    void SetShaded(bool shaded);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour = Qt::white;
    int m_radius = 12;
    bool m_shaded = false;
};
