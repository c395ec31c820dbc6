// The frame's answers about the text input combo, on a combo of the test's
// own: the string handed to the text commands (cut to the caller's buffer,
// or the running numbering's text), the typed-text list and the combo's
// visibility.
#include "tools/TextInputAnswers.h"

#include "commands/CommandMessages.h"
#include "common/NumberingText.h"
#include "controls/ComboBoxAc.h"
#include "outside/entcore/Entity.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TextInputAnswers : public ::testing::Test {
protected:
    CWnd host;
    CComboBoxAc combo;
    CProgramSettings settingsBefore = TheProgramSettings();
    TextNumbering numberingBefore = TheTextNumbering();

    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, 0, 0, 600, 300, nullptr, nullptr));
        host.ShowWindow(SW_SHOW);
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                                 CRect(10, 10, 510, 200), &host, 33065));
        combo.ShowWindow(SW_HIDE);
        TheProgramSettings().numbering.countup = 0;
        TheProgramSettings().text.history = 1;
    }
    void TearDown() override
    {
        TheProgramSettings() = settingsBefore;
        TheTextNumbering() = numberingBefore;
        combo.DestroyWindow();
        host.DestroyWindow();
    }

    LRESULT Ask(UINT message, WPARAM w = 0, LPARAM l = 0, CComboBoxAc* target = nullptr)
    {
        LRESULT result = -99;
        EXPECT_TRUE(KvAnswerTextInputMessage(target != nullptr ? target : &combo, message, w, l, result));
        return result;
    }
    // The answer to FM_GET_INPUT_TEXT in a buffer of `capacity` characters
    // with guard marks behind it; the guards must come back untouched.
    std::wstring InputText(int capacity, LRESULT& result, CComboBoxAc* target = nullptr)
    {
        std::vector<wchar_t> buffer(static_cast<size_t>(capacity) + 8, L'#');
        result = Ask(FM_GET_INPUT_TEXT, reinterpret_cast<WPARAM>(buffer.data()), capacity, target);
        for (size_t i = static_cast<size_t>(capacity); i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], L'#') << "written past the capacity at " << i;
        if (capacity == 0)
            return buffer[0] == L'#' ? L"<untouched>" : L"<written>";
        return std::wstring(buffer.data());
    }
    std::vector<std::wstring> Items() const
    {
        std::vector<std::wstring> items;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString item;
            combo.GetLBText(i, item);
            items.emplace_back(item.GetString());
        }
        return items;
    }
};

