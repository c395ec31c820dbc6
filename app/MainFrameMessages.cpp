// The main frame's private messages: what views, tools, bars and dialogs
// ask of the frame by number, and what they announce to it.

#include "app/AppFrameLink.h"
#include "app/ChildFrame.h"
#include "app/FrameFileKind.h"
#include "app/FrameLinks.h"
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "view/MapWindow.h"
#include "view/ViewHost.h"
#include "app/MainFrameServices.h"
#include "circuit/CircuitCheckDialog.h"
#include "circuit/CoilReferenceSheet.h"
#include "circuit/ReferenceWindows.h"
#include "circuit/SingleCircuitCheckDialog.h"
#include "files/CreateProjectDialog.h"
#include "document/FileInfomation.h"
#include "commands/CommandMessages.h"
#include "common/EntityCopy.h"
#include "common/LayerColors.h"
#include "common/NumberText.h"
#include "common/PageGrid.h"
#include "document/DocumentMessages.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "outside/entcore/Entity.h"
#include "outside/flatten/DataMemConv.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/ScrollView.h"
#include "platform/afx/ToolBar.h"
#include "platform/afx/View.h"
#include "platform/core/files/FileSystem.h"
#include "platform/win/Help.h"
#include "platform/win/Menu.h"
#include "platform/win/ToolBarCtrl.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "settings/LayerTable.h"
#include "tools/TextInputAnswers.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {
// Answers the messages by which views, bars, tools and dialogs question or notify the main frame.
// Queries read the active view, its page or its document and often return the address of live data
// instead of a copy. Notices go the other way: the handlers walk the open documents and their
// views, or pass the work to one of the link objects. Senders pack pointers into the message
// parameters, so the handlers test for null before casting and dereferencing. Layer changes run in
// both directions, from page to frame on activation and from frame to page after an edit. The
// comparison handlers open, tile and position two drawings.
constexpr UINT kFileDoesNotExistText = 25581;  // the missing-workspace notice

// Counts the terminator, so at most 259 characters of text are delivered.
constexpr int kCallerBufferChars = 260;
constexpr UINT IDS_TERMINALBOX_READ_FAILED = 24957;
const wchar_t kDecisionSection[] = L"Decision";

// A caller's buffer of 260 characters: the text cut to fit, always ended.
void CopyToCallerBuffer(WPARAM buffer, const CString& text)
{
    if (buffer == 0)
        return;
    auto* out = reinterpret_cast<wchar_t*>(buffer);
    // wcsncpy writes no terminator when the text fills the count, hence the next line. For shorter
    // text it pads the remainder with zeros, so the buffer must really have room for 260
    // characters even if the text has five.
    std::wcsncpy(out, text.GetString(), kCallerBufferChars - 1);
    out[kCallerBufferChars - 1] = L'\0';
}

// Looks at the first registered template alone. Documents of a further template would not be found
// by OpenLentraxDocs.
CDocTemplate* FirstTemplate()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return nullptr;
    POSITION pos = app->GetFirstDocTemplatePosition();
    return pos != nullptr ? app->GetNextDocTemplate(pos) : nullptr;
}

// The list is a snapshot, so callers may close documents while they loop over it. The pointers are
// not kept up to date: after a close, an entry may refer to a deleted document.
std::vector<CLentraxDoc*> OpenLentraxDocs()
{
    std::vector<CLentraxDoc*> docs;
    if (CDocTemplate* tmpl = FirstTemplate()) {
        for (POSITION pos = tmpl->GetFirstDocPosition(); pos != nullptr;) {
            if (auto* doc = dynamic_cast<CLentraxDoc*>(tmpl->GetNextDoc(pos)))
                docs.push_back(doc);
        }
    }
    return docs;
}

// The document must not be null. As with the document list, the views are collected first, so a
// change to the document's view list does not upset a caller's loop.
std::vector<CView*> ViewsOf(CDocument* doc)
{
    std::vector<CView*> views;
    for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;)
        views.push_back(doc->GetNextView(pos));
    return views;
}

// The set is an array of 32-bit words with the lowest layer in the lowest bit. Layer 37 is bit 5
// of word 1, and layer 255 is bit 31 of word 7. No range check is made, so callers keep the number
// within 0 to 255.
BOOL BitOf(const DWORD* set, int layer) { return (set[layer / 32] >> (layer % 32)) & 1u ? TRUE : FALSE; }

// The colour table on a list of entities (ApplyIndexedValues); TRUE when
// an entity took a colour.
BOOL ApplyLayerColours(CEntityList* list, const int* colours)
{
    return list != nullptr && ApplyIndexedValues(*list, colours) > 0 ? TRUE : FALSE;
}


}  // namespace

// ---- helpers of the handlers ----

CLentraxDoc* CMainFrame::ActiveDrawing() const
{
    // Documents of kind 1 pass; other kinds, such as the symbol pages that OnGetDisplayLayers
    // accepts, give null. Handlers built on this therefore ignore them.
    auto* doc = dynamic_cast<CLentraxDoc*>(GetActiveDrawingDoc());
    return doc != nullptr && doc->m_nDocKind == 1 ? doc : nullptr;
}

void CMainFrame::SetActivePageLayer(CLayerTable* layer, int which)
{
    auto* view = dynamic_cast<CPageView*>(GetActiveChildView());
    if (layer == nullptr || view == nullptr)
        return;
    const int number = layer->GetLayerNo();
    // The selector comes from the three change handlers: 0 for display, 1 for lock, 2 for print.
    // Other values would fall into the print branch as well.
    switch (which) {
    case 0:
        view->SetPageLayerDisplay(number, layer->IsDisplayed());
        break;
    case 1:
        view->SetPageLayerLock(number, layer->IsLocked());
        break;
    default:
        view->SetPageLayerPrint(number, layer->IsPrinted());
        break;
    }
}

// TRUE means that WM_CLOSE was sent, not that the window has gone; a window may refuse to close.
BOOL CMainFrame::CloseWindowOf(CWnd* window)
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return FALSE;
    window->SendMessage(WM_CLOSE);
    return TRUE;
}

void CMainFrame::CloseViewsOf(CDocument* doc)
{
    // Closing the last window deletes the document, so the frames are
    // taken first.
    std::vector<HWND> frames;
    // Handles are kept instead of pointers because a handle can still be tested after its window
    // has been destroyed. If two views share a frame, its handle is listed twice.
    for (CView* view : ViewsOf(doc)) {
        if (CFrameWnd* frame = view->GetParentFrame())
            frames.push_back(frame->GetSafeHwnd());
    }
    for (HWND frame : frames) {
        // Skips a frame that went away with an earlier one, or the second entry of a shared frame.
        if (::IsWindow(frame))
            CloseWindowOf(CWnd::FromHandle(frame));
    }
}

// ---- Table 1: queries ----

LRESULT CMainFrame::OnGetActiveView(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(GetActiveChildView()); }

