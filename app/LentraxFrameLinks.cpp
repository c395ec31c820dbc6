#include "app/LentraxFrameLinks.h"
#include "document/Reference.h"
#include "app/LentraxPageOperations.h"
#include "document/OptionReferenceAdr.h"
#include "app/SearchHitDisplay.h"
#include "circuit/CommentDevelopment.h"
#include "circuit/PageServices.h"
#include "common/MeasureGripEdit.h"
#include "files/DocumentBatchEdits.h"
#include "files/DrawingScans.h"
#include "files/FramePageCommands.h"
#include "files/FrameViewServices.h"
#include "files/OptionAreas.h"
#include "outside/entcore/Option.h"
#include "formats/PrintHandover.h"

#include "app/FrameLinks.h"
#include "app/FrameToolWindowLink.h"
#include "circuit/CircuitCheckDialog.h"
#include "circuit/CoilReferenceSheet.h"
#include "circuit/ReferenceWindows.h"
#include "app/LentraxApp.h"
#include "platform/afx/WinApp.h"
#include "app/SymbolPreviewDialog.h"
#include "app/SymbolFileDialogs.h"
#include "symbols/SymbolBar.h"
#include "devices/connectors/ConnectorListDialog.h"
#include "devices/ExternalDeviceList.h"
#include "formats/FormatSelectDialogs.h"
#include "app/FrameMessages.h"
#include "app/MainFrame.h"
#include "exchange/DeviceCmpDlg.h"
#include "exchange/SearchDeviceWireNbDialog.h"
#include "exchange/SearchDialog.h"
#include "commands/CommandHost.h"
#include "commands/PDFuncManager.h"
#include "commands/RubberBand.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"
#include "view/ViewState.h"

#include <memory>
#include <set>
#include <vector>

