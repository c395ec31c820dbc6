#include "formats/MetaWriteDialog.h"
#include "app/LentraxProgramHooks.h"

#include "app/AppFrameLink.h"
#include "app/CutoffPasteHook.h"
#include "circuit/CircuitReferenceHooks.h"
#include "circuit/CrossReferenceModel.h"
#include "circuit/ReferenceJump.h"
#include "circuit/ReferenceSetV50Dialog.h"
#include "app/FrameLinks.h"
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/PatternDialogHook.h"
#include "app/StyleBar.h"
#include "app/UserToolBar.h"
#include "commands/PDFuncManager.h"
#include "controls/FontComboBox.h"
#include "document/DataContainer.h"
#include "document/DocumentAppState.h"
#include "document/DocumentFrameLink.h"
#include "document/LentraxDoc.h"
#include "document/Reference.h"
#include "document/ToolLink.h"
#include "files/DocumentHeaderServices.h"
#include "formats/FormatPropertySheet.h"
#include "formats/RefAreaDialog.h"
#include "platform/afx/WinApp.h"
#include "render/DrawingTextSource.h"
#include "settings/AppSettingValues.h"
#include "symbols/SignKeywordDrawing.h"
#include "symbols/SymbolBar.h"
#include "view/LentraxView.h"
#include "view/ViewDialogHost.h"
#include "view/ViewScreenCommands.h"
#include "view/ViewState.h"

#include <memory>

namespace {

CMainFrame* ProgramMainFrame()
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
}

CMainFrameBars* ProgramBars()
{
    CMainFrame* frame = ProgramMainFrame();
    return frame != nullptr ? frame->Bars() : nullptr;
}

// Bottom-aligned proportional texts of the document stand on their
// origin: a drawing's header switch; other documents never.
BOOL KvAlignsProportionalBottom(const CLentraxDoc* doc)
{
    return doc != nullptr && doc->m_nDocKind == 1 && doc->m_ZbnHeader.proportionalAlign != 0 ? TRUE : FALSE;
}

// The text drawers ask about the drawing being shown; the renderer paints
// the active view's page, so its document answers. Without a drawing view
// every answer is the default's. The drawing's prefix rules, the page's
// device-name prefix and the coil contacts come from the renderer's own
// document and page, as in the batch printer.
class CLentraxTextResolveSource : public CDrawingTextSource {
public:
    BOOL IsOldVersion() override
    {
        const CLentraxDoc* doc = Document();
        return doc != nullptr && doc->m_bOldHeader != 0 ? TRUE : FALSE;
    }
    BOOL IsCommentFontOn() override
    {
        const CLentraxDoc* doc = Document();
        return doc != nullptr && doc->m_ZbnHeader.commentFontsOn != 0 ? TRUE : FALSE;
    }
    BOOL GetHeaderFont(int slot, CString& face, BYTE& charSet) override
    {
        return FindHeaderFont(Document(), slot, face, charSet);
    }
    BOOL IsFaceInstalled(const CString& face) override
    {
        CMainFrame* frame = ProgramMainFrame();
        if (frame == nullptr || frame->GetSafeHwnd() == nullptr)
            return FALSE;
        return frame->SendMessage(FM_HASFONTFACE, reinterpret_cast<WPARAM>(face.GetString()), 0) != 0
                   ? TRUE
                   : FALSE;
    }
    // Proportional texts stand on their origin when the drawing's header
    // says so. One value for the program: a drawing view that comes forward
    // sets it, and other windows (formats, symbols, none) keep the last one.
    BOOL IsBottomAligned() override
    {
        const CLentraxDoc* doc = Document();
        if (doc != nullptr && doc->m_nDocKind == 1)
            m_bBottomAligned = KvAlignsProportionalBottom(doc);
        return m_bBottomAligned;
    }
    BOOL m_bBottomAligned = FALSE;
    int GetPageNumberWidth() override
    {
        const CLentraxDoc* doc = Document();
        return doc != nullptr ? doc->m_ZbnHeader.digitsPG : 0;
    }
    // Signatures and design changes of the drawing's sign file in the title
    // block of the page the renderer draws.
    BOOL ExpandSignCode(CEntityRenderer& renderer, CDC* dc, CText& text, CString& value) override
    {
        KvSignDrawing drawing;
        return KvRendererSignDrawing(renderer, drawing) && KvExpandSignText(renderer, dc, text, drawing, value);
    }
    // The view's title-block keywords, expanded as message 33131 does but
    // with no buffer between: a value is never cut.
    BOOL ExpandKeyword(const CString& text, CString& value) override
    {
        CLentraxView* view = TheViewState().activeView;
        if (view == nullptr || view->GetSafeHwnd() == nullptr)
            return FALSE;
        CString out;
        if (KvExpandTitleKeywords(text, out, [view](const CString& key, CString& v) {
                return view->ExpandTitleKeyword(key, v) != 0;
            }) == 0)
            return FALSE;
        value = out;
        return TRUE;
    }
    int GetReferenceMethod() override
    {
        const CLentraxDoc* doc = Document();
        return doc != nullptr ? doc->m_ZbnHeader.referenceMethod : 0;
    }
    // The From and To texts of I/O references from the cross references;
    // without the symbol's place for the view's From and To messages.
    CString GetReferenceText(int method, BOOL from, const CString& key, const CString& text, int half,
                             int page) override
    {
        return GetReferenceTextAt(method, from, key, text, half, page, CDoublePoint());
    }
    CString GetReferenceTextAt(int method, BOOL from, const CString& key, const CString& text, int half, int page,
                               const CDoublePoint& origin) override
    {
        CLentraxDoc* doc = Document();
        if (doc == nullptr)
            return CString();
        return KvCircuitReferenceText(*doc, method, from, key, text, half, page, origin.x, origin.y);
    }
    // "*DE": where the device's other attributes stand.
    CString GetDeviceReference(CSymbol& symbol, int page) override
    {
        CLentraxDoc* doc = Document();
        return doc != nullptr ? KvCircuitDeviceReferenceText(*doc, symbol, page) : CString();
    }
    const CMapStringToOb* GetOptionMap() override
    {
        const CLentraxDoc* doc = Document();
        return doc != nullptr ? doc->m_pOptionMap : nullptr;
    }
    // The symbol's I/O reference under the key the cross-reference model
    // files it by.
    BOOL GetIoReferenceKey(CSymbol& symbol, CString& code, CString& key, CString& text) override
    {
        if (Document() == nullptr)
            return FALSE;
        return CCrossReferenceModel::GetIoReferenceKey(symbol, code, key, text);
    }

private:
    static CLentraxDoc* Document()
    {
        CLentraxView* view = TheViewState().activeView;
        return view != nullptr ? view->GetDocument() : nullptr;
    }
};

