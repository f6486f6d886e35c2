// The later character sets (Sethmire onwards): what their loaders do with the
// language, the owned counts and an absent list, and the facts of their records
// that the shared harness does not hold: card texts joined from two ids, the
// rules on uniqueness, Force users and records that cannot fight, the ranges
// of their statistics, the commander effects whose card copy is worded apart,
// and the shape of their flavour, suggestion and description texts.
#include "CatalogueTestSupport.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace cattest;

namespace {

struct Range {
    int low, high;
};

// The texts every later set shares in place of a suggestion or description
// of its own.
const QString kSuggestionHeading = QStringLiteral("<FONT SIZE=5><B>Squad Suggestions</B></FONT><BR>");
const QString kDescriptionHeading = QStringLiteral("<FONT SIZE=5><B>Description</B></FONT><BR>");

struct LaterFacts {
    const char* set;
    Loader load;
    int records;
    Numbers nonUniqueRareOrBetter;   // rare and very rare records that are not unique
    Numbers nonUniqueForce;          // Force users that are not unique
    Numbers notFighting;             // records that cannot fight
    int freeRecord;                  // the one record that costs nothing; 0 none
    Range cost, hitPoints, defense, attack;   // of the fighting records
    Range force;
    std::map<int, int> forceCounts;  // records by Force points, where fixed
    std::set<int> damages;
    int attackZero, damageZero;      // records with attack 0, damage 0; -1 not fixed
    std::map<int, int> reinforcements;
    Numbers nonLivingNotDroid;       // non-living records that are no droids
    Numbers livingDroids;            // droids that are living
    Numbers outsideTheBoxes;         // commanders that require a group the builder offers no box for
    Numbers noFlavor;                // empty flavour lines, where the records are fixed
    int noFlavorCount;
    int flavorMax;
    int placeholderSuggestions, placeholderDescriptions, creditLines;
    int sharedDescriptionPairs;      // further pairs of records with one description; -1 not fixed
    Range commanderEffect;           // length of CommanderEffect with its heading; {0, 0} not fixed
    // The end of the card where it words the commander effect apart from
    // the record's CommanderEffect: made from the effect's text.
    std::map<int, std::function<QString(const QString&)>> commanderCopies;
    // Commanders whose card copy holds one character (a letter or a full
    // stop) that their CommanderEffect lacks.
    Numbers oneCharacterMore;
    std::map<int, int> damageCounts;   // records by damage, where fixed
};

const QString kCommanderEntry = QStringLiteral("<FONT SIZE=4><B>Commander Effect</B></FONT><BR>");

LaterFacts sethmire()
{
    LaterFacts f{};
    f.set = "Sethmire";
    f.load = LoadSethmireSet;
    f.records = 60;
    f.nonUniqueRareOrBetter = {33, 36, 42, 47, 51};
    f.nonUniqueForce = {45};
    f.notFighting = {15};
    f.cost = {4, 53};
    f.hitPoints = {10, 160};
    f.defense = {8, 23};
    f.attack = {0, 15};
    f.force = {1, 6};
    f.damages = {0, 10, 20, 30};
    f.attackZero = f.damageZero = -1;
    f.noFlavor = {1, 11, 13, 25, 37, 38, 58, 59, 60};
    f.noFlavorCount = 9;
    f.flavorMax = 126;
    f.placeholderSuggestions = 0;
    f.placeholderDescriptions = 25;
    f.creditLines = 30;
    f.sharedDescriptionPairs = 2;
    f.commanderEffect = {80, 277};
    f.outsideTheBoxes = {10, 18};
    f.commanderCopies = {
        {8, [](const QString& e) { return kCommanderEntry + e + "."; }},
        {18, [](const QString& e) { return kCommanderEntry + QString(e).replace("<BR>", " "); }},
    };
    return f;
}

LaterFacts ixenvale()
{
    LaterFacts f{};
    f.set = "Ixenvale";
    f.load = LoadIxenvaleSet;
    f.records = 60;
    f.nonUniqueRareOrBetter = {22, 44, 50, 58};
    f.nonUniqueForce = {33, 50};
    f.notFighting = {7};
    f.freeRecord = 7;
    f.cost = {5, 88};
    f.hitPoints = {10, 150};
    f.defense = {11, 23};
    f.attack = {0, 16};
    f.force = {1, 4};
    f.forceCounts = {{1, 2}, {2, 11}, {3, 2}, {4, 1}};
    f.damages = {0, 10, 20, 30, 40};
    f.attackZero = 7;
    f.damageZero = 4;
    f.reinforcements = {{45, 30}};
    f.nonLivingNotDroid = {6, 10, 15, 42, 44, 58};
    f.noFlavorCount = 17;
    f.flavorMax = 135;
    f.placeholderSuggestions = 23;
    f.placeholderDescriptions = 33;
    f.creditLines = 16;
    f.sharedDescriptionPairs = -1;
    f.outsideTheBoxes = {9, 40, 59};
    // Ixenvale 59 heads its effect as a section and repeats only the first
    // 140 of its 269 characters.
    f.commanderCopies = {
        {59, [](const QString& e) { return e.size() == 269 ? kCommanderHeading + e.left(140) : QString(); }},
    };
    return f;
}

LaterFacts urvessin()
{
    LaterFacts f{};
    f.set = "Urvessin";
    f.load = LoadUrvessinSet;
    f.records = 60;
    f.nonUniqueForce = {20, 21};
    f.notFighting = {36};
    f.cost = {5, 76};
    f.hitPoints = {10, 140};
    f.defense = {12, 22};
    f.attack = {3, 15};
    f.force = {1, 5};
    f.forceCounts = {{1, 2}, {2, 10}, {4, 6}, {5, 1}};
    f.damages = {0, 10, 20, 30};
    f.damageCounts = {{0, 1}, {10, 26}, {20, 32}, {30, 1}};
    f.attackZero = f.damageZero = 1;
    f.noFlavorCount = 15;
    f.flavorMax = 135;
    f.placeholderSuggestions = 45;
    f.placeholderDescriptions = 35;
    f.creditLines = 3;
    f.sharedDescriptionPairs = -1;
    f.oneCharacterMore = {1, 24};
    f.livingDroids = {8};
    return f;
}

LaterFacts drummoral()
{
    LaterFacts f{};
    f.set = "Drummoral";
    f.load = LoadDrummoralSet;
    f.records = 60;
    f.nonUniqueForce = {19};
    f.cost = {5, 75};
    f.hitPoints = {10, 140};
    f.defense = {13, 21};
    f.attack = {0, 16};
    f.force = {1, 5};
    f.forceCounts = {{1, 4}, {2, 6}, {3, 4}, {4, 3}, {5, 1}};
    f.damages = {0, 10, 20, 30, 40};
    f.damageCounts = {{0, 1}, {10, 22}, {20, 35}, {30, 1}, {40, 1}};
    f.attackZero = f.damageZero = 1;
    f.noFlavorCount = 13;
    f.flavorMax = 135;
    f.placeholderSuggestions = 44;
    f.placeholderDescriptions = 46;
    f.creditLines = 2;
    f.sharedDescriptionPairs = -1;
    f.outsideTheBoxes = {21};
    return f;
}

LaterFacts nethrisse()
{
    LaterFacts f{};
    f.set = "Nethrisse";
    f.load = LoadNethrisseSet;
    f.records = 40;
    f.nonUniqueRareOrBetter = {8, 24};
    f.cost = {4, 57};
    f.hitPoints = {10, 160};
    f.defense = {9, 22};
    f.attack = {0, 14};
    f.force = {2, 5};
    f.damages = {0, 10, 20, 30};
    f.attackZero = 3;
    f.damageZero = 1;
    f.livingDroids = {26};
    f.noFlavorCount = 3;
    f.flavorMax = 135;
    f.placeholderSuggestions = 32;
    f.placeholderDescriptions = 32;
    f.creditLines = 0;
    f.sharedDescriptionPairs = -1;
    return f;
}

LaterFacts obrastyn()
{
    LaterFacts f{};
    f.set = "Obrastyn";
    f.load = LoadObrastynSet;
    f.records = 41;
    f.cost = {3, 71};
    f.hitPoints = {10, 140};
    f.defense = {8, 23};
    f.attack = {0, 16};
    f.force = {2, 4};
    f.damages = {0, 10, 20, 30};
    f.attackZero = f.damageZero = -1;
    f.livingDroids = {33};
    f.outsideTheBoxes = {3, 18, 37, 40};
    f.noFlavorCount = 16;
    f.flavorMax = 127;
    f.placeholderSuggestions = 35;
    f.placeholderDescriptions = 29;
    f.creditLines = 0;
    f.sharedDescriptionPairs = -1;
    return f;
}

QList<LaterFacts> laterSets() { return {sethmire(), ixenvale(), urvessin(), drummoral(), nethrisse(), obrastyn()}; }

QList<const TMiniatureData*> setRecords(const TMiniatureList& list, const QString& set)
{
    QList<const TMiniatureData*> out;
    for (int i = 0; i < list.Count(); ++i)
        if (list[i]->Set == set)
            out.append(list[i]);
    return out;
}

// Text of the string table in a language, by the main window's shift.
QString tableText(int id, int language) { return qv::stringTableText(shiftedId(id, language)); }

} // namespace

