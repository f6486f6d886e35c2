// The shared utilities: texts by id, debug trace, pictures, starting
// programs, column widths by text length, set sizes, comparisons and the
// ratio text.
#include "model/CodeTables.h"
#include "model/MiniatureList.h"
#include "model/Utilities.h"
#include "platform/system/Process.h"
#include "platform/files/Resources.h"
#include "platform/system/SystemInfo.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QtEndian>
#include <QTest>
#include <iterator>
#include <limits>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {
// Collects every line the debug sink receives. init clears it, so each test sees only its own
// trace.
QStringList g_trace;
void captureTrace(const QString& line)
{
    g_trace << line;
}

// Sets only the set id, set text and custom flag, the fields CountSetMembers looks at.
TMiniatureData* addRecord(TMiniatureList& list, int setId, const QString& set,
                          bool custom = false)
{
    auto* record = new TMiniatureData;
    record->SetID = setId;
    record->Set = set;
    record->IsCustom = custom;
    list.Add(record);
    return record;
}
} // namespace

class TestUtilities : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void missingMessage();
    void machineName();
    void debugTrace();
    void formatRatio_data();
    void formatRatio();
    void formatRatioUsesLocaleSeparator();
    void columnWidths_data();
    void columnWidths();
    void countSetMembers();
    void comparisons();
    void rowTextsShowEveryNumber();
    void jpegFromResource();
    void jpegFromFile();
    void jpegFromFileRefusesHugeFiles_data();
    void jpegFromFileRefusesHugeFiles();
    void jpegTooLargeToDecode_data();
    void jpegTooLargeToDecode();
    void jpegFromResourceDll();
    void runProcessErrors();
    void runProcessResults();
    void runProcessArgumentsAreNotParsed();

private:
    // Work folder for files the tests create; set once in initTestCase.
    QString m_work;
};

void TestUtilities::initTestCase()
{
    // QUORVEX_TEST_WORKDIR overrides the folder. It is removed and recreated so files from an
    // earlier run cannot change results.
    m_work = qEnvironmentVariable("QUORVEX_TEST_WORKDIR");
    if (m_work.isEmpty())
        m_work = QDir::tempPath() + "/qv_model_utilities";
    QDir(m_work).removeRecursively();
    QVERIFY(QDir().mkpath(m_work));
    // Installed once for the whole run; every debug line goes to captureTrace.
    qv::setDebugOutputSink(captureTrace);
}

void TestUtilities::init()
{
    g_trace.clear();
    // Debug off, the C locale and no QUORVEX_APPDIR before each test, so a test that changes one
    // of them, such as the German locale test, cannot affect the next.
    SetDebugMode(false);
    QLocale::setDefault(QLocale::c());
    qunsetenv("QUORVEX_APPDIR");
}

void TestUtilities::cleanup()
{
    SetDebugMode(false);
}

void TestUtilities::missingMessage()
{
    // Ids the program never shows are not carried.
    for (int id : {2000, 2009, 2014, 2020, 2022}) {
        // "stale" must be overwritten: any id not carried yields the fixed failure text, not an
        // untouched output.
        QString loaded = "stale";
        LoadResourceString(id, &loaded);
        QCOMPARE(loaded, QString("Unable to retrieve string from the resource file"));
    }
    // A null output is accepted.
    LoadResourceString(MessageId::FileOpenError, nullptr);   // nothing happens
}

void TestUtilities::machineName()
{
    const QString name = GetMachineName();
    // The name always begins with two backslashes and has more after them.
    QVERIFY(name.startsWith("\\\\"));
    QVERIFY(name.size() > 2);
    const QString computer = qv::computerName();
    // An empty computer name falls back to "LocalMachine" after the backslashes.
    QCOMPARE(name, computer.isEmpty() ? QString("\\\\LocalMachine") : "\\\\" + computer);
    TMiniatureData record;
    // A new record starts with the same machine name.
    QCOMPARE(record.MachineName, name);
}

