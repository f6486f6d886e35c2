// The pack and starter products: 74 records after the promotions and the
// fan-made collection, each product under its own set bit, constant
// identifiers with one value skipped, the first printings they repeat with
// their pictures and text ids, the census of every product, the texts in
// every language and owned counts of their own.
#include "CatalogueTestSupport.h"
#include "model/CodeTables.h"
#include "model/MiniatureFilter.h"

#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace cattest;

namespace {

// One pack or starter product as the load lays it out; placeAndIdentifiers walks kProducts in this
// order against the pack records, one position at a time.
struct Product {
    // The Set text. It is the prefix of each record's where() name (for example "Kelvathar 7") and
    // the key that ownedCounts writes counts under.
    const char* set;
    // The expected SetDisplay. It differs from set only for the two Nethrisse products with
    // shortened names.
    const char* display;
    // The one set bit that every record of the product carries. All eight values fall inside the
    // 0x1FE0000 mask that packRecords tests.
    int setId;
    // The number of records. Over kProducts these sum to 1+4+24+6+17+6+10+6 = 74.
    int records;
};

// In load order.
const Product kProducts[] = {
    {"Ulmacor", "Ulmacor", 0x100000, 1},
    {"Vashterin", "Vashterin", 0x200000, 4},
    {"Kelvathar", "Kelvathar", 0x20000, 24},
    {"Pyralune", "Pyralune", 0x80000, 6},
    {"Eskarune", "Eskarune", 0x40000, 17},
    {"Nethrisse Starter", "Nethrisse Starter", 0x400000, 6},
    {"Nethrisse Battle Pack", "NH Battle Pack", 0x800000, 10},
    {"The Nethrisse Map Packs", "NH Map Packs", 0x1000000, 6},
};

// One record of the tables: what it repeats ("" for a miniature of its own),
// its picture ("ESK" for an Eskarune picture of its own) and its English text
// ids (empty for a literal text).
struct Row {
    // The where() name, in load order. texts and literalTexts index rows() by list position, so
    // this order must match the order LoadPacks produces.
    const char* record;
    // The where() name of the first printing whose fields firstPrintings compares against. An
    // empty string means no comparison is made.
    const char* repeats;
    // The exact CharacterJPGImage expected, or "ESK", which only requires a name of the form
    // ESK_..._JPEG.
    const char* picture;
    // English string-table ids whose texts, joined in order, must equal SpecialAbilities; texts
    // maps each id to the tested language with shiftedId.
    QList<int> ids;
};

// The table is built once, on the first call, and returned by reference. Its 74 rows line up
// one-to-one with the pack records.
const QList<Row>& rows()
{
    static const QList<Row> table = {
        {"Ulmacor 1", "", "UM_M01_JPEG", {2104, 2105, 2106, 2107}},
        {"Vashterin 1", "Myrkessel 33", "VH_M01_JPEG", {4130, 4246}},
        {"Vashterin 2", "Calderune 33", "VH_M02_JPEG", {2533}},
        {"Vashterin 3", "Calderune 36", "VH_M03_JPEG", {2536}},
        {"Vashterin 4", "Calderune 39", "VH_M04_JPEG", {2539}},
        {"Kelvathar 1", "Calderune 3", "CU_M03_JPEG", {2503}},
        {"Kelvathar 2", "Calderune 5", "CU_M05_JPEG", {2505}},
        {"Kelvathar 3", "Gorvantis 7", "GV_M07_JPEG", {5026}},
        {"Kelvathar 4", "Gorvantis 8", "GV_M08_JPEG", {5030}},
        {"Kelvathar 5", "Myrkessel 50", "MK_M50_JPEG", {4198}},
        {"Kelvathar 6", "Calderune 14", "CU_M14_JPEG", {2514}},
        {"Kelvathar 7", "Gorvantis 10", "GV_M10_JPEG", {5038}},
        {"Kelvathar 8", "Gorvantis 11", "GV_M11_JPEG", {5042}},
        {"Kelvathar 9", "Calderune 17", "CU_M17_JPEG", {2517}},
        {"Kelvathar 10", "Calderune 18", "CU_M18_JPEG", {2518}},
        {"Kelvathar 11", "Calderune 19", "CU_M19_JPEG", {2519}},
        {"Kelvathar 12", "Wistraven 49", "WV_M49_JPEG", {4694, 4755}},
        {"Kelvathar 13", "Calderune 23", "CU_M23_JPEG", {2523}},
        {"Kelvathar 14", "Calderune 25", "CU_M25_JPEG", {2525}},
        {"Kelvathar 15", "Calderune 26", "CU_M26_JPEG", {2526}},
        {"Kelvathar 16", "Calderune 27", "CU_M27_JPEG", {2527}},
        {"Kelvathar 17", "Calderune 28", "CU_M28_JPEG", {2528}},
        {"Kelvathar 18", "Calderune 29", "CU_M29_JPEG", {2529}},
        {"Kelvathar 19", "Calderune 30", "CU_M30_JPEG", {2530}},
        {"Kelvathar 20", "Calderune 36", "CU_M36_JPEG", {2536}},
        {"Kelvathar 21", "Calderune 37", "CU_M37_JPEG", {2537}},
        {"Kelvathar 22", "Calderune 38", "CU_M38_JPEG", {2538}},
        {"Kelvathar 23", "Calderune 42", "CU_M42_JPEG", {2542}},
        {"Kelvathar 24", "Gorvantis 46", "GV_M46_JPEG", {5182}},
        {"Pyralune 1", "Calderune 11", "CU_M11_JPEG", {2511}},
        {"Pyralune 2", "Gorvantis 10", "GV_M10_JPEG", {5038}},
        {"Pyralune 3", "Gorvantis 11", "GV_M11_JPEG", {5042}},
        {"Pyralune 4", "Tolvaran 58", "TL_M58_JPEG", {3730}},
        {"Pyralune 5", "Calderune 24", "CU_M24_JPEG", {2524}},
        {"Pyralune 6", "Calderune 28", "CU_M28_JPEG", {2528}},
        {"Eskarune 1", "Calderune 5", "CU_M05_JPEG", {2505}},
        {"Eskarune 2", "Eskarune 1", "ESK", {2505}},
        {"Eskarune 3", "Sethmire 9", "ESK", {5534}},
        {"Eskarune 4", "Calderune 8", "CU_M08_JPEG", {2508}},
        {"Eskarune 5", "Calderune 8", "CU_M08_JPEG", {2508}},
        {"Eskarune 6", "Wistraven 43", "WV_M43_JPEG", {}},
        {"Eskarune 7", "Myrkessel 48", "MK_M48_JPEG", {4190}},
        {"Eskarune 8", "Gorvantis 9", "GV_M09_JPEG", {5034}},
        {"Eskarune 9", "Sethmire 19", "ESK", {5574}},
        {"Eskarune 10", "Gorvantis 12", "GV_M12_JPEG", {}},
        {"Eskarune 11", "", "ESK", {}},
        {"Eskarune 12", "Sethmire 25", "ESK", {5598, 5745}},
        {"Eskarune 13", "Calderune 23", "CU_M23_JPEG", {2523}},
        {"Eskarune 14", "", "ESK", {}},
        {"Eskarune 15", "Calderune 35", "CU_M35_JPEG", {2535}},
        {"Eskarune 16", "Eskarune 15", "ESK", {2535}},
        {"Eskarune 17", "Wistraven 51", "WV_M51_JPEG", {4702}},
        {"Nethrisse Starter 1", "", "NHS_M01_JPEG", {}},
        {"Nethrisse Starter 2", "Pellaric 7", "PL_M07_JPEG", {3026}},
        {"Nethrisse Starter 3", "Tolvaran 10", "TL_M10_JPEG", {3538}},
        {"Nethrisse Starter 4", "", "NHS_M04_JPEG", {}},
        {"Nethrisse Starter 5", "Pellaric 46", "PL_M46_JPEG", {3182}},
        {"Nethrisse Starter 6", "Myrkessel 11", "MK_M11_JPEG", {4042}},
        {"Nethrisse Battle Pack 1", "", "NHB_M01_JPEG", {}},
        {"Nethrisse Battle Pack 2", "Gorvantis 1", "GV_M01_JPEG", {5002}},
        {"Nethrisse Battle Pack 3", "Tolvaran 13", "TL_M13_JPEG", {3550}},
        {"Nethrisse Battle Pack 4", "", "NHB_M04_JPEG", {}},
        {"Nethrisse Battle Pack 5", "Pellaric 39", "PL_M39_JPEG", {3154}},
        {"Nethrisse Battle Pack 6", "Tolvaran 32", "TL_M32_JPEG", {3626}},
        {"Nethrisse Battle Pack 7", "Myrkessel 8", "MK_M08_JPEG", {4030, 4243}},
        {"Nethrisse Battle Pack 8", "", "NHB_M08_JPEG", {}},
        {"Nethrisse Battle Pack 9", "Nethrisse 28", "NHB_M09_JPEG", {}},
        {"Nethrisse Battle Pack 10", "Myrkessel 11", "MK_M11_JPEG", {4042}},
        {"The Nethrisse Map Packs 1", "", "NHM_M01_JPEG", {}},
        {"The Nethrisse Map Packs 2", "Pellaric 47", "PL_M47_JPEG", {3186}},
        {"The Nethrisse Map Packs 3", "", "NHM_M03_JPEG", {}},
        {"The Nethrisse Map Packs 4", "Tolvaran 8", "TL_M08_JPEG", {3530}},
        {"The Nethrisse Map Packs 5", "", "NHM_M05_JPEG", {}},
        {"The Nethrisse Map Packs 6", "Pellaric 28", "PL_M28_JPEG", {3110}},
    };
    return table;
}

// The identifier of load position p (1-based): k skips 17.
int packId(int position) { return -((position <= 16 ? position : position + 1) * 65536); }

// The pack records of a catalogue load, in list order.
QList<const TMiniatureData*> packRecords(const TMiniatureList& list)
{
    // Results keep list order, so index i is the i-th pack record loaded.
    QList<const TMiniatureData*> out;
    // A record counts as a pack record when it has any bit of 0x1FE0000, bits 17 to 24, which are
    // exactly the eight product set ids. The collection's 0x10000 and the promotions' 0x4000 fall
    // outside this mask.
    for (int i = 0; i < list.Count(); ++i)
        if (list[i]->SetID & 0x1FE0000)
            out.append(list[i]);
    return out;
}

// Maps each where() name to the first record with that name in list order. A later record with the
// same name is dropped, so lookups always see the earliest one.
QHash<QString, const TMiniatureData*> byWhere(const TMiniatureList& list)
{
    QHash<QString, const TMiniatureData*> out;
    for (int i = 0; i < list.Count(); ++i)
        if (!out.contains(where(list[i])))
            out.insert(where(list[i]), list[i]);
    return out;
}

// Census of one product: counts by rarity (C, UC, R, VR), Numbers by base
// where not Medium, and the Numbers of the uniques, commanders and Force users.
struct Census {
    // Matched against each pack record's Set to pick this product's records.
    const char* set;
    // Expected counts, in the index order that rarityIndex gives for Type: C, UC, R, VR.
    int rarity[4];
    // Maps Number to Base for records whose base is not 2; census expects 2 for any Number not
    // listed.
    std::map<int, int> bases;
    // Numbers that must carry the unique, commander and Force bits respectively; every other
    // record of the product must lack each one.
    Numbers unique, commanders, force;
    // census fails any record whose Number is missing from this map.
    std::map<int, int> factions;   // Number -> faction bit
};

// Expands ascending runs into a map from Number to faction. Each run covers its first Number up to
// one before the next run's start; the last run goes up to count. For Kelvathar,
// {1,1},{12,2},{23,16} with count 24 gives 1-11 -> 1, 12-22 -> 2 and 23-24 -> 16.
std::map<int, int> factionRuns(std::initializer_list<std::pair<int, int>> runs, int count)
{
    // runs: (first Number, faction bit), in order.
    std::map<int, int> out;
    // Copied into a vector so the following run can be reached by index.
    const std::vector<std::pair<int, int>> r(runs);
    for (size_t i = 0; i < r.size(); ++i) {
        // If the next run starts at or before this one, last falls below first and this run adds
        // nothing.
        const int last = i + 1 < r.size() ? r[i + 1].first - 1 : count;
        for (int n = r[i].first; n <= last; ++n)
            out[n] = r[i].second;
    }
    return out;
}

// One Census per product, in kProducts order. Each rarity row sums to its product's record count,
// for example Kelvathar's 6+7+6+5 = 24. The Map Packs factions alternate, so they are written out
// in full instead of as runs.
const QList<Census>& censuses()
{
    static const QList<Census> table = {
        {"Ulmacor", {0, 0, 1, 0}, {{1, 16}}, {}, {}, {}, factionRuns({{1, 2}}, 1)},
        {"Vashterin", {1, 2, 1, 0}, {{1, 8}}, {}, {4}, {}, factionRuns({{1, 2}}, 4)},
        {"Kelvathar", {6, 7, 6, 5}, {{6, 1}}, {1, 3, 4, 5, 6, 12, 14, 15, 16, 19, 23}, {5, 7, 12, 14, 15, 16, 18, 24},
         {3, 4, 5, 12, 14, 19}, factionRuns({{1, 1}, {12, 2}, {23, 16}}, 24)},
        {"Pyralune", {0, 4, 0, 2}, {}, {1, 4}, {2}, {1, 4}, factionRuns({{1, 1}, {4, 2}}, 6)},
        {"Eskarune", {5, 4, 6, 2}, {{3, 4}, {6, 4}, {7, 4}, {17, 4}, {10, 8}, {11, 8}}, {3, 7, 8, 11, 12, 14},
         {8, 9, 12, 14}, {3, 7, 8, 12}, factionRuns({{1, 1}, {11, 2}}, 17)},
        {"Nethrisse Starter", {2, 2, 0, 2}, {}, {1, 4}, {1, 3, 6}, {1, 4}, factionRuns({{1, 4}, {4, 8}}, 6)},
        {"Nethrisse Battle Pack", {0, 4, 4, 2}, {{1, 4}, {5, 4}, {8, 4}, {2, 8}, {7, 8}}, {3, 4, 6}, {6, 10}, {3, 4, 6},
         factionRuns({{1, 4}, {5, 8}}, 10)},
        {"The Nethrisse Map Packs", {2, 1, 3, 0}, {}, {1, 3, 5}, {}, {1, 3, 5},
         {{1, 4}, {2, 8}, {3, 8}, {4, 4}, {5, 4}, {6, 8}}},
    };
    return table;
}

// The heading that literalTexts expects right before the commander effect at the end of a literal
// text.
const QString kCommanderEntry = QStringLiteral("<FONT SIZE=4><B>Commander Effect</B></FONT><BR>");

} // namespace

