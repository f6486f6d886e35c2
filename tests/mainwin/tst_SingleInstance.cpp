// One running copy per session: a second start hands over to the first and
// ends, between real processes; while the first is still ending, the second
// waits for it and runs.
#include "mainwin/ProgramEntry.h"
#include "mainwin/mainform.h"
#include "platform/widgets/Dialogs.h"
#include "platform/app/QvApplication.h"
#include "model/Settings.h"
#include "platform/store/Registry.h"
#include "platform/app/SingleInstance.h"
#include "tests/support/StoreFaults.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// The copy this test starts: "second" when another copy took the request,
// "gave up" when a copy still ending did not end in time, else "listening",
// then "activated" once asked to come to the front. With --busy it keeps its
// main thread busy for a while after it starts to listen, as the program
// does while the catalogue loads; with --ending MS it is a copy whose window
// has gone and that takes MS milliseconds more to end.
int runCopy(int argc, char** argv)
{
    const bool busy = argc > 2 && qstrcmp(argv[2], "--busy") == 0;
    const int endingMs = argc > 3 && qstrcmp(argv[2], "--ending") == 0 ? std::atoi(argv[3]) : -1;
    QApplication app(argc, argv);
    qv::SingleInstance instance(QStringLiteral("TApplication.Test"), QStringLiteral("Title"));
    switch (qv::claimSingleInstance(instance, 20000, [] { return false; })) {
    case qv::StartDecision::HandedOver:
        std::printf("second\n");
        return 3;
    case qv::StartDecision::GaveUp:
        std::printf("gave up\n");
        return 5;
    case qv::StartDecision::Run:
        break;
    }
    if (!QFile::exists(instance.serverName())) {
        std::printf("cannot listen\n");
        return 4;
    }
    QObject::connect(&instance, &qv::SingleInstance::activationRequested, &app, [] {
        std::printf("activated\n");
        std::fflush(stdout);
        QTimer::singleShot(100, qApp, &QCoreApplication::quit);
    });
    if (endingMs >= 0) {
        instance.setEnding();
        std::printf("ending\n");
        std::fflush(stdout);
        QThread::msleep(ulong(endingMs));
        return 0;
    }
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

    // A world of the real program's own, made anew as `name` in the test's
    // work folder: a program folder and a store. Empty when it cannot be made.
    static QString freshProgramWorld(const QString& name)
    {
        const QString work = qEnvironmentVariable("QUORVEX_TEST_WORKDIR", QDir::tempPath()) + QLatin1Char('/') + name;
        QDir(work).removeRecursively();
        return QDir().mkpath(work + QStringLiteral("/app")) ? work : QString();
    }

    // Sets `p` to run the real program in the world `work`, under an
    // instance name no other run of the test shares, its errors passed on.
    void setUpProgram(QProcess& p, const QString& work, const QStringList& arguments) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORVEX_APPDIR"), work + QStringLiteral("/app"));
        env.insert(QStringLiteral("QUORVEX_REGISTRY"), work + QStringLiteral("/registry.db"));
        env.insert(QStringLiteral("QUORVEX_INSTANCE_NAME"), QStringLiteral("tst-%1-%2")
                                                                 .arg(QFileInfo(work).fileName())
                                                                 .arg(QCoreApplication::applicationPid()));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setProgram(m_self);
        p.setArguments(arguments);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_self = QCoreApplication::applicationFilePath();
    }

    // A run of the test leaves nothing behind: the sockets of the copies it
    // killed outright go with each case (the socket of the test's own name,
    // and those named after this process).
    void cleanup()
    {
        qv::SingleInstance own(QStringLiteral("TApplication.Test"), QStringLiteral("Title"));
        if (QFile::exists(own.serverName()) && own.askRunningInstance(300) == qv::SingleInstance::Answer::None)
            QFile::remove(own.serverName());
        const QDir runtime = QFileInfo(own.serverName()).absolutePath();
        const QString ours = QStringLiteral("*-%1.instance").arg(QCoreApplication::applicationPid());
        for (const QString& name : runtime.entryList({ours}, QDir::System | QDir::Files | QDir::Hidden))
            QFile::remove(runtime.filePath(name));
    }

    // A copy asked to end by a signal (a logout, `kill`) takes its socket
    // with it, as a copy that closes does.
    void copyEndedBySignalTakesItsSocket_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("terminate") << int(SIGTERM);
        QTest::newRow("interrupt") << int(SIGINT);
        QTest::newRow("hang-up") << int(SIGHUP);
    }

    void copyEndedBySignalTakesItsSocket()
    {
        QFETCH(int, signal);
        const QString socket = qv::SingleInstance(QStringLiteral("TApplication.Test"), QStringLiteral("Title")).serverName();
        QProcess copy;
        startCopy(copy);
        const auto stop = qScopeGuard([&copy] {
            copy.kill();
            copy.waitForFinished(5000);
        });
        QVERIFY(waitForLine(copy, "listening"));
        QVERIFY(QFile::exists(socket));
        ::kill(pid_t(copy.processId()), signal);
        QVERIFY(copy.waitForFinished(5000));
        // Ended by the signal, as before.
        QCOMPARE(copy.exitStatus(), QProcess::CrashExit);
        QVERIFY2(!QFile::exists(socket), qPrintable(socket));
    }

    // A copy started to ignore hang-ups (under nohup, so that it outlives
    // the terminal) goes on at one, and still answers a second start.
    void copyStartedUnderNohupOutlivesAHangUp()
    {
        const QString nohup = QStandardPaths::findExecutable(QStringLiteral("nohup"));
        QVERIFY2(!nohup.isEmpty(), "nohup (coreutils) is not on the PATH");
        const QString socket = qv::SingleInstance(QStringLiteral("TApplication.Test"), QStringLiteral("Title")).serverName();
        QProcess copy;
        copy.setProgram(nohup);
        copy.setArguments({m_self, QStringLiteral("--copy")});
        copy.start();
        QVERIFY(copy.waitForStarted());
        const auto stop = qScopeGuard([&copy] {
            copy.kill();
            copy.waitForFinished(5000);
        });
        QVERIFY(waitForLine(copy, "listening"));
        // nohup runs the program in its own place: the same process.
        ::kill(pid_t(copy.processId()), SIGHUP);
        // A copy that took the hang-up would have ended before it could
        // read the request: a pending signal acts before the call returns.
        QCOMPARE(qv::SingleInstance(QStringLiteral("TApplication.Test"), QStringLiteral("Title")).askRunningInstance(),
                 qv::SingleInstance::Answer::Running);
        QVERIFY(waitForLine(copy, "activated"));
        QVERIFY(copy.waitForFinished(30000));
        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        QVERIFY2(!QFile::exists(socket), qPrintable(socket));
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

    // A copy whose window has gone and that is still ending: a later start
    // waits for it to end and runs, rather than handing over to a copy that
    // will never show a window again.
    void startWaitsForACopyThatIsEnding()
    {
        QProcess first;
        startCopy(first, {QStringLiteral("--ending"), QStringLiteral("1500")});
        QVERIFY(waitForLine(first, "ending"));

        QProcess second;
        startCopy(second);
        QVERIFY(waitForLine(second, "listening"));
        QVERIFY(first.waitForFinished(5000));
        second.kill();
        second.waitForFinished(5000);
    }

    // One that does not end is said so each time the wait passes: the start
    // waits again or gives up, and never takes the socket from it.
    void startSaysWhyWhileACopyDoesNotEnd()
    {
        QProcess first;
        startCopy(first, {QStringLiteral("--ending"), QStringLiteral("60000")});
        const auto stop = qScopeGuard([&first] {
            first.kill();
            first.waitForFinished(5000);
        });
        QVERIFY(waitForLine(first, "ending"));

        qv::SingleInstance instance(QStringLiteral("TApplication.Test"), QStringLiteral("Title"));
        int asked = 0;
        QElapsedTimer waited;
        waited.start();
        // Asked twice: waits again the first time, gives up the second.
        const qv::StartDecision decision = qv::claimSingleInstance(instance, 300, [&] { return ++asked < 2; });
        QVERIFY(decision == qv::StartDecision::GaveUp);
        QCOMPARE(asked, 2);
        QVERIFY(waited.elapsed() >= 600);
        QCOMPARE(first.state(), QProcess::Running);
        QVERIFY(qv::SingleInstance(QStringLiteral("TApplication.Test"), QStringLiteral("Title")).askRunningInstance()
                == qv::SingleInstance::Answer::Ending);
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

    // The real program, closed while another program holds its store's
    // write lock: its window stays up while it waits and then says what it
    // could not save; a start meanwhile neither ends silently nor runs
    // beside it, but waits for it to end and then shows its own window.
    void programClosedWhileStoreHeld()
    {
        const QString work = freshProgramWorld(QStringLiteral("held-at-exit"));
        QVERIFY(!work.isEmpty());
        const QString store = work + QStringLiteral("/registry.db");
        const auto flag = [&work](const char* name) { return work + QLatin1Char('/') + QLatin1String(name); };
        const auto raise = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly);
        };
        QProcess first;
        QProcess second;
        const auto stop = qScopeGuard([&] {
            for (QProcess* p : {&first, &second}) {
                if (QTest::currentTestFailed())
                    qWarning("%s said: %s", p == &first ? "first" : "second", p->readAll().constData());
                p->kill();
                p->waitForFinished(5000);
            }
        });
        setUpProgram(first, work, {QStringLiteral("--program"), flag("close-first"), flag("answer-first")});
        setUpProgram(second, work, {QStringLiteral("--program"), flag("close-second"), flag("answer-second")});
        first.start();
        QVERIFY(waitForLine(first, "shown", 60000));
        // What the start does after its window shows is over.
        QTest::qWait(1000);

        std::optional<qvtest::HeldWriteLock> lock(std::in_place, store);
        QVERIFY(lock->isHeld());
        QVERIFY(raise(flag("close-first")));
        // The first run is closing: the window waits for the lock.
        QVERIFY(waitForLine(first, "waiting for the store", 60000));
        second.start();
        QVERIFY(second.waitForStarted());
        QTest::qWait(1500);
        QVERIFY2(second.state() == QProcess::Running, "the second start ended while the first was closing");

        // The first run says what it could not save and waits for the answer.
        QVERIFY(waitForLine(first, "asked", 60000));
        QTRY_VERIFY_WITH_TIMEOUT(first.canReadLine(), 10000);
        const QByteArray box = first.readLine().trimmed();
        QVERIFY2(box.contains("could not be saved") && box.contains("did not let go"), box.constData());
        QCOMPARE(second.state(), QProcess::Running);

        // Closed without saving: it ends, and the second start shows its window.
        lock.reset();
        QVERIFY(raise(flag("answer-first")));
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitCode(), 0);
        QVERIFY(waitForLine(second, "shown", 60000));
        QVERIFY(raise(flag("close-second")));
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(!second.readAll().contains("asked"));
    }

    // The real program, closed while its start still loads the catalogue
    // (the start lets events through while its please-wait box paints): it
    // ends, rather than staying on without a window where a later start
    // finds a running copy with nothing to show. What it keeps is what a
    // normal close of that start keeps: a first start opens maximised, and
    // maximised is kept as no bounds, not the size the window had before
    // the start placed it.
    void programClosedWhileLoading()
    {
        const QString work = freshProgramWorld(QStringLiteral("closed-loading"));
        QVERIFY(!work.isEmpty());
        QProcess program;
        const auto stop = qScopeGuard([&program] {
            if (QTest::currentTestFailed())
                qWarning("the program said: %s", program.readAll().constData());
            program.kill();
            program.waitForFinished(5000);
        });
        setUpProgram(program, work, {QStringLiteral("--program-closed-at-load")});
        program.start();
        QVERIFY(waitForLine(program, "closed while loading", 60000));
        QVERIFY2(program.waitForFinished(20000), "the program runs on with no window");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QByteArray said = program.readAll();
        QVERIFY2(said.contains("no bounds"), said.constData());
    }
};

