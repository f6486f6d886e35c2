#pragma once
// What the catalogue tests share: a text source that shifts ids by language as
// the main window does, and a load of the whole carried catalogue through the
// real loaders in the main window's order.
#include "catalogue/CatalogueLoaders.h"
#include "model/LocalizedText.h"
#include "model/MiniatureData.h"
#include "platform/Resources.h"

#include <QList>
#include <QString>

namespace cattest {

enum Language { English = 1, French = 2, Spanish = 4 };

inline int shiftedId(int id, int language)
{
    if (language == French)
        return id + 10000;
    if (language == Spanish && id >= 2500 && id < 3000)
        return id + 20000;
    return id;
}

// The main window's language shift over the executable's string tables; an
// empty text reads "Resource Error". Counts and records every fetch.
class TextSource : public TLocalizedTextSource {
public:
    explicit TextSource(int language = English) : m_language(language) {}
    QString GetLocalizedString(int id) override
    {
        fetched.append(id);
        const QString text = qv::stringTableText(shiftedId(id, m_language));
        return text.isEmpty() ? QStringLiteral("Resource Error") : text;
    }
    QList<int> fetched;

private:
    int m_language;
};

// The exclusion settings of the catalogue load.
struct Exclusions {
    bool customs = false;
    bool promos = true;
    bool tavrelline = true;
};

// Runs every carried loader in the main window's order. Loaders that an
// exclusion setting leaves out join here with their setting as they arrive.
inline void loadCatalogue(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list,
                          const Exclusions& exclusions = {})
{
    Q_UNUSED(exclusions);
    LoadCalderuneSet(form, machineName, list);
    LoadPellaricSet(form, machineName, list);
    LoadTolvaranSet(form, machineName, list);
    LoadMyrkesselSet(form, machineName, list);
}

} // namespace cattest
