#include "platform/store/RegFile.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/EightBitText.h"
#include "platform/store/NameFolding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QtEndian>

#include <functional>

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

// One line of the file, without its line end.
struct TextLine {
    QString text;
    bool endsInBareCr = false;      // ended by a CR without LF
};

// Lines end with CR LF, LF or CR alone.
QList<TextLine> splitLines(const QString& text)
{
    QList<TextLine> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        TextLine line;
        line.text = text.mid(start, i - start);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            else
                line.endsInBareCr = true;
        }
        lines.append(line);
        start = i + 1;
    }
    if (start < n)
        lines.append({text.mid(start), false});
    return lines;
}

const QString& bareCrNote()
{
    static const QString text = QStringLiteral(
        " (a carriage return ends the line there: names and quoted texts cannot hold line breaks)");
    return text;
}

// Reads a quoted string starting at text[pos] == '"'; pos ends after the
// closing quote. Only \\ and \" are escapes.
bool readQuoted(const QString& text, qsizetype* pos, QString* out, QString* what)
{
    out->clear();
    qsizetype i = *pos + 1;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            *pos = i + 1;
            return true;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= text.size())
                break;
            const QChar next = text.at(i + 1);
            if (next != QLatin1Char('\\') && next != QLatin1Char('"')) {
                *what = QStringLiteral("unknown escape \\%1 in a quoted text").arg(next);
                return false;
            }
            out->append(next);
            i += 2;
            continue;
        }
        out->append(c);
        ++i;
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
        out->append(char(part.toString().toUInt(nullptr, 16)));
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

// The reader's place in the file and what it knows of the file.
struct Reader {
    const QList<TextLine>& lines;
    qsizetype next = 0;             // index of the next line to read
    bool regedit4 = false;
    EightBit eightBit = EightBit::CodePage;

    QString lineError(qsizetype index, const QString& what) const
    {
        return QStringLiteral("line %1: %2").arg(QString::number(index + 1), what);
    }
    // For a line that stops short (an open quote or bracket): a bare CR may
    // have cut it, which the message then says.
    QString cutLineError(qsizetype index, const QString& what) const
    {
        return lineError(index, lines.at(index).endsInBareCr ? what + bareCrNote() : what);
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
        // The next line that holds something.
        qsizetype at = r.next;
        QStringView trimmed;
        while (at < r.lines.size()) {
            trimmed = QStringView(r.lines.at(at).text).trimmed();
            if (!trimmed.isEmpty() && !isCommentLine(trimmed))
                break;
            ++at;
        }
        if (at >= r.lines.size())
            return true;
        const QChar c = trimmed.at(0);
        if (c == QLatin1Char('"') || c == QLatin1Char('@') || c == QLatin1Char('['))
            return true;
        r.next = at + 1;
        lineIndex = at;
        part = withoutComment(trimmed);
    }
}

