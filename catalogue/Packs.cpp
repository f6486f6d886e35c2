#include "catalogue/CatalogueLoaders.h"

void LoadPacks(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list, bool excludePromos,
               bool excludeTavrelline)
{
    Q_UNUSED(excludePromos);   // the promotional miniatures join here, before the collection
    if (!excludeTavrelline)
        LoadTavrellineSet(form, machineName, list);
    // The pack and starter records follow the collection.
}
