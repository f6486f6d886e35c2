// The validation harness of the carried catalogue: loads it through the real
// loaders in every language and every combination of the exclusion settings and
// checks every fact the catalogue must keep. Expected values are written here
// as tables, not read from the data files; each failure names its record.
#include "CatalogueTestSupport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <set>
#include <vector>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace cattest;

namespace {


// Ability bits by caption (word, bit).
struct Caption {
    const char* caption;
    int word;
    int bit;
};
// Abilities whose bit stands on a record exactly when its card lists them.
const Caption kListedAbilities[] = {
    {"Unique", 1, 1},         {"Melee Attack", 1, 3},   {"Bounty Hunter", 1, 9}, {"Sniper", 1, 14},
    {"Kessarion", 1, 15},     {"Stealth", 1, 29},       {"Flight", 1, 6},        {"Accurate Shot", 1, 7},
    {"Cunning Attack", 1, 12}, {"Evade", 1, 28},        {"Mercenary", 2, 22},    {"Twin Attack", 2, 24},
    {"Double Attack", 2, 18},
};

// What one set must hold.
struct SetFacts {
    QString set;
    QString display;
    int setId = 0;
    QString pictureCode;
    int records = 0;
    std::function<QList<int>(int)> textIds;   // the English ids of record n, in join order; none: English text kept
                                              // with the record
    FactionBlocks factions;
    int rarity[4] = {0, 0, 0, 0};             // C, UC, R, VR
    std::set<int> small, large, huge;
    std::set<int> forceUsers, commanders, mask3, noAbilities, droids;
    std::map<int, int> reinforcements;
    std::map<int, uint64_t> unique;           // every unique record's UniqueIdentifier
    std::map<int, int> miniIds;               // worked identifiers
    int costliest = 0, cheapest = 0;
    // Where a set fixes only how many records there are of a kind, not which.
    bool basesByNumber = true;
    int largeCount = 0, hugeCount = 0;
    bool uniqueByNumber = true;
    int uniqueCount = 0, uniqueByItself = 0;
    bool droidsByNumber = true, noneByNumber = true;
    // Where a set fixes how many Force users, commanders and third-word
    // carriers it has and names only some of them: the named ones must be
    // among them (forceUsers, commanders, mask3) and the totals these.
    int forceCount = -1, commanderCount = -1, mask3Count = -1, smallCount = -1;
    // Where a set fixes how many records each faction has, not which.
    std::map<int, int> factionCounts;
    // A set that a setting leaves out: its records are checked where loaded.
    bool optional = false;
};

QList<SetFacts> expectedSets()
{
    SetFacts cu;
    cu.set = cu.display = "Calderune";
    cu.setId = 0x1;
    cu.pictureCode = "CU";
    cu.records = 60;
    cu.textIds = [](int n) { return QList<int>{2500 + n}; };
    cu.factions = {{1, {1, "Orrinth"}}, {21, {2, "Dravik"}}, {41, {16, "Ruskarel"}}};
    cu.rarity[0] = 16, cu.rarity[1] = 16, cu.rarity[2] = 16, cu.rarity[3] = 12;
    cu.small = {14, 45, 51};
    cu.large = {4, 31, 34, 40, 50, 60};
    cu.forceUsers = {7, 9, 10, 11, 12, 13, 21, 22, 25, 30};
    cu.commanders = {13, 16, 21, 25, 26, 27, 29, 39, 50, 52};
    cu.mask3 = {11, 51};
    cu.noAbilities = {5, 6, 8, 18, 19, 23, 24, 35, 36, 37, 38, 44};
    cu.droids = {2, 14, 31, 46, 48};
    cu.reinforcements = {{50, 30}};
    cu.unique = {{2, 0x2000000}, {3, 0x100},     {7, 0x80},       {9, 0x8},       {10, 0x8},
                 {11, 0x10000},  {12, 0x40},      {13, 0x40},      {14, 0x4000},   {21, 0x4},
                 {22, 0x4},      {25, 0x2},       {26, 0x40000000}, {27, 0x20000000}, {30, 0x20000},
                 {42, 0x2000},   {43, 0x1000000}, {46, 0x800000},  {48, 0x400000}, {50, 0x8000000},
                 {52, 0x20},     {55, 0x1},       {56, 0x200000}};
    // Worked values, the commander tested by identifier and the sample-squad members.
    cu.miniIds = {{1, 0x10001},  {2, 0x10102},  {14, 0x1010E}, {20, 0x10114}, {21, 0x20115},
                  {22, 0x20116}, {25, 0x20119}, {27, 0x2011B}, {36, 0x20124}, {40, 0x20128},
                  {41, 0x100129}, {42, 0x10012A}, {45, 0x10012D}, {49, 0x100131}, {58, 0x10013A},
                  {59, 0x10013B}, {60, 0x10013C}};
    cu.costliest = 22;
    cu.cheapest = 45;

    SetFacts pl;
    pl.set = pl.display = "Pellaric";
    pl.setId = 0x2;
    pl.pictureCode = "PL";
    pl.records = 60;
    pl.textIds = [](int n) {
        QList<int> ids{2998 + 4 * n};
        if (n == 26 || n == 36)
            ids.append(n == 26 ? 3241 : 3242);
        return ids;
    };
    pl.factions = {{1, {4, "Veskaran"}}, {27, {8, "Kholvaris"}}, {49, {16, "Ruskarel"}}};
    pl.rarity[0] = 16, pl.rarity[1] = 14, pl.rarity[2] = 18, pl.rarity[3] = 12;
    pl.small = {26};
    pl.large = {2, 13, 32, 37, 38, 39, 43};
    pl.forceUsers = {1, 3, 11, 12, 15, 16, 17, 18, 19, 22, 23, 24, 25, 26, 27, 33, 34, 35, 36, 40, 50};
    pl.commanders = {1, 2, 5, 8, 10, 12, 16, 17, 21, 26, 27, 36, 38, 40};
    pl.mask3 = {13, 23};
    pl.noAbilities = {54};
    pl.droids = {28, 29, 30, 31, 32, 37, 39, 40, 46, 47, 48};
    pl.unique = {{1, 0x1000000000000ULL}, {3, 0x4},     {5, 1},         {11, 0x400},      {12, 0x10000},
                 {16, 1},                 {17, 1},       {18, 0x8000000000ULL}, {19, 0x1000}, {21, 0x80000},
                 {22, 1},                 {23, 0x40000}, {24, 0x10000000}, {25, 1},       {26, 0x800},
                 {27, 0x10000000000ULL},  {33, 0x10},    {35, 0x8000},   {36, 0x2},        {38, 0x800000000000ULL},
                 {40, 0x200},             {45, 0x100000}, {50, 0x4000000}, {60, 1}};
    pl.miniIds = {{1, 0x40201}, {12, 0x4020C}, {27, 0x8021B}, {45, 0x8022D}, {50, 0x100232}, {60, 0x10023C}};
    pl.costliest = 19;
    pl.cheapest = 41;

    SetFacts tl;
    tl.set = "Tolvaran";
    tl.display = "Tolvane";
    tl.setId = 0x4;
    tl.pictureCode = "TL";
    tl.records = 60;
    tl.textIds = [](int n) {
        QList<int> ids{3498 + 4 * n};
        if (n == 24 || n == 29 || n == 59)
            ids.append(n == 24 ? 3741 : n == 29 ? 3742 : 3743);
        return ids;
    };
    tl.factions = {{1, {4, "Veskaran"}}, {25, {8, "Kholvaris"}}, {42, {16, "Ruskarel"}}, {56, {2, "Dravik"}}};
    tl.rarity[0] = 16, tl.rarity[1] = 16, tl.rarity[2] = 16, tl.rarity[3] = 12;
    tl.small = {16, 24};
    tl.large = {4, 30, 33, 54};
    tl.forceUsers = {1, 3, 12, 13, 15, 19, 20, 24, 29, 31, 32, 33, 56, 57, 58, 59};
    tl.commanders = {5, 6, 10, 14, 15, 21, 24, 32, 37, 43, 51, 59};
    tl.mask3 = {1, 59};
    tl.noAbilities = {49};
    tl.droids = {17, 25, 26, 27, 28, 30, 31, 32, 33, 39, 40, 48};
    tl.reinforcements = {{41, 20}};
    tl.unique = {{1, 0x400},   {3, 0x4},      {5, 1},      {6, 1},      {7, 0x100},  {13, 0x1000},
                 {14, 1},      {15, 0x10000}, {17, 0x4000}, {19, 0x2000000000000000ULL}, {20, 1}, {21, 1},
                 {24, 0x800},  {29, 0x10},    {31, 0x200}, {32, 0x200}, {33, 0x200}, {37, 1},
                 {41, 1},      {42, 0x2000},  {50, 1},     {51, 1},     {56, 0x4},   {58, 0x4},   {59, 0x2}};
    tl.miniIds = {{3, 0x40403}, {15, 0x4040F}, {32, 0x80420}, {37, 0x80425}, {47, 0x10042F}, {56, 0x20438}};
    tl.costliest = 13;
    tl.cheapest = 25;

    SetFacts mk;
    mk.set = mk.display = "Myrkessel";
    mk.setId = 0x8;
    mk.pictureCode = "MK";
    mk.records = 60;
    mk.textIds = [](int n) {
        static const std::map<int, int> continuation = {{5, 4241},  {7, 4242},  {8, 4243},  {13, 4244},
                                                        {19, 4245}, {33, 4246}, {37, 4247}, {45, 4248},
                                                        {53, 4249}, {57, 4250}, {58, 4251}, {59, 4252}};
        QList<int> ids{3998 + 4 * n};
        if (continuation.count(n))
            ids.append(continuation.at(n));
        return ids;
    };
    mk.factions = {{1, {4, "Veskaran"}}, {6, {8, "Kholvaris"}}, {12, {16, "Ruskarel"}}, {33, {2, "Dravik"}},
                   {43, {1, "Orrinth"}}, {52, {32, "Aldrevin"}}, {57, {64, "Sarnethi"}}};
    mk.rarity[0] = 12, mk.rarity[1] = 20, mk.rarity[2] = 16, mk.rarity[3] = 12;
    mk.large = {7, 23, 36, 48};
    mk.huge = {2, 4, 5, 8, 13, 26, 27, 30, 32, 33};
    mk.forceUsers = {5, 7, 35, 37, 39, 47, 48, 50, 52, 53, 56};
    mk.commanders = {9, 11, 21, 25, 28, 34, 38, 42, 43, 47, 50, 51, 53, 54, 57, 58, 59};
    mk.mask3 = {13, 23, 26, 43, 48, 56};
    mk.noAbilities = {12, 41};
    mk.droids = {6, 8, 10, 11, 14, 15, 18, 19, 22, 32, 36};
    mk.reinforcements = {{9, 20}, {22, 20}};
    mk.unique = {{5, 0x10000}, {7, 0x8000}, {9, 1},  {16, 0x100000000000ULL}, {17, 1}, {19, 1}, {21, 0x20},
                 {22, 0x200000000000ULL}, {24, 1}, {25, 0x80000000000ULL}, {34, 1}, {37, 0x4},
                 {38, 0x1000000000000000ULL}, {43, 1}, {45, 0x100}, {47, 0x80}, {48, 0x8}, {49, 1},
                 {50, 0x40}, {51, 0x80000000}, {52, 0x80000000000000ULL}, {53, 0x8}, {57, 1}, {58, 1}};
    mk.miniIds = {{1, 0x40801}, {7, 0x80807}, {43, 0x1082B}, {52, 0x200834}, {60, 0x40083C}};
    mk.costliest = 37;
    mk.cheapest = 6;

    SetFacts wv;
    wv.set = "Wistraven";
    wv.display = "Wistrel";
    wv.setId = 0x10;
    wv.pictureCode = "WV";
    wv.records = 60;
    wv.textIds = [](int n) {
        static const std::map<int, int> continuation = {
            {1, 4741},  {10, 4742}, {11, 4743}, {12, 4744}, {13, 4745}, {19, 4746}, {22, 4747}, {25, 4748}, {26, 4749},
            {28, 4750}, {32, 4751}, {40, 4752}, {41, 4753}, {45, 4754}, {49, 4755}, {52, 4756}, {53, 4757}, {54, 4758}};
        return textIdsOf(4502, continuation, n);
    };
    wv.factions = {{1, {128, "Kastovel"}}, {7, {256, "Morrak"}}, {20, {4, "Veskaran"}}, {39, {8, "Kholvaris"}},
                   {43, {1, "Orrinth"}},   {46, {2, "Dravik"}},  {52, {32, "Aldrevin"}}, {55, {16, "Ruskarel"}}};
    wv.rarity[0] = 16, wv.rarity[1] = 16, wv.rarity[2] = 16, wv.rarity[3] = 12;
    wv.small = {25, 45, 58, 59};
    wv.large = {39, 42, 43, 47, 48, 51};
    wv.forceUsers = {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 19, 20, 24, 25, 26, 27, 28, 32, 40, 41, 44, 45, 49, 52, 53, 54};
    wv.commanders = {5, 11, 13, 18, 19, 21, 22, 23, 26, 31, 33, 41, 45, 49};
    wv.mask3 = {1, 10, 12, 13, 25, 32, 43, 45, 52};
    wv.droids = {15, 39, 42, 47, 48, 57, 58};
    wv.noneByNumber = false;
    wv.unique = {{1, 1},  {12, 1}, {13, 1}, {19, 1}, {21, 1}, {22, 1}, {24, 1}, {25, 1}, {30, 1}, {52, 1}, {54, 1},
                 {57, 1}, {10, 0x4000000000000000ULL}, {11, 0x10000000000000ULL}, {20, 0x4000000000000ULL},
                 {23, 0x2000000000000ULL}, {26, 0x1000}, {31, 0x80000}, {32, 0x40000}, {40, 0x8000}, {41, 0x2},
                 {44, 0x8}, {45, 0x800}, {49, 0x4}, {53, 0x20000000000000ULL}};
    // Worked values, the commanders tested by identifier and the sample-squad members.
    wv.miniIds = {{1, 0x10010},   {5, 0x50010},   {11, 0xB0010},  {13, 0xD0010},  {21, 0x150010}, {23, 0x170010},
                  {30, 0x1E0010}, {31, 0x1F0010}, {39, 0x270010}, {40, 0x81028},  {41, 0x290010}, {46, 0x2102E},
                  {51, 0x21033},  {53, 0x350010}, {54, 0x360010}, {56, 0x380010}, {58, 0x3A0010}, {59, 0x3B0010},
                  {60, 0x3C0010}};
    wv.costliest = 13;
    wv.cheapest = 59;

    SetFacts gv;
    gv.set = gv.display = "Gorvantis";
    gv.setId = 0x20;
    gv.pictureCode = "GV";
    gv.records = 60;
    gv.textIds = [](int n) {
        static const std::map<int, int> continuation = {{4, 5241},  {12, 5242}, {13, 5243}, {18, 5244}, {19, 5245},
                                                        {36, 5246}, {40, 5247}, {43, 5248}, {44, 5249}};
        return textIdsOf(5002, continuation, n);
    };
    gv.factions = {{1, {4, "Veskaran"}},   {2, {8, "Kholvaris"}},  {6, {1, "Orrinth"}},    {13, {2, "Dravik"}},
                   {14, {32, "Aldrevin"}}, {15, {16, "Ruskarel"}}, {54, {512, "Vorkellan"}}};
    gv.rarity[0] = 12, gv.rarity[1] = 17, gv.rarity[2] = 18, gv.rarity[3] = 13;
    gv.basesByNumber = false;
    gv.largeCount = 1, gv.hugeCount = 11;
    gv.forceUsers = {7, 8, 9, 13, 39};
    gv.commanders = {9, 10, 13, 18, 44, 46, 50, 55, 57};
    gv.mask3 = {39, 40, 53, 56, 60};
    gv.uniqueByNumber = false;
    gv.uniqueCount = 25, gv.uniqueByItself = 13;
    gv.droidsByNumber = gv.noneByNumber = false;
    gv.miniIds = {{1, 0x10020},   {4, 0x40020},   {5, 0x50020},   {15, 0xF0020},  {18, 0x120020}, {19, 0x130020},
                  {32, 0x200020}, {35, 0x230020}, {36, 0x240020}, {37, 0x250020}, {40, 0x280020}, {44, 0x2C0020},
                  {45, 0x2D0020}, {52, 0x340020}, {53, 0x350020}, {60, 0x3C0020}};
    SetFacts sh;
    sh.set = sh.display = "Sethmire";
    sh.setId = 0x80;
    sh.pictureCode = "SH";
    sh.records = 60;
    sh.textIds = [](int n) {
        // Reprints keep the card of the miniature they reprint.
        static const std::map<int, int> reprinted = {{6, 2505},  {17, 2515}, {20, 2517}, {21, 2518}, {28, 2528},
                                                     {30, 2529}, {31, 2533}, {32, 2535}, {34, 2538}, {35, 2539},
                                                     {44, 2547}, {50, 3218}, {56, 2557}};
        static const std::map<int, int> continuation = {{1, 5741},  {5, 5742},  {11, 5743}, {13, 5744},
                                                        {25, 5745}, {33, 5746}, {37, 5747}, {38, 5748},
                                                        {58, 5749}, {59, 5750}, {60, 5751}};
        if (const auto r = reprinted.find(n); r != reprinted.end())
            return QList<int>{r->second};
        return textIdsOf(5502, continuation, n);
    };
    sh.factions = {{1, {4, "Veskaran"}}, {2, {8, "Kholvaris"}}, {3, {1, "Orrinth"}}, {24, {2, "Dravik"}},
                   {37, {32, "Aldrevin"}}, {38, {16, "Ruskarel"}}, {58, {64, "Sarnethi"}}};
    sh.rarity[0] = 16, sh.rarity[1] = 16, sh.rarity[2] = 14, sh.rarity[3] = 14;
    sh.basesByNumber = false;
    sh.largeCount = 7, sh.hugeCount = 0, sh.smallCount = 5;
    sh.forceCount = 10;
    sh.forceUsers = {45};
    // The commanders the squad rules test by identifier and the reprinted ones.
    sh.commanderCount = 14;
    sh.commanders = {8, 16, 18, 29, 30, 35, 41, 46};
    sh.mask3Count = 7;
    sh.noAbilities = {6, 21, 27, 32, 34};
    sh.droidsByNumber = false;
    sh.uniqueByNumber = false;
    sh.uniqueCount = 23, sh.uniqueByItself = 5;
    // Worked values, the commanders tested by identifier and the sample-squad members.
    sh.miniIds = {{1, 0x10080},   {16, 0x100080}, {18, 0x120080}, {29, 0x1D0080}, {31, 0x2801F}, {33, 0x210080},
                  {34, 0x220080}, {41, 0x290080}, {46, 0x2E0080}, {59, 0x3B0080}, {60, 0x40803C}};

    SetFacts ix;
    ix.set = ix.display = "Ixenvale";
    ix.setId = 0x100;
    ix.pictureCode = "IX";
    ix.records = 60;
    // Only the three cards without abilities come from the string table.
    ix.textIds = [](int n) {
        return n == 5 ? QList<int>{2505} : n == 39 ? QList<int>{2535} : n == 41 ? QList<int>{2536} : QList<int>{};
    };
    ix.factionCounts = {{256, 1}, {4, 2}, {1, 25}, {2, 16}, {32, 1}, {16, 15}};
    ix.rarity[0] = 12, ix.rarity[1] = 20, ix.rarity[2] = 16, ix.rarity[3] = 12;
    ix.basesByNumber = false;
    ix.largeCount = 2, ix.hugeCount = 10, ix.smallCount = 2;
    ix.forceCount = 16;
    ix.forceUsers = {33, 50};
    // The commanders the squad rules test by identifier, the one whose
    // requirement leaves out Allies, the commander among the followers and
    // the three that require a group without a check box.
    ix.commanderCount = 9;
    ix.commanders = {1, 9, 16, 29, 35, 40, 59};
    ix.mask3Count = 12;
    ix.noAbilities = {5, 39, 41};
    ix.droidsByNumber = false;
    ix.reinforcements = {{45, 30}};
    ix.uniqueByNumber = false;
    ix.uniqueCount = 24, ix.uniqueByItself = 9;
    ix.miniIds = {{1, 0x10100}, {9, 0x90100}, {16, 0x100100}, {29, 0x1D0100}, {60, 0x3C0100}};

    SetFacts uv;
    uv.set = "Urvessin";
    uv.display = "Urvesk";
    uv.setId = 0x200;
    uv.pictureCode = "UV";
    uv.records = 60;
    // The two reprints share the ids of the cards they reprint.
    uv.textIds = [](int n) { return n == 52 ? QList<int>{5718} : n == 60 ? QList<int>{4238} : QList<int>{}; };
    uv.factions = {{1, {128, "Kastovel"}}, {4, {256, "Morrak"}},   {9, {4, "Veskaran"}}, {10, {8, "Kholvaris"}},
                   {11, {1, "Orrinth"}},   {18, {2, "Dravik"}},    {30, {32, "Aldrevin"}}, {40, {16, "Ruskarel"}},
                   {53, {512, "Vorkellan"}}, {57, {64, "Sarnethi"}}};
    uv.rarity[0] = 16, uv.rarity[1] = 16, uv.rarity[2] = 14, uv.rarity[3] = 14;
    uv.forceCount = 19;
    uv.forceUsers = {20, 21};
    // The commanders the squad rules test by identifier and the two whose
    // card words the effect apart.
    uv.commanderCount = 12;
    uv.commanders = {1, 14, 24, 26};
    uv.mask3Count = 15;
    uv.noneByNumber = false;
    uv.droidsByNumber = false;
    uv.uniqueByNumber = false;
    uv.uniqueCount = 28, uv.uniqueByItself = 17;
    uv.miniIds = {{1, 0x10200}, {14, 0xE0200}, {26, 0x1A0200}, {59, 0x3B0200}, {60, 0x40003C}};

    SetFacts dm;
    dm.set = "Drummoral";
    dm.display = "DRUMO";
    dm.setId = 0x400;
    dm.pictureCode = "D1";
    dm.records = 60;
    // Every card is English text kept with the record.
    dm.textIds = [](int) { return QList<int>{}; };
    dm.factions = {{1, {128, "Kastovel"}}, {13, {256, "Morrak"}},  {22, {4, "Veskaran"}},  {30, {1, "Orrinth"}},
                   {33, {2, "Dravik"}},    {35, {32, "Aldrevin"}}, {36, {16, "Ruskarel"}}, {55, {512, "Vorkellan"}}};
    dm.rarity[0] = 16, dm.rarity[1] = 16, dm.rarity[2] = 14, dm.rarity[3] = 14;
    dm.basesByNumber = false;
    dm.largeCount = 4, dm.hugeCount = 0, dm.smallCount = 2;
    // The non-unique Force user and the one outside the Force Users group.
    dm.forceCount = 18;
    dm.forceUsers = {19, 44};
    // The commander the squad rules test by identifier, the one that leads a
    // group without a check box and the three whose requirement leaves out Allies.
    dm.commanderCount = 10;
    dm.commanders = {7, 21, 29, 56, 59};
    dm.mask3Count = 22;
    dm.droidsByNumber = dm.noneByNumber = false;
    dm.uniqueByNumber = false;
    dm.uniqueCount = 28, dm.uniqueByItself = 18;
    dm.miniIds = {{1, 0x40003D}, {7, 0x400043}, {9, 0x400045}, {60, 0x400078}};

    SetFacts nh;
    nh.set = nh.display = "Nethrisse";
    nh.setId = 0x800;
    nh.pictureCode = "NH";
    nh.records = 40;
    // Three Kholvari droids keep the cards of the miniatures they reprint;
    // every other card is English text kept with the record.
    nh.textIds = [](int n) { return n == 21 || n == 22 ? QList<int>{3110} : n == 32 ? QList<int>{3186} : QList<int>{}; };
    nh.factions = {{1, {256, "Morrak"}}, {2, {4, "Veskaran"}}, {21, {8, "Kholvaris"}}, {34, {16, "Ruskarel"}}};
    nh.rarity[0] = 12, nh.rarity[1] = 12, nh.rarity[2] = 8, nh.rarity[3] = 8;
    nh.basesByNumber = false;
    nh.largeCount = 2, nh.hugeCount = 0, nh.smallCount = 0;
    nh.forceCount = 6;
    // The commander the squad rules test by identifier, the one that is also
    // a follower and the living droid whose requirement leaves out Allies.
    nh.commanderCount = 8;
    nh.commanders = {7, 17, 26};
    nh.mask3Count = 6;
    nh.droidsByNumber = nh.noneByNumber = false;
    nh.uniqueByNumber = false;
    nh.uniqueCount = 14, nh.uniqueByItself = 4;
    nh.miniIds = {{1, 0x40007D}, {17, 0x40008D}, {21, 0x400091}, {22, 0x400092}, {40, 0x4000A4}};

    SetFacts ob;
    ob.set = "Obrastyn";
    ob.display = "Obrek";
    ob.setId = 0x1000;
    ob.pictureCode = "OB";
    ob.records = 41;
    // Seven cards come by id, each the one-entry card of an earlier record;
    // every other card is English text kept with the record.
    ob.textIds = [](int n) {
        static const std::map<int, int> byId = {{8, 2518},  {17, 4698}, {19, 2533}, {21, 2535},
                                                {23, 2536}, {27, 2541}, {28, 3682}};
        const auto id = byId.find(n);
        return id == byId.end() ? QList<int>{} : QList<int>{id->second};
    };
    ob.factions = {{1, {1, "Orrinth"}}, {11, {2, "Dravik"}}, {25, {32, "Aldrevin"}}, {26, {16, "Ruskarel"}},
                   {41, {2, "Dravik"}}};
    ob.rarity[0] = 12, ob.rarity[1] = 13, ob.rarity[2] = 8, ob.rarity[3] = 8;
    ob.basesByNumber = false;
    ob.largeCount = 2, ob.hugeCount = 0, ob.smallCount = 4;
    ob.forceCount = 7;
    // The commanders named by their group departures and requirements.
    ob.commanderCount = 11;
    ob.commanders = {3, 4, 12, 18, 37, 40};
    ob.mask3Count = 6;
    ob.droidsByNumber = ob.noneByNumber = false;
    ob.uniqueByNumber = false;
    ob.uniqueCount = 16, ob.uniqueByItself = 3;
    ob.miniIds = {{1, 0x4000BD}, {2, 0x4000BE}, {40, 0x4000E4}, {41, 0x4000E5}};

    // The fan-made collection, loaded unless "Exclude Tavrelline" is set.
    SetFacts ta;
    ta.set = ta.display = "Tavrelline";
    ta.setId = 0x10000;
    ta.pictureCode = "TA";
    ta.records = 20;
    ta.optional = true;
    ta.textIds = [](int) { return QList<int>{}; };
    ta.factions = {{1, {128, "Kastovel"}}, {3, {256, "Morrak"}}, {4, {512, "Vorkellan"}}, {5, {4, "Veskaran"}},
                   {7, {8, "Kholvaris"}},  {9, {1, "Orrinth"}},  {12, {2, "Dravik"}},    {16, {32, "Aldrevin"}},
                   {19, {64, "Sarnethi"}}, {20, {16, "Ruskarel"}}};
    ta.rarity[3] = 20;
    ta.forceUsers = {2, 3, 6, 8, 17, 18};
    ta.commanders = {2, 3, 5, 7, 8, 9, 11, 12, 13, 14, 16, 18, 20};
    ta.mask3 = {2, 13, 14};
    ta.reinforcements = {{12, -1}};
    ta.droidsByNumber = ta.noneByNumber = false;
    ta.uniqueByNumber = false;
    ta.uniqueCount = 18, ta.uniqueByItself = 8;
    ta.miniIds = {{1, -1310720}, {4, -1114112}, {15, -393216}, {20, -65536}};

    return {cu, pl, tl, mk, wv, gv, sh, ix, uv, dm, nh, ob, ta};
}

// Documented departures of single records from the rules every card keeps.
// Droids that serve as ordinary allies rather than droid allies.
const QSet<QString> kDroidsServingAsAllies = {"Urvessin 8", "Nethrisse 26", "Pellaric 40", "Tolvaran 31", "Tolvaran 32",
                                              "Tolvaran 33", "Myrkessel 15", "Myrkessel 22", "Obrastyn 33",
                                              "Nethrisse Battle Pack 6"};
// A savage that serves as an ordinary ally and follower.
const QSet<QString> kSavagesServingAsAllies = {"Obrastyn 25"};
// Commander groups that a record carries, or lacks, against the trait that
// gives them: record -> the groups that depart.
const std::map<QString, uint64_t> kGroupExceptions = {
    {"Calderune 39", 0x4000}, // a trooper outside the Troopers group, as its reprint Sethmire 35
    {"Sethmire 3", 0x40},     // a pilot outside the Pilots group
    {"Sethmire 18", 0x20},    // grenades on the card, outside the grenadiers
    {"Sethmire 20", 0x2},     // not unique, outside the Non Unique group
    {"Sethmire 23", 0x2},
    {"Sethmire 29", 0x2},     // unique, yet in the Non Unique group
    {"Sethmire 35", 0x4000},  // a trooper outside the Troopers group
    {"Sethmire 55", 0x2},
    {"Ixenvale 28", 0x2},
    {"Ixenvale 31", 0x4000},  // troopers outside the Troopers group
    {"Ixenvale 35", 0x4000},
    {"Ixenvale 56", 0x10000000000ULL},   // melee attackers of damage 10 outside their group
    {"Ixenvale 60", 0x10000000000ULL},
    {"Urvessin 9", 0x100000 | 0x20},   // Kessarion and grenades without their groups
    {"Urvessin 13", 0x10 | 0x20},      // stealth and grenades without their groups
    {"Urvessin 38", 0x2000000},        // a mobile attacker outside its group
    {"Urvessin 1", 0x2},               // unique, yet in the Non Unique group
    {"Urvessin 49", 0x2},
    {"Urvessin 52", 0x2},              // not unique, outside the Non Unique group
    {"Urvessin 54", 0x2},
    {"Drummoral 21", 0x4000},            // a trooper outside the Troopers group
    {"Drummoral 36", 0x2},               // not unique, outside the Non Unique group
    {"Drummoral 38", 0x10000000000ULL},
    {"Drummoral 44", 0x2000},            // a Force user outside the Force Users group
    {"Drummoral 48", 0x10000000000ULL},
    {"Promo 61", 0x4000},                // drops the trooper bit of Urvessin 56, keeps the group
    {"Drummoral 51", 0x400000},          // no Force powers, outside the Non-Force Users group
    {"Drummoral 52", 0x400000},
    {"Drummoral 55", 0x400000},
    {"Nethrisse 1", 0x2000 | 0x400000},  // no Force powers, yet in Force Users and not in Non-Force Users
    {"Nethrisse 4", 0x40},               // a pilot outside the Pilots group
    {"Nethrisse 7", 0x2000000},          // a mobile attacker outside its group
    {"Nethrisse 11", 0x20},              // grenades on the card, outside the grenadiers
    {"Nethrisse 23", 0x200},             // a sniper outside the Snipers group
    {"Nethrisse 38", 0x10000000000ULL},  // melee attackers of damage 10 outside their group
    {"Nethrisse 40", 0x10000000000ULL},
    {"Obrastyn 5", 0x8000},              // in the Bounty Hunters group without the ability
    {"Obrastyn 11", 0x200},              // snipers outside the Snipers group
    {"Obrastyn 14", 0x10000000000ULL},
    {"Obrastyn 15", 0x2},                // unique, yet in the Non Unique group
    {"Obrastyn 16", 0x40},               // a pilot outside the Pilots group
    {"Obrastyn 18", 0x4000},             // troopers outside the Troopers group
    {"Obrastyn 22", 0x4000},
    {"Obrastyn 37", 0x2000000},          // a mobile attacker outside its group
    {"Obrastyn 39", 0x200},
    {"Obrastyn 40", 0x10000000000ULL},
};
// Repeats whose commander groups are their own, not their first printing's.
const QSet<QString> kOwnGroups = {"Vashterin 4"};
// The eight pack and starter products.
constexpr int kPackSets = 0x20000 | 0x40000 | 0x80000 | 0x100000 | 0x200000 | 0x400000 | 0x800000 | 0x1000000;
// Records outside the follower rule: followers without a follower group,
// and commanders that are also followers.
const QSet<QString> kFollowerExceptions = {"Ixenvale 14", "Ixenvale 27", "Ixenvale 35", "Nethrisse 7", "Obrastyn 4",
                                           "Obrastyn 12"};
// A record that names the groups it would lead without being a commander.
const QSet<QString> kLeadsWithoutCommanding = {"Nethrisse 38"};
// Commanders whose card words the effect apart from their CommanderEffect;
// the set tests hold each to its one difference.
const QSet<QString> kCommanderCopyDiffers = {"Sethmire 8", "Sethmire 18", "Ixenvale 59", "Urvessin 1", "Urvessin 24"};
// Commanders whose CommanderEffect leaves out the closing full stop of the
// card's effect (the Gorvantis first printings and the pack records that
// repeat them).
const QSet<QString> kCommanderWithoutFullStop = {"Gorvantis 10", "Gorvantis 46", "Kelvathar 7", "Kelvathar 24",
                                                 "Pyralune 2", "Promo 41"};
// English cards that give their Force points without the sub-heading.
const QSet<QString> kForceWithoutHeading = {"Myrkessel 39"};
// Promotions whose figure's set record departs from a rule above: they print
// the same card and groups, so they keep its departure.
const QHash<QString, QString> kPromotionFigures = {
    {"Promo 13", "Pellaric 34"}, {"Promo 14", "Pellaric 34"}, {"Promo 25", "Myrkessel 35"},
    {"Promo 29", "Myrkessel 39"}, {"Promo 32", "Myrkessel 35"}, {"Promo 60", "Urvessin 13"},
    {"Drummoral 71", "Drummoral 48"}};
// The record whose documented departures stand for this one.
QString asPrinted(const TMiniatureData* m) { return kPromotionFigures.value(where(m), where(m)); }
// The French Force-powers heading where a set or a card words it its own way.
QString frenchForceHeading(const QString& set, int number)
{
    if (set == "Pellaric" && number != 1)
        return "Pouvoir de la Force";
    if (set == "Myrkessel" && number == 35)
        return "Pouvoirs de Force";
    if (set == "Myrkessel" && number == 56)
        return "Pouvoir de la Force";
    if (set == "Wistraven" && (number == 11 || number == 12 || number == 28))
        return "Pouvoir de la Force";
    if (set == "Wistraven" && number == 53)
        return "Force Powers";
    return "Pouvoirs de la Force";
}

// Named characters of the custom builder's list: row -> (bit, first carrier).
struct CastRow {
    int row;
    uint64_t bit;
    const char* first;
};
const CastRow kCastRows[] = {
    {1, 0x2, "Calderune 25"},        {2, 0x4, "Calderune 21"},        {3, 0x8, "Calderune 9"},
    {4, 0x10, "Pellaric 33"},        {5, 0x20, "Calderune 52"},       {6, 0x40, "Calderune 12"},
    {7, 0x80, "Calderune 7"},        {8, 0x100, "Calderune 3"},       {9, 0x200, "Pellaric 40"},
    {10, 0x400, "Pellaric 11"},      {11, 0x800, "Pellaric 26"},      {12, 0x1000, "Pellaric 19"},
    {13, 0x2000, "Calderune 42"},    {14, 0x4000, "Calderune 14"},    {15, 0x8000, "Pellaric 35"},
    {16, 0x10000, "Calderune 11"},   {17, 0x20000, "Calderune 30"},   {18, 0x40000, "Pellaric 23"},
    {19, 0x80000, "Pellaric 21"},    {20, 0x100000, "Pellaric 45"},   {21, 0x200000, "Calderune 56"},
    {22, 0x400000, "Calderune 48"},  {23, 0x800000, "Calderune 46"},  {24, 0x1000000, "Calderune 43"},
    {25, 0x2000000, "Calderune 2"},  {26, 0x4000000, "Pellaric 50"},  {27, 0x8000000, "Calderune 50"},
    {28, 0x10000000, "Pellaric 24"}, {29, 0x20000000, "Calderune 27"}, {30, 0x40000000, "Calderune 26"},
    {31, 0x1000000000000000ULL, "Myrkessel 38"}, {32, 0x2000000000000000ULL, "Tolvaran 19"},
    {33, 0x8000000000000000ULL, "Ixenvale 1"},   {34, 0x4000000000000000ULL, "Wistraven 10"},
    {35, 0x0800000000000000ULL, "Drummoral 27"},
};

// Versions of a named character whose names do not hold the key by which the
// custom builder's list picks that character.
// Records that bear a character's name without being a version of that
// character: a spirit, unique by itself.
const QSet<QString> kNamedWithoutTheBit = {"Ixenvale 7"};
const QSet<QString> kVersionsUnderOtherNames = {"Pellaric 3", "Pellaric 36", "Tolvaran 3", "Tolvaran 29", "Tolvaran 56"};

// Character bits whose carriers across the sets are fixed: every carrier in
// the first six sets, or (not exact) carriers that must be among them.
struct SharedBit {
    uint64_t bit;
    QStringList carriers;
    bool exact;
};
const SharedBit kSharedBits[] = {
    {0x2, {"Calderune 25", "Pellaric 36", "Tolvaran 59", "Wistraven 41"}, true},
    {0x4, {"Calderune 21", "Calderune 22", "Pellaric 3", "Tolvaran 3", "Tolvaran 56", "Tolvaran 58", "Myrkessel 37", "Wistraven 49"}, true},
    {0x8, {"Calderune 9", "Calderune 10", "Myrkessel 48", "Myrkessel 53", "Wistraven 44"}, false},
    {0x400, {"Pellaric 11", "Tolvaran 1"}, false},
    {0x8000, {"Pellaric 35", "Myrkessel 7", "Wistraven 40"}, true},
};

// The records that show two named characters, with both their bits: rows
// 8 and 25, 14 and 25, 3 and 16, and 3 and 11 of the custom builder's list.
const std::map<QString, uint64_t> kTwoCharacters = {
    {"Gorvantis 6", 0x100 | 0x2000000}, {"Sethmire 5", 0x4000 | 0x2000000}, {"Sethmire 13", 0x8 | 0x10000},
    {"Ixenvale 14", 0x8 | 0x800}};

std::vector<const TMiniatureData*> records(const TMiniatureList& list)
{
    std::vector<const TMiniatureData*> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list[i]);
    return out;
}

