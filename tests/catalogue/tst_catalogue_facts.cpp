// Facts of the carried catalogue that reach across sets and products: the
// names the squad rules find inside other names, the one placeholder text of
// suggestions and descriptions, the characters of Obrastyn and the flavour
// lines of its reprints, the named characters and the records that carry
// them, the groups tied to names in the later sets, the
// commanders that require a group without a check box, Sethmire's cards that
// are longer than one string-table text, and the pictures of Eskarune's own
// miniatures. Every check names each record that breaks it; expected values
// are written here, never read from the data.
#include "CatalogueTestSupport.h"
#include "catalogue/CatalogueCast.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <bit>
#include <map>
#include <memory>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace cattest;

namespace {

const QString kSuggestionHeading = QStringLiteral("<FONT SIZE=5><B>Squad Suggestions</B></FONT><BR>");
const QString kDescriptionHeading = QStringLiteral("<FONT SIZE=5><B>Description</B></FONT><BR>");

// Eskarune and the three Nethrisse products.
const QSet<int> kProductsOfLaterSets = {0x40000, 0x400000, 0x800000, 0x1000000};

// The promotions labelled for a later set.
const QSet<QString> kPromotionsOfLaterSets = {"SH (Promo)", "IXV (Promo)", "Urvs (Promo)", "DRUMO (Promo)"};

const QSet<QString> kLaterSets = {"Sethmire", "Ixenvale", "Urvessin", "Drummoral", "Nethrisse", "Obrastyn"};

// The whole catalogue, promotions and the fan-made collection included, in
// English, with its records by key.
struct Catalogue {
    TMiniatureList all;
    QHash<QString, const TMiniatureData*> byKey;
};

const Catalogue& catalogue()
{
    static const std::unique_ptr<Catalogue> c = [] {
        auto c = std::make_unique<Catalogue>();
        TextSource english(English);
        loadCatalogue(&english, kMachine, &c->all, kNothingExcluded);
        for (int i = 0; i < c->all.Count(); ++i)
            c->byKey.insert(where(c->all[i]), c->all[i]);
        return c;
    }();
    return *c;
}

const TMiniatureData* record(const QString& key) { return catalogue().byKey.value(key); }

bool isLater(const TMiniatureData* m) { return kLaterSets.contains(m->Set) && m->SetID <= 0x1000; }

} // namespace

class TestCatalogueFacts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesInsideNames_data();
    void namesInsideNames();
    void placeholders();
    void obrastynCharacters();
    void obrastynReprintFlavour();
    void laterNameGroups();
    void sethmireLongCards();
    void eskarunePictures();
    void packCharacterWords();
    void characterCarriers();
    void namePartHolders_data();
    void namePartHolders();
    void laterSetCharacters();
};

// The rules look for these records' names inside other names, case by case;
// exactly the records listed hold them, besides the record itself.
void TestCatalogueFacts::namesInsideNames_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("holders");
    QTest::newRow("Ixenvale 1") << "Ixenvale 1" << QStringList{"Tavrelline 3"};
    QTest::newRow("Wistraven 11") << "Wistraven 11" << QStringList{"Drummoral 13"};
    QTest::newRow("Calderune 7") << "Calderune 7"
                                 << QStringList{"Myrkessel 47", "Gorvantis 7", "Sethmire 7", "Sethmire 8",
                                                "Sethmire 9",   "Ixenvale 7",  "Ixenvale 8", "Urvessin 33",
                                                "Drummoral 30", "Kelvathar 3", "Eskarune 3"};
    QTest::newRow("Myrkessel 52") << "Myrkessel 52" << QStringList{"Urvessin 34"};
    QTest::newRow("Calderune 20") << "Calderune 20" << QStringList{"Promo 4"};
    QTest::newRow("Sethmire 23") << "Sethmire 23" << QStringList{"Promo 50"};
}

void TestCatalogueFacts::namesInsideNames()
{
    QFETCH(QString, key);
    QFETCH(QStringList, holders);
    const TMiniatureData* inner = record(key);
    QVERIFY2(inner, qPrintable(key));
    QStringList found;
    const TMiniatureList& all = catalogue().all;
    for (int i = 0; i < all.Count(); ++i)
        if (all[i] != inner && all[i]->Name.contains(inner->Name))
            found.append(where(all[i]));
    found.sort();
    holders.sort();
    QCOMPARE(found, holders);
}

