// A full disk, or a data folder that takes no new file, under every save the
// player makes: the custom wizard, Delete Custom, a report and an export to a
// .reg file. The old file stays byte for byte, nothing says it worked, and
// the player is told why. The same saves go in on a FAT stick, which keeps no
// permissions; the collection store on a full disk or in a read-only folder
// says why it refuses a change and still gives a backup. Run as installed:
// the program folder apart from the data folder and read-only.
#include "collection/ReportSaving.h"
#include "collection/StoredCounts.h"
#include "mainwin/RegistryTransfer.h"
#include "mainwin/mainform.h"
#include "model/CodeTables.h"
#include "model/CustomFiles.h"
#include "model/MiniatureData.h"
#include "model/RegistryFunctions.h"
#include "model/Utilities.h"
#include "platform/files/AtomicFile.h"
#include "platform/widgets/Dialogs.h"
#include "platform/store/RegFile.h"
#include "platform/store/Registry.h"
#include "platform/system/SystemInfo.h"
#include "platform/widgets/TListView.h"
#include "tests/support/CustomRecords.h"
#include "tests/support/PageDriver.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include "tests/support/TestRunner.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <linux/securebits.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QV_UNIT {

using namespace qvtest;

namespace {

const QString kNoSpace = QStringLiteral("There is not enough space on the disk.");
const QString kDenied = QStringLiteral("Access is denied.");

QString resourceText(int id)
{
    QString text;
    LoadResourceString(id, &text);
    return text;
}

// Makes a folder take no new file and keep every name it has, for as long as
// the object lives: its mode bits (555), as a player without the right to
// write it meets it. An administrator, whom mode bits do not stop, gives up
// for the while the rights that pass them by, for this thread and for the
// programs it starts (the registry editor); where the system does not let
// it, the folder is mounted over itself read-only, as a read-only share
// gives it, or else given the immutable mark.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : m_path(QFile::encodeName(path))
    {
        if (::geteuid() != 0) {
            m_how = ::chmod(m_path.constData(), 0555) == 0 ? How::Mode : How::None;
            return;
        }
        if (::chmod(m_path.constData(), 0555) == 0) {
            if (actAsPlayer())
                return;
            ::chmod(m_path.constData(), 0755);
        }
        if (::mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) == 0) {
            if (::mount(nullptr, m_path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) {
                m_how = How::Mount;
                return;
            }
            ::umount2(m_path.constData(), MNT_DETACH);
        }
        if (setImmutable(true))
            m_how = How::Immutable;
    }
    ~ReadOnlyFolder()
    {
        switch (m_how) {
        case How::None: break;
        case How::Mode: ::chmod(m_path.constData(), 0755); break;
        case How::ModeAsPlayer:
            ::syscall(SYS_capset, &m_capHeader, m_caps);
            ::prctl(PR_SET_SECUREBITS, m_secureBits, 0, 0, 0);
            ::chmod(m_path.constData(), 0755);
            break;
        case How::Mount: ::umount2(m_path.constData(), MNT_DETACH); break;
        case How::Immutable: setImmutable(false); break;
        }
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool on() const { return m_how != How::None; }

private:
    enum class How { None, Mode, ModeAsPlayer, Mount, Immutable };

    // Drops the rights that pass mode bits by from this thread's working
    // set (kept, to be taken back), and starts programs without any: an
    // administrator's program then meets the folder as a player does.
    bool actAsPlayer()
    {
        m_capHeader = {_LINUX_CAPABILITY_VERSION_3, 0};
        const int bits = ::prctl(PR_GET_SECUREBITS, 0, 0, 0, 0);
        if (bits < 0 || ::syscall(SYS_capget, &m_capHeader, m_caps) != 0)
            return false;
        m_secureBits = bits;
        if (::prctl(PR_SET_SECUREBITS, bits | SECBIT_NOROOT, 0, 0, 0) != 0)
            return false;
        __user_cap_data_struct dropped[2] = {m_caps[0], m_caps[1]};
        dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        if (::syscall(SYS_capset, &m_capHeader, dropped) != 0) {
            ::prctl(PR_SET_SECUREBITS, m_secureBits, 0, 0, 0);
            return false;
        }
        m_how = How::ModeAsPlayer;
        return true;
    }

    bool setImmutable(bool on) const
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        bool set = false;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            set = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
        return set;
    }

    QByteArray m_path;
    How m_how = How::None;
    __user_cap_header_struct m_capHeader{};
    __user_cap_data_struct m_caps[2]{};
    int m_secureBits = 0;
};

} // namespace

class TstFullDisk : public QObject {
    Q_OBJECT

