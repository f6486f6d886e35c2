// Start-up figures: the program started with the whole catalogue (every set,
// the starships, packs, promotions, the Tavrelline collection and the media,
// that is "Exclude Promos" and "Exclude Tavrelline" off) and 200 custom
// miniatures in the player's data folder, up to a usable window: shown, the
// list filled and painted, the event queue drained. Beside it, two floors
// (bench_startup_floor, a program that links Qt Widgets only): a QTreeView
// over a table model of as many rows and columns, in the program's fonts, at
// the size of the program's list in a window of the program's size; and the
// same with the program's menu bar, tool bars and status bar.
//
// Each start is a process of its own (this program run again with --child),
// so every run pays what a real start pays: loading the libraries, reading
// the string tables, decoding the pictures. Each ends the moment it is
// usable, and stops its clock and its instruction count there, before it
// reads or writes any figure. Per start: the time from the spawn to the
// usable window, from the child's main() to it, the peak resident memory
// (VmHWM) and the anonymous memory resident (RssAnon: the heap) then.
// With a display the starts run on it (the X server) and on the offscreen
// platform; without one, offscreen only.
//
// Goals, against the floor with the same bars: at most 1.2 times its
// instructions (or, without --callgrind, its time from the spawn) and 1.2
// times its peak memory.
//
// The page cache: every program is started once untimed first, so the
// timed starts find their files cached (warm). As root, --cold drops the
// page cache before every timed start instead (each then reads its files
// from the disk, as the first start after a boot does).
//
// Run from build/bin: bench_startup [rounds] [--callgrind] [--cold].
// --callgrind also counts the instructions of one start of each under
// valgrind's callgrind, when valgrind is installed. To profile one start by
// hand:
//   bench_startup --prepare DIR     (the settings and customs, into DIR)
//   export QUORVEX_REGISTRY=DIR/registry.db
//   valgrind --tool=callgrind bench_startup --child program
//   ... bench_startup_floor rows=R columns=C window=WxH list=WxH ...
// With QUORVEX_BENCH_SMAPS=FILE set, a start (the program's or a floor's)
// copies its mappings at the usable moment into FILE: the resident memory
// of each library, of the program file and of the heap, to compare by hand.
#include "BenchCustoms.h"
#include "StartupChild.h"
#include "catalogue/CatalogueStore.h"
#include "mainwin/mainform.h"
#include "model/CustomFiles.h"
#include "model/Settings.h"
#include "platform/widgets/Dialogs.h"
#include "platform/app/QvApplication.h"
#include "platform/app/SingleInstance.h"
#include "platform/widgets/TListView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kCustoms = 200;
constexpr int kDesignWidth = 1123;
constexpr int kDesignHeight = 568;
constexpr double kInstructionGoal = 1.2;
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
    if (qv::claimSingleInstance(instance, 15000, [] { return false; }) != qv::StartDecision::Run) {
        std::fprintf(stderr, "another copy answered\n");
        return 1;
    }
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
    // What the floors copy: the list's room and the fonts, and the bars.
    std::printf("list %d %d\n", list->width(), list->height());
    std::printf("font %s\n", qPrintable(form->font().toString()));
    std::printf("listfont %s\n", qPrintable(list->font().toString()));
    const QString chromeFile = qEnvironmentVariable("QUORVEX_BENCH_CHROME");
    if (!chromeFile.isEmpty() && !benchchild::chrome::write(form.get(), chromeFile))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(chromeFile));
    const QString cellsFile = qEnvironmentVariable("QUORVEX_BENCH_CELLS");
    QList<int> shownColumns;
    for (int c = 0; c < list->columnCount(); ++c)
        if (!list->isColumnHidden(c) && list->header()->sectionSize(c) > 0)
            shownColumns << c;
    if (!cellsFile.isEmpty() && !benchchild::cells::write(list->model(), shownColumns, cellsFile))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(cellsFile));
    CatalogueStore& store = form->Store();
    int customs = 0;
    for (const auto& r : store.Miniatures())
        customs += r && r->IsCustom ? 1 : 0;
    std::printf("catalogue %d miniatures (%d custom), %d starships, %d media\n", int(store.Miniatures().Count()),
                customs, int(store.Starships().Count()), int(store.Media().Count()));
    // The start ends without running its destructors, the one that takes the
    // socket away among them: the socket goes here.
    QFile::remove(instance.serverName());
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
    long anonymousKb = 0;
    int listWidth = 0;
    int listHeight = 0;
    QByteArray font;        // the window's and the list's, as QFont::toString
    QByteArray listFont;
    bool ok = false;
    QByteArray catalogue;   // what the program's catalogue carried
};

