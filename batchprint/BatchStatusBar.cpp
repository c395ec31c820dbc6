/*
 * Makes the value input strip and the text combo as children of the status bar and keeps them at
 * its right end. OnCreate makes both, then calls PlaceChildren, which returns early while the
 * combo is not made or the bar has no size.
 */
#include "batchprint/BatchStatusBar.h"

#include "batchprint/BatchSnapControls.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"

IMPLEMENT_DYNAMIC(CBatchStatusBar, CTextInputStatusBar)

BEGIN_MESSAGE_MAP(CBatchStatusBar, CTextInputStatusBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CBatchStatusBar::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1)
        return -1;
    if (!m_wndInput.Create(this, 0))
        return -1;
    m_wndInput.ShowInput(0);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    if (!m_wndMainText.Create(style, CRect(100, 100, 500, 300), this, IDC_MAIN_TEXT_COMBO))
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
    // On a bar 1000 pixels wide the strip starts at 665 and the combo at 485; both end at 985.
    int stripX = bar.Width() - kStripFromRight;
    int comboX = bar.Width() - kComboFromRight;
    if (CBatchSnapControls::s_nSnapBarShown == 0 && m_pSnapControls != nullptr && m_pSnapControls->IsCreated()) {
        CRect client;
        GetClientRect(&client);
        // The buttons are placed first because their left edge sets the rest: with left 700, the
        // strip starts at 378 and the combo at 198, both ending two pixels before the buttons.
        const int left = m_pSnapControls->PlaceFromRight(client.right - kSnapRightMargin, client.Height());
        stripX = left - kStripBeforeSnap;
        comboX = left - kComboBeforeSnap;
    }
    if (m_wndInput.GetSafeHwnd() != nullptr)
        m_wndInput.SetWindowPos(nullptr, stripX, 0, kStripWidth, bar.Height() + 2, SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndMainText.SetWindowPos(nullptr, comboX, 0, kComboWidth, kComboHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}