bool hasBit(uint64_t mask, int bit) { return (mask >> bit) & 1; }

uint64_t abilityWord(const TMiniatureData* m, int word)
{
    return word == 1 ? m->AbilitiesMask1 : word == 2 ? m->AbilitiesMask2 : m->AbilitiesMask3;
}

QJsonObject readCast()
{
    QFile f(":/catalogue/cast.json");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}


} // namespace

class TestCatalogueData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void facts_data();
    void facts();
    void stringTables();
    void cast();
    void characters();
    void pictures();
    void oneWordingPerAbility();
    void abilitiesNamedInTexts();
    void oneApostrophePerLanguage_data();
    void oneApostrophePerLanguage();
    void factionsNamedAsTheyAreWritten_data();
    void factionsNamedAsTheyAreWritten();
};

void TestCatalogueData::facts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("customs");
    QTest::addColumn<bool>("promos");
    QTest::addColumn<bool>("tavrelline");
    const struct { const char* name; int language; } langs[] = {
        {"English", English}, {"French", French}, {"Spanish", Spanish}};
    for (const auto& l : langs)
        for (int combo = 0; combo < 8; ++combo)
            QTest::addRow("%s customs=%d promos=%d tavrelline=%d", l.name, combo & 1, (combo >> 1) & 1,
                          (combo >> 2) & 1)
                << l.language << bool(combo & 1) << bool(combo & 2) << bool(combo & 4);
}

