// The Input String dialog: a text to edit takes the values typed (and the
// caption says so), texts of 256 characters are refused, a new text's size
// (its magnitude) and angle (within a turn) become the current ones, the field of several lines grows the
// dialog and converts "^" marks, and the writing method decides which
// controls are offered; a new text may start with the last one entered.

#include "commands/tests/CommandTestKit.h"

#include "outside/entcore/Text.h"
#include "platform/core/WideCrt.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "tools/TextInputDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using D = CTextInputDialog;

// Runs the dialog modally under a script; its answer. Nothing the script
// did not ask for is told in a message box.
int RunTextInputDialog(CTextInputDialog& dialog, const std::function<void(CDialogDriver&)>& script)
{
    // The script must be registered before DoModal, which returns only once the script has closed
    // the dialog. Tests that expect a message box make their own CScriptedUser, because any box
    // told here fails the test.
    CScriptedUser user;
    user.OnDialog(D::IDD, script);
    const int answer = static_cast<int>(dialog.DoModal());
    EXPECT_TRUE(user.MessageBoxes().empty()) << user.LastMessageBoxText().GetString();
    return answer;
}

// Keeps the settings and current text values that a dialog run may change. The member initialisers
// copy them before the constructor body writes its own settings, so the destructor puts back what
// stood before the test.
struct TextInputScope {
    CommandResourceScope resources;
    CProgramSettings saved = TheProgramSettings();
    double size = CEntity::GetCurrentTextSize();
    double angle = CEntity::GetCurrentTextAngle();
    CString last = CTextInputDialog::LastEntered();
    TextInputScope()
    {
        // A one-line field and no carried-over text are the common start; a test wanting otherwise
        // must change the settings after making its scope.
        TheProgramSettings().textinput.multiline = 0;
        TheProgramSettings().textinput.rows = 1;
        TheProgramSettings().comment.keepLastEntered = 0;
    }
    ~TextInputScope()
    {
        TheProgramSettings() = saved;
        CEntity::SetCurrentTextSize(size);
        CEntity::SetCurrentTextAngle(angle);
        CTextInputDialog::LastEntered() = last;
    }
};

} // namespace

// Line breaks are stored as CR LF but shown in the one-line field as a caret: a stored A, CR LF, B
// appears as A^B, and the typed X^Y is stored as X, CR LF, Y. The script collects what the dialog
// showed, and the checks follow once it has closed.
TEST(TextInputDialog, ATextToEditShowsItsValuesAndTakesThoseTyped)
{
    TextInputScope scope;
    CText text;
    text.SetText(L"A\r\nB");
    text.m_dWratio = 0.8;
    text.m_dHeight = 5.0;
    text.m_bVertical = 0;
    CTextInputDialog dialog;
    // A set m_pEntity makes the dialog edit that text; the tests of new texts leave it unset and
    // find the result in m_strText. The text is declared before the dialog so that it outlives it.
    dialog.m_pEntity = &text;
    CString caption, shown, ratio;
    const int answer = RunTextInputDialog(dialog, [&](CDialogDriver& d) {
        caption = KvGetWindowText(d.Dialog()->GetSafeHwnd());
        shown = d.Text(D::IDC_TEXT_PLACE);
        ratio = d.Text(D::IDC_WIDTH_RATIO);
        d.SetText(D::IDC_TEXT_PLACE, L"X^Y");
        d.SetText(D::IDC_WIDTH_RATIO, L"2");
        d.Click(D::IDC_BOLD);
        d.Select(D::IDC_WRITING, 1);
        d.Click(IDOK);
    });
    EXPECT_EQ(answer, IDOK);
    CString expected;
    expected.LoadString(25366);
    EXPECT_EQ(caption, expected);
    EXPECT_EQ(shown, L"A^B");
    EXPECT_EQ(_wtof(ratio.GetString()), 0.8);
    EXPECT_EQ(CString(text.m_Text), L"X\r\nY");
    EXPECT_EQ(text.m_dWratio, 2.0);
    EXPECT_EQ(text.m_bBold, 1);
    EXPECT_EQ(text.m_bVertical, 1);
    EXPECT_EQ(text.m_dHeight, 5.0);
    // The last entered string keeps the caret form, not the stored line break.
    EXPECT_EQ(CTextInputDialog::LastEntered(), L"X^Y");
}

