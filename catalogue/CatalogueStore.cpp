#include "catalogue/CatalogueStore.h"

#include "catalogue/CatalogueLoaders.h"
#include "model/CustomFiles.h"

void LoadCatalogue(const CatalogueOptions& options, TMiniatureList& minis,
                   TStarshipList& ships, TMediaList& media)
{
    TLocalizedTextSource* texts = options.Texts;
    const QString& machine = options.MachineName;

    LoadFirstCharacterSets(texts, machine, &minis);
    LoadLaterCharacterSets(texts, machine, &minis);

    // The player's set-data files.
    if (!options.DataDir.isEmpty())
        LoadDynamicSets(texts, machine, options.DataDir, &minis);

    // The promotional miniatures, the fan-made collection and the packs.
    LoadPacks(texts, machine, &minis, options.ExcludePromos, options.ExcludeTavrelline);

    // The player's custom miniatures.
    if (!options.DataDir.isEmpty())
        LoadCustomMiniatures(texts, machine, options.DataDir, options.ExcludeCustoms, &minis);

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
    LoadCatalogue(m_Options, m_Miniatures, m_Starships, m_Media);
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
