// The trade list and its edit dialog, driven as the player drives them: the
// opening order, editing the chosen row's record when another record shares
// its identifier, the typing filter and the check of "Execute", sorting, the
// report (also onto a file that cannot be replaced) and the list width.
#include "catalogue/CatalogueStore.h"
#include "collection/MercaviaBox.h"
#include "collection/ModifyTradeDataBox.h"
#include "model/CodeTables.h"
#include "model/CollectionReports.h"
#include "model/CollectionRules.h"
#include "model/RegistryFunctions.h"
#include "model/ReportWriter.h"
#include "platform/widgets/Dialogs.h"
#include "platform/markup/THtmlLite.h"
#include "platform/widgets/TListView.h"
#include "platform/store/Registry.h"
#include "tests/support/StoreFaults.h"
#include "tests/support/WidgetTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <utility>
#include "tests/support/TestRunner.h"
#include "tests/support/ToolPictures.h"

namespace QV_UNIT {

using qvtest::item;
using qvtest::part;
using qvtest::CloseAtEnd;
using qvtest::columnTexts;
using qvtest::fileBytes;

namespace {

// Closes the window when the check ends, also when a failed comparison
// returns early, so that a failure never leaves a modal loop running.
const QString kMachine = QStringLiteral("\\\\LocalMachine");

// A custom record: its picture is a file, and an empty name shows none.
TMiniatureData* addMini(TMiniatureList& list, const QString& set, int number, const QString& name,
                        int rarity, int miniId = 0, int owned = 0)
{
    auto* r = new TMiniatureData;
    r->Set = set;
    r->SetDisplay = set;
    r->SetID = SetIDBits::Custom;
    r->IsCustom = true;
    r->Number = number;
    r->Name = name;
    r->Faction = QStringLiteral("Orrinth");
    r->FactionID = FactionIDBits::Orrinth;
    r->Type = rarity;
    r->MiniID = miniId ? miniId : number;
    r->InventoryCount = owned;
    r->PlayCost = 10 + number;
    r->HitPoints = 40;
    // A custom record's description is card HTML, as the catalogue's is.
    r->Description = QStringLiteral("Description of %1").arg(name);
    r->SpecialAbilities = QStringLiteral("<p>Abilities of %1</p>").arg(name);
    r->AbilitiesMask1 = 1;
    list.Add(r);
    return r;
}

// Opens the trade list modally over the store, runs check on it and closes it.
void withTradeList(CatalogueStore& store, const std::function<void(TMercaviaBox&)>& check)
{
    TMercaviaBox box(nullptr);
    qvtest::whileExecuting(box, check, [&] { box.Execute(kMachine, store, QRect(0, 0, 1100, 760)); });
}

// The store the program cannot read while a window opens: held by another
// program, or shut from the start. The record's trade values are stored
// before the hold, or in the store that comes back. end() makes it readable
// again; the program's store stays shut until its next write opens it.
class UnreadableStore {
public:
    UnreadableStore(bool held, const QString& scratch, const TMiniatureData& r, const TradeValues& v)
        : m_record(r), m_values(v)
    {
        if (held) {
            m_stored = WriteTradeValues(kMachine, r.Set, r.Number, v);
            m_held.emplace(scratch);
        } else {
            m_shut.emplace(scratch);
        }
    }
    bool isSet() const { return m_held ? m_held->isHeld() : m_shut->isShut(); }
    void end()
    {
        if (m_held)
            m_held->release();
        else
            storeAfterComingBack();
    }
    bool stored() const { return m_stored; }
    // What the store says when it cannot be read.
    QString reason() const
    {
        return m_held ? QStringLiteral("Another program") : QStringLiteral("Cannot create the folder");
    }

private:
    void storeAfterComingBack()
    {
        const TMiniatureData& r = m_record;
        const TradeValues& v = m_values;
        QVERIFY(m_shut->comeBack());
        qv::RegistryStore returned(m_shut->storePath());
        const QString key = QStringLiteral("%1\\%2\\%3").arg(QString::fromLatin1(MercaviaKeyPath), r.Set).arg(r.Number);
        namespace N = MercaviaValueNames;
        for (auto [name, value] : {std::pair{N::Bagged, v.Bagged}, std::pair{N::Want, v.Want},
                                   std::pair{N::ToTrade, v.ToTrade}, std::pair{N::ToSell, v.ToSell},
                                   std::pair{N::Price, v.Price}})
            QVERIFY(returned.writeValue(key, QString::fromLatin1(name), qv::RegDword, qv::regDwordData(uint32_t(value))));
        m_stored = true;
    }

