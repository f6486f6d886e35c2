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

// Decodes JPEG data with the format forced; a null image when it is not a
// JPEG or is one too large to decode (past the image reader's allocation
// limit), in which case oversize, when given, receives its size in pixels.
QImage decodeJpeg(const QByteArray& data, QSize* oversize = nullptr);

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
