// The settings buttons of the bars through the started program: Character,
// Dimension and Leader Line Setting open the Parameter Setting sheet on
// their own page and Parameter Setting on the page last shown (checked while
// the sheet is open); User information and Edit User Classification open
// their dialogs; turning text numbering on opens the numbering dialog; the
// project tree's File Property opens the selected drawing's properties;
// String replacement shows its window while a drawing window is active.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "common/NumberingText.h"
#include "devices/NumberingDialog.h"
#include "devices/WireNoSetDialogs.h"
#include "files/ProjectBar.h"
#include "settings/DrawSetSheet.h"
#include "settings/ProgramSettings.h"
#include "settings/UserSet.h"
#include "app/FrameLinks.h"
#include "common/ReferenceFormat.h"
#include "files/FrameFileCommon.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ShownPicture.h"
#include "platform/core/files/FileSystem.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/CmdUI.h"

namespace {

// The three colour tests cannot overlap: yellow needs blue below 100 and green above 120, blue
// needs blue above 120, and red needs green below 60. Greys and white fail them too, so an even
// button face adds nothing to the count: for RGB(192, 192, 192) blue would have to exceed 252.
bool IsYellow(COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) > 120 && GetBValue(c) < 100; }
bool IsBlue(COLORREF c) { return GetBValue(c) > 120 && GetBValue(c) > GetRValue(c) + 60; }
bool IsRed(COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 60 && GetBValue(c) < 60; }

// The pixels of a dialog's button in a colour its picture has.
int PictureInk(CWnd* dialog, int id, bool (*kind)(COLORREF))
{
    // The dialog must be open and own a control with this id, since the GetDlgItem result is used
    // unchecked. The button's rectangle indexes the captured picture directly, with right and
    // bottom left out of the scan.
    const CShownPicture shown(dialog->GetSafeHwnd());
    const CRect r = shown.ChildRect(dialog->GetDlgItem(id)->GetSafeHwnd());
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += kind(shown.Pixel(x, y)) ? 1 : 0;
    return n;
}

// Adds to the program fixture a way to read a command's state as a bar or menu would see it.
// Frame() has to exist, so Update is called only after StartProgram.
class AppRoadSettingButtons : public KvRoadProgramTest {
protected:
    // Runs the frame's update handling on a fresh CCmdUI and returns it, so the tests can compare
    // what was recorded. They expect m_nEnabled to be 0 for a greyed command, 1 for an enabled one
    // and -1 where greying was never decided.
    CCmdUI Update(UINT id) const
    {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(Frame(), FALSE);
        return ui;
    }
};

// Runs the tests once per language; GetParam() is 2 for the run that expects English texts.
KV_ROAD_IN_BOTH_LANGUAGES(AppRoadSettingButtons);

// Sends the commands in table order to one running program. Page memory carries over from one row
// to the next, so the rows cannot be reordered freely.
TEST_P(AppRoadSettingButtons, ParameterSheetOpensOnTheButtonsPage)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "sheet.pdn")));
    ASSERT_NE(ActiveView(), nullptr);
    // The remembered page belongs to the class, not to one sheet, so it is set to a known start.
    // With 0 remembered, the first row's page 1 can only come from the Character command itself.
    CDrawSetSheet::SetLastActivePage(0);

    struct Case {
        UINT command;
        int page;       // the page the sheet opens on
        int leaveOn;    // the page shown when it is closed
    };
    // Rows three to five form a chain. Leader Line opens on 3 and is left on 4, so Parameter
    // Setting must open on 4; that one is left on 5, so the last must open on 5.
    const Case cases[] = {
        {ID_CHARACTER_SETTING, 1, 1},
        {ID_DIMENSION_SETTING, 2, 2},
        {ID_LEADER_LINE_SETTING, 3, 4},
        {ID_PARAMETER_SETTING, 4, 5},
        {ID_PARAMETER_SETTING, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command);
        CScriptedUser user;
        bool shown = false;
        // Neither checked nor unchecked, so a handler that never ran cannot pass for a real state.
        int checkedWhileOpen = -1;
        // The handler runs while the sheet is still open, inside the SendMessage below; that is
        // the only time the button's check can be seen as 1.
        user.OnDialog(IDS_PARAMETER_SETTING, [&](CDialogDriver& d) {
            shown = true;
            EXPECT_EQ(d.ActivePage(), c.page);
            checkedWhileOpen = Update(ID_PARAMETER_SETTING).m_nChecked;
            if (c.leaveOn != c.page) {
                EXPECT_TRUE(d.SelectPage(c.leaveOn));
            }
            // The page is remembered although the sheet is cancelled; the next row's expected page
            // depends on it.
            d.Click(IDCANCEL);
        });
        // Pressed as the user presses the bar's button.
        Frame()->SendMessage(WM_COMMAND, c.command, 0);
        CScriptedUser::Pump();
        EXPECT_TRUE(shown);
        EXPECT_EQ(checkedWhileOpen, 1);
        EXPECT_EQ(Update(ID_PARAMETER_SETTING).m_nChecked, 0);
        EXPECT_EQ(Update(c.command).m_nEnabled, -1) << "never greyed";
    }
    EXPECT_EQ(Update(ID_LEADER_LINE_SETTING).m_nChecked, 0);
}