// The later sets, the packs and the promotions share one placeholder: the
// same single sentence under either heading, saying that nothing has been
// submitted. The counts are those of the six sets together and of Nethrisse.
void TestCatalogueFacts::placeholders()
{
    const TMiniatureData* sethmire19 = record("Sethmire 19");
    QVERIFY(sethmire19);
    const QString body = sethmire19->Description.mid(kDescriptionHeading.size());
    static const QRegularExpression oneSentence(QStringLiteral("^[A-Z][^.!?<>]*[.]$"));
    QVERIFY2(oneSentence.match(body).hasMatch(), qPrintable(body));
    QCOMPARE(kSuggestionHeading.size() + body.size(), 115);
    QCOMPARE(kDescriptionHeading.size() + body.size(), 109);
    const QString suggestion = kSuggestionHeading + body, description = kDescriptionHeading + body;

    Violations v;
    for (const char* key : {"Sethmire 9", "Sethmire 19", "Eskarune 3", "Eskarune 9"}) {
        const TMiniatureData* m = record(QString::fromLatin1(key));
        QVERIFY2(m, key);
        v.check(m->Description == description, m, "no placeholder description");
    }
    int suggestions = 0, descriptions = 0, both = 0, nethrisseBoth = 0;
    const TMiniatureList& all = catalogue().all;
    for (int i = 0; i < all.Count(); ++i) {
        const TMiniatureData* m = all[i];
        // Among the later sets and the products that reprint them, any other
        // text of a placeholder's length would be a second placeholder.
        if (!isLater(m) && !kProductsOfLaterSets.contains(m->SetID) && !kPromotionsOfLaterSets.contains(m->SetDisplay))
            continue;
        if (m->SquadSuggestions.size() == suggestion.size())
            v.check(m->SquadSuggestions == suggestion, m, "another placeholder suggestion: " + m->SquadSuggestions);
        if (m->Description.size() == description.size())
            v.check(m->Description == description, m, "another placeholder description: " + m->Description);
        if (!isLater(m))
            continue;
        const bool s = m->SquadSuggestions == suggestion, d = m->Description == description;
        suggestions += s, descriptions += d, both += s && d;
        nethrisseBoth += s && d && m->Set == "Nethrisse";
    }
    QVERIFY2(v.empty(), qPrintable(v.report()));
    QCOMPARE(suggestions, 179);
    QCOMPARE(descriptions, 200);
    QCOMPARE(both, 157);
    QCOMPARE(nethrisseBoth, 32);
}

// Each Obrastyn character is another version of a character of other sets:
// eleven of them stand in character sets loaded before Obrastyn, two only in
// the fan-made collection; no two Obrastyn records share a character.
void TestCatalogueFacts::obrastynCharacters()
{
    const TMiniatureList& all = catalogue().all;
    Violations v;
    int earlier = 0, fanMadeOnly = 0;
    uint64_t seen = 0;
    for (int i = 0; i < all.Count(); ++i) {
        const TMiniatureData* m = all[i];
        const uint64_t uid = m->UniqueIdentifier;
        if (m->Set != "Obrastyn" || uid <= 1)
            continue;
        v.check(!(seen & uid), m, "shares its character with another Obrastyn record");
        seen |= uid;
        bool inCharacterSet = false, elsewhere = false, inFanMade = false;
        for (int j = 0; j < all.Count(); ++j) {
            const TMiniatureData* o = all[j];
            if (o->Set == "Obrastyn" || !(uint64_t(o->UniqueIdentifier) & uid))
                continue;
            if (o->SetID >= 0x1 && o->SetID <= 0x800)
                inCharacterSet = true;
            else if (o->SetID == 0x10000)
                inFanMade = true;
            else
                elsewhere = true;
        }
        if (inCharacterSet)
            ++earlier;
        else if (inFanMade && !elsewhere)
            ++fanMadeOnly;
        else
            v.add(where(m), QStringLiteral("character 0x%1 stands in no earlier set").arg(uid, 0, 16));
    }
    QVERIFY2(v.empty(), qPrintable(v.report()));
    QCOMPARE(earlier, 11);
    QCOMPARE(fanMadeOnly, 2);
}