// Qt Test class. Each private slot is one test, and each *_data slot supplies rows to the slot of
// the same name. All loads use kMachine, where ownedCounts writes inventory counts and then sets
// them back to 0.
class TestPacks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placeAndIdentifiers_data();
    void placeAndIdentifiers();
    void firstPrintings();
    void census();
    void texts_data();
    void texts();
    void literalTexts();
    void ownedCounts();
    void absentList();
    void shownBySupplemental();
};

// Four rows cover every combination of loading the promotions and the collection.
void TestPacks::placeAndIdentifiers_data()
{
    QTest::addColumn<bool>("promos");
    QTest::addColumn<bool>("tavrelline");
    QTest::newRow("defaults") << false << false;
    QTest::newRow("promotions") << true << false;
    QTest::newRow("collection") << false << true;
    QTest::newRow("both") << true << true;
}

void TestPacks::placeAndIdentifiers()
{
    QFETCH(bool, promos);
    QFETCH(bool, tavrelline);
    TMiniatureList list;
    // The second and third Exclusions fields are the negated row flags, so true in a row means
    // that group is loaded.
    loadCatalogue(nullptr, kMachine, &list, Exclusions{false, !promos, !tavrelline});
    // 755 records are loaded without either group. The promotions add 71 (826), the collection
    // adds 20 (775), and both together give 846.
    QCOMPARE(list.Count(), promos ? (tavrelline ? 846 : 826) : (tavrelline ? 775 : 755));
    // The 74 pack records stand together at the end of the miniatures, after
    // the promotions and the collection where those are loaded.
    const QList<const TMiniatureData*> packs = packRecords(list);
    QCOMPARE(packs.size(), 74);
    // There are 74 pack records, and the first one sits 74 from the end, so they all form one
    // block at the tail.
    QCOMPARE(list[list.Count() - 74], packs.first());
    // The record just before the block belongs to the last group loaded: the collection (0x10000),
    // else the promotions (0x4000), else a 0x1000 record.
    QCOMPARE(list[list.Count() - 75]->SetID, tavrelline ? 0x10000 : promos ? 0x4000 : 0x1000);
    if (promos && tavrelline)
        QCOMPARE(list[list.Count() - 95]->SetID, 0x4000);
    // Incremented before packId is called, so the first pack record gets position 1.
    int position = 0;
    for (const Product& p : kProducts) {
        for (int n = 1; n <= p.records; ++n) {
            const TMiniatureData* m = packs[position++];
            QCOMPARE(where(m), QStringLiteral("%1 %2").arg(p.set).arg(n));
            QCOMPARE(m->SetDisplay, QString(p.display));
            QCOMPARE(m->SetID, p.setId);
            QCOMPARE(m->MiniID, packId(position));
            QCOMPARE(m->CharacterJPGImage.isEmpty(), false);
        }
    }
    // Traced through packId: position 1 -> -65536; 16 -> -16*65536 = -1048576; 17 -> -18*65536 =
    // -1179648, jumping over 17*65536; 36 -> -37*65536 = -2424832; 74 -> -75*65536 = -4915200.
    QCOMPARE(packs.first()->MiniID, -65536);
    QCOMPARE(packs[15]->MiniID, -1048576);   // Kelvathar 11
    QCOMPARE(packs[16]->MiniID, -1179648);   // Kelvathar 12
    QCOMPARE(packs[35]->MiniID, -2424832);   // Eskarune 1
    QCOMPARE(packs.last()->MiniID, -4915200);
    // Lookups take the first record of an identifier: the collection's while
    // it is loaded.
    const struct { int id; const char* collection; const char* pack; } lookups[] = {
        {-65536, "Tavrelline 20", "Ulmacor 1"},
        {-1179648, "Tavrelline 3", "Kelvathar 12"},
        {-1114112, "Tavrelline 4", nullptr},
        {-1376256, "Kelvathar 15", "Kelvathar 15"},
        {-2424832, "Eskarune 1", "Eskarune 1"},
    };
    // findById returns the first record with the id. -1114112 is -17*65536, the value packId
    // skips, so without the collection nothing is found and an empty QString is expected.
    for (const auto& l : lookups) {
        const TMiniatureData* m = findById(list, l.id);
        const char* expected = tavrelline ? l.collection : l.pack;
        // A missing record and a nullptr expectation both become QString(), so a missing record
        // passes only where nullptr is expected.
        QCOMPARE(m ? where(m) : QString(), expected ? QString(expected) : QString());
    }
    // Nineteen identifiers shared with the collection, and no other share.
    QHash<int, int> ids;
    // Counts every record of the whole list per MiniID, so a shared id with any group shows up.
    for (int i = 0; i < list.Count(); ++i)
        ++ids[list[i]->MiniID];
    int shared = 0;
    for (const TMiniatureData* m : packs)
        shared += ids.value(m->MiniID) - 1;
    QCOMPARE(shared, tavrelline ? 19 : 0);
}

