/*
 * Parses the catalogue's cast resource once, on the first call to any lookup, into one shared
 * static Cast, and answers three lookups from it: the named-character rows in file order, a name
 * table merged from three sections, and the group name keywords. If the resource cannot be opened,
 * the cached Cast stays empty for the run.
 */
#include "catalogue/CatalogueCast.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct Cast {
    QList<TUniqueCharacterRow> rows;
    QHash<QString, QString> names;
    QHash<QString, QString> keywords;
};

// The cast is fixed for the run: read it once.
const Cast& cast()
{
    static const Cast c = [] {
        Cast out;
        QFile f(QStringLiteral(":/catalogue/cast.json"));
        if (!f.open(QIODevice::ReadOnly))
            return out;
        const QJsonObject obj = QJsonDocument::fromJson(f.readAll()).object();
        for (const QJsonValue& v : obj.value(QLatin1String("characters")).toArray()) {
            const QJsonObject r = v.toObject();
            TUniqueCharacterRow row;
            row.Row = r.value(QLatin1String("row")).toInt();
            // Bits are text read with base 0, so "0x10" gives 16; text that does not parse gives
            // 0.
            row.Bit = r.value(QLatin1String("bit")).toString().toULongLong(nullptr, 0);
            row.Entry = r.value(QLatin1String("entry")).toString();
            row.MatchKey = r.value(QLatin1String("key")).toString();
            out.rows.append(row);
        }
        // A key found in a later section replaces the same key from an earlier one, because
        // QHash::insert overwrites.
        for (const char* section : {"setDataNames", "nameParts", "records"}) {
            const QJsonObject names = obj.value(QLatin1String(section)).toObject();
            for (auto it = names.begin(); it != names.end(); ++it)
                out.names.insert(it.key(), it.value().toString());
        }
        const QJsonObject keywords = obj.value(QLatin1String("nameKeywords")).toObject();
        for (auto it = keywords.begin(); it != keywords.end(); ++it)
            out.keywords.insert(it.key(), it.value().toString());
        return out;
    }();
    return c;
}

} // namespace

const QList<TUniqueCharacterRow>& UniqueCharacterRows()
{
    return cast().rows;
}

QString SquadRuleName(const QString& key)
{
    return cast().names.value(key);
}

QString GroupNameKeyword(const QString& group)
{
    return cast().keywords.value(group);
}