namespace {

// Every question is about a view the frame holds; anything that is not a
// drawing view gets the frame's own defaults.
class CLentraxFrameViewLink : public CFrameViewLink {
public:
    // A place shown with its mark (message 0x826E, a CReference) on page n
    // of the view's drawing: the view jumps there, keeping its scale.
    void ShowSearchHit(CView* view, int page, void* hit) override
    {
        CLentraxView* v = Drawing(view);
        if (v == nullptr || hit == nullptr)
            return;
        const auto* place = static_cast<const CReference*>(hit);
        CLentraxView::LocationHit at;
        at.symbolNo = place->SymbolNumber;
        at.point = place->Position;
        at.page = static_cast<WORD>(page);
        v->JumpToPageLocation(page, &at);
    }
    BOOL GetVisibleWorldRect(CView* view, CDoubleRect& rect) override
    {
        CLentraxView* v = Drawing(view);
        // A view standing in for a missing page shows nothing.
        if (v == nullptr || v->GetRenderPage() == nullptr || v->m_bCloseRequest)
            return FALSE;
        v->GetVisibleWorldRect(rect);
        return TRUE;
    }
    void ZoomToWorldRect(CView* view, const CDoubleRect& rect) override
    {
        if (CLentraxView* v = Drawing(view))
            v->ZoomToWorldRect(&rect, FALSE, TRUE);
    }
    int WorldLengthToDevice(CView* view, double length) override
    {
        CLentraxView* v = Drawing(view);
        if (v == nullptr)
            return 0;
        const int n = v->WorldLengthToDevice(length < 0.0 ? -length : length);
        return n < 0 ? -n : n;
    }
    CPoint WorldToDevicePoint(CView* view, const CDoublePoint& point) override
    {
        CLentraxView* v = Drawing(view);
        return v != nullptr ? v->WorldToDevicePoint(point) : CPoint(0, 0);
    }
    BOOL IsSkipSave(CView* view) override
    {
        CLentraxView* v = Drawing(view);
        return v != nullptr && v->m_bCloseRequest ? TRUE : FALSE;
    }
    CString GetPageFormatPath(CView* view) override
    {
        CLentraxView* v = Drawing(view);
        if (v == nullptr || v->m_pFormat == nullptr)
            return CString();
        return v->m_pFormat->m_strPath;
    }
    void SetViewScale(CView* view, double scale) override
    {
        CLentraxView* v = Drawing(view);
        if (v == nullptr || scale <= 0.0)
            return;
        v->m_dScale10 = scale;
        // The active view's scale is the one the commands measure with.
        if (TheViewState().activeView == v) {
            TheViewState().currentScale10 = scale;
            TheCommandViewState().unitFactor = scale;
            SetMeasureScaleFactor(scale);
        }
    }
    // The entities go to the view's paste buffer and its paste command.
    void BeginPaste(CView* view, CObList* entities, const CDoublePoint& base) override
    {
        if (CLentraxView* v = Drawing(view); v != nullptr && v->GetRenderPage() != nullptr)
            v->BeginPaste(entities, base);
    }

private:
    static CLentraxView* Drawing(CView* view) { return dynamic_cast<CLentraxView*>(view); }
};

class CLentraxFrameToolLink : public CFrameToolLink {
public:
    void CancelTool() override { CPDFuncManager::Cancel(); }
    void ClearSelection() override { CPDFuncManager::ClearSelection(); }
    // A closing view must not stay behind in any command.
    void ClearCommandOwnerView() override
    {
        for (CPDFunc* f : {CPDFuncManager::GetCurrentTool(), CPDFuncManager::GetActiveTool(),
                           CPDFuncManager::GetSuspendedTool()})
            Detach(f);
    }
    // A command working on the page drops its selection while the entities
    // still live (a cancel clears their marks), then its page.
    void ReleasePage(CDataContainer* page) override
    {
        const auto holders = {CPDFuncManager::GetCurrentTool(), CPDFuncManager::GetActiveTool(),
                              CPDFuncManager::GetSuspendedTool()};
        bool held = false;
        for (CPDFunc* f : holders)
            held = held || (f != nullptr && f->GetDataContainer() == page);
        if (!held)
            return;
        CPDFuncManager::CancelQuiet();
        // The page's view goes with it. The cancel may have ended a tool:
        // ask again who still holds the page.
        for (CPDFunc* f : {CPDFuncManager::GetCurrentTool(), CPDFuncManager::GetActiveTool(),
                           CPDFuncManager::GetSuspendedTool()}) {
            if (f != nullptr && f->GetDataContainer() == page) {
                f->SetDataContainer(nullptr);
                Detach(f);
            }
        }
    }

private:
    // The command and its rubber band forget their view: the band outlives
    // it and is drawn by the next view that paints.
    static void Detach(CPDFunc* f)
    {
        if (f == nullptr)
            return;
        f->SetView(nullptr);
        if (f->m_pRubberBand != nullptr)
            f->m_pRubberBand->m_pView = nullptr;
    }
};

// The save question of a page whose last view closes.
class CLentraxFrameDocumentLink : public CFrameDocumentLink {
public:
    // The frame's print of a page list (message 33779): ascending page
    // numbers ended by 0.
    void PrintPages(CDocument* document, const WORD* pages) override
    {
        auto* doc = dynamic_cast<CLentraxDoc*>(document);
        if (doc == nullptr || pages == nullptr)
            return;
        std::vector<WORD> list;
        for (const WORD* p = pages; *p != 0; ++p)
            list.push_back(*p);
        KvPrintPageList(*doc, list);
    }
    // Whether a page of the text's pages has the class (message 33644).
    int HasPageTypeInRange(CDocument* document, int type, const CString& range) override
    {
        auto* doc = dynamic_cast<CLentraxDoc*>(document);
        if (doc == nullptr)
            return 1;
        return KvHasPageOfClass(*doc, type, range);
    }
    // The search windows' current hit (message 0x826A).
    void SetCurrentSearchHit(CDocument* document, void* hit) override
    {
        auto* doc = dynamic_cast<CLentraxDoc*>(document);
        auto* app = dynamic_cast<CLentraxApp*>(AfxGetApp());
        if (doc != nullptr && app != nullptr)
            KvSetCurrentSearchHit(*app, *doc, static_cast<const CTextSearch*>(hit));
    }
    // The comparison windows' item (messages 0x8429, 0x842C): the page is
    // the document's compared page, brought up or opened.
    void SetComparisonItem(CDocument* document, const KvComparisonItem& item, BOOL) override
    {
        auto* doc = dynamic_cast<CLentraxDoc*>(document);
        auto* app = dynamic_cast<CLentraxApp*>(AfxGetApp());
        if (doc != nullptr && app != nullptr && item.path != nullptr)
            KvShowComparePage(*app, *doc, item.page, item.path);
    }
    BOOL HasComparisonItem(CDocument* document) override
    {
        auto* doc = dynamic_cast<CLentraxDoc*>(document);
        return doc != nullptr && doc->m_nCurrentComparePage != 0 ? TRUE : FALSE;
    }
    void ClearComparisonItem(CDocument* document) override
    {
        if (auto* doc = dynamic_cast<CLentraxDoc*>(document))
            doc->m_nCurrentComparePage = 0;
    }
    // The complex search dialog's conditions (message 33777) over every page
    // of the active drawing; the number of hits.
    LRESULT ComplexSearch(CDocument* document, void* conditions) override
    {
        auto* doc = dynamic_cast<CLentraxDoc*>(document);
        if (doc == nullptr || conditions == nullptr)
            return 0;
        return CDrawingScans::SearchSymbols(*doc, *static_cast<std::vector<CComplexSearch>*>(conditions));
    }
    // The unnecessary-attribute dialog's scan (remove 0, results filled) and
    // removal (remove 1), message 0x83CA; the number removed.
    LRESULT CleanSymbolAttributes(CDocument* document, int remove, CObList* results) override
    {
        auto* doc = dynamic_cast<CLentraxDoc*>(document);
        if (doc == nullptr || (remove == 0 && results == nullptr))
            return 0;
        if (remove == 0)
            return CDrawingScans::FindUnneededSymbolAttributes(*doc, FALSE, *results);
        CObList removed;
        const int count = CDrawingScans::FindUnneededSymbolAttributes(*doc, TRUE, removed);
        while (!removed.IsEmpty())
            delete removed.RemoveHead();
        return count;
    }
    // A file rewritten behind its windows (message 0x83F7): each shown page
    // is read again.
    void ReloadAllViews(CDocument* document) override
    {
        if (auto* doc = dynamic_cast<CLentraxDoc*>(document))
            CDocumentBatchEdits::ReloadAllViews(*doc, TRUE);
    }
    // The wire list dialog's Export CSV (message 33746): the drawing's wires
    // written to the file with the one-apparatus handling.
    BOOL WriteWireNumberList(CDocument* document, const CString& path, int option) override
    {
        auto* doc = dynamic_cast<CLentraxDoc*>(document);
        return doc != nullptr && !path.IsEmpty() ? CDocumentBatchEdits::WriteWireNumberList(*doc, path, option)
                                                 : FALSE;
    }
    // The Edit Comment window's development (message 0x82BE): the tables,
    // the comment-symbol mode and the key kind.
    void ExpandComments(CDocument* document, int tables, int mode, int keyKind) override
    {
        if (auto* doc = dynamic_cast<CLentraxDoc*>(document))
            KvDevelopCommentTables(*doc, tables, mode, keyKind);
    }
    // The save question of the page's last window (circuit/'s page
    // services); a page that could not be saved keeps its window.
    // A page record another program part wrote into the file (message
    // 0x83E0): the cache reads the records again, the views of the pages
    // shown take the page's format again, and the page combo follows.
    void ReloadPageInfo(CDocument* document, BOOL refreshCombo) override
    {
        auto* doc = dynamic_cast<CLentraxDoc*>(document);
        if (doc == nullptr || doc->m_nDocKind != 1)
            return;
        CFramePageCommands::ReloadPageInfoCache(*doc);
        std::set<int> shown;
        for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;)
            if (auto* view = dynamic_cast<CLentraxView*>(doc->GetNextView(pos)))
                shown.insert(view->GetViewPageNo());
        for (int page : shown)
            CFrameViewServices::ReloadPageFormat(doc->GetPathName(), page);
        if (refreshCombo)
            CFrameViewServices::RefreshPageCombo(doc);
    }
    // Whether an option area is ON under the drawing's option map (0x83CB).
    int IsAreaInOptionMap(CDocument* document, void* area) override
    {
        auto* doc = dynamic_cast<CLentraxDoc*>(document);
        return doc != nullptr && area != nullptr ? ::IsAreaInOptionMap(*doc, static_cast<const COption*>(area)) : 0;
    }
    // The option-area window's Page Display (message 0x8362).
    void ShowPageArea(CDocument* document, void* area) override
    {
        if (auto* doc = dynamic_cast<CLentraxDoc*>(document); doc != nullptr && area != nullptr)
            KvShowOptionPlaceOf(*doc, *static_cast<const COptionReferenceAdr*>(area));
    }
    // The environment's Ver4.0 device-name separator (message 0x832D).
    void ApplyOldFormatOption(CDocument* document, int option) override
    {
        if (auto* doc = dynamic_cast<CLentraxDoc*>(document))
            KvApplyOldFormatOption(*doc, option);
    }
    // The environment's picture setting changed: the view's page OLE items.
    void CopyOleItems(CDocument* document, CView* view) override
    {
        if (auto* doc = dynamic_cast<CLentraxDoc*>(document))
            KvReloadViewOleItems(*doc, view);
    }
    // A search-and-replace window's replacement of its hit (message 0x839F).
    LRESULT ReplaceText(CDocument* document, void* request, wchar_t* buffer) override
    {
        auto* doc = dynamic_cast<CLentraxDoc*>(document);
        return doc != nullptr && request != nullptr
                   ? KvReplaceSearchHit(*doc, *static_cast<const CTextSearch*>(request), buffer)
                   : 0;
    }
    BOOL QuerySavePage(CDocument* document, int page) override
    {
        auto* doc = dynamic_cast<CLentraxDoc*>(document);
        if (doc == nullptr)
            return CFrameDocumentLink::QuerySavePage(document, page);
        return CPageServices(*doc).QuerySavePage(page, FALSE) ? TRUE : FALSE;
    }
};

