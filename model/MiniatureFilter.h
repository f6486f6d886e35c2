#pragma once
// The one matching rule of every miniature query: the main list, the query
// builder's result, the squad builder's available list, the trade list and
// the inventory overview all decide with it which records they show.
#include <QString>
#include <QStringMatcher>
#include <cstdint>

class TMiniatureData;

// Ownership filter bits: 1 passes owned records, 2 records not owned.
namespace OwnershipFilter {
inline constexpr int Owned = 1;
inline constexpr int NotOwned = 2;
inline constexpr int All = -1;
} // namespace OwnershipFilter

inline constexpr uint64_t AllAbilities = ~uint64_t(0);

// A query, in the order the query builder hands its fields out.
struct MiniatureQuery {
    int SetMask = -1;
    QString Phrase;                 // empty, or 3 to 64 characters
    bool MatchAll = false;          // all filter bits (true) or any (false)
    int BaseMask = -1;
    int RarityMask = -1;
    int Ownership = OwnershipFilter::All;
    uint64_t AbilityFilter3 = AllAbilities;
    uint64_t AbilityFilter2 = AllAbilities;
    uint64_t AbilityFilter1 = AllAbilities;
    int FactionMask = -1;

    // A set's list: every faction, any ability, every other mask open.
    static MiniatureQuery ForSets(int setMask);
    // A faction's list across all sets.
    static MiniatureQuery ForFactions(int factionMask);
};

// The ability test over the three words: in match-all mode every filter bit
// must be set in the record, in match-any mode at least one filter bit of
// one word. So match-any with empty filters passes nothing, and a record
// without any ability bit passes match-any with no filter at all.
bool MatchesAbilities(uint64_t r1, uint64_t r2, uint64_t r3,
                      uint64_t f1, uint64_t f2, uint64_t f3, bool matchAll);

// The phrase test: an empty phrase passes; otherwise the phrase (not trimmed)
// must occur, without regard to case, in the name or in the abilities text,
// whose markup is searched as well.
bool MatchesQueryText(const TMiniatureData& record, const QString& phrase);

// The whole rule, tested in the order set, faction, base, abilities, phrase,
// rarity, ownership.
bool MatchesQuery(const TMiniatureData& record, const MiniatureQuery& query);

// The same rule for many records: the phrase search is prepared once.
class MiniatureMatcher {
public:
    explicit MiniatureMatcher(const MiniatureQuery& query);
    bool operator()(const TMiniatureData& record) const;

private:
    bool matchesText(const TMiniatureData& record) const;

    MiniatureQuery m_query;
    QStringMatcher m_phrase;
};
