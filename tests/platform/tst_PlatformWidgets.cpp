// The list view and the HTML viewer the windows are built from, and the
// font families they name.
#include "platform/FontFamilies.h"
#include "platform/THtmlLite.h"
#include "platform/TListView.h"

#include <QBuffer>
#include <algorithm>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QSignalSpy>
#include <QTest>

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
        QCOMPARE(list.ColumnWidth(1), std::max(34, list.CaptionWidth(1)));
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
    // A family the windows name becomes an installed one: itself when
    // installed, else the first installed stand-in in the order of
    // preference (not the order the database lists them), else the default
    // family for a sans-serif face, else nothing for the fallback to decide.
    void chooseInstalledFamily_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("chosen");
        const QStringList urw{"DejaVu Sans", "Nimbus Roman [urw]", "Nimbus Roman [UKWN]", "Nimbus Sans [urw]",
                              "Nimbus Mono PS [urw]"};
        QTest::newRow("installed itself") << "Verdana" << QStringList{"Verdana", "DejaVu Sans"} << "Verdana";
        QTest::newRow("installed, other case") << "arial" << QStringList{"Arial"} << "arial";
        QTest::newRow("preferred stand-in first")
            << "Arial" << QStringList{"Nimbus Sans [urw]", "Liberation Sans"} << "Liberation Sans";
        QTest::newRow("stand-in under two foundries") << "Times New Roman" << urw << "Nimbus Roman";
        QTest::newRow("monospace stand-in") << "Courier New" << urw << "Nimbus Mono PS";
        QTest::newRow("sans face takes the default") << "MS Sans Serif" << urw << "DejaVu Sans";
        QTest::newRow("monospace never the sans default") << "Courier New" << QStringList{"DejaVu Sans"} << "";
        QTest::newRow("unknown face left to the fallback") << "Quillmark Script" << urw << "";
        QTest::newRow("empty name") << "" << urw << "";
    }
    void chooseInstalledFamily()
    {
        QFETCH(QString, named);
        QFETCH(QStringList, installed);
        QFETCH(QString, chosen);
        QCOMPARE(qv::ChooseInstalledFamily(named, installed, QStringLiteral("DejaVu Sans")), chosen);
    }

    // On this machine the resolved fonts look as the font system's fallback
    // made them look: the same family for every face the windows name, at
    // the sizes and weights they use, in the HTML view's defaults too.
    void namedFontsResolveAsTheFallbackDid()
    {
        const char* named[] = {"MS Sans Serif", "Verdana", "Arial", "Times New Roman", "Courier New"};
        for (const char* name : named) {
            for (const auto& [pixels, bold] : {std::pair{13, false}, std::pair{16, true}, std::pair{27, false}}) {
                QFont fallback{QString::fromLatin1(name)};
                fallback.setPixelSize(pixels);
                fallback.setBold(bold);
                QFont resolved = qv::NamedFont(QString::fromLatin1(name));
                resolved.setPixelSize(pixels);
                resolved.setBold(bold);
                const QString expected = QFontInfo(fallback).family();
                QVERIFY2(QFontInfo(resolved).family() == expected,
                         qPrintable(QStringLiteral("%1 at %2: %3, the fallback gave %4")
                                        .arg(QLatin1String(name)).arg(pixels)
                                        .arg(QFontInfo(resolved).family(), expected)));
            }
        }
        THtmlLite html;
        html.SetDefFontName(QStringLiteral("Times New Roman"));
        QCOMPARE(QFontInfo(html.document()->defaultFont()).family(),
                 QFontInfo(QFont(QStringLiteral("Times New Roman"))).family());
        QCOMPARE(html.document()->defaultFont().pointSize(), 10);
        // The main window's face, where it is missing, shares the default
        // font's family.
        if (!QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif")))
            QCOMPARE(QFontInfo(qv::NamedFont(QStringLiteral("MS Sans Serif"))).family(),
                     QFontInfo(QGuiApplication::font()).family());
    }
};

QTEST_MAIN(TstPlatformWidgets)
#include "tst_PlatformWidgets.moc"
