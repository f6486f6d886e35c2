#include "platform/markup/BoundedHtml.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <optional>

// The text is read the way the viewer's HTML reader reads it: every '<'
// opens a tag, words may be quoted, character references are decoded in
// names and values, and an element is closed by the nearest open element of
// its name or where the reader closes it itself (a paragraph by the next
// one, a cell by the next cell, and so on). The text is then written out
// again with each element it keeps opened and closed explicitly, and with
// whatever stands straight in a table or a row given a cell of its own (the
// layout would otherwise nest such a table in its parent without one, past
// any count of the markup). What the reader builds from that text nests no
// deeper than what is written here, whatever the original held, so the
// limits hold for the document the viewer lays out.
//
// Numbers are held by value: each attribute the viewer reads a number from
// is read as the viewer reads it and written again as a plain number within
// its bound (or left out where the viewer would read none), and each number
// of a style is held by its property and unit. Each table's grid is counted
// as the viewer counts it (rows, and columns after the cells that rows
// above still span), so the spans written never make it wider or larger
// than the bounds; a table without room for a row or a cell ends there, and
// what it held past that point is shown after it as text.
//
// The whole text is counted as it is read: every element it keeps, each
// picture, list item and float, each selector of its sheets, each
// character, and the most height each may take (a block's margins and
// paddings, what the sheets may add to any element, a picture's height,
// a line for every character at the tallest line its element may have).
// The counts are kept far below where the layout's time grows past what a
// player notices, and the height far inside what the layout can handle.
// A text with sheets is read twice: a sheet applies to the elements before
// it too, so the second reading knows from the start what they add.

