#pragma once
// CCheckListBoxEx: an owner-drawn list box with a check box in front of
// every item. The states are kept beside the window's items; a click in the
// check column or the space bar toggles one and tells the parent with
// notification code 40.

#include "platform/core/Array.h"
#include "platform/win/ImageList.h"
#include "platform/win/ListBox.h"
#include "platform/win/MsgMap.h"

class CCheckListBoxEx : public CListBox {
public:
    // The notification code of a toggle (WM_COMMAND, high word).
    static constexpr UINT kCheckChanged = 40;
    // Item data of the marker row that shows "--- Last Item".
    static constexpr DWORD_PTR kLastItemMarker = 0x45424558;

    CCheckListBoxEx();
    ~CCheckListBoxEx() override;

    int AddString(const wchar_t* text);
    int InsertString(int index, const wchar_t* text);
    // Throws the invalid-argument exception for an index without a state.
    int DeleteString(unsigned index);
    int GetCheck(int index) const;
    void SetCheck(int index, int state);
    void FlipCheckCondition(int index);
    void RedrawItem(int index);
    int GetItemFromPoint(CPoint pt) const;
    int ItemCheckFromPoint(CPoint) const { return -1; }
    double GetScale() const { return m_dScale; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CImageList m_ImageList;
    int m_nCheckWidth = 24;
    double m_dScale = 1.0;
    CArray<int, int> m_States;
};
