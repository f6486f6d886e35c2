// The booster-set and export-choice dialogs hand back the player's choice
// only when confirmed; the about box's texts follow the system's facts.
#include "collection/AVAboutBox.h"
#include "collection/AboutFormat.h"
#include "collection/ExportInfoBox.h"
#include "collection/OpenBoosterBox.h"
#include "platform/system/SystemInfo.h"
#include "tests/support/WidgetTestSupport.h"
#include "ui/CardStyle.h"
#include <QGridLayout>
#include <QGroupBox>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTest>

#include <functional>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {

// How the player leaves a dialog.
enum class Leave { Confirm, Nevermind, Escape, CloseBox };

// Picks a radio button (none when the name is empty) once the dialog is up,
// then leaves it the given way.
void whileModal(const QString& radioName, Leave leave)
{
    // The lambda runs later, once the dialog's own loop is up, so it keeps its own copies of the
    // radio name and the way out. Note that whileModal is called before Execute, which blocks
    // until the dialog ends.
    qvtest::whileModal([radioName, leave](QWidget* modal) {
        if (!radioName.isEmpty()) {
            auto* radio = modal->findChild<QRadioButton*>(radioName);
            // If no radio has that name, the dialog is shut at once rather than left waiting.
            // Execute then returns without a confirm, and the row fails on its compared result
            // instead of hanging the run.
            if (!radio) {
                modal->close();
                return;
            }
            // On the round mark at the left: the button's text may end
            // well before its right edge.
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
        }
        // Each Leave maps to one real input. Confirm clicks the button named ExecuteButton,
        // Nevermind clicks CloseButton, Escape sends the key, and CloseBox closes the window
        // directly. So the rows prove the buttons are found by those object names.
        switch (leave) {
        case Leave::Confirm:
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("ExecuteButton")), Qt::LeftButton);
            break;
        case Leave::Nevermind:
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
            break;
        case Leave::Escape:
            QTest::keyClick(modal, Qt::Key_Escape);
            break;
        case Leave::CloseBox:
            modal->close();
            break;
        }
        // A dialog that is still open here failed to end; it is closed so
        // the test goes on and reports.
    });
}

} // namespace

} // namespace QV_UNIT
// Q_DECLARE_METATYPE has to stand outside every namespace. It lets QTest::addColumn<Leave> and
// QFETCH store the enum in a data row, which is why the namespace is closed and reopened around
// it.
Q_DECLARE_METATYPE(QV_UNIT::Leave)
namespace QV_UNIT {

// Each private slot is one test. A slot named X_data fills the rows that QFETCH reads in slot X,
// which runs once per row. The class is declared in this .cpp, so the moc output for Q_OBJECT is
// included at the file's end.
class TestSmallDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row holds the radio to pick (empty for none), how the dialog is left, what Execute must
    // return, and the mask that must be in the out parameter afterwards.
    void boosterSetChoice_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<Leave>("leave");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("setMask");

