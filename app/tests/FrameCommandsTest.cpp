// The main frame's display, text-style, numbering and bar commands and
// full-screen mode: the rules on their own, then the commands on a real
// frame.

#include "app/ChildFrame.h"
#include "app/DisplayCommands.h"
#include "app/RegistryState.h"
#include "app/LentraxApp.h"
#include "app/ToastWindow.h"
#include "document/LentraxDoc.h"
#include "platform/afx/MultiDocTemplate.h"
#include "platform/afx/View.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "commands/PDFunc.h"
#include "commands/PDFuncManager.h"
#include "commands/PDSelect.h"
#include "common/AutoAttributes.h"
#include "common/CountUpSettings.h"
#include "outside/entcore/Text.h"
#include "outside/entcore/Entity.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/PrivateProfile.h"
#include "app/tests/AppTestSupport.h"
#include "platform/core/system/Registry.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "settings/LayerTable.h"
#include "settings/ProgramSettings.h"
#include "settings/SelectionFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// A view that notes the commands it is sent.
class KvCommandsTestView : public CView {
    // The document template of FrameWindowCommands makes this view from RUNTIME_CLASS, which needs
    // the pair of DYNCREATE macros and a default constructor.
    DECLARE_DYNCREATE(KvCommandsTestView)
public:
    // Ids stay in the order they arrived and repeats are kept, so a test can count how often a
    // command reached the view.
    std::vector<UINT> commands;
    void OnDraw(CDC*) override {}
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        // A command proper comes with no extra data and no handler info. A query for a command's
        // state carries its CCmdUI in extra, so it is left out of the list. Either way the message
        // goes on to CView, and noting it does not alter the route.
        if (code == CN_COMMAND && extra == nullptr && info == nullptr)
            commands.push_back(id);
        return CView::OnCmdMsg(id, code, extra, info);
    }
};
IMPLEMENT_DYNCREATE(KvCommandsTestView, CView)

namespace {

// Every program-wide value these commands touch, put back afterwards; a
// home and registry of the test's own.
class FrameCommands : public ::testing::Test {
protected:
    // Declared before privateHome, which is built on it. Members end in reverse order, so the
    // folder outlasts the scope even if TearDown has not reset it.
    KvScratchFolder home;
    // Optional so that the scope begins in SetUp and ends in TearDown instead of lasting as long
    // as the fixture object.
    std::optional<KvPrivateHomeScope> privateHome;
    // This and the fields below are copies made by member initialisers, when the fixture object is
    // built and so before SetUp and the test body change anything.
    CProgramSettings savedSettings = TheProgramSettings();
    CountUpSettings savedCountUp = TheCountUpSettings();
    int savedStringsOnly = StringOnlyFilterFlag();
    double savedSlant = CEntity::GetCurrentTextSlant();
    BOOL savedBold = CEntity::GetCurrentTextBold();
    BOOL savedUnderline = CEntity::GetCurrentTextUnderLine();

    void SetUp() override { privateHome.emplace(home); }
    // The first three accessors hand out references, so assigning through them writes the
    // program-wide values themselves; the text style has setters instead. The private home goes
    // last. FrameWindowCommands calls this only after its own frame is gone.
    void TearDown() override
    {
        TheProgramSettings() = savedSettings;
        TheCountUpSettings() = savedCountUp;
        StringOnlyFilterFlag() = savedStringsOnly;
        CEntity::SetCurrentTextSlant(savedSlant);
        CEntity::SetCurrentTextBold(savedBold);
        CEntity::SetCurrentTextUnderLine(savedUnderline);
        privateHome.reset();
    }