namespace {

// Elements that never hold anything; the reader closes them at once.
bool isEmptyElement(const QString& name)
{
    return name == u"br" || name == u"img" || name == u"hr" || name == u"meta";
}

// Block elements, which a new paragraph does not leave.
bool isBlock(const QString& name)
{
    static const char* const blocks[] = {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "li",
                                         "dl", "dt", "dd", "pre", "blockquote", "center", "table", "tr", "td",
                                         "th", "thead", "tbody", "tfoot", "caption", "body", "html", "head",
                                         "address", "hr"};
    for (const char* b : blocks)
        if (name == QLatin1String(b))
            return true;
    return false;
}

// Elements of a table's structure, left out with a table that is left out.
bool isTablePart(const QString& name)
{
    static const char* const parts[] = {"tr", "td", "th", "thead", "tbody", "tfoot"};
    for (const char* p : parts)
        if (name == QLatin1String(p))
            return true;
    return false;
}

// A few named references the reader knows; others are kept as written
// (none of them stands for a letter of a tag name or a digit).
QChar namedReference(QStringView name)
{
    if (name == u"amp") return QLatin1Char('&');
    if (name == u"lt") return QLatin1Char('<');
    if (name == u"gt") return QLatin1Char('>');
    if (name == u"quot") return QLatin1Char('"');
    if (name == u"apos") return QLatin1Char('\'');
    if (name == u"nbsp") return QChar(0xA0);
    return QChar();
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A number as the viewer reads one from an attribute (blanks around it, a
// sign, a fraction, an exponent); false for anything else, and for an
// infinity or a value that is no number.
bool readNumber(QStringView text, double* value)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

QString writtenNumber(double value)
{
    return QString::number(value, 'g', 10);
}

// The most a line of text may take, in pixels, at the largest type a text
// may set (96 points, some 128 pixels, and its leading).
constexpr qint64 LargestTypeLine = 256;
// A line of the viewer's own type, with room for a larger default.
constexpr qint64 DefaultLine = 24;
// A line of a heading's or a larger font's type (a few steps up).
constexpr qint64 LargerTypeLine = 96;

// What a style adds to the height of each element it applies to, at most:
// its margins, paddings, borders and heights, the line height it sets, and
// whether it floats the element.
struct StyleCost {
    qint64 Vertical = 0;       // pixels above and below the element
    qint64 Type = 0;           // pixels of a line of its type, 0 where none is set
    qint64 Line = 0;           // pixels of each line, 0 where none is set
    double LineRatio = 0;      // a line height relative to the type, 0 where none
    bool Floats = false;

    void add(const StyleCost& other)
    {
        Vertical += other.Vertical;
        Type = std::max(Type, other.Type);
        Line = std::max(Line, other.Line);
        LineRatio = std::max(LineRatio, other.LineRatio);
        Floats = Floats || other.Floats;
    }
};

// Properties whose lengths never add to a text's height.
bool isHorizontal(const QString& property)
{
    static const char* const names[] = {"margin-left", "margin-right", "padding-left", "padding-right",
                                        "border-left", "border-right", "border-left-width", "border-right-width",
                                        "width", "min-width", "max-width", "text-indent", "letter-spacing",
                                        "word-spacing", "-qt-block-indent", "-qt-list-indent", "font-weight",
                                        "left", "right", "color", "background-color"};
    for (const char* n : names)
        if (property == QLatin1String(n))
            return true;
    return false;
}

// The numbers of a style sheet or a style attribute, held by what they
// measure. The viewer's style reader takes a length as a number and the
// unit after it ("1e308px" is 1e308 pixels), drops a backslash wherever it
// stands and takes "inf" for a number, so the text is first written
// without backslashes and comments, and then every number in it, in any
// notation, is written again within the bound of its property and unit;
// an infinity or a "not a number" becomes 0.
class StyleHolder {
public:
    // `sheet`: a style sheet (selectors before braces); otherwise the
    // declarations of one element's style attribute.
    StyleHolder(QStringView css, bool sheet) : m_expectProperty(!sheet)
    {
        m_text.reserve(css.size());
        for (qsizetype i = 0; i < css.size(); ++i) {
            if (css.at(i) == QLatin1Char('\\'))
                continue;
            if (css.at(i) == QLatin1Char('/') && i + 1 < css.size() && css.at(i + 1) == QLatin1Char('*')) {
                const qsizetype end = css.indexOf(QLatin1String("*/"), i + 2);
                i = end < 0 ? css.size() : end + 1;
                m_text += QLatin1Char(' ');
                continue;
            }
            m_text += css.at(i);
        }
    }

    // What the style adds to each element's height, read by run().
    const StyleCost& cost() const { return m_cost; }

    QString run()
    {
        QString out;
        out.reserve(m_text.size());
        const qsizetype n = m_text.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = m_text.at(i);
            if (isAsciiLetter(c) || c == QLatin1Char('_') || c == QLatin1Char('#')) {
                qsizetype end = i + 1;
                while (end < n
                       && (isAsciiLetter(m_text.at(end)) || isAsciiDigit(m_text.at(end)) || m_text.at(end) == QLatin1Char('_')
                           || m_text.at(end) == QLatin1Char('-')))
                    ++end;
                const QStringView word = QStringView(m_text).mid(i, end - i);
                if (word.startsWith(QLatin1String("inf"), Qt::CaseInsensitive)
                    || word.startsWith(QLatin1String("nan"), Qt::CaseInsensitive)) {
                    writeApart(&out, QStringLiteral("0"));
                } else {
                    out += word;
                    if (!m_expectProperty && m_property == u"float"
                        && (word.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0
                            || word.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0))
                        m_cost.Floats = true;
                    // A size by name ("xx-large", "larger") is a few steps
                    // up at most.
                    if (!m_expectProperty && (m_property == u"font-size" || m_property == u"font")
                        && word.contains(QLatin1String("large"), Qt::CaseInsensitive))
                        m_cost.Type = std::max(m_cost.Type, LargerTypeLine);
                    if (m_expectProperty && c != QLatin1Char('#')) {
                        qsizetype next = end;
                        while (next < n && m_text.at(next).isSpace())
                            ++next;
                        if (next < n && m_text.at(next) == QLatin1Char(':')) {
                            // A name of the viewer's own starts with '-'.
                            const bool own = i > 0 && m_text.at(i - 1) == QLatin1Char('-');
                            m_property = (own ? QStringLiteral("-") : QString()) + word.toString().toLower();
                            m_expectProperty = false;
                        }
                    }
                }
                i = end;
                continue;
            }
            if (isAsciiDigit(c) || (c == QLatin1Char('.') && i + 1 < n && isAsciiDigit(m_text.at(i + 1)))) {
                i = number(i, &out);
                continue;
            }
            if (c == QLatin1Char(';') || c == QLatin1Char('{')) {
                m_expectProperty = true;
                m_property.clear();
            } else if (c == QLatin1Char('}')) {
                m_expectProperty = false;
                m_property.clear();
            }
            out += c;
            ++i;
        }
        return out;
    }

private:
    // The number at `start`, written to `out` within its bound; returns
    // where it ends.
    qsizetype number(qsizetype start, QString* out)
    {
        const qsizetype n = m_text.size();
        qsizetype end = start;
        while (end < n && isAsciiDigit(m_text.at(end)))
            ++end;
        if (end + 1 < n && m_text.at(end) == QLatin1Char('.') && isAsciiDigit(m_text.at(end + 1))) {
            ++end;
            while (end < n && isAsciiDigit(m_text.at(end)))
                ++end;
        }
        if (end < n && (m_text.at(end) == QLatin1Char('e') || m_text.at(end) == QLatin1Char('E'))) {
            qsizetype exponent = end + 1;
            if (exponent < n && (m_text.at(exponent) == QLatin1Char('+') || m_text.at(exponent) == QLatin1Char('-')))
                ++exponent;
            if (exponent < n && isAsciiDigit(m_text.at(exponent))) {
                end = exponent;
                while (end < n && isAsciiDigit(m_text.at(end)))
                    ++end;
            }
        }
        const QStringView written = QStringView(m_text).mid(start, end - start);
        qsizetype unitEnd = end;
        while (unitEnd < n && (isAsciiLetter(m_text.at(unitEnd)) || m_text.at(unitEnd) == QLatin1Char('%')))
            ++unitEnd;
        const QString unit = QStringView(m_text).mid(end, unitEnd - end).toString().toLower();
        const double most = bound(unit);
        bool ok = false;
        const double value = written.toDouble(&ok);
        if (ok && std::isfinite(value) && value <= most) {
            *out += written;
            account(value, unit);
        } else {
            writeApart(out, writtenNumber(most));
            account(most, unit);
        }
        return end;
    }

    // Adds a number as written, in its unit, to what the style adds to an
    // element's height, taking every unit at its largest (an "em" of the
    // largest type, a point as a third more than a pixel).
    void account(double value, const QString& unit)
    {
        const bool percent = unit == u"%";
        const bool fontRelative = unit == u"em" || unit == u"ex";
        if (m_property == u"font-size" || (m_property == u"font" && !unit.isEmpty())) {
            m_cost.Type = std::max(m_cost.Type, percent || fontRelative ? LargestTypeLine
                                                   : std::min<qint64>(LargestTypeLine, qint64(std::ceil(value * 8 / 3))));
            return;
        }
        if (m_property == u"line-height") {
            if (unit.isEmpty() || percent || fontRelative)
                m_cost.LineRatio = std::max(m_cost.LineRatio, percent ? value / 100 : value);
            else
                m_cost.Line = std::max(m_cost.Line, qint64(std::ceil(unit == u"px" ? value : value * 4 / 3)));
            return;
        }
        if (m_property.isEmpty() || m_property == u"font" || isHorizontal(m_property))
            return;
        const bool pixelsAsWritten = unit.isEmpty() || unit == u"px";
        const double pixels = fontRelative ? value * LargestTypeLine
            : percent                      ? value * 10
            : pixelsAsWritten              ? value
                                           : value * 4 / 3;
        // A margin, padding or border of all sides is above and below.
        const bool allSides = m_property == u"margin" || m_property == u"padding" || m_property == u"border"
            || m_property == u"border-width";
        m_cost.Vertical += qint64(std::ceil(pixels)) * (allSides ? 2 : 1);
    }

    // A number written in place of another text, apart from a number just
    // before it, so that the two never read as one ("1e3" and a 0 in place
    // of "inf" are not 1e30).
    static void writeApart(QString* out, const QString& number)
    {
        if (!out->isEmpty() && (isAsciiDigit(out->back()) || out->back() == QLatin1Char('.')))
            *out += QLatin1Char(' ');
        *out += number;
    }

    // The largest value a number of the current property may hold in this
    // unit: sizes of type to what a card's headings use, indents to the
    // deepest nesting, every length to what a card or help page has room
    // for.
    double bound(const QString& unit) const
    {
        const bool percent = unit == u"%";
        const bool fontRelative = unit == u"em" || unit == u"ex";
        if (m_property == u"font-size" || (m_property == u"font" && !unit.isEmpty()))
            return percent ? MaxFontSize * 8 : fontRelative ? 8 : MaxFontSize;
        if (m_property == u"font" || m_property == u"font-weight")
            return 1000;
        if (m_property == u"-qt-block-indent" || m_property == u"-qt-list-indent")
            return MaxElementNesting;
        if (m_property == u"line-height" && unit.isEmpty())
            return 10;
        if (percent)
            return MaxMarkupPercent;
        if (fontRelative)
            return MaxMarkupNumber / 100;
        return MaxMarkupNumber;
    }

    QString m_text;
    QString m_property;      // the property whose value is being read
    bool m_expectProperty;   // a property's name may come next
    StyleCost m_cost;
};

QString heldStyle(QStringView css, bool sheet, StyleCost* cost = nullptr)
{
    StyleHolder holder(css, sheet);
    QString held = holder.run();
    if (cost)
        cost->add(holder.cost());
    return held;
}

// The value of an attribute as the viewer should read it: a number held
// within what a card needs, in the notation the viewer reads it in, or
// nothing where the viewer would read no number (it then keeps its own
// default, as it would have). Attributes that hold no number stay as they
// are.
std::optional<QString> heldAttribute(const QString& name, const QString& value)
{
    if (value.isEmpty())
        return value;
    if (name == u"style")
        return heldStyle(value, false);
    if (name == u"colspan" || name == u"rowspan") {
        bool ok = false;
        const int span = value.toInt(&ok);
        if (!ok)
            return std::nullopt;
        return QString::number(std::clamp(span, 1, MaxTableSpan));
    }
    if (name == u"size") {
        // A font's size: 1 to 7, or a step up or down from the usual 3.
        const bool step = value.at(0) == QLatin1Char('+') || value.at(0) == QLatin1Char('-');
        const qint64 read = value.toInt();
        const qint64 steps = std::clamp<qint64>(step ? read : read - 3, -3, 4);
        return (steps < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(std::abs(steps));
    }
    const bool width = name == u"width" || name == u"height";
    if (width || name == u"cellpadding" || name == u"cellspacing" || name == u"border" || name == u"hspace"
        || name == u"vspace") {
        double number = 0;
        if (readNumber(value, &number))
            return writtenNumber(std::clamp(number, 0.0, double(MaxMarkupNumber)));
        const QStringView trimmed = QStringView(value).trimmed();
        if (width && trimmed.endsWith(QLatin1Char('%')) && readNumber(trimmed.chopped(1), &number))
            return writtenNumber(std::clamp(number, 0.0, double(MaxMarkupPercent))) + QLatin1Char('%');
        return std::nullopt;
    }
    return value;
}

// Is `c` a blank a line may break at? A no-break space and its kin join
// the words they stand between.
bool isBreakingSpace(QChar c)
{
    return c.isSpace() && c != QChar(0xA0) && c != QChar(0x2007) && c != QChar(0x202F);
}

class Reader {
public:
    // `sheets`: what the text's style sheets add to every element, when a
    // first reading found any (a sheet applies to elements before it too).
    Reader(const QString& text, const StyleCost& sheets)
        : m_text(QStringView(text).left(readLength(text))), m_len(m_text.size()),
          m_markupCut(m_len < text.size()), m_sheets(sheets)
    {
        m_base.Type = std::max(DefaultLine, sheets.Type);
        m_base.Line = std::max({m_base.Type, sheets.Line,
                                qint64(std::ceil(double(m_base.Type) * std::max(1.0, sheets.LineRatio)))});
    }

    QString run()
    {
        m_out.reserve(std::min<qsizetype>(m_len + m_len / 8, 4 * MaxShownCharacters));
        while (m_pos < m_len && !m_stopped) {
            qsizetype next = m_text.indexOf(QLatin1Char('<'), m_pos);
            if (next < 0)
                next = m_len;
            const QStringView text = QStringView(m_text).mid(m_pos, next - m_pos);
            if (inStyle()) {
                // A style sheet is held whole when its element closes: the
                // markup left out inside it may stand within a number.
                const qsizetype kept = keptCharacters(text.size(), 0);
                m_styleSheet += text.left(kept);
            } else {
                writeText(text);
            }
            m_pos = next;
            if (m_pos < m_len && !m_stopped) {
                ++m_pos;
                readTag();
            }
        }
        closeDownTo(0);
        if (m_markupCut)
            m_cut = true;
        // The line that says what is left out, in lines of its type
        // whatever the text's sheets set.
        const QString note = QStringLiteral("<p style=\"margin:6px 0px 0px 0px; padding:0px; line-height:100%; "
                                            "text-indent:0px; font-size:10pt\">");
        if (m_cut)
            m_out += note + TextCutNote() + QStringLiteral("</p>");
        else if (m_formattingLeftOut)
            m_out += note + FormattingLeftOutNote() + QStringLiteral("</p>");
        return m_out;
    }

    const StyleCost& sheetsRead() const { return m_sheetsRead; }
    bool readSheets() const { return m_sawSheet; }
    qsizetype longestRun() const { return m_longestRun; }
    bool cut() const { return m_cut; }
    bool formattingLeftOut() const { return m_formattingLeftOut; }

private:
    // How much of a text's markup is read: up to its budget, never half a
    // character.
    static qsizetype readLength(const QString& text)
    {
        if (text.size() <= MaxMarkupCharacters)
            return text.size();
        qsizetype length = MaxMarkupCharacters;
        if (text.at(length - 1).isHighSurrogate())
            --length;
        return length;
    }

    // How many of `count` characters the text's budgets keep, each taking
    // `line` pixels of height (a line each, at most); fewer than asked ends
    // the reading there.
    qsizetype keptCharacters(qsizetype count, qint64 line)
    {
        qsizetype kept = std::min<qsizetype>(count, MaxShownCharacters - m_characters);
        if (line > 0)
            kept = std::min<qsizetype>(kept, (MaxDocumentExtent - m_extent) / line);
        kept = std::max<qsizetype>(kept, 0);
        m_characters += kept;
        m_extent += kept * line;
        if (kept < count) {
            m_cut = true;
            m_stopped = true;
        }
        return kept;
    }

    // Text is written as it stands, references and all: the reader decodes
    // them as it would have. Each character may make a line of its own.
    void writeText(QStringView text)
    {
        qsizetype kept = keptCharacters(text.size(), currentLine());
        // Never half a character, nor half a reference.
        if (kept < text.size()) {
            if (kept > 0 && text.at(kept - 1).isHighSurrogate())
                --kept;
            const qsizetype amp = text.left(kept).lastIndexOf(QLatin1Char('&'));
            if (amp >= 0 && !text.mid(amp, kept - amp).contains(QLatin1Char(';')) && kept - amp < 12)
                kept = amp;
        }
        const QStringView written = text.left(kept);
        if (!written.trimmed().isEmpty())
            m_textSinceBreak = true;
        // Characters the text's budgets leave out are skipped; the rest is
        // written in pieces as it stands.
        qsizetype from = 0;
        for (qsizetype i = 0; i < written.size(); ++i) {
            const qsizetype start = i;
            char32_t code = written.at(i).unicode();
            if (written.at(i).isHighSurrogate() && i + 1 < written.size() && written.at(i + 1).isLowSurrogate()) {
                code = QChar::surrogateToUcs4(written.at(i), written.at(i + 1));
                ++i;
            } else if (code == u'&') {
                // A reference is one character, a blank or not.
                const qsizetype end = written.indexOf(QLatin1Char(';'), i);
                if (end > i && end - i < 12) {
                    code = referencedCharacter(written.mid(i + 1, end - i - 1));
                    i = end;
                }
            }
            if (code <= 0xFFFF && isBreakingSpace(QChar(char16_t(code))))
                m_run = 0;
            else
                m_longestRun = std::max(m_longestRun, ++m_run);
            if (!keepsCharacter(code)) {
                m_out += written.mid(from, start - from);
                from = i + 1;
                m_formattingLeftOut = true;
            }
        }
        m_out += written.mid(from);
    }

    // The character a reference in text stands for, as the viewer's reader
    // decodes it; 0 for one it does not know (shown as written).
    static char32_t referencedCharacter(QStringView name)
    {
        if (name.size() > 1 && name.at(0) == QLatin1Char('#')) {
            bool ok = false;
            const uint code = name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X') ? name.mid(2).toUInt(&ok, 16)
                                                                                              : name.mid(1).toUInt(&ok, 10);
            return ok && code <= 0x10FFFF ? char32_t(code) : 0;
        }
        if (name == u"zwj")
            return 0x200D;
        if (name == u"zwnj")
            return 0x200C;
        const QChar named = namedReference(name);
        return named.isNull() ? 0 : named.unicode();
    }

    // A new paragraph: its embeddings start anew.
    void newParagraph()
    {
        m_embeddings = 0;
        m_embeddingsLeftOut = 0;
    }

    // Whether a character of the text is kept: an embedding or isolate
    // nested no deeper than the bound in its paragraph (with the end of
    // each one left out), a joiner or combining mark no further than the
    // bound from the character it joins.
    bool keepsCharacter(char32_t code)
    {
        const bool opens = (code >= 0x202A && code <= 0x202E && code != 0x202C) || (code >= 0x2066 && code <= 0x2068);
        const bool closes = code == 0x202C || code == 0x2069;
        const bool nonStarter = code == 0x200C || code == 0x200D || QChar::isMark(code);
        m_nonStarters = nonStarter ? m_nonStarters + 1 : 0;
        if (nonStarter)
            return m_nonStarters <= MaxNonStarterRun;
        if (opens) {
            if (m_embeddings >= MaxEmbeddingDepth) {
                ++m_embeddingsLeftOut;
                return false;
            }
            ++m_embeddings;
        } else if (closes) {
            if (m_embeddingsLeftOut > 0) {
                --m_embeddingsLeftOut;
                return false;
            }
            m_embeddings = std::max(0, m_embeddings - 1);
        }
        return true;
    }

    // The lines of an element's text: how high a line of its type is, and
    // how high each line may be.
    struct Lines {
        qint64 Type = DefaultLine;
        qint64 Line = DefaultLine;
    };
    const Lines& current() const { return m_lines.isEmpty() ? m_base : m_lines.last(); }
    qint64 currentLine() const { return current().Line; }

    // Takes `pixels` of the text's height; false, and the reading ends here,
    // when the text has no room left for them.
    bool spend(qint64 pixels)
    {
        if (m_extent + pixels > MaxDocumentExtent) {
            m_cut = true;
            m_stopped = true;
            return false;
        }
        m_extent += pixels;
        return true;
    }

    bool inStyle() const { return !m_open.isEmpty() && m_open.last() == u"style"; }

    bool hasPrefix(QChar c, qsizetype offset = 0) const
    {
        return m_pos + offset < m_len && m_text.at(m_pos + offset) == c;
    }

    void eatSpace()
    {
        while (m_pos < m_len && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    // A reference at the position after '&', decoded as the reader decodes
    // it; an unknown one stays as written, a malformed one is a plain '&'.
    QString reference()
    {
        const qsizetype start = m_pos;
        qsizetype length = 0;
        bool ended = false;
        while (m_pos < m_len) {
            const QChar c = m_text.at(m_pos++);
            if (c.isSpace() || m_pos - start > 9)
                break;
            if (c == QLatin1Char(';')) {
                ended = true;
                break;
            }
            ++length;
        }
        if (ended && length > 0) {
            const QStringView name = QStringView(m_text).mid(start, length);
            const QChar named = namedReference(name);
            if (!named.isNull())
                return QString(named);
            if (length > 1 && name.at(0) == QLatin1Char('#')) {
                bool ok = false;
                uint code = 0;
                if (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'))
                    code = name.mid(2).toUInt(&ok, 16);
                else
                    code = name.mid(1).toUInt(&ok, 10);
                if (ok && code > 0 && code <= 0xFFFF)
                    return QString(QChar(char16_t(code)));
            }
            if (name.at(0) != QLatin1Char('#')) {
                QString kept = QStringLiteral("&");
                kept += name;
                kept += QLatin1Char(';');
                return kept;
            }
        }
        m_pos = start;
        return QStringLiteral("&");
    }

    // A word of a tag: quoted, or up to a space, '>', "/>", '<' or '='. Of
    // a word longer than `most`, its start of `most` + 1 characters.
    QString word(qsizetype most)
    {
        QString out;
        const auto add = [&](const QString& part) {
            if (out.size() <= most)
                out += QStringView(part).left(most + 1 - out.size());
        };
        if (m_pos < m_len && (m_text.at(m_pos) == QLatin1Char('"') || m_text.at(m_pos) == QLatin1Char('\''))) {
            const QChar quote = m_text.at(m_pos++);
            while (m_pos < m_len) {
                const QChar c = m_text.at(m_pos++);
                if (c == quote)
                    break;
                if (c == QLatin1Char('&'))
                    add(reference());
                else if (out.size() <= most)
                    out += c;
            }
            return out;
        }
        while (m_pos < m_len) {
            const QChar c = m_text.at(m_pos++);
            if (c == QLatin1Char('>') || (c == QLatin1Char('/') && hasPrefix(QLatin1Char('>')))
                || c == QLatin1Char('<') || c == QLatin1Char('=') || c.isSpace()) {
                --m_pos;
                break;
            }
            if (c == QLatin1Char('&'))
                add(reference());
            else if (out.size() <= most)
                out += c;
        }
        return out;
    }

    struct Attribute {
        QString name;
        QString value;   // empty: written without a value
    };

    QList<Attribute> attributes()
    {
        QList<Attribute> out;
        while (m_pos < m_len) {
            eatSpace();
            if (hasPrefix(QLatin1Char('>')) || hasPrefix(QLatin1Char('/')))
                break;
            const QString name = word(MaxNameLength).toLower();
            if (name.isEmpty())
                break;
            QString value;
            bool hasValue = false;
            eatSpace();
            if (hasPrefix(QLatin1Char('='))) {
                ++m_pos;
                eatSpace();
                value = word(MaxAttributeLength);
                hasValue = true;
                if (value.isEmpty())
                    continue;   // the reader drops an empty value
            }
            // A name or a value past its length is left out with its
            // attribute, and declarations of a style past their count.
            if (name.size() > MaxNameLength || value.size() > MaxAttributeLength) {
                m_formattingLeftOut = true;
                continue;
            }
            if (name == u"style")
                value = keptDeclarations(value);
            out.append({name, hasValue ? value : QString()});
        }
        return out;
    }

    // A tag's name as read; one past the longest name is no element the
    // viewer knows, and left out.
    QString tagName(const QString& name)
    {
        if (name.size() <= MaxNameLength)
            return name;
        m_formattingLeftOut = true;
        return QStringLiteral("?");
    }

    // The declarations of a style attribute the budget keeps: the first
    // ones, up to their count.
    QString keptDeclarations(const QString& style)
    {
        int count = 0;
        bool inDeclaration = false;
        for (qsizetype i = 0; i < style.size(); ++i) {
            const QChar c = style.at(i);
            if (c == QLatin1Char(';')) {
                inDeclaration = false;
            } else if (!inDeclaration && !c.isSpace()) {
                inDeclaration = true;
                if (++count > MaxStyleDeclarations) {
                    m_formattingLeftOut = true;
                    return style.left(i);
                }
            }
        }
        return style;
    }

    // The names of a list of fonts the text's budget keeps, as written,
    // each once; an empty text where none is kept. The names count by their
    // letters, whatever their case and quotes.
    QString keptFamilies(QStringView list)
    {
        QStringList kept, keys;
        for (const QStringView name : list.split(QLatin1Char(','))) {
            const QStringView written = name.trimmed();
            QString key = written.toString();
            if (key.size() >= 2 && (key.front() == QLatin1Char('"') || key.front() == QLatin1Char('\''))
                && key.back() == key.front())
                key = key.mid(1, key.size() - 2);
            key = key.simplified().toLower();
            if (key.isEmpty() || keys.contains(key))
                continue;
            if (!m_fonts.contains(key)) {
                if (m_fonts.size() >= MaxFontNames) {
                    m_formattingLeftOut = true;
                    continue;
                }
                m_fonts.append(key);
            }
            keys.append(key);
            kept.append(written.toString());
        }
        return kept.join(QStringLiteral(", "));
    }

    // A style (a sheet's, or an element's declarations) with the font
    // names of its families and shorthands that the text's budget keeps.
    QString keptFonts(const QString& css, bool sheet)
    {
        QString out;
        out.reserve(css.size());
        int depth = 0;
        qsizetype i = 0;
        while (i < css.size()) {
            qsizetype end = i;
            while (end < css.size() && css.at(end) != QLatin1Char(';') && css.at(end) != QLatin1Char('{')
                   && css.at(end) != QLatin1Char('}'))
                ++end;
            const QStringView part = QStringView(css).mid(i, end - i);
            if (!sheet || depth > 0)
                out += keptFontDeclaration(part);
            else
                out += part;
            if (end < css.size()) {
                const QChar c = css.at(end);
                if (c == QLatin1Char('{'))
                    ++depth;
                else if (c == QLatin1Char('}'))
                    depth = std::max(0, depth - 1);
                out += c;
            }
            i = end + 1;
        }
        return out;
    }

    QString keptFontDeclaration(QStringView declaration)
    {
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return declaration.toString();
        const QString property = declaration.left(colon).trimmed().toString().toLower();
        const QStringView value = declaration.mid(colon + 1);
        if (property == u"font-family") {
            const QString families = keptFamilies(value);
            return families.isEmpty() ? QString() : declaration.left(colon + 1).toString() + QLatin1Char(' ') + families;
        }
        if (property != u"font")
            return declaration.toString();
        // The shorthand: its style and weight, one size (and a line's
        // height after a slash), then the families.
        static const char* const keywords[] = {"normal", "italic", "oblique", "bold", "bolder", "lighter",
                                               "small-caps", "inherit", "initial"};
        qsizetype pos = 0;
        const auto token = [&] {
            while (pos < value.size() && value.at(pos).isSpace())
                ++pos;
            const qsizetype start = pos;
            while (pos < value.size() && !value.at(pos).isSpace())
                ++pos;
            return value.mid(start, pos - start);
        };
        QStringView next = token();
        for (;;) {
            bool keyword = !next.isEmpty();
            for (const QChar c : next)
                keyword = keyword && isAsciiDigit(c);
            for (const char* k : keywords)
                keyword = keyword || next.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
            if (!keyword)
                break;
            next = token();
        }
        const qsizetype afterSize = pos;
        if (!next.endsWith(QLatin1Char('/'))) {
            const QStringView more = token();
            if (!more.startsWith(QLatin1Char('/')))
                pos = afterSize;
            else if (more == u"/")
                token();
        } else {
            token();
        }
        const QString families = keptFamilies(value.mid(pos));
        QString out = declaration.left(colon + 1 + pos).toString();
        if (!families.isEmpty())
            out += QLatin1Char(' ') + families;
        return out;
    }

    // A name written out: letters, digits and a few marks; anything else
    // makes an element that has no meaning to the viewer.
    static QString writtenName(const QString& name)
    {
        for (const QChar c : name) {
            const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(':') || c == QLatin1Char('.');
            if (!plain)
                return QString();
        }
        return name;
    }

    static void writeValue(QString* out, const QString& value)
    {
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QChar c = value.at(i);
            if (c == QLatin1Char('"'))
                *out += QStringLiteral("&quot;");
            else if (c == QLatin1Char('<'))
                *out += QStringLiteral("&lt;");
            else if (c == QLatin1Char('&'))
                *out += QStringLiteral("&amp;");
            else
                *out += c;
        }
    }

    void readTag()
    {
        eatSpace();
        if (hasPrefix(QLatin1Char('!'))) {
            // Comments and declarations show nothing and are left out.
            ++m_pos;
            if (hasPrefix(QLatin1Char('-')) && hasPrefix(QLatin1Char('-'), 1)) {
                m_pos += 2;
                const qsizetype end = m_text.indexOf(QLatin1String("-->"), m_pos);
                m_pos = end >= 0 ? end + 3 : m_len;
            } else {
                while (m_pos < m_len && m_text.at(m_pos++) != QLatin1Char('>')) {
                }
            }
            return;
        }
        if (hasPrefix(QLatin1Char('/'))) {
            ++m_pos;
            const QString name = tagName(word(MaxNameLength).toLower().trimmed());
            while (m_pos < m_len && m_text.at(m_pos++) != QLatin1Char('>')) {
            }
            closeTag(name);
            return;
        }
        const QString name = tagName(word(MaxNameLength).toLower());
        QList<Attribute> attrs;
        if (m_pos < m_len && m_text.at(m_pos).isSpace())
            attrs = attributes();
        bool closed = false;
        while (m_pos < m_len && m_text.at(m_pos) != QLatin1Char('>')) {
            if (m_text.at(m_pos) == QLatin1Char('/'))
                closed = true;
            ++m_pos;
        }
        ++m_pos;
        openTag(name, attrs, closed || isEmptyElement(name));
    }

    int tableDepth() const { return int(m_open.count(QStringLiteral("table"))); }

    void closeDownTo(qsizetype size)
    {
        while (m_open.size() > size) {
            const QString name = m_open.takeLast();
            m_lines.removeLast();
            if (isBlock(name)) {
                m_run = 0;
                newParagraph();
            }
            if (name == u"style") {
                // No reference may make a style's number other than it
                // looks: the sheet is written with its '&' as text.
                m_sawSheet = true;
                const QString held = heldStyle(m_styleSheet, true, &m_sheetsRead);
                m_out += keptFonts(keptRules(held), true).replace(QLatin1Char('&'), QStringLiteral("&amp;"));
                m_styleSheet.clear();
            } else if (name == u"table") {
                const Grid grid = m_grids.takeLast();
                m_gridUsed += qint64(grid.rows) * grid.columns;
            }
            m_out += QStringLiteral("</") + (name.isEmpty() ? QStringLiteral("span") : name) + QLatin1Char('>');
        }
    }

    // The rules of a style sheet the text's budget of selectors keeps: each
    // selector is matched against every element, so their count times the
    // elements' is what the reader spends on a sheet. The rules past the
    // budget are left out whole.
    QString keptRules(const QString& sheet)
    {
        int depth = 0;
        qsizetype lastEnd = 0;
        int selectors = 1;
        bool inDeclaration = false;
        for (qsizetype i = 0; i < sheet.size(); ++i) {
            const QChar c = sheet.at(i);
            if (c == QLatin1Char('{')) {
                inDeclaration = false;
                if (depth++ == 0 && (m_selectors += selectors) > MaxStyleSelectors) {
                    m_formattingLeftOut = true;
                    return sheet.left(lastEnd);
                }
            } else if (c == QLatin1Char('}')) {
                inDeclaration = false;
                if (depth > 0 && --depth == 0) {
                    lastEnd = i + 1;
                    selectors = 1;
                }
            } else if (c == QLatin1Char(',') && depth == 0) {
                ++selectors;
            } else if (c == QLatin1Char(';')) {
                inDeclaration = false;
            } else if (depth > 0 && !inDeclaration && !c.isSpace()) {
                // Each rule's declarations count too: every element the
                // rule applies to takes each of them.
                inDeclaration = true;
                if (++m_declarations > MaxSheetDeclarations) {
                    m_formattingLeftOut = true;
                    return sheet.left(lastEnd);
                }
            }
        }
        return sheet;
    }

    // Opens an element whose tag is written, with its lines.
    void open(const QString& name, std::optional<Lines> lines = std::nullopt)
    {
        m_open.append(name);
        m_lines.append(lines ? *lines : current());
        ++m_elements;
        if (name == u"table")
            m_grids.append(Grid());
    }

    // The grid cells the innermost open table may still span: its own
    // bound, and what the text's other tables leave of the text's.
    qint64 gridRoom() const
    {
        qint64 used = m_gridUsed;
        for (qsizetype i = 0; i + 1 < m_grids.size(); ++i)
            used += qint64(m_grids.at(i).rows) * m_grids.at(i).columns;
        return std::min<qint64>(MaxTableGrid, std::max<qint64>(0, MaxDocumentGrid - used));
    }

    // Takes a row into the innermost open table's grid; false when the
    // table has no room for it.
    bool admitRow()
    {
        if (m_grids.isEmpty())
            return true;
        Grid& grid = m_grids.last();
        if (qint64(grid.rows + 1) * grid.columns > gridRoom())
            return false;
        ++grid.rows;
        grid.colsInRow = 0;
        return true;
    }

    // Takes a cell into the current row of the innermost open table, as the
    // viewer places it: after the columns that cells of rows above still
    // span, spanning what room is left of what it asks; false when no
    // column is left for it.
    bool admitCell(int* colSpan, int* rowSpan)
    {
        if (m_grids.isEmpty())
            return true;
        Grid& grid = m_grids.last();
        const int row = std::max(0, grid.rows - 1);
        int column = grid.colsInRow;
        while (column < grid.spanForColumn.size()) {
            const Span& above = grid.spanForColumn.at(column);
            if (above.row + above.rowSpan <= row)
                break;
            column += above.colSpan;
        }
        const qint64 widest = std::min<qint64>(MaxTableColumns, gridRoom() / std::max(1, grid.rows));
        const qint64 room = widest - column;
        if (room < 1)
            return false;
        *colSpan = int(std::clamp<qint64>(*colSpan, 1, std::min<qint64>(room, MaxTableSpan)));
        *rowSpan = std::clamp(*rowSpan, 1, MaxTableSpan);
        grid.colsInRow = column + *colSpan;
        if (grid.spanForColumn.size() < grid.colsInRow)
            grid.spanForColumn.resize(grid.colsInRow);
        for (int i = column; i < grid.colsInRow; ++i)
            grid.spanForColumn[i] = Span{row, column, *colSpan, *rowSpan};
        grid.columns = std::max(grid.columns, grid.colsInRow);
        return true;
    }

    // The innermost open table has no room left: it ends here, and what it
    // holds past this point is shown after it, as a table left out.
    void endFullTable()
    {
        closeDownTo(nearest({"table"}));
        ++m_leftOutTables;
    }

    qsizetype nearest(std::initializer_list<const char*> names) const
    {
        for (qsizetype i = m_open.size() - 1; i >= 0; --i)
            for (const char* n : names)
                if (m_open.at(i) == QLatin1String(n))
                    return i;
        return -1;
    }

    bool hasRoomFor(const QString& name) const
    {
        if (m_open.size() >= MaxElementNesting)
            return false;
        return name != u"table" || tableDepth() < MaxTableNesting;
    }

    enum class Placed { Yes, NoRoom, TableFull };

    // Opens an element of ours (one the reader would add itself) when room
    // is left, in the nesting and in its table's grid.
    Placed push(const QString& name, const QString& written)
    {
        if (!hasRoomFor(name))
            return Placed::NoRoom;
        int colSpan = 1, rowSpan = 1;
        if ((name == u"tr" && !admitRow()) || ((name == u"td" || name == u"th") && !admitCell(&colSpan, &rowSpan)))
            return Placed::TableFull;
        if (!spend(elementCost(name)))
            return Placed::NoRoom;
        m_out += written;
        open(name);
        return Placed::Yes;
    }

    // Parts of a table the viewer has no use for: a caption is shown as
    // text of the table, and columns are left to their cells.
    static bool isIgnoredTablePart(const QString& name)
    {
        return name == u"caption" || name == u"col" || name == u"colgroup";
    }

    static bool isRowGroup(const QString& name)
    {
        return name == u"thead" || name == u"tbody" || name == u"tfoot";
    }

    // Elements whose content is text to the viewer, never shown: a style
    // sheet, a title, a script. The reader takes markup inside them in ways
    // of its own, and none belongs there, so it is left out.
    bool inPlainContent() const
    {
        return !m_open.isEmpty()
            && (m_open.last() == u"style" || m_open.last() == u"title" || m_open.last() == u"script");
    }

    void openTag(const QString& name, const QList<Attribute>& attrs, bool empty)
    {
        if (name.isEmpty() || isIgnoredTablePart(name) || inPlainContent())
            return;
        if (m_leftOutTables > 0) {
            if (name == u"table") {
                ++m_leftOutTables;
                return;
            }
            // The texts of rows and cells left out stay apart: a row's on a
            // line of its own, a cell's after a blank.
            if (m_textSinceBreak && name == u"tr") {
                // A line of its own is a break as any other, within the
                // text's counts and height.
                if (m_elements < MaxTextElements && spend(elementCost(QStringLiteral("br")))) {
                    m_out += QStringLiteral("<br />");
                    ++m_elements;
                    m_run = 0;
                } else if (!m_stopped) {
                    m_formattingLeftOut = true;
                    m_out += QLatin1Char(' ');
                }
                m_textSinceBreak = false;
            } else if (m_textSinceBreak && (name == u"td" || name == u"th")) {
                m_out += QLatin1Char(' ');
            }
            if (isTablePart(name))
                return;
        }

        // A table that has no room for a row or a cell the element needs
        // ends before it; the element then stands after the table.
        const auto tableFull = [&] {
            endFullTable();
            openTag(name, attrs, empty);
        };
        const bool cell = name == u"td" || name == u"th";

        // Where the reader places the element, closing what it leaves.
        if (cell) {
            qsizetype row = nearest({"tr"});
            if (row < 0) {
                // A cell outside a row: the reader makes a table and a row
                // for it (a row only, in a table's body), written out here;
                // without room for them the cell's text stays where it
                // stands.
                const qsizetype before = m_open.size();
                const bool inTable = !m_open.isEmpty() && (m_open.last() == u"table" || isRowGroup(m_open.last()));
                if (!inTable && push(QStringLiteral("table"), QStringLiteral("<table>")) != Placed::Yes)
                    return;
                const Placed placed = push(QStringLiteral("tr"), QStringLiteral("<tr>"));
                if (placed == Placed::TableFull)
                    return tableFull();
                if (placed != Placed::Yes) {
                    closeDownTo(before);
                    return;
                }
                row = m_open.size() - 1;
            }
            closeDownTo(row + 1);
        } else if (name == u"tr") {
            if (nearest({"table"}) < 0 && push(QStringLiteral("table"), QStringLiteral("<table>")) != Placed::Yes)
                return;
            closeDownTo(nearest({"table", "thead", "tbody", "tfoot"}) + 1);
        } else if (isRowGroup(name)) {
            const qsizetype table = nearest({"table"});
            if (table < 0)
                return;
            closeDownTo(table + 1);
        } else if (name == u"dd") {
            closeDownTo(nearest({"dt", "dl"}) + 1);
        } else if (name == u"dt") {
            closeDownTo(nearest({"dl"}) + 1);
        } else if (name == u"body") {
            closeDownTo(0);
        } else if (name == u"p") {
            qsizetype i = m_open.size() - 1;
            while (i >= 0 && !isBlock(m_open.at(i)))
                --i;
            if (i >= 0 && m_open.at(i) == u"p")
                closeDownTo(i);
        }
        if (name == u"li" && !m_open.isEmpty() && m_open.last() == name)
            closeDownTo(m_open.size() - 1);

        // Anything but rows and cells stands in a cell: an element directly
        // in a table or a row gets a cell of its own, so that no table is
        // laid out inside another one but in one of its cells.
        if (!(name == u"tr" || cell || isRowGroup(name)) && !m_open.isEmpty()) {
            const QString& top = m_open.last();
            const qsizetype before = m_open.size();
            Placed placed = Placed::Yes;
            if (top == u"table" || isRowGroup(top))
                placed = push(QStringLiteral("tr"), QStringLiteral("<tr>"));
            if (placed == Placed::Yes && m_open.last() == u"tr")
                placed = push(QStringLiteral("td"), QStringLiteral("<td>"));
            if (placed == Placed::TableFull)
                return tableFull();
            if (placed != Placed::Yes) {
                closeDownTo(before);
                if (name == u"table" && !empty)
                    ++m_leftOutTables;
                return;
            }
        }

        const QString written = writtenName(name);
        const bool room = hasRoomFor(written.isEmpty() ? QString() : name);
        if (!room && !empty) {
            if (name == u"table")
                ++m_leftOutTables;
            return;
        }
        // The element within the text's budgets: past their counts its
        // markup is left out (its text stays), past the text's height the
        // reading ends before it.
        if (!withinCounts(name, attrs)) {
            m_formattingLeftOut = true;
            if (name == u"table" && !empty)
                ++m_leftOutTables;
            return;
        }
        Lines lines;
        if (!spend(elementCost(name, attrs, &lines)))
            return;
        if (isBlock(name) || name == u"br")
            m_run = 0;
        if (isBlock(name))
            newParagraph();

        // Spans as the reader takes them, held to what the table has room
        // for; a row or a cell, even an empty one, takes its place in the
        // table's grid.
        int colSpan = 1, rowSpan = 1;
        if (cell) {
            for (const Attribute& a : attrs) {
                if (a.value.isEmpty())
                    continue;
                bool ok = false;
                const int span = a.value.toInt(&ok);
                if (ok && a.name == u"colspan")
                    colSpan = span;
                else if (ok && a.name == u"rowspan")
                    rowSpan = span;
            }
            if (!admitCell(&colSpan, &rowSpan))
                return tableFull();
        } else if (name == u"tr" && !admitRow()) {
            return tableFull();
        }

        QString tag = QLatin1Char('<') + (written.isEmpty() ? QStringLiteral("span") : written);
        for (const Attribute& a : attrs) {
            const QString attrName = writtenName(a.name);
            if (attrName.isEmpty())
                continue;
            std::optional<QString> value = heldAttribute(attrName, a.value);
            if (value && attrName == u"style")
                value = keptFonts(*value, false);
            else if (value && attrName == u"face" && name == u"font")
                value = keptFamilies(*value);
            if (!value || (value->isEmpty() && !a.value.isEmpty()))
                continue;
            if (cell && attrName == u"colspan")
                value = QString::number(colSpan);
            else if (cell && attrName == u"rowspan")
                value = QString::number(rowSpan);
            tag += QLatin1Char(' ') + attrName;
            if (value->isEmpty())
                continue;
            tag += QStringLiteral("=\"");
            writeValue(&tag, *value);
            tag += QLatin1Char('"');
        }
        if (empty) {
            m_out += tag + QStringLiteral(" />");
            ++m_elements;
            return;
        }
        m_out += tag + QLatin1Char('>');
        open(written.isEmpty() ? QString() : name, lines);
        if (name == u"table") {
            // Every row and cell of the table takes its paddings, spacing
            // and borders.
            qint64 each = 0;
            for (const Attribute& a : attrs) {
                double number = 0;
                if (!readNumber(a.value, &number))
                    continue;
                number = std::clamp(number, 0.0, double(MaxMarkupNumber));
                if (a.name == u"cellpadding" || a.name == u"border")
                    each += qint64(std::ceil(number)) * 2;
                else if (a.name == u"cellspacing")
                    each += qint64(std::ceil(number));
            }
            m_grids.last().eachCell = each;
        }
    }

    // Whether the text's counts leave room for one more such element:
    // elements in all, pictures, list items and floats, whose layout costs
    // grow faster than their count. A style sheet, a title and a script
    // hold no element of the layout and are always read.
    bool withinCounts(const QString& name, const QList<Attribute>& attrs)
    {
        if (name == u"style" || name == u"title" || name == u"script")
            return true;
        if (m_elements >= MaxTextElements)
            return false;
        if (name == u"img" && m_pictures >= MaxTextPictures)
            return false;
        if (name == u"li" && m_listItems >= MaxListItems)
            return false;
        bool floats = m_sheets.Floats;
        for (const Attribute& a : attrs) {
            if (a.name == u"align" && (name == u"img" || name == u"table")
                && (a.value.trimmed().compare(QLatin1String("left"), Qt::CaseInsensitive) == 0
                    || a.value.trimmed().compare(QLatin1String("right"), Qt::CaseInsensitive) == 0))
                floats = true;
            if (a.name == u"style") {
                StyleCost own;
                heldStyle(a.value, false, &own);
                floats = floats || own.Floats;
            }
        }
        if (floats && m_floats >= MaxTextFloats)
            return false;
        m_pictures += name == u"img";
        m_listItems += name == u"li";
        m_floats += floats;
        return true;
    }

    // The most an element adds to the text's height, in pixels: a block's
    // own margins and line, what its style and the sheets add, a picture's
    // height, a cell's share of its table's paddings; `lines`: the lines of
    // its text. A line height relative to the type is of the element's own
    // type, never of its parent's line.
    qint64 elementCost(const QString& name, const QList<Attribute>& attrs = {}, Lines* lines = nullptr)
    {
        Lines lined = current();
        qint64 cost = DefaultElementHeight + m_sheets.Vertical;
        bool pictureHeight = false;
        StyleCost style;
        for (const Attribute& a : attrs) {
            if (a.name == u"style") {
                heldStyle(a.value, false, &style);
                continue;
            }
            double number = 0;
            if (!readNumber(a.value, &number))
                continue;
            const qint64 held = qint64(std::ceil(std::clamp(number, 0.0, double(MaxMarkupNumber))));
            if (a.name == u"height") {
                cost += held;
                pictureHeight = true;
            } else if (a.name == u"vspace" || a.name == u"border") {
                cost += 2 * held;
            }
        }
        cost += style.Vertical;
        const bool larger = name == u"font" || name == u"big" || (name.size() == 2 && name.at(0) == QLatin1Char('h')
                                                                    && name.at(1) >= QLatin1Char('1')
                                                                    && name.at(1) <= QLatin1Char('6'));
        lined.Type = std::max({lined.Type, m_base.Type, style.Type, larger ? LargerTypeLine : qint64(0)});
        const double ratio = std::max({1.0, style.LineRatio, m_sheets.LineRatio});
        lined.Line = std::max({lined.Line, m_base.Line, style.Line, qint64(std::ceil(double(lined.Type) * ratio))});
        if (name == u"img" && !pictureHeight)
            cost += MaxMarkupNumber;
        if ((name == u"td" || name == u"th" || name == u"tr") && !m_grids.isEmpty())
            cost += m_grids.last().eachCell;
        if (lines)
            *lines = lined;
        return cost + lined.Line;
    }

    void closeTag(const QString& name)
    {
        if (name.isEmpty() || isIgnoredTablePart(name) || (inPlainContent() && name != m_open.last()))
            return;
        if (m_leftOutTables > 0) {
            if (name == u"table") {
                --m_leftOutTables;
                return;
            }
            if (isTablePart(name))
                return;
        }
        // An element of a name written otherwise is kept under no name of
        // its own, and no end tag reaches it; the end of the text does.
        for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
            if (m_open.at(i) == name) {
                closeDownTo(i);
                return;
            }
        }
    }

    const QStringView m_text;    // the markup read: as much as the budget keeps
    const qsizetype m_len;
    const bool m_markupCut;      // markup past the budget is not read
    qsizetype m_pos = 0;
    QString m_out;
    QStringList m_open;          // the open elements, outermost first
    int m_leftOutTables = 0;     // tables being left out, nested
    QString m_styleSheet;        // the text of the style sheet being read

    // A cell's place in its table's grid, as the viewer keeps it for each
    // column the cell spans.
    struct Span {
        int row = 0;
        int column = 0;
        int colSpan = 0;
        int rowSpan = 0;
    };
    // The grid a table spans so far, counted as the viewer counts it: a
    // row for each row, as many columns as the widest row, where a row's
    // cells stand after the columns that cells above still span.
    struct Grid {
        qint64 eachCell = 0;     // pixels of paddings, spacing and borders
        int rows = 0;
        int columns = 0;
        int colsInRow = 0;
        QList<Span> spanForColumn;
    };
    QList<Grid> m_grids;         // the open tables' grids, outermost first
    qint64 m_gridUsed = 0;       // the grid cells of the tables closed
    bool m_textSinceBreak = false;   // text written since the last break

    // The budgets of the whole text.
    StyleCost m_sheets;              // what the sheets add to every element
    Lines m_base;                    // the lines outside any element
    QList<Lines> m_lines;            // each open element's lines
    qint64 m_extent = 0;             // the most pixels of height so far
    qsizetype m_characters = 0;      // text and sheet characters kept
    int m_elements = 0;
    int m_pictures = 0;
    int m_listItems = 0;
    int m_floats = 0;
    int m_selectors = 0;             // of the sheets' rules kept
    bool m_stopped = false;          // the text ends here
    bool m_cut = false;              // text was left out
    bool m_formattingLeftOut = false;
    StyleCost m_sheetsRead;          // what this reading's sheets add
    bool m_sawSheet = false;
    qsizetype m_run = 0;             // characters since the last break
    qsizetype m_longestRun = 0;
    int m_declarations = 0;          // of the sheets' rules kept
    QStringList m_fonts;             // the distinct font names kept, folded
    int m_embeddings = 0;            // embeddings open in the paragraph
    int m_embeddingsLeftOut = 0;     // of them, left out past the depth
    int m_nonStarters = 0;           // joiners and marks in a row
};

} // namespace

BoundedText BoundHtml(const QString& html)
{
    Reader first(html, StyleCost());
    BoundedText out{first.run(), 0, false, false};
    const Reader* read = &first;
    // A sheet applies to the elements before it as well: with sheets, the
    // text is read again knowing from the start what they add.
    std::optional<Reader> again;
    if (first.readSheets()) {
        again.emplace(html, first.sheetsRead());
        out.Html = again->run();
        read = &*again;
    }
    out.LongestRun = read->longestRun();
    out.Cut = read->cut();
    out.FormattingLeftOut = read->formattingLeftOut();
    return out;
}

QString BoundedHtml(const QString& html)
{
    return BoundHtml(html).Html;
}

QString TextCutNote()
{
    return QStringLiteral("[The rest of this text is not shown: it is longer than a card can show.]");
}

QString FormattingLeftOutNote()
{
    return QStringLiteral("[Part of this text's formatting is not shown: it holds more than a card can show.]");
}
