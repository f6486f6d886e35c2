/*
 * Reads and writes registry text files and moves key trees between them and the RegistryStore.
 * Bytes are decoded by their byte-order mark, then parsed line by line into a list of RegFileKey,
 * each carrying its values and the line it came from; formatRegFile writes such a list back as
 * UTF-16LE text with the version 5 header. A path in a file is a full path under regRootName(),
 * and regStorePath removes that root to get the store's own path. Import parses the whole file,
 * checks every key against the editor subtree, and only then applies all keys in one store
 * transaction. Export checks the subtree, reads the tree inside one transaction, formats it and
 * writes the file.
 */
#include "platform/RegFile.h"

#include "platform/AtomicFile.h"
#include "platform/EightBitText.h"

#include <QFile>
#include <QStringList>
#include <QtEndian>

namespace qv {

namespace {

// Both headers are matched case-insensitively against the first non-blank line after trimming; a
// REGEDIT4 header makes string types given in hex be read as 8-bit bytes.
const QLatin1String kHeader5("Windows Registry Editor Version 5.00");
const QLatin1String kHeader4("REGEDIT4");
// Applies to each backslash-separated name of a key path on its own, not to the whole path.
constexpr int kMaxKeyNameLength = 255;
// The break is checked only after a comma, so a line may run a few characters past this width
// before it is cut.
constexpr int kLineWidth = 76;   // hex lines break once they pass this width

// Callers pass 1-based numbers (index + 1), so the text matches what an editor shows.
QString lineError(int line, const QString& what)
{
    return QStringLiteral("line %1: %2").arg(line).arg(what);
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
           || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// FF FE selects UTF-16LE. Because the two-byte mark is counted in the size, an odd total means the
// last code unit is incomplete. FE FF is refused. EF BB BF is dropped before the 8-bit decoding,
// and a file with no mark is decoded whole.
bool decodeFile(const QByteArray& bytes, QString* text, QString* error)
{
    if (bytes.startsWith("\xff\xfe")) {
        if (bytes.size() % 2 != 0) {
            *error = QStringLiteral("the file is cut off in the middle of a UTF-16 character");
            return false;
        }
        // For example, 8 bytes give (8 - 2) / 2 = 3 code units after the mark.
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
    if (bytes.startsWith("\xef\xbb\xbf")) {
        *text = decodeEightBitText(bytes.mid(3));
        return true;
    }
    *text = decodeEightBitText(bytes);
    return true;
}

// Reads a quoted string starting at text[pos] == '"'; pos ends after the
// closing quote. Only \\ and \" are escapes.
bool readQuoted(const QString& text, qsizetype* pos, QString* out, QString* what)
{
    // The scan starts one past the opening quote, so the caller must have seen the '"' at *pos;
    // *pos moves only on success.
    out->clear();
    qsizetype i = *pos + 1;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            *pos = i + 1;
            return true;
        }
        if (c == QLatin1Char('\\')) {
            // A backslash as the last character leaves the loop, and that is reported as a missing
            // closing quote.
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

bool restIsBlank(const QString& text, qsizetype pos)
{
    for (qsizetype i = pos; i < text.size(); ++i) {
        if (!text.at(i).isSpace())
            return false;
    }
    return true;
}

// "01,02,ff" (blanks allowed around the bytes, an empty list allowed).
bool parseHexBytes(QStringView list, QByteArray* out, QString* what)
{
    out->clear();
    // A single trailing comma is allowed, so "01," gives one byte. A lone "," splits into two
    // empty parts and fails at the first one, because the trailing-comma skip needs i > 0.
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
        // One or two hex digits always fit in a byte: "f" gives 0x0f and "ff" gives 0xff.
        out->append(char(part.toString().toUInt(nullptr, 16)));
    }
    return true;
}

// REGEDIT4 files hold string types as 8-bit bytes; the store holds UTF-16LE.
QByteArray widen8Bit(const QByteArray& bytes)
{
    // Each decoded UTF-16 unit becomes two little-endian bytes, the layout that regStringData uses
    // for the store.
    const QString text = decodeEightBitText(bytes);
    QByteArray out;
    out.resize(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), out.data() + i * 2);
    return out;
}

// The caller passes only lines that start with '"' or '@', so line.at(0) exists. '@' names the
// default value, which has an empty name. Blanks are allowed on both sides of '='.
bool parseValueLine(const QString& line, bool regedit4, RegFileValue* value, QString* what)
{
    qsizetype pos = 0;
    if (line.at(0) == QLatin1Char('@')) {
        value->name.clear();
        pos = 1;
    } else if (!readQuoted(line, &pos, &value->name, what)) {
        return false;
    }
    while (pos < line.size() && line.at(pos).isSpace())
        ++pos;
    if (pos >= line.size() || line.at(pos) != QLatin1Char('=')) {
        *what = QStringLiteral("'=' expected after the value name");
        return false;
    }
    ++pos;
    while (pos < line.size() && line.at(pos).isSpace())
        ++pos;
    const QString rest = line.mid(pos);

    // "name"=- marks the value for removal; only blanks may follow the dash.
    if (rest.startsWith(QLatin1Char('-'))) {
        if (!restIsBlank(rest, 1)) {
            *what = QStringLiteral("unexpected text after '-'");
            return false;
        }
        value->remove = true;
        return true;
    }
    // A quoted value becomes REG_SZ, stored with its terminating zero unit by regStringData.
    if (rest.startsWith(QLatin1Char('"'))) {
        qsizetype p = 0;
        QString text;
        if (!readQuoted(rest, &p, &text, what))
            return false;
        if (!restIsBlank(rest, p)) {
            *what = QStringLiteral("unexpected text after the closing quote");
            return false;
        }
        value->type = RegSz;
        value->data = regStringData(text);
        return true;
    }
    // For example, "dword:ff" gives 255, stored as the four little-endian bytes ff 00 00 00. Nine
    // or more digits are refused, not truncated.
    if (rest.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString digits = rest.mid(6).trimmed();
        bool ok = !digits.isEmpty() && digits.size() <= 8;
        for (const QChar c : digits)
            ok = ok && isHexDigit(c);
        if (!ok) {
            *what = QStringLiteral("dword: needs one to eight hexadecimal digits");
            return false;
        }
        value->type = RegDword;
        value->data = regDwordData(digits.toUInt(nullptr, 16));
        return true;
    }
    // "hex:" gives RegBinary. "hex(n):" takes n as a hexadecimal type number, so hex(b) gives type
    // 11. The '(' must follow "hex" directly.
    if (rest.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        qsizetype p = 3;
        uint32_t type = RegBinary;
        if (p < rest.size() && rest.at(p) == QLatin1Char('(')) {
            // With no ')', digits stays empty and the check below reports it.
            const qsizetype close = rest.indexOf(QLatin1Char(')'), p);
            const QString digits = close < 0 ? QString() : rest.mid(p + 1, close - p - 1);
            bool ok = !digits.isEmpty() && digits.size() <= 8;
            for (const QChar c : digits)
                ok = ok && isHexDigit(c);
            if (!ok) {
                *what = QStringLiteral("hex(n): needs a hexadecimal type number");
                return false;
            }
            type = digits.toUInt(nullptr, 16);
            p = close + 1;
        }
        if (p >= rest.size() || rest.at(p) != QLatin1Char(':')) {
            *what = QStringLiteral("':' expected after hex");
            return false;
        }
        QByteArray bytes;
        if (!parseHexBytes(QStringView(rest).mid(p + 1), &bytes, what))
            return false;
        // Only string types are widened to UTF-16; other hex data is kept byte for byte.
        if (regedit4 && (type == RegSz || type == RegExpandSz || type == RegMultiSz))
            bytes = widen8Bit(bytes);
        value->type = type;
        value->data = bytes;
        return true;
    }
    *what = QStringLiteral("the value must be a quoted text, dword:, hex:, hex(n): or -");
    return false;
}

// Any empty name is refused, so leading, trailing and doubled backslashes all fail here rather
// than being collapsed.
bool validKeyPath(const QString& path, QString* what)
{
    if (path.isEmpty()) {
        *what = QStringLiteral("the key name is empty");
        return false;
    }
    const QStringList names = path.split(QLatin1Char('\\'));
    for (const QString& name : names) {
        if (name.isEmpty()) {
            *what = QStringLiteral("the key \"%1\" has an empty name in it").arg(path);
            return false;
        }
        if (name.size() > kMaxKeyNameLength) {
            *what = QStringLiteral("a key name in \"%1\" is longer than %2 characters")
                        .arg(path).arg(kMaxKeyNameLength);
            return false;
        }
    }
    return true;
}

// This is the inverse of readQuoted: only backslash and quote get a backslash in front.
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

// The file format is line-based, so a name or path containing CR or LF could not be read back; the
// format functions refuse them.
bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// A REG_SZ that reads back the same from "text": one terminator, at the end,
// and no line break.
bool plainString(const QByteArray& data, QString* text)
{
    // The data must be whole UTF-16 units ending in a zero unit. regStringFromData stops at the
    // first zero, so a matching length proves there is no earlier zero. "ab\0" is 6 bytes, 3 units
    // and text "ab", so it matches. "a\0b\0" gives "a", with length 1 against 3, and is written as
    // hex(1) instead.
    if (data.size() < 2 || data.size() % 2 != 0)
        return false;
    const qsizetype units = data.size() / 2;
    if (qFromLittleEndian<quint16>(data.constData() + (units - 1) * 2) != 0)
        return false;
    *text = regStringFromData(data);
    return text->size() == units - 1 && !hasLineBreak(*text);
}

// Continuation lines end in a backslash, which parseRegFile joins back, and start with two blanks,
// which it trims. Empty data writes only the prefix, and parseHexBytes accepts that empty list.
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

// The form is chosen in this order: removal, a quoted string when the data reads back the same,
// dword when there are exactly four bytes, and otherwise hex. A REG_SZ or REG_DWORD with unusual
// data still round-trips through hex(n).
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
    // Other types are written in lowercase hex without padding; type 7 gives "hex(7):".
    const QString prefix = v.type == RegBinary
                               ? name + QLatin1String("=hex:")
                               : name + QString::asprintf("=hex(%x):", v.type);
    appendHex(out, prefix, v.data);
    return true;
}

} // namespace

// error may be null; the dummy reference lets every failure path write err without a null check.
bool parseRegFile(const QByteArray& bytes, QList<RegFileKey>* keys, QString* error)
{
    QString dummy;
    QString& err = error ? *error : dummy;
    keys->clear();
    QString text;
    if (!decodeFile(bytes, &text, &err))
        return false;

    // Splitting on LF and dropping a trailing CR in lineAt accepts both CRLF and LF files.
    const QStringList lines = text.split(QLatin1Char('\n'));
    int index = 0;
    const auto lineAt = [&](int i) {
        QString l = lines.at(i);
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        return l;
    };

    // The header is the first line that is not blank.
    while (index < lines.size() && lineAt(index).trimmed().isEmpty())
        ++index;
    if (index >= lines.size()) {
        err = QStringLiteral("the file is empty");
        return false;
    }
    const QString header = lineAt(index).trimmed();
    bool regedit4 = false;
    if (header.compare(kHeader4, Qt::CaseInsensitive) == 0) {
        regedit4 = true;
    } else if (header.compare(kHeader5, Qt::CaseInsensitive) != 0) {
        err = lineError(index + 1, QStringLiteral("not a registry file: the first line must be "
                                                  "\"%1\" or \"%2\"")
                                       .arg(kHeader5, kHeader4));
        return false;
    }
    ++index;

    RegFileKey* current = nullptr;
    while (index < lines.size()) {
        const int lineNumber = index + 1;
        QString line = lineAt(index++);
        // A NUL in a line is refused outright; the 8-bit and UTF-16 decoders can both produce one.
        if (line.contains(QChar(0))) {
            err = lineError(lineNumber, QStringLiteral("the line holds a NUL character"));
            return false;
        }
        // Leading blanks are allowed before anything.
        qsizetype start = 0;
        while (start < line.size() && line.at(start).isSpace())
            ++start;
        line = line.mid(start);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;

        // Blanks after ']' are allowed through trimmed(). A leading '-' inside the brackets marks
        // the whole tree for deletion. The path is a full path and is checked against the root
        // only when it is applied.
        if (line.startsWith(QLatin1Char('['))) {
            const QString trimmed = line.trimmed();
            if (!trimmed.endsWith(QLatin1Char(']'))) {
                err = lineError(lineNumber, QStringLiteral("a key line must end with ']'"));
                return false;
            }
            RegFileKey key;
            key.line = lineNumber;
            QString path = trimmed.mid(1, trimmed.size() - 2);
            if (path.startsWith(QLatin1Char('-'))) {
                key.remove = true;
                path.remove(0, 1);
            }
            QString what;
            if (!validKeyPath(path, &what)) {
                err = lineError(lineNumber, what);
                return false;
            }
            key.path = path;
            keys->append(key);
            // current is set again after each append, because appending to keys can move its
            // elements.
            current = &keys->last();
            continue;
        }

        // Each line ending in a backslash loses that backslash and has the next trimmed line
        // appended. Errors still report the first line of the value. A file that ends during a
        // continuation is parsed with what was joined so far.
        if (line.startsWith(QLatin1Char('"')) || line.startsWith(QLatin1Char('@'))) {
            // Byte lists go on over lines that end with a backslash.
            while (line.trimmed().endsWith(QLatin1Char('\\'))) {
                line = line.trimmed();
                line.chop(1);
                if (index >= lines.size())
                    break;
                line += lineAt(index++).trimmed();
            }
            // This check runs after the continuation lines are consumed, so the reported line is
            // the value's first one.
            if (!current) {
                err = lineError(lineNumber, QStringLiteral("a value comes before any key"));
                return false;
            }
            RegFileValue value;
            QString what;
            if (!parseValueLine(line, regedit4, &value, &what)) {
                err = lineError(lineNumber, what);
                return false;
            }
            current->values.append(value);
            continue;
        }

        // Only the first 40 characters are quoted, to keep the message short.
        err = lineError(lineNumber, QStringLiteral("expected a [key], a value or a comment, found \"%1\"")
                                        .arg(line.left(40)));
        return false;
    }
    return true;
}

// The output is always version 5 text with CRLF line ends and a blank line after each key. Because
// success output holds at least the byte-order mark and header, an empty result means failure.
QByteArray formatRegFile(const QList<RegFileKey>& keys, QString* error)
{
    QString text = kHeader5 + QLatin1String("\r\n\r\n");
    for (const RegFileKey& key : keys) {
        if (hasLineBreak(key.path)) {
            if (error)
                *error = QStringLiteral("the key \"%1\" holds a line break").arg(key.path);
            return QByteArray();
        }
        text += QLatin1Char('[') + (key.remove ? QLatin1String("-") : QLatin1String(""))
                + key.path + QLatin1String("]\r\n");
        for (const RegFileValue& v : key.values) {
            QString what;
            if (!appendValue(&text, v, &what)) {
                if (error)
                    *error = what;
                return QByteArray();
            }
        }
        text += QLatin1String("\r\n");
    }
    QByteArray out;
    // Two bytes for the FF FE mark plus two per UTF-16 unit, which is what decodeFile's UTF-16LE
    // branch reads back.
    out.resize(2 + text.size() * 2);
    out[0] = char(0xff);
    out[1] = char(0xfe);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), out.data() + 2 + i * 2);
    return out;
}

