// The record classes' defaults and the card text fragments.
#include "model/CardHtml.h"
#include "model/CodeTables.h"
#include "model/MediaData.h"
#include "model/MiniatureData.h"
#include "model/StarshipData.h"
#include "model/Utilities.h"
#include "platform/system/SystemInfo.h"

#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

class TestRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void miniatureDefaults();
    void applicationDirectory();
    void animationFramesReadAsTwelve();
    void starshipAndMediaDefaults();
    void cardFragments_data();
    void cardFragments();
};

// Checks a default-constructed record field by field.
void TestRecords::miniatureDefaults()
{
    const TMiniatureData record;
    QCOMPARE(record.InventoryCount, 0);
    // These stats start at -1, while ForcePoints and the identifiers below start at 0.
    for (int value : {record.Damage, record.PlayCost, record.Attack, record.HitPoints,
                      record.Defense})
        QCOMPARE(value, -1);
    QCOMPARE(record.ForcePoints, 0);
    // Through the code tables, the default base 2 reads as "Med" and the default type 0 reads as
    // "C".
    QCOMPARE(record.Base, 2);
    QCOMPARE(BaseToText(record.Base), QString("Med"));
    QCOMPARE(record.Type, 0);
    QCOMPARE(RarityToText(record.Type), QString("C"));
    for (int value : {record.Number, record.MiniID, record.TotalInSet, record.SetID,
                      record.FactionID, record.ReinforcementsAvailable})
        QCOMPARE(value, 0);
    QCOMPARE(record.UniqueIdentifier, int64_t(0));
    for (uint64_t mask : {record.AbilitiesMask1, record.AbilitiesMask2, record.AbilitiesMask3,
                          record.CEEligibility, record.CELeadership})
        QCOMPARE(mask, uint64_t(0));
    QVERIFY(!record.IsAnimated && !record.IsCustom && !record.IsDynamic);
    for (const QString& text : {record.Name, record.Faction, record.Set, record.SetDisplay,
                                record.FlavorText, record.CharacterJPGImage,
                                record.SpecialAbilities, record.SquadSuggestions,
                                record.Description})
        QVERIFY(text.isEmpty());
    for (const QString& frame : record.AnimationFrames)
        QVERIFY(frame.isEmpty());
    // The default commander text is a full card fragment, not an empty string; the last row of
    // cardFragments builds the same shape.
    QCOMPARE(record.CommanderEffect,
             QString("<FONT SIZE=5><B>Commander Effect</B></FONT><BR><FONT SIZE=4><B>None</B></FONT>"));
    // The machine name is taken when the record is constructed.
    QCOMPARE(record.MachineName, GetMachineName());
}

void TestRecords::animationFramesReadAsTwelve()
{
    // A record that names only its last frame still reads twelve, the
    // others empty, and a copy names its frames apart from the original.
    TMiniatureData record;
    record.AnimationFrames[11] = QStringLiteral("LAST_JPEG");
    record.AnimationFrames[2] = QStringLiteral("THIRD_JPEG");
    QStringList read;
    for (const QString& frame : record.AnimationFrames)
        read.append(frame);
    // Iterating visits all twelve slots, whether or not a frame is named in them.
    QCOMPARE(read.size(), 12);
    QCOMPARE(read, QStringList({"", "", "THIRD_JPEG", "", "", "", "", "", "", "", "", "LAST_JPEG"}));
    // Copying a record copies its frames as well, so the change below leaves the original's slot
    // untouched.
    TMiniatureData copy = record;
    copy.AnimationFrames[2] = QStringLiteral("CHANGED_JPEG");
    QCOMPARE(record.AnimationFrames[2], QStringLiteral("THIRD_JPEG"));
    const TMiniatureData blank;
    QVERIFY(blank.AnimationFrames[11].isEmpty());
    // The container keeps its fixed size of twelve even when no frame is named.
    QCOMPARE(blank.AnimationFrames.size(), size_t(12));
}

