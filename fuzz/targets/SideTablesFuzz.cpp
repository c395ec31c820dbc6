// The rated-capacity table (RatedCapacity.csv) and the relay lists of the
// SRC and RGC side files: whatever a reader takes, written again and read
// back, is the same.
#include "fuzz/FuzzTarget.h"

#include "common/SmallRecordFiles.h"
#include "common/SpecialReray.h"
#include "outside/capacity/CapacityData.h"
#include "platform/core/ObList.h"

#include <cstdlib>
#include <string>

namespace {

// Checks two file formats with the same input: the capacity table is decoded and encoded in
// memory, while the relay list goes through files on disk. What a reader accepts is written, read
// again and compared field by field, and a difference aborts. The relay lists hold their records
// as raw pointers, so both are emptied at the end, whether or not the read succeeded.
void Clear(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
}

bool SameRecords(const CObList& a, const CObList& b)
{
    if (a.GetCount() != b.GetCount())
        return false;
    // Both cursors move together and the counts are equal, so they run out at the same time.
    for (POSITION p = a.GetHeadPosition(), q = b.GetHeadPosition(); p && q;) {
        const auto* x = static_cast<const CSpecialReray*>(a.GetNext(p));
        const auto* y = static_cast<const CSpecialReray*>(b.GetNext(q));
        if (!(x->m_T1 == y->m_T1) || !(x->m_T2 == y->m_T2) || !(x->m_T3 == y->m_T3) || !(x->m_T4 == y->m_T4))
            return false;
    }
    return true;
}

}  // namespace

KV_FUZZ_TARGET(side_tables)
{
    KvFuzzInitialise();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CCapacityData table;
    if (table.Decode(bytes, nullptr) == CCapacityData::kLoaded) {
        CCapacityData back;
        if (back.Decode(table.Encode(), nullptr) != CCapacityData::kLoaded || back.m_bSetWire != table.m_bSetWire ||
            back.m_entries.size() != table.m_entries.size())
            std::abort();
        for (std::size_t i = 0; i < table.m_entries.size(); ++i) {
            const CCapacityEntry& x = table.m_entries[i];
            const CCapacityEntry& y = back.m_entries[i];
            // The limit is compared with no tolerance, so encoding has to keep its exact value.
            if (!(x.m_strClass == y.m_strClass) || x.m_dLimit != y.m_dLimit || !(x.m_strRated == y.m_strRated) ||
                !(x.m_strWire == y.m_strWire))
                std::abort();
        }
    }

    const std::wstring input = KvFuzzWriteInput(data, size, "relays.src");
    CObList read, again;
    if (ReadQuotedRecordFile(CString(input.c_str()), read)) {
        // Records with four empty fields are not written: nothing to compare.
        for (POSITION pos = read.GetHeadPosition(); pos;) {
            // GetNext moves pos on to the following record, so this one's position is kept first
            // and can be removed without disturbing the loop.
            const POSITION at = pos;
            const auto* r = static_cast<const CSpecialReray*>(read.GetNext(pos));
            if (r->m_T1.IsEmpty() && r->m_T2.IsEmpty() && r->m_T3.IsEmpty() && r->m_T4.IsEmpty()) {
                // The record is reached through its node, so it is deleted before RemoveAt drops
                // the node.
                delete read.GetAt(at);
                read.RemoveAt(at);
            }
        }
        const std::wstring saved = KvFuzzWriteInput(nullptr, 0, "saved.src");
        if (!WriteQuotedRecordFile(CString(saved.c_str()), read))
            std::abort();
        // A list with nothing left is still written but not read back, so the reader's answer for
        // such a file does not matter.
        if (!read.IsEmpty() && (!ReadQuotedRecordFile(CString(saved.c_str()), again) || !SameRecords(read, again)))
            std::abort();
    }
    Clear(read);
    Clear(again);
    return 0;
}
