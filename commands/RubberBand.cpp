/*
 * Runs a preview figure that follows the pointer, from setup to erasing, and converts between
 * world and pixel coordinates for it. Track erases the old picture, stores the pointer in slot
 * m_nCount and calls Draw, which sets up the pen and a short-lived renderer and hands over to the
 * shape drawers. Erase replays Draw with the stored pointer, so the mode, points and other shape
 * state must stay unchanged while a picture is visible.
 */
#include "commands/RubberBand.h"

#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Text.h"
#include "platform/afx/View.h"
#include "common/GeometryHelpers.h"
#include "commands/RubberBandMath.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "platform/win/WinApi.h"
#include "render/EntityRenderer.h"
#include "render/RenderViewSource.h"

#include <algorithm>
#include <cmath>
#include <memory>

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

// The text, connect line, branch and work entity belong to the band. The entity list, page record,
// slide points and mark points are not deleted here, so their owner must keep them alive while the
// band uses them.
CRubberBand::~CRubberBand()
{
    delete m_pText;
    delete m_pElecLine;
    delete m_pOR;
    delete m_pWorkEntity;
}

// Without a live window the previous clip stays in force.
void CRubberBand::ClipFromView()
{
    if (m_pView == nullptr || !::IsWindow(m_pView->GetSafeHwnd())) {
        return;
    }
    m_pView->GetClientRect(&m_rcClip);
    // The drawing view keeps a scroll position; the clip is in logical pixels.
    if (auto* source = dynamic_cast<CRenderViewSource*>(m_pView)) {
        const CPoint scroll = source->GetScrollOrigin();
        m_rcClip.OffsetRect(scroll.x, scroll.y);
    }
}

namespace {
// One value shared by all bands, not kept per band.
double g_bandFilletRadius = 25.0;
}

void CRubberBand::SetFilletRadius(double radius) { g_bandFilletRadius = radius; }
double CRubberBand::GetFilletRadius() { return g_bandFilletRadius; }

void CRubberBand::Draw(CDC* dc, CPoint client)
{
    if (m_bSuspended || dc == nullptr) {
        return;
    }
    CPen pen(PS_SOLID, 1, RGB(255, 127, 255));
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    const int oldRop = dc->SetROP2(R2_XORPEN);
    // Taken again for each drawing, because the view may have been resized or scrolled since the
    // last one.
    ClipFromView();

    // Conversions go through the view's transform for the length of one drawing.
    std::unique_ptr<CEntityRenderer> renderer;
    if (auto* source = dynamic_cast<CRenderViewSource*>(m_pView)) {
        renderer = std::make_unique<CEntityRenderer>(source);
        m_pRenderer = renderer.get();
    }
    CPoint s = m_ptClient[0];
    CPoint c = client;
    dc->DPtoLP(&s);
    dc->DPtoLP(&c);
    // The shapes draw in the scrolled view's logical pixels, where the
    // view's transform puts world points: the pointer goes there too.
    DrawShape(dc, s, c);
    // Cleared here because the renderer is destroyed on return and the conversion helpers test
    // this pointer.
    m_pRenderer = nullptr;

    dc->SetROP2(oldRop);
    if (oldBrush != nullptr) {
        dc->SelectObject(oldBrush);
    }
    // The old pen goes back first, since a pen still selected into a dc must not be deleted.
    dc->SelectObject(oldPen);
    pen.DeleteObject();
}

// Each drawer returns TRUE when it has taken the mode, which ends the chain.
void CRubberBand::DrawShape(CDC* dc, CPoint s, CPoint c)
{
    if (DrawLineShape(dc, s, c)) {
        return;
    }
    if (DrawDimensionShape(dc, c)) {
        return;
    }
    if (DrawEntityShape(dc, s, c)) {
        return;
    }
    DrawCurveShape(dc, s, c);
}

// Slots below m_nCount hold the fixed points and slot m_nCount the moving one: with a count of 1,
// slot 0 is fixed and slot 1 follows the pointer.
void CRubberBand::Track(CDC* dc, CPoint client, const CDoublePoint& world)
{
    if (m_bSuspended || m_nCount < 0 || m_nCount >= kRubberBandPointCapacity) {
        return;
    }
    if (IsAtLastPoint(client)) {
        return;
    }
    // Must come before the changes below, as it redraws the old picture from the current state.
    Erase(dc);
    if (m_bAutoAxis && !m_bAxisFixed && !m_bAxisHeld) {
        const double dx = std::fabs(world.x - m_ptWorld[0].x);
        const double dy = std::fabs(world.y - m_ptWorld[0].y);
        // The larger offset from the first point decides: 3 across and 5 up gives kBandPi, while a
        // tie gives half of it.
        m_dSlideAngle = dy > dx ? kBandPi : kBandPi / 2.0;
    }
    switch (m_nMode) {
    case 47: case 48: case 64: case 66: case 67: case 70:
        m_ptWorld[m_nCount] = world;
        break;
    default:
        break;
    }
    m_ptClient[m_nCount] = client;
    Draw(dc, client);
    // A hidden band counts as not drawn, so the next Erase skips it.
    m_bVisible = m_bHidden ? 0 : 1;
}

