// The card texts of a set-data file and of the custom-miniature file, with
// the markup players write into them, through every card that shows them:
// the main window's, the trade list's, the squad builder page's, and the
// custom builder's preview of what the player types. Each card shows a text
// unchanged: its markup takes effect, its character references read as the
// characters they name, and a picture the text names is not loaded.
#include "MainwinFixture.h"
#include "catalogue/CatalogueStore.h"
#include "collection/MercaviaBox.h"
#include "custom/CustomBuilderWizard4.h"
#include "custom/CustomCardPreview.h"
#include "mainwin/mainform.h"
#include "model/CodeTables.h"
#include "model/CustomFiles.h"
#include "model/MiniatureData.h"
#include "model/RegistryFunctions.h"
#include "platform/markup/BoundedHtml.h"
#include "platform/widgets/Dialogs.h"
#include "platform/markup/THtmlLite.h"
#include "platform/widgets/TListView.h"
#include "squads/builder/SquadBuilderWizard4.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/support/HeldMarkup.h"
#include "tests/support/Watchdog.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTextStream>
#include <QTimer>

#include <memory>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {

struct CardText {
    const char* tag;
    const char* text;    // as a set-data file or custom file holds it
    const char* shown;   // *bold*, /italic/, +larger+, -smaller-, a picture as [picture] or [no picture]
};

const CardText kTexts[] = {
    {"bold and italic", "<B>Held</B> the <I>line</I>", "*Held* the /line/"},
    {"line breaks", "one<BR>two<br>three", "one\ntwo\nthree"},
    {"font sizes", "<FONT SIZE=5>Tall</FONT> and <FONT SIZE=1>small</FONT>", "+Tall+ and -small-"},
    {"the card's own form",
     "<FONT SIZE=5><B>Description</B></FONT><BR>Holds the <I>Gravel Stair</I> alone.",
     "*+Description+*\nHolds the /Gravel Stair/ alone."},
    {"placeholders and a reference", "%1 of %2 &amp; 100% sure", "%1 of %2 & 100% sure"},
    {"dotted capital I, sharp s", "<B>İsvenna</B> Straße ı", "*İsvenna* Straße ı"},
    {"a picture and a link",
     "See <A HREF=\"http://example.invalid/\">this</A><IMG SRC=\"file:///etc/hostname\">",
     "See this[no picture]"},
};

QString setDataName(int i) { return QStringLiteral("Text Case %1").arg(i + 1); }
QString customName(int i) { return QStringLiteral("Custom Case %1").arg(i + 1); }

// What a card shows, with its formatting written around the text.
QString shownAs(const QTextDocument* document)
{
    const qreal base = document->defaultFont().pointSizeF();
    QString out;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin())
            out += QLatin1Char('\n');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                const QUrl name(format.toImageFormat().name());
                out += document->resource(QTextDocument::ImageResource, name).isNull() ? QStringLiteral("[no picture]")
                                                                                      : QStringLiteral("[picture]");
                continue;
            }
            QString mark;
            if (format.fontWeight() >= QFont::Bold)
                mark += QLatin1Char('*');
            if (format.fontItalic())
                mark += QLatin1Char('/');
            const int adjust = format.intProperty(QTextFormat::FontSizeAdjustment);
            const qreal size = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : base;
            if (adjust > 0 || size > base)
                mark += QLatin1Char('+');
            else if (adjust < 0 || size < base)
                mark += QLatin1Char('-');
            QString closing = mark;
            std::reverse(closing.begin(), closing.end());
            out += mark + it.fragment().text().replace(QChar(0x2028), QLatin1Char('\n')) + closing;
        }
    }
    return out;
}

// The deep texts: abilities whose tables nest that many levels.
const int kDeepLevels[] = {24, 50};
QString deepName(int levels) { return QStringLiteral("Deep Case %1").arg(levels); }
QString deepText(int levels)
{
    return QStringLiteral("<table><tr><td>").repeated(levels) + QStringLiteral("Held fast")
        + QStringLiteral("</td></tr></table>").repeated(levels);
}

// How deep the tables of a card's document nest.
int tableDepth(const QTextFrame* frame)
{
    int most = 0;
    for (QTextFrame* child : frame->childFrames())
        most = std::max(most, tableDepth(child) + (qobject_cast<QTextTable*>(child) ? 1 : 0));
    return most;
}