class TestLaterSets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void records_data() { addSetRows(laterSets()); }
    void records();
    void texts_data() { addSetRows(laterSets()); }
    void texts();
    void sethmireCardTexts_data();
    void sethmireCardTexts();
    void drummoralRecords();
    void nethrisseTexts_data();
    void nethrisseTexts();
    void nethrisseRecords();
    void ownedCounts();
    void absentList();
    void lookups();
};

// Uniqueness, Force users, records that cannot fight and the ranges of the
// statistics.
void TestLaterSets::records()
{
    QFETCH(QString, set);
    const LaterFacts f = factsOf(laterSets(), set);
    TextSource source;
    TMiniatureList list;
    f.load(&source, kMachine, &list);
    QCOMPARE(list.Count(), f.records);
    int attackZero = 0, damageZero = 0;
    std::map<int, int> forceCounts, damageCounts;
    for (const TMiniatureData* m : setRecords(list, set)) {
        const int n = m->Number;
        const QString at = where(m);
        const bool unique = m->UniqueIdentifier != 0;
        const bool rareOrBetter = m->Type == 4 || m->Type == 8;
        QVERIFY2(unique == (rareOrBetter && !f.nonUniqueRareOrBetter.count(n)), qPrintable(at + ": uniqueness by rarity"));
        if (m->ForcePoints > 0) {
            QVERIFY2(unique != bool(f.nonUniqueForce.count(n)), qPrintable(at + ": Force user's uniqueness"));
            QVERIFY2(m->ForcePoints >= f.force.low && m->ForcePoints <= f.force.high, qPrintable(at + ": Force points"));
        } else {
            QVERIFY2(!f.nonUniqueForce.count(n), qPrintable(at + ": not a Force user"));
        }
        const auto r = f.reinforcements.find(n);
        QCOMPARE(m->ReinforcementsAvailable, r == f.reinforcements.end() ? 0 : r->second);
        QVERIFY2(f.damages.count(m->Damage), qPrintable(at + ": damage"));
        QVERIFY2(m->Damage != 0 || m->Attack == 0, qPrintable(at + ": damage 0 without attack 0"));
        attackZero += m->Attack == 0;
        damageZero += m->Damage == 0;
        ++forceCounts[m->ForcePoints];
        ++damageCounts[m->Damage];
        const bool living = m->AbilitiesMask2 & (1ULL << 41), droid = m->AbilitiesMask1 & 0x20;
        QVERIFY2((!living && !droid) == bool(f.nonLivingNotDroid.count(n)), qPrintable(at + ": non-living without being a droid"));
        QVERIFY2((living && droid) == bool(f.livingDroids.count(n)), qPrintable(at + ": a living droid"));
        QCOMPARE(m->PlayCost == 0, n == f.freeRecord);
        QVERIFY2(bool(m->CELeadership & ~kBoxGroups) == bool(f.outsideTheBoxes.count(n)),
                 qPrintable(at + ": requires a group without a check box"));
        if (f.notFighting.count(n)) {
            // Nothing to fight with, no group to be led in; very rare, unique,
            // and in the first word only bit 0 and Unique.
            QCOMPARE(m->HitPoints, 0);
            QCOMPARE(m->Defense, 0);
            QCOMPARE(m->Attack, 0);
            QCOMPARE(m->Damage, 0);
            QCOMPARE(m->CEEligibility, 0);
            QCOMPARE(m->AbilitiesMask1, 0x3);
            QCOMPARE(m->Type, 8);
        } else {
            QVERIFY2(m->PlayCost >= f.cost.low && m->PlayCost <= f.cost.high, qPrintable(at + ": cost"));
            QVERIFY2(m->HitPoints >= f.hitPoints.low && m->HitPoints <= f.hitPoints.high, qPrintable(at + ": hit points"));
            QVERIFY2(m->Defense >= f.defense.low && m->Defense <= f.defense.high, qPrintable(at + ": defense"));
            QVERIFY2(m->Attack >= f.attack.low && m->Attack <= f.attack.high, qPrintable(at + ": attack"));
        }
    }
    if (f.attackZero >= 0) {
        QCOMPARE(attackZero, f.attackZero);
        QCOMPARE(damageZero, f.damageZero);
    }
    if (!f.damageCounts.empty())
        QCOMPARE(damageCounts, f.damageCounts);
    if (!f.forceCounts.empty()) {
        forceCounts.erase(0);
        QCOMPARE(forceCounts, f.forceCounts);
    }
}

