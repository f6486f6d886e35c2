// Every window on a laptop's small screen (1024 by 600 under CTest): each
// opens with its frame inside the screen's available area and every button
// within reach (tst_windowplaces checks where on the screen, and drives the
// two wizards through their pages on this screen too). The program
// runs as installed: its folder read-only and apart from the player's data
// folder, which holds a set-data file and saved squads with names as a
// player types them.
#include "MainwinFixture.h"

#include "mainwin/mainform.h"
#include "model/RegistryFunctions.h"
#include "model/Settings.h"
#include "model/Utilities.h"
#include "platform/widgets/Dialogs.h"
#include "platform/system/SystemInfo.h"
#include "platform/widgets/TListView.h"
#include "squads/SquadStorage.h"
#include "tests/support/PageDriver.h"
#include "tests/support/ScreenFit.h"
#include "tests/support/WidgetTestSupport.h"
#include "ui/WindowUtilities.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using qvtest::item;
using qvtest::misfits;

namespace {

const QString kSet = QStringLiteral("Lirrenhold");
// Names a player gives: placeholders, the Turkish i's and INI-like marks.
const QString kPlayerMini = QStringLiteral("Orrinth %2 %1 K\u0131l\u0131\u00e7 \u0130z");
const QString kPlayerSquad = QStringLiteral("%2 %1 K\u0131l\u0131\u00e7 \u0130z [w]=;");

// The width of the laptop screen the test is meant for (smallscreen.json).
constexpr int kLaptopWidth = 1024;

constexpr QFileDevice::Permissions kReadOnly =
    QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup;

// Narrows the window to its least width, so that its bars cut what they
// can, and runs each button they cut from the bar's "\u00bb" menu as the
// player does: the menu opened under the "\u00bb", the item clicked: the
// button runs its command once. `cutCount` is how many the bars cut.
QStringList runCutButtonsFromTheMenus(QWidget* w, int& cutCount)
{
    QStringList found;
    w->resize(w->minimumWidth(), w->height());
    // (On X the window manager resizes it a moment later.)
    if (!QTest::qWaitFor([w] { return w->width() == w->minimumWidth(); }, 2000))
        qWarning("%s kept its width %d", qPrintable(w->objectName()), w->width());
    QApplication::processEvents();
    cutCount = 0;
    for (QToolBar* bar : w->findChildren<QToolBar*>()) {
        if (bar->window() != w || !bar->isVisible())
            continue;
        const QList<QAction*> cut = qvtest::cutToolEntries(bar);
        cutCount += cut.size();
        QToolButton* more = qvtest::barExtension(bar);
        for (QAction* entry : cut) {
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(entry));
            QMenu* menu = more ? more->menu() : nullptr;
            if (!menu || !menu->actions().contains(entry)) {
                found << QStringLiteral("%1 is not in the menu").arg(button->objectName());
                continue;
            }
            QSignalSpy clicked(button, &QToolButton::clicked);
            // A window the command opens (the query builder) is closed.
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [w] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && modal != w)
                    modal->close();
            });
            closer.start(20);
            menu->popup(more->mapToGlobal(QPoint(0, more->height())));
            if (!QTest::qWaitForWindowExposed(menu))
                found << QStringLiteral("the \u00bb menu of %1 did not open").arg(bar->objectName());
            const QRect place = menu->actionGeometry(entry);
            if (entry->isEnabled() != button->isEnabled())
                found << QStringLiteral("the menu item of %1 is %2 where the button is not")
                             .arg(button->objectName(), entry->isEnabled() ? "enabled" : "disabled");
            if (place.isEmpty())
                found << QStringLiteral("the menu item of %1 is not shown").arg(button->objectName());
            else if (entry->isEnabled())
                QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
            closer.stop();
            if (menu->isVisible())
                menu->close();
            if (clicked.count() != (button->isEnabled() ? 1 : 0))
                found << QStringLiteral("the menu item of %1 ran it %2 times")
                             .arg(button->objectName())
                             .arg(clicked.count());
        }
    }
    return found;
}

} // namespace

class TstSmallScreen : public QObject {
    Q_OBJECT

    QString m_program;

