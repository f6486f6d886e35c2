#include "platform/files/IniFile.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/EightBitText.h"
#include "platform/store/NameFolding.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QList>

namespace qv {

// How a file was read, and so how it is written back.
enum class IniFileEncoding { EightBit, Utf16LE, Utf16BE };

namespace {

constexpr int kMaxValueLength = 2047;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString trimBlanks(const QString& text)
{
    return trimBlanks(QStringView(text)).toString();
}

// Does the text hold a CR LF pair? (A search for the CR alone runs much faster
// than one for the pair.)
bool hasCrLf(const QByteArray& bytes)
{
    for (qsizetype at = bytes.indexOf('\r'); at >= 0; at = bytes.indexOf('\r', at + 1)) {
        if (at + 1 < bytes.size() && bytes.at(at + 1) == '\n')
            return true;
    }
    return false;
}

// A quoted value is taken as escaped only when every backslash in it starts
// one of the pairs the writer makes; a quoted Windows path such as
// "C:\Program Files\x.jpg" therefore reads unchanged.
bool looksEscaped(QStringView inner)
{
    bool any = false;
    for (int i = 0; i < inner.size(); ++i) {
        if (inner.at(i) != QLatin1Char('\\'))
            continue;
        if (i + 1 >= inner.size())
            return false;
        const QChar next = inner.at(i + 1);
        if (next != QLatin1Char('\\') && next != QLatin1Char('n') && next != QLatin1Char('r')
            && next != QLatin1Char('"'))
            return false;
        any = true;
        ++i;
    }
    return any;
}

QString unescape(QStringView inner)
{
    QString out;
    out.reserve(inner.size());
    for (int i = 0; i < inner.size(); ++i) {
        QChar c = inner.at(i);
        if (c == QLatin1Char('\\') && i + 1 < inner.size()) {
            const QChar next = inner.at(++i);
            if (next == QLatin1Char('n'))
                c = QLatin1Char('\n');
            else if (next == QLatin1Char('r'))
                c = QLatin1Char('\r');
            else
                c = next;
        }
        out.append(c);
    }
    return out;
}

QString escape(const QString& value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('"'))
            out += QLatin1String("\\\"");
        else
            out += c;
    }
    return out;
}

// The value as the profile functions read it from the text behind "=":
// blanks around it dropped, one pair of matching quotes removed.
QString decodeValue(QStringView raw)
{
    const QStringView text = trimBlanks(raw);
    if (text.size() >= 2) {
        const QChar first = text.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && text.back() == first) {
            const QStringView inner = text.mid(1, text.size() - 2);
            if (first == QLatin1Char('"') && looksEscaped(inner))
                return unescape(inner);
            return inner.toString();
        }
    }
    return text.toString();
}

// The shortest text that reads back as the value: as it is when it can,
// quoted when blanks or quotes surround it, quoted and escaped when it
// holds line breaks (or when quoting alone would be read as escaped).
QString encodeValue(const QString& value)
{
    const bool lineBreaks = value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
    if (!lineBreaks) {
        if (decodeValue(value) == value)
            return value;
        const QString quoted = QLatin1Char('"') + value + QLatin1Char('"');
        if (decodeValue(quoted) == value)
            return quoted;
    }
    return QLatin1Char('"') + escape(value) + QLatin1Char('"');
}

} // namespace

// The file object's parts. They are named, not local to this unit, because
// the file object's own state (declared in the header) holds them.
namespace inifile {

// A line of the file: where its text lies, and where its key and the
// text behind "=" stand in it. A file of a million short lines holds a
// million of them, so a line is a few numbers and no string of its own;
// its value is decoded when it is asked for.
struct Line {
    // Where the line starts in the file's text; a line written in this
    // session lies in the file object's written lines instead, at -1 - start.
    qsizetype start = 0;
    quint32 length = 0;
    quint32 keyStart = 0;
    // A line without a key (a comment, a blank line, a line without "=")
    // is no value.
    quint32 keyLength = 0;
    quint32 valueStart = 0;

