// The one miniature card of the program in the shapes its windows ask for:
// how it goes on after a picture that cannot be loaded, how it writes the
// number, and where its text panel sits with and without the grey frame.
#include "ui/MiniatureCard.h"

#include "platform/widgets/Dialogs.h"
#include "platform/markup/THtmlLite.h"
#include "ui/CardStyle.h"

#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QTemporaryDir>
#include <QTest>
#include "model/Utilities.h"
#include "tests/support/CostlyPictures.h"
#include "tests/support/Watchdog.h"
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {

MiniatureCardParts listWindowParts()
{
    MiniatureCardParts parts;
    parts.AbilitiesOval = false;
    parts.SignedNumber = true;
    parts.EndFillOnBadPicture = false;
    return parts;
}

} // namespace

class TestMiniatureCard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qv::setDialogScript({}); }
    void cleanupTestCase() { qv::clearDialogScript(); }

    // A custom record whose picture file is no JPEG: the error box shows
    // once either way; one card keeps the statistics it had, the other
    // shows the whole record without a picture.
    void brokenPicture_data()
    {
        QTest::addColumn<bool>("endFill");
        QTest::newRow("ends the fill") << true;
        QTest::newRow("goes on without it") << false;
    }

    void brokenPicture()
    {
        QFETCH(bool, endFill);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("no picture here");
        f.close();

        MiniatureCardParts parts;
        parts.EndFillOnBadPicture = endFill;
        TMiniatureCard card(nullptr, parts);
        TMiniatureData record;
        record.Name = QStringLiteral("Orla Marrowind");
        record.Faction = QStringLiteral("aldrevin");
        record.Number = 4;
        record.HitPoints = 30;
        record.IsCustom = true;
        record.CharacterJPGImage = broken;

        qv::clearShownBoxes();
        QVERIFY(!card.ShowRecord(record, nullptr, QStringLiteral("<B>Steady</B>")));
        QCOMPARE(qv::shownBoxes().size(), 1);
        QCOMPARE(card.TheNameBox->text(), record.Name);
        QVERIFY(card.TheCharacterImage->pixmap().isNull());
        const QColor faction = ColorFromBgr(FactionColorTable(record.Faction).Color);
        const QColor empty = ColorFromBgr(FactionStyle().Color);
        if (endFill) {
            QCOMPARE(card.TheHitPointsBox->text(), EmptyHitPointsText());
            QCOMPARE(card.TheStatsShape->BrushColor(), empty);
        } else {
            QCOMPARE(card.TheHitPointsBox->text(), CardHitPointsText(30));
            QCOMPARE(card.TheStatsShape->BrushColor(), faction);
            QCOMPARE(card.TheSetNumberBox->palette().color(QPalette::Window), faction);
            QVERIFY(!card.TheFactionImage->pixmap().isNull());
        }
    }

    // A custom record's picture file that would cost far more than its
    // bytes: the card tells why it shows no picture rather than decode for
    // minutes or take hundreds of megabytes; a large picture decoded in one
    // pass is shown, as large as the card's place.
    void costlyPicture_data()
    {
        QTest::addColumn<QByteArray>("jpeg");
        QTest::addColumn<QString>("message");   // empty: shown
        QTest::addColumn<QSize>("shownSize");
        QTest::newRow("a progressive picture") << qvtest::encodedJpeg(QSize(200, 150), true) << QString()
                                               << QSize(200, 150);
        QTest::newRow("a scan of 20 bytes repeated 40000 times")
            << qvtest::slowScansJpeg(40000)
            << QStringLiteral("Cannot show %1: a picture of 40006 scans takes too long to show.") << QSize();
        QTest::newRow("progressive, claiming 5792 by 5792")
            << qvtest::withFrameSize(qvtest::encodedJpeg(QSize(724, 724), true), 5792, 5792)
            << QStringLiteral("Cannot show %1: a picture of 5792 by 5792 pixels is too large to show.") << QSize();
        QTest::newRow("in one pass, 2896 by 1448")
            << qvtest::encodedJpeg(QSize(2896, 1448), false) << QString() << QSize(336, 168);
        QTest::newRow("in one pass, a scan for each component, claiming 5792 by 5792")
            << qvtest::withFrameSize(qvtest::componentsInScansOfTheirOwn(QSize(724, 724)), 5792, 5792)
            << QStringLiteral("Cannot show %1: a picture of 5792 by 5792 pixels is too large to show.") << QSize();
        QTest::newRow("64 scans over 5784 by 5784")
            << qvtest::withScanRepeated(
                   qvtest::withFrameSize(qvtest::plainProgressiveJpeg(QSize(724, 724)), 5784, 5784), 1, 58)
            << QStringLiteral("Cannot show %1: a picture of 5784 by 5784 pixels in 64 scans takes too long to show.")
            << QSize();
        QTest::newRow("250 segments of camera data of 64 KB")
            << qvtest::withCameraData(qvtest::encodedJpeg(QSize(640, 480), false), 250, 65535)
            << QStringLiteral("Cannot show %1: a picture carrying 16000 KB of comments, camera data and colour "
                              "profiles is too large to show.")
            << QSize();
    }
    void costlyPicture()
    {
        QFETCH(QByteArray, jpeg);
        QFETCH(QString, message);
        QFETCH(QSize, shownSize);
        QVERIFY(!jpeg.isEmpty());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("sent by a friend [1] = ß.jpg"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(jpeg) == jpeg.size());
        f.close();

        TMiniatureCard card(nullptr, listWindowParts());
        card.resize(400, 600);
        card.layout()->activate();
        TMiniatureData record;
        record.Name = QStringLiteral("Tessaly Marrowind");
        record.Faction = QStringLiteral("aldrevin");
        record.IsCustom = true;
        record.CharacterJPGImage = path;
        qv::clearShownBoxes();
        bool shown = false;
        {
            const qvtest::Watchdog watchdog(20, QTest::currentDataTag());
            shown = card.ShowRecord(record, nullptr, QString());
        }
        if (message.isEmpty()) {
            QVERIFY(shown);
            QVERIFY(qv::shownBoxes().isEmpty());
            QCOMPARE(card.TheCharacterImage->pixmap().size(), shownSize);
            return;
        }
        QVERIFY(!shown);
        QCOMPARE(qv::shownBoxes().size(), 1);
        QCOMPARE(qv::shownBoxes().first().text, message.arg(path));
        QVERIFY(card.TheCharacterImage->pixmap().isNull());
    }

    void numberBeforeTheSetSize_data()
    {
        QTest::addColumn<bool>("signedNumber");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("shown");
        QTest::newRow("unsigned") << false << 12 << "12/0";
        QTest::newRow("signed") << true << 12 << "12/0";
        QTest::newRow("unsigned, below zero") << false << -1 << "4294967295/0";
        QTest::newRow("signed, below zero") << true << -1 << "-1/0";
    }

    void numberBeforeTheSetSize()
    {
        QFETCH(bool, signedNumber);
        QFETCH(int, number);
        QFETCH(QString, shown);
        MiniatureCardParts parts;
        parts.SignedNumber = signedNumber;
        TMiniatureCard card(nullptr, parts);
        TMiniatureData record;
        record.Name = QStringLiteral("Brannoc Vell");
        record.Number = number;
        record.IsCustom = true;   // no picture file: an empty picture
        QVERIFY(card.ShowRecord(record, nullptr, QString()));
        QCOMPARE(card.TheSetNumberBox->text(), shown);
    }

    // The text panel sits inside the grey frame on the catalogue's card and
    // fills the card under the statistics where a list window has no frame;
    // a card without its own text leaves the panel empty for the window.
    void panelPlaces()
    {
        TMiniatureCard framed;
        framed.resize(400, 600);
        framed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&framed));
        const int w = framed.TheCardPanel->width();
        QCOMPARE(framed.TheAbilitiesPanel->geometry().topLeft(), QPoint(14, 124));
        QCOMPARE(framed.TheAbilitiesOval->geometry(), QRect(4, 114, w - 8, framed.TheCardPanel->height() - 118));
        QVERIFY(framed.TheCreditLabel1);

        MiniatureCardParts parts = listWindowParts();
        parts.AbilityText = false;
        parts.Credit.clear();
        parts.StatLabels = QStringList{"TheFirstBox", "TheSecondBox", "TheThirdBox", "TheFourthBox"};
        TMiniatureCard open(nullptr, parts);
        open.resize(400, 600);
        open.show();
        QVERIFY(QTest::qWaitForWindowExposed(&open));
        QVERIFY(!open.TheAbilitiesOval);
        QVERIFY(!open.TheAbilityText);
        QVERIFY(!open.TheCreditLabel1);
        QVERIFY(!open.TheAbilitiesPanel->layout());
        QCOMPARE(open.TheAbilitiesPanel->geometry(),
                 QRect(4, 114, open.TheCardPanel->width() - 8, open.TheCardPanel->height() - 118));
        // The statistics lines by their places, under the window's names.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(open.StatLabel(i)->objectName(), parts.StatLabels.at(i));
            QCOMPARE(open.StatLabel(i)->y(), 31 + 18 * i);
        }
        QCOMPARE(open.TheHitPointsBox, open.StatLabel(0));
        QCOMPARE(open.TheDamageBox, open.StatLabel(3));
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TestMiniatureCard)
#include "tst_MiniatureCard.moc"
