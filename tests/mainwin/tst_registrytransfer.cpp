// Export and import through the registry editor: the exact arguments it gets,
// how its failures come back, the waits, and a real round trip.
#include "mainwin/RegistryTransfer.h"
#include "model/RegistryFunctions.h"
#include "platform/system/Process.h"

#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {

// Returns an empty string when QUORVEX_BIN_DIR is unset, so StubPath becomes
// "/fixtures/regedit_stub" and initTestCase stops the run there.
QString BinDir()
{
    return qEnvironmentVariable("QUORVEX_BIN_DIR");
}

QString WorkDir()
{
    // Defaults to "qv-transfer" under the system temp directory. It is created on every call, so
    // callers can build file paths under it without checking.
    const QString dir = qEnvironmentVariable("QUORVEX_TEST_WORKDIR", QDir::tempPath() + QStringLiteral("/qv-transfer"));
    QDir().mkpath(dir);
    return dir;
}

QString StubPath()
{
    return BinDir() + QStringLiteral("/fixtures/regedit_stub");
}

// Holds one stub invocation as recorded in its log: the directory it ran in, and its arguments in
// order.
struct StubRun {
    QString workingDirectory;
    QStringList arguments;
};

// Parses the stub log. An optional first line "cwd=<dir>" is followed by one argument per line.
// For example, "cwd=/tmp\n/e\nx.reg\n" gives workingDirectory "/tmp" and arguments {"/e",
// "x.reg"}. An unreadable or absent log yields an empty run, so the comparison with the expected
// arguments fails instead of passing vacuously.
StubRun ReadStubLog(const QString& path)
{
    StubRun run;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return run;
    QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'));
    // The log's final newline leaves an empty last element; dropping it keeps the argument count
    // exact.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (!lines.isEmpty() && lines.first().startsWith(QLatin1String("cwd=")))
        run.workingDirectory = lines.takeFirst().mid(4);
    run.arguments = lines;
    return run;
}

// Sets the stub's environment for one test and clears it afterwards.
class StubEnvironment {
public:
    // Removes any log and done marker left by an earlier run, so Run and Finished only ever
    // describe the stub started during this object's lifetime.
    StubEnvironment(int exitCode = 0, const QByteArray& stderrText = {}, int sleepMs = 0)
    {
        m_Log = WorkDir() + QStringLiteral("/stub.log");
        m_Done = WorkDir() + QStringLiteral("/stub.done");
        QFile::remove(m_Log);
        QFile::remove(m_Done);
        qputenv("QUORVEX_STUB_LOG", QFile::encodeName(m_Log));
        qputenv("QUORVEX_STUB_DONE", QFile::encodeName(m_Done));
        qputenv("QUORVEX_STUB_EXIT", QByteArray::number(exitCode));
        qputenv("QUORVEX_STUB_SLEEP_MS", QByteArray::number(sleepMs));
        // An empty text unsets the variable rather than setting it empty, so a message from a
        // previous test cannot leak into this one.
        if (stderrText.isEmpty())
            qunsetenv("QUORVEX_STUB_STDERR");
        else
            qputenv("QUORVEX_STUB_STDERR", stderrText);
    }
    // Unsets all five variables, so a test that builds no StubEnvironment never drives a stub with
    // stale settings.
    ~StubEnvironment()
    {
        for (const char* name : {"QUORVEX_STUB_LOG", "QUORVEX_STUB_DONE", "QUORVEX_STUB_EXIT",
                                 "QUORVEX_STUB_SLEEP_MS", "QUORVEX_STUB_STDERR"})
            qunsetenv(name);
    }
    StubRun Run() const { return ReadStubLog(m_Log); }
    // The stub creates the done file when it exits. Its presence is the only sign here that the
    // process ran to the end.
    bool Finished() const { return QFile::exists(m_Done); }

private:
    QString m_Log;
    QString m_Done;
};

// The 10000 ms default is far longer than any stub sleep in the normal cases. Only the timeout
// test passes a shorter wait.
RegistryTransferOptions StubOptions(int exportWaitMs = 10000)
{
    RegistryTransferOptions options;
    options.Editor = StubPath();
    options.ExportWaitMs = exportWaitMs;
    return options;
}

} // namespace

class TestRegistryTransfer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void editorGetsEachFileNameAsOneArgument_data();
    void editorGetsEachFileNameAsOneArgument();
    void editorFailuresComeBack_data();
    void editorFailuresComeBack();
    void exportGivesUpAfterTheWaitButImportFinishes();
    void roundTripThroughTheRegistryEditor();
};

