#include "platform/store/RegFile.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/EightBitText.h"
#include "platform/store/NameFolding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <memory>

#include <unistd.h>

namespace qv {

namespace {

const QLatin1String kHeader5("Windows Registry Editor Version 5.00");
const QLatin1String kHeader4("REGEDIT4");
constexpr int kMaxKeyDepth = 512;      // levels of keys below the root
constexpr int kLineWidth = 76;   // hex lines break once they pass this width

QString lineError(int line, const QString& what)
{
    return QStringLiteral("line %1: %2").arg(QString::number(line), what);
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
           || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// How the file's 8-bit text is to be read: UTF-16 files and 8-bit files
// without a byte-order mark hold their string bytes (REGEDIT4's hex(1), hex(2)
// and hex(7)) in the Windows code page; a UTF-8 byte-order mark says UTF-8.
enum class EightBit { CodePage, Utf8 };

QString decodeEightBit(const QByteArray& bytes, EightBit how)
{
    return how == EightBit::Utf8 ? decodeUtf8(bytes) : decodeWindowsCodePage(bytes);
}

bool decodeFile(const QByteArray& bytes, QString* text, EightBit* how, QString* error)
{
    *how = EightBit::CodePage;
    if (bytes.startsWith("\xff\xfe")) {
        if (bytes.size() % 2 != 0) {
            *error = QStringLiteral("the file is cut off in the middle of a UTF-16 character");
            return false;
        }
        const qsizetype units = (bytes.size() - 2) / 2;
        text->resize(units);
        QChar* out = text->data();
        for (qsizetype i = 0; i < units; ++i)
            out[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 + i * 2));
        return true;
    }
    if (bytes.startsWith("\xfe\xff")) {
        *error = QStringLiteral("big-endian UTF-16 files are not supported");
        return false;
    }
    // Only the file's first mark is one: a U+FEFF after it begins a name.
    if (bytes.startsWith("\xef\xbb\xbf")) {
        *how = EightBit::Utf8;
        *text = decodeUtf8(QByteArrayView(bytes).sliced(3));
        return true;
    }
    // An 8-bit file is in the Windows code page, as the format has it, for
    // every line alike: bytes that happen to form UTF-8 are not taken as such.
    *text = decodeWindowsCodePage(bytes);
    return true;
}

const QString& bareCrNote()
{
    static const QString text = QStringLiteral(
        " (a carriage return ends the line there: names and quoted texts cannot hold line breaks)");
    return text;
}

// Reads a quoted string starting at text[pos] == '"'; pos ends after the
// closing quote. Only \\ and \" are escapes.
bool readQuoted(QStringView text, qsizetype* pos, QString* out, QString* what)
{
    out->clear();
    qsizetype i = *pos + 1;
    const qsizetype n = text.size();
    // The run up to the closing quote or an escape is taken whole.
    while (i < n) {
        qsizetype run = i;
        while (run < n && text.at(run) != QLatin1Char('"') && text.at(run) != QLatin1Char('\\'))
            ++run;
        out->append(text.sliced(i, run - i));
        i = run;
        if (i >= n)
            break;
        if (text.at(i) == QLatin1Char('"')) {
            *pos = i + 1;
            return true;
        }
        if (i + 1 >= n)
            break;
        const QChar next = text.at(i + 1);
        if (next != QLatin1Char('\\') && next != QLatin1Char('"')) {
            *what = QStringLiteral("unknown escape \\%1 in a quoted text").arg(next);
            return false;
        }
        out->append(next);
        i += 2;
    }
    *what = QStringLiteral("a quoted text has no closing quote");
    return false;
}

// The text up to a ';' comment, without the blanks around it.
QStringView withoutComment(QStringView text)
{
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'));
    return (semicolon < 0 ? text : text.left(semicolon)).trimmed();
}

// Nothing but blanks and perhaps a ';' comment from pos on.
bool restIsBlank(QStringView text, qsizetype pos)
{
    return withoutComment(text.mid(pos)).isEmpty();
}

bool isCommentLine(QStringView trimmed)
{
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// "01,02,ff" (blanks allowed around the bytes, an empty list and a trailing
// comma allowed), appended to out.
bool parseHexBytes(QStringView list, QByteArray* out, QString* what)
{
    const QStringView trimmed = list.trimmed();
    if (trimmed.isEmpty())
        return true;
    const auto parts = trimmed.split(QLatin1Char(','));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringView part = parts.at(i).trimmed();
        if (part.isEmpty() && i == parts.size() - 1 && i > 0)
            break;                      // a trailing comma
        if (part.isEmpty() || part.size() > 2 || !isHexDigit(part.at(0))
            || (part.size() == 2 && !isHexDigit(part.at(1)))) {
            *what = QStringLiteral("\"%1\" is not a hexadecimal byte").arg(part.toString());
            return false;
        }
        const auto digit = [](QChar c) {
            const char16_t u = c.unicode();
            return u <= u'9' ? u - u'0' : (u | 0x20) - u'a' + 10;
        };
        out->append(char(part.size() == 1 ? digit(part.at(0)) : digit(part.at(0)) * 16 + digit(part.at(1))));
    }
    return true;
}

// REGEDIT4 files hold string types as 8-bit bytes; the store holds UTF-16LE.
QByteArray widen8Bit(const QByteArray& bytes, EightBit how)
{
    const QString text = decodeEightBit(bytes, how);
    QByteArray out;
    out.resize(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), out.data() + i * 2);
    return out;
}

// The reader's place in the file's text and what it knows of the file.
// Lines end with CR LF, LF or CR alone, and are read one at a time: the
// file is never held as a list of lines.
struct Reader {
    QStringView text;
    qsizetype pos = 0;              // where the next line starts
    qsizetype next = 0;             // index of the next line to read
    bool regedit4 = false;
    EightBit eightBit = EightBit::CodePage;

