#include "app/LentraxViewHost.h"
#include "app/SymbolFileDialogs.h"
#include "circuit/LineMoveNewPageDialog.h"
#include "circuit/ReferenceWindows.h"

#include "app/FrameLinks.h"
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "view/SnapModes.h"
#include "app/SymbolBarLinks.h"
#include "symbols/SymbolBar.h"
#include "document/LentraxDoc.h"
#include "document/Reference.h"
#include "view/ViewHost.h"

#include <memory>
#include <utility>

namespace {

class CLentraxViewHost : public CViewHost {
public:
    explicit CLentraxViewHost(CLentraxApp& app) : m_app(app) {}

    BOOL GetNextViewPlacement(RECT& rect, int& showCommand) override
    {
        const RECT& r = m_app.m_rcNextWindow;
        if (r.right <= r.left || r.bottom <= r.top)
            return FALSE;
        rect = r;
        showCommand = m_app.m_nNextShowCommand;
        return TRUE;
    }
    CDoubleRect GetPendingWindowRect() override { return m_app.m_jumpRect; }
    void ClearPendingWindowRect() override { m_app.m_jumpRect = CDoubleRect(); }
    int GetJumpTarget(CDoublePoint& point) override
    {
        point = m_app.m_jumpPosition;
        return m_app.m_nJumpNumber;
    }
    void ClearJumpTarget() override { m_app.m_nJumpNumber = 0; }
    // The view cleared its one-shot centre or division switch after a snap:
    // the frame's modes and buttons follow.
    void UpdateDetectButtons(int, int) override
    {
        CSnapModes::Get().OnSnapCompleted();
        CSnapModes::Get().PublishToView();
    }
    int GetWindowsVersionClass() override { return m_app.m_nWindowsClass; }
    void GetScreenSize(int& cx, int& cy) override
    {
        if (m_app.m_nScreenWidth > 0 && m_app.m_nScreenHeight > 0) {
            cx = m_app.m_nScreenWidth;
            cy = m_app.m_nScreenHeight;
        } else {
            CViewHost::GetScreenSize(cx, cy);
        }
    }
    BOOL IsOpeningAtPage() override { return m_app.m_bActivating; }
    // Register to Symbol file: the library opened at a new symbol takes the
    // selection the frame prepared.
    BOOL TakePreparedSymbol(CDataContainer& page) override
    {
        auto* frame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
        return m_app.m_bNewSymbol && frame != nullptr && frame->HandNewSymbolTo(page) ? TRUE : FALSE;
    }
    // Alt+Enter on a ladder page: the caution (489), then the circuit below
    // the line goes to a new next page.
    BOOL ConfirmLineMoveToNewPage(BOOL& dontShowAgain) override { return KvConfirmLineMoveToNewPage(dontShowAgain); }
    BOOL MoveLinesToNewPage(CLentraxDoc& doc, int page, int line) override { return doc.NewPageFromRow(page, line); }
    // The bars were last made for the remembered pair; a different pair is
    // taken as the one they are made for next (the view refreshes them).
    BOOL IsPlcBarStateChanged(BOOL plc, BOOL kind1) override
    {
        const std::pair<bool, bool> state(plc != FALSE, kind1 != FALSE);
        if (state == m_plcBarState)
            return FALSE;
        m_plcBarState = state;
        return TRUE;
    }
    BOOL SetSymbolBarFile(const CString& library) override
    {
        CSymbolBar* bar = KvSymbolBar();
        return bar != nullptr && bar->SetSymbolFile(library, FALSE) ? TRUE : FALSE;
    }
    // Symbol Property, or Signature Symbol Registration for a sign page.
    BOOL EditSymbolPageFields(KvSymbolPageFields& fields, BOOL sign) override
    {
        return sign ? KvEditSignSymbolProperties(fields) : KvEditSymbolProperties(fields);
    }

