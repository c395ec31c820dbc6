/*
 * Runs an owner-drawn tab control in which single tabs can be switched off. m_arrDisabled holds
 * the indices of the disabled tabs, and IsTabEnabled, which searches it, answers for clicks,
 * selection messages and drawing alike. Clicks are decided in OnSelChanging; arrow keys go through
 * SetActiveTab, whose SetCurSel sends TCM_SETCURSEL back into WindowProc, where a disabled target
 * is exchanged for an enabled one. Inside a property sheet, both ways first ask the active page
 * for its consent through CanLeavePage.
 */
#include "controls/TabCtrlEx.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/WinApi.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CTabCtrlEx, CTabCtrl)

BEGIN_MESSAGE_MAP(CTabCtrlEx, CTabCtrl)
    ON_NOTIFY_REFLECT_EX(TCN_SELCHANGING, OnSelChanging)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// A picture as a disabled one: its shape in the 3-D highlight colour moved
// by one pixel, then in the shadow colour at its place.
void DrawDisabledPicture(CDC* pDC, CImageList* pImages, int nImage, CPoint pt)
{
    int cx = 0, cy = 0;
    if (!ImageList_GetIconSize(pImages->m_hImageList, &cx, &cy) || cx <= 0 || cy <= 0)
        return;
    // Pixels still in this colour after the picture is drawn count as background, so a picture's
    // own pixels of exactly this colour are left out too.
    constexpr COLORREF kKey = RGB(255, 0, 255);
    CDC mem;
    CBitmap bmp;
    if (!mem.CreateCompatibleDC(pDC) || !bmp.CreateCompatibleBitmap(pDC, cx, cy))
        return;
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, cx, cy, kKey);
    pImages->Draw(&mem, nImage, CPoint(0, 0), ILD_TRANSPARENT);
    const COLORREF light = ::GetSysColor(COLOR_3DHILIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
    // The highlight goes first so that the shadow covers it where the two overlap; dx serves both
    // axes, which moves the highlight down as well as right.
    for (const auto& [dx, colour] : {std::pair{1, light}, std::pair{0, shadow}})
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                if (mem.GetPixel(x, y) != kKey)
                    pDC->SetPixel(pt.x + x + dx, pt.y + y + dx, colour);
    // bmp is destroyed before mem, and GDI does not delete a bitmap that is still selected.
    mem.SelectObject(old);
}

}  // namespace

CTabCtrlEx::CTabCtrlEx() = default;

BOOL CTabCtrlEx::SubclassTabControl(CWnd* pTabCtrl)
{
    if (pTabCtrl == nullptr || pTabCtrl->GetSafeHwnd() == nullptr)
        return FALSE;
    // A control this object already holds is not subclassed again but still gets the style below,
    // without which Windows asks for no owner drawing and DrawItem would not run.
    if (pTabCtrl->m_hWnd != m_hWnd && !SubclassWindow(pTabCtrl->m_hWnd))
        return FALSE;
    ModifyStyle(0, TCS_OWNERDRAWFIXED);
    return TRUE;
}

BOOL CTabCtrlEx::SubclassSheetTabs(CPropertySheet* pSheet)
{
    return pSheet != nullptr ? SubclassTabControl(pSheet->GetTabControl()) : FALSE;
}

BOOL CTabCtrlEx::IsTabEnabled(int nTab, int* pPos) const
{
    if (nTab < 0 || nTab >= GetItemCount())
        return FALSE;
    for (INT_PTR i = 0; i < m_arrDisabled.GetSize(); ++i) {
        if (m_arrDisabled[i] == static_cast<DWORD>(nTab)) {
            if (pPos != nullptr)
                *pPos = static_cast<int>(i);
            return FALSE;
        }
    }
    return TRUE;
}

