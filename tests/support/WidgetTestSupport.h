#pragma once
// What the window tests share: finding a window's parts by object name,
// answering the modal windows a command opens, and reading what a window
// showed or wrote.
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TListView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QWidget>
#include <QTest>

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

// ---- Modal windows: answering them, and never waiting on them for ever ------
//
// Every callback armed to answer a modal window runs on a timer owned by one
// object, so that a test's cleanup() can disarm what its test armed: a test
// that failed before its window opened must not leave a callback holding
// its locals for the next test's window. And while any test of the program
// runs, a watchdog closes a modal window nobody is answering: at once (a
// moment's grace) once the test has failed, and after a bound in any case,
// failing the test, so that no test waits until CTest gives up on it.

namespace detail {

inline QObject* modalCallbackOwner()
{
    static QPointer<QObject> owner;
    if (!owner)
        owner = new QObject(qApp);
    return owner;
}

// A modal window stays on top this long while its test has failed, or this
// long in any case, before the watchdog closes it. No window of the suite
// stays on top, unchanged, for more than a second and a half while its test
// works with it, even with eight tests running at once.
inline constexpr int kModalGraceAfterFailureMs = 300;
inline constexpr int kModalUnansweredMs = 8000;

// The windows a watch's act is working with now: answered, however long
// the act takes on a busy machine, and never closed under it.
inline QList<QPointer<QWidget>>& windowsBeingAnswered()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

class AnsweringWindow {
public:
    explicit AnsweringWindow(QWidget* w) : m_window(w) { windowsBeingAnswered().append(w); }
    ~AnsweringWindow() { windowsBeingAnswered().removeOne(m_window); }
    AnsweringWindow(const AnsweringWindow&) = delete;
    AnsweringWindow& operator=(const AnsweringWindow&) = delete;

private:
    QPointer<QWidget> m_window;
};

class ModalWatchdog : public QObject {
public:
    explicit ModalWatchdog(QObject* parent) : QObject(parent)
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            m_top = nullptr;
            return;
        }
        if (modal != m_top || windowsBeingAnswered().contains(modal)) {
            m_top = modal;
            m_since.start();
            return;
        }
        const qint64 open = m_since.elapsed();
        const bool failed = QTest::currentTestFailed();
        if (!(failed && open >= kModalGraceAfterFailureMs) && open < kModalUnansweredMs)
            return;
        if (!failed) {
            const QByteArray why = QStringLiteral("the modal window \"%1\" (%2) stayed open %3 s with nothing "
                                                  "to answer it")
                                       .arg(modal->objectName(), QLatin1String(modal->metaObject()->className()))
                                       .arg(open / 1000)
                                       .toUtf8();
            QTest::qFail(why.constData(), __FILE__, __LINE__);
        }
        m_since.start();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTimer m_timer;
    QPointer<QWidget> m_top;
    QElapsedTimer m_since;
};

} // namespace detail

// Starts the watchdog of modal windows for the rest of the program (once).
// Every helper below that answers a modal window starts it; a test that
// answers its windows by its own means calls it from init().
inline void watchModalWindows()
{
    static QPointer<QObject> watchdog;
    if (!watchdog)
        watchdog = new detail::ModalWatchdog(qApp);
}

// Ends every callback armed below and not yet run: for cleanup().
inline void disarmModalCallbacks()
{
    qDeleteAll(detail::modalCallbackOwner()->findChildren<QTimer*>(Qt::FindDirectChildrenOnly));
}

namespace detail {

// The test function and data row running now. A watch acts only in the one
// it was armed in: its act holds that function's locals, and the window it
// was meant for cannot come in another, however late its timer runs on a
// busy machine.
inline QByteArray currentTestRun()
{
    return QByteArray(QTest::currentTestFunction()) + '\0' + QByteArray(QTest::currentDataTag());
}

} // namespace detail

// One armed watch. cancel() ends it, when it has neither acted nor ended
// yet: for a helper whose act holds the helper's own locals.
class ModalWatch {
public:
    ModalWatch() = default;
    explicit ModalWatch(QTimer* timer) : m_timer(timer) {}