void CRubberBand::Erase(CDC* dc)
{
    if (!m_bVisible) {
        return;
    }
    if (m_nCount >= 0 && m_nCount < kRubberBandPointCapacity) {
        Draw(dc, m_ptClient[m_nCount]);
    }
    m_bVisible = 0;
}

// Erase a visible band before calling this, or the erase would draw the new mode's figure over the
// old one.
void CRubberBand::SetMode(int mode)
{
    m_nMode = mode;
    if (mode == 50 || mode == 51 || mode == 52) {
        PrepareDimensionEdit();
    }
}

// Lets Track skip a pointer that has not moved; an erased band answers FALSE and is drawn again
// even at the same pixel.
BOOL CRubberBand::IsAtLastPoint(CPoint client) const
{
    return m_bVisible && m_nCount >= 0 && m_nCount < kRubberBandPointCapacity && m_ptClient[m_nCount] == client;
}

BOOL CRubberBand::IsSegmentVisible(CPoint& p1, CPoint& p2) const
{
    if (m_pView == nullptr) {
        return TRUE;
    }
    return ClipSegmentToRect(m_rcClip, p1, p2) != 0;
}

void CRubberBand::RecomputeClientPoints()
{
    std::unique_ptr<CEntityRenderer> renderer;
    CPoint scroll(0, 0);
    if (auto* source = dynamic_cast<CRenderViewSource*>(m_pView)) {
        renderer = std::make_unique<CEntityRenderer>(source);
        m_pRenderer = renderer.get();
        scroll = source->GetScrollOrigin();
    }
    // Client pixels as the pointer gives them: the view's transform puts a
    // world point in scrolled (logical) pixels.
    const int fixed = std::min(m_nCount, kRubberBandPointCapacity);
    for (int i = 0; i < fixed; ++i) {
        const CPoint p = ToClient(m_ptWorld[i]);
        // A logical x of 500 with a scroll of 120 is stored as client x 380; Draw's DPtoLP goes
        // the other way.
        m_ptClient[i] = CPoint(p.x - scroll.x, p.y - scroll.y);
    }
    m_pRenderer = nullptr;
}

BOOL CRubberBand::IsModeCreatableByView(int mode)
{
    switch (mode) {
    case 5: case 12: case 20: case 24: case 33: case 35: case 36: case 38: case 39:
    case 46: case 47: case 48: case 50: case 51: case 52: case 53: case 64: case 68:
        return FALSE;
    default:
        // Modes 70 to 72 fail this range test, so they are refused like the ones listed above.
        return mode >= 0 && mode <= 69;
    }
}

CPoint CRubberBand::FixedClient(CDC* dc, int index) const
{
    CPoint p = m_ptClient[index];
    dc->DPtoLP(&p);
    return p;
}

// The ends are passed by value, so clipping shortens only these copies.
void CRubberBand::Segment(CDC* dc, CPoint a, CPoint b)
{
    if (IsSegmentVisible(a, b)) {
        SegmentUnclipped(dc, a, b);
    }
}

void CRubberBand::SegmentUnclipped(CDC* dc, CPoint a, CPoint b)
{
    dc->MoveTo(a);
    dc->LineTo(b);
}

// Without a drawing view, world points are client points with y up: such
// bands only draw shapes that need no transform.
CPoint CRubberBand::ToClient(const CDoublePoint& world) const
{
    if (m_pRenderer != nullptr) {
        CPoint out;
        m_pRenderer->WorldToDevicePoint(&world, out);
        return out;
    }
    // World (10.4, 20.6) becomes pixel (10, -21).
    return CPoint(static_cast<int>(std::lround(world.x)), static_cast<int>(std::lround(-world.y)));
}

CDoublePoint CRubberBand::ToWorld(CPoint client) const
{
    if (m_pRenderer != nullptr) {
        double w[2];
        m_pRenderer->DeviceToWorld(client.x, client.y, w);
        return CDoublePoint(w[0], w[1]);
    }
    return CDoublePoint(client.x, -client.y);
}

int CRubberBand::LengthToClient(double world) const
{
    if (m_pRenderer != nullptr) {
        return m_pRenderer->WorldLengthToDevice(world);
    }
    // Drops the fraction where ToClient rounds: 7.9 gives 7.
    return static_cast<int>(world);
}
