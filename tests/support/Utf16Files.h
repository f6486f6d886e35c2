#pragma once
// Files in UTF-16 as other programs write them, for the readers' tests.
#include <QByteArray>
#include <QString>

namespace qvtest {

// The text as a little-endian UTF-16 file with its byte-order mark, unit by
// unit: a lone surrogate stays one.
inline QByteArray utf16File(const QString& text)
{
    QByteArray out("\xff\xfe", 2);
    for (const QChar c : text) {
        out.append(char(c.unicode() & 0xff));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

} // namespace qvtest
