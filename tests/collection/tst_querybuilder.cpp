// The query builder driven headless: the query it hands back for what the
// player ticks, the caller's limits on factions and ownership, the refusal
// of an empty group, the keys, and leaving without a query.
#include "collection/QueryBuilderBox.h"
#include "model/AbilityBitTable.h"
#include "model/CodeTables.h"
#include "platform/widgets/Dialogs.h"
#include "tests/support/WidgetTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include "tests/support/TestRunner.h"

// Declared once for every test of a program that uses it.
#ifndef QV_METATYPE_MINIATUREQUERY
#define QV_METATYPE_MINIATUREQUERY
// MiniatureQuery needs a metatype so it can serve as a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(MiniatureQuery)
#endif

namespace QV_UNIT {

namespace {

// All 64 bits set: an ability word with nothing ticked is handed back as this value.
constexpr uint64_t kAll = ~uint64_t(0);
// A 64-bit word with only bit n set, so shifts above 31 are not done in int.
constexpr uint64_t bit(int n) { return uint64_t(1) << n; }

// Brings the box's page forward (when it lies on one) and clicks it.
void clickBox(QWidget* dialog, const QString& name)
{
    // QVERIFY2 returns from this helper, not from the test, when the box is missing.
    auto* box = dialog->findChild<QAbstractButton*>(name);
    QVERIFY2(box, qPrintable(name));
    // Walks up from the box to the dialog. An ancestor whose grandparent is a QTabWidget is one of
    // that widget's pages, since Qt places pages inside an internal stack. That page is made
    // current so the box is visible when clicked.
    for (QWidget* w = box->parentWidget(); w && w != dialog; w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
            const int page = tabs->indexOf(w);
            if (page >= 0)
                tabs->setCurrentIndex(page);
        }
    }
    // Clicks 8 pixels in from the left edge, where a check box's indicator lies, because the
    // middle of a wide box can fall outside its clickable area. A disabled box ignores the click.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

void ctrlAlt(QWidget* dialog, Qt::Key key)
{
    // Keys go to the focused control, as they would for a user, and to the dialog itself only when
    // nothing has focus.
    QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, key, Qt::ControlModifier | Qt::AltModifier);
}

// One step of the player: "click:<name>", "ctrlalt:S", "ctrlalt:F",
// "type:<text>", "button:<name>".
void play(QWidget* dialog, const QString& step)
{
    const QString what = step.section(QLatin1Char(':'), 0, 0);
    // Everything after the first colon, so typed text may itself contain colons.
    const QString arg = step.section(QLatin1Char(':'), 1);
    if (what == QLatin1String("click")) {
        clickBox(dialog, arg);
    } else if (what == QLatin1String("ctrlalt")) {
        // Any argument other than "S" sends Ctrl+Alt+F.
        ctrlAlt(dialog, arg == QLatin1String("S") ? Qt::Key_S : Qt::Key_F);
    } else if (what == QLatin1String("type")) {
        // Focus is set first so the typed keys go to the search field.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("SearchPhraseBox"));
        edit->setFocus();
        QTest::keyClicks(edit, arg);
    } else if (what == QLatin1String("button")) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(arg), Qt::LeftButton);
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

// The three values a caller hands to Execute, in the same order. The defaults, -1 for ownership
// and factions, are the main window's call.
struct Caller {
    bool nothingOwned = false;
    int ownership = -1;
    int factions = -1;
};

// Runs the dialog as a caller does, playing the steps and then pressing
// Execute; the result and the query it handed back.
bool runQuery(const Caller& caller, const QStringList& steps, MiniatureQuery& query)
{
    TQueryBuilderBox box(nullptr);
    // The steps and the final press of Execute run inside the modal loop; Execute below blocks
    // until the dialog closes.
    qvtest::whileModal([&](QWidget* modal) {
        for (const QString& s : steps)
            play(modal, s);
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("ExecuteButton")), Qt::LeftButton);
    });
    return box.Execute(caller.nothingOwned, caller.ownership, caller.factions, query);
}

} // namespace