void TestRegistryTransfer::initTestCase()
{
    // Fails the whole run up front, printing the expected path, rather than letting every case
    // fail on an empty log.
    QVERIFY2(QFileInfo(StubPath()).isExecutable(), qPrintable(StubPath()));
}

// Export rows expect "/e", the file, then the key chosen by kind: 1 is Inventory, 2 is Mercavia, 4
// is Squads, and 3 falls back to Inventory. Import rows expect only "/s" and the file, so their
// kind is 0 and unused. Each expected file name must arrive as a single argument, unchanged.
void TestRegistryTransfer::editorGetsEachFileNameAsOneArgument_data()
{
    QTest::addColumn<bool>("isExport");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("arguments");

    const QString inv = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Inventory");
    const QString merc = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Mercavia");
    const QString squads = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Squads");
    const QString plain = QStringLiteral("/tmp/inventory.reg");
    const QString blanks = QStringLiteral("/tmp/my squads 2006.reg");
    // Names that a command string would split, quote out or hand to a shell.
    const QString hostile = QStringLiteral("/tmp/a\" \"HKEY_LOCAL_MACHINE\\Software\"; touch pwned; \".reg");
    const QString shelly = QStringLiteral("$(touch pwned)`touch pwned`|&;<>.reg");
    const QString accents = QStringLiteral("/tmp/Équipe – données.reg");

    QTest::newRow("export inventory") << true << 1 << plain << QStringList{"/e", plain, inv};
    QTest::newRow("export trade values") << true << 2 << blanks << QStringList{"/e", blanks, merc};
    QTest::newRow("export squads") << true << 4 << hostile << QStringList{"/e", hostile, squads};
    QTest::newRow("export other kind is the inventory") << true << 3 << shelly << QStringList{"/e", shelly, inv};
    QTest::newRow("import") << false << 0 << plain << QStringList{"/s", plain};
    QTest::newRow("import blanks") << false << 0 << blanks << QStringList{"/s", blanks};
    QTest::newRow("import hostile") << false << 0 << hostile << QStringList{"/s", hostile};
    QTest::newRow("import accents") << false << 0 << accents << QStringList{"/s", accents};
}

void TestRegistryTransfer::editorGetsEachFileNameAsOneArgument()
{
    QFETCH(bool, isExport);
    QFETCH(int, kind);
    QFETCH(QString, fileName);
    QFETCH(QStringList, arguments);

    // The scratch directory becomes the current directory for two reasons. It is where a shell
    // running "touch pwned" would leave its file, and it is the directory an export is expected to
    // report.
    const QString scratch = WorkDir() + QStringLiteral("/cwd");
    QDir().mkpath(scratch);
    // Clears a "pwned" file from an earlier row, so the check at the end reflects only this row.
    QFile::remove(scratch + QStringLiteral("/pwned"));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(scratch));

    StubEnvironment stub;
    const RegistryTransferResult result = isExport ? ExportRegistryFile(kind, fileName, StubOptions())
                                                   : ImportRegistryFile(fileName, StubOptions());
    // The directory is restored before any assertion, because a failing QVERIFY returns at once
    // and would leave later tests in scratch.
    QDir::setCurrent(before);

    QVERIFY2(result.Succeeded(), qPrintable(result.Message));
    // On success the message is expected to be empty, not merely ignored.
    QVERIFY(result.Message.isEmpty());
    const StubRun run = stub.Run();
    QCOMPARE(run.arguments, arguments);
    // Export runs where the program stands; import from the system's root.
    QCOMPARE(QFileInfo(run.workingDirectory).canonicalFilePath(),
             QFileInfo(isExport ? scratch : QDir::rootPath()).canonicalFilePath());
    // The file's absence shows that no shell interpreted the metacharacters in the name.
    QVERIFY(!QFile::exists(scratch + QStringLiteral("/pwned")));
}

