#pragma once
// Writing a whole file at once: the bytes go to a temporary file beside the
// target, which replaces the target only when everything was written. A
// failed write leaves the file as it was (or absent), never half written.
#include <QByteArray>
#include <QString>
#include <functional>

namespace qv {

// Writes bytes as the whole content of path. False on any failure, with the
// system's reason in *error (when given) and errno set by the step that
// failed; the old file then stays untouched.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// A write killed half-way leaves its temporary beside the target: the
// target's name, a dot and six letters or digits ("QuorvexCustoms.ini.Ab3dE9").
// Removes those of the files whose names isOurs accepts, in the directory,
// when nothing has written to them for staleSeconds (a write in progress is
// never older than that). Returns how many were removed.
inline constexpr int StaleTemporarySeconds = 600;
int removeStaleTemporaries(const QString& directory, const std::function<bool(const QString&)>& isOurs,
                           int staleSeconds = StaleTemporarySeconds);
// The target name a temporary of a write stands for, or an empty text when
// the name is not one of a temporary.
QString temporaryTargetName(const QString& fileName);

} // namespace qv