void TestRecords::applicationDirectory()
{
    // A file name can be appended directly, whether or not the directory
    // was given with a separator.
    for (const QByteArray& dir : {QByteArray("/opt/quorvex"), QByteArray("/opt/quorvex/")}) {
        // The variable is read when a record is constructed, so it is set before each one. Both
        // spellings end up with a trailing separator.
        qputenv("QUORVEX_APPDIR", dir);
        const TMiniatureData record;
        QCOMPARE(record.ApplicationDirectory, QString("/opt/quorvex/"));
    }
    // Cleared so that later records fall back to the registry store's folder.
    qunsetenv("QUORVEX_APPDIR");
    // Without the override a new record's file is the player's, beside the
    // registry store, not among the program's files.
    const QByteArray store = qgetenv("QUORVEX_REGISTRY");
    // The previous value is saved above and restored right after the record is built, so the tests
    // that follow keep their own store.
    qputenv("QUORVEX_REGISTRY", "/home/player/.local/share/Quorvex/registry.db");
    const TMiniatureData record;
    qputenv("QUORVEX_REGISTRY", store);
    // The record's directory is the registry file's folder, with a trailing separator.
    QCOMPARE(record.ApplicationDirectory, QString("/home/player/.local/share/Quorvex/"));
}

void TestRecords::starshipAndMediaDefaults()
{
    const TStarshipData ship;
    // Class and PlayCost start at -1 and both point-defense texts at "None"; the rest start at
    // zero or empty.
    QCOMPARE(ship.Class, -1);
    QCOMPARE(ship.PlayCost, -1);
    QCOMPARE(ship.PointDefense, QString("None"));
    QCOMPARE(ship.ReducedPointDefense, QString("None"));
    for (int value : {ship.Type, ship.Number, ship.MiniID, ship.IsUnique, ship.SetID,
                      ship.FactionID, ship.InventoryCount, ship.Hull, ship.ReducedHull})
        QCOMPARE(value, 0);
    for (const QString& text : {ship.Name, ship.Faction, ship.Set, ship.SetDisplay,
                                ship.FlavorText, ship.ImageName, ship.Command,
                                ship.FullStrengthText, ship.ReducedCommand, ship.ReducedText})
        QVERIFY(text.isEmpty());

    // A default media record has every counter at 0 and every text empty.
    const TMediaData media;
    for (int value : {media.InventoryCount, media.MediaType, media.Number, media.MiniID,
                      media.SetID, media.Reserved})
        QCOMPARE(value, 0);
    for (const QString& text : {media.Name, media.Set, media.Origin, media.Notes, media.ImageName})
        QVERIFY(text.isEmpty());
}

void TestRecords::cardFragments_data()
{
    // Each row builds its fragment at data time, so cardFragments only compares strings.
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // A heading is size 5 and bold, followed by a break.
    QTest::newRow("heading") << CardHeading(CardTitleSpecialAbilities)
                             << "<FONT SIZE=5><B>Special Abilities</B></FONT><BR>";
    // An entry is size 4 and bold, with its rule in parentheses and a trailing break.
    QTest::newRow("entry with rule")
        << CardEntry("Twin Attack", "Make 1 extra attack")
        << "<FONT SIZE=4><B>Twin Attack</B></FONT> (Make 1 extra attack)<BR>";
    QTest::newRow("entry without rule") << CardEntry("Flight")
                                        << "<FONT SIZE=4><B>Flight</B></FONT><BR>";
    // The leading-break form moves the break to the front and drops the trailing one.
    QTest::newRow("builder entry") << CardEntryLeadingBreak("Flight", "Ignores terrain")
                                   << "<BR><FONT SIZE=4><B>Flight</B></FONT> (Ignores terrain)";
    // A group title is size 4 like an entry but sits between two breaks. In the next row,
    // chopped(4) strips the trailing <BR> from CardEntry("None"), leaving <FONT
    // SIZE=4><B>None</B></FONT>, which is the same tail as the default text checked in
    // miniatureDefaults.
    QTest::newRow("group") << CardGroup(CardTitleForcePowers)
                           << "<BR><FONT SIZE=4><B>Force Powers</B></FONT><BR>";
    // A commander text with no effect reads like the record's default.
    QTest::newRow("no commander effect") << CardCommanderEffect(CardEntry("None").chopped(4))
                                         << QString(DefaultCommanderEffect);
}

void TestRecords::cardFragments()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestRecords)
#include "tst_Records.moc"
