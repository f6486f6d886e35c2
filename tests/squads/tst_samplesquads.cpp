// The sample squads: the table's facts, the first start, and what the
// installer does with keys that already carry a sample squad's name.
#include "catalogue/CatalogueStore.h"
#include "model/CodeTables.h"
#include "model/RegistryFunctions.h"
#include "platform/store/Registry.h"
#include "squads/SampleSquads.h"
#include "squads/SquadStorage.h"
#include "tests/support/StoreFaults.h"

#include <QTest>
#include <map>
#include <set>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {

const QString kSquads = QStringLiteral("Software\\Quorvex\\Squads");

QString PathOf(const QString& name)
{
    return kSquads + QLatin1Char('\\') + name;
}

const SampleSquad& Sample(const char* name)
{
    for (const SampleSquad& s : SampleSquads())
        if (qstrcmp(s.Name, name) == 0)
            return s;
    qFatal("no sample squad %s", name);
}

// The identifiers in the order the store lists the member sub-keys.
std::vector<int> IdsInTextOrder(const SampleSquad& squad)
{
    std::vector<SampleSquadMember> members = squad.Members;
    std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
        return QString::number(a.Position) < QString::number(b.Position);
    });
    std::vector<int> ids;
    for (const auto& m : members)
        ids.push_back(m.MiniID);
    return ids;
}

int SetBitOf(const QString& setText)
{
    for (int bit = 1; bit <= 0x1000; bit <<= 1)
        if (SetNameOf(bit) == setText)
            return bit;
    return 0;
}

// Which records of a set take the word form of the identifier; the others
// of these sets take the byte form.
bool IsWordForm(int set, int number)
{
    switch (set) {
    case 0x1: return number == 1;
    case 0x10: return !(number == 40 || (number >= 46 && number <= 51));
    case 0x20: case 0x100: return true;
    case 0x80: return number != 31 && number != 60;
    default: return false;
    }
}

// Writes the sample squad as the installer would, then marks the member
// list so that a rewrite shows.
void PlantSquad(const QString& name, const QString& faction, int members)
{
    RegWriteString(HKEY_LOCAL_MACHINE, PathOf(name), QStringLiteral("Faction"), faction);
    RegWriteDword(HKEY_LOCAL_MACHINE, PathOf(name), QStringLiteral("Value"), 321);
    for (int i = 1; i <= members; ++i)
        RegWriteDword(HKEY_LOCAL_MACHINE, PathOf(name) + QLatin1Char('\\') + QString::number(i),
                      QStringLiteral("Identifier"), 7000 + i);
}

} // namespace

class TestSampleSquads : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void tableHoldsTheSquadsAsStored();
    void identifiersFollowTheirCatalogueKeys();
    void membersResolveInTheLoadedCatalogue();
    void copiesAreOfMiniaturesThatMayRepeat();
    void firstStartWritesEverySampleSquad();
    void existingKeys_data();
    void existingKeys();
    void failedFirstStartIsMendedByTheNext();
};

void TestSampleSquads::init()
{
    QVERIFY(RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kSquads));
}

void TestSampleSquads::tableHoldsTheSquadsAsStored()
{
    const auto& squads = SampleSquads();
    QCOMPARE(int(squads.size()), 17);
    std::map<int, int> byValue;
    std::set<QString> names;
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (size_t i = 0; i < squads.size(); ++i) {
        const SampleSquad& s = squads[i];
        const QString name = QString::fromUtf8(s.Name);
        ++byValue[s.Value];
        QVERIFY2(names.insert(name.toLower()).second, s.Name);
        QVERIFY(!name.isEmpty() && name.size() <= SquadNameMaxLength);
        for (QChar c : name)
            QVERIFY2(!forbidden.contains(c), s.Name);
        QVERIFY2(FactionToId(QString::fromUtf8(s.Faction)) >= 1 && FactionToId(QString::fromUtf8(s.Faction)) <= 10, s.Name);
        QVERIFY2(s.Description.size() >= 274 && s.Description.size() <= 678,
                 qPrintable(QStringLiteral("%1: %2").arg(name).arg(s.Description.size())));
        QVERIFY2(s.Description.contains(QLatin1String("forum")), s.Name);
        // The first ten name the forum member who sent the squad in.
        QCOMPARE(s.Description.contains(QLatin1String("member")), i < 10);
        for (size_t p = 0; p < s.Members.size(); ++p)
            QCOMPARE(s.Members[p].Position, int(p) + 1);
    }
    QCOMPARE(byValue, (std::map<int, int>{{100, 9}, {150, 1}, {200, 7}}));
    QCOMPARE(int(Sample("Tergavin").Members.size()), 16);
    QCOMPARE(int(Sample("Black & Blue").Members.size()), 9);
    QCOMPARE(Sample("GV 10-24-06").Members.back().MiniID, 0x10013A);
}

