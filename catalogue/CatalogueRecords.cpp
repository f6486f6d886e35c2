#include "catalogue/CatalogueRecords.h"

#include "model/CodeTables.h"
#include "model/RegistryFunctions.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <map>
#include <memory>
#include <new>

namespace {

// 64-bit masks are held as hexadecimal text: JSON numbers are doubles and
// would lose the high bits.
uint64_t mask(const QJsonObject& r, QLatin1String key)
{
    return r.value(key).toString().toULongLong(nullptr, 0);
}

QString fetch(TLocalizedTextSource* form, int id)
{
    return form ? form->GetLocalizedString(id) : QStringLiteral("Resource Error");
}

int miniId(const QString& form, const TMiniatureData& m)
{
    if (form == QLatin1String("word"))
        return MiniIdWordForm(m.Number, m.SetID);
    if (form == QLatin1String("byte"))
        return MiniIdByteForm(m.Number, m.SetID, m.FactionID);
    // "=" and a value: the record's own constant identifier.
    if (form.startsWith(QLatin1Char('=')))
        return form.mid(1).toInt(nullptr, 0);
    // Any other form is a base that the Number is added to.
    return MiniIdOffsetForm(m.Number, form.toInt(nullptr, 0));
}

// One record of a data file, decoded once: the values the sequence stores
// and which of the optional fields the record has.
struct RecordValues {
    TMiniatureData v;
    bool hasMask3 = false, hasLead = false, hasBase = false, hasForce = false, hasReinforcements = false;
    bool hasCommander = false, literalText = false;
    QList<int> textIds;
    QString miniIdForm;
};

struct SetValues {
    QString set, setDisplay;
    int setId = 0;
    QList<RecordValues> records;
};

SetValues decodeSet(const QJsonObject& data)
{
    SetValues out;
    out.set = data.value(QLatin1String("Set")).toString();
    out.setDisplay = data.value(QLatin1String("SetDisplay")).toString();
    out.setId = data.value(QLatin1String("SetID")).toInt();
    const QJsonArray records = data.value(QLatin1String("Records")).toArray();
    out.records.reserve(records.size());
    for (const QJsonValue& value : records) {
        const QJsonObject r = value.toObject();
        RecordValues rv;
        TMiniatureData& m = rv.v;
        m.Name = r.value(QLatin1String("Name")).toString();
        m.Faction = r.value(QLatin1String("Faction")).toString();
        m.FactionID = r.value(QLatin1String("FactionID")).toInt();
        m.UniqueIdentifier = static_cast<int64_t>(mask(r, QLatin1String("UniqueIdentifier")));
        m.AbilitiesMask1 = mask(r, QLatin1String("AbilitiesMask1"));
        m.AbilitiesMask2 = mask(r, QLatin1String("AbilitiesMask2"));
        rv.hasMask3 = r.contains(QLatin1String("AbilitiesMask3"));
        m.AbilitiesMask3 = mask(r, QLatin1String("AbilitiesMask3"));
        m.CEEligibility = mask(r, QLatin1String("CEEligibility"));
        rv.hasLead = r.contains(QLatin1String("CELeadership"));
        m.CELeadership = mask(r, QLatin1String("CELeadership"));
        m.Type = r.value(QLatin1String("Type")).toInt();
        rv.hasBase = r.contains(QLatin1String("Base"));
        m.Base = r.value(QLatin1String("Base")).toInt();
        m.Number = r.value(QLatin1String("Number")).toInt();
        m.PlayCost = r.value(QLatin1String("PlayCost")).toInt();
        m.HitPoints = r.value(QLatin1String("HitPoints")).toInt();
        m.Defense = r.value(QLatin1String("Defense")).toInt();
        m.Attack = r.value(QLatin1String("Attack")).toInt();
        m.Damage = r.value(QLatin1String("Damage")).toInt();
        rv.hasForce = r.contains(QLatin1String("ForcePoints"));
        m.ForcePoints = r.value(QLatin1String("ForcePoints")).toInt();
        rv.hasReinforcements = r.contains(QLatin1String("ReinforcementsAvailable"));
        m.ReinforcementsAvailable = r.value(QLatin1String("ReinforcementsAvailable")).toInt();
        m.CharacterJPGImage = r.value(QLatin1String("CharacterJPGImage")).toString();
        m.FlavorText = r.value(QLatin1String("FlavorText")).toString();
        if (r.value(QLatin1String("IsAnimated")).toBool()) {
            m.IsAnimated = true;
            const QJsonArray frames = r.value(QLatin1String("AnimationFrames")).toArray();
            for (int i = 0; i < frames.size() && i < int(m.AnimationFrames.size()); ++i)
                m.AnimationFrames[size_t(i)] = frames[i].toString();
        }
        rv.literalText = r.contains(QLatin1String("SpecialAbilitiesText"));
        if (rv.literalText)
            m.SpecialAbilities = r.value(QLatin1String("SpecialAbilitiesText")).toString();
        for (const QJsonValue& id : r.value(QLatin1String("SpecialAbilities")).toArray())
            rv.textIds.append(id.toInt());
        rv.hasCommander = r.contains(QLatin1String("CommanderEffect"));
        m.CommanderEffect = r.value(QLatin1String("CommanderEffect")).toString();
        m.SquadSuggestions = r.value(QLatin1String("SquadSuggestions")).toString();
        m.Description = r.value(QLatin1String("Description")).toString();
        rv.miniIdForm = r.value(QLatin1String("MiniIDForm")).toString();
        out.records.append(rv);
    }
    return out;
}

// A data file holds one set, or several products in their load order.
QList<SetValues> decode(const QJsonObject& data)
{
    QList<SetValues> out;
    if (!data.contains(QLatin1String("Products"))) {
        out.append(decodeSet(data));
        return out;
    }
    for (const QJsonValue& product : data.value(QLatin1String("Products")).toArray())
        out.append(decodeSet(product.toObject()));
    return out;
}

// The data files are built into the program and never change while it runs:
// each is decoded once, and every later load (a reload, a change of
// language) builds its records from the decoded values.
const QList<SetValues>* setValues(const QString& dataResource)
{
    static std::map<QString, QList<SetValues>> decoded;
    const auto found = decoded.find(dataResource);
    if (found != decoded.end())
        return &found->second;
    QFile file(dataResource);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return &decoded.emplace(dataResource, decode(QJsonDocument::fromJson(file.readAll()).object())).first->second;
}

} // namespace