class TestQueryBuilder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qv::setDialogScript({}); }
    void init() { qv::clearShownBoxes(); }

    void queryOfChoices_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("callerFactions");
        QTest::addColumn<MiniatureQuery>("expected");

        // Everything ticked gives FactionMask -1 and all three ability words at kAll, with
        // MatchAll false.
        MiniatureQuery open;   // an immediate Execute from the main window
        open.SetMask = 0x1FFFDFBF;
        open.FactionMask = -1;
        open.RarityMask = 15;
        open.BaseMask = 31;
        open.Ownership = -1;
        open.AbilityFilter1 = open.AbilityFilter2 = open.AbilityFilter3 = kAll;
        open.MatchAll = false;
        QTest::newRow("immediate") << QStringList{} << -1 << open;

        MiniatureQuery q = open;
        // Unticking one faction turns -1 into an explicit mask. Ticking it again (the next row)
        // gives -1 back rather than the sum of the faction bits.
        q.FactionMask = 1007;
        QTest::newRow("Ruskarel off") << QStringList{"click:RuskarelCheckBox"} << -1 << q;
        QTest::newRow("Ruskarel off and on") << QStringList{"click:RuskarelCheckBox", "click:RuskarelCheckBox"} << -1 << open;

        q = open;
        // Droid sets bit 5 of the first word and Ambush bit 2 of the third. A word with nothing
        // ticked is 0 here, not kAll, because other words hold ticked abilities.
        q.AbilityFilter1 = bit(5);
        q.AbilityFilter2 = 0;
        q.AbilityFilter3 = bit(2);
        q.MatchAll = true;
        QTest::newRow("And, Droid, Ambush")
            << QStringList{"click:AndThemRadioButton", "click:DroidCheckBox", "click:AmbushCheckBox"} << -1 << q;
        q.MatchAll = false;
        QTest::newRow("Or, Droid, Ambush") << QStringList{"click:DroidCheckBox", "click:AmbushCheckBox"} << -1 << q;
        // With no ability ticked, "And" is not handed back: MatchAll stays false and all words
        // stay kAll.
        QTest::newRow("And without ability") << QStringList{"click:AndThemRadioButton"} << -1 << open;

        q = open;
        q.AbilityFilter1 = 0;
        q.AbilityFilter2 = bit(61);
        q.AbilityFilter3 = bit(27);
        QTest::newRow("last bits of words 2 and 3")
            << QStringList{"click:ForceSenseCheckBox", "click:PevraniStyleCheckBox"} << -1 << q;

        q = open;
        // Check All sets every bit except bit 0 in each word. For the second word, bit(62) - 1
        // gives bits 0 to 61, and clearing bit 0 leaves 1 to 61.
        q.AbilityFilter1 = kAll << 1;           // bits 1 to 63
        q.AbilityFilter2 = (bit(62) - 1) & ~1ull;  // bits 1 to 61
        q.AbilityFilter3 = (bit(28) - 1) & ~1ull;  // bits 1 to 27
        q.MatchAll = true;
        QTest::newRow("Check All with And") << QStringList{"click:AndThemRadioButton", "button:CheckAllButton"} << -1 << q;
        QTest::newRow("Check All then Uncheck All")
            << QStringList{"click:AndThemRadioButton", "button:CheckAllButton", "button:UncheckAllButton"} << -1 << open;

        q = open;
        // 257 is 1 | 256, the two faction bits the caller allows; that mask is handed back
        // unchanged.
        q.FactionMask = 257;
        QTest::newRow("caller mask 257") << QStringList{} << 257 << q;
        QTest::newRow("caller 257, disabled box clicked") << QStringList{"click:DravikCheckBox"} << 257 << q;
        // Two Ctrl+Alt+F presses (untick all, then tick all) give back -1 even though the caller
        // passed 257.
        QTest::newRow("caller 257, Ctrl+Alt+F twice") << QStringList{"ctrlalt:F", "ctrlalt:F"} << 257 << open;

        q = open;
        // The first Ctrl+Alt+S unticks every set, so the single box ticked afterwards is the whole
        // mask.
        q.SetMask = SetIDBits::Calderune;
        QTest::newRow("Ctrl+Alt+S then one set") << QStringList{"ctrlalt:S", "click:CalderuneCheckBox"} << -1 << q;
        q.SetMask = SupplementalSets;
        QTest::newRow("Supplemental alone") << QStringList{"ctrlalt:S", "click:SupplementalCheckBox"} << -1 << q;
        QTest::newRow("Ctrl+Alt+S twice") << QStringList{"ctrlalt:S", "ctrlalt:S"} << -1 << open;
        q = open;
        // Trace: Obrastyn is unticked by hand, the first key unticks all, the second ticks all
        // again, and the last click unticks Obrastyn. The result is the full mask without
        // Obrastyn's bit.
        q.SetMask = 0x1FFFDFBF & ~SetIDBits::Obrastyn;
        // The toggle does not follow the boxes: after a box was unticked by
        // hand the first key still unticks all.
        QTest::newRow("toggle ignores hand changes")
            << QStringList{"click:ObrastynCheckBox", "ctrlalt:S", "ctrlalt:S", "click:ObrastynCheckBox"} << -1 << q;

        q = open;
        // Unticking Common takes 15 to 14 and unticking Colossal takes 31 to 15.
        q.RarityMask = 14;
        q.BaseMask = 15;
        QTest::newRow("no commons, no colossal") << QStringList{"click:CommonCheckBox", "click:ColossalBaseCheckBox"} << -1 << q;
        q = open;
        q.Ownership = 2;
        QTest::newRow("not owned") << QStringList{"click:NotOwnedMinisRadio"} << -1 << q;

        q = open;
        // A phrase shorter than three characters is handed back empty.
        QTest::newRow("two-character phrase dropped") << QStringList{"type:ab"} << -1 << q;
        q.Phrase = QStringLiteral("abc");
        QTest::newRow("three characters kept") << QStringList{"type:abc"} << -1 << q;
        q.Phrase = QStringLiteral(" Ab");
        QTest::newRow("blank and case kept") << QStringList{"type: Ab"} << -1 << q;
        // Typing 65 characters leaves 64, because the field accepts no more.
        q.Phrase = QString(64, QLatin1Char('x'));
        QTest::newRow("65th character refused") << QStringList{"type:" + QString(65, QLatin1Char('x'))} << -1 << q;
    }

    void queryOfChoices()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, callerFactions);
        QFETCH(MiniatureQuery, expected);

        // Execute receives this variable through Caller, and the test then checks that its value
        // is unchanged.
        int allowed = callerFactions;   // the caller's own variable
        MiniatureQuery q;
        QVERIFY(runQuery({false, -1, allowed}, steps, q));
        QCOMPARE(allowed, callerFactions);
        QCOMPARE(q.SetMask, expected.SetMask);
        QCOMPARE(q.FactionMask, expected.FactionMask);
        QCOMPARE(q.RarityMask, expected.RarityMask);
        QCOMPARE(q.BaseMask, expected.BaseMask);
        QCOMPARE(q.Ownership, expected.Ownership);
        QCOMPARE(q.AbilityFilter1, expected.AbilityFilter1);
        QCOMPARE(q.AbilityFilter2, expected.AbilityFilter2);
        QCOMPARE(q.AbilityFilter3, expected.AbilityFilter3);
        QCOMPARE(q.MatchAll, expected.MatchAll);
        QCOMPARE(q.Phrase, expected.Phrase);
        // A valid query shows no message box.
        QVERIFY(qv::shownBoxes().isEmpty());
    }

    // What the caller hands in decides which boxes can be used.
    void callerLimits_data()
    {
        QTest::addColumn<bool>("nothingOwned");
        QTest::addColumn<int>("ownership");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("enabled");   // A all, O owned, N not owned
        // Ownership -1 selects "All". A caller with nothing owned gets "Owned" disabled; ownership
        // 1 enables only "Owned" (and nothing at all if nothing is owned); ownership 2 selects
        // "Not owned" and enables both "Owned" and "Not owned".
        QTest::newRow("main window") << false << -1 << "AllMinisRadio" << "AON";
        QTest::newRow("main window, nothing owned") << true << -1 << "AllMinisRadio" << "AN";
        QTest::newRow("owned only") << false << 1 << "OwnedMinisRadio" << "O";
        QTest::newRow("owned only, nothing owned") << true << 1 << "OwnedMinisRadio" << "";
        QTest::newRow("not owned only") << false << 2 << "NotOwnedMinisRadio" << "ON";
    }

    void callerLimits()
    {
        QFETCH(bool, nothingOwned);
        QFETCH(int, ownership);
        QFETCH(QString, chosen);
        QFETCH(QString, enabled);
        MiniatureQuery q;
        TQueryBuilderBox box(nullptr);
        qvtest::whileModal([&](QWidget* modal) {
            const std::pair<const char*, char> radios[] = {
                {"AllMinisRadio", 'A'}, {"OwnedMinisRadio", 'O'}, {"NotOwnedMinisRadio", 'N'}};
            for (const auto& [name, letter] : radios) {
                auto* r = modal->findChild<QRadioButton*>(QLatin1String(name));
                QCOMPARE(r->isChecked(), chosen == QLatin1String(name));
                QCOMPARE(r->isEnabled(), enabled.contains(QLatin1Char(letter)));
            }
            // A click on a disabled "Owned Miniatures" changes nothing.
            clickBox(modal, QStringLiteral("OwnedMinisRadio"));
            // This press of Execute comes after the click on "Owned", so the query reflects
            // whether that click took effect.
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("ExecuteButton")), Qt::LeftButton);
        });
        QVERIFY(box.Execute(nothingOwned, ownership, 257, q));
        // If "Owned" was enabled, the click selected it and Ownership is 1; otherwise the caller's
        // value passes through unchanged.
        QCOMPARE(q.Ownership, enabled.contains(QLatin1Char('O')) ? 1 : ownership);

        // The faction boxes follow the caller's mask: Orrinth and Morrak only.
        for (const QueryBoxRow& r : QueryFactionBoxes()) {
            // The dialog's children are still there after Execute returns, so the boxes can be
            // inspected once the window is closed.
            auto* b = box.findChild<QCheckBox*>(QLatin1String(r.ObjectName));
            const bool inMask = r.Bits == 1 || r.Bits == 256;
            QCOMPARE(b->isChecked(), inMask);
            QCOMPARE(b->isEnabled(), inMask);
        }
    }

    // A group without a ticked box: message 2002, the dialog stays open
    // with the focus on the group's box, on a page brought forward; once
    // mended, Execute succeeds.
    void emptyGroupRefused_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("callerFactions");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("mend");
        // Ctrl+Alt+F unticks every faction. The focus goes to the first faction box, and ticking
        // any one box mends the group.
        QTest::newRow("factions") << QStringList{"ctrlalt:F"} << -1 << "RuskarelCheckBox"
                                  << QStringList{"click:KastovelCheckBox"};
        // With mask 257 the first faction box is disabled, so the focus falls on the first enabled
        // one.
        QTest::newRow("factions, Ruskarel disabled") << QStringList{"ctrlalt:F"} << 257 << "OrrinthCheckBox"
                                                     << QStringList{"click:MorrakCheckBox"};
        QTest::newRow("sets") << QStringList{"ctrlalt:S"} << -1 << "CalderuneCheckBox"
                              << QStringList{"ctrlalt:S"};
        // The last click shows the Size page, so focusing Common requires its page to be brought
        // forward again.
        QTest::newRow("rarities, Size page shown")
            << QStringList{"click:CommonCheckBox", "click:UncommonCheckBox", "click:RareCheckBox",
                           "click:VeryRareCheckBox", "click:SmallBaseCheckBox"}
            << -1 << "CommonCheckBox" << QStringList{"click:RareCheckBox"};
        // Clicking Common twice leaves the rarities intact but shows another page before Execute.
        QTest::newRow("sizes, Type page shown")
            << QStringList{"click:SmallBaseCheckBox", "click:MediumBaseCheckBox", "click:LargeBaseCheckBox",
                           "click:HugeBaseCheckBox", "click:ColossalBaseCheckBox", "click:CommonCheckBox",
                           "click:CommonCheckBox"}
            << -1 << "SmallBaseCheckBox" << QStringList{"click:HugeBaseCheckBox"};
        // Tested in order: with factions and sizes both empty, factions.
        QTest::newRow("factions before sizes")
            << QStringList{"click:SmallBaseCheckBox", "click:MediumBaseCheckBox", "click:LargeBaseCheckBox",
                           "click:HugeBaseCheckBox", "click:ColossalBaseCheckBox", "ctrlalt:F"}
            << -1 << "RuskarelCheckBox" << QStringList{"ctrlalt:F", "click:LargeBaseCheckBox"};
    }

    void emptyGroupRefused()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, callerFactions);
        QFETCH(QString, focus);
        QFETCH(QStringList, mend);
        TQueryBuilderBox box(nullptr);
        bool stayedOpen = false;
        QString focused;
        bool focusVisible = false;
        qvtest::whileModal([&](QWidget* modal) {
            for (const QString& s : steps)
                play(modal, s);
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("ExecuteButton")), Qt::LeftButton);
            // Read straight after the refused Execute: the dialog is still visible and the focus
            // has moved to the group's first box.
            stayedOpen = modal->isVisible();
            QWidget* f = modal->focusWidget();
            focused = f ? f->objectName() : QString();
            focusVisible = f && f->isVisible();
            // Mending only one of two empty groups would be refused again. In the last row the
            // steps fix both groups, so exactly one message is shown overall.
            for (const QString& s : mend)
                play(modal, s);
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("ExecuteButton")), Qt::LeftButton);
        });
        MiniatureQuery q;
        QVERIFY(box.Execute(false, -1, callerFactions, q));
        QVERIFY(stayedOpen);
        QCOMPARE(focused, focus);
        QVERIFY(focusVisible);
        const QList<qv::ShownBox> shown = qv::shownBoxes();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Invalid Query: Please select at least one of each parameter."));
        QCOMPARE(shown[0].caption, qv::applicationTitle());
        QCOMPARE(shown[0].flags, int(qv::MbOk | qv::MbIconError));
    }

    // The dialog opens with the focus on its first control, the first set
    // box, and Tab moves on to the next box, never to the area the choices
    // scroll in; each time it is opened.
    void opensOnTheFirstSetBox()
    {
        TQueryBuilderBox box(nullptr);
        // Opened twice on the same object to show that the focus is reset each time. Before the
        // close it is left on the search field.
        for (int opening = 0; opening < 2; ++opening) {
            QStringList seen;
            qvtest::whileModal([&](QWidget* modal) {
                QTRY_VERIFY(modal->isActiveWindow());
                seen = qvtest::focusThenTab();
                // Somewhere else when the window closes.
                modal->findChild<QLineEdit*>(QStringLiteral("SearchPhraseBox"))->setFocus();
                modal->close();
            });
            MiniatureQuery q;
            // Closing the window rather than pressing Execute makes Execute return false.
            QVERIFY(!box.Execute(false, -1, -1, q));
            QCOMPARE(seen, (QStringList{QStringLiteral("CalderuneCheckBox"), QStringLiteral("PellaricCheckBox")}));
        }
    }

    // Leaving without "Execute" hands back nothing.
    void leaveWithoutQuery_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Nevermind") << "Nevermind";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("close box") << "close";
    }

    void leaveWithoutQuery()
    {
        QFETCH(QString, how);
        TQueryBuilderBox box(nullptr);
        qvtest::whileModal([&](QWidget* modal) {
            // A change is made first, so that any write to the query would show up in FactionMask.
            play(modal, QStringLiteral("click:RuskarelCheckBox"));
            if (how == QLatin1String("Nevermind"))
                QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
            else if (how == QLatin1String("Esc"))
                QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Escape);
            else
                modal->close();
        });
        MiniatureQuery q;
        // Preset values detect whether Execute writes to the query when the dialog is left without
        // Execute.
        q.SetMask = 12345;
        q.FactionMask = 77;
        QVERIFY(!box.Execute(false, -1, -1, q));
        QCOMPARE(q.SetMask, 12345);
        QCOMPARE(q.FactionMask, 77);
    }

    // F1 to F3 open the three help documents over the dialog, from any
    // control; keys without Ctrl and Alt held leave the boxes alone.
    void helpKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("window");
        QTest::newRow("F1") << int(Qt::Key_F1) << "GlossaryOfTermsBox";
        QTest::newRow("F2") << int(Qt::Key_F2) << "SelvarCounselingBox";
        QTest::newRow("F3") << int(Qt::Key_F3) << "FrequentlyAskedQuestionsBox";
    }

    void helpKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, window);
        TQueryBuilderBox box(nullptr);
        QString opened;
        int setMaskAfterKeys = 0;
        qvtest::whileModal([&](QWidget* modal) {
            QWidget* edit = modal->findChild<QLineEdit*>(QStringLiteral("SearchPhraseBox"));
            edit->setFocus();
            // Installed before the key press because the help window is modal over the dialog; the
            // handler only records which window opened.
            qvtest::whileModal([&](QWidget* help) {
                opened = help->objectName();
            });
            QTest::keyClick(edit, Qt::Key(key));
            // Ctrl+S and Alt+S alone must not toggle the sets; only Ctrl and Alt together do.
            QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_S, Qt::AltModifier);
            // The modal widget is the query builder itself, so it can be cast to read its current
            // set mask.
            setMaskAfterKeys = static_cast<TQueryBuilderBox*>(modal)->GetSetMask();
            modal->close();
        });
        MiniatureQuery q;
        QVERIFY(!box.Execute(false, -1, -1, q));
        QCOMPARE(opened, window);
        // Still the full set mask, so neither the help key nor the single-modifier keys changed
        // any box.
        QCOMPARE(setMaskAfterKeys, 0x1FFFDFBF);
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TestQueryBuilder)
#include "tst_querybuilder.moc"
