#include "catalogue/PlayerFiles.h"

#include "catalogue/CatalogueRecords.h"
#include "catalogue/CatalogueLoaders.h"
#include "model/CodeTables.h"
#include "model/CustomFiles.h"
#include "platform/store/Registry.h"

#include <QFileInfo>

namespace {

// Takes the keys of the carried miniatures as a load hands them over.
class CarriedKeys : public CatalogueKeyCollector {
public:
    explicit CarriedKeys(CarriedCatalogue* carried) : m_carried(carried) {}
    void Record(const QString& set, int miniId, const QString& name) override
    {
        if (set != m_lastSet) {          // a set's records come one after the other
            m_carried->SetTexts.insert(set.toLower());
            m_lastSet = set;
        }
        if (!m_carried->MiniatureNames.contains(miniId))
            m_carried->MiniatureNames.insert(miniId, name);
    }

private:
    CarriedCatalogue* m_carried;
    QString m_lastSet;
};

// The carried sets in the order a full catalogue load appends them, without
// the player's files; every set is loaded, whatever the exclusion settings.
// Only the order of the miniatures matters here: it decides which name an
// identifier held twice keeps. This unit loads them itself rather than
// asking for the full load, which reads the player's files through the
// checks below.
CarriedCatalogue buildCarried()
{
    const QString machine = QStringLiteral("\\\\LocalMachine");
    TMiniatureList minis;
    TStarshipList ships;
    TMediaList media;
    CarriedCatalogue carried;
    {
        // Only the keys of the miniatures are needed, not their records.
        CarriedKeys keys(&carried);
        LoadFirstCharacterSets(nullptr, machine, &minis);
        LoadLaterCharacterSets(nullptr, machine, &minis);
        LoadPacks(nullptr, machine, &minis, /*excludePromos=*/false, /*excludeTavrelline=*/false);
        LoadStarships(nullptr, machine, &ships, /*excludePromos=*/false);
        LoadMedia(nullptr, machine, &media);
    }
    for (const auto& m : minis) {
        carried.SetTexts.insert(m->Set.toLower());
        if (!carried.MiniatureNames.contains(m->MiniID))
            carried.MiniatureNames.insert(m->MiniID, m->Name);
    }
    for (const auto& s : ships)
        carried.SetTexts.insert(s->Set.toLower());
    for (const auto& m : media)
        carried.SetTexts.insert(m->Set.toLower());
    return carried;
}

void report(QStringList* problems, const QString& message)
{
    if (problems)
        problems->append(message);
}

} // namespace

namespace {
bool g_carriedBuilt = false;
}

const CarriedCatalogue& CarriedCatalogueKeys()
{
    static const CarriedCatalogue carried = [] {
        g_carriedBuilt = true;
        return buildCarried();
    }();
    return carried;
}

bool CarriedCatalogueKeysBuilt()
{
    return g_carriedBuilt;
}

bool IsCarriedSetText(const QString& set)
{
    return CarriedCatalogueKeys().SetTexts.contains(set.toLower());
}

bool IsCarriedMiniID(int id)
{
    return CarriedCatalogueKeys().MiniatureNames.contains(id);
}

void LoadCheckedDynamicSets(TLocalizedTextSource* form, const QString& /*machineName*/, const QString& folder,
                            TMiniatureList* list, QStringList* problems)
{
    if (!list)
        return;
    // The carried keys take a second load of every carried set: only a
    // folder with a set-data file in it needs them.
    const QStringList files = DynamicSetFiles(folder);
    if (files.isEmpty())
        return;
    const CarriedCatalogue& carried = CarriedCatalogueKeys();
    for (const QString& path : files) {
        const QString file = QFileInfo(path).fileName();
        TMiniatureList read;
        LoadDynamicSetFile(form, path, &read, problems);
        RemoveUnkeyableSets(read, 0, file, problems);

        QString sharedSet;
        for (const auto& m : read)
            if (carried.SetTexts.contains(m->Set.toLower())) {
                sharedSet = m->Set;
                break;
            }
        if (!sharedSet.isNull()) {
            report(problems, QStringLiteral("The set-data file \"%1\" was not loaded: it names the set \"%2\", which "
                                            "the catalogue already carries, and the two would share their owned "
                                            "counts. Give its miniatures a set name of their own.")
                                 .arg(file, sharedSet));
            continue;
        }
        while (read.Count() > 0) {
            std::unique_ptr<TMiniatureData> m = read.Take(0);
            const auto held = carried.MiniatureNames.constFind(m->MiniID);
            if (held != carried.MiniatureNames.constEnd()) {
                report(problems, QStringLiteral("The miniature \"%1\" of the set-data file \"%2\" was not loaded: "
                                                "its identifier %3 is the catalogue's \"%4\".")
                                     .arg(m->Name, file, QString::number(m->MiniID), held.value()));
                continue;
            }
            list->Add(std::move(m));
        }
    }
}