void TestUtilities::debugTrace()
{
    // With debug mode off nothing reaches the sink.
    DebugTrace("hidden");
    QVERIFY(g_trace.isEmpty());
    SetDebugMode(true);
    QVERIFY(IsDebugMode());
    DebugTrace("visible");
    // Each line is the executable's file name in brackets, a blank, the text and a newline.
    QCOMPARE(g_trace, QStringList{"[" + qv::executableFileName() + "] visible\n"});
}

void TestUtilities::formatRatio_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<QString>("text");
    QTest::newRow("10/4") << 10.0 << 4.0 << "2.50";
    // 20 / 3 = 6.666... rounds to 6.67.
    QTest::newRow("20/3 rounds") << 20.0 << 3.0 << "6.67";
    QTest::newRow("10/0") << 10.0 << 0.0 << "0.00";
    QTest::newRow("0/7") << 0.0 << 7.0 << "0.00";
    QTest::newRow("whole") << 90.0 << 30.0 << "3.00";
    // Six integer digits still show no group separator.
    QTest::newRow("no group separator") << 123456.0 << 1.0 << "123456.00";
    // -1 / 8 = -0.125 is shown as -0.13.
    QTest::newRow("negative") << -1.0 << 8.0 << "-0.13";
}

void TestUtilities::formatRatio()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(QString, text);
    // The three forms must agree: the return value, the output argument, and a null output that is
    // simply tolerated.
    QCOMPARE(FormatRatio(a, b), text);
    QString out;
    FormatRatio(a, b, &out);
    QCOMPARE(out, text);
    FormatRatio(a, b, nullptr);
}

void TestUtilities::formatRatioUsesLocaleSeparator()
{
    // German uses a decimal comma. 20000 / 3 = 6666.666... shows as "6666,67", still without a
    // group separator. init restores the C locale afterwards.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(FormatRatio(10, 4), QString("2,50"));
    QCOMPARE(FormatRatio(20000, 3), QString("6666,67"));
}

// The faction width is 85 except at lengths 4 to 6 (50), 8 (60) and 11 (75). The set width steps
// through 120, 55, 80, 90, 95, 101 and back to 120 at 19. Lengths 10 and 16 are not checked.
void TestUtilities::columnWidths_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("faction");
    QTest::addColumn<int>("set");
    QTest::newRow("0") << 0 << 85 << 120;
    QTest::newRow("3") << 3 << 85 << 120;
    QTest::newRow("4") << 4 << 50 << 120;
    QTest::newRow("5") << 5 << 50 << 55;
    QTest::newRow("6") << 6 << 50 << 55;
    QTest::newRow("7") << 7 << 85 << 55;
    QTest::newRow("8") << 8 << 60 << 55;
    QTest::newRow("9") << 9 << 85 << 80;
    QTest::newRow("11") << 11 << 75 << 80;
    QTest::newRow("12") << 12 << 85 << 80;
    QTest::newRow("13") << 13 << 85 << 80;
    QTest::newRow("14") << 14 << 85 << 90;
    QTest::newRow("15") << 15 << 85 << 95;
    QTest::newRow("17") << 17 << 85 << 95;
    QTest::newRow("18") << 18 << 85 << 101;
    QTest::newRow("19") << 19 << 85 << 120;
}

void TestUtilities::columnWidths()
{
    QFETCH(int, length);
    QFETCH(int, faction);
    QFETCH(int, set);
    QCOMPARE(GetFactionColumnWidth(length), faction);
    QCOMPARE(GetSetColumnWidth(length), set);
}

