// The status bar's inputs: the value input strip's fields and values, the
// text combos with the dictionary and the typed-text history files, and the
// rules of the style bar's text entries.

#include "app/CustomStatusBar.h"
#include "commands/InputBase.h"
#include "commands/StyleEntries.h"
#include "app/TextHistory.h"
#include "platform/afx/FrameWnd.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Drives the value strip, the status bar's text combos and the text entry rules, and compares
// field texts, combo lists and the exact bytes of the history files. Rules that are plain static
// or free functions are checked from tables without a window. The window tests share a fixture
// that points KORVANE_HOME at a scratch folder, so the bar reads and writes its history there, and
// a second fixture adds a value strip. A dictionary source must be set before the bar is created,
// and the bar must be destroyed before its saved files are read.
std::string StatusFileBytes(const std::string& path)
{
    // Binary mode keeps the byte order mark and the line ends as they are on disk, which the byte
    // comparisons rely on.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void StatusWriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// UTF-16LE with the mark, as the bar writes its history.
std::string StatusUtf16File(const std::u16string& text)
{
    // Low byte first: U+30E2 is stored as E2 30 and "A" as 41 00. The zero bytes survive because
    // they are pushed one at a time, not passed as a C string.
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

std::vector<CString> StatusComboTexts(const CComboBox& combo)
{
    std::vector<CString> texts;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        texts.push_back(text);
    }
    return texts;
}

// A plain frame over a program folder of its own.
class StatusHost : public ::testing::Test {
protected:
    KvScratchFolder home;
    std::string savedHome;
    // Kept apart from savedHome, since a variable set to an empty text must be restored as set,
    // not removed.
    bool hadHome = false;
    CFrameWnd* frame = nullptr;

    void SetUp() override
    {
        // The value is copied before setenv runs, because the pointer from getenv may not survive
        // a change of the variable.
        if (const char* h = std::getenv("KORVANE_HOME")) {
            hadHome = true;
            savedHome = h;
        }
        setenv("KORVANE_HOME", home.path.c_str(), 1);
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, L"Status", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
    }
    void TearDown() override
    {
        // SetUp may have stopped before the window existed, so the handle is tested first. As in
        // MFC, a frame frees itself when its window is destroyed, hence no delete.
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        // The source is static and would otherwise still supply one test's dictionary to the bars
        // of the next.
        CCustomStatusBar::SetDictionarySource(nullptr);
        if (hadHome)
            setenv("KORVANE_HOME", savedHome.c_str(), 1);
        else
            unsetenv("KORVANE_HOME");
    }
};

class InputStrip : public StatusHost {
protected:
    CInputBase strip;
    void SetUp() override
    {
        StatusHost::SetUp();
        ASSERT_TRUE(strip.Create(frame, 0));
        strip.SetWindowPos(nullptr, 0, 0, 400, 20, SWP_NOZORDER);
    }
    void TearDown() override
    {
        // The strip's window is a child of the frame, so it goes before the base class destroys
        // the frame.
        if (::IsWindow(strip.GetSafeHwnd()))
            strip.DestroyWindow();
        StatusHost::TearDown();
    }
    // Types a text and confirms it. The command carries no field number, so the field passed here
    // has to be the strip's current one. SendMessage returns after the strip has handled it, and
    // results can be checked at once.
    void Enter(int field, const wchar_t* text)
    {
        strip.SetFieldText(field, text);
        strip.SendMessage(WM_COMMAND, MAKEWPARAM(CInputBase::kCmdNextField, 0), 0);
    }
};

}  // namespace

// ---- the value input strip ----

