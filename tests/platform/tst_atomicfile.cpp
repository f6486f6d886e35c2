// One write of a whole file: the new content replaces the old as a whole, and
// a write that cannot happen reports why and leaves what was there.
#include "platform/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

// Each test works inside the folder that initTestCase empties and recreates, so a file found there
// was made by the test that looks for it.
class TestAtomicFile : public QObject {
    Q_OBJECT

    QString m_dir;

    static QByteArray contentOf(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as "<absent>", the same marker the data rows use for
        // "no file", so one comparison covers both a missing file and a folder in its place.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Clearing the folder first keeps files from an earlier run from passing as the "before"
        // content.
        m_dir = qEnvironmentVariable("QUORVEX_TEST_WORKDIR", QDir::tempPath() + "/qv-atomic") + "/files";
        QDir(m_dir).removeRecursively();
        // mkpath also creates m_dir itself; the "folder" subfolder is what the "a folder in the
        // way" row tries to write over.
        QVERIFY(QDir().mkpath(m_dir + "/folder"));
    }

    void writes_data()
    {
        QTest::addColumn<QString>("leaf");
        QTest::addColumn<QByteArray>("before");   // "<absent>": no file yet
        QTest::addColumn<bool>("written");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("new file") << "new.ini" << QByteArray("<absent>") << true << QByteArray("[A]\nx=1\n");
        // A shorter content leaves nothing of the longer one behind.
        QTest::newRow("replaces a longer file") << "old.reg" << QByteArray("0123456789 0123456789") << true
                                                << QByteArray("[A]\nx=1\n");
        QTest::newRow("empty content") << "empty.txt" << QByteArray("something") << true << QByteArray();
        // The folder "no" is never created, so the write has nowhere to go.
        QTest::newRow("missing folder") << "no/such/place.ini" << QByteArray("<absent>") << false
                                        << QByteArray("<absent>");
        QTest::newRow("a folder in the way") << "folder" << QByteArray("<absent>") << false << QByteArray("<absent>");
    }
    void writes()
    {
        QFETCH(QString, leaf);
        QFETCH(QByteArray, before);
        QFETCH(bool, written);
        QFETCH(QByteArray, after);
        const QString path = m_dir + "/" + leaf;
        // Only rows with earlier content write it first; the QFile closes at the end of this
        // block, so the content is on disk before the atomic write.
        if (before != "<absent>") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        QString error = "untouched";
        // Failing rows offer content that must not appear, while their expected result stays
        // "<absent>".
        const QByteArray content = written ? after : QByteArray("new content");
        QCOMPARE(qv::writeFileAtomically(path, content, &error), written);
        QCOMPARE(contentOf(path), after);
        // On success the error string is left as it was, not cleared.
        if (written)
            QCOMPARE(error, QString("untouched"));
        else
            QVERIFY(!error.isEmpty() && error != "untouched");
        // No temporary file is left beside it.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).filter(".tmp").size(), 0);
        // The error argument may be left out.
        QVERIFY(qv::writeFileAtomically(m_dir + "/no-error-asked.txt", "x"));
    }

    // A save killed half-way left its temporary beside the target; the next
    // save of that file, or the start-up cleaning, removes it once stale.
    void staleTemporariesOfOurFiles()
    {
        const QString dir = m_dir + "/stale";
        QDir(dir).removeRecursively();
        QVERIFY(QDir().mkpath(dir));
        // The timestamp is a minute past the stale limit, so it counts as stale however the limit
        // is compared.
        const QDateTime old = QDateTime::currentDateTime().addSecs(-qv::StaleTemporarySeconds - 60);
        // Only a six-letter-or-digit suffix on this target's name counts as its temporary; ".bak",
        // five characters, an underscore and another file's name do not.
        const struct {
            const char* name;
            bool stale;
            bool removed;
        } files[] = {
            {"QuorvexCustoms.ini.Ab12Cd", true, true},
            {"QuorvexCustoms.ini.Qq11Ww", false, false},   // a save going on now
            {"QuorvexCustoms.ini.bak", true, false},
            {"QuorvexCustoms.ini.Ab12C", true, false},
            {"QuorvexCustoms.ini.Ab_2Cd", true, false},
            {"other.ini.Ab12Cd", true, false},
        };
        for (const auto& f : files) {
            QFile file(dir + "/" + f.name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[half");
            // Flushing before setting the time keeps the pending write from moving the timestamp
            // forward again.
            file.flush();
            if (f.stale)
                QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        QVERIFY(qv::writeFileAtomically(dir + "/QuorvexCustoms.ini", "[A]\n"));
        for (const auto& f : files)
            QVERIFY2(QFile::exists(dir + "/" + f.name) != f.removed, f.name);

        QCOMPARE(qv::temporaryTargetName("report.txt.Zz99Yy"), QString("report.txt"));
        QCOMPARE(qv::temporaryTargetName(".Zz99Yy"), QString());
        // The predicate picks targets by name; only other.ini.Ab12Cd is both stale and picked,
        // hence a count of 1.
        QCOMPARE(qv::removeStaleTemporaries(dir, [](const QString& t) { return t == "other.ini"; }), 1);
        QVERIFY(!QFile::exists(dir + "/other.ini.Ab12Cd"));
    }
};

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