// The style values, the font list, the user bar and the layer bar are the
// frame's own bars; the symbol list is the symbol bar.
class CLentraxFrameBarLink : public CFrameBarLink {
public:
    CWnd* GetSymbolBar() override { return KvSymbolBar(); }
    CString GetSymbolLibraryName() override
    {
        CSymbolBar* bar = KvSymbolBar();
        return bar != nullptr ? bar->GetLibraryTitle() : CString();
    }
    // The filter type, with the parts spec text in parts mode.
    int GetSymbolFilter(CString& text) override
    {
        CSymbolBar* bar = KvSymbolBar();
        if (bar == nullptr)
            return CFrameBarLink::GetSymbolFilter(text);
        text = bar->GetPartsSpecText();
        return bar->GetFilterType();
    }
    BOOL SetCurrentSymbolNumber(int number) override
    {
        CSymbolBar* bar = KvSymbolBar();
        return bar != nullptr && bar->GetSafeHwnd() != nullptr && bar->SetTopNumber(number) ? TRUE : FALSE;
    }
    void SaveStyleValues() override
    {
        if (CMainFrameBars* bars = ProgramBars())
            bars->m_controls.SaveRemembered();
    }
    int GetFontCharset(const CString& face) override
    {
        CMainFrameBars* bars = ProgramBars();
        if (bars == nullptr || bars->m_controls.m_wndFontCombo.GetSafeHwnd() == nullptr)
            return CFrameBarLink::GetFontCharset(face);
        return bars->m_controls.m_wndFontCombo.GetCharSet(face);
    }
    void ReflowUserBar(CWnd* userBar) override
    {
        if (auto* bar = dynamic_cast<CUserToolBar*>(userBar); bar != nullptr && bar->GetSafeHwnd() != nullptr)
            bar->ReWrap();
    }
    void InvalidateLayerBar() override
    {
        CMainFrameBars* bars = ProgramBars();
        if (bars == nullptr)
            return;
        if (bars->m_controls.m_wndLayerCombo.GetSafeHwnd() != nullptr)
            bars->m_controls.m_wndLayerCombo.Invalidate(TRUE);
        if (bars->m_wndLayerBar.GetSafeHwnd() != nullptr)
            bars->m_wndLayerBar.Invalidate(TRUE);
    }
};

