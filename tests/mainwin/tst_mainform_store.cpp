// A window opened beside the main window and showing the catalogue's
// records: it hears of every reload before the records go, and of every
// owned count the main window changes.
#include "MainwinFixture.h"

#include "catalogue/CatalogueStore.h"
#include "mainwin/mainform.h"
#include "model/RegistryFunctions.h"
#include "platform/widgets/Dialogs.h"
#include "model/MiniatureList.h"
#include "platform/widgets/TListView.h"
#include "tests/support/StoreFaults.h"
#include "tests/support/WidgetTestSupport.h"

#include <QLabel>
#include <QScopeGuard>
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

    // The program starts while another program holds the store: the window
    // opens maximised with the default columns, not the player's stored
    // bounds and choice. At the end, after the store is let go, the bounds
    // stay as stored and the column choice too, but for the columns the
    // player ticked or unticked meanwhile: those are as the player left
    // them, the other bits as stored (also those no menu item shows).
    void settingsUnreadAtStartAreKept_data()
    {
        QTest::addColumn<int>("stored");                 // "Columns" at the start; -1: none stored
        QTest::addColumn<QStringList>("whileHeld");      // column items the player flips while the store is held
        QTest::addColumn<QStringList>("afterRelease");   // and after it is let go
        QTest::addColumn<int>("columns");                // stored at the end
        // Faction, Type, Force and Attack, and two bits no item shows; every
        // column is shown by default.
        const int stored = 0x0A2B;
        QTest::newRow("nothing changed") << stored << QStringList() << QStringList() << stored;
        QTest::newRow("Attack unticked") << stored << QStringList{"AttackColumnMMItem"} << QStringList() << 0x022B;
        // Shown by default, hidden in the stored choice: unticked, it stays
        // hidden; unticked and ticked again, it is shown as the player left it.
        QTest::newRow("Have unticked") << stored << QStringList{"HaveColumnMMItem"} << QStringList() << stored;
        QTest::newRow("Have unticked and ticked again")
            << stored << QStringList{"HaveColumnMMItem", "HaveColumnMMItem"} << QStringList() << 0x0A3B;
        QTest::newRow("Attack unticked once the store is back")
            << stored << QStringList() << QStringList{"AttackColumnMMItem"} << 0x022B;
        QTest::newRow("Have unticked before, Attack unticked after")
            << stored << QStringList{"HaveColumnMMItem"} << QStringList{"AttackColumnMMItem"} << 0x022B;
        QTest::newRow("Have unticked before, ticked after")
            << stored << QStringList{"HaveColumnMMItem"} << QStringList{"HaveColumnMMItem"} << 0x0A3B;
        QTest::newRow("Damage unticked before, ticked after")
            << stored << QStringList{"DamageColumnMMItem"} << QStringList{"DamageColumnMMItem"} << 0x1A2B;
        // Every column the player set counts, not the last one alone.
        QTest::newRow("Attack and Force unticked")
            << stored << QStringList{"AttackColumnMMItem", "ForceColumnMMItem"} << QStringList() << 0x002B;
        QTest::newRow("Attack unticked before, Force unticked after")
            << stored << QStringList{"AttackColumnMMItem"} << QStringList{"ForceColumnMMItem"} << 0x002B;
        // A stored 0, and no value at all, are the default choice (every
        // column but HP/C), not a choice of no columns.
        const int byDefault = int(DefaultColumnMask);
        for (const int none : {0, -1}) {
            const char* what = none == 0 ? "0 stored" : "none stored";
            QTest::addRow("%s, Attack unticked", what)
                << none << QStringList{"AttackColumnMMItem"} << QStringList() << (byDefault & ~0x800);
            QTest::addRow("%s, Attack unticked before, Damage unticked after", what)
                << none << QStringList{"AttackColumnMMItem"} << QStringList{"DamageColumnMMItem"}
                << (byDefault & ~0x1800);
            // HP/C is shown while the choice is unread, hidden by default.
            QTest::addRow("%s, HP/C unticked before, ticked after", what)
                << none << QStringList{"HPCColumnMMItem"} << QStringList{"HPCColumnMMItem"} << (byDefault | 0x2000);
        }
    }
    void settingsUnreadAtStartAreKept()
    {
        QFETCH(int, stored);
        QFETCH(QStringList, whileHeld);
        QFETCH(QStringList, afterRelease);
        QFETCH(int, columns);
        const QString key = QStringLiteral("Software\\Quorvex");
        RegDeleteKeyTree(HKEY_LOCAL_MACHINE, key);
        if (stored != -1)
            QVERIFY(WriteSetting(QStringLiteral("Columns"), stored));
        QVERIFY(WriteSetting(QStringLiteral("Left"), 40));
        QVERIFY(WriteSetting(QStringLiteral("Top"), 50));
        QVERIFY(WriteSetting(QStringLiteral("Width"), 900));
        QVERIFY(WriteSetting(QStringLiteral("Height"), 600));
        QTemporaryDir scratch;
        std::optional<qvtest::HeldStore> hold(std::in_place, scratch.path());
        QVERIFY(hold->isHeld());
        {
            TForm1 form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QVERIFY(!qv::shownBoxes().isEmpty());   // the warning of a store it could not open
            QVERIFY(form.isMaximized());
            QVERIFY(item(&form, "HaveColumnMMItem")->isChecked());   // a default, not the stored choice
            for (const QString& name : whileHeld)
                item(&form, name.toLatin1().constData())->trigger();
            hold->release();
            QVERIFY(qv::RegistryStore::instance().ensureOpen());
            for (const QString& name : afterRelease)
                item(&form, name.toLatin1().constData())->trigger();
            if (!afterRelease.isEmpty()) {
                // Once the store can be read, the list shows the stored
                // choice with the player's changes.
                for (int i = 0; i < ColumnMaskEntryCount; ++i) {
                    const ColumnMaskEntry& e = ColumnMaskTable(i);
                    QCOMPARE(item(&form, e.MenuItem)->isChecked(), (columns & e.Bit) != 0);
                }
            }
        }
        hold.reset();
        int atEnd = 0;
        QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, key, QStringLiteral("Columns"), &atEnd));
        QCOMPARE(QString::number(uint(atEnd), 16), QString::number(uint(columns), 16));
        const std::pair<const char*, int> bounds[] = {{"Left", 40}, {"Top", 50}, {"Width", 900}, {"Height", 600}};
        for (const auto& [name, value] : bounds) {
            int read = 0;
            QVERIFY2(RegReadDword(HKEY_LOCAL_MACHINE, key, QString::fromLatin1(name), &read), name);
            QCOMPARE(read, value);
        }
    }

    // The stored column choice is of another type than the program writes
    // (another program or a hand edit put a text there): the list opens
    // with the defaults, and a column the player sets cannot be merged into
    // the stored choice. The close says the columns could not be saved,
    // and nothing is written over the stored value.
    void columnChoiceOfAnotherTypeIsNotLostUnsaid()
    {
        const QString key = QStringLiteral("Software\\Quorvex");
        RegDeleteKeyTree(HKEY_LOCAL_MACHINE, key);
        QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, key, QStringLiteral("Columns"), QStringLiteral("0x0A2B")));
        const auto forget = qScopeGuard([] { qv::setDialogScript({}); });
        {
            TForm1 form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QVERIFY(item(&form, "HaveColumnMMItem")->isChecked());   // a default, not the stored choice
            item(&form, "AttackColumnMMItem")->trigger();
            qv::setDialogScript({[](const qv::ShownBox&) { return int(qv::IdNo); }, {}});
            qv::clearShownBoxes();
            QVERIFY(form.close());
            const QList<qv::ShownBox> boxes = qv::shownBoxes();
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(boxes[0].text.startsWith(QStringLiteral("The columns of the list could not be saved.")),
                     qPrintable(boxes[0].text));
        }
        QString stored;
        QVERIFY(RegReadString(HKEY_LOCAL_MACHINE, key, QStringLiteral("Columns"), &stored, 64));
        QCOMPARE(stored, QStringLiteral("0x0A2B"));
    }

    // Another program holds the store's write lock as the player closes the
    // window: the window stays up while it waits, saying what for, then says
    // what it could not save and tries again or closes without it, as the
    // player chooses. Nothing is written behind that choice.
    void closedWhileStoreHeld_data()
    {
        QTest::addColumn<bool>("tryAgain");
        QTest::addColumn<bool>("maximised");   // kept as no bounds at all
        QTest::newRow("tried again once let go") << true << false;
        QTest::newRow("closed without saving") << false << false;
        QTest::newRow("maximised, tried again") << true << true;
        QTest::newRow("maximised, closed without saving") << false << true;
    }
    void closedWhileStoreHeld()
    {
        QFETCH(bool, tryAgain);
        QFETCH(bool, maximised);
        const QString key = QStringLiteral("Software\\Quorvex");
        RegDeleteKeyTree(HKEY_LOCAL_MACHINE, key);
        const std::pair<const char*, int> stored[] = {
            {"Columns", 0x0A2B}, {"Left", 40}, {"Top", 50}, {"Width", 900}, {"Height", 600}};
        for (const auto& [name, value] : stored)
            QVERIFY(WriteSetting(QString::fromLatin1(name), value));
        const int timeout = qv::RegistryStore::busyTimeout();
        const auto restore = qScopeGuard([timeout] { qv::RegistryStore::setBusyTimeout(timeout); });
        qv::RegistryStore::setBusyTimeout(300);
        std::optional<qvtest::HeldWriteLock> lock;
        QRect kept;
        {
            TForm1 form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QVERIFY(!form.isMaximized());
            // The player's session: another place and size (or the whole
            // screen), Attack unticked.
            if (maximised) {
                form.showMaximized();
                QTRY_VERIFY(form.isMaximized());
            } else {
                form.setGeometry(60, 70, 950, 620);
            }
            item(&form, "AttackColumnMMItem")->trigger();

            lock.emplace(qv::RegistryStore::instance().path());
            QVERIFY(lock->isHeld());
            // Gone before the window, whatever check fails: neither is
            // told of the window's destruction.
            const auto forget = qScopeGuard([] {
                qv::RegistryStore::setWaitObserver({});
                qv::setDialogScript({});
            });
            QString waitShown;
            qv::RegistryStore::setWaitObserver([&](bool waiting) {
                const auto* reason = form.findChild<QLabel*>(QStringLiteral("WaitReasonLabel"));
                if (waiting && form.isVisible() && reason && reason->isVisible())
                    waitShown = reason->text();
            });
            bool upWhenAsked = false;
            qv::setDialogScript({[&](const qv::ShownBox&) {
                                     upWhenAsked = form.isVisible();
                                     if (tryAgain)
                                         lock->release();
                                     return int(tryAgain ? qv::IdYes : qv::IdNo);
                                 },
                                 {}});
            qv::clearShownBoxes();
            kept = form.geometry();
            QVERIFY(form.close());
            const QList<qv::ShownBox> boxes = qv::shownBoxes();
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(boxes[0].text.contains(QStringLiteral("could not be saved"))
                         && boxes[0].text.contains(QStringLiteral("did not let go")),
                     qPrintable(boxes[0].text));
            QVERIFY(upWhenAsked);
            QVERIFY2(waitShown.contains(QStringLiteral("Waiting up to")), qPrintable(waitShown));
            lock.reset();
        }
        const std::pair<const char*, int> expected[] = {
            {"Columns", tryAgain ? 0x0228 : 0x0A2B},   // the columns shown, Attack unticked
            {"Left", tryAgain ? kept.x() : 40},
            {"Top", tryAgain ? kept.y() : 50},
            {"Width", tryAgain ? kept.width() : 900},
            {"Height", tryAgain ? kept.height() : 600}};
        for (const auto& [name, value] : expected) {
            int read = 0;
            const bool found = RegReadDword(HKEY_LOCAL_MACHINE, key, QString::fromLatin1(name), &read);
            if (maximised && tryAgain && qstrcmp(name, "Columns") != 0) {
                QVERIFY2(!found, name);
                continue;
            }
            QVERIFY2(found, name);
            QCOMPARE(read, value);
        }
    }

    // The store stays held to the end: nothing the start could not read is
    // written over, whatever the player changed.
    void settingsUnreadToTheEndAreLeftAlone()
    {
        const QString key = QStringLiteral("Software\\Quorvex");
        RegDeleteKeyTree(HKEY_LOCAL_MACHINE, key);
        QVERIFY(WriteSetting(QStringLiteral("Columns"), 0x0A2B));
        QVERIFY(WriteSetting(QStringLiteral("Width"), 900));
        QTemporaryDir scratch;
        {
            qvtest::HeldStore hold(scratch.path());
            QVERIFY(hold.isHeld());
            TForm1 form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            item(&form, "AttackColumnMMItem")->trigger();
        }
        int stored = 0;
        QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, key, QStringLiteral("Columns"), &stored));
        QCOMPARE(stored, 0x0A2B);
        QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, key, QStringLiteral("Width"), &stored));
        QCOMPARE(stored, 900);
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TstMainFormStore)
#include "tst_mainform_store.moc"
