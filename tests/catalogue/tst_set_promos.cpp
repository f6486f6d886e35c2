// The promotional miniatures: left out by their setting, loaded after the
// character sets otherwise, 71 records numbered in load order, each a printing
// of its figure's set record under a label of its own, with the identifiers,
// pictures, text ids, census and departures the catalogue fixes for them.
#include "CatalogueTestSupport.h"
#include "model/MiniatureFilter.h"

#include <QRegularExpression>
#include <QTest>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

using namespace cattest;

namespace {

// The SetID every promotional record carries, whatever its label; promotionsOf and recordOf tell
// promotions from set records by it, and the default identifier puts it in the low 16 bits.
constexpr int kPromoBit = 0x4000;
using Factions = QMap<QString, int>;   // faction text -> records

// One promotion as the catalogue fixes it: label, figure's set record,
// picture of its own (nullptr: the set's picture of the figure) and the
// English text ids of its card (none: an English literal).
struct Promo {
    // Load-order number, 1 to 71; the tests read promotion n at index n - 1 of the promotions
    // found.
    int n;
    // Compared as it stands with SetDisplay, leading space included for the CU and PL labels.
    const char* label;
    // Set name and figure number name the set record this promotion reprints. recordOf finds that
    // record, and pictureCode plus the zero-padded figure number form the default picture:
    // Calderune and 6 give CU_M06_JPEG.
    const char* set;
    int figure;
    const char* picture;
    // One id per card, or two whose texts are joined in order (promotions 31 and 47). It is empty
    // for 56 to 71, whose card text is an English literal.
    QList<int> ids;
};

const QList<Promo>& promos()
{
    // Rows are in load order with n equal to row position plus one, so found[p.n - 1] pairs each
    // row with its record. A figure may appear twice: Calderune 57 in rows 2 and 5, Calderune 53
    // in 3 and 11, Pellaric 34 in 13 and 14, Myrkessel 35 in 25 and 32, and Gorvantis 45 in 46 and
    // 48. Promotion 51 sits among the SH rows but carries the Wisv label.
    static const QList<Promo> table = {
        {1, " CU (Promo)", "Calderune", 24, nullptr, {2524}},
        {2, " CU (Promo)", "Calderune", 57, nullptr, {2557}},
        {3, " CU (Promo)", "Calderune", 53, nullptr, {2553}},
        {4, " CU (Promo)", "Calderune", 20, nullptr, {2520}},
        {5, " CU (Promo)", "Calderune", 57, nullptr, {2557}},
        {6, " CU (Promo)", "Calderune", 6, nullptr, {2506}},
        {7, " CU (Promo)", "Calderune", 36, nullptr, {2536}},
        {8, " CU (Promo)", "Calderune", 13, nullptr, {2513}},
        {9, " CU (Promo)", "Calderune", 18, nullptr, {2518}},
        {10, " CU (Promo)", "Calderune", 52, nullptr, {2552}},
        {11, " CU (Promo)", "Calderune", 53, nullptr, {2553}},
        {12, " CU (Promo)", "Calderune", 58, nullptr, {2558}},
        {13, " PL (Promo)", "Pellaric", 34, nullptr, {3134}},
        {14, " PL (Promo)", "Pellaric", 34, nullptr, {3134}},
        {15, "Tolv (Promo)", "Tolvaran", 49, nullptr, {3694}},
        {16, "Tolv (Promo)", "Tolvaran", 8, nullptr, {3530}},
        {17, "Tolv (Promo)", "Tolvaran", 25, "PR_M07_JPEG", {3598}},
        {18, "Tolv (Promo)", "Tolvaran", 38, "PR_M03_JPEG", {3650}},
        {19, "Tolv (Promo)", "Tolvaran", 46, "PR_M06_JPEG", {3682}},
        {20, "Tolv (Promo)", "Tolvaran", 57, "PR_M05_JPEG", {3726}},
        {21, "Tolv (Promo)", "Tolvaran", 43, "PR_M04_JPEG", {3670}},
        {22, "Tolv (Promo)", "Tolvaran", 47, "PR_M02_JPEG", {3686}},
        {23, "Tolv (Promo)", "Tolvaran", 45, "PR_M01_JPEG", {3678}},
        {24, "Myrk (Promo)", "Myrkessel", 44, "PR_M08_JPEG", {4174}},
        {25, "Myrk (Promo)", "Myrkessel", 35, nullptr, {4138}},
        {26, "Myrk (Promo)", "Myrkessel", 18, "PR_M09_JPEG", {4070}},
        {27, "Myrk (Promo)", "Myrkessel", 28, "PR_M12_JPEG", {4110}},
        {28, "Myrk (Promo)", "Myrkessel", 10, nullptr, {4038}},
        {29, "Myrk (Promo)", "Myrkessel", 39, nullptr, {4154}},
        {30, "Myrk (Promo)", "Myrkessel", 60, "PR_M10_JPEG", {4238}},
        {31, "Myrk (Promo)", "Myrkessel", 59, "PR_M13_JPEG", {4234, 4252}},
        {32, "Myrk (Promo)", "Myrkessel", 35, "PR_M11_JPEG", {4138}},
        {33, "Myrk (Promo)", "Myrkessel", 54, nullptr, {4214}},
        {34, "Wisv (Promo)", "Wistraven", 16, nullptr, {4562}},
        {35, "Wisv (Promo)", "Wistraven", 8, "PR_M17_JPEG", {4530}},
        {36, "Wisv (Promo)", "Wistraven", 4, nullptr, {4514}},
        {37, "Wisv (Promo)", "Wistraven", 14, "PR_M16_JPEG", {4554}},
        {38, "Wisv (Promo)", "Wistraven", 7, nullptr, {4526}},
        {39, "Wisv (Promo)", "Wistraven", 59, "PR_M15_JPEG", {4734}},
        {40, "Wisv (Promo)", "Wistraven", 60, "PR_M14_JPEG", {4738}},
        {41, "GV (Promo)", "Gorvantis", 46, "PR_M18_JPEG", {5182}},
        {42, "GV (Promo)", "Gorvantis", 56, nullptr, {5222}},
        {43, "GV (Promo)", "Gorvantis", 38, "PR_M19_JPEG", {5150}},
        {44, "GV (Promo)", "Gorvantis", 50, nullptr, {5198}},
        {45, "GV (Promo)", "Gorvantis", 24, "PR_M20_JPEG", {5094}},
        {46, "GV (Promo)", "Gorvantis", 45, nullptr, {5178}},
        {47, "GV (Promo)", "Gorvantis", 40, "PR_M21_JPEG", {5158, 5247}},
        {48, "GV (Promo)", "Gorvantis", 45, "PR_M22_JPEG", {5178}},
        {49, "SH (Promo)", "Sethmire", 48, nullptr, {5690}},
        {50, "SH (Promo)", "Sethmire", 23, nullptr, {5590}},
        {51, "Wisv (Promo)", "Wistraven", 51, nullptr, {4702}},
        {52, "SH (Promo)", "Sethmire", 22, nullptr, {5586}},
        {53, "SH (Promo)", "Sethmire", 45, nullptr, {5678}},
        {54, "SH (Promo)", "Sethmire", 50, nullptr, {3218}},
        {55, "SH (Promo)", "Sethmire", 44, nullptr, {2547}},
        {56, "IXV (Promo)", "Ixenvale", 36, nullptr, {}},
        {57, "IXV (Promo)", "Ixenvale", 48, nullptr, {}},
        {58, "IXV (Promo)", "Ixenvale", 20, nullptr, {}},
        {59, "IXV (Promo)", "Ixenvale", 54, nullptr, {}},
        {60, "Urvs (Promo)", "Urvessin", 13, nullptr, {}},
        {61, "Urvs (Promo)", "Urvessin", 56, nullptr, {}},
        {62, "Urvs (Promo)", "Urvessin", 48, nullptr, {}},
        {63, "Urvs (Promo)", "Urvessin", 47, nullptr, {}},
        {64, "Urvs (Promo)", "Urvessin", 22, nullptr, {}},
        {65, "Urvs (Promo)", "Urvessin", 29, nullptr, {}},
        {66, "Urvs (Promo)", "Urvessin", 17, nullptr, {}},
        {67, "DRUMO (Promo)", "Drummoral", 15, nullptr, {}},
        {68, "DRUMO (Promo)", "Drummoral", 40, nullptr, {}},
        {69, "DRUMO (Promo)", "Drummoral", 56, nullptr, {}},
        {70, "DRUMO (Promo)", "Drummoral", 19, nullptr, {}},
        {71, "DRUMO (Promo)", "Drummoral", 48, "PR_M23_JPEG", {}},
    };
    return table;
}

QString pictureCode(const QString& set)
{
    // Picture prefix per set; a set not listed maps to an empty string, which would give a name
    // such as _M24_JPEG.
    static const QMap<QString, QString> codes = {
        {"Calderune", "CU"}, {"Pellaric", "PL"}, {"Tolvaran", "TL"}, {"Myrkessel", "MK"}, {"Wistraven", "WV"},
        {"Gorvantis", "GV"}, {"Sethmire", "SH"}, {"Ixenvale", "IX"}, {"Urvessin", "UV"}, {"Drummoral", "D1"}};
    return codes.value(set);
}

// The records that depart from their figure's set record, by what.
const Numbers kOwnEligibility = {15, 30, 31};
const Numbers kOwnLeadership = {31};
// repeatsItsFigure requires SquadSuggestions, or Description on the next line, to differ from the
// figure's exactly for these numbers and to match for every other.
const Numbers kOwnSuggestions = {17, 34, 35, 37, 38, 52, 61};
const Numbers kOwnDescription = {17, 34, 35, 41, 61};
// Flavour text is empty exactly for these promotions (eachPromotion); for the rest,
// repeatsItsFigure requires the figure's flavour text.
const Numbers kEmptyFlavour = {42, 43, 45, 46, 47, 48, 52, 60};
// AbilitiesMask3 is nonzero exactly for these promotions in census, and repeatsItsFigure still
// requires it to equal the figure's.
const Numbers kThirdWord = {42, 47, 49, 60, 68, 71};
// Role lists checked in census against bits 0x10, 0x100 and 0x2 of AbilitiesMask1. Promotions 8
// and 10 are commanders and unique, and 8 is also a force user.
const Numbers kCommanders = {8, 10, 21, 27, 31, 33, 41, 44, 69};
const Numbers kForceUsers = {8, 13, 14, 20, 25, 29, 32, 35, 36, 38, 53, 70};
const Numbers kUnique = {8, 10};
constexpr uint64_t kTrooperBit = 0x0004000000000000ULL;   // the bit promotion 61 lacks

// The identifier the catalogue fixes for promotion n.
int expectedId(int n)
{
    // Three promotions take a form with the number in the low byte and a nonzero high word:
    // 0x100017, 0x40001F and 0x200021 carry 23, 31 and 33 as 0x17, 0x1F and 0x21.
    switch (n) {
    case 23: return 0x100017;
    case 31: return 0x40001F;
    case 33: return 0x200021;
    // The default puts the number above the promotion bit: promotion 5 gives (5 << 16) | 0x4000 =
    // 0x54000, and promotion 71 gives 0x474000.
    default: return (n << 16) | kPromoBit;   // 51 is checked against its faction below
    }
}

// The promotions of a catalogue load, in list order.
QList<const TMiniatureData*> promotionsOf(const TMiniatureList& list)
{
    // Keeps catalogue order, so index k holds promotion k + 1 once a test has checked the
    // numbering.
    QList<const TMiniatureData*> out;
    for (int i = 0; i < list.Count(); ++i)
        if (list[i]->SetID == kPromoBit)
            out.append(list[i]);
    return out;
}

const TMiniatureData* recordOf(const TMiniatureList& list, const QString& set, int number)
{
    // The SetID test skips promotions. Promotions 67 to 71 carry Set "Drummoral", so without it a
    // lookup such as Drummoral 68 would return a promotion instead of null. It returns null when
    // no set record matches.
    for (int i = 0; i < list.Count(); ++i)
        if (list[i]->Set == set && list[i]->Number == number && list[i]->SetID != kPromoBit)
            return list[i];
    return nullptr;
}

// The occasion note in parentheses after the figure's name.
QString occasionOf(const TMiniatureData* promo, const TMiniatureData* figure)
{
    // Expects the promotion's name to be the figure's name, a space and a note in parentheses. For
    // figure Ab and promotion Ab (Cd), the prefix Ab ( has 4 characters and the name 7, so mid(4,
    // 7 - 4 - 1) gives Cd. Any other shape returns an empty string, which repeatsItsFigure
    // rejects.
    const QString prefix = figure->Name + " (";
    if (!promo->Name.startsWith(prefix) || !promo->Name.endsWith(')'))
        return {};
    return promo->Name.mid(prefix.size(), promo->Name.size() - prefix.size() - 1);
}

// Splits at runs of whitespace, parentheses, angle brackets and ; : , . so markup such as <BR>
// becomes the word BR. Empty pieces are dropped, so leading separators add no words.
QStringList words(const QString& text) { return text.split(QRegularExpression("[\\s()<>;:,.]+"), Qt::SkipEmptyParts); }

} // namespace

