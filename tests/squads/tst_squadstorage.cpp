// Saved squads in the registry: what the writers store and what the readers
// make of it, including keys the program did not write itself.
#include "model/RegistryFunctions.h"
#include "platform/store/RegFile.h"
#include "platform/store/Registry.h"
#include "squads/SquadStorage.h"
#include "tests/support/PastedNames.h"
#include "tests/support/StoreFaults.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <QTest>

#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {

// Key whose subkeys are the saved squads, one per squad, with each member in a numbered subkey
// below it. init deletes this whole tree before every test function and every data row.
const QString kSquads = QStringLiteral("Software\\Quorvex\\Squads");

// Joins the name on with a backslash and does no escaping, so "Crabs\\1" yields the path of the
// first member key of "Crabs". namesNoKeyMayHaveAreNeverWritten relies on exactly that collision.
QString PathOf(const QString& name)
{
    return kSquads + QLatin1Char('\\') + name;
}

// Every field but IsSample gets a fixed value, so each test changes only the name, the members or
// the field it checks. The ids are moved in, and an empty vector gives a squad with no member
// keys.
SavedSquad MakeSquad(const QString& name, std::vector<int> ids)
{
    SavedSquad s;
    s.Name = name;
    s.Faction = QStringLiteral("Dravik");
    s.Value = 150;
    s.ExcludeRuskarel = true;
    s.Description = QStringLiteral("Crowd the doors.");
    s.MemberIds = std::move(ids);
    return s;
}

// The lists read every squad in one pass: that pass must list exactly the
// squads ReadSavedSquad reads true for, with the same fields.
void CompareListWithReads()
{
    // Built one name at a time. Names that ReadSavedSquad refuses are skipped, so the listing must
    // skip them too. Members are cleared because a listed squad carries none, which the check
    // below confirms.
    std::vector<SavedSquad> expected;
    for (const QString& name : SavedSquadNames()) {
        SavedSquad read;
        if (ReadSavedSquad(name, &read)) {
            read.MemberIds.clear();
            expected.push_back(read);
        }
    }
    // Compared index by index, so ListSavedSquads must also return squads in the order
    // SavedSquadNames gives them, not just the same set.
    const std::vector<SavedSquad> listed = ListSavedSquads();
    QCOMPARE(listed.size(), expected.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        QCOMPARE(listed[i].Name, expected[i].Name);
        QCOMPARE(listed[i].Faction, expected[i].Faction);
        QCOMPARE(listed[i].Value, expected[i].Value);
        QCOMPARE(listed[i].ExcludeRuskarel, expected[i].ExcludeRuskarel);
        QCOMPARE(listed[i].Description, expected[i].Description);
        QCOMPARE(listed[i].IsSample, expected[i].IsSample);
        QVERIFY(listed[i].MemberIds.empty());
    }
}

// Hands the new record to the list and returns the pointer, so resolution results can be compared
// by identity. That is how duplicate identifiers are told apart.
TMiniatureData* AddRecord(TMiniatureList& list, int id, const QString& name)
{
    auto* m = new TMiniatureData;
    m->MiniID = id;
    m->Name = name;
    list.Add(m);
    return m;
}

// Every squad as the readers see it, one line each.
QStringList DumpSquads()
{
    // One line per name in SavedSquadNames. ReadSavedSquad's result is ignored, so a squad that
    // fails to read still yields a line built from whatever the read left in s.
    QStringList lines;
    for (const QString& name : SavedSquadNames()) {
        SavedSquad s;
        ReadSavedSquad(name, &s);
        QStringList ids;
        for (int id : s.MemberIds)
            ids << QString::number(id);
        // For Crabs written by MakeSquad with members {5, 6, 7}, this gives
        // "Crabs|Dravik|150|1|0|Crowd the doors.|5,6,7". Booleans print as 0 or 1, and the ids
        // appear in the order the read returned them.
        lines << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                     .arg(name, s.Faction, QString::number(s.Value), QString::number(s.ExcludeRuskarel),
                          QString::number(s.IsSample), s.Description, ids.join(QLatin1Char(',')));
    }
    return lines;
}

} // namespace