TEST(TextInputDialog, TextsOf256CharactersAreRefused)
{
    TextInputScope scope;
    // 255 characters is the longest text taken, 256 the first length refused.
    const struct {
        int length;
        bool accepted;
    } cases[] = {{255, true}, {256, false}};
    for (const auto& c : cases) {
        CText text;
        text.SetText(L"old");
        CTextInputDialog dialog;
        dialog.m_pEntity = &text;
        CScriptedUser user;
        bool refused = false;
        user.OnDialog(D::IDD, [&](CDialogDriver& d) {
            d.SetText(D::IDC_TEXT_PLACE, CString(std::wstring(static_cast<size_t>(c.length), L'x').c_str()));
            // A refused text is told at once and the dialog waits for another.
            const size_t told = user.MessageBoxes().size();
            d.Click(IDOK);
            // A message count grown by the click marks a refusal. Only then is the dialog still
            // open and in need of Cancel; an accepted text has already ended it.
            refused = user.MessageBoxes().size() > told;
            if (refused)
                d.Click(IDCANCEL);
        });
        const int answer = static_cast<int>(dialog.DoModal());
        EXPECT_EQ(answer, c.accepted ? IDOK : IDCANCEL) << c.length;
        EXPECT_EQ(refused, !c.accepted) << c.length;
        EXPECT_EQ(CString(text.m_Text).GetLength(), c.accepted ? c.length : 3) << c.length;
        if (!c.accepted) {
            CString message;
            message.LoadString(25563);
            EXPECT_EQ(user.LastMessageBoxText(), message);
        }
    }
}

TEST(TextInputDialog, ANewTextsSizeAndAngleBecomeTheCurrentOnes)
{
    TextInputScope scope;
    // The size loses its sign, while the angle loses whole turns but keeps its sign: -4 becomes 4,
    // 450 - 360 gives 90, -450 + 360 gives -90, and 720 leaves 0. An angle of -90 stays as it is
    // and does not become 270.
    const struct {
        const wchar_t* size;
        const wchar_t* angle;
        double expectedSize;
        double expectedAngle;
    } cases[] = {
        {L"-4", L"450", 4.0, 90.0},
        {L"2.5", L"-450", 2.5, -90.0},
        {L"3", L"-90", 3.0, -90.0},
        {L"7", L"720", 7.0, 0.0},
    };
    for (const auto& c : cases) {
        // Each accepted dialog changes the current values, so without this a case would start from
        // the results of the one before.
        CEntity::SetCurrentTextSize(7.0);
        CEntity::SetCurrentTextAngle(0.0);
        CTextInputDialog dialog;
        const int answer = RunTextInputDialog(dialog, [&](CDialogDriver& d) {
            d.SetText(D::IDC_TEXT_PLACE, L"new");
            d.SetText(D::IDC_TEXT_SIZE, c.size);
            d.SetText(D::IDC_TEXT_ANGLE, c.angle);
            d.Click(IDOK);
        });
        EXPECT_EQ(answer, IDOK);
        EXPECT_EQ(dialog.m_strText, L"new");
        EXPECT_EQ(CEntity::GetCurrentTextSize(), c.expectedSize) << c.size;
        EXPECT_EQ(CEntity::GetCurrentTextAngle(), c.expectedAngle) << c.angle;
    }
}