    // Gives a shown frame, or null when its window could not be made, so callers assert on the
    // result before using it. The tests end the frame with DestroyWindow and never delete it
    // themselves.
    static CMainFrame* MakeCommandFrame()
    {
        auto* frame = new CMainFrame;
        frame->LoadFrameLayout();
        if (!frame->LoadFrame(751, WS_OVERLAPPEDWINDOW)) {
            delete frame;
            return nullptr;
        }
        // A fixed normal place gives the full-screen test a rectangle that the frame must come
        // back to.
        frame->MoveWindow(20, 30, 900, 650);
        frame->ShowWindow(SW_SHOW);
        return frame;
    }
    // Calls the command route directly, without a message and without asking first whether the
    // command is enabled. The result tells whether anything on the route took the command, which
    // the bar test uses for an id that belongs to no bar.
    static BOOL Run(CMainFrame* frame, UINT id) { return frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // Asks the route for a command's state with a fresh CCmdUI that has no menu or button behind
    // it. A test then reads m_nEnabled and m_nChecked from the returned copy; where no handler
    // answers, they keep the values the constructor gave them.
    static CCmdUI Update(CMainFrame* frame, UINT id)
    {
        CCmdUI ui;
        ui.m_nID = id;
        frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui;
    }
};

// The caller owns the new layer. The lists below only hold pointers, so FreeTestLayers has to
// delete what was put in them.
CLayerTable* TestLayer(int number, COLORREF colour)
{
    auto* layer = new CLayerTable(static_cast<WORD>(number), L"");
    layer->SetColor(colour);
    return layer;
}

void FreeTestLayers(CObList& list)
{
    // GetNext moves pos on before the layer is deleted, so the walk does not depend on the deleted
    // object. RemoveAll then drops the pointers, which by that time lead nowhere.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        delete static_cast<CLayerTable*>(list.GetNext(pos));
    list.RemoveAll();
}

// ---- the rules ----

TEST_F(FrameCommands, TheDrawingAidFilterBitsGoOnAndOffTogether)
{
    // Bits 0x1000 and 0x400 form the pair, and 0x1000 decides. It is clear in 0x400, so both are
    // set and the result is 0x1400; it is set in 0x1000, so both are cleared and the result is 0.
    // Other bits stay as they were: 0x4000 becomes 0x5400, and 0x1402 becomes 0x2.
    const struct {
        int before, after;
    } cases[] = {{0x4000, 0x5400}, {0x5400, 0x4000}, {0x1000, 0}, {0x400, 0x1400}, {0x1400 | 0x2, 0x2}};
    for (const auto& c : cases)
        EXPECT_EQ(KvFlipDrawingAidFilter(c.before), c.after) << std::hex << c.before;
}

TEST_F(FrameCommands, FitWidthRefitsOnlyPortraitPages)
{
    // Of the paper values 0 to 6 just 0 and 2 refit, so the expected answer is written as that
    // comparison and the other five must give false.
    for (int paper = 0; paper <= 6; ++paper)
        EXPECT_EQ(KvFitWidthRefits(paper), paper == 0 || paper == 2) << paper;
}

TEST_F(FrameCommands, LayerColourTableMarksOnlyChangedLayers)
{
    CObList before, after;
    // Both lists hold layers 0 to 3 in the same order. Layer 2 alone differs, with RGB(2, 0, 0)
    // before and RGB(9, 9, 9) after.
    for (int i = 0; i < 4; ++i) {
        before.AddTail(TestLayer(i, RGB(i, 0, 0)));
        after.AddTail(TestLayer(i, i == 2 ? RGB(9, 9, 9) : RGB(i, 0, 0)));
    }
    // The table starts with zeros, and zero is a real colour, black. Finding -1 in the 255 other
    // entries therefore proves that the function fills the whole table and not just the changed
    // entry.
    std::array<int, 256> table{};
    ASSERT_TRUE(KvLayerColorChanges(before, after, table));
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(table[i], i == 2 ? static_cast<int>(RGB(9, 9, 9)) : -1) << i;

    // Lists of different length or an empty one apply nothing.
    after.AddTail(TestLayer(4, RGB(1, 1, 1)));
    // Five layers stand against four here. Entry 2 still held the colour of the first call, so
    // reading -1 afterwards shows that a refused comparison clears the table as well.
    EXPECT_FALSE(KvLayerColorChanges(before, after, table));
    EXPECT_EQ(table[2], -1);
    CObList none;
    EXPECT_FALSE(KvLayerColorChanges(none, none, table));
    FreeTestLayers(before);
    FreeTestLayers(after);
}

// A copy of the settings with one change.
template <typename F>
std::shared_ptr<const CProgramSettings> Changed(const CProgramSettings& from, F change)
{
    // The environment values hold their display settings through a pointer to const, which copies
    // of the values share. A change has to go into a new settings object, or the base it is
    // compared with would change too.
    auto copy = std::make_shared<CProgramSettings>(from);
    change(*copy);
    return copy;
}

TEST_F(FrameCommands, TheEnvironmentSheetsChangesDecideWhatFollows)
{
    KvEnvironmentValues base;
    // The pointer has to be filled before the cases run, because the grid and minuscule cases copy
    // the settings it points to.
    base.display = std::make_shared<const CProgramSettings>();
    EXPECT_FALSE(KvCompareEnvironment(base, base).redraw);
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers and the cases
        // can stand in a constant table.
        void (*change)(KvEnvironmentValues&);
        // A pointer to member lets one loop check a different flag for each case, read as
        // f.*(c.flag).
        BOOL KvEnvironmentFollowUp::*flag;  // the follow-up it sets
        BOOL redraw;
    };
    // The last column is the exact redraw answer. Autocomplete sets its own flag and must not
    // redraw, while either font switch sets vectorFont and redraws as well. For the grid, the
    // border and the minuscule case the flag is redraw itself.
    const Case cases[] = {
        {"autocomplete", [](KvEnvironmentValues& v) { v.autoComplete = 1; }, &KvEnvironmentFollowUp::autoComplete, FALSE},
        {"vertical font", [](KvEnvironmentValues& v) { v.useVertFont = 1; }, &KvEnvironmentFollowUp::vectorFont, TRUE},
        {"vector font", [](KvEnvironmentValues& v) { v.useVect = 1; }, &KvEnvironmentFollowUp::vectorFont, TRUE},
        {"parts combo", [](KvEnvironmentValues& v) { v.specCombo = 1; }, &KvEnvironmentFollowUp::partsCombo, FALSE},
        {"pictures", [](KvEnvironmentValues& v) { v.pictureObject2 = 1; }, &KvEnvironmentFollowUp::reloadOleItems, TRUE},
        {"class folder", [](KvEnvironmentValues& v) { v.partsClassFolder = L"/other"; }, &KvEnvironmentFollowUp::partsClasses, FALSE},
        {"grid",
         [](KvEnvironmentValues& v) {
             // Flipping the lowest bit gives a value that differs from the default whatever the
             // default is.
             v.display = Changed(*v.display, [](CProgramSettings& s) { s.circuit.grid ^= 1; });
         },
         &KvEnvironmentFollowUp::redraw, TRUE},
        {"border", [](KvEnvironmentValues& v) { v.hideBorder = 3; }, &KvEnvironmentFollowUp::redraw, TRUE},
        {"minuscule",
         [](KvEnvironmentValues& v) {
             v.display = Changed(*v.display, [](CProgramSettings& s) { s.disp.showMinuscule ^= 1; });
         },
         &KvEnvironmentFollowUp::redraw, TRUE},
    };
    for (const Case& c : cases) {
        // Each case starts again from base, so its flags come from one change and not from those
        // before it.
        KvEnvironmentValues after = base;
        c.change(after);
        const KvEnvironmentFollowUp f = KvCompareEnvironment(base, after);
        EXPECT_TRUE(f.*(c.flag)) << c.what;
        EXPECT_EQ(f.redraw, c.redraw) << c.what;
    }
    // The folder is compared without case.
    KvEnvironmentValues a = base, b = base;
    // The two folders differ in the case of their letters alone, so no reload of the parts classes
    // may follow, whereas the class folder case above raises that flag.
    a.partsClassFolder = L"/Parts/Class";
    b.partsClassFolder = L"/parts/CLASS";
    EXPECT_FALSE(KvCompareEnvironment(a, b).partsClasses);
}

TEST_F(FrameCommands, ContactSettingsStoreOnlyChangesAndWriteThreeAtOnce)
{
    CWinApp app(L"KvCommandsTest");
    // With a registry key set, the profile calls go to the registry under this key and the
    // application's name. The fixture has made the registry private, so no earlier value can be
    // found there.
    app.SetRegistryKey(L"KvTest");
    const KvContactValues before = KvContactValues::Take();
    // Starts as TRUE so that FALSE after the call shows that the function sets it even when there
    // is nothing to store.
    BOOL reload = TRUE;
    EXPECT_FALSE(KvStoreContactValues(app, before, before, reload));
    EXPECT_FALSE(reload);
    // The default of -1 stands for a missing entry, as the switch itself is 0 or 1. GetProfileInt
    // returns an unsigned number, and the cast brings the default back to -1.
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"CONCOM", L"COILBANTI", -1)), -1);

    KvContactValues after = before;
    // Two values change and they are kept differently: the row count goes into the running
    // settings alone, while the coil switch is written to the profile at once.
    after.rows = before.rows + 1;
    after.coilbanti = before.coilbanti ? 0 : 1;
    ASSERT_TRUE(KvStoreContactValues(app, before, after, reload));
    EXPECT_FALSE(reload);
    EXPECT_EQ(TheProgramSettings().concom.rows, after.rows);
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"CONCOM", L"COILBANTI", -1)), after.coilbanti);
    // Neither this value nor the next was changed. They are in the profile because a change of the
    // coil switch writes all three entries together.
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"CONCOM", L"TURN2BAFTER", -1)), after.turn2bafter);
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"CONCOM", L"PLCADDRESS", -1)), after.plcaddress);
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"CONCOM", L"ROWS", -1)), -1);  // saved at exit only

    // Built from the stored values, so the subcomment is the one difference, and it is what asks
    // for a reload; the changes to the rows and the coil switch above did not.
    KvContactValues sub = after;
    sub.subcomment = after.subcomment ? 0 : 1;
    ASSERT_TRUE(KvStoreContactValues(app, after, sub, reload));
    EXPECT_TRUE(reload);
    EXPECT_EQ(TheProgramSettings().concom.subcomment, sub.subcomment);
}

