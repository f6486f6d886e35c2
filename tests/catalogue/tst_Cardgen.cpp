// The card generator stops the build on data that would print one ability
// two ways: a name with two rules texts (in any language, in any glossary
// section), an ability written inside a record instead of the glossary, and
// a card-only ability without the Spanish wording a translated set needs.
// It builds a repeated record from the one record it repeats (in any file,
// earlier or later, or in an earlier product of its own file), with the
// repeat's own fields over the copied ones, and several products in one file.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

// Each slot runs the cardgen executable, and picgen where a row needs it, from the folder named by
// QUORVEX_BIN_DIR. Its inputs are written into a fresh temporary folder, and the result is judged
// by exit code, standard error and the files left under out. Each slot ending in _data supplies
// the rows of the slot of the same name.
class TestCardgen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows are a glossary, the abilities array of the one record, whether its set is translated
    // ("spanish"), and the refusal text expected on standard error, empty when the build must
    // succeed.
    void refusesAmbiguousData_data();
    // Builds a one-record set from the row and checks both ways: success means exit 0 and the
    // catalogue file written; refusal means exit 1, the message, and no catalogue file.
    void refusesAmbiguousData();
    // Runs cardgen twice, on a products file and the first printings, and checks the generated
    // catalogue and string files field by field.
    void buildsRepeatsAndProducts();
    // Rows are a products file and the refusal text one of the two tools must print.
    void refusesBrokenRepeats_data();
    // A row passes only if cardgen or, after it, picgen exits with 1 and prints the row's refusal.
    void refusesBrokenRepeats();
};

namespace {

// Builds the [name, rules text] pair the glossary holds per language; UTF-8 decoding keeps
// accented names such as "Único" and the no-break space intact.
QJsonArray pair(const char* name, const char* rule) { return QJsonArray{QString::fromUtf8(name), QString::fromUtf8(rule)}; }

// Builds a glossary entry with "en" and "fr" always present. An empty es array leaves out "es",
// which is how the card abilities below lack Spanish wording. A null bit leaves out "bit", as card
// abilities have none.
QJsonObject entry(const char* bit, QJsonArray en, QJsonArray fr, QJsonArray es)
{
    QJsonObject e{{"en", en}, {"fr", fr}};
    if (!es.isEmpty())
        e.insert("es", es);
    if (bit)
        e.insert("bit", bit);
    return e;
}

// A glossary with the labels and roles every card needs and one ability with
// a bit ("Evade") in three languages.
QJsonObject baseGlossary()
{
    // The same label texts stand under all three languages, so no row depends on how labels
    // differ.
    QJsonObject labels;
    for (const char* l : {"en", "fr", "es"})
        labels.insert(l, QJsonObject{{"special", "S"}, {"none", "N"}, {"forcePowers", "FP"}, {"force", "F"}, {"commander", "C"}});
    return QJsonObject{
        {"labels", labels},
        {"roles", QJsonObject{{"Unique", "1:1"}, {"Non-Unique", "1:2"}, {"Commander Effect", "1:4"}, {"Force Powers", "1:8"},
                              {"Follower", "2:17"}, {"Living", "2:41"}, {"Non-Living", "2:42"}}},
        {"traits", QJsonObject{}},
        {"groups", QJsonObject{{"Allies", "0x1"}}},
        {"abilities", QJsonObject{{"unique", entry("1:1", pair("Unique", ""), pair("Unique", ""), pair("Único", ""))},
                                  {"evade", entry("1:10", pair("Evade", "When hit, save 11: no damage"),
                                                  pair("Esquive", "Quand il est touché, sauvegarde 11\u00a0: aucun dégât"),
                                                  pair("Evasión", "Al recibir un impacto, salvación 11: ningún daño"))}}},
        {"powers", QJsonObject{}},
    };
}

// Reports success only when the file opens for writing and some bytes are written, so callers can
// stop on a failed setup.
bool writeJson(const QString& path, const QJsonObject& o)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(QJsonDocument(o).toJson()) > 0;
}

// Result of a tool run. The defaults (-1, empty message) are what runCardgen returns when it could
// not write an input file, so an exitCode == 0 check fails on them.
struct Run {
    // -1 also marks a run that timed out or never started; the message then holds the process
    // error text.
    int exitCode = -1;
    QString message;
};

