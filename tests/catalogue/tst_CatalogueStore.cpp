// The catalogue store: the one load order with the player's own files, and
// the news every window showing records relies on: a reload is announced
// while the old records still live, a removal before the record is freed.
#include "CatalogueTestSupport.h"
#include "catalogue/CatalogueStore.h"
#include "model/MiniatureList.h"
#include "model/RegistryFunctions.h"
#include "platform/store/Registry.h"
#include "tests/support/StoreFaults.h"
#include "tests/support/WholeTextOrder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include "tests/support/TestRunner.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace QV_UNIT {

using namespace cattest;

namespace {

// A folder with one set-data file of two records and a custom-miniature file
// of one.
QString playerFolder()
{
    const QString dir = qEnvironmentVariable("QUORVEX_TEST_WORKDIR", QDir::tempPath() + "/qv-store") + "/player/";
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    writeFile(dir + "harbour.qvx",
              "[Set Data]\nTotalInSet=12\n\n"
              "[Quay Lantern]\nName=Quay Lantern\nSet=Yarlonde\nNumber=1\nMiniID=900001\n\n"
              "[Tide Clerk]\nName=Tide Clerk\nSet=Yarlonde\nNumber=2\nMiniID=900002\n");
    writeFile(dir + "QuorvexCustoms.ini",
              "[Brannoc Fell]\nName=Brannoc Fell\nSet=Custom\nNumber=1\nFaction=Orrinth\n");
    return dir;
}

int catalogueSize()
{
    TMiniatureList list;
    loadCatalogue(nullptr, kMachine, &list);
    return list.Count();
}

} // namespace

class TestCatalogueStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void playerFilesFollowTheCatalogue_data();
    void playerFilesFollowTheCatalogue();
    void reloadIsAnnouncedWhileTheOldRecordsLive();
    void changesAndRemovalsAreAnnounced();
    void countsReadBeforeTheStoreOpenedAreMarked_data();
    void countsReadBeforeTheStoreOpenedAreMarked();
    void leftOutMiniaturesAreWhatTheCatalogueLeavesOut_data();
    void leftOutMiniaturesAreWhatTheCatalogueLeavesOut();
    void shippedCatalogueSortsAsByWholeTexts();
    void reloadStampsTheCustomFileItRead();
};

void TestCatalogueStore::playerFilesFollowTheCatalogue_data()
{
    QTest::addColumn<bool>("withFolder");
    QTest::addColumn<bool>("excludeCustoms");
    QTest::addColumn<QStringList>("tail");
    const QStringList sets{"Quay Lantern", "Tide Clerk"};
    QTest::newRow("no folder") << false << false << QStringList();
    QTest::newRow("set data, then customs") << true << false << (sets + QStringList{"Brannoc Fell"});
    QTest::newRow("customs excluded") << true << true << sets;
}

void TestCatalogueStore::playerFilesFollowTheCatalogue()
{
    QFETCH(bool, withFolder);
    QFETCH(bool, excludeCustoms);
    QFETCH(QStringList, tail);
    CatalogueOptions options;
    options.MachineName = kMachine;
    options.ExcludeCustoms = excludeCustoms;
    if (withFolder)
        options.DataDir = playerFolder();
    TMiniatureList minis;
    TStarshipList ships;
    TMediaList media;
    LoadCatalogue(options, minis, ships, media);
    const int carried = catalogueSize();
    QVERIFY(carried > 0);
    QCOMPARE(minis.Count(), carried + int(tail.size()));
    // The set-data records stand after the character sets, before the pack
    // records; the customs after the pack records.
    QStringList player;
    int firstPack = -1, lastPack = -1;
    for (int i = 0; i < minis.Count(); ++i) {
        const TMiniatureData* m = minis[i];
        if (m->Set == QLatin1String("Ulmacor"))
            firstPack = i;
        if (m->Set == QLatin1String("The Nethrisse Map Packs"))
            lastPack = i;
        if (m->Set == QLatin1String("Yarlonde")) {
            player << m->Name;
            QVERIFY2(firstPack < 0, qPrintable(m->Name + " after the packs"));
        } else if (m->Set == QLatin1String("Custom")) {
            player << m->Name;
            QVERIFY2(lastPack >= 0 && lastPack < i, qPrintable(m->Name + " before the packs"));
        }
    }
    QVERIFY(firstPack >= 0);
    QCOMPARE(player, tail);
}