// Tries nStart itself first, then goes round to the tabs on its other side. With five tabs, 3
// forward tries 3, 4, 0, 1, 2 and 1 backward tries 1, 0, 4, 3, 2. A start outside the tabs still
// covers them all.
int CTabCtrlEx::NextEnabledTab(int nStart, BOOL bForward) const
{
    const int count = GetItemCount();
    if (bForward) {
        for (int i = std::max(nStart, 0); i < count; ++i)
            if (IsTabEnabled(i))
                return i;
        for (int i = 0; i < nStart && i < count; ++i)
            if (IsTabEnabled(i))
                return i;
    } else {
        for (int i = std::min(nStart, count - 1); i >= 0; --i)
            if (IsTabEnabled(i))
                return i;
        for (int i = count - 1; i > nStart && i >= 0; --i)
            if (IsTabEnabled(i))
                return i;
    }
    return -1;
}

BOOL CTabCtrlEx::EnableTab(int nTab, BOOL bEnable)
{
    if (nTab < 0 || nTab >= GetItemCount())
        return FALSE;
    int pos = -1;
    const BOOL enabled = IsTabEnabled(nTab, &pos);
    // Both values are reduced to true or false, as a BOOL may hold any nonzero number. Past this
    // test the state has to change, so when enabling, pos is known to be set.
    if ((bEnable != FALSE) == (enabled != FALSE))
        return TRUE;
    if (bEnable) {
        m_arrDisabled.RemoveAt(pos);
    } else {
        if (nTab == GetCurSel()) {
            // nTab still counts as enabled here, so getting it back means that no other tab can
            // take the selection and the request fails.
            const int next = NextEnabledTab(nTab == GetItemCount() - 1 ? 0 : nTab + 1, TRUE);
            if (next < 0 || next == nTab)
                return FALSE;
            SetActiveTab(next);
            // The page may refuse to let go: the tab then stays selected
            // and must stay enabled.
            if (GetCurSel() == nTab)
                return FALSE;
        }
        m_arrDisabled.Add(static_cast<DWORD>(nTab));
    }
    CRect r;
    if (GetItemRect(nTab, &r))
        InvalidateRect(&r);
    return TRUE;
}

void CTabCtrlEx::SetActiveTab(int nTab)
{
    if (nTab < 0 || nTab >= GetItemCount() || !CanLeavePage(-1))
        return;
    // The control sends no TCN_SELCHANGE for a selection made by message, so the notice that a
    // click would cause is sent by hand below.
    SetCurSel(nTab);
    m_nmhdr.hwndFrom = m_hWnd;
    m_nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    m_nmhdr.code = TCN_SELCHANGE;
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessage(parent, WM_NOTIFY, m_nmhdr.idFrom, reinterpret_cast<LPARAM>(&m_nmhdr));
}

BOOL CTabCtrlEx::CanLeavePage(int nPage)
{
    // Under a parent that is no CPropertySheet with a permanent object there is no page to ask,
    // and leaving is allowed.
    auto* sheet = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
    if (sheet == nullptr)
        return TRUE;
    CPropertyPage* page = nPage < 0 ? sheet->GetActivePage() : sheet->GetPage(nPage);
    if (page == nullptr || page->GetSafeHwnd() == nullptr)
        return TRUE;
    NMHDR nm{};
    nm.hwndFrom = sheet->m_hWnd;
    nm.idFrom = static_cast<UINT_PTR>(sheet->GetDlgCtrlID());
    nm.code = PSN_KILLACTIVE;
    return page->SendMessage(WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm)) == 0;
}

LRESULT CTabCtrlEx::RedirectSelection(int t)
{
    const int c = GetCurSel();
    const int d = std::abs(t - c);
    // Accepted are a step of one and a distance equal to either index, as in a wrap between the
    // first and the last tab. Otherwise the request fails with -1 and the selection stays.
    if (d != 1 && d != t && d != c)
        return -1;
    // The search keeps the direction of travel. With five tabs, going from 4 to a disabled 0 gives
    // -4 and looks forward to 1; going from 0 to a disabled 4 gives 4 and looks backward to 3.
    const BOOL forward = t - c == 1 || t - c < -1;
    const int next = NextEnabledTab(t, forward);
    if (next < 0)
        return -1;
    // The base class is called directly because next is known to be enabled and needs no second
    // check.
    CTabCtrl::WindowProc(TCM_SETCURSEL, static_cast<WPARAM>(next), 0);
    return 0;
}

