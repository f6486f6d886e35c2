#pragma once
// What the catalogue loaders need of the main window: texts by string id in
// the chosen language. The main window implements it; tests can supply their
// own.
#include <QString>

class TLocalizedTextSource {
public:
    virtual ~TLocalizedTextSource() = default;
    // The string-table text of id, shifted by the chosen language.
    virtual QString GetLocalizedString(int id) = 0;
};
