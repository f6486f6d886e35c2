// The maps and tiles as the catalogue load builds them: the runs of maps and
// tiles, the product each came with, the shared names, identifiers, picture
// names, owned counts, and every picture carried in the resource library.
// Expected values are the documented facts of the media, never read back
// from the loader's data.
#include "CatalogueTestSupport.h"
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueStore.h"
#include "model/RegistryFunctions.h"
#include "platform/files/Resources.h"

#include <QImage>
#include <QTest>
#include <map>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace cattest;

namespace {

// Only the media list is kept: the miniatures and starships that LoadCatalogue fills go into local
// lists that are dropped on return. The defaults (English, both exclusions on) are the baseline
// that sameMediaInEveryLanguageAndSetting compares every other setting against. media is
// dereferenced, so it must not be null.
void loadMedia(TMediaList* media, int language = English, bool excludePromos = true, bool excludeTavrelline = true)
{
    CatalogueOptions options;
    options.MachineName = kMachine;
    options.Language = language;
    options.ExcludePromos = excludePromos;
    options.ExcludeTavrelline = excludeTavrelline;
    TMiniatureList minis;
    TStarshipList ships;
    LoadCatalogue(options, minis, ships, *media);
}

// One product's origin string, with the numbers of the maps and of the tiles expected to carry it;
// an empty set means no record of that kind may carry the origin.
struct OriginRow {
    const char* origin;
    Numbers maps;
    Numbers tiles;
};

// Both ends are included, so range(17, 24) holds 8 numbers; if first is greater than last the set
// is empty.
Numbers range(int first, int last)
{
    Numbers out;
    for (int n = first; n <= last; ++n)
        out.insert(n);
    return out;
}

// a is taken by value and returned, so the caller's set is untouched; join(range(115, 119), {122})
// gives 115 to 119 plus 122, leaving 120 and 121 to their own rows.
Numbers join(Numbers a, const Numbers& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// Each product with the numbers of its maps and of its tiles.
const QList<OriginRow>& originTable()
{
    // Built once, on the first call. The 26 rows cover maps 1 to 16 and 80 to 123 (60 in all) and
    // tiles 17 to 79 (63), each number in exactly one row.
    static const QList<OriginRow> rows = {
        {"Calderune Starter", {1}, range(17, 24)},
        {"Calderune Ultimate Missions", {2, 3}, range(33, 60)},
        {"Pellaric Starter", {4}, range(25, 32)},
        {"Pellaric Ultimate Missions", {5, 6}, range(70, 75)},
        {"Tolvaran Starter", {7}, {}},
        {"Tolvaran Ultimate Missions", {8, 9}, range(76, 79)},
        {"Ulmacor Pack", {10, 11}, {}},
        {"Vashterin", range(12, 15), {}},
        {"June 2006 League Kit", {16}, {}},
        {"Brannock (Downloadable)", {}, range(61, 66)},
        {"November 2005 League Kit", {}, {67}},
        {"December 2005 League Kit", {}, {68}},
        {"January 2006 League Kit", {}, {69}},
        {"Created by Varnhollow3 (Brannock MB)", {80}, {}},
        {"Created by Mudrevik (Brannock MB)", {81, 82}, {}},
        {"Felsbach Issue #1", range(83, 88), {}},
        {"Felsbach Issue #2", range(89, 94), {}},
        {"Felsbach Issue #3", range(95, 100), {}},
        {"Felsbach Issue #4", range(101, 106), {}},
        {"Eskarune", {107}, {}},
        {"Urvessin set poster", {108}, {}},
        {"Map Pack #1 (Penholt)", range(109, 114), {}},
        {"Map Pack #2 (Penholt)", join(range(115, 119), {122}), {}},
        {"Map Pack #2 (Varnhollow3, Penholt)", {120}, {}},
        {"Map Pack #2 (Varnhollow3)", {121}, {}},
        {"DRUMO QLV Release Tournament Kit", {123}, {}},
    };
    return rows;
}

} // namespace

class TestMedia : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyRecordKeepsTheFixedValues();
    void mapsAndTilesComeInThreeRuns();
    void everyProductHoldsItsMapsAndTiles();
    void namesAreSharedOnlyAsDocumented();
    void pictureAndIdentifierFollowTheNumber_data();
    void pictureAndIdentifierFollowTheNumber();
    void everyPictureIsInTheResourceLibrary();
    void sameMediaInEveryLanguageAndSetting_data();
    void sameMediaInEveryLanguageAndSetting();
    void ownedCountsAreKeyedByMediaAndNumber();
    void loaderOnlyAppends();
};