        // This matches the 12345 that boosterSetChoice puts in mask before Execute. Rows that
        // leave without confirming therefore prove the out parameter is left exactly as given.
        const int untouched = 12345;
        // Confirming without a click hands back the choice checked at the start, 0x1.
        QTest::newRow("confirmed unchanged") << "" << Leave::Confirm << true << 0x1;
        QTest::newRow("Pellaric") << "PellaricRadioButton" << Leave::Confirm << true << 0x2;
        QTest::newRow("Sethmire") << "SethmireRadioButton" << Leave::Confirm << true << 0x80;
        QTest::newRow("Drummoral") << "DRUMO1RadioButton" << Leave::Confirm << true << 0x400;
        QTest::newRow("Obrastyn") << "ObrastynRadioButton" << Leave::Confirm << true << 0x1000;
        QTest::newRow("Lirrenhold") << "LirrenholdRadioButton" << Leave::Confirm << true << 0x2000000;
        QTest::newRow("Velkarro") << "VelkarroRadioButton" << Leave::Confirm << true << 0x10000000;
        // All Sets yields 0x1E001FBF. boosterOffersEachSetOnceFromTheTop proves this is the union
        // of the sixteen single-set masks.
        QTest::newRow("All Sets") << "AllSetsRadioButton" << Leave::Confirm << true << 0x1E001FBF;
        // A set is picked before cancelling, so any choice that leaked through a cancel would show
        // as a changed mask.
        QTest::newRow("Nevermind") << "GorvantisRadioButton" << Leave::Nevermind << false << untouched;
        QTest::newRow("Esc") << "GorvantisRadioButton" << Leave::Escape << false << untouched;
        QTest::newRow("close box") << "" << Leave::CloseBox << false << untouched;
    }

    void boosterSetChoice()
    {
        QFETCH(QString, radio);
        QFETCH(Leave, leave);
        QFETCH(bool, result);
        QFETCH(int, setMask);

        QWidget owner;
        TOpenBoosterBox box(&owner);
        QCOMPARE(box.windowTitle(), QString::fromUtf8("Open Astravel® Miniatures Booster"));
        QCOMPARE(box.ExecuteButton->text(), QStringLiteral("Execute"));
        QCOMPARE(box.CloseButton->text(), QStringLiteral("Nevermind"));
        // A default button is the one Enter presses in a dialog, so Execute is what Enter does.
        QVERIFY(box.ExecuteButton->isDefault());

        int mask = 12345;
        // This must come before Execute. Execute does not return until the dialog closes, and the
        // scheduled clicks run inside its loop.
        whileModal(radio, leave);
        QCOMPARE(box.Execute(mask), result);
        QCOMPARE(mask, setMask);
    }

    void boosterOffersEachSetOnceFromTheTop()
    {
        // Seventeen choices, the first chosen at the start, every set bit
        // distinct, and "All Sets" the union of the sixteen sets above it.
        TOpenBoosterBox box(nullptr);
        // findChildren counts every radio in the box, so 17 also proves there are no extra radios
        // beyond the Choices table's rows.
        const QList<QRadioButton*> radios = box.findChildren<QRadioButton*>();
        QCOMPARE(radios.size(), 17);
        QVERIFY(box.findChild<QRadioButton*>(QStringLiteral("CalderuneRadioButton"))->isChecked());
        int union16 = 0;
        // The Choices table drives the check. Every entry needs a radio with its object name and a
        // caption that matches byte for byte.
        for (const auto& choice : TOpenBoosterBox::Choices()) {
            auto* radio = box.findChild<QRadioButton*>(QString::fromLatin1(choice.objectName));
            QVERIFY2(radio, choice.objectName);
            QCOMPARE(radio->text(), QString::fromUtf8(choice.caption));
            // All Sets is skipped here because it is the union, not one bit. It is checked against
            // the sum after the loop.
            if (choice.setMask == 0x1E001FBF)
                continue;
            // Here x & (x-1) clears the lowest set bit, so zero leaves at most one bit set. For
            // example, 0x80 & 0x7F is 0, while 0x3 & 0x2 is 2.
            QCOMPARE(choice.setMask & (choice.setMask - 1), 0);   // one bit
            // No bit may repeat one from an earlier set. That is why union16 is checked before it
            // is or-ed in.
            QCOMPARE(union16 & choice.setMask, 0);
            union16 |= choice.setMask;
        }
        QCOMPARE(union16, 0x1E001FBF);

        // Beside each choice the set's icon of the tool bars, no two alike.
        auto* grid = qobject_cast<QGridLayout*>(box.findChild<QGroupBox*>(QStringLiteral("SetGroupBox"))->layout());
        // The group box's layout must be a grid whose row index follows the Choices order, with
        // the picture label in column 0 of each row.
        QVERIFY(grid);
        QList<QImage> icons;
        // The loop covers all seventeen rows, All Sets included. Each label must show exactly
        // MakeSetIcon of its caption at 32 pixels.
        for (int row = 0; row < TOpenBoosterBox::Choices().size(); ++row) {
            const QString caption = QString::fromUtf8(TOpenBoosterBox::Choices().at(row).caption);
            auto* picture = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
            QVERIFY(picture);
            const QImage icon = picture->pixmap().toImage();
            QCOMPARE(icon, MakeSetIcon(caption, 32).toImage());
            // Every icon is compared with all earlier ones, so two sets sharing a picture fail
            // with the later caption named.
            QVERIFY2(!icons.contains(icon), qPrintable(caption));
            icons.append(icon);
        }
        // The screenshot is taken only when a shot folder is set. processEvents lets the shown box
        // paint before it is captured.
        if (!qvtest::shotDir().isEmpty()) {
            box.show();
            QCoreApplication::processEvents();
            qvtest::shoot(&box, QStringLiteral("booster-dialog"));
        }
    }

    // The kind values are 1, 2 and 4 for Inventory, Mercavia and Squads. Cancelled rows expect the
    // -7 that exportChoice starts with.
    void exportChoice_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<Leave>("leave");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("kind");

        // Inventory is checked at the start, so a bare confirm yields 1.
        QTest::newRow("confirmed unchanged") << "" << Leave::Confirm << true << 1;
        QTest::newRow("Mercavia") << "MercaviaRadioButton" << Leave::Confirm << true << 2;
        QTest::newRow("Squads") << "SquadsRadioButton" << Leave::Confirm << true << 4;
        // Picking Inventory by hand must give the same 1 as leaving it untouched.
        QTest::newRow("back to Inventory") << "InventoryRadioButton" << Leave::Confirm << true << 1;
        QTest::newRow("Nevermind") << "SquadsRadioButton" << Leave::Nevermind << false << -7;
        QTest::newRow("Esc") << "MercaviaRadioButton" << Leave::Escape << false << -7;
        QTest::newRow("close box") << "" << Leave::CloseBox << false << -7;
    }

    void exportChoice()
    {
        QFETCH(QString, radio);
        QFETCH(Leave, leave);
        QFETCH(bool, result);
        QFETCH(int, kind);

        QWidget owner;
        TExportInfoBox box(&owner);
        QCOMPARE(box.windowTitle(), QString::fromUtf8("Select Astravel® Miniatures Export"));
        QCOMPARE(box.ExecuteButton->text(), QStringLiteral("Continue"));
        QVERIFY(box.InventoryRadioButton->isChecked());

        // The value -7 is what every cancelled row expects, so a cancel that wrote any kind would
        // be caught.
        int chosen = -7;
        whileModal(radio, leave);
        QCOMPARE(box.Execute(chosen), result);
        QCOMPARE(chosen, kind);
    }

    // Only major.minor is kept. The text is empty when there are fewer than two numbers, when a
    // part isn't a number, or when a part is beyond 65535, as 70000 is.
    void fileVersionText_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("expected");
        QTest::newRow("four numbers") << "1.4.0.0" << "1.4";
        QTest::newRow("two-digit minor") << "2.12.3.7" << "2.12";
        QTest::newRow("three numbers") << "1.0.0" << "1.0";
        QTest::newRow("none") << "" << "";
        QTest::newRow("one number") << "3" << "";
        QTest::newRow("not numbers") << "a.b.c.d" << "";
        QTest::newRow("beyond a word") << "70000.1.0.0" << "";
    }

    void fileVersionText()
    {
        QFETCH(QString, version);
        QFETCH(QString, expected);
        QCOMPARE(about::FileVersionText(version), expected);
    }

    void fileDateText()
    {
        // The date goes through the given pattern and is wrapped in parentheses. So 31 January
        // 2009 gives "(01/31/2009)" with one pattern and "(31.01.09)" with another.
        QCOMPARE(about::FileDateText(QDate(2009, 1, 31), QStringLiteral("MM/dd/yyyy")), QStringLiteral("(01/31/2009)"));
        QCOMPARE(about::FileDateText(QDate(2009, 1, 31), QStringLiteral("dd.MM.yy")), QStringLiteral("(31.01.09)"));
    }

    // The expected text is the name, two spaces, major.minor, then "(Build N" plus a space and the
    // service pack when there is one, closed by ")". A platform of 1 gives an empty text.
    void windowsVersionText_data()
    {
        QTest::addColumn<uint>("platform");
        QTest::addColumn<uint>("major");
        QTest::addColumn<uint>("minor");
        QTest::addColumn<uint>("build");
        QTest::addColumn<QString>("servicePack");
        QTest::addColumn<QString>("expected");

        QTest::newRow("XP SP3") << 2u << 5u << 1u << 2600u << "Service Pack 3"
                                << "Windows XP  5.1 (Build 2600 Service Pack 3)";
        // The version 6.1 has no name of its own, so only "Windows" remains, still followed by the
        // two spaces.
        QTest::newRow("later Windows") << 2u << 6u << 1u << 7601u << "Service Pack 1"
                                       << "Windows  6.1 (Build 7601 Service Pack 1)";
        QTest::newRow("NT 4") << 2u << 4u << 0u << 1381u << "Service Pack 6" << "Windows NT  4.0 (Build 1381 Service Pack 6)";
        QTest::newRow("2000 no pack") << 2u << 5u << 0u << 2195u << "" << "Windows 2000  5.0 (Build 2195)";
        QTest::newRow(".NET") << 2u << 5u << 2u << 3790u << "" << "Windows .NET  5.2 (Build 3790)";
        // The service pack is cut to 20 characters. "Service Pack 3, v.33" is exactly 20 long, so
        // the rest is dropped.
        QTest::newRow("long pack cut to 20") << 2u << 5u << 1u << 2600u << "Service Pack 3, v.3311 beta"
                                             << "Windows XP  5.1 (Build 2600 Service Pack 3, v.33)";
        // Only the low 16 bits of the build count: 0x05010A28 keeps 0x0A28, which is 10×256+40 =
        // 2600.
        QTest::newRow("build low word") << 2u << 5u << 1u << 0x05010A28u << "" << "Windows XP  5.1 (Build 2600)";
        // A "%1" in the service pack text comes out as typed, so the pack is never used as a
        // format pattern.
        QTest::newRow("percent in pack") << 2u << 6u << 0u << 6002u << "SP %1" << "Windows  6.0 (Build 6002 SP %1)";
        QTest::newRow("not NT") << 1u << 4u << 10u << 2222u << "A" << "";
    }

    void windowsVersionText()
    {
        QFETCH(uint, platform);
        QFETCH(uint, major);
        QFETCH(uint, minor);
        QFETCH(uint, build);
        QFETCH(QString, servicePack);
        QFETCH(QString, expected);
        QCOMPARE(about::WindowsVersionText({platform, major, minor, build, servicePack}), expected);
    }

    // Bytes become kilobytes, rounded, and are grouped with the locale's separator. For example, 2
    // GiB is 2147483648 / 1024 = 2097152, shown "2,097,152" in US English and "2.097.152" in
    // German.
    void physicalMemoryText_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("number");

        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale de(QLocale::German, QLocale::Germany);
        QTest::newRow("2 GiB") << quint64(2) * 1024 * 1024 * 1024 << us << "2,097,152";
        QTest::newRow("2 GiB, German") << quint64(2) * 1024 * 1024 * 1024 << de << "2.097.152";
        QTest::newRow("16 GiB") << quint64(16) * 1024 * 1024 * 1024 << us << "16,777,216";
        // Here 2^42 bytes is 2^32 KB = 4294967296, one past what 32 bits hold. This row fails if
        // the count is cut to 32 bits.
        QTest::newRow("4 TiB, past nine digits") << (quint64(4) << 40) << us << "4,294,967,296";
        // 1536 bytes is 1.5 KB, which comes out as 2.
        QTest::newRow("half a KB rounds up") << quint64(1536) << us << "2";
        // QLocale::c() leaves group separators out by default. The text is still grouped with
        // commas, so grouping does not hang on the locale's own options.
        QTest::newRow("C locale still grouped") << quint64(1024) * 1234567 << QLocale::c() << "1,234,567";
    }

    void physicalMemoryText()
    {
        QFETCH(quint64, bytes);
        QFETCH(QLocale, locale);
        QFETCH(QString, number);
        // The label is padded with spaces before the number, and " KB" follows it.
        QCOMPARE(about::PhysicalMemoryText(bytes, locale),
                 QStringLiteral("Total Physical Memory:              ") + number + QStringLiteral(" KB"));
    }

    void aboutBoxShowsTheFacts()
    {
        QWidget owner;
        TAVAboutBox box(&owner);
        QCOMPARE(box.windowTitle(), QString::fromUtf8("About Astravel® Zido Vorared"));
        bool seen = false;
        // A zero-delay single shot fires once an event loop runs, which is inside Execute's modal
        // loop. So the labels are checked while the box is up, and OK is then clicked to end it.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // If no modal is up, seen stays false and the QVERIFY after Execute fails.
            if (!modal)
                return;
            seen = true;
            QCOMPARE(box.FileVersionText->text(), about::FileVersionText(qv::fileVersion()));
            QVERIFY(!box.FileVersionText->text().isEmpty());
            // This system is not of the Windows NT line: the line is empty.
            QCOMPARE(box.WindowsVersionText->text(), QString());
            // The box must use the default QLocale, since the same locale is used to build the
            // expected text.
            QCOMPARE(box.AvailableMemoryText->text(),
                     about::PhysicalMemoryText(qv::totalPhysicalMemory(), QLocale()));
            QVERIFY(box.OKButton->isDefault());
            QTest::mouseClick(box.OKButton, Qt::LeftButton);
        });
        box.Execute();
        QVERIFY(seen);
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }

    // Escape on the about box ends it as Accepted, the same as OK.
    void aboutBoxEscapeIsOk()
    {
        TAVAboutBox box(nullptr);
        QTimer::singleShot(0, [&] {
            // The key is sent only when the about box itself is the active modal.
            if (QApplication::activeModalWidget() == &box)
                QTest::keyClick(&box, Qt::Key_Escape);
        });
        box.Execute();
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }

    void aboutBoxWithoutVersionShowsTheFileDate()
    {
        TAVAboutBox box(nullptr);
        // ShowFileDate replaces the version line with the executable's file date. It uses the
        // locale's short date format and wraps the date in parentheses.
        box.ShowFileDate();
        const QString text = box.FileVersionText->text();
        QCOMPARE(text, about::FileDateText(qv::executableFileDate().date(),
                                           QLocale().dateFormat(QLocale::ShortFormat)));
        // This holds whatever the short format is, so it still guards the parentheses on any
        // locale.
        QVERIFY(text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')));
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TestSmallDialogs)
#include "tst_smalldialogs.moc"
