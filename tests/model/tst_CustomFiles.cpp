// The custom-miniature file and the set-data files: reading into records,
// writing a custom miniature back, and the 64-bit words they hold.
#include "model/CardHtml.h"
#include "model/CodeTables.h"
#include "model/CustomFiles.h"
#include "model/RegistryFunctions.h"
#include "platform/files/IniFile.h"
#include "platform/store/Registry.h"

#include <QTest>
#include <functional>
#include <limits>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {
// Machine name handed to every reader and to the inventory-count writes; in C++ the literal is two
// backslashes followed by LocalMachine.
const QString kMachine = QStringLiteral("\\\\LocalMachine");

// Makes the target folder and removes any old copy first, since QFile::copy does not overwrite an
// existing file; returns whether the copy succeeded.
bool copyFixture(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    return QFile::copy(from, to);
}

// Returns the first record whose Name equals name exactly, or nullptr; a record whose section has
// no Name reads "ERROR" and is found under that.
TMiniatureData* find(const TMiniatureList& list, const QString& name)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i)->Name == name)
            return list.Items(i);
    return nullptr;
}
} // namespace

// Tests that read the shared fixtures use m_customs and m_sets; tests that write make their own
// folder under m_work and empty it first, so no test sees another's files.
class TestCustomFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void textToInt64_data();
    void textToInt64();
    void readCustomFile();
    void customDefaults();
    void customValuesThatAreNotNumbers();
    void excludedOrMissing();
    void readSetDataFiles();
    void setDataWithoutSetDataSection();
    void writeAndReadBack();
    void writeOverwritesKeyByKey();
    void longTextsReadBackWhole();
    void failedWriteLeavesNothing();
    void customNames();
    void everySectionIsRead();
    void playersFilesAreReadWithinBounds_data();
    void playersFilesAreReadWithinBounds();
    void eraseTakesTheRecordsOwnSection();
    void eraseInTurnKeepsEveryRecordsSection_data();
    void eraseInTurnKeepsEveryRecordsSection();
    void eraseLeavesEveryOtherByte_data();
    void eraseLeavesEveryOtherByte();
    void eraseRefusesAFileChangedElsewhere();
    void repeatedTextsAreHeldOnce();

private:
    QString m_work;
    QString m_customs;   // a folder with the customs fixture
    QString m_sets;      // a folder with the set-data fixtures
};

void TestCustomFiles::initTestCase()
{
    // QUORVEX_TEST_WORKDIR chooses the work folder; without it a temporary folder is used and
    // QUORVEX_REGISTRY is set to a registry.db inside it.
    m_work = qEnvironmentVariable("QUORVEX_TEST_WORKDIR");
    if (m_work.isEmpty()) {
        m_work = QDir::tempPath() + "/qv_model_customfiles";
        qputenv("QUORVEX_REGISTRY", (m_work + "/registry.db").toLocal8Bit());
    }
    // The fixture folders are removed and copied afresh on each run, so a file left by an earlier
    // run cannot change the counts below.
    QDir(m_work + "/customs").removeRecursively();
    QDir(m_work + "/sets").removeRecursively();
    m_customs = m_work + "/customs";
    m_sets = m_work + "/sets";
    const QString fixtures = QStringLiteral(QV_MODEL_FIXTURE_DIR);
    QVERIFY(copyFixture(fixtures + "/customs/QuorvexCustoms.ini", m_customs + "/QuorvexCustoms.ini"));
    // beta.QVX has an upper-case extension and readme.txt is no set-data file; readSetDataFiles
    // expects the first to be read and the second skipped.
    for (const char* name : {"alpha.qvx", "beta.QVX", "readme.txt"})
        QVERIFY(copyFixture(fixtures + "/sets/" + name, m_sets + "/" + name));
}

void TestCustomFiles::init()
{
    // Clears the whole Software tree before every test, so the inventory counts written by
    // readCustomFile and readSetDataFiles cannot show up in another test.
    qv::RegistryStore::instance().deleteTree("Software");
}

void TestCustomFiles::textToInt64_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    // Only digits count, in any position: blanks, commas, letters and a trailing minus are
    // skipped, and a minus counts only as the first non-blank character.
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("plain") << "1024" << qint64(1024);
    // Digits build an unsigned 64-bit value that wraps modulo 2^64 and is then read as signed:
    // 2^64 - 1 gives -1, 2^63 gives the smallest qint64 and 2^64 gives 0.
    QTest::newRow("all bits") << "18446744073709551615" << qint64(-1);
    QTest::newRow("bit 63") << "9223372036854775808" << std::numeric_limits<qint64>::min();
    QTest::newRow("largest signed") << "9223372036854775807" << std::numeric_limits<qint64>::max();
    QTest::newRow("leading blanks and tabs") << " \t 42" << qint64(42);
    QTest::newRow("comma ignored") << "1,024" << qint64(1024);
    QTest::newRow("leading minus") << "-5" << qint64(-5);
    QTest::newRow("minus after blanks") << "  -5" << qint64(-5);
    QTest::newRow("trailing minus ignored") << "5-" << qint64(5);
    QTest::newRow("letters ignored") << "a1b2c" << qint64(12);
    // The x is skipped like any letter, leaving the digits 0, 1, 0, so 0x10 reads as 10, unlike
    // the hex forms the integer keys accept.
    QTest::newRow("hex is not read as hex") << "0x10" << qint64(10);
    QTest::newRow("wraps modulo 2^64") << "18446744073709551616" << qint64(0);
    QTest::newRow("blank inside") << "1 2" << qint64(12);
}

void TestCustomFiles::textToInt64()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QCOMPARE(qint64(TextToInt64(text)), value);
}

