/*
 * Free helpers built on the qv platform layer. The debug flag is one file-local boolean that
 * DebugTrace reads on every call. The two JPEG loaders that throw route every decoder refusal
 * through decodeOrThrow, which picks a specific message. The resource-library loader swallows all
 * failures instead. Column widths, set counting, comparisons and ratio text depend only on their
 * arguments.
 */
#include "model/Utilities.h"

#include "model/CodeTables.h"
#include "platform/system/Process.h"
#include "platform/files/Resources.h"
#include "platform/system/SystemInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QLocale>
#include <QPixmap>
#include <cmath>

namespace {

// Written only through SetDebugMode; IsDebugMode and DebugTrace read it.
bool g_debugMode = false;

// The computer name is read with room for 255 characters.
constexpr int kComputerNameLimit = 255;

// Decodes with a refusal record, then checks its fields in a fixed order, so the first reason set
// picks the message: oversize, scans, work, metadata bytes, and last a generic not-a-JPEG text.
// Each check needs a null image, so a picture that did decode is returned even if a refusal field
// was set.
QPixmap decodeOrThrow(const QByteArray& data, const QString& what)
{
    qv::JpegRefusal refusal;
    const QImage image = qv::decodeJpeg(data, LargestCardPicturePlace, &refusal);
    if (image.isNull() && refusal.oversize.isValid())
        throw qv::DecodeError(PictureTooLargeToDecodeText(what, refusal.oversize).toStdString());
    if (image.isNull() && refusal.scans > 0)
        throw qv::DecodeError(PictureTooManyScansText(what, refusal.scans).toStdString());
    // This text reads the size and scan count from the JPEG markers again instead of taking them
    // from the refusal.
    if (image.isNull() && refusal.work > 0)
        throw qv::DecodeError(PictureTooCostlyText(what, data).toStdString());
    if (image.isNull() && refusal.metadataBytes > 0)
        throw qv::DecodeError(PictureMetadataTooLargeText(what, refusal.metadataBytes).toStdString());
    if (image.isNull())
        throw qv::DecodeError(QStringLiteral("%1 is not a valid JPEG picture").arg(what).toStdString());
    return QPixmap::fromImage(image);
}

} // namespace

QString GetMachineName()
{
    const QString name = qv::computerName();
    // A name longer than the limit is treated like an unreadable one: both give the fixed
    // LocalMachine text.
    if (name.isEmpty() || name.size() > kComputerNameLimit)
        return QStringLiteral("\\\\LocalMachine");
    return QStringLiteral("\\\\") + name;
}

bool IsDebugMode()
{
    return g_debugMode;
}

void SetDebugMode(bool on)
{
    g_debugMode = on;
}

void DebugTrace(const QString& text)
{
    if (!g_debugMode)
        return;
    qv::debugOutput(QStringLiteral("[%1] %2\n").arg(qv::executableFileName(), text));
}

void LoadResourceString(int messageId, QString* text)
{
    if (!text)
        return;
    *text = qv::stringTableText(messageId);
    // A missing entry and an empty entry both end as the fixed missing text, so callers never get
    // an empty string.
    if (text->isEmpty())
        *text = QString::fromLatin1(ResourceStringMissingText);
}

void LoadJpegFromResource(const QString& resourceName, QPixmap* picture)
{
    if (!picture)
        return;
    QByteArray data;
    if (!qv::findResource(resourceName, QStringLiteral("JPEG"), &data))
        throw qv::ResourceError(
            QStringLiteral("Resource %1 not found").arg(resourceName).toStdString());
    *picture = decodeOrThrow(data, resourceName);
}

QString PictureTooLargeToDecodeText(const QString& what, const QSize& size)
{
    return QStringLiteral("Cannot show %1: a picture of %2 by %3 pixels is too large to show")
        .arg(what, QString::number(size.width()), QString::number(size.height()));
}

