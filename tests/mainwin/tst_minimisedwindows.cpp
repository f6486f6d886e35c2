// A window that blocks the main window while it is open, minimised by the
// player, takes the program with it: the main window (and any window
// between them) goes too, so that nothing dead is left on the screen, and
// nothing comes back until the player brings it back; then the blocking
// window comes back with the others, as it went, on top and active, and
// closing it leaves the main window on the screen. CTest runs this test on
// the offscreen platform, where the test stands in for the desktop, and on
// an X server with a window manager (tests/support/on-x.sh), where the
// desktop is real: the test only asks the window manager what a task bar
// asks it, and the program hears of it from the window manager.
#include "MainwinFixture.h"

#include "mainwin/mainform.h"
#include "model/RegistryFunctions.h"
#include "model/Settings.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/ModalWindows.h"
#include "squads/SquadStorage.h"
#include "tests/support/PageDriver.h"
#include "tests/support/WidgetTestSupport.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include <functional>
#include <memory>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using qvtest::item;

namespace {

bool onX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The bound on a wait for what the desktop or the program does at once:
// generous, as a machine busy with other work needs it; only a run that
// fails waits so long.
constexpr int kDesktopMs = 20000;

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
    return (handle->windowStates() & Qt::WindowMinimized) && (!onX() || !handle->isExposed());
}

bool shown(const QWidget* w)
{
    return w->isVisible() && !(w->windowState() & Qt::WindowMinimized) && w->windowHandle()
        && !(w->windowHandle()->windowStates() & Qt::WindowMinimized);
}

// Maximised or full screen: what a window comes back to.
Qt::WindowStates sizeState(const QWidget* w)
{
    return w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

QString nameOf(const QWidget* w)
{
    return w ? w->objectName() : QStringLiteral("none");
}

// What the player does through the desktop. On X the test asks the window
// manager as a task bar does, and the window manager does the rest; the
// program hears of it only from the window manager. Offscreen the platform
// stands in for the desktop.
#if QT_CONFIG(xcb)
xcb_connection_t* xConnection()
{
    auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x ? x->connection() : nullptr;
}

// The window the window manager has made the active one
// (_NET_ACTIVE_WINDOW on the root window), 0 for none.
xcb_window_t desktopsActiveWindow()
{
    xcb_connection_t* c = xConnection();
    if (!c)
        return 0;
    const QByteArray name("_NET_ACTIVE_WINDOW");
    xcb_intern_atom_reply_t* atom
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, quint16(name.size()), name.constData()), nullptr);
    if (!atom)
        return 0;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    free(atom);
    xcb_window_t active = 0;
    if (reply && xcb_get_property_value_length(reply) >= int(sizeof(xcb_window_t)))
        active = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    free(reply);
    return active;
}

// The window the window manager is told a window belongs to
// (WM_TRANSIENT_FOR), 0 for none.
xcb_window_t ownerToldTheDesktop(QWidget* w)
{
    xcb_connection_t* c = xConnection();
    if (!c)
        return 0;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(w->internalWinId()), XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    xcb_window_t owner = 0;
    if (reply && xcb_get_property_value_length(reply) >= int(sizeof(xcb_window_t)))
        owner = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    free(reply);
    return owner;
}

// An atom of the X server, 0 when it cannot be had.
xcb_atom_t xAtom(xcb_connection_t* c, const QByteArray& name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(name.size()), name.constData()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : 0;
    free(reply);
    return atom;
}

