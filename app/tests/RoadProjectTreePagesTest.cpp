// The pages of a drawing worked on in the project tree of the started
// program: Ctrl+C copies the selected pages, Ctrl+V pastes them above the
// caret page, Enter opens the caret page (its marker is drawn where the view
// puts it), and Delete Page removes the selected pages from the open drawing.
// Pasting pages or entities into an old-family drawing warns first. Delete
// All Markings on a closed drawing clears every marked page.
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "commands/Paste.h"
#include "common/AppShell.h"
#include "platform/core/system/AppProfile.h"
#include "platform/testing/ScriptedMouse.h"
#include "view/ViewClipboard.h"
#include "document/LentraxDoc.h"
#include "files/ProjectBar.h"
#include "fileformats/kvfile/SaveJournal.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/Marking.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "view/LentraxView.h"

#include <filesystem>
#include <vector>

namespace {

constexpr UINT kTreeDeletePages = 33133;
constexpr UINT kDeleteAllMarkings = 33639;
constexpr UINT kOlderVersionWarning = 499;
constexpr int kOlderVersionIcon = 1809;
constexpr int kOlderVersionQuiet = 1810;
constexpr int kOlderVersionHelp = 1388;

// The page of the three-page road drawing whose marker a page of the file
// holds (0 when none).
int MarkerOf(const CString& path, short page)
{
    for (const CDoublePoint& end : KvRoadSegmentEndsInFile(path, page))
        if (end.x == 900 && end.y >= 300 && end.y <= 900)
            return static_cast<int>(end.y / 300);
    return 0;
}

int TreePageCount(const CString& path)
{
    CDLL_Rawfile reader;
    EXPECT_NE(reader.ZumenHeaderRead(path), 0);
    return reader.m_ZbnHeader.pageCount;
}

CMarking* MarkingBox(double left, double top)
{
    auto* m = new CMarking;
    m->m_ptTopLeft = CDoublePoint(left, top);
    m->m_ptBottomRight = CDoublePoint(left + 200, top - 100);
    return m;
}

// The marking entities a page of the file holds, its other entities and its
// record's marking flag.
struct MarkedPage {
    int markings = 0;
    int others = 0;
    DWORD flag = 0;
    bool operator==(const MarkedPage&) const = default;
};

MarkedPage ReadMarkedPage(const CString& path, int page)
{
    MarkedPage out;
    const CPageInfo info = KvReadFilePage(path, page, [&](CEntity* e) {
        (e->m_nType == ENTITY_MARKING ? out.markings : out.others)++;
    });
    out.flag = static_cast<DWORD>(info.m_bMarking);
    return out;
}

class AppRoadProjectTreePages : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;

    CProjectBar& Bar() { return Frame()->Bars()->m_wndProjectBar; }
    HTREEITEM PageItem(const CString& path, int page)
    {
        return Bar().FindPageItem(Bar().GetRootTreeItem(), path, page);
    }
    // A key pressed in the tree, with Ctrl held or not.
    void TreeKey(UINT key, bool control)
    {
        if (control)
            KvUserSetKeyDown(VK_CONTROL, TRUE);
        KvUserKey(Bar().m_wndTree.GetSafeHwnd(), key);
        if (control)
            KvUserSetKeyDown(VK_CONTROL, FALSE);
        CScriptedUser::Pump();
    }
};

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadProjectTreePages);

