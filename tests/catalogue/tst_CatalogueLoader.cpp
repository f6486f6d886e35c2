// How a loader builds its records: what it fetches and in which language,
// where the owned counts come from, what it leaves to the constructor, and
// that it only ever appends.
#include "CatalogueTestSupport.h"
#include "catalogue/CatalogueRecords.h"
#include "model/RegistryFunctions.h"
#include "platform/files/CompactBytes.h"

#include <QDir>
#include <QTemporaryDir>

#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace cattest;

namespace {

// Every value a loader sets, as text, so two records compare in one step
// and a difference names its field.
QStringList fields(const TMiniatureData& m)
{
    QStringList out = {m.Name, m.Faction, m.Set, m.SetDisplay, m.FlavorText, m.CharacterJPGImage,
                       m.SpecialAbilities, m.CommanderEffect, m.SquadSuggestions, m.Description};
    for (const QString& frame : m.AnimationFrames)
        out.append(frame);
    for (qint64 v : {qint64(m.InventoryCount), qint64(m.Damage), qint64(m.PlayCost), qint64(m.Attack),
                     qint64(m.HitPoints), qint64(m.Defense), qint64(m.ForcePoints), qint64(m.Type), qint64(m.Base),
                     qint64(m.Number), qint64(m.MiniID), qint64(m.UniqueIdentifier), qint64(m.SetID),
                     qint64(m.FactionID), qint64(m.ReinforcementsAvailable), qint64(m.IsAnimated)})
        out.append(QString::number(v));
    for (uint64_t v : {m.AbilitiesMask1, m.AbilitiesMask2, m.AbilitiesMask3, m.CEEligibility, m.CELeadership})
        out.append(QString::number(v, 16));
    return out;
}

// Whether the page holding `address` is mapped into this process now (the
// kernel's page map; its present bit is open to every process).
bool pageResident(const void* address)
{
    QFile map(QStringLiteral("/proc/self/pagemap"));
    if (!map.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const quint64 page = quint64(reinterpret_cast<quintptr>(address)) / 4096;
    quint64 entry = 0;
    if (!map.seek(qint64(page * 8)) || map.read(reinterpret_cast<char*>(&entry), 8) != 8)
        return false;
    return (entry >> 63) != 0;
}

// Answers like the main window, except for the ids it is told to lack.
class GappyTextSource : public TextSource {
public:
    explicit GappyTextSource(QSet<int> missing) : m_missing(std::move(missing)) {}
    QString GetLocalizedString(int id) override
    {
        const QString text = TextSource::GetLocalizedString(id);
        return m_missing.contains(id) ? QStringLiteral("Resource Error") : text;
    }

private:
    QSet<int> m_missing;
};

} // namespace

class TestCatalogueLoader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void absentListDoesNothing();
    void fetchesEachTextOnceInTheChosenLanguage_data();
    void fetchesEachTextOnceInTheChosenLanguage();
    void ownedCountsComeFromTheSetKey();
    void appendsAfterWhatTheListHolds();
    void missingTextsReadResourceError();
    void leavesConstructorValues();
    void compactFormLoadsAsTheDataFile();
    void damagedCompactFormFallsBackToTheDataFile();
    void wholeCompactFormIsWhatLoads();
    void recordsReadTheSameAfterTheirPagesAreReleased();
};

void TestCatalogueLoader::absentListDoesNothing()
{
    TextSource source;
    LoadCalderuneSet(&source, kMachine, nullptr);
    QVERIFY(source.fetched.isEmpty());
}

void TestCatalogueLoader::fetchesEachTextOnceInTheChosenLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("offset");
    QTest::newRow("English") << int(English) << 0;
    QTest::newRow("French") << int(French) << 10000;
    QTest::newRow("Spanish") << int(Spanish) << 20000;
}

void TestCatalogueLoader::fetchesEachTextOnceInTheChosenLanguage()
{
    QFETCH(int, language);
    QFETCH(int, offset);
    TextSource source(language);
    TMiniatureList list;
    LoadCalderuneSet(&source, kMachine, &list);
    QCOMPARE(list.Count(), 60);

    // The loader asks for the English ids, one per record in Number order; the
    // form shifts them.
    QList<int> expected;
    for (int n = 1; n <= 60; ++n)
        expected.append(2500 + n);
    QCOMPARE(source.fetched, expected);
    for (int n : {1, 13, 60}) {
        const TMiniatureData* m = list[n - 1];
        QCOMPARE(m->SpecialAbilities, qv::stringTableText(2500 + n + offset));
        if (offset)
            QVERIFY(m->SpecialAbilities != qv::stringTableText(2500 + n));
    }
    // Everything but the card text is English in every language.
    TextSource english;
    TMiniatureList englishList;
    LoadCalderuneSet(&english, kMachine, &englishList);
    QCOMPARE(list[12]->CommanderEffect, englishList[12]->CommanderEffect);
    QCOMPARE(list[12]->Description, englishList[12]->Description);
}