// One round trip through the window manager: once it returns, the window
// manager has handled every request the program sent before it. It is
// asked the frame a window of the test's own would have
// (_NET_REQUEST_FRAME_EXTENTS), and answers by writing it on that window.
bool windowManagerRoundTrip()
{
    xcb_connection_t* c = xConnection();
    if (!c)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    static xcb_window_t probe = 0;
    if (!probe) {
        probe = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    const xcb_atom_t extents = xAtom(c, "_NET_FRAME_EXTENTS");
    const xcb_atom_t request = xAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (!extents || !request)
        return false;
    xcb_delete_property(c, probe, extents);
    xcb_client_message_event_t e = {};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = probe;
    e.type = request;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
    return QTest::qWaitFor([&] {
        xcb_get_property_reply_t* reply
            = xcb_get_property_reply(c, xcb_get_property(c, 0, probe, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        const bool written = reply && xcb_get_property_value_length(reply) > 0;
        free(reply);
        return written;
    }, kDesktopMs);
}

#endif

// Active as the player sees it: on X the window manager has made it the
// active window (its first showing and activation are over), and the
// program knows it.
bool activeForThePlayer(QWidget* w)
{
    if (QApplication::activeWindow() != w || !w->windowHandle() || !w->windowHandle()->isActive())
        return false;
#if QT_CONFIG(xcb)
    if (onX())
        return desktopsActiveWindow() == xcb_window_t(w->internalWinId());
#endif
    return true;
}

// Where the activation is, as the program and the desktop each have it,
// for a failure's message.
QString whereTheActivationIs(QWidget* main)
{
    const auto named = [](quint64 id) {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->internalWinId() == id)
                return t->objectName();
        return QStringLiteral("0x%1").arg(id, 0, 16);
    };
    QString desktop = QStringLiteral("none");
#if QT_CONFIG(xcb)
    if (onX())
        desktop = named(desktopsActiveWindow());
#endif
    QWindow* focus = QGuiApplication::focusWindow();
    return QStringLiteral("main %1%2, program's active window %3, focus window %4, desktop's %5, modal %6")
        .arg(shown(main) ? QStringLiteral("shown") : QStringLiteral("not shown"),
             main->windowHandle() && main->windowHandle()->isActive() ? QStringLiteral(" and active") : QString(),
             nameOf(QApplication::activeWindow()), focus ? focus->objectName() : QStringLiteral("none"), desktop,
             nameOf(QApplication::activeModalWidget()));
}

// Active as the player sees it, and settled there: on X the activations
// the program and the window manager still pass between its windows (a
// window closing hands the activation to its owner as the next one opens)
// have been handled, twice over, and the window is still the active one.
// A player's hand is never quicker than that.
bool settledActive(QWidget* w)
{
    return QTest::qWaitFor([w] {
        if (!activeForThePlayer(w))
            return false;
#if QT_CONFIG(xcb)
        for (int round = 0; onX() && round < 2; ++round) {
            windowManagerRoundTrip();
            QCoreApplication::processEvents();
            if (!activeForThePlayer(w))
                return false;
        }
#endif
        return true;
    }, kDesktopMs);
}

// On X a client of the desktop's own asks the window manager, as a task
// bar does: the program hears of it from the window manager alone.
// The program goes on with its work meanwhile, as it does while a player
// uses the desktop: what the window manager tells it is handled as it comes,
// one word at a time, not in a batch once the tool is done.
void desktopTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, kDesktopMs) || tool.exitCode() != 0)
        qWarning("xdotool %s failed: %s", qPrintable(arguments.join(QLatin1Char(' '))),
                 qPrintable(QString::fromLocal8Bit(tool.readAllStandardError())));
}

// The minimise button of the window's task bar entry (WM_CHANGE_STATE to
// the iconic state).
void desktopMinimises(QWidget* w)
{
#if QT_CONFIG(xcb)
    if (onX()) {
        desktopTool({QStringLiteral("windowminimize"), QString::number(w->internalWinId())});
        return;
    }
#endif
    w->windowHandle()->setWindowStates(Qt::WindowMinimized);
}

// A click on the window's task bar entry: the window manager brings it
// back and activates it (_NET_ACTIVE_WINDOW, from a pager).
void desktopBringsBack(QWidget* w)
{
#if QT_CONFIG(xcb)
    if (onX()) {
        desktopTool({QStringLiteral("windowactivate"), QString::number(w->internalWinId())});
        return;
    }
#endif
    w->windowHandle()->setWindowStates(Qt::WindowNoState);
    w->windowHandle()->requestActivate();
}

// The close button of the window's task bar entry, used while the window
// is minimised: the window manager asks the program to close it
// (_NET_CLOSE_WINDOW, from a pager).
void desktopCloses(QWidget* w)
{
#if QT_CONFIG(xcb)
    if (onX()) {
        xcb_connection_t* c = xConnection();
        if (!c)
            return;
        const QByteArray name("_NET_CLOSE_WINDOW");
        xcb_intern_atom_reply_t* atom
            = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(name.size()), name.constData()), nullptr);
        if (!atom)
            return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_client_message_event_t e = {};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = xcb_window_t(w->internalWinId());
        e.type = atom->atom;
        e.data.data32[1] = 2;   // from a pager
        free(atom);
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&e));
        xcb_flush(c);
        return;
    }
#endif
    w->close();
}

