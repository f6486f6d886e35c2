#pragma once
// The faction colour table every card of the program repeats, and the
// colour values as the stored colours hold them. No widget: the windows and
// the build-time picture tool draw from the same table.
#include <QColor>
#include <QString>

// A colour as the stored colour values hold it: 0x00BBGGRR.
QColor ColorFromBgr(int bgr);
int BgrFromColor(const QColor& colour);

struct FactionStyle {
    int ImageIndex = 11;     // index in the faction image lists, 1 to 11
    int Color = 7756644;     // 0x00BBGGRR
};

// The whole faction text without regard to case: the ten factions give
// their image 1 to 10 and colour; any other text image 11 and grey-violet.
FactionStyle FactionColorTable(const QString& faction);
// The colour of faction image 0 to 11 (0, all factions: black).
int FactionImageColor(int imageIndex);
