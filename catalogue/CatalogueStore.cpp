#include "catalogue/CatalogueStore.h"

#include "catalogue/CatalogueLoaders.h"
#include "catalogue/PlayerFiles.h"
#include "model/CustomFiles.h"

void LoadCatalogue(const CatalogueOptions& options, TMiniatureList& minis,
                   TStarshipList& ships, TMediaList& media, QStringList* problems)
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
        LoadCustomMiniatures(texts, machine, options.DataDir, options.ExcludeCustoms, &minis);
        ReportCustomCollisions(minis, firstCustom, problems);
    }

    LoadStarships(texts, machine, &ships, options.ExcludePromos);

    // The maps and tiles, last.
    LoadMedia(texts, machine, &media);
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
    LoadCatalogue(m_Options, m_Miniatures, m_Starships, m_Media, &m_LoadProblems);
    Q_EMIT reloaded();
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
