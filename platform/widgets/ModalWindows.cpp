#include "platform/widgets/ModalWindows.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace qv {

namespace {

bool isMinimised(const QWidget* w)
{
    return (w->windowState() & Qt::WindowMinimized) != 0;
}

// A window of the program's own: not a menu, tool tip or splash.
bool isPlainWindow(const QWidget* w)
{
    if (!w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
        return true;
    default:
        return false;
    }
}

// The state a window comes back to: as it went, maximised or full screen
// included, neither minimised nor (a flag no platform keeps) active.
Qt::WindowStates shownState(Qt::WindowStates state)
{
    return state & ~(Qt::WindowMinimized | Qt::WindowActive);
}

bool onX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// A blocking window made as a plain window (with its own minimise and
// maximise buttons, and its own entry in a task bar) tells the window
// manager whose window it is, as a dialog does: WM_TRANSIENT_FOR names its
// owner's window. Without it the window manager knows the two apart only:
// minimising the blocking window, it hands the focus to the owner under
// it, which is blocked and passes the activation back, and the window
// comes straight back; and the two are minimised and brought back one by
// one. Told, it takes the owner along and brings the two back together.
// Qt writes the link for dialogs only, and clears it at every showing of
// any other window, so it is written once the window is shown.
void tellTheDesktopItsOwner(QWidget* w)
{
#if QT_CONFIG(xcb)
    auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>();
    QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    if (!x || !x->connection() || !owner || !w->isVisible() || !w->internalWinId() || !owner->internalWinId())
        return;
    const xcb_window_t ownerId = xcb_window_t(owner->internalWinId());
    xcb_change_property(x->connection(), XCB_PROP_MODE_REPLACE, xcb_window_t(w->internalWinId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(x->connection());
#else
    Q_UNUSED(w);
#endif
}

#if QT_CONFIG(xcb)
xcb_connection_t* xConnection()
{
    auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x ? x->connection() : nullptr;
}

quint32 internAtom(xcb_connection_t* c, const QByteArray& name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(name.size()), name.constData()), nullptr);
    const quint32 atom = reply ? reply->atom : 0;
    free(reply);
    return atom;
}

// A request about `window` to the window manager, as the window manager
// takes them: a message of `type` sent to the root window.
void askTheWindowManager(xcb_connection_t* c, quint32 window, quint32 type, quint32 data0, quint32 data1 = 0)
{
    xcb_client_message_event_t e = {};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = type;
    e.data.data32[0] = data0;
    e.data.data32[1] = data1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

// The names of the X words this file reads and sends, asked for once: null
// where the server gave not every one.
struct XAtoms {
    quint32 protocols = 0;      // WM_PROTOCOLS
    quint32 takeFocus = 0;      // WM_TAKE_FOCUS
    quint32 activeWindow = 0;   // _NET_ACTIVE_WINDOW
    quint32 timeProbe = 0;      // a name of the program's own: no one else reads or writes it
    quint32 changeState = 0;    // WM_CHANGE_STATE
};

const XAtoms* xAtoms(xcb_connection_t* c)
{
    static const XAtoms atoms = [c] {
        return XAtoms{internAtom(c, "WM_PROTOCOLS"), internAtom(c, "WM_TAKE_FOCUS"),
                      internAtom(c, "_NET_ACTIVE_WINDOW"), internAtom(c, "_QUORVEX_TIME_OF_NOW"),
                      internAtom(c, "WM_CHANGE_STATE")};
    }();
    return atoms.protocols && atoms.takeFocus && atoms.activeWindow && atoms.timeProbe && atoms.changeState
        ? &atoms
        : nullptr;
}
#endif

// Maximised or full screen: a state Qt takes off and puts back on around
// a minimise.
bool sized(Qt::WindowStates state)
{
    return (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
}

// Minimises the window. A maximised one is minimised as a task bar does it:
// on X the window manager is asked to (WM_CHANGE_STATE to the iconic
// state), and the maximised state is left as it is. Qt's own change of
// state takes the maximised state off and puts it back on around the
// minimise, and a window manager may take the maximise of a minimised
// window for a way back: the window would come straight back on the screen.
void minimise(QWidget* w)
{
#if QT_CONFIG(xcb)
    xcb_connection_t* c = onX() ? xConnection() : nullptr;
    if (c && w->internalWinId() && sized(w->windowState())) {
        if (const XAtoms* atoms = xAtoms(c)) {
            askTheWindowManager(c, quint32(w->internalWinId()), atoms->changeState, 3);   // IconicState
            return;
        }
    }
#endif
    w->setWindowState(w->windowState() | Qt::WindowMinimized);
}

// Brings the window back in the state `went`. A maximised one is brought
// back as a task bar does it, for the same reason: on X a minimised window
// whose other states are those already is mapped again, which brings it
// back as it went.
void restore(QWidget* w, Qt::WindowStates went)
{
#if QT_CONFIG(xcb)
    xcb_connection_t* c = onX() ? xConnection() : nullptr;
    if (c && w->internalWinId() && sized(went) && isMinimised(w)
        && shownState(w->windowState()) == shownState(went)) {
        xcb_map_window(c, xcb_window_t(w->internalWinId()));
        xcb_flush(c);
        return;
    }
#endif
    w->setWindowState(went);
}

// X event codes and the leading fields of the events read here, as the X
// protocol lays them out on the wire.
constexpr quint8 kXFocusIn = 9;
constexpr quint8 kXUnmapNotify = 18;
constexpr quint8 kXMapNotify = 19;
constexpr quint8 kXPropertyNotify = 28;
constexpr quint8 kXClientMessage = 33;

struct XEventHead {
    quint8 responseType;   // the code; the top bit marks a sent event
    quint8 detail;
    quint16 sequence;
    quint32 event;         // FocusIn: the window; Map/UnmapNotify: the one told
    quint32 window;        // Map/UnmapNotify: the window mapped or unmapped
};

struct XPropertyNotifyHead {
    quint8 responseType;
    quint8 pad;
    quint16 sequence;
    quint32 window;
    quint32 atom;
    quint32 time;          // the X server's time when the property changed
};

struct XClientMessageHead {
    quint8 responseType;
    quint8 format;
    quint16 sequence;
    quint32 window;        // the window it is sent to
    quint32 type;          // the message: WM_PROTOCOLS for the window manager's
    quint32 data0;         // WM_PROTOCOLS: the protocol, WM_TAKE_FOCUS among them
};

// The activations the program asks for itself, asked for again with the X
// server's time of now.
//
// The server drops a focus change stamped earlier than the last one it
// made, and tells no one. Qt stamps a request with the time of the last
// event it read, and the window manager hands that time on to the server;
// but the focus may have moved since at the server's time of that moment
// (a task bar's click, another program's window, the window manager's own
// choice as a window closes). The window asked for then does not get the
// focus while the window manager believes it has: nothing has the focus,
// and the keys go nowhere until the player clicks a window. So the server
// is asked its time (a property of the window appended nothing to comes
// back stamped with it) and the request is sent again with that time.
class TimeOfNowActivation : public QObject, public QAbstractNativeEventFilter {
public:
    explicit TimeOfNowActivation(QObject* parent) : QObject(parent) { qApp->installNativeEventFilter(this); }

    void activate(QWidget* w)
    {
#if QT_CONFIG(xcb)
        xcb_connection_t* c = xConnection();
        const XAtoms* atoms = c ? xAtoms(c) : nullptr;
        if (!atoms || !w->internalWinId())
            return;
        m_activating = w;
        m_activatingId = quint32(w->internalWinId());
        xcb_change_property(c, XCB_PROP_MODE_APPEND, m_activatingId, atoms->timeProbe, XCB_ATOM_INTEGER, 32, 0,
                            nullptr);
        xcb_flush(c);
#else
        Q_UNUSED(w);
#endif
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || !message || !m_activatingId)
            return false;
        const auto* p = static_cast<const XPropertyNotifyHead*>(message);
        if ((p->responseType & 0x7f) != kXPropertyNotify || p->window != m_activatingId)
            return false;
#if QT_CONFIG(xcb)
        xcb_connection_t* c = xConnection();
        if (const XAtoms* atoms = c ? xAtoms(c) : nullptr; atoms && p->atom == atoms->timeProbe)
            activateAt(p->time);
#endif
        return false;
    }

private:
    // Sent where the window is still one the player can use and not the
    // active one already.
    void activateAt(quint32 time)
    {
        QWidget* w = m_activating;
        const quint32 id = m_activatingId;
        m_activating = nullptr;
        m_activatingId = 0;
#if QT_CONFIG(xcb)
        QWidget* modal = QApplication::activeModalWidget();
        xcb_connection_t* c = xConnection();
        const XAtoms* atoms = c ? xAtoms(c) : nullptr;
        if (!atoms || !w || !w->isVisible() || isMinimised(w) || quint32(w->internalWinId()) != id
            || (modal && modal != w) || QApplication::activeWindow() == w)
            return;
        askTheWindowManager(c, id, atoms->activeWindow, 1 /* from an application */, time);
#else
        Q_UNUSED(time);
        Q_UNUSED(w);
        Q_UNUSED(id);
#endif
    }

    QPointer<QWidget> m_activating;   // the window to activate
    quint32 m_activatingId = 0;       // its window, as the server knows it
};

// The desktop's hand-off of the focus, kept from the windows a minimised
// blocking window left behind.
//
// On X, minimising a window makes the window manager hand the focus to the
// window under it. Were that window blocked by the one minimised, it would
// hand the focus on to it, and the window manager, asked to activate a
// minimised window, would bring it straight back: a minimise undone before
// the player let go of the button. The hand-off comes as a focus, or as
// the window manager's offer of it (WM_TAKE_FOCUS), which Qt passes on to
// the blocking window by bringing it back and activating it. So while a
// blocking window is off the screen and the program still has it open, the
// focus its blocked windows are given or offered is not taken. The player's
// own way back passes: a window of the
// program mapped again (brought back from a task bar, whatever the window
// manager did with the blocking window) ends the hold, and the focus it is
// given then brings the blocking window back with it.
class FocusHandOff : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || !message)
            return false;
        const auto* e = static_cast<const XEventHead*>(message);
        switch (e->responseType & 0x7f) {
        case kXUnmapNotify:
            if (QWidget* modal = visibleModal(); modal && modal->internalWinId() == e->window)
                m_offScreen = e->window;
            return false;
        case kXMapNotify:
            if (e->window == m_offScreen || (m_offScreen && isOurs(e->window)))
                m_offScreen = 0;
            return false;
        case kXFocusIn: {
            if (!m_offScreen)
                return false;
            QWidget* modal = visibleModal();
            if (!modal || modal->internalWinId() != m_offScreen) {
                m_offScreen = 0;
                return false;
            }
            return e->event != m_offScreen && isOurs(e->event);
        }
        case kXClientMessage: {
            const auto* m = static_cast<const XClientMessageHead*>(message);
            if (!m_offScreen || m->format != 32 || m->window == m_offScreen || !isTakeFocus(m->type, m->data0))
                return false;
            QWidget* modal = visibleModal();
            if (!modal || modal->internalWinId() != m_offScreen) {
                m_offScreen = 0;
                return false;
            }
            return isOurs(m->window);
        }
        default:
            return false;
        }
    }

