#include "model/CustomFiles.h"

#include "model/CardHtml.h"
#include "model/CodeTables.h"
#include "model/RegistryFunctions.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/EightBitText.h"
#include "platform/files/IniFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QHash>
#include <QLocale>
#include <QScopeGuard>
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

CustomFileStamp stampOf(const QByteArray& bytes)
{
    CustomFileStamp stamp;
    stamp.Known = true;
    stamp.Exists = true;
    stamp.Size = bytes.size();
    stamp.Digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    return stamp;
}

void report(QStringList* problems, const QString& message)
{
    if (problems)
        problems->append(message);
}

// How a player's file holds its text: where it starts after a byte order
// mark, and the size and order of its units (a byte of an 8-bit or UTF-8
// file, two bytes of a UTF-16 one).
struct TextUnits {
    qsizetype first = 0;
    qsizetype unitSize = 1;
    bool bigEndian = false;

    qsizetype count(const QByteArray& bytes) const { return (bytes.size() - first) / unitSize; }
    char16_t unit(const QByteArray& bytes, qsizetype i) const
    {
        const uchar* data = reinterpret_cast<const uchar*>(bytes.constData()) + first + i * unitSize;
        if (unitSize == 1)
            return char16_t(data[0]);
        return bigEndian ? char16_t((data[0] << 8) | data[1]) : char16_t(data[0] | (data[1] << 8));
    }
};

TextUnits textUnitsOf(const QByteArray& bytes)
{
    TextUnits units;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        units.bigEndian = bytes.startsWith("\xFE\xFF");
        units.first = 2;
        units.unitSize = 2;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        units.first = 3;
    }
    return units;
}

// Where the section after the first `most` starts, in the file's bytes, as
// the INI reader takes its lines apart (CR LF, LF or CR alone end a line; a
// line whose first character other than blanks is "[" opens a section); -1
// when the file holds no more sections than that. A UTF-16 file is walked
// by its two-byte units, any other by its bytes: no byte of a UTF-8 letter
// or of a Windows code page letter is a blank, a bracket or a line end.
qsizetype afterSections(const QByteArray& bytes, int most)
{
    const TextUnits units = textUnitsOf(bytes);
    const qsizetype count = units.count(bytes);
    int sections = 0;
    bool lineStart = true;
    qsizetype lineBegin = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = units.unit(bytes, i);
        if (c == u'\n' || c == u'\r') {
            lineStart = true;
            lineBegin = i + 1;
            continue;
        }
        if (!lineStart || c == u' ' || c == u'\t')
            continue;
        lineStart = false;
        if (c == u'[' && ++sections > most)
            return units.first + lineBegin * units.unitSize;
    }
    return -1;
}

// How a player's file was read, within the bounds of one.
enum class PlayerFileRead { Read, Missing, Unreadable, TooLarge };