void TestUtilities::countSetMembers()
{
    TMiniatureList list;
    addRecord(list, SetIDBits::Calderune, "Calderune");
    TMiniatureData* calderune = addRecord(list, SetIDBits::Calderune, "Calderune");
    TMiniatureData* promo = addRecord(list, SetIDBits::Promo, "Promo");
    // This record has the Promo bit but "Drummoral" as text, and it counts toward promo: 2.
    addRecord(list, SetIDBits::Promo, "Drummoral");   // counted by bit, not text
    addRecord(list, SetIDBits::Drummoral, "Drummoral");
    TMiniatureData* custom = addRecord(list, SetIDBits::Custom, "My Heroes", true);
    addRecord(list, SetIDBits::Custom, "my heroes", true);
    addRecord(list, SetIDBits::Custom, "MY HEROES", true);
    addRecord(list, SetIDBits::Custom, "Custom", true);

    QCOMPARE(CountSetMembers(&list, calderune), 2);
    QCOMPARE(CountSetMembers(&list, promo), 2);
    // Custom records count by set text without regard to case: the three spellings of "My Heroes"
    // make 3, and "Custom" is left out.
    QCOMPARE(CountSetMembers(&list, custom), 3);

    // A set-data record's own size, whatever the list holds.
    TMiniatureData dynamic;
    // A dynamic record answers with its own TotalInSet, 40, even with a null list.
    dynamic.IsDynamic = true;
    dynamic.TotalInSet = 40;
    dynamic.SetID = SetIDBits::Calderune;
    QCOMPARE(CountSetMembers(&list, &dynamic), 40);
    QCOMPARE(CountSetMembers(nullptr, &dynamic), 40);

    // A null list for an ordinary record, or a null record, gives 0.
    QCOMPARE(CountSetMembers(nullptr, calderune), 0);
    QCOMPARE(CountSetMembers(&list, nullptr), 0);
}

void TestUtilities::comparisons()
{
    const QStringList texts{"apple", "Banana", "APPLE", "banana split", ""};
    // The two indexes pick texts from the list. The result is -1, 0 or 1 without regard to case,
    // so "apple" and "APPLE" are equal, "Banana" comes before "banana split", and the empty text
    // comes first.
    QCOMPARE(CompareTextNoCase(texts, 0, 1), -1);
    QCOMPARE(CompareTextNoCase(texts, 1, 0), 1);
    QCOMPARE(CompareTextNoCase(texts, 0, 2), 0);
    QCOMPARE(CompareTextNoCase(texts, 1, 3), -1);
    QCOMPARE(CompareTextNoCase(texts, 4, 0), -1);

    QStringList sorted{"delta", "Charlie", "alpha", "Bravo"};
    // Used as a less-than, the comparison sorts without regard to case.
    std::sort(sorted.begin(), sorted.end(), [&](const QString& a, const QString& b) {
        const QStringList pair{a, b};
        return CompareTextNoCase(pair, 0, 1) < 0;
    });
    QCOMPARE(sorted, (QStringList{"alpha", "Bravo", "Charlie", "delta"}));

    TMiniatureData cheap, dear, same;
    cheap.PlayCost = 5;
    dear.PlayCost = 40;
    same.PlayCost = 5;
    // Higher cost comes first: the cheap record against the dear one gives 1, so it sorts after.
    QCOMPARE(CompareByCostDescending(&cheap, &dear), 1);
    QCOMPARE(CompareByCostDescending(&dear, &cheap), -1);
    QCOMPARE(CompareByCostDescending(&cheap, &same), 0);
}