// The tool windows the frame opens: the circuit check, the search windows, the connector list
// and the symbol preview (template 429) with the symbol bar's current
// number; the other kinds keep the default (none).
class CLentraxFrameToolWindowLink : public CFrameToolWindowLink {
public:
    CWnd* CreateToolWindow(int kind, CWnd* owner, CDocument* doc) override
    {
        if (kind == kSearchWindow)
            return Made<CSearchDialog>(IDD_SEARCH_CHARACTER, owner);
        if (kind == kDeviceCompareWindow) {
            auto dialog = std::make_unique<CDeviceCmpDlg>();
            // The opening reads and sets the program's switch.
            dialog->m_GetSyncScroll = [] { return CMainFrame::IsSyncScroll(); };
            dialog->m_SetSyncScroll = [](BOOL on) { CMainFrame::SetSyncScroll(on); };
            // The free drawing comparison lives in the frame's slot, which
            // deletes it with this dialog (33834).
            if (auto* frame = dynamic_cast<CMainFrame*>(owner)) {
                dialog->m_HeldFreeDialog = [frame] { return frame->GetToolDialog(CMainFrame::kFreeDrawCompare); };
                dialog->m_HoldFreeDialog = [frame](CWnd* free) {
                    frame->SetToolDialog(CMainFrame::kFreeDrawCompare, free);
                };
            }
            if (!dialog->Create(IDD_DEVICE_CMP, owner))
                return nullptr;
            dialog->m_pMainFrame = owner;
            dialog->m_ShowPair = [owner](const CTextSearch& s, const CString& sPath, const CTextSearch& c,
                                         const CString& cPath) {
                const KvComparisonItem standard{sPath.GetString(), s.m_nPage, s.m_ptPos.x, s.m_ptPos.y};
                const KvComparisonItem compared{cPath.GetString(), c.m_nPage, c.m_ptPos.x, c.m_ptPos.y};
                owner->SendMessage(FM_SHOWCOMPARISON, reinterpret_cast<WPARAM>(&standard),
                                   reinterpret_cast<LPARAM>(&compared));
            };
            return dialog.release();
        }
        if (kind == kWireDeviceSearchWindow)
            return Made<CSearchDeviceWireNbDialog>(IDD_SEARCH_DEVICE_WIRE_NB, owner);
        if (kind == kCircuitCheckWindow) {
            auto* drawing = dynamic_cast<CLentraxDoc*>(doc);
            if (drawing == nullptr)
                return nullptr;
            auto check = std::make_unique<CCircuitCheckDialog2>(drawing);
            if (!check->Create(owner))
                return nullptr;
            return check.release();
        }
        if (kind == kCoilReferenceWindow) {
            auto* drawing = dynamic_cast<CLentraxDoc*>(doc);
            if (drawing == nullptr || drawing->m_nDocKind != 1)
                return nullptr;
            auto sheet = std::make_unique<CCoilRefSheet>();
            if (!sheet->Create(owner, drawing))
                return nullptr;
            return sheet.release();
        }
        if (kind == kSymbolPreviewWindow) {
            auto preview = std::make_unique<CSymbolPreviewDialog>(owner);
            if (!preview->Create(CSymbolPreviewDialog::IDD, owner))
                return nullptr;
            return preview.release();
        }
        if (kind != kConnectorListWindow)
            return CFrameToolWindowLink::CreateToolWindow(kind, owner, doc);
        auto* drawing = dynamic_cast<CLentraxDoc*>(doc);
        if (drawing == nullptr)
            return nullptr;
        auto dialog = std::make_unique<CConnectorListDialog>(drawing);
        if (!dialog->Create(owner))
            return nullptr;
        return dialog.release();
    }
    CWnd* CreateReferenceWindow(BOOL search, CWnd* owner, CDocument* doc, const CString& text,
                                const CString& title) override
    {
        auto* drawing = dynamic_cast<CLentraxDoc*>(doc);
        if (drawing == nullptr)
            return nullptr;
        if (search) {
            auto dialog = std::make_unique<CReflistSearchDialog>(*drawing, text);
            return dialog->Create(owner) ? dialog.release() : nullptr;
        }
        auto dialog = std::make_unique<CRefListDialog>(*drawing, text, title);
        return dialog->Create(owner) ? dialog.release() : nullptr;
    }
    void ShowPreviewSymbol(CWnd* preview, const CString& library, int number, BOOL place) override
    {
        if (auto* dialog = dynamic_cast<CSymbolPreviewDialog*>(preview))
            dialog->ShowSymbol(library, number, place);
    }
    int GetSymbolBarNumber() override
    {
        CSymbolBar* bar = KvSymbolBar();
        return bar != nullptr ? bar->GetCurrentSymbol() : 0;
    }
    INT_PTR RunDialog(int dialog, CWnd* owner, const CString& preset) override
    {
        if (dialog == kEditSymbolFile || dialog == kOptimizeSymbolFile || dialog == kSymbolFileFonts)
            return KvRunSymbolFileDialog(dialog, owner, preset);
        if (dialog != kExternalDeviceList)
            return CFrameToolWindowLink::RunDialog(dialog, owner, preset);
        // On the page the active view shows, with the formats of A3 paper.
        auto* frame = dynamic_cast<CMainFrame*>(owner);
        CLentraxDoc* doc = frame != nullptr ? dynamic_cast<CLentraxDoc*>(frame->GetActiveDrawingDoc()) : nullptr;
        CLentraxView* view = TheViewState().activeView;
        if (doc == nullptr || view == nullptr || view->GetDocument() != doc)
            return IDCANCEL;
        std::vector<KvOuterFormat> formats;
        std::vector<KvFormatListEntry> list;
        if (KvFormatListSource().CopyFormatList(list))
            for (const KvFormatListEntry& entry :
                 KvFormatRowsFor(list, -1, KvFormatListSource().IsActiveDocOldFormat()))
                if (entry.paperKind == 2 || entry.paperKind == 3)
                    formats.push_back({entry.paperKind, entry.file, entry.title});
        return KvOnExternalDeviceList(*doc, CMainFrame::ViewPageNo(view), std::move(formats));
    }

private:
    template <class Dialog>
    static CWnd* Made(UINT id, CWnd* owner)
    {
        auto dialog = std::make_unique<Dialog>();
        if (!dialog->Create(id, owner))
            return nullptr;
        return dialog.release();  // the frame deletes it
    }
};