    bool isValue() const { return keyLength > 0; }
    bool written() const { return start < 0; }
};

// A line written in this session: its text, and its value as given.
struct WrittenLine {
    QString text;
    QString value;
};

struct Section {
    QString name;       // empty for the lines before the first section
    // The header line as read, in the file's text; -1 for a section added
    // in this session, whose header is its name in brackets.
    qsizetype headerStart = -1;
    qsizetype headerLength = 0;
    bool headerless = false;
    // Among the sections the file keys alike: this one's place (0 for the
    // first).
    int ordinal = 0;
    QList<Line> lines;
};

} // namespace inifile

using inifile::Line;
using inifile::Section;
using inifile::WrittenLine;

namespace {

// The hash of a name's key (IniFile::sectionKey), made unit by unit
// without the key.
size_t keyHash(QStringView name)
{
    quint64 h = 14695981039346656037ull;
    for (const QChar c : trimBlanks(name)) {
        h ^= foldNameUnit(c.unicode());
        h *= 1099511628211ull;
    }
    return size_t(h);
}

QString decodeFile(const QByteArray& bytes, IniFileEncoding* encoding)
{
    *encoding = IniFileEncoding::EightBit;
    if (bytes.startsWith("\xFF\xFE")) {
        *encoding = IniFileEncoding::Utf16LE;
        return QStringDecoder(QStringDecoder::Utf16LE).decode(QByteArrayView(bytes).sliced(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        *encoding = IniFileEncoding::Utf16BE;
        return QStringDecoder(QStringDecoder::Utf16BE).decode(QByteArrayView(bytes).sliced(2));
    }
    return decodeEightBitText(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
}

// The bytes of the file's text. A UTF-16 file stays UTF-16, in its byte
// order: any text it held, even half a surrogate pair, goes back as it was
// read. Half a pair has no UTF-8 form: false then, and nothing is encoded.
bool encodeFile(const QString& text, IniFileEncoding encoding, QByteArray* bytes)
{
    switch (encoding) {
    case IniFileEncoding::Utf16LE:
        *bytes = "\xFF\xFE" + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
        return true;
    case IniFileEncoding::Utf16BE:
        *bytes = "\xFE\xFF" + QStringEncoder(QStringEncoder::Utf16BE).encode(text);
        return true;
    case IniFileEncoding::EightBit:
        break;
    }
    if (hasLoneSurrogate(text))
        return false;
    *bytes = text.toUtf8();
    return true;
}

} // namespace
} // namespace qv

// Lines and sections are moved in memory as they are, like the strings they
// hold, when their lists grow.
Q_DECLARE_TYPEINFO(qv::inifile::Line, Q_PRIMITIVE_TYPE);
Q_DECLARE_TYPEINFO(qv::inifile::Section, Q_RELOCATABLE_TYPE);

namespace qv {

struct IniFile::Impl {
    QString path;
    QString text;       // the file as read; lines not written since are pieces of it
    QList<Section> sections;
    QList<WrittenLine> written;
    // Where the first section of each name stands in `sections`, by the
    // hash of its key (names whose keys share a hash stand together): every
    // read names its section, and a file of thousands of sections must not
    // be searched from the top for each. The key itself is never made, as a
    // name may be megabytes long.
    QHash<size_t, QList<qsizetype>> heads;
    // For a key that more than one section has, by where the first of them
    // stands: where each of them stands, in file order, so that the n-th is
    // found at once. A file of many sections named alike is read one
    // section after the other, and walking from the first to each would
    // make its read quadratic.
    QHash<qsizetype, QList<qsizetype>> alike;
    // Sections that an earlier one of another spelling hides under that key
    // (a file written when names were folded by another rule may hold both
    // "KILIÇ" and "Kılıç"): each is still found by its own exact name.
    QHash<QString, qsizetype> shadowed;
    // The last section looked up: a record's keys are read one after the
    // other from the same section, and the name need not be folded again.
    mutable QString lastName;
    mutable int lastOrdinal = -1;
    mutable qsizetype lastIndex = -1;
    QString newline = QStringLiteral("\n");
    IniFileEncoding encoding = IniFileEncoding::EightBit;
    bool dirty = false;
    bool readFailed = false;
    bool refused = false;   // a write refused a name: the file is then not written
    QString refusedName;
    int maxValueLength = kMaxValueLength;
    QString error;

    void load();
    void load(QByteArray bytes);
    void reindex();
    // Where the first section whose key is the name's stands; -1 for none.
    qsizetype headOf(QStringView name) const
    {
        const auto found = heads.constFind(keyHash(name));
        if (found == heads.constEnd())
            return -1;
        const QStringView trimmed = trimBlanks(name);
        for (const qsizetype at : *found) {
            if (sameName(QStringView(sections.at(at).name), trimmed))
                return at;
        }
        return -1;
    }
    void addHead(QStringView name, qsizetype at) { heads[keyHash(name)].append(at); }
    QStringView raw(const Line& line) const
    {
        return line.written() ? QStringView(written.at(-1 - line.start).text)
                              : QStringView(text).mid(line.start, line.length);
    }
    QStringView key(const Line& line) const { return raw(line).mid(line.keyStart, line.keyLength); }
    QString value(const Line& line) const
    {
        return line.written() ? written.at(-1 - line.start).value : decodeValue(raw(line).mid(line.valueStart));
    }
    QStringView header(const Section& section) const
    {
        return QStringView(text).mid(section.headerStart, section.headerLength);
    }
    qsizetype sectionIndex(const QString& name, int ordinal = -1) const;
    const Section* findSection(const IniSection& section) const;
    Section* findSection(const IniSection& section);
    const Line* findLine(const IniSection& section, const QString& key) const;
};

void IniFile::Impl::load()
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        sections.clear();
        Section leading;
        leading.headerless = true;
        sections.append(leading);
        readFailed = QFileInfo::exists(path);
        return;
    }
    load(file.readAll());
}

void IniFile::Impl::load(QByteArray read)
{
    sections.clear();
    Section leading;
    leading.headerless = true;
    sections.append(leading);
    {
        // The file's bytes go once they are decoded: the lines below point
        // into the text, and a large file must not be held three times over
        // (bytes, text, lines) while its lines are read.
        const QByteArray bytes = std::move(read);
        text = decodeFile(bytes, &encoding);
        if (encoding == IniFileEncoding::EightBit ? hasCrLf(bytes) : text.contains(QLatin1String("\r\n")))
            newline = QStringLiteral("\r\n");
    }

    // Two passes over the text, lines ending with CR LF, LF or CR alone:
    // the first counts the sections and their lines, so that the second
    // makes each list at its size at once and never holds two copies of it
    // while it grows.
    const qsizetype n = text.size();
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
    const QStringView all(text);
    // Without a CR in the text every line ends at a LF, which a fast search finds.
    const bool lineFeedsOnly = !all.contains(QChar(u'\r'));
    const auto eachLine = [&](auto use) {
        qsizetype start = 0;
        for (qsizetype i = 0; i <= n; ++i) {
            if (lineFeedsOnly) {
                const qsizetype lineEnd = all.indexOf(QChar(u'\n'), i);
                i = lineEnd < 0 ? n : lineEnd;
            } else {
                while (i < n && chars[i] != u'\n' && chars[i] != u'\r')
                    ++i;
            }
            if (i == n && start == n)
                break;                          // no line after the last line end
            const QStringView raw = all.mid(start, i - start);
            if (i + 1 < n && chars[i] == u'\r' && chars[i + 1] == u'\n')
                ++i;
            start = i + 1;
            const QStringView trimmed = trimBlanks(raw);
            use(raw, trimmed, trimmed.startsWith(QLatin1Char('[')));
        }
    };
    QList<qsizetype> lineCounts{0};
    eachLine([&](QStringView, QStringView, bool header) {
        if (header)
            lineCounts.append(0);
        else
            ++lineCounts.last();
    });
    sections.reserve(lineCounts.size());
    sections.last().lines.reserve(lineCounts.first());
    eachLine([&](QStringView raw, QStringView trimmed, bool header) {
        if (header) {
            Section section;
            // The name runs to the last ']', so a name that holds brackets
            // ("Rex [Elite]") reads back as it was written.
            qsizetype close = trimmed.lastIndexOf(QLatin1Char(']'));
            if (close < 0)
                close = trimmed.size();
            section.name = trimBlanks(trimmed.mid(1, close - 1)).toString();
            section.headerStart = raw.data() - all.data();
            section.headerLength = raw.size();
            section.lines.reserve(lineCounts.at(sections.size()));
            sections.append(std::move(section));
            return;
        }
        // A line is kept by 32-bit places within it: one of 4 GB or more
        // (which no profile function reads either) is left out.
        if (raw.size() > qsizetype(UINT32_MAX))
            return;
        Line line;
        line.start = raw.data() - all.data();
        line.length = quint32(raw.size());
        const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            const QStringView key = trimBlanks(trimmed.left(eq));
            line.keyStart = quint32(key.data() - raw.data());
            line.keyLength = quint32(key.size());
            line.valueStart = quint32(trimmed.data() - raw.data() + eq + 1);
        }
        sections.last().lines.append(line);
    });
    reindex();
}

