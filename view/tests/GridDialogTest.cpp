// The Grid dialog and the Grid command around it: colours outside the
// list, the defaults on both backgrounds, enabling by line style, the
// texts taken as they are, and what the command stores after OK.

#include "view/tests/ViewTestKit.h"

#include "platform/testing/ScriptedUser.h"
#include "view/GridDialog.h"
#include "view/ViewScreenCommands.h"

#include <gtest/gtest.h>

namespace {

// The cast is unchecked, so call this from a handler registered for IDD_GRID, where the driver's
// dialog is the CGridDialog under test.
CGridDialog* GridOf(CDialogDriver& d)
{
    return static_cast<CGridDialog*>(d.Dialog());
}

// The colour settings the tests change, put back afterwards.
struct GridColourGuard {
    // Both copies are taken at construction, so the guard must be declared before a test writes to
    // the settings.
    CProgramSettings::Color saved = TheProgramSettings().color;
    CProgramSettings::Grid savedGrid = TheProgramSettings().grid;
    // The destructor also runs when an ASSERT leaves the test early, so changed colours and
    // pitches do not reach the next test.
    ~GridColourGuard()
    {
        TheProgramSettings().color = saved;
        TheProgramSettings().grid = savedGrid;
    }
};

} // namespace

TEST(GridDialog, ColourNotInTheListIsTheLastItemAndRadioEnablesItsCombos)
{
    ViewHarness h;
    CScriptedUser user;
    CGridDialog dlg(h.frame);
    dlg.m_dottedColor = RGB(1, 2, 3);
    dlg.m_solidColor = RGB(255, 0, 0);  // replaced by a colour of the list below
    // Style 0 is the dotted one: its combo starts enabled, while the solid and axis combos stay
    // disabled until the other radio button is clicked.
    dlg.m_nLineStyle = 0;
    // Expectations inside the handler are skipped unnoticed if the dialog does not open, so this
    // flag proves that the handler ran.
    bool ran = false;
    user.OnDialog(IDD_GRID, [&](CDialogDriver& d) {
        ran = true;
        CGridDialog* g = GridOf(d);
        const int count = g->m_dottedCombo.GetCount();
        // A colour the list lacks goes into the last item, whose index is count - 1.
        EXPECT_EQ(d.Selection(IDC_GRID_DOTTED_COLOR), count - 1);
        EXPECT_EQ(g->m_dottedCombo.GetSelectedColor(), RGB(1, 2, 3));
        // A colour the list holds is selected where it stands.
        const COLORREF listed = static_cast<COLORREF>(g->m_solidCombo.GetItemData(1));
        EXPECT_EQ(g->m_solidCombo.FindColor(listed, TRUE), 1);
        EXPECT_EQ(d.Selection(IDC_GRID_SOLID_COLOR), 1);
        EXPECT_TRUE(d.IsEnabled(IDC_GRID_DOTTED_COLOR));
        EXPECT_FALSE(d.IsEnabled(IDC_GRID_SOLID_COLOR));
        EXPECT_FALSE(d.IsEnabled(IDC_GRID_AXIS_COLOR));
        // The click switches the controls at once, while the dialog is still open, and the labels
        // follow their combos.
        d.Click(IDC_GRID_SOLID);
        EXPECT_FALSE(d.IsEnabled(IDC_GRID_DOTTED_COLOR));
        EXPECT_FALSE(d.IsEnabled(IDC_GRID_DOTTED_LABEL));
        EXPECT_TRUE(d.IsEnabled(IDC_GRID_SOLID_COLOR));
        EXPECT_TRUE(d.IsEnabled(IDC_GRID_FRAME_COLOR));
        EXPECT_TRUE(d.IsEnabled(IDC_GRID_AXIS_LABEL));
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(ran);
}

TEST(GridDialog, DefaultFollowsTheBackgroundAndAlwaysUsesTheLastItem)
{
    struct Case {
        COLORREF background;
        COLORREF solid, frame, axis;
    };
    // The solid, frame and axis defaults depend on the background: black gives a solid colour of
    // (0, 100, 100), the light one (204, 238, 255). The dotted default is the same for both and is
    // checked as a constant below.
    const Case cases[] = {
        {RGB(0, 0, 0), RGB(0, 100, 100), RGB(0, 100, 100), RGB(0, 142, 142)},
        {RGB(255, 251, 240), RGB(204, 238, 255), RGB(125, 213, 255), RGB(125, 213, 255)},
    };
    for (const Case& c : cases) {
        ViewHarness h;
        GridColourGuard guard;
        CScriptedUser user;
        // This must be set before the Default click, which picks its colours by it. The setting is
        // an int, hence the cast.
        TheProgramSettings().color.background = static_cast<int>(c.background);
        CGridDialog dlg(h.frame);
        // The text differs from the default, so the 50 read later shows that the click replaced
        // it.
        dlg.m_strPitchX = L"7";
        user.OnDialog(IDD_GRID, [&](CDialogDriver& d) {
            d.Click(IDC_GRID_DEFAULT);
            CGridDialog* g = GridOf(d);
            EXPECT_EQ(d.Text(IDC_GRID_PITCH_X), CString(L"50"));
            EXPECT_EQ(d.Text(IDC_GRID_PITCH_Y), CString(L"50"));
            EXPECT_EQ(d.Text(IDC_GRID_MARGIN), CString(L"100"));
            const int last = g->m_solidCombo.GetCount() - 1;
            EXPECT_EQ(d.Selection(IDC_GRID_SOLID_COLOR), last);
            EXPECT_EQ(d.Selection(IDC_GRID_DOTTED_COLOR), last);
            // OK carries the combos' colours and the texts back to the dialog's members, which the
            // checks after DoModal read.
            d.Click(IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_dottedColor, RGB(0, 191, 191));
        EXPECT_EQ(dlg.m_solidColor, c.solid);
        EXPECT_EQ(dlg.m_frameColor, c.frame);
        EXPECT_EQ(dlg.m_axisColor, c.axis);
        EXPECT_EQ(dlg.m_strPitchX, CString(L"50"));
    }
}

TEST(GridCommand, TextsAreTakenAsTheyAreWhatIsNoNumberReadsZero)
{
    struct Case {
        const wchar_t* x;
        const wchar_t* y;
        const wchar_t* margin;
        double pitchX, pitchY, offset;
    };
    // Text that is no number and an empty text both read as 0, "-5" keeps its sign and "25.5" its
    // fraction; nothing is corrected or refused.
    const Case cases[] = {
        {L"abc", L"50", L"100", 0.0, 50.0, 100.0},
        {L"50", L"0", L"100", 50.0, 0.0, 100.0},
        {L"-5", L"50", L"-1", -5.0, 50.0, -1.0},
        {L"50", L"25.5", L"", 50.0, 25.5, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CStringA(c.x).GetString() << " " << CStringA(c.y).GetString() << " "
                                        << CStringA(c.margin).GetString());
        ViewHarness h;
        GridColourGuard guard;
        CScriptedUser user;
        CDataContainer* page = MakeTestPage(1);
        CNotingView* view = h.OpenView(h.NewDocument(1, L"GT", {page}));
        ASSERT_NE(view, nullptr);
        // The value 10 occurs in no case, so a field that the command did not store would show up.
        view->m_dGridPitchX = 10.0;
        view->m_dGridPitchY = 10.0;
        view->m_dGridOriginOffset = 10.0;
        view->m_bGrid = 1;
        user.OnDialog(IDD_GRID, [&](CDialogDriver& d) {
            d.SetText(IDC_GRID_PITCH_X, c.x);
            d.SetText(IDC_GRID_PITCH_Y, c.y);
            d.SetText(IDC_GRID_MARGIN, c.margin);
            d.Click(IDOK);
        });
        // SendMessage returns after the command has finished, its modal dialog included, so the
        // view can be checked straight away.
        view->SendMessage(WM_COMMAND, ID_VIEW_GRID_SETTING, 0);
        EXPECT_TRUE(user.MessageBoxes().empty());
        EXPECT_EQ(view->m_dGridPitchX, c.pitchX);
        EXPECT_EQ(view->m_dGridPitchY, c.pitchY);
        EXPECT_EQ(view->m_dGridOriginOffset, c.offset);
        // A grid without a pitch or with a negative margin has no snap lines;
        // nothing divides by its pitch.
        CDoubleLine lines[4];
        // Margin 0 is usable but pitch 0 is not: 50, 25.5 and 0 must give lines, while 0, 50 and
        // 100 must give none.
        const bool usable = c.pitchX > 0 && c.pitchY > 0 && c.offset >= 0;
        EXPECT_EQ(view->GetGridSnapLines(CPoint(10, 10), lines) > 0, usable);
    }
}

TEST(GridDialog, HelpAsksForTheGridCommandsContext)
{
    // MFC forms a command's help context as 0x10000 plus its ID. Since 98562 - 65536 = 33026, this
    // pins the command's ID at 33026.
    EXPECT_EQ(0x10000 + ID_VIEW_GRID_SETTING, 98562u);
}

TEST(GridCommand, OnlyAColourChangeWritesTheKeyAndLeavesThePageAlone)
{
    ViewHarness h;
    GridColourGuard guard;
    CScriptedUser user;
    CDataContainer* page = MakeTestPage(1);
    CNotingView* view = h.OpenView(h.NewDocument(1, L"GC", {page}));
    ASSERT_NE(view, nullptr);
    view->m_dGridPitchX = 50.0;
    view->m_dGridPitchY = 25.5;
    view->m_dGridOriginOffset = 100.0;
    // Cleared after the set-up, so a mark found later can only come from the command.
    page->m_bModified = 0;
    TheProgramSettings().color.gridAxis = static_cast<int>(RGB(1, 1, 1));
    user.OnDialog(IDD_GRID, [&](CDialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_GRID_PITCH_Y), CString(L"25.5"));
        CGridDialog* g = GridOf(d);
        // Choosing the solid style enables the axis combo, and it is what makes the stored
        // gridMethod 1.
        d.Click(IDC_GRID_SOLID);
        g->m_axisCombo.SetLastItemData(RGB(9, 8, 7));
        g->m_axisCombo.SelectLastItem();
        d.Click(IDOK);
    });
    view->SendMessage(WM_COMMAND, ID_VIEW_GRID_SETTING, 0);
    EXPECT_EQ(page->m_bModified, 0);
    EXPECT_EQ(view->m_dGridPitchY, 25.5);
    EXPECT_EQ(TheProgramSettings().color.gridAxis, static_cast<int>(RGB(9, 8, 7)));
    EXPECT_EQ(TheProgramSettings().color.gridMethod, 1);
    // The fallback -1 would come back if the key had not been written, so this checks the profile
    // and not just the settings in memory.
    EXPECT_EQ(AfxGetApp()->GetProfileInt(L"COLOR", L"GRIDAXIS", -1), RGB(9, 8, 7));
}

TEST(GridCommand, NewPitchAndMarginGoToTheViewAndTheProgramWideGrid)
{
    ViewHarness h;
    GridColourGuard guard;
    CScriptedUser user;
    CDataContainer* page = MakeTestPage(1);
    CNotingView* view = h.OpenView(h.NewDocument(1, L"GP", {page}));
    ASSERT_NE(view, nullptr);
    page->m_bModified = 0;
    user.OnDialog(IDD_GRID, [&](CDialogDriver& d) {
        // The Y pitch is left alone; the X pitch and the margin are enough to count as a change of
        // the page.
        d.SetText(IDC_GRID_PITCH_X, L"12.5");
        d.SetText(IDC_GRID_MARGIN, L"0");
        d.Click(IDOK);
    });
    view->SendMessage(WM_COMMAND, ID_VIEW_GRID_SETTING, 0);
    EXPECT_EQ(view->m_dGridPitchX, 12.5);
    EXPECT_EQ(view->m_dGridOriginOffset, 0.0);
    EXPECT_EQ(TheProgramSettings().grid.pitchx, 12.5);
    // The margin is kept in the settings under the name binding.
    EXPECT_EQ(TheProgramSettings().grid.binding, 0.0);
    EXPECT_NE(page->m_bModified, 0);

    // Cancel changes nothing.
    page->m_bModified = 0;
    // The page's mark was cleared just before, and the view still holds 12.5 from the first run,
    // so a cancelled dialog that stored something would be noticed.
    user.AnswerDialog(IDD_GRID, IDCANCEL);
    view->SendMessage(WM_COMMAND, ID_VIEW_GRID_SETTING, 0);
    EXPECT_EQ(page->m_bModified, 0);
    EXPECT_EQ(view->m_dGridPitchX, 12.5);
}
