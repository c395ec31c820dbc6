#pragma once
// What a renderer built from a view reads of that view. The drawing view
// implements it; the renderer keeps no other tie to the view, so render/
// never links view/. Every answer is read once, when the renderer is built,
// except the invalidations and the queries named "at draw time".

#include "outside/entcore/WofP.h"
#include "platform/core/Point.h"
#include "platform/core/Rect.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

class CBitmap;
class CDataContainer;
class CLentraxDoc;
class CObList;
class CPageInfo;
class CRgn;
class CWnd;

class CRenderViewSource {
public:
    virtual ~CRenderViewSource() = default;

    // ---- Read at construction ----
    // The view's own window-of-page transform; the renderer keeps the pointer.
    virtual WofP* GetRenderWofP() = 0;
    // Paper size of the page shown, world units (0.1 mm).
    virtual double GetRenderPaperWidth() const = 0;
    virtual double GetRenderPaperHeight() const = 0;
    // The user origin added to world points before they are converted.
    virtual CDoublePoint GetRenderUserOrigin() const = 0;
    // The page shown (null when the view has no page) and its record.
    virtual CDataContainer* GetRenderPage() const = 0;
    virtual CPageInfo* GetRenderPageRecord() const = 0;
    // The page's number in its document (for the connection search).
    virtual int GetRenderPageNumber() const = 0;
    // The page's option-area list; null when it has none.
    virtual CObList* GetRenderOptionAreas() const { return nullptr; }
    // The view's document; null when it has none.
    virtual CLentraxDoc* GetRenderDocument() const = 0;
    // The client rectangle, in client coordinates.
    virtual void GetRenderClientRect(CRect& rect) const = 0;
    // The scroll position (the view's GetScrollOrigin).
    virtual CPoint GetScrollOrigin() const = 0;
    // The view's window: owner of invalidations and of styled-arc clipping.
    virtual CWnd* GetRenderWnd() = 0;
    // The answer to the view message 32990: 1 drawing, 3 format, 4 symbol,
    // 5 sign-symbol library, 6 embedded symbol, 7 embedded format.
    virtual int GetRenderDocumentKind() = 0;

    // ---- Asked at draw time ----
    // A document of the old version: auto-cut lines are drawn whole.
    virtual BOOL IsOldVersionDocument() const { return FALSE; }
    // Preview mode: converted points are shifted by the centring offset
    // unless centring is off.
    virtual BOOL IsRenderPreview() const { return FALSE; }
    virtual BOOL IsRenderCentringOff() const { return FALSE; }
    virtual CPoint GetRenderCentringOffset() const { return CPoint(0, 0); }
    // Scrolled pixels to client pixels (the view's ScrolledToClient).
    virtual void ScrolledToClient(CPoint& point) const { point -= GetScrollOrigin(); }
    // A view that only shows (no marks of editing).
    virtual BOOL IsRenderOutputOnly() const { return FALSE; }
    // Whether a world rectangle of the page lies in one of its option areas.
    virtual BOOL IsRectInOptionArea(const CDoubleRect&) const { return FALSE; }
    // A drawing of the expanded versions (9 and 10): its symbols carry their
    // own definitions (the view message 33805).
    virtual BOOL IsRenderExpandedDrawing() { return FALSE; }
    // Invalidates the connection crosses of a symbol's connection points
    // (the view message 33000); nothing while a symbol-attribute dialog is open.
    virtual void InvalidateRenderConnectCrosses(CObList*) {}
    // The view's page bitmap (null when it keeps none) and where the
    // background drawn into it was scrolled to.
    virtual CBitmap* GetRenderPageBitmap() { return nullptr; }
    virtual void SetRenderBitmapScroll(CPoint) {}
    // Invalidations in client coordinates; the region stays the caller's.
    virtual void InvalidateRenderRgn(CRgn* region, BOOL erase) = 0;
    virtual void InvalidateRenderRect(const RECT* rect, BOOL erase) = 0;
};
