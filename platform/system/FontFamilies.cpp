#include "platform/system/FontFamilies.h"

#include <QCoreApplication>
#include <QGuiApplication>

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

namespace {

// A window that names no face draws in the application's font, which the
// desktop's font system would give the machine's first sans-serif face (one
// more font package can change it, and with it how many rows a list shows):
// it takes the face the forms were laid out in, at the desktop's size.
void useTheFormsFace()
{
    // Run while the application object is made: only a GUI application
    // has a platform by then.
    if (QGuiApplication::platformName().isEmpty())
        return;
    QFont font = QGuiApplication::font();
    font.setFamily(qv::InstalledFamily(QStringLiteral("MS Sans Serif")));
    QGuiApplication::setFont(font);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(useTheFormsFace)
