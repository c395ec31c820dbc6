// The main frame's bars: the snap bar's row, the user bar (file, columns,
// editor), the controls in the bars' slots with their messages, the bar
// locks, and the frame that makes them all.

#include "app/LockBar.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "controls/SnapBar.h"
#include "app/StyleBar.h"
#include "app/UserBarEditor.h"
#include "app/UserToolBar.h"
#include "common/AppShell.h"
#include "outside/entcore/Entity.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/system/Registry.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/gdi/DC.h"
#include "platform/win/Button.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// vector, just as a file of no bytes does, so the result alone does not tell the two apart.
std::vector<unsigned char> BarsFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes each id as four bytes, low byte first: 32822 is 0x8036 and goes out as 36 80 00 00. The
// stream closes on return, so a frame made afterwards reads a complete file.
void BarsWriteIds(const std::string& path, const std::vector<UINT>& ids)
{
    std::ofstream out(path, std::ios::binary);
    for (UINT id : ids)
        for (int s = 0; s < 32; s += 8)
            out.put(static_cast<char>((id >> s) & 0xFF));
}

// The order counts as well as the content: the list tests expect their rows in this order, with
// 32812 on row 0 and 33116 last. The separator id 0 is not in here, yet the reader and the list
// must still accept it.
const std::vector<UINT> kBarsPalette = {32812, 32822, 32823, 32827, 32826, 33059, 33116};

}  // namespace

// ---- the user-bar file ----

TEST(UserBarFile, ReadsIdsDropsStrangersAndKeepsAnEmptyFileEmpty)
{
    KvScratchFolder dir;
    // The bytes are little-endian words: 36 80 is 0x8036 or 32822, and 5C 81 is 0x815C or 33116.
    // The word 0x9999 is not in the palette and is dropped without leaving a gap, while 0 stays as
    // a separator, also when repeated. In the short tail the six bytes hold one whole id and the
    // odd two are ignored.
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        std::vector<UINT> expected;
    } cases[] = {
        {"three", {0x36, 0x80, 0, 0, 0, 0, 0, 0, 0x5C, 0x81, 0, 0}, {32822, 0, 33116}},
        {"stranger", {0x36, 0x80, 0, 0, 0x99, 0x99, 0, 0, 0x5C, 0x81, 0, 0}, {32822, 33116}},
        {"empty", {}, {}},
        {"short tail", {0x36, 0x80, 0, 0, 0x5C, 0x81}, {32822}},
        {"two separators", {0, 0, 0, 0, 0, 0, 0, 0, 0x36, 0x80, 0, 0}, {0, 0, 32822}},
    };
    for (const Case& c : cases) {
        const std::string path = dir.Native(c.name);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read back.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                    static_cast<std::streamsize>(c.bytes.size()));
        // Filled beforehand to prove that the reader replaces the vector instead of appending to
        // it; the empty file has to clear these three as well.
        std::vector<UINT> ids = {1, 2, 3};
        ASSERT_TRUE(ReadUserBarFile(CString(path.c_str()), kBarsPalette, ids)) << c.name;
        EXPECT_EQ(ids, c.expected) << c.name;
    }
    std::vector<UINT> ids;
    // A missing file must fail where an empty one succeeds. The frame relies on that difference to
    // choose between the default buttons and a bar left empty on purpose.
    EXPECT_FALSE(ReadUserBarFile(dir.File("missing.udb"), kBarsPalette, ids));
}

TEST(UserBarFile, WritesFourBytesAButtonAndNamesTheBarAfterTheFile)
{
    KvScratchFolder dir;
    // 32827 is 0x803B, so it is stored as 3B 80 00 00. The same command twice is written twice,
    // because the writer does not weed out duplicates.
    ASSERT_TRUE(WriteUserBarFile(dir.File("box.udb"), {32827, 0, 32827}));
    const std::vector<unsigned char> expected = {0x3B, 0x80, 0, 0, 0, 0, 0, 0, 0x3B, 0x80, 0, 0};
    EXPECT_EQ(BarsFileBytes(dir.Native("box.udb")), expected);
    // The folder does not exist, so the file cannot be opened, and the writer has to report that
    // instead of creating the path.
    EXPECT_FALSE(WriteUserBarFile(dir.File("no/such/folder/x.udb"), {32827}));

    // The caption takes what follows the last separator of the path, and both the backslash and
    // the slash count as one.
    EXPECT_EQ(MakeUserBarCaption(L"User Bar", L"C:\\Data\\mine.udb"), CString(L"User Bar-mine.udb"));
    EXPECT_EQ(MakeUserBarCaption(L"User Bar", L"/home/u/bars/x.udb"), CString(L"User Bar-x.udb"));
}

// ---- the editor's list ----

TEST(UserBarEditList, EverySeparatorOfTheBarIsListedSoPositionsMatchTheBar)
{
    CUserBarEditList list;
    // The rows follow the palette, with each separator of the bar put in above the checked command
    // it precedes. Here that gives 32812, separator, separator, 32822, and then the other five
    // palette commands, nine rows in all.
    list.Build(kBarsPalette, {0, 0, 32822});
    // Two separator items above Straight Line, both checked.
    ASSERT_EQ(list.Count(), static_cast<int>(kBarsPalette.size()) + 2);
    EXPECT_TRUE(list.IsSeparator(1));
    EXPECT_TRUE(list.IsSeparator(2));
    EXPECT_EQ(list.Items()[3].id, 32822u);
    EXPECT_TRUE(list.Items()[3].checked);
    // A position is the number of checked rows above. Row 0 is unchecked and the two separators
    // are checked, so row 3 stands for bar index 2. If a separator of the bar had no row, this
    // count would drift from the bar.
    EXPECT_EQ(list.Position(3), 2);  // the bar holds the button at index 2

    // Unchecking the button deletes the bar's button of that command.
    CUserBarEditList::BarEdit e = list.SetChecked(3, FALSE);
    EXPECT_EQ(e.kind, CUserBarEditList::BarEdit::kDeleteCommand);
    EXPECT_EQ(e.id, 32822u);
    // The second separator goes from bar index 1.
    e = list.SetChecked(2, FALSE);
    EXPECT_EQ(e.kind, CUserBarEditList::BarEdit::kDeleteAt);
    EXPECT_EQ(e.index, 1);
    // A command below every checked item lands after all of them.
    e = list.SetChecked(list.Count() - 1, TRUE);
    EXPECT_EQ(e.kind, CUserBarEditList::BarEdit::kInsertCommand);
    EXPECT_EQ(e.index, 1);
    EXPECT_EQ(e.id, 33116u);
    // Setting the state it already has asks nothing of the bar.
    EXPECT_EQ(list.SetChecked(list.Count() - 1, TRUE).kind, CUserBarEditList::BarEdit::kNone);
}

