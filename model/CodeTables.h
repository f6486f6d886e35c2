#pragma once
// The codes every part of the program shares: set bits, faction bits and ids,
// rarity, base size and media type values, the miniature identifier forms,
// picture resource names, the set codes of the text reports and the message
// ids. The conversions between codes and texts live here as well.
#include <QString>
#include <cstdint>

// ---- Set bits ---------------------------------------------------------------
// Every record carries exactly one of these in its SetID; a set filter is a
// mask of them, All for every set.
namespace SetIDBits {
inline constexpr int Calderune = 0x1;
inline constexpr int Pellaric = 0x2;
inline constexpr int Tolvaran = 0x4;
inline constexpr int Myrkessel = 0x8;
inline constexpr int Wistraven = 0x10;
inline constexpr int Gorvantis = 0x20;
inline constexpr int Voidclash = 0x40;          // the starship set
inline constexpr int Sethmire = 0x80;
inline constexpr int Ixenvale = 0x100;
inline constexpr int Urvessin = 0x200;
inline constexpr int Drummoral = 0x400;
inline constexpr int Nethrisse = 0x800;
inline constexpr int Obrastyn = 0x1000;
inline constexpr int Dynamic = 0x2000;          // a set-data set none of the four below
inline constexpr int Promo = 0x4000;            // promotional miniatures and starships
inline constexpr int Custom = 0x8000;           // custom miniatures
inline constexpr int Tavrelline = 0x10000;      // the fan-made set
inline constexpr int Kelvathar = 0x20000;       // first pack product
inline constexpr int Eskarune = 0x40000;
inline constexpr int Pyralune = 0x80000;
inline constexpr int Ulmacor = 0x100000;
inline constexpr int Vashterin = 0x200000;
inline constexpr int NethrisseStarter = 0x400000;
inline constexpr int NethrisseBattlePack = 0x800000;
inline constexpr int NethrisseMapPacks = 0x1000000;   // last pack product
inline constexpr int Lirrenhold = 0x2000000;    // set-data sets
inline constexpr int Caltheryn = 0x4000000;
inline constexpr int Yarlonde = 0x8000000;
inline constexpr int Velkarro = 0x10000000;
inline constexpr int Media = -16;               // maps and tiles (0xFFFFFFF0)
inline constexpr int All = -1;
} // namespace SetIDBits

// Promotions, custom miniatures, the fan-made set and the eight pack products.
inline constexpr int SupplementalSets = 0x1FFC000;
// The numbered expansion sets except the starship set, plus the four set-data
// sets: what the main list shows after every catalogue load.
inline constexpr int DefaultSetMask = 0x1E001FBF;
// The pack products 0x20000 to 0x1000000.
inline constexpr int PackProductSets = 0x1FE0000;

// The Set text of the records of one set bit ("Calderune", "Voidclash",
// "Promo", "Tavrelline", "Nethrisse Starter", "Lirrenhold", ...). Empty for the
// bits whose text the records choose themselves (0x2000, custom miniatures)
// and for anything that is not one bit of the table; "Media" for -16.
QString SetNameOf(int setBit);

// The set bit of a set-data record: 0x2000 unless its Set text equals, without
// regard to case and tested in this order, "Lirrenhold", "Yarlonde",
// "Caltheryn" or "Velkarro".
int DynamicSetBit(const QString& setText);

// ---- Factions ----------------------------------------------------------------
namespace FactionIDBits {
inline constexpr int Orrinth = 1;
inline constexpr int Dravik = 2;
inline constexpr int Veskaran = 4;
inline constexpr int Kholvaris = 8;
inline constexpr int Ruskarel = 16;
inline constexpr int Aldrevin = 32;
inline constexpr int Sarnethi = 64;
inline constexpr int Kastovel = 128;
inline constexpr int Morrak = 256;
inline constexpr int Vorkellan = 512;
inline constexpr int Pelloran = 1024;           // starship sides
inline constexpr int Gravunde = 2048;
inline constexpr int Custom = 32768;            // a custom miniature's own faction
inline constexpr int All = -1;
} // namespace FactionIDBits

// Faction ids: select the faction's image and card colour.
namespace FactionIndex {
inline constexpr int AllFactions = 0;
inline constexpr int Orrinth = 1;
inline constexpr int Dravik = 2;
inline constexpr int Veskaran = 3;
inline constexpr int Kholvaris = 4;
inline constexpr int Ruskarel = 5;
inline constexpr int Aldrevin = 6;
inline constexpr int Sarnethi = 7;
inline constexpr int Kastovel = 8;
inline constexpr int Morrak = 9;
inline constexpr int Vorkellan = 10;
inline constexpr int Other = 11;                // any other text
inline constexpr int Count = 10;                // the ten factions, ids 1 to 10
} // namespace FactionIndex

// The faction's name for ids 1 to 10 ("Orrinth" ... "Vorkellan"), else empty.
QString FactionText(int factionId);
// The faction bit for ids 1 to 10 (1 << (id - 1)), else 0.
int FactionBitFromId(int factionId);

// ---- Rarity, base size, media type ---------------------------------------------
namespace RarityBits {
inline constexpr int Common = 1;
inline constexpr int Uncommon = 2;
inline constexpr int Rare = 4;
inline constexpr int VeryRare = 8;
inline constexpr int All = -1;
} // namespace RarityBits

