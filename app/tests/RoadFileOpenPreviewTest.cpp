// File > Open as the user meets it in the started program: the open dialog
// shows the selected drawing's pages with a picture of the page the user
// clicks, and a double click on a page opens the drawing at that page.
#include "app/MainFrame.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "files/WorkspaceFile.h"
#include "formats/PrintDialogs.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/testing/ShownTexts.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/UserInput.h"
#include "view/FileOpenDialog.h"
#include "view/LentraxView.h"
#include "view/PagePreview.h"

namespace {

constexpr UINT kOpenRoadFileOpen = 57601;
constexpr UINT kOpenRoadDrawingName = 24792;

class AppRoadFileOpenPreview : public KvRoadProgramTest {
protected:
    CScriptedUser user;

    // The panel the open dialog shows below its own part.
    static HWND PanelIn(HWND host)
    {
        for (HWND h = ::GetWindow(host, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            if (::GetDlgItem(h, IDC_PREVIEW_LIST) != nullptr)
                return h;
        return nullptr;
    }
    static CPoint RowMiddle(CListCtrl* list, int row)
    {
        CRect r;
        list->GetItemRect(row, &r, LVIR_LABEL);
        return r.CenterPoint();
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadFileOpenPreview);

TEST_P(AppRoadFileOpenPreview, ADoubleClickedPageOfThePreviewIsThePageTheDrawingOpensAt)
{
    KvScratchFolder dir;
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "chosen.pdn");
    ASSERT_TRUE(StartProgram());

    int rows = -1;
    int shownPage = -1;
    int keyedPage = -1;
    bool pageTwoDrawn = false;
    bool pageOneDrawn = true;
    CString nameLine;
    COLORREF blankCentre = CLR_INVALID;
    COLORREF blankCorner = CLR_INVALID;
    user.QueueFileDialogAnswer(drawing, [&](HWND host) {
        HWND panel = PanelIn(host);
        ASSERT_NE(panel, nullptr);
        auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(panel, IDC_PREVIEW_LIST)));
        ASSERT_NE(list, nullptr);
        rows = list->GetItemCount();
        CWnd::FromHandle(::GetDlgItem(panel, IDC_PREVIEW_DRAWING_NAME))->GetWindowText(nameLine);
        // The page list's column heads and the panel's texts are shown whole.
        for (const std::string& fault : KvCheckShownTexts(panel).faults)
            ADD_FAILURE() << fault;
        ASSERT_EQ(rows, 3);
        // Before a page is picked the picture is blank in the dialog's face
        // colour, not white.
        auto* picture = dynamic_cast<CPagePreview*>(CWnd::FromHandlePermanent(::GetDlgItem(panel, 1064)));
        ASSERT_NE(picture, nullptr);
        picture->UpdateWindow();
        {
            CRect client;
            picture->GetClientRect(&client);
            CClientDC dc(picture);
            blankCentre = dc.GetPixel(client.CenterPoint().x, client.CenterPoint().y);
            blankCorner = dc.GetPixel(client.left + 2, client.bottom - 3);
        }
        // The user clicks page 2: its picture comes up.
        CScriptedMouse mouse(list);
        mouse.Click(RowMiddle(list, 1));
        CScriptedUser::Pump();
        shownPage = picture->m_nPreviewPage;
        pageTwoDrawn = KvRoadInkAt(picture, CDoublePoint(600, 600));
        pageOneDrawn = KvRoadInkAt(picture, CDoublePoint(600, 300));
        KvRoadScreenshot(CWnd::FromHandle(panel), "road-file-open-preview.png");
        // The arrow keys move the choice, and the picture with it.
        KvUserKey(list->GetSafeHwnd(), VK_DOWN);
        CScriptedUser::Pump();
        keyedPage = picture->m_nPreviewPage;
        KvUserKey(list->GetSafeHwnd(), VK_UP);
        CScriptedUser::Pump();
        // And opens it with a double click.
        mouse.DoubleClick(RowMiddle(list, 1));
        CScriptedUser::Pump();
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kOpenRoadFileOpen));
    CScriptedUser::Pump();

    EXPECT_EQ(rows, 3);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    ASSERT_NE(face, RGB(255, 255, 255));
    EXPECT_EQ(blankCentre, face);
    EXPECT_EQ(blankCorner, face);
    CString heading;
    heading.LoadString(kOpenRoadDrawingName);
    EXPECT_EQ(nameLine.Find(heading + L" : "), 0) << CStringA(nameLine).GetString();
    EXPECT_EQ(shownPage, 2);
    EXPECT_EQ(keyedPage, 3);
    EXPECT_TRUE(pageTwoDrawn);
    EXPECT_FALSE(pageOneDrawn);
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetPathName().CompareNoCase(drawing), 0);
    EXPECT_EQ(view->GetViewPageNo(), 2);
}

