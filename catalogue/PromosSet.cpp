// The promotional miniatures: 71 separate printings of figures of the
// character sets, numbered 1 to 71 in load order under the promotion set bit.
// Each repeats its figure's set record (its rules, statistics and masks) with
// the occasion of the promotion after the name, a label naming the set it
// comes from, and the set's picture or one of its own. Numbers 1 to 66 keep
// their owned counts under "Promo", 67 to 71 under "Drummoral" beside that
// set's own 1 to 60. The cards of 1 to 55 are their set records' string-table
// texts in the chosen language; those of 56 to 71 are English in every language.
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueRecords.h"

void LoadPromos(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list)
{
    LoadCatalogueRecords(QStringLiteral(":/catalogue/promos.json"), form, machineName, list);
}
