// The code tables and their conversions, and the miniature identifier rules.
#include "model/CodeTables.h"

#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

class TestCodeTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rarityToText_data();
    void rarityToText();
    void textToRarity_data();
    void textToRarity();
    void baseToText_data();
    void baseToText();
    void mediaTypeToText_data();
    void mediaTypeToText();
    void factionToId_data();
    void factionToId();
    void factionTextsAndBitsAgree();
    void setToAbbreviation_data();
    void setToAbbreviation();
    void setNames_data();
    void setNames();
    void dynamicSetBit_data();
    void dynamicSetBit();
    void masks();
    void miniIdForms_data();
    void miniIdForms();
    void computeMiniId_data();
    void computeMiniId();
    void packRunningKSkips17();
    void pictureNames_data();
    void pictureNames();
};

void TestCodeTables::rarityToText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("common") << 1 << "C";
    QTest::newRow("uncommon") << 2 << "UC";
    QTest::newRow("rare") << 4 << "R";
    QTest::newRow("very rare") << 8 << "VR";
    // Only one of the four single bits has a code of its own; no bit, two bits (3) and every bit
    // (-1) are all expected to fall back to common, "C".
    QTest::newRow("zero") << 0 << "C";
    QTest::newRow("two bits") << 3 << "C";
    QTest::newRow("all") << -1 << "C";
}

void TestCodeTables::rarityToText()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(RarityToText(value), text);
}

void TestCodeTables::textToRarity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // Matching ignores case ("vr", "Uc") but not surrounding blanks or longer words: " VR", "Rare"
    // and the empty text all come back as 1, the common bit, and no error value exists.
    QTest::newRow("VR") << "VR" << 8;
    QTest::newRow("vr small") << "vr" << 8;
    QTest::newRow("R") << "R" << 4;
    QTest::newRow("r small") << "r" << 4;
    QTest::newRow("Uc mixed") << "Uc" << 2;
    QTest::newRow("C") << "C" << 1;
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("padded is not VR") << " VR" << 1;
    QTest::newRow("word") << "Rare" << 1;
}

void TestCodeTables::textToRarity()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(TextToRarity(text), value);
}

void TestCodeTables::baseToText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("small") << 1 << "Sma";
    QTest::newRow("medium") << 2 << "Med";
    QTest::newRow("large") << 4 << "Lge";
    QTest::newRow("huge") << 8 << "Hug";
    QTest::newRow("colossal") << 16 << "Col";
    // Unknown base values fall back to medium, not to the first entry: 0, the next bit 32 and the
    // two-bit value 5 (small plus large) all give "Med".
    QTest::newRow("zero") << 0 << "Med";
    QTest::newRow("32") << 32 << "Med";
    QTest::newRow("two bits") << 5 << "Med";
}

void TestCodeTables::baseToText()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(BaseToText(value), text);
}

void TestCodeTables::mediaTypeToText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("map") << 16 << "Map";
    QTest::newRow("tile") << 32 << "Tile";
    // No bit and both bits together (48 = 16 | 32) are expected to read as "Map", so in these rows
    // "Tile" comes only from the 32 bit on its own.
    QTest::newRow("zero") << 0 << "Map";
    QTest::newRow("both") << 48 << "Map";
}

void TestCodeTables::mediaTypeToText()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(MediaTypeToText(value), text);
}

void TestCodeTables::factionToId_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("id");
    // Ids run 1 to 10 in the rows below and the whole name is matched without regard to case; "All
    // Factions" gives 0, and any other text, a trailing blank, a prefix or the empty text
    // included, gives 11, one past the last faction.
    QTest::newRow("Orrinth") << "Orrinth" << 1;
    QTest::newRow("orrinth small") << "orrinth" << 1;
    QTest::newRow("ORRINTH capitals") << "ORRINTH" << 1;
    QTest::newRow("Dravik") << "Dravik" << 2;
    QTest::newRow("Veskaran") << "Veskaran" << 3;
    QTest::newRow("Kholvaris") << "Kholvaris" << 4;
    QTest::newRow("Ruskarel") << "Ruskarel" << 5;
    QTest::newRow("Aldrevin") << "Aldrevin" << 6;
    QTest::newRow("Sarnethi") << "Sarnethi" << 7;
    QTest::newRow("Kastovel") << "Kastovel" << 8;
    QTest::newRow("Morrak") << "Morrak" << 9;
    QTest::newRow("Vorkellan") << "vorKELLAN" << 10;
    QTest::newRow("All Factions") << "All Factions" << 0;
    QTest::newRow("trailing blank") << "Orrinth " << 11;
    QTest::newRow("prefix") << "Orr" << 11;
    QTest::newRow("starship side") << "Pelloran" << 11;
    QTest::newRow("empty") << "" << 11;
    QTest::newRow("custom faction") << "Sky Pirates" << 11;
}