TEST_P(AppRoadProjectTreePages, CopyPasteOpenAndDeleteThroughTheTree)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "tree.pdn");
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(Bar().AddToProjectBar(path, FALSE));
    HTREEITEM drawing = Bar().FindDrawingItem(Bar().GetRootTreeItem(), path);
    ASSERT_NE(drawing, nullptr);
    Bar().ExpandItem(Bar().GetRootTreeItem(), TVE_EXPAND);
    Bar().ExpandItem(drawing, TVE_EXPAND);
    Bar().m_wndTree.SetFocus();

    // Pages 2 and 3 copied, pasted above page 1: the file holds 2, 3, 1, 2, 3.
    Bar().m_wndTree.ClearSelection();
    ASSERT_TRUE(Bar().m_wndTree.SelectItems(PageItem(path, 2), PageItem(path, 3)));
    TreeKey('C', true);
    Bar().m_wndTree.ClearSelection();
    Bar().m_wndTree.SelectItem(PageItem(path, 1));
    TreeKey('V', true);
    ASSERT_EQ(TreePageCount(path), 5);
    const std::vector<int> pasted = {MarkerOf(path, 1), MarkerOf(path, 2), MarkerOf(path, 3), MarkerOf(path, 4),
                                     MarkerOf(path, 5)};
    EXPECT_EQ(pasted, (std::vector<int>{2, 3, 1, 2, 3}));
    EXPECT_EQ(Bar().CountChildItems(drawing), 5);
    EXPECT_TRUE(user.MessageBoxes().empty());

    // Enter on page 1 opens it: the view draws the copy of page 2.
    Bar().m_wndTree.ClearSelection();
    Bar().m_wndTree.SelectItem(PageItem(path, 1));
    TreeKey(VK_RETURN, false);
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_nPage, 1);
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 600)));
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(600, 300)));

    // Pages 4 and 5 deleted from the open drawing, after the question.
    Bar().m_wndTree.ClearSelection();
    ASSERT_TRUE(Bar().m_wndTree.SelectItems(PageItem(path, 4), PageItem(path, 5)));
    user.QueueMessageBoxAnswer(IDYES);
    Frame()->SendMessage(WM_COMMAND, kTreeDeletePages, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(user.PendingMessageBoxAnswers(), 0u);
    ASSERT_EQ(TreePageCount(path), 3);
    EXPECT_EQ(view->GetDocument()->m_ZbnHeader.pageCount, 3);
    EXPECT_EQ(MarkerOf(path, 3), 1);
    EXPECT_EQ(Bar().CountChildItems(drawing), 3);
}

// The older-version warning comes before pages or entities of a newer
// drawing go into a "#ZMN" one: Cancel leaves the drawing as it was on both
// roads; Continue with the box ticked goes on and keeps the warning away.
TEST_P(AppRoadProjectTreePages, PastingIntoAnOldDrawingWarnsFirst)
{
    auto quiet = [] { return KvAppShell().GetProfile().GetProfileInt(L"ALERT", L"DISABLE_COPY50TO40", 0); };
    KvAppShell().GetProfile().WriteProfileInt(L"ALERT", L"DISABLE_COPY50TO40", 0);
    const CString source = KvMakeThreePageRoadDrawing(dir, "newer.pdn");
    const CString old =
        KvRoadWriteDrawing(KvRoadFamily::Zmn, dir, "older.zmn", home.File("Symbol"), home.File("Format")).drawing;
    CLentraxView* view = StartOnDrawing(source);
    ASSERT_NE(view, nullptr);
    Bar().AddToProjectBar(source, FALSE);
    Bar().AddToProjectBar(old, FALSE);
    for (const CString& path : {source, old}) {
        HTREEITEM drawing = Bar().FindDrawingItem(Bar().GetRootTreeItem(), path);
        ASSERT_NE(drawing, nullptr);
        Bar().ExpandItem(Bar().GetRootTreeItem(), TVE_EXPAND);
        Bar().ExpandItem(drawing, TVE_EXPAND);
    }
    const bool english = GetParam() == 2;
    auto cancelShowingTheWholeWarning = [&](CDialogDriver& d) {
        EXPECT_EQ(d.Caption(), english ? L"Warning" : L"警告");
        std::vector<CString> texts;
        for (HWND h = ::GetWindow(d.Dialog()->GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            texts.push_back(CDialogDriver::ShownText(h));
        const CString message =
            english ? L"Trying to convert to lower version of the data type.\n\nData type can not be properly "
                      L"represented in the lower version, you can change the expression or missing."
                    : L"データ形式を下位のバージョンに変換しようとしています。\n\n下位のバージョンではデータ形式を"
                      L"正しく表現できないため、表現が変わったり欠落したりすることがあります。";
        EXPECT_NE(std::find(texts.begin(), texts.end(), message), texts.end());
        EXPECT_EQ(d.Text(kOlderVersionQuiet),
                  english ? L"Don't display this message from now on" : L"今後このメッセージを表示しない");
        EXPECT_EQ(d.Text(IDOK), english ? L"Co&ntinue" : L"続行(&N)");
        EXPECT_EQ(d.Text(IDCANCEL), english ? L"&Cancel" : L"キャンセル(&C)");
        EXPECT_EQ(d.Text(kOlderVersionHelp), english ? L"&Help" : L"ヘルプ(&H)");
        // The yellow warning sign, not a question mark.
        const COLORREF sign = CDialogDriver::ShownPicturePixel(d.Control(kOlderVersionIcon), 0.4, 0.78);
        EXPECT_GT(GetRValue(sign), 200);
        EXPECT_GT(GetGValue(sign), 150);
        EXPECT_LT(GetBValue(sign), 80);
        // A ticked box does not count when the user cancels.
        d.Check(kOlderVersionQuiet);
        d.Click(IDCANCEL);
    };
    auto pasteTreePagesIntoOld = [&] {
        Bar().m_wndTree.SetFocus();
        Bar().m_wndTree.ClearSelection();
        Bar().m_wndTree.SelectItem(PageItem(source, 2));
        TreeKey('C', true);
        Bar().m_wndTree.ClearSelection();
        Bar().m_wndTree.SelectItem(PageItem(old, 1));
        TreeKey('V', true);
    };

    // Pages: the warning shows whole; Cancel pastes nothing.
    user.OnDialog(kOlderVersionWarning, cancelShowingTheWholeWarning);
    pasteTreePagesIntoOld();
    ASSERT_EQ(user.DialogsRun(), std::vector<UINT>{kOlderVersionWarning});
    EXPECT_EQ(TreePageCount(old), 3);
    EXPECT_EQ(quiet(), 0u);

    // Entities: the marker of page 1 copied, pasted into the old drawing.
    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(view);
    mouse.Click(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(600, 300))));
    CScriptedUser::Pump();
    KvWaitUntilTheViewTakesClicks();
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_COPY);
    CScriptedUser::Pump();
    ASSERT_NE(program->OpenDocumentFile(old), nullptr);
    CLentraxView* oldView = ActiveView();
    ASSERT_NE(oldView, nullptr);
    ASSERT_NE(oldView, view);
    KvWaitUntilTheViewTakesClicks();
    user.OnDialog(kOlderVersionWarning, cancelShowingTheWholeWarning);
    oldView->SendMessage(WM_COMMAND, ID_VIEW_EDIT_PASTE);
    CScriptedUser::Pump();
    EXPECT_EQ(user.DialogsRun().size(), 2u);
    EXPECT_EQ(dynamic_cast<CPaste*>(CPDFuncManager::GetActiveTool()), nullptr);
    EXPECT_EQ(quiet(), 0u);

    // Continue with the box ticked: the paste starts and the key is written.
    user.OnDialog(kOlderVersionWarning, [](CDialogDriver& d) {
        d.Check(kOlderVersionQuiet);
        d.Click(IDOK);
    });
    oldView->SendMessage(WM_COMMAND, ID_VIEW_EDIT_PASTE);
    CScriptedUser::Pump();
    EXPECT_EQ(user.DialogsRun().size(), 3u);
    EXPECT_NE(dynamic_cast<CPaste*>(CPDFuncManager::GetActiveTool()), nullptr);
    EXPECT_EQ(quiet(), 1u);
    CPDFuncManager::Cancel();
    CScriptedUser::Pump();

    // Now pages go in without the warning.
    pasteTreePagesIntoOld();
    EXPECT_EQ(user.DialogsRun().size(), 3u);
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
    EXPECT_EQ(oldView->GetDocument()->m_ZbnHeader.pageCount, 4);
    EXPECT_EQ(TreePageCount(old), 4);
    EXPECT_EQ(MarkerOf(old, 1), 2);
    KvAppShell().GetProfile().WriteProfileInt(L"ALERT", L"DISABLE_COPY50TO40", 0);
}

