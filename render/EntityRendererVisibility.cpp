// CEntityRenderer: whether an entity can show in the area being painted.
// Lines, circles and arcs are rejected by bounds in world units; the rest
// by their placed extent against the paint box.

#include "render/EntityRenderer.h"

#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Text.h"
#include "common/GeometryHelpers.h"
#include "platform/gdi/DC.h"
#include "uitools/StringEx.h"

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

int CEntityRenderer::GetTextLineCorners(CDC*, CText* text, const CStringEx& line, const CDoublePoint* offset,
                                        int degrees, const CDoublePoint* rotationOrigin, double scale,
                                        const CDoublePoint* scaleOrigin, double lineOffset, CDoublePoint corners[4],
                                        int applyPlacement)
{
    CDoublePoint anchor = text->m_ptOrigin;
    if (offset)
        anchor.Offset(*offset);
    if (applyPlacement) {
        if (degrees != 0 && rotationOrigin)
            anchor.Rotate(degrees * 0.017453292, *rotationOrigin);
        if (scaleOrigin)
            anchor.Scaling(*scaleOrigin, scale);
    }
    if (m_pSymbol)
        PlaceByEnclosing(anchor);
    const double size = text->m_dHeight * scale;
    // Corners: top-left, bottom-left, bottom-right, top-right.
    double left = anchor.x, right = anchor.x, top = anchor.y, bottom = anchor.y;
    if (!text->m_bVertical) {
        top -= lineOffset;
        bottom -= lineOffset;
        const double w = line.GetTextWidth(size, text->m_dWratio, text->m_dPitch);
        const double h = size;
        switch (text->m_nPosiH) {
        case 0: left -= w / 2; right += w / 2; break;
        case 1: right += w; break;
        case 2: left -= w; break;
        default: break;
        }
        switch (text->m_nPosiV) {
        case 0: bottom -= h; break;
        case 1: top += h / 2; bottom -= h / 2; break;
        case 2: top += h; break;
        default: break;
        }
        bottom -= 0.2 * h;
    } else {
        const double column = text->m_nVertLineDir == 1 ? -lineOffset : lineOffset;
        left += column;
        right += column;
        const double l = line.GetTextHeight(size, text->m_dPitch);
        const double e = size;
        switch (text->m_nPosiH) {
        case 0: top += l / 2; bottom -= l / 2; break;
        case 1: bottom -= l; break;
        case 2: top += l; break;
        default: break;
        }
        switch (text->m_nPosiV) {
        case 0: right += e; break;
        case 1: left -= e / 2; right += e / 2; break;
        case 2: left -= e; break;
        default: break;
        }
    }
    CDoublePoint box[4] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
    for (CDoublePoint& p : box) {
        if (text->m_dAngle != 0.0)
            p.Rotate(text->m_dAngle * 0.017453292, anchor);
        if (degrees != 0 && rotationOrigin)
            p.Rotate(degrees * 0.017453292, *rotationOrigin);
    }
    double total = degrees + text->m_dAngle;
    if (total >= 360.0)
        total -= 360.0;
    const BOOL square = IsNearWithin1(total, 0.0) || IsNearWithin1(total, 90.0) || IsNearWithin1(total, 180.0) ||
                        IsNearWithin1(total, 270.0) || IsNearWithin1(total, 360.0);
    if (square) {
        double minX = box[0].x, maxX = box[0].x, minY = box[0].y, maxY = box[0].y;
        for (const CDoublePoint& p : box) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        corners[0] = CDoublePoint(minX, maxY);
        corners[1] = CDoublePoint(maxX, minY);
        return 0;
    }
    for (int i = 0; i < 4; ++i)
        corners[i] = box[i];
    return 1;
}
