#pragma once
// The card the last three pages of the custom builder show beside their
// controls: picture, name, cost, number, the four statistics on a band of
// the faction's colour, and the card text as the finished miniature will
// carry it. One implementation serves the three pages.
#include <QFrame>
#include <QList>
#include <QPixmap>

class QLabel;
class THtmlLite;
class TMiniatureData;
class TRoundedShape;

class TCustomCardPreview : public QFrame {
    Q_OBJECT
public:
    explicit TCustomCardPreview(QWidget* parent = nullptr);

    // Fills the card from the record and the joined card text; a picture
    // file that exists but cannot be read empties the whole card. Nothing
    // happens without a record.
    void UpdateCard(const TMiniatureData* record, const QString& cardText);
    // Empties the card; the colours stay.
    void ClearCard();

    QLabel* TheCharacterImage = nullptr;
    QWidget* TheCardPanel = nullptr;
    TRoundedShape* TheStatsShape = nullptr;
    QLabel* TheNameBox = nullptr;
    QLabel* TheFactionImage = nullptr;
    QLabel* TheHitPointsBox = nullptr;
    QLabel* TheDefenseBox = nullptr;
    QLabel* TheAttackBox = nullptr;
    QLabel* TheDamageBox = nullptr;
    QLabel* TheCostBox = nullptr;
    QLabel* TheSetNumberBox = nullptr;
    TRoundedShape* TheAbilitiesOval = nullptr;
    QFrame* TheAbilitiesPanel = nullptr;
    THtmlLite* TheAbilityText = nullptr;
    QList<QPixmap> FactionImageList;   // index 1 to 11 as the faction colour table

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setColour(int bgr);
};
