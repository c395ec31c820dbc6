// The settings dialogs through the started program: Point Mark Setting and
// Mark Size Setting from the menu (the marks are drawn in the chosen colour,
// new dots take the size), Colors Setting from the style bar (the bar offers
// the added colour), the environment sheet (a refused folder saves nothing;
// a new background is saved and painted; a View page change repaints the
// drawing), Edit Layers (a switch reaches the
// page at once, a new name the layer file), User Information (Copy writes
// the settings into another user's profile, OK names the next start's user),
// the Condition page's auto-completion switch (saved, the text combos follow),
// Edit User Classification (OK writes pgclass.set whole) and the dictionary
// import (the columns the user typed are imported and
// remembered).
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"
#include "circuit/CommentDictionary.h"
#include "circuit/EditDictionaryDlg.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Text.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/core/system/AppProfile.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "platform/win/ToolTipCtrl.h"
#include "platform/win/UserInput.h"
#include "settings/AppSettingValues.h"
#include "settings/ColorComboBox.h"
#include "symbols/SymbolCache.h"
#include "settings/ConfigSheet.h"
#include "settings/DrawSetSheet.h"
#include "settings/ImportDicList.h"
#include "settings/ImportLangDicDialog.h"
#include "settings/LayerDialog.h"
#include "settings/LayerIni.h"
#include "settings/LayerListCtrl.h"
#include "settings/LayerNameEdit.h"
#include "settings/LayerTable.h"
#include "settings/MarkSizeDialog.h"
#include "settings/PositionMarkDialog.h"
#include "settings/ProgramSettings.h"
#include "settings/UserSet.h"
#include "settings/UserSetClass.h"
#include "settings/UserSetClassDialog.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr UINT kRoadPointMarkSetting = 33167;
constexpr UINT kRoadMarkSizeSetting = 33326;
constexpr UINT kRoadColorsSetting = 32926;
constexpr UINT kRoadEnvironment = 33169;
constexpr UINT kRoadLayerSetting = 32921;
constexpr UINT kRoadEditDictionary = 33422;
constexpr UINT kRoadUserInformation = 33046;
constexpr UINT kRoadUserClassification = 33488;
constexpr UINT kRoadLeaderLineSetting = 32900;
constexpr UINT kRoadParameterSetting = 33143;
constexpr UINT kRoadColorsDialog = 212;
constexpr UINT kRoadAddColorDialog = 213;
constexpr UINT kRoadLayerDialog = 214;
constexpr UINT kRoadImportDialog = 138;
// Colour table entries of both languages' defaults.
constexpr COLORREF kRoadDarkBlue = 0xC00000;
constexpr COLORREF kRoadDarkRed = 0x0000C0;