void IniFile::Impl::reindex()
{
    lastIndex = -1;
    heads.clear();
    alike.clear();
    shadowed.clear();
    heads.reserve(sections.size());
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (sections.at(i).headerless)
            continue;
        const QString& name = sections.at(i).name;
        const qsizetype first = headOf(name);
        Section& section = sections[i];
        section.ordinal = 0;
        if (first < 0) {
            addHead(name, i);                   // the first of a name wins
            continue;
        }
        const Section& head = sections.at(first);
        QList<qsizetype>& places = alike[first];
        if (places.isEmpty())
            places.append(first);
        section.ordinal = int(places.size());
        places.append(i);
        if (head.name.toCaseFolded() != name.toCaseFolded() && !shadowed.contains(name))
            shadowed.insert(name, i);   // apart by Qt's case folding, which once keyed sections
    }
}

qsizetype IniFile::Impl::sectionIndex(const QString& name, int ordinal) const
{
    if (lastIndex >= 0 && ordinal == lastOrdinal && name == lastName)
        return lastIndex;
    qsizetype at = -1;
    if (ordinal < 0) {
        at = shadowed.isEmpty() ? -1 : shadowed.value(trimBlanks(name), -1);
        if (at < 0)
            at = headOf(name);
    } else if (ordinal == 0) {
        at = headOf(name);
    } else {
        const auto places = alike.constFind(headOf(name));
        if (places != alike.constEnd() && ordinal < places->size())
            at = places->at(ordinal);
    }
    if (at >= 0) {
        lastName = name;
        lastOrdinal = ordinal;
        lastIndex = at;
    }
    return at;
}

