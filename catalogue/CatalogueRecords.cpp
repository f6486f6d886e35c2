#include "catalogue/CatalogueRecords.h"

#include "model/CodeTables.h"
#include "model/RegistryFunctions.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    // Any other form is a base that the Number is added to.
    return MiniIdOffsetForm(m.Number, form.toInt(nullptr, 0));
}

} // namespace

void LoadCatalogueRecords(const QString& dataResource, TLocalizedTextSource* form,
                          const QString& machineName, TMiniatureList* list)
{
    if (!list)
        return;
    QFile file(dataResource);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject data = QJsonDocument::fromJson(file.readAll()).object();
    const QString set = data.value(QLatin1String("Set")).toString();
    const QString setDisplay = data.value(QLatin1String("SetDisplay")).toString();
    const int setId = data.value(QLatin1String("SetID")).toInt();
    const QJsonArray records = data.value(QLatin1String("Records")).toArray();

    for (const QJsonValue& value : records) {
        const QJsonObject r = value.toObject();
        std::unique_ptr<TMiniatureData> m(new (std::nothrow) TMiniatureData);
        if (!m)
            continue;

        m->Name = r.value(QLatin1String("Name")).toString();
        m->Faction = r.value(QLatin1String("Faction")).toString();
        m->FactionID = r.value(QLatin1String("FactionID")).toInt();
        m->Set = set;
        m->SetDisplay = setDisplay;
        m->SetID = setId;

        m->UniqueIdentifier = static_cast<int64_t>(mask(r, QLatin1String("UniqueIdentifier")));
        m->AbilitiesMask1 = mask(r, QLatin1String("AbilitiesMask1"));
        m->AbilitiesMask2 = mask(r, QLatin1String("AbilitiesMask2"));
        if (r.contains(QLatin1String("AbilitiesMask3")))
            m->AbilitiesMask3 = mask(r, QLatin1String("AbilitiesMask3"));
        m->CEEligibility = mask(r, QLatin1String("CEEligibility"));
        if (r.contains(QLatin1String("CELeadership")))
            m->CELeadership = mask(r, QLatin1String("CELeadership"));

        m->Type = r.value(QLatin1String("Type")).toInt();
        if (r.contains(QLatin1String("Base")))
            m->Base = r.value(QLatin1String("Base")).toInt();
        m->Number = r.value(QLatin1String("Number")).toInt();

        m->PlayCost = r.value(QLatin1String("PlayCost")).toInt();
        m->HitPoints = r.value(QLatin1String("HitPoints")).toInt();
        m->Defense = r.value(QLatin1String("Defense")).toInt();
        m->Attack = r.value(QLatin1String("Attack")).toInt();
        m->Damage = r.value(QLatin1String("Damage")).toInt();
        if (r.contains(QLatin1String("ForcePoints")))
            m->ForcePoints = r.value(QLatin1String("ForcePoints")).toInt();
        if (r.contains(QLatin1String("ReinforcementsAvailable")))
            m->ReinforcementsAvailable = r.value(QLatin1String("ReinforcementsAvailable")).toInt();

        m->CharacterJPGImage = r.value(QLatin1String("CharacterJPGImage")).toString();
        m->FlavorText = r.value(QLatin1String("FlavorText")).toString();
        if (r.value(QLatin1String("IsAnimated")).toBool()) {
            m->IsAnimated = true;
            const QJsonArray frames = r.value(QLatin1String("AnimationFrames")).toArray();
            for (int i = 0; i < frames.size() && i < int(m->AnimationFrames.size()); ++i)
                m->AnimationFrames[size_t(i)] = frames[i].toString();
        }

        if (r.contains(QLatin1String("SpecialAbilitiesText"))) {
            m->SpecialAbilities = r.value(QLatin1String("SpecialAbilitiesText")).toString();
        } else {
            QString text;
            for (const QJsonValue& id : r.value(QLatin1String("SpecialAbilities")).toArray())
                text += fetch(form, id.toInt());
            m->SpecialAbilities = text;
        }
        if (r.contains(QLatin1String("CommanderEffect")))
            m->CommanderEffect = r.value(QLatin1String("CommanderEffect")).toString();
        m->SquadSuggestions = r.value(QLatin1String("SquadSuggestions")).toString();
        m->Description = r.value(QLatin1String("Description")).toString();

        // The owned count is keyed by the Set text, never the display text.
        m->InventoryCount = ReadInventoryCount(machineName, m->Set, m->Number);
        m->MiniID = miniId(r.value(QLatin1String("MiniIDForm")).toString(), *m);

        list->Add(std::move(m));
    }
}
