// The registry editor: exports a key tree of the registry store to a .reg
// file and imports such a file silently.
//
//   regedit /e FILE KEY    e.g. regedit /e inv.reg "HKEY_LOCAL_MACHINE\Software\Quorvex\Inventory"
//   regedit /s FILE
//
// It works on the store the program uses ($QUORVEX_REGISTRY, else the user's
// data folder) and only under HKEY_LOCAL_MACHINE\Software\Quorvex. The exit
// code is 0 on full success, else a Win32 error code (see RegFileStatus);
// the reason is written to standard error.
#include "platform/store/RegFile.h"
#include "platform/store/Registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

namespace {

void say(const QString& text)
{
    std::fputs(qPrintable(QStringLiteral("regedit: ") + text + QLatin1Char('\n')), stderr);
}

// Whether an export may open the store as the program does, for writing:
// only a store file that is there, holds a store and may be written, in a
// folder that may be written. Any other file is only read (a missing one is
// not made, an empty one or another kind of file gets no tables); a store
// file that may not be written gets no files beside it that would carry its
// read-only permission and keep every later writer out; and in a folder
// that takes no new file, the changes a log holds are not folded into the
// store, which would change it.
bool opensForWriting(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static constexpr char kHeader[] = "SQLite format 3";   // and its NUL: 16 bytes
    if (file.read(sizeof kHeader) != QByteArray(kHeader, sizeof kHeader))
        return false;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0 && ::access(folder.constData(), W_OK) == 0;
}

int usage()
{
    say(QStringLiteral("usage: regedit /e FILE KEY   export KEY and its sub-keys to FILE\n"
                       "       regedit /s FILE       import FILE silently"));
    return qv::RegFileBadArguments;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.at(0).toLower();

    QString error;
    qv::RegFileStatus status;
    if (command == QLatin1String("/e") && args.size() == 3) {
        // An export only reads, and changes nothing of what it reads.
        const QString path = qv::RegistryStore::defaultPath();
        if (opensForWriting(path)) {
            qv::RegistryStore store(path);
            // A store that cannot be written (a read-only folder, a full
            // disk) is read as it stands, so that the player can still take
            // a backup then; where that fails too, its reason is the one
            // that tells what stands in the way.
            if (!store.isOpen())
                store.reopenForReading(path);
            status = qv::exportRegFile(store, args.at(1), args.at(2), &error);
        } else {
            qv::RegistryStore store{QString()};   // opens nothing
            store.reopenForReading(path);
            status = qv::exportRegFile(store, args.at(1), args.at(2), &error);
        }
    } else if (command == QLatin1String("/s") && args.size() == 2) {
        qv::RegistryStore store(qv::RegistryStore::defaultPath());
        status = qv::importRegFile(store, args.at(1), &error);
    } else {
        return usage();
    }
    if (status != qv::RegFileOk)
        say(error.isEmpty() ? QStringLiteral("failed") : error);
    return status;
}
