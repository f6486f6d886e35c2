// Start-up figures: the program started with the whole catalogue (every set,
// the starships, packs, promotions, the Tavrelline collection and the media,
// that is "Exclude Promos" and "Exclude Tavrelline" off) and 200 custom
// miniatures in the player's data folder, up to a usable window: shown, the
// list filled and painted, the event queue drained. Beside it, the floor: a
// bare Qt Widgets list window of as many rows and columns at the same window
// size, a program of its own (bench_startup_floor) that links Qt Widgets only.
//
// Each start is a process of its own (this program run again with --child),
// so every run pays what a real start pays: loading the libraries, reading
// the string tables, decoding the pictures. Both end the moment they are
// usable. Per start: the time from the spawn to the usable window, from the
// child's main() to it, the peak resident memory (VmHWM) at that moment, and
// how much of the program's code is resident then.
// With a display the starts run on it (the X server) and on the offscreen
// platform; without one, offscreen only.
//
// Goals: at most 1.3 times the floor's instructions (or, without --callgrind,
// its time from the spawn) and 1.2 times its peak memory.
//
// Run from build/bin: bench_startup [rounds] [--callgrind]. --callgrind also
// counts the instructions of one start of each under valgrind's callgrind,
// when valgrind is installed. To profile one start by hand:
//   bench_startup --prepare DIR     (the settings and customs, into DIR)
//   export QUORVEX_REGISTRY=DIR/registry.db
//   valgrind --tool=callgrind bench_startup --child program
//   ... bench_startup_floor ROWS COLUMNS WIDTH HEIGHT
// With QUORVEX_BENCH_SMAPS=FILE set, a start (the program's or the floor's)
// copies its mappings at the usable moment into FILE: the resident memory
// of each library, of the program file and of the heap, to compare by hand.
#include "BenchCustoms.h"
#include "StartupChild.h"
#include "catalogue/CatalogueStore.h"
#include "mainwin/mainform.h"
#include "model/CustomFiles.h"
#include "model/Settings.h"
#include "platform/Dialogs.h"
#include "platform/QvApplication.h"
#include "platform/SingleInstance.h"
#include "platform/TListView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kCustoms = 200;
constexpr int kDesignWidth = 1123;
constexpr int kDesignHeight = 568;
constexpr double kInstructionGoal = 1.3;
constexpr double kMemoryGoal = 1.2;

int visibleColumns(const QTreeWidget* list)
{
    int shown = 0;
    for (int c = 0; c < list->columnCount(); ++c)
        shown += !list->isColumnHidden(c) && list->header()->sectionSize(c) > 0 ? 1 : 0;
    return shown;
}

// The program's start as main() makes it, the running-copy check included.
int programChild(int argc, char** argv, const QElapsedTimer& sinceMain)
{
    benchchild::quietOffscreenNotes();
    qv::QvApplication app(argc, argv);
    qv::SingleInstance instance(QStringLiteral("TApplication.Quorvex"), qv::applicationTitle());
    if (instance.activateRunningInstance()) {
        std::fprintf(stderr, "another copy answered\n");
        return 1;
    }
    instance.listen();
    // A box at start would wait for a click: record it instead, and say so.
    qv::setDialogScript({});
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QStringLiteral("Quorvex"));
    auto form = std::make_unique<TForm1>();
    form->show();
    auto* list = form->findChild<TListView*>(QStringLiteral("TheListView"));
    if (!list)
        return 1;
    benchchild::runUntilUsable(list);
    benchchild::reportUsable(sinceMain, list->RowCount(), visibleColumns(list), int(qv::shownBoxes().size()),
                             form->size(), form->isMaximized());
    CatalogueStore& store = form->Store();
    int customs = 0;
    for (const auto& r : store.Miniatures())
        customs += r && r->IsCustom ? 1 : 0;
    std::printf("catalogue %d miniatures (%d custom), %d starships, %d media\n", int(store.Miniatures().Count()),
                customs, int(store.Starships().Count()), int(store.Media().Count()));
    benchchild::endNow();
}

// The player's folder of the bench: promotions and the Tavrelline collection
// shown, the custom miniatures written, and the window left at its design
// size (without stored bounds it opens maximised, at whatever size the
// screen has).
bool prepare(const QString& dir)
{
    Settings::SetExcludePromos(false);
    Settings::SetExcludeTavrelline(false);
    Settings::SetWindowBounds({40, 40, kDesignWidth, kDesignHeight});
    for (int i = 1; i <= kCustoms; ++i) {
        TMiniatureData r = bench::typicalCustom(dir, QStringLiteral("Ferrywarden %1").arg(i), i);
        if (!WriteCustomMiniature(&r)) {
            std::fprintf(stderr, "cannot write the custom file\n");
            return false;
        }
    }
    return true;
}

