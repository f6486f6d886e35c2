// The player's own miniatures beside the carried catalogue: a set-data file
// that names a carried set is refused whole, a player's miniature that holds
// a carried identifier is reported (a set-data one left out, a custom one
// kept behind the carried records), and the custom builder's identifiers
// step past the carried ones.
#include "CatalogueTestSupport.h"
#include "catalogue/CatalogueStore.h"
#include "catalogue/PlayerFiles.h"
#include "model/CodeTables.h"
#include "platform/store/RegFile.h"
#include "platform/store/Registry.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include "tests/support/PastedNames.h"
#include "tests/support/TestRunner.h"
#include "tests/support/Utf16Files.h"

namespace QV_UNIT {

using namespace cattest;

namespace {

// The Tavrelline collection's first record: it stands after the set-data
// files, so a set-data record holding its identifier would be found first.
constexpr int kTavrellineFirst = -1310720;

QString freshFolder(const QString& leaf)
{
    const QString dir =
        qEnvironmentVariable("QUORVEX_TEST_WORKDIR", QDir::tempPath() + "/qv-player") + "/" + leaf + "/";
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

QByteArray section(const char* name, const QByteArray& set, int number, int miniId)
{
    return QByteArray("[") + name + "]\nName=" + name + "\nSet=" + set + "\nNumber=" + QByteArray::number(number)
        + "\nFaction=Orrinth\nMiniID=" + QByteArray::number(miniId) + "\n\n";
}

struct Load {
    TMiniatureList minis;
    TStarshipList ships;
    TMediaList media;
    QStringList problems;
};

void loadWith(Load& load, const QString& folder, bool excludeTavrelline = true)
{
    CatalogueOptions options;
    options.MachineName = kMachine;
    options.DataDir = folder;
    options.ExcludeTavrelline = excludeTavrelline;
    LoadCatalogue(options, load.minis, load.ships, load.media, &load.problems);
}

QStringList names(const TMiniatureList& list)
{
    QStringList out;
    for (const auto& m : list)
        out << m->Name;
    return out;
}

const TMiniatureData* firstWithId(const TMiniatureList& list, int id)
{
    for (const auto& m : list)
        if (m->MiniID == id)
            return m.get();
    return nullptr;
}

using qvtest::utf16File;

// A section of a player's file with the set name as an INI value: a line
// break is written quoted and escaped, as the files carry one.
QString playerSection(const QString& name, const QString& set, int number, int miniId)
{
    QString value = set;
    if (set.contains(QLatin1Char('\n')))
        value = QLatin1Char('"') + QString(set).replace(QLatin1Char('\n'), QStringLiteral("\\n")) + QLatin1Char('"');
    return QStringLiteral("[%1]\r\nName=%1\r\nSet=%2\r\nNumber=%3\r\nFaction=Orrinth\r\nMiniID=%4\r\n\r\n")
        .arg(name, value, QString::number(number), QString::number(miniId));
}

int storedCount(const QString& set, int number)
{
    return ReadInventoryCount(kMachine, set, number);
}

} // namespace

class TestPlayerFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void carriedKeysWaitForAPlayersFile();
    void fileNamingACarriedSetIsRefusedWhole_data();
    void fileNamingACarriedSetIsRefusedWhole();
    void setDataRecordHoldingACarriedIdentifierIsLeftOut();
    void customHoldingACarriedIdentifierIsReportedAndKept_data();
    void customHoldingACarriedIdentifierIsReportedAndKept();
    void customBuilderIdentifiersStepPastCarriedOnes_data();
    void customBuilderIdentifiersStepPastCarriedOnes();
    void carriedKeysAreThoseOfAWholeLoad();
    void setNamesKeepKeysOfTheirOwn_data();
    void setNamesKeepKeysOfTheirOwn();
};

// The keys take a second load of every carried set. A start with no
// set-data file and no custom miniature needs none of them and builds none;
// the first set-data file dropped in builds them, and its checks hold.
void TestPlayerFiles::carriedKeysWaitForAPlayersFile()
{
    if (CarriedCatalogueKeysBuilt())
        QSKIP("another test of this run built the keys first");
    const QString dir = freshFolder("nothing-of-the-players");
    writeFile(dir + "notes.txt", "not a set-data file\n");
    Load plain;
    loadWith(plain, dir);
    QVERIFY(plain.minis.Count() > 0);
    QVERIFY(plain.problems.isEmpty());
    QVERIFY2(!CarriedCatalogueKeysBuilt(), "a start without the player's files built the carried keys");

    writeFile(dir + "yarlonde.qvx", "[Set Data]\nTotalInSet=2\n\n" + section("Brine Warden", "Yarlonde", 1, 910001)
                                        + section("Kelp Runner", "calderune", 2, 910002));
    Load dropped;
    loadWith(dropped, dir);
    QVERIFY(CarriedCatalogueKeysBuilt());
    QVERIFY(!names(dropped.minis).contains("Brine Warden"));
    QCOMPARE(dropped.problems.size(), 1);
}

void TestPlayerFiles::fileNamingACarriedSetIsRefusedWhole_data()
{
    QTest::addColumn<QByteArray>("set");
    QTest::newRow("the maps and tiles") << QByteArray("Media");
    QTest::newRow("a character set, other case") << QByteArray("calderune");
    QTest::newRow("an excluded collection") << QByteArray("Tavrelline");
    QTest::newRow("the starships") << QByteArray("Voidclash");
}

void TestPlayerFiles::fileNamingACarriedSetIsRefusedWhole()
{
    QFETCH(QByteArray, set);
    const QString dir = freshFolder("refused");
    // The carried set is named by the second record only: the first, of a
    // set of its own, goes with the file all the same.
    writeFile(dir + "alpha.qvx", "[Set Data]\nTotalInSet=4\n\n" + section("Brine Warden", "Yarlonde", 1, 910001)
                                     + section("Kelp Runner", set, 2, 910002));
    writeFile(dir + "beta.qvx", "[Set Data]\nTotalInSet=4\n\n" + section("Shoal Keeper", "Yarlonde", 3, 910003));
    Load load;
    loadWith(load, dir);
    const QStringList loaded = names(load.minis);
    QVERIFY(!loaded.contains("Brine Warden"));
    QVERIFY(!loaded.contains("Kelp Runner"));
    QVERIFY(loaded.contains("Shoal Keeper"));
    QCOMPARE(load.problems.size(), 1);
    QVERIFY2(load.problems[0].contains("\"alpha.qvx\"") && load.problems[0].contains("\"" + QString::fromLatin1(set) + "\""),
             qPrintable(load.problems[0]));
    // The carried set's owned counts stay its own: 123 maps and tiles.
    QCOMPARE(load.media.Count(), 123);
}

void TestPlayerFiles::setDataRecordHoldingACarriedIdentifierIsLeftOut()
{
    const QString dir = freshFolder("setdata-collision");
    writeFile(dir + "gamma.qvx", "[Set Data]\nTotalInSet=4\n\n" + section("Reed Stalker", "Yarlonde", 1, kTavrellineFirst)
                                     + section("Dune Herald", "Yarlonde", 2, 910012));
    Load load;
    loadWith(load, dir, false);
    const QStringList loaded = names(load.minis);
    QVERIFY(!loaded.contains("Reed Stalker"));
    QVERIFY(loaded.contains("Dune Herald"));
    const TMiniatureData* found = firstWithId(load.minis, kTavrellineFirst);
    QVERIFY(found);
    QCOMPARE(found->Set, QStringLiteral("Tavrelline"));
    QCOMPARE(load.problems.size(), 1);
    QVERIFY2(load.problems[0].contains("\"Reed Stalker\"") && load.problems[0].contains("\"gamma.qvx\"")
                 && load.problems[0].contains(found->Name),
             qPrintable(load.problems[0]));

    // Without player files nothing is reported.
    Load plain;
    loadWith(plain, freshFolder("empty"), false);
    QVERIFY(plain.problems.isEmpty());
}

// With every carried set loaded the list itself tells the carried
// identifiers; with the Tavrelline collection left out, the carried keys.
void TestPlayerFiles::customHoldingACarriedIdentifierIsReportedAndKept_data()
{
    QTest::addColumn<bool>("excludeTavrelline");
    QTest::newRow("every set loaded") << false;
    QTest::newRow("the collection it collides with left out") << true;
}

void TestPlayerFiles::customHoldingACarriedIdentifierIsReportedAndKept()
{
    QFETCH(bool, excludeTavrelline);
    const QString dir = freshFolder("custom-collision");
    writeFile(dir + "QuorvexCustoms.ini", section("Ashen Tinker", "Custom", 1, kTavrellineFirst)
                                              + section("Quiet Lamplighter", "Custom", 2, 0x10002 + 0x3000000));
    Load load;
    loadWith(load, dir, excludeTavrelline);
    const QStringList loaded = names(load.minis);
    QVERIFY(loaded.contains("Ashen Tinker"));
    QVERIFY(loaded.contains("Quiet Lamplighter"));
    if (!excludeTavrelline)
        QCOMPARE(firstWithId(load.minis, kTavrellineFirst)->Set, QStringLiteral("Tavrelline"));
    QCOMPARE(load.problems.size(), 1);
    QVERIFY2(load.problems[0].contains("\"Ashen Tinker\""), qPrintable(load.problems[0]));
}

void TestPlayerFiles::customBuilderIdentifiersStepPastCarriedOnes_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("factionId");
    QTest::addColumn<int>("expected");
    // Orrinth 1 in byte form is 0x10001, Calderune 1's identifier.
    QTest::newRow("held by a carried miniature") << 1 << int(FactionIDBits::Orrinth) << 0x1010001;
    QTest::newRow("free") << 3 << int(FactionIDBits::Orrinth) << 0x10003;
    QTest::newRow("custom faction, free") << 200 << 32768 << 200;
}

