/*
 * Implements four interactive commands for a symbol page: placing connection points, setting the
 * origin, setting a rectangular range, and putting attribute texts in order. The first three turn
 * clicks into messages and leave the page change to the view. The ordering command edits the
 * page's entity list itself, and keeps its running count and the set of texts already taken in
 * step. RegisterSymbolEditCommands makes them available by type number through one factory
 * function.
 */
#include "symbols/SymbolEditCommands.h"

#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "common/AttributeCodes.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/EntitySerial.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttTable.h"
#include "outside/entcore/Text.h"
#include "render/PaintState.h"
#include "platform/afx/View.h"
#include "platform/win/WinApi.h"

#include <cmath>

namespace {

constexpr UINT kViewConnectionPointAt = 33075;
constexpr UINT kViewSetOrigin = 33076;
constexpr UINT kViewSetFrame = 33077;
constexpr UINT kViewShowOrder = 33591;  // command
constexpr UINT kViewRepaintAll = 32780;  // command
constexpr int kBandRectangle = 15;

constexpr UINT IDS_SPECIFY_POSITION = 24027;
constexpr UINT IDS_SPECIFY_VERTEX = 24034;
constexpr UINT IDS_SPECIFY_DIAGONAL = 24035;
constexpr UINT IDS_SAME_POINT = 24128;
constexpr UINT IDS_POINT_NAME = 24298;
constexpr UINT IDS_POSITION_NAME = 24299;
constexpr UINT IDS_AREA_NAME = 24300;
constexpr UINT IDS_POINT_OVERLAPS = 24301;
constexpr UINT IDS_ORDER_NAME = 24916;
constexpr UINT IDS_ORDER_STEP = 24917;
constexpr UINT IDS_SPECIFY_ATTRIBUTE = 24918;
constexpr UINT IDS_ALREADY_SPECIFIED = 24919;
constexpr UINT IDS_GROUP_ATTRIBUTE = 24920;

bool IsInputAttributeText(const CEntity* e)
{
    // The kind is checked before the cast. A null entity gives false, so OnPoint can pass on a
    // pick that found nothing.
    if (e == nullptr || e->m_nType != ENTITY_TEXT)
        return false;
    return TheSymAttTable().IsCanInputAttribute(CString(static_cast<const CText*>(e)->m_Text)) != 0;
}

}  // namespace

// ---- connection points ----

CSymPoint::CSymPoint() : CSymbolPageCommand(7, IDS_POINT_NAME) {}

void CSymPoint::Start() { ShowPrompt(IDS_POINT_NAME, IDS_SPECIFY_POSITION); }

void CSymPoint::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr)
        return;
    CDoublePoint at = *point;
    // A nonzero answer means the place is taken, and no point is added. The view gets a copy, so
    // the contact below uses the clicked position whatever the handler does with its argument.
    if (SendToView(kViewConnectionPointAt, reinterpret_cast<WPARAM>(&at)) != 0) {
        SendToView(VM_WARNING_TEXT, IDS_POINT_OVERLAPS, 0);
        return;
    }
    auto* contact = new CContPoint;
    contact->m_Point = *point;
    SendToView(VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(contact), 0);
}

// ---- origin ----

CSymPosition::CSymPosition() : CSymbolPageCommand(8, IDS_POSITION_NAME) {}

void CSymPosition::Start() { ShowPrompt(IDS_POSITION_NAME, IDS_SPECIFY_POSITION); }

void CSymPosition::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr)
        return;
    CDoublePoint at = *point;
    SendToView(kViewSetOrigin, reinterpret_cast<WPARAM>(&at));
}

// ---- display and print range ----

CSymArea::CSymArea() : CSymbolPageCommand(9, IDS_AREA_NAME) {}

void CSymArea::Start() { ShowPrompt(IDS_AREA_NAME, m_nStep == 0 ? IDS_SPECIFY_VERTEX : IDS_SPECIFY_DIAGONAL); }

void CSymArea::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr)
        return;
    if (m_nStep == 0) {
        // Resetting the count makes PushPoint fill m_points[0], the corner the rubber band starts
        // from.
        m_nPoints = 0;
        PushPoint(*point);
        m_nStep = 1;
        SendToView(VM_BAND_CREATE, kBandRectangle, reinterpret_cast<LPARAM>(&m_points[0]));
    } else if (std::fabs(point->x - m_points[0].x) < 1e-10 && std::fabs(point->y - m_points[0].y) < 1e-10) {
        // The step stays at 1 and the band stays up, so the next click is again tried as the
        // opposite corner. Only a match on both axes counts as the same point.
        SendToView(VM_WARNING_TEXT, IDS_SAME_POINT, 0);
        return;
    } else {
        m_points[1] = *point;
        m_nStep = 0;
        SendToView(VM_BAND_DROP, 1, 0);
        CDoubleRect range(m_points[0].x, m_points[0].y, m_points[1].x, m_points[1].y);
        // The corners may be clicked in any order: (30, 5) and then (10, 20) become x from 10 to
        // 30 and y from 5 to 20.
        range.NormalizeRect();
        SendToView(kViewSetFrame, reinterpret_cast<WPARAM>(&range));
    }
    Start();
}