TEST(TextInputDialog, SeveralLinesGrowTheDialogAndTurnMarksIntoLineBreaks)
{
    TextInputScope scope;
    CText text;
    text.SetText(L"A\r\nB");
    CTextInputDialog dialog;
    dialog.m_pEntity = &text;
    int grown = 0;
    CString lines, back;
    bool linesOffered = false;
    RunTextInputDialog(dialog, [&](CDialogDriver& d) {
        CRect before, after;
        d.Dialog()->GetWindowRect(&before);
        linesOffered = ::IsWindowEnabled(d.Control(D::IDC_LINES)) != FALSE;
        d.Check(D::IDC_MULTILINE, BST_CHECKED);
        d.SetText(D::IDC_LINES, L"2");
        // Measured after both the check and the line count, so the growth covers the two steps
        // together.
        d.Dialog()->GetWindowRect(&after);
        grown = after.Height() - before.Height();
        lines = d.Text(D::IDC_MULTILINE_TEXT);
        d.Check(D::IDC_MULTILINE, BST_UNCHECKED);
        back = d.Text(D::IDC_TEXT_PLACE);
        d.Click(IDCANCEL);
    });
    EXPECT_FALSE(linesOffered) << "one line: the count waits";
    EXPECT_GT(grown, 0);
    lines.Remove(L'\r');  // the field's own line ends
    EXPECT_EQ(lines, L"A\nB");
    EXPECT_EQ(back, L"A^B");
    EXPECT_EQ(CString(text.m_Text), L"A\r\nB") << "Cancel leaves the text alone";
}

TEST(TextInputDialog, TheWritingMethodDecidesTheOfferedControls)
{
    TextInputScope scope;
    // With m_bVertical 0 a proportional text has its interval ratio disabled; with m_bVertical 1
    // the ratio stays enabled although the proportional flag is set. The proportional box and the
    // left line-feed control take turns being shown.
    const struct {
        int writing;
        int proportional;
        bool interval;
        bool proportionalShown;
        bool leftShown;
    } cases[] = {
        {0, 0, true, true, false},
        {0, 1, false, true, false},
        {1, 1, true, false, true},
    };
    for (const auto& c : cases) {
        CText text;
        text.m_bVertical = static_cast<short>(c.writing);
        text.m_bProportional = c.proportional;
        CTextInputDialog dialog;
        dialog.m_pEntity = &text;
        bool interval = false, proportional = false, left = false;
        RunTextInputDialog(dialog, [&](CDialogDriver& d) {
            // The ratio is tested for being enabled, the other two for being visible.
            // IsWindowVisible also needs the dialog itself to be shown, so the states are read
            // while the script runs.
            interval = ::IsWindowEnabled(d.Control(D::IDC_INTERVAL_RATIO)) != FALSE;
            proportional = ::IsWindowVisible(d.Control(D::IDC_PROPORTIONAL)) != FALSE;
            left = ::IsWindowVisible(d.Control(D::IDC_LF_LEFT)) != FALSE;
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(interval, c.interval) << c.writing << c.proportional;
        EXPECT_EQ(proportional, c.proportionalShown) << c.writing << c.proportional;
        EXPECT_EQ(left, c.leftShown) << c.writing << c.proportional;
    }
}

TEST(TextInputDialog, ANewTextCanStartWithTheLastOneAndLinesStopAt24)
{
    TextInputScope scope;
    TheProgramSettings().comment.keepLastEntered = 1;
    CTextInputDialog::LastEntered() = L"PUMP";
    CTextInputDialog dialog;
    CScriptedUser user;
    size_t toldAt25 = 0;
    user.OnDialog(D::IDD, [&](CDialogDriver& d) {
        // The scope left the box unchecked, so one click switches to several lines before the
        // count is typed.
        d.Click(D::IDC_MULTILINE);
        // The spin reaches 60, the field takes 24 at most.
        d.SetText(D::IDC_LINES, L"25");
        d.Click(IDOK);
        // Taken after both the field's change and OK, so the later comparison shows that 24 adds
        // no message.
        toldAt25 = user.MessageBoxes().size();
        d.SetText(D::IDC_LINES, L"24");
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // 25 is told (by the field's change and by OK) and keeps the dialog open; 24 is taken.
    EXPECT_GE(toldAt25, 1u);
    EXPECT_EQ(user.MessageBoxes().size(), toldAt25);
    // The script types no text, so PUMP can only come from the last entered one.
    EXPECT_EQ(dialog.m_strText, L"PUMP");
    EXPECT_EQ(TheProgramSettings().textinput.rows, 24);
}
