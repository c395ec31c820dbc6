// The line, curve and box commands in the started program, with command
// selection on as the batch print program has it: chosen from the Commands
// menu and driven by the scripted mouse, a double click decides a chain and
// a curve, the snap bar's Close Continuous Line closes a curve in progress,
// and each figure is one undo step. A cross line takes the drawing settings'
// fixed attributes for cross lines while they are switched on.

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/SpLine.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/AppSettingValues.h"
#include "settings/LayerTable.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class AppRoadLineTools : public KvRoadTest {};

struct KvLineToolsRoadRun {
    CLentraxApp app;
    CMainFrame* frame = nullptr;
    CLentraxView* view = nullptr;
    CDataContainer* page = nullptr;

    ~KvLineToolsRoadRun()
    {
        CPDFuncManager::SetCommandSelection(FALSE);
        CPDFuncManager::Reset();
    }

    bool Start(const CString& path)
    {
        app.m_lpCmdLine = wcsdup(CString(L"\"") + path + L"\"");
        if (!app.InitInstance())
            return false;
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        view = dynamic_cast<CLentraxView*>(app.GetActiveView());
        page = view != nullptr ? view->GetDocument()->GetPageData(1) : nullptr;
        KvWaitUntilTheViewTakesClicks();
        return frame != nullptr && view != nullptr && page != nullptr;
    }
    CPoint Client(CDoublePoint p) const { return view->ScrolledToClient(view->WorldToDevice(p)); }
    void ClickAt(CScriptedMouse& mouse, CDoublePoint p) const
    {
        mouse.Move(Client(p));
        mouse.Click(Client(p));
        CScriptedUser::Pump();
    }
    void DoubleClickAt(CScriptedMouse& mouse, CDoublePoint p) const
    {
        mouse.Move(Client(p));
        mouse.DoubleClick(Client(p));
        CScriptedUser::Pump();
    }
    void Undo() const
    {
        view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
        CScriptedUser::Pump();
    }
    template <class T>
    std::vector<T*> All() const
    {
        std::vector<T*> out;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
            if (auto* e = dynamic_cast<T*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
                out.push_back(e);
        return out;
    }
};

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadLineTools);

TEST_P(AppRoadLineTools, ChainsCurvesAndBoxesLandOnThePageAsOneUndoStepEach)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "lines.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvLineToolsRoadRun run;
    ASSERT_TRUE(run.Start(path));
    TheProgramSettings().params.contlClose = 0;
    CPDFuncManager::SetCommandSelection(TRUE);
    CScriptedMouse mouse(run.view);

    // Continuous Line: three clicks and a double click make a chain of three
    // segments; the double click adds its first click only.
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 32823));
    CScriptedUser::Pump();
    const size_t linesBefore = run.All<CLine>().size();
    EXPECT_EQ(KvRoadInkInBox(run.view, CDoublePoint(450, 1050), CDoublePoint(1150, 1150)), 0);
    run.ClickAt(mouse, CDoublePoint(400, 1100));
    run.ClickAt(mouse, CDoublePoint(800, 1100));
    run.DoubleClickAt(mouse, CDoublePoint(1200, 1100));
    EXPECT_EQ(CPDFuncManager::GetPointCount(), 0) << "the chain was decided";
    EXPECT_EQ(run.All<CLine>().size(), linesBefore + 2);
    EXPECT_GT(KvRoadInkInBox(run.view, CDoublePoint(450, 1050), CDoublePoint(1150, 1150)), 0);
    run.Undo();
    EXPECT_EQ(run.All<CLine>().size(), linesBefore) << "one undo takes the whole chain";

    // Curve: two clicks and a double click make one curve of three points.
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 32841));
    CScriptedUser::Pump();
    run.ClickAt(mouse, CDoublePoint(400, 1500));
    run.ClickAt(mouse, CDoublePoint(800, 1700));
    run.DoubleClickAt(mouse, CDoublePoint(1200, 1500));
    std::vector<CSpLine*> curves = run.All<CSpLine>();
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0]->m_nCount, 2);
    EXPECT_EQ(curves[0]->m_bOpen, 1);
    EXPECT_GT(KvRoadInkInBox(run.view, CDoublePoint(750, 1550), CDoublePoint(850, 1750)), 0) << "the curve is drawn";
    run.Undo();
    EXPECT_TRUE(run.All<CSpLine>().empty());
    // The snap bar's Close Continuous Line, pressed while the curve is in
    // progress, closes the curve that the double click makes.
    run.ClickAt(mouse, CDoublePoint(400, 1500));
    run.ClickAt(mouse, CDoublePoint(800, 1700));
    run.frame->SendMessage(WM_COMMAND, 32908, 0);
    CScriptedUser::Pump();
    EXPECT_NE(TheProgramSettings().params.contlClose, 0);
    run.DoubleClickAt(mouse, CDoublePoint(1200, 1500));
    curves = run.All<CSpLine>();
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0]->m_bOpen, 0);
    run.frame->SendMessage(WM_COMMAND, 32908, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(TheProgramSettings().params.contlClose, 0);
    run.Undo();

    // Box: two corners make four sides as one step.
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 32827));
    CScriptedUser::Pump();
    run.ClickAt(mouse, CDoublePoint(1200, 800));
    run.ClickAt(mouse, CDoublePoint(1600, 400));
    EXPECT_EQ(run.All<CLine>().size(), linesBefore + 4);
    EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint(1400, 800)));
    EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint(1200, 600)));
    run.Undo();
    EXPECT_EQ(run.All<CLine>().size(), linesBefore);
    Shutdown(run.app);
}

