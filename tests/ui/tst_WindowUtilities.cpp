// What the windows share that needs a widget: the error boxes with texts by
// id, and the widths of a list's columns.
#include "model/CodeTables.h"
#include "model/Utilities.h"
#include "platform/widgets/Dialogs.h"
#include "platform/system/Process.h"
#include "platform/files/Resources.h"
#include "platform/system/SystemInfo.h"
#include "platform/widgets/TListView.h"
#include "ui/WindowUtilities.h"

#include <QHeaderView>
#include <QPixmap>
#include <QTreeWidget>
#include <QTest>

#include <algorithm>
#include <limits>
#include "tests/support/ScreenFit.h"
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

class TestWindowUtilities : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void messageTexts_data();
    void messageTexts();
    void missingMessageBox();
    void errorBoxes();
    void listColumns();
    void fitIntoArea_data();
    void fitIntoArea();
    void placeAnyRectangle_data();
    void placeAnyRectangle();
    void centreWithOwnerSize_data();
    void centreWithOwnerSize();
    void minimumGivesWayOnlyToTheScreen();
    void fixedWindowStaysFixedOnASmallScreen_data();
    void fixedWindowStaysFixedOnASmallScreen();
    void numberColumnHoldsItsNumbers();
    void setColumnHoldsItsSetNames_data();
    void setColumnHoldsItsSetNames();
    void captionsKeepRoomForTheSortArrow();
};

void TestWindowUtilities::init()
{
    qv::setDialogScript({});
    qv::clearShownBoxes();
}

void TestWindowUtilities::cleanup()
{
    qv::clearDialogScript();
}

void TestWindowUtilities::messageTexts_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("2001") << 2001 << "Error allocating resources. The application will exit.";
    QTest::newRow("2002") << 2002 << "Invalid Query: Please select at least one of each parameter.";
    QTest::newRow("2003") << 2003 << "Error exporting data: The selected data is not currently available to be exported.";
    QTest::newRow("2004") << 2004 << "Squad Builder Launch Error: A resource allocation error has occurred.";
    QTest::newRow("2005") << 2005 << "Squad Creation Error: Enter a valid, unique squad name.";
    QTest::newRow("2006") << 2006 << "Squad Creation Error: The current squad point total exceeds the maximum value.";
    QTest::newRow("2007") << 2007 << "Error locating character resources. The dialog box will exit.";
    QTest::newRow("2008") << 2008 << "File Open Error";
    QTest::newRow("2010") << 2010 << "There are currently no saved squads to view.";
    QTest::newRow("2011") << 2011 << "Enter a numeric value.";
    QTest::newRow("2012") << 2012 << "The selected squad will be deleted. Proceed?";
    QTest::newRow("2013") << 2013 << "The squad changes have not been saved. Save before exiting?";
    QTest::newRow("2015") << 2015 << "The entire miniatures inventory will be deleted. Proceed?";
    QTest::newRow("2016") << 2016 << "Unable to locate and load the Astravel Zido Vorared Resource DLL (QuorvexResources.dll), therefore this function is not available.";
    QTest::newRow("2017") << 2017 << "Custom Builder Launch Error: A resource allocation error has occurred.";
    QTest::newRow("2018") << 2018 << "Custom Builder Error: Enter a valid, unique custom miniature name between 3 - 64 characters in length.";
    QTest::newRow("2019") << 2019 << "Custom Builder Error: The custom minature was not created.";
    QTest::newRow("2021") << 2021 << "Custom Builder Error: A memory error has occurred. The Custom Builder will exit.";
    QTest::newRow("2023") << 2023 << "Custom Builder Success: The custom minature was successfully created.";
    QTest::newRow("2024") << 2024 << "This will delete the selected custom minature. Proceed?";
}

void TestWindowUtilities::messageTexts()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QString loaded;
    LoadResourceString(id, &loaded);
    QCOMPARE(loaded, text);
    DisplayErrorMessage(id);
    const QList<qv::ShownBox> boxes = qv::shownBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, text);
}

