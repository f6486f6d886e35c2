/*
 * Decides whether a miniature record passes a query. MiniatureMatcher keeps a copy of the query
 * and a case-insensitive QStringMatcher built once from its phrase, so testing many records does
 * not rebuild the phrase search. MatchesQuery builds a new matcher on every call. MatchesQueryText
 * and MatchesAbilities offer the phrase and ability tests on their own.
 */
#include "model/MiniatureFilter.h"

#include "model/MiniatureData.h"

MiniatureQuery MiniatureQuery::ForSets(int setMask)
{
    MiniatureQuery q;
    q.SetMask = setMask;
    return q;
}

MiniatureQuery MiniatureQuery::ForFactions(int factionMask)
{
    MiniatureQuery q;
    q.FactionMask = factionMask;
    return q;
}

bool MatchesAbilities(uint64_t r1, uint64_t r2, uint64_t r3,
                      uint64_t f1, uint64_t f2, uint64_t f3, bool matchAll)
{
    if (matchAll)
        return (r1 & f1) == f1 && (r2 & f2) == f2 && (r3 & f3) == f3;
    // Match-any needs one shared bit in any word: r1 0b110 with f1 0b100 passes. Zero filters in
    // all three words pass nothing.
    return (r1 & f1) != 0 || (r2 & f2) != 0 || (r3 & f3) != 0;
}

bool MatchesQueryText(const TMiniatureData& record, const QString& phrase)
{
    if (phrase.isEmpty())
        return true;
    return record.Name.contains(phrase, Qt::CaseInsensitive)
           || record.SpecialAbilities.contains(phrase, Qt::CaseInsensitive);
}

bool MatchesQuery(const TMiniatureData& record, const MiniatureQuery& query)
{
    return MiniatureMatcher(query)(record);
}

MiniatureMatcher::MiniatureMatcher(const MiniatureQuery& query)
    : m_query(query)
    , m_phrase(query.Phrase, Qt::CaseInsensitive)
{
}

bool MiniatureMatcher::matchesText(const TMiniatureData& record) const
{
    // An empty phrase passes every record.
    if (m_query.Phrase.isEmpty())
        return true;
    return m_phrase.indexIn(record.Name) >= 0 || m_phrase.indexIn(record.SpecialAbilities) >= 0;
}

bool MiniatureMatcher::operator()(const TMiniatureData& record) const
{
    const MiniatureQuery& query = m_query;
    // Each mask test passes when the record's ID shares at least one bit with the mask. The
    // default -1 masks pass any nonzero ID, but an ID of 0 fails.
    if ((query.SetMask & record.SetID) == 0)
        return false;
    if ((query.FactionMask & record.FactionID) == 0)
        return false;
    if ((query.BaseMask & record.Base) == 0)
        return false;
    if (!MatchesAbilities(record.AbilitiesMask1, record.AbilitiesMask2, record.AbilitiesMask3,
                          query.AbilityFilter1, query.AbilityFilter2, query.AbilityFilter3,
                          query.MatchAll))
        return false;
    if (!matchesText(record))
        return false;
    if ((query.RarityMask & record.Type) == 0)
        return false;
    // Any nonzero count counts as owned, a negative one included. All (-1) has both bits set, so
    // it passes either.
    const int ownedBit = record.InventoryCount != 0 ? OwnershipFilter::Owned : OwnershipFilter::NotOwned;
    return (query.Ownership & ownedBit) != 0;
}
