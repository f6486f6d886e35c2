// The Voidclash starship set and its promotional reprints. Pelloran ships are
// 1 to 30, Gravunde ships 31 to 60; within a side they run by class, then by
// name. Every ship text is an English literal whatever the language: the form
// is handed on and never used. Identifiers take the word form.
#include "catalogue/CatalogueLoaders.h"
#include "model/CodeTables.h"
#include "model/RegistryFunctions.h"

#include <QStringList>
#include <map>
#include <utility>

namespace {

// Marks a ship without point defense. appendShip then sets neither PointDefense nor
// ReducedPointDefense, so the row's ReducedPointDefense is ignored. All class 3 and class 4 rows
// have it except Rustcoil Prowler (43), whose point defense is 2.
constexpr int kNoPointDefense = -1;

// One ship of the set. Weapons are "Name/attack/damage[/note]" joined by ';';
// abilities are keys of kAbilities joined by ','. The reduced side keeps the
// weapons and abilities with weaker numbers (see reducedWeapon) and the
// row's own reduced hull, point defense and defenses.
struct ShipRow {
    // Runs 1 to 60 in table order, so a Number is also its index plus one; LoadVoidclashPromos
    // relies on this when it reads kVoidclash[Reprints - 1]. Numbers up to 30 make a Pelloran ship
    // and higher ones a Gravunde ship, and the Number picks the picture.
    int Number;
    const char* Name;
    int Class;
    // Copied to the ship's Type.
    int Rarity;
    // 1 or 0, copied to IsUnique. The "unique" ability key must be listed separately in Abilities.
    int Unique;
    int Cost;
    // Full-strength hull. Every class 4 row but the two gunboats has ReducedHull 0.
    int Hull;
    // Used for both the full and the reduced command, since the reduced side never changes it.
    const char* Command;
    int PointDefense;          // kNoPointDefense: the ship has none
    int ReducedPointDefense;
    int ReducedHull;           // 0: the ship has no reduced side
    // Defenses on the full side. sideText shows each as 2 lower on the reduced side.
    int Front, Sides, Rear;
    const char* Weapons;
    const char* Abilities;
};

// One rules entry. abilityEntry finds it by an exact, case-sensitive match of Key against one
// comma-separated item of ShipRow::Abilities.
struct AbilityText {
    const char* Key;
    const char* Name;
    const char* Rules;         // empty: the entry is the bare name
};

// Searched from the top for each ability of each side text. Rules strings may hold <B> markup,
// which goes into the card HTML unchanged.
const AbilityText kAbilities[] = {
    {"unique", "Unique", ""},
    {"screen", "Deflector Screen", "Reduce the damage of each attack against this ship by 10."},
    {"grapple", "Grapple Beam", "Once per round, move an enemy class 4 ship within 2 squares 1 square in any direction."},
    {"bay", "Launch Bay", "Once per battle, place a class 4 ship of your side costing 20 or less adjacent to this ship."},
    {"evasive", "Evasive", "Attacks against this ship from more than 6 squares away take -4."},
    {"swarm", "Swarm Tactics", "+2 on attacks against an enemy ship that another ship of your side is adjacent to."},
    {"sensors", "Long-Range Sensors", "Enemy ships within 8 squares lose <B>Evasive</B>."},
    {"prow", "Ramming Prow", "Instead of attacking, deal 20 damage to an adjacent enemy ship; this ship takes 10 damage."},
    {"repair", "Field Repair", "Once per battle, remove 20 damage from this ship or from an adjacent ship of your side."},
    {"veil", "Shadow Veil", "This ship cannot be targeted from more than 10 squares away."},
    {"flag", "Flag Command", "Ships of your side within 6 squares get +1 on attacks."},
    {"mines", "Mine Layer", "Once per battle, place a mine marker adjacent to this ship; an enemy ship that enters its square takes 20 damage."},
    {"burners", "Afterburners", "This ship may move 2 extra squares instead of attacking."},
    {"boarding", "Boarding Parties", "Once per battle, an adjacent enemy class 3 or class 4 ship takes 30 damage."},
    {"plating", "Reinforced Hull", "Critical hits deal normal damage to this ship."},
    {"jammer", "Signal Jammer", "Enemy ships within 4 squares cannot be given <B>command</B> orders."},
    {"escort", "Escort", "An adjacent ship of your side of a lower class gets +2 on all its defenses."},
};

// clang-format off
const ShipRow kVoidclash[] = {
    // Pelloran, class 1
    { 1, "Ashcrown Bastion",       1, 4, 1, 140, 280, "2 + (1-4)", 4, 2, 140, 18, 17, 15, "Sunforge Lance/14/60;Twin Arc Batteries/12/40;Flak Curtain/10/20/only within 4 squares", "unique,flag,bay,screen"},
    // Pelloran, class 2
    { 2, "Brightwater Keel",       2, 4, 1,  95, 170, "2",   3, 1,  80, 17, 16, 14, "Arc Battery/12/40;Mass Driver/10/50/not within 2 squares", "unique,screen,repair"},
    { 3, "Cindermere",             2, 2, 0,  80, 150, "1-4", 2, 1,  70, 16, 15, 14, "Arc Battery/11/40;Flak Battery/9/20", "screen,escort"},
    { 4, "Halvard Reach",          2, 2, 0,  78, 140, "1",   3, 2,  70, 16, 16, 13, "Lance Turret/11/50;Flak Battery/9/20", "sensors,escort"},
    { 5, "Orison Gate",            2, 4, 1,  92, 160, "3",   2, 1,  80, 17, 15, 15, "Beam Array/12/40;Torpedo Rack/10/60/one volley per battle", "unique,bay,flag"},
    { 6, "Tessaly Warden",         2, 2, 0,  76, 140, "1-4", 1, 0,  60, 16, 15, 13, "Arc Battery/11/40;Flak Battery/8/20", "repair,plating"},
    // Pelloran, class 3
    { 7, "Amberline Cutter",       3, 2, 0,  48,  80, "1",   kNoPointDefense, 0, 40, 15, 15, 13, "Pulse Cannon/10/30;Torpedo Tube/8/40/one volley per battle", "evasive"},
    { 8, "Corvel's Promise",       3, 4, 1,  58,  90, "2",   kNoPointDefense, 0, 40, 16, 15, 14, "Pulse Cannon/11/30;Arc Battery/10/40", "unique,flag,screen"},
    { 9, "Dawnfall Lancer",        3, 4, 1,  56,  80, "1-4", kNoPointDefense, 0, 40, 16, 14, 13, "Sunforge Lance/12/50", "unique,prow,evasive"},
    {10, "Ferrow Sentinel",        3, 2, 0,  46,  90, "1",   kNoPointDefense, 0, 50, 15, 15, 14, "Pulse Cannon/10/30;Flak Battery/8/20", "escort,plating"},
    {11, "Kestrow Vanguard",       3, 4, 1,  55,  80, "2",   kNoPointDefense, 0, 40, 16, 15, 13, "Twin Pulse Cannon/11/40", "unique,boarding,burners"},
    {12, "Lumen Drift",            3, 2, 0,  44,  70, "0",   kNoPointDefense, 0, 30, 15, 14, 14, "Pulse Cannon/9/30", "veil,sensors"},
    {13, "Saltreed Corsair",       3, 4, 1,  54,  80, "1-4", kNoPointDefense, 0, 40, 16, 15, 13, "Pulse Cannon/11/30;Torpedo Tube/9/40/one volley per battle", "unique,mines,evasive"},
    // Pelloran, class 4
    {14, "Alderwing Scout",        4, 1, 0,  14,  20, "0",   kNoPointDefense, 0,  0, 17, 16, 14, "Light Laser/8/10", "sensors,evasive"},
    {15, "Bellwether Courier",     4, 2, 0,  16,  20, "1",   kNoPointDefense, 0,  0, 17, 16, 15, "Light Laser/8/10", "burners,escort"},
    {16, "Brassfin Interceptor",   4, 1, 0,  18,  30, "0",   kNoPointDefense, 0,  0, 18, 16, 14, "Twin Laser/10/20", "evasive"},
    {17, "Copperlark",             4, 4, 1,  26,  30, "2",   kNoPointDefense, 0,  0, 19, 17, 15, "Twin Laser/11/20;Seeker Missiles/9/30/one volley per battle", "unique,evasive,burners"},
    {18, "Driftmoth Runner",       4, 1, 0,  12,  20, "0",   kNoPointDefense, 0,  0, 17, 16, 15, "Light Laser/7/10", "burners"},
    {19, "Emberquill",             4, 2, 0,  20,  30, "1",   kNoPointDefense, 0,  0, 18, 17, 14, "Twin Laser/10/20;Seeker Missiles/8/30/one volley per battle", "swarm"},
    {20, "Fenlight Gunboat",       4, 4, 1,  30,  40, "1-4", kNoPointDefense, 0, 20, 17, 16, 15, "Heavy Laser/11/30;Flak Battery/8/20", "unique,plating,escort"},
    {21, "Glasswren Skirmisher",   4, 1, 0,  15,  20, "0",   kNoPointDefense, 0,  0, 18, 17, 14, "Twin Laser/9/20", "swarm,evasive"},
    {22, "Harrowlight",            4, 2, 0,  19,  30, "1",   kNoPointDefense, 0,  0, 18, 16, 15, "Seeker Missiles/10/30/one volley per battle", "sensors"},
    {23, "Juniper Dart",           4, 1, 0,  13,  20, "0",   kNoPointDefense, 0,  0, 18, 17, 15, "Light Laser/8/10", "burners,evasive"},
    {24, "Lattice Hawk",           4, 4, 1,  28,  30, "2",   kNoPointDefense, 0,  0, 19, 17, 16, "Twin Laser/11/20;Ion Needle/10/20/the target cannot move next round", "unique,swarm,evasive"},
    {25, "Marigold Striker",       4, 2, 0,  18,  30, "0",   kNoPointDefense, 0,  0, 18, 16, 14, "Twin Laser/10/20", "swarm"},
    {26, "Needlefin",              4, 1, 0,  14,  20, "0",   kNoPointDefense, 0,  0, 18, 17, 15, "Light Laser/8/10", "evasive"},
    {27, "Pellucid Seeker",        4, 4, 0,  24,  30, "1-4", kNoPointDefense, 0,  0, 18, 17, 15, "Twin Laser/10/20", "sensors,veil"},
    {28, "Quillback Raider",       4, 2, 0,  20,  30, "1",   kNoPointDefense, 0,  0, 17, 16, 15, "Twin Laser/10/20;Seeker Missiles/8/30/one volley per battle", "boarding"},
    {29, "Reedspear Fighter",      4, 1, 0,  13,  20, "0",   kNoPointDefense, 0,  0, 18, 16, 14, "Light Laser/9/10", "swarm"},
    {30, "Wickerstar Escort",      4, 4, 0,  25,  40, "1",   kNoPointDefense, 0,  0, 17, 17, 16, "Twin Laser/10/20;Flak Battery/8/20", "escort,screen"},
    // Gravunde, class 1
    {31, "Tarnhollow Dominion",    1, 4, 1, 145, 300, "1 + (1-4)", 3, 1, 150, 17, 16, 14, "Slag Cannon/13/70;Chain Mortars/11/40;Scatter Guns/9/20/only within 4 squares", "unique,bay,grapple,plating"},
    // Gravunde, class 2
    {32, "Basalt Tyrant",          2, 4, 1,  96, 180, "2",   2, 1,  90, 16, 15, 14, "Slag Cannon/12/60;Scatter Guns/9/20", "unique,grapple,plating"},
    {33, "Cairnbreaker",           2, 2, 0,  82, 160, "1",   2, 0,  80, 15, 15, 13, "Chain Mortars/11/40;Scatter Guns/8/20", "prow,plating"},
    {34, "Duskforge",              2, 4, 0,  88, 150, "1-4", 3, 1,  70, 16, 15, 13, "Chain Mortars/11/40;Rivet Driver/10/50/not within 2 squares", "bay,repair"},
    {35, "Gloomhammer",            2, 2, 0,  80, 160, "2",   1, 0,  80, 15, 14, 14, "Slag Cannon/11/60", "prow,boarding"},
    {36, "Mirefang Carrier",       2, 4, 0,  90, 150, "1-4", 2, 1,  70, 15, 15, 13, "Scatter Guns/9/20;Chain Mortars/10/40", "bay,swarm"},
    {37, "Slagwarden",             2, 2, 0,  78, 140, "1",   4, 2,  70, 16, 15, 14, "Chain Mortars/10/40;Scatter Guns/9/20", "screen,escort"},
    {38, "Vornhelm Ravager",       2, 4, 0,  92, 170, "3",   2, 1,  80, 16, 14, 13, "Slag Cannon/12/60;Chain Mortars/10/40", "jammer,plating"},
    // Gravunde, class 3
    {39, "Ashgrip Marauder",       3, 2, 0,  46,  90, "1",   kNoPointDefense, 0, 40, 15, 14, 13, "Rivet Driver/10/40", "boarding,prow"},
    {40, "Coldiron Plunderer",     3, 4, 1,  57,  90, "2",   kNoPointDefense, 0, 50, 16, 15, 13, "Rivet Driver/11/40;Scatter Guns/8/20", "unique,plating,grapple"},
    {41, "Gritmaw",                3, 4, 1,  55,  80, "1-4", kNoPointDefense, 0, 40, 15, 15, 14, "Slag Cannon/11/50", "unique,prow,boarding"},
    {42, "Knellshard Hunter",      3, 4, 1,  56,  80, "2",   kNoPointDefense, 0, 40, 16, 15, 13, "Rivet Driver/11/40;Hook Torpedo/9/50/one volley per battle", "unique,sensors,jammer"},
    {43, "Rustcoil Prowler",       3, 2, 0,  50,  90, "1",   2,               0, 40, 15, 14, 14, "Rivet Driver/10/40;Scatter Guns/8/20", "veil,mines"},
    {44, "Scoriadrake",            3, 4, 1,  58, 100, "1-4", kNoPointDefense, 0, 50, 16, 15, 14, "Slag Cannon/12/50;Chain Mortars/10/40", "unique,flag,plating"},
    // Gravunde, class 4
    {45, "Barbwire Gnat",          4, 1, 0,  12,  20, "0",   kNoPointDefense, 0,  0, 17, 16, 14, "Spike Gun/8/10", "swarm"},
    {46, "Blightspur",             4, 1, 0,  14,  20, "0",   kNoPointDefense, 0,  0, 18, 16, 14, "Spike Gun/9/10", "evasive"},
    {47, "Cinderleech Gunship",    4, 4, 1,  30,  40, "1-4", kNoPointDefense, 0, 20, 17, 16, 15, "Heavy Spike Gun/11/30;Scatter Guns/8/20", "unique,plating,jammer"},
    {48, "Clinkerjaw",             4, 2, 0,  19,  30, "1",   kNoPointDefense, 0,  0, 17, 16, 15, "Twin Spike Gun/10/20", "prow"},
    {49, "Dregmoth Bomber",        4, 2, 0,  22,  30, "0",   kNoPointDefense, 0,  0, 16, 16, 14, "Hook Torpedo/10/50/one volley per battle", "plating"},
    {50, "Flintclaw",              4, 1, 0,  14,  20, "0",   kNoPointDefense, 0,  0, 18, 16, 15, "Twin Spike Gun/9/20", "burners"},
    {51, "Grubspike Raider",       4, 1, 0,  13,  20, "0",   kNoPointDefense, 0,  0, 17, 17, 14, "Spike Gun/8/10", "boarding"},
    {52, "Hookmaw Harrier",        4, 4, 1,  27,  30, "2",   kNoPointDefense, 0,  0, 19, 17, 15, "Twin Spike Gun/11/20;Hook Torpedo/9/40/one volley per battle", "unique,evasive,grapple"},
    {53, "Ironbriar",              4, 2, 0,  20,  30, "1",   kNoPointDefense, 0,  0, 17, 17, 15, "Twin Spike Gun/10/20", "plating,escort"},
    {54, "Kettleback Drone",       4, 1, 0,  11,  20, "0",   kNoPointDefense, 0,  0, 16, 16, 15, "Spike Gun/7/10", "swarm"},
    {55, "Murkfang Striker",       4, 1, 0,  15,  20, "0",   kNoPointDefense, 0,  0, 18, 16, 14, "Twin Spike Gun/9/20", "swarm,evasive"},
    {56, "Nailstorm",              4, 4, 1,  28,  30, "2",   kNoPointDefense, 0,  0, 19, 17, 15, "Nail Barrage/11/30;Twin Spike Gun/10/20", "unique,swarm,burners"},
    {57, "Pitchwing",              4, 2, 0,  18,  30, "1",   kNoPointDefense, 0,  0, 18, 16, 15, "Twin Spike Gun/10/20", "veil"},
    {58, "Rivetjack",              4, 2, 0,  20,  30, "1",   kNoPointDefense, 0,  0, 17, 16, 15, "Twin Spike Gun/10/20;Hook Torpedo/8/40/one volley per battle", "boarding"},
    {59, "Scabrook Interceptor",   4, 1, 0,  16,  20, "0",   kNoPointDefense, 0,  0, 18, 17, 14, "Twin Spike Gun/9/20", "evasive"},
    {60, "Tarfly Swarmer",         4, 1, 0,  12,  20, "0",   kNoPointDefense, 0,  0, 17, 16, 15, "Spike Gun/8/10", "swarm,burners"},
};

// The promotional ships: the set ship each reprints and the month of its
// promotion.
struct PromoRow {
    // The promotional number, 1 to 7. It becomes the ship's Number, so it selects the owned count
    // and the identifier.
    int Number;
    // The Number of the set ship reprinted. It must be 1 to 60, because it is used without checks
    // as kVoidclash[Reprints - 1].
    int Reprints;
    const char* Month;
};

// Worked example: promo 2 reprints 59, so it takes kVoidclash[58], Scabrook Interceptor. The promo
// keeps that ship's statistics, faction and picture, and its name gets the Month in parentheses.
const PromoRow kVoidclashPromos[] = {
    {1, 28, "March 2009"},
    {2, 59, "April 2009"},
    {3, 21, "May 2009"},
    {4, 55, "June 2009"},
    {5, 58, "August 2009"},
    {6, 48, "October 2009"},
    {7, 29, "December 2009"},
};
// clang-format on

const QString kNoReducedSide = QStringLiteral(
    "<FONT SIZE=4><B>This ship has no reduced side: it is destroyed as soon as it is damaged.</B></FONT>");

// Bold, size 4 wrapping, used for weapon names, ability names and unknown ability keys.
QString entry(const QString& name) { return QStringLiteral("<FONT SIZE=4><B>") + name + QStringLiteral("</B></FONT>"); }

// Looks up a key with a linear scan. "screen" gives the bold "Deflector Screen" followed by "
// (Reduce the damage…)". "unique", whose Rules is empty, gives only the bold "Unique".
QString abilityEntry(const QString& key)
{
    for (const AbilityText& a : kAbilities) {
        if (key == QLatin1String(a.Key)) {
            QString text = entry(QString::fromLatin1(a.Name));
            // Tests the first character of Rules, so an empty Rules adds nothing.
            if (*a.Rules)
                text += QStringLiteral(" (") + QString::fromLatin1(a.Rules) + QLatin1Char(')');
            return text;
        }
    }
    // A key that is not in kAbilities is shown as itself in bold, with no rules.
    return entry(key);
}

// The reduced side fires the same weapons, less accurately and for less damage.
void reducedWeapon(int* attack, int* damage)
{
    *attack = qMax(1, *attack - 3);
    *damage = qMax(10, *damage - 10);
}

// The card text of one side: defenses, weapon systems, special abilities.
QString sideText(const ShipRow& row, bool reduced)
{
    // Both sides use the row's Front, Sides and Rear. For example, Ashcrown Bastion's front of 18
    // is shown as 16 on the reduced side.
    const int cut = reduced ? 2 : 0;
    QString html = QStringLiteral("<FONT SIZE=5><B>Defense</B></FONT><BR>");
    html += QStringLiteral("<FONT SIZE=4><B>Front: %1</B></FONT><BR>").arg(row.Front - cut);
    html += QStringLiteral("<FONT SIZE=4><B>Sides: %1</B></FONT><BR>").arg(row.Sides - cut);
    html += QStringLiteral("<FONT SIZE=4><B>Rear: %1</B></FONT><BR>").arg(row.Rear - cut);
    html += QStringLiteral("<BR><FONT SIZE=5><B>Weapon Systems</B></FONT><BR>");
    // Each weapon is "Name/attack/damage[/note]". For example, "Mass Driver/10/50/not within 2
    // squares" renders as "Mass Driver (Attack +10; Damage 50: not within 2 squares)".
    const QStringList weapons = QString::fromLatin1(row.Weapons).split(QLatin1Char(';'));
    for (const QString& weapon : weapons) {
        const QStringList f = weapon.split(QLatin1Char('/'));
        // QStringList::value gives an empty string for a missing field, and toInt turns that into
        // 0. A weapon written without numbers therefore shows +0 and 0 instead of failing.
        int attack = f.value(1).toInt();
        int damage = f.value(2).toInt();
        // On the reduced side, attack drops by 3 (floor 1) and damage by 10 (floor 10). Sunforge
        // Lance 14/60 becomes 11/50, and Light Laser 7/10 becomes 4/10.
        if (reduced)
            reducedWeapon(&attack, &damage);
        html += entry(f.value(0)) + QStringLiteral(" (Attack +%1; Damage %2").arg(attack).arg(damage);
        // Only the fourth field becomes the note, so text after any further '/' would be dropped.
        // None of the table's notes contains one.
        if (f.size() > 3)
            html += QStringLiteral(": ") + f.value(3);
        html += QStringLiteral(")<BR>");
    }
    html += QStringLiteral("<BR><FONT SIZE=5><B>Special Abilities</B></FONT><BR>");
    QStringList abilities;
    // Each ability becomes one entry, and the entries are joined with <BR>, so the text ends
    // without a trailing break.
    for (const QString& key : QString::fromLatin1(row.Abilities).split(QLatin1Char(',')))
        abilities << abilityEntry(key);
    html += abilities.join(QStringLiteral("<BR>"));
    // Kept for the run: without the room the appends left behind.
    html.squeeze();
    return html;
}

// The side texts are fixed for the run: each is put together once, and every
// later load (the promotional reprints, a reload) shares it.
const QString& sharedSideText(const ShipRow& row, bool reduced)
{
    // Keyed by the row's address and the side. A promo that reprints row 28 gets the same texts as
    // set ship 28, and at most 120 texts are ever built. std::map keeps its nodes in place as
    // entries are added, so the returned references stay valid.
    static std::map<std::pair<const ShipRow*, bool>, QString> made;
    const auto key = std::make_pair(&row, reduced);
    auto found = made.find(key);
    if (found == made.end())
        found = made.emplace(key, sideText(row, reduced)).first;
    return found->second;
}

// Builds one ship in the record's field order and appends it; the set text,
// set bit and number decide its owned count (from the set's counts, read
// once per load) and identifier.
void appendShip(const ShipRow& row, const QString& name, const QString& set, const QString& setDisplay, int setId,
                int number, const QHash<int, int>& counts, TStarshipList* list)
{
    auto* s = new TStarshipData;
    // Decided by the row's Number, not by the number argument, so a promo takes the faction of the
    // ship it reprints. Promo 2, a reprint of 59, is Gravunde.
    const bool pelloran = row.Number <= 30;
    s->Name = name;
    s->Faction = pelloran ? QStringLiteral("Pelloran") : QStringLiteral("Gravunde");
    s->FactionID = pelloran ? FactionIDBits::Pelloran : FactionIDBits::Gravunde;
    s->Set = set;
    s->SetDisplay = setDisplay;
    s->SetID = setId;
    s->IsUnique = row.Unique;
    s->Type = row.Rarity;
    // The set Number for set ships and the promo's own 1 to 7 for promos. Counts and MiniID depend
    // on this value.
    s->Number = number;
    s->Class = row.Class;
    s->PlayCost = row.Cost;
    // Shown with a plus sign, e.g. 4 becomes "+4". With no point defense the field is left as it
    // was.
    if (row.PointDefense != kNoPointDefense)
        s->PointDefense = QStringLiteral("+%1").arg(row.PointDefense);
    s->Hull = row.Hull;
    s->Command = QString::fromLatin1(row.Command);
    s->FullStrengthText = sharedSideText(row, false);
    // Checked against the full-side point defense, so a ship either has both point-defense strings
    // or neither.
    if (row.PointDefense != kNoPointDefense)
        s->ReducedPointDefense = QStringLiteral("+%1").arg(row.ReducedPointDefense);
    s->ReducedHull = row.ReducedHull;
    s->ReducedCommand = s->Command;
    // A ReducedHull of 0 gives the fixed "no reduced side" text. For example, Needlefin (0) gets
    // it, while Fenlight Gunboat (20) gets its own reduced text.
    s->ReducedText = row.ReducedHull > 0 ? sharedSideText(row, true) : kNoReducedSide;
    // Two-digit row Number: row 7 gives "VC_M07_JPEG". A promo uses the picture of the ship it
    // reprints.
    s->ImageName = QStringLiteral("VC_M%1_JPEG").arg(row.Number, 2, 10, QLatin1Char('0'));
    s->FlavorText = QString();
    // Looked up by the set or promo number. A number with no stored count gives 0.
    s->InventoryCount = counts.value(s->Number);
    // Built from the number and the set bit. Set ship 1 and promo 1 differ only in their set bit.
    s->MiniID = StarshipMiniID(s->Number, s->SetID);
    list->Add(s);
}

} // namespace

