// The symbol bar's layout file (DPL): what is read writes back and reads
// again as the same heads and range lists.
#include "fuzz/FuzzTarget.h"

#include "common/SymDispLayout.h"
#include "symbols/SymbolBarModel.h"

namespace {

bool SameRanges(const CSymDispAreaManager& a, const CSymDispAreaManager& b)
{
    return a.m_strName == b.m_strName && FormatRangeText(a.m_AreaList) == FormatRangeText(b.m_AreaList);
}

}  // namespace

KV_FUZZ_TARGET(symbar_layout)
{
    const std::wstring path = KvFuzzWriteInput(data, size, "INPUT.DPL");
    CObList heads, areas, heads2, areas2;
    ReadSymbolLayoutFileAt(CString(path.c_str()), heads, areas);
    const std::wstring copy = KvFuzzWriteInput(nullptr, 0, "COPY.DPL");
    if (!WriteSymbolLayoutFileAt(CString(copy.c_str()), heads, areas))
        __builtin_trap();
    ReadSymbolLayoutFileAt(CString(copy.c_str()), heads2, areas2);
    if (heads.GetCount() != heads2.GetCount())
        __builtin_trap();
    for (POSITION p = heads.GetHeadPosition(), q = heads2.GetHeadPosition(); p != nullptr;) {
        const auto* h = static_cast<CSymDispHead*>(heads.GetNext(p));
        const auto* h2 = static_cast<CSymDispHead*>(heads2.GetNext(q));
        if (h->m_strName != h2->m_strName || h->m_nNumber != h2->m_nNumber)
            __builtin_trap();
    }
    // A list comes back when it has ranges and its first number survived
    // the 16 bits it is kept in.
    POSITION q = areas2.GetHeadPosition();
    for (POSITION p = areas.GetHeadPosition(); p != nullptr;) {
        const auto* a = static_cast<CSymDispAreaManager*>(areas.GetNext(p));
        if (a->m_AreaList.IsEmpty() || static_cast<CSymDispArea*>(a->m_AreaList.GetHead())->GetStart() == 0)
            continue;
        if (q == nullptr || !SameRanges(*a, *static_cast<CSymDispAreaManager*>(areas2.GetNext(q))))
            __builtin_trap();
    }
    FreeHeads(heads);
    FreeHeads(heads2);
    FreeAreaManagers(areas);
    FreeAreaManagers(areas2);
    return 0;
}