    void cancel()
    {
        if (!m_timer)
            return;
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }

private:
    QPointer<QTimer> m_timer;
};

// Cancels the watch as it goes out of scope.
class ModalWatchScope {
public:
    explicit ModalWatchScope(ModalWatch watch) : m_watch(watch) {}
    ~ModalWatchScope() { m_watch.cancel(); }
    ModalWatchScope(const ModalWatchScope&) = delete;
    ModalWatchScope& operator=(const ModalWatchScope&) = delete;

private:
    ModalWatch m_watch;
};

// Runs `act` on the first modal window that `wanted` accepts, polling until
// one opens, waitMs pass or `over` says the window it was meant for can no
// longer come (then nothing runs: the test's own check of what act should
// have done fails it). The watch ends with the test function (and data row)
// that armed it, or sooner; past its bound it never acts, whatever window
// is up then.
inline ModalWatch onModal(std::function<bool(QWidget*)> wanted, std::function<void(QWidget*)> act, int waitMs,
                          std::function<bool()> over = {})
{
    watchModalWindows();
    auto* timer = new QTimer(detail::modalCallbackOwner());
    timer->setInterval(10);
    const QDeadlineTimer deadline(waitMs);
    const QByteArray armedIn = detail::currentTestRun();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, wanted, act, deadline, over, armedIn] {
        const auto end = [timer] {
            timer->stop();
            timer->deleteLater();
        };
        if (detail::currentTestRun() != armedIn || deadline.hasExpired() || (over && over())) {
            end();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !wanted(modal))
            return;
        end();
        const detail::AnsweringWindow answering(modal);
        act(modal);
    });
    timer->start();
    return ModalWatch(timer);
}

// Runs `act` on the next modal dialog as soon as it is open; polls until one
// opens, for at most waitMs.
inline ModalWatch whenModal(std::function<void(QWidget*)> act, int waitMs = 10000)
{
    return onModal([](QWidget*) { return true; }, std::move(act), waitMs);
}

// Runs `act` on the next modal window other than the one open now (a box
// the open window is about to open), for at most waitMs, and only while the
// window open now stays: once it is closed, a window of a later step is not
// the box this was meant for.
inline ModalWatch whenNextModal(std::function<void(QWidget*)> act, int waitMs = 10000)
{
    QWidget* open = QApplication::activeModalWidget();
    const QPointer<QWidget> current = open;
    return onModal([current](QWidget* modal) { return modal != current.data(); }, std::move(act), waitMs,
                   [current, open] { return open && (!current || !current->isVisible()); });
}

// Runs check on the modal window once it is up, then closes it (when check
// has not ended it); a window that never opens fails the test instead of
// hanging it. The wait is generous: on a loaded machine a window can take
// well over a second to come up.
inline ModalWatch whileModal(const std::function<void(QWidget*)>& check, int waitMs = 10000)
{
    return onModal([](QWidget*) { return true; },
            [check](QWidget* modal) {
                const QPointer<QWidget> window = modal;
                check(modal);
                if (window && window->isVisible())
                    window->close();
            },
            waitMs);
}

// Fires `action` in `from` and hands the modal window it opens to `look`,
// which says what is wrong with it (and may open further windows) before
// the window is closed. A missing action, or one that opens no window, is
// wrong too.
inline QStringList visitModal(QWidget* from, const char* action,
                              const std::function<QStringList(QWidget*)>& look)
{
    QStringList found;
    bool opened = false;
    const ModalWatchScope watch(whileModal([&](QWidget* w) {
        opened = true;
        found << look(w);
    }));
    QAction* a = item(from, action);
    if (!a)
        return {QStringLiteral("no action %1").arg(QLatin1String(action))};
    a->trigger();
    if (!opened)
        found << QStringLiteral("%1 opened no window").arg(QLatin1String(action));
    return found;
}