// Writes the glossary, an empty cast and every data file into dir. The data files are passed as
// trailing arguments in the list's order, with output under dir/out. Standard error is returned
// because that is where cardgen writes its refusals.
Run runCardgen(const QTemporaryDir& dir, const QJsonObject& glossary, const QList<QPair<QString, QJsonObject>>& files)
{
    QStringList args{"--glossary", dir.filePath("glossary.json"), "--cast", dir.filePath("cast.json"), "--out",
                     dir.filePath("out")};
    // cast.json always carries an empty "records" object, so no case here depends on cast data.
    if (!writeJson(dir.filePath("glossary.json"), glossary)
        || !writeJson(dir.filePath("cast.json"), QJsonObject{{"records", QJsonObject{}}}))
        return {};
    // Each file is written under its own name, and that name decides the output name: packs.json
    // yields out/catalogue/packs.json and out/strings/catalogue_packs_en.json.
    for (const auto& file : files) {
        if (!writeJson(dir.filePath(file.first), file.second))
            return {};
        args << dir.filePath(file.first);
    }
    QProcess cardgen;
    // The path is the environment variable's value plus "/cardgen"; if the variable is unset the
    // start fails and waitForFinished returns false.
    cardgen.start(qEnvironmentVariable("QUORVEX_BIN_DIR") + "/cardgen", args);
    // Thirty seconds at most; a timeout or failed start is reported as exit code -1 with the
    // process error string.
    if (!cardgen.waitForFinished(30000))
        return {-1, cardgen.errorString()};
    return {cardgen.exitCode(), QString::fromUtf8(cardgen.readAllStandardError())};
}

// Returns an empty object when the file cannot be opened or holds no JSON object, so later value()
// lookups give undefined values and the comparisons fail.
QJsonObject readJson(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

// The first printings the repeats below copy: a plain record whose text is at
// the set's id, and a commander with a text of two pieces of its own ids.
QJsonObject firstPrintings()
{
    // Number 1 with one glossary ability and no textIds of its own, so its text sits at the set's
    // first id, 2501 (step 1).
    const QJsonObject scout{{"n", 1}, {"name", "Fen Lookout"}, {"faction", "Orrinth"}, {"rarity", 1},
                            {"cost", 5}, {"hp", 10}, {"def", 12}, {"atk", 3}, {"dmg", 10},
                            {"abilities", QJsonArray{"evade"}}, {"flavor", "Eyes on the reeds."},
                            {"description", "d1"}, {"suggestions", "s1"}};
    // Number 2, a rarity 4 commander leading the "Allies" group, with its own two text ids 2510
    // and 2590. The "split" entries make two pieces of its text, which a literal repeat later
    // joins.
    const QJsonObject captain{{"n", 2}, {"name", "Marsh Captain Ilvo"}, {"faction", "Orrinth"}, {"rarity", 4},
                              {"base", 4}, {"cost", 30}, {"hp", 90}, {"def", 17}, {"atk", 9}, {"dmg", 20},
                              {"uid", "0x800"}, {"abilities", QJsonArray{"unique", "evade"}},
                              {"commander", QJsonObject{{"lead", QJsonArray{"Allies"}}, {"en", "Followers get +1."},
                                                        {"fr", "Les suiveurs gagnent +1."}}},
                              {"textIds", QJsonArray{2510, 2590}}, {"split", QJsonObject{{"en", "@entry"}, {"fr", "@entry"}}},
                              {"flavor", "He has never lost a boat."}, {"description", "d2"}};
    // An untranslated set ("spanish" false) named "Fixture", so repeats address its records as
    // "Fixture 1" and "Fixture 2".
    return QJsonObject{{"set", "Fixture"}, {"pictureCode", "FX"}, {"setId", "0x1"},
                       {"textIds", QJsonObject{{"first", 2501}, {"step", 1}}}, {"spanish", false},
                       {"records", QJsonArray{scout, captain}}};
}

// One product of a products file. setDisplay is the first eight characters of the name, text ids
// start at 2100 step 1, and "=-65536" is the MiniIDForm its records carry unless a record gives
// its own.
QJsonObject product(const char* set, const char* code, const char* setId, QJsonArray records)
{
    return QJsonObject{{"set", set}, {"setDisplay", QString(set).left(8)}, {"setId", setId}, {"pictureCode", code},
                       {"textIds", QJsonObject{{"first", 2100}, {"step", 1}}}, {"spanish", false},
                       {"miniId", "=-65536"}, {"records", records}};
}

} // namespace

