// The main window driven headless: start-up settings, language, the list's
// fills, columns and sorting, a saved squad's display, the card and the
// list's pop-up menu.
#include "MainFormParts.h"
#include "MainwinFixture.h"

#include "ui/CardStyle.h"
#include "ui/SplashDialog.h"
#include "ui/MiniatureRows.h"
#include "model/CodeTables.h"
#include "model/MiniatureList.h"
#include "mainwin/mainform.h"
#include "model/RegistryFunctions.h"
#include "model/Utilities.h"
#include "ui/WindowUtilities.h"
#include "platform/widgets/Dialogs.h"
#include "platform/markup/THtmlLite.h"
#include "platform/widgets/TListView.h"
#include "tests/support/ScreenFit.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/support/WholeTextOrder.h"

#include <QAction>
#include <QHeaderView>
#include "platform/system/SystemInfo.h"
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTest>
#include <limits>
#include <memory>
#include "tests/support/TestRunner.h"
#include "tests/support/ToolPictures.h"

namespace QV_UNIT {

namespace {

// Name of the set the fixture writes in initTestCase; setRows compares each row's Set column with
// it, so rows of other sets in the same fill never count.
const QString kSet = QStringLiteral("Lirrenhold");

// Removes the whole key the tests later read stored values back from, so a form made afterwards
// starts as on a first run with no stored language, bounds, columns or exclusions; init calls it
// before every test function and every data row.
void clearRegistry()
{
    RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex"));
}

// Bounds wide enough for the widest list beside the card.
void storeBounds()
{
    // Must stay in step with listWidthForColumns, which asks whether the screen holds exactly 1400
    // x 700 before expecting the list to get its full width.
    WriteSetting(QStringLiteral("Width"), 1400);
    WriteSetting(QStringLiteral("Height"), 700);
    WriteSetting(QStringLiteral("Top"), 0);
    WriteSetting(QStringLiteral("Left"), 0);
}

// The design size of the main window.
void designBounds()
{
    // Same four values screenshot writes inline; listFitsAtTheDesignWidth skips when the screen
    // cannot hold 1123 pixels across at the window's height.
    WriteSetting(QStringLiteral("Width"), 1123);
    WriteSetting(QStringLiteral("Height"), 640);
    WriteSetting(QStringLiteral("Top"), 0);
    WriteSetting(QStringLiteral("Left"), 0);
}

using qvtest::item;

// The rows of the fixture's set.
int setRows(TListView* list)
{
    // Each match adds the bool as 1, others 0; an empty list gives 0.
    int n = 0;
    for (int i = 0; i < list->RowCount(); ++i)
        n += list->Row(i)->text(MiniatureColumn::Set) == kSet;
    return n;
}

// Reads each row's cell as an int; text that is not an integer reads as 0, so the sort checks
// below compare against that value, not the text.
QList<int> columnInts(TListView* list, int column)
{
    QList<int> out;
    for (int i = 0; i < list->RowCount(); ++i)
        out.append(list->Row(i)->text(column).toInt());
    return out;
}

// The width the list takes for its columns (`wanted`, with the scroll bar's
// room): all of it where the screen holds the window at the stored bounds;
// where a small screen keeps the window narrower, the card keeps its least
// width and the list has the rest.
int listWidthForColumns(TForm1* form, int wanted)
{
    // On a screen that holds the stored 1400 x 700 the list gets the columns' width unchanged.
    // Otherwise the splitter's width minus its handle and the card's least width caps it: with a
    // 1000-wide splitter, a 5-pixel handle and a 400 least card, a wanted 700 becomes min(700,
    // 595) = 595. The card's least width is its minimumWidth when one is set, else its size
    // hint's.
    if (qvtest::screenHolds(form, QSize(1400, 700)))
        return wanted;
    const auto* splitter = form->findChild<QSplitter*>(QStringLiteral("TheSplitter"));
    // The splitter's second pane is taken as the card, so that pane order is part of what the
    // width checks rely on.
    const QWidget* card = splitter->widget(1);
    const int least = card->minimumWidth() > 0 ? card->minimumWidth() : card->minimumSizeHint().width();
    return std::min(wanted, splitter->width() - splitter->handleWidth() - least);
}

} // namespace

// QtTest runs each private slot as a test: initTestCase once, init before each test and each data
// row, and a slot named X_data feeds rows to X through QFETCH.
class TstMainForm : public QObject {
    Q_OBJECT

    QString m_dir;
    // Records written to the set file, kept to compare card texts with; index i holds number i +
    // 1, so m_minis[7] is number 8 and m_minis[34] number 35, with identifier 0x7000 plus the
    // number.
    QList<fixture::Mini> m_minis;

    // The window must be shown and active for key presses and focus checks; a timeout only warns,
    // so tests needing focus still wait with QTRY_VERIFY. Dropping the returned pointer destroys
    // the form, which is when its settings are written back.
    std::unique_ptr<TForm1> makeForm()
    {
        auto form = std::make_unique<TForm1>();
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the main window did not become active");
        return form;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The application directory is set through the environment before any form exists, so
        // every form made later loads this scratch set file.
        m_dir = fixture::scratchDir(QStringLiteral("app"));
        qputenv("QUORVEX_APPDIR", m_dir.toUtf8());
        m_minis = fixture::makeMinis(m_dir, 35);
        // Two records share an identifier: the first in list order wins.
        m_minis[20].miniId = 0x7000 + 5;
        // A picture that is no JPEG.
        QFile bad(m_dir + "/broken.jpg");
        // A file with text bytes where a JPEG is expected; record 35 points at it and
        // brokenPictureKeepsTheCardWhole selects that row.
        bad.open(QIODevice::WriteOnly);
        bad.write("not a picture");
        bad.close();
        m_minis[34].picture = QStringLiteral("broken.jpg");
        // A record without any ability bit never shows in match-any mode.
        m_minis[33].mask1 = 0;
        // Written after the edits above, so the file holds the altered records.
        fixture::writeSetFile(m_dir, QStringLiteral("lirrenhold.qvx"), kSet, m_minis);
        qv::setDialogScript({});
    }

    void init()
    {
        // Clears stored settings and the record of message boxes shown, so counts such as the one
        // in brokenPictureKeepsTheCardWhole start from nothing.
        clearRegistry();
        qv::clearShownBoxes();
    }

    void startUpOnEmptyStore()
    {
        auto form = makeForm();
        // With no stored settings: language 1 with the English item checked, custom records shown,
        // promos and Tavrelline records left out, window maximised.
        QCOMPARE(ui(form).Store->Options().Language, 1);
        QVERIFY(ui(form).EnglishMMItem->isChecked());
        QVERIFY(!ui(form).Store->Options().ExcludeCustoms);
        QVERIFY(ui(form).Store->Options().ExcludePromos);
        QVERIFY(ui(form).Store->Options().ExcludeTavrelline);
        QVERIFY(form->windowState() & Qt::WindowMaximized);
        TListView* list = form->findChild<TListView*>(QStringLiteral("TheListView"));
        QVERIFY(list);
        // Every column has a nonzero width when no column mask is stored.
        for (int c = 0; c < MiniatureColumn::Count; ++c)
            QVERIFY2(list->ColumnWidth(c) > 0, qPrintable(QString::number(c)));
        // The name column is 230 wide and stays so, dragged either way.
        for (const int dragged : {460, 300, 120}) {
            // Each drag, wider to 460 or narrower to 120, ends with the name column back at 230.
            list->header()->resizeSection(MiniatureColumn::Name, dragged);
            QCOMPARE(list->ColumnWidth(MiniatureColumn::Name), 230);
        }
        // Every record of the set but the one without ability bits.
        QCOMPARE(setRows(list), 34);
        QCOMPARE(list->currentItem(), list->Row(0));
        // The title is the application title, then " 1.0 (", and ends with three dashes, two
        // blanks and the machine name from the stored options.
        QVERIFY(form->windowTitle().startsWith(qv::applicationTitle() + QStringLiteral(" 1.0 (")));
        QVERIFY(form->windowTitle().endsWith(QStringLiteral("---  ") + ui(form).Store->Options().MachineName));
    }

