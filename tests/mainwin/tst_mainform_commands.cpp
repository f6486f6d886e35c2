// The main window's commands on the stored data: owned counts, clearing the
// inventory, deleting a custom miniature, export and import through the
// registry editor, and the booster draw.
#include "MainFormParts.h"
#include "MainwinFixture.h"

#include "model/MiniatureList.h"
#include "mainwin/mainform.h"
#include "model/CodeTables.h"
#include "model/CustomFiles.h"
#include "model/RegistryFunctions.h"
#include "model/Utilities.h"
#include "platform/widgets/Dialogs.h"
#include "platform/files/IniFile.h"
#include "platform/widgets/TListView.h"
#include "platform/app/QvApplication.h"
#include "platform/store/Registry.h"
#include "tests/support/CustomRecords.h"
#include "tests/support/DamagedLibraries.h"
#include "tests/support/StoreFaults.h"
#include "ui/SplashDialog.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <functional>
#include <limits>
#include <memory>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {

const QString kSet = QStringLiteral("Lirrenhold");

using qvtest::item;
using qvtest::whenModal;

void pressInDialog(const char* radio, const char* button)
{
    whenModal([radio, button](QWidget* dialog) {
        if (radio)
            dialog->findChild<QRadioButton*>(QString::fromLatin1(radio))->setChecked(true);
        dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    });
}

int storedCount(int number)
{
    int count = 0;
    RegReadDword(HKEY_LOCAL_MACHINE, QString::fromLatin1(InventoryKeyPath) + QStringLiteral("\\") + kSet,
                 QString::number(number), &count);
    return count;
}

// The place of the last row whose record `wanted` accepts; -1 when none does.
int rowWhere(TListView* list, const std::function<bool(const TMiniatureData&)>& wanted)
{
    int row = -1;
    for (int i = 0; i < list->RowCount(); ++i)
        if (wanted(*TListView::RowRecord<TMiniatureData>(list->Row(i))))
            row = i;
    return row;
}

// Answers every question with `answer` and every file dialog with `files`.
void script(int answer, const QStringList& files = {})
{
    qv::DialogScript s;
    s.answerMessage = [answer](const qv::ShownBox&) { return answer; };
    s.answerFile = [files](const qv::ShownBox&) { return files; };
    qv::setDialogScript(s);
    qv::clearShownBoxes();
}

} // namespace

class TstMainFormCommands : public QObject {
    Q_OBJECT

    QString m_dir;
    QList<fixture::Mini> m_minis;

    std::unique_ptr<TForm1> makeForm()
    {
        WriteSetting(QStringLiteral("Width"), 1400);
        WriteSetting(QStringLiteral("Height"), 700);
        WriteSetting(QStringLiteral("Top"), 0);
        WriteSetting(QStringLiteral("Left"), 0);
        auto form = std::make_unique<TForm1>();
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the main window did not become active");
        item(form.get(), "LirrenholdMMItem")->trigger();
        return form;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_dir = fixture::scratchDir(QStringLiteral("app"));
        qputenv("QUORVEX_APPDIR", m_dir.toUtf8());
        m_minis = fixture::makeMinis(m_dir, 12);
        // The set's display name differs from its set text, as it does for
        // some catalogue sets: what is stored goes under the set text.
        fixture::writeSetFile(m_dir, QStringLiteral("lirrenhold.qvx"), kSet, m_minis, 40,
                              QStringLiteral("Lirrenhold Reach"));
        // Our registry editor beside the program, as installed.
        QFile::link(qEnvironmentVariable("QUORVEX_BIN_DIR") + QStringLiteral("/regedit"),
                    m_dir + QStringLiteral("/regedit"));
    }

    void init()
    {
        RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex"));
        script(qv::IdNo);
    }

    void addAndRemoveOwnedCopies()
    {
        auto form = makeForm();
        TListView* list = ui(form).TheListView;
        list->SelectAndFocus(2);   // number 3
        form->AddItemToInventory();
        form->AddItemToInventory();
        QCOMPARE(list->Row(2)->text(MiniatureColumn::Have), QStringLiteral("2"));
        QCOMPARE(list->Row(2)->text(MiniatureColumn::Set), QStringLiteral("Lirrenhold Reach"));
        QCOMPARE(storedCount(3), 2);
        // Read back at the next load under the same name.
        QVERIFY(form->LoadMiniatureData());
        item(form.get(), "LirrenholdMMItem")->trigger();
        QCOMPARE(list->Row(2)->text(MiniatureColumn::Have), QStringLiteral("2"));
        QCOMPARE(TListView::RowRecord<TMiniatureData>(list->Row(2))->InventoryCount, 2);
        list->SelectAndFocus(2);
        for (int i = 0; i < 3; ++i)
            form->RemoveItemFromInventory();
        QCOMPARE(list->Row(2)->text(MiniatureColumn::Have), QStringLiteral("0"));
        QCOMPARE(TListView::RowRecord<TMiniatureData>(list->Row(2))->InventoryCount, 0);
        // A count of 0 is not stored: its value goes.
        int value = -1;
        QVERIFY(!RegReadDword(HKEY_LOCAL_MACHINE, QString::fromLatin1(InventoryKeyPath) + "\\" + kSet,
                              QStringLiteral("3"), &value));
        // Without a selected row nothing happens.
        list->clearSelection();
        form->AddItemToInventory();
        QCOMPARE(storedCount(3), 0);
    }

