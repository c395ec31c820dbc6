/*
 * Brings the view that shows a cross-reference entry forward and marks the entry's place, having
 * the page opened when no view shows it. The main frame is reached through one installed host
 * object, with a default host standing in when none is set. KvJumpToReference works on a given
 * document and page, while the list jump goes through the active-view jump, which leaves the
 * movement to the view itself. Only the pointer of an installed host is kept, so it must live
 * until it is replaced.
 */
#include "circuit/ReferenceJump.h"

#include "document/LentraxDoc.h"
#include "document/Reference.h"
#include "platform/afx/MDIFrameWnd.h"
#include "platform/afx/WinApp.h"
#include "platform/win/ListCtrl.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"
#include "view/ViewMessages.h"
#include "view/ViewState.h"

#include <cmath>

namespace {

CReferenceJumpHost*& InstalledJumpHost()
{
    static CReferenceJumpHost* host = nullptr;
    return host;
}

// The first view of the document that shows the page.
CLentraxView* FirstViewOfPage(CLentraxDoc& doc, int page)
{
    for (POSITION pos = doc.GetFirstViewPosition(); pos;) {
        auto* view = dynamic_cast<CLentraxView*>(doc.GetNextView(pos));
        if (view != nullptr && view->m_nPage == page)
            return view;
    }
    return nullptr;
}

}  // namespace

CLentraxView* CReferenceJumpHost::ActiveChildView() { return TheViewState().activeView; }

void CReferenceJumpHost::ActivateViewFrame(CLentraxView* view)
{
    CFrameWnd* frame = view != nullptr ? view->GetParentFrame() : nullptr;
    if (frame == nullptr)
        return;
    if (frame->IsIconic())
        frame->ShowWindow(SW_RESTORE);
    if (auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()); main != nullptr)
        main->MDIActivate(frame);
}

void CReferenceJumpHost::NotifyPageActivated(CLentraxView* view)
{
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && view != nullptr)
        main->SendMessage(FM_ACTIVE_PAGE, reinterpret_cast<WPARAM>(view->m_pPage), view->m_nPage);
}

CReferenceJumpHost& TheReferenceJumpHost()
{
    static CReferenceJumpHost fallback;
    return InstalledJumpHost() != nullptr ? *InstalledJumpHost() : fallback;
}

void SetReferenceJumpHost(CReferenceJumpHost* host) { InstalledJumpHost() = host; }

int KvJumpToReference(CLentraxDoc& doc, int page, const CReference& entry)
{
    CReferenceJumpHost& host = TheReferenceJumpHost();
    // Taken before anything is opened, because opening a page can change the active view. With no
    // active view and no view of the page, both sides are null and this is FALSE.
    const BOOL fromElsewhere = host.ActiveChildView() != FirstViewOfPage(doc, page);
    const CDoublePoint at = entry.Position;
    const double x = std::trunc(at.x);
    const double y = std::trunc(at.y);
    // A square of 1400 units around the place, its fraction cut off: x 1234.8 becomes 1234 and
    // spans 534 to 1934.
    const CDoubleRect area(x - 700, y - 700, x + 700, y + 700);
    const BOOL expand = TheProgramSettings().jump.expand != 0;
    const int symbol = entry.SymbolNumber;

    auto show = [&](CLentraxView* view) {
        host.ActivateViewFrame(view);
        if (fromElsewhere)
            host.NotifyPageActivated(view);
        if (expand)
            view->ZoomToWorldRect(&area, FALSE, TRUE);
        else
            view->ScrollToShowPoint(at);
        view->ShowLocationMark(at, symbol);
    };

    const BOOL loaded = doc.GetPageData(page) != nullptr;
    // A view counts only while the page's data is loaded; otherwise the page goes to the host to
    // be opened.
    if (CLentraxView* view = loaded ? FirstViewOfPage(doc, page) : nullptr) {
        show(view);
        return 0;
    }
    const CString path = doc.GetPathName();
    if (TheProgramSettings().config.replacecontents != 0) {
        host.OpenDrawingAtPage(path, page, 0, nullptr, FALSE);
        if (CLentraxView* view = FirstViewOfPage(doc, page))
            show(view);
        return 0;
    }
    // Must come before the open, so that the next view of the page finds the place to mark.
    host.SetJumpTarget(at, symbol);
    // A loaded page without a view, or a zooming jump, hands the area to the host; this branch
    // does not scroll or mark.
    if (loaded || expand) {
        host.OpenDrawingAtPage(path, page, 1, &area, TRUE);
        if (!loaded && fromElsewhere)
            if (CLentraxView* view = FirstViewOfPage(doc, page))
                host.NotifyPageActivated(view);
        return 0;
    }
    host.OpenDrawingAtPage(path, page, 0, nullptr, TRUE);
    if (CLentraxView* view = FirstViewOfPage(doc, page)) {
        if (fromElsewhere)
            host.NotifyPageActivated(view);
        view->ScrollToShowPoint(at);
        view->ShowLocationMark(at, symbol);
    }
    return 0;
}

void KvJumpActiveViewToReference(CLentraxDoc* doc, const CReference& entry)
{
    CLentraxView* view = TheReferenceJumpHost().ActiveChildView();
    // The active view jumps within its own drawing: a list of another
    // drawing would send it to a page of the wrong file.
    if (view == nullptr || entry.Page == 0 || (doc != nullptr && view->GetDocument() != doc))
        return;
    CLentraxView::LocationHit hit;
    hit.symbolNo = entry.SymbolNumber;
    hit.point = entry.Position;
    hit.page = entry.Page;
    view->JumpToLocation(&hit);
}

void KvJumpToListedReference(CLentraxDoc* doc, const CListCtrl& list, int row)
{
    if (row < 0 || row >= list.GetItemCount() || doc == nullptr)
        return;
    // The item data must point to an entry that is still alive; a row whose data is zero is
    // ignored.
    const auto* ref = reinterpret_cast<const CReference*>(list.GetItemData(row));
    if (ref == nullptr)
        return;
    KvJumpActiveViewToReference(doc, *ref);
}
