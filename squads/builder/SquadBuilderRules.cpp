/*
 * Holds the squad builder rules that need no widget. These are the era and faction button tables
 * with the eras each faction may be picked in, reading of the point value, the test for which
 * records the available list shows, pricing of saved-squad members kept but not shown, and the
 * random picks. Pages read the tables through accessors that return references to static arrays.
 * AvailableRecords runs each list record through IsAvailableForSquad. PriceSavedSquad prices shown
 * and kept members as one list, so both share one total. A random squad draws rows with
 * PickRandomIndex until RandomSquadGuard says to stop.
 */
#include "squads/builder/SquadBuilderRules.h"

#include "catalogue/CatalogueStore.h"
#include "model/CodeTables.h"
#include "squads/SquadStorage.h"

#include <QDateTime>
#include <algorithm>
#include <random>

namespace {

// Rows are in button order, top to bottom. Each Era value also gives its bit through eraBit.
const std::array<SquadEraChoice, 6> kEras = {{
    {"KastovelEraRadioButton", "Kastovel", SquadEra::Kastovel},
    {"QuessarinEraRadioButton", "Quessarin", SquadEra::Quessarin},
    {"KavrenholtEraRadioButton", "Kavrenholt", SquadEra::Kavrenholt},
    {"AldrevinEraRadioButton", "Aldrevin", SquadEra::Aldrevin},
    {"IthkarrenEraRadioButton", "Ithkarren", SquadEra::Ithkarren},
    {"NoEraRadioButton", "Not Applicable", SquadEra::NotApplicable},
}};

// This is the walking order FactionSelectedByEra follows. The screen shows the same buttons in
// kScreenOrder instead.
const std::array<SquadFactionChoice, 11> kFactions = {{
    {"OrrinthRadioButton", "Orrinth", FactionIndex::Orrinth},
    {"VeskaranRadioButton", "Veskaran", FactionIndex::Veskaran},
    {"AldrevinRadioButton", "Aldrevin", FactionIndex::Aldrevin},
    {"DravikRadioButton", "Dravik", FactionIndex::Dravik},
    {"KholvarisRadioButton", "Kholvaris", FactionIndex::Kholvaris},
    {"SarnethiRadioButton", "Sarnethi", FactionIndex::Sarnethi},
    {"RuskarelRadioButton", "Ruskarel", FactionIndex::Ruskarel},
    {"AllFactionsRadioButton", "All Factions", FactionIndex::AllFactions},
    {"MorrakRadioButton", "Morrak", FactionIndex::Morrak},
    {"KastovelRadioButton", "Kastovel", FactionIndex::Kastovel},
    {"VorkellanRadioButton", "Vorkellan", FactionIndex::Vorkellan},
}};

// Orrinth, Veskaran, Kastovel, Aldrevin, Dravik, Morrak, Kholvaris,
// Vorkellan, Sarnethi, Ruskarel, All Factions.
const std::array<int, 11> kScreenOrder = {0, 1, 9, 2, 3, 8, 4, 10, 5, 6, 7};

// Each era's position becomes one bit. For example, Kavrenholt (position 2) gives 4 and
// NotApplicable (position 5) gives 32.
constexpr int eraBit(SquadEra era) { return 1 << int(era); }
constexpr int NoEra = eraBit(SquadEra::NotApplicable);

// The eras in which a faction's button is enabled; factions not listed
// (Ruskarel, All Factions) are enabled in all of them.
struct EraRule {
    const char* Faction;
    int Eras;
};
// Dravik's mask is every bit except Kastovel's, so Dravik is enabled everywhere but the Kastovel
// era. Every other row includes NoEra, so each listed faction is enabled when no era applies.
const EraRule kEraRules[] = {
    {"Orrinth", eraBit(SquadEra::Kavrenholt) | NoEra},
    {"Veskaran", eraBit(SquadEra::Quessarin) | NoEra},
    {"Kholvaris", eraBit(SquadEra::Quessarin) | NoEra},
    {"Dravik", ~eraBit(SquadEra::Kastovel)},
    {"Aldrevin", eraBit(SquadEra::Ithkarren) | eraBit(SquadEra::Aldrevin) | NoEra},
    {"Sarnethi", eraBit(SquadEra::Ithkarren) | NoEra},
    {"Kastovel", eraBit(SquadEra::Kastovel) | NoEra},
    {"Morrak", eraBit(SquadEra::Kastovel) | NoEra},
    {"Vorkellan", eraBit(SquadEra::Kastovel) | NoEra},
};

} // namespace