// A card-only ability lives under "cardAbilities"; a row's refusal names the first conflict
// cardgen reports.
void TestCardgen::refusesAmbiguousData_data()
{
    QTest::addColumn<QJsonObject>("glossary");
    QTest::addColumn<QJsonArray>("abilities");   // of the one record
    QTest::addColumn<bool>("spanish");
    QTest::addColumn<QString>("refusal");        // empty: the build goes on

    const QJsonObject base = baseGlossary();
    // A glossary ability on a translated set has all three wordings, so the build goes on.
    QTest::newRow("plain card") << base << QJsonArray{"evade"} << true << QString();

    // A card-only ability may share its name with nothing else.
    QJsonObject own = base;
    // "luck" has no bit and no Spanish pair.
    own.insert("cardAbilities", QJsonObject{{"luck", entry(nullptr, pair("Luck", "Reroll one roll"),
                                                             pair("Chance", "Relancez un jet"), QJsonArray())}});
    // An untranslated set accepts a card ability without Spanish, even beside a glossary ability.
    QTest::newRow("card ability in an untranslated set") << own << QJsonArray{"evade", "luck"} << false << QString();
    // The same ability is refused once the set is translated.
    QTest::newRow("card ability without Spanish in a translated set")
        << own << QJsonArray{"luck"} << true << QString("no Spanish wording");

    // The card ability's English name "Evade" clashes with the glossary's "Evade", whose text
    // differs. The record uses only "evade", so the refusal comes from the glossary itself.
    QJsonObject twoEnglish = own;
    twoEnglish.insert("cardAbilities",
                      QJsonObject{{"luck", entry(nullptr, pair("Evade", "Reroll one roll"), pair("Chance", "Relancez"), QJsonArray())}});
    QTest::newRow("English name with two texts") << twoEnglish << QJsonArray{"evade"} << false
                                                << QString("'Evade' (en) has two texts");

    // Here the clash is the French name "Esquive", which must be reported with its language tag.
    QJsonObject twoFrench = own;
    twoFrench.insert("cardAbilities",
                     QJsonObject{{"luck", entry(nullptr, pair("Luck", "Reroll one roll"), pair("Esquive", "Relancez"), QJsonArray())}});
    QTest::newRow("French name with two texts") << twoFrench << QJsonArray{"evade"} << false
                                               << QString("'Esquive' (fr) has two texts");

    // The same name and text twice is one wording, not two.
    QJsonObject sameTwice = own;
    // "dodge" repeats evade's English and French wording exactly, which counts as one wording and
    // is accepted.
    sameTwice.insert("cardAbilities",
                     QJsonObject{{"dodge", entry(nullptr, pair("Evade", "When hit, save 11: no damage"),
                                                 pair("Esquive", "Quand il est touché, sauvegarde 11\u00a0: aucun dégât"), QJsonArray())}});
    QTest::newRow("same wording twice") << sameTwice << QJsonArray{"dodge"} << false << QString();

    // An ability given as an inline object rather than a glossary key is refused with a message
    // that points to cardAbilities.
    QTest::newRow("ability written inside the record")
        << base << QJsonArray{QJsonObject{{"en", pair("Luck", "Reroll")}, {"fr", pair("Chance", "Relancez")}}} << false
        << QString("cardAbilities");
}

