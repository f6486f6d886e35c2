#pragma once
// What every window that changes owned counts shares: counts read while the
// collection store was shut are read again before a change is written over
// them, and a count the store did not keep is told with the store's reason.
#include "catalogue/CatalogueStore.h"

#include <QString>
#include <functional>

class QWidget;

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