void TestPacks::firstPrintings()
{
    TextSource source;
    TMiniatureList list;
    loadCatalogue(&source, kMachine, &list);
    const auto at = byWhere(list);
    int reprintOwnLines = 0;
    for (const Row& row : rows()) {
        const TMiniatureData* m = at.value(row.record);
        QVERIFY2(m, row.record);
        const QString what = row.record;
        // For ESK rows only the shape of the name is checked; the seven names must also differ
        // from one another, which is tested further down.
        if (QString(row.picture) == "ESK") {
            QVERIFY2(m->CharacterJPGImage.startsWith("ESK_") && m->CharacterJPGImage.endsWith("_JPEG"), qPrintable(what));
        } else {
            QCOMPARE(m->CharacterJPGImage, QString(row.picture));
        }
        // Every picture, whether tabled or not, must be found as a JPEG resource.
        QVERIFY2(qv::findResource(m->CharacterJPGImage, QStringLiteral("JPEG"), nullptr), qPrintable(what + " has no picture"));
        // A row with an empty repeats field is a miniature of its own, so there is no first
        // printing to compare.
        if (!*row.repeats)
            continue;
        const TMiniatureData* e = at.value(row.repeats);
        QVERIFY2(e, row.repeats);
        QCOMPARE(m->Name, e->Name);
        QCOMPARE(m->Faction, e->Faction);
        QCOMPARE(m->FactionID, e->FactionID);
        // Comparing the equality against a bool forces the named exception to differ and every
        // other reprint to match. Here only Eskarune 2's Type differs.
        QCOMPARE(m->Type == e->Type, what != "Eskarune 2");
        QCOMPARE(m->Base, e->Base);
        QCOMPARE(m->PlayCost, e->PlayCost);
        QCOMPARE(m->HitPoints, e->HitPoints);
        QCOMPARE(m->Defense, e->Defense);
        QCOMPARE(m->Attack, e->Attack);
        QCOMPARE(m->Damage, e->Damage);
        QCOMPARE(m->ForcePoints, e->ForcePoints);
        QCOMPARE(m->UniqueIdentifier, e->UniqueIdentifier);
        QCOMPARE(m->AbilitiesMask1, e->AbilitiesMask1);
        QCOMPARE(m->AbilitiesMask2, e->AbilitiesMask2);
        QCOMPARE(m->AbilitiesMask3, e->AbilitiesMask3);
        // Same pattern: only Vashterin 4's CEEligibility differs from its first printing's.
        QCOMPARE(m->CEEligibility == e->CEEligibility, what != "Vashterin 4");
        QCOMPARE(m->CELeadership, e->CELeadership);
        QCOMPARE(m->CommanderEffect, e->CommanderEffect);
        QCOMPARE(m->SquadSuggestions, e->SquadSuggestions);
        QCOMPARE(m->Description, e->Description);
        // Eskarune 6 keeps its first printing's English text without the
        // line breaks of the string table; every other repeat the same text.
        QCOMPARE(m->SpecialAbilities, what == "Eskarune 6" ? QString(e->SpecialAbilities).remove("\r\n") : e->SpecialAbilities);
        // Flavour: their own line, an empty one, or the first printing's.
        // Of the 30 reprints of Kelvathar and Pyralune, 21 have a line of
        // their own, empty on six of them; which others do is data.
        static const QSet<QString> ownLine = {"Eskarune 1", "Eskarune 13", "Eskarune 15"};
        static const QSet<QString> empty = {"Kelvathar 3", "Kelvathar 4", "Kelvathar 7", "Kelvathar 8",
                                            "Pyralune 2",  "Pyralune 3",  "Eskarune 8"};
        // True for Kelvathar and Pyralune only: 24 + 6 = 30 reprints.
        const bool firstFour = m->Set == "Kelvathar" || m->Set == "Pyralune";
        // Branch order matters. A record listed in ownLine or empty is handled there before the
        // general Kelvathar/Pyralune branch can count it.
        if (ownLine.contains(what)) {
            QVERIFY2(!m->FlavorText.isEmpty() && m->FlavorText != e->FlavorText, qPrintable(what));
        } else if (empty.contains(what)) {
            QVERIFY2(m->FlavorText.isEmpty(), qPrintable(what));
            QVERIFY2(!e->FlavorText.isEmpty(), qPrintable(what));
        } else if (firstFour && m->FlavorText != e->FlavorText) {
            QVERIFY2(!m->FlavorText.isEmpty(), qPrintable(what));
            ++reprintOwnLines;
        } else {
            QCOMPARE(m->FlavorText, e->FlavorText);
        }
    }
    // Six of the seven entries in empty are Kelvathar or Pyralune. So 15 counted lines of their
    // own plus those six must make 21.
    QCOMPARE(reprintOwnLines + 6, 21);
    // Two pairs of one first printing in full.
    for (const auto& [a, b] : {std::pair{"Eskarune 4", "Eskarune 5"}, std::pair{"Nethrisse Starter 6", "Nethrisse Battle Pack 10"}}) {
        QCOMPARE(at.value(a)->CharacterJPGImage, at.value(b)->CharacterJPGImage);
        QCOMPARE(at.value(a)->FlavorText, at.value(b)->FlavorText);
    }
    // Eskarune 2 has the rarity of neither Eskarune 1 nor Calderune 5, and
    // the picture of neither.
    QVERIFY(at.value("Eskarune 2")->CharacterJPGImage != at.value("Eskarune 1")->CharacterJPGImage);
    // The seven Eskarune pictures of their own differ from one another.
    QSet<QString> eskPictures;
    // Seven rows are marked ESK: Eskarune 2, 3, 9, 11, 12, 14 and 16. The set size of 7 fails if
    // any two of them share a picture.
    for (const Row& row : rows())
        if (QString(row.picture) == "ESK")
            eskPictures.insert(at.value(row.record)->CharacterJPGImage);
    QCOMPARE(eskPictures.size(), 7);
    // Four pictures of the starter that no record names.
    for (int n : {2, 3, 5, 6}) {
        // Width 2 with '0' fill gives, for example, NHS_M02_JPEG when n = 2.
        const QString name = QStringLiteral("NHS_M%1_JPEG").arg(n, 2, 10, QLatin1Char('0'));
        QVERIFY2(qv::findResource(name, QStringLiteral("JPEG"), nullptr), qPrintable(name));
        // The resource exists, but the starter record uses its first printing's picture instead.
        QVERIFY(at.value(QStringLiteral("Nethrisse Starter %1").arg(n))->CharacterJPGImage != name);
    }
}