private:
    // The window that blocks the others, while the program has it open.
    static QWidget* visibleModal()
    {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->isVisible() ? modal : nullptr;
    }

    static bool isOurs(quint32 x)
    {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->internalWinId() == x)
                return true;
        return false;
    }

    // WM_PROTOCOLS with WM_TAKE_FOCUS.
    bool isTakeFocus(quint32 type, quint32 protocol)
    {
#if QT_CONFIG(xcb)
        xcb_connection_t* c = xConnection();
        const XAtoms* atoms = c ? xAtoms(c) : nullptr;
        return atoms && type == atoms->protocols && protocol == atoms->takeFocus;
#else
        Q_UNUSED(type);
        Q_UNUSED(protocol);
        return false;
#endif
    }

    quint32 m_offScreen = 0;   // the blocking window the desktop unmapped
};

class MinimisedModals : public QObject {
public:
    explicit MinimisedModals(QObject* parent) : QObject(parent)
    {
        qApp->installEventFilter(this);
        if (onX())
            qApp->installNativeEventFilter(&m_handOff);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::WindowStateChange && type != QEvent::WindowActivate && type != QEvent::Show
            && type != QEvent::Hide)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !isPlainWindow(w))
            return false;
        if (type == QEvent::Show)
            shown(w);
        else if (type == QEvent::Hide)
            hidden(w, event->spontaneous());
        else if (type == QEvent::WindowStateChange)
            stateChanged(w, static_cast<QWindowStateChangeEvent*>(event)->oldState());
        else
            activated(w);
        return false;
    }

