#include "platform/widgets/Dialogs.h"
#include "platform/store/Registry.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

namespace qv {

namespace {

struct SeamState {
    bool active = false;
    DialogScript script;
    QList<ShownBox> shown;
};

SeamState& seam()
{
    static SeamState state;
    return state;
}

// Icons and types of the files a dialog lists, told from their names alone.
// Qt's own provider reads the first bytes of a file whose name says nothing
// (the registry store's "-wal" and "-shm" files among them), and a process
// that opens and closes a file loses every lock it holds on that file: the
// store would then take itself for closed to the registry editor, which
// would fold the store's journal away under it and lose what it writes next.
// The pictures are the style's folder and file, which exist where the
// desktop has no icon theme: the dialog's side bar scales each folder's
// picture, and an empty one had it warn on the console.
class IconsByName : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override
    {
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }

    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QStringLiteral("Folder");
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        if (!mime.isDefault())
            return mime.comment();
        return info.suffix().isEmpty() ? QStringLiteral("File") : info.suffix() + QStringLiteral(" File");
    }
};

int buttonKind(int flags) { return flags & 0xF; }

int defaultAnswer(int flags)
{
    switch (buttonKind(flags)) {
    case 1: return IdOk;          // OK / Cancel
    case 3: return IdCancel;      // Yes / No / Cancel
    case 4: return IdNo;          // Yes / No
    default: return IdOk;
    }
}

