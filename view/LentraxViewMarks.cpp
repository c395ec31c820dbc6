// Immediate drawing of entities between repaints, the corner previews of
// the fillet and chamfer commands, the removal of the running command's
// rubber band, and the start of a paste.

#include "view/LentraxView.h"

#include "commands/CommandMessages.h"
#include "commands/PDFunc.h"
#include "commands/PDFuncManager.h"
#include "commands/PDSelect.h"
#include "commands/RubberBand.h"
#include "common/GeometryHelpers.h"
#include "common/NumberText.h"
#include "common/TangentCircles.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/afx/WinApp.h"
#include "platform/win/ClientDC.h"
#include "render/EntityRenderer.h"
#include "settings/ProgramSettings.h"
#include "view/ViewClipboard.h"
#include "view/ViewMessages.h"

#include <cmath>

namespace {

CDoublePoint& CornerPoint(CEntity* e)
{
    if (e->m_nType == ENTITY_LINE)
        return static_cast<CLine*>(e)->m_Point;
    return static_cast<CMovePen*>(e)->m_Point;
}

// A point between a and b (both included, with a little slack).
bool LiesBetween(const CDoublePoint& p, const CDoublePoint& a, const CDoublePoint& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0.0)
        return false;
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    return t >= -1e-9 && t <= 1.0 + 1e-9;
}

} // namespace

// ---- immediate drawing ----

void CLentraxView::DrawEntityNow(CEntity* e, COLORREF colour)
{
    if (e == nullptr || GetSafeHwnd() == nullptr)
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    const BOOL mark = m_bCursorMarkShown;
    if (mark)
        DrawCrosshair(&dc, m_ptCursorMark);
    const WofP active = CEntity::GetWofP();
    CEntity::SetWofP(m_wofp);
    {
        CEntityRenderer renderer(this);
        if (e->m_nType == ENTITY_LINE && static_cast<CLine*>(e)->m_pStart != nullptr)
            renderer.SetPenPosition(static_cast<CLine*>(e)->m_pStart);
        renderer.DrawEntity(&dc, e, static_cast<int>(colour));
    }
    CEntity::SetWofP(active);
    if (mark)
        DrawCrosshair(&dc, m_ptCursorMark);
}

void CLentraxView::DrawOnWindowNow(const std::function<void(CDC* dc, CEntityRenderer& renderer)>& draw)
{
    CClientDC dc(this);
    OnPrepareDC(&dc);
    const WofP active = CEntity::GetWofP();
    CEntity::SetWofP(m_wofp);
    {
        CEntityRenderer renderer(this);
        draw(&dc, renderer);
    }
    CEntity::SetWofP(active);
}

void CLentraxView::DrawEntitiesNow(CObList* list, COLORREF colour)
{
    if (list == nullptr || list->IsEmpty() || GetSafeHwnd() == nullptr)
        return;
    DrawOnWindowNow([&](CDC* dc, CEntityRenderer& renderer) {
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(list->GetNext(pos));
            if (e == nullptr)
                continue;
            if (e->m_nType == ENTITY_LINE && m_pPage != nullptr)
                renderer.SetPenPosition(m_pPage->GetPrevEntity(e));
            renderer.DrawEntity(dc, e, static_cast<int>(colour));
        }
    });
}

void CLentraxView::DrawEntityListNow(CTypedPtrList<CObList, CEntity*>* list, COLORREF colour)
{
    if (list == nullptr || GetSafeHwnd() == nullptr)
        return;
    DrawOnWindowNow([&](CDC* dc, CEntityRenderer& renderer) {
        renderer.DrawEntityList(dc, list, static_cast<int>(colour));
    });
}

// ---- corner previews ----

void CLentraxView::CreateCornerPreviews()
{
    if (m_pFilletArc != nullptr)
        return;
    m_pFilletArc = new CArc;
    for (int i = 0; i < 2; ++i) {
        m_pCornerStart[i] = new CMovePen;
        m_pCornerEnd[i] = new CLine;
        static_cast<CLine*>(m_pCornerEnd[i])->m_pStart = m_pCornerStart[i];
    }
    m_pChamferStart = new CMovePen;
    m_pChamferEnd = new CLine;
    static_cast<CLine*>(m_pChamferEnd)->m_pStart = m_pChamferStart;
}

void CLentraxView::DeleteCornerPreviews()
{
    delete m_pFilletArc;
    m_pFilletArc = nullptr;
    for (int i = 0; i < 2; ++i) {
        delete m_pCornerStart[i];
        delete m_pCornerEnd[i];
        m_pCornerStart[i] = m_pCornerEnd[i] = nullptr;
    }
    delete m_pChamferStart;
    delete m_pChamferEnd;
    m_pChamferStart = m_pChamferEnd = nullptr;
}