class AppRoadSettingsDialogs : public KvRoadProgramTest {
protected:
    KvScratchFolder dir;
    WORD mark2RBefore = 0;
    double arrowSizeBefore = 0;
    // The program started on a three-page drawing of the test's own: its view.
    CLentraxView* StartOnDrawing(const char* name)
    {
        return StartProgram(KvMakeThreePageRoadDrawing(dir, name)) ? ActiveView() : nullptr;
    }
    void SetUp() override
    {
        KvRoadProgramTest::SetUp();
        mark2RBefore = CEntity::GetCurrentMark2R();
        arrowSizeBefore = CEntity::GetCurrentArrowSize();
    }
    void TearDown() override
    {
        KvRoadProgramTest::TearDown();
        FreeCommentDictionary();
        CEntity::SetCurrentMark2R(mark2RBefore);
        CEntity::SetCurrentArrowSize(arrowSizeBefore);
    }
    // Pixels of exactly this colour around a client point, as the view's
    // backing image holds them now (no repaint is asked for here).
    static int PixelsOfColour(CLentraxView* view, CPoint at, COLORREF colour)
    {
        view->UpdateWindow();
        CClientDC dc(view);
        int n = 0;
        for (int y = at.y - 7; y <= at.y + 2; ++y)
            for (int x = at.x - 5; x <= at.x + 5; ++x)
                n += dc.GetPixel(x, y) == colour ? 1 : 0;
        return n;
    }
    static std::wstring FileText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::wstring text;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                         (static_cast<unsigned char>(bytes[i + 1]) << 8));
        return text;
    }
    // A click in a cell of the layer list; in the state column, in one of its slots.
    static void ClickLayerCell(CLayerListCtrl& list, int row, int column, int slot = 0)
    {
        CRect r;
        list.GetItemRect(row, &r, LVIR_BOUNDS);
        int x = r.left;
        for (int c = 0; c < column; ++c)
            x += list.GetColumnWidth(c);
        x += column == 1 ? 16 * slot + 4 : 6;
        CScriptedMouse(&list).Click(CPoint(x, r.top + 2));
    }
    // The user opens the type cell of a row of the import's row-order list and picks a type.
    static void ChooseImportType(CImportDicList& list, int row, int type)
    {
        CRect r;
        list.GetItemRect(row, &r, LVIR_BOUNDS);
        CScriptedMouse(&list).Click(CPoint(r.left + list.GetColumnWidth(0) + 5, r.top + 2));
        CComboBox* combo = list.GetEditor();
        ASSERT_NE(combo, nullptr) << row;
        combo->SetCurSel(type);
        list.SendMessage(WM_COMMAND, MAKEWPARAM(CImportDicList::kTypeCommand, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(combo->m_hWnd));
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadSettingsDialogs);

// View > Point Mark Setting: its colour list shows the names where the
// dialog's face puts them; the origin marks of strings appear in the
// chosen colour once the dialog closes; Mark Size Setting refuses 0 and
// hands 25 to the settings and to the size new dots take.
TEST_P(AppRoadSettingsDialogs, PointMarksAreDrawnInTheChosenColourAndTheMarkSizeReachesNewDots)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "marks.pdn");
    auto* text = new CText;
    text->SetPoint(CDoublePoint(1000, 1500));
    text->SetText(L"A");
    text->m_dHeight = 100;
    KvRoadAddToPage(path, 1, {text});
    ASSERT_TRUE(StartProgram(path));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    const CPoint origin = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1000, 1500)));
    EXPECT_EQ(TheProgramSettings().posmark.text, 0);
    EXPECT_EQ(PixelsOfColour(view, origin, kRoadDarkRed), 0);

    CScriptedUser user;
    int othersShown = -1;
    int inkTop = -1, inkBottom = -1, itemHeight = 0;
    user.OnDialog(CPositionMarkDialog::IDD, [&](CDialogDriver& d) {
        othersShown = static_cast<int>(d.Items(1319).size());
        // The open list of the mark colour: the rows of the name's ink in
        // an item that is not the chosen one (black on white).
        HWND marks = ::GetDlgItem(d.Dialog()->GetSafeHwnd(), 1319);
        ::SendMessage(marks, CB_SETCURSEL, 0, 0);
        ::SendMessage(marks, CB_SHOWDROPDOWN, TRUE, 0);
        std::vector<COLORREF> item;
        int width = 0;
        for (const DWORD start = GetTickCount();
             !KvScriptedComboItemPixels(marks, 1, item, width, itemHeight) && GetTickCount() - start < 5000;)
            CScriptedUser::Pump();
        for (int y = 0; y < itemHeight; ++y)
            for (int x = 18; x < width; ++x)
                if (item[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] == RGB(0, 0, 0)) {
                    inkTop = inkTop < 0 ? y : inkTop;
                    inkBottom = y;
                }
        ::SendMessage(marks, CB_SHOWDROPDOWN, FALSE, 0);
        d.Check(1014);   // "Origin of string"
        d.Select(1319, 3);  // "Color of mark": the table's dark red
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kRoadPointMarkSetting));
    CScriptedUser::Pump();
    EXPECT_EQ(othersShown, 8) << "seven table colours and Others, no layer item";
    // The Japanese dialog's UI face stands 2 pixels above the item's top, so
    // the name is whole, clear of the next item; the English face stays 2
    // pixels below it.
    ASSERT_GE(inkTop, 0) << "the name's ink in the open list";
    if (GetParam() == 2) {
        EXPECT_GE(inkTop, 4) << inkTop << ".." << inkBottom;
    } else {
        EXPECT_LE(inkBottom, itemHeight - 3) << inkTop << ".." << inkBottom << " of " << itemHeight;
    }
    EXPECT_EQ(TheProgramSettings().posmark.text, 1);
    EXPECT_EQ(TheProgramSettings().color.positionMark, static_cast<int>(kRoadDarkRed));
    EXPECT_GE(PixelsOfColour(view, origin, kRoadDarkRed), 5) << "the mark over the string's origin";

    bool refused = false;
    user.OnDialog(CMarkSizeDialog::IDD, [&](CDialogDriver& d) {
        EXPECT_EQ(d.Text(1458), L"10");
        d.SetText(1458, L"0");
        d.Click(IDOK);
        refused = d.IsOpen() && !user.MessageBoxes().empty();
        d.SetText(1458, L"25");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kRoadMarkSizeSetting));
    CScriptedUser::Pump();
    EXPECT_TRUE(refused);
    EXPECT_EQ(TheProgramSettings().circuit.dot2r, 25);
    EXPECT_EQ(CEntity::GetCurrentMark2R(), 25) << "new dots take the size at once";
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
}

