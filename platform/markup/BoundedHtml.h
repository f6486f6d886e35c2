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

// Each number held, a text may still add them up, and some markup costs
// more than its length: past some 8.4 million pixels of height in all the
// layout never ends (495 paragraphs of 9,999-pixel margins fit in a
// set-data value), and thousands of pictures, list items, floats or style
// rules over as many elements took seconds to minutes. So the text as a
// whole is held too: it is read up to the most it may show (characters and
// a height counted at the largest each element and each character may
// take, every character a line of its own) and left out from there on, and
// past the counts below an element's markup is left out and its text
// stays. What is left out is said on one line at the end.
//
// The help pages (some 20,000 characters, 500 elements) and every card text
// stay well within these.
inline constexpr qint64 MaxDocumentExtent = 2'000'000;
inline constexpr int MaxShownCharacters = 65'536;
inline constexpr int MaxTextElements = 4096;
inline constexpr int MaxTextPictures = 256;
inline constexpr int MaxListItems = 1024;
inline constexpr int MaxTextFloats = 64;
inline constexpr int MaxStyleSelectors = 256;
// The markup itself is read up to a length too: a text may spend its
// characters on what is never shown (a name, a value, a declaration), and
// the viewer's reader and its style sheets pay for every one of them. The
// longest help page is some 34,000 characters and a set-data card text
// 2,047; a custom file may hold any.
inline constexpr int MaxMarkupCharacters = 131'072;
// No tag or attribute name the viewer knows is longer than a dozen letters,
// and no value a card or help page writes (a link, a style, a title) longer
// than a few hundred characters; a longer name makes an element the viewer
// has no meaning for, and a longer value is left out with its attribute.
inline constexpr int MaxNameLength = 64;
inline constexpr int MaxAttributeLength = 1024;
// Declarations of one element's style, and of all the text's style sheets
// (every element a rule applies to takes each of its declarations).
inline constexpr int MaxStyleDeclarations = 64;
inline constexpr int MaxSheetDeclarations = 256;
// Every font a text names is looked up among the system's fonts, and every
// list of them resolved for each format that holds it: past this many
// distinct names a name falls to the text's own face.
inline constexpr int MaxFontNames = 16;
// Explicit embeddings and isolates nest no deeper than this in a paragraph
// (the text's direction may change a few times, not thousands), and no more
// than this many joiners and combining marks follow one another (as the
// stream-safe form of the character standard keeps them): the shaper
// spends time with both, at every layout.
inline constexpr int MaxEmbeddingDepth = 16;
inline constexpr int MaxNonStarterRun = 30;

// The height an element takes at most besides its lines: a block's own
// margins (a heading's are the largest).
inline constexpr int DefaultElementHeight = 48;

struct BoundedText {
    QString Html;
    // The most characters of the shown text without a place a line may
    // break at (a blank; not a no-break space).
    qsizetype LongestRun = 0;
    bool Cut = false;                 // text was left out
    bool FormattingLeftOut = false;   // markup was left out, its text kept
};
BoundedText BoundHtml(const QString& html);
QString BoundedHtml(const QString& html);   // BoundHtml(html).Html

// The line that ends a text cut short, and one whose markup was left out.
QString TextCutNote();
QString FormattingLeftOutNote();