const std::array<SquadEraChoice, 6>& SquadEraChoices() { return kEras; }
const std::array<SquadFactionChoice, 11>& SquadFactionChoices() { return kFactions; }
const std::array<int, 11>& SquadFactionScreenOrder() { return kScreenOrder; }

// The first rule with this caption decides, and a caption with no rule is enabled. For example,
// Orrinth in Quessarin gives (4|32) & 2 = 0, so Orrinth is disabled.
bool IsFactionEnabledInEra(const QString& factionCaption, SquadEra era)
{
    for (const EraRule& rule : kEraRules)
        if (factionCaption == QLatin1String(rule.Faction))
            return (rule.Eras & eraBit(era)) != 0;
    return true;
}

// For example, in Quessarin Orrinth is disabled, so Veskaran is returned. In the Kastovel era
// every faction before Ruskarel is disabled, so Ruskarel is returned. Ruskarel has no rule, so the
// loop returns for every era before reaching the empty string.
QString FactionSelectedByEra(SquadEra era)
{
    for (const SquadFactionChoice& f : kFactions) {
        const QString caption = QString::fromLatin1(f.Caption);
        if (IsFactionEnabledInEra(caption, era))
            return caption;
    }
    return QString();
}

bool CanExcludeRuskarel(const QString& factionCaption)
{
    return factionCaption != QLatin1String("Ruskarel") && factionCaption != QLatin1String("All Factions");
}

const QStringList& SelectedFactionTestOrder()
{
    static const QStringList order = {
        QStringLiteral("Ruskarel"), QStringLiteral("Dravik"),    QStringLiteral("Orrinth"),
        QStringLiteral("Veskaran"), QStringLiteral("Morrak"),    QStringLiteral("Vorkellan"),
        QStringLiteral("Kastovel"), QStringLiteral("Kholvaris"), QStringLiteral("Aldrevin"),
        QStringLiteral("Sarnethi"),
    };
    return order;
}

// For example, "0" parses as 0 and becomes "", "12a" fails to parse and becomes "12", and "250" is
// kept.
QString TypedSquadValueText(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (text.isEmpty() || (ok && value != 0))
        return text;
    return text.left(text.size() - 1);
}

// For example, "250" gives 250, while "0", "10000" and "12a" all return false and leave *value
// untouched.
bool ReadSquadValue(const QString& text, int* value)
{
    if (text.isEmpty()) {
        *value = DefaultSquadValue;
        return true;
    }
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < 1 || v > MaxSquadValue)
        return false;
    *value = v;
    return true;
}

MiniatureQuery AvailableListQuery(const MiniatureQuery& filter, bool allMiniatures)
{
    MiniatureQuery q = filter;
    // The faction mask is opened fully here. The filter's own mask is still applied, but through
    // IsFactionEligible in IsAvailableForSquad.
    q.FactionMask = FactionIDBits::All;
    q.Ownership = allMiniatures ? OwnershipFilter::All : OwnershipFilter::Owned;
    return q;
}

bool IsAvailableForSquad(const TMiniatureData& record, const MiniatureMatcher& matcher,
                         const SquadFactionMasks& masks, int factionFilter,
                         const SquadMemberList& members, int remainingPoints)
{
    // Widened to qint64 so that the remaining points plus the allowance cannot overflow int.
    // Because && short-circuits, the matcher and the faction test run only for records that fit
    // the points and clash with no unique member.
    return qint64(record.PlayCost) <= qint64(remainingPoints) + AvailableFillAllowance
           && !HasUniqueConflict(members, record.MiniID, record.UniqueIdentifier)
           && matcher(record)
           && IsFactionEligible(masks, factionFilter, record.Name, record.AbilitiesMask1, record.FactionID);
}