// The style bar's Colors Setting: the pointer over its button says what it
// does in the status line and names it in the tip; a colour added there is
// offered by the bar's colour combo at once, before "Others", and the combo
// keeps its place.
TEST_P(AppRoadSettingsDialogs, ColorsSettingAddsAColourTheStyleBarOffers)
{
    ASSERT_TRUE(StartProgram());
    CColorComboBox& combo = Frame()->Bars()->m_controls.m_wndColorCombo;
    ASSERT_NE(combo.GetSafeHwnd(), nullptr);
    const int before = combo.GetCount();
    ASSERT_EQ(before, 9) << "(*) Layer, seven colours, Others";
    combo.SetCurSel(2);

    CToolBarEx& styleBar = Frame()->Bars()->m_wndStyleBar;
    const int index = styleBar.CommandToIndex(kRoadColorsSetting);
    ASSERT_GE(index, 0);
    CRect button;
    styleBar.GetItemRect(index, &button);
    CScriptedMouse barMouse(&styleBar);
    barMouse.Move(button.CenterPoint());
    CScriptedUser::Pump();
    const bool english = GetParam() == 2;
    EXPECT_EQ(WideToUtf8(Frame()->StatusBar().GetPaneText(0).GetString()),
              WideToUtf8(english ? L"Adds and edits a color." : L"色を追加、編集します。"));
    CToolTipCtrl* tip = styleBar.GetToolTips();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->IsWindowVisible());
    CString tipText;
    tip->GetWindowText(tipText);
    EXPECT_EQ(WideToUtf8(tipText.GetString()), WideToUtf8(english ? L"Colors Setting" : L"色の編集"));

    CScriptedUser user;
    user.OnDialog(kRoadColorsDialog, [&](CDialogDriver& d) {
        user.QueueColorDialogAnswer(RGB(0x12, 0x34, 0x56));
        user.OnDialog(kRoadAddColorDialog, [](CDialogDriver& a) {
            CScriptedUser::Pump();
            a.SetText(1020, L"Road teal");
            a.Click(IDOK);
        });
        d.Click(1016);  // "Add"
        d.Click(IDOK);
    });
    barMouse.Click(button.CenterPoint());
    CScriptedUser::Pump();
    styleBar.SendMessage(WM_MOUSELEAVE, 0, 0);
    ASSERT_EQ(combo.GetCount(), before + 1);
    CString name;
    combo.GetLBText(before - 1, name);
    EXPECT_EQ(name, L"Road teal");
    EXPECT_EQ(combo.GetItemData(before - 1), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(KvGetPrivateProfileString(L"COLOR_7", L"NAME", L"", GetColorIniPath()), L"Road teal");
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
}

