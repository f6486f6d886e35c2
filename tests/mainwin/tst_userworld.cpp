// The program as a player meets it once installed: the program folder apart
// from the player's data folder ($QUORVEX_APPDIR unset) and read-only. The
// custom builder, Delete Custom, the reports and the start-up cleaning keep
// to the data folder, and nothing is ever written among the program's files.
#include "collection/ReportSaving.h"
#include "custom/CustomBuilderWizard3.h"
#include "mainwin/mainform.h"
#include "model/CustomFiles.h"
#include "model/MiniatureData.h"
#include "platform/widgets/Dialogs.h"
#include "platform/system/SystemInfo.h"
#include "platform/widgets/TListView.h"
#include "tests/support/CustomRecords.h"
#include "tests/support/PageDriver.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace qvtest;

class TstUserWorld : public QObject {
    Q_OBJECT

    QString m_program;
    QString m_data;

    static constexpr QFileDevice::Permissions kReadOnly =
        QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    static constexpr QFileDevice::Permissions kWritable = kReadOnly | QFileDevice::WriteOwner;

    static void answer(int reply)
    {
        qv::DialogScript script;
        script.answerMessage = [reply](const qv::ShownBox&) { return reply; };
        qv::setDialogScript(script);
    }

    QStringList programFiles() const
    {
        return QDir(m_program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    static TMiniatureData* listed(TForm1& form, const QString& name, int* row = nullptr)
    {
        form.OnCustomsClick();
        for (int i = 0; i < form.TheListView->RowCount(); ++i) {
            TMiniatureData* r = TForm1::RowRecord(form.TheListView->Row(i));
            if (r && r->Name == name) {
                if (row)
                    *row = i;
                return r;
            }
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString work = qEnvironmentVariable("QUORVEX_TEST_WORKDIR", QDir::tempPath() + "/qv-userworld");
        m_program = work + "/program";
        if (QFileInfo::exists(m_program))
            QFile::setPermissions(m_program, kWritable);
        QDir(m_program).removeRecursively();
        QVERIFY(QDir().mkpath(m_program));
        QVERIFY(QFile::setPermissions(m_program, kReadOnly));
        qunsetenv("QUORVEX_APPDIR");
        qv::setProgramDirectoryForTests(m_program);
        m_data = qv::userDataDirectory();
        QVERIFY(QDir().mkpath(m_data));
        QVERIFY(QDir(m_data).absolutePath() != QDir(m_program).absolutePath());
        QCOMPARE(qv::applicationDirectory(), m_program);
        qv::setDialogScript({});
    }

    void cleanupTestCase()
    {
        QFile::setPermissions(m_program, kWritable);
        qv::setProgramDirectoryForTests(QString());
    }

    void init()
    {
        QFile::remove(CustomMiniatureFilePath(m_data));
        qv::setDialogScript({});
        qv::clearShownBoxes();
    }

    // Build It writes where the catalogue reads: the new miniature is listed
    // after the reload, page 1 refuses its name again, and Delete Custom
    // removes it from the file.
    void customMiniatureFromBuildToDelete()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        {
            PageDriver driver({{"TCustomBuilderWizard1", named(QStringLiteral("Kholm Sentry"))},
                               {"TCustomBuilderWizard2", next},
                               {"TCustomBuilderWizard3", next},
                               {"TCustomBuilderWizard4", next}});
            form.findChild<QAction*>(QStringLiteral("CustomWizardMMItem"))->trigger();
            QVERIFY(driver.done());
        }
        QVERIFY(shownTexts().contains(QStringLiteral("Custom Builder Success: The custom minature was successfully created.")));
        QCOMPARE(CustomMiniatureNames(m_data), QStringList{QStringLiteral("Kholm Sentry")});
        QVERIFY(listed(form, QStringLiteral("Kholm Sentry")));

        qv::clearShownBoxes();
        {
            PageDriver driver({{"TCustomBuilderWizard1", named(QStringLiteral("KHOLM SENTRY"))},
                               {"TCustomBuilderWizard1", cancel}});
            form.findChild<QAction*>(QStringLiteral("CustomWizardMMItem"))->trigger();
            QVERIFY(driver.done());
            QVERIFY(driver.unexpected.isEmpty());
        }
        QVERIFY(shownTexts().first().startsWith(QStringLiteral("Custom Builder Error: Enter a valid, unique")));

        int row = -1;
        QVERIFY(listed(form, QStringLiteral("Kholm Sentry"), &row));
        form.TheListView->SelectAndFocus(row);
        answer(qv::IdYes);
        form.DeleteCustom();
        QVERIFY(CustomMiniatureNames(m_data).isEmpty());
        QVERIFY(!listed(form, QStringLiteral("Kholm Sentry")));
        QVERIFY(programFiles().isEmpty());
    }

    // A custom file in the data folder holding "[Rex]" and "[ Rex ]": both
    // are listed, and Delete Custom on the first takes its section alone.
    void deleteCustomTakesOnlyItsSection()
    {
        const QString path = CustomMiniatureFilePath(m_data);
        const QByteArray first = customSectionBytes(QStringLiteral("[Rex]"), QStringLiteral("Rex"), 7);
        const QByteArray second = customSectionBytes(QStringLiteral("[ Rex ]"), QStringLiteral("Rex the Second"), 8);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(f.write(first + second) > 0);
        }
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const bool bothListed = listed(form, QStringLiteral("Rex the Second"));
        int row = -1;
        QVERIFY(listed(form, QStringLiteral("Rex"), &row));
        form.TheListView->SelectAndFocus(row);
        answer(qv::IdYes);
        form.InitializeTheListViewPopup();
        form.findChild<QAction*>(QStringLiteral("DeleteCustomPMItem"))->trigger();
        QCOMPARE(fileBytes(path), second);
        QVERIFY(bothListed);
        QVERIFY(!listed(form, QStringLiteral("Rex")));
        QVERIFY(listed(form, QStringLiteral("Rex the Second")));
        QVERIFY(programFiles().isEmpty());
    }

    // A report's dialog and the custom picture's browse start where Export
    // and Import do: in the folder the player last chose a file in (never
    // the hidden data folder), and a name without a folder is saved in the
    // folder the dialog shows.
    void dialogsStartWhereThePlayerWas()
    {
        const QString papers = m_program + QStringLiteral("/../papers");
        QVERIFY(QDir().mkpath(papers));
        const QString folder = QDir(papers).absolutePath();
        QString answer = folder + QStringLiteral("/inventory.reg");
        qv::DialogScript script;
        script.answerFile = [&answer](const qv::ShownBox&) { return QStringList{answer}; };
        qv::setDialogScript(script);
        QCOMPARE(qv::saveFileName(nullptr, {}), answer);   // as Export asks
        answer = QStringLiteral("squad report");
        const QString path = AskReportFileName(nullptr, QStringLiteral("Astravel\u00AE Miniature"), QStringLiteral("txt"));
        QCOMPARE(path, folder + QStringLiteral("/squad report.txt"));
        QVERIFY(SaveReportLines(nullptr, path, {QStringLiteral("Kholm Sentry  23")}));
        answer.clear();
        TCustomBuilderWizard3 page(nullptr);
        page.OnBrowseImageFile();
        const QList<qv::ShownBox> shown = qv::shownBoxes();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(1).fileOptions.directory, folder);
        QCOMPARE(shown.at(2).fileOptions.directory, folder);
        QCOMPARE(fileBytes(folder + QStringLiteral("/squad report.txt")), QByteArray("Kholm Sentry  23\r\n"));
        QVERIFY(!QFile::exists(m_data + QStringLiteral("/squad report.txt")));
        QVERIFY(programFiles().isEmpty());
        QDir(folder).removeRecursively();
    }

