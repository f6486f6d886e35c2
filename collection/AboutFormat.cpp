/*
 * Builds the about box's version, file-date, system and memory lines from values the caller
 * already holds. Each function works on its own arguments alone and returns an empty string where
 * the input gives nothing to show.
 */
#include "collection/AboutFormat.h"

#include <QStringList>
#include <cmath>

namespace about {

QString FileVersionText(const QString& fileVersion)
{
    const QStringList parts = fileVersion.trimmed().split(QLatin1Char('.'));
    if (parts.size() < 2)
        return QString();
    bool majorOk = false;
    bool minorOk = false;
    // The version resource keeps major and minor in two 16-bit words.
    const uint major = parts.at(0).toUInt(&majorOk);
    const uint minor = parts.at(1).toUInt(&minorOk);
    // A field that is not a plain unsigned number, such as "1.x" or "-1.2", gives an empty result.
    // So does a field above 65535, as in "70000.1".
    if (!majorOk || !minorOk || major > 0xFFFF || minor > 0xFFFF)
        return QString();
    // Both numbers are printed again from their values, so leading zeros drop: "01.04" becomes
    // "1.4".
    return QStringLiteral("%1.%2").arg(major).arg(minor);
}

QString FileDateText(const QDate& date, const QString& shortDatePattern)
{
    return QLatin1Char('(') + date.toString(shortDatePattern) + QLatin1Char(')');
}

QString WindowsVersionText(const WindowsVersion& version)
{
    if (version.platformId != PlatformWin32NT)
        return QString();

    QString system;
    // Every major version of 4 or below reads as "Windows NT". Only 5.0, 5.1 and 5.2 get their own
    // names, and anything else, such as 6.1, falls to "Windows ". Each name ends in a space, which
    // with the format's own space gives two before the number.
    if (version.major <= 4)
        system = QStringLiteral("Windows NT ");
    else if (version.major == 5 && version.minor == 0)
        system = QStringLiteral("Windows 2000 ");
    else if (version.major == 5 && version.minor == 1)
        system = QStringLiteral("Windows XP ");
    else if (version.major == 5 && version.minor == 2)
        system = QStringLiteral("Windows .NET ");
    else
        system = QStringLiteral("Windows ");

    QString servicePack;
    // The leading space appears only with a service pack, so an empty one gives "(Build 2600)".
    // The text is cut to 20 characters.
    if (!version.servicePack.isEmpty())
        servicePack = QLatin1Char(' ') + version.servicePack.left(20);

    // One pass, so that a '%' in the service-pack text stays as it is.
    return QStringLiteral("%1 %2.%3 (Build %4%5)")
        .arg(system, QString::number(version.major), QString::number(version.minor),
             QString::number(version.build & 0xFFFF), servicePack);
}

QString PhysicalMemoryText(quint64 totalBytes, const QLocale& locale)
{
    // Bytes become kilobytes rounded to the nearest whole number: 1536 bytes is 1.5, which
    // std::llround turns into 2 KB.
    const double kilobytes = static_cast<double>(totalBytes) / 1024.0;
    QLocale grouped = locale;
    // Grouping is forced on a copy even where the caller's locale omits separators; the caller's
    // locale stays as it was.
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    return QStringLiteral("Total Physical Memory:              ")
           + grouped.toString(static_cast<qlonglong>(std::llround(kilobytes)))
           + QStringLiteral(" KB");
}

} // namespace about