void TestWindowUtilities::missingMessageBox()
{
    // The error box shows a missing text unchanged: empty.
    DisplayErrorMessage(2009);
    QCOMPARE(qv::shownBoxes().size(), 1);
    QCOMPARE(qv::shownBoxes().first().text, QString());
}

void TestWindowUtilities::errorBoxes()
{
    DisplayErrorMessage(MessageId::NoSavedSquads);
    DisplaySystemError(qv::stringTableText(MessageId::FileOpenError), 2);
    const QList<qv::ShownBox> boxes = qv::shownBoxes();
    QCOMPARE(boxes.size(), 2);
    for (const qv::ShownBox& box : boxes) {
        QCOMPARE(box.caption, QString::fromUtf8("Astravel\u00AE Zido Vorared"));
        QCOMPARE(box.flags, 16);
    }
    QCOMPARE(boxes.at(1).text,
             QString("File Open Error: ") + qv::systemErrorText(2));
    QVERIFY(boxes.at(1).text.size() > QString("File Open Error: ").size());
}

void TestWindowUtilities::listColumns()
{
    QCOMPARE(GetVisibleColumnsWidth(nullptr), 0);
    QCOMPARE(GetColumnTextLength(nullptr, 0), 0);

    QTreeWidget list;
    list.setColumnCount(4);
    list.header()->setMinimumSectionSize(0);
    QCOMPARE(GetColumnTextLength(&list, 3), 0);
    list.setColumnWidth(0, 40);
    list.setColumnWidth(1, 0);
    list.setColumnWidth(2, 75);
    list.setColumnWidth(3, 30);
    list.setColumnHidden(3, true);
    QCOMPARE(GetVisibleColumnsWidth(&list), 115);

    new QTreeWidgetItem(&list, QStringList{"1", "Calderune", "Orrinth"});
    new QTreeWidgetItem(&list, QStringList{"12", "Nethrisse Starter", "Vorkellan"});
    new QTreeWidgetItem(&list, QStringList{"3", "Promo"});
    QCOMPARE(GetColumnTextLength(&list, 0), 2);
    QCOMPARE(GetColumnTextLength(&list, 1), 17);
    QCOMPARE(GetColumnTextLength(&list, 2), 9);
    QCOMPARE(GetColumnTextLength(&list, 3), 0);
}

// A window keeps the place and size it asks for where the area holds its
// frame; else it shrinks to the area and moves the least that keeps its
// frame inside, title bar first.
void TestWindowUtilities::fitIntoArea_data()
{
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("fitted");
    const QRect laptop(0, 0, 1024, 600);
    const QMargins frame(4, 28, 4, 4);
    QTest::newRow("room enough") << QRect(100, 80, 640, 400) << laptop << frame << QRect(100, 80, 640, 400);
    QTest::newRow("taller than the screen")
        << QRect(128, 0, 767, 758) << laptop << frame << QRect(128, 28, 767, 568);
    QTest::newRow("centred above the screen")
        << QRect(67, -22, 890, 644) << laptop << frame << QRect(67, 28, 890, 568);
    QTest::newRow("off the right and bottom")
        << QRect(900, 500, 300, 200) << laptop << frame << QRect(720, 396, 300, 200);
    QTest::newRow("wider and taller than everything")
        << QRect(-50, -50, 2000, 2000) << laptop << frame << QRect(4, 28, 1016, 568);
    QTest::newRow("second screen with a panel on top")
        << QRect(1400, 10, 500, 300) << QRect(1366, 32, 1280, 992) << frame << QRect(1400, 60, 500, 300);
    QTest::newRow("no frame") << QRect(0, 0, 1024, 600) << laptop << QMargins() << laptop;
    QTest::newRow("no screen") << QRect(-10, -10, 50, 50) << QRect() << frame << QRect(-10, -10, 50, 50);
    // Rectangles at the ends of int's range (bounds a file stored): wider
    // than an int counts, yet fitted like any other.
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    QTest::newRow("across int's whole range")
        << QRect(QPoint(least, least), QPoint(most, most)) << laptop << frame << QRect(4, 28, 1016, 568);
    QTest::newRow("at the largest corner")
        << QRect(QPoint(most - 899, most - 599), QPoint(most, most)) << laptop << frame << QRect(120, 28, 900, 568);
    QTest::newRow("at the smallest corner")
        << QRect(least, least, 900, 600) << laptop << frame << QRect(4, 28, 900, 568);
    QTest::newRow("turned inside out across the range")
        << QRect(QPoint(most, most), QPoint(least, least)) << laptop << frame << QRect(1019, 595, 1, 1);
}