void TestCatalogueData::facts()
{
    QFETCH(int, language);
    QFETCH(bool, customs);
    QFETCH(bool, promos);
    QFETCH(bool, tavrelline);

    TextSource source(language);
    TMiniatureList list;
    loadCatalogue(&source, kMachine, &list, Exclusions{customs, promos, tavrelline});
    Violations v;

    // Identifiers are distinct over the whole load; a shared name means one
    // miniature printed twice.
    QHash<int, QString> byId;
    QHash<QString, const TMiniatureData*> byName;
    QHash<QString, int> nameCount;
    for (const TMiniatureData* m : records(list))
        ++nameCount[m->Name];
    for (const TMiniatureData* m : records(list)) {
        // The fan-made collection shares nineteen identifiers with the pack
        // records, which stand after it.
        const bool packShare = m->SetID & kPackSets && byId.value(m->MiniID).startsWith(QLatin1String("Tavrelline "));
        if (byId.contains(m->MiniID) && !packShare)
            v.add(where(m), QStringLiteral("MiniID 0x%1 already belongs to %2").arg(m->MiniID, 0, 16).arg(byId[m->MiniID]));
        byId.insert(m->MiniID, where(m));
        if (m->UniqueIdentifier == 1)
            v.check(nameCount[m->Name] == 1, m, "unique by itself, yet its name occurs more than once");
        if (const TMiniatureData* first = byName.value(m->Name)) {
            // The fan-made collection's versions keep only the character.
            const bool fanMade = first->SetID == 0x10000 || m->SetID == 0x10000;
            const bool same = first->UniqueIdentifier == m->UniqueIdentifier
                && (fanMade || (first->FactionID == m->FactionID
                && first->Base == m->Base && first->PlayCost == m->PlayCost && first->HitPoints == m->HitPoints
                && first->Defense == m->Defense && first->Attack == m->Attack && first->Damage == m->Damage
                && first->ForcePoints == m->ForcePoints && first->AbilitiesMask1 == m->AbilitiesMask1
                && first->AbilitiesMask2 == m->AbilitiesMask2 && first->AbilitiesMask3 == m->AbilitiesMask3
                && (first->CEEligibility == m->CEEligibility || kOwnGroups.contains(where(m)))
                && first->CELeadership == m->CELeadership));
            v.check(same, m, "shares its name with " + where(first) + " but not its values");
        } else {
            byName.insert(m->Name, m);
        }
    }

    // Within the first five sets Calderune 41 alone is a Jorvane, the group
    // that Calderune 52 leads.
    for (const TMiniatureData* m : records(list))
        if (m->SetID <= 0x10)
            v.check(bool(m->CEEligibility & 0x80000) == (where(m) == "Calderune 41"), m, "only Calderune 41 is a Jorvane");

    // Every group a commander requires is carried by some record, and only a
    // record that cannot fight belongs to no group at all.
    uint64_t carried = 0;
    for (const TMiniatureData* m : records(list))
        carried |= m->CEEligibility;
    for (const TMiniatureData* m : records(list)) {
        v.check((m->CELeadership & ~carried) == 0, m, "requires a group that no record carries");
        // Eskarune 14, an image with no body, is the one exception: it still
        // belongs to its groups.
        v.check((m->CEEligibility != 0) == (m->HitPoints != 0 || where(m) == "Eskarune 14"), m,
                "groups of a record that cannot fight");
    }

    // The record-wide rules.
    for (const TMiniatureData* m : records(list)) {
        const uint64_t a1 = m->AbilitiesMask1, a2 = m->AbilitiesMask2, a3 = m->AbilitiesMask3;
        const bool commander = hasBit(a1, 4), force = hasBit(a1, 8);
        // The three own miniatures of the map packs alone lack bit 0.
        const bool withoutBit0 = m->Set == "The Nethrisse Map Packs" && (m->Number == 1 || m->Number == 3 || m->Number == 5);
        v.check((hasBit(a1, 0) && hasBit(a2, 0)) != withoutBit0, m, "bit 0 of the first two ability words");
        v.check(hasBit(a1, 1) != hasBit(a1, 2), m, "must be exactly one of Unique and Non-Unique");
        v.check((m->UniqueIdentifier != 0) == hasBit(a1, 1), m, "Unique bit and UniqueIdentifier disagree");
        v.check(commander == (m->CommanderEffect != kDefaultCommander), m, "commander bit and CommanderEffect disagree");
        v.check((commander == (m->CELeadership != 0)) != kLeadsWithoutCommanding.contains(where(m)), m,
                "commander bit and CELeadership disagree");
        v.check(force == (m->ForcePoints > 0), m, "Force bit and ForcePoints disagree");
        const auto departs = kGroupExceptions.find(asPrinted(m));
        const uint64_t departing = departs == kGroupExceptions.end() ? 0 : departs->second;
        v.check((force == bool(m->CEEligibility & 0x2000)) != bool(departing & 0x2000), m,
                "Force bit and the Force Users group disagree");
        v.check((a3 != 0) == hasBit(a3, 0), m, "bit 0 of the third word must stand exactly on a non-zero word");
        v.check(hasBit(a2, 41) != hasBit(a2, 42), m, "must be exactly one of Living and Non-Living");
        v.check(m->Type == 1 || m->Type == 2 || m->Type == 4 || m->Type == 8, m, "rarity out of range");
        // Ulmacor 1 alone stands on a Colossal base.
        v.check(QSet<int>{1, 2, 4, 8}.contains(m->Base) || (m->Base == 16 && where(m) == "Ulmacor 1"), m,
                "base out of range");
        v.check(m->PlayCost >= 0 && m->HitPoints >= 0 && m->Defense >= 0 && m->Attack >= 0 && m->Damage >= 0, m,
                "a statistic was left unset");
        v.check(m->HitPoints % 10 == 0, m, "Hit Points must be a multiple of 10");
        v.check(QSet<int>{0, 10, 20, 30, 40}.contains(m->Damage), m, "damage out of range");
        v.check(!m->Name.isEmpty(), m, "no name");
        v.check(!m->FlavorText.contains('<'), m, "flavour text holds markup");
        v.check(m->FlavorText.size() <= 135, m, "flavour text longer than one line");
        v.check(m->Description.startsWith("<FONT SIZE=5><B>Description</B></FONT><BR>"), m, "Description heading");
        v.check(m->SquadSuggestions.startsWith("<FONT SIZE=5><B>Squad Suggestions</B></FONT><BR>")
                    || (where(m) == "Tavrelline 18" && m->SquadSuggestions.isEmpty()),
                m, "Squad Suggestions heading");
        v.check(m->CommanderEffect.startsWith("<FONT SIZE=5><B>Commander Effect</B></FONT><BR>"), m,
                "Commander Effect heading");
        v.check(!m->SpecialAbilities.contains("Resource Error"), m, "a card text is missing");
        v.check(m->TotalInSet == 0 && !m->IsCustom && !m->IsDynamic, m, "a field no loader sets was set");
        v.check(m->InventoryCount == 0, m, "an owned count came from an empty registry");
        // A promotion shows its figure's picture or one of its own, and pack
        // records mostly the pictures of their first printings.
        v.check(m->SetID == 0x4000 || (m->SetID & kPackSets)
                    || m->CharacterJPGImage.endsWith(QStringLiteral("_M%1_JPEG").arg(m->Number, 2, 10, QLatin1Char('0'))),
                m, "picture name does not carry the Number");
    }

    // English card texts: the listed abilities, the Force block and the
    // commander entry agree with the masks.
    TextSource english(English);
    TMiniatureList englishList;
    loadCatalogue(&english, kMachine, &englishList, Exclusions{customs, promos, tavrelline});
    for (const TMiniatureData* m : records(englishList)) {
        const QString& t = m->SpecialAbilities;
        v.check(t.startsWith("<FONT SIZE=5><B>Special Abilities</B></FONT><BR>"), m, "Special Abilities heading");
        for (const Caption& c : kListedAbilities)
            v.check(hasBit(abilityWord(m, c.word), c.bit) == listsEntry(t, c.caption), m,
                    QStringLiteral("the %1 bit and its card entry disagree").arg(c.caption));
        const uint64_t a1 = m->AbilitiesMask1, a2 = m->AbilitiesMask2;
        const bool commander = hasBit(a1, 4);
        // Commander-effect groups that follow from a trait.
        const struct { uint64_t group; bool carried; const char* what; } groups[] = {
            {0x10, hasBit(a1, 29), "Stealth users"}, {0x200, hasBit(a1, 14), "Snipers"},
            {0x8000, hasBit(a1, 9), "Bounty hunters"}, {0x4000, hasBit(a2, 50), "Troopers"},
            {0x40, hasBit(a2, 57), "Pilots"}, {0x100000, hasBit(a1, 15), "Kessarion"},
            {0x40000000, hasBit(a2, 22), "Mercenaries"}, {0x2000000, hasBit(a1, 21), "Mobile attackers"},
            {0x20, m->SpecialAbilities.contains("Grenades 10"), "Grenadiers"},
            {0x10000000000ULL, hasBit(a1, 3) && m->Damage == 10, "Melee attackers of damage 10"},
        };
        const auto departs = kGroupExceptions.find(asPrinted(m));
        const uint64_t departing = departs == kGroupExceptions.end() ? 0 : departs->second;
        for (const auto& g : groups)
            v.check((bool(m->CEEligibility & g.group) == g.carried) != bool(departing & g.group), m,
                    QStringLiteral("group %1").arg(g.what));
        // A record that cannot fight belongs to no group (checked above).
        const bool fighting = m->HitPoints != 0;
        // The later sets keep the uniqueness and Force groups to the record,
        // save their listed departures.
        if (m->SetID >= 0x80 && m->SetID <= 0x1000 && fighting) {
            v.check((bool(m->CEEligibility & 0x2) == (m->UniqueIdentifier == 0)) != bool(departing & 0x2), m,
                    "Non Unique group");
            v.check((bool(m->CEEligibility & 0x400000) == (m->ForcePoints == 0)) != bool(departing & 0x400000), m,
                    "Non-Force Users group");
        }
        const bool droid = hasBit(a1, 5), savage = !droid && hasBit(a1, 18);
        const int allyKinds = bool(m->CEEligibility & 0x1) + bool(m->CEEligibility & 0x20000000)
            + bool(m->CEEligibility & 0x10000000);
        v.check(allyKinds == (fighting || where(m) == "Eskarune 14" ? 1 : 0), m, "must carry exactly one ally group");
        v.check(bool(m->CEEligibility & 0x20000000) == (droid && !kDroidsServingAsAllies.contains(where(m))), m,
                "Droid Allies and the Droid bit disagree");
        v.check(bool(m->CEEligibility & 0x10000000) == (savage && !kSavagesServingAsAllies.contains(where(m))), m,
                "Savage allies and the Savage bit disagree");
        const int followerKinds = bool(m->CEEligibility & 0x10000) + bool(m->CEEligibility & 0x20000)
            + bool(m->CEEligibility & 0x40000);
        v.check((followerKinds == (commander || !fighting ? 0 : 1)) != kFollowerExceptions.contains(where(m)), m,
                "followers: one group, none for a commander");
        const bool force = m->ForcePoints > 0;
        v.check(t.contains("<FONT SIZE=4><B>Force Powers</B></FONT>") == (force && !kForceWithoutHeading.contains(asPrinted(m))), m,
                "Force Powers block");
        if (force)
            v.check(t.contains(QStringLiteral("<FONT SIZE=4><B>Force %1</B></FONT>").arg(m->ForcePoints)), m,
                    "Force entry does not give the Force points");
        // The literal cards of the pack miniatures run the entry on after a
        // single break; every other card leaves an empty line before it.
        const QString entry = QString((m->SetID & kPackSets) ? "" : "<BR>")
            + "<BR><FONT SIZE=4><B>Commander Effect</B></FONT><BR>";
        // One card heads its effect as a section of its own.
        const bool entered = t.contains(entry)
            || (kCommanderCopyDiffers.contains(where(m)) && t.contains("<BR><BR>" + kCommanderHeading));
        v.check(entered == commander, m, "Commander Effect entry");
        if (commander && !kCommanderCopyDiffers.contains(where(m))) {
            const QString effect = m->CommanderEffect.mid(QStringLiteral("<FONT SIZE=5><B>Commander Effect</B></FONT><BR>").size());
            const QString stop = kCommanderWithoutFullStop.contains(where(m)) ? "." : "";
            v.check(t.endsWith(entry + effect + stop), m, "the card's commander text differs from CommanderEffect");
        }
    }

    // The literal texts do not follow the language.
    QVERIFY(englishList.Count() == list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        const TMiniatureData* a = list[i];
        const TMiniatureData* b = englishList[i];
        v.check(a->Name == b->Name && a->FlavorText == b->FlavorText && a->Description == b->Description
                    && a->SquadSuggestions == b->SquadSuggestions && a->CommanderEffect == b->CommanderEffect,
                a, "a literal text changed with the language");
        // One quote style in the English literals (typographic quotes), and
        // the Gorvantis literals use the typographic apostrophe throughout.
        const QString literals = a->Name + a->FlavorText + a->Description + a->SquadSuggestions + a->CommanderEffect;
        v.check(!literals.contains(QLatin1Char('"')), a, "straight quotes in a literal text");
        if (a->Set == QLatin1String("Gorvantis"))
            v.check(!literals.contains(QLatin1Char('\'')), a, "straight apostrophe in a Gorvantis literal text");
        // A French card text from the string table keeps the layout under
        // French titles.
        if (language == French && a->SpecialAbilities != b->SpecialAbilities) {
            v.check(a->SpecialAbilities.startsWith("<FONT SIZE=5><B>Capacités Spéciales</B></FONT><BR>"), a,
                    "French heading");
            const QString printed = asPrinted(a);
            const QString forceHeading = frenchForceHeading(printed.section(' ', 0, -2), printed.section(' ', -1).toInt());
            v.check(a->SpecialAbilities.contains("<FONT SIZE=4><B>" + forceHeading + "</B></FONT>")
                        == (a->ForcePoints > 0),
                    a, "French Force Powers block");
            v.check(a->SpecialAbilities.contains("<FONT SIZE=4><B>Effet de Commandement</B></FONT>")
                        == hasBit(a->AbilitiesMask1, 4),
                    a, "French Commander Effect entry");
            // French puts a no-break space before these signs, never a plain one.
            static const QRegularExpression plainSpaceBeforeSign(QStringLiteral(" [:;!?]"));
            v.check(!a->SpecialAbilities.contains(plainSpaceBeforeSign), a, "plain space before a French : ; ! or ?");
        }
        // And a Spanish one under Spanish titles.
        if (language == Spanish && a->SpecialAbilities != b->SpecialAbilities) {
            v.check(a->SpecialAbilities.startsWith("<FONT SIZE=5><B>Capacidades Especiales</B></FONT><BR>"), a,
                    "Spanish heading");
            v.check(a->SpecialAbilities.contains("<FONT SIZE=4><B>Poderes de la Fuerza</B></FONT>") == (a->ForcePoints > 0),
                    a, "Spanish Force Powers block");
            v.check(a->SpecialAbilities.contains(QStringLiteral("<FONT SIZE=4><B>Fuerza %1</B></FONT>").arg(a->ForcePoints))
                        == (a->ForcePoints > 0),
                    a, "Spanish Force entry");
            v.check(a->SpecialAbilities.contains("<FONT SIZE=4><B>Efecto de Comandante</B></FONT>")
                        == hasBit(a->AbilitiesMask1, 4),
                    a, "Spanish Commander Effect entry");
        }
        // A translated text names as many abilities, powers and headings as
        // the English one: no entry is lost or added in translation.
        // (An English card that gives its Force points without the
        // sub-heading has one heading less.)
        if (language != English && a->SpecialAbilities != b->SpecialAbilities) {
            const QString entry = QStringLiteral("<FONT SIZE=4><B>");
            const int missingHeading = kForceWithoutHeading.contains(asPrinted(a)) ? 1 : 0;
            v.check(a->SpecialAbilities.count(entry) == b->SpecialAbilities.count(entry) + missingHeading, a,
                    QStringLiteral("%1 entries against %2 in English")
                        .arg(a->SpecialAbilities.count(entry))
                        .arg(b->SpecialAbilities.count(entry)));
        }
    }

    // The facts of each set.
    int index = 0;
    for (const SetFacts& s : expectedSets()) {
        // The promotions, which their own test holds to their facts, stand
        // between the character sets and the optional ones.
        while (s.optional && index < list.Count() && list[index]->SetID == 0x4000)
            ++index;
        if (s.optional && (index >= list.Count() || list[index]->Set != s.set))
            continue;
        // The pack records, which follow the collection, have a test of their
        // own (tst_set_packs).
        while (index < list.Count() && (list[index]->SetID & kPackSets) && s.set != list[index]->Set)
            ++index;
        QMap<int, const TMiniatureData*> rec;
        for (int n = 1; n <= s.records; ++n, ++index) {
            const TMiniatureData* m = list[index];
            if (!m || m->Set != s.set || m->Number != n) {
                v.add(QStringLiteral("%1 %2").arg(s.set).arg(n), "missing or out of order");
                continue;
            }
            rec.insert(n, m);
        }
        if (rec.size() != s.records)
            continue;
        int rarity[4] = {0, 0, 0, 0};
        int maxCost = -1, minCost = 1 << 30;
        int large = 0, huge = 0, small = 0, uniques = 0, byItself = 0;
        int forceUsers = 0, commanders = 0, thirdWord = 0;
        std::map<int, int> factions;
        for (const TMiniatureData* m : rec) {
            const int n = m->Number;
            for (const QString& fault : numberFaults(m, n, s.display, s.setId, s.pictureCode, s.factions))
                if (s.factionCounts.empty() || fault != "faction")
                    v.add(where(m), fault);
            ++factions[m->FactionID];
            const int rarityAt = rarityIndex(m->Type);
            v.check(rarityAt >= 0, m, QStringLiteral("rarity %1").arg(m->Type));
            if (rarityAt >= 0)
                ++rarity[rarityAt];
            const int base = s.small.count(n) ? 1 : s.large.count(n) ? 4 : s.huge.count(n) ? 8 : 2;
            if (s.basesByNumber)
                v.check(m->Base == base, m, QStringLiteral("base %1, expected %2").arg(m->Base).arg(base));
            else
                v.check(m->Base == 2 || m->Base == 4 || m->Base == 8 || (s.smallCount >= 0 && m->Base == 1), m,
                        QStringLiteral("base %1").arg(m->Base));
            large += m->Base == 4;
            huge += m->Base == 8;
            small += m->Base == 1;
            const bool force = m->ForcePoints > 0, commander = hasBit(m->AbilitiesMask1, 4), third = m->AbilitiesMask3 != 0;
            forceUsers += force, commanders += commander, thirdWord += third;
            if (s.forceCount < 0)
                v.check(force == bool(s.forceUsers.count(n)), m, "Force user");
            else if (s.forceUsers.count(n))
                v.check(force, m, "Force user");
            if (s.commanderCount < 0)
                v.check(commander == bool(s.commanders.count(n)), m, "commander");
            else if (s.commanders.count(n))
                v.check(commander, m, "commander");
            if (s.mask3Count < 0)
                v.check(third == bool(s.mask3.count(n)), m, "third ability word");
            else if (s.mask3.count(n))
                v.check(third, m, "third ability word");
            if (s.droidsByNumber)
                v.check(hasBit(m->AbilitiesMask1, 5) == bool(s.droids.count(n)), m, "droid");
            const auto r = s.reinforcements.find(n);
            // -1: some points, the set fixes not how many.
            const int points = r == s.reinforcements.end() ? 0 : r->second;
            v.check(points < 0 ? m->ReinforcementsAvailable > 0 : m->ReinforcementsAvailable == points, m, "reinforcements");
            const auto u = s.unique.find(n);
            uniques += m->UniqueIdentifier != 0;
            byItself += m->UniqueIdentifier == 1;
            if (s.uniqueByNumber)
                v.check(uint64_t(m->UniqueIdentifier) == (u == s.unique.end() ? 0 : u->second), m,
                    QStringLiteral("UniqueIdentifier 0x%1").arg(uint64_t(m->UniqueIdentifier), 0, 16));
            const auto id = s.miniIds.find(n);
            if (id != s.miniIds.end())
                v.check(m->MiniID == id->second, m, QStringLiteral("MiniID 0x%1, expected 0x%2").arg(m->MiniID, 0, 16).arg(id->second, 0, 16));
            const bool none = m->SpecialAbilities.contains(
                QRegularExpression("<BR><FONT SIZE=4><B>(None|Aucune|Ninguna)</B></FONT>$"));
            if (s.noneByNumber)
                v.check(none == bool(s.noAbilities.count(n)), m, "the single entry None");
            QString expectedText;
            for (int textId : s.textIds(n))
                expectedText += qv::stringTableText(shiftedId(textId, language));
            if (s.textIds(n).isEmpty())
                v.check(m->SpecialAbilities.startsWith("<FONT SIZE=5><B>Special Abilities</B></FONT><BR>"), m,
                        "a card kept as English text");
            else
                v.check(m->SpecialAbilities == expectedText, m, "card text is not its ids' text in the chosen language");
            maxCost = std::max(maxCost, m->PlayCost);
            minCost = std::min(minCost, m->PlayCost);
        }
        for (int i = 0; i < 4; ++i)
            if (rarity[i] != s.rarity[i])
                v.add(s.set, QStringLiteral("rarity %1: %2 records, expected %3").arg(1 << i).arg(rarity[i]).arg(s.rarity[i]));
        if (!s.basesByNumber && (large != s.largeCount || huge != s.hugeCount))
            v.add(s.set, QStringLiteral("%1 large and %2 huge bases").arg(large).arg(huge));
        if (!s.factionCounts.empty() && factions != s.factionCounts)
            v.add(s.set, "records by faction");
        if (s.smallCount >= 0 && small != s.smallCount)
            v.add(s.set, QStringLiteral("%1 small bases, expected %2").arg(small).arg(s.smallCount));
        const struct { int count, expected; const char* what; } totals[] = {
            {forceUsers, s.forceCount, "Force users"}, {commanders, s.commanderCount, "commanders"},
            {thirdWord, s.mask3Count, "third-word carriers"}};
        for (const auto& t : totals)
            if (t.expected >= 0 && t.count != t.expected)
                v.add(s.set, QStringLiteral("%1 %2, expected %3").arg(t.count).arg(t.what).arg(t.expected));
        if (!s.uniqueByNumber && (uniques != s.uniqueCount || byItself != s.uniqueByItself))
            v.add(s.set, QStringLiteral("%1 unique records, %2 unique by themselves").arg(uniques).arg(byItself));
        if (s.costliest) {
            v.check(rec[s.costliest]->PlayCost == maxCost, rec[s.costliest], "should be the costliest of its set");
            v.check(rec[s.cheapest]->PlayCost == minCost, rec[s.cheapest], "should be the cheapest of its set");
        }
        if (s.set == "Calderune") {
            // Calderune's own rules on the commander groups.
            for (const TMiniatureData* m : rec) {
                const int n = m->Number;
                const bool droid = s.droids.count(n);
                v.check(bool(m->CEEligibility & 0x1) == !(droid || n == 60), m, "Allies group");
                v.check(bool(m->CEEligibility & 0x2) == (m->UniqueIdentifier == 0 && n != 17), m, "Non Unique group");
                v.check(bool(m->CEEligibility & 0x400000) == (m->ForcePoints == 0 && n != 14), m, "Non-Force Users group");
                v.check(bool(m->CEEligibility & 0x20000) == droid, m, "Droid followers group");
                if (m->CELeadership)
                    v.check(m->CELeadership & 0x1, m, "a commander of this set leads Allies");
            }
            v.check(rec[52]->CELeadership & 0x80000, rec[52], "leads the Jorvanes");
            v.check(rec[36]->Name == rec[38]->Name, rec[38], "shares its name with Number 36");
            v.check(rec[57]->Name == "Hadrith Raider", rec[57], "name");
            v.check(rec[9]->Name.contains(','), rec[9], "name has no comma");
            v.check(rec[10]->Name.startsWith(rec[9]->Name.section(',', 0, 0)), rec[10], "not a version of Number 9");
            v.check(rec[41]->Name.contains("Jorvane"), rec[41], "name lacks the world word");
            v.check(rec[12]->Name.section(' ', 0, 0) == rec[13]->Name.section(' ', 0, 0), rec[13],
                    "does not share its first name with Number 12");
        }
    }
    while (index < list.Count() && (list[index]->SetID & kPackSets))
        ++index;
    if (index != list.Count())
        v.add("catalogue", QStringLiteral("%1 records, expected %2").arg(list.Count()).arg(index));
    QVERIFY2(v.empty(), qPrintable(v.report()));
}

