/*
 * Turns the shared codes into texts and identifiers using two fixed tables: kSets, with one row
 * per set bit giving its record text, picture code and report abbreviation, and kFactions, indexed
 * by faction id minus one. Lookups by set bit go through findSet, a linear scan that returns null
 * for any value not in the table, such as a mask of several bits or -16. The identifier functions
 * pack number, set and faction into an int with unsigned arithmetic, so shifts and wraparound stay
 * defined. ComputeMiniID picks one of these forms for each set.
 */
#include "model/CodeTables.h"

#include <array>
#include <cstdint>

namespace {

struct SetRow {
    int bit;
    const char* name;          // the Set text of its records; empty when the records choose it
    const char* pictureCode;   // empty when the set has no picture code of its own
    const char* abbreviation;  // five characters, or nullptr for the single blank
};

// One row per set bit, in bit order.
constexpr std::array<SetRow, 29> kSets{{
    {SetIDBits::Calderune, "Calderune", "CU", " CU  "},
    {SetIDBits::Pellaric, "Pellaric", "PL", " PL  "},
    {SetIDBits::Tolvaran, "Tolvaran", "TL", "Tolv "},
    {SetIDBits::Myrkessel, "Myrkessel", "MK", "Myrk "},
    {SetIDBits::Wistraven, "Wistraven", "WV", "Wisv "},
    {SetIDBits::Gorvantis, "Gorvantis", "GV", " GV  "},
    {SetIDBits::Voidclash, "Voidclash", "VC", "Vclsh"},
    {SetIDBits::Sethmire, "Sethmire", "SH", "SeMir"},
    {SetIDBits::Ixenvale, "Ixenvale", "IX", " IX  "},
    {SetIDBits::Urvessin, "Urvessin", "UV", "Urvs "},
    {SetIDBits::Drummoral, "Drummoral", "D1", "DRUMO"},
    {SetIDBits::Nethrisse, "Nethrisse", "NH", "NhRis"},
    {SetIDBits::Obrastyn, "Obrastyn", "OB", nullptr},
    {SetIDBits::Dynamic, "", "", nullptr},
    {SetIDBits::Promo, "Promo", "PR", "Promo"},
    {SetIDBits::Custom, "", "", nullptr},
    {SetIDBits::Tavrelline, "Tavrelline", "TA", nullptr},
    {SetIDBits::Kelvathar, "Kelvathar", "", nullptr},
    {SetIDBits::Eskarune, "Eskarune", "", nullptr},
    {SetIDBits::Pyralune, "Pyralune", "", nullptr},
    {SetIDBits::Ulmacor, "Ulmacor", "UM", "Ulma "},
    {SetIDBits::Vashterin, "Vashterin", "VH", "Vashn"},
    {SetIDBits::NethrisseStarter, "Nethrisse Starter", "NHS", nullptr},
    {SetIDBits::NethrisseBattlePack, "Nethrisse Battle Pack", "NHB", nullptr},
    {SetIDBits::NethrisseMapPacks, "The Nethrisse Map Packs", "NHM", nullptr},
    {SetIDBits::Lirrenhold, "Lirrenhold", "", nullptr},
    {SetIDBits::Caltheryn, "Caltheryn", "", nullptr},
    {SetIDBits::Yarlonde, "Yarlonde", "", nullptr},
    {SetIDBits::Velkarro, "Velkarro", "", nullptr},
}};

// Scans all 29 rows and returns a pointer into the static table, which stays valid for the whole
// run, or null when no row matches, as for 0, -1, -16 or several bits combined.
const SetRow* findSet(int bit)
{
    for (const SetRow& row : kSets)
        if (row.bit == bit)
            return &row;
    return nullptr;
}

// In faction id order: the index + 1 is the id, 1 << index the bit.
constexpr std::array<const char*, 10> kFactions{
    "Orrinth", "Dravik", "Veskaran", "Kholvaris", "Ruskarel",
    "Aldrevin", "Sarnethi", "Kastovel", "Morrak", "Vorkellan",
};

// Converts the packed unsigned value back to int; values at or above 0x80000000 come out negative,
// and MiniIdConstantForm depends on that.
int toInt32(uint32_t value)
{
    return static_cast<int32_t>(value);
}

} // namespace

QString SetNameOf(int setBit)
{
    // Media is tested first because -16 has no row in kSets; a row whose name is empty (0x2000,
    // custom) also gives an empty text.
    if (setBit == SetIDBits::Media)
        return QStringLiteral("Media");
    const SetRow* row = findSet(setBit);
    return row ? QString::fromLatin1(row->name) : QString();
}

