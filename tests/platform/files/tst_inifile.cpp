/*
 * Tests that IniFile reads hand-written and generated files as a player expects and writes them
 * back without losing bytes it was not asked to change. Each test writes raw bytes with writeFile
 * into the temporary folder, opens an IniFile on that path, reads or changes sections and keys,
 * saves with updateFile, and then checks the result either as raw bytes through readAll or through
 * a fresh IniFile on the same path. Changes are held in memory until updateFile; a refused or
 * failed save leaves the file as it was, and lastError carries the reason. IniSection addresses
 * one of several sections that share a name, by its ordinal among them.
 */
#include "platform/files/IniFile.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include "tests/support/Watchdog.h"
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using qv::IniFile;
using qv::IniSection;

namespace {

// A file as a player would write it by hand on Windows: CRLF line ends,
// comments, Windows paths, quotes, odd spacing and case.
const char kHandWritten[] =
    "; set data for the Velkarro expansion\r\n"
    "[Set Data]\r\n"
    "TotalInSet=24\r\n"
    "\r\n"
    "[Captain Orrel]\r\n"
    "Name=Captain Orrel\r\n"
    "CharacterJPGImage=C:\\Quorvex\\Pictures\\new\\orrel.jpg\r\n"
    "Backup = \"C:\\Program Files\\Quorvex\\temp\\orrel.jpg\"\r\n"
    "Spaced=   padded value   \r\n"
    "Quoted=\"  kept blanks  \"\r\n"
    "Single='single quoted'\r\n"
    "Formula=a=b+c\r\n"
    ";Commented=yes\r\n"
    "Empty=\r\n"
    "Number=0x10\r\n"
    "Größe=groß\r\n"
    "[ spaced section ]\r\n"
    "Key=inside\r\n";

// Returns the path, so a call can be passed straight to IniFile, or an empty string when the file
// cannot be opened; WriteOnly truncates, so data rows that reuse one name start from a fresh file.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return path;
}

// A file that cannot be opened reads as an empty array, so an absent file and an empty one compare
// alike here.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT

private:
    // Every file of the test lives in this folder, which QTemporaryDir creates on construction;
    // tests reuse leaf names, so each rewrites or removes its file first.
    QTemporaryDir m_dir;
    // Set once in initTestCase and only read afterwards: every readString row opens this same
    // file.
    QString m_handWritten;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_handWritten = writeFile(m_dir.filePath("hand.qvx"), kHandWritten);
        QVERIFY(!m_handWritten.isEmpty());
    }

    // "<default>" as the expected value means readString must return its default, which keeps a
    // missing key apart from a key whose value is empty.
    void readString_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Captain Orrel" << "Name" << "Captain Orrel";
        QTest::newRow("section and key without case") << "CAPTAIN orrel" << "nAmE" << "Captain Orrel";
        QTest::newRow("windows path unchanged")
            << "Captain Orrel" << "CharacterJPGImage" << "C:\\Quorvex\\Pictures\\new\\orrel.jpg";
        QTest::newRow("quoted windows path unchanged")
            << "Captain Orrel" << "Backup" << "C:\\Program Files\\Quorvex\\temp\\orrel.jpg";
        QTest::newRow("blanks around value dropped") << "Captain Orrel" << "Spaced" << "padded value";
        QTest::newRow("quotes keep blanks") << "Captain Orrel" << "Quoted" << "  kept blanks  ";
        QTest::newRow("single quotes removed") << "Captain Orrel" << "Single" << "single quoted";
        QTest::newRow("equals sign inside value") << "Captain Orrel" << "Formula" << "a=b+c";
        QTest::newRow("empty value is not the default") << "Captain Orrel" << "Empty" << "";
        QTest::newRow("commented key is missing") << "Captain Orrel" << "Commented" << "<default>";
        QTest::newRow("missing key") << "Captain Orrel" << "Attack" << "<default>";
        // Same length as "Name" with only the last letter changed, so a match must compare the
        // whole key.
        QTest::newRow("key differing in its last letter") << "Captain Orrel" << "Namf" << "<default>";
        // ß has no single-unit capital, so these two rows match "Größe" only if the other letters
        // fold and ß is compared as it stands.
        QTest::newRow("key with letters beyond ASCII, without case") << "Captain Orrel" << "GRÖßE" << "groß";
        QTest::newRow("key beyond ASCII differing in case only there") << "Captain Orrel" << "größe" << "groß";
        QTest::newRow("missing section") << "Nobody" << "Name" << "<default>";
        QTest::newRow("section name trimmed") << "spaced section" << "key" << "inside";
        QTest::newRow("keys belong to their section") << "Set Data" << "Name" << "<default>";
    }

    void readString()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // A new IniFile per row, so each lookup runs against a freshly read file.
        IniFile ini(m_handWritten);
        QCOMPARE(ini.readString(section, key, QStringLiteral("<default>")), expected);
    }

    // Lines end with LF, CR LF or CR alone, mixed or not, the last one or
    // not: every form reads the same sections and values.
    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("text");
        const QByteArray lines[] = {"[First]", "A=1", "B=two", "", "[Second]", "C = three"};
        // Builds the six lines with the chosen line end; when last is false the final end is
        // chopped, e.g. LF without last ends in "C = three" with no newline.
        const auto join = [&](const QByteArray& end, bool last) {
            QByteArray out;
            for (const QByteArray& line : lines)
                out += line + end;
            if (!last)
                out.chop(end.size());
            return out;
        };
        QTest::newRow("LF") << join("\n", true);
        QTest::newRow("LF, none at the end") << join("\n", false);
        QTest::newRow("CR LF") << join("\r\n", true);
        QTest::newRow("CR alone") << join("\r", true);
        // "B=two\r\r" is a CR LF line end handled alongside a CR-alone end, the second CR closing
        // an empty line.
        QTest::newRow("mixed") << QByteArray("[First]\nA=1\r\nB=two\r\r[Second]\nC = three");
    }

    void lineEnds()
    {
        QFETCH(QByteArray, text);
        const QString path = writeFile(m_dir.filePath(QStringLiteral("lineends.ini")), text);
        IniFile ini(path);
        QCOMPARE(ini.sections(), (QStringList{"First", "Second"}));
        QCOMPARE(ini.keys("First"), (QStringList{"A", "B"}));
        QCOMPARE(ini.readString("First", "A", "-"), QStringLiteral("1"));
        QCOMPARE(ini.readString("First", "B", "-"), QStringLiteral("two"));
        // The blanks around "=" in "C = three" are dropped from both the key and the value.
        QCOMPARE(ini.readString("Second", "C", "-"), QStringLiteral("three"));
    }

    // -9999 marks text that must be rejected: the whole value has to parse as a signed decimal or
    // as hex after 0x, 0X or $. For example "0X1aF" is 1*256 + 10*16 + 15 = 431. Hex may fill all
    // 32 bits and wrap, so $FFFFFFFF gives -1, but decimal past the int range fails, and quotes
    // are stripped before parsing.
    void readInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << "42" << 42;
        QTest::newRow("negative") << "-12" << -12;
        QTest::newRow("plus sign") << "+7" << 7;
        QTest::newRow("hex 0x") << "0x10" << 16;
        QTest::newRow("hex 0X mixed case") << "0X1aF" << 431;
        QTest::newRow("hex dollar") << "$1F" << 31;
        QTest::newRow("hex fills 32 bits") << "$FFFFFFFF" << -1;
        QTest::newRow("largest int") << "2147483647" << 2147483647;
        QTest::newRow("smallest int") << "-2147483648" << int(-2147483647 - 1);
        QTest::newRow("too large") << "2147483648" << -9999;
        QTest::newRow("hex too large") << "0x100000000" << -9999;
        QTest::newRow("letters") << "abc" << -9999;
        QTest::newRow("digits then letters") << "12abc" << -9999;
        QTest::newRow("bare prefix") << "0x" << -9999;
        QTest::newRow("hex digits without prefix") << "1F" << -9999;
        QTest::newRow("inner blank") << "1 2" << -9999;
        QTest::newRow("empty") << "" << -9999;
        QTest::newRow("quoted number") << "\"15\"" << 15;
    }

    void readInteger()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const QString path = writeFile(m_dir.filePath("int.ini"),
                                       "[S]\nValue=" + text.toUtf8() + "\n");
        IniFile ini(path);
        // The file says "[S]" and "Value"; the lower-case names show that the integer lookup
        // ignores case as readString does.
        QCOMPARE(ini.readInteger("s", "value", -9999), expected);
        QCOMPARE(ini.readInteger("s", "missing", 5), 5);
    }

    void missingFileReadsEmpty()
    {
        // Opening and reading an absent path must not create the file, as the last check confirms.
        IniFile ini(m_dir.filePath("absent.ini"));
        QVERIFY(ini.sections().isEmpty());
        QCOMPARE(ini.readString("A", "B", "def"), QString("def"));
        QVERIFY(!QFile::exists(m_dir.filePath("absent.ini")));
    }

    void sectionsInFileOrderAndErase()
    {
        const QString path = writeFile(m_dir.filePath("order.ini"),
                                       "[Zeta]\nA=1\n; about alpha\n[alpha]\nB=2\nC=3\n[Mid]\nD=4\n[ALPHA]\nE=5\n");
        {
            IniFile ini(path);
            // "[alpha]" and "[ALPHA]" fold to one key: sections() lists the first spelling once,
            // keys() gives only that first section's keys, and the erase removes both, so neither
            // E=5 nor B=2 is written back.
            QCOMPARE(ini.sections(), QStringList({"Zeta", "alpha", "Mid"}));
            QCOMPARE(ini.keys("ALPHA"), QStringList({"B", "C"}));
            QVERIFY(ini.sectionExists("mid"));
            ini.eraseSection("Alpha");
            QVERIFY(!ini.sectionExists("alpha"));
            // The sections behind the erased ones are still found, and a new
            // section of the erased name starts at the end.
            ini.writeString("MID", "F", "6");
            // The recreated section keeps the spelling passed here, "Alpha", and goes to the end
            // of the file.
            ini.writeString("Alpha", "G", "7");
            QCOMPARE(ini.sections(), QStringList({"Zeta", "Mid", "Alpha"}));
            QVERIFY(ini.updateFile());
        }
        IniFile again(path);
        QCOMPARE(again.sections(), QStringList({"Zeta", "Mid", "Alpha"}));
        QCOMPARE(again.readString("mid", "d", ""), QString("4"));
        QCOMPARE(again.keys("Mid"), QStringList({"D", "F"}));
        QCOMPARE(again.keys("alpha"), QStringList({"G"}));
        // The comment of the erased section's neighbour stays.
        QVERIFY(readAll(path).contains("; about alpha"));
        QVERIFY(!readAll(path).contains("E=5"));
        QVERIFY(!readAll(path).contains("B=2"));
    }

    void sectionNamesWithBrackets()
    {
        // A name written as a section comes back whole, so it can be found
        // and erased again.
        const QString path = m_dir.filePath("brackets.ini");
        {
            IniFile ini(path);
            // The brackets are part of the name, and also of the value, so the header must carry
            // them in a way the reader recovers.
            ini.writeString("Rex [Elite]", "Name", "Rex [Elite]");
            ini.writeString("Plain", "Name", "Plain");
            QVERIFY(ini.updateFile());
        }
        IniFile ini(path);
        QCOMPARE(ini.sections(), QStringList({"Rex [Elite]", "Plain"}));
        QCOMPARE(ini.readString("rex [elite]", "Name", ""), QString("Rex [Elite]"));
        ini.writeString("Rex [Elite]", "Attack", "9");
        ini.eraseSection("Plain");
        QVERIFY(ini.updateFile());
        IniFile again(path);
        QCOMPARE(again.sections(), QStringList({"Rex [Elite]"}));
        QCOMPARE(again.keys("Rex [Elite]"), QStringList({"Name", "Attack"}));
    }

    // A name the file could not give back as written is refused, and the
    // file is then not written at all: no part of a record reaches it.
    void unreadableNamesAreRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("section with a line break and a header") << "New\n[Cog Sentinel" << "Name";
        QTest::newRow("section with a line break and a key") << "x\nFaction=Injected]" << "Name";
        QTest::newRow("section with a carriage return") << "a\rb" << "Name";
        QTest::newRow("section with a NUL") << QString::fromUtf16(u"a\u0000b", 3) << "Name";
        QTest::newRow("section with half a surrogate pair") << QString(QChar(0xD800)) + "x" << "Name";
        QTest::newRow("empty section") << "  " << "Name";
        QTest::newRow("key with =") << "Fine" << "a=b";
        QTest::newRow("key opening a comment") << "Fine" << ";key";
        QTest::newRow("key opening a section") << "Fine" << "[key";
        QTest::newRow("key with outer blanks") << "Fine" << " key";
        QTest::newRow("key with a line break") << "Fine" << "a\nb";
        QTest::newRow("empty key") << "Fine" << "";
    }
    void unreadableNamesAreRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        const QString path = writeFile(m_dir.filePath("refuse.ini"), "[Kept]\nName=Kept\n");
        IniFile ini(path);
        // An accepted change made before the refused one, to show that it too never reaches the
        // file.
        QVERIFY(ini.writeString("Fine", "Name", "before"));
        QVERIFY(!ini.writeString(section, key, "value"));
        QVERIFY(ini.writeString("Fine", "After", "after"));
        QVERIFY(!ini.updateFile());
        QVERIFY(!ini.lastError().isEmpty());
        QCOMPARE(readAll(path), QByteArray("[Kept]\nName=Kept\n"));
    }

    // Names that a player may type and the file can carry read back as
    // written, each its own section.
    void writableNamesReadBack()
    {
        // These include brackets, "=", ";", a tab, ß, dotted capital İ and a character outside the
        // basic plane; sections() must return them in write order and spelled as written.
        const QStringList names = {"%1 %2 %s", "Rex [Elite]", "[Cog Sentinel]", "a=b; c", "Tab\tinside",
                                   QStringLiteral("Straße"), QStringLiteral("KİLİÇ"), QStringLiteral("🦀 emoji")};
        const QString path = m_dir.filePath("names.ini");
        QFile::remove(path);
        {
            IniFile ini(path);
            for (const QString& name : names)
                QVERIFY2(ini.writeString(name, "Name", name), qPrintable(name));
            QVERIFY(ini.updateFile());
        }
        IniFile ini(path);
        QCOMPARE(ini.sections(), names);
        for (const QString& name : names)
            QCOMPARE(ini.readString(name, "Name", ""), name);
    }

    // Section names fold by the registry store's rule: one unit upper-cased
    // at a time, so "Kılıç" names the section "KILIÇ". A file written when
    // both were sections of their own still gives each by its exact name.
    void namesFoldAsTheStoreKeysThem()
    {
        const QString path = m_dir.filePath("fold.ini");
        QFile::remove(path);
        {
            IniFile ini(path);
            ini.writeString(QStringLiteral("KILIÇ"), "Name", QStringLiteral("KILIÇ"));
            // "Kılıç" upper-cases unit by unit to "KILIÇ", so this write lands in the section
            // created just above and keeps that first spelling.
            ini.writeString(QStringLiteral("Kılıç"), "Attack", "9");
            QVERIFY(ini.updateFile());
        }
        IniFile one(path);
        QCOMPARE(one.sections(), QStringList{QStringLiteral("KILIÇ")});
        QCOMPARE(one.readString(QStringLiteral("kılıç"), "Attack", ""), QString("9"));

        // This file holds both spellings as separate headers; the exact name picks each, and
        // erasing "Kılıç" removes only its own section.
        writeFile(path, QStringLiteral("[KILIÇ]\nName=upper\n[Kılıç]\nName=lower\n").toUtf8());
        IniFile both(path);
        QCOMPARE(both.sections(), (QStringList{QStringLiteral("KILIÇ"), QStringLiteral("Kılıç")}));
        QCOMPARE(both.readString(QStringLiteral("KILIÇ"), "Name", ""), QString("upper"));
        QCOMPARE(both.readString(QStringLiteral("Kılıç"), "Name", ""), QString("lower"));
        both.eraseSection(QStringLiteral("Kılıç"));
        QCOMPARE(both.sections(), QStringList{QStringLiteral("KILIÇ")});
        QCOMPARE(both.readString(QStringLiteral("KILIÇ"), "Name", ""), QString("upper"));
    }

    // Sections the file keys alike are each found by their place among
    // them, and erased alone: a read by name still finds the first, and
    // every other byte of the file stays.
    void sectionsKeyedAlikeOneByOne()
    {
        const QByteArray keeper = "; kept\r\n[Keeper]\r\nName=Keeper\r\n";
        const QByteArray first = "[Rex]\r\nName=Rex\r\nNumber=7\r\n\r\n";
        // The leading blanks and tab are trimmed, so this header reads as "rex", the second
        // section keyed like "Rex".
        const QByteArray second = "  [ rex\t]\r\nName=Rex the Second\r\n; the second\r\n";
        const QByteArray third = "[REX]\r\nName=Rex the Third\r\n";
        const QString path = writeFile(m_dir.filePath("alike.ini"), keeper + first + second + third);
        {
            IniFile ini(path);
            // sections() lists one name per folded key, while everySection() lists every header
            // with its own spelling.
            QCOMPARE(ini.sections(), QStringList({"Keeper", "Rex"}));
            const QList<IniSection> every = ini.everySection();
            QCOMPARE(every.size(), 4);
            const QStringList names = {"Keeper", "Rex", "rex", "REX"};
            const QStringList read = {"Keeper", "Rex", "Rex the Second", "Rex the Third"};
            for (int i = 0; i < every.size(); ++i) {
                QCOMPARE(every.at(i).name, names.at(i));
                // The ordinal counts only among sections keyed alike: "Keeper" is 0, and the three
                // Rex headers are 0, 1 and 2.
                QCOMPARE(every.at(i).ordinal, i == 0 ? 0 : i - 1);
                QCOMPARE(ini.readString(every.at(i), "name", ""), read.at(i));
            }
            QCOMPARE(ini.readString("REX", "Name", ""), QString("Rex"));
            QCOMPARE(ini.readInteger(IniSection{"rex", 0}, "Number", -1), 7);
            // Only ordinals 0 to 2 exist, so 3 is not found.
            QVERIFY(!ini.sectionExists(IniSection{"Rex", 3}));
            ini.eraseSection(IniSection{"Rex", 1});
            QVERIFY(ini.updateFile());
        }
        // The erased block goes whole, its comment line included; every other byte, CR LF ends and
        // the first block's blank line among them, stays.
        QCOMPARE(readAll(path), keeper + first + third);
        IniFile ini(path);
        // After the reload the first remaining Rex is again ordinal 0, whatever case the name is
        // given in.
        ini.eraseSection(IniSection{"rex", 0});
        QVERIFY(ini.updateFile());
        QCOMPARE(readAll(path), keeper + third);
    }

    // A file of very many sections keyed alike reads each in turn as a
    // reader of records does (every section, then its keys by its place):
    // in time linear in the file. Walking from the first to each would take
    // minutes for these 300,000; the watchdog ends the test long before.
    void manySectionsKeyedAlikeReadInTurn()
    {
        constexpr int kCount = 300000;
        QByteArray text;
        // Each section is at most 22 bytes, e.g. "[Rex]\nName=Rex 299999\n", so 24 per section is
        // enough to avoid regrowing the buffer.
        text.reserve(kCount * 24);
        for (int i = 0; i < kCount; ++i)
            text += "[Rex]\nName=Rex " + QByteArray::number(i) + "\n";
        const QString path = writeFile(m_dir.filePath("alike-many.ini"), text);
        const qvtest::Watchdog watchdog(30, "reading 300,000 sections named alike");
        IniFile ini(path);
        const QList<IniSection> every = ini.everySection();
        QCOMPARE(every.size(), kCount);
        for (int i = 0; i < kCount; ++i) {
            const QString name = ini.readString(every.at(i), "Name", QString());
            if (name != QStringLiteral("Rex %1").arg(i))
                QFAIL(qPrintable(QStringLiteral("section %1 read \"%2\"").arg(i).arg(name)));
        }
        QCOMPARE(every.last().ordinal, kCount - 1);
        QVERIFY(!ini.sectionExists(IniSection{"Rex", kCount}));
        // Erasing one keeps every other in its place.
        ini.eraseSection(IniSection{"REX", 1});
        QCOMPARE(ini.readString(IniSection{"rex", 1}, "Name", QString()), QStringLiteral("Rex 2"));
        QCOMPARE(ini.readString(IniSection{"rex", kCount - 2}, "Name", QString()),
                 QStringLiteral("Rex %1").arg(kCount - 1));
    }

    // Files of a size no player writes by hand, which another program or a
    // player's mistake may leave: each reads whole, a write into it keeps
    // every byte it held, and its header and lines go back as they were.
    void largeFilesReadAndWriteBackWhole_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The header has blanks inside its brackets and a comment after them, yet is found as
        // "keys" and must be written back exactly.
        QByteArray keys = "; a million keys\r\n[ Keys ] ; kept as written\r\n";
        keys.reserve(16 * 1000 * 1000);
        for (int i = 0; i < 1000000; ++i)
            keys += "k" + QByteArray::number(i) + " = " + QByteArray::number(i % 7) + "\r\n";
        // The value of k999998 is 999998 % 7; 7 * 142856 = 999992 leaves 6.
        QTest::newRow("a million keys in one section") << keys << "keys" << "K999998" << "6";
        const QByteArray name(10 * 1024 * 1024, 'n');
        // The 10 MB name is looked up in upper case, and the quotes around its value are stripped
        // on reading.
        QTest::newRow("a section name of 10 MB")
            << "[" + name + "]\nk=\"quoted\"\n" << QString::fromLatin1(name).toUpper() << "K" << "quoted";
        QTest::newRow("a value of 10 MB") << "[S]\nk=" + name + "\n" << "s" << "k" << QString::fromLatin1(name);
    }
    void largeFilesReadAndWriteBackWhole()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString path = writeFile(m_dir.filePath("large.ini"), text);
        const qvtest::Watchdog watchdog(60, QTest::currentDataTag());
        {
            IniFile ini(path);
            // With the limit set to 0 the 10 MB value reads back whole, not cut at the 2047 units
            // longValuesAreCut shows.
            ini.setValueLengthLimit(0);
            QCOMPARE(ini.sections().size(), 1);
            QCOMPARE(ini.readString(section, key, QString()), value);
            QVERIFY(ini.writeString(section, "Added", "new"));
            // The second write replaces the first, so a single "Added" line is appended behind the
            // section's last key, which here is the end of the file.
            QVERIFY(ini.writeString(section, "Added", "newer"));
            QCOMPARE(ini.readString(section, "added", QString()), QStringLiteral("newer"));
            QCOMPARE(ini.readString(section, key, QString()), value);
            QVERIFY(ini.updateFile());
        }
        // Only the million-keys row uses CR LF; the appended line must take the file's own line
        // end.
        const QByteArray newline = text.contains("\r\n") ? "\r\n" : "\n";
        QCOMPARE(readAll(path), text + "Added=newer" + newline);
    }

    void writeCreatesFileAndSection()
    {
        const QString path = m_dir.filePath("created.ini");
        {
            IniFile ini(path);
            ini.writeString("First", "Name", "Sela");
            ini.writeInteger("First", "Attack", -3);
            ini.writeString("Second", "Name", "Dorn");
            QVERIFY(ini.updateFile());
        }
        // A new file gets LF ends, no blank line between sections, and the integer in decimal.
        QCOMPARE(readAll(path), QByteArray("[First]\nName=Sela\nAttack=-3\n[Second]\nName=Dorn\n"));
    }

    void writeReplacesInPlace()
    {
        const QString path = writeFile(m_dir.filePath("replace.ini"),
                                       "[One]\r\nName=Old\r\nKeep=yes\r\n\r\n[Two]\r\nX=1\r\n");
        {
            IniFile ini(path);
            ini.writeString("ONE", "name", "New");
            ini.writeString("one", "Added", "here");
            // Deleting the only key leaves the "[Two]" header in place.
            ini.deleteKey("Two", "x");
            QVERIFY(ini.updateFile());
        }
        // The key keeps its place and spelling, a new key goes behind the
        // section's last value, and the file keeps its CRLF line ends.
        QCOMPARE(readAll(path), QByteArray("[One]\r\nName=New\r\nKeep=yes\r\nAdded=here\r\n\r\n[Two]\r\n"));
    }

    void valuesRoundTrip_data()
    {
        // Quotes are added only where a bare value would lose something, such as outer blanks; the
        // rows left unchecked must still read back exactly and stay on one line.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");    // the line as stored, empty: not checked
        QTest::newRow("plain") << "Plain text" << "V=Plain text";
        QTest::newRow("windows path stays bare")
            << "C:\\new\\raw\\pic.jpg" << "V=C:\\new\\raw\\pic.jpg";
        QTest::newRow("html") << "<FONT SIZE=5><B>Commander Effect</B></FONT>"
                              << "V=<FONT SIZE=5><B>Commander Effect</B></FONT>";
        QTest::newRow("one blank") << " " << "V=\" \"";
        QTest::newRow("surrounding blanks") << "  a b  " << "V=\"  a b  \"";
        QTest::newRow("surrounded by quotes") << "\"quoted\"" << "";
        QTest::newRow("surrounded by single quotes") << "'x'" << "";
        QTest::newRow("line breaks") << "first\nsecond\r\nthird\r" << "";
        QTest::newRow("line break and backslashes") << "C:\\dir\\new\nnext \\n" << "";
        QTest::newRow("quoted text that looks escaped") << "\"C:\\new\"" << "";
        QTest::newRow("blank and escape lookalike") << " \\n " << "";
        QTest::newRow("empty") << "" << "V=";
        QTest::newRow("unicode") << "Astravel\u00AE \u00E9t\u00E9" << "V=Astravel\u00AE \u00E9t\u00E9";
    }

    void valuesRoundTrip()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        const QString path = m_dir.filePath("roundtrip.ini");
        QFile::remove(path);
        {
            IniFile ini(path);
            ini.writeString("S", "V", value);
            ini.writeString("S", "After", "next");
            QVERIFY(ini.updateFile());
        }
        const QString text = QString::fromUtf8(readAll(path));
        // One line each for "[S]", "V=..." and "After=next", so a value holding breaks must be
        // stored without raw line ends.
        QCOMPARE(text.count('\n'), 3);    // every value on one line
        if (!written.isEmpty())
            QCOMPARE(text.split('\n').at(1), written);
        IniFile again(path);
        QCOMPARE(again.readString("S", "V", "<default>"), value);
        QCOMPARE(again.readString("S", "After", "<default>"), QString("next"));
    }

    void longValuesAreCut()
    {
        const QString path = m_dir.filePath("long.ini");
        // 2052 units: reading keeps the first 2047, while a value of exactly 2047 comes back
        // unchanged.
        const QString longText = QString(2047, 'a') + QStringLiteral("bcdef");
        {
            IniFile ini(path);
            ini.writeString("S", "Long", longText);
            ini.writeString("S", "Exact", QString(2047, 'x'));
            QVERIFY(ini.updateFile());
        }
        IniFile again(path);
        QCOMPARE(again.readString("S", "Long", ""), QString(2047, 'a'));
        QCOMPARE(again.readString("S", "Exact", ""), QString(2047, 'x'));
        // The whole text was stored; only reading cuts it.
        QVERIFY(readAll(path).contains("bcdef"));
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf-8") << QByteArray("[S]\nName=Zido\xC2\xAE\n");
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF[S]\nName=Zido\xC2\xAE\n");
        QTest::newRow("windows ansi") << QByteArray("[S]\r\nName=Zido\xAE\r\n");
    }

    void encodings()
    {
        QFETCH(QByteArray, bytes);
        IniFile ini(writeFile(m_dir.filePath("enc.ini"), bytes));
        // The three byte forms, UTF-8 with and without a mark and a single-byte Windows encoding
        // with CR LF, must all decode to the same name.
        QCOMPARE(ini.readString("s", "name", ""), QStringLiteral("Zido\u00AE"));
    }

    void failedSaveLeavesOldFile()
    {
        const QString path = writeFile(m_dir.filePath("keep.ini"), "[Old]\nKey=value\n");
        IniFile ini(path);
        // A 200000-unit value makes the save far larger than the 4096-byte limit set below.
        ini.writeString("New", "Big", QString(200000, 'z'));

        // Files may not grow past 4 KiB: the save fails half-way through.
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Past the size limit the system sends SIGXFSZ, which would end the process; ignored, the
        // write fails with an error instead.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool saved1 = ini.updateFile();
        // Limit and handler are restored before any check, since a failing QVERIFY returns from
        // the test at once.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);

        QVERIFY(!saved1);
        QVERIFY(!ini.lastError().isEmpty());
        QCOMPARE(readAll(path), QByteArray("[Old]\nKey=value\n"));
        // No temporary file beside keep.ini survives the failed save.
        QCOMPARE(QDir(m_dir.path()).entryList({"keep.ini*"}, QDir::Files), QStringList({"keep.ini"}));

        // The changes are still held and go in once saving works again.
        QVERIFY(ini.updateFile());
        // The held change goes in now, and reading cuts the 200000 units to 2047.
        QCOMPARE(IniFile(path).readString("new", "big", "").size(), 2047);
    }

    // A UTF-16 file may hold half a surrogate pair in a name, which UTF-8
    // cannot carry. A save elsewhere in the file leaves those lines byte for
    // byte, so no section or key is renamed; a UTF-8 file that would have to
    // hold one is not written at all, and the reason says so.
    void halfPairsAreKeptOrRefused_data()
    {
        QTest::addColumn<QString>("order");
        QTest::newRow("little-endian") << "LE";
        QTest::newRow("big-endian") << "BE";
    }
    void halfPairsAreKeptOrRefused()
    {
        QFETCH(QString, order);
        const bool little = order == "LE";
        const QString before = QString::fromUtf16(u"[Kel\xD800" u"vane]\r\nName=Kel\xD800" u"vane\r\nTi\xDC00" u"de=3\r\n"
                                                  u"[Harrow Finch]\r\nName=Harrow Finch\r\n");
        // The byte order mark tells the reader the file is UTF-16 and which byte order it uses.
        const QByteArray bom = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        const QByteArray bytes = bom + QStringEncoder(little ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE)
                                           .encode(before);
        const QString path = writeFile(m_dir.filePath("half-" + order + ".ini"), bytes);
        {
            IniFile ini(path);
            QCOMPARE(ini.sections(), QStringList({QString::fromUtf16(u"Kel\xD800" u"vane"), "Harrow Finch"}));
            QVERIFY(ini.writeString("Harrow Finch", "PlayCost", "14"));
            QVERIFY(ini.writeString("Brine Warden", "Name", "Brine Warden"));
            QVERIFY2(ini.updateFile(), qPrintable(ini.lastError()));
        }
        const QByteArray after = readAll(path);
        // Untouched lines keep their bytes, and so do the line ends.
        const QByteArray untouched = bytes.left(bytes.indexOf(little ? QByteArray("[\0H", 3) : QByteArray("\0[\0H", 4)));
        // More than the mark alone must match, or the search found nothing useful.
        QVERIFY(untouched.size() > 20);
        QVERIFY(after.startsWith(untouched));
        IniFile read(path);
        QCOMPARE(read.sections(),
                 QStringList({QString::fromUtf16(u"Kel\xD800" u"vane"), "Harrow Finch", "Brine Warden"}));
        QCOMPARE(read.keys(QString::fromUtf16(u"Kel\xD800" u"vane")),
                 QStringList({"Name", QString::fromUtf16(u"Ti\xDC00" u"de")}));
        QCOMPARE(read.readString(QString::fromUtf16(u"Kel\xD800" u"vane"), QString::fromUtf16(u"Ti\xDC00" u"de"), ""),
                 QStringLiteral("3"));
        QCOMPARE(read.readString("Harrow Finch", "PlayCost", ""), QStringLiteral("14"));

        // UTF-8 has no form for half a pair: the save is refused whole.
        const QString utf8 = writeFile(m_dir.filePath("half-utf8.ini"), "[Harrow Finch]\nName=Harrow Finch\n");
        IniFile ini(utf8);
        // A lone low surrogate in a value has no UTF-8 form, so this save must be refused and the
        // file left unchanged.
        ini.writeString("Harrow Finch", "Description", QString::fromUtf16(u"a\xDC00" u"b"));
        QVERIFY(!ini.updateFile());
        QVERIFY(ini.lastError().contains("half of a character pair"));
        QCOMPARE(readAll(utf8), QByteArray("[Harrow Finch]\nName=Harrow Finch\n"));
    }

    void saveIntoMissingFolderFails()
    {
        IniFile ini(m_dir.filePath("no/such/folder/x.ini"));
        ini.writeString("A", "B", "C");
        // A missing folder is not created; the save fails and reports why.
        QVERIFY(!ini.updateFile());
        QVERIFY(!ini.lastError().isEmpty());
    }
};

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
