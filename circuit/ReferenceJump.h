#pragma once
// Bringing the place of a cross-reference entry into view: the view of its
// page comes forward, zooms (setting JUMP/EXPAND) or scrolls to it and
// marks it; a page no view shows is opened first, through the program's
// jump host (CONFIG/REPLACECONTENTS decides how).

#include "common/HookInterface.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoubleRect.h"

class CLentraxDoc;
class CLentraxView;
class CListCtrl;
class CReference;

// What the jump needs of the application and its main frame. The default
// opens nothing.
class CReferenceJumpHost : public CHookInterface {
public:
    // The main frame's active drawing view, null when none.
    virtual CLentraxView* ActiveChildView();
    // The view's child frame comes forward.
    virtual void ActivateViewFrame(CLentraxView* view);
    // The main frame hears that the view's page became the active one.
    virtual void NotifyPageActivated(CLentraxView* view);
    // Opens the drawing at the page: mode 1 with the area to show, 0
    // without; last: the program's last open of a series.
    virtual BOOL OpenDrawingAtPage(const CString& /*path*/, int /*page*/, int /*mode*/, const CDoubleRect* /*area*/,
                                   BOOL /*last*/)
    {
        return FALSE;
    }
    // Where the next view of the page marks a place.
    virtual void SetJumpTarget(const CDoublePoint& /*point*/, int /*symbolNumber*/) {}
};

CReferenceJumpHost& TheReferenceJumpHost();
// The caller keeps ownership; nullptr restores the default.
void SetReferenceJumpHost(CReferenceJumpHost* host);

// Brings page n's entry into view; 0.
int KvJumpToReference(CLentraxDoc& doc, int page, const CReference& entry);
// The active view's jump to the entry (its page shown, the place marked,
// the scale kept); nothing without an active view of doc.
void KvJumpActiveViewToReference(CLentraxDoc* doc, const CReference& entry);
// Brings into view the entry that row of a result list carries as its item
// data; nothing without a drawing, such a row or an entry with a page.
void KvJumpToListedReference(CLentraxDoc* doc, const CListCtrl& list, int row);
