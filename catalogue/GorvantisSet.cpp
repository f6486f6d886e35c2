// The Gorvantis set: the bounty hunters and underworld of Gorvant. Veskaran 1,
// Kholvaris 2 to 5, Orrinth 6 to 12, Dravik 13, Aldrevin 14, Ruskarel 15 to
// 53 and Vorkellan 54 to 60. Card texts are ids 5002 to 5238 in steps of 4;
// nine records go on in the continuation entries 5241 to 5249. Every
// identifier takes the word form.
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueRecords.h"

void LoadGorvantisSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list)
{
    LoadCatalogueRecords(QStringLiteral(":/catalogue/gorvantis.json"), form, machineName, list);
}
