/*
 * Holds the builder's rules apart from its pages. These cover the page flow, the checks on name
 * and set, and how each page's inputs are written into the record's fields, its two ability bit
 * masks and the HTML fragments that become the card text. Pages call the Apply and Add functions
 * with their inputs. FinishCustomMiniature then drops the powers of a record that is no longer a
 * Force user and settles droid against living. Last, it joins the fragments into SpecialAbilities
 * and derives commander eligibility from the finished record.
 */
#include "custom/CustomBuilderRules.h"

#include "catalogue/PlayerFiles.h"
#include "custom/CustomBuilderTables.h"
#include "model/CodeTables.h"
#include "model/CommanderGroups.h"
#include "platform/files/IniFile.h"
#include "platform/store/NameFolding.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {

// Blank, non-numeric or out-of-range text gives the fallback; for example, " 7 " gives 7 and ""
// gives the fallback.
int toIntOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

void setOrClear(uint64_t& mask, uint64_t bit, bool set)
{
    if (set)
        mask |= bit;
    else
        mask &= ~bit;
}

// Sorted and duplicate-free, so entries reach the card text in table order and once each, whatever
// order the rows were checked in. For example, {4, 1, 4} gives {1, 4}.
QList<int> sortedRows(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

const QString kSpecialHeading = QStringLiteral("<FONT SIZE=5><B>Special Abilities</B></FONT>");
const QString kUniqueEntry = QStringLiteral("<BR><FONT SIZE=4><B>Unique</B></FONT>");
const QString kCommanderHeading = QStringLiteral("<BR><BR><FONT SIZE=4><B>Commander Effect</B></FONT>");
const QString kCommanderTitle = QStringLiteral("<FONT SIZE=5><B>Commander Effect</B></FONT>");

} // namespace

// Cancel from any page ends the flow. Page 5 is reached only with ForceUser set, and page 6 only
// with Commander set. Next from 4 goes to 5, else to 6, else to the finish, and Back from 6
// returns to 5 or 4 the same way. Page 6 finishes only with Finish, while pages 4 and 5 finish
// with Next when no page follows. Any other result or page number ends the flow.
int NextCustomPage(int page, int result, uint64_t mask1)
{
    const bool force = (mask1 & CustomBits::ForceUser) != 0;
    const bool commander = (mask1 & CustomBits::Commander) != 0;
    if (result == CustomPage::Cancel)
        return FlowEnd;
    switch (page) {
    case 1:
        return result == CustomPage::Next ? 2 : FlowEnd;
    case 2:
        return result == CustomPage::Next ? 3 : FlowEnd;
    case 3:
        return result == CustomPage::Back ? 2 : result == CustomPage::Next ? 4 : FlowEnd;
    case 4:
        if (result == CustomPage::Back)
            return 3;
        if (result == CustomPage::Next)
            return force ? 5 : commander ? 6 : FlowFinish;
        return FlowEnd;
    case 5:
        if (result == CustomPage::Back)
            return 4;
        if (result == CustomPage::Next)
            return commander ? 6 : FlowFinish;
        return FlowEnd;
    case 6:
        if (result == CustomPage::Back)
            return force ? 5 : 4;
        return result == CustomPage::Finish ? FlowFinish : FlowEnd;
    default:
        return FlowEnd;
    }
}

QString CustomFragments::Joined() const
{
    // The order is fixed, uniqueness heading first and commander effect last. This same string is
    // the card text for both the preview and the saved record.
    return Uniqueness + SpecialAbilities + ForceHeading + ForcePowers + CommanderHeading
        + CommanderEffect;
}

bool IsNameAndSetValid(const QString& name, const QString& set)
{
    // Lengths are counted in UTF-16 units, so a character outside the basic plane counts as two.
    const qsizetype n = name.size();
    const qsizetype s = set.size();
    return n >= NameMinLength && n <= NameMaxLength && s >= SetMinLength && s <= SetMaxLength;
}

namespace {

// A character no line of the custom file or name of the store can carry:
// control characters, the Unicode line and paragraph separators, and half
// of a surrogate pair without its other half.
bool holdsUncarriable(const QString& text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph)
            return true;
    }
    return qv::hasLoneSurrogate(text);
}

} // namespace