// The six Obrastyn reprints of earlier miniatures: four have a flavour line
// of their own, two carry their first printing's.
void TestCatalogueFacts::obrastynReprintFlavour()
{
    const struct { int number; const char* source; bool own; } reprints[] = {
        {8, "Calderune 18", true},  {17, "Wistraven 50", false}, {19, "Calderune 33", true},
        {21, "Calderune 35", true}, {23, "Calderune 36", false}, {27, "Calderune 41", true},
    };
    Violations v;
    int empty = 0;
    const TMiniatureList& all = catalogue().all;
    for (int i = 0; i < all.Count(); ++i)
        empty += all[i]->Set == "Obrastyn" && all[i]->FlavorText.isEmpty();
    for (const auto& r : reprints) {
        const TMiniatureData* m = record(QStringLiteral("Obrastyn %1").arg(r.number));
        const TMiniatureData* source = record(QString::fromLatin1(r.source));
        QVERIFY(m && source);
        v.check(m->Name == source->Name, m, "not a reprint of " + where(source));
        v.check(!m->FlavorText.isEmpty() && !source->FlavorText.isEmpty(), m, "an empty flavour line");
        v.check((m->FlavorText == source->FlavorText) != r.own, m,
                r.own ? "repeats the line of " + where(source) : "lacks the line of " + where(source));
    }
    QVERIFY2(v.empty(), qPrintable(v.report()));
    QCOMPARE(empty, 16);
}

// Every group the program ties to words of a name occurs in the later sets,
// and the ten commanders said to require a group without a check box are
// commanders that do.
void TestCatalogueFacts::laterNameGroups()
{
    const uint64_t nameGroups[] = {0x8,         0x80,        0x100,        0x1000,       0x80000,     0x4000000,
                                   0x100000000, 0x200000000, 0x400000000, 0x800000000, 0x2000000000};
    const QStringList outsideTheBoxes = {"Sethmire 10", "Sethmire 18", "Ixenvale 9",  "Ixenvale 40", "Ixenvale 59",
                                         "Drummoral 21", "Obrastyn 3", "Obrastyn 18", "Obrastyn 37", "Obrastyn 40"};
    const TMiniatureList& all = catalogue().all;
    QStringList missing;
    for (uint64_t group : nameGroups) {
        bool carried = false;
        for (int i = 0; i < all.Count() && !carried; ++i)
            carried = isLater(all[i]) && (uint64_t(all[i]->CEEligibility) & group);
        if (!carried)
            missing.append(QStringLiteral("0x%1").arg(group, 0, 16));
    }
    QCOMPARE(missing, QStringList());
    Violations v;
    for (const QString& key : outsideTheBoxes) {
        const TMiniatureData* m = record(key);
        QVERIFY2(m, qPrintable(key));
        v.check(m->AbilitiesMask1 & 0x10, m, "no commander");
        v.check(uint64_t(m->CELeadership) & ~kBoxGroups, m, "requires only groups with a check box");
    }
    QVERIFY2(v.empty(), qPrintable(v.report()));
}

// Eleven Sethmire cards join a head and a tail text. Each piece fits one
// string-table text; three joined English cards and nine French ones are
// longer than one text may be, so only the joined card reads whole.
void TestCatalogueFacts::sethmireLongCards()
{
    const int heads[] = {1, 5, 11, 13, 25, 33, 37, 38, 58, 59, 60};
    int longEnglish = 0, longFrench = 0, tail = 5741;
    Violations v;
    for (int n : heads) {
        const TMiniatureData* m = record(QStringLiteral("Sethmire %1").arg(n));
        QVERIFY(m);
        const int head = 5502 + 4 * (n - 1);
        for (int language : {English, French}) {
            const QString h = qv::stringTableText(shiftedId(head, language));
            const QString t = qv::stringTableText(shiftedId(tail, language));
            const int limit = language == English ? 887 : 980;
            v.check(h.size() <= limit && t.size() <= limit, m,
                    QStringLiteral("a piece of %1 or %2 characters").arg(h.size()).arg(t.size()));
            if (h.size() + t.size() > 1023)
                ++(language == English ? longEnglish : longFrench);
        }
        v.check(m->SpecialAbilities == qv::stringTableText(head) + qv::stringTableText(tail), m, "card is not the joined pieces");
        ++tail;
    }
    QVERIFY2(v.empty(), qPrintable(v.report()));
    QCOMPARE(longEnglish, 3);
    QCOMPARE(longFrench, 9);
}

