#pragma once
// What the catalogue tests share: a text source that shifts ids by language as
// the main window does, and a load of the whole carried catalogue through the
// program's one catalogue load.
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueStore.h"
#include "model/LocalizedText.h"
#include "model/MiniatureData.h"
#include "model/RegistryFunctions.h"
#include "platform/files/Resources.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

namespace cattest {

enum Language { English = 1, French = 2, Spanish = 4 };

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

// Writes the bytes as the whole file at path.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Does the mask hold every one of these bits?
inline bool has(uint64_t mask, uint64_t bits) { return (mask & bits) == bits; }

// A set's factions in blocks of Numbers: first Number of a block -> (faction
// bit, faction text).
using FactionBlocks = std::map<int, std::pair<int, const char*>>;

// What record n of a set holds by its Number alone: the set's constants, its
// picture name and the faction of its block. Returns what it lacks.
inline QStringList numberFaults(const TMiniatureData* m, int n, const QString& display, int setId, const QString& code,
                                const FactionBlocks& factions)
{
    QStringList faults;
    if (m->SetDisplay != display || m->SetID != setId)
        faults.append(QStringLiteral("set constants"));
    if (m->CharacterJPGImage != QStringLiteral("%1_M%2_JPEG").arg(code).arg(n, 2, 10, QLatin1Char('0')))
        faults.append("picture " + m->CharacterJPGImage);
    auto block = factions.upper_bound(n);
    const bool inBlock = block != factions.begin();
    if (inBlock)
        --block;
    if (!inBlock || m->FactionID != block->second.first || m->Faction != QLatin1String(block->second.second))
        faults.append(QStringLiteral("faction"));
    return faults;
}

// The rarity's place in the order C, UC, R, VR; -1 for a value no rarity has.
inline int rarityIndex(int type)
{
    return type == 1 ? 0 : type == 2 ? 1 : type == 4 ? 2 : type == 8 ? 3 : -1;
}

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

// Data rows of a test that runs once per set ("set"), or once per set and
// language ("set", "language").
template <class Facts>
void addSetRows(const QList<Facts>& sets)
{
    QTest::addColumn<QString>("set");
    for (const Facts& f : sets)
        QTest::newRow(f.set) << QString::fromLatin1(f.set);
}

template <class Facts>
void addSetLanguageRows(const QList<Facts>& sets)
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("language");
    for (const Facts& f : sets)
        for (int language : {English, French, Spanish})
            QTest::addRow("%s %s", f.set, language == English ? "English" : language == French ? "French" : "Spanish")
                << QString::fromLatin1(f.set) << language;
}

// Where the records of a set begin in a catalogue load; the list's size when
// the set is not loaded.
inline int firstOfSet(const TMiniatureList& list, const QString& set)
{
    int first = 0;
    while (first < list.Count() && list[first]->Set != set)
        ++first;
    return first;
}

// A record named as the catalogue names it: set and number, "Tolvaran 52".
inline QString where(const TMiniatureData* m) { return QStringLiteral("%1 %2").arg(m->Set).arg(m->Number); }

// Does the card list an entry of this caption, alone or followed by a blank
// and a value such as "+4" or "10"?
inline bool listsEntry(const QString& text, const QString& caption)
{
    // The checks ask this of every card for each of a few dozen captions:
    // each expression is compiled once, not once a card.
    static QHash<QString, QRegularExpression> entries;
    auto entry = entries.constFind(caption);
    if (entry == entries.cend())
        entry = entries.insert(caption, QRegularExpression("<FONT SIZE=4><B>" + QRegularExpression::escape(caption)
                                                           + "( [^<A-Za-z]+)?</B></FONT>"));
    return entry->match(text).hasMatch();
}

// The faults a check finds over the catalogue, each naming its record.
class Violations {
public:
    void add(const QString& at, const QString& what) { m_list.append(at + ": " + what); }
    void check(bool ok, const TMiniatureData* m, const QString& what)
    {
        if (!ok)
            add(where(m), what);
    }
    bool empty() const { return m_list.isEmpty(); }
    QString report(int lines = 60) const { return m_list.mid(0, lines).join('\n'); }

private:
    QStringList m_list;
};