// An empty result means no problem. The checks run in order, name before set, and the first
// failure's message is returned.
QString NameAndSetProblem(const QString& name, const QString& set)
{
    if (holdsUncarriable(name))
        return QStringLiteral("Custom Builder Error: The custom miniature name holds a line break, a tab or another "
                              "control character. Names are kept on one line: remove it and try again.");
    // The custom file heads each miniature's section with its name, read
    // back without outer blanks: a name of blanks alone would head none.
    if (!qv::IniFile::isWritableSectionName(name))
        return QStringLiteral("Custom Builder Error: The custom miniature name is blank. Type a name of at least "
                              "one letter, digit or sign and try again.");
    if (holdsUncarriable(set))
        return QStringLiteral("Custom Builder Error: The set holds a line break, a tab or another control "
                              "character. Remove it and try again.");
    if (set.contains(QLatin1Char('\\')))
        return QStringLiteral("Custom Builder Error: The set cannot hold a backslash (\\). Remove it and try again.");
    return {};
}

void ApplyNameAndSet(TMiniatureData& record, const QString& name, const QString& set)
{
    record.Name = name;
    record.Set = set;
    // The displayed set starts equal to the typed set, and both masks start from the builder's
    // start values.
    record.SetDisplay = record.Set;
    record.SetID = SetIDBits::Custom;
    record.AbilitiesMask1 = CustomBits::StartMask1;
    record.AbilitiesMask2 = CustomBits::StartMask2;
    record.IsCustom = true;
}

// A rating of 0 gives no heading; for example, 3 gives the Force Powers heading followed by "Force
// 3".
QString ForceHeadingText(int forcePoints)
{
    if (forcePoints == 0)
        return QString();
    return QStringLiteral("<BR><BR><FONT SIZE=4><B>Force Powers</B></FONT><BR><FONT SIZE=4><B>Force ")
        + QString::number(forcePoints) + QStringLiteral("</B></FONT>");
}

void ApplyStatistics(TMiniatureData& record, const StatisticsInput& in, QString& forceHeading)
{
    record.Faction = in.Faction;
    record.FactionID = in.FactionTag;
    record.Type = in.Rarity;
    record.Base = in.Base;
    // A blank or non-numeric number box falls back to 1, and the Force rating to 0, so every field
    // gets a number.
    record.Number = toIntOr(in.Number, 1);
    record.PlayCost = toIntOr(in.PlayCost, 1);
    record.HitPoints = toIntOr(in.HitPoints, 1);
    record.Defense = toIntOr(in.Defense, 1);
    record.Attack = toIntOr(in.Attack, 1);
    record.Damage = toIntOr(in.Damage, 1);
    record.ForcePoints = toIntOr(in.Force, 0);
    // Never an identifier the carried catalogue holds: the custom figure
    // would hide that miniature, or be hidden by it, in every search.
    record.MiniID = CustomMiniatureID(record.Number, record.SetID, record.FactionID);
    // ForceUser follows the rating. A rating of 0 clears it, which keeps page 5 out of the flow
    // and makes FinishCustomMiniature strip the powers.
    setOrClear(record.AbilitiesMask1, CustomBits::ForceUser, record.ForcePoints != 0);
    forceHeading = ForceHeadingText(record.ForcePoints);
}

const QList<UniqueCharacter>& UniqueCharacters()
{
    // Read once, on the first call, from the bundled cast file; if the file cannot be opened, the
    // list stays empty for the program's life.
    static const QList<UniqueCharacter> rows = [] {
        QList<UniqueCharacter> out;
        QFile file(QStringLiteral(":/catalogue/cast.json"));
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const QJsonArray characters =
            QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("characters")).toArray();
        for (const QJsonValue& v : characters) {
            const QJsonObject o = v.toObject();
            UniqueCharacter c;
            c.Entry = o.value(QLatin1String("entry")).toString();
            c.Key = o.value(QLatin1String("key")).toString();
            // The bit is stored as text and parsed with base 0, so a 0x prefix is read as
            // hexadecimal; unparsable text gives 0.
            c.Bit = static_cast<int64_t>(o.value(QLatin1String("bit")).toString().toULongLong(nullptr, 0));
            out.append(c);
        }
        return out;
    }();
    return rows;
}

int64_t UniqueIdentifierOf(const QString& entry)
{
    // The first character whose non-empty key occurs in the lowercased entry wins, so table order
    // decides overlaps. With no match, the result is 1, the identifier a Single unique figure
    // takes.
    const QString lower = entry.toLower();
    for (const UniqueCharacter& c : UniqueCharacters())
        if (!c.Key.isEmpty() && lower.contains(c.Key))
            return c.Bit;
    return 1;
}

