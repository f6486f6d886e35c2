// The matching rule of every miniature query, over a handful of records.
#include "model/MiniatureFilter.h"
#include "model/MiniatureData.h"

#include <QTest>
#include "tests/support/TestRunner.h"

// Declared once for every test of a program that uses it.
#ifndef QV_METATYPE_MINIATUREQUERY
#define QV_METATYPE_MINIATUREQUERY
// QTest::addColumn and QFETCH below need MiniatureQuery registered as a meta-type so a data row
// can carry it.
Q_DECLARE_METATYPE(MiniatureQuery)
#endif

namespace QV_UNIT {


namespace {

// Sets only the fields the filter tests look at; every other field keeps the record's default. m1,
// m2 and m3 go to AbilitiesMask1, AbilitiesMask2 and AbilitiesMask3.
TMiniatureData make(const QString& name, int set, int faction, int base, int type, int owned,
                    uint64_t m1, uint64_t m2, uint64_t m3, const QString& abilities = QString())
{
    TMiniatureData r;
    r.Name = name;
    r.SetID = set;
    r.FactionID = faction;
    r.Base = base;
    r.Type = type;
    r.InventoryCount = owned;
    r.AbilitiesMask1 = m1;
    r.AbilitiesMask2 = m2;
    r.AbilitiesMask3 = m3;
    r.SpecialAbilities = abilities;
    return r;
}

// The fixture records, by letter.
const QList<TMiniatureData>& records()
{
    // Built once on the first call and shared by every row. Index 0 to 3 is letter A to D in
    // rule(), so the order must stay as it is.
    static const QList<TMiniatureData> list = {
        // A: Calderune Orrinth, medium common, owned, unique commander.
        make("Orrinth Marshal", 0x1, 1, 2, 1, 2, 0x12, 0, 0, "<b>Commander Effect</b>: Allies get +2 Attack"),
        // B: Pellaric Dravik, large rare, not owned, one word-2 and one word-3 bit.
        make("Dravik Brute", 0x2, 2, 4, 4, 0, 0, 0x100, 0x4, "<font color=red>Rend</font>"),
        // C: custom, custom faction, no ability bit at all.
        make("Home-made Hero", 0x8000, 32768, 2, 8, 0, 0, 0, 0, "Plain text"),
        // D: Lirrenhold Morrak, huge very rare, owned, bits in all three words.
        make("  Morrak Titan", 0x2000000, 256, 8, 8, 1, 0x10, 0x100, 0x4, "Huge <i>Stomp</i>"),
    };
    return list;
}

MiniatureQuery q() { return MiniatureQuery{}; }

} // namespace

class TstMiniatureFilter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rule_data()
    {
        QTest::addColumn<MiniatureQuery>("query");
        QTest::addColumn<QString>("passing");   // letters of the passing records

        // C holds no ability bit, so it fails even the open query's any-ability test. A, B and D
        // each hold at least one bit.
        QTest::newRow("open query, any ability") << q() << "ABD";
        MiniatureQuery all = q();
        all.MatchAll = true;
        QTest::newRow("match-all with all ones passes only records holding every bit") << all << "";
        MiniatureQuery allEmpty = q();
        allEmpty.MatchAll = true;
        allEmpty.AbilityFilter1 = allEmpty.AbilityFilter2 = allEmpty.AbilityFilter3 = 0;
        // With no bit required, every record passes, C included.
        QTest::newRow("match-all with empty filters passes all") << allEmpty << "ABCD";
        MiniatureQuery anyEmpty = allEmpty;
        anyEmpty.MatchAll = false;
        // No bit is offered, so no record's bits can overlap the filters.
        QTest::newRow("match-any with empty filters passes none") << anyEmpty << "";

        MiniatureQuery both = allEmpty;
        both.AbilityFilter2 = 0x100;
        both.AbilityFilter3 = 0x4;
        // B and D both hold 0x100 in word 2 and 0x4 in word 3; A holds neither.
        QTest::newRow("match-all of two words") << both << "BD";
        MiniatureQuery any = both;
        any.MatchAll = false;
        any.AbilityFilter1 = 0x2;
        // A passes on 0x2, which is part of its 0x12; B and D pass on their word-2 and word-3
        // bits.
        QTest::newRow("match-any of three words") << any << "ABD";
        MiniatureQuery allThree = any;
        allThree.MatchAll = true;
        // Only A has 0x2 in word 1, and A lacks the word-2 and word-3 bits.
        QTest::newRow("match-all needs every bit") << allThree << "";

        QTest::newRow("set mask") << MiniatureQuery::ForSets(0x1 | 0x2000000) << "AD";
        // The set mask alone would pick C, but C holds no ability bit, so the open ability test
        // still drops it.
        QTest::newRow("customs set, record without abilities hidden") << MiniatureQuery::ForSets(0x8000) << "";
        // A's faction 1 and C's 32768 share no bit with 2 | 256.
        QTest::newRow("faction mask") << MiniatureQuery::ForFactions(2 | 256) << "BD";
        MiniatureQuery base = q();
        base.BaseMask = 4 | 8;
        QTest::newRow("base mask") << base << "BD";
        MiniatureQuery rarity = q();
        rarity.RarityMask = 8;
        // Type 8 matches both C and D, but C is again dropped for having no ability bit.
        QTest::newRow("rarity mask") << rarity << "D";
        MiniatureQuery owned = q();
        owned.Ownership = 1;
        QTest::newRow("owned only") << owned << "AD";
        owned.Ownership = 2;
        // C is not owned either, yet it still falls to the ability test.
        QTest::newRow("not owned only") << owned << "B";
        owned.Ownership = 0;
        QTest::newRow("ownership 0 passes none") << owned << "";

        MiniatureQuery phrase = q();
        phrase.Phrase = QStringLiteral("MARSHAL");
        QTest::newRow("phrase in the name, any case") << phrase << "A";
        phrase.Phrase = QStringLiteral("attack");
        QTest::newRow("phrase in the abilities") << phrase << "A";
        phrase.Phrase = QStringLiteral("font");
        // B matches only inside its font tag, so markup is not stripped before the search.
        QTest::newRow("markup is searched") << phrase << "B";
        phrase.Phrase = QStringLiteral(" morrak");
        // D's name starts with two blanks, so " morrak" finds the blank before Morrak.
        QTest::newRow("phrase not trimmed") << phrase << "D";
        phrase.Phrase = QStringLiteral("Morrak ");
        QTest::newRow("trailing blank counts") << phrase << "D";
        phrase.Phrase = QStringLiteral("Titan ");
        // The blank after Titan is kept in the search, and D's name ends at Titan, so no record
        // matches; without the blank D would.
        QTest::newRow("no match") << phrase << "";
    }

    // Letters are appended in fixture order, so each expected string must list them in the order
    // A, B, C, D.
    void rule()
    {
        QFETCH(MiniatureQuery, query);
        QFETCH(QString, passing);
        QString got;
        const QString letters = QStringLiteral("ABCD");
        for (int i = 0; i < records().size(); ++i)
            if (MatchesQuery(records()[i], query))
                got += letters[i];
        QCOMPARE(got, passing);
    }

    // C, which MatchesQuery drops for its abilities, passes here too, so the text test on its own
    // does not look at the ability bits.
    void emptyPhrasePassesEverything()
    {
        for (const TMiniatureData& r : records())
            QVERIFY(MatchesQueryText(r, QString()));
    }
};


} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TstMiniatureFilter)
#include "tst_MiniatureFilter.moc"
