#pragma once
// How the lists compared two texts of a column before they sorted by keys:
// both whole, leading blanks passed over, lowercased, in the locale's order.
// The sort tests hold the keyed order against it.
#include <QString>

namespace qvtest {

inline int compareWholeTexts(const QString& a, const QString& b)
{
    const auto whole = [](const QString& text) {
        qsizetype i = 0;
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        return text.mid(i).toLower();
    };
    return QString::localeAwareCompare(whole(a), whole(b));
}

} // namespace qvtest