void TestCodeTables::factionToId()
{
    QFETCH(QString, text);
    QFETCH(int, id);
    QCOMPARE(FactionToId(text), id);
}

void TestCodeTables::factionTextsAndBitsAgree()
{
    // Text, id and bit of one faction belong together: bit = 1 << (id - 1).
    for (int id = 1; id <= FactionIndex::Count; ++id) {
        // Each id from 1 to FactionIndex::Count must survive the trip to text and back, and its
        // bit is its place counted from 1: for id 10 that is 1 << 9 = 512, the mask footPrefix
        // shows as Vorkellan.
        QCOMPARE(FactionToId(FactionText(id)), id);
        QCOMPARE(FactionBitFromId(id), 1 << (id - 1));
    }
    QCOMPARE(FactionBitFromId(FactionIndex::Vorkellan), FactionIDBits::Vorkellan);
    // The ids outside the range, 0 for all factions and 11 for no match, have no text and no bit.
    QCOMPARE(FactionText(0), QString());
    QCOMPARE(FactionText(11), QString());
    QCOMPARE(FactionBitFromId(11), 0);
}

void TestCodeTables::setToAbbreviation_data()
{
    QTest::addColumn<int>("setBit");
    QTest::addColumn<QString>("code");
    // Codes are five characters wide, padded with blanks on one or both sides; bits without a
    // code, two bits together and -1 are expected to give a single blank, not five.
    QTest::newRow("0x1") << 0x1 << " CU  ";
    QTest::newRow("0x2") << 0x2 << " PL  ";
    QTest::newRow("0x4") << 0x4 << "Tolv ";
    QTest::newRow("0x8") << 0x8 << "Myrk ";
    QTest::newRow("0x10") << 0x10 << "Wisv ";
    QTest::newRow("0x20") << 0x20 << " GV  ";
    QTest::newRow("0x40") << 0x40 << "Vclsh";
    QTest::newRow("0x80") << 0x80 << "SeMir";
    QTest::newRow("0x100") << 0x100 << " IX  ";
    QTest::newRow("0x200") << 0x200 << "Urvs ";
    QTest::newRow("0x400") << 0x400 << "DRUMO";
    QTest::newRow("0x800") << 0x800 << "NhRis";
    QTest::newRow("0x4000") << 0x4000 << "Promo";
    QTest::newRow("0x100000") << 0x100000 << "Ulma ";
    QTest::newRow("0x200000") << 0x200000 << "Vashn";
    QTest::newRow("0x1000") << 0x1000 << " ";
    QTest::newRow("0x2000") << 0x2000 << " ";
    QTest::newRow("custom") << 0x8000 << " ";
    QTest::newRow("fan-made") << 0x10000 << " ";
    QTest::newRow("other pack") << 0x20000 << " ";
    QTest::newRow("set-data set") << 0x8000000 << " ";
    QTest::newRow("two bits") << 0x3 << " ";
    QTest::newRow("all") << -1 << " ";
}

void TestCodeTables::setToAbbreviation()
{
    QFETCH(int, setBit);
    QFETCH(QString, code);
    QCOMPARE(SetToAbbreviation(setBit), code);
}

void TestCodeTables::setNames_data()
{
    QTest::addColumn<int>("setBit");
    QTest::addColumn<QString>("name");
    // Names are the full set names, longer than the codes; the Custom bit and a two-bit value both
    // give the empty text.
    QTest::newRow("first") << SetIDBits::Calderune << "Calderune";
    QTest::newRow("starships") << SetIDBits::Voidclash << "Voidclash";
    QTest::newRow("Obrastyn") << SetIDBits::Obrastyn << "Obrastyn";
    QTest::newRow("promo") << SetIDBits::Promo << "Promo";
    QTest::newRow("fan-made") << SetIDBits::Tavrelline << "Tavrelline";
    QTest::newRow("starter") << SetIDBits::NethrisseStarter << "Nethrisse Starter";
    QTest::newRow("map packs") << SetIDBits::NethrisseMapPacks << "The Nethrisse Map Packs";
    QTest::newRow("set-data") << SetIDBits::Velkarro << "Velkarro";
    QTest::newRow("media") << SetIDBits::Media << "Media";
    QTest::newRow("custom chooses") << SetIDBits::Custom << "";
    QTest::newRow("two bits") << 0x3 << "";
}