TEST(UserBarEditList, InsertSeparatorOnlyBetweenTwoCheckedCommands)
{
    CUserBarEditList list;
    // Items: 32812, [32822], 32823, |, [32827], [32826], 33059, [33116]
    list.Build(kBarsPalette, {32822, 0, 32827, 32826, 33116});
    ASSERT_EQ(list.Count(), 8);
    // A separator may go above a checked command when the nearest checked row above it is a
    // command too. Row 7 passes over the unchecked row 6 and finds row 5, while row 4 finds the
    // separator on row 3. This keeps a separator from being added at the front of the bar or next
    // to another one.
    struct Case {
        int item;
        BOOL insert;
        BOOL remove;
    } cases[] = {
        {0, FALSE, FALSE},  // first item, unchecked
        {1, FALSE, FALSE},  // checked, but no checked command above
        {2, FALSE, FALSE},  // unchecked
        {3, FALSE, TRUE},   // a separator item
        {4, FALSE, FALSE},  // a separator right above
        {5, TRUE, FALSE},   // checked command right above
        {7, TRUE, FALSE},   // an unchecked command between is passed over
        {-1, FALSE, FALSE}, // nothing selected
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.CanInsertSeparator(c.item), c.insert) << c.item;
        EXPECT_EQ(list.CanDeleteSeparator(c.item), c.remove) << c.item;
    }
    // Inserting above item 5 (bar index 3) makes a checked separator item.
    EXPECT_EQ(list.InsertSeparatorAbove(5), 3);
    EXPECT_TRUE(list.IsSeparator(5));
    EXPECT_EQ(list.Position(6), 4);
    // Removing returns the bar index the separator had, so the caller can delete the same button.
    // Row 5 is then 32826 again, which is why the second call finds no separator and returns -1.
    EXPECT_EQ(list.RemoveSeparator(5), 3);
    EXPECT_EQ(list.RemoveSeparator(5), -1) << "not a separator";
}

// ---- the style bar's rules ----

TEST(ToolBarControls, WidthsFollowTheScaleAndTheLanguage)
{
    // Scaled widths are cut to whole pixels, not rounded: 165 x 1.5 is 247.5 and gives 247, and
    // 165 x 1.25 is 206.25 and gives 206. The language changes the base width of the width and
    // phase combos, 100 and 56 against 104 and 78. The cross-point combo has one width per
    // language and takes no scale.
    struct Case {
        double s;
        BOOL japanese;
        int color, style, width, phase, cross;
    } cases[] = {
        {1.0, TRUE, 140, 165, 100, 56, 75},
        {1.0, FALSE, 140, 165, 104, 78, 90},
        {1.25, TRUE, 175, 206, 125, 70, 75},
        {1.5, FALSE, 210, 247, 156, 117, 90},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CToolBarControls::ColorComboWidth(c.s), c.color) << c.s;
        EXPECT_EQ(CToolBarControls::StyleComboWidth(c.s), c.style) << c.s;
        EXPECT_EQ(CToolBarControls::WidthComboWidth(c.s, c.japanese), c.width) << c.s;
        EXPECT_EQ(CToolBarControls::PhaseComboWidth(c.s, c.japanese), c.phase) << c.s;
        EXPECT_EQ(CToolBarControls::CrossPointComboWidth(c.japanese), c.cross) << c.s;
    }
}

TEST(ToolBarControls, ShortStyleListAndKeptIndices)
{
    // The short list folds pairs of the full list together: 3 and 4 become 3, 5 and 6 become 4, 7
    // and 8 become 5. Index 9 passes through unchanged.
    const int expected[] = {0, 1, 2, 3, 3, 4, 4, 5, 5, 9};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(CToolBarControls::ShortStyleIndex(i), expected[i]) << i;

    // -7 is a value no list index can have, so any write to it shows. The return value says
    // whether the index is to be applied, and the last argument receives the index whenever
    // keeping is on, even for 0, where the result is FALSE.
    int remembered = -7;
    EXPECT_FALSE(CToolBarControls::RestoreIndex(FALSE, 4, remembered));
    EXPECT_EQ(remembered, -7) << "without KEEP nothing is taken";
    EXPECT_FALSE(CToolBarControls::RestoreIndex(TRUE, 0, remembered));
    EXPECT_EQ(remembered, 0) << "by layer is remembered but stays by layer";
    EXPECT_TRUE(CToolBarControls::RestoreIndex(TRUE, 4, remembered));
    EXPECT_EQ(remembered, 4);
}