TEST_F(TextInputAnswers, TheTypedStringIsCutToTheCallersCapacity)
{
    struct Case {
        const wchar_t* typed;
        int capacity;
        const wchar_t* expected;
    } cases[] = {
        {L"ABCDEFGHIJKLMN", 10, L"ABCDEFGHI"},
        {L"ABCDEFGHI", 10, L"ABCDEFGHI"},
        {L"K1^\x30e2\x30fc\x30bf", 519, L"K1^\x30e2\x30fc\x30bf"},
        {L"ABC", 1, L""},
        {L"ABC", 0, L"<untouched>"},
        {L"", 519, L""},
    };
    for (const Case& c : cases) {
        combo.SetWindowText(c.typed);
        LRESULT result = 0;
        EXPECT_EQ(InputText(c.capacity, result), c.expected) << c.capacity;
        EXPECT_EQ(result, 1);
    }
    // A null buffer is refused; a frame without a combo hands an empty string.
    EXPECT_EQ(Ask(FM_GET_INPUT_TEXT, 0, 519), 0);
    LRESULT result = -1;
    EXPECT_TRUE(KvAnswerTextInputMessage(nullptr, FM_GET_INPUT_TEXT, 0, 519, result));
    EXPECT_EQ(result, 0);
    std::vector<wchar_t> buffer(20, L'#');
    EXPECT_TRUE(KvAnswerTextInputMessage(nullptr, FM_GET_INPUT_TEXT, reinterpret_cast<WPARAM>(buffer.data()), 20, result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(std::wstring(buffer.data()), L"");
}

// With numbering on the five parts are joined with the line-feed position
// of the settings, whatever the combo holds; the joined text becomes the
// current numbered text, and after a count the next answer follows it.
TEST_F(TextInputAnswers, NumberingOnJoinsTheFivePartsAtTheLineFeedPosition)
{
    combo.SetWindowText(L"typed");
    TheProgramSettings().numbering.countup = 1;
    TextNumbering& numbering = TheTextNumbering();
    numbering.parts = NumberingDefinition{L"K", L"01", L"T", 0, 2, 0, L"-", L"/", 0, TRUE};
    numbering.countUp = TRUE;
    struct Case {
        int lfpos;
        const wchar_t* expected;
    } cases[] = {{0, L"K-01/T"}, {1, L"K^-01/T"}, {2, L"K-01^/T"}};
    for (const Case& c : cases) {
        TheProgramSettings().numbering.lfpos = c.lfpos;
        numbering.parts.lineFeedPos = c.lfpos;
        numbering.currentText = L"stale";
        LRESULT result = 0;
        EXPECT_EQ(InputText(519, result), c.expected);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(numbering.currentText, c.expected);
    }
    LRESULT result = 0;
    EXPECT_EQ(InputText(4, result), L"K-0") << "cut like the typed string";
    EXPECT_EQ(Ask(FM_GET_INPUT_TEXT, 0, 519), 0);

    RebuildRemarkText();
    EXPECT_EQ(InputText(519, result), L"K-02^/T");
}

TEST_F(TextInputAnswers, OnlyANewExactTextJoinsTheListAndOnlyWithHistoryOn)
{
    struct Case {
        int history;
        const wchar_t* typed;
        std::vector<std::wstring> expected;
    } cases[] = {
        {1, L"NEW", {L"R1", L"MC", L"NEW"}},
        {1, L"MC", {L"R1", L"MC"}},
        {1, L"mc", {L"R1", L"MC", L"mc"}},
        {1, L"", {L"R1", L"MC"}},
        {1, nullptr, {L"R1", L"MC"}},
        {0, L"NEW", {L"R1", L"MC"}},
    };
    for (const Case& c : cases) {
        combo.ResetContent();
        combo.AddString(L"R1");
        combo.AddString(L"MC");
        TheProgramSettings().text.history = c.history;
        EXPECT_EQ(Ask(FM_ADD_TEXT_HISTORY, reinterpret_cast<WPARAM>(c.typed)), 0);
        EXPECT_EQ(Items(), c.expected) << c.history << " " << (c.typed != nullptr ? CStringA(c.typed).GetString() : "null");
    }
    // An added text is a typed one (no dictionary entry behind it).
    combo.ResetContent();
    TheProgramSettings().text.history = 1;
    Ask(FM_ADD_TEXT_HISTORY, reinterpret_cast<WPARAM>(L"X1"));
    ASSERT_EQ(combo.GetCount(), 1);
    EXPECT_EQ(combo.GetItemData(0), 0u);
}

TEST_F(TextInputAnswers, ShowingAnswersWhetherItWasShownAndTakesTheTextFont)
{
    const CString faceBefore = CEntity::GetCurrentTextFontName();
    const BYTE charSetBefore = CEntity::GetCurrentTextCharSet();
    CEntity::SetCurrentTextFont(L"MS Mincho", 128);
    EXPECT_EQ(Ask(FM_CHAR_INPUT_BOX_SHOWN), 0);
    EXPECT_EQ(Ask(FM_CHAR_INPUT_BOX, 1), 0) << "hidden before";
    EXPECT_EQ(Ask(FM_CHAR_INPUT_BOX_SHOWN), 1);
    ASSERT_NE(combo.m_pFont, nullptr);
    LOGFONT lf{};
    combo.m_pFont->GetLogFont(&lf);
    EXPECT_EQ(GetLogFontFaceName(lf), L"MS Mincho");
    EXPECT_EQ(lf.lfCharSet, 128);
    EXPECT_EQ(Ask(FM_CHAR_INPUT_BOX, 1), 1) << "shown before";
    EXPECT_EQ(Ask(FM_CHAR_INPUT_BOX, 0), 1);
    EXPECT_EQ(Ask(FM_CHAR_INPUT_BOX_SHOWN), 0);
    EXPECT_EQ(Ask(FM_CHAR_INPUT_BOX, 0), 0);
    // Shown on a hidden window it is not visible.
    Ask(FM_CHAR_INPUT_BOX, 1);
    host.ShowWindow(SW_HIDE);
    EXPECT_EQ(Ask(FM_CHAR_INPUT_BOX_SHOWN), 0);
    CEntity::SetCurrentTextFont(faceBefore, charSetBefore);

    // Without a combo nothing is shown; other messages are not these.
    LRESULT result = -1;
    EXPECT_TRUE(KvAnswerTextInputMessage(nullptr, FM_CHAR_INPUT_BOX, 1, 0, result));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(KvAnswerTextInputMessage(nullptr, FM_CHAR_INPUT_BOX_SHOWN, 0, 0, result));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(KvAnswerTextInputMessage(&combo, FM_CHAR_INPUT_BOX + 4, 0, 0, result));
}

} // namespace
