#pragma once
// The carried catalogue as a start without the player's files loads it, for
// the benchmarks that work on its records.
#include "catalogue/CatalogueStore.h"
#include "model/LocalizedText.h"
#include "platform/files/Resources.h"

#include <QString>

namespace bench {

// Texts by id from the carried string tables, as the main window gives them.
class StringTableTexts : public TLocalizedTextSource {
public:
    QString GetLocalizedString(int id) override { return qv::stringTableText(id); }
};

// Loads the carried catalogue into the store, in English. The texts stay for
// the run: the store may ask for them again.
inline void loadCarried(CatalogueStore& store)
{
    static StringTableTexts texts;
    CatalogueOptions options;
    options.MachineName = QStringLiteral("\\\\LocalMachine");
    options.Texts = &texts;
    store.Reload(options);
}

} // namespace bench
