#include "model/CustomFiles.h"

#include "model/CardHtml.h"
#include "model/CodeTables.h"
#include "model/RegistryFunctions.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <memory>

namespace {

// Defaults of keys missing from a section.
constexpr int kMissingInteger = -9999;
const QString kError = QStringLiteral("ERROR");

QString withSeparator(const QString& directory)
{
    if (directory.isEmpty() || directory.endsWith(QLatin1Char('/'))
        || directory.endsWith(QLatin1Char('\\')))
        return directory;
    return directory + QLatin1Char('/');
}

QString unsignedText(uint64_t value)
{
    return QString::number(value);
}

// The keys that custom and set-data sections share, with the custom file's
// defaults; the set-data reader changes the three that differ.
struct SectionDefaults {
    QString set;
    int reinforcements;
};

// The texts a file's records repeat (the set, the faction, the same ability
// and commander texts over many miniatures of a player's), held once: a text
// equal to one read before from the file shares it.
class SharedTexts {
public:
    QString share(const QString& text)
    {
        const auto found = m_texts.constFind(text);
        if (found != m_texts.constEnd())
            return *found;
        m_texts.insert(text);
        return text;
    }

private:
    QSet<QString> m_texts;
};

void readCommonTexts(const qv::IniFile& ini, const qv::IniSection& section, TMiniatureData* record,
                     const SectionDefaults& defaults, SharedTexts* shared)
{
    const auto text = [&](const QString& key, const QString& fallback) {
        const QString value = ini.readString(section, key, fallback);
        return shared ? shared->share(value) : value;
    };
    record->Name = ini.readString(section, QStringLiteral("Name"), kError);
    record->Set = text(QStringLiteral("Set"), defaults.set);
    record->SetDisplay = text(QStringLiteral("SetDisplay"), defaults.set);
    record->Faction = text(QStringLiteral("Faction"), kError);
    record->CharacterJPGImage = text(QStringLiteral("CharacterJPGImage"), kError);
    record->CommanderEffect = text(QStringLiteral("CommanderEffect"), QString::fromLatin1(DefaultCommanderEffect));
    record->SpecialAbilities = text(QStringLiteral("SpecialAbilities"), kError);
    record->SquadSuggestions = text(QStringLiteral("SquadSuggestions"), QStringLiteral("None"));
    record->Description = text(QStringLiteral("Description"), QStringLiteral("None"));
    record->FlavorText = text(QStringLiteral("FlavorText"), QStringLiteral(" "));
}

void readCommonIntegers(const qv::IniFile& ini, const qv::IniSection& section, TMiniatureData* record,
                        bool withSetId, const SectionDefaults& defaults)
{
    const auto integer = [&](const char* key, int def) {
        return ini.readInteger(section, QString::fromLatin1(key), def);
    };
    record->Number = integer("Number", kMissingInteger);
    record->Damage = integer("Damage", kMissingInteger);
    record->PlayCost = integer("PlayCost", kMissingInteger);
    record->Attack = integer("Attack", kMissingInteger);
    record->HitPoints = integer("HitPoints", kMissingInteger);
    record->Defense = integer("Defense", kMissingInteger);
    record->ForcePoints = integer("ForcePoints", 0);
    record->Type = integer("Type", RarityBits::VeryRare);
    record->Base = integer("Base", BaseSizeBits::Medium);
    record->FactionID = integer("FactionID", kMissingInteger);
    if (withSetId)
        record->SetID = integer("SetID", kMissingInteger);
    record->MiniID = integer("MiniID", kMissingInteger);
    record->ReinforcementsAvailable = integer("ReinforcementsAvailable", defaults.reinforcements);
}

void readCommonWords(const qv::IniFile& ini, const qv::IniSection& section, TMiniatureData* record)
{
    const auto word = [&](const char* key, const char* def) {
        return TextToInt64(
            ini.readString(section, QString::fromLatin1(key), QString::fromLatin1(def)));
    };
    record->UniqueIdentifier = word("UniqueIdentifier", "0");
    record->AbilitiesMask1 = static_cast<uint64_t>(word("AbilitiesMask1", "1"));
    record->AbilitiesMask2 = static_cast<uint64_t>(word("AbilitiesMask2", "1"));
    record->AbilitiesMask3 = static_cast<uint64_t>(word("AbilitiesMask3", "1"));
    record->CEEligibility = static_cast<uint64_t>(word("CEEligibility", "1"));
    record->CELeadership = static_cast<uint64_t>(word("CELeadership", "0"));
}

// The owned counts of the sets a file's records name: each set's key is read
// once for the whole file instead of once per record.
class OwnedCounts {
public:
    int count(const QString& machineName, const QString& set, int number)
    {
        auto found = m_bySet.constFind(set);
        if (found == m_bySet.constEnd())
            found = m_bySet.insert(set, ReadInventoryCounts(machineName, set));
        return found->value(number);
    }

private:
    QHash<QString, QHash<int, int>> m_bySet;
};

int ownedCount(OwnedCounts* counts, const TMiniatureData* record)
{
    return counts ? counts->count(record->MachineName, record->Set, record->Number)
                  : ReadInventoryCount(record->MachineName, record->Set, record->Number);
}

bool readCustomSection(const qv::IniFile& ini, TMiniatureData* record, const qv::IniSection& section,
                       OwnedCounts* counts = nullptr, SharedTexts* shared = nullptr)
{
    if (!record)
        return false;
    try {
        const SectionDefaults defaults{QStringLiteral("Custom"), kMissingInteger};
        record->IsAnimated = false;
        record->IsCustom = true;
        record->InventoryCount = 0;
        record->SectionName = section.name;
        record->SectionOrdinal = section.ordinal;
        readCommonTexts(ini, section, record, defaults, shared);
        readCommonIntegers(ini, section, record, true, defaults);
        readCommonWords(ini, section, record);
        record->InventoryCount = ownedCount(counts, record);
        return true;
    } catch (...) {
        return false;
    }
}

bool readDynamicSection(const qv::IniFile& ini, TMiniatureData* record, const qv::IniSection& section,
                        OwnedCounts* counts = nullptr, SharedTexts* shared = nullptr)
{
    if (!record)
        return false;
    try {
        const SectionDefaults defaults{QStringLiteral("Dynamic"), 0};
        record->IsAnimated = false;
        record->IsDynamic = true;
        record->InventoryCount = 0;
        record->SetID = SetIDBits::Dynamic;
        readCommonTexts(ini, section, record, defaults, shared);
        readCommonIntegers(ini, section, record, false, defaults);
        record->TotalInSet = ini.readInteger(QString::fromLatin1(DynamicSetDataSection),
                                             QStringLiteral("TotalInSet"), DynamicSetDefaultTotal);
        readCommonWords(ini, section, record);
        record->InventoryCount = ownedCount(counts, record);
        record->SetID = DynamicSetBit(record->Set);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

QString CustomMiniatureFilePath(const QString& directory)
{
    return withSeparator(directory) + QString::fromLatin1(CustomMiniatureFileName);
}

QStringList CustomMiniatureNames(const QString& directory)
{
    try {
        // Every name: a name check that missed one would let a new
        // miniature overwrite it.
        const qv::IniFile ini(CustomMiniatureFilePath(directory));
        return ini.sections();
    } catch (...) {
        return {};
    }
}

bool ReadCustomMiniatureNames(const QString& directory, QStringList* names)
{
    try {
        const qv::IniFile ini(CustomMiniatureFilePath(directory));
        if (names)
            *names = ini.sections();
        return !ini.readFailed();
    } catch (...) {
        return false;
    }
}

void LoadCustomMiniatures(TLocalizedTextSource* form, const QString& machineName,
                          const QString& programDirectory, bool excludeCustoms,
                          TMiniatureList* list)
{
    if (!list || excludeCustoms)
        return;
    ReadCustomMiniatureFile(form, machineName, programDirectory, list);
}

void ReadCustomMiniatureFile(TLocalizedTextSource* /*form*/, const QString& /*machineName*/,
                             const QString& programDirectory, TMiniatureList* list)
{
    if (!list)
        return;
    try {
        qv::IniFile ini(CustomMiniatureFilePath(programDirectory));
        ini.setValueLengthLimit(0);
        // What the constructor fills is the same for every record: build it once.
        TMiniatureData blank;
        // The records are read from the file whose sections were listed.
        if (!programDirectory.isEmpty())
            blank.ApplicationDirectory = withSeparator(programDirectory);
        OwnedCounts counts;
        SharedTexts shared;
        // Every section is a miniature of its own, also where the file
        // holds names it keys alike ("[Rex]" and "[ REX ]", written by hand
        // or by another program): none is hidden behind another, and each
        // record knows which of them it is, for Delete Custom.
        for (const qv::IniSection& section : ini.everySection()) {
            auto record = std::make_unique<TMiniatureData>(blank);
            if (readCustomSection(ini, record.get(), section, &counts, &shared))
                list->Add(std::move(record));
        }
    } catch (...) {
        // Records appended so far stay.
    }
}

bool ReadCustomMiniature(TMiniatureData* record, const QString& sectionName)
{
    if (!record)
        return false;
    try {
        qv::IniFile ini(CustomMiniatureFilePath(record->ApplicationDirectory));
        ini.setValueLengthLimit(0);
        return readCustomSection(ini, record, qv::IniSection{sectionName});
    } catch (...) {
        return false;
    }
}

bool WriteCustomMiniature(TMiniatureData* record, QString* reason)
{
    if (!record || record->Name.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("The miniature has no name.");
        return false;
    }
    try {
        qv::IniFile ini(CustomMiniatureFilePath(record->ApplicationDirectory));
        const QString& section = record->Name;
        const auto text = [&](const char* key, const QString& value) {
            ini.writeString(section, QString::fromLatin1(key), value);
        };
        const auto integer = [&](const char* key, int value) {
            ini.writeInteger(section, QString::fromLatin1(key), value);
        };
        const auto word = [&](const char* key, uint64_t value) {
            ini.writeString(section, QString::fromLatin1(key), unsignedText(value));
        };
        text("Name", record->Name);
        text("Set", record->Set);
        text("SetDisplay", record->Set);
        text("Faction", record->Faction);
        text("CharacterJPGImage", record->CharacterJPGImage);
        text("CommanderEffect", record->CommanderEffect);
        text("SpecialAbilities", record->SpecialAbilities);
        text("SquadSuggestions", record->SquadSuggestions);
        text("Description", record->Description);
        text("FlavorText", record->FlavorText);
        integer("Number", record->Number);
        integer("Damage", record->Damage);
        integer("PlayCost", record->PlayCost);
        integer("Attack", record->Attack);
        integer("HitPoints", record->HitPoints);
        integer("Defense", record->Defense);
        integer("ForcePoints", record->ForcePoints);
        integer("Type", record->Type);
        integer("Base", record->Base);
        integer("FactionID", record->FactionID);
        integer("SetID", record->SetID);
        integer("MiniID", record->MiniID);
        integer("ReinforcementsAvailable", record->ReinforcementsAvailable);
        word("UniqueIdentifier", static_cast<uint64_t>(record->UniqueIdentifier));
        word("AbilitiesMask1", record->AbilitiesMask1);
        word("AbilitiesMask2", record->AbilitiesMask2);
        word("AbilitiesMask3", record->AbilitiesMask3);
        word("CEEligibility", record->CEEligibility);
        word("CELeadership", record->CELeadership);
        // All keys go to the file at once, or none does.
        if (ini.updateFile())
            return true;
        if (reason)
            *reason = ini.lastError();
        return false;
    } catch (...) {
        if (reason)
            *reason = QStringLiteral("The custom file could not be written.");
        return false;
    }
}

bool EraseCustomMiniatureSection(qv::IniFile* file, const TMiniatureData& record)
{
    if (!file)
        return false;
    // A record read by its section's name alone (ReadCustomMiniature) goes
    // by that name, one never read from the file by its Name.
    if (record.SectionOrdinal < 0) {
        file->eraseSection(record.SectionName.isEmpty() ? record.Name : record.SectionName);
        return true;
    }
    const qv::IniSection section{record.SectionName, record.SectionOrdinal};
    // The same place among the sections keyed alike, under the same exact
    // name and with the same Name key, is the section the record came
    // from; a file changed since it was read may have put another there.
    const QList<qv::IniSection> sections = file->everySection();
    if (std::none_of(sections.begin(), sections.end(), [&](const qv::IniSection& s) {
            return s.ordinal == section.ordinal && s.name == section.name;
        }))
        return false;
    file->setValueLengthLimit(0);
    if (file->readString(section, QStringLiteral("Name"), kError) != record.Name)
        return false;
    file->eraseSection(section);
    return true;
}

void LoadDynamicSets(TLocalizedTextSource* form, const QString& machineName,
                     const QString& programDirectory, TMiniatureList* list)
{
    if (!list)
        return;
    ScanDynamicSetFiles(form, machineName, programDirectory, list);
}

QStringList DynamicSetFiles(const QString& programDirectory)
{
    const QDir directory(programDirectory.isEmpty() ? QStringLiteral(".") : programDirectory);
    // The pattern is "*" and an extension: matched by hand, without a
    // listing's name filter, which would compile a regular expression (and
    // load its library) at every start.
    const QLatin1String extension(DynamicSetFilePattern + 1);
    const QStringList files = directory.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    QStringList paths;
    for (const QString& file : files)
        if (file.endsWith(extension, Qt::CaseInsensitive))
            paths.append(withSeparator(programDirectory) + file);
    return paths;
}

void ScanDynamicSetFiles(TLocalizedTextSource* form, const QString& /*machineName*/,
                         const QString& programDirectory, TMiniatureList* list)
{
    if (!list)
        return;
    try {
        for (const QString& file : DynamicSetFiles(programDirectory))
            LoadDynamicSetFile(form, file, list);
    } catch (...) {
        // Records appended so far stay.
    }
}

void LoadDynamicSetFile(TLocalizedTextSource* /*form*/, const QString& filePath,
                        TMiniatureList* list)
{
    if (!list)
        return;
    try {
        const qv::IniFile ini(filePath);
        const TMiniatureData blank;
        OwnedCounts counts;
        SharedTexts shared;
        for (const QString& section : ini.sections()) {
            if (section.compare(QLatin1String(DynamicSetDataSection), Qt::CaseInsensitive) == 0)
                continue;
            auto record = std::make_unique<TMiniatureData>(blank);
            if (readDynamicSection(ini, record.get(), qv::IniSection{section}, &counts, &shared))
                list->Add(std::move(record));
        }
    } catch (...) {
        // Records appended so far stay.
    }
}

bool ReadDynamicMiniature(TMiniatureData* record, const QString& filePath,
                          const QString& sectionName)
{
    if (!record)
        return false;
    try {
        const qv::IniFile ini(filePath);
        return readDynamicSection(ini, record, qv::IniSection{sectionName});
    } catch (...) {
        return false;
    }
}

int64_t TextToInt64(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    const bool negative = i < text.size() && text.at(i) == QLatin1Char('-');
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= u'0' && c <= u'9')
            value = value * 10u + static_cast<uint64_t>(c - u'0');
    }
    return static_cast<int64_t>(negative ? 0u - value : value);
}