void TestMedia::everyRecordKeepsTheFixedValues()
{
    TMediaList media;
    loadMedia(&media);
    QCOMPARE(media.Count(), 123);
    for (int i = 0; i < media.Count(); ++i) {
        const TMediaData* m = media[i];
        const QString where = QStringLiteral("record %1 (%2)").arg(i + 1).arg(m->Name);
        // Number equal to position plus one means the list is in number order with no gaps, which
        // later tests rely on when they index media[n - 1].
        QVERIFY2(m->Number == i + 1, qPrintable(where));
        QVERIFY2(m->Set == QLatin1String("Media"), qPrintable(where));
        QVERIFY2(m->SetID == -16, qPrintable(where));
        QVERIFY2(m->Reserved == 0 && m->Notes.isEmpty(), qPrintable(where));
        QVERIFY2(m->InventoryCount == 0, qPrintable(where));
        // A name is one short line.
        QVERIFY2(!m->Name.trimmed().isEmpty() && !m->Name.contains(QLatin1Char('\n')) && m->Name.size() <= 40,
                 qPrintable(where));
        // For record 2 this is 2 * 65536 + 0xFFF0 = 0x2FFF0, so the number sits above the low 16
        // bits.
        QVERIFY2(m->MiniID == m->Number * 65536 + 0xFFF0, qPrintable(where));
    }
}

void TestMedia::mapsAndTilesComeInThreeRuns()
{
    TMediaList media;
    loadMedia(&media);
    int maps = 0, tiles = 0;
    for (const auto& m : media) {
        // Tiles are the single run 17 to 79; every number outside it is a map, which gives the
        // three runs 1 to 16, 17 to 79 and 80 to 123.
        const bool tile = m->Number >= 17 && m->Number <= 79;
        QVERIFY2(m->MediaType == (tile ? 32 : 16), qPrintable(QString::number(m->Number)));
        (m->MediaType == 16 ? maps : tiles)++;
    }
    // 16 maps below the tiles plus 44 above them (80 to 123) make 60.
    QCOMPARE(maps, 60);
    QCOMPARE(tiles, 63);
}

void TestMedia::everyProductHoldsItsMapsAndTiles()
{
    TMediaList media;
    loadMedia(&media);
    // operator[] adds an origin the first time it is seen, so found ends with one key per distinct
    // origin, and the size check below catches any origin missing from the table.
    std::map<QString, std::pair<Numbers, Numbers>> found;   // origin -> maps, tiles
    for (const auto& m : media)
        (m->MediaType == 16 ? found[m->Origin].first : found[m->Origin].second).insert(m->Number);
    QCOMPARE(int(found.size()), 26);
    for (const OriginRow& row : originTable()) {
        const QString origin = QLatin1String(row.origin);
        // count is checked before operator[], because operator[] would insert an empty entry for a
        // missing origin and hide the failure.
        QVERIFY2(found.count(origin), row.origin);
        QVERIFY2(found[origin].first == row.maps, row.origin);
        QVERIFY2(found[origin].second == row.tiles, row.origin);
    }
}

void TestMedia::namesAreSharedOnlyAsDocumented()
{
    TMediaList media;
    loadMedia(&media);
    std::map<QString, Numbers> byName;
    std::map<QString, std::set<int>> typesByName;
    for (const auto& m : media) {
        byName[m->Name].insert(m->Number);
        typesByName[m->Name].insert(m->MediaType);
    }
    // 123 records under 110 names leaves 13 records that repeat an earlier name.
    QCOMPARE(int(byName.size()), 110);
    // (type, records sharing the name) of every shared name.
    std::multiset<std::pair<int, int>> shared;
    int sharing = 0;
    for (const auto& [name, numbers] : byName) {
        if (numbers.size() < 2)
            continue;
        // A shared name must stay within one kind, so the set of types has exactly one element and
        // dereferencing begin below is valid.
        QVERIFY2(typesByName[name].size() == 1, qPrintable(name + " is shared by a map and a tile"));
        shared.insert({*typesByName[name].begin(), int(numbers.size())});
        sharing += int(numbers.size());
        // The only name used five times must belong to tiles 56 to 60.
        if (numbers.size() == 5)
            QVERIFY2(numbers == range(56, 60), qPrintable(name));
    }
    const std::multiset<std::pair<int, int>> expected = {{16, 2}, {16, 2}, {32, 2}, {32, 2}, {32, 2},
                                                         {32, 2}, {32, 2}, {32, 3}, {32, 5}};
    QVERIFY(shared == expected);
    // The nine shared names hold 2+2+2+2+2+2+2+3+5 = 22 records; 22 minus the 9 names gives the 13
    // repeats, matching 123 - 110.
    QCOMPARE(sharing, 22);
}

void TestMedia::pictureAndIdentifierFollowTheNumber_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("miniId");
    // Picture names pad the number to two digits (7 becomes M07) but do not cut longer ones (100
    // becomes M100). Each miniId is number * 0x10000 + 0xFFF0, e.g. 99 gives 0x63FFF0.
    QTest::newRow("first") << 1 << "MD_M01_JPEG" << 0x1FFF0;
    QTest::newRow("one digit") << 7 << "MD_M07_JPEG" << 0x7FFF0;
    QTest::newRow("two digits") << 99 << "MD_M99_JPEG" << 0x63FFF0;
    QTest::newRow("three digits") << 100 << "MD_M100_JPEG" << 0x64FFF0;
    QTest::newRow("last") << 123 << "MD_M123_JPEG" << 0x7BFFF0;
}

