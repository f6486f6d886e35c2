#include "platform/FontFamilies.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <initializer_list>

namespace qv {

namespace {

struct StandIns {
    const char* named;
    // Installed families with the same widths, in the order the font
    // system's own aliases prefer them; none: a sans-serif face that takes
    // the default family.
    std::initializer_list<const char*> families;
};

const StandIns kStandIns[] = {
    {"Arial", {"Liberation Sans", "Arimo", "Nimbus Sans"}},
    {"Times New Roman", {"Liberation Serif", "Tinos", "Nimbus Roman"}},
    {"Courier New", {"Liberation Mono", "Cousine", "Nimbus Mono PS"}},
    {"Verdana", {}},
    {"MS Sans Serif", {}},
};

// "Nimbus Roman [urw]": the family without the foundry the font database
// adds where two foundries make a family.
QStringView withoutFoundry(const QString& family)
{
    QStringView name(family);
    if (name.endsWith(QLatin1Char(']'))) {
        const qsizetype open = name.lastIndexOf(QLatin1String(" ["));
        if (open > 0)
            name = name.left(open);
    }
    return name;
}

bool contains(const QStringList& installed, const QString& family)
{
    const QStringView wanted = withoutFoundry(family);
    return std::any_of(installed.begin(), installed.end(), [&](const QString& f) {
        return withoutFoundry(f).compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

QString ChooseInstalledFamily(const QString& named, const QStringList& installed, const QString& defaultFamily)
{
    if (contains(installed, named))
        return named;
    for (const StandIns& s : kStandIns) {
        if (named.compare(QLatin1String(s.named), Qt::CaseInsensitive) != 0)
            continue;
        for (const char* family : s.families)
            if (contains(installed, QLatin1String(family)))
                return QLatin1String(family);
        if (s.families.size() == 0 && contains(installed, defaultFamily))
            return defaultFamily;
        return QString();
    }
    return QString();
}

QString InstalledFamily(const QString& named)
{
    // Windows are built on the GUI thread only: no lock.
    static QHash<QString, QString> resolved;
    const auto found = resolved.constFind(named);
    if (found != resolved.constEnd())
        return *found;
    static const QStringList installed = QFontDatabase::families();
    // The default font is loaded by the first window anyway; its family is
    // the one the fallback gives a sans-serif face.
    static const QString defaultFamily = QFontInfo(QGuiApplication::font()).family();
    QString family = ChooseInstalledFamily(named, installed, defaultFamily);
    if (family.isEmpty())
        family = named;
    resolved.insert(named, family);
    return family;
}

QFont NamedFont(const QString& named)
{
    return QFont(InstalledFamily(named));
}

} // namespace qv
