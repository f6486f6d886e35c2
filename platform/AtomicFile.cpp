#include "platform/AtomicFile.h"

#include <QSaveFile>

namespace qv {

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written && file.write(bytes) != bytes.size()) {
        written = false;
        file.cancelWriting();
    }
    if (written)
        written = file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

} // namespace qv
