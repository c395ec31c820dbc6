#pragma once
// What the document needs of a view that shows one of its pages. The
// drawing view implements it beside CView; the document finds it among its
// views and leaves views without it alone.

#include "platform/core/Types.h"
#include "uitools/DoubleRect.h"

class CDataContainer;
class CEntity;
class CObList;
template <class BASE_CLASS, class TYPE>
class CTypedPtrList;
using CEntityList = CTypedPtrList<CObList, CEntity*>;

// The view's grid and origin, as a page or a symbol block keeps them.
struct KvViewGridState {
    int gridShow = 0;
    double pitchX = 0.0;
    double pitchY = 0.0;
    double binding = 0.0;
    int originMode = 0;
    double originX = 0.0;
    double originY = 0.0;
};

class CPageView {
public:
    virtual ~CPageView() = default;

    // The page the view shows.
    virtual int GetViewPageNo() const = 0;
    // A page renumbered: the view now shows newNumber.
    virtual void SetViewPageNo(int newNumber) = 0;
    // The page's container; NULL when the page left memory.
    virtual void SetViewPageData(CDataContainer* page) = 0;
    // The page's format from the application's format cache (NULL: none).
    virtual void SetViewFormatData(CDataContainer*) {}
    // Draws one entity with a drawing mode (-1 draws, 10 erases).
    virtual void DrawViewEntity(CEntity* entity, int mode) = 0;
    // Draws every entity on a layer, the page's and its format's, with a
    // colour code (-1 own colours, 10 erases): a layer switched on or off.
    virtual void DrawLayer(int, int) {}
    // Draws again what lies in a rectangle of the page (world units).
    virtual void RedrawViewArea(const CDoubleRect& area) = 0;
    // Marks the screen rectangle of a page rectangle for the next paint.
    virtual void InvalidateViewArea(const CDoubleRect& area) = 0;
    // Marks for the next paint the one rectangle that holds all the
    // entities put on the screen (a text's glyphs and grips included).
    virtual void InvalidateViewEntities(const CEntityList& entities);
    // Marks for the next paint the construction lines of the list's
    // imaginary entities: they run across the view, past the list's extent.
    virtual void InvalidateViewImaginaries(CEntityList&) {}
    // The view takes its page from the document again, reading it when it
    // is not in memory; NULL when the page cannot be had.
    virtual CDataContainer* FetchViewPage() { return nullptr; }
    // Writes the view's caption afresh (page name, modified mark).
    virtual void RefreshViewCaption() = 0;
    // The view's window procedure, reached at once.
    virtual LRESULT SendViewMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Queued for the view's window.
    virtual BOOL PostViewMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Paints the view's invalid part now.
    virtual void PaintViewNow() = 0;

    // The layer bar's flags for the page the view shows: the document sets
    // the layer's bit in the page's display, lock or print set and redraws
    // the layer in the page's views.
    void SetPageLayerDisplay(int layer, BOOL on);
    void SetPageLayerLock(int layer, BOOL on);
    void SetPageLayerPrint(int layer, BOOL on);

    // Nonzero when the page the view shows has unsaved changes.
    virtual int IsPageModified() const { return 0; }

    // What a save takes from the view. A view that keeps no grid answers
    // FALSE and the page keeps its own.
    virtual BOOL GetViewGridState(KvViewGridState&) const { return FALSE; }
    // Compares the page with its original drawing: nonzero when they differ.
    virtual int UpdateCircuitCompare() { return 0; }
    // Compares the page with its original drawing again and frames its
    // circuit blocks anew (after an undo or redo step of the page).
    virtual void DrawCircuitComparePage() {}
    // A symbol view checks its symbol before it is saved; FALSE refuses.
    virtual BOOL CheckSymbolBeforeSave() { return TRUE; }
    // The number the symbol shows in the view, and the one it was loaded
    // with (0: the view edits no library symbol).
    virtual int GetViewSymbolNumber() const { return 0; }
    virtual int GetLoadedSymbolNumber() const { return 0; }
    virtual void SetLoadedSymbolNumber(int) {}

protected:
    CPageView() = default;
    CPageView(const CPageView&) = default;
    CPageView& operator=(const CPageView&) = default;
};
