/*
 * Carries out the commands' requests on a drawing view. Each call first checks that the view is a
 * live drawing view, and those that work on page data also that the page is the one it shows. If
 * so, the work goes to the view or its document; otherwise most calls fall back to the base class.
 * The paste calls at the end use the shared clipboard and view state instead.
 */
#include "view/ViewCommandHost.h"

#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "files/PageWideEdits.h"
#include "outside/entcore/Entity.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"
#include "view/ViewClipboard.h"
#include "view/ViewEditHost.h"
#include "view/ViewState.h"


// Gives null for a null view, another view class, or a view whose window is gone, so callers need
// only one test.
CLentraxView* CViewCommandHost::AsDrawingView(CView* view)
{
    auto* v = dynamic_cast<CLentraxView*>(view);
    return v != nullptr && ::IsWindow(v->GetSafeHwnd()) ? v : nullptr;
}

POSITION CViewCommandHost::AddTransformedCopies(CView* view, CDataContainer* page, CObList* list,
                                                const TransformedCopyArgs& args)
{
    CLentraxView* v = AsDrawingView(view);
    if (v == nullptr || page != v->m_pPage)
        return CCommandHost::AddTransformedCopies(view, page, list, args);
    // Cleared before the empty-list return, so that a call that adds nothing doesn't leave the
    // previous call's entity here.
    m_pLastTransformed = nullptr;
    if (list == nullptr || list->IsEmpty())
        return nullptr;
    // Symbols first: their connections are in place before the lines
    // around them arrive.
    CObList ordered;
    // The first pass takes the symbols, the second the rest, each in list order: line A, symbol B,
    // line C, symbol D become B, D, A, C. The entities themselves are not copied here.
    for (int pass = 0; pass < 2; ++pass)
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            CObject* e = list->GetNext(pos);
            if ((static_cast<CEntity*>(e)->m_nType == ENTITY_SYMBOL) == (pass == 0))
                ordered.AddTail(e);
        }
    // Local copies, because args is const and the view takes these values by pointer.
    CDoublePoint offset = args.offset;
    CDoublePoint origin = args.origin;
    CDoubleLine axis = args.axis;
    POSITION first = v->AddTransformedCopies(&ordered, &offset, &origin, args.scale, args.angle, &axis, args.mirror,
                                             args.duplicate, args.commit, args.noDraw, nullptr, 0, 0.0, nullptr,
                                             args.onlyEntity, args.countupStep);
    m_pLastTransformed = v->m_pLastTransformedCopy;
    return first;
}

POSITION CViewCommandHost::AddCopiesUnchanged(CView* view, CDataContainer* page, CObList* list)
{
    CLentraxView* v = AsDrawingView(view);
    if (v == nullptr || page != v->m_pPage)
        return CCommandHost::AddCopiesUnchanged(view, page, list);
    CDoublePoint offset;
    CDoublePoint origin;
    CDoubleLine axis;
    // Scale 1, angle 0 and no mirroring, with duplicate and commit set and drawing left on. The
    // list goes in its own order, without the symbols-first sorting above.
    return v->AddTransformedCopies(list, &offset, &origin, 1.0, 0.0, &axis, 0, 1, 1, 0);
}

CEntity* CViewCommandHost::LastTransformedEntity(CView* view)
{
    if (CLentraxView* v = AsDrawingView(view))
        return v->m_pLastTransformedCopy;
    return CCommandHost::LastTransformedEntity(view);
}

void CViewCommandHost::MoveBackEntitiesToHead(CView* view, CDataContainer* page, POSITION pos)
{
    CLentraxView* v = AsDrawingView(view);
    // There is no base class fallback here: if any part is missing or the page isn't the one
    // shown, nothing is moved.
    if (v == nullptr || page == nullptr || page != v->m_pPage || pos == nullptr || v->GetDocument() == nullptr)
        return;
    CPageWideEdits::MoveBackEntitiesToHead(*v->GetDocument(), v->m_nPage, pos);
}

void CViewCommandHost::InvalidateWorldRect(CView* view, const CDoubleRect& rect)
{
    if (CLentraxView* v = AsDrawingView(view)) {
        v->InvalidateViewArea(rect);
        return;
    }
    CCommandHost::InvalidateWorldRect(view, rect);
}

CDoubleRect CViewCommandHost::GetEntitiesExtent(CView* view, CObList* list)
{
    if (CLentraxView* v = AsDrawingView(view))
        return v->GetEntitiesExtent(list);
    return CCommandHost::GetEntitiesExtent(view, list);
}

// ---- the paste command ----

CObList* CViewCommandHost::GetPasteBuffer(CView*, CDoublePoint* origin)
{
    KvViewClipboard& clip = TheViewClipboard();
    if (origin != nullptr)
        *origin = clip.basePoint;
    // This is the clipboard's own list, not a copy; the clipboard goes on owning the entities.
    return &clip.list;
}

void CViewCommandHost::ClearCreateTableFollowUp(CView*)
{
    TheViewState().createTableRunning = FALSE;
}

void CViewCommandHost::CloseEditedSymbolWindows(CView* view, CObList* selection)
{
    CLentraxView* v = AsDrawingView(view);
    CEntity* symbol = v != nullptr ? v->LiveEditedSymbol() : nullptr;
    // Windows are closed only when the symbol being edited is itself in the selection.
    if (symbol == nullptr || selection == nullptr || selection->Find(symbol) == nullptr)
        return;
    // Forgotten first: the closing document tells the views again, and the
    // view then has nothing left to unmark.
    v->SetEditedSymbol(nullptr);
    ViewEditHost().CloseEmbeddedSymbolWindows(symbol);
}
