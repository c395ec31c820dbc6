/*
 * Routes the frame's requests to five exchangeable links, one for each subsystem, and supplies
 * their default behaviour. An accessor returns the installed link or else a static default object,
 * so callers always get a usable reference and need no null test. The setters store the pointer
 * that the accessors read on the next call. A few defaults differ from 0 because there 0 would
 * mean a refusal, a found item or a definite no.
 */
#include "app/FrameLinks.h"

#include "app/FrameMessages.h"

#include "platform/afx/ScrollView.h"

namespace {

template <typename Link>
Link*& InstalledFrameLinkOf()
{
    // Each Link type gets its own static pointer, as the template is instantiated once per type.
    // It is returned by reference so that the setters can assign through it.
    static Link* link = nullptr;
    return link;
}

template <typename Link>
Link& FrameLinkOrDefault()
{
    // Built on first use and kept, so a returned reference to the default stays valid when a link
    // is installed later.
    static Link fallback;
    Link* link = InstalledFrameLinkOf<Link>();
    return link != nullptr ? *link : fallback;
}

}  // namespace

// ---- the drawing view ----

BOOL CFrameViewLink::GetVisibleWorldRect(CView*, CDoubleRect&) { return FALSE; }
void CFrameViewLink::ZoomToWorldRect(CView*, const CDoubleRect&) {}
// A caller that divides by the length or uses it as a size has to allow for 0.
int CFrameViewLink::WorldLengthToDevice(CView*, double) { return 0; }
CPoint CFrameViewLink::WorldToDevicePoint(CView*, const CDoublePoint&) { return CPoint(0, 0); }

void CFrameViewLink::ScrollByPixels(CView* view, CSize delta)
{
    // A null view or one that does not scroll fails the cast, and nothing moves.
    if (auto* scrolling = dynamic_cast<CScrollView*>(view)) {
        CPoint position = scrolling->GetScrollPosition();
        // A positive delta raises the scroll position: from (100, 200), a delta of (0, -30)
        // scrolls to (100, 170).
        position.x += delta.cx;
        position.y += delta.cy;
        scrolling->ScrollToPosition(position);
    }
}

BOOL CFrameViewLink::IsCapturingKeys(CView*) { return FALSE; }
// FALSE keeps the usual questions when a view is closed.
BOOL CFrameViewLink::IsSkipSave(CView*) { return FALSE; }
CString CFrameViewLink::GetPageFormatPath(CView*) { return CString(); }
void CFrameViewLink::SetViewScale(CView*, double) {}
void CFrameViewLink::ShowSearchHit(CView*, int, void*) {}
void CFrameViewLink::BeginPaste(CView*, CObList*, const CDoublePoint&) {}

// ---- the command framework ----

void CFrameToolLink::CancelTool() {}
void CFrameToolLink::ClearSelection() {}
void CFrameToolLink::ClearCommandOwnerView() {}
void CFrameToolLink::ReleasePage(CDataContainer*) {}

// ---- the project tree ----

BOOL CFrameProjectLink::OpenWorkspace(const CString&) { return FALSE; }
void CFrameProjectLink::AddMissingWorkspace(const CString&) {}
BOOL CFrameProjectLink::AddToProjectBar(const CString&) { return FALSE; }
void CFrameProjectLink::RefreshProjectDrawing(const CString&) {}
void CFrameProjectLink::SaveForNextStart() {}
// 0 stands for no selected item, so it must be tested before it is used as a pointer.
DWORD_PTR CFrameProjectLink::GetSelectedItemData() { return 0; }
BOOL CFrameProjectLink::SelectTreeItem(const CString&, int) { return FALSE; }
// Answers 1, the value for a drawing without an item; 0 would claim that one was updated.
int CFrameProjectLink::UpdateItemCaption(const CString&, int, int) { return 1; }
// Emptied so that entries from an earlier call are not taken for the present tree.
void CFrameProjectLink::GetTopLevelItems(std::vector<KvProjectTopItem>& items) { items.clear(); }
// With no tree there is no window that could refuse, so the close counts as done.
BOOL CFrameProjectLink::CloseTreeItemWindows(int) { return TRUE; }

// ---- bars ----

void CFrameBarLink::SaveStyleValues() {}
void CFrameBarLink::StartInputTimers() {}
void CFrameBarLink::ClearTextHistory() {}
CWnd* CFrameBarLink::GetInputStrip() { return nullptr; }
CWnd* CFrameBarLink::GetSymbolBar() { return nullptr; }
CString CFrameBarLink::GetSymbolLibraryName() { return CString(); }
int CFrameBarLink::GetSymbolFilter(CString& text)
{
    // The text is cleared as well, so type 0 does not come back with the caller's old text.
    text.Empty();
    return 0;
}
BOOL CFrameBarLink::SetCurrentSymbolNumber(int) { return FALSE; }
// 255 is the answer for a face that is not listed; 0 would be a real character set, ANSI.
int CFrameBarLink::GetFontCharset(const CString&) { return 255; }
void CFrameBarLink::ReflowUserBar(CWnd*) {}
void CFrameBarLink::InvalidateLayerBar() {}