void TestSampleSquads::identifiersFollowTheirCatalogueKeys()
{
    for (const SampleSquad& s : SampleSquads()) {
        for (const SampleSquadMember& m : s.Members) {
            const QString where = QStringLiteral("%1 #%2 %3 %4").arg(s.Name).arg(m.Position).arg(m.Set).arg(m.NumberInSet);
            const int set = SetBitOf(QString::fromUtf8(m.Set));
            QVERIFY2(set != 0, qPrintable(where));
            if (IsWordForm(set, m.NumberInSet)) {
                QVERIFY2(m.MiniID == ((m.NumberInSet << 16) | set), qPrintable(where));
            } else {
                QVERIFY2((m.MiniID & 0xFFFF) == (((set & 0xFF) << 8) | m.NumberInSet), qPrintable(where));
                const int faction = m.MiniID >> 16;
                QVERIFY2(faction != 0 && (faction & (faction - 1)) == 0 && faction <= 0x80, qPrintable(where));
            }
        }
    }
}

// A squad names its members by identifier; the squad windows take the first
// record of the catalogue with it. That record must be the one the table
// means, for every set the catalogue holds.
void TestSampleSquads::membersResolveInTheLoadedCatalogue()
{
    TMiniatureList catalogue;
    TStarshipList ships;
    TMediaList media;
    LoadCatalogue(CatalogueOptions{}, catalogue, ships, media);
    std::set<QString> loadedSets;
    for (const auto& r : catalogue)
        loadedSets.insert(r->Set);
    // Twelve character sets and the eight pack products.
    QCOMPARE(int(loadedSets.size()), 20);

    int checked = 0;
    for (const SampleSquad& s : SampleSquads()) {
        for (const SampleSquadMember& m : s.Members) {
            if (!loadedSets.count(QString::fromUtf8(m.Set)))
                continue;
            const QString where = QStringLiteral("%1 #%2 %3 %4").arg(s.Name).arg(m.Position).arg(m.Set).arg(m.NumberInSet);
            const TMiniatureData* found = nullptr;
            for (const auto& r : catalogue)
                if (r->MiniID == m.MiniID) {
                    found = r.get();
                    break;
                }
            QVERIFY2(found, qPrintable(where + QStringLiteral(": no record")));
            QVERIFY2(found->Set == QString::fromUtf8(m.Set) && found->Number == m.NumberInSet,
                     qPrintable(where + QStringLiteral(": resolves to %1 %2").arg(found->Set).arg(found->Number)));
            ++checked;
        }
    }
    // Every member but those of sets still to come.
    QVERIFY(checked >= 100);
}

// A sample squad that holds one miniature more than once is a legal squad
// only when that miniature is not unique: a unique one clashes with its own
// copy.
void TestSampleSquads::copiesAreOfMiniaturesThatMayRepeat()
{
    TMiniatureList catalogue;
    TStarshipList ships;
    TMediaList media;
    LoadCatalogue(CatalogueOptions{}, catalogue, ships, media);
    QStringList clashes;
    for (const SampleSquad& s : SampleSquads()) {
        std::map<int, int> copies;
        for (const SampleSquadMember& m : s.Members)
            ++copies[m.MiniID];
        for (const auto& [id, count] : copies) {
            if (count < 2)
                continue;
            for (const auto& r : catalogue)
                if (r->MiniID == id) {
                    if (r->UniqueIdentifier != 0)
                        clashes.append(QStringLiteral("%1: %2 %3 twice").arg(s.Name).arg(r->Set).arg(r->Number));
                    break;
                }
        }
    }
    QCOMPARE(clashes, QStringList());
}

