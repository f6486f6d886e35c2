// The report writer and the layouts of the collection reports: fields padded
// and cut by characters, the exact header and rule lines, the value order of
// the trade report, the CSV under a locale with a decimal comma, and files
// that are written whole or not at all.
#include "model/CodeTables.h"
#include "model/CollectionReports.h"
#include "model/ReportWriter.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {

// Builds a miniature record from the given number, set, name, faction, rarity and owned count, and
// gives it fixed values: cost 20, hit points 50, defense 16, attack 8, damage 10 and force 2. The
// expected report rows are written from these values. Set and SetDisplay get the same text. The
// record is handed to the list, and the pointer is returned so a test can change fields
// afterwards.
TMiniatureData* addMini(TMiniatureList& list, int number, int setId, const QString& set,
                        const QString& name, const QString& faction, int type, int owned)
{
    auto* r = new TMiniatureData;
    r->Number = number;
    r->SetID = setId;
    r->Set = set;
    r->SetDisplay = set;
    r->Name = name;
    r->Faction = faction;
    r->Type = type;
    r->InventoryCount = owned;
    r->PlayCost = 20;
    r->HitPoints = 50;
    r->Defense = 16;
    r->Attack = 8;
    r->Damage = 10;
    r->ForcePoints = 2;
    list.Add(r);
    return r;
}

// Builds a starship record. Its set text depends on the id: Voidclash gives "Voidclash" and every
// other id gives "VC Promo". Faction, Uncommon rarity, cost 41, class 3 and count 2 are fixed, and
// voidclashReport expects exactly these in its row.
TStarshipData* addShip(TStarshipList& list, int number, int setId, const QString& name)
{
    auto* s = new TStarshipData;
    s->Number = number;
    s->SetID = setId;
    s->Set = setId == SetIDBits::Voidclash ? QStringLiteral("Voidclash") : QStringLiteral("VC Promo");
    s->Name = name;
    s->Faction = QStringLiteral("Gravunde");
    s->Type = RarityBits::Uncommon;
    s->PlayCost = 41;
    s->Class = 3;
    s->InventoryCount = 2;
    list.Add(s);
    return s;
}

// Returns a visible marker instead of empty bytes when the file can't be opened, so a failed read
// never matches an expected empty content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestReportWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void padOrCut_data();
    void padOrCut();
    void numbersAndTexts();
    void mercaviaHeaderAndRows();
    void mercaviaEmptyReport();
    void inventoryReport();
    void inventoryCsvUnderDecimalCommaLocale();
    void voidclashReport();
    void writesUtf8WithCrLf();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
};

// Widths count characters, not UTF-16 units. The astral rows check that a surrogate pair is kept
// or padded as one character.
void TestReportWriter::padOrCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    // Three repeats of a 10-character text give exactly 30 characters, so adding "Z" gives the 31
    // that must be cut.
    const QString thirty = QStringLiteral("Abcdefghij").repeated(3);
    QTest::newRow("shorter padded") << "Vessa Rook" << 30 << QStringLiteral("Vessa Rook") + QString(20, ' ');
    QTest::newRow("exactly 30 kept") << thirty << 30 << thirty;
    QTest::newRow("31 cut to 30") << thirty + "Z" << 30 << thirty;
    QTest::newRow("empty padded") << "" << 2 << "  ";
    QTest::newRow("type C") << "C" << 2 << "C ";
    QTest::newRow("type UC") << "UC" << 2 << "UC";
    // "Élan Ñorv" is 9 characters here, so width 10 adds exactly one blank.
    QTest::newRow("accents count once") << QStringLiteral("Élan Ñorv") << 10 << QStringLiteral("Élan Ñorv ");
    // A character outside the basic plane is one character and never halved.
    QTest::newRow("astral kept whole") << QStringLiteral("ab\U0001F680cd") << 3
                                       << QStringLiteral("ab\U0001F680");
    // One astral character takes two UTF-16 units but counts as one character, so width 3 adds two
    // blanks, not one.
    QTest::newRow("astral padded") << QStringLiteral("\U0001F680") << 3 << QStringLiteral("\U0001F680  ");
}

void TestReportWriter::padOrCut()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(ReportPadOrCut(text, width), expected);
}

