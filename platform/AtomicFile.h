#pragma once
// Writing a whole file at once: the bytes go to a temporary file beside the
// target, which replaces the target only when everything was written. A
// failed write leaves the file as it was (or absent), never half written.
#include <QByteArray>
#include <QString>

namespace qv {

// Writes bytes as the whole content of path. False on any failure, with the
// system's reason in *error (when given) and errno set by the step that
// failed; the old file then stays untouched.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace qv
