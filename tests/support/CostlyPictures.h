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

#include <tuple>
#include <utility>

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

// The segment of `jpeg` with the marker 0xFF `marker` that stands first:
// [from, to), or -1s when there is none. Segments are walked by their
// lengths up to the first scan.
inline std::pair<qsizetype, qsizetype> segmentAt(const QByteArray& jpeg, uchar marker)
{
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const uchar found = uchar(jpeg[at + 1]);
        const qsizetype end = at + 2 + qFromBigEndian<quint16>(jpeg.constData() + at + 2);
        if (found == marker)
            return {at, end};
        if (found == 0xDA)
            break;
        at = end;
    }
    return {-1, -1};
}

// The picture with its tables of codes moved before its frame header,
// right behind the start marker, where the format allows them too.
inline QByteArray withTablesFirst(QByteArray jpeg)
{
    QByteArray tables;
    for (auto [from, to] = segmentAt(jpeg, 0xC4); from >= 0; std::tie(from, to) = segmentAt(jpeg, 0xC4)) {
        tables += jpeg.mid(from, to - from);
        jpeg.remove(from, to - from);
    }
    return jpeg.left(2) + tables + jpeg.mid(2);
}

// The picture with `count` comment-like segments of camera data (0xFFE1),
// each of `bytes` bytes, behind its start marker.
inline QByteArray withCameraData(const QByteArray& jpeg, int count, int bytes)
{
    QByteArray segment = QByteArray::fromHex("FFE10000") + "Exif" + QByteArray(2, '\0')
        + QByteArray(bytes - 8, 'x');
    qToBigEndian<quint16>(quint16(bytes), segment.data() + 2);
    QByteArray out = jpeg.left(2);
    out.reserve(jpeg.size() + qsizetype(count) * (bytes + 2));
    for (int i = 0; i < count; ++i)
        out += segment;
    return out + jpeg.mid(2);
}

// The picture with its frame marked arithmetic-coded (its scans' bytes
// then read as such), progressive or not as it was.
inline QByteArray arithmeticCoded(QByteArray jpeg)
{
    for (const uchar frame : {uchar(0xC0), uchar(0xC1), uchar(0xC2)}) {
        const auto [from, to] = segmentAt(jpeg, frame);
        if (from >= 0) {
            jpeg[from + 1] = char(frame == 0xC2 ? 0xCA : 0xC9);
            return jpeg;
        }
    }
    return QByteArray();
}

// A grey picture in one pass made a colour one of three components, each
// in a scan of its own (the grey scan read for each): the decoder keeps
// the whole picture until the last scan. With `scans` below three, the
// picture ends after that many, the rest of its components never coded.
inline QByteArray componentsInScansOfTheirOwn(const QSize& size, int scans = 3)
{
    const QByteArray grey = encodedJpeg(size, false, true);
    const auto [frameFrom, frameTo] = segmentAt(grey, 0xC0);
    const auto [scanFrom, scanTo] = scanAt(grey, 0);
    if (frameFrom < 0 || scanFrom < 0 || uchar(grey[frameFrom + 9]) != 1)
        return QByteArray();
    // The frame: three components sampled alike, all on the grey one's table.
    QByteArray frame = grey.mid(frameFrom, frameTo - frameFrom);
    const QByteArray component = frame.mid(10, 3);
    frame[9] = 3;
    for (int id = 2; id <= 3; ++id)
        frame += char(id) + component.mid(1);
    qToBigEndian<quint16>(quint16(frame.size() - 2), frame.data() + 2);
    QByteArray out = grey.left(frameFrom) + frame + grey.mid(frameTo, scanFrom - frameTo);
    const QByteArray scan = grey.mid(scanFrom, scanTo - scanFrom);
    for (int id = 1; id <= scans; ++id) {
        QByteArray own = scan;
        own[5] = char(id);      // the length, the count, then the component
        out += own;
    }
    return out + QByteArray::fromHex("FFD9");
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