LRESULT CMainFrame::OnGetInputStrip(WPARAM, LPARAM)
{
    // The strip is the status bar's own.
    return reinterpret_cast<LRESULT>(&m_wndStatusBar.m_wndInput);
}

LRESULT CMainFrame::OnGetLayerEntry(WPARAM wParam, LPARAM)
{
    // wParam is unsigned, so this one comparison also turns away negative numbers. It has to come
    // before the cast to int, which could otherwise bring a huge value back into range.
    return wParam > 255 ? 0 : reinterpret_cast<LRESULT>(GetLayerTableAt(static_cast<int>(wParam)));
}

LRESULT CMainFrame::OnIsAppForeground(WPARAM, LPARAM)
{
    return KvFrameInFrontAnswer(m_hWnd);
}

LRESULT CMainFrame::OnGetPlcType(WPARAM, LPARAM)
{
    CLentraxDoc* doc = ActiveDrawing();
    return doc != nullptr ? static_cast<LRESULT>(doc->m_ZbnHeader.plcType) : 0;
}

LRESULT CMainFrame::OnGetPageKind(WPARAM, LPARAM)
{
    // ActiveDrawing serves as a filter on the document kind; the page itself comes from the active
    // view.
    if (ActiveDrawing() == nullptr)
        return 0;
    CDataContainer* page = ViewPageData(GetActiveChildView());
    return page != nullptr ? static_cast<LRESULT>(page->m_PageInfo.pageKind) : 0;
}

LRESULT CMainFrame::OnGetDisplayLayers(WPARAM, LPARAM)
{
    auto* doc = dynamic_cast<CLentraxDoc*>(GetActiveDrawingDoc());
    if (doc == nullptr || (doc->m_nDocKind != 1 && doc->m_nDocKind != 4 && doc->m_nDocKind != 5))
        return 0;
    // Symbol and sign-symbol pages keep their display set in the page
    // record too: their headers here carry none.
    CDataContainer* page = ViewPageData(GetActiveChildView());
    // This is the address of the page's own bits. The receiver sees later changes and must not
    // keep the pointer beyond the life of the page.
    return page != nullptr ? reinterpret_cast<LRESULT>(page->m_PageInfo.m_dwLayerDisp) : 0;
}

LRESULT CMainFrame::OnGetActiveDocPath(WPARAM wParam, LPARAM lParam)
{
    CView* view = GetActiveChildView();
    // The same message is passed down with its parameters unchanged, so the view does the
    // answering. Without a view the answer is 0.
    return view != nullptr ? view->SendMessage(FM_GETACTIVEDOCPATH, wParam, lParam) : 0;
}

LRESULT CMainFrame::OnGetDrawingHeader(WPARAM, LPARAM)
{
    CLentraxDoc* doc = ActiveDrawing();
    // Points into the open document, so the answer stays valid just as long as that document
    // exists.
    return doc != nullptr ? reinterpret_cast<LRESULT>(&doc->m_ZbnHeader) : 0;
}

LRESULT CMainFrame::OnIsViewCapturingKeys(WPARAM, LPARAM)
{
    CView* view = GetActiveChildView();
    return view != nullptr && KvFrameViewLink().IsCapturingKeys(view) ? 1 : 0;
}

LRESULT CMainFrame::OnIsNewestFormat(WPARAM, LPARAM)
{
    CView* view = GetActiveChildView();
    return view != nullptr && view->SendMessage(VM_ISNEWESTFORMAT) != 0 ? 1 : 0;
}

LRESULT CMainFrame::OnIsFocusInToolWindow(WPARAM, LPARAM)
{
    // The windows are asked in this sequence, and the first that has the focus ends the search. A
    // new tool dialog has to be added here to be noticed.
    static const ToolDialog order[] = {kCircuitCheck,  kCircuitCheck2,      kCoilRefSheet,  kConnectorList,
                                       kSearch,        kSearchReplace,      kSearchReplaceX, kSearchDeviceWireNb,
                                       kReflistSearch, kDeviceCompare,      kFreeDrawCompare};
    const HWND focus = ::GetFocus();
    for (ToolDialog which : order) {
        // The Search and Reference window is held with the reference list.
        CWnd* dialog = which == kReflistSearch ? m_pRefPopup2 : m_pToolDialogs[which];
        // Hidden dialogs are passed over, so a window that was created but is not showing does not
        // count.
        if (dialog == nullptr || dialog->GetSafeHwnd() == nullptr || !dialog->IsWindowVisible())
            continue;
        // The circuit check windows, the coil reference sheet and the Search and
        // Reference window say themselves where their focus lies.
        if (const auto* check = dynamic_cast<const CCircuitCheckDialog*>(dialog)) {
            if (check->HasFocusWithin())
                return 1;
        } else if (const auto* check2 = dynamic_cast<const CCircuitCheckDialog2*>(dialog)) {
            if (check2->HasFocusWithin())
                return 1;
        } else if (const auto* sheet = dynamic_cast<const CCoilRefSheet*>(dialog)) {
            if (sheet->HasFocusWithin())
                return 1;
        } else if (const auto* search = dynamic_cast<const CReflistSearchDialog*>(dialog)) {
            if (search->HasFocusWithin())
                return 1;
        } else if (focus != nullptr && (focus == dialog->GetSafeHwnd() || ::IsChild(dialog->GetSafeHwnd(), focus))) {
            // IsChild also accepts deeper descendants, so the focus may lie in an edit field
            // inside a group within the dialog.
            return 1;
        }
    }
    // Here the focus is not asked of the system. The flag set by OnSetToolWindowFocus and
    // OnSetToolWindow decides, provided the window exists and is visible.
    if (m_pToolWindow != nullptr && m_pToolWindow->GetSafeHwnd() != nullptr && m_pToolWindow->IsWindowVisible() &&
        m_bToolWindowFocus)
        return 1;
    return 0;
}

LRESULT CMainFrame::OnIsPagePreviewOpen(WPARAM, LPARAM) { return m_pPagePreview != nullptr ? 1 : 0; }

LRESULT CMainFrame::OnGetOldFormatMode(WPARAM, LPARAM) { return m_bOldFormat; }

LRESULT CMainFrame::OnUseDialogFont(WPARAM, LPARAM) { return CLentraxApp::GetResourceLanguage() == 1 ? 1 : 0; }

LRESULT CMainFrame::OnGetSymbolLibName(WPARAM wParam, LPARAM)
{
    CopyToCallerBuffer(wParam, KvFrameBarLink().GetSymbolLibraryName());
    return 0;
}

LRESULT CMainFrame::OnGetSymbolFilterText(WPARAM wParam, LPARAM)
{
    CString text;
    // State 2 with a text counts as a filter. In other cases the answer is 0 and the caller's
    // buffer is left unwritten, so the caller must test the answer before reading it.
    if (KvFrameBarLink().GetSymbolFilter(text) != 2 || text.IsEmpty())
        return 0;
    CopyToCallerBuffer(wParam, text);
    return 1;
}

