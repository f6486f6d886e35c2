#include "catalogue/CatalogueRecords.h"

#include "model/CodeTables.h"
#include "model/RegistryFunctions.h"
#include "platform/files/CompactBytes.h"
#include "platform/files/Resources.h"

#include <QDataStream>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <map>
#include <memory>
#include <new>

namespace {

QString fetch(TLocalizedTextSource* form, int id)
{
    return form ? form->GetLocalizedString(id) : QStringLiteral("Resource Error");
}

int miniId(const QString& form, int number, int setId, int factionId)
{
    if (form == QLatin1String("word"))
        return MiniIdWordForm(number, setId);
    if (form == QLatin1String("byte"))
        return MiniIdByteForm(number, setId, factionId);
    // "=" and a value: the record's own constant identifier.
    if (form.startsWith(QLatin1Char('=')))
        return form.mid(1).toInt(nullptr, 0);
    // Any other form is a base that the Number is added to.
    return MiniIdOffsetForm(number, form.toInt(nullptr, 0));
}

// The collector of the innermost key-only load on this thread, if any.
thread_local CatalogueKeyCollector* t_keyCollector = nullptr;

// One record of a data file, decoded once: the values the sequence stores
// and which of the optional fields the record has.
struct RecordValues {
    QString Name, Faction, CharacterJPGImage, FlavorText, SpecialAbilities, CommanderEffect, SquadSuggestions,
        Description, MiniIdForm;
    QStringList AnimationFrames;
    QList<int> TextIds;
    qint64 UniqueIdentifier = 0;
    quint64 AbilitiesMask1 = 0, AbilitiesMask2 = 0, AbilitiesMask3 = 0, CEEligibility = 0, CELeadership = 0;
    qint32 FactionID = 0, Type = 0, Base = 0, Number = 0, PlayCost = 0, HitPoints = 0, Defense = 0, Attack = 0,
           Damage = 0, ForcePoints = 0, ReinforcementsAvailable = 0;
    bool hasMask3 = false, hasLead = false, hasBase = false, hasForce = false, hasReinforcements = false;
    bool hasCommander = false, literalText = false, isAnimated = false;
};

struct SetValues {
    QString set, setDisplay;
    qint32 setId = 0;
    QList<RecordValues> records;
};

// ---- The authored form: JSON, as the card generator writes it ---------------

// 64-bit masks are held as hexadecimal text: JSON numbers are doubles and
// would lose the high bits.
quint64 mask(const QJsonValue& v)
{
    return v.toString().toULongLong(nullptr, 0);
}

// One pass over the record's keys: a keyed look-up is a search of its own.
RecordValues decodeRecord(const QJsonObject& r)
{
    RecordValues rv;
    QJsonArray frames;
    for (auto it = r.begin(); it != r.end(); ++it) {
        const QString key = it.key();
        const QJsonValue v = it.value();
        if (key == QLatin1String("Name"))
            rv.Name = v.toString();
        else if (key == QLatin1String("Faction"))
            rv.Faction = v.toString();
        else if (key == QLatin1String("FactionID"))
            rv.FactionID = v.toInt();
        else if (key == QLatin1String("UniqueIdentifier"))
            rv.UniqueIdentifier = qint64(mask(v));
        else if (key == QLatin1String("AbilitiesMask1"))
            rv.AbilitiesMask1 = mask(v);
        else if (key == QLatin1String("AbilitiesMask2"))
            rv.AbilitiesMask2 = mask(v);
        else if (key == QLatin1String("AbilitiesMask3")) {
            rv.hasMask3 = true;
            rv.AbilitiesMask3 = mask(v);
        } else if (key == QLatin1String("CEEligibility"))
            rv.CEEligibility = mask(v);
        else if (key == QLatin1String("CELeadership")) {
            rv.hasLead = true;
            rv.CELeadership = mask(v);
        } else if (key == QLatin1String("Type"))
            rv.Type = v.toInt();
        else if (key == QLatin1String("Base")) {
            rv.hasBase = true;
            rv.Base = v.toInt();
        } else if (key == QLatin1String("Number"))
            rv.Number = v.toInt();
        else if (key == QLatin1String("PlayCost"))
            rv.PlayCost = v.toInt();
        else if (key == QLatin1String("HitPoints"))
            rv.HitPoints = v.toInt();
        else if (key == QLatin1String("Defense"))
            rv.Defense = v.toInt();
        else if (key == QLatin1String("Attack"))
            rv.Attack = v.toInt();
        else if (key == QLatin1String("Damage"))
            rv.Damage = v.toInt();
        else if (key == QLatin1String("ForcePoints")) {
            rv.hasForce = true;
            rv.ForcePoints = v.toInt();
        } else if (key == QLatin1String("ReinforcementsAvailable")) {
            rv.hasReinforcements = true;
            rv.ReinforcementsAvailable = v.toInt();
        } else if (key == QLatin1String("CharacterJPGImage"))
            rv.CharacterJPGImage = v.toString();
        else if (key == QLatin1String("FlavorText"))
            rv.FlavorText = v.toString();
        else if (key == QLatin1String("IsAnimated"))
            rv.isAnimated = v.toBool();
        else if (key == QLatin1String("AnimationFrames"))
            frames = v.toArray();
        else if (key == QLatin1String("SpecialAbilitiesText")) {
            rv.literalText = true;
            rv.SpecialAbilities = v.toString();
        } else if (key == QLatin1String("SpecialAbilities")) {
            for (const QJsonValue& id : v.toArray())
                rv.TextIds.append(id.toInt());
        } else if (key == QLatin1String("CommanderEffect")) {
            rv.hasCommander = true;
            rv.CommanderEffect = v.toString();
        } else if (key == QLatin1String("SquadSuggestions"))
            rv.SquadSuggestions = v.toString();
        else if (key == QLatin1String("Description"))
            rv.Description = v.toString();
        else if (key == QLatin1String("MiniIDForm"))
            rv.MiniIdForm = v.toString();
    }
    if (rv.isAnimated) {
        const int frameCount = int(TAnimationFrames::Count);
        for (int i = 0; i < frames.size() && i < frameCount; ++i)
            rv.AnimationFrames.append(frames[i].toString());
    }
    return rv;
}

SetValues decodeSet(const QJsonObject& data)
{
    SetValues out;
    out.set = data.value(QLatin1String("Set")).toString();
    out.setDisplay = data.value(QLatin1String("SetDisplay")).toString();
    out.setId = data.value(QLatin1String("SetID")).toInt();
    const QJsonArray records = data.value(QLatin1String("Records")).toArray();
    out.records.reserve(records.size());
    for (const QJsonValue& value : records)
        out.records.append(decodeRecord(value.toObject()));
    return out;
}

// A data file holds one set, or several products in their load order.
QList<SetValues> decodeJson(const QByteArray& bytes)
{
    const QJsonObject data = QJsonDocument::fromJson(bytes).object();
    QList<SetValues> out;
    if (!data.contains(QLatin1String("Products"))) {
        out.append(decodeSet(data));
        return out;
    }
    for (const QJsonValue& product : data.value(QLatin1String("Products")).toArray())
        out.append(decodeSet(product.toObject()));
    return out;
}

// ---- The compact form: the decoded values as the build writes them ----------

constexpr quint32 kCompactMagic = 0x51564352;   // "QVCR"
constexpr quint32 kCompactVersion = 1;

enum RecordFlag : quint16 {
    HasMask3 = 1, HasLead = 2, HasBase = 4, HasForce = 8, HasReinforcements = 16, HasCommander = 32,
    LiteralText = 64, IsAnimated = 128
};

void prepare(QDataStream& s)
{
    s.setVersion(QDataStream::Qt_6_4);
    // Little-endian text is copied as it lies on the usual machine.
    s.setByteOrder(QDataStream::LittleEndian);
}

QByteArray writeCompact(const QList<SetValues>& products)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    prepare(s);
    s << kCompactMagic << kCompactVersion << quint32(products.size());
    for (const SetValues& p : products) {
        s << p.set << p.setDisplay << p.setId << quint32(p.records.size());
        for (const RecordValues& r : p.records) {
            quint16 flags = 0;
            flags |= r.hasMask3 ? HasMask3 : 0;
            flags |= r.hasLead ? HasLead : 0;
            flags |= r.hasBase ? HasBase : 0;
            flags |= r.hasForce ? HasForce : 0;
            flags |= r.hasReinforcements ? HasReinforcements : 0;
            flags |= r.hasCommander ? HasCommander : 0;
            flags |= r.literalText ? LiteralText : 0;
            flags |= r.isAnimated ? IsAnimated : 0;
            s << flags << r.Name << r.Faction << r.CharacterJPGImage << r.FlavorText << r.SpecialAbilities
              << r.CommanderEffect << r.SquadSuggestions << r.Description << r.MiniIdForm << r.AnimationFrames
              << r.TextIds << r.UniqueIdentifier << r.AbilitiesMask1 << r.AbilitiesMask2 << r.AbilitiesMask3
              << r.CEEligibility << r.CELeadership << r.FactionID << r.Type << r.Base << r.Number << r.PlayCost
              << r.HitPoints << r.Defense << r.Attack << r.Damage << r.ForcePoints << r.ReinforcementsAvailable;
        }
    }
    return bytes;
}


