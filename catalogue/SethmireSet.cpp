// The Sethmire set: the siege of Calder on the fen world of Sethmire.
// Veskaran 1, Kholvaris 2, Orrinth 3 to 23, Dravik 24 to 36, Aldrevin 37,
// Ruskarel 38 to 57 and Sarnethi 58 to 60. Every card text comes from the
// string table: ids 5502 to 5738 in steps of 4, eleven of them continued in
// 5741 to 5751, and thirteen reprints of earlier miniatures that keep their
// first card's id. Sethmire 31 and 60 take the byte-form identifier, the
// others the word form.
#include "catalogue/CatalogueLoaders.h"
#include "catalogue/CatalogueRecords.h"

void LoadSethmireSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list)
{
    LoadCatalogueRecords(QStringLiteral(":/catalogue/sethmire.json"), form, machineName, list);
}
