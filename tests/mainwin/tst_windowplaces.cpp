// Where each window opens, on whatever screen the test runs on (CTest runs
// it on a 1920-by-1200 desktop and again on a 1024-by-600 laptop screen with
// window frames). The main window stands off the screen's centre, so a
// dialog centred on its opener and one centred on the screen open in
// different places:
// - the dialogs centred on their owner open with their frame's centre on
//   their opener's, every wizard page each time it is shown;
// - the comparison windows, the trade edit, the squad description and
//   picture and the media viewer open centred on the screen;
// - the list windows take the main window's size less 10 by 40 (the rule
//   windows the starship-set window's less 10 by 70), never below their
//   minimum size, and open centred on the desktop; the trade list and the
//   inventory overview, of fixed border, then keep that size;
// - the custom builder's pages 4 to 6, of fixed border, keep their form's
//   size;
// - the windows of fixed size keep exactly their form's size;
// - the help windows open maximised.
// Where the screen cannot hold a window at that size or place, the window
// fits the screen instead, and only then does its minimum size give way.
#include "MainwinFixture.h"

#include "mainwin/mainform.h"
#include "model/RegistryFunctions.h"
#include "model/Settings.h"
#include "platform/widgets/Dialogs.h"
#include "platform/system/SystemInfo.h"
#include "platform/widgets/TListView.h"
#include "squads/SquadStorage.h"
#include "tests/support/PageDriver.h"
#include "tests/support/ScreenFit.h"
#include "tests/support/WidgetTestSupport.h"

#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using qvtest::item;

namespace {

enum class Where {
    OnOwner,     // frame centred on the opener's frame
    OnScreen,    // frame centred on the screen's available area
    OwnerSize,   // the opener's size less 10 by `shorter`, centred on the desktop
    Maximised,
};

struct Expect {
    Where where = Where::OnOwner;
    QSize fixed = {};      // the form's size, neither more nor less
    QSize least = {};      // the form's minimum size
    int shorter = 40;      // OwnerSize: how much lower than the opener
    bool keepsSize = false;   // the size it opens with is its least and most
};

// The space the window manager's frame takes around the client area.
QSize frameExtent(const QWidget* w)
{
    return w->frameGeometry().size() - w->geometry().size();
}

// Whether the screen holds a window of that client size with its frame.
bool screenHolds(const QWidget* w, const QSize& client)
{
    const QSize whole = client + frameExtent(w);
    const QRect area = qvtest::availableArea(w);
    return whole.width() <= area.width() && whole.height() <= area.height();
}

// What departs from where and how large the window should open: empty when
// nothing does. `opener` is the window that opened it.
QStringList placeFaults(QWidget* w, const Expect& e, const QWidget* opener)
{
    // A window manager frames a window a moment after it is shown, and may
    // move it then.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        (void)QTest::qWaitFor([w] { return w->frameGeometry() != w->geometry(); }, 2000);
        QTest::qWait(100);
    }
    QStringList out;
    const QString name = w->objectName();
    const QRect area = qvtest::availableArea(w);
    const QRect frame = w->frameGeometry();
    // (Whether its buttons and labels fit it, tst_smallscreen checks.)
    if (!area.contains(frame))
        out << QStringLiteral("%1: frame %2,%3 %4x%5 outside the screen")
                   .arg(name).arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
    auto centredOn = [&](const QPoint& centre, const char* what) {
        QRect ideal(QPoint(), frame.size());
        ideal.moveCenter(centre);
        // Only where the screen leaves room for the window there. (A window
        // manager may frame a dialog a few pixels unlike its opener, which
        // is all that is known of the frame before the dialog is shown.)
        if (area.contains(ideal) && (frame.center() - centre).manhattanLength() > 4)
            out << QStringLiteral("%1: frame %7,%8 %9x%10 centred at %2,%3, not on %4 (%5,%6)")
                       .arg(name).arg(frame.center().x()).arg(frame.center().y())
                       .arg(QLatin1String(what)).arg(centre.x()).arg(centre.y())
                       .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
    };
    auto sized = [&](const QSize& size, const char* what) {
        if (w->size() != size)
            out << QStringLiteral("%1: %2x%3, not %4 %5x%6")
                       .arg(name).arg(w->width()).arg(w->height())
                       .arg(QLatin1String(what)).arg(size.width()).arg(size.height());
    };
    switch (e.where) {
    case Where::OnOwner:
        centredOn(opener->frameGeometry().center(), "its opener");
        break;
    case Where::OnScreen:
        centredOn(area.center(), "the screen");
        break;
    case Where::OwnerSize: {
        const QSize size = QSize(opener->width() - 10, opener->height() - e.shorter).expandedTo(e.least);
        if (screenHolds(w, size))
            sized(size, "its opener's size less 10 by " + QByteArray::number(e.shorter));
        centredOn(area.center(), "the desktop");
        break;
    }
    case Where::Maximised:
        if (!(w->windowState() & Qt::WindowMaximized))
            out << QStringLiteral("%1: not maximised").arg(name);
        break;
    }
    // A fixed border: the player cannot drag the frame to another size.
    if (e.keepsSize && (w->minimumSize() != w->size() || w->maximumSize() != w->size()))
        out << QStringLiteral("%1: %2x%3 can be resized (%4x%5 to %6x%7)")
                   .arg(name).arg(w->width()).arg(w->height())
                   .arg(w->minimumWidth()).arg(w->minimumHeight())
                   .arg(w->maximumWidth()).arg(w->maximumHeight());
    // A minimum gives way only to a screen that cannot hold it.
    else if (!e.keepsSize && e.least.isValid() && screenHolds(w, e.least) && w->minimumSize() != e.least)
        out << QStringLiteral("%1: least size %2x%3, not %4x%5")
                   .arg(name).arg(w->minimumWidth()).arg(w->minimumHeight())
                   .arg(e.least.width()).arg(e.least.height());
    if (e.fixed.isValid()) {
        if (screenHolds(w, e.fixed)) {
            sized(e.fixed, "its form's");
            if (w->minimumSize() != e.fixed || w->maximumSize() != e.fixed)
                out << QStringLiteral("%1: can be resized (%2x%3 to %4x%5)")
                           .arg(name).arg(w->minimumWidth()).arg(w->minimumHeight())
                           .arg(w->maximumWidth()).arg(w->maximumHeight());
        } else if (w->width() > e.fixed.width() || w->height() > e.fixed.height()) {
            sized(e.fixed, "at most its form's");
        }
    }
    return out;
}

