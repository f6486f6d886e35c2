// The booster draw: slot rules, layouts, barred identifiers, seeding and the
// slots that cannot be filled.
#include "model/BoosterDraw.h"
#include "model/MiniatureData.h"

#include <QTest>
#include <deque>
#include <memory>
#include <set>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {

// A generator that answers from a script and then from a real generator,
// and records every random(n) it was asked for.
class ScriptedRandom : public TBoosterRandom {
public:
    ScriptedRandom(std::deque<int> script, std::vector<int>* asked = nullptr, std::vector<uint32_t>* seeds = nullptr)
        : m_Script(std::move(script)), m_Asked(asked), m_Seeds(seeds)
    {
    }
    void Seed(uint32_t seed) override
    {
        if (m_Seeds)
            m_Seeds->push_back(seed);
        m_Fallback.Seed(seed);
    }
    int Random(int n) override
    {
        if (m_Asked)
            m_Asked->push_back(n);
        if (!m_Script.empty()) {
            const int v = m_Script.front();
            m_Script.pop_front();
            return n > 0 ? v % n : 0;
        }
        return m_Fallback.Random(n);
    }

private:
    std::deque<int> m_Script;
    std::vector<int>* m_Asked;
    std::vector<uint32_t>* m_Seeds;
    TSeededBoosterRandom m_Fallback;
};

// Always the same index: a generator that never reaches most rows.
class StuckRandom : public TBoosterRandom {
public:
    void Seed(uint32_t) override {}
    int Random(int) override { return 0; }
};

struct Fig {
    int type;
    int base;
    int id;
};

class RowSet {
public:
    explicit RowSet(const std::vector<Fig>& figs)
    {
        for (const Fig& f : figs) {
            auto m = std::make_unique<TMiniatureData>();
            m->Type = f.type;
            m->Base = f.base;
            m->MiniID = f.id;
            rows.push_back(m.get());
            m_Owned.push_back(std::move(m));
        }
    }
    std::vector<TMiniatureData*> rows;

private:
    std::vector<std::unique_ptr<TMiniatureData>> m_Owned;
};

constexpr int C = 1, UC = 2, R = 4, VR = 8;
constexpr int Small = 1, Medium = 2, Huge = 8;

// A set like a real one: every rarity in every size, and three barred
// identifiers among the rare and very rare figures.
std::vector<Fig> RealisticSet()
{
    std::vector<Fig> figs;
    int id = 5000;
    for (int i = 0; i < 18; ++i)
        figs.push_back({C, i % 2 ? Small : Medium, ++id});
    figs.push_back({C, Huge, ++id});
    figs.push_back({C, Huge, ++id});
    for (int i = 0; i < 14; ++i)
        figs.push_back({UC, Medium, ++id});
    for (int i = 0; i < 3; ++i)
        figs.push_back({UC, Huge, ++id});
    for (int i = 0; i < 8; ++i)
        figs.push_back({R, i % 3 ? Medium : 4, ++id});
    figs.push_back({R, Medium, 65802});
    figs.push_back({R, Small, 524845});
    figs.push_back({R, Huge, ++id});
    figs.push_back({R, Huge, ++id});
    for (int i = 0; i < 4; ++i)
        figs.push_back({VR, Medium, ++id});
    figs.push_back({VR, Medium, 263183});
    figs.push_back({VR, Huge, ++id});
    // Shuffle the rarities through the list as a catalogue order would.
    std::vector<Fig> mixed;
    for (size_t step = 0; step < 7; ++step)
        for (size_t i = step; i < figs.size(); i += 7)
            mixed.push_back(figs[i]);
    return mixed;
}

bool IsBarred(int id)
{
    const auto& b = TBoosterDraw::BarredRareIdentifiers();
    return std::find(b.begin(), b.end(), id) != b.end();
}

} // namespace

class TestBoosterDraw : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void layoutChoice_data();
    void layoutChoice();
    void packsKeepTheSlotRules_data();
    void packsKeepTheSlotRules();
    void drawOrderAndRejections();
    void slotRarityBoundaries_data();
    void slotRarityBoundaries();
    void sameSecondGivesSamePack();
    void unfillableSlotsEnd_data();
    void unfillableSlotsEnd();
    void stuckGeneratorStillEnds();
};

