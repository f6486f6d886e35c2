#include "platform/app/SingleInstance.h"

#include "platform/widgets/ModalWindows.h"
#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The socket is a plain local socket of the system's, not one of Qt's
// network module: that module, and the security and proxy libraries it
// loads with it, cost every start one and a half megabytes and the time to
// load them, for two short lines between two copies.
namespace qv {

namespace {
const QByteArray kActivate = QByteArrayLiteral("activate\n");

// The socket of the copy that listens, for the signals that ask a program
// to end (the session's logout, a terminal's Ctrl+C, `kill`): the copy
// ends as the signal would end it, but takes its socket file with it, as a
// copy that closes does. A copy killed outright leaves it, and the next
// start removes it once nobody answers on it.
char g_socketPath[sizeof(sockaddr_un::sun_path)] = {};
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction g_previous[std::size(kEndingSignals)];

extern "C" void removeSocketAndEnd(int signal)
{
    if (g_socketPath[0] != '\0')
        ::unlink(g_socketPath);
    // Ended by the signal as before: its own default action.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void removeSocketOnEndingSignals(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (g_socketPath[0] != '\0' || encoded.size() >= qsizetype(sizeof g_socketPath))
        return;
    std::memcpy(g_socketPath, encoded.constData(), size_t(encoded.size()) + 1);
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
        // A signal the program was started to ignore (a hang-up under
        // nohup) stays ignored, at no moment handled: it is looked at
        // before anything is set.
        if (::sigaction(kEndingSignals[i], nullptr, &g_previous[i]) != 0
            || (!(g_previous[i].sa_flags & SA_SIGINFO) && g_previous[i].sa_handler == SIG_IGN))
            continue;
        struct sigaction action = {};
        action.sa_handler = &removeSocketAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(kEndingSignals[i], &action, nullptr);
    }
}

void keepSocketOnEndingSignals(const QString& path)
{
    if (g_socketPath[0] == '\0' || QFile::encodeName(path) != QByteArray(g_socketPath))
        return;
    for (size_t i = 0; i < std::size(kEndingSignals); ++i)
        ::sigaction(kEndingSignals[i], &g_previous[i], nullptr);
    g_socketPath[0] = '\0';
}
const QByteArray kAnswer = QByteArrayLiteral("ok\n");
const QByteArray kEndingAnswer = QByteArrayLiteral("ending\n");
// A line of the exchange is never longer; anything longer is not ours.
constexpr qsizetype kLongestLine = 64;

QString runtimeDirectory()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    return dir;
}

bool makeAddress(const QString& path, sockaddr_un* address)
{
    const QByteArray native = QFile::encodeName(path);
    std::memset(address, 0, sizeof *address);
    if (native.isEmpty() || native.size() >= qsizetype(sizeof address->sun_path))
        return false;
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, native.constData(), size_t(native.size()));
    return true;
}

// Waits until the descriptor is ready for `events`; false when the deadline
// passes first or the wait fails.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const qint64 left = deadline.remainingTime();
        const int r = ::poll(&p, 1, left < 0 ? -1 : int(std::min<qint64>(left, INT_MAX)));
        if (r > 0)
            return true;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

// One line, its end included, read before the deadline.
bool readLine(int fd, QByteArray* line, const QDeadlineTimer& deadline)
{
    line->clear();
    while (!line->endsWith('\n')) {
        if (line->size() > kLongestLine || !waitFor(fd, POLLIN, deadline))
            return false;
        char buffer[kLongestLine];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        line->append(buffer, n);
    }
    return true;
}

bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd, data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// A listening socket at `path`, readable and writable by the user only; -1
// with errno set when it cannot be made (EADDRINUSE: the file exists).
int bindSocket(const QString& path)
{
    sockaddr_un address;
    if (!makeAddress(path, &address)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 16) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// A socket connected to the one at `path`; -1 when nothing accepts there.
int connectSocket(const QString& path)
{
    sockaddr_un address;
    if (!makeAddress(path, &address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Serves the socket on a thread of its own: answers every request at once,
// whatever the main thread is doing, and passes the request on to it. Ends
// when its wake-up pipe is written to.
class Listener : public QThread {
    Q_OBJECT
public:
    Listener(int listenFd, int wakeFd, const std::atomic<bool>* ending, QObject* parent)
        : QThread(parent), m_listen(listenFd), m_wake(wakeFd), m_ending(ending)
    {
    }

Q_SIGNALS:
    void requested();

protected:
    void run() override
    {
        for (;;) {
            pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[1].revents != 0)
                return;
            if ((fds[0].revents & POLLIN) == 0)
                continue;
            const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            // A caller that connects and says nothing holds the others up
            // for two seconds at most.
            QByteArray line;
            if (readLine(client, &line, QDeadlineTimer(2000)) && line == kActivate
                && writeAll(client, m_ending->load() ? kEndingAnswer : kAnswer))
                Q_EMIT requested();
            ::close(client);
        }
    }

private:
    int m_listen;
    int m_wake;
    // The owner's: it outlives the thread, which it waits for as it goes.
    const std::atomic<bool>* m_ending;
};

// Whether something accepts connections on the socket: a copy listening,
// busy or not. Says nothing, so it asks nothing of that copy.
bool someoneListens(const QString& path)
{
    const int fd = connectSocket(path);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}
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
    if (!m_thread)
        return;
    const char wake = 1;
    while (::write(m_wakeWrite, &wake, 1) < 0 && errno == EINTR) {
    }
    m_thread->wait();
    ::close(m_listenFd);
    ::close(m_wakeRead);
    ::close(m_wakeWrite);
    // The socket file goes with the copy that listened on it.
    keepSocketOnEndingSignals(m_serverName);
    QFile::remove(m_serverName);
}

SingleInstance::Answer SingleInstance::askRunningInstance(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const int fd = connectSocket(m_serverName);
    if (fd < 0)
        return Answer::None;
    QByteArray line;
    // The running copy answers once it has taken the request; a socket that
    // accepts but never answers is not a running copy of ours.
    const bool answered = writeAll(fd, kActivate) && readLine(fd, &line, deadline);
    ::close(fd);
    if (answered && line == kAnswer)
        return Answer::Running;
    if (answered && line == kEndingAnswer)
        return Answer::Ending;
    return Answer::None;
}

bool SingleInstance::waitUntilNoneListens(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (someoneListens(m_serverName)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(quint64(std::min<qint64>(50, std::max<qint64>(1, deadline.remainingTime()))));
    }
    return true;
}

bool SingleInstance::listen()
{
    if (m_thread)
        return true;
    int fd = bindSocket(m_serverName);
    // Only a socket file that nobody answers on is stale.
    if (fd < 0 && errno == EADDRINUSE && askRunningInstance(500) == Answer::None) {
        QFile::remove(m_serverName);
        fd = bindSocket(m_serverName);
    }
    if (fd < 0)
        return false;
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) != 0) {
        ::close(fd);
        QFile::remove(m_serverName);
        return false;
    }
    m_listenFd = fd;
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    auto* listener = new Listener(m_listenFd, m_wakeRead, &m_ending, this);
    // Queued to this object's thread: the window is raised by the main thread.
    connect(listener, &Listener::requested, this, &SingleInstance::activationRequested, Qt::QueuedConnection);
    listener->start();
    m_thread = listener;
    removeSocketOnEndingSignals(m_serverName);
    return true;
}

StartDecision claimSingleInstance(SingleInstance& instance, int endingWaitMs, const std::function<bool()>& waitAgain)
{
    // Two copies started at the same moment: the one that loses the socket
    // asks the one that won it. A few rounds settle any such race; past
    // them the copy runs on its own rather than not at all.
    for (int round = 0; round < 4; ++round) {
        switch (instance.askRunningInstance()) {
        case SingleInstance::Answer::Running:
            return StartDecision::HandedOver;
        case SingleInstance::Answer::Ending:
            // Its window has gone: this start's window is the one to show,
            // once that copy has let go of the socket.
            while (!instance.waitUntilNoneListens(endingWaitMs)) {
                if (!waitAgain())
                    return StartDecision::GaveUp;
            }
            continue;
        case SingleInstance::Answer::None:
            if (instance.listen())
                return StartDecision::Run;
            continue;
        }
    }
    return StartDecision::Run;
}

void bringToFront(QWidget* mainWindow)
{
    QWidget* target = QApplication::activeModalWidget();
    if (!target)
        target = mainWindow;
    if (!target)
        return;
    if (target->isMinimized()) {
        // Back to the state it had before: a window minimised from
        // maximised comes back maximised, not as a normal window.
        target->setWindowState(target->windowState() & ~Qt::WindowMinimized);
        target->show();
    } else if (!target->isVisible())
        target->show();
    // Asked for by another copy of the program, not by a click: the last
    // event this copy read may be long past.
    activateWindowNow(target);
}

} // namespace qv

#include "SingleInstance.moc"

#include "moc_SingleInstance.cpp"
