#pragma once
// Pictures the build draws (tools/emblemgen) are carried as raw pixels:
// premultiplied ARGB, images of one size one after the other, uncompressed,
// so that a start takes them without decoding. No widget.
#include <QByteArray>
#include <QImage>
#include <QString>

// The rows of an image as the build stores them.
QByteArray PredrawnPixelsOf(const QImage& image);
// Image `index` of the `count` width x height images the resource holds; a
// null image when the resource is missing, compressed or of another size.
QImage PredrawnImage(const QString& resource, int index, int count, int width, int height);
