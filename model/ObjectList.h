#pragma once
// An owning list of records, as the catalogue lists are: the list frees its
// records when it is cleared, when a record is removed, or when it goes.
#include <algorithm>
#include <memory>
#include <vector>

template <typename T>
class TObjectList {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    T* Items(int index) const
    {
        return index >= 0 && index < Count() ? m_items[static_cast<size_t>(index)].get() : nullptr;
    }
    T* operator[](int index) const { return Items(index); }
    // Takes ownership; returns the index.
    int Add(T* item)
    {
        m_items.emplace_back(item);
        return Count() - 1;
    }
    int Add(std::unique_ptr<T> item)
    {
        m_items.push_back(std::move(item));
        return Count() - 1;
    }
    int IndexOf(const T* item) const
    {
        for (int i = 0; i < Count(); ++i)
            if (m_items[static_cast<size_t>(i)].get() == item)
                return i;
        return -1;
    }
    // Removes the record from the list and frees it; -1 when not in the list.
    int Remove(const T* item)
    {
        const int i = IndexOf(item);
        if (i >= 0)
            m_items.erase(m_items.begin() + i);
        return i;
    }
    void Clear() { m_items.clear(); }
    // Hands the record at the index over to the caller and removes it from
    // the list; null for an index outside the list.
    std::unique_ptr<T> Take(int index)
    {
        if (index < 0 || index >= Count())
            return nullptr;
        std::unique_ptr<T> item = std::move(m_items[static_cast<size_t>(index)]);
        m_items.erase(m_items.begin() + index);
        return item;
    }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};