    // The next line without its line end; false at the end of the text.
    bool readLine(QStringView* line, bool* endsInBareCr = nullptr)
    {
        const qsizetype n = text.size();
        if (pos >= n)
            return false;
        const QChar* d = text.data();
        qsizetype i = pos;
        while (i < n && d[i] != QLatin1Char('\n') && d[i] != QLatin1Char('\r'))
            ++i;
        *line = text.sliced(pos, i - pos);
        bool bareCr = false;
        if (i < n) {
            if (d[i] == QLatin1Char('\r')) {
                if (i + 1 < n && d[i + 1] == QLatin1Char('\n'))
                    ++i;
                else
                    bareCr = true;
            }
            ++i;
        }
        if (endsInBareCr)
            *endsInBareCr = bareCr;
        pos = i;
        ++next;
        return true;
    }

    QString lineError(qsizetype index, const QString& what) const
    {
        return QStringLiteral("line %1: %2").arg(QString::number(index + 1), what);
    }
    // For a line that stops short (an open quote or bracket): a bare CR may
    // have cut it, which the message then says.
    static QString cutLineError(qsizetype index, bool endsInBareCr, const QString& what)
    {
        return QStringLiteral("line %1: %2").arg(QString::number(index + 1), endsInBareCr ? what + bareCrNote() : what);
    }
};

// The byte list of a hex value: its first line's part behind the colon and
// the lines that continue it. A line ending in a backslash goes on with the
// next line that holds bytes; blank lines and comment lines in between are
// skipped, and a line that starts a value or a key ends the list (the
// backslash before it was the last line's own).
bool readHexList(Reader& r, qsizetype firstLine, QStringView first, QByteArray* bytes, QString* error)
{
    bytes->clear();
    qsizetype lineIndex = firstLine;
    QStringView part = withoutComment(first);
    for (;;) {
        const bool goesOn = part.endsWith(QLatin1Char('\\'));
        if (goesOn)
            part.chop(1);
        QString what;
        if (!parseHexBytes(part, bytes, &what)) {
            *error = r.lineError(lineIndex, what);
            return false;
        }
        if (!goesOn)
            return true;
        // The next line that holds something; where the list ends, the
        // lines looked at are read again as lines of their own.
        const qsizetype atPos = r.pos, atNext = r.next;
        QStringView line, trimmed;
        bool found = false;
        while (r.readLine(&line)) {
            trimmed = line.trimmed();
            if (!trimmed.isEmpty() && !isCommentLine(trimmed)) {
                found = true;
                break;
            }
        }
        const QChar c = found ? trimmed.at(0) : QChar();
        if (!found || c == QLatin1Char('"') || c == QLatin1Char('@') || c == QLatin1Char('[')) {
            r.pos = atPos;
            r.next = atNext;
            return true;
        }
        lineIndex = r.next - 1;
        part = withoutComment(trimmed);
    }
}

bool parseValue(Reader& r, qsizetype lineIndex, bool endsInBareCr, QStringView line, RegFileValue* value,
                QString* error)
{
    QString what;
    const auto fail = [&](const QString& text) {
        *error = r.lineError(lineIndex, text);
        return false;
    };
    qsizetype pos = 0;
    if (line.at(0) == QLatin1Char('@')) {
        value->name.clear();
        pos = 1;
    } else if (!readQuoted(line, &pos, &value->name, &what)) {
        *error = Reader::cutLineError(lineIndex, endsInBareCr, what);
        return false;
    }
    if (hasLoneSurrogate(value->name))
        return fail(QStringLiteral("the value name \"%1\" holds a lone UTF-16 surrogate").arg(value->name));
    while (pos < line.size() && line.at(pos).isSpace())
        ++pos;
    if (pos >= line.size() || line.at(pos) != QLatin1Char('='))
        return fail(QStringLiteral("'=' expected after the value name"));
    ++pos;
    while (pos < line.size() && line.at(pos).isSpace())
        ++pos;
    const QStringView rest = line.mid(pos);

    if (rest.startsWith(QLatin1Char('-'))) {
        if (!restIsBlank(rest, 1))
            return fail(QStringLiteral("unexpected text after '-'"));
        value->remove = true;
        return true;
    }
    if (rest.startsWith(QLatin1Char('"'))) {
        qsizetype p = 0;
        QString text;
        if (!readQuoted(rest, &p, &text, &what)) {
            *error = Reader::cutLineError(lineIndex, endsInBareCr, what);
            return false;
        }
        if (!restIsBlank(rest, p))
            return fail(QStringLiteral("unexpected text after the closing quote"));
        value->type = RegSz;
        value->data = regStringData(text);
        return true;
    }
    if (rest.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QStringView digits = withoutComment(rest.mid(6));
        bool ok = !digits.isEmpty() && digits.size() <= 8;
        for (const QChar c : digits)
            ok = ok && isHexDigit(c);
        if (!ok)
            return fail(QStringLiteral("dword: needs one to eight hexadecimal digits"));
        value->type = RegDword;
        value->data = regDwordData(digits.toUInt(nullptr, 16));
        return true;
    }
    if (rest.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        qsizetype p = 3;
        uint32_t type = RegBinary;
        if (p < rest.size() && rest.at(p) == QLatin1Char('(')) {
            const qsizetype close = rest.indexOf(QLatin1Char(')'), p);
            const QStringView digits = close < 0 ? QStringView() : rest.mid(p + 1, close - p - 1);
            bool ok = !digits.isEmpty() && digits.size() <= 8;
            for (const QChar c : digits)
                ok = ok && isHexDigit(c);
            if (!ok)
                return fail(QStringLiteral("hex(n): needs a hexadecimal type number"));
            type = digits.toUInt(nullptr, 16);
            p = close + 1;
        }
        if (p >= rest.size() || rest.at(p) != QLatin1Char(':'))
            return fail(QStringLiteral("':' expected after hex"));
        QByteArray bytes;
        if (!readHexList(r, lineIndex, rest.mid(p + 1), &bytes, error))
            return false;
        if (r.regedit4 && (type == RegSz || type == RegExpandSz || type == RegMultiSz))
            bytes = widen8Bit(bytes, r.eightBit);
        value->type = type;
        value->data = bytes;
        return true;
    }
    return fail(QStringLiteral("the value must be a quoted text, dword:, hex:, hex(n): or -"));
}

// A long text cut for a message.
QString shortened(const QString& text)
{
    constexpr qsizetype kShown = 60;
    return text.size() <= kShown ? text : text.left(kShown) + QStringLiteral("...");
}

// A key path of names between backslashes: none empty, each a name the store
// may have (regKeyNameProblem), at most 512 levels below the root (the first
// name when rootIncluded).
bool validKeyPath(const QString& path, bool rootIncluded, QString* what)
{
    if (path.isEmpty()) {
        *what = QStringLiteral("the key name is empty");
        return false;
    }
    qsizetype levels = rootIncluded ? -1 : 0;
    for (const QStringView name : QStringView(path).split(QLatin1Char('\\'))) {
        if (name.isEmpty()) {
            *what = QStringLiteral("the key \"%1\" has an empty name in it").arg(shortened(path));
            return false;
        }
        // The rule every key of the program keeps, so that what it exports
        // reads back here.
        const QString problem = regKeyNameProblem(name);
        if (!problem.isEmpty()) {
            *what = QStringLiteral("the key name \"%1\" %2").arg(shortened(name.toString()), problem);
            return false;
        }
        if (++levels > kMaxKeyDepth) {
            *what = QStringLiteral("the key \"%1\" is nested more than %2 levels deep")
                        .arg(shortened(path), QString::number(kMaxKeyDepth));
            return false;
        }
    }
    return true;
}

QString escapeQuoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out.append(QLatin1Char('"'));
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    out.append(QLatin1Char('"'));
    return out;
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// A REG_SZ that reads back the same from "text": one terminator, at the end,
// and no line break.
bool plainString(const QByteArray& data, QString* text)
{
    if (data.size() < 2 || data.size() % 2 != 0)
        return false;
    const qsizetype units = data.size() / 2;
    if (qFromLittleEndian<quint16>(data.constData() + (units - 1) * 2) != 0)
        return false;
    *text = regStringFromData(data);
    return text->size() == units - 1 && !hasLineBreak(*text);
}

void appendHex(QString* out, const QString& prefix, const QByteArray& data)
{
    QString line = prefix;
    for (qsizetype i = 0; i < data.size(); ++i) {
        line.append(QString::asprintf("%02x", uint8_t(data.at(i))));
        if (i + 1 < data.size()) {
            line.append(QLatin1Char(','));
            if (line.size() > kLineWidth) {
                out->append(line);
                out->append(QLatin1String("\\\r\n"));
                line = QStringLiteral("  ");
            }
        }
    }
    out->append(line);
    out->append(QLatin1String("\r\n"));
}

bool appendValue(QString* out, const RegFileValue& v, QString* what)
{
    if (hasLineBreak(v.name)) {
        *what = QStringLiteral("the value name \"%1\" holds a line break").arg(v.name);
        return false;
    }
    const QString name = v.name.isEmpty() ? QStringLiteral("@") : escapeQuoted(v.name);
    if (v.remove) {
        out->append(name + QLatin1String("=-\r\n"));
        return true;
    }
    QString text;
    if (v.type == RegSz && plainString(v.data, &text)) {
        out->append(name + QLatin1Char('=') + escapeQuoted(text) + QLatin1String("\r\n"));
        return true;
    }
    uint32_t dw = 0;
    if (v.type == RegDword && regDwordFromData(v.data, &dw)) {
        out->append(name + QString::asprintf("=dword:%08x\r\n", dw));
        return true;
    }
    const QString prefix = v.type == RegBinary
                               ? name + QLatin1String("=hex:")
                               : name + QString::asprintf("=hex(%x):", v.type);
    appendHex(out, prefix, v.data);
    return true;
}

} // namespace

