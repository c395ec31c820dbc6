// The map window and the main frame's handling of it.

#include "view/MapWindow.h"

#include "document/LentraxDoc.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"
#include "view/PagePreview.h"
#include "view/ViewHost.h"
#include "view/ViewMessages.h"

namespace {

constexpr UINT kContextMenus = 196;
constexpr int kMapPopup = 6;
constexpr UINT kMapCloseText = 24709;  // "Close"
const CDoubleRect kFirstAreaFrame(1000, 1000, 1300, 1200);

} // namespace

BEGIN_MESSAGE_MAP(CSkyDialog, CDialog)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(FM_VISIBLE_AREA, OnVisibleArea)
END_MESSAGE_MAP()

CSkyDialog::CSkyDialog(CWnd* pParent) : CDialog(IDD_MAP_WINDOW, pParent) {}

// Destroying the window here makes OnDestroy run while this object is still whole, and OnDestroy
// deletes the preview. The delete below then acts on null; it matters when there is no window left
// to destroy.
CSkyDialog::~CSkyDialog()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    delete m_pPreview;
    m_pPreview = nullptr;
}

void CSkyDialog::SetDrawing(const CString& path, int page)
{
    m_strPath = path;
    m_nPage = page;
    Refresh();
}

// The preview returns at once when path and page equal those it last took, so a repeated call
// costs no page read.
void CSkyDialog::Refresh()
{
    if (m_pPreview != nullptr)
        m_pPreview->SetDrawing(m_strPath, m_nPage);
}

// When the control cannot be subclassed the dialog still opens, with m_pPreview null; the handlers
// test for that.
BOOL CSkyDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pPreview = new CPagePreview;
    if (!m_pPreview->SubclassDlgItem(IDC_PREVIEW_FRAME, this)) {
        delete m_pPreview;
        m_pPreview = nullptr;
        return TRUE;
    }
    m_pPreview->m_areaFrameShown = 1;
    // Placeholder area, replaced by the first one OnVisibleArea receives.
    m_pPreview->m_areaFrame = kFirstAreaFrame;
    return TRUE;
}

int CSkyDialog::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CDialog::OnCreate(lpcs) == -1)
        return -1;
    ModifyStyle(0, WS_SYSMENU);  // the close box
    return 0;
}

void CSkyDialog::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before OnInitDialog has made the preview.
    if (m_pPreview == nullptr || m_pPreview->GetSafeHwnd() == nullptr)
        return;
    m_pPreview->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pPreview->ResetScrollSizes();
    // LoadPage, not SetDrawing: path and page are unchanged, so SetDrawing would return early and
    // the paper would keep the fit for the old client size.
    m_pPreview->LoadPage();
}

void CSkyDialog::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CDialog::OnGetMinMaxInfo(info);
    info->ptMinTrackSize = POINT{kMapMinTrack, kMapMinTrack};
    info->ptMaxTrackSize = POINT{kMapMaxTrackX, kMapMaxTrackY};
}

// Presses on the preview arrive here too, since its WindowProc passes mouse messages to its
// parent. The point is not needed, as the preview asks for the cursor position itself.
void CSkyDialog::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_pPreview != nullptr)
        m_pPreview->CentreActiveViewOnPointer();
    CDialog::OnLButtonDown(nFlags, point);
}

void CSkyDialog::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_pPreview != nullptr && (nFlags & MK_LBUTTON) != 0)
        m_pPreview->CentreActiveViewOnPointer();
    CDialog::OnMouseMove(nFlags, point);
}

