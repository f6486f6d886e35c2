/*
 * Builds a modal viewer of the catalogue's media records. The constructor puts a frame window
 * holding a splitter of list and picture into the dialog, and buildCommands adds the menu, tool
 * bar and row pop-up. Execute keeps the store and machine name and fills the list through
 * FormShow. It closes the window when the store announces a reload. Each fill keeps the records
 * whose set and type bits match the masks. A focus change loads the row's picture, and the
 * pop-up's add and remove go through changeCount, which writes to the store before touching the
 * record or row.
 */
#include "collection/MediaBox.h"

#include "catalogue/CatalogueStore.h"
#include "collection/StoredCounts.h"
#include "ui/SplashDialog.h"
#include "model/CodeTables.h"
#include "model/CollectionRules.h"
#include "model/MediaData.h"
#include "model/RegistryFunctions.h"
#include "model/Utilities.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TListView.h"
#include "ui/WindowUtilities.h"
#include "platform/system/FontFamilies.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Caption and starting width of one list column; kColumns lists them in the order of the Column
// enum, so "#" is NumberColumn 0 and "Have" is HaveColumn 4.
struct MediaColumn {
    const char* Caption;
    int Width;
};
constexpr MediaColumn kColumns[] = {{"#", 34}, {"Name", 195}, {"Origin", 247}, {"Type", 48}, {"Have", 38}};
// Room for the vertical scroll bar once the rows outgrow the list.
constexpr int kScrollBarWidth = 18;
// Row count from which a fill adds kScrollBarWidth to the width it asks for: 29 rows ask for the
// visible columns' width alone, 30 rows for that width plus 18.
constexpr int kRowsBeforeScrollBar = 30;
// Upper bound of the list widget's width, so the splitter never gives it more than this however
// wide the columns add up.
constexpr int kMaxMediaListWidth = 850;

// Small drawn pictures: a folded map, a floor tile, both, a door.
QPixmap drawMap(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // One sixteenth of the size: the pictures are drawn on a 16-unit grid, so size 16 gives s = 1
    // and size 32 gives s = 2.
    const qreal s = size / 16.0;
    // The eight corners of the sheet, with zigzag top and bottom edges; corners 1 and 6, and 2 and
    // 5, are joined after the outline to draw the two folds.
    const QPointF folds[] = {{1 * s, 3 * s}, {5.5 * s, 1.5 * s}, {10.5 * s, 3 * s}, {15 * s, 1.5 * s},
                             {15 * s, 13 * s}, {10.5 * s, 14.5 * s}, {5.5 * s, 13 * s}, {1 * s, 14.5 * s}};
    p.setPen(QPen(QColor(110, 84, 40), s * 0.8));
    p.setBrush(QColor(236, 214, 160));
    p.drawPolygon(folds, 8);
    p.drawLine(folds[1], folds[6]);
    p.drawLine(folds[2], folds[5]);
    // A red route of two strokes across the sheet, thicker than the outline.
    p.setPen(QPen(QColor(170, 40, 40), s));
    p.drawLine(QPointF(3 * s, 10 * s), QPointF(8 * s, 6 * s));
    p.drawLine(QPointF(8 * s, 6 * s), QPointF(12.5 * s, 9 * s));
    return pm;
}

QPixmap drawTile(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const qreal s = size / 16.0;
    p.setPen(QPen(QColor(60, 70, 80), s * 0.7));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // (x + y) % 2 alternates the two greys into a checkerboard; three cells of 4.4 units
            // from 1.5 cover the grid up to 14.7.
            p.setBrush((x + y) % 2 ? QColor(150, 160, 170) : QColor(190, 198, 206));
            p.drawRect(QRectF((1.5 + x * 4.4) * s, (1.5 + y * 4.4) * s, 4.4 * s, 4.4 * s));
        }
    return pm;
}

QPixmap drawBoth(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // A three-quarter tile at the top left with a three-quarter map over it, offset by a quarter:
    // size 32 gives two 24-pixel pictures at (0,0) and (8,8).
    p.drawPixmap(0, 0, drawTile(size * 3 / 4));
    p.drawPixmap(size / 4, size / 4, drawMap(size * 3 / 4));
    return pm;
}

QPixmap drawDoor(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 16.0;
    p.setPen(QPen(QColor(70, 44, 24), s * 0.8));
    p.setBrush(QColor(150, 96, 52));
    p.drawRect(QRectF(4 * s, 1.5 * s, 8 * s, 13 * s));
    p.setBrush(QColor(230, 200, 90));
    p.drawEllipse(QPointF(10 * s, 8 * s), 0.8 * s, 0.8 * s);
    return pm;
}

