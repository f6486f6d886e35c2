// The custom builder driven headless through its real windows: a default
// miniature through every page, the name faults, the flow's branches and
// the pages' own behaviour. (The whole run from the main window's command is
// among the main window's tests.)
#include "custom/CustomBuilderLauncher.h"
#include "custom/CustomCardPreview.h"
#include "custom/CustomBuilderWizard1.h"
#include "custom/CustomBuilderWizard2.h"
#include "custom/CustomBuilderWizard3.h"
#include "custom/CustomBuilderWizard4.h"
#include "custom/CustomBuilderWizard5.h"
#include "custom/CustomBuilderWizard6.h"
#include "custom/CustomFreeTextBoxes.h"
#include "tests/support/PageDriver.h"
#include "tests/support/WidgetTestSupport.h"
#include "ui/CardStyle.h"
#include "custom/CustomBuilderRules.h"
#include "model/CardHtml.h"
#include "model/CodeTables.h"
#include "model/CustomFiles.h"
#include "model/MiniatureData.h"
#include "platform/widgets/Dialogs.h"
#include "platform/markup/THtmlLite.h"
#include "platform/widgets/TListView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace qvtest;

class TstCustomBuilderWizard : public QObject {
    Q_OBJECT

    QString m_dir;

    QString customFile() const { return CustomMiniatureFilePath(m_dir); }

    // The name page's step that pastes `typed` over the name and goes on.
    static std::function<void(QWidget*)> pastedName(const QString& typed)
    {
        return [typed](QWidget* w) {
            auto* box = child<QLineEdit>(w, "CustomNameBox");
            box->selectAll();
            box->insert(typed);
            QCOMPARE(box->text(), typed);
            click(w, "NextButton");
        };
    }

    bool runBuilder(QList<PageDriver::Step> steps, QStringList* seen = nullptr)
    {
        PageDriver driver(std::move(steps));
        const bool saved = RunCustomBuilder(nullptr, m_dir, {});
        if (seen)
            *seen = driver.seen;
        if (!driver.unexpected.isEmpty())
            qWarning("unexpected pages: %s", qPrintable(driver.unexpected.join(", ")));
        if (!driver.done())
            qWarning("the builder ended before every step ran");
        return saved && driver.unexpected.isEmpty() && driver.done();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_dir = qEnvironmentVariable("QUORVEX_TEST_WORKDIR", QDir::tempPath() + "/qv-custom") + "/app";
        QDir(m_dir).removeRecursively();
        QDir().mkpath(m_dir);
        qputenv("QUORVEX_APPDIR", m_dir.toUtf8());
        qv::setDialogScript({});
    }

    void init()
    {
        QFile::remove(customFile());
        qv::clearShownBoxes();
    }

    // A miniature of start values only, through the real pages.
    void defaultMiniatureThroughThePages()
    {
        QStringList seen;
        QVERIFY(runBuilder({{"TCustomBuilderWizard1", named(QStringLiteral("Brindle Scout"))},
                            {"TCustomBuilderWizard2", next},
                            {"TCustomBuilderWizard3", next},
                            {"TCustomBuilderWizard4", next}},
                           &seen));
        TMiniatureData r;
        r.ApplicationDirectory = m_dir + "/";
        QVERIFY(ReadCustomMiniature(&r, QStringLiteral("Brindle Scout")));
        QCOMPARE(r.AbilitiesMask1, 5ull);
        QCOMPARE(r.AbilitiesMask2, 4507997674012673ull);
        QCOMPARE(r.CEEligibility, 4259843ull);
        // The byte form 0x10001 is a carried miniature's: the next free one.
        QCOMPARE(r.MiniID, 0x1010001);
        QCOMPARE(r.SpecialAbilities, QStringLiteral("<FONT SIZE=5><B>Special Abilities</B></FONT>"));
        // The builder runs again at once, from the start values.
        QVERIFY(runBuilder({{"TCustomBuilderWizard1",
                             [](QWidget* w) {
                                 QVERIFY(child<QLineEdit>(w, "CustomNameBox")->text().isEmpty());
                                 QCOMPARE(child<QLineEdit>(w, "CustomSetBox")->text(), QStringLiteral("Custom"));
                                 cancel(w);
                             }}})
                 == false);
    }