TEST_F(FrameCommands, WarningsOnWritesTheSevenSwitchesAndTheRunningValue)
{
    CWinApp app(L"KvCommandsTest");
    app.SetRegistryKey(L"KvTest");
    // Each switch is first written as 1, so a 0 read back must have been written by the call. The
    // default of -1 below would give away an entry that had merely been deleted.
    for (const KvProfileValue& v : kWarningSwitches)
        app.WriteProfileInt(v.section, v.key, 1);
    // The running value is set apart from the profile, because the call has to clear both.
    TheProgramSettings().config.disableLmnp = 1;
    KvSwitchWarningsOn(app, TheProgramSettings());
    for (const KvProfileValue& v : kWarningSwitches)
        EXPECT_EQ(static_cast<int>(app.GetProfileInt(v.section, v.key, -1)), 0) << CString(v.key).GetString();
    EXPECT_EQ(TheProgramSettings().config.disableLmnp, 0);
}

TEST_F(FrameCommands, ForgettingDialogPlacesDeletesOnlyTheListedEntries)
{
    CWinApp app(L"KvCommandsTest");
    app.SetRegistryKey(L"KvTest");
    app.WriteProfileInt(L"CUMSWDLG", L"X", 5);
    // This section holds a listed entry beside an unlisted one, so KEEP shows whether more than
    // the listed value was deleted.
    app.WriteProfileInt(L"EDITCOMMENT", L"POSX", 5);
    app.WriteProfileInt(L"EDITCOMMENT", L"KEEP", 6);
    app.WriteProfileInt(L"CROSSPOINT_DIALOG", L"POSX", 7);
    const CString ini = home.File("parts.ini");
    WritePrivateProfileString(L"DATA_BASE_ITEM", L"LEFT", L"120", ini);
    WritePrivateProfileString(L"DATA_BASE_ITEM", L"TOP", L"80", ini);
    WritePrivateProfileString(L"DATA_BASE_ITEM", L"WIDTH", L"300", ini);

    // The function under test is given its two ways of deleting: one takes a whole section, the
    // other a single value in a section. Both are tied here to the registry key and application
    // name used above, or they would look in another place than the entries just written.
    const auto forget = [&] {
        KvForgetDialogPlaces([](const CString& section) { return KvDeleteProfileKey(L"KvTest", L"KvCommandsTest", section); },
                             [](const CString& section, const CString& value) {
                                 return KvDeleteProfileValue(L"KvTest", L"KvCommandsTest", section, value);
                             },
                             ini);
    };
    forget();
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"CUMSWDLG", L"X", -1)), -1);
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"EDITCOMMENT", L"POSX", -1)), -1);
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"EDITCOMMENT", L"KEEP", -1)), 6);
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"CROSSPOINT_DIALOG", L"POSX", -1)), -1);
    wchar_t text[32] = {};
    // The default "?" would come back for a missing entry. An empty text therefore means that LEFT
    // is still in the file with its value blanked, while WIDTH keeps its 300.
    GetPrivateProfileString(L"DATA_BASE_ITEM", L"LEFT", L"?", text, 32, ini);
    EXPECT_EQ(CString(text), CString(L""));
    GetPrivateProfileString(L"DATA_BASE_ITEM", L"WIDTH", L"?", text, 32, ini);
    EXPECT_EQ(CString(text), CString(L"300"));
    // Nothing left to delete is no fault.
    forget();
}