// ---- Table 2: pages, layers and windows ----

LRESULT CMainFrame::OnPageModified(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 0)
        return 1;
    // wParam holds the address of a CString object, whereas other path messages here carry a
    // pointer to characters. Mixing the two forms would make this cast read the wrong memory.
    if (auto* doc = dynamic_cast<CLentraxDoc*>(FindOpenDocument(*reinterpret_cast<const CString*>(wParam))))
        doc->UpdatePageTitles(static_cast<int>(lParam));
    return 1;
}

LRESULT CMainFrame::OnPageActivated(WPARAM wParam, LPARAM lParam)
{
    auto* page = reinterpret_cast<CDataContainer*>(wParam);
    // Done before the null test, so the layer bar is redrawn even when no page is active any more.
    KvFrameBarLink().InvalidateLayerBar();
    if (page == nullptr)
        return 0;
    const CPageInfo& info = page->m_PageInfo;
    for (POSITION pos = m_lstLayers.GetHeadPosition(); pos != nullptr;) {
        auto* layer = static_cast<CLayerTable*>(m_lstLayers.GetNext(pos));
        const int n = layer->GetLayerNo();
        // BitOf indexes the page's words without a check, so a layer outside 0 to 255 is left as
        // it is.
        if (n < 0 || n > 255)
            continue;
        // No notice goes back: the page is where the bits came from.
        layer->SetDisplay(BitOf(info.m_dwLayerDisp, n), FALSE);
        layer->SetLock(BitOf(info.m_dwLayerLock, n), FALSE);
        layer->SetPrint(BitOf(info.m_dwLayerPrint, n), FALSE);
    }
    // Sent, not posted: the path pointer belongs to the page and is used before this call returns.
    SendMessage(FM_MAPWINDOWTITLE, reinterpret_cast<WPARAM>(page->m_strPath.GetString()), lParam);
    return 0;
}

LRESULT CMainFrame::OnLayerDisplayChanged(WPARAM wParam, LPARAM)
{
    SetActivePageLayer(reinterpret_cast<CLayerTable*>(wParam), 0);
    return 0;
}

LRESULT CMainFrame::OnLayerLockChanged(WPARAM wParam, LPARAM)
{
    SetActivePageLayer(reinterpret_cast<CLayerTable*>(wParam), 1);
    return 0;
}

LRESULT CMainFrame::OnLayerPrintChanged(WPARAM wParam, LPARAM)
{
    SetActivePageLayer(reinterpret_cast<CLayerTable*>(wParam), 2);
    return 0;
}

LRESULT CMainFrame::OnLayerTableChanged(WPARAM wParam, LPARAM)
{
    const auto* colours = reinterpret_cast<const int*>(wParam);
    CWaitCursor wait;
    // Saving the table and LayerNoSet happen for each such notice. Just the recolouring below
    // depends on a colour table being supplied.
    SaveLayerTable();
    CDataMemConv::LayerNoSet();
    if (colours == nullptr)
        return 0;
    auto* app = CLentraxApp::Get();
    if (CSymbolCache* cache = app != nullptr ? app->FindSymbolCache() : nullptr) {
        BOOL symbolChanged = FALSE;
        cache->ForEachCached([&](CDataContainer& cached, bool format) {
            // The order of the conditions matters. The colours are applied before the format test,
            // so cached formats are recoloured too, while a changed symbol alone sets the flag.
            // Testing the format first would leave formats in their old colours.
            if (cached.m_nDrawingType == 5 && ApplyLayerColours(cached.m_pList, colours) && !format)
                symbolChanged = TRUE;
        });
        // One reload is posted after the whole cache has been visited, however many symbols
        // changed, and it runs after this handler has returned.
        if (symbolChanged)
            PostMessage(WM_COMMAND, MAKEWPARAM(ID_RELOAD_SYMBOL_BAR, 0), 0);
    }
    for (CLentraxDoc* doc : OpenLentraxDocs()) {
        for (POSITION pos = doc->m_LoadedPages.GetHeadPosition(); pos != nullptr;) {
            auto* page = static_cast<CDataContainer*>(doc->m_LoadedPages.GetNext(pos));
            BOOL repaint = FALSE;
            // Documents with the old header have their page entities recoloured directly. For the
            // others the page's own list is not touched; the page is repainted when its symbol
            // library or its format reports code 5.
            if (doc->m_bOldHeader != 0) {
                repaint = ApplyLayerColours(page->m_pList, colours);
            } else if (app != nullptr) {
                repaint = app->GetSymbolCacheFormatCode(page->m_PageInfo.m_strSymbolLibrary) == 5 ||
                          app->GetFormatCacheFormatCode(page->m_PageInfo.m_strFormatName) == 5;
            }
            if (repaint)
                InvalidateDocViews(doc->GetPathName(), static_cast<WORD>(page->m_nPageNo));
        }
    }
    return 0;
}

