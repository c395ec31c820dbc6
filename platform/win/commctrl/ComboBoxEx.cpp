/*
 * Wraps the ComboBoxEx32 window class: creation adds WS_CHILD to the caller's style, and both
 * image list calls are messages whose answering handle is turned back into a CImageList.
 */
#include "platform/win/ComboBoxEx.h"

#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CComboBoxEx, CComboBox)

BOOL CComboBoxEx::Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, L"ComboBoxEx32", L"", style | WS_CHILD, r, parent, id);
}

CImageList* CComboBoxEx::SetImageList(CImageList* list)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list != nullptr ? list->m_hImageList : nullptr))));
}

CImageList* CComboBoxEx::GetImageList() const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(CBEM_GETIMAGELIST)));
}
