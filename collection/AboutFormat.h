#pragma once
// The texts of the about box, as pure functions of what the system reports.
#include "platform/system/SystemInfo.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace about {

// "major.minor" from a version text such as "1.4.0.0"; empty when the text
// holds no version (the about box then shows the file date).
QString FileVersionText(const QString& fileVersion);

// The file date in parentheses, written with a short-date pattern such as
// "MM/dd/yyyy": "(01/31/2009)".
QString FileDateText(const QDate& date, const QString& shortDatePattern);

using qv::WindowsVersion;
using qv::PlatformWin32NT;

// "Windows XP  5.1 (Build 2600 Service Pack 3)"; empty outside the NT line.
QString WindowsVersionText(const WindowsVersion& version);

// "Total Physical Memory:              2,097,152 KB" for 2 GiB, the number
// grouped with the locale's thousands separator.
QString PhysicalMemoryText(quint64 totalBytes, const QLocale& locale);

} // namespace about