void TestPacks::census()
{
    TextSource source;
    TMiniatureList list;
    loadCatalogue(&source, kMachine, &list);
    const QList<const TMiniatureData*> packs = packRecords(list);
    QCOMPARE(packs.size(), 74);
    // Index 0 counts records of Ulmacor, Vashterin, Kelvathar and Pyralune that have bits above 32
    // in AbilitiesMask1; index 1 counts the other four products.
    int upperMask1[2] = {0, 0};
    QStringList upperLeadership;
    for (const Census& c : censuses()) {
        // The rarity tally is reset for each product and compared only after all of that product's
        // records have been seen.
        int rarity[4] = {0, 0, 0, 0};
        for (const TMiniatureData* m : packs) {
            if (m->Set != QLatin1String(c.set))
                continue;
            const int n = m->Number;
            const QString what = where(m);
            // Tested by set bit here, covering Ulmacor, Vashterin, Kelvathar and Pyralune.
            const bool firstFour = m->SetID & (0x100000 | 0x200000 | 0x20000 | 0x80000);
            ++rarity[rarityIndex(m->Type)];
            const auto base = c.bases.find(n);
            // A Number missing from bases must have Base 2.
            QCOMPARE(m->Base, base == c.bases.end() ? 2 : base->second);
            // count() is checked first, so at(), which throws on a missing key, is only reached
            // for a listed Number.
            QVERIFY2(c.factions.count(n) && m->FactionID == c.factions.at(n), qPrintable(what + ": faction"));
            const bool unique = c.unique.count(n);
            // AbilitiesMask1 bits 0x2 and 0x4 exclude each other. Unique records have 0x2 without
            // 0x4, and all others have 0x4 without 0x2.
            QVERIFY2(bool(m->AbilitiesMask1 & 0x2) == unique && bool(m->AbilitiesMask1 & 0x4) == !unique,
                     qPrintable(what + ": unique bits"));
            QVERIFY2((m->UniqueIdentifier != 0) == unique, qPrintable(what + ": unique identifier"));
            if (unique && firstFour)
                QVERIFY2(m->UniqueIdentifier > 1 && !(m->UniqueIdentifier >> 32), qPrintable(what + ": a character's bit"));
            const bool commander = c.commanders.count(n);
            QVERIFY2(bool(m->AbilitiesMask1 & 0x10) == commander, qPrintable(what + ": commander bit"));
            // Commander status must agree with three things: the 0x10 bit, a non-zero
            // CELeadership, and a CommanderEffect other than kDefaultCommander.
            QVERIFY2((m->CELeadership != 0) == commander && (m->CommanderEffect != kDefaultCommander) == commander,
                     qPrintable(what + ": commander fields"));
            // Collects every record with leadership bits above 32, so the final comparison can
            // report all of them at once.
            if (m->CELeadership >> 32)
                upperLeadership.append(what);
            const bool force = c.force.count(n);
            QVERIFY2(bool(m->AbilitiesMask1 & 0x100) == force, qPrintable(what + ": Force bit"));
            // Force users hold 1 to 5 points; every other record holds 0.
            QVERIFY2(force ? m->ForcePoints >= 1 && m->ForcePoints <= 5 : m->ForcePoints == 0,
                     qPrintable(what + ": Force points"));
            QVERIFY2(m->CEEligibility != 0, qPrintable(what + ": groups"));
            // Every pack record has some bit above 32 in AbilitiesMask2, and none has any bit
            // above 32 in AbilitiesMask3.
            QVERIFY2(m->AbilitiesMask2 >> 32, qPrintable(what + ": second word's upper bits"));
            QVERIFY2(!(m->AbilitiesMask3 >> 32), qPrintable(what + ": third word's upper bits"));
            upperMask1[firstFour ? 0 : 1] += (m->AbilitiesMask1 >> 32) ? 1 : 0;
            // Upper groups: Kelvathar 3 and 4 and Eskarune 7 alone.
            const bool upperGroups = what == "Kelvathar 3" || what == "Kelvathar 4" || what == "Eskarune 7";
            QVERIFY2(bool(m->CEEligibility >> 32) == upperGroups, qPrintable(what + ": upper groups"));
            static const QSet<QString> thirdWord = {"Pyralune 1",          "Eskarune 6",
                                                    "Eskarune 7",          "Nethrisse Starter 1",
                                                    "Nethrisse Starter 4", "Nethrisse Battle Pack 4",
                                                    "The Nethrisse Map Packs 1", "The Nethrisse Map Packs 5"};
            // Exactly these eight records have any AbilitiesMask3 bit set.
            QVERIFY2((m->AbilitiesMask3 != 0) == thirdWord.contains(what), qPrintable(what + ": third word"));
            const bool noBit0 = m->Set == "The Nethrisse Map Packs" && (n == 1 || n == 3 || n == 5);
            // Bit 0 of both masks is set on every record except Map Packs 1, 3 and 5, where it is
            // clear in both.
            QVERIFY2(bool(m->AbilitiesMask1 & 1) != noBit0 && bool(m->AbilitiesMask2 & 1) != noBit0,
                     qPrintable(what + ": bit 0"));
        }
        for (int i = 0; i < 4; ++i)
            QVERIFY2(rarity[i] == c.rarity[i], qPrintable(QStringLiteral("%1: %2 of rarity %3").arg(c.set).arg(rarity[i]).arg(i)));
    }
    // Leadership lies in the lower word only.
    QCOMPARE(upperLeadership, QStringList());
    // 12 of the 35 records of the first four products, and 15 of the 39 records of the others.
    QCOMPARE(upperMask1[0], 12);
    QCOMPARE(upperMask1[1], 15);
    // Eskarune 11 is unique by its own identifier, and the unique records of
    // the last four products otherwise carry characters, three in the upper word.
    const auto at = byWhere(list);
    // Number 11 is in Eskarune's unique list, yet its identifier is exactly 1. The greater-than-1
    // rule does not cover it because Eskarune is not one of the first four.
    QCOMPARE(at.value("Eskarune 11")->UniqueIdentifier, int64_t(1));
    for (const char* upper : {"Nethrisse Battle Pack 4", "The Nethrisse Map Packs 3", "The Nethrisse Map Packs 5"})
        QVERIFY2(uint64_t(at.value(upper)->UniqueIdentifier) >> 32, upper);
    // Eskarune 14 stores 0 in all four fighting values; Ulmacor 1 alone is Colossal.
    const TMiniatureData* image = at.value("Eskarune 14");
    QCOMPARE(image->HitPoints + image->Defense + image->Attack + image->Damage, 0);
    QCOMPARE(image->HitPoints, 0);
}

