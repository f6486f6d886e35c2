#pragma once
// Two starships side by side: the card of the starship window on the left
// and on the right, each with its full-strength and reduced pages. The
// window never changes a record.
#include "collection/VoidclashBox.h"

#include <QDialog>

class QSplitter;

class TShipCompareBox : public QDialog {
    Q_OBJECT
public:
    explicit TShipCompareBox(QWidget* owner);

    // Finds each identifier as the first ship of the list that carries it;
    // when either is missing shows message 2007 and no window, otherwise
    // shows the comparison modally.
    void Execute(const TStarshipList* list, int identifier1, int identifier2);
    // The list index of the first ship with the identifier; -1 when none.
    int FindShip(int identifier) const;

    void FormShow();
    void FillCard1();
    void FillCard2();
    void ThePageControl1Change();
    void ThePageControl2Change();

    int ShipIndex1() const { return m_ShipIndex1; }
    int ShipIndex2() const { return m_ShipIndex2; }

    QWidget* TheDisplayPanel1 = nullptr;
    QWidget* TheDisplayPanel2 = nullptr;
    QSplitter* Splitter1 = nullptr;
    StarshipCardParts Card1;
    StarshipCardParts Card2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeCard(const QString& suffix, StarshipCardParts* card);
    TStarshipData* ship(int index) const;

    const TStarshipList* m_StarshipList = nullptr;
    int m_ShipIndex1 = -1;
    int m_ShipIndex2 = -1;
};
