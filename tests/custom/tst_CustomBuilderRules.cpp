// The custom builder's rules without windows: page flow, what each page
// writes, the table-driven Adds with the droid rule, the commander groups,
// the eligibility derivation and the finishing of a record.
#include "custom/CustomBuilderRules.h"
#include "custom/CustomBuilderTables.h"
#include "model/AbilityBitTable.h"
#include "model/CommanderGroups.h"
#include "model/MiniatureData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {

// Drives the custom builder's rule functions directly, with the calls the pages make, and checks
// what they return or write into a TMiniatureData record and the CustomFragments text pieces. Most
// record tests build through startRecord, which runs the name, statistics and traits steps in page
// order. They then layer special ability or Force power Adds and end with FinishCustomMiniature,
// which is expected to assemble the text, clear dropped roles and derive CEEligibility.
// Data-driven slots pair a _data table with a checking slot through QTest columns. The table tests
// cross-check the ability tables against the glossary resource and the ability bit lookup.
constexpr uint64_t kForce = CustomBits::ForceUser;
constexpr uint64_t kCommander = CustomBits::Commander;

// Linear search of the special ability table by object name, giving the row index the Add
// functions take; with no match it returns -1, and the caller passes that on to the call under
// test unchanged.
int rowOf(const char* objectName)
{
    const auto table = SpecialAbilityTable();
    // Names are compared as Latin-1 text, not as pointers, so a literal from elsewhere still
    // matches its row.
    for (int i = 0; i < int(table.size()); ++i)
        if (QLatin1String(table[i].ObjectName) == QLatin1String(objectName))
            return i;
    return -1;
}

// Same search over the Force power table, for AddForcePowers; -1 when the name is absent.
int powerOf(const char* objectName)
{
    const auto table = ForcePowerTable();
    for (int i = 0; i < int(table.size()); ++i)
        if (QLatin1String(table[i].ObjectName) == QLatin1String(objectName))
            return i;
    return -1;
}

// Statistics page input with faction tag 1 and Force 0, so ApplyStatistics gives no Force heading
// and no ForceUser bit unless a test raises Force.
StatisticsInput defaultStatistics()
{
    StatisticsInput in;
    in.FactionTag = 1;
    in.Faction = QStringLiteral("Orrinth");
    in.Number = QStringLiteral("1");
    in.PlayCost = QStringLiteral("20");
    in.HitPoints = QStringLiteral("60");
    in.Defense = QStringLiteral("16");
    in.Attack = QStringLiteral("10");
    in.Damage = QStringLiteral("20");
    in.Force = QStringLiteral("0");
    return in;
}

// A record as pages 1 to 3 leave it with their start values.
TMiniatureData startRecord(CustomFragments& f, const TraitsInput& traits = {},
                           const StatisticsInput& stats = defaultStatistics())
{
    // Statistics writes the Force heading and traits writes the uniqueness and commander pieces
    // into f by reference, so callers must keep the same f for the later Adds and
    // FinishCustomMiniature.
    TMiniatureData r;
    ApplyNameAndSet(r, QStringLiteral("Brindle Scout"), QStringLiteral("Custom"));
    ApplyStatistics(r, stats, f.ForceHeading);
    ApplyTraits(r, traits, f.Uniqueness, f.CommanderHeading, f.CommanderEffect);
    return r;
}

