// Start-up figures: the program started with the whole catalogue (every set,
// the starships, packs, promotions, the Tavrelline collection and the media,
// that is "Exclude Promos" and "Exclude Tavrelline" off) and 200 custom
// miniatures in the player's data folder, up to a usable window: shown, the
// list filled and painted, the event queue drained. Beside it, the floor: a
// bare Qt window showing a list of as many rows and columns.
//
// Each start is a process of its own (this program run again with --child),
// so every run pays what a real start pays: loading the libraries, reading
// the string tables, decoding the pictures. Two figures per start: from the
// spawn to the usable window, and from the child's main() to it.
//
// Goal: the program within 1.5 times the floor.
//
// Run from build/bin: bench_startup [rounds]. Without a display the children
// use the offscreen platform. To profile one start by hand:
//   bench_startup --prepare DIR     (the settings and customs, into DIR)
//   export QUORVEX_REGISTRY=DIR/registry.db QUORVEX_APPDIR=DIR
//   valgrind --tool=callgrind bench_startup --child program
//   ... bench_startup --child floor ROWS COLUMNS
#include "BenchCustoms.h"
#include "catalogue/CatalogueStore.h"
#include "mainwin/mainform.h"
#include "model/CustomFiles.h"
#include "model/Settings.h"
#include "platform/Dialogs.h"
#include "platform/QvApplication.h"
#include "platform/SingleInstance.h"
#include "platform/TListView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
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

// Notes the first paint of a list's rows.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// Runs the event loop until the list has painted and the queue has drained
// behind it: two passes of zero-time timers find nothing left waiting.
void runUntilUsable(QAbstractItemView* list)
{
    PaintWatch watch;
    list->viewport()->installEventFilter(&watch);
    std::function<void()> check;
    check = [&] {
        if (!watch.painted) {
            QTimer::singleShot(1, check);
            return;
        }
        QTimer::singleShot(0, [] { QTimer::singleShot(0, [] { QCoreApplication::quit(); }); });
    };
    QTimer::singleShot(0, check);
    QCoreApplication::exec();
    list->viewport()->removeEventFilter(&watch);
}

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
    runUntilUsable(list);
    const double ms = sinceMain.nsecsElapsed() / 1e6;
    CatalogueStore& store = form->Store();
    std::printf("ready %.3f rows %d columns %d boxes %d\n", ms, list->RowCount(), visibleColumns(list),
                int(qv::shownBoxes().size()));
    int customs = 0;
    for (const auto& r : store.Miniatures())
        customs += r && r->IsCustom ? 1 : 0;
    std::printf("catalogue %d miniatures (%d custom), %d starships, %d media\n", int(store.Miniatures().Count()),
                customs, int(store.Starships().Count()),
                int(store.Media().Count()));
    std::fflush(stdout);
    return 0;
}

// The floor: a bare window with a list of as many rows and columns.
int floorChild(int argc, char** argv, const QElapsedTimer& sinceMain, int rows, int columns)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(kDesignWidth, kDesignHeight);
    auto* list = new QTreeWidget(&window);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setColumnCount(columns);
    QStringList captions;
    for (int c = 0; c < columns; ++c)
        captions << QStringLiteral("Column %1").arg(c + 1);
    list->setHeaderLabels(captions);
    QList<QTreeWidgetItem*> items;
    items.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList texts;
        for (int c = 0; c < columns; ++c)
            texts << QStringLiteral("Row %1 text %2").arg(r + 1).arg(c + 1);
        items.append(new QTreeWidgetItem(texts));
    }
    list->addTopLevelItems(items);
    window.setCentralWidget(list);
    window.show();
    runUntilUsable(list);
    const double ms = sinceMain.nsecsElapsed() / 1e6;
    std::printf("ready %.3f rows %d columns %d boxes 0\n", ms, list->topLevelItemCount(), columns);
    std::fflush(stdout);
    return 0;
}

// The player's folder of the bench: promotions and the Tavrelline collection
// shown, and the custom miniatures written.
bool prepare(const QString& dir)
{
    Settings::SetExcludePromos(false);
    Settings::SetExcludeTavrelline(false);
    for (int i = 1; i <= kCustoms; ++i) {
        TMiniatureData r = bench::typicalCustom(dir, QStringLiteral("Ferrywarden %1").arg(i), i);
        if (!WriteCustomMiniature(&r)) {
            std::fprintf(stderr, "cannot write the custom file\n");
            return false;
        }
    }
    return true;
}

// Keeps the offscreen platform's notes about what it cannot do out of the
// figures' way; every other message passes.
QtMessageHandler g_defaultHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_defaultHandler)
        g_defaultHandler(type, context, text);
}