namespace {

// Reads the keys of a file's text one at a time, each with its values: what
// is read is never more than one key, however large the file.
class KeyReader {
public:
    KeyReader(QStringView text, EightBit eightBit)
    {
        m_r.text = text;
        m_r.eightBit = eightBit;
    }

    // Reads the header; false, with what is wrong, when it is not one.
    bool start(QString* err)
    {
        // The header is the first line that is not blank.
        QStringView line;
        bool any = false;
        while ((any = m_r.readLine(&line)) && line.trimmed().isEmpty()) {
        }
        if (!any) {
            *err = QStringLiteral("the file is empty");
            return false;
        }
        const QStringView header = line.trimmed();
        if (header.compare(kHeader4, Qt::CaseInsensitive) == 0) {
            m_r.regedit4 = true;
        } else if (header.compare(kHeader5, Qt::CaseInsensitive) != 0) {
            *err = m_r.lineError(m_r.next - 1, QStringLiteral("not a registry file: the first line must be "
                                                              "\"%1\" or \"%2\"")
                                                   .arg(kHeader5, kHeader4));
            return false;
        }
        return true;
    }

    enum Step { Key, End, Failed };

    // The next key with its values.
    Step next(RegFileKey* key, QString* err)
    {
        bool haveKey = false;
        for (;;) {
            const qsizetype linePos = m_r.pos;
            QStringView raw;
            bool bareCr = false;
            if (!m_r.readLine(&raw, &bareCr))
                return haveKey ? Key : End;
            const qsizetype index = m_r.next - 1;
            if (raw.contains(QChar(0))) {
                *err = m_r.lineError(index, QStringLiteral("the line holds a NUL character"));
                return Failed;
            }
            // Leading blanks are allowed before anything.
            qsizetype start = 0;
            while (start < raw.size() && raw.at(start).isSpace())
                ++start;
            const QStringView line = raw.sliced(start);
            if (line.isEmpty() || isCommentLine(line))
                continue;

            if (line.startsWith(QLatin1Char('['))) {
                if (haveKey) {
                    // The next key's line is read again by the next call.
                    m_r.pos = linePos;
                    --m_r.next;
                    return Key;
                }
                const QStringView trimmed = line.trimmed();
                if (!trimmed.endsWith(QLatin1Char(']'))) {
                    *err = Reader::cutLineError(index, bareCr, QStringLiteral("a key line must end with ']'"));
                    return Failed;
                }
                *key = RegFileKey();
                key->line = int(index + 1);
                QStringView path = trimmed.sliced(1, trimmed.size() - 2);
                if (path.startsWith(QLatin1Char('-'))) {
                    key->remove = true;
                    path = path.sliced(1);
                }
                // "[...\Key\]" and "[...\Key\\]" name "...\Key", as Windows
                // reads them; doubled separators inside the path stay an error.
                while (path.endsWith(QLatin1Char('\\')))
                    path.chop(1);
                QString what;
                key->path = path.toString();
                if (!validKeyPath(key->path, true, &what)) {
                    *err = m_r.lineError(index, what);
                    return Failed;
                }
                haveKey = true;
                continue;
            }

            if (line.startsWith(QLatin1Char('"')) || line.startsWith(QLatin1Char('@'))) {
                if (!haveKey) {
                    *err = m_r.lineError(index, QStringLiteral("a value comes before any key"));
                    return Failed;
                }
                RegFileValue value;
                if (!parseValue(m_r, index, bareCr, line, &value, err))
                    return Failed;
                key->values.append(std::move(value));
                continue;
            }

            *err = m_r.lineError(index, QStringLiteral("expected a [key], a value or a comment, found \"%1\"")
                                            .arg(line.left(40)));
            return Failed;
        }
    }

private:
    Reader m_r;
};

// The key's path in the store; false, with why, where the editor may not
// write it.
bool appliedPath(const RegFileKey& key, QString* path, QString* err)
{
    if (!regStorePath(key.path, path)) {
        *err = lineError(key.line, QStringLiteral("\"%1\" is not a key under %2").arg(key.path, regRootName()));
        return false;
    }
    if (path->isEmpty()) {
        *err = lineError(key.line, QStringLiteral("values cannot be kept in the root key itself"));
        return false;
    }
    return true;
}

// Applies one key inside the import's transaction; false, with why, when
// the store refused it.
bool applyKey(RegistryStore& store, const RegFileKey& key, const QString& path, QString* err)
{
    const auto failed = [&] {
        *err = lineError(key.line, store.lastError());
        return false;
    };
    if (key.remove) {
        // A deleted key's values are not applied, as the registry editor
        // does.
        return store.deleteTree(path) || failed();
    }
    if (!store.createKey(path))
        return failed();
    for (const RegFileValue& v : key.values) {
        if (v.remove) {
            if (store.readValue(path, v.name, nullptr) && !store.deleteValue(path, v.name))
                return failed();
        } else if (!store.writeValue(path, v.name, v.type, v.data)) {
            return failed();
        }
    }
    return true;
}

} // namespace

