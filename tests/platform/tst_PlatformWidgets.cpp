// The list view and the HTML viewer the windows are built from.
#include "platform/THtmlLite.h"
#include "platform/TListView.h"

#include <QBuffer>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

class TstPlatformWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Equal rows keep their order, and the selection and focus stay on the
    // same rows.
    void listSortIsStableAndKeepsSelection()
    {
        TListView list;
        list.AddColumn(QStringLiteral("Key"), 40);
        list.AddColumn(QStringLiteral("Tag"), 40);
        const QStringList keys{"2", "1", "2", "1", "3", "2"};
        for (int i = 0; i < keys.size(); ++i)
            list.AddRow({keys[i], QString::number(i)});
        list.SetCompare([](QTreeWidgetItem* a, QTreeWidgetItem* b, int data) {
            const int r = (a->text(0).toInt() > b->text(0).toInt()) - (a->text(0).toInt() < b->text(0).toInt());
            return data ? -r : r;
        });
        QTreeWidgetItem* focused = list.Row(2);
        list.setCurrentItem(focused, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        list.Row(4)->setSelected(true);

        list.CustomSort(0);
        QStringList order;
        for (int i = 0; i < list.RowCount(); ++i)
            order.append(list.Row(i)->text(1));
        QCOMPARE(order, (QStringList{"1", "3", "0", "2", "5", "4"}));
        QCOMPARE(list.currentItem(), focused);
        QCOMPARE(list.SelCount(), 2);
        // Selected rows come in list order.
        QCOMPARE(list.Selected(), focused);
        QCOMPARE(list.NextSelected(focused)->text(1), QStringLiteral("4"));

        list.CustomSort(1);
        order.clear();
        for (int i = 0; i < list.RowCount(); ++i)
            order.append(list.Row(i)->text(1));
        QCOMPARE(order, (QStringList{"4", "0", "2", "5", "1", "3"}));
    }

    // With the focus on the last row and a run of rows selected, a sort
    // moves them all and keeps focus and selection on the same rows.
    void listSortKeepsFocusOnTheLastRow()
    {
        TListView list;
        list.AddColumn(QStringLiteral("Key"), 40);
        for (int i = 0; i < 50; ++i)
            list.AddRow({QString::number(i)});
        list.SetCompare([](QTreeWidgetItem* a, QTreeWidgetItem* b, int) {
            return b->text(0).toInt() - a->text(0).toInt();
        });
        list.show();
        QTreeWidgetItem* last = list.Row(49);
        list.setCurrentItem(last, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        for (int i = 20; i < 25; ++i)
            list.Row(i)->setSelected(true);
        QSignalSpy focusMoves(&list, &TListView::FocusedRowChanged);

        list.CustomSort(0);
        QCOMPARE(list.Row(0), last);
        QCOMPARE(list.ItemFocused(), last);
        QStringList selected;
        for (QTreeWidgetItem* row : list.SelectedRows())
            selected << row->text(0);
        QCOMPARE(selected, (QStringList{"49", "24", "23", "22", "21", "20"}));
        QCOMPARE(focusMoves.count(), 0);
    }

    void listColumnsKeepTheirLimits()
    {
        TListView list;
        list.AddColumn(QStringLiteral("Set"), 55, 50, 120);
        list.AddColumn(QStringLiteral("#"), 34);
        list.SetColumnWidth(0, 300);
        QCOMPARE(list.ColumnWidth(0), 120);
        list.SetColumnWidth(0, 10);
        QCOMPARE(list.ColumnWidth(0), 50);
        // A drag of the header edge stays within the limits too.
        list.header()->resizeSection(1, 80);
        QCOMPARE(list.ColumnWidth(1), 34);
        list.SetColumnWidths(1, 0, 0, 0);
        QCOMPARE(list.ColumnWidth(1), 0);
        QVERIFY(list.isColumnHidden(1));
        list.SetColumnTag(0, 1);
        QCOMPARE(list.ColumnTag(0), 1);
        QCOMPARE(list.ColumnTag(7), 0);
    }

    void listRowsCarryTheirRecord()
    {
        TListView list;
        list.AddColumn(QStringLiteral("A"), 40);
        int record = 7;
        QTreeWidgetItem* row = list.AddRow({QStringLiteral("x")}, &record, 3);
        QCOMPARE(TListView::RowRecord<int>(row), &record);
        QCOMPARE(TListView::RowImage(row), 3);
        QCOMPARE(TListView::RowRecord<int>(nullptr), nullptr);
        QCOMPARE(list.Selected(), nullptr);
        list.SelectAndFocus(0);
        QCOMPARE(list.ItemFocused(), row);
    }

    // Card texts come from files anyone writes: nothing they name is loaded.
    void viewerLoadsNothingOutside()
    {
        QTemporaryDir dir;
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString picture = dir.filePath(QStringLiteral("p.png"));
        QVERIFY(img.save(picture));
        THtmlLite viewer;
        viewer.LoadFromString(QStringLiteral("<p>Text</p><img src=\"file://%1\"><img src=\"%1\"><img src=\"http://example.invalid/x.png\">").arg(picture));
        QVERIFY(viewer.document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(picture)).isNull());
        QVERIFY(viewer.loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(picture)).isNull());
        QVERIFY(viewer.loadResource(QTextDocument::ImageResource, QUrl(picture)).isNull());
        QVERIFY(viewer.loadResource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("http://example.invalid/s.css"))).isNull());
        // Clicking a link goes nowhere.
        QVERIFY(!viewer.openLinks());
        QVERIFY(!viewer.openExternalLinks());
    }

    void viewerFindsForwardFromTheCaret()
    {
        THtmlLite viewer;
        QByteArray html("<h1>Rules</h1><p>Attack twice. Then attack once more. ATTACK!</p>");
        QBuffer stream(&html);
        QVERIFY(viewer.LoadFromStream(stream));
        // A document to read: the caret moves but is never drawn, also
        // where text may be selected.
        viewer.SetNoSelect(false);
        QCOMPARE(viewer.cursorWidth(), 0);
        QVERIFY(viewer.Find(QStringLiteral("attack"), false));
        const int first = viewer.SelStart();
        QCOMPARE(viewer.SelLength(), 6);
        QVERIFY(viewer.Find(QStringLiteral("attack"), false));
        QVERIFY(viewer.SelStart() > first);
        QVERIFY(viewer.Find(QStringLiteral("ATTACK"), true));
        QCOMPARE(viewer.SelText(), QStringLiteral("ATTACK"));
        QVERIFY(!viewer.Find(QStringLiteral("attack"), false));
        // Back to the top: found again from the start.
        viewer.SetPosition(0);
        viewer.SetSelStart(0);
        QCOMPARE(viewer.SelStart(), 0);
        QVERIFY(viewer.Find(QStringLiteral("attack"), false));
        QCOMPARE(viewer.SelStart(), first);
        QVERIFY(!viewer.Find(QString(), false));
    }
};

QTEST_MAIN(TstPlatformWidgets)
#include "tst_PlatformWidgets.moc"