void TestPacks::texts_data()
{
    // The language is stored as an int column, then passed to TextSource and shiftedId.
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(English);
    QTest::newRow("French") << int(French);
    QTest::newRow("Spanish") << int(Spanish);
}

void TestPacks::texts()
{
    QFETCH(int, language);
    // LoadPacks alone (promotions and collection left out): 68 fetches of the
    // ids of the tables, each text the join of its ids in the language.
    TextSource source(language);
    TMiniatureList list;
    // LoadPacks alone fills the list with just the 74 pack records, in the order of rows().
    LoadPacks(&source, kMachine, &list, true, true);
    QCOMPARE(list.Count(), 74);
    // 40 fetches of 36 ids for the first four products, 28 of 24 for the others.
    QCOMPARE(source.fetched.size(), 68);
    // Building sets from the fetch ranges drops repeated ids. Four ids are shared within each
    // half, for example 2536 for Vashterin 3 and Kelvathar 20.
    const QSet<int> firstFour(source.fetched.begin(), source.fetched.begin() + 40);
    const QSet<int> lastFour(source.fetched.begin() + 40, source.fetched.end());
    QCOMPARE(firstFour.size(), 36);
    QCOMPARE(lastFour.size(), 24);
    const QSet<int> distinct = firstFour + lastFour;
    for (int i = 0; i < 74; ++i) {
        const Row& row = rows()[i];
        const TMiniatureData* m = list[i];
        QCOMPARE(where(m), QString(row.record));
        if (row.ids.isEmpty())
            continue;
        QString joined;
        // Pieces are joined in row order after shiftedId maps each English id to the tested
        // language.
        for (int id : row.ids)
            joined += qv::stringTableText(shiftedId(id, language));
        QCOMPARE(m->SpecialAbilities, joined);
        QVERIFY2(!m->SpecialAbilities.contains("Resource Error"), row.record);
    }
    for (int id : distinct)
        for (int shift : {0, 10000})
            QVERIFY2(qv::stringTableText(id + shift).size() < 1023, qPrintable(QString::number(id + shift)));
    // The own ids 2104 to 2107: the English pieces end between entries, the
    // French ones are cut inside entries; only the join is whole.
    if (language == French) {
        // 12105 is 2105 raised by 10000. Its French piece does not open with an entry heading, yet
        // the joined text of Ulmacor 1 starts correctly.
        QVERIFY(!qv::stringTableText(12105).startsWith("<FONT SIZE=4><B>"));
        QVERIFY(list[0]->SpecialAbilities.startsWith("<FONT SIZE=5><B>Capacités Spéciales</B></FONT><BR>"));
    }
    for (int id : {2104, 2105, 2106})
        QVERIFY(qv::stringTableText(id).endsWith("<BR>"));
    // Under Spanish only the Calderune ids change.
    if (language == Spanish) {
        QVERIFY(list[0]->SpecialAbilities.startsWith("<FONT SIZE=5><B>Special Abilities</B></FONT><BR>"));
        // Index 0 is Ulmacor 1, whose text keeps its English heading. Index 2 is Vashterin 2,
        // whose single id 2533 is read as 22533.
        QCOMPARE(list[2]->SpecialAbilities, qv::stringTableText(22533));   // Vashterin 2
    }
    // Eskarune 12 joins 5598 and 5745.
    QCOMPARE(list[46]->SpecialAbilities,
             qv::stringTableText(shiftedId(5598, language)) + qv::stringTableText(shiftedId(5745, language)));
}