// Parameter Setting's Filter page decides what a click in the view picks:
// with "All On" the page's line is picked, with only "Symbol" checked it is
// not.
TEST_P(AppRoadSettingsDialogs, TheFilterPageDecidesWhatAClickPicks)
{
    CLentraxView* view = StartOnDrawing("filter.pdn");
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    CLine* marker = KvRoadMarker(page);
    ASSERT_NE(marker, nullptr);
    CDrawSetSheet::SetLastActivePage(0);

    CScriptedUser user;
    auto choose = [&](bool symbolsOnly) {
        user.OnDialog(IDS_PARAMETER_SETTING, [symbolsOnly](CDialogDriver& d) {
            EXPECT_EQ(d.ActivePage(), 0);
            if (symbolsOnly) {
                d.Click(1199);  // "All Off"
                d.Check(1050);  // "Symbol"
            } else {
                d.Click(1198);  // "All On"
            }
            d.Click(IDOK);
        });
        // Pressed as the user presses the bar's button.
        Frame()->SendMessage(WM_COMMAND, kRoadParameterSetting, 0);
        CScriptedUser::Pump();
    };
    const CPoint onLine = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(600, 300)));
    CScriptedMouse mouse(view);

    choose(false);
    EXPECT_EQ(TheProgramSettings().search.filter, 0x600F7FFF);
    KvWaitUntilTheViewTakesClicks();
    mouse.Click(onLine);
    CScriptedUser::Pump();
    EXPECT_NE(marker->m_nSelect, 0);
    // Escape lets the line go again.
    view->SetFocus();
    KvUserKey(view->GetSafeHwnd(), VK_ESCAPE);
    CScriptedUser::Pump();
    ASSERT_EQ(marker->m_nSelect, 0);

    choose(true);
    EXPECT_EQ(TheProgramSettings().search.filter, 0x60000020);
    KvWaitUntilTheViewTakesClicks();
    mouse.Click(onLine);
    CScriptedUser::Pump();
    EXPECT_EQ(marker->m_nSelect, 0) << "lines are filtered out";
}

