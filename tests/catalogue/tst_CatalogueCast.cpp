// The cast of the catalogue: the names that the squad rules, the custom
// builder's list and the commander groups compare must stand in the relations
// those rules rely on (shared names, names inside names, name parts).
#include "catalogue/CatalogueCast.h"
#include "CatalogueTestSupport.h"

#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

class TestCatalogueCast : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void characterRows();
    void sharedNames_data();
    void sharedNames();
    void namesInsideNames_data();
    void namesInsideNames();
    void nameParts();
    void groupKeywords_data();
    void groupKeywords();
    void ruleKeysResolve();
};

namespace {

// Warns with the key when the cast has no name for it. The empty result then fails whichever
// comparison uses it.
QString name(const QString& key)
{
    const QString n = SquadRuleName(key);
    if (n.isEmpty())
        qWarning("no name in the cast for %s", qPrintable(key));
    return n;
}

} // namespace

void TestCatalogueCast::characterRows()
{
    // Row numbers must run from 1 to 35 in list order.
    const QList<TUniqueCharacterRow>& rows = UniqueCharacterRows();
    QCOMPARE(rows.size(), 35);
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].Row, i + 1);
        // Rows 1 to 30 are bits 1 to 30; the last five take high bits out of order.
        const uint64_t high[] = {uint64_t(1) << 60, uint64_t(1) << 61, uint64_t(1) << 63, uint64_t(1) << 62,
                                 uint64_t(1) << 59};
        // For example, i = 0 gives 1 << 1 and i = 29 gives 1 << 30, while i = 32 gives 1 << 63 and
        // i = 33 gives 1 << 62. Bit 0 belongs to no row.
        QCOMPARE(rows[i].Bit, i < 30 ? uint64_t(1) << (i + 1) : high[i - 30]);
        // The entry is lowercased but contains is case-sensitive, so each MatchKey must be written
        // in lowercase to pass.
        QVERIFY(rows[i].Entry.toLower().contains(rows[i].MatchKey));
    }
    // Choosing an entry finds its own row first.
    for (const TUniqueCharacterRow& chosen : rows) {
        // Entries are matched against keys in row order. A row whose key occurs inside another
        // row's entry must therefore come after that row.
        const QString text = chosen.Entry.toLower();
        const auto first = std::find_if(rows.begin(), rows.end(),
                                        [&](const TUniqueCharacterRow& r) { return text.contains(r.MatchKey); });
        // find_if cannot return end here, because the check above proved that each entry contains
        // its own key.
        QCOMPARE(first->Row, chosen.Row);
    }
}

// Each row lists keys that must resolve to the same name as the first key.
void TestCatalogueCast::sharedNames_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("Ixenvale 45") << QStringList{"Ixenvale 45", "Tavrelline 16"};
    QTest::newRow("Ixenvale 1") << QStringList{"Ixenvale 1", "Tavrelline 3"};
    QTest::newRow("Urvessin 1") << QStringList{"Urvessin 1", "Tavrelline 2"};
    QTest::newRow("Gorvantis 46") << QStringList{"Gorvantis 46", "Kelvathar 24"};
    QTest::newRow("Myrkessel 33") << QStringList{"Myrkessel 33", "Vashterin 1"};
    QTest::newRow("Calderune 36") << QStringList{"Calderune 36", "Calderune 38", "Obrastyn 23", "Sethmire 34"};
    QTest::newRow("Pellaric 6") << QStringList{"Pellaric 6",  "Pellaric 7", "Tolvaran 8", "Tolvaran 9", "Myrkessel 1",
                                               "Nethrisse Starter 2", "The Nethrisse Map Packs 4"};
}

void TestCatalogueCast::sharedNames()
{
    QFETCH(QStringList, keys);
    // The first key is compared with itself, so the row checks only the keys after it.
    for (const QString& key : keys)
        QCOMPARE(name(key), name(keys.first()));
}

void TestCatalogueCast::namesInsideNames_data()
{
    // Names that must contain a name the rules test with "contains".
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("containing");
    QTest::newRow("Ixenvale 1") << "Ixenvale 1" << QStringList{"Tavrelline 3"};
    QTest::newRow("Wistraven 11") << "Wistraven 11" << QStringList{"Drummoral 13"};
    QTest::newRow("Calderune 7") << "Calderune 7"
                                 << QStringList{"Myrkessel 47", "Gorvantis 7", "Sethmire 7", "Sethmire 8", "Sethmire 9",
                                                "Ixenvale 7", "Ixenvale 8", "Urvessin 33", "Drummoral 30",
                                                "Kelvathar 3", "Eskarune 3"};
    QTest::newRow("Myrkessel 52") << "Myrkessel 52" << QStringList{"Urvessin 34"};
    QTest::newRow("Calderune 20") << "Calderune 20" << QStringList{"Promo 4"};
    QTest::newRow("Sethmire 23") << "Sethmire 23" << QStringList{"Promo 50"};
    QTest::newRow("Myrkessel 33") << "Myrkessel 33" << QStringList{"Ixenvale 44"};
}

