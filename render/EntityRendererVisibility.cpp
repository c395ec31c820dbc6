// CEntityRenderer: whether an entity can show in the area being painted.
// Lines, circles and arcs are rejected by bounds in world units; the rest
// by their placed extent against the paint box.

#include "render/EntityRenderer.h"

#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Text.h"
#include "platform/gdi/DC.h"

#include <algorithm>

KvPaintClip& KvPaintClipBox()
{
    static KvPaintClip clip;
    return clip;
}

BOOL CEntityRenderer::GetPaintWorldBox(CDC* dc, CDoubleRect& box, RECT& device) const
{
    const KvPaintClip& clip = KvPaintClipBox();
    if (clip.valid) {
        device = clip.rect;
    } else {
        const int kind = dc ? dc->GetClipBox(&device) : ERROR;
        if (kind == ERROR || kind == NULLREGION)
            return FALSE;
    }
    CDoubleRect corners;
    DeviceRectToWorldCorners(&device, corners);
    box = CDoubleRect(std::min(corners.x1, corners.x2), std::min(corners.y1, corners.y2),
                      std::max(corners.x1, corners.x2), std::max(corners.y1, corners.y2));
    return TRUE;
}

BOOL CEntityRenderer::IsEntityInView(CDC* dc, CEntity* e, CDoublePoint* offset, double angle,
                                     CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int)
{
    if ((m_pOwner && !m_pView) || m_bPrinting || m_bMetafile || (dc && dc->IsPrinting()))
        return TRUE;
    const BOOL text = e->m_nType == ENTITY_TEXT;
    if (text && m_pSymbol) {
        if (static_cast<CText*>(e)->m_Text.CompareNoCase(L"*IE") == 0 || angle != 0.0)
            return TRUE;
    }
    if (text && m_bFormat) {
        const CString& t = static_cast<CText*>(e)->m_Text;
        if (!t.IsEmpty() && t[0] == L'*')
            return TRUE;
    }
    CDoubleRect world;
    RECT device{};
    if (!GetPaintWorldBox(dc, world, device))
        return TRUE;
    const double minX = world.x1, minY = world.y1, maxX = world.x2, maxY = world.y2;
    switch (e->m_nType) {
    case ENTITY_LINE: {
        if (!m_pPrevPen)
            return TRUE;
        CDoublePoint a = m_pPrevPen->GetFirstPoint();
        CDoublePoint b = static_cast<CLine*>(e)->m_Point;
        PlacePoint(a, offset, angle, rotationOrigin, scale, scaleOrigin);
        PlacePoint(b, offset, angle, rotationOrigin, scale, scaleOrigin);
        // Ends on opposite sides pass even when the segment misses the box.
        if ((a.x < minX && b.x < minX) || (a.x > maxX && b.x > maxX) || (a.y < minY && b.y < minY) ||
            (a.y > maxY && b.y > maxY))
            return FALSE;
        return TRUE;
    }
    case ENTITY_CIRCLE:
    case ENTITY_ARC: {
        // Arcs are tested as their full circle.
        if (e->IsOval())
            return TRUE;
        CDoublePoint centre = e->GetFirstPoint();
        const double radius = e->m_nType == ENTITY_CIRCLE ? static_cast<CCircle*>(e)->m_dRadius
                                                          : static_cast<CArc*>(e)->m_dRadius;
        PlacePoint(centre, offset, angle, rotationOrigin, scale, scaleOrigin);
        const double r = radius * scale;
        if (minX > centre.x + r || maxX < centre.x - r || minY > centre.y + r || maxY < centre.y - r)
            return FALSE;
        return TRUE;
    }
    case ENTITY_MOVEPEN:
        return TRUE;
    default:
        break;
    }
    if (text && dc && dc->GetROP2() == R2_NOT)
        return TRUE;
    // Other kinds: their placed extent, widened for pens and marks.
    const CDoubleRect area = e->GetArea(dc);
    CDoublePoint corners[4] = {{area.x1, area.y1}, {area.x2, area.y1}, {area.x2, area.y2}, {area.x1, area.y2}};
    CRect box;
    for (int i = 0; i < 4; ++i) {
        PlacePoint(corners[i], offset, angle, rotationOrigin, scale, scaleOrigin);
        CPoint d;
        WorldToDevicePoint(&corners[i], d);
        if (i == 0)
            box.SetRect(d.x, d.y, d.x, d.y);
        box.left = std::min(box.left, d.x);
        box.right = std::max(box.right, d.x);
        box.top = std::min(box.top, d.y);
        box.bottom = std::max(box.bottom, d.y);
    }
    const int margin = e->m_nPen + 4;
    box.InflateRect(margin, margin);
    return box.left < device.right && device.left < box.right && box.top < device.bottom &&
           device.top < box.bottom;
}