// Eskarune's seven own pictures are named after their miniatures: the words
// of the picture name are the name's words, or a run of them.
void TestCatalogueFacts::eskarunePictures()
{
    Violations v;
    QSet<QString> pictures;
    static const QRegularExpression nonWord(QStringLiteral("[^A-Z0-9]+"));
    for (int n : {2, 3, 9, 11, 12, 14, 16}) {
        const TMiniatureData* m = record(QStringLiteral("Eskarune %1").arg(n));
        QVERIFY(m);
        const QString picture = m->CharacterJPGImage;
        pictures.insert(picture);
        if (!picture.startsWith("ESK_") || !picture.endsWith("_JPEG")) {
            v.add(where(m), "picture " + picture);
            continue;
        }
        const QString words = picture.mid(4, picture.size() - 9);
        const QString name = '_' + m->Name.toUpper().replace(nonWord, "_") + '_';
        v.check(name.contains('_' + words + '_'), m, QStringLiteral("picture %1 for %2").arg(picture, m->Name));
    }
    QVERIFY2(v.empty(), qPrintable(v.report()));
    QCOMPARE(pictures.size(), 7);
}

// Of the records of Eskarune and the Nethrisse products, only Nethrisse
// Battle Pack 4 and The Nethrisse Map Packs 3 and 5 carry a character bit of
// the upper word; every other named record's bit lies in the lower word.
void TestCatalogueFacts::packCharacterWords()
{
    const QSet<QString> upper = {"Nethrisse Battle Pack 4", "The Nethrisse Map Packs 3", "The Nethrisse Map Packs 5"};
    Violations v;
    int named = 0;
    const TMiniatureList& all = catalogue().all;
    for (int i = 0; i < all.Count(); ++i) {
        const TMiniatureData* m = all[i];
        const uint64_t uid = m->UniqueIdentifier;
        if (!kProductsOfLaterSets.contains(m->SetID) || uid <= 1)
            continue;
        ++named;
        v.check(bool(uid >> 32) == upper.contains(where(m)), m, QStringLiteral("character bit 0x%1").arg(uid, 0, 16));
    }
    QVERIFY2(v.empty(), qPrintable(v.report()));
    QVERIFY(named >= int(upper.size()));
}

// The custom builder's 35 named characters, each found by the first record
// that carries its bit in catalogue load order; the bits outside that list
// that records carry (31 and 39 to 58, never 32 to 38); and the other
// versions that the Pellaric characters and the fan-made characters have.
void TestCatalogueFacts::characterCarriers()
{
    const struct { uint64_t bit; const char* first; } rows[] = {
        {0x2, "Calderune 25"},          {0x4, "Calderune 21"},          {0x8, "Calderune 9"},
        {0x10, "Pellaric 33"},          {0x20, "Calderune 52"},         {0x40, "Calderune 12"},
        {0x80, "Calderune 7"},          {0x100, "Calderune 3"},         {0x200, "Pellaric 40"},
        {0x400, "Pellaric 11"},         {0x800, "Pellaric 26"},         {0x1000, "Pellaric 19"},
        {0x2000, "Calderune 42"},       {0x4000, "Calderune 14"},       {0x8000, "Pellaric 35"},
        {0x10000, "Calderune 11"},      {0x20000, "Calderune 30"},      {0x40000, "Pellaric 23"},
        {0x80000, "Pellaric 21"},       {0x100000, "Pellaric 45"},      {0x200000, "Calderune 56"},
        {0x400000, "Calderune 48"},     {0x800000, "Calderune 46"},     {0x1000000, "Calderune 43"},
        {0x2000000, "Calderune 2"},     {0x4000000, "Pellaric 50"},     {0x8000000, "Calderune 50"},
        {0x10000000, "Pellaric 24"},    {0x20000000, "Calderune 27"},   {0x40000000, "Calderune 26"},
        {0x1000000000000000, "Myrkessel 38"}, {0x2000000000000000, "Tolvaran 19"},
        {0x8000000000000000, "Ixenvale 1"},   {0x4000000000000000, "Wistraven 10"},
        {0x0800000000000000, "Drummoral 27"},
    };
    const TMiniatureList& all = catalogue().all;
    // Per bit, the records that carry it, in load order.
    std::map<int, QList<const TMiniatureData*>> carriers;
    for (int i = 0; i < all.Count(); ++i)
        if (uint64_t(all[i]->UniqueIdentifier) > 1)
            for (int bit = 1; bit < 64; ++bit)
                if (uint64_t(all[i]->UniqueIdentifier) >> bit & 1)
                    carriers[bit].append(all[i]);
    QStringList faults;
    for (const auto& row : rows) {
        const auto c = carriers.find(std::countr_zero(row.bit));
        const QString first = c == carriers.end() ? QStringLiteral("no record") : where(c->second.first());
        if (first != QLatin1String(row.first))
            faults.append(QStringLiteral("0x%1 first on %2, not %3").arg(row.bit, 0, 16).arg(first, row.first));
    }
    for (int bit = 31; bit <= 58; ++bit)
        if (carriers.count(bit) != (bit < 32 || bit > 38))
            faults.append(QStringLiteral("bit %1 on %2 records").arg(bit).arg(carriers.count(bit) ? carriers[bit].size() : 0));
    // Every character of Pellaric and of the fan-made collection has a
    // version under another set text.
    for (const auto& [bit, records] : carriers)
        for (const TMiniatureData* m : records)
            if (m->Set == "Pellaric" || m->Set == "Tavrelline") {
                const bool elsewhere = std::any_of(records.begin(), records.end(),
                                                   [&](const TMiniatureData* o) { return o->Set != m->Set; });
                if (!elsewhere)
                    faults.append(QStringLiteral("%1: the only set of bit %2").arg(where(m)).arg(bit));
            }
    QCOMPARE(faults, QStringList());
}

