#pragma once
// CMap: a hashed map, the base of CMapStringToOb and the other maps.
// GetStartPosition/GetNextAssoc walk the entries in the order their keys
// were first added, so results never depend on hashing. GetNextAssoc moves
// the position on before it returns, so the entry just returned may be
// removed during the walk. CString keys are case-sensitive. The map never
// deletes what pointers in it point to.
//
// Keys are hashed by CMapKeyHash<KEY>: std::hash, and the string's
// characters for CString. A key type of the program's own specialises
// CMapKeyHash (or std::hash) and has operator==.

#include "platform/core/Exceptions.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <functional>
#include <string>
#include <unordered_map>

template <class KEY>
struct CMapKeyHash {
    size_t operator()(const KEY& key) const { return std::hash<KEY>{}(key); }
};

template <>
struct CMapKeyHash<CString> {
    size_t operator()(const CString& key) const { return std::hash<std::wstring>{}(key.str()); }
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
    // Elements of an unordered_map keep their address until erased, so the
    // insertion-order links and the positions point at them directly.
    struct Entry {
        VALUE value{};
        const KEY* key = nullptr;
        Entry* prev = nullptr;
        Entry* next = nullptr;
    };
    using Table = std::unordered_map<KEY, Entry, CMapKeyHash<KEY>>;

public:
    using BASE_KEY = KEY;
    using BASE_ARG_KEY = ARG_KEY;
    using BASE_VALUE = VALUE;
    using BASE_ARG_VALUE = ARG_VALUE;

    // The block size is accepted for compatibility.
    explicit CMap(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize) {}

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_table.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_table.empty(); }

    // Prepares room for about hashSize entries.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) { m_table.reserve(hashSize); }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        const auto it = m_table.find(KEY(key));
        if (it == m_table.end())
            return FALSE;
        rValue = it->second.value;
        return TRUE;
    }

    // The value of key, added (value-initialised) when absent.
    VALUE& operator[](ARG_KEY key) { return FindOrAdd(KEY(key)).value; }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

    BOOL RemoveKey(ARG_KEY key)
    {
        const auto it = m_table.find(KEY(key));
        if (it == m_table.end())
            return FALSE;
        Entry* e = &it->second;
        (e->prev ? e->prev->next : m_pFirst) = e->next;
        (e->next ? e->next->prev : m_pLast) = e->prev;
        m_table.erase(it);
        return TRUE;
    }
    void RemoveAll()
    {
        m_table.clear();
        m_pFirst = m_pLast = nullptr;
    }

    // Null when the map is empty.
    POSITION GetStartPosition() const { return ToPos(m_pFirst); }
    // The entry at rNextPosition; rNextPosition moves on (null at the end).
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        if (!rNextPosition)
            AfxThrowInvalidArgException();
        const Entry* e = reinterpret_cast<const Entry*>(rNextPosition);
        rNextPosition = ToPos(e->next);
        rKey = *e->key;
        rValue = e->value;
    }

protected:
    INT_PTR m_nBlockSize;

private:
    static POSITION ToPos(const Entry* e) { return reinterpret_cast<POSITION>(const_cast<Entry*>(e)); }

    Entry& FindOrAdd(KEY&& key)
    {
        auto [it, added] = m_table.try_emplace(std::move(key));
        Entry& e = it->second;
        if (added) {
            e.key = &it->first;
            e.prev = m_pLast;
            (m_pLast ? m_pLast->next : m_pFirst) = &e;
            m_pLast = &e;
        }
        return e;
    }

    Table m_table;
    Entry* m_pFirst = nullptr;
    Entry* m_pLast = nullptr;
};
