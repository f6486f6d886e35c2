// The list view, the HTML viewer and the pie chart the windows are built
// from, and the font families they name.
#include "platform/markup/BoundedHtml.h"
#include "platform/system/FontFamilies.h"
#include "platform/markup/THtmlLite.h"
#include "platform/widgets/TListView.h"
#include "platform/widgets/TPieChart.h"
#include "tests/support/HeldMarkup.h"
#include "tests/support/Watchdog.h"

#include <QBuffer>
#include <algorithm>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QRadialGradient>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QSignalSpy>
#include <memory>
#include <tuple>
#include <QTest>

#include <cmath>

namespace {

const QColor kBack(223, 223, 223);
const QColor kOwned(0, 128, 0);
const QColor kMissing(255, 0, 0);
const QColor kBorder(96, 96, 96);

// A chart of two flat slices, owned and missing, each with a border unless
// it is nothing, as the inventory overview draws them.
void fillPie(TPieChart& chart, double owned, double missing, qreal startAngle = 0)
{
    QPalette palette = chart.palette();
    palette.setColor(QPalette::Window, kBack);
    chart.setPalette(palette);
    chart.clear();
    const auto border = [](double v) { return v > 0 ? QPen(kBorder) : QPen(Qt::NoPen); };
    chart.append(QStringLiteral("Owned       (25%)"), owned, kOwned, border(owned));
    chart.append(QStringLiteral("Not Owned (75%)"), missing, kMissing, border(missing));
    chart.setStartAngle(startAngle);
}

QImage picture(TPieChart& chart)
{
    QImage image(chart.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    chart.render(&image);
    return image;
}

// The point of the pie's top at that share of the radius, at that angle
// (degrees clockwise from twelve o'clock); `below` pixels lower.
QPoint onPie(const QRectF& pie, qreal degrees, qreal share, qreal below = 0)
{
    const qreal a = qDegreesToRadians(degrees);
    return QPointF(pie.center().x() + share * pie.width() / 2 * std::sin(a),
                   pie.center().y() - share * pie.height() / 2 * std::cos(a) + below)
        .toPoint();
}

// The inventory overview's view of its pie: tilted, with a rim, a third
// larger and a little off the middle.
PieView tiltedView()
{
    PieView view;
    view.DepthPercent = 45;
    view.Elevation = 315;
    view.Rotation = 360;
    view.HorizontalOffset = 41;
    view.VerticalOffset = 14;
    view.ZoomPercent = 134;
    return view;
}

// A shade of `colour`: the same hue, darker.
bool isShadeOf(const QColor& shade, const QColor& colour)
{
    return shade.value() < colour.value() - 20 && shade.value() > 40 && shade.saturation() > 200
        && std::abs(shade.hue() - colour.hue()) <= 4;
}

QString describe(const QColor& c) { return QStringLiteral("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue()); }

// The bounds of what is painted over the background above the legend.
QRect paintedAbove(const QImage& image, int legendTop)
{
    QRect painted;
    for (int y = 0; y < legendTop; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kBack.rgb())
                painted |= QRect(x, y, 1, 1);
    return painted;
}

bool isText(QRgb p)
{
    return qRed(p) < 170 && std::abs(qRed(p) - qGreen(p)) < 24 && std::abs(qGreen(p) - qBlue(p)) < 24;
}

// The first column of the legend's row, from `from` on, holding a pixel of
// that colour (or, with an invalid colour, a pixel of text); -1 for none.
int legendColumn(const QImage& image, const QRect& row, int from, const QColor& colour)
{
    for (int x = std::max(from, 0); x < image.width(); ++x)
        for (int y = row.top(); y <= row.bottom(); ++y) {
            const QRgb p = image.pixel(x, y);
            if (colour.isValid() ? p == colour.rgb() : isText(p))
                return x;
        }
    return -1;
}

// The text nested that many times in the opening and closing markup.
QString nested(const char* open, const char* close, int levels, const QString& inner = QStringLiteral("Held"))
{
    return QString::fromLatin1(open).repeated(levels) + inner + QString::fromLatin1(close).repeated(levels);
}

// How deep the document's tables nest.
int tableDepth(const QTextFrame* frame)
{
    int most = 0;
    for (QTextFrame* child : frame->childFrames())
        most = std::max(most, tableDepth(child) + (qobject_cast<QTextTable*>(child) ? 1 : 0));
    return most;
}

// How deep the document's lists nest.
int listDepth(const QTextDocument& document)
{
    int most = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.textList())
            most = std::max(most, block.textList()->format().indent());
    return most;
}

} // namespace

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

    // A row keeps its texts, record and image itself: what callers do with
    // a row still reaches the view and the row's copies.
    void listRowsReadAndChangeLikeAnyRow()
    {
        TListView list;
        for (const char* caption : {"A", "B"})
            list.AddColumn(QString::fromLatin1(caption), 40);
        int first = 1, second = 2;
        QTreeWidgetItem* row = list.AddRow({QStringLiteral("b"), QStringLiteral("%1 \u0130")}, &first, 0);
        list.AddRow({QStringLiteral("a"), QStringLiteral("2")}, &second, 1);
        QCOMPARE(row->text(1), QStringLiteral("%1 \u0130"));
        QCOMPARE(list.model()->index(0, 1).data().toString(), QStringLiteral("%1 \u0130"));

        QSignalSpy changed(list.model(), &QAbstractItemModel::dataChanged);
        row->setText(1, QStringLiteral("5"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(list.model()->index(0, 1).data().toString(), QStringLiteral("5"));
        row->setText(1, QStringLiteral("5"));   // unchanged: no signal
        QCOMPARE(changed.count(), 1);
        row->setText(3, QStringLiteral("beyond"));   // past the row's texts
        QCOMPARE(row->text(3), QStringLiteral("beyond"));
        row->setToolTip(0, QStringLiteral("tip"));
        QCOMPARE(row->toolTip(0), QStringLiteral("tip"));

        TListView::SetRowData(row, &second);
        list.SetRowImage(row, 1);
        QCOMPARE(TListView::RowRecord<int>(row), &second);
        QCOMPARE(TListView::RowImage(row), 1);

        std::unique_ptr<QTreeWidgetItem> copy(row->clone());
        QCOMPARE(copy->text(1), QStringLiteral("5"));
        QCOMPARE(copy->text(3), QStringLiteral("beyond"));
        QCOMPARE(TListView::RowRecord<int>(copy.get()), &second);

        list.sortItems(0, Qt::AscendingOrder);
        QCOMPARE(list.topLevelItem(0)->text(0), QStringLiteral("a"));
        QCOMPARE(list.topLevelItem(1), row);
    }

    // The grid: a line along the foot of every row and down the right edge
    // of every shown column, in the rows only; none with the grid off.
    void listGridLinesFollowRowsAndColumns()
    {
        TListView list;
        list.AddColumn(QStringLiteral("A"), 40);
        list.AddColumn(QStringLiteral("B"), 50);
        list.AddColumn(QStringLiteral("C"), 30);
        list.setColumnHidden(1, true);
        for (int i = 0; i < 4; ++i)
            list.AddRow({QString::number(i), QStringLiteral("x"), QString()}, nullptr, -1);
        list.resize(200, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QColor grid(0xd8, 0xd8, 0xd8);
        const QRect last = list.visualItemRect(list.Row(3));
        const auto isGrid = [&](const QImage& image, int x, int y) { return image.pixelColor(x, y) == grid; };
        const auto edge = [&](int c) { return list.header()->sectionViewportPosition(c) + list.header()->sectionSize(c) - 1; };
        const int bWouldEnd = edge(0) + 50;
        QVERIFY(bWouldEnd < edge(2));
        const QImage on = list.viewport()->grab().toImage();
        for (int row = 0; row < 4; ++row) {
            const QRect r = list.visualItemRect(list.Row(row));
            QVERIFY2(isGrid(on, 20, r.bottom()), qPrintable(QStringLiteral("row %1's foot").arg(row)));
            QVERIFY(isGrid(on, edge(0), r.center().y()));      // A's edge
            QVERIFY(isGrid(on, edge(2), r.center().y()));      // C's
            QVERIFY(!isGrid(on, bWouldEnd, r.center().y()));   // B is hidden
        }
        QVERIFY(!isGrid(on, edge(0), last.bottom() + 6));   // below the rows
        list.SetGridLines(false);
        const QImage off = list.viewport()->grab().toImage();
        QVERIFY(!isGrid(off, 20, last.bottom()));
        QVERIFY(!isGrid(off, edge(0), last.center().y()));
    }

    // A row shows the image it was made with, and the one set later: an
    // image outside the list shows none, and a copy keeps what it shows.
    void listRowsShowTheirImages()
    {
        TListView list;
        list.AddColumn(QStringLiteral("A"), 40);
        QList<QIcon> icons;
        for (const QColor colour : {QColor(Qt::red), QColor(Qt::blue)}) {
            QPixmap pixmap(8, 8);
            pixmap.fill(colour);
            icons.append(QIcon(pixmap));
        }
        list.SetSmallImages(icons);
        const auto shown = [](const QVariant& image) {
            const QIcon icon = image.value<QIcon>();
            return icon.isNull() ? QColor() : icon.pixmap(8, 8).toImage().pixelColor(0, 0);
        };
        const auto shownAt = [&](int row) { return shown(list.model()->index(row, 0).data(Qt::DecorationRole)); };

        QTreeWidgetItem* row = list.AddRow({QStringLiteral("a")}, nullptr, 0);
        list.AddRow({QStringLiteral("b")}, nullptr, 5);
        QTreeWidgetItem* read = TListView::MakeRow([](const void*, int) { return QStringLiteral("c"); }, 1, nullptr, 1, &icons);
        list.AddRows({read});
        QCOMPARE(shownAt(0), QColor(Qt::red));
        QVERIFY(!shownAt(1).isValid());
        QCOMPARE(shownAt(2), QColor(Qt::blue));

        QSignalSpy changed(list.model(), &QAbstractItemModel::dataChanged);
        list.SetRowImage(row, 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(shownAt(0), QColor(Qt::blue));
        list.SetRowImage(read, 0);
        QCOMPARE(shownAt(2), QColor(Qt::red));
        const std::unique_ptr<QTreeWidgetItem> copy(read->clone());
        QCOMPARE(shown(copy->data(0, Qt::DecorationRole)), QColor(Qt::red));
        QCOMPARE(TListView::RowImage(copy.get()), 0);
        list.SetRowImage(row, -1);
        QVERIFY(!shownAt(0).isValid());
    }

    // A row that reads its texts from its record shows the record as it is
    // now, shows a text set over it until the text is set back, tells the
    // view of every set, and copies and sorts as a stored row does.
    void listRowsReadTheirRecords()
    {
        struct Keeper {
            QString name;
            int count;
        };
        const TListView::RowTextSource source = [](const void* data, int column) {
            const auto* keeper = static_cast<const Keeper*>(data);
            return column == 0 ? keeper->name : QString::number(keeper->count);
        };
        TListView list;
        for (const char* caption : {"Name", "Count", "Note"})
            list.AddColumn(QString::fromLatin1(caption), 40);
        Keeper ivel{QStringLiteral("Ivel %1 [\u0131=;]"), 12}, brannoc{QStringLiteral("Brannoc"), 3},
            corra{QStringLiteral("Corra"), 120};
        QList<QTreeWidgetItem*> rows;
        for (Keeper* keeper : {&ivel, &brannoc, &corra})
            rows.append(TListView::MakeRow(source, 2, keeper, 4, nullptr));
        list.AddRows(rows);
        QTreeWidgetItem* row = rows.first();
        QCOMPARE(list.model()->index(0, 0).data().toString(), ivel.name);
        QCOMPARE(list.model()->index(0, 1).data().toString(), QStringLiteral("12"));
        QCOMPARE(TListView::RowRecord<Keeper>(row), &ivel);
        QCOMPARE(TListView::RowImage(row), 4);

        // The record changes underneath: the row reads its new text, and
        // setting that same text is how the view learns of it.
        QSignalSpy changed(list.model(), &QAbstractItemModel::dataChanged);
        ivel.count = 13;
        QCOMPARE(row->text(1), QStringLiteral("13"));
        row->setText(1, QStringLiteral("13"));
        QCOMPARE(changed.count(), 1);

        // A text of its own shows over the record's until set back, a
        // column at a time.
        changed.clear();
        row->setText(1, QStringLiteral("many"));
        row->setText(0, QStringLiteral("Ivel the Elder"));
        QCOMPARE(changed.count(), 2);
        ivel.count = 14;
        QCOMPARE(list.model()->index(0, 1).data().toString(), QStringLiteral("many"));
        QCOMPARE(row->text(0), QStringLiteral("Ivel the Elder"));
        row->setText(2, QStringLiteral("beyond"));   // past the record's columns
        row->setToolTip(0, QStringLiteral("tip"));
        std::unique_ptr<QTreeWidgetItem> copy(row->clone());

        changed.clear();
        row->setText(1, QStringLiteral("14"));
        QCOMPARE(changed.count(), 1);
        ivel.count = 15;
        QCOMPARE(row->text(1), QStringLiteral("15"));
        QCOMPARE(row->text(0), QStringLiteral("Ivel the Elder"));
        row->setText(0, ivel.name);
        ivel.name = QStringLiteral("Ivel");
        QCOMPARE(row->text(0), QStringLiteral("Ivel"));
        QCOMPARE(row->text(2), QStringLiteral("beyond"));

        // The copy kept what the row had when copied, and reads the same
        // record.
        QCOMPARE(copy->text(0), QStringLiteral("Ivel the Elder"));
        QCOMPARE(copy->text(1), QStringLiteral("many"));
        QCOMPARE(copy->text(2), QStringLiteral("beyond"));
        QCOMPARE(copy->toolTip(0), QStringLiteral("tip"));
        QCOMPARE(TListView::RowRecord<Keeper>(copy.get()), &ivel);
        QCOMPARE(TListView::RowImage(copy.get()), 4);
        copy->setText(1, QStringLiteral("15"));
        QCOMPARE(copy->text(1), QStringLiteral("15"));

        // By number (3, 15, 120, not as texts) and by name.
        list.SetCompare([](QTreeWidgetItem* a, QTreeWidgetItem* b, int) {
            return (a->text(1).toInt() > b->text(1).toInt()) - (a->text(1).toInt() < b->text(1).toInt());
        });
        list.CustomSort(0);
        QCOMPARE(list.Row(0), rows[1]);
        QCOMPARE(list.Row(1), row);
        QCOMPARE(list.Row(2), rows[2]);
        list.sortItems(0, Qt::DescendingOrder);
        QCOMPARE(list.Row(0), row);
        QCOMPARE(list.Row(1), rows[2]);
        QCOMPARE(list.Row(2), rows[1]);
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

    // A text from another player's file may nest tables, lists or any
    // element as deep as it likes: the document the viewer lays out keeps
    // the limits, so it is shown at once, and the innermost text still is.
    void viewerBoundsNesting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("24 tables") << nested("<table><tr><td>", "</td></tr></table>", 24);
        QTest::newRow("50 tables") << nested("<TABLE><TR><TD>", "</TD></TR></TABLE>", 50);
        QTest::newRow("50 tables never closed") << nested("<table><tr><td>", "", 50);
        QTest::newRow("cells without rows") << nested("<td><table><td>", "", 50);
        QTest::newRow("rows without tables") << nested("<b><tr><td><i>", "", 50);
        QTest::newRow("cells in a table's head") << nested("<td><thead><td>", "", 50);
        QTest::newRow("tables straight in a table") << nested("<td><tbody><td><tr/><td></table>", "", 50);
        QTest::newRow("tables straight in a row") << nested("<table><tr><table><tr>", "", 50);
        // Content standing straight in a table's head, body or foot gets a
        // cell of its own; given none, the layout nests the tables that
        // follow in one another, past any count of the markup.
        QTest::newRow("content straight in a table's body")
            << nested("<td><tbody><div><th></table><td/></table><td/></div><table><td>", "", 50);
        QTest::newRow("content straight in a table's head")
            << nested("<td><thead><div><th></table><td/></table><td/></div><table><td>", "", 50);
        QTest::newRow("content straight in a table's foot")
            << nested("<td><tfoot><div><th></table><td/></table><td/></div><table><td>", "", 50);
        QTest::newRow("markup inside a style sheet")
            << nested("<td><\"table\"><\"table\"><style><table><td><ta&#98;le><p></table></style><table><e><tbody><th><table><d>",
                      "", 50);
        QTest::newRow("names written as references") << nested("<ta&#98;le><t&#x72;><td>", "", 50);
        QTest::newRow("quoted names") << nested("<\"table\"><'tr'><td>", "", 50);
        QTest::newRow("end tags in a broken reference") << nested("<table><tr><td>&x", "</td></tr></table>;", 50);
        QTest::newRow("2000 lists") << nested("<ul><li>", "</li></ul>", 2000);
        QTest::newRow("2000 lists never closed") << nested("<ol><li>", "", 2000);
    }
    void viewerBoundsNesting()
    {
        QFETCH(QString, text);
        QTextDocument document;
        document.setHtml(BoundedHtml(text));
        QVERIFY2(tableDepth(document.rootFrame()) <= MaxTableNesting,
                 qPrintable(QString::number(tableDepth(document.rootFrame()))));
        QVERIFY2(listDepth(document) <= MaxElementNesting, qPrintable(QString::number(listDepth(document))));
        QVERIFY(document.toPlainText().contains(QLatin1String("Held")));

        THtmlLite viewer;
        viewer.resize(300, 200);
        viewer.LoadFromString(text);
        QVERIFY(tableDepth(viewer.document()->rootFrame()) <= MaxTableNesting);
        QVERIFY(viewer.document()->documentLayout()->documentSize().height() > 0);
        QVERIFY(viewer.DocumentText().contains(QLatin1String("Held")));
    }

    // A script, a style sheet and a title hold text the viewer never shows,
    // whatever markup stands in them: a cell, a row or an end tag there
    // neither shows what follows nor closes what holds it.
    void viewerShowsNothingOfAScript_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("cell in a script") << QStringLiteral("<table><tr><td>Held<script><td>Hidden</script></td></tr></table>");
        QTest::newRow("row in a script") << QStringLiteral("<table><tr><td>Held<script><tr><td>Hidden</script></table>");
        QTest::newRow("end tags in a script") << QStringLiteral("<p>Held<script></p></table><p>Hidden</script>");
        QTest::newRow("table in a script") << QStringLiteral("Held<script><table><tr><td>Hidden</table></script>");
        QTest::newRow("cell in a style sheet") << QStringLiteral("<table><tr><td>Held<style><td>Hidden</style></table>");
        QTest::newRow("cell in a title") << QStringLiteral("<table><tr><td>Held<title><td>Hidden</title></table>");
    }
    void viewerShowsNothingOfAScript()
    {
        QFETCH(QString, text);
        THtmlLite viewer;
        viewer.resize(300, 200);
        viewer.LoadFromString(text);
        QVERIFY(viewer.DocumentText().contains(QLatin1String("Held")));
        QVERIFY2(!viewer.DocumentText().contains(QLatin1String("Hidden")), qPrintable(viewer.DocumentText()));
    }

    // Lengths and spans of millions of pixels run the table layout past its
    // range and it never ends; no card needs five digits.
    void viewerHoldsNumbersOfTheMarkup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bounded");
        QTest::newRow("cell padding") << QStringLiteral("<table cellpadding=100000000><tr><td>x</td></tr></table>")
                                      << QStringLiteral("<table cellpadding=\"9999\"><tr><td>x</td></tr></table>");
        QTest::newRow("spacing as a reference")
            << QStringLiteral("<table cellspacing=\"&#49;00000000\"><tr><td>x</td></tr></table>")
            << QStringLiteral("<table cellspacing=\"9999\"><tr><td>x</td></tr></table>");
        QTest::newRow("style of a cell") << QStringLiteral("<table><tr><td style='padding:100000000px'>x</td></tr></table>")
                                         << QStringLiteral("<table><tr><td style=\"padding:9999px\">x</td></tr></table>");
        QTest::newRow("style sheet") << QStringLiteral("<style>table { margin: 100000000px }</style><table><tr><td>x")
                                     << QStringLiteral("<style>table { margin: 9999px }</style><table><tr><td>x</td></tr></table>");
        QTest::newRow("a picture's name keeps its digits")
            << QStringLiteral("<img src=\"CU_M1234567.jpg\" width=1234567>")
            << QStringLiteral("<img src=\"CU_M1234567.jpg\" width=\"9999\" />");
        // Past their counts, an element's declarations and a text's font
        // names are left out (a name falls to the text's own face), and the
        // last line says so.
        const QString leftOut = QStringLiteral("<p style=\"margin:6px 0px 0px 0px; padding:0px; line-height:100%; "
                                               "text-indent:0px; font-size:10pt\">")
            + FormattingLeftOutNote() + QStringLiteral("</p>");
        QTest::newRow("declarations of a style")
            << QStringLiteral("<p style=\"%1\">x").arg(QStringLiteral("color:red; ").repeated(MaxStyleDeclarations + 1))
            << QStringLiteral("<p style=\"%1\">x</p>").arg(QStringLiteral("color:red; ").repeated(MaxStyleDeclarations)) + leftOut;
        QStringList faces;
        for (int i = 0; i <= MaxFontNames; ++i)
            faces << QStringLiteral("F%1").arg(i);
        QTest::newRow("font names")
            << QStringLiteral("<font face=\"%1\">x</font><font face='f0,F%2'>y</font><font face=F%2>z</font>")
                   .arg(faces.join(QLatin1String(" , ")))
                   .arg(MaxFontNames)
            << QStringLiteral("<font face=\"%1\">x</font><font face=\"f0\">y</font><font>z</font>")
                       .arg(faces.mid(0, MaxFontNames).join(QLatin1String(", ")))
                + leftOut;
        QTest::newRow("font names of styles and sheets")
            << QStringLiteral("<style>p { font: bold 12px/2 %1, 'F0' }</style><p style='font-family: F0, \"F%2\"; color: red'>x")
                   .arg(faces.mid(1, MaxFontNames - 1).join(QLatin1String(", ")))
                   .arg(MaxFontNames)
            << QStringLiteral("<style>p { font: bold 12px/2 %1, 'F0'}</style><p style=\"font-family: F0; color: red\">x</p>")
                       .arg(faces.mid(1, MaxFontNames - 1).join(QLatin1String(", ")))
                + leftOut;
        QTest::newRow("a name longer than any")
            << QStringLiteral("<%1>x</%1>y<b title=\"%2\" class=q>z</b>")
                   .arg(QString(MaxNameLength + 1, QLatin1Char('b')), QString(MaxAttributeLength + 1, QLatin1Char('t')))
            << QStringLiteral("<span>xy<b class=\"q\">z</b></span>") + leftOut;
    }
    void viewerHoldsNumbersOfTheMarkup()
    {
        QFETCH(QString, text);
        QFETCH(QString, bounded);
        QCOMPARE(BoundedHtml(text), bounded);
    }

    // Every number the viewer reads from a text, in any notation, and every
    // span stays within what a card needs, in the document the viewer lays
    // out, so that any text is shown at once (a padding of 1e308 never
    // ended; 118 cells of colspan=9999 took seconds and hundreds of
    // megabytes). The document is read first without a layout, so a text
    // past the bounds fails here rather than stalling; then it is shown.
    void viewerHoldsEveryNumberAndSpan_data()
    {
        QTest::addColumn<QString>("text");
        for (const auto& [tag, text] : qvtest::hostileMarkupTexts())
            QTest::newRow(qPrintable(tag)) << text;
    }
    void viewerHoldsEveryNumberAndSpan()
    {
        QFETCH(QString, text);
        QTextDocument document;
        document.setHtml(BoundedHtml(text));
        const QString breach = qvtest::heldMarkupBreach(document);
        QVERIFY2(breach.isEmpty(), qPrintable(breach));

        const qvtest::Watchdog watchdog(qvtest::kShowTextSeconds, QTest::currentDataTag());
        THtmlLite viewer;
        viewer.resize(300, 200);
        viewer.LoadFromString(text);
        QVERIFY(viewer.document()->documentLayout()->documentSize().height() > 0);
        QCOMPARE(qvtest::heldMarkupBreach(*viewer.document()), QString());
        QVERIFY(viewer.DocumentText().contains(QLatin1String("Held")));
    }

    // Texts whose numbers are each held but add up (a 2 KB set-data value
    // of 495 paragraphs, each 9,999-pixel margins and lines, never ended its
    // layout), and texts whose layout costs more than their length grows
    // (10,000 pictures took 39 s, 30,000 list items 55 s, a million line
    // breaks minutes and 700 MB): the viewer shows each within the whole
    // text's bounds, with its start, and says on its last line what it
    // left out. The step that shows a text fails in seconds where it hangs.
    void viewerHoldsTheWholeText_data()
    {
        QTest::addColumn<QString>("text");
        for (const auto& [tag, text] : qvtest::costlyMarkupTexts())
            QTest::newRow(qPrintable(tag)) << text;
    }
    void viewerHoldsTheWholeText()
    {
        QFETCH(QString, text);
        QCOMPARE(qvtest::boundedMarkupBreach(text), QString());
        const qvtest::Watchdog watchdog(qvtest::kShowTextSeconds, QTest::currentDataTag());
        THtmlLite viewer;
        viewer.resize(300, 200);
        viewer.show();
        viewer.LoadFromString(text);
        const qreal height = viewer.document()->documentLayout()->documentSize().height();
        QCOMPARE(qvtest::wholeTextBreach(*viewer.document(), height), QString());
        QCOMPARE(qvtest::heldMarkupBreach(*viewer.document()), QString());
        const QString shown = viewer.DocumentText();
        QVERIFY(shown.startsWith(QLatin1String("Held")));
        QVERIFY2(shown.endsWith(TextCutNote()) || shown.endsWith(FormattingLeftOutNote()), qPrintable(shown.right(100)));
        viewer.grab();
    }

    // A word is as long as it is shown: joined by no-break spaces (as
    // characters or references), or split by markup, a word longer than a
    // line wraps anywhere; its word-wise wrap costs time with the square
    // of its length (a 200 KB word joined by no-break spaces took 5 s).
    void viewerWrapsLongWordsAnywhere_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("anywhere");
        const int longer = LongRunLength + 1;
        QTest::newRow("no-break spaces") << QStringLiteral("x\u00A0").repeated(longer) << true;
        QTest::newRow("no-break space references") << QStringLiteral("x&nbsp;").repeated(longer) << true;
        QTest::newRow("numbered no-break spaces") << QStringLiteral("x&#160;").repeated(longer) << true;
        QTest::newRow("split by tags") << QStringLiteral("x<b >").repeated(longer) << true;
        QTest::newRow("split by closed tags") << QStringLiteral("<i class=\"a b\">x</i >").repeated(longer) << true;
        QTest::newRow("blanks") << QStringLiteral("x ").repeated(longer) << false;
        QTest::newRow("line breaks") << QStringLiteral("x<br>").repeated(longer) << false;
        QTest::newRow("paragraphs") << QStringLiteral("<p>xx").repeated(longer) << false;
        QTest::newRow("blank references") << QStringLiteral("x&#32;").repeated(longer) << false;
        QTest::newRow("a card text") << QStringLiteral("<FONT SIZE=5><B>Special&nbsp;Abilities</B></FONT><BR>Hits") << false;
    }
    void viewerWrapsLongWordsAnywhere()
    {
        QFETCH(QString, text);
        QFETCH(bool, anywhere);
        THtmlLite viewer;
        viewer.LoadFromString(text);
        QCOMPARE(viewer.wordWrapMode() == QTextOption::WrapAnywhere, anywhere);
    }

    // A box of plain text takes a no-break space as any letter too.
    void plainTextWrapsWordsJoinedByNoBreakSpacesAnywhere()
    {
        for (const QChar join : {QChar(0xA0), QChar(0x2007), QChar(0x202F)})
            QCOMPARE(WrapModeFor((QStringLiteral("x") + join).repeated(LongRunLength + 1)), QTextOption::WrapAnywhere);
        QCOMPARE(WrapModeFor(QStringLiteral("x ").repeated(LongRunLength + 1)), QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    // Tables right at their bounds keep every row and cell: one of exactly
    // 512 cells, and two of them in one text.
    void viewerKeepsTablesAtTheirBounds_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("tables");
        QTest::newRow("16 rows of 32 cells") << 16 << 32 << 1;
        QTest::newRow("32 rows of 16 cells") << 32 << 16 << 1;
        QTest::newRow("256 rows of 2 cells") << 256 << 2 << 1;
        QTest::newRow("two tables of 512 cells") << 16 << 32 << 2;
    }
    void viewerKeepsTablesAtTheirBounds()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, tables);
        QCOMPARE(qint64(rows) * columns * tables <= MaxDocumentGrid, true);
        const QString table = QStringLiteral("<table>")
            + (QStringLiteral("<tr>") + QStringLiteral("<td>x").repeated(columns)).repeated(rows - 1)
            + QStringLiteral("<tr>") + QStringLiteral("<td>x").repeated(columns - 1) + QStringLiteral("<td>Last</table>");
        QTextDocument document;
        document.setHtml(BoundedHtml(table.repeated(tables)));
        const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
        QCOMPARE(frames.size(), tables);
        for (QTextFrame* frame : frames) {
            auto* shown = qobject_cast<QTextTable*>(frame);
            QVERIFY(shown);
            QCOMPARE(shown->rows(), rows);
            QCOMPARE(shown->columns(), columns);
            const QTextTableCell last = shown->cellAt(rows - 1, columns - 1);
            QTextCursor cursor = last.firstCursorPosition();
            cursor.setPosition(last.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QCOMPARE(cursor.selectedText(), QStringLiteral("Last"));
        }
    }

    // The markup the cards and the help pages use shows as it did, down to
    // each format: written out again, it makes the same document.
    void viewerKeepsTheMarkupItShows_data()
    {
        QTest::addColumn<QString>("text");
        const char* const texts[] = {
            "<FONT SIZE=5><B>Special Abilities</B></FONT><BR><FONT SIZE=4><B>Stealth</B></FONT> (Hidden)<BR>",
            "<B>Held</B> the <I>line</I>, %1 of %2 &amp; 100% sure &lt;tag&gt; &bogus; &#x130;stanbul",
            "one<BR>two<br/>three<br />four</br>five",
            "<p>first<p>second<ul><li>a<li>b</ul><p class=\"q\">third",
            "<table width=\"100%\" border=1><tr><th>Key<th>What<tr><td nowrap>F1<td>Opens</table>after",
            "<td>cell without a row</td> and <tr><td>a row without a table",
            "<table><tr><td><table><tr><td>inner</td></tr></table>outer</td></tr></table>",
            "<dl><dt>term<dd>meaning<dt>next</dl>",
            "<!-- a remark <b> --><b>bold</b><!DOCTYPE html><i>it</I></b>",
            "<a href=\"http://example.invalid/?a=1&b=2\" title='say \"hi\"'>link</a> <img src=x alt=\"a<b\">",
            "<b>unclosed <i>italic <u>under</b> after",
            "a < b and c > d, <3",
            "<html><head><title>T</title><style>p { margin-left: 18px; }</style></head><body><h1>One</h1><p>two</body></html>",
            "<FONT COLOR=#ff0000 size=+1>red</font><span style=\"font-weight:600; color:#123456\">bold</span>",
            "<pre>  kept   spaces\n and lines</pre><blockquote>quoted</blockquote><center>mid</center>",
        };
        for (const char* text : texts)
            QTest::newRow(text) << QString::fromUtf8(text);
        const QDir help(qEnvironmentVariable("QUORVEX_SOURCE_DIR") + QStringLiteral("/resources/html"));
        const QStringList pages = help.entryList({QStringLiteral("*.html")});
        QVERIFY(!pages.isEmpty());
        for (const QString& page : pages) {
            QFile file(help.filePath(page));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QTest::newRow(qPrintable(page)) << QString::fromUtf8(file.readAll());
        }
    }
    void viewerKeepsTheMarkupItShows()
    {
        QFETCH(QString, text);
        QTextDocument original, bounded;
        original.setHtml(text);
        bounded.setHtml(BoundedHtml(text));
        QCOMPARE(bounded.toHtml(), original.toHtml());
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

    // Slices follow one another clockwise from the start angle, which turns
    // the pie: against the clock as it falls.
    void pieSlicesStandWhereTheStartAngleSetsThem_data()
    {
        QTest::addColumn<double>("owned");
        QTest::addColumn<double>("missing");
        QTest::addColumn<qreal>("startAngle");
        QTest::addColumn<qreal>("probe");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("owned from twelve o'clock") << 1.0 << 3.0 << 0.0 << 45.0 << kOwned;
        QTest::newRow("missing opposite") << 1.0 << 3.0 << 0.0 << 225.0 << kMissing;
        QTest::newRow("missing after the owned") << 1.0 << 3.0 << 0.0 << 100.0 << kMissing;
        QTest::newRow("risen angle turns with the clock") << 1.0 << 3.0 << 30.0 << 100.0 << kOwned;
        QTest::newRow("risen angle leaves twelve") << 1.0 << 3.0 << 30.0 << 15.0 << kMissing;
        QTest::newRow("fallen angle turns against it") << 1.0 << 3.0 << 330.0 << 345.0 << kOwned;
        QTest::newRow("fallen angle leaves three") << 1.0 << 3.0 << 330.0 << 75.0 << kMissing;
        QTest::newRow("none owned") << 0.0 << 4.0 << 0.0 << 45.0 << kMissing;
        QTest::newRow("all owned") << 4.0 << 0.0 << 0.0 << 225.0 << kOwned;
    }
    void pieSlicesStandWhereTheStartAngleSetsThem()
    {
        QFETCH(double, owned);
        QFETCH(double, missing);
        QFETCH(qreal, startAngle);
        QFETCH(qreal, probe);
        QFETCH(QColor, colour);
        // Flat, and tilted: the slices lie on the top the same way.
        for (const PieView& view : {PieView{}, tiltedView()}) {
            TPieChart chart;
            chart.resize(240, 220);
            chart.setView(view);
            fillPie(chart, owned, missing, startAngle);
            QCOMPARE(chart.startAngle(), startAngle);
            const QImage image = picture(chart);
            QCOMPARE(QColor(image.pixel(onPie(chart.pieRect(), probe, 0.6))), colour);
        }
    }

    // Seen straight from above (the default view) the pie is a flat disc
    // taking 0.6 of the room inside the margins above the legend, round and
    // in the middle, over the background; a brush in the object bounding
    // mode spans the pie.
    void pieFillsItsShareOfTheRoom()
    {
        TPieChart chart;
        chart.resize(300, 200);
        fillPie(chart, 1, 0);
        const QRectF pie = chart.pieRect();
        const QRect legend = chart.legendRect();
        QCOMPARE(legend.bottom(), 200 - 1 - 4);
        QCOMPARE(pie.width(), pie.height());
        QCOMPARE(pie.height(), 0.6 * (legend.top() - 4));
        QCOMPARE(pie.center().x(), 150.0);
        QCOMPARE(chart.rimDepth(), 0.0);
        QImage image = picture(chart);
        const QRect painted = paintedAbove(image, legend.top());
        QVERIFY2(QRectF(painted).adjusted(-1, -1, 1, 1).contains(pie.adjusted(1, 1, -1, -1))
                     && pie.adjusted(-2, -2, 2, 2).contains(QRectF(painted)),
                 qPrintable(QStringLiteral("painted %1,%2 %3x%4, pie %5,%6 %7").arg(painted.x()).arg(painted.y())
                                .arg(painted.width()).arg(painted.height()).arg(pie.x()).arg(pie.y()).arg(pie.width())));
        QCOMPARE(image.pixel(2, 2), kBack.rgb());

        QRadialGradient gradient(0.5, 0.5, 0.5);
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setColorAt(0.0, kOwned.lighter(150));
        gradient.setColorAt(1.0, kOwned);
        chart.clear();
        chart.append(QStringLiteral("Owned"), 3, QBrush(gradient), QPen(kBorder));
        image = picture(chart);
        QVERIFY(qAbs(QColor(image.pixel(pie.center().toPoint())).green() - kOwned.lighter(150).green()) < 4);
        QVERIFY(qAbs(QColor(image.pixel(onPie(pie, 200, 0.95))).green() - kOwned.green()) < 12);
        // Two slices: the light falls on the pie's middle, not on the middle
        // of each slice; each slice is at its own colour at the edge.
        chart.append(QStringLiteral("Not Owned"), 1, QBrush(gradient), QPen(kBorder));
        image = picture(chart);
        for (const qreal at : {30.0, 120.0, 200.0, 300.0}) {
            const QColor inner(image.pixel(onPie(pie, at, 0.2)));
            const QColor outer(image.pixel(onPie(pie, at, 0.95)));
            QVERIFY2(qAbs(inner.green() - kOwned.lighter(150).green()) < 16
                         && qAbs(outer.green() - kOwned.green()) < 12,
                     qPrintable(QStringLiteral("at %1: %2 inside, %3 at the edge")
                                    .arg(at).arg(describe(inner), describe(outer))));
        }
    }

    // Seen from the overview's elevation the top is an ellipse, wider than
    // high, and the rim below its front half shows each slice's side in a
    // darker shade of the slice's colour; the far half has no rim in view,
    // and the sides turn with the slices. The whole stands a third larger
    // than at 100, and 41 and 14 pixels right of and below the middle where
    // the chart leaves room for that, with the legend under it.
    void pieInThreeDimensions()
    {
        TPieChart chart;
        chart.resize(480, 340);
        chart.setView(tiltedView());
        // The owned quarter faces the player, from half past four to half
        // past seven; the missing three quarters run round the back.
        fillPie(chart, 1, 3, 135);
        const QRectF top = chart.pieRect();
        const qreal depth = chart.rimDepth();
        const QRect legend = chart.legendRect();
        QVERIFY2(top.width() > top.height() * 1.3 && top.width() < top.height() * 1.5,
                 qPrintable(QStringLiteral("top %1x%2").arg(top.width()).arg(top.height())));
        QCOMPARE(qRound(depth), qRound(0.45 * top.width() / 2 * std::cos(qDegreesToRadians(45.0))));
        const QRectF room(4, 4, 480 - 8, legend.top() - 4);
        QCOMPARE(qRound(top.center().x() - room.center().x()), 41);
        QCOMPARE(qRound(top.top() + (top.height() + depth) / 2 - room.center().y()), 14);
        const qreal fits = std::min(room.width() / 2, room.height() / (2 * std::sin(qDegreesToRadians(45.0))
                                                                         + 0.45 * std::cos(qDegreesToRadians(45.0))));
        QCOMPARE(qRound(top.width()), qRound(2 * fits * 0.6 * 1.34));

        QImage image = picture(chart);
        if (const QString dir = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !dir.isEmpty())
            image.save(dir + QStringLiteral("/pie-3d.png"));
        // What is painted: the top and the rim under it, wider than high.
        const QRect painted = paintedAbove(image, legend.top());
        QVERIFY2(painted.width() > painted.height(),
                 qPrintable(QStringLiteral("painted %1x%2").arg(painted.width()).arg(painted.height())));
        QVERIFY(qAbs(painted.height() - (top.height() + depth)) <= 3);
        const int owned = legendColumn(image, legend, 0, kOwned);
        int end = owned;
        for (int x = owned; x <= legend.right(); ++x)
            for (int y = legend.top(); y <= legend.bottom(); ++y)
                if (isText(image.pixel(x, y)))
                    end = x;
        QVERIFY2(std::abs((owned + end) / 2 - qRound(top.center().x())) <= 3,
                 qPrintable(QStringLiteral("legend %1..%2, pie's middle %3").arg(owned).arg(end).arg(top.center().x())));
        // Under the front of the top, the side of the slice standing there.
        auto side = [&](qreal at) { return QColor(image.pixel(onPie(top, at, 1.0, depth / 2))); };
        for (const auto& [at, colour] : {std::pair{180.0, kOwned}, std::pair{150.0, kOwned}, std::pair{210.0, kOwned},
                                         std::pair{120.0, kMissing}, std::pair{250.0, kMissing}})
            QVERIFY2(isShadeOf(side(at), colour),
                     qPrintable(QStringLiteral("side at %1: %2").arg(at).arg(describe(side(at)))));
        // The top over it, in the slices' own colours; nothing under the rim,
        // nor over the back of the top.
        QCOMPARE(QColor(image.pixel(onPie(top, 180, 0.8))), kOwned);
        QCOMPARE(QColor(image.pixel(onPie(top, 0, 0.8))), kMissing);
        QCOMPARE(image.pixel(onPie(top, 180, 1.0, depth + 3)), kBack.rgb());
        QCOMPARE(image.pixel(onPie(top, 0, 1.0, -3)), kBack.rgb());

        // On a narrow chart the pie moves off the middle only by half the
        // room beside it: air is left on both sides.
        {
            TPieChart narrow;
            narrow.resize(250, 300);
            narrow.setView(tiltedView());
            fillPie(narrow, 1, 3, 135);
            const QRectF pie = narrow.pieRect();
            const qreal left = pie.left() - 4;
            const qreal right = 250 - 4 - pie.right();
            QVERIFY2(left > 0 && right > 0 && right >= left / 3 - 1 && right <= left,
                     qPrintable(QStringLiteral("air %1 left, %2 right").arg(left).arg(right)));
        }

        // Turned half round, the owned quarter is at the back: its side is
        // hidden and the missing slice's faces the player.
        chart.setStartAngle(315);
        image = picture(chart);
        QVERIFY2(isShadeOf(side(180), kMissing), qPrintable(describe(side(180))));
        QCOMPARE(QColor(image.pixel(onPie(top, 0, 0.8))), kOwned);
    }

    // A slice of nothing is not drawn, and one that is the whole pie has no
    // radius line; a pie of nothing leaves the background bare.
    void pieOfNothingDrawsNoLine()
    {
        TPieChart chart;
        chart.resize(240, 220);
        fillPie(chart, 3, 0, 357);
        QImage image = picture(chart);
        const QRectF pie = chart.pieRect();
        for (qreal share = 0.05; share < 0.95; share += 0.05)
            for (const qreal at : {357.0, 0.0, 177.0})
                QCOMPARE(QColor(image.pixel(onPie(pie, at, share))), kOwned);

        fillPie(chart, 0, 0);
        QCOMPARE(chart.sliceCount(), 2);
        image = picture(chart);
        for (int y = 0; y < chart.legendRect().top(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(image.pixel(x, y), kBack.rgb());
    }

    // The legend at the bottom: each slice's marker in its colour, then its
    // label; a label too long for the row is cut short inside the chart.
    void pieLegendShowsEachSlice()
    {
        TPieChart chart;
        chart.resize(260, 220);
        fillPie(chart, 0, 0);
        QCOMPARE(chart.font().pixelSize(), 12);
        QImage image = picture(chart);
        const QRect row = chart.legendRect();
        const int owned = legendColumn(image, row, 0, kOwned);
        const int ownedText = legendColumn(image, row, owned, QColor());
        const int missing = legendColumn(image, row, owned, kMissing);
        const int missingText = legendColumn(image, row, missing, QColor());
        QVERIFY(owned > 4);
        QVERIFY(ownedText > owned && missing > ownedText && missingText > missing);
        // Centred: as much room on the left of the first marker as after the
        // last letter.
        int end = missingText;
        for (int x = missingText; x <= row.right(); ++x)
            for (int y = row.top(); y <= row.bottom(); ++y)
                if (isText(image.pixel(x, y)))
                    end = x;
        QVERIFY2(std::abs((owned - row.left()) - (row.right() - end)) <= 3,
                 qPrintable(QStringLiteral("left %1, right %2").arg(owned - row.left()).arg(row.right() - end)));
        // A longer label makes a wider legend.
        chart.clear();
        chart.append(QStringLiteral("Owned       (25%) and then some"), 0, kOwned, Qt::NoPen);
        chart.append(QStringLiteral("Not Owned (75%)"), 0, kMissing, Qt::NoPen);
        image = picture(chart);
        QVERIFY(legendColumn(image, row, 0, kOwned) < owned);

        chart.clear();
        chart.append(QString(200, QLatin1Char('W')), 1, kOwned, QPen(kBorder));
        chart.append(QStringLiteral("Not Owned (0%)"), 0, kMissing, Qt::NoPen);
        image = picture(chart);
        QVERIFY(legendColumn(image, row, 0, kMissing) > 0);
        for (int x = row.right() + 1; x < image.width(); ++x)
            for (int y = row.top(); y <= row.bottom(); ++y)
                QCOMPARE(image.pixel(x, y), kBack.rgb());
        QVERIFY(legendColumn(image, row, 0, kOwned) >= row.left());
    }
    // Each face the windows name draws in one fixed family of the set-up's
    // font packages, in every style the windows use, on this machine: the
    // family is installed (the font system does not swap in another), and
    // the machine's own idea of what stands in for a missing face (here
    // another substitute, as one more font package may bring) changes
    // nothing. The HTML view's defaults go the same way; a face with no
    // stand-in is left to the font system.
    void namedFacesDrawInTheirStandIns()
    {
        const std::pair<const char*, const char*> faces[] = {{"Arial", "Liberation Sans"},
                                                             {"arial", "Liberation Sans"},
                                                             {"Times New Roman", "Liberation Serif"},
                                                             {"Courier New", "Liberation Mono"},
                                                             {"Verdana", "DejaVu Sans"},
                                                             {"MS Sans Serif", "DejaVu Sans"}};
        for (const auto& [name, family] : faces)
            QFont::insertSubstitution(QString::fromLatin1(name), QStringLiteral("DejaVu Serif"));
        const auto restore = qScopeGuard([&] {
            for (const auto& [name, family] : faces)
                QFont::removeSubstitutions(QString::fromLatin1(name));
        });
        for (const auto& [name, family] : faces) {
            QCOMPARE(qv::StandInFamily(QString::fromLatin1(name)), QString::fromLatin1(family));
            for (const auto& [pixels, bold, italic] :
                 {std::tuple{13, false, false}, {13, true, false}, {16, true, true}, {27, false, true}}) {
                QFont font = qv::NamedFont(QString::fromLatin1(name));
                font.setPixelSize(pixels);
                font.setBold(bold);
                font.setItalic(italic);
                const QFontInfo info(font);
                QVERIFY2(info.family() == QLatin1String(family) && info.bold() == bold && info.italic() == italic,
                         qPrintable(QStringLiteral("%1 %2%3%4: %5")
                                        .arg(QLatin1String(name)).arg(pixels)
                                        .arg(bold ? QStringLiteral(" bold") : QString(),
                                             italic ? QStringLiteral(" italic") : QString(), info.family())));
            }
        }
        THtmlLite html;
        html.SetDefFontName(QStringLiteral("Times New Roman"));
        QCOMPARE(QFontInfo(html.document()->defaultFont()).family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(html.document()->defaultFont().pointSize(), 10);
        // A window that names no face draws in the forms' face too, not in
        // the machine's first sans-serif face, at the desktop's size.
        QCOMPARE(QGuiApplication::font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(QFontInfo(QGuiApplication::font()).family(), QStringLiteral("DejaVu Sans"));
        QVERIFY(QGuiApplication::font().pointSize() > 0);
        for (const QString& unknown : {QStringLiteral("Quillmark Script"), QString()}) {
            QVERIFY(qv::StandInFamily(unknown).isEmpty());
            QCOMPARE(qv::NamedFont(unknown).family(), unknown);
        }
    }
};

QTEST_MAIN(TstPlatformWidgets)
#include "tst_PlatformWidgets.moc"
