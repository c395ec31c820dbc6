#include "batchprint/BatchStatusBar.h"

#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"

IMPLEMENT_DYNAMIC(CBatchStatusBar, CStatusBar)

BEGIN_MESSAGE_MAP(CBatchStatusBar, CStatusBar)
    ON_WM_CREATE()
    ON_WM_MOVE()
    ON_WM_SIZE()
    ON_COMMAND(CBatchStatusBar::kCmdPlaceChildren, OnPlaceChildren)
END_MESSAGE_MAP()

int CBatchStatusBar::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1)
        return -1;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    if (!m_wndMainText.Create(style, CRect(100, 100, 600, 400), this, IDC_MAIN_TEXT_COMBO))
        return -1;
    m_wndMainText.ShowWindow(SW_HIDE);
    m_wndMainText.LimitText(kTextLimit);
    m_wndMainText.m_nAutoComplete = TheProgramSettings().params.autocomplete;
    m_wndMainText.SetMinVisibleItems(15);
    PlaceChildren();
    return 0;
}

void CBatchStatusBar::PlaceChildren()
{
    if (GetSafeHwnd() == nullptr || m_wndMainText.GetSafeHwnd() == nullptr)
        return;
    CRect bar;
    GetWindowRect(&bar);
    if (bar.Width() <= 0 || bar.Height() <= 0)
        return;
    m_wndMainText.SetWindowPos(nullptr, bar.Width() - kComboFromRight, 0, kComboWidth, kComboHeight,
                               SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBatchStatusBar::OnMove(int, int)
{
    Default();
    PlaceChildren();
}

void CBatchStatusBar::OnSize(UINT type, int cx, int cy)
{
    CStatusBar::OnSize(type, cx, cy);
    PlaceChildren();
}

void CBatchStatusBar::OnPlaceChildren() { PlaceChildren(); }

BOOL CBatchStatusBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CStatusBar::OnCommand(wParam, lParam))
        return TRUE;
    CWnd* owner = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (owner == nullptr)
        return FALSE;
    owner->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
}
