// The pack and starter products: 74 records of eight products, most of them
// repeats of miniatures first printed in the expansion sets, each with an
// owned count of its own under its product's Set text. Each record keeps a
// constant identifier, -(k x 65536), where k is its load position, one
// higher from the seventeenth record on (-1114112 belongs to no pack record).
// The fan-made collection uses the same form for its first twenty values and,
// standing earlier in the list while it is loaded, wins the nineteen it shares.
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueRecords.h"

void LoadPacks(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list, bool excludePromos,
               bool excludeTavrelline)
{
    if (!list)
        return;
    if (!excludePromos)
        LoadPromos(form, machineName, list);
    if (!excludeTavrelline)
        LoadTavrellineSet(form, machineName, list);
    LoadCatalogueRecords(QStringLiteral(":/catalogue/packs.json"), form, machineName, list);
}