void TestCardgen::refusesAmbiguousData()
{
    QFETCH(QJsonObject, glossary);
    QFETCH(QJsonArray, abilities);
    QFETCH(bool, spanish);
    QFETCH(QString, refusal);

    // The folder and everything cardgen wrote in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An empty flavor is accepted; only the abilities array varies between rows.
    const QJsonObject record{{"n", 1}, {"name", "Fen Lookout"}, {"faction", "Orrinth"}, {"rarity", 1},
                             {"cost", 5}, {"hp", 10}, {"def", 12}, {"atk", 3}, {"dmg", 10},
                             {"abilities", abilities}, {"flavor", ""}, {"description", "d"}, {"suggestions", "s"}};
    const QJsonObject set{{"set", "Fixture"}, {"pictureCode", "FX"}, {"setId", "0x1"},
                          {"textIds", QJsonObject{{"first", 2501}, {"step", 1}}}, {"spanish", spanish},
                          {"records", QJsonArray{record}}};
    QVERIFY(writeJson(dir.filePath("glossary.json"), glossary));
    QVERIFY(writeJson(dir.filePath("cast.json"), QJsonObject{{"records", QJsonObject{}}}));
    // The data file's name fixes the output path checked below, out/catalogue/fixture.json.
    QVERIFY(writeJson(dir.filePath("fixture.json"), set));

    QProcess cardgen;
    cardgen.start(qEnvironmentVariable("QUORVEX_BIN_DIR") + "/cardgen",
                  {"--glossary", dir.filePath("glossary.json"), "--cast", dir.filePath("cast.json"), "--out",
                   dir.filePath("out"), dir.filePath("fixture.json")});
    // Standard error is read only after the process ended, so the whole message is checked.
    QVERIFY2(cardgen.waitForFinished(30000), qPrintable(cardgen.errorString()));
    const QString message = QString::fromUtf8(cardgen.readAllStandardError());
    if (refusal.isEmpty()) {
        QVERIFY2(cardgen.exitCode() == 0, qPrintable(message));
        QVERIFY(QFile::exists(dir.filePath("out/catalogue/fixture.json")));
    } else {
        // Exactly 1: a crash or any other failure code does not count as a refusal.
        QCOMPARE(cardgen.exitCode(), 1);
        QVERIFY2(message.contains(refusal), qPrintable(message));
        // A refusal must stop the build before the catalogue file is written, not after.
        QVERIFY(!QFile::exists(dir.filePath("out/catalogue/fixture.json")));
    }
}

