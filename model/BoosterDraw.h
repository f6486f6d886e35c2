#pragma once
// Opening a simulated booster pack: which rows of the catalogue list, as the
// list shows one set, make up one random pack. No widget: the main window
// fills the list, hands its records over and keeps the rows drawn.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

class TMiniatureData;

// random(n) of the draw: a seedable generator whose next value is taken
// modulo n (0 when n is 0). Tests inject their own.
class TBoosterRandom {
public:
    virtual ~TBoosterRandom() = default;
    virtual void Seed(uint32_t seed) = 0;
    virtual int Random(int n) = 0;
};

// The default generator: the same seed gives the same sequence.
class TSeededBoosterRandom : public TBoosterRandom {
public:
    void Seed(uint32_t seed) override;
    int Random(int n) override;

private:
    std::mt19937 m_Engine;
};

enum class BoosterLayout {
    Normal,   // 4 common, 2 uncommon, 1 rare slot
    Huge,     // 3 common, 2 uncommon, 1 rare and 1 huge slot
};

struct BoosterSlotCounts {
    int Common = 0;
    int Uncommon = 0;
    int Rare = 0;
    int Huge = 0;
};

BoosterSlotCounts SlotCountsOf(BoosterLayout layout);

struct BoosterPack {
    BoosterLayout Layout = BoosterLayout::Normal;
    // The accepted row indices in list order (ascending), not in draw order.
    std::vector<int> Rows;
    int RareSlotRarity = 0;    // 4 rare or 8 very rare
    int HugeSlotRarity = 0;    // 2, 4 or 8; drawn also when the layout has no huge slot
    // False when a slot could not be filled because too few distinct rows
    // meet its conditions; that slot holds what could be found.
    bool Complete = true;
};

class TBoosterDraw {
public:
    // The set masks that always take the huge layout.
    static constexpr int kGorvantisSet = 0x20;
    static constexpr int kMyrkesselSet = 0x8;
    static constexpr int kIxenvaleSet = 0x100;
    // Identifiers never drawn for the rare slot.
    static const std::vector<int>& BarredRareIdentifiers();

    using SecondsClock = std::function<int64_t()>;

    // Without a generator the default one is used; without a clock, the
    // current time in whole seconds seeds it.
    explicit TBoosterDraw(std::unique_ptr<TBoosterRandom> random = nullptr,
                          SecondsClock clock = nullptr);
    ~TBoosterDraw();
    TBoosterDraw(const TBoosterDraw&) = delete;
    TBoosterDraw& operator=(const TBoosterDraw&) = delete;

    // The whole draw for a list already filled with the chosen set: seed,
    // choose the layout, seed again, fill the slots.
    BoosterPack Open(int setMask, const std::vector<TMiniatureData*>& rows);

    // The layout for a set mask: the huge layout for the three sets that always
    // have one, else 31 chances in 720 (one random(720) draw), "All Sets"
    // included.
    BoosterLayout ChooseLayout(int setMask);

    // Fills the slots in the order common, uncommon, rare, huge from the
    // generator's current state.
    BoosterPack FillSlots(BoosterLayout layout, const std::vector<TMiniatureData*>& rows);

    TBoosterRandom& Random() { return *m_Random; }

private:
    void SeedFromClock();
    // Accepts up to `count` distinct rows that `fits`; stops short when fewer
    // rows qualify. Returns false when it stopped short.
    bool FillSlot(int count, const std::vector<TMiniatureData*>& rows,
                  const std::function<bool(const TMiniatureData&)>& fits,
                  std::vector<bool>& accepted);

    std::unique_ptr<TBoosterRandom> m_Random;
    SecondsClock m_Clock;
};