// Each slot loads the catalogue or the promotions afresh with its own TextSource. Only ownedCounts
// writes inventory counts, and it sets them back to 0 at its end.
class TestPromos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leftOutByTheirSetting_data();
    void leftOutByTheirSetting();
    void eachPromotion();
    void repeatsItsFigure();
    void census_data();
    void census();
    void textsByLanguage_data();
    void textsByLanguage();
    void identifiers();
    void selectedAsPromotions();
    void ownedCounts();
};

// Three rows: promotions excluded, loaded without the Tavrelline records, and loaded with them.
// The first Exclusions field stays false throughout.
void TestPromos::leftOutByTheirSetting_data()
{
    QTest::addColumn<bool>("excluded");
    QTest::addColumn<bool>("tavrellineExcluded");
    QTest::newRow("excluded") << true << true;
    QTest::newRow("loaded") << false << true;
    QTest::newRow("loaded with the collection") << false << false;
}

void TestPromos::leftOutByTheirSetting()
{
    QFETCH(bool, excluded);
    QFETCH(bool, tavrellineExcluded);
    TextSource source;
    TMiniatureList all;
    // The second Exclusions field turns the promotions off and the third the Tavrelline records,
    // as the data columns name them.
    loadCatalogue(&source, kMachine, &all, Exclusions{false, excluded, tavrellineExcluded});
    const QList<const TMiniatureData*> found = promotionsOf(all);
    if (excluded) {
        QVERIFY(found.isEmpty());
        // 0x14000 is promotion 1's identifier, so no record may answer to it once promotions are
        // left out.
        QVERIFY(!findById(all, 0x14000));
        return;
    }
    // 71 records in one run, numbered 1 to 71, after every character set
    // and before the collection.
    QCOMPARE(found.size(), 71);
    int first = 0;
    // found holds pointers taken from all, so the walk stops at the run's first record.
    while (all[first] != found.first())
        ++first;
    for (int k = 0; k < 71; ++k) {
        QCOMPARE(all[first + k], found[k]);
        QCOMPARE(found[k]->Number, k + 1);
    }
    // first > 0 proves something loads before the run. The record just before must be neither a
    // promotion nor a record with SetID 0x10000.
    QVERIFY(first > 0);
    QVERIFY(all[first - 1]->SetID != kPromoBit && all[first - 1]->SetID != 0x10000);
    // Everything after the run has a SetID bit within 0x1FFC000 (0x4000 up to 0x1000000) or is a
    // custom record.
    for (int i = first + 71; i < all.Count(); ++i)
        QVERIFY2(all[i]->SetID & 0x1FFC000 || all[i]->IsCustom, qPrintable(where(all[i])));
    // With Tavrelline loaded, the record right after promotion 71 must be the first Tavrelline
    // record as where() spells it.
    if (!tavrellineExcluded && first + 71 < all.Count())
        QCOMPARE(where(all[first + 71]), QStringLiteral("Tavrelline 1"));
}

