// The ability bit table: held against the bit-by-bit decode list of the
// stored words and against the card glossary the catalogue is rendered from.
#include "model/AbilityBitTable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {

// One expected row of the table: the stored word (1 to 3), the bit within it counted from 1, and
// the caption that bit must carry. Captions are C strings, and QCOMPARE compares them by content,
// not by pointer.
struct DecodeRow {
    int Word;
    int Bit;
    const char* Caption;
};

// Every named bit of the three stored words, as a stored word is decoded.
const DecodeRow kDecode[] = {
    {1, 1, "Unique"},
    {1, 2, "Non-Unique"},
    {1, 3, "Melee Attack"},
    {1, 4, "Commander Effect"},
    {1, 5, "Droid"},
    {1, 6, "Flight"},
    {1, 7, "Accurate Shot"},
    {1, 8, "Force Powers"},
    {1, 9, "Bounty Hunter"},
    {1, 10, "Corrivan Style"},
    {1, 11, "Loner"},
    {1, 12, "Cunning Attack"},
    {1, 13, "Healer"},
    {1, 14, "Sniper"},
    {1, 15, "Kessarion"},
    {1, 16, "Force Storm"},
    {1, 17, "Bodyguard"},
    {1, 18, "Savage"},
    {1, 19, "Grenades"},
    {1, 20, "Momentum"},
    {1, 21, "Mobile Attack"},
    {1, 22, "Careful Shot"},
    {1, 23, "Selvar Hunter"},
    {1, 24, "Mounted Weapon"},
    {1, 25, "Force Renewal"},
    {1, 26, "Spotter"},
    {1, 27, "Garrakin"},
    {1, 28, "Evade"},
    {1, 29, "Stealth"},
    {1, 30, "Accelerate"},
    {1, 31, "Rigid"},
    {1, 32, "Force Leap"},
    {1, 33, "Force Grip"},
    {1, 34, "Force Lightning"},
    {1, 35, "Virelance Deflect"},
    {1, 36, "Virelance Riposte"},
    {1, 37, "Virelance Precision"},
    {1, 38, "Virelance Block"},
    {1, 39, "Virelance Reflect"},
    {1, 40, "Reinforcements"},
    {1, 41, "Reserves"},
    {1, 42, "Damage Reduction"},
    {1, 43, "Virelance Sweep"},
    {1, 44, "Virelance Assault"},
    {1, 45, "Morrak Lightning"},
    {1, 46, "Morrak Grip"},
    {1, 47, "Morrak Rage"},
    {1, 48, "Force Immunity"},
    {1, 49, "Recon"},
    {1, 50, "Force Burst"},
    {1, 51, "Force Defense"},
    {1, 52, "Wheeled"},
    {1, 53, "Cleave"},
    {1, 54, "Override"},
    {1, 55, "Gunner"},
    {1, 56, "Missiles"},
    {1, 57, "Charging Attacks"},
    {1, 58, "Synchronized Fire"},
    {1, 59, "Strafe Attack"},
    {1, 60, "Opportunist"},
    {1, 61, "Force Whirlwind"},
    {1, 62, "Mighty Swing"},
    {1, 63, "Deadeye"},
    {2, 1, "Heavy Weapon"},
    {2, 2, "Rapport"},
    {2, 3, "Satchel Charge"},
    {2, 4, "Flamethrower"},
    {2, 5, "Shields"},
    {2, 6, "Synergy"},
    {2, 7, "Wall Climber"},
    {2, 8, "Affinity"},
    {2, 9, "Door Gimmick"},
    {2, 10, "Dark Armor"},
    {2, 11, "Empathy"},
    {2, 12, "Speed"},
    {2, 13, "Cyborg"},
    {2, 14, "Virelance Duelist"},
    {2, 15, "Deadly Attack"},
    {2, 16, "Master Speed"},
    {2, 17, "Follower"},
    {2, 18, "Double Attack"},
    {2, 19, "Triple Attack"},
    {2, 20, "Quadruple Attack"},
    {2, 21, "Dominate"},
    {2, 22, "Mercenary"},
    {2, 23, "Tergavin"},
    {2, 24, "Twin Attack"},
    {2, 25, "Paralysis"},
    {2, 26, "Virelance Throw"},
    {2, 27, "Master of the Force"},
    {2, 28, "Advantageous Attack"},
    {2, 29, "Poison"},
    {2, 30, "Blaster Barrage"},
    {2, 31, "Draw Fire"},
    {2, 32, "Disintegration"},
    {2, 33, "Force Stun"},
    {2, 34, "Force Alter"},
    {2, 35, "Repair"},
    {2, 36, "Anticipation"},
    {2, 37, "Impulsive Attacks"},
    {2, 38, "Virelance"},
    {2, 39, "Avoid Defeat"},
    {2, 40, "Force Absorb"},
    {2, 41, "Living"},
    {2, 42, "Non-Living"},
    {2, 43, "Double Claw Attack"},
    {2, 44, "Disruptive"},
    {2, 45, "Selvar Mind Trick"},
    {2, 46, "Penetration"},
    {2, 47, "Self Destruct"},
    {2, 48, "Vicious Attack"},
    {2, 49, "Force Valor"},
    {2, 50, "Trooper"},
    {2, 51, "Master Tactician"},
    {2, 52, "Non-Melee Attack"},
    {2, 53, "Industrial Repair"},
    {2, 54, "Sonic Attack"},
    {2, 55, "Flurry Attack"},
    {2, 56, "Olvik"},
    {2, 57, "Pilot"},
    {2, 58, "Swarm"},
    {2, 59, "Demolish"},
    {2, 60, "Force Push"},
    {2, 61, "Force Sense"},
    {3, 1, "Betrayal"},
    {3, 2, "Ambush"},
    {3, 3, "Battle Meditation"},
    {3, 4, "Melee Reach"},
    {3, 5, "Parry"},
    {3, 6, "Ion Gun"},
    {3, 7, "Pellquist!"},
    {3, 8, "Drain Life"},
    {3, 9, "Force Cloak"},
    {3, 10, "Galloping Attack"},
    {3, 11, "Splash"},
    {3, 12, "Intuition"},
    {3, 13, "Force Repulse"},
    {3, 14, "Ostavi Style"},
    {3, 15, "Brellik Style"},
    {3, 16, "Mettle"},
    {3, 17, "Gregarious"},
    {3, 18, "Light Spirit"},
    {3, 19, "Cloaked"},
    {3, 20, "Force Thrust"},
    {3, 21, "Knight Speed"},
    {3, 22, "Surprise Move"},
    {3, 23, "Force Spirit"},
    {3, 24, "Use The Force"},
    {3, 25, "Morrak Sorcery"},
    {3, 26, "Elmquar Style Mastery"},
    {3, 27, "Pevrani Style"},
};

} // namespace

class TestAbilityBitTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodesEveryStoredBit();
    void bitsWithoutName_data();
    void bitsWithoutName();
    void tabsAndObjectNames();
    void agreesWithGlossary();
};

void TestAbilityBitTable::decodesEveryStoredBit()
{
    // The 151 decode rows (63 + 61 + 27) must match both the bit count and the table's size. The
    // loop then finds a row for each distinct caption, so every table row is matched exactly once
    // and none is left over.
    QCOMPARE(int(std::size(kDecode)), AbilityBitCount);
    QCOMPARE(int(AbilityBitTable().size()), AbilityBitCount);
    for (const DecodeRow& d : kDecode) {
        const AbilityBitRow* row = FindAbilityBit(d.Word, d.Bit);
        QVERIFY2(row, qPrintable(QStringLiteral("no row for %1:%2").arg(d.Word).arg(d.Bit)));
        QCOMPARE(row->Caption, d.Caption);
        // The caption lookup must return the very same row pointer the bit lookup gave. That holds
        // only if no two rows share a caption.
        QCOMPARE(FindAbilityCaption(d.Caption), row);
    }
    // Role bits other rules read.
    QCOMPARE(FindAbilityCaption("Unique")->Mask(), AbilityRole::Unique);
    // These masks come back as the named AbilityRole values, so each must sit on the row with
    // exactly this caption.
    QCOMPARE(FindAbilityCaption("Non-Unique")->Mask(), AbilityRole::NonUnique);
    QCOMPARE(FindAbilityCaption("Commander Effect")->Mask(), AbilityRole::Commander);
    QCOMPARE(FindAbilityCaption("Force Powers")->Mask(), AbilityRole::ForceUser);
    // An unknown caption and a null caption both give a null row rather than failing.
    QVERIFY(!FindAbilityCaption("No Such Ability"));
    QVERIFY(!FindAbilityCaption(nullptr));
}