// Any rectangle at all, however far out, places the window on the screen
// (1920 by 1200 under CTest), whole and at least its smallest size.
void TestWindowUtilities::placeAnyRectangle_data()
{
    QTest::addColumn<QRect>("wanted");
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    QTest::newRow("across int's whole range") << QRect(QPoint(least, least), QPoint(most, most));
    QTest::newRow("at the largest corner") << QRect(QPoint(most - 899, most - 599), QPoint(most, most));
    QTest::newRow("at the smallest corner") << QRect(least, least, 900, 600);
    QTest::newRow("largest width from the far left") << QRect(QPoint(least, 0), QPoint(-1, 600));
    QTest::newRow("largest height from the origin") << QRect(QPoint(0, 0), QPoint(900, most));
    QTest::newRow("turned inside out") << QRect(QPoint(most, most), QPoint(least, least));
    QTest::newRow("empty") << QRect(0, 0, 0, 0);
}

void TestWindowUtilities::placeAnyRectangle()
{
    QFETCH(QRect, wanted);
    QWidget window;
    window.setMinimumSize(400, 300);
    PlaceWindow(&window, wanted);
    const QRect area = AvailableArea(&window, window.geometry());
    QVERIFY2(area.contains(window.geometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(window.x()).arg(window.y()).arg(window.width()).arg(window.height())));
    QVERIFY(window.width() >= 400 && window.height() >= 300);
}

void TestWindowUtilities::fitIntoArea()
{
    QFETCH(QRect, wanted);
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QRect, fitted);
    QCOMPARE(FitIntoArea(wanted, available, frame), fitted);
}

// A window that follows its opener takes the opener's size, a little
// smaller, never below its minimum size, and opens centred on the desktop
// (1920 by 1200 under CTest), wherever the opener stands; without bounds it
// keeps its own size, centred. On any other screen it opens limited to the
// screen's area.
void TestWindowUtilities::centreWithOwnerSize_data()
{
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<int>("shorter");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("list window") << QRect(100, 100, 1000, 700) << 40 << QSize(800, 600) << QRect(465, 270, 990, 660);
    QTest::newRow("owner at the screen's corner")
        << QRect(0, 0, 1000, 700) << 40 << QSize(800, 600) << QRect(465, 270, 990, 660);
    QTest::newRow("starship rules") << QRect(100, 100, 1000, 700) << 70 << QSize(564, 502) << QRect(465, 285, 990, 630);
    QTest::newRow("owner lower than the minimum needs")
        << QRect(40, 60, 1000, 600) << 40 << QSize(800, 600) << QRect(465, 300, 990, 600);
    QTest::newRow("owner smaller than the minimum")
        << QRect(40, 60, 700, 500) << 40 << QSize(800, 600) << QRect(560, 300, 800, 600);
    QTest::newRow("no bounds") << QRect() << 40 << QSize(200, 100) << QRect(760, 450, 400, 300);
}

void TestWindowUtilities::centreWithOwnerSize()
{
    QFETCH(QRect, owner);
    QFETCH(int, shorter);
    QFETCH(QSize, least);
    QFETCH(QRect, placed);
    QWidget window;
    window.setMinimumSize(least);
    window.setGeometry(40, 50, 400, 300);
    CentreWithOwnerSize(&window, owner, 10, shorter);
    if (qvtest::onTheTablesDesktop(&window)) {
        QCOMPARE(window.geometry(), placed);
    } else {
        const QString limited = qvtest::limitedToArea(&window, placed.size());
        QVERIFY2(limited.isEmpty(), qPrintable(limited));
    }
    QCOMPARE(window.minimumSize(), least);
}