struct Start {
    double spawnMs = 0;   // spawn to usable
    double mainMs = 0;    // child's main() to usable
    int rows = 0;
    int columns = 0;
    int boxes = 0;
    bool ok = false;
    QByteArray catalogue;   // what the program's catalogue carried
};

Start runChild(const QStringList& args, const QProcessEnvironment& env)
{
    Start s;
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    child.start(QCoreApplication::applicationFilePath(), args);
    QByteArray line;
    while (!line.contains('\n') && child.waitForReadyRead(120000))
        line += child.readAllStandardOutput();
    s.spawnMs = t.nsecsElapsed() / 1e6;
    child.waitForFinished(120000);
    line += child.readAllStandardOutput();
    for (const QByteArray& l : line.split('\n'))
        if (l.startsWith("catalogue "))
            s.catalogue = l;
    s.ok = std::sscanf(line.constData(), "ready %lf rows %d columns %d boxes %d", &s.mainMs, &s.rows, &s.columns,
                       &s.boxes) == 4;
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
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
        qputenv("QUORVEX_APPDIR", dir.toLocal8Bit());
        QCoreApplication app(argc, argv);
        return prepare(dir) ? 0 : 1;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        g_defaultHandler = qInstallMessageHandler(quietHandler);
        if (std::strcmp(argv[2], "program") == 0)
            return programChild(argc, argv, sinceMain);
        if (std::strcmp(argv[2], "floor") == 0 && argc >= 5)
            return floorChild(argc, argv, sinceMain, std::atoi(argv[3]), std::atoi(argv[4]));
        return 2;
    }

    const int rounds = argc >= 2 ? std::max(3, std::atoi(argv[1])) : 25;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    // A registry store and a data folder of the bench's own, never the player's.
    const QString registry = dir.filePath(QStringLiteral("registry.db"));
    qputenv("QUORVEX_REGISTRY", registry.toLocal8Bit());
    qputenv("QUORVEX_APPDIR", dir.path().toLocal8Bit());
    qputenv("QUORVEX_INSTANCE_NAME", QStringLiteral("bench-startup-%1").arg(QCoreApplication::applicationPid()).toUtf8());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = dir.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    QCoreApplication app(argc, argv);

    if (!prepare(dir.path()))
        return 1;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    // The first start installs the sample squads and stores the window's
    // bounds; later starts are the ones a player makes every day.
    const Start first = runChild({QStringLiteral("--child"), QStringLiteral("program")}, env);
    if (!first.ok) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    const QStringList floorArgs = {QStringLiteral("--child"), QStringLiteral("floor"), QString::number(first.rows),
                                   QString::number(first.columns)};
    runChild(floorArgs, env);   // warm the file cache for the floor too

    std::vector<double> programSpawn, programMain, floorSpawn, floorMain;
    int rows = first.rows, columns = first.columns, boxes = first.boxes;
    for (int round = 0; round < rounds; ++round) {
        const Start p = runChild({QStringLiteral("--child"), QStringLiteral("program")}, env);
        const Start f = runChild(floorArgs, env);
        if (!p.ok || !f.ok) {
            std::fprintf(stderr, "a start failed\n");
            return 1;
        }
        programSpawn.push_back(p.spawnMs);
        programMain.push_back(p.mainMs);
        floorSpawn.push_back(f.spawnMs);
        floorMain.push_back(f.mainMs);
        rows = p.rows;
        columns = p.columns;
        boxes = std::max(boxes, p.boxes);
    }

    const double ps = median(programSpawn), pm = median(programMain);
    const double fs = median(floorSpawn), fm = median(floorMain);
    std::printf("list rows %d, columns shown %d, boxes at start %d, %d rounds\n", rows, columns, boxes, rounds);
    std::printf("%s\n", first.catalogue.constData());
    std::printf("%-40s %9.1f ms\n", "first start, spawn to usable window", first.spawnMs);
    std::printf("%-40s %9.1f ms   main() to usable %9.1f ms\n", "program, spawn to usable (median)", ps, pm);
    std::printf("%-40s %9.1f ms   main() to usable %9.1f ms\n", "bare list window, spawn to usable", fs, fm);
    const double ratio = fs > 0 ? ps / fs : 0;
    const double ratioMain = fm > 0 ? pm / fm : 0;
    std::printf("%-40s %9.2f x   main() to usable %9.2f x  (goal 1.5 x: %s)\n", "program / floor", ratio, ratioMain,
                ratio <= 1.5 ? "met" : "MISSED");
    return ratio <= 1.5 ? 0 : 1;
}
