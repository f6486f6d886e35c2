/*
 * Builds fixed-width text reports and a comma-separated export from collection data. Each report
 * starts with a title indented by blanks, an empty line, a header row and a row of dashes whose
 * widths match the data fields. One line follows for each row, with text fitted by ReportPadOrCut
 * and numbers formatted to a width by ReportNumber. The inventory and starship reports read the
 * records directly and skip null entries and records outside their set filter. The Mercavia report
 * formats rows that are already split into text cells, reading them by column index.
 */
#include "model/CollectionReports.h"

#include "model/CodeTables.h"
#include "model/ReportWriter.h"

#include <cmath>

namespace {

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }
QString dashes(int n) { return QString(n, QLatin1Char('-')); }

// A missing trailing column reads as an empty text, so a short row never indexes past its end.
QString cell(const QStringList& row, int column)
{
    return column < row.size() ? row.at(column) : QString();
}

// The type column of every report: "C ", "UC", "R ", "VR".
QString typeField(const QString& rarityText) { return ReportPadOrCut(rarityText, 2); }

} // namespace

QStringList MercaviaReportLines(const QList<QStringList>& rows)
{
    QStringList lines;
    lines << blanks(23) + QStringLiteral("Astravel® Mercavia Data") << QString()
          << QStringLiteral(" #") + QStringLiteral("  Set ") + blanks(11) + QStringLiteral("Name")
                 + blanks(16) + QStringLiteral("   Faction   ") + QStringLiteral(" Type")
                 + QStringLiteral(" Have") + QStringLiteral(" Want") + QStringLiteral("  Bag")
                 + QStringLiteral(" Trade ") + QStringLiteral(" Sell") + QStringLiteral(" Price")
          << QStringLiteral("--") + QStringLiteral(" -----") + QLatin1Char(' ') + dashes(30)
                 + QLatin1Char(' ') + dashes(12) + QStringLiteral(" ----").repeated(4)
                 + QStringLiteral(" -----").repeated(3);
    // Reserves room for the four header lines plus one line per row.
    lines.reserve(rows.size() + 4);
    using namespace MercaviaColumn;
    for (const QStringList& row : rows) {
        // Every numeric column is first parsed from its text cell by ReportTextToInt, then
        // formatted to the given width.
        auto num = [&row](int column, int width) {
            return ReportNumber(ReportTextToInt(cell(row, column)), width);
        };
        // Field widths and separators must line up with the header and dash rows above; the Set
        // cell goes in as it is, without padding.
        lines << num(Number, 2) + QLatin1Char(' ') + cell(row, Set) + QLatin1Char(' ')
                     + ReportPadOrCut(cell(row, Name), 30) + QLatin1Char(' ')
                     + ReportPadOrCut(cell(row, Faction), 12) + QStringLiteral("  ")
                     + typeField(cell(row, Type)) + QStringLiteral("   ") + num(Have, 2)
                     + QStringLiteral("  ") + num(Want, 3) + QStringLiteral("  ") + num(Bag, 3)
                     + QStringLiteral("  ") + num(ToTrade, 3) + QStringLiteral("    ")
                     + num(ToSell, 2) + QStringLiteral("    ") + num(Price, 2);
    }
    return lines;
}

QStringList InventoryReportLines(const TMiniatureList& list, int setMask)
{
    QStringList lines;
    lines << blanks(25) + QStringLiteral("Astravel® Miniature Inventory") << QString()
          << QStringLiteral(" #") + QStringLiteral("  Set ") + blanks(10) + QStringLiteral("Name")
                 + blanks(14) + QStringLiteral("   Faction   ") + QStringLiteral(" Have")
                 + QStringLiteral(" Type") + QStringLiteral(" Cost ") + QStringLiteral(" HP")
                 + QStringLiteral(" Def") + QStringLiteral(" Att") + QStringLiteral(" Dam")
          << QStringLiteral("--") + QStringLiteral(" -----") + QLatin1Char(' ') + dashes(27)
                 + QLatin1Char(' ') + dashes(12) + QStringLiteral(" ----").repeated(3)
                 + QStringLiteral(" ---").repeated(4);
    // Keeps list order. The mask is tested bitwise, so -1 (All) passes every record with a nonzero
    // SetID and a mask of 0 passes none.
    for (const auto& owned : list) {
        const TMiniatureData* r = owned.get();
        if (!r || !(r->SetID & setMask))
            continue;
        lines << ReportNumber(r->Number, 2) + QLatin1Char(' ') + SetToAbbreviation(r->SetID)
                     + QLatin1Char(' ') + ReportPadOrCut(r->Name, 27) + QLatin1Char(' ')
                     + ReportPadOrCut(r->Faction, 12) + QStringLiteral("  ")
                     + ReportNumber(r->InventoryCount, 2) + QStringLiteral("   ")
                     + typeField(RarityToText(r->Type)) + QStringLiteral("   ")
                     + ReportNumber(r->PlayCost, 3) + QLatin1Char(' ')
                     + ReportNumber(r->HitPoints, 3) + QStringLiteral("  ")
                     + ReportNumber(r->Defense, 2) + QStringLiteral("  ")
                     + ReportNumber(r->Attack, 2) + QStringLiteral("  ")
                     + ReportNumber(r->Damage, 2);
        // A blank separator follows every record numbered 60, whatever its set, so a list with
        // several sets gets one break for each set that has a number 60.
        if (r->Number == 60)
            lines << QString();
    }
    return lines;
}

