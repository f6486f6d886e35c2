// The benches' scratch world: a bench run by hand on a player's machine
// writes its store and its files in a folder of its own, never in the
// store the environment names, nor anywhere in the home folder. A bench is
// not a test, so the world is started here as a bench starts it: first
// thing in a program of its own, whose writes the test then looks for.
#include "bench/BenchSupport.h"
#include "platform/store/Registry.h"
#include "platform/system/SystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {

// The bench's side: the world, then what a bench does with it, a setting
// written to the store and a file written to the data folder. Prints where
// each went.
int runBench(int argc, char** argv)
{
    const bench::ScratchWorld world;
    QCoreApplication app(argc, argv);
    const auto line = [](const char* what, const QString& path) {
        std::printf("%s %s\n", what, QFile::encodeName(path).constData());
    };
    line("scratch", world.path());
    line("registry", qEnvironmentVariable("QUORVEX_REGISTRY"));
    qv::RegistryStore& store = qv::RegistryStore::instance();
    line("store", store.path());
    line("data", qv::userDataDirectory());
    const bool setting = store.writeValue(QStringLiteral("Software\\Quorvex"), QStringLiteral("Language"),
                                          qv::RegDword, qv::regDwordData(2));
    QFile file(qv::userDataDirectory() + QStringLiteral("/bench.qvc"));
    const bool written = file.open(QIODevice::WriteOnly) && file.write("[Bench]\n") == 8;
    file.close();
    std::printf("written %d %d\n", setting ? 1 : 0, written ? 1 : 0);
    return 0;
}

// Every file and folder under `dir`, relative to it.
QStringList contents(const QString& dir)
{
    QStringList found;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(dir).relativeFilePath(it.next());
    return found;
}

} // namespace

class TstBenchWorld : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The player's settings as a bench may meet them: a store named by the
    // environment or none, a program folder forced on the data or not.
    void benchWritesOnlyItsOwnWorld_data()
    {
        QTest::addColumn<bool>("playerStore");
        QTest::addColumn<bool>("programFolder");
        QTest::newRow("store in the home folder") << false << false;
        QTest::newRow("store named by the environment") << true << false;
        QTest::newRow("program folder named") << false << true;
        QTest::newRow("both named") << true << true;
    }
    void benchWritesOnlyItsOwnWorld()
    {
        QFETCH(bool, playerStore);
        QFETCH(bool, programFolder);
        QTemporaryDir home;
        QTemporaryDir temporary;   // where the world's scratch folder is made
        QTemporaryDir player;      // the player's store and program folder, outside home
        QVERIFY(home.isValid() && temporary.isValid() && player.isValid());
        const QString playerStorePath = player.filePath(QStringLiteral("registry.db"));
        const QString playerProgram = player.filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(playerProgram));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("TMPDIR"), temporary.path());
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                 "QUORVEX_REGISTRY", "QUORVEX_APPDIR"})
            env.remove(QString::fromLatin1(name));
        if (playerStore)
            env.insert(QStringLiteral("QUORVEX_REGISTRY"), playerStorePath);
        if (programFolder)
            env.insert(QStringLiteral("QUORVEX_APPDIR"), playerProgram);
        QProcess bench;
        bench.setProcessEnvironment(env);
        bench.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        bench.start(QCoreApplication::applicationFilePath(), qvtest::selfArguments({QStringLiteral("--bench-world")}));
        QVERIFY(bench.waitForFinished(60000));
        QCOMPARE(bench.exitStatus(), QProcess::NormalExit);
        QCOMPARE(bench.exitCode(), 0);

        QMap<QString, QString> said;
        for (const QByteArray& line : bench.readAllStandardOutput().split('\n')) {
            const qsizetype space = line.indexOf(' ');
            if (space > 0)
                said.insert(QString::fromLatin1(line.left(space)), QFile::decodeName(line.mid(space + 1)));
        }
        const QString scratch = said.value(QStringLiteral("scratch"));
        QVERIFY2(scratch.startsWith(temporary.path() + QLatin1Char('/')), qPrintable(scratch));
        // The store the environment names, the store opened and the data
        // folder are all the world's own.
        for (const char* what : {"registry", "store", "data"}) {
            const QString path = said.value(QString::fromLatin1(what));
            QVERIFY2(path == scratch || path.startsWith(scratch + QLatin1Char('/')),
                     qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(what), path)));
        }
        QCOMPARE(said.value(QStringLiteral("written")), QStringLiteral("1 1"));
        // Nothing landed in the home folder or with the player's files, and
        // the world went with the bench.
        QCOMPARE(contents(home.path()), QStringList());
        QCOMPARE(contents(player.path()), QStringList{QStringLiteral("program")});
        QCOMPARE(contents(temporary.path()), QStringList());
    }
};

int benchWorldMain(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--bench-world") == 0)
        return runBench(argc, argv);
    QCoreApplication app(argc, argv);
    TstBenchWorld test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace QV_UNIT

QV_TEST_OWN_MAIN(benchWorldMain)

#include "tst_benchworld.moc"
