#pragma once
// Text files written on Windows by hand or by older tools come in 8 bits:
// UTF-8, or the Windows ANSI code page. Both INI and .reg readers take them
// the same way.
#include <QByteArray>
#include <QString>

namespace qv {

// UTF-8 when the bytes are valid UTF-8, else the Windows ANSI code page
// (windows-1252, so that curly quotes and the euro sign survive).
QString decodeEightBitText(const QByteArray& bytes);

} // namespace qv