void TestPlayerFiles::customBuilderIdentifiersStepPastCarriedOnes()
{
    QFETCH(int, number);
    QFETCH(int, factionId);
    QFETCH(int, expected);
    const int id = CustomMiniatureID(number, SetIDBits::Custom, factionId);
    QCOMPARE(id, expected);
    QVERIFY(!IsCarriedMiniID(id));
    if (id != MiniIdByteForm(number, SetIDBits::Custom, factionId))
        QVERIFY(IsCarriedMiniID(MiniIdByteForm(number, SetIDBits::Custom, factionId)));
}

void TestPlayerFiles::carriedKeysAreThoseOfAWholeLoad()
{
    // The carried keys are taken without building the records; they are
    // those of a load of everything the catalogue carries, the first
    // miniature in load order naming each identifier.
    Load load;
    CatalogueOptions options;
    options.MachineName = kMachine;
    options.ExcludePromos = false;
    options.ExcludeTavrelline = false;
    LoadCatalogue(options, load.minis, load.ships, load.media, &load.problems);
    CarriedCatalogue expected;
    for (const auto& m : load.minis) {
        expected.SetTexts.insert(m->Set.toLower());
        if (!expected.MiniatureNames.contains(m->MiniID))
            expected.MiniatureNames.insert(m->MiniID, m->Name);
    }
    for (const auto& s : load.ships)
        expected.SetTexts.insert(s->Set.toLower());
    for (const auto& m : load.media)
        expected.SetTexts.insert(m->Set.toLower());
    const CarriedCatalogue& carried = CarriedCatalogueKeys();
    QVERIFY(load.minis.Count() > 800);
    QCOMPARE(carried.SetTexts, expected.SetTexts);
    QCOMPARE(carried.MiniatureNames, expected.MiniatureNames);
    // The keys only were asked for: a load afterwards builds every record.
    Load again;
    LoadCatalogue(options, again.minis, again.ships, again.media, &again.problems);
    QCOMPARE(again.minis.Count(), load.minis.Count());
}