    const TMiniatureData& m_record;
    TradeValues m_values;
    std::optional<qvtest::HeldStore> m_held;
    std::optional<qvtest::ShutStore> m_shut;
    bool m_stored = false;
};

} // namespace

class TestMercavia : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void opensRarestFirstWithDescriptionCard();
    void editsTheChosenRowsRecord();
    void refusedWriteKeepsAllFiveValues();
    void typingFilterAndExecuteCheck();
    void sortsByClickedColumn();
    void emptyFillClearsCard();
    void reportOfTheRowsAndUnwritableFile();
    void reportThatCannotBeWrittenSaysWhy();
    void listWidthFrom30Rows();
    void toolButtonsShowCarriedPictures();
    void screenshot();
    void editNeverWritesValuesItCouldNotRead_data();
    void editNeverWritesValuesItCouldNotRead();
    void listAndReportOfValuesItCouldNotRead();
    void reportOfCountsReadWhileTheStoreWasShut();
    void fillWaitsForAnUnreadableStoreOnce();
};

void TestMercavia::init()
{
    // Each case starts from an empty store of trade values.
    QVERIFY(RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QString::fromLatin1(MercaviaKeyPath)));
    qv::setDialogScript({});
    qv::clearShownBoxes();
}

void TestMercavia::cleanup() { qv::clearDialogScript(); }

void TestMercavia::opensRarestFirstWithDescriptionCard()
{
    CatalogueStore store;
    addMini(store.Miniatures(), "Alpha", 1, "Colm Averly", RarityBits::Common);
    addMini(store.Miniatures(), "Alpha", 2, "Hesk Marrow", RarityBits::VeryRare);
    addMini(store.Miniatures(), "Alpha", 3, "Ilda Fenn", RarityBits::Uncommon);
    addMini(store.Miniatures(), "Alpha", 4, "Pell Brisk", RarityBits::Rare);
    addMini(store.Miniatures(), "Alpha", 5, "No Ability", RarityBits::Rare)->AbilitiesMask1 = 0;
    withTradeList(store, [](TMercaviaBox& box) {
        TListView* list = box.TheListView;
        // A record without any ability bit fails the match-any test.
        QCOMPARE(columnTexts(list, MercaviaColumn::Type), QStringList({"VR", "R", "UC", "C"}));
        QCOMPARE(list->currentItem(), list->Row(0));
        QCOMPARE(list->SelCount(), 1);
        QCOMPARE(box.ViewMode(), 2);
        QVERIFY(item(&box, "DescriptionViewMMItem")->isChecked());
        QCOMPARE(box.TheAbilityText->DocumentText().trimmed(), QStringLiteral("Description of Hesk Marrow"));
        QCOMPARE(part<QLabel*>(&box, "TheSetNumberBox")->text(), QStringLiteral("2/5"));
        item(&box, "AbilityViewMMItem")->trigger();
        QCOMPARE(box.TheAbilityText->DocumentText().trimmed(), QStringLiteral("Abilities of Hesk Marrow"));
        // A set choice refills in catalogue order.
        item(&box, "AllFactionsMMItem")->trigger();
        QCOMPARE(columnTexts(list, MercaviaColumn::Number), QStringList({"1", "2", "3", "4"}));
    });
}