    std::unique_ptr<TForm1> makeForm()
    {
        // Bounds saved on a larger screen.
        Settings::SetWindowBounds({0, 0, 1400, 760});
        auto form = std::make_unique<TForm1>();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("the main window was not shown");
        item(form.get(), "LirrenholdMMItem")->trigger();
        return form;
    }

    // Fires `action` in `from` and checks the window it opens; `inside`
    // then works in it (and may open further windows) before it is closed.
    QStringList visit(QWidget* from, const char* action, const std::function<void(QWidget*)>& inside = {})
    {
        return qvtest::visitModal(from, action, [&](QWidget* w) {
            QStringList found = misfits(w);
            qvtest::shoot(w, w->objectName());
            if (inside)
                inside(w);
            return found;
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_program = fixture::scratchDir(QStringLiteral("program"));
        QVERIFY(QFile::copy(QStringLiteral(QV_MEDIA_LIBRARY), m_program + QStringLiteral("/QuorvexResources.dll")));
        QVERIFY(QFile::setPermissions(m_program, kReadOnly));
        qunsetenv("QUORVEX_APPDIR");
        qv::setProgramDirectoryForTests(m_program);
        const QString data = qv::userDataDirectory();
        QVERIFY(QDir(data).absolutePath() != QDir(m_program).absolutePath());
        QList<fixture::Mini> minis = fixture::makeMinis(data, 30);
        minis.first().name = kPlayerMini;
        fixture::writeSetFile(data, QStringLiteral("lirrenhold.qvx"), kSet, minis);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        if (area.width() > kLaptopWidth || area.height() > 600)
            qWarning("the screen is %dx%d, larger than the laptop screen this test is meant for", area.width(),
                     area.height());
    }

    void cleanupTestCase()
    {
        // Nothing the windows did wrote among the program's files.
        const QStringList files = QDir(m_program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QFile::setPermissions(m_program, kReadOnly | QFileDevice::WriteOwner);
        qv::setProgramDirectoryForTests(QString());
        QCOMPARE(files, QStringList{QStringLiteral("QuorvexResources.dll")});
    }

    void init()
    {
        RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex"));
        qv::setDialogScript({});
        qv::clearShownBoxes();
        // Two squads to view and compare, of the fixture's records; the
        // player's own, first in the list, holds the player's miniature and
        // a description of several lines.
        for (const auto& [name, first] : {std::pair{kPlayerSquad, 1}, std::pair{QStringLiteral("Reed Runners"), 11}}) {
            SavedSquad squad;
            squad.Name = name;
            squad.Faction = QStringLiteral("Orrinth");
            squad.Value = 200;
            squad.Description = QStringLiteral("Hold the %2 ford.\nThen K\u0131l\u0131\u00e7 moves;\n\u0130z waits.");
            squad.MemberIds = {0x7000 + first, 0x7000 + first + 1, 0x7000 + first + 2};
            QVERIFY(WriteSavedSquad(squad));
        }
    }

    // Each window the main window opens, and the windows they open in turn.
    void eachWindowFits_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<std::function<void(QWidget*, TstSmallScreen*, QStringList*)>>("inside");
        using Inside = std::function<void(QWidget*, TstSmallScreen*, QStringList*)>;
        const Inside nothing;
        QTest::newRow("query builder") << "QueryBuilderMMItem" << nothing;
        QTest::newRow("booster sets") << "OpenBoosterMMItem" << nothing;
        QTest::newRow("export data") << "ExportDataMMItem" << nothing;
        // The edit dialog of the player's own miniature, named as typed.
        QTest::newRow("trade list, edit trade data")
            << "MercaviaMMItem" << Inside([](QWidget* w, TstSmallScreen* t, QStringList* found) {
                   item(w, "AllSetsMMItem")->trigger();
                   auto* list = w->findChild<TListView*>(QStringLiteral("TheListView"));
                   int row = -1;
                   for (int i = 0; list && i < list->RowCount() && row < 0; ++i)
                       if (list->Row(i)->text(2) == kPlayerMini)
                           row = i;
                   if (row < 0) {
                       *found << QStringLiteral("the player's miniature is not listed");
                       return;
                   }
                   list->SelectAndFocus(row);
                   *found << t->visit(w, "EditTradeDataPMItem", [found](QWidget* edit) {
                       auto* name = edit->findChild<QLabel*>(QStringLiteral("TheNameBox"));
                       if (!name || name->text() != kPlayerMini)
                           *found << QStringLiteral("edit dialog name: %1").arg(name ? name->text() : QString());
                   });
               });
        // The foot under the pie at its longest: one set and one faction.
        QTest::newRow("inventory overview, one set and faction")
            << "InventoryOverviewMMItem" << Inside([](QWidget* w, TstSmallScreen*, QStringList* found) {
                   for (const char* menu : {"SetsMMItem", "FactionsMMItem"}) {
                       auto* m = w->findChild<QMenu*>(QString::fromLatin1(menu));
                       if (!m || m->actions().size() < 2) {
                           *found << QStringLiteral("no %1 choices").arg(QLatin1String(menu));
                           return;
                       }
                       m->actions().constLast()->trigger();
                   }
                   QApplication::processEvents();
                   auto* foot = w->findChild<QLabel*>(QStringLiteral("TheChartFoot"));
                   if (!foot || !foot->text().contains(QLatin1String(" Faction,")))
                       *found << QStringLiteral("the foot names no faction: %1").arg(foot ? foot->text() : QString());
                   *found << misfits(w);
               });
        QTest::newRow("media viewer") << "MediaViewerMMItem" << nothing;
        QTest::newRow("about") << "AboutMMItem" << nothing;
        QTest::newRow("hot keys") << "HotKeysMMItem" << nothing;
        QTest::newRow("starships, ship compare, rules")
            << "VoidclashMMItem" << Inside([](QWidget* w, TstSmallScreen* t, QStringList* found) {
                   qvtest::selectRows(w, "TheListView", {0, 1});
                   *found << t->visit(w, "CompareShipsPMItem");
                   *found << t->visit(w, "RulesMMItem");
               });
        QTest::newRow("squad viewer, squad compare, picture")
            << "SquadViewerMMItem" << Inside([](QWidget* w, TstSmallScreen* t, QStringList* found) {
                   auto* squads = w->findChild<TListView*>(QStringLiteral("TheSavedSquadsListView"));
                   if (!squads || squads->RowCount() < 2) {
                       *found << QStringLiteral("no saved squads to compare");
                       return;
                   }
                   squads->clearSelection();
                   squads->Row(0)->setSelected(true);
                   squads->Row(1)->setSelected(true);
                   squads->setCurrentItem(squads->Row(0), 0, QItemSelectionModel::NoUpdate);
                   *found << t->visit(w, "CompareSquadsPMItem");
                   // The player's squad is named in the title as typed.
                   *found << t->visit(w, "SquadPicturePMItem", [found](QWidget* picture) {
                       if (!picture->windowTitle().endsWith(kPlayerSquad))
                           *found << QStringLiteral("picture title: %1").arg(picture->windowTitle());
                   });
               });
    }

    void eachWindowFits()
    {
        QFETCH(QString, action);
        QFETCH(std::function<void(QWidget*, TstSmallScreen*, QStringList*)>, inside);
        auto form = makeForm();
        QStringList found = misfits(form.get());
        found << visit(form.get(), action.toLatin1().constData(), [&](QWidget* w) {
            if (inside)
                inside(w, this, &found);
        });
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The first window of a run is placed before the window manager has
    // framed any window, so no frame is known yet: a client put at the
    // screen's corner must not keep its title bar above the screen once the
    // frame is there.
    void windowPlacedBeforeAnyFrame()
    {
        QVERIFY(!QApplication::activeWindow());
        QWidget window;
        window.setObjectName(QStringLiteral("FirstWindow"));
        PlaceWindow(&window, QRect(0, 0, 1400, 760));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.windowHandle()->frameMargins().isNull());
        const QStringList found = misfits(&window);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The bars of the trade list, the inventory overview, the starship
    // window and the squad builder's last page hold more than a small
    // screen has room for: each button they cut is an item of their
    // "\u00bb" menu (misfits checks its picture and caption), and the item,
    // clicked in the opened menu as the player clicks it, runs the button's
    // command once.
    void cutToolButtonsRunFromTheMenu_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("leastCut");
        QTest::newRow("trade list") << "MercaviaMMItem" << 6;
        QTest::newRow("inventory overview") << "InventoryOverviewMMItem" << 4;
        QTest::newRow("starships") << "VoidclashMMItem" << 0;
        QTest::newRow("squad builder's last page") << "SquadBuilderMMItem" << 0;
    }

    void cutToolButtonsRunFromTheMenu()
    {
        QFETCH(QString, action);
        QFETCH(int, leastCut);
        auto form = makeForm();
        QStringList found;
        int cut = 0;
        if (action == QLatin1String("SquadBuilderMMItem")) {
            bool reached = false;
            qvtest::PageDriver driver(qvtest::toLastSquadPage(
                 [&](QWidget* w) {
                     reached = true;
                     found << runCutButtonsFromTheMenus(w, cut);
                     w->close();
                 }));
            item(form.get(), "SquadBuilderMMItem")->trigger();
            QVERIFY2(reached, qPrintable(driver.seen.join(QLatin1Char(' '))));
        } else {
            found << visit(form.get(), action.toLatin1().constData(),
                           [&](QWidget* w) { found << runCutButtonsFromTheMenus(w, cut); });
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        // The counts are the laptop screen's. A wider one leaves the
        // windows wider at their least (one of fixed size keeps its
        // opener's width less 10), so their bars cut fewer buttons or none.
        if (cut < leastCut && qvtest::availableArea(form.get()).width() > kLaptopWidth)
            QSKIP("the screen is wider than the laptop's: the window's bars have room for the buttons counted");
        QVERIFY2(cut >= leastCut, qPrintable(QStringLiteral("%1 buttons cut, %2 expected on this screen")
                                                 .arg(cut)
                                                 .arg(leastCut)));
    }

    // The squad builder's last page on the small screen gives its card's
    // text the room it can spare: the totals stand beside the buttons
    // where the page is wide enough, and the text shows at least five
    // lines of a member's abilities (not two, scrolling two at a time).
    void lastPageCardTextHasTheRoom()
    {
        auto form = makeForm();
        QStringList found;
        bool reached = false;
        qvtest::PageDriver driver(qvtest::toLastSquadPage(
             [&](QWidget* w) {
                 reached = true;
                 found << misfits(w);
                 qvtest::shoot(w, QStringLiteral("SquadBuilderWizard4-card"));
                 auto* text = w->findChild<QWidget*>(QStringLiteral("TheAbilityText"));
                 auto* bottom = w->findChild<QWidget*>(QStringLiteral("TheBottomPanel"));
                 auto* save = w->findChild<QWidget*>(QStringLiteral("SaveButton"));
                 auto* used = w->findChild<QWidget*>(QStringLiteral("TotalPointsBox"));
                 if (!text || !bottom || !save || !used) {
                     found << QStringLiteral("parts missing");
                 } else {
                     const int line = QFontMetrics(text->font()).lineSpacing();
                     qInfo("card text %d px high (%d px a line), page %dx%d", text->height(), line, w->width(),
                           w->height());
                     if (text->height() < 5 * line)
                         found << QStringLiteral("the card's text is %1 px high, %2 lines")
                                      .arg(text->height())
                                      .arg(text->height() / line);
                     if (used->mapTo(w, QPoint()).y() + used->height() <= save->mapTo(w, QPoint()).y())
                         found << QStringLiteral("the totals stand above the buttons on a page %1 px wide")
                                      .arg(w->width());
                 }
                 w->close();
             }));
        item(form.get(), "SquadBuilderMMItem")->trigger();
        QVERIFY2(reached, qPrintable(driver.seen.join(QLatin1Char(' '))));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Compare Minis on two rows of the main list.
    void miniatureCompareFits()
    {
        auto form = makeForm();
        qvtest::selectRows(form.get(), "TheListView", {0, 1});
        const QStringList found = visit(form.get(), "CompareMinisPMItem");
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TstSmallScreen)
#include "tst_smallscreen.moc"