void TestReportWriter::numbersAndTexts()
{
    // ReportNumber right-aligns within the width and never cuts a number.
    QCOMPARE(ReportNumber(7, 2), QStringLiteral(" 7"));
    QCOMPARE(ReportNumber(123, 2), QStringLiteral("123"));   // wider numbers take more room
    // The minus sign counts toward the width: "-4" is two characters, so width 3 adds one blank.
    QCOMPARE(ReportNumber(-4, 3), QStringLiteral(" -4"));
    // A leading blank is accepted. Any other non-digit, such as the trailing "a", makes the whole
    // text 0, and so does an empty text.
    QCOMPARE(ReportTextToInt(QStringLiteral(" 15")), 15);
    QCOMPARE(ReportTextToInt(QStringLiteral("12a")), 0);
    QCOMPARE(ReportTextToInt(QString()), 0);
    // Every comma is dropped, including leading and trailing ones, while the blanks stay where
    // they were.
    QCOMPARE(RemoveCommas(QStringLiteral(",Brask, the, Tall,")), QStringLiteral("Brask the Tall"));
    // First divided by second, with two decimals: 50 / 20 = 2.50. A zero divisor gives "0.00"
    // instead of a division.
    QCOMPARE(PlainRatio(50, 20), QStringLiteral("2.50"));
    QCOMPARE(PlainRatio(50, 0), QStringLiteral("0.00"));
}

void TestReportWriter::mercaviaHeaderAndRows()
{
    // Exactly 30 characters, so the row's longName + "X" (31) must come back as longName alone.
    const QString longName = QStringLiteral("Harrowgate Lamplighter Captain");   // 30 characters
    const QList<QStringList> rows{
        // #, Set, Name, Faction, Type, Have, Bag, Want, To Trade, To Sell, Price
        {"7", "CU", "Vessa Rook", "Orrinth", "C", "2", "1", "3", "0", "2", "15"},
        {"123", "Kelvathar", longName + "X", "Kholvaris Loyalists", "UC", "0", "", "x", "4", "0", "9"},
    };
    // Two header lines, the header and the rule, then one line per row: 2 rows give 6 lines. Row
    // one lists Have 2, Bag 1, Want 3 and comes out as Have 2, Want 3, Bag 1.
    const QStringList lines = MercaviaReportLines(rows);
    QCOMPARE(lines.size(), 6);
    // The title is centred by 23 leading blanks; the blank line follows it.
    QCOMPARE(lines[0], QString(23, ' ') + QStringLiteral("Astravel® Mercavia Data"));
    QCOMPARE(lines[1], QString());
    QCOMPARE(lines[2], QStringLiteral(" #  Set            Name                   Faction    Type Have "
                                      "Want  Bag Trade  Sell Price"));
    // Header and rule have the same 90-character width, so the columns line up under the dashes.
    QCOMPARE(lines[2].size(), 90);
    QCOMPARE(lines[3], QStringLiteral("-- ----- ------------------------------ ------------ ---- ---- "
                                      "---- ---- ----- ----- -----"));
    QCOMPARE(lines[3].size(), 90);
    // Values in the header's order Have, Want, Bag, Trade, Sell, Price.
    QCOMPARE(lines[4], QStringLiteral(" 7 CU Vessa Rook                     Orrinth       C     2    3"
                                      "    1    0     2    15"));
    // Name cut to 30, faction cut to 12, a longer set shifts the rest,
    // texts that are no number count as 0.
    QCOMPARE(lines[5], QStringLiteral("123 Kelvathar ") + longName
                           + QStringLiteral(" Kholvaris Lo  UC    0    0    0    4     0     9"));
}

// With no rows the four heading lines still come out, and ReportBytes ends each one with CR LF,
// the last included.
void TestReportWriter::mercaviaEmptyReport()
{
    const QStringList lines = MercaviaReportLines({});
    QCOMPARE(lines.size(), 4);
    QCOMPARE(ReportBytes(lines).count("\r\n"), 4);
}

