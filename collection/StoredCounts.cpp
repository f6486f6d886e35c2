#include "collection/StoredCounts.h"

#include "model/RegistryFunctions.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"

bool StoredCountsReady(QWidget* window, CatalogueStore& store, CountedList list,
                       const std::function<void()>& readAgain)
{
    if (!store.CountsReadWhileShut(list))
        return true;
    qv::RegistryStore& registry = qv::RegistryStore::instance();
    if (!registry.ensureOpen()) {
        qv::messageBox(window,
                       QStringLiteral("The collection store still cannot be opened; nothing was changed.\n\n%1")
                           .arg(registry.lastError()),
                       qv::applicationTitle(), qv::MbOk | qv::MbIconError);
        return false;
    }
    // A change on top of the counts read while the store was shut would
    // write over the stored ones: read them first, and let the player look.
    readAgain();
    qv::messageBox(window,
                   QStringLiteral("The collection store is open again, and the list now shows the stored counts. "
                                  "Make your change again if you still want it."),
                   qv::applicationTitle(), qv::MbOk | qv::MbIconInformation);
    return false;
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
