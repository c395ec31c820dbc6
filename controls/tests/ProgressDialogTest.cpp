// The progress dialog: its owner, its range and its cancel flag.
#include <gtest/gtest.h>

#include "controls/ProgressDialog.h"
#include "controls/tests/GridHost.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/WinApi.h"

namespace {

// Drives a progress dialog through creation, stepping, status text and cancelling, and reads the
// results back from the live windows. The resource module and language are set before the owner
// window is created, and the tests then create dialogs on that shared owner. Range and step may be
// given before or after creation, and the bar itself is asked what took effect. Cancelling goes
// through the message queue: a test posts a message, then asks the dialog whether it was
// cancelled.
class ProgressDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        ASSERT_TRUE(m_owner.CreateTop());
    }
    void TearDown() override
    {
        m_owner.DestroyWindow();
        KvSetResourceLanguage(0);
    }
    // PBM_GETRANGE returns the low limit when wParam is TRUE and the high limit when it is FALSE;
    // the null lParam means the return value is the whole answer.
    static int Range(CProgressDialog& dlg, bool low)
    {
        return static_cast<int>(dlg.GetBar().SendMessage(PBM_GETRANGE, low ? TRUE : FALSE, 0));
    }
    CGridHost m_owner;
};

TEST_F(ProgressDialogTest, CreationDisablesTheOwnerOnce)
{
    {
        CProgressDialog dlg;
        ASSERT_TRUE(dlg.Create(&m_owner));
        EXPECT_FALSE(m_owner.IsWindowEnabled());
        EXPECT_TRUE(dlg.IsWindowVisible());
        CString caption;
        dlg.GetWindowText(caption);
        EXPECT_EQ(caption, CString(L"It is processing now"));
        dlg.DestroyWindow();
        // Destroying the window gives the owner back at once, without waiting for the destructor.
        // The owner is disabled once more before the scope ends, so a destructor that enabled it a
        // second time would show up in the check after the block.
        EXPECT_TRUE(m_owner.IsWindowEnabled());
        // The owner is disabled again by someone else; the destructor leaves it so.
        m_owner.EnableWindow(FALSE);
    }
    EXPECT_FALSE(m_owner.IsWindowEnabled());
    {
        // An owner disabled before creation stays disabled.
        CProgressDialog dlg;
        ASSERT_TRUE(dlg.Create(&m_owner));
        // The flag tells whether this dialog did the disabling, not whether the owner is disabled:
        // here the owner is disabled and the answer is still FALSE.
        EXPECT_FALSE(dlg.IsParentDisabled());
    }
    EXPECT_FALSE(m_owner.IsWindowEnabled());
    m_owner.EnableWindow(TRUE);
    {
        // The destructor alone re-enables it too.
        CProgressDialog dlg;
        ASSERT_TRUE(dlg.Create(&m_owner));
    }
    EXPECT_TRUE(m_owner.IsWindowEnabled());
}

TEST_F(ProgressDialogTest, RangeAndStepSetBeforeCreationTakeEffect)
{
    CProgressDialog dflt;
    ASSERT_TRUE(dflt.Create(&m_owner));
    EXPECT_EQ(Range(dflt, true), 0);
    EXPECT_EQ(Range(dflt, false), 100);
    // StepIt returns the position before the step, so the first call gives 0 while the bar already
    // stands at 10, the default step.
    EXPECT_EQ(dflt.StepIt(), 0);
    EXPECT_EQ(dflt.GetBar().GetPos(), 10);
    dflt.DestroyWindow();

    CProgressDialog dlg;
    dlg.SetRange(5, 25);
    dlg.SetStep(7);
    ASSERT_TRUE(dlg.Create(&m_owner));
    EXPECT_EQ(Range(dlg, true), 5);
    EXPECT_EQ(Range(dlg, false), 25);
    EXPECT_EQ(dlg.GetBar().GetPos(), 5);
    // 5, 12, 19, then past 25 the bar starts again from the bottom.
    EXPECT_EQ(dlg.StepIt(), 5);
    EXPECT_EQ(dlg.StepIt(), 12);
    EXPECT_EQ(dlg.StepIt(), 19);
    // 19 + 7 = 26 passes the upper limit. The exact restart position is left open: anything from 5
    // to 18 is accepted, which is why the next check reads it into a variable first.
    EXPECT_LT(dlg.GetBar().GetPos(), 19);
    EXPECT_GE(dlg.GetBar().GetPos(), 5);
    const int before = dlg.GetBar().GetPos();
    EXPECT_EQ(dlg.SetPos(20), before);
    EXPECT_EQ(dlg.GetBar().GetPos(), 20);
}