void TestPlayerFiles::setNamesKeepKeysOfTheirOwn_data()
{
    // The set name of a player's file names the key of its owned counts and
    // trade values. `neighbour` is the set a name that broke the rule would
    // share its key with (or nest under); another file of the folder uses it.
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("neighbour");
    QTest::newRow("255 characters") << QString(255, QLatin1Char('u')) << true << "Yarlonde";
    QTest::newRow("256 characters") << QString(256, QLatin1Char('s')) << false << "Yarlonde";
    QTest::newRow("300 characters") << QString(300, QLatin1Char('t')) << false << "Yarlonde";
    QTest::newRow("a line break") << "Tide\nPool" << false << "Tide";
    QTest::newRow("a lone surrogate") << QStringLiteral("Ember ") + QChar(0xd800) + QStringLiteral("Reach") << false
                                      << "Yarlonde";
    QTest::newRow("a backslash inside") << "Shoal\\Deep" << false << "Shoal";
    QTest::newRow("a leading backslash") << "\\Lead" << false << "Lead";
    QTest::newRow("a trailing backslash") << "Trail\\" << false << "Trail";
    QTest::newRow("empty") << "" << false << "Yarlonde";
    QTest::newRow("what a player may type")
        << QStringLiteral("%1 & %2 [ı İ ß] = (x); \U0001F30A") << true << "Yarlonde";
    // Characters pasted text or another player's file may carry, beside the
    // name a store that took them for byte-order marks would make of them.
    for (const qvtest::PastedName& p : qvtest::pastedNames())
        QTest::newRow(p.row) << p.name << true << (p.plain.isEmpty() ? QStringLiteral("Yarlonde") : p.plain);
}

