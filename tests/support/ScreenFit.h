#pragma once
// Whether a window fits the screen it opens on: its frame inside the area
// the screen leaves to windows, and every button it shows within reach
// (inside the window, or inside a scroll area's content).
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QLabel>
#include <QMargins>
#include <QMenu>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

namespace qvtest {

// The screen's available area, in global coordinates.
inline QRect availableArea(const QWidget* window)
{
    return window->screen() ? window->screen()->availableGeometry() : QRect();
}

// ---- Tables of window places on any screen ------------------------------
// The tables give the places and sizes windows take on the desktop CTest
// runs them on (tests/support/desktopscreen.json). Run by hand on another
// screen, a window may open elsewhere, and only a screen too small for it
// makes it smaller than its design size: limited to the screen's area.

// Whether the window is on the desktop the tables are written for: 1920 by
// 1200, all of it left to windows.
inline bool onTheTablesDesktop(const QWidget* window)
{
    return availableArea(window) == QRect(0, 0, 1920, 1200);
}

// The frame the window manager has put around the window; none before it
// is on the screen.
inline QMargins frameMargins(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle && handle->isExposed() ? handle->frameMargins() : QMargins();
}

// Whether the window's screen holds the client rectangle `client` with the
// window's frame around it.
inline bool screenHolds(const QWidget* window, const QRect& client)
{
    return availableArea(window).contains(client.marginsAdded(frameMargins(window)));
}

// Whether the window's screen holds a window of client size `size`.
inline bool screenHolds(const QWidget* window, const QSize& size)
{
    const QSize room = availableArea(window).marginsRemoved(frameMargins(window)).size();
    return size.width() <= room.width() && size.height() <= room.height();
}

// What keeps a window of design size `design` from being as a screen too
// small for it leaves it: its frame inside the area, its size the design
// size limited to what the area holds inside the frame. Empty when it is so.
inline QString limitedToArea(const QWidget* window, const QSize& design)
{
    const QRect area = availableArea(window);
    const QRect frame = window->frameGeometry();
    const QSize limited = design.boundedTo(area.marginsRemoved(frameMargins(window)).size());
    QStringList out;
    if (!area.contains(frame))
        out << QStringLiteral("frame %1,%2 %3x%4 outside %5,%6 %7x%8")
                   .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                   .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
    if (window->size() != limited)
        out << QStringLiteral("%1x%2, not %3x%4 limited to %5x%6")
                   .arg(window->width()).arg(window->height())
                   .arg(design.width()).arg(design.height())
                   .arg(limited.width()).arg(limited.height());
    return out.join(QStringLiteral("; "));
}

// Whether the button lies inside the window, or inside the content of a
// scroll area of the window, which the player can scroll to.
inline bool withinReach(const QAbstractButton* button, const QWidget* window)
{
    QRect r = button->rect();
    const QWidget* w = button;
    while (w != window) {
        const QWidget* parent = w->parentWidget();
        if (!parent)
            return false;
        r.translate(w->pos());
        if (auto* scroller = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
            scroller && scroller->viewport() == parent)
            return true;
        r &= parent->rect();
        w = parent;
    }
    return r.size() == button->size();
}

// The bar's "»" button, which it shows when it has no room for all it holds.
inline QToolButton* barExtension(QToolBar* bar)
{
    return bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
}

// The bar's entries whose buttons it has no room for (it hides them).
inline QList<QAction*> cutToolEntries(QToolBar* bar)
{
    QList<QAction*> cut;
    for (QAction* a : bar->actions())
        if (a->isVisible() && qobject_cast<QToolButton*>(bar->widgetForAction(a))
            && bar->widgetForAction(a)->isHidden())
            cut << a;
    return cut;
}

// Where the tool bars of the window leave a button out: every button a bar
// has no room for is reachable from its "»": listed in its menu with a
// picture and a caption, or shown when a window's bar of its own unfolds.
inline QStringList unreachableToolButtons(QWidget* window)
{
    QStringList out;
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        if (bar->window() != window || !bar->isVisibleTo(window))
            continue;
        const QList<QAction*> cut = cutToolEntries(bar);
        if (cut.isEmpty())
            continue;
        QToolButton* more = barExtension(bar);
        if (!more || !more->isVisibleTo(window) || !more->isEnabled()) {
            out << QStringLiteral("%1: bar %2 cuts %3 buttons and offers no \u00bb")
                       .arg(window->objectName(), bar->objectName())
                       .arg(cut.size());
            continue;
        }
        if (!more->menu())
            continue;   // the bar unfolds in place
        const QList<QAction*> listed = more->menu()->actions();
        for (QAction* a : cut) {
            const QWidget* button = bar->widgetForAction(a);
            if (!listed.contains(a))
                out << QStringLiteral("%1: button %2 cut and not in the \u00bb menu")
                           .arg(window->objectName(), button->objectName());
            else if (a->icon().isNull() || a->text().isEmpty())
                out << QStringLiteral("%1: button %2 in the \u00bb menu without picture or caption (\"%3\")")
                           .arg(window->objectName(), button->objectName(), a->text());
        }
    }
    return out;
}

// What keeps the window from fitting: empty when it fits.
inline QStringList misfits(QWidget* window)
{
    QStringList out;
    const QRect area = availableArea(window);
    const QRect frame = window->frameGeometry();
    if (!area.contains(frame))
        out << QStringLiteral("%1: frame %2,%3 %4x%5 outside %6,%7 %8x%9")
                   .arg(window->objectName())
                   .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                   .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->window() != window || !b->isVisibleTo(window))
            continue;
        if (!withinReach(b, window))
            out << QStringLiteral("%1: button %2 \"%3\" cut (%4,%5 %6x%7 in %8 %9x%10)")
                       .arg(window->objectName(), b->objectName(), b->text())
                       .arg(b->x()).arg(b->y()).arg(b->width()).arg(b->height())
                       .arg(b->parentWidget()->objectName())
                       .arg(b->parentWidget()->width()).arg(b->parentWidget()->height());
    }
    out << unreachableToolButtons(window);
    // A one-line text a label shows must not run past the label's edge. The
    // card's own labels fit their names by a font size of their own, and a
    // label that elides or wraps its text is not cut.
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (l->window() != window || !l->isVisibleTo(window) || l->text().isEmpty())
            continue;
        if (l->wordWrap()) {
            // Lines it breaks into must all be within its height.
            const int high = l->heightForWidth(l->width());
            if (high > l->height())
                out << QStringLiteral("%1: label %2 \"%3\" cut (%4 px of lines in %5 px)")
                           .arg(window->objectName(), l->objectName(), l->text())
                           .arg(high)
                           .arg(l->height());
            continue;
        }
        if (l->textFormat() == Qt::RichText || l->text().contains(QLatin1Char('\n'))
            || l->text().contains(QLatin1Char('<')))
            continue;
        const int needed = l->fontMetrics().horizontalAdvance(l->text());
        const int room = l->contentsRect().width() - 2 * l->margin() - 2 * qMax(0, l->indent());
        if (needed > room && l->width() > 0)
            out << QStringLiteral("%1: label %2 \"%3\" cut (%4 px of text in %5 px)")
                       .arg(window->objectName(), l->objectName(), l->text())
                       .arg(needed)
                       .arg(room);
    }
    return out;
}

} // namespace qvtest