void TestCatalogueLoader::ownedCountsComeFromTheSetKey()
{
    WriteInventoryCount(kMachine, QStringLiteral("Calderune"), 7, 3);
    WriteInventoryCount(kMachine, QStringLiteral("Pellaric"), 8, 5);
    TextSource source;
    TMiniatureList first;
    LoadCalderuneSet(&source, kMachine, &first);
    QCOMPARE(first[6]->InventoryCount, 3);
    QCOMPARE(first[7]->InventoryCount, 0);   // another set's count is not this set's

    // A later load reads the counts afresh.
    WriteInventoryCount(kMachine, QStringLiteral("Calderune"), 7, 0);
    WriteInventoryCount(kMachine, QStringLiteral("Calderune"), 60, 2);
    TMiniatureList second;
    LoadCalderuneSet(&source, kMachine, &second);
    QCOMPARE(second[6]->InventoryCount, 0);
    QCOMPARE(second[59]->InventoryCount, 2);
    WriteInventoryCount(kMachine, QStringLiteral("Calderune"), 60, 0);
    WriteInventoryCount(kMachine, QStringLiteral("Pellaric"), 8, 0);
}

void TestCatalogueLoader::appendsAfterWhatTheListHolds()
{
    TMiniatureList list;
    auto* held = new TMiniatureData;
    held->Name = QStringLiteral("Held before the load");
    list.Add(held);
    TextSource source;
    LoadCalderuneSet(&source, kMachine, &list);
    LoadCalderuneSet(&source, kMachine, &list);
    QCOMPARE(list.Count(), 121);
    QCOMPARE(list[0], held);
    // Two loads give the same records in the same order.
    for (int i = 1; i <= 60; ++i) {
        QCOMPARE(list[i]->Number, i);
        QCOMPARE(list[i + 60]->MiniID, list[i]->MiniID);
        QCOMPARE(list[i + 60]->Name, list[i]->Name);
        QCOMPARE(list[i + 60]->SpecialAbilities, list[i]->SpecialAbilities);
    }
}

void TestCatalogueLoader::missingTextsReadResourceError()
{
    GappyTextSource source({2507});
    TMiniatureList list;
    LoadCalderuneSet(&source, kMachine, &list);
    QCOMPARE(list.Count(), 60);
    QCOMPARE(list[6]->SpecialAbilities, QStringLiteral("Resource Error"));
    QVERIFY(list[7]->SpecialAbilities.startsWith("<FONT SIZE=5>"));

    // Without a form nothing can be fetched; the records are still built.
    TMiniatureList orphans;
    LoadCalderuneSet(nullptr, kMachine, &orphans);
    QCOMPARE(orphans.Count(), 60);
    QCOMPARE(orphans[0]->SpecialAbilities, QStringLiteral("Resource Error"));
    QCOMPARE(orphans[0]->Name, list[0]->Name);
}

void TestCatalogueLoader::leavesConstructorValues()
{
    const TMiniatureData fresh;
    TextSource source;
    TMiniatureList list;
    // The machine name only goes to the owned-count reads.
    LoadCalderuneSet(&source, QStringLiteral("\\\\ElsewhereMachine"), &list);
    const TMiniatureData* plain = list[0];   // Number 1: no commander, Medium base, no Force
    QCOMPARE(plain->CommanderEffect, fresh.CommanderEffect);
    QCOMPARE(plain->CELeadership, uint64_t(0));
    QCOMPARE(plain->Base, 2);
    QCOMPARE(plain->ForcePoints, 0);
    QCOMPARE(plain->ReinforcementsAvailable, 0);
    QCOMPARE(plain->AbilitiesMask3, uint64_t(0));
    QCOMPARE(plain->MachineName, fresh.MachineName);
    QCOMPARE(plain->ApplicationDirectory, fresh.ApplicationDirectory);
    for (const TMiniatureData* m : {list[0], list[49]}) {
        QVERIFY(!m->IsAnimated);
        QCOMPARE(m->TotalInSet, 0);
        for (const QString& frame : m->AnimationFrames)
            QVERIFY(frame.isEmpty());
    }
    QCOMPARE(list[49]->ReinforcementsAvailable, 30);   // Number 50 sets what it has
    QCOMPARE(list[49]->Base, 4);
}

