#pragma once
// A miniature's card as the windows beside the main window show it: the
// picture with its two credit lines, then the statistics shape coloured by
// faction (name, cost, faction image, set number and the four statistics)
// above the HTML text of the card. The window decides which text it shows.
#include "model/MiniatureData.h"

#include <QFrame>

class QLabel;
class THtmlLite;
class TRoundedShape;

class TMiniatureCard : public QFrame {
    Q_OBJECT
public:
    explicit TMiniatureCard(QWidget* parent = nullptr);

    // Fills the card in this order: the text, name, cost, number and set
    // size, the picture, the statistics, the faction's image and colour. A
    // picture that cannot be loaded is reported in the error box and ends
    // the fill there (false); the card then shows what was filled before.
    bool ShowRecord(const TMiniatureData& record, const TMiniatureList* list, const QString& html);
    // The empty card: grey-violet, no texts, no pictures, bare statistics.
    void Clear();
    // The statistics shape and boxes in the colour (0x00BBGGRR).
    void SetColour(int bgr);
    // The picture, shrunk to the picture box when larger; none clears it.
    void ShowPicture(const QPixmap& picture);

    QLabel* TheCharacterImage = nullptr;
    QLabel* TheCreditLabel1 = nullptr;
    QLabel* TheCreditLabel2 = nullptr;
    QWidget* TheCardPanel = nullptr;
    TRoundedShape* TheStatsShape = nullptr;
    QLabel* TheNameBox = nullptr;
    QLabel* TheCostBox = nullptr;
    QLabel* TheFactionImage = nullptr;
    QLabel* TheHitPointsBox = nullptr;
    QLabel* TheDamageBox = nullptr;
    QLabel* TheDefenseBox = nullptr;
    QLabel* TheAttackBox = nullptr;
    QLabel* TheSetNumberBox = nullptr;
    THtmlLite* TheAbilityText = nullptr;
    TRoundedShape* TheAbilitiesOval = nullptr;   // the grey shape behind the text
    QFrame* TheAbilitiesPanel = nullptr;          // holds the text

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPixmap> m_factionImages;
};