// The Print dialog's Change Drawing button offers the drawings in the same
// open dialog: the user sees the other drawing's pages before taking it.
TEST_P(AppRoadFileOpenPreview, ThePrintDialogsChangeDrawingShowsThePagesOfTheDrawingOffered)
{
    KvScratchFolder dir;
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "printed.pdn");
    const CString other = KvMakeThreePageRoadDrawing(dir, "other.pdn");
    ASSERT_TRUE(StartProgram(drawing));
    int rows = -1;
    CString taken;
    user.OnDialog(625, [&](CDialogDriver& d) {
        // The Print dialog's texts are shown whole, with its details and
        // without them.
        for (int pass = 0; pass < 2; ++pass) {
            for (const std::string& fault : KvCheckShownTexts(d.Dialog()->GetSafeHwnd()).faults)
                ADD_FAILURE() << (pass == 0 ? "" : "details: ") << fault;
            d.Click(1122);
            CScriptedUser::Pump();
        }
        user.QueueFileDialogAnswer(other, [&](HWND host) {
            HWND panel = PanelIn(host);
            ASSERT_NE(panel, nullptr);
            auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(panel, IDC_PREVIEW_LIST)));
            ASSERT_NE(list, nullptr);
            rows = list->GetItemCount();
        });
        d.Click(2117);
        CScriptedUser::Pump();
        taken = d.Text(1142);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_FILE_PRINT));
    CScriptedUser::Pump();
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(taken.CompareNoCase(other), 0) << CStringA(taken).GetString();
}

// A drawing chosen with Change Drawing that is open in the program gives
// its page count from the open document, which may hold pages its file does
// not have yet; a closed one gives the count of its file's header.
TEST_P(AppRoadFileOpenPreview, ChangeDrawingCountsThePagesOfAnOpenDrawingFromItsDocument)
{
    KvScratchFolder dir;
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "printed.pdn");
    const CString other = KvMakeThreePageRoadDrawing(dir, "other.pdn");
    const CString closed = KvMakeThreePageRoadDrawing(dir, "closed.pdn");
    ASSERT_TRUE(StartProgram(other));
    auto* otherDoc = dynamic_cast<CLentraxDoc*>(ActiveView()->GetDocument());
    ASSERT_NE(otherDoc, nullptr);
    otherDoc->m_ZbnHeader.pageCount = 5;
    program->OpenDocumentFile(drawing);
    CScriptedUser::Pump();
    ASSERT_EQ(ActiveView()->GetDocument()->GetPathName().CompareNoCase(drawing), 0);
    int openCount = -1, closedCount = -1;
    user.OnDialog(625, [&](CDialogDriver& d) {
        auto* dialog = dynamic_cast<CPrintoutDialog*>(d.Dialog());
        ASSERT_NE(dialog, nullptr);
        user.QueueFileDialogAnswer(other);
        d.Click(2117);
        CScriptedUser::Pump();
        openCount = dialog->m_nPageCount;
        user.QueueFileDialogAnswer(closed);
        d.Click(2117);
        CScriptedUser::Pump();
        closedCount = dialog->m_nPageCount;
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_FILE_PRINT));
    CScriptedUser::Pump();
    EXPECT_EQ(openCount, 5);
    EXPECT_EQ(closedCount, 3);
}

// The file type the user last chose in File > Open is the one the dialog
// offers next time, also after the program was closed and started again.
TEST_P(AppRoadFileOpenPreview, TheChosenFileTypeOutlivesARestart)
{
    KvScratchFolder dir;
    CWorkspaceFields fields;
    fields.m_strName = L"W";
    const CString workspace = dir.File("W.MPW");
    ASSERT_TRUE(WriteNewWorkspaceFile(workspace, fields));
    ASSERT_TRUE(StartProgram());
    // A workspace is shown by the second file type, "Project files".
    user.QueueFileDialogAnswer(workspace);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kOpenRoadFileOpen));
    CScriptedUser::Pump();
    EXPECT_EQ(program->GetProfileInt(L"OPEN", L"FILTER_INDEX", -1), 2u);
    StopProgram();

    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(program->GetProfileInt(L"OPEN", L"FILTER_INDEX", -1), 2u);
    // A drawing chosen next is taken under the first type, which is then
    // the one kept.
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "next.pdn");
    user.QueueFileDialogAnswer(drawing);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kOpenRoadFileOpen));
    CScriptedUser::Pump();
    StopProgram();
    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(program->GetProfileInt(L"OPEN", L"FILTER_INDEX", -1), 1u);
}
