#include "catalogue/CatalogueStore.h"

#include "catalogue/CatalogueLoaders.h"
#include "catalogue/PlayerFiles.h"
#include "model/CustomFiles.h"
#include "model/RegistryFunctions.h"
#include "platform/store/Registry.h"

#include <QHash>

void LoadCatalogue(const CatalogueOptions& options, TMiniatureList& minis,
                   TStarshipList& ships, TMediaList& media, QStringList* problems,
                   CustomFileStamp* customFile)
{
    TLocalizedTextSource* texts = options.Texts;
    const QString& machine = options.MachineName;

    LoadFirstCharacterSets(texts, machine, &minis);
    LoadLaterCharacterSets(texts, machine, &minis);

    // The player's set-data files.
    // A file that would share a carried set's owned counts, or a record that
    // would hide a carried miniature, is refused and reported.
    if (!options.DataDir.isEmpty())
        LoadCheckedDynamicSets(texts, machine, options.DataDir, &minis, problems);

    // The promotional miniatures, the fan-made collection and the packs.
    LoadPacks(texts, machine, &minis, options.ExcludePromos, options.ExcludeTavrelline);

    // The player's custom miniatures.
    if (!options.DataDir.isEmpty()) {
        const int firstCustom = minis.Count();
        LoadCustomMiniatures(texts, machine, options.DataDir, options.ExcludeCustoms, &minis, problems, customFile);
        RemoveUnkeyableSets(minis, firstCustom, QString::fromLatin1(CustomMiniatureFileName), problems);
        ReportCustomCollisions(minis, firstCustom, problems, !options.ExcludePromos && !options.ExcludeTavrelline);
    }

    LoadStarships(texts, machine, &ships, options.ExcludePromos);

    // The maps and tiles, last.
    LoadMedia(texts, machine, &media);
}

void LoadLeftOutMiniatures(const CatalogueOptions& options, TMiniatureList& minis)
{
    const QString& machine = options.MachineName;
    if (options.ExcludePromos)
        LoadPromos(nullptr, machine, &minis);
    if (options.ExcludeTavrelline)
        LoadTavrellineSet(nullptr, machine, &minis);
    if (options.ExcludeCustoms && !options.DataDir.isEmpty())
        LoadCustomMiniatures(nullptr, machine, options.DataDir, false, &minis);
}

CatalogueStore::CatalogueStore(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("CatalogueStore"));
}

CatalogueStore::~CatalogueStore() = default;

void CatalogueStore::Clear()
{
    Q_EMIT aboutToReload();
    m_Miniatures.Clear();
    m_Starships.Clear();
    m_Media.Clear();
}

void CatalogueStore::Reload(const CatalogueOptions& options)
{
    Clear();
    m_Options = options;
    m_LoadProblems.clear();
    // A store that opened part-way through the load leaves the counts read
    // before that at 0: they count as read while it was shut.
    qv::RegistryStore& registry = qv::RegistryStore::instance();
    const bool openBefore = registry.isOpen();
    // The stamp of the very bytes the records were read from: a change
    // another program makes after the read shows as one, and no delete
    // trusts the places read. None when no custom miniature was read.
    m_CustomFile = CustomFileStamp{};
    LoadCatalogue(m_Options, m_Miniatures, m_Starships, m_Media, &m_LoadProblems, &m_CustomFile);
    const bool shut = !openBefore || !registry.isOpen();
    for (bool& flag : m_CountsShut)
        flag = shut;
    Q_EMIT reloaded();
}

bool CatalogueStore::CountsReadWhileShut(CountedList list) const
{
    return m_CountsShut[int(list)];
}

namespace {

// Reads the count of every record again, a set's key once for all its
// records; `changed` is told of each record whose count differs.
template <typename List, typename Changed>
void rereadCounts(const QString& machine, List& list, Changed changed)
{
    QHash<QString, QHash<int, int>> bySet;
    for (const auto& owned : list) {
        auto* record = owned.get();
        if (!record)
            continue;
        auto found = bySet.constFind(record->Set);
        if (found == bySet.constEnd())
            found = bySet.insert(record->Set, ReadInventoryCounts(machine, record->Set));
        const int count = found->value(record->Number);
        if (count != record->InventoryCount) {
            record->InventoryCount = count;
            changed(record);
        }
    }
}

} // namespace

void CatalogueStore::RereadCounts(CountedList list)
{
    if (!qv::RegistryStore::instance().isOpen())
        return;
    const QString& machine = m_Options.MachineName;
    switch (list) {
    case CountedList::Miniatures:
        rereadCounts(machine, m_Miniatures, [this](TMiniatureData* r) { Q_EMIT miniatureChanged(r); });
        break;
    case CountedList::Starships:
        rereadCounts(machine, m_Starships, [this](TStarshipData* r) { Q_EMIT starshipChanged(r); });
        break;
    case CountedList::Media:
        rereadCounts(machine, m_Media, [this](TMediaData* r) { Q_EMIT mediaChanged(r); });
        break;
    }
    m_CountsShut[int(list)] = false;
}

void CatalogueStore::NotifyMiniatureChanged(TMiniatureData* record)
{
    if (record)
        Q_EMIT miniatureChanged(record);
}

void CatalogueStore::NotifyStarshipChanged(TStarshipData* record)
{
    if (record)
        Q_EMIT starshipChanged(record);
}

void CatalogueStore::NotifyMediaChanged(TMediaData* record)
{
    if (record)
        Q_EMIT mediaChanged(record);
}

bool CatalogueStore::RemoveMiniature(TMiniatureData* record)
{
    if (!record || m_Miniatures.IndexOf(record) < 0)
        return false;
    Q_EMIT miniatureAboutToBeRemoved(record);
    return m_Miniatures.Remove(record) >= 0;
}

#include "moc_CatalogueStore.cpp"