TEST(ToolBarControls, CrossPointShapesGoToThePhaseOfTheCommandsGroup)
{
    struct Case {
        int type, kind, phase;
        BOOL start;
        int shape;
        int group;
    } cases[] = {
        {12, 1, 2, TRUE, 3, 1},   // power line
        {12, 2, 3, FALSE, 4, 2},  // L-shaped OR
        {12, 3, 1, TRUE, 2, 2},   // U-shaped OR
        {12, 0, 4, FALSE, 1, 0},  // connect line
        {5, 1, 2, TRUE, 4, 0},    // not a circuit command
    };
    for (const Case& c : cases) {
        CProgramSettings::PhaseLines lines;
        const CProgramSettings::PhaseLines before = lines;
        // The kind counts only for type 12: kind 1 gives group 1, kinds 2 and 3 give group 2, kind
        // 0 gives group 0. Type 5 with kind 1 still falls to group 0.
        const int group = CToolBarControls::CrossPointGroup(c.type, c.kind);
        EXPECT_EQ(group, c.group);
        CToolBarControls::StoreCrossPointShape(lines, group, c.phase, c.start, c.shape);
        // Phases count from 1 and the shape tables from 0, so phase 4 lands in the last of the
        // four elements.
        const int n = c.phase - 1;
        const int* table = group == 1 ? (c.start ? lines.powerSShape : lines.powerEShape)
                           : group == 2 ? (c.start ? lines.orSShape : lines.orEShape)
                                        : (c.start ? lines.sShape : lines.eShape);
        EXPECT_EQ(table[n], c.shape);
        // Nothing else moved.
        int changed = 0;
        // Compares all six tables of four shapes with the copy taken before the call, so a shape
        // stored in the wrong group, end or phase is counted.
        for (int k = 0; k < 4; ++k)
            changed += (lines.sShape[k] != before.sShape[k]) + (lines.eShape[k] != before.eShape[k]) +
                       (lines.powerSShape[k] != before.powerSShape[k]) + (lines.powerEShape[k] != before.powerEShape[k]) +
                       (lines.orSShape[k] != before.orSShape[k]) + (lines.orEShape[k] != before.orEShape[k]);
        // Not exactly one, because the stored shape may equal the value that was there already,
        // and then nothing counts as changed.
        EXPECT_LE(changed, 1);
    }
    CProgramSettings::PhaseLines lines;
    const CProgramSettings::PhaseLines before = lines;
    // Phases 5 and 0 would index elements 4 and -1, both outside the four-element tables, so the
    // call must leave the whole structure as it was.
    CToolBarControls::StoreCrossPointShape(lines, 0, 5, TRUE, 2);
    CToolBarControls::StoreCrossPointShape(lines, 0, 0, TRUE, 2);
    EXPECT_EQ(0, std::memcmp(&lines, &before, sizeof lines)) << "a phase outside 1-4 writes nothing";
}

// ---- bars in a frame ----

namespace {

// A frame over a program folder, registry and user-bar file of its own.
class BarsFrame : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so each test starts with its own
    // folder, without a registry file or a user-bar file from another test.
    KvScratchFolder home;
    // The values are copied into strings because the pointer from getenv may not survive the
    // setenv calls. The flags keep a variable that was unset apart from one that was set to
    // nothing, so that TearDown can unset it again.
    std::string savedHome, savedRegistry;
    bool hadHome = false, hadRegistry = false;
    CString savedUserBar;

    void SetUp() override
    {
        if (const char* h = std::getenv("KORVANE_HOME")) {
            hadHome = true;
            savedHome = h;
        }
        if (const char* r = std::getenv("KORVANE_REGISTRY")) {
            hadRegistry = true;
            savedRegistry = r;
        }
        setenv("KORVANE_HOME", home.path.c_str(), 1);
        setenv("KORVANE_REGISTRY", home.Native("registry").c_str(), 1);
        // The reload has to follow the environment changes, so that the registry is taken from
        // this test's folder and not from what was loaded before.
        KvRegistryReload();
        KvSetApplicationModule(L"KorvaneG");
        savedUserBar = TheAppSettingValues().utbPathName;
        // The settings object outlives the test, so the old path is saved first. The new file does
        // not exist yet: a frame made without writing it first starts with the default buttons.
        TheAppSettingValues().utbPathName = home.File("bars.udb");
    }
    void TearDown() override
    {
        TheAppSettingValues().utbPathName = savedUserBar;
        KvSetApplicationModule(nullptr);
        if (hadHome)
            setenv("KORVANE_HOME", savedHome.c_str(), 1);
        else
            unsetenv("KORVANE_HOME");
        if (hadRegistry)
            setenv("KORVANE_REGISTRY", savedRegistry.c_str(), 1);
        else
            unsetenv("KORVANE_REGISTRY");
        // Reloaded after the variables are back, so the next test in this process does not go on
        // with the registry of this folder.
        KvRegistryReload();
    }
    // Loads the saved layout before the window is made, and returns null when the window cannot be
    // made. The tests end the frame with DestroyWindow and do not delete it, as an MFC frame
    // deletes itself once its window is gone. A CWinApp must exist first, which is why the tests
    // declare one before calling this.
    static CMainFrame* MakeFrame()
    {
        auto* frame = new CMainFrame;
        frame->LoadFrameLayout();
        if (!frame->LoadFrame(751, WS_OVERLAPPEDWINDOW)) {
            delete frame;
            return nullptr;
        }
        return frame;
    }
};

