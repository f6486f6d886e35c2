// The miniature compare window: the two cards show the records handed in
// (also two that share one identifier), with their pictures, statistics and
// faction colours; identifiers that find no record give message 2007 and no
// window.
#include "collection/MiniCompareBox.h"
#include "ui/CardStyle.h"
#include "platform/widgets/Dialogs.h"
#include "platform/markup/THtmlLite.h"
#include "tests/support/WidgetTestSupport.h"
#include "ui/MiniatureCard.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {

// Builds a record with fixed statistics (40 hit points, defense 15, attack 6, damage 20) in set
// Calderune with SetID 1, and adds it to the list, which then holds the returned pointer. Number
// and PlayCost come from the list's size before the add. The four records below therefore get
// numbers 1 to 4 and costs 10 to 13.
TMiniatureData* addRecord(TMiniatureList& list, const QString& name, const QString& faction, int miniId)
{
    auto* r = new TMiniatureData;
    r->Name = name;
    r->Faction = faction;
    r->MiniID = miniId;
    r->Set = QStringLiteral("Calderune");
    r->SetID = 1;
    // The twin is added third, so its Number is 3. It is also the third of the three records whose
    // set is Calderune, which is why the test expects its card to read "3/3".
    r->Number = list.Count() + 1;
    r->PlayCost = 10 + list.Count();
    r->HitPoints = 40;
    r->Defense = 15;
    r->Attack = 6;
    r->Damage = 20;
    // The abilities text carries markup and the record's name, so each card's ability text
    // differs.
    r->SpecialAbilities = QStringLiteral("<b>Twin Attack</b> for ") + name;
    // A resource name rather than a file path; only the custom record below gets a picture file on
    // disk.
    r->CharacterJPGImage = QStringLiteral("LISSEL_JPEG");
    list.Add(r);
    return r;
}

} // namespace