// A picture of the whole screen, frames and all, where one is asked for:
// where the window stands is what this test is about.
void shootScreen(const QString& name)
{
    const QString dir = qvtest::shotDir();
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

const Expect kOnOwner{Where::OnOwner};
const Expect kOnScreen{Where::OnScreen};
const Expect kListWindow{Where::OwnerSize, {}, {800, 600}};
const Expect kFixedListWindow{Where::OwnerSize, {}, {800, 600}, 40, true};
// The custom builder's pages with the card: centred on the main window, at
// their form's size, of fixed border.
const Expect kFixedPage{Where::OnOwner, {852, 677}, {}, 40, true};

// Moves the window's frame to the top left of its screen, away from the
// centre, as a player may drag it, and waits until it stands there.
void moveToCorner(QWidget* w)
{
    const QPoint corner = qvtest::availableArea(w).topLeft();
    w->move(corner);
    (void)QTest::qWaitFor([w, corner] { return w->frameGeometry().topLeft() == corner; }, 2000);
}

using Inside = std::function<void(QWidget*, QStringList*)>;

// What the pages of a wizard showed, each centred on the main window: every
// page also fits the screen, its buttons and texts in reach.
struct PageLooks {
    QWidget* main;
    QStringList found;
    int shown = 0;

    void look(QWidget* page, const Expect& e = kOnOwner)
    {
        found << placeFaults(page, e, main) << qvtest::misfits(page);
        shootScreen(page->objectName() + QStringLiteral("-") + QString::number(++shown));
    }
};

// Fires `action` in `from`, checks the window it opens against `e` (with
// `from` as its opener, or `opener` when given), then runs `inside` in it
// (which may open further windows) before closing it.
QStringList visit(QWidget* from, const char* action, const Expect& e, const Inside& inside = {},
                  const QWidget* opener = nullptr)
{
    return qvtest::visitModal(from, action, [&](QWidget* w) {
        QStringList found = placeFaults(w, e, opener ? opener : from);
        shootScreen(w->objectName());
        if (inside)
            inside(w, &found);
        return found;
    });
}

// Clicks the button of `from`, and checks the window it opens as visit does.
QStringList visitButton(QWidget* from, const char* button, const Expect& e)
{
    QStringList found;
    bool opened = false;
    qvtest::whileModal([&](QWidget* w) {
        opened = true;
        found << placeFaults(w, e, from);
        shootScreen(w->objectName());
    });
    qvtest::click(from, button);
    if (!opened)
        found << QStringLiteral("%1 opened no window").arg(QLatin1String(button));
    return found;
}

class TstWindowPlaces : public QObject {
    Q_OBJECT

    // Off the screen's centre, at its top left; as large as the laptop's
    // screen allows beside the centre, and on the desktop lower than the
    // list windows' minimum plus 40.
    std::unique_ptr<TForm1> makeForm()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        Settings::SetWindowBounds(area.width() >= 1600 ? Settings::WindowBounds{40, 60, 1000, 600}
                                                       : Settings::WindowBounds{0, 0, 860, 568});
        auto form = std::make_unique<TForm1>();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("the main window was not shown");
        item(form.get(), "LirrenholdMMItem")->trigger();
        return form;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString dir = fixture::scratchDir(QStringLiteral("places"));
        qputenv("QUORVEX_APPDIR", dir.toUtf8());
        QVERIFY(fixture::writeWindowWorld(dir));
    }

    void init()
    {
        RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex"));
        qv::setDialogScript({});
        QVERIFY(fixture::writeTwoSquads());
    }

    void cleanup() { qv::clearDialogScript(); }

    // Each window the main window opens, and the windows they open in turn.
    void windowsOpenWhereTheirFormsPutThem_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<Expect>("expect");
        QTest::addColumn<Inside>("inside");
        const Inside nothing;
        QTest::newRow("query builder") << "QueryBuilderMMItem" << Expect{Where::OnOwner, {767, 758}} << nothing;
        QTest::newRow("booster sets") << "OpenBoosterMMItem" << kOnOwner << nothing;
        QTest::newRow("export choice") << "ExportDataMMItem" << kOnOwner << nothing;
        QTest::newRow("about") << "AboutMMItem" << kOnOwner << nothing;
        QTest::newRow("help") << "HotKeysMMItem" << Expect{Where::Maximised} << nothing;
        QTest::newRow("media viewer") << "MediaViewerMMItem" << Expect{Where::OnScreen, {}, {800, 600}} << nothing;
        QTest::newRow("trade list, trade edit")
            << "MercaviaMMItem" << kFixedListWindow << Inside([](QWidget* w, QStringList* found) {
                   item(w, "AllSetsMMItem")->trigger();
                   qvtest::selectRows(w, "TheListView", {0});
                   *found << visit(w, "EditTradeDataPMItem", kOnScreen);
               });
        // The trade edit stands on the screen's centre, not on the list's:
        // the two part once the list is moved.
        QTest::newRow("trade list moved, trade edit")
            << "MercaviaMMItem" << kFixedListWindow << Inside([](QWidget* w, QStringList* found) {
                   moveToCorner(w);
                   qvtest::selectRows(w, "TheListView", {0});
                   *found << visit(w, "EditTradeDataPMItem", kOnScreen);
               });
        QTest::newRow("inventory overview") << "InventoryOverviewMMItem" << kFixedListWindow << nothing;
        QTest::newRow("starships, ship compare, rules")
            << "VoidclashMMItem" << kListWindow << Inside([](QWidget* w, QStringList* found) {
                   qvtest::selectRows(w, "TheListView", {0, 1});
                   *found << visit(w, "CompareShipsPMItem", Expect{Where::OnScreen, {747, 698}});
                   *found << visit(w, "RulesMMItem", Expect{Where::OwnerSize, {}, {564, 502}, 70});
                   *found << visit(w, "CommandMMItem", Expect{Where::OwnerSize, {}, {564, 502}, 70});
               });
        QTest::newRow("squad viewer, compare, picture, rename")
            << "SquadViewerMMItem" << kOnOwner << Inside([](QWidget* w, QStringList* found) {
                   qvtest::selectRows(w, "TheSavedSquadsListView", {0, 1});
                   // The compare window takes the size of the main window,
                   // which opened the viewer.
                   *found << visit(w, "CompareSquadsPMItem", kListWindow, {}, w->parentWidget()->window());
                   *found << visit(w, "SquadPicturePMItem", kOnScreen);
                   qvtest::selectRows(w, "TheSavedSquadsListView", {0});
                   *found << visit(w, "RenameSquadPMItem", kOnOwner);
               });
    }

    void windowsOpenWhereTheirFormsPutThem()
    {
        QFETCH(QString, action);
        QFETCH(Expect, expect);
        QFETCH(Inside, inside);
        auto form = makeForm();
        const QStringList found = visit(form.get(), action.toLatin1().constData(), expect, inside);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Started without saved bounds the main window opens maximised; its
    // normal size, which it takes when restored, is its design size (1123 by
    // 568) or as much of it as the screen holds, centred. On a window manager
    // (X) it is restored with its whole frame on the screen.
    void mainWindowRestoredFromMaximised()
    {
        auto form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(form->windowState() & Qt::WindowMaximized);
        const QSize design(1123, 568);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect normal = form->normalGeometry();
        QVERIFY(area.contains(normal));
        if (design.width() <= area.width() && design.height() <= area.height()) {
            QCOMPARE(normal.size(), design);
            QVERIFY((normal.center() - area.center()).manhattanLength() <= 2);
        }
        // (The offscreen platform forgets the normal bounds of a window
        // shown maximised.)
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        QTRY_VERIFY(form->isMaximized());
        form->showNormal();
        QTRY_VERIFY(!form->isMaximized());
        // The window manager restores the bounds a moment after the state.
        QTest::qWait(600);
        shootScreen(QStringLiteral("Form1-restored"));
        QVERIFY2(area.contains(form->frameGeometry()),
                     qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                    .arg(form->frameGeometry().x()).arg(form->frameGeometry().y())
                                    .arg(form->frameGeometry().width()).arg(form->frameGeometry().height())));
    }

    // Compare Minis on two rows of the main list: centred on the screen, at
    // the form's fixed size.
    void miniatureCompare()
    {
        auto form = makeForm();
        qvtest::selectRows(form.get(), "TheListView", {0, 1});
        const QStringList found = visit(form.get(), "CompareMinisPMItem", Expect{Where::OnScreen, {780, 696}});
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The squad builder: each page centred on the main window each time it
    // is shown, the last page at the main window's size less 10 by 40,
    // centred on the desktop; its description box centred on the screen.
    // Each page fits the screen, a name as a player types it included.
    void squadBuilderPages()
    {
        auto form = makeForm();
        QWidget* main = form.get();
        PageLooks pages{main, {}};
        QStringList& found = pages.found;
        auto onOwner = [&](QWidget* w) { pages.look(w); };
        qvtest::PageDriver driver({
            {"SquadBuilderWizard1", [&](QWidget* w) { onOwner(w); qvtest::click(w, "NextButton"); }},
            {"SquadBuilderWizard2",
             [&](QWidget* w) {
                 onOwner(w);
                 qvtest::child<QLineEdit>(w, "TheSquadNameBox")->setText(QStringLiteral("Tide %2 \u0130z"));
                 qvtest::click(w, "NextButton");
             }},
            {"SquadBuilderWizard4",
             [&](QWidget* w) {
                 found << placeFaults(w, kListWindow, main) << qvtest::misfits(w);
                 shootScreen(w->objectName());
                 found << visitButton(w, "DescriptionButton", kOnScreen);
                 qvtest::click(w, "BackButton");
             }},
            {"SquadBuilderWizard2", [&](QWidget* w) { onOwner(w); qvtest::click(w, "BackButton"); }},
            {"SquadBuilderWizard1",
             [&](QWidget* w) {
                 onOwner(w);
                 qvtest::check(w, "SavedSquadRadio");
                 qvtest::click(w, "NextButton");
             }},
            {"SquadBuilderWizard3", [&](QWidget* w) { onOwner(w); qvtest::click(w, "BackButton"); }},
            {"SquadBuilderWizard1", [&](QWidget* w) { onOwner(w); qvtest::click(w, "CancelBtn"); }},
        });
        item(main, "SquadBuilderMMItem")->trigger();
        QVERIFY2(driver.done(), qPrintable(driver.seen.join(QLatin1Char(' '))));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A page the player moved is centred on the main window again the next
    // time it is shown: moved, Next, Back, and the other way round.
    void squadBuilderPageMovedIsCentredAgain()
    {
        auto form = makeForm();
        QWidget* main = form.get();
        PageLooks pages{main, {}};
        QStringList& found = pages.found;
        auto movedOn = [&](const char* button) {
            return [&found, &pages, button](QWidget* w) {
                pages.look(w);
                moveToCorner(w);
                if (w->frameGeometry().topLeft() != qvtest::availableArea(w).topLeft())
                    found << QStringLiteral("%1 could not be moved").arg(w->objectName());
                qvtest::click(w, button);
            };
        };
        qvtest::PageDriver driver({
            {"SquadBuilderWizard1", movedOn("NextButton")},
            {"SquadBuilderWizard2", movedOn("BackButton")},
            {"SquadBuilderWizard1", movedOn("NextButton")},
            {"SquadBuilderWizard2", [&](QWidget* w) { pages.look(w); qvtest::click(w, "CancelBtn"); }},
        });
        item(main, "SquadBuilderMMItem")->trigger();
        QVERIFY2(driver.done(), qPrintable(driver.seen.join(QLatin1Char(' '))));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The custom builder: each of its pages centred on the main window,
    // there and back, and the box for a custom ability centred on its page.
    // Each page fits the screen, a name as a player types it included.
    // Pages 4 to 6 keep their form's size (or the one a small screen
    // leaves them) each time they are shown: the player cannot resize them.
    void customBuilderPages()
    {
        auto form = makeForm();
        QWidget* main = form.get();
        PageLooks pages{main, {}};
        QStringList& found = pages.found;
        auto onOwner = [&](QWidget* w) { pages.look(w); };
        auto fixedPage = [&](QWidget* w) { pages.look(w, kFixedPage); };
        auto next = [&](QWidget* w) {
            fixedPage(w);
            qvtest::click(w, "NextButton");
        };
        qvtest::PageDriver driver({
            {"TCustomBuilderWizard1",
             [&](QWidget* w) {
                 onOwner(w);
                 qvtest::child<QLineEdit>(w, "CustomNameBox")->setText(QStringLiteral("Marsh %1 K\u0131l\u0131\u00e7"));
                 qvtest::click(w, "NextButton");
             }},
            {"TCustomBuilderWizard2",
             [&](QWidget* w) {
                 onOwner(w);
                 qvtest::typeInto(w, "ForceBox", QStringLiteral("2"));
                 qvtest::click(w, "NextButton");
             }},
            {"TCustomBuilderWizard3",
             [&](QWidget* w) {
                 onOwner(w);
                 qvtest::check(w, "CommanderCheckBox");
                 qvtest::click(w, "NextButton");
             }},
            {"TCustomBuilderWizard4",
             [&](QWidget* w) {
                 fixedPage(w);
                 found << visitButton(w, "CustomButton", kOnOwner);
                 qvtest::click(w, "NextButton");
             }},
            {"TCustomBuilderWizard5", next},
            {"TCustomBuilderWizard6", [&](QWidget* w) { fixedPage(w); qvtest::click(w, "BackButton"); }},
            {"TCustomBuilderWizard5", [&](QWidget* w) { fixedPage(w); qvtest::click(w, "BackButton"); }},
            {"TCustomBuilderWizard4", [&](QWidget* w) { fixedPage(w); qvtest::click(w, "CancelBtn"); }},
        });
        item(main, "CustomWizardMMItem")->trigger();
        QVERIFY2(driver.done(), qPrintable(driver.seen.join(QLatin1Char(' '))));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

} // namespace
} // namespace QV_UNIT

QV_TEST_MAIN(TstWindowPlaces)
#include "tst_windowplaces.moc"
