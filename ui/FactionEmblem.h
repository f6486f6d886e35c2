#pragma once
// The faction emblems: one shield shape in the faction's colour with its
// initials. Drawing them loads a font engine per size, which costs a start
// more than anything else the main window builds, so the build draws the
// sizes the windows use once (tools/emblemgen) and the program takes those
// pixels; any other size is drawn when asked for. No widget: the build tool
// compiles this unit too.
#include <QImage>
#include <QList>

constexpr int kFactionEmblemCount = 12;   // index 0 (empty: all factions) to 11 (custom)

// The emblem of faction image `index` (0 to 11; 0 is empty), size by size
// pixels, premultiplied ARGB.
QImage DrawFactionEmblem(int index, int size);

// The sizes the build draws.
QList<int> PredrawnFactionEmblemSizes();
// The resource that holds the emblems of one size the build drew: the
// twelve images' pixels one after the other, as DrawFactionEmblem makes them.
QString PredrawnFactionEmblemsResource(int size);
// The emblem the build drew at this size (index 0 to 11), or a null image
// when it drew none at this size, its resource is damaged or the index is
// outside the table.
QImage PredrawnFactionEmblem(int index, int size);
