#include "collection/ReportSaving.h"

#include "model/CodeTables.h"
#include "model/ReportWriter.h"
#include "model/Utilities.h"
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