void TestMercavia::editsTheChosenRowsRecord()
{
    CatalogueStore store;
    // Two records share one identifier; the earlier one comes first in the list.
    TMiniatureData* earlier = addMini(store.Miniatures(), "Alpha", 7, "Tarn Oakum", RarityBits::Common, 0x777, 2);
    TMiniatureData* chosen = addMini(store.Miniatures(), "Beta", 9, "Vey Sollen", RarityBits::Common, 0x777, 4);
    QVERIFY(WriteTradeValues(kMachine, earlier->Set, earlier->Number, {5, 5, 5, 5, 5}));

    withTradeList(store, [&](TMercaviaBox& box) {
        item(&box, "AllSetsMMItem")->trigger();
        TListView* list = box.TheListView;
        list->SelectAndFocus(1);
        QCOMPARE(TMercaviaBox::RowRecord(list->Row(1)), chosen);
        bool shown = false;
        qvtest::whenModal([&](QWidget* w) {
            CloseAtEnd closer{w};
            auto* dialog = qobject_cast<TModifyMercaviaBox*>(w);
            QVERIFY(dialog);
            shown = true;
            QCOMPARE(dialog->TheNameBox->text(), QStringLiteral("Vey Sollen"));
            QCOMPARE(dialog->HaveEditBox->text(), QStringLiteral("0"));   // read from the store
            QCOMPARE(dialog->WantEditBox->text(), QStringLiteral("0"));
            QVERIFY(dialog->HaveEditBox->isReadOnly());
            dialog->WantEditBox->setText("3");
            dialog->BaggedEditBox->setText("1");
            dialog->ToTradeEditBox->setText("0");
            dialog->ToSellEditBox->setText("2");
            dialog->PriceEditBox->setText("15");
            dialog->ExecuteButton->click();
        });
        item(&box, "EditTradeDataPMItem")->trigger();
        QVERIFY(shown);
        const TradeValues saved{1, 3, 0, 2, 15};
        QCOMPARE(ReadTradeValues(kMachine, "Beta", 9), saved);
        QCOMPARE(ReadTradeValues(kMachine, "Alpha", 7), TradeValues({5, 5, 5, 5, 5}));
        QTreeWidgetItem* row = list->Row(1);
        QCOMPARE(row->text(MercaviaColumn::Bag), QStringLiteral("1"));
        QCOMPARE(row->text(MercaviaColumn::Want), QStringLiteral("3"));
        QCOMPARE(row->text(MercaviaColumn::ToTrade), QStringLiteral("0"));
        QCOMPARE(row->text(MercaviaColumn::ToSell), QStringLiteral("2"));
        QCOMPARE(row->text(MercaviaColumn::Price), QStringLiteral("15"));
        QCOMPARE(row->text(MercaviaColumn::Have), QStringLiteral("4"));
        QCOMPARE(list->Row(0)->text(MercaviaColumn::Want), QStringLiteral("5"));
    });
}

void TestMercavia::refusedWriteKeepsAllFiveValues()
{
    // The five values are saved as one: a store that refuses any one of
    // them keeps all five it held, the dialog says so and stays open, and
    // the row keeps showing what is stored. Refusing none saves all five.
    const TradeValues stored{5, 4, 3, 2, 1};
    const TradeValues edited{1, 3, 0, 2, 15};
    for (int refused = 1; refused <= 6; ++refused) {
        const QString label = QStringLiteral("write %1 refused").arg(refused);
        CatalogueStore store;
        TMiniatureData* r = addMini(store.Miniatures(), "Beta", 9, "Vey Sollen", RarityBits::Common, 0x777, 4);
        QVERIFY(WriteTradeValues(kMachine, r->Set, r->Number, stored));
        qv::clearShownBoxes();
        withTradeList(store, [&](TMercaviaBox& box) {
            item(&box, "AllSetsMMItem")->trigger();
            box.TheListView->SelectAndFocus(0);
            qvtest::RefusedWrites fault(qv::RegistryStore::instance().path(), refused);
            QVERIFY(fault.isSet());
            bool stayedOpen = false;
            qvtest::whenModal([&](QWidget* w) {
                CloseAtEnd closer{w};
                auto* dialog = qobject_cast<TModifyMercaviaBox*>(w);
                QVERIFY(dialog);
                dialog->BaggedEditBox->setText("1");
                dialog->WantEditBox->setText("3");
                dialog->ToTradeEditBox->setText("0");
                dialog->ToSellEditBox->setText("2");
                dialog->PriceEditBox->setText("15");
                dialog->ExecuteButton->click();
                stayedOpen = dialog->isVisible();
            });
            item(&box, "EditTradeDataPMItem")->trigger();
            const bool saved = refused > 5;
            QVERIFY2(stayedOpen == !saved, qPrintable(label));
            QVERIFY2(ReadTradeValues(kMachine, "Beta", 9) == (saved ? edited : stored), qPrintable(label));
            QTreeWidgetItem* row = box.TheListView->Row(0);
            QCOMPARE(row->text(MercaviaColumn::Want), QString::number(saved ? edited.Want : stored.Want));
            QCOMPARE(row->text(MercaviaColumn::Bag), QString::number(saved ? edited.Bagged : stored.Bagged));
            if (saved) {
                QVERIFY(qv::shownBoxes().isEmpty());
            } else {
                QCOMPARE(qv::shownBoxes().size(), 1);
                const QString text = qv::shownBoxes()[0].text;
                QVERIFY2(text.startsWith(QStringLiteral("The trade values could not be saved; the stored ones are kept.")),
                         qPrintable(text));
                QVERIFY2(text.contains(qvtest::RefusedWrites::refusal()), qPrintable(text));
            }
        });
    }
}

