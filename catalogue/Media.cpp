// The maps and tiles: 123 records, each a row of the media data file
// (number, name, map or tile, the product it came with, its picture in the
// resource library). Their texts are English in every language. The rows are
// decoded once per run; every load builds fresh records from them.
#include "catalogue/CatalogueLoaders.h"

#include "model/CodeTables.h"
#include "model/RegistryFunctions.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

namespace {

const QString kMediaSet = QStringLiteral("Media");

struct MediaRow {
    int Number = 0;
    int MediaType = 0;
    QString Name;
    QString Origin;
    QString ImageName;
};

QList<MediaRow> decodeRows()
{
    QList<MediaRow> rows;
    QFile file(QStringLiteral(":/catalogue/media.json"));
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    const QJsonArray records = QJsonDocument::fromJson(file.readAll()).object().value("Records").toArray();
    rows.reserve(records.size());
    for (const QJsonValue& v : records) {
        const QJsonObject r = v.toObject();
        rows.append({r.value("Number").toInt(), r.value("MediaType").toInt(), r.value("Name").toString(),
                     r.value("Origin").toString(), r.value("ImageName").toString()});
    }
    return rows;
}

const QList<MediaRow>& mediaRows()
{
    static const QList<MediaRow> rows = decodeRows();
    return rows;
}

} // namespace

void LoadMedia(TLocalizedTextSource* /*form*/, const QString& machineName, TMediaList* list)
{
    if (!list)
        return;
    const QHash<int, int> counts = ReadInventoryCounts(machineName, kMediaSet);
    for (const MediaRow& row : mediaRows()) {
        auto record = std::make_unique<TMediaData>();
        record->Name = row.Name;
        record->Set = kMediaSet;
        record->Origin = row.Origin;
        record->Reserved = 0;
        record->SetID = SetIDBits::Media;
        record->MediaType = row.MediaType;
        record->Number = row.Number;
        record->ImageName = row.ImageName;
        record->Notes.clear();
        record->InventoryCount = counts.value(record->Number);
        record->MiniID = MediaMiniID(record->Number);
        list->Add(std::move(record));
    }
}
