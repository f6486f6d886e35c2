// The Nethrisse set: the salt delta and its tidal city, where the Veskaran
// relief fleet lands against the Morrak. Counts by faction, in Number order:
// Morrak 1, Veskaran 19, Kholvaris 13, Ruskarel 7. Every card is English text
// kept with the record, except the three Kholvari droids that reprint earlier
// miniatures: numbers 21 and 22 share text 3110, number 32 text 3186, and
// those follow the chosen language. Identifiers count on from Drummoral's
// block: 0x40007C + Number.
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueRecords.h"

void LoadNethrisseSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list)
{
    LoadCatalogueRecords(QStringLiteral(":/catalogue/nethrisse.json"), form, machineName, list);
}