bool parseRegFile(const QByteArray& bytes, QList<RegFileKey>* keys, QString* error)
{
    QString dummy;
    QString& err = error ? *error : dummy;
    keys->clear();
    QString text;
    EightBit eightBit = EightBit::CodePage;
    if (!decodeFile(bytes, &text, &eightBit, &err))
        return false;
    KeyReader reader(text, eightBit);
    if (!reader.start(&err))
        return false;
    for (;;) {
        RegFileKey key;
        switch (reader.next(&key, &err)) {
        case KeyReader::Key: keys->append(std::move(key)); break;
        case KeyReader::End: return true;
        case KeyReader::Failed: keys->clear(); return false;
        }
    }
}

namespace {

// The file's text is UTF-16LE with a byte-order mark.
void appendUtf16(QByteArray* out, QStringView text)
{
    const qsizetype at = out->size();
    out->resize(at + text.size() * 2);
    char* p = out->data() + at;
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), p + i * 2);
}

QByteArray fileStart()
{
    QByteArray out("\xff\xfe", 2);
    appendUtf16(&out, QString(kHeader5 + QLatin1String("\r\n\r\n")));
    return out;
}

// Appends one key with its values to the file's bytes; false, with what is
// wrong, when it cannot be written.
bool appendKey(QByteArray* out, const QString& path, bool remove, const QList<RegFileValue>& values, QString* what)
{
    if (hasLineBreak(path)) {
        *what = QStringLiteral("the key \"%1\" holds a line break").arg(path);
        return false;
    }
    QString text = QLatin1Char('[') + (remove ? QLatin1String("-") : QLatin1String("")) + path + QLatin1String("]\r\n");
    for (const RegFileValue& v : values) {
        if (!appendValue(&text, v, what))
            return false;
    }
    text += QLatin1String("\r\n");
    appendUtf16(out, text);
    return true;
}

} // namespace

