// The Tavrelline collection: left out by its setting, loaded after the
// character sets otherwise, with constant identifiers, English texts in every
// language and the census of its twenty records.
#include "CatalogueTestSupport.h"

#include <QHash>
#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace cattest;

class TestTavrelline : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leftOutByItsSetting_data();
    void leftOutByItsSetting();
    void census();
    void sameTextsInEveryLanguage();
    void ownedCounts();
    void flavourLinesAreTheCirclesOwn();
};

void TestTavrelline::leftOutByItsSetting_data()
{
    QTest::addColumn<bool>("excluded");
    QTest::addColumn<bool>("promosExcluded");
    QTest::newRow("excluded") << true << true;
    QTest::newRow("loaded") << false << true;
    QTest::newRow("loaded, promotions too") << false << false;
}

void TestTavrelline::leftOutByItsSetting()
{
    QFETCH(bool, excluded);
    QFETCH(bool, promosExcluded);
    TextSource source;
    TMiniatureList all;
    loadCatalogue(&source, kMachine, &all, Exclusions{false, promosExcluded, excluded});
    QList<int> at;
    for (int i = 0; i < all.Count(); ++i)
        if (all[i]->SetID == 0x10000)
            at.append(i);
    if (excluded) {
        QVERIFY(at.isEmpty());
        QVERIFY(!findById(all, -1114112));
        return;
    }
    // Twenty records in one run, Number 1 first, after every character set
    // and after the last promotion when promotions are loaded.
    QCOMPARE(at.size(), 20);
    QCOMPARE(at.last() - at.first(), 19);
    const TMiniatureData* before = all[at.first() - 1];
    if (promosExcluded)
        QCOMPARE(before->Set, QStringLiteral("Obrastyn"));
    else
        QVERIFY(before->SetID == 0x4000 && before->Number == 71);
    for (int k = 0; k < 20; ++k) {
        const TMiniatureData* m = all[at[k]];
        QCOMPARE(m->Number, k + 1);
        QCOMPARE(m->MiniID, -((21 - m->Number) * 65536));
    }
    const struct { int id; int number; } lookups[] = {{-1310720, 1}, {-1114112, 4}, {-393216, 15}, {-65536, 20}};
    for (const auto& l : lookups) {
        const TMiniatureData* m = findById(all, l.id);
        QVERIFY(m);
        QCOMPARE(where(m), QStringLiteral("Tavrelline %1").arg(l.number));
    }
}

void TestTavrelline::census()
{
    TextSource source;
    TMiniatureList list;
    LoadTavrellineSet(&source, kMachine, &list);
    QCOMPARE(list.Count(), 20);
    const QString suggestion = list[0]->SquadSuggestions;
    QVERIFY(suggestion.startsWith("<FONT SIZE=5><B>Squad Suggestions</B></FONT><BR>"));
    for (int i = 0; i < 20; ++i) {
        const TMiniatureData* m = list[i];
        const int n = m->Number;
        const QString at = where(m);
        QCOMPARE(m->Type, 8);
        QCOMPARE(m->Base, 2);
        QCOMPARE(m->Set, QStringLiteral("Tavrelline"));
        QCOMPARE(m->SetDisplay, QStringLiteral("Tavrelline"));
        QVERIFY2(m->CEEligibility & 0x1, qPrintable(at + ": Allies"));
        // Unique 1 to 18: a character of other sets on ten, by its own
        // identifier on eight; 19 and 20 not unique.
        const bool character = (n >= 1 && n <= 6) || n == 9 || (n >= 16 && n <= 18);
        const uint64_t uid = m->UniqueIdentifier;
        QVERIFY2(character ? uid > 1 : n <= 18 ? uid == 1 : uid == 0, qPrintable(at + ": uniqueness"));
        QCOMPARE(bool(m->AbilitiesMask1 & 0x2), n <= 18);
        QCOMPARE(m->SpecialAbilities.contains("<FONT SIZE=4><B>Unique</B></FONT>"), n <= 18);
        QCOMPARE(m->ReinforcementsAvailable > 0, n == 12);
        // Number 18 keeps the empty suggestion; the others share one sentence.
        QCOMPARE(m->SquadSuggestions, n == 18 ? QString() : suggestion);
        QVERIFY2(!m->FlavorText.isEmpty(), qPrintable(at + ": flavour"));
        const bool commander = m->AbilitiesMask1 & 0x10;
        QCOMPARE(m->CommanderEffect == kDefaultCommander, !commander);
        if (m->ForcePoints > 0)
            QVERIFY2(m->ForcePoints >= 2 && m->ForcePoints <= 5, qPrintable(at + ": Force points"));
    }
}

void TestTavrelline::sameTextsInEveryLanguage()
{
    TextSource english(English);
    TMiniatureList list;
    LoadTavrellineSet(&english, kMachine, &list);
    for (int language : {French, Spanish}) {
        TextSource source(language);
        TMiniatureList other;
        LoadTavrellineSet(&source, kMachine, &other);
        QVERIFY(source.fetched.isEmpty());
        QCOMPARE(other.Count(), 20);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(other[i]->SpecialAbilities, list[i]->SpecialAbilities);
    }
    TextSource none;
    LoadTavrellineSet(&none, kMachine, nullptr);
    QVERIFY(none.fetched.isEmpty());
}

void TestTavrelline::ownedCounts()
{
    // Under the set key "Tavrelline" and the Number, apart from every other count.
    WriteInventoryCount(kMachine, "Tavrelline", 7, 2);
    WriteInventoryCount(kMachine, "Kelvathar", 7, 5);
    TextSource source;
    TMiniatureList list;
    LoadTavrellineSet(&source, kMachine, &list);
    for (int i = 0; i < list.Count(); ++i)
        QCOMPARE(list[i]->InventoryCount, list[i]->Number == 7 ? 2 : 0);
    WriteInventoryCount(kMachine, "Tavrelline", 7, 0);
    WriteInventoryCount(kMachine, "Kelvathar", 7, 0);
}

// The circle redraws versions of the history's people, but it writes their
// lines itself: a fan-made flavour line never repeats one of a numbered
// record, not even the one of the version it redraws.
void TestTavrelline::flavourLinesAreTheCirclesOwn()
{
    TextSource source;
    TMiniatureList all;
    loadCatalogue(&source, kMachine, &all, kNothingExcluded);
    QHash<QString, QString> numbered;    // flavour line -> the first record that carries it
    QList<const TMiniatureData*> circle;
    for (int i = 0; i < all.Count(); ++i) {
        const TMiniatureData* m = all[i];
        if (m->Set == QLatin1String("Tavrelline"))
            circle.append(m);
        else if (!m->IsCustom && !m->FlavorText.isEmpty() && !numbered.contains(m->FlavorText))
            numbered.insert(m->FlavorText, where(m));
    }
    QCOMPARE(circle.size(), 20);
    QStringList copies;
    for (const TMiniatureData* m : circle)
        if (numbered.contains(m->FlavorText))
            copies.append(QStringLiteral("%1 repeats %2").arg(where(m), numbered.value(m->FlavorText)));
    QVERIFY2(copies.isEmpty(), qPrintable(copies.join(QLatin1Char('\n'))));
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestTavrelline)
#include "tst_set_tavrelline.moc"