// Leader Line Setting: a leader-line preset loaded into the sheet's page
// takes effect only with OK; a file that is no preset is refused with its
// message and keeps the boxes; Save writes what the boxes hold.
TEST_P(AppRoadSettingsDialogs, LeaderLinePresetsLoadIntoTheSheetAndTakeEffectOnOk)
{
    std::ofstream(dir.Native("road.rps"), std::ios::binary) << "[ARROW]\r\nARROWSIZE=35\r\n";
    std::ofstream(dir.Native("other.rps"), std::ios::binary) << "[ARROW]\r\nARROWSIZE=-1\r\n";
    // Windows-style paths, as the program builds them.
    const CString folder = CString(dir.path.c_str());
    ASSERT_TRUE(StartProgram());
    ASSERT_EQ(CEntity::GetCurrentArrowSize(), 20.0);

    CScriptedUser user;
    CString loaded, afterRefusal, refusal;
    user.OnDialog(IDS_PARAMETER_SETTING, [&](CDialogDriver& d) {
        EXPECT_EQ(d.ActivePage(), 3);
        user.QueueFileDialogAnswer(folder + L"\\road.rps");
        d.Click(1214);
        loaded = d.Text(1160);
        EXPECT_EQ(CEntity::GetCurrentArrowSize(), 20.0) << "not before OK";
        user.QueueFileDialogAnswer(folder + L"\\other.rps");
        d.Click(1214);
        refusal = user.LastMessageBoxText();
        afterRefusal = d.Text(1160);
        user.QueueFileDialogAnswer(folder + L"\\saved.rps");
        d.Click(1215);
        d.Click(IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, kRoadLeaderLineSetting, 0);  // the bar's button
    CScriptedUser::Pump();
    EXPECT_EQ(loaded, L"35");
    EXPECT_EQ(afterRefusal, L"35");
    CString expected;
    expected.LoadString(24371);
    EXPECT_EQ(refusal, expected);
    EXPECT_EQ(CEntity::GetCurrentArrowSize(), 35.0);
    EXPECT_EQ(KvGetPrivateProfileString(L"ARROW", L"ARROWSIZE", L"", dir.File("saved.rps")), L"35");
    EXPECT_EQ(KvGetPrivateProfileString(L"ARROW", L"ARROWTEXTSIZE", L"", dir.File("saved.rps")), L"100")
        << "a key the loaded file lacked came in as its default";
    EXPECT_EQ(program->GetProfileString(L"PATH", L"SETTINGS_ARROW", L""), folder)
        << "the folder of the chosen file";
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
}

// Setting > Environment: a data folder that does not exist keeps the sheet
// open on the Folder page and, after Cancel, nothing reached the settings or
// the profile; a new background colour with OK is saved and painted, and a
// new symbol folder is where the program looks for libraries.
TEST_P(AppRoadSettingsDialogs, TheEnvironmentSavesAndPaintsANewBackgroundOnlyAfterOk)
{
    CLentraxView* view = StartOnDrawing("environment.pdn");
    ASSERT_NE(view, nullptr);
    const CDoublePoint empty(1800, 1500);
    const COLORREF light = static_cast<COLORREF>(TheProgramSettings().color.background);
    ASSERT_EQ(KvRoadColourAt(view, empty), light);

    CScriptedUser user;
    bool keptOpen = false;
    int activePage = -1, focus = 0;
    user.OnDialog(IDS_ENVIRONMENT_CONFIGURATION, [&](CDialogDriver& d) {
        EXPECT_TRUE(d.Select(1412, 1));  // "Background color :" dark blue
        EXPECT_TRUE(d.SelectPage(1));
        d.SetText(1321, dir.File("no such folder"));
        d.SelectPage(3);
        d.Click(IDOK);
        keptOpen = d.Dialog()->ContinueModal() != FALSE;
        activePage = d.ActivePage();
        focus = d.FocusId();
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kRoadEnvironment));
    CScriptedUser::Pump();
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(activePage, 1);
    EXPECT_EQ(focus, 1321);
    EXPECT_EQ(static_cast<COLORREF>(TheProgramSettings().color.background), light);
    EXPECT_NE(static_cast<COLORREF>(program->GetProfileInt(L"COLOR", L"BACKGROUND", 0)), kRoadDarkBlue);

    // With the new background, a symbol folder of the user's.
    KvScratchFolder symbols;
    const CString symbolFolder = CString(symbols.path.c_str());
    user.OnDialog(IDS_ENVIRONMENT_CONFIGURATION, [&](CDialogDriver& d) {
        d.Select(1412, 1);
        d.SelectPage(1);
        d.SetText(1050, symbolFolder);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kRoadEnvironment));
    CScriptedUser::Pump();
    EXPECT_EQ(static_cast<COLORREF>(TheProgramSettings().color.background), kRoadDarkBlue);
    EXPECT_EQ(static_cast<COLORREF>(program->GetProfileInt(L"COLOR", L"BACKGROUND", 0)), kRoadDarkBlue)
        << "saved when the sheet closed";
    EXPECT_EQ(TheAppSettingValues().pathSymbol, symbolFolder);
    EXPECT_EQ(program->SymbolCache().m_strSymbolFolder, symbolFolder) << "libraries are looked up there now";
    // The program repaints by itself: the view is read, not invalidated.
    view->UpdateWindow();
    CClientDC dc(view);
    const CPoint at = view->ScrolledToClient(view->WorldToDevice(empty));
    EXPECT_EQ(dc.GetPixel(at.x, at.y), kRoadDarkBlue);
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
}

// A change on the environment sheet's View page repaints the open drawing
// by itself; one that acts later (the minimum drawing) leaves it as it is.
TEST_P(AppRoadSettingsDialogs, AViewPageChangeRepaintsTheOpenDrawing)
{
    CLentraxView* view = StartOnDrawing("viewpage.pdn");
    ASSERT_NE(view, nullptr);
    const CDoublePoint empty(1800, 1500);
    const COLORREF background = KvRoadColourAt(view, empty);
    const CPoint at = view->ScrolledToClient(view->WorldToDevice(empty));
    const COLORREF stain = RGB(255, 0, 255);
    const auto shown = [&] {
        view->UpdateWindow();
        CClientDC dc(view);
        return dc.GetPixel(at.x, at.y);
    };
    const CProgramSettings::Disp dispBefore = TheProgramSettings().disp;
    struct Case {
        int control;  // the View page's check box that is switched
        bool repaints;
    } cases[] = {{2214, false}, {2245, true}};  // minimum drawing, minuscule
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        {
            CClientDC dc(view);
            dc.FillSolidRect(at.x - 2, at.y - 2, 5, 5, stain);
        }
        ASSERT_EQ(shown(), stain);
        CScriptedUser user;
        user.OnDialog(IDS_ENVIRONMENT_CONFIGURATION, [&](CDialogDriver& d) {
            EXPECT_TRUE(d.SelectPage(3));
            d.Check(c.control, d.CheckState(c.control) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            d.Click(IDOK);
        });
        ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kRoadEnvironment));
        CScriptedUser::Pump();
        EXPECT_EQ(shown(), c.repaints ? background : stain);
    }
    TheProgramSettings().disp = dispBefore;
}

