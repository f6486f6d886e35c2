#include "platform/BoundedHtml.h"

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
    qsizetype number(qsizetype start, QString* out) const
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
        const double most = bound(QStringView(m_text).mid(end, unitEnd - end).toString().toLower());
        bool ok = false;
        const double value = written.toDouble(&ok);
        if (ok && std::isfinite(value) && value <= most) {
            *out += written;
        } else {
            writeApart(out, writtenNumber(most));
        }
        return end;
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
};

QString heldStyle(QStringView css, bool sheet)
{
    return StyleHolder(css, sheet).run();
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

class Reader {
public:
    explicit Reader(const QString& text) : m_text(text), m_len(text.size()) {}

    QString run()
    {
        m_out.reserve(m_len + m_len / 8);
        while (m_pos < m_len) {
            qsizetype next = m_text.indexOf(QLatin1Char('<'), m_pos);
            if (next < 0)
                next = m_len;
            const QStringView text = QStringView(m_text).mid(m_pos, next - m_pos);
            if (inStyle()) {
                // A style sheet is held whole when its element closes: the
                // markup left out inside it may stand within a number.
                m_styleSheet += text;
            } else {
                // Text is written as it stands, references and all: the
                // reader decodes them as it would have.
                m_out += text;
                if (!text.trimmed().isEmpty())
                    m_textSinceBreak = true;
            }
            m_pos = next;
            if (m_pos < m_len) {
                ++m_pos;
                readTag();
            }
        }
        closeDownTo(0);
        return m_out;
    }

private:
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

    // A word of a tag: quoted, or up to a space, '>', "/>", '<' or '='.
    QString word()
    {
        QString out;
        if (m_pos < m_len && (m_text.at(m_pos) == QLatin1Char('"') || m_text.at(m_pos) == QLatin1Char('\''))) {
            const QChar quote = m_text.at(m_pos++);
            while (m_pos < m_len) {
                const QChar c = m_text.at(m_pos++);
                if (c == quote)
                    break;
                if (c == QLatin1Char('&'))
                    out += reference();
                else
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
                out += reference();
            else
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
            const QString name = word().toLower();
            if (name.isEmpty())
                break;
            QString value;
            bool hasValue = false;
            eatSpace();
            if (hasPrefix(QLatin1Char('='))) {
                ++m_pos;
                eatSpace();
                value = word();
                hasValue = true;
                if (value.isEmpty())
                    continue;   // the reader drops an empty value
            }
            out.append({name, hasValue ? value : QString()});
        }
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
            const QString name = word().toLower().trimmed();
            while (m_pos < m_len && m_text.at(m_pos++) != QLatin1Char('>')) {
            }
            closeTag(name);
            return;
        }
        const QString name = word().toLower();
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
            if (name == u"style") {
                // No reference may make a style's number other than it
                // looks: the sheet is written with its '&' as text.
                m_out += heldStyle(m_styleSheet, true).replace(QLatin1Char('&'), QStringLiteral("&amp;"));
                m_styleSheet.clear();
            } else if (name == u"table") {
                const Grid grid = m_grids.takeLast();
                m_gridUsed += qint64(grid.rows) * grid.columns;
            }
            m_out += QStringLiteral("</") + (name.isEmpty() ? QStringLiteral("span") : name) + QLatin1Char('>');
        }
    }

    // Opens an element whose tag is written.
    void open(const QString& name)
    {
        m_open.append(name);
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
                m_out += QStringLiteral("<br />");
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
            if (!value)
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
            return;
        }
        m_out += tag + QLatin1Char('>');
        open(written.isEmpty() ? QString() : name);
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

    const QString& m_text;
    const qsizetype m_len;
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
        int rows = 0;
        int columns = 0;
        int colsInRow = 0;
        QList<Span> spanForColumn;
    };
    QList<Grid> m_grids;         // the open tables' grids, outermost first
    qint64 m_gridUsed = 0;       // the grid cells of the tables closed
    bool m_textSinceBreak = false;   // text written since the last break
};

} // namespace

QString BoundedHtml(const QString& html)
{
    if (!html.contains(QLatin1Char('<')))
        return html;
    return Reader(html).run();
}