QByteArray formatRegFile(const QList<RegFileKey>& keys, QString* error)
{
    QByteArray out = fileStart();
    for (const RegFileKey& key : keys) {
        QString what;
        if (!appendKey(&out, key.path, key.remove, key.values, &what)) {
            if (error)
                *error = what;
            return QByteArray();
        }
    }
    return out;
}

bool regStorePath(const QString& fullPath, QString* storePath)
{
    const QString& root = regRootName();
    if (!fullPath.startsWith(root, Qt::CaseInsensitive))
        return false;
    if (fullPath.size() == root.size()) {
        storePath->clear();
        return true;
    }
    if (fullPath.at(root.size()) != QLatin1Char('\\'))
        return false;
    const QString rest = fullPath.mid(root.size() + 1);
    QString what;
    if (!validKeyPath(rest, false, &what))
        return false;
    *storePath = rest;
    return true;
}

bool regInEditorSubtree(const QString& fullPath)
{
    QString path, subtree;
    if (!regStorePath(fullPath, &path) || !regStorePath(regEditorSubtree(), &subtree))
        return false;
    const QString folded = regFoldPath(path);
    const QString top = regFoldPath(subtree);
    return folded == top || folded.startsWith(top + QLatin1Char('\\'));
}

namespace {

// Takes each key of a tree as the walk reaches it: its full path (root
// name first) and its values; false ends the walk.
using KeyVisitor = std::function<bool(const QString& fullPath, const QList<RegValue>& values)>;

// A key the walk leaves out, with its tree.
struct LeftOut {
    QString parent;         // the full path of the key it is listed under
    QString name;           // as listed
    qint64 keys = 1;        // its tree's keys, itself included
    bool nameTaken = false; // a key that is written is listed under a name folding alike
};

// The key and its whole tree, parents before children and sub-keys in the
// store's order, each given to visit. The walk keeps its own stack, so a
// deep tree cannot exhaust the program's, and holds no more than the keys
// still to be read: a deep tree is not held whole.
RegFileStatus walkTree(RegistryStore& store, const QString& fullPath, const QString& storePath,
                       const KeyVisitor& visit, QString* error, QList<LeftOut>* skipped)
{
    struct Pending {
        QString full;
        QString stored;
        QString parent;
        QString name;
        qint64 keys = 1;
    };
    QList<Pending> stack{{fullPath, storePath, QString(), QString(), 1}};
    QList<Pending> children;
    QSet<QString> written;
    bool top = true;
    while (!stack.isEmpty()) {
        const Pending at = stack.takeLast();
        QList<RegValue> values;
        QList<RegSubKeyTree> trees;
        if (!store.values(at.stored, &values) || !store.subKeyTrees(at.stored, &trees)) {
            // A listed name that finds no key is left out like the names
            // below (the store tells such names apart; this is the last
            // guard).
            if (!top && store.lastCallFoundNothing()) {
                skipped->append({at.parent, at.name, at.keys, false});
                continue;
            }
            *error = store.lastError();
            return RegFileStoreError;
        }
        top = false;
        if (!visit(at.full, values))
            return RegFileInvalidData;
        // A listed name that is no key's name (a line break, a backslash,
        // past 255 characters, empty) cannot be written as one; a name that
        // leads to another key than the one listed under it, or to none,
        // would write that other key in its place: earlier versions listed
        // a key named U+FEFF with no name, "<U+FEFF>X" as "X", and a name
        // holding U+FFFF with U+FFFD. Each is left out with its tree.
        children.clear();
        written.clear();
        for (const RegSubKeyTree& tree : trees) {
            if (isRegKeyName(tree.name) && tree.foundByName)
                written.insert(foldName(tree.name));
        }
        for (const RegSubKeyTree& tree : trees) {
            if (!isRegKeyName(tree.name) || !tree.foundByName) {
                skipped->append({at.full, tree.name, tree.keys, written.contains(foldName(tree.name))});
                continue;
            }
            children.append({at.full + QLatin1Char('\\') + tree.name, at.stored + QLatin1Char('\\') + tree.name,
                             at.full, tree.name, tree.keys});
        }
        // Pushed last to first, so the first sub-key is read next.
        for (qsizetype i = children.size() - 1; i >= 0; --i)
            stack.append(children.at(i));
    }
    return RegFileOk;
}

// The path as given, with separators cleaned ("HKEY_LOCAL_MACHINE\A\B").
QString cleanFullPath(const QString& fullPath)
{
    return fullPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

} // namespace

namespace {

// Walks the tree at fullPath as regReadTree reads it, in one transaction so
// that the tree is one consistent picture even while another process
// writes.
RegFileStatus walkKey(RegistryStore& store, const QString& fullPath, const KeyVisitor& visit, QString* error,
                      QList<LeftOut>* skipped)
{
    const QString clean = cleanFullPath(fullPath);
    QString storePath;
    if (!regStorePath(clean, &storePath)) {
        *error = QStringLiteral("\"%1\" is not a key under %2").arg(fullPath, regRootName());
        return RegFileNotFound;
    }
    if (!store.isOpen()) {
        *error = store.lastError();
        return RegFileStoreError;
    }
    if (!store.beginTransaction()) {
        *error = store.lastError();
        return RegFileStoreError;
    }
    RegFileStatus st;
    if (!store.keyExists(storePath)) {
        *error = QStringLiteral("the key %1 does not exist").arg(clean);
        st = RegFileNotFound;
    } else {
        // Names as the store keeps them, whatever case the caller used.
        QString display = regRootName();
        QString walked;
        st = RegFileOk;
        for (const QString& name : storePath.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
            QStringList children;
            if (!store.subKeys(walked, &children)) {
                *error = store.lastError();
                st = RegFileStoreError;
                break;
            }
            QString stored = name;
            for (const QString& child : children) {
                if (sameName(child, name)) {
                    stored = child;
                    break;
                }
            }
            walked += (walked.isEmpty() ? QString() : QStringLiteral("\\")) + stored;
            display += QLatin1Char('\\') + stored;
        }
        if (st == RegFileOk)
            st = walkTree(store, display, walked, visit, error, skipped);
    }
    store.rollbackTransaction();
    return st;
}

} // namespace

RegFileStatus regReadTree(RegistryStore& store, const QString& fullPath, QList<RegFileKey>* keys,
                          QString* error, QStringList* skipped)
{
    QString dummy;
    QString& err = error ? *error : dummy;
    QList<LeftOut> left;
    if (skipped)
        skipped->clear();
    keys->clear();
    const RegFileStatus st = walkKey(
        store, fullPath,
        [&](const QString& path, const QList<RegValue>& values) {
            RegFileKey key;
            key.path = path;
            for (const RegValue& v : values)
                key.values.append({v.name, false, v.type, v.data});
            keys->append(key);
            return true;
        },
        &err, &left);
    if (st != RegFileOk) {
        keys->clear();
        return st;
    }
    if (skipped) {
        for (const LeftOut& out : left)
            skipped->append(out.parent + QLatin1Char('\\') + out.name);
    }
    return st;
}

RegFileStatus regApplyKeys(RegistryStore& store, const QList<RegFileKey>& keys, QString* error)
{
    QString dummy;
    QString& err = error ? *error : dummy;
    // Check every key before anything is written.
    QStringList paths;
    for (const RegFileKey& key : keys) {
        QString path;
        if (!appliedPath(key, &path, &err))
            return RegFileAccessDenied;
        paths.append(path);
    }
    if (!store.beginTransaction()) {
        err = store.lastError();
        return RegFileStoreError;
    }
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (!applyKey(store, keys.at(i), paths.at(i), &err)) {
            store.rollbackTransaction();
            return RegFileStoreError;
        }
    }
    if (!store.commitTransaction()) {
        err = store.lastError();
        return RegFileStoreError;
    }
    return RegFileOk;
}