QString PictureTooManyScansText(const QString& what, int scans)
{
    return QStringLiteral("Cannot show %1: a picture of %2 scans takes too long to show")
        .arg(what, QString::number(scans));
}

QString PictureTooCostlyText(const QString& what, const QByteArray& jpeg)
{
    const qv::JpegLayout layout = qv::readJpegLayout(jpeg);
    return QStringLiteral("Cannot show %1: a picture of %2 by %3 pixels in %4 scans takes too long to show")
        .arg(what, QString::number(layout.size.width()), QString::number(layout.size.height()),
             QString::number(layout.scans));
}

QString PictureMetadataTooLargeText(const QString& what, qint64 bytes)
{
    return QStringLiteral("Cannot show %1: a picture carrying %2 KB of comments, camera data and colour profiles "
                          "is too large to show")
        .arg(what, QString::number((bytes + 1023) / 1024));
}

QSize LargestMediaPicturePlace()
{
    QSize largest;
    // Screens are read only when a QGuiApplication exists; a core-only application gets the floor.
    // Sizes grow per dimension: a 2560x1080 screen gives 2560x1200, and a 1366x768 one gives
    // 1920x1200.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        for (const QScreen* screen : QGuiApplication::screens())
            largest = largest.expandedTo(screen->size());
    }
    // Never less than a common desktop's: a smaller screen shows every
    // shipped picture as it was drawn.
    return largest.expandedTo(QSize(1920, 1200));
}

QString CardPictureTooLargeText(const QString& filePath)
{
    // Integer division of the byte limit: 16*1024*1024 / (1024*1024) gives 16.
    return QStringLiteral("Cannot show %1: a card picture may be %2 MB at most")
        .arg(filePath, QString::number(MaxCardPictureBytes / (1024 * 1024)));
}

void LoadJpegFromFile(const QString& filePath, QPixmap* picture)
{
    if (!picture)
        return;
    const QFileInfo info(filePath);
    // An empty path, or anything QFileInfo does not report as a regular file, clears the picture
    // instead of throwing.
    if (filePath.isEmpty() || !info.isFile()) {
        *picture = QPixmap();
        return;
    }
    // Checked before opening, so an oversize file is never read.
    if (info.size() > MaxCardPictureBytes)
        throw qv::DecodeError(CardPictureTooLargeText(filePath).toStdString());
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw qv::DecodeError(
            QStringLiteral("Cannot read %1: %2").arg(filePath, file.errorString()).toStdString());
    // A file that grows after the look above is still read no further than
    // the limit.
    const QByteArray data = file.read(MaxCardPictureBytes + 1);
    // Asking for one byte past the limit is what shows that the file grew beyond it.
    if (data.size() > MaxCardPictureBytes)
        throw qv::DecodeError(CardPictureTooLargeText(filePath).toStdString());
    *picture = decodeOrThrow(data, filePath);
}

void LoadJpegFromResourceDll(const QString& resourceName, QPixmap* picture)
{
    if (!picture)
        return;
    // Catches everything from the library load and the decode, so this loader never throws. The
    // refusal is nullptr, so no reason is collected.
    try {
        QByteArray data;
        if (!qv::loadFromResourceLibrary(resourceName, QStringLiteral("JPEG"), &data))
            return;
        const QImage image = qv::decodeJpeg(data, LargestMediaPicturePlace(), nullptr);
        // A null image, like a missing resource, leaves the previous picture untouched.
        if (!image.isNull())
            *picture = QPixmap::fromImage(image);
    } catch (...) {
        // The previous picture stays shown.
    }
}

bool ResourceDllExists()
{
    try {
        // Any exception from the check counts as no library.
        return qv::resourceLibraryExists();
    } catch (...) {
        return false;
    }
}

