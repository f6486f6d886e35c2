// cardgen: builds the catalogue's data files from the authored sets.
//
//   cardgen --glossary glossary.json --cast cast.json --out DIR set.json...
//
// For every authored set it writes DIR/catalogue/<set>.json, the records in
// the order and with the field values the loaders store, and the string tables
// DIR/strings/catalogue_<set>_<lang>.json holding the card texts of its ids.
// Masks are computed from the abilities a card lists, so a card's text and its
// bits cannot disagree. A file may hold several products (`products`), and a
// record may repeat a record of any authored file (`repeat`): it is built from
// that record's fields, text ids and picture, with its own fields over them.
// Any fault in the data stops the build with a message.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QStringList>
#include "model/CommanderGroups.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QStringList kLanguages = {"en", "fr", "es"};
constexpr int kLanguageOffset[] = {0, 10000, 20000};
// One string-table fetch returns at most 1022 characters of text.
constexpr int kMaxFetch = 1022;

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "cardgen: %s\n", qPrintable(message));
    std::exit(1);
}

QJsonObject readObject(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        fail(QStringLiteral("%1: %2 at offset %3").arg(path, err.errorString()).arg(err.offset));
    return doc.object();
}

void writeObject(const QString& path, const QJsonObject& obj)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray data = QJsonDocument(obj).toJson(QJsonDocument::Indented);
    QFile f(path);
    // A file already as it would be written stays untouched, so that what
    // the build makes of it is not made again.
    if (f.size() == data.size() && f.open(QIODevice::ReadOnly) && f.readAll() == data)
        return;
    f.close();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}

uint64_t parseHex(const QJsonValue& v, const QString& what)
{
    if (v.isDouble())
        return static_cast<uint64_t>(v.toInteger());
    bool ok = false;
    const uint64_t value = v.toString().toULongLong(&ok, 0);
    if (!ok)
        fail(QStringLiteral("%1: not a number: %2").arg(what, v.toString()));
    return value;
}

QString hex(uint64_t v) { return QStringLiteral("0x") + QString::number(v, 16).toUpper(); }

struct Bit {
    int word = 0;   // 1..3
    int bit = 0;
};

Bit parseBit(const QString& text, const QString& what)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    bool ok1 = false, ok2 = false;
    Bit b;
    if (parts.size() == 2) {
        b.word = parts[0].toInt(&ok1);
        b.bit = parts[1].toInt(&ok2);
    }
    if (!ok1 || !ok2 || b.word < 1 || b.word > 3 || b.bit < 1 || b.bit > 63)
        fail(QStringLiteral("%1: bad ability bit '%2'").arg(what, text));
    return b;
}

struct GlossaryEntry {
    bool hasBit = false;
    bool hasSpanish = true;   // a card-only ability of an untranslated set may have none
    Bit bit;
    QString name[3];
    QString rule[3];
};

// One ability name means one rule: every name, in every language, keeps the
// one rules text it was first given, whichever glossary section holds it. A
// second, different text under a known name stops the build.
class Wordings {
public:
    void add(const GlossaryEntry& g, const QString& where)
    {
        for (int l = 0; l < 3; ++l) {
            if (g.name[l].isEmpty())
                continue;
            const auto it = m_seen[l].constFind(g.name[l]);
            if (it == m_seen[l].constEnd()) {
                m_seen[l].insert(g.name[l], {g.rule[l], where});
            } else if (it->rule != g.rule[l]) {
                fail(QStringLiteral("ability name '%1' (%2) has two texts: '%3' in %4 and '%5' in %6")
                         .arg(g.name[l], kLanguages[l], it->rule, it->where, g.rule[l], where));
            }
        }
    }

private:
    struct Seen {
        QString rule;
        QString where;
    };
    QHash<QString, Seen> m_seen[3];
};

Wordings& wordings()
{
    static Wordings w;
    return w;
}

struct Glossary {
    QJsonObject labels[3];
    QMap<QString, GlossaryEntry> abilities;
    QMap<QString, GlossaryEntry> powers;
    QMap<QString, Bit> roles;
    QMap<QString, Bit> traits;
    QMap<QString, uint64_t> groups;
};