bool parseValue(Reader& r, qsizetype lineIndex, const QString& line, RegFileValue* value, QString* error)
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
        *error = r.cutLineError(lineIndex, what);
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
    const QStringView rest = QStringView(line).mid(pos);

    if (rest.startsWith(QLatin1Char('-'))) {
        if (!restIsBlank(rest, 1))
            return fail(QStringLiteral("unexpected text after '-'"));
        value->remove = true;
        return true;
    }
    if (rest.startsWith(QLatin1Char('"'))) {
        const QString restText = rest.toString();
        qsizetype p = 0;
        QString text;
        if (!readQuoted(restText, &p, &text, &what)) {
            *error = r.cutLineError(lineIndex, what);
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

bool parseRegFile(const QByteArray& bytes, QList<RegFileKey>* keys, QString* error)
{
    QString dummy;
    QString& err = error ? *error : dummy;
    keys->clear();
    QString text;
    EightBit eightBit = EightBit::CodePage;
    if (!decodeFile(bytes, &text, &eightBit, &err))
        return false;

    const QList<TextLine> lines = splitLines(text);
    Reader r{lines};
    r.eightBit = eightBit;

    // The header is the first line that is not blank.
    while (r.next < lines.size() && lines.at(r.next).text.trimmed().isEmpty())
        ++r.next;
    if (r.next >= lines.size()) {
        err = QStringLiteral("the file is empty");
        return false;
    }
    const QString header = lines.at(r.next).text.trimmed();
    if (header.compare(kHeader4, Qt::CaseInsensitive) == 0) {
        r.regedit4 = true;
    } else if (header.compare(kHeader5, Qt::CaseInsensitive) != 0) {
        err = r.lineError(r.next, QStringLiteral("not a registry file: the first line must be "
                                                 "\"%1\" or \"%2\"")
                                      .arg(kHeader5, kHeader4));
        return false;
    }
    ++r.next;

    RegFileKey* current = nullptr;
    while (r.next < lines.size()) {
        const qsizetype index = r.next++;
        const QString& raw = lines.at(index).text;
        if (raw.contains(QChar(0))) {
            err = r.lineError(index, QStringLiteral("the line holds a NUL character"));
            return false;
        }
        // Leading blanks are allowed before anything.
        qsizetype start = 0;
        while (start < raw.size() && raw.at(start).isSpace())
            ++start;
        const QString line = raw.mid(start);
        if (line.isEmpty() || isCommentLine(line))
            continue;

        if (line.startsWith(QLatin1Char('['))) {
            const QString trimmed = line.trimmed();
            if (!trimmed.endsWith(QLatin1Char(']'))) {
                err = r.cutLineError(index, QStringLiteral("a key line must end with ']'"));
                return false;
            }
            RegFileKey key;
            key.line = int(index + 1);
            QString path = trimmed.mid(1, trimmed.size() - 2);
            if (path.startsWith(QLatin1Char('-'))) {
                key.remove = true;
                path.remove(0, 1);
            }
            // "[...\Key\]" and "[...\Key\\]" name "...\Key", as Windows
            // reads them; doubled separators inside the path stay an error.
            while (path.endsWith(QLatin1Char('\\')))
                path.chop(1);
            QString what;
            if (!validKeyPath(path, true, &what)) {
                err = r.lineError(index, what);
                return false;
            }
            key.path = path;
            keys->append(key);
            current = &keys->last();
            continue;
        }

        if (line.startsWith(QLatin1Char('"')) || line.startsWith(QLatin1Char('@'))) {
            if (!current) {
                err = r.lineError(index, QStringLiteral("a value comes before any key"));
                return false;
            }
            RegFileValue value;
            if (!parseValue(r, index, line, &value, &err))
                return false;
            current->values.append(value);
            continue;
        }

        err = r.lineError(index, QStringLiteral("expected a [key], a value or a comment, found \"%1\"")
                                     .arg(line.left(40)));
        return false;
    }
    return true;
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
        if (!regStorePath(key.path, &path)) {
            err = lineError(key.line, QStringLiteral("\"%1\" is not a key under %2")
                                          .arg(key.path, regRootName()));
            return RegFileAccessDenied;
        }
        if (path.isEmpty()) {
            err = lineError(key.line, QStringLiteral("values cannot be kept in the root key itself"));
            return RegFileAccessDenied;
        }
        paths.append(path);
    }
    if (!store.beginTransaction()) {
        err = store.lastError();
        return RegFileStoreError;
    }
    const auto failed = [&](const RegFileKey& key) {
        err = lineError(key.line, store.lastError());
        store.rollbackTransaction();
        return RegFileStoreError;
    };
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const RegFileKey& key = keys.at(i);
        const QString& path = paths.at(i);
        if (key.remove) {
            // A deleted key's values are not applied, as the registry
            // editor does.
            if (!store.deleteTree(path))
                return failed(key);
            continue;
        }
        if (!store.createKey(path))
            return failed(key);
        for (const RegFileValue& v : key.values) {
            if (v.remove) {
                if (store.readValue(path, v.name, nullptr) && !store.deleteValue(path, v.name))
                    return failed(key);
            } else if (!store.writeValue(path, v.name, v.type, v.data)) {
                return failed(key);
            }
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

RegFileStatus importRegFile(RegistryStore& store, const QString& fileName, QString* error)
{
    QString dummy;
    QString& err = error ? *error : dummy;
    if (fileName.isEmpty()) {
        err = QStringLiteral("no import file was named");
        return RegFileBadArguments;
    }
    QFile file(fileName);
    if (!file.exists()) {
        err = QStringLiteral("the file %1 does not exist").arg(fileName);
        return RegFileNotFound;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        err = QStringLiteral("cannot read the file %1: %2").arg(fileName, file.errorString());
        return RegFileNotFound;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    QList<RegFileKey> keys;
    QString what;
    if (!parseRegFile(bytes, &keys, &what)) {
        err = QStringLiteral("%1 is not a valid registry file: %2; nothing was imported")
                  .arg(fileName, what);
        return RegFileInvalidData;
    }
    for (const RegFileKey& key : keys) {
        if (!regInEditorSubtree(key.path)) {
            err = QStringLiteral("%1, line %2: the key \"%3\" is outside %4; the file was refused "
                                 "and nothing was imported")
                      .arg(fileName, QString::number(key.line), key.path, regEditorSubtree());
            return RegFileAccessDenied;
        }
    }
    if (!store.isOpen()) {
        err = store.lastError();
        return RegFileStoreError;
    }
    const RegFileStatus st = regApplyKeys(store, keys, &what);
    if (st != RegFileOk) {
        err = QStringLiteral("%1: %2; nothing was imported").arg(fileName, what);
        return st;
    }
    return RegFileOk;
}

} // namespace qv
