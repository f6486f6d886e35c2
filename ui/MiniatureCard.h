#pragma once
// A miniature's card as every window beside a list shows it: the picture
// with its two credit lines, then the statistics shape coloured by faction
// (name, cost, faction image, set number and the four statistics) above
// the panel that holds the card's text. The window decides which text it
// shows, and a window with a text of its own (a chart, a starship's pages)
// fills the panel itself.
#include "model/MiniatureData.h"

#include <QFrame>
#include <QList>
#include <QPixmap>
#include <QStringList>

class QLabel;
class THtmlLite;
class TRoundedShape;

// The picture of a miniature's card, `name` (the record's picture, or a
// frame of an animated one): from the file for custom and set-data records,
// else from the executable's resources. A picture that cannot be loaded is
// reported in the exception box; it then comes back empty and *loaded false.
QPixmap LoadMiniaturePicture(const TMiniatureData& record, const QString& name, bool* loaded = nullptr);
inline QPixmap LoadMiniaturePicture(const TMiniatureData& record, bool* loaded = nullptr)
{
    return LoadMiniaturePicture(record, record.CharacterJPGImage, loaded);
}

// The object names of a miniature card's four statistics lines, top to bottom.
QStringList MiniatureStatLabels();

// What one window's card has that another's has not.
struct MiniatureCardParts {
    // The first of the two credit lines under the picture; none at all
    // when empty (a card of the user's own picture).
    QString Credit = QStringLiteral("Miniature pictures are the property of Astravel Games");
    // The HTML text TheAbilityText on TheAbilitiesPanel; without it the
    // window fills the panel.
    bool AbilityText = true;
    // The grey rounded frame TheAbilitiesOval around the text panel; without
    // it the panel fills the card under the statistics.
    bool AbilitiesOval = true;
    // The object names of the four statistics lines, top to bottom.
    QStringList StatLabels = MiniatureStatLabels();
    int SetNumberWidth = 57;
    int FactionImageSize = 36;   // the faction images, shown 36 by 36
    // The number before the set size: as an unsigned decimal, or signed.
    bool SignedNumber = false;
    // After the error box of a picture that cannot be loaded, the fill
    // ends there, or goes on without the picture.
    bool EndFillOnBadPicture = true;
};

class TMiniatureCard : public QFrame {
    Q_OBJECT
public:
    explicit TMiniatureCard(QWidget* parent = nullptr, const MiniatureCardParts& parts = {});

    // Fills the card in this order: the text (on a card with one), name,
    // cost, number and set size, the picture, the statistics, the faction's
    // image and colour. A picture that cannot be loaded is reported in the
    // error box (false); the card then ends the fill there, showing what was
    // filled before, or goes on without the picture (EndFillOnBadPicture).
    bool ShowRecord(const TMiniatureData& record, const TMiniatureList* list, const QString& html);
    // The empty card: grey-violet, no texts, no pictures, bare statistics.
    void Clear();
    // No texts, no pictures, bare statistics; the colours stay.
    void ClearFields();
    // The statistics shape and boxes in the colour (0x00BBGGRR).
    void SetColour(int bgr);
    // The picture, shrunk to the picture box when larger; none clears it.
    void ShowPicture(const QPixmap& picture);
    // The faction image at the index of the faction colour table (empty
    // outside it), in the card's size.
    QPixmap FactionImage(int index) const;
    // The statistics line at `index` (0 to 3, top to bottom).
    QLabel* StatLabel(int index) const { return m_statLabels.value(index); }

    QLabel* TheCharacterImage = nullptr;
    QLabel* TheCreditLabel1 = nullptr;            // none without credit lines
    QLabel* TheCreditLabel2 = nullptr;
    QWidget* TheCardPanel = nullptr;
    TRoundedShape* TheStatsShape = nullptr;
    QLabel* TheNameBox = nullptr;
    QLabel* TheCostBox = nullptr;
    QLabel* TheFactionImage = nullptr;
    QLabel* TheHitPointsBox = nullptr;            // the four statistics lines by
    QLabel* TheDefenseBox = nullptr;              // their places on the card
    QLabel* TheAttackBox = nullptr;
    QLabel* TheDamageBox = nullptr;
    QLabel* TheSetNumberBox = nullptr;
    THtmlLite* TheAbilityText = nullptr;          // none without the text
    TRoundedShape* TheAbilitiesOval = nullptr;   // the grey shape behind the text; may be none
    QFrame* TheAbilitiesPanel = nullptr;          // holds the text

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MiniatureCardParts m_parts;
    // Made when first shown: a card shows one faction at a time.
    mutable QList<QPixmap> m_factionImages;
    QList<QLabel*> m_statLabels;
};