void TestReportWriter::inventoryReport()
{
    TMiniatureList list;
    // This name is longer than 27 characters and holds a comma. The text report keeps the comma
    // and cuts the name; only the CSV drops commas.
    addMini(list, 59, SetIDBits::Calderune, "Calderune", "Orlen Vask, Quartermaster of the Dry Wells",
            "Veskaran", RarityBits::Common, 1);
    // Owned count 0 still gets a row (all[5]), so the text report does not filter by count. A
    // blank line follows this record numbered 60.
    addMini(list, 60, SetIDBits::Calderune, "Calderune", "Tessit", "Orrinth", RarityBits::VeryRare, 0);
    // Records after 60 keep list order at all[7] and all[8]; all[8] is this Obrastyn record.
    addMini(list, 1, SetIDBits::Pellaric, "Pellaric", "Drune Hollow Scout", "Dravik", RarityBits::Rare, 3);
    addMini(list, 2, SetIDBits::Obrastyn, "Obrastyn", "Kettle", "Morrak", RarityBits::Uncommon, 0);

    // The All mask selects every record: 4 heading lines + 4 rows + 1 blank = 9 lines.
    const QStringList all = InventoryReportLines(list, SetIDBits::All);
    // Same title layout as the Mercavia report, but with 25 leading blanks.
    QCOMPARE(all[0], QString(25, ' ') + QStringLiteral("Astravel® Miniature Inventory"));
    QCOMPARE(all[2], QStringLiteral(" #  Set           Name                 Faction    Have Type Cost "
                                    " HP Def Att Dam"));
    QCOMPARE(all[2].size(), 80);
    QCOMPARE(all[3], QStringLiteral("-- ----- --------------------------- ------------ ---- ---- ----"
                                    " --- --- --- ---"));
    QCOMPARE(all[3].size(), 80);
    // The Calderune code is five characters, the width the set column assumes, so its row comes
    // out at exactly 80.
    const QString calderune = SetToAbbreviation(SetIDBits::Calderune);
    QCOMPARE(calderune.size(), 5);
    // Name cut to 27, "C" written "C ", the line 80 characters.
    QCOMPARE(all[4], QStringLiteral("59 ") + calderune
                         + QStringLiteral(" Orlen Vask, Quartermaster o Veskaran       1   C     20  50  16   8  10"));
    QCOMPARE(all[4].size(), 80);
    QVERIFY(all[5].startsWith(QStringLiteral("60 ")));
    QCOMPARE(all[6], QString());   // after the record numbered 60
    // A set without a five-character code gets one blank: four characters short.
    QCOMPARE(SetToAbbreviation(SetIDBits::Obrastyn), QStringLiteral(" "));
    // The Obrastyn code is one blank instead of five characters, so its row is 80 - 4 = 76 long.
    QCOMPARE(all[8].size(), 76);
    QCOMPARE(all.size(), 9);

    // The set mask alone chooses the rows.
    const QStringList one = InventoryReportLines(list, SetIDBits::Calderune);
    // Only records 59 and 60 are Calderune: 4 heading lines + 2 rows + the blank after 60 = 7.
    QCOMPARE(one.size(), 4 + 2 + 1);
    // No Lirrenhold records exist, so only the four heading lines remain and no blank is added.
    QCOMPARE(InventoryReportLines(list, SetIDBits::Lirrenhold).size(), 4);
}

void TestReportWriter::inventoryCsvUnderDecimalCommaLocale()
{
    // The earlier default is saved and restored before any comparison, so a failing QCOMPARE
    // cannot leave French as the default for later tests.
    const QLocale previous;
    // French uses a decimal comma, yet the expected ratio "2.50" keeps a point, so the CSV does
    // not follow the locale.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    TMiniatureList list;
    // Set, name and faction all contain commas. The CSV drops them so that ", " splits each line
    // into exactly 13 fields.
    TMiniatureData* r = addMini(list, 12, SetIDBits::Lirrenhold, "Lirrenhold, Reprint",
                                "Maro, Keeper of Bells", "Free, Allied", RarityBits::Rare, 4);
    // Hit points 50 over cost 20 give the ratio column 2.50.
    r->HitPoints = 50;
    r->PlayCost = 20;
    // Cost 0 makes the ratio "0.00" instead of a division by zero.
    addMini(list, 3, SetIDBits::Calderune, "Calderune", "Plain", "Orrinth", RarityBits::Common, 0)
        ->PlayCost = 0;
    // The CSV has no heading lines: 2 records give 2 lines, including the one owned 0 times.
    const QStringList lines = InventoryCsvLines(list, SetIDBits::All);
    QLocale::setDefault(previous);

    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("12, Lirrenhold Reprint, Maro Keeper of Bells, Free Allied, 4, R, "
                                      "20, 50, 2.50, 2, 16, 8, 10"));
    QCOMPARE(lines[0].split(QStringLiteral(", ")).size(), 13);
    // Field order: number, set, name, faction, owned, rarity letter, cost, HP, ratio, force,
    // defense, attack, damage. Unlike the text report, the letter "C" is not padded.
    QCOMPARE(lines[1], QStringLiteral("3, Calderune, Plain, Orrinth, 0, C, 0, 50, 0.00, 2, 16, 8, 10"));
}

