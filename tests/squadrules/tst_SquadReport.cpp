// The squad listing of the report file and the clipboard, and the commander
// text it carries.
#include "SquadTestSupport.h"
#include "squads/SquadReport.h"

#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace sqtest;

// Qt Test runs each private slot as a test function. Each slot ending in _data fills a table with
// newRow; the slot of the same name without the suffix runs once per row, reading its columns
// through QFETCH and checking the expected column with QTEST.
class TestSquadReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowLayout_data();
    void rowLayout();
    void wholeReport();
    void squadWithoutMembers();
    void commanderText_data();
    void commanderText();
};

namespace {

// Takes a fixture record and overwrites its name, set, set ID, number, faction and four stats, so
// that every column of a report row is known. The const_cast is what allows the edit. The fixed
// stats 10, 13, 4 and 10 are the trailing columns of every expected row below, and set ID and set
// text must agree for the set column to match SetToAbbreviation.
TMiniatureData* memberRecord(const QString& name, int number, int cost)
{
    auto* r = const_cast<TMiniatureData*>(fixture(name, {F::Orrinth, cost}));
    r->Name = name;
    r->Set = QStringLiteral("Calderune");
    r->SetID = SetIDBits::Calderune;
    r->Number = number;
    r->Faction = QStringLiteral("Orrinth");
    r->HitPoints = 10;
    r->Defense = 13;
    r->Attack = 4;
    r->Damage = 10;
    return r;
}

} // namespace

void TestSquadReport::rowLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("cost");
    QTest::addColumn<QString>("row");
    // The set code is read from SetToAbbreviation, so the expected rows hold no abbreviation of
    // their own.
    const QString code = SetToAbbreviation(SetIDBits::Calderune);
    // The number is right-aligned in two places (" 1") and the name is padded with spaces. The
    // second row shows the cut: the first 36 characters of the long name end in "of the ", and the
    // separating space then gives the double space before "Orrinth".
    QTest::newRow("number 1, cost 9") << "Orrinth Skirmisher" << 1 << 9
                                      << " 1 " + code + " Orrinth Skirmisher                   Orrinth         9  "
                                                        " 10  13   4  10";
    QTest::newRow("name cut to 36")
        << "Teodric Vale, Knight-Captain of the Ember Gate" << 60 << 120
        << "60 " + code + " Teodric Vale, Knight-Captain of the  Orrinth       120   10  13   4  10";
}

// Checks the exact text of a row and its fixed width of 80. It also checks that the faction column
// does not move when the name is shorter or is cut.
void TestSquadReport::rowLayout()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(int, cost);
    const QString row = SquadReportRow(*memberRecord(name, number, cost));
    QTEST(row, "row");
    QCOMPARE(row.size(), 80);
    // The faction column starts at the same place whatever the name.
    QCOMPARE(row.indexOf(QLatin1String("Orrinth   ")), 46);
}

