#include "formats/DetailsFold.h"

#include "platform/core/String.h"
#include "platform/win/Wnd.h"
#include "platform/win/WinApi.h"

#include <algorithm>

namespace {
constexpr UINT IDS_DETAILS_SHOW = 24816;
constexpr UINT IDS_DETAILS_HIDE = 24817;
}  // namespace

void CDetailsFold::Attach(CWnd& dialog, int buttonId)
{
    m_pDialog = &dialog;
    m_nButton = buttonId;
    dialog.GetWindowRect(&m_rcFull);
    CRect details;
    if (CWnd* button = dialog.GetDlgItem(buttonId)) {
        button->GetWindowRect(&details);
        m_nCollapsedHeight = details.bottom + 8 - m_rcFull.top;
    }
    Show(FALSE);
}

void CDetailsFold::Show(BOOL show)
{
    m_bShown = show;
    if (m_pDialog == nullptr)
        return;
    const int height = show || m_nCollapsedHeight <= 0 ? m_rcFull.Height() : m_nCollapsedHeight;
    // The dialog opened centred at its folded height; grown in place its foot
    // would run off a short screen, so it moves up as far as it must.
    CRect now;
    m_pDialog->GetWindowRect(&now);
    int top = now.top;
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (::GetMonitorInfo(::MonitorFromWindow(m_pDialog->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST), &info) &&
        top + height > info.rcWork.bottom)
        top = std::max<int>(info.rcWork.top, info.rcWork.bottom - height);
    m_pDialog->SetWindowPos(nullptr, now.left, top, m_rcFull.Width(), height, SWP_NOZORDER);
    CString text;
    text.LoadString(show ? IDS_DETAILS_HIDE : IDS_DETAILS_SHOW);
    m_pDialog->SetDlgItemText(m_nButton, text);
}
