#pragma once
// CComboBoxEx: a combo box whose items carry pictures of an image list.
// Its list is the combo box itself, so CComboBox's members, its reflected
// notifications (CBN_SELCHANGE, CBN_CLOSEUP) and GetComboBoxCtrl all reach
// the same window.

#include "platform/win/ComboBox.h"
#include "platform/win/Edit.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/ImageList.h"

class CComboBoxEx : public CComboBox {
    DECLARE_DYNAMIC(CComboBoxEx)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int InsertItem(const COMBOBOXEXITEM* pCBItem) { return static_cast<int>(SendMessage(CBEM_INSERTITEM, 0, reinterpret_cast<LPARAM>(pCBItem))); }
    int DeleteItem(int iIndex) { return static_cast<int>(SendMessage(CB_DELETESTRING, static_cast<WPARAM>(iIndex))); }
    BOOL GetItem(COMBOBOXEXITEM* pCBItem) { return static_cast<BOOL>(SendMessage(CBEM_GETITEM, 0, reinterpret_cast<LPARAM>(pCBItem))); }
    BOOL SetItem(const COMBOBOXEXITEM* pCBItem) { return static_cast<BOOL>(SendMessage(CBEM_SETITEM, 0, reinterpret_cast<LPARAM>(pCBItem))); }
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const;
    CComboBox* GetComboBoxCtrl() { return this; }
    CEdit* GetEditCtrl() { return nullptr; }
};
