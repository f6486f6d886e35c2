#pragma once
// Moving the stored data to and from .reg files through the registry editor,
// run as a separate program with an argument list.
#include <QString>
#include <QStringList>

struct RegistryTransferResult {
    // 0 on success; else the editor's exit code, the code of a failed start
    // (2 program not found, 87 bad parameters) or 259 for an export still
    // running after the wait.
    int Code = 0;
    // Why it failed, for the player: what the editor wrote on standard error,
    // or a description of the start failure or the timeout. Empty on success.
    QString Message;

    bool Succeeded() const { return Code == 0; }
    // The lead ("Error exporting registry file"), ": " and the reason.
    QString FailureText(const QString& lead) const;
};

// How the registry editor is found and waited for; the defaults are the
// program's. Tests point Editor at a stand-in program.
struct RegistryTransferOptions {
    QString Editor = QStringLiteral("regedit.exe");
    int ExportWaitMs = 10000;
};

// The kind is the export choice: 1 inventory, 2 trade values, 4 squads.
// The key exported for a kind, below the root: "Software\\Quorvex\\Mercavia"
// for 2, "...\\Squads" for 4, "...\\Inventory" for any other kind.
QString ExportKeyPath(int kind);
// The file name the export dialog suggests for a kind: "Quorvex Inventory.reg",
// "Quorvex Mercavia.reg" or "Quorvex Squads.reg".
QString ExportFileSuggestion(int kind);

// The arguments handed to the editor, one per element.
QStringList ExportArguments(int kind, const QString& fileName);
QStringList ImportArguments(const QString& fileName);

// Exports the kind's key tree into the file, run from the current directory.
// An editor still running after the wait counts as failed.
RegistryTransferResult ExportRegistryFile(int kind, const QString& fileName,
                                          const RegistryTransferOptions& options = {});

// Imports the file silently, run from the system directory. An import is one
// transaction in the editor, so it is waited for until it ends: reporting it
// as failed while it still applies would be wrong.
RegistryTransferResult ImportRegistryFile(const QString& fileName,
                                          const RegistryTransferOptions& options = {});
