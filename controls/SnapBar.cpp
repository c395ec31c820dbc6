/*
 * Holds the snap buttons in one row and passes their clicks and its own visibility to the frame.
 * OnCommand and OnShowWindow prefer m_pDockSite as the receiver and fall back to the owner or the
 * parent. LayoutButtons walks kRowOrder from left to right, then resizes the two windows around
 * the bar to fit the row.
 */
#include "controls/SnapBar.h"

#include "platform/afx/FrameWnd.h"
#include "platform/core/String.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CButtonsBar, CDialogBar)

BEGIN_MESSAGE_MAP(CButtonsBar, CDialogBar)
    ON_WM_CREATE()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

// decide | fill circle, close line, arc as sector | division, center |
// symbol elements, fit, circuit grid, grid, on line, end point, intersection |
// automatic tracking
const UINT CButtonsBar::kRowOrder[] = {32909, 0,     33288, 32908, 32907, 0,     32896, 32895, 0,
                                       33708, 32905, 33728, 32892, 32891, 32890, 32889, 0,     32901};
const int CButtonsBar::kRowCount = static_cast<int>(sizeof(kRowOrder) / sizeof(kRowOrder[0]));

CButtonsBar::CButtonsBar() = default;
CButtonsBar::~CButtonsBar() = default;

BOOL CButtonsBar::Create(CWnd* parent, UINT idTemplate, UINT style, UINT id)
{
    return CDialogBar::Create(parent, idTemplate, style, id);
}

int CButtonsBar::OnCreate(LPCREATESTRUCT)
{
    // The base creation has to succeed first; -1 makes Windows abandon the window.
    if (Default() == -1)
        return -1;
    CString caption;
    caption.LoadString(IDS_SNAPBAR_CAPTION);
    SetWindowText(caption);
    return 0;
}

void CButtonsBar::OnShowWindow(BOOL show, UINT)
{
    Default();
    // Floating, the parent is the small frame's dock bar: the frame that
    // owns the bar is told.
    CWnd* target = m_pDockSite != nullptr ? static_cast<CWnd*>(m_pDockSite) : GetParent();
    if (target != nullptr)
        target->SendMessage(FM_SNAPBARSHOWN, show ? 1 : 0, 0);
}

BOOL CButtonsBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CDialogBar::OnCommand(wParam, lParam))
        return TRUE;
    CWnd* target = m_pDockSite != nullptr ? static_cast<CWnd*>(m_pDockSite) : GetOwner();
    if (target == nullptr)
        return FALSE;
    // An lParam of 0 gives the message the form of a menu command instead of a control's
    // notification.
    target->SendMessage(WM_COMMAND, wParam, 0);
    return TRUE;
}

void CButtonsBar::LayoutButtons()
{
    CWnd* sizer = GetDlgItem(kSizeButton);
    if (sizer == nullptr)
        return;
    CRect one;
    sizer->GetClientRect(&one);
    const int w = one.Width();
    const int h = one.Height();

    CRect window;
    GetWindowRect(&window);
    const int W = window.Width();
    const int H = window.Height();
    if (W <= 0 || H <= 0)
        return;
    CWnd* parent = GetParent();
    CWnd* grand = parent != nullptr ? parent->GetParent() : nullptr;
    CRect parentRect, grandRect;
    if (parent != nullptr)
        parent->GetWindowRect(&parentRect);
    if (grand != nullptr)
        grand->GetWindowRect(&grandRect);

    const auto place = [this](UINT id, int x) {
        if (CWnd* c = GetDlgItem(id))
            c->SetWindowPos(nullptr, x, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    int x = 5;
    UINT separator = IDC_SNAP_SEPARATOR1;
    // With buttons 24 wide, the first sits at 5, its separator at 31 and the next button at 35. An
    // id without a child window still takes up its width, so a gap remains there.
    for (int i = 0; i < kRowCount; ++i) {
        const UINT id = kRowOrder[i];
        if (id == 0) {
            // The decide button keeps its gap of 2 after its own width.
            x += 2;
            place(separator++, x);
            x += 4;
            continue;
        }
        place(id, x);
        x += w;
    }

    // Without a grandparent the buttons are placed but no window is resized.
    if (grand == nullptr)
        return;
    const int contentWidth = x + 2;
    const int contentHeight = h + 7;
    // The differences between the three windows are kept, using sizes read before anything is
    // resized. For a bar 300 wide in a parent of 304 and a grandparent of 310, a content width of
    // 367 gives a default width of 363, a parent of 367 and a grandparent of 373.
    m_sizeDefault = CSize(W - parentRect.Width() + contentWidth, H - parentRect.Height() + contentHeight);
    parent->SetWindowPos(nullptr, 0, 0, contentWidth, contentHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    grand->SetWindowPos(nullptr, 0, 0, grandRect.Width() - W + m_sizeDefault.cx, grandRect.Height() - H + m_sizeDefault.cy,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
