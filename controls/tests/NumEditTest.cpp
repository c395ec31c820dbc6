// The numeric-input field: what each mode lets through, the shared choice,
// the spin range, and where its keys are routed.
#include <gtest/gtest.h>

#include "controls/NumEdit.h"
#include "controls/tests/GridHost.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"

#include <string>
#include <vector>

namespace {

// The main window: answers whether shortcuts are off just now.
class CMainStandIn : public CGridHost {
public:
    // Handed back as the answer to message 0x8375; a nonzero value makes the field hold back its
    // shortcut keys.
    LRESULT noShortcuts = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == 0x8375)
            return noShortcuts;
        return CGridHost::WindowProc(message, wParam, lParam);
    }
};

// The hooks set below capture nothing and read these globals on each call, so a test can change
// the view or the arrow answer midway. SetUp puts all three back.
CWnd* g_view = nullptr;
bool g_arrowsToView = false;
std::vector<std::wstring> g_passed;

// Main window, strip and view are separate hosts with their own logs, so a test can tell where a
// key was sent. The two fields share the strip as parent.
class NumEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        ASSERT_TRUE(m_main.CreateTop());
        ASSERT_TRUE(m_strip.CreateTop());
        ASSERT_TRUE(m_view.CreateTop());
        m_app.m_pMainWnd = &m_main;
        g_view = &m_view;
        g_arrowsToView = false;
        g_passed.clear();
        CNumEdit::Hooks hooks;
        hooks.activeView = [] { return g_view; };
        hooks.arrowsToView = [] { return g_arrowsToView; };
        hooks.passValue = [](LPCTSTR text) { g_passed.emplace_back(text); };
        // Hooks and the choice index belong to the class, not to one field, so they are set anew
        // for each test or the previous test's values would carry over.
        CNumEdit::SetHooks(hooks);
        CNumEdit::SetChoiceIndex(0);
        for (CNumEdit* e : {&m_edit, &m_other})
            ASSERT_TRUE(e->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 80, 20), &m_strip, 100));
    }
    void TearDown() override
    {
        // The hooks are cleared while the windows still exist, so nothing sent during their
        // destruction can call back into the test.
        CNumEdit::SetHooks(CNumEdit::Hooks{});
        m_edit.DestroyWindow();
        m_other.DestroyWindow();
        m_view.DestroyWindow();
        m_strip.DestroyWindow();
        m_main.DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        KvSetResourceLanguage(0);
    }
    CString Text(CEdit& e) const
    {
        CString s;
        e.GetWindowText(s);
        return s;
    }
    void SetText(const wchar_t* text)
    {
        m_edit.SetWindowText(text);
        const int n = static_cast<int>(std::wcslen(text));
        // Puts the caret after the last character so that the next typed one is appended: "1" and
        // a 2 give "12".
        m_edit.SetSel(n, n);
    }
    // Plays the message loop: the field sees the key in PreTranslateMessage first, and only a key
    // it does not eat is sent on to the window. The pump lets posted commands arrive before the
    // caller counts them.
    BOOL Press(UINT message, UINT key)
    {
        MSG msg{};
        msg.hwnd = m_edit.m_hWnd;
        msg.message = message;
        msg.wParam = key;
        const BOOL eaten = m_edit.PreTranslateMessage(&msg);
        if (!eaten)
            m_edit.SendMessage(message, key, 0);
        CScriptedUser::Pump();
        return eaten;
    }
    void ClearLogs()
    {
        // Pending messages are handled before the logs are emptied, or they would turn up in the
        // next count.
        CScriptedUser::Pump();
        m_main.log.clear();
        m_strip.log.clear();
        m_view.log.clear();
    }
    CWinApp m_app{L"NumEditTest"};
    CMainStandIn m_main;
    CGridHost m_strip;
    CGridHost m_view;
    CNumEdit m_edit;
    CNumEdit m_other;
};

