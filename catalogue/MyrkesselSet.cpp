// The Myrkessel set: Veskaran 1 to 5, Kholvaris 6 to 11, Ruskarel 12 to 32,
// Dravik 33 to 42, Orrinth 43 to 51, Aldrevin 52 to 56 and Sarnethi 57 to 60.
// Card texts are ids 4002 to 4238 in steps of 4; twelve records go on in 4241
// to 4252. Number 7 is the catalogue's one animated record: its data file
// names the twelve frame pictures the card steps through.
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueRecords.h"

void LoadMyrkesselSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list)
{
    LoadCatalogueRecords(QStringLiteral(":/catalogue/myrkessel.json"), form, machineName, list);
}