void TestCodeTables::setNames()
{
    QFETCH(int, setBit);
    QFETCH(QString, name);
    QCOMPARE(SetNameOf(setBit), name);
}

void TestCodeTables::dynamicSetBit_data()
{
    QTest::addColumn<QString>("setText");
    QTest::addColumn<int>("bit");
    // The named set-data sets get their own high bits, 0x2000000 to 0x10000000, matched on the
    // whole text without regard to case; anything else, even "Custom" or the empty text, falls
    // back to 0x2000, the Dynamic bit.
    QTest::newRow("Lirrenhold") << "Lirrenhold" << 0x2000000;
    QTest::newRow("yarlonde small") << "yarlonde" << 0x8000000;
    QTest::newRow("Caltheryn") << "CALTHERYN" << 0x4000000;
    QTest::newRow("Velkarro") << "Velkarro" << 0x10000000;
    QTest::newRow("Custom") << "Custom" << 0x2000;
    QTest::newRow("Dynamic") << "Dynamic" << 0x2000;
    QTest::newRow("no prefix match") << "Yarlonde 2" << 0x2000;
    QTest::newRow("empty") << "" << 0x2000;
}

void TestCodeTables::dynamicSetBit()
{
    QFETCH(QString, setText);
    QFETCH(int, bit);
    QCOMPARE(DynamicSetBit(setText), bit);
}

void TestCodeTables::masks()
{
    // Supplemental: the bits 0x4000 to 0x1000000 together.
    int supplemental = 0;
    // Doubling from Promo (0x4000) up to NethrisseMapPacks takes in bits 14 to 24, eleven bits, so
    // the expected mask is 0x2000000 - 0x4000 = 0x1FFC000.
    for (int bit = SetIDBits::Promo; bit <= SetIDBits::NethrisseMapPacks; bit <<= 1)
        supplemental |= bit;
    QCOMPARE(SupplementalSets, supplemental);
    // The default mask: numbered sets without the starships, plus set-data sets.
    QVERIFY(!(DefaultSetMask & SetIDBits::Voidclash));
    QVERIFY(!(DefaultSetMask & SupplementalSets));
    QVERIFY(!(DefaultSetMask & SetIDBits::Dynamic));
    // Each of these must be in the default mask: the first set, Obrastyn, and the set-data bits of
    // Lirrenhold and Velkarro.
    for (int bit : {SetIDBits::Calderune, SetIDBits::Obrastyn, SetIDBits::Lirrenhold,
                    SetIDBits::Velkarro})
        QVERIFY(DefaultSetMask & bit);
    // Media is every bit from bit 4 up, -16 as a signed int, the set id the map row of
    // computeMiniId passes; its low half, 0xFFF0, is the low half of every MediaMiniID.
    QCOMPARE(static_cast<uint32_t>(SetIDBits::Media), 0xFFFFFFF0u);
}

void TestCodeTables::miniIdForms_data()
{
    QTest::addColumn<int>("actual");
    QTest::addColumn<int>("expected");
    // Byte form, F << 16 | S << 8 | N, with each part kept to its low byte as these rows show: set
    // 0x4000 has an empty low byte, so number 23 with faction 2 gives 0x020017.
    QTest::newRow("byte") << MiniIdByteForm(23, 0x4000, 2) << 0x20017;
    QTest::newRow("byte drops high faction bits")
        << MiniIdByteForm(60, 0x200, 256) << 60;
    QTest::newRow("byte keeps low bytes") << MiniIdByteForm(5, 0x10, 4) << 0x041005;
    QTest::newRow("byte custom faction") << MiniIdByteForm(16, 0x8000, 32768) << 16;
    // The number's ninth bit falls on the set byte, which is 0x01 already, so 0x1FF with set 1 and
    // faction 1 gives 0x0101FF.
    QTest::newRow("byte number wraps") << MiniIdByteForm(0x1FF, 0x1, 1) << 0x0101FF;
    QTest::newRow("word") << MiniIdWordForm(1, 0x10) << 0x10010;
    // Word form, N << 16 | S: number 0xFFFF fills the top half, so the int comes out negative.
    QTest::newRow("word high number is negative")
        << MiniIdWordForm(0xFFFF, 0x1) << static_cast<int>(0xFFFF0001u);
    QTest::newRow("offset") << MiniIdOffsetForm(1, 0x40003C) << 0x40003D;
    // The constant form is -k * 65536: k 1 gives -65536 and k 20 gives -1310720.
    QTest::newRow("constant 1") << MiniIdConstantForm(1) << -65536;
    QTest::newRow("constant 20") << MiniIdConstantForm(20) << -1310720;
    QTest::newRow("starship") << StarshipMiniID(7, 0x40) << 0x70040;
    QTest::newRow("promo starship") << StarshipMiniID(2, 0x4000) << 0x24000;
    // Map identifiers put the map number above 0xFFF0: 123 is 0x7B, hence 0x7BFFF0.
    QTest::newRow("map 1") << MediaMiniID(1) << 0x1FFF0;
    QTest::newRow("map 123") << MediaMiniID(123) << 0x7BFFF0;
}