// A plain frame for one bar.
struct BarsHostFrame {
    CFrameWnd* frame = new CFrameWnd;
    BarsHostFrame()
    {
        frame->Create(nullptr, L"Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600));
        frame->EnableDocking(CBRS_ALIGN_ANY);
    }
    // The window may already be gone by this time, so it is destroyed only if its handle is still
    // valid. The frame object is on the heap for the same reason as the main frame: its window's
    // end is its own end.
    ~BarsHostFrame()
    {
        if (::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
    }
};

}  // namespace

TEST_F(BarsFrame, TheFrameMakesItsFifteenToolBarsAndTheDockingShells)
{
    CWinApp app(L"KvBarsTest");
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CMainFrameBars* bars = frame->Bars();
    ASSERT_NE(bars, nullptr);
    // Entry i of the table and ToolBarAt(i) have to describe the same bar; the ids compared below
    // catch a table whose order no longer matches the members.
    for (int i = 0; i < 15; ++i) {
        const KvToolBarSpec& spec = CMainFrameBars::kToolBars[i];
        CToolBarEx* bar = bars->ToolBarAt(i);
        ASSERT_NE(bar->GetSafeHwnd(), nullptr) << spec.id;
        EXPECT_EQ(static_cast<UINT>(bar->GetDlgCtrlID()), spec.id);
        EXPECT_GT(bar->GetCount(), 0) << spec.id;
        EXPECT_EQ(bar->IsVisible(), spec.shown) << spec.id;
        EXPECT_NE(bar->GetBarStyle() & CBRS_TOOLTIPS, 0u) << spec.id;
        EXPECT_EQ(bar->m_dwDockStyle, spec.docking) << spec.id;
        CString caption, text;
        bar->GetWindowText(text);
        caption.LoadString(spec.caption);
        // This bar is not held to its resource caption. The user bar's text is compared separately
        // below, with the file name added.
        if (spec.id != 33354) {
            EXPECT_EQ(text, caption) << spec.id;
        }
    }
    CString text;
    bars->m_wndUserBar.GetWindowText(text);
    EXPECT_EQ(text, CString(L"User Bar-bars.udb"));
    EXPECT_TRUE(bars->m_wndIntersectionBar.IsFloating());
    EXPECT_TRUE(bars->m_wndProjectBar.IsVisible());
    EXPECT_TRUE(bars->m_wndSymbolBar.IsVisible()) << "the symbol bar is shown at start";
    EXPECT_FALSE(bars->m_wndSnapBar.IsVisible());
    // With 78 entries the valid palette indices run from 0 to 77, so the two lookups below hit
    // both ends, and an unknown id gives -1.
    EXPECT_EQ(bars->m_nPaletteCount, 78);
    EXPECT_EQ(bars->FindPaletteIndex(32812), 0);
    EXPECT_EQ(bars->FindPaletteIndex(33573), 77);
    EXPECT_EQ(bars->FindPaletteIndex(12345), -1);

    // Bars placed beside each other share a row: the layer bar after the main bar.
    frame->ShowControlBar(&bars->m_wndLayerBar, TRUE, FALSE);
    CRect main, layer;
    bars->m_wndMainBar.GetWindowRect(&main);
    bars->m_wndLayerBar.GetWindowRect(&layer);
    EXPECT_EQ(main.top, layer.top);
    // One pixel of overlap is allowed between the neighbours' borders.
    EXPECT_GE(layer.left, main.right - 1);

    // The controls sit in their slots: the layer combo on slot 2.
    CRect slot, combo;
    bars->m_wndLayerBar.GetItemRect(2, &slot);
    EXPECT_EQ(bars->m_wndLayerBar.GetItemID(2), static_cast<UINT>(IDC_LAYER_COMBO));
    bars->m_controls.m_wndLayerCombo.GetWindowRect(&combo);
    // The slot's rectangle is in the bar's client coordinates and the combo's is in screen
    // coordinates, so one must be converted before they can be compared.
    bars->m_wndLayerBar.ScreenToClient(&combo);
    EXPECT_EQ(combo.left, slot.left);
    EXPECT_EQ(combo.top, slot.top + 1);
    // The count-up bar: check boxes on 0, 1, 2, 5, 8, 9, 11, its buttons on 3 and 6.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(bars->m_wndCountupBar.GetItemID(CToolBarControls::kCountupSlots[i]), CToolBarControls::kCountupIds[i]);
    EXPECT_EQ(bars->m_wndCountupBar.GetItemID(3), 33201u);
    EXPECT_EQ(bars->m_wndCountupBar.GetItemID(6), 33829u);
    // The circuit bar: Electric Commands and its separator, the four
    // connect-line buttons, then the phase combo.
    CToolBarEx& circuit = bars->m_wndCircuitBar;
    EXPECT_EQ(circuit.GetItemID(0), 33055u);
    EXPECT_EQ(circuit.GetItemID(2), 33056u);
    EXPECT_EQ(circuit.GetItemID(5), 33091u);
    EXPECT_EQ(circuit.GetItemID(6), static_cast<UINT>(IDC_PHASE_COMBO));
    circuit.GetItemRect(6, &slot);
    bars->m_controls.m_wndPhaseCombo.GetWindowRect(&combo);
    circuit.ScreenToClient(&combo);
    EXPECT_EQ(combo.left, slot.left);
    EXPECT_EQ(combo.top, slot.top + 1);
    frame->DestroyWindow();
}

TEST_F(BarsFrame, UserBarFileIsWrittenWithTheDefaultsOnlyWhenItCannotBeRead)
{
    CWinApp app(L"KvBarsTest");
    {
        CMainFrame* frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        const std::vector<UINT> defaults = DefaultUserBarIds();
        EXPECT_EQ(frame->Bars()->m_wndUserBar.GetButtonIds(), defaults);
        // The file did not exist before the frame, so its bytes show that the defaults were saved
        // during creation, four bytes for each id, separators included.
        const std::vector<unsigned char> bytes = BarsFileBytes(home.Native("bars.udb"));
        EXPECT_EQ(bytes.size(), defaults.size() * 4);
        frame->DestroyWindow();
    }
    {
        // An empty file is an empty bar, not the defaults.
        std::ofstream(home.Native("bars.udb"), std::ios::binary | std::ios::trunc);
        CMainFrame* frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->Bars()->m_wndUserBar.GetCount(), 0);
        EXPECT_TRUE(BarsFileBytes(home.Native("bars.udb")).empty());

        // Another file name: it starts with the defaults, written at once.
        frame->Bars()->SwitchUserBarFile(home.File("other.udb"));
        EXPECT_EQ(frame->Bars()->m_wndUserBar.GetButtonIds(), DefaultUserBarIds());
        EXPECT_EQ(BarsFileBytes(home.Native("other.udb")).size(), DefaultUserBarIds().size() * 4);
        CString text;
        frame->Bars()->m_wndUserBar.GetWindowText(text);
        EXPECT_EQ(text, CString(L"User Bar-other.udb"));
        frame->DestroyWindow();
    }
}

