/*
 * Wraps an edit control in methods that each send it a message, so the text and selection live in
 * the control and not in this class.
 */
#include "platform/win/Edit.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, L"Edit", L"", style | WS_CHILD, r, parent, id);
}
void CEdit::SetSel(int s, int e, BOOL) { SendMessage(EM_SETSEL, static_cast<WPARAM>(s), e); }
// The cast turns a high word of 0xFFFF into -1, which means the end of the text.
void CEdit::SetSel(DWORD sel, BOOL) { SendMessage(EM_SETSEL, LOWORD(sel), static_cast<short>(HIWORD(sel))); }
DWORD CEdit::GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
void CEdit::GetSel(int& s, int& e) const
{
    DWORD a = 0, b = 0;
    // Asking through pointers gives full values, where the packed answer has 16 bits for each end.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    s = static_cast<int>(a);
    e = static_cast<int>(b);
}
void CEdit::ReplaceSel(LPCTSTR text, BOOL undo) { SendMessage(EM_REPLACESEL, undo, reinterpret_cast<LPARAM>(text)); }
