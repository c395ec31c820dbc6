/*
 * Wraps the native tab control: calls become TCM messages, and handles are turned into objects and
 * back. Owner drawing takes the opposite path, from the WM_DRAWITEM notification to DrawItem.
 */
#include "platform/win/TabCtrl.h"

#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, L"SysTabControl32", L"", style | WS_CHILD, r, parent, id);
}

LONG CTabCtrl::InsertItem(UINT mask, int nItem, LPCTSTR text, int image, LPARAM param)
{
    // Fields the mask leaves out are ignored, so unused arguments may hold anything.
    TCITEM it{};
    it.mask = mask;
    it.pszText = const_cast<LPWSTR>(text);
    it.iImage = image;
    it.lParam = param;
    return InsertItem(nItem, &it);
}

CImageList* CTabCtrl::SetImageList(CImageList* list)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list != nullptr ? list->m_hImageList : nullptr))));
}

CImageList* CTabCtrl::GetImageList() const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TCM_GETIMAGELIST)));
}

BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM w, LPARAM l, LRESULT* pResult)
{
    // TRUE marks the drawing as done; other notifications go to the base class.
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(l));
        return TRUE;
    }
    return CWnd::OnChildNotify(message, w, l, pResult);
}
