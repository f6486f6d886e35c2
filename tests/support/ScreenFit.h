#pragma once
// Whether a window fits the screen it opens on: its frame inside the area
// the screen leaves to windows, and every button it shows within reach
// (inside the window, or inside a scroll area's content).
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace qvtest {

// The screen's available area, in global coordinates.
inline QRect availableArea(const QWidget* window)
{
    return window->screen() ? window->screen()->availableGeometry() : QRect();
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
