// One running copy per session: a second start hands over to the first and
// ends, between real processes.
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <csignal>
#include <cstdio>

namespace {

// The copy this test starts: "second" when another copy answered, else
// "listening", then "activated" once asked to come to the front. With
// --busy it keeps its main thread busy for a while after it starts to
// listen, as the program does while the catalogue loads.
int runCopy(int argc, char** argv)
{
    const bool busy = argc > 2 && qstrcmp(argv[2], "--busy") == 0;
    QApplication app(argc, argv);
    qv::SingleInstance instance(QStringLiteral("TApplication.Test"), QStringLiteral("Title"));
    if (instance.activateRunningInstance()) {
        std::printf("second\n");
        return 3;
    }
    if (!instance.listen()) {
        std::printf("cannot listen\n");
        return 4;
    }
    QObject::connect(&instance, &qv::SingleInstance::activationRequested, &app, [] {
        std::printf("activated\n");
        std::fflush(stdout);
        QTimer::singleShot(100, qApp, &QCoreApplication::quit);
    });
    std::printf("listening\n");
    std::fflush(stdout);
    if (busy)
        QThread::sleep(6);
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    return app.exec();
}

bool waitForLine(QProcess& p, const QByteArray& line, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (p.canReadLine() && p.readLine().trimmed() == line)
            return true;
        p.waitForReadyRead(100);
        if (p.state() == QProcess::NotRunning && !p.canReadLine())
            return false;
    }
    return false;
}

} // namespace

class TstSingleInstance : public QObject {
    Q_OBJECT

    QString m_self;

    void startCopy(QProcess& p, const QStringList& extra = {})
    {
        p.setProgram(m_self);
        p.setArguments(QStringList{QStringLiteral("--copy")} + extra);
        p.start();
        QVERIFY(p.waitForStarted());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_self = QCoreApplication::applicationFilePath();
    }

    // Brought to the front, a minimised window comes back in the state it
    // had before: maximised when it was.
    void frontRestoresTheStateBeforeMinimising()
    {
        for (const bool maximised : {true, false}) {
            QWidget window;
            window.resize(300, 200);
            if (maximised)
                window.showMaximized();
            else
                window.show();
            window.showMinimized();
            QVERIFY(window.isMinimized());
            qv::bringToFront(&window);
            QVERIFY(!window.isMinimized());
            QVERIFY(window.isVisible());
            QCOMPARE(window.isMaximized(), maximised);
        }
    }

    void secondCopyHandsOverAndEnds()
    {
        QProcess first;
        startCopy(first);
        QVERIFY(waitForLine(first, "listening"));

        QProcess second;
        startCopy(second);
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 3);
        QCOMPARE(second.readAll().trimmed(), QByteArray("second"));

        QVERIFY(waitForLine(first, "activated"));
        QVERIFY(first.waitForFinished(30000));
    }

    // A copy still busy starting up answers at once; the later copy must not
    // give up, take the socket over and run beside it.
    void busyCopyStillAnswers()
    {
        QProcess first;
        startCopy(first, {QStringLiteral("--busy")});
        QVERIFY(waitForLine(first, "listening"));

        QProcess second;
        startCopy(second);
        QVERIFY(second.waitForFinished(40000));
        QCOMPARE(second.readAll().trimmed(), QByteArray("second"));
        QCOMPARE(second.exitCode(), 3);

        // The request reaches the first copy once its main thread is free.
        QVERIFY(waitForLine(first, "activated", 40000));
        QVERIFY(first.waitForFinished(30000));
    }

    void copyThatDiedLeavesNoLock()
    {
        QProcess first;
        startCopy(first);
        QVERIFY(waitForLine(first, "listening"));
        ::kill(pid_t(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished(5000));

        // The socket file stays behind, but nobody answers on it.
        QProcess next;
        startCopy(next);
        QVERIFY(waitForLine(next, "listening"));
        next.kill();
        next.waitForFinished(5000);
    }

    void namesFollowTheInstanceVariable()
    {
        // The later cases run under this test's own name again, so a test
        // in another build tree never answers them.
        const bool wasSet = qEnvironmentVariableIsSet("QUORVEX_INSTANCE_NAME");
        const QByteArray own = qgetenv("QUORVEX_INSTANCE_NAME");
        const auto restore = qScopeGuard([wasSet, own] {
            if (wasSet)
                qputenv("QUORVEX_INSTANCE_NAME", own);
            else
                qunsetenv("QUORVEX_INSTANCE_NAME");
        });
        const QString a = qv::SingleInstance::nameFor(QStringLiteral("C"), QStringLiteral("T"));
        qputenv("QUORVEX_INSTANCE_NAME", "other/name");
        const QString b = qv::SingleInstance::nameFor(QStringLiteral("C"), QStringLiteral("T"));
        qunsetenv("QUORVEX_INSTANCE_NAME");
        const QString c = qv::SingleInstance::nameFor(QStringLiteral("C"), QStringLiteral("T"));
        const QString d = qv::SingleInstance::nameFor(QStringLiteral("C"), QStringLiteral("Other title"));
        QVERIFY(a != b);
        QVERIFY(c != d);
        QVERIFY(b.endsWith(QStringLiteral("/other_name.instance")));
    }

    // The real program: a second start ends at once while the first runs on.
    void programStartsOnce()
    {
        const QString bin = qEnvironmentVariable("QUORVEX_BIN_DIR") + QStringLiteral("/Quorvex");
        if (!QFile::exists(bin))
            QSKIP("Quorvex is not built");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString work = qEnvironmentVariable("QUORVEX_TEST_WORKDIR", QDir::tempPath());
        QDir().mkpath(work + QStringLiteral("/app"));
        env.insert(QStringLiteral("QUORVEX_APPDIR"), work + QStringLiteral("/app"));
        env.insert(QStringLiteral("QUORVEX_INSTANCE_NAME"), QStringLiteral("tst-program-%1").arg(QCoreApplication::applicationPid()));
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(bin, {});
        QVERIFY(first.waitForStarted());
        // Wait until the first copy answers.
        qputenv("QUORVEX_INSTANCE_NAME", env.value(QStringLiteral("QUORVEX_INSTANCE_NAME")).toUtf8());
        qv::SingleInstance probe(QStringLiteral("x"), QStringLiteral("y"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(probe.serverName()), 40000);

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(bin, {});
        QVERIFY(second.waitForFinished(40000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        if (!first.waitForFinished(5000))
            first.kill();
        first.waitForFinished(5000);
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--copy") == 0)
        return runCopy(argc, argv);
    QApplication app(argc, argv);
    TstSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SingleInstance.moc"