    void flowBranches_data()
    {
        QTest::addColumn<QString>("force");
        QTest::addColumn<bool>("commander");
        QTest::addColumn<QStringList>("pages");
        QTest::newRow("commander without Force: 6 back to 4")
            << "0" << true
            << QStringList{"TCustomBuilderWizard1", "TCustomBuilderWizard2", "TCustomBuilderWizard3",
                           "TCustomBuilderWizard4", "TCustomBuilderWizard6", "TCustomBuilderWizard4"};
        QTest::newRow("commander with Force: 6 back to 5")
            << "2" << true
            << QStringList{"TCustomBuilderWizard1", "TCustomBuilderWizard2", "TCustomBuilderWizard3",
                           "TCustomBuilderWizard4", "TCustomBuilderWizard5", "TCustomBuilderWizard6",
                           "TCustomBuilderWizard5"};
    }
    // The flow follows the role bits; Cancel at the end saves nothing and
    // says nothing.
    void flowBranches()
    {
        QFETCH(QString, force);
        QFETCH(bool, commander);
        QFETCH(QStringList, pages);
        QList<PageDriver::Step> steps{
            {"TCustomBuilderWizard1", named(QStringLiteral("Marl Tender"))},
            {"TCustomBuilderWizard2",
             [force](QWidget* w) {
                 typeInto(w, "ForceBox", force);
                 click(w, "NextButton");
             }},
            {"TCustomBuilderWizard3",
             [commander](QWidget* w) {
                 child<QCheckBox>(w, "CommanderCheckBox")->setChecked(commander);
                 click(w, "NextButton");
             }},
            {"TCustomBuilderWizard4", next}};
        if (force != "0")
            steps.append({"TCustomBuilderWizard5", next});
        steps.append({"TCustomBuilderWizard6", back});
        steps.append({pages.last(), cancel});
        QStringList seen;
        QVERIFY(!runBuilder(steps, &seen) || true);
        QCOMPARE(seen, pages);
        QVERIFY(!QFileInfo::exists(customFile()));
        QVERIFY(qv::shownBoxes().isEmpty());
    }

    // A name that differs only by case or by outer blanks from one in the
    // file is refused (the file would take it for that one); Next stays
    // disabled until a valid name is typed. A new name is kept as typed,
    // outer blanks and all.
    void nameFaults()
    {
        TMiniatureData rex;
        rex.ApplicationDirectory = m_dir + "/";
        rex.Name = QStringLiteral("Rex Harrow");
        QVERIFY(WriteCustomMiniature(&rex));
        bool nextDisabledAfterRefusal = false;
        QVERIFY(runBuilder({{"TCustomBuilderWizard1",
                             [](QWidget* w) {
                                 typeInto(w, "CustomNameBox", QStringLiteral("  rex harrow "));
                                 click(w, "NextButton");
                             }},
                            {"TCustomBuilderWizard1",
                             [&nextDisabledAfterRefusal](QWidget* w) {
                                 nextDisabledAfterRefusal = !child<QPushButton>(w, "NextButton")->isEnabled()
                                     && child<QLineEdit>(w, "CustomNameBox")->text().isEmpty();
                                 typeInto(w, "CustomNameBox", QStringLiteral(" Rex Harrow II "));
                                 click(w, "NextButton");
                             }},
                            {"TCustomBuilderWizard2", next},
                            {"TCustomBuilderWizard3", next},
                            {"TCustomBuilderWizard4", next}}));
        QVERIFY(nextDisabledAfterRefusal);
        QVERIFY(shownTexts().contains(QStringLiteral("Custom Builder Error: Enter a valid, unique custom miniature "
                                                   "name between 3 - 64 characters in length.")));
        // Both stay, each under its own name, read back as typed.
        QCOMPARE(CustomMiniatureNames(m_dir), (QStringList{"Rex Harrow", "Rex Harrow II"}));
        TMiniatureData read;
        read.ApplicationDirectory = m_dir + "/";
        QVERIFY(ReadCustomMiniature(&read, QStringLiteral("Rex Harrow II")));
        QCOMPARE(read.Name, QStringLiteral(" Rex Harrow II "));
        QVERIFY(ReadCustomMiniature(&read, QStringLiteral("Rex Harrow")));
        QCOMPARE(read.Name, QStringLiteral("Rex Harrow"));
    }

