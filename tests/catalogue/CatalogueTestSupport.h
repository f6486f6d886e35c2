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
#include <cstdint>
#include <map>
#include <set>

namespace cattest {

inline const QString kMachine = QStringLiteral("\\\\LocalMachine");
inline const QString kCommanderHeading = QStringLiteral("<FONT SIZE=5><B>Commander Effect</B></FONT><BR>");
// The constructor's commander text, kept by every record that is no commander.
inline const QString kDefaultCommander = kCommanderHeading + QStringLiteral("<FONT SIZE=4><B>None</B></FONT>");

// Commander groups the commander page of the custom builder offers; every
// other group bit a record carries is one that only catalogue data sets.
constexpr uint64_t kBoxGroups = 0x1 | 0x2 | 0x4 | 0x40 | 0x800 | 0x2000 | 0x4000 | 0x8000 | 0x10000 | 0x20000
    | 0x40000 | 0x100000 | 0x400000 | 0x8000000 | 0x10000000 | 0x20000000 | 0x40000000 | 0x200000000ULL
    | 0x400000000ULL | 0x4000000000ULL;

using Loader = void (*)(TLocalizedTextSource*, const QString&, TMiniatureList*);
using Numbers = std::set<int>;

// Does the mask hold every one of these bits?
inline bool has(uint64_t mask, uint64_t bits) { return (mask & bits) == bits; }

// The entry of a table of set facts that describes this set (a default one
// when none does).
template <class Facts>
Facts factsOf(const QList<Facts>& sets, const QString& set)
{
    for (const Facts& f : sets)
        if (set == QLatin1String(f.set))
            return f;
    return {};
}

// A record named as the catalogue names it: set and number, "Tolvaran 52".
inline QString where(const TMiniatureData* m) { return QStringLiteral("%1 %2").arg(m->Set).arg(m->Number); }

// The English text ids of record n of a set whose Number 1 has firstId and
// whose ids step by 4, followed by its continuation where it has one.
inline QList<int> textIdsOf(int firstId, const std::map<int, int>& continuations, int n)
{
    QList<int> ids{firstId + 4 * (n - 1)};
    if (const auto c = continuations.find(n); c != continuations.end())
        ids.append(c->second);
    return ids;
}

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
    LoadWistravenSet(form, machineName, list);
    LoadGorvantisSet(form, machineName, list);
}

} // namespace cattest
