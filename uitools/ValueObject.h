#pragma once
// KvValueObject: a CObject (so it can stand in the object lists) that carries
// a plain value record. CObject itself is not copyable; copying one of these
// copies the record's fields, all of them, with no hand-kept field list.

#include "platform/core/Object.h"

template <class Values>
class KvValueObject : public CObject, public Values {
public:
    KvValueObject() = default;
    KvValueObject(const KvValueObject& other) : CObject(), Values(other) {}
    KvValueObject& operator=(const KvValueObject& other)
    {
        Values::operator=(other);
        return *this;
    }
};