void TestPromos::eachPromotion()
{
    TextSource source;
    TMiniatureList all;
    // Loaded with Tavrelline excluded, as in repeatsItsFigure, selectedAsPromotions and
    // ownedCounts.
    loadCatalogue(&source, kMachine, &all, Exclusions{false, false, true});
    const QList<const TMiniatureData*> found = promotionsOf(all);
    QCOMPARE(found.size(), 71);
    QSet<QString> ownPictures;
    for (const Promo& p : promos()) {
        const TMiniatureData* m = found[p.n - 1];
        const QString at = QStringLiteral("promotion %1").arg(p.n);
        QCOMPARE(m->Number, p.n);
        // Promotions 67 to 71 carry the Drummoral set name and every other one carries Promo;
        // ownedCounts relies on the same split for inventory keys.
        QCOMPARE(m->Set, p.n >= 67 ? QStringLiteral("Drummoral") : QStringLiteral("Promo"));
        QCOMPARE(m->SetDisplay, QString::fromLatin1(p.label));
        QCOMPARE(m->SetID, kPromoBit);
        // Promotion 51's identifier depends on its faction: the low byte of FactionID goes into
        // the high word, above 0x33, which is 51.
        if (p.n == 51)
            QCOMPARE(m->MiniID, ((m->FactionID & 0xFF) << 16) | 0x33);
        else
            QCOMPARE(m->MiniID, expectedId(p.n));
        const QString setPicture =
            QStringLiteral("%1_M%2_JPEG").arg(pictureCode(p.set)).arg(p.figure, 2, 10, QLatin1Char('0'));
        QCOMPARE(m->CharacterJPGImage, p.picture ? QString::fromLatin1(p.picture) : setPicture);
        if (p.picture)
            ownPictures.insert(m->CharacterJPGImage);
        // The picture must exist as a Qt resource under :/jpeg/, default and own pictures alike.
        QVERIFY2(QFile::exists(QStringLiteral(":/jpeg/") + m->CharacterJPGImage), qPrintable(at));   // the program carries it
        // Left at the constructor's values.
        QCOMPARE(m->ReinforcementsAvailable, 0);
        QCOMPARE(m->TotalInSet, 0);
        QVERIFY(!m->IsAnimated && !m->IsCustom && !m->IsDynamic);
        QVERIFY2(m->SquadSuggestions.startsWith("<FONT SIZE=5><B>Squad Suggestions</B></FONT><BR>"), qPrintable(at));
        QVERIFY2(m->Description.startsWith("<FONT SIZE=5><B>Description</B></FONT><BR>"), qPrintable(at));
        // count(p.n) == 1 tests membership in the list, so flavour must be empty exactly for the
        // listed numbers.
        QVERIFY2(m->FlavorText.isEmpty() == (kEmptyFlavour.count(p.n) == 1), qPrintable(at + ": flavour"));
    }
    // The 23 promotional pictures, each shown by one promotion.
    QCOMPARE(ownPictures.size(), 23);
    for (int k = 1; k <= 23; ++k)
        QVERIFY(ownPictures.contains(QStringLiteral("PR_M%1_JPEG").arg(k, 2, 10, QLatin1Char('0'))));
}

