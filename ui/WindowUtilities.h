#pragma once
// What the windows share that needs a widget: the error boxes with texts by
// id, and the widths of a list's columns.
#include <QString>

class QPixmap;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QWidget;

// Error box (OK, error icon, application title) with the string-table text of
// the id, unchanged (an id without text gives an empty box).
void DisplayErrorMessage(int messageId, QWidget* parent = nullptr);
// Error box with text + ": " + the system's message for the error code.
void DisplaySystemError(const QString& text, int systemErrorCode, QWidget* parent = nullptr);

// Sum of the widths of the columns wider than 0; 0 without list.
int GetVisibleColumnsWidth(QTreeWidget* list);
// Length of the longest text in the column over all top-level rows; 0
// without list or rows.
int GetColumnTextLength(QTreeWidget* list, int column);

// A tool hint "short|long": the short part becomes the widget's tool tip,
// the long one (the whole hint when it has no bar) its status-bar text; the
// hint itself stays in the widget's "hint" property.
void SetToolHint(QWidget* widget, const QString& hint);
// A tool button of the house's tool bars, added at the end of `bar`: 39 by
// 38 with a 32-by-32 picture, raised under the mouse, with its tool hint.
QToolButton* AddToolBarButton(QToolBar* bar, const char* name, const QPixmap& picture, const QString& hint);
