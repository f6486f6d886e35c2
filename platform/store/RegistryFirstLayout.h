#pragma once
// The registry store's first layout and its move to today's, apart from the
// store itself (platform/store/Registry.cpp), which reads today's layout only.
// The first layout kept each key's whole path on its row; a store still
// kept so is moved to today's when opened for writing, and read through a
// copy in today's layout in memory when opened for reading only.
#include <QByteArray>
#include <QString>

struct sqlite3;

namespace qv::registrylayout {

// Today's layout: its two tables under the names given, and the statement
// that marks a file as holding it. (Registry.cpp)
QByteArray layoutSql(const char* keys, const char* vals);
QByteArray layoutNumberSql();

// What the move asks of the store's connection.
class Connection {
public:
    virtual sqlite3* handle() const = 0;
    // Runs the statements; false with the store's error text set.
    virtual bool exec(const char* sql) = 0;
    // Sets the store's error text from the connection's last failure, with
    // `what` in front of it; always false.
    virtual bool failDb(const char* what) = 0;
    // Whether a statement waits for another program's lock.
    virtual bool waitsForLocks() const = 0;
    virtual void setWaitsForLocks(bool wait) = 0;
    virtual QString errorText() const = 0;
    virtual void setErrorText(const QString& text) = 0;

protected:
    ~Connection() = default;
};

// Copies the first layout's rows into today's tables: in place of the
// file's own (inPlace), or into the connection's temporary tables of the
// same names, which then stand in for them. Runs inside a transaction.
bool copyFirstLayout(Connection& store, bool inPlace);

// Gives back to the disk the room the first layout took, after the move.
void reclaimSpace(Connection& store);

} // namespace qv::registrylayout
