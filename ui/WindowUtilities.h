#pragma once
// What the windows share that needs a widget: the error boxes with texts by
// id, the widths of a list's columns, and a window's place on its screen.
#include <QMargins>
#include <QRect>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QBoxLayout;
class QPixmap;
class QRadioButton;
class QToolBar;
class QToolButton;
class QTreeWidget;
class TListView;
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

// The hourglass for the length of a scope.
struct WaitCursor {
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
// A tool button of the house's tool bars, added at the end of `bar`: 39 by
// 38 with a 32-by-32 picture, raised under the mouse, with its tool hint.
QToolButton* AddToolBarButton(QToolBar* bar, const char* name, const QPixmap& picture, const QString& hint);
// Adds a button made beforehand at the end of `bar`, so that when the bar
// has no room for it the bar's "»" menu lists it, with its picture and tool
// tip, and the item clicks it. The bar's entry for it is returned: hiding
// that hides the button and its item; disabling either disables both.
QAction* AddToolBarWidgetButton(QToolBar* bar, QToolButton* button);

// Gives `owner` (a list, or a window) the short cuts of its pop-up menu's
// items. A key acts while its item is enabled, and the items keep the state
// the menu last opened with (all enabled before the first opening): after
// the menu opened on three rows, Ctrl+A does nothing until it opens again.
// A key whose item is disabled does nothing in `list` either, rather than
// what the list would make of it (Ctrl+A would select every row).
void AddPopupKeys(QWidget* owner, Qt::ShortcutContext context, const QList<QAction*>& items, QWidget* list);

// ---- A window's place on its screen ------------------------------------
// A window opens where its opener asks (a client rectangle in global
// coordinates), but never with its frame outside the area its screen leaves
// to windows: on a small screen it shrinks to that area and its content
// scrolls or gives.

// The client rectangle a window that asks for `wanted` takes inside
// `available` when the window manager adds `frame` around it: the size
// shrinks to what the area holds, and the window moves the least distance
// that keeps its frame inside. An invalid `available` changes nothing.
QRect FitIntoArea(const QRect& wanted, const QRect& available, const QMargins& frame);

// The area the screen under `near`'s centre leaves to windows (without task
// bars and panels); without `near`, or off every screen, the screen of the
// window's opener, else the primary screen's.
QRect AvailableArea(const QWidget* window, const QRect& near = QRect());

// The margins the window manager puts around the window: its own once it
// has been shown, else those of its opener's window, else those of the
// active window; none when nothing is shown yet.
QMargins WindowFrameMargins(const QWidget* window);

// Gives the top-level window the client geometry `wanted`, never smaller
// than its minimum size nor larger than its maximum, fitted into the
// available area of its screen (see FitIntoArea). Only a screen too small
// for the minimum size lowers it, to what that screen holds; a window of
// fixed size (least and most alike) stays fixed, at that size.
void PlaceWindow(QWidget* window, const QRect& wanted);
// A window whose size follows its opener's (the main window's, or the
// starship-set window's) opens `narrower` and `shorter` than the opener's
// client bounds, never below its minimum size, centred on the desktop and
// fitted as PlaceWindow fits. Invalid bounds keep the window's own size.
void CentreWithOwnerSize(QWidget* window, const QRect& ownerBounds, int narrower = 10, int shorter = 40);
// A window of fixed border whose size follows its opener's: opens as
// CentreWithOwnerSize opens it, and the size it opens with becomes its least
// and most, as SetFormSize holds a window of fixed design.
void CentreFixedWithOwnerSize(QWidget* window, const QRect& ownerBounds, int narrower = 10, int shorter = 40);
// Gives a window of fixed design its form's size as its least and most: the
// player cannot resize it. Placed on a screen too small for it (PlaceWindow
// and the others below) it shrinks to fit, and its content gives or scrolls;
// the player cannot resize it there either.
void SetFormSize(QWidget* window, const QSize& size);
// Keeps the window's size, its frame centred on `over` (global
// coordinates), fitted.
void CentreWindow(QWidget* window, const QRect& over);
// Keeps the window's size, centred in the available area of its screen.
void CentreOnScreen(QWidget* window);
// Keeps the window's size, centred on its opener's window while that is
// shown, else on the screen. Pages that are shown again are centred again.
void CentreOnOwner(QWidget* window);
// A window not yet placed opens centred on its opener (CentreOnOwner); one
// already placed keeps its size and place, moved and shrunk only as far as
// its screen needs.
void KeepOnScreen(QWidget* window);

// A window whose content can be larger than a small screen builds it on the
// returned widget instead of on itself: the widget sits in a frameless
// scroll area filling the window (or taking the stretch of `into`, when
// given, so what else `into` holds stays in view), and the content scrolls
// where the window is smaller than the content's minimum and fills the
// window where it is not.
QWidget* ScrollingBody(QWidget* window, QBoxLayout* into = nullptr);

// The width of a list's "#" column: 34 pixels where the widest number
// (`widest`) and the row's picture fit in them, else the width they need.
int NumberColumnWidth(const QTreeWidget* list, const QString& widest = QStringLiteral("999"));
// Gives the list's "#" column that width, as its width, least and most; every
// list with one calls this once its columns and row pictures are set.
void SizeNumberColumn(TListView* list, int column = 0);

// The width a list's column needs to show each of `texts` whole in the
// list's font, by the style's margins of a cell; 0 for no text.
int TextColumnWidth(const QTreeWidget* list, const QStringList& texts);
// Gives the list's "Set" column the width `GetSetColumnWidth` gives for the
// longest set text, widened where one of `setTexts` would not fit it: the
// widths were chosen for the forms' face, and the stand-in drawn in its
// place is wider. Never beyond the column's most, where a text is cut as
// ever.
void SizeSetColumn(TListView* list, int column, const QStringList& setTexts, int longestLength);

// A group of radio buttons is one stop of the Tab key, at its ticked
// button (its first while none is ticked), as the buttons' ticks change.
void TabStopOnTicked(const QList<QRadioButton*>& group);
