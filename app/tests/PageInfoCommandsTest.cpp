// The frame's page-information services in the running program: the page
// property sheet and what an edit spreads to, the rename of a page in an
// open or a closed drawing (with the authentication question), command
// 33735, and the frame's answers to the document's batch changes.

#include "app/MainFrame.h"
#include "app/tests/AppTestSupport.h"
#include "document/BatchPageHost.h"
#include "document/LentraxDoc.h"
#include "document/PageInfoEdits.h"
#include "document/PageTitle.h"
#include "document/PageView.h"
#include "files/FramePageCommands.h"
#include "files/FramePageServices.h"
#include "outside/entcore/Text.h"
#include "platform/afx/View.h"
#include "platform/core/files/File.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/LayerTable.h"

#include <fstream>
#include <functional>
#include <iterator>

namespace {

class PageInfoCommands : public KvAppRunTest {};

// The sheet as the user fills it: the edit given, then OK (or Cancel).
struct ScriptedPageSheet : CPagePropertySheetLink {
    std::function<void(CPageInfo&)> edit;
    INT_PTR answer = IDOK;
    int runs = 0;
    CString caption;
    ScriptedPageSheet() { SetPagePropertySheetLink(this); }
    ~ScriptedPageSheet() override { SetPagePropertySheetLink(nullptr); }
    INT_PTR RunPageProperties(CWnd*, const CString& text, CPageInfo& info, ZbnHeaderED*, CFile*, int) override
    {
        ++runs;
        caption = text;
        if (edit)
            edit(info);
        return answer;
    }
};

CString PageInfoDrawing(const KvScratchFolder& folder, const char* name, bool authenticated = false)
{
    return KvMakeTwoPageDrawing(folder, name, authenticated);
}

CPageInfo FileRecord(const CString& path, short page)
{
    CPageInfo info;
    CFile file;
    if (file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
        CDLL_Rawfile raw;
        EXPECT_TRUE(raw.GetPageInfo(file, page, info));
    }
    return info;
}

std::string PageInfoBytes(const CString& path)
{
    std::ifstream in(std::string(CStringA(path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(PageInfoCommands, ThePropertySheetSpreadsWhatChanged)
{
    KvScratchFolder dir;
    const CString drawing = PageInfoDrawing(dir, "props.PDW");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(CFramePageServices::OpenDrawingAtPage(drawing, 1));
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    auto* doc = dynamic_cast<CLentraxDoc*>(frame->FindOpenDocument(drawing));
    ASSERT_NE(doc, nullptr);
    CDataContainer* page = doc->GetPageData(1);
    ASSERT_NE(page, nullptr);
    auto* text = static_cast<CText*>(page->m_pList->GetHead());

    ScriptedPageSheet sheet;
    CPageInfo info = page->m_PageInfo;
    // Cancel: nothing changes.
    sheet.answer = IDCANCEL;
    sheet.edit = [](CPageInfo& i) { i.m_strComment[2] = L"third"; };
    EXPECT_FALSE(frame->EditPageProperties(drawing, 1, info, nullptr, nullptr, 0));
    EXPECT_EQ(info.m_strComment[2], L"");
    EXPECT_EQ(sheet.caption, L"Page Property");

    // A new name and comment: the document's page titles follow.
    sheet.answer = IDOK;
    sheet.edit = [](CPageInfo& i) {
        i.m_strComment[2] = L"third";
        i.m_strPageName = L"renamed";
    };
    EXPECT_TRUE(frame->EditPageProperties(drawing, 1, info, nullptr, nullptr, 0));
    EXPECT_EQ(info.m_strComment[2], L"third");
    bool titled = false;
    for (POSITION pos = doc->m_PageTitles.GetHeadPosition(); pos;)
        titled = titled || static_cast<CPageTitle*>(doc->m_PageTitles.GetNext(pos))->m_strTitle == L"renamed";
    EXPECT_TRUE(titled);

    // The grid's origin moves by (+10, +5): the page's entities by (+10, -5).
    sheet.edit = [](CPageInfo& i) {
        i.gridOriginX += 10;
        i.gridOriginY += 5;
    };
    EXPECT_TRUE(frame->EditPageProperties(drawing, 1, info, nullptr, nullptr, 0));
    EXPECT_DOUBLE_EQ(text->m_ptOrigin.x, 110.0);
    EXPECT_DOUBLE_EQ(text->m_ptOrigin.y, 95.0);

    // An authenticated drawing whose stamp is kept: nothing changes.
    doc->m_ZbnHeader.authenticated = 1;
    sheet.edit = [](CPageInfo& i) { i.m_strComment[0] = L"first"; };
    {
        CScriptedUser user;
        user.QueueMessageBoxAnswer(IDNO);
        EXPECT_FALSE(frame->EditPageProperties(drawing, 1, info, nullptr, nullptr, 0));
        EXPECT_EQ(user.MessageBoxes().size(), 1u);
    }
    EXPECT_EQ(info.m_strComment[0], L"");
    EXPECT_EQ(doc->m_ZbnHeader.authenticated, 1);
    // OK without a change: nothing to write, no question, the stamp kept.
    sheet.edit = [](CPageInfo&) {};
    {
        CScriptedUser user;
        EXPECT_FALSE(frame->EditPageProperties(drawing, 1, info, nullptr, nullptr, 0));
        EXPECT_TRUE(user.MessageBoxes().empty());
    }
    EXPECT_EQ(doc->m_ZbnHeader.authenticated, 1);
    doc->m_ZbnHeader.authenticated = 0;

    // The frame answers the document's batch changes: its layer colours, its coil codes.
    COLORREF color = 0;
    ASSERT_NE(frame->GetLayerTableAt(3), nullptr);
    EXPECT_TRUE(BatchPageHost().GetLayerColor(3, color));
    EXPECT_EQ(color, frame->GetLayerTableAt(3)->GetColor());
    EXPECT_FALSE(BatchPageHost().GetLayerColor(300, color));
    EXPECT_TRUE(BatchPageHost().IsCoilCode(L"*es"));
    EXPECT_FALSE(BatchPageHost().IsContactCode(L"*es"));
    EXPECT_TRUE(BatchPageHost().IsContactCode(L"*AD"));

    // Command 33735 drops the active drawing's undo histories.
    doc->AddEntity(1, new CText, TRUE, FALSE);
    ASSERT_EQ(page->m_UndoList.GetCount(), 1);
    frame->SendMessage(WM_COMMAND, 33735, 0);
    EXPECT_TRUE(page->m_UndoList.IsEmpty());

    Shutdown(app);
}

TEST_F(PageInfoCommands, APageIsRenamedInAnOpenOrAClosedDrawing)
{
    KvScratchFolder dir;
    const CString closed = PageInfoDrawing(dir, "closed.PDW");
    const CString stamped = PageInfoDrawing(dir, "stamped.PDW", true);
    const CString opened = PageInfoDrawing(dir, "opened.PDW");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);

    // Closed: the name and a new edit date go into the file.
    EXPECT_EQ(FileRecord(closed, 2).m_tmUpdate, 0);
    EXPECT_TRUE(frame->SetPageName(closed, 2, L"motor"));
    EXPECT_EQ(FileRecord(closed, 2).m_strPageName, L"motor");
    EXPECT_GT(FileRecord(closed, 2).m_tmUpdate, 0);
    EXPECT_EQ(FileRecord(closed, 1).m_strPageName, L"one");

    // Authenticated: the question comes first; No leaves the file as it was.
    const std::string before = PageInfoBytes(stamped);
    {
        CScriptedUser user;
        user.QueueMessageBoxAnswer(IDNO);
        EXPECT_FALSE(frame->SetPageName(stamped, 1, L"pump"));
        EXPECT_EQ(user.MessageBoxes().size(), 1u);
    }
    EXPECT_EQ(PageInfoBytes(stamped), before);
    {
        CScriptedUser user;
        user.QueueMessageBoxAnswer(IDYES);
        EXPECT_TRUE(frame->SetPageName(stamped, 1, L"pump"));
    }
    EXPECT_EQ(FileRecord(stamped, 1).m_strPageName, L"pump");

    // Open: the file and the loaded page take the name.
    ASSERT_TRUE(CFramePageServices::OpenDrawingAtPage(opened, 1));
    auto* doc = dynamic_cast<CLentraxDoc*>(frame->FindOpenDocument(opened));
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(frame->SetPageName(opened, 1, L"feeder"));
    EXPECT_EQ(FileRecord(opened, 1).m_strPageName, L"feeder");
    ASSERT_NE(doc->GetPageData(1), nullptr);
    EXPECT_EQ(doc->GetPageData(1)->m_PageInfo.m_strPageName, L"feeder");
    // The document still reads its file afterwards.
    CFile other;
    EXPECT_TRUE(other.Open(opened, CFile::modeReadWrite | CFile::shareDenyNone));
    other.Close();

    Shutdown(app);
}

TEST_F(PageInfoCommands, APageCutInTheMiddleOfADrawingGetsItsNewPageRightAfterIt)
{
    KvScratchFolder dir;
    const CString drawing = PageInfoDrawing(dir, "cut.PDW");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(CFramePageServices::OpenDrawingAtPage(drawing, 1));
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    auto* doc = dynamic_cast<CLentraxDoc*>(frame->FindOpenDocument(drawing));
    ASSERT_NE(doc, nullptr);

    CFramePageCommands::ReloadPageInfoCache(*doc);
    // The frame inserts the page; the later page moves back by one and the
    // new page opens in a window of its own.
    ASSERT_TRUE(doc->NewPageFromRow(1, 0));
    EXPECT_EQ(doc->m_ZbnHeader.pageCount, 3);
    EXPECT_EQ(FileRecord(drawing, 2).m_strPageName, L"one");
    EXPECT_EQ(FileRecord(drawing, 3).m_strPageName, L"two");
    auto* view = dynamic_cast<CPageView*>(app.GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetViewPageNo(), 2);

    Shutdown(app);
}