namespace BaseSizeBits {
inline constexpr int Small = 1;
inline constexpr int Medium = 2;
inline constexpr int Large = 4;
inline constexpr int Huge = 8;
inline constexpr int Colossal = 16;
inline constexpr int All = -1;
} // namespace BaseSizeBits

namespace MediaTypes {
inline constexpr int Map = 16;
inline constexpr int Tile = 32;
} // namespace MediaTypes

// ---- Conversions (pure, never fail) ---------------------------------------------
// 2 "UC", 4 "R", 8 "VR", anything else "C".
QString RarityToText(int rarity);
// Without regard to case: "VR" 8, "R" 4, "UC" 2, anything else 1.
int TextToRarity(const QString& text);
// 1 "Sma", 4 "Lge", 8 "Hug", 16 "Col", anything else "Med".
QString BaseToText(int base);
// 32 "Tile", anything else "Map".
QString MediaTypeToText(int mediaType);
// The whole text without regard to case: the ten faction names give 1 to 10,
// "all factions" gives 0, anything else (custom factions, starship sides, an
// empty text) gives 11. No prefix or substring matching.
int FactionToId(const QString& factionText);
// The five-character code of the text reports (" CU  ", "Tolv ", "Promo",
// ...), a single blank for any other value, several bits included.
QString SetToAbbreviation(int setBit);

// ---- Miniature identifiers ------------------------------------------------------
// (F & 0xFF) << 16 | (S & 0xFF) << 8 | (N & 0xFF)
int MiniIdByteForm(int number, int setId, int factionId);
// (N & 0xFFFF) << 16 | (S & 0xFFFF)
int MiniIdWordForm(int number, int setId);
// N + base
int MiniIdOffsetForm(int number, int base);
// -(k * 65536)
int MiniIdConstantForm(int k);

// The running k of the pack records: the pack products' records in load order
// (index 0 to 73) use k = 1 to 16 and 18 to 75; 17 is left out.
int PackMiniIdK(int packRecordIndex);

// The identifier of a catalogue miniature by the per-set rule. packRunningK is
// used only for the pack products (0x20000 to 0x1000000); pass
// PackMiniIdK(index of the record among the pack records). Custom miniatures
// (0x8000) get the byte form. Set-data records keep the identifier stored in
// their file: for 0x2000 and the four set-data bits the result is 0.
int ComputeMiniID(int setId, int number, int factionId, int packRunningK = 0);
// Starships (0x40 and the promotional ships 0x4000): word form.
int StarshipMiniID(int number, int setId);
// Maps and tiles: word form with the set value -16, (N << 16) | 0xFFF0.
int MediaMiniID(int number);

// ---- Picture resources -----------------------------------------------------------
// code + "_M" + number with at least two digits + "_JPEG" ("CU_M07_JPEG").
QString PictureResourceName(const QString& code, int number);
// The picture code of a set bit ("CU", "PL", ..., "NHM"); "PR" for the
// promotional pictures of their own; empty where the set has no code of its
// own (0x2000, custom, 0x20000, 0x40000, 0x80000, set-data sets).
QString PictureCodeOf(int setBit);
// The Eskarune form: "ESK_" + the picture word in upper case with blanks as
// underscores + "_JPEG".
QString EskarunePictureName(const QString& word);
// The twelve frames of the animated record: frame 1 to 12, no leading zero.
QString AnimatedFrameName(int frame);
// Maps and tiles in the resource library: "MD_M07_JPEG", "MD_M123_JPEG".
QString MediaPictureName(int number);

// ---- Messages ----------------------------------------------------------------------
// Ids of the message table (English only, no language offset). The texts are
// in the string table; fetch them with LoadResourceString or show them with
// DisplayErrorMessage.
namespace MessageId {
inline constexpr int AllocationError = 2001;          // error; the program ends
inline constexpr int InvalidQuery = 2002;             // error
inline constexpr int ExportNotAvailable = 2003;       // error
inline constexpr int SquadBuilderLaunchError = 2004;  // error
inline constexpr int SquadNameError = 2005;           // error
inline constexpr int SquadPointsExceeded = 2006;      // error
inline constexpr int CharacterResourceError = 2007;   // error
inline constexpr int FileOpenError = 2008;            // error, followed by ": " and the system text
inline constexpr int NoSavedSquads = 2010;            // error
inline constexpr int EnterNumericValue = 2011;        // error
inline constexpr int DeleteSquadQuestion = 2012;      // question
inline constexpr int SaveSquadQuestion = 2013;        // question
inline constexpr int ClearInventoryQuestion = 2015;   // question
inline constexpr int ResourceDllMissing = 2016;       // warning
inline constexpr int CustomLaunchError = 2017;        // error
inline constexpr int CustomNameError = 2018;          // error
inline constexpr int CustomNotCreated = 2019;         // failure notice
inline constexpr int CustomMemoryError = 2021;        // error
inline constexpr int CustomCreated = 2023;            // success notice
inline constexpr int DeleteCustomQuestion = 2024;     // question
} // namespace MessageId

// Message box flags of the box kinds.
namespace MessageBoxKind {
inline constexpr int Error = 16;            // OK, error icon
inline constexpr int Question = 308;        // Yes/No, warning icon, No default
inline constexpr int Warning = 48;          // OK, warning icon
inline constexpr int SuccessNotice = 320;   // OK, information icon, second button default
inline constexpr int FailureNotice = 304;   // OK, warning icon, second button default
} // namespace MessageBoxKind
