#pragma once
// One character miniature of the catalogue, of a set-data file or of the
// custom-miniature file. A plain record: its users read and write the fields.
#include "model/ObjectList.h"
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <iterator>

// The twelve picture names of an animated record, frame by frame. Most
// records are not animated and name none, and a start holds over a thousand
// records: the frames take room only up to the last one named, and read
// empty beyond it.
class TAnimationFrames {
public:
    static constexpr size_t Count = 12;

    static constexpr size_t size() { return Count; }
    const QString& operator[](size_t frame) const
    {
        return frame < size_t(m_named.size()) ? m_named[qsizetype(frame)] : emptyFrame();
    }
    // Names frame `frame` (below Count), growing to hold it.
    QString& operator[](size_t frame)
    {
        Q_ASSERT(frame < Count);
        while (size_t(m_named.size()) <= frame)
            m_named.append(QString());
        return m_named[qsizetype(frame)];
    }

    // All twelve frames in order, those not named reading empty.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QString;
        using difference_type = std::ptrdiff_t;
        using pointer = const QString*;
        using reference = const QString&;
        const_iterator(const TAnimationFrames* frames, size_t at) : m_frames(frames), m_at(at) {}
        reference operator*() const { return (*m_frames)[m_at]; }
        pointer operator->() const { return &(*m_frames)[m_at]; }
        const_iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++m_at;
            return was;
        }
        bool operator==(const const_iterator& other) const { return m_at == other.m_at; }

    private:
        const TAnimationFrames* m_frames;
        size_t m_at;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, Count}; }

private:
    static const QString& emptyFrame()
    {
        static const QString empty;
        return empty;
    }
    QStringList m_named;
};

class TMiniatureData {
public:
    // Fills the defaults, the machine name and the application directory.
    TMiniatureData();

    int InventoryCount = 0;
    int Damage = -1;
    int PlayCost = -1;
    int Attack = -1;
    int HitPoints = -1;
    int Defense = -1;
    int ForcePoints = 0;
    QString Name;
    QString Faction;
    QString Set;
    QString SetDisplay;
    QString FlavorText;
    int Type = 0;
    int Base = 2;
    int Number = 0;
    int MiniID = 0;
    int TotalInSet = 0;
    int64_t UniqueIdentifier = 0;
    int SetID = 0;
    int FactionID = 0;
    QString CharacterJPGImage;
    TAnimationFrames AnimationFrames;
    QString SpecialAbilities;
    QString CommanderEffect;
    uint64_t AbilitiesMask1 = 0;
    uint64_t AbilitiesMask2 = 0;
    uint64_t AbilitiesMask3 = 0;
    uint64_t CEEligibility = 0;
    uint64_t CELeadership = 0;
    bool IsAnimated = false;
    bool IsCustom = false;
    bool IsDynamic = false;
    // The section of the custom-miniature file a custom record was read
    // from; its Name key may be missing or differ from it. A file may hold
    // several sections whose names it keys alike ("[Rex]", "[ REX ]"): the
    // ordinal says which of them (0 the first); -1 when the record was not
    // read as one of the file's sections.
    QString SectionName;
    int SectionOrdinal = -1;
    int ReinforcementsAvailable = 0;
    QString SquadSuggestions;
    QString Description;
    QString MachineName;
    // The executable's directory, ending with a separator so that a file name
    // can be appended directly.
    QString ApplicationDirectory;
};

using TMiniatureList = TObjectList<TMiniatureData>;