// The bytes of a player's file, none beyond the bound: the size a regular
// file says it has spares reading a huge one, and the read itself stops
// behind the bound, whatever the file is.
PlayerFileRead readPlayerBytes(const QString& path, QByteArray* bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QFileInfo::exists(path) ? PlayerFileRead::Unreadable : PlayerFileRead::Missing;
    if (file.size() > PlayerFileMaxBytes)
        return PlayerFileRead::TooLarge;
    *bytes = file.read(PlayerFileMaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return PlayerFileRead::Unreadable;
    return bytes->size() > PlayerFileMaxBytes ? PlayerFileRead::TooLarge : PlayerFileRead::Read;
}

// The file of a reader, within the bounds of a player's file: null when it
// could not be read or is larger than a file of miniatures may be (the
// player told why), else its first sections. `stamp` gets the stamp of the
// bytes read (none for a file not read; its own for a missing file).
std::unique_ptr<qv::IniFile> openPlayerFile(const QString& path, const QString& kind, CustomFileStamp* stamp,
                                            QStringList* problems)
{
    CustomFileStamp taken;
    const auto told = qScopeGuard([&] {
        if (stamp)
            *stamp = taken;
    });
    const QString fileName = QFileInfo(path).fileName();
    QByteArray bytes;
    switch (readPlayerBytes(path, &bytes)) {
    case PlayerFileRead::Missing:
        taken.Known = true;
        return std::make_unique<qv::IniFile>(path, QByteArray());
    case PlayerFileRead::Unreadable:
        return nullptr;
    case PlayerFileRead::TooLarge: {
        constexpr qint64 mb = 1024 * 1024;
        report(problems, QStringLiteral("The %1 \"%2\" was not read: it is larger than %3 MB, the most a file of "
                                        "miniatures may hold.")
                             .arg(kind, fileName, QString::number(PlayerFileMaxBytes / mb)));
        return nullptr;
    }
    case PlayerFileRead::Read:
        break;
    }
    taken = stampOf(bytes);
    const qsizetype cut = afterSections(bytes, PlayerFileMaxSections);
    if (cut >= 0) {
        bytes.truncate(cut);
        report(problems, QStringLiteral("Only the first %1 sections of the %2 \"%3\" were read: a file of miniatures "
                                        "may hold no more.")
                             .arg(QLocale::c().toString(PlayerFileMaxSections), kind, fileName));
    }
    return std::make_unique<qv::IniFile>(path, std::move(bytes));
}

// Cuts the texts the lists show, sort and search to their bound; true when
// one was longer. A pair of surrogates is not split.
bool boundListTexts(TMiniatureData* record)
{
    bool cut = false;
    for (QString* text : {&record->Name, &record->Faction, &record->SetDisplay}) {
        if (text->size() <= ListTextMaxLength)
            continue;
        qsizetype keep = ListTextMaxLength;
        if (text->at(keep - 1).isHighSurrogate())
            --keep;
        text->truncate(keep);
        cut = true;
    }
    return cut;
}

void reportCutTexts(QStringList* problems, const QString& kind, const QString& path, int count)
{
    if (count == 0)
        return;
    report(problems, QStringLiteral("%1 of the %2 \"%3\" had a name, faction or set longer than %4 characters: "
                                    "%5 cut to the first %4.")
                         .arg(count == 1 ? QStringLiteral("1 miniature") : QStringLiteral("%1 miniatures").arg(count),
                              kind, QFileInfo(path).fileName(), QString::number(ListTextMaxLength),
                              count == 1 ? QStringLiteral("it was") : QStringLiteral("they were")));
}

const QString kCustomFileKind = QStringLiteral("custom file");
const QString kSetDataFileKind = QStringLiteral("set-data file");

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
    QStringList names;
    ReadCustomMiniatureNames(directory, &names);
    return names;
}

bool ReadCustomMiniatureNames(const QString& directory, QStringList* names)
{
    try {
        // Every name, past the sections a load reads too: a name check
        // that missed one would let a new miniature overwrite it. A file
        // larger than the loader reads is not read here either: the
        // program cannot add to a file it will not load.
        const QString path = CustomMiniatureFilePath(directory);
        QByteArray bytes;
        const PlayerFileRead read = readPlayerBytes(path, &bytes);
        if (read == PlayerFileRead::Unreadable || read == PlayerFileRead::TooLarge)
            return false;
        const qv::IniFile ini(path, std::move(bytes));
        if (names)
            *names = ini.sections();
        return !ini.readFailed();
    } catch (...) {
        return false;
    }
}

void LoadCustomMiniatures(TLocalizedTextSource* form, const QString& machineName,
                          const QString& programDirectory, bool excludeCustoms,
                          TMiniatureList* list, QStringList* problems, CustomFileStamp* stamp)
{
    if (!list || excludeCustoms)
        return;
    ReadCustomMiniatureFile(form, machineName, programDirectory, list, problems, stamp);
}

