// A window that blocks the main window while it is open, minimised by the
// player, takes the program with it: the main window (and any window
// between them) goes too, so that nothing dead is left on the screen, and
// when the player brings the main window back the blocking window comes
// back with it, shown on top and active. Run on the offscreen platform by
// CTest; on X with a window manager the desktop does the minimising and
// the bringing back.
#include "MainwinFixture.h"

#include "mainwin/mainform.h"
#include "model/RegistryFunctions.h"
#include "model/Settings.h"
#include "platform/Dialogs.h"
#include "platform/ModalWindows.h"
#include "squads/SquadStorage.h"
#include "tests/support/PageDriver.h"
#include "tests/support/WidgetTestSupport.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using qvtest::item;

namespace {

// Minimised as the platform (on X the window manager) has it, not only as
// the program asked.
bool minimised(const QWidget* w)
{
    if (!(w->windowState() & Qt::WindowMinimized))
        return false;
    const QWindow* handle = w->windowHandle();
    if (!handle)
        return true;
    // On X the window manager has taken it off the screen.
    const bool gone = QGuiApplication::platformName() != QLatin1String("xcb") || !handle->isExposed();
    return (handle->windowStates() & Qt::WindowMinimized) && gone;
}

bool shown(const QWidget* w)
{
    return w->isVisible() && !(w->windowState() & Qt::WindowMinimized) && w->windowHandle()
        && !(w->windowHandle()->windowStates() & Qt::WindowMinimized);
}

bool onX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Minimises `w`, then, `playerWaitsMs` later, brings `main` back as the
// player would, and says what went wrong.
QStringList minimiseAndBringBack(QWidget* w, QWidget* main, int playerWaitsMs)
{
    QStringList found;
    const QString name = w->objectName();
    QList<QWidget*> others;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t != w && t->isVisible() && (t->windowType() == Qt::Window || t->windowType() == Qt::Dialog))
            others << t;
    // The player minimises a window they see: shown, active, and the
    // desktop done with showing it.
    if (!QTest::qWaitForWindowActive(w, 5000))
        return {QStringLiteral("%1 was not shown active").arg(name)};
    QTest::qWait(onX() ? 300 : 0);
    // As the desktop's minimise button does: the program hears of it from
    // the desktop, after the desktop has moved the focus on.
    w->windowHandle()->setWindowStates(Qt::WindowMinimized);
    if (!QTest::qWaitFor([&] { return minimised(w); }, 5000))
        return {QStringLiteral("%1 could not be minimised").arg(name)};
    for (QWidget* t : others)
        if (!QTest::qWaitFor([&] { return minimised(t); }, 5000))
            found << QStringLiteral("%1 minimised, %2 stayed on the screen").arg(name, t->objectName());
    // Nothing comes back by itself while the player looks away.
    QTest::qWait(playerWaitsMs);
    const QList<QWidget*> all = QList<QWidget*>(others) << w;
    for (QWidget* t : all)
        if (!minimised(t))
            found << QStringLiteral("%1 minimised, %2 came straight back").arg(name, t->objectName());

    // The player brings the main window back (from the desktop's list of
    // windows) and clicks it: the program hears of it from the desktop.
    main->windowHandle()->setWindowStates(Qt::WindowNoState);
    main->windowHandle()->requestActivate();
    if (!QTest::qWaitFor([&] { return shown(w) && QApplication::activeWindow() == w; }, 5000))
        found << QStringLiteral("%1 did not come back with the main window (%2, active: %3)")
                     .arg(name, minimised(w) ? QStringLiteral("still minimised") : QStringLiteral("shown"),
                          QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                       : QStringLiteral("none"));
    for (QWidget* t : others)
        if (!QTest::qWaitFor([&] { return shown(t); }, 5000))
            found << QStringLiteral("%1 stayed minimised").arg(t->objectName());
    // What the player brought back stays: nothing still on its way (a late
    // word from the desktop) minimises the program again.
    QTest::qWait(onX() ? 1500 : 100);
    for (QWidget* t : all)
        if (!shown(t))
            found << QStringLiteral("%1 brought back, %2 went again").arg(name, t->objectName());
    if (QApplication::activeWindow() != w)
        found << QStringLiteral("%1 brought back, %2 active").arg(name, QApplication::activeWindow()
                     ? QApplication::activeWindow()->objectName() : QStringLiteral("none"));
    return found;
}