void TestCodeTables::miniIdForms()
{
    QFETCH(int, actual);
    QFETCH(int, expected);
    QCOMPARE(actual, expected);
}

void TestCodeTables::computeMiniId_data()
{
    QTest::addColumn<int>("setId");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("factionId");
    QTest::addColumn<int>("packK");
    QTest::addColumn<int>("expected");
    // word form (N << 16 | S), byte form (F << 16 | S << 8 | N)
    QTest::newRow("0x1 number 1 word") << 0x1 << 1 << 2 << 0 << 0x10001;
    QTest::newRow("0x1 number 2 byte") << 0x1 << 2 << 2 << 0 << 0x020102;
    QTest::newRow("0x2 byte") << 0x2 << 60 << 8 << 0 << 0x08023C;
    QTest::newRow("0x8 byte") << 0x8 << 9 << 16 << 0 << 0x100809;
    QTest::newRow("0x10 number 40 byte") << 0x10 << 40 << 1 << 0 << 0x011028;
    QTest::newRow("0x10 number 46 byte") << 0x10 << 46 << 1 << 0 << 0x01102E;
    QTest::newRow("0x10 number 51 byte") << 0x10 << 51 << 1 << 0 << 0x011033;
    QTest::newRow("0x10 number 45 word") << 0x10 << 45 << 1 << 0 << 0x2D0010;
    QTest::newRow("0x10 number 52 word") << 0x10 << 52 << 1 << 0 << 0x340010;
    QTest::newRow("0x20 word") << 0x20 << 3 << 1 << 0 << 0x30020;
    QTest::newRow("0x100 word") << 0x100 << 3 << 256 << 0 << 0x30100;
    QTest::newRow("0x80 number 31 byte") << 0x80 << 31 << 4 << 0 << 0x04801F;
    QTest::newRow("0x80 number 60 byte") << 0x80 << 60 << 4 << 0 << 0x04803C;
    QTest::newRow("0x80 number 30 word") << 0x80 << 30 << 4 << 0 << 0x1E0080;
    QTest::newRow("0x200 number 60 byte") << 0x200 << 60 << 256 << 0 << 60;
    QTest::newRow("0x200 number 59 word") << 0x200 << 59 << 256 << 0 << 0x3B0200;
    // The rows named offset use the offset form; for set 0x400 and number 1 the result equals
    // MiniIdOffsetForm(1, 0x40003C).
    QTest::newRow("0x400 offset") << 0x400 << 1 << 1 << 0 << 0x40003D;
    QTest::newRow("0x800 offset") << 0x800 << 40 << 1 << 0 << 0x4000A4;
    QTest::newRow("0x1000 offset") << 0x1000 << 41 << 1 << 0 << 0x4000E5;
    QTest::newRow("promo 23 byte") << 0x4000 << 23 << 2 << 0 << 0x20017;
    QTest::newRow("promo 51 byte") << 0x4000 << 51 << 2 << 0 << 0x20033;
    QTest::newRow("promo 24 word") << 0x4000 << 24 << 2 << 0 << 0x184000;
    QTest::newRow("promo 67 word") << 0x4000 << 67 << 16 << 0 << 0x434000;
    // Fan-made numbers run backwards over k: number 1 uses k 20 and number 20 uses k 1, so number
    // n gives -(21 - n) * 65536.
    QTest::newRow("fan-made 1") << 0x10000 << 1 << 1 << 0 << -1310720;
    QTest::newRow("fan-made 20") << 0x10000 << 20 << 1 << 0 << -65536;
    // Pack records take k from the packK argument, not from the number: k 1 gives -65536 and k 75
    // gives -75 * 65536.
    QTest::newRow("first pack record") << 0x20000 << 1 << 1 << 1 << -65536;
    QTest::newRow("last pack record") << 0x1000000 << 6 << 1 << 75 << -75 * 65536;
    QTest::newRow("custom byte") << 0x8000 << 16 << 1 << 0 << 0x10010;
    QTest::newRow("custom faction") << 0x8000 << 16 << 32768 << 0 << 16;
    QTest::newRow("starship word") << 0x40 << 12 << 1024 << 0 << 0xC0040;
    QTest::newRow("map") << -16 << 1 << 0 << 0 << 0x1FFF0;
    // Set-data bits, named or not, and a value with two pack bits give 0 here; readSetDataFiles
    // shows a set-data record carrying the MiniID read from its file.
    QTest::newRow("set-data keeps its own") << 0x2000 << 3 << 1 << 0 << 0;
    QTest::newRow("named set-data keeps its own") << 0x8000000 << 3 << 1 << 0 << 0;
    QTest::newRow("two pack bits are no pack") << 0x60000 << 3 << 1 << 5 << 0;
}