void TestReportWriter::voidclashReport()
{
    TStarshipList ships;
    addShip(ships, 59, SetIDBits::Voidclash, "Ninefold Lantern Heavy Tender Mark II");
    addShip(ships, 60, SetIDBits::Voidclash, "Cinder Wasp");
    // The promotional ship is left out: 4 heading lines + 2 ships + blank = 7 lines.
    addShip(ships, 1, SetIDBits::Promo, "Promo Skiff");
    const QStringList lines = VoidclashReportLines(ships);
    // 19 leading blanks; this header is 70 characters, shorter than the miniature inventory's 80.
    QCOMPARE(lines[0], QString(19, ' ') + QStringLiteral("Astravel® Voidclash Inventory"));
    QCOMPARE(lines[2], QStringLiteral(" #  Set           Name                 Faction    Have Type Cost Class"));
    QCOMPARE(lines[2].size(), 70);
    QCOMPARE(lines[3], QStringLiteral("-- ----- --------------------------- ------------ ---- ---- ---- -----"));
    // The name is cut to 27 characters. "UC", 41 and 3 come from addShip's fixed rarity, cost and
    // class.
    QCOMPARE(lines[4], QStringLiteral("59 ") + SetToAbbreviation(SetIDBits::Voidclash)
                           + QStringLiteral(" Ninefold Lantern Heavy Tend Gravunde       2   UC    41   3"));
    // As in the inventory report, a blank line follows the record numbered 60.
    QCOMPARE(lines[6], QString());
    QCOMPARE(lines.size(), 7);   // the promotional ship is never written
}

void TestReportWriter::writesUtf8WithCrLf()
{
    // QTemporaryDir removes its folder and contents when it leaves scope.
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    // Starting at -1 makes the reported 0 prove the call set the code on success.
    int error = -1;
    QVERIFY(WriteReportFile(path, {QStringLiteral("Astravel® a"), QString(), QStringLiteral("z")}, &error));
    QCOMPARE(error, 0);
    // The registered sign becomes its two UTF-8 bytes, and every line, the empty one and the last
    // included, ends with CR LF.
    QCOMPARE(readAll(path), QByteArray("Astravel\xC2\xAE a\r\n\r\nz\r\n"));
    // Replacing a file leaves exactly the new text.
    QVERIFY(WriteReportFile(path, {QStringLiteral("new")}));
    QCOMPARE(readAll(path), QByteArray("new\r\n"));
}

// Three ways a write can fail, each with the system error code WriteReportFile is expected to hand
// back.
void TestReportWriter::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("systemError");
    QTest::newRow("read-only file") << "readonly" << 5;
    QTest::newRow("missing folder") << "nofolder" << 3;
    QTest::newRow("name of a folder") << "folder" << 5;
}

void TestReportWriter::failedWriteKeepsOldFile()
{
    QFETCH(QString, how);
    QFETCH(int, systemError);
    QTemporaryDir dir;
    QString path = dir.filePath("old.txt");
    // An old report is always written first so each case can show it survives the failed write.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old report\r\n");
    old.close();
    // readonly keeps the name but drops write permission; nofolder points into a folder that does
    // not exist; the last case gives the name of an existing folder.
    if (how == "readonly")
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    else if (how == "nofolder")
        path = dir.filePath("missing/old.txt");
    else {
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        path = dir.filePath("sub");
    }

    // Starting at 0 makes the expected nonzero code come only from the call.
    int error = 0;
    QVERIFY(!WriteReportFile(path, {QStringLiteral("new")}, &error));
    QCOMPARE(error, systemError);
    // The original file is read by its own name, since path may have been changed to another
    // target.
    QCOMPARE(readAll(dir.filePath("old.txt")), QByteArray("old report\r\n"));
    // Only files are listed, so the "sub" folder is not counted. A single entry means no temporary
    // file remains beside the old report.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);   // no temporary left
    // Gives the owner write permission again, undoing the read-only case before the temporary
    // folder is removed.
    QFile::setPermissions(dir.filePath("old.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestReportWriter)
#include "tst_ReportWriter.moc"
