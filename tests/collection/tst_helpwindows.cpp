// The help windows: each opens maximised on its own document from the top;
// the rulings and questions windows search forward, wrap once to the top and
// beep when the text is nowhere in the document.
#include "collection/FrequentlyAskedQuestionsBox.h"
#include "collection/GlossaryOfTermsBox.h"
#include "collection/HotKeysHelpBox.h"
#include "collection/QuickStartBox.h"
#include "collection/SelvarCounselingBox.h"
#include "platform/widgets/Dialogs.h"
#include "platform/files/Resources.h"
#include "platform/markup/THtmlLite.h"
#include "tests/support/WidgetTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QTest>

#include <functional>
#include <memory>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {

// Any unrecognised kind, including "quickstart", builds the quick-start window. Each box has no
// parent, so the returned pointer owns it.
std::unique_ptr<THelpBox> makeHelpBox(const QString& kind)
{
    if (kind == QLatin1String("glossary"))
        return std::make_unique<TGlossaryOfTermsBox>(nullptr);
    if (kind == QLatin1String("faq"))
        return std::make_unique<TFrequentlyAskedQuestionsBox>(nullptr);
    if (kind == QLatin1String("rulings"))
        return std::make_unique<TSelvarCounselingBox>(nullptr);
    if (kind == QLatin1String("hotkeys"))
        return std::make_unique<THotKeysHelpBox>(nullptr);
    return std::make_unique<TQuickStartBox>(nullptr);
}

using qvtest::whileModal;

// Counts the recorded boxes of kind "beep". init clears the record, so the count is per slot.
int beeps()
{
    int count = 0;
    for (const qv::ShownBox& box : qv::shownBoxes())
        count += box.kind == QLatin1String("beep");
    return count;
}

// A help window whose document the executable does not carry.
class TMissingDocumentBox : public THelpBox {
public:
    // The resource name NO_SUCH_DOCUMENT is one that findResource is expected not to find, so
    // Execute throws in missingDocumentDoesNotOpen.
    TMissingDocumentBox()
        : THelpBox(nullptr, Description{QStringLiteral("MissingDocumentBox"), QStringLiteral("NO_SUCH_DOCUMENT"),
                                         QStringLiteral("Missing"), QStringLiteral("MissingText"), Qt::white})
    {
    }
};

} // namespace

class TestHelpWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every slot: an empty dialog script and a cleared box record make beeps() and
    // shownBoxes() start from zero.
    void init()
    {
        qv::setDialogScript({});
        qv::clearShownBoxes();
    }

    void opensMaximisedOnItsDocument_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QString>("heading");

        // The cream background is used by the glossary, hot-keys and quick-start windows; faq and
        // rulings use white.
        const QColor cream(255, 251, 240);
        QTest::newRow("glossary") << "glossary" << "GLOSSARY_OF_TERMS" << "GlossaryText"
                                  << QString::fromUtf8("Astravel® Miniature Glossary") << cream
                                  << QString::fromUtf8("Astravel® Miniature Glossary");
        QTest::newRow("faq") << "faq" << "FAQ" << "FAQText" << QString::fromUtf8("Astravel® Miniatures FAQ")
                             << QColor(Qt::white) << QString::fromUtf8("Astravel® Miniatures FAQ");
        // The rulings document opens with "Selvar Counseling" rather than with the full caption.
        QTest::newRow("rulings") << "rulings" << "SELVAR_COUNSELING" << "CounselingText"
                                 << QString::fromUtf8("Quillamar® Selvar Counseling") << QColor(Qt::white)
                                 << QStringLiteral("Selvar Counseling");
        QTest::newRow("hot keys") << "hotkeys" << "HOT_KEYS" << "HotKeysText"
                                  << QString::fromUtf8("Astravel® Miniature Hot Keys") << cream
                                  << QString::fromUtf8("Astravel® Miniature Hot Keys");
        QTest::newRow("quick start") << "quickstart" << "QUICK_START" << "QuickStartText"
                                     << QString::fromUtf8("Astravel® Zido Vorared Quick Start") << cream
                                     << QString::fromUtf8("Astravel® Zido Vorared Quick Start");
    }

    void opensMaximisedOnItsDocument()
    {
        QFETCH(QString, kind);
        QFETCH(QString, resource);
        QFETCH(QString, viewer);
        QFETCH(QString, caption);
        QFETCH(QColor, background);
        QFETCH(QString, heading);

        // The document must be in the executable before the window opens. The null output asks
        // only whether it is present.
        QVERIFY2(qv::findResource(resource, QStringLiteral("HTML"), nullptr), qPrintable(resource));

        auto box = makeHelpBox(kind);
        auto* text = box->findChild<THtmlLite*>(viewer);
        QVERIFY(text);
        // 564 x 502 is also one of the sizes that resizePlacesTheSearchRow checks.
        QCOMPARE(box->minimumSize(), QSize(564, 502));

        bool seen = false;
        // whileModal runs the callback while Execute holds the window modal. seen proves it ran,
        // since otherwise none of these checks would fail.
        whileModal([&](QWidget* modal) {
            seen = true;
            QCOMPARE(modal, box.get());
            QVERIFY(modal->windowState() & Qt::WindowMaximized);
            QCOMPARE(modal->windowTitle(), caption);
            QVERIFY(text->DocumentText().startsWith(heading));
            // Opening at the top means both scroll position and caret are 0.
            QCOMPARE(text->Position(), 0);
            QCOMPARE(text->SelStart(), 0);
            QCOMPARE(text->palette().color(QPalette::Base), background);
            // Keyboard focus starts in the viewer.
            QCOMPARE(modal->focusWidget(), text);
            QVERIFY(!text->NoSelect());
        });
        box->Execute();
        QVERIFY(seen);
    }

    void reopeningStartsAtTheTop()
    {
        // Scrolled down and searched in one opening, the next opening of a new
        // window starts at the top with an empty, disabled search.
        TSelvarCounselingBox first(nullptr);
        // Searching moves the selection past the start, so a state carried over would be visible
        // in the second window.
        whileModal([&](QWidget*) {
            first.TheSearchString->setText(QStringLiteral("Wheeled"));
            first.SearchButtonClick();
            QVERIFY(first.CounselingText->SelStart() > 0);
        });
        first.Execute();

        // A fresh instance must start at the top with an empty search, whatever the first window
        // did.
        TSelvarCounselingBox second(nullptr);
        whileModal([&](QWidget*) {
            QCOMPARE(second.CounselingText->SelStart(), 0);
            QVERIFY(second.TheSearchString->text().isEmpty());
            QVERIFY(!second.SearchButton->isEnabled());
        });
        second.Execute();
    }

    void missingDocumentDoesNotOpen()
    {
        TMissingDocumentBox box;
        // Execute throws ResourceError, and neither the window nor any modal widget may be left
        // open.
        QVERIFY_THROWS_EXCEPTION(qv::ResourceError, box.Execute());
        QVERIFY(!box.isVisible());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void searchButtonFollowsTheSearchText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("faq") << "faq";
        QTest::newRow("rulings") << "rulings";
    }

    void searchButtonFollowsTheSearchText()
    {
        QFETCH(QString, kind);
        auto box = makeHelpBox(kind);
        auto* search = box->findChild<QPushButton*>(QStringLiteral("SearchButton"));
        auto* edit = box->findChild<QLineEdit*>(QStringLiteral("TheSearchString"));
        auto* close = box->findChild<QPushButton*>(QStringLiteral("CloseButton"));
        QVERIFY(search && edit && close);
        // As the default button, Search is pressed by Enter in the edit, which
        // searchFindsEachOccurrenceThenWraps relies on.
        QVERIFY(search->isDefault());
        QCOMPARE(search->text(), QStringLiteral("Search"));
        QCOMPARE(close->text(), QStringLiteral("Close"));

        whileModal([&](QWidget*) {
            QVERIFY(!search->isEnabled());
            QVERIFY(edit->text().isEmpty());
            // Two characters enable the button, and it stays enabled with one. Deleting the last
            // disables it, so the button follows non-empty text.
            QTest::keyClicks(edit, QStringLiteral("sq"));
            QVERIFY(search->isEnabled());
            QTest::keyClick(edit, Qt::Key_Backspace);
            QVERIFY(search->isEnabled());
            QTest::keyClick(edit, Qt::Key_Backspace);
            QVERIFY(!search->isEnabled());
        });
        box->Execute();
    }

    void searchFindsEachOccurrenceThenWraps()
    {
        TSelvarCounselingBox box(nullptr);
        // Loading and showing without Execute lets the test drive the window with no modal loop.
        box.LoadDocument();
        box.show();
        const QString wanted = QStringLiteral("Brellik Style");
        const QString plain = box.CounselingText->DocumentText();
        // The expected positions come from the document itself, which must hold exactly two
        // occurrences ignoring case.
        const int first = plain.indexOf(wanted, 0, Qt::CaseInsensitive);
        const int second = plain.indexOf(wanted, first + 1, Qt::CaseInsensitive);
        QVERIFY(first >= 0 && second > first);
        QCOMPARE(plain.indexOf(wanted, second + 1, Qt::CaseInsensitive), -1);

        // Typed in other case: the search ignores case.
        QTest::keyClicks(box.TheSearchString, QStringLiteral("brellik STYLE"));
        // Four presses find first and second, then wrap to first and second again. The text
        // exists, so nothing beeps.
        const int expected[] = {first, second, first, second};
        for (int hit : expected) {
            // Enter in the search box presses the default button.
            QTest::keyClick(box.TheSearchString, Qt::Key_Return);
            QCOMPARE(box.CounselingText->SelStart(), hit);
            QCOMPARE(box.CounselingText->SelText().toLower(), wanted.toLower());
        }
        QCOMPARE(beeps(), 0);
    }

    void searchForAbsentTextBeepsAndReturnsToTheStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("faq") << "faq";
        QTest::newRow("rulings") << "rulings";
    }

    void searchForAbsentTextBeepsAndReturnsToTheStart()
    {
        QFETCH(QString, kind);
        auto owned = makeHelpBox(kind);
        // The cast relies on the faq and rulings windows, the only two rows, being searchable
        // boxes.
        auto* box = static_cast<TSearchableHelpBox*>(owned.get());
        box->LoadDocument();
        box->resize(700, 400);
        box->show();
        THtmlLite* text = box->Viewer();

        // Start from somewhere down the document.
        box->TheSearchString->setText(QStringLiteral("squares"));
        // Two searches move the selection down, and scrolling to the bottom moves the view away
        // from the top.
        box->SearchButtonClick();
        box->SearchButtonClick();
        QCOMPARE(beeps(), 0);
        text->SetPosition(text->verticalScrollBar()->maximum());
        QVERIFY(text->SelStart() > 0);
        QVERIFY(text->Position() > 0);

        box->TheSearchString->setText(QStringLiteral("zzqx never written"));
        // Absent text gives one beep and resets selection, length and scroll position to 0.
        box->SearchButtonClick();
        QCOMPARE(beeps(), 1);
        QCOMPARE(text->SelStart(), 0);
        QCOMPARE(text->SelLength(), 0);
        QCOMPARE(text->Position(), 0);
        QVERIFY(box->isVisible());   // no box, the window stays as it was
        // The record holds only that beep: no message box is shown.
        QCOMPARE(qv::shownBoxes().size(), 1);
    }

    // At every size the document fills the window down to the search row,
    // and the row sits at the bottom of the client area: no empty band.
    void resizePlacesTheSearchRow()
    {
        TFrequentlyAskedQuestionsBox box(nullptr);
        box.show();
        // The sizes include the minimum 564 x 502. processEvents lets the layout apply its
        // geometry before it is read.
        for (const QSize& size : {QSize(686, 600), QSize(564, 502), QSize(1200, 900)}) {
            box.resize(size);
            QCoreApplication::processEvents();
            const QRect panel = box.TheDisplayPanel->geometry();
            QCOMPARE(panel.topLeft(), QPoint(0, 0));
            QCOMPARE(panel.width(), box.width());
            const int rowTop = qMin(box.SearchButton->y(), box.TheSearchString->y());
            const int rowBottom = qMax(box.SearchButton->geometry().bottom(), box.TheSearchString->geometry().bottom());
            // The row starts below the panel with a gap of at most 10 pixels. Because bottom() is
            // top + height - 1, the bottom margin is measured from height - 1.
            QVERIFY2(rowTop > panel.bottom() && rowTop - panel.bottom() <= 10, qPrintable(QString::number(rowTop)));
            QVERIFY2(box.height() - 1 - rowBottom <= 10, qPrintable(QString::number(rowBottom)));
            QCOMPARE(box.CloseButton->y(), box.SearchButton->y());
            // Search at the left, Close at the right, the text between them.
            QVERIFY(box.SearchButton->x() > 0);
            QVERIFY(box.SearchButton->geometry().right() < box.TheSearchString->x());
            QVERIFY(box.TheSearchString->geometry().right() < box.CloseButton->x());
            QVERIFY(box.CloseButton->geometry().right() < box.width() - 1);
        }
        // A screenshot is taken only when a shot folder is set.
        if (!qvtest::shotDir().isEmpty()) {
            box.resize(686, 596);
            QCoreApplication::processEvents();
            qvtest::shoot(&box, QStringLiteral("questions-window"));
        }
    }

    void closeAndEscapeEndTheSearchableWindow_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Close button") << false;
        QTest::newRow("Esc") << true;
    }

    void closeAndEscapeEndTheSearchableWindow()
    {
        QFETCH(bool, escape);
        TSelvarCounselingBox box(nullptr);
        bool closedByKey = false;
        // A zero-delay timer fires once Execute's loop runs. It closes the window by key or by
        // button, then records whether it is hidden.
        QTimer::singleShot(0, [&] {
            if (escape)
                QTest::keyClick(box.TheSearchString, Qt::Key_Escape);
            else
                box.CloseButton->click();
            // Read inside the callback, before Execute returns, this shows that the click or key
            // itself hid the window.
            closedByKey = !box.isVisible();
        });
        box.Execute();
        QVERIFY(closedByKey);
    }

    // The hot-keys document lists every key the program answers to.
    void hotKeysDocumentListsEveryKey_data()
    {
        QTest::addColumn<QString>("key");
        for (const char* key : {"F1", "F2", "F3", "Ctrl+V", "Ctrl+D", "Ctrl+S", "Ctrl+A", "Ctrl+R", "Ctrl+C",
                                "Ctrl+M", "Ctrl+O", "Ctrl+Alt+I", "Ctrl+Alt+P", "Ctrl+Alt+C", "Ctrl+Alt+T",
                                "Ctrl+Alt+D", "Ctrl+Alt+M", "Ctrl+Alt+Y", "Ctrl+Alt+S", "Ctrl+Alt+F"})
            QTest::newRow(key) << QString::fromLatin1(key);
    }

    void hotKeysDocumentListsEveryKey()
    {
        QFETCH(QString, key);
        THotKeysHelpBox box(nullptr);
        box.LoadDocument();
        const QString text = box.HotKeysText->DocumentText();
        // The key must be bounded by whitespace or the text's ends, so "Ctrl+A" does not match
        // inside "Ctrl+Alt+I" and "F1" does not match "F10".
        const QRegularExpression whole(QStringLiteral("(^|\\s)") + QRegularExpression::escape(key)
                                       + QStringLiteral("(\\s|$)"));
        QVERIFY2(text.contains(whole), qPrintable(key));
    }

    // The guide says where a report goes as the save dialogs do it: they
    // start in the folder last chosen, else in the home folder, and never
    // in the data folder, so no sentence on reports sends them there.
    void quickStartSaysWhereReportsGo()
    {
        // With no folder chosen yet, the start folder is the home folder.
        QCOMPARE(qv::startFolder(), QDir::homePath());
        TQuickStartBox box(nullptr);
        box.LoadDocument();
        const QString text = box.QuickStartText->DocumentText().simplified();
        QVERIFY(text.contains(QStringLiteral("starts in the folder of the file you last chose")));
        QVERIFY(text.contains(QStringLiteral("in your home folder")));
        // Sentences are split at punctuation followed by a space.
        const QStringList sentences = text.split(QRegularExpression(QStringLiteral("[.:;!?] ")));
        for (const QString& sentence : sentences)
            if (sentence.contains(QStringLiteral("report"), Qt::CaseInsensitive))
                QVERIFY2(!sentence.contains(QStringLiteral("data folder")), qPrintable(sentence));
    }

    // The glossary explains each ability in the words its cards print.
    void glossaryAgreesWithTheCards()
    {
        // The glossary source is found through QUORVEX_SOURCE_DIR; without it the slot is skipped.
        QFile file(qEnvironmentVariable("QUORVEX_SOURCE_DIR")
                   + QStringLiteral("/resources/catalogue/src/glossary.json"));
        if (!file.open(QIODevice::ReadOnly))
            QSKIP("the card glossary is not in this source tree");
        const QJsonObject abilities =
            QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("abilities")).toObject();
        QVERIFY(!abilities.isEmpty());

        TGlossaryOfTermsBox box(nullptr);
        box.LoadDocument();
        const QString document = box.GlossaryText->DocumentText();
        for (auto it = abilities.begin(); it != abilities.end(); ++it) {
            const QJsonArray english = it.value().toObject().value(QLatin1String("en")).toArray();
            // Each "en" array holds the name at 0 and the text at 1. " {v}" is dropped from the
            // name and "{v}" in the text becomes X.
            QString name = english.at(0).toString();
            name.remove(QStringLiteral(" {v}"));
            QString text = english.at(1).toString();
            text.replace(QStringLiteral("{v}"), QStringLiteral("X"));
            // The glossary spells a term as the ability table does, which
            // writes "Self Destruct" where the card writes "Self-Destruct".
            QString spaced = name;
            spaced.replace(QLatin1Char('-'), QLatin1Char(' '));
            // An em dash joins name and text. An ability with empty text must still appear as its
            // bare name.
            const QString tail = text.isEmpty() ? QString() : QStringLiteral(" \u2014 ") + text;
            // On a failure the message is the entry the glossary should hold.
            QVERIFY2(document.contains(name + tail) || document.contains(spaced + tail),
                     qPrintable(name + tail));
        }
    }

    void glossaryTermsAreBoldAndInAlphabeticalOrder()
    {
        QByteArray html;
        QVERIFY(qv::findResource(QStringLiteral("GLOSSARY_OF_TERMS"), QStringLiteral("HTML"), &html));
        // Terms are read from the raw HTML resource as bold paragraphs of class "term".
        const QRegularExpression termPattern(QStringLiteral("<p><b class=\"term\">([^<]+)</b>"));
        QStringList terms;
        for (auto it = termPattern.globalMatch(QString::fromUtf8(html)); it.hasNext();)
            terms << it.next().captured(1);
        QVERIFY(terms.size() > 150);
        // Lowercases the term and keeps only letters, digits and spaces, so "Non-Unique" sorts as
        // "nonunique". The strict comparison also rejects duplicate terms.
        auto sortKey = [](const QString& term) {
            QString key;
            for (QChar c : term.toLower())
                if (c.isLetterOrNumber() || c == QLatin1Char(' '))
                    key += c;
            return key;
        };
        for (int i = 1; i < terms.size(); ++i)
            QVERIFY2(sortKey(terms.at(i - 1)) < sortKey(terms.at(i)),
                     qPrintable(terms.at(i - 1) + QStringLiteral(" / ") + terms.at(i)));
        // The role words the whole program reads are explained.
        for (const char* role : {"Unique", "Non-Unique", "Commander Effect", "Force Powers"})
            QVERIFY2(terms.contains(QString::fromLatin1(role)), role);
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TestHelpWindows)
#include "tst_helpwindows.moc"
