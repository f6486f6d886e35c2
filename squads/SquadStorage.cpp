#include "squads/SquadStorage.h"

#include "model/RegistryFunctions.h"
#include "platform/store/NameFolding.h"
#include "platform/store/Registry.h"

QString SquadKeyPathOf(const QString& squadName)
{
    return QStringLiteral("%1\\%2").arg(QString::fromLatin1(SquadsKeyPath), squadName);
}

QString SquadMemberKeyPathOf(const QString& squadPath, int position)
{
    // One substitution: a second pass would rewrite "%1" or "%2" inside the
    // squad's name.
    return squadPath + QLatin1Char('\\') + QString::number(position);
}

namespace {

// Squad and member names are read up to this length; a longer one names no
// key the readers can open, so such a key is passed over.
constexpr int kNameReadLength = 256;

// The squad's own values as ReadSavedSquad takes them; false without
// "Faction" or "Value".
bool takeSquadValues(const qv::RegKeyValues& key, SavedSquad* squad)
{
    const auto value = [&](const char* name) { return key.value(QLatin1String(name)); };
    const bool hasFaction = RegStringOf(value(SquadValueNames::Faction), &squad->Faction, SquadFactionMaxLength);
    const bool hasValue = RegDwordOf(value(SquadValueNames::Value), &squad->Value);
    int exclude = 0;
    RegDwordOf(value(SquadValueNames::ExcludeRuskarel), &exclude);
    squad->ExcludeRuskarel = exclude != 0;
    RegStringOf(value(SquadValueNames::Description), &squad->Description, SquadDescriptionMaxLength);
    int sample = 0;
    squad->IsSample = RegDwordOf(value(SquadValueNames::SampleSquad), &sample) && sample != 0;
    return hasFaction && hasValue;
}

} // namespace

QStringList SavedSquadNames(bool* read)
{
    QStringList names;
    const bool found = RegSubKeyNames(HKEY_LOCAL_MACHINE, QString::fromLatin1(SquadsKeyPath), &names, kNameReadLength);
    // No Squads key yet is a store without squads; a store that gave no
    // answer is not.
    if (read)
        *read = found || RegNothingStored();
    return names;
}

std::vector<SavedSquad> ListSavedSquads(bool* read)
{
    std::vector<SavedSquad> squads;
    QList<qv::RegKeyValues> keys;
    const bool found = RegReadSubKeys(HKEY_LOCAL_MACHINE, QString::fromLatin1(SquadsKeyPath), &keys);
    if (read)
        *read = found || RegNothingStored();
    if (!found)
        return squads;
    squads.reserve(size_t(keys.size()));
    for (const qv::RegKeyValues& key : keys) {
        if (key.name.size() > kNameReadLength)
            continue;
        SavedSquad squad;
        squad.Name = key.name;
        if (takeSquadValues(key, &squad))
            squads.push_back(std::move(squad));
    }
    return squads;
}

std::vector<int> ReadSquadMemberIds(const QString& squadName, bool* read)
{
    std::vector<int> ids;
    QList<qv::RegKeyValues> members;
    const bool found = RegReadSubKeys(HKEY_LOCAL_MACHINE, SquadKeyPathOf(squadName), &members);
    if (read)
        *read = found || RegNothingStored();
    if (!found)
        return ids;
    ids.reserve(size_t(members.size()));
    for (const qv::RegKeyValues& member : members) {
        int id = 0;
        if (member.name.size() <= kNameReadLength
            && RegDwordOf(member.value(QLatin1String(SquadValueNames::Identifier)), &id))
            ids.push_back(id);
    }
    return ids;
}

bool ReadSavedSquad(const QString& squadName, SavedSquad* squad, bool* read)
{
    if (read)
        *read = false;
    if (!squad)
        return false;
    *squad = SavedSquad();
    squad->Name = squadName;
    qv::RegKeyValues key;
    const bool valuesRead =
        qv::RegistryStore::instance().values(SquadKeyPathOf(squadName), &key.values) || RegNothingStored();
    const bool listed = takeSquadValues(key, squad);
    bool membersRead = false;
    squad->MemberIds = ReadSquadMemberIds(squadName, &membersRead);
    if (read)
        *read = valuesRead && membersRead;
    return listed;
}

namespace {

// The names under Squads; false when they could not be read. No Squads key
// yet means no names; a store that cannot be read is not that.
bool readAllSquadNames(QStringList* names)
{
    const QString squads = QString::fromLatin1(SquadsKeyPath);
    if (!RegKeyExists(squads))
        return RegNothingStored();
    return RegSubKeyNames(HKEY_LOCAL_MACHINE, squads, names, kNameReadLength);
}

} // namespace