struct InstalledFrameLinks {
    std::unique_ptr<CLentraxFrameToolWindowLink> toolWindows;
    std::unique_ptr<CLentraxFrameViewLink> view;
    std::unique_ptr<CLentraxFrameToolLink> tool;
    std::unique_ptr<CLentraxFrameDocumentLink> document;
};

InstalledFrameLinks& TheInstalledFrameLinks()
{
    static InstalledFrameLinks links;
    return links;
}

} // namespace

void KvInstallLentraxFrameLinks()
{
    InstalledFrameLinks& links = TheInstalledFrameLinks();
    links.view = std::make_unique<CLentraxFrameViewLink>();
    links.tool = std::make_unique<CLentraxFrameToolLink>();
    KvSetFrameViewLink(links.view.get());
    KvSetFrameToolLink(links.tool.get());
    links.document = std::make_unique<CLentraxFrameDocumentLink>();
    KvSetFrameDocumentLink(links.document.get());
    links.toolWindows = std::make_unique<CLentraxFrameToolWindowLink>();
    KvSetFrameToolWindowLink(links.toolWindows.get());
}

void KvRemoveLentraxFrameLinks()
{
    KvSetFrameViewLink(nullptr);
    KvSetFrameToolLink(nullptr);
    KvSetFrameDocumentLink(nullptr);
    KvSetFrameToolWindowLink(nullptr);
    InstalledFrameLinks& links = TheInstalledFrameLinks();
    links.toolWindows.reset();
    links.document.reset();
    links.view.reset();
    links.tool.reset();
}

CFrameViewLink* KvLentraxFrameViewLink() { return TheInstalledFrameLinks().view.get(); }
CFrameToolLink* KvLentraxFrameToolLink() { return TheInstalledFrameLinks().tool.get(); }
CFrameToolWindowLink* KvLentraxFrameToolWindowLink() { return TheInstalledFrameLinks().toolWindows.get(); }