// Flavour lines, suggestions, descriptions and commander effects.
void TestLaterSets::texts()
{
    QFETCH(QString, set);
    const LaterFacts f = factsOf(laterSets(), set);
    TextSource source;
    TMiniatureList list;
    f.load(&source, kMachine, &list);
    int noFlavor = 0, placeholderSuggestions = 0, placeholderDescriptions = 0, credits = 0;
    QHash<QString, int> descriptions;
    QString placeholderSuggestion, placeholderDescription;
    for (const TMiniatureData* m : setRecords(list, set)) {
        const QString at = where(m);
        noFlavor += m->FlavorText.isEmpty();
        if (!f.noFlavor.empty())
            QVERIFY2(m->FlavorText.isEmpty() == bool(f.noFlavor.count(m->Number)), qPrintable(at + ": empty flavour"));
        QVERIFY2(m->FlavorText.size() <= f.flavorMax, qPrintable(at + ": flavour too long"));
        // The shared placeholders are the ones text of their length.
        if (m->SquadSuggestions.size() == 115) {
            ++placeholderSuggestions;
            if (placeholderSuggestion.isEmpty())
                placeholderSuggestion = m->SquadSuggestions;
            QCOMPARE(m->SquadSuggestions, placeholderSuggestion);
        }
        if (m->Description.size() == 109) {
            ++placeholderDescriptions;
            if (placeholderDescription.isEmpty())
                placeholderDescription = m->Description;
            QCOMPARE(m->Description, placeholderDescription);
        } else {
            ++descriptions[m->Description];
        }
        credits += m->SquadSuggestions.contains(QRegularExpression("^" + QRegularExpression::escape(kSuggestionHeading)
                                                                    + "<B>\\([^<]+\\)</B>"));
        QVERIFY2(m->SquadSuggestions.size() > kSuggestionHeading.size(), qPrintable(at + ": empty suggestion"));
        QVERIFY2(m->Description.size() > kDescriptionHeading.size(), qPrintable(at + ": empty description"));
        const bool commander = m->AbilitiesMask1 & 0x10;
        if (commander && f.commanderEffect.high) {
            QVERIFY2(m->CommanderEffect.size() >= f.commanderEffect.low && m->CommanderEffect.size() <= f.commanderEffect.high,
                     qPrintable(at + QStringLiteral(": commander effect of %1 characters").arg(m->CommanderEffect.size())));
            QVERIFY2(!m->CommanderEffect.contains("<FONT SIZE=4>"), qPrintable(at + ": entry heading in the effect"));
        }
        if (commander) {
            // The card's copy of the effect: the effect itself, or the one
            // documented difference.
            const QString effect = m->CommanderEffect.mid(kCommanderHeading.size());
            if (f.oneCharacterMore.count(m->Number)) {
                const QString& t = m->SpecialAbilities;
                const QString copy = t.mid(t.lastIndexOf(kCommanderEntry) + kCommanderEntry.size());
                bool oneMore = false;
                for (int i = 0; i < copy.size() && !oneMore; ++i)
                    oneMore = QString(copy).remove(i, 1) == effect;
                QVERIFY2(oneMore, qPrintable(at + ": the card copy should hold one character more"));
                continue;
            }
            const auto copy = f.commanderCopies.find(m->Number);
            const QString expected = copy == f.commanderCopies.end() ? kCommanderEntry + effect : copy->second(effect);
            if (copy != f.commanderCopies.end())
                QVERIFY2(!expected.isEmpty() && expected != kCommanderEntry + effect, qPrintable(at + ": the copy should differ"));
            QVERIFY2(m->SpecialAbilities.endsWith("<BR><BR>" + expected), qPrintable(at + ": card copy of the commander effect"));
        }
    }
    QCOMPARE(noFlavor, f.noFlavorCount);
    QCOMPARE(placeholderSuggestions, f.placeholderSuggestions);
    QCOMPARE(placeholderDescriptions, f.placeholderDescriptions);
    QCOMPARE(credits, f.creditLines);
    int pairs = 0;
    for (int count : descriptions)
        pairs += count == 2;
    if (f.sharedDescriptionPairs >= 0)
        QCOMPARE(pairs, f.sharedDescriptionPairs);
    if (!placeholderDescription.isEmpty())
        QVERIFY(placeholderDescription.startsWith(kDescriptionHeading));
}