// Reads one section of entries. Card-only abilities (those of a single card,
// outside the ability table) own no mask bit and need no Spanish wording
// unless a translated set lists them.
QMap<QString, GlossaryEntry> readEntries(const QJsonObject& obj, const QString& kind, bool cardOnly = false)
{
    QMap<QString, GlossaryEntry> out;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const QJsonObject e = it.value().toObject();
        GlossaryEntry g;
        if (e.contains("bit")) {
            if (cardOnly)
                fail(QStringLiteral("%1 %2: a card-only ability owns no mask bit").arg(kind, it.key()));
            g.hasBit = true;
            g.bit = parseBit(e.value("bit").toString(), kind + " " + it.key());
        }
        for (int l = 0; l < 3; ++l) {
            if (cardOnly && l == 2 && !e.contains(kLanguages[l])) {
                g.hasSpanish = false;
                continue;
            }
            const QJsonArray pair = e.value(kLanguages[l]).toArray();
            if (pair.size() != 2 || pair[0].toString().isEmpty())
                fail(QStringLiteral("%1 %2: no %3 name and rule").arg(kind, it.key(), kLanguages[l]));
            g.name[l] = pair[0].toString();
            g.rule[l] = pair[1].toString();
        }
        wordings().add(g, QStringLiteral("glossary %1 %2").arg(kind, it.key()));
        out.insert(it.key(), g);
    }
    return out;
}

Glossary readGlossary(const QString& path)
{
    const QJsonObject obj = readObject(path);
    Glossary g;
    for (int l = 0; l < 3; ++l) {
        g.labels[l] = obj.value("labels").toObject().value(kLanguages[l]).toObject();
        for (const char* key : {"special", "none", "forcePowers", "force", "commander"})
            if (g.labels[l].value(key).toString().isEmpty())
                fail(QStringLiteral("glossary: label %1 missing in %2").arg(key, kLanguages[l]));
    }
    g.abilities = readEntries(obj.value("abilities").toObject(), "ability");
    const QMap<QString, GlossaryEntry> cardOnly = readEntries(obj.value("cardAbilities").toObject(), "card ability", true);
    for (auto it = cardOnly.begin(); it != cardOnly.end(); ++it) {
        if (g.abilities.contains(it.key()))
            fail(QStringLiteral("glossary: %1 is both an ability and a card ability").arg(it.key()));
        g.abilities.insert(it.key(), it.value());
    }
    g.powers = readEntries(obj.value("powers").toObject(), "power");
    const QJsonObject roles = obj.value("roles").toObject();
    for (auto it = roles.begin(); it != roles.end(); ++it)
        g.roles.insert(it.key(), parseBit(it.value().toString(), "role " + it.key()));
    const QJsonObject traits = obj.value("traits").toObject();
    for (auto it = traits.begin(); it != traits.end(); ++it)
        g.traits.insert(it.key(), parseBit(it.value().toString(), "trait " + it.key()));
    const QJsonObject groups = obj.value("groups").toObject();
    for (auto it = groups.begin(); it != groups.end(); ++it)
        g.groups.insert(it.key(), parseHex(it.value(), "group " + it.key()));
    for (const char* role : {"Unique", "Non-Unique", "Commander Effect", "Force Powers", "Follower", "Living", "Non-Living"})
        if (!g.roles.contains(role))
            fail(QStringLiteral("glossary: role %1 missing").arg(role));
    return g;
}

struct Masks {
    uint64_t w[4] = {0, 1, 1, 0};   // index 1..3; bit 0 of words 1 and 2 always
    void set(const Bit& b) { w[b.word] |= uint64_t(1) << b.bit; }
    bool has(const Bit& b) const { return (w[b.word] >> b.bit) & 1; }
};

// One listed ability or power of a card: glossary key and optional value.
struct Listed {
    QString key;
    QString value;
};

QList<Listed> readListed(const QJsonArray& arr, const QString& what)
{
    QList<Listed> out;
    for (const QJsonValue& v : arr) {
        if (v.isString())
            out.append({v.toString(), {}});
        else if (v.isArray() && v.toArray().size() == 2)
            out.append({v.toArray()[0].toString(), v.toArray()[1].toString()});
        else if (v.isObject())
            fail(what + ": a card's own ability is written in the glossary's cardAbilities and listed by its key");
        else
            fail(what + ": bad ability entry");
    }
    return out;
}

QString entryHtml(const GlossaryEntry& g, const Listed& l, int lang, const QString& what)
{
    // Spanish falls back on English for a card-only ability of an untranslated set.
    const int from = g.name[lang].isEmpty() ? 0 : lang;
    QString name = g.name[from];
    QString rule = g.rule[from];
    if (name.contains("{v}") != !l.value.isEmpty())
        fail(QStringLiteral("%1: ability %2 %3").arg(what, l.key,
                                                     l.value.isEmpty() ? "needs a value" : "takes no value"));
    name.replace("{v}", l.value);
    rule.replace("{v}", l.value);
    QString html = "<FONT SIZE=4><B>" + name + "</B></FONT>";
    if (!rule.isEmpty())
        html += " (" + rule + ")";
    return html;
}

struct Cast {
    QMap<QString, QString> records;       // "Set N" -> name
    QMap<QString, QString> nameKeywords;  // group -> keyword
};