void TestCodeTables::computeMiniId()
{
    QFETCH(int, setId);
    QFETCH(int, number);
    QFETCH(int, factionId);
    QFETCH(int, packK);
    QFETCH(int, expected);
    QCOMPARE(ComputeMiniID(setId, number, factionId, packK), expected);
}

void TestCodeTables::packRunningKSkips17()
{
    // PackMiniIdK counts from 1 but jumps over 17: 0 to 15 give 1 to 16 and 16 gives 18, so 73
    // gives 75 and the 74 pack records use k 1 to 16 and 18 to 75.
    QCOMPARE(PackMiniIdK(0), 1);
    QCOMPARE(PackMiniIdK(15), 16);
    QCOMPARE(PackMiniIdK(16), 18);
    QCOMPARE(PackMiniIdK(73), 75);
    // The fan-made records 1 to 3 and 5 to 20 share identifiers with pack
    // records; number 4 (k 17) shares none.
    QSet<int> packIds;
    for (int i = 0; i < 74; ++i)
        packIds.insert(ComputeMiniID(SetIDBits::Kelvathar, 1, 1, PackMiniIdK(i)));
    QCOMPARE(packIds.size(), 74);
    int shared = 0;
    for (int n = 1; n <= 20; ++n)
        if (packIds.contains(ComputeMiniID(SetIDBits::Tavrelline, n, 1)))
            ++shared;
    // Fan-made number n has k = 21 - n, covering k 1 to 20; the pack ks cover all of these but 17,
    // the k of number 4, so 19 are shared.
    QCOMPARE(shared, 19);
    QVERIFY(!packIds.contains(ComputeMiniID(SetIDBits::Tavrelline, 4, 1)));
}

void TestCodeTables::pictureNames_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // Numbers are padded to two digits and wider ones written whole: 7 becomes M07, 123 stays
    // M123.
    QTest::newRow("two digits") << PictureResourceName("CU", 7) << "CU_M07_JPEG";
    QTest::newRow("three digits") << PictureResourceName("MD", 123) << "MD_M123_JPEG";
    QTest::newRow("code of set") << PictureResourceName(PictureCodeOf(0x400), 12) << "D1_M12_JPEG";
    QTest::newRow("starter code") << PictureCodeOf(0x400000) << "NHS";
    QTest::newRow("promo code") << PictureCodeOf(0x4000) << "PR";
    QTest::newRow("no code") << PictureCodeOf(0x40000) << "";
    QTest::newRow("media") << MediaPictureName(7) << "MD_M07_JPEG";
    // The name is upper-cased, its blank becomes an underscore, and the ESK_ prefix and _JPEG
    // suffix are added.
    QTest::newRow("eskarune") << EskarunePictureName("Dune sentry") << "ESK_DUNE_SENTRY_JPEG";
    // Frame numbers are not padded: frame 1 ends in 1_JPEG and frame 12 in 12_JPEG.
    QTest::newRow("frame 1") << AnimatedFrameName(1) << "ANIMATED_SORVENTHAL1_JPEG";
    QTest::newRow("frame 12") << AnimatedFrameName(12) << "ANIMATED_SORVENTHAL12_JPEG";
}

void TestCodeTables::pictureNames()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

} // namespace QV_UNIT

// The test class is declared in this .cpp with Q_OBJECT, so the moc output for it is included at
// the end of the file.
QV_TEST_GUILESS_MAIN(TestCodeTables)
#include "tst_CodeTables.moc"