TEST_F(FrameCommands, TheFullScreenToastNamesTheModifiersAndTheKey)
{
    // Bit 1 of the modifiers names Shift and bit 2 names Ctrl. With 3 both are named, Shift first,
    // and the whole name takes the place of the %s.
    const struct {
        BYTE modifiers;
        const wchar_t* text;
    } cases[] = {{0, L"press [ F11 ]"}, {1, L"press [ Shift+F11 ]"}, {2, L"press [ Ctrl+F11 ]"},
                 {3, L"press [ Shift+Ctrl+F11 ]"}};
    for (const auto& c : cases)
        EXPECT_EQ(KvFullScreenToastText(L"press [ %s ]", c.modifiers, L"F11"), CString(c.text)) << c.modifiers;
    // A percent sign in the key's name stays a character.
    EXPECT_EQ(KvFullScreenToastText(L"[ %s ]", 0, L"%d"), CString(L"[ %d ]"));
}

// ---- the commands on a frame ----

TEST_F(FrameCommands, DisplaySwitchesFlipTheirSettingsAndFollowTheirRules)
{
    CWinApp app(L"KvCommandsTest");
    app.SetRegistryKey(L"KvTest");
    CMainFrame* frame = MakeCommandFrame();
    ASSERT_NE(frame, nullptr);
    CProgramSettings& s = TheProgramSettings();
    // Each command is paired with the address of the setting it flips, inside the live settings
    // object, so reading through the pointer after a command shows what the command did.
    const struct {
        UINT id;
        int* value;
    } switches[] = {{33560, &s.window.maxsize},          {33016, &s.disp.fitWidth},
                    {33079, &s.disp.penwidthCompensation}, {33341, &s.disp.penwidthDisable},
                    {33093, &s.disp.seldataChangecoloer},  {33324, &s.config.pagePreview},
                    {33366, &s.config.symbolPreview},      {33732, &s.disp.monochrome},
                    {33314, &s.concom.coilbanti},          {33290, &s.search.onlyallsee},
                    {33886, &s.disp.keepZoomArea},         {33031, &s.grigin.markDisp},
                    {33764, &s.toolbar.fixed},             {33175, &s.disp.pageSelCombo}};
    for (const auto& sw : switches) {
        // The pen width compensation is disabled while this is set, and the saved settings may
        // have it set. Clearing it on each pass keeps the rows independent of each other.
        s.disp.penwidthDisable = 0;
        const int before = *sw.value;
        EXPECT_TRUE(Run(frame, sw.id)) << sw.id;
        // A flip goes by zero or non-zero and stores 0 or 1. The second run below must give the
        // first value back, so the settings are as they were when the next row starts.
        EXPECT_EQ(*sw.value, before ? 0 : 1) << sw.id;
        EXPECT_EQ(Update(frame, sw.id).m_nChecked, *sw.value ? 1 : 0) << sw.id;
        Run(frame, sw.id);
        EXPECT_EQ(*sw.value, before) << sw.id;
    }
    // The coil address switch is in the profile at once.
    Run(frame, 33314);
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"CONCOM", L"COILBANTI", -1)), s.concom.coilbanti);

    // Imitated pen widths mean nothing while all lines are thin.
    s.disp.penwidthDisable = 1;
    EXPECT_EQ(Update(frame, 33079).m_nEnabled, 0);
    s.disp.penwidthDisable = 0;
    EXPECT_EQ(Update(frame, 33079).m_nEnabled, 1);

    // The drawing-aid filter is checked by its 0x1000 bit.
    s.search.filter = 0x4000;
    // The command uses the same rule as the test of the bits above: 0x4000 has no 0x1000 bit, so
    // both bits go on and the menu item shows a check.
    Run(frame, 33256);
    EXPECT_EQ(s.search.filter, 0x5400);
    EXPECT_EQ(Update(frame, 33256).m_nChecked, 1);

    // Synchronised scrolling needs two views; without any it is disabled.
    EXPECT_EQ(Update(frame, 33005).m_nEnabled, 0);
    // Window Always Front shows unchecked without a drawing window.
    EXPECT_EQ(Update(frame, 33276).m_nChecked, 0);
    // There is no drawing window to act on and nothing to compare afterwards; the command just has
    // to return.
    Run(frame, 33276);
    frame->DestroyWindow();
}

