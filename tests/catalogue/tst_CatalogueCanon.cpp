// The catalogue's texts tell one history. The canon beside the authored sets
// (resources/catalogue/CANON.md) lists the names each character's records
// bear, the family names, the records named for a power they do not serve,
// the stock phrases allowed once, the names we retired and the rules words
// that stay out of the stories; the records the
// program carries must agree with it.
#include "CatalogueTestSupport.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace cattest;

namespace {

// The parsed checked sections of the canon. It stays empty when the file cannot be opened, and the
// test's size checks then fail on the first of them.
struct Canon {
    // Keyed by the value parsed from a row's Bit cell. The names come from its Names cell split on
    // ';'. A record whose name contains any one of them satisfies that bit.
    std::map<uint64_t, QStringList> names;            // character bit -> names
    // A record whose name contains name must have bit in its uid, unless its whole name is listed
    // in others. For example, "Ostrin Drennick" at 0x1 passes and "Ilse Drennick" at 0x1 does not.
    struct Family { QString name; uint64_t bit; QStringList others; };
    QList<Family> families;
    // Excuses a record whose name contains name and whose faction equals power. For example,
    // "Kastovel Hollowblade (Promo)" serving Morrak passes against the row Kastovel Hollowblade /
    // Morrak.
    struct Serving { QString name; QString power; };
    QList<Serving> serving;    // named for one power, serving another
    // Each occurrence in the distinct tag-free texts counts, case-insensitively. More than one in
    // total is a fault.
    QStringList uniquePhrases;
    // Matched case-insensitively as a plain substring, with no word boundary, in the texts, the
    // card texts and the name.
    QStringList retired;
    // Matched as whole words, case-insensitively, after tags are stripped, and only in stories.
    QStringList rulesWords;    // allowed in squad advice, never in a story
};

// One non-custom record reduced to the strings the checks read. The key starts every fault line
// about it.
struct Entry {
    QString key;
    QString name;
    // A mask of character bits. The values 0 and 1 skip the character check entirely.
    uint64_t uid;
    QStringList texts;      // flavour, description, squad advice
    QStringList stories;    // flavour and description
    QStringList card;       // the card's ability and commander texts
    // The non-empty factions of all entries together form the set of powers that record names are
    // tested against.
    QString faction;
};

// Splits a table row on '|' and drops the first and last pieces, the text outside the outer bars.
// For example, "| 0x8 | Corvan Hale | |" gives "0x8", "Corvan Hale" and "".
QStringList cells(const QString& line)
{
    QStringList parts = line.split(QLatin1Char('|'));
    parts = parts.mid(1, parts.size() - 2);
    for (QString& p : parts)
        p = p.trimmed();
    return parts;
}

// Splits a cell on ';' and trims each piece, so "Tamsin Rowe; Selka Drennick" gives two names. An
// empty cell gives an empty list.
QStringList listOf(const QString& cell)
{
    QStringList out;
    for (const QString& s : cell.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out.append(s.trimmed());
    return out;
}

// Reads the checked sections: table rows and list items under the headings
// marked "(checked)".
Canon parseCanon(const QString& text)
{
    Canon canon;
    // Holds the current heading only while it is marked checked. Otherwise it stays empty, so rows
    // and items under headings such as "Not checked" are skipped.
    QString section;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("## "))) {
            // mid(3) drops the "## " so that the startsWith tests below see the heading's first
            // word.
            section = line.contains(QLatin1String("*(checked)*")) ? line.mid(3) : QString();
            continue;
        }
        if (section.isEmpty())
            continue;
        // A list item is kept only under the three list headings. Under any other checked heading
        // it is dropped.
        if (line.startsWith(QLatin1String("- "))) {
            if (section.startsWith(QLatin1String("Phrases")))
                canon.uniquePhrases.append(line.mid(2).trimmed());
            else if (section.startsWith(QLatin1String("Names we retired")))
                canon.retired.append(line.mid(2).trimmed());
            else if (section.startsWith(QLatin1String("Rules words")))
                canon.rulesWords.append(line.mid(2).trimmed());
            continue;
        }
        // Skips prose and the "|---" separator rows. Only table rows reach the cell parsing.
        if (!line.startsWith(QLatin1Char('|')) || line.startsWith(QLatin1String("|---")))
            continue;
        const QStringList c = cells(line);
        // This table's first column is text rather than a number, so its header row is recognised
        // by the literal "Name".
        if (section.startsWith(QLatin1String("Powers in record names"))) {
            if (c.value(0) != QLatin1String("Name"))    // the header row
                canon.serving.append({c.value(0), c.value(1)});
            continue;
        }
        bool ok = false;
        // The bit sits in column 1 of a Family table (Family, Bit, Others) and in column 0 of a
        // Characters table. Base 0 accepts the "0x" prefix, so "0x4" gives 4, while the header's
        // "Bit" fails to parse.
        const uint64_t bit = c.value(section.startsWith(QLatin1String("Family")) ? 1 : 0).toULongLong(&ok, 0);
        if (!ok)
            continue;    // the header row
        // A repeated bit in the Characters table replaces the names of the earlier row.
        if (section.startsWith(QLatin1String("Characters")))
            canon.names[bit] = listOf(c.value(1));
        else if (section.startsWith(QLatin1String("Family")))
            canon.families.append({c.value(0), bit, listOf(c.value(2))});
    }
    return canon;
}

