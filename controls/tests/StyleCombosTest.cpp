// The style-bar combos: the text origin table, the angle and size values
// and their normalising, the commands they post, and the auto-completing
// input combo with its keys and focus rule.
#include <gtest/gtest.h>

#include "controls/AngleComboBox.h"
#include "controls/ComboBoxAc.h"
#include "controls/PhaseCombo.h"
#include "controls/SizeComboBox.h"
#include "controls/TextOrgComboBox.h"
#include "controls/tests/GridHost.h"
#include "outside/entcore/Entity.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Edit.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"

#include <cmath>
#include <string>

namespace {

// Creates style-bar combos and an auto-completing input combo on a host window, plays user input
// into them, and checks their text, lists, drawing and commands. The value combos turn typed text
// into a number, bring it into range, round it to one decimal and keep the list in numeric order.
// They post changes to the application's main window, while the input combo reports to its parent,
// so two logging windows are used. Posted commands appear in a log after the queue is pumped.
// Current text values and combo hooks are shared state and are restored after use.
const DWORD kValueStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;

CString Item(const CComboBox& c, int i)
{
    CString s;
    c.GetLBText(i, s);
    return s;
}

// The host is the parent of the combos and the other window is the application's main window.
// Keeping them apart shows where a command went, as each has its own log.
class StyleCombosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        ASSERT_TRUE(m_main.CreateTop());
        ASSERT_TRUE(m_host.CreateTop());
        m_host.ShowWindow(SW_SHOW);
        m_app.m_pMainWnd = &m_main;
    }
    void TearDown() override
    {
        // The hooks are static and outlive a test. One test installs a lambda that refers to a
        // local variable, which would dangle if the hooks were not reset here.
        CComboBoxAc::SetHooks(CComboBoxAc::Hooks{});
        m_host.DestroyWindow();
        m_main.DestroyWindow();
        // The window members are destroyed before the application object, so its pointer is
        // cleared first.
        m_app.m_pMainWnd = nullptr;
        KvSetResourceLanguage(0);
    }
    CWinApp m_app;
    CGridHost m_main;
    CGridHost m_host;
};

TEST(TextOriginTable, CodesAndIndexesMapBothWays)
{
    struct Row {
        int h, v, index;
    };
    // The index is three times (2 - v) plus a column, where h = 1, 0, 2 gives column 0, 1, 2. For
    // h = 2 and v = 1 that is 3 + 2 = 5.
    const Row rows[] = {{1, 2, 0}, {0, 2, 1}, {2, 2, 2}, {1, 1, 3}, {0, 1, 4},
                        {2, 1, 5}, {1, 0, 6}, {0, 0, 7}, {2, 0, 8}};
    for (const Row& r : rows) {
        EXPECT_EQ(CTextOrgComboBox::OriginToIndex(r.h, r.v), r.index) << r.h << "," << r.v;
        // 99 is no valid code, so both values must have been written for the checks to pass.
        WORD h = 99, v = 99;
        CTextOrgComboBox::IndexToOrigin(r.index, h, v);
        EXPECT_EQ(h, r.h);
        EXPECT_EQ(v, r.v);
    }
    // Out of range: codes give index 0, indexes leave the codes alone.
    EXPECT_EQ(CTextOrgComboBox::OriginToIndex(0, 3), 0);
    // Index 0 is also the answer for the valid pair 1, 2, so a caller can't tell bad codes from
    // that origin by the result.
    EXPECT_EQ(CTextOrgComboBox::OriginToIndex(3, 1), 0);
    EXPECT_EQ(CTextOrgComboBox::OriginToIndex(-1, 1), 0);
    for (int bad : {-1, 9}) {
        WORD h = 7, v = 7;
        CTextOrgComboBox::IndexToOrigin(bad, h, v);
        EXPECT_EQ(h, 7);
        EXPECT_EQ(v, 7);
    }
}

