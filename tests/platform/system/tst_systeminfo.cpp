#include "platform/system/SystemInfo.h"

#include <QFileInfo>
#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace qv;

namespace {
QStringList g_lines;
void capture(const QString& line) { g_lines << line; }
} // namespace

class TestSystemInfo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void versionHasFourNumbers()
    {
        QCOMPARE(fileVersion(), QString("1.0.0.0"));
    }

    void executableFacts()
    {
        // The running program's own file name, whichever test program runs it.
        QCOMPARE(executableFileName(), QFileInfo(QString::fromLocal8Bit(QTest::currentAppName())).fileName());
        const QString dir = applicationDirectory();
        QVERIFY(!dir.endsWith('/'));
        QVERIFY(QFileInfo::exists(dir + '/' + executableFileName()));
        QCOMPARE(executableFileDate(), QFileInfo(dir + '/' + executableFileName()).lastModified());
    }

    void applicationDirectoryOverride()
    {
        qputenv("QUORVEX_APPDIR", "/srv/quorvex/");
        QCOMPARE(applicationDirectory(), QString("/srv/quorvex"));
        qunsetenv("QUORVEX_APPDIR");
        QCOMPARE(applicationDirectory(), QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
    }

    // The player's files sit beside the registry store, away from what the
    // program ships; the application directory override moves both.
    void userFilesBesideTheRegistryStore()
    {
        const QByteArray store = qgetenv("QUORVEX_REGISTRY");
        qputenv("QUORVEX_REGISTRY", "/home/player/.local/share/Quorvex/registry.db");
        QCOMPARE(userDataDirectory(), QString("/home/player/.local/share/Quorvex"));
        QVERIFY(userDataDirectory() != applicationDirectory());
        qputenv("QUORVEX_APPDIR", "/srv/quorvex/");
        QCOMPARE(userDataDirectory(), QString("/srv/quorvex"));
        qunsetenv("QUORVEX_APPDIR");
        qputenv("QUORVEX_REGISTRY", store);
    }

    void machineFacts()
    {
        QVERIFY(!computerName().isEmpty());
        // Not a system of the Windows NT line.
        QCOMPARE(windowsVersion().platformId, 0u);
        // Every machine this runs on has more than 16 MiB.
        QVERIFY(totalPhysicalMemory() > 16ull * 1024 * 1024);
        QCOMPARE(totalPhysicalMemory() % 1024, 0ull);
    }

    void debugOutputGoesToSink()
    {
        setDebugOutputSink(capture);
        debugOutput("[Quorvex] first\n");
        debugOutput("[Quorvex] second\n");
        setDebugOutputSink(nullptr);
        debugOutput("[Quorvex] to standard error\n");
        QCOMPARE(g_lines, QStringList({"[Quorvex] first\n", "[Quorvex] second\n"}));
    }
};

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestSystemInfo)
#include "tst_systeminfo.moc"
