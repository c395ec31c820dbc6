// The main frame answers the text commands about its status bar's text input
// combo: shown and hidden on their word, the string typed in it handed over
// cut to the caller's buffer, and placed strings kept in its list, which
// the program writes to other.txt when it closes.
#include "app/MainFrame.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/RoadSupport.h"
#include "commands/CommandMessages.h"
#include "common/NumberingText.h"
#include "platform/win/UserInput.h"
#include "settings/ProgramSettings.h"

#include <string>
#include <vector>

namespace {

class AppTextInputFrame : public KvRoadProgramTest {
protected:
    CProgramSettings settingsBefore = TheProgramSettings();
    TextNumbering numberingBefore = TheTextNumbering();
    void TearDown() override
    {
        KvRoadProgramTest::TearDown();
        TheProgramSettings() = settingsBefore;
        TheTextNumbering() = numberingBefore;
    }
    std::wstring InputText(int capacity, LRESULT& result)
    {
        std::vector<wchar_t> buffer(static_cast<size_t>(capacity) + 1, L'#');
        result = Frame()->SendMessage(FM_GET_INPUT_TEXT, reinterpret_cast<WPARAM>(buffer.data()), capacity);
        EXPECT_EQ(buffer[static_cast<size_t>(capacity)], L'#');
        return std::wstring(buffer.data());
    }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppTextInputFrame);

TEST_P(AppTextInputFrame, TheStatusBarComboIsShownReadAndKeepsThePlacedStrings)
{
    ASSERT_TRUE(StartProgram());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    TheProgramSettings().numbering.countup = 0;
    TheProgramSettings().text.history = 1;
    CComboBoxAc& combo = frame->TextStatusBar().m_wndMainText;
    ASSERT_NE(combo.GetSafeHwnd(), nullptr);

    EXPECT_EQ(frame->SendMessage(FM_CHAR_INPUT_BOX_SHOWN), 0);
    EXPECT_EQ(frame->SendMessage(FM_CHAR_INPUT_BOX, 1), 0);
    EXPECT_EQ(frame->SendMessage(FM_CHAR_INPUT_BOX_SHOWN), 1);
    EXPECT_TRUE((combo.GetStyle() & WS_VISIBLE) != 0);

    ASSERT_TRUE(KvUserSetText(combo.GetSafeHwnd(), L"MOTOR-M1"));
    LRESULT result = 0;
    EXPECT_EQ(InputText(519, result), L"MOTOR-M1");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(InputText(6, result), L"MOTOR");
    EXPECT_EQ(frame->SendMessage(FM_GET_INPUT_TEXT, 0, 519), 0);

    // With numbering on the frame hands the numbered text instead.
    TheProgramSettings().numbering.countup = 1;
    TheProgramSettings().numbering.lfpos = 2;
    TheTextNumbering().parts = NumberingDefinition{L"X", L"007", L"A", 0, 2, 0, L"", L"-", 2, TRUE};
    EXPECT_EQ(InputText(519, result), L"X007^-A");
    EXPECT_EQ(TheTextNumbering().currentText, L"X007^-A");
    TheProgramSettings().numbering.countup = 0;

    for (const wchar_t* placed : {L"MOTOR-M1", L"MOTOR-M1", L"LAMP"})
        frame->SendMessage(FM_ADD_TEXT_HISTORY, reinterpret_cast<WPARAM>(placed));
    std::vector<std::wstring> items;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString item;
        combo.GetLBText(i, item);
        items.emplace_back(item.GetString());
    }
    EXPECT_EQ(items, (std::vector<std::wstring>{L"MOTOR-M1", L"LAMP"}));
    TheProgramSettings().text.history = 0;
    frame->SendMessage(FM_ADD_TEXT_HISTORY, reinterpret_cast<WPARAM>(L"FAN"));
    EXPECT_EQ(combo.GetCount(), 2);

    EXPECT_EQ(frame->SendMessage(FM_CHAR_INPUT_BOX, 0), 1);
    EXPECT_EQ(frame->SendMessage(FM_CHAR_INPUT_BOX_SHOWN), 0);

    // The kept strings outlive the program.
    StopProgram();
    const std::u16string expected = u"\xFEFFMOTOR-M1\nLAMP\n";
    const std::string bytes(reinterpret_cast<const char*>(expected.data()), expected.size() * 2);
    EXPECT_EQ(KvReadTestBytes(home.Native("other.txt")), bytes);
}

}  // namespace