SquadMemberList AvailableRecords(const TMiniatureList& list, const MiniatureQuery& filter,
                                 bool allMiniatures, const SquadFactionMasks& masks,
                                 const SquadMemberList& members, int remainingPoints)
{
    const MiniatureMatcher matcher(AvailableListQuery(filter, allMiniatures));
    SquadMemberList out;
    for (int i = 0; i < list.Count(); ++i) {
        const TMiniatureData* r = list.Items(i);
        // Null entries are skipped, and list order is kept.
        if (r && IsAvailableForSquad(*r, matcher, masks, filter.FactionMask, members, remainingPoints))
            out.push_back(r);
    }
    return out;
}

KeptMembers ResolveKeptMembers(const std::vector<int>& memberIds, const TMiniatureList& leftOut)
{
    KeptMembers kept;
    std::vector<int> unknown;
    for (const TMiniatureData* r : ResolveSquadMembers(memberIds, leftOut, &unknown))
        kept.Known.push_back(r);
    kept.Unknown = int(unknown.size());
    return kept;
}

KeptMembers LeftOutMembers::Resolve(const CatalogueOptions* options, const std::vector<int>& memberIds)
{
    // With no ids, nothing is read and an empty result is returned.
    if (memberIds.empty())
        return {};
    // The left-out list is read at most once until Forget. A call without options leaves m_Read
    // false, so a later call that has options still reads it.
    if (!m_Read && options) {
        LoadLeftOutMiniatures(*options, m_List);
        m_Read = true;
    }
    return ResolveKeptMembers(memberIds, m_List);
}

void LeftOutMembers::Forget()
{
    m_List.Clear();
    m_Read = false;
}

SquadMemberList WholeSquad(const SquadMemberList& shown, const SquadMemberList& kept)
{
    SquadMemberList whole = shown;
    // Shown members come first and kept ones last. KeptMembersTotals depends on this order,
    // because it takes the kept members' costs from the tail.
    whole.insert(whole.end(), kept.begin(), kept.end());
    return whole;
}

KeptTotals KeptMembersTotals(const SquadMemberList& kept, const std::vector<std::optional<int>>& wholeCosts)
{
    // The index where the kept members start in wholeCosts. For example, 5 costs and 2 kept give
    // first = 3, so kept[0] uses costs[3]. When wholeCosts is shorter than kept, first is 0 and
    // missing entries fall back to PlayCost.
    const size_t first = wholeCosts.size() >= kept.size() ? wholeCosts.size() - kept.size() : 0;
    KeptTotals totals;
    for (size_t i = 0; i < kept.size(); ++i) {
        const TMiniatureData* r = kept[i];
        if (!r)
            continue;
        const std::optional<int> cost = first + i < wholeCosts.size() ? wholeCosts[first + i] : std::nullopt;
        // A cost without a value, meaning no modifier applied, falls back to the catalogue
        // PlayCost.
        totals.Cost = AddToBudget(totals.Cost, cost ? *cost : r->PlayCost);
        totals.HitPoints = AddToBudget(totals.HitPoints, r->HitPoints);
        totals.ForcePoints = AddToBudget(totals.ForcePoints, r->ForcePoints);
    }
    return totals;
}

PricedSquad PriceSavedSquad(const SquadMemberList& shown, const SquadMemberList& kept, CostRounding rounding)
{
    const std::vector<std::optional<int>> costs = ApplyCostModifiers(WholeSquad(shown, kept), rounding);
    PricedSquad priced;
    // Takes the first shown.size() costs. The resize pads with empty values if the cost list came
    // back shorter.
    priced.ShownCosts.assign(costs.begin(), costs.begin() + std::ptrdiff_t(std::min(costs.size(), shown.size())));
    priced.ShownCosts.resize(shown.size());
    priced.Kept = KeptMembersTotals(kept, costs);
    return priced;
}

namespace {

// Whether the totals count the members not shown (unknown of count with
// costs not known).
QString totalsCountText(int count, int unknown)
{
    // The unknown count is clamped to the range 0 to count. For example, count 3 with unknown 1
    // gives " The totals count 2 of them and leave out 1 whose cost is not known."
    unknown = std::clamp(unknown, 0, count);
    if (unknown == 0)
        return count == 1 ? QStringLiteral(" The totals count it.") : QStringLiteral(" The totals count them.");
    if (unknown == count)
        return count == 1 ? QStringLiteral(" Its cost is not known: the totals leave it out.")
                          : QStringLiteral(" Their costs are not known: the totals leave them out.");
    return QStringLiteral(" The totals count %1 of them and leave out %2 whose %3 not known.")
        .arg(count - unknown)
        .arg(unknown)
        .arg(unknown == 1 ? QStringLiteral("cost is") : QStringLiteral("costs are"));
}

} // namespace