void TestUtilities::rowTextsShowEveryNumber()
{
    // A list row shares one text per small number: values at and past either
    // end of what it shares read as they are, in every number column. A row
    // read a cell at a time reads as the whole row does, every kind and base
    // included, and nothing past the last column.
    namespace C = MiniatureColumn;
    // Four kinds and five bases cycle with each value, so the ten values meet mixed kinds and
    // bases, zero included.
    const int kinds[] = {RarityBits::Uncommon, RarityBits::Rare, RarityBits::VeryRare, 0};
    const int bases[] = {BaseSizeBits::Small, BaseSizeBits::Large, BaseSizeBits::Huge, BaseSizeBits::Colossal, 0};
    int at = 0;
    for (int value : {0, 1, 511, 512, 513, 4096, -1, -512, std::numeric_limits<int>::max(),
                      std::numeric_limits<int>::min()}) {
        TMiniatureData r;
        r.Number = r.InventoryCount = r.PlayCost = r.HitPoints = r.ForcePoints = r.Defense = r.Attack = r.Damage =
            value;
        r.Type = kinds[at % std::size(kinds)];
        r.Base = bases[at % std::size(bases)];
        ++at;
        r.SetDisplay = QStringLiteral("Pel (Promo)");
        // The name has a %1, brackets, a dotted capital I, "=", ";" and a newline. It must come
        // out unchanged.
        r.Name = QStringLiteral("Ivel %1 [\u0130=;]\nthe Elder");
        r.Faction = QStringLiteral("Dravik");
        const QStringList texts = MiniatureRowTexts(r);
        // One text per column, exactly C::Count entries.
        QCOMPARE(texts.size(), C::Count);
        for (int column : {C::Number, C::Have, C::Cost, C::HitPoints, C::Force, C::Defense, C::Attack, C::Damage})
            QVERIFY2(texts.at(column) == QString::number(value),
                     qPrintable(QStringLiteral("column %1 shows %2 for %3").arg(column).arg(texts.at(column)).arg(value)));
        for (int column = 0; column < C::Count; ++column)
            QCOMPARE(MiniatureRowText(r, column), texts.at(column));
        // Out of range on either side, the cell text is a null QString.
        QVERIFY(MiniatureRowText(r, C::Count).isNull());
        QVERIFY(MiniatureRowText(r, -1).isNull());
        // The names are the record's own, not copies.
        QCOMPARE(MiniatureRowText(r, C::Name).constData(), r.Name.constData());
    }
}

void TestUtilities::jpegFromResource()
{
    QPixmap picture;
    // The test resource decodes to 16 by 12 pixels.
    LoadJpegFromResource("MODEL_M01_JPEG", &picture);
    QCOMPARE(picture.size(), QSize(16, 12));

    QPixmap kept = picture;
    // Load errors are thrown: an unknown name as ResourceError, bad data as DecodeError.
    QVERIFY_THROWS_EXCEPTION(qv::ResourceError, LoadJpegFromResource("NONE_M99_JPEG", &kept));
    QVERIFY_THROWS_EXCEPTION(qv::DecodeError, LoadJpegFromResource("BROKEN_M01_JPEG", &kept));
    // A null target returns without throwing, even for an unknown name.
    LoadJpegFromResource("NONE_M99_JPEG", nullptr);   // nothing happens
}

void TestUtilities::jpegFromFile()
{
    QPixmap picture;
    LoadJpegFromFile(QStringLiteral(QV_MODEL_FIXTURE_DIR "/MODEL_M01_JPEG.jpg"), &picture);
    QCOMPARE(picture.size(), QSize(16, 12));

    // A missing file does not throw; it leaves the picture null, clearing the earlier one.
    LoadJpegFromFile(m_work + "/missing.jpg", &picture);
    QVERIFY(picture.isNull());

    LoadJpegFromFile(QStringLiteral(QV_MODEL_FIXTURE_DIR "/MODEL_M01_JPEG.jpg"), &picture);
    // An empty path likewise clears a loaded picture.
    LoadJpegFromFile(QString(), &picture);
    QVERIFY(picture.isNull());

    QVERIFY_THROWS_EXCEPTION(
        qv::DecodeError,
        LoadJpegFromFile(QStringLiteral(QV_MODEL_FIXTURE_DIR "/BROKEN_M01_JPEG.jpg"), &picture));
    // A null target skips decoding, so the broken file does not throw here.
    LoadJpegFromFile(QStringLiteral(QV_MODEL_FIXTURE_DIR "/BROKEN_M01_JPEG.jpg"), nullptr);
}