struct Start {
    double spawnMs = 0;   // spawn to usable
    double mainMs = 0;    // child's main() to usable
    int rows = 0;
    int columns = 0;
    int boxes = 0;
    int width = 0;
    int height = 0;
    int maximised = 0;
    long peakKb = 0;
    long codeKb = 0;         // the program's code resident at usable
    long codeSizeKb = 0;     // and all of it
    bool ok = false;
    QByteArray catalogue;   // what the program's catalogue carried
};

Start runChild(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    Start s;
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    child.start(program, args);
    QByteArray out;
    while (!out.contains('\n') && child.waitForReadyRead(300000))
        out += child.readAllStandardOutput();
    s.spawnMs = t.nsecsElapsed() / 1e6;
    child.waitForFinished(300000);
    out += child.readAllStandardOutput();
    bool sized = false;
    for (const QByteArray& l : out.split('\n')) {
        if (l.startsWith("catalogue "))
            s.catalogue = l;
        else if (l.startsWith("ready "))
            s.ok = std::sscanf(l.constData(), "ready %lf rows %d columns %d boxes %d", &s.mainMs, &s.rows,
                               &s.columns, &s.boxes) == 4;
        else if (l.startsWith("code "))
            std::sscanf(l.constData(), "code %ld of %ld", &s.codeKb, &s.codeSizeKb);
        else if (l.startsWith("window "))
            sized = std::sscanf(l.constData(), "window %d %d maximised %d peak %ld", &s.width, &s.height,
                                &s.maximised, &s.peakKb) == 4;
    }
    s.ok = s.ok && sized && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

QString binFile(const char* name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

// The instructions one start takes from the spawn to its usable window, as
// callgrind counts them (the children end there); 0 when it cannot count.
double countInstructions(const QString& valgrind, const QString& program, const QStringList& args,
                         const QProcessEnvironment& env, const QString& outFile)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList all = {QStringLiteral("--tool=callgrind"), QStringLiteral("-q"),
                       QStringLiteral("--callgrind-out-file=") + outFile, program};
    all += args;
    child.start(valgrind, all);
    child.waitForFinished(600000);
    child.readAllStandardOutput();
    QFile out(outFile);
    if (child.exitCode() != 0 || !out.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : out.readAll().split('\n'))
        if (line.startsWith("totals:") || line.startsWith("summary:"))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// One platform's figures: the first start (sample squads installed), then
// `rounds` pairs of program and floor starts, taken alternately so that the
// machine's load falls on both alike.
bool measurePlatform(const QString& platform, int rounds, const QString& valgrind, const QString& scratch)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList programArgs = {QStringLiteral("--child"), QStringLiteral("program")};
    const QString floorProgram = binFile("bench_startup_floor");

    const Start first = runChild(self, programArgs, env);
    if (!first.ok) {
        std::fprintf(stderr, "the program did not start on %s\n", qPrintable(platform));
        return false;
    }
    const QStringList floorArgs = {QString::number(first.rows), QString::number(first.columns),
                                   QString::number(first.width), QString::number(first.height),
                                   QString::number(first.maximised)};
    const Start floorFirst = runChild(floorProgram, floorArgs, env);   // warms the file cache for the floor too
    if (!floorFirst.ok) {
        std::fprintf(stderr, "the floor did not start on %s (%s)\n", qPrintable(platform), qPrintable(floorProgram));
        return false;
    }

    std::vector<double> programSpawn, programMain, programPeak, programCode, floorSpawn, floorMain, floorPeak;
    Start last = first, lastFloor = floorFirst;
    for (int round = 0; round < rounds; ++round) {
        const Start p = runChild(self, programArgs, env);
        const Start f = runChild(floorProgram, floorArgs, env);
        if (!p.ok || !f.ok) {
            std::fprintf(stderr, "a start failed on %s\n", qPrintable(platform));
            return false;
        }
        programSpawn.push_back(p.spawnMs);
        programMain.push_back(p.mainMs);
        programPeak.push_back(p.peakKb / 1024.0);
        programCode.push_back(double(p.codeKb));
        floorSpawn.push_back(f.spawnMs);
        floorMain.push_back(f.mainMs);
        floorPeak.push_back(f.peakKb / 1024.0);
        last = p;
        lastFloor = f;
    }

    const double ps = median(programSpawn), pm = median(programMain), pp = median(programPeak);
    const double fs = median(floorSpawn), fm = median(floorMain), fp = median(floorPeak);
    std::printf("\n== %s: %d rounds\n", qPrintable(platform), rounds);
    std::printf("list rows %d, columns shown %d, boxes at start %d; window %dx%d%s, floor %dx%d%s\n", last.rows,
                last.columns, std::max(first.boxes, last.boxes), last.width, last.height,
                last.maximised ? " maximised" : "", lastFloor.width, lastFloor.height,
                lastFloor.maximised ? " maximised" : "");
    std::printf("%s\n", first.catalogue.constData());
    std::printf("%-36s %9.1f ms\n", "first start, spawn to usable", first.spawnMs);
    std::printf("%-36s %9s    %9s    %9s\n", "(medians)", "spawn", "main()", "peak");
    std::printf("%-36s %9.1f ms %9.1f ms %9.1f MB\n", "program", ps, pm, pp);
    std::printf("%-36s %9.1f ms %9.1f ms %9.1f MB\n", "bare list window", fs, fm, fp);
    const double ratioSpawn = fs > 0 ? ps / fs : 0;
    const double ratioMain = fm > 0 ? pm / fm : 0;
    const double ratioPeak = fp > 0 ? pp / fp : 0;
    std::printf("%-36s %9.2f x  %9.2f x  %9.2f x\n", "program / floor", ratioSpawn, ratioMain, ratioPeak);
    bool met = ratioPeak <= kMemoryGoal;
    std::printf("peak memory goal %.1f x: %s\n", kMemoryGoal, ratioPeak <= kMemoryGoal ? "met" : "MISSED");
    // Some 1.1 MB while cmake/startup-order.ld names what a start runs; more
    // after a change to the start: scripts/startup-order.sh writes it again.
    std::printf("%-36s %9.0f of %ld KB\n", "program code resident at usable", median(programCode), last.codeSizeKb);

    if (!valgrind.isEmpty()) {
        const double pi = countInstructions(valgrind, self, programArgs, env, scratch + QStringLiteral("/program.cg"));
        const double fi = countInstructions(valgrind, floorProgram, floorArgs, env, scratch + QStringLiteral("/floor.cg"));
        if (pi > 0 && fi > 0) {
            std::printf("%-36s %9.1f M  %9.1f M   %9.2f x  (goal %.1f x: %s)\n", "instructions, program / floor",
                        pi / 1e6, fi / 1e6, pi / fi, kInstructionGoal, pi / fi <= kInstructionGoal ? "met" : "MISSED");
            met = met && pi / fi <= kInstructionGoal;
        } else {
            std::printf("instructions: callgrind could not count a start\n");
            met = false;
        }
    } else {
        std::printf("spawn time goal %.1f x: %s\n", kInstructionGoal, ratioSpawn <= kInstructionGoal ? "met" : "MISSED");
        met = met && ratioSpawn <= kInstructionGoal;
    }
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (argc >= 3 && std::strcmp(argv[1], "--prepare") == 0) {
        const QString dir = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(dir);
        qputenv("QUORVEX_REGISTRY", QDir(dir).filePath(QStringLiteral("registry.db")).toLocal8Bit());
        qunsetenv("QUORVEX_APPDIR");
        QCoreApplication app(argc, argv);
        return prepare(dir) ? 0 : 1;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        if (std::strcmp(argv[2], "program") == 0)
            return programChild(argc, argv, sinceMain);
        return 2;
    }

    int rounds = 25;
    bool callgrind = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--callgrind") == 0)
            callgrind = true;
        else
            rounds = std::max(3, std::atoi(argv[i]));
    }
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    // A registry store and a data folder of the bench's own, never the
    // player's: the data folder is the registry's. The program's folder
    // stays this one, with the resource library a real start reads.
    const QString registry = dir.filePath(QStringLiteral("registry.db"));
    qputenv("QUORVEX_REGISTRY", registry.toLocal8Bit());
    qunsetenv("QUORVEX_APPDIR");
    qputenv("QUORVEX_INSTANCE_NAME", QStringLiteral("bench-startup-%1").arg(QCoreApplication::applicationPid()).toUtf8());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = dir.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    // The X server when there is one, and the offscreen platform always. The
    // offscreen screen is a laptop's 1366 by 768, as the X server's usually
    // is here: on its default 800 by 800 the window (and the floor with it)
    // would shrink below its design size, and the fixed costs of a start
    // would weigh more than they do on a desktop.
    QStringList platforms;
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        platforms << QStringLiteral("xcb");
    const QString screenFile = dir.filePath(QStringLiteral("screen.json"));
    QFile screen(screenFile);
    if (screen.open(QIODevice::WriteOnly))
        screen.write(R"({"screens":[{"name":"Laptop","x":0,"y":0,"width":1366,"height":768,)"
                     R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    screen.close();
    platforms << QStringLiteral("offscreen:configfile=") + screenFile;
    QCoreApplication app(argc, argv);
    if (!QFileInfo(binFile("bench_startup_floor")).isExecutable()) {
        std::fprintf(stderr, "bench_startup_floor is missing beside this program\n");
        return 1;
    }
    QString valgrind;
    if (callgrind) {
        valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
        if (valgrind.isEmpty())
            std::fprintf(stderr, "valgrind is not installed: no instruction counts\n");
    }

    if (!prepare(dir.path()))
        return 1;
    QFile load(QStringLiteral("/proc/loadavg"));
    const QByteArray loadAverage = load.open(QIODevice::ReadOnly) ? load.readLine().trimmed() : QByteArray("unknown");
    std::printf("bench_startup: %d customs; load average %s\n", kCustoms, loadAverage.constData());
    bool met = true;
    for (const QString& platform : platforms)
        met = measurePlatform(platform, rounds, valgrind, dir.path()) && met;
    return met ? 0 : 1;
}
