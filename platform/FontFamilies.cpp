#include "platform/FontFamilies.h"

namespace qv {

namespace {

struct StandIn {
    const char* named;
    const char* family;
};

// Never a machine's own copy of the named face, even where it has one: its
// glyphs would differ from every other machine's, and from the pictures the
// build drew on another machine.
const StandIn kStandIns[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Verdana", "DejaVu Sans"},
    {"MS Sans Serif", "DejaVu Sans"},
};

} // namespace

QString StandInFamily(const QString& named)
{
    for (const StandIn& s : kStandIns)
        if (named.compare(QLatin1String(s.named), Qt::CaseInsensitive) == 0)
            return QLatin1String(s.family);
    return QString();
}

QString InstalledFamily(const QString& named)
{
    const QString family = StandInFamily(named);
    return family.isEmpty() ? named : family;
}

QFont NamedFont(const QString& named)
{
    return QFont(InstalledFamily(named));
}

} // namespace qv
