#include "squads/SquadStorage.h"

#include "model/RegistryFunctions.h"

QString SquadKeyPathOf(const QString& squadName)
{
    return QStringLiteral("%1\\%2").arg(QString::fromLatin1(SquadsKeyPath), squadName);
}

QString SquadMemberKeyPathOf(const QString& squadPath, int position)
{
    return QStringLiteral("%1\\%2").arg(squadPath).arg(position);
}

QStringList SavedSquadNames()
{
    QStringList names;
    const QString squads = QString::fromLatin1(SquadsKeyPath);
    const int count = RegCountSubKeys(HKEY_LOCAL_MACHINE, squads);
    for (int i = 0; i < count; ++i) {
        QString name;
        if (RegSubKeyName(HKEY_LOCAL_MACHINE, squads, i, &name, 256))
            names.append(name);
    }
    return names;
}

std::vector<int> ReadSquadMemberIds(const QString& squadName)
{
    std::vector<int> ids;
    const QString path = SquadKeyPathOf(squadName);
    const int count = RegCountSubKeys(HKEY_LOCAL_MACHINE, path);
    for (int i = 0; i < count; ++i) {
        QString member;
        if (!RegSubKeyName(HKEY_LOCAL_MACHINE, path, i, &member, 256))
            continue;
        int id = 0;
        if (RegReadDword(HKEY_LOCAL_MACHINE, QStringLiteral("%1\\%2").arg(path, member),
                         QString::fromLatin1(SquadValueNames::Identifier), &id))
            ids.push_back(id);
    }
    return ids;
}

bool ReadSavedSquad(const QString& squadName, SavedSquad* squad)
{
    if (!squad)
        return false;
    *squad = SavedSquad();
    squad->Name = squadName;
    const QString path = SquadKeyPathOf(squadName);

    const bool hasFaction = RegReadString(HKEY_LOCAL_MACHINE, path, QString::fromLatin1(SquadValueNames::Faction),
                                          &squad->Faction, SquadFactionMaxLength);
    const bool hasValue = RegReadDword(HKEY_LOCAL_MACHINE, path, QString::fromLatin1(SquadValueNames::Value),
                                       &squad->Value);
    int exclude = 0;
    RegReadDword(HKEY_LOCAL_MACHINE, path, QString::fromLatin1(SquadValueNames::ExcludeRuskarel), &exclude);
    squad->ExcludeRuskarel = exclude != 0;
    RegReadString(HKEY_LOCAL_MACHINE, path, QString::fromLatin1(SquadValueNames::Description),
                  &squad->Description, SquadDescriptionMaxLength);
    int sample = 0;
    squad->IsSample = RegReadDword(HKEY_LOCAL_MACHINE, path, QString::fromLatin1(SquadValueNames::SampleSquad),
                                   &sample)
        && sample != 0;
    squad->MemberIds = ReadSquadMemberIds(squadName);
    return hasFaction && hasValue;
}

bool WriteSavedSquad(const SavedSquad& squad)
{
    if (squad.Name.isEmpty())
        return false;
    const QString path = SquadKeyPathOf(squad.Name);
    // The old member sub-keys must go, or a shorter squad would keep the tail
    // of the longer one it replaces.
    RegDeleteKeyTree(HKEY_LOCAL_MACHINE, path);

    bool ok = RegWriteString(HKEY_LOCAL_MACHINE, path, QString::fromLatin1(SquadValueNames::Faction), squad.Faction);
    ok = RegWriteDword(HKEY_LOCAL_MACHINE, path, QString::fromLatin1(SquadValueNames::Value), squad.Value) && ok;
    ok = RegWriteDword(HKEY_LOCAL_MACHINE, path, QString::fromLatin1(SquadValueNames::ExcludeRuskarel),
                       squad.ExcludeRuskarel ? 1 : 0)
        && ok;
    ok = RegWriteString(HKEY_LOCAL_MACHINE, path, QString::fromLatin1(SquadValueNames::Description),
                        squad.Description.left(SquadDescriptionMaxLength))
        && ok;
    int position = 0;
    for (int id : squad.MemberIds)
        ok = RegWriteDword(HKEY_LOCAL_MACHINE, SquadMemberKeyPathOf(path, ++position),
                           QString::fromLatin1(SquadValueNames::Identifier), id)
            && ok;
    return ok;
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
    const QString oldPath = SquadKeyPathOf(oldName);
    if (oldName.compare(newName, Qt::CaseInsensitive) != 0) {
        if (!RegCopyKey(HKEY_LOCAL_MACHINE, oldPath, SquadKeyPathOf(newName)))
            return false;
        RegDeleteKeyTree(HKEY_LOCAL_MACHINE, oldPath);
        return true;
    }
    // Names that differ only in case name one key: move it aside first so
    // that the key is created again with the new spelling. The aside name
    // holds a character no squad name may contain, so it meets no squad.
    const QString asidePath = SquadKeyPathOf(oldName + QStringLiteral("|renaming"));
    if (!RegCopyKey(HKEY_LOCAL_MACHINE, oldPath, asidePath))
        return false;
    if (!RegDeleteKeyTree(HKEY_LOCAL_MACHINE, oldPath)
        || !RegCopyKey(HKEY_LOCAL_MACHINE, asidePath, SquadKeyPathOf(newName))) {
        RegCopyKey(HKEY_LOCAL_MACHINE, asidePath, oldPath);
        RegDeleteKeyTree(HKEY_LOCAL_MACHINE, asidePath);
        return false;
    }
    RegDeleteKeyTree(HKEY_LOCAL_MACHINE, asidePath);
    return true;
}

bool IsAcceptableSquadName(const QString& name, const QString& ownName)
{
    if (name.isEmpty() || name.size() > SquadNameMaxLength)
        return false;
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar c : name)
        if (forbidden.contains(c))
            return false;
    for (const QString& other : SavedSquadNames()) {
        if (!ownName.isEmpty() && other.compare(ownName, Qt::CaseInsensitive) == 0)
            continue;
        if (other.compare(name, Qt::CaseInsensitive) == 0)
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

std::vector<TMiniatureData*> ResolveSquadMembers(const std::vector<int>& memberIds, const TMiniatureList& list)
{
    std::vector<TMiniatureData*> members;
    members.reserve(memberIds.size());
    for (int id : memberIds)
        if (TMiniatureData* record = FindMiniatureById(list, id))
            members.push_back(record);
    return members;
}
