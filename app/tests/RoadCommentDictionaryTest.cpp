// The road of the comment dictionary: the program loads it at start, lists
// its texts in the status bar's comment boxes, gives a grid's comment combo
// the sub text of a chosen pair, writes the pairs the comment editor added
// at exit; a dictionary it cannot read is reported and left as it was.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "circuit/CommentDictionary.h"
#include "controls/GridCtrl.h"
#include "platform/core/CodePage.h"
#include "platform/testing/ScriptedUser.h"

#include <memory>

namespace {

std::string Utf16File(const std::wstring& text) { return Utf16FileImage(text); }

class AppRoadCommentDictionary : public KvRoadProgramTest {
protected:
    CScriptedUser user;

    bool Start()
    {
        return StartProgram();
    }
    void Stop()
    {
        StopProgram();
    }
    void TearDown() override
    {
        Stop();
        FreeCommentDictionary();
        KvRoadProgramTest::TearDown();
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadCommentDictionary);

TEST_P(AppRoadCommentDictionary, LoadedAtStartListedAndSavedAtExit)
{
    const std::string file = home.Native("unicode_dic.txt");
    std::ofstream(file, std::ios::binary) << Utf16File(L"Motor\tM sub\r\nPump\tP sub\r\n");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(g_LangDicLoaded);
    EXPECT_EQ(LookupSubComment(L"Pump"), L"P sub");

    // The status bar's boxes list the pairs, each item carrying its entry.
    CCustomStatusBar& bar = Frame()->TextStatusBar();
    const int motor = bar.m_wndMainText.FindStringExact(-1, L"Motor");
    ASSERT_NE(motor, CB_ERR);
    EXPECT_NE(bar.m_wndSubText.FindStringExact(-1, L"P sub"), CB_ERR);
    // What a grid's main-comment combo reads for the sub-comment cell.
    CString sub;
    EXPECT_TRUE(CGridCtrl::ReadSubText(bar.m_wndMainText.GetItemData(motor), sub));
    EXPECT_EQ(sub, L"M sub");

    // The comment editor adds a pair and asks for the lists again.
    InsertCommentSorted(L"Fan", L"F sub");
    Frame()->SendMessage(WM_COMMAND, kCmdRefreshDictionaryLists, 0);
    EXPECT_NE(bar.m_wndMainText.FindStringExact(-1, L"Fan"), CB_ERR);
    EXPECT_EQ(g_LangDicMainIndex.count(L"Fan"), 1u);

    Stop();
    EXPECT_EQ(KvReadTestBytes(file), Utf16File(L"Fan\tF sub\r\nMotor\tM sub\r\nPump\tP sub\r\n"));
    EXPECT_TRUE(user.MessageBoxes().empty());
}

TEST_P(AppRoadCommentDictionary, AnUnreadableDictionaryIsReportedAndKept)
{
    const std::string file = home.Native("unicode_dic.txt");
    const std::string damaged = Utf16File(L"Motor\tM sub\r\n") + "!";
    std::ofstream(file, std::ios::binary) << damaged;
    user.QueueMessageBoxAnswer(IDOK);
    ASSERT_TRUE(Start());
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(CString(user.LastMessageBoxText()).Find(L"unicode_dic.txt"), -1);
    EXPECT_EQ(Frame()->TextStatusBar().m_wndMainText.FindStringExact(-1, L"Motor"), CB_ERR);

    Stop();
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(KvReadTestBytes(file), damaged);
}