void TestMedia::pictureAndIdentifierFollowTheNumber()
{
    QFETCH(int, number);
    QFETCH(QString, picture);
    QFETCH(int, miniId);
    TMediaList media;
    loadMedia(&media);
    // Indexing by number - 1 depends on the number order checked in
    // everyRecordKeepsTheFixedValues.
    const TMediaData* m = media[number - 1];
    QVERIFY(m);
    QCOMPARE(m->Number, number);
    QCOMPARE(m->ImageName, picture);
    QCOMPARE(m->MiniID, miniId);
}

// The build makes the resource library beside the programs; every record's
// picture is in it and decodes as a JPEG.
void TestMedia::everyPictureIsInTheResourceLibrary()
{
    // The directory must come from the environment. QUORVEX_APPDIR is pointed at it before any
    // resource-library call and is removed at the end, so later tests do not inherit it.
    const QByteArray bin = qgetenv("QUORVEX_BIN_DIR");
    QVERIFY(!bin.isEmpty());
    qputenv("QUORVEX_APPDIR", bin);
    QVERIFY(qv::resourceLibraryExists());
    TMediaList media;
    loadMedia(&media);
    std::set<QString> names;
    for (const auto& m : media) {
        QByteArray data;
        QVERIFY2(qv::loadFromResourceLibrary(m->ImageName, QStringLiteral("JPEG"), &data), qPrintable(m->ImageName));
        const QImage image = qv::decodeJpeg(data);
        // Each picture must decode to a non-null image of at least 100 by 100 pixels.
        QVERIFY2(!image.isNull() && image.width() >= 100 && image.height() >= 100, qPrintable(m->ImageName));
        names.insert(m->ImageName);
    }
    // 123 distinct picture names: no two records share a picture, although 22 of them share a
    // display name.
    QCOMPARE(int(names.size()), 123);
    qunsetenv("QUORVEX_APPDIR");
}

void TestMedia::sameMediaInEveryLanguageAndSetting_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("excludePromos");
    QTest::addColumn<bool>("excludeTavrelline");
    // Each row changes the language or turns off at least one exclusion relative to the English
    // baseline, so any effect of these settings on media would show up here.
    QTest::newRow("French, all included") << int(French) << false << false;
    QTest::newRow("Spanish, promotions only") << int(Spanish) << false << true;
    QTest::newRow("English, Tavrelline only") << int(English) << true << false;
}

void TestMedia::sameMediaInEveryLanguageAndSetting()
{
    QFETCH(int, language);
    QFETCH(bool, excludePromos);
    QFETCH(bool, excludeTavrelline);
    TMediaList english, other;
    loadMedia(&english);
    loadMedia(&other, language, excludePromos, excludeTavrelline);
    // The comparison runs index by index, so it checks order as well as content; InventoryCount is
    // not compared.
    QCOMPARE(other.Count(), 123);
    for (int i = 0; i < english.Count(); ++i) {
        const TMediaData* a = english[i];
        const TMediaData* b = other[i];
        QVERIFY2(a->Name == b->Name && a->Origin == b->Origin && a->MediaType == b->MediaType
                     && a->Number == b->Number && a->ImageName == b->ImageName && a->MiniID == b->MiniID,
                 qPrintable(QString::number(i + 1)));
    }
}

void TestMedia::ownedCountsAreKeyedByMediaAndNumber()
{
    // Counts are written for the set "Media" and a number, then read back by the load.
    WriteInventoryCount(kMachine, QStringLiteral("Media"), 17, 3);
    // Another set's count under the same number stays with that set.
    WriteInventoryCount(kMachine, QStringLiteral("Calderune"), 18, 2);
    TMediaList media;
    loadMedia(&media);
    for (const auto& m : media)
        QVERIFY2(m->InventoryCount == (m->Number == 17 ? 3 : 0), qPrintable(QString::number(m->Number)));
    // Index 16 is record 17, which must be a tile.
    QCOMPARE(media[16]->MediaType, 32);
    // Both counts are reset to 0 so that later loads see the zero counts that
    // everyRecordKeepsTheFixedValues expects.
    WriteInventoryCount(kMachine, QStringLiteral("Media"), 17, 0);
    WriteInventoryCount(kMachine, QStringLiteral("Calderune"), 18, 0);
}

void TestMedia::loaderOnlyAppends()
{
    // With no list to fill, the call is only required to return without failing.
    LoadMedia(nullptr, kMachine, nullptr);   // no list: nothing happens
    TMediaList media;
    LoadMedia(nullptr, kMachine, &media);
    LoadMedia(nullptr, kMachine, &media);   // the caller clears between loads
    // The second load adds to the first rather than replacing it: 2 * 123 = 246 records, with the
    // second copy starting at index 123 (number 1) and ending at index 245 (number 123).
    QCOMPARE(media.Count(), 246);
    QCOMPARE(media[123]->Number, 1);
    QCOMPARE(media[245]->Number, 123);
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestMedia)
#include "tst_media.moc"