// Removes commas from text fields so they cannot be mistaken for the ", " separator of the CSV
// line.
QString RemoveCommas(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char(','));
    return out;
}

QString PlainRatio(double a, double b)
{
    // A zero divisor and a result that is not finite (from NaN or infinite input) both give
    // "0.00"; otherwise the result has two decimals, so 120 hit points at cost 40 gives "3.00".
    if (b == 0.0)
        return QStringLiteral("0.00");
    const double ratio = a / b;
    if (!std::isfinite(ratio))
        return QStringLiteral("0.00");
    return QString::number(ratio, 'f', 2);
}

QStringList InventoryCsvLines(const TMiniatureList& list, int setMask)
{
    QStringList lines;
    const QString sep = QStringLiteral(", ");
    for (const auto& owned : list) {
        const TMiniatureData* r = owned.get();
        if (!r || !(r->SetID & setMask))
            continue;
        // Thirteen fields in fixed order. Numbers are written without padding, the set is its full
        // text rather than the report abbreviation, and the ratio of hit points to cost sits
        // between the hit points and the force points.
        const QStringList fields{
            QString::number(r->Number),
            RemoveCommas(r->Set),
            RemoveCommas(r->Name),
            RemoveCommas(r->Faction),
            QString::number(r->InventoryCount),
            RemoveCommas(RarityToText(r->Type)),
            QString::number(r->PlayCost),
            QString::number(r->HitPoints),
            PlainRatio(r->HitPoints, r->PlayCost),
            QString::number(r->ForcePoints),
            QString::number(r->Defense),
            QString::number(r->Attack),
            QString::number(r->Damage),
        };
        lines << fields.join(sep);
    }
    return lines;
}

QStringList VoidclashReportLines(const TStarshipList& list)
{
    QStringList lines;
    lines << blanks(19) + QStringLiteral("Astravel® Voidclash Inventory") << QString()
          << QStringLiteral(" #") + QStringLiteral("  Set ") + blanks(10) + QStringLiteral("Name")
                 + blanks(14) + QStringLiteral("   Faction   ") + QStringLiteral(" Have")
                 + QStringLiteral(" Type") + QStringLiteral(" Cost ") + QStringLiteral("Class")
          << QStringLiteral("--") + QStringLiteral(" -----") + QLatin1Char(' ') + dashes(27)
                 + QLatin1Char(' ') + dashes(12) + QStringLiteral(" ----").repeated(3)
                 + QStringLiteral(" -----");
    for (const auto& owned : list) {
        const TStarshipData* s = owned.get();
        // Lists only records that carry the Voidclash bit, whatever the other reports' set filter
        // is; promotional ships (0x4000) without that bit are left out.
        if (!s || !(s->SetID & SetIDBits::Voidclash))
            continue;
        lines << ReportNumber(s->Number, 2) + QLatin1Char(' ') + SetToAbbreviation(s->SetID)
                     + QLatin1Char(' ') + ReportPadOrCut(s->Name, 27) + QLatin1Char(' ')
                     + ReportPadOrCut(s->Faction, 12) + QStringLiteral("  ")
                     + ReportNumber(s->InventoryCount, 2) + QStringLiteral("   ")
                     + typeField(RarityToText(s->Type)) + QStringLiteral("   ")
                     + ReportNumber(s->PlayCost, 3) + QStringLiteral("  ")
                     + ReportNumber(s->Class, 2);
        if (s->Number == 60)
            lines << QString();
    }
    return lines;
}
