#include "platform/files/Resources.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include "tests/support/CostlyPictures.h"
#include "tests/support/DamagedLibraries.h"
#include "tests/support/Watchdog.h"
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace qv;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Points the application directory at a folder for the time of one test.
struct AppDir {
    explicit AppDir(const QString& dir) { qputenv("QUORVEX_APPDIR", dir.toLocal8Bit()); }
    ~AppDir() { qunsetenv("QUORVEX_APPDIR"); }
};

} // namespace

class TestResources : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stringTable_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("english") << 99001 << "Fixture text";
        QTest::newRow("french offset") << 109001 << "Texte d'essai";
        QTest::newRow("line breaks and symbols") << 99002 << "Line one\nLine two \u00AE";
        QTest::newRow("damaged compact form: the text is read") << 99010
                                                                << "Read from the text, not the damaged compact form";
        QTest::newRow("missing") << 99999 << "";
        QTest::newRow("zero") << 0 << "";
    }

    void stringTable()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QCOMPARE(stringTableText(id), text);
    }

    // The tables read one language at a time, so a text filed under another
    // language's name would never be found: every shipped string file holds
    // the texts of the language its name gives, and no id twice.
    void stringFilesHoldTheirLanguageOnly()
    {
        const QDir dir(QStringLiteral(":/strings"));
        const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        QVERIFY(files.contains(QStringLiteral("mainwin.fr.json")));
        QHash<int, QString> seen;
        for (const QString& name : files) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QJsonObject strings =
                QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("strings")).toObject();
            const int language = qv::stringLanguageOfFile(name);
            for (auto it = strings.begin(); it != strings.end(); ++it) {
                const int id = it.key().toInt();
                if (language != -1)
                    QVERIFY2(qv::stringLanguageOfId(id) == language, qPrintable(name + QLatin1Char(' ') + it.key()));
                QVERIFY2(!seen.contains(id), qPrintable(name + QStringLiteral(" repeats ") + it.key()));
                seen.insert(id, name);
            }
        }
    }

    // Every shipped string file has the compact form the build makes of it
    // beside it, and the texts read are the file's.
    void shippedStringFilesHaveTheirCompactForm()
    {
        const QDir dir(QStringLiteral(":/strings"));
        int compact = 0;
        for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            if (name.startsWith(QLatin1String("fixture_")))
                continue;
            QFile json(dir.filePath(name));
            QVERIFY(json.open(QIODevice::ReadOnly));
            const QByteArray text = json.readAll();
            QFile table(qv::compactStringTablePath(dir.filePath(name)));
            QVERIFY2(table.open(QIODevice::ReadOnly), qPrintable(name));
            QVERIFY2(table.readAll() == qv::compactStringTable(text), qPrintable(name));
            ++compact;
            if (qv::stringLanguageOfFile(name) != 0)
                continue;
            const QJsonObject strings = QJsonDocument::fromJson(text).object().value(QLatin1String("strings")).toObject();
            for (auto it = strings.begin(); it != strings.end(); ++it)
                QCOMPARE(qv::stringTableText(it.key().toInt()), it.value().toString());
        }
        QVERIFY(compact >= 15);
    }

    void findResource_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("found");
        QTest::newRow("picture") << "TEST_M01_JPEG" << "JPEG" << true;
        QTest::newRow("names without case") << "test_m01_jpeg" << "jpeg" << true;
        QTest::newRow("document") << "FIXTURE_HTML" << "HTML" << true;
        QTest::newRow("wrong type") << "TEST_M01_JPEG" << "HTML" << false;
        QTest::newRow("missing") << "XX_M99_JPEG" << "JPEG" << false;
        QTest::newRow("empty name") << "" << "JPEG" << false;
        QTest::newRow("path escape") << "../strings/fixture_strings.json" << "JPEG" << false;
    }

    void findResource()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(bool, found);
        QByteArray data("unchanged");
        QCOMPARE(qv::findResource(name, type, &data), found);
        if (found)
            QCOMPARE(data, fileBytes(found && type.compare("JPEG", Qt::CaseInsensitive) == 0
                                         ? QStringLiteral(QV_FIXTURE_DIR "/TEST_M01_JPEG.jpg")
                                         : QStringLiteral(QV_FIXTURE_DIR "/html/FIXTURE_HTML")));
        else
            QCOMPARE(data, QByteArray("unchanged"));
    }

    void decodeJpegForcesFormat_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QSize>("size");
        QTest::newRow("jpeg") << fileBytes(QV_FIXTURE_DIR "/TEST_M01_JPEG.jpg") << QSize(8, 8);
        QTest::newRow("png named as jpeg") << pngBytes() << QSize();
        QTest::newRow("garbage") << QByteArray("\xFF\xD8 not really a picture") << QSize();
        QTest::newRow("cut short") << fileBytes(QV_FIXTURE_DIR "/TEST_M01_JPEG.jpg").left(40) << QSize();
        QTest::newRow("empty") << QByteArray() << QSize();
    }

    void decodeJpegForcesFormat()
    {
        QFETCH(QByteArray, data);
        QFETCH(QSize, size);
        const QImage image = decodeJpeg(data);
        QCOMPARE(image.isNull(), !size.isValid());
        if (size.isValid())
            QCOMPARE(image.size(), size);
    }

    // The work a picture may cost is bounded before it is decoded: honest
    // pictures, progressive ones too, decode as they are (no larger than the
    // place asked for); one that repeats its first scan thousands of times,
    // or claims a size its bytes never fill, is refused at once. Each decode
    // must end within seconds, whatever it does.
    void decodeJpegBoundsItsWork_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QSize>("bound");
        QTest::addColumn<QSize>("size");       // invalid: refused
        QTest::addColumn<QSize>("oversize");   // the size reported too large
        QTest::addColumn<int>("scans");        // the scans reported too many
        QTest::addColumn<bool>("costly");      // its decoding as a whole reported too costly
        QTest::addColumn<bool>("crowded");     // what it carries besides its pixels reported too much
        const QSize none;
        const QByteArray colour = qvtest::encodedJpeg(QSize(640, 480), true);
        const QByteArray grey = qvtest::encodedJpeg(QSize(640, 480), true, true);
        const QByteArray baseline = qvtest::encodedJpeg(QSize(640, 480), false);
        const QByteArray plain = qvtest::plainProgressiveJpeg(QSize(2896, 2896));
        QTest::newRow("progressive colour") << colour << none << QSize(640, 480) << none << 0 << false << false;
        QTest::newRow("progressive grey") << grey << none << QSize(640, 480) << none << 0 << false << false;
        QTest::newRow("baseline") << baseline << none << QSize(640, 480) << none << 0 << false << false;
        QTest::newRow("progressive within its place") << colour << QSize(640, 480) << QSize(640, 480) << none << 0 << false << false;
        QTest::newRow("progressive, a place half its size") << colour << QSize(320, 320) << QSize(320, 240) << none << 0 << false << false;
        QTest::newRow("baseline, a place of 100 by 20") << baseline << QSize(100, 20) << QSize(26, 20) << none << 0 << false << false;
        // A plain grey picture has six scans.
        QTest::newRow("a scan repeated up to the limit")
            << qvtest::withScanRepeated(plain, 1, kMaxJpegScans - 6) << QSize(1024, 804) << QSize(804, 804) << none
            << 0 << false << false;
        QTest::newRow("a scan repeated one past the limit")
            << qvtest::withScanRepeated(plain, 1, kMaxJpegScans - 5) << QSize(1024, 804) << none << none
            << kMaxJpegScans + 1 << false << false;
        QTest::newRow("a scan of 20 bytes repeated 40000 times")
            << qvtest::slowScansJpeg(40000) << QSize(1024, 804) << none << none << 40006 << false << false;
        QTest::newRow("progressive claiming 5792 by 5792")
            << qvtest::withFrameSize(qvtest::encodedJpeg(QSize(724, 724), true), 5792, 5792) << QSize(1024, 804)
            << none << QSize(5792, 5792) << 0 << false << false;
        // In one pass a picture is decoded a few rows at a time: a large one
        // costs only the place it is decoded for.
        QTest::newRow("baseline claiming 5792 by 5792")
            << qvtest::withFrameSize(qvtest::encodedJpeg(QSize(724, 724), false), 5792, 5792) << QSize(1024, 804)
            << QSize(804, 804) << none << 0 << false << false;
        // Tables of codes may stand before the frame: read as a frame, the
        // size they would give lets the picture through.
        QTest::newRow("progressive claiming 5792 by 5792, its tables first")
            << qvtest::withFrameSize(qvtest::withTablesFirst(qvtest::encodedJpeg(QSize(724, 724), true)), 5792, 5792)
            << QSize(1024, 804) << none << QSize(5792, 5792) << 0 << false << false;
        QTest::newRow("its tables first, 640 by 480")
            << qvtest::withTablesFirst(colour) << none << QSize(640, 480) << none << 0 << false << false;
        // A picture whose components come in scans of their own is kept
        // whole until the last, whether that scan is there or not.
        QTest::newRow("in one pass, a scan for each component, claiming 5792 by 5792")
            << qvtest::withFrameSize(qvtest::componentsInScansOfTheirOwn(QSize(724, 724)), 5792, 5792)
            << QSize(1024, 804) << none << QSize(5792, 5792) << 0 << false << false;
        QTest::newRow("in one pass, the first of three scans alone, claiming 5792 by 5792")
            << qvtest::withFrameSize(qvtest::componentsInScansOfTheirOwn(QSize(724, 724), 1), 5792, 5792)
            << QSize(1024, 804) << none << QSize(5792, 5792) << 0 << false << false;
        QTest::newRow("in one pass, a scan for each component, 724 by 724")
            << qvtest::componentsInScansOfTheirOwn(QSize(724, 724)) << none << QSize(724, 724) << none << 0
            << false << false;
        // Within every bound of its own, a picture's scans over its blocks
        // may still add up to seconds: 64 scans over a grey picture just
        // inside the bound on what it keeps, coded either way.
        const QByteArray wide = qvtest::withFrameSize(qvtest::plainProgressiveJpeg(QSize(724, 724)), 5784, 5784);
        QTest::newRow("64 scans over 5784 by 5784")
            << qvtest::withScanRepeated(wide, 1, kMaxJpegScans - 6) << QSize(1024, 804) << none << none << 0
            << true << false;
        QTest::newRow("64 scans over 5784 by 5784, arithmetic-coded")
            << qvtest::arithmeticCoded(qvtest::withScanRepeated(wide, 3, kMaxJpegScans - 6)) << QSize(1024, 804)
            << none << none << 0 << true << false;
        QTest::newRow("progressive colour, 2048 by 1536")
            << qvtest::encodedJpeg(QSize(2048, 1536), true) << QSize(1024, 804) << QSize(1024, 768) << none << 0
            << false << false;
        // Comments and camera data are kept whole while the picture is read.
        QTest::newRow("250 segments of camera data of 64 KB")
            << qvtest::withCameraData(colour, 250, 65535) << none << none << none << 0 << false << true;
        QTest::newRow("camera data of 64 KB") << qvtest::withCameraData(colour, 1, 65535) << none << QSize(640, 480)
                                              << none << 0 << false << false;
    }
    void decodeJpegBoundsItsWork()
    {
        QFETCH(QByteArray, data);
        QFETCH(QSize, bound);
        QFETCH(QSize, size);
        QFETCH(QSize, oversize);
        QFETCH(int, scans);
        QFETCH(bool, costly);
        QFETCH(bool, crowded);
        QVERIFY(!data.isEmpty());
        JpegRefusal refusal;
        QImage image;
        {
            const qvtest::Watchdog watchdog(10, QTest::currentDataTag());
            image = decodeJpeg(data, bound, &refusal);
        }
        QCOMPARE(image.isNull(), !size.isValid());
        if (size.isValid())
            QCOMPARE(image.size(), size);
        QCOMPARE(refusal.oversize, oversize);
        QCOMPARE(refusal.scans, scans);
        QCOMPARE(refusal.work > 0, costly);
        QCOMPARE(refusal.metadataBytes > 0, crowded);
        if (!size.isValid())
            return;
        // An honest picture is no more than a few tens of scans.
        const JpegLayout layout = readJpegLayout(data);
        QVERIFY(layout.framed);
        QVERIFY2(layout.scans <= kMaxJpegScans, qPrintable(QString::number(layout.scans)));
    }

    // The scans of pictures as encoders write them: a progressive colour
    // picture has ten, a grey one six, far below the limit.
    void honestProgressiveScans_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("scans");
        QTest::newRow("colour") << qvtest::encodedJpeg(QSize(300, 200), true) << 10;
        QTest::newRow("colour at quality 100") << qvtest::encodedJpeg(QSize(300, 200), true, false, 100) << 10;
        QTest::newRow("grey") << qvtest::encodedJpeg(QSize(300, 200), true, true) << 6;
        QTest::newRow("baseline") << qvtest::encodedJpeg(QSize(300, 200), false) << 1;
        QTest::newRow("the fixture") << fileBytes(QV_FIXTURE_DIR "/TEST_M01_JPEG.jpg") << 1;
    }
    void honestProgressiveScans()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, scans);
        const JpegLayout layout = readJpegLayout(data);
        QCOMPARE(layout.scans, scans);
        QVERIFY(!decodeJpeg(data).isNull());
    }

    void resourceLibraryLoads()
    {
        AppDir dir(QStringLiteral(QV_FIXTURE_LIBRARY_DIR));
        QCOMPARE(resourceLibraryPath(), QStringLiteral(QV_FIXTURE_LIBRARY_DIR "/QuorvexResources.dll"));
        QVERIFY(resourceLibraryExists());

        QByteArray data;
        QVERIFY(loadFromResourceLibrary("MD_M07_JPEG", "JPEG", &data));
        QCOMPARE(data, fileBytes(QV_FIXTURE_DIR "/MD_M07_JPEG.jpg"));
        QCOMPARE(decodeJpeg(data).size(), QSize(24, 16));
        QVERIFY(loadFromResourceLibrary("md_m07_jpeg", "JPEG", &data));

        // A missing picture leaves the data as it was.
        QByteArray kept("previous");
        QVERIFY(!loadFromResourceLibrary("MD_M99_JPEG", "JPEG", &kept));
        QCOMPARE(kept, QByteArray("previous"));
        // The library's pictures are not in the executable, and it is released
        // after every load.
        QVERIFY(!qv::findResource("MD_M07_JPEG", "JPEG", nullptr));
        QVERIFY(!QFile::exists(":/quorvex-resource-library/jpeg/MD_M07_JPEG"));
        QVERIFY(loadFromResourceLibrary("MD_M07_JPEG", "JPEG", &data));
    }

    // Every catalogue load reads the library again: however often it is read,
    // no mapping of it is left behind, whether it is a bundle or not.
    void resourceLibraryLeavesNoMapping_data()
    {
        QTest::addColumn<QByteArray>("library");
        QTest::addColumn<bool>("loads");
        QByteArray garbage("MZ this is not a bundle of pictures");
        garbage = garbage.repeated(65536 / garbage.size());
        QByteArray pastItsEnd("qres", 4);
        for (const quint32 word : {3u, 0x7FFFFFF0u, 0x7FFFFFF4u, 0x7FFFFFF8u, 0u})
            for (int shift = 24; shift >= 0; shift -= 8)
                pastItsEnd.append(char((word >> shift) & 0xFF));
        pastItsEnd.append(QByteArray(65536, '\0'));
        // Offsets the resource system reads as negative numbers, which it
        // would take and read before the file's start.
        QByteArray beforeItsStart("qres", 4);
        for (const quint32 word : {3u, 0x80000000u, 0x80000010u, 0x80000020u, 0u})
            for (int shift = 24; shift >= 0; shift -= 8)
                beforeItsStart.append(char((word >> shift) & 0xFF));
        beforeItsStart.append(QByteArray(65536, '\0'));
        QByteArray unknownVersion = fileBytes(QV_FIXTURE_LIBRARY_DIR "/QuorvexResources.dll");
        unknownVersion[7] = 9;
        QTest::newRow("not a bundle") << garbage << false;
        QTest::newRow("offsets past its end") << pastItsEnd << false;
        QTest::newRow("offsets before its start") << beforeItsStart << false;
        QTest::newRow("a version not known") << unknownVersion << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("the library") << fileBytes(QV_FIXTURE_LIBRARY_DIR "/QuorvexResources.dll") << true;
    }
    void resourceLibraryLeavesNoMapping()
    {
        QFETCH(QByteArray, library);
        QFETCH(bool, loads);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("QuorvexResources.dll"));
        const auto write = [&path](const QByteArray& bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
        };
        QVERIFY(write(library));
        const auto mappings = [&path] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) ? int(maps.readAll().count(QFile::encodeName(path))) : -1;
        };
        AppDir appDir(dir.path());
        for (int i = 0; i < 100; ++i) {
            QByteArray data;
            QCOMPARE(loadFromResourceLibrary("MD_M07_JPEG", "JPEG", &data), loads);
        }
        QCOMPARE(mappings(), 0);

        // Another file in its place is looked at anew.
        const QByteArray other = fileBytes(QV_FIXTURE_LIBRARY_DIR "/QuorvexResources.dll") + QByteArray(4096, '\0');
        QVERIFY(QFile::remove(path));
        QVERIFY(write(other));
        QByteArray data;
        QVERIFY(loadFromResourceLibrary("MD_M07_JPEG", "JPEG", &data));
        QCOMPARE(data, fileBytes(QV_FIXTURE_DIR "/MD_M07_JPEG.jpg"));
        QCOMPARE(mappings(), 0);
    }

    void resourceLibraryFailures()
    {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        QByteArray kept("previous");
        {
            AppDir dir(empty.path());
            QVERIFY(!resourceLibraryExists());
            QVERIFY(!loadFromResourceLibrary("MD_M07_JPEG", "JPEG", &kept));
        }
        // A file of that name that is no resource bundle loads nothing and
        // counts as no library.
        QFile bogus(empty.filePath("QuorvexResources.dll"));
        QVERIFY(bogus.open(QIODevice::WriteOnly));
        bogus.write("MZ this is not a bundle of pictures");
        bogus.close();
        {
            AppDir dir(empty.path());
            QVERIFY(!resourceLibraryExists());
            QVERIFY(!loadFromResourceLibrary("MD_M07_JPEG", "JPEG", &kept));
        }
        // A folder of that name is no library.
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("QuorvexResources.dll"));
        {
            AppDir dir(folder.path());
            QVERIFY(!resourceLibraryExists());
            QVERIFY(!loadFromResourceLibrary("MD_M07_JPEG", "JPEG", &kept));
        }
        QCOMPARE(kept, QByteArray("previous"));
    }

    // A damaged library loads nothing and counts as no library at all: no
    // offset or length in it is followed past the file's end, round a loop or
    // into a packed claim of gigabytes.
    void damagedLibraryLoadsNothing_data()
    {
        QTest::addColumn<QByteArray>("library");
        const QList<qvtest::DamagedLibrary> damaged = qvtest::damagedLibraries(
            QStringLiteral(QV_FIXTURE_LIBRARY_DIR "/QuorvexResources.dll"), QStringLiteral(QV_SHIPPED_LIBRARY));
        QVERIFY(!damaged.isEmpty());
        for (const qvtest::DamagedLibrary& library : damaged)
            QTest::newRow(qPrintable(library.what)) << library.bytes;
    }
    void damagedLibraryLoadsNothing()
    {
        QFETCH(QByteArray, library);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(qvtest::writeLibraryInto(dir.path(), library));
        AppDir appDir(dir.path());
        QByteArray kept("previous");
        // A reader led round a loop must fail this row, not hang the run.
        const qvtest::Watchdog watchdog(10, QTest::currentDataTag());
        QVERIFY(!loadFromResourceLibrary("MD_M07_JPEG", "JPEG", &kept));
        QVERIFY(!loadFromResourceLibrary("MD_M07_JPEG", "JPEG", nullptr));
        QCOMPARE(kept, QByteArray("previous"));
        QVERIFY(!resourceLibraryExists());
    }

    // Every byte of the library flipped in turn, whole or in its lowest bit
    // (an offset far off or one off), each a file of its own: the loader
    // either finds a picture, made of the file's own bytes, in a library
    // that counts as whole, or leaves the data as it was.
    void everyByteFlipped()
    {
        const QByteArray library = fileBytes(QV_FIXTURE_LIBRARY_DIR "/QuorvexResources.dll");
        QVERIFY(library.size() > 100);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        AppDir appDir(dir.path());
        const QString path = dir.filePath(QStringLiteral("QuorvexResources.dll"));
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
        int loads = 0, files = 0;
        for (qsizetype i = 0; i < library.size(); ++i) {
            for (const char mask : {char(0xFF), char(0x01)}) {
                QByteArray bytes = library;
                bytes[i] = char(bytes[i] ^ mask);
                // Each copy has the library's size: written over the last.
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadWrite) && file.write(bytes) == bytes.size());
                // A time of its own: the library is read again whenever it changed.
                QVERIFY(file.setFileTime(start.addSecs(++files), QFileDevice::FileModificationTime));
                file.close();
                QByteArray data("previous");
                const bool loaded = loadFromResourceLibrary("MD_M07_JPEG", "JPEG", &data);
                if (loaded) {
                    ++loads;
                    QVERIFY2(bytes.contains(data), qPrintable(QString::number(i)));
                    QVERIFY(resourceLibraryExists());
                } else {
                    QCOMPARE(data, QByteArray("previous"));
                }
            }
        }
        // Flips in the picture, its time and the padding leave the library
        // whole; a flip in a name or its hash makes it damaged.
        QVERIFY2(loads > library.size(), qPrintable(QString::number(loads)));
    }
};

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
