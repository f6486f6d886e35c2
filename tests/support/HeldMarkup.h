#pragma once
// Card texts that name numbers in every notation and span huge grids, and
// the check that a document the viewer lays out holds every number its
// markup set within the bounds of platform/markup/BoundedHtml.h.
#include "platform/markup/BoundedHtml.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>

#include <cmath>
#include <utility>

namespace qvtest {

// Numbers as a text may write them: exponents, fractions, signs, leading
// zeros, blanks, references, infinities, percentages.
inline const char* const kHugeNumbers[] = {
    "1e308", "1E308", "1.0e308", "1e+308", "+1e308", "0001e308", "1e8", "1e12", "100000000", "99999.5",
    " 1e308 ", "&#49;e308", "&#x31;&#x65;308", "1e309", "inf", "-inf", "Infinity", "nan", "1e308%", "1e308 %",
    "\uFF11e308", "\u0661e308", "1e\u00A0308",
};

// Lengths and sizes in a style, with their units as a text may write them.
inline const char* const kHugeStyleNumbers[] = {
    "1e308px", "1E308PX", "1e308", ".5e309px", "1\\e308px", "1&#101;308px", "infpx", "1e308em",
    "1e308%", "1e308pt", "9999999999px", "00000000001e308px", "1e5.5e308px", "\uFF11e308px", "1e308\u00A0px", "1e3inf", "1e3nan",
};

inline const char* const kStyleProperties[] = {
    "padding", "margin", "margin-left", "border-width", "width", "height", "text-indent", "line-height",
    "font-size", "letter-spacing", "word-spacing", "-qt-block-indent", "-qt-list-indent", "font",
    // The viewer's style reader drops a backslash wherever it stands.
    "font-s\\ize", "line-he\\ight",
};

// Tag and text of each hostile text: every attribute the viewer reads a
// number from with every notation, every style property in a style
// attribute and in a style sheet, and spans.
inline QList<QPair<QString, QString>> hostileMarkupTexts()
{
    QList<QPair<QString, QString>> out;
    const char* const attributes[] = {
        "<table cellpadding=\"%1\"><tr><td>Held</td></tr></table>",
        "<table cellspacing=\"%1\"><tr><td>Held</td></tr></table>",
        "<table border=\"%1\"><tr><td>Held</td></tr></table>",
        "<table width=\"%1\" height=\"%1\"><tr><td>Held</td></tr></table>",
        "<table><tr><td width=\"%1\">Held</td></tr></table>",
        "<img width=\"%1\" height=\"%1\">Held",
        "<font size=\"%1\">Held</font>",
        "<hr width=\"%1\">Held",
        "<table><tr><td colspan=\"%1\" rowspan=\"%1\">Held</td><td>x</td></tr><tr><td>y</td></tr></table>",
    };
    for (const char* attribute : attributes)
        for (const char* number : kHugeNumbers)
            out.append({QStringLiteral("%1 %2").arg(QString::fromLatin1(attribute).section(QLatin1Char('%'), 0, 0),
                                                    QString::fromUtf8(number)),
                        QString::fromLatin1(attribute).arg(QString::fromUtf8(number))});
    for (const char* property : kStyleProperties) {
        for (const char* number : kHugeStyleNumbers) {
            const QString declaration = QStringLiteral("%1:%2").arg(QLatin1String(property), QString::fromUtf8(number));
            out.append({QStringLiteral("style %1").arg(declaration),
                        QStringLiteral("<table><tr><td style=\"%1\">Held</td></tr></table><p style=\"%1\">Held</p>"
                                       "<ul style=\"%1\"><li>Held</ul><img src=x style=\"%1\">")
                            .arg(declaration)});
            out.append({QStringLiteral("sheet %1").arg(declaration),
                        QStringLiteral("<style>td, p, ul, table, img { %1 }</style><table><tr><td>Held</td></tr></table>"
                                       "<p>Held</p><ul><li>Held</ul><img src=x>")
                            .arg(declaration)});
        }
    }
    // A number split by markup the viewer leaves out of a style sheet.
    out.append({QStringLiteral("sheet split by markup"),
                QStringLiteral("<style>td { padding: 1<b>e308px }</style><table><tr><td>Held</td></tr></table>")});
    out.append({QStringLiteral("sheet split by a remark"),
                QStringLiteral("<style>td { padding: 1<!-- x -->e308px }</style><table><tr><td>Held</td></tr></table>")});
    out.append({QStringLiteral("sheet never closed"),
                QStringLiteral("<table><tr><td>Held</td></tr></table><style>td { padding: 1e308px }")});

    const auto cells = [](const char* cell, int count) {
        return QStringLiteral("<table><tr>") + QString::fromLatin1(cell).repeated(count) + QStringLiteral("Held");
    };
    out.append({QStringLiteral("118 cells colspan=9999"), cells("<td colspan=9999>", 118)});
    out.append({QStringLiteral("67 cells colspan=9999 rowspan=9999"), cells("<td colspan=9999 rowspan=9999>", 67)});
    out.append({QStringLiteral("2000 cells colspan=9999"), cells("<td colspan=9999>", 2000)});
    out.append({QStringLiteral("118 empty cells colspan=9999"), cells("<th colspan=9999 />", 118)});
    out.append({QStringLiteral("spans as references"), cells("<td colspan=\"&#57;999\" rowspan=' 9999 '>", 118)});
    out.append({QStringLiteral("67 rows spanning down"),
                QStringLiteral("<table>") + QStringLiteral("<tr><td rowspan=9999 colspan=9999>x").repeated(67)
                    + QStringLiteral("Held")});
    out.append({QStringLiteral("rows spanning in a body"),
                QStringLiteral("<table><tbody>") + QStringLiteral("<tr><td rowspan=16>x<td>y").repeated(200)
                    + QStringLiteral("Held")});
    out.append({QStringLiteral("200 rows of 40 cells"),
                QStringLiteral("<table>") + (QStringLiteral("<tr>") + QStringLiteral("<td>x").repeated(40)).repeated(200)
                    + QStringLiteral("Held")});
    out.append({QStringLiteral("one wide row over 2000 rows"),
                QStringLiteral("<table><tr>") + QStringLiteral("<td>x").repeated(64)
                    + QStringLiteral("<tr><td>x").repeated(2000) + QStringLiteral("Held")});
    out.append({QStringLiteral("100 tables of 64 by 64 cells"),
                (QStringLiteral("<table><tr>") + QStringLiteral("<td>").repeated(64)
                 + QStringLiteral("<tr><td>").repeated(63) + QStringLiteral("</table>"))
                        .repeated(100)
                    + QStringLiteral("Held")});
    out.append({QStringLiteral("cells without a table"), QStringLiteral("<td colspan=9999>").repeated(200) + QStringLiteral("Held")});
    // A table of 2 columns and 256 rows has room for all its rows: a cell
    // asking to span them all spans no more than any cell may.
    out.append({QStringLiteral("a cell spanning 256 rows"),
                QStringLiteral("<table><tr><td rowspan=256>x<td>y") + QStringLiteral("<tr><td>y").repeated(255)
                    + QStringLiteral("</table>Held")});
    return out;
}

// A word of 1.5 million characters.
inline const QString& longWord()
{
    static const QString word(3 * 512 * 1024, QLatin1Char('x'));
    return word;
}

// Texts whose numbers are each held but add up, and texts whose layout
// cost grows faster than their length, each opening with "Held": what a
// card shows of them must stay within the whole text's bounds. Some 40 MB
// of text, written once a run and shared by every test that reads it.
inline const QList<QPair<QString, QString>>& costlyMarkupTexts()
{
    const QString held = QStringLiteral("Held ");
    static const QList<QPair<QString, QString>> texts{
        {QStringLiteral("495 paragraphs of 9,999 px margins and lines"),
         held + QStringLiteral("<style>p{margin:9999px 0;line-height:9999px}</style>") + QStringLiteral("<p>x").repeated(495)},
        {QStringLiteral("margins and lines in a style attribute"),
         held + QStringLiteral("<p style=\"margin:9999px 0;line-height:9999px\">x").repeated(180)},
        {QStringLiteral("a column of pictures 9,999 px high"),
         held + QStringLiteral("<table><tr><td width=1>") + QStringLiteral("<img height=9999>").repeated(1000)},
        {QStringLiteral("one paragraph of 9,999 px lines"),
         held + QStringLiteral("<p style=\"line-height:9999px\">") + QStringLiteral("x ").repeated(1000)},
        {QStringLiteral("tables with margins"),
         held + QStringLiteral("<table style=\"margin:9999px\" cellpadding=9999 border=9999><tr><td>x</table>").repeated(200)},
        {QStringLiteral("10,000 pictures"), held + QStringLiteral("<img>").repeated(10000)},
        {QStringLiteral("30,000 list items"), held + QStringLiteral("<li>x").repeated(30000)},
        {QStringLiteral("8,000 style rules over 8,000 paragraphs"),
         held + QStringLiteral("<style>") + QStringLiteral("p{color:red}").repeated(8000) + QStringLiteral("</style>")
             + QStringLiteral("<p>x").repeated(8000)},
        {QStringLiteral("one rule of 8,000 selectors"),
         held + QStringLiteral("<style>") + QStringLiteral("p,").repeated(8000) + QStringLiteral("i{color:red}</style>")
             + QStringLiteral("<p>x").repeated(8000)},
        {QStringLiteral("1,000 floats"), held + QStringLiteral("<img align=left width=20 height=20 src=x>").repeated(1000)},
        {QStringLiteral("1,000 floats by style"), held + QStringLiteral("<img style=\"float:left\" width=20 height=20>").repeated(1000)},
        {QStringLiteral("1,000,000 line breaks"), held + QStringLiteral("<br>").repeated(1000000)},
        {QStringLiteral("a word of 200 KB joined by no-break spaces"), held + QStringLiteral("x\u00A0").repeated(100000)},
        {QStringLiteral("a word of 1 MB split by tags"), held + QStringLiteral("x<b >").repeated(200000)},
        {QStringLiteral("4 MB of words"), held + QStringLiteral("Held fast ").repeated(400000)},
        // Pictures each of one pixel: their count, not the height, ends them.
        {QStringLiteral("300 pictures of a pixel"), held + QStringLiteral("<img width=1 height=1>").repeated(300)},
        // Length spent where it is never shown, each past what the viewer
        // reads of a text (1.5 million characters).
        {QStringLiteral("a picture named by 1.5 MB"), held + QStringLiteral("<img src=\"") + longWord() + QStringLiteral("\">")},
        {QStringLiteral("256 title rules over a 1.5 MB title"),
         held + QStringLiteral("<style>") + QStringLiteral("p[title~=\"y\"]{color:red}").repeated(256) + QStringLiteral("</style>")
             + QStringLiteral("<p title=\"") + QStringLiteral("x ").repeated(longWord().size() / 2) + QStringLiteral("\">x")},
        {QStringLiteral("a tag name of 1.5 MB"), held + QStringLiteral("<") + longWord() + QStringLiteral(">x")},
        {QStringLiteral("a title of 1.5 MB"), held + QStringLiteral("<p title=\"") + longWord() + QStringLiteral("\">x")},
        {QStringLiteral("an unclosed quote of 1.5 MB"), held + QStringLiteral("<p title=\"") + longWord()},
        {QStringLiteral("a style of 1.5 MB without a colon"), held + QStringLiteral("<p style=\"") + longWord() + QStringLiteral("\">x")},
        {QStringLiteral("a style of 200,000 declarations"),
         held + QStringLiteral("<p style=\"") + QStringLiteral("color:red;").repeated(200000) + QStringLiteral("\">x")},
        // Font names, each looked up among the system's fonts.
        {QStringLiteral("4,000 font-family lists of 50 names"),
         held + [] {
             QString out;
             for (int i = 0; i < 4000; ++i) {
                 QStringList names;
                 for (int j = 0; j < 50; ++j)
                     names << QStringLiteral("Face%1x%2").arg(i).arg(j);
                 out += QStringLiteral("<span style=\"font-family:%1\">x</span>").arg(names.join(QLatin1Char(',')));
             }
             return out;
         }()},
        {QStringLiteral("4,000 distinct font faces"),
         held + [] {
             QString out;
             for (int i = 0; i < 4000; ++i)
                 out += QStringLiteral("<font face=\"F%1\">x</font>").arg(i);
             return out;
         }()},
        // What the shaper pays for at every layout.
        {QStringLiteral("100,000 nested embeddings"), held + QStringLiteral("\u202B\u202Ax").repeated(50000)},
        {QStringLiteral("embeddings as references"), held + QStringLiteral("&#x202B;&#8234;x").repeated(20000)},
        {QStringLiteral("1,000,000 zero-width joiners"), held + QString(1000000, QChar(0x200D))},
        {QStringLiteral("1,000,000 combining marks on one letter"), held + QString(1000000, QChar(0x0301))},
        {QStringLiteral("combining marks split by tags and references"),
         held + QStringLiteral("\u0301<b>&#x301;</b>&#769;").repeated(20000)},
        {QStringLiteral("100,000 one-cell tables"), held + QStringLiteral("<table><tr><td>x</td></tr></table>").repeated(100000)},
        {QStringLiteral("100,000 rows"), held + QStringLiteral("<table>") + QStringLiteral("<tr><td>x").repeated(100000)},
    };
    return texts;
}

// What the viewer is given to read of a text: no more than a few times the
// markup it reads, whatever the text's length.
inline QString boundedMarkupBreach(const QString& text)
{
    const qsizetype written = BoundHtml(text).Html.size();
    if (written > 8 * qsizetype(MaxMarkupCharacters))
        return QStringLiteral("%1 characters of markup written").arg(written);
    return QString();
}

// The elements of a document's layout that its whole text's bounds count.
struct DocumentCounts {
    qsizetype LongestString = 0;   // a format's name, title, link and the like
    int FontNames = 0;             // distinct, of all formats
    int DeepestEmbedding = 0;      // in a paragraph
    int LongestNonStarterRun = 0;  // joiners and combining marks in a row
    int Blocks = 0;
    int Pictures = 0;
    int ListItems = 0;
    int Floats = 0;
    qsizetype Characters = 0;
};
inline DocumentCounts countDocument(const QTextDocument& document)
{
    DocumentCounts counts;
    counts.Characters = document.characterCount();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        ++counts.Blocks;
        if (block.textList())
            ++counts.ListItems;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat c = it.fragment().charFormat();
            if (!c.isImageFormat())
                continue;
            counts.Pictures += it.fragment().length();
            // A floating picture is an object of a frame's format.
            const QTextObject* object = document.object(c.objectIndex());
            if (object && object->format().toFrameFormat().position() != QTextFrameFormat::InFlow)
                counts.Floats += it.fragment().length();
        }
    }
    QStringList fonts;
    for (const QTextFormat& format : document.allFormats()) {
        const auto properties = format.properties();
        for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
            QStringList strings;
            if (it.value().typeId() == QMetaType::QString)
                strings << it.value().toString();
            else if (it.value().typeId() == QMetaType::QStringList)
                strings = it.value().toStringList();
            for (const QString& string : strings)
                counts.LongestString = std::max(counts.LongestString, string.size());
            if (it.key() == QTextFormat::FontFamilies || it.key() == QTextFormat::FontFamily)
                for (const QString& name : strings)
                    if (!fonts.contains(name.toLower()))
                        fonts << name.toLower();
        }
    }
    counts.FontNames = int(fonts.size());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        int depth = 0, run = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t code = text.at(i).unicode();
            if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                ++i;
            }
            if ((code >= 0x202A && code <= 0x202E && code != 0x202C) || (code >= 0x2066 && code <= 0x2068))
                counts.DeepestEmbedding = std::max(counts.DeepestEmbedding, ++depth);
            else if ((code == 0x202C || code == 0x2069) && depth > 0)
                --depth;
            run = code == 0x200C || code == 0x200D || QChar::isMark(code) ? run + 1 : 0;
            counts.LongestNonStarterRun = std::max(counts.LongestNonStarterRun, run);
        }
    }
    QList<QTextFrame*> frames{document.rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame* frame = frames.takeLast();
        frames += frame->childFrames();
        // A floating picture's frame is counted with the picture.
        if (qobject_cast<QTextTable*>(frame) && frame->frameFormat().position() != QTextFrameFormat::InFlow)
            ++counts.Floats;
    }
    return counts;
}