void TestCustomFiles::readCustomFile()
{
    // The count 2 written for set My Heroes, number 1, is expected on Orla's record, while Third
    // reads 0.
    WriteInventoryCount(kMachine, "My Heroes", 1, 2);
    TMiniatureList list;
    // With false the customs are not excluded, and all four sections become records, the Name-less
    // one included.
    LoadCustomMiniatures(nullptr, kMachine, m_customs, false, &list);
    QCOMPARE(list.Count(), 4);
    // File order.
    QCOMPARE(list.Items(0)->Name, QString("Captain Orla Venn"));
    QCOMPARE(list.Items(1)->Name, QString("ERROR"));
    QCOMPARE(list.Items(2)->Name, QString("Garbled"));
    QCOMPARE(list.Items(3)->Name, QString("Third"));

    const TMiniatureData* orla = list.Items(0);
    QVERIFY(orla->IsCustom);
    QVERIFY(!orla->IsDynamic);
    QVERIFY(!orla->IsAnimated);
    QCOMPARE(orla->Set, QString("My Heroes"));
    QCOMPARE(orla->Faction, QString("Orrinth"));
    QCOMPARE(orla->CharacterJPGImage, QString("/home/player/pictures/orla.jpg"));
    QCOMPARE(orla->CommanderEffect,
             CardHeading("Commander Effect") + "Followers get +2 Attack.");
    QCOMPARE(orla->FlavorText, QString("She has never turned back from a storm crossing."));
    QCOMPARE(orla->PlayCost, 34);
    QCOMPARE(orla->HitPoints, 140);
    QCOMPARE(orla->Type, 8);
    QCOMPARE(orla->SetID, SetIDBits::Custom);
    QCOMPARE(orla->MiniID, 65793);   // as stored, not computed again
    QCOMPARE(orla->UniqueIdentifier, int64_t(1));
    // The 64-bit words come back whole, all ones and the top bit alone among them.
    QCOMPARE(orla->AbilitiesMask1, ~uint64_t(0));
    QCOMPARE(orla->AbilitiesMask2, uint64_t(1) << 63);
    QCOMPARE(orla->AbilitiesMask3, uint64_t(6));
    QCOMPARE(orla->CEEligibility, uint64_t(65537));
    QCOMPARE(orla->CELeadership, uint64_t(1));
    // TotalInSet stays 0 for a custom, while the set-data records read 24 or 40.
    QCOMPARE(orla->TotalInSet, 0);
    QCOMPARE(orla->InventoryCount, 2);
    QCOMPARE(list.Items(3)->InventoryCount, 0);
}

void TestCustomFiles::customDefaults()
{
    TMiniatureList list;
    ReadCustomMiniatureFile(nullptr, kMachine, m_customs, &list);
    // Record 1 comes from the section customNames lists as "Bare Section", yet its Name reads the
    // default "ERROR".
    const TMiniatureData* bare = list.Items(1);
    QVERIFY(bare);
    QCOMPARE(bare->Name, QString("ERROR"));
    QCOMPARE(bare->Set, QString("Custom"));
    QCOMPARE(bare->SetDisplay, QString("Custom"));
    QCOMPARE(bare->Faction, QString("ERROR"));
    QCOMPARE(bare->CharacterJPGImage, QString("ERROR"));
    QCOMPARE(bare->CommanderEffect, QString(DefaultCommanderEffect));
    QCOMPARE(bare->SpecialAbilities, QString("ERROR"));
    QCOMPARE(bare->SquadSuggestions, QString("None"));
    QCOMPARE(bare->Description, QString("None"));
    QCOMPARE(bare->FlavorText, QString(" "));
    QCOMPARE(bare->Number, 16);   // written as 0x10
    // Most missing numbers read -9999, but ForcePoints, Type and Base default to 0, 8 and 2; of
    // the 64-bit words UniqueIdentifier and CELeadership default to 0 and the other three to 1.
    for (int value : {bare->Damage, bare->PlayCost, bare->Attack, bare->HitPoints, bare->Defense,
                      bare->FactionID, bare->SetID, bare->MiniID,
                      bare->ReinforcementsAvailable})
        QCOMPARE(value, -9999);
    QCOMPARE(bare->ForcePoints, 0);
    QCOMPARE(bare->Type, 8);
    QCOMPARE(bare->Base, 2);
    QCOMPARE(bare->UniqueIdentifier, int64_t(0));
    QCOMPARE(bare->AbilitiesMask1, uint64_t(1));
    QCOMPARE(bare->AbilitiesMask2, uint64_t(1));
    QCOMPARE(bare->AbilitiesMask3, uint64_t(1));
    QCOMPARE(bare->CEEligibility, uint64_t(1));
    QCOMPARE(bare->CELeadership, uint64_t(0));
}

void TestCustomFiles::customValuesThatAreNotNumbers()
{
    // Values that are not numbers take the defaults; a stray line harms
    // nothing; the section after it still reads.
    TMiniatureList list;
    ReadCustomMiniatureFile(nullptr, kMachine, m_customs, &list);
    const TMiniatureData* garbled = find(list, "Garbled");
    QVERIFY(garbled);
    // Number and PlayCost fail as integers and take -9999, while Type accepts the $ hex prefix;
    // the 64-bit words follow the digit rules of textToInt64.
    QCOMPARE(garbled->Number, -9999);
    QCOMPARE(garbled->PlayCost, -9999);
    QCOMPARE(garbled->Type, 4);                          // "$4" is hexadecimal
    QCOMPARE(garbled->AbilitiesMask1, uint64_t(1024));   // "  1,024"
    QCOMPARE(garbled->UniqueIdentifier, int64_t(-5));
    QCOMPARE(garbled->CELeadership, uint64_t(5));        // "5-"
    QVERIFY(find(list, "Third"));
}

void TestCustomFiles::excludedOrMissing()
{
    TMiniatureList list;
    // With true the customs are excluded and nothing is added; the nullptr calls and the missing
    // folder must return without adding a record or failing.
    LoadCustomMiniatures(nullptr, kMachine, m_customs, true, &list);
    QCOMPARE(list.Count(), 0);
    LoadCustomMiniatures(nullptr, kMachine, m_customs, false, nullptr);
    LoadCustomMiniatures(nullptr, kMachine, m_work + "/no-such-folder", false, &list);
    QCOMPARE(list.Count(), 0);
    // The customs folder holds no *.qvx file, so the set-data loader finds nothing there.
    LoadDynamicSets(nullptr, kMachine, m_customs, &list);   // no *.qvx there
    QCOMPARE(list.Count(), 0);
    LoadDynamicSets(nullptr, kMachine, m_sets, nullptr);
}