TEST_F(FrameCommands, NumberingSwitchesAndTheirEnableRules)
{
    CWinApp app(L"KvCommandsTest");
    CMainFrame* frame = MakeCommandFrame();
    ASSERT_NE(frame, nullptr);
    CProgramSettings& s = TheProgramSettings();
    // With these four and the three attribute flags below all off, nothing counts up. That is the
    // state in which the count-down command is disabled.
    s.autoAddress.countup = s.autoWirenb.countup = s.autoDevice.countup = s.numbering.countup = 0;
    AutoAttributeSettings& autos = TheAutoAttributeSettings();
    // The fixture does not save the attribute settings, so the test keeps its own copy and puts it
    // back further down.
    const AutoAttributeSettings autosBefore = autos;
    autos.address.countUp = autos.wireNumber.countUp = autos.deviceCountUp = FALSE;
    StringOnlyFilterFlag() = 0;
    TheCountUpSettings().countDown = TRUE;

    // Count down: disabled while nothing counts up, its check kept.
    CCmdUI ui = Update(frame, 33759);
    EXPECT_EQ(ui.m_nEnabled, 0);
    EXPECT_EQ(ui.m_nChecked, 1);
    const struct {
        UINT id;
        int* flag;
    } countUps[] = {{33747, &s.autoAddress.countup},
                    {33748, &s.autoWirenb.countup},
                    {33749, &s.autoDevice.countup},
                    {33751, &s.numbering.countup}};
    // Each switch goes on and off again within its pass, so the count-down command is seen to be
    // enabled by any one of the four alone.
    for (const auto& c : countUps) {
        Run(frame, c.id);
        EXPECT_EQ(*c.flag, 1) << c.id;
        EXPECT_EQ(Update(frame, c.id).m_nChecked, 1) << c.id;
        EXPECT_EQ(Update(frame, 33759).m_nEnabled, 1) << c.id;
        Run(frame, c.id);
        EXPECT_EQ(Update(frame, 33759).m_nEnabled, 0) << c.id;
    }
    // Every count-up switch is off again, so this command shows as disabled at this point. Run
    // does not ask for that state, and the handler turns the count-down off all the same.
    Run(frame, 33759);
    EXPECT_FALSE(TheCountUpSettings().countDown);

    // The three attribute switches are the ones symbol placement reads, and
    // the Auto Count-up dialog's setting of them shows in the menu.
    const struct {
        UINT id;
        BOOL* used;
    } placing[] = {{33747, &autos.address.countUp}, {33748, &autos.wireNumber.countUp}, {33749, &autos.deviceCountUp}};
    for (const auto& c : placing) {
        // The rule is checked in both directions. The command must change the flag that placement
        // reads, and a flag set directly, as the dialog would do it, must show as a check in the
        // menu and be cleared by the next run.
        Run(frame, c.id);
        EXPECT_TRUE(*c.used) << c.id;
        Run(frame, c.id);
        EXPECT_FALSE(*c.used) << c.id;
        *c.used = TRUE;
        EXPECT_EQ(Update(frame, c.id).m_nChecked, 1) << c.id;
        Run(frame, c.id);
        EXPECT_FALSE(*c.used) << c.id;
        EXPECT_EQ(Update(frame, c.id).m_nChecked, 0) << c.id;
    }
    autos = autosBefore;

    // Leaving out X, Y follows matching to the I/O card.
    EXPECT_EQ(Update(frame, 33757).m_nEnabled, 0);
    // The first run turns the match on and so enables 33757. The second run further down turns it
    // off again, which matters because the fixture does not restore this setting.
    Run(frame, 33756);
    EXPECT_TRUE(TheAutoAttributeSettings().ioMatch);
    EXPECT_EQ(Update(frame, 33757).m_nEnabled, 1);
    const int cut = s.togetherIo.deviceCut;
    Run(frame, 33757);
    EXPECT_EQ(s.togetherIo.deviceCut, cut ? 0 : 1);
    Run(frame, 33756);
    EXPECT_FALSE(TheAutoAttributeSettings().ioMatch);

    Run(frame, 33899);
    EXPECT_NE(IsStringOnlyFilter(), FALSE);
    EXPECT_EQ(Update(frame, 33899).m_nChecked, 1);

    // Commands that would do nothing show disabled.
    EXPECT_EQ(Update(frame, 33675).m_nEnabled, 0);
    frame->DestroyWindow();
}

TEST_F(FrameCommands, BarTogglesShowAndHideAndPassUnknownBarsOn)
{
    CWinApp app(L"KvCommandsTest");
    CMainFrame* frame = MakeCommandFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->Bars(), nullptr);
    CControlBar& main = frame->Bars()->m_wndMainBar;
    // The starting state is not assumed. The test asks that the first run changes the visibility
    // and the second brings it back.
    const BOOL shown = main.IsWindowVisible();
    EXPECT_TRUE(Run(frame, 33069));
    EXPECT_NE(main.IsWindowVisible(), shown);
    EXPECT_EQ(Update(frame, 33069).m_nChecked, main.IsWindowVisible() ? 1 : 0);
    Run(frame, 33069);
    EXPECT_EQ(main.IsWindowVisible(), shown);

    // No bar has this id: the command goes on along the route.
    ASSERT_EQ(frame->GetControlBar(33718), nullptr);
    // The frame finds no bar for the id and declines, and as nothing else on the route takes the
    // command, Run gives FALSE.
    EXPECT_FALSE(Run(frame, 33718));
    EXPECT_EQ(Update(frame, 33718).m_nChecked, 0);

    // The project bar toggles through its own command as well.
    CControlBar& project = frame->Bars()->m_wndProjectBar;
    const BOOL projectShown = project.IsWindowVisible();
    Run(frame, 32773);
    EXPECT_NE(project.IsWindowVisible(), projectShown);
    EXPECT_EQ(Update(frame, 32773).m_nChecked, project.IsWindowVisible() ? 1 : 0);
    frame->DestroyWindow();
}