// False when the bytes are not a whole compact file of this version.
bool readCompact(const QByteArray& bytes, bool inPlace, QList<SetValues>* products)
{
    qv::CompactReader in(bytes, inPlace);
    const quint32 magic = in.number<quint32>();
    const quint32 version = in.number<quint32>();
    const quint32 productCount = in.number<quint32>();
    if (!in.ok() || magic != kCompactMagic || version != kCompactVersion)
        return false;
    QList<SetValues> out;
    for (quint32 i = 0; i < productCount && in.ok(); ++i) {
        SetValues p;
        p.set = in.string();
        p.setDisplay = in.string();
        p.setId = in.number<qint32>();
        const quint32 recordCount = in.number<quint32>();
        // Each record takes well over a byte: a count beyond the bytes left is damage.
        if (!in.ok() || recordCount > quint32(bytes.size()))
            return false;
        p.records.reserve(recordCount);
        for (quint32 k = 0; k < recordCount && in.ok(); ++k) {
            RecordValues r;
            const quint16 flags = in.number<quint16>();
            r.Name = in.string();
            r.Faction = in.string();
            r.CharacterJPGImage = in.string();
            r.FlavorText = in.string();
            r.SpecialAbilities = in.string();
            r.CommanderEffect = in.string();
            r.SquadSuggestions = in.string();
            r.Description = in.string();
            r.MiniIdForm = in.string();
            r.AnimationFrames = in.strings();
            r.TextIds = in.integers();
            r.UniqueIdentifier = in.number<qint64>();
            r.AbilitiesMask1 = in.number<quint64>();
            r.AbilitiesMask2 = in.number<quint64>();
            r.AbilitiesMask3 = in.number<quint64>();
            r.CEEligibility = in.number<quint64>();
            r.CELeadership = in.number<quint64>();
            for (qint32* v : {&r.FactionID, &r.Type, &r.Base, &r.Number, &r.PlayCost, &r.HitPoints, &r.Defense,
                              &r.Attack, &r.Damage, &r.ForcePoints, &r.ReinforcementsAvailable})
                *v = in.number<qint32>();
            r.hasMask3 = flags & HasMask3;
            r.hasLead = flags & HasLead;
            r.hasBase = flags & HasBase;
            r.hasForce = flags & HasForce;
            r.hasReinforcements = flags & HasReinforcements;
            r.hasCommander = flags & HasCommander;
            r.literalText = flags & LiteralText;
            r.isAnimated = flags & IsAnimated;
            p.records.append(std::move(r));
        }
        out.append(std::move(p));
    }
    if (!in.ok() || !in.atEnd())
        return false;
    *products = std::move(out);
    return true;
}