    // Counts a .reg file may store, to the ends of a 32-bit value, changed
    // with the list's keys: Ctrl+A on the largest keeps it, a count read as
    // negative (0xFFFFFFFF, 0x80000000) goes to 0 either way, and nothing
    // wraps round to the other end.
    void ownedCountAtItsLimits_data()
    {
        QTest::addColumn<quint32>("stored");   // the value as a .reg file holds it
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("after");        // 0: no value stored
        constexpr int most = std::numeric_limits<int>::max();
        QTest::newRow("largest, Ctrl+A") << quint32(0x7FFFFFFF) << int(Qt::Key_A) << most;
        QTest::newRow("largest, Ctrl+R") << quint32(0x7FFFFFFF) << int(Qt::Key_R) << most - 1;
        QTest::newRow("one below the largest, Ctrl+A") << quint32(0x7FFFFFFE) << int(Qt::Key_A) << most;
        QTest::newRow("0xFFFFFFFF, Ctrl+A") << quint32(0xFFFFFFFF) << int(Qt::Key_A) << 0;
        QTest::newRow("0xFFFFFFFF, Ctrl+R") << quint32(0xFFFFFFFF) << int(Qt::Key_R) << 0;
        QTest::newRow("0x80000000, Ctrl+A") << quint32(0x80000000) << int(Qt::Key_A) << 0;
        QTest::newRow("0x80000000, Ctrl+R") << quint32(0x80000000) << int(Qt::Key_R) << 0;
    }

