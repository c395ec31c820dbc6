#include "formats/DetailsFold.h"

#include "platform/core/String.h"
#include "platform/win/Wnd.h"
#include "platform/win/WinApi.h"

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
    m_pDialog->SetWindowPos(nullptr, 0, 0, m_rcFull.Width(), height, SWP_NOMOVE | SWP_NOZORDER);
    CString text;
    text.LoadString(show ? IDS_DETAILS_HIDE : IDS_DETAILS_SHOW);
    m_pDialog->SetDlgItemText(m_nButton, text);
}