void TestSampleSquads::firstStartWritesEverySampleSquad()
{
    QVERIFY(!RegKeyExists(kSquads));
    InstallSampleSquads();

    QCOMPARE(SavedSquadNames().size(), 17);
    for (const SampleSquad& s : SampleSquads()) {
        SavedSquad read;
        QVERIFY2(ReadSavedSquad(QString::fromUtf8(s.Name), &read), s.Name);
        QCOMPARE(read.Faction, QString::fromUtf8(s.Faction));
        QCOMPARE(read.Value, s.Value);
        QVERIFY(!read.ExcludeRuskarel);
        QVERIFY(read.IsSample);
        QCOMPARE(read.Description, s.Description);
        QCOMPARE(read.MemberIds, IdsInTextOrder(s));
        int exclude = -1;
        QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, PathOf(QString::fromUtf8(s.Name)), QStringLiteral("Exclude Ruskarel"), &exclude));
        QCOMPARE(exclude, 0);
    }
    // Member 10 of a long squad is the tenth of the table, though it is read
    // before member 2.
    int id = 0;
    QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, PathOf(QStringLiteral("Tergavin")) + QStringLiteral("\\10"),
                         QStringLiteral("Identifier"), &id));
    QCOMPARE(id, 0x10081C);

    // A second start finds every squad in place and writes nothing.
    RegWriteDword(HKEY_LOCAL_MACHINE, PathOf(QStringLiteral("Crabs")) + QStringLiteral("\\1"), QStringLiteral("Identifier"), 1);
    InstallSampleSquads();
    QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, PathOf(QStringLiteral("Crabs")) + QStringLiteral("\\1"), QStringLiteral("Identifier"), &id));
    QCOMPARE(id, 1);
}

void TestSampleSquads::existingKeys_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("rewritten");

    QTest::newRow("deleted by the player") << "missing" << true;
    QTest::newRow("marker 0") << "marker 0" << false;
    QTest::newRow("marker 1, members changed") << "marker 1" << false;
    QTest::newRow("marker stored as text") << "marker text" << true;
    QTest::newRow("marker stored as binary") << "marker binary" << true;
    QTest::newRow("player's squad of that name") << "no marker" << false;
    QTest::newRow("empty key of that name") << "empty key" << false;
}

void TestSampleSquads::existingKeys()
{
    QFETCH(QString, state);
    QFETCH(bool, rewritten);

    const SampleSquad& crabs = Sample("Crabs");
    const QString path = PathOf(QStringLiteral("Crabs"));
    const QString marker = QStringLiteral("Sample Squad");
    // Twelve planted members: a rewrite that kept them would show 11 and 12.
    if (state != QLatin1String("missing") && state != QLatin1String("empty key"))
        PlantSquad(QStringLiteral("Crabs"), QStringLiteral("Orrinth"), 12);
    if (state == QLatin1String("marker 0"))
        QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, path, marker, 0));
    else if (state == QLatin1String("marker 1"))
        QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, path, marker, 1));
    else if (state == QLatin1String("marker text"))
        QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, path, marker, QStringLiteral("1")));
    else if (state == QLatin1String("marker binary"))
        QVERIFY(qv::RegistryStore::instance().writeValue(path, marker, qv::RegBinary, QByteArray("\x01\x00", 2)));
    else if (state == QLatin1String("empty key"))
        QVERIFY(qv::RegistryStore::instance().createKey(path));

    InstallSampleSquads();

    SavedSquad read;
    const bool listed = ReadSavedSquad(QStringLiteral("Crabs"), &read);
    if (rewritten) {
        QVERIFY(listed);
        QCOMPARE(read.Faction, QStringLiteral("Kholvaris"));
        QCOMPARE(read.Value, 200);
        QCOMPARE(read.MemberIds, IdsInTextOrder(crabs));
        int value = 0;
        QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, path, marker, &value));
        QCOMPARE(value, 1);
    } else if (state == QLatin1String("empty key")) {
        QVERIFY(!listed);
        QVERIFY(read.MemberIds.empty());
        QVERIFY(RegKeyExists(path));
    } else {
        QVERIFY(listed);
        QCOMPARE(read.Faction, QStringLiteral("Orrinth"));
        QCOMPARE(read.Value, 321);
        QCOMPARE(int(read.MemberIds.size()), 12);
        QCOMPARE(read.IsSample, state == QLatin1String("marker 1"));
    }
    // The other sixteen are written whatever became of this one.
    QCOMPARE(SavedSquadNames().size(), 17);
}

void TestSampleSquads::failedFirstStartIsMendedByTheNext()
{
    // The store refuses a write in the middle of the first sample squad,
    // after its marker went in: nothing of the start is kept, so the next
    // start writes every squad whole instead of skipping a marked one that
    // has no members.
    {
        qvtest::RefusedWrites fault(qv::RegistryStore::instance().path(), 6);
        QVERIFY(fault.isSet());
        InstallSampleSquads();
    }
    QCOMPARE(SavedSquadNames(), QStringList());
    InstallSampleSquads();
    QCOMPARE(SavedSquadNames().size(), 17);
    for (const SampleSquad& s : SampleSquads()) {
        SavedSquad read;
        QVERIFY2(ReadSavedSquad(QString::fromUtf8(s.Name), &read), s.Name);
        QCOMPARE(read.Description, s.Description);
        QCOMPARE(read.MemberIds, IdsInTextOrder(s));
    }
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestSampleSquads)
#include "tst_samplesquads.moc"
