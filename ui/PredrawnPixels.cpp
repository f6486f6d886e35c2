#include "ui/PredrawnPixels.h"

#include <QResource>

QByteArray PredrawnPixelsOf(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray out;
    out.reserve(qsizetype(pixels.width()) * pixels.height() * 4);
    for (int y = 0; y < pixels.height(); ++y)
        out.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), qsizetype(pixels.width()) * 4);
    return out;
}

QImage PredrawnImage(const QString& resource, int index, int count, int width, int height)
{
    if (index < 0 || index >= count || width <= 0 || height <= 0)
        return QImage();
    const QResource found(resource);
    const qsizetype bytesPerImage = qsizetype(width) * height * 4;
    if (!found.isValid() || !found.data() || found.compressionAlgorithm() != QResource::NoCompression
        || found.size() != bytesPerImage * count)
        return QImage();
    // A copy of its own: a start hands the pages of the program's data back
    // to the kernel once its catalogue is loaded, and an image left pointing
    // into them would read them back from the file, many pages at a time,
    // at every paint. One sheet of a size is a few dozen kilobytes.
    return QImage(found.data() + index * bytesPerImage, width, height, width * 4, QImage::Format_ARGB32_Premultiplied)
        .copy();
}