void TestCatalogueData::stringTables()
{
    // Every id the sets use has an English and a French text, and a Spanish
    // one where the set is translated; no piece reaches 1023 characters.
    Violations v;
    for (const SetFacts& s : expectedSets()) {
        for (int n = 1; n <= s.records; ++n) {
            for (int id : s.textIds(n)) {
                const QString where = QStringLiteral("%1 %2 (text %3)").arg(s.set).arg(n).arg(id);
                // Only ids from 2500 to 2999 shift under Spanish, and those
                // have a Spanish text whichever set uses them.
                const bool spanishShift = id >= 2500 && id < 3000;
                QList<int> languages{English, French};
                if (spanishShift)
                    languages.append(Spanish);
                QStringList seen;
                for (int language : languages) {
                    const QString text = qv::stringTableText(shiftedId(id, language));
                    if (text.isEmpty())
                        v.add(where, QStringLiteral("no text in language %1").arg(language));
                    if (text.size() >= 1023)
                        v.add(where, QStringLiteral("%1 characters in language %2").arg(text.size()).arg(language));
                    if (seen.contains(text))
                        v.add(where, QStringLiteral("language %1 repeats another language").arg(language));
                    seen.append(text);
                }
                if (!spanishShift && !qv::stringTableText(id + 20000).isEmpty())
                    v.add(where, "a Spanish text that no language shift reaches");
            }
        }
    }
    QVERIFY2(v.empty(), qPrintable(v.report()));
}