// The hint's part before the bar is the tooltip, the part after it the
// status-bar text.
void setHint(QWidget* w, const QString& hint)
{
    // A hint without a bar becomes the whole tooltip and an empty status tip; "Display
    // Maps|Display maps" gives the tooltip "Display Maps" and the status text "Display maps".
    w->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
    w->setStatusTip(hint.section(QLatin1Char('|'), 1));
}

// Text that is not a whole number, such as an empty cell, counts as 0, so such rows sort with the
// zeros.
int integerOf(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : 0;
}

} // namespace

TMediaBox::TMediaBox(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("MediaBox"));
    setWindowTitle(QStringLiteral("Astravel\u00AE Miniatures Media Viewer"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    QFont verdana = qv::NamedFont(QStringLiteral("Verdana"));
    verdana.setPointSize(8);
    setFont(verdana);
    setMinimumSize(800, 600);
    resize(890, 644);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A frame of its own gives the window its menu, tool bar and status bar,
    // and shows the tool bar's hints in the status bar.
    m_Frame = new QMainWindow(this);
    m_Frame->setWindowFlags(Qt::Widget);   // the constructor makes it a window
    m_Frame->setObjectName(QStringLiteral("MediaFrame"));
    layout->addWidget(m_Frame);

    auto* mainPanel = new QWidget(m_Frame);
    mainPanel->setObjectName(QStringLiteral("TheMainPanel"));
    auto* panelLayout = new QVBoxLayout(mainPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_Splitter = new QSplitter(Qt::Horizontal, mainPanel);
    m_Splitter->setObjectName(QStringLiteral("TheSplitter"));
    m_Splitter->setChildrenCollapsible(false);

    TheListView = new TListView(m_Splitter);
    TheListView->setObjectName(QStringLiteral("TheListView"));
    QFont listFont = qv::NamedFont(QStringLiteral("MS Sans Serif"));
    listFont.setPointSize(8);
    TheListView->setFont(listFont);
    TheListView->SetGridLines(true);
    TheListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TheListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    TheListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TheListView->setRootIsDecorated(false);
    TheListView->setMaximumWidth(kMaxMediaListWidth);
    // A small row picture leaves the "#" column room for a three-digit
    // number.
    TheListView->setIconSize(QSize(12, 12));
    for (const MediaColumn& c : kColumns)
        TheListView->AddColumn(QString::fromLatin1(c.Caption), c.Width);
    SizeNumberColumn(TheListView);
    // Icon order matches RowImage: index 0 is an empty icon, 1 the map and 2 the tile;
    // FillTheListView passes these indices for each row.
    TheListView->SetSmallImages({QIcon(), QIcon(drawMap(16)), QIcon(drawTile(16))});
    // Sorting goes through OnListCompare, which reads m_SortColumn and reverses its result when
    // data is 1.
    TheListView->SetCompare([this](QTreeWidgetItem* a, QTreeWidgetItem* b, int data) {
        return OnListCompare(a, b, data);
    });
    connect(TheListView, &TListView::ColumnClick, this, &TMediaBox::OnListColumnClick);
    connect(TheListView, &TListView::FocusedRowChanged, this, &TMediaBox::TheListViewChange);

    auto* picturePanel = new QWidget(m_Splitter);
    picturePanel->setObjectName(QStringLiteral("ThePicturePanel"));
    picturePanel->setAutoFillBackground(true);
    QPalette white = picturePanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    picturePanel->setPalette(white);
    auto* pictureLayout = new QVBoxLayout(picturePanel);
    pictureLayout->setContentsMargins(4, 4, 4, 4);
    TheMediaImage = new QLabel(picturePanel);
    TheMediaImage->setObjectName(QStringLiteral("TheMediaImage"));
    TheMediaImage->setAlignment(Qt::AlignCenter);
    TheMediaImage->setMinimumSize(1, 1);
    // The ignored size policy and 1×1 minimum keep a large picture from widening the label and
    // pushing the splitter handle.
    TheMediaImage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    pictureLayout->addWidget(TheMediaImage);
    m_Splitter->addWidget(TheListView);
    m_Splitter->addWidget(picturePanel);
    // Extra window width goes to the picture pane; the list keeps the width applyListWidth gives
    // it.
    m_Splitter->setStretchFactor(1, 1);
    panelLayout->addWidget(m_Splitter);
    m_Frame->setCentralWidget(mainPanel);

    TheStatusBar = new QStatusBar(m_Frame);
    TheStatusBar->setObjectName(QStringLiteral("TheStatusBar"));
    TheStatusBar->setSizeGripEnabled(false);
    m_Frame->setStatusBar(TheStatusBar);

    buildCommands();
}

void TMediaBox::buildCommands()
{
    struct Command {
        const char* menuName;
        const char* caption;
        const char* buttonName;
        const char* hint;
        QPixmap (*picture)(int);
        void (TMediaBox::*handler)();
    };
    // Index order is used by the tool bar loop: 0 all media, 1 maps, 2 tiles, 3 exit.
    const Command commands[] = {
        {"AllMediaMMItem", "All Media", "AllMediaToolButton", "Display All Media|Display all media", drawBoth, &TMediaBox::OnAllMediaClick},
        {"MapsMMItem", "Maps", "MapsButton", "Display Maps|Display maps", drawMap, &TMediaBox::OnMapsClick},
        {"TilesMMItem", "Tiles", "TilesButton", "Display Tiles|Display the tiles", drawTile, &TMediaBox::OnTilesClick},
        {"ExitMMItem", "E&xit", "ExitButton", "Close Media Viewer box|Close the Media Viewer boxs", drawDoor, &TMediaBox::Exit},
    };
    QMenu* menu = m_Frame->menuBar()->addMenu(QStringLiteral("&Commands"));
    menu->setObjectName(QStringLiteral("CommandsMMItem"));
    for (const Command& c : commands) {
        // Separators go before Maps and before Exit, so the menu reads All Media, then Maps and
        // Tiles, then Exit.
        if (c.handler == &TMediaBox::Exit || c.handler == &TMediaBox::OnMapsClick)
            menu->addSeparator();
        QAction* a = menu->addAction(QString::fromLatin1(c.caption));
        a->setObjectName(QString::fromLatin1(c.menuName));
        connect(a, &QAction::triggered, this, c.handler);
    }

    QToolBar* bar = m_Frame->addToolBar(QStringLiteral("Commands"));
    bar->setObjectName(QStringLiteral("TheToolBar"));
    bar->setMovable(false);
    bar->setIconSize(QSize(32, 32));
    // Tool bar order: maps, tiles, all media, a separator, exit.
    for (int i : {1, 2, 0, 3}) {
        const Command& c = commands[i];
        // Only the exit button, index 3, is set apart by a separator.
        if (i == 3)
            bar->addSeparator();
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(c.buttonName));
        button->setIcon(QIcon(c.picture(32)));
        button->setIconSize(QSize(32, 32));
        button->setAutoRaise(true);
        // Only the all-media button shows its caption beside the picture.
        if (i == 0) {
            button->setText(QStringLiteral("All Media"));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        setHint(button, QString::fromLatin1(c.hint));
        connect(button, &QToolButton::clicked, this, c.handler);
        bar->addWidget(button);
    }

    TheListViewPopup = new QMenu(this);
    TheListViewPopup->setObjectName(QStringLiteral("TheListViewPopup"));
    AddtoInventoryPMItem = TheListViewPopup->addAction(QStringLiteral("Add to Inventory"));
    AddtoInventoryPMItem->setObjectName(QStringLiteral("AddtoInventoryPMItem"));
    AddtoInventoryPMItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    RemovefromInventoryPMItem = TheListViewPopup->addAction(QStringLiteral("Remove from Inventory"));
    RemovefromInventoryPMItem->setObjectName(QStringLiteral("RemovefromInventoryPMItem"));
    RemovefromInventoryPMItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // The keys work from the window, not only while the menu is open.
    AddPopupKeys(this, Qt::WindowShortcut, {AddtoInventoryPMItem, RemovefromInventoryPMItem}, TheListView);
    connect(AddtoInventoryPMItem, &QAction::triggered, this, &TMediaBox::AddItemToInventory);
    connect(RemovefromInventoryPMItem, &QAction::triggered, this, &TMediaBox::RemoveItemFromInventory);
    // The actions' enabled state is worked out afresh each time the pop-up opens.
    connect(TheListViewPopup, &QMenu::aboutToShow, this, &TMediaBox::InitializeTheListViewPopup);
    TheListView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TheListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        TheListViewPopup->popup(TheListView->viewport()->mapToGlobal(at));
    });
}