    QString m_program;
    QString m_data;

    static void answer(int reply)
    {
        qv::DialogScript script;
        script.answerMessage = [reply](const qv::ShownBox&) { return reply; };
        qv::setDialogScript(script);
        qv::clearShownBoxes();
    }

    static bool listed(TForm1& form, const QString& name, int* row = nullptr)
    {
        form.OnCustomsClick();
        for (int i = 0; i < form.TheListView->RowCount(); ++i) {
            TMiniatureData* r = TForm1::RowRecord(form.TheListView->Row(i));
            if (r && r->Name == name) {
                if (row)
                    *row = i;
                return true;
            }
        }
        return false;
    }

    // A custom file of size bytes: the miniature of that name and a comment
    // of the player's that fills the rest.
    QByteArray writeCustomFile(int size, const QString& name = QStringLiteral("Keeper"))
    {
        const QString path = CustomMiniatureFilePath(m_data);
        QFile::remove(path);
        TMiniatureData keeper = qvtest::plainCustom(name, 1);
        keeper.ApplicationDirectory = m_data + QLatin1Char('/');
        if (!WriteCustomMiniature(&keeper))
            return {};
        QFile f(path);
        if (!f.open(QIODevice::ReadWrite | QIODevice::Append))
            return {};
        const QByteArray head = "; notes ";
        f.write(head + QByteArray(std::max<qsizetype>(1, size - f.size() - head.size() - 1), 'n') + "\n");
        f.close();
        return fileBytes(path);
    }

    // The files of the data folder whose names hold name.
    QStringList besides(const QString& name) const
    {
        return QDir(m_data).entryList(QDir::Files | QDir::Hidden).filter(name);
    }

    // Runs the wizard from the main window to Build It.
    static void buildCustom(TForm1& form, const QString& name)
    {
        PageDriver driver({{"TCustomBuilderWizard1", named(name)},
                           {"TCustomBuilderWizard2", next},
                           {"TCustomBuilderWizard3", next},
                           {"TCustomBuilderWizard4", next}});
        form.findChild<QAction*>(QStringLiteral("CustomWizardMMItem"))->trigger();
        QVERIFY(driver.done());
    }

    // Message 2019 as it stands, then the reason, which names the file.
    void checkCustomNotCreated(const QString& reason) const
    {
        const QString notCreated = resourceText(MessageId::CustomNotCreated);
        QVERIFY(!shownTexts().contains(resourceText(MessageId::CustomCreated)));
        QCOMPARE(qv::shownBoxes().size(), 1);
        const QString text = qv::shownBoxes().first().text;
        QVERIFY2(text.startsWith(notCreated + QStringLiteral("\n\n")) && text.endsWith(reason), qPrintable(text));
        QVERIFY(text.contains(QDir::toNativeSeparators(CustomMiniatureFilePath(m_data))));
    }

    static void checkNotDeleted(const QString& reason, const QString& name = QStringLiteral("Keeper"))
    {
        // The question, then what became of the Yes.
        QCOMPARE(qv::shownBoxes().size(), 2);
        QCOMPARE(qv::shownBoxes().first().text, resourceText(MessageId::DeleteCustomQuestion));
        const QString text = qv::shownBoxes().last().text;
        QVERIFY2(text.startsWith(QStringLiteral("The custom miniature \"") + name
                                 + QStringLiteral("\" could not be deleted; it stays in the custom file.\n\n"))
                     && text.endsWith(reason),
                 qPrintable(text));
    }

    // Runs the registry editor on the store at storePath: the export of
    // the inventory to file, or the import of file.
    static RegistryTransferResult runEditor(const QString& storePath, bool exporting, const QString& file)
    {
        RegistryTransferOptions options;
        options.Editor = qEnvironmentVariable("QUORVEX_BIN_DIR", QCoreApplication::applicationDirPath()) + "/regedit";
        const QByteArray storeVariable = qgetenv("QUORVEX_REGISTRY");
        qputenv("QUORVEX_REGISTRY", QFile::encodeName(storePath));
        const RegistryTransferResult result =
            exporting ? ExportRegistryFile(1, file, options) : ImportRegistryFile(file, options);
        qputenv("QUORVEX_REGISTRY", storeVariable);
        return result;
    }