// While it lives, a window of one of these object names that opens is
// closed at once and its name kept: a test that expects none of them fails
// on opened() instead of waiting on a modal window nobody answers.
class WindowsRefused : public QObject {
public:
    explicit WindowsRefused(QStringList names) : m_names(std::move(names)) { qApp->installEventFilter(this); }
    ~WindowsRefused() override { qApp->removeEventFilter(this); }
    WindowsRefused(const WindowsRefused&) = delete;
    WindowsRefused& operator=(const WindowsRefused&) = delete;

    QStringList opened() const { return m_opened; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && m_names.contains(w->objectName())) {
                m_opened << w->objectName();
                QTimer::singleShot(0, w, [w] { w->close(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QStringList m_names;
    QStringList m_opened;
};

// Closes the window when it goes out of scope, unless it is closed already.
struct CloseAtEnd {
    QWidget* window;
    ~CloseAtEnd()
    {
        if (window->isVisible())
            window->close();
    }
};

// Runs check on `window` once `execute` has shown it modally, then closes
// it; the test fails when the window never came up.
template <typename W>
void whileExecuting(W& window, const std::function<void(W&)>& check, const std::function<void()>& execute)
{
    bool ran = false;
    const ModalWatchScope watch(whenModal([&](QWidget*) {
        CloseAtEnd closer{&window};
        ran = true;
        check(window);
    }));
    execute();
    QVERIFY(ran);
}

// Selects the rows at the given places of the window's list, the first of
// them current.
inline void selectRows(QWidget* window, const char* listName, std::initializer_list<int> rows)
{
    auto* list = window->findChild<TListView*>(QString::fromLatin1(listName));
    QVERIFY(list);
    list->clearSelection();
    for (int r : rows)
        if (QTreeWidgetItem* row = list->Row(r))
            row->setSelected(true);
    if (rows.size())
        list->setCurrentItem(list->Row(*rows.begin()), 0, QItemSelectionModel::NoUpdate);
}

// The texts of one column of the list, top to bottom.
inline QStringList columnTexts(TListView* list, int column)
{
    QStringList out;
    for (int i = 0; i < list->RowCount(); ++i)
        out << list->Row(i)->text(column);
    return out;
}

// The texts of the boxes shown since the dialog script was set (or cleared).
inline QStringList shownTexts()
{
    QStringList texts;
    for (const qv::ShownBox& box : qv::shownBoxes())
        texts << box.text;
    return texts;
}

// The bytes of the file; none when it cannot be read.
inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The folder that receives the tests' window pictures, named by
// QUORVEX_SCREENSHOT_DIR; without it no test writes a picture anywhere.
// What a one-line box keeps when a character of two units (and more text)
// comes in by paste and by an input method, with one unit of room left.
// Each comes back: a box that cuts by units would keep half of the pair.
inline QStringList arrivalsAtTheLimit(QLineEdit* box)
{
    const QString incoming = QString::fromUtf16(u"\U0001F6E1") + QStringLiteral("tail");
    QStringList kept;
    for (int how = 0; how < 2; ++how) {
        box->setText(QString(box->maxLength() - 1, QLatin1Char('x')));
        box->end(false);
        if (how == 0) {
            QGuiApplication::clipboard()->setText(incoming);
            box->paste();
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(incoming);
            QCoreApplication::sendEvent(box, &commit);
        }
        kept << box->text();
    }
    return kept;
}

// The control that has the focus in a window just opened (waited for), and
// the one a Tab then moves it to: their object names, empty where none has it.
inline QStringList focusThenTab()
{
    // A window where nothing takes the focus says so below: an empty name.
    if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }))
        return {QString(), QString()};
    const auto focused = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    const QString first = focused();
    if (QApplication::focusWidget())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return {first, focused()};
}

inline QString shotDir()
{
    return qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
}

// Saves a picture of the window as <name>.png in that folder, when one is set.
inline void shoot(QWidget* w, const QString& name)
{
    const QString dir = shotDir();
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace qvtest
