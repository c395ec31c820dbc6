// Message maps and delivery: the two channels, reflection order, posting
// from workers, cross-thread sends, registered messages and queue peeks.
#include <gtest/gtest.h>

#include "platform/testing/ScriptedUser.h"
#include "platform/win/ComboBox.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// 33131 is 0x816B: it fits the 16-bit low word in which WM_COMMAND carries an id, and it lies
// below 0xC000, where registered messages start, so one number can serve both channels.
constexpr UINT kShared = 33131;  // both a private message and a command id

// The number is handed out at run time, so this is a variable filled in before the tests run, and
// the message map names the variable rather than a literal.
UINT g_registered = RegisterWindowMessage(L"ipc_CtrlMsg");

class CTargetWnd : public CWnd {
public:
    std::vector<std::string> log;
    // Thread of the latest OnShared call; a later message overwrites it.
    std::thread::id handledOn;
    LRESULT lastResult = 0;

    // The window is created hidden. Its place, (10, 10) with size 300 by 200, is what the
    // placement test expects back as (10, 10, 310, 210).
    BOOL CreateTop()
    {
        return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"target", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
                        nullptr);
    }

protected:
    // Returns 77 so that a sender can tell a handled message from the 0 that a send to a destroyed
    // window gives.
    afx_msg LRESULT OnShared(WPARAM w, LPARAM)
    {
        log.push_back("message " + std::to_string(w));
        handledOn = std::this_thread::get_id();
        return 77;
    }
    afx_msg void OnSharedCommand() { log.push_back("command"); }
    afx_msg LRESULT OnRegistered(WPARAM w, LPARAM) { log.push_back("registered " + std::to_string(w)); return 5; }
    afx_msg void OnKindChange() { log.push_back("parent CBN_SELCHANGE"); }
    DECLARE_MESSAGE_MAP()
};

// kShared stands here twice: the first entry is matched against the message number, the second
// against the id inside a WM_COMMAND. The 40 is the control id that the combo box must be created
// with to reach OnKindChange.
BEGIN_MESSAGE_MAP(CTargetWnd, CWnd)
    ON_MESSAGE(kShared, OnShared)
    ON_COMMAND(kShared, OnSharedCommand)
    ON_REGISTERED_MESSAGE(g_registered, OnRegistered)
    ON_CBN_SELCHANGE(40, OnKindChange)
END_MESSAGE_MAP()

// A combo box that sees its own selection change first and lets the
// parent see it too.
class CLoggingCombo : public CComboBox {
public:
    // Borrowed from the parent window and dereferenced without a check, so it must be set before
    // the first selection change and the parent must outlive its use.
    std::vector<std::string>* log = nullptr;

protected:
    // The result of a reflected _EX handler decides the routing: FALSE passes the notification on
    // to the parent, TRUE would end it here and OnKindChange would not run.
    afx_msg BOOL OnSelChange()
    {
        log->push_back("control CBN_SELCHANGE");
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLoggingCombo, CComboBox)
    ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

TEST(Messages, SameNumberAsMessageAndAsCommandReachDifferentHandlers)
{
    CTargetWnd w;
    ASSERT_TRUE(w.CreateTop());
    EXPECT_EQ(w.SendMessage(kShared, 3, 0), 77);
    // The low word is the command id and the high word, 0, is the notification code a menu command
    // has. OnSharedCommand runs and OnShared does not, although the id equals its message number.
    w.SendMessage(WM_COMMAND, MAKEWPARAM(kShared, 0), 0);
    EXPECT_EQ(w.log, (std::vector<std::string>{"message 3", "command"}));
    w.DestroyWindow();
}

TEST(Messages, RegisteredMessagesShareOneNumberPerNameAndReachTheirHandler)
{
    // Names are compared without regard to case, so this spelling must give the number already
    // held in g_registered.
    EXPECT_EQ(RegisterWindowMessage(L"IPC_CTRLMSG"), g_registered);
    EXPECT_GE(g_registered, 0xC000u);
    EXPECT_NE(RegisterWindowMessage(L"commctrl_DragListMsg"), g_registered);
    CTargetWnd w;
    ASSERT_TRUE(w.CreateTop());
    EXPECT_EQ(w.SendMessage(g_registered, 9, 0), 5);
    EXPECT_EQ(w.log, (std::vector<std::string>{"registered 9"}));
    w.DestroyWindow();
}

TEST(Messages, ReflectedSelectionChangeReachesTheControlBeforeItsParent)
{
    CTargetWnd w;
    ASSERT_TRUE(w.CreateTop());
    CLoggingCombo combo;
    // Control and parent write to one log, which makes the order of the two calls visible.
    combo.log = &w.log;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(5, 5, 105, 30), &w, 40));
    combo.AddString(L"a");
    combo.AddString(L"b");
    w.log.clear();
    // Plays a choice made by the user, which notifies; SetCurSel further down is the program's own
    // choice and must stay silent.
    ASSERT_TRUE(KvUserSelect(combo.m_hWnd, 1));
    EXPECT_EQ(w.log, (std::vector<std::string>{"control CBN_SELCHANGE", "parent CBN_SELCHANGE"}));
    EXPECT_EQ(combo.GetCurSel(), 1);
    // A program's own selection does not notify, as on Windows.
    w.log.clear();
    combo.SetCurSel(0);
    EXPECT_TRUE(w.log.empty());
    w.DestroyWindow();
}