// Placing a window never lowers its minimum size below what the screen
// holds: a window asked to be smaller opens at its minimum. Only a screen
// too small for the minimum lowers it, to the screen's size.
void TestWindowUtilities::minimumGivesWayOnlyToTheScreen()
{
    QWidget window;
    const QSize screen = qvtest::availableArea(&window).size();
    const bool desktop = qvtest::onTheTablesDesktop(&window);
    window.setMinimumSize(800, 600);
    PlaceWindow(&window, QRect(30, 40, 790, 560));
    if (desktop)
        QCOMPARE(window.geometry(), QRect(30, 40, 800, 600));
    QVERIFY2(qvtest::limitedToArea(&window, QSize(800, 600)).isEmpty(),
             qPrintable(qvtest::limitedToArea(&window, QSize(800, 600))));
    QCOMPARE(window.minimumSize(), QSize(800, 600).boundedTo(screen));

    window.setMinimumSize(800, 1300);
    PlaceWindow(&window, QRect(30, 40, 900, 1300));
    if (desktop)
        QCOMPARE(window.geometry(), QRect(30, 0, 900, 1200));
    QVERIFY2(qvtest::limitedToArea(&window, QSize(900, 1300)).isEmpty(),
             qPrintable(qvtest::limitedToArea(&window, QSize(900, 1300))));
    QCOMPARE(window.minimumSize(), QSize(800, 1300).boundedTo(screen));
}

// A window the player cannot resize keeps that when the screen (1920 by
// 1200 under CTest) is too small for it: it shrinks to the screen and stays
// fixed at that size, and a window fixed at its opener's size alike. Any
// other screen limits it alike.
void TestWindowUtilities::fixedWindowStaysFixedOnASmallScreen_data()
{
    QTest::addColumn<bool>("ownerSize");   // fixed at its opener's size, else at its form's
    QTest::addColumn<QSize>("design");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("form size") << false << QSize(900, 1300) << QRect(30, 0, 900, 1200);
    QTest::newRow("opener's size") << true << QSize(1910, 1360) << QRect(5, 0, 1910, 1200);
}

void TestWindowUtilities::fixedWindowStaysFixedOnASmallScreen()
{
    QFETCH(bool, ownerSize);
    QFETCH(QSize, design);
    QFETCH(QRect, placed);
    QWidget window;
    window.setMinimumSize(800, 600);
    if (ownerSize) {
        CentreFixedWithOwnerSize(&window, QRect(0, 0, 1920, 1400));
    } else {
        SetFormSize(&window, QSize(900, 1300));
        PlaceWindow(&window, QRect(30, 40, 900, 1300));
    }
    if (qvtest::onTheTablesDesktop(&window)) {
        QCOMPARE(window.geometry(), placed);
    } else {
        const QString limited = qvtest::limitedToArea(&window, design);
        QVERIFY2(limited.isEmpty(), qPrintable(limited));
    }
    QCOMPARE(window.minimumSize(), window.size());
    QCOMPARE(window.maximumSize(), window.size());
}

// The "#" column is 34 pixels where a number and the row's picture fit, and
// as wide as they need where they do not: no number of up to three digits
// is cut to "...".
void TestWindowUtilities::numberColumnHoldsItsNumbers()
{
    for (const int icon : {0, 12, 16}) {
        TListView list;
        list.setIconSize(QSize(icon, icon));
        list.AddColumn(QStringLiteral("#"), 34);
        list.AddColumn(QStringLiteral("Name"), 100);
        QPixmap picture(icon ? icon : 1, icon ? icon : 1);
        picture.fill(Qt::darkGreen);
        for (const char* number : {"7", "99", "123", "888"}) {
            QTreeWidgetItem* row = list.AddRow({QString::fromLatin1(number), QStringLiteral("Cairn")}, nullptr, -1);
            if (icon)
                row->setIcon(0, QIcon(picture));
        }
        SizeNumberColumn(&list);
        const int width = list.ColumnWidth(0);
        const int need = static_cast<QAbstractItemView&>(list).sizeHintForColumn(0);
        QVERIFY(width >= 34);
        QCOMPARE(list.ColumnMaxWidth(0), list.ColumnMinWidth(0));
        QVERIFY2(need <= width, qPrintable(QStringLiteral("icon %1: needs %2, has %3").arg(icon).arg(need).arg(width)));
        if (!icon)
            QCOMPARE(width, std::max({34, need, list.CaptionWidth(0)}));
    }
}

