#pragma once
// CCheckListBox: a list box with a check box before each item. The list is
// owner-drawn; the check box is drawn here and the item beside it by
// DrawItem (the text, unless a derived class draws its own). A click on a
// check box toggles it and tells the parent CLBN_CHKCHANGE; SetCheck does not.

#include "platform/win/ListBox.h"

#include <vector>

class CCheckListBox : public CListBox {
    DECLARE_DYNAMIC(CCheckListBox)
public:
    // Without an owner-draw style the list is made LBS_OWNERDRAWFIXED|LBS_HASSTRINGS.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // BS_CHECKBOX, BS_AUTOCHECKBOX, BS_3STATE or BS_AUTO3STATE.
    void SetCheckStyle(UINT nStyle);
    UINT GetCheckStyle() const { return m_checkStyle; }
    void SetCheck(int nIndex, int nCheck);
    int GetCheck(int nIndex) const;
    // A disabled item keeps its check against clicks.
    void Enable(int nIndex, BOOL bEnabled = TRUE);
    BOOL IsEnabled(int nIndex) const;
    // Width of the check box column at the left of each item.
    static int CheckWidth() { return 16; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct ItemState {
        int check = 0;
        bool enabled = true;
    };
    bool Valid(int i) const { return i >= 0 && i < static_cast<int>(m_items.size()); }
    // Items added before the list was subclassed get their states here.
    bool Track(int i);
    void Toggle(int i);
    void DrawCheck(HDC dc, const RECT& box, int check, bool enabled) const;

    std::vector<ItemState> m_items;  // beside the list's items, index for index
    UINT m_checkStyle = BS_AUTOCHECKBOX;
};
