// How the work grows with the amount of data: each case runs at its usual
// size (1x) and at three and ten times that, so a cost that grows faster than
// the data shows at once.
//
//   - reading a custom-miniature file (1,200 customs; goal 30 ms at 1x) and
//     every key of every section of a large INI file;
//   - sorting the list by a column with the focused row at the top and at the
//     bottom (3,600 rows; goal 20 ms at 1x wherever the focus is);
//   - installing the sample squads on a first start (17 squads);
//   - importing and exporting a .reg file that nests keys deeply (51 levels);
//   - many saved squads (100; goal 50 ms at 10x for the viewer's list): the
//     viewer's list, builder page 3's list and each reader of all squad names;
//   - exporting and importing a full inventory as a .reg file (every record of
//     the carried catalogue owned), in the editor's own code and through the
//     editor program as the main window runs it.
//
// Run from build/bin; QT_QPA_PLATFORM=offscreen works too.
#include "bench/BenchCatalogue.h"
#include "bench/BenchSupport.h"
#include "catalogue/CatalogueStore.h"
#include "model/CustomFiles.h"
#include "model/MiniatureData.h"
#include "platform/files/IniFile.h"
#include "platform/store/RegFile.h"
#include "platform/store/Registry.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TListView.h"
#include "model/RegistryFunctions.h"
#include "squads/SampleSquads.h"
#include "squads/SquadStorage.h"
#include "squads/SquadViewerBox.h"
#include "squads/builder/SquadBuilderWizard3.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <list>
#include <vector>

using bench::medianMs;
using bench::utf16File;
using bench::whileOpen;

