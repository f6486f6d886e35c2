// The floor of the start-up bench: a bare Qt Widgets window with a list of
// as many rows and columns as the program shows, at the size the program's
// window had. It links Qt Widgets only, so that what it costs is what any
// list window costs on this machine and nothing of ours.
//
// bench_startup_floor ROWS COLUMNS WIDTH HEIGHT [maximised]
// prints "ready MS rows R columns C boxes 0" and the peak memory once the
// list is painted and the event queue has drained, then ends at once.
#include "StartupChild.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMainWindow>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_startup_floor ROWS COLUMNS WIDTH HEIGHT [maximised]\n");
        return 2;
    }
    const int rows = std::atoi(argv[1]);
    const int columns = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    const bool maximised = argc >= 6 && std::atoi(argv[5]) != 0;
    benchchild::quietOffscreenNotes();
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(width, height);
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
    if (maximised)
        window.showMaximized();
    else
        window.show();
    benchchild::runUntilUsable(list);
    benchchild::reportUsable(sinceMain, list->topLevelItemCount(), columns, 0, window.size(), window.isMaximized());
    benchchild::endNow();
}
