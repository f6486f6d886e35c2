#pragma once
// The windows name their faces as the card layouts were drawn with them
// ("MS Sans Serif", "Verdana", "Arial", "Times New Roman", "Courier New").
// None of them ships with Debian, and which face the font system's fallback
// gives a missing one depends on what else the machine has installed: one
// more font package would change the cards' text and the emblems the build
// drew. Each name therefore stands for one fixed face of a package the
// set-up installs: the Liberation faces (fonts-liberation2), made with the
// same widths as Arial, Times New Roman and Courier New, and DejaVu Sans
// (fonts-dejavu-core, its slanted styles in fonts-dejavu-extra) for the two
// sans-serif faces that have no such stand-in. The build, its tools and the
// program all go through here, so that every machine that ran the set-up
// draws the same pixels.
#include <QFont>
#include <QString>

namespace qv {

// The family that stands for `named` (compared without regard to case, as
// the font system compares names); empty for a name with no fixed stand-in.
QString StandInFamily(const QString& named);

// The family to draw `named` with: its stand-in, else `named` itself, left
// to the font system.
QString InstalledFamily(const QString& named);

// A font of the named family as the windows use it: QFont(named) with the
// family resolved.
QFont NamedFont(const QString& named);

} // namespace qv
