#pragma once
// Saving a report from a window: the lines are written whole or not at all
// (model/ReportWriter.h) under the hourglass; when the file cannot be
// written the player sees "File Open Error" (message 2008), ": " and the
// system's text, and an earlier file of that name stays as it was.
#include <QString>
#include <QStringList>

class QWidget;

// True when the file was written.
bool SaveReportLines(QWidget* parent, const QString& path, const QStringList& lines);

// Asks where to save a report: the save dialog titled "<kind> File" that
// offers "<kind> Files (*.<suffix>)" and all files, gives a name without a
// suffix this one and asks before replacing a file. Empty when cancelled.
QString AskReportFileName(QWidget* parent, const QString& kind, const QString& suffix);
