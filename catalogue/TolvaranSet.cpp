// The Tolvaran set (shown as "Tolvane"): Veskaran 1 to 24, Kholvaris 25 to 41,
// Ruskarel 42 to 55 and Dravik 56 to 60. Card texts are ids 3502 to 3738 in
// steps of 4; Numbers 24, 29 and 59 go on in 3741 to 3743. Owned counts are
// kept under the set text, not the display text.
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueRecords.h"

void LoadTolvaranSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list)
{
    LoadCatalogueRecords(QStringLiteral(":/catalogue/tolvaran.json"), form, machineName, list);
}
