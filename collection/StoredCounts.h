#pragma once
// What every window that writes back values it read from the collection
// store shares: values read while the store could not be read (shut, or
// held by another program) are read again before a change is written over
// them, and a value the store did not keep is told with the store's reason.
#include "catalogue/CatalogueStore.h"

#include <QString>
#include <functional>

class QWidget;

// True when the window may write its values now: they were read (`unread`
// is false). Else the store is opened and readAgain() reads them again,
// shows them and gives whether it could. When it could not, the player is
// told why; when it could, the player is told that the window now shows the
// stored values (`nowShows`, "the list now shows the stored counts") and
// asked to make the change again (`askAgain`, or "Make your change again if
// you still want it."). Both give false: nothing is written on top of a
// value the window never showed.
bool StoredValuesReady(QWidget* window, bool unread, const QString& nowShows,
                       const std::function<bool()>& readAgain, const QString& askAgain = QString());

// The error box for values the store still cannot give: nothing was changed,
// and RegLastError() says why.
void ShowStoreUnreadable(QWidget* window);

// True when the window may write a count of the list now. When the list's
// counts were read while the store was shut, the store is opened: when it
// still cannot be, the player is told why; when it can, readAgain() reads
// the counts again (and the window shows them) and the player is asked to
// make the change again. Both give false: no change is made on top of a
// count the window never showed.
bool StoredCountsReady(QWidget* window, CatalogueStore& store, CountedList list,
                       const std::function<void()>& readAgain);

// The error box for an owned count of the named record that the store did
// not keep: the count stays at `kept`, and RegLastError() says why.
void ShowCountNotSaved(QWidget* window, const QString& name, int kept);
