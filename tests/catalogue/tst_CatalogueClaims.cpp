// What the squad advice claims of its record, held to the record's data.
// Advice that calls a figure "the cheapest" or "the costliest" of its set
// must be alone at that cost in the scope it names (a figure that ties with
// another is not "the cheapest"); advice that calls a figure fast or quick
// must be about a figure that moves farther than a plain move; an ability or
// Force power the advice names in bold is one the record's card lists.
// Every such claim the carried records make is in a table here, so that a
// new claim comes with its scope, and an exception says whose speed, or
// whose ability, it means.
#include "CatalogueTestSupport.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace cattest;

namespace {

// What the claims are checked against, one record each.
struct Entry {
    QString key;          // Set and Number
    QString set;
    QString name;
    QString faction;
    int cost = 0;
    bool droid = false;
    QString suggestions;  // with its heading and markup
    QString card;         // the English card text
};

enum Extreme { Cheapest, Costliest };

// A claim that a record stands at one end of its set's costs: in the whole
// set, among one faction's figures, or among its droids.
struct CostClaim {
    const char* key;
    Extreme extreme;
    const char* faction;  // nullptr: every faction
    bool droids;
};

const CostClaim kCostClaims[] = {
    {"Calderune 6", Cheapest, "Orrinth", false},
    {"Calderune 22", Costliest, nullptr, false},
    {"Calderune 45", Cheapest, nullptr, false},
    {"Pellaric 41", Cheapest, nullptr, false},
    // Two records of one figure, priced alike: "the cheapest droids".
    {"Tolvaran 25", Cheapest, nullptr, true},
    {"Tolvaran 26", Cheapest, nullptr, true},
    {"Myrkessel 6", Cheapest, nullptr, false},
    {"Myrkessel 37", Costliest, nullptr, false},
    {"Wistraven 13", Costliest, nullptr, false},
    {"Wistraven 35", Cheapest, "Veskaran", false},
    {"Wistraven 59", Cheapest, nullptr, false},
    {"Sethmire 16", Costliest, nullptr, false},
    {"Ixenvale 37", Costliest, nullptr, false},
    {"Nethrisse 20", Costliest, nullptr, false},
};

// Advice whose "fast" or "quick" means the figures a commander's effect
// speeds, not the commander: record -> the effect that does it.
const QHash<QString, QString> kFastByEffect = {
    {"Myrkessel 21", "followers move 2 extra squares"},
    {"Calderune 52", "Jorvane allies move 2 extra squares"},
    {"Promo 10", "prints Calderune 52's card"},
    {"Sethmire 38", "followers move 2 extra squares"},
};

// Advice that names an ability its record lacks, because it speaks of the
// figures to field beside it: record -> whose ability it is.
const QHash<QString, QString> kAbilityOfOthers = {
    {"Gorvantis 1", "the Mercenary followers to screen it with"},
    {"Gorvantis 13", "the Mercenary hunters his effect takes in"},
    {"Nethrisse Battle Pack 2", "prints Gorvantis 1's card"},
};

// The words of a text, a tag read as a break between them.
QString plain(QString text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return text.replace(tag, QStringLiteral(" "));
}

// The advice without its bold names: an ability such as Fast Talker, or a
// figure the advice names, is no claim about the record.
QString claimText(const QString& suggestions)
{
    static const QRegularExpression bold(QStringLiteral("<B>[^<]*</B>"));
    return plain(QString(suggestions).replace(bold, QStringLiteral(" ")));
}

// Does the card give the figure a move farther than 6 squares, or one that
// ignores what slows others?
bool movesFar(const QString& card)
{
    static const QRegularExpression farMove(QStringLiteral(
        "<B>(Accelerate|Galloping Attack|Wheeled|Flight|Strafe Attack|Master Speed|Knight Speed)</B>"));
    static const QRegularExpression speed(QStringLiteral("<B>Speed (\\d+)</B>"));
    if (farMove.match(card).hasMatch())
        return true;
    for (auto it = speed.globalMatch(card); it.hasNext();)
        if (it.next().captured(1).toInt() > 6)
            return true;
    return false;
}

QStringList costClaimFaults(const QList<Entry>& entries, const QList<CostClaim>& claims)
{
    QStringList faults;
    QHash<QString, const Entry*> byKey;
    for (const Entry& e : entries)
        byKey.insert(e.key, &e);
    for (const CostClaim& c : claims) {
        const Entry* claimer = byKey.value(QLatin1String(c.key));
        if (!claimer) {
            faults.append(QStringLiteral("%1: no such record").arg(QLatin1String(c.key)));
            continue;
        }
        auto inScope = [&](const Entry& e) {
            return e.set == claimer->set && (!c.faction || e.faction == QLatin1String(c.faction))
                && (!c.droids || e.droid);
        };
        int end = claimer->cost;
        for (const Entry& e : entries)
            if (inScope(e))
                end = c.extreme == Cheapest ? std::min(end, e.cost) : std::max(end, e.cost);
        QStringList others;
        for (const Entry& e : entries)
            if (inScope(e) && e.cost == end && e.name != claimer->name)
                others.append(QStringLiteral("%1 (%2)").arg(e.key, e.name));
        const QString what = c.extreme == Cheapest ? QStringLiteral("cheapest") : QStringLiteral("costliest");
        if (claimer->cost != end)
            faults.append(QStringLiteral("%1: claims the %2, at %3 against %4").arg(claimer->key, what)
                              .arg(claimer->cost).arg(end));
        else if (!others.isEmpty())
            faults.append(QStringLiteral("%1: claims the %2 but ties at %3 with %4").arg(claimer->key, what)
                              .arg(end).arg(others.join(QStringLiteral(", "))));
    }
    // Every claim in the advice has its row; a copy of a claiming record's
    // card (its name, perhaps with a printing's suffix, and its advice)
    // stands by that record's row.
    static const QRegularExpression claim(QStringLiteral("(?<!one of )\\bthe (cheapest|costliest|most expensive)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (const Entry& e : entries) {
        if (!claim.match(plain(e.suggestions)).hasMatch())
            continue;
        const bool listed = std::any_of(claims.begin(), claims.end(), [&](const CostClaim& c) {
            const Entry* claimer = byKey.value(QLatin1String(c.key));
            return claimer && e.name.startsWith(claimer->name) && claimer->suggestions == e.suggestions;
        });
        if (!listed)
            faults.append(QStringLiteral("%1: claims an end of its set's costs that no row scopes").arg(e.key));
    }
    return faults;
}

QStringList fastFaults(const QList<Entry>& entries, const QHash<QString, QString>& byEffect)
{
    QStringList faults;
    static const QRegularExpression fast(QStringLiteral("\\b(fast|quick|quickly|swift)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QSet<QString> used;
    for (const Entry& e : entries) {
        if (!fast.match(claimText(e.suggestions)).hasMatch() || movesFar(e.card))
            continue;
        if (byEffect.contains(e.key))
            used.insert(e.key);
        else
            faults.append(QStringLiteral("%1 (%2): called fast, but moves no farther than a plain move").arg(e.key, e.name));
    }
    for (auto it = byEffect.begin(); it != byEffect.end(); ++it)
        if (!used.contains(it.key()))
            faults.append(QStringLiteral("%1: its exception documents nothing").arg(it.key()));
    return faults;
}

// The abilities and Force powers a card lists: each entry a bold name and
// its rules in brackets (a heading, "Unique" or "Force 3" has none).
QSet<QString> cardAbilities(const QString& card)
{
    static const QRegularExpression entry(QStringLiteral("<FONT SIZE=4><B>([^<]+)</B></FONT> \\("));
    QSet<QString> names;
    for (auto it = entry.globalMatch(card); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

QStringList namedAbilityFaults(const QList<Entry>& entries, const QHash<QString, QString>& ofOthers)
{
    QSet<QString> known;
    for (const Entry& e : entries)
        known.unite(cardAbilities(e.card));
    static const QRegularExpression bold(QStringLiteral("<B>([^<]+)</B>"));
    QStringList faults;
    QSet<QString> used;
    for (const Entry& e : entries) {
        const QSet<QString> own = cardAbilities(e.card);
        for (auto it = bold.globalMatch(e.suggestions); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (!known.contains(name) || own.contains(name))
                continue;
            if (ofOthers.contains(e.key))
                used.insert(e.key);
            else
                faults.append(QStringLiteral("%1 (%2): its advice names %3, which its card does not list")
                                  .arg(e.key, e.name, name));
        }
    }
    for (auto it = ofOthers.begin(); it != ofOthers.end(); ++it)
        if (!used.contains(it.key()))
            faults.append(QStringLiteral("%1: its exception documents nothing").arg(it.key()));
    return faults;
}

const QList<Entry>& catalogueEntries()
{
    static QList<Entry> entries;
    if (!entries.isEmpty())
        return entries;
    TextSource source;
    TMiniatureList list;
    loadCatalogue(&source, kMachine, &list, kNothingExcluded);
    for (int i = 0; i < list.Count(); ++i) {
        const TMiniatureData* m = list[i];
        if (m->IsCustom)
            continue;
        entries.append({where(m), m->Set, m->Name, m->Faction, m->PlayCost, bool(m->AbilitiesMask1 & 0x20),
                        m->SquadSuggestions, m->SpecialAbilities});
    }
    return entries;
}

// A small set for the checks themselves.
QList<Entry> fixtureSet(const QString& suggestions, const QString& card)
{
    const QString none = QStringLiteral("<FONT SIZE=4><B>None</B></FONT>");
    const QString heading = QStringLiteral("<FONT SIZE=5><B>Squad Suggestions</B></FONT><BR>");
    return {{"Test 1", "Test", "Bog Skimmer", "Orrinth", 4, false, heading + suggestions, card},
            {"Test 2", "Test", "Reed Cutter", "Orrinth", 5, false, {}, none},
            {"Test 3", "Test", "Mud Crawler", "Dravik", 4, true, {}, none},
            {"Test 4", "Test", "Mud Crawler", "Dravik", 4, true, {}, none},
            {"Test 5", "Test", "Fen Colossus", "Dravik", 60, true, {}, none},
            {"Other 1", "Other", "Reed Cutter", "Orrinth", 2, false, {},
             QStringLiteral("<FONT SIZE=4><B>Evade</B></FONT> (Save 11: a hit does no damage)")}};
}

} // namespace

class TestCatalogueClaims : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theCarriedAdviceClaimsWhatTheDataHolds()
    {
        const QList<Entry>& entries = catalogueEntries();
        QVERIFY(entries.size() >= 846);
        const QStringList faults = costClaimFaults(entries, QList<CostClaim>(std::begin(kCostClaims), std::end(kCostClaims)))
            + fastFaults(entries, kFastByEffect) + namedAbilityFaults(entries, kAbilityOfOthers);
        for (const QString& f : faults)    // whole: a failure message would cut a long list short
            qWarning().noquote() << f;
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
    }

    // The checks themselves, on a set of five figures and a stranger.
    void eachFalseClaimIsFound_data()
    {
        QTest::addColumn<QString>("claimer");
        QTest::addColumn<int>("extreme");
        QTest::addColumn<QString>("faction");
        QTest::addColumn<bool>("droids");
        QTest::addColumn<QString>("suggestions");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("fault");
        const QString none = QStringLiteral("<FONT SIZE=4><B>None</B></FONT>");
        const QString speed8 = QStringLiteral("<FONT SIZE=4><B>Speed 8</B></FONT> (Moves 8 squares instead of 6)");
        QTest::newRow("cheapest, tied with another") << "Test 1" << int(Cheapest) << "" << false
                                                     << "The cheapest figure of the set." << none << "ties at 4 with Test 3";
        QTest::newRow("cheapest of its faction") << "Test 1" << int(Cheapest) << "Orrinth" << false
                                                 << "The cheapest Orrinth figure of the set." << none << "";
        QTest::newRow("cheapest of its faction, not so") << "Test 2" << int(Cheapest) << "Orrinth" << false << "" << none
                                                 << "claims the cheapest, at 5 against 4";
        QTest::newRow("two records of one figure") << "Test 3" << int(Cheapest) << "" << true << "" << none << "";
        QTest::newRow("costliest") << "Test 5" << int(Costliest) << "" << false << "" << none << "";
        QTest::newRow("costliest, not so") << "Test 2" << int(Costliest) << "" << false << "" << none
                                           << "claims the costliest, at 5 against 60";
        QTest::newRow("a claim without its row") << "Test 5" << int(Costliest) << "" << false
                                                 << "The cheapest activation in the set." << none << "no row scopes";
        QTest::newRow("one of the cheapest is no claim") << "Test 5" << int(Costliest) << "" << false
                                                         << "One of the cheapest figures." << none << "";
        QTest::newRow("fast without a far move") << "Test 5" << int(Costliest) << "" << false
                                                 << "Fast and cheap." << none << "called fast";
        QTest::newRow("quick, in another case") << "Test 5" << int(Costliest) << "" << false
                                                << "Cheap and QUICK." << none << "called fast";
        QTest::newRow("fast with Speed 8") << "Test 5" << int(Costliest) << "" << false
                                           << "Fast and cheap." << speed8 << "";
        QTest::newRow("Speed 4 is no far move") << "Test 5" << int(Costliest) << "" << false << "Fast and cheap."
                                                << "<FONT SIZE=4><B>Speed 4</B></FONT> (Moves 4 squares instead of 6)"
                                                << "called fast";
        QTest::newRow("fast in a bold name") << "Test 5" << int(Costliest) << "" << false
                                             << "<B>Fast Talker</B> holds a follower back." << none << "";
        const QString evade = QStringLiteral("<FONT SIZE=4><B>Evade</B></FONT> (Save 11: a hit does no damage)");
        QTest::newRow("an ability its card lists") << "Test 5" << int(Costliest) << "" << false
                                                   << "<B>Evade</B> keeps it whole." << evade << "";
        QTest::newRow("an ability its card lacks") << "Test 5" << int(Costliest) << "" << false
                                                   << "<B>Evade</B> keeps it whole." << none << "names Evade";
        QTest::newRow("a bold name that is no ability") << "Test 5" << int(Costliest) << "" << false
                                                        << "Lead <B>Reed Cutters</B>." << none << "";
        QTest::newRow("breakfast is no claim") << "Test 5" << int(Costliest) << "" << false
                                               << "Eats a breakfast of reeds." << none << "";
    }
    void eachFalseClaimIsFound()
    {
        QFETCH(QString, claimer);
        QFETCH(int, extreme);
        QFETCH(QString, faction);
        QFETCH(bool, droids);
        QFETCH(QString, suggestions);
        QFETCH(QString, card);
        QFETCH(QString, fault);
        const QByteArray key = claimer.toLatin1(), factionName = faction.toLatin1();
        const QList<CostClaim> claims{{key.constData(), Extreme(extreme),
                                       faction.isEmpty() ? nullptr : factionName.constData(), droids}};
        const QStringList faults = costClaimFaults(fixtureSet(suggestions, card), claims)
            + fastFaults(fixtureSet(suggestions, card), {}) + namedAbilityFaults(fixtureSet(suggestions, card), {});
        if (fault.isEmpty())
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        else
            QVERIFY2(faults.size() == 1 && faults.first().contains(fault), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // An exception that no longer excuses anything is a stale document.
    void aStaleExceptionIsFound()
    {
        const QStringList faults = fastFaults(fixtureSet(QStringLiteral("Cheap."), {}),
                                              {{QStringLiteral("Test 1"), QStringLiteral("its followers")}});
        QVERIFY2(faults.size() == 1 && faults.first().contains(QLatin1String("documents nothing")),
                 qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(fastFaults(fixtureSet(QStringLiteral("A commander for fast followers."), {}),
                           {{QStringLiteral("Test 1"), QStringLiteral("its followers")}}).isEmpty());
    }
};

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestCatalogueClaims)
#include "tst_CatalogueClaims.moc"