// The root must be matched case-insensitively and then followed by either the end of the path or a
// backslash, so a longer name that merely starts with the root fails. The root alone gives an
// empty store path. The remainder must pass validKeyPath, so doubled separators are refused here.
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
    if (!validKeyPath(rest, &what))
        return false;
    *storePath = rest;
    return true;
}

// Both sides are folded by regFoldPath, and a prefix counts only when a backslash follows it, so a
// sibling whose name merely starts with the subtree's name is outside.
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

RegFileStatus readTree(RegistryStore& store, const QString& fullPath, const QString& storePath,
                       QList<RegFileKey>* keys, QString* error)
{
    RegFileKey key;
    key.path = fullPath;
    QList<RegValue> values;
    QStringList children;
    if (!store.values(storePath, &values) || !store.subKeys(storePath, &children)) {
        *error = store.lastError();
        return RegFileStoreError;
    }
    for (const RegValue& v : values)
        key.values.append({v.name, false, v.type, v.data});
    keys->append(key);
    for (const QString& child : children) {
        const RegFileStatus st = readTree(store, fullPath + QLatin1Char('\\') + child,
                                          storePath + QLatin1Char('\\') + child, keys, error);
        if (st != RegFileOk)
            return st;
    }
    return RegFileOk;
}

// The path as given, with separators cleaned ("HKEY_LOCAL_MACHINE\A\B").
QString cleanFullPath(const QString& fullPath)
{
    // For example, "\A\\B\" becomes "A\B".
    return fullPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

} // namespace

