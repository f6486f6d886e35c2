// The Pellaric set: Veskaran 1 to 26, Kholvaris 27 to 48 and Ruskarel 49 to
// 60. Card texts are ids 3002 to 3238 in steps of 4; Numbers 26 and 36 go on
// in the continuation entries 3241 and 3242.
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueRecords.h"

void LoadPellaricSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list)
{
    LoadCatalogueRecords(QStringLiteral(":/catalogue/pellaric.json"), form, machineName, list);
}
