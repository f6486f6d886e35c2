#pragma once
// JPEG pictures that cost a decoder far more than their bytes suggest, made
// in the test rather than carried: a progressive picture whose first scan is
// repeated thousands of times, one whose frame claims a size its few bytes
// never fill, and honest pictures to hold them against. Also a resource
// library carrying such a picture in place of its own.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

namespace qvtest {

// A picture with something in it (bands and a circle), so that its scans
// carry data, encoded as `progressive` says; grey or in colour.
inline QByteArray encodedJpeg(const QSize& size, bool progressive, bool grey = false, int quality = 75)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 180, 150));
    {
        QPainter painter(&image);
        for (int x = 0; x < size.width(); x += 16)
            painter.fillRect(x, 0, 8, size.height(), QColor(40 + x % 200, 90, 160));
        painter.setBrush(QColor(20, 140, 60));
        painter.drawEllipse(QRect(QPoint(0, 0), size).adjusted(size.width() / 4, size.height() / 4,
                                                               -size.width() / 4, -size.height() / 4));
    }
    if (grey)
        image = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// A plain grey picture, progressive: its scans of detail are a few bytes
// each (every block empty), and each is still a pass over every block.
inline QByteArray plainProgressiveJpeg(const QSize& size)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(128);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

// Where the index-th scan (its header and coded data, from 0) lies:
// [from, to), or -1s when there is no such scan.
inline std::pair<qsizetype, qsizetype> scanAt(const QByteArray& jpeg, int index)
{
    qsizetype from = -1, at = 0;
    for (int i = 0; i <= index; ++i) {
        from = jpeg.indexOf(QByteArray::fromHex("FFDA"), at);
        if (from < 0)
            return {-1, -1};
        at = from + 2 + qFromBigEndian<quint16>(jpeg.constData() + from + 2);
        while (at + 1 < jpeg.size()) {
            if (uchar(jpeg[at]) == 0xFF) {
                const uchar next = uchar(jpeg[at + 1]);
                if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7))
                    break;
            }
            ++at;
        }
    }
    return {from, at};
}

// The picture with its index-th scan repeated `times` more times right
// behind itself: every repeat is decoded again over every block it covers.
inline QByteArray withScanRepeated(const QByteArray& jpeg, int index, int times)
{
    const auto [from, to] = scanAt(jpeg, index);
    if (from < 0)
        return QByteArray();
    const QByteArray scan = jpeg.mid(from, to - from);
    QByteArray out = jpeg.left(to);
    out.reserve(jpeg.size() + scan.size() * times);
    for (int i = 0; i < times; ++i)
        out += scan;
    out += jpeg.mid(to);
    return out;
}

// A plain progressive picture of 2896 by 2896 pixels whose first scan of
// detail, 20 bytes, is repeated `times` times: 40,000 repeats make a file
// of 800 KB that keeps a decoder busy for most of a minute.
inline QByteArray slowScansJpeg(int times)
{
    return withScanRepeated(plainProgressiveJpeg(QSize(2896, 2896)), 1, times);
}

// The picture with its frame header claiming width by height: the decoder
// works through the whole claimed size, its missing data taken as blank.
inline QByteArray withFrameSize(QByteArray jpeg, int width, int height)
{
    // The frame header stands before the first table of codes and the
    // first scan, in which no such pair of bytes can stand.
    qsizetype at = -1;
    for (const char* frame : {"FFC0", "FFC1", "FFC2"}) {
        const qsizetype found = jpeg.indexOf(QByteArray::fromHex(frame));
        if (found > 0 && (at < 0 || found < at))
            at = found;
    }
    if (at < 0)
        return QByteArray();
    qToBigEndian<quint16>(quint16(height), jpeg.data() + at + 5);
    qToBigEndian<quint16>(quint16(width), jpeg.data() + at + 7);
    return jpeg;
}

// A library of one picture (one of the build's, a root with one folder of
// one file) carrying `jpeg` as that file's data, laid behind its end.
inline QByteArray libraryCarrying(const QByteArray& library, const QByteArray& jpeg)
{
    const auto word = [&](qint64 at) { return qint64(qFromBigEndian<quint32>(library.constData() + at)); };
    const qint64 tree = word(8), data = word(12);
    const qint64 folder = tree + word(tree + 10) * 22;
    const qint64 file = tree + word(folder + 10) * 22;
    QByteArray out = library;
    qToBigEndian<quint32>(quint32(out.size() - data), out.data() + file + 10);
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(quint32(jpeg.size()), length.data());
    return out + length + jpeg;
}

} // namespace qvtest

namespace qvtest {

// The name of the file libraryCarrying replaces: the first of the first
// folder below the root.
inline QString firstFileName(const QByteArray& library)
{
    const auto word = [&](qint64 at) { return qint64(qFromBigEndian<quint32>(library.constData() + at)); };
    const qint64 tree = word(8), names = word(16);
    const qint64 folder = tree + word(tree + 10) * 22;
    const qint64 file = tree + word(folder + 10) * 22;
    const qint64 name = names + word(file);
    const int units = qFromBigEndian<quint16>(library.constData() + name);
    QString out;
    for (int i = 0; i < units; ++i)
        out.append(QChar(qFromBigEndian<quint16>(library.constData() + name + 6 + 2 * i)));
    return out;
}

} // namespace qvtest