// The editor column overrides the stub when it is non-empty. messageHas lists fragments the
// message must contain, such as the editor's stderr text and its exit code. For the missing and
// blank-editor rows the list is empty, because their message is checked against the system error
// text instead.
void TestRegistryTransfer::editorFailuresComeBack_data()
{
    QTest::addColumn<bool>("isExport");
    QTest::addColumn<QString>("editor");        // empty: the stub
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("stderrText");
    QTest::addColumn<int>("expectedCode");
    QTest::addColumn<QStringList>("messageHas");

    const QString missing = QStringLiteral("/nonexistent/dir/regedit");
    QTest::newRow("export, the editor's own message")
        << true << QString() << 5 << QByteArray("regedit: cannot write /tmp/x.reg: permission denied\n") << 5
        << QStringList{"cannot write /tmp/x.reg: permission denied", "5"};
    QTest::newRow("import, the editor's own message")
        << false << QString() << 13 << QByteArray("regedit: line 4: not a registry file") << 13
        << QStringList{"line 4: not a registry file", "13"};
    QTest::newRow("import, silent failure")
        << false << QString() << 1 << QByteArray() << 1 << QStringList{"exit code 1"};
    QTest::newRow("editor missing")
        << true << missing << 0 << QByteArray() << 3 << QStringList{};
    // A single space as the editor is a name that cannot start, and 87 is the code expected for
    // it.
    QTest::newRow("editor without parameters")
        << false << QStringLiteral(" ") << 0 << QByteArray() << 87 << QStringList{};
}

void TestRegistryTransfer::editorFailuresComeBack()
{
    QFETCH(bool, isExport);
    QFETCH(QString, editor);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, stderrText);
    QFETCH(int, expectedCode);
    QFETCH(QStringList, messageHas);

    StubEnvironment stub(exitCode, stderrText);
    RegistryTransferOptions options = StubOptions();
    if (!editor.isEmpty())
        options.Editor = editor;
    // Export uses kind 4. The file is never read by the stub, so one path serves every row.
    const QString file = WorkDir() + QStringLiteral("/failure.reg");
    const RegistryTransferResult result = isExport ? ExportRegistryFile(4, file, options)
                                                   : ImportRegistryFile(file, options);

    QVERIFY(!result.Succeeded());
    // A missing program is reported as not found, wherever the path failed.
    if (expectedCode == 3)
        QVERIFY(result.Code == 2 || result.Code == 3);
    else
        QCOMPARE(result.Code, expectedCode);
    QVERIFY(!result.Message.isEmpty());
    for (const QString& part : messageHas)
        QVERIFY2(result.Message.contains(part), qPrintable(result.Message));
    // Only the stub writes a done file, proving it ran and exited. A program that never started
    // has no stderr, so its message must be exactly the trimmed system text for the code it
    // reported.
    if (editor.isEmpty())
        QVERIFY(stub.Finished());
    else
        QCOMPARE(result.Message, qv::systemErrorText(result.Code).trimmed());

    const QString lead = isExport ? QStringLiteral("Error exporting registry file")
                                  : QStringLiteral("Error importing registry file");
    // FailureText is expected to join the caller's lead and the message with ": ", for example
    // "Error exporting registry file: <message>".
    QCOMPARE(result.FailureText(lead), lead + QStringLiteral(": ") + result.Message);
}

// The stub sleeps 1500 ms while exports wait only 200 ms.
void TestRegistryTransfer::exportGivesUpAfterTheWaitButImportFinishes()
{
    const QString file = WorkDir() + QStringLiteral("/slow.reg");
    {
        StubEnvironment stub(0, {}, 1500);
        const RegistryTransferResult result = ExportRegistryFile(1, file, StubOptions(200));
        // Export returns 259 and "did not finish" while the stub is still sleeping, so the done
        // file does not exist yet.
        QCOMPARE(result.Code, 259);
        QVERIFY2(result.Message.contains(QLatin1String("did not finish")), qPrintable(result.Message));
        QVERIFY(!stub.Finished());
        // Let the abandoned export end before the next stub starts.
        QTRY_VERIFY_WITH_TIMEOUT(stub.Finished(), 10000);
    }
    {
        // The import applies as one transaction: it is waited for whatever
        // the export's wait is, and its own result is reported.
        StubEnvironment stub(0, {}, 1500);
        // Same 200 ms wait, yet the import must return only after the 1500 ms stub has finished.
        const RegistryTransferResult result = ImportRegistryFile(file, StubOptions(200));
        QVERIFY(stub.Finished());
        QVERIFY2(result.Succeeded(), qPrintable(result.Message));
    }
    {
        // A slow import that fails: its exit code 4 and stderr text are expected even though 600
        // ms exceeds the 200 ms wait.
        StubEnvironment stub(4, "regedit: the key could not be written", 600);
        const RegistryTransferResult result = ImportRegistryFile(file, StubOptions(200));
        QCOMPARE(result.Code, 4);
        QVERIFY(result.Message.contains(QLatin1String("the key could not be written")));
    }
}

