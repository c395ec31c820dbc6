// The batch view in a run of its own: the page change the print loop uses,
// and the print command its initial update posts, which prints the job and
// closes the main window.
#include "batchprint/BatchDrawingCommands.h"
#include "batchprint/BatchMainFrame.h"
#include "batchprint/BatchRun.h"
#include "batchprint/BatchView.h"
#include "batchprint/tests/BatchTestSupport.h"

#include "commands/PDFunc.h"
#include "commands/PDFuncManager.h"
#include "files/CreatePageMethodDialog.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/MultiDocTemplate.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "tools/HatchingSetDialog.h"
#include "tools/PDHatch.h"
#include "view/PageWindow.h"

#include <cstdlib>
#include <filesystem>

namespace {

struct BatchViewFixture : ::testing::Test {
    KvScratchFolder home;
    KvScratchFolder temp;
    std::string oldHome;
    CString drawing;
    CWinApp app{L"KVPTR"};
    double oldMinimumZoom = KvMinimumZoomWidth();

    void SetUp() override
    {
        KvSetApplicationModule(L"KVPTR");
        if (const char* h = std::getenv("KORVANE_HOME"))
            oldHome = h;
        setenv("KORVANE_HOME", home.path.c_str(), 1);
        drawing = batch_test::MakeDrawing(temp, "base-1.TMP", {false, false, false});
        batch_test::WriteBytes(temp.Native("base-1.TMP.KVPTR.INI"), "[FILE]\r\nNAME=Viewed.pdn\r\n");
    }
    void TearDown() override
    {
        CBatchDoc::s_pRun = nullptr;
        KvMinimumZoomWidth() = oldMinimumZoom;
        setenv("KORVANE_HOME", oldHome.c_str(), 1);
        KvSetApplicationModule(nullptr);
    }
    // The view on the run's drawing, as the program opens it.
    CBatchView* OpenView(CBatchRun& run)
    {
        CBatchDoc::s_pRun = &run;
        auto* docs = new CMultiDocTemplate(IDR_KVPTR_DRAWING, RUNTIME_CLASS(CBatchDoc), RUNTIME_CLASS(CMDIChildWnd),
                                           RUNTIME_CLASS(CBatchView));
        app.AddDocTemplate(docs);
        CDocument* doc = docs->OpenDocumentFile(drawing);
        if (doc == nullptr)
            return nullptr;
        POSITION pos = doc->GetFirstViewPosition();
        return pos != nullptr ? dynamic_cast<CBatchView*>(doc->GetNextView(pos)) : nullptr;
    }
};

} // namespace

