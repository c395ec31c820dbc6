// The road of the option areas: Settings > Option Area State Setting turns
// an option off in the drawing's map and its areas; Edit > Import > Option
// Area Setting List refuses a page below A3 and writes the table onto an A3
// page; Property on an option area opens Option Area Setting; the power-line
// comment adjustment asks first; Alt+Enter's caution remembers its box.
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"
#include "circuit/OptionSetDialog.h"
#include "commands/PDFuncManager.h"
#include "common/OptionMap.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "files/ProjectBar.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Text.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"
#include "view/ViewHost.h"

namespace {

// Runs the option area commands in the started program and compares three places that must agree:
// the dialog rows, the document's option map and the area entities on the pages. The fixture
// writes areas into a three-page drawing before the program opens it, since opening is what fills
// the map. Each test then scripts its dialog or message box answer, sends the command, pumps the
// messages and looks at the document in memory. The helpers at the top build an area and search a
// page's entity list.
COption* OptionArea(const wchar_t* name, double x, double y, int on)
{
    auto* o = new COption;
    o->m_rcArea = CDoubleRect(x, y, x + 400, y + 300);
    o->m_strName = name;
    o->m_strComment1 = L"Fan";
    o->m_bOn = on;
    return o;
}

// Handed to KvRoadAddToPage together with an area, so that the page's record is flagged as holding
// option data along with the entity itself.
void WithOptionData(CPageInfo& info) { info.m_bOptionData = 1; }

std::vector<COption*> OptionsOf(CDataContainer* page)
{
    std::vector<COption*> found;
    // A missing page or list gives a null position, so the loop is skipped and the result is
    // empty. The pointers found still belong to the page's list.
    for (POSITION pos = page != nullptr && page->m_pList != nullptr ? page->m_pList->GetHeadPosition() : nullptr; pos;)
        if (auto* o = dynamic_cast<COption*>(page->m_pList->GetNext(pos)))
            found.push_back(o);
    return found;
}

int TextsOn(CDataContainer* page, const wchar_t* text)
{
    int n = 0;
    // Counts whole-text matches. A missing page also counts as 0, so an expected 0 does not by
    // itself prove that the page is there.
    for (POSITION pos = page != nullptr && page->m_pList != nullptr ? page->m_pList->GetHeadPosition() : nullptr; pos;)
        if (auto* t = dynamic_cast<CText*>(page->m_pList->GetNext(pos)))
            n += CString(t->m_Text) == text ? 1 : 0;
    return n;
}

class AppRoadOptionAreas : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    KvScratchFolder dir;
    CString path;

    CLentraxDoc* Start(short paperKind, bool withAreas)
    {
        // The drawing is finished on disk before the program starts. With areas, OP1 goes on page
        // 1 and OP2 on page 2, while page 3 has none; null comes back if the program or its view
        // fails to start.
        path = KvMakeThreePageRoadDrawing(dir, "options.pdn", paperKind);
        if (withAreas) {
            KvRoadAddToPage(path, 1, {OptionArea(L"OP1", 500, 500, 1)}, WithOptionData);
            KvRoadAddToPage(path, 2, {OptionArea(L"OP2", 800, 800, 1)}, WithOptionData);
        }
        link.reallyOpen = true;
        if (!StartProgram(path) || ActiveView() == nullptr)
            return nullptr;
        return ActiveView()->GetDocument();
    }
    bool English() const { return RoadLanguage() == 1033; }
};

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadOptionAreas);

TEST_P(AppRoadOptionAreas, StateSettingTurnsAnOptionOffInTheMapAndItsAreas)
{
    CLentraxDoc* doc = Start(3, true);
    ASSERT_NE(doc, nullptr);
    // Opening took the pages' states into the map.
    CString main, sub;
    // Starts at -1, which is neither on nor off, so the 1 below can only come from the lookup.
    int on = -1;
    ASSERT_TRUE(GetOptionMapEntry(doc->m_pOptionMap, L"OP2", main, sub, &on));
    EXPECT_EQ(on, 1);
    EXPECT_EQ(main, L"Fan");
    int rows = -1;
    CString firstNumber;
    // Column 0 holds the state, column 1 the number and column 2 the main comment. Each row gets a
    // different edit: OP1 is switched off and OP2 is renamed to Pump, so the checks after OK also
    // show that neither edit spills over to the other option.
    user.OnDialog(COptionSetDialog::IDD, [&](CDialogDriver& d) {
        auto* dialog = dynamic_cast<COptionSetDialog*>(d.Dialog());
        ASSERT_NE(dialog, nullptr);
        rows = dialog->m_List.GetItemCount();
        firstNumber = dialog->m_List.GetItemText(0, 1);
        dialog->m_List.SetItemText(0, 0, L"0");
        dialog->m_List.SetItemText(1, 2, L"Pump");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33631));
    CScriptedUser::Pump();
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(firstNumber, L"OP1");
    ASSERT_TRUE(GetOptionMapEntry(doc->m_pOptionMap, L"OP1", main, sub, &on));
    EXPECT_EQ(on, 0);
    ASSERT_TRUE(GetOptionMapEntry(doc->m_pOptionMap, L"OP2", main, sub, &on));
    EXPECT_EQ(on, 1);
    EXPECT_EQ(main, L"Pump");
    // The state must reach the entity on page 1 as well as the map, so the area itself is read.
    const std::vector<COption*> areas = OptionsOf(doc->GetPageData(1));
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0]->m_bOn, 0);
}