// The hostile texts a set-data value can hold (2,047 characters): huge
// numbers in the cells' padding and style, and huge spans.
QList<QPair<QString, QString>> hostileCardTexts()
{
    QList<QPair<QString, QString>> out;
    for (const auto& entry : qvtest::hostileMarkupTexts()) {
        const QString& tag = entry.first;
        if (entry.second.size() <= 2047
            && (tag.startsWith(QLatin1String("<table cellpadding")) || tag.startsWith(QLatin1String("<table cellspacing"))
                || tag.startsWith(QLatin1String("style padding:")) || tag.startsWith(QLatin1String("sheet font-size:"))
                || tag.contains(QLatin1String("cells"))))
            out.append(entry);
    }
    return out;
}
QString hostileName(int i) { return QStringLiteral("Hostile Case %1").arg(i + 1); }
QString costlyName(int i) { return QStringLiteral("Costly Case %1").arg(i + 1); }
QString costlyCustomName(int i) { return QStringLiteral("Costly Custom %1").arg(i + 1); }

// Selects the named row anew, so that the card shows its text, within the
// time a step that shows one text may take.
void selectRow(TListView* list, int row, const QString& name)
{
    const qvtest::Watchdog watchdog(qvtest::kShowTextSeconds, name.toUtf8());
    list->SelectAndFocus(row == 0 ? 1 : 0);
    list->SelectAndFocus(row);
    QCoreApplication::processEvents();
}
QString hostileCustomName(int i) { return QStringLiteral("Hostile Custom %1").arg(i + 1); }

THtmlLite* cardText(QWidget* window)
{
    const QList<THtmlLite*> found = window->findChildren<THtmlLite*>(QStringLiteral("TheAbilityText"));
    return found.size() == 1 ? found.first() : nullptr;
}

int nameColumn(TListView* list)
{
    for (int c = 0; c < list->columnCount(); ++c)
        if (list->headerItem()->text(c) == QLatin1String("Name"))
            return c;
    return -1;
}

int rowOf(TListView* list, const QString& name)
{
    const int column = nameColumn(list);
    for (int i = 0; i < list->RowCount(); ++i)
        if (list->Row(i)->text(column) == name)
            return i;
    return -1;
}

// The three views of the named record on a window's card, one line each
// view: abilities, description, suggestions.
QStringList viewsOf(QWidget* window, TListView* list, const QString& name)
{
    QStringList views;
    const int row = rowOf(list, name);
    if (row < 0)
        return {QStringLiteral("no row ") + name};
    THtmlLite* card = cardText(window);
    if (!card)
        return {QStringLiteral("no card")};
    for (const char* view : {"AbilityViewMMItem", "DescriptionViewMMItem", "SuggestionViewMMItem"}) {
        qvtest::item(window, view)->trigger();
        // Focused anew, so the card is filled for this view.
        selectRow(list, row, name);
        views << shownAs(card->document());
    }
    return views;
}

// The window's card showing the abilities of the named record, selected
// anew; null where the list has no row of that name.
THtmlLite* abilitiesOf(QWidget* window, const QString& name)
{
    auto* list = window->findChild<TListView*>(QStringLiteral("TheListView"));
    const int row = list ? rowOf(list, name) : -1;
    if (row < 0)
        return nullptr;
    qvtest::item(window, "AbilityViewMMItem")->trigger();
    selectRow(list, row, name);
    return cardText(window);
}

} // namespace

class TstCardTexts : public QObject {
    Q_OBJECT

    QString m_dir;
    std::unique_ptr<TForm1> m_form;