TEST_F(NumEditTest, EachModeLetsItsOwnCharactersThrough)
{
    struct Case {
        int mode;
        const wchar_t* before;
        wchar_t typed;
        const wchar_t* after;
    };
    // Mode 1 takes digits and a single slash that may not come first, so "1/1" accepts 0 but no
    // further slash. Mode 2 takes digits but no sign or period, and mode 3 refuses the typed
    // digit, since its text comes from the choice.
    const Case cases[] = {
        {0, L"2*(3+4", L')', L"2*(3+4)"},
        {0, L"1", L'^', L"1^"},
        {0, L"1", L'%', L"1%"},
        {0, L"-1", L'.', L"-1."},
        {0, L"1", L'a', L"1"},
        {0, L"1", L'=', L"1"},
        {1, L"", L'/', L""},
        {1, L"1", L'/', L"1/"},
        {1, L"1/1", L'0', L"1/10"},
        {1, L"1/1", L'/', L"1/1"},
        {1, L"1", L'x', L"1"},
        {2, L"1", L'2', L"12"},
        {2, L"1", L'-', L"1"},
        {2, L"1", L'.', L"1"},
        {3, L"Top", L'1', L"Top"},
        {7, L"1", L'+', L"1+"},  // out of range: mode 0
    };
    for (const Case& c : cases) {
        m_edit.SetInputMode(c.mode);
        SetText(c.before);
        m_edit.SendMessage(WM_CHAR, c.typed, 0);
        EXPECT_EQ(Text(m_edit), CString(c.after)) << "mode " << c.mode << " typing " << static_cast<char>(c.typed);
    }
    // A period in a count goes to the view as a command.
    ClearLogs();
    m_edit.SetInputMode(2);
    m_edit.SendMessage(WM_CHAR, L'.', 0);
    EXPECT_EQ(m_view.Count(WM_COMMAND, 33095), 1);
}

TEST_F(NumEditTest, SpaceCyclesTheSharedChoice)
{
    m_edit.SetInputMode(3);
    m_other.SetInputMode(3);
    // The choice starts at 0 and moves before its text is shown, so Center is 1. Four texts take
    // turns, which brings the fifth press back to Center and index 1.
    const wchar_t* expected[] = {L"Center", L"Bottom", L"Symbol Origin", L"Top", L"Center"};
    for (const wchar_t* text : expected) {
        EXPECT_TRUE(Press(WM_KEYDOWN, VK_SPACE));
        EXPECT_EQ(Text(m_edit), CString(text));
    }
    EXPECT_EQ(CNumEdit::GetChoiceIndex(), 1);
    // The other field carries on from the same choice.
    MSG msg{};
    msg.hwnd = m_other.m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_SPACE;
    EXPECT_TRUE(m_other.PreTranslateMessage(&msg));
    EXPECT_EQ(Text(m_other), CString(L"Bottom"));
}