void TestCatalogueLoader::compactFormLoadsAsTheDataFile()
{
    // Each carried data file has its compact form beside it, and a load from
    // that form builds the very records a load from the text builds: a copy
    // of the text in a folder of its own has no compact form to read.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TextSource source;
    const QStringList compact = QDir(QStringLiteral(":/catalogue")).entryList({QStringLiteral("*.rec")});
    QVERIFY(compact.size() >= 15);
    int records = 0;
    for (const QString& name : compact) {
        const QString resource = QStringLiteral(":/catalogue/") + name.chopped(4) + QStringLiteral(".json");
        QVERIFY2(QFile::exists(resource), qPrintable(resource));
        const QString copy = dir.filePath(name.chopped(4) + QStringLiteral(".json"));
        QVERIFY(QFile::copy(resource, copy));
        QVERIFY(!QFile::exists(CompactCatalogueDataPath(copy)));
        TMiniatureList fromCompact, fromText;
        LoadCatalogueRecords(resource, &source, kMachine, &fromCompact);
        LoadCatalogueRecords(copy, &source, kMachine, &fromText);
        QVERIFY2(fromText.Count() > 0, qPrintable(name));
        QCOMPARE(fromCompact.Count(), fromText.Count());
        for (int i = 0; i < fromText.Count(); ++i)
            QCOMPARE(fields(*fromCompact[i]), fields(*fromText[i]));
        records += fromText.Count();
    }
    QVERIFY(records > 800);
}

void TestCatalogueLoader::damagedCompactFormFallsBackToTheDataFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile text(QStringLiteral(":/catalogue/calderune.json"));
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QByteArray json = text.readAll();
    const QByteArray whole = CompactCatalogueData(json);
    struct Case {
        const char* name;
        QByteArray compact;
    };
    const QList<Case> cases = {
        {"cut short", whole.left(whole.size() / 2)},
        {"trailing bytes", whole + QByteArray("\0\0\0\0", 4)},
        {"other version", QByteArray(whole).replace(4, 1, "\x7f")},
        {"empty", QByteArray()},
    };
    TextSource source;
    for (const Case& c : cases) {
        // A file name of its own per case: each data file is decoded once per run.
        const QString path = dir.filePath(QString::fromLatin1(c.name).replace(' ', '_') + QStringLiteral(".json"));
        writeFile(path, json);
        writeFile(CompactCatalogueDataPath(path), c.compact);
        TMiniatureList list;
        LoadCatalogueRecords(path, &source, kMachine, &list);
        QVERIFY2(list.Count() == 60, c.name);
        QCOMPARE(list[59]->Number, 60);
        QCOMPARE(list[59]->Set, QStringLiteral("Calderune"));
    }
}

void TestCatalogueLoader::wholeCompactFormIsWhatLoads()
{
    // A whole compact form is read instead of the data file beside it: here
    // it names the first record differently, and the load shows that name.
    // A reader that refused every compact form would parse the text on each
    // start and show the text's name.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile text(QStringLiteral(":/catalogue/calderune.json"));
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QByteArray json = text.readAll();
    const QString path = dir.filePath(QStringLiteral("calderune.json"));
    writeFile(path, json);

    TextSource source;
    TMiniatureList fromText;
    LoadCatalogueRecords(path, &source, kMachine, &fromText);
    QVERIFY(fromText.Count() == 60);
    const QByteArray name = fromText[0]->Name.toUtf8();
    const QByteArray quoted = '"' + name + '"';
    QVERIFY(json.contains(quoted));
    const QByteArray renamed = QByteArray(json).replace(quoted, '"' + name + " of the compact form\"");

    const QString copy = dir.filePath(QStringLiteral("calderune_copy.json"));
    writeFile(copy, json);
    writeFile(CompactCatalogueDataPath(copy), CompactCatalogueData(renamed));
    TMiniatureList list;
    LoadCatalogueRecords(copy, &source, kMachine, &list);
    QCOMPARE(list.Count(), 60);
    QCOMPARE(list[0]->Name, fromText[0]->Name + QStringLiteral(" of the compact form"));
}

void TestCatalogueLoader::recordsReadTheSameAfterTheirPagesAreReleased()
{
    // The texts of a carried set point into the program's data, whose pages
    // a start hands back once it has loaded: the records must read the same
    // afterwards, their pages coming back from the file.
    TextSource source;
    TMiniatureList list;
    LoadCatalogueRecords(QStringLiteral(":/catalogue/calderune.json"), &source, kMachine, &list);
    QCOMPARE(list.Count(), 60);
    QStringList before;
    for (const auto& m : list)
        for (const QString& field : fields(*m))
            before.append(QString(field.constData(), field.size()));   // a copy of its own
    QByteArray bytes;
    bool inPlace = false;
    QVERIFY(qv::builtFileBytes(QStringLiteral(":/catalogue/calderune.rec"), &bytes, &inPlace));
    QVERIFY(inPlace);
    const char* middle = bytes.constData() + bytes.size() / 2;
    QCOMPARE(*middle, *middle);   // read, so that its page is in
    QVERIFY(pageResident(middle));

    qv::releaseCarriedPages();
    QVERIFY(!pageResident(middle));
    QStringList after;
    for (const auto& m : list)
        after += fields(*m);
    QCOMPARE(after, before);
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestCatalogueLoader)
#include "tst_CatalogueLoader.moc"
