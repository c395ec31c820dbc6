// The snap bar's modes: toggles, the transient centre and division points
// with their double-click lock, the pictures that follow them, the circuit
// grid item and the tips with the user's shortcut.

#include "view/SnapModes.h"
#include "common/AppShell.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

namespace {

// Drives the one shared snap mode object and checks that each button's state, picture and tip
// agree with the mode's flag. The fixture saves the program settings, puts in defaults and
// rebuilds the buttons, then restores everything after each test. Time comes from this variable:
// Click sets it and then passes the tick source's value on, so double clicks are tested without
// waiting. Toggled modes simply flip, while the centre and division points can also be locked,
// exclude each other and change how the detection buttons look.
DWORD g_snapTestTicks = 0;
DWORD SnapTestTicks() { return g_snapTestTicks; }

// Every flag back to the settings' defaults, the buttons made again.
class SnapModesTest : public ::testing::Test {
protected:
    CProgramSettings::Detect savedDetect;
    CProgramSettings::Params savedParams;
    // The object outlives each test, so whatever a test changes in it has to be reset by SetUp or
    // TearDown.
    CSnapModes& modes = CSnapModes::Get();

    void SetUp() override
    {
        savedDetect = TheProgramSettings().detect;
        savedParams = TheProgramSettings().params;
        TheProgramSettings().detect = CProgramSettings::Detect();
        TheProgramSettings().params = CProgramSettings::Params();
        CSnapModes::SetTickSource(&SnapTestTicks);
        modes.m_bLargePictures = FALSE;
        // A click time left by an earlier test could make a first click count as a double click.
        // The tests begin at 1000 or later, well over 500 ms from this 0.
        modes.m_lastClick[0] = modes.m_lastClick[1] = 0;
        // Comes last because the buttons are made from the flags and the picture size set above.
        modes.InitButtons();
    }
    void TearDown() override
    {
        CSnapModes::SetTickSource(nullptr);
        TheProgramSettings().detect = savedDetect;
        TheProgramSettings().params = savedParams;
        // Only after the settings are back, so that the buttons match them again.
        modes.InitButtons();
    }
    void Click(int mode, DWORD at)
    {
        // Must be set before Ticks is called in the next line, which reads it through the tick
        // source.
        g_snapTestTicks = at;
        modes.ClickTransient(mode, CSnapModes::Ticks());
    }
    static CString Text(UINT id)
    {
        CString s;
        s.LoadString(id);
        return s;
    }
};

// Answers Ctrl+K for the intersection's menu command only.
struct SnapShortcutShell : CAppShell {
    bool FindShortcut(UINT commandId, KvShortcutKey& key) const override
    {
        // This is not the button's own command, which is 32889 in the toggle test; the tip's
        // shortcut is looked up by the menu command.
        if (commandId != 33257)
            return false;
        key.virtualKey = 'K';
        // 2 stands for Ctrl, which the tips spell out as "Ctrl+K".
        key.modifiers = 2;
        return true;
    }
};

}  // namespace

