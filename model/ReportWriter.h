#pragma once
// The one writer of every text report the program saves (trade list,
// inventory, starship set, squads) and the small formatting helpers their
// layouts share. No widget here: a report is a list of lines that a plain
// layout function builds and a test can read line by line; the window only
// asks for the file name and shows the error box when writing fails.
//
// How to use it:
//   QStringList lines = MyReportLines(...);            // plain, tested
//   int error = 0;
//   if (!WriteReportFile(path, lines, &error))
//       DisplaySystemError(<text of message 2008>, error, window);
// (collection/ReportSaving.h does those last two steps with the hourglass.)
//
// The file is UTF-8 without a byte-order mark, every line (the last one
// too) ends with a carriage return and a line feed, and it is written whole
// or not at all: the new text goes to a temporary file beside the target,
// which replaces the old file only once it is complete, so a failed write
// leaves an earlier file of that name as it was.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The text padded with blanks or cut to exactly width characters (a
// character is one Unicode code point; a pair of surrogates is never split).
QString ReportPadOrCut(const QString& text, int width);

// The number right-aligned in width characters and never cut, as printf's
// "%<width>d" writes it: a wider number takes more room.
QString ReportNumber(qint64 value, int width = 0);

// A text read as a whole number the way the list columns are read back:
// optional blanks and sign, decimal digits; 0 when it is not a number.
int ReportTextToInt(const QString& text);

// The bytes of the lines as the file holds them: UTF-8, each line followed
// by "\r\n". No lines give no bytes.
QByteArray ReportBytes(const QStringList& lines);

// Writes the lines to path (a relative path counts from the data folder)
// whole or not at all. An existing file that is marked read-only
// is never replaced. On failure returns false, leaves any earlier file of
// that name untouched and sets *systemError (when given) to the system error
// code that qv::systemErrorText describes (5 access denied, 3 path not
// found, 112 disk full, ...).
bool WriteReportFile(const QString& path, const QStringList& lines, int* systemError = nullptr);
