/*
 * Feeds a renderer fixed answers through the CRenderViewSource interface and records what it asks
 * to have repainted. Tests set the public fields before drawing, since the getters read them at
 * each call, and read the invalidation vectors afterwards. World y grows upwards from 0 to 2970. A
 * test that wants another scale has to change the pixel sizes in wofp together with the client
 * rectangle.
 */
#pragma once
// A stand-in drawing view for renderer tests: a transform, a page record
// and the invalidations the renderer asks for, kept for reading back.

#include "document/DataContainer.h"
#include "outside/flatten/PageInfo.h"
#include "platform/gdi/Rgn.h"
#include "render/RenderViewSource.h"

#include <vector>

struct KvRenderTestView : CRenderViewSource {
    WofP wofp;
    double paperWidth = 4200.0;
    double paperHeight = 2970.0;
    CDoublePoint origin;
    CPageInfo page;
    CDataContainer container;
    bool hasPage = true;
    CRect client{0, 0, 420, 297};
    CPoint scroll{0, 0};
    int documentKind = 1;
    BOOL oldVersion = FALSE;
    BOOL preview = FALSE;
    BOOL centringOff = FALSE;
    CPoint centring{0, 0};
    CLentraxDoc* document = nullptr;
    int pageNumber = 1;
    std::vector<RECT> invalidRects;
    std::vector<RECT> invalidRegionBoxes;
    std::vector<std::vector<CPoint>> regionProbes;  // filled by the tests that ask

    // A page of 4200 x 2970 units shown on 420 x 297 pixels: 0.1 pixel a unit.
    KvRenderTestView()
    {
        wofp.cx = wofp.vx = 420;
        wofp.cy = wofp.vy = 297;
        wofp.left = 0.0;
        wofp.right = 4200.0;
        wofp.bottom = 0.0;
        wofp.top = 2970.0;
    }

    WofP* GetRenderWofP() override { return &wofp; }
    double GetRenderPaperWidth() const override { return paperWidth; }
    double GetRenderPaperHeight() const override { return paperHeight; }
    CDoublePoint GetRenderUserOrigin() const override { return origin; }
    CDataContainer* GetRenderPage() const override
    {
        // Clearing hasPage gives the renderer a view without a page container; the page record is
        // still handed out. The cast is needed because a const getter returns a pointer to
        // non-const.
        return hasPage ? const_cast<CDataContainer*>(&container) : nullptr;
    }
    CPageInfo* GetRenderPageRecord() const override { return const_cast<CPageInfo*>(&page); }
    int GetRenderPageNumber() const override { return pageNumber; }
    CLentraxDoc* GetRenderDocument() const override { return document; }
    void GetRenderClientRect(CRect& rect) const override { rect = client; }
    CPoint GetScrollOrigin() const override { return scroll; }
    CWnd* GetRenderWnd() override { return nullptr; }
    int GetRenderDocumentKind() override { return documentKind; }
    BOOL IsOldVersionDocument() const override { return oldVersion; }
    BOOL IsRenderPreview() const override { return preview; }
    BOOL IsRenderCentringOff() const override { return centringOff; }
    CPoint GetRenderCentringOffset() const override { return centring; }
    void InvalidateRenderRgn(CRgn* region, BOOL) override
    {
        // The box and the probe hits are copied out at once, so nothing here depends on the region
        // after the call.
        RECT box{};
        region->GetRgnBox(&box);
        invalidRegionBoxes.push_back(box);
        std::vector<CPoint> inside;
        for (const CPoint& p : probes)
            if (region->PtInRegion(p))
                inside.push_back(p);
        // An entry is added even when no probe lies inside, so index i here belongs to index i of
        // invalidRegionBoxes.
        regionProbes.push_back(inside);
    }
    void InvalidateRenderRect(const RECT* rect, BOOL) override { invalidRects.push_back(*rect); }

    std::vector<CPoint> probes;  // points tested against each invalidated region
};

#include <ostream>

// Google Test uses these operators to print the values in failure messages; inline lets several
// test files include the header.
inline std::ostream& operator<<(std::ostream& os, const CRect& r)
{
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline std::ostream& operator<<(std::ostream& os, const CPoint& p)
{
    return os << "(" << p.x << ", " << p.y << ")";
}
