// The drawing-settings sheet with its filter, leader-line and clipping
// pages, driven as the user drives them.
#include <gtest/gtest.h>

#include "outside/entcore/Entity.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Help.h"
#include "settings/DrawSetPreset.h"
#include "settings/DrawSetSheet.h"
#include "settings/ProgramSettings.h"
#include "settings/SelectionFilter.h"

#include <functional>

namespace {

// The same id names the sheet when it is constructed and tells the scripted user which dialog a
// script belongs to, so both uses must keep the same value.
constexpr UINT kParameterSheet = IDS_PARAMETER_SETTING;
// Zero-based positions of the pages in the sheet. They serve as tab index, as start page and as
// the remembered last page, so inserting a page shifts the constants after it.
constexpr int kFilterPage = 0;
constexpr int kTextPage = 1;
constexpr int kDimensionPage = 2;
constexpr int kArrowPage = 3;
constexpr int kCutoffPage = 4;
// Control ids on the filter page. The range box is a setting of its own: the All On button does
// not check it.
constexpr int kCompleteRange = 1196;
constexpr int kAllOn = 1198;
constexpr int kAllOff = 1199;

// A snapshot of CEntity's current arrow, balloon and flow values, which are static and so outlive
// a test. The initialiser lists in Now and in SetUp are positional; a new or moved field has to be
// changed in both, and in Set.
struct EntcoreArrow {
    double arrowSize, arrowTextSize, baloonR, baloonTextSize, flowTextSize;
    int arrowKind, flowKind;
    BOOL flowFill;
    static EntcoreArrow Now()
    {
        return {CEntity::GetCurrentArrowSize(),    CEntity::GetCurrentArrowTextSize(), CEntity::GetCurrentArrowBaloonR(),
                CEntity::GetCurrentBaloonTextSize(), CEntity::GetCurrentFlowTextSize(), CEntity::GetCurrentArrowKind(),
                CEntity::GetCurrentFlowKind(),      CEntity::GetCurrentFlowFill()};
    }
    void Set() const
    {
        CEntity::SetCurrentArrowSize(arrowSize);
        CEntity::SetCurrentArrowTextSize(arrowTextSize);
        CEntity::SetCurrentArrowBaloonR(baloonR);
        CEntity::SetCurrentBaloonTextSize(baloonTextSize);
        CEntity::SetCurrentFlowTextSize(flowTextSize);
        CEntity::SetCurrentArrowKind(arrowKind);
        CEntity::SetCurrentFlowKind(flowKind);
        CEntity::SetCurrentFlowFill(flowFill);
    }
};

// Fixture that gives the sheet known settings and puts the process-wide state back afterwards. A
// test sets TheProgramSettings or CEntity first, lets Run show the sheet modally while a script
// acts on it, and then checks what OK or Cancel left behind.
class DrawSetSheetTest : public ::testing::Test {
protected:
    // A member, so it is constructed before SetUp, which needs it for the registry key.
    CWinApp m_app{L"KorvaneG"};

    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        m_app.SetRegistryKey(L"Pavix");
        // The copies have to be taken before the defaults below overwrite the originals, or
        // TearDown would restore the test values.
        m_savedSettings = TheProgramSettings();
        m_savedArrow = EntcoreArrow::Now();
        TheProgramSettings() = CProgramSettings();
        SetStringOnlyFilter(FALSE);
        // The last active page is static, so without this a test would begin on the page where the
        // one before it ended.
        CDrawSetSheet::SetLastActivePage(0);
        // The values follow the field order: arrow size 25.8, arrow text size 100.4, three sizes
        // of 60, arrow kind 3, flow kind 0, filled. The fractions matter: the boxes show whole
        // numbers, so a needless write-back would turn 25.8 into 25 and be noticed.
        EntcoreArrow{25.8, 100.4, 60, 60, 60, 3, 0, TRUE}.Set();
    }
    void TearDown() override
    {
        TheProgramSettings() = m_savedSettings;
        m_savedArrow.Set();
        SetStringOnlyFilter(FALSE);
        KvSetResourceLanguage(0);
    }
    // Shows the sheet and runs the script while DoModal is blocking. The script has to close the
    // sheet itself, with OK or Cancel. Afterwards m_boxes holds the message boxes of this run,
    // replacing those of an earlier one.
    INT_PTR Run(std::function<void(CScriptedUser&, CDialogDriver&, CDrawSetSheet&)> script, UINT startPage = 0)
    {
        CScriptedUser user;
        CDrawSetSheet sheet(kParameterSheet, nullptr, startPage);
        // Registered before DoModal, which does not return until the sheet closes. Capturing the
        // locals by reference works because they all outlive that call.
        user.OnDialog(kParameterSheet, [&](CDialogDriver& d) { script(user, d, sheet); });
        const INT_PTR result = sheet.DoModal();
        CScriptedUser::Pump();
        // Copied out because the scripted user is destroyed when Run returns, while tests look at
        // the boxes afterwards.
        m_boxes = user.MessageBoxes();
        return result;
    }
    // ContinueModal turns FALSE once the dialog has been told to end, so a true result after a
    // click on OK means that the sheet refused to close.
    static bool Running(CDialogDriver& d) { return d.Dialog()->ContinueModal() != FALSE; }