// Pack A holds a plain repeat, a repeat with overrides, a literal repeat of the commander with
// mask edits, and one record of its own. Pack B repeats two Pack A records.
void TestCardgen::buildsRepeatsAndProducts()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The products come first in the list: their sources are read before any
    // file is built.
    const QJsonArray packA{
        QJsonObject{{"n", 1}, {"repeat", "Fixture 1"}},
        QJsonObject{{"n", 2}, {"repeat", "Fixture 1"}, {"rarity", 4}, {"flavor", ""}, {"picture", "PA_SCOUT_JPEG"},
                    {"nameSuffix", " (Harbour Fair)"}},
        QJsonObject{{"n", 3}, {"repeat", "Fixture 2"}, {"literalText", true}, {"miniId", "=-131072"},
                    {"masks", QJsonObject{{"m1", QJsonObject{{"add", "0x100000000"}, {"remove", "0x1"}}},
                                          {"ce", "0x8000000000"}}}},
        QJsonObject{{"n", 4}, {"name", "Tollgate Warden"}, {"faction", "Dravik"}, {"rarity", 2}, {"cost", 8},
                    {"hp", 20}, {"def", 13}, {"atk", 4}, {"dmg", 10}, {"abilities", QJsonArray{"evade"}},
                    {"flavor", "Pay or swim."}, {"description", "d4"}},
    };
    // B1 repeats a repeat (Pack A 3) and sets a second mask; B2 repeats A2, whose picture it then
    // shares.
    const QJsonArray packB{
        QJsonObject{{"n", 1}, {"repeat", "Pack A 3"}, {"picture", "PB_M01_JPEG"}, {"masks", QJsonObject{{"m2", "0x3"}}}},
        QJsonObject{{"n", 2}, {"repeat", "Pack A 2"}},
    };
    // Both products stand in one file, in the order they are numbered and checked below.
    const QJsonObject packs{{"products", QJsonArray{product("Pack A", "PA", "0x100", packA),
                                                     product("Pack B", "PB", "0x200", packB)}}};
    // packs.json is passed before fixture.json, so the sources in a later file must still be
    // found.
    const Run run = runCardgen(dir, baseGlossary(), {{"packs.json", packs}, {"fixture.json", firstPrintings()}});
    QVERIFY2(run.exitCode == 0, qPrintable(run.message));

    const QJsonObject source = readJson(dir.filePath("out/catalogue/fixture.json"));
    const QJsonArray firsts = source.value("Records").toArray();
    const QJsonArray products = readJson(dir.filePath("out/catalogue/packs.json")).value("Products").toArray();
    QCOMPARE(products.size(), 2);
    QCOMPARE(products[0].toObject().value("Set").toString(), QString("Pack A"));
    QCOMPARE(products[1].toObject().value("SetID").toInt(), 0x200);
    const QJsonArray a = products[0].toObject().value("Records").toArray();
    const QJsonArray b = products[1].toObject().value("Records").toArray();
    QCOMPARE(a.size(), 4);
    QCOMPARE(b.size(), 2);
    // n is the record's Number, read at index n-1, which holds as each product here numbers 1, 2,
    // 3… in array order.
    auto field = [](const QJsonArray& recs, int n, const char* key) { return recs[n - 1].toObject().value(key); };

    // A plain repeat is its source in every authored value, with the source's
    // text ids and picture, and its own number and identifier.
    for (const char* key : {"Name", "Faction", "Type", "PlayCost", "HitPoints", "AbilitiesMask1", "AbilitiesMask2",
                            "CEEligibility", "FlavorText", "Description", "SquadSuggestions", "SpecialAbilities"})
        QCOMPARE(field(a, 1, key), firsts[0].toObject().value(key));
    // The text id is the source's 2501; a repeat adds no string of its own.
    QCOMPARE(field(a, 1, "SpecialAbilities").toArray(), QJsonArray{2501});
    QCOMPARE(field(a, 1, "CharacterJPGImage").toString(), QString("FX_M01_JPEG"));
    // The picture is the source's FX_M01_JPEG, so it is marked shared and not drawn again.
    QVERIFY(field(a, 1, "SharedPicture").toBool());
    // No miniId on the record, so the product's form applies.
    QCOMPARE(field(a, 1, "MiniIDForm").toString(), QString("=-65536"));
    QCOMPARE(field(a, 1, "Number").toInt(), 1);

    // Its own fields stand over the copied ones; its own picture is drawn.
    QCOMPARE(field(a, 2, "Name").toString(), QString("Fen Lookout (Harbour Fair)"));
    // The repeat's rarity 4 replaces the scout's rarity 1 and comes out as Type 4.
    QCOMPARE(field(a, 2, "Type").toInt(), 4);
    // An empty flavor given by the repeat still overrides the source's non-empty one.
    QCOMPARE(field(a, 2, "FlavorText").toString(), QString());
    QCOMPARE(field(a, 2, "CharacterJPGImage").toString(), QString("PA_SCOUT_JPEG"));
    // Its own picture is drawn for it, so it is not shared.
    QVERIFY(!field(a, 2, "SharedPicture").toBool());
    // Overriding other fields leaves the text ids copied.
    QCOMPARE(field(a, 2, "SpecialAbilities").toArray(), QJsonArray{2501});

    // A literal repeat keeps the joined English text of its source's two ids;
    // the mask edits apply to the words derived from the copied abilities.
    const QJsonObject en = readJson(dir.filePath("out/strings/catalogue_fixture_en.json")).value("strings").toObject();
    // The literal text is the two English strings 2510 and 2590 of the fixture's string file
    // joined with nothing between, in that order.
    QCOMPARE(field(a, 3, "SpecialAbilitiesText").toString(), en.value("2510").toString() + en.value("2590").toString());
    QVERIFY(field(a, 3, "SpecialAbilities").isUndefined());
    // Base 0 lets the "0x…" strings parse as hexadecimal.
    const quint64 m1 = firsts[1].toObject().value("AbilitiesMask1").toString().toULongLong(nullptr, 0);
    // Add then remove on the source mask: a source mask of 0x3 would give (0x3 | 0x100000000) & ~1
    // = 0x100000002.
    QCOMPARE(field(a, 3, "AbilitiesMask1").toString().toULongLong(nullptr, 0), (m1 | 0x100000000ULL) & ~1ULL);
    // A plain string for "ce" replaces CEEligibility outright instead of editing it.
    QCOMPARE(field(a, 3, "CEEligibility").toString(), QString("0x8000000000"));
    // Leadership and the commander text come over unchanged, since no mask edit names them.
    QCOMPARE(field(a, 3, "CELeadership"), firsts[1].toObject().value("CELeadership"));
    QCOMPARE(field(a, 3, "CommanderEffect"), firsts[1].toObject().value("CommanderEffect"));
    QCOMPARE(field(a, 3, "Base").toInt(), 4);
    // The record's own miniId overrides the product's "=-65536".
    QCOMPARE(field(a, 3, "MiniIDForm").toString(), QString("=-131072"));
    // An own record is drawn under the product code and its two-digit Number.
    QCOMPARE(field(a, 4, "CharacterJPGImage").toString(), QString("PA_M04_JPEG"));
    QVERIFY(!field(a, 4, "SharedPicture").toBool());

    // A repeat of a repeat in an earlier product: the literal text and the
    // first edits stay, an edit of another word joins them.
    QCOMPARE(field(b, 1, "SpecialAbilitiesText"), field(a, 3, "SpecialAbilitiesText"));
    QCOMPARE(field(b, 1, "AbilitiesMask1"), field(a, 3, "AbilitiesMask1"));
    QCOMPARE(field(b, 1, "AbilitiesMask2").toString(), QString("0x3"));
    QCOMPARE(field(b, 1, "CharacterJPGImage").toString(), QString("PB_M01_JPEG"));
    // B2 copies A2 with A2's overrides, including its suffixed name and Type 4.
    QCOMPARE(field(b, 2, "Name"), field(a, 2, "Name"));
    QCOMPARE(field(b, 2, "Type").toInt(), 4);
    QCOMPARE(field(b, 2, "CharacterJPGImage").toString(), QString("PA_SCOUT_JPEG"));
    // A2 drew PA_SCOUT_JPEG, so B2 reuses that picture and is marked shared.
    QVERIFY(field(b, 2, "SharedPicture").toBool());

    // A product may number on from an earlier one of the same Set text, and a
    // literal card may read one word otherwise.
    QJsonObject labelB = product("Pack A", "PA", "0x100",
                                 {QJsonObject{{"n", 5}, {"repeat", "Fixture 1"}, {"literalText", true},
                                              {"textEdit", QJsonObject{{"from", "save 11"}, {"to", "save 12"}}}}});
    // The display text is set here, as product() would otherwise give both products "Pack A".
    labelB.insert("setDisplay", "PA (B)");
    labelB.insert("firstNumber", 5);
    // A fresh folder keeps this run's outputs apart from the first run's, which are read again
    // below.
    QTemporaryDir again;
    const Run labels = runCardgen(again, baseGlossary(),
                                  {{"packs.json", QJsonObject{{"products", QJsonArray{product("Pack A", "PA", "0x100", packA), labelB}}}},
                                   {"fixture.json", firstPrintings()}});
    QVERIFY2(labels.exitCode == 0, qPrintable(labels.message));
    const QJsonArray both = readJson(again.filePath("out/catalogue/packs.json")).value("Products").toArray();
    const QJsonObject second = both[1].toObject();
    QCOMPARE(second.value("SetDisplay").toString(), QString("PA (B)"));
    const QJsonObject edited = second.value("Records").toArray()[0].toObject();
    QCOMPARE(edited.value("Number").toInt(), 5);
    const QString firstText = readJson(again.filePath("out/strings/catalogue_fixture_en.json")).value("strings").toObject().value("2501").toString();
    // The edit is only meaningful if the source text holds "save 11"; the next check needs it
    // there.
    QVERIFY(firstText.contains("save 11"));
    // The edited card is its source's text with that one replacement and no other change.
    QCOMPARE(edited.value("SpecialAbilitiesText").toString(), QString(firstText).replace("save 11", "save 12"));

    // The products' own strings: the one own record of Pack A at its id.
    const QJsonObject packStrings = readJson(dir.filePath("out/strings/catalogue_packs_en.json")).value("strings").toObject();
    QCOMPARE(packStrings.keys(), QStringList{"2103"});
}

