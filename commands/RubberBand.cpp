#include "commands/RubberBand.h"

#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Text.h"
#include "platform/afx/View.h"
#include "platform/win/WinApi.h"

CRubberBand::CRubberBand(int mode, CPoint client, const CDoublePoint* world, CView* view)
    : m_nMode(mode), m_pView(view)
{
    m_ptClient[0] = client;
    if (world != nullptr) {
        m_ptWorld[0] = *world;
    }
    ClipFromView();
}

CRubberBand::CRubberBand(int mode, CView* view, CObList* entities, const CDoublePoint* base)
    : m_pEntities(entities), m_nMode(mode), m_pView(view)
{
    if (base != nullptr) {
        m_ptWorld[0] = *base;
    }
    ClipFromView();
}

CRubberBand::CRubberBand(CElecLine* line, CView* view) : m_pElecLine(line), m_nMode(47), m_pView(view)
{
    ClipFromView();
}

CRubberBand::CRubberBand(COR* branch, CView* view, int stage)
    : m_pOR(branch), m_nORStage(stage), m_nMode(48), m_pView(view)
{
    ClipFromView();
}

CRubberBand::CRubberBand(CPageInfo* page, CPoint client, const CDoublePoint* world, CView* view)
    : m_pPageInfo(page), m_nMode(64), m_pView(view)
{
    m_ptClient[0] = client;
    if (world != nullptr) {
        m_ptWorld[0] = *world;
    }
    ClipFromView();
}

CRubberBand::~CRubberBand()
{
    delete m_pText;
    delete m_pElecLine;
    delete m_pOR;
    delete m_pWorkEntity;
}

void CRubberBand::ClipFromView()
{
    if (m_pView == nullptr || !::IsWindow(m_pView->GetSafeHwnd())) {
        return;
    }
    m_pView->GetClientRect(&m_rcClip);
}

// The shape drawers come with the rubber-band step; until then the band
// keeps its moving point and visible state so the protocol around it holds.
void CRubberBand::Draw(CDC*, CPoint client)
{
    if (m_bSuspended) {
        return;
    }
    if (m_nCount >= 0 && m_nCount < kRubberBandPointCapacity) {
        m_ptClient[m_nCount] = client;
    }
    m_bVisible = !m_bVisible && !m_bHidden;
}

void CRubberBand::Track(CDC* dc, CPoint client, const CDoublePoint& world)
{
    Erase(dc);
    if (m_nCount >= 0 && m_nCount < kRubberBandPointCapacity) {
        m_ptWorld[m_nCount] = world;
    }
    Draw(dc, client);
}

void CRubberBand::Erase(CDC* dc)
{
    if (!m_bVisible) {
        return;
    }
    const CPoint last = m_nCount >= 0 && m_nCount < kRubberBandPointCapacity ? m_ptClient[m_nCount] : CPoint();
    Draw(dc, last);
    m_bVisible = 0;
}

void CRubberBand::SetMode(int mode)
{
    m_nMode = mode;
    if (mode == 50 || mode == 51 || mode == 52) {
        PrepareDimensionEdit();
    }
}

BOOL CRubberBand::IsAtLastPoint(CPoint client) const
{
    return m_bVisible && m_nCount >= 0 && m_nCount < kRubberBandPointCapacity && m_ptClient[m_nCount] == client;
}

BOOL CRubberBand::IsSegmentVisible(CPoint&, CPoint&) const
{
    // Clipping comes with the drawers; nothing is cut until then.
    return TRUE;
}

void CRubberBand::PrepareDimensionEdit() {}
