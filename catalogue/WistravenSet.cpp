// The Wistraven set (shown as "Wistrel"): Kastovel 1 to 6, Morrak 7 to 19,
// Veskaran 20 to 38, Kholvaris 39 to 42, Orrinth 43 to 45, Dravik 46 to 51,
// Aldrevin 52 to 54 and Ruskarel 55 to 60. Card texts are ids 4502 to 4738 in
// steps of 4; eighteen records go on in the continuation entries 4741 to 4758.
// Identifiers take the word form except Numbers 40 and 46 to 51, whose byte
// form saved squads already hold.
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueRecords.h"

void LoadWistravenSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list)
{
    LoadCatalogueRecords(QStringLiteral(":/catalogue/wistraven.json"), form, machineName, list);
}