void TestMercavia::typingFilterAndExecuteCheck()
{
    TMiniatureList list;
    TMiniatureData* r = addMini(list, "Gamma", 3, "Ossa Wend", RarityBits::Common);
    TModifyMercaviaBox dialog(nullptr);
    bool checked = false;
    qvtest::whenModal([&](QWidget*) {
        CloseAtEnd closer{&dialog};
        QLineEdit* want = dialog.WantEditBox;
        QCOMPARE(dialog.focusWidget(), want);
        want->selectAll();
        QTest::keyClicks(want, "12a");
        QCOMPARE(want->text(), QStringLiteral("12"));
        QTest::keyClicks(want, "-");   // negative values are refused
        QCOMPARE(want->text(), QStringLiteral("12"));
        dialog.ToSellEditBox->clear();   // clearing is allowed while typing
        dialog.ExecuteButton->click();
        QCOMPARE(qv::shownBoxes().size(), 1);
        QCOMPARE(qv::shownBoxes()[0].text, QStringLiteral("Enter a numeric value."));
        QCOMPARE(qv::shownBoxes()[0].flags, qv::MbOk | qv::MbIconError);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), dialog.ToSellEditBox);
        QVERIFY(!RegKeyExists(QStringLiteral("Software\\Quorvex\\Mercavia\\Gamma")));
        checked = true;
        dialog.CancelButton->click();
    });
    QVERIFY(!dialog.Execute(list, kMachine, *r));
    QVERIFY(checked);
    QVERIFY(!RegKeyExists(QStringLiteral("Software\\Quorvex\\Mercavia\\Gamma")));
}

void TestMercavia::sortsByClickedColumn()
{
    CatalogueStore store;
    for (int i = 1; i <= 4; ++i) {
        TMiniatureData* r = addMini(store.Miniatures(), "Delta", i, QStringLiteral("Name %1").arg(QChar('A' + i)),
                                    i == 1 ? RarityBits::VeryRare : i == 2 ? RarityBits::Common : RarityBits::Rare);
        QVERIFY(WriteTradeValues(kMachine, r->Set, r->Number, {0, 0, 0, 0, i * 7 % 5}));
    }
    withTradeList(store, [](TMercaviaBox& box) {
        TListView* list = box.TheListView;
        box.OnListColumnClick(MercaviaColumn::Price);
        QCOMPARE(columnTexts(list, MercaviaColumn::Price), QStringList({"4", "3", "2", "1"}));
        box.OnListColumnClick(MercaviaColumn::Price);
        QCOMPARE(columnTexts(list, MercaviaColumn::Price), QStringList({"1", "2", "3", "4"}));
        // The opening sort used the flag 0, so the first click puts "C" first.
        box.OnListColumnClick(MercaviaColumn::Type);
        QCOMPARE(columnTexts(list, MercaviaColumn::Type).first(), QStringLiteral("C"));
        box.OnListColumnClick(MercaviaColumn::Type);
        QCOMPARE(columnTexts(list, MercaviaColumn::Type).first(), QStringLiteral("VR"));
        box.OnListColumnClick(MercaviaColumn::Name);
        QCOMPARE(columnTexts(list, MercaviaColumn::Name).first(), QStringLiteral("Name E"));
    });
}

