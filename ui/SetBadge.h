#pragma once
// The sets' badges: a rounded square in the set's colour with its short code.
// Like the faction emblems, the build draws the badge of every set at the
// sizes the windows use (tools/emblemgen) and the program takes those pixels;
// a badge of another code, colour or size is drawn when asked for. No widget.
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

struct SetBadgeStyle {
    const char* Name;   // the set's name as the Sets menu shows it
    const char* Code;
    QRgb Colour;
};
// Every set's badge, and "Supplemental" and "All Sets".
const QList<SetBadgeStyle>& SetBadgeTable();
// The place of a set's badge in the table by the set's name without regard
// to case (a trailing registered sign is ignored); -1 for a name it lacks.
int SetBadgeIndex(const QString& setName);

// A badge size by size pixels, premultiplied ARGB.
QImage DrawSetBadge(const QString& code, const QColor& colour, int size);

// The sizes the build draws, the resource that holds one size (the table's
// badges' pixels one after the other) and the badge the build drew of the
// table's entry `index` at that size (null when none or when damaged).
QList<int> PredrawnSetBadgeSizes();
QString PredrawnSetBadgesResource(int size);
QImage PredrawnSetBadge(int index, int size);