// Delete All Markings on a closed drawing selected in the tree: the question
// names the file, Yes removes the markings of both marked pages, the count
// message says how many went, and the tree's page icons lose the mark.
TEST_P(AppRoadProjectTreePages, DeleteAllMarkingsClearsEveryMarkedPage)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "marked.pdn");
    // Pages 1 and 3 hold markings and say so in their records, as a saved
    // page with markings does.
    const MarkedPage one = ReadMarkedPage(path, 1), three = ReadMarkedPage(path, 3);
    auto flagged = [](CPageInfo& info) { info.m_bMarking = 1; };
    KvRoadAddToPage(path, 1, {MarkingBox(300, 2000), MarkingBox(800, 1500)}, flagged);
    KvRoadAddToPage(path, 3, {MarkingBox(400, 1000)}, flagged);
    const MarkedPage two = ReadMarkedPage(path, 2);
    ASSERT_EQ(ReadMarkedPage(path, 1).markings, 2);
    ASSERT_EQ(ReadMarkedPage(path, 3).markings, 1);

    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(Bar().AddToProjectBar(path, FALSE));
    HTREEITEM drawing = Bar().FindDrawingItem(Bar().GetRootTreeItem(), path);
    ASSERT_NE(drawing, nullptr);
    Bar().ExpandItem(Bar().GetRootTreeItem(), TVE_EXPAND);
    Bar().ExpandItem(drawing, TVE_EXPAND);
    auto pageImage = [&](int page) {
        int image = -1, selected = -1;
        Bar().m_wndTree.GetItemImage(PageItem(path, page), image, selected);
        return image;
    };
    ASSERT_EQ(pageImage(1), kImageMarkedPage);
    ASSERT_EQ(pageImage(3), kImageMarkedPage);
    Bar().m_wndTree.SetFocus();
    Bar().m_wndTree.ClearSelection();
    Bar().m_wndTree.SelectItem(drawing);

    // The command has no menu item: it reaches the frame as a command with
    // the drawing selected in the tree.
    const bool english = GetParam() == 2;
    user.QueueMessageBoxAnswer(IDYES);
    user.QueueMessageBoxAnswer(IDOK);
    Frame()->SendMessage(WM_COMMAND, kDeleteAllMarkings, 0);
    const DWORD start = GetTickCount();
    while (user.MessageBoxes().size() < 2 && GetTickCount() - start < 4000)
        CScriptedUser::Pump();
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_EQ(user.PendingMessageBoxAnswers(), 0u);
    const CString question =
        L"'" + path + L"'\n" +
        (english ? L"All marking in a drawing file will be deleted. It cannot undo this processing. Is it all right?"
                 : L"図面内のマーキングをすべて削除します。この処理はやり直しできませんが、よろしいですか？");
    EXPECT_STREQ(user.MessageBoxes()[0].text.GetString(), question.GetString());
    EXPECT_STREQ(user.MessageBoxes()[1].text.GetString(),
                 english ? L"3 marking were deleted." : L"3 個のマーキングを削除しました。");

    // The markings are gone, everything else stays, the flags are clear;
    // the unmarked page is as it was.
    EXPECT_EQ(ReadMarkedPage(path, 1), (MarkedPage{0, one.others, 0}));
    EXPECT_EQ(ReadMarkedPage(path, 3), (MarkedPage{0, three.others, 0}));
    EXPECT_EQ(ReadMarkedPage(path, 2), two);
    EXPECT_EQ(MarkerOf(path, 1), 1);
    EXPECT_EQ(MarkerOf(path, 3), 3);
    EXPECT_NE(pageImage(1), kImageMarkedPage);
    EXPECT_NE(pageImage(3), kImageMarkedPage);
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
}