Cast readCast(const QString& path)
{
    const QJsonObject obj = readObject(path);
    Cast c;
    const QJsonObject recs = obj.value("records").toObject();
    for (auto it = recs.begin(); it != recs.end(); ++it)
        c.records.insert(it.key(), it.value().toString());
    const QJsonObject kw = obj.value("nameKeywords").toObject();
    for (auto it = kw.begin(); it != kw.end(); ++it)
        c.nameKeywords.insert(it.key(), it.value().toString());
    return c;
}

const QMap<QString, int>& factionBits()
{
    static const QMap<QString, int> bits = {
        {"Orrinth", 1}, {"Dravik", 2}, {"Veskaran", 4}, {"Kholvaris", 8}, {"Ruskarel", 16},
        {"Aldrevin", 32}, {"Sarnethi", 64}, {"Kastovel", 128}, {"Morrak", 256}, {"Vorkellan", 512}};
    return bits;
}

// The commander-effect groups a record belongs to: the one rule the custom
// builder applies as well.
uint64_t deriveGroups(const Masks& m, int faction, uint64_t uid, int damage, const QString& name,
                      const QString& englishText)
{
    CommanderGroupInput in;
    in.Mask1 = m.w[1];
    in.Mask2 = m.w[2];
    in.FactionID = faction;
    in.UniqueIdentifier = static_cast<int64_t>(uid);
    in.Damage = damage;
    in.Name = name;
    in.SpecialAbilities = englishText;
    return DeriveCommanderGroups(in);
}

// The glossary names the groups, and the cast the keywords taken from
// catalogue names, for the data; both must mean what the rule means.
void checkGroupsAgree(const Glossary& g, const Cast& cast)
{
    for (const CEGroupName& group : CEGroupNames())
        if (g.groups.contains(QString::fromLatin1(group.Name))
            && g.groups.value(QString::fromLatin1(group.Name)) != group.Bit)
            fail(QStringLiteral("glossary: group %1 is not bit %2").arg(group.Name, hex(group.Bit)));
    for (auto it = cast.nameKeywords.begin(); it != cast.nameKeywords.end(); ++it) {
        bool found = false;
        for (const CENameKeyword& k : CENameKeywords())
            found = found || (it.value() == QLatin1String(k.Keyword) && g.groups.value(it.key()) == k.Group);
        if (!found)
            fail(QStringLiteral("cast: the keyword %1 of %2 is not the rule's").arg(it.value(), it.key()));
    }
}

uint64_t groupList(const Glossary& g, const QJsonValue& v, const QString& what)
{
    uint64_t bits = 0;
    for (const QJsonValue& e : v.toArray()) {
        const QString name = e.toString();
        if (g.groups.contains(name))
            bits |= g.groups.value(name);
        else if (name.startsWith("0x"))
            bits |= parseHex(e, what);   // a group that no name stands for
        else
            fail(QStringLiteral("%1: unknown group %2").arg(what, name));
    }
    return bits;
}

// Cuts a text that one fetch cannot return into pieces at entry breaks; a
// record may name the cut of its two pieces itself, as the index of the first
// character of the second piece or as the text that piece starts with.
QStringList splitText(const QString& text, int pieces, const QString& what, const QJsonValue& cut = {})
{
    QStringList out;
    if (cut.isArray()) {
        // One cut per continuation: each the index of the first character of
        // the next piece or the text that piece starts with, found after the
        // cut before it.
        const QJsonArray cuts = cut.toArray();
        if (cuts.size() != pieces - 1)
            fail(QStringLiteral("%1: %2 pieces need %3 cuts").arg(what).arg(pieces).arg(pieces - 1));
        int from = 0;
        for (const QJsonValue& c : cuts) {
            const int at = c.isDouble() ? c.toInt() : int(text.indexOf(c.toString(), from + 1));
            if (at <= from || at >= text.size())
                fail(what + ": a named cut is not inside the text after the one before it");
            out.append(text.mid(from, at - from));
            from = at;
        }
        out.append(text.mid(from));
        for (const QString& piece : out)
            if (piece.size() > kMaxFetch)
                fail(QStringLiteral("%1: a text piece of %2 characters is too long").arg(what).arg(piece.size()));
        return out;
    }
    if (pieces == 2 && !cut.isUndefined() && !cut.isNull()) {
        // "@entry": at the entry break nearest the middle; "@name": inside the
        // entry nearest the middle, between its bold name and the closing tags.
        const QString mode = cut.toString();
        int at = -1;
        if (mode == "@entry" || mode == "@name") {
            const QString mark = mode == "@entry" ? "<BR>" : "</B></FONT>";
            const int heading = text.indexOf("</FONT><BR>") + 11;
            for (int i = text.indexOf(mark, heading); i >= 0; i = text.indexOf(mark, i + 1))
                if (at < 0 || std::abs(i - text.size() / 2) < std::abs(at - text.size() / 2))
                    at = i;
        } else {
            at = cut.isDouble() ? cut.toInt() : text.indexOf(mode);
        }
        if (at <= 0 || at >= text.size())
            fail(what + ": the named cut is not inside the text");
        out << text.left(at) << text.mid(at);
        for (const QString& piece : out)
            if (piece.size() > kMaxFetch)
                fail(QStringLiteral("%1: a text piece of %2 characters is too long").arg(what).arg(piece.size()));
        return out;
    }
    QString rest = text;
    for (int i = 1; i < pieces; ++i) {
        if (rest.size() <= kMaxFetch)
            fail(what + ": text needs no continuation");
        const int cut = rest.lastIndexOf("<BR>", kMaxFetch - 4);
        if (cut <= 0)
            fail(what + ": no break to cut the text at");
        out.append(rest.left(cut));
        rest = rest.mid(cut);
    }
    out.append(rest);
    for (const QString& piece : out)
        if (piece.size() > kMaxFetch)
            fail(QStringLiteral("%1: a text piece of %2 characters is too long").arg(what).arg(piece.size()));
    return out;
}