// The real program's run, with the player's part scripted: "shown" once the
// main window is up; the window closes once the file CLOSE exists; a box
// about what could not be saved is printed after "asked" and answered No
// once the file ANSWER exists; every other box is answered at once.
int runProgram(char** argv)
{
    const QString closeFlag = QString::fromLocal8Bit(argv[2]);
    const QString answerFlag = QString::fromLocal8Bit(argv[3]);
    int argc = 1;
    qv::QvApplication app(argc, argv);
    qv::RegistryStore::setBusyTimeout(3000);
    // A start that waits for an earlier run still closing waits on, as
    // long as the machine takes to end that run.
    qv::setDialogScript({[answerFlag](const qv::ShownBox& box) {
                             if (box.text.contains(QStringLiteral("earlier run is still closing")))
                                 return int(qv::IdYes);
                             if (!box.text.contains(QStringLiteral("could not be saved")))
                                 return int(qv::IdNo);
                             QString line = box.text;
                             line.replace(QLatin1Char('\n'), QLatin1Char(' '));
                             std::printf("asked\n%s\n", line.toUtf8().constData());
                             std::fflush(stdout);
                             QDeadlineTimer deadline(60000);
                             while (!QFile::exists(answerFlag) && !deadline.hasExpired())
                                 QTest::qWait(20);
                             return int(qv::IdNo);
                         },
                         {}});
    // "waiting for the store" each time a wait for another program's lock
    // begins, told to the program's own observer as well.
    qv::RegistryStore::setWaitObserver([told = qv::RegistryStore::waitObserver()](bool waiting) {
        if (waiting) {
            std::printf("waiting for the store\n");
            std::fflush(stdout);
        }
        if (told)
            told(waiting);
    });
    bool shown = false;
    bool closed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TForm1* form = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TForm1*>(w))
                form = f;
        // Up once the start is over and the run's own loop turns: the
        // start paints its please-wait box between steps, and this timer
        // fires there too.
        if (!form || !form->isVisible() || QThread::currentThread()->loopLevel() == 0)
            return;
        if (!shown) {
            shown = true;
            std::printf("shown\n");
            std::fflush(stdout);
        }
        if (!closed && QFile::exists(closeFlag)) {
            closed = true;
            form->close();
        }
    });
    watch.start(50);
    return RunQuorvex();
}

