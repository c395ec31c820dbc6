// KVPTR's text commands take their string from the status bar's text input
// combo: Commands > Horizontal Writing shows the combo, the user types in it
// and clicks on the page, and the text lands there with the typed string,
// drawn in the view; the string joins the combo's list.
#include "batchprint/BatchDrawingCommands.h"
#include "batchprint/BatchMainFrame.h"
#include "batchprint/BatchRun.h"
#include "batchprint/BatchView.h"
#include "batchprint/tests/BatchTestSupport.h"

#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "outside/entcore/Text.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/MultiDocTemplate.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/DC.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "tools/PDTextYoko.h"

#include <chrono>
#include <cstdlib>
#include <thread>

// The run's drawing view without the print its initial update starts, so
// the window stays for the user's commands.
class CStayingBatchView : public CBatchView {
    DECLARE_DYNCREATE(CStayingBatchView)
public:
    void OnInitialUpdate() override { CLentraxView::OnInitialUpdate(); }
};
IMPLEMENT_DYNCREATE(CStayingBatchView, CBatchView)

namespace {

struct TextInputRoad : ::testing::Test {
    KvScratchFolder home;
    KvScratchFolder temp;
    std::string oldHome;
    CString drawing;
    CWinApp app{L"KVPTR"};
    CProgramSettings settingsBefore = TheProgramSettings();
    double oldMinimumZoom = KvMinimumZoomWidth();

    void SetUp() override
    {
        KvSetApplicationModule(L"KVPTR");
        if (const char* h = std::getenv("KORVANE_HOME"))
            oldHome = h;
        setenv("KORVANE_HOME", home.path.c_str(), 1);
        drawing = batch_test::MakeDrawing(temp, "base-1.TMP", {false});
    }
    void TearDown() override
    {
        CPDFuncManager::Reset();
        CPDFuncManager::SetCommandSelection(FALSE);
        CBatchDoc::s_pRun = nullptr;
        TheProgramSettings() = settingsBefore;
        KvMinimumZoomWidth() = oldMinimumZoom;
        setenv("KORVANE_HOME", oldHome.c_str(), 1);
        KvSetApplicationModule(nullptr);
    }
};

// Ink pixels of the client box about c that differ from the same box before.
int Changed(const std::vector<COLORREF>& before, const std::vector<COLORREF>& after)
{
    int n = 0;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        n += before[i] != after[i] ? 1 : 0;
    return n;
}

std::vector<COLORREF> Box(CWnd* view, CPoint c, int half)
{
    CClientDC dc(view);
    std::vector<COLORREF> pixels;
    for (int y = c.y - half; y <= c.y + half; ++y)
        for (int x = c.x - half; x <= c.x + half; ++x)
            pixels.push_back(dc.GetPixel(x, y));
    return pixels;
}

void Settle()
{
    KvPumpPendingMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    KvPumpPendingMessages();
}

}  // namespace

TEST_F(TextInputRoad, HorizontalWritingPlacesTheStringTypedInTheStatusBarCombo)
{
    CBatchRun run;
    CString line;
    line.Format(L"\"/sym\" \"/fmt\" \"%s\" \"1\" 1.000000 0 0 0 0 1 0 0 0", drawing.GetString());
    ASSERT_TRUE(run.Start(line));
    auto* frame = dynamic_cast<CBatchMainFrame*>(AfxGetMainWnd());
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(0, 0, 1000, 800);
    frame->ShowWindow(SW_SHOW);
    // Strings typed in the status bar, not asked in a dialog.
    TheProgramSettings().textinput.compatibleVer4 = 0;
    TheProgramSettings().numbering.countup = 0;
    TheProgramSettings().text.history = 1;

    CBatchDoc::s_pRun = &run;
    auto* docs = new CMultiDocTemplate(IDR_KVPTR_DRAWING, RUNTIME_CLASS(CBatchDoc), RUNTIME_CLASS(CMDIChildWnd),
                                       RUNTIME_CLASS(CStayingBatchView));
    app.AddDocTemplate(docs);
    CDocument* doc = docs->OpenDocumentFile(drawing);
    ASSERT_NE(doc, nullptr);
    POSITION vp = doc->GetFirstViewPosition();
    auto* view = vp != nullptr ? dynamic_cast<CBatchView*>(doc->GetNextView(vp)) : nullptr;
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->GetRenderPage();
    ASSERT_NE(page, nullptr);
    KvPumpPendingMessages();

    CComboBoxAc& combo = frame->TextStatusBar().m_wndMainText;
    ASSERT_NE(combo.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(combo.IsWindowVisible());
    // A point on the part of the page the window shows.
    const CDoublePoint at(900, 2500);
    const CPoint client = view->ScrolledToClient(view->WorldToDevice(at));
    CRect shown;
    view->GetClientRect(&shown);
    shown.DeflateRect(60, 60);
    ASSERT_TRUE(shown.PtInRect(client)) << client.x << "," << client.y;
    const std::vector<COLORREF> blank = Box(view, client, 40);

    // Commands > Character > Horizontal Writing shows the combo at the
    // status bar's right end.
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33059));
    Settle();
    ASSERT_NE(dynamic_cast<CPDTextYoko*>(CPDFuncManager::GetCurrentTool()), nullptr);
    EXPECT_TRUE(combo.IsWindowVisible());
    CRect bar, box;
    frame->TextStatusBar().GetWindowRect(&bar);
    combo.GetWindowRect(&box);
    EXPECT_EQ(box.left - bar.left, bar.Width() - 515);
    EXPECT_EQ(frame->SendMessage(FM_CHAR_INPUT_BOX_SHOWN), 1);

    ASSERT_TRUE(KvUserSetText(combo.GetSafeHwnd(), L"PUMP-1"));
    CScriptedMouse mouse(view);
    mouse.Click(client);
    Settle();

    std::vector<CText*> placed;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* t = dynamic_cast<CText*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)));
        if (t != nullptr)
            placed.push_back(t);
    }
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(CString(placed[0]->m_Text), L"PUMP-1");
    EXPECT_NEAR(placed[0]->m_ptOrigin.x, at.x, 2);
    EXPECT_NEAR(placed[0]->m_ptOrigin.y, at.y, 2);
    // The placed string joins the combo's list, once.
    EXPECT_EQ(combo.FindStringExact(-1, L"PUMP-1"), 0);
    EXPECT_EQ(combo.GetCount(), 1);

    // Commands > Data Selection ends the text command: the preview goes,
    // the combo hides, and the page drawn afresh shows the text where the
    // click was.
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 32812));
    Settle();
    EXPECT_EQ(CPDFuncManager::GetFuncType(), 0);
    EXPECT_FALSE(combo.IsWindowVisible());
    view->Invalidate(TRUE);
    view->UpdateWindow();
    KvPumpPendingMessages();
    EXPECT_GT(Changed(blank, Box(view, client, 40)), 20);
}