void TestCustomFiles::readSetDataFiles()
{
    // A count 4 stored under the lower-case set text yarlonde is expected back on the first record
    // from alpha.qvx.
    WriteInventoryCount(kMachine, "yarlonde", 5, 4);
    TMiniatureList list;
    // The trailing slash on the folder is accepted.
    LoadDynamicSets(nullptr, kMachine, m_sets + "/", &list);
    // alpha.qvx, then beta.QVX; "set data" in small letters is no record and
    // readme.txt is not read.
    QCOMPARE(list.Count(), 4);
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Items(i)->Name;
    QCOMPARE(names, (QStringList{"Grey Picket", "Old Trooper", "Shale Strider", "ERROR"}));

    const TMiniatureData* warden = list.Items(0);
    QVERIFY(warden->IsDynamic);
    QVERIFY(!warden->IsCustom);
    QCOMPARE(warden->SetID, SetIDBits::Yarlonde);   // "yarlonde"; the SetID key is not read
    // Both alpha.qvx records carry TotalInSet 24.
    QCOMPARE(warden->TotalInSet, 24);
    QCOMPARE(warden->MiniID, 123456);
    QCOMPARE(warden->InventoryCount, 4);
    QCOMPARE(warden->ReinforcementsAvailable, 0);

    const TMiniatureData* trooper = list.Items(1);
    QCOMPARE(trooper->SetID, SetIDBits::Dynamic);   // "Custom" is no set-data set
    QCOMPARE(trooper->TotalInSet, 24);

    const TMiniatureData* strider = list.Items(2);
    QCOMPARE(strider->SetID, SetIDBits::Lirrenhold);
    QCOMPARE(strider->ReinforcementsAvailable, 7);

    const TMiniatureData* stray = list.Items(3);
    // The stray record takes Dynamic for Set, SetDisplay and SetID and -9999 for PlayCost, as a
    // custom takes Custom and -9999.
    QCOMPARE(stray->Set, QString("Dynamic"));
    QCOMPARE(stray->SetDisplay, QString("Dynamic"));
    QCOMPARE(stray->SetID, SetIDBits::Dynamic);
    QCOMPARE(stray->PlayCost, -9999);
}

void TestCustomFiles::setDataWithoutSetDataSection()
{
    TMiniatureList list;
    // LoadDynamicSetFile reads one file by path; both beta.QVX records are expected to carry 40.
    LoadDynamicSetFile(nullptr, m_sets + "/beta.QVX", &list);
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.Items(0)->TotalInSet, 40);
    QCOMPARE(list.Items(1)->TotalInSet, 40);

    TMiniatureData record;
    // ReadDynamicMiniature looks up one record by name in a set-data file and fills the set total
    // along with the record's own values.
    QVERIFY(ReadDynamicMiniature(&record, m_sets + "/alpha.qvx", "Old Trooper"));
    QCOMPARE(record.Number, 6);
    QCOMPARE(record.TotalInSet, 24);
}

void TestCustomFiles::writeAndReadBack()
{
    // Every field gets a value that tests its encoding: line breaks, quotes and backslashes,
    // surrounding blanks, a single blank, a negative count, the smallest int64, a word with the
    // top bit and a low pattern, all ones and zero.
    const QString dir = m_work + "/roundtrip";
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));

    TMiniatureData written;
    written.ApplicationDirectory = dir + "/";
    written.Name = "Kite Marshal";
    written.Set = "Skyborne";
    written.SetDisplay = "shown differently";
    written.Faction = "Sky Pirates";
    written.CharacterJPGImage = dir + "/marshal.jpg";
    written.CommanderEffect = CardCommanderEffect("Allies get +1 Defense.");
    written.SpecialAbilities = CardHeading("Special Abilities") + CardEntryLeadingBreak("Flight")
                               + CardEntryLeadingBreak("Double Attack", "on its turn");
    written.SquadSuggestions = "First line\nsecond line\r\n\"quoted\" and \\back\\slashed";
    written.Description = "  surrounded by blanks  ";
    written.FlavorText = " ";
    written.Number = 7;
    written.Damage = 15;
    written.PlayCost = 28;
    written.Attack = 9;
    written.HitPoints = 70;
    written.Defense = 17;
    written.ForcePoints = 3;
    written.Type = 4;
    written.Base = 1;
    written.FactionID = FactionIDBits::Custom;
    written.SetID = SetIDBits::Custom;
    // ComputeMiniID is given the custom set and faction; the value read back is the plain number,
    // 7.
    written.MiniID = ComputeMiniID(SetIDBits::Custom, 7, FactionIDBits::Custom);
    written.ReinforcementsAvailable = -2;
    written.UniqueIdentifier = std::numeric_limits<int64_t>::min();
    written.AbilitiesMask1 = (uint64_t(1) << 63) | 0x112;
    written.AbilitiesMask2 = ~uint64_t(0);
    written.AbilitiesMask3 = 0;
    written.CEEligibility = 0x2000000000;
    written.CELeadership = 0x400000;
    QVERIFY(WriteCustomMiniature(&written));

    TMiniatureData read;
    read.ApplicationDirectory = dir + "/";
    // The lookup name differs in case from the written Name and still finds the record.
    QVERIFY(ReadCustomMiniature(&read, "kite marshal"));
    QVERIFY(read.IsCustom);
    QCOMPARE(read.Name, written.Name);
    QCOMPARE(read.Set, written.Set);
    QCOMPARE(read.SetDisplay, written.Set);   // written with the Set text
    QCOMPARE(read.Faction, written.Faction);
    QCOMPARE(read.CharacterJPGImage, written.CharacterJPGImage);
    QCOMPARE(read.CommanderEffect, written.CommanderEffect);
    QCOMPARE(read.SpecialAbilities, written.SpecialAbilities);
    QCOMPARE(read.SquadSuggestions, written.SquadSuggestions);
    QCOMPARE(read.Description, written.Description);
    QCOMPARE(read.FlavorText, written.FlavorText);
    QCOMPARE(read.Number, written.Number);
    QCOMPARE(read.Damage, written.Damage);
    QCOMPARE(read.PlayCost, written.PlayCost);
    QCOMPARE(read.Attack, written.Attack);
    QCOMPARE(read.HitPoints, written.HitPoints);
    QCOMPARE(read.Defense, written.Defense);
    QCOMPARE(read.ForcePoints, written.ForcePoints);
    QCOMPARE(read.Type, written.Type);
    QCOMPARE(read.Base, written.Base);
    QCOMPARE(read.FactionID, written.FactionID);
    QCOMPARE(read.SetID, written.SetID);
    QCOMPARE(read.MiniID, 7);
    QCOMPARE(read.ReinforcementsAvailable, written.ReinforcementsAvailable);
    QCOMPARE(read.UniqueIdentifier, written.UniqueIdentifier);
    QCOMPARE(read.AbilitiesMask1, written.AbilitiesMask1);
    QCOMPARE(read.AbilitiesMask2, written.AbilitiesMask2);
    QCOMPARE(read.AbilitiesMask3, written.AbilitiesMask3);
    QCOMPARE(read.CEEligibility, written.CEEligibility);
    QCOMPARE(read.CELeadership, written.CELeadership);

    // The words are stored as unsigned decimal text.
    const qv::IniFile ini(dir + "/QuorvexCustoms.ini");
    // All ones is stored as 2^64 - 1 and the smallest int64 as 2^63.
    QCOMPARE(ini.readString("Kite Marshal", "AbilitiesMask2", ""), QString("18446744073709551615"));
    QCOMPARE(ini.readString("Kite Marshal", "UniqueIdentifier", ""),
             QString("9223372036854775808"));
    // The section holds exactly 29 keys, so a key added to or dropped from the writer shows up
    // here.
    QCOMPARE(ini.keys("Kite Marshal").size(), 29);
}