void TestBoosterDraw::layoutChoice_data()
{
    QTest::addColumn<int>("setMask");
    QTest::addColumn<int>("draw720");       // -1: the layout needs no draw
    QTest::addColumn<bool>("huge");

    QTest::newRow("Gorvantis") << 0x20 << -1 << true;
    QTest::newRow("Myrkessel") << 0x8 << -1 << true;
    QTest::newRow("Ixenvale") << 0x100 << -1 << true;
    QTest::newRow("Calderune, last huge draw") << 0x1 << 30 << true;
    QTest::newRow("Calderune, first normal draw") << 0x1 << 31 << false;
    QTest::newRow("Wistraven, top draw") << 0x10 << 719 << false;
    QTest::newRow("Gorvantis with another set") << 0x21 << 0 << true;
    QTest::newRow("All Sets") << 0x1E001FBF << 500 << false;
}

void TestBoosterDraw::layoutChoice()
{
    QFETCH(int, setMask);
    QFETCH(int, draw720);
    QFETCH(bool, huge);

    std::vector<int> asked;
    std::deque<int> script;
    if (draw720 >= 0)
        script.push_back(draw720);
    TBoosterDraw draw(std::make_unique<ScriptedRandom>(script, &asked));
    QCOMPARE(draw.ChooseLayout(setMask) == BoosterLayout::Huge, huge);
    if (draw720 >= 0)
        QCOMPARE(asked, std::vector<int>{720});
    else
        QVERIFY(asked.empty());
}

void TestBoosterDraw::packsKeepTheSlotRules_data()
{
    QTest::addColumn<int>("setMask");
    QTest::newRow("Gorvantis") << 0x20;
    QTest::newRow("Calderune") << 0x1;
}