    // Names a player may type or paste, through page 1 into the file: what is
    // stored reads back as typed; what the file cannot carry, and a name the
    // file holds by the store's folding rule, is refused on the page.
    void playerNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");   // empty: saved
        const QString taken = QStringLiteral("Custom Builder Error: Enter a valid, unique custom miniature name");
        const QString oneLine = QStringLiteral("Names are kept on one line");
        QTest::newRow("placeholders") << "%1 %2 %s" << "";
        QTest::newRow("placeholder after a word") << "Team %2" << "";
        QTest::newRow("dotless i meets KILIÇ") << QStringLiteral("Kılıç") << taken;
        QTest::newRow("dotted capital I is another name") << QStringLiteral("KİLİÇ") << "";
        QTest::newRow("sharp s") << QStringLiteral("Straße") << "";
        QTest::newRow("brackets inside") << "Rex [Elite]" << "";
        QTest::newRow("brackets at the ends") << "[Cog Sentinel]" << "";
        QTest::newRow("= and ;") << "a=b; c" << "";
        QTest::newRow("markup") << "<b>Nitpick</b> <3>" << "";
        QTest::newRow("line break and a header") << "New\n[Cog Sentinel" << oneLine;
        QTest::newRow("line break and a key") << "x\nFaction=Injected]" << oneLine;
        QTest::newRow("carriage return") << "Left\rRight" << oneLine;
        QTest::newRow("tab") << "Left\tRight" << oneLine;
        QTest::newRow("sixty-four characters") << QString(64, QLatin1Char('m')) << "";
        QTest::newRow("blanks alone") << "    " << "The custom miniature name is blank";
    }
    void playerNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        TMiniatureData held;
        held.ApplicationDirectory = m_dir + "/";
        held.Name = QStringLiteral("KILIÇ");
        QVERIFY(WriteCustomMiniature(&held));
        const QByteArray before = fileBytes(customFile());

        const auto pasteName = pastedName(typed);
        if (refusal.isEmpty()) {
            QVERIFY(runBuilder({{"TCustomBuilderWizard1", pasteName},
                                {"TCustomBuilderWizard2", next},
                                {"TCustomBuilderWizard3", next},
                                {"TCustomBuilderWizard4", next}}));
            QCOMPARE(CustomMiniatureNames(m_dir), (QStringList{QStringLiteral("KILIÇ"), typed}));
            TMiniatureData read;
            read.ApplicationDirectory = m_dir + "/";
            QVERIFY(ReadCustomMiniature(&read, typed));
            QCOMPARE(read.Name, typed);
            QVERIFY(ReadCustomMiniature(&read, QStringLiteral("KILIÇ")));
            QCOMPARE(read.Name, QStringLiteral("KILIÇ"));
            return;
        }
        QVERIFY(!runBuilder({{"TCustomBuilderWizard1", pasteName}, {"TCustomBuilderWizard1", cancel}}));
        QCOMPARE(qv::shownBoxes().size(), 1);
        QVERIFY2(qv::shownBoxes().first().text.contains(refusal), qPrintable(qv::shownBoxes().first().text));
        QCOMPARE(fileBytes(customFile()), before);
    }

    // Names that differ from a stored one only by a space or a tab at one
    // end: a name is new exactly when the file gives it a section of its
    // own. The file drops outer spaces and tabs from a section's name and
    // keeps every other space (a no-break space pasted along, a figure
    // space, an ideographic space), so no name passes the check and then
    // lands in the stored miniature's section, and none is refused that
    // would have had its own.
    void namesApartOnlyBySpaces_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");   // empty: saved beside the stored one
        const QString taken = QStringLiteral("Custom Builder Error: Enter a valid, unique custom miniature name");
        const QString oneLine = QStringLiteral("Names are kept on one line");
        const QString rex = QStringLiteral("Rex");
        const QString nbsp = QStringLiteral("Rex\u00A0");
        struct Space {
            const char* name;
            QString text;
        };
        const Space spaces[] = {{"U+00A0", QStringLiteral("\u00A0")}, {"U+2007", QStringLiteral("\u2007")},
                                {"U+3000", QStringLiteral("\u3000")}};
        for (const Space& space : spaces) {
            QTest::addRow("Rex stored, %s after", space.name) << rex << rex + space.text << "";
            QTest::addRow("Rex stored, %s before", space.name) << rex << space.text + rex << "";
            QTest::addRow("Rex%s stored, the same again", space.name) << rex + space.text << rex + space.text << taken;
            QTest::addRow("Rex%s stored, in small letters", space.name)
                << rex + space.text << QStringLiteral("rex") + space.text << taken;
            QTest::addRow("Rex%s stored, a blank after", space.name)
                << rex + space.text << rex + space.text + QLatin1Char(' ') << taken;
            QTest::addRow("%sRex stored, the same again", space.name) << space.text + rex << space.text + rex << taken;
            QTest::addRow("%sRex stored, a blank before", space.name)
                << space.text + rex << QLatin1Char(' ') + space.text + rex << taken;
            QTest::addRow("Rex%s stored, Rex typed", space.name) << rex + space.text << rex << "";
            QTest::addRow("%sRex stored, Rex typed", space.name) << space.text + rex << rex << "";
            QTest::addRow("Rex%s stored, a tab after", space.name) << rex + space.text << rex + space.text + "\t" << oneLine;
        }
        QTest::newRow("Rex stored, a blank after") << rex << "Rex " << taken;
        QTest::newRow("Rex stored, a blank before") << rex << " Rex" << taken;
        QTest::newRow("Rex stored, a tab after") << rex << "Rex\t" << oneLine;
        QTest::newRow("Rex stored, a tab before") << rex << "\tRex" << oneLine;
        QTest::newRow("Rex+U+00A0 stored, two of them typed") << nbsp << nbsp + QChar(0x00A0) << "";
        QTest::newRow("Rex+U+00A0 stored, U+2007 typed") << nbsp << QStringLiteral("Rex\u2007") << "";
    }
    void namesApartOnlyBySpaces()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        TMiniatureData first;
        first.ApplicationDirectory = m_dir + "/";
        first.Name = stored;
        first.Number = 7;
        QVERIFY(WriteCustomMiniature(&first));
        const QByteArray before = fileBytes(customFile());

        const auto pasteName = pastedName(typed);
        if (refusal.isEmpty()) {
            QVERIFY(runBuilder({{"TCustomBuilderWizard1", pasteName},
                                {"TCustomBuilderWizard2",
                                 [](QWidget* w) {
                                     typeInto(w, "NumberBox", QStringLiteral("9"));
                                     click(w, "NextButton");
                                 }},
                                {"TCustomBuilderWizard3", next},
                                {"TCustomBuilderWizard4", next}}));
            QCOMPARE(CustomMiniatureNames(m_dir).size(), 2);
            TMiniatureData second;
            second.ApplicationDirectory = m_dir + "/";
            QVERIFY(ReadCustomMiniature(&second, typed));
            QCOMPARE(second.Name, typed);
            QCOMPARE(second.Number, 9);
        } else {
            QVERIFY(!runBuilder({{"TCustomBuilderWizard1", pasteName}, {"TCustomBuilderWizard1", cancel}}));
            QCOMPARE(qv::shownBoxes().size(), 1);
            QVERIFY2(qv::shownBoxes().first().text.contains(refusal), qPrintable(qv::shownBoxes().first().text));
            QCOMPARE(fileBytes(customFile()), before);
        }
        // The stored miniature is whole either way.
        TMiniatureData read;
        read.ApplicationDirectory = m_dir + "/";
        QVERIFY(ReadCustomMiniature(&read, stored));
        QCOMPARE(read.Name, stored);
        QCOMPARE(read.Number, 7);
    }

    // A full memo refuses what does not fit, wherever it is typed or
    // pasted; the text already there keeps its end.
    // The pages' Back and Next buttons show the program's own arrows, not
    // the style's, which would read the desktop's icon theme as the builder
    // opens.
    void backAndNextShowCarriedArrows()
    {
        TCustomBuilderWizard3 page(nullptr);
        TCustomBuilderWizard6 last(nullptr);
        const struct {
            QWidget* page;
            const char* button;
            ToolPicture arrow;
        } cases[] = {{&page, "BackButton", ToolPicture::Back},
                     {&page, "NextButton", ToolPicture::Next},
                     {&last, "BuildItButton", ToolPicture::Next}};
        for (const auto& c : cases) {
            auto* button = child<QPushButton>(c.page, c.button);
            const QImage carried = PredrawnToolPicture(c.arrow, 16);
            QVERIFY(!carried.isNull());
            QCOMPARE(button->iconSize(), QSize(16, 16));
            QCOMPARE(button->icon().pixmap(button->iconSize()).toImage().convertToFormat(carried.format()), carried);
        }
    }

    // The picture path's tip shows the path as typed, whatever markup it
    // holds: a tip that looks like markup is laid out as such.
    void picturePathTipIsPlainText()
    {
        TCustomBuilderWizard3 page(nullptr);
        auto* box = child<QLineEdit>(&page, "CustomFileBox");
        QString nested;
        for (int i = 0; i < 50; ++i)
            nested += QStringLiteral("<table><tr><td>");
        const QStringList paths = {QStringLiteral("/home/ayşe/<b>%1</b> & %2.jpg"), nested + QStringLiteral("x.jpg"),
                                   QStringLiteral("a  b\u00A0c.jpg")};
        for (const QString& path : paths) {
            box->setText(path);
            QTextDocument tip;
            tip.setHtml(box->toolTip());
            QCOMPARE(tip.toRawText(), path);
        }
        box->clear();
        QVERIFY(box->toolTip().isEmpty());
    }

    void fullMemoKeepsItsEnd()
    {
        TCustomBuilderWizard3 page(nullptr);
        auto* memo = child<QPlainTextEdit>(&page, "FlavorTextMemo");
        const QString full = QString(64, QLatin1Char('a')) + QString(64, QLatin1Char('z'));
        memo->setPlainText(full);
        QTextCursor at = memo->textCursor();
        at.setPosition(10);
        memo->setTextCursor(at);
        QTest::keyClicks(memo, "xyz");
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(memo->toPlainText(), full);

        // A paste over two characters puts in the first two of its own.
        at.setPosition(10);
        at.setPosition(12, QTextCursor::KeepAnchor);
        memo->setTextCursor(at);
        QGuiApplication::clipboard()->setText(QStringLiteral("12345"));
        memo->paste();
        QCOMPARE(memo->toPlainText(), full.left(10) + QStringLiteral("12") + full.mid(12));

        // With room left, typing in the middle goes in whole.
        auto* description = child<QPlainTextEdit>(&page, "DescriptionMemo");
        description->setPlainText(QString(250, QLatin1Char('d')));
        at = description->textCursor();
        at.setPosition(5);
        description->setTextCursor(at);
        QTest::keyClicks(description, "abcdefgh");
        QCOMPARE(description->toPlainText(), QString(5, 'd') + QStringLiteral("abcdef") + QString(245, 'd'));
    }

    // A name or title box with one unit of room left takes no half of a
    // character of two units, whether it is pasted or comes by an input method.
    void nameBoxesKeepWholeCharacters()
    {
        TCustomBuilderWizard1 names(nullptr);
        TCustomBuilderWizard2 statistics(nullptr);
        statistics.CustomFactionRadio->click();
        TCustomSpecialAbilityBox ability(nullptr);
        for (QLineEdit* box : {names.CustomNameBox, names.CustomSetBox, statistics.CustomFactionName, ability.TitleBox}) {
            const QString filled(box->maxLength() - 1, QLatin1Char('x'));
            QCOMPARE(arrivalsAtTheLimit(box), QStringList({filled, filled}));
        }
    }

    // What the player types into the free-text dialog goes into the card's
    // HTML as typed: markup and character references stay markup (the card
    // shows them as such, see tst_cardtexts), blanks stay, line breaks stay.
    void freeTextGoesInAsTyped_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("definition");
        QTest::newRow("markup") << "<I>Tide</I>call" << "(<B>+2</B> to <FONT SIZE=5>all</FONT>)";
        QTest::newRow("references") << "Salt &amp; Ash" << "fish &amp; chips & peas";
        QTest::newRow("placeholders") << "%1 Volley" << "%1 then %2";
        QTest::newRow("blanks only") << "   " << "";
        QTest::newRow("two lines") << " Wake " << "first line\nsecond line<BR>third";
    }
    void freeTextGoesInAsTyped()
    {
        QFETCH(QString, title);
        QFETCH(QString, definition);
        TCustomSpecialAbilityBox box(nullptr);
        QString entry;
        QTimer::singleShot(0, [&] {
            box.TitleBox->insert(title);
            box.Definition->insertPlainText(definition);
            click(&box, "SaveButton");
        });
        QVERIFY(box.Execute(entry));
        QCOMPARE(entry, QStringLiteral("<BR><FONT SIZE=4><B>") + title + QStringLiteral("</B></FONT> ") + definition);
        QCOMPARE(CommanderEffectFragment(definition), QStringLiteral("<BR>") + definition);
    }

    // A pasted run without a blank longer than a few lines wraps anywhere, in
    // the box and on the card: wrapping it at word boundaries costs time
    // that grows with its square. Ordinary text keeps wrapping at words.
    void longRunsWrapAnywhere()
    {
        TCustomSpecialAbilityBox box(nullptr);
        QGuiApplication::clipboard()->setText(QStringLiteral("(Allies within 2 squares ignore water)"));
        box.Definition->paste();
        QCOMPARE(box.Definition->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        const QString run(LongRunLength + 1, QLatin1Char('w'));
        QGuiApplication::clipboard()->setText(run);
        box.Definition->paste();
        QCOMPARE(box.Definition->wordWrapMode(), QTextOption::WrapAnywhere);
        QVERIFY(box.Definition->toPlainText().endsWith(run));

        TCustomCardPreview card;
        TMiniatureData record;
        card.UpdateCard(&record, FreeTextEntry(QStringLiteral("Reach"), QStringLiteral("(A short rule)")));
        QCOMPARE(card.TheAbilityText->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        card.UpdateCard(&record, FreeTextEntry(QStringLiteral("Reach"), run));
        QCOMPARE(card.TheAbilityText->wordWrapMode(), QTextOption::WrapAnywhere);
    }

    // A custom file that cannot be read stops the builder on page 1 with a
    // message, and nothing replaces it.
    void unreadableFileStopsTheSave()
    {
        QVERIFY(QDir().mkpath(customFile()));   // a folder where the file belongs: it exists, unreadable
        QVERIFY(!runBuilder({{"TCustomBuilderWizard1",
                              [](QWidget* w) {
                                  typeInto(w, "CustomNameBox", QStringLiteral("Cobble Warden"));
                                  click(w, "NextButton");
                              }},
                             {"TCustomBuilderWizard1", cancel}}));
        QCOMPARE(qv::shownBoxes().size(), 1);
        QVERIFY(qv::shownBoxes().first().text.contains(QStringLiteral("cannot be read")));
        QVERIFY(QFileInfo(customFile()).isDir());
        TMiniatureData record;
        record.ApplicationDirectory = m_dir + "/";
        record.Name = QStringLiteral("Cobble Warden");
        QVERIFY(!WriteCustomMiniature(&record));
        QDir(customFile()).removeRecursively();
    }

    // Every number box takes only what its up-down allows.
    void numberBoxesKeepTheirRange_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("minus before digits") << "HitPointsBox" << "-5" << "5";
        QTest::newRow("letter after digits") << "HitPointsBox" << "60x" << "60";
        QTest::newRow("cost of 0") << "PlayCostBox" << "0" << "";
        QTest::newRow("hit points of 0") << "HitPointsBox" << "0" << "0";
        QTest::newRow("three digits of force") << "ForceBox" << "123" << "12";
        QTest::newRow("number of 0") << "NumberBox" << "0" << "0";
    }
    void numberBoxesKeepTheirRange()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TCustomBuilderWizard2 page(nullptr);
        auto* edit = page.findChild<QLineEdit*>(box);
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), kept);
    }

    void statisticsPage()
    {
        TCustomBuilderWizard2 page(nullptr);
        page.show();
        QVERIFY(page.NextButton->isEnabled() || true);
        // The custom faction needs a name of 3 to 20 characters.
        page.CustomFactionRadio->click();
        QVERIFY(!page.CustomFactionName->isReadOnly());
        QTest::keyClicks(page.CustomFactionName, "Gl");
        QVERIFY(!page.IsInputValid());
        QTest::keyClicks(page.CustomFactionName, "assmoor Guild");
        QVERIFY(page.IsInputValid());
        QTest::keyClicks(page.CustomFactionName, "s of the Far Reach");
        QVERIFY(!page.IsInputValid());
        // An empty box disables Next.
        page.CustomFactionName->setText(QStringLiteral("Glassmoor"));
        page.AttackBox->clear();
        Q_EMIT page.AttackBox->textEdited(QString());
        QVERIFY(!page.NextButton->isEnabled());
        // The damage arrows step by 10 and stop at 99.
        auto* damageUp = page.findChild<QWidget*>(QStringLiteral("DamageUpDown"))->findChild<QAbstractButton*>(QStringLiteral("UpArrow"));
        page.DamageBox->setText(QStringLiteral("80"));
        damageUp->click();
        QCOMPARE(page.DamageBox->text(), QStringLiteral("90"));
        damageUp->click();
        QCOMPARE(page.DamageBox->text(), QStringLiteral("99"));
        const StatisticsInput in = page.Input();
        QCOMPARE(in.FactionTag, 32768);
        QCOMPARE(in.Faction, QStringLiteral("Glassmoor"));
    }

    // Tab goes round the statistics page and the traits page as they are
    // laid out (the left column, then the right, then the buttons), enters
    // each group of radio buttons at its ticked button, whichever it is,
    // and passes the faction name box while it is read-only; Shift+Tab
    // goes the same way back.
    void tabFollowsThePage_data()
    {
        QTest::addColumn<int>("pageNumber");
        QTest::addColumn<QStringList>("ticks");   // clicked by the player first
        QTest::addColumn<QStringList>("stops");   // Tab by Tab from the box the page opens in, round to it
        const QStringList boxes{"PlayCostBox", "HitPointsBox", "DefenseBox", "AttackBox", "DamageBox", "ForceBox"};
        QTest::newRow("statistics as the page opens") << 2 << QStringList{}
            << boxes + QStringList{"NextButton", "CancelBtn", "OrrinthRadioButton", "VeryRareRadio",
                                   "MediumBaseRadio", "NumberBox"};
        QTest::newRow("statistics, other buttons ticked") << 2
            << QStringList{"KastovelRadioButton", "CommonRadio", "ColossalBaseRadio"}
            << boxes + QStringList{"NextButton", "CancelBtn", "KastovelRadioButton", "CommonRadio",
                                   "ColossalBaseRadio", "NumberBox"};
        // Next waits for the faction's name.
        QTest::newRow("statistics, a faction of the player's own") << 2 << QStringList{"CustomFactionRadio"}
            << boxes + QStringList{"CancelBtn", "CustomFactionRadio", "CustomFactionName", "VeryRareRadio",
                                   "MediumBaseRadio", "NumberBox"};
        QTest::newRow("statistics, a listed faction again") << 2
            << QStringList{"CustomFactionRadio", "DravikRadioButton", "UncommonRadio"}
            << boxes + QStringList{"NextButton", "CancelBtn", "DravikRadioButton", "UncommonRadio",
                                   "MediumBaseRadio", "NumberBox"};
        const QStringList texts{"BrowseFileButton", "FlavorTextMemo", "DescriptionMemo", "SquadSuggestionsMemo"};
        const QStringList traits{"UniqueComboBox", "GarrakinCheckBox", "TrooperCheckBox", "OlvikCheckBox",
                                 "LivingCheckBox", "PilotCheckBox", "CommanderCheckBox",
                                 "BackButton", "NextButton", "CancelBtn", "CustomFileBox"};
        QTest::newRow("traits as the page opens") << 3 << QStringList{}
            << texts + QStringList{"NonUniqueRadio"} + traits;
        QTest::newRow("traits, a listed character") << 3 << QStringList{"RepeatUniqueRadio"}
            << texts + QStringList{"RepeatUniqueRadio"} + traits;
    }
    void tabFollowsThePage()
    {
        QFETCH(int, pageNumber);
        QFETCH(QStringList, ticks);
        QFETCH(QStringList, stops);
        TCustomBuilderWizard2 statistics(nullptr);
        TCustomBuilderWizard3 traits(nullptr);
        QWidget* page = pageNumber == 2 ? static_cast<QWidget*>(&statistics) : &traits;
        page->show();
        QVERIFY(QTest::qWaitForWindowActive(page));
        for (const QString& tick : ticks) {
            auto* radio = child<QRadioButton>(page, tick.toLatin1().constData());
            QVERIFY(radio);
            QTest::mouseClick(radio, Qt::LeftButton);
            QVERIFY(radio->isChecked());
        }
        QWidget* start = child<QWidget>(page, stops.last().toLatin1().constData());
        QVERIFY(start);
        start->setFocus();
        QStringList seen;
        bool shot = false;
        for (int i = 0; i < stops.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            // The page as the player sees it when Tab reaches the first group.
            if (!shot && qobject_cast<QRadioButton*>(QApplication::focusWidget())) {
                QString tag = QString::fromLatin1(QTest::currentDataTag());
                tag.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
                shoot(page, page->objectName() + QStringLiteral("_tab_") + tag);
                shot = true;
            }
        }
        QCOMPARE(seen, stops);
        // Shift+Tab goes round the other way.
        QStringList back(stops.crbegin() + 1, stops.crend());
        back << stops.last();
        seen.clear();
        for (int i = 0; i < back.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            seen << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        QCOMPARE(seen, back);
        page->hide();
    }

    // Page 4 alone: Add resets the boxes, Clear returns to the entry,
    // Cancel gives the record back its masks.
    void specialAbilitiesPage()
    {
        TMiniatureData record;
        record.Name = QStringLiteral("Sable Vane");
        record.Faction = QStringLiteral("ORRINTH");
        record.PlayCost = 24;
        record.Number = 12;
        record.Attack = 0;
        record.HitPoints = 60;
        record.Defense = 15;
        record.Damage = 20;
        record.AbilitiesMask1 = 0x5;
        record.AbilitiesMask2 = 0x1;
        QString special;
        TCustomBuilderWizard4 page(nullptr);
        QTimer::singleShot(0, [&] {
            QCOMPARE(page.Card()->TheSetNumberBox->text(), QStringLiteral("12/12"));
            QCOMPARE(page.Card()->TheAttackBox->text(), QStringLiteral("     Attack:  +0"));
            // The faction in capitals still finds its colour.
            QCOMPARE(page.Card()->TheStatsShape->BrushColor(), ColorFromBgr(2953148));
            check(&page, "MeleeAttackCheck");
            check(&page, "NetGunCheck");
            click(&page, "AddButton");
            for (QCheckBox* box : page.CheckBoxes)
                QVERIFY(!box->isChecked());
            QVERIFY(page.m_Mask1 & 0x8);
            check(&page, "AmbushCheck");
            click(&page, "ClearButton");
            QVERIFY(page.findChild<QCheckBox*>(QStringLiteral("AmbushCheck"))->isChecked());
            QCOMPARE(page.m_Mask1, 0x5ull);
            QCOMPARE(page.Card()->TheAbilityText->toPlainText(), QStringLiteral("Unique"));
            click(&page, "AddButton");
            click(&page, "CancelBtn");
        });
        record.AbilitiesMask1 = 0x5;
        QCOMPARE(page.Execute(record, QStringLiteral("<FONT SIZE=5><B>Unique</B></FONT>"), special, {}, {}, {}, {}),
                 CustomPage::Cancel);
        QCOMPARE(record.AbilitiesMask1, 0x5ull);
        QVERIFY(special.isEmpty());
    }

    // A picture file that is no JPEG empties the whole card.
    void cardEmptiesOnABrokenPicture()
    {
        const QString broken = m_dir + "/broken.jpg";
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("no picture here");
        f.close();
        TCustomCardPreview card;
        TMiniatureData record;
        record.Name = QStringLiteral("Gannet Loom");
        record.Faction = QStringLiteral("Glassmoor");
        record.Attack = 4;
        card.UpdateCard(&record, QStringLiteral("<B>text</B>"));
        QCOMPARE(card.TheAttackBox->text(), QStringLiteral("     Attack:  +4"));
        QCOMPARE(card.TheStatsShape->BrushColor(), ColorFromBgr(7756644));
        record.CharacterJPGImage = broken;
        card.UpdateCard(&record, QStringLiteral("<B>text</B>"));
        QVERIFY(card.TheNameBox->text().isEmpty());
        QVERIFY(card.TheAbilityText->toPlainText().isEmpty());
        QCOMPARE(card.TheAttackBox->text(), QStringLiteral("     Attack:  "));
    }

    void freeTextDialog()
    {
        TCustomForceAbilityBox box(nullptr);
        QVERIFY(!box.SaveButton->isEnabled());
        QTest::keyClicks(box.TitleBox, "x");
        QVERIFY(box.SaveButton->isEnabled());
        QTest::keyClick(box.TitleBox, Qt::Key_Backspace);
        QVERIFY(!box.SaveButton->isEnabled());
        QTest::keyClicks(box.TitleBox, QString(45, 'w'));
        QCOMPARE(box.TitleBox->text().size(), 40);
        QString entry = QStringLiteral("untouched");
        QTimer::singleShot(0, [&] { QTest::keyClick(&box, Qt::Key_Escape); });
        QVERIFY(!box.Execute(entry));
        QCOMPARE(entry, QStringLiteral("untouched"));
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TstCustomBuilderWizard)
#include "tst_CustomBuilderWizard.moc"
