/*
 * Appends the six later character sets in this fixed order; LoadCatalogue calls it right after
 * LoadFirstCharacterSets, so these records follow the first sets'.
 */
#include "catalogue/CatalogueLoaders.h"

void LoadLaterCharacterSets(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list)
{
    LoadSethmireSet(form, machineName, list);
    LoadIxenvaleSet(form, machineName, list);
    LoadUrvessinSet(form, machineName, list);
    LoadDrummoralSet(form, machineName, list);
    LoadNethrisseSet(form, machineName, list);
    LoadObrastynSet(form, machineName, list);
}
