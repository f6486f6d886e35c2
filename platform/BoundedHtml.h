#pragma once
// The HTML viewer's guard against texts that would freeze it. Card texts come
// from set-data and custom-miniature files that anyone can write, and the
// document layout costs time that doubles with every level of tables nested
// in one another (16 levels took a second, 24 more than a minute), while
// reading any markup costs time that grows with the square of its nesting
// (10,000 nested lists took a minute); a length or a span of millions of
// pixels runs the table layout past its range and never ends.
//
// BoundedHtml gives the text the viewer shows: the same markup, written out
// with every element closed where the viewer would close it, and nothing
// nested deeper than any card or help page needs. Past those depths the
// markup is left out and its text stays, in the cell or element that holds
// it; numbers in sizes, spans and styles are held to four digits.
#include <QString>

// No card text holds a table (the help pages hold one level), so four levels
// leave room for any page while the layout stays at a few milliseconds.
inline constexpr int MaxTableNesting = 4;
// The deepest card text or help page nests six elements; past 64 the
// markup adds nothing a reader can see.
inline constexpr int MaxElementNesting = 64;
// No width, height, padding, spacing, border, span or font size on a card
// or help page needs five digits.
inline constexpr int MaxMarkupNumber = 9999;

QString BoundedHtml(const QString& html);