TEST_F(BarsFrame, UserBarWrapsIntoColumnsWhenItFloats)
{
    // Twelve entries with a separator at index 4 and several commands twice, which the bar takes
    // as they stand. The separator sits where the first wrap falls, so it has to count as a cell
    // like a button.
    BarsWriteIds(home.Native("bars.udb"), {32822, 32823, 32827, 32826, 0, 33059, 32812, 32822, 32823, 32827, 32826, 33116});
    CWinApp app(L"KvBarsTest");
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CUserToolBar& bar = frame->Bars()->m_wndUserBar;
    ASSERT_EQ(bar.GetCount(), 12);
    // A column is 23 wide and the remainder is dropped: 122 / 23 gives 5 columns with 7 left over.
    bar.m_nMRUWidth = 5 * 23 + 7;
    EXPECT_EQ(bar.ColumnsFromWidth(), 5);
    bar.SetColumns(5);
    // With five columns the wrap flag sits on the last button of each full row, indices 4 and 9.
    // Index 11 ends the third row, which is not full, and carries no flag.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ((bar.GetButtonStyle(i) & TBBS_WRAPPED) != 0, i == 4 || i == 9) << i;
    // Narrower than one column, so the division gives 0 and the result must be held at 1. Setting
    // one column then brings the remembered width up to 23.
    bar.m_nMRUWidth = 22;
    EXPECT_EQ(bar.ColumnsFromWidth(), 1);
    bar.SetColumns(1);
    EXPECT_EQ(bar.m_nMRUWidth, 23);
    for (int i = 0; i < 12; ++i)
        EXPECT_NE(bar.GetButtonStyle(i) & TBBS_WRAPPED, 0u) << i;
    frame->DestroyWindow();
}

TEST_F(BarsFrame, TheEditorChangesTheBarAtOnceAndTheFileWhenItCloses)
{
    BarsWriteIds(home.Native("bars.udb"), {0, 0, 32822});
    CWinApp app(L"KvBarsTest");
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CMainFrameBars* bars = frame->Bars();
    ASSERT_EQ(bars->m_wndUserBar.GetButtonIds(), (std::vector<UINT>{0, 0, 32822}));

    CScriptedUser user;
    // The script has to be in place before the command is sent, because the modal dialog runs
    // inside that SendMessage. It captures by reference, which works since the test is still
    // waiting in the call. A failed ASSERT in here returns from the lambda, not from the test.
    user.OnDialog(IDD_EDIT_USERBAR, [&](CDialogDriver& d) {
        auto* dialog = dynamic_cast<CEditUserbarDialog*>(d.Dialog());
        ASSERT_NE(dialog, nullptr);
        CCheckListBoxEx& list = dialog->m_list;
        // Both separators are listed, checked, above Straight Line.
        EXPECT_EQ(list.GetItemData(1), 0u);
        EXPECT_EQ(list.GetItemData(2), 0u);
        EXPECT_EQ(list.GetItemData(3), 32822u);
        EXPECT_EQ(list.GetCheck(1), 1);
        EXPECT_EQ(list.GetCheck(3), 1);
        EXPECT_FALSE(d.IsVisible(IDC_USERBAR_SHOW_TEXT));
        // Check Box (bar index 3: after everything checked).
        int box = -1;
        // The row is looked up by its command, since the frame's palette is much longer than the
        // one used in the list tests. It must lie below Straight Line on row 3, or the button
        // would not be added at the end of the bar.
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetItemData(i) == 32827u)
                box = i;
        ASSERT_GT(box, 3);
        list.SetCurSel(box);
        list.FlipCheckCondition(box);
        EXPECT_EQ(bars->m_wndUserBar.GetButtonIds(), (std::vector<UINT>{0, 0, 32822, 32827}));
        // Selecting a row from code sends no selection message, so the buttons' states have to be
        // brought up to date by hand.
        dialog->UpdateButtons();
        EXPECT_TRUE(d.IsEnabled(IDC_USERBAR_INSERT_SEPARATOR));
        EXPECT_FALSE(d.IsEnabled(IDC_USERBAR_DELETE_SEPARATOR));
        EXPECT_TRUE(d.Click(IDC_USERBAR_INSERT_SEPARATOR));
        EXPECT_EQ(bars->m_wndUserBar.GetButtonIds(), (std::vector<UINT>{0, 0, 32822, 0, 32827}));
        EXPECT_FALSE(d.IsEnabled(IDC_USERBAR_INSERT_SEPARATOR));
        // The second of the first two separators goes; later edits still hit their buttons.
        list.SetCurSel(2);
        dialog->UpdateButtons();
        EXPECT_TRUE(d.IsEnabled(IDC_USERBAR_DELETE_SEPARATOR));
        EXPECT_TRUE(d.Click(IDC_USERBAR_DELETE_SEPARATOR));
        EXPECT_EQ(bars->m_wndUserBar.GetButtonIds(), (std::vector<UINT>{0, 32822, 0, 32827}));
        list.SetCurSel(2);
        list.FlipCheckCondition(2);  // Straight Line off
        EXPECT_EQ(bars->m_wndUserBar.GetButtonIds(), (std::vector<UINT>{0, 0, 32827}));
        d.Click(IDOK);
    });
    // Returns after the dialog has closed, so the script has run to its end and the file can be
    // read. The result is two separators and 32827, which is 3B 80 in the file.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_USER_BAR, 0), 0);
    const std::vector<unsigned char> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0x3B, 0x80, 0, 0};
    EXPECT_EQ(BarsFileBytes(home.Native("bars.udb")), expected);
    frame->DestroyWindow();
}