TEST_F(StyleCombosTest, AngleReadsNormalisesAndListsTypedValues)
{
    CAngleComboBox angle;
    ASSERT_TRUE(angle.Create(kValueStyle, CRect(0, 0, 80, 200), &m_host, 20));
    angle.Initialize();
    // The 24 items run from 0 to 345 in steps of 15.
    ASSERT_EQ(angle.GetCount(), 24);
    // The character after the number is the degree mark of the list. Typed text may carry it or
    // leave it out.
    EXPECT_EQ(Item(angle, 1), CString(L"15\xFF9F"));

    struct Read {
        const wchar_t* text;
        double angle;
    };
    // Whole turns are taken off and the sign is kept: -725 + 720 = -5, not 355. An empty field
    // reads as 0.
    for (const Read& r : {Read{L"-725", -5}, Read{L"", 0}, Read{L"720", 0}, Read{L"359.5", 359.5},
                          Read{L"-360", 0}, Read{L"30\xFF9F", 30}}) {
        angle.SetWindowText(r.text);
        EXPECT_DOUBLE_EQ(angle.GetAngle(), r.angle) << CString(r.text).GetString();
    }

    // A typed 22.54 is shown and listed as 22.5, in order, not selected.
    angle.SetCurSel(3);
    // Rounded to one decimal, 22.54 becomes 22.5 and goes between 15 at index 1 and 30, which
    // moves from index 2 to 3.
    angle.SetAngleText(L"22.54");
    EXPECT_EQ(WindowTextOf(angle), CString(L"22.5\xFF9F"));
    ASSERT_EQ(angle.GetCount(), 25);
    EXPECT_EQ(Item(angle, 2), CString(L"22.5\xFF9F"));
    EXPECT_NE(angle.GetCurSel(), 2);
    // A full turn selects 0 and lists nothing.
    angle.SetAngleText(L"360");
    // 360 reduces to 0, which is already the first item, so the count stays at 25.
    EXPECT_EQ(angle.GetCurSel(), 0);
    EXPECT_EQ(angle.GetCount(), 25);
    // Values compare as numbers: 15.0 is the item 15, 45 selects its item.
    EXPECT_EQ(angle.FindOrInsertAngle(L"15.0"), 1);
    angle.SetAngle(45.0);
    EXPECT_EQ(angle.GetCount(), 25);
    EXPECT_EQ(Item(angle, angle.GetCurSel()), CString(L"45\xFF9F"));
    // Beyond the last item a value is appended.
    EXPECT_EQ(angle.FindOrInsertAngle(L"350\xFF9F"), 25);
    angle.DestroyWindow();
}

TEST_F(StyleCombosTest, SizeIsPositiveAndZeroSelectsTheFirstItem)
{
    CSizeComboBox size;
    ASSERT_TRUE(size.Create(kValueStyle, CRect(0, 0, 80, 200), &m_host, 21));
    size.Initialize();
    // The items run from 10 to 490 in steps of 10.
    ASSERT_EQ(size.GetCount(), 49);
    EXPECT_EQ(Item(size, 48), CString(L"490"));

    struct Read {
        const wchar_t* text;
        double size;
    };
    // The sign is dropped, and zero or empty text reads as 1, so a caller doesn't get a text size
    // of zero.
    for (const Read& r : {Read{L"-35", 35}, Read{L"0", 1}, Read{L"", 1}, Read{L"2.5", 2.5}}) {
        size.SetWindowText(r.text);
        EXPECT_DOUBLE_EQ(size.GetSize(), r.size) << CString(r.text).GetString();
    }
    size.SetCurSel(5);
    // Zero can't be listed as a size. It selects the first item instead and leaves the count
    // alone.
    size.SetSizeText(L"0");
    EXPECT_EQ(size.GetCurSel(), 0);
    EXPECT_EQ(size.GetCount(), 49);
    // The sign goes and 12.345 rounds to 12.3, which is inserted between 10 and 20 at index 1.
    size.SetSizeText(L"-12.345");
    EXPECT_EQ(WindowTextOf(size), CString(L"12.3"));
    EXPECT_EQ(Item(size, 1), CString(L"12.3"));
    EXPECT_EQ(size.GetCount(), 50);
    size.DestroyWindow();
}

