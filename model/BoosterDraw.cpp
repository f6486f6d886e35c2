/*
 * Draws a booster pack from a set's rows. The layout is chosen first, Huge or Normal, then the
 * pack is filled slot by slot: commons, uncommons, one rare or very rare, and, in the Huge layout,
 * one huge-base figure. Rows taken by one slot cannot be taken again. The pack lists the accepted
 * row indices and says whether every slot got its full count. The random source and the clock can
 * be supplied; the defaults are a seeded generator and the current second.
 */
#include "model/BoosterDraw.h"

#include "model/MiniatureData.h"

#include <QDateTime>
#include <algorithm>

namespace {

// The rarity values are compared with a record's Type. kHugeBase is compared with its Base.
constexpr int kCommon = 1;
constexpr int kUncommon = 2;
constexpr int kRare = 4;
constexpr int kVeryRare = 8;
constexpr int kHugeBase = 8;

// A generator that never hits some index must not hang the window; a real
// one reaches every qualifying row long before this many draws.
constexpr int64_t kMinAttempts = 100000;
// The attempt limit grows with the rows: 300 rows allow 300,000 draws.
constexpr int64_t kAttemptsPerRow = 1000;

bool IsBarred(int miniId)
{
    const auto& barred = TBoosterDraw::BarredRareIdentifiers();
    return std::find(barred.begin(), barred.end(), miniId) != barred.end();
}

} // namespace

void TSeededBoosterRandom::Seed(uint32_t seed)
{
    m_Engine.seed(seed);
}

// Reduces the engine's output modulo n, giving 0 to n-1. An n of zero or less gives 0 instead of
// dividing by zero.
int TSeededBoosterRandom::Random(int n)
{
    if (n <= 0)
        return 0;
    return static_cast<int>(m_Engine() % static_cast<uint32_t>(n));
}

BoosterSlotCounts SlotCountsOf(BoosterLayout layout)
{
    // Both layouts total seven figures. The Huge layout trades one common for the huge slot.
    if (layout == BoosterLayout::Huge)
        return {3, 2, 1, 1};
    return {4, 2, 1, 0};
}

const std::vector<int>& TBoosterDraw::BarredRareIdentifiers()
{
    // Calderune 10 and 21, Pellaric 12 and 45, Tolvaran 15 and 32.
    static const std::vector<int> barred = {65802, 131349, 262668, 524845, 263183, 525344};
    return barred;
}

TBoosterDraw::TBoosterDraw(std::unique_ptr<TBoosterRandom> random, SecondsClock clock)
    : m_Random(random ? std::move(random) : std::make_unique<TSeededBoosterRandom>())
    , m_Clock(clock ? std::move(clock) : SecondsClock([] { return QDateTime::currentSecsSinceEpoch(); }))
{
}

TBoosterDraw::~TBoosterDraw() = default;

void TBoosterDraw::SeedFromClock()
{
    // Only the low 32 bits of the second count are used as the seed.
    m_Random->Seed(static_cast<uint32_t>(m_Clock()));
}

BoosterPack TBoosterDraw::Open(int setMask, const std::vector<TMiniatureData*>& rows)
{
    // Both steps are reseeded from the clock, so with a seeded generator, two opens in the same
    // second over the same rows give the same pack.
    SeedFromClock();
    const BoosterLayout layout = ChooseLayout(setMask);
    SeedFromClock();
    return FillSlots(layout, rows);
}

BoosterLayout TBoosterDraw::ChooseLayout(int setMask)
{
    if (setMask == kGorvantisSet || setMask == kMyrkesselSet || setMask == kIxenvaleSet)
        return BoosterLayout::Huge;
    // 31 of the 720 possible values give Huge, about 4.3%. The three sets named above always get
    // Huge.
    return m_Random->Random(720) < 31 ? BoosterLayout::Huge : BoosterLayout::Normal;
}

BoosterPack TBoosterDraw::FillSlots(BoosterLayout layout, const std::vector<TMiniatureData*>& rows)
{
    BoosterPack pack;
    pack.Layout = layout;
    const BoosterSlotCounts counts = SlotCountsOf(layout);
    std::vector<bool> accepted(rows.size(), false);

    auto ofRarity = [](int rarity) {
        // Huge-base figures are kept out of the ordinary slots, so they can enter only through the
        // huge slot.
        return [rarity](const TMiniatureData& m) { return m.Type == rarity && m.Base != kHugeBase; };
    };

    // Each FillSlot call comes before the && complete, so a slot that falls short never stops the
    // later slots from being drawn.
    bool complete = FillSlot(counts.Common, rows, ofRarity(kCommon), accepted);
    complete = FillSlot(counts.Uncommon, rows, ofRarity(kUncommon), accepted) && complete;

    // One draw in four makes the rare slot very rare.
    pack.RareSlotRarity = m_Random->Random(4) == 3 ? kVeryRare : kRare;
    const int rare = pack.RareSlotRarity;
    complete = FillSlot(counts.Rare, rows,
                        [rare](const TMiniatureData& m) {
                            // The barred identifiers are excluded only from this slot.
                            return m.Type == rare && m.Base != kHugeBase && !IsBarred(m.MiniID);
                        },
                        accepted)
        && complete;

    const int r = m_Random->Random(12);
    // With r from 0 to 11: 0 to 6 gives uncommon (7 in 12), 7 to 10 gives rare (4 in 12), and 11
    // gives very rare (1 in 12).
    pack.HugeSlotRarity = r > 10 ? kVeryRare : (r < 7 ? kUncommon : kRare);
    const int huge = pack.HugeSlotRarity;
    complete = FillSlot(counts.Huge, rows,
                        [huge](const TMiniatureData& m) { return m.Type == huge && m.Base == kHugeBase; },
                        accepted)
        && complete;

    // The indices come out in row order, not in the order they were drawn.
    for (size_t i = 0; i < accepted.size(); ++i)
        if (accepted[i])
            pack.Rows.push_back(static_cast<int>(i));
    pack.Complete = complete;
    return pack;
}

bool TBoosterDraw::FillSlot(int count, const std::vector<TMiniatureData*>& rows,
                            const std::function<bool(const TMiniatureData&)>& fits,
                            std::vector<bool>& accepted)
{
    if (count <= 0)
        return true;

    // Null rows and rows already taken by any slot never qualify.
    auto qualifies = [&](size_t i) { return !accepted[i] && rows[i] && fits(*rows[i]); };

    // The random search can only end when enough distinct rows qualify; a slot
    // that cannot be filled takes what there is and the pack stays short.
    int available = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (qualifies(i))
            ++available;
    const int wanted = std::min(count, available);

    const int rowCount = static_cast<int>(rows.size());
    const int64_t maxAttempts = std::max<int64_t>(kMinAttempts, kAttemptsPerRow * rowCount);
    int taken = 0;
    for (int64_t attempt = 0; taken < wanted && attempt < maxAttempts; ++attempt) {
        const int index = m_Random->Random(rowCount);
        // A generator that returns an index outside the rows just wastes that attempt.
        if (index < 0 || index >= rowCount)
            continue;
        if (qualifies(static_cast<size_t>(index))) {
            accepted[static_cast<size_t>(index)] = true;
            ++taken;
        }
    }
    // This compares with count, not wanted, so a slot short of qualifying rows reports false.
    return taken == count;
}
