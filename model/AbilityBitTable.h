#pragma once
// The one table of every special ability, trait and Force power a miniature
// can carry. Each row owns exactly one bit of one of the three 64-bit words
// TMiniatureData::AbilitiesMask1..3; no two rows share a bit. Word 1 uses
// bits 1 to 63, word 2 bits 1 to 61, word 3 bits 1 to 27; bit 0 of every
// word has no name.
//
// The query builder makes its 151 ability check boxes from these rows (tab
// by tab, in screen order: column by column from the left, each column top
// to bottom); the custom builder and the squad rules read the same bits.
#include <cstdint>
#include <span>

// One named ability bit.
struct AbilityBitRow {
    const char* ObjectName;   // the check box's objectName, e.g. "DroidCheckBox"
    const char* Caption;      // the text shown, e.g. "Droid"
    int Word;                 // 1, 2 or 3: which AbilitiesMask word
    int Bit;                  // bit number within that word (1 to 63)
    int Tab;                  // index into AbilityTabs()

    // The row's bit as a value of its word.
    constexpr uint64_t Mask() const { return uint64_t(1) << Bit; }
};

// One tab page of ability check boxes.
struct AbilityTab {
    const char* ObjectName;   // e.g. "BasicTabSheet"
    const char* Caption;      // e.g. "Basic"
};

inline constexpr int AbilityBitCount = 151;
inline constexpr int AbilityTabCount = 6;

// Role bits of word 1 that other rules read.
namespace AbilityRole {
inline constexpr uint64_t Unique = uint64_t(1) << 1;
inline constexpr uint64_t NonUnique = uint64_t(1) << 2;
inline constexpr uint64_t Commander = uint64_t(1) << 4;
inline constexpr uint64_t ForceUser = uint64_t(1) << 8;
} // namespace AbilityRole

// All 151 rows, grouped by tab in screen order.
std::span<const AbilityBitRow> AbilityBitTable();
// The six tabs in page order ("Basic" first).
std::span<const AbilityTab> AbilityTabs();

// The row owning bit `bit` of word `word`, or nullptr for a bit without a
// name (bit 0, word 2 bits 62-63, word 3 bits 28-63, or a word not 1-3).
const AbilityBitRow* FindAbilityBit(int word, int bit);
// The row with this caption (exact, case-sensitive), or nullptr.
const AbilityBitRow* FindAbilityCaption(const char* caption);
