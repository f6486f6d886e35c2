// The media viewer on the carried maps and tiles, with the resource library
// the build makes: every row's picture is shown, maps stretched to the
// panel and tiles at their own size.
#include "catalogue/CatalogueStore.h"
#include "collection/MediaBox.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TListView.h"
#include "tests/support/WidgetTestSupport.h"

#include <QLabel>
#include <QToolButton>
#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

class TestMediaBoxCatalogue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QByteArray bin = qgetenv("QUORVEX_BIN_DIR");
        QVERIFY(!bin.isEmpty());
        qputenv("QUORVEX_APPDIR", bin);
        qv::setDialogScript({});
    }

    void showsEveryMapAndTileWithItsPicture()
    {
        CatalogueStore store;
        CatalogueOptions options;
        options.MachineName = QStringLiteral("\\\\LocalMachine");
        store.Reload(options);

        TMediaBox box(nullptr);
        bool ran = false;
        qvtest::whileModal([&](QWidget* modal) {
            ran = true;
            auto* list = modal->findChild<TListView*>(QStringLiteral("TheListView"));
            auto* image = modal->findChild<QLabel*>(QStringLiteral("TheMediaImage"));
            QVERIFY(list && image);
            QCOMPARE(list->RowCount(), 123);
            // The first row, a map, is focused and its picture fills the panel.
            QCOMPARE(list->currentItem()->text(TMediaBox::NumberColumn), QStringLiteral("1"));
            QCOMPARE(list->currentItem()->text(TMediaBox::TypeColumn), QStringLiteral("Map"));
            QVERIFY(!image->pixmap().isNull());
            QVERIFY(image->hasScaledContents());

            // Every row shows a picture of its own.
            qint64 previous = image->pixmap().cacheKey();
            for (int row = 1; row < list->RowCount(); ++row) {
                list->SelectAndFocus(row);
                const QString number = list->Row(row)->text(TMediaBox::NumberColumn);
                QVERIFY2(!image->pixmap().isNull(), qPrintable(number));
                QVERIFY2(image->pixmap().cacheKey() != previous, qPrintable(number));
                QCOMPARE(image->hasScaledContents(), list->Row(row)->text(TMediaBox::TypeColumn) == "Map");
                previous = image->pixmap().cacheKey();
            }

            QTest::mouseClick(modal->findChild<QToolButton*>(QStringLiteral("MapsButton")), Qt::LeftButton);
            QCOMPARE(list->RowCount(), 60);
            QTest::mouseClick(modal->findChild<QToolButton*>(QStringLiteral("TilesButton")), Qt::LeftButton);
            QCOMPARE(list->RowCount(), 63);
            QCOMPARE(list->currentItem()->text(TMediaBox::NumberColumn), QStringLiteral("17"));
            QVERIFY(!image->pixmap().isNull());
            QVERIFY(!image->hasScaledContents());
        });
        box.Execute(QStringLiteral("\\\\LocalMachine"), store);
        QVERIFY(ran);
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TestMediaBoxCatalogue)
#include "tst_mediabox_catalogue.moc"
