#pragma once
// The one routine every character-set loader walks its data file with. A data
// file (":/catalogue/<set>.json", generated from the authored set at build
// time) holds the set's constants and its records in Number order, each with
// the field values the record stores; the routine builds them one by one in the
// catalogue's record sequence and appends each finished record to the list.
#include "model/LocalizedText.h"
#include "model/MiniatureData.h"
#include <QString>

// Builds and appends the records of dataResource. Does nothing when the list
// is absent. The card text of a record is its string-table texts fetched
// through form in the chosen language and joined with nothing between them
// (a record whose text is held literally takes that text); without a form
// every fetched text reads "Resource Error". Exceptions are not caught: the
// records already appended stay, the record in hand is freed.
void LoadCatalogueRecords(const QString& dataResource, TLocalizedTextSource* form,
                          const QString& machineName, TMiniatureList* list);
