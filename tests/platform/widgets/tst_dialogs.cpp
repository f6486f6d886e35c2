#include "platform/widgets/Dialogs.h"
#include "platform/app/QvApplication.h"
#include "platform/store/Registry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using namespace qv;

namespace {

// Throws from its event handler, as a faulty slot or handler would.
class Thrower : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error(what);
        if (e->type() == QEvent::User + 1)
            throw 42;
        return QObject::event(e);
    }
    std::string what;
};

// How many locks this process holds on the file, as the kernel lists them.
int locksHeldOn(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray inode = ":" + QByteArray::number(qulonglong(st.st_ino)) + " ";
    const QByteArray pid = " " + QByteArray::number(qlonglong(::getpid())) + " ";
    int held = 0;
    for (const QByteArray& line : locks.readAll().split('\n'))
        held += line.contains(inode) && line.contains(pid) ? 1 : 0;
    return held;
}

// Waits until the real file dialog lists at least `files` entries of
// `folder`, each with its type: Qt's own provider has read them then, and
// drawn their pictures.
bool listedWithTypes(QFileDialog* dialog, const QString& folder, int files)
{
    auto* model = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
    if (!model)
        return false;
    return QTest::qWaitFor([&] {
        const QModelIndex root = model->index(folder);
        if (model->rowCount(root) < files)
            return false;
        for (int row = 0; row < model->rowCount(root); ++row)
            if (model->index(row, 2, root).data().toString().isEmpty())
                return false;
        return true;
    });
}

// The export dialog's options, starting in `folder`.
FileDialogOptions exportOptions(const QString& folder)
{
    FileDialogOptions options;
    options.title = QStringLiteral("Astravel\u00AE Miniature Export Data File");
    options.directory = folder;
    options.filter = QStringLiteral("Data|*.reg|All Files|*.*");
    options.defaultSuffix = QStringLiteral("reg");
    options.pathMustExist = true;
    return options;
}

// Where a key the player presses goes: the list popped up, while one is
// open, else the widget with the focus.
QWidget* keyReceiver()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::focusWidget();
}