    void boundsRestoredOnlyWhenAllFourStored()
    {
        {
            // Window made normal and moved to 40,50 at 900 x 600 inside a scope, so leaving it
            // saves these bounds.
            auto form = makeForm();
            form->setWindowState(Qt::WindowNoState);
            form->setGeometry(40, 50, 900, 600);
        } // saved at destruction
        int w = 0, h = 0;
        QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex"), QStringLiteral("Width"), &w));
        QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex"), QStringLiteral("Height"), &h));
        QCOMPARE(w, 900);
        QCOMPARE(h, 600);
        // What was saved comes back, start after start, without creeping;
        // a screen too small for it limits it, alike at every start.
        QRect first;
        // Two starts in a row: on a screen holding 900 x 600 at 40,50 the exact rectangle returns;
        // otherwise limitedToArea must return an empty message and the second start must land
        // where the first did, so nothing drifts.
        for (int start = 0; start < 2; ++start) {
            auto form = makeForm();
            QVERIFY(!(form->windowState() & Qt::WindowMaximized));
            if (qvtest::screenHolds(form.get(), QRect(40, 50, 900, 600))) {
                QCOMPARE(form->geometry(), QRect(40, 50, 900, 600));
            } else {
                const QString limited = qvtest::limitedToArea(form.get(), QSize(900, 600));
                QVERIFY2(limited.isEmpty(), qPrintable(limited));
                QVERIFY(start == 0 || form->geometry() == first);
                first = form->geometry();
            }
        }
        // Closed maximised, it opens maximised again.
        {
            // A form closed while maximised leaves no Width value stored, and the next start opens
            // maximised.
            auto form = makeForm();
            form->showMaximized();
            QTRY_VERIFY(form->isMaximized());
        }
        QVERIFY(!RegReadDword(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex"), QStringLiteral("Width"), &w));
        {
            auto form = makeForm();
            QVERIFY(form->windowState() & Qt::WindowMaximized);
        }
        // All four bounds stored and then Top removed: with three of four the window opens
        // maximised, as with none.
        storeBounds();
        RegDeleteValueAt(QString(), QStringLiteral("Software\\Quorvex"), QStringLiteral("Top"));
        auto form = makeForm();
        QVERIFY(form->windowState() & Qt::WindowMaximized);
    }

    // Bounds at the ends of their range, as a .reg file may store them:
    // bounds no screen can have open the window maximised, as no bounds do
    // (and it is stored as maximised at the end); bounds a screen can have,
    // however far off this one, bring the window onto the screen whole.
    void boundsAtTheirLimits_data()
    {
        // Each row stores all four bounds and says whether the window must open maximised, as with
        // no bounds stored.
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("maximised");
        // least is -2147483648, the value the row names write as 0x80000000; any of the four at
        // either end of int gives maximised.
        constexpr int most = std::numeric_limits<int>::max();
        constexpr int least = std::numeric_limits<int>::min();
        QTest::newRow("left at the largest") << most << 0 << 900 << 600 << true;
        QTest::newRow("top at the largest") << 0 << most << 900 << 600 << true;
        QTest::newRow("left at the smallest") << least << 0 << 900 << 600 << true;
        QTest::newRow("top at the smallest") << 0 << least << 900 << 600 << true;
        QTest::newRow("width at the largest") << 40 << 50 << most << 600 << true;
        QTest::newRow("height at the largest") << 40 << 50 << 900 << most << true;
        QTest::newRow("width 0x80000000") << 40 << 50 << least << 600 << true;
        QTest::newRow("height 0x80000000") << 40 << 50 << 900 << least << true;
        QTest::newRow("all four at the largest") << most << most << most << most << true;
        QTest::newRow("all four 0x80000000") << least << least << least << least << true;
        QTest::newRow("width 0") << 40 << 50 << 0 << 600 << true;
        QTest::newRow("negative height") << 40 << 50 << 900 << -600 << true;
        // The rows at 16777216 and 16777215 pin the edge: one past it counts as bounds no screen
        // has, while 16777215 on every value still counts as a screen's and is pulled onto this
        // one.
        QTest::newRow("past the largest screen") << 16777216 << 0 << 900 << 600 << true;
        QTest::newRow("huge but a screen's") << 0 << 0 << 16777215 << 16777215 << false;
        QTest::newRow("far left of every screen") << -16777215 << -16777215 << 900 << 600 << false;
        QTest::newRow("far right, the largest size") << 16777215 << 16777215 << 16777215 << 16777215 << false;
        QTest::newRow("at the origin") << 0 << 0 << 900 << 600 << false;
    }
    // Starts with only these four values stored, so nothing from an earlier row or test changes
    // the outcome.
    void boundsAtTheirLimits()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, maximised);
        clearRegistry();
        WriteSetting(QStringLiteral("Left"), left);
        WriteSetting(QStringLiteral("Top"), top);
        WriteSetting(QStringLiteral("Width"), width);
        WriteSetting(QStringLiteral("Height"), height);
        {
            auto form = makeForm();
            // The stored values decide maximised or not; for the rows that stay normal the window
            // must lie inside the screen's available area and be no narrower than its minimum
            // width.
            QCOMPARE(bool(form->windowState() & Qt::WindowMaximized), maximised);
            if (!maximised) {
                // On the screen, whole, at least its smallest size.
                const QRect area = form->screen()->availableGeometry();
                // On failure the message carries the actual position and size as x,y WxH.
                QVERIFY2(area.contains(form->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                         .arg(form->x()).arg(form->y())
                                                                         .arg(form->width()).arg(form->height())));
                QVERIFY(form->width() >= form->minimumWidth());
            }
        }
        // After the form closes, Width is stored only when it was not maximised, so out-of-range
        // bounds are replaced by a maximised state at close.
        int stored = 0;
        QCOMPARE(RegReadDword(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex"), QStringLiteral("Width"), &stored),
                 !maximised);
    }

    void languageShift_data()
    {
        // ShiftedStringId maps a text id into a language's range: English (1) keeps it, French (2)
        // adds 10000 (2100 to 12100), Spanish (4) adds 20000 only for 2500 to 2999 (2500 to 22500,
        // 2499 and 3000 unchanged), and code 3 keeps it.
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("shifted");
        QTest::newRow("english") << 2100 << 1 << 2100;
        QTest::newRow("french") << 2100 << 2 << 12100;
        QTest::newRow("spanish below range") << 2499 << 4 << 2499;
        QTest::newRow("spanish first") << 2500 << 4 << 22500;
        QTest::newRow("spanish last") << 2999 << 4 << 22999;
        QTest::newRow("spanish above range") << 3000 << 4 << 3000;
        QTest::newRow("unknown language") << 2600 << 3 << 2600;
    }
    void languageShift()
    {
        QFETCH(int, id);
        QFETCH(int, language);
        QFETCH(int, shifted);
        QCOMPARE(ShiftedStringId(id, language), shifted);
    }

    void languageAtStartUp_data()
    {
        // stored is the Language value written before start-up; checkedItem is the one language
        // item that must be checked, none for code 3.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("damCaption");
        QTest::addColumn<QString>("checkedItem");
        QTest::newRow("french") << 2 << QStringLiteral("Dég") << QStringLiteral("FrenchMMItem");
        // Column captions are below the Spanish range: English texts.
        QTest::newRow("spanish") << 4 << QStringLiteral("Dam") << QStringLiteral("SpanishMMItem");
        QTest::newRow("unknown code") << 3 << QStringLiteral("Dam") << QString();
    }
    void languageAtStartUp()
    {
        QFETCH(int, stored);
        QFETCH(QString, damCaption);
        QFETCH(QString, checkedItem);
        WriteSetting(QStringLiteral("Language"), stored);
        auto form = makeForm();
        QCOMPARE(ui(form).TheListView->ColumnCaption(MiniatureColumn::Damage), damCaption);
        // Each of the three language items is checked only when its object name equals
        // checkedItem, so an empty name means all three unchecked.
        for (QAction* a : {ui(form).EnglishMMItem, ui(form).FrenchMMItem, ui(form).SpanishMMItem})
            QCOMPARE(a->isChecked(), a->objectName() == checkedItem);
        // An id without text in any language.
        QCOMPARE(form->GetLocalizedString(2999), QStringLiteral("Resource Error"));
    }

    void languageChangeReloadsButKeepsCaptions()
    {
        // Row 3 is focused first so the reset to row 0 after the language change can be seen.
        auto form = makeForm();
        ui(form).TheListView->SelectAndFocus(3);
        item(form.get(), "FrenchMMItem")->trigger();
        QCOMPARE(ReadSetting(QStringLiteral("Language"), 0), 2);
        QCOMPARE(ui(form).Store->Options().Language, 2);
        QVERIFY(ui(form).FrenchMMItem->isChecked() && !ui(form).EnglishMMItem->isChecked());
        // Unlike a French start, which shows "Dég", a change at run time leaves the column
        // captions as they were.
        QCOMPARE(ui(form).TheListView->ColumnCaption(MiniatureColumn::Damage), QStringLiteral("Dam"));
        // The reload resets the list to its first row.
        QCOMPARE(ui(form).TheListView->currentItem(), ui(form).TheListView->Row(0));
    }

    void columnMask_data()
    {
        // store false writes no Columns value; otherwise stored is written, and hidden lists the
        // columns that must be at width 0.
        QTest::addColumn<bool>("store");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QList<int>>("hidden");
        QTest::newRow("not stored: all shown") << false << 0 << QList<int>{};
        // A stored 0 is not read as "hide all": every column shows but HP/C.
        QTest::newRow("zero: all but HP/C") << true << 0 << QList<int>{MiniatureColumn::HPC};
        // With these two bits, columns 0 to 3 and 6 stay shown and all others are hidden.
        QTest::newRow("faction and cost only")
            << true << (0x8 | 0x40)
            << QList<int>{4, 5, 7, 8, 9, 10, 11, 12, 13};
    }
    void columnMask()
    {
        QFETCH(bool, store);
        QFETCH(int, stored);
        QFETCH(QList<int>, hidden);
        if (store)
            WriteSetting(QStringLiteral("Columns"), stored);
        auto form = makeForm();
        // A column counts hidden when its width is 0; each column menu item is checked exactly
        // when the column it maps to is shown, and the name column's item can never be used.
        for (int c = 0; c < MiniatureColumn::Count; ++c)
            QCOMPARE(ui(form).TheListView->ColumnWidth(c) == 0, hidden.contains(c));
        for (int i = 0; i < ColumnMaskEntryCount; ++i)
            QCOMPARE(ui(form).ColumnItems[i]->isChecked(), !hidden.contains(ColumnMaskTable(i).Column));
        QVERIFY(!item(form.get(), "NameColumnMMItem")->isEnabled());
    }

    void hidingEveryColumnStoresZero()
    {
        {
            auto form = makeForm();
            // Triggering every column item hides each column it maps to; columns 0 to 2 keep a
            // width.
            for (QAction* a : ui(form).ColumnItems)
                a->trigger();
            for (int c = 3; c < MiniatureColumn::Count; ++c)
                QCOMPARE(ui(form).TheListView->ColumnWidth(c), 0);
            // A fill does not bring the hidden Faction column back.
            item(form.get(), "AllSetsMMItem")->trigger();
            QCOMPARE(ui(form).TheListView->ColumnWidth(MiniatureColumn::Faction), 0);
            // Visible columns plus room for the scroll bar (34 rows).
            QCOMPARE(ui(form).TheListView->width(), GetVisibleColumnsWidth(ui(form).TheListView) + 22);
        }
        // Read after the form is destroyed; a stored 0 reads back, by columnMask, as all columns
        // but HP/C.
        int stored = -1;
        QVERIFY(RegReadDword(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex"), QStringLiteral("Columns"), &stored));
        QCOMPARE(stored, 0);
    }

    void sortingFlipsTheColumnTag()
    {
        auto form = makeForm();
        TListView* list = ui(form).TheListView;
        item(form.get(), "LirrenholdMMItem")->trigger();
        // Costs as the fill left them, to build both expected orders.
        QList<int> costs = columnInts(list, MiniatureColumn::Cost);
        QList<int> ascending = costs;
        std::sort(ascending.begin(), ascending.end());
        QList<int> descending(ascending.rbegin(), ascending.rend());

        QVERIFY(!list->header()->isSortIndicatorShown());
        // Each column's tag flips on every click: a click on a column with tag 0 sorts it high to
        // low and sets 1, the next sorts low to high and sets 0.
        Q_EMIT list->header()->sectionClicked(MiniatureColumn::Cost);
        QCOMPARE(list->ColumnTag(MiniatureColumn::Cost), 1);
        QCOMPARE(columnInts(list, MiniatureColumn::Cost), descending);
        // The header shows the sorted column and its direction.
        QVERIFY(list->header()->isSortIndicatorShown());
        QCOMPARE(list->header()->sortIndicatorSection(), int(MiniatureColumn::Cost));
        QCOMPARE(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
        Q_EMIT list->header()->sectionClicked(MiniatureColumn::Cost);
        QCOMPARE(list->ColumnTag(MiniatureColumn::Cost), 0);
        QCOMPARE(columnInts(list, MiniatureColumn::Cost), ascending);
        QCOMPARE(list->header()->sortIndicatorOrder(), Qt::AscendingOrder);
        // A new fill is in catalogue order again: no arrow.
        item(form.get(), "LirrenholdMMItem")->trigger();
        QVERIFY(!list->header()->isSortIndicatorShown());
        Q_EMIT list->header()->sectionClicked(MiniatureColumn::Cost);

        // Texts compare without case; HP/C as text, so 10.00 before 2.50.
        form->OnListColumnClick(MiniatureColumn::HPC);
        form->OnListColumnClick(MiniatureColumn::HPC);
        QStringList ratios;
        for (int i = 0; i < list->RowCount(); ++i)
            ratios.append(list->Row(i)->text(MiniatureColumn::HPC));
        QStringList sorted = ratios;
        // Expected order by the locale-aware text comparison, ascending, the direction the second
        // click leaves.
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            return QString::localeAwareCompare(a, b) < 0;
        });
        QCOMPARE(ratios, sorted);
        QCOMPARE(form->m_SortColumn, MiniatureColumn::HPC);
    }

    // A text column sorts by a key made once per row: the list takes the
    // very order of comparing whole texts two by two, in both directions
    // and from either order.
    void textSortsKeepTheOrderOfWholeTexts()
    {
        auto form = makeForm();
        TListView* list = ui(form).TheListView;
        // Rows in their present on-screen order.
        const auto rows = [&] {
            QList<QTreeWidgetItem*> out;
            for (int i = 0; i < list->RowCount(); ++i)
                out << list->Row(i);
            return out;
        };
        for (int column : {MiniatureColumn::Set, MiniatureColumn::Name, MiniatureColumn::Faction, MiniatureColumn::HPC}) {
            // Each column starts from a fresh fill of every set with at least 30 rows.
            item(form.get(), "AllSetsMMItem")->trigger();
            QVERIFY(list->RowCount() >= 30);
            for (int click = 0; click < 2; ++click) {
                QList<QTreeWidgetItem*> expected = rows();
                // Tag 0 before the click means the click sorts high to low.
                const bool descending = list->ColumnTag(column) == 0;
                // A stable sort of the present order: rows whose texts compare equal keep their
                // places, so the list's own sort must do the same, from either starting order.
                std::stable_sort(expected.begin(), expected.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
                    const int c = qvtest::compareWholeTexts(a->text(column), b->text(column));
                    return descending ? c > 0 : c < 0;
                });
                form->OnListColumnClick(column);
                QVERIFY2(rows() == expected, qPrintable(QStringLiteral("column %1, click %2").arg(column).arg(click)));
            }
        }
    }

    void compareRules_data()
    {
        // CompareMiniatureRows returns -1, 0 or 1; column 6 compares as integers, columns 2 and 3
        // as text without case and leading blanks, column 9 as text.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text1");
        QTest::addColumn<QString>("text2");
        QTest::addColumn<int>("expected");
        QTest::newRow("integers") << 6 << "9" << "10" << -1;
        // Text that is no integer counts as 0, so "x" equals "0".
        QTest::newRow("not an integer counts 0") << 6 << "x" << "0" << 0;
        QTest::newRow("text without case") << 2 << "alpha" << "ALPHA" << 0;
        // Blanks stripped, "beta" follows "alpha", so 1.
        QTest::newRow("leading blanks ignored") << 2 << "  beta" << "alpha" << 1;
        QTest::newRow("ratio as text") << 9 << "10.00" << "2.50" << -1;
        // However long a text, its first characters alone order it.
        QTest::newRow("texts alike in their first 256 characters")
            << 2 << "b" + QString(5 * 1024 * 1024, QLatin1Char('a')) << "b" + QString(300, QLatin1Char('a')) + "z" << 0;
        // At index 255 one text has 'a' and the other 'f', so the first sorts before.
        QTest::newRow("texts apart within the first 256 characters")
            << 3 << QString(255, QLatin1Char('f')) + "a" + QString(9000, QLatin1Char('z')) << QString(256, QLatin1Char('f'))
            << -1;
    }
    void compareRules()
    {
        QFETCH(int, column);
        QFETCH(QString, text1);
        QFETCH(QString, text2);
        QFETCH(int, expected);
        TMiniatureData r1, r2;
        QTreeWidgetItem a, b;
        // Each row gets a record attached so the comparison runs on its texts.
        TListView::SetRowData(&a, &r1);
        TListView::SetRowData(&b, &r2);
        a.setText(column, text1);
        b.setText(column, text2);
        QCOMPARE(CompareMiniatureRows(&a, &b, column, 0), expected);
        // Direction 1 gives the opposite sign of direction 0.
        QCOMPARE(CompareMiniatureRows(&a, &b, column, 1), -expected);
        QTreeWidgetItem noRecord;
        // A row with no record attached compares equal to any row.
        QCOMPARE(CompareMiniatureRows(&a, &noRecord, column, 0), 0);
    }

    void squadDisplayAndSortByCost()
    {
        const QString squad = QStringLiteral("Software\\Quorvex\\Squads\\Strike Team");
        // Four squad members, one identifier per numbered subkey: records 3, 5 and 7 and an
        // identifier no record has.
        const int ids[] = {0x7000 + 3, 0x7000 + 5, 0x7000 + 999, 0x7000 + 7};
        for (int i = 0; i < 4; ++i)
            RegWriteDword(HKEY_LOCAL_MACHINE, squad + QStringLiteral("\\%1").arg(i + 1), QStringLiteral("Identifier"), ids[i]);
        storeBounds();
        auto form = makeForm();
        // Clicking Cost first sets its tag to 1, so SortByCost after the squad is shown orders its
        // rows high to low and the tag stays 1.
        form->OnListColumnClick(MiniatureColumn::Cost);   // high to low
        form->DisplaySquad(QStringLiteral("Strike Team"));
        form->SortByCost(ui(form).TheListView);
        TListView* list = ui(form).TheListView;
        // The unknown identifier is skipped; the shared one finds record 5.
        QCOMPARE(list->RowCount(), 3);
        QStringList numbers;
        for (int i = 0; i < 3; ++i)
            numbers.append(list->Row(i)->text(0));
        numbers.sort();
        QCOMPARE(numbers, (QStringList{"3", "5", "7"}));
        QList<int> costs = columnInts(list, MiniatureColumn::Cost);
        // Costs read from the last row up must be non-decreasing, so top to bottom they never
        // rise.
        QVERIFY(std::is_sorted(costs.rbegin(), costs.rend()));
        QCOMPARE(list->ColumnTag(MiniatureColumn::Cost), 1);
        // Three rows get 5 pixels of room beside their columns, capped on a small screen by
        // listWidthForColumns.
        QCOMPARE(list->width(), listWidthForColumns(form.get(), GetVisibleColumnsWidth(list) + 5));
        QCOMPARE(ui(form).Store->Miniatures().Items(form->FindByIdentifier(0x7000 + 5))->Number, 5);
        // FindByIdentifier returns an index into the store's records, or -1 when no record has the
        // identifier.
        QCOMPARE(form->FindByIdentifier(0x7000 + 999), -1);
    }

    // The help button and the command bar show the program's own pictures,
    // each of what its button does, at the size its bar draws.
    void toolButtonsShowCarriedPictures()
    {
        auto form = makeForm();
        // Each entry gives a button's object name, the picture it must show and its size: 32 for
        // the help button, 16 on the command bar. The returned list must be empty; its entries are
        // joined one per line into the failure message.
        const QStringList faults = qvtest::toolPictureFaults(form.get(), {
            {"HelpButton", ToolPicture::Help, 32},
            {"InventoryOverviewButton", ToolPicture::InventoryOverview, 16},
            {"MercaviaButton", ToolPicture::Trade, 16},
            {"MediaViewerButton", ToolPicture::Media, 16},
            {"ImportDataButton", ToolPicture::Import, 16},
            {"ExportDataButton", ToolPicture::Export, 16},
            {"QueryBuilderButton", ToolPicture::Query, 16},
            {"SquadBuilderButton", ToolPicture::SquadBuilder, 16},
            {"SquadViewerButton", ToolPicture::SquadViewer, 16},
            {"OpenBoosterButton", ToolPicture::Booster, 16},
            {"CustomWizardButton", ToolPicture::CustomWizard, 16},
        });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void setAndFactionChoices()
    {
        storeBounds();
        auto form = makeForm();
        TListView* list = ui(form).TheListView;
        item(form.get(), "DravikFactionMMItem")->trigger();
        // Dravik records are numbers 2, 12, 22 and 32 of the fixture.
        QCOMPARE(setRows(list), 4);   // 2, 12, 22, 32
        for (int i = 0; i < list->RowCount(); ++i)
            QCOMPARE(list->Row(i)->text(MiniatureColumn::Faction), QStringLiteral("Dravik"));
        // Fewer than 30 rows leave 5 pixels beside the columns, 30 or more leave 22 for the scroll
        // bar.
        QCOMPARE(list->width(),
                 listWidthForColumns(form.get(), GetVisibleColumnsWidth(list) + (list->RowCount() >= 30 ? 22 : 5)));
        // A set without records empties the list and the card.
        form->findChild<QToolButton*>(QStringLiteral("CaltherynButton"))->click();
        QCOMPARE(list->RowCount(), 0);
        QVERIFY(ui(form).TheNameBox->text().isEmpty());
        QCOMPARE(ui(form).TheAttackBox->text(), QStringLiteral("     Attack:  "));
        item(form.get(), "LirrenholdMMItem")->trigger();
        QCOMPARE(list->RowCount(), 34);
        QCOMPARE(list->width(), listWidthForColumns(form.get(), GetVisibleColumnsWidth(list) + 22));
        const auto* hint = form->findChild<QToolButton*>(QStringLiteral("CalderuneButton"));
        // The button's hint holds two texts joined by '|'.
        QCOMPARE(hint->property("hint").toString(), QStringLiteral("Display Calderune set|Display the Calderune set miniatures"));
    }

    void cardShowsTheFocusedRow()
    {
        // Three copies of number 8 owned, which the Have column must show.
        WriteInventoryCount(QString(), kSet, 8, 3);
        auto form = makeForm();
        TListView* list = ui(form).TheListView;
        item(form.get(), "LirrenholdMMItem")->trigger();
        // Row 7 of the Lirrenhold fill is number 8.
        list->SelectAndFocus(7);   // Kastovel, number 8
        QCOMPARE(ui(form).TheNameBox->text(), m_minis[7].name);
        QCOMPARE(ui(form).TheCostBox->text(), QString::number(m_minis[7].cost));
        QCOMPARE(ui(form).TheSetNumberBox->text(), QStringLiteral("8/40"));
        QCOMPARE(ui(form).TheHitPointsBox->text(), QStringLiteral("Hit Points:  %1").arg(m_minis[7].hp));
        // The attack value is written with a leading '+'.
        QCOMPARE(ui(form).TheAttackBox->text(), QStringLiteral("     Attack:  +%1").arg(m_minis[7].att));
        // The name box's background is the colour the faction table gives Kastovel, 4029862.
        QCOMPARE(ui(form).TheNameBox->palette().color(QPalette::Window), ColorFromBgr(4029862));
        QVERIFY(!ui(form).TheCharacterImage->pixmap().isNull());
        QVERIFY(!ui(form).TheFactionImage->pixmap().isNull());
        QCOMPARE(form->statusBar()->currentMessage(), m_minis[7].name + QStringLiteral(" stands ready."));
        QVERIFY(ui(form).TheAbilityText->DocumentText().contains(QStringLiteral("Double Attack")));
        QCOMPARE(list->Row(7)->text(MiniatureColumn::Have), QStringLiteral("3"));

        // A second selected row leaves the card on the focused one.
        list->setCurrentItem(list->Row(2), 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list->setCurrentItem(list->Row(7), 0, QItemSelectionModel::NoUpdate);
        QCOMPARE(list->SelCount(), 2);
        QCOMPARE(ui(form).TheNameBox->text(), m_minis[7].name);

        // The view modes follow at once while the list has the focus.
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        // With the list focused the description view takes effect at once: mode 2, the pop-up's
        // matching item checked, the ability item unchecked, the card text switched.
        item(form.get(), "DescriptionViewMMItem")->trigger();
        QCOMPARE(form->m_ViewMode, 2);
        QVERIFY(ui(form).DescriptionViewPMItem->isChecked() && !ui(form).AbilityViewMMItem->isChecked());
        QVERIFY(ui(form).TheAbilityText->DocumentText().contains(QStringLiteral("description")));
        // Without the focus only the mode and the checks change.
        ui(form).TheStatusBar->setFocus();
        QTRY_VERIFY(!list->hasFocus());
        // With the focus elsewhere only the mode (3) and the checks change; the card keeps the
        // description text.
        item(form.get(), "SuggestionViewMMItem")->trigger();
        QCOMPARE(form->m_ViewMode, 3);
        QVERIFY(ui(form).TheAbilityText->DocumentText().contains(QStringLiteral("description")));
    }

    // At the design width the name box spans the card; every catalogue name
    // shows whole, in a smaller size where needed, and what is shown fits.
    void everyNameFitsTheCardAtTheDesignWidth()
    {
        designBounds();
        auto form = makeForm();
        QLabel* nameBox = ui(form).TheNameBox;
        const QWidget* card = form->findChild<QWidget*>(QStringLiteral("TheCardPanel"));
        // The name box's left edge sits no further than 12 pixels in, and its centre lines up with
        // the card's.
        QVERIFY(nameBox->geometry().left() - 4 <= 8);
        QCOMPARE(nameBox->geometry().center().x(), card->rect().center().x());
        const int width = nameBox->contentsRect().width();
        int shrunk = 0, cut = 0, total = 0;
        QString longest;
        for (const auto& r : ui(form).Store->Miniatures()) {
            // Each name is fitted to the box's inner width; what FitCardName returns, in its font,
            // must not be wider than the box.
            const CardNameFit fit = FitCardName(nameBox->font(), r->Name, width);
            QVERIFY2(QFontMetrics(fit.Font).horizontalAdvance(fit.Text) <= width, qPrintable(r->Name));
            // A name shown whole at a pixel size below 13 counts as shown smaller; any changed
            // text counts as cut, and none may be.
            shrunk += fit.Text == r->Name && fit.Font.pixelSize() < 13;
            cut += fit.Text != r->Name;
            ++total;
            // The longest name is judged in the box's own font, not the fitted one.
            if (QFontMetrics(nameBox->font()).horizontalAdvance(r->Name) > QFontMetrics(nameBox->font()).horizontalAdvance(longest))
                longest = r->Name;
        }
        qInfo("%d names in a box %d px wide: %d shown smaller, %d cut short; longest \"%s\"", total, width, shrunk,
              cut, qPrintable(longest));
        QCOMPARE(cut, 0);
        // The card with the longest name, as a player sees it.
        for (int i = 0; i < ui(form).TheListView->RowCount(); ++i)
            if (TListView::RowRecord<TMiniatureData>(ui(form).TheListView->Row(i))->Name == longest)
                ui(form).TheListView->SelectAndFocus(i);
        QCOMPARE(nameBox->text(), longest);
        qvtest::shoot(ui(form).TheDisplayPanel, "card-longest-name");
        storeBounds();
    }

    // At the design width a set's rows show every column whole: no
    // horizontal scroll bar, the last column not cut.
    void listFitsAtTheDesignWidth()
    {
        designBounds();
        auto form = makeForm();
        // Without room for the design width on this screen the check would not hold, so the test
        // is skipped.
        if (!qvtest::screenHolds(form.get(), QSize(1123, form->height()))) {
            storeBounds();
            QSKIP("the screen is narrower than the main window's design width");
        }
        TListView* list = ui(form).TheListView;
        item(form.get(), "GorvantisMMItem")->trigger();
        QVERIFY(list->RowCount() >= 30);
        // Pending layout events run first, so the widths read below are the settled ones.
        QCoreApplication::processEvents();
        qInfo("window %d, list %d, viewport %d, columns %d, card %d", form->width(), list->width(),
              list->viewport()->width(), GetVisibleColumnsWidth(list), ui(form).TheDisplayPanel->width());
        // The visible columns fit in the viewport and no horizontal scroll bar shows.
        QVERIFY(GetVisibleColumnsWidth(list) <= list->viewport()->width());
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        storeBounds();
    }

    void factionColorTable_data()
    {
        // Faction names match the table without case but only whole: a name with more words, a
        // custom name and an empty name all get image 11 and colour 7756644.
        QTest::addColumn<QString>("faction");
        QTest::addColumn<int>("image");
        QTest::addColumn<int>("colour");
        QTest::newRow("orrinth") << "Orrinth" << 1 << 2953148;
        QTest::newRow("mixed case") << "kAsToVeL" << 8 << 4029862;
        QTest::newRow("vorkellan") << "VORKELLAN" << 10 << 132088;
        QTest::newRow("custom faction") << "Free Traders" << 11 << 7756644;
        QTest::newRow("prefix is no match") << "Orrinth Guard" << 11 << 7756644;
        QTest::newRow("empty") << "" << 11 << 7756644;
    }
    void factionColorTable()
    {
        QFETCH(QString, faction);
        QFETCH(int, image);
        QFETCH(int, colour);
        const FactionStyle style = FactionColorTable(faction);
        QCOMPARE(style.ImageIndex, image);
        QCOMPARE(style.Color, colour);
        // The '+' is added before any value, negative included.
        QCOMPARE(CardAttackText(-1), QStringLiteral("     Attack:  +-1"));
        // ColorFromBgr reads the lowest byte as red, then green, then blue: 0xBC is 188, 0x0F is
        // 15, 0x2D is 45.
        QCOMPARE(ColorFromBgr(0x2D0FBC), QColor(188, 15, 45));
    }

    // A picture that fails to load is reported once and the card still shows
    // that record throughout, with an empty picture.
    void brokenPictureKeepsTheCardWhole()
    {
        auto form = makeForm();
        TListView* list = ui(form).TheListView;
        item(form.get(), "LirrenholdMMItem")->trigger();
        // Row 1 first, so moving to the last row is a change of focus.
        list->SelectAndFocus(1);
        // With record 34 left out, the last row is number 35, whose picture is the file that is no
        // JPEG.
        const int broken = list->RowCount() - 1;   // number 35
        QCOMPARE(list->Row(broken)->text(0), QStringLiteral("35"));
        qv::clearShownBoxes();
        list->SelectAndFocus(broken);
        // Exactly one message box is shown for the failed load.
        QCOMPARE(qv::shownBoxes().size(), 1);
        QCOMPARE(ui(form).TheNameBox->text(), m_minis[34].name);
        QCOMPARE(ui(form).TheHitPointsBox->text(), QStringLiteral("Hit Points:  %1").arg(m_minis[34].hp));
        // The stats shape and defence box still take the faction's colour though the picture
        // failed; only the character image is empty.
        const QColor colour = ColorFromBgr(FactionColorTable(m_minis[34].faction).Color);
        QCOMPARE(ui(form).TheStatsShape->BrushColor(), colour);
        QCOMPARE(ui(form).TheDefenseBox->palette().color(QPalette::Window), colour);
        QVERIFY(ui(form).TheCharacterImage->pixmap().isNull());
        QCOMPARE(form->statusBar()->currentMessage(), m_minis[34].name + QStringLiteral(" stands ready."));
    }

    void popupEnabling_data()
    {
        // rows are selected before the pop-up is set up; enabled names the only items that must
        // end enabled.
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("enabled");
        const QStringList views{"AbilityViewPMItem", "DescriptionViewPMItem", "SuggestionViewPMItem"};
        // One unowned row enables adding and the three views; an owned one also enables removing.
        QTest::newRow("one unowned") << QList<int>{0} << (QStringList{"AddtoInventoryPMItem"} + views);
        QTest::newRow("one owned")
            << QList<int>{1} << (QStringList{"AddtoInventoryPMItem", "RemovefromInventoryPMItem"} + views);
        // Two rows enable comparing only; three rows or none leave every item disabled.
        QTest::newRow("two") << QList<int>{0, 1} << QStringList{"CompareMinisPMItem"};
        QTest::newRow("three") << QList<int>{0, 1, 2} << QStringList{};
        QTest::newRow("none") << QList<int>{} << QStringList{};
    }
    void popupEnabling()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, enabled);
        // One copy of number 2 owned, so row 1 of the fill counts as owned.
        WriteInventoryCount(QString(), kSet, 2, 1);
        auto form = makeForm();
        TListView* list = ui(form).TheListView;
        // Before the first opening every item is enabled.
        for (QAction* a : ui(form).TheListViewPopup->actions())
            QVERIFY(a->isSeparator() || a->isEnabled());
        item(form.get(), "LirrenholdMMItem")->trigger();
        list->clearSelection();
        for (int r : rows)
            list->Row(r)->setSelected(true);
        // The items are set from the selection present at this call.
        form->InitializeTheListViewPopup();
        for (QAction* a : ui(form).TheListViewPopup->actions())
            if (!a->isSeparator())
                QCOMPARE(a->isEnabled(), enabled.contains(a->objectName()));
    }

    // Frame 0 at once, a new frame every tick, frame 0 again after frame 11;
    // another row stops the animation, and so does a reload.
    void animatedRecordStepsThroughTwelveFrames()
    {
        storeBounds();
        auto form = makeForm();
        auto* animated = new TMiniatureData;
        animated->Name = QStringLiteral("Flickering Shade");
        animated->Faction = QStringLiteral("Morrak");
        // A nonzero ability mask keeps the record in match-any fills, unlike record 34.
        animated->FactionID = 256;
        // A set that only set-data files fill: the record stands alone in it.
        animated->SetID = SetIDBits::Velkarro;
        animated->AbilitiesMask1 = 0x10;
        animated->Type = 8;
        animated->IsAnimated = true;
        // Twelve different pictures of the carried catalogue stand in for
        // the frames; which picture shows tells the frame.
        QList<QImage> frames;
        for (int i = 0; i < 12; ++i) {
            // Frame names are numbered with two digits: i = 0 gives CU_M01_JPEG and i = 11
            // CU_M12_JPEG.
            animated->AnimationFrames[size_t(i)] = QStringLiteral("CU_M%1_JPEG").arg(i + 1, 2, 10, QLatin1Char('0'));
            QPixmap pm;
            LoadJpegFromResource(animated->AnimationFrames[size_t(i)], &pm);
            frames.append(pm.toImage());
        }
        // Added after start-up; the Velkarro fill picks it up from the store.
        ui(form).Store->Miniatures().Add(animated);
        item(form.get(), "VelkarroMMItem")->trigger();
        QCOMPARE(ui(form).TheListView->RowCount(), 1);
        // Returns the index of the frame the character image shows, or -1. A frame larger than the
        // image box is first scaled to fit it, keeping its shape, as the card shows it.
        const auto shown = [&] {
            const QImage now = ui(form).TheCharacterImage->pixmap().toImage();
            for (int i = 0; i < 12; ++i) {
                QPixmap expected = QPixmap::fromImage(frames[i]);
                const QSize box = ui(form).TheCharacterImage->size();
                if (expected.height() > box.height() || expected.width() > box.width())
                    expected = expected.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                if (expected.toImage() == now)
                    return i;
            }
            return -1;
        };
        QCOMPARE(shown(), 0);
        // The frame timer runs every 750 ms while an animated record shows.
        QVERIFY(ui(form).TheMainTimer->isActive());
        QCOMPARE(ui(form).TheMainTimer->interval(), 750);
        // Each tick steps one frame: tick 12 shows frame 0 again and tick 13 frame 1.
        for (int tick = 1; tick <= 13; ++tick) {
            form->OnMainTimer();
            QCOMPARE(shown(), tick % 12);
        }
        // Filling another set stops the timer; filling Velkarro again restarts it.
        item(form.get(), "CalderuneMMItem")->trigger();
        QVERIFY(!ui(form).TheMainTimer->isActive());
        item(form.get(), "VelkarroMMItem")->trigger();
        QVERIFY(ui(form).TheMainTimer->isActive());
        // Reloading the records stops the timer and focuses row 0.
        form->LoadMiniatureData();
        QVERIFY(!ui(form).TheMainTimer->isActive());
        QCOMPARE(ui(form).TheListView->currentItem(), ui(form).TheListView->Row(0));
    }

    void oneBoxForNestedShows()
    {
        auto form = makeForm();
        // A second ShowSplash while the box is open reuses it: same pointer, one child box.
        form->ShowSplash();
        TSplashDialogBox* box = form->m_Splash;
        QVERIFY(box && box->isVisible());
        form->ShowSplash();
        QCOMPARE(form->m_Splash, box);
        QCOMPARE(form->findChildren<TSplashDialogBox*>().size(), 1);
        QCOMPARE(box->SplashLabel->text(), QStringLiteral("A virtue patience is ......"));
        qvtest::shoot(box, "splash");
        // Closing clears the pointer and leaves no box among the form's children; a second close
        // with none open must pass without error.
        form->CloseSplash();
        QCOMPARE(form->m_Splash, nullptr);
        QCOMPARE(form->findChildren<TSplashDialogBox*>().size(), 0);
        form->CloseSplash();
    }

    void exclusionHotKeysFlipWriteAndReload()
    {
        auto form = makeForm();
        // Row 3 focused first, so the reset to row 0 after the reload can be seen.
        ui(form).TheListView->SelectAndFocus(3);
        ui(form).TheListView->setFocus();
        QTRY_VERIFY(ui(form).TheListView->hasFocus());
        // Ctrl+Alt+P flips ExcludePromos from its default true, writes 0, and reloads;
        // ReadSetting's -1 default tells a missing value from a written one.
        QTest::keyClick(ui(form).TheListView, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!ui(form).Store->Options().ExcludePromos);
        QCOMPARE(ReadSetting(QStringLiteral("Exclude Promos"), -1), 0);
        QCOMPARE(ui(form).TheListView->currentItem(), ui(form).TheListView->Row(0));
        QTest::keyClick(ui(form).TheListView, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(ui(form).Store->Options().ExcludePromos);
        QCOMPARE(ReadSetting(QStringLiteral("Exclude Promos"), -1), 1);
        // Customs excluded: a reload without the custom file's records.
        QTest::keyClick(ui(form).TheListView, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(ui(form).Store->Options().ExcludeCustoms);
        QCOMPARE(ReadSetting(QStringLiteral("Exclude Customs"), -1), 1);
    }

    // Ctrl+A and Ctrl+R belong to the pop-up items while the list has the
    // focus and the item is enabled (not to the list's select-all). The
    // items hold the state of the pop-up's last opening, all enabled before
    // the first: after a right-click with three rows selected, Ctrl+A does
    // nothing until the pop-up opens again with one.
    void addAndRemoveKeysFollowThePopupItems()
    {
        auto form = makeForm();
        TListView* list = ui(form).TheListView;
        int added = 0, removed = 0;
        // Counters show whether the key reached the pop-up items.
        connect(ui(form).AddtoInventoryPMItem, &QAction::triggered, this, [&] { ++added; });
        connect(ui(form).RemovefromInventoryPMItem, &QAction::triggered, this, [&] { ++removed; });
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        // Before any setup every item is enabled, so Ctrl+A adds once and the selection stays at
        // one row.
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(added, 1);
        QCOMPARE(list->SelCount(), 1);
        list->Row(1)->setSelected(true);
        list->Row(2)->setSelected(true);
        // Three rows selected at setup disable both items, so neither key acts.
        form->InitializeTheListViewPopup();
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(added, 1);
        QCOMPARE(removed, 0);
        // Nor does the list take them for itself (Ctrl+A selected every row).
        QCOMPARE(list->SelCount(), 3);
        // Back to one row: the keys stay off until the pop-up opens again.
        list->clearSelection();
        list->SelectAndFocus(0);
        // One row again, but the items keep the three-row state until the next setup.
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(added, 1);
        // After setting up with one row, Ctrl+A adds again.
        form->InitializeTheListViewPopup();
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(added, 2);
    }

    // Shift+F10 opens the pop-up menu on the focused row, as the Menu key
    // does, with its items enabled for the selection.
    void shiftF10OpensThePopup()
    {
        auto form = makeForm();
        TListView* list = ui(form).TheListView;
        list->SelectAndFocus(2);
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        QMenu* popup = ui(form).TheListViewPopup;
        QVERIFY(!popup->isVisible());
        // Shift+F10 opens the menu with row 2 alone selected, so adding is on and comparing off.
        QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(ui(form).AddtoInventoryPMItem->isEnabled());
        QVERIFY(!item(form.get(), "CompareMinisPMItem")->isEnabled());
        popup->hide();
        // Opening and hiding the menu leaves the selection at one row.
        QCOMPARE(list->SelCount(), 1);
    }

    // F1 to F3 open their help window whatever modifiers are held and
    // whichever control has the focus; F5 does nothing.
    void helpKeys_data()
    {
        // window is the class name of the help window a key must open; empty means none opens.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("window");
        QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << "TGlossaryOfTermsBox";
        QTest::newRow("Shift+F1") << int(Qt::Key_F1) << int(Qt::ShiftModifier) << "TGlossaryOfTermsBox";
        QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier) << "TSelvarCounselingBox";
        QTest::newRow("Ctrl+Alt+F3") << int(Qt::Key_F3) << int(Qt::ControlModifier | Qt::AltModifier)
                                     << "TFrequentlyAskedQuestionsBox";
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << "";
    }

    void helpKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, window);
        auto form = makeForm();
        QStringList opened;
        // Polls every 20 ms for a modal window, records its class, checks its parent is the main
        // window and closes it, so the test never waits on it.
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                opened.append(QString::fromLatin1(box->metaObject()->className()));
                // Owned by the main window, so it stays in front of it.
                QCOMPARE(box->parentWidget(), form.get());
                box->close();
            }
        });
        poll.start();
        QTest::keyClick(ui(form).TheListView, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // 60 ms gives the poll about three chances to see a window.
        QTest::qWait(60);
        poll.stop();
        QCOMPARE(opened, window.isEmpty() ? QStringList() : QStringList{window});
    }

    // One press, one help window: closed with Esc while the main window is
    // not yet active again, the key that opened it goes on to the window's
    // parents and must not open it a second time.
    void helpKeyActsOnceAfterEsc()
    {
        auto form = makeForm();
        TListView* list = ui(form).TheListView;
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        int opened = 0;
        QTimer poll;
        poll.setInterval(20);
        // The poll closes the help window with Esc and clears the active window, so the key goes
        // on while the main window is not active again.
        connect(&poll, &QTimer::timeout, this, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                ++opened;
                QTest::keyClick(box, Qt::Key_Escape);
                QApplication::setActiveWindow(nullptr);
            }
        });
        poll.start();
        QTest::keyClick(list, Qt::Key_F1);
        // Over 100 ms the poll would see a second window if the key opened it again; exactly one
        // must open.
        QTest::qWait(100);
        poll.stop();
        QCOMPARE(opened, 1);
    }

    // Ctrl+Alt+M and Ctrl+Alt+Y: a hidden picture on the first press, the
    // selected row's own picture on the next; with no row the flag stays.
    void hiddenPictures_data()
    {
        // resource is the picture each key shows on its first press.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("resource");
        QTest::newRow("first") << int(Qt::Key_M) << "TOBREN_JPEG";
        QTest::newRow("second") << int(Qt::Key_Y) << "LISSEL_JPEG";
    }

    void hiddenPictures()
    {
        QFETCH(int, key);
        QFETCH(QString, resource);
        auto form = makeForm();
        // Ctrl+Alt+M drives the first flag, Ctrl+Alt+Y the second.
        const bool TForm1::*flag = key == Qt::Key_M ? &TForm1::m_FirstHiddenPictureShown
                                                    : &TForm1::m_SecondHiddenPictureShown;
        const auto shown = [&] { return ui(form).TheCharacterImage->pixmap().toImage(); };
        const auto press = [&] {
            QTest::keyClick(ui(form).TheListView, Qt::Key(key), Qt::ControlModifier | Qt::AltModifier);
        };
        TListView* list = ui(form).TheListView;
        list->SelectAndFocus(1);
        const QImage own1 = shown();
        list->SelectAndFocus(2);
        const QImage own2 = shown();
        // The two rows' pictures differ, so the one restored can be told apart.
        QVERIFY(own1 != own2);

        list->SelectAndFocus(1);
        press();
        QVERIFY((*form).*flag);
        // No message box may appear; on failure the first box's text is shown.
        QVERIFY2(qv::shownBoxes().isEmpty(), qPrintable(qv::shownBoxes().value(0).text));
        QPixmap hidden;
        LoadJpegFromResource(resource, &hidden);
        QVERIFY(!hidden.isNull());
        // The hidden picture scaled into the image box, keeping its shape, must give the shown
        // size.
        QCOMPARE(shown().size(), hidden.scaled(ui(form).TheCharacterImage->size(), Qt::KeepAspectRatio).size());
        QVERIFY(shown() != own1);

        // The second press clears the flag and brings back the row's own picture.
        press();
        QVERIFY(!((*form).*flag));
        QCOMPARE(shown(), own1);

        // Another row meanwhile: the second press shows that row's picture.
        press();
        list->SelectAndFocus(2);
        QVERIFY((*form).*flag);
        press();
        QVERIFY(!((*form).*flag));
        QCOMPARE(shown(), own2);

        press();
        QVERIFY((*form).*flag);
        // With no row selected a press leaves the flag set.
        list->clearSelection();
        press();
        QVERIFY((*form).*flag);
    }

    void debugDumpListsEveryRecord()
    {
        // Static so the captureless lambda can reach it; cleared because it outlives each run.
        static QStringList lines;
        lines.clear();
        qv::setDebugOutputSink([](const QString& line) { lines.append(line); });
        auto form = makeForm();
        form->DumpDataList();
        qv::setDebugOutputSink(nullptr);
        QCOMPARE(lines.first(), QStringLiteral("\n"));
        // One opening line, then three lines for each record in the store.
        QCOMPARE(lines.size(), 1 + 3 * ui(form).Store->Miniatures().Count());
        // The set-data records follow the carried sets.
        const int first = form->FindByIdentifier(0x7000 + 1);
        QVERIFY(first >= 0);
        QCOMPARE(lines[1 + 3 * first], QStringLiteral("m_DataList[%1].Name = %2\n").arg(first).arg(m_minis[0].name));
        // 10 hit points for 5 points.
        QCOMPARE(lines[2 + 3 * first], QStringLiteral("m_DataList[%1].HP_C = 2\n").arg(first));
    }

    void screenshot()
    {
        WriteSetting(QStringLiteral("Width"), 1123);
        WriteSetting(QStringLiteral("Height"), 640);
        WriteSetting(QStringLiteral("Top"), 0);
        WriteSetting(QStringLiteral("Left"), 0);
        auto form = makeForm();
        // Row 7 of the default fill, with 50 ms for the card to paint before the shot.
        ui(form).TheListView->SelectAndFocus(7);
        QTest::qWait(50);
        qvtest::shoot(form.get(), "mainform-default");
        item(form.get(), "LirrenholdMMItem")->trigger();
        ui(form).TheListView->SelectAndFocus(7);
        // The further shots run only when a shot directory is set.
        if (!qvtest::shotDir().isEmpty()) {
            qvtest::shoot(form.get(), "mainform");
            qvtest::shoot(ui(form).TheDisplayPanel, "card");
            // A catalogue set, its card in each view, and a booster pack.
            item(form.get(), "GorvantisMMItem")->trigger();
            ui(form).TheListView->SelectAndFocus(11);
            ui(form).TheListView->setFocus();
            qvtest::shoot(form.get(), "mainform-catalogue");
            for (const char* mode : {"AbilityViewMMItem", "DescriptionViewMMItem", "SuggestionViewMMItem"}) {
                item(form.get(), mode)->trigger();
                // The card follows a view change while the list has the
                // focus, which an inactive test window cannot give it.
                form->TheListViewChange(ui(form).TheListView->currentItem());
                qvtest::shoot(ui(form).TheDisplayPanel, QStringLiteral("card-") + QString::fromLatin1(mode));
            }
            item(form.get(), "AbilityViewMMItem")->trigger();
            // Prepares the next modal window: choose Calderune and press Execute, answering the
            // booster dialog the next line opens.
            qvtest::whenModal([](QWidget* box) {
                box->findChild<QRadioButton*>(QStringLiteral("CalderuneRadioButton"))->setChecked(true);
                box->findChild<QPushButton*>(QStringLiteral("ExecuteButton"))->click();
            });
            item(form.get(), "OpenBoosterMMItem")->trigger();
            qvtest::shoot(form.get(), "booster");
            // Ctrl+Alt+M puts the first hidden picture on the card for the last shot.
            QTest::keyClick(ui(form).TheListView, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
            qvtest::shoot(ui(form).TheDisplayPanel, "card-hidden");
        }
        // The window can always be grabbed, whether or not shots are kept.
        QVERIFY(!form->grab().isNull());
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TstMainForm)
#include "tst_mainform.moc"
