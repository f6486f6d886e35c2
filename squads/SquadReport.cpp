/*
 * Builds the squad listing as a list of lines, one function per section, which SquadReport joins
 * in order: heading, member table, an optional count of unlisted members, then the
 * commander-effect section. Null entries in the member list are skipped by both the table and the
 * commander section, so they leave no row and no gap.
 */
#include "squads/SquadReport.h"

#include "model/CodeTables.h"
#include "model/ReportWriter.h"
#include "squads/SquadRulesBits.h"

namespace {

// A member counts as a commander when its first ability word has the CommanderEffect bit; a null
// member never does.
bool isCommander(const TMiniatureData* m)
{
    return m && squadbits::has(m->AbilitiesMask1, squadbits::CommanderEffect);
}

} // namespace

QStringList SquadReportHeading(const QString& name, const QString& faction, const QString& value)
{
    return {QString::fromUtf8(SquadReportTitle),
            QString(),
            QStringLiteral("Squad Name: ") + name,
            QStringLiteral("Squad Faction: ") + faction,
            QStringLiteral("Squad Value: ") + value,
            QString(),
            QString()};
}

QString SquadReportRow(const TMiniatureData& m)
{
    // One space follows the number, the set code and the name; two spaces follow the faction and
    // each number but the last.
    return ReportNumber(m.Number, 2) + QLatin1Char(' ') + SetToAbbreviation(m.SetID) + QLatin1Char(' ')
        + ReportPadOrCut(m.Name, 36) + QLatin1Char(' ') + ReportPadOrCut(m.Faction, 12) + QStringLiteral("  ")
        + ReportNumber(m.PlayCost, 3) + QStringLiteral("  ") + ReportNumber(m.HitPoints, 3) + QStringLiteral("  ")
        + ReportNumber(m.Defense, 2) + QStringLiteral("  ") + ReportNumber(m.Attack, 2) + QStringLiteral("  ")
        + ReportNumber(m.Damage, 2);
}

QStringList SquadReportTable(const std::vector<const TMiniatureData*>& members)
{
    QStringList lines{QString::fromLatin1(SquadReportHeader), QString::fromLatin1(SquadReportRule)};
    for (const TMiniatureData* m : members)
        if (m)
            lines.append(SquadReportRow(*m));
    return lines;
}

QStringList SquadReportCommanderEffects(const std::vector<const TMiniatureData*>& members,
                                        SquadReportTarget target)
{
    QStringList lines{QString(), QString(), QString::fromLatin1(SquadCommanderEffectsHeading), QString()};
    for (const TMiniatureData* m : members) {
        if (!isCommander(m))
            continue;
        lines.append(m->Name);
        lines.append(ExtractCommanderText(m->CommanderEffect));
        if (target == SquadReportTarget::File)
            lines.append(QString());
    }
    return lines;
}

QString SquadReportNotListedLine(int notLoaded)
{
    if (notLoaded <= 0)
        return QString();
    return notLoaded == 1 ? QStringLiteral("1 member is not listed because its set is not loaded.")
                          : QStringLiteral("%1 members are not listed because their sets are not loaded.")
                                .arg(notLoaded);
}

QStringList SquadReport(const QString& name, const QString& faction, const QString& value,
                        const std::vector<const TMiniatureData*>& members, SquadReportTarget target, int notLoaded)
{
    QStringList lines = SquadReportHeading(name, faction, value) + SquadReportTable(members);
    // The count line appears only for a positive count, straight after the last row and before the
    // commander section's two empty lines.
    if (notLoaded > 0)
        lines.append(SquadReportNotListedLine(notLoaded));
    return lines + SquadReportCommanderEffects(members, target);
}

QString ExtractCommanderText(const QString& commanderHtml)
{
    static const QString marker = QStringLiteral("Commander Effect</B></FONT><BR>");
    const int found = commanderHtml.indexOf(marker);
    // Without the heading the text is read from its 31st character on, as
    // though a heading stood at its start.
    const int start = found >= 0 ? found + int(marker.size()) : int(marker.size()) - 1;
    QString result;
    bool inTag = false;
    // Characters from a '<' up to the next '>' are dropped, and a stray '>' is dropped as well; a
    // '<' with no closing '>' hides the rest of the text. For "<B>Commander
    // Effect</B></FONT><BR>Allies <I>gain</I> +2." the walk starts at "Allies" and yields "Allies
    // gain +2.".
    for (int i = start; i < commanderHtml.size(); ++i) {
        const QChar c = commanderHtml.at(i);
        if (c == QLatin1Char('<'))
            inTag = true;
        else if (c == QLatin1Char('>'))
            inTag = false;
        else if (!inTag)
            result.append(c);
    }
    return result;
}