// Builds three members: two with the Commander flag and one without. The File and Clipboard
// targets give the same head lines, with one row for each member in the given order. They differ
// only in the commander tail: the file puts a blank line after each commander's effect, and the
// clipboard does not.
void TestSquadReport::wholeReport()
{
    TMiniatureData* captain = memberRecord(QStringLiteral("Captain Ilsabet Roan"), 5, 30);
    // The Commander bit in AbilitiesMask1 is what puts a member into the commander section. The
    // trooper leaves it unset and is missing from both tails, though its row is still listed.
    captain->AbilitiesMask1 = Commander;
    // In the tail, the heading and all tags are removed while entities stay encoded: "…<BR>Allies
    // get <B>+2</B> attack &amp; defense." becomes "Allies get +2 attack &amp; defense.".
    captain->CommanderEffect = QStringLiteral("<FONT SIZE=5><B>Commander Effect</B></FONT><BR>Allies get "
                                              "<B>+2</B> attack &amp; defense.");
    TMiniatureData* trooper = memberRecord(QStringLiteral("Orrinth Skirmisher"), 1, 9);
    TMiniatureData* marshal = memberRecord(QStringLiteral("Marshal Denholm Creed"), 7, 25);
    marshal->AbilitiesMask1 = Commander;
    marshal->CommanderEffect = QStringLiteral("<FONT SIZE=5><B>Commander Effect</B></FONT><BR><I>Hold.</I>");
    const std::vector<const TMiniatureData*> members{captain, trooper, marshal};

    // Seven lines of title, blanks and squad data come before the column header, and four lines
    // follow the rows. The name, faction and value strings passed in appear word for word.
    const QStringList head{QStringLiteral("Astravel\u00AE Miniature Inventory Squad"), QString(),
                           QStringLiteral("Squad Name: Harbour Watch"), QStringLiteral("Squad Faction: Orrinth"),
                           QStringLiteral("Squad Value: 100"), QString(), QString(),
                           QString::fromLatin1(SquadReportHeader), QString::fromLatin1(SquadReportRule),
                           SquadReportRow(*captain), SquadReportRow(*trooper), SquadReportRow(*marshal),
                           QString(), QString(), QStringLiteral("Squad Commander Effects"), QString()};
    const QStringList file = SquadReport(QStringLiteral("Harbour Watch"), QStringLiteral("Orrinth"),
                                         QStringLiteral("100"), members, SquadReportTarget::File);
    const QStringList fileTail{QStringLiteral("Captain Ilsabet Roan"),
                               QStringLiteral("Allies get +2 attack &amp; defense."), QString(),
                               QStringLiteral("Marshal Denholm Creed"), QStringLiteral("Hold."), QString()};
    QCOMPARE(file, head + fileTail);
    const QStringList clip = SquadReport(QStringLiteral("Harbour Watch"), QStringLiteral("Orrinth"),
                                         QStringLiteral("100"), members, SquadReportTarget::Clipboard);
    const QStringList clipTail{QStringLiteral("Captain Ilsabet Roan"),
                               QStringLiteral("Allies get +2 attack &amp; defense."),
                               QStringLiteral("Marshal Denholm Creed"), QStringLiteral("Hold.")};
    QCOMPARE(clip, head + clipTail);
    // The header and the rule line have the same 80-character width as each row, so the columns
    // line up.
    QCOMPARE(QString::fromLatin1(SquadReportHeader).size(), 80);
    QCOMPARE(QString::fromLatin1(SquadReportRule).size(), 80);
}

// With no members there are no rows and no commander entries, yet the header, the rule and the
// commander section heading are still written.
void TestSquadReport::squadWithoutMembers()
{
    const QStringList lines = SquadReport(QStringLiteral("Empty"), QStringLiteral("Dravik"), QStringLiteral("150"),
                                          {}, SquadReportTarget::File);
    // 13 lines = seven head lines + header + rule + the four closing lines (two blanks, the
    // section title and one blank).
    QCOMPARE(lines.size(), 13);
    QCOMPARE(lines.mid(7), (QStringList{QString::fromLatin1(SquadReportHeader), QString::fromLatin1(SquadReportRule),
                                        QString(), QString(), QStringLiteral("Squad Commander Effects"), QString()}));
}

// ExtractCommanderText takes the text after the "Commander Effect" heading wherever the heading
// appears, so text before it, such as "<P>x</P>", is dropped. Without the heading it takes the
// text from the 31st character onward. Tags are removed without leaving spaces, so "Line
// one<BR>line two" joins into "Line oneline two", and entities stay encoded.
void TestSquadReport::commanderText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::newRow("no effect") << "<FONT SIZE=5><B>Commander Effect</B></FONT><BR><FONT SIZE=4><B>None</B></FONT>"
                               << "None";
    QTest::newRow("text after the heading")
        << "<P>x</P><FONT SIZE=5><B>Commander Effect</B></FONT><BR>Line one<BR>line two &lt;3"
        << "Line oneline two &lt;3";
    // The string is 31 characters long, so only its last character, '0' at index 30, is kept.
    // Removing "<B>" and "</B>" then leaves "0rest".
    QTest::newRow("no heading: from the 31st character") << "0123456789012345678901234567890<B>rest</B>" << "0rest";
    // A string of 16 characters has no heading and nothing from index 30 onward, so the result is
    // empty.
    QTest::newRow("shorter than 31 characters") << "Commander Effect" << "";
    // A '>' with no '<' before it is removed by itself, and the spaces on either side stay: "a >
    // b" becomes "a  b".
    QTest::newRow("stray closing bracket") << "<FONT SIZE=5><B>Commander Effect</B></FONT><BR>a > b" << "a  b";
}

void TestSquadReport::commanderText()
{
    QFETCH(QString, html);
    QTEST(ExtractCommanderText(html), "text");
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestSquadReport)
#include "tst_SquadReport.moc"