// Sethmire takes every card text from the string table: the set's own block
// (two ids joined on eleven cards, the head ending inside an entry in French),
// or the id of the earlier miniature a card reprints.
void TestLaterSets::sethmireCardTexts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("number");
    QTest::addColumn<QList<int>>("ids");
    for (int language : {English, French, Spanish}) {
        const char* name = language == English ? "English" : language == French ? "French" : "Spanish";
        QTest::addRow("%s Sethmire 1", name) << language << 1 << QList<int>{5502, 5741};
        QTest::addRow("%s Sethmire 6", name) << language << 6 << QList<int>{2505};
        QTest::addRow("%s Sethmire 27", name) << language << 27 << QList<int>{5606};
        QTest::addRow("%s Sethmire 50", name) << language << 50 << QList<int>{3218};
        QTest::addRow("%s Sethmire 60", name) << language << 60 << QList<int>{5738, 5751};
    }
}

void TestLaterSets::sethmireCardTexts()
{
    QFETCH(int, language);
    QFETCH(int, number);
    QFETCH(QList<int>, ids);
    TextSource source(language);
    TMiniatureList list;
    LoadSethmireSet(&source, kMachine, &list);
    QCOMPARE(list.Count(), 60);
    QString expected;
    for (int id : ids)
        expected += tableText(id, language);
    const QString text = list[number - 1]->SpecialAbilities;
    QCOMPARE(text, expected);
    // Only the Calderune ids have Spanish texts; Pellaric's and Sethmire's
    // stay English under Spanish.
    QString inEnglish;
    for (int id : ids)
        inEnglish += tableText(id, English);
    if (language == Spanish)
        QCOMPARE(text == inEnglish, ids.first() >= 3000);
    if (ids.size() == 2) {
        // Neither piece is a whole card: the tail carries no heading, and the
        // French head stops between an entry's name and its closing tags.
        const QString tail = tableText(ids[1], language);
        QVERIFY(!tail.contains("<FONT SIZE=5>"));
        if (language == French)
            QVERIFY(tail.startsWith("</B></FONT>"));
    }
    // Sethmire's card texts are the set's only texts that follow the language.
    TextSource english(English);
    TMiniatureList englishList;
    LoadSethmireSet(&english, kMachine, &englishList);
    QCOMPARE(list[number - 1]->CommanderEffect, englishList[number - 1]->CommanderEffect);
    QCOMPARE(source.fetched.size(), 71);
}