// The record a row was made with in FillTheListView.
TMediaData* TMediaBox::RowRecord(QTreeWidgetItem* item)
{
    return TListView::RowRecord<TMediaData>(item);
}

void TMediaBox::Execute(const QString& machineName, CatalogueStore& store)
{
    m_MachineName = machineName;
    m_Store = &store;
    // Every record is about to be freed: no row may point at one after.
    connect(&store, &CatalogueStore::aboutToReload, this, [this] {
        dropRows();
        // reject ends the exec loop, so Execute goes on to disconnect and forget the store.
        reject();
    });
    // Centred on the desktop.
    CentreOnScreen(this);
    FormShow();
    exec();
    // Removes every connection from the store to this window, the reload handler included, so a
    // later reload cannot reach a closed window; with m_Store null, fills and count changes return
    // at once.
    disconnect(&store, nullptr, this, nullptr);
    m_Store = nullptr;
}

// typeMask -1 has every bit set, so any record with a nonzero MediaType passes; a record whose
// MediaType is 0 is left out even here.
void TMediaBox::FormShow() { FillTheListView(SetIDBits::Media, -1); }
void TMediaBox::OnMapsClick() { FillTheListView(SetIDBits::Media, MediaTypes::Map); }
void TMediaBox::OnTilesClick() { FillTheListView(SetIDBits::Media, MediaTypes::Tile); }
void TMediaBox::OnAllMediaClick() { FillTheListView(SetIDBits::Media, -1); }
void TMediaBox::Exit() { reject(); }

