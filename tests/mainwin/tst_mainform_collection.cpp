// The main window's launchers of the query builder, the miniature compare
// window and the media viewer, driven headless on a set-data fixture.
#include "MainwinFixture.h"
#include "mainwin/mainform.h"
#include "model/MiniatureList.h"
#include "model/RegistryFunctions.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TListView.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using qvtest::columnTexts;

namespace {

const QString kSet = QStringLiteral("Lirrenhold");

// Finds the button by object name and clicks it 8 pixels in from its left edge, at half its
// height. The click lands at the left end rather than the centre, for example on a check box's
// indicator. A missing button fails with its name, and QVERIFY2 then returns from this helper
// only.
void clickButton(QWidget* dialog, const char* name)
{
    auto* b = dialog->findChild<QAbstractButton*>(QLatin1String(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

} // namespace

class TstMainFormCollection : public QObject {
    Q_OBJECT

    QString m_dir;

    // Shows the window but does not wait for it to become active. Tests that need keyboard focus
    // wait for it themselves, as focusList does in popupKeys.
    std::unique_ptr<TForm1> makeForm()
    {
        auto form = std::make_unique<TForm1>();
        form->show();
        return form;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // QUORVEX_APPDIR points the program at the scratch folder, so the set file written below
        // and the library copied later are found there.
        m_dir = fixture::scratchDir(QStringLiteral("app"));
        qputenv("QUORVEX_APPDIR", m_dir.toUtf8());
        QList<fixture::Mini> minis = fixture::makeMinis(m_dir, 30);
        // Record 21 carries record 5's identifier.
        minis[20].miniId = 0x7000 + 5;
        fixture::writeSetFile(m_dir, QStringLiteral("lirrenhold.qvx"), kSet, minis);
        qv::setDialogScript({});
    }

    void init()
    {
        // Wiping the whole tree before each test keeps owned counts and settings from one test out
        // of the next.
        RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex"));
        qv::clearShownBoxes();
    }

    // The query's result fills the list; leaving the builder keeps the list.
    void queryBuilderFillsTheList()
    {
        auto form = makeForm();
        TListView* list = form->findChild<TListView*>(QStringLiteral("TheListView"));
        const QStringList before = columnTexts(list, MiniatureColumn::Name);
        QVERIFY(!before.isEmpty());

        // The callback is set before the menu item is triggered because the builder is modal: the
        // test can only act on it from inside this callback.
        qvtest::whileModal([](QWidget* modal) {
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
        });
        qvtest::item(form.get(), "QueryBuilderMMItem")->trigger();
        QCOMPARE(columnTexts(list, MiniatureColumn::Name), before);

        // Ruskarel alone, through the toggle key and one click.
        qvtest::whileModal([](QWidget* modal) {
            // With no focused child, the key goes to the dialog itself, so the Ctrl+Alt+F shortcut
            // still reaches it.
            QWidget* focus = modal->focusWidget() ? modal->focusWidget() : modal;
            QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
            clickButton(modal, "RuskarelCheckBox");
            clickButton(modal, "ExecuteButton");
        });
        qvtest::item(form.get(), "QueryBuilderMMItem")->trigger();
        const QStringList factions = columnTexts(list, MiniatureColumn::Faction);
        QVERIFY(!factions.isEmpty());
        // Every faction cell is Ruskarel exactly when the count of Ruskarel cells equals the
        // number of cells.
        QCOMPARE(factions.count(QStringLiteral("Ruskarel")), factions.size());
        // Only rows of the fixture set are kept, in list order, so the comparison checks both
        // which numbers are listed and their order.
        QStringList fixtureRows;
        for (int i = 0; i < list->RowCount(); ++i)
            if (list->Row(i)->text(MiniatureColumn::Set) == kSet)
                fixtureRows.append(list->Row(i)->text(MiniatureColumn::Number));
        QCOMPARE(fixtureRows, (QStringList{"5", "15", "25"}));
        QVERIFY(list->currentItem() == list->Row(0));
    }

    // "Compare Minis" shows the records of the two selected rows, also when
    // the first one's identifier belongs to an earlier record.
    void compareShowsTheSelectedRows()
    {
        auto form = makeForm();
        TListView* list = form->findChild<TListView*>(QStringLiteral("TheListView"));
        // Record 21 shares record 5's identifier. Comparing rows 21 and 22 shows whether the
        // window takes the record from the selected row or looks it up by identifier.
        QList<QTreeWidgetItem*> chosen;
        for (int i = 0; i < list->RowCount(); ++i) {
            const QString number = list->Row(i)->text(MiniatureColumn::Number);
            if (list->Row(i)->text(MiniatureColumn::Set) == kSet && (number == "21" || number == "22"))
                chosen.append(list->Row(i));
        }
        // Exactly two rows are needed: the name comparison below reads chosen[0] and chosen[1].
        QCOMPARE(chosen.size(), 2);
        list->clearSelection();
        for (QTreeWidgetItem* row : chosen)
            row->setSelected(true);
        QStringList names;
        // The labels are read while the compare window is still open. They are captured by
        // reference, so their texts are available after the trigger returns.
        qvtest::whileModal([&names](QWidget* modal) {
            for (const char* n : {"TheNameBox1", "TheNameBox2"})
                names << modal->findChild<QLabel*>(QLatin1String(n))->text();
        });
        qvtest::item(form.get(), "CompareMinisPMItem")->trigger();
        QCOMPARE(names, (QStringList{chosen[0]->text(MiniatureColumn::Name), chosen[1]->text(MiniatureColumn::Name)}));
        // A name ending in " 21" means record 21 was shown, not record 5, whose identifier it
        // carries.
        QVERIFY(names[0].endsWith(QLatin1String(" 21")));
    }

    // Beside the resource library the media viewer opens with the store's
    // maps and tiles.
    void mediaViewerListsTheStoresMedia()
    {
        auto form = makeForm();
        // QFile::copy does not overwrite an existing file. The removal at the end lets the next
        // copy of the library, here or in popupKeys, succeed.
        QVERIFY(QFile::copy(QStringLiteral(QV_MEDIA_LIBRARY), m_dir + QStringLiteral("/QuorvexResources.dll")));
        QString opened;
        // Stays at -1 if the viewer never opens, so the row comparison below fails instead of
        // passing by chance.
        int rows = -1;
        qvtest::whileModal([&](QWidget* modal) {
            opened = modal->objectName();
            rows = modal->findChild<TListView*>(QStringLiteral("TheListView"))->RowCount();
        });
        qvtest::item(form.get(), "MediaViewerMMItem")->trigger();
        QCOMPARE(opened, QStringLiteral("MediaBox"));
        QCOMPARE(rows, form->Store().Media().Count());
        // The viewer opened without showing any message box.
        QVERIFY(qv::shownBoxes().isEmpty());
        QFile::remove(m_dir + QStringLiteral("/QuorvexResources.dll"));
    }

    // The pop-up keys of the three lists that add and remove owned copies.
    // Ctrl+A and Ctrl+R act while their pop-up item is enabled, and the items
    // hold the state of the pop-up's last opening, all enabled before the
    // first; they act on the first selected row. The steps select rows (the
    // first one focused), open the pop-up or press a key; the "Have" cells of
    // the first three rows and the number of selected rows show the outcome.
    void popupKeys_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("after");
        // Each case is a name, a comma-separated list of steps and the expected outcome. For
        // example, "select 0 1 2, ^A, ^A, ^R" adds two copies to the first row and removes one,
        // giving "1 0 0 / 3".
        const struct {
            const char* name;
            const char* steps;
            const char* after;
        } cases[] = {
            {"never opened, three rows: the first one", "select 0 1 2, ^A, ^A, ^R", "1 0 0 / 3"},
            {"opened on three rows: nothing", "select 0 1 2, popup, ^A, ^R", "0 0 0 / 3"},
            {"then one row: nothing until it opens again", "select 0 1 2, popup, select 1, ^A, popup, ^A, ^A",
             "0 2 0 / 1"},
            {"opened on a row owned 0: no removal", "select 0, popup, ^A, ^A, ^R, popup, ^R", "1 0 0 / 1"},
        };
        // Every case runs in each of the three windows, making twelve rows, named for example
        // "media viewer, opened on three rows: nothing".
        for (const char* window : {"main list", "media viewer", "starship window"})
            for (const auto& c : cases)
                QTest::addRow("%s, %s", window, c.name) << window << c.steps << c.after;
    }
    void popupKeys()
    {
        QFETCH(QString, window);
        QFETCH(QString, steps);
        QFETCH(QString, after);
        auto form = makeForm();
        const QString library = m_dir + QStringLiteral("/QuorvexResources.dll");
        QVERIFY(QFile::copy(QStringLiteral(QV_MEDIA_LIBRARY), library));
        QString outcome;
        // One driver serves all three windows. The main list gets the form itself; the other two
        // get their modal window through whileModal.
        const auto drive = [&](QWidget* w) {
            auto* list = w->findChild<TListView*>(QStringLiteral("TheListView"));
            auto* popup = w->findChild<QMenu*>(QStringLiteral("TheListViewPopup"));
            QVERIFY(list && popup);
            // Focus arrives through the event loop, so QTRY_VERIFY waits for it. This is called
            // again after each pop-up so that later keys reach the list.
            const auto focusList = [&] {
                w->activateWindow();
                list->setFocus();
                QTRY_VERIFY(list->hasFocus());
            };
            focusList();
            for (const QString& step : steps.split(QStringLiteral(", "))) {
                if (step.startsWith(QLatin1String("select "))) {
                    // mid(7) drops the "select " prefix. The first listed row is made current
                    // before all listed rows are selected, so "select 0 1 2" focuses row 0.
                    const QStringList rows = step.mid(7).split(QLatin1Char(' '));
                    list->clearSelection();
                    list->setCurrentItem(list->Row(rows.first().toInt()));
                    for (const QString& row : rows)
                        list->Row(row.toInt())->setSelected(true);
                } else if (step == QLatin1String("popup")) {
                    // The context-menu signal is emitted at the centre of the current row, in
                    // place of a right click. The menu appears asynchronously, and hiding it
                    // restores no focus by itself.
                    Q_EMIT list->customContextMenuRequested(list->visualItemRect(list->currentItem()).center());
                    QTRY_VERIFY(popup->isVisible());
                    popup->hide();
                    focusList();
                } else {
                    // Any step other than "select" or "popup" is a key: "^A" is Ctrl+A, and
                    // anything else is Ctrl+R.
                    QTest::keyClick(list, step == QLatin1String("^A") ? Qt::Key_A : Qt::Key_R, Qt::ControlModifier);
                }
            }
            // Finds the Have column by its header text. If no header matches, have equals
            // columnCount and the cells read empty.
            int have = 0;
            while (have < list->columnCount() && list->headerItem()->text(have) != QLatin1String("Have"))
                ++have;
            QStringList cells;
            for (int row = 0; row < 3; ++row)
                cells << list->Row(row)->text(have);
            // Builds the outcome as the Have cells of rows 0 to 2, then the selected-row count,
            // for example "0 2 0 / 1".
            outcome = cells.join(QLatin1Char(' ')) + QStringLiteral(" / ") + QString::number(list->SelCount());
        };
        if (window == QLatin1String("main list")) {
            drive(form.get());
        } else {
            qvtest::whileModal(drive);
            // VoidclashMMItem opens the starship window, whose list the driver then works through
            // its callback.
            qvtest::item(form.get(), window == QLatin1String("media viewer") ? "MediaViewerMMItem" : "VoidclashMMItem")
                ->trigger();
        }
        // The library is removed before the comparison, because a failed QCOMPARE returns at once
        // and would otherwise leave the file behind to block the next row's copy.
        QFile::remove(library);
        QCOMPARE(outcome, after);
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TstMainFormCollection)
#include "tst_mainform_collection.moc"