TEST_P(AppRoadSettingButtons, UserButtonsOpenTheirDialogs)
{
    ASSERT_TRUE(StartProgram());
    CScriptedUser user;
    CString shownUser;
    // The text is copied out while the dialog exists and compared after it has closed.
    user.OnDialog(271, [&](CDialogDriver& d) {
        shownUser = d.Text(1114);
        d.Click(IDCANCEL);
    });
    Frame()->SendMessage(WM_COMMAND, 33046, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(shownUser, GetCurrentUserName());
    // An empty string is also what shownUser holds if the dialog never opened, so the comparison
    // above is not enough alone.
    EXPECT_FALSE(shownUser.IsEmpty());

    bool classes = false;
    user.OnDialog(490, [&](CDialogDriver& d) {
        classes = true;
        d.Click(IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, 33488, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(classes);
    // Catches a further dialog that opened without a handler waiting for it.
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
}

// Sends the same command three times: on with OK, off, and on again with Cancel. Only the two
// switches to on may open the dialog, and the first opening also checks the pictures, the Help
// button and the refused rename.
TEST_P(AppRoadSettingButtons, NumberingOnOpensTheNumberingDialogTickedAndOffDoesNot)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "numbering.pdn")));
    ASSERT_NE(ActiveView(), nullptr);
    // As after a start: numbering off.
    int& countUp = TheProgramSettings().numbering.countup;
    // countUp is a reference into the program settings, so the checks further down read the live
    // value. The switch is also held in TheTextNumbering(), and the two are set together.
    countUp = 0;
    TheTextNumbering().countUp = FALSE;
    CScriptedUser user;
    int dialogs = 0;
    std::vector<int> ticked;
    std::vector<bool> headEnabled;
    std::vector<int> loadSave, listButtons;
    CString helpCaption;
    // Two stored sets: renaming the first to the second's name in another
    // case is refused, and the rename dialog stays for another name.
    const CString setFile = GetNamedSetFilePath(NamedSetKind::Numbering);
    // Starts from no stored sets, so the list holds just the two saved here and row 0 is Alpha.
    DeleteFile(setFile);
    ASSERT_TRUE(SaveNumberingSet(L"Alpha", CNumberingSet(), FALSE));
    ASSERT_TRUE(SaveNumberingSet(L"Beta", CNumberingSet(), FALSE));
    std::vector<CString> renameBoxes;
    bool renameStayed = false;
    // One script serves both openings; the dialogs counter tells them apart. Expectations on the
    // collected values wait until the dialogs are gone.
    auto script = [&](CDialogDriver& d) {
        ++dialogs;
        ticked.push_back(d.CheckState(CNumberingDialog::IDC_ENABLE));
        headEnabled.push_back(d.IsEnabled(CNumberingDialog::IDC_HEAD));
        if (dialogs == 1) {
            // Load and Save, and the load list's four buttons, show pictures.
            loadSave = {PictureInk(d.Dialog(), CNumberingDialog::IDC_LOAD, IsYellow),
                        PictureInk(d.Dialog(), CNumberingDialog::IDC_SAVE, IsBlue)};
            // The handler for the load list is registered before the click on Load, because that
            // click does not return until the list has closed. The rename handler inside follows
            // the same rule.
            user.OnDialog(CNumberingLoad::IDD, [&](CDialogDriver& load) {
                listButtons = {PictureInk(load.Dialog(), CNumberingLoad::IDC_UP, IsBlue),
                               PictureInk(load.Dialog(), CNumberingLoad::IDC_DOWN, IsBlue),
                               PictureInk(load.Dialog(), CNumberingLoad::IDC_DELETE, IsRed),
                               PictureInk(load.Dialog(), CNumberingLoad::IDC_RENAME, IsYellow)};
                user.OnDialog(CCreateIOEditAddress::IDD, [&](CDialogDriver& rename) {
                    // Drops earlier messages, so renameBoxes holds only what this OK brought up.
                    user.ClearMessageBoxes();
                    rename.SetText(CCreateIOEditAddress::IDC_NAME, L"BETA");
                    rename.Click(IDOK);
                    for (const auto& box : user.MessageBoxes())
                        renameBoxes.push_back(box.text);
                    // Must be read before the Cancel below, which closes the dialog in any case.
                    renameStayed = rename.Dialog()->IsWindowVisible() != FALSE;
                    rename.Click(IDCANCEL);
                });
                // Selects Alpha, so that the typed BETA collides with the other set, Beta, and not
                // with the set's own name.
                load.Select(CNumberingLoad::IDC_LIST, 0);
                load.Click(CNumberingLoad::IDC_RENAME);
                load.Click(IDCANCEL);
            });
            d.Click(CNumberingDialog::IDC_LOAD);
            // Without this, a message left from the load list could be taken for the Help answer.
            user.ClearMessageBoxes();
            d.Click(CNumberingDialog::IDC_HELP_BUTTON);
            if (!user.MessageBoxes().empty())
                helpCaption = user.MessageBoxes().back().caption;
            d.Click(IDOK);
        } else {
            // The second opening is cancelled to show that the answer does not decide the switch.
            d.Click(IDCANCEL);
        }
    };
    user.OnDialog(CNumberingDialog::IDD, script);
    // Registered twice, once for each opening the test expects.
    user.OnDialog(CNumberingDialog::IDD, script);
    Frame()->SendMessage(WM_COMMAND, 33462, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(countUp, 1) << "OK keeps the switch on";
    EXPECT_TRUE(TheTextNumbering().countUp);
    EXPECT_EQ(Update(33462).m_nChecked, 1);
    CString helpTitle;
    helpTitle.LoadString(61770);
    EXPECT_EQ(helpCaption, helpTitle) << "Help answers";
    // Second press: the switch goes from 1 to 0 and the dialog count stays at 1.
    Frame()->SendMessage(WM_COMMAND, 33462, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(countUp, 0);
    EXPECT_FALSE(TheTextNumbering().countUp);
    Frame()->SendMessage(WM_COMMAND, 33462, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(countUp, 1) << "on, whatever the dialog answered";
    EXPECT_EQ(ticked, (std::vector<int>{BST_CHECKED, BST_CHECKED}));
    EXPECT_EQ(headEnabled, (std::vector<bool>{true, true}));
    // The sizes are asserted first, since a loop over an empty vector would check nothing and
    // pass.
    ASSERT_EQ(loadSave.size(), 2u);
    for (int ink : loadSave)
        EXPECT_GT(ink, 10);
    ASSERT_EQ(listButtons.size(), 4u);
    for (int ink : listButtons)
        EXPECT_GT(ink, 10);
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
    CString taken;
    taken.LoadString(25017);
    // Compares the whole list, so exactly one message with the text of string 25017 is accepted.
    EXPECT_EQ(renameBoxes, std::vector<CString>{taken});
    EXPECT_TRUE(renameStayed);
    CStringArray names;
    GetNumberingSetNames(names);
    // Still two sets, with Alpha under its old name: neither the refused rename nor the cancelled
    // dialogs changed the file.
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names[0], L"Alpha");
    DeleteFile(setFile);
    countUp = 0;
    TheTextNumbering().countUp = FALSE;
}

// View > Display/Hide Comments on Contacts (Ctrl+I by default) flips the
// contacts' comments and its item's check follows.
TEST_P(AppRoadSettingButtons, ContactCommentsSwitchOnAndOff)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "contacts.pdn")));
    // A reference, so each pass sees the value the command has just written.
    int& shown = TheProgramSettings().concom.disp;
    const int before = shown;
    // The first pass flips the setting and the second flips it back: from 0 the expected values
    // are 1, then 0. The test thus leaves the setting as it found it.
    for (int expected : {before != 0 ? 0 : 1, before}) {
        Frame()->SendMessage(WM_COMMAND, 33883, 0);
        CScriptedUser::Pump();
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(Update(33883).m_nChecked, expected);
    }
}

