#pragma once
// A chain of page records built by a test, freed with everything it owns.

#include "fileformats/kvfile/Entity.h"
#include "fileformats/kvfile/RecordList.h"

struct RecordChain {
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD count = 0;

    RecordChain() = default;
    RecordChain(const RecordChain&) = delete;
    RecordChain& operator=(const RecordChain&) = delete;
    ~RecordChain() { FreeRecordList(head); }

    void Add(entity* r) { AppendToList(head, tail, count, r); }
    template <class T>
    T* Add(WORD type, unsigned layer)
    {
        auto* r = static_cast<T*>(NewRecord(type));
        r->layer = layer;
        Add(r);
        return r;
    }
};