    CProgramSettings m_savedSettings;
    EntcoreArrow m_savedArrow{};
    std::vector<CScriptedUser::MessageBoxShown> m_boxes;
};

// ---- the sheet ----

TEST_F(DrawSetSheetTest, RemembersTheLastActivePageAndCommandsOpenTheirOwn)
{
    // SetUp stored page 0, so the value 4 expected after the first run can come only from that
    // run.
    EXPECT_EQ(CDrawSetSheet::GetLastActivePage(), 0);
    Run([](CScriptedUser&, CDialogDriver& d, CDrawSetSheet&) {
        ASSERT_TRUE(d.SelectPage(kCutoffPage));
        d.Click(IDCANCEL);
    });
    // Cancel discards edits but still records the page the user was on.
    EXPECT_EQ(CDrawSetSheet::GetLastActivePage(), kCutoffPage);
    EXPECT_FALSE(CDrawSetSheet::IsOpen());

    // PageOfCommand works on a sheet that is never shown. The general parameter command has no
    // page of its own and gives the last active one, here the clipping page from the run above;
    // the leader-line command gives its own page regardless.
    CDrawSetSheet sheet;
    EXPECT_EQ(sheet.PageOfCommand(ID_PARAMETER_SETTING), kCutoffPage);
    EXPECT_EQ(sheet.PageOfCommand(ID_LEADER_LINE_SETTING), kArrowPage);

    // Starts as false and is set inside the script, because IsOpen is true just while the sheet is
    // up.
    bool openWhileShown = false;
    Run(
        [&](CScriptedUser&, CDialogDriver& d, CDrawSetSheet&) {
            openWhileShown = CDrawSetSheet::IsOpen() != FALSE;
            EXPECT_EQ(d.ActivePage(), kArrowPage);
            d.Click(IDOK);
        },
        kArrowPage);
    EXPECT_TRUE(openWhileShown);
    EXPECT_EQ(CDrawSetSheet::GetLastActivePage(), kArrowPage);
}

TEST_F(DrawSetSheetTest, HelpOpensTheTopicOfTheShownPage)
{
    // CreateDirectory makes one level at a time, so the Help folder must come before its
    // subfolder. The results are ignored, since the folders may exist already; a real failure
    // shows up when a topic file cannot be opened.
    const CString folder = KvProgramFolder() + L"\\Help\\KorvaneG";
    CreateDirectory(KvProgramFolder() + L"\\Help", nullptr);
    CreateDirectory(folder, nullptr);
    // Listed in page order, as the index is compared with the page index below. The file name is
    // the decimal sum: 0x10000 is 65536, so the first page needs 98740.htm.
    const DWORD topics[] = {0x10000 + 33204, 0x10000 + 33150, 0x10000 + 33122,
                            0x10000 + 32900, 0x10000 + 33355, 0x10000 + 33356};
    for (DWORD topic : topics) {
        CString name;
        name.Format(L"%s\\%lu.htm", static_cast<const wchar_t*>(folder), static_cast<unsigned long>(topic));
        CFile page;
        ASSERT_TRUE(page.Open(name, CFile::modeCreate | CFile::modeWrite));
        page.Write("<html></html>", 13);
    }
    // Gathered inside the script and compared after the sheet has closed, since each help click
    // replaces the last help page.
    std::vector<CString> opened;
    Run([&](CScriptedUser&, CDialogDriver& d, CDrawSetSheet&) {
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(d.SelectPage(i));
            ASSERT_TRUE(d.Click(ID_HELP));
            opened.push_back(KvLastHelpPage());
        }
        d.Click(IDCANCEL);
    });
    // An assertion that fails in the script leaves only the script, so the count is checked here
    // before the vector is indexed.
    ASSERT_EQ(opened.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        CString page;
        page.Format(L"%lu.htm", static_cast<unsigned long>(topics[i]));
        EXPECT_NE(opened[i].Find(page), -1) << i << ": " << opened[i].GetString();
    }
}

