/*
 * Tests running a program, finding it by name, and turning system error codes and errno values
 * into codes and texts. Most cases run a fixture child program: its first argument is the exit
 * code it ends with, its second (as the timeout cases use it) keeps it running longer, and it
 * writes its working directory and then each further argument as lines on its error output. Each
 * run is judged by the result's started flag and code, and by the last system error that
 * runProgram leaves behind.
 */
#include "platform/system/Process.h"
#include "platform/system/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace qv;

class TestProcess : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Every run case depends on this child, so initTestCase checks first that it exists and is
    // executable.
    const QString m_child = QStringLiteral(QV_FIXTURE_CHILD);

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QFileInfo(m_child).isExecutable());
    }

    void startErrors_data()
    {
        QTest::addColumn<QString>("workingDirectory");
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("expected");
        const QString dir = m_dir.path();
        // The file is written here so that the "not executable" row names a plain file that really
        // exists; the "a folder" row uses the temporary folder itself.
        QFile plain(m_dir.filePath("notes.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("not a program\n");
        plain.close();
        // Each row's expected code must show up both as the result code and as the last system
        // error.
        QTest::newRow("empty program") << dir << "" << kErrorInvalidParameter;
        QTest::newRow("blank program") << dir << "   " << kErrorInvalidParameter;
        QTest::newRow("empty working directory") << "" << m_child << kErrorInvalidParameter;
        QTest::newRow("missing working directory") << dir + "/gone" << m_child << kErrorDirectory;
        QTest::newRow("unknown bare name") << dir << "qv-no-such-program-4711" << kErrorFileNotFound;
        QTest::newRow("unknown .exe name") << dir << "qv-no-such-program-4711.exe" << kErrorFileNotFound;
        QTest::newRow("missing file") << dir << dir + "/missing" << kErrorFileNotFound;
        QTest::newRow("missing folder") << dir << dir + "/nofolder/prog" << kErrorPathNotFound;
        QTest::newRow("not executable") << dir << plain.fileName() << kErrorAccessDenied;
        QTest::newRow("a folder") << dir << dir << kErrorAccessDenied;
    }

    void startErrors()
    {
        QFETCH(QString, workingDirectory);
        QFETCH(QString, program);
        QFETCH(int, expected);
        // Cleared first, so the later comparison proves that runProgram set the error rather than
        // leaving an old value.
        setLastSystemError(0);
        // Had the child started, {"0", "0"} would make it exit 0 at once; waiting is on, with a 10
        // s limit.
        const ProcessResult r = runProgram(workingDirectory, program, {"0", "0"}, true, 10000);
        QCOMPARE(r.code, expected);
        QVERIFY(!r.started);
        QCOMPARE(lastSystemError(), expected);
        QVERIFY(!systemErrorText(expected).isEmpty());
    }

    void exitCodePassedThrough_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("timeout");
        // A timeout of -1 waits with no limit.
        QTest::newRow("success, no limit") << 0 << -1;
        QTest::newRow("failure, limit") << 3 << 10000;
        QTest::newRow("large code") << 200 << 10000;
    }

    void exitCodePassedThrough()
    {
        QFETCH(int, exitCode);
        QFETCH(int, timeout);
        // Starts from 99 so that the check for 0 shows a successful run clears the error.
        setLastSystemError(99);
        const ProcessResult r = runProgram(m_dir.path(), m_child, {QString::number(exitCode), "0"},
                                           true, timeout);
        QVERIFY(r.started);
        QCOMPARE(r.code, exitCode);
        QCOMPARE(lastSystemError(), 0);
    }

    void argumentsReachProgramUnchanged()
    {
        // No shell: quotes, blanks, wildcards and separators arrive as typed.
        const QStringList tricky{"/e", "C:\\Export Files\\inv.reg", "\"HKEY_LOCAL_MACHINE\\Software\"",
                                 "$HOME", "a;touch pwned", "*", "", "\u00E9t\u00E9"};
        const ProcessResult r = runProgram(m_dir.path(), m_child, QStringList{"0", "0"} + tricky,
                                           true, 10000);
        QCOMPARE(r.code, 0);
        // The output ends with a newline, so the split leaves an empty last item. Taking that item
        // and the first line (the working directory, compared in canonical form) leaves exactly
        // the arguments.
        QStringList lines = r.errorOutput.split('\n');
        QCOMPARE(lines.takeLast(), QString());
        QCOMPARE(lines.takeFirst(), QDir(m_dir.path()).canonicalPath());
        QCOMPARE(lines, tricky);
        // A shell would have run "touch pwned" after the ';' and made this file.
        QVERIFY(!QFile::exists(m_dir.filePath("pwned")));
    }

    void stillRunningAfterTimeout()
    {
        // The 100 ms limit ends before the child does, so the program has started but the result
        // is kStillActive.
        const ProcessResult r = runProgram(m_dir.path(), m_child, {"0", "1500"}, true, 100);
        QVERIFY(r.started);
        QCOMPARE(r.code, kStillActive);
    }

    void noWaitGivesStillActive()
    {
        // With waiting off, runProgram returns at once with kStillActive, even though the child
        // would end with 5.
        const ProcessResult r = runProgram(m_dir.path(), m_child, {"5", "200"}, false, 0);
        QVERIFY(r.started);
        QCOMPARE(r.code, kStillActive);
    }

    void signalEndedProgram()
    {
        // The shell kills itself with SIGTERM, so the code is 128 plus the signal number, for
        // example 128 + 15 = 143 on Linux.
        const ProcessResult r = runProgram(m_dir.path(), "/bin/sh", {"-c", "kill -TERM $$"}, true, 10000);
        QVERIFY(r.started);
        QCOMPARE(r.code, 128 + SIGTERM);
    }

    void resolvesNames()
    {
        QTemporaryDir appDir;
        QVERIFY(appDir.isValid());
        QVERIFY(QFile::copy(m_child, appDir.filePath("helper")));
        QVERIFY(QFile::setPermissions(appDir.filePath("helper"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Makes the application folder the first place searched. It is removed before the last
        // comparison, so a failure there cannot leave it set for later cases.
        qputenv("QUORVEX_APPDIR", appDir.path().toLocal8Bit());
        // No regedit file was copied here, yet the .exe suffix is dropped and the upper-case name
        // gives the same lower-case path.
        QCOMPARE(resolveProgram("regedit.exe"), appDir.path() + "/regedit");
        QCOMPARE(resolveProgram("REGEDIT.EXE"), appDir.path() + "/regedit");
        QCOMPARE(resolveProgram("helper"), appDir.filePath("helper"));
        QCOMPARE(resolveProgram("helper.exe"), appDir.filePath("helper"));
        // No sh exists in the application folder yet, so this one comes from PATH.
        QVERIFY(resolveProgram("sh").endsWith("/sh"));
        // The application directory comes before PATH.
        QVERIFY(QFile::copy(m_child, appDir.filePath("sh")));
        QVERIFY(QFile::setPermissions(appDir.filePath("sh"), QFile::ReadOwner | QFile::ExeOwner));
        QCOMPARE(resolveProgram("sh"), appDir.filePath("sh"));
        const ProcessResult r = runProgram(m_dir.path(), "helper.exe", {"7", "0"}, true, 10000);
        qunsetenv("QUORVEX_APPDIR");
        QCOMPARE(r.code, 7);
    }

    void errorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("1, the editor's store error") << 1 << "Incorrect function.";
        QTest::newRow("2") << 2 << "The system cannot find the file specified.";
        QTest::newRow("3") << 3 << "The system cannot find the path specified.";
        QTest::newRow("5") << 5 << "Access is denied.";
        QTest::newRow("13, a malformed .reg file") << 13 << "The data is invalid.";
        QTest::newRow("29, an unwritable export file") << 29 << "The system cannot write to the specified device.";
        QTest::newRow("87") << 87 << "The parameter is incorrect.";
        QTest::newRow("259") << 259 << "No more data is available.";
        QTest::newRow("267") << 267 << "The directory name is invalid.";
        // A code with no known text gives an empty string.
        QTest::newRow("unknown") << 54321 << "";
    }

    void errorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(systemErrorText(code), text);
    }

    void errnoCodes()
    {
        QCOMPARE(systemErrorFromErrno(ENOENT), kErrorFileNotFound);
        QCOMPARE(systemErrorFromErrno(EACCES), kErrorAccessDenied);
        QCOMPARE(systemErrorFromErrno(ENOTDIR), kErrorPathNotFound);
        // Every errno maps to a code that has a text.
        for (int e = 1; e < 134; ++e)
            QVERIFY2(!systemErrorText(systemErrorFromErrno(e)).isEmpty(), qPrintable(QString::number(e)));
    }
};

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