TEST_P(AppRoadOptionAreas, CommandsStopWithoutOptionAreasAndTheListRefusesA4)
{
    ASSERT_NE(Start(0, false), nullptr);
    const CString none = English() ? L"It stops processing, because option area data is not found!"
                                   : L"オプションエリアのデータが見つからないため、処理を中止します！";
    user.QueueMessageBoxAnswer(IDOK);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33631));
    CScriptedUser::Pump();
    EXPECT_EQ(user.LastMessageBoxText(), none);
    user.QueueMessageBoxAnswer(IDOK);
    // This drawing has no option areas either, yet the message is about the paper: the list
    // command reports the page size first.
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33632));
    CScriptedUser::Pump();
    EXPECT_EQ(user.LastMessageBoxText(),
              English() ? L"Execute on the page beyond A3 paper!" : L"A3以上の用紙のページで実行してください！");
}

TEST_P(AppRoadOptionAreas, SettingListIsWrittenOntoTheA3Page)
{
    CLentraxDoc* doc = Start(3, true);
    ASSERT_NE(doc, nullptr);
    // No comes first, while page 1 is still untouched, so the count of 0 shows that refusing
    // writes nothing. The same command is then repeated with Yes.
    user.QueueMessageBoxAnswer(IDNO);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33632));
    CScriptedUser::Pump();
    EXPECT_EQ(TextsOn(doc->GetPageData(1), L"ACC."), 0);

    user.QueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33632));
    CScriptedUser::Pump();
    CDataContainer* page = doc->GetPageData(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TextsOn(page, L"ACC."), 1);
    // OP1 was on the page being replaced and OP2 is on page 2, so the list takes in areas from
    // more than the active page.
    EXPECT_EQ(TextsOn(page, L"OP1"), 1);
    EXPECT_EQ(TextsOn(page, L"OP2"), 1);
    // The list took the page's place: its own area is gone.
    EXPECT_TRUE(OptionsOf(page).empty());
    // The list replaces page 1 and does not insert a page, so the count stays at three.
    EXPECT_EQ(doc->m_ZbnHeader.pageCount, 3);
}

TEST_P(AppRoadOptionAreas, PropertyOfAnAreaOpensOptionAreaSetting)
{
    CLentraxDoc* doc = Start(3, true);
    ASSERT_NE(doc, nullptr);
    CLentraxView* view = ActiveView();
    std::vector<COption*> areas = OptionsOf(doc->GetPageData(1));
    ASSERT_EQ(areas.size(), 1u);
    // Makes the selection without the mouse: the area is marked as selected and put in a list that
    // is handed to the function manager, where the Property command finds it.
    auto* selection = new CObList;
    areas[0]->m_nSelect = 1;
    selection->AddTail(areas[0]);
    CPDFuncManager::AddSelectionList(selection);
    CString shownNumber;
    user.OnDialog(593, [&](CDialogDriver& d) {
        shownNumber = d.Text(2073);
        d.SetText(2077, L"Second");
        // This click switches the area off: it was created with state 1, and both the entity and
        // the map hold 0 after OK.
        d.Click(1116);
        d.Click(IDOK);
    });
    view->SendMessage(WM_COMMAND, 32920, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(shownNumber, L"OP1");
    // Fetched again after the command, so the checks read what the page holds now and not the
    // pointer from before.
    areas = OptionsOf(doc->GetPageData(1));
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0]->m_strComment2, L"Second");
    EXPECT_EQ(areas[0]->m_bOn, 0);
    CString main, sub;
    int on = -1;
    ASSERT_TRUE(GetOptionMapEntry(doc->m_pOptionMap, L"OP1", main, sub, &on));
    EXPECT_EQ(on, 0);
    EXPECT_EQ(sub, L"Second");
}

