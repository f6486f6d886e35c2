// One write of a whole file: the new content replaces the old as a whole, and
// a write that cannot happen reports why and leaves what was there.
#include "platform/files/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>
#include "tests/support/SmallDisk.h"
#include "tests/support/TestRunner.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace QV_UNIT {

class TestAtomicFile : public QObject {
    Q_OBJECT

    QString m_dir;

    static QByteArray contentOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_dir = qEnvironmentVariable("QUORVEX_TEST_WORKDIR", QDir::tempPath() + "/qv-atomic") + "/files";
        QDir(m_dir).removeRecursively();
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
        if (before != "<absent>") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        QString error = "untouched";
        const QByteArray content = written ? after : QByteArray("new content");
        QCOMPARE(qv::writeFileAtomically(path, content, &error), written);
        QCOMPARE(contentOf(path), after);
        if (written)
            QCOMPARE(error, QString("untouched"));
        else
            QVERIFY(!error.isEmpty() && error != "untouched");
        // No temporary file is left beside it.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).filter(".tmp").size(), 0);
        QVERIFY(qv::writeFileAtomically(m_dir + "/no-error-asked.txt", "x"));
    }

    // A full disk refuses the data at any step: the first write, a later one
    // after part of the file went in, the flush, or the replacing. Whatever
    // the size, the old file stays byte for byte, nothing is left beside it,
    // and the reason comes back.
    void failedStepKeepsOldFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        const QString noSpace = QStringLiteral("There is not enough space on the disk.");
        for (const int size : {2048, 15000, 20000}) {
            const QByteArray kb = QByteArray::number(size);
            QTest::newRow(kb + " bytes, no room") << size << int(qv::AtomicWriteStep::Write) << 1 << ENOSPC << noSpace;
            if (size > qv::AtomicWriteChunk)
                QTest::newRow(kb + " bytes, room for 4 KB")
                    << size << int(qv::AtomicWriteStep::Write) << 2 << ENOSPC << noSpace;
            QTest::newRow(kb + " bytes, flush refused") << size << int(qv::AtomicWriteStep::Sync) << 1 << ENOSPC << noSpace;
            QTest::newRow(kb + " bytes, replace refused")
                << size << int(qv::AtomicWriteStep::Replace) << 1 << EACCES << QStringLiteral("Access is denied.");
        }
    }
    void failedStepKeepsOldFile()
    {
        QFETCH(int, size);
        QFETCH(int, step);
        QFETCH(int, count);
        QFETCH(int, error);
        QFETCH(QString, reason);
        const QString dir = m_dir + "/full";
        QDir(dir).removeRecursively();
        QVERIFY(QDir().mkpath(dir));
        const QString path = dir + "/QuorvexCustoms.ini";
        QByteArray old(size + 11, 'o');
        old.replace(0, 6, "[Old]\n");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        int reached = 0;
        qv::setAtomicWriteFault([&](qv::AtomicWriteStep at, int n) {
            reached = std::max(reached, int(at) == step ? n : 0);
            return int(at) == step && n == count ? error : 0;
        });
        QString why;
        const bool written = qv::writeFileAtomically(path, QByteArray(size, 'n'), &why);
        const int err = errno;
        qv::setAtomicWriteFault({});
        QVERIFY(!written);
        QCOMPARE(reached, count);
        QCOMPARE(err, error);
        QCOMPARE(why, reason);
        QVERIFY(contentOf(path) == old);
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"QuorvexCustoms.ini"});
        // Once the disk has room the same write goes in.
        QVERIFY(qv::writeFileAtomically(path, QByteArray(size, 'n')));
        QVERIFY(contentOf(path) == QByteArray(size, 'n'));
    }

    // A file system that keeps no permissions refuses to give the new file
    // the old one's: the save goes in all the same, whole, with nothing left
    // beside it.
    void refusedPermissionsStillSave_data()
    {
        QTest::addColumn<int>("error");
        QTest::newRow("not implemented") << ENOSYS;
        QTest::newRow("not permitted") << EPERM;
        QTest::newRow("not supported") << EOPNOTSUPP;
    }
    void refusedPermissionsStillSave()
    {
        QFETCH(int, error);
        const QString dir = m_dir + "/no-permissions";
        QDir(dir).removeRecursively();
        QVERIFY(QDir().mkpath(dir));
        const QString path = dir + "/QuorvexCustoms.ini";
        QVERIFY(qv::writeFileAtomically(path, "[Old]\n"));
        int asked = 0;
        qv::setAtomicWriteFault([&](qv::AtomicWriteStep step, int) {
            if (step != qv::AtomicWriteStep::Permissions)
                return 0;
            ++asked;
            return error;
        });
        QString why = "untouched";
        const bool written = qv::writeFileAtomically(path, QByteArray(20000, 'n'), &why);
        qv::setAtomicWriteFault({});
        QCOMPARE(asked, 1);
        QVERIFY(written);
        QCOMPARE(why, QString("untouched"));
        QVERIFY(contentOf(path) == QByteArray(20000, 'n'));
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"QuorvexCustoms.ini"});
    }

    // The same on a real FAT file system, where one can be mounted: each
    // save replaces the file, however often.
    void realFatDisk()
    {
        const QString dir = m_dir + "/fat";
        const qvtest::FatDisk disk(dir, 8192);
        if (!disk.mounted())
            QSKIP(qPrintable("no FAT file system can be mounted here: " + disk.why()));
        const QString path = dir + "/QuorvexCustoms.ini";
        for (const QByteArray& content : {QByteArray("[A]\n"), QByteArray(15000, 'b'), QByteArray("[C]\n")}) {
            QString why;
            QVERIFY2(qv::writeFileAtomically(path, content, &why), qPrintable(why));
            QVERIFY(contentOf(path) == content);
        }
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"QuorvexCustoms.ini"});
    }

    // The same on a real small disk, where the system may mount one: the
    // bytes of a small file are refused only when they are flushed.
    void realFullDisk()
    {
        const QString dir = m_dir + "/small-disk";
        const qvtest::SmallDisk disk(dir, 256);
        if (!disk.mounted())
            QSKIP("no small file system can be mounted here");
        const QList<int> sizes{2048, 15000, 20000};
        for (const int size : sizes) {
            QFile f(dir + "/report" + QString::number(size) + ".txt");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(size, 'o'));
        }
        QVERIFY(disk.fill());
        for (const int size : sizes) {
            const QString path = dir + "/report" + QString::number(size) + ".txt";
            QString why;
            QVERIFY2(!qv::writeFileAtomically(path, QByteArray(size, 'n'), &why), qPrintable(path));
            QCOMPARE(why, QStringLiteral("There is not enough space on the disk."));
            QVERIFY(contentOf(path) == QByteArray(size, 'o'));
        }
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), sizes.size() + 1);
        QVERIFY(QFile::remove(dir + "/filler"));
        for (const int size : sizes) {
            const QString path = dir + "/report" + QString::number(size) + ".txt";
            QVERIFY(qv::writeFileAtomically(path, QByteArray(size, 'n')));
            QVERIFY(contentOf(path) == QByteArray(size, 'n'));
        }
    }

    // A save killed at the moment its file takes the target's place leaves
    // the old file whole and a temporary whose name only a save gives; the
    // next save of that file removes it once stale. The player's own files
    // beside it stay, whatever they are called.
    void killedSaveLeavesOldFileAndOnlyOursGo()
    {
        const QString dir = m_dir + "/killed";
        QDir(dir).removeRecursively();
        QVERIFY(QDir().mkpath(dir));
        const QString path = dir + "/QuorvexCustoms.ini";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Old]\nName=Old\n");
        }
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        const pid_t child = ::fork();
        if (child == 0) {
            qv::setAtomicWriteFault([](qv::AtomicWriteStep step, int) {
                if (step == qv::AtomicWriteStep::Replace)
                    ::_exit(9);
                return 0;
            });
            qv::writeFileAtomically(path, "[New]\n");
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QCOMPARE(WEXITSTATUS(status), 9);
        QCOMPARE(contentOf(path), QByteArray("[Old]\nName=Old\n"));
        QStringList left = QDir(dir).entryList(QDir::Files | QDir::Hidden);
        left.removeOne("QuorvexCustoms.ini");
        QCOMPARE(left.size(), 1);
        QVERIFY2(left[0].startsWith(".QuorvexCustoms.ini.quorvex-save-"), qPrintable(left[0]));
        QCOMPARE(qv::temporaryTargetName(left[0]), QStringLiteral("QuorvexCustoms.ini"));

        const QDateTime old = QDateTime::currentDateTime().addSecs(-qv::StaleTemporarySeconds - 60);
        const struct {
            const char* name;
            bool stale;
            bool removed;
        } files[] = {
            {".QuorvexCustoms.ini.quorvex-save-Ab12Cd", true, true},
            {".QuorvexCustoms.ini.quorvex-save-Qq11Ww", false, false},   // a save going on now
            {"..quorvex-save-Zz99Yy", true, true},                       // of a name too long to go in it
            {".other.ini.quorvex-save-Ab12Cd", true, false},             // another file's
            // The player's own: backups, and names a save once gave its temporaries.
            {"QuorvexCustoms.ini.backup", true, false},
            {"QuorvexCustoms.ini.before", true, false},
            {"QuorvexCustoms.ini.Ab12Cd", true, false},
            {"QuorvexCustoms.ini.bak", true, false},
            {".QuorvexCustoms.ini.quorvex-save-Ab_2Cd", true, false},
            {"QuorvexCustoms.ini.quorvex-save-Ab12Cd", true, false},
            // Hidden, and ending in six letters or digits as a temporary does.
            {".QuorvexCustoms.ini.Zz99Yy", true, false},
            {".QuorvexCustoms.ini.before-trade-Winter", true, false},
            {".my-squad-list.Ab3dE9", true, false},
        };
        QVERIFY(QFile::rename(dir + "/" + left[0], dir + "/" + files[0].name));
        for (const auto& f : files) {
            QFile file(dir + "/" + f.name);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.write("[half");
            file.flush();
            if (f.stale)
                QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        QVERIFY(qv::writeFileAtomically(path, "[A]\n"));
        QCOMPARE(contentOf(path), QByteArray("[A]\n"));
        // The new file has the old one's permissions.
        QFileDevice::Permissions kept = QFile::permissions(path);
        kept &= ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        QCOMPARE(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        for (const auto& f : files)
            QVERIFY2(QFile::exists(dir + "/" + f.name) != f.removed, f.name);

        QCOMPARE(qv::temporaryTargetName(".report.txt.quorvex-save-Zz99Yy"), QString("report.txt"));
        QCOMPARE(qv::temporaryTargetName("report.txt.Zz99Yy"), QString());
        QCOMPARE(qv::temporaryTargetName(".quorvex-save-Zz99Yy"), QString());
        QCOMPARE(qv::removeStaleTemporaries(dir, [](const QString& t) { return t == "other.ini"; }), 1);
        QVERIFY(!QFile::exists(dir + "/.other.ini.quorvex-save-Ab12Cd"));
    }
};

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
