#pragma once
// The names the squad rules compare. A rule names a miniature by its catalogue
// key ("Ixenvale 16"), by one of the eighteen names that only set-data files
// supply ("SD01" to "SD18"), or by a name part that several records share
// ("NP1" to "NP4"); the cast of the catalogue turns each key into the text
// compared. The keys are resolved once, on first use.
//
// Two name tests only: "equals" compares whole names without regard to case;
// "contains" looks for the text anywhere in the name, with case. A key that
// resolves to nothing matches no name, so an unresolved key can never make a
// rule fire on every miniature (every name contains the empty text).
#include <QString>
#include <QStringList>

enum class RuleKey {
    Calderune7, Calderune20, Calderune46, Calderune50,
    Pellaric6, Pellaric18,
    Tolvaran22, Tolvaran23, Tolvaran59,
    Myrkessel17, Myrkessel24, Myrkessel33, Myrkessel34, Myrkessel52,
    Wistraven11, Wistraven19, Wistraven20, Wistraven22, Wistraven23, Wistraven30, Wistraven31,
    Wistraven46, Wistraven53, Wistraven54,
    Gorvantis17, Gorvantis32, Gorvantis33, Gorvantis43, Gorvantis44, Gorvantis46, Gorvantis50,
    Gorvantis51, Gorvantis53,
    Sethmire23,
    Ixenvale1, Ixenvale2, Ixenvale3, Ixenvale7, Ixenvale16, Ixenvale28, Ixenvale44, Ixenvale45,
    Ixenvale51,
    Urvessin1, Urvessin14, Urvessin24, Urvessin33, Urvessin35,
    Drummoral8, Drummoral11, Drummoral12, Drummoral29,
    Nethrisse35,
    Obrastyn15, Obrastyn16,
    Eskarune11, Promo16,
    SD01, SD02, SD03, SD04, SD05, SD06, SD07, SD08, SD09, SD10,
    SD11, SD12, SD13, SD14, SD15, SD16, SD17, SD18,
    NP1, NP2, NP3, NP4,
    Count
};

// The cast key of a rule key ("Ixenvale 16", "SD08", "NP2").
QString RuleKeyText(RuleKey key);
// Every cast key the rules compare, in RuleKey order.
QStringList SquadRuleKeys();
// The text a rule compares for the key; empty when the cast lacks it.
const QString& RuleName(RuleKey key);

// Whole-name comparison without regard to case; false for an empty text.
bool NameEquals(const QString& name, const QString& text);
// Case-sensitive search for the text inside the name; false for an empty text.
bool NameContains(const QString& name, const QString& text);

inline bool NameEquals(const QString& name, RuleKey key) { return NameEquals(name, RuleName(key)); }
inline bool NameContains(const QString& name, RuleKey key) { return NameContains(name, RuleName(key)); }