// The environment sheet's Condition page carries the text input combos'
// auto-completion switch: ticked and confirmed with OK, it is saved and the
// status bar's combos complete from then on.
TEST_P(AppRoadSettingsDialogs, TheConditionPageSwitchesTheTextCombosAutoCompletion)
{
    ASSERT_NE(StartOnDrawing("autocomplete.pdn"), nullptr);
    ASSERT_EQ(TheProgramSettings().params.autocomplete, 0);
    CScriptedUser user;
    CString shown;
    user.OnDialog(IDS_ENVIRONMENT_CONFIGURATION, [&](CDialogDriver& d) {
        EXPECT_TRUE(d.SelectPage(2));
        shown = CDialogDriver::ShownText(d.Control(2404));
        EXPECT_EQ(d.CheckState(2404), BST_UNCHECKED);
        d.Check(2404);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kRoadEnvironment));
    CScriptedUser::Pump();
    EXPECT_EQ(shown, RoadLanguage() == 1033 ? CString(L"Use an auto-complete function for a character input.")
                                            : CString(L"文字入力にオートコンプリート機能を使用する"));
    EXPECT_EQ(TheProgramSettings().params.autocomplete, 1);
    EXPECT_EQ(program->GetProfileInt(L"PARAMS", L"AUTOCOMPLETE", 0), 1);
    EXPECT_EQ(Frame()->TextStatusBar().m_wndMainText.m_nAutoComplete, 1);
    EXPECT_EQ(Frame()->TextStatusBar().m_wndSubText.m_nAutoComplete, 1);
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
}

// Edit Layers from the menu: switching layer 0's display off in the list
// hides page 1's line at once, and a new name of layer 2 reaches the layer
// file and the frame's table on OK.
TEST_P(AppRoadSettingsDialogs, EditLayersHidesALayerAtOnceAndSavesANewName)
{
    CLentraxView* view = StartOnDrawing("layers.pdn");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 300)));

    CScriptedUser user;
    bool hiddenWhileOpen = false;
    user.OnDialog(kRoadLayerDialog, [&](CDialogDriver& d) {
        CLayerListCtrl& list = static_cast<CLayerDialog*>(d.Dialog())->m_list;
        ASSERT_EQ(list.GetItemCount(), 256);
        ClickLayerCell(list, 0, 1, 0);  // the display slot of layer 0
        CScriptedUser::Pump();
        hiddenWhileOpen = !KvRoadInkAt(view, CDoublePoint(600, 300));
        ClickLayerCell(list, 2, 0);
        ASSERT_NE(list.GetNameEdit(), nullptr);
        list.GetNameEdit()->SetWindowText(L"Road pumps");
        ClickLayerCell(list, 5, 0);  // closes the editor, storing the name
        EXPECT_EQ(list.GetNameEdit(), nullptr);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kRoadLayerSetting));
    CScriptedUser::Pump();
    EXPECT_TRUE(hiddenWhileOpen);
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(600, 300)));
    auto* layer2 = static_cast<CLayerTable*>(Frame()->Layers().GetAt(Frame()->Layers().FindIndex(2)));
    EXPECT_EQ(layer2->GetName(), L"Road pumps");
    EXPECT_EQ(KvGetPrivateProfileString(L"LAYER_002", L"NAME", L"", GetLayerIniPath()), L"Road pumps");
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
}

