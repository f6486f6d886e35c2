#pragma once
// The squad builder's own rules, without a widget: the result codes of its
// pages, the era and faction choices of page 2 with the factions each era
// allows, the reading of the point value, the records the available list of
// page 4 shows, and the picks of a random squad with the guard that ends it.
// The squad rules themselves (faction masks, joining, uniqueness, pruning)
// are squads/SquadRules.h; the matching of a query is model/MiniatureFilter.h.
#include "model/MiniatureData.h"
#include "model/MiniatureFilter.h"
#include "squads/CostModifiers.h"
#include "squads/SquadRules.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

struct CatalogueOptions;

// The value every wizard page's Execute returns.
enum PageResult { PageCancel = 1, PageBack = 2, PageNext = 3, PageFinish = 4 };

// ---- Page 2: eras and factions ---------------------------------------------

enum class SquadEra { Kastovel, Quessarin, Kavrenholt, Aldrevin, Ithkarren, NotApplicable };

struct SquadEraChoice {
    const char* RadioName;
    const char* Caption;
    SquadEra Era;
};
// The six era buttons, top to bottom.
const std::array<SquadEraChoice, 6>& SquadEraChoices();

struct SquadFactionChoice {
    const char* RadioName;
    const char* Caption;    // also the faction text stored with the squad
    int FactionId;          // FactionIndex: picture beside the button; 0 all factions
};
// The eleven faction buttons in the order the era rule walks them.
const std::array<SquadFactionChoice, 11>& SquadFactionChoices();
// The same buttons as the page shows them, top to bottom (indexes into
// SquadFactionChoices()).
const std::array<int, 11>& SquadFactionScreenOrder();

// Is the faction's button enabled while the era is chosen. Ruskarel and All
// Factions are enabled in every era.
bool IsFactionEnabledInEra(const QString& factionCaption, SquadEra era);
// The faction an era selects: the first enabled button in walking order.
QString FactionSelectedByEra(SquadEra era);
// Is the Ruskarel exclusion meaningful for this faction (not for a Ruskarel
// or an all-factions squad).
bool CanExcludeRuskarel(const QString& factionCaption);
// The order in which the selected faction button is looked for; a page with
// none of these selected stands for "All Factions".
const QStringList& SelectedFactionTestOrder();

// ---- Page 2: the point value -----------------------------------------------

inline constexpr int DefaultSquadValue = 100;
inline constexpr int MaxSquadValue = 9999;
// The value box's text after the player typed: a text that reads as 0 or as
// no number at all loses its last character, so the first digit cannot be 0
// and letters are refused as they are typed.
QString TypedSquadValueText(const QString& text);
// The value of the box at Next: an empty box gives 100; otherwise the text
// must be a whole number from 1 to 9999 (false for anything else, such as a
// pasted negative number).
bool ReadSquadValue(const QString& text, int* value);

// ---- Page 4: the available list --------------------------------------------

// The query the available list applies for a filter: the filter's masks,
// phrase and match mode, the ownership the page's range gives (owned records
// only unless all miniatures are included), and no faction mask: the squad's
// faction rules decide factions (IsAvailableForSquad).
MiniatureQuery AvailableListQuery(const MiniatureQuery& filter, bool allMiniatures);

// Does the record belong in the available list: it costs at most the
// remaining points + 5, clashes with no unique member, passes the matcher of
// AvailableListQuery and is faction-eligible under the filter's faction mask.
bool IsAvailableForSquad(const TMiniatureData& record, const MiniatureMatcher& matcher,
                         const SquadFactionMasks& masks, int factionFilter,
                         const SquadMemberList& members, int remainingPoints);

// The records of the list, in list order, that the available list shows.
SquadMemberList AvailableRecords(const TMiniatureList& list, const MiniatureQuery& filter,
                                 bool allMiniatures, const SquadFactionMasks& masks,
                                 const SquadMemberList& members, int remainingPoints);

// ---- Page 4: the members kept but not shown --------------------------------

// The members of a saved squad that the page keeps without showing them,
// their sets not being loaded: the records found for them among the
// miniatures the catalogue leaves out (LoadLeftOutMiniatures), in stored
// order, the first record of an identifier as a search of the whole
// catalogue finds it; and how many match no record there either (a
// set-data file gone, a custom miniature deleted), whose costs cannot be
// known.
struct KeptMembers {
    SquadMemberList Known;
    int Unknown = 0;
};
KeptMembers ResolveKeptMembers(const std::vector<int>& memberIds, const TMiniatureList& leftOut);