// Drummoral keeps every text with its records: the form is never asked, the
// texts read alike in every language, and its damage values and commander
// requirements and its attackless commander are the set's own.
void TestLaterSets::drummoralRecords()
{
    TextSource english(English);
    TMiniatureList list;
    LoadDrummoralSet(&english, kMachine, &list);
    QCOMPARE(list.Count(), 60);
    QVERIFY(english.fetched.isEmpty());
    for (int language : {French, Spanish}) {
        TextSource source(language);
        TMiniatureList other;
        LoadDrummoralSet(&source, kMachine, &other);
        QVERIFY(source.fetched.isEmpty());
        for (int i = 0; i < 60; ++i)
            QVERIFY2(other[i]->SpecialAbilities == list[i]->SpecialAbilities
                         && other[i]->CommanderEffect == list[i]->CommanderEffect,
                     qPrintable(where(other[i])));
    }
    for (const TMiniatureData* m : setRecords(list, "Drummoral")) {
        QCOMPARE(m->MiniID, 0x40003C + m->Number);
        QVERIFY2(m->Attack > 0 || m->Number == 29, qPrintable(where(m)));
        // The literals are plain ASCII on one line.
        for (const QString& t : {m->Name, m->FlavorText, m->SpecialAbilities, m->SquadSuggestions, m->Description})
            QVERIFY2(std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; }),
                     qPrintable(where(m)));
    }
    QCOMPARE(list[28]->Attack, 0);
    QCOMPARE(list[28]->Damage, 0);
    // Three commanders lead without Allies; Drummoral 21 leads a group that
    // has no check box of its own.
    for (int n : {7, 21, 29, 56, 59})
        QVERIFY2(bool(list[n - 1]->CELeadership & 0x1) == (n == 7 || n == 21), qPrintable(QString::number(n)));
    const uint64_t withoutCheckBox = 0x10 | 0x20 | 0x200 | 0x400 | 0x2000000 | 0x80000000ULL | 0x10000000000ULL;
    QVERIFY(list[20]->CELeadership & withoutCheckBox);
}