const Section* IniFile::Impl::findSection(const IniSection& section) const
{
    const qsizetype at = sectionIndex(section.name, section.ordinal);
    return at < 0 ? nullptr : &sections.at(at);
}

Section* IniFile::Impl::findSection(const IniSection& section)
{
    const qsizetype at = sectionIndex(section.name, section.ordinal);
    return at < 0 ? nullptr : &sections[at];
}

const Line* IniFile::Impl::findLine(const IniSection& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s)
        return nullptr;
    // A record's reader asks for each of its keys in turn: keys of another
    // length are passed over before any letter is compared.
    for (const Line& line : s->lines) {
        if (line.isValue() && line.keyLength == quint32(key.size()) && sameName(this->key(line), key))
            return &line;
    }
    return nullptr;
}

IniFile::IniFile(const QString& path) : d(std::make_unique<Impl>())
{
    d->path = path;
    d->load();
}

IniFile::IniFile(const QString& path, QByteArray bytes) : d(std::make_unique<Impl>())
{
    d->path = path;
    d->load(std::move(bytes));
}

IniFile::~IniFile() = default;

QString IniFile::fileName() const
{
    return d->path;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    return readString(IniSection{section}, key, def);
}

QString IniFile::readString(const IniSection& section, const QString& key, const QString& def) const
{
    const Line* line = d->findLine(section, key);
    const QString value = line ? d->value(*line) : def;
    const int limit = d->maxValueLength;
    return limit > 0 && value.size() > limit ? value.left(limit) : value;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    return readInteger(IniSection{section}, key, def);
}