void TestCustomFiles::writeOverwritesKeyByKey()
{
    const QString dir = m_work + "/overwrite";
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    {
        // The IniFile lives in its own block, so the prepared file is written by updateFile and
        // the object is gone before the write under test.
        qv::IniFile ini(dir + "/QuorvexCustoms.ini");
        ini.writeString("Earlier", "Name", "Earlier");
        ini.writeString("Rebel", "Name", "Rebel");
        ini.writeString("Rebel", "PlayCost", "99");
        ini.writeString("Rebel", "Extra", "kept");
        QVERIFY(ini.updateFile());
    }
    TMiniatureData record;
    record.ApplicationDirectory = dir + "/";
    record.Name = "Rebel";
    record.PlayCost = 12;
    // Only Name and PlayCost are set on the record; the other fields keep their defaults.
    QVERIFY(WriteCustomMiniature(&record));
    const qv::IniFile ini(dir + "/QuorvexCustoms.ini");
    // The section is rewritten in place, not added again: Earlier stays first, Rebel keeps its
    // place, its PlayCost becomes 12 and its Extra key, unknown to the writer, stays.
    QCOMPARE(ini.sections(), (QStringList{"Earlier", "Rebel"}));
    QCOMPARE(ini.readInteger("Rebel", "PlayCost", 0), 12);
    QCOMPARE(ini.readString("Rebel", "Extra", ""), QString("kept"));
    QCOMPARE(CustomMiniatureNames(dir), (QStringList{"Earlier", "Rebel"}));
}

void TestCustomFiles::longTextsReadBackWhole()
{
    const QString dir = m_work + "/long";
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    TMiniatureData record;
    record.ApplicationDirectory = dir + "/";
    record.Name = "Verbose";
    // Lengths of 2047 and 3000 characters; both must come back unshortened.
    record.Description = QString(2047, QLatin1Char('d'));
    record.SpecialAbilities = QString(3000, QLatin1Char('s'));
    QVERIFY(WriteCustomMiniature(&record));
    TMiniatureData read;
    read.ApplicationDirectory = dir + "/";
    QVERIFY(ReadCustomMiniature(&read, "Verbose"));
    QCOMPARE(read.Description, record.Description);
    // The builder's card texts may be long; the custom file keeps them whole.
    QCOMPARE(read.SpecialAbilities, record.SpecialAbilities);
}

void TestCustomFiles::failedWriteLeavesNothing()
{
    TMiniatureData record;
    record.ApplicationDirectory = m_work + "/no-such-folder/";
    record.Name = "Lost";
    // A folder that does not exist makes the write fail, and the writer must not create the
    // folder.
    QVERIFY(!WriteCustomMiniature(&record));
    QVERIFY(!QFileInfo::exists(m_work + "/no-such-folder"));

    // A miniature needs a name for its section.
    record.ApplicationDirectory = m_work + "/";
    record.Name.clear();
    QVERIFY(!WriteCustomMiniature(&record));
    // A null record is refused by both the writer and the reader.
    QVERIFY(!WriteCustomMiniature(nullptr));
    QVERIFY(!ReadCustomMiniature(nullptr, "x"));
}

void TestCustomFiles::customNames()
{
    // Section names in file order: the second is "Bare Section", whose record reads ERROR as its
    // Name.
    QCOMPARE(CustomMiniatureNames(m_customs),
             (QStringList{"Captain Orla Venn", "Bare Section", "Garbled", "Third"}));
    QCOMPARE(CustomMiniatureNames(m_work + "/no-such-folder"), QStringList());
    // The file name is joined to the folder with or without a trailing slash, giving the same
    // path.
    QCOMPARE(CustomMiniatureFilePath("/opt/q"), QString("/opt/q/QuorvexCustoms.ini"));
    QCOMPARE(CustomMiniatureFilePath("/opt/q/"), QString("/opt/q/QuorvexCustoms.ini"));
}