void ApplyTraits(TMiniatureData& record, const TraitsInput& in, QString& uniqueness,
                 QString& commanderHeading, QString& commanderEffect)
{
    record.CharacterJPGImage = in.ImageFile;
    record.FlavorText = in.FlavorText;
    record.Description = in.Description;
    record.SquadSuggestions = in.SquadSuggestions;
    // NonUnique gives 0 and Single gives 1; Repeat looks its identifier up from the chosen
    // character's entry.
    switch (in.Unique) {
    case Uniqueness::NonUnique:
        record.UniqueIdentifier = 0;
        break;
    case Uniqueness::Single:
        record.UniqueIdentifier = 1;
        break;
    case Uniqueness::Repeat:
        record.UniqueIdentifier = UniqueIdentifierOf(in.Character);
        break;
    }
    uint64_t& m1 = record.AbilitiesMask1;
    uint64_t& m2 = record.AbilitiesMask2;
    setOrClear(m1, CustomBits::Garrakin, in.Garrakin);
    setOrClear(m2, CustomBits::Trooper, in.Trooper);
    setOrClear(m2, CustomBits::Olvik, in.Olvik);
    setOrClear(m2, CustomBits::Living, in.Living);
    // Living and NonLiving are written as a pair, one set and one cleared; ApplyDroid and
    // ApplyCyborg may flip them later.
    setOrClear(m2, CustomBits::NonLiving, !in.Living);
    setOrClear(m2, CustomBits::Pilot, in.Pilot);
    setOrClear(m1, CustomBits::Commander, in.Commander);
    // Commander and Follower are kept exclusive the same way, as are Unique and NonUnique below.
    setOrClear(m2, CustomBits::Follower, !in.Commander);
    const bool unique = record.UniqueIdentifier != 0;
    setOrClear(m1, CustomBits::Unique, unique);
    setOrClear(m1, CustomBits::NonUnique, !unique);
    // The uniqueness fragment always opens with the Special Abilities heading, and adds the Unique
    // line only for a unique figure.
    uniqueness = unique ? kSpecialHeading + kUniqueEntry : kSpecialHeading;
    if (m1 & CustomBits::Commander) {
        commanderHeading = kCommanderHeading;
        // For a commander, record.CommanderEffect holds just the title, and the effect text is
        // left to the commanderEffect fragment. A non-commander has both fragments emptied, and
        // its effect reads None.
        record.CommanderEffect = kCommanderTitle;
    } else {
        commanderHeading.clear();
        commanderEffect.clear();
        record.CommanderEffect = kCommanderTitle + QStringLiteral("<BR>None");
    }
}

// A droid that is also a cyborg counts as living, and any other droid as non-living; either way
// the Droid bit is set.
void ApplyDroid(uint64_t& mask1, uint64_t& mask2)
{
    if (mask2 & CustomBits::Cyborg) {
        mask2 |= CustomBits::Living;
        mask2 &= ~CustomBits::NonLiving;
    } else {
        mask2 |= CustomBits::NonLiving;
        mask2 &= ~CustomBits::Living;
    }
    mask1 |= CustomBits::Droid;
}

void ApplyCyborg(uint64_t& mask1, uint64_t& mask2)
{
    // A cyborg is always a living droid.
    mask2 |= CustomBits::Cyborg | CustomBits::Living;
    mask2 &= ~CustomBits::NonLiving;
    mask1 |= CustomBits::Droid;
}

void AddSpecialAbilities(const QList<int>& checkedRows, QString& fragment, uint64_t& mask1,
                         uint64_t& mask2)
{
    // Rows outside the table are skipped. Each row's entry text is appended, and its Rule decides
    // whether it applies Droid, Cyborg or its own two words of bits.
    const auto table = SpecialAbilityTable();
    for (int i : sortedRows(checkedRows)) {
        if (i < 0 || i >= static_cast<int>(table.size()))
            continue;
        const SpecialAbilityRow& row = table[i];
        fragment += SpecialAbilityEntry(row);
        switch (row.Rule) {
        case AbilityRule::Droid:
            ApplyDroid(mask1, mask2);
            break;
        case AbilityRule::Cyborg:
            ApplyCyborg(mask1, mask2);
            break;
        case AbilityRule::Bits:
            mask1 |= row.Word1;
            mask2 |= row.Word2;
            break;
        }
    }
}