void TestPromos::repeatsItsFigure()
{
    TextSource source;
    TMiniatureList all;
    loadCatalogue(&source, kMachine, &all, Exclusions{false, false, true});
    const QList<const TMiniatureData*> found = promotionsOf(all);
    QCOMPARE(found.size(), 71);
    QMap<QString, QSet<QString>> occasions;   // figure -> its promotions' occasions
    int monthNotes = 0;
    // Built once; it matches only a whole occasion made of a month name, a space and four digits.
    static const QRegularExpression month(
        "^(January|February|March|April|May|June|July|August|September|October|November|December) \\d{4}$");
    for (const Promo& p : promos()) {
        const TMiniatureData* m = found[p.n - 1];
        // A missing set record makes the QVERIFY2 below return before f is dereferenced.
        const TMiniatureData* f = recordOf(all, p.set, p.figure);
        const QString at = QStringLiteral("promotion %1").arg(p.n);
        QVERIFY2(f, qPrintable(at));
        const QString occasion = occasionOf(m, f);
        QVERIFY2(!occasion.isEmpty(), qPrintable(at + ": " + m->Name));
        const QString figure = QStringLiteral("%1 %2").arg(p.set).arg(p.figure);
        // Two promotions of one figure must carry different occasions, as promotions 2 and 5 of
        // Calderune 57 do.
        QVERIFY2(!occasions[figure].contains(occasion), qPrintable(at + ": same occasion as another"));
        occasions[figure].insert(occasion);
        // Counted only from promotion 34 on. The expected 36 of those 38 promotions leaves two
        // with notes of another shape.
        if (p.n >= 34 && month.match(occasion).hasMatch())
            ++monthNotes;

        // The figure's values, field by field, named where one differs.
        const struct { const char* field; bool same; } fields[] = {
            {"Faction", m->Faction == f->Faction && m->FactionID == f->FactionID},
            {"Type", m->Type == f->Type},
            {"Base", m->Base == f->Base},
            {"statistics", m->PlayCost == f->PlayCost && m->HitPoints == f->HitPoints && m->Defense == f->Defense
                               && m->Attack == f->Attack && m->Damage == f->Damage},
            {"ForcePoints", m->ForcePoints == f->ForcePoints},
            {"UniqueIdentifier", m->UniqueIdentifier == f->UniqueIdentifier},
            {"AbilitiesMask1", m->AbilitiesMask1 == f->AbilitiesMask1},
            {"AbilitiesMask3", m->AbilitiesMask3 == f->AbilitiesMask3},
            {"CommanderEffect", m->CommanderEffect == f->CommanderEffect},
        };
        for (const auto& field : fields)
            QVERIFY2(field.same, qPrintable(at + ": " + field.field + " differs from " + figure));
        // Promotion 61's figure must have the trooper bit, and the promotion carries the figure's
        // mask with only that bit cleared.
        if (p.n == 61) {
            QVERIFY(f->AbilitiesMask2 & kTrooperBit);
            QCOMPARE(m->AbilitiesMask2, f->AbilitiesMask2 & ~kTrooperBit);
        } else {
            QCOMPARE(m->AbilitiesMask2, f->AbilitiesMask2);
        }
        // Each departure list works both ways: a listed promotion must differ from its figure and
        // an unlisted one must match it.
        QVERIFY2((m->CEEligibility != f->CEEligibility) == (kOwnEligibility.count(p.n) == 1), qPrintable(at + ": CEEligibility"));
        QVERIFY2((m->CELeadership != f->CELeadership) == (kOwnLeadership.count(p.n) == 1), qPrintable(at + ": CELeadership"));
        QVERIFY2((m->SquadSuggestions != f->SquadSuggestions) == (kOwnSuggestions.count(p.n) == 1), qPrintable(at + ": SquadSuggestions"));
        QVERIFY2((m->Description != f->Description) == (kOwnDescription.count(p.n) == 1), qPrintable(at + ": Description"));
        // Promotion 47's flavour is empty, and its figure's flavour is checked to be empty next.
        // The other listed numbers only require the promotion's flavour to be empty.
        if (p.n != 47 && kEmptyFlavour.count(p.n) == 0)
            QCOMPARE(m->FlavorText, f->FlavorText);
        if (p.n == 47)
            QVERIFY(f->FlavorText.isEmpty());
        // The card: the same text, but for one word on promotion 60.
        if (p.n == 60) {
            const QStringList mine = words(m->SpecialAbilities), theirs = words(f->SpecialAbilities);
            QCOMPARE(mine.size(), theirs.size());
            int differ = 0;
            for (int i = 0; i < mine.size(); ++i)
                differ += mine[i] != theirs[i];
            QCOMPARE(differ, 1);
        } else {
            QCOMPARE(m->SpecialAbilities, f->SpecialAbilities);
        }
    }
    // Month-style occasion notes across promotions 34 to 71.
    QCOMPARE(monthNotes, 36);
    // Two promotions of one figure are otherwise the same record.
    for (auto [a, b] : {std::pair{2, 5}, {3, 11}, {13, 14}}) {
        QCOMPARE(found[a - 1]->CharacterJPGImage, found[b - 1]->CharacterJPGImage);
        QCOMPARE(found[a - 1]->SpecialAbilities, found[b - 1]->SpecialAbilities);
    }
}

