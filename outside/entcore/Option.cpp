/*
 * Keeps an option area with its texts and states, and handles it as an outline. The outline has
 * two sources: the polygon when points are set, otherwise the rectangle m_rcArea. Only drawing
 * makes that choice; marks and grips come from the rectangle in both cases, so Transform has to
 * move both. The point array is owned and is replaced together with its count.
 */
#include "outside/entcore/Option.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"

#include <algorithm>
#include <cmath>

#include "outside/entcore/PointArray.h"

IMPLEMENT_DYNCREATE(COption, CEntity)
KV_ENTITY_COPY_IMPLEMENT(COption, CEntity)

COption::COption()
{
    m_nType = ENTITY_OPTION;
}

// Copies the array so that each object can delete its own. The count becomes 0 if there was
// nothing to copy.
COption::COption(const COption& src) : CEntity(src), m_pPoints(KvCopyPoints(src.m_pPoints, src.m_nPointCount))
{
    CopyValues(src);
    m_nPointCount = m_pPoints ? src.m_nPointCount : 0;
}

COption::~COption()
{
    delete[] m_pPoints;
}

COption& COption::operator=(const COption& src)
{
    // Guards KvReplacePoints against getting one array as both source and target.
    if (this == &src)
        return *this;
    CEntity::operator=(src);
    CopyValues(src);
    KvReplacePoints(m_pPoints, m_nPointCount, src.m_pPoints, src.m_nPointCount);
    return *this;
}

// Serves the copy constructor and the assignment. The points and their count are left to the
// callers; each member copied here is also compared in operator==, and a new one belongs in both.
void COption::CopyValues(const COption& s)
{
    m_rcArea = s.m_rcArea;
    m_nMode = s.m_nMode;
    m_nOptionNo = s.m_nOptionNo;
    m_strCondition = s.m_strCondition;
    m_bByCondition = s.m_bByCondition;
    m_strName = s.m_strName;
    m_strName2 = s.m_strName2;
    m_bAltName = s.m_bAltName;
    m_strValue1 = s.m_strValue1;
    m_strValue2 = s.m_strValue2;
    m_strComment1 = s.m_strComment1;
    m_strComment2 = s.m_strComment2;
    m_bOn = s.m_bOn;
    m_nPrintMode = s.m_nPrintMode;
    m_nNamePos = s.m_nNamePos;
    m_nCommentPos = s.m_nCommentPos;
    m_nCommentFlag = s.m_nCommentFlag;
    m_ptMarker = s.m_ptMarker;
    m_bMarker = s.m_bMarker;
    m_bEnable = s.m_bEnable;
    m_bStored = s.m_bStored;
    for (int i = 0; i < 5; ++i)
        m_nNumber[i] = s.m_nNumber[i];
}

void COption::SetPoints(const CDoublePoint* points, int n)
{
    // m_nPointCount is a WORD, so 65536 would be stored as 0, which means the rectangle. Further
    // points are cut off.
    if (n > 0xFFFF)
        n = 0xFFFF;
    KvReplacePoints(m_pPoints, m_nPointCount, points, n);
}

bool COption::operator==(const COption& o) const
{
    // Equal counts are needed before the arrays are compared, since KvSamePoints gets a single
    // count for both.
    if (m_nPointCount != o.m_nPointCount)
        return false;
    if (m_pPoints && o.m_pPoints && !KvSamePoints(m_pPoints, o.m_pPoints, m_nPointCount))
        return false;
    for (int i = 0; i < 5; ++i) {
        if (m_nNumber[i] != o.m_nNumber[i])
            return false;
    }
    return m_rcArea.x1 == o.m_rcArea.x1 && m_rcArea.y1 == o.m_rcArea.y1 && m_rcArea.x2 == o.m_rcArea.x2 &&
           m_rcArea.y2 == o.m_rcArea.y2 && m_nMode == o.m_nMode && m_nOptionNo == o.m_nOptionNo &&
           m_strCondition == o.m_strCondition && m_bByCondition == o.m_bByCondition && m_strName == o.m_strName &&
           m_strName2 == o.m_strName2 && m_bAltName == o.m_bAltName && m_strValue1 == o.m_strValue1 &&
           m_strValue2 == o.m_strValue2 && m_strComment1 == o.m_strComment1 && m_strComment2 == o.m_strComment2 &&
           m_bOn == o.m_bOn && m_nPrintMode == o.m_nPrintMode && m_nNamePos == o.m_nNamePos &&
           m_nCommentPos == o.m_nCommentPos && m_nCommentFlag == o.m_nCommentFlag && m_ptMarker == o.m_ptMarker &&
           m_bMarker == o.m_bMarker && m_bEnable == o.m_bEnable && m_bStored == o.m_bStored;
}

// ---- Geometry: the area's outline ----

void COption::BuildShape(CEntityShape& shape, CDC*) const
{
    if (m_pPoints && m_nPointCount > 0) {
        shape.AddPolyline(m_pPoints, m_nPointCount, true);
        return;
    }
    // Works on a copy, so drawing leaves the corners of m_rcArea in their stored order.
    CDoubleRect r(m_rcArea);
    r.NormalizeRect();
    // The corners go round the rectangle, so that the closed polyline follows its sides instead of
    // its diagonals.
    const CDoublePoint c[4] = {{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}};
    shape.AddPolyline(c, 4, true);
}

int COption::GetMarkPos(CDoublePoint* points, CDC*)
{
    if (!points)
        return 0;
    // Eight handles are written, so the array must have room for eight points.
    FrameHandles(m_rcArea, points);
    return 8;
}

int COption::GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC*)
{
    CDoublePoint h[8];
    FrameHandles(m_rcArea, h);
    int code = 0;
    for (int i = 0; i < 8; ++i)
        TakeGrip(pt, tol, h[i], 14 + i, code, dist, grip);
    return code;
}

int COption::Edge(CDoublePoint*)
{
    return 0;
}

// The rectangle is moved even when a polygon is drawn, because the first point and the handles are
// taken from it.
void COption::Transform(const CEntityTransform& t, int)
{
    t.Apply(m_rcArea);
    t.Apply(m_ptMarker);
    for (int i = 0; m_pPoints && i < m_nPointCount; ++i)
        t.Apply(m_pPoints[i]);
}