void TestCatalogueData::cast()
{
    // The named characters: the custom builder's rows in their order, their
    // bits, and the first catalogue record of each that is loaded.
    const QJsonObject cast = readCast();
    const QJsonArray rows = cast.value("characters").toArray();
    QCOMPARE(rows.size(), 35);
    TextSource source;
    TMiniatureList list;
    loadCatalogue(&source, kMachine, &list);
    QHash<QString, const TMiniatureData*> byKey;
    for (const TMiniatureData* m : records(list))
        byKey.insert(where(m), m);

    Violations v;
    QStringList entries;
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonObject row = rows[i].toObject();
        const CastRow& want = kCastRows[i];
        const QString where = QStringLiteral("row %1").arg(want.row);
        const QString entry = row.value("entry").toString();
        const QString matchKey = row.value("key").toString();
        if (row.value("bit").toString().toULongLong(nullptr, 0) != want.bit)
            v.add(where, "bit");
        if (row.value("firstRecord").toString() != want.first)
            v.add(where, "first record");
        if (matchKey.isEmpty() || matchKey != matchKey.toLower() || !entry.toLower().contains(matchKey))
            v.add(where, "its key is not a lower-case part of its entry");
        for (const QString& earlier : entries)
            if (earlier.toLower().contains(matchKey))
                v.add(where, "its key matches the earlier entry " + earlier);
        entries.append(entry);
        const bool twoNames = want.row == 1 || want.row == 2 || want.row == 4;
        if (entry.contains(" / ") != twoNames)
            v.add(where, "two names joined by / on rows 1, 2 and 4 only");
        if (const TMiniatureData* m = byKey.value(want.first)) {
            v.check(uint64_t(m->UniqueIdentifier) & want.bit, m, "does not carry its character's bit");
            for (const TMiniatureData* other : records(list)) {
                if (other == m)
                    break;
                v.check(!(uint64_t(other->UniqueIdentifier) & want.bit), other, "carries " + where + " before its first record");
            }
        } else {
            // The first record comes with a source loaded after every set
            // carried so far.
            for (const TMiniatureData* other : records(list))
                v.check(!(uint64_t(other->UniqueIdentifier) & want.bit), other,
                        "carries " + where + " before its first record, " + QString::fromLatin1(want.first));
        }
    }
    // The names other parts of the program compare.
    const QJsonObject names = cast.value("records").toObject();
    for (auto it = names.begin(); it != names.end(); ++it)
        if (const TMiniatureData* m = byKey.value(it.key()))
            v.check(m->Name == it.value().toString(), m, "name differs from the cast: " + m->Name);
    QCOMPARE(cast.value("setDataNames").toObject().size(), 18);
    for (const char* part : {"NP1", "NP2", "NP3", "NP4"})
        QVERIFY(!cast.value("nameParts").toObject().value(part).toString().isEmpty());
    QVERIFY2(v.empty(), qPrintable(v.report()));
}