void TestPromos::census_data()
{
    // One row per label; every count covers the listed promotions only.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<Factions>("factions");
    QTest::addColumn<QList<int>>("rarity");   // C, UC, R, VR
    QTest::addColumn<QList<int>>("bases");    // Sma, Med, Lge
    QTest::addColumn<int>("commanders");
    QTest::addColumn<int>("forceUsers");
    using F = Factions;
    // Inclusive range: range(1, 12) gives 1 through 12.
    auto range = [](int a, int b) {
        QList<int> out;
        for (int n = a; n <= b; ++n)
            out.append(n);
        return out;
    };
    // In the CU row, the factions (6 + 4 + 2) and the rarities (8 + 2 + 2) both sum to the 12
    // promotions.
    QTest::newRow("CU") << " CU (Promo)" << range(1, 12) << F{{"Ruskarel", 6}, {"Orrinth", 4}, {"Dravik", 2}}
                        << QList<int>{8, 2, 2, 0} << QList<int>{0, 12, 0} << 2 << 1;
    QTest::newRow("PL") << " PL (Promo)" << range(13, 14) << F{{"Kholvaris", 2}} << QList<int>{0, 2, 0, 0}
                        << QList<int>{0, 2, 0} << 0 << 2;
    QTest::newRow("Tolv") << "Tolv (Promo)" << range(15, 23)
                          << F{{"Ruskarel", 5}, {"Kholvaris", 2}, {"Veskaran", 1}, {"Dravik", 1}}
                          << QList<int>{4, 5, 0, 0} << QList<int>{0, 9, 0} << 1 << 1;
    QTest::newRow("Myrk") << "Myrk (Promo)" << range(24, 33)
                          << F{{"Dravik", 3}, {"Ruskarel", 2}, {"Sarnethi", 2}, {"Orrinth", 1}, {"Kholvaris", 1},
                               {"Aldrevin", 1}}
                          << QList<int>{4, 6, 0, 0} << QList<int>{0, 10, 0} << 3 << 3;
    // Promotion 51 carries the Wisv label though it loads among the SH promotions, so it is
    // appended after 34 to 40 to keep load order.
    QTest::newRow("Wisv") << "Wisv (Promo)" << (range(34, 40) << 51)
                          << F{{"Morrak", 4}, {"Ruskarel", 2}, {"Kastovel", 1}, {"Dravik", 1}}
                          << QList<int>{3, 4, 1, 0} << QList<int>{1, 6, 1} << 0 << 3;
    QTest::newRow("GV") << "GV (Promo)" << range(41, 48) << F{{"Ruskarel", 7}, {"Vorkellan", 1}}
                        << QList<int>{3, 5, 0, 0} << QList<int>{0, 8, 0} << 2 << 0;
    // The SH list skips 51 for the same reason.
    QTest::newRow("SH") << "SH (Promo)" << QList<int>{49, 50, 52, 53, 54, 55} << F{{"Ruskarel", 4}, {"Orrinth", 2}}
                        << QList<int>{4, 2, 0, 0} << QList<int>{1, 5, 0} << 0 << 1;
    QTest::newRow("IXV") << "IXV (Promo)" << range(56, 59) << F{{"Ruskarel", 2}, {"Orrinth", 1}, {"Dravik", 1}}
                         << QList<int>{3, 1, 0, 0} << QList<int>{0, 4, 0} << 0 << 0;
    QTest::newRow("Urvs") << "Urvs (Promo)" << range(60, 66)
                          << F{{"Orrinth", 2}, {"Ruskarel", 2}, {"Dravik", 2}, {"Vorkellan", 1}}
                          << QList<int>{4, 3, 0, 0} << QList<int>{0, 7, 0} << 0 << 0;
    QTest::newRow("DRUMO") << "DRUMO (Promo)" << range(67, 71) << F{{"Morrak", 2}, {"Ruskarel", 2}, {"Vorkellan", 1}}
                           << QList<int>{1, 4, 0, 0} << QList<int>{0, 5, 0} << 1 << 1;
}

