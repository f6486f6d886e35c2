#pragma once
// The catalogue of the running program: its three lists (miniatures,
// starships, media), the one order in which they are loaded, and the news of
// a reload or of a changed record for every window that shows records.
//
// Records live in the store's lists; windows keep pointers to them only
// between aboutToReload() and the next one. A window that holds rows drops
// them (or closes) on aboutToReload(), and may fill them again on reloaded().
#include "model/CustomFiles.h"
#include "model/LocalizedText.h"
#include "model/MediaData.h"
#include "model/MiniatureData.h"
#include "model/StarshipData.h"

#include <QObject>
#include <QString>
#include <QStringList>

// What a catalogue load depends on: the language of the texts, the
// exclusion settings, the machine whose owned counts are read and the folder
// of the player's own files.
struct CatalogueOptions {
    int Language = LanguageCodes::English;
    bool ExcludeCustoms = false;
    bool ExcludePromos = true;
    bool ExcludeTavrelline = true;
    QString MachineName;              // "\\\\<computer>" or "\\\\LocalMachine"
    // The folder of the custom-miniature file and the set-data files; empty:
    // no such files are read.
    QString DataDir;
    TLocalizedTextSource* Texts = nullptr;   // texts by id in the chosen language
};

// The one load order of the whole catalogue: the character sets, the later
// sets, the set-data files, promotions and packs, the custom miniatures,
// starships and media. The order of the records decides which record a
// search by identifier finds first. Clears nothing: appends to the lists.
// What it refused of the player's files is added to problems, one message
// each. customFile, when given, gets the stamp of the custom-miniature file
// as it was read (none when it was not).
void LoadCatalogue(const CatalogueOptions& options, TMiniatureList& minis,
                   TStarshipList& ships, TMediaList& media, QStringList* problems = nullptr,
                   CustomFileStamp* customFile = nullptr);

// The miniatures the options leave out of the catalogue that the program can
// read all the same: the promotional miniatures, the fan-made collection and
// the custom miniatures, each only when excluded, in catalogue order, with
// no texts fetched. The records of a set-data file that is gone are in
// neither list. Appends to the list. A squad that keeps members of these
// sets counts their costs from here.
void LoadLeftOutMiniatures(const CatalogueOptions& options, TMiniatureList& minis);

// The lists whose records carry owned counts.
enum class CountedList { Miniatures, Starships, Media };

class CatalogueStore : public QObject {
    Q_OBJECT
public:
    explicit CatalogueStore(QObject* parent = nullptr);
    ~CatalogueStore() override;

    TMiniatureList& Miniatures() { return m_Miniatures; }
    const TMiniatureList& Miniatures() const { return m_Miniatures; }
    TStarshipList& Starships() { return m_Starships; }
    const TStarshipList& Starships() const { return m_Starships; }
    TMediaList& Media() { return m_Media; }
    const TMediaList& Media() const { return m_Media; }
    // The options of the last reload.
    const CatalogueOptions& Options() const { return m_Options; }
    // What the last reload refused of the player's files, one message each,
    // for the window that ran it to show.
    const QStringList& LoadProblems() const { return m_LoadProblems; }

    // The custom-miniature file as the last reload read it, or as the
    // program last changed it since (Delete Custom): the places its records
    // know of their sections are those of that file. None when the reload
    // read no custom miniatures.
    CustomFileStamp& CustomFile() { return m_CustomFile; }

    // Emits aboutToReload(), frees every record, loads the catalogue with
    // the options and emits reloaded().
    void Reload(const CatalogueOptions& options);
    // Emits aboutToReload() and frees every record, without a new load.
    void Clear();

    // Whether the owned counts of the list were read while the registry
    // store was shut: each then reads 0 whatever is stored, and a change
    // made on top of one would write over the stored count. Set by each
    // reload (lists filled by hand count as read), cleared by RereadCounts.
    bool CountsReadWhileShut(CountedList list) const;
    // Reads the owned counts of the list's records again, emits the change
    // of every record whose count differs and clears CountsReadWhileShut.
    // Nothing changes while the store is shut.
    void RereadCounts(CountedList list);

    // Windows that change a record (owned count, trade values) call these
    // after writing it, so that other windows showing it refresh.
    void NotifyMiniatureChanged(TMiniatureData* record);
    void NotifyStarshipChanged(TStarshipData* record);
    void NotifyMediaChanged(TMediaData* record);
    // Announces the record's end (miniatureAboutToBeRemoved), then removes it
    // from the list and frees it. False when it is not in the list.
    bool RemoveMiniature(TMiniatureData* record);

Q_SIGNALS:
    // Every record pointer is about to die: drop rows or close.
    void aboutToReload();
    void reloaded();
    void miniatureChanged(TMiniatureData* record);
    void starshipChanged(TStarshipData* record);
    void mediaChanged(TMediaData* record);
    // The record is freed right after: drop its rows.
    void miniatureAboutToBeRemoved(TMiniatureData* record);

private:
    TMiniatureList m_Miniatures;
    TStarshipList m_Starships;
    TMediaList m_Media;
    CatalogueOptions m_Options;
    QStringList m_LoadProblems;
    CustomFileStamp m_CustomFile;
    bool m_CountsShut[3] = {false, false, false};
};
