/*
 * Decides which view shows a search hit or a compared page and brings it to the front. Both look
 * for a view of the page in the document and have the application open the page when none is
 * found; a hit is then zoomed or scrolled to, while a compared page is only activated. The
 * document holds the current hit, which also tells the next call where the old mark is.
 */
#include "app/SearchHitDisplay.h"

#include "app/LentraxApp.h"
#include "document/LentraxDoc.h"
#include "files/DrawingScans.h"
#include "platform/afx/MDIChildWnd.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"
#include "view/ViewMessages.h"


namespace {

CLentraxView* ViewOfPage(CLentraxDoc& doc, int page)
{
    for (POSITION pos = doc.GetFirstViewPosition(); pos != nullptr;) {
        auto* view = dynamic_cast<CLentraxView*>(doc.GetNextView(pos));
        if (view != nullptr && view->m_nPage == page)
            return view;
    }
    return nullptr;
}

// The view's window comes up; the frame hears of a page that became active.
void BringUp(CLentraxApp& app, CLentraxView& view)
{
    // Read before MDIActivate, which can change the active view; the main window is told only when
    // the page was not active already.
    const bool wasActive = app.GetActiveView() == &view;
    if (auto* child = dynamic_cast<CMDIChildWnd*>(view.GetParentFrame())) {
        if (child->IsIconic())
            child->ShowWindow(SW_RESTORE);
        child->MDIActivate();
    }
    if (!wasActive && app.m_pMainWnd != nullptr)
        app.m_pMainWnd->SendMessage(FM_ACTIVE_PAGE, reinterpret_cast<WPARAM>(view.GetDocument()),
                                    static_cast<LPARAM>(view.m_nPage));
}

// The page's view, the page opened for it when none shows it.
CLentraxView* ViewShowing(CLentraxApp& app, CLentraxDoc& doc, int page, BOOL newWindow)
{
    if (CLentraxView* view = ViewOfPage(doc, page))
        return view;
    if (!app.OpenDrawingAtPage(doc.GetPathName(), page, nullptr, SW_SHOWNORMAL, nullptr, newWindow, nullptr))
        return nullptr;
    return ViewOfPage(doc, page);
}

}  // namespace

const CTextSearch* KvCurrentSearchHit(const CLentraxDoc& doc)
{
    return static_cast<const CTextSearch*>(doc.m_pCurrentSearchHit.get());
}

void KvSetCurrentSearchHit(CLentraxApp& app, CLentraxDoc& doc, const CTextSearch* hit)
{
    if (const CTextSearch* old = KvCurrentSearchHit(doc)) {
        if (CLentraxView* view = ViewOfPage(doc, old->m_nPage))
            view->HideLocationMark(TRUE);
    }
    if (hit == nullptr) {
        doc.m_pCurrentSearchHit.reset();
        return;
    }
    auto copy = std::make_shared<const CTextSearch>(*hit);
    // hit may point at the document's own current hit, which the next assignment can free, so it
    // is turned to the copy first and stays valid below.
    hit = copy.get();
    doc.m_pCurrentSearchHit = std::move(copy);
    // Taken before ViewShowing and BringUp can change the active view: the zoom box is worked out
    // from the area visible before the jump.
    auto* before = dynamic_cast<CLentraxView*>(app.GetActiveView());
    CLentraxView* view = ViewShowing(app, doc, hit->m_nPage, TRUE);
    if (view == nullptr)
        return;
    BringUp(app, *view);
    if (TheProgramSettings().jump.expand) {
        CDoubleRect visible;
        const CDoubleRect* kept = nullptr;
        if (before != nullptr) {
            before->GetVisibleWorldRect(visible);
            kept = &visible;
        }
        const CDoubleRect box =
            CDrawingScans::HitZoomBox(hit->m_ptPos, TheProgramSettings().disp.keepZoomRatio, kept);
        view->ZoomToWorldRect(&box, FALSE, TRUE);
    } else if (!view->ScrollToShowPoint(hit->m_ptPos)) {
        view->Invalidate(TRUE);
    }
}

void KvShowComparePage(CLentraxApp& app, CLentraxDoc& doc, int page, const CString& path)
{
    doc.m_nCurrentComparePage = page;
    if (page <= 0)
        return;
    CLentraxView* view = ViewOfPage(doc, page);
    // The page number alone is not enough: the view belongs to doc, so page 3 of another path must
    // be opened even if doc shows its own page 3.
    if (view == nullptr || doc.GetPathName().CompareNoCase(path) != 0) {
        app.OpenDrawingAtPage(path, page);
        return;
    }
    BringUp(app, *view);
}