// Empties the page cache (root only); false where it cannot.
bool dropPageCache()
{
    ::sync();
    QFile drop(QStringLiteral("/proc/sys/vm/drop_caches"));
    return drop.open(QIODevice::WriteOnly) && drop.write("1\n") == 2;
}

Start runChild(const QString& program, const QStringList& args, const QProcessEnvironment& env, bool cold)
{
    Start s;
    if (cold)
        dropPageCache();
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
        else if (l.startsWith("list "))
            std::sscanf(l.constData(), "list %d %d", &s.listWidth, &s.listHeight);
        else if (l.startsWith("font "))
            s.font = l.mid(5);
        else if (l.startsWith("listfont "))
            s.listFont = l.mid(9);
        else if (l.startsWith("window "))
            sized = std::sscanf(l.constData(), "window %d %d maximised %d peak %ld anonymous %ld", &s.width,
                                &s.height, &s.maximised, &s.peakKb, &s.anonymousKb) == 5;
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

// The medians of one kind of start over the rounds.
struct Figures {
    std::vector<double> spawn, main, peak, anonymous;
    void add(const Start& s)
    {
        spawn.push_back(s.spawnMs);
        main.push_back(s.mainMs);
        peak.push_back(s.peakKb / 1024.0);
        anonymous.push_back(s.anonymousKb / 1024.0);
    }
};

// One platform's figures: the first start (sample squads installed, the
// bars written for the second floor), one start of each floor, then
// `rounds` rounds of a program start and one of each floor, taken in turn
// so that the machine's load falls on all alike.
bool measurePlatform(const QString& platform, int rounds, const QString& valgrind, const QString& scratch, bool cold)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList programArgs = {QStringLiteral("--child"), QStringLiteral("program")};
    const QString floorProgram = binFile("bench_startup_floor");
    const QString chromeFile = scratch + QStringLiteral("/chrome.bin");

    QProcessEnvironment firstEnv = env;
    firstEnv.insert(QStringLiteral("QUORVEX_BENCH_CHROME"), chromeFile);
    const QString cellsFile = scratch + QStringLiteral("/cells.bin");
    firstEnv.insert(QStringLiteral("QUORVEX_BENCH_CELLS"), cellsFile);
    const Start first = runChild(self, programArgs, firstEnv, false);
    if (!first.ok || first.listWidth <= 0) {
        std::fprintf(stderr, "the program did not start on %s\n", qPrintable(platform));
        return false;
    }
    const QStringList listFloor = {QStringLiteral("rows=%1").arg(first.rows),
                                   QStringLiteral("columns=%1").arg(first.columns),
                                   QStringLiteral("window=%1x%2").arg(first.width).arg(first.height),
                                   QStringLiteral("list=%1x%2").arg(first.listWidth).arg(first.listHeight),
                                   QStringLiteral("maximised=%1").arg(first.maximised),
                                   QStringLiteral("font=") + QString::fromUtf8(first.font),
                                   QStringLiteral("listfont=") + QString::fromUtf8(first.listFont),
                                   QStringLiteral("cells=") + cellsFile};
    const QStringList barsFloor = listFloor + QStringList{QStringLiteral("chrome=") + chromeFile};
    const QStringList* floors[] = {&listFloor, &barsFloor};
    const char* floorNames[] = {"floor: list", "floor: list and bars"};
    Start floorFirst[2];
    for (int f = 0; f < 2; ++f) {
        floorFirst[f] = runChild(floorProgram, *floors[f], env, false);   // warms the file cache for it too
        if (!floorFirst[f].ok) {
            std::fprintf(stderr, "the %s did not start on %s (%s)\n", floorNames[f], qPrintable(platform),
                         qPrintable(floorProgram));
            return false;
        }
    }

    Figures program, floor[2];
    Start last = first, lastFloor[2] = {floorFirst[0], floorFirst[1]};
    for (int round = 0; round < rounds; ++round) {
        const Start p = runChild(self, programArgs, env, cold);
        if (!p.ok) {
            std::fprintf(stderr, "a start failed on %s\n", qPrintable(platform));
            return false;
        }
        program.add(p);
        last = p;
        for (int f = 0; f < 2; ++f) {
            const Start s = runChild(floorProgram, *floors[f], env, cold);
            if (!s.ok) {
                std::fprintf(stderr, "a start of the %s failed on %s\n", floorNames[f], qPrintable(platform));
                return false;
            }
            floor[f].add(s);
            lastFloor[f] = s;
        }
    }

    std::printf("\n== %s: %d rounds\n", qPrintable(platform), rounds);
    std::printf("list rows %d, columns shown %d, boxes at start %d; window %dx%d%s, list %dx%d; floors %dx%d, %dx%d\n",
                last.rows, last.columns, std::max(first.boxes, last.boxes), last.width, last.height,
                last.maximised ? " maximised" : "", first.listWidth, first.listHeight, lastFloor[0].width,
                lastFloor[0].height, lastFloor[1].width, lastFloor[1].height);
    std::printf("%s\n", first.catalogue.constData());
    std::printf("page cache: %s\n", cold ? "dropped before every timed start (cold)"
                                         : "warm (each program started once untimed first)");
    std::printf("%-36s %9.1f ms\n", "first start, spawn to usable", first.spawnMs);
    std::printf("%-28s %9s    %9s    %9s    %9s\n", "(medians)", "spawn", "main()", "peak", "anonymous");
    const auto row = [](const char* name, const Figures& f) {
        std::printf("%-28s %9.1f ms %9.1f ms %9.1f MB %9.1f MB\n", name, median(f.spawn), median(f.main),
                    median(f.peak), median(f.anonymous));
    };
    row("program", program);
    row(floorNames[0], floor[0]);
    row(floorNames[1], floor[1]);
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
    for (int f = 0; f < 2; ++f)
        std::printf("program / %-18s %9.2f x  %9.2f x  %9.2f x  %9.2f x\n", floorNames[f] + 7,
                    ratio(median(program.spawn), median(floor[f].spawn)),
                    ratio(median(program.main), median(floor[f].main)),
                    ratio(median(program.peak), median(floor[f].peak)),
                    ratio(median(program.anonymous), median(floor[f].anonymous)));
    const double peakRatio = ratio(median(program.peak), median(floor[1].peak));
    bool met = peakRatio <= kMemoryGoal;
    std::printf("peak memory goal %.1f x the floor with bars: %.2f x %s\n", kMemoryGoal, peakRatio,
                met ? "PASS" : "MISSED");

    if (!valgrind.isEmpty()) {
        const double pi = countInstructions(valgrind, self, programArgs, env, scratch + QStringLiteral("/program.cg"));
        double fi[2];
        for (int f = 0; f < 2; ++f)
            fi[f] = countInstructions(valgrind, floorProgram, *floors[f], env,
                                      scratch + QStringLiteral("/floor%1.cg").arg(f));
        if (pi > 0 && fi[0] > 0 && fi[1] > 0) {
            std::printf("%-28s %9.1f M  %s %.1f M, %s %.1f M\n", "instructions to usable", pi / 1e6,
                        floorNames[0], fi[0] / 1e6, floorNames[1], fi[1] / 1e6);
            std::printf("%-28s %9.2f x the list, %.2f x the list and bars\n", "instructions, program /",
                        pi / fi[0], pi / fi[1]);
            const bool instructionsMet = pi / fi[1] <= kInstructionGoal;
            std::printf("instruction goal %.1f x the floor with bars: %.2f x %s\n", kInstructionGoal, pi / fi[1],
                        instructionsMet ? "PASS" : "MISSED");
            met = met && instructionsMet;
        } else {
            std::printf("instructions: callgrind could not count a start\n");
            met = false;
        }
    } else {
        const double spawnRatio = ratio(median(program.spawn), median(floor[1].spawn));
        std::printf("spawn time goal %.1f x the floor with bars: %.2f x %s\n", kInstructionGoal, spawnRatio,
                    spawnRatio <= kInstructionGoal ? "PASS" : "MISSED");
        met = met && spawnRatio <= kInstructionGoal;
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
    bool cold = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--callgrind") == 0)
            callgrind = true;
        else if (std::strcmp(argv[i], "--cold") == 0)
            cold = true;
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
    // A start that was cut short leaves its socket behind: none stays in the
    // runtime folder, which may be the session's own.
    const QString socket = qv::SingleInstance::nameFor(QStringLiteral("TApplication.Quorvex"), qv::applicationTitle());
    const auto removeSocket = qScopeGuard([&socket] { QFile::remove(socket); });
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

    if (cold && !dropPageCache()) {
        std::fprintf(stderr, "--cold: cannot drop the page cache (root only)\n");
        return 1;
    }
    if (!prepare(dir.path()))
        return 1;
    QFile load(QStringLiteral("/proc/loadavg"));
    const QByteArray loadAverage = load.open(QIODevice::ReadOnly) ? load.readLine().trimmed() : QByteArray("unknown");
    std::printf("bench_startup: %d customs; load average %s\n", kCustoms, loadAverage.constData());
    bool met = true;
    for (const QString& platform : platforms)
        met = measurePlatform(platform, rounds, valgrind, dir.path(), cold) && met;
    return met ? 0 : 1;
}
