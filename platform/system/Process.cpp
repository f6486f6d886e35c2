/*
 * Runs other programs through posix_spawn and reports the outcome as Win32-style error codes,
 * which are also kept in a process-wide last error that lastSystemError() reads. resolveProgram()
 * turns a name into a path: regedit maps to the application folder, a name with a slash resolves
 * against the current directory, and a bare name is looked up in the application folder and then
 * on PATH. runProgram() resolves the program, checks the path, spawns the child and optionally
 * waits for it. A child that is not waited for, or is still running when the wait ends, is kept in
 * a list, and each later runProgram() call reaps whatever in that list has ended.
 */
#include "platform/system/Process.h"

#include "platform/system/SystemInfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qv {

namespace {

// Set by failed() and cleared to 0 once a child starts; shared by every thread of the process.
int g_lastError = 0;

// Programs left running (no wait, or still running after the wait); they are
// reaped on later calls so that none stays a zombie for long.
std::vector<pid_t>& pendingChildren()
{
    static std::vector<pid_t> pids;
    return pids;
}

// A pid leaves the list once waitpid reports it ended, or with ECHILD when it is no longer a child
// to wait for; a child still running (r == 0) stays.
void reapPending()
{
    auto& pids = pendingChildren();
    for (auto it = pids.begin(); it != pids.end();) {
        int status = 0;
        const pid_t r = waitpid(*it, &status, WNOHANG);
        if (r == *it || (r < 0 && errno == ECHILD))
            it = pids.erase(it);
        else
            ++it;
    }
}

// Follows the shell convention for a child killed by a signal: SIGKILL (9) gives 128 + 9 = 137.
// Any other status gives 1.
int exitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}