namespace {

// Builds and appends the records of one set or product.
void appendRecords(const SetValues* data, TLocalizedTextSource* form, const QString& machineName,
                   TMiniatureList* list)
{
    for (const RecordValues& rv : data->records) {
        const TMiniatureData& r = rv.v;
        std::unique_ptr<TMiniatureData> m(new (std::nothrow) TMiniatureData);
        if (!m)
            continue;

        m->Name = r.Name;
        m->Faction = r.Faction;
        m->FactionID = r.FactionID;
        m->Set = data->set;
        m->SetDisplay = data->setDisplay;
        m->SetID = data->setId;

        m->UniqueIdentifier = r.UniqueIdentifier;
        m->AbilitiesMask1 = r.AbilitiesMask1;
        m->AbilitiesMask2 = r.AbilitiesMask2;
        if (rv.hasMask3)
            m->AbilitiesMask3 = r.AbilitiesMask3;
        m->CEEligibility = r.CEEligibility;
        if (rv.hasLead)
            m->CELeadership = r.CELeadership;

        m->Type = r.Type;
        if (rv.hasBase)
            m->Base = r.Base;
        m->Number = r.Number;

        m->PlayCost = r.PlayCost;
        m->HitPoints = r.HitPoints;
        m->Defense = r.Defense;
        m->Attack = r.Attack;
        m->Damage = r.Damage;
        if (rv.hasForce)
            m->ForcePoints = r.ForcePoints;
        if (rv.hasReinforcements)
            m->ReinforcementsAvailable = r.ReinforcementsAvailable;

        m->CharacterJPGImage = r.CharacterJPGImage;
        m->FlavorText = r.FlavorText;
        if (r.IsAnimated) {
            m->IsAnimated = true;
            m->AnimationFrames = r.AnimationFrames;
        }

        if (rv.literalText) {
            m->SpecialAbilities = r.SpecialAbilities;
        } else {
            QString text;
            for (int id : rv.textIds)
                text += fetch(form, id);
            m->SpecialAbilities = text;
        }
        if (rv.hasCommander)
            m->CommanderEffect = r.CommanderEffect;
        m->SquadSuggestions = r.SquadSuggestions;
        m->Description = r.Description;

        // The owned count is keyed by the Set text, never the display text.
        m->InventoryCount = ReadInventoryCount(machineName, m->Set, m->Number);
        m->MiniID = miniId(rv.miniIdForm, *m);

        list->Add(std::move(m));
    }
}

} // namespace

void LoadCatalogueRecords(const QString& dataResource, TLocalizedTextSource* form,
                          const QString& machineName, TMiniatureList* list)
{
    if (!list)
        return;
    const QList<SetValues>* products = setValues(dataResource);
    if (!products)
        return;

    for (const SetValues& product : *products)
        appendRecords(&product, form, machineName, list);
}
