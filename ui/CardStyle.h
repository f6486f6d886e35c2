#pragma once
// What every miniature card of the program repeats: the faction's image and
// colour, the statistics lines, and the drawn pictures of the factions and
// sets used by the tool bars and lists.
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>

// A colour as the stored colour values hold it: 0x00BBGGRR.
QColor ColorFromBgr(int bgr);
int BgrFromColor(const QColor& colour);

struct FactionStyle {
    int ImageIndex = 11;     // index in the faction image lists, 1 to 11
    int Color = 7756644;     // 0x00BBGGRR
};

// The whole faction text without regard to case: the ten factions give
// their image 1 to 10 and colour; any other text image 11 and grey-violet.
FactionStyle FactionColorTable(const QString& faction);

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

// The faction images, index 0 to 11 (0 empty: all factions; 11 custom).
QList<QPixmap> MakeFactionImages(int size);
QList<QIcon> MakeFactionIcons(int size);
// A set's badge for the tool bar: its short code on the set's colour.
QPixmap MakeSetBadge(const QString& code, const QColor& colour, int size);

#include <QWidget>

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
