/*
 * Handles a marked rectangle with its text, label and strokes. The outline, the hit area and the
 * eight handles are all derived from the two stored corners, and Transform writes those corners
 * back in upright order.
 */
#include "outside/entcore/Marking.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"

#include <algorithm>
#include <cmath>

#include <cwchar>

IMPLEMENT_DYNCREATE(CMarking, CEntity)
KV_ENTITY_DEFAULT_COPY_IMPLEMENT(CMarking, CEntity)

CMarking::CMarking()
{
    m_nType = ENTITY_MARKING;
}

void CMarking::SetText(const wchar_t* text)
{
    size_t n = text ? std::wcslen(text) : 0;
    // Longer text is cut to TEXT_LENGTH characters, leaving room for the terminator; null gives an
    // empty text.
    if (n > static_cast<size_t>(TEXT_LENGTH))
        n = TEXT_LENGTH;
    if (n)
        std::wmemcpy(m_szText, text, n);
    m_szText[n] = 0;
}

bool CMarking::operator==(const CMarking& o) const
{
    // The text comparison stops at the terminator, so leftovers of an earlier, longer text do not
    // matter.
    return m_ptTopLeft == o.m_ptTopLeft && m_ptBottomRight == o.m_ptBottomRight &&
           std::wcsncmp(m_szText, o.m_szText, TEXT_LENGTH + 1) == 0 && m_strLabel == o.m_strLabel &&
           m_Strokes == o.m_Strokes;
}

// ---- Geometry: the marked rectangle ----

void CMarking::BuildShape(CEntityShape& shape, CDC*) const
{
    const CDoublePoint c[4] = {m_ptTopLeft, CDoublePoint(m_ptBottomRight.x, m_ptTopLeft.y), m_ptBottomRight,
                               CDoublePoint(m_ptTopLeft.x, m_ptBottomRight.y)};
    shape.AddPolyline(c, 4, true);
    shape.AddRegion(c, 4);
}

int CMarking::GetMarkPos(CDoublePoint* points, CDC*)
{
    if (!points)
        return 0;
    FrameHandles(CDoubleRect(m_ptTopLeft, m_ptBottomRight), points);
    return 8;
}

int CMarking::GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC*)
{
    CDoublePoint h[8];
    FrameHandles(CDoubleRect(m_ptTopLeft, m_ptBottomRight), h);
    int code = 0;
    for (int i = 0; i < 8; ++i)
        TakeGrip(pt, tol, h[i], 14 + i, code, dist, grip);
    return code;
}

int CMarking::Edge(CDoublePoint*)
{
    return 0;
}

void CMarking::Transform(const CEntityTransform& t, int)
{
    CDoubleRect r(m_ptTopLeft, m_ptBottomRight);
    // Apply leaves r normalised, with y1 the lower edge: corners (0, 0) and (4, 3) give top left
    // (0, 3) and bottom right (4, 0).
    t.Apply(r);
    // Top left stays the upper left corner (y up).
    m_ptTopLeft = CDoublePoint(r.x1, r.y2);
    m_ptBottomRight = CDoublePoint(r.x2, r.y1);
}
