/*
 * Maps faction names to an image index and a colour stored as 0x00BBGGRR, and converts such
 * colours to and from QColor. FactionColorTable and FactionImageColor read the same row table, so
 * the image index one returns gives back the same colour from the other.
 */
#include "model/FactionColours.h"

namespace {

struct FactionRow {
    const char* key;
    int colour;
};
// Image index = position + 1; the last colour is every other faction's.
const FactionRow kFactionRows[] = {
    {"orrinth", 2953148}, {"dravik", 0xFF0000}, {"veskaran", 128},     {"kholvaris", 0xFF8000},
    {"ruskarel", 16512},  {"aldrevin", 0x8000}, {"sarnethi", 0x800080}, {"kastovel", 4029862},
    {"morrak", 16608},    {"vorkellan", 132088},
};
constexpr int kOtherColour = 7756644;

} // namespace

QColor ColorFromBgr(int bgr)
{
    // The low byte is red: 0x123456 gives red 0x56, green 0x34 and blue 0x12.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int BgrFromColor(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

FactionStyle FactionColorTable(const QString& faction)
{
    const QString key = faction.toLower();
    for (int i = 0; i < 10; ++i)
        if (key == QLatin1String(kFactionRows[i].key))
            return FactionStyle{i + 1, kFactionRows[i].colour};
    // Any name not in the table, the empty one included, gets index 11.
    return FactionStyle{11, kOtherColour};
}

int FactionImageColor(int imageIndex)
{
    if (imageIndex >= 1 && imageIndex <= 10)
        return kFactionRows[imageIndex - 1].colour;
    return imageIndex == 11 ? kOtherColour : 0;
}