void CLentraxView::UpdateFilletPreview()
{
    CreateCornerPreviews();
    const double r = TheProgramSettings().combine.radius2 * m_dScale10;
    const CDoublePoint s1 = CornerPoint(m_pCornerStart[0]);
    const CDoublePoint e1 = CornerPoint(m_pCornerEnd[0]);
    const CDoublePoint s2 = CornerPoint(m_pCornerStart[1]);
    const CDoublePoint e2 = CornerPoint(m_pCornerEnd[1]);
    const double a1 = e1.Rad(s1);
    const double a2 = e2.Rad(s2);
    const double d = NormalizeRadians(a2 - a1);
    const bool turn = d > M_PI;
    const double side1 = turn ? 1.0 : -1.0;
    const double side2 = -side1;
    const double p1[2] = {s1.x, s1.y};
    const double d1[2] = {e1.x - s1.x, e1.y - s1.y};
    const double p2[2] = {s2.x, s2.y};
    const double d2[2] = {e2.x - s2.x, e2.y - s2.y};
    double centre[2];
    if (!CornerCircleCentre(p1, d1, side1, p2, d2, side2, r, centre))
        return;
    const CDoublePoint c(centre[0], centre[1]);
    const CDoublePoint t1 = CDoubleLine(s1, e1).Lvfcrsp(c);
    const CDoublePoint t2 = CDoubleLine(s2, e2).Lvfcrsp(c);
    // A radius too large for the lines touches them beyond their ends.
    if (!LiesBetween(t1, s1, e1) || !LiesBetween(t2, s2, e2))
        return;
    CornerPoint(m_pCornerEnd[0]) = t1;
    CornerPoint(m_pCornerEnd[1]) = t2;
    m_pFilletArc->m_ptCenter = c;
    m_pFilletArc->m_dRadius = r;
    m_pFilletArc->m_dRadius2 = r;
    const double b1 = c.Rad(t1);
    const double b2 = c.Rad(t2);
    if (turn) {
        m_pFilletArc->m_dStartAngle = b1;
        m_pFilletArc->m_dSweepAngle = NormalizeRadians(b2 - b1);
    } else {
        m_pFilletArc->m_dStartAngle = b2;
        m_pFilletArc->m_dSweepAngle = NormalizeRadians(b1 - b2);
    }
}

void CLentraxView::UpdateChamferPreview()
{
    CreateCornerPreviews();
    const double l = TheProgramSettings().combine.cutlen2 * m_dScale10;
    const CDoublePoint s1 = CornerPoint(m_pCornerStart[0]);
    const CDoublePoint s2 = CornerPoint(m_pCornerStart[1]);
    CDoublePoint& e1 = CornerPoint(m_pCornerEnd[0]);
    CDoublePoint& e2 = CornerPoint(m_pCornerEnd[1]);
    const double a1 = e1.Rad(s1);
    const double a2 = e2.Rad(s2);
    e1 = CDoublePoint(e1.x + l * std::cos(a1), e1.y + l * std::sin(a1));
    e2 = CDoublePoint(e2.x + l * std::cos(a2), e2.y + l * std::sin(a2));
    CornerPoint(m_pChamferStart) = e1;
    CornerPoint(m_pChamferEnd) = e2;
}

void CLentraxView::DeleteRubberBand()
{
    CPDFunc* tool = CPDFuncManager::GetActiveTool();
    if (tool != nullptr && tool->m_pRubberBand != nullptr) {
        delete tool->m_pRubberBand;
        tool->m_pRubberBand = nullptr;
    }
}

// ---- paste start ----

int CLentraxView::PrepareCopy(BOOL scaled)
{
    KvViewClipboard& clip = TheViewClipboard();
    CLentraxDoc* doc = GetDocument();
    if (doc != nullptr && doc->m_bOldHeader != 0 && clip.sourceOldVersion == 0 &&
        AfxGetApp()->GetProfileInt(L"ALERT", L"DISABLE_COPY50TO40", 0) == 0) {
        if (KvConfirmOldVersionPaste(this) != IDOK)
            return 0;
    }
    double ratio = 1.0;
    if (scaled && m_pPage != nullptr && clip.sourceScale != 0.0)
        ratio = ParseScaleValue(m_pPage->m_PageInfo.m_strScale) / clip.sourceScale;
    SendMessage(WM_COMMAND, ID_VIEW_CONNECT_CLIPBOARD_SYMBOLS, 0);
    if (CPDFuncManager::GetFuncType() == 4 && (CPDFuncManager::GetFuncKind() == 0 || CPDFuncManager::GetFuncKind() == 1))
        SendMessage(VM_BAND_ERASE, 1, 0);
    clip.basePoint = clip.savedBasePoint;
    TheSelectSharedState().pasteReference = clip.basePoint;
    CPDFuncManager::StartInterruptTool(this, m_pPage, 5, 0, 0, 0, ratio);
    return 1;
}
