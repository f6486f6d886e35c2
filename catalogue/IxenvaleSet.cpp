// The Ixenvale set: the ice canyons of Ixenvale and the last Kessarion
// fortress. Counts by faction: Morrak 1, Veskaran 2, Orrinth 25, Dravik 16,
// Aldrevin 1, Ruskarel 15, in that order. The card texts are English text
// kept with the records, except the three cards without abilities, which
// share the first set's ids 2505, 2535 and 2536 and so follow the language.
// Every identifier takes the word form.
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueRecords.h"

void LoadIxenvaleSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list)
{
    LoadCatalogueRecords(QStringLiteral(":/catalogue/ixenvale.json"), form, machineName, list);
}
