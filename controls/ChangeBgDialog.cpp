/*
 * Answers the colour messages of a dialog and its controls with one solid brush once SetBkColor
 * has been called.
 */
#include "controls/ChangeBgDialog.h"

#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

CChangeBgDialog::CChangeBgDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

CChangeBgDialog::~CChangeBgDialog() { m_brush.DeleteObject(); }

void CChangeBgDialog::SetBkColor(COLORREF color)
{
    // Releasing the old brush first lets the colour be changed repeatedly. The dialog keeps
    // ownership, so the brush must outlive any painting that uses it.
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(color);
    m_bCustomBg = TRUE;
}

void CChangeBgDialog::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

LRESULT CChangeBgDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every colour question of the dialog and its controls gets the chosen brush.
    if (m_bCustomBg && message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        return reinterpret_cast<LRESULT>(m_brush.GetSafeHandle());
    return CDialog::WindowProc(message, wParam, lParam);
}