// The "Set" column is at least as wide as the set-text rule gives, and
// wide enough for its longest set text in the list's own face, as far as
// the column's most (beyond it a text is cut, as ever).
void TestWindowUtilities::setColumnHoldsItsSetNames_data()
{
    QTest::addColumn<QStringList>("sets");
    QTest::newRow("eight letters") << QStringList{"Sethmire"};
    QTest::newRow("five and eight") << QStringList{"Ravel", "Sethmire", "Ravel"};
    QTest::newRow("promo, leading blank") << QStringList{" CU (Promo)", "Sethmire"};
    QTest::newRow("fourteen") << QStringList{"NH Battle Pack", "Sethmire"};
    QTest::newRow("eighteen, wide letters") << QStringList{"WWWWWWWWWWWWWWWWWW"};
    QTest::newRow("past the most") << QStringList{QStringLiteral("Mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm ßİı")};
}

void TestWindowUtilities::setColumnHoldsItsSetNames()
{
    QFETCH(QStringList, sets);
    TListView list;
    // The main list's face and size.
    QFont font = list.font();
    font.setPointSize(8);
    list.setFont(font);
    list.AddColumn(QStringLiteral("#"), 34);
    const int set = list.AddColumn(QStringLiteral("Set"), 55, 50, 120);
    int longest = 0;
    for (const QString& text : sets) {
        list.AddRow({QStringLiteral("1"), text}, nullptr, -1);
        longest = std::max(longest, int(text.size()));
    }
    SizeSetColumn(&list, set, sets, longest);
    const int width = list.ColumnWidth(set);
    const int need = static_cast<QAbstractItemView&>(list).sizeHintForColumn(set);
    QVERIFY(width >= GetSetColumnWidth(longest));
    QVERIFY(width <= 120);
    QVERIFY2(need <= width || width == 120, qPrintable(QStringLiteral("needs %1, has %2").arg(need).arg(width)));
}

// A column is never narrower than its caption, with the sort arrow while
// it shows the arrow, whatever width it is given or dragged to; a column
// the arrow leaves goes back to its own width.
void TestWindowUtilities::captionsKeepRoomForTheSortArrow()
{
    TListView list;
    const int cost = list.AddColumn(QStringLiteral("Cost"), 20);
    const int type = list.AddColumn(QStringLiteral("Type"), 10, 10, 10);
    const int name = list.AddColumn(QStringLiteral("Name"), 230, 230, 460);
    const int plain = list.CaptionWidth(cost);
    QVERIFY(plain > list.header()->fontMetrics().horizontalAdvance(QStringLiteral("Cost")));
    QCOMPARE(list.ColumnWidth(cost), plain);

    list.SortByColumn(cost, 0);
    QVERIFY(list.CaptionWidth(cost) > plain);
    QCOMPARE(list.ColumnWidth(cost), list.CaptionWidth(cost));
    list.SortByColumn(type, 1);
    QCOMPARE(list.ColumnWidth(cost), plain);
    QCOMPARE(list.ColumnWidth(type), list.CaptionWidth(type));
    list.header()->resizeSection(type, 3);
    QCOMPARE(list.ColumnWidth(type), list.CaptionWidth(type));

    // The name can be widened by dragging, up to its largest width.
    list.header()->resizeSection(name, 300);
    QCOMPARE(list.ColumnWidth(name), 300);
    list.header()->resizeSection(name, 900);
    QCOMPARE(list.ColumnWidth(name), 460);
}

} // namespace QV_UNIT

QV_TEST_MAIN(TestWindowUtilities)
#include "tst_WindowUtilities.moc"