    // Temporaries that killed saves left go at the next start, and at the
    // next save of their file; fresh ones (a save in progress) stay. The
    // player's own files beside every target stay through a start and
    // through saves of the custom file and of reports, whatever their age
    // and however they are named.
    void staleTemporariesGoAtStart()
    {
        const QDateTime anHourAgo = QDateTime::currentDateTime().addSecs(-3600);
        const struct {
            const char* name;
            bool old;
            bool removed;
        } files[] = {
            {".QuorvexCustoms.ini.quorvex-save-Ab12Cd", true, true},
            {".report.txt.quorvex-save-Zz99Yy", true, true},
            {".trade list.csv.quorvex-save-q1W2e3", true, true},
            {".notes.md.quorvex-save-Xx11Yy", true, true},
            {".QuorvexCustoms.ini.quorvex-save-Qq11Ww", false, false},
            {"QuorvexCustoms.ini.backup", true, false},
            {"inventory.txt.backup", true, false},
            {"squads.csv.before", true, false},
            {"report.txt.Zz99Yy", true, false},
            {"QuorvexCustoms.ini.Ab12Cd", true, false},
            {"QuorvexCustoms.ini.bak", true, false},
            {"report.txt.Zz99Y", true, false},
            {".QuorvexCustoms.ini.Zz99Yy", true, false},
            {".squads.csv.before-trade-Winter", true, false},
            {".my-squad-list.Ab3dE9", true, false},
        };
        for (const auto& f : files) {
            QFile file(m_data + QLatin1Char('/') + QLatin1String(f.name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("half");
            file.flush();
            if (f.old)
                QVERIFY(file.setFileTime(anHourAgo, QFileDevice::FileModificationTime));
        }
        {
            TForm1 form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
        }
        for (const auto& f : files)
            QVERIFY2(QFile::exists(m_data + QLatin1Char('/') + QLatin1String(f.name)) != f.removed, f.name);

        TMiniatureData custom;
        custom.ApplicationDirectory = m_data + QLatin1Char('/');
        custom.Name = QStringLiteral("Kholm Sentry");
        QVERIFY(WriteCustomMiniature(&custom));
        for (const char* report : {"inventory.txt", "squads.csv", "report.txt"})
            QVERIFY(SaveReportLines(nullptr, m_data + QLatin1Char('/') + QLatin1String(report), {QStringLiteral("x")}));
        for (const auto& f : files) {
            const QString path = m_data + QLatin1Char('/') + QLatin1String(f.name);
            QVERIFY2(QFile::exists(path) != f.removed, f.name);
            QFile::remove(path);
        }
        for (const char* report : {"inventory.txt", "squads.csv", "report.txt"})
            QFile::remove(m_data + QLatin1Char('/') + QLatin1String(report));
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TstUserWorld)
#include "tst_userworld.moc"