TEST_F(StyleCombosTest, ChangesPostToTheMainWindowOnlyOutsideDialogs)
{
    CAngleComboBox angle;
    CSizeComboBox size;
    CTextOrgComboBox origin;
    ASSERT_TRUE(angle.Create(kValueStyle, CRect(0, 0, 80, 200), &m_host, 20));
    ASSERT_TRUE(size.Create(kValueStyle, CRect(0, 30, 80, 200), &m_host, 21));
    ASSERT_TRUE(origin.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                              CRect(0, 60, 80, 200), &m_host, 22));
    angle.Initialize();
    size.Initialize();
    origin.Initialize();
    ASSERT_EQ(origin.GetCount(), 9);
    // The pair 2, 0 is the last row of the origin table, index 8, and has to come back unchanged.
    origin.SetOrigin(2, 0);
    WORD h = 0, v = 0;
    ASSERT_TRUE(origin.GetOrigin(h, v));
    EXPECT_EQ(h, 2);
    EXPECT_EQ(v, 0);

    // The same input is played twice. With m_nDialog set nothing may be posted; with it clear the
    // commands must arrive, which proves that the first round was silent because of the flag.
    for (int dialog : {1, 0}) {
        angle.m_nDialog = size.m_nDialog = origin.m_nDialog = dialog;
        // Clearing the log makes the counts belong to this round alone.
        m_main.log.clear();
        ASSERT_TRUE(KvUserSelect(angle.GetSafeHwnd(), 4));
        ASSERT_TRUE(KvUserSelect(size.GetSafeHwnd(), 4));
        ASSERT_TRUE(KvUserSelect(origin.GetSafeHwnd(), 4));
        ASSERT_TRUE(KvUserSetText(angle.GetSafeHwnd(), L"12"));
        CScriptedUser::Pump();
        const int expected = dialog != 0 ? 0 : 1;
        // The angle is changed twice per round, once from the list and once by typing, and
        // therefore posts two commands where the others post one.
        EXPECT_EQ(m_main.Count(WM_COMMAND, CAngleComboBox::kCommand), 2 * expected) << dialog;
        EXPECT_EQ(m_main.Count(WM_COMMAND, CSizeComboBox::kCommand), expected) << dialog;
        EXPECT_EQ(m_main.Count(WM_COMMAND, CTextOrgComboBox::kCommand), expected) << dialog;
    }
    angle.DestroyWindow();
    size.DestroyWindow();
    origin.DestroyWindow();
}

TEST_F(StyleCombosTest, LeavingTheAngleFieldNormalisesWhatWasTyped)
{
    CAngleComboBox angle;
    CEdit other;
    ASSERT_TRUE(angle.Create(kValueStyle, CRect(0, 0, 80, 200), &m_host, 20));
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(100, 0, 180, 20), &m_host, 30));
    angle.m_nDialog = 1;
    angle.Initialize();
    ASSERT_TRUE(KvUserSetText(angle.GetSafeHwnd(), L"7.25"));
    // Moving the focus away is what triggers the normalising; until then the text stays as typed.
    other.SetFocus();
    CScriptedUser::Pump();
    // 7.25 lies exactly halfway and is rounded up to 7.3. Formatting that rounds halves to even
    // would show 7.2.
    EXPECT_EQ(WindowTextOf(angle), CString(L"7.3\xFF9F"));
    // 7.3 belongs between 0 and 15, hence index 1.
    EXPECT_EQ(angle.FindOrInsertAngle(L"7.3"), 1);
    EXPECT_FALSE(angle.HasFocus());
    angle.SetFocus();
    EXPECT_TRUE(angle.HasFocus());
    angle.DestroyWindow();
    other.DestroyWindow();
}

