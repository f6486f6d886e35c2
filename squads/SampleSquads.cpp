/*
 * Defines the sample squads that ship with the program and writes them into the store under the
 * squads key. BuildSampleSquads assembles the fixed list, filling the forum name into each
 * description, and SampleSquads hands out one shared copy. InstallSampleSquads walks that list and
 * skips any squad already marked as installed and any key the player saved under the same name. It
 * writes the rest through WriteSampleSquad inside a single store transaction. That transaction is
 * committed at the end or rolled back at the first failure.
 */
#include "squads/SampleSquads.h"

#include "model/RegistryFunctions.h"
#include "platform/store/Registry.h"
#include "squads/SquadStorage.h"

#include <algorithm>

namespace {

// Substituted for every $FORUM placeholder in the descriptions, so the forum's name is written in
// one place.
const QString kForum = QStringLiteral("the Bellhaven Skirmish Hall forum");

// The players' advice that comes with each sample squad, where it was posted
// and, where known, by whom.
QString Described(const QString& text)
{
    QString d = text;
    // Replaces every occurrence; a description without the placeholder passes through unchanged.
    d.replace(QStringLiteral("$FORUM"), kForum);
    return d;
}

std::vector<SampleSquad> BuildSampleSquads()
{
    std::vector<SampleSquad> squads;
    // Each call appends, so SampleSquads lists the squads, and InstallSampleSquads writes them, in
    // the order of the calls below. A squad's name becomes its key name verbatim, so it must hold
    // no backslash, which would split it into nested keys.
    auto add = [&](const char* name, const char* faction, int value, const char* description,
                   std::vector<SampleSquadMember> members) {
        squads.push_back({name, faction, value, Described(QString::fromUtf8(description)), std::move(members)});
    };

    // Five members for 100 points. Each member's Position becomes its sub-key name, so positions
    // within one squad must differ, or a later member would overwrite an earlier one's Identifier.
    add("2005 Dunmarrow Tollmoot Winner", "Kholvaris", 100,
        "Taken from $FORUM, where member Greyhollow posted the list that won the 2005 Dunmarrow Tollmoot. "
        "A compact Kholvaris strike force: keep the commander behind walls and let its effect lift the "
        "figures around it. Advance the heavy hitters together so that the opponent cannot pick them off "
        "one at a time, and spend the first rounds in cover while the cheaper figures screen the doors. "
        "Once the enemy commits, close in and put every attack into one target per round.",
        {{1, "Pellaric", 38, 0x80226}, {2, "Pellaric", 50, 0x100232}, {3, "Pellaric", 49, 0x100231},
         {4, "Calderune", 59, 0x10013B}, {5, "Calderune", 49, 0x100131}});

    // Its first three member entries are the same as those of the squad above. Each squad is
    // written under its own key, so one identifier may appear in any number of squads.
    add("2005 Zevozuv Winner", "Kholvaris", 100,
        "From $FORUM, submitted by member Tarn Velloway after it took first place at the 2005 Zevozuv "
        "tournament. The list keeps the commander of the Dunmarrow winner but trades the cheap shooters "
        "for more elite troopers. Hold the centre of the map, keep the troopers within six squares of the "
        "commander and let the opponent come to you. Activate the troopers last whenever you can, so that "
        "their fire lands after the enemy has stepped into the open.",
        {{1, "Pellaric", 38, 0x80226}, {2, "Pellaric", 50, 0x100232}, {3, "Pellaric", 49, 0x100231},
         {4, "Pellaric", 52, 0x100234}, {5, "Pellaric", 57, 0x100239}});

    // Positions 7 and 8 carry the same identifier: a repeated miniature is listed once per copy,
    // each under its own position.
    add("GV 10-24-06", "Ruskarel", 200,
        "Posted on $FORUM by member Quennet as the list played on 24 October 2006, the first week the "
        "Gorvantis figures were allowed. A Ruskarel crew of hunters with two cheap figures for "
        "activation control. Use the cheap pair to stall at the start of every round while the hunters "
        "line up their shots. Keep the heavy gunner in a corner with cover, send the fast hunters after "
        "isolated enemies, and never trade your commander for anything less than theirs.",
        {{1, "Gorvantis", 37, 0x250020}, {2, "Gorvantis", 36, 0x240020}, {3, "Gorvantis", 32, 0x200020},
         {4, "Gorvantis", 40, 0x280020}, {5, "Gorvantis", 53, 0x350020}, {6, "Wistraven", 59, 0x3B0010},
         {7, "Calderune", 58, 0x10013A}, {8, "Calderune", 58, 0x10013A}});

    // Eleven members, so positions 10 and 11 exist; WriteSampleSquad writes them between 1 and 2.
    add("Kholvari War Machine", "Kholvaris", 200,
        "From $FORUM, where member Ostrava Dunn shared this list to show what a full Kholvaris army can "
        "do at 200 points. Eleven figures give you more activations than the opponent in nearly every "
        "game. Deploy the troopers in pairs so that their bonuses stay in range, park the walker where it "
        "covers the widest lanes, and keep the support figures near the damaged officers. Play for "
        "attrition: each cheap figure traded for an expensive enemy is a win for this army.",
        {{1, "Gorvantis", 4, 0x40020}, {2, "Pellaric", 36, 0x80224}, {3, "Pellaric", 31, 0x8021F},
         {4, "Tolvaran", 41, 0x80429}, {5, "Gorvantis", 53, 0x350020}, {6, "Tolvaran", 37, 0x80425},
         {7, "Myrkessel", 11, 0x8080B}, {8, "Tolvaran", 47, 0x10042F}, {9, "Pellaric", 30, 0x8021E},
         {10, "Wistraven", 59, 0x3B0010}, {11, "Tolvaran", 27, 0x8041B}});

    // Ten members; positions 5 and 6 repeat one identifier, and 9 and 10 another.
    add("Crabs", "Kholvaris", 200,
        "Shared on $FORUM by member Scuttlemarch, who named the list after the way it moves: sideways "
        "along the walls, claws out. Ten figures, two pairs of them cheap, let you wait the opponent out. "
        "Creep along the map edge with the shielded figures leading, keep the cheap ones back to delay "
        "your activations, and step into the open only when the enemy has committed. Strike first "
        "whenever an exchange cannot be avoided, so that the shields are never worn down.",
        {{1, "Tolvaran", 32, 0x80420}, {2, "Pellaric", 31, 0x8021F}, {3, "Tolvaran", 41, 0x80429},
         {4, "Tolvaran", 27, 0x8041B}, {5, "Wistraven", 39, 0x270010}, {6, "Wistraven", 39, 0x270010},
         {7, "Gorvantis", 5, 0x50020}, {8, "Gorvantis", 53, 0x350020}, {9, "Wistraven", 59, 0x3B0010},
         {10, "Wistraven", 59, 0x3B0010}});

    // Sixteen members, the longest list here. Several identifiers repeat, one of them at positions
    // 2, 14, 15 and 16.
    add("Tergavin", "Veskaran", 200,
        "From $FORUM, posted by member Iselde Morrow and named after the valley map it was first tried "
        "on. Sixteen Veskaran figures swarm the board: four copies of the cheapest trooper and two pairs "
        "of mid-cost ones make a wall that slows any melee army. Spread out to deny the doors, let the "
        "officers' commander effects give extra attacks to the troopers nearest the enemy, and do not fear "
        "early losses. The squad wins by still standing when the opponent runs out of attacks.",
        {{1, "Myrkessel", 25, 0x100819}, {2, "Myrkessel", 12, 0x10080C}, {3, "Wistraven", 30, 0x1E0010},
         {4, "Gorvantis", 15, 0xF0020}, {5, "Gorvantis", 15, 0xF0020}, {6, "Gorvantis", 35, 0x230020},
         {7, "Gorvantis", 35, 0x230020}, {8, "Wistraven", 59, 0x3B0010}, {9, "Myrkessel", 19, 0x100813},
         {10, "Myrkessel", 28, 0x10081C}, {11, "Gorvantis", 18, 0x120020}, {12, "Gorvantis", 45, 0x2D0020},
         {13, "Gorvantis", 45, 0x2D0020}, {14, "Myrkessel", 12, 0x10080C}, {15, "Myrkessel", 12, 0x10080C},
         {16, "Myrkessel", 12, 0x10080C}});

    // Positions 3 to 5 repeat one identifier.
    add("Quillarch's Essence", "Morrak", 200,
        "Taken from $FORUM, where member Vantreel built this Morrak list around one powerful leader and "
        "three copies of the same elite warrior. The leader's Force powers carry the game: keep it out of "
        "sight until it can reach the enemy commander in one move. Send the three warriors forward as a "
        "screen, use the cheap figure to delay, and keep Force points for the defensive powers instead of "
        "spending them early on movement.",
        {{1, "Wistraven", 13, 0xD0010}, {2, "Gorvantis", 52, 0x340020}, {3, "Wistraven", 56, 0x380010},
         {4, "Wistraven", 56, 0x380010}, {5, "Wistraven", 56, 0x380010}});

    // Positions 7 and 8 repeat one identifier.
    add("Family Brannock", "Orrinth", 200,
        "Posted on $FORUM by member Hollis Crane, who gathered the Brannock family into one Orrinth "
        "squad. The family members strengthen one another, so keep them within six squares and activate "
        "the leaders first each round. The two cheap figures at the end of the list are there to control "
        "activations; keep them out of danger. Let the pilot and the scout hunt the enemy's shooters "
        "while the heavy hitters hold the middle of the map.",
        {{1, "Gorvantis", 19, 0x130020}, {2, "Gorvantis", 37, 0x250020}, {3, "Myrkessel", 47, 0x1082F},
         {4, "Myrkessel", 43, 0x1082B}, {5, "Tolvaran", 48, 0x100430}, {6, "Calderune", 14, 0x1010E},
         {7, "Wistraven", 59, 0x3B0010}, {8, "Wistraven", 59, 0x3B0010}});

    // Fourteen members; positions 4 to 7 repeat one identifier and positions 10 to 12 another.
    add("Family Tessaly", "Aldrevin", 200,
        "From $FORUM, submitted by member Corwen Ash as a themed Aldrevin list for the Tessaly family and "
        "their retainers. Fourteen figures mix four copies of one lancer with the family's leaders and "
        "several cheap activations. Move the lancers as a block so that the commanders' effects reach them all, "
        "keep the leaders behind them, and use the cheap figures to make the opponent activate first. Trade "
        "the lancers freely; the leaders decide the game in the last rounds.",
        {{1, "Wistraven", 53, 0x350010}, {2, "Wistraven", 54, 0x360010}, {3, "Myrkessel", 54, 0x200836},
         {4, "Myrkessel", 55, 0x200837}, {5, "Myrkessel", 55, 0x200837}, {6, "Myrkessel", 55, 0x200837},
         {7, "Myrkessel", 55, 0x200837}, {8, "Myrkessel", 47, 0x1082F}, {9, "Calderune", 58, 0x10013A},
         {10, "Wistraven", 59, 0x3B0010}, {11, "Wistraven", 59, 0x3B0010}, {12, "Wistraven", 59, 0x3B0010},
         {13, "Myrkessel", 21, 0x100815}, {14, "Myrkessel", 50, 0x10832}});

    // Seven members for 100 points; positions 4 and 5 repeat one identifier, and 6 and 7 another.
    add("Swiss Army Knife", "Dravik", 100,
        "Shared on $FORUM by member Pelwick, who named it for having a tool for every situation: a melee "
        "killer, a long-range shooter, a cheap delaying figure and two pairs of troopers to spend where "
        "they are needed. Open by taking the best cover with the troopers, then bring out the tool the "
        "opponent fears most. The list forgives no mistakes with its commander, so keep it out of reach "
        "until the last rounds.",
        {{1, "Myrkessel", 38, 0x20826}, {2, "Calderune", 27, 0x2011B}, {3, "Wistraven", 30, 0x1E0010},
         {4, "Sethmire", 34, 0x220080}, {5, "Sethmire", 34, 0x220080}, {6, "Sethmire", 33, 0x210080},
         {7, "Sethmire", 33, 0x210080}});

    // The only squad valued at 150; every other one is valued at 100 or 200. Positions 4 to 9
    // repeat one identifier.
    add("Black & Blue", "Dravik", 150,
        "From $FORUM. A 150-point Dravik list built on two heavy hitters and six copies of one cheap "
        "trooper. The troopers are the point: they crowd doors and corridors, soak up attacks and pin the "
        "enemy in place while the two leaders choose their targets. Keep the leaders together so that "
        "they finish one enemy per round, and push the troopers forward hard; every attack spent on them "
        "is one not spent on the leaders.",
        {{1, "Myrkessel", 37, 0x20825}, {2, "Myrkessel", 38, 0x20826}, {3, "Wistraven", 30, 0x1E0010},
         {4, "Calderune", 36, 0x20124}, {5, "Calderune", 36, 0x20124}, {6, "Calderune", 36, 0x20124},
         {7, "Calderune", 36, 0x20124}, {8, "Calderune", 36, 0x20124}, {9, "Calderune", 36, 0x20124}});

    // One of two two-member squads; Dynamic Duo is the other.
    add("Ebony & Ivory", "Veskaran", 100,
        "From $FORUM. Just two figures for 100 points: a lone officer and an elite champion who shine "
        "together. With two activations you will usually move second, so set up each round expecting the "
        "opponent to act first. Keep the pair side by side so that each covers the other, play for cover "
        "and the narrow lanes of the map, and deal with one enemy at a time. A slow, careful game suits "
        "this pair best.",
        {{1, "Pellaric", 19, 0x40213}, {2, "Pellaric", 50, 0x100232}});

    // Positions 3 to 6 repeat one identifier.
    add("Shock Therapy", "Kholvaris", 100,
        "From $FORUM. Two Kholvaris leaders bring four copies of the same cheap scrounger. The Ashen "
        "Matron's commander effect makes the scroungers far more dangerous than their cost suggests, so keep "
        "every scrounger within her range and the Matron herself out of the line of fire, while the Tinker "
        "King does the heavy fighting. Move the scroungers in pairs, strike first whenever you can, and let "
        "the enemy walk into your trap.",
        {{1, "Pellaric", 33, 0x80221}, {2, "Pellaric", 36, 0x80224}, {3, "Calderune", 45, 0x10012D},
         {4, "Calderune", 45, 0x10012D}, {5, "Calderune", 45, 0x10012D}, {6, "Calderune", 45, 0x10012D}});

    // Four members, each identifier appearing once.
    add("Team Campsite", "Veskaran", 100,
        "From $FORUM, where the list got its name from the way it sets up camp in one corner and refuses "
        "to leave. Four Veskaran figures hold a strong position with overlapping fields of fire. Choose "
        "the corner with the most cover when you deploy, wait for the opponent to advance, and move only "
        "to finish a wounded figure. Against an army that will not come to you, advance slowly and as a "
        "group.",
        {{1, "Calderune", 42, 0x10012A}, {2, "Pellaric", 50, 0x100232}, {3, "Pellaric", 52, 0x100234},
         {4, "Tolvaran", 17, 0x40411}});

    add("Dynamic Duo", "Dravik", 100,
        "From $FORUM. Two Dravik figures that make each other better, and nothing else for 100 points. "
        "Each lends the other a bonus while they stand close, so never split them up. With two "
        "activations you will often move after your opponent: use that to strike whatever stepped into "
        "range. Save the pair's best attacks for the enemy commander and let lesser figures come to you.",
        {{1, "Calderune", 22, 0x20116}, {2, "Calderune", 25, 0x20119}});

    // Shares its first member entry with the squads on either side of it.
    add("Seek & Destroy", "Veskaran", 100,
        "From $FORUM. A fast Veskaran hunting party that seeks out the enemy's key figures and destroys "
        "them before they can act. Move the scouts up first to spot targets, bring the heavy hitters into "
        "range behind them and strike as a group. Do not spread your attacks: one defeated enemy is worth "
        "more than three wounded ones. Keep the leader close enough to lend its bonus but out of the "
        "front line.",
        {{1, "Calderune", 42, 0x10012A}, {2, "Tolvaran", 3, 0x40403}, {3, "Wistraven", 58, 0x3A0010},
         {4, "Calderune", 45, 0x10012D}, {5, "Tolvaran", 16, 0x40410}});

    add("Sly Intentions", "Veskaran", 100,
        "From $FORUM. A Veskaran list that looks harmless and is not: four figures with stealth and speed "
        "that fight on their own terms. Hide behind walls in the first rounds, let the opponent spread "
        "out, then strike from an unexpected side. Attack only when you can take a figure off the table in "
        "the same round, and withdraw into cover afterwards. Patience wins with this list.",
        {{1, "Calderune", 42, 0x10012A}, {2, "Tolvaran", 50, 0x100432}, {3, "Pellaric", 5, 0x40205},
         {4, "Pellaric", 52, 0x100234}});

    // Returned once into the static in SampleSquads; nothing else calls this builder.
    return squads;
}

// Whether the key holds a value of that name of any type.
bool HasValue(const QString& keyPath, const QString& valueName)
{
    qv::RegValue value;
    // Succeeds for a value of any type, which lets InstallSampleSquads tell a marker that
    // RegReadDword could not read from no marker at all.
    return qv::RegistryStore::instance().readValue(keyPath, valueName, &value);
}

// False when any value could not be written.
bool WriteSampleSquad(const SampleSquad& squad, const QString& path)
{
    // The && chain stops at the first failed write, so later values are not tried. The SampleSquad
    // value 1 is the marker InstallSampleSquads looks for on later starts.
    bool all = RegWriteString(HKEY_LOCAL_MACHINE, path, QString::fromLatin1(SquadValueNames::Faction),
                              QString::fromUtf8(squad.Faction))
        && RegWriteDword(HKEY_LOCAL_MACHINE, path, QString::fromLatin1(SquadValueNames::Value), squad.Value)
        && RegWriteDword(HKEY_LOCAL_MACHINE, path, QString::fromLatin1(SquadValueNames::ExcludeRuskarel), 0)
        && RegWriteDword(HKEY_LOCAL_MACHINE, path, QString::fromLatin1(SquadValueNames::SampleSquad), 1)
        && RegWriteString(HKEY_LOCAL_MACHINE, path, QString::fromLatin1(SquadValueNames::Description),
                          squad.Description);

    // Members go in the text order of their sub-key names ("1", "10", "2").
    std::vector<SampleSquadMember> members = squad.Members;
    // Compares positions as text: positions 1 to 11 are written in the order 1, 10, 11, 2, 3, …,
    // 9.
    std::sort(members.begin(), members.end(), [](const SampleSquadMember& a, const SampleSquadMember& b) {
        return QString::number(a.Position) < QString::number(b.Position);
    });
    // Once any write has failed, all stays false and && skips every remaining member write. Each
    // member's sub-key holds only its Identifier.
    for (const SampleSquadMember& m : members)
        all = all
            && RegWriteDword(HKEY_LOCAL_MACHINE, path + QLatin1Char('\\') + QString::number(m.Position),
                             QString::fromLatin1(SquadValueNames::Identifier), m.MiniID);
    return all;
}

} // namespace