// QtTest runs each private slot as a test function, calling init first. Slots ending in _data
// supply the rows for the slot of the same name.
class TestSquadStorage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void writeThenReadKeepsEverything();
    void rewriteLeavesNoOldMember();
    void keysWrittenByOthers();
    void descriptionLength();
    void membersResolveByIdentifier();
    void acceptableNames_data();
    void acceptableNames();
    void placeholdersStayInTheirSquad();
    void rename();
    void renameNeverMerges();
    void namesNoKeyMayHaveAreNeverWritten();
    void killDuringSaveLeavesOneWholeSquad();
    void refusedWriteKeepsEverySquad();
    void pastedNamesComeBackWhole_data();
    void pastedNamesComeBackWhole();
};

void TestSquadStorage::init()
{
    // The test stops here if the delete reports failure, including on a run where the squads key
    // is already absent.
    QVERIFY(RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kSquads));
}

void TestSquadStorage::writeThenReadKeepsEverything()
{
    // Twelve members with copies: the store lists "10" before "2".
    const std::vector<int> ids = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 110, 112};
    // The name holds a space and an ampersand and is used as a key name as it stands.
    QVERIFY(WriteSavedSquad(MakeSquad(QStringLiteral("Black & Blue"), ids)));

    // Each member is a numbered subkey holding a DWORD "Identifier". Subkey "11" holds the
    // eleventh id, which is the second copy of 110.
    int raw = 0;
    QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, PathOf(QStringLiteral("Black & Blue")) + QStringLiteral("\\11"),
                         QStringLiteral("Identifier"), &raw));
    QCOMPARE(raw, 110);
    // A non-sample squad gets no "Sample Squad" value at all, not a zero.
    QVERIFY(!RegReadDword(HKEY_LOCAL_MACHINE, PathOf(QStringLiteral("Black & Blue")), QStringLiteral("Sample Squad"), &raw));

    SavedSquad read;
    // The lookup uses a different case from the stored name and still finds the squad.
    QVERIFY(ReadSavedSquad(QStringLiteral("black & blue"), &read));
    QCOMPARE(read.Faction, QStringLiteral("Dravik"));
    QCOMPARE(read.Value, 150);
    QVERIFY(read.ExcludeRuskarel);
    QCOMPARE(read.Description, QStringLiteral("Crowd the doors."));
    QVERIFY(!read.IsSample);
    // Read order follows subkey names as text: 1, 10, 11, 12, 2, …, 9. That gives 101, then 110,
    // 110, 112 from keys 10 to 12, then 102 to 109.
    const std::vector<int> textOrder = {101, 110, 110, 112, 102, 103, 104, 105, 106, 107, 108, 109};
    QCOMPARE(read.MemberIds, textOrder);
    // Names come back in the spelling they were written with, not in the case used for the read.
    QCOMPARE(SavedSquadNames(), QStringList{QStringLiteral("Black & Blue")});
    CompareListWithReads();
}

void TestSquadStorage::rewriteLeavesNoOldMember()
{
    // A sample squad saved from the builder with fewer members becomes an
    // ordinary squad holding only the new members.
    const QString path = PathOf(QStringLiteral("Crabs"));
    // The old squad is written directly: a sample marker and members 1 to 10 holding ids 901 to
    // 910.
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, path, QStringLiteral("Sample Squad"), 1));
    for (int i = 1; i <= 10; ++i)
        QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, path + QLatin1Char('\\') + QString::number(i),
                              QStringLiteral("Identifier"), 900 + i));
    SavedSquad squad = MakeSquad(QStringLiteral("Crabs"), {7, 8});
    squad.ExcludeRuskarel = false;
    QVERIFY(WriteSavedSquad(squad));

    SavedSquad read;
    QVERIFY(ReadSavedSquad(QStringLiteral("Crabs"), &read));
    QCOMPARE(read.MemberIds, (std::vector<int>{7, 8}));
    QVERIFY(!read.IsSample);
    QVERIFY(!read.ExcludeRuskarel);
    int marker = 5;
    QVERIFY(!RegReadDword(HKEY_LOCAL_MACHINE, path, QStringLiteral("Sample Squad"), &marker));
    // Only two subkeys remain, so member keys 3 to 10 were removed and not merely left beside the
    // rewritten 1 and 2.
    QCOMPARE(RegCountSubKeys(HKEY_LOCAL_MACHINE, path), 2);
}