void TestCatalogueData::characters()
{
    // A character bit stands for one named character across all sets: every
    // record that carries it is a version of that character and is named so
    // (the cast gives the name, or the key of the custom builder's row, or a
    // documented alias), and every record named after a character carries
    // its bit.
    struct Character {
        QString key;            // lower-case key a version's name holds (rows)
        QStringList names;      // full names a version's name may hold
        QStringList aliases;    // titles a version may go by instead
    };
    const QJsonObject cast = readCast();
    std::map<uint64_t, Character> byBit;
    for (const QJsonValue& v : cast.value("characters").toArray()) {
        const QJsonObject row = v.toObject();
        byBit[row.value("bit").toString().toULongLong(nullptr, 0)] =
            Character{row.value("key").toString(), row.value("entry").toString().split(" / "), {}};
    }
    for (const QJsonValue& v : cast.value("unlistedCharacters").toArray()) {
        const QJsonObject c = v.toObject();
        QStringList aliases;
        for (const QJsonValue& a : c.value("aliases").toArray())
            aliases.append(a.toString());
        byBit[c.value("bit").toString().toULongLong(nullptr, 0)] = Character{{}, {c.value("name").toString()}, aliases};
    }
    QCOMPARE(byBit.size(), size_t(35 + 21));

    TextSource source;
    TMiniatureList list;
    loadCatalogue(&source, kMachine, &list);
    uint64_t known = 1;
    for (const auto& entry : byBit)
        known |= entry.first;
    Violations v;
    QHash<QString, uint64_t> uidOf;
    for (const TMiniatureData* m : records(list)) {
        const uint64_t uid = m->UniqueIdentifier;
        uidOf.insert(where(m), uid);
        if (uid > 1) {
            v.check(!(uid & 1), m, "unique by itself and a named character at once");
            v.check(!(uid & 0x7F00000000ULL), m, "a character bit from 32 to 38, which no character has");
            const auto two = kTwoCharacters.find(where(m));
            v.check(two == kTwoCharacters.end() ? std::popcount(uid) == 1 : uid == two->second, m,
                    QStringLiteral("characters 0x%1").arg(uid, 0, 16));
        }
        for (const auto& [bit, c] : byBit) {
            const bool named = std::any_of(c.names.begin(), c.names.end(), [&](const QString& n) { return m->Name.contains(n); });
            if (named && !kNamedWithoutTheBit.contains(where(m)))
                v.check(uid & bit, m, QStringLiteral("named after %1 without its bit 0x%2").arg(c.names.join(" / ")).arg(bit, 0, 16));
            if (!(uid & bit))
                continue;
            const bool aliased = std::any_of(c.aliases.begin(), c.aliases.end(), [&](const QString& a) { return m->Name.contains(a); });
            const bool keyed = !c.key.isEmpty() && m->Name.toLower().contains(c.key);
            v.check(named || aliased || keyed || kVersionsUnderOtherNames.contains(where(m)), m,
                    QStringLiteral("carries the bit 0x%1 of %2 under another name").arg(bit, 0, 16).arg(c.names.join(" / ")));
        }
        v.check(!(uid & ~known), m, QStringLiteral("a character bit the cast does not know: 0x%1").arg(uid & ~known, 0, 16));
    }
    for (const SharedBit& shared : kSharedBits) {
        QStringList carriers;
        for (const TMiniatureData* m : records(list))
            if ((uint64_t(m->UniqueIdentifier) & shared.bit) && m->SetID <= 0x20)
                carriers.append(where(m));
        for (const QString& c : shared.carriers)
            if (!carriers.contains(c))
                v.add(c, QStringLiteral("does not carry the shared bit 0x%1").arg(shared.bit, 0, 16));
        if (shared.exact)
            for (const QString& c : carriers)
                if (!shared.carriers.contains(c))
                    v.add(c, QStringLiteral("carries 0x%1, which only %2 share").arg(shared.bit, 0, 16).arg(shared.carriers.join(", ")));
    }
    for (const auto& [record, uid] : kTwoCharacters)
        if (uidOf.contains(record) && uidOf.value(record) != uid)
            v.add(record, "does not show its two characters");
    // Every Tolvane character but the one whose other version comes in a
    // later set appears in another set as well.
    for (const TMiniatureData* m : records(list)) {
        const uint64_t uid = m->UniqueIdentifier;
        if (m->Set != "Tolvaran" || uid <= 1 || uid == 0x2000000000000000ULL)
            continue;
        bool elsewhere = false;
        for (auto it = uidOf.begin(); it != uidOf.end(); ++it)
            elsewhere = elsewhere || ((it.value() & uid) && !it.key().startsWith("Tolvaran "));
        v.check(elsewhere, m, "its character appears in no other set");
    }
    QVERIFY2(v.empty(), qPrintable(v.report()));
}