// Desktops differ in where the focus goes when a window is minimised; some
// hand it to the window's owner under it, left on the screen. This is the
// focus such a desktop gives the owner, as the program receives it.
void desktopHandsTheFocusTo(QWidget* w)
{
#if QT_CONFIG(xcb)
    if (onX()) {
        xcb_connection_t* c = xConnection();
        if (!c)
            return;
        xcb_focus_in_event_t e = {};
        e.response_type = XCB_FOCUS_IN;
        e.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
        e.event = xcb_window_t(w->internalWinId());
        e.mode = XCB_NOTIFY_MODE_NORMAL;
        xcb_send_event(c, 0, e.event, XCB_EVENT_MASK_FOCUS_CHANGE, reinterpret_cast<const char*>(&e));
        xcb_flush(c);
        return;
    }
#endif
    w->windowHandle()->requestActivate();
}

// Long enough for what comes back by itself to come back (on X it did so
// within 40 ms), short enough to keep the test quick.
int lookAwayMs()
{
    return onX() ? 200 : 50;
}

// A picture of the whole screen, window manager and task bar included, as
// the player sees it, in the tests' picture folder when one is set.
void shootScreen(const QString& name)
{
    const QString dir = qvtest::shotDir();
    if (dir.isEmpty() || !onX())
        return;
    QDir().mkpath(dir);
    const QString wm = qEnvironmentVariable("QUORVEX_TEST_WM", QStringLiteral("x"));
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QStringLiteral("%1/%2-%3.png").arg(dir, wm, QString(name).replace(QLatin1Char(' '), QLatin1Char('_'))));
}

// How the player brings the program back: the main window's task bar
// entry, the blocking window's, the main window's after the desktop handed
// it the focus, or none: the blocking window closed from its entry.
enum class BackBy { MainWindow, BlockingWindow, HandOffFirst, ClosedFromTheDesktop };

// Minimises `w`, waits `playerWaitsMs`, brings the program back as `by`
// says, closes `w`, and says what went wrong.
QStringList minimiseAndBringBack(QWidget* w, QWidget* main, int playerWaitsMs, BackBy by)
{
    QStringList found;
    const QString name = w->objectName();
    QList<QWidget*> others;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t != w && t->isVisible() && (t->windowType() == Qt::Window || t->windowType() == Qt::Dialog))
            others << t;
    // The player minimises a window they see: shown, active, and the
    // desktop done with showing it.
    if (!settledActive(w))
        return {QStringLiteral("%1 was not shown active").arg(name)};
#if QT_CONFIG(xcb)
    // The desktop knows whose window it is, and minimises and brings back
    // the two together; told nothing, it hands the focus to the blocked
    // owner under it, and the one minimised may come straight back.
    if (onX() && w->parentWidget()
        && ownerToldTheDesktop(w) != xcb_window_t(w->parentWidget()->window()->internalWinId()))
        found << QStringLiteral("%1 does not name its owner to the desktop").arg(name);