void TestCatalogueCast::namesInsideNames()
{
    QFETCH(QString, key);
    QFETCH(QStringList, containing);
    const QString inner = name(key);
    // An empty inner name would be contained in every string, so it is ruled out first.
    QVERIFY(!inner.isEmpty());
    for (const QString& outer : containing)
        QVERIFY2(name(outer).contains(inner), qPrintable(outer));
}

void TestCatalogueCast::nameParts()
{
    const QString np1 = name("NP1"), np2 = name("NP2"), np3 = name("NP3"), np4 = name("NP4");
    for (const char* key : {"Calderune 12", "Calderune 13", "Myrkessel 50", "Gorvantis 9", "Sethmire 16", "Ixenvale 19",
                            "Urvessin 35", "Drummoral 31", "Obrastyn 5", "Kelvathar 5", "Eskarune 8", "Promo 8"})
        QVERIFY2(name(key).startsWith(np1 + ' '), key);
    for (const char* key : {"Calderune 21", "Calderune 22", "Tolvaran 58", "Myrkessel 37", "Wistraven 49",
                            "Gorvantis 13", "Sethmire 25", "Ixenvale 25", "Ixenvale 32", "Ixenvale 43",
                            "Drummoral 33", "Obrastyn 12", "Kelvathar 12", "Pyralune 4", "Eskarune 12"})
        QVERIFY2(name(key).contains(np2), key);
    for (const char* key : {"Sethmire 26", "Sethmire 27", "Drummoral 34"})
        QVERIFY2(name(key).contains(np3), key);
    // section(' ', 0, 0) takes the text before the first space, so SD18's first word must equal
    // NP4.
    QCOMPARE(name("SD18").section(' ', 0, 0), np4);
    // The cost rules discount these only for another member: they must not
    // hold the name they look for.
    QVERIFY(!name("Wistraven 46").contains(np2));
    QVERIFY(!name("SD18").contains(np2));
    QVERIFY(!name("SD17").contains(name("Calderune 46")));
    // The arguments pad to two digits with '0', giving keys SD01 to SD18.
    for (int i = 1; i <= 18; ++i)
        QVERIFY(!name(QStringLiteral("SD%1").arg(i, 2, 10, QLatin1Char('0'))).isEmpty());
}

void TestCatalogueCast::groupKeywords_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("keyword");   // expected, from the names
    QTest::addColumn<QStringList>("carriers");
    QTest::newRow("Moskrens") << "Moskrens" << "Moskren"
                              << QStringList{"Tolvaran 52", "Tolvaran 53", "Gorvantis 49", "Nethrisse 40"};
    QTest::newRow("Jorvanes") << "Jorvanes" << "Jorvane" << QStringList{"Calderune 41", "Obrastyn 27"};
    // Some expected keywords are cut from the cast's own names. section(' ', 0, 0) gives the first
    // word, (' ', 0, 1) the first two, and (',', 0, 0) the text before the first comma.
    QTest::newRow("Pellaric3Group") << "Pellaric3Group" << name("Pellaric 3").section(' ', 0, 0)
                                    << QStringList{"Pellaric 3"};
    QTest::newRow("Myrkessel36Group") << "Myrkessel36Group" << name("Myrkessel 36").section(' ', 0, 1)
                                      << QStringList{"Myrkessel 36"};
    QTest::newRow("Hadrith Raiders") << "Hadrith Raiders" << "Hadrith Raider" << QStringList{"Calderune 57"};
    QTest::newRow("Bolmaris") << "Bolmaris" << "Bolmari" << QStringList{"Pellaric 13", "Pellaric 14"};
    QTest::newRow("Calderune32Group") << "Calderune32Group" << name("Calderune 32") << QStringList{"Calderune 32"};
    QTest::newRow("Calderune9Group") << "Calderune9Group" << name("Calderune 9").section(',', 0, 0)
                                     << QStringList{"Calderune 9", "Calderune 10"};
    QTest::newRow("Kithranis") << "Kithranis" << "Kithrani"
                               << QStringList{"Pellaric 41", "Pellaric 42", "Pellaric 43", "Pellaric 44"};
    QTest::newRow("IlmoraSoldiers") << "IlmoraSoldiers" << "Ilmora Soldier" << QStringList{"Pellaric 20"};
    QTest::newRow("SeravothTroopers") << "SeravothTroopers" << "Seravoth Trooper" << QStringList{"Tolvaran 2"};
    QTest::newRow("Myrkessel3Group") << "Myrkessel3Group" << name("Myrkessel 3") << QStringList{"Myrkessel 3"};
}

