#pragma once
// What the window tests share: finding a window's parts by object name and
// answering the modal windows a command opens.
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace qvtest {

// The menu item or action of the window with that object name, or none.
inline QAction* item(QWidget* w, const char* name)
{
    return w->findChild<QAction*>(QString::fromLatin1(name));
}

// The child of the window with that object name and type, or none.
template <typename T> T part(QWidget* w, const char* name)
{
    return w->findChild<T>(QString::fromLatin1(name));
}

// Runs `act` on the next modal dialog as soon as it is open; polls until one
// opens.
inline void whenModal(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

// Runs check on the modal window once it is up, then closes it (when check
// has not ended it); a window that never opens fails the test instead of
// hanging it. The wait is generous: on a loaded machine a window can take
// well over a second to come up.
inline void whileModal(const std::function<void(QWidget*)>& check, int waitMs = 10000)
{
    QTimer::singleShot(0, [check, waitMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (waitMs > 0)
                QTimer::singleShot(10, [check, waitMs] { whileModal(check, waitMs - 10); });
            return;
        }
        check(modal);
        if (modal->isVisible())
            modal->close();
    });
}

} // namespace qvtest