TEST_F(StyleCombosTest, ItemsAreFilledAgainstTheBackgroundColour)
{
    CAngleComboBox angle;
    CPhaseCombo phase;
    ASSERT_TRUE(angle.Create(kValueStyle, CRect(0, 0, 80, 200), &m_host, 20));
    ASSERT_TRUE(phase.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             CRect(0, 30, 80, 200), &m_host, 23));
    angle.Initialize();
    phase.Initialize();
    phase.AddString(L"1 Phase");
    phase.AddString(L"2 Phases");

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(60, 20, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    // The marker is a colour that no case expects from a fill, so finding it again means that
    // nothing was painted.
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0), marker = RGB(1, 2, 3);
    // The highlight colour belongs to the system settings, so it is read at run time.
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    struct Case {
        CComboBox* combo;
        int item;
        UINT state;
        COLORREF bk;
        COLORREF fill;
    };
    // The background colour already in the DC decides the fill. On white, a selected or focused
    // angle item gets the system highlight; on black, a selected one turns white. Disabled wins
    // over selected, and item -1, which stands for no item, paints nothing.
    const Case cases[] = {
        {&angle, 1, 0, white, white},
        {&angle, 1, ODS_SELECTED, white, highlight},
        {&angle, 1, ODS_FOCUS, white, highlight},
        {&angle, 1, ODS_SELECTED, black, white},
        {&angle, 1, 0, black, black},
        {&angle, 1, ODS_DISABLED | ODS_SELECTED, white, white},
        {&angle, -1, ODS_SELECTED, white, marker},
        // A phase item shows only the focus as highlighted.
        {&phase, 0, ODS_SELECTED, white, white},
        {&phase, 0, ODS_FOCUS, white, highlight},
    };
    for (const Case& c : cases) {
        // The marker covers what the previous case painted.
        dc.FillSolidRect(0, 0, 60, 20, marker);
        dc.SetBkColor(c.bk);
        DRAWITEMSTRUCT dis{ODT_COMBOBOX, 0, static_cast<UINT>(c.item), ODA_DRAWENTIRE, c.state, c.combo->GetSafeHwnd(),
                           dc.GetSafeHdc(), RECT{0, 0, 60, 20}, 0};
        c.combo->DrawItem(&dis);
        // The pixel sits just inside the bottom-right corner of the 60 by 20 item, where the fill
        // is read instead of the item text.
        EXPECT_EQ(dc.GetPixel(58, 18), c.fill) << c.item << " " << c.state << " " << c.bk;
    }
    // The bitmap has to leave the DC before it is destroyed, which happens before the DC goes.
    dc.SelectObject(old);
    angle.DestroyWindow();
    phase.DestroyWindow();
}

TEST_F(StyleCombosTest, OriginPicturesLoadAndDigitsBypassTheInputMethod)
{
    CTextOrgComboBox origin;
    CSizeComboBox size;
    ASSERT_TRUE(origin.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                              CRect(0, 0, 80, 200), &m_host, 22));
    ASSERT_TRUE(size.Create(kValueStyle, CRect(0, 30, 80, 200), &m_host, 21));
    origin.Initialize();
    // There is one picture for each of the nine origins in the table.
    EXPECT_EQ(origin.m_images.GetImageCount(), 9);
    size.Initialize();
    // The input context is checked first, so the null afterwards can be put down to DisableIme.
    EXPECT_NE(ImmGetContext(size.GetSafeHwnd()), nullptr);
    size.DisableIme();
    EXPECT_EQ(ImmGetContext(size.GetSafeHwnd()), nullptr);
    origin.DestroyWindow();
    size.DestroyWindow();
}

TEST_F(StyleCombosTest, InitialiseShowsTheCurrentTextValues)
{
    // The current text values are static and shared by everything in the process. They are saved
    // here and put back at the end, so later tests don't start from these values.
    const double oldAngle = CEntity::GetCurrentTextAngle();
    const double oldSize = CEntity::GetCurrentTextSize();
    const WORD oldH = CEntity::GetCurrentTextPosiH(), oldV = CEntity::GetCurrentTextPosiV();
    // The values must be in place before Initialize, which reads them to choose the selection.
    CEntity::SetCurrentTextAngle(37.5);
    CEntity::SetCurrentTextSize(35);
    CEntity::SetCurrentTextPosiH(0);
    CEntity::SetCurrentTextPosiV(1);

    CAngleComboBox angle;
    CSizeComboBox size;
    CTextOrgComboBox origin;
    ASSERT_TRUE(angle.Create(kValueStyle, CRect(0, 0, 80, 200), &m_host, 20));
    ASSERT_TRUE(size.Create(kValueStyle, CRect(0, 30, 80, 200), &m_host, 21));
    ASSERT_TRUE(origin.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                              CRect(0, 60, 80, 200), &m_host, 22));
    angle.Initialize();
    size.Initialize();
    origin.Initialize();
    EXPECT_EQ(Item(angle, angle.GetCurSel()), CString(L"37.5\xFF9F"));
    // 37.5 is not one of the steps of 15, so it is inserted after 0, 15 and 30 at index 3. In the
    // same way 35 follows 10, 20 and 30.
    EXPECT_EQ(angle.GetCurSel(), 3);
    EXPECT_EQ(Item(size, size.GetCurSel()), CString(L"35"));
    EXPECT_EQ(size.GetCurSel(), 3);
    // The origin 0, 1 is row 4 of the table.
    EXPECT_EQ(origin.GetCurSel(), 4);

    CEntity::SetCurrentTextAngle(oldAngle);
    CEntity::SetCurrentTextSize(oldSize);
    CEntity::SetCurrentTextPosiH(oldH);
    CEntity::SetCurrentTextPosiV(oldV);
    angle.DestroyWindow();
    size.DestroyWindow();
    origin.DestroyWindow();
}

