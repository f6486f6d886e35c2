// The squad builder's widget-free rules: the point value box, the random
// squad's picks and the guard that ends a random squad.
#include "model/CodeTables.h"
#include "squads/builder/SquadBuilderRules.h"

#include <QTest>
#include <deque>
#include <memory>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {

// Builds a record with only the faction bits and play cost set. The caller owns it, and the tests
// hand out its raw pointer, so each record must outlive the lists that hold it.
std::unique_ptr<TMiniatureData> record(int factionId, int cost = 10)
{
    auto r = std::make_unique<TMiniatureData>();
    r->FactionID = factionId;
    r->PlayCost = cost;
    return r;
}

// Hands out the scripted draws, then 0 for ever.
RandomDraw scripted(std::deque<int> draws)
{
    // The queue is shared so every copy of the returned lambda pops from one sequence. The lambda
    // ignores its argument, so the range asked for has no effect on which value comes next.
    auto queue = std::make_shared<std::deque<int>>(std::move(draws));
    return [queue](int) {
        if (queue->empty())
            return 0;
        const int d = queue->front();
        queue->pop_front();
        return d;
    };
}

} // namespace

class TestSquadBuilderRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void squadValue_data();
    void squadValue();
    void randomPickPrefersOwnFaction_data();
    void randomPickPrefersOwnFaction();
    void randomPickNeverHangs();
    void guardEndsAPickThatNeverProgresses();
    void keptMembersText_data();
    void keptMembersText();
};

// Each row gives the typed text, the text the box keeps, and the value read at Next, where 0 means
// refused. Empty reads as 100. "15x" keeps "15", but reading the typed "15x" itself is refused.
// "0000" keeps only "000".
void TestSquadBuilderRules::squadValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("value");   // at Next; 0: refused
    QTest::newRow("empty") << "" << "" << 100;
    QTest::newRow("leading zero") << "0" << "" << 0;
    QTest::newRow("number") << "150" << "150" << 150;
    QTest::newRow("letter typed") << "15x" << "15" << 0;
    QTest::newRow("minus typed") << "-" << "" << 0;
    QTest::newRow("pasted negative") << "-5" << "-5" << 0;
    QTest::newRow("largest") << "9999" << "9999" << 9999;
    QTest::newRow("zeros") << "0000" << "000" << 0;
}

// read starts at -1, so a read that fails to write it would show. The value is compared only when
// ReadSquadValue accepts.
void TestSquadBuilderRules::squadValue()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(int, value);
    QCOMPARE(TypedSquadValueText(typed), kept);
    int read = -1;
    QCOMPARE(ReadSquadValue(typed, &read), value != 0);
    if (value)
        QCOMPARE(read, value);
}

// The columns are the squad's faction bits, the points used and remaining, and the row index
// expected back.
void TestSquadBuilderRules::randomPickPrefersOwnFaction_data()
{
    QTest::addColumn<int>("own");
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("remaining");
    QTest::addColumn<int>("expected");
    // Rows: Dravik, Ruskarel, Orrinth, Orrinth; draws 0, 1, 2, ...
    QTest::newRow("Orrinth, under half spent") << int(FactionIDBits::Orrinth | FactionIDBits::Ruskarel) << 10 << 90 << 2;
    // With 10 of 100 spent, the pick passes draws 0 and 1 and takes row 2. With half spent, the
    // first draw, 0, is taken as it comes.
    QTest::newRow("Orrinth, half spent") << int(FactionIDBits::Orrinth | FactionIDBits::Ruskarel) << 50 << 50 << 0;
    // An own value of -1 takes the first draw, 0, as does a faction that no row carries.
    QTest::newRow("all factions") << -1 << 0 << 100 << 0;
    QTest::newRow("Ruskarel squad") << int(FactionIDBits::Ruskarel) << 0 << 100 << 1;
    QTest::newRow("none of the faction listed") << int(FactionIDBits::Morrak) << 0 << 100 << 0;
}

void TestSquadBuilderRules::randomPickPrefersOwnFaction()
{
    QFETCH(int, own);
    QFETCH(int, used);
    QFETCH(int, remaining);
    QFETCH(int, expected);
    const auto a = record(FactionIDBits::Dravik);
    const auto b = record(FactionIDBits::Ruskarel);
    const auto c = record(FactionIDBits::Orrinth);
    const auto d = record(FactionIDBits::Orrinth);
    // The list holds borrowed pointers into a to d, which live until the test ends.
    const SquadMemberList rows = {a.get(), b.get(), c.get(), d.get()};
    QCOMPARE(PickRandomIndex(rows, used, remaining, own, scripted({0, 1, 2, 3})), expected);
}