TEST_F(NumEditTest, SpinStaysInsideItsRange)
{
    m_edit.SetInputMode(0);
    m_edit.SetSpin(TRUE);
    m_edit.SetSpinRange(1, 4);
    SetText(L"4");
    Press(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(Text(m_edit), CString(L"4"));
    // A step that is refused at the limit passes no value on; only a real change, such as 4 to 3,
    // reaches the hook.
    EXPECT_TRUE(g_passed.empty());
    Press(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(Text(m_edit), CString(L"3"));
    EXPECT_EQ(g_passed, std::vector<std::wstring>{L"3"});
    SetText(L"1");
    Press(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(Text(m_edit), CString(L"1"));
    EXPECT_EQ(g_passed.size(), 1u);
}

TEST_F(NumEditTest, KeysGoWhereTheirRowSays)
{
    enum Target { kParent, kView, kViewMessage, kMain };
    struct Case {
        const char* name;
        int mode;
        const wchar_t* text;
        UINT message;
        UINT key;
        Target target;
        UINT what;  // command, or the message for kViewMessage
        BOOL eaten;
    };
    // Enter on "0" goes to the view in mode 2, yet to the parent in mode 1, so both mode and text
    // decide. Rows with FALSE send their command or message and still let the key continue to the
    // edit.
    const Case cases[] = {
        {"enter", 0, L"5", WM_KEYDOWN, VK_RETURN, kParent, 32867, TRUE},
        {"enter count", 2, L"3", WM_KEYDOWN, VK_RETURN, kParent, 32867, TRUE},
        {"enter zero count", 2, L"0", WM_KEYDOWN, VK_RETURN, kView, 33089, TRUE},
        {"alt enter zero count", 2, L"0", WM_SYSKEYDOWN, VK_RETURN, kView, 33089, TRUE},
        {"alt enter", 1, L"0", WM_SYSKEYDOWN, VK_RETURN, kParent, 32867, TRUE},
        {"tab", 0, L"", WM_KEYDOWN, VK_TAB, kParent, 32867, TRUE},
        {"space", 0, L"", WM_KEYDOWN, VK_SPACE, kParent, 32869, TRUE},
        {"escape", 0, L"", WM_KEYDOWN, VK_ESCAPE, kMain, 32985, FALSE},
        {"ctrl", 0, L"", WM_KEYDOWN, VK_CONTROL, kView, 32870, FALSE},
        {"shift released", 0, L"", WM_KEYUP, VK_SHIFT, kView, 33024, FALSE},
        {"page down", 0, L"", WM_KEYDOWN, VK_NEXT, kView, 33118, FALSE},
        {"pause", 0, L"", WM_KEYDOWN, VK_PAUSE, kView, 32909, FALSE},
        {"letter", 0, L"", WM_KEYDOWN, 'A', kMain, 33271, FALSE},
        {"count space", 2, L"", WM_KEYDOWN, VK_SPACE, kParent, 32869, TRUE},
        {"count arrow", 2, L"", WM_KEYDOWN, VK_LEFT, kViewMessage, 0x8140, FALSE},
        {"count alt arrow", 2, L"", WM_SYSKEYDOWN, VK_RIGHT, kViewMessage, 0x8140, FALSE},
        {"count delete", 2, L"", WM_KEYDOWN, VK_DELETE, kView, 33095, FALSE},
    };
    for (const Case& c : cases) {
        m_edit.SetInputMode(c.mode);
        SetText(c.text);
        // Cleared after the text is set, so only what the key causes is counted.
        ClearLogs();
        EXPECT_EQ(Press(c.message, c.key), c.eaten) << c.name;
        switch (c.target) {
        case kParent:
            EXPECT_EQ(m_strip.Count(WM_COMMAND, c.what), 1) << c.name;
            EXPECT_EQ(m_view.Count(WM_COMMAND, 33089), 0) << c.name;
            break;
        case kView:
            EXPECT_EQ(m_view.Count(WM_COMMAND, c.what), 1) << c.name;
            EXPECT_EQ(m_strip.Count(WM_COMMAND, 32867), 0) << c.name;
            break;
        case kViewMessage:
            EXPECT_EQ(m_view.Count(c.what, c.key), 1) << c.name;
            break;
        case kMain:
            EXPECT_EQ(m_main.Count(WM_COMMAND, c.what), 1) << c.name;
            break;
        }
    }
    // Shortcut keys: the key is handed over first, and nothing while shortcuts are off.
    ClearLogs();
    Press(WM_KEYDOWN, 'B');
    EXPECT_EQ(m_main.Count(0x81F8, 'B'), 1);
    // With shortcuts off neither the letter nor Space sends anything, though Space sent 32869 in
    // the table.
    m_main.noShortcuts = 1;
    ClearLogs();
    Press(WM_KEYDOWN, 'B');
    Press(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(m_main.Count(0x81F8, 'B'), 0);
    EXPECT_EQ(m_main.Count(WM_COMMAND, 33271), 0);
    EXPECT_EQ(m_strip.Count(WM_COMMAND, 32869), 0);
    m_main.noShortcuts = 0;

    // Up and Down go to the view only while the select command (or a type-1 interrupt) runs.
    g_arrowsToView = true;
    ClearLogs();
    // The field is still in mode 2 from the table's last row, where the arrow is neither eaten nor
    // turned into this command; mode 0 does both.
    EXPECT_FALSE(Press(WM_KEYDOWN, VK_UP));  // not for a count
    EXPECT_EQ(m_view.Count(WM_COMMAND, 33687), 0);
    m_edit.SetInputMode(0);
    EXPECT_TRUE(Press(WM_KEYDOWN, VK_UP));
    EXPECT_EQ(m_view.Count(WM_COMMAND, 33687), 1);
    g_view = nullptr;  // no view: nothing sent, the key goes on
    EXPECT_FALSE(Press(WM_KEYDOWN, VK_DOWN));
    // A click tells the strip which field it was.
    ClearLogs();
    m_edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    // The field's handle goes along in the message, which lets the strip tell two fields with the
    // same control id apart.
    EXPECT_EQ(m_strip.Count(0x81C6, reinterpret_cast<WPARAM>(m_edit.m_hWnd)), 1);
}

}  // namespace