// Adds an input combo as a child of the host, so its commands are counted in the host's log and
// not in that of the main window.
class InputComboTest : public StyleCombosTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates the parent; the tear-down goes the other
        // way and destroys the combo before its parent.
        StyleCombosTest::SetUp();
        ASSERT_TRUE(m_combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL, CRect(0, 0, 120, 200),
                                   &m_host, 40));
    }
    void TearDown() override
    {
        m_combo.DestroyWindow();
        StyleCombosTest::TearDown();
    }
    int Sent(UINT id) const { return m_host.Count(WM_COMMAND, id); }
    CComboBoxAc m_combo;
};

TEST_F(InputComboTest, CompletesOnlyWhatMatchesInCase)
{
    // The combo is created without CBS_SORT, so items keep the order in which they are added.
    // Which item is found first depends on it.
    m_combo.AddString(L"Abc");
    m_combo.AddString(L"abcdef");
    m_host.log.clear();
    // The first item beginning with "ab" is "Abc": no completion, no report.
    ASSERT_TRUE(KvUserSetText(m_combo.GetSafeHwnd(), L"ab"));
    EXPECT_EQ(WindowTextOf(m_combo), CString(L"ab"));
    EXPECT_EQ(Sent(CComboBoxAc::kCmdInputChanged), 0);

    // "abc" completes to "abcdef" with the added part selected.
    ASSERT_TRUE(KvUserSetText(m_combo.GetSafeHwnd(), L"abcd"));
    // Four typed letters can't match the shorter "Abc", so the search reaches "abcdef", whose
    // beginning agrees in case as well.
    EXPECT_EQ(WindowTextOf(m_combo), CString(L"abcdef"));
    // The low word is the start and the high word the end. From 4 to 6 the added "ef" is selected,
    // so the next typed letter replaces it.
    const DWORD sel = m_combo.GetEditSel();
    EXPECT_EQ(LOWORD(sel), 4);
    EXPECT_EQ(HIWORD(sel), 6);
    EXPECT_EQ(Sent(CComboBoxAc::kCmdInputChanged), 1);

    // After Backspace nothing completes, but the change is reported.
    KvUserKey(m_combo.GetSafeHwnd(), VK_BACK);
    ASSERT_TRUE(KvUserSetText(m_combo.GetSafeHwnd(), L"abcd"));
    EXPECT_EQ(WindowTextOf(m_combo), CString(L"abcd"));
    // The log is not cleared between these steps, so the expected count grows by one with each
    // reported change.
    EXPECT_EQ(Sent(CComboBoxAc::kCmdInputChanged), 2);

    // With completion switched off only the report goes out.
    KvUserKey(m_combo.GetSafeHwnd(), 'X');
    m_combo.m_nAutoComplete = 0;
    KvUserKey(m_combo.GetSafeHwnd(), 'X');
    ASSERT_TRUE(KvUserSetText(m_combo.GetSafeHwnd(), L"abc"));
    EXPECT_EQ(WindowTextOf(m_combo), CString(L"abc"));
    EXPECT_EQ(Sent(CComboBoxAc::kCmdInputChanged), 3);

    // Picking an item from the list is reported too, by a posted command.
    KvUserSelect(m_combo.GetSafeHwnd(), 0);
    CScriptedUser::Pump();
    EXPECT_EQ(Sent(CComboBoxAc::kCmdInputChanged), 4);

    // The exact search walks the run of items equal without case from the
    // first of them and takes the one equal with case.
    m_combo.ResetContent();
    for (const wchar_t* item : {L"Abc", L"ABC", L"abc", L"zzz", L"aBc"})
        m_combo.AddString(item);
    struct Find {
        const wchar_t* text;
        int index;
    };
    // The run of equal items is 0 to 2 and ends at "zzz". "aBc" does exist at index 4, but beyond
    // that run, so the answer is -1. "ab" is just a beginning and not a whole item, so it gives -1
    // too.
    for (const Find& f : {Find{L"abc", 2}, Find{L"ABC", 1}, Find{L"Abc", 0}, Find{L"zzz", 3}, Find{L"aBc", -1},
                          Find{L"ab", -1}})
        EXPECT_EQ(m_combo.FindStringExactCase(f.text), f.index) << CString(f.text).GetString();
}