RegFileStatus regReadTree(RegistryStore& store, const QString& fullPath, QList<RegFileKey>* keys,
                          QString* error)
{
    QString dummy;
    QString& err = error ? *error : dummy;
    keys->clear();
    const QString clean = cleanFullPath(fullPath);
    QString storePath;
    if (!regStorePath(clean, &storePath)) {
        err = QStringLiteral("\"%1\" is not a key under %2").arg(fullPath, regRootName());
        return RegFileNotFound;
    }
    if (!store.isOpen()) {
        err = store.lastError();
        return RegFileStoreError;
    }
    // Read in one transaction so that the tree is one consistent picture even
    // while another process writes.
    if (!store.beginTransaction()) {
        err = store.lastError();
        return RegFileStoreError;
    }
    RegFileStatus st;
    if (!store.keyExists(storePath)) {
        err = QStringLiteral("the key %1 does not exist").arg(clean);
        st = RegFileNotFound;
    } else {
        // Names as the store keeps them, whatever case the caller used.
        QString display = regRootName();
        QString walked;
        st = RegFileOk;
        for (const QString& name : storePath.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
            QStringList children;
            if (!store.subKeys(walked, &children)) {
                err = store.lastError();
                st = RegFileStoreError;
                break;
            }
            QString stored = name;
            for (const QString& child : children) {
                if (regFoldPath(child) == regFoldPath(name)) {
                    stored = child;
                    break;
                }
            }
            walked += (walked.isEmpty() ? QString() : QStringLiteral("\\")) + stored;
            display += QLatin1Char('\\') + stored;
        }
        if (st == RegFileOk)
            st = readTree(store, display, walked, keys, &err);
    }
    // Nothing was written, so the read transaction is always rolled back. On failure the list is
    // cleared so a caller never gets part of a tree.
    store.rollbackTransaction();
    if (st != RegFileOk)
        keys->clear();
    return st;
}