void CSkyDialog::OnRButtonDown(UINT nFlags, CPoint point)
{
    POINT at{};
    ::GetCursorPos(&at);
    // The menu's owner is the view frame, so the chosen command goes there and not to this dialog.
    CWnd* owner = CWnd::FromHandle(KvViewFrameWindow());
    CMenu menu;
    CMenu* popup = nullptr;
    // kMapPopup is a zero-based position, so the menu needs at least seven entries; otherwise the
    // one-entry menu below is built instead.
    if (menu.LoadMenu(kContextMenus) && menu.GetMenuItemCount() > kMapPopup)
        popup = menu.GetSubMenu(kMapPopup);
    // Declared outside the block because popup may point at it until TrackPopupMenu returns.
    CMenu own;
    if (popup == nullptr && own.CreatePopupMenu()) {
        CString text;
        if (!text.LoadString(kMapCloseText))
            text = L"Close";
        own.AppendMenu(MF_STRING, ID_MAP_WINDOW_CLOSE, text);
        popup = &own;
    }
    if (popup != nullptr && owner != nullptr)
        popup->TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, owner);
    CDialog::OnRButtonDown(nFlags, point);
}

// The notice is posted, not sent: its handling ends in deleting this object, which must wait until
// this handler has returned.
void CSkyDialog::OnClose()
{
    KvPostViewFrameCommand(ID_MAP_WINDOW_CLOSED);
    DestroyWindow();
}

// The preview's own window still exists at WM_DESTROY, since a parent gets that message before its
// children go; the preview's destructor then destroys it.
void CSkyDialog::OnDestroy()
{
    CDialog::OnDestroy();
    delete m_pPreview;
    m_pPreview = nullptr;
}

// The area belongs to the sender and is copied during the call. Assigning it before the first
// DrawAreaFrame would XOR the wrong rectangle and leave the old outline on screen.
LRESULT CSkyDialog::OnVisibleArea(WPARAM wParam, LPARAM)
{
    const auto* area = reinterpret_cast<const CDoubleRect*>(wParam);
    if (m_pPreview == nullptr || area == nullptr)
        return 0;
    m_pPreview->DrawAreaFrame();  // XOR: takes the old frame away
    m_pPreview->m_areaFrame = *area;
    m_pPreview->DrawAreaFrame();
    return 0;
}

// ---- CMapWindowLink ----

CMapWindowLink::~CMapWindowLink() { CloseMapWindow(); }

void CMapWindowLink::ToggleMapWindow(CWnd* frame, CLentraxView* activeView)
{
    if (m_pMap != nullptr) {
        CloseMapWindow();
        return;
    }
    if (activeView == nullptr)
        return;
    const int kind = activeView->GetDocKind();
    if (kind != 1 && kind != 3 && kind != 4 && kind != 5)
        return;
    auto* map = new CSkyDialog;
    if (!map->Create(IDD_MAP_WINDOW, frame)) {
        delete map;
        return;
    }
    // Set only after Create succeeded, and before ReportVisibleArea below, because OnVisibleArea
    // drops an area while m_pMap is null.
    m_pMap = map;
    ::SetWindowPos(map->GetSafeHwnd(), HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE);
    map->ShowWindow(SW_SHOW);
    CLentraxDoc* doc = activeView->GetDocument();
    map->SetDrawing(doc != nullptr ? doc->GetPathName() : CString(), activeView->m_nPage);
    activeView->ReportVisibleArea();
}

// m_pMap is cleared first, so a call that comes in while the window is being destroyed finds no
// map window. After the window has closed itself its handle is gone and only the object is left to
// delete.
void CMapWindowLink::CloseMapWindow()
{
    CSkyDialog* map = m_pMap;
    m_pMap = nullptr;
    if (map == nullptr)
        return;
    if (map->GetSafeHwnd() != nullptr)
        map->DestroyWindow();
    delete map;
}

void CMapWindowLink::OnMapWindowClosed() { CloseMapWindow(); }

void CMapWindowLink::OnActivePage(const CString& path, int page)
{
    if (m_pMap != nullptr)
        m_pMap->SetDrawing(path, page);
}

// Sent, not posted, because only the pointer travels and the area need not outlive this call.
void CMapWindowLink::OnVisibleArea(const CDoubleRect* area)
{
    if (m_pMap != nullptr && m_pMap->GetSafeHwnd() != nullptr)
        m_pMap->SendMessage(FM_VISIBLE_AREA, reinterpret_cast<WPARAM>(area), 0);
}
