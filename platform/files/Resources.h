#pragma once
// The executable's resources through Qt's resource system, and the optional
// resource library next to the executable.
//
// Layout inside the executable (":/"):
//   :/jpeg/<NAME>            pictures of type "JPEG" (e.g. CU_M07_JPEG)
//   :/html/<NAME>            HTML documents (and their GIF pictures)
//   :/strings/*.json         string tables: {"strings": {"2001": "text", ...}}
//                            ids are global; French ids stand 10000 higher,
//                            Spanish ids 20000 higher.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <stdexcept>

namespace qv {

// Raised by the picture loaders for a missing resource and for data that
// does not decode; the cards decide what to do with them.
struct ResourceError : std::runtime_error { using std::runtime_error::runtime_error; };
struct DecodeError : std::runtime_error { using std::runtime_error::runtime_error; };

// The raw bytes of a resource by name and type ("JPEG", "HTML", "GIF");
// false when there is none.
bool findResource(const QString& name, const QString& type, QByteArray* data);

// The string-table text of an id, empty when there is none.
QString stringTableText(int id);
// Which language's string files hold an id (0 English, 1 French, 2 Spanish,
// -1 none: only files named for no language), and which language a string
// file is named for (-1 none). The tables read one language at a time.
int stringLanguageOfId(int id);
int stringLanguageOfFile(const QString& fileName);
// The build writes each string file also in a compact form beside it
// ("name.json" -> "name.strtab": the ids and texts ready to read without
// parsing); the tables read that form when it is there and whole.
QString compactStringTablePath(const QString& jsonPath);
// The path of a data file's compact form: "name.json" -> "name" + extension.
QString compactFormPath(const QString& jsonPath, QLatin1String extension);
QByteArray compactStringTable(const QByteArray& json);

// What a JPEG's markers tell before any of it is decoded: its size, whether
// it is progressive, how many scans it has up to its end marker, how many
// bytes the decoder keeps of the whole picture when it cannot decode it in
// one pass (a progressive picture, one of several scans, or one whose first
// scan leaves components for later ones), what decoding it costs as a whole
// (see kMaxJpegDecodeWork) and how many bytes of comments, camera data and
// colour profiles the decoder keeps while it reads.
struct JpegLayout {
    bool framed = false;    // a frame header was found
    bool progressive = false;
    bool arithmetic = false;
    bool firstScanPartial = false;
    QSize size;
    int scans = 0;
    qint64 wholePictureBytes = 0;
    qint64 work = 0;
    qint64 metadataBytes = 0;
    bool multiScan() const { return progressive || scans > 1 || firstScanPartial; }
};
JpegLayout readJpegLayout(const QByteArray& data);

// The most scans a picture may have. Encoders write ten for a colour
// picture made progressive, six for a grey one, 14 for one kept in RGB and
// 18 for four colour channels; each scan is a pass over the blocks it
// covers, so a picture that repeats a scan of a few bytes thousands of
// times takes minutes to decode.
inline constexpr int kMaxJpegScans = 64;
// The most a picture decoded in several passes may keep of its whole
// picture at once (see JpegLayout): such a picture of 20 million pixels
// in the usual colour sampling, where a picture of few bytes could
// otherwise claim hundreds of megabytes.
inline constexpr qint64 kMaxJpegWholePictureBytes = 64 * 1024 * 1024;
// What decoding a picture costs as a whole, in units of about a
// nanosecond of a desktop's processor: neither its scans nor its size alone
// tell it, since 64 scans over a picture just inside the bounds above take
// seconds. Each scan costs every block it covers a visit and each
// coefficient of its band; every block costs its output, and a picture of
// several passes is read back whole for it, over a microsecond a block
// more; each coded byte costs its decoding, a progressive picture's several
// times a picture's in one pass and arithmetic coding several times that.
// Within the budget a picture shows in about half a second: a progressive
// one of eight million pixels as encoders write it, one in one pass of 20
// million pixels and 8 MB.
inline constexpr qint64 kJpegScanBlockWork = 16;
inline constexpr qint64 kJpegBlockWork = 384;
inline constexpr qint64 kJpegBufferedBlockWork = 1280;
inline constexpr qint64 kJpegHuffmanByteWork = 24;
inline constexpr qint64 kJpegProgressiveHuffmanByteWork = 72;
inline constexpr qint64 kJpegArithmeticByteWork = 256;
inline constexpr qint64 kMaxJpegDecodeWork = 500'000'000;
// The most comments, camera data and colour profiles a picture may carry:
// the decoder keeps them all while it reads, more than once. A camera's
// data is at most 64 KB, a colour profile rarely more than a few hundred.
inline constexpr qint64 kMaxJpegMetadataBytes = 1024 * 1024;

// Why decodeJpeg refused a picture before decoding it: too large (its size
// in pixels past the image reader's allocation limit, or its whole picture
// past kMaxJpegWholePictureBytes), made of too many scans, costing more
// work than kMaxJpegDecodeWork, or carrying more than
// kMaxJpegMetadataBytes besides its picture.
struct JpegRefusal {
    QSize oversize;     // valid when too large
    int scans = 0;      // not 0 when made of more than kMaxJpegScans scans
    qint64 work = 0;    // not 0 when its decoding would cost more than kMaxJpegDecodeWork
    qint64 metadataBytes = 0;   // not 0 when it carries more than kMaxJpegMetadataBytes
};

// Decodes JPEG data with the format forced; a null image when it is not a
// JPEG or is one the decoder refuses (see JpegRefusal), in which case
// oversize, when given, receives its size in pixels. A picture larger than
// `bound` in either direction is decoded at the largest size, of its shape,
// that fits inside it (an invalid bound: at its own size).
QImage decodeJpeg(const QByteArray& data, QSize* oversize = nullptr);
QImage decodeJpeg(const QByteArray& data, const QSize& bound, JpegRefusal* refusal);

// The resource library "QuorvexResources.dll" in the application directory.
QString resourceLibraryPath();
// Whether a whole resource library lies there: a file whose tree does not
// read whole (see ResourceBundle.h) counts as no library.
bool resourceLibraryExists();
// Reads a picture of the library for this one load; false on any failure,
// with data untouched. A damaged library loads nothing; a file is read
// through once, and again only once it has changed.
bool loadFromResourceLibrary(const QString& name, const QString& type, QByteArray* data);

} // namespace qv