LRESULT CMainFrame::OnChildActivated(WPARAM wParam, LPARAM)
{
    auto* sender = reinterpret_cast<CWnd*>(wParam);
    BOOL maximized = FALSE;
    CMDIChildWnd* active = MDIGetActive(&maximized);
    // Overlapping order is of no interest while the active child is maximized, and there is
    // nothing to raise without an active child.
    if (active == nullptr || maximized)
        return 0;
    if (auto* child = dynamic_cast<CChildFrame*>(active); child != nullptr && child->m_bAlwaysFront)
        return 0;
    // Filled from the top of the stacking order downwards. With A above B the list is A, B;
    // raising B first and A second leaves A on top again.
    std::vector<HWND> flagged;
    for (HWND h = active->GetSafeHwnd(); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (sender != nullptr && h == sender->GetSafeHwnd())
            continue;
        // The permanent lookup gives null for a handle with no existing window object, so the walk
        // creates no temporary wrappers and passes over foreign windows.
        auto* child = dynamic_cast<CChildFrame*>(CWnd::FromHandlePermanent(h));
        if (child != nullptr && child->m_bAlwaysFront)
            flagged.push_back(h);
    }
    // Last collected first, so the flagged ones keep their order on top.
    for (auto it = flagged.rbegin(); it != flagged.rend(); ++it)
        ::SetWindowPos(*it, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return 0;
}

LRESULT CMainFrame::OnVisibleRect(WPARAM wParam, LPARAM lParam)
{
    if (m_pMapWindow != nullptr && m_pMapWindow->GetSafeHwnd() != nullptr)
        m_pMapWindow->SendMessage(FM_VISIBLERECT, wParam, lParam);
    return 0;
}

LRESULT CMainFrame::OnMapWindowTitle(WPARAM wParam, LPARAM lParam)
{
    // A window opened through the map link gets the path and page by a direct call. Otherwise the
    // message goes to the window set as the frame's map window, if it exists.
    if (m_pMapLink && m_pMapLink->Window() != nullptr) {
        const auto* path = reinterpret_cast<const wchar_t*>(wParam);
        m_pMapLink->OnActivePage(path != nullptr ? CString(path) : CString(), static_cast<int>(lParam));
        return 0;
    }
    if (m_pMapWindow != nullptr && m_pMapWindow->GetSafeHwnd() != nullptr)
        m_pMapWindow->SendMessage(FM_MAPWINDOWTITLE, wParam, lParam);
    return 0;
}

LRESULT CMainFrame::OnCommandChanged(WPARAM, LPARAM) { return 1; }
LRESULT CMainFrame::OnCommandGroupStarted(WPARAM, LPARAM) { return 0; }

LRESULT CMainFrame::OnSetToolWindowFocus(WPARAM wParam, LPARAM)
{
    // Read by OnIsFocusInToolWindow, which relies on this notice because it does not test the tool
    // window's focus itself.
    m_bToolWindowFocus = static_cast<BOOL>(wParam);
    return 0;
}

LRESULT CMainFrame::OnSetOldFormatMode(WPARAM wParam, LPARAM)
{
    m_bOldFormat = static_cast<BOOL>(wParam);
    return 0;
}

LRESULT CMainFrame::OnRedrawSymbolCell(WPARAM wParam, LPARAM lParam)
{
    if (CWnd* bar = KvFrameBarLink().GetSymbolBar(); bar != nullptr && bar->GetSafeHwnd() != nullptr)
        bar->SendMessage(FM_REDRAWSYMBOLCELL, wParam, lParam);
    return 0;
}

// ---- Table 3: keyboard relay ----

namespace {

// Shift adds 1 and Ctrl adds 2, so both together give 3. GetKeyState is negative while the key is
// down.
BYTE CurrentModifiers()
{
    BYTE modifiers = 0;
    if (::GetKeyState(VK_SHIFT) < 0)
        modifiers |= 1;
    if (::GetKeyState(VK_CONTROL) < 0)
        modifiers |= 2;
    return modifiers;
}

}  // namespace

BOOL CMainFrame::RunShortcut(WORD key, BYTE modifiers)
{
    auto* app = CLentraxApp::Get();
    const int command = app != nullptr ? app->FindShortcutCommand(key, modifiers) : 0;
    if (command == 0)
        return FALSE;
    // The command is sent and has finished before the next line runs. While it runs,
    // m_nLastShortcutCommand still names the previous shortcut. The follow-up command is posted,
    // so by the time it is handled the new number is in place.
    SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
    m_nLastShortcutCommand = command;
    PostMessage(WM_COMMAND, MAKEWPARAM(ID_AFTER_SHORTCUT, 0), 0);
    return TRUE;
}

LRESULT CMainFrame::OnRunShortcut(WPARAM wParam, LPARAM)
{
    return RunShortcut(static_cast<WORD>(wParam), CurrentModifiers()) ? 1 : 0;
}

LRESULT CMainFrame::OnRecordKey(WPARAM wParam, LPARAM)
{
    m_wRecordedKey = static_cast<WORD>(wParam);
    // The modifiers are stored together with the key, because Shift or Ctrl may have been released
    // by the time OnRunRecordedShortcut runs.
    m_bRecordedModifiers = CurrentModifiers();
    return 0;
}

void CMainFrame::OnRunRecordedShortcut() { RunShortcut(m_wRecordedKey, m_bRecordedModifiers); }

// ---- Table 4: windows and bars ----

LRESULT CMainFrame::OnClosePagePreview(WPARAM, LPARAM)
{
    if (m_pPagePreview == nullptr)
        return 0;
    m_pPagePreview->SendMessage(WM_CLOSE);
    // Its closing notice is posted and never arrives when the frame closes
    // with it: the object goes now.
    DeleteWindowObject(m_pPagePreview);
    return 1;
}

LRESULT CMainFrame::OnCloseSymbolPreview(WPARAM, LPARAM)
{
    if (m_pSymbolPreview == nullptr)
        return 0;
    m_pSymbolPreview->SendMessage(WM_CLOSE);
    // As the Page Preview's: its closing notice is posted and never arrives
    // when the frame closes with it.
    DeleteWindowObject(m_pSymbolPreview);
    return 1;
}

LRESULT CMainFrame::OnShowDecideBar(WPARAM wParam, LPARAM)
{
    if (m_pDecideBar == nullptr || m_pDecideBar->GetSafeHwnd() == nullptr)
        return 0;
    CWinApp* app = AfxGetApp();
    if (wParam == 0) {
        CWnd* floating = m_pDecideBar->GetParentFrame();
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        // A docked bar has this frame as its parent, and saving then would store the main window's
        // position as the bar's. So the position is written just when the bar floats in a frame of
        // its own.
        if (floating != nullptr && floating != this && floating->GetWindowPlacement(&placement) && app != nullptr) {
            app->WriteProfileInt(kDecisionSection, L"Left", placement.rcNormalPosition.left);
            app->WriteProfileInt(kDecisionSection, L"Top", placement.rcNormalPosition.top);
        }
        ShowControlBar(m_pDecideBar, FALSE, FALSE);
        return 0;
    }
    // Until a position has been saved, the bar floats at 500, 300.
    const int left = app != nullptr ? app->GetProfileInt(kDecisionSection, L"Left", 500) : 500;
    const int top = app != nullptr ? app->GetProfileInt(kDecisionSection, L"Top", 300) : 300;
    FloatControlBar(m_pDecideBar, CPoint(left, top), CBRS_ALIGN_TOP);
    ShowControlBar(m_pDecideBar, TRUE, FALSE);
    if (CWnd* floating = m_pDecideBar->GetParentFrame(); floating != nullptr && floating != this) {
        // The system menu's Close item is greyed, so the bar is put away through this message with
        // wParam 0, which also saves its position.
        if (CMenu* menu = floating->GetSystemMenu(FALSE))
            menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    }
    return 0;
}

LRESULT CMainFrame::OnSetUserBarText(WPARAM wParam, LPARAM)
{
    if (m_pUserBar == nullptr || m_pUserBar->GetSafeHwnd() == nullptr)
        return 0;
    // The value 1 alone turns the labels on; other values remove them.
    const BOOL labels = wParam == 1;
    CToolBarCtrl& control = m_pUserBar->GetToolBarCtrl();
    if (labels)
        control.ModifyStyle(0, TBSTYLE_LIST);
    else
        control.ModifyStyle(TBSTYLE_LIST, 0);
    const int count = m_pUserBar->GetCount();
    for (int i = 0; i < count; ++i) {
        CString text;
        const UINT id = m_pUserBar->GetItemID(i);
        // Separators take part in the index but get an empty text. With labels off, the empty text
        // also clears what an earlier call had set.
        if (labels && id != ID_SEPARATOR)
            text = CommandShortName(id);
        m_pUserBar->SetButtonText(i, text);
    }
    const bool large = KvScreenScale() > 1.0;
    CSize image = large ? CSize(24, 23) : CSize(16, 15);
    CSize button = large ? CSize(31, 30) : CSize(23, 22);
    // Measured after the texts are in place, since a label changes the button's size. The first
    // item's rectangle stands for the rest; if it is empty, the fixed size chosen above is kept.
    if (labels && count > 0) {
        CRect first;
        m_pUserBar->GetItemRect(0, &first);
        if (!first.IsRectEmpty())
            button = first.Size();
    }
    m_pUserBar->SetSizes(button, image);
    KvFrameBarLink().ReflowUserBar(m_pUserBar);
    m_pUserBar->Invalidate(TRUE);
    m_pUserBar->UpdateWindow();
    // Comes last, so the frame arranges its bars with the new sizes.
    RecalcLayout();
    return 0;
}

LRESULT CMainFrame::OnClearTextHistory(WPARAM, LPARAM)
{
    m_wndStatusBar.ClearTextHistory();
    return 0;
}

LRESULT CMainFrame::OnTextInputMessage(WPARAM wParam, LPARAM lParam)
{
    return KvAnswerCurrentTextInput(m_wndStatusBar.m_wndMainText, wParam, lParam);
}

LRESULT CMainFrame::OnCloseLinkedDocs(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 0)
        return 0;
    // Copied before the closing starts, so the comparisons do not depend on the sender's memory.
    const CString origin = reinterpret_cast<const wchar_t*>(wParam);
    std::vector<CLentraxDoc*> linked;
    // A document belongs to the origin when both the source path, ignoring case, and the source
    // page agree. Documents with no source path are excluded first, or an empty origin would match
    // them.
    for (CLentraxDoc* doc : OpenLentraxDocs()) {
        if (!doc->m_strEditSourcePath.IsEmpty() && doc->m_strEditSourcePath.CompareNoCase(origin) == 0 &&
            doc->m_nEditSourcePage == static_cast<int>(lParam))
            linked.push_back(doc);
    }
    for (CLentraxDoc* doc : linked) {
        // A document closed with an earlier one's window is gone by now.
        const std::vector<CLentraxDoc*> still = OpenLentraxDocs();
        // The pointer is just compared with the fresh list and not dereferenced, so the test holds
        // even if the document has been deleted.
        if (std::find(still.begin(), still.end(), doc) != still.end())
            CloseViewsOf(doc);
    }
    return 0;
}