// What of the whole text breaks a bound, or an empty text when nothing
// does: its height as laid out, the count of its blocks, pictures, list
// items and floats, its characters, the longest text a format holds, its
// font names, and how deep its embeddings and how long its runs of joiners
// and marks are.
inline QString wholeTextBreach(const QTextDocument& document, qreal height)
{
    const DocumentCounts counts = countDocument(document);
    // The line saying what is left out, beyond the bounds.
    const int note = 200;
    if (!(height <= MaxDocumentExtent))
        return QStringLiteral("%1 px high").arg(height, 0, 'f', 0);
    if (counts.Blocks > MaxTextElements + 2)
        return QStringLiteral("%1 blocks").arg(counts.Blocks);
    if (counts.Pictures > MaxTextPictures)
        return QStringLiteral("%1 pictures").arg(counts.Pictures);
    if (counts.ListItems > MaxListItems)
        return QStringLiteral("%1 list items").arg(counts.ListItems);
    if (counts.Floats > MaxTextFloats)
        return QStringLiteral("%1 floats").arg(counts.Floats);
    if (counts.Characters > MaxShownCharacters + counts.Blocks + counts.Pictures + note)
        return QStringLiteral("%1 characters").arg(counts.Characters);
    if (counts.LongestString > MaxAttributeLength)
        return QStringLiteral("a format holds %1 characters").arg(counts.LongestString);
    // The viewer's own face of preformatted text besides the text's.
    if (counts.FontNames > MaxFontNames + 1)
        return QStringLiteral("%1 font names").arg(counts.FontNames);
    if (counts.DeepestEmbedding > MaxEmbeddingDepth)
        return QStringLiteral("embeddings %1 deep").arg(counts.DeepestEmbedding);
    if (counts.LongestNonStarterRun > MaxNonStarterRun)
        return QStringLiteral("%1 joiners and marks in a row").arg(counts.LongestNonStarterRun);
    return QString();
}