#endif
    const Qt::WindowStates went = sizeState(w);
    QHash<QWidget*, Qt::WindowStates> othersWent;
    for (QWidget* t : others)
        othersWent.insert(t, sizeState(t));

    desktopMinimises(w);
    if (!QTest::qWaitFor([&] { return minimised(w); }, kDesktopMs))
        return {QStringLiteral("%1 could not be minimised").arg(name)};
    for (QWidget* t : others)
        if (!QTest::qWaitFor([&] { return minimised(t); }, kDesktopMs))
            found << QStringLiteral("%1 minimised, %2 stayed on the screen").arg(name, t->objectName());
    if (by == BackBy::HandOffFirst)
        desktopHandsTheFocusTo(main);
    // Nothing comes back by itself while the player looks away.
    QTest::qWait(playerWaitsMs);
    const QList<QWidget*> all = QList<QWidget*>(others) << w;
    for (QWidget* t : all)
        if (!minimised(t))
            found << QStringLiteral("%1 minimised, %2 came straight back").arg(name, t->objectName());

    // Closed while minimised, it leaves the window it returns to on the
    // screen, as it went.
    if (by == BackBy::ClosedFromTheDesktop) {
        desktopCloses(w);
        if (!QTest::qWaitFor([&] { return !w->isVisible(); }, kDesktopMs))
            return found << QStringLiteral("%1 was not closed from the desktop").arg(name);
        for (QWidget* t : others) {
            if (!QTest::qWaitFor([&] { return !t->isVisible() || shown(t); }, kDesktopMs))
                found << QStringLiteral("%1 closed, %2 left minimised").arg(name, t->objectName());
            else if (sizeState(t) != othersWent.value(t))
                found << QStringLiteral("%1 closed, %2 came back in state %3, went in %4")
                             .arg(name, t->objectName()).arg(int(sizeState(t))).arg(int(othersWent.value(t)));
        }
        return found;
    }

    // The player brings the program back from the task bar: the main
    // window's entry, or the blocking window's.
    desktopBringsBack(by == BackBy::BlockingWindow ? w : main);
    if (!QTest::qWaitFor([&] { return shown(w) && QApplication::activeWindow() == w; }, kDesktopMs))
        found << QStringLiteral("%1 did not come back with the main window (%2, active: %3)")
                     .arg(name, minimised(w) ? QStringLiteral("still minimised") : QStringLiteral("shown"),
                          nameOf(QApplication::activeWindow()));
    for (QWidget* t : others)
        if (!QTest::qWaitFor([&] { return shown(t); }, kDesktopMs))
            found << QStringLiteral("%1 stayed minimised").arg(t->objectName());
    // What the player brought back stays: nothing still on its way (a late
    // word from the desktop) minimises the program again.
    QTest::qWait(lookAwayMs());
    shootScreen(QStringLiteral("%1-brought-back-%2").arg(name).arg(int(by)));
    for (QWidget* t : all)
        if (!shown(t))
            found << QStringLiteral("%1 brought back, %2 went again").arg(name, t->objectName());
    if (QApplication::activeWindow() != w)
        found << QStringLiteral("%1 brought back, %2 active").arg(name, nameOf(QApplication::activeWindow()));
    // As it went: a maximised window maximised.
    if (sizeState(w) != went)
        found << QStringLiteral("%1 came back in state %2, went in %3").arg(name).arg(int(sizeState(w))).arg(int(went));
    for (QWidget* t : others)
        if (sizeState(t) != othersWent.value(t))
            found << QStringLiteral("%1 brought back, %2 came back in state %3, went in %4")
                         .arg(name, t->objectName()).arg(int(sizeState(t))).arg(int(othersWent.value(t)));

    // Closed, it leaves the window it returns to on the screen.
    w->close();
    for (QWidget* t : others)
        if (!QTest::qWaitFor([&] { return !t->isVisible() || shown(t); }, kDesktopMs))
            found << QStringLiteral("%1 closed, %2 left minimised").arg(name, t->objectName());
    return found;
}

using Reach = std::function<void(QWidget* main, const std::function<void(QWidget*)>& check)>;

// Opens the window the main window's item opens, and checks it.
Reach byItem(const char* action)
{
    return [action](QWidget* main, const std::function<void(QWidget*)>& check) {
        bool opened = false;
        const qvtest::ModalWatchScope watch(qvtest::whileModal([&](QWidget* w) {
            opened = true;
            check(w);
        }));
        item(main, action)->trigger();
        if (!opened)
            check(nullptr);
    };
}