    // The frame's tree selection, which it holds back while it suspends it.
    void SelectProjectTreePage(const CString& path, int page) override
    {
        if (auto* frame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd))
            frame->SelectProjectTreeItem(path, page);
    }
    void AddDrawingToProjectTree(const CString& path) override { KvFrameProjectLink().AddToProjectBar(path); }
    // The frame's save question before a view leaves its page.
    BOOL QueryLeavePage(CLentraxDoc& doc, int page) override
    {
        return KvFrameDocumentLink().QuerySavePage(&doc, page);
    }
    // A zoom at a point: the frame's zoom-linked views follow.
    void SyncViewZoom() override
    {
        if (auto* frame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd))
            frame->SyncViewZoom();
    }
    void SyncViewScroll(CView* view) override
    {
        if (auto* frame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd))
            frame->SyncViewScroll(view);
    }
    // Symbol libraries and a drawing's own symbols bring the Symbol Commands
    // bar, format files and a drawing's own formats the Format Commands bar;
    // drawings show neither.
    void ShowCommandBars(int kind) override
    {
        CMainFrame* frame = Frame();
        if (frame == nullptr)
            return;
        const std::pair<UINT, bool> bars[] = {{kSymbolCommandsBar, kind >= 4 && kind <= 6},
                                              {kFormatCommandsBar, kind == 3 || kind == 7}};
        for (const auto& [id, show] : bars)
            if (CControlBar* bar = frame->GetControlBar(id); bar != nullptr && (bar->IsWindowVisible() != FALSE) != show)
                frame->ShowControlBar(bar, show ? TRUE : FALSE, FALSE);
    }
    BOOL GetSelectedReferencePlace(CLentraxDoc& doc, int& page, CDoublePoint& point, int& symbolNumber) override
    {
        CMainFrame* frame = Frame();
        if (frame == nullptr)
            return FALSE;
        CWnd* list = nullptr;
        CWnd* search = nullptr;
        frame->GetReferencePopups(list, search);
        const CReference* entry = KvSelectedReferenceEntry(list != nullptr ? list : search, doc);
        if (entry == nullptr)
            return FALSE;
        page = entry->Page;
        point = entry->Position;
        symbolNumber = entry->SymbolNumber;
        return TRUE;
    }
    // A reference window shows one drawing's references: it goes when a
    // window of another drawing becomes the active one.
    void CloseForeignReferenceWindows(const CString& path) override
    {
        CMainFrame* frame = Frame();
        if (frame == nullptr)
            return;
        CWnd* list = nullptr;
        CWnd* search = nullptr;
        frame->GetReferencePopups(list, search);
        const auto foreign = [&path](CWnd* window) {
            const CLentraxDoc* doc = nullptr;
            if (const auto* l = dynamic_cast<CRefListDialog*>(window))
                doc = &l->Document();
            else if (const auto* s = dynamic_cast<CReflistSearchDialog*>(window))
                doc = &s->Document();
            return doc != nullptr && doc->GetPathName().CompareNoCase(path) != 0;
        };
        CWnd* gone[2] = {};
        if (foreign(list))
            std::swap(gone[0], list);
        if (foreign(search))
            std::swap(gone[1], search);
        if (gone[0] == nullptr && gone[1] == nullptr)
            return;
        frame->SetReferencePopups(list, search);
        for (CWnd* window : gone)
            if (window != nullptr) {
                if (window->GetSafeHwnd() != nullptr)
                    window->DestroyWindow();
                delete window;
            }
        frame->PostMessage(WM_COMMAND, ID_REMOVE_LOCATION_MARKS, 0);
    }
    BOOL IsFullScreen() override
    {
        CMainFrame* frame = Frame();
        return frame != nullptr && frame->IsFullScreen() ? TRUE : FALSE;
    }
    // The area of a Ctrl zoom-window drag, for the window the frame opens next.
    // The stay-in-front flag has nothing to act on: the drawing windows are
    // children of the frame's client area.
    void SetPendingWindow(const CDoubleRect& area, BOOL) override { m_app.m_jumpRect = area; }
    // The buttons the drawing-command group menus open under.
    BOOL GetCommandBarButtonRect(int index, RECT& rect) override
    {
        return BarButtonRect(&CMainFrame::GetBarButtonPopupPoint, index, rect);
    }
    BOOL GetCircuitBarButtonRect(int index, RECT& rect) override
    {
        return BarButtonRect(&CMainFrame::GetCircuitBarButtonPopupPoint, index, rect);
    }
    // A bar's button through the frame's getter; FALSE without the frame or
    // the button.
    BOOL BarButtonRect(void (CMainFrame::*popupPoint)(int, CRect&) const, int index, RECT& rect)
    {
        CRect button(0, 0, 0, 0);
        if (CMainFrame* frame = Frame())
            (frame->*popupPoint)(index, button);
        rect = button;
        return button.IsRectEmpty() ? FALSE : TRUE;
    }
    // The frame's hidden box for in-place text entry.
    CComboBoxAc* GetTextInputBox() override
    {
        auto* frame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
        return frame != nullptr ? &frame->TextEntryCombo() : nullptr;
    }

private:
    static constexpr UINT kSymbolCommandsBar = 33074;
    static constexpr UINT kFormatCommandsBar = 33155;

    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(m_app.m_pMainWnd); }

    CLentraxApp& m_app;
    std::pair<bool, bool> m_plcBarState{false, false};
};

std::unique_ptr<CLentraxViewHost>& Installed()
{
    static std::unique_ptr<CLentraxViewHost> host;
    return host;
}

} // namespace

void KvInstallLentraxViewHost(CLentraxApp& app)
{
    Installed() = std::make_unique<CLentraxViewHost>(app);
    SetViewHost(Installed().get());
}

void KvRemoveLentraxViewHost()
{
    SetViewHost(nullptr);
    Installed().reset();
}