// Works in two phases: every path is converted before the transaction begins, so a bad path writes
// nothing. Membership of the editor subtree is not checked here; importRegFile does that.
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
    // Records the failing key's file line, then rolls back the whole transaction so no part of the
    // file stays applied.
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
                // Removing a value that is not there is not an error; readValue with a null out
                // only tests for it.
                if (store.readValue(path, v.name, nullptr) && !store.deleteValue(path, v.name))
                    return failed(key);
            } else if (!store.writeValue(path, v.name, v.type, v.data)) {
                return failed(key);
            }
        }
    }
    // The store's commit rolls back on failure, so a failed commit also leaves nothing applied.
    if (!store.commitTransaction()) {
        err = store.lastError();
        return RegFileStoreError;
    }
    return RegFileOk;
}

// Steps run in this order: file name, subtree check, tree read, formatting, writing. Each failure
// returns its own status with err set.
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
    QList<RegFileKey> keys;
    const RegFileStatus st = regReadTree(store, clean, &keys, &err);
    if (st != RegFileOk)
        return st;
    QString what;
    const QByteArray bytes = formatRegFile(keys, &what);
    // Success output is never empty, so an empty result can only be formatRegFile's refusal.
    if (bytes.isEmpty()) {
        err = QStringLiteral("cannot write %1: %2").arg(clean, what);
        return RegFileInvalidData;
    }
    QString reason;
    if (!writeFileAtomically(fileName, bytes, &reason)) {
        err = QStringLiteral("cannot write the file %1: %2").arg(fileName, reason);
        return RegFileWriteFault;
    }
    return RegFileOk;
}

// Nothing is written unless the whole file parses and every key lies in the editor subtree; after
// that, regApplyKeys applies everything or nothing.
RegFileStatus importRegFile(RegistryStore& store, const QString& fileName, QString* error)
{
    QString dummy;
    QString& err = error ? *error : dummy;
    if (fileName.isEmpty()) {
        err = QStringLiteral("no import file was named");
        return RegFileBadArguments;
    }
    QFile file(fileName);
    // A missing file and an unreadable file both give RegFileNotFound, with different texts.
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
    // All keys are checked before the store is touched, so one key outside the subtree refuses the
    // whole file, naming that key's line.
    for (const RegFileKey& key : keys) {
        if (!regInEditorSubtree(key.path)) {
            err = QStringLiteral("%1, line %2: the key \"%3\" is outside %4; the file was refused "
                                 "and nothing was imported")
                      .arg(fileName)
                      .arg(key.line)
                      .arg(key.path, regEditorSubtree());
            return RegFileAccessDenied;
        }
    }
    // isOpen() does not try to open the store, so a store that is shut refuses the import with its
    // last error.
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