bool popupShown()
{
    QWidget* popup = QApplication::activePopupWidget();
    return popup && popup->isVisible();
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        setDialogScript(DialogScript());
        clearShownBoxes();
    }

    void cleanup()
    {
        clearDialogScript();
        clearShownBoxes();
    }

    void filterConversion_data()
    {
        QTest::addColumn<QString>("windows");
        QTest::addColumn<QString>("qt");
        QTest::newRow("export and import")
            << QStringLiteral("Astravel\u00AE Miniature Data Files |*.reg;*.txt|All Files|*.*")
            << QStringLiteral("Astravel\u00AE Miniature Data Files (*.reg *.txt);;All Files (*)");
        QTest::newRow("one pair") << "Text Files|*.txt" << "Text Files (*.txt)";
        QTest::newRow("blanks and empty patterns") << "Pictures| *.jpg ; ;*.jpeg" << "Pictures (*.jpg *.jpeg)";
        QTest::newRow("label without patterns") << "Text|*.txt|Dangling" << "Text (*.txt)";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("label naming its patterns")
            << "Text Files (*.txt)|*.txt|All Files|*.*" << "Text Files (*.txt);;All Files (*)";
    }

    void filterConversion()
    {
        QFETCH(QString, windows);
        QFETCH(QString, qt);
        QCOMPARE(qtFileFilter(windows), qt);
    }

    // A dialog that names no folder starts in the user's home, then in the
    // folder of the file last chosen; one that names a folder starts there.
    void fileDialogsStartWhereThePlayerWas()
    {
        DialogScript script;
        QString chosen;
        script.answerFile = [&chosen](const ShownBox&) { return chosen.isEmpty() ? QStringList() : QStringList{chosen}; };
        setDialogScript(script);
        FileDialogOptions report;
        report.defaultSuffix = QStringLiteral("txt");
        const QString scratch = QDir::temp().filePath(QStringLiteral("qv-dialog-folder"));
        saveFileName(nullptr, report);   // cancelled: nothing remembered
        chosen = scratch + QStringLiteral("/squad");
        QCOMPARE(saveFileName(nullptr, report), scratch + QStringLiteral("/squad.txt"));
        chosen.clear();
        FileDialogOptions picture;
        picture.directory = QStringLiteral(".");
        openFileNames(nullptr, picture);
        FileDialogOptions named;
        named.directory = QStringLiteral("/srv/maps");
        openFileNames(nullptr, named);
        const QList<ShownBox> shown = shownBoxes();
        QCOMPARE(shown.size(), 4);
        QVERIFY(shown[0].fileOptions.directory == QDir::homePath() || shown[0].fileOptions.directory == scratch);
        QCOMPARE(shown[1].fileOptions.directory, shown[0].fileOptions.directory);
        QCOMPARE(shown[2].fileOptions.directory, scratch);
        QCOMPARE(shown[3].fileOptions.directory, QStringLiteral("/srv/maps"));
        QCOMPARE(startFolder(), scratch);
    }

    // A name given without a folder is a file of the folder the dialog
    // shows: the one it names, or the folder of the file it suggests.
    void bareNamesLandInTheShownFolder_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        const QString temp = QDir::tempPath();
        QTest::newRow("folder") << temp << "squad" << temp + "/squad.txt";
        QTest::newRow("suggested file") << temp + "/QuorvexInventory.reg" << "mine.txt" << temp + "/mine.txt";
        QTest::newRow("deeper name") << temp << "reports/squad" << temp + "/reports/squad.txt";
        QTest::newRow("whole path") << temp << "/srv/squad.txt" << "/srv/squad.txt";
        // What a player types stays as typed: placeholders, letters that fold
        // unlike ASCII, brackets and a line break are parts of the name.
        const QString typed = QStringLiteral("Rapor %2 [ı] %1\nİß");
        QTest::newRow("player's name") << temp << typed << temp + QLatin1Char('/') + typed + QStringLiteral(".txt");
    }

    void bareNamesLandInTheShownFolder()
    {
        QFETCH(QString, directory);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        DialogScript script;
        script.answerFile = [&typed](const ShownBox&) { return QStringList{typed}; };
        setDialogScript(script);
        FileDialogOptions options;
        options.directory = directory;
        options.defaultSuffix = QStringLiteral("txt");
        QCOMPARE(saveFileName(nullptr, options), saved);
    }

    // A dialog open on the folder of the registry store lists the store's
    // files without opening them: closing a file the process also has open
    // would drop the store's locks, and the registry editor would then take
    // the store for closed and fold its journal away under it.
    void fileDialogLeavesTheStoresLocks()
    {
        clearDialogScript();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        RegistryStore store(folder.filePath(QStringLiteral("registry.db")));
        QVERIFY(store.createKey(QStringLiteral("Software\\Quorvex\\Lock")));
        const QString shared = store.path() + QStringLiteral("-shm");
        QVERIFY2(locksHeldOn(shared) > 0, "the store holds no lock on its shared-memory file");

        bool listed = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            listed = listedWithTypes(dialog, folder.path(), 3);
            QTest::qWait(200);   // the gatherer's last files
            dialog->reject();
        });
        FileDialogOptions options;
        options.directory = folder.path();
        options.filter = QStringLiteral("All Files|*.*");
        QVERIFY(openFileNames(nullptr, options).isEmpty());
        QVERIFY(listed);
        QVERIFY2(locksHeldOn(shared) > 0, "the dialog dropped the store's locks");
    }

    // A run of the tests leaves the caller's home as it was: the file dialog
    // keeps its history of the scratch folders it was shown in the run's own
    // settings, not in the caller's.
    void fileDialogKeepsItsHistoryInTheRun()
    {
        clearDialogScript();
        const QFileInfo callers(QDir::homePath() + QStringLiteral("/.config/QtProject.conf"));
        const bool existed = callers.exists();
        const QDateTime changed = existed ? callers.lastModified() : QDateTime();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        FileDialogOptions options;
        options.directory = folder.path();
        options.filter = QStringLiteral("All Files|*.*");
        QVERIFY(openFileNames(nullptr, options).isEmpty());
        const QFileInfo after(callers.filePath());
        QCOMPARE(after.exists(), existed);
        if (existed)
            QCOMPARE(after.lastModified(), changed);
        const QString run = qEnvironmentVariable("QUORVEX_TEST_RUN");
        QVERIFY2(!run.isEmpty() && QFile::exists(run + QStringLiteral("/config/QtProject.conf")), qPrintable(run));
    }

    // The real dialogs, opened and closed, print no warning: every folder and
    // file they list has a picture to draw.
    void realFileDialogsWarnOfNothing_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save") << true;
        QTest::newRow("open") << false;
    }

    void realFileDialogsWarnOfNothing()
    {
        QFETCH(bool, save);
        clearDialogScript();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile file(folder.filePath(QStringLiteral("report.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        static QStringList warnings;
        static QtMessageHandler earlier = nullptr;
        warnings.clear();
        earlier = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            // (The offscreen platform's word on what it cannot do is not ours.)
            if (type != QtDebugMsg && type != QtInfoMsg && !text.startsWith(QLatin1String("This plugin does not support")))
                warnings << text;
            if (earlier)
                earlier(type, context, text);
        });
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = listedWithTypes(dialog, folder.path(), 1);
            dialog->reject();
        });
        FileDialogOptions options;
        options.title = QStringLiteral("Astravel\u00AE Mercavia Data File");
        options.directory = folder.path();
        options.filter = QStringLiteral("Astravel\u00AE Mercavia Data Files (*.txt)|*.txt|All Files|*.*");
        options.defaultSuffix = QStringLiteral("txt");
        if (save)
            QVERIFY(saveFileName(nullptr, options).isEmpty());
        else
            QVERIFY(openFileNames(nullptr, options).isEmpty());
        qInstallMessageHandler(earlier);
        QVERIFY(shown);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    // The real save dialog refuses a name in a folder that does not exist
    // before it closes: it says so over itself and stays open, and the name
    // in a folder that exists then closes it.
    void realSaveDialogRefusesAMissingFolder()
    {
        clearDialogScript();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString missing = folder.filePath(QStringLiteral("gone %1/export.reg"));
        const QString good = folder.filePath(QStringLiteral("export.reg"));
        QString warned;
        bool stayedOpen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            if (!name)
                return;
            QTimer::singleShot(0, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    warned = box->text();
                    box->accept();
                }
            });
            // (The dialog's button: accept is public on a dialog.)
            QDialog* asDialog = dialog;
            name->setText(missing);
            asDialog->accept();
            stayedOpen = dialog->isVisible();
            name->setText(good);
            asDialog->accept();
        });
        const FileDialogOptions options = exportOptions(folder.path());
        QCOMPARE(saveFileName(nullptr, options), good);
        QVERIFY(stayedOpen);
        QVERIFY2(warned.contains(QFileInfo(missing).absolutePath() + QStringLiteral(" does not exist")),
                 qPrintable(warned));
    }

    // A folder typed without a file name is never saved as a file named
    // after the suffix alone ("<folder>/.reg"): the dialog opens a folder
    // that is there and asks again, and refuses one that is not by the
    // folder's own name.
    void typedFolderIsOpenedOrRefusedByName_data()
    {
        QTest::addColumn<bool>("real");
        QTest::newRow("scripted") << false;
        QTest::newRow("real dialog") << true;
    }

    void typedFolderIsOpenedOrRefusedByName()
    {
        QFETCH(bool, real);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Reports [%1] ı")));
        const QString sub = folder.filePath(QStringLiteral("Reports [%1] ı"));
        // Typed in turn: a folder that is not there, one that is (opened),
        // then a name in it.
        const QStringList typed{QStringLiteral("gone %2/"), QStringLiteral("Reports [%1] ı/"),
                                QStringLiteral("squad")};
        QStringList warned;
        QStringList shownFolders;
        int asked = 0;   // outlives the script that counts on it
        // Answers the refusal boxes as they come (a timer of this test's
        // own: nothing is left armed for the next).
        QTimer answer;
        QTimer driver;
        if (real) {
            clearDialogScript();
            QObject::connect(&answer, &QTimer::timeout, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    warned << box->text();
                    box->accept();
                }
            });
            answer.start(10);
            driver.setSingleShot(true);
            QObject::connect(&driver, &QTimer::timeout, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
                if (!name)
                    return;
                QDialog* asDialog = dialog;
                for (const QString& text : typed) {
                    shownFolders << dialog->directory().absolutePath();
                    name->setText(text);
                    asDialog->accept();
                    if (!dialog->isVisible())
                        break;
                }
                if (dialog->isVisible())
                    dialog->reject();
            });
            driver.start(0);
        } else {
            DialogScript script;
            script.answerFile = [&](const ShownBox& box) {
                shownFolders << box.fileOptions.directory;
                return QStringList{typed.value(asked++)};
            };
            setDialogScript(script);
        }
        const FileDialogOptions options = exportOptions(folder.path());
        const QString saved = saveFileName(nullptr, options);
        if (!real)
            for (const ShownBox& box : shownBoxes())
                if (box.kind == QLatin1String("message"))
                    warned << box.text;
        QCOMPARE(saved, sub + QStringLiteral("/squad.reg"));
        QCOMPARE(shownFolders, (QStringList{folder.path(), folder.path(), sub}));
        QCOMPARE(warned, QStringList{QStringLiteral("The folder %1 does not exist.\nPlease check the folder name "
                                                    "and try again.")
                                         .arg(folder.filePath(QStringLiteral("gone %2")))});
    }

    // A folder's name typed key by key has the dialog's name completer pop
    // up its list under the box, as it does for a player; one Enter then
    // opens the folder (never gives back a file named after it) and empties
    // the box, and one Enter on a file name in it closes the dialog with
    // that file.
    void typedFolderOpensAtOneEnter_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("suffix");     // the dialog's default suffix
        QTest::addColumn<QString>("file");       // typed in the folder opened
        QTest::addColumn<QString>("returned");   // the name the dialog gives back
        QTest::newRow("open") << false << QStringLiteral("txt") << QStringLiteral("squad.txt")
                              << QStringLiteral("squad.txt");
        QTest::newRow("open, no default suffix") << false << QString() << QStringLiteral("squad.txt")
                                                 << QStringLiteral("squad.txt");
        QTest::newRow("save") << true << QStringLiteral("reg") << QStringLiteral("new squad")
                              << QStringLiteral("new squad.reg");
    }

    void typedFolderOpensAtOneEnter()
    {
        QFETCH(bool, save);
        QFETCH(QString, suffix);
        QFETCH(QString, file);
        QFETCH(QString, returned);
        clearDialogScript();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString sub = folder.filePath(QStringLiteral("Reports"));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Reports")));
        QFile inside(sub + QStringLiteral("/squad.txt"));
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.close();
        QStringList found;
        QTimer driver;
        driver.setSingleShot(true);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            auto* model = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
            if (!name || !model) {
                found << QStringLiteral("no file dialog");
                return;
            }
            // As the player finds it: active, the folder listed, the name box
            // taking the keys.
            dialog->activateWindow();
            name->setFocus();
            if (!QTest::qWaitFor([&] {
                    return dialog->isActiveWindow() && name->hasFocus()
                        && model->rowCount(model->index(folder.path())) > 0;
                }, 5000))
                found << QStringLiteral("the dialog was not shown active with its folder listed");
            const auto typeAndEnter = [&](const QString& text, bool popsUp) {
                for (const QChar c : text)
                    QTest::keyClicks(keyReceiver(), QString(c));
                if (popsUp && !QTest::qWaitFor([] { return popupShown(); }, 5000))
                    found << QStringLiteral("no list of names popped up under \"%1\"").arg(text);
                QTest::keyClick(keyReceiver(), Qt::Key_Return);
            };
            typeAndEnter(QStringLiteral("Reports"), true);
            if (!dialog->isVisible()) {
                found << QStringLiteral("the dialog closed at the folder's name");
                return;
            }
            if (!QTest::qWaitFor([&] { return dialog->directory().absolutePath() == sub; }, 2000))
                found << QStringLiteral("the folder shown after one Enter: %1 (the box: \"%2\")")
                             .arg(dialog->directory().absolutePath(), name->text());
            else
                typeAndEnter(file, false);
            if (!QTest::qWaitFor([&] { return !dialog->isVisible(); }, 2000)) {
                found << QStringLiteral("the dialog stayed open at \"%1\"").arg(name->text());
                dialog->reject();
            }
        });
        driver.start(0);
        FileDialogOptions options = exportOptions(folder.path());
        if (!save)
            options.filter = QStringLiteral("Text|*.txt|All Files|*.*");
        options.defaultSuffix = suffix;
        const QStringList chosen = save ? QStringList{saveFileName(nullptr, options)} : openFileNames(nullptr, options);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QCOMPARE(chosen, QStringList{sub + QLatin1Char('/') + returned});
    }

    // A box is as wide as its caption needs, so that the window manager
    // shows the caption whole above a short message: written bold, with
    // the room of the title bar's icon and buttons beside it.
    void messageBoxIsWideEnoughForItsCaption()
    {
        clearDialogScript();
        const QString caption = QStringLiteral("Astravel\u00AE Miniatures Import Data File");
        int width = 0;
        int needed = 0;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            QFont bold = box->font();
            bold.setBold(true);
            needed = QFontMetrics(bold).horizontalAdvance(caption) + 100;
            width = box->width();
            box->accept();
        });
        closer.start(10);
        messageBox(nullptr, QStringLiteral("The folder /x does not exist."), caption, MbOk | MbIconWarning);
        closer.stop();
        QVERIFY(needed > 100);
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 px wide, caption needs %2").arg(width).arg(needed)));
    }

    // The store's own files are refused wherever a dialog offers them, with
    // a word why: reading one would drop the store's locks as above.
    void storeFilesAreRefused()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString store = folder.filePath(QStringLiteral("registry.db"));
        const QByteArray before = qgetenv("QUORVEX_REGISTRY");
        qputenv("QUORVEX_REGISTRY", QFile::encodeName(store));
        QString chosen;
        DialogScript script;
        script.answerFile = [&chosen](const ShownBox&) { return QStringList{chosen}; };
        setDialogScript(script);
        FileDialogOptions options;
        for (const QString& name : {QStringLiteral("registry.db"), QStringLiteral("registry.db-wal"),
                                    QStringLiteral("registry.db-shm")}) {
            chosen = folder.filePath(name);
            clearShownBoxes();
            QVERIFY2(openFileNames(nullptr, options).isEmpty(), qPrintable(name));
            QCOMPARE(shownBoxes().size(), 2);
            QVERIFY(shownBoxes().at(1).text.contains(QStringLiteral("collection store")));
        }
        chosen = folder.filePath(QStringLiteral("registry %2 \u0131.reg"));   // beside it, not it
        QCOMPARE(openFileNames(nullptr, options), QStringList{chosen});
        options.defaultSuffix = QStringLiteral("db");
        chosen = folder.filePath(QStringLiteral("registry"));   // becomes registry.db when saved
        QVERIFY(saveFileName(nullptr, options).isEmpty());
        if (before.isNull())
            qunsetenv("QUORVEX_REGISTRY");
        else
            qputenv("QUORVEX_REGISTRY", before);
    }

    void messageBoxDefaults_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("answer");
        QTest::newRow("error") << 16 << int(IdOk);
        QTest::newRow("warning") << 48 << int(IdOk);
        QTest::newRow("question yes/no, no default") << 308 << int(IdNo);
        QTest::newRow("failure notice") << 304 << int(IdOk);
        QTest::newRow("success notice") << 320 << int(IdOk);
        QTest::newRow("ok/cancel") << 1 << int(IdOk);
        QTest::newRow("yes/no/cancel") << 3 << int(IdCancel);
    }

    void messageBoxDefaults()
    {
        QFETCH(int, flags);
        QFETCH(int, answer);
        QCOMPARE(messageBox(nullptr, "Proceed?", QString(), flags), answer);
        const QList<ShownBox> shown = shownBoxes();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, QString("message"));
        QCOMPARE(shown.first().text, QString("Proceed?"));
        QCOMPARE(shown.first().caption, QStringLiteral("Astravel\u00AE Zido Vorared"));
        QCOMPARE(shown.first().flags, flags);
    }

    void scriptAnswers()
    {
        DialogScript script;
        script.answerMessage = [](const ShownBox& box) { return box.text.contains("delete") ? IdYes : IdNo; };
        setDialogScript(script);
        QCOMPARE(messageBox(nullptr, "This will delete it", "Own caption", 308), int(IdYes));
        QCOMPARE(messageBox(nullptr, "Keep it", "Own caption", 308), int(IdNo));
        beep();
        const QList<ShownBox> shown = shownBoxes();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0).caption, QString("Own caption"));
        QCOMPARE(shown.at(2).kind, QString("beep"));
        QVERIFY(dialogScriptActive());
        clearDialogScript();
        QVERIFY(!dialogScriptActive());
    }

    void fileDialogs()
    {
        FileDialogOptions options;
        options.title = "Astravel\u00AE Miniature Export Data File";
        options.filter = "Data|*.reg|All Files|*.*";
        options.defaultSuffix = "reg";
        QCOMPARE(saveFileName(nullptr, options), QString());   // cancelled by default

        QStringList answer{"/tmp/inventory"};
        DialogScript script;
        script.answerFile = [&answer](const ShownBox&) { return answer; };
        setDialogScript(script);
        QCOMPARE(saveFileName(nullptr, options), QString("/tmp/inventory.reg"));
        answer = {"/tmp/inventory.txt"};
        QCOMPARE(saveFileName(nullptr, options), QString("/tmp/inventory.txt"));
        answer = {"/tmp/a.reg", "/tmp/b.reg"};
        options.multiSelect = true;
        QCOMPARE(openFileNames(nullptr, options), answer);

        const QList<ShownBox> shown = shownBoxes();
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown.at(0).kind, QString("save"));
        QCOMPARE(shown.at(3).kind, QString("open"));
        QCOMPARE(shown.at(3).text, options.title);
        QCOMPARE(shown.at(3).fileOptions.filter, options.filter);
        QVERIFY(shown.at(3).fileOptions.multiSelect);
    }

    // The real box, answered by clicking: icon, buttons and default button
    // follow the flags.
    void realMessageBox_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("defaultButton");
        QTest::addColumn<int>("answer");    // of clicking the default button
        QTest::newRow("error") << 16 << int(QMessageBox::Critical) << QStringList{"OK"} << "OK" << int(IdOk);
        QTest::newRow("warning") << 48 << int(QMessageBox::Warning) << QStringList{"OK"} << "OK" << int(IdOk);
        QTest::newRow("question") << 308 << int(QMessageBox::Warning) << QStringList{"Yes", "No"} << "No"
                                  << int(IdNo);
        QTest::newRow("failure notice") << 304 << int(QMessageBox::Warning) << QStringList{"OK"} << "OK"
                                        << int(IdOk);
        QTest::newRow("success notice") << 320 << int(QMessageBox::Information) << QStringList{"OK"} << "OK"
                                        << int(IdOk);
    }

    void realMessageBox()
    {
        QFETCH(int, flags);
        QFETCH(int, icon);
        QFETCH(QStringList, buttons);
        QFETCH(QString, defaultButton);
        QFETCH(int, answer);
        clearDialogScript();

        int seenIcon = -1;
        QString seenTitle;
        QString seenText;
        QStringList seenButtons;
        QString seenDefault;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seenIcon = box->icon();
            seenTitle = box->windowTitle();
            seenText = box->text();
            for (QAbstractButton* b : box->buttons())
                seenButtons << b->text().remove('&');
            if (box->defaultButton())
                seenDefault = box->defaultButton()->text().remove('&');
            if (box->defaultButton())
                box->defaultButton()->click();
            else
                box->reject();
        });
        const int result = messageBox(nullptr, "<b>not html</b>", QString(), flags);
        QCOMPARE(seenIcon, icon);
        QCOMPARE(seenTitle, QStringLiteral("Astravel\u00AE Zido Vorared"));
        QCOMPARE(seenText, QString("<b>not html</b>"));
        seenButtons.sort();
        buttons.sort();
        QCOMPARE(seenButtons, buttons);
        QCOMPARE(seenDefault, defaultButton);
        QCOMPARE(result, answer);
    }

    void exceptionInHandlerIsShownAndSurvived_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("shown");
        QTest::newRow("full stop added") << "Resource XX_M01_JPEG not found" << "Resource XX_M01_JPEG not found.";
        QTest::newRow("ends with full stop") << "Bad picture." << "Bad picture.";
        QTest::newRow("ends with exclamation") << "Stop!" << "Stop!";
    }

    void exceptionInHandlerIsShownAndSurvived()
    {
        QFETCH(QString, what);
        QFETCH(QString, shown);
        Thrower thrower;
        thrower.what = what.toStdString();
        QEvent event(QEvent::User);
        QVERIFY(!QCoreApplication::sendEvent(&thrower, &event));
        const QList<ShownBox> boxes = shownBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text, shown);
        QCOMPARE(boxes.first().flags, int(MbIconError | MbOk));
        QCOMPARE(boxes.first().caption, applicationTitle());
    }

    void exceptionOfAnyKind()
    {
        Thrower thrower;
        QEvent event(QEvent::Type(QEvent::User + 1));
        QCoreApplication::sendEvent(&thrower, &event);
        QCOMPARE(shownBoxes().size(), 1);
        QVERIFY(!shownBoxes().first().text.isEmpty());
        // The object and the program go on handling events.
        QEvent plain(QEvent::None);
        QCoreApplication::sendEvent(&thrower, &plain);
        QCOMPARE(shownBoxes().size(), 1);
    }
};

int main(int argc, char** argv)
{
    QvApplication app(argc, argv);
    TestDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogs.moc"