void TestCustomFiles::everySectionIsRead()
{
    // However many sections a file holds, the readers see every one, as the
    // name check does (a names buffer of 16,384 characters once kept only the
    // first 1,028 of 2,000 customs with names of 16 characters).
    const QString dir = m_work + "/many";
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    constexpr int kCount = 2000;
    {
        qv::IniFile customs(dir + "/QuorvexCustoms.ini");
        qv::IniFile setData(dir + "/many.qvx");
        for (int i = 0; i < kCount; ++i) {
            // Zero-padding to four digits makes every name exactly 16 characters, and index 1999
            // ends the file.
            const QString name = QStringLiteral("Lantern Ward %1").arg(i, 4, 10, QLatin1Char('0'));   // 16 characters
            customs.writeString(name, "Name", name);
            setData.writeString(name, "Name", name);
        }
        QVERIFY(customs.updateFile());
        QVERIFY(setData.updateFile());
    }
    TMiniatureList customs;
    ReadCustomMiniatureFile(nullptr, kMachine, dir, &customs);
    QCOMPARE(customs.Count(), kCount);
    // The last record is the last section, so none were dropped at the end.
    QCOMPARE(customs[kCount - 1]->Name, QStringLiteral("Lantern Ward 1999"));
    TMiniatureList setData;
    LoadDynamicSetFile(nullptr, dir + "/many.qvx", &setData);
    QCOMPARE(setData.Count(), kCount);
    QCOMPARE(CustomMiniatureNames(dir).size(), kCount);
}

void TestCustomFiles::playersFilesAreReadWithinBounds_data()
{
    // A damaged or hostile file must not hold the program for long nor fill
    // its memory: a section without a key is no miniature, the sections read
    // and the texts the list shows are bounded, a file too large is not read,
    // and each bound a file broke is said once, naming the file. The set-data
    // file holds the same sections behind its "Set Data" one.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("sparseSize");   // > 0: a file of that size, holes only
    QTest::addColumn<int>("customs");          // records read from each file
    QTest::addColumn<int>("setData");
    QTest::addColumn<QString>("problem");     // what the one message per file says; empty: none
    QTest::addColumn<int>("longest");          // the longest name read
    // A small valid miniature, appended to several bodies so each row shows whether reading goes
    // on past the damaged part.
    const QByteArray rex = "[Rex]\nName=Rex\nFaction=Orrinth\n";
    // Sections with an empty or blank name and a lone bracket are not miniatures; only Rex is
    // read, longest name 3.
    QTest::newRow("stray brackets around a miniature")
        << QByteArray("[\n[\n") + rex + "[ ]\n; nothing here\n[\n" << qint64(0) << 1 << 1 << QString() << 3;
    // 500,000 lines of two bytes each break the section bound, and nothing at all is read from
    // either file.
    QTest::newRow("a stray bracket on every line of a MB")
        << QByteArray("[\n").repeated(500000) << qint64(0) << 0 << 0 << "sections" << 0;
    QByteArray many;
    // The loop makes PlayerFileMaxSections + 1 sections; the custom reader keeps
    // PlayerFileMaxSections of them and the set-data reader one fewer, since its Set Data section
    // counts against the bound.
    for (int i = 0; i <= PlayerFileMaxSections; ++i)
        many += "[M" + QByteArray::number(i) + "]\nName=M\n";
    QTest::newRow("one section more than a file may hold")
        << many << qint64(0) << PlayerFileMaxSections << PlayerFileMaxSections - 1 << "sections" << 1;
    // The sparse column makes a file one byte past PlayerFileMaxBytes without writing its bytes,
    // and neither reader takes anything from it.
    QTest::newRow("larger than a file may be")
        << QByteArray() << PlayerFileMaxBytes + 1 << 0 << 0 << "larger than" << 0;
    // A 5 MB name is cut to ListTextMaxLength, the record still counts, and Rex after it is read
    // too, two records in all.
    QTest::newRow("a name of 5 MB")
        << QByteArray("[Long]\nName=") + QByteArray(5 * 1024 * 1024, 'n') + "\n" + rex << qint64(0) << 2 << 2
        << "longer than" << ListTextMaxLength;
    // Wide breaks the bound twice and Tall once, yet one message names the two miniatures.
    QTest::newRow("a long faction and a long set, said once")
        << rex + "[Wide]\nName=Wide\nFaction=" + QByteArray(300, 'f') + "\nSetDisplay=" + QByteArray(9000, 's')
            + "\n[Tall]\nName=Tall\nFaction=" + QByteArray(257, 'g') + "\n"
        << qint64(0) << 3 << 3 << "2 miniatures" << 4;
    // The four UTF-8 bytes become two UTF-16 units at positions ListTextMaxLength - 1 and
    // ListTextMaxLength; a cut at the bound would split them, so the name stops one unit short.
    QTest::newRow("a letter pair across the bound")
        << QByteArray("[Pair]\nName=") + QByteArray(ListTextMaxLength - 1, 'p') + "\xF0\x9F\x8C\x8A" + "tail\n"
        << qint64(0) << 1 << 1 << "longer than" << ListTextMaxLength - 1;
    // Exactly ListTextMaxLength characters is still within the bound: kept whole, with no message.
    QTest::newRow("a name at the bound") << QByteArray("[Edge]\nName=") + QByteArray(ListTextMaxLength, 'e') + "\n"
                                         << qint64(0) << 1 << 1 << QString() << ListTextMaxLength;
}