TEST(Messages, PostFromAWorkerArrivesOnTheUiThreadAndCrossThreadSendReturnsItsResult)
{
    CTargetWnd w;
    ASSERT_TRUE(w.CreateTop());
    // The worker gets the plain handle, read here on the UI thread, and does not touch the CWnd
    // object.
    const HWND h = w.m_hWnd;
    std::atomic<bool> done{false};
    // Needs no atomic: the worker writes it before setting done, and it is read after join.
    LRESULT sent = 0;
    std::thread worker([&] {
        PostMessage(h, kShared, 1, 0);
        sent = SendMessage(h, kShared, 2, 0);  // waits for the UI thread
        done = true;
    });
    // The UI thread has to keep pumping while the worker runs. The worker's SendMessage returns
    // when this thread has handled the message, so joining first would leave both waiting for each
    // other.
    while (!done)
        KvPumpPendingMessages();
    worker.join();
    // The posted message may still be queued when the send has returned, since a sent message can
    // overtake a posted one. This pump collects it, and the checks below therefore look for both
    // entries in either order.
    KvPumpPendingMessages();
    EXPECT_EQ(sent, 77);
    EXPECT_EQ(w.handledOn, std::this_thread::get_id());
    ASSERT_EQ(w.log.size(), 2u);
    EXPECT_NE(std::find(w.log.begin(), w.log.end(), "message 1"), w.log.end());
    EXPECT_NE(std::find(w.log.begin(), w.log.end(), "message 2"), w.log.end());
    w.DestroyWindow();
}

TEST(Messages, PeekFindsPostedMessagesByFilterAndRemovesOnlyWhenAsked)
{
    CTargetWnd w;
    ASSERT_TRUE(w.CreateTop());
    PostMessage(w.m_hWnd, WM_USER + 5, 1, 0);
    PostMessage(w.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(3, 4));
    MSG m;
    // The filter passes over the WM_USER + 5 message that was posted first. PM_NOREMOVE leaves the
    // mouse message queued, so the next peek finds it again and takes it; the third finds nothing.
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_MOUSEMOVE));
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    // Both ends of the filter range are included, and WM_USER + 5 lies inside. It is still queued
    // because the mouse peeks skipped it.
    ASSERT_TRUE(PeekMessage(&m, w.m_hWnd, WM_USER, WM_USER + 10, PM_REMOVE));
    EXPECT_EQ(m.wParam, 1u);
    w.DestroyWindow();
}

TEST(Messages, PostingToADeadWindowFailsAndSendingReturnsZero)
{
    CTargetWnd w;
    ASSERT_TRUE(w.CreateTop());
    // Kept apart because DestroyWindow clears m_hWnd, and the checks need the stale handle.
    const HWND h = w.m_hWnd;
    w.DestroyWindow();
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(PostMessage(h, kShared, 0, 0));
    EXPECT_EQ(SendMessage(h, kShared, 0, 0), 0);
}