TEST_F(FrameCommands, TextStyleWithoutAViewTogglesTheCurrentStyleOnly)
{
    CWinApp app(L"KvCommandsTest");
    CMainFrame* frame = MakeCommandFrame();
    ASSERT_NE(frame, nullptr);
    // The slant is an angle and not a switch: the command goes between 0.0 and 30.0, and any check
    // in the menu follows from that. Bold and underline are plain flags.
    CEntity::SetCurrentTextSlant(0.0);
    CEntity::SetCurrentTextBold(FALSE);
    CEntity::SetCurrentTextUnderLine(FALSE);
    Run(frame, 32957);
    EXPECT_EQ(CEntity::GetCurrentTextSlant(), 30.0);
    EXPECT_EQ(Update(frame, 32957).m_nChecked, 1);
    Run(frame, 32957);
    EXPECT_EQ(CEntity::GetCurrentTextSlant(), 0.0);
    Run(frame, 32979);
    EXPECT_TRUE(CEntity::GetCurrentTextBold());
    EXPECT_EQ(Update(frame, 32979).m_nChecked, 1);
    Run(frame, 32981);
    EXPECT_TRUE(CEntity::GetCurrentTextUnderLine());
    EXPECT_EQ(Update(frame, 32981).m_nEnabled, 1);
    Run(frame, 32979);
    EXPECT_FALSE(CEntity::GetCurrentTextBold());
    frame->DestroyWindow();
}

TEST_F(FrameCommands, FullScreenHidesDockedBarsAndTheMenuAndLeavingRestoresThem)
{
    CWinApp app(L"KvCommandsTest");
    CMainFrame* frame = MakeCommandFrame();
    ASSERT_NE(frame, nullptr);
    CMainFrameBars* bars = frame->Bars();
    ASSERT_NE(bars, nullptr);
    // A floating layer bar stays in sight.
    frame->FloatControlBar(&bars->m_wndLayerBar, CPoint(300, 300));
    frame->ShowControlBar(&bars->m_wndLayerBar, TRUE, FALSE);
    // This bar is shown and docked beforehand, so full screen has a visible bar to hide which it
    // does not bring back on leaving; the last checks depend on that.
    frame->ShowControlBar(&bars->m_wndCommandBar, TRUE, FALSE);
    frame->RecalcLayout();
    ASSERT_FALSE(bars->m_wndCommandBar.IsFloating());
    // The rectangle and the menu handle are noted now, since both are compared after the mode has
    // been left.
    CRect before;
    frame->GetWindowRect(&before);
    const HMENU menu = ::GetMenu(frame->GetSafeHwnd());

    EXPECT_TRUE(Run(frame, 33478));
    EXPECT_TRUE(frame->IsFullScreen());
    // Full screen changes the window's style in place: the caption goes, the popup style comes and
    // the window becomes topmost, while its handle stays the same.
    const LONG_PTR style = ::GetWindowLongPtr(frame->GetSafeHwnd(), GWL_STYLE);
    EXPECT_EQ(style & WS_CAPTION, 0);
    EXPECT_NE(style & WS_POPUP, 0);
    EXPECT_NE(::GetWindowLongPtr(frame->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), nullptr);
    // The bars are of different classes, and a braced list needs one element type, hence the casts
    // to the common base.
    for (CControlBar* bar : {static_cast<CControlBar*>(&bars->m_wndMainBar), static_cast<CControlBar*>(&bars->m_wndCommandBar),
                             static_cast<CControlBar*>(&bars->m_wndPageBar), static_cast<CControlBar*>(&bars->m_wndProjectBar),
                             static_cast<CControlBar*>(&frame->StatusBar())})
        EXPECT_FALSE(bar->IsWindowVisible()) << bar->GetDlgCtrlID();
    EXPECT_TRUE(bars->m_wndLayerBar.IsWindowVisible());
    EXPECT_TRUE(bars->m_wndReleaseBar.IsWindowVisible());
    EXPECT_TRUE(bars->m_wndReleaseBar.IsFloating());

    // The release bar's button leaves the mode.
    EXPECT_TRUE(Run(frame, 33478));
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_NE(::GetWindowLongPtr(frame->GetSafeHwnd(), GWL_STYLE) & WS_CAPTION, 0);
    EXPECT_EQ(::GetWindowLongPtr(frame->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // The same handle must come back, so the menu is only taken off the window in full screen and
    // must not be destroyed.
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), menu);
    CRect after;
    frame->GetWindowRect(&after);
    EXPECT_EQ(after, before);
    // The command bar is missing from this list on purpose. It was visible before, but leaving the
    // mode brings back just these bars, and the others stay hidden until they are chosen again.
    for (CControlBar* bar : {static_cast<CControlBar*>(&bars->m_wndMainBar), static_cast<CControlBar*>(&bars->m_wndPageBar),
                             static_cast<CControlBar*>(&bars->m_wndPriorityBar), static_cast<CControlBar*>(&bars->m_wndProjectBar),
                             static_cast<CControlBar*>(&frame->StatusBar())})
        EXPECT_TRUE(bar->IsWindowVisible()) << bar->GetDlgCtrlID();
    // The others wait for the Toolbar menu.
    EXPECT_FALSE(bars->m_wndCommandBar.IsWindowVisible());
    EXPECT_FALSE(bars->m_wndReleaseBar.IsWindowVisible());
    frame->DestroyWindow();
}


// An interrupt command over the drawing: a selection (type 1) that takes or
// refuses a text style, the text paste (type 6) with its text, and a drag.
struct TextStyleProbe : CPDFunc {
    explicit TextStyleProbe(int type) : m_type(type) {}
    int GetInterruptType() override { return m_type; }
    int HasSelection() override { return m_type == 1 ? 1 : 0; }
    int IsDragging() override { return s_dragging; }
    // Notes the flags and the three style values and drops the rest. The answer decides what the
    // frame does next: with 0 the selection has refused, and the current style must stay as it is.
    int ApplyTextAttributes(WORD flags, double, double, short, short, int slant, int bold, int underline) override
    {
        calls.push_back({flags, slant, bold, underline});
        return s_answer;
    }
    // Only the paste type hands out a text. The frame then sets the style on this text directly,
    // and the list of calls stays empty.
    CText* GetPastedText() override { return m_type == 6 ? &pasted : nullptr; }