// A moment the desktop takes to tell the program every window's state, and
// more: what comes back in it by itself came back unasked.
int playerLooksAway()
{
    return onX() ? 1500 : 200;
}

using Reach = std::function<void(QWidget* main, const std::function<void(QWidget*)>& check)>;

// Opens the window the main window's item opens, and checks it.
Reach byItem(const char* action)
{
    return [action](QWidget* main, const std::function<void(QWidget*)>& check) {
        bool opened = false;
        qvtest::whileModal([&](QWidget* w) {
            opened = true;
            check(w);
        });
        item(main, action)->trigger();
        if (!opened)
            check(nullptr);
    };
}

// Opens a window from inside another the main window's item opens.
Reach byItems(const char* first, const std::function<void(QWidget*)>& prepare, const char* second)
{
    return [=](QWidget* main, const std::function<void(QWidget*)>& check) {
        byItem(first)(main, [&](QWidget* outer) {
            if (!outer) {
                check(nullptr);
                return;
            }
            prepare(outer);
            byItem(second)(outer, check);
        });
    };
}

} // namespace

class TstMinimisedWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> makeForm()
    {
        Settings::SetWindowBounds({20, 20, 1000, 560});
        auto form = std::make_unique<TForm1>();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("the main window was not shown");
        item(form.get(), "LirrenholdMMItem")->trigger();
        return form;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // As the program's application object does.
        qv::keepMinimisedModalsReachable();
        const QString dir = fixture::scratchDir(QStringLiteral("minimised"));
        qputenv("QUORVEX_APPDIR", dir.toUtf8());
        QVERIFY(fixture::writeWindowWorld(dir));
    }

    void init()
    {
        RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex"));
        qv::setDialogScript({});
        QVERIFY(fixture::writeTwoSquads());
    }

    void cleanup() { qv::clearDialogScript(); }

    // Each window with a minimise box that blocks the main window.
    void blockingWindowComesBackWithTheMainWindow_data()
    {
        QTest::addColumn<Reach>("reach");
        QTest::addColumn<int>("playerWaitsMs");
        const int away = playerLooksAway();
        const Reach starshipRules = byItems("VoidclashMMItem", [](QWidget*) {}, "RulesMMItem");
        QTest::newRow("trade list") << byItem("MercaviaMMItem") << away;
        QTest::newRow("inventory overview") << byItem("InventoryOverviewMMItem") << away;
        QTest::newRow("starships") << byItem("VoidclashMMItem") << away;
        QTest::newRow("starship rules") << starshipRules << away;
        QTest::newRow("media viewer") << byItem("MediaViewerMMItem") << away;
        QTest::newRow("help") << byItem("HelpTopicsMMItem") << away;
        QTest::newRow("squad compare") << byItems(
            "SquadViewerMMItem",
            [](QWidget* viewer) { qvtest::selectRows(viewer, "TheSavedSquadsListView", {0, 1}); },
            "CompareSquadsPMItem") << away;
        // The player changes their mind: back at once, or half a second on.
        QTest::newRow("inventory overview, back at once") << byItem("InventoryOverviewMMItem") << 0;
        QTest::newRow("inventory overview, back in half a second") << byItem("InventoryOverviewMMItem") << 500;
        QTest::newRow("starship rules, back at once") << starshipRules << 0;
        QTest::newRow("starship rules, back in half a second") << starshipRules << 500;
    }

    void blockingWindowComesBackWithTheMainWindow()
    {
        QFETCH(Reach, reach);
        QFETCH(int, playerWaitsMs);
        auto form = makeForm();
        QStringList found;
        bool reached = false;
        reach(form.get(), [&](QWidget* w) {
            if (!w)
                return;
            reached = true;
            found << minimiseAndBringBack(w, form.get(), playerWaitsMs);
        });
        QVERIFY(reached);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QVERIFY(shown(form.get()));
    }

    // The squad builder's last page, reached through the first two.
    void squadBuilderLastPageComesBack()
    {
        auto form = makeForm();
        QStringList found;
        qvtest::PageDriver driver(qvtest::toLastSquadPage(
             [&](QWidget* w) {
                 found << minimiseAndBringBack(w, form.get(), playerLooksAway());
                 w->close();
             }));
        item(form.get(), "SquadBuilderMMItem")->trigger();
        QVERIFY2(driver.done(), qPrintable(driver.seen.join(QLatin1Char(' '))));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // What the desktop does, as the platform reports it: on X the window
    // manager changes the state, offscreen the platform at once.
    static void desktopSets(QWidget* w, Qt::WindowStates state) { w->windowHandle()->setWindowStates(state); }

    // The player brings the program back: the blocking window comes back
    // on top and active and stays, the main window as it
    // went (maximised stays maximised, even where the desktop reported it
    // minimised alone), and the bounds saved at exit are the player's. A
    // main window the player minimised on its own before, brought back and
    // clicked, brings back the blocking window too.
    void desktopBringsTheProgramBack_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<bool>("mainFirst");      // minimised by the player before the blocking window
        QTest::addColumn<bool>("byActivation");   // brought back by a click, no state change seen
        QTest::addColumn<int>("playerWaitsMs");   // before bringing it back
        QTest::newRow("normal, restored") << false << false << false << 500;
        QTest::newRow("normal, restored at once") << false << false << false << 0;
        QTest::newRow("maximised, restored") << true << false << false << 500;
        QTest::newRow("main window minimised first, restored and clicked") << false << true << true << 500;
        QTest::newRow("maximised, minimised first, restored and clicked") << true << true << true << 0;
    }

    void desktopBringsTheProgramBack()
    {
        QFETCH(bool, maximised);
        QFETCH(bool, mainFirst);
        QFETCH(bool, byActivation);
        QFETCH(int, playerWaitsMs);
        if (onX())
            QSKIP("stands in for the desktop: on X the window manager is the desktop");
        auto form = makeForm();
        const QRect playerBounds = form->geometry();
        if (maximised) {
            form->showMaximized();
            QTRY_VERIFY(form->isMaximized());
        }
        QStringList found;
        bool reached = false;
        byItem("InventoryOverviewMMItem")(form.get(), [&](QWidget* w) {
            if (!w)
                return;
            reached = true;
            if (mainFirst) {
                desktopSets(form.get(), Qt::WindowMinimized);
                QTest::qWait(50);
            }
            desktopSets(w, Qt::WindowMinimized);
            if (!QTest::qWaitFor([&] { return minimised(w) && minimised(form.get()); }, 5000))
                found << QStringLiteral("the program did not go");
            // The main window's state while it is gone: minimised, the
            // maximised state dropped (as a desktop may report it).
            form->setWindowState(Qt::WindowMinimized);
            QTest::qWait(50);
            if (form->windowState() != Qt::WindowMinimized)
                found << QStringLiteral("the desktop's word did not reach the main window (%1)").arg(int(form->windowState()));
            // The player brings the program back, as soon as they like: the
            // blocking window from the desktop's list, or the main window,
            // minimised on its own, restored and clicked.
            QTest::qWait(playerWaitsMs);
            if (byActivation) {
                desktopSets(form.get(), Qt::WindowNoState);
                form->activateWindow();
            } else {
                desktopSets(w, Qt::WindowNoState);
            }
            if (!QTest::qWaitFor([&] { return shown(w) && QApplication::activeWindow() == w; }, 5000))
                found << QStringLiteral("the blocking window did not come back (%1, active: %2)")
                             .arg(minimised(w) ? QStringLiteral("still minimised") : QStringLiteral("shown"),
                                  QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                               : QStringLiteral("none"));
            QTest::qWait(100);
            if (!shown(w) || !shown(form.get()))
                found << QStringLiteral("the program went again");
            if (!byActivation && form->isMaximized() != maximised)
                found << QStringLiteral("the main window came back %1").arg(maximised ? "un-maximised" : "maximised");
            w->close();
        });
        QVERIFY(reached);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        // At exit the main window keeps the player's bounds: none stored for a
        // maximised window, else those the player gave it.
        if (!byActivation) {
            form.reset();
            Settings::WindowBounds bounds;
            if (maximised) {
                QVERIFY(!Settings::ReadWindowBounds(&bounds));
            } else {
                QVERIFY(Settings::ReadWindowBounds(&bounds));
                QCOMPARE(QRect(bounds.Left, bounds.Top, bounds.Width, bounds.Height), playerBounds);
            }
        }
    }

    // A window that does not block (the main window itself) minimises alone.
    void mainWindowMinimisesAlone()
    {
        auto form = makeForm();
        form->showMinimized();
        QTRY_VERIFY(minimised(form.get()));
        form->showNormal();
        QTRY_VERIFY(shown(form.get()));
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TstMinimisedWindows)
#include "tst_minimisedwindows.moc"