int DynamicSetBit(const QString& setText)
{
    // The order of the tests is the files' contract; keep it.
    static constexpr std::array<std::pair<const char*, int>, 4> kNamed{{
        {"Lirrenhold", SetIDBits::Lirrenhold},
        {"Yarlonde", SetIDBits::Yarlonde},
        {"Caltheryn", SetIDBits::Caltheryn},
        {"Velkarro", SetIDBits::Velkarro},
    }};
    // Compares the whole text without regard to case, so "yarlonde" matches but "Yarlonde II" does
    // not and gets 0x2000.
    for (const auto& [name, bit] : kNamed)
        if (setText.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return bit;
    return SetIDBits::Dynamic;
}

QString FactionText(int factionId)
{
    // The range check keeps the kFactions index within 0 to 9; id 0 (all factions) and id 11
    // (other) get an empty text.
    if (factionId < 1 || factionId > FactionIndex::Count)
        return QString();
    return QString::fromLatin1(kFactions[static_cast<size_t>(factionId - 1)]);
}

int FactionBitFromId(int factionId)
{
    if (factionId < 1 || factionId > FactionIndex::Count)
        return 0;
    // Example: id 3 gives 1 << 2 = 4, the Veskaran value in FactionIDBits.
    return 1 << (factionId - 1);
}

QString RarityToText(int rarity)
{
    switch (rarity) {
    case RarityBits::Uncommon: return QStringLiteral("UC");
    case RarityBits::Rare: return QStringLiteral("R");
    case RarityBits::VeryRare: return QStringLiteral("VR");
    // Common and every unknown value share "C", so RarityToText and TextToRarity give back the
    // input only for 1, 2, 4 and 8.
    default: return QStringLiteral("C");
    }
}

int TextToRarity(const QString& text)
{
    // Only whole-text matches count: "vr" gives 8, but " R" with a leading blank, or an empty
    // text, falls through to 1.
    if (text.compare(QLatin1String("VR"), Qt::CaseInsensitive) == 0)
        return RarityBits::VeryRare;
    if (text.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0)
        return RarityBits::Rare;
    if (text.compare(QLatin1String("UC"), Qt::CaseInsensitive) == 0)
        return RarityBits::Uncommon;
    return RarityBits::Common;
}

QString BaseToText(int base)
{
    switch (base) {
    case BaseSizeBits::Small: return QStringLiteral("Sma");
    case BaseSizeBits::Large: return QStringLiteral("Lge");
    case BaseSizeBits::Huge: return QStringLiteral("Hug");
    case BaseSizeBits::Colossal: return QStringLiteral("Col");
    default: return QStringLiteral("Med");
    }
}

QString MediaTypeToText(int mediaType)
{
    return mediaType == MediaTypes::Tile ? QStringLiteral("Tile") : QStringLiteral("Map");
}

int FactionToId(const QString& factionText)
{
    for (size_t i = 0; i < kFactions.size(); ++i)
        if (factionText.compare(QLatin1String(kFactions[i]), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i) + 1;
    // Tested only after the ten names; the loop returns index + 1, so "kastovel" at index 7 gives
    // 8.
    if (factionText.compare(QLatin1String("all factions"), Qt::CaseInsensitive) == 0)
        return FactionIndex::AllFactions;
    return FactionIndex::Other;
}

QString SetToAbbreviation(int setBit)
{
    const SetRow* row = findSet(setBit);
    // A row with a null abbreviation (Obrastyn, custom and others) and a value not in the table
    // both give a single blank.
    if (row && row->abbreviation)
        return QString::fromLatin1(row->abbreviation);
    return QStringLiteral(" ");
}

int MiniIdByteForm(int number, int setId, int factionId)
{
    // Each part is masked to one byte before shifting, so a value out of range wraps instead of
    // spilling into the next field: number 300 keeps only 44. Example: faction 2, set 0x8, number
    // 5 gives 0x020805.
    const uint32_t f = static_cast<uint32_t>(factionId) & 0xFFu;
    const uint32_t s = static_cast<uint32_t>(setId) & 0xFFu;
    const uint32_t n = static_cast<uint32_t>(number) & 0xFFu;
    return toInt32((f << 16) | (s << 8) | n);
}

int MiniIdWordForm(int number, int setId)
{
    // The number goes into the upper 16 bits and the set into the lower 16; number 7 in set 0x20
    // gives 0x00070020. A number of 0x8000 or more makes the result negative through toInt32.
    const uint32_t n = static_cast<uint32_t>(number) & 0xFFFFu;
    const uint32_t s = static_cast<uint32_t>(setId) & 0xFFFFu;
    return toInt32((n << 16) | s);
}

int MiniIdOffsetForm(int number, int base)
{
    // Added as unsigned so that overflow wraps; number 5 with base 0x40003C gives 0x400041.
    return toInt32(static_cast<uint32_t>(number) + static_cast<uint32_t>(base));
}

int MiniIdConstantForm(int k)
{
    // Computes -(k * 65536) in unsigned arithmetic: k 2 gives 0xFFFE0000, which toInt32 turns into
    // -131072.
    return toInt32(0u - static_cast<uint32_t>(k) * 65536u);
}

// Index 0 gives k 1 and index 15 gives 16; index 16 jumps to 18, and index 73 gives 75.
int PackMiniIdK(int packRecordIndex)
{
    // k 17 was never given out; the records after it move up by one.
    return packRecordIndex < 16 ? packRecordIndex + 1 : packRecordIndex + 2;
}

int ComputeMiniID(int setId, int number, int factionId, int packRunningK)
{
    const auto byteForm = [&] { return MiniIdByteForm(number, setId, factionId); };
    const auto wordForm = [&] { return MiniIdWordForm(number, setId); };
    // Most sets choose between the byte and word forms, with single numbers listed as exceptions;
    // Drummoral, Nethrisse and Obrastyn add a base per set instead, so Nethrisse number 3 gives
    // 0x40007F.
    switch (setId) {
    case SetIDBits::Calderune:
        return number == 1 ? wordForm() : byteForm();
    case SetIDBits::Pellaric:
    case SetIDBits::Tolvaran:
    case SetIDBits::Myrkessel:
        return byteForm();
    case SetIDBits::Wistraven:
        return number == 40 || (number >= 46 && number <= 51) ? byteForm() : wordForm();
    case SetIDBits::Gorvantis:
    case SetIDBits::Ixenvale:
    case SetIDBits::Voidclash:
        return wordForm();
    case SetIDBits::Sethmire:
        return number == 31 || number == 60 ? byteForm() : wordForm();
    case SetIDBits::Urvessin:
        return number == 60 ? byteForm() : wordForm();
    case SetIDBits::Drummoral:
        return MiniIdOffsetForm(number, 0x40003C);
    case SetIDBits::Nethrisse:
        return MiniIdOffsetForm(number, 0x40007C);
    case SetIDBits::Obrastyn:
        return MiniIdOffsetForm(number, 0x4000BC);
    case SetIDBits::Promo:
        return number == 23 || number == 31 || number == 33 || number == 51 ? byteForm()
                                                                            : wordForm();
    case SetIDBits::Custom:
        return byteForm();
    case SetIDBits::Tavrelline:
        // k counts down from the number: number 1 gives k 20 and so -1310720, while number 21
        // gives k 0 and identifier 0.
        return MiniIdConstantForm(21 - number);
    case SetIDBits::Media:
        return MediaMiniID(number);
    default:
        break;
    }
    // Reached for the pack products and for every set without a case above. setId must be a single
    // bit ((x & (x - 1)) == 0) inside 0x1FE0000, so 0x2000, the set-data bits, masks of several
    // bits and -1 all return 0.
    if (setId > 0 && (setId & PackProductSets) == setId && (setId & (setId - 1)) == 0)
        return MiniIdConstantForm(packRunningK);
    return 0;
}

int StarshipMiniID(int number, int setId)
{
    return MiniIdWordForm(number, setId);
}

int MediaMiniID(int number)
{
    return MiniIdWordForm(number, SetIDBits::Media);
}

QString PictureResourceName(const QString& code, int number)
{
    // Pads to two digits with zeros but never cuts: 7 gives "CU_M07_JPEG" and 123 gives
    // "CU_M123_JPEG".
    return code + QStringLiteral("_M") + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'))
           + QStringLiteral("_JPEG");
}

QString PictureCodeOf(int setBit)
{
    const SetRow* row = findSet(setBit);
    // A row with an empty code and a value not in the table both give an empty text, so a caller
    // cannot tell the two apart.
    return row ? QString::fromLatin1(row->pictureCode) : QString();
}

QString EskarunePictureName(const QString& word)
{
    // Changes the word to upper case, then replaces only the blanks, so "dark tower" becomes
    // "ESK_DARK_TOWER_JPEG" and other characters pass through unchanged.
    QString upper = word.toUpper();
    upper.replace(QLatin1Char(' '), QLatin1Char('_'));
    return QStringLiteral("ESK_") + upper + QStringLiteral("_JPEG");
}

QString AnimatedFrameName(int frame)
{
    return QStringLiteral("ANIMATED_SORVENTHAL%1_JPEG").arg(frame);
}

QString MediaPictureName(int number)
{
    return PictureResourceName(QStringLiteral("MD"), number);
}