const std::vector<SampleSquad>& SampleSquads()
{
    // Built on the first call and then shared; the language makes this one-time construction run
    // once even if several threads call at the same time.
    static const std::vector<SampleSquad> squads = BuildSampleSquads();
    return squads;
}

void InstallSampleSquads()
{
    InstallSampleSquads(SampleSquads());
}

void InstallSampleSquads(const std::vector<SampleSquad>& squads)
{
    // The marker's value name, read for every squad in the loop below.
    const QString sampleValue = QString::fromLatin1(SquadValueNames::SampleSquad);
    // What a start writes goes to the store as one transaction, opened at the
    // first write: a later start, which writes nothing, takes no write lock.
    qv::RegistryStore& store = qv::RegistryStore::instance();
    bool inTransaction = false;
    // Opens a transaction only while none is open. If beginTransaction fails, inTransaction stays
    // false, and the test at the write below ends the run.
    const auto beginWriting = [&] {
        if (!inTransaction)
            inTransaction = store.beginTransaction();
    };
    for (const SampleSquad& squad : squads) {
        // Each squad lives at SquadsKeyPath\Name, the same form of path that WriteSampleSquad
        // extends with member positions.
        const QString path = QString::fromLatin1(SquadsKeyPath) + QLatin1Char('\\') + QString::fromUtf8(squad.Name);
        int marker = 0;
        if (RegReadDword(HKEY_LOCAL_MACHINE, path, sampleValue, &marker))
            continue;   // installed before; 0 or not, the player's choice stands
        // Reached when the marker could not be read as a number, whether because it is missing or
        // because it has another type.
        if (RegKeyExists(path)) {
            // A key without the marker is a squad the player saved under this
            // name: never write over it.
            if (!HasValue(path, sampleValue))
                continue;
            // A marker that is not a number: a damaged sample squad. Start it
            // afresh so that no old member mixes with the sample's.
            beginWriting();
            // Deleting the whole tree removes member sub-keys that the sample does not list, which
            // a plain overwrite would leave behind.
            RegDeleteKeyTree(HKEY_LOCAL_MACHINE, path);
        }
        // Opens the transaction at the first squad that actually needs writing; earlier squads
        // were skipped without touching the store.
        beginWriting();
        if (!inTransaction || !WriteSampleSquad(squad, path)) {
            // The marker is among the values: a squad written in part would
            // count as installed and never be mended. Nothing is kept, and
            // the next start tries again.
            if (inTransaction)
                store.rollbackTransaction();
            // Stops the whole run, so the remaining squads also wait for the next start. Because
            // of the rollback, the squads this start wrote before the failure are not kept either.
            return;
        }
    }
    // With no transaction open, nothing was written, so there is nothing to commit. A commit that
    // fails is rolled back.
    if (inTransaction && !store.commitTransaction())
        store.rollbackTransaction();
}