class TestMiniCompare : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    TMiniatureList m_list;
    TMiniatureData* m_first = nullptr;
    // Added third, at list index 2, so a lookup by identifier 501 finds m_first at index 0 first.
    TMiniatureData* m_twin = nullptr;     // shares m_first's identifier
    // The only custom record: set "My Figures", SetID 0x8000 and a picture loaded from a file, so
    // it is the only record counted under its own set text.
    TMiniatureData* m_custom = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        qv::setDialogScript({});
        m_first = addRecord(m_list, QStringLiteral("Harrow Quay Warden"), QStringLiteral("oRRINTH"), 501);
        addRecord(m_list, QStringLiteral("Saltmarsh Courier"), QStringLiteral("Dravik"), 502);
        m_twin = addRecord(m_list, QStringLiteral("Tavrelline Warden"), QStringLiteral("Morrak"), 501);
        m_custom = addRecord(m_list, QStringLiteral("Glasswright Adept"), QStringLiteral("Ember Choir"), 900);
        m_custom->IsCustom = true;
        m_custom->Set = QStringLiteral("My Figures");
        m_custom->SetID = 0x8000;
        // A 60 by 80 solid-colour JPEG is written into the temporary directory. If saving fails,
        // QVERIFY stops the test case here.
        QImage picture(60, 80, QImage::Format_RGB32);
        picture.fill(QColor(40, 120, 90));
        m_custom->CharacterJPGImage = m_dir.filePath(QStringLiteral("adept.jpg"));
        QVERIFY(picture.save(m_custom->CharacterJPGImage, "JPG"));
    }

    // Every test checks the list of shown message boxes, so it has to start empty each time.
    void init() { qv::clearShownBoxes(); }

    // The chosen rows' records, not the first record of their identifier.
    void comparesTheChosenRecords()
    {
        TMiniCompareBox box(nullptr);
        QStringList names, factionImages, setNumbers, colours, stats;
        bool pictures = false;
        // The handler is installed before Execute, because Execute does not return until the
        // window closes. All checks on the window run here, and the handler closes the window at
        // the end.
        qvtest::whileModal([&](QWidget* modal) {
            const char* parts[] = {"TheCharacterImage", "TheCardPanel", "TheStatsShape", "TheNameBox",
                                   "TheCostBox", "TheFactionImage", "TheHitPointsBox", "TheDefenseBox",
                                   "TheAttackBox", "TheDamageBox", "TheSetNumberBox", "TheAbilityText",
                                   "TheAbilitiesPanel", "TheAbilitiesOval"};
            // Every named part must exist twice, once with suffix 1 for the left card and once
            // with suffix 2 for the right.
            for (const char* half : {"1", "2"})
                for (const char* part : parts)
                    QVERIFY2(modal->findChild<QWidget*>(QLatin1String(part) + QLatin1String(half)),
                             qPrintable(QLatin1String(part) + QLatin1String(half)));
            for (const char* half : {"1", "2"}) {
                auto label = [&](const char* name) {
                    return modal->findChild<QLabel*>(QLatin1String(name) + QLatin1String(half));
                };
                names << label("TheNameBox")->text();
                setNumbers << label("TheSetNumberBox")->text();
                // The faction picture is identified by pixel equality against MakeFactionImages
                // built at the same width. If several images match, the last index wins; if none
                // matches, an empty string is stored.
                const QImage shown = label("TheFactionImage")->pixmap().toImage();
                const QList<QPixmap> images = MakeFactionImages(shown.width());
                QString index;
                for (int i = 0; i < images.size(); ++i)
                    if (images[i].toImage() == shown)
                        index = QString::number(i);
                factionImages << index;
                colours << label("TheNameBox")->palette().color(QPalette::Window).name();
                stats << label("TheHitPointsBox")->text() + label("TheAttackBox")->text();
                // Stays true only if both halves show a non-null picture: the first half sets the
                // flag from its own picture, and the second half keeps it only if its picture is
                // also present.
                pictures = (half[0] == '1' || pictures) && !label("TheCharacterImage")->pixmap().isNull();
            }
            modal->close();
        });
        // Passes records directly: the twin, which shares identifier 501 with m_first, and the
        // custom record. The cards must show these two, not whatever a lookup by identifier would
        // find.
        box.Execute(&m_list, m_twin, m_custom);
        QCOMPARE(names, (QStringList{"Tavrelline Warden", "Glasswright Adept"}));
        // A custom record counts the records of its own set text.
        QCOMPARE(setNumbers, (QStringList{"3/3", "4/1"}));
        // The custom faction: image 11 and colour 7756644 (0x765B64 as BGR).
        QCOMPARE(factionImages, (QStringList{QString::number(FactionColorTable("Morrak").ImageIndex), "11"}));
        QCOMPARE(colours.at(1), ColorFromBgr(7756644).name());
        // Built from the record's HitPoints 40 and Attack 6, with the spacing and the plus sign
        // the label uses.
        QCOMPARE(stats.at(0), QStringLiteral("Hit Points:  40     Attack:  +6"));
        QVERIFY(pictures);
        // A successful comparison shows no message box.
        QVERIFY(qv::shownBoxes().isEmpty());
    }

    // By identifier: the first record of the list that carries it, for both
    // halves alike; an identifier without record gives message 2007 and no
    // window, as does a missing record.
    void identifiers_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QStringList>("names");   // empty: no window
        QTest::newRow("shared identifier") << 501 << 501
                                           << QStringList{"Harrow Quay Warden", "Harrow Quay Warden"};
        QTest::newRow("two identifiers") << 502 << 501 << QStringList{"Saltmarsh Courier", "Harrow Quay Warden"};
        QTest::newRow("first unknown") << 777 << 501 << QStringList{};
        QTest::newRow("second unknown") << 501 << 777 << QStringList{};
    }

    void identifiers()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QStringList, names);
        TMiniCompareBox box(nullptr);
        QStringList shown;
        bool opened = false;
        qvtest::whileModal([&](QWidget* modal) {
            opened = true;
            for (const char* n : {"TheNameBox1", "TheNameBox2"})
                shown << modal->findChild<QLabel*>(QLatin1String(n))->text();
            modal->close();
        });
        // Here the same dialog is given identifiers, which it resolves to records by searching the
        // list.
        box.Execute(&m_list, first, second);
        QCOMPARE(opened, !names.isEmpty());
        QCOMPARE(shown, names);
        // Index 0 is m_first; the twin at index 2 with the same identifier is never returned.
        QCOMPARE(box.FindByIdentifier(501), 0);
        const QList<qv::ShownBox> boxes = qv::shownBoxes();
        // Exactly one message box when a lookup fails, and none when the window opened.
        QCOMPARE(boxes.size(), names.isEmpty() ? 1 : 0);
        if (names.isEmpty()) {
            QCOMPARE(boxes[0].text, QStringLiteral("Error locating character resources. The dialog box will exit."));
            QCOMPARE(boxes[0].flags, int(qv::MbOk | qv::MbIconError));
            QVERIFY(!opened);
        }
    }

    // The window opens with the focus on its first control, the left
    // half's abilities text, which the keys then scroll; Tab goes on to
    // the right half's.
    void opensOnTheLeftText()
    {
        TMiniCompareBox box(nullptr);
        QStringList seen;
        qvtest::whileModal([&](QWidget* modal) {
            QTRY_VERIFY(modal->isActiveWindow());
            seen = qvtest::focusThenTab();
            modal->close();
        });
        box.Execute(&m_list, 502, 501);
        QCOMPARE(seen, (QStringList{QStringLiteral("TheAbilityText1"), QStringLiteral("TheAbilityText2")}));
    }

    void missingRecordOrList()
    {
        TMiniCompareBox box(nullptr);
        // A null second record. This and the null list on the next line each produce one message,
        // making two in total.
        box.Execute(&m_list, m_first, nullptr);
        box.Execute(nullptr, 501, 502);
        QCOMPARE(qv::shownBoxes().size(), 2);
        QCOMPARE(box.FindByIdentifier(501), -1);   // no list
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TestMiniCompare)
#include "tst_minicompare.moc"