// What of a document breaks a bound, or an empty text when nothing does.
inline QString heldMarkupBreach(const QTextDocument& document)
{
    const auto length = [](const QTextLength& l, const char* what) -> QString {
        if (l.type() == QTextLength::FixedLength && !(std::abs(l.rawValue()) <= MaxMarkupNumber))
            return QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(l.rawValue());
        if (l.type() == QTextLength::PercentageLength && !(std::abs(l.rawValue()) <= MaxMarkupPercent))
            return QStringLiteral("%1 %2%").arg(QLatin1String(what)).arg(l.rawValue());
        return QString();
    };
    const auto number = [](qreal v, qreal most, const char* what) -> QString {
        return std::abs(v) <= most ? QString() : QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(v);
    };
    // The margins of blocks nested in one another add up.
    const qreal mostMargin = qreal(MaxElementNesting) * (MaxMarkupNumber + 40);
    QString breach;
    const auto note = [&](const QString& found) {
        if (breach.isEmpty())
            breach = found;
    };
    qint64 grid = 0;
    QList<QTextFrame*> frames{document.rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame* frame = frames.takeLast();
        frames += frame->childFrames();
        const QTextFrameFormat f = frame->frameFormat();
        for (const auto& [v, what] : {std::pair{f.topMargin(), "frame margin"}, {f.bottomMargin(), "frame margin"},
                                      {f.leftMargin(), "frame margin"}, {f.rightMargin(), "frame margin"}})
            note(number(v, mostMargin, what));
        note(number(f.padding(), MaxMarkupNumber, "frame padding"));
        note(number(f.border(), MaxMarkupNumber, "frame border"));
        note(length(f.width(), "frame width"));
        note(length(f.height(), "frame height"));
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            const QTextTableFormat t = table->format();
            note(number(t.cellPadding(), MaxMarkupNumber, "cell padding"));
            note(number(t.cellSpacing(), MaxMarkupNumber, "cell spacing"));
            if (table->columns() > MaxTableColumns)
                note(QStringLiteral("%1 columns").arg(table->columns()));
            const qint64 cells = qint64(table->rows()) * table->columns();
            if (cells > MaxTableGrid)
                note(QStringLiteral("%1 by %2 cells").arg(table->rows()).arg(table->columns()));
            grid += cells;
            for (int r = 0; r < table->rows() && breach.isEmpty(); ++r) {
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    if (cell.rowSpan() > MaxTableSpan || cell.columnSpan() > MaxTableSpan)
                        note(QStringLiteral("a cell spans %1 by %2").arg(cell.rowSpan()).arg(cell.columnSpan()));
                    const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                    for (const auto& [v, what] :
                         {std::pair{cf.topPadding(), "cell's padding"}, {cf.bottomPadding(), "cell's padding"},
                          {cf.leftPadding(), "cell's padding"}, {cf.rightPadding(), "cell's padding"},
                          {cf.topBorder(), "cell's border"}, {cf.leftBorder(), "cell's border"}})
                        note(number(v, MaxMarkupNumber, what));
                }
            }
        }
    }
    if (grid > MaxDocumentGrid)
        note(QStringLiteral("%1 cells in all tables").arg(grid));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat b = block.blockFormat();
        for (const auto& [v, what] :
             {std::pair{b.topMargin(), "block margin"}, {b.bottomMargin(), "block margin"}, {b.leftMargin(), "block margin"},
              {b.rightMargin(), "block margin"}})
            note(number(v, mostMargin, what));
        note(number(b.textIndent(), MaxMarkupNumber, "text indent"));
        note(number(b.indent(), MaxElementNesting, "block indent"));
        note(number(b.lineHeight(), b.lineHeightType() == QTextBlockFormat::ProportionalHeight ? MaxMarkupPercent : MaxMarkupNumber,
                    "line height"));
        if (block.textList())
            note(number(block.textList()->format().indent(), MaxElementNesting, "list indent"));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat c = it.fragment().charFormat();
            if (c.hasProperty(QTextFormat::FontPointSize))
                note(number(c.fontPointSize(), MaxFontSize, "font size"));
            if (c.hasProperty(QTextFormat::FontPixelSize))
                note(number(c.intProperty(QTextFormat::FontPixelSize), MaxFontSize, "font pixel size"));
            note(number(c.intProperty(QTextFormat::FontSizeAdjustment), 4, "font size step"));
            if (c.hasProperty(QTextFormat::FontLetterSpacing) && c.fontLetterSpacingType() == QFont::AbsoluteSpacing)
                note(number(c.fontLetterSpacing(), MaxMarkupNumber, "letter spacing"));
            note(number(c.fontWordSpacing(), MaxMarkupNumber, "word spacing"));
            if (c.isImageFormat()) {
                note(number(c.toImageFormat().width(), MaxMarkupNumber, "picture width"));
                note(number(c.toImageFormat().height(), MaxMarkupNumber, "picture height"));
            }
        }
    }
    return breach;
}

} // namespace qvtest
