/*
 * Decodes 8-bit text as UTF-8, falling back to windows-1252, or to Latin-1 where that codec is
 * unavailable.
 */
#include "platform/EightBitText.h"

#include <QStringDecoder>

namespace qv {

QString decodeEightBitText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // Any invalid sequence rejects UTF-8 for the whole text.
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid())
        return ansi.decode(bytes);
    return QString::fromLatin1(bytes);
}

} // namespace qv