void TestSquadBuilderRules::randomPickNeverHangs()
{
    // A generator that only ever draws 0 never reaches the preferred row:
    // the pick still returns, with that row.
    const auto a = record(FactionIDBits::Dravik);
    const auto b = record(FactionIDBits::Orrinth);
    QCOMPARE(PickRandomIndex({a.get(), b.get()}, 0, 100, FactionIDBits::Orrinth, [](int) { return 0; }), 1);
    // An empty list has no row to give and returns -1.
    QCOMPARE(PickRandomIndex({}, 0, 100, FactionIDBits::Orrinth, [](int) { return 0; }), -1);
    // A record without any faction bit is no preference that can be met.
    const auto none = record(0);
    QCOMPARE(PickRandomIndex({none.get()}, 0, 100, 0, [](int) { return 0; }), 0);
}

// A guard stops only once every row has been noted without progress since the last pick that made
// progress. Repeats of a row count once: a, a and b still leave c untried.
void TestSquadBuilderRules::guardEndsAPickThatNeverProgresses()
{
    const auto a = record(1), b = record(1), c = record(1);
    const SquadMemberList rows = {a.get(), b.get(), c.get()};
    RandomSquadGuard guard(1000);
    QVERIFY(!guard.ShouldStop(rows));
    guard.NotePick(a.get(), false);
    guard.NotePick(a.get(), false);
    guard.NotePick(b.get(), false);
    QVERIFY(!guard.ShouldStop(rows));          // c not tried yet
    guard.NotePick(c.get(), true);             // c joined and spent points
    // A pick that made progress clears the set of rows tried, so a, b and c must each fail again.
    QVERIFY(!guard.ShouldStop(rows));          // everything may be tried again
    for (const TMiniatureData* r : rows)
        guard.NotePick(r, false);
    QVERIFY(guard.ShouldStop(rows));
    // An empty list stops at once.
    QVERIFY(guard.ShouldStop({}));

    // However lucky the draws, the picks are bounded.
    RandomSquadGuard bounded(5);
    // Five picks that each made progress still reach the bound of 5. Picks reports every NotePick
    // call, not only the failed ones.
    for (int i = 0; i < 5; ++i)
        bounded.NotePick(a.get(), true);
    QVERIFY(bounded.ShouldStop(rows));
    QCOMPARE(bounded.Picks(), 5);
}

// The text changes between singular and plural on kept. The unknown count picks the closing
// sentence: 0 says the totals count the members, equal to kept says all are left out, and in
// between it splits, as in 5 with 2 unknown giving 3 counted. A kept count of 0 gives an empty
// QString.
void TestSquadBuilderRules::keptMembersText_data()
{
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("unknown");
    QTest::addColumn<QString>("said");
    const QString two = QStringLiteral("2 members of this squad are not shown because their sets are not loaded. "
                                       "Saving the squad keeps them.");
    QTest::newRow("none") << 0 << 0 << QString();
    QTest::newRow("one, known") << 1 << 0
                                << "1 member of this squad is not shown because its set is not loaded. Saving the "
                                   "squad keeps it. The totals count it.";
    QTest::newRow("one, unknown") << 1 << 1
                                  << "1 member of this squad is not shown because its set is not loaded. Saving the "
                                     "squad keeps it. Its cost is not known: the totals leave it out.";
    QTest::newRow("two, known") << 2 << 0 << two + " The totals count them.";
    QTest::newRow("two, unknown") << 2 << 2 << two + " Their costs are not known: the totals leave them out.";
    QTest::newRow("five, two unknown")
        << 5 << 2
        << "5 members of this squad are not shown because their sets are not loaded. Saving the squad keeps them. "
           "The totals count 3 of them and leave out 2 whose costs are not known.";
}

void TestSquadBuilderRules::keptMembersText()
{
    QFETCH(int, kept);
    QFETCH(int, unknown);
    QFETCH(QString, said);
    // The comparison is exact, so any change of wording or spacing fails a row.
    QCOMPARE(KeptMembersText(kept, unknown), said);
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestSquadBuilderRules)
#include "tst_squadbuilderrules.moc"
