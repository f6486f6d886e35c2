// The Calderune set: the first 60 records of the catalogue, Orrinth 1 to 20,
// Dravik 21 to 40 and Ruskarel 41 to 60. Its card texts are the only ones with
// Spanish translations (ids 2501 to 2560).
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueRecords.h"

void LoadCalderuneSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list)
{
    LoadCatalogueRecords(QStringLiteral(":/catalogue/calderune.json"), form, machineName, list);
}