// Every authored record by its Set text and Number ("Calderune 5"), with
// the product that holds it, so that a repeat can find its source in any file.
struct Source {
    QJsonObject record;
    QJsonObject product;
};
using Sources = QHash<QString, Source>;

// The products of an authored file: the file itself when it holds one set's
// `records`, or each entry of its `products`.
QList<QJsonObject> productsOf(const QJsonObject& src, const QString& path)
{
    if (src.contains("products") == src.contains("records"))
        fail(path + ": a data file holds either records or products");
    if (src.contains("records"))
        return {src};
    QList<QJsonObject> out;
    for (const QJsonValue& v : src.value("products").toArray())
        out.append(v.toObject());
    if (out.isEmpty())
        fail(path + ": no products");
    return out;
}

QString pictureName(const QString& code, int n) { return QStringLiteral("%1_M%2_JPEG").arg(code).arg(n, 2, 10, QLatin1Char('0')); }

QJsonObject mergedLabels(const QJsonObject& setLabels, const QJsonObject& recordLabels)
{
    QJsonObject out = setLabels;
    for (auto lang = recordLabels.begin(); lang != recordLabels.end(); ++lang) {
        QJsonObject own = out.value(lang.key()).toObject();
        const QJsonObject over = lang.value().toObject();
        for (auto it = over.begin(); it != over.end(); ++it)
            own.insert(it.key(), it.value());
        out.insert(lang.key(), own);
    }
    return out;
}

// The record as the build sees it. A repeat takes every authored field of its
// source (itself resolved first, so a repeat may repeat a repeat), the source's
// text ids (its strings stay the source's) and its picture, and then its own
// fields over them: a field given beside `repeat` replaces the copied one,
// `nameSuffix` is appended to the copied name, `masks` edits replace the
// source's edits of the same word, and `literalText` keeps the source's
// English text in the record.
QJsonObject resolveRecord(const Sources& sources, const QJsonObject& r, const QString& what, int depth = 0)
{
    if (!r.contains("repeat"))
        return r;
    if (depth > 16)
        fail(what + ": its repeats go round in a circle");
    const QString key = r.value("repeat").toString();
    const auto found = sources.constFind(key);
    if (found == sources.constEnd())
        fail(QStringLiteral("%1: repeats %2, which no authored file holds").arg(what, key));
    const QJsonObject source = resolveRecord(sources, found->record, key, depth + 1);
    const QJsonObject& product = found->product;
    const int sourceNumber = found->record.value("n").toInt();

    static const QStringList kNotCopied = {"n", "miniId", "repeat", "textEdit", "picture", "pictureShared", "textIds", "split",
                                           "sharedText", "literalText", "labels", "nameSuffix"};
    QJsonObject out;
    for (auto f = source.begin(); f != source.end(); ++f)
        if (!kNotCopied.contains(f.key()))
            out.insert(f.key(), f.value());
    if (source.value("literalText").toBool()) {
        out.insert("literalText", true);
    } else {
        QJsonArray ids = source.value("textIds").toArray();
        if (ids.isEmpty()) {
            const QJsonObject rule = product.value("textIds").toObject();
            ids.append(rule.value("first").toInt() + rule.value("step").toInt(1) * (sourceNumber - 1));
        }
        out.insert("textIds", ids);
        out.insert("sharedText", true);
    }
    // The source's text as its own set words it.
    out.insert("labels", mergedLabels(product.value("labels").toObject(), source.value("labels").toObject()));
    out.insert("picture", source.contains("picture") ? source.value("picture").toString()
                                                      : pictureName(product.value("pictureCode").toString(), sourceNumber));
    out.insert("pictureShared", true);

    for (auto f = r.begin(); f != r.end(); ++f) {
        if (f.key() == "repeat" || f.key() == "nameSuffix" || f.key() == "pictureShared")
            continue;
        if (f.key() == "masks") {
            QJsonObject masks = out.value("masks").toObject();
            const QJsonObject own = f.value().toObject();
            for (auto m = own.begin(); m != own.end(); ++m)
                masks.insert(m.key(), m.value());
            out.insert("masks", masks);
        } else {
            out.insert(f.key(), f.value());
        }
    }
    if (r.contains("picture"))
        out.remove("pictureShared");   // a picture of its own, drawn with this record
    if (r.value("literalText").toBool()) {
        out.remove("textIds");
        out.remove("sharedText");
    }
    if (r.contains("nameSuffix"))
        out.insert("name", out.value("name").toString() + r.value("nameSuffix").toString());
    return out;
}