void RemoveUnkeyableSets(TMiniatureList& list, int first, const QString& fileName, QStringList* problems)
{
    // The refused set texts in the order met, each with its count.
    QStringList refused;
    QList<int> counts;
    for (int i = std::max(0, first); i < list.Count();) {
        const QString set = list[i]->Set;
        if (qv::isRegKeyName(set)) {
            ++i;
            continue;
        }
        const qsizetype seen = refused.indexOf(set);
        if (seen < 0) {
            refused.append(set);
            counts.append(1);
        } else {
            ++counts[seen];
        }
        list.Take(i);
    }
    for (qsizetype k = 0; k < refused.size(); ++k) {
        const QString& set = refused.at(k);
        report(problems, QStringLiteral("%1 of \"%2\" %3 not loaded: the set name \"%4\" %5, and owned counts "
                                        "and trade values are kept under the set name. Give %6 a set name of 1 to "
                                        "%7 characters on one line, without a backslash.")
                             .arg(counts.at(k) == 1 ? QStringLiteral("1 miniature")
                                                    : QStringLiteral("%1 miniatures").arg(counts.at(k)),
                                  fileName, counts.at(k) == 1 ? QStringLiteral("was") : QStringLiteral("were"),
                                  qv::regNameForMessage(set), qv::regKeyNameProblem(set),
                                  counts.at(k) == 1 ? QStringLiteral("it") : QStringLiteral("them"),
                                  QString::number(qv::RegMaxKeyNameLength)));
    }
}

void ReportCustomCollisions(const TMiniatureList& list, int first, QStringList* problems, bool allCarriedListed)
{
    // Every carried miniature already in the list, in load order, holds the
    // same names by identifier as the carried keys, without a second load.
    QHash<int, QString> listed;
    if (allCarriedListed)
        for (int i = 0; i < std::min(first, list.Count()); ++i)
            if (!list[i]->IsDynamic && !list[i]->IsCustom && !listed.contains(list[i]->MiniID))
                listed.insert(list[i]->MiniID, list[i]->Name);
    for (int i = std::max(0, first); i < list.Count(); ++i) {
        const TMiniatureData* m = list[i];
        if (!m->IsCustom)
            continue;
        // Otherwise built at the first custom miniature only (see above).
        const QHash<int, QString>& names = allCarriedListed ? listed : CarriedCatalogueKeys().MiniatureNames;
        const auto held = names.constFind(m->MiniID);
        if (held == names.constEnd())
            continue;
        report(problems, QStringLiteral("The custom miniature \"%1\" has the identifier %2 of the catalogue's "
                                        "\"%3\", so a search by that identifier finds the catalogue's miniature. "
                                        "Save the custom miniature again to give it an identifier of its own.")
                             .arg(m->Name, QString::number(m->MiniID), held.value()));
    }
}

int CustomMiniatureID(int number, int setId, int factionId)
{
    const int byteForm = MiniIdByteForm(number, setId, factionId);
    int id = byteForm;
    for (quint32 k = 1; IsCarriedMiniID(id) && k < 256; ++k)
        id = int(quint32(byteForm) + k * 0x1000000u);
    return id;
}
