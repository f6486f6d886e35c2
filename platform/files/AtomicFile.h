#pragma once
// Writing a whole file at once: the bytes go to a temporary file beside the
// target, which replaces the target only when everything was written and
// flushed to the disk. A failed write (a full disk among others) leaves the
// file as it was (or absent), never half written, and says why.
#include <QByteArray>
#include <QString>
#include <functional>

namespace qv {

// Writes bytes as the whole content of path. False on any failure, with the
// reason in *error (when given) and errno set by the step that failed; the
// old file then stays untouched and no temporary is left.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The text that tells the player why a file operation failed with errno err.
QString fileErrorText(int err);

// Where the system lets it, the new content is written to a file without a
// name, which gets one only for the moment it takes the target's place. Where
// it does not, the temporary is named for the whole write. Either way its
// name is one no player gives a file: a dot, the target's name,
// ".quorvex-save-" and six letters or digits
// (".QuorvexCustoms.ini.quorvex-save-Ab3dE9"). A write killed at that moment
// leaves it behind; removeStaleTemporaries removes those of the targets that
// isOurs accepts, in the directory, when nothing has written to them for
// staleSeconds (a write in progress is never older than that). Any other
// file, whatever its name, stays. Returns how many were removed.
inline constexpr int StaleTemporarySeconds = 600;
int removeStaleTemporaries(const QString& directory, const std::function<bool(const QString&)>& isOurs,
                           int staleSeconds = StaleTemporarySeconds);
// The target name a temporary of a write stands for, or an empty text when
// the name is not one of a temporary.
QString temporaryTargetName(const QString& fileName);

// A failure planted in a write, for tests: called before each step with the
// step and how many times it was reached in this write (from 1); a non-zero
// result makes the step fail with that errno, as the system would.
// Permissions is the new file taking the old one's: a file system that keeps
// none (FAT) refuses it, and the save goes on without them.
enum class AtomicWriteStep { Permissions, Write, Sync, Replace };
using AtomicWriteFault = std::function<int(AtomicWriteStep step, int count)>;
void setAtomicWriteFault(AtomicWriteFault fault);
// The most bytes one system write is given: a file larger than this is
// written in several, so a test can fail the second after the first went in.
inline constexpr qsizetype AtomicWriteChunk = 4096;

} // namespace qv