// A mask edit of a record: a hexadecimal value replaces the derived word,
// `add` and `remove` set and clear bits of it.
void editMask(uint64_t& word, const QJsonValue& edit, const QString& what)
{
    if (edit.isObject()) {
        const QJsonObject o = edit.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (it.key() != "add" && it.key() != "remove")
                fail(QStringLiteral("%1: a mask edit has add and remove, not %2").arg(what, it.key()));
        if (o.contains("add"))
            word |= parseHex(o.value("add"), what);
        if (o.contains("remove"))
            word &= ~parseHex(o.value("remove"), what);
    } else {
        word = parseHex(edit, what);
    }
}

QJsonObject buildProduct(const Glossary& g, const Cast& cast, const Sources& sources, const QJsonObject& src,
                         const QString& path, QJsonObject (&strings)[3])
{
    const QString setName = src.value("set").toString();
    const QString code = src.value("pictureCode").toString();
    const int firstId = src.value("textIds").toObject().value("first").toInt();
    const int step = src.value("textIds").toObject().value("step").toInt(1);
    const bool spanish = src.value("spanish").toBool();
    const QString defaultForm = src.value("miniId").toString("byte");
    if (setName.isEmpty() || code.isEmpty())
        fail(path + ": set and pictureCode are required");

    QJsonArray records;
    // A product may go on numbering where an earlier one under the same Set
    // text stopped: one sequence across the labels of a run of products.
    int expected = src.value("firstNumber").toInt(1);
    for (const QJsonValue& rv : src.value("records").toArray()) {
        const int n = rv.toObject().value("n").toInt();
        const QString what = QStringLiteral("%1 %2").arg(setName).arg(n);
        // A number the product leaves out on purpose keeps the numbers after it.
        while (src.value("gaps").toArray().contains(expected))
            ++expected;
        if (n != expected++)
            fail(what + ": records must come in Number order without gaps");
        const QJsonObject r = resolveRecord(sources, rv.toObject(), what);
        const QString name = r.value("name").toString();
        if (name.isEmpty())
            fail(what + ": no name");
        if (cast.records.contains(what) && cast.records.value(what) != name)
            fail(QStringLiteral("%1: the cast names it '%2', not '%3'").arg(what, cast.records.value(what), name));
        const QString faction = r.value("faction").toString();
        if (!factionBits().contains(faction))
            fail(what + ": unknown faction " + faction);
        const int factionBit = factionBits().value(faction);
        const uint64_t uid = r.contains("uid") ? parseHex(r.value("uid"), what) : 0;
        const int force = r.value("force").toInt();
        const bool commander = r.contains("commander");
        const QJsonObject cmd = r.value("commander").toObject();

        Masks m;
        m.set(g.roles[uid ? "Unique" : "Non-Unique"]);
        if (commander)
            m.set(g.roles["Commander Effect"]);
        else
            m.set(g.roles["Follower"]);
        if (force > 0)
            m.set(g.roles["Force Powers"]);
        QSet<QString> traits;
        for (const QJsonValue& t : r.value("traits").toArray()) {
            if (!g.traits.contains(t.toString()) && t.toString() != "Living" && t.toString() != "NonLiving")
                fail(what + ": unknown trait " + t.toString());
            traits.insert(t.toString());
            if (g.traits.contains(t.toString()))
                m.set(g.traits.value(t.toString()));
        }
        // Droids are not living unless they say so; a shade or a construct
        // that is no droid says "NonLiving".
        const bool living = traits.contains("Living") || !(traits.contains("Droid") || traits.contains("NonLiving"));
        m.set(g.roles[living ? "Living" : "Non-Living"]);

        const QList<Listed> abilities = readListed(r.value("abilities").toArray(), what);
        const QList<Listed> powers = readListed(r.value("powers").toArray(), what);
        bool listsUnique = false;
        const bool literal = r.value("literalText").toBool();
        const bool shared = r.value("sharedText").toBool();
        for (const Listed& a : abilities) {
            if (!g.abilities.contains(a.key))
                fail(what + ": unknown ability " + a.key);
            if (spanish && !shared && !literal && !g.abilities[a.key].hasSpanish)
                fail(what + ": ability " + a.key + " has no Spanish wording, which this set needs");
            if (a.key == "unique")
                listsUnique = true;
            if (g.abilities[a.key].hasBit)
                m.set(g.abilities[a.key].bit);
        }
        if (listsUnique != (uid != 0))
            fail(what + ": a unique card lists Unique, and only a unique card does");
        if ((force > 0) != !powers.isEmpty())
            fail(what + ": Force points and Force powers go together");
        for (const Listed& p : powers) {
            if (!g.powers.contains(p.key))
                fail(what + ": unknown power " + p.key);
            if (g.powers[p.key].hasBit)
                m.set(g.powers[p.key].bit);
        }
        if (m.w[3] != 0)
            m.w[3] |= 1;

        // The card text in every language.
        QString text[3];
        for (int l = 0; l < 3; ++l) {
            // A set or a card may word a label its own way; an empty Force-powers label
            // leaves that sub-heading out.
            QJsonObject lab = g.labels[l];
            for (const QJsonObject& over : {src.value("labels").toObject(), r.value("labels").toObject()}) {
                const QJsonObject own = over.value(kLanguages[l]).toObject();
                for (auto it = own.begin(); it != own.end(); ++it)
                    lab.insert(it.key(), it.value());
            }
            // Line breaks in the stored text, which the card does not show:
            // after every entry break, after the breaks between the special
            // abilities only, or inside the empty line before a sub-heading.
            const QString crlf = r.value("crlf").toObject().value(kLanguages[l]).toString();
            const QString br = crlf == "entries" ? "<BR>\r\n" : "<BR>";
            const QString abilityBr = crlf == "abilities" ? "<BR>\r\n" : br;
            QString gap = crlf == "sections" ? "<BR>\r\n<BR>" : "<BR>" + br;
            // A compact card runs its Force powers and commander effect on as
            // entries of the list, with no empty line before them.
            if (r.value("compactSections").toBool(src.value("compactSections").toBool()))
                gap = br;
            QStringList entries;
            for (const Listed& a : abilities)
                entries.append(entryHtml(g.abilities[a.key], a, l, what));
            if (entries.isEmpty())
                entries.append("<FONT SIZE=4><B>" + lab.value("none").toString() + "</B></FONT>");
            QString t = "<FONT SIZE=5><B>" + lab.value("special").toString() + "</B></FONT><BR>" + entries.join(abilityBr);
            if (force > 0) {
                t += gap;
                if (!lab.value("forcePowers").toString().isEmpty())
                    t += "<FONT SIZE=4><B>" + lab.value("forcePowers").toString() + "</B></FONT>" + br;
                t += "<FONT SIZE=4><B>" + lab.value("force").toString() + " " + QString::number(force) + "</B></FONT>";
                for (const Listed& p : powers)
                    t += br + entryHtml(g.powers[p.key], p, l, what);
            }
            if (commander) {
                // Only a translated set needs its commander effects in Spanish,
                // and a card kept as English text needs them in English only,
                // as does a card whose strings another set holds.
                const bool englishOnly = (l == 2 && !spanish) || (l > 0 && (literal || shared));
                QString effect = cmd.value(kLanguages[l]).toString(englishOnly ? cmd.value("en").toString() : QString());
                if (effect.isEmpty())
                    fail(what + ": commander effect missing in " + kLanguages[l]);
                // The card's copy of the effect where it is worded apart from
                // the record's CommanderEffect.
                const QJsonObject card = cmd.value("card").toObject();
                if (!card.isEmpty()) {
                    effect = card.value(kLanguages[l]).toString(englishOnly ? card.value("en").toString() : QString());
                    if (effect.isEmpty())
                        fail(what + ": card copy of the commander effect missing in " + kLanguages[l]);
                }
                // A card may head its effect as a section of its own.
                const QString heading = cmd.value("cardHeading").toString() == "section"
                    ? "<FONT SIZE=5><B>" + lab.value("commander").toString() + "</B></FONT><BR>"
                    : "<FONT SIZE=4><B>" + lab.value("commander").toString() + "</B></FONT>" + br;
                t += gap + heading + effect;
            }
            text[l] = t;
        }

        uint64_t ce = deriveGroups(m, factionBit, uid, r.value("dmg").toInt(), name, text[0]);
        const QJsonObject ceEdit = r.value("ce").toObject();
        if (ceEdit.contains("set"))
            ce = groupList(g, ceEdit.value("set"), what);   // groups no rule gives
        ce |= groupList(g, ceEdit.value("add"), what);
        ce &= ~groupList(g, ceEdit.value("remove"), what);
        const uint64_t lead = commander ? groupList(g, cmd.value("lead"), what) : 0;
        if (commander && lead == 0)
            fail(what + ": a commander needs the groups it leads");
        // Edits of the derived words, for a record that departs from the rules
        // (or from the record it repeats) on purpose.
        uint64_t ceEdited = ce, leadEdited = lead;
        const QJsonObject maskEdits = r.value("masks").toObject();
        for (auto it = maskEdits.begin(); it != maskEdits.end(); ++it) {
            const QString key = it.key();
            uint64_t* word = key == "m1" ? &m.w[1] : key == "m2" ? &m.w[2] : key == "m3" ? &m.w[3]
                           : key == "ce" ? &ceEdited : key == "lead" ? &leadEdited : nullptr;
            if (!word)
                fail(QStringLiteral("%1: no mask named %2 (m1, m2, m3, ce, lead)").arg(what, key));
            editMask(*word, it.value(), what + " mask " + key);
        }

        // The text ids: the set's rule, or the record's own (a continuation,
        // or an id that another set's card already holds).
        QList<int> ids;
        if (r.contains("textIds")) {
            for (const QJsonValue& v : r.value("textIds").toArray())
                ids.append(v.toInt());
        } else {
            ids.append(firstId + step * (n - 1));
        }
        QJsonArray idArray;
        if (!literal) {
            for (int id : ids)
                idArray.append(id);
            if (!shared) {
                for (int l = 0; l < 3; ++l) {
                    if (l == 2 && !spanish)
                        continue;   // no Spanish texts to cut
                    const QStringList pieces = splitText(text[l], ids.size(), what,
                                                         r.value("split").toObject().value(kLanguages[l]));
                    for (int i = 0; i < ids.size(); ++i) {
                        const bool inSpanishBlock = ids[i] >= 2500 && ids[i] < 3000;
                        if (l == 2 && !(spanish && inSpanishBlock))
                            continue;
                        const QString key = QString::number(ids[i] + kLanguageOffset[l]);
                        if (strings[l].contains(key))
                            fail(what + ": text id " + key + " used twice");
                        strings[l].insert(key, pieces[i]);
                    }
                }
            }
        }

        const int rarity = r.value("rarity").toInt();
        if (rarity != 1 && rarity != 2 && rarity != 4 && rarity != 8)
            fail(what + ": rarity must be 1, 2, 4 or 8");
        const int baseSize = r.value("base").toInt(2);
        QJsonObject out;
        out.insert("Number", n);
        out.insert("Name", name);
        out.insert("Faction", faction);
        out.insert("FactionID", factionBit);
        out.insert("UniqueIdentifier", hex(uid));
        out.insert("AbilitiesMask1", hex(m.w[1]));
        out.insert("AbilitiesMask2", hex(m.w[2]));
        if (m.w[3])
            out.insert("AbilitiesMask3", hex(m.w[3]));
        out.insert("CEEligibility", hex(ceEdited));
        if (leadEdited)
            out.insert("CELeadership", hex(leadEdited));
        out.insert("Type", rarity);
        if (baseSize != 2)
            out.insert("Base", baseSize);
        out.insert("PlayCost", r.value("cost").toInt(-1));
        out.insert("HitPoints", r.value("hp").toInt(-1));
        out.insert("Defense", r.value("def").toInt(-1));
        out.insert("Attack", r.value("atk").toInt(-1));
        out.insert("Damage", r.value("dmg").toInt(-1));
        if (force)
            out.insert("ForcePoints", force);
        if (r.value("reinforcements").toInt())
            out.insert("ReinforcementsAvailable", r.value("reinforcements").toInt());
        out.insert("CharacterJPGImage", r.contains("picture") ? r.value("picture").toString() : pictureName(code, n));
        // The picture of a repeated record is drawn with that record.
        if (r.value("pictureShared").toBool())
            out.insert("SharedPicture", true);
        out.insert("FlavorText", r.value("flavor").toString());
        if (r.contains("animationFrames")) {
            const QJsonArray frames = r.value("animationFrames").toArray();
            if (frames.size() != 12)
                fail(what + ": an animated record has twelve frame pictures");
            out.insert("IsAnimated", true);
            out.insert("AnimationFrames", frames);
        }
        if (literal) {
            // A printing whose English card reads one word otherwise than the
            // rules the record lists (a literal card only).
            QString english = text[0];
            if (r.contains("textEdit")) {
                const QJsonObject edit = r.value("textEdit").toObject();
                const QString from = edit.value("from").toString();
                if (from.isEmpty() || english.count(from) != 1)
                    fail(what + ": the text edit must name a text the card holds once");
                english.replace(from, edit.value("to").toString());
            }
            out.insert("SpecialAbilitiesText", english);
        } else if (r.contains("textEdit")) {
            fail(what + ": only a card kept as English text can be edited");
        } else {
            out.insert("SpecialAbilities", idArray);
        }
        if (commander)
            out.insert("CommanderEffect", "<FONT SIZE=5><B>Commander Effect</B></FONT><BR>" + cmd.value("en").toString());
        // A record without suggestions keeps the empty text.
        if (r.contains("suggestions"))
            out.insert("SquadSuggestions", "<FONT SIZE=5><B>Squad Suggestions</B></FONT><BR>" + r.value("suggestions").toString());
        out.insert("Description", "<FONT SIZE=5><B>Description</B></FONT><BR>" + r.value("description").toString());
        out.insert("MiniIDForm", r.value("miniId").toString(defaultForm));
        records.append(out);
    }

    QJsonObject data;
    data.insert("Set", setName);
    data.insert("SetDisplay", src.value("setDisplay").toString(setName));
    data.insert("SetID", static_cast<qint64>(parseHex(src.value("setId"), path)));
    data.insert("PictureCode", code);
    data.insert("Records", records);
    // Pictures a product carries that no record names.
    if (src.contains("unnamedPictures"))
        data.insert("UnnamedPictures", src.value("unnamedPictures"));
    return data;
}

