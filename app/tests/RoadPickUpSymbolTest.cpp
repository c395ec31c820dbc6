// The road of a symbol picked up from the page: with the pointer on a placed
// symbol, Space in the input bar (command 33004 through the main frame)
// holds that symbol, its figure follows the pointer, the prompt names it, and
// a click places a copy of it.

#include "app/MainFrame.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Symbol.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "symbols/SymAttEditDialog.h"
#include "view/LentraxView.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace {

class AppRoadPickUpSymbol : public KvRoadTest {};

std::vector<CSymbol*> PickUpSymbolsOf(CDataContainer* page)
{
    std::vector<CSymbol*> out;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
        if (auto* s = dynamic_cast<CSymbol*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
            out.push_back(s);
    }
    return out;
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadPickUpSymbol);

TEST_P(AppRoadPickUpSymbol, SpaceOverASymbolHoldsItAndAClickPlacesACopy)
{
    using R = KvRoadPlaces;
    KvScratchFolder dir;
    const KvRoadDrawingFiles files = KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "pickup.pdn", home.File("Symbol"),
                                                        home.File("Format"));
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + files.drawing + L"\"");
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    auto* view = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    const size_t before = PickUpSymbolsOf(page).size();
    ASSERT_GT(before, 0u);
    KvWaitUntilTheViewTakesClicks();

    // Space over an empty spot holds nothing.
    CScriptedMouse mouse(view);
    mouse.Move(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1500, 600))));
    CScriptedUser::Pump();
    frame->SendMessage(WM_COMMAND, 33004);
    CScriptedUser::Pump();
    EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);

    // Over the symbol: the symbol placement runs with that symbol.
    mouse.Move(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(R::kSymbolX, R::kSymbolY))));
    CScriptedUser::Pump();
    frame->SendMessage(WM_COMMAND, 33004);
    CScriptedUser::Pump();
    ASSERT_EQ(CPDFuncManager::GetInterruptType(), 0);
    EXPECT_NE(CPDFuncManager::GetRubberBand(), nullptr);

    CScriptedUser user;
    user.OnDialog(CSymAttEditDialog::IDD, [](CDialogDriver& d) { d.Click(IDOK); });
    const CDoublePoint at(1500, 600);
    const CPoint click = view->ScrolledToClient(view->WorldToDevice(at));
    KvWaitUntilTheViewTakesClicks();
    mouse.Move(click);
    CScriptedUser::Pump();
    mouse.Click(click);
    CScriptedUser::Pump();
    const std::vector<CSymbol*> symbols = PickUpSymbolsOf(page);
    ASSERT_EQ(symbols.size(), before + 1);
    CSymbol* placed = symbols.back();
    EXPECT_EQ(placed->m_nSymNo, R::kSymbolNumber);
    // Within a grid division (50) and a couple of pixels of the click.
    const double perPixel =
        1000.0 / std::abs(view->WorldToDevice(CDoublePoint(1000, 0)).x - view->WorldToDevice(CDoublePoint(0, 0)).x);
    EXPECT_LE(std::fabs(placed->m_ptOrigin.x - at.x), 50.0 + 2 * perPixel);
    EXPECT_LE(std::fabs(placed->m_ptOrigin.y - at.y), 50.0 + 2 * perPixel);

    mouse.Click(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1500, 1000))), MK_RBUTTON);
    CScriptedUser::Pump();
    EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);
    Shutdown(app);
}