// The miniatures the catalogue leaves out, as a window that shows saved
// squads needs them: read from the catalogue's options the first time a
// squad has members not shown, and kept until Forget() (the window closes,
// or a new run opens it). Without options nothing is read, and every
// member not shown counts as unknown.
class LeftOutMembers {
public:
    KeptMembers Resolve(const CatalogueOptions* options, const std::vector<int>& memberIds);
    void Forget();

private:
    TMiniatureList m_List;
    bool m_Read = false;
};

// The shown members followed by the kept ones of known records: the squad
// as its costs, uniqueness and joining are judged.
SquadMemberList WholeSquad(const SquadMemberList& shown, const SquadMemberList& kept);

// What the kept members add to the page's totals: each priced in the whole
// squad by the builder's cost modifiers (its catalogue cost where none
// applies), with its hit points and force points. wholeCosts are the whole
// squad's costs as ApplyCostModifiers(WholeSquad(shown, kept),
// CostRounding::Up) gives them, the kept members' last: the page prices its
// shown rows from the same list.
struct KeptTotals {
    int Cost = 0;
    int HitPoints = 0;
    int ForcePoints = 0;
};
KeptTotals KeptMembersTotals(const SquadMemberList& kept, const std::vector<std::optional<int>>& wholeCosts);

// A saved squad priced where only its loaded members are shown (page 3, the
// squad viewer): the whole squad, shown and kept members, is judged by the
// cost modifiers with the window's rounding, so that the squad has one total
// wherever it is shown. ShownCosts has one entry per shown member, in order
// (no value where no rule fits: the catalogue cost then stands); Kept is
// what the kept members add, each priced from its own place in the whole
// squad.
struct PricedSquad {
    std::vector<std::optional<int>> ShownCosts;
    KeptTotals Kept;
};
PricedSquad PriceSavedSquad(const SquadMemberList& shown, const SquadMemberList& kept, CostRounding rounding);

// What a window that only shows a saved squad says of the members it does
// not show (count of them, unknown of those whose costs are not known):
// how many, why, and whether the totals count them. Empty for none.
QString NotShownMembersText(int count, int unknown);

// What the page says under the squad list of the members it keeps without
// showing (kept of them, unknown of those with costs not known): how many,
// why, that saving keeps them, and whether the totals count them. Empty for
// none.
QString KeptMembersText(int kept, int unknown);

// Activations of the members; 0 for a list without rows.
// (CountActivations of squads/SquadRules.h.)

// ---- Page 4: the random squad ----------------------------------------------

// A uniform draw from 0 to bound - 1 (bound > 0).
using RandomDraw = std::function<int(int bound)>;
// A draw from a generator seeded from the clock.
RandomDraw ClockSeededDraw();

// The faction mask a random squad prefers: the squad's own factions without
// Ruskarel, except for a Ruskarel or an all-factions squad.
int PreferredRandomFactions(int ownFactions);
// Does an available row's record have exactly this faction mask.
bool HasFactionAvailable(const SquadMemberList& available, int factionMask);
// The index of the row to try next. While the remaining points exceed the
// used ones and a row of exactly the preferred faction is listed, only rows
// sharing a faction bit with it are drawn; otherwise any row. -1 for an
// empty list. A preferred mask of 0 prefers nothing. The draws for a
// preferred row are bounded: after many misses the first such row is taken.
int PickRandomIndex(const SquadMemberList& available, int usedPoints, int remainingPoints,
                    int ownFactions, const RandomDraw& draw);

// Ends a random squad. The list only empties through pruning after adds
// that spend points; a list whose rows may not join, or an add that costs
// nothing after the cost modifiers, would keep the picks going for ever.
// The guard stops once every listed row has been tried without progress
// since the last add that spent points or shortened the list, or after a
// fixed number of picks.
class RandomSquadGuard {
public:
    explicit RandomSquadGuard(int maxPicks);
    // One pick of that record; progressed when the add spent points or
    // shortened the available list.
    void NotePick(const TMiniatureData* record, bool progressed);
    bool ShouldStop(const SquadMemberList& available) const;
    int Picks() const { return m_picks; }

private:
    int m_maxPicks;
    int m_picks = 0;
    std::unordered_set<const TMiniatureData*> m_tried;
};
// The pick limit for an available list of that many rows.
int RandomSquadPickLimit(int availableRows);