// Appends the 60 set ships in table order. A null list returns before the counts are read.
void LoadVoidclashSet(TLocalizedTextSource* form, const QString& machineName, TStarshipList* list)
{
    // Every text here is a literal, so the text source is never read.
    Q_UNUSED(form);
    if (!list)
        return;
    const QString set = QStringLiteral("Voidclash");
    // Read once and shared by all 60 appendShip calls.
    const QHash<int, int> counts = ReadInventoryCounts(machineName, set);
    for (const ShipRow& row : kVoidclash)
        appendShip(row, QString::fromLatin1(row.Name), set, QStringLiteral("Voidclash"), SetIDBits::Voidclash,
                   row.Number, counts, list);
}

// Appends the seven promos under their own set text, display text and set bit. Their counts are
// kept apart from the set's counts.
void LoadVoidclashPromos(TLocalizedTextSource* form, const QString& machineName, TStarshipList* list)
{
    Q_UNUSED(form);
    if (!list)
        return;
    const QString set = QStringLiteral("VC Promo");
    const QHash<int, int> counts = ReadInventoryCounts(machineName, set);
    for (const PromoRow& promo : kVoidclashPromos) {
        // Every PromoRow's Reprints is between 1 and 60, so this index is in range.
        const ShipRow& row = kVoidclash[promo.Reprints - 1];
        appendShip(row, QString::fromLatin1(row.Name) + QStringLiteral(" (") + QString::fromLatin1(promo.Month) + QLatin1Char(')'),
                   set, QStringLiteral("VC (Promo)"), SetIDBits::Promo, promo.Number, counts, list);
    }
}

// Set ships always come first in the list, then the promos unless excludePromos is set. Each
// loader reads its own counts.
void LoadStarships(TLocalizedTextSource* form, const QString& machineName, TStarshipList* list, bool excludePromos)
{
    LoadVoidclashSet(form, machineName, list);
    if (!excludePromos)
        LoadVoidclashPromos(form, machineName, list);
}