// The squad rules look for a first name and a family name inside member
// names; exactly the records that the rules count hold them.
void TestCatalogueFacts::namePartHolders_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QStringList>("holders");
    QTest::newRow("NP1") << "NP1"
                         << QStringList{"Calderune 12", "Calderune 13", "Myrkessel 50", "Gorvantis 9",
                                        "Sethmire 16",  "Ixenvale 19",  "Urvessin 35",  "Drummoral 31",
                                        "Obrastyn 5",   "Kelvathar 5",  "Eskarune 8",   "Promo 8"};
    QTest::newRow("NP2") << "NP2"
                         << QStringList{"Calderune 21", "Calderune 22", "Tolvaran 58",  "Myrkessel 37", "Wistraven 49",
                                        "Gorvantis 13", "Sethmire 25",  "Ixenvale 25",  "Ixenvale 32",  "Ixenvale 43",
                                        "Drummoral 33", "Obrastyn 12",  "Kelvathar 12", "Pyralune 4",   "Eskarune 12"};
}

void TestCatalogueFacts::namePartHolders()
{
    QFETCH(QString, part);
    QFETCH(QStringList, holders);
    const QString name = SquadRuleName(part);
    QVERIFY(!name.isEmpty());
    QStringList found;
    const TMiniatureList& all = catalogue().all;
    for (int i = 0; i < all.Count(); ++i)
        if (all[i]->Name.contains(name))
            found.append(where(all[i]));
    found.sort();
    holders.sort();
    QCOMPARE(found, holders);
}

// How the named characters spread over each later set: records with a
// character bit, distinct bits, and how many records share each bit that
// more than one record of the set carries (-1 and {} where not fixed).
void TestCatalogueFacts::laterSetCharacters()
{
    const struct { const char* set; int named; int distinct; QList<int> shared; bool sharedFixed; } sets[] = {
        {"Sethmire", 18, -1, {}, false},   {"Ixenvale", 15, 13, {2, 3}, true}, {"Urvessin", 11, 10, {2}, true},
        {"Drummoral", 10, 10, {}, true},   {"Nethrisse", 10, 9, {2}, true},    {"Obrastyn", 13, 13, {}, true},
    };
    const TMiniatureList& all = catalogue().all;
    QStringList faults;
    for (const auto& s : sets) {
        int named = 0;
        std::map<int, int> carriers;   // bit -> records of the set
        for (int i = 0; i < all.Count(); ++i) {
            const TMiniatureData* m = all[i];
            const uint64_t uid = m->UniqueIdentifier;
            if (m->Set != QLatin1String(s.set) || !isLater(m) || uid <= 1)
                continue;
            ++named;
            for (int bit = 1; bit < 64; ++bit)
                carriers[bit] += (uid >> bit) & 1;
        }
        QList<int> shared;
        int distinct = 0;
        for (const auto& [bit, count] : carriers) {
            distinct += count > 0;
            if (count > 1)
                shared.append(count);
        }
        std::sort(shared.begin(), shared.end());
        QStringList counts;
        for (int c : shared)
            counts.append(QString::number(c));
        if (named != s.named || (s.distinct >= 0 && distinct != s.distinct) || (s.sharedFixed && shared != s.shared))
            faults.append(QStringLiteral("%1: %2 named records, %3 bits, shared by %4")
                              .arg(s.set).arg(named).arg(distinct).arg(counts.join(", ")));
    }
    QCOMPARE(faults, QStringList());
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestCatalogueFacts)
#include "tst_catalogue_facts.moc"