void TestCatalogueStore::reloadIsAnnouncedWhileTheOldRecordsLive()
{
    CatalogueStore store;
    CatalogueOptions options;
    options.MachineName = kMachine;
    options.DataDir = playerFolder();
    store.Reload(options);
    const int before = store.Miniatures().Count();
    QVERIFY(before > 0);

    // A window holding one row of the store's records.
    TMiniatureData* held = store.Miniatures()[0];
    QStringList events;
    QString heldNameAtAnnouncement;
    connect(&store, &CatalogueStore::aboutToReload, this, [&] {
        events << "aboutToReload";
        // The record is still there to be let go of.
        QCOMPARE(store.Miniatures().IndexOf(held), 0);
        heldNameAtAnnouncement = held->Name;
        held = nullptr;
    });
    connect(&store, &CatalogueStore::reloaded, this, [&] {
        events << "reloaded";
        held = store.Miniatures()[0];
    });

    options.ExcludeCustoms = true;
    store.Reload(options);
    QCOMPARE(events, (QStringList{"aboutToReload", "reloaded"}));
    QVERIFY(!heldNameAtAnnouncement.isEmpty());
    QVERIFY(held);
    QCOMPARE(store.Miniatures().Count(), before - 1);
    QVERIFY(store.Options().ExcludeCustoms);
    QCOMPARE(store.Options().DataDir, options.DataDir);
}

void TestCatalogueStore::changesAndRemovalsAreAnnounced()
{
    CatalogueStore store;
    CatalogueOptions options;
    options.MachineName = kMachine;
    options.DataDir = playerFolder();
    store.Reload(options);
    TMiniatureData* custom = store.Miniatures()[store.Miniatures().Count() - 1];
    QCOMPARE(custom->Name, QString("Brannoc Fell"));

    QList<TMiniatureData*> changed;
    connect(&store, &CatalogueStore::miniatureChanged, this, [&](TMiniatureData* r) { changed << r; });
    store.NotifyMiniatureChanged(custom);
    store.NotifyMiniatureChanged(nullptr);
    QCOMPARE(changed, QList<TMiniatureData*>{custom});

    int removals = 0;
    connect(&store, &CatalogueStore::miniatureAboutToBeRemoved, this, [&](TMiniatureData* r) {
        ++removals;
        QCOMPARE(r, custom);
        QVERIFY(store.Miniatures().IndexOf(r) >= 0);   // still readable here
        QCOMPARE(r->Name, QString("Brannoc Fell"));
    });
    const int count = store.Miniatures().Count();
    QVERIFY(store.RemoveMiniature(custom));
    QCOMPARE(store.Miniatures().Count(), count - 1);
    // A record not (or no longer) in the store is left alone, unannounced.
    TMiniatureData stranger;
    QVERIFY(!store.RemoveMiniature(&stranger));
    QVERIFY(!store.RemoveMiniature(nullptr));
    QCOMPARE(removals, 1);
}

namespace {

// The texts of the load; the first text asked for runs `first` once, so a
// test can change the store while the load is under way.
class HookedTexts : public TextSource {
public:
    std::function<void()> first;
    QString GetLocalizedString(int id) override
    {
        if (first)
            std::exchange(first, {})();
        return TextSource::GetLocalizedString(id);
    }
};

} // namespace

void TestCatalogueStore::countsReadBeforeTheStoreOpenedAreMarked_data()
{
    QTest::addColumn<bool>("shutAtStart");
    QTest::addColumn<bool>("backInsideTheLoad");
    QTest::addColumn<bool>("markedShut");
    QTest::newRow("open throughout") << false << false << false;
    QTest::newRow("shut throughout") << true << false << true;
    QTest::newRow("back inside the load") << true << true << true;
}

void TestCatalogueStore::countsReadBeforeTheStoreOpenedAreMarked()
{
    // A count read before the store opened is 0 whatever is stored: the
    // next change on top of it would write 1 over a stored 4. Such counts
    // are marked, however the store stands when the load ends, and a
    // reread brings the stored ones.
    QFETCH(bool, shutAtStart);
    QFETCH(bool, backInsideTheLoad);
    QFETCH(bool, markedShut);
    QTemporaryDir scratch;
    std::optional<qvtest::ShutStore> shut;
    if (shutAtStart) {
        shut.emplace(scratch.path());
        QVERIFY(shut->isShut());
    }
    TMiniatureList probe;
    loadCatalogue(nullptr, kMachine, &probe);
    const TMiniatureData* first = probe[0];
    const QString set = first->Set;
    const int number = first->Number;
    const auto storeCount = [&](const QString& path) {
        qv::RegistryStore other(path);
        QVERIFY(other.writeValue(QString::fromLatin1(InventoryKeyPath) + QLatin1Char('\\') + set,
                                 QString::number(number), qv::RegDword, qv::regDwordData(4)));
    };
    if (!shutAtStart)
        storeCount(qv::RegistryStore::instance().path());

    HookedTexts texts;
    if (backInsideTheLoad)
        texts.first = [&] {
            QVERIFY(shut->comeBack());
            storeCount(shut->storePath());
            QVERIFY(qv::RegistryStore::instance().ensureOpen());
        };
    CatalogueStore store;
    CatalogueOptions options;
    options.MachineName = kMachine;
    options.Texts = &texts;
    store.Reload(options);
    QVERIFY(!texts.first);
    for (CountedList list : {CountedList::Miniatures, CountedList::Starships, CountedList::Media})
        QCOMPARE(store.CountsReadWhileShut(list), markedShut);
    TMiniatureData* record = store.Miniatures()[0];
    QCOMPARE(record->Set, set);
    QCOMPARE(record->Number, number);
    if (!backInsideTheLoad && shutAtStart)
        return;
    QCOMPARE(record->InventoryCount, markedShut ? 0 : 4);
    store.RereadCounts(CountedList::Miniatures);
    QVERIFY(!store.CountsReadWhileShut(CountedList::Miniatures));
    QCOMPARE(record->InventoryCount, 4);
    QVERIFY(WriteInventoryCount(kMachine, set, number, 0));
}