void TestCardgen::refusesBrokenRepeats_data()
{
    QTest::addColumn<QJsonObject>("packs");
    QTest::addColumn<QString>("refusal");

    // "Fixture 9" names a record no input file holds.
    QTest::newRow("source nobody authored")
        << QJsonObject{{"products", QJsonArray{product("Pack A", "PA", "0x100", {QJsonObject{{"n", 1}, {"repeat", "Fixture 9"}}})}}}
        << QString("repeats Fixture 9, which no authored file holds");
    // A1 repeats A2 and A2 repeats A1, so neither ever reaches an authored record.
    QTest::newRow("repeats in a circle")
        << QJsonObject{{"products", QJsonArray{product("Pack A", "PA", "0x100",
                                                       {QJsonObject{{"n", 1}, {"repeat", "Pack A 2"}},
                                                        QJsonObject{{"n", 2}, {"repeat", "Pack A 1"}}})}}}
        << QString("go round in a circle");
    // m4 is not a mask key cardgen knows, unlike m1, m2 and ce above.
    QTest::newRow("unknown mask")
        << QJsonObject{{"products", QJsonArray{product("Pack A", "PA", "0x100",
                                                       {QJsonObject{{"n", 1}, {"repeat", "Fixture 1"},
                                                                    {"masks", QJsonObject{{"m4", "0x1"}}}}})}}}
        << QString("no mask named m4");
    // A file holding both "records" and "products" is refused whatever either holds.
    QTest::newRow("records and products in one file")
        << QJsonObject{{"records", QJsonArray{}}, {"products", QJsonArray{}}} << QString("either records or products");
    // The second "Pack A" lacks firstNumber, so it would number from 1 again, clashing with the
    // first.
    QTest::newRow("one product twice")
        << QJsonObject{{"products", QJsonArray{product("Pack A", "PA", "0x100", {QJsonObject{{"n", 1}, {"repeat", "Fixture 1"}}}),
                                                product("Pack A", "PA", "0x100", {})}}}
        << QString("the products named Pack A must number on from 1");
    // The first Pack A ends at Number 1, so a follower must start at 2; 3 leaves a gap.
    QJsonObject gap = product("Pack A", "PA", "0x100", {QJsonObject{{"n", 3}, {"repeat", "Fixture 1"}}});
    gap.insert("firstNumber", 3);
    QTest::newRow("a product numbering on with a gap")
        << QJsonObject{{"products", QJsonArray{product("Pack A", "PA", "0x100", {QJsonObject{{"n", 1}, {"repeat", "Fixture 1"}}}),
                                                gap}}}
        << QString("the products named Pack A must number on from 1");
    // Fixture 1's text contains no "Dodge", so the edit has nothing to replace.
    QTest::newRow("an edit of a text the card lacks")
        << QJsonObject{{"products", QJsonArray{product("Pack A", "PA", "0x100",
                                                       {QJsonObject{{"n", 1}, {"repeat", "Fixture 1"}, {"literalText", true},
                                                                    {"textEdit", QJsonObject{{"from", "Dodge"}, {"to", "Duck"}}}}})}}}
        << QString("the text edit must name a text the card holds once");
    // The same kind of edit without literalText is refused, because the card's text stays a
    // string-table id.
    QTest::newRow("an edit of a card from the string table")
        << QJsonObject{{"products", QJsonArray{product("Pack A", "PA", "0x100",
                                                       {QJsonObject{{"n", 1}, {"repeat", "Fixture 1"},
                                                                    {"textEdit", QJsonObject{{"from", "save"}, {"to", "roll"}}}}})}}}
        << QString("only a card kept as English text can be edited");
    // FX_M02_JPEG is the captain's own picture, so two records would draw it. cardgen accepts the
    // data and picgen refuses it in the test slot.
    QTest::newRow("one picture drawn twice")   // caught by picgen: checked below
        << QJsonObject{{"products", QJsonArray{product("Pack A", "PA", "0x100",
                                                       {QJsonObject{{"n", 1}, {"repeat", "Fixture 1"}, {"picture", "FX_M02_JPEG"}}})}}}
        << QString("two records draw the picture FX_M02_JPEG");
}

