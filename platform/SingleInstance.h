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
#include <QObject>
#include <QString>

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

    // Asks a running copy to come to the front; true when one answered.
    bool activateRunningInstance(int timeoutMs = 5000);
    // Starts listening; false when the socket cannot be made or another copy
    // answers on it. A socket left behind by a copy that ended abnormally is
    // removed first.
    bool listen();

    static QString nameFor(const QString& applicationClass, const QString& title);

Q_SIGNALS:
    // A later copy asked this one to come to the front.
    void activationRequested();

private:
    QString m_serverName;
    QThread* m_thread = nullptr;   // the listening thread, once listening
    int m_listenFd = -1;
    int m_wakeRead = -1;           // the listening thread ends when
    int m_wakeWrite = -1;          // this pipe is written to
};

// Brings the application's active modal window, or else the given main
// window, to the front: restored when minimised, raised and activated.
void bringToFront(QWidget* mainWindow);

} // namespace qv