// Splits milliseconds into seconds and nanoseconds: 1500 ms gives 1 s and 500,000,000 ns.
void sleepMs(int ms)
{
    timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

ProcessResult failed(int code)
{
    ProcessResult result;
    result.code = code;
    g_lastError = code;
    return result;
}

bool isExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString resolveProgram(const QString& program)
{
    QString name = program.trimmed();
    if (name.isEmpty())
        return QString();
    // Returned without checking that the file exists; runProgram() checks it next.
    if (name.compare(QLatin1String("regedit.exe"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("regedit"), Qt::CaseInsensitive) == 0)
        return applicationDirectory() + QStringLiteral("/regedit");
    if (name.contains(QLatin1Char('/')))
        return QDir::cleanPath(QDir::current().absoluteFilePath(name));

    // For "tool.exe" the candidates are "tool.exe" then "tool", and both are tried in the
    // application folder before either is searched on PATH.
    QStringList candidates{name};
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        candidates << name.left(name.size() - 4);
    for (const QString& candidate : candidates) {
        const QString local = applicationDirectory() + QLatin1Char('/') + candidate;
        if (isExecutableFile(local))
            return local;
    }
    for (const QString& candidate : candidates) {
        const QString found = QStandardPaths::findExecutable(candidate);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

ProcessResult runProgram(const QString& workingDirectory, const QString& program,
                         const QStringList& arguments, bool wait, int timeoutMs)
{
    reapPending();
    if (program.trimmed().isEmpty() || workingDirectory.isEmpty())
        return failed(kErrorInvalidParameter);
    if (!QFileInfo(workingDirectory).isDir())
        return failed(kErrorDirectory);

    const QString path = resolveProgram(program);
    if (path.isEmpty())
        return failed(kErrorFileNotFound);
    const QFileInfo info(path);
    // A missing file gives FileNotFound when its folder exists, else PathNotFound.
    if (!info.exists())
        return failed(QFileInfo(info.absolutePath()).isDir() ? kErrorFileNotFound : kErrorPathNotFound);
    if (!info.isFile() || !info.isExecutable())
        return failed(kErrorAccessDenied);

    // What the program writes on standard error goes to an unlinked file, so
    // a program left running can go on writing without a reader.
    QTemporaryFile errorFile(QDir::tempPath() + QStringLiteral("/quorvex-stderr-XXXXXX"));
    // When no temporary file opens, the child inherits this process's standard error and
    // errorOutput stays empty.
    const bool captureErrors = errorFile.open();

    const QByteArray programBytes = QFile::encodeName(path);
    const QByteArray directoryBytes = QFile::encodeName(workingDirectory);
    std::vector<QByteArray> argBytes;
    // argv[0] is the resolved path, not the name the caller gave.
    argBytes.push_back(programBytes);
    for (const QString& a : arguments)
        argBytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    // argv points into the buffers of argBytes, so argBytes must not change until posix_spawn
    // returns.
    for (QByteArray& a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads /dev/null, so it never takes input from the caller's terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (captureErrors)
        posix_spawn_file_actions_adddup2(&actions, errorFile.handle(), STDERR_FILENO);
    // Only the child changes directory; this process keeps its own.
    posix_spawn_file_actions_addchdir_np(&actions, directoryBytes.constData());

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Children start with the default signal dispositions, as a new process would.
    sigset_t defaults;
    sigemptyset(&defaults);
    // An ignored SIGPIPE would otherwise stay ignored across exec, so it is reset to its default
    // in the child.
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int spawnError = posix_spawn(&pid, programBytes.constData(), &actions, &attributes,
                                       argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawnError != 0)
        return failed(systemErrorFromErrno(spawnError));

    ProcessResult result;
    result.started = true;
    // Stays kStillActive whenever the exit of the child is not known when the call returns.
    result.code = kStillActive;
    g_lastError = 0;
    if (!wait) {
        pendingChildren().push_back(pid);
        return result;
    }

    int status = 0;
    bool ended = false;
    // A negative timeout waits without limit and retries a wait cut short by a signal.
    if (timeoutMs < 0) {
        pid_t r;
        do {
            r = waitpid(pid, &status, 0);
        } while (r < 0 && errno == EINTR);
        ended = r == pid;
    } else {
        QElapsedTimer timer;
        timer.start();
        // Polls at most every 5 ms: a 12 ms timeout sleeps about 5, 5 and then 2 ms. A waitpid
        // error other than EINTR ends the loop with ended false.
        for (;;) {
            const pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid) {
                ended = true;
                break;
            }
            if (r < 0 && errno != EINTR)
                break;
            const qint64 left = timeoutMs - timer.elapsed();
            if (left <= 0)
                break;
            sleepMs(int(qMin<qint64>(left, 5)));
        }
    }
    // The child's standard error is not read here; the temporary file goes when errorFile is
    // destroyed.
    if (!ended) {
        pendingChildren().push_back(pid);
        return result;
    }
    result.code = exitCodeOf(status);
    // The child's writes move the offset of the open file it shares with this process, so the file
    // is read from its start.
    if (captureErrors && errorFile.seek(0))
        result.errorOutput = QString::fromLocal8Bit(errorFile.readAll());
    return result;
}

// Win32 message texts by code. The text for 193 keeps "%1" for the caller to fill in, and an
// unlisted code gives an empty string.
QString systemErrorText(int code)
{
    switch (code) {
    case 0: return QStringLiteral("The operation completed successfully.");
    case 1: return QStringLiteral("Incorrect function.");
    case 2: return QStringLiteral("The system cannot find the file specified.");
    case 3: return QStringLiteral("The system cannot find the path specified.");
    case 5: return QStringLiteral("Access is denied.");
    case 8: return QStringLiteral("Not enough memory resources are available to process this command.");
    case 13: return QStringLiteral("The data is invalid.");
    case 29: return QStringLiteral("The system cannot write to the specified device.");
    case 32: return QStringLiteral("The process cannot access the file because it is being used by another process.");
    case 80: return QStringLiteral("The file exists.");
    case 87: return QStringLiteral("The parameter is incorrect.");
    case 112: return QStringLiteral("There is not enough space on the disk.");
    case 193: return QStringLiteral("%1 is not a valid Win32 application.");
    case 206: return QStringLiteral("The filename or extension is too long.");
    case 259: return QStringLiteral("No more data is available.");
    case 267: return QStringLiteral("The directory name is invalid.");
    case 1117: return QStringLiteral("The request could not be performed because of an I/O device error.");
    default: return QString();
    }
}

int lastSystemError()
{
    return g_lastError;
}

void setLastSystemError(int code)
{
    g_lastError = code;
}

// Maps a POSIX errno to the nearest Win32 code. ETXTBSY, for an executable open for writing, gives
// 32, and any unlisted errno gives 1117.
int systemErrorFromErrno(int err)
{
    switch (err) {
    case 0: return 0;
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kErrorAccessDenied;
    case ENOMEM: return 8;
    case EBUSY:
    case ETXTBSY: return 32;
    case EEXIST: return 80;
    case EINVAL: return kErrorInvalidParameter;
    case ENOSPC:
    case EDQUOT: return 112;
    case ENOEXEC: return 193;
    case ENAMETOOLONG: return 206;
    default: return 1117;
    }
}

} // namespace qv
