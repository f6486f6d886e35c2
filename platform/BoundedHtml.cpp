#include "platform/BoundedHtml.h"

#include <QList>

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

// Attributes whose numbers are lengths, sizes or spans.
bool holdsNumbers(const QString& name)
{
    static const char* const names[] = {"width", "height", "cellpadding", "cellspacing", "border", "colspan",
                                        "rowspan", "size", "style", "hspace", "vspace"};
    for (const char* n : names)
        if (name == QLatin1String(n))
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

// A digit run of a number, not of a colour ("#123456") or a name.
bool startsNumber(QStringView text, qsizetype i)
{
    return i == 0 || !(text.at(i - 1) == QLatin1Char('#') || text.at(i - 1).isLetterOrNumber());
}

// Every number longer than MaxMarkupNumber's is written as that number.
QString holdNumbers(const QString& text)
{
    const QString most = QString::number(MaxMarkupNumber);
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text.at(i).isDigit()) {
            out += text.at(i++);
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && text.at(end).isDigit())
            ++end;
        if (startsNumber(text, i) && end - i > most.size())
            out += most;
        else
            out += QStringView(text).mid(i, end - i);
        i = end;
    }
    return out;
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
                // No reference may make a style's number longer than it looks.
                m_out += holdNumbers(text.toString().replace(QLatin1Char('&'), QStringLiteral("&amp;")));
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
            m_out += QStringLiteral("</") + (name.isEmpty() ? QStringLiteral("span") : name) + QLatin1Char('>');
        }
    }

    qsizetype nearest(std::initializer_list<const char*> names) const
    {
        for (qsizetype i = m_open.size() - 1; i >= 0; --i)
            for (const char* n : names)
                if (m_open.at(i) == QLatin1String(n))
                    return i;
        return -1;
    }

    // Opens an element of ours (one the reader would add itself) when room
    // is left; false when not.
    bool push(const QString& name, const QString& written)
    {
        if (m_open.size() >= MaxElementNesting)
            return false;
        if (name == u"table" && tableDepth() >= MaxTableNesting)
            return false;
        m_out += written;
        m_open.append(name);
        return true;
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

        // Where the reader places the element, closing what it leaves.
        if (name == u"td" || name == u"th") {
            qsizetype row = nearest({"tr"});
            if (row < 0) {
                // A cell outside a row: the reader makes a table and a row
                // for it (a row only, in a table's body), written out here;
                // without room for them the cell's text stays where it
                // stands.
                const qsizetype before = m_open.size();
                const bool inTable = !m_open.isEmpty() && (m_open.last() == u"table" || isRowGroup(m_open.last()));
                if (!inTable && !push(QStringLiteral("table"), QStringLiteral("<table>")))
                    return;
                if (!push(QStringLiteral("tr"), QStringLiteral("<tr>"))) {
                    closeDownTo(before);
                    return;
                }
                row = m_open.size() - 1;
            }
            closeDownTo(row + 1);
        } else if (name == u"tr") {
            if (nearest({"table"}) < 0 && !push(QStringLiteral("table"), QStringLiteral("<table>")))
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
        if (!(name == u"tr" || name == u"td" || name == u"th" || isRowGroup(name)) && !m_open.isEmpty()) {
            const QString& top = m_open.last();
            const qsizetype before = m_open.size();
            bool placed = true;
            if (top == u"table" || isRowGroup(top))
                placed = push(QStringLiteral("tr"), QStringLiteral("<tr>"));
            if (placed && m_open.last() == u"tr")
                placed = push(QStringLiteral("td"), QStringLiteral("<td>"));
            if (!placed) {
                closeDownTo(before);
                if (name == u"table" && !empty)
                    ++m_leftOutTables;
                return;
            }
        }

        const QString written = writtenName(name);
        QString tag = QLatin1Char('<') + (written.isEmpty() ? QStringLiteral("span") : written);
        for (const Attribute& a : attrs) {
            const QString attrName = writtenName(a.name);
            if (attrName.isEmpty())
                continue;
            tag += QLatin1Char(' ') + attrName;
            if (a.value.isEmpty())
                continue;
            tag += QStringLiteral("=\"");
            writeValue(&tag, holdsNumbers(attrName) ? holdNumbers(a.value) : a.value);
            tag += QLatin1Char('"');
        }
        if (empty) {
            m_out += tag + QStringLiteral(" />");
            return;
        }
        tag += QLatin1Char('>');
        if (!push(written.isEmpty() ? QString() : name, tag)) {
            if (name == u"table")
                ++m_leftOutTables;
        }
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
    bool m_textSinceBreak = false;   // text written since the last break
};

} // namespace

QString BoundedHtml(const QString& html)
{
    if (!html.contains(QLatin1Char('<')))
        return html;
    return Reader(html).run();
}