void TestBoosterDraw::packsKeepTheSlotRules()
{
    QFETCH(int, setMask);
    const RowSet set(RealisticSet());
    int veryRares = 0, hugeLayouts = 0;
    for (int second = 0; second < 3000; ++second) {
        TBoosterDraw draw(nullptr, [second] { return int64_t(1'700'000'000) + second; });
        const BoosterPack pack = draw.Open(setMask, set.rows);
        const BoosterSlotCounts want = SlotCountsOf(pack.Layout);
        if (setMask == 0x20)
            QCOMPARE(pack.Layout, BoosterLayout::Huge);
        hugeLayouts += pack.Layout == BoosterLayout::Huge;
        QVERIFY(pack.Complete);
        QCOMPARE(int(pack.Rows.size()), want.Common + want.Uncommon + want.Rare + want.Huge);
        QVERIFY(std::is_sorted(pack.Rows.begin(), pack.Rows.end()));
        QCOMPARE(std::set<int>(pack.Rows.begin(), pack.Rows.end()).size(), pack.Rows.size());

        int common = 0, uncommon = 0, rare = 0, huge = 0;
        for (int row : pack.Rows) {
            const TMiniatureData& m = *set.rows[size_t(row)];
            if (m.Base == Huge) {
                ++huge;
                QCOMPARE(m.Type, pack.HugeSlotRarity);
            } else if (m.Type == C) {
                ++common;
            } else if (m.Type == UC) {
                ++uncommon;
            } else {
                ++rare;
                QCOMPARE(m.Type, pack.RareSlotRarity);
                QVERIFY2(!IsBarred(m.MiniID), qPrintable(QString::number(m.MiniID)));
            }
        }
        QCOMPARE(common, want.Common);
        QCOMPARE(uncommon, want.Uncommon);
        QCOMPARE(rare, want.Rare);
        QCOMPARE(huge, want.Huge);
        veryRares += pack.RareSlotRarity == VR;
    }
    // One rare slot in four is very rare; a single set takes the huge layout
    // 31 times in 720.
    QVERIFY2(veryRares > 600 && veryRares < 900, qPrintable(QString::number(veryRares)));
    if (setMask == 0x1)
        QVERIFY2(hugeLayouts > 70 && hugeLayouts < 200, qPrintable(QString::number(hugeLayouts)));
}

void TestBoosterDraw::drawOrderAndRejections()
{
    // Rows:              0      1       2      3      4      5       6      7
    const RowSet set({{C, Small, 1}, {C, Huge, 2}, {C, Medium, 3}, {C, Small, 4}, {C, Small, 5},
                      {UC, Medium, 6}, {UC, Small, 7}, {R, Medium, 65802}, {R, Small, 9},
                      {VR, Small, 10}, {UC, Huge, 11}, {R, Huge, 12}});
    std::vector<int> asked;
    std::vector<uint32_t> seeds;
    std::deque<int> script = {
        100,                // random(720): 100 is the normal layout
        0, 0, 1, 2, 3, 5,   // commons: row 0, row 0 again, the huge common, rows 2 and 3, an uncommon
        4,                  // the fourth common
        5, 5, 6,            // uncommons: 5, 5 again, 6
        0,                  // rare slot rarity: random(4) = 0, rare
        7, 8,               // rare: the barred 65802, then row 8
        3,                  // huge rarity: random(12) = 3, uncommon (no huge slot to fill)
    };
    TBoosterDraw draw(std::make_unique<ScriptedRandom>(script, &asked, &seeds), [] { return int64_t(42); });
    const BoosterPack pack = draw.Open(0x1, set.rows);

    QCOMPARE(pack.Layout, BoosterLayout::Normal);
    QCOMPARE(pack.Rows, (std::vector<int>{0, 2, 3, 4, 5, 6, 8}));
    QCOMPARE(pack.RareSlotRarity, R);
    QCOMPARE(pack.HugeSlotRarity, UC);
    QVERIFY(pack.Complete);
    // Seeded twice with the time, the layout draw between the two seeds; the
    // rare and huge rarities each drawn once before their search.
    QCOMPARE(seeds, (std::vector<uint32_t>{42, 42}));
    const std::vector<int> expected = {720, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 4, 12, 12, 12};
    QCOMPARE(asked, expected);
}

// The rare slot is very rare only for random(4) = 3; the huge slot is
// uncommon for random(12) up to 6, rare from 7 to 10 and very rare for 11.
// Each draw picks the one row of the drawn rarity: a wrong boundary shows in
// the rarity and in the row taken.
void TestBoosterDraw::slotRarityBoundaries_data()
{
    QTest::addColumn<int>("rareDraw");
    QTest::addColumn<int>("hugeDraw");
    QTest::addColumn<int>("rareRarity");
    QTest::addColumn<int>("hugeRarity");
    QTest::newRow("rare 0, huge 0") << 0 << 0 << R << UC;
    QTest::newRow("rare 2, huge 6") << 2 << 6 << R << UC;
    QTest::newRow("rare 3, huge 7") << 3 << 7 << VR << R;
    QTest::newRow("rare 1, huge 10") << 1 << 10 << R << R;
    QTest::newRow("rare 3, huge 11") << 3 << 11 << VR << VR;
}

void TestBoosterDraw::slotRarityBoundaries()
{
    QFETCH(int, rareDraw);
    QFETCH(int, hugeDraw);
    QFETCH(int, rareRarity);
    QFETCH(int, hugeRarity);
    // Rows:              0             1             2             3
    const RowSet set({{C, Medium, 1}, {C, Small, 2}, {C, Medium, 3}, {UC, Medium, 4},
                      // 4             5              6             7
                      {UC, Small, 5}, {R, Medium, 6}, {VR, Small, 7}, {UC, Huge, 8},
                      // 8            9
                      {R, Huge, 9}, {VR, Huge, 10}});
    const int rareRow = rareRarity == R ? 5 : 6;
    const int hugeRow = hugeRarity == UC ? 7 : hugeRarity == R ? 8 : 9;
    std::deque<int> script = {0, 1, 2, 3, 4, rareDraw, rareRow, hugeDraw, hugeRow};
    std::vector<int> asked;
    TBoosterDraw draw(std::make_unique<ScriptedRandom>(script, &asked));
    const BoosterPack pack = draw.FillSlots(BoosterLayout::Huge, set.rows);
    QCOMPARE(pack.RareSlotRarity, rareRarity);
    QCOMPARE(pack.HugeSlotRarity, hugeRarity);
    QCOMPARE(pack.Rows, (std::vector<int>{0, 1, 2, 3, 4, std::min(rareRow, hugeRow), std::max(rareRow, hugeRow)}));
    // Nothing drawn beyond the script: every pick was taken at once.
    QCOMPARE(asked, (std::vector<int>{10, 10, 10, 10, 10, 4, 10, 12, 10}));
}

void TestBoosterDraw::sameSecondGivesSamePack()
{
    const RowSet set(RealisticSet());
    auto open = [&](int64_t second) {
        TBoosterDraw draw(nullptr, [second] { return second; });
        return draw.Open(0x1, set.rows).Rows;
    };
    QCOMPARE(open(1'765'000'000), open(1'765'000'000));
    std::set<std::vector<int>> distinct;
    for (int s = 0; s < 20; ++s)
        distinct.insert(open(1'765'000'000 + s));
    QVERIFY(distinct.size() > 10);
}

void TestBoosterDraw::unfillableSlotsEnd_data()
{
    QTest::addColumn<int>("setMask");
    QTest::addColumn<QList<int>>("types");   // rarity * 100 + base, one per row
    QTest::addColumn<QList<int>>("ids");      // 0: an ordinary identifier
    QTest::addColumn<int>("normalRows");      // rows of a pack in either layout
    QTest::addColumn<int>("hugeRows");

    // No commons: the commons stay empty, the other slots are filled.
    QTest::newRow("no commons") << 0x1 << QList<int>{202, 202, 201, 402, 802} << QList<int>{0, 0, 0, 0, 0} << 3 << 3;
    // Only barred rare and very rare figures: the rare slot stays empty.
    QTest::newRow("only barred rares")
        << 0x1 << QList<int>{101, 101, 101, 101, 201, 202, 401, 801}
        << QList<int>{0, 0, 0, 0, 0, 0, 131349, 262668} << 6 << 5;
    // The huge layout in a set without huge figures.
    QTest::newRow("no huge figures")
        << 0x20 << QList<int>{101, 102, 101, 201, 202, 402, 802} << QList<int>{0, 0, 0, 0, 0, 0, 0} << 6 << 6;
    // One small common; every other figure is huge.
    QTest::newRow("one common") << 0x1 << QList<int>{101, 208, 408, 808} << QList<int>{0, 0, 0, 0} << 1 << 2;
    QTest::newRow("empty list") << 0x1 << QList<int>{} << QList<int>{} << 0 << 0;
}

void TestBoosterDraw::unfillableSlotsEnd()
{
    QFETCH(int, setMask);
    QFETCH(QList<int>, types);
    QFETCH(QList<int>, ids);
    QFETCH(int, normalRows);
    QFETCH(int, hugeRows);

    std::vector<Fig> figs;
    for (int i = 0; i < types.size(); ++i)
        figs.push_back({types[i] / 100, types[i] % 100, ids[i] ? ids[i] : 900 + i});
    const RowSet set(figs);
    for (int second = 0; second < 200; ++second) {
        TBoosterDraw draw(nullptr, [second] { return int64_t(second); });
        const BoosterPack pack = draw.Open(setMask, set.rows);
        QVERIFY(!pack.Complete);
        QCOMPARE(int(pack.Rows.size()), pack.Layout == BoosterLayout::Huge ? hugeRows : normalRows);
        for (int row : pack.Rows)
            QVERIFY(!IsBarred(set.rows[size_t(row)]->MiniID));
    }
}

void TestBoosterDraw::stuckGeneratorStillEnds()
{
    const RowSet set(RealisticSet());
    TBoosterDraw draw(std::make_unique<StuckRandom>(), [] { return int64_t(0); });
    const BoosterPack pack = draw.Open(0x1, set.rows);
    QVERIFY(!pack.Complete);
    QVERIFY(pack.Rows.size() <= 1);
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestBoosterDraw)
#include "tst_boosterdraw.moc"
