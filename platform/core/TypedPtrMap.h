/*
 * Gives typed values to an untyped pointer map by forwarding to BASE_CLASS and casting at the
 * boundary. Lookup and GetNextAssoc receive results in locals of the base's own types first,
 * because its reference parameters cannot bind to a KEY or VALUE of another type.
 */
#pragma once
// CTypedPtrMap<BASE, KEY, T*>: a pointer map (CMapStringToPtr,
// CMapPtrToPtr, CMapStringToOb ...) that takes and gives T* values.

#include "platform/core/MapPtrToPtr.h"
#include "platform/core/MapStringToOb.h"
#include "platform/core/MapStringToPtr.h"
#include "platform/core/MapWordToOb.h"
#include "platform/core/MapWordToPtr.h"

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
    using BaseKey = typename BASE_CLASS::BASE_KEY;
    using BaseArgKey = typename BASE_CLASS::BASE_ARG_KEY;
    using BaseValue = typename BASE_CLASS::BASE_VALUE;

public:
    explicit CTypedPtrMap(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    BOOL Lookup(BaseArgKey key, VALUE& rValue) const
    {
        BaseValue value = nullptr;
        // A miss returns before rValue is written, so the caller's earlier value survives.
        if (!BASE_CLASS::Lookup(key, value))
            return FALSE;
        rValue = static_cast<VALUE>(value);
        return TRUE;
    }
    // The reference aliases the slot in the base map, so assigning to it changes the stored value.
    VALUE& operator[](BaseArgKey key) { return reinterpret_cast<VALUE&>(BASE_CLASS::operator[](key)); }
    void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
    BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
    void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const
    {
        BaseKey key{};
        BaseValue value = nullptr;
        BASE_CLASS::GetNextAssoc(rPosition, key, value);
        rKey = static_cast<KEY>(key);
        rValue = static_cast<VALUE>(value);
    }
};
