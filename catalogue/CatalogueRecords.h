#pragma once
// The one routine every character-set loader walks its data file with. A data
// file (":/catalogue/<set>.json", generated from the authored set at build
// time) holds the set's constants and its records in Number order, each with
// the field values the record stores; the routine builds them one by one in the
// catalogue's record sequence and appends each finished record to the list.
#include "model/LocalizedText.h"
#include "model/MiniatureData.h"
#include <QByteArray>
#include <QString>

// Builds and appends the records of dataResource. Does nothing when the list
// is absent. The card text of a record is its string-table texts fetched
// through form in the chosen language and joined with nothing between them
// (a record whose text is held literally takes that text); without a form
// every fetched text reads "Resource Error". Exceptions are not caught: the
// records already appended stay, the record in hand is freed.
// The build writes each data file also in a compact form (the decoded values,
// ready to read without parsing): when that form stands beside the data file
// and is whole, it is read instead; otherwise the data file itself.
void LoadCatalogueRecords(const QString& dataResource, TLocalizedTextSource* form,
                          const QString& machineName, TMiniatureList* list);

// Where the compact form of a data file stands: "<set>.json" -> "<set>.rec".
QString CompactCatalogueDataPath(const QString& dataFile);
// The compact form of a data file's text (the build's catalogue packer).
QByteArray CompactCatalogueData(const QByteArray& json);

// Asks a catalogue load for its miniatures' keys only. While one lives on
// this thread, LoadCatalogueRecords builds no record and appends nothing: it
// hands the collector each record's set text, identifier and name, in the
// order it would have appended them. The other loaders build as usual.
class CatalogueKeyCollector {
public:
    CatalogueKeyCollector();
    virtual ~CatalogueKeyCollector();
    CatalogueKeyCollector(const CatalogueKeyCollector&) = delete;
    CatalogueKeyCollector& operator=(const CatalogueKeyCollector&) = delete;
    virtual void Record(const QString& set, int miniId, const QString& name) = 0;

private:
    CatalogueKeyCollector* m_outer;
};
