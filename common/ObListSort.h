#pragma once
// Sorting a list of records by a text of each, as the lists of the exports
// show them.

#include "platform/core/ObList.h"
#include "platform/core/String.h"

// Sorts the records of list (all of type T) by the text key gives, in the
// order of CString::Compare; records with equal texts keep their order.
template <class T, class Key>
void KvSortObListByText(CObList& list, Key key)
{
    CObList sorted;
    while (!list.IsEmpty()) {
        auto* record = static_cast<T*>(list.RemoveHead());
        POSITION before = nullptr;
        for (POSITION pos = sorted.GetHeadPosition(); pos;) {
            POSITION here = pos;
            if (key(*static_cast<T*>(sorted.GetNext(pos))).Compare(key(*record)) > 0) {
                before = here;
                break;
            }
        }
        if (before != nullptr)
            sorted.InsertBefore(before, record);
        else
            sorted.AddTail(record);
    }
    list.AddTail(&sorted);
}