RegFileStatus exportRegFile(RegistryStore& store, const QString& fileName,
                            const QString& fullKeyPath, QString* error)
{
    QString dummy;
    QString& err = error ? *error : dummy;
    if (fileName.isEmpty()) {
        err = QStringLiteral("no export file was named");
        return RegFileBadArguments;
    }
    const QString clean = cleanFullPath(fullKeyPath);
    if (!regInEditorSubtree(clean)) {
        err = QStringLiteral("the key \"%1\" is outside %2; only that key and its sub-keys can be exported")
                  .arg(fullKeyPath, regEditorSubtree());
        return RegFileAccessDenied;
    }
    // Each key goes into the file's bytes as the walk reaches it: what the
    // export holds is the file it writes, not the tree as well.
    QByteArray bytes = fileStart();
    QList<LeftOut> skipped;
    QString what;
    const RegFileStatus st = walkKey(
        store, clean,
        [&](const QString& path, const QList<RegValue>& values) {
            QList<RegFileValue> fileValues;
            fileValues.reserve(values.size());
            for (const RegValue& v : values)
                fileValues.append({v.name, false, v.type, v.data});
            return appendKey(&bytes, path, false, fileValues, &what);
        },
        &err, &skipped);
    if (st == RegFileInvalidData && !what.isEmpty()) {
        err = QStringLiteral("cannot write %1: %2").arg(clean, what);
        return RegFileInvalidData;
    }
    if (st != RegFileOk)
        return st;
    QString reason;
    if (!writeFileAtomically(fileName, bytes, &reason)) {
        // A folder that is not there is named, not the file to be made in it.
        const QFileInfo target(fileName);
        const QString folder = target.absolutePath();
        if (!QFileInfo(folder).isDir())
            reason = QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(folder));
        err = QStringLiteral("cannot write the file %1: %2").arg(fileName, reason);
        return RegFileWriteFault;
    }
    if (!skipped.isEmpty()) {
        // Everything else is in the file; the player learns what is not:
        // every key left out, those below the ones named as well.
        QStringList shown;
        qint64 total = 0;
        for (const LeftOut& out : skipped) {
            const QString name = QStringLiteral("\"%1\"").arg(regNameForMessage(out.name));
            shown << (out.nameTaken ? QStringLiteral("another key listed as %1 in %2") : QStringLiteral("%1 in %2"))
                         .arg(name, out.parent);
            total += out.keys;
        }
        const auto keysText = [](qint64 n) {
            return n == 1 ? QStringLiteral("1 key") : QStringLiteral("%1 keys").arg(n);
        };
        const QString listed = QStringLiteral("that the store lists under a name leading to no key of its own or to "
                                              "another key (an earlier version wrote them so)");
        const qint64 below = total - skipped.size();
        if (below == 0)
            err = QStringLiteral("%1 was written without %2 %3: %4")
                      .arg(fileName, keysText(total), listed, shown.join(QStringLiteral("; ")));
        else
            err = QStringLiteral("%1 was written without %2: %3 %4, and the %5 below %6: %7")
                      .arg(fileName, keysText(total), keysText(skipped.size()), listed, keysText(below),
                           skipped.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"),
                           shown.join(QStringLiteral("; ")));
        return RegFileInvalidData;
    }
    return RegFileOk;
}

