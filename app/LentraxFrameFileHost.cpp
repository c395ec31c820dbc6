/*
 * Supplies the file, option-area and new-file code with what the running program has: the main
 * frame's bars and progress display, the symbol cache, the dialogs and the views. Three host
 * classes each keep a reference to the application. The main frame is looked up at the time of the
 * call, and calls that use its bars or progress display check for it first. Installing creates one
 * object of each class and registers it; removal takes the registrations back and destroys the
 * objects. Removal must come before the application goes, since the hosts refer to it.
 */
#include "app/LentraxFrameFileHost.h"

#include "app/FormatList.h"
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/DocumentFrameLink.h"
#include "commands/PDFuncManager.h"
#include "controls/ProgressDialog.h"
#include "formats/CreateFormatDialog.h"
#include "formats/ZubanFuzuiDialogs.h"
#include "files/FrameFileHost.h"
#include "files/FramePageServices.h"
#include "files/NewFileCommandHost.h"
#include "files/OptionAreas.h"
#include "platform/core/PtrList.h"
#include "render/EntitySearch.h"
#include "settings/AppSettingValues.h"
#include "symbols/CreateSymbolDialog.h"
#include "symbols/SignKeyword.h"
#include "symbols/SymbolCache.h"
#include "uitools/DoubleLine.h"
#include "view/FileOpenDialog.h"
#include "view/LentraxView.h"
#include "view/ViewScreenCommands.h"

#include <memory>

namespace {

// Two progress displays are served here and do not mix: the plain begin, step and end calls go to
// the main frame, while the cancellable ones drive a dialog that this host owns in m_progress.
class CLentraxFrameFileHost : public CFrameFileHost {
public:
    explicit CLentraxFrameFileHost(CLentraxApp& app) : m_app(app) {}

