// What the view answers a renderer built on it beyond its transform: option
// areas, the expanded kind, the connection crosses of an erased symbol and
// the background bitmap.
#include "view/LentraxView.h"

#include "document/LentraxDoc.h"
#include "files/OptionAreas.h"
#include "outside/entcore/Option.h"
#include "platform/gdi/Bitmap.h"
#include "view/ViewBandMessages.h"
#include "view/ViewScreenCommands.h"

BOOL CLentraxView::IsRectInOptionArea(const CDoubleRect& rect) const
{
    CObList* areas = GetRenderOptionAreas();
    CLentraxDoc* doc = GetDocument();
    if (areas == nullptr || doc == nullptr)
        return FALSE;
    CDoubleRect inner = rect;
    inner.NormalizeRect();
    for (POSITION pos = areas->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(areas->GetNext(pos));
        if (e == nullptr || e->m_nType != ENTITY_OPTION)
            continue;
        auto* area = static_cast<COption*>(e);
        // Areas that are switched on hide nothing.
        if (IsAreaInOptionMap(*doc, area) != 0)
            continue;
        CDoubleRect outer = area->m_rcArea;
        outer.NormalizeRect();
        if (inner.x1 >= outer.x1 && inner.x2 <= outer.x2 && inner.y1 >= outer.y1 && inner.y2 <= outer.y2)
            return TRUE;
    }
    return FALSE;
}

void CLentraxView::InvalidateRenderConnectCrosses(CObList* points)
{
    // The attribute dialog redraws its symbol on its own; its crosses stay.
    if (points == nullptr || points->IsEmpty() || TheSymbolAttributeEditState().editing)
        return;
    if (GetSafeHwnd() != nullptr)
        SendMessage(VM_INVALIDATE_CROSS_LINES, reinterpret_cast<WPARAM>(points), 0);
}

CBitmap* CLentraxView::GetRenderPageBitmap()
{
    return m_hBackBitmap != nullptr ? CBitmap::FromHandle(m_hBackBitmap) : nullptr;
}
