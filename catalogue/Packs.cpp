#include "catalogue/CatalogueLoaders.h"

void LoadPacks(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list, bool excludePromos,
               bool excludeTavrelline)
{
    if (!excludePromos)
        LoadPromos(form, machineName, list);
    if (!excludeTavrelline)
        LoadTavrellineSet(form, machineName, list);
    // The pack and starter records follow the collection.
}