void TestCustomFiles::playersFilesAreReadWithinBounds()
{
    QFETCH(QByteArray, body);
    QFETCH(qint64, sparseSize);
    QFETCH(int, customs);
    QFETCH(int, setData);
    QFETCH(QString, problem);
    QFETCH(int, longest);
    const QString dir = m_work + "/bounds";
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    // lay writes bytes to a file, or with sparseSize set only resizes the file to that size; the
    // set-data copy is the same body behind a Set Data section with TotalInSet 4.
    const auto lay = [&](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (sparseSize > 0)
            QVERIFY(f.resize(sparseSize));
        else
            QCOMPARE(f.write(bytes), bytes.size());
    };
    lay(CustomMiniatureFilePath(dir), body);
    lay(dir + "/pool.qvx", "[Set Data]\nTotalInSet=4\n" + body);

    // Both readers go through the same checks, each with its own expected count and the file name
    // its message must give.
    const struct {
        const char* file;
        int expected;
        std::function<void(TMiniatureList*, QStringList*)> read;
    } readers[] = {
        {"QuorvexCustoms.ini", customs,
         [&](TMiniatureList* l, QStringList* p) { ReadCustomMiniatureFile(nullptr, kMachine, dir, l, p); }},
        {"pool.qvx", setData, [&](TMiniatureList* l, QStringList* p) { LoadDynamicSetFile(nullptr, dir + "/pool.qvx", l, p); }},
    };
    for (const auto& reader : readers) {
        TMiniatureList list;
        QStringList problems;
        reader.read(&list, &problems);
        QCOMPARE(list.Count(), reader.expected);
        int longestRead = 0;
        for (int i = 0; i < list.Count(); ++i) {
            longestRead = std::max(longestRead, int(list[i]->Name.size()));
            QVERIFY(list[i]->Faction.size() <= ListTextMaxLength);
            QVERIFY(list[i]->SetDisplay.size() <= ListTextMaxLength);
        }
        QCOMPARE(longestRead, longest);
        // One message at most per file, holding the row's problem text and the file name in double
        // quotes.
        QCOMPARE(problems.size(), problem.isEmpty() ? 0 : 1);
        if (!problem.isEmpty()) {
            QVERIFY2(problems[0].contains(problem), qPrintable(problems[0].left(300)));
            QVERIFY2(problems[0].contains(QLatin1Char('"') + QLatin1String(reader.file) + QLatin1Char('"')),
                     qPrintable(problems[0].left(300)));
        }
    }
    // The builder's name check sees every section, past those a load reads,
    // and refuses a file the load refuses: nothing may be added to it.
    QStringList names;
    // The name check succeeds for every row but the too-large file, and in the over-bound row
    // lists all PlayerFileMaxSections + 1 names.
    QCOMPARE(ReadCustomMiniatureNames(dir, &names), sparseSize == 0);
    if (customs == PlayerFileMaxSections)
        QCOMPARE(names.size(), PlayerFileMaxSections + 1);
    // What the reader took of the file is the stamp of the file as it is.
    CustomFileStamp stamp;
    TMiniatureList again;
    // The stamp the reader hands back must equal the one read from the untouched file; the sparse
    // file is left out.
    ReadCustomMiniatureFile(nullptr, kMachine, dir, &again, nullptr, &stamp);
    if (sparseSize == 0)
        QCOMPARE(stamp, ReadCustomFileStamp(dir));
}

void TestCustomFiles::eraseTakesTheRecordsOwnSection()
{
    // Delete Custom erases the section the record came from, and no other:
    // of sections keyed alike the one the whole-file reader gave the record,
    // the section named when a record was read by name (its Name key
    // differs), else the record's Name; a file changed since is left alone.
    const QString dir = m_work + "/erase";
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    const QString path = CustomMiniatureFilePath(dir);
    const auto lay = [&] {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Three sections: Rex, then " REX " whose Name is Rex Harrow, then Kite whose Name is Kite
        // Marshal; the first two are keyed alike, and left() reports the second as REX.
        f.write("[Rex]\nName=Rex\n[ REX ]\nName=Rex Harrow\n[Kite]\nName=Kite Marshal\n");
    };
    const auto left = [&] {
        QStringList names;
        const qv::IniFile file(path);
        for (const qv::IniSection& s : file.everySection())
            names << s.name;
        return names;
    };

    lay();
    // The stamp is taken before the read and updated by each erase, so an erase can tell the
    // test's own changes from another program's.
    CustomFileStamp stamp = ReadCustomFileStamp(dir);
    TMiniatureList read;
    ReadCustomMiniatureFile(nullptr, kMachine, dir, &read);
    QCOMPARE(read.Count(), 3);
    // read[1] is the Rex Harrow record from the second section, and only that section goes,
    // although Rex comes first and is keyed alike.
    QCOMPARE(EraseCustomMiniature(dir, *read[1], &stamp), CustomErase::Erased);
    QCOMPARE(left(), (QStringList{"Rex", "Kite"}));
    QCOMPARE(stamp, ReadCustomFileStamp(dir));
    // The same record again: its section is gone, and nothing else goes.
    QCOMPARE(EraseCustomMiniature(dir, *read[1], &stamp), CustomErase::FileChanged);
    QCOMPARE(left(), (QStringList{"Rex", "Kite"}));

    lay();
    stamp = ReadCustomFileStamp(dir);
    TMiniatureData byName;
    byName.ApplicationDirectory = dir + "/";
    // Read by section name Kite, the record's Name becomes Kite Marshal, yet the erase still finds
    // section Kite.
    QVERIFY(ReadCustomMiniature(&byName, "Kite"));
    QCOMPARE(byName.Name, QStringLiteral("Kite Marshal"));
    QCOMPARE(EraseCustomMiniature(dir, byName, &stamp), CustomErase::Erased);
    QCOMPARE(left(), (QStringList{"Rex", "REX"}));

    lay();
    stamp = ReadCustomFileStamp(dir);
    TMiniatureData unread;
    unread.Name = QStringLiteral("Kite");
    // A record never read has no section of its own, so its Name, Kite, chooses the section.
    QCOMPARE(EraseCustomMiniature(dir, unread, &stamp), CustomErase::Erased);
    QCOMPARE(left(), (QStringList{"Rex", "REX"}));
}

void TestCustomFiles::eraseInTurnKeepsEveryRecordsSection_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<int>>("deleted");   // Numbers, in the order deleted
    // Three sections share the name Rex and differ only in Number, so only their place tells them
    // apart.
    const QByteArray rexes = "[Rex]\nName=Rex\nNumber=921\n[Rex]\nName=Rex\nNumber=922\n[Rex]\nName=Rex\nNumber=923\n";
    QTest::newRow("three alike, first then second") << rexes << QList<int>{921, 922};
    QTest::newRow("three alike, first then last") << rexes << QList<int>{921, 923};
    QTest::newRow("three alike, second then first") << rexes << QList<int>{922, 921};
    QTest::newRow("three alike, all in turn") << rexes << QList<int>{921, 922, 923};
    // REX and Rex followed by a tab are keyed alike, and the second's Name key differs from its
    // section name.
    QTest::newRow("names and Name keys differ")
        << QByteArray("[REX]\nName=REX\nNumber=1\n[Rex\t]\nName=Rex of the Reach\nNumber=2\n[Kite]\nName=Kite\nNumber=3\n")
        << QList<int>{1, 2};
}

