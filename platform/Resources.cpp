#include "platform/Resources.h"

#include "platform/SystemInfo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QResource>

namespace qv {

namespace {

// Resource types and the folders that hold them; GIF pictures sit beside the
// HTML documents that show them.
QStringList foldersForType(const QString& type)
{
    const QString t = type.toLower();
    if (t == QLatin1String("gif"))
        return {QStringLiteral("html"), QStringLiteral("gif")};
    return {t};
}

// Resource names compare without regard to case, as they do on Windows:
// an exact hit first, then the folded name in a listing of the folder.
QString findInFolder(const QString& root, const QString& folder, const QString& name)
{
    const QString exact = root + folder + QLatin1Char('/') + name;
    if (QFileInfo(exact).isFile())
        return exact;
    const QDir dir(root + folder);
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

bool readResource(const QString& root, const QString& name, const QString& type, QByteArray* data)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return false;
    for (const QString& folder : foldersForType(type)) {
        const QString path = findInFolder(root, folder, name);
        if (path.isEmpty())
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        if (data)
            *data = file.readAll();
        return true;
    }
    return false;
}

QHash<int, QString> loadStringTables()
{
    QHash<int, QString> table;
    const QDir dir(QStringLiteral(":/strings"));
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject strings =
            QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("strings")).toObject();
        for (auto it = strings.begin(); it != strings.end(); ++it) {
            bool ok = false;
            const int id = it.key().toInt(&ok);
            if (ok)
                table.insert(id, it.value().toString());
        }
    }
    return table;
}

} // namespace

bool findResource(const QString& name, const QString& type, QByteArray* data)
{
    return readResource(QStringLiteral(":/"), name, type, data);
}

QString stringTableText(int id)
{
    static const QHash<int, QString> table = loadStringTables();
    return table.value(id);
}

QImage decodeJpeg(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // The format is forced: data of another kind must fail, not be guessed.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

QString resourceLibraryPath()
{
    return applicationDirectory() + QStringLiteral("/QuorvexResources.dll");
}

bool resourceLibraryExists()
{
    return QFileInfo(resourceLibraryPath()).isFile();
}

bool loadFromResourceLibrary(const QString& name, const QString& type, QByteArray* data)
{
    const QString path = resourceLibraryPath();
    if (!QFileInfo(path).isFile())
        return false;
    // The library is a binary resource bundle: data only. It is mapped under a
    // root of its own for this one load and released afterwards.
    static const QString root = QStringLiteral("/quorvex-resource-library");
    if (!QResource::registerResource(path, root))
        return false;
    QByteArray bytes;
    const bool found = readResource(QLatin1Char(':') + root + QLatin1Char('/'), name, type, &bytes);
    QResource::unregisterResource(path, root);
    if (found && data)
        *data = bytes;
    return found;
}

} // namespace qv
