// The Urvessin set: the siege and relief of the fortress city of Urvessin,
// all ten factions in blocks: Kastovel 1 to 3, Morrak 4 to 8, Veskaran 9,
// Kholvaris 10, Orrinth 11 to 17, Dravik 18 to 29, Aldrevin 30 to 39,
// Ruskarel 40 to 52, Vorkellan 53 to 56, Sarnethi 57 to 60. Card texts are
// English text kept with the records, except the two reprints, which share
// the ids of Sethmire 55 (5718) and Myrkessel 60 (4238). Every identifier takes
// the word form but Urvessin 60's, which takes the byte form (0x40003C).
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueRecords.h"

void LoadUrvessinSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list)
{
    LoadCatalogueRecords(QStringLiteral(":/catalogue/urvessin.json"), form, machineName, list);
}
