// A window opened beside the main window and showing the catalogue's
// records: it hears of every reload before the records go, and of every
// owned count the main window changes.
#include "MainwinFixture.h"

#include "catalogue/CatalogueStore.h"
#include "mainwin/mainform.h"
#include "model/RegistryFunctions.h"
#include "platform/Dialogs.h"
#include "model/MiniatureList.h"
#include "platform/TListView.h"
#include "tests/support/StoreFaults.h"
#include "tests/support/WidgetTestSupport.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTest>
#include <memory>
#include <optional>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using qvtest::item;

namespace {

// The smallest window that holds rows of the store's records: it drops them
// when a reload is announced and fills them again after it.
class TRecordWindow : public QTreeWidget {
public:
    explicit TRecordWindow(CatalogueStore& store)
        : m_store(store)
    {
        setObjectName(QStringLiteral("RecordWindow"));
        connect(&store, &CatalogueStore::aboutToReload, this, [this] {
            ++dropped;
            clear();
        });
        connect(&store, &CatalogueStore::reloaded, this, &TRecordWindow::fill);
        connect(&store, &CatalogueStore::miniatureChanged, this, [this](TMiniatureData* r) {
            changed.append(r);
            for (int i = 0; i < topLevelItemCount(); ++i)
                if (record(i) == r)
                    topLevelItem(i)->setText(1, QString::number(r->InventoryCount));
        });
        fill();
        show();
    }
    void fill()
    {
        for (const auto& r : m_store.Miniatures()) {
            auto* row = new QTreeWidgetItem(this, {r->Name, QString::number(r->InventoryCount)});
            row->setData(0, Qt::UserRole, QVariant::fromValue<void*>(r.get()));
        }
    }
    TMiniatureData* record(int i) const
    {
        return static_cast<TMiniatureData*>(topLevelItem(i)->data(0, Qt::UserRole).value<void*>());
    }
    int dropped = 0;
    QList<TMiniatureData*> changed;

private:
    CatalogueStore& m_store;
};

} // namespace

class TstMainFormStore : public QObject {
    Q_OBJECT

    QString m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        m_dir = fixture::scratchDir(QStringLiteral("store"));
        qputenv("QUORVEX_APPDIR", m_dir.toUtf8());
        fixture::writeSetFile(m_dir, QStringLiteral("lirrenhold.qvx"), QStringLiteral("Lirrenhold"),
                              fixture::makeMinis(m_dir, 6));
        qv::setDialogScript({});
    }

    void openWindowFollowsReloadsAndCounts()
    {
        RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex"));
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* store = form.findChild<CatalogueStore*>(QStringLiteral("CatalogueStore"));
        QVERIFY(store);
        QVERIFY(store->Miniatures().Count() > 0);

        TRecordWindow other(*store);
        QCOMPARE(other.topLevelItemCount(), store->Miniatures().Count());

        // Each reload of the main window (language, exclusion keys, import)
        // goes through the store.
        item(&form, "FrenchMMItem")->trigger();
        QCOMPARE(other.dropped, 1);
        QTest::keyClick(form.findChild<TListView*>(QStringLiteral("TheListView")), Qt::Key_C,
                        Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(other.dropped, 2);
        QCOMPARE(other.topLevelItemCount(), store->Miniatures().Count());
        for (int i = 0; i < other.topLevelItemCount(); ++i)
            QVERIFY(store->Miniatures().IndexOf(other.record(i)) >= 0);

        // An owned count added in the main window shows in the other window.
        auto* list = form.findChild<TListView*>(QStringLiteral("TheListView"));
        list->setFocus();
        list->SelectAndFocus(0);
        TMiniatureData* selected = TForm1::RowRecord(list->Selected());
        QVERIFY(selected);
        item(&form, "AddtoInventoryPMItem")->trigger();
        QCOMPARE(other.changed, QList<TMiniatureData*>{selected});
        const int row = store->Miniatures().IndexOf(selected);
        QCOMPARE(other.topLevelItem(row)->text(1), QStringLiteral("1"));
    }

    // What another window does through the store shows in the main list: a
    // changed count, a removed record, a reload of its own.
    void mainListFollowsTheStore()
    {
        RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex"));
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* store = form.findChild<CatalogueStore*>(QStringLiteral("CatalogueStore"));
        auto* list = form.findChild<TListView*>(QStringLiteral("TheListView"));
        QVERIFY(store && list && list->RowCount() >= 3);

        TMiniatureData* second = TForm1::RowRecord(list->Row(1));
        second->InventoryCount = 4;
        store->NotifyMiniatureChanged(second);
        QCOMPARE(list->Row(1)->text(MiniatureColumn::Have), QStringLiteral("4"));

        const int rows = list->RowCount();
        QVERIFY(store->RemoveMiniature(second));
        QCOMPARE(list->RowCount(), rows - 1);
        for (int i = 0; i < list->RowCount(); ++i)
            QVERIFY(TForm1::RowRecord(list->Row(i)) != second);

        store->Reload(store->Options());
        QCOMPARE(list->RowCount(), 0);
    }

    // The program starts while another program holds the store: the list
    // shows the default columns, not the player's stored choice, and the
    // end, after the store is let go, leaves that choice alone.
    void columnChoiceUnreadAtStartIsKept()
    {
        RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex"));
        QVERIFY(WriteSetting(QStringLiteral("Columns"), 0x48));
        QTemporaryDir scratch;
        std::optional<qvtest::HeldStore> hold(std::in_place, scratch.path());
        QVERIFY(hold->isHeld());
        {
            TForm1 form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QVERIFY(!qv::shownBoxes().isEmpty());   // the warning of a store it could not open
            hold->release();
            QVERIFY(qv::RegistryStore::instance().ensureOpen());
        }
        hold.reset();
        int stored = 0;
        QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex"), QStringLiteral("Columns"), &stored));
        QCOMPARE(stored, 0x48);
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TstMainFormStore)
#include "tst_mainform_store.moc"
