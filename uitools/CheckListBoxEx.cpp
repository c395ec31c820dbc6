/*
 * Keeps one integer state per row in m_States and paints each row as a check image followed by its
 * text. The add, insert and delete methods change the window's list and the array together, so
 * that one index serves both. The handlers for the space key and the left button lead to
 * FlipCheckCondition, which stores the new state through SetCheck, repaints the row and then
 * notifies the parent. The scale that PreSubclassWindow takes from the font sets the row height
 * and the image offset.
 */
#include "uitools/CheckListBoxEx.h"

#include "platform/core/Exceptions.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WinApi.h"
#include "uitools/UitoolsResources.h"

#include "resources/ids/uitools_lists.h"

#include <cmath>
#include <cstdlib>

BEGIN_MESSAGE_MAP(CCheckListBoxEx, CListBox)
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CCheckListBoxEx::CCheckListBoxEx()
{
    CUitoolsResources use;
    // Cuts the bitmap into images 20 pixels wide with pure green as the transparent colour;
    // DrawItem uses image 0 for unchecked and 1 for checked.
    m_ImageList.Create(IDB_UITOOLS_CHECKBOXES, 20, 64, RGB(0, 255, 0));
}

CCheckListBoxEx::~CCheckListBoxEx()
{
    m_States.RemoveAll();
    m_ImageList.DeleteImageList();
}

int CCheckListBoxEx::AddString(const wchar_t* text)
{
    const int index = CListBox::AddString(text);
    if (index < 0)
        return index;
    m_States.SetSize(GetCount());
    m_States.SetAt(index, 0);
    return index;
}

int CCheckListBoxEx::InsertString(int index, const wchar_t* text)
{
    // An index of -1 appends, so the state goes in at the index the list box returns, not at the
    // one asked for.
    const int at = CListBox::InsertString(index, text);
    if (at < 0)
        return at;
    if (at > m_States.GetSize())
        m_States.SetSize(at);
    m_States.InsertAt(at, 0);
    return at;
}

int CCheckListBoxEx::DeleteString(unsigned index)
{
    // The index is unsigned, so a -1 arrives as a huge value and fails this test too.
    if (index >= static_cast<unsigned>(m_States.GetSize()))
        AfxThrowInvalidArgException();
    m_States.RemoveAt(static_cast<INT_PTR>(index));
    return CListBox::DeleteString(index);
}

int CCheckListBoxEx::GetCheck(int index) const
{
    // An index past the end gives -1, while a negative one throws, as does a row that has no
    // state.
    if (index >= GetCount())
        return -1;
    if (index < 0 || index >= m_States.GetSize())
        AfxThrowInvalidArgException();
    return m_States.GetAt(index);
}

void CCheckListBoxEx::SetCheck(int index, int state)
{
    if (index >= GetCount())
        return;
    if (index < 0 || index >= m_States.GetSize())
        AfxThrowInvalidArgException();
    m_States.SetAt(index, state);
    RedrawItem(index);
}

void CCheckListBoxEx::FlipCheckCondition(int index)
{
    SetCheck(index, GetCheck(index) ^ 1);
    RedrawItem(index);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kCheckChanged), reinterpret_cast<LPARAM>(m_hWnd));
}

void CCheckListBoxEx::RedrawItem(int index)
{
    CRect r;
    if (GetItemRect(index, &r) == LB_ERR)
        return;
    RedrawWindow(&r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

int CCheckListBoxEx::GetItemFromPoint(CPoint pt) const
{
    // The height of row 0 stands for all rows, so they must be equally high. With 19-pixel rows
    // and top index 5, y = 40 gives 5 + 2 = 7.
    const int height = GetItemHeight(0);
    if (height <= 0)
        return -1;
    const int index = GetTopIndex() + pt.y / height;
    return index >= GetCount() ? -1 : index;
}

void CCheckListBoxEx::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    mis->itemHeight = static_cast<UINT>(m_dScale * 19.0);
}

void CCheckListBoxEx::PreSubclassWindow()
{
    auto hfont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (hfont != nullptr) {
        LOGFONTW lf{};
        CFont* font = CFont::FromHandle(hfont);
        // The sign of lfHeight only tells character height from cell height, so the size alone
        // counts: -12 gives scale 1.0 and 19-pixel rows, -18 gives 1.5 and 28-pixel rows.
        if (font != nullptr && font->GetLogFont(&lf) != 0)
            m_dScale = std::abs(lf.lfHeight) / 12.0;
    }
    CListBox::PreSubclassWindow();
}

void CCheckListBoxEx::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (dis->itemID == static_cast<UINT>(-1))
        return;
    // A pure focus change draws nothing; the focus rectangle comes with the selected state
    // instead.
    if ((dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0)
        return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    if (dc == nullptr)
        return;
    const int saved = dc->SaveDC();
    const int index = static_cast<int>(dis->itemID);
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    CRect item(dis->rcItem);
    COLORREF oldText = 0;
    if (selected) {
        dc->FillRect(&item, CBrush::FromHandle(::GetSysColorBrush(COLOR_ACTIVECAPTION)));
        oldText = dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        dc->FillRect(&item, CBrush::FromHandle(::GetSysColorBrush(COLOR_WINDOW)));
        oldText = dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    }
    int top = item.top;
    // At scale 1.5 the image moves down 4 pixels; at 1.0 or below it stays at the top of the row.
    if (m_dScale > 1.0)
        top += static_cast<int>(3.0 * m_dScale);
    const int image = (index < m_States.GetSize() && m_States.GetAt(index) != 0) ? 1 : 0;
    m_ImageList.Draw(dc, image, CPoint(item.left, top), selected ? (ILD_TRANSPARENT | ILD_BLEND50) : ILD_TRANSPARENT);

    CRect textRect = item;
    textRect.left += m_nCheckWidth;
    dc->SetBkMode(TRANSPARENT);
    CString text;
    if (GetItemData(index) == kLastItemMarker)
        text = UitoolsString(IDS_UITOOLS_LAST_ITEM);
    else
        GetText(index, text);
    dc->DrawText(text, &textRect, DT_SINGLELINE | DT_VCENTER);
    if (selected) {
        dc->SetTextColor(oldText);
        dc->DrawFocusRect(&item);
    }
    dc->RestoreDC(saved);
}

void CCheckListBoxEx::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_SPACE) {
        const int sel = GetCurSel();
        if (sel != LB_ERR)
            FlipCheckCondition(sel);
    }
    CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CCheckListBoxEx::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The list box handles the click first, so its selection is up to date when the parent hears
    // of the toggle.
    CListBox::OnLButtonDown(nFlags, point);
    const int index = GetItemFromPoint(point);
    if (index >= 0 && point.x < m_nCheckWidth)
        FlipCheckCondition(index);
}

void CCheckListBoxEx::OnMouseMove(UINT nFlags, CPoint point)
{
    CListBox::OnMouseMove(nFlags, point);
}