// Clears rows, label and kept picture, so nothing the window holds points at records a reload
// frees.
void TMediaBox::dropRows()
{
    TheListView->ClearRows();
    TheMediaImage->clear();
    m_Picture = QPixmap();
}

void TMediaBox::FillTheListView(int setMask, int typeMask)
{
    if (!m_Store)
        return;
    // The wait splash is owned here and destroyed when the fill returns.
    auto splash = std::make_unique<TSplashDialogBox>(this);
    splash->ShowPleaseWait();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TheListView->BeginUpdate();
    TheListView->ClearRows();

    // Rows are collected first and added in one AddRows call inside BeginUpdate and EndUpdate.
    QList<QTreeWidgetItem*> rows;
    const QList<QIcon>& images = TheListView->SmallImages();
    for (const auto& owned : m_Store->Media()) {
        TMediaData* r = owned.get();
        // A record is kept only if it shares a bit with each mask; with typeMask MediaTypes::Tile,
        // maps are skipped.
        if (!r || !(r->SetID & setMask) || !(r->MediaType & typeMask))
            continue;
        // The row picture by media type: map, tile, or the empty icon for any other type.
        const int image = r->MediaType == MediaTypes::Map ? MapImage : r->MediaType == MediaTypes::Tile ? TileImage : NoImage;
        rows.append(TListView::MakeRow({QString::number(r->Number), r->Name, r->Origin,
                                        MediaTypeToText(r->MediaType), QString::number(r->InventoryCount)},
                                       r, image, &images));
    }
    TheListView->AddRows(rows);

    if (TheListView->RowCount() > 0) {
        TheListView->setFocus();
        TheListView->SelectAndFocus(0);
        // The list asks for its visible columns' width, plus 18 once there are 30 or more rows for
        // the scroll bar.
        const int listWidth = GetVisibleColumnsWidth(TheListView)
                              + (TheListView->RowCount() >= kRowsBeforeScrollBar ? kScrollBarWidth : 0);
        // Kept so showEvent can apply it again once the splitter has its real width.
        m_ListWidth = listWidth;
        applyListWidth();
    } else {
        // With no rows there is no focused row to show, so the last picture is cleared.
        TheMediaImage->clear();
        m_Picture = QPixmap();
    }

    TheListView->EndUpdate();
    QApplication::restoreOverrideCursor();
    splash->HidePleaseWait();
}

// Gives the list pane m_ListWidth and the rest to the picture; total is at least the list width
// plus 100. A 900-wide splitter, a 580 list and a 5-wide handle give {580, 315}; a splitter not
// yet laid out gives {580, 95}.
void TMediaBox::applyListWidth()
{
    // Nothing is applied before a fill has asked for a width.
    if (m_ListWidth <= 0)
        return;
    const int total = std::max(m_Splitter->width(), m_ListWidth + 100);
    m_Splitter->setSizes({m_ListWidth, std::max(1, total - m_ListWidth - m_Splitter->handleWidth())});
}

void TMediaBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The splitter has its real width only now.
    layout()->activate();
    applyListWidth();
}