// One data file and its string tables per authored file; a file of several
// products lists them under "Products" in their load order.
void buildFile(const Glossary& g, const Cast& cast, const Sources& sources, const QString& path,
               const QJsonObject& src, const QString& outDir)
{
    const QString base = QFileInfo(path).completeBaseName();
    QJsonObject strings[3];
    QJsonObject data;
    if (src.contains("records")) {
        data = buildProduct(g, cast, sources, src, path, strings);
    } else {
        QJsonArray products;
        QHash<QString, int> lastNumber;   // per Set text, of the products so far
        for (const QJsonObject& product : productsOf(src, path)) {
            const QString set = product.value("set").toString();
            const int first = product.value("firstNumber").toInt(1);
            if (lastNumber.contains(set) && first != lastNumber.value(set) + 1)
                fail(QStringLiteral("%1: the products named %2 must number on from %3").arg(path, set).arg(lastNumber.value(set)));
            lastNumber.insert(set, first + int(product.value("records").toArray().size()) - 1);
            products.append(buildProduct(g, cast, sources, product, path, strings));
        }
        data.insert("Products", products);
    }
    writeObject(outDir + "/catalogue/" + base + ".json", data);
    for (int l = 0; l < 3; ++l) {
        QJsonObject table;
        table.insert("strings", strings[l]);
        writeObject(QStringLiteral("%1/strings/catalogue_%2_%3.json").arg(outDir, base, kLanguages[l]), table);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString glossaryPath, castPath, outDir;
    QStringList sets;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--glossary" && i + 1 < args.size())
            glossaryPath = args[++i];
        else if (args[i] == "--cast" && i + 1 < args.size())
            castPath = args[++i];
        else if (args[i] == "--out" && i + 1 < args.size())
            outDir = args[++i];
        else
            sets.append(args[i]);
    }
    if (glossaryPath.isEmpty() || castPath.isEmpty() || outDir.isEmpty() || sets.isEmpty())
        fail("usage: cardgen --glossary FILE --cast FILE --out DIR SET.json...");
    const Glossary glossary = readGlossary(glossaryPath);
    const Cast cast = readCast(castPath);
    checkGroupsAgree(glossary, cast);
    // Every file is read before any is built: a record may repeat one of a
    // file that comes later in the list.
    QList<QJsonObject> files;
    Sources sources;
    for (const QString& set : sets) {
        files.append(readObject(set));
        for (const QJsonObject& product : productsOf(files.last(), set)) {
            for (const QJsonValue& v : product.value("records").toArray()) {
                const QString key =
                    QStringLiteral("%1 %2").arg(product.value("set").toString()).arg(v.toObject().value("n").toInt());
                if (sources.contains(key))
                    fail(set + ": " + key + " is authored twice");
                sources.insert(key, {v.toObject(), product});
            }
        }
    }
    for (int i = 0; i < sets.size(); ++i)
        buildFile(glossary, cast, sources, sets[i], files[i], outDir);
    return 0;
}
