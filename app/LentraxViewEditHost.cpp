#include "app/LentraxViewEditHost.h"

#include "devices/CableDialogs.h"
#include "devices/DeviceNameChangeDialog.h"
#include "app/LentraxApp.h"
#include "app/FrameToolWindowLink.h"
#include "app/MainFrame.h"
#include "circuit/OptionDialog.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "exchange/ChangeTextParameterDialog.h"
#include "exchange/V40Warnings.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/afx/WinApp.h"
#include "settings/AppSettingValues.h"
#include "symbols/SymbolCache.h"
#include "tools/CircumTextInputDialog.h"
#include "tools/HatchingSetDialog.h"
#include "tools/ModalTextDialogRunner.h"
#include "tools/PDParameter.h"
#include "tools/TachiageDialog.h"
#include "tools/TextInputDialog.h"
#include "tools/TextToolSupport.h"
#include "view/ViewEditHost.h"

#include <memory>

namespace {

class CLentraxViewEditHost : public CViewEditHost {
public:
    // Property of an option area: Option Area Setting (593).
    BOOL EditOption(CLentraxDoc& doc, KvOptionFields& fields) override { return KvEditOptionArea(&doc, fields); }
    // The view hands a copy of the selected text; OK has written the values into it.
    BOOL EditText(CLentraxDoc&, CText& text) override
    {
        CTextInputDialog dialog;
        dialog.m_pEntity = &text;
        dialog.m_nWriting = text.m_bVertical != 0 ? 1 : 0;
        return dialog.DoModal() == IDOK ? TRUE : FALSE;
    }
    // A text along an arc: its copy edited in the arc text dialog, the
    // angles in degrees.
    BOOL EditCircumText(CLentraxDoc&, CCircumStr& text, double& startDeg, double& sweepDeg) override
    {
        CCircumTextInputDialog dialog;
        dialog.m_pEntity = &text;
        dialog.m_dStartAngle = startDeg;
        dialog.m_dCentralAngle = sweepDeg;
        if (dialog.DoModal() != IDOK)
            return FALSE;
        startDeg = dialog.m_dStartAngle;
        sweepDeg = dialog.m_dCentralAngle;
        return TRUE;
    }
    // Up/Down Height Change: the selected mark's height and kind of mark.
    BOOL EditRiseMark(int& height, DWORD& value) override
    {
        CTachiageDialog dialog;
        dialog.m_nHeight = height;
        dialog.m_nMark = static_cast<int>(value);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        height = dialog.m_nHeight;
        value = static_cast<DWORD>(dialog.m_nMark);
        return TRUE;
    }
    void EditHatchSettings() override { KvEditHatchSettings(); }
    // External Device Name Change: the name for the selected symbols' *KP and *KN.
    BOOL EditDeviceName(CString& name) override
    {
        CDeviceNameChangeDialog dialog;
        if (dialog.DoModal() != IDOK)
            return FALSE;
        name = dialog.m_strName;
        return TRUE;
    }

    // Cable-izing and Edit Cable Name / Comment: the cable's two texts.
    BOOL EditCable(CString& name, CString& comment) override
    {
        CCableDialog dialog;
        dialog.m_strName = name;
        dialog.m_strComment = comment;
        if (dialog.DoModal() != IDOK)
            return FALSE;
        name = dialog.m_strName;
        comment = dialog.m_strComment;
        return TRUE;
    }
    // Cable Length Measurement: "Arrange" leaves the table in the clipboard.
    BOOL MeasureCables(CDataContainer* page, CObList* selection, CObList* riseMarks) override
    {
        CCableLengthDialog dialog(page, selection, riseMarks);
        return dialog.DoModal() == IDOK ? TRUE : FALSE;
    }
    // Display Setting of FROM/TO: the most destinations shown and their rows.
    BOOL EditFromTo(DWORD& from, DWORD& to) override
    {
        CFromToDispSetting dialog;
        dialog.m_nMaximum = static_cast<UINT>(from);
        dialog.m_nRows = static_cast<UINT>(to);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        from = dialog.m_nMaximum;
        to = dialog.m_nRows;
        return TRUE;
    }

    // The version-4.0 group warning stores its own check box on OK.
    BOOL ShowV40GroupWarning() override
    {
        CV40GroupMsgDialog dialog(AfxGetMainWnd());
        dialog.DoModal();
        return FALSE;
    }

    // The selection's character settings: the first selected text's values,
    // no question before the change.
    BOOL EditTextParameters(KvBatchTextSettings& p) override
    {
        CChangeTextParameterDialog dialog(p.fontName, p.size, p.widthRatio, p.intervalRatio, p.lineFeed,
                                          p.proportional, p.lineFeedPitch, 0);
        auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        dialog.m_bOldFormat = frame != nullptr && frame->IsActiveDocOldFormat();
        if (dialog.DoModal() != IDOK)
            return FALSE;
        p.fontName = dialog.m_strFontName;
        p.charSet = dialog.m_nCharSet;
        p.size = dialog.m_dSize;
        p.widthRatio = dialog.m_dWidthRatio;
        p.intervalRatio = dialog.m_dIntervalRatio;
        p.lineFeed = dialog.m_dLineFeed;
        p.proportional = dialog.m_bProportional;
        p.lineFeedPitch = dialog.m_nLineFeedPitch;
        p.mask = dialog.GetChangeMask();
        return TRUE;
    }

