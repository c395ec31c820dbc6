/*
 * Gives the box mark its geometry, worked out from the stored box at each call. One path turns the
 * box into an outline and a region, the other hands out its corners as marks and grips. Only a
 * transform changes the entity, moving box and label point together.
 */
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CTachiage, CEntity)
KV_ENTITY_DEFAULT_COPY_IMPLEMENT(CTachiage, CEntity)

CTachiage::CTachiage()
{
    m_nType = ENTITY_TACHIAGE;
}

bool CTachiage::operator==(const CTachiage& other) const
{
    // Exact comparison: the same box stored with swapped corners counts as different.
    return m_rcBox.x1 == other.m_rcBox.x1 && m_rcBox.y1 == other.m_rcBox.y1 && m_rcBox.x2 == other.m_rcBox.x2 &&
           m_rcBox.y2 == other.m_rcBox.y2 && m_nMarkKind == other.m_nMarkKind && m_strLabel == other.m_strLabel &&
           m_ptLabel == other.m_ptLabel && m_nLabelPosH == other.m_nLabelPosH && m_nLabelPosV == other.m_nLabelPosV &&
           m_nValue2 == other.m_nValue2;
}

// ---- Geometry: the mark's box ----

void CTachiage::BuildShape(CEntityShape& shape, CDC*) const
{
    // Normalizing a copy gives the corners a fixed order and leaves the stored box alone.
    CDoubleRect r(m_rcBox);
    r.NormalizeRect();
    const CDoublePoint c[4] = {{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}};
    shape.AddPolyline(c, 4, true);
    shape.AddRegion(c, 4);
}

int CTachiage::GetMarkPos(CDoublePoint* points, CDC*)
{
    if (!points)
        return 0;
    // FrameHandles fills eight points, so the array needs that room although four count.
    FrameHandles(m_rcBox, points);
    return 4;
}

// The box's corners are its grips, as a symbol's origin is (code 13): the
// select command's menu for the mark opens on them.
int CTachiage::GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC*)
{
    CDoublePoint h[8];
    FrameHandles(m_rcBox, h);
    int code = 0;
    for (int i = 0; i < 4; ++i)
        TakeGrip(pt, tol, h[i], 13, code, dist, grip);
    return code;
}

int CTachiage::Edge(CDoublePoint*)
{
    return 0;
}

void CTachiage::Transform(const CEntityTransform& t, int)
{
    t.Apply(m_rcBox);
    t.Apply(m_ptLabel);
}
