// The media viewer on fixture media lists: the filters and the list's
// width, sorting by the columns' own direction tags, owned copies written
// through at once (and a refused write shown as such), the pop-up's items,
// the pictures from the resource library and a catalogue reload.
#include "catalogue/CatalogueStore.h"
#include "collection/MediaBox.h"
#include "model/RegistryFunctions.h"
#include "platform/widgets/Dialogs.h"
#include "platform/store/Registry.h"
#include "platform/widgets/TListView.h"
#include "ui/WindowUtilities.h"
#include "model/Utilities.h"
#include "tests/support/CostlyPictures.h"
#include "tests/support/DamagedLibraries.h"
#include "tests/support/Watchdog.h"
#include "tests/support/StoreFaults.h"
#include "tests/support/WidgetTestSupport.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QTest>

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sqlite3.h>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using qvtest::columnTexts;

namespace {

const QString kMachine = QStringLiteral("\\\\LocalMachine");

// maps maps then tiles tiles; counts cycle 0..3; the first map's picture is
// in the library, the others are not.
void fillMedia(CatalogueStore& store, int maps, int tiles)
{
    store.Clear();
    for (int i = 0; i < maps + tiles; ++i) {
        auto* m = new TMediaData;
        const bool map = i < maps;
        m->Number = i + 1;
        m->Name = map ? QStringLiteral("Causeway %1").arg(i + 1) : QStringLiteral("  Flagstone %1").arg(i + 1);
        m->Origin = map ? QStringLiteral("Harbour Maps") : QStringLiteral("Floor Tiles");
        m->Set = QStringLiteral("Media");
        m->SetID = -16;
        m->MediaType = map ? 16 : 32;
        m->InventoryCount = i % 4;
        m->ImageName = i == 0 ? QStringLiteral("MD_M05_JPEG") : QStringLiteral("MD_NONE_%1").arg(i);
        store.Media().Add(m);
    }
}

void clickHeader(TListView* list, int section)
{
    QHeaderView* h = list->header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
}

void clickTool(QWidget* modal, const char* name)
{
    QTest::mouseClick(modal->findChild<QToolButton*>(QLatin1String(name)), Qt::LeftButton);
}

// Runs the viewer on the store, doing `act` while it is open.
void runViewer(CatalogueStore& store, const std::function<void(TMediaBox*)>& act)
{
    TMediaBox box(nullptr);
    bool ran = false;
    qvtest::whileModal([&](QWidget* modal) {
        ran = true;
        act(static_cast<TMediaBox*>(modal));
    });
    box.Execute(kMachine, store);
    QVERIFY(ran);
}

} // namespace

class TestMediaBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("QUORVEX_APPDIR", QV_MEDIA_LIBRARY_DIR);
        qv::setDialogScript({});
    }

    void init()
    {
        RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex"));
        qv::clearShownBoxes();
    }

    // Every fill lists the matching records in list order; the list is as
    // wide as its five columns, plus room for the scroll bar from 30 rows.
    void filtersAndWidth_data()
    {
        QTest::addColumn<int>("maps");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("scrollBar");   // room for it beside the columns
        QTest::newRow("full catalogue, all") << 60 << 63 << "" << 123 << 18;
        QTest::newRow("full catalogue, maps") << 60 << 63 << "MapsButton" << 60 << 18;
        QTest::newRow("full catalogue, tiles") << 60 << 63 << "TilesButton" << 63 << 18;
        QTest::newRow("full catalogue, all again") << 60 << 63 << "AllMediaToolButton" << 123 << 18;
        QTest::newRow("29 rows") << 20 << 9 << "" << 29 << 0;
        QTest::newRow("exactly 30 rows") << 20 << 10 << "" << 30 << 18;
        QTest::newRow("few maps") << 12 << 40 << "MapsButton" << 12 << 0;
        QTest::newRow("no tiles") << 12 << 0 << "TilesButton" << 0 << 0;
    }

    void filtersAndWidth()
    {
        QFETCH(int, maps);
        QFETCH(int, tiles);
        QFETCH(QString, button);
        QFETCH(int, rows);
        QFETCH(int, scrollBar);
        CatalogueStore store;
        fillMedia(store, maps, tiles);
        runViewer(store, [&](TMediaBox* modal) {
            if (!button.isEmpty())
                clickTool(modal, button.toLatin1().constData());
            TListView* list = modal->TheListView;
            QCOMPARE(list->RowCount(), rows);
            if (rows == 0) {
                QVERIFY(modal->TheMediaImage->pixmap().isNull());
            } else {
                QTRY_COMPARE(list->width(), GetVisibleColumnsWidth(list) + scrollBar);
                QCOMPARE(list->currentItem(), list->Row(0));
                const QString type = button == QLatin1String("TilesButton") ? "Tile" : "Map";
                QCOMPARE(columnTexts(list, TMediaBox::TypeColumn).count(type), button.isEmpty() || button.startsWith("All") ? maps : rows);
                QCOMPARE(TListView::RowImage(list->Row(0)), type == QLatin1String("Map") ? 1 : 2);
            }
            modal->close();
        });
    }

    // Each column keeps its own direction: the first click sorts it
    // descending, the next ascending; names ignore leading blanks and case.
    void sorting()
    {
        CatalogueStore store;
        fillMedia(store, 3, 3);
        store.Media()[1]->Name = QStringLiteral("abbey ruins");
        runViewer(store, [&](TMediaBox* modal) {
            TListView* list = modal->TheListView;
            clickHeader(list, TMediaBox::HaveColumn);
            QCOMPARE(columnTexts(list, TMediaBox::HaveColumn), (QStringList{"3", "2", "1", "1", "0", "0"}));
            clickHeader(list, TMediaBox::HaveColumn);
            QCOMPARE(columnTexts(list, TMediaBox::HaveColumn), (QStringList{"0", "0", "1", "1", "2", "3"}));
            clickHeader(list, TMediaBox::NameColumn);
            QCOMPARE(columnTexts(list, TMediaBox::NameColumn),
                     (QStringList{"  Flagstone 6", "  Flagstone 5", "  Flagstone 4", "Causeway 3", "Causeway 1",
                                  "abbey ruins"}));
            clickHeader(list, TMediaBox::NumberColumn);
            QCOMPARE(columnTexts(list, TMediaBox::NumberColumn), (QStringList{"6", "5", "4", "3", "2", "1"}));
            modal->close();
        });
    }

    // Add and Remove act on the first selected row and write through at
    // once; a count of 0 deletes the value. The pop-up offers what fits.
    void ownedCopies()
    {
        CatalogueStore store;
        fillMedia(store, 4, 0);    // counts 0, 1, 2, 3
        QVERIFY(WriteInventoryCount(kMachine, "Media", 1, 5));
        int changed = 0;
        connect(&store, &CatalogueStore::mediaChanged, this, [&changed] { ++changed; });
        runViewer(store, [&](TMediaBox* modal) {
            TListView* list = modal->TheListView;
            QWidget* focus = list;
            // The keys are the window's shortcuts: they need it active.
            modal->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(modal));
            auto popupItems = [&] {
                QMetaObject::invokeMethod(modal->TheListViewPopup, "aboutToShow");
                return QString("%1%2").arg(modal->AddtoInventoryPMItem->isEnabled() ? "A" : "-",
                                           modal->RemovefromInventoryPMItem->isEnabled() ? "R" : "-");
            };
            // Remove on 0 (by its key, before the pop-up ever opened) stays 0
            // and deletes the value, here a stray one the record did not
            // know of.
            QTest::keyClick(focus, Qt::Key_R, Qt::ControlModifier);
            QCOMPARE(store.Media()[0]->InventoryCount, 0);
            QCOMPARE(ReadInventoryCount(kMachine, "Media", 1), 0);
            QCOMPARE(popupItems(), QStringLiteral("A-"));   // row 1, count 0
            QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(store.Media()[0]->InventoryCount, 1);
            QCOMPARE(list->Row(0)->text(TMediaBox::HaveColumn), QStringLiteral("1"));
            int raw = 0;
            QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, "Software\\Quorvex\\Inventory\\Media", "1", &raw));
            QCOMPARE(raw, 1);
            QCOMPARE(popupItems(), QStringLiteral("AR"));

            // Two rows selected: the keys keep the items as the pop-up last
            // left them and change the first selected row only.
            list->Row(2)->setSelected(true);
            list->Row(3)->setSelected(true);
            list->Row(0)->setSelected(false);
            QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(store.Media()[2]->InventoryCount, 3);
            QCOMPARE(store.Media()[3]->InventoryCount, 3);
            // Opened on them, the pop-up offers nothing, and its keys do
            // nothing until it opens again.
            QCOMPARE(popupItems(), QStringLiteral("--"));
            QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(focus, Qt::Key_R, Qt::ControlModifier);
            QCOMPARE(store.Media()[2]->InventoryCount, 3);
            QCOMPARE(list->SelCount(), 2);
            for (int i = 0; i < 3; ++i)
                modal->RemoveItemFromInventory();
            QCOMPARE(store.Media()[2]->InventoryCount, 0);
            QCOMPARE(store.Media()[3]->InventoryCount, 3);
            QVERIFY(!RegReadDword(HKEY_LOCAL_MACHINE, "Software\\Quorvex\\Inventory\\Media", "3", &raw));
            QCOMPARE(list->Row(2)->text(TMediaBox::HaveColumn), QStringLiteral("0"));
            modal->close();
        });
        QCOMPARE(changed, 5);   // the removal at 0 changed no record
        QVERIFY(qv::shownBoxes().isEmpty());
    }

    // The store was shut when the catalogue loaded, so every map and tile
    // read 0. While it stays shut a change is refused with the reason; when
    // it comes back, the first change reads the stored counts instead of
    // writing 1 over a stored 3, and the next one builds on them.
    void countsReadAgainWhenTheStoreComesBack()
    {
        QTemporaryDir scratch;
        qvtest::ShutStore shut(scratch.path());
        QVERIFY(shut.isShut());
        CatalogueStore store;
        CatalogueOptions options;
        options.MachineName = kMachine;
        store.Reload(options);
        QVERIFY(store.CountsReadWhileShut(CountedList::Media));
        const TMediaData* record = store.Media()[0];
        QVERIFY(record);
        runViewer(store, [&](TMediaBox* modal) {
            TListView* list = modal->TheListView;
            QCOMPARE(TListView::RowRecord<TMediaData>(list->Row(0)), record);
            modal->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(modal));
            QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(qv::shownBoxes().size(), 1);
            QVERIFY2(qv::shownBoxes()[0].text.startsWith(QStringLiteral("The collection store still cannot be opened"))
                         && qv::shownBoxes()[0].text.contains(QStringLiteral("Cannot create the folder")),
                     qPrintable(qv::shownBoxes()[0].text));
            QCOMPARE(list->Row(0)->text(TMediaBox::HaveColumn), QStringLiteral("0"));
            qv::clearShownBoxes();

            QVERIFY(shut.comeBack());
            {
                qv::RegistryStore returned(shut.storePath());
                QVERIFY(returned.writeValue(QStringLiteral("Software\\Quorvex\\Inventory\\") + record->Set,
                                            QString::number(record->Number), qv::RegDword, qv::regDwordData(3)));
            }
            QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(qv::shownBoxes().size(), 1);
            QVERIFY(qv::shownBoxes()[0].text.startsWith(QStringLiteral("The collection store is open again")));
            QCOMPARE(ReadInventoryCount(kMachine, record->Set, record->Number), 3);
            QCOMPARE(list->Row(0)->text(TMediaBox::HaveColumn), QStringLiteral("3"));
            QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(ReadInventoryCount(kMachine, record->Set, record->Number), 4);
            QCOMPARE(list->Row(0)->text(TMediaBox::HaveColumn), QStringLiteral("4"));
            modal->close();
        });
    }

    // A store that refuses the write: the count, the cell and the store
    // keep the old value, and the player is told why.
    void refusedWriteIsReported()
    {
        CatalogueStore store;
        fillMedia(store, 2, 0);
        auto exec = [](const char* sql) {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(qv::RegistryStore::instance().path()).constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        };
        QVERIFY(WriteInventoryCount(kMachine, "Media", 9, 1));   // the store exists
        exec("CREATE TRIGGER refuse BEFORE INSERT ON vals BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        runViewer(store, [&](TMediaBox* modal) {
            modal->AddItemToInventory();
            QCOMPARE(store.Media()[0]->InventoryCount, 0);
            QCOMPARE(modal->TheListView->Row(0)->text(TMediaBox::HaveColumn), QStringLiteral("0"));
            modal->close();
        });
        exec("DROP TRIGGER refuse;");
        QCOMPARE(ReadInventoryCount(kMachine, "Media", 1), 0);
        const QList<qv::ShownBox> shown = qv::shownBoxes();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].flags, int(qv::MbOk | qv::MbIconError));
        QVERIFY(shown[0].text.contains(QStringLiteral("Causeway 1")));
        QVERIFY2(shown[0].text.contains(QStringLiteral("refused")), qPrintable(shown[0].text));
    }

    // The focused row's picture comes from the library; a picture it lacks
    // leaves the one shown before. A map is stretched, a tile is not.
    void pictures()
    {
        CatalogueStore store;
        fillMedia(store, 2, 1);
        runViewer(store, [&](TMediaBox* modal) {
            TListView* list = modal->TheListView;
            const QPixmap first = modal->TheMediaImage->pixmap();
            QVERIFY(!first.isNull());
            QVERIFY(modal->TheMediaImage->hasScaledContents());
            list->SelectAndFocus(2);   // a tile whose picture is missing
            QCOMPARE(modal->TheMediaImage->pixmap().cacheKey(), first.cacheKey());
            QVERIFY(!modal->TheMediaImage->hasScaledContents());
            modal->close();
        });
    }

    // A library damaged after the main window looked at it: the viewer shows
    // no picture in any row and crashes nothing, and tells nothing itself
    // (the main window does, before it opens the viewer).
    void damagedLibraryShowsNoPicture_data()
    {
        QTest::addColumn<QByteArray>("library");
        const QList<qvtest::DamagedLibrary> damaged = qvtest::damagedLibraries(
            QStringLiteral(QV_MEDIA_LIBRARY_DIR "/QuorvexResources.dll"), QStringLiteral(QV_SHIPPED_LIBRARY));
        QVERIFY(!damaged.isEmpty());
        for (const qvtest::DamagedLibrary& library : damaged)
            QTest::newRow(qPrintable(library.what)) << library.bytes;
    }
    void damagedLibraryShowsNoPicture()
    {
        QFETCH(QByteArray, library);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(qvtest::writeLibraryInto(dir.path(), library));
        qputenv("QUORVEX_APPDIR", dir.path().toLocal8Bit());
        const auto restore = qScopeGuard([] { qputenv("QUORVEX_APPDIR", QV_MEDIA_LIBRARY_DIR); });
        CatalogueStore store;
        fillMedia(store, 2, 1);
        int rows = 0;
        // A reader led round a loop must fail this row, not hang the run.
        const qvtest::Watchdog watchdog(10, QTest::currentDataTag());
        runViewer(store, [&](TMediaBox* modal) {
            TListView* list = modal->TheListView;
            for (int row = 0; row < list->RowCount(); ++row) {
                list->SelectAndFocus(row);
                QVERIFY(modal->TheMediaImage->pixmap().isNull());
                ++rows;
            }
            modal->close();
        });
        QCOMPARE(rows, 3);
        QVERIFY(qv::shownBoxes().isEmpty());
    }

    // A picture of the library that would cost far more than its bytes: the
    // viewer shows none rather than decode for minutes, and a large one no
    // larger than the largest screen, where the viewer could fill it.
    void costlyPicture_data()
    {
        QTest::addColumn<QByteArray>("jpeg");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a progressive picture") << qvtest::encodedJpeg(QSize(640, 480), true) << true;
        QTest::newRow("a scan of 20 bytes repeated 40000 times") << qvtest::slowScansJpeg(40000) << false;
        QTest::newRow("progressive, claiming 5792 by 5792")
            << qvtest::withFrameSize(qvtest::encodedJpeg(QSize(724, 724), true), 5792, 5792) << false;
        QTest::newRow("in one pass, claiming 5792 by 5792")
            << qvtest::withFrameSize(qvtest::encodedJpeg(QSize(724, 724), false), 5792, 5792) << true;
        QTest::newRow("progressive, claiming 5792 by 5792, its tables first")
            << qvtest::withFrameSize(qvtest::withTablesFirst(qvtest::encodedJpeg(QSize(724, 724), true)), 5792, 5792)
            << false;
        QTest::newRow("64 scans over 5784 by 5784")
            << qvtest::withScanRepeated(
                   qvtest::withFrameSize(qvtest::plainProgressiveJpeg(QSize(724, 724)), 5784, 5784), 1, 58)
            << false;
    }
    void costlyPicture()
    {
        QFETCH(QByteArray, jpeg);
        QFETCH(bool, shown);
        QVERIFY(!jpeg.isEmpty());
        QFile own(QStringLiteral(QV_MEDIA_LIBRARY_DIR "/QuorvexResources.dll"));
        QVERIFY(own.open(QIODevice::ReadOnly));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(qvtest::writeLibraryInto(dir.path(), qvtest::libraryCarrying(own.readAll(), jpeg)));
        qputenv("QUORVEX_APPDIR", dir.path().toLocal8Bit());
        const auto restore = qScopeGuard([] { qputenv("QUORVEX_APPDIR", QV_MEDIA_LIBRARY_DIR); });
        CatalogueStore store;
        fillMedia(store, 2, 1);
        QPixmap picture;
        {
            const qvtest::Watchdog watchdog(20, QTest::currentDataTag());
            runViewer(store, [&](TMediaBox* modal) {
                picture = modal->TheMediaImage->pixmap();
                modal->close();
            });
        }
        QCOMPARE(!picture.isNull(), shown);
        if (!shown)
            return;
        const QSize place = LargestMediaPicturePlace();
        QVERIFY2(picture.width() <= place.width() && picture.height() <= place.height(),
                 qPrintable(QStringLiteral("%1 by %2").arg(picture.width()).arg(picture.height())));
    }

    // A reload frees every record: the viewer drops its rows and closes.
    void reloadCloses()
    {
        CatalogueStore store;
        fillMedia(store, 3, 3);
        TListView* list = nullptr;
        runViewer(store, [&](TMediaBox* modal) {
            list = modal->TheListView;
            store.Clear();
            QCOMPARE(list->RowCount(), 0);
            QVERIFY(!modal->isVisible());
        });
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TestMediaBox)
#include "tst_mediabox.moc"
