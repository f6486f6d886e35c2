#pragma once
// Free functions that most windows share, none of them a widget: the
// machine name, the debug flag and trace, texts by id, JPEG pictures,
// starting a program, list column widths by text length, the set size shown
// on the cards, sort comparisons and the ratio text. The message boxes and
// the widths of a list's columns are in ui/WindowUtilities.h.
#include "model/MiniatureData.h"
#include <QSize>
#include <QString>
#include <QStringList>

class QPixmap;

// "\\" + the computer name, or "\\LocalMachine" when it cannot be read.
QString GetMachineName();

// The debug flag: off at start; the main window switches it.
bool IsDebugMode();
void SetDebugMode(bool on);
// In debug mode only: "[<executable file name>] <text>\n" to the debugger output.
void DebugTrace(const QString& text);

// The string-table text of the id (no language offset); an empty text is
// replaced by "Unable to retrieve string from the resource file". Without
// text nothing happens.
void LoadResourceString(int messageId, QString* text);
inline constexpr char ResourceStringMissingText[] =
    "Unable to retrieve string from the resource file";

// Decodes the executable's JPEG resource into the picture, no larger than
// LargestCardPicturePlace. Throws qv::ResourceError when there is no such
// resource and qv::DecodeError when its data is not a JPEG or a picture too
// large or too slow to decode. Without picture nothing happens.
void LoadJpegFromResource(const QString& resourceName, QPixmap* picture);
// Decodes the file into the picture, no larger than LargestCardPicturePlace;
// a missing file (or an empty path), a folder, a device or a pipe clears the
// picture. Throws qv::DecodeError when the file is not a JPEG or too large or
// too slow to decode, and without reading it when
// it is larger than MaxCardPictureBytes. Without picture nothing happens.
void LoadJpegFromFile(const QString& filePath, QPixmap* picture);
// A card shows its picture at a few hundred pixels; a photograph straight
// from a camera stays well under this size, and a larger file would be read
// whole every time the card is shown.
inline constexpr qint64 MaxCardPictureBytes = 16 * 1024 * 1024;
// "Cannot show <path>: a card picture may be 16 MB at most".
QString CardPictureTooLargeText(const QString& filePath);
// "Cannot show <path>: a picture of <width> by <height> pixels is too large
// to show": a JPEG whose picture is past what the decoder may allocate.
QString PictureTooLargeToDecodeText(const QString& what, const QSize& size);
// "Cannot show <path>: a picture of <n> scans takes too long to show": a
// JPEG that repeats its scans far beyond what any encoder writes.
QString PictureTooManyScansText(const QString& what, int scans);
// The texts for a picture whose decoding as a whole would cost too much
// (its size and scans, read from its markers) and for one that carries too
// much besides its pixels.
QString PictureTooCostlyText(const QString& what, const QByteArray& jpeg);
QString PictureMetadataTooLargeText(const QString& what, qint64 bytes);
// The largest place a miniature's or starship's picture is shown in: the
// squad picture window at its largest (a card shows it at most 168 pixels
// high). A larger picture is decoded at the largest size, of its shape,
// that fits inside it.
inline constexpr QSize LargestCardPicturePlace{1024, 804};
// The largest place a map or tile is shown in: the media viewer filling the
// largest screen, and never less than 1920 by 1200.
QSize LargestMediaPicturePlace();
// Decodes a picture of the resource library into the picture, no larger
// than LargestMediaPicturePlace(); every failure leaves the picture as it
// was.
void LoadJpegFromResourceDll(const QString& resourceName, QPixmap* picture);
// Whether a whole resource library lies beside the executable: a damaged one
// counts as missing.
bool ResourceDllExists();

// Starts program with the arguments, each handed over as an argument of its
// own (no command line is parsed, so no file name can change what runs), in
// workingDirectory. With wait, waits at most milliseconds and gives the exit
// code (259 while it still runs); without wait gives 259 once started. Empty
// program or directory: 87; a program that cannot be started: the system
// error code (2 when not found). Failures are traced in debug mode.
int RunProcess(const QString& workingDirectory, const QString& program,
               const QStringList& arguments, bool wait, int milliseconds);

// Column widths in pixels for the longest text length of the column.
int GetFactionColumnWidth(int textLength);
int GetSetColumnWidth(int textLength);

// The size of the record's set as the cards show it: a set-data record's
// TotalInSet; for a custom record the records whose Set text equals its own
// without case; for any other the records whose SetID shares a bit with its
// own. 0 without list or record.
int CountSetMembers(const TMiniatureList* list, const TMiniatureData* record);

// -1, 0 or 1: the two entries compared without regard to case.
int CompareTextNoCase(const QStringList& list, int index1, int index2);
// 1 when record1 costs less, -1 when more, 0 when equal: highest cost first.
int CompareByCostDescending(const TMiniatureData* record1, const TMiniatureData* record2);

// a / b with two decimals and the default locale's decimal separator; "0.00"
// when b is 0 (and for anything that is not a finite number).
QString FormatRatio(double a, double b);
void FormatRatio(double a, double b, QString* text);
