#pragma once
// Whether a window's tool buttons show the pictures the program carries:
// every button of every tool bar shows a picture at the very size it draws
// (one carried at that size, not a picture of another size scaled), and the
// buttons named show the tool picture of what they do.
#include "ui/ToolPicture.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <utility>

namespace qvtest {

struct ExpectedToolPicture {
    const char* Button;
    ToolPicture Picture;
    int Size;
};

// What is wrong, one line per fault; empty when nothing is.
inline QStringList toolPictureFaults(const QWidget* window, const QList<ExpectedToolPicture>& expected)
{
    QStringList faults;
    int buttons = 0;
    for (const QToolBar* bar : window->findChildren<QToolBar*>()) {
        for (const QToolButton* button : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            // The bar's own button for what does not fit, which the style draws.
            if (button->objectName() == QLatin1String("qt_toolbar_ext_button"))
                continue;
            ++buttons;
            const QIcon icon = button->icon();
            if (icon.isNull() || !icon.availableSizes().contains(button->iconSize()))
                faults << QStringLiteral("%1 shows no picture of its size %2x%3")
                              .arg(button->objectName())
                              .arg(button->iconSize().width())
                              .arg(button->iconSize().height());
        }
    }
    if (buttons == 0)
        faults << QStringLiteral("no tool button at all");
    for (const ExpectedToolPicture& e : expected) {
        const auto* button = window->findChild<QToolButton*>(QString::fromLatin1(e.Button));
        if (!button) {
            faults << QStringLiteral("%1 is missing").arg(QLatin1String(e.Button));
            continue;
        }
        const QImage carried = PredrawnToolPicture(e.Picture, e.Size);
        if (carried.isNull() || button->iconSize() != QSize(e.Size, e.Size)
            || button->icon().pixmap(button->iconSize()).toImage().convertToFormat(carried.format()) != carried)
            faults << QStringLiteral("%1 does not show its carried picture").arg(QLatin1String(e.Button));
    }
    return faults;
}

} // namespace qvtest