void TestCatalogueData::oneWordingPerAbility()
{
    // Every card is written from the glossary; one ability name, in any
    // language, stands for one rules text wherever it is defined.
    QFile file(qEnvironmentVariable("QUORVEX_SOURCE_DIR") + QStringLiteral("/resources/catalogue/src/glossary.json"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QJsonObject glossary = QJsonDocument::fromJson(file.readAll()).object();
    QStringList faults;
    int names = 0;
    for (const char* language : {"en", "fr", "es"}) {
        QHash<QString, QPair<QString, QString>> seen;   // name -> (rule, key)
        for (const char* section : {"abilities", "cardAbilities", "powers"}) {
            const QJsonObject entries = glossary.value(QLatin1String(section)).toObject();
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                const QJsonArray pair = it.value().toObject().value(QLatin1String(language)).toArray();
                if (pair.isEmpty())
                    continue;
                const QString name = pair.at(0).toString();
                const QString rule = pair.at(1).toString();
                ++names;
                const auto found = seen.constFind(name);
                if (found == seen.constEnd())
                    seen.insert(name, {rule, it.key()});
                else if (found->first != rule)
                    faults.append(QStringLiteral("%1 '%2': %3 and %4").arg(QLatin1String(language), name, found->second, it.key()));
            }
        }
    }
    QVERIFY(names > 400);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
}

void TestCatalogueData::abilitiesNamedInTexts()
{
    // A squad suggestion or description that names an ability in bold writes
    // it as the glossary does, and names only abilities its own card lists,
    // unless the word after the name says which other miniatures have it
    // ("cheap <B>Mercenary</B> followers").
    const QString dir = qEnvironmentVariable("QUORVEX_SOURCE_DIR") + QStringLiteral("/resources/catalogue/src/");
    QFile file(dir + QStringLiteral("glossary.json"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QJsonObject glossary = QJsonDocument::fromJson(file.readAll()).object();
    static const QRegularExpression value(QStringLiteral("\\s*(\\{v\\}|[+-]?\\d+)$"));
    static const QRegularExpression notWord(QStringLiteral("[^\\p{L}\\p{N}]"));
    const auto fold = [](QString name) { return name.remove(value).toLower().remove(notWord); };
    QHash<QString, QPair<QString, QSet<QString>>> names;   // folded -> (written, keys)
    for (const char* section : {"abilities", "cardAbilities", "powers", "builder"}) {
        const QJsonObject entries = glossary.value(QLatin1String(section)).toObject();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            const QJsonArray en = it.value().toObject().value(QLatin1String("en")).toArray();
            if (en.isEmpty())
                continue;
            auto& entry = names[fold(en.at(0).toString())];
            entry.first = QString(en.at(0).toString()).remove(value);
            entry.second.insert(it.key());
        }
    }
    QVERIFY(names.size() > 200);

    static const QRegularExpression bold(
        QStringLiteral("<B>(.*?)</B>( (followers|hunters|allies|troopers|droids|figures|miniatures)\\b)?"));
    QStringList faults;
    int named = 0;
    const auto checkRecord = [&](const QString& set, const QJsonObject& r) {
        QSet<QString> card;
        for (const char* list : {"abilities", "powers"})
            for (const QJsonValue& a : r.value(QLatin1String(list)).toArray())
                card.insert(a.isArray() ? a.toArray().at(0).toString() : a.toString());
        const QString who = QStringLiteral("%1 %2").arg(set).arg(r.value(QLatin1String("n")).toInt());
        for (const char* field : {"suggestions", "description", "flavor"}) {
            auto it = bold.globalMatch(r.value(QLatin1String(field)).toString());
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                const auto found = names.constFind(fold(m.captured(1)));
                if (found == names.constEnd())
                    continue;
                ++named;
                const QString written = QString(m.captured(1)).remove(value);
                if (written != found->first)
                    faults.append(QStringLiteral("%1 writes \"%2\" for \"%3\"").arg(who, written, found->first));
                else if (!card.intersects(found->second) && !m.hasCaptured(2))
                    faults.append(QStringLiteral("%1 names %2, which its card lacks").arg(who, written));
            }
        }
    };
    const QStringList sets = QDir(dir).entryList({QStringLiteral("*.json")}, QDir::Files);
    for (const QString& name : sets) {
        if (name == QLatin1String("glossary.json"))
            continue;
        QFile f(dir + name);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        const QJsonObject doc = QJsonDocument::fromJson(f.readAll()).object();
        const QJsonArray products =
            doc.contains(QLatin1String("products")) ? doc.value(QLatin1String("products")).toArray() : QJsonArray{doc};
        for (const QJsonValue& p : products)
            for (const QJsonValue& r : p.toObject().value(QLatin1String("records")).toArray())
                checkRecord(p.toObject().value(QLatin1String("set")).toString(), r.toObject());
    }
    QVERIFY(sets.size() > 10);
    QVERIFY(named > 150);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void TestCatalogueData::oneApostrophePerLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QChar>("apostrophe");
    QTest::newRow("English") << int(English) << QChar(u'\'');
    QTest::newRow("French") << int(French) << QChar(u'\'');
    QTest::newRow("Spanish") << int(Spanish) << QChar(u'\'');
}

void TestCatalogueData::oneApostrophePerLanguage()
{
    // Each language writes its apostrophes one way over every text a record
    // shows, and the English over the canon beside the authored sets too: a
    // text that mixes in the other one reads as a typo beside its neighbours.
    // The Gorvantis literals, and the reprints that copy them, keep the
    // typographic apostrophe that set is printed with throughout.
    QFETCH(int, language);
    QFETCH(QChar, apostrophe);
    const QString kinds = QStringLiteral("'\u2019\u2018\u02BC");
    const QChar gorvantisApostrophe(u'\u2019');
    TextSource source(language);
    TMiniatureList list;
    loadCatalogue(&source, kMachine, &list, kNothingExcluded);
    QVERIFY(list.Count() >= 846);
    const auto literals = [](const TMiniatureData* m) {
        return QStringList{m->Name, m->FlavorText, m->Description, m->SquadSuggestions, m->CommanderEffect};
    };
    QSet<QString> gorvantis;
    for (int i = 0; i < list.Count(); ++i)
        if (list[i]->Set == QLatin1String("Gorvantis"))
            for (const QString& t : literals(list[i]))
                gorvantis.insert(t);

    QList<QPair<QString, QString>> texts;   // where, text
    for (int i = 0; i < list.Count(); ++i) {
        const TMiniatureData* m = list[i];
        texts.append({where(m), m->SpecialAbilities});
        if (language == English)   // the literals are English in every language
            for (const QString& t : literals(m))
                texts.append({where(m), t});
    }
    if (language == English) {
        QFile canon(qEnvironmentVariable("QUORVEX_SOURCE_DIR") + QStringLiteral("/resources/catalogue/CANON.md"));
        QVERIFY2(canon.open(QIODevice::ReadOnly), qPrintable(canon.fileName()));
        texts.append({QStringLiteral("the canon"), QString::fromUtf8(canon.readAll())});
    }
    QStringList faults;
    int used = 0;
    for (const auto& [at, text] : texts) {
        const QChar expected = language == English && gorvantis.contains(text) ? gorvantisApostrophe : apostrophe;
        used += text.count(apostrophe);
        for (QChar c : kinds)
            if (c != expected && text.contains(c))
                faults.append(QStringLiteral("%1: U+%2").arg(at).arg(c.unicode(), 4, 16, QLatin1Char('0')));
    }
    QVERIFY2(used > 50, qPrintable(QString::number(used)));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void TestCatalogueData::factionsNamedAsTheyAreWritten_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(English);
    QTest::newRow("French") << int(French);
    QTest::newRow("Spanish") << int(Spanish);
}

void TestCatalogueData::factionsNamedAsTheyAreWritten()
{
    // A card names a faction as the faction list writes it, capitalised and
    // unchanged in every language ("les alliés Aldrevin"), so that one
    // faction has one form wherever a player reads it.
    QFETCH(int, language);
    static const QRegularExpression faction(
        QStringLiteral("\\b(orrinth|dravik|veskaran|kholvari|ruskarel|aldrevin|sarnethi|kastovel|morrak|vorkellan)\\w*"),
        QRegularExpression::CaseInsensitiveOption);
    TextSource source(language);
    TMiniatureList list;
    loadCatalogue(&source, kMachine, &list, kNothingExcluded);
    QStringList faults;
    int named = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const TMiniatureData* m = list[i];
        for (auto match = faction.globalMatch(m->SpecialAbilities); match.hasNext();) {
            const QString word = match.next().captured(0);
            ++named;
            if (!word.front().isUpper())
                faults.append(QStringLiteral("%1: \"%2\"").arg(where(m), word));
        }
    }
    QVERIFY2(named > 30, qPrintable(QString::number(named)));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void TestCatalogueData::pictures()
{
    // Every picture a record names is a JPEG resource of the executable.
    TextSource source;
    TMiniatureList list;
    loadCatalogue(&source, kMachine, &list);
    Violations v;
    for (const TMiniatureData* m : records(list)) {
        QByteArray data;
        const bool found = qv::findResource(m->CharacterJPGImage, "JPEG", &data);
        v.check(found, m, "picture " + m->CharacterJPGImage + " missing");
        if (found)
            v.check(!qv::decodeJpeg(data).isNull(), m, "picture does not decode");
    }
    QVERIFY2(v.empty(), qPrintable(v.report()));
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestCatalogueData)
#include "tst_CatalogueData.moc"