void TestMercavia::emptyFillClearsCard()
{
    CatalogueStore store;
    addMini(store.Miniatures(), "Alpha", 1, "Colm Averly", RarityBits::Common);
    withTradeList(store, [](TMercaviaBox& box) {
        QVERIFY(!part<QLabel*>(&box, "TheNameBox")->text().isEmpty());
        item(&box, "DravikMMItem")->trigger();
        QCOMPARE(box.TheListView->RowCount(), 0);
        QCOMPARE(part<QLabel*>(&box, "TheNameBox")->text(), QString());
        QCOMPARE(part<QLabel*>(&box, "TheHitPointsBox")->text(), QStringLiteral("Hit Points:  "));
        QCOMPARE(part<QLabel*>(&box, "TheDamageBox")->text(), QStringLiteral("  Damage:  "));
        QCOMPARE(part<QLabel*>(&box, "TheAttackBox")->text(), QStringLiteral("     Attack:  "));
        QCOMPARE(part<QLabel*>(&box, "TheDefenseBox")->text(), QStringLiteral("  Defense:  "));
        QCOMPARE(box.TheAbilityText->DocumentText(), QString());
    });
}

void TestMercavia::reportOfTheRowsAndUnwritableFile()
{
    CatalogueStore store;
    TMiniatureData* r = addMini(store.Miniatures(), "Echo", 12, "Drel Amberley", RarityBits::Uncommon, 0, 2);
    QVERIFY(WriteTradeValues(kMachine, r->Set, r->Number, {1, 3, 0, 2, 15}));
    QTemporaryDir dir;
    const QString path = dir.filePath("trade.txt");
    qv::DialogScript script;
    script.answerFile = [&](const qv::ShownBox&) { return QStringList{path}; };
    qv::setDialogScript(script);
    withTradeList(store, [&](TMercaviaBox& box) {
        item(&box, "SaveToFileMMItem")->trigger();
        const QList<qv::ShownBox> boxes = qv::shownBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].kind, QStringLiteral("save"));
        QCOMPARE(boxes[0].text, QStringLiteral("Astravel® Mercavia Data File"));
        QCOMPARE(boxes[0].fileOptions.defaultSuffix, QStringLiteral("txt"));
        const QList<QByteArray> lines = fileBytes(path).split('\n');
        QCOMPARE(lines.size(), 6);   // four head lines, one row, and the end of the last line
        QCOMPARE(lines[4], QByteArray("12 Echo Drel Amberley                  Orrinth       UC    2    3    1    0     2    15\r"));

        // A file that cannot be replaced: "File Open Error", the system text,
        // and the old report stays whole.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        const QByteArray before = fileBytes(path);
        qv::clearShownBoxes();
        QVERIFY(!box.WriteMercaviaReport(path));
        QCOMPARE(qv::shownBoxes().size(), 1);
        QCOMPARE(qv::shownBoxes()[0].text, QStringLiteral("File Open Error: Access is denied."));
        QCOMPARE(qv::shownBoxes()[0].flags, qv::MbIconError);
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(box.TheListView->RowCount(), 1);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    });
}