// A page that cannot be written back stops nothing: the user is told its
// number, its markings and its flag stay, and the next marked page is tried
// (and reported in turn, as nothing can be written here).
TEST_P(AppRoadProjectTreePages, DeleteAllMarkingsGoesPastAPageItCannotWrite)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "locked.pdn");
    auto flagged = [](CPageInfo& info) { info.m_bMarking = 1; };
    KvRoadAddToPage(path, 1, {MarkingBox(300, 2000)}, flagged);
    KvRoadAddToPage(path, 3, {MarkingBox(400, 1000)}, flagged);
    const MarkedPage one = ReadMarkedPage(path, 1), three = ReadMarkedPage(path, 3);
    ASSERT_EQ(one.markings, 1);
    // A folder where a save puts its rollback journal: no page write can
    // be committed.
    ASSERT_EQ(CSaveJournal::JournalPath(path), dir.File("locked.pdn.kvjournal"));
    std::filesystem::create_directory(dir.Native("locked.pdn.kvjournal"));

    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(Bar().AddToProjectBar(path, FALSE));
    HTREEITEM drawing = Bar().FindDrawingItem(Bar().GetRootTreeItem(), path);
    ASSERT_NE(drawing, nullptr);
    Bar().m_wndTree.SetFocus();
    Bar().m_wndTree.ClearSelection();
    Bar().m_wndTree.SelectItem(drawing);

    for (int i = 0; i < 4; ++i)
        user.QueueMessageBoxAnswer(i == 0 ? IDYES : IDOK);
    Frame()->SendMessage(WM_COMMAND, kDeleteAllMarkings, 0);
    const DWORD start = GetTickCount();
    while (user.MessageBoxes().size() < 4 && GetTickCount() - start < 4000)
        CScriptedUser::Pump();
    ASSERT_EQ(user.MessageBoxes().size(), 4u);
    CString notWritten, deleted, expected;
    notWritten.LoadString(27874);
    deleted.LoadString(25039);
    ASSERT_NE(notWritten.Find(L"%d"), -1);
    for (int k : {1, 2}) {
        expected.Format(notWritten, k == 1 ? 1 : 3);
        EXPECT_STREQ(user.MessageBoxes()[k].text.GetString(), expected.GetString());
    }
    expected.Format(deleted, 0);
    EXPECT_STREQ(user.MessageBoxes()[3].text.GetString(), expected.GetString());
    EXPECT_EQ(ReadMarkedPage(path, 1), one);
    EXPECT_EQ(ReadMarkedPage(path, 3), three);
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
}