TEST_F(DrawSetSheetTest, CancelAndUnshownPagesChangeNothing)
{
    // A value unlike the default, so that a stray write by the filter page would be seen.
    TheProgramSettings().search.filter = 0x1234;
    TheProgramSettings().cutoff.frame1 = 1;
    Run([](CScriptedUser&, CDialogDriver& d, CDrawSetSheet&) {
        // The button clears the boxes on the page; the stored filter is not touched until OK, so
        // Cancel still finds 0x1234.
        d.Click(kAllOff);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(TheProgramSettings().search.filter, 0x1234);
    // OK with only the filter page shown: the others never ran.
    Run([](CScriptedUser&, CDialogDriver& d, CDrawSetSheet& sheet) {
        // A property page gets its window when it is first shown. A null handle proves that the
        // leader-line page was never created, and OK must then leave its values alone.
        EXPECT_EQ(sheet.m_pageArrow.m_hWnd, nullptr);
        d.Click(IDOK);
    });
    EXPECT_EQ(TheProgramSettings().cutoff.frame1, 1);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentArrowSize(), 25.8);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentArrowTextSize(), 100.4);
}

TEST_F(DrawSetSheetTest, FrameRunOpensTheCommandsPageAndRestartsACharacterCommandAfterAVer4Switch)
{
    // The rows depend on their order. The general parameter command opens the page the row before
    // it left active: the arrow page after the leader-line rows, the dimension page after the
    // dimension row. A restart of 0 means no command; with type 4, kinds 0, 1, 3 and 4 each expect
    // their own command once the switch has changed.
    const struct {
        UINT command;
        bool switchVer4;
        int type, kind;
        int page;
        UINT restart;
    } cases[] = {
        {ID_LEADER_LINE_SETTING, false, 4, 0, kArrowPage, 0},
        {ID_LEADER_LINE_SETTING, true, 4, 0, kArrowPage, 33059},
        {ID_PARAMETER_SETTING, true, 4, 1, kArrowPage, 33060},  // the last active page
        {ID_PARAMETER_SETTING, true, 4, 3, kArrowPage, 33338},
        {ID_PARAMETER_SETTING, true, 4, 4, kArrowPage, 33339},
        {ID_PARAMETER_SETTING, true, 4, 2, kArrowPage, 0},
        {ID_PARAMETER_SETTING, true, 3, 0, kArrowPage, 0},
        {ID_CHARACTER_SETTING, false, 3, 0, kTextPage, 0},
        {ID_DIMENSION_SETTING, false, 3, 0, kDimensionPage, 0},
        {ID_PARAMETER_SETTING, false, 3, 0, kDimensionPage, 0},
    };
    for (const auto& c : cases) {
        CScriptedUser user;
        // Minus one is no page index, so the comparison fails if the script never ran.
        int shown = -1;
        user.OnDialog(kParameterSheet, [&](CDialogDriver& d) {
            shown = d.ActivePage();
            // Flips the setting while the sheet is open, in place of a user's change. The flips
            // carry over from row to row, so neighbouring rows switch in opposite directions, and
            // both directions have to yield a restart.
            if (c.switchVer4)
                TheProgramSettings().textinput.compatibleVer4 ^= 1;
            d.Click(IDOK);
        });
        const DrawSetSheetResult r = ShowDrawSetSheet(c.command, c.type, c.kind);
        EXPECT_EQ(r.result, IDOK);
        EXPECT_EQ(shown, c.page) << c.command << " " << c.kind;
        EXPECT_EQ(r.restartCommand, c.restart) << c.command << " " << c.kind;
    }
}

