#pragma once
// The one seam for modal boxes, file dialogs and the beep. The program shows
// real dialogs; tests install a script that records what was shown and
// answers it, so no test ever blocks.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace qv {

// Message box flags as the callers pass them (Win32 MB_* values).
enum MessageBoxFlags : int {
    MbOk = 0x0, MbYesNo = 0x4,
    MbIconError = 0x10, MbIconQuestion = 0x20, MbIconWarning = 0x30, MbIconInformation = 0x40,
    MbDefButton2 = 0x100,
};
enum MessageBoxResult : int { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };

// The application title, the caption of every box.
QString applicationTitle();   // "Astravel® Zido Vorared"

int messageBox(QWidget* parent, const QString& text, const QString& caption, int flags);

struct FileDialogOptions {
    QString title;
    // "." (or none): where file dialogs start, see startFolder().
    QString directory = QStringLiteral(".");
    QString filter;          // Windows form: "Label|*.a;*.b|All Files|*.*"
    QString defaultSuffix;
    bool confirmOverwrite = false;
    bool multiSelect = false;
    bool fileMustExist = false;
    // A name in a folder that does not exist is refused in the dialog: the
    // player is told so and chooses again.
    bool pathMustExist = false;
};
// Empty when cancelled. A name chosen without a suffix gets defaultSuffix,
// as the system's dialogs do.
QString saveFileName(QWidget* parent, const FileDialogOptions& options);
QStringList openFileNames(QWidget* parent, const FileDialogOptions& options);

// Where a file dialog starts that names no folder of its own: the folder of
// the file last chosen in one during this run, else the user's home folder
// (never the program's folder, which the program makes the current one).
QString startFolder();

void beep();

// A filter in the Windows form "Label|*.a;*.b|All Files|*.*" in Qt's form
// "Label (*.a *.b);;All Files (*)".
QString qtFileFilter(const QString& windowsFilter);

// ---- Test seam -------------------------------------------------------------
struct ShownBox {
    QString kind;       // "message", "save", "open", "beep"
    QString text;       // message text or dialog title
    QString caption;
    int flags = 0;
    FileDialogOptions fileOptions;   // the dialogs' options ("save", "open")
};
struct DialogScript {
    // Default: IdOk for a box with an OK button, IdNo for a Yes/No box.
    std::function<int(const ShownBox&)> answerMessage;
    std::function<QStringList(const ShownBox&)> answerFile;     // default: cancelled
};
// Installs a script: from now on nothing is shown, everything is recorded.
void setDialogScript(const DialogScript& script);
void clearDialogScript();
bool dialogScriptActive();
QList<ShownBox> shownBoxes();
void clearShownBoxes();

} // namespace qv
