/*
 * Searches a list of symbols, or a library symbol read into a temporary list, for a neighbouring
 * comment or a reference mark.
 */
#include "circuit/SymbolCommentLookups.h"

#include "common/GeometryHelpers.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"

void FindNeighbourMainComment(CObList* list, const CSymbol* symbol, CString& text, int layout)
{
    if (list == nullptr || symbol == nullptr)
        return;
    const CDoublePoint& at = symbol->m_ptOrigin;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* other = dynamic_cast<CSymbol*>(list->GetNext(pos));
        if (other == nullptr || other == symbol)
            continue;
        const CDoublePoint& p = other->m_ptOrigin;
        const bool beside = layout == 1 ? IsNearWithin1(p.x, at.x) != 0 && p.y < at.y
                                        : IsNearWithin1(p.y, at.y) != 0 && p.x > at.x;
        CString value;
        // A neighbour without the attribute is passed over and the search goes on; list order
        // decides, not distance.
        if (beside && other->HaveAttribute(L"*GC", value)) {
            text = value;
            return;
        }
    }
}

int ReadSymbolReferenceMark(const CString& library, int number, CamSwitchMark& mark)
{
    // The range also keeps the cast to short below from overflowing.
    if (library.IsEmpty() || number < 1 || number > 9999)
        return 0;
    CEntityList list;
    CDLL_Rawfile reader(&list);
    SymbolHeader header{};
    SymHeader info{};
    UINT count = 0;
    int found = 0;
    if (reader.SymDataRead(library.GetString(), &header, static_cast<short>(number), count, &info) != 0)
        found = FindMarkedTextEntity(&list, mark) != nullptr ? 1 : 0;
    // The list holds bare pointers, so the entities read are deleted here; found was reduced to 0
    // or 1 before that.
    while (!list.IsEmpty())
        delete list.RemoveHead();
    return found;
}