TEST_F(BarsFrame, StyleBarMessagesSetAndReadTheControls)
{
    CWinApp app(L"KvBarsTest");
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CToolBarControls& c = frame->Bars()->m_controls;

    // A colour the list lacks: "Others" (the last item) takes it.
    const int others = c.m_wndColorCombo.GetCount() - 1;
    ASSERT_GT(others, 1);
    EXPECT_EQ(frame->SendMessage(FM_SETCOLOR, RGB(1, 2, 3), 0), 1);
    EXPECT_EQ(frame->SendMessage(FM_GETCOLORINDEX), others);
    EXPECT_EQ(static_cast<COLORREF>(c.m_wndColorCombo.GetItemData(others)), RGB(1, 2, 3));
    EXPECT_EQ(c.m_nColorIndex, others);
    // The second parameter says how the first is read: 0 for a colour value, 1 for a list index.
    // For -1 the selection is cleared, and reading the index gives -1 as well.
    frame->SendMessage(FM_SETCOLOR, 1, 1);
    EXPECT_EQ(frame->SendMessage(FM_GETCOLORINDEX), 1);
    frame->SendMessage(FM_SETCOLOR, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(frame->SendMessage(FM_GETCOLORINDEX), -1);

    // Sizes and angles: a missing value is inserted in order, then found.
    const double size = 12.5;
    // The value is passed by address, which holds because SendMessage returns before the local
    // goes away. Here the second parameter means the opposite of the colour message: 1 marks a
    // value and 0 an index. The result is the new row's index, -1 when the value was already
    // listed, and -2 when an index has no row.
    const LRESULT inserted = frame->SendMessage(FM_SETTEXTSIZE, reinterpret_cast<WPARAM>(&size), 1);
    ASSERT_GE(inserted, 0);
    CString text;
    c.m_wndSizeCombo.GetLBText(static_cast<int>(inserted), text);
    EXPECT_EQ(text, CString(L"12.5"));
    // The neighbours 10 and 20 show that the new size was put in by its numeric order and not at
    // the end.
    c.m_wndSizeCombo.GetLBText(static_cast<int>(inserted) - 1, text);
    EXPECT_EQ(text, CString(L"10"));
    c.m_wndSizeCombo.GetLBText(static_cast<int>(inserted) + 1, text);
    EXPECT_EQ(text, CString(L"20"));
    EXPECT_EQ(frame->SendMessage(FM_SETTEXTSIZE, reinterpret_cast<WPARAM>(&size), 1), -1);
    EXPECT_EQ(frame->SendMessage(FM_GETSIZEINDEX), inserted);
    const double angle = 30;
    EXPECT_EQ(frame->SendMessage(FM_SETTEXTANGLE, reinterpret_cast<WPARAM>(&angle), 1), -1);
    c.m_wndAngleCombo.GetLBText(static_cast<int>(frame->SendMessage(FM_GETANGLEINDEX)), text);
    // The list stores the angle with the character FF9F behind the number, so a plain comparison
    // with 30 would not match.
    EXPECT_EQ(text, CString(L"30\xFF9F"));
    EXPECT_EQ(frame->SendMessage(FM_SETTEXTSIZE, 9999, 0), -2) << "no such item";

    // Style and width indices are remembered.
    EXPECT_EQ(frame->SendMessage(FM_SETSTYLEINDEX, 6), 1);
    // The short list would have folded 6 to 4, so getting 6 back shows that the index is used
    // unfolded here.
    EXPECT_EQ(frame->SendMessage(FM_GETSTYLEINDEX), 6) << "the full list on this platform class";
    EXPECT_EQ(frame->SendMessage(FM_SETWIDTHINDEX, 2), 1);
    EXPECT_EQ(c.m_nWidthIndex, 2);
    EXPECT_EQ(frame->SendMessage(FM_GETWIDTHINDEX), 2);
    EXPECT_EQ(frame->SendMessage(FM_SETTEXTORIGIN, 4), 1);
    EXPECT_EQ(frame->SendMessage(FM_GETORIGININDEX), 4);
    EXPECT_EQ(frame->SendMessage(FM_SETFONT, reinterpret_cast<WPARAM>(L"No Such Face"), 1), 0);
    EXPECT_EQ(frame->SendMessage(FM_HASFONTFACE, reinterpret_cast<WPARAM>(L"No Such Face")), 0);

    // The intersection bar's visibility.
    EXPECT_EQ(frame->SendMessage(FM_ISINTERSECTIONBARVISIBLE), 0);
    frame->SendMessage(FM_SHOWINTERSECTIONBAR, 1);
    // Lays the frame out before asking, so the answer does not depend on a show that is still
    // pending.
    frame->RecalcLayout();
    EXPECT_EQ(frame->SendMessage(FM_ISINTERSECTIONBARVISIBLE), 1);

    // A start-shape pick with no command running writes the "other" group of the phase.
    CProgramSettings& settings = TheProgramSettings();
    // The program settings are shared by the whole process, so the lines and the phase are saved
    // here and put back below. Phase 2 is element 1 of the tables.
    const CProgramSettings::PhaseLines before = settings.phaseLines;
    const int phase = settings.circuit.phase;
    settings.circuit.phase = 2;
    c.m_wndCrossPointCombo1.SetCurSel(3);
    // SetCurSel sends no notification, so the message is sent by hand. The combo's handle in it
    // tells the frame which of the two, start or end, was changed.
    frame->SendMessage(FM_CROSSPOINTCHANGED, reinterpret_cast<WPARAM>(c.m_wndCrossPointCombo1.GetSafeHwnd()));
    EXPECT_EQ(settings.phaseLines.sShape[1], 3);
    // The end combo's own selection change (as its bar hears it) reaches the
    // frame through the combo; it carries the shape pictures.
    CWnd* mainBefore = app.m_pMainWnd;
    // No InitInstance runs in a test, so the frame is named as the main window by hand. The old
    // value goes back before the frame is destroyed, so that the app does not keep a pointer to
    // it.
    app.m_pMainWnd = frame;
    EXPECT_EQ(c.m_wndCrossPointCombo2.GetCount(), 5);
    EXPECT_NE(c.m_wndCrossPointCombo2.GetImageList(), nullptr);
    c.m_wndCrossPointCombo2.SetCurSel(4);
    c.m_wndCrossPointCombo2.GetParent()->SendMessage(
        WM_COMMAND, MAKEWPARAM(c.m_wndCrossPointCombo2.GetDlgCtrlID(), CBN_SELCHANGE),
        reinterpret_cast<LPARAM>(c.m_wndCrossPointCombo2.GetSafeHwnd()));
    EXPECT_EQ(settings.phaseLines.eShape[1], 4);
    app.m_pMainWnd = mainBefore;
    settings.phaseLines = before;
    settings.circuit.phase = phase;

    // The remembered indices go to the profile when the frame goes.
    frame->DestroyWindow();
    // Read after DestroyWindow, because the indices are saved as the frame goes. The default of -1
    // tells a value that was never written from a stored one.
    EXPECT_EQ(app.GetProfileInt(L"STYLE", L"WIDTH", -1), 2);
    EXPECT_EQ(app.GetProfileInt(L"STYLE", L"STYLE", -1), 6);
}

TEST_F(BarsFrame, KeptStyleIsRestoredUnlessItIsByLayer)
{
    CProgramSettings& settings = TheProgramSettings();
    const int keep = settings.style.keep;
    settings.style.keep = 1;
    CWinApp app(L"KvBarsTest");
    // The profile and the entity flags must be set before the frame is made, since the restore
    // happens during its creation. Colour 0 means by layer, while 2 and 3 are real choices.
    app.WriteProfileInt(L"STYLE", L"COLOR", 0);
    app.WriteProfileInt(L"STYLE", L"STYLE", 2);
    app.WriteProfileInt(L"STYLE", L"WIDTH", 3);
    CEntity::SetCurrentColorByLayer(TRUE);
    CEntity::SetCurrentLstByLayer(TRUE);
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CToolBarControls& c = frame->Bars()->m_controls;
    EXPECT_EQ(c.m_nColorIndex, 0);
    EXPECT_EQ(c.m_wndColorCombo.GetCurSel(), 0) << "by layer";
    EXPECT_EQ(c.m_nStyleIndex, 2);
    EXPECT_EQ(c.m_wndStyleCombo.GetCurSel(), 2);
    EXPECT_EQ(c.m_wndWidthCombo.GetCurSel(), 3);
    // Both flags were set to TRUE before the frame. Colour 0 is remembered without being applied,
    // so its flag stays, while style 2 is applied and clears the line style's flag.
    EXPECT_TRUE(CEntity::GetCurrentColorByLayer()) << "colour 0 stays by layer";
    EXPECT_FALSE(CEntity::GetCurrentLstByLayer());
    frame->DestroyWindow();
    // The flag belongs to CEntity and not to the frame, so the cleared value would otherwise carry
    // over to later tests.
    CEntity::SetCurrentLstByLayer(TRUE);
    settings.style.keep = keep;
}

TEST_F(BarsFrame, LockedBarsLoseTheirGripperAndIgnorePressesBesideTheButtons)
{
    CWinApp app(L"KvBarsTest");
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CMainFrameBars* bars = frame->Bars();
    CToolBarEx& main = bars->m_wndMainBar;
    EXPECT_NE(main.GetBarStyle() & CBRS_GRIPPER, 0u) << "unlocked at start";
    frame->LockDockedBars(TRUE);
    EXPECT_EQ(main.GetBarStyle() & CBRS_GRIPPER, 0u);
    EXPECT_TRUE(bars->m_lockBars[0].IsLocked());
    // The floating intersection bar is left alone.
    EXPECT_FALSE(bars->m_lockBars[10].IsLocked());
    CRect window;
    // Taken after locking, because losing the gripper may itself change the bar's layout. What is
    // compared later is the effect of the press alone.
    main.GetWindowRect(&window);
    CRect client;
    main.GetClientRect(&client);
    // A press on the empty end of the bar is swallowed: no move starts.
    const LRESULT r = main.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 2, client.Height() / 2));
    EXPECT_EQ(r, 0);
    main.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.right - 2, client.Height() / 2));
    CRect after;
    main.GetWindowRect(&after);
    EXPECT_EQ(after, window);
    frame->LockDockedBars(FALSE);
    EXPECT_NE(main.GetBarStyle() & CBRS_GRIPPER, 0u);
    frame->DestroyWindow();
}