TEST_F(BatchViewFixture, GoingToAPageReadsItAfreshAndAsksForAMissingOne)
{
    CBatchRun run;
    CString line;
    line.Format(L"\"/sym\" \"/fmt\" \"%s\" \"2-3\" 1.000000 0 0 0 0 1 0 0 0", drawing.GetString());
    ASSERT_TRUE(run.Start(line));
    CBatchView* view = OpenView(run);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetViewPageNo(), 2);
    EXPECT_EQ(view->m_nFirstPage, 2);

    // An edit of the in-memory page is gone when a pass comes back to it.
    CDataContainer* page = view->GetRenderPage();
    ASSERT_NE(page, nullptr);
    const INT_PTR asRead = page->m_pList->GetCount();
    page->m_pList->AddTail(new CMovePen(CDoublePoint(5, 5)));
    EXPECT_TRUE(view->GoToPage(2));  // already shown: read again all the same
    EXPECT_EQ(view->GetRenderPage()->m_pList->GetCount(), asRead);
    page = view->GetRenderPage();
    page->m_pList->AddTail(new CMovePen(CDoublePoint(5, 5)));
    EXPECT_TRUE(view->GoToPage(3));
    EXPECT_EQ(view->GetViewPageNo(), 3);
    EXPECT_TRUE(view->GoToPage(2));
    EXPECT_EQ(view->GetRenderPage()->m_pList->GetCount(), asRead);

    // A page the drawing lacks is asked for. Cancelled: refused, the view
    // stays, nothing is made. Made from the page shown (offered now that one
    // is): the page is there with that page's record, and shown.
    page = view->GetRenderPage();
    page->m_PageInfo.m_strPageName = L"Shown";
    CScriptedUser user;
    bool activeOffered = false;
    user.OnDialog(229, [&](CDialogDriver& d) { d.Click(IDCANCEL); });
    EXPECT_FALSE(view->GoToPage(9));
    EXPECT_EQ(view->GetViewPageNo(), 2);
    CDLL_Rawfile raw;
    EXPECT_FALSE(raw.IsPageExist(run.m_drawing, 9));
    user.OnDialog(229, [&](CDialogDriver& d) {
        activeOffered = d.IsEnabled(CCreatePageMethodDialog::IDC_METHOD_ACTIVE);
        d.Check(CCreatePageMethodDialog::IDC_METHOD_ACTIVE);
        d.Click(IDOK);
    });
    EXPECT_TRUE(view->GoToPage(9));
    EXPECT_TRUE(activeOffered);
    EXPECT_EQ(view->GetViewPageNo(), 9);
    EXPECT_TRUE(raw.IsPageExist(run.m_drawing, 9));
    EXPECT_EQ(view->GetRenderPage()->m_PageInfo.m_strPageName, CString(L"Shown"));
    ASSERT_EQ(raw.ZumenHeaderRead(run.m_drawing), 1);
    EXPECT_EQ(raw.m_ZbnHeader.pageCount, 9);
    EXPECT_EQ(run.m_nCreateMethod, 1);
    EXPECT_TRUE(view->GoToPage(2));

    // The caption names the document and the page.
    CString caption;
    view->GetParentFrame()->GetWindowText(caption);
    EXPECT_EQ(caption.Right(2), CString(L"-2")) << caption.GetString();

    // The zoom refuses a window narrower than 5 world units (a flat
    // rectangle keeps its width through the aspect correction).
    EXPECT_EQ(view->ZoomToWorldRect(CDoubleRect(100, 100, 104, 100), TRUE, FALSE, FALSE, nullptr), 0);
    EXPECT_EQ(view->ZoomToWorldRect(CDoubleRect(100, 100, 105, 100), TRUE, FALSE, FALSE, nullptr), 1);

    // Escape interrupts the running command; other keys are not translated.
    MSG escape{view->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    EXPECT_TRUE(view->PreTranslateMessage(&escape));
    MSG alt{view->GetSafeHwnd(), WM_SYSKEYDOWN, VK_MENU, 0, 0, {}};
    EXPECT_FALSE(view->PreTranslateMessage(&alt));
}

// A page another view of the drawing shows is that view's: the page change
// brings it forward and leaves its own page as it is.
TEST_F(BatchViewFixture, GoingToAPageAnotherViewShowsLeavesThePageToIt)
{
    CBatchRun run;
    CString line;
    line.Format(L"\"/sym\" \"/fmt\" \"%s\" \"2-3\" 1.000000 0 0 0 0 1 0 0 0", drawing.GetString());
    ASSERT_TRUE(run.Start(line));
    CBatchView* view = OpenView(run);
    ASSERT_NE(view, nullptr);
    CDocument* doc = view->GetDocument();
    CFrameWnd* frame = doc->GetDocTemplate()->CreateNewFrame(doc, view->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    CBatchView* other = nullptr;
    for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;)
        if (auto* v = dynamic_cast<CBatchView*>(doc->GetNextView(pos)); v != nullptr && v != view)
            other = v;
    ASSERT_NE(other, nullptr);
    other->SetViewPageNo(3);
    CDataContainer* shown = view->GetRenderPage();
    EXPECT_TRUE(view->GoToPage(3));
    EXPECT_EQ(view->GetViewPageNo(), 2);
    EXPECT_EQ(view->GetRenderPage(), shown);
    EXPECT_EQ(other->GetViewPageNo(), 3);
    frame->DestroyWindow();
    // With that view gone the page is this view's to take.
    EXPECT_TRUE(view->GoToPage(3));
    EXPECT_EQ(view->GetViewPageNo(), 3);
}

