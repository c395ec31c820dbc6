/*
 * Turns Enter in an edit box into a page request to the main window. The key handler and the focus
 * handler post private WM_COMMAND messages to the box itself, and WindowProc carries them out once
 * the current message is done. A request is sent synchronously, so the main window has handled it
 * before the text is selected again.
 */
#include "document/PageInput.h"

#include "document/DocumentMessages.h"
#include "document/MainWindowLink.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"

#include <cwchar>

namespace {

HWND PageInputMainWindow()
{
    // The document's own main window goes first; the application's main window is the fallback,
    // and null means there is nobody to ask.
    if (HWND h = GetDocumentMainWindow())
        return h;
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : nullptr;
}

}  // namespace

CPageInput::CPageInput() = default;

CPageInput::~CPageInput() = default;

void CPageInput::SetPage(int page)
{
    CString text;
    if (page >= 1 && page <= 9999)
        text.Format(L"%d", page);
    SetWindowText(text);
}

BOOL CPageInput::PreTranslateMessage(MSG* pMsg)
{
    // The page bar turns Enter into its default button afterwards; the box
    // takes its request before that.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == m_hWnd)
        PostMessage(WM_COMMAND, kRequestPageCommand, 0);
    return CEdit::PreTranslateMessage(pMsg);
}

void CPageInput::RequestPage()
{
    CString text;
    GetWindowText(text);
    // Empty text and text without leading digits both give 0, which is still sent; the range is
    // not checked here.
    const long page = text.IsEmpty() ? 0 : std::wcstol(text, nullptr, 10);
    if (HWND main = PageInputMainWindow())
        ::SendMessage(main, FM_SHOWPAGE, static_cast<WPARAM>(page), 0);
    PostMessage(WM_COMMAND, kSelectAllCommand, 0);
}

LRESULT CPageInput::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        if (CWnd* parent = GetParent())
            if (CFont* font = parent->GetFont())
                SetFont(font);
        return result;
    }
    case WM_SETFOCUS: {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        // Posted rather than done at once, because a mouse click that brings the focus places the
        // caret afterwards and would undo the selection.
        PostMessage(WM_COMMAND, kSelectAllCommand, 0);
        return result;
    }
    case WM_COMMAND:
        // A zero lParam tells the box's own posted commands from notifications of a child control,
        // which carry a window handle.
        if (LOWORD(wParam) == kSelectAllCommand && lParam == 0) {
            SetSel(0, -1);
            return 0;
        }
        if (LOWORD(wParam) == kRequestPageCommand && lParam == 0) {
            RequestPage();
            return 0;
        }
        break;
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
