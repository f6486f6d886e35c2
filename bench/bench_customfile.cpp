// Custom files of damaged or hostile shapes: what reading one costs, and what
// the main list then costs with its miniatures (filled, sorted by name,
// filtered by a phrase, painted where the longest name stands). Each shape
// runs in a process of its own, so that its peak memory is its own.
// Per shape: the processor time (user and system) and the growth of the
// peak resident memory of the read, and the processor time of each list
// step. Goal: at most 1 s of processor time and a few tens of MB beyond
// the file's size for a file of a few MB; each list step well under 1 s.
//
// Run from build/bin: bench_customfile [shape...]; the shapes are
// brackets, longname, bound, huge (the last writes a file of 223 MB).
#include "bench/BenchSupport.h"
#include "catalogue/CatalogueStore.h"
#include "mainwin/mainform.h"
#include "model/CodeTables.h"
#include "model/CustomFiles.h"
#include "model/MiniatureList.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TListView.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

double cpuMs()
{
    // The main thread's own: the pool threads of a starting window are not
    // the read's nor the list's.
    rusage use{};
    getrusage(RUSAGE_THREAD, &use);
    return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
}


double cpuOf(const std::function<void()>& run)
{
    const double before = cpuMs();
    run();
    return cpuMs() - before;
}

QByteArray custom(const QByteArray& name, int number)
{
    return "[" + name + "]\r\nName=" + name + "\r\nSet=My Figures\r\nSetDisplay=My Figures\r\nFaction=Orrinth\r\n"
           "Number=" + QByteArray::number(number) + "\r\nPlayCost=20\r\nHitPoints=50\r\nSetID=32768\r\nMiniID="
        + QByteArray::number(0x3000000 + number) + "\r\nSpecialAbilities=<b>Flight</b>\r\n\r\n";
}

struct Shape {
    const char* key;
    const char* what;
    std::function<void(QFile&)> write;
};

const Shape kShapes[] = {
    {"brackets", "500,000 lines holding only \"[\" (1 MB)",
     [](QFile& f) { f.write(QByteArray("[\n").repeated(500000)); }},
    {"longname", "200 customs and one with a 5 MB name",
     [](QFile& f) {
         for (int i = 0; i < 200; ++i)
             f.write(custom("Harbour Warden " + QByteArray::number(i), i + 1));
         f.write(custom("Lantern " + QByteArray(5 * 1024 * 1024, 'x'), 201));
     }},
    {"bound", "20,000 customs with names of 256 characters",
     [](QFile& f) {
         for (int i = 0; i < 20000; ++i)
             f.write(custom(QByteArray::number(i * 7919 % 20000).rightJustified(6, '0') + QByteArray(250, 'n'), i + 1));
     }},
    {"huge", "100,000 customs with names of 1 KB (223 MB)",
     [](QFile& f) {
         for (int i = 0; i < 100000; ++i)
             f.write(custom(QByteArray::number(i * 7919 % 100000).rightJustified(6, '0') + QByteArray(1018, 'n'),
                            i + 1));
     }},
};

int runShape(const Shape& shape, const QString& folder, int argc, char** argv)
{
    QApplication app(argc, argv);
    qv::setDialogScript({});
    const qint64 size = QFileInfo(CustomMiniatureFilePath(folder)).size();
    const long rssBefore = bench::statusKb("VmRSS:");
    auto read = std::make_unique<TMiniatureList>();
    const double readMs = cpuOf([&] { ReadCustomMiniatureFile(nullptr, QStringLiteral("\\\\LocalMachine"), folder, read.get()); });
    const long peak = bench::statusKb("VmHWM:");
    std::printf("%s: file %.1f MB\n  read: %d miniatures, %.0f ms of processor time, peak memory +%.0f MB%s\n",
                shape.what, double(size) / (1024 * 1024), read->Count(), readMs, double(peak - rssBefore) / 1024,
                readMs <= 1000 ? "" : " (OVER 1 s)");
    std::fflush(stdout);

    TForm1 form;
    form.resize(1123, 568);
    form.show();
    QCoreApplication::processEvents();
    form.TheListView->ClearRows();
    form.Store().Clear();
    TMiniatureList& minis = form.Store().Miniatures();
    std::vector<std::unique_ptr<TMiniatureData>> taken;
    while (read->Count() > 0)
        taken.push_back(read->Take(read->Count() - 1));
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        minis.Add(std::move(*it));
    read.reset();
    int longest = 0;
    for (int i = 0; i < minis.Count(); ++i)
        longest = std::max(longest, int(minis[i]->Name.size()));

    TListView* list = form.TheListView;
    const double fill = cpuOf([&] {
        form.FillTheListView(-1, -1, QString(), false, -1, -1, -1, ~0ull, ~0ull, ~0ull);
        QCoreApplication::processEvents();
    });
    const int rows = list->RowCount();
    const double sort = cpuOf([&] { form.OnListColumnClick(MiniatureColumn::Name); });
    const double sortBack = cpuOf([&] { form.OnListColumnClick(MiniatureColumn::Name); });
    // The row of the longest name, scrolled to and painted.
    const double paint = cpuOf([&] {
        for (int i = 0; i < list->RowCount(); ++i) {
            const auto* r = TListView::RowRecord<TMiniatureData>(list->Row(i));
            if (r && r->Name.size() == longest) {
                list->scrollToItem(list->Row(i));
                break;
            }
        }
        list->viewport()->repaint();
    });
    const double filter = cpuOf([&] {
        form.FillTheListView(-1, -1, QStringLiteral("nnnnx"), false, -1, -1, -1, ~0ull, ~0ull, ~0ull);
        QCoreApplication::processEvents();
    });
    std::printf("  list: %d rows, longest name %d characters; processor time: fill %.0f ms, sort by name %.0f ms "
                "and %.0f ms, paint at the longest %.0f ms, filter %.0f ms; peak memory +%.0f MB\n",
                rows, longest, fill, sort, sortBack, paint, filter,
                double(bench::statusKb("VmHWM:") - rssBefore) / 1024);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // A store and data folder of its own, never the player's.
    const bench::ScratchWorld world;
    QStringList wanted;
    for (int i = 1; i < argc; ++i)
        wanted << QString::fromLocal8Bit(argv[i]);
    for (const Shape& shape : kShapes) {
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(shape.key)))
            continue;
        const QString folder = world.filePath(QLatin1String(shape.key));
        QDir().mkpath(folder);
        {
            QFile f(CustomMiniatureFilePath(folder));
            if (!f.open(QIODevice::WriteOnly))
                return 1;
            shape.write(f);
        }
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0)
            _exit(runShape(shape, folder, argc, argv));
        int status = 0;
        waitpid(child, &status, 0);
        QFile::remove(CustomMiniatureFilePath(folder));
    }
    return 0;
}