// The dictionary editor's Import: the user types the file's second column
// as main and its third as sub comments; the pairs are imported after the
// question, saved with the editor's OK, and the next import opens with the
// columns the user chose.
TEST_P(AppRoadSettingsDialogs, DictionaryImportTakesTheTypedColumnsAndRemembersThem)
{
    const std::string dictionary = home.Native("unicode_dic.txt");
    std::ofstream(dictionary, std::ios::binary) << Utf16FileImage(L"Motor\tM\r\n");
    const CString csv = dir.File("pairs.csv");
    std::ofstream(dir.Native("pairs.csv"), std::ios::binary) << "Code,Main,Sub\r\nK1,Pump,P\r\nK2,\"Fan, big\",F\r\n";
    ASSERT_TRUE(StartProgram());

    CScriptedUser user;
    std::vector<CString> sampleBefore;
    user.OnDialog(CEditDictionary::IDD, [&](CDialogDriver& d) {
        auto* editor = static_cast<CEditDictionary*>(d.Dialog());
        user.QueueFileDialogAnswer(csv);
        user.OnDialog(kRoadImportDialog, [&](CDialogDriver& i) {
            auto& import = *static_cast<CImportLangDicDialog*>(i.Dialog());
            CImportDicList& list = import.m_listRowOrder;
            ASSERT_EQ(list.GetItemCount(), 3);
            ChooseImportType(list, 1, 1);  // main: the second column
            ChooseImportType(list, 2, 2);  // sub: the third
            for (int r = 0; r < 3; ++r)
                sampleBefore.push_back(list.GetItemText(r, 1));
            user.QueueMessageBoxAnswer(IDYES);
            i.Click(IDOK);
        });
        d.Click(CEditDictionary::IDC_IMPORT);
        EXPECT_EQ(editor->m_grid.GetItemText(1, 1), L"Motor");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kRoadEditDictionary));
    CScriptedUser::Pump();
    ASSERT_EQ(sampleBefore.size(), 3u);
    EXPECT_EQ(sampleBefore[0], L"-----");
    const std::wstring saved = FileText(dictionary);
    EXPECT_EQ(saved, L"Fan, big\tF\r\nMotor\tM\r\nPump\tP\r\n");
    EXPECT_EQ(program->GetProfileInt(L"IMPORT_LANGDIC", L"COLTYPE0", 9), 0u);
    EXPECT_EQ(program->GetProfileInt(L"IMPORT_LANGDIC", L"COLTYPE1", 9), 1u);
    EXPECT_EQ(program->GetProfileInt(L"IMPORT_LANGDIC", L"COLTYPE2", 9), 2u);

    // The next import opens with those columns; Cancel imports nothing.
    std::vector<LPARAM> typesShown;
    user.OnDialog(CEditDictionary::IDD, [&](CDialogDriver& d) {
        user.QueueFileDialogAnswer(csv);
        user.OnDialog(kRoadImportDialog, [&](CDialogDriver& i) {
            CImportDicList& list = static_cast<CImportLangDicDialog*>(i.Dialog())->m_listRowOrder;
            for (int r = 0; r < list.GetItemCount(); ++r)
                typesShown.push_back(static_cast<LPARAM>(list.GetItemData(r)));
            i.Click(IDCANCEL);
        });
        d.Click(CEditDictionary::IDC_IMPORT);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kRoadEditDictionary));
    CScriptedUser::Pump();
    EXPECT_EQ(typesShown, (std::vector<LPARAM>{0, 1, 2}));
    EXPECT_EQ(FileText(dictionary), saved);
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
}