void TestSquadStorage::keysWrittenByOthers()
{
    // Without "Faction" or "Value" a squad is not listed; a member without a
    // readable identifier is left out; a marker of 0 is no sample squad.
    const QString noValue = PathOf(QStringLiteral("No Value"));
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, noValue, QStringLiteral("Faction"), QStringLiteral("Orrinth")));
    const QString noFaction = PathOf(QStringLiteral("No Faction"));
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, noFaction, QStringLiteral("Value"), 100));
    const QString odd = PathOf(QStringLiteral("Odd"));
    // These value names differ in case from the ones the writer uses, yet the read below finds
    // both, with Value 200.
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, odd, QStringLiteral("faction"), QStringLiteral("ALL FACTIONS")));
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, odd, QStringLiteral("VALUE"), 200));
    // "Exclude Ruskarel" stored as the text "1" reads as false.
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, odd, QStringLiteral("Exclude Ruskarel"), QStringLiteral("1")));
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, odd, QStringLiteral("Sample Squad"), 0));
    // Member 1 holds a DWORD and is kept. Member 2 holds text and member 3 has no "Identifier", so
    // both are dropped. Member 4 shows a negative id surviving as a DWORD.
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, odd + QStringLiteral("\\1"), QStringLiteral("Identifier"), 11));
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, odd + QStringLiteral("\\2"), QStringLiteral("Identifier"), QStringLiteral("12")));
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, odd + QStringLiteral("\\3"), QStringLiteral("Other"), 13));
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, odd + QStringLiteral("\\4"), QStringLiteral("Identifier"), -65536));

    SavedSquad read;
    QVERIFY(!ReadSavedSquad(QStringLiteral("No Value"), &read));
    // A refused read still leaves the fields it managed to fill, here Faction.
    QCOMPARE(read.Faction, QStringLiteral("Orrinth"));
    QVERIFY(!ReadSavedSquad(QStringLiteral("No Faction"), &read));
    QVERIFY(!ReadSavedSquad(QStringLiteral("Missing"), &read));
    QVERIFY(read.MemberIds.empty());

    QVERIFY(ReadSavedSquad(QStringLiteral("Odd"), &read));
    QCOMPARE(read.Faction, QStringLiteral("ALL FACTIONS"));
    QCOMPARE(read.Value, 200);
    QVERIFY(!read.ExcludeRuskarel);
    QVERIFY(!read.IsSample);
    QCOMPARE(read.MemberIds, (std::vector<int>{11, -65536}));
    // All three keys are named, including the two the reader refuses: names come from the keys,
    // not from whether a squad reads.
    QCOMPARE(SavedSquadNames().size(), 3);

    // A sample squad, a description over the limit written by another
    // program and a text "Value" the readers refuse.
    const QString sample = PathOf(QStringLiteral("Sample"));
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, sample, QStringLiteral("Faction"), QStringLiteral("Veskaran")));
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, sample, QStringLiteral("Value"), 100));
    // Any non-zero marker, here 7, makes the squad a sample.
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, sample, QStringLiteral("Sample Squad"), 7));
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, sample, QStringLiteral("Description"),
                           QString(SquadDescriptionMaxLength + 5, QLatin1Char('d'))));
    const QString textValue = PathOf(QStringLiteral("Text Value"));
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, textValue, QStringLiteral("Faction"), QStringLiteral("Morrak")));
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, textValue, QStringLiteral("Value"), QStringLiteral("100")));
    // Of the five keys now present, only Odd and Sample read, so only they may be listed.
    CompareListWithReads();
    const std::vector<SavedSquad> listed = ListSavedSquads();
    QCOMPARE(listed.size(), size_t(2));
    QCOMPARE(listed[0].Name, QStringLiteral("Odd"));
    QVERIFY(listed[1].IsSample);
    // The listing cuts the over-long stored text down to the limit when reading.
    QCOMPARE(listed[1].Description.size(), SquadDescriptionMaxLength);
}

