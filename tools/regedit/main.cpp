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
#include <QStringList>

#include <cstdio>

namespace {

void say(const QString& text)
{
    std::fputs(qPrintable(QStringLiteral("regedit: ") + text + QLatin1Char('\n')), stderr);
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
        // An export only reads, and leaves the store, its log and its
        // folder as it found them.
        qv::RegistryStore store{QString()};   // opens nothing
        store.reopenForReading(qv::RegistryStore::defaultPath());
        status = qv::exportRegFile(store, args.at(1), args.at(2), &error);
    } else if (command == QLatin1String("/s") && args.size() == 2) {
        // The store is opened only for a file that is known good, and not
        // at all where it may not be written.
        status = qv::importRegFile(qv::RegistryStore::defaultPath(), args.at(1), &error);
    } else {
        return usage();
    }
    if (status != qv::RegFileOk)
        say(error.isEmpty() ? QStringLiteral("failed") : error);
    return status;
}