void TestCustomFiles::eraseInTurnKeepsEveryRecordsSection()
{
    // Records keep naming their own sections after each delete, and a
    // delete is refused only when another program changed the file: each
    // delete here takes the chosen miniature, and the ones left are those
    // the file holds, after a new start too.
    QFETCH(QByteArray, file);
    QFETCH(QList<int>, deleted);
    const QString dir = m_work + "/erase-in-turn";
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    {
        QFile f(CustomMiniatureFilePath(dir));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    CustomFileStamp stamp = ReadCustomFileStamp(dir);
    TMiniatureList list;
    ReadCustomMiniatureFile(nullptr, kMachine, dir, &list);
    const auto numbers = [](const TMiniatureList& l) {
        QList<int> out;
        for (int i = 0; i < l.Count(); ++i)
            out << l[i]->Number;
        return out;
    };
    QList<int> expected = numbers(list);
    for (int number : deleted) {
        int at = -1;
        // Numbers are unique in each file, so the loop finds the one record to delete.
        for (int i = 0; i < list.Count(); ++i)
            if (list[i]->Number == number)
                at = i;
        QVERIFY(at >= 0);
        QCOMPARE(EraseCustomMiniature(dir, *list[at], &stamp), CustomErase::Erased);
        // ForgetErasedSection runs while the erased record is still in the list, then Take removes
        // it; the other records' section data must then match a fresh read of the file.
        ForgetErasedSection(&list, *list[at]);
        list.Take(at);
        expected.removeOne(number);
        TMiniatureList again;
        ReadCustomMiniatureFile(nullptr, kMachine, dir, &again);
        QCOMPARE(numbers(again), expected);
        QCOMPARE(numbers(list), expected);
        for (int i = 0; i < list.Count(); ++i) {
            // Each kept record must name the same section and the same place among alike sections
            // as a new start would give it.
            QCOMPARE(list[i]->SectionName, again[i]->SectionName);
            QCOMPARE(list[i]->SectionOrdinal, again[i]->SectionOrdinal);
        }
    }
}

void TestCustomFiles::eraseLeavesEveryOtherByte_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("erased");   // the part of `before` that goes
    QTest::addColumn<QString>("section");
    // Keeper ends in a bare CR, which the line feed added after it in some rows turns into a CR LF
    // pair.
    const QByteArray keeper = "[Keeper]\r\nName=Keeper\nNumber=2\r";
    // Rex carries a comment and a blank line after its keys; they go with Rex where it ends the
    // file or where a blank line parts them from the next header.
    const QByteArray rex = "[Rex]\nName=Rex\r\nNumber=7\n; by hand\n\n";
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + keeper + "\n" + rex << rex << "Rex";
    QTest::newRow("no last line end")
        << QByteArray("[Rex]\nName=Rex\n[Keeper]\nName=Keeper") << QByteArray("[Rex]\nName=Rex\n") << "Rex";
    QTest::newRow("last section without last line end")
        << QByteArray("[Keeper]\r\nName=Keeper\r\n[Rex]\r\nName=Rex") << QByteArray("[Rex]\r\nName=Rex") << "Rex";
    QTest::newRow("mixed line ends") << keeper + "\n" + rex + "[Tail]\rName=Tail\r\n" << rex << "Rex";
    QTest::newRow("CR alone")
        << QByteArray("; club night\r[Rex]\rName=Rex\r[Tail]\rName=Tail\r") << QByteArray("[Rex]\rName=Rex\r") << "Rex";
    QTest::newRow("Windows code page")
        << QByteArray("[Caf\xE9]\nName=Caf\xE9 Guard\n[Stra\xDF" "e]\nName=Stra\xDF" "e\nFlavorText=\x93quoted\x94\n")
        << QByteArray("[Caf\xE9]\nName=Caf\xE9 Guard\n") << QString::fromUtf8("Café");
    QTest::newRow("UTF-8 letters")
        << QByteArray("[\xC4\xB0ris]\nName=\xC4\xB0ris\n[Kili\xC3\xA7]\nName=Kili\xC3\xA7\n")
        << QByteArray("[Kili\xC3\xA7]\nName=Kili\xC3\xA7\n") << QString::fromUtf8("Kiliç");
    const QString utf16 = QStringLiteral("[Keeper]\r\nName=Keeper\r\n[Rex]\nName=Rex \u00DF\n");
    QByteArray le("\xFF\xFE");
    for (QChar c : utf16)
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    // The UTF-16 bytes are built by hand, low byte first after the FF FE mark; the erased part
    // starts at the second "[" of the text, 2 + 2 * index bytes in, and runs to the end.
    QTest::newRow("UTF-16") << le << le.mid(2 + 2 * utf16.indexOf(QLatin1Char('[') , 1)) << "Rex";
    // A comment right above a header speaks of the section below it.
    QTest::newRow("a comment above the next section stays with it")
        << QByteArray("[Rex]\nName=Rex\n; the keeper, by hand\n[Keeper]\nName=Keeper\n") << QByteArray("[Rex]\nName=Rex\n")
        << "Rex";
    QTest::newRow("comments above the section go with it")
        << QByteArray("[Keeper]\nName=Keeper\n\n; Rex, by hand\n  ;  two lines\n[Rex]\nName=Rex\n[Tail]\nName=Tail\n")
        << QByteArray("; Rex, by hand\n  ;  two lines\n[Rex]\nName=Rex\n") << "Rex";
    QTest::newRow("a hash comment and CR LF")
        << QByteArray("[Rex]\r\nName=Rex\r\n# Keeper follows\r\n[Keeper]\r\nName=Keeper\r\n")
        << QByteArray("[Rex]\r\nName=Rex\r\n") << "Rex";
    // Lines before the first section are a note on the whole file.
    QTest::newRow("a comment above the first section stays")
        << QByteArray("\xEF\xBB\xBF; my customs\r[Rex]\rName=Rex\r; the tail\r[Tail]\rName=Tail\r")
        << QByteArray("[Rex]\rName=Rex\r") << "Rex";
    // A header with blanks around it is still a header; the blanks before it go with the section
    // while the comment and blank line above stay.
    QTest::newRow("comment and blanks before the first section")
        << QByteArray("; mine\n\n  [Rex]  \nName=Rex\n[Keeper]\nName=Keeper\n") << QByteArray("  [Rex]  \nName=Rex\n")
        << "Rex";
}