void TestSquadStorage::descriptionLength()
{
    QString exact;
    // Cycles a to z until the text is exactly at the limit.
    for (int i = 0; exact.size() < SquadDescriptionMaxLength; ++i)
        exact += QChar(u'a' + i % 26);
    SavedSquad squad = MakeSquad(QStringLiteral("Long"), {});
    squad.Description = exact;
    QVERIFY(WriteSavedSquad(squad));
    SavedSquad read;
    QVERIFY(ReadSavedSquad(QStringLiteral("Long"), &read));
    QCOMPARE(read.Description, exact);
    QVERIFY(read.MemberIds.empty());

    // The writer cuts the text to the limit, so the extra "overflow" is lost and the read matches
    // exact.
    squad.Description = exact + QStringLiteral("overflow");
    QVERIFY(WriteSavedSquad(squad));
    QVERIFY(ReadSavedSquad(QStringLiteral("Long"), &read));
    QCOMPARE(read.Description, exact);

    // A character of two units that would end past the limit is left out
    // whole, when saved and when a longer text another program stored is read.
    const QString emoji = QString::fromUtf16(u"\U0001F6E1");
    // cut is limit minus one units long, so cut plus the pair is one unit past the limit. Dropping
    // the whole pair leaves limit minus one units and no lone high surrogate.
    const QString cut = exact.left(SquadDescriptionMaxLength - 1);
    squad.Description = cut + emoji;
    QVERIFY(WriteSavedSquad(squad));
    QVERIFY(ReadSavedSquad(QStringLiteral("Long"), &read));
    QCOMPARE(read.Description, cut);
    // This bypasses the writer's cut, so the reader's own cutting is what is checked.
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, PathOf(QStringLiteral("Long")), QStringLiteral("Description"),
                           cut + emoji));
    QVERIFY(ReadSavedSquad(QStringLiteral("Long"), &read));
    QCOMPARE(read.Description, cut);
}

void TestSquadStorage::membersResolveByIdentifier()
{
    TMiniatureList list;
    // Two records share the id -65536. Resolution and FindMiniatureById both pick the first one
    // added.
    TMiniatureData* first = AddRecord(list, -65536, QStringLiteral("fan-made 20"));
    AddRecord(list, -65536, QStringLiteral("first pack record"));
    TMiniatureData* trooper = AddRecord(list, 0x20124, QStringLiteral("trooper"));

    // notLoaded starts holding 42 but ends holding only the unmatched ids, so the call replaces
    // its contents rather than appending.
    std::vector<int> notLoaded{42};
    // Results follow the input order. A repeated id resolves to the same record again, and
    // unmatched ids are dropped from the result.
    const auto members = ResolveSquadMembers({0x20124, -65536, 0x7777, 0x20124, 0x7777}, list, &notLoaded);
    QCOMPARE(members, (std::vector<TMiniatureData*>{trooper, first, trooper}));
    // What no loaded record matches is handed back, copies and all, so that
    // a save can keep it.
    QCOMPARE(notLoaded, (std::vector<int>{0x7777, 0x7777}));
    QCOMPARE(FindMiniatureById(list, -65536), first);
    QCOMPARE(FindMiniatureById(list, 0x7777), nullptr);
    // Called without the out-parameter. With an empty list, nothing resolves.
    QVERIFY(ResolveSquadMembers({1, 2}, TMiniatureList()).empty());
}

void TestSquadStorage::acceptableNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ownName");
    QTest::addColumn<bool>("acceptable");

    QTest::newRow("plain") << "Team Campsite" << "" << true;
    QTest::newRow("one character") << "x" << "" << true;
    // Forty characters is accepted and forty-one refused, so the limit sits at 40.
    QTest::newRow("forty characters") << QString(40, QLatin1Char('n')) << "" << true;
    QTest::newRow("forty-one characters") << QString(41, QLatin1Char('n')) << "" << false;
    QTest::newRow("empty") << "" << "" << false;
    // One row per character, each placed between "A" and "B" and each refused.
    for (QChar c : QStringLiteral("\\/:*?\"<>|"))
        QTest::newRow(qPrintable(QStringLiteral("holds %1").arg(c))) << QStringLiteral("A%1B").arg(c) << "" << false;
    // The clash is with the "Crabs" that acceptableNames writes before checking, and it ignores
    // case.
    QTest::newRow("taken, other case") << "crabs" << "" << false;
    QTest::newRow("taken, renaming another") << "CRABS" << "Tergavin" << false;
    // Passing the squad's own name as ownName lets it be renamed to a new case.
    QTest::newRow("own name, other case") << "CRABS" << "Crabs" << true;
    QTest::newRow("ampersand and dash") << "Seek & Destroy - 2" << "" << true;
    // Text a player may type: placeholders, letters that fold in odd ways,
    // the INI and .reg files' own characters, line breaks.
    QTest::newRow("placeholders") << "%1 %2 %s" << "" << true;
    QTest::newRow("placeholder after a word") << "Team %2" << "" << true;
    // The comparison treats Kılıç as the same name as the stored KILIÇ, but treats kİlİç on the
    // next row as a different one.
    QTest::newRow("dotless i meets KILIÇ") << QStringLiteral("Kılıç") << "" << false;
    QTest::newRow("dotted capital I meets KILIÇ") << QStringLiteral("kİlİç") << "" << true;
    QTest::newRow("renaming KILIÇ to Kılıç") << QStringLiteral("Kılıç") << QStringLiteral("KILIÇ") << true;
    QTest::newRow("sharp s") << QStringLiteral("Straße") << "" << true;
    QTest::newRow("brackets, = and ;") << "[Wing]=2; go" << "" << true;
    QTest::newRow("line break") << "Left\nRight" << "" << false;
    QTest::newRow("carriage return") << "Left\rRight" << "" << false;
    QTest::newRow("tab") << "Left\tRight" << "" << false;
    // 0xd83c is a high surrogate with nothing after it.
    QTest::newRow("lone surrogate") << QStringLiteral("Left ") + QChar(0xd83c) << "" << false;
    QTest::newRow("surrogate pair") << QStringLiteral("Left \U0001F30A") << "" << true;
}

