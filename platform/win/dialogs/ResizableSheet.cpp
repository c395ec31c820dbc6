/*
 * Lets the user resize a property sheet and makes its controls follow. OnInitDialog records the
 * starting client size and the rectangle of each child, with an anchor that says what percentage
 * of the growth each edge takes. ArrangeLayout works from those first rectangles, not the current
 * ones, so rounding does not add up over many resizes. The starting window size also becomes the
 * smallest size the user can drag to.
 */
#include "platform/win/ResizableSheet.h"

#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CResizableSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CResizableSheet, CPropertySheet)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CResizableSheet::CResizableSheet() = default;
CResizableSheet::CResizableSheet(UINT caption, CWnd* parent, UINT page) : CPropertySheet(caption, parent, page) {}
CResizableSheet::CResizableSheet(LPCTSTR caption, CWnd* parent, UINT page) : CPropertySheet(caption, parent, page) {}
CResizableSheet::~CResizableSheet() = default;

BOOL CResizableSheet::OnInitDialog()
{
    const BOOL r = CPropertySheet::OnInitDialog();
    // Only a top-level sheet gets a sizing border; one embedded as a child is sized by its host.
    if ((GetStyle() & WS_CHILD) == 0)
        ModifyStyle(0, WS_THICKFRAME);
    CRect client;
    GetClientRect(&client);
    m_sizeInit = CSize(client.Width(), client.Height());
    CRect window;
    GetWindowRect(&window);
    m_sizeMinTrack = CSize(window.Width(), window.Height());
    m_pageRectInit = m_pageRect;
    m_anchors.clear();
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
        CRect rc;
        ::GetWindowRect(c, &rc);
        ScreenToClient(&rc);
        const int id = ::GetDlgCtrlID(c);
        Anchor a{c, rc, 0, 0, 100, 100};
        // Buttons keep their size and follow the bottom right corner: with dx 100 and dy 60, one
        // at left 310, top 270 moves to 410, 330.
        if (id == IDOK || id == IDCANCEL || id == ID_APPLY_NOW || id == ID_HELP || id == IDHELP)
            a = Anchor{c, rc, 100, 100, 100, 100};
        else if (id == AFX_IDC_TAB_CONTROL)
            a = Anchor{c, rc, 0, 0, 100, 0};
        else if (CWnd::FromHandlePermanent(c) == nullptr || dynamic_cast<CPropertyPage*>(CWnd::FromHandlePermanent(c)) == nullptr)
            a = Anchor{c, rc, 0, 0, 0, 0};
        m_anchors.push_back(a);
    }
    m_bLayoutReady = TRUE;
    return r;
}

void CResizableSheet::ArrangeLayout()
{
    // WM_SIZE can arrive during creation, before the anchors and starting sizes are recorded.
    if (!m_bLayoutReady)
        return;
    CRect client;
    GetClientRect(&client);
    const int dx = client.Width() - m_sizeInit.cx;
    const int dy = client.Height() - m_sizeInit.cy;
    for (const Anchor& a : m_anchors) {
        if (!::IsWindow(a.hWnd))
            continue;
        const int left = a.rect.left + dx * a.tlx / 100;
        const int top = a.rect.top + dy * a.tly / 100;
        const int right = a.rect.right + dx * a.brx / 100;
        const int bottom = a.rect.bottom + dy * a.bry / 100;
        ::SetWindowPos(a.hWnd, nullptr, left, top, right - left, bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Pages made later take the grown page area as well.
    m_pageRect = m_pageRectInit;
    m_pageRect.right += dx;
    m_pageRect.bottom += dy;
    for (CPropertyPage* page : m_pages)
        if (page->GetSafeHwnd() != nullptr)
            page->MoveWindow(&m_pageRect);
}

void CResizableSheet::OnSize(UINT type, int cx, int cy)
{
    CPropertySheet::OnSize(type, cx, cy);
    if (type != SIZE_MINIMIZED)
        ArrangeLayout();
}

void CResizableSheet::OnGetMinMaxInfo(MINMAXINFO* mmi)
{
    // This message is also sent during creation, before OnInitDialog has measured a minimum; the
    // system's limits stand until then.
    if (mmi != nullptr && m_sizeMinTrack.cx > 0) {
        mmi->ptMinTrackSize.x = m_sizeMinTrack.cx;
        mmi->ptMinTrackSize.y = m_sizeMinTrack.cy;
    }
}