    // The reference windows are the main frame's, made through its tool-window link.
    CWnd* CreateReferenceList(CLentraxDoc& doc, const CString& key, const CString& title) override
    {
        return KvFrameToolWindowLink().CreateReferenceWindow(FALSE, AfxGetMainWnd(), &doc, key, title);
    }
    CWnd* CreateReferenceSearch(CLentraxDoc& doc, const CString& searchText) override
    {
        return KvFrameToolWindowLink().CreateReferenceWindow(TRUE, AfxGetMainWnd(), &doc, searchText, CString());
    }
    void GetReferenceWindows(CWnd*& list, CWnd*& search) override
    {
        if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            frame->GetReferencePopups(list, search);
        else
            CViewEditHost::GetReferenceWindows(list, search);
    }
    void SetReferenceWindows(CWnd* list, CWnd* search) override
    {
        if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            frame->SetReferencePopups(list, search);
        else
            CViewEditHost::SetReferenceWindows(list, search);
    }

    // The symbol libraries: a library opened as a document at a symbol, and
    // a written symbol read into the cache again.
    BOOL OpenSymbolFileAt(const CString& libraryName, int number) override
    {
        CLentraxApp* app = CLentraxApp::Get();
        return app != nullptr && app->OpenSymbolFileAt(libraryName, number) ? TRUE : FALSE;
    }
    // Edit Symbol in a drawing that carries its symbols: the symbol in a
    // window of its own, or the one already editing it brought forward.
    BOOL OpenEmbeddedSymbol(const CString& drawingPath, int page, CSymbol* symbol) override
    {
        CLentraxApp* app = CLentraxApp::Get();
        return app != nullptr && symbol != nullptr && app->OpenNamedView(drawingPath, page, symbol) != nullptr
                   ? TRUE
                   : FALSE;
    }
    void CloseEmbeddedSymbolWindows(CEntity* symbol) override
    {
        if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()); frame != nullptr && symbol != nullptr)
            frame->CloseDocumentViewsByKey(symbol);
    }
    // The symbol an embedded-symbol window edits, while its drawing still
    // holds it on the loaded page: once the drawing is closed or the symbol
    // gone from the page, the document's pointer is stale.
    CSymbol* GetEmbeddedSymbol(CLentraxDoc& doc) override
    {
        CEntity* edited = doc.GetEditSymbol();
        if (doc.m_nDocKind != 6 || edited == nullptr)
            return nullptr;
        auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        auto* source = frame != nullptr ? dynamic_cast<CLentraxDoc*>(frame->FindOpenDocument(doc.m_strEditSourcePath))
                                        : nullptr;
        CDataContainer* page = source != nullptr ? source->GetPageData(doc.m_nEditSourcePage) : nullptr;
        if (page == nullptr || page->m_pList == nullptr || page->m_pList->Find(edited) == nullptr)
            return nullptr;
        return dynamic_cast<CSymbol*>(edited);
    }
    // The program's format folder as the settings hold it now: the symbol
    // cache takes its copy only at start, and the Folder page may change it.
    CString GetFormatFolder() override { return TheAppSettingValues().pathFormat; }
    BOOL ReloadSymbol(const CString& path, int number) override
    {
        CLentraxApp* app = CLentraxApp::Get();
        if (app == nullptr || number <= 0)
            return FALSE;
        app->SymbolCache().RemoveCachedSymbol(path, number);
        return app->SymbolCache().LoadSymbol(path, number) != nullptr ? TRUE : FALSE;
    }
};

// The text commands' Input String and Alter Character String dialogs.
CModalTextDialogRunner& TheTextDialogRunner()
{
    static CModalTextDialogRunner runner;
    return runner;
}

std::unique_ptr<CLentraxViewEditHost>& InstalledEditHost()
{
    static std::unique_ptr<CLentraxViewEditHost> host;
    return host;
}

} // namespace

void KvInstallLentraxViewEditHost()
{
    InstalledEditHost() = std::make_unique<CLentraxViewEditHost>();
    SetViewEditHost(InstalledEditHost().get());
    KvSetTextDialogRunner(&TheTextDialogRunner());
    // Commands > Function > Option Area Setting asks for a new area's values.
    KvSetOptionAreaEditor(&KvEditNewOptionArea);
}

void KvRemoveLentraxViewEditHost()
{
    KvSetTextDialogRunner(nullptr);
    KvSetOptionAreaEditor(nullptr);
    SetViewEditHost(nullptr);
    InstalledEditHost().reset();
}