void TestSquadStorage::acceptableNames()
{
    QFETCH(QString, name);
    QFETCH(QString, ownName);
    QFETCH(bool, acceptable);
    // init has cleared the store before each row, so these three squads are written afresh every
    // time and are the only names taken.
    QVERIFY(WriteSavedSquad(MakeSquad(QStringLiteral("Crabs"), {1})));
    QVERIFY(WriteSavedSquad(MakeSquad(QStringLiteral("Tergavin"), {2})));
    QVERIFY(WriteSavedSquad(MakeSquad(QStringLiteral("KILIÇ"), {3})));
    QCOMPARE(IsAcceptableSquadName(name, ownName), acceptable);
}

// "%1" and "%2" in a name are text: a squad's members stay its own, and no
// other squad gains or loses one.
void TestSquadStorage::placeholdersStayInTheirSquad()
{
    // "Team %2" sits beside "Team 2". If the name were ever passed through an argument
    // substitution, the two would share a key and one squad would gain the other's members.
    const QList<QPair<QString, std::vector<int>>> squads = {
        {QStringLiteral("Team 1"), {11, 12}},
        {QStringLiteral("Team 2"), {21}},
        {QStringLiteral("Team %2"), {31, 32, 33}},
        {QStringLiteral("%1 %2 %s"), {41}},
        {QStringLiteral("100% %1"), {51, 52}},
    };
    for (const auto& s : squads)
        QVERIFY(WriteSavedSquad(MakeSquad(s.first, s.second)));
    // Five keys for five names, so no two names landed on the same key.
    QCOMPARE(SavedSquadNames().size(), squads.size());
    for (const auto& s : squads) {
        SavedSquad read;
        QVERIFY2(ReadSavedSquad(s.first, &read), qPrintable(s.first));
        QCOMPARE(read.MemberIds, s.second);
    }
    // The member path is the squad path plus a backslash and the position, with "%2" left as
    // written.
    QCOMPARE(SquadMemberKeyPathOf(PathOf(QStringLiteral("Team %2")), 1), PathOf(QStringLiteral("Team %2\\1")));

    QVERIFY(RenameSavedSquad(QStringLiteral("Team %2"), QStringLiteral("%2 then %1")));
    SavedSquad read;
    QVERIFY(ReadSavedSquad(QStringLiteral("%2 then %1"), &read));
    QCOMPARE(read.MemberIds, (std::vector<int>{31, 32, 33}));
    QVERIFY(ReadSavedSquad(QStringLiteral("Team 2"), &read));
    QCOMPARE(read.MemberIds, (std::vector<int>{21}));
    QCOMPARE(SavedSquadNames().size(), squads.size());
}

