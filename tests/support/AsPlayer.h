#pragma once
// A row about what a player meets (a store or a folder the player may not
// write) proves nothing when the super-user runs it: no mode bits stop the
// super-user. Where the suite runs as the super-user (a fresh machine, CI),
// such a row runs in a copy of the test program as an ordinary user, started
// through util-linux's setpriv, in a scratch folder that user owns; the row
// passes here when it passed there, and fails with that copy's output when
// it did not. Run as a user, the row runs here as it stands.
//
//     void TestX::readOnlyStore()
//     {
//         QV_RUN_ROW_AS_PLAYER();
//         ... the row's work ...
//     }
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvtest {

// The user a row runs as where the suite runs as the super-user.
inline constexpr const char kPlayerUser[] = "nobody";
inline constexpr const char kPlayerGroup[] = "nogroup";

// True when this row was run (and judged) in a copy of the program as a
// player, so that the caller returns at once; false when the caller runs it
// itself: it is no super-user, or it is that copy.
inline bool runRowAsPlayerElsewhere(const char* file, int line)
{
    if (::geteuid() != 0 || qEnvironmentVariableIsSet("QUORVEX_TEST_AS_PLAYER"))
        return false;
    const auto fail = [&](const QString& why) {
        QTest::qFail(qPrintable(why), file, line);
        return true;
    };
    const passwd* user = ::getpwnam(kPlayerUser);
    if (!user || user->pw_uid == 0)
        return fail(QStringLiteral("no user \"%1\" to run the row as").arg(QLatin1String(kPlayerUser)));
    const group* players = ::getgrnam(kPlayerGroup);
    const gid_t gid = players ? players->gr_gid : user->pw_gid;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        return fail(QStringLiteral("setpriv (util-linux) is needed to run the row as a player"));

    // The copy's own world, in a folder the player owns: its temporary
    // files, store, settings and runtime folder.
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/qv-player-XXXXXX"));
    if (!scratch.isValid() || ::chown(QFile::encodeName(scratch.path()).constData(), user->pw_uid, gid) != 0
        || ::chmod(QFile::encodeName(scratch.path()).constData(), 0700) != 0)
        return fail(QStringLiteral("no scratch folder for the player"));
    const QString home = scratch.path();

    // The program's command line: a program of an area's tests takes the
    // test's name first, which QtTest never sees.
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("the program's command line cannot be read"));
    QList<QByteArray> argv = cmdline.readAll().split('\0');
    if (!argv.isEmpty() && argv.last().isEmpty())
        argv.removeLast();
    QStringList arguments{QStringLiteral("--reuid=%1").arg(user->pw_uid), QStringLiteral("--regid=%1").arg(gid),
                          QStringLiteral("--clear-groups"), QStringLiteral("--"),
                          QCoreApplication::applicationFilePath()};
    if (argv.size() == QCoreApplication::arguments().size() + 1)
        arguments << QString::fromLocal8Bit(argv.at(1));
    const QString function = QString::fromUtf8(QTest::currentTestFunction());
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    arguments << function + (tag.isEmpty() ? QString() : QLatin1Char(':') + tag);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVEX_TEST_AS_PLAYER"), QStringLiteral("1"));
    env.insert(QStringLiteral("QUORVEX_TEST_RUN"), home);
    env.insert(QStringLiteral("QUORVEX_TEST_WORKDIR"), home + QStringLiteral("/work"));
    env.insert(QStringLiteral("QUORVEX_REGISTRY"), home + QStringLiteral("/work/registry.db"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("TMPDIR"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("USER"), QString::fromLocal8Bit(user->pw_name));
    env.insert(QStringLiteral("LOGNAME"), QString::fromLocal8Bit(user->pw_name));
    QProcess copy;
    copy.setProcessEnvironment(env);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.setWorkingDirectory(home);
    copy.start(setpriv, arguments);
    if (!copy.waitForStarted(-1) || !copy.waitForFinished(-1))
        return fail(QStringLiteral("the copy run as %1 did not run: %2")
                        .arg(QLatin1String(kPlayerUser), copy.errorString()));
    const QString said = QString::fromLocal8Bit(copy.readAll());
    // The row itself passed: not skipped there, and not left out.
    const bool passed = copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0
                        && said.contains(QStringLiteral(" 0 failed, 0 skipped"))
                        && said.contains(QRegularExpression(QStringLiteral("PASS   : \\S+::%1\\(%2\\)")
                                                                .arg(QRegularExpression::escape(function),
                                                                     QRegularExpression::escape(tag))));
    if (!passed)
        return fail(QStringLiteral("run as %1 (%2):\n%3")
                        .arg(QLatin1String(kPlayerUser), arguments.mid(4).join(QLatin1Char(' ')), said));
    return true;
}

} // namespace qvtest

// Runs the current row as a player in a copy of the program where this one
// runs as the super-user, and returns from the row with that copy's outcome.
#define QV_RUN_ROW_AS_PLAYER()                                                  \
    do {                                                                        \
        if (qvtest::runRowAsPlayerElsewhere(__FILE__, __LINE__))                \
            return;                                                             \
    } while (false)