    void ownedCountAtItsLimits()
    {
        QFETCH(quint32, stored);
        QFETCH(int, key);
        QFETCH(int, after);
        const QString setKey = QString::fromLatin1(InventoryKeyPath) + QStringLiteral("\\") + kSet;
        QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, setKey, QStringLiteral("3"), int(stored)));
        auto form = makeForm();
        TListView* list = ui(form).TheListView;
        QCOMPARE(list->Row(2)->text(MiniatureColumn::Have), QString::number(int(stored)));
        list->SelectAndFocus(2);   // number 3
        QTRY_VERIFY(list->hasFocus());
        form->InitializeTheListViewPopup();
        QTest::keyClick(list, Qt::Key(key), Qt::ControlModifier);
        int value = -1;
        QCOMPARE(RegReadDword(HKEY_LOCAL_MACHINE, setKey, QStringLiteral("3"), &value), after != 0);
        if (after != 0)
            QCOMPARE(value, after);
        QCOMPARE(list->Row(2)->text(MiniatureColumn::Have), QString::number(after));
        QCOMPARE(TListView::RowRecord<TMiniatureData>(list->Row(2))->InventoryCount, after);
        QVERIFY(qv::shownBoxes().isEmpty());
    }

    // A count the store does not take is not shown: the player is told why,
    // and the row and the record keep the stored count. A store that
    // another program holds shows a busy cursor while the change waits.
    void ownedCountNotSavedStaysAsStored()
    {
        auto form = makeForm();
        TListView* list = ui(form).TheListView;
        list->SelectAndFocus(2);   // number 3
        form->AddItemToInventory();
        QCOMPARE(storedCount(3), 1);
        const QString store = qv::RegistryStore::instance().path();
        const auto expectKept = [&](const QString& why) {
            QCOMPARE(list->Row(2)->text(MiniatureColumn::Have), QStringLiteral("1"));
            QCOMPARE(TListView::RowRecord<TMiniatureData>(list->Row(2))->InventoryCount, 1);
            QCOMPARE(storedCount(3), 1);
            QCOMPARE(qv::shownBoxes().size(), 1);
            const QString text = qv::shownBoxes()[0].text;
            QVERIFY2(text.startsWith(QStringLiteral("The owned count of \"%1\" could not be saved; it stays at 1.")
                                         .arg(m_minis[2].name)),
                     qPrintable(text));
            QVERIFY2(text.contains(why), qPrintable(text));
            QCOMPARE(qv::shownBoxes()[0].flags, qv::MbOk | qv::MbIconError);
            qv::clearShownBoxes();
        };
        {
            qvtest::RefusedWrites fault(store, 1);
            QVERIFY(fault.isSet());
            form->AddItemToInventory();      // a value written
            expectKept(qvtest::RefusedWrites::refusal());
            if (QTest::currentTestFailed())
                return;
            form->RemoveItemFromInventory(); // a value deleted
            expectKept(qvtest::RefusedWrites::refusal());
            if (QTest::currentTestFailed())
                return;
        }

        // However this test ends, the next one finds no observer of this
        // one's locals, the usual wait and no busy cursor.
        struct RestoreWaits {
            int timeout = qv::RegistryStore::busyTimeout();
            ~RestoreWaits()
            {
                qv::RegistryStore::setWaitObserver({});
                qv::RegistryStore::setBusyTimeout(timeout);
                while (QApplication::overrideCursor())
                    QApplication::restoreOverrideCursor();
            }
        } restoreWaits;
        qv::RegistryStore::setBusyTimeout(200);
        qv::showRegistryWaits();
        QList<int> cursors;   // the override cursor after each wait notice, -1 for none
        qv::RegistryStore::setWaitObserver([&, shown = qv::RegistryStore::waitObserver()](bool waiting) {
            shown(waiting);
            const QCursor* c = QApplication::overrideCursor();
            cursors << (c ? int(c->shape()) : -1);
        });
        {
            qvtest::HeldWriteLock lock(store);
            QVERIFY(lock.isHeld());
            form->AddItemToInventory();
            expectKept(QStringLiteral("did not let go of it within 0.2 seconds"));
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(cursors, QList<int>({int(Qt::WaitCursor), -1}));
        cursors.clear();
        form->AddItemToInventory();          // free again: saved, no wait
        QCOMPARE(storedCount(3), 2);
        QCOMPARE(list->Row(2)->text(MiniatureColumn::Have), QStringLiteral("2"));
        QVERIFY(cursors.isEmpty());
    }

    // A store that cannot be opened at start is told, and tried again at the
    // next change; when it opens then, the counts are read before any change
    // is made on top of the zeros shown meanwhile.
    void storeShutAtStartIsTriedAgain()
    {
        qv::RegistryStore& registry = qv::RegistryStore::instance();
        const QString storePath = registry.path();
        const QString blocker = m_dir + QStringLiteral("/blocked");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(!registry.reopen(blocker + QStringLiteral("/registry.db")));
        struct ReopenAtEnd {
            QString path;
            ~ReopenAtEnd() { qv::RegistryStore::instance().reopen(path); }
        } reopenAtEnd{storePath};
        {
            auto form = makeForm();
            QCOMPARE(qv::shownBoxes().size(), 1);
            QVERIFY2(qv::shownBoxes()[0].text.startsWith(QStringLiteral("The collection store could not be opened")),
                     qPrintable(qv::shownBoxes()[0].text));
            TListView* list = ui(form).TheListView;
            list->SelectAndFocus(2);
            qv::clearShownBoxes();
            form->AddItemToInventory();
            QCOMPARE(qv::shownBoxes().size(), 1);
            QVERIFY(qv::shownBoxes()[0].text.startsWith(QStringLiteral("The collection store still cannot be opened")));
            QCOMPARE(list->Row(2)->text(MiniatureColumn::Have), QStringLiteral("0"));

            // The store comes back, at the path it had, holding a count of 5.
            QVERIFY(QFile::remove(blocker));
            {
                qv::RegistryStore returned(blocker + QStringLiteral("/registry.db"));
                QVERIFY(returned.writeValue(QString::fromLatin1(InventoryKeyPath) + QStringLiteral("\\") + kSet,
                                            QStringLiteral("3"), qv::RegDword, qv::regDwordData(5)));
            }
            qv::clearShownBoxes();
            form->AddItemToInventory();
            QCOMPARE(qv::shownBoxes().size(), 1);
            QVERIFY(qv::shownBoxes()[0].text.startsWith(QStringLiteral("The collection store is open again")));
            item(form.get(), "LirrenholdMMItem")->trigger();
            QCOMPARE(list->Row(2)->text(MiniatureColumn::Have), QStringLiteral("5"));
            list->SelectAndFocus(2);
            form->AddItemToInventory();
            QCOMPARE(list->Row(2)->text(MiniatureColumn::Have), QStringLiteral("6"));
            QCOMPARE(storedCount(3), 6);
        }
        QVERIFY(QDir(blocker).removeRecursively());
    }

    // Another program holds the store in exclusive locking mode for as long
    // as the test runs. The start shows the please-wait box with what it
    // waits for the moment the wait begins, waits once, as long as a write
    // would, and goes on with the store shut and the warning of a store it
    // cannot open.
    void storeHeldAtStartIsWaitedForOnce()
    {
        qv::RegistryStore& registry = qv::RegistryStore::instance();
        const QString storePath = registry.path();
        QVERIFY(registry.ensureOpen());
        const int timeout = qv::RegistryStore::busyTimeout();
        struct Restore {
            QString path;
            int timeout;
            ~Restore()
            {
                qv::RegistryStore::setWaitObserver({});
                qv::RegistryStore::setBusyTimeout(timeout);
                qv::RegistryStore::instance().reopen(path);
            }
        } restore{storePath, timeout};
        qv::RegistryStore::setBusyTimeout(300);
        // The hold is taken while the program is not running: it lets go of
        // the store first.
        QVERIFY(registry.reopen(m_dir + QStringLiteral("/elsewhere.db")));
        qvtest::ExclusiveHold hold(storePath);
        QVERIFY(hold.isHeld());
        QVERIFY(!registry.reopen(storePath));

        // What the please-wait box says as each wait begins ("-" without
        // one), and "end" as each ends.
        QStringList waits;
        qv::RegistryStore::setWaitObserver([&](bool waiting) {
            if (!waiting) {
                waits << QStringLiteral("end");
                return;
            }
            QString said = QStringLiteral("-");
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<TSplashDialogBox*>(w);
                if (box && box->isVisible() && box->WaitReasonLabel && box->WaitReasonLabel->isVisible())
                    said = box->WaitReasonLabel->text();
            }
            waits << said;
        });
        auto form = std::make_unique<TForm1>();
        form->show();
        QVERIFY2(waits.size() == 2, qPrintable(waits.join(QStringLiteral(" | "))));
        QVERIFY2(waits[0].startsWith(QStringLiteral("Another program, such as the registry editor, is using the "
                                                    "collection store. Waiting up to 0.3 seconds")),
                 qPrintable(waits[0]));
        QCOMPARE(waits[1], QStringLiteral("end"));
        QVERIFY(!registry.isOpen());
        QCOMPARE(qv::shownBoxes().size(), 1);
        QVERIFY2(qv::shownBoxes()[0].text.startsWith(QStringLiteral("The collection store could not be opened"))
                     && qv::shownBoxes()[0].text.contains(QStringLiteral("Another program")),
                 qPrintable(qv::shownBoxes()[0].text));
        QVERIFY(form->findChildren<TSplashDialogBox*>().isEmpty());
        QVERIFY(form->isVisible());

        // Let go: the form's last writes at its end need no wait.
        qv::RegistryStore::setWaitObserver({});
        hold.release();
        QVERIFY(registry.reopen(storePath));
        form.reset();
    }

    // Only the owned counts go: trade values, squads and settings stay.
    void clearInventoryAsksFirst()
    {
        WriteInventoryCount(QString(), kSet, 4, 5);
        const QString trade = QStringLiteral("Software\\Quorvex\\Mercavia\\") + kSet;
        const QString squad = QStringLiteral("Software\\Quorvex\\Squads\\Night Watch\\1");
        QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, trade, QStringLiteral("4"), 3));
        QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, squad, QStringLiteral("Identifier"), 0x7004));
        auto form = makeForm();
        item(form.get(), "ClearInventoryMMItem")->trigger();
        QCOMPARE(qv::shownBoxes().size(), 1);
        QString question;
        LoadResourceString(2015, &question);
        QCOMPARE(qv::shownBoxes().first().text, question);
        QCOMPARE(qv::shownBoxes().first().flags, 308);
        QCOMPARE(storedCount(4), 5);

        script(qv::IdYes);
        item(form.get(), "ClearInventoryMMItem")->trigger();
        QVERIFY(!RegKeyExists(QString::fromLatin1(InventoryKeyPath)));
        QVERIFY(form->IsInventoryEmpty());
        QVERIFY(RegKeyExists(trade));
        QVERIFY(RegKeyExists(squad));
        QVERIFY(RegKeyExists(QStringLiteral("Software\\Quorvex")));
        // The reload shows the cleared count at once.
        item(form.get(), "LirrenholdMMItem")->trigger();
        QCOMPARE(ui(form).TheListView->Row(3)->text(MiniatureColumn::Have), QStringLiteral("0"));
    }

    // The section the record was read from goes, whatever its Name key
    // says; the other customs of the file stay.
    void deleteCustomErasesItsSection_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("keepNameKey");
        QTest::addColumn<QString>("shownName");
        QTest::newRow("named by its section") << "Backyard Champion" << true << "Backyard Champion";
        QTest::newRow("renamed in the file") << "Old Title" << true << "Backyard Champion";
        QTest::newRow("no Name key") << "Unnamed Entry" << false << "ERROR";
    }

    void deleteCustomErasesItsSection()
    {
        QFETCH(QString, section);
        QFETCH(bool, keepNameKey);
        QFETCH(QString, shownName);
        QFile::remove(CustomMiniatureFilePath(m_dir));
        TMiniatureData custom = qvtest::plainCustom(QStringLiteral("Keeper"), 2);
        QVERIFY(WriteCustomMiniature(&custom));
        custom.Name = QStringLiteral("Backyard Champion");
        custom.Number = 1;
        QVERIFY(WriteCustomMiniature(&custom));
        {
            // Give the second section the row's own heading and Name line.
            QFile f(CustomMiniatureFilePath(m_dir));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QString text = QString::fromLatin1(f.readAll());
            f.close();
            text.replace(QStringLiteral("[Backyard Champion]"), QLatin1Char('[') + section + QLatin1Char(']'));
            if (!keepNameKey)
                text.replace(QStringLiteral("Name=Backyard Champion\r\n"), QString())
                    .replace(QStringLiteral("Name=Backyard Champion\n"), QString());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text.toLatin1());
        }
        QCOMPARE(CustomMiniatureNames(m_dir), QStringList({QStringLiteral("Keeper"), section}));

        auto form = makeForm();
        const int before = ui(form).Store->Miniatures().Count();
        item(form.get(), "CustomsMMitem")->trigger();
        TListView* list = ui(form).TheListView;
        QCOMPARE(list->RowCount(), 2);
        const int row = rowWhere(list, [&](const TMiniatureData& r) { return r.Name == shownName; });
        QVERIFY(row >= 0);
        list->SelectAndFocus(row);
        form->InitializeTheListViewPopup();
        QVERIFY(ui(form).DeleteCustomPMItem->isEnabled());

        form->DeleteCustom();   // answered No
        QCOMPARE(list->RowCount(), 2);
        script(qv::IdYes);
        form->DeleteCustom();
        QCOMPARE(list->RowCount(), 1);
        QCOMPARE(TListView::RowRecord<TMiniatureData>(list->Row(0))->Name, QStringLiteral("Keeper"));
        QCOMPARE(ui(form).Store->Miniatures().Count(), before - 1);
        QCOMPARE(CustomMiniatureNames(m_dir), QStringList{QStringLiteral("Keeper")});
        QFile::remove(CustomMiniatureFilePath(m_dir));
    }

    // A custom file edited by hand or written by another program may hold
    // two sections whose names the file keys alike. Each is listed as a
    // miniature of its own, and Delete Custom takes the section of the row
    // the player chose: every other byte of the file stays as it was.
    void deleteCustomTakesOnlyTheChosenSection_data()
    {
        QTest::addColumn<QString>("firstHeader");
        QTest::addColumn<QString>("secondHeader");
        QTest::addColumn<QByteArray>("newline");
        QTest::addColumn<int>("chosen");   // the Number of the row deleted: 7 the first, 8 the second
        const struct {
            const char* row;
            QString first;
            QString second;
            QByteArray newline;
        } pairs[] = {
            {"outer spaces", QStringLiteral("[Rex]"), QStringLiteral("[ Rex ]"), "\n"},
            {"other case", QStringLiteral("[Rex]"), QStringLiteral("[REX]"), "\r\n"},
            {"a tab behind", QStringLiteral("[Rex]"), QStringLiteral("[Rex\t]"), "\n"},
            {"blanks around the header", QStringLiteral("  [Rex]"), QStringLiteral("\t[ rex\t]  "), "\r\n"},
            {"the same header twice", QStringLiteral("[Rex]"), QStringLiteral("[Rex]"), "\n"},
            {"dotless i", QStringLiteral("[KILIÇ]"), QStringLiteral("[Kılıç]"), "\n"},
            // A no-break space is part of a name: two sections the program
            // always kept apart, which must stay so.
            {"no-break space", QStringLiteral("[Rex]"), QStringLiteral("[Rex\u00A0]"), "\n"},
        };
        for (const auto& p : pairs) {
            for (int chosen : {7, 8})
                QTest::addRow("%s, %s deleted", p.row, chosen == 7 ? "first" : "second")
                    << p.first << p.second << p.newline << chosen;
        }
    }

    void deleteCustomTakesOnlyTheChosenSection()
    {
        QFETCH(QString, firstHeader);
        QFETCH(QString, secondHeader);
        QFETCH(QByteArray, newline);
        QFETCH(int, chosen);
        const QString path = CustomMiniatureFilePath(m_dir);
        const QByteArray head = "; customs of the club night" + newline
            + qvtest::customSectionBytes(QStringLiteral("[Keeper]"), QStringLiteral("Keeper"), 2, newline);
        const QByteArray first = qvtest::customSectionBytes(firstHeader, QStringLiteral("Rex"), 7, newline);
        const QByteArray second = qvtest::customSectionBytes(secondHeader, QStringLiteral("Rex the Second"), 8, newline);
        const QByteArray tail = qvtest::customSectionBytes(QStringLiteral("[Tail]"), QStringLiteral("Tail"), 9, newline);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(f.write(head + first + second + tail) > 0);
        }
        const auto removeAtEnd = qScopeGuard([&path] { QFile::remove(path); });

        auto form = makeForm();
        item(form.get(), "CustomsMMitem")->trigger();
        TListView* list = ui(form).TheListView;
        const auto numbered = [](int number) { return [number](const TMiniatureData& r) { return r.Number == number; }; };
        QStringList shown;
        for (int i = 0; i < list->RowCount(); ++i)
            shown << TListView::RowRecord<TMiniatureData>(list->Row(i))->Name;
        shown.sort();
        int row = rowWhere(list, numbered(chosen));
        QVERIFY2(row >= 0, qPrintable(shown.join(QStringLiteral(", "))));
        list->SelectAndFocus(row);
        form->InitializeTheListViewPopup();
        QVERIFY(ui(form).DeleteCustomPMItem->isEnabled());
        script(qv::IdYes);
        ui(form).DeleteCustomPMItem->trigger();
        QCOMPARE(qv::shownBoxes().size(), 1);   // the question alone
        const QByteArray expected = head + (chosen == 7 ? second : first) + tail;
        QCOMPARE(qvtest::fileBytes(path), expected);
        QCOMPARE(shown, QStringList({"Keeper", "Rex", "Rex the Second", "Tail"}));
        QCOMPARE(list->RowCount(), 3);
        QCOMPARE(rowWhere(list, numbered(chosen)), -1);

        // The one left is listed and deleted in its turn at the next start.
        form.reset();
        form = makeForm();
        item(form.get(), "CustomsMMitem")->trigger();
        list = ui(form).TheListView;
        QCOMPARE(list->RowCount(), 3);
        row = rowWhere(list, numbered(chosen == 7 ? 8 : 7));
        QVERIFY(row >= 0);
        list->SelectAndFocus(row);
        form->InitializeTheListViewPopup();
        ui(form).DeleteCustomPMItem->trigger();
        QCOMPARE(qvtest::fileBytes(path), head + tail);
    }

    // Deletes in one session: each takes the row the player chose, from the
    // file the program itself changed; a file another program changed is
    // left whole, with the row and a word why.
    void deleteCustomTwiceInOneSession_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<int>>("deleted");
        QTest::addColumn<bool>("changedElsewhere");   // before the last delete
        const QByteArray rexes = qvtest::customSectionBytes("[Rex]", "Rex", 921) + qvtest::customSectionBytes("[Rex]", "Rex", 922)
            + qvtest::customSectionBytes("[Rex]", "Rex", 923);
        QTest::newRow("three alike") << rexes << QList<int>{921, 922} << false;
        QTest::newRow("names and Name keys differ")
            << qvtest::customSectionBytes("[REX]", "REX", 1) + qvtest::customSectionBytes("[Rex\t]", "Rex the Second", 2)
            << QList<int>{1, 2} << false;
        QTest::newRow("changed by another program") << rexes << QList<int>{921, 922} << true;
    }

    void deleteCustomTwiceInOneSession()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<int>, deleted);
        QFETCH(bool, changedElsewhere);
        const QString path = CustomMiniatureFilePath(m_dir);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(f.write(file) > 0);
        }
        const auto removeAtEnd = qScopeGuard([&path] { QFile::remove(path); });
        const auto numbers = [](TListView* list) {
            QList<int> out;
            for (int i = 0; i < list->RowCount(); ++i)
                out << TListView::RowRecord<TMiniatureData>(list->Row(i))->Number;
            std::sort(out.begin(), out.end());
            return out;
        };
        const auto numbersInFile = [&] {
            QList<int> out;
            const qv::IniFile ini(path);
            for (const qv::IniSection& s : ini.everySection())
                out << ini.readInteger(s, "Number", -1);
            std::sort(out.begin(), out.end());
            return out;
        };

        auto form = makeForm();
        item(form.get(), "CustomsMMitem")->trigger();
        TListView* list = ui(form).TheListView;
        QList<int> expected = numbers(list);
        for (int i = 0; i < deleted.size(); ++i) {
            const bool last = i + 1 == deleted.size();
            QByteArray elsewhere;
            if (last && changedElsewhere) {
                // Another program puts the sections in another order.
                elsewhere = qvtest::customSectionBytes("[Rex]", "Rex", 923) + qvtest::customSectionBytes("[Rex]", "Rex", 922);
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                QVERIFY(f.write(elsewhere) > 0);
            }
            const int row = rowWhere(list, [&](const TMiniatureData& r) { return r.Number == deleted[i]; });
            QVERIFY(row >= 0);
            list->SelectAndFocus(row);
            form->InitializeTheListViewPopup();
            script(qv::IdYes);
            ui(form).DeleteCustomPMItem->trigger();
            if (last && changedElsewhere) {
                QCOMPARE(qv::shownBoxes().size(), 2);
                QVERIFY2(qv::shownBoxes().last().text.contains("has changed since it was read"),
                         qPrintable(qv::shownBoxes().last().text));
                QCOMPARE(numbers(list), expected);
                QCOMPARE(qvtest::fileBytes(path), elsewhere);
                return;
            }
            QCOMPARE(qv::shownBoxes().size(), 1);   // the question alone
            expected.removeOne(deleted[i]);
            QCOMPARE(numbers(list), expected);
            QCOMPARE(numbersInFile(), expected);
        }
        // The next start lists what the last session left.
        form.reset();
        form = makeForm();
        item(form.get(), "CustomsMMitem")->trigger();
        QCOMPARE(numbers(ui(form).TheListView), expected);
    }

    void exportOfMissingDataIsRefused()
    {
        auto form = makeForm();
        pressInDialog("MercaviaRadioButton", "ExecuteButton");   // no trade value stored
        form->ExportDataClick();
        QCOMPARE(qv::shownBoxes().size(), 1);
        QString text;
        LoadResourceString(2003, &text);
        QCOMPARE(qv::shownBoxes().first().text, text);
        QCOMPARE(qv::shownBoxes().first().kind, QStringLiteral("message"));
    }

    // Owned counts go out to a file and come back after the inventory was
    // cleared; the reload shows them at once.
    void exportAndImportRoundTrip()
    {
        if (!QFile::exists(m_dir + QStringLiteral("/regedit")))
            QSKIP("the registry editor is not built");
        WriteInventoryCount(QString(), kSet, 6, 4);
        auto form = makeForm();
        const QString file = fixture::scratchDir(QStringLiteral("export")) + QStringLiteral("/inventory.reg");
        script(qv::IdYes, {file});
        pressInDialog("InventoryRadioButton", "ExecuteButton");
        form->ExportDataClick();
        QVERIFY2(QFile::exists(file), qPrintable(qv::shownBoxes().isEmpty() ? QString() : qv::shownBoxes().last().text));
        QCOMPARE(qv::shownBoxes().size(), 1);
        const qv::FileDialogOptions saved = qv::shownBoxes().first().fileOptions;
        QCOMPARE(qv::shownBoxes().first().kind, QStringLiteral("save"));
        QCOMPARE(saved.title, QStringLiteral("Astravel® Miniature Export Data File"));
        QCOMPARE(saved.filter, QStringLiteral("Astravel® Miniature Data Files |*.reg;*.txt|All Files|*.*"));
        QCOMPARE(saved.defaultSuffix, QStringLiteral("reg"));
        QVERIFY(saved.confirmOverwrite);
        // A suggested name in the home folder; done, the status bar says so.
        QCOMPARE(saved.directory, QDir::home().filePath(QStringLiteral("Quorvex Inventory.reg")));
        QCOMPARE(form->statusBar()->currentMessage(),
                 QStringLiteral("Exported to %1").arg(QDir::toNativeSeparators(file)));

        form->ClearInventory();
        QCOMPARE(storedCount(6), 0);
        script(qv::IdYes, {file, m_dir + QStringLiteral("/other.reg")});
        form->ImportDataClick();
        QVERIFY(qv::shownBoxes().size() == 1 && qv::shownBoxes().first().kind == QStringLiteral("open"));
        const qv::FileDialogOptions opened = qv::shownBoxes().first().fileOptions;
        QCOMPARE(opened.title, QStringLiteral("Astravel® Miniature Import Data File"));
        QCOMPARE(opened.filter, saved.filter);
        QVERIFY(opened.multiSelect && opened.fileMustExist);
        // Where the export was just written, not the program's folder.
        QCOMPARE(opened.directory, QFileInfo(file).absolutePath());
        QCOMPARE(storedCount(6), 4);
        QCOMPARE(form->statusBar()->currentMessage(),
                 QStringLiteral("Imported %1").arg(QDir::toNativeSeparators(file)));
        item(form.get(), "LirrenholdMMItem")->trigger();
        QCOMPARE(ui(form).TheListView->Row(5)->text(MiniatureColumn::Have), QStringLiteral("4"));
    }

    // Both dialogs want a folder that exists: a name in one that does not is
    // refused in the dialog, which says so and asks again, before the
    // registry editor is ever started (it would fail and only then say so).
    void transferToAMissingFolderIsRefusedInTheDialog_data()
    {
        QTest::addColumn<bool>("exporting");
        QTest::newRow("export") << true;
        QTest::newRow("import") << false;
    }

    void transferToAMissingFolderIsRefusedInTheDialog()
    {
        QFETCH(bool, exporting);
        WriteInventoryCount(QString(), kSet, 6, 4);
        auto form = makeForm();
        const QString missing = fixture::scratchDir(QStringLiteral("transfer"))
                                + QStringLiteral("/no such folder %1 \u0131/inventory.reg");
        int asked = 0;
        qv::DialogScript s;
        s.answerFile = [&](const qv::ShownBox&) { return ++asked == 1 ? QStringList{missing} : QStringList(); };
        qv::setDialogScript(s);
        qv::clearShownBoxes();
        if (exporting) {
            pressInDialog("InventoryRadioButton", "ExecuteButton");
            form->ExportDataClick();
        } else {
            form->ImportDataClick();
        }
        QStringList kinds;
        for (const qv::ShownBox& box : qv::shownBoxes())
            kinds << box.kind;
        const QString dialog = exporting ? QStringLiteral("save") : QStringLiteral("open");
        QCOMPARE(kinds, QStringList({dialog, QStringLiteral("message"), dialog}));
        QVERIFY(qv::shownBoxes().at(0).fileOptions.pathMustExist);
        const qv::ShownBox warning = qv::shownBoxes().at(1);
        QCOMPARE(warning.flags, int(qv::MbOk | qv::MbIconWarning));
        QCOMPARE(warning.caption, qv::shownBoxes().at(0).text);
        QVERIFY2(warning.text.contains(QFileInfo(missing).absolutePath() + QStringLiteral(" does not exist")),
                 qPrintable(warning.text));
        QVERIFY(!QFileInfo::exists(QFileInfo(missing).absolutePath()));
        QCOMPARE(storedCount(6), 4);
    }

    void failedImportIsReportedWithoutReload()
    {
        auto form = makeForm();
        ui(form).TheListView->SelectAndFocus(4);
        script(qv::IdYes, {m_dir + QStringLiteral("/missing.reg")});
        form->ImportDataClick();
        QCOMPARE(qv::shownBoxes().last().flags, 16);
        QVERIFY(qv::shownBoxes().last().text.startsWith(QStringLiteral("Error importing registry file: ")));
        QCOMPARE(ui(form).TheListView->currentItem(), ui(form).TheListView->Row(4));
    }

    // The viewer's clips come from the resource library: without it the
    // player is told so, once. A damaged library counts as none: the viewer,
    // which would show its pictures, never opens.
    void mediaViewerNeedsTheResourceLibrary_data()
    {
        QTest::addColumn<QByteArray>("library");   // null: no file
        QTest::addColumn<bool>("opens");
        const QByteArray library = qvtest::fileBytes(QStringLiteral(QV_MEDIA_LIBRARY));
        const QList<qvtest::DamagedLibrary> damaged =
            qvtest::damagedLibraries(QStringLiteral(QV_MEDIA_LIBRARY), QStringLiteral(QV_SHIPPED_LIBRARY));
        QVERIFY(!library.isEmpty() && !damaged.isEmpty());
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("present") << library << true;
        QTest::newRow("an empty file") << QByteArray("") << false;
        for (const qvtest::DamagedLibrary& copy : damaged)
            QTest::newRow(qPrintable(copy.what)) << copy.bytes << false;
    }

    void mediaViewerNeedsTheResourceLibrary()
    {
        QFETCH(QByteArray, library);
        QFETCH(bool, opens);
        const QString path = m_dir + QStringLiteral("/QuorvexResources.dll");
        QFile::remove(path);
        const auto removeLibrary = qScopeGuard([&path] { QFile::remove(path); });
        if (!library.isNull())
            QVERIFY(qvtest::writeLibraryInto(m_dir, library));
        auto form = makeForm();
        qv::clearShownBoxes();
        const qvtest::WindowsRefused viewer({QStringLiteral("MediaBox")});
        item(form.get(), "MediaViewerMMItem")->trigger();
        if (opens) {
            QVERIFY(qv::shownBoxes().isEmpty());
            QCOMPARE(viewer.opened(), QStringList{QStringLiteral("MediaBox")});
            return;
        }
        QCOMPARE(viewer.opened(), QStringList());
        QCOMPARE(qv::shownBoxes().size(), 1);
        QString text;
        LoadResourceString(2016, &text);
        QCOMPARE(qv::shownBoxes().first().text, text);
        QCOMPARE(qv::shownBoxes().first().flags, 48);
        QCOMPARE(qv::shownBoxes().first().caption, qv::applicationTitle());
    }

    void boosterKeepsOnePack()
    {
        auto form = makeForm();
        pressInDialog("GorvantisRadioButton", "ExecuteButton");
        form->OpenBoosterClick();
        TListView* list = ui(form).TheListView;
        // The huge layout: 3 common, 2 uncommon, 1 rare slot and 1 huge slot.
        QVERIFY(list->RowCount() > 0 && list->RowCount() <= 7);
        QList<int> numbers;
        for (int i = 0; i < list->RowCount(); ++i) {
            const auto* r = TListView::RowRecord<TMiniatureData>(list->Row(i));
            QCOMPARE(r->SetID, SetIDBits::Gorvantis);
            numbers.append(r->Number);
        }
        // Rows stay in list order, each once.
        QVERIFY(std::is_sorted(numbers.begin(), numbers.end()));
        QCOMPARE(QSet<int>(numbers.begin(), numbers.end()).size(), numbers.size());
        QCOMPARE(list->currentItem(), list->Row(0));

        // Closed without a choice: the list stays.
        pressInDialog(nullptr, "CloseButton");
        form->OpenBoosterClick();
        QCOMPARE(list->RowCount(), numbers.size());
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TstMainFormCommands)
#include "tst_mainform_commands.moc"
