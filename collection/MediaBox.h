#pragma once
// The media viewer: the catalogue's maps and tiles in a sortable list,
// filtered to maps, tiles or both, with the focused row's picture from the
// resource library and owned copies added and removed.
#include <QDialog>
#include <QList>
#include <QPixmap>

class CatalogueStore;
class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QSplitter;
class QStatusBar;
class QToolButton;
class QTreeWidgetItem;
class TListView;
class TMediaData;
class TSplashDialogBox;

class TMediaBox : public QDialog {
    Q_OBJECT
public:
    explicit TMediaBox(QWidget* owner);

    // Lists the store's media records and shows the window modally. The
    // machine name goes with every owned-count write. A catalogue reload
    // while the window is open drops its rows and closes it.
    void Execute(const QString& machineName, CatalogueStore& store);

    // Lists the records whose SetID shares a bit with setMask and whose
    // MediaType shares one with typeMask, in list order.
    void FillTheListView(int setMask, int typeMask);

    void FormShow();
    void OnMapsClick();
    void OnTilesClick();
    void OnAllMediaClick();
    void Exit();
    void TheListViewChange(QTreeWidgetItem* item);
    void OnListColumnClick(int column);
    int OnListCompare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int data) const;
    void AddItemToInventory();
    void RemoveItemFromInventory();
    void InitializeTheListViewPopup();

    // The list's columns.
    enum Column { NumberColumn = 0, NameColumn = 1, OriginColumn = 2, TypeColumn = 3, HaveColumn = 4 };
    // Row images: none, map, tile.
    enum RowImage { NoImage = 0, MapImage = 1, TileImage = 2 };

    TListView* TheListView = nullptr;
    QLabel* TheMediaImage = nullptr;
    QMenu* TheListViewPopup = nullptr;
    QAction* AddtoInventoryPMItem = nullptr;
    QAction* RemovefromInventoryPMItem = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyListWidth();
    void buildCommands();
    void dropRows();
    void changeCount(int delta);
    // The owned counts read again from the store, as the rows show them.
    void readCountsAgain();
    static TMediaData* RowRecord(QTreeWidgetItem* item);

    QMainWindow* m_Frame = nullptr;
    QSplitter* m_Splitter = nullptr;
    QStatusBar* TheStatusBar = nullptr;
    CatalogueStore* m_Store = nullptr;
    QString m_MachineName;
    int m_SortColumn = 0;
    int m_ListWidth = 0;   // the width the last fill asked for
    QPixmap m_Picture;
};