// Each row sits just outside the named bits. Bit 0 is outside every word, because numbering starts
// at 1. Bits 62 and 28 are the first past the last named bit of words 2 and 3. Bit 63 is unnamed
// in words 2 and 3 but named in word 1. Words 0 and 4 are outside the three words, and bits 64 and
// -1 lie beyond word 1's last bit.
void TestAbilityBitTable::bitsWithoutName_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("bit");
    QTest::newRow("word 1 bit 0") << 1 << 0;
    QTest::newRow("word 2 bit 0") << 2 << 0;
    QTest::newRow("word 3 bit 0") << 3 << 0;
    QTest::newRow("word 2 bit 62") << 2 << 62;
    QTest::newRow("word 2 bit 63") << 2 << 63;
    QTest::newRow("word 3 bit 28") << 3 << 28;
    QTest::newRow("word 3 bit 63") << 3 << 63;
    QTest::newRow("word 0") << 0 << 5;
    QTest::newRow("word 4") << 4 << 5;
    QTest::newRow("bit 64") << 1 << 64;
    QTest::newRow("bit -1") << 1 << -1;
}

// Every such pair must give a null row. None may fall through to a neighbouring row.
void TestAbilityBitTable::bitsWithoutName()
{
    QFETCH(int, word);
    QFETCH(int, bit);
    QVERIFY(!FindAbilityBit(word, bit));
}

void TestAbilityBitTable::tabsAndObjectNames()
{
    // The six counts add up to 151, the whole table, so each row belongs to exactly one tab.
    // `counts` is indexed by r.Tab, so every row's tab must lie between 0 and AbilityTabCount - 1.
    const int expectedCounts[AbilityTabCount] = {31, 24, 25, 31, 22, 18};
    const char* expectedCaptions[AbilityTabCount] = {
        "Basic", "Abilities (A-K)", "Abilities (L-Z)", "Attack", "Force (A-F)", "Force (G-Z)"};
    int counts[AbilityTabCount] = {};
    QSet<QString> names;
    for (const AbilityBitRow& r : AbilityBitTable()) {
        ++counts[r.Tab];
        // A box is named after its caption without blanks, hyphens,
        // apostrophes and '!', with two shortened names.
        QString expected = QString::fromLatin1(r.Caption).remove(QRegularExpression(QStringLiteral("[ \\-'!]")))
                           + QStringLiteral("CheckBox");
        // The regex turns "Non-Unique" into NonUniqueCheckBox and "Pellquist!" into
        // PellquistCheckBox. Only these two captions replace the regex result with a shortened
        // name.
        if (qstrcmp(r.Caption, "Elmquar Style Mastery") == 0)
            expected = QStringLiteral("ElmquarStyleCheckBox");
        if (qstrcmp(r.Caption, "Master of the Force") == 0)
            expected = QStringLiteral("MasterForceCheckBox");
        QCOMPARE(QString::fromLatin1(r.ObjectName), expected);
        // Every object name must be unique across the table, checked against the names already
        // seen. A repeat reports the offending name.
        QVERIFY2(!names.contains(expected), r.ObjectName);
        names.insert(expected);
    }
    for (int t = 0; t < AbilityTabCount; ++t) {
        QCOMPARE(counts[t], expectedCounts[t]);
        QCOMPARE(AbilityTabs()[t].Caption, expectedCaptions[t]);
    }
    // The '!' removal is checked separately, against the lookup by caption.
    QCOMPARE(FindAbilityCaption("Pellquist!")->ObjectName, "PellquistCheckBox");
    QCOMPARE(AbilityTabs()[0].ObjectName, "BasicTabSheet");
    // The table's first row is Affinity (word 2, bit 8), not Unique (word 1, bit 1), so the table
    // is not kept in decode order.
    QCOMPARE(AbilityBitTable()[0].Caption, "Affinity");
}