void TestPacks::literalTexts()
{
    // The same load is made in English and French, and the two lists are compared position by
    // position.
    TextSource english(English);
    TMiniatureList list;
    LoadPacks(&english, kMachine, &list, true, true);
    QCOMPARE(list.Count(), 74);
    TextSource french(French);
    TMiniatureList inFrench;
    LoadPacks(&french, kMachine, &inFrench, true, true);
    int literal = 0;
    QStringList outOfLength;
    for (int i = 0; i < 74; ++i) {
        const TMiniatureData* m = list[i];
        const QString what = where(m);
        const QString& t = m->SpecialAbilities;
        QVERIFY2(m->SquadSuggestions.startsWith("<FONT SIZE=5><B>Squad Suggestions</B></FONT><BR>"), qPrintable(what));
        QVERIFY2(m->Description.startsWith("<FONT SIZE=5><B>Description</B></FONT><BR>"), qPrintable(what));
        QVERIFY2(!m->FlavorText.contains('<'), qPrintable(what));
        // Rows with ids were covered by texts; only the 13 rows with empty ids are literal texts.
        if (!rows()[i].ids.isEmpty())
            continue;
        ++literal;
        // Literal texts stay English under every language.
        QCOMPARE(inFrench[i]->SpecialAbilities, t);
        QVERIFY2(t.startsWith("<FONT SIZE=5><B>Special Abilities</B></FONT><BR>"), qPrintable(what));
        // Eskarune 6 and 10 skip the length and structure checks below, but still count toward the
        // 13 and are compared with French.
        if (what == "Eskarune 6" || what == "Eskarune 10")
            continue;
        // Out-of-range texts are collected rather than failed at once, so a single run lists every
        // text outside 526 to 1435 characters.
        if (t.size() < 526 || t.size() > 1435)
            outOfLength.append(QStringLiteral("%1: %2 characters").arg(what).arg(t.size()));
        QVERIFY2(!t.contains('\r') && !t.contains('\n') && !t.contains("<I>"), qPrintable(what));
        QCOMPARE(t.contains("<FONT SIZE=4><B>Force Powers</B></FONT>"), m->ForcePoints > 0);
        if (m->CELeadership) {
            // The effect follows the last entry; CommanderEffect holds it as its paragraph.
            QVERIFY2(t.endsWith(kCommanderEntry + m->CommanderEffect.mid(kCommanderHeading.size())), qPrintable(what));
        }
    }
    QCOMPARE(literal, 13);
    QCOMPARE(outOfLength, QStringList());
    // The placeholder suggestion and description of the Nethrisse products'
    // own pictures, and Eskarune 11's "None".
    QCOMPARE(list[45]->SquadSuggestions, QString("<FONT SIZE=5><B>Squad Suggestions</B></FONT><BR>None"));
    QCOMPARE(list[45]->Description, QString("<FONT SIZE=5><B>Description</B></FONT><BR>None"));
    // These indices are the Nethrisse records with pictures of their own (NHS, NHB and NHM names).
    // They must share Nethrisse Starter 1's suggestion and description.
    for (int i : {52, 55, 58, 61, 65, 66, 68, 70, 72}) {
        QCOMPARE(list[i]->SquadSuggestions, list[52]->SquadSuggestions);
        QCOMPARE(list[i]->Description, list[52]->Description);
    }
    // Empty flavour lines.
    for (const char* empty : {"Eskarune 8", "Eskarune 10", "Eskarune 12", "Nethrisse Starter 1", "The Nethrisse Map Packs 3",
                              "The Nethrisse Map Packs 5"})
        QVERIFY2(byWhere(list).value(empty)->FlavorText.isEmpty(), empty);
}