// The English text ids of record n of a set whose Number 1 has firstId and
// whose ids step by 4, followed by its continuation where it has one.
inline QList<int> textIdsOf(int firstId, const std::map<int, int>& continuations, int n)
{
    QList<int> ids{firstId + 4 * (n - 1)};
    if (const auto c = continuations.find(n); c != continuations.end())
        ids.append(c->second);
    return ids;
}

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

// Every collection loaded, the promotions and the fan-made circle too.
inline constexpr Exclusions kNothingExcluded{false, false, false};

// The program's catalogue load, with the exclusion settings and no folder
// of the player's own files.
inline void loadCatalogue(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list,
                          const Exclusions& exclusions = {})
{
    CatalogueOptions options;
    options.ExcludeCustoms = exclusions.customs;
    options.ExcludePromos = exclusions.promos;
    options.ExcludeTavrelline = exclusions.tavrelline;
    options.MachineName = machineName;
    options.Texts = form;
    TStarshipList ships;
    TMediaList media;
    LoadCatalogue(options, *list, ships, media);
}

// The record a lookup by identifier finds: the first match in list order.
inline const TMiniatureData* findById(const TMiniatureList& list, int miniId)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list[i]->MiniID == miniId)
            return list[i];
    return nullptr;
}

// The Numbers of a set's records (the list holds that set alone) that the
// default commander rule lets the effect of Number commander reach: every
// bit of its leadership stands in their groups.
inline Numbers reachOf(const TMiniatureList& list, int commander)
{
    Numbers out;
    const uint64_t lead = list[commander - 1]->CELeadership;
    for (int i = 0; i < list.Count(); ++i)
        if (i != commander - 1 && has(list[i]->CEEligibility, lead))
            out.insert(i + 1);
    return out;
}

// Ids of a set's block of 500 (and of its French block) that hold a text
// without being one of its records' ids, or that lack one; the set has no
// Spanish texts there. ids(n) are the English ids of record n.
inline QStringList idBlockFaults(int firstId, const std::function<QList<int>(int)>& ids)
{
    QStringList faults;
    const int blockStart = firstId - (firstId % 500);
    for (int id = blockStart; id < blockStart + 500; ++id) {
        bool used = false;
        for (int n = 1; n <= 60 && !used; ++n)
            used = ids(n).contains(id);
        for (int off : {0, 10000, 20000})
            if (!qv::stringTableText(id + off).isEmpty() != (used && off < 20000))
                faults.append(QStringLiteral("text %1 %2").arg(id + off).arg(used ? "missing" : "unexpected"));
    }
    return faults;
}

// A set's loader reads each owned count under the Set text and the record's
// Number, afresh on every load: a count stored for Number, none for the
// others; a count under another key or a value that is no count is not the
// record's. Stores its values in the test's registry.
inline void verifyOwnedCounts(Loader load, const QString& set, const QString& otherKey, int number, int count,
                              int records = 60)
{
    WriteInventoryCount(kMachine, set, number, count);
    WriteInventoryCount(kMachine, otherKey, number + 1, 5);
    const QString key = "Software\\Quorvex\\Inventory\\" + set;
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, key, QString::number(number + 2), "4"));
    TextSource source;
    TMiniatureList list;
    load(&source, kMachine, &list);
    QCOMPARE(list.Count(), records);
    for (int i = 0; i < list.Count(); ++i)
        QCOMPARE(list[i]->InventoryCount, list[i]->Number == number ? count : 0);
    WriteInventoryCount(kMachine, set, number, 0);
    TMiniatureList again;
    load(&source, kMachine, &again);
    QCOMPARE(again[number - 1]->InventoryCount, 0);
    WriteInventoryCount(kMachine, otherKey, number + 1, 0);
}

} // namespace cattest
