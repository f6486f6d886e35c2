/*
 * Appends six character sets to the list in this fixed order, each loader getting the same form
 * and machine; the order decides which record a search by identifier finds first.
 */
#include "catalogue/CatalogueLoaders.h"

void LoadFirstCharacterSets(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list)
{
    LoadCalderuneSet(form, machineName, list);
    LoadPellaricSet(form, machineName, list);
    LoadTolvaranSet(form, machineName, list);
    LoadMyrkesselSet(form, machineName, list);
    LoadWistravenSet(form, machineName, list);
    LoadGorvantisSet(form, machineName, list);
}
