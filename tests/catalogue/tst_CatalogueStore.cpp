// The catalogue store: the one load order with the player's own files, and
// the news every window showing records relies on: a reload is announced
// while the old records still live, a removal before the record is freed.
#include "CatalogueTestSupport.h"
#include "catalogue/CatalogueStore.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include "tests/support/TestRunner.h"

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

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestCatalogueStore)
#include "tst_CatalogueStore.moc"