    // The backup holds the count the store had.
    static void checkBackup(const QString& backup)
    {
        const QByteArray bytes = fileBytes(backup);
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
        QVERIFY2(text.contains("[HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Inventory\\Calderune]\r\n\"7\"=dword:00000003"),
                 qPrintable(text));
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString work = qEnvironmentVariable("QUORVEX_TEST_WORKDIR", QDir::tempPath() + "/qv-fulldisk");
        m_program = work + "/program";
        if (QFileInfo::exists(m_program))
            QFile::setPermissions(m_program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir(m_program).removeRecursively();
        QVERIFY(QDir().mkpath(m_program));
        QVERIFY(QFile::setPermissions(m_program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        qunsetenv("QUORVEX_APPDIR");
        qv::setProgramDirectoryForTests(m_program);
        m_data = qv::userDataDirectory();
        QVERIFY(QDir().mkpath(m_data));
        QVERIFY(QDir(m_data).absolutePath() != QDir(m_program).absolutePath());
    }

    void cleanupTestCase()
    {
        QFile::remove(CustomMiniatureFilePath(m_data));
        qv::setAtomicWriteFault({});
        QFile::setPermissions(m_program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qv::setProgramDirectoryForTests(QString());
    }

    void init()
    {
        QFile::remove(CustomMiniatureFilePath(m_data));
        qv::setAtomicWriteFault({});
        qv::setDialogScript({});
        qv::clearShownBoxes();
    }

    // The disk fills as the new file is flushed, where a small file's bytes
    // are first handed to the disk.
    void everySaveOnAFullDisk_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<int>("size");
        for (const char* caller : {"custom wizard", "Delete Custom", "report", "registry export"})
            for (const int size : {2048, 15000, 20000})
                QTest::newRow(QByteArray(caller) + ", " + QByteArray::number(size) + " bytes") << caller << size;
    }
    void everySaveOnAFullDisk()
    {
        QFETCH(QString, caller);
        QFETCH(int, size);
        QString target;
        QByteArray old;
        if (caller == "custom wizard" || caller == "Delete Custom") {
            target = CustomMiniatureFilePath(m_data);
            old = writeCustomFile(size);
        } else {
            target = m_data + (caller == "report" ? "/trade list.txt" : "/Quorvex Inventory.reg");
            old = QByteArray(size, 'o');
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        QVERIFY(!old.isEmpty());
        const QStringList filesBefore = besides(QFileInfo(target).fileName());
        const auto fullDisk = [] {
            qv::setAtomicWriteFault([](qv::AtomicWriteStep step, int) {
                return step == qv::AtomicWriteStep::Sync ? ENOSPC : 0;
            });
        };

        if (caller == "custom wizard") {
            TForm1 form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            qv::clearShownBoxes();
            fullDisk();
            buildCustom(form, QStringLiteral("Tallow Scout"));
            qv::setAtomicWriteFault({});
            checkCustomNotCreated(kNoSpace);
            QVERIFY(!listed(form, QStringLiteral("Tallow Scout")));
            QVERIFY(listed(form, QStringLiteral("Keeper")));
        } else if (caller == "Delete Custom") {
            TForm1 form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            int row = -1;
            QVERIFY(listed(form, QStringLiteral("Keeper"), &row));
            form.TheListView->SelectAndFocus(row);
            answer(qv::IdYes);
            fullDisk();
            form.DeleteCustom();
            qv::setAtomicWriteFault({});
            checkNotDeleted(kNoSpace);
            QVERIFY(listed(form, QStringLiteral("Keeper")));
        } else if (caller == "report") {
            fullDisk();
            QVERIFY(!SaveReportLines(nullptr, target, QStringList(size / 20, QString(18, QLatin1Char('r')))));
            qv::setAtomicWriteFault({});
            QCOMPARE(shownTexts(), QStringList{resourceText(MessageId::FileOpenError) + ": " + kNoSpace});
        } else {
            QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, "Software\\Quorvex\\Inventory\\Calderune", "7", 3));
            fullDisk();
            QString error;
            const qv::RegFileStatus status = qv::exportRegFile(
                qv::RegistryStore::instance(), target, "HKEY_LOCAL_MACHINE\\Software\\Quorvex\\Inventory", &error);
            qv::setAtomicWriteFault({});
            QCOMPARE(status, qv::RegFileWriteFault);
            QVERIFY2(error.endsWith(kNoSpace), qPrintable(error));
        }
        QVERIFY(fileBytes(target) == old);
        QCOMPARE(besides(QFileInfo(target).fileName()), filesBefore);
        QFile::remove(target);
    }

    // A data folder that takes no new file: the custom file cannot be
    // replaced, so a new custom is not created and Delete Custom keeps the
    // miniature, and each says why after the player's Build It or Yes.
    void readOnlyDataFolder()
    {
        // A name with what a message's own placeholders look like.
        const QString name = QStringLiteral("Keeper %1 of %2 [İstır] ß");
        const QByteArray old = writeCustomFile(2048, name);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ReadOnlyFolder readOnly(m_data);
        if (!readOnly.on())
            QSKIP("the data folder cannot be made read-only here");

        qv::clearShownBoxes();
        buildCustom(form, QStringLiteral("Tallow Scout"));
        checkCustomNotCreated(kDenied);

        int row = -1;
        QVERIFY(listed(form, name, &row));
        form.TheListView->SelectAndFocus(row);
        answer(qv::IdYes);
        form.DeleteCustom();
        checkNotDeleted(kDenied, name);
        QVERIFY(listed(form, name));
        QVERIFY(fileBytes(CustomMiniatureFilePath(m_data)) == old);
    }

    // A report and an export through the registry editor to a real disk
    // that is full, where the system lets a test mount a small one.
    void realFullDisk()
    {
        const QString disk = m_data + "/small disk";
        const SmallDisk small(disk, 128);
        if (!small.mounted())
            QSKIP("no small file system can be mounted here");
        const QString report = disk + "/inventory.txt";
        const QString exported = disk + "/Quorvex Inventory.reg";
        for (const QString& path : {report, exported}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(15000, 'o'));
        }
        QVERIFY(small.fill());

        QVERIFY(!SaveReportLines(nullptr, report, {QStringLiteral("Kholm Sentry  23")}));
        QCOMPARE(shownTexts(), QStringList{resourceText(MessageId::FileOpenError) + ": " + kNoSpace});

        QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, "Software\\Quorvex\\Inventory\\Calderune", "7", 3));
        RegistryTransferOptions options;
        options.Editor = qEnvironmentVariable("QUORVEX_BIN_DIR", QCoreApplication::applicationDirPath()) + "/regedit";
        const RegistryTransferResult result = ExportRegistryFile(1, exported, options);
        QVERIFY(!result.Succeeded());
        QVERIFY2(result.Message.contains(kNoSpace), qPrintable(result.Message));