namespace {

// The text of the file to import, read straight into the one string the
// reader walks: a UTF-16 file's bytes are its text, and an 8-bit file is
// decoded a piece at a time, so that the file's bytes are never held beside
// its text. RegFileOk, or why it cannot be read.
RegFileStatus readImportText(const QString& fileName, QString* text, EightBit* how, QString* err)
{
    *how = EightBit::CodePage;
    QFile file(fileName);
    if (!file.exists()) {
        *err = QStringLiteral("the file %1 does not exist").arg(fileName);
        return RegFileNotFound;
    }
    const auto unreadable = [&] {
        *err = QStringLiteral("cannot read the file %1: %2").arg(fileName, file.errorString());
        return RegFileNotFound;
    };
    if (!file.open(QIODevice::ReadOnly))
        return unreadable();
    const auto invalid = [&](const QString& what) {
        *err = QStringLiteral("%1 is not a valid registry file: %2; nothing was imported").arg(fileName, what);
        return RegFileInvalidData;
    };
    const QByteArray mark = file.peek(3);
    if (mark.startsWith("\xfe\xff"))
        return invalid(QStringLiteral("big-endian UTF-16 files are not supported"));
    if (mark.startsWith("\xff\xfe")) {
        const qint64 size = file.size();
        if (size % 2 != 0)
            return invalid(QStringLiteral("the file is cut off in the middle of a UTF-16 character"));
        file.skip(2);
        *text = QString(qsizetype((size - 2) / 2), Qt::Uninitialized);
        char* at = reinterpret_cast<char*>(text->data());
        const qint64 want = size - 2;
        qint64 got = 0;
        while (got < want) {
            const qint64 n = file.read(at + got, want - got);
            if (n <= 0)
                return unreadable();
            got += n;
        }
        if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
            for (QChar& c : *text)
                c = QChar(qFromLittleEndian<quint16>(c.unicode()));
        }
        return RegFileOk;
    }
    // Only the file's first mark is one: a U+FEFF after it begins a name.
    if (mark.startsWith("\xef\xbb\xbf")) {
        *how = EightBit::Utf8;
        file.skip(3);
    }
    // A piece ends at a line end, where no UTF-8 character is cut in two.
    text->clear();
    text->reserve(qsizetype(std::max<qint64>(file.size(), 0)));
    QByteArray pending;
    constexpr qint64 kPiece = 1 << 20;
    for (;;) {
        const QByteArray piece = file.read(kPiece);
        if (piece.isEmpty() && !file.atEnd())
            return unreadable();
        pending += piece;
        const bool last = file.atEnd();
        const qsizetype cut = last ? pending.size() : std::max(pending.lastIndexOf('\n'), pending.lastIndexOf('\r')) + 1;
        if (cut > 0) {
            text->append(decodeEightBit(pending.left(cut), *how));
            pending.remove(0, cut);
        }
        if (last)
            return RegFileOk;
    }
}