// Nethrisse keeps its texts with its records but for three Kholvari droids,
// which fetch the cards of the miniatures they reprint: 3110 twice, then 3186.
// Only those follow French; under Spanish, whose shift stops at 2999, they
// stay English like the rest.
void TestLaterSets::nethrisseTexts_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(English);
    QTest::newRow("French") << int(French);
    QTest::newRow("Spanish") << int(Spanish);
}

void TestLaterSets::nethrisseTexts()
{
    QFETCH(int, language);
    TextSource english(English), source(language);
    TMiniatureList englishList, list;
    LoadNethrisseSet(&english, kMachine, &englishList);
    LoadNethrisseSet(&source, kMachine, &list);
    QCOMPARE(list.Count(), 40);
    QCOMPARE(source.fetched, (QList<int>{3110, 3110, 3186}));
    const std::map<int, int> byId = {{21, 3110}, {22, 3110}, {32, 3186}};
    for (int i = 0; i < 40; ++i) {
        const TMiniatureData* m = list[i];
        const TMiniatureData* e = englishList[i];
        const auto id = byId.find(m->Number);
        if (id != byId.end()) {
            QCOMPARE(m->SpecialAbilities, tableText(id->second, language));
            QCOMPARE(m->SpecialAbilities == e->SpecialAbilities, language != French);
        } else {
            QVERIFY2(m->SpecialAbilities == e->SpecialAbilities, qPrintable(where(m)));
        }
        QVERIFY2(m->Name == e->Name && m->FlavorText == e->FlavorText && m->CommanderEffect == e->CommanderEffect
                     && m->SquadSuggestions == e->SquadSuggestions && m->Description == e->Description,
                 qPrintable(where(m)));
    }
    // The reprinted cards: one entry on 3110, three on 3186.
    QCOMPARE(list[20]->SpecialAbilities.count("<FONT SIZE=4><B>"), 1);
    QCOMPARE(list[31]->SpecialAbilities.count("<FONT SIZE=4><B>"), 3);
}