// Row changes are ignored unless the row is the current one and holds a record.
void TMediaBox::TheListViewChange(QTreeWidgetItem* item)
{
    TMediaData* record = RowRecord(item);
    if (!record || item != TheListView->currentItem())
        return;
    const bool map = record->MediaType == MediaTypes::Map;
    // A failed load leaves the picture shown before.
    LoadJpegFromResourceDll(record->ImageName, &m_Picture);
    // Map pictures are stretched to the label's size; others are shown at their own size, centred.
    TheMediaImage->setScaledContents(map);
    if (m_Picture.isNull())
        TheMediaImage->clear();
    else
        TheMediaImage->setPixmap(m_Picture);
}

// m_SortColumn is set before sorting because OnListCompare reads it. Each click flips the column's
// tag between 0 and 1, and tag 1 reverses the order.
void TMediaBox::OnListColumnClick(int column)
{
    m_SortColumn = column;
    const int tag = TheListView->ColumnTag(column) == 0 ? 1 : 0;
    TheListView->SetColumnTag(column, tag);
    TheListView->SortByColumn(column, tag);
}

int TMediaBox::OnListCompare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int data) const
{
    const QString a = item1->text(m_SortColumn);
    const QString b = item2->text(m_SortColumn);
    int result = 0;
    // "#" and "Have" compare as integers, so 9 comes before 10, where text comparison would put
    // "10" first.
    if (m_SortColumn == NumberColumn || m_SortColumn == HaveColumn) {
        const int x = integerOf(a), y = integerOf(b);
        result = x < y ? -1 : x > y ? 1 : 0;
    } else {
        // Leading spaces are skipped and case is folded, so " alpha" and "Alpha" compare equal.
        auto trimmedLeft = [](const QString& s) {
            int i = 0;
            while (i < s.size() && s.at(i) == QLatin1Char(' '))
                ++i;
            return s.mid(i).toCaseFolded();
        };
        result = QString::localeAwareCompare(trimmedLeft(a), trimmedLeft(b));
        // Narrowed to -1, 0 or 1 so that negation for tag 1 reverses the order exactly.
        result = result < 0 ? -1 : result > 0 ? 1 : 0;
    }
    return data == 1 ? -result : result;
}

void TMediaBox::changeCount(int delta)
{
    QTreeWidgetItem* row = TheListView->Selected();
    TMediaData* record = RowRecord(row);
    // Nothing changes without a selected row with a record, a store, and StoredCountsReady
    // agreeing; readCountsAgain is what it may call to refresh the rows' counts from the store.
    if (!record || !m_Store || !StoredCountsReady(this, *m_Store, CountedList::Media, [this] { readCountsAgain(); }))
        return;
    const int before = record->InventoryCount;
    // The new count comes from OwnedCountAfter, so adding and removing follow its limits rather
    // than plain before + delta.
    const int after = OwnedCountAfter(before, delta);
    // The store is written first; record and row change only once it has accepted the count.
    if (!WriteInventoryCount(m_MachineName, record->Set, record->Number, after)) {
        // The store kept the old count: so does the window, and the player
        // is told why.
        ShowCountNotSaved(this, record->Name, before);
        return;
    }
    // An unchanged count, when OwnedCountAfter allows no step, updates nothing and tells the store
    // nothing.
    if (after == before)
        return;
    record->InventoryCount = after;
    row->setText(HaveColumn, QString::number(after));
    // The store learns of the record's new count after record and row hold it.
    m_Store->NotifyMediaChanged(record);
}

// Rereads the media counts in the store, then rewrites each row's Have cell from its record.
void TMediaBox::readCountsAgain()
{
    m_Store->RereadCounts(CountedList::Media);
    for (int i = 0; i < TheListView->RowCount(); ++i)
        if (const TMediaData* record = RowRecord(TheListView->Row(i)))
            TheListView->Row(i)->setText(HaveColumn, QString::number(record->InventoryCount));
}

void TMediaBox::AddItemToInventory() { changeCount(+1); }
void TMediaBox::RemoveItemFromInventory() { changeCount(-1); }

// Both items start disabled and stay so unless exactly one row with a record is selected; Remove
// is enabled only when that record's count is above 0.
void TMediaBox::InitializeTheListViewPopup()
{
    AddtoInventoryPMItem->setEnabled(false);
    RemovefromInventoryPMItem->setEnabled(false);
    if (TheListView->SelCount() != 1)
        return;
    const TMediaData* record = RowRecord(TheListView->Selected());
    if (!record)
        return;
    AddtoInventoryPMItem->setEnabled(true);
    RemovefromInventoryPMItem->setEnabled(record->InventoryCount > 0);
}

#include "moc_MediaBox.cpp"