TEST_F(DrawSetSheetTest, EveryPageOpensInBothLanguagesWithItsLists)
{
    for (LANGID language : {LANGID(1033), LANGID(1041)}) {
        // Set before Run builds the sheet, so that the pages and tooltips are taken from this
        // language.
        KvSetResourceLanguage(language);
        std::vector<size_t> marks, types;
        bool hasAll = true;
        CString loadTip;
        bool icons = false;
        Run([&](CScriptedUser&, CDialogDriver& d, CDrawSetSheet& sheet) {
            const struct {
                // One control per page is enough to show that the page's template was loaded.
                int page;
                int box;
            } firstBoxes[] = {{kFilterPage, 1181}, {kArrowPage, 1160}, {kCutoffPage, 1537}};
            for (const auto& f : firstBoxes) {
                ASSERT_TRUE(d.SelectPage(f.page));
                hasAll = hasAll && d.Has(f.box);
            }
            // The clipping page is still active here, being the last entry of the loop, so this
            // must stay ahead of the next page change.
            hasAll = hasAll && d.Has(1541);
            ASSERT_TRUE(d.SelectPage(kArrowPage));
            hasAll = hasAll && d.Has(IDC_PRESET_LOAD) && d.Has(IDC_PRESET_SAVE);
            // The counts go into vectors rather than plain numbers, so the comparison with a
            // one-element list also fails if the script did not get this far.
            marks.push_back(d.Items(1161).size());
            types.push_back(d.Items(1165).size());
            loadTip = sheet.m_pageArrow.m_btnLoad.GetTooltipText();
            // Both buttons need an icon; one alone leaves the flag false.
            icons = sheet.m_pageArrow.m_btnLoad.GetShownIcon() != nullptr &&
                    sheet.m_pageArrow.m_btnSave.GetShownIcon() != nullptr;
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(marks, std::vector<size_t>{7}) << language;
        EXPECT_EQ(types, std::vector<size_t>{2}) << language;
        EXPECT_TRUE(hasAll) << language;
        EXPECT_TRUE(icons) << language;
        EXPECT_EQ(loadTip, language == 1033 ? CString(L"Loads a configuration file.")
                                            : CString(L"\x8A2D\x5B9A\x30D5\x30A1\x30A4\x30EB\x3088\x308A\x8AAD\x307F\x8FBC\x307F\x307E\x3059"))
            << language;
    }
}

// ---- Filter ----

TEST_F(DrawSetSheetTest, FilterComposesTheStoredBits)
{
    // The bits 0x20000020 are stored even with nothing checked. Line and symbol together add
    // 0x40000001, which gives 0x60000021. The object kind adds no bit to the filter and goes to
    // objectfilter instead, hence the last row.
    const struct {
        const char* name;
        std::vector<int> checked;  // after "All Off"; empty vector with allOn
        bool allOn;
        int filter;
        int object;
    } cases[] = {
        {"all", {}, true, 0x600F7FFF, 1},
        {"none", {}, false, 0x20000020, 0},
        {"line and symbol", {1181, 1050}, false, 0x60000021, 0},
        {"object only", {2177}, false, 0x20000020, 1},
    };
    for (const auto& c : cases) {
        // The old bit has to vanish from the result: the "none" case expects 0x20000020 without
        // 0x4000, so the page composes the filter anew instead of adding to it.
        TheProgramSettings().search.filter = 0x4000;
        Run([&](CScriptedUser&, CDialogDriver& d, CDrawSetSheet&) {
            // The button comes first because it sets every kind; single checks made before it
            // would be lost.
            d.Click(c.allOn ? kAllOn : kAllOff);
            for (int id : c.checked)
                d.Check(id);
            d.Click(IDOK);
        });
        EXPECT_EQ(TheProgramSettings().search.filter, c.filter) << c.name;
        EXPECT_EQ(TheProgramSettings().search.objectfilter, c.object) << c.name;
    }
}

TEST_F(DrawSetSheetTest, FilterShowsTheStoredBitsAndAllOnLeavesCompleteRangeAlone)
{
    TheProgramSettings().search.filter = 0x4000;
    TheProgramSettings().search.objectfilter = 0;
    // Cleared so that the range box starts unchecked. Only then does its state after All On show
    // whether the button touched it.
    TheProgramSettings().search.onlyallsee = 0;
    std::vector<int> shown;
    int rangeAfterAllOn = -1;
    Run([&](CScriptedUser&, CDialogDriver& d, CDrawSetSheet&) {
        // KindControl maps a kind's index to its control id, so the loop covers every kind without
        // a list of ids here. The stored 0x4000 must light up control 345 and no other.
        for (int i = 0; i < CDssFilterPage::kKindCount; ++i)
            if (d.CheckState(CDssFilterPage::KindControl(i)) == BST_CHECKED)
                shown.push_back(CDssFilterPage::KindControl(i));
        d.Click(kAllOn);
        rangeAfterAllOn = d.CheckState(kCompleteRange);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(shown, std::vector<int>{345});
    EXPECT_EQ(rangeAfterAllOn, BST_UNCHECKED);
}

TEST_F(DrawSetSheetTest, StringOnlyFilterFreezesTheKindsButNotCompleteRange)
{
    // Set before the sheet is built, as the page opens in its frozen state. TearDown switches it
    // off again, because the flag outlives the test.
    SetStringOnlyFilter(TRUE);
    // Three filter bits and the object filter are on, yet the page shows only box 1014 checked.
    // That difference reveals whether OK writes the displayed state over the stored one.
    TheProgramSettings().search.filter = 0x7;
    TheProgramSettings().search.objectfilter = 1;
    std::vector<int> checked;
    bool kindsEnabled = true, buttonsEnabled = true, rangeEnabled = false;
    Run([&](CScriptedUser&, CDialogDriver& d, CDrawSetSheet&) {
        for (int i = 0; i < CDssFilterPage::kKindCount; ++i) {
            const int id = CDssFilterPage::KindControl(i);
            if (d.CheckState(id) == BST_CHECKED)
                checked.push_back(id);
            kindsEnabled = kindsEnabled && d.IsEnabled(id);
        }
        // False only if both buttons are greyed.
        buttonsEnabled = d.IsEnabled(kAllOn) || d.IsEnabled(kAllOff);
        rangeEnabled = d.IsEnabled(kCompleteRange);
        d.Check(kCompleteRange);
        d.Click(IDOK);
    });
    EXPECT_EQ(checked, std::vector<int>{1014});
    EXPECT_FALSE(kindsEnabled);
    EXPECT_FALSE(buttonsEnabled);
    EXPECT_TRUE(rangeEnabled);
    // OK leaves the frozen kinds at their stored values and takes over just the range box, which
    // remained usable.
    EXPECT_EQ(TheProgramSettings().search.filter, 0x7);
    EXPECT_EQ(TheProgramSettings().search.objectfilter, 1);
    EXPECT_EQ(TheProgramSettings().search.onlyallsee, 1);
}

// ---- Leader Line ----

TEST_F(DrawSetSheetTest, LeaderLineShowsWholeNumbersAndWritesBackOnlyWhatChanged)
{
    CString shownSize, shownText;
    Run([&](CScriptedUser&, CDialogDriver& d, CDrawSetSheet&) {
        ASSERT_TRUE(d.SelectPage(kArrowPage));
        shownSize = d.Text(1160);
        shownText = d.Text(1162);
        // Two edits, one in a size box and one in a list, next to boxes that are left as they
        // were; OK has to treat them differently.
        d.SetText(1164, L"75");
        d.Select(1161, 6);
        d.Click(IDOK);
    });
    // The fraction is cut off, not rounded: 25.8 appears as 25, while 100.4 would give 100 either
    // way.
    EXPECT_EQ(shownSize, L"25");
    EXPECT_EQ(shownText, L"100");
    // Untouched reals keep their fractions; the changed ones are taken.
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentArrowSize(), 25.8);
    // Had the page written back its displayed text, this would now be 100.
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentArrowTextSize(), 100.4);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentBaloonTextSize(), 75);
    EXPECT_EQ(CEntity::GetCurrentArrowKind(), 6);
    EXPECT_EQ(CEntity::GetCurrentFlowFill(), TRUE);
}

TEST_F(DrawSetSheetTest, LeaderLineRefusesAnEmptiedSizeBox)
{
    bool stayed = false;
    Run([&](CScriptedUser&, CDialogDriver& d, CDrawSetSheet&) {
        ASSERT_TRUE(d.SelectPage(kArrowPage));
        d.SetText(1163, L"");
        d.Click(IDOK);
        // Read before the Cancel click, which ends the modal loop and would make this false in any
        // case.
        stayed = Running(d);
        d.Click(IDCANCEL);
    });
    EXPECT_TRUE(stayed);
    // The refusal has to be told to the user, not happen silently.
    EXPECT_FALSE(m_boxes.empty());
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentArrowBaloonR(), 60);
}