    // A set-data file of Lirrenhold records, one for each {name, text},
    // numbered from `firstNumber` with identifiers from `firstId`: the text
    // as the record's abilities and, with `everyView`, as its description
    // and squad suggestions too.
    void writeSetData(const QString& file, const QList<QPair<QString, QString>>& records, int firstNumber,
                      int firstId, bool everyView)
    {
        QFile f(m_dir + QLatin1Char('/') + file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream out(&f);
        out << "[Set Data]\nTotalInSet=" << records.size() << "\n\n";
        for (int i = 0; i < records.size(); ++i) {
            const auto& [name, text] = records[i];
            out << "[" << name << "]\nName=" << name << "\nSet=Lirrenhold\nSetDisplay=Lirrenhold\n"
                << "Faction=Orrinth\nFactionID=1\nNumber=" << firstNumber + i << "\nPlayCost=10\nType=1\nHitPoints=40\n"
                << "Defense=14\nAttack=5\nDamage=10\nMiniID=" << firstId + i << "\nAbilitiesMask1=4\n"
                << "SpecialAbilities=" << text;
            if (everyView)
                out << "\nDescription=" << text << "\nSquadSuggestions=" << text;
            out << "\n\n";
        }
    }

    // The custom records, in the same way.
    void writeCustoms(const QList<QPair<QString, QString>>& records, int firstNumber, int firstId, bool everyView)
    {
        for (int i = 0; i < records.size(); ++i) {
            TMiniatureData custom;
            custom.ApplicationDirectory = m_dir + QLatin1Char('/');
            custom.Name = records[i].first;
            custom.Set = custom.SetDisplay = QStringLiteral("Custom");
            custom.SetID = SetIDBits::Custom;
            custom.Faction = QStringLiteral("Orrinth");
            custom.FactionID = FactionIDBits::Orrinth;
            custom.Number = firstNumber + i;
            custom.PlayCost = 10;
            custom.Type = RarityBits::Common;
            custom.HitPoints = 40;
            custom.MiniID = firstId + i;
            custom.AbilitiesMask1 = 0x5;
            custom.SpecialAbilities = records[i].second;
            if (everyView)
                custom.Description = custom.SquadSuggestions = records[i].second;
            QVERIFY(WriteCustomMiniature(&custom));
        }
    }

    void writeFiles()
    {
        QList<QPair<QString, QString>> cases, customs, deep, hostile, hostileCustoms, costly, costlyCustoms;
        for (int i = 0; i < int(std::size(kTexts)); ++i) {
            cases.append({setDataName(i), QString::fromUtf8(kTexts[i].text)});
            customs.append({customName(i), QString::fromUtf8(kTexts[i].text)});
        }
        for (const int levels : kDeepLevels)
            deep.append({deepName(levels), deepText(levels)});
        const auto hostileTexts = hostileCardTexts();
        for (int i = 0; i < hostileTexts.size(); ++i) {
            hostile.append({hostileName(i), hostileTexts[i].second});
            hostileCustoms.append({hostileCustomName(i), hostileTexts[i].second});
        }
        const auto& costlyTexts = qvtest::costlyMarkupTexts();
        for (int i = 0; i < costlyTexts.size(); ++i) {
            // What a set-data value may hold, and a custom file any; the
            // custom file's texts of megabytes are put in place after the
            // records are written (each record written rewrites the file).
            if (costlyTexts[i].second.size() <= 2047)
                costly.append({costlyName(i), costlyTexts[i].second});
            costlyCustoms.append({costlyCustomName(i), QStringLiteral("@costly %1@").arg(i)});
        }
        QVERIFY(!costly.isEmpty());
        writeSetData(QStringLiteral("costlylist.qvx"), costly, 200, 0x7600, false);
        writeSetData(QStringLiteral("caselist.qvx"), cases, 1, 0x7100, true);
        writeSetData(QStringLiteral("deeplist.qvx"), deep, 40, 0x7300, true);
        writeSetData(QStringLiteral("hostilelist.qvx"), hostile, 100, 0x7400, false);
        writeCustoms(hostileCustoms, 100, 0x7500, false);
        writeCustoms(customs, 1, 0x7200, true);
        writeCustoms(costlyCustoms, 200, 0x7700, false);
        QFile file(CustomMiniatureFilePath(m_dir));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        for (int i = 0; i < costlyTexts.size(); ++i) {
            const QByteArray mark = QStringLiteral("=@costly %1@\n").arg(i).toUtf8();
            QVERIFY(bytes.contains(mark));
            bytes.replace(mark, '=' + costlyTexts[i].second.toUtf8() + '\n');
        }
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_dir = fixture::scratchDir(QStringLiteral("cardtexts"));
        qputenv("QUORVEX_APPDIR", m_dir.toUtf8());
        RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Quorvex"));
        qv::setDialogScript({});
        writeFiles();
        // The first row's card is shown as the window opens and fills.
        const qvtest::Watchdog watchdog(6 * qvtest::kShowTextSeconds, "opening the main window");
        m_form = std::make_unique<TForm1>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        qvtest::item(m_form.get(), "AllSetsMMItem")->trigger();
        QCoreApplication::processEvents();
    }

    void cleanupTestCase() { m_form.reset(); }

    void everyCardShowsTheTextUnchanged_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kTexts)); ++i)
            QTest::newRow(kTexts[i].tag) << i;
    }
    void everyCardShowsTheTextUnchanged()
    {
        QFETCH(int, index);
        const QString text = QString::fromUtf8(kTexts[index].text);
        const QString shown = QString::fromUtf8(kTexts[index].shown);
        const QStringList all{shown, shown, shown};
        CatalogueStore& store = m_form->Store();

        // The main window's card.
        auto* mainList = m_form->findChild<TListView*>(QStringLiteral("TheListView"));
        QCOMPARE(viewsOf(m_form.get(), mainList, setDataName(index)), all);
        QCOMPARE(viewsOf(m_form.get(), mainList, customName(index)), all);

        // The trade list's card.
        {
            TMercaviaBox box(m_form.get());
            QStringList fromFile, fromCustom;
            qvtest::whileExecuting<TMercaviaBox>(
                box,
                [&](TMercaviaBox& b) {
                    qvtest::item(&b, "AllSetsMMItem")->trigger();
                    fromFile = viewsOf(&b, b.TheListView, setDataName(index));
                    fromCustom = viewsOf(&b, b.TheListView, customName(index));
                },
                [&] { box.Execute(store.Options().MachineName, store, m_form->geometry()); });
            QCOMPARE(fromFile, all);
            QCOMPARE(fromCustom, all);
        }

        // The squad builder page's card, over the squad's available list.
        {
            TSquadBuilderWizard4 page(m_form.get());
            QStringList fromFile, fromCustom;
            qvtest::whileModal([&](QWidget*) {
                qvtest::item(&page, "AllSetsMMItem")->trigger();
                fromFile = viewsOf(&page, page.TheAvailableListView, setDataName(index));
                fromCustom = viewsOf(&page, page.TheAvailableListView, customName(index));
            });
            page.Execute(store, QStringLiteral("Card Cases"), QStringLiteral("Orrinth"), 100, true, false, false, true,
                         m_form->geometry());
            QCOMPARE(fromFile, all);
            QCOMPARE(fromCustom, all);
        }

        // The custom builder's preview of an ability the player writes.
        {
            TMiniatureData record;
            record.Name = customName(index);
            record.Faction = QStringLiteral("Orrinth");
            record.AbilitiesMask1 = 0x5;
            TCustomBuilderWizard4 page(nullptr);
            QString preview;
            QTimer::singleShot(0, [&] {
                qvtest::whileModal([&](QWidget* dialog) {
                    dialog->findChild<QLineEdit*>(QStringLiteral("SATitleBox"))->insert(QStringLiteral("Own"));
                    dialog->findChild<QPlainTextEdit*>(QStringLiteral("SADefinition"))->insertPlainText(text);
                    dialog->findChild<QPushButton*>(QStringLiteral("SaveButton"))->click();
                });
                page.findChild<QPushButton*>(QStringLiteral("CustomButton"))->click();
                preview = shownAs(page.Card()->TheAbilityText->document());
                page.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
            });
            QString special;
            page.Execute(record, QString(), special, {}, {}, {}, {});
            QCOMPARE(preview, QStringLiteral("\n*+Own+* ") + shown);
        }
    }

    // Set-data and custom-file texts with numbers in every notation and
    // huge spans: the main window's card shows each held within the
    // viewer's bounds, with its text (a padding of 1e308 hung the window;
    // 118 cells spanning 9,999 columns took seconds and hundreds of
    // megabytes at every selection).
    void hostileTextsShowHeld_data()
    {
        QTest::addColumn<int>("index");
        const auto texts = hostileCardTexts();
        for (int i = 0; i < texts.size(); ++i)
            QTest::newRow(qPrintable(texts[i].first)) << i;
    }
    void hostileTextsShowHeld()
    {
        QFETCH(int, index);
        // The set-data file's record, then the custom file's.
        for (const QString& name : {hostileName(index), hostileCustomName(index)}) {
            THtmlLite* card = abilitiesOf(m_form.get(), name);
            QVERIFY2(card, qPrintable(name));
            const qvtest::Watchdog watchdog(qvtest::kShowTextSeconds, name.toUtf8());
            QVERIFY(card->document()->documentLayout()->documentSize().height() > 0);
            QCOMPARE(qvtest::heldMarkupBreach(*card->document()), QString());
            QVERIFY2(card->DocumentText().contains(QLatin1String("Held")), qPrintable(name));
        }
    }

    // Texts whose numbers are each held but add up, in a set-data value
    // (495 paragraphs of 9,999-pixel margins and lines in 2 KB kept the
    // program busy for good) and in the custom file, and custom texts
    // whose layout costs more than their length grows (10,000 pictures
    // froze the program 48 s), and custom texts that spend their length
    // where it is never shown (a picture's name, a title, a tag name, a
    // style of megabytes, thousands of font names) or on what the shaper
    // pays for at every layout (deep embeddings, a million joiners or
    // combining marks): the main window's card shows each at once, within
    // the whole text's bounds, with its start and a last line saying what
    // it left out.
    void costlyTextsShowAtOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        const auto& texts = qvtest::costlyMarkupTexts();
        for (int i = 0; i < texts.size(); ++i) {
            if (texts[i].second.size() <= 2047)
                QTest::newRow(qPrintable(QStringLiteral("set data: ") + texts[i].first)) << costlyName(i) << i;
            QTest::newRow(qPrintable(QStringLiteral("custom: ") + texts[i].first)) << costlyCustomName(i) << i;
        }
    }
    void costlyTextsShowAtOnce()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        // What the card is given to read of the text stays within a few
        // times the markup it reads, whatever the text spends its length on.
        const auto& texts = qvtest::costlyMarkupTexts();
        QCOMPARE(qvtest::boundedMarkupBreach(texts[index].second), QString());
        THtmlLite* card = abilitiesOf(m_form.get(), name);
        QVERIFY2(card, qPrintable(name));
        const qvtest::Watchdog watchdog(qvtest::kShowTextSeconds, name.toUtf8());
        const qreal height = card->document()->documentLayout()->documentSize().height();
        QCOMPARE(qvtest::wholeTextBreach(*card->document(), height), QString());
        QCOMPARE(qvtest::heldMarkupBreach(*card->document()), QString());
        const QString shown = card->DocumentText();
        QVERIFY(shown.startsWith(QLatin1String("Held")));
        QVERIFY2(shown.endsWith(TextCutNote()) || shown.endsWith(FormattingLeftOutNote()), qPrintable(shown.right(100)));
        m_form->grab();
    }

    // Every card text the program carries, in each of its languages, is
    // shown whole: none is cut short, and none of its markup is left out.
    void shippedTextsShowWhole()
    {
        int texts = 0;
        QStringList faults;
        for (const int language : {cattest::English, cattest::French, cattest::Spanish}) {
            cattest::TextSource source(language);
            TMiniatureList list;
            cattest::loadCatalogue(&source, cattest::kMachine, &list, cattest::kNothingExcluded);
            for (int i = 0; i < list.Count(); ++i) {
                for (const QString* text : {&list[i]->SpecialAbilities, &list[i]->Description, &list[i]->SquadSuggestions}) {
                    if (text->isEmpty())
                        continue;
                    ++texts;
                    const BoundedText shown = BoundHtml(*text);
                    if (shown.Cut || shown.FormattingLeftOut)
                        faults << QStringLiteral("%1 (language %2)").arg(list[i]->Name).arg(language);
                }
            }
        }
        QVERIFY(texts > 3000);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join(QLatin1String(", "))));
    }

    // A set-data file whose texts nest tables 24 and 50 levels deep: each
    // card lays out no more than the viewer's few levels, so selecting the
    // record shows it at once, with the innermost text.
    void deepTablesShowAtOnce_data()
    {
        QTest::addColumn<int>("levels");
        for (const int levels : kDeepLevels)
            QTest::newRow(qPrintable(QStringLiteral("%1 levels").arg(levels))) << levels;
    }
    void deepTablesShowAtOnce()
    {
        QFETCH(int, levels);
        const auto bounded = [](QWidget* window, TListView* list, const QString& name) {
            QStringList views = viewsOf(window, list, name);
            THtmlLite* card = cardText(window);
            return card && tableDepth(card->document()->rootFrame()) <= MaxTableNesting && views.size() == 3
                && views.filter(QStringLiteral("Held fast")).size() == 3;
        };
        auto* mainList = m_form->findChild<TListView*>(QStringLiteral("TheListView"));
        QVERIFY(bounded(m_form.get(), mainList, deepName(levels)));

        TMercaviaBox box(m_form.get());
        bool tradeCard = false;
        qvtest::whileExecuting<TMercaviaBox>(
            box,
            [&](TMercaviaBox& b) {
                qvtest::item(&b, "AllSetsMMItem")->trigger();
                tradeCard = bounded(&b, b.TheListView, deepName(levels));
            },
            [&] { box.Execute(m_form->Store().Options().MachineName, m_form->Store(), m_form->geometry()); });
        QVERIFY(tradeCard);
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TstCardTexts)
#include "tst_cardtexts.moc"