void TestRegistryTransfer::roundTripThroughTheRegistryEditor()
{
    // Uses the built editor, not the stub. The calls below pass no options, so the program
    // resolves the editor itself.
    const QString editor = BinDir() + QStringLiteral("/regedit");
    if (!QFileInfo(editor).isExecutable())
        QSKIP("The registry editor is not built yet");

    // The program's own resolution of "regedit.exe": beside the executable.
    qputenv("QUORVEX_APPDIR", QFile::encodeName(BinDir()));

    const QString inventory = QStringLiteral("Software\\Quorvex\\Inventory");
    const QString squads = QStringLiteral("Software\\Quorvex\\Squads");
    // Clears leftovers from earlier runs. The results are ignored because the keys may not exist
    // yet.
    RegDeleteKeyTree(HKEY_LOCAL_MACHINE, inventory);
    RegDeleteKeyTree(HKEY_LOCAL_MACHINE, squads);
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, inventory + QStringLiteral("\\Calderune"), QStringLiteral("7"), 3));
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, inventory + QStringLiteral("\\Nethrisse Starter"), QStringLiteral("2"), 1));
    // The key name contains an ampersand, quotes and spaces, and the Description value contains a
    // newline, a quote, a backslash and a percent sign. Each must survive export and import
    // unchanged.
    const QString squad = squads + QStringLiteral("\\Black & Blue \"Mk II\"");
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, squad, QStringLiteral("Faction"), QStringLiteral("Dravik")));
    QVERIFY(RegWriteString(HKEY_LOCAL_MACHINE, squad, QStringLiteral("Description"),
                           QStringLiteral("Line one.\nQuotes \" and back\\slashes; 100%.")));
    QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, squad + QStringLiteral("\\1"), QStringLiteral("Identifier"), 0x20124));

    const QString dir = WorkDir() + QStringLiteral("/round trip");
    QDir().mkpath(dir);
    // The file name includes a space in the directory and quotes in the name, to test argument
    // passing with the real editor.
    const QString inventoryFile = dir + QStringLiteral("/inventory \"copy\".reg");
    const QString squadsFile = dir + QStringLiteral("/squads.reg");
    QFile::remove(inventoryFile);
    QFile::remove(squadsFile);

    RegistryTransferResult result = ExportRegistryFile(1, inventoryFile);
    QVERIFY2(result.Succeeded(), qPrintable(result.FailureText(QStringLiteral("export"))));
    result = ExportRegistryFile(4, squadsFile);
    QVERIFY2(result.Succeeded(), qPrintable(result.FailureText(QStringLiteral("export"))));
    QVERIFY(QFileInfo(inventoryFile).size() > 0);

    // Both trees are deleted, and their absence is asserted, so the values read back below can
    // only have come from the import.
    QVERIFY(RegDeleteKeyTree(HKEY_LOCAL_MACHINE, inventory));
    QVERIFY(RegDeleteKeyTree(HKEY_LOCAL_MACHINE, squads));
    QVERIFY(!RegKeyExists(inventory));

    result = ImportRegistryFile(inventoryFile);
    QVERIFY2(result.Succeeded(), qPrintable(result.FailureText(QStringLiteral("import"))));
    result = ImportRegistryFile(squadsFile);
    QVERIFY2(result.Succeeded(), qPrintable(result.FailureText(QStringLiteral("import"))));

    int count = 0;
    QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, inventory + QStringLiteral("\\Calderune"), QStringLiteral("7"), &count));
    QCOMPARE(count, 3);
    QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, inventory + QStringLiteral("\\Nethrisse Starter"), QStringLiteral("2"), &count));
    QCOMPARE(count, 1);
    QString text;
    QVERIFY(RegReadString(HKEY_LOCAL_MACHINE, squad, QStringLiteral("Description"), &text, 768));
    QCOMPARE(text, QStringLiteral("Line one.\nQuotes \" and back\\slashes; 100%."));
    QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, squad + QStringLiteral("\\1"), QStringLiteral("Identifier"), &count));
    QCOMPARE(count, 0x20124);

    // The editor's own refusal comes back with its words.
    result = ImportRegistryFile(dir + QStringLiteral("/no such file.reg"));
    QVERIFY(!result.Succeeded());
    QVERIFY(!result.Message.isEmpty());
    QVERIFY2(!result.Message.contains(QLatin1String("exit code 0")), qPrintable(result.Message));
    qunsetenv("QUORVEX_APPDIR");
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestRegistryTransfer)
#include "tst_registrytransfer.moc"
