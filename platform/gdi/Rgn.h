/*
 * Gives region handles a class form. The Create methods attach a newly made region, while
 * SetRectRgn, CombineRgn, CopyRgn and OffsetRgn change the area behind the handle already held. An
 * object must therefore have a region before it can receive a combination or a copy.
 */
#pragma once
// CRgn: areas of whole pixels; rectangles exclude their right and bottom edges.

#include "platform/gdi/GdiObject.h"

class CRgn : public CGdiObject {
public:
    CRgn() = default;
    static CRgn* FromHandle(HRGN h);
    // Lends the handle for a call; the object goes on holding it.
    operator HRGN() const { return reinterpret_cast<HRGN>(m_hObject); }

    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(LPCRECT r);
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    BOOL CreateEllipticRgnIndirect(LPCRECT r);
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    BOOL CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode);
    BOOL CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse);
    void SetRectRgn(int left, int top, int right, int bottom);
    // r is read without a check and must not be null, unlike in CreateRectRgnIndirect.
    void SetRectRgn(LPCRECT r) { SetRectRgn(r->left, r->top, r->right, r->bottom); }
    // This region becomes a combination of a and b; NULLREGION,
    // SIMPLEREGION, COMPLEXREGION or ERROR.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    int CopyRgn(const CRgn* src);
    BOOL EqualRgn(const CRgn* other) const;
    int OffsetRgn(int dx, int dy);
    int OffsetRgn(POINT p) { return OffsetRgn(p.x, p.y); }
    int GetRgnBox(LPRECT r) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    BOOL RectInRegion(LPCRECT r) const;
};
