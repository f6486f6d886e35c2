// The Drummoral set: the bell-tower highlands, where the Kastovel lodges hold
// the passes against the Morrak. Counts by faction, in Number order:
// Kastovel 12, Morrak 9, Veskaran 8, Orrinth 3, Dravik 2, Aldrevin 1,
// Ruskarel 19, Vorkellan 6. Every card text is English text kept with the
// records, so the set reads the same in every language and fetches nothing
// through the form. Identifiers count on from Urvessin 60's: 0x40003C + Number.
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueRecords.h"

void LoadDrummoralSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list)
{
    LoadCatalogueRecords(QStringLiteral(":/catalogue/drummoral.json"), form, machineName, list);
}
