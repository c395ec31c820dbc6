// The label, the name-filter field and the fixed splitter.
#include <gtest/gtest.h>

#include "controls/CustomSplitterWnd.h"
#include "controls/Label.h"
#include "controls/NameFilterInput.h"
#include "controls/tests/GridHost.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"

#include <vector>

namespace {

// Sends mouse, key and focus messages straight to three small controls and checks what they do in
// response. The label subclass records the text it is asked to open, so a click launches nothing
// and can be counted. The host window is the parent of the controls and logs the commands they
// send, which are counted after the message queue has been pumped.
class CRecordingLabel : public CLabel {
public:
    std::vector<CString> opened;

protected:
    void OpenLink(const CString& text) override { opened.push_back(text); }
};

class SmallControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateTop());
        m_host.ShowWindow(SW_SHOW);
    }
    void TearDown() override { m_host.DestroyWindow(); }
    CGridHost m_host;
};

TEST_F(SmallControlsTest, LabelOpensItsTextOnlyAsALink)
{
    CRecordingLabel label;
    ASSERT_TRUE(label.Create(L"https://example.com/", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 20), &m_host, 10));
    label.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    // A new label is plain text, so this click must not reach OpenLink.
    EXPECT_TRUE(label.opened.empty());
    label.SetLink(TRUE);
    label.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    ASSERT_EQ(label.opened.size(), 1u);
    EXPECT_EQ(label.opened[0], CString(L"https://example.com/"));
    label.SetLink(FALSE);
    label.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(label.opened.size(), 1u);

    EXPECT_EQ(label.GetLogFont().lfWeight, 400);
    // The setters return the label itself and can be chained. Weight 400 is normal and 700 is
    // bold.
    label.SetFontBold(TRUE).SetFontUnderline(TRUE).SetTextColor(RGB(0, 0, 255));
    EXPECT_EQ(label.GetLogFont().lfWeight, 700);
    EXPECT_EQ(label.GetLogFont().lfUnderline, 1);
    EXPECT_EQ(label.GetTextColor(), RGB(0, 0, 255));
    label.SetFontBold(FALSE);
    EXPECT_EQ(label.GetLogFont().lfWeight, 400);
    label.DestroyWindow();
}

TEST_F(SmallControlsTest, NameFilterEnterAppliesAndSelectsTheText)
{
    CNameFilterInput input;
    ASSERT_TRUE(input.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 120, 20), &m_host, 11));
    input.SetWindowText(L"RELAY");
    // A bare caret inside the text makes sure that the selection from 0 to 5, the full length of
    // the text, comes from the control's Enter handling.
    input.SetSel(2, 2);
    input.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    // Queued messages must be delivered before the host's log and the selection are read.
    CScriptedUser::Pump();
    EXPECT_EQ(m_host.Count(WM_COMMAND, CNameFilterInput::kApplyCommand), 1);
    int start = -1, end = -1;
    input.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    CString text;
    input.GetWindowText(text);
    EXPECT_EQ(text, CString(L"RELAY"));  // the key is eaten, no line break typed

    // Entering the field selects its text too.
    input.SetSel(1, 1);
    input.SendMessage(WM_SETFOCUS, 0, 0);
    CScriptedUser::Pump();
    input.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    input.DestroyWindow();
}

TEST_F(SmallControlsTest, SplitterBarsAreNowhere)
{
    CCustomSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 200,
                                  m_host.m_hWnd, nullptr));
    // The point lies in the middle of the splitter, and HTNOWHERE there keeps a bar from being
    // offered for dragging.
    EXPECT_EQ(splitter.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(100, 100)), HTNOWHERE);
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    // Dragging a bar would begin by capturing the mouse; no capture means that the press started
    // nothing.
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    splitter.DestroyWindow();
}

}  // namespace
