#pragma once
// The pictures of the tool buttons that are neither a set nor a faction:
// flat glyphs of what each button does. The style's icons would make Qt read
// the desktop's whole icon theme at the first window for a few glyphs, so
// the program draws its own, and, like the emblems and badges, the build
// draws them at the sizes the bars use (tools/emblemgen) and a start takes
// those pixels; any other size is drawn when asked for. Drawn from shapes
// only, no letters: the same on every machine. No widget.
#include <QImage>
#include <QList>
#include <QString>

enum class ToolPicture {
    Help,               // a question mark in a blue disc
    Save,               // a disk with its label
    Query,              // a magnifying glass
    CommandSheet,       // a sheet of orders on a clip board
    Rules,              // an open book
    Close,              // a cross in a red disc
    InventoryOverview,  // a pie chart
    Trade,              // two arrows passing each other
    Media,              // a folded map
    Import,             // an arrow down into a tray
    Export,             // an arrow up out of a tray
    SquadBuilder,       // a figure and a plus sign
    SquadViewer,        // three figures
    Booster,            // a sealed pack with a star
    CustomWizard,       // a wand and a spark
    Back,               // an arrow to the left
    Next,               // an arrow to the right
};
constexpr int kToolPictureCount = int(ToolPicture::Next) + 1;

// The picture size by size pixels, premultiplied ARGB.
QImage DrawToolPicture(ToolPicture picture, int size);

// The sizes the build draws (every picture at each), the resource that holds
// one size (the pictures' pixels one after the other, in the order above)
// and the picture the build drew at that size (null when none or damaged).
QList<int> PredrawnToolPictureSizes();
QString PredrawnToolPicturesResource(int size);
QImage PredrawnToolPicture(ToolPicture picture, int size);
