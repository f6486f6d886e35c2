// The card's shared look: how a name fits its box, one icon per set, and the
// faction emblems and the other pictures the build draws.
#include "ui/CardStyle.h"
#include "ui/FactionEmblem.h"
#include "ui/MiniatureCard.h"
#include "ui/SetBadge.h"
#include "ui/SplashPicture.h"
#include "ui/ToolPicture.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

class TestCardStyle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A name that fits keeps the card's font; one a little too wide shrinks
    // until it fits; one too wide even at the smallest size is cut short with
    // an ellipsis, at that size. Whatever is shown fits the box.
    void namesFitTheirBox_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("fits") << QStringLiteral("Orrinth Recruit") << 300 << "whole";
        QTest::newRow("shrinks") << QStringLiteral("Veskaran Mammoth Walker of the Southern Reach") << 300 << "shrunk";
        QTest::newRow("cut short") << QStringLiteral("Marrek Dovan in the Iron Cradle, Warden of the Drowned Causeway and the Salt Gate")
                                   << 200 << "cut";
        QTest::newRow("no room") << QStringLiteral("Orrinth Recruit") << 0 << "whole";
        // Names of megabytes (a file may hold any): only their start is
        // measured, and they are cut short, even where the rest of the name
        // would take no room at all.
        QTest::newRow("5 MB") << QStringLiteral("Veskaran ").repeated(5 * 1024 * 1024 / 9) << 200 << "cut";
        QTest::newRow("5 MB of marks of no width")
            << QStringLiteral("Held") + QString(5 * 1024 * 1024, QChar(0x200B)) << 200 << "cut";
        // From one past the longest name a box shows: a longer one measured
        // whole took as long at every paint.
        for (const int length : {kLongestShownName + 1, 65536})
            QTest::newRow(qPrintable(QStringLiteral("%1 characters of no width").arg(length)))
                << QStringLiteral("Held") + QString(length - 4, QChar(0x200B)) << 200 << "cut";
        // A character of two halves standing across the cut is left out
        // whole.
        QTest::newRow("a pair across the cut")
            << QStringLiteral("Held") + QString(kLongestShownName - 5, QChar(0x200B)) + QString::fromUcs4(U"\U0001F6E1")
                   + QString(1000, QChar(0x200B))
            << 200 << "cut";
    }

    void namesFitTheirBox()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(QString, outcome);
        const QFont font = CardNameFont();
        const CardNameFit fit = FitCardName(font, name, width);
        if (width > 0)
            QVERIFY(QFontMetrics(fit.Font).horizontalAdvance(fit.Text) <= width);
        QVERIFY(fit.Font.bold());
        if (outcome == "whole") {
            QCOMPARE(fit.Text, name);
            QCOMPARE(fit.Font.pixelSize(), 13);
        } else if (outcome == "shrunk") {
            QCOMPARE(fit.Text, name);
            QVERIFY(fit.Font.pixelSize() < 13);
            QVERIFY(fit.Font.pixelSize() >= kMinimumCardNamePixels);
        } else {
            QVERIFY(fit.Text.endsWith(QChar(0x2026)));
            QVERIFY(name.startsWith(fit.Text.chopped(1)));
            QVERIFY(fit.Text.size() <= kLongestShownName + 1);
            QCOMPARE(fit.Font.pixelSize(), kMinimumCardNamePixels);
        }
        for (qsizetype i = 0; i < fit.Text.size(); ++i) {
            const QChar c = fit.Text.at(i);
            if (c.isHighSurrogate())
                QVERIFY2(i + 1 < fit.Text.size() && fit.Text.at(++i).isLowSurrogate(), qPrintable(QString::number(i)));
            else
                QVERIFY2(!c.isLowSurrogate(), qPrintable(QString::number(i)));
        }
    }

    // The statistics lines line up by their padded prefixes in the card's
    // proportional font, not in a fixed-pitch one.
    // Costs shown one after the other in one 50-pixel box: each fits, and
    // a short cost after a long one is back in the box's own size.
    void costsFitTheirBox()
    {
        QLabel box;
        box.setFont(CardPixelFont(QStringLiteral("Verdana"), 27, false, true));
        box.resize(50, 30);
        const int own = box.font().pixelSize();
        for (const auto& [cost, keepsOwnSize] : {std::pair{6, true}, {140, false}, {12, true}, {999, false}}) {
            ShowCardCost(&box, cost);
            QCOMPARE(box.text(), QString::number(cost));
            QVERIFY2(QFontMetrics(box.font()).horizontalAdvance(box.text()) <= box.contentsRect().width(),
                     qPrintable(box.text()));
            QCOMPARE(box.font().pixelSize() == own, keepsOwnSize);
            QVERIFY(box.font().italic());
        }
    }

    void statisticsFontIsTheCardFont()
    {
        const QFont stat = CardStatFont();
        QCOMPARE(stat.family(), CardNameFont().family());
        QVERIFY(!stat.fixedPitch());
        QCOMPARE(stat.styleHint(), QFont::AnyStyle);
        QCOMPARE(stat.pixelSize(), 13);
    }

    // Every set, the supplemental sets and "All Sets" have their own icon;
    // the name may carry the registered sign the dialogs show.
    void everySetHasItsOwnIcon()
    {
        const QStringList sets{"Calderune", "Pellaric", "Tolvaran", "Myrkessel", "Wistraven", "Gorvantis",
                               "Voidclash", "Sethmire", "Ixenvale", "Urvessin", "Drummoral", "Nethrisse",
                               "Obrastyn", "Lirrenhold", "Caltheryn", "Yarlonde", "Velkarro", "Supplemental",
                               "All Sets"};
        QList<QImage> seen;
        for (const QString& set : sets) {
            const QImage icon = MakeSetIcon(set, 32).toImage();
            // Not the grey badge of a name the table lacks.
            QVERIFY2(icon != MakeSetBadge(set.left(2), QColor(0x606060), 32).toImage(), qPrintable(set));
            QVERIFY2(!seen.contains(icon), qPrintable(set));
            QCOMPARE(MakeSetIcon(set + QChar(0x00AE), 32).toImage(), icon);
            seen.append(icon);
        }
    }

    // The emblems the build drew are the very pixels the program draws, at
    // every size the build drew; any other size is drawn, and every size
    // gives all twelve images.
    void emblemsTheBuildDrewAreTheDrawnOnes()
    {
        const QList<int> sizes = PredrawnFactionEmblemSizes();
        QVERIFY(sizes.contains(14) && sizes.contains(32) && sizes.contains(36));
        for (int size : sizes) {
            const QList<QPixmap> made = MakeFactionImages(size);
            QCOMPARE(made.size(), kFactionEmblemCount);
            for (int i = 0; i < kFactionEmblemCount; ++i) {
                const QImage drawn = DrawFactionEmblem(i, size);
                QVERIFY2(PredrawnFactionEmblem(i, size) == drawn,
                         qPrintable(QStringLiteral("size %1 image %2").arg(size).arg(i)));
                QCOMPARE(made.at(i).toImage().convertToFormat(drawn.format()), drawn);
            }
        }
        // Emblems differ by faction; the empty one is all transparent.
        QVERIFY(DrawFactionEmblem(1, 32) != DrawFactionEmblem(2, 32));
        const QImage empty = DrawFactionEmblem(0, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(qAlpha(empty.pixel(x, y)), 0);
        QVERIFY(PredrawnFactionEmblem(5, 20).isNull());
        QVERIFY(PredrawnFactionEmblem(kFactionEmblemCount, 32).isNull());
        const QList<QPixmap> other = MakeFactionImages(20);
        QCOMPARE(other.size(), kFactionEmblemCount);
        QCOMPARE(other.at(5).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 DrawFactionEmblem(5, 20));

        // A card makes a faction's image when it first shows it: the same
        // pixels, and none outside the table.
        const MiniatureCardParts parts;
        TMiniatureCard card(nullptr, parts);
        for (int i : {1, 11, 1})
            QCOMPARE(card.FactionImage(i).toImage(), MakeFactionImages(parts.FactionImageSize).at(i).toImage());
        QVERIFY(card.FactionImage(-1).isNull() && card.FactionImage(kFactionEmblemCount).isNull());
    }

    // Likewise the sets' badges: the build drew every set's badge at each of
    // its sizes as the program draws it, and a set's icon is that badge.
    void setBadgesTheBuildDrewAreTheDrawnOnes()
    {
        const QList<SetBadgeStyle>& table = SetBadgeTable();
        QVERIFY(PredrawnSetBadgeSizes().contains(32));
        for (int size : PredrawnSetBadgeSizes()) {
            for (int i = 0; i < table.size(); ++i) {
                const QString what = QStringLiteral("%1 at %2").arg(QLatin1String(table.at(i).Name)).arg(size);
                const QImage drawn = DrawSetBadge(QString::fromLatin1(table.at(i).Code), QColor(table.at(i).Colour), size);
                const QImage predrawn = PredrawnSetBadge(i, size);
                QVERIFY2(!predrawn.isNull(), qPrintable(what));
                QVERIFY2(predrawn == drawn, qPrintable(what));
                QVERIFY2(MakeSetIcon(QString::fromLatin1(table.at(i).Name), size).toImage().convertToFormat(drawn.format())
                             == drawn, qPrintable(what));
            }
        }
        QCOMPARE(SetBadgeIndex(QStringLiteral(" all sets\u00AE")), int(table.size()) - 1);
        QCOMPARE(SetBadgeIndex(QStringLiteral("Nowhere")), -1);
        QVERIFY(PredrawnSetBadge(0, 20).isNull());
        QVERIFY(PredrawnSetBadge(int(table.size()), 32).isNull());
    }

    // The letters are drawn in the fixed faces that stand for Arial and
    // Verdana, not in whatever this machine would put in their place: with
    // another face standing in for those names (as one more font package
    // may bring), the emblems and badges still equal what the build drew.
    void picturesKeepTheirFacesWhateverTheMachineSubstitutes()
    {
        const QStringList named{QStringLiteral("Arial"), QStringLiteral("Verdana")};
        for (const QString& name : named)
            QFont::insertSubstitution(name, QStringLiteral("DejaVu Serif"));
        const auto restore = qScopeGuard([&] {
            for (const QString& name : named)
                QFont::removeSubstitutions(name);
        });
        for (int size : PredrawnFactionEmblemSizes())
            for (int i = 1; i < kFactionEmblemCount; ++i)
                QVERIFY2(DrawFactionEmblem(i, size) == PredrawnFactionEmblem(i, size),
                         qPrintable(QStringLiteral("emblem %1 at %2").arg(i).arg(size)));
        const QList<SetBadgeStyle>& table = SetBadgeTable();
        for (int size : PredrawnSetBadgeSizes())
            for (int i = 0; i < table.size(); ++i)
                QVERIFY2(DrawSetBadge(QString::fromLatin1(table.at(i).Code), QColor(table.at(i).Colour), size)
                             == PredrawnSetBadge(i, size),
                         qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(table.at(i).Name)).arg(size)));
    }

    // The tool buttons' own pictures: the build drew each at each of its
    // sizes as the program draws it, each shows something (no empty sheet)
    // and no two are alike, so that a picture out of place in the table
    // shows. A size the build did not draw is drawn when asked for.
    void toolPicturesTheBuildDrewAreTheDrawnOnes()
    {
        QVERIFY(PredrawnToolPictureSizes().contains(16) && PredrawnToolPictureSizes().contains(32));
        for (int size : PredrawnToolPictureSizes()) {
            QList<QImage> seen;
            for (int i = 0; i < kToolPictureCount; ++i) {
                const QString what = QStringLiteral("picture %1 at %2").arg(i).arg(size);
                const QImage predrawn = PredrawnToolPicture(ToolPicture(i), size);
                QVERIFY2(!predrawn.isNull(), qPrintable(what));
                QVERIFY2(predrawn == DrawToolPicture(ToolPicture(i), size), qPrintable(what));
                QCOMPARE(MakeToolPicture(ToolPicture(i), size).toImage(), predrawn);
                int covered = 0;
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x)
                        covered += qAlpha(predrawn.pixel(x, y)) > 128 ? 1 : 0;
                QVERIFY2(covered > size * size / 10, qPrintable(what));
                QVERIFY2(!seen.contains(predrawn), qPrintable(what));
                seen.append(predrawn);
            }
        }
        QVERIFY(PredrawnToolPicture(ToolPicture::Help, 24).isNull());
        const QPixmap other = MakeToolPicture(ToolPicture::Help, 24);
        QCOMPARE(other.size(), QSize(24, 24));
        QCOMPARE(other.toImage(), DrawToolPicture(ToolPicture::Help, 24));
    }

    // And the splash picture.
    void splashPictureTheBuildDrewIsTheDrawnOne()
    {
        const QImage predrawn = PredrawnSplashPicture();
        QVERIFY(!predrawn.isNull());
        QCOMPARE(predrawn, DrawSplashPicture());
        QCOMPARE(predrawn.size(), QSize(kSplashPictureWidth, kSplashPictureHeight));
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TestCardStyle)
#include "tst_CardStyle.moc"