        for (const QString& path : {report, exported})
            QVERIFY(fileBytes(path) == QByteArray(15000, 'o'));
        QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    // A report and an export through the registry editor over the files
    // they wrote before on a FAT stick, which keeps no permissions.
    void savesOnAFatStick()
    {
        const QString stick = m_data + "/fat stick";
        const FatDisk fat(stick, 8192);
        if (!fat.mounted())
            QSKIP(qPrintable("no FAT file system can be mounted here: " + fat.why()));
        const QString report = stick + "/inventory.txt";
        const QString exported = stick + "/Quorvex Inventory.reg";
        QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, "Software\\Quorvex\\Inventory\\Calderune", "7", 3));
        RegistryTransferOptions options;
        options.Editor = qEnvironmentVariable("QUORVEX_BIN_DIR", QCoreApplication::applicationDirPath()) + "/regedit";
        for (int save = 0; save < 2; ++save) {
            qv::clearShownBoxes();
            QVERIFY(SaveReportLines(nullptr, report, {QStringLiteral("Kholm Sentry  %1").arg(save)}));
            QCOMPARE(shownTexts(), QStringList());
            const RegistryTransferResult result = ExportRegistryFile(1, exported, options);
            QVERIFY2(result.Succeeded(), qPrintable(result.Message));
        }
        QVERIFY(fileBytes(report).startsWith("Kholm Sentry  1"));
        checkBackup(exported);
        QCOMPARE(QDir(stick).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // The collection store on a real disk that fills: a count the player
    // changes is refused in the words the file saves use, and so is the
    // store's next opening, though a backup of it can still be taken; once
    // there is room again it is written.
    void storeOnAFullDisk()
    {
        const QString disk = m_data + "/store disk";
        const SmallDisk small(disk, 256);
        if (!small.mounted())
            QSKIP("no small file system can be mounted here");
        qv::RegistryStore& registry = qv::RegistryStore::instance();
        const QString home = registry.path();
        const QString key = QStringLiteral("Software\\Quorvex\\Inventory\\Calderune");
        QVERIFY(registry.reopen(disk + "/registry.db"));
        QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, key, "7", 3));
        QVERIFY(registry.reopen(home));
        QVERIFY(small.fill());
        // The program starts on the full disk.
        QVERIFY(!registry.reopen(disk + "/registry.db"));
        QVERIFY2(registry.lastError().endsWith(": " + kNoSpace), qPrintable(registry.lastError()));
        // A backup can still be taken.
        const QString backup = m_data + "/Quorvex Inventory.reg";
        const RegistryTransferResult exported = runEditor(disk + "/registry.db", true, backup);
        QVERIFY2(exported.Succeeded(), qPrintable(exported.Message));
        checkBackup(backup);
        QFile::remove(backup);

        // It was open when the disk filled.
        QVERIFY(QFile::remove(disk + "/filler"));
        QVERIFY(registry.reopen(disk + "/registry.db"));
        QVERIFY(small.fill());
        int written = 0;
        while (written < 100 && RegWriteDword(HKEY_LOCAL_MACHINE, key, QString::number(100 + written), 1))
            ++written;
        QVERIFY(written < 100);
        ShowCountNotSaved(nullptr, QStringLiteral("Kholm Sentry"), 3);
        const QString shown = shownTexts().value(0);
        QVERIFY2(shown.endsWith("\n\n" + kNoSpace), qPrintable(shown));

        QVERIFY(QFile::remove(disk + "/filler"));
        QVERIFY(registry.reopen(disk + "/registry.db"));
        QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, key, "8", 5));
        qv::RegValue value;
        QVERIFY(registry.readValue(key, "7", &value));
        QCOMPARE(value.data, qv::regDwordData(3));
        QVERIFY(registry.reopen(home));
    }

    // The store's folder takes no new file (a read-only medium): the player
    // can still take a backup of it, which changes nothing there; an import,
    // which must write, says why it cannot.
    void exportFromReadOnlyStoreFolder()
    {
        const QString folder = m_data + "/kept store";
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        qv::RegistryStore& registry = qv::RegistryStore::instance();
        const QString home = registry.path();
        QVERIFY(registry.reopen(folder + "/registry.db"));
        QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, "Software\\Quorvex\\Inventory\\Calderune", "7", 3));
        // The program is closed: nothing but the store's file is left there.
        QVERIFY(registry.reopen(home));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"registry.db"});
        const QByteArray stored = fileBytes(folder + "/registry.db");
        const QString backup = m_data + "/Quorvex Inventory.reg";
        QFile::remove(backup);

        RegistryTransferResult exported, imported;
        {
            ReadOnlyFolder readOnly(folder);
            if (!readOnly.on())
                QSKIP("the folder cannot be made read-only here: neither its mode, nor a read-only mount of it, nor its immutable mark can be set");
            exported = runEditor(folder + "/registry.db", true, backup);
            imported = runEditor(folder + "/registry.db", false, backup);
        }
        QVERIFY2(exported.Succeeded(), qPrintable(exported.Message));
        checkBackup(backup);
        QVERIFY(!imported.Succeeded());
        QVERIFY2(imported.Message.contains(kDenied), qPrintable(imported.Message));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"registry.db"});
        QVERIFY(fileBytes(folder + "/registry.db") == stored);
        QFile::remove(backup);
        QVERIFY(QDir(folder).removeRecursively());
    }

    // A program killed with writes still in the store's log leaves the log
    // beside the store. On a read-only medium the export must still give
    // those writes, or say it cannot read the store: a backup that leaves
    // them out without a word would pass for whole.
    void exportOfAStoreKilledWithWritesInItsLog()
    {
        const QString live = m_data + "/live store";
        const QString disk = m_data + "/killed store";
        QDir(live).removeRecursively();
        QVERIFY(QDir().mkpath(live));
        const SmallDisk medium(disk, 1024);
        if (!medium.mounted())
            QSKIP("no small file system can be mounted here");
        qv::RegistryStore& registry = qv::RegistryStore::instance();
        const QString home = registry.path();
        // The files as a kill would leave them: the store's file as it was
        // before the write, the write in the log only.
        const QString sets = QStringLiteral("Software\\Quorvex\\Inventory\\");
        QVERIFY(registry.reopen(live + "/registry.db"));
        QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, sets + "Pellaric", "2", 1));
        QVERIFY(registry.reopen(home));
        QVERIFY(QFile::copy(live + "/registry.db", disk + "/registry.db"));
        QVERIFY(registry.reopen(live + "/registry.db"));
        QVERIFY(RegWriteDword(HKEY_LOCAL_MACHINE, sets + "Calderune", "7", 3));
        QVERIFY(QFile::copy(live + "/registry.db-wal", disk + "/registry.db-wal"));
        QVERIFY(registry.reopen(home));
        QVERIFY(medium.makeReadOnly());
        const QString backup = m_data + "/Quorvex Inventory.reg";
        QFile::remove(backup);

        const RegistryTransferResult exported = runEditor(disk + "/registry.db", true, backup);
        if (exported.Succeeded()) {
            checkBackup(backup);
        } else {
            QVERIFY2(!QFile::exists(backup), qPrintable(exported.Message));
        }
        QFile::remove(backup);
        QVERIFY(QDir(live).removeRecursively());
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TstFullDisk)
#include "tst_fulldisk.moc"
