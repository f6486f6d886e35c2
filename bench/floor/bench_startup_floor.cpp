// The floors of the start-up bench: what a Qt engineer would write for a
// bare list of the program's rows, linking Qt Widgets only, so that what it
// costs is what any such window costs on this machine and nothing of ours.
// A QTreeView over a table model that makes each cell's text when asked,
// in the program's fonts, at the size of the program's list in a window of
// the program's size (the rest of the window left empty, as the program's
// card takes it). With cells=FILE, the cells show the texts of the
// program's rows, as its start wrote them into FILE. With chrome=FILE, the second floor: the same window with
// the program's menu bar, tool bars and status bar, as the program's start
// wrote them into FILE.
//
// bench_startup_floor rows=R columns=C window=WxH list=WxH maximised=0|1
//                     font=QFONT listfont=QFONT [chrome=FILE] [cells=FILE] [hold=1]
// prints "ready MS rows R columns C boxes 0" once the list is painted and
// the event queue has drained, then the window and the memory, and ends
// (with hold=1 it stays open instead, for a look at the window).
#include "StartupChild.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMainWindow>
#include <QTreeView>

#include <cstdio>
#include <cstring>

namespace {

class RowsModel : public QAbstractTableModel {
public:
    RowsModel(int rows, int columns, QList<QStringList> texts)
        : m_rows(rows), m_columns(columns), m_texts(std::move(texts))
    {
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        // The program's own texts where its start wrote them: a cell text
        // of another length costs another amount to lay out and draw.
        if (index.row() < m_texts.size())
            return m_texts.at(index.row()).value(index.column());
        return QStringLiteral("Row %1 text %2").arg(index.row() + 1).arg(index.column() + 1);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QVariant();
        return QStringLiteral("Column %1").arg(section + 1);
    }

private:
    int m_rows;
    int m_columns;
    QList<QStringList> m_texts;
};

QSize sizeOf(const QByteArray& text)
{
    const QList<QByteArray> parts = text.split('x');
    return QSize(parts.value(0).toInt(), parts.value(1).toInt());
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    int rows = 0, columns = 0;
    bool maximised = false, hold = false;
    QSize window, listSize;
    QString font, listFont, chromeFile, cellsFile;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        const qsizetype eq = arg.indexOf('=');
        const QByteArray key = arg.left(eq), value = arg.mid(eq + 1);
        if (key == "rows")
            rows = value.toInt();
        else if (key == "columns")
            columns = value.toInt();
        else if (key == "window")
            window = sizeOf(value);
        else if (key == "list")
            listSize = sizeOf(value);
        else if (key == "maximised")
            maximised = value.toInt() != 0;
        else if (key == "font")
            font = QString::fromUtf8(value);
        else if (key == "listfont")
            listFont = QString::fromUtf8(value);
        else if (key == "hold")
            hold = value.toInt() != 0;
        else if (key == "chrome")
            chromeFile = QString::fromLocal8Bit(value);
        else if (key == "cells")
            cellsFile = QString::fromLocal8Bit(value);
    }
    if (rows <= 0 || columns <= 0 || window.isEmpty() || listSize.isEmpty()) {
        std::fprintf(stderr, "usage: bench_startup_floor rows=R columns=C window=WxH list=WxH maximised=0|1 "
                             "font=QFONT listfont=QFONT [chrome=FILE]\n");
        return 2;
    }
    benchchild::quietOffscreenNotes();
    QApplication app(argc, argv);
    QMainWindow frame;
    QFont windowFont;
    if (!font.isEmpty() && windowFont.fromString(font))
        frame.setFont(windowFont);
    frame.resize(window);
    if (!chromeFile.isEmpty() && !benchchild::chrome::read(&frame, chromeFile)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(chromeFile));
        return 1;
    }
    auto* room = new QWidget(&frame);
    auto* layout = new QHBoxLayout(room);
    layout->setContentsMargins(0, 0, 0, 0);
    RowsModel model(rows, columns, cellsFile.isEmpty() ? QList<QStringList>() : benchchild::cells::read(cellsFile));
    auto* list = new QTreeView(room);
    QFont ownFont;
    if (!listFont.isEmpty() && ownFont.fromString(listFont))
        list->setFont(ownFont);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setModel(&model);
    list->setFixedSize(listSize);
    layout->addWidget(list, 0, Qt::AlignTop);
    layout->addStretch(1);
    frame.setCentralWidget(room);
    if (maximised)
        frame.showMaximized();
    else
        frame.show();
    benchchild::runUntilUsable(list);
    benchchild::reportUsable(sinceMain, model.rowCount({}), columns, 0, frame.size(), frame.isMaximized());
    if (hold)
        return QApplication::exec();
    benchchild::endNow();
}
