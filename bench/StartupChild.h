#pragma once
// What one start of the start-up bench does once its window is up, shared by
// the program's start and the floor's, so that both are measured alike. Qt
// Widgets only: the floor links nothing else.
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSize>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

// Under callgrind a start stops counting the moment it is usable, before it
// reads its own figures; elsewhere the request costs a few instructions.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QV_BENCH_STOP_COUNTING() CALLGRIND_TOGGLE_COLLECT
#else
#define QV_BENCH_STOP_COUNTING() ((void)0)
#endif

namespace benchchild {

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
// behind it: two passes of zero-time timers find nothing left waiting. A
// loop of its own, not the application's: quitting the application's loop
// would close the windows first, and the start would pay for that too.
inline void runUntilUsable(QAbstractItemView* list)
{
    PaintWatch watch;
    list->viewport()->installEventFilter(&watch);
    QEventLoop loop;
    std::function<void()> check;
    check = [&] {
        if (!watch.painted) {
            QTimer::singleShot(1, check);
            return;
        }
        QTimer::singleShot(0, [&] { QTimer::singleShot(0, [&] { loop.quit(); }); });
    };
    QTimer::singleShot(0, check);
    loop.exec();
    list->viewport()->removeEventFilter(&watch);
}

// Peak resident memory (VmHWM) and anonymous memory resident now (RssAnon:
// the heap and other memory of no file) in KiB, 0 where the system does not
// say. /proc/self/status is short: reading it costs little beside smaps.
struct Memory {
    long peakKb = 0;
    long anonymousKb = 0;
};

inline Memory memoryNow()
{
    Memory m;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return m;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("VmHWM:"))
            m.peakKb = line.mid(6).trimmed().split(' ').value(0).toLong();
        else if (line.startsWith("RssAnon:"))
            m.anonymousKb = line.mid(8).trimmed().split(' ').value(0).toLong();
    }
    return m;
}

// The lines the bench reads from a start: the time from main() and what the
// list shows first (the bench's clock stops at that line), then the
// window's size and the memory. Counting and timing stop before any of it
// is read or written, so that neither side pays for the bench's own work.
inline void reportUsable(const QElapsedTimer& sinceMain, int rows, int columns, int boxes, QSize window,
                         bool maximised)
{
    const double ms = sinceMain.nsecsElapsed() / 1e6;
    QV_BENCH_STOP_COUNTING();
    std::printf("ready %.3f rows %d columns %d boxes %d\n", ms, rows, columns, boxes);
    std::fflush(stdout);
    const Memory memory = memoryNow();
    // For a breakdown by hand: QUORVEX_BENCH_SMAPS=FILE copies the process's
    // mappings as they stand at the usable moment into FILE.
    const QByteArray smapsCopy = qgetenv("QUORVEX_BENCH_SMAPS");
    if (!smapsCopy.isEmpty()) {
        QFile in(QStringLiteral("/proc/self/smaps"));
        QFile out(QString::fromLocal8Bit(smapsCopy));
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
            out.write(in.readAll());
    }
    std::printf("window %d %d maximised %d peak %ld anonymous %ld\n", window.width(), window.height(),
                maximised ? 1 : 0, memory.peakKb, memory.anonymousKb);
    std::fflush(stdout);
}

// The texts of the list's rows in its shown columns, written by the
// program's start and read by the floor, whose cells show the very same
// texts: a floor of cheaper or dearer texts would flatter or wrong the
// program.
namespace cells {
inline bool write(const QAbstractItemModel* model, const QList<int>& shown, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out << qint32(model->rowCount()) << qint32(shown.size());
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c : shown)
            out << model->index(r, c).data(Qt::DisplayRole).toString();
    return out.status() == QDataStream::Ok;
}
// Rows of texts, shown column by shown column; empty when unread.
inline QList<QStringList> read(const QString& path)
{
    QList<QStringList> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    QDataStream in(&file);
    qint32 count = 0, columns = 0;
    in >> count >> columns;
    for (qint32 r = 0; r < count && in.status() == QDataStream::Ok; ++r) {
        QStringList row;
        for (qint32 c = 0; c < columns; ++c) {
            QString text;
            in >> text;
            row << text;
        }
        rows << row;
    }
    return in.status() == QDataStream::Ok ? rows : QList<QStringList>();
}
} // namespace cells

// The window's menu bar, tool bars and status bar, written by the program's
// start and read by the floor, which builds the same ones: every menu and
// item with its caption and key, every tool bar with its breaks, buttons,
// captions, hints, sizes and pictures (as raw pixels, as the program's own
// are carried), and the status bar.
namespace chrome {

inline void writeImage(QDataStream& out, const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    out << image.width() << image.height() << image.devicePixelRatio()
        << QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
}

inline QPixmap readImage(QDataStream& in)
{
    int width = 0, height = 0;
    qreal ratio = 1;
    QByteArray bits;
    in >> width >> height >> ratio >> bits;
    if (width <= 0 || height <= 0)
        return QPixmap();
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (bits.size() != image.sizeInBytes())
        return QPixmap();
    std::memcpy(image.bits(), bits.constData(), bits.size());
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(image));
}

