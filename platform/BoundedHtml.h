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
// it. Every number the viewer reads from the markup (sizes, widths,
// paddings, spacings, borders, margins, indents, font sizes, line heights,
// spans), in whatever notation it is written (exponents, fractions, signs,
// references, units), is held to what a card needs, and a table spans no
// more cells than the bounds below; what a table holds past them is shown
// after it as text.
#include <QString>

// No card text holds a table (the help pages hold one level), so four levels
// leave room for any page while the layout stays at a few milliseconds.
inline constexpr int MaxTableNesting = 4;
// The deepest card text or help page nests six elements; past 64 the
// markup adds nothing a reader can see.
inline constexpr int MaxElementNesting = 64;
// No width, height, padding, spacing, border or margin on a card or help
// page needs five digits of pixels, nor a width more than ten times its
// room.
inline constexpr int MaxMarkupNumber = 9999;
inline constexpr int MaxMarkupPercent = 1000;
// Type on a card reads at 8 to 24 points.
inline constexpr int MaxFontSize = 96;
// The help pages' tables have at most 5 columns and 13 rows, and span no
// cell. The layout costs time and memory with every cell of the grid a
// table spans (rows times columns, spans included), so a cell spans at
// most 16 columns or rows, a table at most 32 columns and 512 cells, and
// all the tables of one text 1,024 cells (a text filling them all with
// words lays out in some 30 ms).
inline constexpr int MaxTableSpan = 16;
inline constexpr int MaxTableColumns = 32;
inline constexpr int MaxTableGrid = 512;
inline constexpr int MaxDocumentGrid = 1024;

QString BoundedHtml(const QString& html);
