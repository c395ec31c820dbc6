// The environment settings sheet and its pages, driven as the user drives
// them.
#include <gtest/gtest.h>

#include "platform/afx/WinApp.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/WideCrt.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Help.h"
#include "common/SystemHelpers.h"
#include "settings/AppSettingValues.h"
#include "settings/ColorIni.h"
#include "settings/LayerIni.h"
#include "settings/ConfigSheet.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsHost.h"
#include "settings/tests/MessageLogWnd.h"

#include <cstdlib>
#include <functional>

namespace {

constexpr UINT kSheet = IDS_ENVIRONMENT_CONFIGURATION;
constexpr UINT ID_REDRAW_ALL = 32866;
constexpr int kBackgroundBox = 6;  // "Background color :"
constexpr int kPaperFrameBox = 7;  // "Page boundary line :"

// Runs the sheet on known settings. SetUp saves the two global setting objects and replaces them,
// and TearDown puts them back, so a test may change them freely. The main window is a logging
// window, which lets a test check the commands the sheet sends there and their order.
class ConfigSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        DeleteFile(GetColorIniPath());
        ASSERT_TRUE(m_owner.CreateTop());
        SetSettingsMainWindow(m_owner.m_hWnd);
        m_savedSettings = TheProgramSettings();
        m_savedApp = TheAppSettingValues();
        TheProgramSettings() = CProgramSettings();
        // Folders that exist, so the Folder page accepts them as they are.
        m_root = MakeFolder(KvProgramFolder() + L"\\envsheet");
        AppSettingValues& app = TheAppSettingValues();
        app = AppSettingValues();
        app.pathProject = MakeFolder(m_root + L"\\Project");
        app.pathSymbol = MakeFolder(m_root + L"\\Symbol");
        app.pathFormat = MakeFolder(m_root + L"\\Format");
        app.pathPlc = MakeFolder(m_root + L"\\Plc");
        // Missing on purpose. The template and the next path belong to rows the Folder page does
        // not show, so OK must neither refuse them nor change them.
        app.pathTemplate = L"Q:\\no such\\template";
        app.pathAtc = L"";
    }
    void TearDown() override
    {
        SetSettingsMainWindow(nullptr);
        m_owner.DestroyWindow();
        TheProgramSettings() = m_savedSettings;
        TheAppSettingValues() = m_savedApp;
        KvSetResourceLanguage(0);
    }
    // The result of CreateDirectory is ignored, so a folder left by an earlier run will do. Only
    // the last level is created, which is why the root is made before the folders inside it.
    static CString MakeFolder(const CString& path)
    {
        CreateDirectory(path, nullptr);
        return path;
    }
    // Runs the sheet with the script and answers its result; the commands
    // and messages the main window received are in m_owner.log.
    INT_PTR Run(std::function<void(CDialogDriver&, CConfigSheet&)> script, UINT startPage = 0)
    {
        CScriptedUser user;
        CConfigSheet sheet(kSheet, nullptr, startPage);
        // The script runs inside DoModal, while the sheet is open, and gets the sheet as well as
        // the driver so that it can look at the pages directly.
        user.OnDialog(kSheet, [&](CDialogDriver& d) { script(d, sheet); });
        const INT_PTR result = sheet.DoModal();
        // Posted commands may still be waiting when the sheet has closed; they have to reach the
        // log before a test reads it.
        CScriptedUser::Pump();
        m_boxes = user.MessageBoxes();
        m_leftOpen = !user.DialogsLeftOpen().empty();
        return result;
    }
    // Gives the command ids in the order they arrived. Other messages are left out, so a test that
    // cares about one has to read the log itself.
    std::vector<UINT> Commands() const
    {
        std::vector<UINT> ids;
        for (const LoggedMessage& m : m_owner.log)
            if (m.message == WM_COMMAND)
                ids.push_back(LOWORD(m.wParam));
        return ids;
    }
    // The window stays until the modal loop ends; the loop says whether the
    // sheet was closed.
    static bool Running(CDialogDriver& d) { return d.Dialog()->ContinueModal() != FALSE; }
    // Sets the combo directly, without the colour dialog. A colour outside the table goes into the
    // last item, so a test may pick a colour without knowing the table.
    static void Choose(CConfigSheet& sheet, int box, COLORREF color)
    {
        CColorComboBox& combo = sheet.m_pageColor.m_boxes[box];
        if (combo.FindColor(color, TRUE) < 0) {
            combo.SetLastItemData(color);
            combo.SelectLastItem();
        }
    }

    CMessageLogWnd m_owner;
    CProgramSettings m_savedSettings;
    AppSettingValues m_savedApp;
    CString m_root;
    std::vector<CScriptedUser::MessageBoxShown> m_boxes;
    bool m_leftOpen = false;
};

