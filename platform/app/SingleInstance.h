#pragma once
// One running copy per user session. The first copy listens on a local socket
// in the user's runtime directory; a later copy connects, asks the first one
// to come to the front and ends. The socket's name comes from the
// application's class and title, or from $QUORVEX_INSTANCE_NAME when set
// (tests give each test its own, so parallel tests never meet).
//
// The socket is served on a thread of its own: the main thread is busy for a
// while at start (the catalogue loads before the first event loop runs), and
// a later copy started meanwhile must still get its answer, or it would take
// the socket over and run as a second copy.
//
// A copy whose main window has closed may still be busy ending (writing what
// it keeps of the session, waiting for another program's lock): it answers
// that it is ending, and a later start waits for it to end and then runs,
// rather than ending itself with no window shown anywhere.
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class QThread;
class QWidget;

namespace qv {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& applicationClass, const QString& title,
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // Full path of the socket.
    QString serverName() const { return m_serverName; }

    // What answered on the socket to a request to come to the front.
    enum class Answer {
        None,      // nobody, or not a copy of ours
        Running,   // a running copy took the request
        Ending,    // a copy whose window has gone and that is ending
    };
    Answer askRunningInstance(int timeoutMs = 5000);
    // Asks a running copy to come to the front; true when one took it.
    bool activateRunningInstance(int timeoutMs = 5000) { return askRunningInstance(timeoutMs) == Answer::Running; }
    // Waits until no copy listens on the socket any more; false when one
    // still does after `timeoutMs`.
    bool waitUntilNoneListens(int timeoutMs);
    // Starts listening; false when the socket cannot be made or another copy
    // answers on it. A socket left behind by a copy that ended abnormally is
    // removed first.
    bool listen();

    static QString nameFor(const QString& applicationClass, const QString& title);

    // From now on a later copy is told that this one is ending. Requests
    // still reach activationRequested (a box this copy shows as it ends may
    // come to the front).
    void setEnding() { m_ending.store(true); }
    bool isEnding() const { return m_ending.load(); }

Q_SIGNALS:
    // A later copy asked this one to come to the front.
    void activationRequested();

private:
    QString m_serverName;
    QThread* m_thread = nullptr;   // the listening thread, once listening
    int m_listenFd = -1;
    int m_wakeRead = -1;           // the listening thread ends when
    int m_wakeWrite = -1;          // this pipe is written to
    // Read by the listening thread, which answers by it.
    std::atomic<bool> m_ending{false};
};

// How a start goes on, by claimSingleInstance().
enum class StartDecision {
    Run,        // this copy listens (or no socket can be made): it runs
    HandedOver, // a running copy took the request to come to the front: end
    GaveUp,     // a copy still ending did not end, and the player let go
};
// A start's part in keeping one copy per session: hands over to a running
// copy, or listens as the one copy. A copy that is still ending is waited
// for, `endingWaitMs` at a time; whenever that passes, `waitAgain` is asked
// (it tells the player why the start waits) and false gives up.
StartDecision claimSingleInstance(SingleInstance& instance, int endingWaitMs, const std::function<bool()>& waitAgain);

// Brings the application's active modal window, or else the given main
// window, to the front: restored when minimised, raised and activated.
void bringToFront(QWidget* mainWindow);

} // namespace qv