LRESULT CMainFrame::OnCheckWorkspaceFile(WPARAM wParam, LPARAM)
{
    auto* entry = reinterpret_cast<CFileInfomation*>(wParam);
    if (entry == nullptr || !entry->m_bMissing)
        return 0;
    // The file has turned up again since it was marked missing: it is added to the project bar,
    // the mark is cleared, and the answer is 1. In the cases below the answer stays 0, whatever
    // the user chooses.
    if (::GetFileAttributes(entry->m_strPath) != INVALID_FILE_ATTRIBUTES) {
        KvFrameProjectLink().AddToProjectBar(entry->m_strPath);
        entry->m_bMissing = 0;
        return 1;
    }
    CNotFoundFileWorkSpaceDialog dialog(this);
    CString format;
    format.LoadString(kFileDoesNotExistText);
    // The loaded text is used as a format string with the path as its one argument, so a
    // translation has to keep a single string placeholder.
    dialog.m_strMessage.Format(format.GetString(), entry->m_strPath.GetString());
    if (dialog.DoModal() == CNotFoundFileWorkSpaceDialog::kExclude)
        SendMessage(WM_COMMAND, MAKEWPARAM(ID_REMOVE_MISSING_WORKSPACE_FILES, 0), 0);
    return 0;
}

// ---- Table 5: operations passed on ----

LRESULT CMainFrame::OnFormatChanged(WPARAM wParam, LPARAM)
{
    if (wParam == 0)
        return 0;
    const CString format = reinterpret_cast<const wchar_t*>(wParam);
    for (CLentraxDoc* doc : OpenLentraxDocs()) {
        if (doc->m_nDocKind != 1)
            continue;
        for (CView* view : ViewsOf(doc)) {
            // Asked per view, because two views of one document may show pages with different
            // formats. An empty path means there is nothing to compare.
            const CString used = KvFrameViewLink().GetPageFormatPath(view);
            if (!used.IsEmpty() && used.CompareNoCase(format) == 0)
                view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFORMAT_PAGE_ITEMS, 0), 0);
        }
    }
    return 0;
}

LRESULT CMainFrame::OnSymbolLibChanged(WPARAM wParam, LPARAM)
{
    if (wParam == 0)
        return 0;
    const CString library = reinterpret_cast<const wchar_t*>(wParam);
    for (CLentraxDoc* doc : OpenLentraxDocs()) {
        for (CView* view : ViewsOf(doc)) {
            CDataContainer* page = ViewPageData(view);
            // Unlike OnFormatChanged, this does not filter on the document kind, and the redraw is
            // posted, so it happens after the loop has ended.
            if (page != nullptr && page->m_PageInfo.m_strSymbolLibrary.CompareNoCase(library) == 0)
                view->PostMessage(WM_COMMAND, MAKEWPARAM(ID_REDRAW, 0), 0);
        }
    }
    return 0;
}

LRESULT CMainFrame::OnReloadDocument(WPARAM wParam, LPARAM)
{
    if (wParam == 0)
        return 0;
    const CString path = reinterpret_cast<const wchar_t*>(wParam);
    for (CLentraxDoc* doc : OpenLentraxDocs()) {
        if (doc->GetPathName() == path)
            KvFrameDocumentLink().ReloadAllViews(doc);
    }
    return 0;
}

LRESULT CMainFrame::OnRefreshProjectDrawing(WPARAM wParam, LPARAM)
{
    if (wParam != 0)
        KvFrameProjectLink().RefreshProjectDrawing(reinterpret_cast<const wchar_t*>(wParam));
    return 0;
}

LRESULT CMainFrame::OnIsDrawingInProject(WPARAM wParam, LPARAM)
{
    if (wParam == 0)
        return 0;
    const CString path = reinterpret_cast<const wchar_t*>(wParam);
    std::vector<KvProjectTopItem> items;
    // Just the top level of the project is listed, so a drawing held deeper in the tree is
    // answered with 0.
    KvFrameProjectLink().GetTopLevelItems(items);
    for (const KvProjectTopItem& item : items) {
        // Drawings and clip files count.
        const int kind = GetFileKind(item.path);
        if ((IsDrawingFileKind(kind) || kind == 2) && item.path.CompareNoCase(path) == 0)
            return 1;
    }
    return 0;
}

LRESULT CMainFrame::OnSetSearchHit(WPARAM wParam, LPARAM)
{
    if (CLentraxDoc* doc = ActiveDrawing())
        KvFrameDocumentLink().SetCurrentSearchHit(doc, reinterpret_cast<void*>(wParam));
    return 0;
}