void TestCatalogueStore::leftOutMiniaturesAreWhatTheCatalogueLeavesOut_data()
{
    QTest::addColumn<bool>("promos");
    QTest::addColumn<bool>("tavrelline");
    QTest::addColumn<bool>("customs");
    QTest::newRow("the defaults") << true << true << false;
    QTest::newRow("everything loaded") << false << false << false;
    QTest::newRow("everything excluded") << true << true << true;
    QTest::newRow("customs alone") << false << false << true;
}

void TestCatalogueStore::leftOutMiniaturesAreWhatTheCatalogueLeavesOut()
{
    // A squad keeps members of the collections a setting leaves out; their
    // records, read here, and the catalogue loaded under the same options
    // hold every miniature once, whatever is excluded. The set-data files
    // are in the catalogue or nowhere.
    QFETCH(bool, promos);
    QFETCH(bool, tavrelline);
    QFETCH(bool, customs);
    CatalogueOptions options;
    options.MachineName = kMachine;
    options.DataDir = playerFolder();
    options.ExcludePromos = promos;
    options.ExcludeTavrelline = tavrelline;
    options.ExcludeCustoms = customs;
    const auto idsOf = [](const TMiniatureList& list) {
        QList<int> ids;
        for (const auto& r : list)
            ids << r->MiniID;
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    TMiniatureList loaded, leftOut, whole;
    TStarshipList ships;
    TMediaList media;
    LoadCatalogue(options, loaded, ships, media);
    LoadLeftOutMiniatures(options, leftOut);
    options.ExcludePromos = options.ExcludeTavrelline = options.ExcludeCustoms = false;
    LoadCatalogue(options, whole, ships, media);
    QCOMPARE(leftOut.Count(), (promos ? 71 : 0) + (tavrelline ? 20 : 0) + (customs ? 1 : 0));
    QCOMPARE(loaded.Count() + leftOut.Count(), whole.Count());
    QList<int> both = idsOf(loaded) + idsOf(leftOut);
    std::sort(both.begin(), both.end());
    QCOMPARE(both, idsOf(whole));
}

// The lists sort a text column by a key made once per row, of a bounded
// part of the text: the whole shipped catalogue takes the very order that
// comparing its whole texts two by two gave, by every text column, both ways.
void TestCatalogueStore::shippedCatalogueSortsAsByWholeTexts()
{
    CatalogueOptions options;
    options.MachineName = kMachine;
    options.ExcludePromos = false;
    options.ExcludeTavrelline = false;
    TMiniatureList minis;
    TStarshipList ships;
    TMediaList media;
    LoadCatalogue(options, minis, ships, media);
    QVERIFY(minis.Count() > 800);
    for (int column : {MiniatureColumn::Set, MiniatureColumn::Name, MiniatureColumn::Faction, MiniatureColumn::HPC}) {
        QList<const TMiniatureData*> rows;
        MiniatureTextOrder order;
        for (const auto& m : minis) {
            rows << m.get();
            order.Add(m.get(), MiniatureRowText(*m, column));
        }
        for (bool descending : {false, true}) {
            QList<const TMiniatureData*> before = rows, after = rows;
            std::stable_sort(before.begin(), before.end(), [&](const TMiniatureData* a, const TMiniatureData* b) {
                const int c = qvtest::compareWholeTexts(MiniatureRowText(*a, column), MiniatureRowText(*b, column));
                return descending ? c > 0 : c < 0;
            });
            std::stable_sort(after.begin(), after.end(), [&](const TMiniatureData* a, const TMiniatureData* b) {
                const int c = order.Compare(a, b);
                return descending ? c > 0 : c < 0;
            });
            QVERIFY2(before == after, qPrintable(QStringLiteral("column %1").arg(column)));
        }
    }
}

// A reload reads the custom file once and keeps the stamp of the very bytes
// it read; with customs excluded it keeps none.
void TestCatalogueStore::reloadStampsTheCustomFileItRead()
{
    const QString dir = playerFolder();
    CatalogueStore store;
    CatalogueOptions options;
    options.MachineName = kMachine;
    options.DataDir = dir;
    store.Reload(options);
    QVERIFY(store.CustomFile().Known && store.CustomFile().Exists);
    QCOMPARE(store.CustomFile(), ReadCustomFileStamp(dir));
    options.ExcludeCustoms = true;
    store.Reload(options);
    QCOMPARE(store.CustomFile(), CustomFileStamp{});
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestCatalogueStore)
#include "tst_CatalogueStore.moc"