TEST_F(DrawSetSheetTest, DimensionAndCharacterPresetsGoThroughTheSheetsFiles)
{
    const CString root = KvProgramFolder() + L"\\dps";
    CreateDirectory(root, nullptr);
    const CString dimension = root + L"\\saved.dps";
    const CString text = root + L"\\saved.tps";
    CString lengthAfterLoad;
    Run([&](CScriptedUser& user, CDialogDriver& d, CDrawSetSheet&) {
        ASSERT_TRUE(d.SelectPage(kDimensionPage));
        // Answers are queued before the click, because Save opens its file dialog and question
        // inside the click and does not return until they are answered.
        user.QueueFileDialogAnswer(dimension);
        user.QueueMessageBoxAnswer(IDYES);  // create the new file
        d.Click(IDC_PRESET_SAVE);
        ASSERT_TRUE(d.SelectPage(kTextPage));
        user.QueueFileDialogAnswer(text);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDC_PRESET_SAVE);
        // Cancel drops the edits on the pages, but preset files already saved remain and are read
        // back below.
        d.Click(IDCANCEL);
    });
    DimPresetValues dim;
    ASSERT_TRUE(ReadDimPreset(dimension, DimPresetForm(), dim));
    TextPresetValues chars;
    ASSERT_TRUE(ReadTextPreset(text, chars));

    // A changed file comes back into the page.
    dim.valueSize = 77;
    // Written with the same form it was read with, so that only the value size differs from the
    // file the sheet saved.
    ASSERT_TRUE(WriteDimPreset(dimension, DimPresetForm(), dim));
    Run([&](CScriptedUser& user, CDialogDriver& d, CDrawSetSheet&) {
        ASSERT_TRUE(d.SelectPage(kDimensionPage));
        user.QueueFileDialogAnswer(dimension);
        d.Click(IDC_PRESET_LOAD);
        lengthAfterLoad = d.Text(1152);
        d.Click(IDCANCEL);
    });
    // Trim removes blanks around the number, so the comparison is about the value alone.
    EXPECT_EQ(lengthAfterLoad.Trim(), L"77");
}

