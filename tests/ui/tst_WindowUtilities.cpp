// What the windows share that needs a widget: the error boxes with texts by
// id, and the widths of a list's columns.
#include "model/CodeTables.h"
#include "model/Utilities.h"
#include "platform/Dialogs.h"
#include "platform/Process.h"
#include "platform/Resources.h"
#include "platform/SystemInfo.h"
#include "ui/WindowUtilities.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QtTest>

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

QTEST_MAIN(TestWindowUtilities)
#include "tst_WindowUtilities.moc"