// Unit counts past 16 bits keep their bounds.
TEST_F(ProgressDialogTest, RangeBeyondSixteenBits)
{
    CProgressDialog dlg;
    // Cut to 16 bits, 100000 would become 34464 and the position 70000 would become 4464, so the
    // values read back would differ.
    dlg.SetRange(0, 100000);
    dlg.SetStep(1);
    ASSERT_TRUE(dlg.Create(&m_owner));
    EXPECT_EQ(Range(dlg, false), 100000);
    dlg.SetPos(70000);
    EXPECT_EQ(dlg.GetBar().GetPos(), 70000);
    // The range can also be changed while the window exists, and it reaches the bar directly.
    dlg.SetRange(0, 200000);
    EXPECT_EQ(Range(dlg, false), 200000);
}

TEST_F(ProgressDialogTest, CancelIsReportedExactlyOnce)
{
    CProgressDialog dlg;
    ASSERT_TRUE(dlg.Create(&m_owner));
    EXPECT_FALSE(dlg.CheckCancelButton());

    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        BOOL cancels;
    };
    const Case cases[] = {
        {"cancel button", WM_COMMAND, IDCANCEL, TRUE},
        {"enter", WM_COMMAND, IDOK, FALSE},
        {"close box", WM_CLOSE, 0, TRUE},
        {"escape", WM_KEYDOWN, VK_ESCAPE, TRUE},
        {"enter key", WM_KEYDOWN, VK_RETURN, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND target = dlg.m_hWnd;
        // Key messages arrive at the control that has the focus, so they are posted to the Cancel
        // button; commands and WM_CLOSE go to the dialog itself.
        if (c.message == WM_KEYDOWN)
            target = dlg.GetDlgItem(IDCANCEL)->m_hWnd;
        ::PostMessage(target, c.message, c.wParam, 0);
        // Nothing pumps messages between the post and this call, so CheckCancelButton has to
        // process the queue itself to see the cancel. The second call must give FALSE because
        // reading the flag also clears it.
        EXPECT_EQ(dlg.CheckCancelButton(), c.cancels);
        EXPECT_FALSE(dlg.CheckCancelButton());
        EXPECT_TRUE(dlg.IsWindowVisible()) << "the dialog stays until its caller ends it";
    }
}

TEST_F(ProgressDialogTest, StatusAndHiding)
{
    CProgressDialog dlg;
    ASSERT_TRUE(dlg.Create(&m_owner));
    dlg.SetStatus(L"It is collecting external device names.");
    CString text;
    dlg.GetDlgItem(1180)->GetWindowText(text);
    EXPECT_EQ(text, CString(L"It is collecting external device names."));
    EXPECT_TRUE(dlg.GetDlgItem(1180)->GetStyle() & SS_CENTER);
    dlg.HideCancelButton();
    dlg.HideProgressBar();
    // The controls are hidden, not destroyed: GetDlgItem must still find them for these checks to
    // run.
    EXPECT_FALSE(dlg.GetDlgItem(IDCANCEL)->IsWindowVisible());
    EXPECT_FALSE(dlg.GetDlgItem(1003)->IsWindowVisible());
}

}  // namespace
