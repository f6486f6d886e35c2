#pragma once
// Text files written on Windows by hand or by older tools come in 8 bits:
// UTF-8, or the Windows ANSI code page.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qv {

// The Windows ANSI code page (windows-1252): Latin-1 with curly quotes, the
// euro sign and the like in 0x80-0x9F; the five bytes the code page leaves
// undefined become the control characters of the same number, as Windows
// reads them. Every byte gives one character, so nothing is lost.
QString decodeWindowsCodePage(const QByteArray& bytes);

// UTF-8 read character for character: a U+FEFF at the start is a character
// of the text like any other (a file's own byte-order mark is the caller's
// to take off first), and noncharacters such as U+FFFE stay.
QString decodeUtf8(QByteArrayView bytes);

// UTF-8 when the bytes are valid UTF-8, else the Windows ANSI code page. INI
// files are taken this way; .reg files say which of the two they are.
QString decodeEightBitText(const QByteArray& bytes);

} // namespace qv
