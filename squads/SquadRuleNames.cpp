/*
 * Stores the cast keys as text in RuleKey order and finds the one for a key by the key's integer
 * value. RuleName passes the whole table through SquadRuleName at its first call and keeps the
 * results in a function-local static. Every lookup checks the range, so a value outside 0 to Count
 * - 1 gives an empty text.
 */
#include "squads/SquadRuleNames.h"

#include "catalogue/CatalogueCast.h"

#include <array>

namespace {

// Count, the last enumerator, sets the array size: more texts than keys fails to compile, while
// fewer leaves the last entries null, so the enum and the texts must change together.
constexpr int kKeyCount = static_cast<int>(RuleKey::Count);

// In RuleKey order.
constexpr std::array<const char*, kKeyCount> kKeyTexts = {
    "Calderune 7", "Calderune 20", "Calderune 46", "Calderune 50",
    "Pellaric 6", "Pellaric 18",
    "Tolvaran 22", "Tolvaran 23", "Tolvaran 59",
    "Myrkessel 17", "Myrkessel 24", "Myrkessel 33", "Myrkessel 34", "Myrkessel 52",
    "Wistraven 11", "Wistraven 19", "Wistraven 20", "Wistraven 22", "Wistraven 23", "Wistraven 30",
    "Wistraven 31", "Wistraven 46", "Wistraven 53", "Wistraven 54",
    "Gorvantis 17", "Gorvantis 32", "Gorvantis 33", "Gorvantis 43", "Gorvantis 44", "Gorvantis 46",
    "Gorvantis 50", "Gorvantis 51", "Gorvantis 53",
    "Sethmire 23",
    "Ixenvale 1", "Ixenvale 2", "Ixenvale 3", "Ixenvale 7", "Ixenvale 16", "Ixenvale 28", "Ixenvale 44",
    "Ixenvale 45", "Ixenvale 51",
    "Urvessin 1", "Urvessin 14", "Urvessin 24", "Urvessin 33", "Urvessin 35",
    "Drummoral 8", "Drummoral 11", "Drummoral 12", "Drummoral 29",
    "Nethrisse 35",
    "Obrastyn 15", "Obrastyn 16",
    "Eskarune 11", "Promo 16",
    "SD01", "SD02", "SD03", "SD04", "SD05", "SD06", "SD07", "SD08", "SD09", "SD10",
    "SD11", "SD12", "SD13", "SD14", "SD15", "SD16", "SD17", "SD18",
    "NP1", "NP2", "NP3", "NP4",
};

const std::array<QString, kKeyCount>& resolvedNames()
{
    // The lambda runs at the first call only, and later calls return the same array, so a cast
    // that changes after that first call is not seen.
    static const std::array<QString, kKeyCount> names = [] {
        std::array<QString, kKeyCount> out;
        for (int i = 0; i < kKeyCount; ++i)
            out[i] = SquadRuleName(QString::fromLatin1(kKeyTexts[i]));
        return out;
    }();
    return names;
}

} // namespace

QString RuleKeyText(RuleKey key)
{
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? QString::fromLatin1(kKeyTexts[i]) : QString();
}

QStringList SquadRuleKeys()
{
    QStringList keys;
    for (const char* text : kKeyTexts)
        keys.append(QString::fromLatin1(text));
    return keys;
}

const QString& RuleName(RuleKey key)
{
    static const QString none;
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? resolvedNames()[i] : none;
}

bool NameEquals(const QString& name, const QString& text)
{
    return !text.isEmpty() && name.compare(text, Qt::CaseInsensitive) == 0;
}

bool NameContains(const QString& name, const QString& text)
{
    // Unlike NameEquals this test keeps case: a name holding "Ixenvale" contains "Ixen" but not
    // "ixen".
    return !text.isEmpty() && name.contains(text, Qt::CaseSensitive);
}