    int m_type;
    // Each row is flags, slant, bold, underline. The flag tells which one is meant: 0x10 for the
    // slant, 0x20 for bold and 0x40 for underline.
    std::vector<std::array<int, 4>> calls;
    CText pasted;
    static int s_answer;
    static int s_dragging;
    // The command manager calls the factory and the factory takes no context, so this is how a
    // test reaches the probe that was made for it.
    static TextStyleProbe* s_made;
};
int TextStyleProbe::s_answer = 1;
int TextStyleProbe::s_dragging = 0;
TextStyleProbe* TextStyleProbe::s_made = nullptr;

CPDFunc* MakeTextStyleProbe(int type, INT_PTR, INT_PTR, INT_PTR)
{
    TextStyleProbe::s_made = new TextStyleProbe(type);
    return TextStyleProbe::s_made;
}

// The program's application object with a drawing template of drawing
// windows over the noting view.
class FrameWindowCommands : public FrameCommands {
protected:
    CLentraxApp app;
    CMultiDocTemplate* drawings = nullptr;
    // Stays null if SetUp stops early, which is why TearDown checks it before touching the window.
    CMainFrame* frame = nullptr;

    void SetUp() override
    {
        // The private home has to be in place before the application is given its registry key.
        FrameCommands::SetUp();
        app.SetRegistryKey(L"KvTest");
        drawings = new CMultiDocTemplate(752, RUNTIME_CLASS(CLentraxDoc), RUNTIME_CLASS(CChildFrame),
                                         RUNTIME_CLASS(KvCommandsTestView));
        app.AddDocTemplate(drawings);
        frame = MakeCommandFrame();
        ASSERT_NE(frame, nullptr);
        app.m_pMainWnd = frame;
    }
    void TearDown() override
    {
        // The running tool ends while its drawing and view still exist, and then its factories are
        // withdrawn. The tool table and the drag flag are shared by the whole process, so whatever
        // stayed here would reach the next test.
        CPDFuncManager::EndInterruptTool();
        CPDFuncManager::RegisterInterruptTool(1, nullptr);
        CPDFuncManager::RegisterInterruptTool(6, nullptr);
        TextStyleProbe::s_dragging = 0;
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) {
            // The drawing windows live inside the frame, so the documents are closed before the
            // frame is destroyed.
            app.CloseAllDocuments(FALSE);
            frame->DestroyWindow();
        }
        // The application object is a member and outlives the frame, so it must not keep a pointer
        // to it.
        app.m_pMainWnd = nullptr;
        FrameCommands::TearDown();
    }
    // Makes a document with a path but with no window and no file on disk. FALSE keeps the path
    // out of the recent files list, and kind 1 marks the document as a drawing.
    CLentraxDoc* MakeDrawing(const char* name)
    {
        auto* doc = static_cast<CLentraxDoc*>(drawings->CreateNewDocument());
        doc->SetPathName(home.File(name), FALSE);
        doc->m_nDocKind = 1;
        return doc;
    }
    // Calling this twice with one document gives two windows on it. The window is activated
    // explicitly, so the one opened last is the one that the commands act on.
    CChildFrame* OpenWindow(CLentraxDoc* doc)
    {
        auto* child = static_cast<CChildFrame*>(drawings->CreateNewFrame(doc, nullptr));
        drawings->InitialUpdateFrame(child, doc, TRUE);
        child->MDIActivate();
        return child;
    }
    // Needs an open drawing window, because the tool starts on the active child view. The factory
    // is registered before the start, which calls it and so fills s_made.
    TextStyleProbe* StartProbe(int type, int answer)
    {
        TextStyleProbe::s_answer = answer;
        CPDFuncManager::RegisterInterruptTool(type, &MakeTextStyleProbe);
        CPDFuncManager::StartInterruptTool(frame->GetActiveChildView(), nullptr, type);
        return TextStyleProbe::s_made;
    }
    static KvCommandsTestView* ViewOf(CChildFrame* child)
    {
        // The unchecked cast holds because the template makes no other kind of view.
        return static_cast<KvCommandsTestView*>(child->GetActiveView());
    }
};

TEST_F(FrameWindowCommands, ClosingOthersKeepsTheActiveWindowAndSyncNeedsTwoViews)
{
    CLentraxDoc* doc = MakeDrawing("a.PDN");
    CChildFrame* first = OpenWindow(doc);
    EXPECT_EQ(Update(frame, 33005).m_nEnabled, 0);
    CChildFrame* second = OpenWindow(doc);
    ASSERT_EQ(frame->MDIGetActive(), second);
    EXPECT_EQ(Update(frame, 33005).m_nEnabled, 1);

    // Always in front belongs to the active window.
    Run(frame, 33276);
    // The flag is kept by each child window, so the other window on the same document must not
    // have it.
    EXPECT_EQ(second->m_bAlwaysFront, 1);
    EXPECT_EQ(first->m_bAlwaysFront, 0);
    EXPECT_EQ(Update(frame, 33276).m_nChecked, 1);

    // The handle is taken beforehand because the command ends the window. Asking the system about
    // the handle afterwards does not touch the child object.
    const HWND firstWindow = first->GetSafeHwnd();
    Run(frame, 33007);
    EXPECT_FALSE(::IsWindow(firstWindow));
    EXPECT_EQ(frame->CountViews(), 1);
    EXPECT_EQ(frame->MDIGetActive(), second);
    Run(frame, 33006);
    EXPECT_EQ(frame->CountViews(), 0);
}