LRESULT CMainFrame::OnShowSearchHit(WPARAM wParam, LPARAM lParam)
{
    CView* view = GetActiveChildView();
    if (ActiveDrawing() != nullptr && view != nullptr)
        KvFrameViewLink().ShowSearchHit(view, static_cast<int>(wParam), reinterpret_cast<void*>(lParam));
    return 0;
}

LRESULT CMainFrame::OnShowPageArea(WPARAM wParam, LPARAM)
{
    if (CLentraxDoc* doc = ActiveDrawing())
        KvFrameDocumentLink().ShowPageArea(doc, reinterpret_cast<void*>(wParam));
    return 0;
}

LRESULT CMainFrame::OnCenterViewOn(WPARAM wParam, LPARAM lParam)
{
    if (CView* view = GetActiveChildView())
        view->SendMessage(FM_CENTERVIEWON, wParam, lParam);
    return 0;
}

LRESULT CMainFrame::OnExpandComments(WPARAM wParam, LPARAM lParam)
{
    // wParam packs two 16-bit values. With 0x00050002 the first argument is 2 and the second is 5;
    // the third comes from lParam.
    if (CLentraxDoc* doc = ActiveDrawing())
        KvFrameDocumentLink().ExpandComments(doc, LOWORD(wParam), HIWORD(wParam), static_cast<int>(lParam));
    return 0;
}

LRESULT CMainFrame::OnReplaceText(WPARAM wParam, LPARAM lParam)
{
    CLentraxDoc* doc = ActiveDrawing();
    return doc != nullptr ? KvFrameDocumentLink().ReplaceText(doc, reinterpret_cast<void*>(wParam),
                                                              reinterpret_cast<wchar_t*>(lParam))
                          : 0;
}

LRESULT CMainFrame::OnCleanSymbolAttributes(WPARAM wParam, LPARAM lParam)
{
    auto* doc = dynamic_cast<CLentraxDoc*>(GetActiveDrawingDoc());
    return doc != nullptr ? KvFrameDocumentLink().CleanSymbolAttributes(doc, static_cast<int>(wParam),
                                                                        reinterpret_cast<CObList*>(lParam))
                          : 0;
}

LRESULT CMainFrame::OnWriteWireList(WPARAM wParam, LPARAM lParam)
{
    // The answer is whether the list was written, not a fixed 1.
    auto* doc = dynamic_cast<CLentraxDoc*>(GetActiveDrawingDoc());
    if (doc == nullptr || wParam == 0)
        return 0;
    return KvFrameDocumentLink().WriteWireNumberList(doc, reinterpret_cast<const wchar_t*>(wParam),
                                                     static_cast<int>(lParam))
               ? 1
               : 0;
}

LRESULT CMainFrame::OnComplexSearch(WPARAM wParam, LPARAM)
{
    CLentraxDoc* doc = ActiveDrawing();
    return doc != nullptr ? KvFrameDocumentLink().ComplexSearch(doc, reinterpret_cast<void*>(wParam)) : 0;
}

LRESULT CMainFrame::OnPrintPages(WPARAM wParam, LPARAM)
{
    if (CLentraxDoc* doc = ActiveDrawing())
        KvFrameDocumentLink().PrintPages(doc, reinterpret_cast<const WORD*>(wParam));
    return 0;
}

LRESULT CMainFrame::OnHasPageTypeInRange(WPARAM wParam, LPARAM lParam)
{
    CDocument* doc = GetActiveDrawingDoc();
    // Without a document or a string the answer is 1, not 0, so the sender goes on as if the type
    // were present.
    if (doc == nullptr || lParam == 0)
        return 1;
    return KvFrameDocumentLink().HasPageTypeInRange(doc, static_cast<int>(wParam),
                                                    *reinterpret_cast<const CString*>(lParam));
}

LRESULT CMainFrame::OnSetOldFormatOption(WPARAM wParam, LPARAM)
{
    for (CLentraxDoc* doc : OpenLentraxDocs()) {
        // Narrowed to drawings with the old header; newer drawings and other document kinds keep
        // their state.
        if (doc->m_nDocKind == 1 && doc->m_bOldHeader != 0)
            KvFrameDocumentLink().ApplyOldFormatOption(doc, static_cast<int>(wParam));
    }
    return 0;
}

// ---- Table 6: answered although nothing sends them ----

LRESULT CMainFrame::OnGetLayerColor(WPARAM wParam, LPARAM)
{
    const CLayerTable* layer = wParam > 255 ? nullptr : GetLayerTableAt(static_cast<int>(wParam));
    // The answer 0 also covers a number above 255 and a missing layer, so it cannot be told apart
    // from colour value 0.
    return layer != nullptr ? static_cast<LRESULT>(layer->GetColor()) : 0;
}

LRESULT CMainFrame::OnMoveDrawingFile(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 0 || lParam == 0)
        return 0;
    const CString from = reinterpret_cast<const wchar_t*>(wParam);
    const CString to = reinterpret_cast<const wchar_t*>(lParam);
    // An open file is renamed through its document. MoveFile is used for a file that no open
    // document holds.
    if (CDocument* doc = FindOpenDocument(from))
        return KvFrameDocumentLink().RenameFile(doc, to) ? 1 : 0;
    // A failed move is reported as such.
    return ::MoveFile(from, to) ? 1 : 0;
}

LRESULT CMainFrame::OnGetIdentification(WPARAM, LPARAM) { return KV_FRAME_IDENTIFICATION; }

LRESULT CMainFrame::OnAnswerZero(WPARAM, LPARAM) { return 0; }

LRESULT CMainFrame::OnGetActiveDrawingFile(WPARAM, LPARAM)
{
    CLentraxDoc* doc = ActiveDrawing();
    return doc != nullptr ? reinterpret_cast<LRESULT>(&doc->m_File) : 0;
}

LRESULT CMainFrame::OnGetReferenceList(WPARAM wParam, LPARAM)
{
    if (wParam == 0)
        return 0;
    auto* doc = dynamic_cast<CLentraxDoc*>(FindOpenDocument(reinterpret_cast<const wchar_t*>(wParam)));
    return doc != nullptr ? reinterpret_cast<LRESULT>(&doc->m_RefManagers) : 0;
}

LRESULT CMainFrame::OnSetSymbolNumber(WPARAM wParam, LPARAM)
{
    // 1 and 9999 are accepted, 0 and 10000 are not. The test comes before the cast to int.
    if (wParam < 1 || wParam > 9999)
        return 0;
    // 0 when no symbol bar takes the number.
    return KvFrameBarLink().SetCurrentSymbolNumber(static_cast<int>(wParam)) ? 1 : 0;
}