bool WriteSavedSquad(const SavedSquad& squad)
{
    // A name no key may have would land on another key (a backslash) or
    // leave a key that neither lists nor exports.
    if (!qv::isRegKeyName(squad.Name))
        return qv::RegistryStore::instance().refuse(
            QStringLiteral("The squad name \"%1\" %2").arg(qv::regNameForMessage(squad.Name), qv::regKeyNameProblem(squad.Name)));
    const QString path = SquadKeyPathOf(squad.Name);
    // The old member sub-keys must go, or a shorter squad would keep the tail
    // of the longer one it replaces; deleting and writing are one
    // transaction, so the old squad stays whole until the new one is.
    return RegWriteAtomically([&] {
        if (!RegDeleteKeyTree(HKEY_LOCAL_MACHINE, path)
            || !RegWriteString(HKEY_LOCAL_MACHINE, path, QString::fromLatin1(SquadValueNames::Faction), squad.Faction)
            || !RegWriteDword(HKEY_LOCAL_MACHINE, path, QString::fromLatin1(SquadValueNames::Value), squad.Value)
            || !RegWriteDword(HKEY_LOCAL_MACHINE, path, QString::fromLatin1(SquadValueNames::ExcludeRuskarel),
                              squad.ExcludeRuskarel ? 1 : 0)
            || !RegWriteString(HKEY_LOCAL_MACHINE, path, QString::fromLatin1(SquadValueNames::Description),
                               qv::cutWhole(squad.Description, SquadDescriptionMaxLength)))
            return false;
        int position = 0;
        for (int id : squad.MemberIds)
            if (!RegWriteDword(HKEY_LOCAL_MACHINE, SquadMemberKeyPathOf(path, ++position),
                               QString::fromLatin1(SquadValueNames::Identifier), id))
                return false;
        return true;
    });
}

bool DeleteSavedSquad(const QString& squadName)
{
    if (squadName.isEmpty())
        return false;
    return RegDeleteKeyTree(HKEY_LOCAL_MACHINE, SquadKeyPathOf(squadName));
}

bool RenameSavedSquad(const QString& oldName, const QString& newName)
{
    if (oldName.isEmpty() || newName.isEmpty())
        return false;
    if (!qv::isRegKeyName(newName))
        return qv::RegistryStore::instance().refuse(
            QStringLiteral("The squad name \"%1\" %2").arg(qv::regNameForMessage(newName), qv::regKeyNameProblem(newName)));
    const QString oldPath = SquadKeyPathOf(oldName);
    const QString newPath = SquadKeyPathOf(newName);
    if (!RegKeyExists(oldPath))
        return false;
    if (!qv::sameName(oldName, newName)) {
        // Copying onto a squad of that name would mix two member lists.
        if (RegKeyExists(newPath))
            return false;
        return RegWriteAtomically([&] {
            return RegCopyKey(HKEY_LOCAL_MACHINE, oldPath, newPath) && RegDeleteKeyTree(HKEY_LOCAL_MACHINE, oldPath);
        });
    }
    // Names that differ only in case name one key: move it aside first so
    // that the key is created again with the new spelling. The aside name
    // holds a character no squad name may contain, so it meets no squad.
    const QString asidePath = SquadKeyPathOf(oldName + QStringLiteral("|renaming"));
    return RegWriteAtomically([&] {
        return RegDeleteKeyTree(HKEY_LOCAL_MACHINE, asidePath) && RegCopyKey(HKEY_LOCAL_MACHINE, oldPath, asidePath)
            && RegDeleteKeyTree(HKEY_LOCAL_MACHINE, oldPath) && RegCopyKey(HKEY_LOCAL_MACHINE, asidePath, newPath)
            && RegDeleteKeyTree(HKEY_LOCAL_MACHINE, asidePath);
    });
}

bool IsAcceptableSquadName(const QString& name, const QString& ownName)
{
    return !name.isEmpty() && name.size() <= SquadNameMaxLength && HasNoForbiddenCharacters(name)
        && IsSquadNameUnique(name, ownName);
}

bool HasNoForbiddenCharacters(const QString& name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar c : name)
        if (forbidden.contains(c) || c.category() == QChar::Other_Control)
            return false;
    // Half of a surrogate pair names no key that reads back: the squad would
    // list without its members.
    return !qv::hasLoneSurrogate(name);
}

bool IsSquadNameUnique(const QString& name, const QString& ownName, bool* read)
{
    // A squad whose name cannot be read may bear this very name: it counts
    // as taken, so a save never overwrites it. The check comes right before
    // a write the player asked for: a store found shut is opened now, as
    // that write would open it, not after the pause between two reads.
    QStringList names;
    const bool namesRead = qv::RegistryStore::instance().ensureOpen() && readAllSquadNames(&names);
    if (read)
        *read = namesRead;
    if (!namesRead)
        return false;
    for (const QString& other : names) {
        // The store's own rule: names it keys alike are the same squad.
        if (!ownName.isEmpty() && qv::sameName(other, ownName))
            continue;
        if (qv::sameName(other, name))
            return false;
    }
    return true;
}

TMiniatureData* FindMiniatureById(const TMiniatureList& list, int miniId)
{
    for (const auto& record : list)
        if (record && record->MiniID == miniId)
            return record.get();
    return nullptr;
}

std::vector<TMiniatureData*> ResolveSquadMembers(const std::vector<int>& memberIds, const TMiniatureList& list,
                                                 std::vector<int>* notLoaded)
{
    std::vector<TMiniatureData*> members;
    members.reserve(memberIds.size());
    if (notLoaded)
        notLoaded->clear();
    for (int id : memberIds) {
        if (TMiniatureData* record = FindMiniatureById(list, id))
            members.push_back(record);
        else if (notLoaded)
            notLoaded->push_back(id);
    }
    return members;
}

QString MembersNotShownText(int count, bool kept)
{
    if (count <= 0)
        return QString();
    QString text = count == 1 ? QStringLiteral("1 member of this squad is not shown because its set is not loaded.")
                              : QStringLiteral("%1 members of this squad are not shown because their sets are not "
                                               "loaded.")
                                    .arg(count);
    if (kept)
        text += count == 1 ? QStringLiteral(" Saving the squad keeps it.")
                           : QStringLiteral(" Saving the squad keeps them.");
    return text;
}