// The two records of one name, the record that leads without commanding, the
// commander whose requirement leaves out Allies, the placeholder bodies and
// the identifiers.
void TestLaterSets::nethrisseRecords()
{
    TextSource source;
    TMiniatureList list;
    LoadLaterCharacterSets(&source, kMachine, &list);
    const QList<const TMiniatureData*> nh = setRecords(list, "Nethrisse");
    QCOMPARE(nh.size(), 40);
    QHash<QString, int> names;
    for (const TMiniatureData* m : nh) {
        QCOMPARE(m->MiniID, 0x40007C + m->Number);
        ++names[m->Name];
    }
    // Numbers 21 and 22 differ only in Number, picture and identifier.
    const TMiniatureData* a = nh[20];
    const TMiniatureData* b = nh[21];
    QCOMPARE(names.value(a->Name), 2);
    for (auto it = names.begin(); it != names.end(); ++it)
        QVERIFY2(it.value() == 1 || it.key() == a->Name, qPrintable(it.key()));
    QVERIFY(a->Name == b->Name && a->Faction == b->Faction && a->Type == b->Type && a->Base == b->Base);
    QVERIFY(a->PlayCost == b->PlayCost && a->HitPoints == b->HitPoints && a->Defense == b->Defense
            && a->Attack == b->Attack && a->Damage == b->Damage && a->ForcePoints == b->ForcePoints);
    QVERIFY(a->AbilitiesMask1 == b->AbilitiesMask1 && a->AbilitiesMask2 == b->AbilitiesMask2
            && a->AbilitiesMask3 == b->AbilitiesMask3 && a->CEEligibility == b->CEEligibility
            && a->CELeadership == b->CELeadership && a->UniqueIdentifier == b->UniqueIdentifier);
    QVERIFY(a->SpecialAbilities == b->SpecialAbilities && a->FlavorText == b->FlavorText
            && a->SquadSuggestions == b->SquadSuggestions && a->Description == b->Description);
    QCOMPARE(a->CharacterJPGImage, QStringLiteral("NH_M21_JPEG"));
    QCOMPARE(b->CharacterJPGImage, QStringLiteral("NH_M22_JPEG"));
    QCOMPARE(findById(list, 0x400091), a);
    QCOMPARE(findById(list, 0x400092), b);
    // No Nethrisse name recurs in another later set.
    for (int i = 0; i < list.Count(); ++i)
        if (list[i]->Set != QLatin1String("Nethrisse"))
            QVERIFY2(!names.contains(list[i]->Name), qPrintable(where(list[i])));
    // Number 38 names groups to lead, yet is no commander and keeps the
    // constructor's commander card.
    const TMiniatureData* leader = nh[37];
    QVERIFY(leader->CELeadership != 0);
    QVERIFY(!(leader->AbilitiesMask1 & 0x10));
    QCOMPARE(leader->CommanderEffect, TMiniatureData().CommanderEffect);
    // Of the eight commanders only number 26 leads without Allies.
    int commanders = 0;
    for (const TMiniatureData* m : nh) {
        if (!(m->AbilitiesMask1 & 0x10))
            continue;
        ++commanders;
        QVERIFY2(bool(m->CELeadership & 0x1) == (m->Number != 26), qPrintable(where(m)));
    }
    QCOMPARE(commanders, 8);
    // 32 records carry both placeholder bodies, the other eight their own
    // text in both fields.
    int both = 0, neither = 0;
    for (const TMiniatureData* m : nh) {
        const bool suggestion = m->SquadSuggestions.size() == 115, description = m->Description.size() == 109;
        both += suggestion && description;
        neither += !suggestion && !description;
    }
    QCOMPARE(both, 32);
    QCOMPARE(neither, 8);
    // Two unique records share one character, the other named ones have a
    // character each, four are unique by themselves.
    QHash<qint64, int> characters;
    for (const TMiniatureData* m : nh)
        if (m->UniqueIdentifier > 1)
            ++characters[m->UniqueIdentifier];
    QCOMPARE(characters.size(), 9);
    QCOMPARE(std::count(characters.begin(), characters.end(), 2), 1);
}

