#pragma once
// What the catalogue loaders need of the main window: texts by string id in
// the chosen language. The main window implements it; tests can supply their
// own. The language codes of the "Language" setting, and the card's text
// modes, are shared by every window that shows a record's texts.
#include <QString>

// Language codes of the "Language" setting.
namespace LanguageCodes {
inline constexpr int English = 1, French = 2, Spanish = 4;
}
// The string-table id of a text in the chosen language: French texts lie
// 10000 above the English ones; the Spanish texts exist only for the ids
// 2500 to 2999, 20000 above; every other id is the English text.
int ShiftedStringId(int id, int language);

// Card text modes: which text of a record the card shows.
namespace ViewMode {
inline constexpr int Ability = 1, Description = 2, Suggestion = 3, Commander = 4;
}

class TLocalizedTextSource {
public:
    virtual ~TLocalizedTextSource() = default;
    // The string-table text of id, shifted by the chosen language.
    virtual QString GetLocalizedString(int id) = 0;
};