TEST_F(BatchViewFixture, TheInitialUpdatesPrintCommandPrintsTheJobAndClosesTheMainWindow)
{
    if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no pdfinfo to count the pages";
    CBatchRun run;
    CString line;
    line.Format(L"\"/sym\" \"/fmt\" \"%s\" \"1-3\" 1.000000 0 0 0 0 1 0 0 0", drawing.GetString());
    ASSERT_TRUE(run.Start(line));
    CBatchView* view = OpenView(run);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(run.m_pView, view);
    // The posted print command, then the posted close.
    for (int i = 0; i < 20 && run.m_pMainFrame != nullptr; ++i)
        KvPumpPendingMessages();
    EXPECT_EQ(run.m_pMainFrame, nullptr);
    const std::string pdf = home.Native("PDF/Viewed.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string info = temp.Native("info.txt");
    ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + info + "'").c_str()), 0);
    EXPECT_NE(batch_test::ReadBytes(info).find("Pages:           3"), std::string::npos)
        << batch_test::ReadBytes(info);
    // Kept: the job did not ask for the copy to go.
    EXPECT_TRUE(std::filesystem::exists(temp.Native("base-1.TMP")));
}

// The drawing commands bound in KVPTR's own view: a page change hands the
// running command the page now shown (the one it drew on is dropped by the
// read), Hatching Setting selects the hatching tools and edits the program's
// hatching settings in its dialog, OK storing them and Cancel not, and no
// object is ever reported as selected.
TEST_F(BatchViewFixture, TheViewsDrawingCommandsFollowThePageAndHatchingSettingOpensItsDialog)
{
    CBatchRun run;
    CString line;
    line.Format(L"\"/sym\" \"/fmt\" \"%s\" \"2-3\" 1.000000 0 0 0 0 1 0 0 0", drawing.GetString());
    ASSERT_TRUE(run.Start(line));
    KvInstallBatchDrawingCommands();
    struct ToolsOff {
        ~ToolsOff()
        {
            CPDFuncManager::Reset();
            CPDFuncManager::SetCommandSelection(FALSE);
        }
    } toolsOff;
    CBatchView* view = OpenView(run);
    ASSERT_NE(view, nullptr);

    view->SendMessage(WM_COMMAND, 32822, 0);  // Straight Line
    ASSERT_EQ(CPDFuncManager::GetFuncType(), 1);
    ASSERT_NE(CPDFuncManager::GetActiveTool(), nullptr);
    EXPECT_EQ(CPDFuncManager::GetActiveTool()->GetDataContainer(), view->GetRenderPage());
    EXPECT_TRUE(view->GoToPage(3));
    ASSERT_NE(CPDFuncManager::GetActiveTool(), nullptr);
    EXPECT_EQ(CPDFuncManager::GetActiveTool()->GetDataContainer(), view->GetRenderPage());
    EXPECT_EQ(CPDFuncManager::GetActiveTool()->GetDataContainer(), view->GetDocument()->GetPageData(3));

    KvHatchSettings& hatch = TheHatchSettings();
    const KvHatchSettings before = hatch;
    CScriptedUser user;
    int shownPattern = -1;
    user.OnDialog(CHatchingSetDialog::IDD, [&](CDialogDriver& d) {
        shownPattern = d.Selection(CHatchingSetDialog::IDC_PATTERN);
        d.Select(CHatchingSetDialog::IDC_PATTERN, 4);
        d.Click(IDCANCEL);
    });
    view->SendMessage(WM_COMMAND, 33083, 0);  // Hatching Setting
    EXPECT_EQ(CPDFuncManager::GetFuncType(), 7);
    EXPECT_EQ(shownPattern, before.pattern);
    EXPECT_EQ(hatch.pattern, before.pattern);
    user.OnDialog(CHatchingSetDialog::IDD, [&](CDialogDriver& d) {
        d.Select(CHatchingSetDialog::IDC_PATTERN, 4);
        d.Check(CHatchingSetDialog::IDC_OUTLINE, before.outline != 0 ? BST_UNCHECKED : BST_CHECKED);
        d.Click(IDOK);
    });
    view->SendMessage(WM_COMMAND, 33083, 0);
    EXPECT_EQ(user.DialogsRun(), (std::vector<UINT>{288u, 288u}));
    EXPECT_EQ(hatch.pattern, 4);
    EXPECT_EQ(hatch.outline, before.outline != 0 ? 0 : 1);
    hatch = before;

    CMovePen pen(CDoublePoint(0, 0));
    EXPECT_FALSE(view->IsSelected(&pen));
}