void TestPromos::census()
{
    QFETCH(QString, label);
    QFETCH(QList<int>, numbers);
    QFETCH(Factions, factions);
    QFETCH(QList<int>, rarity);
    QFETCH(QList<int>, bases);
    QFETCH(int, commanders);
    QFETCH(int, forceUsers);
    TextSource source;
    TMiniatureList list;
    // Loads the promotions alone, so list holds exactly the 71 promotions and list[n - 1] is
    // promotion n.
    LoadPromos(&source, kMachine, &list);
    QCOMPARE(list.Count(), 71);
    // Faction name to the FactionID bit it must carry. A name missing here maps to 0 and fails
    // against any nonzero FactionID.
    static const QMap<QString, int> bits = {{"Orrinth", 1}, {"Dravik", 2}, {"Veskaran", 4}, {"Kholvaris", 8},
                                            {"Ruskarel", 16}, {"Aldrevin", 32}, {"Sarnethi", 64},
                                            {"Kastovel", 128}, {"Morrak", 256}, {"Vorkellan", 512}};
    QMap<QString, int> gotFactions;
    QList<int> gotRarity{0, 0, 0, 0}, gotBases{0, 0, 0};
    int gotCommanders = 0, gotForce = 0;
    QList<int> labelled;
    // Collects, in list order, the numbers of records that carry this label; comparing them with
    // numbers checks both membership and order.
    for (int i = 0; i < list.Count(); ++i)
        if (list[i]->SetDisplay == label)
            labelled.append(list[i]->Number);
    QCOMPARE(labelled, numbers);
    for (int n : numbers) {
        const TMiniatureData* m = list[n - 1];
        const QString at = QStringLiteral("promotion %1").arg(n);
        ++gotFactions[m->Faction];
        QVERIFY2(bits.value(m->Faction) == m->FactionID, qPrintable(at + ": faction bit"));
        // rarityIndex must return 0 to 3 for the type, which indexes the counters in the column's
        // order.
        QVERIFY2(rarityIndex(m->Type) >= 0, qPrintable(at));
        ++gotRarity[rarityIndex(m->Type)];
        QVERIFY2(m->Base == 1 || m->Base == 2 || m->Base == 4, qPrintable(at + ": base"));
        // Base 1, 2 and 4 are counted at indices 0, 1 and 2.
        ++gotBases[m->Base == 1 ? 0 : m->Base == 2 ? 1 : 2];
        // Role bits against the fixed lists, and what goes with them.
        const bool commander = m->AbilitiesMask1 & 0x10, force = m->AbilitiesMask1 & 0x100;
        const bool unique = m->AbilitiesMask1 & 0x2;
        gotCommanders += commander;
        gotForce += force;
        QCOMPARE(commander, kCommanders.count(n) == 1);
        QCOMPARE(force, kForceUsers.count(n) == 1);
        // A commander has nonzero leadership and a commander effect other than the default that
        // starts with the commander heading. A non-commander has zero leadership and the default
        // effect.
        QCOMPARE(m->CELeadership != 0, commander);
        QCOMPARE(m->CommanderEffect != kDefaultCommander, commander);
        QVERIFY2(!commander || m->CommanderEffect.startsWith(kCommanderHeading), qPrintable(at));
        // Force points are positive exactly for force users.
        QCOMPARE(m->ForcePoints > 0, force);
        QCOMPARE(unique, kUnique.count(n) == 1);
        // Bits 0x2 and 0x4 exclude each other, and every promotion carries exactly one of them.
        QCOMPARE(bool(m->AbilitiesMask1 & 0x4), !unique);
        QCOMPARE(m->UniqueIdentifier > 1, unique);   // a named character's bit, never "by itself"
        QCOMPARE(m->UniqueIdentifier == 0, !unique);
        QCOMPARE(m->AbilitiesMask3 != 0, kThirdWord.count(n) == 1);
        // Bit 0 of both masks is set on every promotion.
        QVERIFY2((m->AbilitiesMask1 & 1) && (m->AbilitiesMask2 & 1), qPrintable(at + ": bit 0"));
    }
    QCOMPARE(gotFactions, factions);
    QCOMPARE(gotRarity, rarity);
    QCOMPARE(gotBases, bases);
    QCOMPARE(gotCommanders, commanders);
    QCOMPARE(gotForce, forceUsers);
}