private:
    // The show event comes before the window is mapped, and the mapping
    // clears the owner of a plain window: it is told once the showing is
    // done.
    static void shown(QWidget* w)
    {
        if (!onX() || w->windowType() != Qt::Window || !w->isModal() || !w->parentWidget())
            return;
        QTimer::singleShot(0, w, [w] { tellTheDesktopItsOwner(w); });
    }

    // A blocking window closed leaves the windows it returns to on the
    // screen: its owner and theirs, each as it went when it was taken
    // along, though the desktop left them minimised (as when it brought
    // back the blocking window alone). A minimise hides a window too, as
    // the desktop's word: that hide is not this one.
    void hidden(QWidget* w, bool spontaneous)
    {
        if (spontaneous || w->isVisible() || !w->isModal())
            return;
        const QList<Taken> along = m_along;
        if (w == m_modal) {
            m_modal = nullptr;
            m_along.clear();
        }
        QWidget* back = nullptr;
        for (QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr; owner;
             owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr) {
            if (!owner->isVisible() || !isPlainWindow(owner))
                continue;
            if (!back)
                back = owner;
            if (!isMinimised(owner))
                continue;
            Qt::WindowStates went = shownState(owner->windowState());
            for (const Taken& t : along)
                if (t.window == owner)
                    went = t.went;
            restore(owner, went);
        }
        if (QWidget* modal = QApplication::activeModalWidget(); back && (!modal || modal == back))
            activateWindowNow(back);
    }

    void stateChanged(QWidget* w, Qt::WindowStates oldState)
    {
        if (isMinimised(w)) {
            if (!m_modal && w->isVisible() && QApplication::activeModalWidget() == w)
                takeTheProgramAlong(w, oldState);
            return;
        }
        if (!m_modal || (w != m_modal && !isTakenAlong(w)))
            return;
        // Back on the screen: the modal window itself, or a window it took
        // along.
        bringBack();
    }

    // A window the modal window blocks, activated by the player (clicked,
    // or brought back by the desktop), hands the activation on to the modal
    // window, which comes back first when it was minimised: the window the
    // player can use is the one in front and active. So it is whatever the
    // desktop took along when the modal window went: a window manager that
    // takes no notice of the owner leaves the main window on the screen, or
    // brings it back alone, and a main window the player can see must
    // never be a dead one.
    void activated(QWidget* w)
    {
        // Told again once the window is on the screen and active: Qt clears
        // the link whenever it shows the window again, some windows are
        // shown more than once, and the player minimises an active window.
        if (onX() && w->windowType() == Qt::Window && w->isModal() && w->parentWidget())
            tellTheDesktopItsOwner(w);
        if (isMinimised(w))
            return;
        if (m_modal && w != m_modal && isMinimised(m_modal)) {
            bringBack();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == w || !modal->isVisible() || modal->isAncestorOf(w))
            return;
        if (isMinimised(modal)) {
            // Minimised with nothing taken along (or brought back already):
            // it comes back as it went, on top and active.
            m_modal = modal;
            m_modalWent = shownState(modal->windowState());
            m_along.clear();
            bringBack();
            return;
        }
        // After the activation under way is done.
        QTimer::singleShot(0, modal, [modal] {
            if (modal->isVisible() && QApplication::activeModalWidget() == modal && !modal->isActiveWindow())
                activateWindowNow(modal);
        });
    }

    struct Taken {
        QPointer<QWidget> window;
        Qt::WindowStates went;   // its state when it went, to come back to
    };

    bool isTakenAlong(const QWidget* w) const
    {
        for (const Taken& t : m_along)
            if (t.window == w)
                return true;
        return false;
    }

    void takeTheProgramAlong(QWidget* modal, Qt::WindowStates modalWent)
    {
        m_modal = modal;
        m_modalWent = shownState(modalWent);
        m_along.clear();
        for (QWidget* t : QApplication::topLevelWidgets()) {
            if (t == modal || !isPlainWindow(t) || !t->isVisible() || isMinimised(t) || modal->isAncestorOf(t))
                continue;
            m_along.append({t, shownState(t->windowState())});
        }
        minimiseAlong();
    }

    void minimiseAlong()
    {
        for (const Taken& t : std::as_const(m_along))
            if (t.window && !isMinimised(t.window))
                minimise(t.window);
    }

    void bringBack()
    {
        // Cleared first: the windows' own state changes below come back
        // through the filter.
        QPointer<QWidget> modal = m_modal;
        const Qt::WindowStates modalWent = m_modalWent;
        const QList<Taken> along = m_along;
        m_modal = nullptr;
        m_along.clear();
        // Each as it went: a maximised main window comes back maximised,
        // whatever the desktop reported of it while it was gone.
        for (const Taken& t : along)
            if (t.window && (isMinimised(t.window) || shownState(t.window->windowState()) != t.went))
                restore(t.window, t.went);
        if (!modal || !modal->isVisible())
            return;
        if (isMinimised(modal) || shownState(modal->windowState()) != modalWent)
            restore(modal, modalWent | Qt::WindowActive);
        activateWindowNow(modal);
    }


    QPointer<QWidget> m_modal;             // the modal window minimised
    Qt::WindowStates m_modalWent;          // its state when it went
    QList<Taken> m_along;                  // the windows it took along
    FocusHandOff m_handOff;
};

} // namespace

void activateWindowNow(QWidget* w)
{
    if (!w)
        return;
    w->raise();
    w->activateWindow();
    if (!onX() || !qApp)
        return;
    static QPointer<TimeOfNowActivation> timeOfNow;
    if (!timeOfNow)
        timeOfNow = new TimeOfNowActivation(qApp);
    timeOfNow->activate(w);
}

void keepMinimisedModalsReachable()
{
    static QPointer<MinimisedModals> filter;
    if (filter || !qApp)
        return;
    filter = new MinimisedModals(qApp);
}

} // namespace qv
