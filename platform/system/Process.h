#pragma once
// Starting a program and waiting for it, with the Win32 result codes the
// callers expect. A program is always started with an argument list and no
// shell, so no argument can change what runs.
#include <QString>
#include <QStringList>

namespace qv {

constexpr int kErrorFileNotFound = 2;
constexpr int kErrorPathNotFound = 3;
constexpr int kErrorAccessDenied = 5;
constexpr int kErrorInvalidParameter = 87;
constexpr int kErrorDirectory = 267;
constexpr int kStillActive = 259;

// A bare program name is looked up in the application directory first, then
// on PATH; "regedit.exe" names our own registry editor.
QString resolveProgram(const QString& program);

struct ProcessResult {
    int code = 0;           // exit code, kStillActive, or a start error code
    bool started = false;
    QString errorOutput;    // what the program wrote on standard error
};

// Empty program or working directory: kErrorInvalidParameter; a program that
// cannot be found: kErrorFileNotFound (kErrorPathNotFound when its folder is
// missing); a working directory that does not exist: kErrorDirectory. With
// wait, waits at most timeoutMs (negative: no limit) and gives kStillActive when the program still runs;
// the program is left running then, as the system leaves it. Without wait the
// result is kStillActive once it started. A program ended by a signal gives
// 128 plus the signal number.
ProcessResult runProgram(const QString& workingDirectory, const QString& program,
                         const QStringList& arguments, bool wait, int timeoutMs);

// The message text the system gives for a Win32 error code, without the
// line break that ends it (empty when the system has none).
QString systemErrorText(int code);

// The platform's last error code: set by runProgram (its start error, or 0
// once the program started) and by callers that map a failed file operation.
int lastSystemError();
void setLastSystemError(int code);
// The Win32 error code that stands for a C library errno value.
int systemErrorFromErrno(int err);

} // namespace qv