LRESULT CMainFrame::OnPasteEntities(WPARAM wParam, LPARAM lParam)
{
    CView* view = GetActiveChildView();
    // View, entity list and point are all required. lParam is dereferenced as a point, so its null
    // test protects the call.
    if (view != nullptr && wParam != 0 && lParam != 0)
        KvFrameViewLink().BeginPaste(view, reinterpret_cast<CObList*>(wParam),
                                     *reinterpret_cast<const CDoublePoint*>(lParam));
    return 0;
}

// As the paste above, with the program's current scale taken from the active
// view's page first, so the pasted entities take that page's scale.
LRESULT CMainFrame::OnPasteEntitiesAtPoint(WPARAM wParam, LPARAM lParam)
{
    if (GetActiveChildView() == nullptr)
        return 0;
    // Called directly with a zero wParam, so no scale is written back to a sender. It must precede
    // the paste, which works with the scale set here.
    OnReadViewScale(0, 0);
    return OnPasteEntities(wParam, lParam);
}

LRESULT CMainFrame::OnReleaseToolWindow(WPARAM, LPARAM)
{
    if (m_pToolWindow != nullptr)
        SendMessage(FM_DELETETOOLWINDOW);
    return 0;
}

LRESULT CMainFrame::OnDeleteToolWindow(WPARAM, LPARAM)
{
    CWnd* window = m_pToolWindow;
    // Cleared before the window is destroyed, so a message handled during DestroyWindow finds no
    // tool window instead of one half gone.
    m_pToolWindow = nullptr;
    if (window != nullptr) {
        if (window->GetSafeHwnd() != nullptr)
            window->DestroyWindow();
        // The frame owns the window once OnSetToolWindow has stored it. It must come from new and
        // must not delete itself on destruction, or it would be freed twice.
        delete window;
    }
    return 0;
}

LRESULT CMainFrame::OnSetToolWindow(WPARAM wParam, LPARAM)
{
    // The pointer is taken over and the former one overwritten, so an earlier window has to be
    // released through OnDeleteToolWindow first. The focus flag starts as TRUE.
    m_pToolWindow = reinterpret_cast<CWnd*>(wParam);
    m_bToolWindowFocus = TRUE;
    return 0;
}

LRESULT CMainFrame::OnShowTerminalBoxError(WPARAM wParam, LPARAM)
{
    // The three texts have consecutive numbers: 1 gives 24957, 2 gives 24958 and 3 gives 24959.
    // Other values show nothing.
    if (wParam >= 1 && wParam <= 3)
        AfxMessageBox(IDS_TERMINALBOX_READ_FAILED + static_cast<UINT>(wParam) - 1, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

LRESULT CMainFrame::OnGetSymbolFilePath(WPARAM wParam, LPARAM lParam)
{
    auto* app = CLentraxApp::Get();
    CSymbolCache* cache = app != nullptr ? app->FindSymbolCache() : nullptr;
    if (wParam == 0 || lParam == 0)
        return 0;
    // With no symbol cache the buffer receives an empty string and the answer is still 1, so the
    // caller has to look at the text itself.
    CopyToCallerBuffer(static_cast<WPARAM>(lParam),
                       cache != nullptr ? cache->GetSymbolFilePath(reinterpret_cast<const wchar_t*>(wParam))
                                        : CString());
    return 1;
}

LRESULT CMainFrame::OnShowHelpTopic(WPARAM wParam, LPARAM)
{
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pszHelpFilePath != nullptr)
        ::HtmlHelp(GetSafeHwnd(), app->m_pszHelpFilePath, HH_HELP_CONTEXT, wParam);
    return 1;
}

LRESULT CMainFrame::OnIsAreaInOptionMap(WPARAM wParam, LPARAM)
{
    CDocument* doc = GetActiveDrawingDoc();
    return doc != nullptr ? KvFrameDocumentLink().IsAreaInOptionMap(doc, reinterpret_cast<void*>(wParam)) : 0;
}

LRESULT CMainFrame::OnReloadPageInfo(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 0)
        return 0;
    const CString path = reinterpret_cast<const wchar_t*>(wParam);
    // Runs before the open document is looked up, so the project entry is refreshed even when the
    // drawing is not open.
    if (lParam == 1)
        KvFrameProjectLink().RefreshProjectDrawing(path);
    CDocument* doc = FindOpenDocument(path);
    if (doc == nullptr)
        return 0;
    KvFrameDocumentLink().ReloadPageInfo(doc, lParam == 1);
    // Invalidated after the reload, so that the repaint shows the new page data.
    InvalidateDocViews(path, 0);
    return 0;
}

LRESULT CMainFrame::OnInvalidateActiveDoc(WPARAM, LPARAM)
{
    if (CDocument* doc = GetActiveDrawingDoc()) {
        for (CView* view : ViewsOf(doc))
            view->Invalidate(TRUE);
    }
    return 0;
}

LRESULT CMainFrame::OnReadViewScale(WPARAM wParam, LPARAM)
{
    CView* view = GetActiveChildView();
    if (view == nullptr)
        return 0;
    wchar_t text[256] = {};
    if (view->SendMessage(VM_GETSCALETEXT, reinterpret_cast<WPARAM>(text), 256) == 0)
        return 0;
    // Keeps the text terminated even if the view filled the whole buffer.
    text[255] = L'\0';
    const double scale = ParseScaleValue(text);
    CEntity::SetCurrentScale(scale);
    // The program scale and the view scale take ten times the parsed value, while the entities and
    // the sender get it as parsed. A value of 2.0 sets 2.0 for the entities and 20.0 for the
    // program and the view.
    KvSetAppScale(scale * 10.0, text);
    KvFrameViewLink().SetViewScale(view, scale * 10.0);
    // The answer is 0 whether or not a scale was read. A sender that needs to know should set its
    // variable beforehand and see whether it changed.
    if (wParam != 0)
        *reinterpret_cast<double*>(wParam) = scale;
    return 0;
}

LRESULT CMainFrame::OnGetFormatFolder(WPARAM, LPARAM)
{
    auto* app = CLentraxApp::Get();
    CSymbolCache* cache = app != nullptr ? app->FindSymbolCache() : nullptr;
    return cache != nullptr ? reinterpret_cast<LRESULT>(&cache->m_strFormatFolder) : 0;
}

LRESULT CMainFrame::OnGetFontCharset(WPARAM wParam, LPARAM)
{
    if (wParam == 0)
        return 255;
    return KvFrameBarLink().GetFontCharset(reinterpret_cast<const wchar_t*>(wParam));
}

LRESULT CMainFrame::OnCopyForNewestFormat(WPARAM wParam, LPARAM lParam)
{
    auto* record = reinterpret_cast<KvNewestFormatCopy*>(wParam);
    // The frame asks itself by message, and without the newest format the record is left
    // unchanged.
    if (record == nullptr || SendMessage(FM_ISNEWESTFORMAT) == 0)
        return 0;
    record->flag1 = 1;
    record->flag2 = 1;
    // The flags above are set even if there is no list to fill. The entities are duplicated, so
    // the record's list does not share them with the source list.
    if (record->list != nullptr && lParam != 0)
        DuplicateEntitiesToList(reinterpret_cast<const CObList*>(lParam), record->list);
    return 1;
}