    CView* GetActiveView() override
    {
        CMainFrame* frame = Frame();
        return frame != nullptr ? frame->GetActiveChildView() : nullptr;
    }
    // The page bar's page box and number box.
    CPageComboBox* GetPageCombo() override
    {
        CMainFrame* frame = Frame();
        CMainFrameBars* bars = frame != nullptr ? frame->Bars() : nullptr;
        // The combo box is a member of the bars and so exists before its window does. The handle
        // is tested so that callers get null instead of a control that cannot take messages yet.
        return bars != nullptr && bars->m_controls.m_wndPageCombo.GetSafeHwnd() != nullptr
                   ? &bars->m_controls.m_wndPageCombo
                   : nullptr;
    }
    CPageInput* GetPageInput() override
    {
        CMainFrame* frame = Frame();
        CMainFrameBars* bars = frame != nullptr ? frame->Bars() : nullptr;
        return bars != nullptr && bars->m_controls.m_wndPageInput.GetSafeHwnd() != nullptr
                   ? &bars->m_controls.m_wndPageInput
                   : nullptr;
    }
    void ReloadViewPageFormat(CView* view) override
    {
        if (auto* drawingView = dynamic_cast<CLentraxView*>(view))
            drawingView->LoadPageFormat();
        else
            CFrameFileHost::ReloadViewPageFormat(view);
    }
    // The page format read again brings its OLE items back onto the page,
    // through the view's own command (33246), as a changed format file does.
    void CopyFormatOleItems(CLentraxDoc& doc, CView* view) override
    {
        // The command acts on the view that receives it, so it is sent only when that view shows
        // this very document and has a window.
        if (auto* drawingView = dynamic_cast<CLentraxView*>(view);
            drawingView != nullptr && drawingView->GetDocument() == &doc && drawingView->GetSafeHwnd() != nullptr)
            drawingView->SendMessage(WM_COMMAND, ID_VIEW_COPY_FORMAT_OLE, 0);
    }
    void BeginProgress(const CString& text, int steps) override
    {
        if (CMainFrame* frame = Frame())
            frame->BeginProgress(text, steps);
    }
    void ShowPagePreview(const CString& path, int page) override
    {
        if (CMainFrame* frame = Frame())
            frame->ShowPagePreview(path, page);
    }
    void StepProgress() override
    {
        if (CMainFrame* frame = Frame())
            frame->StepProgress();
    }
    void EndProgress() override
    {
        if (CMainFrame* frame = Frame())
            frame->EndProgress();
    }
    void BeginCancellableProgress(const CString& text, int steps) override
    {
        m_progress = std::make_unique<CProgressDialog>();
        if (!m_progress->Create(Frame())) {
            // Dropping a dialog that could not be created keeps one rule: m_progress is set only
            // while there is a dialog to drive. The caller's work then goes on without a display.
            m_progress.reset();
            return;
        }
        // The bar moves by 1 for each call of StepCancellableProgress, so with steps at 20 it is
        // full after 20 calls.
        m_progress->SetRange(0, steps);
        m_progress->SetStep(1);
        m_progress->SetStatus(text);
    }
    void BeginProgressWithoutCancel(const CString& text, int steps) override
    {
        BeginCancellableProgress(text, steps);
        // The dialog may have failed to appear, so the pointer is tested before the button is
        // hidden.
        if (m_progress)
            m_progress->HideCancelButton();
    }
    BOOL StepCancellableProgress() override
    {
        // TRUE means go on, and that is also the answer without a dialog, so a missing display
        // does not stop the work. FALSE means the user cancelled; the caller has to test for it
        // and stop.
        if (!m_progress)
            return TRUE;
        m_progress->StepIt();
        return m_progress->CheckCancelButton() ? FALSE : TRUE;
    }
    void EndCancellableProgress() override
    {
        // The window is destroyed while its object is still whole, and the object is freed after
        // that. Without a dialog both steps do nothing, so this may follow a failed begin.
        if (m_progress)
            m_progress->DestroyWindow();
        m_progress.reset();
    }
    BOOL OpenDocumentAtPage(const CString& path, int page) override { return m_app.OpenDrawingAtPage(path, page); }
    int EditPageProperties(const CString& path, int page, CPageInfo& info, ZbnHeaderED* header, CFile* file,
                           int flag) override
    {
        CMainFrame* frame = Frame();
        return frame != nullptr && frame->EditPageProperties(path, page, info, header, file, flag) ? 1 : 0;
    }
    BOOL FindFormatTitle(const CString& name, CString& title) override
    {
        // A list the collector is filling is not waited for.
        if (!KvTakeFormatList())
            return FALSE;
        BOOL found = FALSE;
        // The loop ends through the found flag and not through a return, because a list that was
        // taken must be released below. FALSE can mean an unknown name as well as a list that is
        // busy; the title is unchanged in both cases.
        for (POSITION pos = g_formatList.GetHeadPosition(); pos && !found;) {
            const auto* entry = static_cast<const CFormatTable*>(g_formatList.GetNext(pos));
            if (entry->file.CompareNoCase(name) == 0) {
                title = entry->title;
                found = TRUE;
            }
        }
        KvReleaseFormatList();
        return found;
    }
    int ShiftSignPageNumbers(const CString& path, int fromPage, int delta) override
    {
        // The leading :: is essential here and in the next method: without it the name would find
        // this member, and the call would repeat itself without end.
        return ::ShiftSignPageNumbers(path, fromPage, delta);
    }
    void ReplaceSignPageNumber(const CString& path, int oldPage, int newPage) override
    {
        ::ReplaceSignPageNumber(path, oldPage, newPage);
    }
    void CollectVerticalCrossPoints(CDataContainer& page, double x, double y1, double y2,
                                    std::vector<CDoublePoint>& points) override
    {
        CEntitySearch search(&page);
        CDoubleLine segment(CDoublePoint(x, y1), CDoublePoint(x, y2));
        // The search hands over both the list and the points in it. CPtrList does not delete what
        // its pointers refer to, so the list is held here and each point is taken out, copied and
        // freed in turn. Points are appended to the caller's vector, which is not cleared first,
        // and no list means nothing is added.
        std::unique_ptr<CPtrList> found(search.CollectCrossPoints(segment, nullptr, 0xFFFFFFFFu, 0));
        if (!found)
            return;
        while (!found->IsEmpty()) {
            std::unique_ptr<CDoublePoint> point(static_cast<CDoublePoint*>(found->RemoveHead()));
            points.push_back(*point);
        }
    }
    BOOL ReadFormatEntities(const CString& formatName, CObList& list) override
    {
        CSymbolCache* cache = m_app.FindSymbolCache();
        return cache != nullptr && cache->ReadFormatEntities(formatName, list) ? TRUE : FALSE;
    }
    void RestartCurrentCommand() override { CPDFuncManager::Start(); }
    // A page copied out of a closed drawing (message 0x80E0) gets its
    // symbols' connection points from their library definitions, as a
    // drawing document would give them.
    void ReconnectPreviewSymbols(CDataContainer& page) override
    {
        // A temporary document without file or window is enough to reach ReconnectSymbols. Its
        // kind is set to 1 first so that it counts as a drawing, and the work is done on the
        // caller's page.
        CLentraxDoc reconnecting;
        reconnecting.m_nDocKind = 1;
        reconnecting.ReconnectSymbols(&page);
    }
    CString GetSymbolFolder() override
    {
        const CString& folder = TheAppSettingValues().pathSymbol;
        // An empty setting means that the user chose no symbol folder, so the base class's answer
        // is used.
        return folder.IsEmpty() ? CFrameFileHost::GetSymbolFolder() : folder;
    }
    // Only a view that shows a location mark repaints its place.
    void EraseViewLocationMark(CView* view) override
    {
        if (auto* drawing = dynamic_cast<CLentraxView*>(view); drawing != nullptr && drawing->m_bLocationMark != 0)
            drawing->HideLocationMark(TRUE);
    }
    BOOL GetStyleBarSelections(int& layer, int& color, int& style, int& width) override
    {
        CMainFrame* frame = Frame();
        // The four outputs are set together or not at all. The layer comes from the frame itself,
        // the other three from its tool bar controls.
        if (frame == nullptr || frame->Bars() == nullptr)
            return FALSE;
        const CToolBarControls& controls = frame->Bars()->m_controls;
        layer = frame->m_nCurrentLayerIndex;
        color = controls.m_nColorIndex;
        style = controls.m_nStyleIndex;
        width = controls.m_nWidthIndex;
        return TRUE;
    }

private:
    // The main window may be null or of another class. The cast gives null in both cases, so
    // callers need only one test.
    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(m_app.m_pMainWnd); }

