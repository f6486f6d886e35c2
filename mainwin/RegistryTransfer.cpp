/*
 * Builds the registry editor's argument lists for exporting one key tree or importing a .reg file,
 * then runs the editor as its own process through qv::runProgram and turns the process result into
 * a RegistryTransferResult. Interpret tells a failed start, an export that outlived its wait and a
 * non-zero exit code apart, and gives each its own message. Export runs from the current directory
 * with a bounded wait; import runs from the root directory with a wait of -1.
 */
#include "mainwin/RegistryTransfer.h"

#include "model/Utilities.h"
#include "platform/system/Process.h"

#include <QDir>
#include <QThread>

namespace {

// Prefixed, with a backslash, to the key path of the export arguments.
const QString kRoot = QStringLiteral("HKEY_LOCAL_MACHINE");

QString CurrentDirectoryOrDot()
{
    const QString dir = QDir::currentPath();
    return dir.isEmpty() ? QStringLiteral(".") : dir;
}

// The directory the system's own programs run from.
QString SystemDirectoryOrDot()
{
    const QString dir = QDir::rootPath();
    return QDir(dir).exists() ? dir : QStringLiteral(".");
}

// Success needs both a started process and exit code 0. A process code of kStillActive counts as a
// timeout only when a wait was given: with -1 (import) it falls through as an ordinary exit code.
RegistryTransferResult Interpret(const qv::ProcessResult& run, int waitMs)
{
    RegistryTransferResult result;
    result.Code = run.code;
    if (run.code == 0 && run.started)
        return result;

    if (!run.started) {
        result.Message = qv::systemErrorText(run.code).trimmed();
        if (result.Message.isEmpty())
            result.Message = QStringLiteral("The registry editor could not be started (error %1).").arg(run.code);
    } else if (run.code == qv::kStillActive && waitMs >= 0) {
        // With a wait of 10000 ms this reads "10 seconds"; with 2500 ms, "2.5 seconds".
        result.Message = QStringLiteral("The registry editor did not finish within %1 seconds.")
                             .arg(QString::number(waitMs / 1000.0, 'g', 3));
    } else {
        // For example, standard error "Cannot import x.reg" and exit code 1 give "Cannot import
        // x.reg (exit code 1)".
        const QString said = run.errorOutput.trimmed();
        result.Message = said.isEmpty()
            ? QStringLiteral("The registry editor ended with exit code %1.").arg(run.code)
            : QStringLiteral("%1 (exit code %2)").arg(said, QString::number(run.code));
    }
    return result;
}

RegistryTransferResult RunEditor(const QString& workingDirectory, const QString& editor,
                                 const QStringList& arguments, int waitMs)
{
    // The editor is run directly with its arguments, never through a command
    // string, so a file name can hold any character without changing what runs.
    const qv::ProcessResult run = qv::runProgram(workingDirectory, editor, arguments, true, waitMs);
    if (run.code == qv::kErrorInvalidParameter && !run.started)
        DebugTrace(QStringLiteral("The incoming parameters were invalid"));
    else if (!run.started)
        DebugTrace(QStringLiteral("CreateProcess failed for %1 with an error code of %2").arg(editor, QString::number(run.code)));
    RegistryTransferResult result = Interpret(run, waitMs);
    QThread::msleep(1);
    return result;
}

} // namespace

QString RegistryTransferResult::FailureText(const QString& lead) const
{
    return lead + QStringLiteral(": ") + Message;
}

QString ExportKeyPath(int kind)
{
    switch (kind) {
    case 2:
        return QStringLiteral("Software\\Quorvex\\Mercavia");
    case 4:
        return QStringLiteral("Software\\Quorvex\\Squads");
    default:
        return QStringLiteral("Software\\Quorvex\\Inventory");
    }
}

QString ExportFileSuggestion(int kind)
{
    const QString key = ExportKeyPath(kind);
    // Kind 2 gives "Software\Quorvex\Mercavia"; the text after the last backslash, "Mercavia",
    // becomes "Quorvex Mercavia.reg".
    return QStringLiteral("Quorvex ") + key.mid(key.lastIndexOf(QLatin1Char('\\')) + 1) + QStringLiteral(".reg");
}

QStringList ExportArguments(int kind, const QString& fileName)
{
    // Kind 4 gives "/e", the file name and "HKEY_LOCAL_MACHINE\Software\Quorvex\Squads".
    return {QStringLiteral("/e"), fileName, kRoot + QLatin1Char('\\') + ExportKeyPath(kind)};
}

QStringList ImportArguments(const QString& fileName)
{
    return {QStringLiteral("/s"), fileName};
}

RegistryTransferResult ExportRegistryFile(int kind, const QString& fileName,
                                          const RegistryTransferOptions& options)
{
    // The default ExportWaitMs is 10000, so an export still running after 10 seconds reports
    // failure.
    return RunEditor(CurrentDirectoryOrDot(), options.Editor, ExportArguments(kind, fileName),
                     options.ExportWaitMs);
}

RegistryTransferResult ImportRegistryFile(const QString& fileName, const RegistryTransferOptions& options)
{
    return RunEditor(SystemDirectoryOrDot(), options.Editor, ImportArguments(fileName), -1);
}