namespace {

constexpr int kScales[] = {1, 3, 10};

void line(const char* what, int scale, const QString& size, double ms, double goalMs = -1)
{
    std::printf("%-34s %3dx %-22s %9.2f ms", what, scale, qPrintable(size), ms);
    if (goalMs > 0)
        std::printf("  (goal %.0f ms: %s)", goalMs, ms < goalMs ? "met" : "MISSED");
    std::printf("\n");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A custom-miniature file with `count` sections holding every key the
// builder writes.
QByteArray customFile(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "[C" + n + "]\r\nName=C" + n + "\r\nSet=Custom\r\nSetDisplay=Custom\r\n"
                "Faction=Orrinth\r\nCharacterJPGImage=none.jpg\r\n"
                "CommanderEffect=None\r\nSpecialAbilities=<b>Double Attack</b>\r\n"
                "SquadSuggestions=None\r\nDescription=A figure of the bench\r\nFlavorText= \r\n"
                "Number=" + n + "\r\nDamage=20\r\nPlayCost=23\r\nAttack=9\r\nHitPoints=60\r\n"
                "Defense=17\r\nForcePoints=0\r\nType=1\r\nBase=2\r\nFactionID=1\r\nSetID=0\r\n"
                "MiniID=" + n + "\r\nReinforcementsAvailable=0\r\nUniqueIdentifier=0\r\n"
                "AbilitiesMask1=16\r\nAbilitiesMask2=0\r\nAbilitiesMask3=0\r\nCEEligibility=0\r\n"
                "CELeadership=0\r\n\r\n";
    }
    return text;
}

void benchCustomFiles(const QTemporaryDir& dir)
{
    constexpr int kCustoms = 1200;
    for (const int scale : kScales) {
        const int count = kCustoms * scale;
        const QString folder = dir.filePath(QStringLiteral("customs%1").arg(scale));
        QDir().mkpath(folder);
        if (!writeFile(CustomMiniatureFilePath(folder), customFile(count))) {
            std::printf("cannot write the custom file\n");
            return;
        }
        int records = 0;
        const double ms = medianMs([&] {
            TMiniatureList list;
            ReadCustomMiniatureFile(nullptr, QStringLiteral("\\\\LocalMachine"), folder, &list);
            records = list.Count();
        }, scale == 1 ? 5 : 3);
        line("custom miniatures read", scale,
             QStringLiteral("%1 (%2 listed)").arg(count).arg(records), ms, scale == 1 ? 30 : -1);
        if (records < count)
            std::printf("  the reader listed %d of %d customs: the time covers the listed ones only\n", records,
                        count);

        // The INI reader alone, every key of every section (a set-data file
        // is read the same way, without the names buffer's limit).
        int keys = 0;
        const double all = medianMs([&] {
            const qv::IniFile ini(CustomMiniatureFilePath(folder));
            keys = 0;
            for (const QString& section : ini.sections()) {
                for (const QString& key : ini.keys(section)) {
                    if (!ini.readString(section, key, QString()).isNull())
                        ++keys;
                }
            }
        }, 3);
        line("INI sections, every key read", scale, QStringLiteral("%1 keys").arg(keys), all);
    }
}

void benchListSort()
{
    constexpr int kRows = 3600;
    for (const int scale : kScales) {
        const int count = kRows * scale;
        TListView view;
        for (int c = 0; c < 8; ++c)
            view.AddColumn(QStringLiteral("Column %1").arg(c), 90);
        QList<QTreeWidgetItem*> rows;
        rows.reserve(count);
        for (int i = 0; i < count; ++i) {
            QStringList texts;
            for (int c = 0; c < 8; ++c)
                texts << QStringLiteral("%1").arg((i * 7919 + c * 104729) % 100000, 6, 10, QLatin1Char('0'));
            rows.append(TListView::MakeRow(texts, nullptr, -1, nullptr));
        }
        view.AddRows(rows);
        int column = 0;
        bool ascending = true;
        view.SetCompare([&](QTreeWidgetItem* a, QTreeWidgetItem* b, int) {
            const int cmp = a->text(column).compare(b->text(column));
            return ascending ? cmp : -cmp;
        });
        view.resize(1100, 700);
        view.show();
        QCoreApplication::processEvents();

        for (const bool bottom : {false, true}) {
            const double ms = medianMs([&] {
                // Every round sorts by another column, so the rows really move.
                column = (column + 1) % 8;
                ascending = !ascending;
                view.SelectAndFocus(bottom ? view.RowCount() - 1 : 0);
                view.CustomSort(0);
            }, scale == 1 ? 7 : 3);
            line(bottom ? "list sort, focus at the bottom" : "list sort, focus at the top", scale,
                 QStringLiteral("%1 rows").arg(count), ms, scale == 1 ? 20 : -1);
        }
    }
}

void benchSampleSquads(const QTemporaryDir& dir)
{
    qv::RegistryStore& store = qv::RegistryStore::instance();
    for (const int scale : kScales) {
        // The squads repeated under other names for the larger runs.
        std::vector<SampleSquad> squads;
        int values = 0;
        for (int copy = 0; copy < scale; ++copy) {
            for (SampleSquad squad : SampleSquads()) {
                static std::list<QByteArray> names;
                names.push_back(QByteArray(squad.Name) + (copy ? " " + QByteArray::number(copy) : QByteArray()));
                squad.Name = names.back().constData();
                values += 5 + int(squad.Members.size());
                squads.push_back(squad);
            }
        }
        const double ms = medianMs([&] {
            store.reopen(dir.filePath(QStringLiteral("squads%1-%2.db").arg(scale).arg(std::rand())));
            InstallSampleSquads(squads);
        }, 5);
        line("sample squads, first start", scale,
             QStringLiteral("%1 squads, %2 values").arg(squads.size()).arg(values), ms);
    }
}

void benchDeepTree(const QTemporaryDir& dir)
{
    constexpr int kLevels = 51;
    for (const int scale : kScales) {
        const int levels = kLevels * scale;     // below Software\Quorvex
        QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n");
        QString path = qv::regEditorSubtree();
        for (int i = 0; i < levels - 2; ++i) {
            path += QStringLiteral("\\Level %1").arg(i);
            text += QLatin1Char('[') + path + QStringLiteral("]\r\n\"Depth\"=dword:%1\r\n\r\n")
                                                 .arg(i, 8, 16, QLatin1Char('0'));
        }
        const QString file = dir.filePath(QStringLiteral("deep%1.reg").arg(scale));
        writeFile(file, utf16File(text));
        QString error;
        qv::RegFileStatus status = qv::RegFileOk;
        const double in = medianMs([&] {
            qv::RegistryStore store(dir.filePath(QStringLiteral("deep%1-%2.db").arg(scale).arg(std::rand())));
            status = qv::importRegFile(store, file, &error);
        }, 3);
        line("deep tree, import", scale, QStringLiteral("%1 levels").arg(levels), in);
        if (status != qv::RegFileOk) {
            std::printf("  import failed: %s\n", qPrintable(error));
            continue;
        }
        qv::RegistryStore store(dir.filePath(QStringLiteral("deep%1-out.db").arg(scale)));
        qv::importRegFile(store, file, &error);
        const double out = medianMs([&] {
            status = qv::exportRegFile(store, dir.filePath(QStringLiteral("deep-out.reg")),
                                       qv::regEditorSubtree(), &error);
        }, 3);
        line("deep tree, export", scale, QStringLiteral("%1 levels").arg(levels), out);
        if (status != qv::RegFileOk)
            std::printf("  export failed: %s\n", qPrintable(error));
    }
}

// Saved squads as players keep them: eight members each, a description,
// every tenth one a sample squad.
void writeSquads(int count)
{
    static const char* const factions[] = {"Orrinth", "Dravik", "Veskaran", "All Factions", "Morrak"};
    qv::RegistryStore& store = qv::RegistryStore::instance();
    store.beginTransaction();
    for (int i = 0; i < count; ++i) {
        SavedSquad squad;
        squad.Name = QStringLiteral("Squad %1 of the Tern Hollow").arg(i, 4, 10, QLatin1Char('0'));
        squad.Faction = QString::fromLatin1(factions[i % 5]);
        squad.Value = 100 + i % 5 * 50;
        squad.Description = QStringLiteral("Holds the ford at dusk; squad %1.").arg(i);
        for (int m = 0; m < 8; ++m)
            squad.MemberIds.push_back(0x20100 + (i * 8 + m) % 400);
        WriteSavedSquad(squad);
        if (i % 10 == 0)
            RegWriteDword(HKEY_LOCAL_MACHINE, SquadKeyPathOf(squad.Name), QLatin1String(SquadValueNames::SampleSquad),
                          1);
    }
    store.commitTransaction();
}

void benchSavedSquads(const QTemporaryDir& dir)
{
    constexpr int kSquads = 100;
    CatalogueStore catalogue;
    const QRect bounds(0, 0, 1200, 800);
    for (const int scale : kScales) {
        const int count = kSquads * scale;
        qv::RegistryStore::instance().reopen(dir.filePath(QStringLiteral("saved%1.db").arg(scale)));
        writeSquads(count);
        const QString size = QStringLiteral("%1 squads").arg(count);
        const int rounds = 5;

        {
            TSquadViewerBox box(nullptr);
            QString name;
            whileOpen(box, [&] { box.Execute(catalogue, name, bounds); }, [&] {
                const double ms = medianMs([&] { box.LoadSavedSquads(); }, rounds);
                line("saved squads, viewer's list", scale, size, ms, scale == 10 ? 50 : -1);
            });
        }
        {
            TSquadBuilderWizard3 page(nullptr);
            QString name, faction;
            int value = 0;
            bool exclude = false;
            whileOpen(page, [&] { page.Execute(&catalogue.Miniatures(), name, faction, value, exclude); }, [&] {
                const double ms = medianMs([&] { page.LoadSavedSquads(); }, rounds);
                line("saved squads, builder page 3", scale, size, ms);
            });
        }
        int names = 0;
        line("saved squads, all names", scale, size, medianMs([&] { names = int(SavedSquadNames().size()); }, rounds));
        line("saved squads, all listed", scale, size,
             medianMs([&] { names = int(ListSavedSquads().size()); }, rounds));
        // What page 2 and the rename box ask for each name the player types.
        line("saved squads, name check", scale, size,
             medianMs([&] { IsSquadNameUnique(QStringLiteral("A squad not yet saved")); }, rounds));
        if (names == 0)
            std::printf("  no squads were listed\n");
    }
}

// The carried catalogue, every record owned; at 3x and 10x its sets again
// under other names.
void writeInventory(const TMiniatureList& records, int scale)
{
    qv::RegistryStore& store = qv::RegistryStore::instance();
    store.beginTransaction();
    for (int copy = 0; copy < scale; ++copy)
        for (const auto& r : records) {
            const QString set = copy ? QStringLiteral("%1 %2").arg(r->Set).arg(copy) : r->Set;
            WriteInventoryCount(QString(), set, r->Number, 1 + r->Number % 4);
        }
    store.commitTransaction();
}

void benchInventoryTransfer(const QTemporaryDir& dir)
{
    CatalogueStore catalogue;
    bench::loadCarried(catalogue);
    const TMiniatureList& records = catalogue.Miniatures();
    // The editor program beside this one, run with the arguments the main
    // window gives it.
    const QString editor = QCoreApplication::applicationDirPath() + QStringLiteral("/regedit");
    const bool haveEditor = QFile::exists(editor);
    if (!haveEditor)
        std::printf("  no registry editor at %s: its runs are left out\n", qPrintable(editor));
    const auto runEditor = [&](const QString& store, const QStringList& arguments) {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORVEX_REGISTRY"), store);
        run.setProcessEnvironment(env);
        run.start(editor, arguments);
        return run.waitForFinished(600000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    };

    for (const int scale : kScales) {
        const QString source = dir.filePath(QStringLiteral("inventory%1.db").arg(scale));
        qv::RegistryStore::instance().reopen(source);
        writeInventory(records, scale);
        const QString size = QStringLiteral("%1 owned").arg(records.Count() * scale);
        const QString file = dir.filePath(QStringLiteral("inventory%1.reg").arg(scale));
        const QString key = qv::regEditorSubtree() + QStringLiteral("\\Inventory");
        const int rounds = scale == 10 ? 3 : 5;
        QString error;
        qv::RegFileStatus status = qv::RegFileOk;

        const double out = medianMs([&] {
            status = qv::exportRegFile(qv::RegistryStore::instance(), file, key, &error);
        }, rounds);
        line("inventory .reg, export", scale, size, out);
        if (status != qv::RegFileOk) {
            std::printf("  export failed: %s\n", qPrintable(error));
            continue;
        }
        const double in = medianMs([&] {
            qv::RegistryStore store(dir.filePath(QStringLiteral("in%1-%2.db").arg(scale).arg(std::rand())));
            status = qv::importRegFile(store, file, &error);
        }, rounds);
        line("inventory .reg, import", scale, size, in);
        if (status != qv::RegFileOk)
            std::printf("  import failed: %s\n", qPrintable(error));
        if (!haveEditor)
            continue;

        bool ran = true;
        const QString editorFile = dir.filePath(QStringLiteral("editor%1.reg").arg(scale));
        const double runOut = medianMs([&] {
            ran = runEditor(source, {QStringLiteral("/e"), editorFile, key}) && ran;
        }, rounds);
        line("inventory .reg, editor export", scale, size, runOut);
        const double runIn = medianMs([&] {
            const QString target = dir.filePath(QStringLiteral("editor-in%1-%2.db").arg(scale).arg(std::rand()));
            ran = runEditor(target, {QStringLiteral("/s"), editorFile}) && ran;
        }, rounds);
        line("inventory .reg, editor import", scale, size, runIn);
        if (!ran)
            std::printf("  an editor run failed\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    // A store of its own, never the machine's.
    qputenv("QUORVEX_REGISTRY", dir.filePath(QStringLiteral("registry.db")).toLocal8Bit());
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qv::setDialogScript({});
    // The cases to run may be named: customs, sort, squads, deep, saved,
    // inventory.
    QStringList only = app.arguments().mid(1);
    const auto wanted = [&](const char* name) { return only.isEmpty() || only.contains(QLatin1String(name)); };
    if (wanted("customs"))
        benchCustomFiles(dir);
    if (wanted("sort"))
        benchListSort();
    if (wanted("squads"))
        benchSampleSquads(dir);
    if (wanted("deep"))
        benchDeepTree(dir);
    if (wanted("saved"))
        benchSavedSquads(dir);
    if (wanted("inventory"))
        benchInventoryTransfer(dir);
    return 0;
}