TEST_F(BarsFrame, SnapBarShowsAndHidesFollowTheFlag)
{
    CWinApp app(L"KvBarsTest");
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CMainFrameBars* bars = frame->Bars();
    CString caption;
    bars->m_wndSnapBar.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Snap"));
    // Still hidden after creation: the first tick moves the flag.
    CMainFrameBars::s_nSnapBarShown = 1;
    frame->SendMessage(WM_TIMER, 3);
    EXPECT_EQ(CMainFrameBars::s_nSnapBarShown, 0);
    frame->SendMessage(WM_TIMER, 3);
    EXPECT_EQ(CMainFrameBars::s_nSnapBarShown, 0);
    // Shown, the bar tells the frame.
    frame->ShowControlBar(&bars->m_wndSnapBar, TRUE, FALSE);
    // No timer message is sent in between, so the change has to come from showing the bar itself.
    EXPECT_EQ(CMainFrameBars::s_nSnapBarShown, 1);
    frame->ShowControlBar(&bars->m_wndSnapBar, FALSE, FALSE);
    EXPECT_EQ(CMainFrameBars::s_nSnapBarShown, 0);
    // The flag is static and outlives the frame, so the test does not leave behind the 0 from
    // hiding the bar.
    CMainFrameBars::s_nSnapBarShown = 1;
    frame->DestroyWindow();
}