namespace {
// The bytes this process has read from files so far.
qint64 bytesRead()
{
    // Reads the rchar line of the Linux /proc/self/io file, the bytes passed through read calls.
    // Returns -1 where the file or line is missing.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}
} // namespace

// A picture file of any size is refused by its size, before a byte of it is
// read; one at the limit is read and judged by its content.
void TestUtilities::jpegFromFileRefusesHugeFiles_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("tooLarge");
    QTest::newRow("2 GB") << qint64(2) * 1024 * 1024 * 1024 << true;
    QTest::newRow("one byte past the limit") << MaxCardPictureBytes + 1 << true;
    QTest::newRow("at the limit") << MaxCardPictureBytes << false;
}
void TestUtilities::jpegFromFileRefusesHugeFiles()
{
    QFETCH(qint64, size);
    QFETCH(bool, tooLarge);
    const QString path = m_work + QStringLiteral("/huge.jpg");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Resizing a new file leaves a sparse file of zeros without writing them.
        QVERIFY(file.resize(size));   // sparse: nothing is written
    }
    // A 3 by 3 picture shows the target is left alone when loading fails.
    QPixmap picture(3, 3);
    const qint64 before = bytesRead();
    QString message;
    try {
        LoadJpegFromFile(path, &picture);
    } catch (const qv::DecodeError& e) {
        message = QString::fromUtf8(e.what());
    }
    const qint64 read = bytesRead() - before;
    QFile::remove(path);
    QCOMPARE(picture.size(), QSize(3, 3));
    if (tooLarge) {
        QCOMPARE(message, QStringLiteral("Cannot show %1: a card picture may be 16 MB at most").arg(path));
        // Under 64 KB read for a file of any size shows it was refused before its content was
        // read.
        QVERIFY2(read < 64 * 1024, qPrintable(QString::number(read)));
    } else {
        // The file at the limit is read, and its zeros are judged not a valid JPEG.
        QCOMPARE(message, QStringLiteral("%1 is not a valid JPEG picture").arg(path));
    }
}

// A JPEG whose picture is past what the decoder may allocate is reported as
// too large, with its size, not as damaged data.
void TestUtilities::jpegTooLargeToDecode_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<QString>("message");
    const QString tooLarge = QStringLiteral("Cannot show %1: a picture of 8000 by 8000 pixels is too large to show");
    {
        // A real 8000 by 8000 picture saved at quality 10 stays small as a file but is too large
        // to decode.
        QImage grey(8000, 8000, QImage::Format_Grayscale8);
        grey.fill(200);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && grey.save(&buffer, "JPEG", 10));
        QTest::newRow("8000 by 8000 in grey") << bytes << tooLarge;
    }
    // A small colour picture whose frame header says 8000 by 8000.
    QFile small(QStringLiteral(QV_MODEL_FIXTURE_DIR "/MODEL_M01_JPEG.jpg"));
    QVERIFY(small.open(QIODevice::ReadOnly));
    QByteArray colour = small.readAll();
    // FFC0 starts the baseline frame header. Height and width follow as big-endian 16-bit values
    // at offsets 5 and 7.
    const qsizetype frame = colour.indexOf(QByteArray::fromHex("FFC0"));
    QVERIFY(frame > 0);
    qToBigEndian<quint16>(8000, colour.data() + frame + 5);
    qToBigEndian<quint16>(8000, colour.data() + frame + 7);
    QTest::newRow("a colour frame of 8000 by 8000") << colour << tooLarge;
    QFile broken(QStringLiteral(QV_MODEL_FIXTURE_DIR "/BROKEN_M01_JPEG.jpg"));
    QVERIFY(broken.open(QIODevice::ReadOnly));
    QTest::newRow("damaged data") << broken.readAll() << QStringLiteral("%1 is not a valid JPEG picture");
}
void TestUtilities::jpegTooLargeToDecode()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(QString, message);
    const QString path = m_work + QStringLiteral("/large.jpg");
    {
        QFile file(path);
        // Every byte of the row is written before loading.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(jpeg) == jpeg.size());
    }
    QPixmap picture(3, 3);
    QString thrown;
    try {
        LoadJpegFromFile(path, &picture);
    } catch (const qv::DecodeError& e) {
        thrown = QString::fromUtf8(e.what());
    }
    QFile::remove(path);
    // %1 is filled with the file's path, as in the loader's message.
    QCOMPARE(thrown, message.arg(path));
    QCOMPARE(picture.size(), QSize(3, 3));
}