void TestMercavia::reportThatCannotBeWrittenSaysWhy()
{
    // Each way a save can fail shows the system's own words for it, never
    // one text for all; the failures found while writing (not before) among
    // them.
    CatalogueStore store;
    addMini(store.Miniatures(), "Echo", 12, "Drel Amberley", RarityBits::Uncommon, 0, 2);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    struct Case {
        QString path;
        QString reason;
    };
    const QList<Case> cases = {
        {dir.filePath(QString(300, QLatin1Char('r')) + QStringLiteral(".txt")),
         QStringLiteral("The filename or extension is too long.")},
        {dir.filePath(QStringLiteral("missing/trade.txt")), QStringLiteral("The system cannot find the path specified.")},
        {dir.filePath(QStringLiteral("folder.txt")), QStringLiteral("Access is denied.")},
    };
    withTradeList(store, [&](TMercaviaBox& box) {
        for (const Case& c : cases) {
            qv::clearShownBoxes();
            QVERIFY(!box.WriteMercaviaReport(c.path));
            QCOMPARE(qv::shownBoxes().size(), 1);
            QCOMPARE(qv::shownBoxes()[0].text, QStringLiteral("File Open Error: ") + c.reason);
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    });
}

void TestMercavia::listWidthFrom30Rows()
{
    for (int rows : {29, 30}) {
        CatalogueStore store;
        for (int i = 1; i <= rows; ++i)
            addMini(store.Miniatures(), "Foxtrot", i, QStringLiteral("Figure %1").arg(i), RarityBits::Common);
        withTradeList(store, [rows](TMercaviaBox& box) {
            int sum = 0;
            for (int c = 0; c < box.TheListView->ColumnCount(); ++c)
                sum += box.TheListView->ColumnWidth(c);
            QCOMPARE(box.TheListView->property("designedWidth").toInt(), sum + (rows >= 30 ? 18 : 0));
        });
    }
}

// The save and query buttons show the program's own pictures of saving and
// searching, at the bar's size, beside the sets' and factions' pictures.
void TestMercavia::toolButtonsShowCarriedPictures()
{
    CatalogueStore store;
    addMini(store.Miniatures(), "Alpha", 1, "Colm Averly", RarityBits::Common);
    withTradeList(store, [](TMercaviaBox& box) {
        const QStringList faults = qvtest::toolPictureFaults(&box, {
            {"SaveButton", ToolPicture::Save, 32},
            {"QueryBuilderButton", ToolPicture::Query, 32},
        });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    });
}

void TestMercavia::screenshot()
{
    CatalogueStore store;
    const char* names[] = {"Colm Averly", "Hesk Marrow", "Ilda Fenn", "Pell Brisk", "Saro Quill", "Temm Ashgrove"};
    int n = 0;
    for (const char* name : names) {
        ++n;
        addMini(store.Miniatures(), "Alpha", n, QString::fromLatin1(name), 1 << (n % 4), 0, n % 3);
    }
    withTradeList(store, [](TMercaviaBox& box) {
        qvtest::shoot(&box, "TMercaviaBox");
        box.setWindowState(Qt::WindowMaximized);
        QApplication::processEvents();
        qvtest::shoot(&box, "TMercaviaBox_max");
        qvtest::whileModal([](QWidget* w) { qvtest::shoot(w, "TModifyMercaviaBox"); });
        box.ModifyTradeData();
    });
}

void TestMercavia::editNeverWritesValuesItCouldNotRead_data()
{
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("backBeforeOK");
    QTest::newRow("held, released before OK") << true << true;
    QTest::newRow("held at OK") << true << false;
    QTest::newRow("shut, back before OK") << false << true;
    QTest::newRow("shut at OK") << false << false;
}

void TestMercavia::editNeverWritesValuesItCouldNotRead()
{
    // The edit window opens while the store cannot be read. Its boxes show
    // nothing rather than 0, and OK never writes them: while the store is
    // still unreadable it says why; once it is back, the first OK reads and
    // shows the stored values and asks for the change again, and the next
    // one changes only what the player changed.
    QFETCH(bool, held);
    QFETCH(bool, backBeforeOK);
    const TradeValues stored{3, 1, 4, 2, 80};   // Bagged, Want, To Trade, To Sell, Price
    QTemporaryDir scratch;
    CatalogueStore store;
    TMiniatureData* r = addMini(store.Miniatures(), "Beta", 9, "Vey Sollen", RarityBits::Common, 0x777, 4);
    UnreadableStore fault(held, scratch.path(), *r, stored);
    QVERIFY(fault.isSet());
    bool checked = false;
    withTradeList(store, [&](TMercaviaBox& box) {
        box.TheListView->SelectAndFocus(0);
        qvtest::whenModal([&](QWidget* w) {
            CloseAtEnd closer{w};
            auto* dialog = qobject_cast<TModifyMercaviaBox*>(w);
            QVERIFY(dialog);
            for (QLineEdit* b : {dialog->HaveEditBox, dialog->BaggedEditBox, dialog->WantEditBox,
                                 dialog->ToTradeEditBox, dialog->ToSellEditBox, dialog->PriceEditBox})
                QCOMPARE(b->text(), QString());
            qvtest::shoot(dialog, QStringLiteral("TModifyMercaviaBox_unread"));
            if (backBeforeOK)
                fault.end();
            dialog->WantEditBox->setText("9");
            dialog->ExecuteButton->click();
            QVERIFY(dialog->isVisible());
            QCOMPARE(qv::shownBoxes().size(), 1);
            const QString said = qv::shownBoxes()[0].text;
            if (!backBeforeOK) {
                QVERIFY2(said.startsWith(QStringLiteral("The collection store still cannot be opened; nothing was changed."))
                             && said.contains(fault.reason()),
                         qPrintable(said));
                QCOMPARE(dialog->WantEditBox->text(), QStringLiteral("9"));
                checked = true;
                return;
            }
            QCOMPARE(said, QStringLiteral("The collection store is open again, and the window now shows the stored "
                                          "trade values. Make your change again if you still want it."));
            QCOMPARE(dialog->EditedValues(), stored);
            QCOMPARE(ReadTradeValues(kMachine, r->Set, r->Number), stored);
            qv::clearShownBoxes();
            dialog->WantEditBox->setText("9");
            dialog->ExecuteButton->click();
            QVERIFY(!dialog->isVisible());
            QVERIFY(qv::shownBoxes().isEmpty());
            checked = true;
        });
        item(&box, "EditTradeDataPMItem")->trigger();
        QVERIFY(checked);
        if (backBeforeOK) {
            QCOMPARE(ReadTradeValues(kMachine, r->Set, r->Number), TradeValues({3, 9, 4, 2, 80}));
            QCOMPARE(box.TheListView->Row(0)->text(MercaviaColumn::Want), QStringLiteral("9"));
            QCOMPARE(box.TheListView->Row(0)->text(MercaviaColumn::Price), QStringLiteral("80"));
        }
    });
    if (!backBeforeOK) {
        fault.end();
        QVERIFY(fault.stored());
        QVERIFY(qv::RegistryStore::instance().ensureOpen());
        QCOMPARE(ReadTradeValues(kMachine, r->Set, r->Number), stored);
    }
}

void TestMercavia::listAndReportOfValuesItCouldNotRead()
{
    // The list fills while another program holds the store: its trade cells
    // stay empty, not 0, and a report of them is refused, with the reason,
    // until the store is back; then the list is read again, and the report
    // that follows carries the stored values.
    const TradeValues stored{3, 1, 4, 2, 80};
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("trade.txt"));
    CatalogueStore store;
    TMiniatureData* r = addMini(store.Miniatures(), "Echo", 12, "Drel Amberley", RarityBits::Uncommon, 0, 2);
    addMini(store.Miniatures(), "Echo", 13, "Orm Tallow", RarityBits::Common);
    UnreadableStore fault(true, scratch.path(), *r, stored);
    QVERIFY(fault.stored() && fault.isSet());
    withTradeList(store, [&](TMercaviaBox& box) {
        TListView* list = box.TheListView;
        QVERIFY(box.TradeValuesUnread());
        for (int i = 0; i < list->RowCount(); ++i)
            for (int c = MercaviaColumn::Bag; c <= MercaviaColumn::Price; ++c)
                QCOMPARE(list->Row(i)->text(c), QString());

        QVERIFY(!box.WriteMercaviaReport(path));
        QCOMPARE(qv::shownBoxes().size(), 1);
        QVERIFY2(qv::shownBoxes()[0].text.startsWith(QStringLiteral("The collection store still cannot be opened"))
                     && qv::shownBoxes()[0].text.contains(fault.reason()),
                 qPrintable(qv::shownBoxes()[0].text));
        QVERIFY(!QFile::exists(path));

        fault.end();
        qv::clearShownBoxes();
        QVERIFY(!box.WriteMercaviaReport(path));
        QCOMPARE(qv::shownBoxes().size(), 1);
        QCOMPARE(qv::shownBoxes()[0].text,
                 QStringLiteral("The collection store is open again, and the list now shows the stored trade values "
                                "and counts. Save the report again if you still want it."));
        QVERIFY(!QFile::exists(path));
        QVERIFY(!box.TradeValuesUnread());
        QCOMPARE(columnTexts(list, MercaviaColumn::Price), QStringList({"80", "0"}));

        qv::clearShownBoxes();
        QVERIFY(box.WriteMercaviaReport(path));
        QVERIFY(qv::shownBoxes().isEmpty());
        QVERIFY(fileBytes(path).contains("12 Echo Drel Amberley                  Orrinth       UC    2    1    3    4     2    80\r"));
    });
}