    CLentraxApp& m_app;
    std::unique_ptr<CProgressDialog> m_progress;
};

// What the option-area walks and places ask of the program: the frame's
// progress, the running command, the views.
class CLentraxOptionAreaHost : public COptionAreaHost {
public:
    explicit CLentraxOptionAreaHost(CLentraxApp& app) : m_app(app) {}

    void SetWalkProgress(int range) override
    {
        CMainFrame* frame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
        if (frame == nullptr)
            return;
        // One method both starts and ends the display: a range of 40 begins a walk of 40 steps,
        // and 0 or a negative range closes it. A walk must therefore finish with such a call, or
        // the progress display stays.
        if (range <= 0) {
            frame->EndProgress();
            return;
        }
        CString text;
        text.LoadString(kOptionAreaProgressText);
        frame->BeginProgress(text, range);
    }
    void StepWalkProgress() override
    {
        if (CMainFrame* frame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd))
            frame->StepProgress();
    }
    void RestartCurrentCommand() override { CPDFuncManager::Start(); }
    BOOL ZoomViewToArea(CView* view, const CDoubleRect& area) override
    {
        auto* drawingView = dynamic_cast<CLentraxView*>(view);
        if (drawingView == nullptr)
            return FALSE;
        if (CFrameWnd* frame = drawingView->GetParentFrame())
            frame->ActivateFrame();
        // Only the result 1 counts as success; other values are reported as FALSE.
        return drawingView->ZoomToWorldRect(&area, FALSE, TRUE) == 1 ? TRUE : FALSE;
    }
    // An open drawing's active window moves to the page (replace) or a new
    // window of it opens there; a closed one opens at the page. The window
    // then shows the area.
    BOOL OpenPageAtArea(const CString& path, int page, const CDoubleRect& area, BOOL replace) override
    {
        // Replace is the opposite of the newWindow argument: TRUE moves the active window, FALSE
        // asks for a new one. The area goes along as the jump rectangle.
        if (!m_app.OpenDrawingAtPage(path, page, nullptr, SW_SHOWNORMAL, nullptr, replace ? FALSE : TRUE, &area))
            return FALSE;
        // Opening a page leaves its window active, so the active view is the one to zoom. If that
        // is not a drawing view, the answer is FALSE although the page was opened.
        return ZoomViewToArea(m_app.GetActiveView(), area);
    }

private:
    static constexpr UINT kOptionAreaProgressText = 25024;
    CLentraxApp& m_app;
};