void TestPacks::ownedCounts()
{
    // Each record reads its own count, under its product's Set text.
    WriteInventoryCount(kMachine, "Kelvathar", 7, 2);
    WriteInventoryCount(kMachine, "Pyralune", 2, 5);
    WriteInventoryCount(kMachine, "Eskarune", 1, 3);
    WriteInventoryCount(kMachine, "Nethrisse Battle Pack", 9, 4);
    // This count is written under the display name. Nethrisse Battle Pack 10 still expects 0,
    // which shows the key is the Set text and not SetDisplay.
    WriteInventoryCount(kMachine, "NH Battle Pack", 10, 6);
    TextSource source;
    TMiniatureList list;
    loadCatalogue(&source, kMachine, &list);
    const auto at = byWhere(list);
    const std::map<QString, int> expected = {{"Kelvathar 7", 2}, {"Pyralune 2", 5}, {"Eskarune 1", 3},
                                             {"Nethrisse Battle Pack 9", 4}};
    for (const TMiniatureData* m : packRecords(list)) {
        const auto e = expected.find(where(m));
        // Every pack record without a written count reads 0.
        QCOMPARE(m->InventoryCount, e == expected.end() ? 0 : e->second);
    }
    for (const char* first : {"Gorvantis 10", "Calderune 5"})
        QCOMPARE(at.value(first)->InventoryCount, 0);
    // Setting the counts back to 0 keeps later tests and later runs starting from zero counts.
    WriteInventoryCount(kMachine, "Kelvathar", 7, 0);
    WriteInventoryCount(kMachine, "Pyralune", 2, 0);
    WriteInventoryCount(kMachine, "Eskarune", 1, 0);
    WriteInventoryCount(kMachine, "Nethrisse Battle Pack", 9, 0);
    WriteInventoryCount(kMachine, "NH Battle Pack", 10, 0);
}

void TestPacks::absentList()
{
    // Without a list nothing is loaded, neither the promotions nor the collection.
    TextSource source;
    // A null list is passed, and the source must record no fetch at all.
    LoadPacks(&source, kMachine, nullptr, false, false);
    QVERIFY(source.fetched.isEmpty());
}

void TestPacks::shownBySupplemental()
{
    // The Supplemental choice of the set menu shows every pack record; the
    // default set mask none.
    TMiniatureList list;
    // A null source is passed, since only set membership is checked here and no texts are needed.
    LoadPacks(nullptr, kMachine, &list, true, true);
    for (int i = 0; i < list.Count(); ++i) {
        // Every pack record must match the Supplemental set query and must not match the default
        // set mask.
        QVERIFY(MatchesQuery(*list[i], MiniatureQuery::ForSets(SupplementalSets)));
        QVERIFY(!MatchesQuery(*list[i], MiniatureQuery::ForSets(DefaultSetMask)));
    }
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestPacks)
#include "tst_set_packs.moc"
