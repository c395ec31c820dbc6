/*
 * Lays out registered controls by the change in window size since the last layout. OnInitDialog
 * records the starting size as both the first layout and the minimum, then creates the grip and
 * registers it like any other control. SetControlInfo stores each control's rectangle and rule,
 * and OnSize moves the edges and stores the result as the base for the next change. OnEraseBkgnd
 * reads the same list to spare chosen controls from erasing.
 */
#include "controls/ResizingDialog.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/ResourceImage.h"
#include "platform/win/WinApi.h"

BEGIN_MESSAGE_MAP(CResizingDialog, CDialog)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CResizingDialog::CResizingDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

CResizingDialog::~CResizingDialog()
{
    // The grip goes before its bitmap is deleted, as the static control still shows it.
    if (m_grip.GetSafeHwnd() != nullptr)
        m_grip.DestroyWindow();
    m_bmpGrip.DeleteObject();
}

BOOL CResizingDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetWindowRect(&m_rectLast);
    m_sizeMin = CSize(m_rectLast.Width(), m_rectLast.Height());

    m_bmpGrip.LoadOEMBitmap(OBM_SIZE);
    m_grip.Create(L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(0, 0, 10, 10), this, kGripId);
    m_grip.SetBitmap(m_bmpGrip);

    CRect client;
    GetClientRect(&client);
    CRect grip;
    // Measured after SetBitmap, since an SS_BITMAP static takes the size of its picture in place
    // of the 10 by 10 given.
    m_grip.GetWindowRect(&grip);
    m_grip.SetWindowPos(nullptr, client.right - grip.Width(), client.bottom - grip.Height(), 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetControlInfo(kGripId, kMove, kMove, TRUE);
    m_bInitialized = TRUE;
    return TRUE;
}

// The rectangle is read as it stands now, so the call belongs after the controls exist and while
// the window still has the size in m_rectLast.
void CResizingDialog::SetControlInfo(int nID, int nHorz, int nVert, BOOL bExcludeErase)
{
    CWnd* pCtrl = GetDlgItem(nID);
    if (pCtrl == nullptr)
        return;  // an id the template lacks has nothing to lay out
    ControlInfo info;
    info.nID = nID;
    info.nHorz = nHorz;
    info.nVert = nVert;
    pCtrl->GetWindowRect(&info.rect);
    ScreenToClient(&info.rect);
    info.bExcludeErase = bExcludeErase != FALSE;
    m_controls.push_back(info);
}

void CResizingDialog::HideSizeGrip()
{
    if (m_grip.GetSafeHwnd() != nullptr)
        m_grip.ShowWindow(SW_HIDE);
}

namespace {
// Applies one direction's rule to a pair of edges. With delta 50, edges 10 and 100 become 10 and
// 150 when stretched, 60 and 150 when moved, and stay put when fixed.
void Shift(int mode, int delta, LONG& low, LONG& high)
{
    if (mode == CResizingDialog::kMove)
        low += delta;
    if (mode == CResizingDialog::kStretch || mode == CResizingDialog::kMove)
        high += delta;
}
}  // namespace

void CResizingDialog::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (m_controls.empty())
        return;
    CRect window;
    GetWindowRect(&window);
    const int dx = window.Width() - m_rectLast.Width();
    const int dy = window.Height() - m_rectLast.Height();
    // Incremental: each layout starts from the stored rectangles, so growing
    // and shrinking back returns every control to where it was.
    for (ControlInfo& info : m_controls) {
        CRect r = info.rect;
        Shift(info.nHorz, dx, r.left, r.right);
        Shift(info.nVert, dy, r.top, r.bottom);
        if (r == info.rect)
            continue;
        if (CWnd* pCtrl = GetDlgItem(info.nID))
            pCtrl->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        info.rect = r;
    }
    m_rectLast = window;
}

void CResizingDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CDialog::OnGetMinMaxInfo(lpMMI);
    // Windows sends this message during creation too, before m_sizeMin has been measured.
    if (m_bInitialized && lpMMI != nullptr) {
        lpMMI->ptMinTrackSize.x = m_sizeMin.cx;
        lpMMI->ptMinTrackSize.y = m_sizeMin.cy;
    }
}

BOOL CResizingDialog::OnEraseBkgnd(CDC* pDC)
{
    if (pDC != nullptr) {
        // A hidden grip paints nothing, so its area has to be erased with the rest.
        const bool gripHidden = m_grip.GetSafeHwnd() != nullptr && !m_grip.IsWindowVisible();
        for (const ControlInfo& info : m_controls) {
            if (!info.bExcludeErase || (info.nID == kGripId && gripHidden))
                continue;
            pDC->ExcludeClipRect(&info.rect);
        }
    }
    CDialog::OnEraseBkgnd(pDC);
    return FALSE;
}