TEST_F(SnapModesTest, TogglesFlipTheButtonTheFlagThePictureAndTheTip)
{
    struct Case {
        int mode;
        UINT command;
        int start;
    } cases[] = {
        {kSnapCross, 32889, 1},  {kSnapEdge, 33258, 1},       {kSnapOnline, 32891, 1},     {kSnapGrid, 33260, 1},
        {kSnapFit, 32905, 1},    {kSnapSymbolElement, 33708, 1}, {kSnapAutoChase, 32901, 0}, {kSnapArcFan, 32907, 0},
        {kSnapCloseLine, 32908, 0}, {kSnapPaintCircle, 33288, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(CSnapModes::ModeOfCommand(c.command), c.mode) << c.command;
        EXPECT_EQ(modes.Flag(c.mode), c.start) << c.command;
        EXPECT_EQ(modes.Button(c.mode).state, c.start);
        // Two flips show both sides and bring the flag back to its start: from 1 the values are 0,
        // then 1.
        for (int flip = 1; flip <= 2; ++flip) {
            modes.Toggle(c.mode);
            const int now = (c.start + flip) % 2;
            const KvSnapModeSpec& spec = CSnapModes::kSpecs[c.mode];
            EXPECT_EQ(modes.Flag(c.mode), now) << c.command;
            EXPECT_EQ(modes.Button(c.mode).state, now);
            // Index 0 is the small picture set, as SetUp turned the large one off.
            EXPECT_EQ(modes.Button(c.mode).picture, now ? spec.pictureOn[0] : spec.pictureOff[0]) << c.command;
            EXPECT_EQ(modes.Button(c.mode).tip, Text(now ? spec.tipOn : spec.tipOff)) << c.command;
        }
    }
    // The large set once the snap controls were made on a large screen.
    modes.m_bLargePictures = TRUE;
    modes.Toggle(kSnapCross);
    // The loop left the mode on, so this toggle turns it off and 652 is the large off picture. The
    // small one is 163 in the tests below.
    EXPECT_EQ(modes.Button(kSnapCross).picture, 652u);
    EXPECT_EQ(CSnapModes::ModeOfCommand(32909), -1) << "the decide button is no mode";
}

TEST_F(SnapModesTest, CentrePointLocksOnASecondClickWithinHalfASecond)
{
    Click(kSnapCenter, 10000);
    EXPECT_EQ(modes.Flag(kSnapCenter), 1);
    EXPECT_EQ(modes.Button(kSnapCenter).picture, 174u);
    EXPECT_EQ(modes.Button(kSnapCenter).tip, Text(24112));
    // 400 ms after the first click: the mode is locked instead of being switched off, so its flag
    // stays 1 and only the picture and tip change.
    Click(kSnapCenter, 10400);
    EXPECT_EQ(modes.Lock(kSnapCenter), 1);
    EXPECT_EQ(modes.Flag(kSnapCenter), 1);
    EXPECT_EQ(modes.Button(kSnapCenter).picture, 180u);
    EXPECT_EQ(modes.Button(kSnapCenter).tip, Text(24117));
    EXPECT_EQ(modes.m_lastClick[0], 10000u) << "the locking click keeps the first click's time";
    // A second later the click turns it off and the lock goes.
    Click(kSnapCenter, 11400);
    EXPECT_EQ(modes.Flag(kSnapCenter), 0);
    EXPECT_EQ(modes.Lock(kSnapCenter), 0);
    EXPECT_EQ(modes.Button(kSnapCenter).picture, 173u);
    EXPECT_EQ(modes.Button(kSnapCenter).tip, Text(24111));

    // Exactly 500 ms apart is no double click.
    Click(kSnapDivision, 20000);
    // The limit itself is excluded: at 500 ms the second click just turns the mode off, where 499
    // would still lie within the half second.
    Click(kSnapDivision, 20500);
    EXPECT_EQ(modes.Flag(kSnapDivision), 0);
    EXPECT_EQ(modes.Lock(kSnapDivision), 0);
}

TEST_F(SnapModesTest, TheTwoTransientModesExcludeEachOtherAndHideTheDetectionPictures)
{
    Click(kSnapCenter, 1000);
    Click(kSnapCenter, 1100);
    ASSERT_EQ(modes.Lock(kSnapCenter), 1);
    // While the centre point is on the detection buttons show off, flags kept.
    EXPECT_EQ(modes.Flag(kSnapCross), 1);
    EXPECT_EQ(modes.Button(kSnapCross).picture, 163u);
    EXPECT_EQ(modes.Button(kSnapCircuitGridOnly).picture, 628u);
    EXPECT_FALSE(modes.IsItemEnabled(kSnapCross, FALSE));
    // The arc mode is not one of the detection modes, so it stays usable.
    EXPECT_TRUE(modes.IsItemEnabled(kSnapArcFan, FALSE));

    // A lock does not hold against the other transient mode: both the centre point's flag and its
    // lock are cleared.
    Click(kSnapDivision, 5000);
    EXPECT_EQ(modes.Flag(kSnapDivision), 1);
    EXPECT_EQ(modes.Flag(kSnapCenter), 0);
    EXPECT_EQ(modes.Lock(kSnapCenter), 0);
    EXPECT_EQ(modes.Button(kSnapCenter).state, 0);
    EXPECT_EQ(modes.Button(kSnapCenter).picture, 173u);

    // 2000 ms after the last click on this mode, so it goes off and the detection pictures come
    // back from their flags.
    Click(kSnapDivision, 7000);
    EXPECT_EQ(modes.Flag(kSnapDivision), 0);
    EXPECT_EQ(modes.Button(kSnapCross).picture, 165u) << "on again";
    EXPECT_EQ(modes.Button(kSnapAutoChase).picture, 181u) << "a mode that is off keeps its picture";
    EXPECT_TRUE(modes.IsItemEnabled(kSnapCross, FALSE));
    EXPECT_FALSE(modes.IsItemEnabled(kSnapCross, TRUE)) << "snapping to the circuit grid";
    EXPECT_FALSE(modes.IsItemEnabled(kSnapCenter, TRUE));
}

TEST_F(SnapModesTest, OneSnapEndsAnUnlockedTransientModeOnly)
{
    Click(kSnapCenter, 1000);
    // A finished snap uses up a mode that was clicked once, and the detection buttons show on
    // again.
    modes.OnSnapCompleted();
    EXPECT_EQ(modes.Flag(kSnapCenter), 0);
    EXPECT_EQ(modes.Button(kSnapCenter).state, 0);
    EXPECT_EQ(modes.Button(kSnapCross).picture, 165u);

    Click(kSnapDivision, 3000);
    // 100 ms later, so this click locks the mode and the snap below must leave it on.
    Click(kSnapDivision, 3100);
    modes.OnSnapCompleted();
    EXPECT_EQ(modes.Flag(kSnapDivision), 1) << "locked";
    EXPECT_EQ(modes.Button(kSnapDivision).picture, 179u);
}

TEST_F(SnapModesTest, AllOffLeavesTheTransientButtonsAsTheyAre)
{
    Click(kSnapCenter, 1000);
    // The first argument asks for the off look, the second is "all". Even so, the centre point
    // keeps its on picture and state.
    modes.UpdateImages(FALSE, TRUE);
    EXPECT_EQ(modes.Button(kSnapCenter).state, 1);
    EXPECT_EQ(modes.Button(kSnapCenter).picture, 174u);
    // Without "all" the circuit-grid button is left alone.
    modes.Toggle(kSnapCircuitGridOnly);
    // The picture is remembered rather than written as a number, since only its staying the same
    // matters here.
    const UINT grid = modes.Button(kSnapCircuitGridOnly).picture;
    modes.UpdateImages(FALSE, FALSE);
    EXPECT_EQ(modes.Button(kSnapCircuitGridOnly).picture, grid);
}

TEST_F(SnapModesTest, CircuitGridOnlySuppressesTheOthersWhileItIsOn)
{
    modes.Toggle(kSnapCircuitGridOnly);
    EXPECT_EQ(modes.Flag(kSnapCircuitGridOnly), 1);
    EXPECT_EQ(modes.Button(kSnapCircuitGridOnly).picture, 631u);
    // 167 is the off picture of a mode that is on by default; 168 returns once the circuit grid
    // mode is switched off.
    EXPECT_EQ(modes.Button(kSnapEdge).picture, 167u);
    modes.Toggle(kSnapCircuitGridOnly);
    EXPECT_EQ(modes.Button(kSnapEdge).picture, 168u);
}

TEST_F(SnapModesTest, CircuitGridItemFollowsTheActivePage)
{
    struct Case {
        int flag;
        // The answer about the active page: 1 for a circuit grid, 0 for none, -1 when there is no
        // view.
        int viewAnswer;
        BOOL enabled;
        UINT picture;
    } cases[] = {
        {1, 0, FALSE, 628},   // page without a circuit grid: off picture, disabled
        {1, 1, TRUE, 631},    // the grid is there: on picture
        {0, 0, FALSE, 628},
        {0, 1, TRUE, 0},      // flag off, grid there: picture untouched
        {1, -1, TRUE, 0},     // no view: nothing shown
    };
    for (const Case& c : cases) {
        modes.InitButtons();
        // Set directly and not by Toggle, so that any picture seen afterwards comes from the call
        // being tested.
        modes.Flag(kSnapCircuitGridOnly) = c.flag;
        // 0 serves as a mark: if it is still there after the call, the picture was not touched.
        modes.Button(kSnapCircuitGridOnly).picture = 0;
        EXPECT_EQ(modes.UpdateCircuitGridItem(c.viewAnswer), c.enabled) << c.flag << " " << c.viewAnswer;
        EXPECT_EQ(modes.Button(kSnapCircuitGridOnly).picture, c.picture) << c.flag << " " << c.viewAnswer;
    }
    // On a page with the grid, the transient modes are switched off.
    modes.InitButtons();
    modes.Flag(kSnapCircuitGridOnly) = 1;
    Click(kSnapCenter, 1000);
    EXPECT_TRUE(modes.UpdateCircuitGridItem(1));
    EXPECT_EQ(modes.Flag(kSnapCenter), 0);
    // Without the grid they stay and disable the item.
    modes.InitButtons();
    modes.Flag(kSnapCircuitGridOnly) = 1;
    // 8000 ms after the click above, so it counts as a first click and turns the mode on without
    // locking it.
    Click(kSnapCenter, 9000);
    EXPECT_FALSE(modes.UpdateCircuitGridItem(0));
    EXPECT_EQ(modes.Flag(kSnapCenter), 1);
}

TEST_F(SnapModesTest, TipsCarryTheUsersShortcutAfterTwoBlanks)
{
    SnapShortcutShell shell;
    KvSetAppShell(&shell);
    // Tips are put together when the buttons are made, so the shell has to be set before this call
    // for the shortcut to appear.
    modes.InitButtons();
    EXPECT_EQ(modes.Button(kSnapCross).tip, Text(24103) + L"  Ctrl+K");
    // A toggle makes the tip anew and must add the shortcut to the off text as well.
    modes.Toggle(kSnapCross);
    EXPECT_EQ(modes.Button(kSnapCross).tip, Text(24104) + L"  Ctrl+K");
    EXPECT_EQ(modes.Button(kSnapEdge).tip, Text(24105)) << "no shortcut assigned";
    // The shell is a local object, so it must be taken out before it goes; TearDown makes the
    // buttons again after that.
    KvSetAppShell(nullptr);
}