LRESULT CTabCtrlEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == TCM_SETCURSEL) {
        const int t = static_cast<int>(wParam);
        if (t >= 0 && t < GetItemCount() && !IsTabEnabled(t))
            return RedirectSelection(t);
    } else if (message == WM_KEYDOWN) {
        const int count = GetItemCount();
        const int cur = GetCurSel();
        // Both ends wrap, and the key is swallowed so that the control does not move the selection
        // once more. With tab 2 of four disabled, Right on tab 1 asks for 2 and ends on 3.
        if (wParam == VK_LEFT || wParam == VK_UP) {
            SetActiveTab(cur <= 0 ? count - 1 : cur - 1);
            return 0;
        }
        if (wParam == VK_RIGHT || wParam == VK_DOWN) {
            SetActiveTab(cur >= count - 1 ? 0 : cur + 1);
            return 0;
        }
    }
    return CTabCtrl::WindowProc(message, wParam, lParam);
}

// A user's click: only an enabled tab may be reached, and only when the
// page shown lets go.
BOOL CTabCtrlEx::OnSelChanging(NMHDR*, LRESULT* pResult)
{
    // The notice does not name the tab aimed at, so it is found from the mouse position; the casts
    // to short keep coordinates left of or above the main screen negative.
    const DWORD pos = ::GetMessagePos();
    CPoint pt(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
    ScreenToClient(&pt);
    TCHITTESTINFO hit{};
    hit.pt = pt;
    const int tab = HitTest(&hit);
    *pResult = TRUE;
    if (tab < 0)
        return TRUE;
    // A disabled tab is refused here for good: a parent that answered the
    // notice after us (a sheet asking its page) would otherwise let it in.
    if (!IsTabEnabled(tab))
        return TRUE;
    if (CanLeavePage(-1)) {
        *pResult = FALSE;
        return TRUE;
    }
    // FALSE lets the parent see the notice as well, with the refusal already in *pResult.
    return FALSE;
}

void CTabCtrlEx::OnDestroy() { CTabCtrl::OnDestroy(); }

void CTabCtrlEx::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (lpDIS == nullptr || lpDIS->CtlType != ODT_TAB)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const int nTab = static_cast<int>(lpDIS->itemID);
    wchar_t text[256] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = text;
    item.cchTextMax = 255;
    if (!GetItem(nTab, &item))
        return;
    CRect rect(lpDIS->rcItem);
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_MENU));
    const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    const bool enabled = IsTabEnabled(nTab) != FALSE;
    CPoint at = selected ? CPoint(rect.left + 7, rect.top) : CPoint(rect.left + 4, rect.top + 2);
    const int saved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    if (CFont* font = GetFont())
        pDC->SelectObject(font);
    CRect textRect(at.x, at.y, rect.right, rect.bottom);
    CImageList* images = GetImageList();
    if (item.iImage >= 0 && images != nullptr) {
        const CPoint picture(at.x, at.y + (selected ? 3 : 0));
        if (enabled)
            images->Draw(pDC, item.iImage, picture, ILD_TRANSPARENT);
        else
            DrawDisabledPicture(pDC, images, item.iImage, picture);
        // If the size cannot be read, cx stays 0 and the text moves by the gap alone; a picture 16
        // wide moves it by 18.
        int cx = 0, cy = 0;
        ImageList_GetIconSize(images->m_hImageList, &cx, &cy);
        textRect.left += cx + 2;
    }
    constexpr UINT kFormat = DT_SINGLELINE | DT_VCENTER;
    if (enabled) {
        pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        pDC->DrawText(text, -1, &textRect, kFormat);
    } else {
        CRect raised = textRect;
        raised.OffsetRect(1, 1);
        pDC->SetTextColor(::GetSysColor(COLOR_3DHILIGHT));
        pDC->DrawText(text, -1, &raised, kFormat);
        pDC->SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
        pDC->DrawText(text, -1, &textRect, kFormat);
    }
    pDC->RestoreDC(saved);
}
