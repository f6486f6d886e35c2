#pragma once
// The dialog that edits the five trade values of one miniature and stores
// them in the registry. It is handed the record of the row the player chose
// and edits that record's values, never another record that shares its
// identifier.
#include "model/CollectionRules.h"
#include "model/MiniatureData.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TRoundedShape;

class TModifyMercaviaBox : public QDialog {
    Q_OBJECT
public:
    explicit TModifyMercaviaBox(QWidget* owner);

    // Shows the dialog for the record (its set size counted within the
    // list). True only when the values were saved; false after "Cancel",
    // Esc or the close box, with nothing written.
    bool Execute(const TMiniatureList& list, const QString& machineName, TMiniatureData& record);

    void FormShow();
    // Fills the owned count and the five boxes from the store. False when
    // the trade values could not be read: the boxes (the owned count's too)
    // are then left empty, and nothing is saved until a read succeeds.
    bool ReadStoredValues();
    // Typing filter: a text that is not a whole number of digits loses its
    // last character (an empty text stays). Negative values are refused.
    void NumericEditBoxChange(QLineEdit* box);
    void ExecuteButtonClick();
    // Message 2011 for the first box (Want, To Trade, To Sell, Price,
    // Bagged) that is empty or no number; that box is emptied and focused.
    bool ValidateTradeData();
    // Writes the values under the record's key; false (and the player is
    // told) when the store did not keep them all, or when the values shown
    // were never read from it: then they are read again first.
    bool SaveTradeData();

    // The values the boxes hold now (a box that is no number counts 0).
    TradeValues EditedValues() const;

    QLineEdit* HaveEditBox = nullptr;
    QLineEdit* WantEditBox = nullptr;
    QLineEdit* ToTradeEditBox = nullptr;
    QLineEdit* ToSellEditBox = nullptr;
    QLineEdit* BaggedEditBox = nullptr;
    QLineEdit* PriceEditBox = nullptr;
    QPushButton* ExecuteButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* TheCharacterImage = nullptr;
    QLabel* TheNameBox = nullptr;
    QLabel* TheCostBox = nullptr;
    QLabel* TheSetNumberBox = nullptr;
    QLabel* TheFactionImage = nullptr;
    QLabel* TheHitPointsBox = nullptr;
    QLabel* TheDefenseBox = nullptr;
    QLabel* TheAttackBox = nullptr;
    QLabel* TheDamageBox = nullptr;
    TRoundedShape* TheStatsShape = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_MachineName;
    const TMiniatureList* m_List = nullptr;
    TMiniatureData* m_Record = nullptr;
    bool m_Result = false;
    bool m_ValuesRead = false;
};

// Whether the text is a trade value the dialog accepts: decimal digits only
// (no sign), at least one, and a value that fits.
bool IsTradeValueText(const QString& text);