// Imports into the store given, or where storePath is not empty, into the
// store there, opened once the file is known good.
RegFileStatus importInto(RegistryStore& given, const QString& storePath, const QString& fileName, QString* error)
{
    QString dummy;
    QString& err = error ? *error : dummy;
    if (fileName.isEmpty()) {
        err = QStringLiteral("no import file was named");
        return RegFileBadArguments;
    }
    QString text;
    EightBit eightBit = EightBit::CodePage;
    if (const RegFileStatus st = readImportText(fileName, &text, &eightBit, &err); st != RegFileOk)
        return st;

    // The whole file is read once to find what is wrong with it, holding
    // one key at a time, and only then again to write it: nothing is
    // written from a file that is refused.
    QString what;
    const RegFileKey* outside = nullptr;
    RegFileKey outsideKey;
    {
        KeyReader reader(text, eightBit);
        bool ok = reader.start(&what);
        RegFileKey key;
        KeyReader::Step step = KeyReader::Key;
        while (ok && (step = reader.next(&key, &what)) == KeyReader::Key) {
            if (!outside && !regInEditorSubtree(key.path)) {
                outsideKey = std::move(key);
                outside = &outsideKey;
            }
        }
        if (!ok || step == KeyReader::Failed) {
            err = QStringLiteral("%1 is not a valid registry file: %2; nothing was imported").arg(fileName, what);
            return RegFileInvalidData;
        }
    }
    if (outside) {
        err = QStringLiteral("%1, line %2: the key \"%3\" is outside %4; the file was refused "
                             "and nothing was imported")
                  .arg(fileName, QString::number(outside->line), outside->path, regEditorSubtree());
        return RegFileAccessDenied;
    }

    std::unique_ptr<RegistryStore> opened;
    if (!storePath.isEmpty()) {
        // A store that may not be written is refused before it is opened.
        const QByteArray encoded = QFile::encodeName(storePath);
        if (::access(encoded.constData(), F_OK) == 0 && ::access(encoded.constData(), W_OK) != 0) {
            err = QStringLiteral("the registry file %1 is read-only; nothing was imported")
                      .arg(QDir::toNativeSeparators(storePath));
            return RegFileStoreError;
        }
        opened = std::make_unique<RegistryStore>(storePath);
    }
    RegistryStore& store = opened ? *opened : given;
    if (!store.isOpen()) {
        err = store.lastError();
        return RegFileStoreError;
    }
    const auto refused = [&](RegFileStatus st) {
        err = QStringLiteral("%1: %2; nothing was imported").arg(fileName, what);
        return st;
    };
    if (!store.beginTransaction()) {
        what = store.lastError();
        return refused(RegFileStoreError);
    }
    KeyReader reader(text, eightBit);
    reader.start(&what);
    RegFileKey key;
    KeyReader::Step step;
    while ((step = reader.next(&key, &what)) == KeyReader::Key) {
        QString path;
        if (!appliedPath(key, &path, &what)) {
            store.rollbackTransaction();
            return refused(RegFileAccessDenied);
        }
        if (!applyKey(store, key, path, &what)) {
            store.rollbackTransaction();
            return refused(RegFileStoreError);
        }
    }
    if (step == KeyReader::Failed) {        // not so: the same text was read whole above
        store.rollbackTransaction();
        return refused(RegFileInvalidData);
    }
    if (!store.commitTransaction()) {
        what = store.lastError();
        return refused(RegFileStoreError);
    }
    return RegFileOk;
}

} // namespace

RegFileStatus importRegFile(RegistryStore& store, const QString& fileName, QString* error)
{
    return importInto(store, QString(), fileName, error);
}

RegFileStatus importRegFile(const QString& storePath, const QString& fileName, QString* error)
{
    RegistryStore none{QString()};      // opens nothing; the store is opened once the file is known good
    return importInto(none, storePath, fileName, error);
}

} // namespace qv