// ---- drawing comparisons ----

BOOL CMainFrame::s_bFirstComparisonDone = FALSE;

CView* CMainFrame::FindPageView(const CString& path, int page) const
{
    CDocument* doc = FindOpenDocument(path);
    if (doc == nullptr)
        return nullptr;
    for (CView* view : ViewsOf(doc)) {
        // The first view on the page wins when several show it. A document that is open on other
        // pages only gives null.
        if (ViewPageNo(view) == page)
            return view;
    }
    return nullptr;
}

void CMainFrame::ShowComparisonItem(const KvComparisonItem& item, BOOL zoomMode, BOOL first)
{
    CView* view = FindPageView(item.path, item.page);
    if (view == nullptr)
        return;
    KvFrameDocumentLink().SetComparisonItem(view->GetDocument(), item, TRUE);
    if (!zoomMode) {
        if (first) {
            view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_COMPARISON_FIRST_A, 0), 0);
            view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_COMPARISON_FIRST_B, 0), 0);
        }
        view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_SHOW_WHOLE_PAGE, 0), 0);
    } else {
        // The whole page is shown first because the visible rectangle read next is the measure for
        // the zoom window. Starting from an earlier zoom would give a different window.
        view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_SHOW_WHOLE_PAGE, 0), 0);
        CDoubleRect whole;
        if (KvFrameViewLink().GetVisibleWorldRect(view, whole)) {
            // A sixth of the extent on either side makes a window a third as wide as the page.
            // With x2 at 600, w is 100 and the window spans 200 around the item. For the height
            // the larger y is used, whichever way the axis runs.
            const double w = whole.x2 / 6.0;
            const double h = whole.y1 > whole.y2 ? whole.y1 / 6.0 : whole.y2 / 6.0;
            KvFrameViewLink().ZoomToWorldRect(view, CDoubleRect(item.x - w, item.y - h, item.x + w, item.y + h));
        }
    }
    view->Invalidate(TRUE);
    // The point lands at the same fraction of the client width as of the
    // paper width; vertically it is put in the middle.
    CDataContainer* page = ViewPageData(view);
    int paper[2] = {0, 0};
    // A view without page data is treated as paper kind 2.
    GetPaperSize(page != nullptr ? page->m_PageInfo.paperKind : 2, paper);
    CRect client;
    view->GetClientRect(&client);
    // Converted after the zoom commands above, since the device position depends on the view's
    // scale at this moment.
    const CPoint device = KvFrameViewLink().WorldToDevicePoint(view, CDoublePoint(item.x, item.y));
    if (auto* scrolling = dynamic_cast<CScrollView*>(view)) {
        CPoint position(ComparisonScrollX(device.x, client.Width(), item.x, paper[0]),
                        device.y - client.Height() / 2);
        // Negative positions become 0. A point at device height 100 in a client area 600 high
        // would ask for -200, so the view stays at the top.
        scrolling->ScrollToPosition(CPoint(position.x < 0 ? 0 : position.x, position.y < 0 ? 0 : position.y));
    }
}

LRESULT CMainFrame::OnShowComparison(WPARAM wParam, LPARAM lParam)
{
    const auto* standard = reinterpret_cast<const KvComparisonItem*>(wParam);
    const auto* compared = reinterpret_cast<const KvComparisonItem*>(lParam);
    CLentraxDoc* active = ActiveDrawing();
    // The first round just makes sure both pages are open and activated. Positioning waits for the
    // second round, because tiling changes the client sizes it is computed from.
    for (const KvComparisonItem* item : {standard, compared}) {
        if (item == nullptr || item->path == nullptr)
            continue;
        if (active != nullptr)
            KvFrameDocumentLink().SetComparisonItem(active, *item, FALSE);
        CView* view = active != nullptr ? FindPageView(item->path, item->page) : nullptr;
        if (view != nullptr) {
            if (auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()))
                child->MDIActivate();
        } else {
            KvAppFrameLink().OpenDrawingAtPage(item->path, item->page, SW_SHOWNORMAL);
        }
    }
    BOOL zoomMode = FALSE;
    BOOL first = FALSE;
    if (standard != nullptr && standard->path != nullptr) {
        CView* view = FindPageView(standard->path, standard->page);
        CDataContainer* page = ViewPageData(view);
        const int paper = page != nullptr ? page->m_PageInfo.paperKind : -1;
        // The flag is static, so the extra commands for a first comparison go out once per program
        // run, and just for paper kind 0 or 2. Both items then share this result and the zoom
        // mode, though they are read from the standard page alone.
        if ((paper == 0 || paper == 2) && !s_bFirstComparisonDone) {
            s_bFirstComparisonDone = TRUE;
            first = TRUE;
        }
        zoomMode = paper == 3;
    }
    if (standard == nullptr && compared == nullptr)
        return 0;
    MDITile(MDITILE_HORIZONTAL);
    BOOL shown = FALSE;
    for (const KvComparisonItem* item : {standard, compared}) {
        // An item whose x is not positive has no place to show: its drawing is opened and tiled
        // but not scrolled.
        if (item == nullptr || item->path == nullptr || item->x <= 0.0)
            continue;
        ShowComparisonItem(*item, zoomMode, first);
        shown = TRUE;
    }
    // Done once after both pages are placed, and skipped when neither item had a position.
    if (shown)
        SyncViewZoom();
    return 0;
}

LRESULT CMainFrame::OnClearComparison(WPARAM, LPARAM)
{
    for (CLentraxDoc* doc : OpenLentraxDocs()) {
        if (KvFrameDocumentLink().HasComparisonItem(doc))
            KvFrameDocumentLink().ClearComparisonItem(doc);
    }
    return 0;
}

LRESULT CMainFrame::OnCloseComparison(WPARAM wParam, LPARAM lParam)
{
    // lParam is cast so that both list elements have one type, which the braces need for auto to
    // work.
    for (auto param : {wParam, static_cast<WPARAM>(lParam)}) {
        const auto* item = reinterpret_cast<const KvComparisonItem*>(param);
        if (item == nullptr || item->path == nullptr)
            continue;
        for (CLentraxDoc* doc : OpenLentraxDocs()) {
            if (doc->GetPathName().CompareNoCase(item->path) != 0)
                continue;
            CView* view = FindPageView(item->path, item->page);
            auto* child = view != nullptr ? dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()) : nullptr;
            if (child != nullptr) {
                child->MDIActivate();
                // The frame showing this page is closed, not the document as such, so windows on
                // its other pages stay open.
                child->SendMessage(WM_CLOSE);
            }
            // The search ends at the first document with this path, whether or not one of its
            // views showed the page.
            break;
        }
    }
    return 0;
}
