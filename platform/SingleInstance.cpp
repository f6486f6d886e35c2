#include "platform/SingleInstance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

namespace qv {

namespace {
const QByteArray kActivate = QByteArrayLiteral("activate\n");
const QByteArray kAnswer = QByteArrayLiteral("ok\n");

QString runtimeDirectory()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    return dir;
}

// Lives on the listening thread: answers every request at once, whatever the
// main thread is doing, and passes the request on to it.
class Listener : public QObject {
    Q_OBJECT
public:
    bool listen(const QString& name)
    {
        delete m_server;
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!m_server->listen(name))
            return false;
        connect(m_server, &QLocalServer::newConnection, this, &Listener::onNewConnection);
        return true;
    }

Q_SIGNALS:
    void requested();

private:
    void onNewConnection()
    {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                while (socket->canReadLine()) {
                    if (socket->readLine() == kActivate) {
                        socket->write(kAnswer);
                        socket->flush();
                        Q_EMIT requested();
                    }
                }
            });
        }
    }

    QLocalServer* m_server = nullptr;
};
} // namespace

QString SingleInstance::nameFor(const QString& applicationClass, const QString& title)
{
    const QString overridden = qEnvironmentVariable("QUORVEX_INSTANCE_NAME");
    QString base;
    if (!overridden.isEmpty()) {
        base = overridden;
    } else {
        // The title holds characters that do not belong in a file name; a
        // hash keeps the name short and stable.
        const QByteArray hash = QCryptographicHash::hash((applicationClass + QLatin1Char('|') + title).toUtf8(),
                                                         QCryptographicHash::Sha1)
                                    .toHex()
                                    .left(16);
        base = applicationClass + QLatin1Char('-') + QString::fromLatin1(hash);
    }
    QString safe;
    for (const QChar c : base)
        safe.append(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') ? c : QLatin1Char('_'));
    // A local socket path is limited to about 100 bytes.
    return runtimeDirectory() + QLatin1Char('/') + safe.left(60) + QStringLiteral(".instance");
}

SingleInstance::SingleInstance(const QString& applicationClass, const QString& title, QObject* parent)
    : QObject(parent)
    , m_serverName(nameFor(applicationClass, title))
{
}

SingleInstance::~SingleInstance()
{
    if (m_thread) {
        // The listener and its server are deleted on their own thread.
        m_thread->quit();
        m_thread->wait();
    }
}

bool SingleInstance::activateRunningInstance(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running copy answers once it has taken the request; a socket that
    // accepts but never answers is not a running copy of ours.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine() == kAnswer;
}

bool SingleInstance::listen()
{
    if (m_thread)
        return true;
    auto* thread = new QThread(this);
    auto* listener = new Listener;
    listener->moveToThread(thread);
    connect(thread, &QThread::finished, listener, &QObject::deleteLater);
    // Queued to this object's thread: the window is raised by the main thread.
    connect(listener, &Listener::requested, this, &SingleInstance::activationRequested, Qt::QueuedConnection);
    thread->start();

    const auto listenThere = [listener, this] {
        bool ok = false;
        QMetaObject::invokeMethod(
            listener, [&ok, listener, this] { ok = listener->listen(m_serverName); }, Qt::BlockingQueuedConnection);
        return ok;
    };
    bool ok = listenThere();
    // Only a socket file that nobody answers on is stale.
    if (!ok && !activateRunningInstance(500)) {
        QLocalServer::removeServer(m_serverName);
        ok = listenThere();
    }
    if (!ok) {
        thread->quit();
        thread->wait();
        delete thread;
        return false;
    }
    m_thread = thread;
    return true;
}

void bringToFront(QWidget* mainWindow)
{
    QWidget* target = QApplication::activeModalWidget();
    if (!target)
        target = mainWindow;
    if (!target)
        return;
    if (target->isMinimized())
        target->showNormal();
    else if (!target->isVisible())
        target->show();
    target->raise();
    target->activateWindow();
}

} // namespace qv

#include "SingleInstance.moc"