// ---- page operations of documents ----

BOOL CFrameDocumentLink::QuerySavePage(CDocument*, int) { return TRUE; }
int CFrameDocumentLink::ApplyTexts(CDocument*, CObList*, int, const CString&, int) { return 0; }
int CFrameDocumentLink::ScanPages(CDocument*, int, int) { return 0; }
// Null here means that nothing was replaced; callers must test it before use.
void* CFrameDocumentLink::ReplaceSymbol(CDocument*, int, void*, int, int) { return nullptr; }
int CFrameDocumentLink::ReplacePage(CDocument*, int, int) { return 0; }
void CFrameDocumentLink::ReloadAllViews(CDocument*) {}
void CFrameDocumentLink::CopyOleItems(CDocument*, CView*) {}
// FALSE reports a failed move, so the caller must go on using the old path.
BOOL CFrameDocumentLink::RenameFile(CDocument*, const CString&) { return FALSE; }
void CFrameDocumentLink::SetCurrentSearchHit(CDocument*, void*) {}
void CFrameDocumentLink::ShowPageArea(CDocument*, void*) {}
void CFrameDocumentLink::ExpandComments(CDocument*, int, int, int) {}
LRESULT CFrameDocumentLink::ReplaceText(CDocument*, void*, wchar_t*) { return 0; }
LRESULT CFrameDocumentLink::CleanSymbolAttributes(CDocument*, int, CObList*) { return 0; }
// Reports that no file was written, which holds as the default does not touch the path.
BOOL CFrameDocumentLink::WriteWireNumberList(CDocument*, const CString&, int) { return FALSE; }
LRESULT CFrameDocumentLink::ComplexSearch(CDocument*, void*) { return 0; }
void CFrameDocumentLink::PrintPages(CDocument*, const WORD*) {}
// Answers 1 because the default cannot look at the pages: 0 would state that the range has no such
// page.
int CFrameDocumentLink::HasPageTypeInRange(CDocument*, int, const CString&) { return 1; }
int CFrameDocumentLink::IsAreaInOptionMap(CDocument*, void*) { return 0; }
void CFrameDocumentLink::ApplyOldFormatOption(CDocument*, int) {}
void CFrameDocumentLink::ReloadPageInfo(CDocument*, BOOL) {}
void* CFrameDocumentLink::GetReferenceList(CDocument*) { return nullptr; }
void CFrameDocumentLink::SetComparisonItem(CDocument*, const KvComparisonItem&, BOOL) {}
BOOL CFrameDocumentLink::HasComparisonItem(CDocument*) { return FALSE; }
void CFrameDocumentLink::ClearComparisonItem(CDocument*) {}

// The link is looked up at each call. A reference kept across a setter call still points to the
// former link, so fetch it anew instead of storing it.
CFrameViewLink& KvFrameViewLink() { return FrameLinkOrDefault<CFrameViewLink>(); }
CFrameToolLink& KvFrameToolLink() { return FrameLinkOrDefault<CFrameToolLink>(); }
CFrameProjectLink& KvFrameProjectLink() { return FrameLinkOrDefault<CFrameProjectLink>(); }
CFrameBarLink& KvFrameBarLink() { return FrameLinkOrDefault<CFrameBarLink>(); }
CFrameDocumentLink& KvFrameDocumentLink() { return FrameLinkOrDefault<CFrameDocumentLink>(); }
// Only the pointer is stored, and an earlier link is neither deleted nor told. The owner has to
// pass nullptr before it destroys an installed link, or the accessor would return a dead object.
void KvSetFrameViewLink(CFrameViewLink* link) { InstalledFrameLinkOf<CFrameViewLink>() = link; }
void KvSetFrameToolLink(CFrameToolLink* link) { InstalledFrameLinkOf<CFrameToolLink>() = link; }
void KvSetFrameProjectLink(CFrameProjectLink* link) { InstalledFrameLinkOf<CFrameProjectLink>() = link; }
void KvSetFrameBarLink(CFrameBarLink* link) { InstalledFrameLinkOf<CFrameBarLink>() = link; }
void KvSetFrameDocumentLink(CFrameDocumentLink* link) { InstalledFrameLinkOf<CFrameDocumentLink>() = link; }