void ReadCustomMiniatureFile(TLocalizedTextSource* /*form*/, const QString& /*machineName*/,
                             const QString& programDirectory, TMiniatureList* list,
                             QStringList* problems, CustomFileStamp* stamp)
{
    if (!list)
        return;
    const QString path = CustomMiniatureFilePath(programDirectory);
    int cut = 0;
    try {
        const std::unique_ptr<qv::IniFile> ini = openPlayerFile(path, kCustomFileKind, stamp, problems);
        if (!ini)
            return;
        ini->setValueLengthLimit(0);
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
        // record knows which of them it is, for Delete Custom. A section
        // without a key (a stray "[" line) is none.
        for (const qv::IniSection& section : ini->everySection()) {
            if (ini->keys(section).isEmpty())
                continue;
            auto record = std::make_unique<TMiniatureData>(blank);
            if (readCustomSection(*ini, record.get(), section, &counts, &shared)) {
                cut += boundListTexts(record.get()) ? 1 : 0;
                list->Add(std::move(record));
            }
        }
    } catch (...) {
        // Records appended so far stay.
    }
    reportCutTexts(problems, kCustomFileKind, path, cut);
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

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView trimBlanks(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// A line the reader takes for no value: one that starts with ";", or with
// "#" and holds no "=" (a "#" line with one is a key to the reader).
bool isCommentLine(QStringView trimmed)
{
    return trimmed.startsWith(QLatin1Char(';'))
        || (trimmed.startsWith(QLatin1Char('#')) && !trimmed.contains(QLatin1Char('=')));
}

// Where each line starts, for units read one at a time: a line ends with
// CR LF, LF or CR alone, as the INI reader splits them; no line starts
// behind the last line end.
template <typename Unit>
QList<qsizetype> lineStarts(qsizetype count, Unit unit)
{
    QList<qsizetype> starts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = unit(i);
        if (c != u'\n' && c != u'\r')
            continue;
        if (c == u'\r' && i + 1 < count && unit(i + 1) == u'\n')
            ++i;
        starts.append(start);
        start = i + 1;
    }
    if (start < count)
        starts.append(start);
    return starts;
}

// One section of the file as its bytes hold it: its name as read from the
// header, and the bytes from the comment lines right above its header (or
// the header line) up to the next section's, or the end of the file.
struct SectionBytes {
    QString name;
    int ordinal = 0;
    qsizetype begin = 0;
    qsizetype end = 0;
};

// The file's sections, as the INI reader takes the text apart (the same
// decoding, line ends and header rule), each with the range of bytes that
// holds it. False when the lines of the text and of the bytes do not pair.
bool sectionsOfBytes(const QByteArray& bytes, QList<SectionBytes>* sections)
{
    // The text as the INI reader decodes it, and the units of the bytes
    // that hold its line ends: a byte of an 8-bit file (no byte of a UTF-8
    // letter is a CR or LF), two bytes of a UTF-16 one.
    const TextUnits units = textUnitsOf(bytes);
    const QString text = units.unitSize == 2
        ? QStringDecoder(units.bigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE)
              .decode(QByteArrayView(bytes).sliced(units.first))
        : qv::decodeEightBitText(bytes.mid(units.first));
    const qsizetype first = units.first;
    const qsizetype unitSize = units.unitSize;
    const auto byteUnit = [&](qsizetype i) { return units.unit(bytes, i); };
    const QList<qsizetype> byteLines = lineStarts(units.count(bytes), byteUnit);
    const QList<qsizetype> textLines = lineStarts(text.size(), [&](qsizetype i) { return text.at(i).unicode(); });
    if (byteLines.size() != textLines.size())
        return false;

    QHash<QString, int> alike;
    sections->clear();
    // The first of the comment lines right above the line read, or -1: a
    // comment above a section's header speaks of that section, and goes
    // with it, not with the section before.
    qsizetype comments = -1;
    for (qsizetype line = 0; line < textLines.size(); ++line) {
        const qsizetype from = textLines.at(line);
        const qsizetype to = line + 1 < textLines.size() ? textLines.at(line + 1) : text.size();
        QStringView raw = QStringView(text).sliced(from, to - from);
        while (!raw.isEmpty() && (raw.back() == u'\n' || raw.back() == u'\r'))
            raw.chop(1);
        const QStringView trimmed = trimBlanks(raw);
        if (!trimmed.startsWith(QLatin1Char('['))) {
            if (!isCommentLine(trimmed))
                comments = -1;
            else if (comments < 0)
                comments = line;
            continue;
        }
        // The lines before the first section are the file's own (a note on
        // the whole file), and stay.
        const qsizetype firstLine = comments >= 0 && !sections->isEmpty() ? comments : line;
        comments = -1;
        // The name runs to the last ']', as the reader takes it.
        qsizetype close = trimmed.lastIndexOf(QLatin1Char(']'));
        if (close < 0)
            close = trimmed.size();
        SectionBytes section;
        section.name = trimBlanks(trimmed.mid(1, close - 1)).toString();
        section.ordinal = alike[qv::IniFile::sectionKey(section.name)]++;
        section.begin = first + byteLines.at(firstLine) * unitSize;
        section.end = bytes.size();
        if (!sections->isEmpty())
            sections->last().end = section.begin;
        sections->append(section);
    }
    return true;
}

// The file's bytes, as the stamp of the program's last read or write must
// find them.
bool readCustomBytes(const QString& path, QByteArray* bytes, CustomFileStamp* stamp, QString* reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(path)) {
            stamp->Known = true;
            return true;
        }
        if (reason)
            *reason = QStringLiteral("%1 could not be read: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (reason)
            *reason = QStringLiteral("%1 could not be read: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    *stamp = stampOf(*bytes);
    return true;
}

} // namespace

CustomFileStamp ReadCustomFileStamp(const QString& directory)
{
    QByteArray bytes;
    CustomFileStamp stamp;
    if (!readCustomBytes(CustomMiniatureFilePath(directory), &bytes, &stamp, nullptr))
        return {};
    return stamp;
}

CustomErase EraseCustomMiniature(const QString& directory, const TMiniatureData& record,
                                 CustomFileStamp* stamp, QString* reason)
{
    const QString path = CustomMiniatureFilePath(directory);
    QByteArray bytes;
    CustomFileStamp now;
    if (!readCustomBytes(path, &bytes, &now, reason))
        return CustomErase::Failed;
    // Only a file as the program left it says where the record's section
    // stands: the places the records know are those of that file.
    if (!stamp || !stamp->Known || !(now == *stamp) || !now.Exists)
        return CustomErase::FileChanged;
    QList<SectionBytes> sections;
    if (!sectionsOfBytes(bytes, &sections)) {
        if (reason)
            *reason = QStringLiteral("The lines of %1 could not be told apart.").arg(QDir::toNativeSeparators(path));
        return CustomErase::Failed;
    }
    const SectionBytes* target = nullptr;
    if (record.SectionOrdinal >= 0) {
        const QString key = qv::IniFile::sectionKey(record.SectionName);
        for (const SectionBytes& s : sections) {
            if (s.ordinal == record.SectionOrdinal && qv::IniFile::sectionKey(s.name) == key) {
                target = &s;
                break;
            }
        }
        // The same place under another exact name is not the record's.
        if (target && target->name != record.SectionName)
            target = nullptr;
    } else {
        // The section the name finds: one of that exact name, else the
        // first keyed alike.
        const QString name = trimBlanks(record.SectionName.isEmpty() ? record.Name : record.SectionName).toString();
        const QString key = qv::IniFile::sectionKey(name);
        for (const SectionBytes& s : sections) {
            if (s.name == name) {
                target = &s;
                break;
            }
            if (!target && qv::IniFile::sectionKey(s.name) == key)
                target = &s;
        }
    }
    if (!target)
        return CustomErase::FileChanged;
    const QByteArray rest = bytes.left(target->begin) + bytes.mid(target->end);
    QString error;
    if (!qv::writeFileAtomically(path, rest, &error)) {
        if (reason)
            *reason = QStringLiteral("%1 could not be written: %2").arg(QDir::toNativeSeparators(path), error);
        return CustomErase::Failed;
    }
    *stamp = stampOf(rest);
    return CustomErase::Erased;
}

void ForgetErasedSection(TMiniatureList* list, const TMiniatureData& erased)
{
    if (!list || erased.SectionOrdinal < 0)
        return;
    const QString key = qv::IniFile::sectionKey(erased.SectionName);
    for (int i = 0; i < list->Count(); ++i) {
        TMiniatureData* r = list->Items(i);
        if (r && r != &erased && r->IsCustom && r->SectionOrdinal > erased.SectionOrdinal
            && r->ApplicationDirectory == erased.ApplicationDirectory
            && qv::IniFile::sectionKey(r->SectionName) == key)
            --r->SectionOrdinal;
    }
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
                        TMiniatureList* list, QStringList* problems)
{
    if (!list)
        return;
    int cut = 0;
    try {
        const std::unique_ptr<qv::IniFile> ini = openPlayerFile(filePath, kSetDataFileKind, nullptr, problems);
        if (!ini)
            return;
        const TMiniatureData blank;
        OwnedCounts counts;
        SharedTexts shared;
        for (const QString& section : ini->sections()) {
            if (section.compare(QLatin1String(DynamicSetDataSection), Qt::CaseInsensitive) == 0
                || ini->keys(section).isEmpty())
                continue;
            auto record = std::make_unique<TMiniatureData>(blank);
            if (readDynamicSection(*ini, record.get(), qv::IniSection{section}, &counts, &shared)) {
                cut += boundListTexts(record.get()) ? 1 : 0;
                list->Add(std::move(record));
            }
        }
    } catch (...) {
        // Records appended so far stay.
    }
    reportCutTexts(problems, kSetDataFileKind, filePath, cut);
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