TEST_P(AppRoadOptionAreas, PowerLineCommentsAskFirstAndTheLineMoveCautionKeepsItsBox)
{
    ASSERT_NE(Start(3, false), nullptr);
    user.QueueMessageBoxAnswer(IDNO);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33564));
    CScriptedUser::Pump();
    EXPECT_NE(user.LastMessageBoxText().Find(English() ? L"number of phases" : L"相数"), -1);

    // The first showing is refused with the box left alone. The second must therefore open
    // unchecked, and checking it before Yes is what turns dontShow from FALSE to TRUE.
    user.OnDialog(489, [](CDialogDriver& d) { d.Click(IDNO); });
    BOOL dontShow = FALSE;
    EXPECT_FALSE(ViewHost().ConfirmLineMoveToNewPage(dontShow));
    user.OnDialog(489, [&](CDialogDriver& d) {
        EXPECT_EQ(d.CheckState(1771), BST_UNCHECKED);
        EXPECT_EQ(d.Text(2270), English() ? L"Move the circuit blocks below a specification line to the newly "
                                            L"created next page"
                                          : L"指定ライン以下の回路ブロックを、新しく作成する次のページへ移動します");
        d.Check(1771);
        d.Click(IDYES);
    });
    EXPECT_TRUE(ViewHost().ConfirmLineMoveToNewPage(dontShow));
    EXPECT_TRUE(dontShow);
}

// A page pasted in the project tree from another drawing brings its option
// area along: the state dialog of the open drawing lists it at once.
TEST_P(AppRoadOptionAreas, APastedPagesOptionAreaIsInTheStateDialog)
{
    CLentraxDoc* doc = Start(3, true);
    ASSERT_NE(doc, nullptr);
    const CString source = KvMakeThreePageRoadDrawing(dir, "source.pdn", 3);
    // OP9 exists only in the source drawing, so finding it later proves that it came with the
    // pasted page.
    KvRoadAddToPage(source, 2, {OptionArea(L"OP9", 500, 500, 1)}, WithOptionData);
    CProjectBar& bar = Frame()->Bars()->m_wndProjectBar;
    bar.AddToProjectBar(path, FALSE);
    ASSERT_TRUE(bar.AddToProjectBar(source, FALSE));
    // Opened from the top down, the root before the two drawings, because the page items selected
    // below hang under the drawings.
    bar.ExpandItem(bar.GetRootTreeItem(), TVE_EXPAND);
    for (const CString& p : {path, source})
        bar.ExpandItem(bar.FindDrawingItem(bar.GetRootTreeItem(), p), TVE_EXPAND);
    bar.m_wndTree.SetFocus();
    // Control is held only around the one key and released before the messages are pumped, so it
    // does not stay down for later input.
    auto treeKey = [&](UINT key) {
        KvUserSetKeyDown(VK_CONTROL, TRUE);
        KvUserKey(bar.m_wndTree.GetSafeHwnd(), key);
        KvUserSetKeyDown(VK_CONTROL, FALSE);
        CScriptedUser::Pump();
    };
    bar.m_wndTree.ClearSelection();
    // Page 2 of the source is copied and pasted with page 3 of the open drawing selected, which
    // takes that drawing from three pages to four.
    bar.m_wndTree.SelectItem(bar.FindPageItem(bar.GetRootTreeItem(), source, 2));
    treeKey('C');
    bar.m_wndTree.ClearSelection();
    bar.m_wndTree.SelectItem(bar.FindPageItem(bar.GetRootTreeItem(), path, 3));
    treeKey('V');
    EXPECT_TRUE(user.MessageBoxes().empty());
    ASSERT_EQ(doc->m_ZbnHeader.pageCount, 4);

    std::vector<CString> numbers;
    user.OnDialog(COptionSetDialog::IDD, [&](CDialogDriver& d) {
        auto* dialog = dynamic_cast<COptionSetDialog*>(d.Dialog());
        ASSERT_NE(dialog, nullptr);
        for (int row = 0; row < dialog->m_List.GetItemCount(); ++row)
            numbers.push_back(dialog->m_List.GetItemText(row, 1));
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33631));
    CScriptedUser::Pump();
    // The two areas the drawing started with come first and the pasted one last. The dialog is
    // closed with Cancel, as only its rows are wanted.
    EXPECT_EQ(numbers, (std::vector<CString>{L"OP1", L"OP2", L"OP9"}));
}