void TestUtilities::jpegFromResourceDll()
{
    QPixmap previous(3, 3);
    previous.fill(Qt::red);

    // A folder without the library: ResourceDllExists is false and the picture is left unchanged.
    qputenv("QUORVEX_APPDIR", m_work.toLocal8Bit());   // no library here
    QVERIFY(!ResourceDllExists());
    QPixmap picture = previous;
    LoadJpegFromResourceDll("MD_M05_JPEG", &picture);
    QCOMPARE(picture.size(), QSize(3, 3));

    // This folder has the library. An unknown name still leaves the picture unchanged, a known one
    // loads 16 by 12, and a null target is tolerated.
    qputenv("QUORVEX_APPDIR", QV_MODEL_LIBRARY_DIR);
    QVERIFY(ResourceDllExists());
    LoadJpegFromResourceDll("MD_M99_JPEG", &picture);
    QCOMPARE(picture.size(), QSize(3, 3));
    LoadJpegFromResourceDll("MD_M05_JPEG", &picture);
    QCOMPARE(picture.size(), QSize(16, 12));
    LoadJpegFromResourceDll("MD_M05_JPEG", nullptr);
}

void TestUtilities::runProcessErrors()
{
    SetDebugMode(true);
    // An empty program or an empty folder both give 87, each with one trace line while debug mode
    // is on.
    QCOMPARE(RunProcess(m_work, QString(), {}, true, 1000), 87);
    QCOMPARE(RunProcess(QString(), "/bin/true", {}, true, 1000), 87);
    QCOMPARE(g_trace.size(), 2);
    QVERIFY(g_trace.first().endsWith("] The incoming parameters were invalid\n"));

    g_trace.clear();
    // A missing program gives 2, and the trace line names the program and the code.
    QCOMPARE(RunProcess(m_work, m_work + "/no-such-program", {}, true, 1000), 2);
    QCOMPARE(g_trace.size(), 1);
    QVERIFY(g_trace.first().contains("CreateProcess failed for " + m_work
                                     + "/no-such-program with an error code of 2"));
}

void TestUtilities::runProcessResults()
{
    // When waiting, the program's exit status is returned.
    QCOMPARE(RunProcess(m_work, "/bin/sh", {"-c", "exit 3"}, true, 10000), 3);
    // The programs left running let go of the test's output at once.
    const QString quietSleep = "exec >/dev/null 2>&1; sleep 2";
    // A 100 ms wait on a 2 second sleep gives 259, the same result as not waiting at all.
    QCOMPARE(RunProcess(m_work, "/bin/sh", {"-c", quietSleep}, true, 100), 259);
    QCOMPARE(RunProcess(m_work, "/bin/sh", {"-c", quietSleep}, false, 0), 259);
}

void TestUtilities::runProcessArgumentsAreNotParsed()
{
    // A file name with blanks, quotes and a command separator reaches the
    // program as one argument and starts nothing else.
    const QString tricky = "export \"x\"; touch pwned.reg";
    // touch receives the whole text as one file name: that file exists, and no separate file named
    // after the text's last word is made.
    QCOMPARE(RunProcess(m_work, "/usr/bin/touch", {tricky}, true, 10000), 0);
    QVERIFY(QFileInfo::exists(m_work + "/" + tricky));
    QVERIFY(!QFileInfo::exists(m_work + "/pwned.reg"));
}

} // namespace QV_UNIT

QV_TEST_MAIN(TestUtilities)
#include "tst_Utilities.moc"