TEST_F(DrawSetSheetTest, LeaderLinePresetLoadsIntoTheBoxesAndTakesEffectOnOk)
{
    const CString root = KvProgramFolder() + L"\\rps";
    CreateDirectory(root, nullptr);
    const CString good = root + L"\\good.rps";
    {
        // The inner block ends the life of the file object, which closes the file before the sheet
        // opens it.
        CFile f;
        ASSERT_TRUE(f.Open(good, CFile::modeCreate | CFile::modeWrite));
        // Only two values are given. The page keeps its own for the rest, which is why the arrow
        // kind saved later is still 3 from SetUp.
        const char text[] = "[ARROW]\r\nARROWSIZE=35\r\nFLOWTYPE=1\r\n";
        // The array includes the closing zero character, which must not land in the file.
        f.Write(text, sizeof text - 1);
    }
    const CString saved = root + L"\\saved.rps";
    CString sizeAfterLoad;
    double entcoreWhileOpen = 0;
    Run([&](CScriptedUser& user, CDialogDriver& d, CDrawSetSheet&) {
        ASSERT_TRUE(d.SelectPage(kArrowPage));
        user.QueueFileDialogAnswer(good);
        d.Click(IDC_PRESET_LOAD);
        sizeAfterLoad = d.Text(1160);
        // Sampled while the sheet is open: loading fills the boxes only, so CEntity still has 25.8
        // until OK.
        entcoreWhileOpen = CEntity::GetCurrentArrowSize();
        // Typed after the load, so the saved file has to combine the loaded 35 with this 33.
        d.SetText(1167, L"33");
        user.QueueFileDialogAnswer(saved);
        user.QueueMessageBoxAnswer(IDYES);  // create the new file
        d.Click(IDC_PRESET_SAVE);
        d.Click(IDOK);
    });
    EXPECT_EQ(sizeAfterLoad, L"35");
    EXPECT_DOUBLE_EQ(entcoreWhileOpen, 25.8);
    // The one box is the question about creating the new file; loading a preset and closing with
    // OK show none.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].type & MB_YESNO, static_cast<UINT>(MB_YESNO));
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentArrowSize(), 35);
    EXPECT_EQ(CEntity::GetCurrentFlowKind(), 1);
    ArrowPresetValues back;
    ASSERT_TRUE(ReadArrowPreset(saved, back));
    EXPECT_EQ(back.arrowSize, 35);
    EXPECT_EQ(back.flowTextSize, 33);
    EXPECT_EQ(back.arrowKind, 3);
}