QString withDefaultSuffix(const QString& name, const QString& suffix)
{
    if (name.isEmpty() || suffix.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    QString s = suffix;
    if (s.startsWith(QLatin1Char('.')))
        s.remove(0, 1);
    return name + QLatin1Char('.') + s;
}

QList<QPair<QMessageBox::StandardButton, int>> buttonsFor(int flags)
{
    using B = QMessageBox;
    switch (buttonKind(flags)) {
    case 1: return {{B::Ok, IdOk}, {B::Cancel, IdCancel}};
    case 3: return {{B::Yes, IdYes}, {B::No, IdNo}, {B::Cancel, IdCancel}};
    case 4: return {{B::Yes, IdYes}, {B::No, IdNo}};
    default: return {{B::Ok, IdOk}};
    }
}

// The width a box needs so that the window manager shows its caption
// whole: title bars write the caption bold, often a size larger than the
// box's text, beside the window's icon and its three buttons. Never wider
// than the screen leaves to windows.
int captionRoom(const QWidget* box, const QString& caption)
{
    QFont title = box->font();
    title.setBold(true);
    if (title.pointSizeF() > 0)
        title.setPointSizeF(title.pointSizeF() + 1);
    else if (title.pixelSize() > 0)
        title.setPixelSize(title.pixelSize() + 1);
    const int frame = 160;   // the icon, the three buttons and the margins
    int room = QFontMetrics(title).horizontalAdvance(caption) + frame;
    if (const QScreen* screen = box->screen())
        room = std::min(room, screen->availableGeometry().width() - 20);
    return room;
}

// Gives the box at least the width of its caption: a box as narrow as a
// short message has the window manager cut the caption short.
void makeRoomForCaption(QMessageBox* box)
{
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(captionRoom(box, box->windowTitle()), 0, QSizePolicy::Fixed,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

QString applicationTitle()
{
    return QStringLiteral("Astravel\u00AE Zido Vorared");
}

int messageBox(QWidget* parent, const QString& text, const QString& caption, int flags)
{
    const QString title = caption.isEmpty() ? applicationTitle() : caption;
    SeamState& s = seam();
    if (s.active) {
        ShownBox box;
        box.kind = QStringLiteral("message");
        box.text = text;
        box.caption = title;
        box.flags = flags;
        s.shown.append(box);
        return s.script.answerMessage ? s.script.answerMessage(box) : defaultAnswer(flags);
    }

    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (flags & 0xF0) {
    case MbIconError: box.setIcon(QMessageBox::Critical); break;
    case MbIconQuestion: box.setIcon(QMessageBox::Question); break;
    case MbIconWarning: box.setIcon(QMessageBox::Warning); break;
    case MbIconInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    const auto buttons = buttonsFor(flags);
    QList<QAbstractButton*> made;
    for (const auto& b : buttons)
        made.append(box.addButton(b.first));
    // 0x100 makes the second button the default, 0x200 the third; a box with
    // fewer buttons keeps its first one as the default, as the system's does.
    int defaultIndex = (flags & 0xF00) >> 8;
    if (defaultIndex >= made.size())
        defaultIndex = 0;
    box.setDefaultButton(qobject_cast<QPushButton*>(made.at(defaultIndex)));
    makeRoomForCaption(&box);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (int i = 0; i < made.size(); ++i) {
        if (made.at(i) == clicked)
            return buttons.at(i).second;
    }
    // Closed without a button: the answer of the escape button.
    return buttonKind(flags) == 4 ? IdNo : (buttonKind(flags) == 0 ? IdOk : IdCancel);
}

QString qtFileFilter(const QString& windowsFilter)
{
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString label = parts.at(i).trimmed();
        QStringList patterns;
        for (const QString& raw : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = raw.trimmed();
            if (pattern.isEmpty())
                continue;
            // "*.*" matches every file on Windows, also one without a dot.
            patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        if (patterns.isEmpty())
            continue;
        // A label that names its patterns already ("Text Files (*.txt)")
        // shows them once.
        if (label.endsWith(QLatin1Char(')')) && label.contains(QLatin1Char('(')))
            filters << label;
        else
            filters << QStringLiteral("%1 (%2)").arg(label, patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

QString& lastFolder()
{
    static QString folder;
    return folder;
}

// Remembers the folder of the first file chosen.
QStringList remembered(const QStringList& files)
{
    if (!files.isEmpty() && !files.first().isEmpty())
        lastFolder() = QFileInfo(files.first()).absolutePath();
    return files;
}

// Whether the file is the registry store or one of the files beside it that
// it keeps open. Reading or writing one of them here would close a file the
// store holds locks on, which drops the locks (see IconsByName).
bool isStoreFile(const QString& file)
{
    const QString store = QFileInfo(RegistryStore::defaultPath()).absoluteFilePath();
    const QString chosen = QFileInfo(file).absoluteFilePath();
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        if (chosen == store + QLatin1String(suffix))
            return true;
    return false;
}

// The files chosen, remembered; nothing, with a word to the player, when one
// of them is the store's own.
QStringList accepted(QWidget* parent, const QStringList& files)
{
    for (const QString& file : files) {
        if (!isStoreFile(file))
            continue;
        messageBox(parent,
                   QStringLiteral("%1 is the program's own collection store, which it keeps open. Please choose "
                                  "another file.")
                       .arg(QDir::toNativeSeparators(file)),
                   applicationTitle(), MbOk | MbIconWarning);
        return {};
    }
    return remembered(files);
}

// A name given without a folder is a file in the folder the dialog shows
// (the folder it names, or that of the file it suggests), as the real
// dialog returns it: never the program's current folder.
QStringList inShownFolder(QStringList files, const QString& directory)
{
    const QFileInfo named(directory);
    const QDir shown(named.isDir() ? directory : named.absolutePath());
    for (QString& file : files)
        if (QFileInfo(file).isRelative())
            file = shown.absoluteFilePath(file);
    return files;
}

// A name that ends in a separator names a folder, never a file: the
// dialog opens it, or says it is not there. (It never becomes a file named
// after the default suffix alone, "<folder>/.reg".)
bool namesAFolderOnly(const QString& name)
{
    return name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
}

// A folder given without a file name: the folder the dialog opens next, or,
// where it is not there, empty once the player has been told so.
QString typedFolderToOpen(QWidget* parent, const QString& folder, const QString& title)
{
    if (QFileInfo(folder).isDir())
        return QDir::cleanPath(folder);
    messageBox(parent,
               QStringLiteral("The folder %1 does not exist.\nPlease check the folder name and try again.")
                   .arg(QDir::toNativeSeparators(QDir::cleanPath(folder))),
               title, MbOk | MbIconWarning);
    return QString();
}

// What the dialog says of a name whose folder does not exist; empty when
// every named folder is there.
QString missingFolderText(const QStringList& files)
{
    for (const QString& file : files) {
        const QFileInfo info(file);
        if (!info.absoluteDir().exists())
            return QStringLiteral("%1\nThe folder %2 does not exist.\nPlease check the folder name and try again.")
                .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(info.absolutePath()));
    }
    return QString();
}

// The system's dialog checks the names given before it closes: one whose
// folder does not exist is refused there, and the dialog stays open.
class CheckingFileDialog : public QFileDialog {
public:
    CheckingFileDialog(QWidget* parent, const FileDialogOptions& options)
        : QFileDialog(parent, options.title, options.directory, qtFileFilter(options.filter)), m_options(options)
    {
    }

    void accept() override
    {
        // A folder typed without a file name: opened when it is there (as
        // the dialog opens any folder typed), else refused by its own name.
        // A folder's name typed without the final separator is opened here
        // too, the box emptied: the dialog would add the default suffix and
        // give back a file named after the folder, or open it and leave its
        // name in the box, in the way of the next name typed.
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text().trimmed() : QString();
        const QString folder = typed.isEmpty() ? QString() : QDir(directory().absolutePath()).absoluteFilePath(typed);
        if (namesAFolderOnly(typed) || (!folder.isEmpty() && QFileInfo(folder).isDir())) {
            if (const QString open = typedFolderToOpen(this, folder, m_options.title); !open.isEmpty()) {
                setDirectory(open);
                edit->clear();
            }
            return;
        }
        if (m_options.pathMustExist) {
            const QString missing = missingFolderText(selectedFiles());
            if (!missing.isEmpty()) {
                messageBox(this, missing, m_options.title, MbOk | MbIconWarning);
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    FileDialogOptions m_options;
};

QStringList runFileDialog(QWidget* parent, const FileDialogOptions& asked, bool save)
{
    FileDialogOptions options = asked;
    if (options.directory.isEmpty() || options.directory == QLatin1String("."))
        options.directory = startFolder();
    SeamState& s = seam();
    if (s.active) {
        // The script answers as the player would in the dialog, which asks
        // again after refusing a name; a script that keeps giving refused
        // names ends as a cancel.
        for (int asked = 0; asked < 20; ++asked) {
            ShownBox box;
            box.kind = save ? QStringLiteral("save") : QStringLiteral("open");
            box.text = options.title;
            box.fileOptions = options;
            s.shown.append(box);
            QStringList answer = s.script.answerFile ? s.script.answerFile(box) : QStringList();
            answer.removeAll(QString());
            answer = inShownFolder(answer, options.directory);
            if (answer.isEmpty())
                return {};
            // A folder given alone: the dialog opens it and asks again, or
            // says it is not there.
            if (answer.size() == 1 && (namesAFolderOnly(answer.first()) || QFileInfo(answer.first()).isDir())) {
                if (const QString open = typedFolderToOpen(parent, answer.first(), options.title); !open.isEmpty())
                    options.directory = open;
                continue;
            }
            if (save)
                answer = {withDefaultSuffix(answer.first(), options.defaultSuffix)};
            const QString missing = options.pathMustExist ? missingFolderText(answer) : QString();
            if (missing.isEmpty())
                return accepted(parent, answer);
            messageBox(parent, missing, options.title, MbOk | MbIconWarning);
        }
        return {};
    }

    CheckingFileDialog dialog(parent, options);
    // Our own dialog, never the desktop's: only it takes the icon provider
    // that leaves the store's files unopened.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    IconsByName icons;
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else if (options.multiSelect)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else
        dialog.setFileMode(options.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.confirmOverwrite);
    if (!options.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(options.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return accepted(parent, dialog.selectedFiles());
}

} // namespace

QString startFolder()
{
    return lastFolder().isEmpty() ? QDir::homePath() : lastFolder();
}

QString saveFileName(QWidget* parent, const FileDialogOptions& options)
{
    const QStringList files = runFileDialog(parent, options, true);
    return files.isEmpty() ? QString() : files.first();
}

QStringList openFileNames(QWidget* parent, const FileDialogOptions& options)
{
    return runFileDialog(parent, options, false);
}

void beep()
{
    SeamState& s = seam();
    if (s.active) {
        ShownBox box;
        box.kind = QStringLiteral("beep");
        s.shown.append(box);
        return;
    }
    QApplication::beep();
}

void setDialogScript(const DialogScript& script)
{
    SeamState& s = seam();
    s.active = true;
    s.script = script;
}

void clearDialogScript()
{
    SeamState& s = seam();
    s.active = false;
    s.script = DialogScript();
}

bool dialogScriptActive()
{
    return seam().active;
}

QList<ShownBox> shownBoxes()
{
    return seam().shown;
}

void clearShownBoxes()
{
    seam().shown.clear();
}

} // namespace qv