// The application's folders and its open for the view's template, pattern
// and format commands, and the format dialogs (formats/). Insert Object
// keeps the default's Cancel: embedded objects have no server here.
class CLentraxViewDialogHost : public CViewDialogHost {
public:
    // Create Meta File: formats/'s dialog (template 378).
    BOOL AskMetafile(BOOL selected, KvMetafileChoice& choice) override { return KvAskMetafile(selected, choice); }
    // The pattern dialogs of tools/ (templates 643 and 415).
    BOOL AskPatternSave(CLentraxDoc& doc, CDataContainer& page, BOOL notDrawing, KvPatternSaveChoice& choice) override
    {
        return KvAskPatternSave(doc, page, notDrawing, choice);
    }
    BOOL AskPatternLoad(CLentraxDoc& doc, CDataContainer& page, BOOL notDrawing, KvPatternLoadChoice& choice) override
    {
        return KvAskPatternLoad(doc, page, notDrawing, choice);
    }
    CString GetTemplateFolder() override { return TheAppSettingValues().pathTemplate; }
    CString GetPatternFolder() override { return TheAppSettingValues().pathPattern; }
    void SetPatternFolder(const CString& folder) override { TheAppSettingValues().pathPattern = folder; }
    // A document that is open already only comes forward.
    BOOL OpenDrawingAtPage(const CString& path, int page) override
    {
        return KvAppFrameLink().OpenDrawingOrProject(path, page);
    }
    // The cross-reference jump: the page's view zooms (JUMP/EXPAND) or
    // scrolls to the place and marks it.
    BOOL GoToPageLocation(CLentraxDoc& doc, int page, const CDoublePoint& point, int symbolNo) override
    {
        CReference entry;
        entry.Page = static_cast<WORD>(page);
        entry.Position = point;
        entry.SymbolNumber = static_cast<WORD>(symbolNo);
        KvJumpToReference(doc, page, entry);
        return TRUE;
    }
    // The format a page of an expanded drawing carries, as a document of
    // its own (kind 7); one already open for that page comes forward.
    BOOL OpenEmbeddedFormat(const CString& /*title*/, const CString& drawingPath, int page,
                            CDataContainer* format) override
    {
        auto* app = dynamic_cast<CLentraxApp*>(AfxGetApp());
        return app != nullptr && format != nullptr && app->OpenNamedView(drawingPath, page, format) != nullptr;
    }
    // The view's Page Property on a drawing: the frame's page property sheet
    // over the view's page record, with the document's header.
    BOOL EditPageProperties(CLentraxDoc& doc, int page, CDataContainer& container) override
    {
        auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        return frame != nullptr && frame->EditPageProperties(doc.GetPathName(), page, container.m_PageInfo,
                                                             &doc.m_ZbnHeader, nullptr, 0);
    }
    BOOL EditFormatProperties(UINT captionId, KvFormatProperties& properties) override
    {
        return KvEditFormatProperties(captionId, properties);
    }
    BOOL EditReferenceArea(CRefArea& area) override { return KvEditReferenceArea(area); }
    BOOL EditReferenceTable(reference& block) override { return KvEditReferenceTable(block); }
    // The frame suppresses page writes while it closes windows that must
    // not save; the file-writing commands follow the same flag.
    BOOL IsSaveSuppressed() override { return IsPageWriteSuppressed(); }
    BOOL HasAdminPermission() override { return TheDocumentAppState().libraryEditPermission != 0 ? TRUE : FALSE; }
};

struct InstalledProgramHooks {
    std::unique_ptr<CLentraxTextResolveSource> textSource;
    std::unique_ptr<CLentraxFrameBarLink> barLink;
    std::unique_ptr<CLentraxViewDialogHost> viewDialogs;
};

InstalledProgramHooks& TheInstalledProgramHooks()
{
    static InstalledProgramHooks hooks;
    return hooks;
}

}  // namespace

BOOL KvLentraxToolHoldsRedraw()
{
    if (CPDFuncManager::GetActiveTool() == nullptr || CPDFuncManager::IsInterruptActive())
        return FALSE;
    const int type = CPDFuncManager::GetFuncType();
    return (type == 4 || type == 5) && CPDFuncManager::IsDragging() != 0 ? TRUE : FALSE;
}

void KvLentraxRunningCommand(int& type, int& kind)
{
    type = CPDFuncManager::GetFuncType();
    kind = CPDFuncManager::GetFuncKind();
}

void KvInstallLentraxProgramHooks()
{
    InstalledProgramHooks& hooks = TheInstalledProgramHooks();
    hooks.textSource = std::make_unique<CLentraxTextResolveSource>();
    hooks.barLink = std::make_unique<CLentraxFrameBarLink>();
    hooks.viewDialogs = std::make_unique<CLentraxViewDialogHost>();
    KvSetTextResolveSource(hooks.textSource.get());
    SetViewDialogHost(hooks.viewDialogs.get());
    KvSetFrameBarLink(hooks.barLink.get());
    SetToolHoldsRedrawQuery(&KvLentraxToolHoldsRedraw);
    CToolBarControls::SetCommandQuery(&KvLentraxRunningCommand);
    KvInstallCutoffPasteStarter();
}

void KvRemoveLentraxProgramHooks()
{
    InstalledProgramHooks& hooks = TheInstalledProgramHooks();
    KvRemoveCutoffPasteStarter();
    CToolBarControls::SetCommandQuery(nullptr);
    SetToolHoldsRedrawQuery(nullptr);
    KvSetFrameBarLink(nullptr);
    KvSetTextResolveSource(nullptr);
    SetViewDialogHost(nullptr);
    hooks.viewDialogs.reset();
    hooks.barLink.reset();
    hooks.textSource.reset();
}

CTextResolveSource* KvLentraxTextResolveSource() { return TheInstalledProgramHooks().textSource.get(); }
CFrameBarLink* KvLentraxFrameBarLink() { return TheInstalledProgramHooks().barLink.get(); }
CViewDialogHost* KvLentraxViewDialogHost() { return TheInstalledProgramHooks().viewDialogs.get(); }