// Opens the window the main window's item opens by its key, pressed by the
// player on the keyboard (on X through the X server, to the window with the
// focus).
Reach byKey(const char* action, const char* key)
{
    return [action, key](QWidget* main, const std::function<void(QWidget*)>& check) {
        if (!onX()) {
            byItem(action)(main, check);
            return;
        }
        bool opened = false;
        const qvtest::ModalWatchScope watch(qvtest::whileModal([&](QWidget* w) {
            opened = true;
            check(w);
        }));
        desktopTool({QStringLiteral("key"), QLatin1String(key)});
        if (!QTest::qWaitFor([&] { return opened; }, kDesktopMs))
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

class TstMinimisedWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> makeForm()
    {
        Settings::SetWindowBounds({20, 20, 1000, 560});
        auto form = std::make_unique<TForm1>();
        form->show();
        // The player's main window: shown, and made the active window by
        // the desktop before the player opens anything from it.
        if (!QTest::qWaitFor([&] { return activeForThePlayer(form.get()); }, kDesktopMs))
            qWarning("the main window was not shown active");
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

    // Each kind of window with a minimise box that blocks the main window
    // (the trade list, inventory overview and starship windows are one
    // kind; the starship window is the one between in the rules' row).
    void blockingWindowComesBackWithTheMainWindow_data()
    {
        QTest::addColumn<Reach>("reach");
        QTest::addColumn<int>("playerWaitsMs");
        QTest::addColumn<BackBy>("by");
        QTest::addColumn<bool>("mainMaximised");
        QTest::addColumn<int>("rounds");   // opened, minimised, brought back and closed as often
        const int away = lookAwayMs();
        const Reach starshipRules = byItems("VoidclashMMItem", [](QWidget*) {}, "RulesMMItem");
        const Reach tradeList = byItem("MercaviaMMItem");
        QTest::newRow("trade list") << tradeList << away << BackBy::MainWindow << false << 1;
        QTest::newRow("starship rules over the starships") << starshipRules << away << BackBy::MainWindow << false << 1;
        QTest::newRow("media viewer") << byItem("MediaViewerMMItem") << away << BackBy::MainWindow << false << 1;
        // The help windows open maximised, and come back so.
        QTest::newRow("help, maximised") << byKey("HelpTopicsMMItem", "F1") << away << BackBy::MainWindow << false << 1;
        QTest::newRow("squad compare over the squad viewer") << byItems(
            "SquadViewerMMItem",
            [](QWidget* viewer) { qvtest::selectRows(viewer, "TheSavedSquadsListView", {0, 1}); },
            "CompareSquadsPMItem") << away << BackBy::MainWindow << false << 1;
        // From the blocking window's own task bar entry.
        QTest::newRow("trade list, back by its own entry") << tradeList << away << BackBy::BlockingWindow << false << 1;
        QTest::newRow("starship rules, back by their own entry") << starshipRules << away << BackBy::BlockingWindow << false << 1;
        // A desktop that hands the focus to the blocked owner.
        QTest::newRow("trade list, focus handed to the main window") << tradeList << away << BackBy::HandOffFirst << false << 1;
        // The player's own main window on a laptop's screen is maximised;
        // the desktop's word on it while it goes along is the one most
        // easily taken for a way back. A few rounds, as a player's evening.
        QTest::newRow("help over a maximised main window") << byKey("HelpTopicsMMItem", "F1") << away
                                                          << BackBy::MainWindow << true << 3;
        QTest::newRow("trade list over a maximised main window") << tradeList << away << BackBy::MainWindow << true
                                                                << 3;
        QTest::newRow("inventory overview over a maximised main window, back by its own entry")
            << byItem("InventoryOverviewMMItem") << away << BackBy::BlockingWindow << true << 3;
        // Closed from its task bar entry while the program is gone.
        QTest::newRow("help closed while minimised, over a maximised main window")
            << byKey("HelpTopicsMMItem", "F1") << away << BackBy::ClosedFromTheDesktop << true << 1;
        QTest::newRow("trade list closed while minimised") << tradeList << away << BackBy::ClosedFromTheDesktop
                                                          << false << 1;
        // The player changes their mind: back at once.
        QTest::newRow("starship rules, back at once") << starshipRules << 0 << BackBy::MainWindow << false << 1;
    }

    void blockingWindowComesBackWithTheMainWindow()
    {
        QFETCH(Reach, reach);
        QFETCH(int, playerWaitsMs);
        QFETCH(BackBy, by);
        QFETCH(bool, mainMaximised);
        QFETCH(int, rounds);
        auto form = makeForm();
        if (mainMaximised) {
            form->showMaximized();
            QVERIFY(QTest::qWaitFor([&] { return form->isMaximized() && activeForThePlayer(form.get()); }, kDesktopMs));
        }
        for (int round = 1; round <= rounds; ++round) {
            QStringList found;
            bool reached = false;
            reach(form.get(), [&](QWidget* w) {
                if (!w)
                    return;
                reached = true;
                found << minimiseAndBringBack(w, form.get(), playerWaitsMs, by);
            });
            QVERIFY(reached);
            QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("round %1:\n").arg(round) + found.join(QLatin1Char('\n'))));
            QVERIFY2(QTest::qWaitFor([&] { return shown(form.get()) && activeForThePlayer(form.get()); }, kDesktopMs),
                     qPrintable(QStringLiteral("round %1: closed, the main window is not back active: %2")
                                    .arg(round).arg(whereTheActivationIs(form.get()))));
        }
    }

    // The squad builder's last page, reached through the first two.
    void squadBuilderLastPageComesBack()
    {
        auto form = makeForm();
        QStringList found;
        qvtest::PageDriver driver(qvtest::toLastSquadPage(
             [&](QWidget* w) { found << minimiseAndBringBack(w, form.get(), lookAwayMs(), BackBy::MainWindow); }));
        item(form.get(), "SquadBuilderMMItem")->trigger();
        QVERIFY2(driver.done(), qPrintable(driver.seen.join(QLatin1Char(' '))));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QTRY_VERIFY_WITH_TIMEOUT(shown(form.get()), kDesktopMs);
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
            if (!QTest::qWaitFor([&] { return minimised(w) && minimised(form.get()); }, kDesktopMs))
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
            if (!QTest::qWaitFor([&] { return shown(w) && QApplication::activeWindow() == w; }, kDesktopMs))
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

} // namespace
} // namespace QV_UNIT

QV_TEST_MAIN(TstMinimisedWindows)
#include "tst_minimisedwindows.moc"