TEST(Windows, TextIsCutToTheCallersCapacity)
{
    CTargetWnd w;
    ASSERT_TRUE(w.CreateTop());
    w.SetWindowText(L"abcdef");
    // Filled with x so that a missing terminator would show. A capacity of 4 counts the
    // terminator: of "abcdef" three characters are copied, and 3 is returned.
    wchar_t buf[4] = {L'x', L'x', L'x', L'x'};
    EXPECT_EQ(w.GetWindowText(buf, 4), 3);
    EXPECT_EQ(std::wstring(buf), L"abc");
    EXPECT_EQ(GetWindowText(w.m_hWnd, buf, 0), 0);
    CString all;
    w.GetWindowText(all);
    EXPECT_EQ(all, L"abcdef");
    w.DestroyWindow();
}

TEST(Windows, RelationsGeometryAndPlacement)
{
    CTargetWnd w;
    ASSERT_TRUE(w.CreateTop());
    CWnd a, b;
    ASSERT_TRUE(a.Create(L"Static", L"a", WS_VISIBLE, CRect(10, 20, 60, 40), &w, 11));
    ASSERT_TRUE(b.Create(L"Button", L"b", WS_VISIBLE, CRect(70, 20, 120, 40), &w, 12));
    // These compare addresses of C++ objects: a handle has to lead back to the CWnd that created
    // it, not to a temporary wrapper.
    EXPECT_EQ(w.GetWindow(GW_CHILD), &a);
    EXPECT_EQ(a.GetWindow(GW_HWNDNEXT), &b);
    EXPECT_EQ(b.GetParent(), &w);
    EXPECT_EQ(w.GetDlgItem(12), &b);
    EXPECT_EQ(b.GetClassName(), L"Button");
    CRect wr, cr, br;
    w.GetWindowRect(&wr);
    w.GetClientRect(&cr);
    // A captioned, sizable window: the client is inside the frame.
    EXPECT_EQ(wr.Width() - cr.Width(), 2 * (GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER)));
    b.GetWindowRect(&br);
    // Turns the screen rectangle into the parent's client coordinates, which must give back the
    // rectangle b was created with.
    w.ScreenToClient(&br);
    EXPECT_EQ(br, CRect(70, 20, 120, 40));
    w.ShowWindow(SW_SHOWMINIMIZED);
    EXPECT_TRUE(w.IsIconic());
    WINDOWPLACEMENT wp{};
    ASSERT_TRUE(w.GetWindowPlacement(&wp));
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    // The normal position stays the restored rectangle while the window is minimized: 10 + 300 =
    // 310 and 10 + 200 = 210.
    EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(10, 10, 310, 210));
    w.DestroyWindow();
    // Destroying the parent destroys its children too, and their objects lose the handle.
    EXPECT_EQ(a.m_hWnd, nullptr);
}

// A window that hands the focus on from its kill-focus, as a page edit does.
class CHandOnWnd : public CWnd {
public:
    CWnd* next = nullptr;
    int killed = 0;

protected:
    afx_msg void OnKillFocus(CWnd* newWnd)
    {
        CWnd::OnKillFocus(newWnd);
        ++killed;
        // The limit of 100 ends the recursion should the focus changes keep coming back to this
        // window; the test then fails on the count instead of overflowing the stack.
        if (next != nullptr && killed < 100)
            next->SetFocus();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHandOnWnd, CWnd)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

TEST(Windows, AFocusHandedOnFromAKillFocusIsToldOnce)
{
    CTargetWnd w;
    ASSERT_TRUE(w.CreateTop());
    CHandOnWnd a;
    CWnd b, c;
    ASSERT_TRUE(a.Create(L"Edit", L"a", WS_VISIBLE, CRect(10, 20, 60, 40), &w, 11));
    ASSERT_TRUE(b.Create(L"Edit", L"b", WS_VISIBLE, CRect(70, 20, 120, 40), &w, 12));
    ASSERT_TRUE(c.Create(L"Edit", L"c", WS_VISIBLE, CRect(130, 20, 180, 40), &w, 13));
    a.SetFocus();
    // Set after a has the focus, so the hand-over happens in the kill-focus that b.SetFocus()
    // causes.
    a.next = &c;
    // The calls nest: b takes the focus, a is told and gives it to c, then the outer call finishes
    // with b. a must hear of its loss once, not again for the inner change.
    b.SetFocus();
    EXPECT_EQ(a.killed, 1);
    EXPECT_EQ(CWnd::GetFocus(), &b) << "the outer call's window";
    w.DestroyWindow();
}

TEST(Metrics, AreFixedInTests)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CYFIXEDFRAME), 3);
    EXPECT_FALSE(ClipCursor(nullptr));
}

}  // namespace
