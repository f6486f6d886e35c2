#pragma once
// What the squad-rule tests share: the carried catalogue loaded once through
// the real loaders, records found by their catalogue key ("Wistraven 30"),
// and fixture records for keys whose set the catalogue does not carry yet,
// named from the cast and identified by the set's identifier rule.
#include "catalogue/CatalogueCast.h"
#include "catalogue/CatalogueStore.h"
#include "model/CodeTables.h"
#include "model/LocalizedText.h"
#include "model/MiniatureData.h"
#include "platform/files/Resources.h"
#include "squads/SquadRules.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>

namespace sqtest {

// Bits of the records the rules read.
inline constexpr uint64_t Unique = uint64_t(1) << 1;
inline constexpr uint64_t NonUnique = uint64_t(1) << 2;
inline constexpr uint64_t MeleeAttack = uint64_t(1) << 3;
inline constexpr uint64_t Commander = uint64_t(1) << 4;
inline constexpr uint64_t Droid = uint64_t(1) << 5;
inline constexpr uint64_t Kessarion = uint64_t(1) << 15;
inline constexpr uint64_t Garrakin = uint64_t(1) << 27;
inline constexpr uint64_t Reinforcements = uint64_t(1) << 40;
inline constexpr uint64_t Mercenary2 = uint64_t(1) << 22;   // second word

namespace F = FactionIDBits;

class TextSource : public TLocalizedTextSource {
public:
    QString GetLocalizedString(int id) override
    {
        const QString text = qv::stringTableText(id);
        return text.isEmpty() ? QStringLiteral("Resource Error") : text;
    }
};

inline TMiniatureList& catalogue()
{
    static TMiniatureList* list = [] {
        auto* l = new TMiniatureList;
        static TextSource texts;
        CatalogueOptions options;
        options.MachineName = QStringLiteral("\\\\LocalMachine");
        options.Texts = &texts;
        TStarshipList ships;
        TMediaList media;
        LoadCatalogue(options, *l, ships, media);
        return l;
    }();
    return *list;
}

// "Ixenvale 44" -> set text and number.
inline bool splitKey(const QString& key, QString* set, int* number)
{
    const int blank = key.lastIndexOf(QLatin1Char(' '));
    bool ok = false;
    *number = blank > 0 ? key.mid(blank + 1).toInt(&ok) : 0;
    *set = key.left(blank);
    return ok;
}

inline int setBitOf(const QString& setText)
{
    for (int bit = 0; bit < 29; ++bit)
        if (SetNameOf(1 << bit) == setText)
            return 1 << bit;
    return 0;
}

// The loaded record of the key; null when its set is not carried.
inline const TMiniatureData* loaded(const QString& key)
{
    QString set;
    int number = 0;
    if (!splitKey(key, &set, &number))
        return nullptr;
    for (const auto& r : catalogue())
        if (r && r->Set == set && r->Number == number)
            return r.get();
    return nullptr;
}

// Is any record of the key's set loaded?
inline bool setCarried(const QString& key)
{
    QString set;
    int number = 0;
    splitKey(key, &set, &number);
    for (const auto& r : catalogue())
        if (r && r->Set == set)
            return true;
    return false;
}

struct Facts {
    int faction = 0;          // faction bit
    int cost = 10;
    uint64_t abilities1 = 0;
    int64_t unique = 0;
    uint64_t eligibility = 0; // CEEligibility
    uint64_t leadership = 0;  // CELeadership
    uint64_t abilities2 = 0;
};

// A fixture record named by the cast for the key (a catalogue key, "SD01" to
// "SD18", or any plain name when the cast has no such key), with the
// identifier its set's rule gives.
inline const TMiniatureData* fixture(const QString& key, const Facts& facts = {})
{
    static TMiniatureList fixtures;
    auto r = std::make_unique<TMiniatureData>();
    const QString cast = SquadRuleName(key);
    r->Name = cast.isEmpty() ? key : cast;
    QString set;
    int number = 0;
    if (splitKey(key, &set, &number)) {
        r->Set = set;
        r->Number = number;
        r->SetID = setBitOf(set);
        r->MiniID = ComputeMiniID(r->SetID, number, facts.faction, 1);
    } else {
        r->Set = QStringLiteral("Lirrenhold");
        r->SetID = SetIDBits::Lirrenhold;
        r->MiniID = 0x7F000000 | int(fixtures.Count());
    }
    r->FactionID = facts.faction;
    for (int id = 1; id <= 10; ++id)
        if (FactionBitFromId(id) == facts.faction)
            r->Faction = FactionText(id);
    r->PlayCost = facts.cost;
    r->AbilitiesMask1 = facts.abilities1;
    r->AbilitiesMask2 = facts.abilities2;
    r->UniqueIdentifier = facts.unique;
    r->CEEligibility = facts.eligibility;
    r->CELeadership = facts.leadership;
    fixtures.Add(std::move(r));
    return fixtures.Items(fixtures.Count() - 1);
}

// The loaded record of the key, else a fixture of it.
inline const TMiniatureData* member(const QString& key, const Facts& facts = {})
{
    if (const TMiniatureData* r = loaded(key))
        return r;
    return fixture(key, facts);
}

inline SquadMemberList squadOf(std::initializer_list<const TMiniatureData*> members)
{
    return SquadMemberList(members);
}

} // namespace sqtest