TEST(SnapBar, LayoutPutsTheButtonsInOneRowAndSizesItsFrames)
{
    CWinApp app(L"KvSnapTest");
    // This test does not use the fixture, so it sets the module itself and clears it at the end;
    // the bar's dialog template is created after it.
    KvSetApplicationModule(L"KorvaneG");
    // The order of these locals matters: they are destroyed in reverse, first the separators and
    // buttons, then the bar, then the frame that holds it.
    BarsHostFrame host;
    CButtonsBar bar;
    ASSERT_TRUE(bar.Create(host.frame, IDD_SNAPBAR, WS_VISIBLE | CBRS_TOP, 32937));
    // Each window object must keep its address while its handle exists. With pointers, a growing
    // vector moves the pointers and not the objects.
    std::vector<std::unique_ptr<CButton>> buttons;
    for (int i = 0; i < CButtonsBar::kRowCount; ++i) {
        const UINT id = CButtonsBar::kRowOrder[i];
        // A 0 in the row order marks a place without a button, so there is nothing to create for
        // it.
        if (id == 0)
            continue;
        buttons.push_back(std::make_unique<CButton>());
        ASSERT_TRUE(buttons.back()->Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHLIKE, CRect(0, 0, 16, 16), &bar, id));
    }
    std::vector<std::unique_ptr<CWnd>> separators;
    for (UINT k = 0; k < 4; ++k) {
        separators.push_back(std::make_unique<CWnd>());
        ASSERT_TRUE(separators.back()->Create(L"Static", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 2, 16), &bar,
                                              CButtonsBar::IDC_SNAP_SEPARATOR1 + k));
    }
    bar.MoveWindow(0, 0, 100, 30);
    // Floating gives the bar a small frame as its parent, and that is the window the layout has to
    // fit to the row. The 100 x 30 size set before is deliberately not the final one.
    host.frame->FloatControlBar(&bar, CPoint(300, 300));
    bar.LayoutButtons();
    const auto x = [&bar](UINT id) {
        CRect r;
        bar.GetDlgItem(id)->GetWindowRect(&r);
        bar.ScreenToClient(&r);
        EXPECT_EQ(r.top, 5) << id;
        return r.left;
    };
    // Buttons are 16 wide and touch each other. A separator is 2 wide with 2 pixels on either
    // side, so 32909 at 5 ends at 21, the separator stands at 23 and the next button at 27. Two
    // buttons are thus 16 apart, or 22 with a separator between them.
    struct Case {
        UINT id;
        int left;
    } cases[] = {
        {32909, 5},  {CButtonsBar::IDC_SNAP_SEPARATOR1, 23}, {33288, 27}, {32908, 43}, {32907, 59},
        {CButtonsBar::IDC_SNAP_SEPARATOR1 + 1, 77}, {32896, 81}, {32895, 97}, {CButtonsBar::IDC_SNAP_SEPARATOR1 + 2, 115},
        {33708, 119}, {32905, 135}, {33728, 151}, {32892, 167}, {32891, 183}, {32890, 199}, {32889, 215}, {CButtonsBar::IDC_SNAP_SEPARATOR1 + 3, 233}, {32901, 237},
    };
    for (const Case& c : cases)
        EXPECT_EQ(x(c.id), c.left) << c.id;
    // The bar's parent holds the content: 237 + 16 + 2 wide, 16 + 7 high.
    CRect parent;
    bar.GetParent()->GetWindowRect(&parent);
    EXPECT_EQ(parent.Width(), 255);
    EXPECT_EQ(parent.Height(), 23);
    KvSetApplicationModule(nullptr);
}

TEST_F(BarsFrame, ShowsTheFrameWithItsBars)
{
    CWinApp app(L"KvBarsTest");
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CMainFrameBars* bars = frame->Bars();
    // Every bar a user may turn on, shown together.
    for (CToolBarEx* bar : {static_cast<CToolBarEx*>(&bars->m_wndCommandBar), &bars->m_wndLayerBar, &bars->m_wndStyleBar,
                            &bars->m_wndFontBar, &bars->m_wndCircuitBar, &bars->m_wndCountupBar,
                            static_cast<CToolBarEx*>(&bars->m_wndUserBar)})
        frame->ShowControlBar(bar, TRUE, FALSE);
    frame->MoveWindow(0, 0, 1280, 900);
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    frame->UpdateWindow();
    CScriptedUser::Pump();
    EXPECT_TRUE(bars->m_wndStyleBar.IsVisible());
    // The frame's lent combos stay out of sight.
    EXPECT_FALSE(frame->TextEntryCombo().IsWindowVisible());
    EXPECT_FALSE(frame->AttributeHistoryCombo().IsWindowVisible());
    EXPECT_FALSE(frame->PartsNameCombo().IsWindowVisible());
    // Set to a number of milliseconds, the variable keeps the window on screen so that a person
    // can look at it. Unset, the test does not wait, and text that is not a number counts as 0.
    if (const char* hold = std::getenv("KV_BARS_HOLD_MS")) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(hold));
        while (std::chrono::steady_clock::now() < until) {
            // Messages are handled during the wait too, or the window would stop painting and
            // responding.
            CScriptedUser::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    frame->DestroyWindow();
}

TEST_F(BarsFrame, KeptLayerIsRestoredOnlyWhenItIsNotTheFirst)
{
    CProgramSettings& settings = TheProgramSettings();
    const int keep = settings.layer.keep;
    settings.layer.keep = 1;
    CWinApp app(L"KvBarsTest");
    struct Case {
        int saved;
        int combo;
    } cases[] = {{0, 0}, {7, 7}};
    for (const Case& c : cases) {
        app.WriteProfileInt(L"LAYER", L"INDEX", c.saved);
        // Layer 3 matches neither case, so the 0 or 7 found after creation must have been set by
        // the frame and cannot be left over from before.
        CEntity::SetCurrentLayer(3);
        CMainFrame* frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->Bars()->m_controls.m_wndLayerCombo.GetCurSel(), c.combo);
        EXPECT_EQ(frame->SendMessage(FM_GETLAYERINDEX), c.combo);
        // The frame's own index, the combo and the current layer have to agree, because each is
        // read separately.
        EXPECT_EQ(frame->m_nCurrentLayerIndex, c.saved);
        // The restore leaves index 0 alone, but the layer command the frame
        // sends after the style bar makes the combo's layer current.
        EXPECT_EQ(CEntity::GetCurrentLayer(), c.saved);
        frame->DestroyWindow();
    }
    settings.layer.keep = keep;
}

TEST_F(BarsFrame, LargeScreensTakeTheSecondPictureSet)
{
    struct LargeShell : CAppShell {
        double GetScreenScale() const override { return 1.5; }
    } shell;
    // The shell has to be in place before the frame is made, because the picture size and the
    // combo widths are chosen during creation.
    KvSetAppShell(&shell);
    CWinApp app(L"KvBarsTest");
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CMainFrameBars* bars = frame->Bars();
    EXPECT_EQ(bars->m_wndMainBar.m_sizeImage, CSize(24, 23));
    EXPECT_EQ(bars->m_wndUserBar.m_sizeImage, CSize(24, 23));
    // The larger pictures change the size of the buttons but must not change which buttons the bar
    // holds.
    EXPECT_EQ(bars->m_wndUserBar.GetButtonIds(), DefaultUserBarIds());
    // Scaled combos: 140 x 1.5 wide, and its slot 3 more.
    CRect slot;
    bars->m_wndStyleBar.GetItemRect(2, &slot);
    EXPECT_EQ(slot.Width(), 213);
    frame->DestroyWindow();
    // The shell is a local object, so the global pointer to it is cleared before it goes, and
    // after the frame that used it has been destroyed.
    KvSetAppShell(nullptr);
}