TEST_F(DrawSetSheetTest, LeaderLineSaveStopsAtAValueThatFailsItsCheck)
{
    const CString root = KvProgramFolder() + L"\\rps2";
    CreateDirectory(root, nullptr);
    const CString target = root + L"\\checked.rps";
    // Starts with the failing value, so the test cannot pass unless the script really looked.
    bool createdAfterBadSave = true;
    size_t boxesAfterBadSave = 0;
    Run([&](CScriptedUser& user, CDialogDriver& d, CDrawSetSheet&) {
        ASSERT_TRUE(d.SelectPage(kArrowPage));
        // Not a whole number, so the check fails before the file dialog is reached.
        d.SetText(1162, L"12a");
        user.QueueFileDialogAnswer(target);
        d.Click(IDC_PRESET_SAVE);
        // Has to be looked up between the two saves, since the second one creates the file.
        createdAfterBadSave = GetFileAttributes(target) != INVALID_FILE_ATTRIBUTES;
        boxesAfterBadSave = user.MessageBoxes().size();
        // The queued answer is still there for the next Save.
        d.SetText(1162, L"12");
        // Queued only now, because the failed check has already shown a message of its own.
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDC_PRESET_SAVE);
        d.Click(IDCANCEL);
    });
    EXPECT_FALSE(createdAfterBadSave);
    EXPECT_EQ(boxesAfterBadSave, 1u);
    ArrowPresetValues back;
    ASSERT_TRUE(ReadArrowPreset(target, back));
    EXPECT_EQ(back.arrowTextSize, 12);
    // Saving never changes the current values.
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentArrowTextSize(), 100.4);
}

// ---- Clipping ----

TEST_F(DrawSetSheetTest, ClippingGreysTheCopyOptionsButStillWritesThem)
{
    // A reference into the live settings, so the checks after Run see what OK wrote.
    CProgramSettings::Cutoff& c = TheProgramSettings().cutoff;
    c = {1, 1, 0, 1, 0, 1};  // circle, copy, no restore, paste, no frame1, frame2
    bool greyed = false, frame1Enabled = false;
    Run([&](CScriptedUser&, CDialogDriver& d, CDrawSetSheet&) {
        ASSERT_TRUE(d.SelectPage(kCutoffPage));
        EXPECT_TRUE(d.IsEnabled(1538));
        // Switching the copy off greys its three options but leaves the other frame box usable.
        d.Check(1537, BST_UNCHECKED);
        greyed = !d.IsEnabled(1538) && !d.IsEnabled(1539) && !d.IsEnabled(1540);
        frame1Enabled = d.IsEnabled(1541);
        d.Check(1541);
        d.Check(1054);
        d.Click(IDOK);
    });
    EXPECT_TRUE(greyed);
    EXPECT_TRUE(frame1Enabled);
    EXPECT_EQ(c.method, 0);
    EXPECT_EQ(c.copy, 0);
    // Paste and the second frame keep their 1 although their boxes were greyed at OK: greying
    // blocks input, it does not clear the stored choice.
    EXPECT_EQ(c.paste, 1);
    EXPECT_EQ(c.frame2, 1);
    EXPECT_EQ(c.restore, 0);
    EXPECT_EQ(c.frame1, 1);
}

}  // namespace
