// The card generator stops the build on data that would print one ability
// two ways: a name with two rules texts (in any language, in any glossary
// section), an ability written inside a record instead of the glossary, and
// a card-only ability without the Spanish wording a translated set needs.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestCardgen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusesAmbiguousData_data();
    void refusesAmbiguousData();
};

namespace {

QJsonArray pair(const char* name, const char* rule) { return QJsonArray{QString::fromUtf8(name), QString::fromUtf8(rule)}; }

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
    QJsonObject labels;
    for (const char* l : {"en", "fr", "es"})
        labels.insert(l, QJsonObject{{"special", "S"}, {"none", "N"}, {"forcePowers", "FP"}, {"force", "F"}, {"commander", "C"}});
    return QJsonObject{
        {"labels", labels},
        {"roles", QJsonObject{{"Unique", "1:1"}, {"Non-Unique", "1:2"}, {"Commander Effect", "1:4"}, {"Force Powers", "1:8"},
                              {"Follower", "2:17"}, {"Living", "2:41"}, {"Non-Living", "2:42"}}},
        {"traits", QJsonObject{}},
        {"groups", QJsonObject{{"Allies", "0x1"}}},
        {"abilities", QJsonObject{{"evade", entry("1:10", pair("Evade", "When hit, save 11: no damage"),
                                                  pair("Esquive", "Quand il est touché, sauvegarde 11\u00a0: aucun dégât"),
                                                  pair("Evasión", "Al recibir un impacto, salvación 11: ningún daño"))}}},
        {"powers", QJsonObject{}},
    };
}

bool writeJson(const QString& path, const QJsonObject& o)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(QJsonDocument(o).toJson()) > 0;
}

} // namespace

void TestCardgen::refusesAmbiguousData_data()
{
    QTest::addColumn<QJsonObject>("glossary");
    QTest::addColumn<QJsonArray>("abilities");   // of the one record
    QTest::addColumn<bool>("spanish");
    QTest::addColumn<QString>("refusal");        // empty: the build goes on

    const QJsonObject base = baseGlossary();
    QTest::newRow("plain card") << base << QJsonArray{"evade"} << true << QString();

    // A card-only ability may share its name with nothing else.
    QJsonObject own = base;
    own.insert("cardAbilities", QJsonObject{{"luck", entry(nullptr, pair("Luck", "Reroll one roll"),
                                                             pair("Chance", "Relancez un jet"), QJsonArray())}});
    QTest::newRow("card ability in an untranslated set") << own << QJsonArray{"evade", "luck"} << false << QString();
    QTest::newRow("card ability without Spanish in a translated set")
        << own << QJsonArray{"luck"} << true << QString("no Spanish wording");

    QJsonObject twoEnglish = own;
    twoEnglish.insert("cardAbilities",
                      QJsonObject{{"luck", entry(nullptr, pair("Evade", "Reroll one roll"), pair("Chance", "Relancez"), QJsonArray())}});
    QTest::newRow("English name with two texts") << twoEnglish << QJsonArray{"evade"} << false
                                                << QString("'Evade' (en) has two texts");

    QJsonObject twoFrench = own;
    twoFrench.insert("cardAbilities",
                     QJsonObject{{"luck", entry(nullptr, pair("Luck", "Reroll one roll"), pair("Esquive", "Relancez"), QJsonArray())}});
    QTest::newRow("French name with two texts") << twoFrench << QJsonArray{"evade"} << false
                                               << QString("'Esquive' (fr) has two texts");

    // The same name and text twice is one wording, not two.
    QJsonObject sameTwice = own;
    sameTwice.insert("cardAbilities",
                     QJsonObject{{"dodge", entry(nullptr, pair("Evade", "When hit, save 11: no damage"),
                                                 pair("Esquive", "Quand il est touché, sauvegarde 11\u00a0: aucun dégât"), QJsonArray())}});
    QTest::newRow("same wording twice") << sameTwice << QJsonArray{"dodge"} << false << QString();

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

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QJsonObject record{{"n", 1}, {"name", "Fen Lookout"}, {"faction", "Orrinth"}, {"rarity", 1},
                             {"cost", 5}, {"hp", 10}, {"def", 12}, {"atk", 3}, {"dmg", 10},
                             {"abilities", abilities}, {"flavor", ""}, {"description", "d"}, {"suggestions", "s"}};
    const QJsonObject set{{"set", "Fixture"}, {"pictureCode", "FX"}, {"setId", "0x1"},
                          {"textIds", QJsonObject{{"first", 2501}, {"step", 1}}}, {"spanish", spanish},
                          {"records", QJsonArray{record}}};
    QVERIFY(writeJson(dir.filePath("glossary.json"), glossary));
    QVERIFY(writeJson(dir.filePath("cast.json"), QJsonObject{{"records", QJsonObject{}}}));
    QVERIFY(writeJson(dir.filePath("fixture.json"), set));

    QProcess cardgen;
    cardgen.start(qEnvironmentVariable("QUORVEX_BIN_DIR") + "/cardgen",
                  {"--glossary", dir.filePath("glossary.json"), "--cast", dir.filePath("cast.json"), "--out",
                   dir.filePath("out"), dir.filePath("fixture.json")});
    QVERIFY2(cardgen.waitForFinished(30000), qPrintable(cardgen.errorString()));
    const QString message = QString::fromUtf8(cardgen.readAllStandardError());
    if (refusal.isEmpty()) {
        QVERIFY2(cardgen.exitCode() == 0, qPrintable(message));
        QVERIFY(QFile::exists(dir.filePath("out/catalogue/fixture.json")));
    } else {
        QCOMPARE(cardgen.exitCode(), 1);
        QVERIFY2(message.contains(refusal), qPrintable(message));
        QVERIFY(!QFile::exists(dir.filePath("out/catalogue/fixture.json")));
    }
}

QTEST_GUILESS_MAIN(TestCardgen)
#include "tst_Cardgen.moc"
