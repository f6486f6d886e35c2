/*
 * Builds card HTML by joining strings: an entry is a bold size-4 name with an optional rule in
 * parentheses, and the public functions wrap an entry or a title in line breaks and font markup.
 */
#include "model/CardHtml.h"

namespace {
// Shared by both entry forms, so they differ only in where the <BR> goes; an empty rule adds
// nothing, not even empty parentheses.
QString entryBody(const QString& name, const QString& rule)
{
    QString text = QStringLiteral("<FONT SIZE=4><B>") + name + QStringLiteral("</B></FONT>");
    if (!rule.isEmpty())
        text += QStringLiteral(" (") + rule + QLatin1Char(')');
    return text;
}
} // namespace

QString CardHeading(const QString& title)
{
    return QStringLiteral("<FONT SIZE=5><B>") + title + QStringLiteral("</B></FONT><BR>");
}

QString CardEntry(const QString& name, const QString& rule)
{
    return entryBody(name, rule) + QStringLiteral("<BR>");
}

QString CardEntryLeadingBreak(const QString& name, const QString& rule)
{
    return QStringLiteral("<BR>") + entryBody(name, rule);
}

QString CardGroup(const QString& title)
{
    return QStringLiteral("<BR><FONT SIZE=4><B>") + title + QStringLiteral("</B></FONT><BR>");
}

QString CardCommanderEffect(const QString& effectText)
{
    return CardHeading(QString::fromLatin1(CardTitleCommanderEffect)) + effectText;
}