TEST_F(InputComboTest, KeysOfTheBarTheDialogAndTheCell)
{
    // Bar mode: Enter posts, Ctrl sends down and up, Esc with the list closed sends.
    m_host.log.clear();
    KvUserKey(m_combo.GetSafeHwnd(), VK_RETURN);
    // One key stroke covers press and release, which is why a single call yields both a down and
    // an up command.
    KvUserKey(m_combo.GetSafeHwnd(), VK_CONTROL);
    KvUserKey(m_combo.GetSafeHwnd(), VK_ESCAPE);
    CScriptedUser::Pump();
    EXPECT_EQ(Sent(CComboBoxAc::kCmdEnter), 1);
    EXPECT_EQ(Sent(CComboBoxAc::kCmdCtrlDown), 1);
    EXPECT_EQ(Sent(CComboBoxAc::kCmdCtrlUp), 1);
    EXPECT_EQ(Sent(CComboBoxAc::kCmdEscape), 1);

    // Hosted in a dialog: only Ctrl+Enter posts.
    m_combo.m_nDialogHosted = 1;
    m_host.log.clear();
    KvUserKey(m_combo.GetSafeHwnd(), VK_RETURN);
    KvUserKey(m_combo.GetSafeHwnd(), VK_CONTROL);
    // This marks Ctrl as held down while Enter is struck, in contrast to the separate Ctrl stroke
    // before. It must be released again, or the later Enter strokes would count as Ctrl+Enter.
    KvUserSetKeyDown(VK_CONTROL, TRUE);
    KvUserKey(m_combo.GetSafeHwnd(), VK_RETURN);
    KvUserSetKeyDown(VK_CONTROL, FALSE);
    CScriptedUser::Pump();
    EXPECT_EQ(Sent(CComboBoxAc::kCmdEnter), 0);
    EXPECT_EQ(Sent(CComboBoxAc::kCmdCtrlDown), 0);
    EXPECT_EQ(Sent(CComboBoxAc::kCmdCtrlUp), 0);
    EXPECT_EQ(Sent(CComboBoxAc::kCmdCtrlEnter), 1);

    // Editing a cell: each ending key posts 1342 once and goes no further.
    for (UINT key : {VK_TAB, VK_RETURN, VK_ESCAPE}) {
        m_combo.m_nDialogHosted = 0;
        m_combo.BeginCellEdit(3, 2, L"old");
        // Starting an edit clears the ending key, so the key left from the previous round can't be
        // taken for a new one.
        EXPECT_EQ(m_combo.m_nEndKey, 0);
        m_host.log.clear();
        KvUserKey(m_combo.GetSafeHwnd(), key);
        CScriptedUser::Pump();
        EXPECT_EQ(Sent(CComboBoxAc::kCmdCellEditEnded), 1) << key;
        EXPECT_EQ(m_combo.m_nEndKey, static_cast<int>(key));
        // Cell editing comes before the bar handling: Enter and Esc end the edit and must not send
        // their bar commands as well.
        EXPECT_EQ(Sent(CComboBoxAc::kCmdEnter) + Sent(CComboBoxAc::kCmdEscape), 0) << key;
        // Row and original text stay readable after the edit has ended, so whoever handles the
        // posted command can still find the cell and compare the text.
        EXPECT_EQ(m_combo.m_nCellRow, 3);
        EXPECT_EQ(m_combo.m_strCellText, CString(L"old"));
        // The ending key doesn't leave this test free of cell mode by itself to rely on, so the
        // flag is cleared by hand before the next round.
        m_combo.m_nCellEdit = 0;
    }
}

