#pragma once
// CListBoxEx: a list of short names edited in place, reordered by dragging
// or Alt+arrows, and grown or shrunk through its button bar. Every change
// made through the editor or the bar is posted to the parent as command
// 33047 so that the dialog can read the list again.

#include "controls/InPlaceEdit.h"
#include "platform/win/DragListBox.h"

#include <memory>

class CListBoxEx : public CDragListBox {
public:
    static constexpr UINT kChangedCommand = 33047;

    CListBoxEx();
    ~CListBoxEx() override;

    void SetFirstItemFixed(BOOL bFixed) { m_bFirstFixed = bFixed; }
    BOOL IsFirstItemFixed() const { return m_bFirstFixed; }
    void SetEditTextLimit(int nChars);
    void SetMaxItems(int nMax) { m_nMaxItems = nMax; }

    void BeginEditing(int nIndex);
    void BeginNewItem();
    void EndEditing(BOOL bCancelled);
    int MoveUp(int nIndex);
    void MoveDown(int nIndex);
    void SwapItems(int a, int b);
    void SetItem(int nIndex, LPCTSTR lpszText, DWORD_PTR dwData);
    void SetItemText(int nIndex, LPCTSTR lpszText);
    // Deletes the current item from the keyboard.
    void DeleteCurrent();

    virtual BOOL CanEdit(int nIndex);
    virtual BOOL OnEndEdit(int nIndex, BOOL bCancelled);

    int GetCurrentIndex() const { return m_nCurrent; }
    int GetEditingIndex() const { return m_nEditing; }
    CInPlaceEdit* GetEdit() const { return m_pEdit.get(); }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    BOOL BeginDrag(CPoint pt) override;
    UINT Dragging(CPoint pt) override;
    void Dropped(int nSrcIndex, CPoint pt) override;
    void DrawInsert(int nItem) override;
    // The item the insertion mark stands before, -1 when none is shown.
    int GetInsertItem() const { return m_nInsert; }

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateEditControls();
    void ApplyFrameStyles();
    void DrawInsertMark(int nItem);
    LRESULT OnCtrlMessage(const CtrlMsgInfo& info);
    void NotifyChanged();
    int ItemAt(LPARAM lParam) const;

    BOOL m_bFirstFixed = TRUE;
    int m_nMaxItems = 0;
    std::unique_ptr<CInPlaceEdit> m_pEdit;
    CRect m_rectEdit;
    int m_nCurrent = -1;
    int m_nEditing = -1;
    int m_nInsert = -1;
};