void TestPlayerFiles::setNamesKeepKeysOfTheirOwn()
{
    QFETCH(QString, set);
    QFETCH(bool, loaded);
    QFETCH(QString, neighbour);
    QVERIFY(RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QString::fromLatin1(QuorvexKeyPath)));
    const QString dir = freshFolder("set-names");
    writeFile(dir + "pool.qvx", utf16File(QStringLiteral("[Set Data]\r\nTotalInSet=4\r\n\r\n")
                                          + playerSection("Brine Warden", set, 1, 910101)));
    writeFile(dir + "plain.qvx", utf16File(QStringLiteral("[Set Data]\r\nTotalInSet=4\r\n\r\n")
                                           + playerSection("Shoal Keeper", neighbour, 1, 910102)));
    writeFile(dir + "QuorvexCustoms.ini", utf16File(playerSection("Ashen Tinker", set, 2, 0x10002 + 0x3000000)));
    Load load;
    loadWith(load, dir);

    // A name no key may have: its records are refused, each file named.
    const QStringList loadedNames = names(load.minis);
    QCOMPARE(loadedNames.contains("Brine Warden"), loaded);
    QCOMPARE(loadedNames.contains("Ashen Tinker"), loaded);
    QVERIFY(loadedNames.contains("Shoal Keeper"));
    QCOMPARE(load.problems.size(), loaded ? 0 : 2);
    if (!loaded) {
        QVERIFY2(load.problems[0].startsWith(QStringLiteral("1 miniature of \"pool.qvx\" was not loaded: the set name")),
                 qPrintable(load.problems[0]));
        QVERIFY2(load.problems[1].startsWith(
                     QStringLiteral("1 miniature of \"QuorvexCustoms.ini\" was not loaded: the set name")),
                 qPrintable(load.problems[1]));
        // Nor is anything kept under the name by other roads.
        QVERIFY(!WriteInventoryCount(kMachine, set, 1, 3));
        QVERIFY2(RegLastError().contains(QStringLiteral("The set name")), qPrintable(RegLastError()));
        QVERIFY(!WriteMercaviaValue(kMachine, QString::fromLatin1(MercaviaValueNames::Want), set, 1, 3));
        QCOMPARE(storedCount(set, 1), 0);
    }

    // Each loaded record's count and trade value is kept apart from every
    // other set's, and comes back from an export and an import whole.
    QList<QPair<const TMiniatureData*, int>> written;
    int count = 3;
    for (const auto& m : load.minis) {
        if (!m->IsCustom && !m->IsDynamic)
            continue;
        QVERIFY2(WriteInventoryCount(kMachine, m->Set, m->Number, count), qPrintable(RegLastError()));
        QVERIFY(WriteMercaviaValue(kMachine, QString::fromLatin1(MercaviaValueNames::Want), m->Set, m->Number,
                                   count + 10));
        written.append({m.get(), count++});
    }
    QCOMPARE(written.size(), loaded ? 3 : 1);
    const auto expectStored = [&] {
        for (const auto& [m, c] : written) {
            QCOMPARE(storedCount(m->Set, m->Number), c);
            QCOMPARE(ReadMercaviaValue(kMachine, QString::fromLatin1(MercaviaValueNames::Want), m->Set, m->Number),
                     c + 10);
        }
    };
    expectStored();

    // The sets are listed under their names exactly, each once.
    QStringList sets;
    QVERIFY(RegSubKeyNames(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex\\Inventory"), &sets));
    if (loaded)
        QCOMPARE(sets.count(set), 1);
    QCOMPARE(sets.count(neighbour), 1);

    qv::RegistryStore& store = qv::RegistryStore::instance();
    const QString backup = dir + "backup.reg";
    QString error;
    QVERIFY2(qv::exportRegFile(store, backup, qv::regEditorSubtree(), &error) == qv::RegFileOk, qPrintable(error));
    // Into a fresh store.
    const QString storePath = store.path();
    struct Back {
        QString path;
        ~Back() { qv::RegistryStore::instance().reopen(path); }
    } back{storePath};
    QFile::remove(dir + "fresh.db");
    QVERIFY(store.reopen(dir + "fresh.db"));
    QCOMPARE(storedCount(neighbour, 1), 0);
    QVERIFY2(qv::importRegFile(store, backup, &error) == qv::RegFileOk, qPrintable(error));
    expectStored();
    QStringList again;
    QVERIFY(RegSubKeyNames(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex\\Inventory"), &again));
    QCOMPARE(again, sets);
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestPlayerFiles)
#include "tst_player_files.moc"