TEST_F(InputComboTest, FocusComesBackToTheBarComboOnlyWhenNothingElseHoldsIt)
{
    CEdit view;
    ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE, CRect(150, 0, 250, 20), &m_host, 41));
    bool inFrame = false;
    CComboBoxAc::Hooks hooks;
    // The lambda refers to the local flag, so each case can change the answer without installing
    // new hooks.
    hooks.focusInFrameControl = [&inFrame] { return inFrame; };
    CComboBoxAc::SetHooks(hooks);

    struct Case {
        int hosted;
        bool frame;
        bool visible;
        bool takes;
    };
    // The first three cases each break one condition: hosted in a dialog, focus in a frame
    // control, combo hidden. The last meets them all, and there the combo takes the focus.
    for (const Case& c : {Case{1, false, true, false}, Case{0, true, true, false}, Case{0, false, false, false},
                          Case{0, false, true, true}}) {
        m_combo.m_nDialogHosted = c.hosted;
        inFrame = c.frame;
        m_combo.ShowWindow(c.visible ? SW_SHOW : SW_HIDE);
        // The focus is put elsewhere first, so finding it on the combo means that the timer moved
        // it.
        view.SetFocus();
        // Sending the timer message directly runs the handler at once, without a wait for a real
        // timer.
        m_combo.SendMessage(WM_TIMER, CComboBoxAc::kFocusTimer, 0);
        EXPECT_EQ(CWnd::GetFocus() == &m_combo, c.takes) << c.hosted << c.frame << c.visible;
    }
    view.DestroyWindow();
}

TEST_F(InputComboTest, ClearsTheSelectionOnFocusWhenAsked)
{
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(150, 0, 250, 20), &m_host, 41));
    m_combo.SetWindowText(L"relay");
    // The setter returns the previous setting, which shows that clearing is off by default.
    EXPECT_EQ(m_combo.SetClearSelectionOnFocus(TRUE), FALSE);
    // All text is selected first, so there is something to clear when the combo gets the focus
    // back.
    m_combo.SetEditSel(0, -1);
    other.SetFocus();
    m_combo.SetFocus();
    const DWORD sel = m_combo.GetEditSel();
    // Equal start and end mean an empty selection; where the caret stands is left open.
    EXPECT_EQ(LOWORD(sel), HIWORD(sel));
    EXPECT_EQ(m_combo.SetClearSelectionOnFocus(FALSE), TRUE);
    other.DestroyWindow();
}

TEST_F(InputComboTest, ControlFontTakesTheFaceAndCharacterSet)
{
    m_combo.SetControlFont(L"MS Gothic", SHIFTJIS_CHARSET);
    ASSERT_NE(m_combo.m_pFont, nullptr);
    // The font is asked of the window as well, since storing it in m_pFont alone would not change
    // what the control draws with.
    CFont* font = m_combo.GetFont();
    ASSERT_NE(font, nullptr);
    LOGFONT lf{};
    ASSERT_NE(font->GetLogFont(&lf), 0);
    // The caller gives no height, so 14 pixels is the combo's own choice. A negative value
    // measures the characters without the internal leading.
    EXPECT_EQ(lf.lfHeight, -14);
    EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(std::u16string(lf.lfFaceName), std::u16string(u"MS Gothic"));
}

// No window is created here: publishing works with the objects alone, so the fixture is not
// needed.
TEST(InputComboPublishing, TheStatusCombosAreNullUntilPublishedAndWhenGone)
{
    EXPECT_EQ(CComboBoxAc::GetStatusMainCombo(), nullptr);
    {
        CComboBoxAc main, sub;
        // The published pointers are static, while both combos live until the end of this block.
        // Their destruction has to withdraw the pointers, or later callers would reach objects
        // that no longer exist.
        CComboBoxAc::PublishStatusCombos(&main, &sub);
        EXPECT_EQ(CComboBoxAc::GetStatusMainCombo(), &main);
        EXPECT_EQ(CComboBoxAc::GetStatusSubCombo(), &sub);
    }
    EXPECT_EQ(CComboBoxAc::GetStatusMainCombo(), nullptr);
    EXPECT_EQ(CComboBoxAc::GetStatusSubCombo(), nullptr);
}

}  // namespace
