// Which miniatures a commander's effect reaches, and the commander view.
#include "SquadTestSupport.h"
#include "squads/CommanderRules.h"

#include <QHash>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include "tests/support/TestRunner.h"

// Declared once for every test of a program that uses it.
#ifndef QV_METATYPE_CONST_TMINIATUREDATA
#define QV_METATYPE_CONST_TMINIATUREDATA
Q_DECLARE_METATYPE(const TMiniatureData*)
#endif

namespace QV_UNIT {

using namespace sqtest;


class TestCommanderRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reach_data();
    void reach();
    void viewListsReachedNames();
    void viewOfCommanderReachingNothing();
    void viewOfMiniatureWithoutEffect();
    void catalogueCommanderViewsCountNames();
    void catalogueNamedGroupsHoldTheirMiniatures();
    void catalogueCommandersReachWhatTheyName();
    void effectsNameFactions_data();
    void effectsNameFactions();
    void catalogueCommandersReachOnlyTheFactionsTheyName();
};

namespace {

constexpr uint64_t Allies = 0x1, NonUniqueGroup = 0x2, Garrakins = 0x4, Stealth = 0x10, Grenadiers = 0x20,
                   Soldiers = 0x100, Troopers = 0x4000, Followers = 0x10000, KessarionGroup = 0x100000;

// A commander of the given identifier.
const TMiniatureData* commander(int miniId, int faction, uint64_t leadership = 0, int64_t unique = 1)
{
    auto* r = const_cast<TMiniatureData*>(fixture("Commander", {faction, 40, Commander | Unique, unique, Allies,
                                                                 leadership}));
    r->MiniID = miniId;
    return r;
}

const TMiniatureData* candidate(int faction, uint64_t eligibility, uint64_t abilities = NonUnique, int64_t unique = 0)
{
    return fixture("Candidate", {faction, 10, abilities, unique, eligibility});
}

// Groups the catalogue ties to a kind of miniature or to one named
// character: a record belongs to one when its name holds the group's keyword
// (the cast's), or, for a character, when it is a version of that character.
struct NamedGroup {
    const char* group;
    uint64_t bit;
    uint64_t character;  // the character's bit, 0 for a kind of miniature
};
const NamedGroup kNamedGroups[] = {
    {"Moskrens", 0x8, 0},
    {"Myrkessel3Group", 0x1000, 0},
    {"Jorvanes", 0x80000, 0},
    {"IlmoraSoldiers", 0x800000, 0},
    {"SeravothTroopers", 0x1000000, 0},
    {"Pellaric3Group", 0x4000000, 0x4},
    {"Myrkessel36Group", 0x100000000ULL, 0},
    {"Hadrith Raiders", 0x200000000ULL, 0},
    {"Bolmaris", 0x400000000ULL, 0},
    {"Calderune9Group", 0x800000000ULL, 0x8},
    {"Calderune32Group", 0x1000000000ULL, 0},
    {"Kithranis", 0x8000000000ULL, 0},
};

// The language a catalogue is loaded in: the main window shifts a text id
// by 10000 for French, and by 20000 for Spanish where a Spanish text exists.
enum class Language { English, French, Spanish };

class LanguageTexts : public TLocalizedTextSource {
public:
    explicit LanguageTexts(Language language) : m_language(language) {}
    QString GetLocalizedString(int id) override
    {
        if (m_language == Language::French)
            id += 10000;
        else if (m_language == Language::Spanish && id >= 2500 && id < 3000)
            id += 20000;
        const QString text = qv::stringTableText(id);
        return text.isEmpty() ? QStringLiteral("Resource Error") : text;
    }

private:
    Language m_language;
};

// The whole carried catalogue, the promotions and the fan-made set included,
// with its card texts in the language.
const SquadMemberList& wholeCatalogue(Language language = Language::English)
{
    static std::map<Language, SquadMemberList> loaded;
    auto found = loaded.find(language);
    if (found != loaded.end())
        return found->second;
    static std::map<Language, TMiniatureList> lists;
    static std::map<Language, std::unique_ptr<LanguageTexts>> texts;
    texts[language] = std::make_unique<LanguageTexts>(language);
    CatalogueOptions options;
    options.ExcludePromos = false;
    options.ExcludeTavrelline = false;
    options.MachineName = QStringLiteral("\\\\LocalMachine");
    options.Texts = texts[language].get();
    TStarshipList ships;
    TMediaList media;
    LoadCatalogue(options, lists[language], ships, media);
    SquadMemberList out;
    for (const auto& r : lists[language])
        if (r)
            out.push_back(r.get());
    return loaded[language] = out;
}

constexpr Language kLanguages[] = {Language::English, Language::French, Language::Spanish};

// A commander's effect as each of its texts words it: its CommanderEffect
// and its card's copy, in the language the card was loaded in.
QStringList effectTexts(const TMiniatureData* c)
{
    static const QString headingEnd = QStringLiteral("</B></FONT><BR>");
    QStringList out{c->CommanderEffect.mid(c->CommanderEffect.indexOf(headingEnd) + headingEnd.size())};
    for (const char* heading : {"<B>Commander Effect", "<B>Effet de Commandement", "<B>Efecto de Comandante"}) {
        const qsizetype at = c->SpecialAbilities.lastIndexOf(QLatin1String(heading));
        if (at >= 0)
            out.append(c->SpecialAbilities.mid(c->SpecialAbilities.indexOf(headingEnd, at) + headingEnd.size()));
    }
    return out;
}

// One line per fault, whole: a failure message would cut a long list short.
void reportFaults(const QStringList& faults)
{
    for (const QString& f : faults)
        qWarning().noquote() << f;
}

QString keyOf(const TMiniatureData* m) { return m->Set + QLatin1Char(' ') + QString::number(m->Number); }

bool ofGroup(const TMiniatureData* m, const NamedGroup& g)
{
    return m->Name.contains(GroupNameKeyword(QLatin1String(g.group)))
        || (g.character && (uint64_t(m->UniqueIdentifier) & g.character));
}

// Records whose membership departs from their name: record -> the named
// groups concerned.
const QHash<QString, uint64_t> kNamedGroupExceptions = {
    // Marcell and Selka, Tamsin Rowe's names before Ordwin and the
    // occupation of Calder: the masks of Tolvaran and Wistraven are fixed
    // without his group, so the Guardian's effect names his versions from
    // Ordwin on. The packs reprint them with their masks.
    {"Tolvaran 58", 0x4000000},
    {"Wistraven 49", 0x4000000},
    {"Kelvathar 12", 0x4000000},
    {"Pyralune 4", 0x4000000},
    // A sergeant of the ashfront troopers, whose set fixes the group on it.
    {"Tolvaran 60", 0x1000000000ULL},
};

struct NamedFaction {
    const char* stem;   // the faction's name, or the first letters its adjective shares with it
    int faction;
};
const NamedFaction kFactions[] = {{"Orrinth", F::Orrinth},   {"Dravik", F::Dravik},     {"Veskaran", F::Veskaran},
                                  {"Kholvari", F::Kholvaris}, {"Ruskarel", F::Ruskarel}, {"Aldrevin", F::Aldrevin},
                                  {"Sarnethi", F::Sarnethi},  {"Kastovel", F::Kastovel}, {"Morrak", F::Morrak},
                                  {"Vorkellan", F::Vorkellan}};

// The factions an effect names as those it reaches, by the faction's name or
// the first letters its adjective shares with it, or by a phrase that names
// the commander's own faction ("that share its faction", "de sa faction").
// A clause that singles out some of those reached for a further bonus
// ("also") narrows nothing.
int factionsNamed(const QString& effect, int ownFaction)
{
    static const QRegularExpression own(
        QStringLiteral("\\b(its (own )?faction|its own|(the|its) same faction|their (own )?faction"
                       "|(sa|leur) (propre )?faction|la même faction|les siens"
                       "|su (propia )?facción|la misma facción|los suyos)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression clauses(QStringLiteral("[.;]"));
    static const QRegularExpression further(QStringLiteral("\\b(also|aussi|también)\\b"));
    int named = 0;
    for (const QString& clause : QString(effect).remove(tag).split(clauses)) {
        if (clause.contains(further))
            continue;
        if (clause.contains(own))
            named |= ownFaction;
        for (const NamedFaction& f : kFactions)
            if (clause.contains(QRegularExpression(QStringLiteral("\\b%1").arg(QLatin1String(f.stem)),
                                                   QRegularExpression::CaseInsensitiveOption)))
                named |= f.faction;
    }
    return named;
}

} // namespace

void TestCommanderRules::reach_data()
{
    QTest::addColumn<const TMiniatureData*>("commander");
    QTest::addColumn<const TMiniatureData*>("candidate");
    QTest::addColumn<bool>("reached");

    // The general rule.
    const TMiniatureData* general = commander(0x7E0001, F::Orrinth, Allies | Followers, 0x8);
    QTest::newRow("every leadership bit held") << general << candidate(F::Orrinth, Allies | Followers | Troopers)
                                               << true;
    QTest::newRow("a leadership bit missing") << general << candidate(F::Orrinth, Allies) << false;
    QTest::newRow("not itself") << general << general << false;
    QTest::newRow("not another version of itself")
        << general << candidate(F::Orrinth, Allies | Followers, Unique, 0x8) << false;
    QTest::newRow("another character") << general << candidate(F::Orrinth, Allies | Followers, Unique, 0x10)
                                       << true;
    // 1 marks a miniature unique by itself, 0 one that is not unique: neither
    // names a character, so sharing it excludes no one.
    for (const int64_t alone : {int64_t(0), int64_t(1)}) {
        const TMiniatureData* single = commander(0x7E0003 + int(alone), F::Orrinth, Allies | Followers, alone);
        QTest::addRow("unique-identifier %d shared", int(alone))
            << single << candidate(F::Orrinth, Allies | Followers, alone ? Unique : NonUnique, alone) << true;
    }
    const TMiniatureData* noEffect = fixture("Sergeant", {F::Orrinth, 20, Unique, 1, Allies, 0});
    QTest::newRow("no commander effect") << noEffect << candidate(F::Orrinth, Allies) << false;
    const TMiniatureData* open = commander(0x7E0002, F::Orrinth, 0, 0x20);
    QTest::newRow("no leadership reaches all") << open << candidate(F::Vorkellan, 0) << true;
    const TMiniatureData* dravik = commander(0x7E0003, F::Dravik, Allies);
    QTest::newRow("Dravik commander, Veskaran Kessarion")
        << dravik << candidate(F::Veskaran, Allies | KessarionGroup) << false;
    QTest::newRow("Dravik commander leading Kessarion")
        << commander(0x7E0004, F::Dravik, Allies | KessarionGroup) << candidate(F::Veskaran, Allies | KessarionGroup)
        << true;
    QTest::newRow("Veskaran commander, Orrinth Garrakin")
        << commander(0x7E0005, F::Veskaran, Allies) << candidate(F::Orrinth, Allies | Garrakins) << false;

    // Commanders with tests of their own.
    const TMiniatureData* w23 = commander(0x170010, F::Veskaran, Allies | Followers);
    QTest::newRow("Wistraven 23: Garrakin rabble") << w23 << candidate(F::Veskaran, Allies | NonUniqueGroup | Garrakins)
                                                  << true;
    QTest::newRow("Wistraven 23: soldiers") << w23 << candidate(F::Orrinth, Allies | Soldiers) << true;
    QTest::newRow("Wistraven 23: troopers alone") << w23 << candidate(F::Veskaran, Allies | Troopers) << false;
    const TMiniatureData* m25 = commander(0x100819, F::Ruskarel, Allies);
    QTest::newRow("Myrkessel 25: grenadiers") << m25 << candidate(F::Orrinth, Allies | Grenadiers) << true;
    QTest::newRow("Myrkessel 25: not itself") << m25 << commander(0x100819, F::Ruskarel) << false;
    QTest::newRow("Calderune 27: no Kessarion")
        << commander(0x2011B, F::Dravik, Allies) << candidate(F::Dravik, KessarionGroup) << false;
    QTest::newRow("Calderune 27: anyone else") << commander(0x2011B, F::Dravik, Allies) << candidate(F::Kholvaris, 0)
                                               << true;
    const TMiniatureData* t37 = commander(0x80425, F::Kholvaris, Allies | Followers);
    QTest::newRow("Tolvaran 37: everyone, itself too") << t37 << t37 << true;
    const TMiniatureData* raiders = commander(0x140000, F::Ruskarel, 0);
    QTest::newRow("set-data 0x140000: itself, an ally") << raiders << raiders << true;
    QTest::newRow("set-data 0x140000: raiders")
        << raiders << candidate(F::Ruskarel, Allies | Followers | 0x200000000) << true;
    const TMiniatureData* w11 = commander(0xB0010, F::Kastovel, Followers);
    QTest::newRow("Wistraven 11: no melee") << w11 << candidate(F::Kastovel, Followers, NonUnique | MeleeAttack)
                                            << false;
    QTest::newRow("Wistraven 11: ranged follower") << w11 << candidate(F::Kastovel, Followers) << true;
    const TMiniatureData* w5 = commander(0x50010, F::Kastovel, Allies);
    const TMiniatureData* ridgewalker = member("Drummoral 8", {F::Ruskarel, 12, NonUnique, 0, Allies});
    QTest::newRow("Wistraven 5: Drummoral 8 by name") << w5 << ridgewalker << true;
    QTest::newRow("Wistraven 5: Kastovel soldiers") << w5 << candidate(F::Kastovel, Allies | Soldiers) << true;
    QTest::newRow("Wistraven 5: other soldiers") << w5 << candidate(F::Orrinth, Allies | Soldiers) << false;
    const TMiniatureData* s16 = commander(0x100080, F::Orrinth, Followers, 0x40);
    QTest::newRow("Sethmire 16: not his own character")
        << s16 << candidate(F::Orrinth, Followers, Unique, 0x40) << false;
    QTest::newRow("Sethmire 16: Orrinth followers") << s16 << candidate(F::Orrinth, Followers | Stealth) << true;
}

void TestCommanderRules::reach()
{
    QFETCH(const TMiniatureData*, commander);
    QFETCH(const TMiniatureData*, candidate);
    QTEST(IsCommanderEligible(*candidate, *commander), "reached");
}

void TestCommanderRules::viewListsReachedNames()
{
    const TMiniatureData* leader = commander(0x7E0010, F::Orrinth, Allies);
    auto* mutableLeader = const_cast<TMiniatureData*>(leader);
    mutableLeader->CommanderEffect = QStringLiteral("<FONT SIZE=5><B>Commander Effect</B></FONT><BR>Rally.");
    const TMiniatureData* zeta = fixture("zeta Scout", {F::Orrinth, 5, NonUnique, 0, Allies});
    const TMiniatureData* alpha = fixture("Alpha Guard", {F::Orrinth, 5, NonUnique, 0, Allies});
    const TMiniatureData* alphaAgain = fixture("ALPHA GUARD", {F::Orrinth, 5, NonUnique, 0, Allies});
    const TMiniatureData* outsider = fixture("Beta Loner", {F::Orrinth, 5, NonUnique, 0, 0});
    const QString view = BuildCommanderView(*leader, {zeta, nullptr, outsider, alpha, alphaAgain, leader});
    QCOMPARE(view, leader->CommanderEffect
                       + QStringLiteral("<BR><BR><FONT SIZE=4><B>Eligible Miniatures (2)</B></FONT><BR>"
                                        "<FONT SIZE=3>Alpha Guard</FONT><BR><FONT SIZE=3>zeta Scout</FONT><BR>"));
}

void TestCommanderRules::viewOfCommanderReachingNothing()
{
    const TMiniatureData* leader = commander(0x7E0011, F::Orrinth, Allies | Followers);
    const QString view = BuildCommanderView(*leader, {fixture("Loner", {F::Orrinth, 5, NonUnique, 0, Allies})});
    QCOMPARE(view, leader->CommanderEffect
                       + QStringLiteral("<BR><BR><FONT SIZE=4><B>Eligible Miniatures (0)</B></FONT><BR>"
                                        "<FONT SIZE=3>None</FONT><BR>"));
}

void TestCommanderRules::viewOfMiniatureWithoutEffect()
{
    const TMiniatureData* sergeant = fixture("Sergeant", {F::Orrinth, 20, Unique, 1, Allies, 0});
    QCOMPARE(BuildCommanderView(*sergeant, {candidate(F::Orrinth, Allies)}), sergeant->CommanderEffect);
}

// Over the carried catalogue: each commander's view counts the distinct
// names its effect reaches.
void TestCommanderRules::catalogueCommanderViewsCountNames()
{
    SquadMemberList all;
    for (const auto& r : catalogue())
        all.push_back(r.get());
    int commanders = 0;
    for (const TMiniatureData* c : all) {
        if (!(c->AbilitiesMask1 & Commander))
            continue;
        ++commanders;
        QSet<QString> names;
        for (const TMiniatureData* k : all)
            if (IsCommanderEligible(*k, *c))
                names.insert(k->Name.toLower());
        const QString view = BuildCommanderView(*c, all);
        QVERIFY2(view.startsWith(c->CommanderEffect), qPrintable(c->Name));
        QVERIFY2(view.contains(QStringLiteral("Eligible Miniatures (%1)").arg(names.size())), qPrintable(c->Name));
    }
    QVERIFY(commanders > 20);
}

// Over the carried catalogue: a group tied to a kind of miniature or a
// character holds exactly the records of that kind or character, so that a
// commander who names it reaches them and nothing else. Records that cannot
// fight belong to no group at all.
void TestCommanderRules::catalogueNamedGroupsHoldTheirMiniatures()
{
    QStringList faults;
    QHash<QString, uint64_t> departed;
    for (const TMiniatureData* m : wholeCatalogue()) {
        if (m->CEEligibility == 0)
            continue;
        for (const NamedGroup& g : kNamedGroups) {
            const bool carries = uint64_t(m->CEEligibility) & g.bit;
            if (carries == ofGroup(m, g))
                continue;
            if (kNamedGroupExceptions.value(keyOf(m)) & g.bit)
                departed[keyOf(m)] |= g.bit;
            else
                faults.append(QStringLiteral("%1 (%2) %3 the group %4").arg(keyOf(m), m->Name,
                                                                             carries ? "carries" : "lacks", g.group));
        }
    }
    reportFaults(faults);
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 records, listed above").arg(faults.size())));
    // Every documented exception still departs, or it documents nothing.
    QCOMPARE(departed, kNamedGroupExceptions);
}

// Over the carried catalogue: a commander whose effect names a kind of
// miniature or a character reaches exactly the records of it, under the real
// commander rule, and its effect text names them.
void TestCommanderRules::catalogueCommandersReachWhatTheyName()
{
    // What else an effect names beside its group, where it names more.
    const QHash<QString, std::function<bool(const TMiniatureData*)>> alsoNamed = {
        {"Wistraven 21",
         [](const TMiniatureData* m) {
             const uint64_t ce = m->CEEligibility;
             return (ce & Allies) && (ce & KessarionGroup) && (ce & (Troopers | Stealth));
         }},
    };
    const SquadMemberList& all = wholeCatalogue();
    QStringList faults;
    int commanders = 0;
    for (const TMiniatureData* c : all) {
        if (!(c->AbilitiesMask1 & Commander))
            continue;
        for (const NamedGroup& g : kNamedGroups) {
            if (!(uint64_t(c->CELeadership) & g.bit))
                continue;
            ++commanders;
            const QString word = GroupNameKeyword(QLatin1String(g.group));
            if (!c->CommanderEffect.contains(word))
                faults.append(keyOf(c) + ": its effect does not name " + word);
            // Every language names the group as its records are named, so
            // that a player finds them in the list.
            for (const Language language : kLanguages)
                for (const TMiniatureData* worded : wholeCatalogue(language))
                    if (worded->MiniID == c->MiniID && worded->Set == c->Set)
                        for (const QString& effect : effectTexts(worded))
                            if (!effect.contains(word))
                                faults.append(QStringLiteral("%1: \"%2\" does not name %3").arg(keyOf(c), effect, word));
            const auto also = alsoNamed.value(keyOf(c));
            for (const TMiniatureData* k : all) {
                if (k == c)
                    continue;
                const bool named = (ofGroup(k, g) && !(kNamedGroupExceptions.value(keyOf(k)) & g.bit))
                    || (also && also(k));
                if (IsCommanderEligible(*k, *c) != named)
                    faults.append(QStringLiteral("%1 %2 %3 (%4)").arg(keyOf(c), named ? "misses" : "reaches", keyOf(k),
                                                                      k->Name));
            }
        }
    }
    reportFaults(faults);
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
    QVERIFY(commanders >= 8);
}

// The factions an effect names, by name or as the commander's own, in each
// language.
void TestCommanderRules::effectsNameFactions_data()
{
    QTest::addColumn<QString>("effect");
    QTest::addColumn<int>("named");
    QTest::newRow("no faction") << "Followers within 6 squares get +1 Attack." << 0;
    QTest::newRow("by name") << "Dravik followers within 6 squares get +1 Attack." << int(F::Dravik);
    QTest::newRow("by adjective") << "Kholvari allies get +1 Defense." << int(F::Kholvaris);
    QTest::newRow("in bold") << "Allies with <B>Orrinth</B> training get +1 Attack." << int(F::Orrinth);
    QTest::newRow("its faction") << "Non-unique allies that share its faction get +1 Defense" << int(F::Ruskarel);
    QTest::newRow("of the same faction") << "Allies of the same faction get +1 Defense." << int(F::Ruskarel);
    QTest::newRow("its own") << "Followers of its own get +1 Attack." << int(F::Ruskarel);
    QTest::newRow("French sa faction") << "Les alliés qui partagent sa faction gagnent +1 en Défense." << int(F::Ruskarel);
    QTest::newRow("French la même faction") << "Les alliés de la même faction gagnent +1." << int(F::Ruskarel);
    QTest::newRow("Spanish su facción") << "Los aliados de su facción obtienen +1 a la Defensa." << int(F::Ruskarel);
    QTest::newRow("Spanish la misma facción") << "Los aliados de la misma facción obtienen +1." << int(F::Ruskarel);
    QTest::newRow("a further bonus narrows nothing")
        << "Followers get +1 Attack; Morrak followers also get +10 damage." << 0;
    QTest::newRow("its own in a further bonus")
        << "Followers get +1 Attack. Those of its own faction also get +1 Defense." << 0;
}

void TestCommanderRules::effectsNameFactions()
{
    QFETCH(QString, effect);
    QFETCH(int, named);
    QCOMPARE(factionsNamed(effect, F::Ruskarel), named);
}

// Over the carried catalogue, in every language: a faction an effect names as
// those it reaches, by its name or as the commander's own ("its faction"), is
// the only faction it reaches, under the real commander rule. A leadership
// mask holds no faction bit; only a group tied to a faction, or a commander's
// own rule, keeps an effect to one faction, so an effect whose mask reaches
// any follower says "followers" and names no faction. A faction may single
// out some of those the effect reaches for a further bonus ("also").
void TestCommanderRules::catalogueCommandersReachOnlyTheFactionsTheyName()
{
    // Records a faction's group holds outside that faction: record -> faction.
    // The Vorkellan honour company that kept his hospital's gate at Urvessin
    // took the Veskaran knight as one of its own; Vorkellan commanders lead him.
    const QHash<QString, int> kHeldOutsideTheirFaction = {{"Urvessin 9", F::Vorkellan}};

    QStringList faults;
    QHash<QString, int> departed;
    int naming = 0;
    for (const Language language : kLanguages) {
        const SquadMemberList& all = wholeCatalogue(language);
        for (const TMiniatureData* c : all) {
            if (!(c->AbilitiesMask1 & Commander))
                continue;
            int named = 0;
            for (const QString& effect : effectTexts(c))
                named |= factionsNamed(effect, c->FactionID);
            if (!named)
                continue;
            ++naming;
            for (const NamedFaction& f : kFactions) {
                if (!(named & f.faction))
                    continue;
                QStringList strangers;
                for (const TMiniatureData* k : all) {
                    if (k == c || k->FactionID == f.faction || !IsCommanderEligible(*k, *c))
                        continue;
                    if (kHeldOutsideTheirFaction.value(keyOf(k)) == f.faction)
                        departed[keyOf(k)] = f.faction;
                    else
                        strangers.append(QStringLiteral("%1 (%2, %3)").arg(keyOf(k), k->Name, k->Faction));
                }
                if (!strangers.isEmpty())
                    faults.append(QStringLiteral("%1 names the %2 in its effect and reaches %3 others: %4")
                                      .arg(keyOf(c), QLatin1String(f.stem)).arg(strangers.size())
                                      .arg(strangers.mid(0, 3).join(QStringLiteral(", "))));
            }
        }
    }
    faults.removeDuplicates();   // a card kept in English reads alike in every language
    reportFaults(faults);
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
    QVERIFY(naming >= 30);
    // Every documented exception is still reached, or it documents nothing.
    QCOMPARE(departed, kHeldOutsideTheirFaction);
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestCommanderRules)
#include "tst_CommanderRules.moc"