void TestCatalogueCast::groupKeywords()
{
    QFETCH(QString, group);
    QFETCH(QString, keyword);
    QFETCH(QStringList, carriers);
    QVERIFY(!keyword.isEmpty());
    // The keyword must match exactly, and then it must occur in each carrier's name.
    QCOMPARE(GroupNameKeyword(group), keyword);
    for (const QString& key : carriers)
        QVERIFY2(name(key).contains(keyword), qPrintable(key));
    // These run for every data row. They fix the Hadrith Raiders keyword as Calderune 57's whole
    // name and make sure the comma cut for Calderune 9 actually shortens it.
    QCOMPARE(name("Calderune 57"), QStringLiteral("Hadrith Raider"));
    QVERIFY(name("Calderune 9").contains(','));
}

void TestCatalogueCast::ruleKeysResolve()
{
    // Every record the squad rules compare by name (equals, contains, a squad
    // that has or lacks it), by set and Number.
    const QList<QPair<QString, QList<int>>> ruleKeys = {
        {"Calderune", {7, 12, 13, 20, 21, 22, 46, 50}},
        {"Pellaric", {6, 7, 18}},
        {"Tolvaran", {8, 9, 22, 23, 58, 59}},
        {"Myrkessel", {1, 3, 17, 24, 33, 34, 37, 47, 50, 52}},
        {"Wistraven", {11, 19, 20, 22, 23, 30, 31, 46, 49, 53, 54}},
        {"Gorvantis", {7, 9, 13, 17, 32, 33, 43, 44, 46, 50, 51, 53}},
        {"Sethmire", {7, 16, 23, 25, 26, 27}},
        {"Ixenvale", {1, 2, 3, 7, 16, 19, 25, 28, 32, 43, 44, 45, 51}},
        {"Urvessin", {1, 14, 24, 33, 34, 35}},
        {"Drummoral", {11, 12, 13, 29, 30, 31, 33, 34}},
        {"Obrastyn", {5, 12, 15, 16}},
        {"Kelvathar", {3, 5, 12, 24}},
        {"Eskarune", {3, 8, 11, 12}},
        {"Pyralune", {4}},
        {"Nethrisse", {35}},
        {"Nethrisse Starter", {2}},
        {"The Nethrisse Map Packs", {4}},
        {"Promo", {4, 8, 16, 50}},
        {"Tavrelline", {2, 3, 16}},
        {"Vashterin", {1}},
    };
    cattest::TextSource texts;
    TMiniatureList list;
    cattest::loadCatalogue(&texts, cattest::kMachine, &list, cattest::kNothingExcluded);
    // Keyed by where(). A repeated key keeps the later record, because insert replaces the value.
    QMap<QString, QString> loaded;   // "Set N" -> name
    QSet<QString> names;
    for (int i = 0; i < list.Count(); ++i) {
        loaded.insert(cattest::where(list[i]), list[i]->Name);
        names.insert(list[i]->Name);
    }
    QSet<QString> loadedSets;
    for (int i = 0; i < list.Count(); ++i)
        loadedSets.insert(list[i]->Set);
    // Requires at least one rule set to be loaded, so the loop below cannot pass by skipping every
    // key.
    QVERIFY(loadedSets.contains("Gorvantis"));

    // A key of a loaded set must name its record; the keys of sets not carried
    // yet await them.
    QStringList unresolved;
    int resolved = 0;
    for (const auto& [set, numbers] : ruleKeys) {
        for (int n : numbers) {
            const QString key = QStringLiteral("%1 %2").arg(set).arg(n);
            // Keys of sets the catalogue does not load are skipped rather than counted as
            // unresolved.
            if (!loadedSets.contains(set))
                continue;
            // A key either has no record, or a record whose name differs from the cast, or it
            // resolves.
            const QString cast = SquadRuleName(key);
            if (!loaded.contains(key))
                unresolved.append(key + " (no such record)");
            else if (cast != loaded.value(key))
                unresolved.append(QStringLiteral("%1 (cast '%2', record '%3')").arg(key, cast, loaded.value(key)));
            else
                ++resolved;
        }
    }
    QVERIFY2(unresolved.isEmpty(), qPrintable(unresolved.join("; ")));
    // A floor on the keys that resolved, so that skipped sets cannot hide a load that lost
    // records.
    QVERIFY2(resolved >= 50, qPrintable(QString::number(resolved)));   // the 50 keys of the first six sets at least

    // The set-data names are those no loader builds.
    for (int i = 1; i <= 18; ++i) {
        // Each SD name must differ from every loaded record's name.
        const QString sd = name(QStringLiteral("SD%1").arg(i, 2, 10, QLatin1Char('0')));
        QVERIFY2(!names.contains(sd), qPrintable(sd));
    }
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestCatalogueCast)
#include "tst_CatalogueCast.moc"