int CSymArea::Back()
{
    // Gives up the first corner and returns 0, as the step back was made here; 1 means no corner
    // was pending.
    if (m_nStep == 1) {
        m_nStep = 0;
        SendToView(VM_BAND_DROP, 1, 0);
        Start();
        return 0;
    }
    return 1;
}

// ---- attribute order ----

CSymAttOrder::CSymAttOrder() : CSymbolPageCommand(10, IDS_ORDER_NAME) {}

void CSymAttOrder::Start() { ShowPrompt(IDS_ORDER_NAME, IDS_ORDER_STEP); }

void CSymAttOrder::Activate()
{
    // The count and the set of taken texts start over together; a leftover serial would make
    // OnPoint refuse a text in the new run.
    m_nOrder = 0;
    KvAttributeOrderTaken().clear();
    SendToView(WM_COMMAND, kViewShowOrder, 0);
}

void CSymAttOrder::SetCursor(CPoint*)
{
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

int CSymAttOrder::Back()
{
    if (m_pView != nullptr)
        m_pView->PostMessage(WM_COMMAND, kViewRepaintAll, 0);
    return 1;
}

// Moves text so that it follows the first position attribute texts, or goes to the tail when there
// are fewer. With A, B, C and no imaginary entities, picking C (0) gives C, A, B; picking B (1)
// then gives C, B, A. Returns FALSE with the list unchanged when text is not in it.
BOOL CSymAttOrder::MoveAttributeText(CObList& list, CEntity* text, int position)
{
    POSITION at = list.Find(text);
    if (at == nullptr)
        return FALSE;
    // The last imaginary entity before the text's old place.
    POSITION anchor = nullptr;
    // The search runs before the removal because it stops at the text's old position, which is no
    // longer valid afterwards.
    if (position == 0) {
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr && pos != at;) {
            POSITION here = pos;
            auto* e = static_cast<CEntity*>(list.GetNext(pos));
            if (e->IsImaginary())
                anchor = here;
        }
    }
    // Taken out before the counting below, so that the text does not count itself.
    list.RemoveAt(at);
    POSITION placed = nullptr;
    if (position == 0) {
        placed = anchor != nullptr ? list.InsertAfter(anchor, text) : list.AddHead(text);
    } else {
        int seen = 0;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr && placed == nullptr;) {
            // GetNext advances pos, so the position of the entity being tested is kept for
            // InsertAfter.
            POSITION here = pos;
            if (IsInputAttributeText(static_cast<CEntity*>(list.GetNext(pos))) && ++seen == position)
                placed = list.InsertAfter(here, text);
        }
        if (placed == nullptr)
            placed = list.AddTail(text);
    }
    // The old position went with RemoveAt; the entity has to carry its new one.
    text->m_Pos = placed;
    // The numbers the texts were read with no longer say their order: the
    // list does, and a write-back keeps it.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* e = static_cast<CEntity*>(list.GetNext(pos));
        if (e->m_nType == ENTITY_TEXT)
            static_cast<CText*>(e)->m_nOrder = -1;
    }
    return TRUE;
}

void CSymAttOrder::OnPoint(CDoublePoint*, CDC*, int)
{
    // The click's coordinates are not used; the entity comes from the pick rectangle. Texts that
    // belong to a group or were already taken are refused before the list is touched.
    CEntity* picked = FindNearestInPickRect(0xFFFFFFFFu, 0);
    if (!IsInputAttributeText(picked)) {
        SendToView(VM_WARNING_TEXT, IDS_SPECIFY_ATTRIBUTE, 0);
        return;
    }
    if (picked->m_nGroup != 0) {
        SendToView(VM_WARNING_TEXT, IDS_GROUP_ATTRIBUTE, 0);
        return;
    }
    if (KvAttributeOrderTaken().count(KvEntitySerial(picked)) != 0) {
        SendToView(VM_WARNING_TEXT, IDS_ALREADY_SPECIFIED, 0);
        return;
    }
    CDataContainer* page = m_pDataContainer;
    if (page == nullptr || page->m_pList == nullptr || !MoveAttributeText(*page->m_pList, picked, m_nOrder))
        return;
    page->SetModified(TRUE);
    // The views of the page show it modified in their captions.
    if (auto* doc = m_pView != nullptr ? dynamic_cast<CLentraxDoc*>(m_pView->GetDocument()) : nullptr)
        doc->UpdatePageTitles(page->m_nPageNo);
    // Advanced only after a successful move, so a refused pick uses up no place: the first
    // accepted text gets position 0, the next 1.
    ++m_nOrder;
    KvAttributeOrderTaken().insert(KvEntitySerial(picked));
    SendToView(WM_COMMAND, kViewRepaintAll, 0);
    SendToView(WM_COMMAND, kViewShowOrder, 0);
}

// ---- registration ----

namespace {

CPDFunc* MakeSymbolEditCommand(int type, INT_PTR, INT_PTR, INT_PTR)
{
    switch (type) {
    case 7: return new CSymPoint;
    case 8: return new CSymPosition;
    case 9: return new CSymArea;
    case 10: return new CSymAttOrder;
    default: return nullptr;
    }
}

}  // namespace

void RegisterSymbolEditCommands()
{
    // The range must match the cases in MakeSymbolEditCommand and the numbers the constructors
    // pass to their base; a type outside the switch yields null.
    for (int type = 7; type <= 10; ++type)
        CPDFuncManager::RegisterInterruptTool(type, &MakeSymbolEditCommand);
}
