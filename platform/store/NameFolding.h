#pragma once
// The one rule by which two names the player gives (squads, custom
// miniatures, any key of the registry store or section of an INI file) are
// the same name: each UTF-16 unit upper-cased on its own, as the registry
// store has always keyed its names. Qt's case folding differs for a few
// letters (the dotless i, the long s, the Kelvin sign), and a check by one
// rule with a store keyed by the other lets two names meet on one key.
#include <QString>
#include <QStringView>

namespace qv {

// One unit folded.
inline char16_t foldNameUnit(char16_t c)
{
    if (c < 0x80)
        return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
    if (QChar::isSurrogate(c))
        return c;
    const char32_t upper = QChar::toUpper(char32_t(c));
    // A letter whose capital lay outside the basic plane would keep its unit.
    return upper > 0xFFFF ? c : char16_t(upper);
}

// The name as the stores key it: every unit upper-cased alone (no
// expansions such as the sharp s), surrogates left as they are.
QString foldName(QStringView name);

// True when the two names fold to the same key.
bool sameName(QStringView a, QStringView b);

// True when the text holds half of a surrogate pair without its other half,
// which neither a UTF-8 file nor the store can hold.
bool hasLoneSurrogate(QStringView text);

// The first n units of the text, one fewer when the last of them would be
// the first half of a surrogate pair: a text cut to its limit never ends in
// half a character.
QString cutWhole(QStringView text, qsizetype n);

} // namespace qv
