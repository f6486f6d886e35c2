// The typed settings: each reads its own value name with its own default,
// and what is written reads back.
#include "model/LocalizedText.h"
#include "model/RegistryFunctions.h"
#include "model/Settings.h"

#include <QTest>
#include <functional>
#include "tests/support/TestRunner.h"

// Declared once for every test of a program that uses it.
#ifndef QV_METATYPE_STD_FUNCTION_BOOL
#define QV_METATYPE_STD_FUNCTION_BOOL
// Lets QTest::addColumn and QFETCH carry std::function values as row data.
Q_DECLARE_METATYPE(std::function<bool()>)
#endif
#ifndef QV_METATYPE_STD_FUNCTION_VOID_BOOL
#define QV_METATYPE_STD_FUNCTION_VOID_BOOL
Q_DECLARE_METATYPE(std::function<void(bool)>)
#endif

namespace QV_UNIT {


class TestSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function. It deletes the whole program key, so each test starts with
    // no stored values and every reader falls back to its default.
    void init() { RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QString::fromLatin1(QuorvexKeyPath)); }

    // Each row pairs a stored value name with its default and with the reader and writer
    // functions, so one test body checks all four flags.
    void flags_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<std::function<bool()>>("read");
        QTest::addColumn<std::function<void(bool)>>("write");
        QTest::newRow("customs") << "Exclude Customs" << false << std::function<bool()>(Settings::ExcludeCustoms)
                                 << std::function<void(bool)>(Settings::SetExcludeCustoms);
        QTest::newRow("promos") << "Exclude Promos" << true << std::function<bool()>(Settings::ExcludePromos)
                                << std::function<void(bool)>(Settings::SetExcludePromos);
        QTest::newRow("fan set") << "Exclude Tavrelline" << true << std::function<bool()>(Settings::ExcludeTavrelline)
                                 << std::function<void(bool)>(Settings::SetExcludeTavrelline);
        QTest::newRow("samples") << "Sample Squads Visible" << false
                                 << std::function<bool()>(Settings::SampleSquadsVisible)
                                 << std::function<void(bool)>(Settings::SetSampleSquadsVisible);
    }
    void flags()
    {
        QFETCH(QString, name);
        QFETCH(bool, fallback);
        QFETCH(std::function<bool()>, read);
        QFETCH(std::function<void(bool)>, write);
        // The key is empty here, so the reader must return the row's default.
        QCOMPARE(read(), fallback);
        write(!fallback);
        // The fallback -1 shows the value really exists. true is stored as 1 and false as 0, under
        // the row's own name.
        QCOMPARE(ReadSetting(name, -1), fallback ? 0 : 1);
        QCOMPARE(read(), !fallback);
        // Any value other than 0 is on.
        WriteSetting(name, 7);
        QVERIFY(read());
    }

    void language()
    {
        // With no stored value the language is English.
        QCOMPARE(Settings::Language(), LanguageCodes::English);
        Settings::SetLanguage(LanguageCodes::Spanish);
        // Spanish is stored as the number 4 under "Language".
        QCOMPARE(ReadSetting("Language", 0), 4);
        QCOMPARE(Settings::Language(), LanguageCodes::Spanish);
    }

    void columnMasks()
    {
        // Starts at -1 so a failed read can be seen resetting it to 0.
        int mask = -1;
        QVERIFY(!Settings::ReadColumns(&mask));
        QCOMPARE(mask, 0);
        QVERIFY(!Settings::ReadSquadColumns(&mask));
        Settings::SetSquadColumns(0x48);
        QVERIFY(Settings::ReadSquadColumns(&mask));
        QCOMPARE(mask, 0x48);
        QVERIFY(!Settings::ReadColumns(&mask));   // the two masks are apart
        // A stored 0 counts as present, unlike an absent value, so ReadColumns now succeeds.
        Settings::SetColumns(0);
        QVERIFY(Settings::ReadColumns(&mask));
        QCOMPARE(mask, 0);
        // Writing Columns left the separate SquadColumns value unchanged.
        QCOMPARE(ReadSetting("SquadColumns", -1), 0x48);
    }

    void windowBoundsNeedAllFour()
    {
        // All -1 so a failed read can be seen leaving every field as it was.
        Settings::WindowBounds bounds{-1, -1, -1, -1};
        QVERIFY(!Settings::ReadWindowBounds(&bounds));
        QCOMPARE(bounds.Width, -1);   // untouched
        // The four numbers are stored as four separate values.
        Settings::SetWindowBounds({40, 50, 900, 600});
        QCOMPARE(ReadSetting("Left", 0), 40);
        QCOMPARE(ReadSetting("Top", 0), 50);
        QCOMPARE(ReadSetting("Width", 0), 900);
        QCOMPARE(ReadSetting("Height", 0), 600);
        QVERIFY(Settings::ReadWindowBounds(&bounds));
        QCOMPARE(bounds.Left, 40);
        QCOMPARE(bounds.Height, 600);
        // Removing only Height makes the read fail again: all four values are required.
        RegDeleteValueAt(QString(), QString::fromLatin1(QuorvexKeyPath), "Height");
        QVERIFY(!Settings::ReadWindowBounds(&bounds));
    }
};

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestSettings)
#include "tst_Settings.moc"
