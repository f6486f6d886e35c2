#pragma once
// Two catalogue miniatures side by side as two cards, to compare their
// pictures, costs, statistics and special abilities.
#include "model/MiniatureData.h"

#include <QDialog>

class QSplitter;
class TMiniatureCard;

class TMiniCompareBox : public QDialog {
    Q_OBJECT
public:
    explicit TMiniCompareBox(QWidget* owner);

    // Compares the records of the two rows the player chose: the left card
    // shows `first`, the right one `second` (both may be the same record).
    // list is the caller's miniature list (not owned), for the set sizes.
    // Without either record: message 2007 and no window.
    void Execute(const TMiniatureList* list, const TMiniatureData* first, const TMiniatureData* second);
    // The same for two identifiers, each standing for the first record of
    // the list that carries it.
    void Execute(const TMiniatureList* list, int firstId, int secondId);

    // The position of the first record of the list whose MiniID is the
    // identifier; -1 when none has it or there is no list.
    int FindByIdentifier(int identifier) const;

    void FormShow();
    void DisplayMiniature1();
    void DisplayMiniature2();
    // The splitter between the halves refuses every move.
    bool Splitter1CanResize() const { return false; }

    TMiniatureCard* Card1() const { return m_Card1; }
    TMiniatureCard* Card2() const { return m_Card2; }

private:
    const TMiniatureList* m_List = nullptr;
    const TMiniatureData* m_First = nullptr;
    const TMiniatureData* m_Second = nullptr;
    QSplitter* Splitter1 = nullptr;
    TMiniatureCard* m_Card1 = nullptr;
    TMiniatureCard* m_Card2 = nullptr;
};