inline void writeMenu(QDataStream& out, const QList<QAction*>& actions)
{
    out << qint32(actions.size());
    for (QAction* a : actions) {
        out << a->isSeparator() << a->text() << a->shortcut().toString() << a->isCheckable() << a->isChecked()
            << a->isEnabled() << bool(a->menu());
        if (a->menu())
            writeMenu(out, a->menu()->actions());
    }
}

inline void readMenu(QDataStream& in, QWidget* menu, QObject* owner)
{
    qint32 count = 0;
    in >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        bool separator = false, checkable = false, checked = false, enabled = true, sub = false;
        QString text, shortcut;
        in >> separator >> text >> shortcut >> checkable >> checked >> enabled >> sub;
        if (sub) {
            auto* submenu = new QMenu(text, menu);
            if (auto* bar = qobject_cast<QMenuBar*>(menu))
                bar->addMenu(submenu);
            else
                static_cast<QMenu*>(menu)->addMenu(submenu);
            readMenu(in, submenu, owner);
            continue;
        }
        auto* action = new QAction(text, owner);
        action->setSeparator(separator);
        if (!shortcut.isEmpty())
            action->setShortcut(QKeySequence(shortcut));
        action->setCheckable(checkable);
        action->setChecked(checked);
        action->setEnabled(enabled);
        menu->addAction(action);
    }
}

inline bool write(QMainWindow* window, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    auto* menuBar = qobject_cast<QMenuBar*>(window->menuWidget());
    out << bool(menuBar);
    if (menuBar)
        writeMenu(out, menuBar->actions());
    const QList<QToolBar*> bars = window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    out << qint32(bars.size());
    for (QToolBar* bar : bars) {
        out << bar->windowTitle() << window->toolBarBreak(bar) << bar->isMovable() << bar->isFloatable()
            << bar->iconSize() << qint32(bar->contextMenuPolicy());
        const QList<QAction*> actions = bar->actions();
        out << qint32(actions.size());
        for (QAction* a : actions) {
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
            out << a->isSeparator() << bool(button);
            if (!button)
                continue;
            out << button->text() << button->toolTip() << button->statusTip() << qint32(button->toolButtonStyle())
                << button->autoRaise() << button->iconSize() << button->minimumSize() << button->maximumSize();
            writeImage(out, button->icon().pixmap(button->iconSize()));
        }
    }
    const auto* status = window->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    out << bool(status);
    return out.status() == QDataStream::Ok;
}

inline bool read(QMainWindow* window, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    bool hasMenu = false;
    in >> hasMenu;
    if (hasMenu) {
        auto* menuBar = new QMenuBar(window);
        readMenu(in, menuBar, window);
        window->setMenuBar(menuBar);
    }
    qint32 bars = 0;
    in >> bars;
    for (qint32 b = 0; b < bars && in.status() == QDataStream::Ok; ++b) {
        QString title;
        bool breakBefore = false, movable = false, floatable = false;
        QSize iconSize;
        qint32 policy = 0, actions = 0;
        in >> title >> breakBefore >> movable >> floatable >> iconSize >> policy >> actions;
        if (breakBefore)
            window->addToolBarBreak(Qt::TopToolBarArea);
        auto* bar = new QToolBar(title, window);
        bar->setMovable(movable);
        bar->setFloatable(floatable);
        bar->setIconSize(iconSize);
        bar->setContextMenuPolicy(Qt::ContextMenuPolicy(policy));
        window->addToolBar(Qt::TopToolBarArea, bar);
        for (qint32 i = 0; i < actions && in.status() == QDataStream::Ok; ++i) {
            bool separator = false, isButton = false;
            in >> separator >> isButton;
            if (separator) {
                bar->addSeparator();
                continue;
            }
            if (!isButton)
                continue;
            QString text, tip, statusTip;
            qint32 style = 0;
            bool autoRaise = false;
            QSize buttonIcon, minimum, maximum;
            in >> text >> tip >> statusTip >> style >> autoRaise >> buttonIcon >> minimum >> maximum;
            auto* button = new QToolButton(bar);
            button->setText(text);
            button->setToolTip(tip);
            button->setStatusTip(statusTip);
            button->setToolButtonStyle(Qt::ToolButtonStyle(style));
            button->setAutoRaise(autoRaise);
            button->setIconSize(buttonIcon);
            button->setMinimumSize(minimum);
            button->setMaximumSize(maximum);
            button->setIcon(QIcon(readImage(in)));
            bar->addWidget(button);
        }
    }
    bool hasStatus = false;
    in >> hasStatus;
    if (hasStatus)
        window->setStatusBar(new QStatusBar(window));
    return in.status() == QDataStream::Ok;
}

} // namespace chrome

// Ends the start where it became usable: what tearing the window down costs
// is no part of a start, and under an instruction counter it would count.
[[noreturn]] inline void endNow()
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

// Keeps the offscreen platform's notes about what it cannot do out of the
// figures' way; every other message passes.
inline QtMessageHandler& defaultHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (defaultHandler())
        defaultHandler()(type, context, text);
}

inline void quietOffscreenNotes()
{
    defaultHandler() = qInstallMessageHandler(quietHandler);
}

} // namespace benchchild