// ---- the sheet ----

TEST_F(ConfigSheetTest, OkAtOnceAppliesOnlyTheColorPageAndChangesNothing)
{
    // Values that the later pages would rewrite if they ran without being shown.
    TheAppSettingValues().pathProject = L"Q:\\missing";
    TheProgramSettings().config.restoreCondition = 0;
    TheProgramSettings().option.strsize = 2;
    TheProgramSettings().v40.standardFont = L"Nothing Like It";
    const CProgramSettings before = TheProgramSettings();

    // Starts at the failing value, so a script that never ran cannot pass the test.
    bool othersCreated = true;
    const INT_PTR result = Run([&](CDialogDriver& d, CConfigSheet& sheet) {
        // Read while the sheet is open: a page that was not shown has no window yet, and on OK
        // such a page must leave its stored values alone.
        othersCreated = sheet.m_pagePath.m_hWnd != nullptr || sheet.m_pageCondition.m_hWnd != nullptr ||
                        sheet.m_pageDisp.m_hWnd != nullptr || sheet.m_pageV40.m_hWnd != nullptr;
        d.Click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(othersCreated);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(TheAppSettingValues().pathProject, L"Q:\\missing");
    EXPECT_EQ(TheProgramSettings().config.restoreCondition, 0);
    EXPECT_EQ(TheProgramSettings().option.strsize, 2);
    EXPECT_EQ(TheProgramSettings().v40.standardFont, before.v40.standardFont);
    EXPECT_EQ(TheProgramSettings().color.background, before.color.background);
}

// A folder refusal must not leave the colour page's change stored behind it:
// nothing is stored until every page has accepted.
TEST_F(ConfigSheetTest, AFolderRefusalKeepsTheSheetOpenAndStoresNoPage)
{
    const int background = TheProgramSettings().color.background;
    bool stayed = false;
    int page = -1, focus = 0;
    const INT_PTR result = Run([&](CDialogDriver& d, CConfigSheet& sheet) {
        // The colour page has nothing against this change. It would be stored if the pages were
        // stored one by one, before the empty folder on page 1 is refused.
        Choose(sheet, kBackgroundBox, RGB(1, 2, 3));
        ASSERT_TRUE(d.SelectPage(1));
        d.SetText(1321, L"");
        d.Click(IDOK);
        // Read before the cancel below, which ends the loop in any case.
        stayed = Running(d);
        page = d.ActivePage();
        focus = d.FocusId();
        // The refused OK leaves the modal loop running, so the script has to close the sheet or
        // DoModal would not return.
        d.Click(IDCANCEL);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(focus, 1321);
    EXPECT_TRUE(m_boxes.empty());  // the refusal shows no message
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(TheProgramSettings().color.background, background);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ConfigSheetTest, TheSecondTabIsCalledFolderAndEveryPageOpensInBothLanguages)
{
    // 1033 is US English and 1041 is Japanese.
    const struct {
        LANGID language;
        const wchar_t* tab;
    } cases[] = {{1033, L"Folder"}, {1041, L"フォルダ"}};
    for (const auto& c : cases) {
        // Set before the sheet is built, so that the whole sheet is made from the resources of one
        // language.
        KvSetResourceLanguage(c.language);
        CString shown;
        Run([&](CDialogDriver& d, CConfigSheet& sheet) {
            wchar_t text[256] = {};
            TCITEM item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 255;
            if (sheet.GetTabControl()->GetItem(1, &item))
                shown = text;
            // Every page's template is there in this language too.
            for (int i = 0; i < 5; ++i)
                EXPECT_TRUE(d.SelectPage(i)) << c.language << " page " << i;
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(shown, c.tab) << c.language;
    }
}

TEST_F(ConfigSheetTest, HelpOpensTheTopicOfTheShownPage)
{
    const CString folder = KvProgramFolder() + L"\\Help\\KorvaneG";
    CreateDirectory(KvProgramFolder() + L"\\Help", nullptr);
    CreateDirectory(folder, nullptr);
    // In page order. The file name is the topic number in decimal: 0x18219, the Color page's
    // topic, is 98841.htm.
    const DWORD topics[] = {0x18219, 0x181B8, 0x181B9, 0x1833F, 0x18303};
    for (DWORD topic : topics) {
        CString name;
        name.Format(L"%s\\%lu.htm", static_cast<const wchar_t*>(folder), static_cast<unsigned long>(topic));
        CFile page;
        ASSERT_TRUE(page.Open(name, CFile::modeCreate | CFile::modeWrite));
        page.Write("<html></html>", 13);
    }
    std::vector<CString> opened;
    Run([&](CDialogDriver& d, CConfigSheet&) {
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(d.SelectPage(i));
            ASSERT_TRUE(d.Click(ID_HELP));
            // Kept after each click, because the next one replaces the last help page.
            opened.push_back(KvLastHelpPage());
        }
        d.Click(IDCANCEL);
    });
    ASSERT_EQ(opened.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        CString page;
        page.Format(L"%lu.htm", static_cast<unsigned long>(topics[i]));
        EXPECT_NE(opened[i].Find(page), -1) << i << ": " << opened[i].GetString();
    }
    EXPECT_TRUE(m_boxes.empty());
}

// ---- the Color page ----

TEST_F(ConfigSheetTest, ColorOutsideTheTableShowsAsOthersAndOkWithoutChangesRedrawsNothing)
{
    // No table entry has this colour, so the page has to put it into the "Others" item. If that
    // item kept a colour of its own, OK would store the wrong value and report a change.
    TheProgramSettings().color.background = 0x123456;
    CString shown;
    Run([&](CDialogDriver& d, CConfigSheet& sheet) {
        CColorComboBox& box = sheet.m_pageColor.m_boxes[kBackgroundBox];
        box.GetLBText(box.GetCurSel(), shown);
        d.Click(IDOK);
    });
    EXPECT_EQ(shown, L"Others");
    EXPECT_EQ(TheProgramSettings().color.background, 0x123456);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ConfigSheetTest, AChangedColorRedrawsAndOnlyTheBackgroundRepaintsTheSymbolBar)
{
    // Each row changes one box and lists the commands expected, in order. Only the background adds
    // 33280, and it comes after the redraw.
    const struct {
        const char* name;
        int box;
        std::vector<UINT> commands;
    } cases[] = {
        {"background", kBackgroundBox, {ID_REDRAW_ALL, 33280}},
        {"page boundary", kPaperFrameBox, {ID_REDRAW_ALL}},
        {"hidden grid", 12, {ID_REDRAW_ALL}},
    };
    for (const auto& c : cases) {
        // Defaults and an empty log for each row: otherwise the colour chosen in the row before
        // would already be stored, and its commands would be counted again.
        TheProgramSettings() = CProgramSettings();
        m_owner.log.clear();
        Run([&](CDialogDriver& d, CConfigSheet& sheet) {
            Choose(sheet, c.box, RGB(9, 8, 7));
            d.Click(IDOK);
        });
        EXPECT_EQ(Commands(), c.commands) << c.name;
    }
    // The settings are not reset after the last row, so the colour chosen in box 12 can still be
    // read here.
    EXPECT_EQ(TheProgramSettings().color.gridline, static_cast<int>(RGB(9, 8, 7)));
}

TEST_F(ConfigSheetTest, InitialValueRestoresEveryColourButNotTheNonPrintingSwitch)
{
    CProgramSettings& s = TheProgramSettings();
    // One marker value for the fifteen colours: a colour that the button leaves out would still
    // hold 0x010203 after OK.
    for (int* value : {&s.color.orgmark, &s.color.kasou, &s.color.kasoup, &s.color.npelement, &s.color.circuitgrid,
                       &s.color.linenb, &s.color.background, &s.color.paperframe, &s.color.sympos, &s.color.symarea,
                       &s.color.symcp, &s.color.symattchg, &s.color.gridline, &s.objectColors.selected,
                       &s.objectColors.onMouse})
        *value = 0x010203;
    // Off before the button is pressed and expected to be off afterwards: the button restores
    // colours, not this switch.
    s.color.npelementUse = 0;
    Run([&](CDialogDriver& d, CConfigSheet&) {
        d.Click(1411);
        d.Click(IDOK);
    });
    const CProgramSettings defaults;
    EXPECT_EQ(s.color.orgmark, defaults.color.orgmark);
    EXPECT_EQ(s.color.kasou, defaults.color.kasou);
    EXPECT_EQ(s.color.kasoup, defaults.color.kasoup);
    EXPECT_EQ(s.color.npelement, defaults.color.npelement);
    EXPECT_EQ(s.color.circuitgrid, defaults.color.circuitgrid);
    EXPECT_EQ(s.color.linenb, defaults.color.linenb);
    EXPECT_EQ(s.color.background, defaults.color.background);
    EXPECT_EQ(s.color.paperframe, defaults.color.paperframe);
    EXPECT_EQ(s.color.sympos, defaults.color.sympos);
    EXPECT_EQ(s.color.symarea, defaults.color.symarea);
    EXPECT_EQ(s.color.symcp, defaults.color.symcp);
    EXPECT_EQ(s.color.symattchg, defaults.color.symattchg);
    // These three are checked against fixed numbers instead of the defaults object. A COLORREF
    // keeps red in its low byte, so 0x0000FF is pure red.
    EXPECT_EQ(s.color.gridline, 0xBFBF00);
    EXPECT_EQ(s.objectColors.selected, 0x0000FF);
    EXPECT_EQ(s.objectColors.onMouse, 0xC0C0C0);
    EXPECT_EQ(s.color.npelementUse, 0);
    // The background is among the restored colours, so its extra command follows the redraw.
    EXPECT_EQ(Commands(), (std::vector<UINT>{ID_REDRAW_ALL, 33280}));
}

TEST_F(ConfigSheetTest, TheNonPrintingSwitchEnablesItsBoxAtOnceAndItsColourIsStillStored)
{
    TheProgramSettings().color.npelementUse = 1;
    // Each flag starts at the value that fails, so the script has to run for the test to pass.
    bool enabledBefore = false, enabledAfter = true, hiddenShown = true;
    Run([&](CDialogDriver& d, CConfigSheet& sheet) {
        enabledBefore = d.IsEnabled(1417);
        d.Check(1727, BST_UNCHECKED);
        enabledAfter = d.IsEnabled(1417);
        hiddenShown = d.IsVisible(1419) || d.IsVisible(1420) || d.IsVisible(1405);
        // Box 3 is disabled by now. Its colour must be stored all the same, so that switching the
        // box off does not lose the choice.
        Choose(sheet, 3, RGB(4, 5, 6));
        d.Click(IDOK);
    });
    EXPECT_TRUE(enabledBefore);
    EXPECT_FALSE(enabledAfter);
    EXPECT_FALSE(hiddenShown);
    EXPECT_EQ(TheProgramSettings().color.npelementUse, 0);
    EXPECT_EQ(TheProgramSettings().color.npelement, static_cast<int>(RGB(4, 5, 6)));
}

// ---- the Folder page ----

TEST_F(ConfigSheetTest, FolderOkTrimsStoresAndTellsTheFrameWhatChanged)
{
    AppSettingValues& app = TheAppSettingValues();
    const CString newSymbol = MakeFolder(m_root + L"\\Symbol2");
    const CString newFormat = MakeFolder(m_root + L"\\Format2");
    // The same folder in capitals: OK stores it as typed, but a difference in case alone is no
    // change worth a command.
    CString upperSymbol = app.pathSymbol;
    upperSymbol.MakeUpper();
    // The rows build on each other, because the settings are not reset between runs. "format"
    // types the symbol folder that "symbol" has just stored, so only the format commands are
    // expected. The paths of "both" were copied when the table was built, so that row goes back to
    // the first folders and changes the two at once; the redraw is still posted once, at the end.
    const struct {
        const char* name;
        CString symbol, format;
        std::vector<UINT> posted;
    } cases[] = {
        {"symbol by case only", upperSymbol, app.pathFormat, {}},
        {"symbol", newSymbol, app.pathFormat, {33170, ID_REDRAW_ALL}},
        {"format", newSymbol, newFormat + L"\\\\", {33171, 33176, 33177, ID_REDRAW_ALL}},
        {"both", app.pathSymbol, app.pathFormat, {33170, 33171, 33176, 33177, ID_REDRAW_ALL}},
    };
    for (const auto& c : cases) {
        m_owner.log.clear();
        const INT_PTR result = Run([&](CDialogDriver& d, CConfigSheet&) {
            ASSERT_TRUE(d.SelectPage(1));
            // Three backslashes are added in each round. After trimming, the stored path has to
            // end in the "t" of "Project" again.
            d.SetText(1321, app.pathProject + L"\\\\\\");
            d.SetText(1050, c.symbol);
            d.SetText(1051, c.format);
            d.Click(IDOK);
        });
        EXPECT_EQ(result, IDOK) << c.name;
        EXPECT_EQ(Commands(), c.posted) << c.name;
        EXPECT_EQ(app.pathSymbol, c.symbol) << c.name;
        EXPECT_EQ(app.pathFormat, RemoveTrailingBackslashes(c.format)) << c.name;
        EXPECT_EQ(app.pathProject.Right(1), L"t") << c.name;
        // The hidden rows go back as they were.
        EXPECT_EQ(app.pathTemplate, L"Q:\\no such\\template") << c.name;
        EXPECT_EQ(app.pathAtc, L"") << c.name;
    }
}

TEST_F(ConfigSheetTest, AMissingFolderRefusesOkFromAnotherPageAndStoresNothing)
{
    const struct {
        const char* name;
        int box;
    } cases[] = {{"data", 1321}, {"symbol", 1050}, {"format", 1051}};
    for (const auto& c : cases) {
        // Taken anew for each row, before the sheet opens, to compare with what is stored after
        // the refusal.
        const AppSettingValues before = TheAppSettingValues();
        bool stayed = false;
        int page = -1, focus = 0;
        Run([&](CDialogDriver& d, CConfigSheet&) {
            ASSERT_TRUE(d.SelectPage(1));
            // The data and symbol boxes first get other folders that exist, then the row's box
            // gets one that does not. In the "format" row two good edits stand beside the bad one,
            // and they must not be stored either.
            d.SetText(1321, m_root + L"\\Symbol");
            d.SetText(1050, m_root + L"\\Format");
            d.SetText(c.box, m_root + L"\\Nowhere");
            // A missing folder does not stop the user from leaving the page. The check comes with
            // OK, which has to bring page 1 back and focus the box at fault.
            ASSERT_TRUE(d.SelectPage(3));
            d.Click(IDOK);
            stayed = Running(d);
            page = d.ActivePage();
            focus = d.FocusId();
            d.Click(IDCANCEL);
        });
        EXPECT_TRUE(stayed) << c.name;
        EXPECT_EQ(page, 1) << c.name;
        EXPECT_EQ(focus, c.box) << c.name;
        EXPECT_TRUE(m_boxes.empty()) << c.name;
        EXPECT_EQ(TheAppSettingValues().pathProject, before.pathProject) << c.name;
        EXPECT_EQ(TheAppSettingValues().pathSymbol, before.pathSymbol) << c.name;
        EXPECT_TRUE(Commands().empty()) << c.name;
    }
}

TEST_F(ConfigSheetTest, BrowsingRefillsEveryBoxFromThePageAndCancelChangesNothing)
{
    const CString chosen = MakeFolder(m_root + L"\\Chosen");
    CString data, symbol, afterCancel;
    {
        // Built by hand instead of through Run, because the script queues folder answers on the
        // CScriptedUser, which Run keeps to itself.
        CScriptedUser user;
        CConfigSheet sheet(kSheet);
        user.OnDialog(kSheet, [&](CDialogDriver& d) {
            ASSERT_TRUE(d.SelectPage(1));
            // Browsing for the data folder refills the boxes from the values the page holds. This
            // text has not reached those values, so the box shows the stored symbol folder again.
            d.SetText(1050, L"typed, not taken");
            user.QueueFileDialogAnswer(chosen);
            d.Click(1322);
            data = d.Text(1321);
            symbol = d.Text(1050);
            // A cancelled browse leaves the box it belongs to, 1052, with the path it had.
            user.QueueFileDialogCancel();
            d.Click(1331);
            afterCancel = d.Text(1052);
            d.Click(IDCANCEL);
        });
        sheet.DoModal();
    }
    EXPECT_EQ(data, chosen);
    EXPECT_EQ(symbol, TheAppSettingValues().pathSymbol);
    EXPECT_EQ(afterCancel, TheAppSettingValues().pathPlc);
    // The chosen folder was shown in the box but, as the sheet was cancelled, not stored.
    EXPECT_NE(TheAppSettingValues().pathProject, chosen);
}

// By default Windows paints read-only and disabled edit boxes in the dialog's colour, so the page
// has to set the colour itself. Box 1321 stays normal, 1050 is made read-only and 1051 is
// disabled, and the three must look alike.
TEST_F(ConfigSheetTest, FolderBoxesKeepTheWindowColourInEveryState)
{
    std::vector<COLORREF> shown;
    Run([&](CDialogDriver& d, CConfigSheet&) {
        ASSERT_TRUE(d.SelectPage(1));
        ::SendMessage(d.Control(1050), EM_SETREADONLY, TRUE, 0);
        ::EnableWindow(d.Control(1051), FALSE);
        CScriptedUser::Pump();
        for (int id : {1321, 1050, 1051})
            shown.push_back(CDialogDriver::ShownBackground(d.Control(id)));
        d.Click(IDCANCEL);
    });
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(shown, (std::vector<COLORREF>{window, window, window}));
}

// ---- the Condition, View and Ver4.0 pages ----

TEST_F(ConfigSheetTest, ConditionSwitchesAreLoadedAndStored)
{
    CProgramSettings& s = TheProgramSettings();
    // The control ids and the values below are paired by index, so the two lists have to keep the
    // same order.
    const int ids[] = {1336, 2213, 1416, 2248, 2325, 2281};
    int* values[] = {&s.config.restoreCondition, &s.reference.precreate, &s.config.replacecontents,
                     &s.mouse.wheelZoom, &s.clipfile.nondevelopment, &s.jump.expand};
    for (size_t i = 0; i < 6; ++i)
        *values[i] = static_cast<int>(i % 2);
    std::vector<int> shown;
    Run([&](CDialogDriver& d, CConfigSheet&) {
        ASSERT_TRUE(d.SelectPage(2));
        for (int id : ids) {
            shown.push_back(d.CheckState(id));
            // Each box is flipped, so the stored value must become 1 - i % 2: the first goes from
            // 0 to 1, the second from 1 to 0.
            d.Check(id, d.CheckState(id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        }
        d.Click(IDOK);
    });
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(*values[i], static_cast<int>(1 - i % 2)) << ids[i];
    // Six changed switches and still no command: none of them alters what is drawn.
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ConfigSheetTest, ViewCharacterSizeOutsideFiveTo256IsRefused)
{
    // The last refused and the first accepted size at either end of the range.
    const struct {
        const wchar_t* text;
        bool accepted;
    } cases[] = {{L"4", false}, {L"5", true}, {L"256", true}, {L"257", false}};
    for (const auto& c : cases) {
        TheProgramSettings() = CProgramSettings();
        bool left = false, closedByOk = false;
        Run([&](CDialogDriver& d, CConfigSheet&) {
            ASSERT_TRUE(d.SelectPage(3));
            d.SetText(2086, c.text);
            // Leaving the page runs the range check, and a refused size keeps the page in front.
            left = d.SelectPage(0);
            if (!left) {
                d.Click(IDOK);  // the same check on OK
                closedByOk = !Running(d);
                d.SetText(2086, L"40");
                d.Click(IDCANCEL);
            } else {
                d.Click(IDOK);
                closedByOk = !Running(d);
            }
        });
        EXPECT_EQ(left, c.accepted) << c.text;
        EXPECT_EQ(closedByOk, c.accepted) << c.text;
        // One range message for leaving, one for OK.
        EXPECT_EQ(m_boxes.size(), c.accepted ? 0u : 2u) << c.text;
        // A refused size leaves the default of 40; an accepted one is stored as typed.
        EXPECT_EQ(TheProgramSettings().option.strsize, c.accepted ? _wtoi(c.text) : 40) << c.text;
    }
}

TEST_F(ConfigSheetTest, ViewValuesAreStoredAndTheDisplayOnesAskForARedraw)
{
    std::vector<CString> comments;
    Run([&](CDialogDriver& d, CConfigSheet&) {
        ASSERT_TRUE(d.SelectPage(3));
        comments = d.Items(2088);
        // These three boxes stand for one choice. The first two are cleared and the third is set,
        // which is stored as grid 2, counted from 0.
        d.Check(1978, BST_UNCHECKED);
        d.Check(1979, BST_UNCHECKED);
        d.Check(1980, BST_CHECKED);
        d.Select(2088, 4);
        d.Check(2244, BST_UNCHECKED);
        d.Click(IDOK);
    });
    ASSERT_EQ(comments.size(), 5u);
    EXPECT_EQ(comments[0], L"Un-display");
    EXPECT_EQ(comments[4], L"Individual display setting");
    const CProgramSettings& s = TheProgramSettings();
    EXPECT_EQ(s.circuit.grid, 2);
    EXPECT_EQ(s.option.comment, 4);
    EXPECT_EQ(s.disp.dispgridNewpage, 0);
    EXPECT_TRUE(Commands().empty());  // the frame redraws, not the page

    // From here DisplayChanged is asked directly, without a sheet. Each row changes one field, and
    // the last two change nothing on the current display, so they must not ask for a redraw.
    const CProgramSettings base;
    const struct {
        const char* name;
        std::function<void(CProgramSettings&)> change;
        BOOL redraw;
    } cases[] = {
        {"grid", [](CProgramSettings& x) { x.circuit.grid = 0; }, TRUE},
        {"size", [](CProgramSettings& x) { x.option.strsize = 41; }, TRUE},
        {"comment", [](CProgramSettings& x) { x.option.comment = 3; }, TRUE},
        {"device code", [](CProgramSettings& x) { x.disp.addDebnamePrint = 0; }, TRUE},
        {"zero", [](CProgramSettings& x) { x.disp.dcnndiz = 0; }, TRUE},
        {"points", [](CProgramSettings& x) { x.disp.skipCsp = 1; }, TRUE},
        {"fine", [](CProgramSettings& x) { x.disp.showMinuscule = 0; }, TRUE},
        {"minimum", [](CProgramSettings& x) { x.disp.drawingMinimum = 0; }, FALSE},
        {"new page grid", [](CProgramSettings& x) { x.disp.dispgridNewpage = 0; }, FALSE},
    };
    for (const auto& c : cases) {
        // A fresh copy for each row, so that a change does not carry over into the next.
        CProgramSettings after = base;
        c.change(after);
        EXPECT_EQ(CConfigDisp::DisplayChanged(base, after), c.redraw) << c.name;
    }
}

class ConfigV40Test : public ConfigSheetTest {
protected:
    // Gives the application object a profile name made from the test's name. Values one test
    // writes to the profile are then not found by another, which the tests for missing keys depend
    // on.
    void SetUp() override
    {
        ConfigSheetTest::SetUp();
        m_app.SetRegistryKey(L"Pavix");
        CString name(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The application object releases this string with free, so the old one is freed here and
        // the new one has to come from wcsdup.
        free(const_cast<wchar_t*>(m_app.m_pszProfileName));
        m_app.m_pszProfileName = wcsdup(CString(L"KVDudeviZ_") + name);
    }
    CWinApp m_app{L"KorvaneG"};
};

TEST_F(ConfigV40Test, ZeroSuppressionIsWrittenToTheProfileAtOnceAndCheckedForZeroToNine)
{
    bool tenLeft = true;
    Run([&](CDialogDriver& d, CConfigSheet&) {
        ASSERT_TRUE(d.SelectPage(4));
        // 10 is just past the range of 0 to 9, so the page cannot be left and one message appears.
        // The 7 then goes into the same box and OK accepts it.
        d.SetText(1179, L"10");
        tenLeft = d.SelectPage(0);
        d.SetText(1179, L"7");
        d.Click(IDOK);
    });
    EXPECT_FALSE(tenLeft);
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(TheProgramSettings().v40.zerosupresZp, 7);
    // Only the second value was edited, but the three are written together. The default of -1
    // would come back for a key that was not written.
    EXPECT_EQ(m_app.GetProfileInt(L"V40", L"ZEROSUPRES_TP", -1), 3u);
    EXPECT_EQ(m_app.GetProfileInt(L"V40", L"ZEROSUPRES_ZP", -1), 7u);
    EXPECT_EQ(m_app.GetProfileInt(L"V40", L"ZEROSUPRES_ETC", -1), 3u);
    EXPECT_EQ(Commands(), (std::vector<UINT>{ID_REDRAW_ALL}));
}

TEST_F(ConfigV40Test, SeparatorChangeRebuildsReferencesBeforeTheRedraw)
{
    TheProgramSettings().v40.cutDevsep = 1;
    Run([&](CDialogDriver& d, CConfigSheet&) {
        ASSERT_TRUE(d.SelectPage(4));
        d.Check(1516, BST_UNCHECKED);
        d.Click(IDOK);
    });
    // The log is read directly, because the first message is not a command and its place matters:
    // a redraw that came first would still show the old references.
    ASSERT_EQ(m_owner.log.size(), 2u);
    EXPECT_EQ(m_owner.log[0].message, WM_CUT_DEVSEP_CHANGED);
    EXPECT_EQ(m_owner.log[0].wParam, 0u);
    EXPECT_EQ(m_owner.log[1].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(LOWORD(m_owner.log[1].wParam), ID_REDRAW_ALL);
    EXPECT_EQ(TheProgramSettings().v40.cutDevsep, 0);
    // Nothing else changed: the profile is left to the frame's save.
    EXPECT_EQ(m_app.GetProfileInt(L"V40", L"ZEROSUPRES_ZP", 99), 99u);
}

TEST_F(ConfigV40Test, AStoredFaceSelectsTheFirstFaceItBeginsAndOkStoresItsFullName)
{
    CProgramSettings& s = TheProgramSettings();
    // The start of "Meiryo" in another case. The full name replaces it on OK, and the character
    // set 0 is replaced along with it.
    s.v40.standardFont = L"meir";
    s.v40.standardFontCharset = 0;
    // No face in the list begins with this name, so the box stays empty. OK must then keep the
    // stored name and its character set 77 instead of storing the empty text.
    s.v40.infomationFont = L"No Such Face";
    s.v40.infomationFontCharset = 77;
    CString general, info;
    std::vector<CString> dates;
    Run([&](CDialogDriver& d, CConfigSheet&) {
        ASSERT_TRUE(d.SelectPage(4));
        general = d.Text(1835);
        info = d.Text(1836);
        dates = d.Items(1177);
        d.Click(IDOK);
    });
    EXPECT_EQ(general, L"Meiryo");
    EXPECT_EQ(info, L"");
    ASSERT_EQ(dates.size(), 26u);
    EXPECT_EQ(dates[0], L"98/01/09");
    EXPECT_EQ(dates[25], L"9 Jan,'98");
    EXPECT_EQ(s.v40.standardFont, L"Meiryo");
    EXPECT_EQ(s.v40.standardFontCharset, SHIFTJIS_CHARSET);
    EXPECT_EQ(s.v40.infomationFont, L"No Such Face");
    EXPECT_EQ(s.v40.infomationFontCharset, 77);
    // The user changed nothing, but completing "meir" to "Meiryo" altered the stored font, and
    // that alone calls for the redraw.
    EXPECT_EQ(Commands(), (std::vector<UINT>{ID_REDRAW_ALL}));
}

}  // namespace