void TestMercavia::reportOfCountsReadWhileTheStoreWasShut()
{
    // The catalogue loaded while the store was shut, so every owned count
    // read 0; the store is back before the trade list opens, so its trade
    // values read well. The report still waits for the counts: the first
    // Save reads them again and shows them, and only the next one writes.
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("trade.txt"));
    std::optional<qvtest::ShutStore> shut(std::in_place, scratch.path());
    QVERIFY(shut->isShut());
    CatalogueStore store;
    CatalogueOptions options;
    options.MachineName = kMachine;
    store.Reload(options);
    QVERIFY(store.CountsReadWhileShut(CountedList::Miniatures));
    TMiniatureList& minis = store.Miniatures();
    while (minis.Count() > 3)
        QVERIFY(store.RemoveMiniature(minis.Items(minis.Count() - 1)));
    TMiniatureData* r = minis.Items(0);
    QCOMPARE(r->InventoryCount, 0);
    QVERIFY(shut->comeBack());
    {
        qv::RegistryStore returned(shut->storePath());
        QVERIFY(returned.writeValue(QString::fromLatin1(InventoryKeyPath) + QLatin1Char('\\') + r->Set,
                                    QString::number(r->Number), qv::RegDword, qv::regDwordData(4)));
    }
    QVERIFY(qv::RegistryStore::instance().ensureOpen());
    bool checked = false;
    withTradeList(store, [&](TMercaviaBox& box) {
        TListView* list = box.TheListView;
        QTreeWidgetItem* row = nullptr;
        for (int i = 0; i < list->RowCount(); ++i)
            if (TMercaviaBox::RowRecord(list->Row(i)) == r)
                row = list->Row(i);
        QVERIFY(row);
        QVERIFY(!box.TradeValuesUnread());
        QCOMPARE(row->text(MercaviaColumn::Have), QStringLiteral("0"));

        QVERIFY(!box.WriteMercaviaReport(path));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(qvtest::shownTexts(),
                 QStringList{QStringLiteral("The collection store is open again, and the list now shows the stored "
                                            "trade values and counts. Save the report again if you still want it.")});
        QVERIFY(!store.CountsReadWhileShut(CountedList::Miniatures));
        row = nullptr;
        for (int i = 0; i < list->RowCount(); ++i)
            if (TMercaviaBox::RowRecord(list->Row(i)) == r)
                row = list->Row(i);
        QVERIFY(row);
        QCOMPARE(row->text(MercaviaColumn::Have), QStringLiteral("4"));

        qv::clearShownBoxes();
        QVERIFY(box.WriteMercaviaReport(path));
        QVERIFY(qv::shownBoxes().isEmpty());
        QList<QStringList> rows;
        for (int i = 0; i < list->RowCount(); ++i) {
            QStringList texts;
            for (int c = 0; c < MercaviaColumn::Count; ++c)
                texts << list->Row(i)->text(c);
            rows << texts;
        }
        const QByteArray bytes = fileBytes(path);
        for (const QString& line : MercaviaReportLines(rows))
            QVERIFY2(bytes.contains(line.toUtf8()), qPrintable(line));
        checked = true;
    });
    QVERIFY(checked);
    shut.reset();
}

