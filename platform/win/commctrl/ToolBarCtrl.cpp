/*
 * Wraps a tool bar window whose behaviour lives in a KvToolBarCore owned by the object. The
 * getters and setters hold no state of their own: they send TB_ messages to the window, and
 * DefWindowProc passes messages on to the core, which answers them.
 */
#include "platform/win/ToolBarCtrl.h"

#include "platform/win/ImageList.h"
#include "platform/win/ToolBarCore.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)

CToolBarCtrl::CToolBarCtrl() : m_core(std::make_unique<KvToolBarCore>()) {}
// Defined here because unique_ptr needs the complete core type to delete it.
CToolBarCtrl::~CToolBarCtrl() = default;

BOOL CToolBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    KvToolBarCore::EnsureClass(TOOLBARCLASSNAME);
    return CWnd::CreateEx(0, TOOLBARCLASSNAME, L"", style | WS_CHILD, rect, parent, id);
}

CSize CToolBarCtrl::GetButtonSize() const
{
    const auto v = static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE));
    // The reply packs both sizes: 0x00160018 gives a width of 24 and a height of 22.
    return CSize(LOWORD(v), HIWORD(v));
}

CImageList* CToolBarCtrl::SetImageList(CImageList* list)
{
    const auto old = reinterpret_cast<HIMAGELIST>(
        SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list != nullptr ? list->GetSafeHandle() : nullptr)));
    return old != nullptr ? CImageList::FromHandle(old) : nullptr;
}

CImageList* CToolBarCtrl::GetImageList() const
{
    const auto h = reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETIMAGELIST));
    return h != nullptr ? CImageList::FromHandle(h) : nullptr;
}

LRESULT CToolBarCtrl::DefWindowProc(UINT msg, WPARAM w, LPARAM l)
{
    // The control's own behaviour stands where the window system's class
    // procedure would: a derived class's handlers run first and reach it
    // through Default().
    if (msg == WM_SIZE || msg == WM_CREATE) {
        m_core->Layout(m_hWnd);
        return CWnd::DefWindowProc(msg, w, l);
    }
    // When the core returns true, result is the answer; otherwise the base class handles the
    // message.
    LRESULT result = 0;
    if (m_core->Message(this, msg, w, l, result))
        return result;
    return CWnd::DefWindowProc(msg, w, l);
}
