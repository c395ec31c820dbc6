// A drawing tool of KVPTR's view driven by the mouse, in each interface
// language: Straight Line chosen from the Commands menu selects its tool,
// two clicks on the view draw the line, and saving puts it into the page
// of the file.
#include "batchprint/BatchDrawingCommands.h"
#include "batchprint/BatchView.h"
#include "batchprint/tests/BatchTestSupport.h"
#include "batchprint/tests/KvptrFrameFixture.h"

#include "commands/PDFuncManager.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/afx/AfxRes.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "tools/PDLine2p.h"
#include "view/LentraxView.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace {

class KvptrMouseToolTest : public ::testing::TestWithParam<LANGID>, protected KvptrFrameFixture {
protected:
    KvptrMouseToolTest() : KvptrFrameFixture(L"KvptrMouseToolTest") {}
    void SetUp() override { StartFrame(IDR_KVPTR_DRAWING, GetParam(), true); }
    void TearDown() override { StopFrame(); }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(BothLanguages, KvptrMouseToolTest, ::testing::Values(LANGID(1041), LANGID(1033)),
                         KvptrLanguageName);

TEST_P(KvptrMouseToolTest, AStraightLineClickedOnTheViewLandsInThePage)
{
    const CString path = batch_test::MakeDrawing(folder, "Mouse.PDN", {false});
    CLentraxView* view = Open(path);
    ASSERT_NE(view, nullptr);

    // Commands > Straight Line, chosen from the window's menu bar.
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 32822));
    KvPumpPendingMessages();
    ASSERT_NE(dynamic_cast<CPDLine2p*>(CPDFuncManager::GetCurrentTool()), nullptr);

    // A click right after the page became active belongs to the activation.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    KvPumpPendingMessages();
    const CDoublePoint from(400, 500), to(1200, 500);
    CScriptedMouse mouse(view);
    mouse.Click(view->ScrolledToClient(view->WorldToDevice(from)));
    KvPumpPendingMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    KvPumpPendingMessages();
    mouse.Click(view->ScrolledToClient(view->WorldToDevice(to)));
    KvPumpPendingMessages();
    view->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    KvPumpPendingMessages();

    // The ends lie where the clicks were, within a pixel of the view.
    const double pixel = std::fabs(view->DeviceToWorld(CPoint(1, 0)).x - view->DeviceToWorld(CPoint(0, 0)).x) + 1e-6;
    CFile file;
    ASSERT_TRUE(file.Open(path.GetString(), CFile::modeRead | CFile::shareDenyNone));
    CObList list;
    CDLL_Rawfile reader(&list);
    ZbnHeaderED header;
    UINT count = 0;
    CPageInfo info;
    ASSERT_EQ(reader.OpenedZbnDataRead(file, &header, 1, count, &info), 1);
    bool found = false;
    std::string seen;
    CDoublePoint last;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* e = static_cast<CEntity*>(list.GetNext(pos));
        if (auto* pen = dynamic_cast<CMovePen*>(e)) {
            last = pen->m_Point;
        } else if (auto* line = dynamic_cast<CLine*>(e)) {
            const CDoublePoint a = last, b = line->m_Point;
            seen += " (" + std::to_string(a.x) + "," + std::to_string(a.y) + ")-(" + std::to_string(b.x) + "," +
                    std::to_string(b.y) + ")";
            found = found || (std::fabs(a.x - from.x) <= pixel && std::fabs(a.y - from.y) <= pixel &&
                              std::fabs(b.x - to.x) <= pixel && std::fabs(b.y - to.y) <= pixel);
            last = b;
        }
    }
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
    EXPECT_TRUE(found) << "lines:" << seen << " pixel " << pixel;
}
