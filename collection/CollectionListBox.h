#pragma once
// What the trade list, the inventory overview and the starship-set window
// share: a modal window with a menu, a tool bar of 39-by-38 buttons, a list
// on the left and a card on the right of a splitter, and a status bar that
// shows the long part of the hints; the please-wait box around a fill; the
// column widths after a fill; sorting by a header click; and the card's
// picture, statistics shape and labels.
//
// A window made from it names every part as the design names it
// (TheMainMenu, TheListView, TheStatsShape, ...) and fills the panel
// TheAbilitiesPanel under the statistics itself (an HTML text, a chart, the
// starship's two pages).
#include "model/CollectionRules.h"

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <functional>

class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;
class QTreeWidgetItem;
class TListView;
class THtmlLite;
class TMiniatureCard;
class TRoundedShape;
class TSplashDialogBox;
class CatalogueStore;
class QShowEvent;

// One column of a list window: caption, widths and how it sorts.
struct CollectionColumn {
    const char* Caption;
    int Width;
    int MinWidth;
    int MaxWidth;
    ColumnSort Sort;
};

// The sets and factions the trade list and the inventory overview offer, in
// the order of their menus and tool bars.
struct CollectionSetChoice {
    const char* MenuItem;
    const char* Caption;
    const char* Button;
    int SetMask;
};
struct CollectionFactionChoice {
    const char* MenuItem;
    const char* Caption;
    const char* Button;
    int FactionId;          // image index
    int FactionMask;
};
const QList<CollectionSetChoice>& CollectionSetChoices();           // 16 sets
const QList<CollectionFactionChoice>& CollectionFactionChoices();   // 10 factions

class TMiniatureData;
template <typename T> class TObjectList;

class TCollectionListBox : public QDialog {
    Q_OBJECT
public:
    QMenuBar* TheMainMenu = nullptr;
    QToolBar* TheMainToolBar = nullptr;
    QStatusBar* TheStatusBar = nullptr;
    QWidget* TheMainPanel = nullptr;
    TListView* TheListView = nullptr;
    QSplitter* Splitter1 = nullptr;
    TMiniatureCard* TheDisplayPanel = nullptr;   // the card
    QLabel* TheCharacterImage = nullptr;
    QWidget* TheCardPanel = nullptr;
    TRoundedShape* TheStatsShape = nullptr;
    QLabel* TheNameBox = nullptr;
    QLabel* TheCostBox = nullptr;
    QLabel* TheSetNumberBox = nullptr;
    QLabel* TheFactionImage = nullptr;
    QFrame* TheAbilitiesPanel = nullptr;
    THtmlLite* TheAbilityText = nullptr;   // none on a card whose window fills its panel

    // The column whose header was clicked last.
    int SortColumn() const { return m_SortColumn; }

    // A header click: the column's tag flips (0 becomes 1, anything else 0)
    // and the rows are sorted with the new tag as the sort's data.
    void OnListColumnClick(int column);
    // The comparison of two rows by the sort column; equal when a row is missing.
    int OnListCompare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int data) const;

protected:
    // statLabels: the object names of the card's four statistics lines, top
    // to bottom; abilityText: the card shows an HTML text, else the window
    // fills TheAbilitiesPanel itself.
    TCollectionListBox(QWidget* owner, const QString& objectName, const QString& caption,
                       const QList<CollectionColumn>& columns, const QStringList& statLabels,
                       bool abilityText = false);

    QLabel* statLabel(int index) const;

    QAction* addMenuItem(QMenu* menu, const char* name, const QString& caption,
                         std::function<void()> handler, const QKeySequence& shortcut = {});
    QToolButton* addToolButton(const char* name, const QPixmap& picture, const QString& hint,
                               std::function<void()> handler);
    // The set and faction menus and buttons of the trade list and the
    // overview; each choice calls choose(set mask, faction mask).
    void addSetAndFactionChoices(QMenu* sets, QMenu* factions,
                                 const std::function<void(int, int)>& choose);

    // How the window's frame takes the player's dragging.
    enum class Border { Sizeable, Fixed };
    // Shows the window modally over the store's records, at the owner's size
    // less 10 by 40, centred; a window of fixed border keeps the size it
    // opens with. A reload, or the removal of a record, would free what the
    // rows point at: dropRows() runs first and closes the window.
    void runOnStore(const QString& machineName, CatalogueStore& store, const QRect& ownerBounds,
                    Border border = Border::Sizeable);
    // Empties the list and the card, forgets the store and closes.
    virtual void dropRows();
    // The first showing fills the window.
    virtual void FormShow() = 0;
    void showEvent(QShowEvent* event) override;

    void ShowPleaseWait();
    void HidePleaseWait();
    // The rows of one fill, and the longest faction and set texts among them.
    struct ListFill {
        QList<QTreeWidgetItem*> Rows;
        int LongestFaction = 0;
        int LongestSet = 0;
        QStringList SetTexts;   // each set text once
        void Add(QTreeWidgetItem* row, const QString& faction, const QString& set);
    };
    // One fill of the list under the please-wait box and the update
    // bracket: the old rows go and addRows makes the new ones. Then, with
    // rows, the list takes the focus, the first row is selected and focused
    // (the card follows), the faction and set columns get their widths and
    // the list its width; without rows clearCard().
    void fillList(int factionColumn, int setColumn, const std::function<void(ListFill&)>& addRows);
    // Sorts by the column in the direction its tag holds (as two header
    // clicks would leave it), then selects the first row. Nothing without rows.
    void sortByColumnTag(int column);
    // Gives the list the width of its shown columns (within the largest).
    void fitListToColumns();
    virtual void clearCard() = 0;

    // The card's picture, scaled down to the picture's place when larger.
    void showCardPicture(const QPixmap& picture);
    // A miniature card: the HTML text (on a card with one), name, cost,
    // number and set size within the list, picture (an empty one after the
    // error box of a picture that cannot be loaded), statistics, faction
    // image and colour, and the flavour text in the status bar.
    void fillMiniatureCard(const TMiniatureData& record, const TObjectList<TMiniatureData>& list,
                           const QString& html = {});
    // No text, empty labels and pictures, the statistics captions without
    // values; the colours stay.
    void clearMiniatureCard();

    int m_SortColumn = 0;

private:
    QList<CollectionColumn> m_columns;
    TSplashDialogBox* m_Splash = nullptr;

protected:
    QString m_MachineName;
    CatalogueStore* m_Store = nullptr;

private:
    bool m_shown = false;
};