void TestCustomFiles::eraseLeavesEveryOtherByte()
{
    // The section's lines are cut out; every other byte stays as it was
    // read, whatever the file's encoding and line ends.
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, erased);
    QFETCH(QString, section);
    const QString dir = m_work + "/erase-bytes";
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    const QString path = CustomMiniatureFilePath(dir);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    CustomFileStamp stamp = ReadCustomFileStamp(dir);
    TMiniatureList list;
    ReadCustomMiniatureFile(nullptr, kMachine, dir, &list);
    const TMiniatureData* record = nullptr;
    // Picks the record by SectionName, the section it was read from, not by Name.
    for (int i = 0; i < list.Count(); ++i)
        if (list[i]->SectionName == section)
            record = list[i];
    QVERIFY(record);
    // The expected bytes are before with the first occurrence of erased cut out, compared byte for
    // byte.
    QVERIFY(before.contains(erased));
    QCOMPARE(EraseCustomMiniature(dir, *record, &stamp), CustomErase::Erased);
    QByteArray expected = before;
    expected.remove(before.indexOf(erased), erased.size());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), expected);
}

void TestCustomFiles::eraseRefusesAFileChangedElsewhere()
{
    // Another program rewrote the file after it was read: the record's place
    // no longer says which section is its own, and nothing is erased, even
    // where the section at that place looks the same.
    const QString dir = m_work + "/erase-changed";
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    const QString path = CustomMiniatureFilePath(dir);
    const auto lay = [&](const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    lay("[Rex]\nName=Rex\nNumber=1\n[Rex]\nName=Rex\nNumber=2\n");
    CustomFileStamp stamp = ReadCustomFileStamp(dir);
    TMiniatureList list;
    ReadCustomMiniatureFile(nullptr, kMachine, dir, &list);
    QCOMPARE(list.Count(), 2);
    // The same two sections swapped: equal names and length, but at the record's place now sits
    // the other Rex.
    const QByteArray elsewhere = "[Rex]\nName=Rex\nNumber=2\n[Rex]\nName=Rex\nNumber=1\n";
    lay(elsewhere);
    const CustomFileStamp before = stamp;
    QCOMPARE(EraseCustomMiniature(dir, *list[0], &stamp), CustomErase::FileChanged);
    // A refused erase leaves the stamp as it was and the file byte for byte as the other program
    // wrote it.
    QCOMPARE(stamp, before);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), elsewhere);
    f.close();
    // A file gone, or one that could not be read, is not erased from either.
    QFile::remove(path);
    // With the file gone the erase is refused and does not make the file again.
    QCOMPARE(EraseCustomMiniature(dir, *list[0], &stamp), CustomErase::FileChanged);
    QVERIFY(!QFile::exists(path));
    CustomFileStamp none;
    lay("[Rex]\nName=Rex\n");
    // A default CustomFileStamp, never taken from a file, makes the erase refuse even a freshly
    // laid file.
    QCOMPARE(EraseCustomMiniature(dir, *list[0], &none), CustomErase::FileChanged);
}

void TestCustomFiles::repeatedTextsAreHeldOnce()
{
    // A player's customs repeat their set, faction and ability texts: the
    // records of one file share one copy of each, and each still reads its
    // own values (a text that differs in case only is a text of its own).
    const QString dir = m_work + "/repeated";
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    const QString abilities = QStringLiteral("<FONT SIZE=4><B>Flight</B></FONT> (Ignores difficult terrain)");
    {
        qv::IniFile customs(dir + "/QuorvexCustoms.ini");
        qv::IniFile setData(dir + "/shared.qvx");
        for (qv::IniFile* file : {&customs, &setData}) {
            for (const char* name : {"Tide Caller", "Reef Keeper", "Gull Rider"}) {
                file->writeString(name, "Name", name);
                file->writeString(name, "Faction", "Veskaran");
                // Gull Rider gets the abilities in upper case, equal to the others only if case
                // were ignored.
                file->writeString(name, "SpecialAbilities", name == QLatin1String("Gull Rider") ? abilities.toUpper() : abilities);
            }
            QVERIFY(file->updateFile());
        }
    }
    TMiniatureList customs, setData;
    ReadCustomMiniatureFile(nullptr, kMachine, dir, &customs);
    LoadDynamicSetFile(nullptr, dir + "/shared.qvx", &setData);
    for (TMiniatureList* list : {&customs, &setData}) {
        QCOMPARE(list->Count(), 3);
        const TMiniatureData& first = *(*list)[0];
        const TMiniatureData& second = *(*list)[1];
        const TMiniatureData& third = *(*list)[2];
        QCOMPARE(second.SpecialAbilities, abilities);
        // Equal constData pointers mean the two QStrings share one buffer through Qt's implicit
        // sharing, not just equal text.
        QCOMPARE(second.SpecialAbilities.constData(), first.SpecialAbilities.constData());
        QCOMPARE(third.Faction.constData(), first.Faction.constData());
        // The upper-case text stays Gull Rider's own, while its Faction shares the first record's
        // buffer.
        QCOMPARE(third.SpecialAbilities, abilities.toUpper());
        QCOMPARE(third.Name, QStringLiteral("Gull Rider"));
    }
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestCustomFiles)
#include "tst_CustomFiles.moc"
