#include "platform/AtomicFile.h"

#include <QSaveFile>
#include <cerrno>

namespace qv {

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    bool written = false;
    int failure = 0;
    {
        QSaveFile file(path);
        errno = 0;
        written = file.open(QIODevice::WriteOnly);
        if (written && file.write(bytes) != bytes.size()) {
            written = false;
            failure = errno;
            file.cancelWriting();
        } else if (written) {
            errno = 0;
            written = file.commit();
        }
        if (!written && failure == 0)
            failure = errno;
        if (!written && error)
            *error = file.errorString();
    }   // the temporary file of a failed write is gone here
    if (!written)
        errno = failure;
    return written;
}

} // namespace qv