// Cross Line with the cross lines' fixed attributes switched on: its four
// entities stand on the fixed layer, in that layer's colour, with the fixed
// width and style; switched off, the next cross line takes the current
// attributes again.
TEST_P(AppRoadLineTools, ACrossLineTakesTheFixedAttributesWhileTheyAreOn)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "cross.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvLineToolsRoadRun run;
    ASSERT_TRUE(run.Start(path));
    const AppSettingValues saved = TheAppSettingValues();
    CLayerTable* layer = run.frame->GetLayerTableAt(7);
    ASSERT_NE(layer, nullptr);
    // Layer 7, its colour, width index 3 (pen 2), style 4.
    TheAppSettingValues().dssAtt[0] = DssAttribute{1, 7, 1, 5, 3, 0, 4};
    CPDFuncManager::SetCommandSelection(TRUE);
    CScriptedMouse mouse(run.view);
    auto drawCross = [&](CDoublePoint centre) {
        const size_t before = run.All<CEntity>().size();
        EXPECT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 32838));
        CScriptedUser::Pump();
        run.ClickAt(mouse, centre);
        run.ClickAt(mouse, CDoublePoint(centre.x + 100, centre.y - 100));
        std::vector<CEntity*> added;
        std::vector<CEntity*> all = run.All<CEntity>();
        for (size_t i = before; i < all.size(); ++i)
            added.push_back(all[i]);
        return added;
    };
    const std::vector<CEntity*> fixed = drawCross(CDoublePoint(800, 1200));
    ASSERT_EQ(fixed.size(), 4u);
    for (CEntity* e : fixed) {
        EXPECT_EQ(e->m_nLayer, 7);
        EXPECT_TRUE(e->m_bColorByLayer);
        EXPECT_EQ(e->m_Color, layer->GetColor());
        EXPECT_FALSE(e->m_bPenByLayer);
        EXPECT_EQ(e->m_nPen, 2);
        EXPECT_FALSE(e->m_bLstByLayer);
        EXPECT_EQ(e->m_nLst, 4);
    }
    TheAppSettingValues().dssAtt[0].enable = 0;
    ASSERT_NE(CEntity::GetCurrentLayer(), 7);
    const std::vector<CEntity*> current = drawCross(CDoublePoint(1400, 1200));
    ASSERT_EQ(current.size(), 4u);
    for (CEntity* e : current)
        EXPECT_EQ(e->m_nLayer, CEntity::GetCurrentLayer());
    TheAppSettingValues() = saved;
    Shutdown(run.app);
}