void TestMercavia::fillWaitsForAnUnreadableStoreOnce()
{
    // The store is open, but another program keeps its readers out: the
    // first row's trade values wait for it and fail, and the other rows are
    // not tried, so a fill waits once, not once per row. Its trade cells
    // stay empty, not 0.
    CatalogueStore store;
    for (int n = 1; n <= 6; ++n)
        addMini(store.Miniatures(), "Foxtrot", n, QStringLiteral("Keel Runner %1").arg(n), RarityBits::Common);
    qvtest::ReadersKeptOut keptOut;
    QVERIFY(keptOut.isSet());
    int waits = 0;
    struct ObserverBack {
        qv::RegistryStore::WaitObserver previous = qv::RegistryStore::waitObserver();
        ~ObserverBack() { qv::RegistryStore::setWaitObserver(previous); }
    } observerBack;
    qv::RegistryStore::setWaitObserver([&](bool waiting) { waits += waiting ? 1 : 0; });
    bool checked = false;
    withTradeList(store, [&](TMercaviaBox& box) {
        waits = 0;
        box.FillTheListView(MiniatureQuery::ForSets(SetIDBits::All));
        QCOMPARE(box.TheListView->RowCount(), 6);
        QVERIFY(box.TradeValuesUnread());
        QCOMPARE(waits, 1);
        for (int i = 0; i < box.TheListView->RowCount(); ++i)
            QCOMPARE(box.TheListView->Row(i)->text(MercaviaColumn::Price), QString());
        checked = true;
    });
    QVERIFY(checked);
}

} // namespace QV_UNIT

QV_TEST_MAIN(TestMercavia)
#include "tst_mercavia.moc"