// Posts a close of the main window the first time the please-wait box shows.
class CloseAtPleaseWait : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_closed || event->type() != QEvent::Show || watched->objectName() != QLatin1String("SplashDialogBox"))
            return false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* form = qobject_cast<TForm1*>(w)) {
                m_closed = true;
                std::printf("closed while loading\n");
                std::fflush(stdout);
                QMetaObject::invokeMethod(form, &QWidget::close, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    bool m_closed = false;
};

// The real program's run, closed by the player the first time the start
// lets events through while it loads: the close is posted as the please-wait
// box shows. Every box is answered at once. Once the run is over, says
// whether window bounds are stored.
int runProgramClosedAtLoad(int argc, char** argv)
{
    qv::QvApplication app(argc, argv);
    qv::setDialogScript({});
    CloseAtPleaseWait watch;
    app.installEventFilter(&watch);
    const int code = RunQuorvex();
    Settings::WindowBounds bounds;
    std::printf("%s\n", Settings::ReadWindowBounds(&bounds) ? "bounds stored" : "no bounds");
    return code;
}

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--copy") == 0)
        return runCopy(argc, argv);
    if (argc > 3 && qstrcmp(argv[1], "--program") == 0)
        return runProgram(argv);
    if (argc > 1 && qstrcmp(argv[1], "--program-closed-at-load") == 0) {
        int programArgc = 1;
        return runProgramClosedAtLoad(programArgc, argv);
    }
    QApplication app(argc, argv);
    TstSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SingleInstance.moc"