TEST(InputStripRules, ConfirmedValuesAreEvaluatedAndKeptWhole)
{
    // The limit of nine characters counts the sign and the point: -1234.56789 keeps three decimals
    // as -1234.568. 12345678.9 has ten characters, so its only decimal goes and the value rounds
    // up to 12345679.
    struct Case {
        const wchar_t* typed;
        const wchar_t* shown;
    } cases[] = {
        {L"1/3", L"0.333333"},
        {L"2*3+1", L"7"},
        {L"12.50", L"12.5"},
        {L"abc", L"0"},
        // Too long for nine characters: rounded, not cut.
        {L"123456.789", L"123456.79"},
        {L"12345678.9", L"12345679"},
        {L"-1234.56789", L"-1234.568"},
        // A whole number that long is kept, not replaced by 0.0.
        {L"1234567890", L"1234567890"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CInputBase::NormalizeValueText(c.typed), CString(c.shown)) << c.typed;
}

// The sign is dropped after evaluation, so 3/-4 gives -0.75 and reads as 0.75. Zero, an empty or
// unreadable text and a division by zero are refused.
TEST(InputStripRules, ScalesReadAbsoluteAndRefuseWhatGivesNoScale)
{
    struct Case {
        const wchar_t* text;
        BOOL read;
        double value;
    } cases[] = {
        {L"50", TRUE, 50.0}, {L"-2", TRUE, 2.0}, {L"1/50", TRUE, 0.02}, {L"3/-4", TRUE, 0.75},
        {L"", FALSE, 0.0},   {L"0", FALSE, 0.0}, {L"abc", FALSE, 0.0},  {L"1/0", FALSE, 0.0},
    };
    for (const Case& c : cases) {
        double value = -1.0;
        EXPECT_EQ(CInputBase::ReadScaleText(c.text, value), c.read) << c.text;
        // A refused text is judged by the return value alone; what is left in value is not
        // checked.
        if (c.read) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

TEST(InputStripRules, LayoutPutsEachFieldAfterItsLabel)
{
    const int widths[3] = {20, 30, 0};
    int labelX[3] = {};
    int fieldX[3] = {};
    // From a margin of 2: the first field is at 2 + 20 + 2 = 24, the next label at 24 + 80 + 5 =
    // 109, its field at 109 + 30 + 2 = 141, and the end at 141 + 80 + 5 = 226.
    EXPECT_EQ(CInputBase::LayoutPositions(widths, 2, 1.0, labelX, fieldX), 226);
    EXPECT_EQ(labelX[0], 2);
    EXPECT_EQ(fieldX[0], 24);
    EXPECT_EQ(labelX[1], 109);
    EXPECT_EQ(fieldX[1], 141);
    // The factor widens only the fields, from 80 to 120. Gaps and label widths stay, and the 50 is
    // the sum of the three labels.
    EXPECT_EQ(CInputBase::LayoutPositions(widths, 3, 1.5, labelX, fieldX), 2 + 3 * (2 + 120 + 5) + 50);
    EXPECT_EQ(CInputBase::LayoutPositions(widths, 0, 1.0, labelX, fieldX), 2);
}

TEST_F(InputStrip, FieldsAreCheckedInTurnAndTheLastConfirmsAll)
{
    strip.ResetFields(2);
    EXPECT_EQ(strip.GetFieldText(0), CString(L"0.0"));
    EXPECT_EQ(strip.GetFieldText(2), CString(L""));
    // The first field accepts 1 to 10. The second has its range check off, so its bounds of 0.0 do
    // not stop 0.25 later on.
    strip.SetField(0, L"X:", 0, 20, 1, 1.0, 10.0);
    strip.SetField(1, L"Y:", 0, 20, 0, 0.0, 0.0);
    strip.LayoutFields();
    EXPECT_GT(strip.m_nTotalWidth, 2);
    EXPECT_GT(strip.m_specs[1].labelX, strip.m_specs[0].labelX);

    // Not shown: the fields do nothing.
    Enter(0, L"5");
    EXPECT_EQ(strip.m_nCurrentField, 0);
    strip.ShowInput(1);

    Enter(0, L"11");
    EXPECT_EQ(strip.m_nCurrentField, 0) << "out of range";
    EXPECT_EQ(strip.m_nRefusals, 1);
    // The expression is evaluated before the range check, and the upper bound itself is allowed:
    // 5*2 gives 10 and passes.
    Enter(0, L"5*2");
    EXPECT_EQ(strip.GetFieldText(0), CString(L"10"));
    EXPECT_EQ(strip.m_nCurrentField, 1);
    Enter(1, L"1/4");
    EXPECT_EQ(strip.m_nCurrentField, 1) << "the last field stays current";
    EXPECT_DOUBLE_EQ(strip.m_dValues[0], 10.0);
    EXPECT_DOUBLE_EQ(strip.m_dValues[1], 0.25);

    // Back to the first field without a range check on the way.
    strip.SetFieldText(1, L"2+2");
    // Going back still evaluates the field being left, so 2+2 becomes 4.
    strip.SendMessage(WM_COMMAND, MAKEWPARAM(CInputBase::kCmdPreviousField, 0), 0);
    EXPECT_EQ(strip.m_nCurrentField, 0);
    EXPECT_EQ(strip.GetFieldText(1), CString(L"4"));

    // A click on a field in use makes it current; beyond the count, nothing.
    strip.SendMessage(CInputBase::kMsgFieldClicked, reinterpret_cast<WPARAM>(strip.m_wndFields[2].GetSafeHwnd()));
    EXPECT_EQ(strip.m_nCurrentField, 0);
    strip.SendMessage(CInputBase::kMsgFieldClicked, reinterpret_cast<WPARAM>(strip.m_wndFields[1].GetSafeHwnd()));
    EXPECT_EQ(strip.m_nCurrentField, 1);
}

TEST_F(InputStrip, RatioModeDividesAndRefusesAMissingScale)
{
    strip.ResetFields(2);
    strip.SetInputMode(CInputBase::kRatio);
    strip.ShowInput(1);
    Enter(0, L"1");
    EXPECT_EQ(strip.GetFieldText(0), CString(L"1")) << "ratio texts are not rewritten";
    // The second field is divided by the first: 50 / 1 = 50, and further down 50 / (1/2) = 100.
    Enter(1, L"50");
    EXPECT_DOUBLE_EQ(strip.m_dValues[0], 50.0);

    // An empty first field no longer passes as 0.1: the strip refuses it.
    strip.m_dValues[0] = -1.0;
    strip.SetFieldText(0, L"");
    Enter(1, L"50");
    EXPECT_DOUBLE_EQ(strip.m_dValues[0], -1.0);
    // The refusal moves back to the field that lacks its scale, so the next entry has to start
    // from field 0.
    EXPECT_EQ(strip.m_nCurrentField, 0);
    EXPECT_EQ(strip.m_nRefusals, 1);
    Enter(0, L"1/2");
    Enter(1, L"50");
    EXPECT_DOUBLE_EQ(strip.m_dValues[0], 100.0);
}

TEST_F(InputStrip, ModesAndAnEmptyStrip)
{
    // A mode the strip does not know falls back to numeric, in which its fields take expressions.
    strip.SetInputMode(7);
    EXPECT_EQ(strip.m_nInputMode, CInputBase::kNumeric);
    EXPECT_EQ(strip.m_wndFields[2].GetInputMode(), CNumEdit::kExpression);
    strip.SetInputMode(CInputBase::kChoice);
    EXPECT_EQ(strip.GetFieldText(0), strip.m_wndFields[0].GetChoiceText(CNumEdit::GetChoiceIndex()));

    // Resetting the fields also ends the choice mode set just above.
    strip.ResetFields(0);
    EXPECT_EQ(strip.m_nInputMode, CInputBase::kNumeric);
    strip.ShowInput(1);
    // With no fields in use, neither command may change this value or move the current field.
    strip.m_dValues[0] = 7.0;
    strip.SendMessage(WM_COMMAND, MAKEWPARAM(CInputBase::kCmdNextField, 0), 0);
    strip.SendMessage(WM_COMMAND, MAKEWPARAM(CInputBase::kCmdPreviousField, 0), 0);
    EXPECT_EQ(strip.m_nCurrentField, 0);
    EXPECT_DOUBLE_EQ(strip.m_dValues[0], 7.0);
    // The timer moves no focus into an unused field.
    strip.SendMessage(WM_TIMER, CInputBase::kFocusTimer, 0);
    EXPECT_NE(::GetFocus(), strip.m_wndFields[0].GetSafeHwnd());
}

// ---- the text history ----

TEST_F(StatusHost, HistoryFilesReadInBothFormsAndWriteAsUtf16)
{
    const std::string utf16 = home.Native("u.txt");
    // Both line ends are accepted in one file. The blank line between B and C is kept as an empty
    // text, and C counts although no line end follows it.
    StatusWriteBytes(utf16, StatusUtf16File(u"\u30E2\u30FC\u30BF\r\nB\n\nC"));
    std::vector<CString> lines;
    CString error;
    ASSERT_EQ(ReadTextHistoryFile(home.File("u.txt"), lines, error), KvHistoryRead::kRead);
    EXPECT_EQ(lines, (std::vector<CString>{L"\u30E2\u30FC\u30BF", L"B", L"", L"C"}));

    lines.clear();
    // Without the mark the bytes are read as code page 932. The line end after X adds no empty
    // text.
    StatusWriteBytes(home.Native("cp.txt"), WideToCp932(L"\u30E2\u30FC\u30BF\r\nX\r\n"));
    ASSERT_EQ(ReadTextHistoryFile(home.File("cp.txt"), lines, error), KvHistoryRead::kRead);
    EXPECT_EQ(lines, (std::vector<CString>{L"\u30E2\u30FC\u30BF", L"X"}));
    EXPECT_EQ(ReadTextHistoryFile(home.File("none.txt"), lines, error), KvHistoryRead::kMissing);

    // Written with a plain line feed after each text, the last one included.
    ASSERT_TRUE(WriteTextHistoryFile(home.File("out.txt"), {L"A", L"\u30E2"}));
    EXPECT_EQ(StatusFileBytes(home.Native("out.txt")), StatusUtf16File(u"A\n\u30E2\n"));
    // Only neighbouring repeats are dropped, along with empty texts, so A may return after B.
    EXPECT_EQ(MainTextsToKeep({L"A", L"A", L"B", L"", L"A"}), (std::vector<CString>{L"A", L"B", L"A"}));
}

TEST_F(StatusHost, CombosListTheDictionaryFirstThenTheHistoryAndKeepTypedTexts)
{
    // Static, so that the lambda can use the array without a capture. The addresses serve as
    // recognisable entry pointers.
    static int entries[2];
    CCustomStatusBar::SetDictionarySource([](std::vector<KvDictionaryText>& texts) {
        texts = {{L"Motor", L"M1", &entries[0]}, {L"Lamp", L"", &entries[1]}};
        return TRUE;
    });
    // A code-page main history, and a sub history that repeats itself.
    StatusWriteBytes(home.Native("other.txt"), WideToCp932(L"Motor\r\nPump\r\nPump\r\n"));
    StatusWriteBytes(home.Native("othersub.txt"), StatusUtf16File(u"M1\nP2\nP2\n"));

    auto* bar = new CCustomStatusBar;
    ASSERT_TRUE(bar->Create(frame));
    // Motor from the history is left out because the dictionary already lists it, while the
    // repeated Pump stays. The sub combo drops repeats as well, and it skips Lamp's empty sub
    // text.
    EXPECT_EQ(StatusComboTexts(bar->m_wndMainText), (std::vector<CString>{L"Motor", L"Lamp", L"Pump", L"Pump"}));
    EXPECT_EQ(StatusComboTexts(bar->m_wndSubText), (std::vector<CString>{L"M1", L"P2"}));
    EXPECT_EQ(bar->m_wndMainText.GetCurSel(), 0);
    EXPECT_EQ(bar->m_wndMainText.GetItemDataPtr(0), &entries[0]);
    // History texts carry a null pointer, which tells them apart from dictionary entries.
    EXPECT_EQ(bar->m_wndMainText.GetItemDataPtr(2), nullptr);
    EXPECT_EQ(bar->FindMainTextEntry(L"Lamp"), &entries[1]);
    EXPECT_EQ(bar->FindMainTextEntry(L"Pump"), nullptr);
    EXPECT_EQ(CComboBoxAc::GetStatusMainCombo(), &bar->m_wndMainText);

    // Texts the user typed, then the bar goes with its frame.
    for (const wchar_t* typed : {L"Valve", L"Valve", L"", L"Pump"})
        bar->m_wndMainText.AddString(typed);
    bar->m_wndSubText.AddString(L"");
    // Destroying the window saves the history, so this has to come before the files are compared.
    bar->DestroyWindow();
    delete bar;
    // After the dictionary texts come Pump, Pump, Valve, Valve, an empty text and Pump, which the
    // neighbour rule cuts to Pump, Valve, Pump. The sub history keeps its empty text, hence the
    // second line feed.
    EXPECT_EQ(StatusFileBytes(home.Native("other.txt")), StatusUtf16File(u"Pump\nValve\nPump\n"));
    EXPECT_EQ(StatusFileBytes(home.Native("othersub.txt")), StatusUtf16File(u"P2\n\n"));
    EXPECT_EQ(CComboBoxAc::GetStatusMainCombo(), nullptr);
}

TEST_F(StatusHost, ClearingTheHistoryLeavesTheDictionaryTexts)
{
    CCustomStatusBar::SetDictionarySource([](std::vector<KvDictionaryText>& texts) {
        texts = {{L"Motor", L"M1", nullptr}};
        return TRUE;
    });
    StatusWriteBytes(home.Native("other.txt"), StatusUtf16File(u"Pump\n"));
    StatusWriteBytes(home.Native("othersub.txt"), StatusUtf16File(u"P2\n"));
    CCustomStatusBar bar;
    ASSERT_TRUE(bar.Create(frame));
    ASSERT_EQ(bar.m_wndMainText.GetCount(), 2);
    // Deletes both files and lists the combos again, leaving what the dictionary supplies.
    bar.ClearTextHistory();
    EXPECT_EQ(StatusComboTexts(bar.m_wndMainText), std::vector<CString>{L"Motor"});
    EXPECT_EQ(StatusComboTexts(bar.m_wndSubText), std::vector<CString>{L"M1"});
    EXPECT_FALSE(PathFileExists(home.File("other.txt")));
    EXPECT_FALSE(PathFileExists(home.File("othersub.txt")));

    // No dictionary and no files: empty combos, nothing selected.
    CCustomStatusBar::SetDictionarySource(nullptr);
    bar.FillTextHistory();
    EXPECT_EQ(bar.m_wndMainText.GetCount(), 0);
    EXPECT_EQ(bar.m_wndMainText.GetCurSel(), CB_ERR);
    bar.DestroyWindow();
}

// ---- the style bar's text entries ----

TEST(StyleEntryRules, SizesAndAnglesAsTheFrameReadsThem)
{
    // One text is read under two rules. A size loses its sign and falls back to 1.0 for zero or no
    // usable number. An angle loses its sign too and is then reduced below 360, so -370 gives 10.
    // Trailing letters are ignored, and an overflowing number counts as unreadable.
    struct Case {
        const wchar_t* text;
        double size;
        double angle;
    } cases[] = {
        {L"", 1.0, 0.0},        {L"abc", 1.0, 0.0},     {L"0", 1.0, 0.0},     {L"-2.5", 2.5, 2.5},
        {L"370", 370.0, 10.0},  {L"-370", 370.0, 10.0}, {L"720", 720.0, 0.0}, {L"12mm", 12.0, 12.0},
        {L"1e999", 1.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(KvTextSizeEntry(c.text), c.size) << c.text;
        EXPECT_DOUBLE_EQ(KvTextAngleEntry(c.text), c.angle) << c.text;
    }
}

TEST(StyleEntryRules, APastedTextsFrameTurnsAboutItsBasePoint)
{
    const CDoubleRect area(10.0, 20.0, 40.0, 25.0);
    // The corner (10, 20) lies 10 above the base point, and a quarter turn takes it to (0, 10).
    // Only the position turns: the area keeps its width of 30 and height of 5.
    const CDoubleRect turned = KvTurnedTextArea(area, CDoublePoint(10.0, 10.0), 90.0);
    EXPECT_NEAR(turned.x1, 0.0, 1e-6);
    EXPECT_NEAR(turned.y1, 10.0, 1e-6);
    EXPECT_NEAR(turned.x2 - turned.x1, 30.0, 1e-9);
    EXPECT_NEAR(turned.y2 - turned.y1, 5.0, 1e-9);
    const CDoubleRect same = KvTurnedTextArea(area, CDoublePoint(10.0, 10.0), 0.0);
    EXPECT_DOUBLE_EQ(same.x1, 10.0);
    EXPECT_DOUBLE_EQ(same.y1, 20.0);
}

TEST(StatusBarCommands, WhatTheBarDoesNotHandleGoesToItsFrame)
{
    struct RecordingFrame : CFrameWnd {
        std::vector<UINT> commands;
        BOOL OnCommand(WPARAM wParam, LPARAM) override
        {
            // Records the command and reports it as handled, so the list holds exactly what
            // reached the frame.
            commands.push_back(LOWORD(wParam));
            return TRUE;
        }
    };
    auto* frame = new RecordingFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"Status", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
    auto* bar = new CCustomStatusBar;
    ASSERT_TRUE(bar->Create(frame));
    // The text combo's "text changed" and Enter reach the frame.
    bar->m_wndMainText.GetParent()->SendMessage(WM_COMMAND, CComboBoxAc::kCmdInputChanged, 0);
    bar->SendMessage(WM_COMMAND, CComboBoxAc::kCmdEnter, 0);
    // Its own: the strip's layout notice.
    bar->SendMessage(WM_COMMAND, CCustomStatusBar::kCmdPlaceChildren, 0);
    // The layout notice is missing from the list because the bar handled it itself.
    EXPECT_EQ(frame->commands, (std::vector<UINT>{CComboBoxAc::kCmdInputChanged, CComboBoxAc::kCmdEnter}));
    bar->DestroyWindow();
    delete bar;
    frame->DestroyWindow();
}
