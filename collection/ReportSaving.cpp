#include "collection/ReportSaving.h"

#include "model/CodeTables.h"
#include "model/ReportWriter.h"
#include "model/Utilities.h"
#include "platform/widgets/Dialogs.h"
#include "ui/WindowUtilities.h"

#include <QApplication>
#include <QCursor>

bool SaveReportLines(QWidget* parent, const QString& path, const QStringList& lines)
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    int error = 0;
    const bool written = WriteReportFile(path, lines, &error);
    QApplication::restoreOverrideCursor();
    if (!written) {
        QString text;
        LoadResourceString(MessageId::FileOpenError, &text);
        DisplaySystemError(text, error, parent);
    }
    return written;
}

QString AskReportFileName(QWidget* parent, const QString& kind, const QString& suffix)
{
    qv::FileDialogOptions options;
    options.title = kind + QStringLiteral(" File");
    options.filter = QStringLiteral("%1 Files (*.%2)|*.%2|All Files|*.*").arg(kind, suffix);
    options.defaultSuffix = suffix;
    options.confirmOverwrite = true;
    // Where Export and Import start: the folder last chosen this run, else
    // home (the data folder is hidden, and no place to look for a report).
    return qv::saveFileName(parent, options);
}