TEST_F(FrameWindowCommands, FullScreenMaximisesTheDrawingAndGivesItsPlacementBack)
{
    CChildFrame* child = OpenWindow(MakeDrawing("b.PDN"));
    child->MoveWindow(10, 10, 300, 200);
    WINDOWPLACEMENT before{};
    // Windows requires the length to be filled in before the call.
    before.length = sizeof(before);
    child->GetWindowPlacement(&before);
    KvCommandsTestView* view = ViewOf(child);
    ASSERT_NE(view, nullptr);

    // Without a shortcut for the command no notice shows.
    app.m_shortcuts.Remove(33478);
    Run(frame, 33478);
    EXPECT_EQ(::FindWindow(nullptr, L"Toast"), nullptr);
    BOOL maximized = FALSE;
    EXPECT_EQ(frame->MDIGetActive(&maximized), child);
    EXPECT_TRUE(maximized);
    // Entering the mode sends the view 33277, and exactly once.
    EXPECT_EQ(std::count(view->commands.begin(), view->commands.end(), 33277u), 1);
    Run(frame, 33478);
    WINDOWPLACEMENT after{};
    after.length = sizeof(after);
    child->GetWindowPlacement(&after);
    // Leaving has to restore both the normal rectangle and the show state, as the drawing was not
    // maximised before.
    EXPECT_EQ(CRect(after.rcNormalPosition), CRect(before.rcNormalPosition));
    EXPECT_EQ(after.showCmd, before.showCmd);

    // With one, the notice names it.
    app.m_shortcuts.Assign(33478, VK_F11, 2);
    // Modifier 2 stands for Ctrl, so the notice has to contain "Ctrl+F11".
    Run(frame, 33478);
    const HWND toast = ::FindWindow(nullptr, L"Toast");
    ASSERT_NE(toast, nullptr);
    // FromHandlePermanent finds only a window object already attached to the handle and makes no
    // temporary one, so the cast tests the real notice.
    auto* notice = dynamic_cast<CToastWindow*>(CWnd::FromHandlePermanent(toast));
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->GetText().Find(L"Ctrl+F11"), -1) << notice->GetText().GetString();
    // The notice is set to 3000, but the test does not wait for that: it sends the timer message
    // itself.
    EXPECT_EQ(notice->GetDuration(), 3000);
    ::SendMessage(toast, WM_TIMER, 1, 0);
    Run(frame, 33478);
    EXPECT_FALSE(frame->IsFullScreen());
}

TEST_F(FrameWindowCommands, TextStyleGoesToTheSelectionAndARefusalKeepsTheOldStyle)
{
    OpenWindow(MakeDrawing("c.PDN"));
    CEntity::SetCurrentTextSlant(0.0);
    CEntity::SetCurrentTextBold(FALSE);
    CEntity::SetCurrentTextUnderLine(FALSE);
    // An answer of 0 makes the selection refuse, so the next two commands must reach the probe and
    // still leave the current style alone.
    TextStyleProbe* probe = StartProbe(1, 0);
    ASSERT_NE(probe, nullptr);

    Run(frame, 32957);
    ASSERT_EQ(probe->calls.size(), 1u);
    // The slant is passed as a switch, 1 for on, and not as the angle of 30.0 that the current
    // style holds. The two unaffected values are 0.
    EXPECT_EQ(probe->calls[0], (std::array<int, 4>{0x10, 1, 0, 0}));
    EXPECT_EQ(CEntity::GetCurrentTextSlant(), 0.0) << "refused";
    EXPECT_EQ(Update(frame, 32957).m_nChecked, 0);
    Run(frame, 32979);
    EXPECT_EQ(probe->calls.back(), (std::array<int, 4>{0x20, 0, 1, 0}));
    EXPECT_FALSE(CEntity::GetCurrentTextBold());

    // The probe reads the answer on each call, so the same running tool accepts from here on and
    // the underline is taken.
    TextStyleProbe::s_answer = 1;
    Run(frame, 32981);
    EXPECT_EQ(probe->calls.back(), (std::array<int, 4>{0x40, 0, 0, 1}));
    EXPECT_TRUE(CEntity::GetCurrentTextUnderLine());
    // The colour and layer editors wait while a selection is held.
    EXPECT_EQ(Update(frame, 32921).m_nEnabled, 0);
    EXPECT_EQ(Update(frame, 32926).m_nEnabled, 0);

    // A drag in progress greys the style controls and the toggles.
    TextStyleProbe::s_dragging = 1;
    for (UINT id : {32932u, 32931u, 32927u, 32923u, 32968u, 32952u, 32967u, 32971u})
        EXPECT_EQ(Update(frame, id).m_nEnabled, 0) << id;
    // The current underline is on at this point, yet during a drag the button shows neither
    // enabled nor checked.
    CCmdUI underline = Update(frame, 32981);
    EXPECT_EQ(underline.m_nEnabled, 0);
    EXPECT_EQ(underline.m_nChecked, 0);
    TextStyleProbe::s_dragging = 0;
    EXPECT_EQ(Update(frame, 32932).m_nEnabled, 1);
    CPDFuncManager::EndInterruptTool();

    // The text being pasted takes the new style too.
    TextStyleProbe* paste = StartProbe(6, 1);
    ASSERT_NE(paste, nullptr);
    // Bold was refused earlier and is still off, so this turns it on, both in the text being
    // pasted and in the current style.
    Run(frame, 32979);
    EXPECT_TRUE(paste->calls.empty());
    EXPECT_EQ(paste->pasted.m_bBold, 1);
    EXPECT_TRUE(CEntity::GetCurrentTextBold());
    Run(frame, 32957);
    EXPECT_EQ(paste->pasted.m_dSlant, 30.0);
}

}  // namespace
