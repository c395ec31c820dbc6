#include "controls/ChangeBgDialog.h"

#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

CChangeBgDialog::CChangeBgDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

CChangeBgDialog::~CChangeBgDialog() { m_brush.DeleteObject(); }

void CChangeBgDialog::SetBkColor(COLORREF color)
{
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(color);
    m_bCustomBg = TRUE;
}

void CChangeBgDialog::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

LRESULT CChangeBgDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        if (m_bCustomBg)
            return reinterpret_cast<LRESULT>(m_brush.GetSafeHandle());
        break;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
