// Steps of the drawing view in the started program: a dropped object takes
// the selection from the one dropped before it, and a reload gives the view
// its page afresh from the file.

#include "app/MainFrame.h"
#include "app/FrameMessages.h"
#include "app/tests/RoadSupport.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/RectItem.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "platform/win/OleDropTarget.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

namespace {

class AppRoadViewSteps : public KvRoadProgramTest {};

// A 24-bit bitmap file of w by h blue pixels.
void ViewStepsBitmap(const CString& path, int w, int h)
{
    const int row = (w * 3 + 3) & ~3;
    const int size = 54 + row * h;
    std::vector<unsigned char> b(static_cast<size_t>(size), 0);
    auto le32 = [&b](int at, int v) {
        for (int i = 0; i < 4; ++i)
            b[static_cast<size_t>(at + i)] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    le32(2, size);
    le32(10, 54);
    le32(14, 40);
    le32(18, w);
    le32(22, h);
    b[26] = 1;
    b[28] = 24;
    le32(34, row * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b[static_cast<size_t>(54 + y * row + x * 3)] = 0xFF;
    std::ofstream out(CStringA(path).GetString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Pumps until the condition holds, at most 5 seconds.
bool ViewStepsWait(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        CScriptedUser::Pump();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The pixel the view shows just left of the item's left edge, half way
// down: where the frame of a selected item runs.
COLORREF ViewStepsLeftOfItem(CLentraxView* view, CRectItem* item)
{
    view->UpdateWindow();
    CRect r(view->ScrolledToClient(view->WorldToDevice(item->m_ptFirst)),
            view->ScrolledToClient(view->WorldToDevice(item->m_ptSecond)));
    r.NormalizeRect();
    CClientDC dc(view);
    return dc.GetPixel(r.left - 1, (r.top + r.bottom) / 2);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(OneLanguage, AppRoadViewSteps, ::testing::Values(2), KvRoadLanguageName);

TEST_P(AppRoadViewSteps, SelectionAndReloadShowOnTheView)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "steps.pdn");
    CLentraxView* view = StartOnDrawing(path);
    ASSERT_NE(view, nullptr);
    CMainFrame* frame = Frame();
    CLentraxDoc* doc = view->GetDocument();
    CDataContainer* page = doc->GetPageData(1);
    ASSERT_NE(page, nullptr);

    // Only the selected object shows its frame: the second picture dropped
    // takes the frame from the first.
    TheProgramSettings().disp.objectFrame = 0;
    const CString picture = dir.File("blue.bmp");
    ViewStepsBitmap(picture, 32, 32);
    CRect client;
    view->GetClientRect(&client);
    KvDragFilesOnto(view->GetSafeHwnd(), {picture}, POINT{client.Width() / 4, client.Height() / 2});
    ASSERT_EQ(page->m_OleItems.GetCount(), 1);
    CRectItem* first = page->m_OleItems.GetHead();
    EXPECT_EQ(ViewStepsLeftOfItem(view, first), RGB(0, 0, 0)) << "the dropped object is framed";
    KvDragFilesOnto(view->GetSafeHwnd(), {picture}, POINT{client.Width() * 3 / 4, client.Height() / 2});
    ASSERT_EQ(page->m_OleItems.GetCount(), 2);
    CRectItem* second = page->m_OleItems.GetTail();
    EXPECT_EQ(view->m_pSelection, second);
    EXPECT_EQ(ViewStepsLeftOfItem(view, second), RGB(0, 0, 0));
    EXPECT_NE(ViewStepsLeftOfItem(view, first), RGB(0, 0, 0)) << "the first object lost its frame";

    // A reload of the drawing: the view shows the page read afresh, without
    // the line added in memory only.
    const CDoublePoint onTheLine(1450, 900);
    doc->AddEntity(1, new CMovePen(CDoublePoint(1200, 900)), FALSE, FALSE);
    doc->AddEntity(1, new CLine(CDoublePoint(1700, 900)), TRUE, FALSE);
    ASSERT_TRUE(KvRoadInkAt(view, onTheLine));
    frame->SendMessage(FM_RELOADDOCUMENT, reinterpret_cast<WPARAM>(path.GetString()), 0);
    CDataContainer* reread = doc->GetPageData(1);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(view->m_pPage, reread);
    EXPECT_TRUE(ViewStepsWait([&] { return !KvRoadShownInkAt(view, onTheLine); })) << "the line was never saved";
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 300))) << "the page's own marker line stays";
}
