// The Tavrelline collection: twenty miniatures that a players' circle drew up
// for its own campaign, all very rare. Every text is English kept with the
// records, so the collection reads the same in every language. Each record
// keeps its own constant identifier, -(21 - Number) x 65536: the pack records
// use the same form, and while the collection is loaded it stands before
// them, so a search by one of the shared identifiers finds its record.
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueRecords.h"

void LoadTavrellineSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list)
{
    LoadCatalogueRecords(QStringLiteral(":/catalogue/tavrelline.json"), form, machineName, list);
}
