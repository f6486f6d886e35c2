// The Obrastyn set: the foundry harbour on the grey northern sea, where the
// Dravik forge their warships, the Orrinth hold the old quays and the
// Ruskarel crews run the night harbour. Numbers by faction: Orrinth 1-10,
// Dravik 11-24, Aldrevin 25, Ruskarel 26-40, Dravik 41. The cards of seven
// miniatures come from the string table in the chosen language: six printed
// again from earlier sets (8, 17, 19, 21, 23, 27) and the Quay Cutpurse (28),
// which shares the Knife-Hand's card. Every other text is English kept with
// the records. Identifiers count on in the next block of 64: 0x4000BC + Number.
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueRecords.h"

void LoadObrastynSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list)
{
    LoadCatalogueRecords(QStringLiteral(":/catalogue/obrastyn.json"), form, machineName, list);
}