void TestSquadStorage::rename()
{
    const QString path = PathOf(QStringLiteral("Crabs"));
    QVERIFY(WriteSavedSquad(MakeSquad(QStringLiteral("Crabs"), {5, 6, 7})));
    // The marker is set after the write, so the rename below must carry it over.
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, path, QStringLiteral("Sample Squad"), 1));

    QVERIFY(RenameSavedSquad(QStringLiteral("Crabs"), QStringLiteral("Lobsters")));
    // The old key is gone, not left beside the copy.
    QVERIFY(!RegKeyExists(path));
    SavedSquad read;
    QVERIFY(ReadSavedSquad(QStringLiteral("Lobsters"), &read));
    QVERIFY(read.IsSample);
    QCOMPARE(read.MemberIds, (std::vector<int>{5, 6, 7}));

    // Only the case changes: the squad keeps everything under the new spelling.
    QVERIFY(RenameSavedSquad(QStringLiteral("Lobsters"), QStringLiteral("LOBSTERS")));
    // Exactly one name remains, in the new spelling.
    QCOMPARE(SavedSquadNames(), QStringList{QStringLiteral("LOBSTERS")});
    QVERIFY(ReadSavedSquad(QStringLiteral("LOBSTERS"), &read));
    QCOMPARE(read.MemberIds, (std::vector<int>{5, 6, 7}));

    // A failed copy leaves everything where it was.
    QVERIFY(!RenameSavedSquad(QStringLiteral("Nobody"), QStringLiteral("Somebody")));
    QCOMPARE(SavedSquadNames(), QStringList{QStringLiteral("LOBSTERS")});

    // The delete finds the squad through a lowercase name.
    QVERIFY(DeleteSavedSquad(QStringLiteral("lobsters")));
    QVERIFY(SavedSquadNames().isEmpty());
}

void TestSquadStorage::namesNoKeyMayHaveAreNeverWritten()
{
    // Whatever a window let through, a name that would land on another key
    // (a backslash), list without its members (half a surrogate pair) or
    // break an export (too long) is not written, saved or renamed to.
    QVERIFY(WriteSavedSquad(MakeSquad(QStringLiteral("Crabs"), {5, 6})));
    // The three names are: one that would land on Crabs' first member key, one holding a lone low
    // surrogate, and one 300 characters long.
    for (const QString& name : {QStringLiteral("Crabs\\1"), QStringLiteral("Reef ") + QChar(0xdc00),
                                QString(300, QLatin1Char('r'))}) {
        QVERIFY2(!WriteSavedSquad(MakeSquad(name, {7})), qPrintable(name));
        // The refusal leaves a message in RegLastError starting with the squad name wording.
        QVERIFY2(RegLastError().contains(QStringLiteral("The squad name")), qPrintable(RegLastError()));
        QVERIFY(!RenameSavedSquad(QStringLiteral("Crabs"), name));
        QCOMPARE(SavedSquadNames(), QStringList{QStringLiteral("Crabs")});
        SavedSquad read;
        QVERIFY(ReadSavedSquad(QStringLiteral("Crabs"), &read));
        QCOMPARE(read.MemberIds, (std::vector<int>{5, 6}));
    }
}

void TestSquadStorage::renameNeverMerges()
{
    QVERIFY(WriteSavedSquad(MakeSquad(QStringLiteral("Crabs"), {5, 6, 7})));
    QVERIFY(WriteSavedSquad(MakeSquad(QStringLiteral("Tergavin"), {8})));
    // The target differs only in case from Tergavin, so the rename is refused and both squads keep
    // their members.
    QVERIFY(!RenameSavedSquad(QStringLiteral("Crabs"), QStringLiteral("tergavin")));
    SavedSquad read;
    QVERIFY(ReadSavedSquad(QStringLiteral("Crabs"), &read));
    QCOMPARE(read.MemberIds, (std::vector<int>{5, 6, 7}));
    QVERIFY(ReadSavedSquad(QStringLiteral("Tergavin"), &read));
    QCOMPARE(read.MemberIds, (std::vector<int>{8}));
}

namespace {

// The name of the squad that the child process saves over and over.
const QString kSavedInTurn = QStringLiteral("Tidewatch");

SavedSquad shortVersion()
{
    return MakeSquad(kSavedInTurn, {1, 2, 3});
}

SavedSquad longVersion()
{
    // Every field differs from shortVersion. Its twelve members need subkeys 10 to 12, which the
    // short version lacks, so a half-finished save shows up in a field or in the member count.
    SavedSquad s = MakeSquad(kSavedInTurn, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22});
    s.Faction = QStringLiteral("Veskaran");
    s.Value = 200;
    s.ExcludeRuskarel = false;
    s.Description = QStringLiteral("Hold the quay.");
    return s;
}

// Members read back in the store's text order of their positions, so the
// comparison takes them as a multiset.
bool sameSquad(const SavedSquad& a, const SavedSquad& b)
{
    std::vector<int> ma = a.MemberIds, mb = b.MemberIds;
    std::sort(ma.begin(), ma.end());
    std::sort(mb.begin(), mb.end());
    return a.Faction == b.Faction && a.Value == b.Value && a.ExcludeRuskarel == b.ExcludeRuskarel
        && a.Description == b.Description && ma == mb;
}