int RunProcess(const QString& workingDirectory, const QString& program,
               const QStringList& arguments, bool wait, int milliseconds)
{
    // Both inputs are checked before anything starts; an empty one gives kErrorInvalidParameter.
    if (program.isEmpty() || workingDirectory.isEmpty()) {
        DebugTrace(QStringLiteral("The incoming parameters were invalid"));
        return qv::kErrorInvalidParameter;
    }
    const qv::ProcessResult result =
        qv::runProgram(workingDirectory, program, arguments, wait, milliseconds);
    // Only a start failure is traced. The code of a started program, whether finished or still
    // running, is returned as given.
    if (!result.started)
        DebugTrace(QStringLiteral("CreateProcess failed for %1 with an error code of %2")
                       .arg(program, QString::number(result.code)));
    return result.code;
}

int GetFactionColumnWidth(int textLength)
{
    // Only the listed lengths get narrower widths. A length in a gap or below 4 falls through to
    // 85: 5 gives 50, 8 gives 60, and 7 or 3 gives 85.
    if (textLength >= 4 && textLength <= 6)
        return 50;
    if (textLength == 8)
        return 60;
    if (textLength == 11)
        return 75;
    return 85;
}

int GetSetColumnWidth(int textLength)
{
    // The ranges cover 5 to 18 with no gap. Shorter or longer gives 120: 14 gives 90, and 3 or 19
    // gives 120.
    if (textLength >= 5 && textLength <= 8)
        return 55;
    if (textLength >= 9 && textLength <= 13)
        return 80;
    if (textLength == 14)
        return 90;
    if (textLength >= 15 && textLength <= 17)
        return 95;
    if (textLength == 18)
        return 101;
    return 120;
}

int CountSetMembers(const TMiniatureList* list, const TMiniatureData* record)
{
    if (!record)
        return 0;
    // A dynamic record carries its own total, so the list is not scanned, even when it is null.
    if (record->IsDynamic)
        return record->TotalInSet;
    if (!list)
        return 0;
    int count = 0;
    for (int i = 0; i < list->Count(); ++i) {
        const TMiniatureData* other = list->Items(i);
        if (!other)
            continue;
        // Custom records match by set name without case; others match when SetID bits overlap, so
        // SetID 6 counts records with 2 or 4. A record with SetID 0 matches nothing. The record
        // itself counts when it is in the list, and null entries are skipped.
        if (record->IsCustom) {
            if (other->Set.compare(record->Set, Qt::CaseInsensitive) == 0)
                ++count;
        } else if ((other->SetID & record->SetID) != 0) {
            ++count;
        }
    }
    return count;
}

int CompareTextNoCase(const QStringList& list, int index1, int index2)
{
    // Out-of-range indices compare as equal.
    if (index1 < 0 || index2 < 0 || index1 >= list.size() || index2 >= list.size())
        return 0;
    // Both texts are lowercased first, and the sign of compare is folded to -1, 0 or 1.
    const int result = list.at(index1).toLower().compare(list.at(index2).toLower());
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int CompareByCostDescending(const TMiniatureData* record1, const TMiniatureData* record2)
{
    if (!record1 || !record2)
        return 0;
    // The signs are reversed from ascending order, so a sort using this puts the highest PlayCost
    // first; a null record compares equal.
    if (record1->PlayCost < record2->PlayCost)
        return 1;
    if (record1->PlayCost > record2->PlayCost)
        return -1;
    return 0;
}

QString FormatRatio(double a, double b)
{
    if (b == 0.0)
        return QStringLiteral("0.00");
    const double ratio = a / b;
    // Catches overflow and bad input that pass the zero test: 1e308 / 1e-10 is infinity and gives
    // "0.00", and so does a NaN argument.
    if (!std::isfinite(ratio))
        return QStringLiteral("0.00");
    QLocale locale;
    // The locale's decimal separator stays, but grouping is off, so 12345.678 / 1 gives 12345.68
    // in an English locale, not 12,345.68.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(ratio, 'f', 2);
}

void FormatRatio(double a, double b, QString* text)
{
    if (text)
        *text = FormatRatio(a, b);
}