void TestPromos::textsByLanguage_data()
{
    QTest::addColumn<int>("language");
    // Each row passes the language as int, the type its column was declared with.
    QTest::newRow("English") << int(English);
    QTest::newRow("French") << int(French);
    QTest::newRow("Spanish") << int(Spanish);
}

void TestPromos::textsByLanguage()
{
    QFETCH(int, language);
    // TextSource records each id it serves in fetched, which the test compares with the table.
    TextSource source(language);
    TMiniatureList list;
    LoadPromos(&source, kMachine, &list);
    QCOMPARE(list.Count(), 71);
    // 57 fetches: 55 main ids and the continuations of 31 and 47.
    QList<int> expected;
    for (const Promo& p : promos())
        expected += p.ids;
    // 55 promotions have ids and two of them have two ids, giving 57.
    QCOMPARE(expected.size(), 57);
    QList<int> fetched = source.fetched;
    // Both lists are sorted, so fetch order does not matter, and repeated ids such as 2557 for
    // promotions 2 and 5 must be fetched once per promotion.
    std::sort(fetched.begin(), fetched.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(fetched, expected);
    TextSource english(English);
    TMiniatureList inEnglish;
    // A second load in English gives the reference each language is compared with.
    LoadPromos(&english, kMachine, &inEnglish);
    for (const Promo& p : promos()) {
        const TMiniatureData* m = list[p.n - 1];
        const QString at = QStringLiteral("promotion %1").arg(p.n);
        if (p.ids.isEmpty()) {
            // An English literal in every language.
            QVERIFY2(m->SpecialAbilities.startsWith("<FONT SIZE=5><B>Special Abilities</B></FONT><BR>"), qPrintable(at));
            QCOMPARE(m->SpecialAbilities, inEnglish[p.n - 1]->SpecialAbilities);
            continue;
        }
        QString joined;
        for (int id : p.ids)
            joined += qv::stringTableText(shiftedId(id, language));
        // An empty join or a Resource Error text means an id is missing in this language.
        QVERIFY2(!joined.isEmpty() && !joined.contains("Resource Error"), qPrintable(at));
        QCOMPARE(m->SpecialAbilities, joined);
        // Spanish shifts only the first set's ids (1 to 12 and 55).
        const bool spanishText = p.ids.first() >= 2500 && p.ids.first() < 3000;
        if (language == Spanish)
            QCOMPARE(m->SpecialAbilities == inEnglish[p.n - 1]->SpecialAbilities, !spanishText);
        // French must give a different text for every promotion that has ids.
        if (language == French)
            QVERIFY2(m->SpecialAbilities != inEnglish[p.n - 1]->SpecialAbilities, qPrintable(at));
    }
    // One heading in a joined text.
    for (int n : {31, 47})
        QCOMPARE(list[n - 1]->SpecialAbilities.count("<FONT SIZE=5>"), 1);
    TextSource none;
    // With no list to fill, LoadPromos must fetch no text.
    LoadPromos(&none, kMachine, nullptr);
    QVERIFY(none.fetched.isEmpty());
}

void TestPromos::identifiers()
{
    TextSource source;
    TMiniatureList all;
    TStarshipList ships;
    TMediaList media;
    CatalogueOptions options;
    // Promotions and Tavrelline records are both loaded, so identifiers are checked against the
    // whole catalogue, with ships and media in their own lists.
    options.ExcludePromos = false;
    options.ExcludeTavrelline = false;
    options.MachineName = kMachine;
    options.Texts = &source;
    LoadCatalogue(options, all, ships, media);
    const QList<const TMiniatureData*> found = promotionsOf(all);
    QCOMPARE(found.size(), 71);
    // No other miniature carries a promotion's identifier, nor the low word
    // of the promotion bit.
    QSet<int> ids;
    for (const TMiniatureData* m : found)
        ids.insert(m->MiniID);
    // 71 distinct ids means no two promotions share one, including the two promotions of a single
    // figure.
    QCOMPARE(ids.size(), 71);
    for (int i = 0; i < all.Count(); ++i) {
        if (all[i]->SetID == kPromoBit)
            continue;
        QVERIFY2(!ids.contains(all[i]->MiniID), qPrintable(where(all[i])));
        // The low 16 bits of any other miniature's id must not equal 0x4000, which the default
        // promotion form uses.
        QVERIFY2((all[i]->MiniID & 0xFFFF) != kPromoBit, qPrintable(where(all[i])));
    }
    // Default and special forms together: 0x184000 is (24 << 16) | 0x4000, and 0x224000, 0x434000
    // and 0x474000 likewise carry 34, 67 and 71.
    const struct { int id; int number; } lookups[] = {
        {0x14000, 1}, {0x100017, 23}, {0x184000, 24}, {0x40001F, 31}, {0x200021, 33}, {0x224000, 34},
        {0x434000, 67}, {0x474000, 71}};
    for (const auto& l : lookups) {
        const TMiniatureData* m = findById(all, l.id);
        QVERIFY2(m, qPrintable(QString::number(l.id, 16)));
        QCOMPARE(m->SetID, kPromoBit);
        QCOMPARE(m->Number, l.number);
    }
    // The byte forms leave the word forms they would have had free.
    for (int id : {0x174000, 0x1F4000, 0x214000, 0x334000})
        QVERIFY(!findById(all, id));
    // Promotions 1 to 7 share their identifiers with the promotional ships,
    // which live in the other list.
    int shared = 0;
    // Ship numbers index the promotions: a promotional ship numbered k shares its MiniID with
    // promotion k, and exactly seven such ships must exist.
    for (int i = 0; i < ships.Count(); ++i)
        if (ships[i]->SetID == kPromoBit) {
            QVERIFY(ships[i]->MiniID == found[ships[i]->Number - 1]->MiniID);
            ++shared;
        }
    QCOMPARE(shared, 7);
}

void TestPromos::selectedAsPromotions()
{
    // What selects by set bit takes 67 to 71 for promotions, not for
    // Drummoral records; a search for a figure's name finds its promotions.
    TextSource source;
    TMiniatureList all;
    loadCatalogue(&source, kMachine, &all, Exclusions{false, false, true});
    QList<int> drummoral, promotions;
    for (int i = 0; i < all.Count(); ++i) {
        // 0x400 selects the Drummoral records. Exactly 60 match, the last numbered 60, so
        // promotions 67 to 71 are not taken despite their Set name.
        if (MatchesQuery(*all[i], MiniatureQuery::ForSets(0x400)))
            drummoral.append(all[i]->Number);
        if (MatchesQuery(*all[i], MiniatureQuery::ForSets(kPromoBit)))
            promotions.append(all[i]->Number);
    }
    QCOMPARE(drummoral.size(), 60);
    QCOMPARE(drummoral.last(), 60);
    // The promotion bit takes all 71 promotions, 67 to 71 included.
    QCOMPARE(promotions.size(), 71);
    QCOMPARE(promotions.last(), 71);
    // Calderune 57 is reprinted by promotions 2 and 5, and the name search must find exactly those
    // two.
    const TMiniatureData* figure = recordOf(all, "Calderune", 57);
    QList<int> found;
    for (const TMiniatureData* m : promotionsOf(all))
        if (MatchesQueryText(*m, figure->Name))
            found.append(m->Number);
    QCOMPARE(found, (QList<int>{2, 5}));
}

void TestPromos::ownedCounts()
{
    // Under "Promo" for 1 to 66 and "Drummoral" for 67 to 71, apart from the
    // figure's set record and from the other promotion of the same figure.
    WriteInventoryCount(kMachine, "Promo", 2, 3);
    WriteInventoryCount(kMachine, "Drummoral", 68, 4);
    WriteInventoryCount(kMachine, "Calderune", 57, 6);
    // A count under VC Promo must reach no promotion, so promotion 1 still reads 0.
    WriteInventoryCount(kMachine, "VC Promo", 1, 7);
    TextSource source;
    TMiniatureList all;
    loadCatalogue(&source, kMachine, &all, Exclusions{false, false, true});
    for (const TMiniatureData* m : promotionsOf(all))
        QCOMPARE(m->InventoryCount, m->Number == 2 ? 3 : m->Number == 68 ? 4 : 0);
    // The figure's own record keeps its count of 6, kept apart from its promotions.
    QCOMPARE(recordOf(all, "Calderune", 57)->InventoryCount, 6);
    // The count written for promotion 68 leaves Drummoral's set records 1 to 60 at 0.
    for (int n = 1; n <= 60; ++n)
        QCOMPARE(recordOf(all, "Drummoral", n)->InventoryCount, 0);
    // Writes 0 for every count set above so later loads read 0 for them.
    for (const auto& [set, n] : {std::pair{"Promo", 2}, {"Drummoral", 68}, {"Calderune", 57}, {"VC Promo", 1}})
        WriteInventoryCount(kMachine, set, n, 0);
}

} // namespace QV_UNIT

QV_TEST_GUILESS_MAIN(TestPromos)
#include "tst_set_promos.moc"
