/*
 * Reads a file's bytes; for an uncompressed, non-empty Qt resource they view its memory without
 * copying, with *inPlace set, else QFile reads them.
 */
#include "platform/CompactBytes.h"

#include <QFile>
#include <QResource>

namespace qv {

bool builtFileBytes(const QString& path, QByteArray* bytes, bool* inPlace)
{
    *inPlace = false;
    if (path.startsWith(QLatin1Char(':'))) {
        const QResource resource(path);
        if (resource.isValid() && resource.size() > 0
            && resource.compressionAlgorithm() == QResource::NoCompression && resource.data()) {
            *bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
            *inPlace = true;
            return true;
        }
    }
    // Compressed or empty resources and plain paths are copied in here.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return true;
}

} // namespace qv