// Removes tags without leaving a space, so "<B>Kessarion legion</B>" reads as "Kessarion legion".
// The expression is compiled once.
QString plain(QString text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return text.remove(tag);
}

// Every way the records can break the canon, one line per fault.
QStringList canonFaults(const Canon& canon, const QList<Entry>& entries)
{
    QStringList faults;
    // Being a set, identical plain texts on two records count once for the phrase check.
    QSet<QString> texts;
    QSet<QString> powers;
    for (const Entry& e : entries)
        if (!e.faction.isEmpty())
            powers.insert(e.faction);
    // Every other power that appears as a whole word in the name is a fault unless a serving row
    // excuses it. For example, "Orrinth Relay Officer" serving Kastovel faults because Test 2
    // makes Orrinth a power.
    for (const Entry& e : entries) {
        for (const QString& p : powers) {
            // The word boundaries keep a power from matching inside a longer word, and escaping
            // keeps any punctuation in it literal.
            const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(p)));
            // A power matching its own faction is never a fault, which is how "Kastovel Relay
            // Officer" serving Kastovel passes.
            if (p == e.faction || !e.name.contains(word))
                continue;
            const bool named = std::any_of(canon.serving.begin(), canon.serving.end(), [&](const Canon::Serving& s) {
                return e.name.contains(s.name) && s.power == e.faction;
            });
            if (!named)
                faults.append(QStringLiteral("%1: \"%2\" is named for the %3 but serves the %4").arg(e.key, e.name, p, e.faction));
        }
        // When uid is 0 or 1 no bit is checked. Otherwise every set bit, bit 0 included, must have
        // a canon row. "Ilse Drennick" at 0x1 therefore draws only the family fault.
        for (int b = 0; b < 64 && e.uid > 1; ++b) {
            const uint64_t bit = uint64_t(1) << b;
            if (!(e.uid & bit))
                continue;
            const auto row = canon.names.find(bit);
            if (row == canon.names.end()) {
                // The bit is printed as lowercase hex after the literal "0x". For example, 16
                // prints as "0x10".
                faults.append(QStringLiteral("%1: character bit 0x%2 has no row in the canon").arg(e.key).arg(bit, 0, 16));
                continue;
            }
            // A substring match: "Tamsin Rowe" at 0x8 faults because row 0x8 lists only "Corvan
            // Hale".
            const bool named = std::any_of(row->second.begin(), row->second.end(),
                                           [&](const QString& n) { return e.name.contains(n); });
            if (!named)
                faults.append(QStringLiteral("%1: \"%2\" bears none of the names of 0x%3 (%4)")
                                  .arg(e.key, e.name).arg(bit, 0, 16).arg(row->second.join(QStringLiteral("; "))));
        }
        // others is compared with the whole name, while f.name is only a substring, so a suffixed
        // printing of a listed other is not covered.
        for (const Canon::Family& f : canon.families)
            if (e.name.contains(f.name) && !(e.uid & f.bit) && !f.others.contains(e.name))
                faults.append(QStringLiteral("%1: \"%2\" is a %3 the canon does not know").arg(e.key, e.name, f.name));
        // A retired string adds one fault for each of these strings that holds it, so a record can
        // report it more than once.
        const QStringList nameAndTexts = QStringList(e.texts) << e.card << e.name;
        for (const QString& r : canon.retired)
            for (const QString& t : nameAndTexts)
                if (t.contains(r, Qt::CaseInsensitive))
                    faults.append(QStringLiteral("%1: holds the retired \"%2\"").arg(e.key, r));
        // Stories exclude the squad advice, so "Spend <B>Master of the Force</B> early." as advice
        // draws no fault.
        for (const QString& w : canon.rulesWords) {
            // The trailing boundary keeps "the Force" from matching "the forces", because a letter
            // follows the word there.
            const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(w)),
                                          QRegularExpression::CaseInsensitiveOption);
            for (const QString& t : e.stories)
                if (plain(t).contains(word))
                    faults.append(QStringLiteral("%1: tells a story with the rules word \"%2\"").arg(e.key, w));
        }
        for (const QString& t : e.texts)
            texts.insert(plain(t));
    }
    // Searching again from at + 1 counts overlapping hits too. Each hit records the first 60
    // characters of its text. The fixture's "He has never needed to." and Test 2's "She never
    // needed to ask." make 2.
    for (const QString& phrase : canon.uniquePhrases) {
        QStringList holders;
        for (const QString& t : texts)
            for (qsizetype at = t.indexOf(phrase, 0, Qt::CaseInsensitive); at >= 0;
                 at = t.indexOf(phrase, at + 1, Qt::CaseInsensitive))
                holders.append(t.left(60));
        if (holders.size() > 1)
            faults.append(QStringLiteral("\"%1\" is written %2 times: %3").arg(phrase).arg(holders.size())
                              .arg(holders.join(QStringLiteral(" / "))));
    }
    return faults;
}