// The new-library and New Drawing commands' side of the application.
class CLentraxNewFileHost : public CNewFileCommandHost {
public:
    explicit CLentraxNewFileHost(CLentraxApp& app) : m_app(app) {}
    // While the frame closes windows without questions, nothing new is made.
    BOOL IsQuietClose() override { return IsPageWriteSuppressed(); }
    // The name dialog of New Format (formats/).
    BOOL AskFormatFile(CString& folder, CString& name, CString& formatName, int& paper) override
    {
        return KvAskFormatFile(folder, name, formatName, paper);
    }
    // The drawing information of a drawing being created (formats/).
    BOOL HasDrawingInformationDialog() override { return TRUE; }
    BOOL EditDrawingInformation(ZbnHeaderED& header) override
    {
        CZubanFuzuiInfoDialog dialog;
        // The dialog reaches the caller's header through this pointer, so it must be set before
        // DoModal, and the header must live until the dialog closes.
        dialog.m_pHeader = &header;
        return dialog.DoModal() == IDOK;
    }
    // The name dialog of a new symbol or sign-symbol library (symbols/).
    BOOL AskSymbolFile(BOOL sign, CString& folder, CString& name) override
    {
        return KvAskSymbolFile(sign, folder, name);
    }
    BOOL OpenSymbolFileAt(const CString& path, int number, BOOL) override
    {
        // The argument is already a path and is used as it stands, while the application's method
        // of the same name takes a library name and looks its path up. TRUE asks for a new window
        // when the file is already open.
        return m_app.OpenDrawingAtPage(path, number, nullptr, SW_SHOWNORMAL, nullptr, TRUE, nullptr);
    }
    // File Open shows what the chosen file holds; a drawing opens at the page
    // chosen in its page list.
    std::unique_ptr<CFileDialog> MakeOpenFileDialog(const CString& filter, CWnd* parent) override
    {
        return std::make_unique<CPreviewFileDialog>(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                                                    filter, parent);
    }
    int ChosenPage(const CFileDialog& dialog) override
    {
        // Only the preview dialog made above can tell a chosen page. Another dialog class, or a
        // preview in symbol mode, gives 0, which stands for no page chosen.
        const auto* preview = dynamic_cast<const CPreviewFileDialog*>(&dialog);
        return preview != nullptr && !preview->m_bSymbolMode ? preview->m_nSelected : 0;
    }

private:
    CLentraxApp& m_app;
};

// This and the next two functions keep the owning pointers. Each static is created empty at its
// first call, so it does not depend on the order in which the program's globals are built.
std::unique_ptr<CLentraxNewFileHost>& InstalledNewFileHost()
{
    static std::unique_ptr<CLentraxNewFileHost> host;
    return host;
}

std::unique_ptr<CLentraxOptionAreaHost>& InstalledOptionAreaHost()
{
    static std::unique_ptr<CLentraxOptionAreaHost> host;
    return host;
}

std::unique_ptr<CLentraxFrameFileHost>& InstalledFrameFileHost()
{
    static std::unique_ptr<CLentraxFrameFileHost> host;
    return host;
}

} // namespace

void KvInstallLentraxFrameFileHost(CLentraxApp& app)
{
    // Each host is built before its plain pointer is registered. The receiving side gets only that
    // pointer; ownership stays with the static, so the object lives until it is removed or
    // replaced.
    InstalledFrameFileHost() = std::make_unique<CLentraxFrameFileHost>(app);
    SetFrameFileHost(InstalledFrameFileHost().get());
    InstalledOptionAreaHost() = std::make_unique<CLentraxOptionAreaHost>(app);
    SetOptionAreaHost(InstalledOptionAreaHost().get());
    InstalledNewFileHost() = std::make_unique<CLentraxNewFileHost>(app);
    SetNewFileCommandHost(InstalledNewFileHost().get());
}

void KvRemoveLentraxFrameFileHost()
{
    // Each registration is cleared before its object is destroyed. In the reverse order the
    // registered pointer would for a moment refer to a freed host.
    SetFrameFileHost(nullptr);
    InstalledFrameFileHost().reset();
    SetOptionAreaHost(nullptr);
    InstalledOptionAreaHost().reset();
    SetNewFileCommandHost(nullptr);
    InstalledNewFileHost().reset();
}