// The data files are built into the program and never change while it runs.
// The compact form the build makes beside a data file is read when it is
// there and whole; built into the program uncompressed, its texts stay where
// they lie and reading it is cheap, so its values are decoded again by every
// load (a reload, a change of language) into `scratch` and let go when the
// load is done, instead of kept for the run beside the records built from
// them. A data file read as text is decoded once and kept.
const QList<SetValues>* setValues(const QString& dataResource, QList<SetValues>* scratch)
{
    static std::map<QString, QList<SetValues>> decoded;
    const auto found = decoded.find(dataResource);
    if (found != decoded.end())
        return &found->second;
    QByteArray bytes;
    bool inPlace = false;
    QList<SetValues> products;
    if (qv::builtFileBytes(CompactCatalogueDataPath(dataResource), &bytes, &inPlace)
        && readCompact(bytes, inPlace, &products)) {
        if (inPlace) {
            *scratch = std::move(products);
            return scratch;
        }
    } else {
        if (!qv::builtFileBytes(dataResource, &bytes, &inPlace))
            return nullptr;
        products = decodeJson(bytes);
    }
    return &decoded.emplace(dataResource, std::move(products)).first->second;
}

// Builds and appends the records of one set or product.
void appendRecords(const SetValues* data, TLocalizedTextSource* form, const QString& machineName,
                   TMiniatureList* list)
{
    // What the constructor fills (defaults, machine name, folders) is the
    // same for every record of a load: build it once and copy it.
    const TMiniatureData blank;
    // The owned counts are keyed by the Set text, never the display text.
    const QHash<int, int> counts = ReadInventoryCounts(machineName, data->set);
    for (const RecordValues& r : data->records) {
        std::unique_ptr<TMiniatureData> m(new (std::nothrow) TMiniatureData(blank));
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
        if (r.hasMask3)
            m->AbilitiesMask3 = r.AbilitiesMask3;
        m->CEEligibility = r.CEEligibility;
        if (r.hasLead)
            m->CELeadership = r.CELeadership;

        m->Type = r.Type;
        if (r.hasBase)
            m->Base = r.Base;
        m->Number = r.Number;

        m->PlayCost = r.PlayCost;
        m->HitPoints = r.HitPoints;
        m->Defense = r.Defense;
        m->Attack = r.Attack;
        m->Damage = r.Damage;
        if (r.hasForce)
            m->ForcePoints = r.ForcePoints;
        if (r.hasReinforcements)
            m->ReinforcementsAvailable = r.ReinforcementsAvailable;

        m->CharacterJPGImage = r.CharacterJPGImage;
        m->FlavorText = r.FlavorText;
        if (r.isAnimated) {
            m->IsAnimated = true;
            for (int i = 0; i < r.AnimationFrames.size() && i < int(m->AnimationFrames.size()); ++i)
                m->AnimationFrames[size_t(i)] = r.AnimationFrames[i];
        }

        if (r.literalText) {
            m->SpecialAbilities = r.SpecialAbilities;
        } else if (r.TextIds.size() == 1) {
            // One text, the usual case: shared with the string table, which
            // keeps it for the run, instead of copied into every record.
            m->SpecialAbilities = fetch(form, r.TextIds.front());
        } else {
            QString text;
            for (int id : r.TextIds)
                text += fetch(form, id);
            text.squeeze();
            m->SpecialAbilities = text;
        }
        if (r.hasCommander)
            m->CommanderEffect = r.CommanderEffect;
        m->SquadSuggestions = r.SquadSuggestions;
        m->Description = r.Description;

        m->InventoryCount = counts.value(m->Number);
        m->MiniID = miniId(r.MiniIdForm, m->Number, m->SetID, m->FactionID);

        list->Add(std::move(m));
    }
}

} // namespace

QString CompactCatalogueDataPath(const QString& dataFile)
{
    return qv::compactFormPath(dataFile, QLatin1String(".rec"));
}

QByteArray CompactCatalogueData(const QByteArray& json)
{
    return writeCompact(decodeJson(json));
}

CatalogueKeyCollector::CatalogueKeyCollector()
    : m_outer(t_keyCollector)
{
    t_keyCollector = this;
}

CatalogueKeyCollector::~CatalogueKeyCollector()
{
    t_keyCollector = m_outer;
}

void LoadCatalogueRecords(const QString& dataResource, TLocalizedTextSource* form,
                          const QString& machineName, TMiniatureList* list)
{
    if (!list)
        return;
    QList<SetValues> scratch;
    const QList<SetValues>* products = setValues(dataResource, &scratch);
    if (!products)
        return;

    if (CatalogueKeyCollector* collector = t_keyCollector) {
        for (const SetValues& product : *products)
            for (const RecordValues& r : product.records)
                collector->Record(product.set, miniId(r.MiniIdForm, r.Number, product.setId, r.FactionID), r.Name);
        return;
    }
    for (const SetValues& product : *products)
        appendRecords(&product, form, machineName, list);
}