// The path is built from the environment variable. An open failure returns an empty Canon, which
// the test's first check reports as a missing table.
Canon readCanon()
{
    // The canon is a source file beside the authored sets, not carried data.
    QFile file(qEnvironmentVariable("QUORVEX_SOURCE_DIR") + QStringLiteral("/resources/catalogue/CANON.md"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return parseCanon(QString::fromUtf8(file.readAll()));
}

} // namespace

class TestCatalogueCanon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theCarriedRecordsAgreeWithTheCanon()
    {
        const Canon canon = readCanon();
        // A floor on the character rows that guards against a truncated or misparsed canon.
        QVERIFY2(canon.names.size() >= 56, "the canon's character table is missing");
        QVERIFY(!canon.families.isEmpty());
        QVERIFY(!canon.serving.isEmpty());
        QVERIFY(!canon.uniquePhrases.isEmpty());
        QVERIFY(!canon.retired.isEmpty());
        QVERIFY(!canon.rulesWords.isEmpty());

        TextSource source;
        TMiniatureList list;
        // Loads the same catalogue the program carries into list, which owns the records that m
        // points to below.
        loadCatalogue(&source, kMachine, &list, kNothingExcluded);
        QList<Entry> entries;
        for (int i = 0; i < list.Count(); ++i) {
            const TMiniatureData* m = list[i];
            // Custom records are skipped, so only authored records are held to the canon.
            if (m->IsCustom)
                continue;
            // The braces follow Entry's field order: key, name, uid, texts, stories, card,
            // faction.
            entries.append({where(m), m->Name, uint64_t(m->UniqueIdentifier),
                            {m->FlavorText, m->Description, m->SquadSuggestions},
                            {m->FlavorText, m->Description},
                            {m->SpecialAbilities, m->CommanderEffect}, m->Faction});
        }
        // A floor on the record count, so that an empty load cannot pass with no faults.
        QVERIFY(entries.size() >= 846);
        const QStringList faults = canonFaults(canon, entries);
        // Every fault is joined into the failure message, one per line.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The check itself: each kind of disagreement is found on a small canon.
    void eachKindOfDisagreementIsFound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qulonglong>("uid");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("story");
        QTest::addColumn<bool>("onCard");
        QTest::addColumn<QString>("faction");
        QTest::addColumn<QString>("fault");
        // An empty fault column means no fault at all. Otherwise exactly one fault must contain
        // that text.
        QTest::newRow("agrees") << "Selka Drennick" << 0x4ULL << "A quiet charge." << true << false << "Dravik" << "";
        QTest::newRow("bit under a name of another") << "Tamsin Rowe" << 0x8ULL << "" << true << false << "Dravik" << "bears none of the names of 0x8";
        QTest::newRow("bit the canon lacks") << "Nobody" << 0x10ULL << "" << true << false << "Dravik" << "has no row in the canon";
        QTest::newRow("family stranger") << "Ilse Drennick" << 0x1ULL << "" << true << false << "Dravik" << "is a Drennick the canon does not know";
        QTest::newRow("named other of the family") << "Ostrin Drennick" << 0x1ULL << "" << true << false << "Dravik" << "";
        QTest::newRow("retired name") << "Dravik Warframe Droid" << 0x0ULL << "" << true << false << "Dravik" << "retired \"Warframe\"";
        QTest::newRow("retired in a text") << "Line Trooper" << 0x0ULL << "Sworn to a <B>Kessarion legion</B>." << true << false << "Dravik" << "retired \"Kessarion legion\"";
        QTest::newRow("retired in a card's ability") << "Line Trooper" << 0x0ULL << "<B>QT-11's Trick</B> (Once per turn)" << false << true << "Dravik" << "retired \"QT-11\"";
        QTest::newRow("stock phrase twice") << "Line Trooper" << 0x0ULL << "He has never needed to." << true << false << "Dravik" << "written 2 times";
        QTest::newRow("rules word in a story") << "Line Trooper" << 0x0ULL << "The Force found him." << true << false << "Dravik" << "rules word \"the Force\"";
        QTest::newRow("word that only begins like it") << "Line Trooper" << 0x0ULL << "He held the forces together." << true << false << "Dravik" << "";
        QTest::newRow("named for another power") << "Orrinth Relay Officer" << 0x0ULL << "" << true << false << "Kastovel" << "is named for the Orrinth but serves the Kastovel";
        QTest::newRow("named for the power it serves") << "Kastovel Relay Officer" << 0x0ULL << "" << true << false << "Kastovel" << "";
        QTest::newRow("serving another as the canon says") << "Kastovel Hollowblade (Promo)" << 0x0ULL << "" << true << false << "Morrak" << "";
        QTest::newRow("serving another the canon does not name") << "Kastovel Hollowblade" << 0x0ULL << "" << true << false << "Orrinth" << "is named for the Kastovel but serves the Orrinth";
        QTest::newRow("rules word in advice") << "Line Trooper" << 0x0ULL << "Spend <B>Master of the Force</B> early." << false << false << "Dravik" << "";
    }
    void eachKindOfDisagreementIsFound()
    {
        QFETCH(QString, name);
        QFETCH(qulonglong, uid);
        QFETCH(QString, text);
        QFETCH(bool, story);
        QFETCH(bool, onCard);
        QFETCH(QString, faction);
        QFETCH(QString, fault);
        // The small canon has one row of each kind, plus an unchecked section whose 0x10 row and
        // list item must be ignored. That is why "bit the canon lacks" faults on 0x10.
        const Canon canon = parseCanon(QStringLiteral(
            "## Family names *(checked)*\n| Family | Bit | Others |\n|---|---|---|\n| Drennick | 0x4 | Ostrin Drennick |\n"
            "## Characters *(checked)*\n| Bit | Names | Why |\n|---|---|---|\n| 0x4 | Tamsin Rowe; Selka Drennick | one man |\n"
            "| 0x8 | Corvan Hale | |\n"
            "## Powers in record names *(checked)*\n| Name | Serves | Why |\n|---|---|---|\n| Kastovel Hollowblade | Morrak | turned |\n"
            "## Not checked\n| 0x10 | Grell | |\n- in that order\n"
            "## Phrases that stay unique *(checked)*\n- never needed to\n"
            "## Names we retired *(checked)*\n- Warframe\n- Kessarion legion\n- QT-11\n"
            "## Rules words kept out of the stories *(checked)*\n- the Force\n"));
        // The text goes to the card alone when onCard is set, otherwise to texts, and also to
        // stories when story is set. Test 2 adds one occurrence of the phrase and the power
        // Orrinth, and Test 3 adds the power Kastovel.
        QList<Entry> entries{{QStringLiteral("Test 1"), name, uid, onCard ? QStringList{} : QStringList{text},
                              story ? QStringList{text} : QStringList{}, onCard ? QStringList{text} : QStringList{}, faction},
                             {QStringLiteral("Test 2"), QStringLiteral("Corvan Hale"), 0x8, {QStringLiteral("She never needed to ask.")}, {}, {},
                              QStringLiteral("Orrinth")},
                             {QStringLiteral("Test 3"), QStringLiteral("Kastovel Bell Warden"), 0x0, {}, {}, {}, QStringLiteral("Kastovel")}};
        const QStringList faults = canonFaults(canon, entries);
        if (fault.isEmpty())
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        else
            QVERIFY2(faults.size() == 1 && faults.first().contains(fault), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TestCatalogueCanon)
#include "tst_CatalogueCanon.moc"