int IniFile::readInteger(const IniSection& section, const QString& key, int def) const
{
    // Read through views of the value: a record reads a dozen numbers, and
    // copies of their texts would cost more than the reading.
    const QString stored = readString(section, key, QString());
    const QStringView text = trimBlanks(QStringView(stored));
    if (text.isEmpty())
        return def;
    qsizetype pos = 0;
    bool negative = false;
    if (text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+')) {
        negative = text.at(0) == QLatin1Char('-');
        ++pos;
    }
    int base = 10;
    if (text.mid(pos, 1) == QLatin1String("$")) {
        base = 16;
        pos += 1;
    } else if (text.mid(pos, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        pos += 2;
    }
    const QStringView digits = text.mid(pos);
    if (digits.isEmpty())
        return def;
    quint64 magnitude = 0;
    for (QChar c : digits) {
        const int digit = c.isDigit() ? c.digitValue()
            : (base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
                ? c.toLower().unicode() - 'a' + 10 : -1;
        if (digit < 0 || digit >= base || c.unicode() > 0x7F)
            return def;
        magnitude = magnitude * quint64(base) + quint64(digit);
        if (magnitude > 0xFFFFFFFFull)
            return def;
    }
    if (base == 16) {
        // Hexadecimal fills the 32 bits: $FFFFFFFF is -1.
        const qint64 value = qint32(quint32(magnitude));
        return int(negative ? -value : value);
    }
    const qint64 value = negative ? -qint64(magnitude) : qint64(magnitude);
    if (value < INT32_MIN || value > INT32_MAX)
        return def;
    return int(value);
}

bool IniFile::sectionExists(const QString& section) const
{
    return sectionExists(IniSection{section});
}

bool IniFile::sectionExists(const IniSection& section) const
{
    return d->findSection(section) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return d->findLine(IniSection{section}, key) != nullptr;
}

QStringList IniFile::sections() const
{
    // Each name once, where it first stands: the first of those keyed alike
    // (whose ordinal is 0, without folding a name again) and each hidden
    // one found by its own name.
    QStringList names;
    for (qsizetype i = 0; i < d->sections.size(); ++i) {
        const Section& s = d->sections.at(i);
        if (!s.headerless && (s.ordinal == 0 || (!d->shadowed.isEmpty() && d->shadowed.value(s.name, -1) == i)))
            names << s.name;
    }
    return names;
}

QList<IniSection> IniFile::everySection() const
{
    QList<IniSection> all;
    all.reserve(d->sections.size());
    for (const Section& s : d->sections) {
        if (!s.headerless)
            all.append(IniSection{s.name, s.ordinal});
    }
    return all;
}

QStringList IniFile::keys(const QString& section) const
{
    return keys(IniSection{section});
}

QStringList IniFile::keys(const IniSection& section) const
{
    QStringList names;
    const Section* s = d->findSection(section);
    if (!s)
        return names;
    for (const Line& line : s->lines) {
        if (line.isValue())
            names << d->key(line).toString();
    }
    return names;
}

namespace {

// Characters no line of the file can carry as a name: line breaks and every
// other control character (a tab inside a name aside), and half of a
// surrogate pair, which the UTF-8 file could not hold.
bool holdsUnwritable(QStringView name)
{
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t'))
            return true;
    }
    return hasLoneSurrogate(name);
}

} // namespace

bool IniFile::isWritableSectionName(const QString& section)
{
    // Read back from "[name]" up to its last "]", without outer blanks.
    return !trimBlanks(QStringView(section)).isEmpty() && !holdsUnwritable(section);
}

bool IniFile::isWritableKeyName(const QString& key)
{
    const QStringView view(key);
    return !key.isEmpty() && trimBlanks(view).size() == key.size() && !key.contains(QLatin1Char('='))
        && !key.startsWith(QLatin1Char(';')) && !key.startsWith(QLatin1Char('[')) && !holdsUnwritable(view);
}

QString IniFile::sectionKey(const QString& name)
{
    return qv::foldName(trimBlanks(QStringView(name)));
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    if (!isWritableSectionName(section) || !isWritableKeyName(key)) {
        if (!d->refused)
            d->refusedName = isWritableSectionName(section) ? key : section;
        d->refused = true;
        return false;
    }
    Section* s = d->findSection(IniSection{section});
    if (!s) {
        // Written as it will be read back: without outer blanks.
        Section added;
        added.name = trimBlanks(section);
        d->sections.append(added);
        d->addHead(added.name, d->sections.size() - 1);
        s = &d->sections.last();
    }
    const auto written = [&](const QString& name) {
        WrittenLine kept{name + QLatin1Char('=') + encodeValue(value), value};
        Line line;
        line.start = -1 - d->written.size();
        line.length = quint32(qMin<qsizetype>(kept.text.size(), UINT32_MAX));
        line.keyLength = quint32(name.size());
        line.valueStart = quint32(name.size() + 1);
        d->written.append(std::move(kept));
        return line;
    };
    d->dirty = true;
    for (Line& existing : s->lines) {
        if (existing.isValue() && sameName(d->key(existing), key)) {
            // The key keeps the case it was written in.
            existing = written(d->key(existing).toString());
            return true;
        }
    }
    const Line line = written(key);
    // A new key goes behind the section's last value, before its trailing
    // blank lines and comments.
    int at = s->lines.size();
    while (at > 0 && !s->lines.at(at - 1).isValue())
        --at;
    if (at == 0)
        at = s->lines.size();
    s->lines.insert(at, line);
    return true;
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

void IniFile::eraseSection(const IniSection& section)
{
    if (section.ordinal < 0) {
        eraseSection(section.name);
        return;
    }
    const qsizetype at = d->sectionIndex(section.name, section.ordinal);
    if (at < 0)
        return;
    d->sections.removeAt(at);
    d->dirty = true;
    d->reindex();
}

void IniFile::eraseSection(const QString& section)
{
    if (!d->findSection(IniSection{section}))
        return;
    const qsizetype at = d->sectionIndex(section);
    const QString erased = d->sections.at(at).name;
    const bool shadow = d->shadowed.value(erased, -1) == at;
    const QString folded = IniFile::sectionKey(section);
    // A hidden section goes by its exact name; any other takes every
    // section its key names, except those still found by their own.
    d->sections.removeIf([&](const Section& s) {
        if (s.headerless)
            return false;
        if (shadow)
            return s.name == erased;
        return IniFile::sectionKey(s.name) == folded && !d->shadowed.contains(s.name);
    });
    d->dirty = true;
    d->reindex();
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    Section* s = d->findSection(IniSection{section});
    if (!s)
        return;
    for (int i = s->lines.size() - 1; i >= 0; --i) {
        if (s->lines.at(i).isValue() && sameName(d->key(s->lines.at(i)), key)) {
            s->lines.removeAt(i);
            d->dirty = true;
        }
    }
}

bool IniFile::readFailed() const
{
    return d->readFailed;
}

void IniFile::setValueLengthLimit(int limit)
{
    d->maxValueLength = limit;
}

bool IniFile::updateFile()
{
    d->error.clear();
    if (d->readFailed) {
        // Replacing a file that could not be read would lose all it holds.
        d->error = QStringLiteral("The file could not be read.");
        return false;
    }
    if (d->refused) {
        d->error = QStringLiteral("The name \"%1\" cannot be kept in an INI file.").arg(d->refusedName);
        return false;
    }
    if (!d->dirty)
        return true;
    QString text;
    for (const Section& s : d->sections) {
        if (s.headerStart >= 0)
            text += d->header(s);
        else if (!s.headerless)
            text += QLatin1Char('[') + s.name + QLatin1Char(']');
        if (!s.headerless)
            text += d->newline;
        for (const Line& line : s.lines) {
            text += d->raw(line);
            text += d->newline;
        }
    }
    QByteArray bytes;
    if (!encodeFile(text, d->encoding, &bytes)) {
        // Written as UTF-8 it would come back with other names and texts.
        d->error = QStringLiteral("A name or text holds half of a character pair, which the file cannot keep.");
        return false;
    }
    QString reason;
    if (!writeFileAtomically(d->path, bytes, &reason)) {
        d->error = QStringLiteral("%1 could not be written: %2").arg(QDir::toNativeSeparators(d->path), reason);
        return false;
    }
    d->dirty = false;
    return true;
}

QString IniFile::lastError() const
{
    return d->error;
}

} // namespace qv
