// The program's answers to the symbol bar (its active view, page, library
// reads and parts lists) and the symbol property dialog behind the view's
// symbol-page store.
#include "app/SymbolBarLinks.h"

#include "app/FrameFocus.h"
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "common/KubunParts.h"
#include "common/TrailingNumber.h"
#include "document/DataContainer.h"
#include "document/DocumentAppState.h"
#include "document/LentraxDoc.h"
#include "document/PlcSymbols.h"
#include "symbols/SymbolBar.h"
#include "symbols/SymbolBarDialogs.h"
#include "symbols/SymbolCache.h"
#include "view/LentraxView.h"
#include "view/ViewState.h"

#include <memory>
#include <vector>

namespace {

// Command number that SymbolSelected posts to the main frame; the frame gets no other data with
// it.
constexpr UINT kFrameSymbolPreview = 33363;

// Read anew on each call, since the active view changes while the bar stays open. The result can
// be null, and the callers below test it before use.
CLentraxView* ActiveDrawingView()
{
    return TheViewState().activeView;
}

// Keeps no state of its own: the answers look up the application, the active view or the main
// window when they are asked. The bar can therefore hold one host while documents open and close,
// and a missing object gives a neutral answer such as FALSE, null or -1.
class CLentraxSymbolBarHost : public CSymbolBarHost {
public:
    CView* ActiveView() override { return ActiveDrawingView(); }
    CDataContainer* ActivePage() override
    {
        CLentraxView* view = ActiveDrawingView();
        return view != nullptr ? CMainFrame::ViewPageData(view) : nullptr;
    }
    int ActiveDocumentKind() override
    {
        // The kind is passed on as the document stores it; -1 stands for no active view or a view
        // without a document.
        CLentraxView* view = ActiveDrawingView();
        CLentraxDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
        if (doc == nullptr)
            return -1;
        return doc->m_nDocKind;
    }
    BOOL HasAdminPermission() override { return TheDocumentAppState().libraryEditPermission != 0 ? TRUE : FALSE; }
    BOOL ReadLibrarySymbolNames(const CString& library, BOOL signDocument, KvSymbolNameMap& names,
                                const std::vector<KvSymbolRange>* ranges) override
    {
        // The cache fills names itself. Without an application object the answer is FALSE and
        // names stays as the caller passed it.
        CLentraxApp* app = CLentraxApp::Get();
        return app != nullptr && app->SymbolCache().ReadLibrarySymbolNames(library, signDocument != 0, names, ranges)
                   ? TRUE
                   : FALSE;
    }
    BOOL OpenSymbolFileAt(const CString& library, int number, BOOL sign) override
    {
        CLentraxApp* app = CLentraxApp::Get();
        if (app == nullptr)
            return FALSE;
        // The sign flag picks the opener, so sign libraries and ordinary ones take separate paths
        // through the application.
        return sign ? app->OpenSignSymbolFileAt(library, number) : app->OpenSymbolFileAt(library, number);
    }
    void SymbolSelected() override
    {
        // Posted and not sent, so the bar finishes its own selection handling before the frame
        // acts on the command.
        if (CWnd* frame = AfxGetMainWnd())
            frame->PostMessage(WM_COMMAND, MAKEWPARAM(kFrameSymbolPreview, 0), 0);
    }
    BOOL DeleteLibrarySymbol(const CString& path, int number, BOOL ask) override
    {
        CLentraxApp* app = CLentraxApp::Get();
        return app != nullptr && app->SymbolCache().DeleteLibrarySymbol(path, number, ask) ? TRUE : FALSE;
    }
    void RemoveCachedSymbol(const CString& path, int number) override
    {
        if (CLentraxApp* app = CLentraxApp::Get())
            app->SymbolCache().RemoveCachedSymbol(path, number);
    }
    CString SignLibraryPath(const CString& title) override
    {
        CLentraxApp* app = CLentraxApp::Get();
        // Without an application the title comes back unchanged, so the caller gets a string in
        // either case.
        return app != nullptr ? app->SymbolCache().GetSignSymbolFilePath(title) : title;
    }
    const CObList* PartsClassifications() override { return &KvPartsClassList(); }
    void FillFramePartsCombo(CWnd* bar) override
    {
        // The main window need not be a CMainFrame, so the bar's own top-level frame is tried
        // second. A null main window simply makes the cast yield null.
        auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        if (frame == nullptr && bar != nullptr)
            frame = dynamic_cast<CMainFrame*>(bar->GetTopLevelFrame());
        // The combo is filled only once its window exists; before that the call does nothing.
        if (frame == nullptr || frame->PartsNameCombo().GetSafeHwnd() == nullptr)
            return;
        CMainFrame::FillPartsComboFrom(frame->PartsNameCombo(), KvPartsClassList(), TheKubunPartCounters().parts, bar,
                                       FALSE);
    }
    // On a ladder page of a drawing with a PLC, the PLC's allowed symbols.
    BOOL GetPlcSymbolList(std::vector<WORD>& list) override
    {
        // Emptied before the tests, so the early FALSE below never leaves entries of a former call
        // in the list.
        list.clear();
        CLentraxView* view = ActiveDrawingView();
        CLentraxDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
        CDataContainer* page = view != nullptr ? CMainFrame::ViewPageData(view) : nullptr;
        // All conditions must hold: document kind 1, a PLC type other than 0 and page kind 1. A
        // kind 1 document with plcType 0 gives FALSE, as does page kind 2 of a document that has a
        // PLC.
        if (doc == nullptr || page == nullptr || doc->m_nDocKind != 1 || doc->m_ZbnHeader.plcType == 0 ||
            page->m_PageInfo.pageKind != 1)
            return FALSE;
        // An empty list counts as FALSE even when KvPlcAllowedSymbols itself reports success.
        return KvPlcAllowedSymbols(doc->m_ZbnHeader, list) && !list.empty();
    }
};

}  // namespace

CSymbolBarHost& KvProgramSymbolBarHost()
{
    // Built on the first call and kept until the program ends, so callers may store the reference.
    static CLentraxSymbolBarHost host;
    return host;
}

BOOL KvEditSymbolProperties(KvSymbolPageFields& fields)
{
    // The dialog works on copies, and fields is written only after OK. The library path and the
    // new-page flag go in but are not read back.
    CSymbolPropertyDialog dialog(AfxGetMainWnd());
    dialog.m_nNumber = fields.number;
    dialog.m_strName = fields.name;
    // Kinds 0 to 4 are handed over and higher ones become -1. Kind 7, for example, goes in as -1,
    // and if it is still -1 after OK the test below leaves the field at 7.
    dialog.m_nType = fields.kind <= 4 ? fields.kind : -1;
    dialog.m_strLibraryPath = fields.documentPath;
    dialog.m_bStore = fields.newPage;
    // A number counts as open when the document at that path is open and at least one view shows
    // that page. Nothing is captured; the frame is looked up whenever the dialog asks.
    dialog.m_IsNumberOpen = [](const CString& path, int number) {
        auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        auto* doc = frame != nullptr ? dynamic_cast<CLentraxDoc*>(frame->FindOpenDocument(path)) : nullptr;
        return doc != nullptr && doc->CountPageViews(number) > 0 ? TRUE : FALSE;
    };
    if (dialog.DoModal() != IDOK)
        return FALSE;
    fields.number = dialog.m_nNumber;
    fields.name = dialog.m_strName;
    if (dialog.m_nType >= 0)
        fields.kind = static_cast<BYTE>(dialog.m_nType);
    return TRUE;
}