void TestLaterSets::ownedCounts()
{
    // The count is read under the Set text and the Number, not the display
    // text or the identifier.
    verifyOwnedCounts(LoadSethmireSet, "Sethmire", "SH", 31, 3);
    verifyOwnedCounts(LoadIxenvaleSet, "Ixenvale", "IX", 21, 3);
    verifyOwnedCounts(LoadUrvessinSet, "Urvessin", "Urvesk", 36, 2);
    verifyOwnedCounts(LoadDrummoralSet, "Drummoral", "DRUMO", 7, 3);
    verifyOwnedCounts(LoadNethrisseSet, "Nethrisse", "NH", 17, 3, 40);
    verifyOwnedCounts(LoadObrastynSet, "Obrastyn", "Obrek", 5, 2, 41);
}

void TestLaterSets::absentList()
{
    for (const LaterFacts& f : laterSets()) {
        TextSource source;
        f.load(&source, kMachine, nullptr);
        QVERIFY2(source.fetched.isEmpty(), f.set);
    }
}

void TestLaterSets::lookups()
{
    // The later sets in their catalogue order make one text lookup per card
    // piece: Sethmire 71 of 71 ids, Ixenvale 3, Urvessin 2, Drummoral none,
    // Nethrisse 3 of 2 ids, Obrastyn 7 (three ids no other later set uses),
    // 86 lookups of 78 ids, as some ids serve cards of more than one set.
    TextSource source(French);
    TMiniatureList list;
    LoadLaterCharacterSets(&source, kMachine, &list);
    QCOMPARE(list.Count(), 321);
    QCOMPARE(source.fetched.size(), 86);
    QCOMPARE(QSet<int>(source.fetched.begin(), source.fetched.end()).size(), 78);
    // The record a lookup by identifier finds, over the whole catalogue:
    // the byte forms, and none where a word form was given up.
    TMiniatureList all;
    loadCatalogue(&source, kMachine, &all);
    const struct { int id; const char* record; } lookups[] = {
        {0x10080, "Sethmire 1"},   {0x2801F, "Sethmire 31"},  {0x210080, "Sethmire 33"}, {0x220080, "Sethmire 34"},
        {0x40803C, "Sethmire 60"}, {0x100100, "Ixenvale 16"}, {0x1D0100, "Ixenvale 29"}, {0x3C0100, "Ixenvale 60"},
        {0xE0200, "Urvessin 14"},  {0x1A0200, "Urvessin 26"}, {0x3B0200, "Urvessin 59"}, {0x40003C, "Urvessin 60"},
        {0x40003D, "Drummoral 1"}, {0x400043, "Drummoral 7"}, {0x400078, "Drummoral 60"},
        {0x40007D, "Nethrisse 1"}, {0x40008D, "Nethrisse 17"}, {0x4000A4, "Nethrisse 40"},
        {0x4000BD, "Obrastyn 1"},  {0x4000E5, "Obrastyn 41"}, {0x4000BC, nullptr},       {0x4000E6, nullptr},
        {0x1F0080, nullptr},       {0x3C0080, nullptr},       {0x3C0200, nullptr},       {0x400079, nullptr},
        {0x40007C, nullptr},       {0x4000A5, nullptr},
    };
    for (const auto& l : lookups) {
        const TMiniatureData* m = findById(all, l.id);
        QCOMPARE(m ? where(m) : QString(), l.record ? QString::fromLatin1(l.record) : QString());
    }
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestLaterSets)
#include "tst_set_later_sets.moc"
