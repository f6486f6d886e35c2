#include "collection/StoredCounts.h"

#include "model/RegistryFunctions.h"
#include "platform/widgets/Dialogs.h"
#include "platform/store/Registry.h"

bool StoredValuesReady(QWidget* window, bool unread, const QString& nowShows,
                       const std::function<bool()>& readAgain, const QString& askAgain)
{
    if (!unread)
        return true;
    // The player asked for a write: the store is opened at once, not after
    // the pause between two reads that find it shut.
    if (!qv::RegistryStore::instance().ensureOpen() || !readAgain()) {
        ShowStoreUnreadable(window);
        return false;
    }
    // A change on top of the values read while the store was shut would
    // write over the stored ones: they are read now, and the player looks
    // at them first.
    qv::messageBox(window,
                   QStringLiteral("The collection store is open again, and %1. %2")
                       .arg(nowShows, askAgain.isEmpty()
                                          ? QStringLiteral("Make your change again if you still want it.")
                                          : askAgain),
                   qv::applicationTitle(), qv::MbOk | qv::MbIconInformation);
    return false;
}

void ShowStoreUnreadable(QWidget* window)
{
    qv::messageBox(window,
                   QStringLiteral("The collection store still cannot be opened; nothing was changed.\n\n%1")
                       .arg(RegLastError()),
                   qv::applicationTitle(), qv::MbOk | qv::MbIconError);
}

bool StoredCountsReady(QWidget* window, CatalogueStore& store, CountedList list,
                       const std::function<void()>& readAgain)
{
    return StoredValuesReady(window, store.CountsReadWhileShut(list),
                             QStringLiteral("the list now shows the stored counts"), [&] {
                                 readAgain();
                                 return true;
                             });
}

void ShowCountNotSaved(QWidget* window, const QString& name, int kept)
{
    // The row shows what the store holds: the player learns that the change
    // was not kept, and why.
    qv::messageBox(window,
                   QStringLiteral("The owned count of \"%1\" could not be saved; it stays at %2.\n\n%3")
                       .arg(name, QString::number(kept), RegLastError()),
                   qv::applicationTitle(), qv::MbOk | qv::MbIconError);
}
