#pragma once
// Starting a program and waiting for it, with the Win32 result codes the
// callers expect. A program is always started with an argument list and no
// shell, so no argument can change what runs.
#include <QString>
#include <QStringList>

namespace qv {

constexpr int kErrorFileNotFound = 2;
constexpr int kErrorInvalidParameter = 87;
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
// cannot be found: kErrorFileNotFound. With wait, waits at most timeoutMs
// (negative: no limit) and gives kStillActive when the program still runs.
ProcessResult runProgram(const QString& workingDirectory, const QString& program,
                         const QStringList& arguments, bool wait, int timeoutMs);

// The message text the system gives for a Win32 error code (empty when none).
QString systemErrorText(int code);

} // namespace qv