QString KeptMembersText(int kept, int unknown)
{
    const QString text = MembersNotShownText(kept, true);
    // An empty text from MembersNotShownText gets no totals sentence appended.
    return text.isEmpty() ? text : text + totalsCountText(kept, unknown);
}

QString NotShownMembersText(int count, int unknown)
{
    const QString text = MembersNotShownText(count);
    return text.isEmpty() ? text : text + totalsCountText(count, unknown);
}

RandomDraw ClockSeededDraw()
{
    // The engine is held in a shared_ptr, so every copy of the returned function advances one
    // shared state. Two calls within the same millisecond get identical sequences.
    auto engine = std::make_shared<std::mt19937>(
        static_cast<std::mt19937::result_type>(QDateTime::currentMSecsSinceEpoch()));
    return [engine](int bound) {
        // A bound of 0 or less yields 0 instead of an invalid distribution.
        return bound <= 0 ? 0 : std::uniform_int_distribution<int>(0, bound - 1)(*engine);
    };
}

int PreferredRandomFactions(int ownFactions)
{
    // For example, Orrinth|Ruskarel gives Orrinth, while exactly Ruskarel or All comes back
    // unchanged.
    if (ownFactions == FactionIDBits::Ruskarel || ownFactions == FactionIDBits::All)
        return ownFactions;
    return ownFactions & ~FactionIDBits::Ruskarel;
}

bool HasFactionAvailable(const SquadMemberList& available, int factionMask)
{
    // Exact equality is required here; sharing a single bit is not enough.
    for (const TMiniatureData* r : available)
        if (r && r->FactionID == factionMask)
            return true;
    return false;
}

int PickRandomIndex(const SquadMemberList& available, int usedPoints, int remainingPoints,
                    int ownFactions, const RandomDraw& draw)
{
    const int rows = int(available.size());
    if (rows == 0)
        return -1;
    // qBound keeps a scripted draw that returns out-of-range values on a valid row.
    const auto drawRow = [&] { return qBound(0, draw(rows), rows - 1); };
    const int preferred = PreferredRandomFactions(ownFactions);
    // The draw is unrestricted when nothing is preferred, when the remaining points do not exceed
    // the used ones, or when no row has exactly the preferred mask.
    if (preferred == 0 || remainingPoints <= usedPoints || !HasFactionAvailable(available, preferred))
        return drawRow();
    const auto fits = [&](int index) {
        const TMiniatureData* r = available[size_t(index)];
        return r && (r->FactionID & preferred) != 0;
    };
    // A fair generator finds a preferred row long before this bound; a
    // scripted one that never does must not hang the page.
    const int attempts = 64 * rows + 64;
    for (int i = 0; i < attempts; ++i) {
        const int index = drawRow();
        if (fits(index))
            return index;
    }
    for (int i = 0; i < rows; ++i)
        if (fits(i))
            return i;
    return drawRow();
}

RandomSquadGuard::RandomSquadGuard(int maxPicks)
    : m_maxPicks(maxPicks)
{
}

void RandomSquadGuard::NotePick(const TMiniatureData* record, bool progressed)
{
    ++m_picks;
    // Progress empties the tried set, so every row may be tried again. A pick without progress
    // only records that record as tried.
    if (progressed)
        m_tried.clear();
    else
        m_tried.insert(record);
}

bool RandomSquadGuard::ShouldStop(const SquadMemberList& available) const
{
    // Stops on an empty list or at the pick limit. Otherwise it stops only when every listed
    // record has been tried since the last progress.
    if (available.empty() || m_picks >= m_maxPicks)
        return true;
    for (const TMiniatureData* r : available)
        if (!m_tried.count(r))
            return false;
    return true;
}

int RandomSquadPickLimit(int availableRows)
{
    // For example, 30 rows allow 1600 picks.
    return 1000 + 20 * availableRows;
}