TEST_P(AppRoadSettingButtons, FilePropertyOfTheProjectTreeShowsTheSelectedDrawing)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "tree.pdn");
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(KvFrameProjectLink().AddToProjectBar(path));
    // The drawing is only added to the tree, not opened in a window; the commands below work on
    // this selection.
    ASSERT_NE(Frame()->GetSelectedProjectItem(), 0u);
    // Two command ids lead to the same dialog, 274.
    for (UINT command : {33192u, 33048u}) {
        SCOPED_TRACE(command);
        CScriptedUser user;
        CString name;
        user.OnDialog(274, [&](CDialogDriver& d) {
            name = d.Dialog()->GetSafeHwnd() != nullptr ? d.Caption() : CString();
            d.Click(IDCANCEL);
        });
        Frame()->SendMessage(WM_COMMAND, command, 0);
        CScriptedUser::Pump();
        // Exactly one dialog ran, and it was the property dialog.
        EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{274});
        EXPECT_FALSE(name.IsEmpty());
    }
}

// The project tree's own menu: Display Setting of Page Information picks
// the page texts and the tree's page items are listed again with them.
TEST_P(AppRoadSettingButtons, PageInformationSettingRelistsTheTreesPages)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "pages.pdn");
    // Names page 1 in the file before the program reads it, so the tree has a text to look for.
    KvRoadAddToPage(path, 1, {}, [](CPageInfo& record) { record.m_strPageName = L"Alpha"; });
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(KvFrameProjectLink().AddToProjectBar(path));
    CProjectBar* bar = FrameProjectBar();
    ASSERT_NE(bar, nullptr);
    HTREEITEM drawing = bar->FindDrawingItem(bar->GetRootTreeItem(), path);
    ASSERT_NE(drawing, nullptr);
    // Reads the child items anew on each call, because relisting may replace them. The drawing's
    // own item is looked up once and has to outlive the relisting.
    auto pageTexts = [&] {
        std::vector<CString> texts;
        for (HTREEITEM i = bar->m_wndTree.GetChildItem(drawing); i != nullptr; i = bar->m_wndTree.GetNextSiblingItem(i))
            texts.push_back(bar->m_wndTree.GetItemText(i));
        return texts;
    };
    const std::vector<CString> before = pageTexts();
    ASSERT_EQ(before.size(), 3u);
    ASSERT_GE(before[0].Find(L"Alpha"), 0) << "the page name by default";
    ProjectBarSettings& shown = TheProjectBarSettings();
    // A copy, while shown is a reference to the live settings; it serves as the expected value
    // after Cancel and for restoring at the end.
    const ProjectBarSettings kept = shown;

    CScriptedUser user;
    user.OnDialog(496, [&](CDialogDriver& d) {
        EXPECT_EQ(d.Selection(1801), kept.pageString1);
        EXPECT_EQ(d.Selection(1802), kept.pageString2);
        // Changes a choice before cancelling, so that Cancel has something to discard.
        d.Select(1801, 0);
        d.Click(IDCANCEL);
    });
    Frame()->SendMessage(WM_COMMAND, 33496, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(shown.pageString1, kept.pageString1) << "cancelled";
    EXPECT_EQ(pageTexts(), before);

    // "Skip" for both: the page items show their numbers only.
    user.OnDialog(496, [&](CDialogDriver& d) {
        d.Select(1801, 0);
        d.Select(1802, 0);
        d.Click(IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, 33496, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(shown.pageString1, 0);
    // The choice is held in two places, the project bar's settings and the program settings, and
    // OK must reach both. Both are also put back at the end.
    EXPECT_EQ(TheProgramSettings().projectBar.pageString1, 0);
    const std::vector<CString> after = pageTexts();
    ASSERT_EQ(after.size(), 3u);
    // Find gives -1 when the text is absent, so below 0 means the page name is gone from the item.
    EXPECT_LT(after[0].Find(L"Alpha"), 0) << CString(after[0]).GetString();
    shown = kept;
    TheProgramSettings().projectBar.pageString1 = kept.pageString1;
    TheProgramSettings().projectBar.pageString2 = kept.pageString2;
}

TEST_P(AppRoadSettingButtons, StringReplacementWindowWhileADrawingIsActive)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "replace.pdn");
    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(Update(33010).m_nEnabled, 0) << "no drawing window: nothing to replace in";
    // The same command is queried before and after opening the drawing, so the open window is what
    // turns 0 into 1.
    program->OpenDocumentFile(path);
    CScriptedUser::Pump();
    ASSERT_NE(ActiveView(), nullptr);
    EXPECT_EQ(Update(33010).m_nEnabled, 1);
    CScriptedUser user;
    bool shown = false;
    user.OnDialog(224, [&](CDialogDriver& d) {
        shown = true;
        EXPECT_EQ(d.Caption(), GetParam() == 2 ? L"Replace" : L"置換");
        d.Click(IDCANCEL);
    });
    Frame()->SendMessage(WM_COMMAND, 33010, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(shown);
}

}  // namespace

// Edit > Numbering Setting: a center part that does not fit its method is
// refused with "Input a right value." and the dialog stays; HrzWrite then
// stores the settings, composes the first text and hands the drawing window
// Horizontal Writing (the window's launcher is seen acting where command
// selection is on, as in the batch print program).
TEST_P(AppRoadSettingButtons, NumberingSettingRefusesABadPartAndHrzWriteStartsHorizontalWriting)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "hrzwrite.pdn")));
    ASSERT_NE(ActiveView(), nullptr);
    CScriptedUser user;
    // A switch shared by the whole program; it is turned on before the dialog runs and off again
    // at the end of the test.
    CPDFuncManager::SetCommandSelection(TRUE);
    CString refused;
    bool openAfterRefusal = false;
    user.OnDialog(CNumberingDialog::IDD, [&](CDialogDriver& d) {
        d.Check(CNumberingDialog::IDC_ENABLE);
        // Sends the notification a real click on the check box gives, so the dialog's own handler
        // runs before the fields are filled.
        d.Dialog()->SendMessage(WM_COMMAND, MAKEWPARAM(CNumberingDialog::IDC_ENABLE, BN_CLICKED),
                                reinterpret_cast<LPARAM>(d.Dialog()->GetDlgItem(CNumberingDialog::IDC_ENABLE)->GetSafeHwnd()));
        d.SetText(CNumberingDialog::IDC_HEAD, L"K");
        d.Select(CNumberingDialog::IDC_HEAD_METHOD, 0);
        // G lies outside the digits 0-F, so OK must refuse this part; 00F below differs only in
        // that last character and is accepted.
        d.SetText(CNumberingDialog::IDC_MID, L"00G");
        d.Select(CNumberingDialog::IDC_MID_METHOD, 3);  // Hex(0-F)
        d.Click(IDOK);
        refused = user.LastMessageBoxText();
        // IsWindow is asked first, so visibility is queried only for a window that still exists.
        openAfterRefusal = ::IsWindow(d.Dialog()->GetSafeHwnd()) != FALSE && d.Dialog()->IsWindowVisible();
        d.SetText(CNumberingDialog::IDC_MID, L"00F");
        d.Click(CNumberingDialog::IDC_HRZ_WRITE);
    });
    Frame()->SendMessage(WM_COMMAND, 33829, 0);
    CScriptedUser::Pump();
    CString expected;
    expected.LoadString(24727);
    EXPECT_EQ(refused, expected);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(TheProgramSettings().numbering.countup, 1);
    EXPECT_EQ(TheProgramSettings().numbering.mid, L"00F");
    // Head K followed by center part 00F gives K00F.
    EXPECT_EQ(TheTextNumbering().currentText, L"K00F");
    EXPECT_EQ(CPDFuncManager::GetFuncType(), 4) << "a text command runs";
    EXPECT_EQ(CPDFuncManager::GetFuncKind(), 0) << "Horizontal Writing";

    CPDFuncManager::SetCommandSelection(FALSE);
    // Ends the Horizontal Writing command that is still running, then the numbering settings and
    // the running switch go back to their off state.
    CPDFuncManager::Reset();
    TheProgramSettings().numbering = {};
    TheTextNumbering().countUp = 0;
}