void TestAbilityBitTable::agreesWithGlossary()
{
    // QUORVEX_SOURCE_DIR must name the source tree. If the glossary cannot be opened, the failure
    // reports the full path tried.
    QFile file(qEnvironmentVariable("QUORVEX_SOURCE_DIR") + QStringLiteral("/resources/catalogue/src/glossary.json"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    // Text that is not a JSON object yields an empty object. The glossary then gives no entries,
    // and the size check below fails instead of passing with nothing to compare.
    const QJsonObject glossary = QJsonDocument::fromJson(file.readAll()).object();

    // name -> "word:bit" from the role and trait lists and the rendered
    // abilities and powers (their English name, without the value slot).
    QList<QPair<QString, QString>> entries;
    // In these two sections each key is the name itself and its value is the "word:bit" string.
    for (const char* section : {"roles", "traits"}) {
        const QJsonObject o = glossary.value(QLatin1String(section)).toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            entries.append({it.key(), it.value().toString()});
    }
    for (const char* section : {"abilities", "powers"}) {
        const QJsonObject o = glossary.value(QLatin1String(section)).toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QJsonObject a = it.value().toObject();
            // Here each entry is an object: its name is the first element of its "en" array, and
            // its bit is under "bit". For example, "Force Renewal {v}" loses the slot and is
            // trimmed to "Force Renewal".
            QString name = a.value(QLatin1String("en")).toArray().at(0).toString();
            name.remove(QStringLiteral("{v}"));
            entries.append({name.trimmed(), a.value(QLatin1String("bit")).toString()});
        }
    }
    // This guards against a renamed section or a misread file that would leave nearly nothing to
    // check.
    QVERIFY(entries.size() > 80);

    for (const auto& [name, bit] : entries) {
        // A card's own ability has no bit of the table.
        if (bit.isEmpty())
            continue;
        // "2:47" splits into word 2 and bit 47. A string without exactly one colon fails the size
        // check. A non-numeric part converts to 0, for which no row exists, so the lookup below
        // fails.
        const QStringList parts = bit.split(QLatin1Char(':'));
        QCOMPARE(parts.size(), 2);
        const AbilityBitRow* row = FindAbilityBit(parts[0].toInt(), parts[1].toInt());
        QVERIFY2(row, qPrintable(name + QStringLiteral(" has a bit no table row owns: ") + bit));
        // The card text may hyphenate a caption ("Self-Destruct").
        QString caption = QString::fromLatin1(row->Caption);
        QString cardName = name;
        // Both sides have hyphens turned into blanks, so a card name "Non Living" and the caption
        // "Non-Living" compare equal. replace() changes its string in place, which is why the name
        // is copied first.
        QCOMPARE(cardName.replace(QLatin1Char('-'), QLatin1Char(' ')), caption.replace(QLatin1Char('-'), QLatin1Char(' ')));
    }
}

} // namespace QV_UNIT

QV_TEST_APPLESS_MAIN(TestAbilityBitTable)
#include "tst_AbilityBitTable.moc"
