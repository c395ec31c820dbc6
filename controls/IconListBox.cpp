/*
 * Stores a picture index as each item's data when a text is added, and reads it back when the list
 * asks for that item to be drawn. Drawing fills the text's background, then puts the picture and
 * the label over it. The picture column is left out of the fill, so the selection bar starts at
 * the text.
 */
#include "controls/IconListBox.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WinApi.h"

namespace {
constexpr DWORD_PTR kNoPicture = static_cast<DWORD_PTR>(-1);
constexpr int kIconItemHeight = 18;
constexpr int kPictureWidth = 16;
}  // namespace

CIconListBox::CIconListBox() = default;

int CIconListBox::AddString(LPCTSTR lpszItem) { return AddString(lpszItem, -1); }

int CIconListBox::AddString(LPCTSTR lpszItem, int nImage)
{
    const int index = CListBox::AddString(lpszItem);
    if (index < 0)
        return index;
    // Widening through the signed type keeps -1 as all one bits in 64 bits too, which is what the
    // comparison with kNoPicture in DrawItem relies on.
    SetItemData(index, static_cast<DWORD_PTR>(static_cast<INT_PTR>(nImage)));
    return index;
}

void CIconListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    if (lpMIS != nullptr)
        lpMIS->itemHeight = kIconItemHeight;
}

void CIconListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (lpDIS == nullptr)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const CRect item(lpDIS->rcItem);
    // An item number of -1 means an empty list that has the focus; there is no text to fetch, only
    // a focus frame to draw.
    if (static_cast<int>(lpDIS->itemID) < 0) {
        if ((lpDIS->itemAction & ODA_FOCUS) != 0)
            pDC->DrawFocusRect(&item);
        return;
    }
    CRect text = item;
    text.left += m_pImageList != nullptr ? kPictureWidth : 1;
    text.top += 2;
    const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    CRect back(text.left, item.top, item.right, item.bottom);
    if (selected && (lpDIS->itemAction & (ODA_SELECT | ODA_DRAWENTIRE)) != 0)
        pDC->FillSolidRect(&back, ::GetSysColor(COLOR_HIGHLIGHT));
    else if (!selected && (lpDIS->itemAction & ODA_SELECT) != 0)
        pDC->FillSolidRect(&back, ::GetSysColor(COLOR_WINDOW));
    // The focus frame is drawn by XOR, so a second call over the same rectangle removes it;
    // gaining and losing the focus can share this line.
    if ((lpDIS->itemAction & ODA_FOCUS) != 0)
        pDC->DrawFocusRect(&item);

    COLORREF colour = ::GetSysColor(COLOR_WINDOWTEXT);
    if (selected)
        colour = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    else if ((lpDIS->itemState & ODS_DISABLED) != 0)
        colour = ::GetSysColor(COLOR_GRAYTEXT);
    const COLORREF oldColour = pDC->SetTextColor(colour);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);

    if (m_pImageList != nullptr && lpDIS->itemData != kNoPicture)
        m_pImageList->Draw(pDC, static_cast<int>(lpDIS->itemData), CPoint(item.left, item.top + 2), ILD_TRANSPARENT);

    CString label;
    GetText(static_cast<int>(lpDIS->itemID), label);
    UINT format = DT_SINGLELINE | DT_VCENTER;
    if ((GetStyle() & LBS_USETABSTOPS) != 0)
        format |= DT_EXPANDTABS;
    // The label is measured first and drawn in a box of just that size: with a picture, an item at
    // left 0 and a text 50 wide, it runs from 16 to 66.
    CRect measured = text;
    pDC->DrawText(label, &measured, format | DT_CALCRECT);
    const CRect drawn(text.left, text.top, text.left + measured.Width(), text.top + measured.Height());
    CRect target = drawn;
    pDC->DrawText(label, &target, format);

    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColour);
}
