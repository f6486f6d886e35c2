// Long lines without a blank: the cost must grow with the text, not with its
// square. Each case runs at three sizes; a time that grows much faster than
// the size shows the fault at once.
//
//   - reading a custom-miniature file and a set-data file whose card texts
//     are one line of 1, 4 and 16 MB;
//   - pasting 256 KB, 512 KB and 1 MB without a blank into the definition box
//     of the free-text ability dialog, and showing it on the card preview;
//   - painting a card's name box holding a name of 1, 5 and 20 MB (a 5 MB
//     name took 6.5 s and 229 MB at every paint), with the memory it took.
//
// Run from build/bin; QT_QPA_PLATFORM=offscreen works too.
#include "bench/BenchSupport.h"
#include "custom/CustomCardPreview.h"
#include "custom/CustomFreeTextBoxes.h"
#include "model/CustomFiles.h"
#include "model/MiniatureData.h"
#include "platform/markup/THtmlLite.h"
#include "ui/CardStyle.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

using bench::medianMs;

namespace {

void line(const char* what, const QString& size, double ms)
{
    std::printf("%-44s %-8s %10.1f ms\n", what, qPrintable(size), ms);
}

QByteArray record(const QByteArray& section, const QByteArray& text)
{
    return "[" + section + "]\nName=" + section + "\nSet=Custom\nFaction=Orrinth\nSpecialAbilities=" + text
        + "\nDescription=" + text + "\nNumber=1\nPlayCost=20\nHitPoints=60\nMiniID=7\n";
}

void benchReaders(const QTemporaryDir& dir)
{
    for (const int mb : {1, 4, 16}) {
        const QByteArray text(mb * 1024 * 1024 / 2, 'x');   // two texts a record
        const QString folder = dir.filePath(QStringLiteral("long%1").arg(mb));
        QDir().mkpath(folder);
        QFile custom(CustomMiniatureFilePath(folder));
        custom.open(QIODevice::WriteOnly);
        custom.write(record("Long Reach", text));
        custom.close();
        QFile setData(folder + QStringLiteral("/long.qvx"));
        setData.open(QIODevice::WriteOnly);
        setData.write("[Set Data]\nTotalInSet=1\n" + record("Long Reach", text));
        setData.close();
        const QString size = QStringLiteral("%1 MB").arg(mb);
        line("custom file with one long line", size, medianMs([&] {
                 TMiniatureList list;
                 ReadCustomMiniatureFile(nullptr, QStringLiteral("\\\\LocalMachine"), folder, &list);
             }, 3));
        line("set-data file with one long line", size, medianMs([&] {
                 TMiniatureList list;
                 LoadDynamicSetFile(nullptr, folder + QStringLiteral("/long.qvx"), &list);
             }, 3));
    }
}

void benchPaste()
{
    for (const int kb : {256, 512, 1024}) {
        const QString text(kb * 1024, QLatin1Char('w'));
        const QString size = QStringLiteral("%1 KB").arg(kb);
        QGuiApplication::clipboard()->setText(text);
        line("paste into the definition box", size, medianMs([&] {
                 TCustomSpecialAbilityBox box(nullptr);
                 box.show();
                 box.Definition->paste();
                 QApplication::processEvents();
             }, 1));
        line("show it on the card preview", size, medianMs([&] {
                 TCustomCardPreview card;
                 card.show();
                 TMiniatureData record;
                 record.Name = QStringLiteral("Long Reach");
                 card.UpdateCard(&record, QStringLiteral("<BR>") + text);
                 QApplication::processEvents();
             }, 1));
    }
}

void benchNames()
{
    for (const int mb : {1, 5, 20}) {
        const QString name = QStringLiteral("Veskaran ").repeated(mb * 1024 * 1024 / 9);
        rusage before {};
        getrusage(RUSAGE_SELF, &before);
        TCardNameBox box;
        box.resize(220, 20);
        box.setText(name);
        box.show();
        QApplication::processEvents();
        const double ms = medianMs([&] { box.repaint(); }, 3);
        rusage after {};
        getrusage(RUSAGE_SELF, &after);
        std::printf("%-44s %-8s %10.1f ms %8.1f MB more at the peak\n", "show and paint a name box", qPrintable(QStringLiteral("%1 MB").arg(mb)),
                    ms, double(after.ru_maxrss - before.ru_maxrss) / 1024);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A store and data folder of its own, never the player's.
    const bench::ScratchWorld world;
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // "names" runs only the name boxes.
    if (argc == 2 && QByteArray(argv[1]) == "names") {
        benchNames();
        return 0;
    }
    benchReaders(dir);
    benchPaste();
    benchNames();
    return 0;
}