// User Information: Copy is offered only for another user and, after its
// question, writes the present settings into that user's profile; OK with
// another user asks first (No keeps the dialog and the file) and then names
// that user for the next start, keeping the list; the next start asks for
// the user and takes the answer.
TEST_P(AppRoadSettingsDialogs, UserInformationCopiesTheSettingsAndNamesTheNextStartsUser)
{
    std::ofstream(home.Native("UserSet.ini")) << "[USER]\r\nNAME_1=Bob\r\nNAME_2=Carol\r\n";
    ASSERT_TRUE(StartProgram());
    ASSERT_EQ(GetCurrentUserName(), L"Default User");
    TheProgramSettings().autoSave.span = 17;

    CScriptedUser user;
    std::vector<CString> listed;
    bool copyForSelf = true, copyForBob = false, keptAfterNo = false;
    CString copyQuestion;
    user.OnDialog(271, [&](CDialogDriver& d) {
        CScriptedUser::Pump();
        listed = d.Items(1113);
        copyForSelf = d.IsEnabled(2197);
        d.Select(1113, 1);
        copyForBob = d.IsEnabled(2197);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(2197);
        copyQuestion = user.LastMessageBoxText();
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(IDOK);
        keptAfterNo = d.IsOpen() &&
                      KvGetPrivateProfileString(L"CURRENT USER", L"NAME", L"", GetUserSetIniPath()) != L"Bob";
        d.Click(1117);  // "Select a user, when starting"
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, kRoadUserInformation, 0);  // the bar's button
    CScriptedUser::Pump();
    EXPECT_EQ(listed, (std::vector<CString>{L"Default User", L"Bob", L"Carol"}));
    EXPECT_FALSE(copyForSelf);
    EXPECT_TRUE(copyForBob);
    EXPECT_NE(copyQuestion.Find(L"[Bob]"), -1) << CStringA(copyQuestion).GetString();
    EXPECT_TRUE(keptAfterNo);
    CAppProfile bobs(L"KorvaneG");
    bobs.SetRegistryKey(L"Pavix");
    bobs.SetProfileName(L"KVDudeviZ - Bob");
    EXPECT_EQ(bobs.GetProfileInt(L"AUTO_SAVE", L"SPAN", 0), 17u);
    const CString ini = GetUserSetIniPath();
    EXPECT_EQ(KvGetPrivateProfileString(L"CURRENT USER", L"NAME", L"", ini), L"Bob");
    EXPECT_EQ(KvGetPrivateProfileString(L"USER", L"NAME_1", L"", ini), L"Bob");
    EXPECT_EQ(KvGetPrivateProfileString(L"USER", L"NAME_2", L"", ini), L"Carol");
    EXPECT_EQ(KvGetPrivateProfileString(L"OPTION", L"RUN", L"", ini), L"1");
    EXPECT_EQ(GetCurrentUserName(), L"Default User") << "the change takes effect at the next start";

    // The next start asks for the user, offering the one just named; Escape
    // does not end the question.
    StopProgram();
    bool escaped = false;
    int offered = -1;
    user.OnDialog(272, [&](CDialogDriver& d) {
        offered = d.Selection(1117);
        d.Key(VK_ESCAPE);
        escaped = d.Dialog()->ContinueModal() == FALSE;
        d.Select(1117, 2);
        d.Click(IDOK);
    });
    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(offered, 1);
    EXPECT_FALSE(escaped);
    EXPECT_EQ(GetCurrentUserName(), L"Carol");
    EXPECT_EQ(KvGetPrivateProfileString(L"CURRENT USER", L"NAME", L"", ini), L"Carol");
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
}

// Edit User Classification: a name and sign typed into row 3 reach the
// program's classifications and pgclass.set, which OK writes whole;
// classification 0 keeps what the file gave it.
TEST_P(AppRoadSettingsDialogs, UserClassificationsAreWrittenWholeOnOk)
{
    std::ofstream(home.Native("pgclass.set"), std::ios::binary) << "0\tZero\tZ\r\n7\tMotor\tM\r\n";
    ASSERT_TRUE(StartProgram());
    CScriptedUser user;
    CString shown7;
    user.OnDialog(490, [&](CDialogDriver& d) {
        CGridCtrl& grid = static_cast<CUserSetClassDialog*>(d.Dialog())->m_grid;
        shown7 = grid.GetItemText(7, 1);
        grid.SetItemText(3, 1, L"Road panel");
        grid.SetItemText(3, 2, L"RP");
        d.Click(IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, kRoadUserClassification, 0);  // the bar's button
    CScriptedUser::Pump();
    EXPECT_EQ(shown7, L"Motor");
    ASSERT_NE(program->GetPageClass(3), nullptr);
    EXPECT_EQ(program->GetPageClass(3)->m_strName, L"Road panel");
    std::ifstream in(home.Native("pgclass.set"), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    size_t lines = 0;
    for (size_t at = 0; (at = written.find("\r\n", at)) != std::string::npos; at += 2)
        ++lines;
    EXPECT_EQ(lines, 256u);
    EXPECT_EQ(written.substr(0, 10), "0\tZero\tZ\r\n");
    EXPECT_NE(written.find("3\tRoad panel\tRP\r\n"), std::string::npos);
    EXPECT_NE(written.find("7\tMotor\tM\r\n"), std::string::npos);
}
