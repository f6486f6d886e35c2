// catpack [--strings] --out DIR file.json...
// Writes DIR/<name>.rec, the compact form of each catalogue data file, or
// with --strings DIR/<name>.strtab, that of each string table.
// A compact form that is already as it would be written is left untouched,
// so the build does not carry its data again when only the packer was
// rebuilt.
#include "catalogue/CatalogueRecords.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

bool holds(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.size() == bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool strings = !args.isEmpty() && args.first() == QLatin1String("--strings");
    if (strings)
        args.removeFirst();
    if (args.size() < 3 || args.first() != QLatin1String("--out")) {
        std::fprintf(stderr, "usage: catpack [--strings] --out DIR file.json...\n");
        return 2;
    }
    const QDir out(args.at(1));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "catpack: cannot make %s\n", qPrintable(out.path()));
        return 1;
    }
    for (const QString& path : args.mid(2)) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "catpack: cannot read %s\n", qPrintable(path));
            return 1;
        }
        const QString compactPath = strings ? qv::compactStringTablePath(path) : CompactCatalogueDataPath(path);
        const QString target = out.filePath(QFileInfo(compactPath).fileName());
        const QByteArray text = in.readAll();
        const QByteArray compact = strings ? qv::compactStringTable(text) : CompactCatalogueData(text);
        if (holds(target, compact))
            continue;
        QString error;
        if (!qv::writeFileAtomically(target, compact, &error)) {
            std::fprintf(stderr, "catpack: cannot write %s: %s\n", qPrintable(target), qPrintable(error));
            return 1;
        }
    }
    return 0;
}
