/*
 * Turns each UTF-16 unit of a name into its key with foldNameUnit and builds on that to fold a
 * whole name, compare two names without building either key, and keep surrogate pairs whole when
 * checking or cutting a text.
 */
#include "platform/store/NameFolding.h"

namespace qv {

QString foldName(QStringView name)
{
    QString out(name.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (qsizetype i = 0; i < name.size(); ++i)
        o[i] = QChar(foldNameUnit(name[i].unicode()));
    return out;
}

bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        // Equal units need no folding; only differing ones are folded and compared.
        if (x != y && foldNameUnit(x) != foldNameUnit(y))
            return false;
    }
    return true;
}

bool hasLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high half followed by a low half is one character, stepped over together; any other
        // surrogate is a lone half.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return true;
    }
    return false;
}

QString cutWhole(QStringView text, qsizetype n)
{
    if (n <= 0)
        return {};
    if (text.size() <= n)
        return text.toString();
    // With a, b and a surrogate pair, n = 3 would end on the pair's high half, so n becomes 2 and
    // "ab" is returned.
    if (text.at(n - 1).isHighSurrogate() && text.at(n).isLowSurrogate())
        --n;
    return text.left(n).toString();
}

} // namespace qv