// Reads the glossary JSON from the Qt resource; the open result is unchecked, so a missing
// resource reads as empty data and yields an empty object, which the tables test catches with its
// isEmpty check.
QJsonObject glossary()
{
    QFile file(QStringLiteral(":/catalogue/glossary.json"));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

// Each private slot is one QtTest case; a slot named with a _data suffix supplies rows to the slot
// of the same name without it.
class TstCustomBuilderRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows of page, dialog result and first ability mask against the page NextCustomPage returns.
    // Page 4 Next goes to 5 if ForceUser is set, else to 6 if Commander is set, else finishes.
    // Page 5 Next goes to 6 only with Commander. Page 6 Back returns to 5 only when ForceUser is
    // set, otherwise to 4. Page 2 Back ends the flow, as does the Finish result anywhere but page
    // 6, and Next on page 6.
    void pageFlow_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("result");
        QTest::addColumn<qulonglong>("mask1");
        QTest::addColumn<int>("next");
        using namespace CustomPage;
        QTest::newRow("1 next") << 1 << Next << 0ull << 2;
        QTest::newRow("1 cancel") << 1 << Cancel << 0ull << FlowEnd;
        QTest::newRow("2 back ends") << 2 << Back << 0ull << FlowEnd;
        QTest::newRow("3 back") << 3 << Back << 0ull << 2;
        QTest::newRow("3 next") << 3 << Next << 0ull << 4;
        QTest::newRow("4 plain finishes") << 4 << Next << 0ull << FlowFinish;
        QTest::newRow("4 force") << 4 << Next << qulonglong(kForce) << 5;
        QTest::newRow("4 commander") << 4 << Next << qulonglong(kCommander) << 6;
        QTest::newRow("4 back") << 4 << Back << qulonglong(kForce) << 3;
        QTest::newRow("4 finish code ends") << 4 << Finish << 0ull << FlowEnd;
        QTest::newRow("5 plain finishes") << 5 << Next << qulonglong(kForce) << FlowFinish;
        QTest::newRow("5 commander") << 5 << Next << qulonglong(kForce | kCommander) << 6;
        QTest::newRow("6 back to 4") << 6 << Back << qulonglong(kCommander) << 4;
        QTest::newRow("6 back to 5") << 6 << Back << qulonglong(kCommander | kForce) << 5;
        QTest::newRow("6 next ends") << 6 << Next << qulonglong(kCommander) << FlowEnd;
        QTest::newRow("6 build") << 6 << Finish << qulonglong(kCommander) << FlowFinish;
        QTest::newRow("6 cancel") << 6 << Cancel << qulonglong(kCommander) << FlowEnd;
    }
    // NextCustomPage gets only the page, result and mask, so no record or fragments are needed.
    void pageFlow()
    {
        QFETCH(int, page);
        QFETCH(int, result);
        QFETCH(qulonglong, mask1);
        QFETCH(int, next);
        QCOMPARE(NextCustomPage(page, result, mask1), next);
    }

    // The plain custom miniature: what every page leaves with its start values.
    void defaultMiniature()
    {
        // Fragments left at their defaults with no Adds, so finishing sees only what pages 1 to 3
        // wrote.
        CustomFragments f;
        TMiniatureData r = startRecord(f);
        FinishCustomMiniature(r, f);
        // Exact mask and eligibility values pin every bit the start values produce; any change to
        // the defaults of the statistics or traits steps shows up here first.
        QCOMPARE(r.AbilitiesMask1, 5ull);
        QCOMPARE(r.AbilitiesMask2, 4507997674012673ull);
        QCOMPARE(r.CEEligibility, 4259843ull);
        // Its byte form 0x10001 is the carried Calderune 1's identifier.
        QCOMPARE(r.MiniID, 0x1010001);
        QCOMPARE(r.SetID, 0x8000);
        QCOMPARE(r.SetDisplay, r.Set);
        QVERIFY(r.IsCustom);
        QCOMPARE(r.Faction, QStringLiteral("Orrinth"));
        QCOMPARE(r.Type, 8);
        QCOMPARE(r.Base, 2);
        // With no uniqueness chosen the identifier stays 0, unlike the Single case in traits,
        // which gives 1.
        QCOMPARE(r.UniqueIdentifier, 0);
        // With no abilities the text is the heading alone, and the commander effect falls back to
        // the word None.
        QCOMPARE(r.SpecialAbilities, QStringLiteral("<FONT SIZE=5><B>Special Abilities</B></FONT>"));
        QCOMPARE(r.CommanderEffect, QStringLiteral("<FONT SIZE=5><B>Commander Effect</B></FONT><BR>None"));
        QCOMPARE(r.CELeadership, 0ull);
    }

    // Boundaries of IsNameAndSetValid: names of 3 to 64 characters pass, sets of 1 to 30, and
    // leading and trailing blanks count toward both lengths.
    void nameAndSetValidity_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("set");
        QTest::addColumn<bool>("valid");
        QTest::newRow("2 chars") << "Ab" << "Custom" << false;
        QTest::newRow("3 chars") << "Abc" << "Custom" << true;
        QTest::newRow("64 chars") << QString(64, 'n') << "Custom" << true;
        QTest::newRow("set 30") << "Abc" << QString(30, 's') << true;
        QTest::newRow("set 31") << "Abc" << QString(31, 's') << false;
        QTest::newRow("empty set") << "Abc" << "" << false;
        // Counted as typed: a blank is a character like any other.
        QTest::newRow("a blank makes a short name 3") << " Ab" << "Custom" << true;
        // 1 + 62 + 2 = 65 characters, one over the longest accepted name.
        QTest::newRow("blanks pad 62 to 65") << " " + QString(62, 'n') + "  " << "Custom" << false;
        QTest::newRow("set padded to 3") << "Abc" << "Cu " << true;
        // 29 + 2 = 31 characters, one over the set limit.
        QTest::newRow("set padded to 31") << "Abc" << QString(29, 's') + "  " << false;
        QTest::newRow("name of blanks alone") << "   " << "Custom" << true;   // refused on Next, see NameAndSetProblem
    }
    void nameAndSetValidity()
    {
        QFETCH(QString, name);
        QFETCH(QString, set);
        QFETCH(bool, valid);
        QCOMPARE(IsNameAndSetValid(name, set), valid);
    }

    // Neither field is trimmed on storage, and SetDisplay starts as a copy of Set.
    void nameIsStoredAsTyped()
    {
        TMiniatureData r;
        ApplyNameAndSet(r, QStringLiteral("  Vey Orlan "), QStringLiteral(" Home Brew "));
        QCOMPARE(r.Name, QStringLiteral("  Vey Orlan "));
        QCOMPARE(r.Set, QStringLiteral(" Home Brew "));
        QCOMPARE(r.SetDisplay, QStringLiteral(" Home Brew "));
    }

    // Rows of faction tag, number text and Force text against the MiniID and Force heading
    // ApplyStatistics is expected to produce.
    void statistics_data()
    {
        QTest::addColumn<int>("factionTag");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("force");
        QTest::addColumn<int>("miniId");
        QTest::addColumn<QString>("heading");
        // 259 is 0x103; the expected 0x10003 keeps only 3, its low byte.
        QTest::newRow("number 259 wraps") << 1 << "259" << "0" << 0x10003 << "";
        // The custom faction tag 32768 adds nothing above the number, leaving 0x5.
        QTest::newRow("custom faction") << 32768 << "5" << "0" << 0x5 << "";
        // The byte form 0x200010 is a carried miniature's identifier: the next
        // free one above it is given.
        QTest::newRow("Wistraven twin") << 32 << "16" << "0" << 0x1200010 << "";
        // A nonzero Force gives the Force Powers heading with its value, and the last check
        // requires ForceUser to be set exactly when the heading is non-empty.
        QTest::newRow("force 3") << 1 << "3" << "3" << 0x10003
                                 << "<BR><BR><FONT SIZE=4><B>Force Powers</B></FONT><BR><FONT SIZE=4><B>Force 3</B></FONT>";
    }
    void statistics()
    {
        QFETCH(int, factionTag);
        QFETCH(QString, number);
        QFETCH(QString, force);
        QFETCH(int, miniId);
        QFETCH(QString, heading);
        TMiniatureData r;
        ApplyNameAndSet(r, QStringLiteral("Test Piece"), QStringLiteral("Custom"));
        StatisticsInput in = defaultStatistics();
        in.FactionTag = factionTag;
        in.Number = number;
        in.Force = force;
        // Seeded with stale text so the zero-Force rows prove the heading is cleared to empty, not
        // left as it was.
        QString forceHeading = QStringLiteral("stale");
        ApplyStatistics(r, in, forceHeading);
        QCOMPARE(r.MiniID, miniId);
        QCOMPARE(forceHeading, heading);
        QCOMPARE((r.AbilitiesMask1 & kForce) != 0, !heading.isEmpty());
    }

    // Single uniqueness, commander, living and trooper: expects UniqueIdentifier 1 with only
    // Unique of the Unique/NonUnique pair, both commander headings, no Follower, and Living and
    // Trooper set without NonLiving.
    void traits()
    {
        TraitsInput in;
        in.Unique = Uniqueness::Single;
        in.Commander = true;
        in.Living = true;
        in.Trooper = true;
        CustomFragments f;
        TMiniatureData r = startRecord(f, in);
        QCOMPARE(r.UniqueIdentifier, 1);
        QCOMPARE(r.AbilitiesMask1 & (CustomBits::Unique | CustomBits::NonUnique), CustomBits::Unique);
        QCOMPARE(f.Uniqueness, QStringLiteral("<FONT SIZE=5><B>Special Abilities</B></FONT><BR><FONT SIZE=4><B>Unique</B></FONT>"));
        QCOMPARE(f.CommanderHeading, QStringLiteral("<BR><BR><FONT SIZE=4><B>Commander Effect</B></FONT>"));
        QCOMPARE(r.CommanderEffect, QStringLiteral("<FONT SIZE=5><B>Commander Effect</B></FONT>"));
        QVERIFY(!(r.AbilitiesMask2 & CustomBits::Follower));
        QVERIFY(r.AbilitiesMask2 & CustomBits::Living);
        QVERIFY(!(r.AbilitiesMask2 & CustomBits::NonLiving));
        QVERIFY(r.AbilitiesMask2 & CustomBits::Trooper);

        // Dropping the role empties what page 6 left.
        f.CommanderEffect = QStringLiteral("<BR>Allies gain +2 Defense.");
        in.Commander = false;
        // Rerunning traits rewrites rather than adds: with Commander off both commander pieces are
        // emptied and Follower is set.
        ApplyTraits(r, in, f.Uniqueness, f.CommanderHeading, f.CommanderEffect);
        QVERIFY(f.CommanderHeading.isEmpty());
        QVERIFY(f.CommanderEffect.isEmpty());
        QVERIFY(r.AbilitiesMask2 & CustomBits::Follower);
    }

    // The list of named characters: each entry holds its own key and no
    // earlier row's, so the entry finds its own bit.
    void uniqueCharacters()
    {
        // The loop compares each key against the lower-cased entry, so keys must be lower case to
        // be found.
        const QList<UniqueCharacter>& rows = UniqueCharacters();
        QCOMPARE(rows.size(), 35);
        QSet<qint64> bits;
        for (int i = 0; i < rows.size(); ++i) {
            const QString entry = rows[i].Entry.toLower();
            QVERIFY2(entry.contains(rows[i].Key), qPrintable(rows[i].Entry));
            // An earlier row's key inside this entry would make a first-match lookup by key return
            // the earlier row's bit.
            for (int j = 0; j < i; ++j)
                QVERIFY2(!entry.contains(rows[j].Key), qPrintable(rows[i].Entry + " / " + rows[j].Key));
            QCOMPARE(UniqueIdentifierOf(rows[i].Entry), rows[i].Bit);
            bits.insert(rows[i].Bit);
        }
        QCOMPARE(bits.size(), 35);
        // Rows 32 and 33 hold bits 63 and 62; row 32's value is negative as a qint64, which the
        // QSet of qint64 still counts as distinct.
        QCOMPARE(rows[32].Bit, qint64(0x8000000000000000ull));
        QCOMPARE(rows[33].Bit, qint64(0x4000000000000000));
        // An unlisted name gets 1, the same identifier Single uniqueness gives in the traits test.
        QCOMPARE(UniqueIdentifierOf(QStringLiteral("Nobody Listed")), 1);
    }

    // AddSpecialAbilities appends an HTML fragment per chosen row and ORs the row's bits into the
    // two masks passed by reference.
    void specialAbilityAdd()
    {
        // Masks start with low bits and Living already set, so the checks show the Adds set bits
        // without clearing others.
        uint64_t m1 = 0x1, m2 = CustomBits::Living | 0x1;
        QString fragment;
        AddSpecialAbilities({rowOf("Poison10Check")}, fragment, m1, m2);
        // Poison is followed by its rules text in parentheses, while the Pilot fragment below is
        // the bold name alone.
        QVERIFY(fragment.startsWith(QStringLiteral("<BR><FONT SIZE=4><B>Poison +10</B></FONT> (")));
        QVERIFY(m2 & 0x20000000);

        fragment.clear();
        AddSpecialAbilities({rowOf("PilotCheck")}, fragment, m1, m2);
        QCOMPARE(fragment, QStringLiteral("<BR><FONT SIZE=4><B>Pilot</B></FONT>"));
        QVERIFY(m2 & 0x200000000000000);

        // Net Gun: text only.
        const uint64_t before1 = m1, before2 = m2;
        fragment.clear();
        AddSpecialAbilities({rowOf("NetGunCheck")}, fragment, m1, m2);
        QVERIFY(fragment.contains(QStringLiteral("<B>Net Gun</B>")));
        QCOMPARE(m1, before1);
        QCOMPARE(m2, before2);

        // Checked in any order, added in table order; twice means twice.
        fragment.clear();
        // Melee Attack comes before Ambush in the output though listed second, so rows go out in
        // table order; the second call appends Ambush again with no duplicate check.
        AddSpecialAbilities({rowOf("AmbushCheck"), rowOf("MeleeAttackCheck")}, fragment, m1, m2);
        AddSpecialAbilities({rowOf("AmbushCheck")}, fragment, m1, m2);
        QVERIFY(fragment.indexOf(QStringLiteral("Melee Attack")) < fragment.indexOf(QStringLiteral("Ambush")));
        QCOMPARE(fragment.count(QStringLiteral("<B>Ambush</B>")), 2);
    }

    // Each item is one Add call. A Droid alone ends NonLiving without Cyborg; Droid with Cyborg,
    // in one call or either order across two, keeps Living and sets Cyborg.
    void droidRule_data()
    {
        QTest::addColumn<QStringList>("adds");      // one Add per item, boxes separated by '+'
        QTest::addColumn<bool>("living");
        QTest::addColumn<bool>("cyborg");
        QTest::newRow("droid on a living miniature") << QStringList{"DroidCheck"} << false << false;
        QTest::newRow("droid and cyborg together") << QStringList{"DroidCheck+CyborgCheck"} << true << true;
        QTest::newRow("cyborg after droid") << QStringList{"DroidCheck", "CyborgCheck"} << true << true;
        QTest::newRow("droid after cyborg") << QStringList{"CyborgCheck", "DroidCheck"} << true << true;
    }
    void droidRule()
    {
        QFETCH(QStringList, adds);
        QFETCH(bool, living);
        QFETCH(bool, cyborg);
        // Living plus two unrelated bits, which the closing checks require to survive the droid
        // rule.
        uint64_t m1 = 0x1 | 0x8000000, m2 = CustomBits::Living | 0x1 | 0x20000;
        QString fragment;
        for (const QString& add : adds) {
            QList<int> rows;
            for (const QString& box : add.split('+'))
                rows << rowOf(box.toLatin1().constData());
            AddSpecialAbilities(rows, fragment, m1, m2);
        }
        QVERIFY(m1 & CustomBits::Droid);
        QCOMPARE((m2 & CustomBits::Living) != 0, living);
        QCOMPARE((m2 & CustomBits::NonLiving) != 0, !living);
        QCOMPARE((m2 & CustomBits::Cyborg) != 0, cyborg);
        QVERIFY(m1 & 0x8000000);   // other bits stay
        QVERIFY(m2 & 0x20000);
        // When both boxes go in one call, table order puts the Droid text before the Cyborg text.
        if (adds.size() == 1 && adds[0].contains('+'))
            QVERIFY(fragment.indexOf(QStringLiteral("<B>Droid</B>")) < fragment.indexOf(QStringLiteral("<B>Cyborg</B>")));
    }

    // AddForcePowers works like the ability Add on the power table: fragments in table order, bits
    // ORed into both words.
    void forcePowerAdd()
    {
        uint64_t m1 = 0, m2 = 0;
        QString fragment;
        AddForcePowers({powerOf("SelvarMindTrickCheck"), powerOf("ForceRenewal1Check")}, fragment, m1, m2);
        QVERIFY(fragment.indexOf(QStringLiteral("Force Renewal 1")) < fragment.indexOf(QStringLiteral("Selvar Mind Trick")));
        QCOMPARE(m1, 0x2000000ull);
        QCOMPARE(m2, 0x200000000000ull);

        m1 = m2 = 0;
        fragment.clear();
        // Three powers give three fragments but leave only 0x2000 in the first word, so several
        // powers can share one bit.
        AddForcePowers({powerOf("ForceHeal20Check"), powerOf("ForceHeal30Check"), powerOf("Recovery20Check")},
                       fragment, m1, m2);
        QCOMPARE(fragment.count(QStringLiteral("<BR><FONT SIZE=4>")), 3);
        QCOMPARE(m1, 0x2000ull);

        fragment.clear();
        // Adds to masks not reset since the heal powers, so the check below tests a single bit
        // rather than the whole word.
        AddForcePowers({powerOf("ForceLightningCheck")}, fragment, m1, m2);
        QVERIFY(fragment.startsWith(QStringLiteral("<BR><FONT SIZE=4><B>Force Lighting</B></FONT> (")));
        QVERIFY(m1 & 0x400000000);
    }

    // AddCommanderGroups ORs the checked groups into the existing mask. Only when both are empty
    // does it give 0x1, Allies; a nonempty mask with nothing checked stays as it was, and 0x10802
    // gains no Allies.
    void commanderGroups_data()
    {
        QTest::addColumn<qulonglong>("before");
        QTest::addColumn<qulonglong>("checked");
        QTest::addColumn<qulonglong>("after");
        QTest::newRow("nothing leads Allies") << 0ull << 0ull << 0x1ull;
        QTest::newRow("followers, non unique, Vorkellans") << 0ull << 0x10802ull << 0x10802ull;
        QTest::newRow("with Allies") << 0ull << 0x10803ull << 0x10803ull;
        QTest::newRow("upper half alone") << 0ull << 0x4600000000ull << 0x4600000000ull;
        QTest::newRow("bits are never removed") << 0x4000ull << 0x0ull << 0x4000ull;
    }
    void commanderGroups()
    {
        QFETCH(qulonglong, before);
        QFETCH(qulonglong, checked);
        QFETCH(qulonglong, after);
        QCOMPARE(AddCommanderGroups(before, checked), uint64_t(after));
    }

    // FreeTextEntry puts a line break and the name in bold size 4, then a blank and the text with
    // no escaping, so an empty text leaves a trailing blank; CommanderEffectFragment only prefixes
    // a line break.
    void freeTextEntry()
    {
        QCOMPARE(FreeTextEntry(QStringLiteral("Tidecaller"), QString()),
                 QStringLiteral("<BR><FONT SIZE=4><B>Tidecaller</B></FONT> "));
        // The player's markup goes in as typed, to take effect on the card.
        QCOMPARE(FreeTextEntry(QStringLiteral("<I>X</I>"), QStringLiteral("(one\ntwo) &amp; <B>3</B>")),
                 QStringLiteral("<BR><FONT SIZE=4><B><I>X</I></B></FONT> (one\ntwo) &amp; <B>3</B>"));
        QCOMPARE(CommanderEffectFragment(QStringLiteral("Allies gain +2")), QStringLiteral("<BR>Allies gain +2"));
    }

    // Inputs are the record fields DeriveKeywordFlags reads; the output is the whole CEEligibility
    // group set.
    void deriveKeywordFlags_data()
    {
        QTest::addColumn<qulonglong>("mask1");
        QTest::addColumn<qulonglong>("mask2");
        QTest::addColumn<int>("faction");
        QTest::addColumn<qlonglong>("unique");
        QTest::addColumn<int>("damage");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qulonglong>("groups");
        using namespace CEGroupBits;
        // A record with no traits counts as an ally, a follower, non-unique and a non-Force user.
        const qulonglong plain = Allies | Followers | NonUnique | NonForceUsers;
        QTest::newRow("custom faction, nothing else") << 0ull << 0ull << 32768 << 0ll << 20 << "Pell" << "" << plain;
        // UniqueIdentifier 1 drops NonUnique; mask1 0x30 leaves DroidAllies as its only ally or
        // follower group.
        QTest::newRow("droid commander") << 0x30ull << 0ull << 32768 << 1ll << 20 << "Pell" << ""
                                         << qulonglong(DroidAllies | NonForceUsers);
        QTest::newRow("savage droid is a droid") << 0x40020ull << 0ull << 32768 << 1ll << 20 << "Pell" << ""
                                                 << qulonglong(DroidAllies | DroidFollowers | NonForceUsers);
        QTest::newRow("Force user") << 0x100ull << 0ull << 32768 << 0ll << 20 << "Pell" << ""
                                    << qulonglong(Allies | Followers | NonUnique | ForceUsers);
        // Faction 1 with Trooper and the commando name gives both Orrinth groups; the faction 2
        // and 4 rows get no commando group from the name alone.
        QTest::newRow("Orrinth trooper commando") << 0ull << qulonglong(CustomBits::Trooper) << 1 << 1ll << 20
                                                  << "Orrin Commando" << ""
                                                  << qulonglong(Allies | Followers | NonForceUsers | Troopers
                                                                | OrrinthTroopers | OrrinthCommandos);
        QTest::newRow("commando of another faction") << 0ull << 0ull << 2 << 1ll << 20 << "Dust Commando" << ""
                                                     << qulonglong(Allies | Followers | NonForceUsers);
        QTest::newRow("lower-case commando") << 0ull << 0ull << 4 << 1ll << 20 << "dust commando" << ""
                                             << qulonglong(Allies | Followers | NonForceUsers);
        // Ilmora Soldiers comes from the name even on the custom faction.
        QTest::newRow("Ilmora Soldiers") << 0ull << 0ull << 32768 << 1ll << 20 << "Ilmora Soldiers" << ""
                                         << qulonglong(Allies | Followers | NonForceUsers | IlmoraSoldiers | Soldiers);
        // MeleeDamage10 needs the 0x8 bit and Damage 10; with Damage 20 the same bit adds nothing.
        QTest::newRow("melee damage 10") << 0x8ull << 0ull << 32768 << 1ll << 10 << "Pell" << ""
                                         << qulonglong(Allies | Followers | NonForceUsers | MeleeDamage10);
        QTest::newRow("melee damage 20") << 0x8ull << 0ull << 32768 << 1ll << 20 << "Pell" << ""
                                         << qulonglong(Allies | Followers | NonForceUsers);
        // The text is searched through its markup: Grenades 10 inside bold tags counts, Grenades
        // 20 does not.
        QTest::newRow("grenades 10 in free text") << 0ull << 0ull << 32768 << 1ll << 20 << "Pell"
                                                  << "<B>Grenades 10</B> own words"
                                                  << qulonglong(Allies | Followers | NonForceUsers | Grenadiers);
        QTest::newRow("grenades 20") << 0ull << 0ull << 32768 << 1ll << 20 << "Pell" << "Grenades 20"
                                     << qulonglong(Allies | Followers | NonForceUsers);
        QTest::newRow("Vorkellan sniper") << 0x4000ull << 0ull << 512 << 1ll << 20 << "Pell" << ""
                                          << qulonglong(Allies | Followers | NonForceUsers | Snipers | Vorkellans);
    }
    void deriveKeywordFlags()
    {
        QFETCH(qulonglong, mask1);
        QFETCH(qulonglong, mask2);
        QFETCH(int, faction);
        QFETCH(qlonglong, unique);
        QFETCH(int, damage);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(qulonglong, groups);
        TMiniatureData r;
        r.AbilitiesMask1 = mask1;
        r.AbilitiesMask2 = mask2;
        r.FactionID = faction;
        r.UniqueIdentifier = unique;
        r.Damage = damage;
        r.Name = name;
        r.SpecialAbilities = text;
        // The comparison is exact, so any seeded bit a row does not expect must be cleared, not
        // kept by ORing.
        r.CEEligibility = 0xFFFF000000000000ull;
        DeriveKeywordFlags(r);
        QCOMPARE(r.CEEligibility, uint64_t(groups));
    }

    // A second Next on page 3 writes Living or Non-Living again; the droid
    // chosen on page 4 still decides at finish.
    void droidSurvivesPageThreeAgain()
    {
        TraitsInput traits;
        traits.Living = true;
        CustomFragments f;
        TMiniatureData r = startRecord(f, traits);
        // Adds Droid into the fragments and record masks as page 4 does, before page 3 runs again.
        AddSpecialAbilities({rowOf("DroidCheck")}, f.SpecialAbilities, r.AbilitiesMask1, r.AbilitiesMask2);
        ApplyTraits(r, traits, f.Uniqueness, f.CommanderHeading, f.CommanderEffect);
        QVERIFY(r.AbilitiesMask2 & CustomBits::Living);
        // Finishing is expected to settle the traits from the droid choice, replacing Living with
        // NonLiving and giving DroidAllies.
        FinishCustomMiniature(r, f);
        QVERIFY(r.AbilitiesMask2 & CustomBits::NonLiving);
        QVERIFY(!(r.AbilitiesMask2 & CustomBits::Living));
        QVERIFY(r.CEEligibility & CEGroupBits::DroidAllies);
    }

    // Powers and groups of a dropped role go at finish; a bit a special
    // ability gave as well stays.
    void droppedRolesAreCleared()
    {
        StatisticsInput stats = defaultStatistics();
        stats.Force = QStringLiteral("2");
        TraitsInput traits;
        traits.Commander = true;
        CustomFragments f;
        TMiniatureData r = startRecord(f, traits, stats);
        // Heal 10 and Force Heal 20 both set mask1 bit 0x2000, per the checks below, so dropping
        // the powers must not clear it.
        AddSpecialAbilities({rowOf("Heal10Check")}, f.SpecialAbilities, r.AbilitiesMask1, r.AbilitiesMask2);
        AddForcePowers({powerOf("ForceHeal20Check"), powerOf("ForceGripCheck")}, f.ForcePowers, r.AbilitiesMask1,
                       r.AbilitiesMask2);
        // A leadership mask as page 6 leaves it; finishing must clear it once Commander is off.
        r.CELeadership = 0x4000;
        stats.Force = QStringLiteral("0");
        traits.Commander = false;
        // Force back to 0 and Commander off, as a return to pages 2 and 3 does, before finishing.
        ApplyStatistics(r, stats, f.ForceHeading);
        ApplyTraits(r, traits, f.Uniqueness, f.CommanderHeading, f.CommanderEffect);
        FinishCustomMiniature(r, f);
        QVERIFY(!r.SpecialAbilities.contains(QStringLiteral("Force Grip")));
        QVERIFY(r.SpecialAbilities.contains(QStringLiteral("Heal 10")));
        QVERIFY(!(r.AbilitiesMask1 & 0x200000000));   // Force Grip
        QVERIFY(r.AbilitiesMask1 & 0x2000);            // Heal, from the ability
        QCOMPARE(r.CELeadership, 0ull);
    }

    // The tables: every box once, where the pages put it, with a rules text
    // in every language the cards have.
    void tables()
    {
        // Row counts of the three tables; a row added or removed must also update the per-sheet
        // and per-tab counts below.
        QCOMPARE(SpecialAbilityTable().size(), size_t(103));
        QCOMPARE(ForcePowerTable().size(), size_t(59));
        QCOMPARE(CommanderGroupTable().size(), size_t(20));
        const QJsonObject g = glossary();
        QVERIFY(!g.isEmpty());
        // A key passes if the first of abilities, powers and builder that holds it has non-empty
        // text at index 1 of its en, fr and es arrays; later kinds are not consulted once one
        // holds the key.
        auto hasRules = [&](const char* key) {
            for (const char* kind : {"abilities", "powers", "builder"}) {
                const QJsonObject e = g.value(QLatin1String(kind)).toObject().value(QLatin1String(key)).toObject();
                if (e.isEmpty())
                    continue;
                for (const char* lang : {"en", "fr", "es"})
                    if (e.value(QLatin1String(lang)).toArray().at(1).toString().isEmpty())
                        return false;
                return true;
            }
            return false;
        };
        QSet<QString> names, places;
        // Indexed by sheet number directly, so slot 0 stays unused; 33 + 34 + 36 = 103 puts every
        // row on sheets 1 to 3.
        int perSheet[4] = {};
        int noBit = 0;
        for (const SpecialAbilityRow& row : SpecialAbilityTable()) {
            QVERIFY2(!names.contains(row.ObjectName), row.ObjectName);
            names.insert(row.ObjectName);
            const QString place = QStringLiteral("%1/%2/%3").arg(row.Sheet).arg(row.Column).arg(row.Row);
            QVERIFY2(!places.contains(place), row.ObjectName);
            places.insert(place);
            ++perSheet[row.Sheet];
            // Rows under the Bits rule with both words zero only add text, as Net Gun does; there
            // must be 9.
            if (row.Rule == AbilityRule::Bits && row.Word1 == 0 && row.Word2 == 0)
                ++noBit;
            // Rows without a glossary key have no rules text to check.
            if (row.GlossaryKey)
                QVERIFY2(hasRules(row.GlossaryKey), row.GlossaryKey);
        }
        QCOMPARE(perSheet[1], 33);
        QCOMPARE(perSheet[2], 34);
        QCOMPARE(perSheet[3], 36);
        QCOMPARE(noBit, 9);
        names.clear();
        places.clear();
        int perTab[3] = {};
        for (const ForcePowerRow& row : ForcePowerTable()) {
            QVERIFY2(!names.contains(row.ObjectName), row.ObjectName);
            names.insert(row.ObjectName);
            const QString place = QStringLiteral("%1/%2/%3").arg(row.Tab).arg(row.Column).arg(row.Row);
            QVERIFY2(!places.contains(place), row.ObjectName);
            places.insert(place);
            ++perTab[row.Tab];
            // Unlike abilities, every power must have glossary rules.
            QVERIFY2(hasRules(row.GlossaryKey), row.GlossaryKey);
        }
        // 31 + 28 = 59, so every power sits on tab 1 or 2.
        QCOMPARE(perTab[1], 31);
        QCOMPARE(perTab[2], 28);
        uint64_t all = 0;
        for (const CommanderGroupRow& row : CommanderGroupTable()) {
            // No two rows may share a group bit.
            QVERIFY(!(all & row.Bit));
            all |= row.Bit;
        }
    }

    // Every bit a box sets is a bit the query builder filters by.
    void bitsAreTheAbilityTables()
    {
        // Scans all 64 bits of each word and asks FindAbilityBit about each set one; words 1 and 2
        // match the two ability masks.
        auto owned = [](uint64_t word1, uint64_t word2) {
            for (int word : {1, 2})
                for (int bit = 0; bit < 64; ++bit)
                    if (((word == 1 ? word1 : word2) >> bit) & 1)
                        if (!FindAbilityBit(word, bit))
                            return false;
            return true;
        };
        for (const SpecialAbilityRow& row : SpecialAbilityTable())
            QVERIFY2(owned(row.Word1, row.Word2), row.ObjectName);
        for (const ForcePowerRow& row : ForcePowerTable())
            QVERIFY2(owned(row.Word1, row.Word2), row.ObjectName);
        // The trait bits set directly by the pages, outside the tables, must be known to the
        // lookup as well.
        QVERIFY(owned(CustomBits::Droid | CustomBits::Commander | CustomBits::ForceUser | CustomBits::Garrakin
                          | CustomBits::Unique | CustomBits::NonUnique,
                      CustomBits::Cyborg | CustomBits::Living | CustomBits::NonLiving | CustomBits::Trooper
                          | CustomBits::Olvik | CustomBits::Pilot | CustomBits::Follower));
    }

    // The glossary names the groups the rule sets, bit for bit.
    void groupNamesAgreeWithGlossary()
    {
        // Glossary values are numeric strings; base 0 accepts a 0x prefix, and a missing or
        // unparsable entry turns into 0, failing the comparison for any nonzero bit.
        const QJsonObject groups = glossary().value(QLatin1String("groups")).toObject();
        QCOMPARE(CEGroupNames().size(), size_t(41));
        for (const CEGroupName& group : CEGroupNames())
            QCOMPARE(groups.value(QLatin1String(group.Name)).toString().toULongLong(nullptr, 0), group.Bit);
    }
};

} // namespace QV_UNIT

// The moc include after this line supplies the meta-object code needed for a Q_OBJECT class
// defined in a .cpp file.
QV_TEST_MAIN(TstCustomBuilderRules)
#include "tst_CustomBuilderRules.moc"
