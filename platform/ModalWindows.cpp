#include "platform/ModalWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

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

class MinimisedModals : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::WindowStateChange && type != QEvent::WindowActivate)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !isPlainWindow(w))
            return false;
        if (type == QEvent::WindowStateChange)
            stateChanged(w, static_cast<QWindowStateChangeEvent*>(event)->oldState(), event->spontaneous());
        else
            activated(w);
        return false;
    }

private:
    // `fromDesktop`: the desktop changed the state, not the program.
    void stateChanged(QWidget* w, Qt::WindowStates oldState, bool fromDesktop)
    {
        if (isMinimised(w)) {
            if (!m_modal && w->isVisible() && QApplication::activeModalWidget() == w)
                takeTheProgramAlong(w, oldState);
            return;
        }
        if (!m_modal || (w != m_modal && !isTakenAlong(w)))
            return;
        // Straight back, before the player could have asked: on X the
        // desktop hands the focus to the window under the one minimised,
        // and a window that is blocked passes it on to its modal window,
        // which the desktop then brings back, the windows under it too.
        // They go again.
        // A few times at most: a desktop that keeps bringing them back wins.
        if (fromDesktop && m_taken.isValid() && m_taken.elapsed() < kEchoMs && m_echoes < kMostEchoes) {
            ++m_echoes;
            m_taken.start();
            QTimer::singleShot(0, this, [this] {
                if (!m_modal)
                    return;
                m_modal->setWindowState(m_modal->windowState() | Qt::WindowMinimized);
                minimiseAlong();
            });
            return;
        }
        // Back on the screen: the modal window itself, or a window it took
        // along.
        bringBack();
    }

    // A window the modal window blocks, activated by the player (clicked,
    // or brought back by the desktop), hands the activation on to the modal
    // window, which comes back first when it was minimised: the window the
    // player can use is the one in front and active.
    void activated(QWidget* w)
    {
        if (isMinimised(w))
            return;
        if (m_modal && w != m_modal && isMinimised(m_modal)) {
            bringBack();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == w || !modal->isVisible() || isMinimised(modal) || modal->isAncestorOf(w))
            return;
        // After the activation under way is done.
        QTimer::singleShot(0, modal, [modal] {
            if (modal->isVisible() && QApplication::activeModalWidget() == modal && !modal->isActiveWindow()) {
                modal->raise();
                modal->activateWindow();
            }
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
        m_taken.start();
        m_echoes = 0;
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
                t.window->setWindowState(t.window->windowState() | Qt::WindowMinimized);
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
        m_taken.invalidate();
        // Each as it went: a maximised main window comes back maximised,
        // whatever the desktop reported of it while it was gone.
        for (const Taken& t : along)
            if (t.window && (isMinimised(t.window) || shownState(t.window->windowState()) != t.went))
                t.window->setWindowState(t.went);
        if (!modal || !modal->isVisible())
            return;
        if (isMinimised(modal) || shownState(modal->windowState()) != modalWent)
            modal->setWindowState(modalWent | Qt::WindowActive);
        modal->raise();
        modal->activateWindow();
    }

    // How soon after the minimising a return counts as the desktop's echo.
    static constexpr qint64 kEchoMs = 1000;
    static constexpr int kMostEchoes = 3;
    int m_echoes = 0;

    QElapsedTimer m_taken;                 // since the modal window went
    QPointer<QWidget> m_modal;             // the modal window minimised
    Qt::WindowStates m_modalWent;          // its state when it went
    QList<Taken> m_along;                  // the windows it took along
};

} // namespace

void keepMinimisedModalsReachable()
{
    static QPointer<MinimisedModals> filter;
    if (filter || !qApp)
        return;
    filter = new MinimisedModals(qApp);
    qApp->installEventFilter(filter);
}

} // namespace qv