void TestCardgen::refusesBrokenRepeats()
{
    QFETCH(QJsonObject, packs);
    QFETCH(QString, refusal);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // fixture.json is passed first here; the packs file is the row's.
    Run run = runCardgen(dir, baseGlossary(), {{"fixture.json", firstPrintings()}, {"packs.json", packs}});
    // When cardgen accepts the data, picgen runs on its two outputs and its result replaces
    // cardgen's, so the drawing check's refusal is judged the same way.
    if (run.exitCode == 0) {
        // The data files are sound; the pictures are drawn from them.
        QProcess picgen;
        // The offscreen platform lets picgen draw without a display.
        picgen.setProcessEnvironment([] { auto e = QProcessEnvironment::systemEnvironment(); e.insert("QT_QPA_PLATFORM", "offscreen"); return e; }());
        picgen.start(qEnvironmentVariable("QUORVEX_BIN_DIR") + "/picgen",
                     {"--out", dir.filePath("jpeg"), "--qrc", dir.filePath("pictures.qrc"),
                      dir.filePath("out/catalogue/fixture.json"), dir.filePath("out/catalogue/packs.json")});
        QVERIFY2(picgen.waitForFinished(30000), qPrintable(picgen.errorString()));
        run = {picgen.exitCode(), QString::fromUtf8(picgen.readAllStandardError())};
    }
    // Every row must end in a refusal: a row cardgen and picgen both accept fails here with exit
    // code 0.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.message.contains(refusal), qPrintable(run.message));
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestCardgen)
#include "tst_Cardgen.moc"
