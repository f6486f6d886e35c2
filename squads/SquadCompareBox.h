#pragma once
// Two saved squads one above the other, each with its totals, and the card
// of the member under the cursor. The costs are the catalogue costs: this
// window applies no cost modifiers. It only reads the squads. Members of
// sets the catalogue leaves out are not listed, but count in the totals
// where the program has their records.
#include "model/MiniatureData.h"
#include "squads/builder/SquadBuilderRules.h"

#include <QDialog>
#include <QRect>

class CatalogueStore;
class QLabel;
class QLineEdit;
class QSplitter;
class QTreeWidgetItem;
class TListView;
class TMiniatureCard;

class TSquadCompareBox : public QDialog {
    Q_OBJECT
public:
    explicit TSquadCompareBox(QWidget* owner);

    // Gives the window the owner's size less 10 wide and 40 high (never
    // below its minimum), centred on the desktop, and shows the two squads
    // modally. A catalogue
    // reload closes the window.
    void Execute(CatalogueStore& store, const QString& topSquad, const QRect& ownerBounds,
                 const QString& bottomSquad);

    // List columns.
    enum Column { NumberColumn, SetColumn, NameColumn, FactionColumn, CostColumn, HitPointsColumn,
                  ForceColumn, DefenseColumn, AttackColumn, DamageColumn };

    void FormShow();
    void FormResize();
    void OnListColumnClick(TListView* list, int column);
    int OnListCompare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int data) const;
    void TheListViewChange(TListView* list, QTreeWidgetItem* item);
    void TheListViewEnter(TListView* list);
    void LaunchHelp();
    void DisplaySelvarCounseling();
    void DisplayFrequentlyAskedQuestions();

    void LoadSquadMembers(TListView* list, const QString& squadName);
    void SortByCost(TListView* list);
    void UpdateTotals();
    void FitListPanel();
    void ClearCard();

    QWidget* TheListViewPanel = nullptr;
    QWidget* TheTopPanel = nullptr;
    QWidget* TheBottomPanel = nullptr;
    TListView* TheTopSquadListView = nullptr;
    TListView* TheBottomSquadListView = nullptr;
    QLineEdit* TopHPPCBox = nullptr;
    QLineEdit* TopTotalPointsBox = nullptr;
    QLineEdit* TopHitPointsBox = nullptr;
    QLineEdit* TopForcePointsBox = nullptr;
    QLineEdit* BottomHPPCBox = nullptr;
    QLineEdit* BottomTotalPointsBox = nullptr;
    QLineEdit* BottomHitPointsBox = nullptr;
    QLineEdit* BottomForcePointsBox = nullptr;
    // Under each list, shown only when needed: how many of the squad's
    // members are not shown because their sets are not loaded, or why the
    // squad could not be read.
    QLabel* TopHiddenMembersLabel = nullptr;
    QLabel* BottomHiddenMembersLabel = nullptr;
    TMiniatureCard* TheDisplayPanel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeHalf(const char* prefix, TListView** list, QLineEdit** hppc, QLineEdit** total,
                      QLineEdit** hitPoints, QLineEdit** force, QLabel** hidden);
    void fillCard(TListView* list, QTreeWidgetItem* item);
    void updateTotals(TListView* list, QLineEdit* hppc, QLineEdit* total, QLineEdit* hitPoints, QLineEdit* force,
                      const KeptTotals& kept);

    CatalogueStore* m_Store = nullptr;
    LeftOutMembers m_LeftOut;
    KeptTotals m_TopKept;       // what each squad's members not listed add
    KeptTotals m_BottomKept;
    int m_SortColumn = CostColumn;
    QString m_TopSquadName;
    QString m_BottomSquadName;
    QSplitter* m_sideSplitter = nullptr;
    QSplitter* m_halvesSplitter = nullptr;
};
