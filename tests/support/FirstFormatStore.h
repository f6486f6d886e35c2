#pragma once
// A registry store in the layout every earlier version wrote: one row per
// key holding its whole folded path and its parent's, and values kept by
// their key's folded path. Tests build such files by hand, with rows the
// program itself would not write (a name an earlier version changed), to
// show that the program opens them as they are.
#include "platform/store/NameFolding.h"
#include "platform/store/Registry.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

namespace qvtest {

struct FirstFormatKey {
    QString path;                   // as created, "Software\\Quorvex\\Squads\\A"
    QList<qv::RegValue> values;
    QString listedName;             // the name row's text when it is not the path's last name
};

// Writes the store at file (which must not exist yet) with the keys, their
// missing parents and their values; empty when done, else SQLite's words.
inline QString writeFirstFormatStore(const QString& file, const QList<FirstFormatKey>& keys)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return why;
    }
    QString error;
    const auto exec = [&](const char* sql) {
        char* msg = nullptr;
        if (error.isEmpty() && sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK)
            error = QString::fromUtf8(msg ? msg : "failed");
        sqlite3_free(msg);
    };
    const auto run = [&](const char* sql, const QList<QByteArray>& texts, const QByteArray* blob = nullptr,
                         qint64 number = 0) {
        if (!error.isEmpty())
            return;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            error = QString::fromUtf8(sqlite3_errmsg(db));
            return;
        }
        int i = 1;
        for (const QByteArray& t : texts)
            sqlite3_bind_text(st, i++, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        if (blob) {
            sqlite3_bind_int64(st, i++, number);
            sqlite3_bind_blob(st, i++, blob->constData(), int(blob->size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(st) != SQLITE_DONE)
            error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    };
    exec("PRAGMA journal_mode=WAL;"
         "CREATE TABLE keys (path TEXT PRIMARY KEY, parent TEXT NOT NULL, leaf TEXT NOT NULL, name TEXT NOT NULL);"
         "CREATE INDEX keys_children ON keys(parent, leaf);"
         "CREATE TABLE vals (id INTEGER PRIMARY KEY, key TEXT NOT NULL, folded TEXT NOT NULL, name TEXT NOT NULL,"
         "  type INTEGER NOT NULL, data BLOB NOT NULL, UNIQUE(key, folded));"
         "BEGIN");
    for (const FirstFormatKey& key : keys) {
        const QStringList names = key.path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
        QString parent;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString leaf = qv::foldName(names.at(i));
            const QString path = parent.isEmpty() ? leaf : parent + QLatin1Char('\\') + leaf;
            const QString name = i + 1 == names.size() && !key.listedName.isNull() ? key.listedName : names.at(i);
            run("INSERT OR IGNORE INTO keys(path, parent, leaf, name) VALUES (?1, ?2, ?3, ?4)",
                {path.toUtf8(), parent.toUtf8(), leaf.toUtf8(), name.toUtf8()});
            parent = path;
        }
        for (const qv::RegValue& v : key.values)
            run("INSERT INTO vals(key, folded, name, type, data) VALUES (?1, ?2, ?3, ?4, ?5)",
                {parent.toUtf8(), qv::foldName(v.name).toUtf8(), v.name.toUtf8()}, &v.data, v.type);
    }
    exec("COMMIT");
    sqlite3_close(db);
    return error;
}

} // namespace qvtest