// The child: saves the two versions of one squad in turn until it is killed.
int saveInTurnUntilKilled()
{
    const SavedSquad versions[] = {shortVersion(), longVersion()};
    // The parent's waitForReadyRead returns on this line, so the flush makes the parent's wait
    // start only once the save loop is about to begin.
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    // i alternates 0, 1, 0, … and the loop never ends. Write results are ignored, and only the
    // kill stops it.
    for (int i = 0;; i ^= 1)
        WriteSavedSquad(versions[i]);
}

} // namespace

// A process killed while it saves leaves the squad as it was before that
// save or as that save wrote it, never a mix and never nothing.
void TestSquadStorage::killDuringSaveLeavesOneWholeSquad()
{
    // The squad exists before the first child starts, so even a kill before the child's first save
    // leaves a whole squad.
    QVERIFY(WriteSavedSquad(shortVersion()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With this variable set, squadStorageMain runs the save loop instead of the tests.
    env.insert(QStringLiteral("QV_SAVE_IN_TURN"), QStringLiteral("1"));
    for (int round = 0; round < 12; ++round) {
        QProcess child;
        child.setProcessEnvironment(env);
        // The child is this same executable, started with the arguments qvtest::selfArguments
        // gives.
        child.start(QCoreApplication::applicationFilePath(), qvtest::selfArguments({}));
        QVERIFY(child.waitForReadyRead(10000));
        // The wait varies from round to round so kills land at different points of a save. Round 0
        // waits 3 ms, round 1 waits 10 ms, and round 5 waits 3 + 35 % 29 = 9 ms.
        QTest::qWait(3 + (round * 7) % 29);
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        SavedSquad read;
        // The read must succeed after every kill.
        QVERIFY2(ReadSavedSquad(kSavedInTurn, &read), qPrintable(QStringLiteral("round %1").arg(round)));
        QVERIFY2(sameSquad(read, shortVersion()) || sameSquad(read, longVersion()),
                 qPrintable(QStringLiteral("round %1: %2 %3 %4 '%5', %6 members")
                                .arg(round)
                                .arg(read.Faction)
                                .arg(read.Value)
                                .arg(read.ExcludeRuskarel)
                                .arg(read.Description)
                                .arg(read.MemberIds.size())));
    }
}

void TestSquadStorage::refusedWriteKeepsEverySquad()
{
    // The store refuses its n-th write, for each n from the first until the
    // call no longer meets the fault: a save, a rename and a rename in case
    // that fail half-way leave every squad as it was.
    const QString store = qv::RegistryStore::instance().path();
    SavedSquad replacement = MakeSquad(QStringLiteral("Crabs"), {8, 9});
    replacement.Description = QStringLiteral("Hold the bridge.");
    replacement.Value = 90;
    struct Call {
        const char* what;
        std::function<bool()> run;
    };
    const QList<Call> calls = {
        {"save", [&] { return WriteSavedSquad(replacement); }},
        {"rename", [] { return RenameSavedSquad(QStringLiteral("Crabs"), QStringLiteral("Lobsters")); }},
        {"rename in case", [] { return RenameSavedSquad(QStringLiteral("Crabs"), QStringLiteral("CRABS")); }},
    };
    // For each n from 1, both squads are rebuilt, a dump is taken, and the store refuses its n-th
    // write while the call runs. Each failed call must leave the dump unchanged. The loop ends
    // once the call succeeds, or after n reaches 200.
    for (const Call& call : calls) {
        bool done = false;
        int n = 0;
        while (!done && ++n <= 200) {
            QVERIFY(RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kSquads));
            QVERIFY(WriteSavedSquad(MakeSquad(QStringLiteral("Crabs"), {5, 6, 7})));
            QVERIFY(WriteSavedSquad(MakeSquad(QStringLiteral("Tergavin"), {8})));
            const QStringList before = DumpSquads();
            // fault goes out of scope at the end of each pass, before the next rebuild.
            qvtest::RefusedWrites fault(store, n);
            QVERIFY(fault.isSet());
            done = call.run();
            if (!done)
                QVERIFY2(DumpSquads() == before, qPrintable(QStringLiteral("%1, write %2 refused: %3")
                                                                .arg(QLatin1String(call.what)).arg(n)
                                                                .arg(DumpSquads().join(QStringLiteral(" / ")))));
        }
        // The call must eventually succeed within 200 tries. n > 1 means it failed at n = 1, so it
        // makes at least one write.
        QVERIFY2(done && n > 1, call.what);
    }
}

void TestSquadStorage::pastedNamesComeBackWhole_data()
{
    // Each saved beside a squad of the plain name, if there is one.
    qvtest::addPastedNameRows();
}

void TestSquadStorage::pastedNamesComeBackWhole()
{
    QFETCH(QString, name);
    QFETCH(QString, plain);
    // A squad under the plain name, if any, is written first, so a pasted name that matched it
    // would show up below as a lost or merged squad.
    if (!plain.isEmpty())
        QVERIFY(WriteSavedSquad(MakeSquad(plain, {7})));
    QVERIFY(IsAcceptableSquadName(name, QString()));
    QVERIFY(WriteSavedSquad(MakeSquad(QStringLiteral("Draft"), {2, 3})));
    // The pasted name reaches the store only through a rename.
    QVERIFY(RenameSavedSquad(QStringLiteral("Draft"), name));
    // Once saved, the name is taken, so the same name with no own name is no longer acceptable.
    QVERIFY(!IsAcceptableSquadName(name, QString()));
    QVERIFY(WriteSavedSquad(MakeSquad(QStringLiteral("Second"), {4})));
    QVERIFY(RenameSavedSquad(QStringLiteral("Second"), name + QStringLiteral(" 2")));

    QStringList expected{name, name + QStringLiteral(" 2")};
    if (!plain.isEmpty())
        expected << plain;
    std::sort(expected.begin(), expected.end());
    // A failing QCOMPARE or QVERIFY inside the lambda returns only from the lambda.
    const auto expectSquads = [&] {
        QStringList names = SavedSquadNames();
        std::sort(names.begin(), names.end());
        QCOMPARE(names, expected);
        QStringList listed;
        for (const SavedSquad& s : ListSavedSquads())
            listed << s.Name;
        std::sort(listed.begin(), listed.end());
        QCOMPARE(listed, expected);
        SavedSquad read;
        QVERIFY(ReadSavedSquad(name, &read));
        QCOMPARE(read.MemberIds, (std::vector<int>{2, 3}));
        QVERIFY(ReadSavedSquad(name + QStringLiteral(" 2"), &read));
        QCOMPARE(read.MemberIds, (std::vector<int>{4}));
        if (!plain.isEmpty()) {
            QVERIFY(ReadSavedSquad(plain, &read));
            QCOMPARE(read.MemberIds, (std::vector<int>{7}));
        }
        CompareListWithReads();
    };
    expectSquads();
    // The lambda's failures do not stop this function, so this check does that.
    if (QTest::currentTestFailed())
        return;

    // Exported and imported into a fresh store, every squad comes back.
    qv::RegistryStore& store = qv::RegistryStore::instance();
    // The export file and the fresh store go in the folder that holds the current store file.
    const QString folder = QFileInfo(store.path()).absolutePath();
    const QString file = folder + QStringLiteral("/pasted-names.reg");
    QString error;
    // Only the squads key is exported.
    QVERIFY2(qv::exportRegFile(store, file, QStringLiteral("HKEY_LOCAL_MACHINE\\") + kSquads, &error)
                 == qv::RegFileOk,
             qPrintable(error));
    struct Back {
        QString path;
        // When the function returns, including after a failing check, the destructor reopens the
        // original store, so later tests use it.
        ~Back() { qv::RegistryStore::instance().reopen(path); }
    } back{store.path()};
    const QString fresh = folder + QStringLiteral("/pasted-names.db");
    // Any file left from an earlier run is removed, so the reopened store starts with no squads,
    // as the next check requires.
    QFile::remove(fresh);
    QVERIFY(store.reopen(fresh));
    QVERIFY(SavedSquadNames().isEmpty());
    QVERIFY2(qv::importRegFile(store, file, &error) == qv::RegFileOk, qPrintable(error));
    // Everything that held before the export must hold after the import.
    expectSquads();
}

int squadStorageMain(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The parent sets this variable only for its child process. The child saves until it is
    // killed, and QtTest never runs.
    if (qEnvironmentVariableIsSet("QV_SAVE_IN_TURN"))
        return saveInTurnUntilKilled();
    TestSquadStorage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

} // namespace QV_UNIT

// Makes squadStorageMain the entry point of this test executable.
QV_TEST_OWN_MAIN(squadStorageMain)

#include "tst_squadstorage.moc"
