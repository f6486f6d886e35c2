#pragma once
// The font families the windows name ("MS Sans Serif", "Verdana", "Arial",
// "Times New Roman", "Courier New") are often not installed. A font asked
// for by a missing family goes through the font system's fallback search
// first, and gets an engine of its own even where the family it lands on is
// one already loaded at that size. The windows therefore build their fonts
// through NamedFont, which resolves each name once per run to an installed
// family with the look the fallback would have chosen, so that the fonts of
// one family and size are shared.
#include <QFont>
#include <QString>
#include <QStringList>

namespace qv {

// The family to use for `named`, given the installed families and the
// family the application's default font resolves to: `named` itself when it
// is installed; else the first installed of its metric-compatible stand-ins;
// else, for a sans-serif face without one, the default family; else empty,
// which leaves the choice to the font system's fallback. Names compare
// without regard to case, as the font system compares them.
QString ChooseInstalledFamily(const QString& named, const QStringList& installed, const QString& defaultFamily);

// `named` resolved by ChooseInstalledFamily against this machine's fonts,
// once per run; `named` itself where nothing is chosen.
QString InstalledFamily(const QString& named);

// A font of the named family as the windows use it: QFont(named) with the
// family resolved.
QFont NamedFont(const QString& named);

} // namespace qv
