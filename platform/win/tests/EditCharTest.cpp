// Characters a program sends to an edit type into it as the user's keys
// would; the edit's own rules (read-only, digits only) still hold.
#include <gtest/gtest.h>

#include "platform/testing/ScriptedUser.h"
#include "platform/win/Edit.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

namespace {

TEST(EditChar, SentCharactersTypeAtTheCaretAndBackspaceRemovesOne)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr));
    host.ShowWindow(SW_SHOW);
    struct Case {
        DWORD style;
        const wchar_t* typed;
        const wchar_t* text;
    } cases[] = {
        {0, L"ab\bc", L"ac"},
        {ES_READONLY, L"ab", L""},
        {ES_NUMBER, L"1a2", L"12"},
        {0, L"\x3042\x3044", L"\x3042\x3044"},
    };
    UINT id = 100;
    for (const Case& c : cases) {
        CEdit edit;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | c.style, CRect(5, 5, 200, 25), &host, id++));
        for (const wchar_t* p = c.typed; *p != L'\0'; ++p)
            edit.SendMessage(WM_CHAR, static_cast<WPARAM>(*p), 1);
        CString text;
        edit.GetWindowText(text);
        EXPECT_EQ(std::wstring(text.GetString()), c.text) << c.style;
        edit.DestroyWindow();
    }
    // Typing goes in at the caret, over a selection.
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(5, 5, 200, 25), &host, 200));
    edit.SetWindowText(L"wxyz");
    edit.SetSel(1, 3);
    edit.SendMessage(WM_CHAR, L'Q', 1);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(std::wstring(text.GetString()), L"wQz");
    edit.DestroyWindow();
    host.DestroyWindow();
}

}  // namespace