void AddForcePowers(const QList<int>& checkedRows, QString& fragment, uint64_t& mask1,
                    uint64_t& mask2)
{
    const auto table = ForcePowerTable();
    for (int i : sortedRows(checkedRows)) {
        if (i < 0 || i >= static_cast<int>(table.size()))
            continue;
        fragment += ForcePowerEntry(table[i]);
        // Bits are only added here; removing a power's bits is left to FinishCustomMiniature.
        mask1 |= table[i].Word1;
        mask2 |= table[i].Word2;
    }
}

uint64_t AddCommanderGroups(uint64_t leadership, uint64_t checkedBits)
{
    leadership |= checkedBits;
    // With no leadership bit at all, the commander leads Allies. For example, 0 with 0 gives
    // Allies, and 0 with 4 gives 4.
    return leadership == 0 ? CEGroupBits::Allies : leadership;
}

// The player's texts go into the card's HTML as typed: markup the player
// types (a bold word, a line break) takes effect on the card, as it does in
// the catalogue's own texts.
QString CommanderEffectFragment(const QString& memoText)
{
    // Each effect starts on a line of its own.
    return QStringLiteral("<BR>") + memoText;
}

QString FreeTextEntry(const QString& title, const QString& definition)
{
    // For example, title "Stealth" with definition "Hard to see." gives "<BR><FONT
    // SIZE=4><B>Stealth</B></FONT> Hard to see.".
    return QStringLiteral("<BR><FONT SIZE=4><B>") + title + QStringLiteral("</B></FONT> ") + definition;
}

void DeriveKeywordFlags(TMiniatureData& record)
{
    // Copies the fields that commander eligibility depends on, then replaces CEEligibility with
    // what DeriveCommanderGroups makes of them. SpecialAbilities must already hold the joined
    // text.
    CommanderGroupInput in;
    in.Mask1 = record.AbilitiesMask1;
    in.Mask2 = record.AbilitiesMask2;
    in.FactionID = record.FactionID;
    in.UniqueIdentifier = record.UniqueIdentifier;
    in.Damage = record.Damage;
    in.Name = record.Name;
    in.SpecialAbilities = record.SpecialAbilities;
    record.CEEligibility = DeriveCommanderGroups(in);
}

void FinishCustomMiniature(TMiniatureData& record, CustomFragments& fragments)
{
    uint64_t& m1 = record.AbilitiesMask1;
    uint64_t& m2 = record.AbilitiesMask2;
    if (!(m1 & CustomBits::ForceUser)) {
        // Powers of a Force rating set back to 0: their text and the bits
        // only they gave go with the rating.
        uint64_t power1 = 0, power2 = 0, kept1 = 0, kept2 = 0;
        // Checked powers are recovered by finding each table entry's text in the powers fragment.
        for (const ForcePowerRow& row : ForcePowerTable())
            if (fragments.ForcePowers.contains(ForcePowerEntry(row))) {
                power1 |= row.Word1;
                power2 |= row.Word2;
            }
        for (const SpecialAbilityRow& row : SpecialAbilityTable())
            if (fragments.SpecialAbilities.contains(SpecialAbilityEntry(row))) {
                kept1 |= row.Word1;
                kept2 |= row.Word2;
            }
        // Clears only the bits a checked power gave that no checked special ability also gives.
        // For example, a power word of 0b110 and an ability word of 0b010 clear just 0b100.
        m1 &= ~(power1 & ~kept1);
        m2 &= ~(power2 & ~kept2);
        fragments.ForcePowers.clear();
    }
    // Leadership is dropped for a record that is no longer a commander.
    if (!(m1 & CustomBits::Commander))
        record.CELeadership = 0;
    // Page 3 writes Living or Non-Living each time it is left with Next;
    // a droid or cyborg chosen on page 4 decides over it.
    if (m2 & CustomBits::Cyborg)
        ApplyCyborg(m1, m2);
    else if (m1 & CustomBits::Droid)
        ApplyDroid(m1, m2);
    // SpecialAbilities is set before DeriveKeywordFlags, which reads it.
    record.SpecialAbilities = fragments.Joined();
    DeriveKeywordFlags(record);
}
