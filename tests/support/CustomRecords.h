#pragma once
// A custom miniature with nothing but what the file needs to read it back:
// the tests that fill a custom file with a few of these only care which
// names and sections it holds, not what the miniatures can do.
#include "model/MiniatureData.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qvtest {

inline TMiniatureData plainCustom(const QString& name, int number)
{
    TMiniatureData custom;
    custom.Name = name;
    custom.Number = number;
    custom.Set = QStringLiteral("Custom");
    custom.SetDisplay = QStringLiteral("Custom");
    custom.Faction = QStringLiteral("Free Traders");
    custom.SetID = 0x8000;
    custom.FactionID = 32768;
    custom.Type = 8;
    custom.PlayCost = 20;
    custom.HitPoints = 50;
    custom.AbilitiesMask1 = 0x10;
    custom.IsCustom = true;
    return custom;
}

// A custom file's section as a hand edit or another program may leave it:
// the header as given (outer blanks, case and all), the keys a custom record
// is listed by, and a comment and a blank line of its own, in the file's
// line ends. The bytes of a file are these pieces one after the other.
inline QByteArray customSectionBytes(const QString& header, const QString& name, int number,
                                     const QByteArray& newline = "\n")
{
    const QStringList lines = {header,
                               QStringLiteral("Name=") + name,
                               QStringLiteral("Number=") + QString::number(number),
                               QStringLiteral("Set=Custom"),
                               QStringLiteral("Faction=Free Traders"),
                               QStringLiteral("SetID=32768"),
                               QStringLiteral("FactionID=32768"),
                               QStringLiteral("PlayCost=20"),
                               QStringLiteral("; kept by hand: ") + name,
                               QString()};
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + newline;
    return bytes;
}

} // namespace qvtest
