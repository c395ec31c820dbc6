// The circle, arc, ellipse, polygon, tangent-circle and dimension commands of
// KVPTR's view, chosen from its Commands menu and driven with the mouse and
// keys where the user drives them: what they draw lands on the page, shows
// in the view and goes away again with one Undo.
#include "batchprint/BatchDrawingCommands.h"
#include "batchprint/BatchView.h"
#include "batchprint/tests/BatchTestSupport.h"
#include "batchprint/tests/KvptrFrameFixture.h"

#include "commands/DimensionCore.h"
#include "commands/PDFuncManager.h"
#include "commands/RubberBand.h"
#include "common/MeasureGripEdit.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "platform/afx/AfxRes.h"
#include "platform/gdi/DC.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class KvptrFigureRoad : public ::testing::Test, protected KvptrFrameFixture {
protected:
    KvptrFigureRoad() : KvptrFrameFixture(L"KvptrFigureRoad") {}
    void SetUp() override
    {
        saved = TheProgramSettings();
        savedRadius = TheRadiusDimensionState();
        savedMode = TheLinearDimensionState().mode;
        auto& s = TheProgramSettings();
        // Clicks land where they are made.
        s.detect = CProgramSettings().detect;
        s.detect.grid = 0;
        s.detect.cross = 0;
        s.detect.edge = 0;
        s.detect.online = 0;
        s.detect.fit = 0;
        s.config.offsetInput = 0;
        s.params.arcfan = 0;
        s.params.paintCircle = 0;
        s.params.polygonEdge = 6;
        s.params.polygonOuter = 0;
        StartFrame(IDR_KVPTR_DRAWING, 0, true);
        path = batch_test::MakeDrawing(folder, "Figures.PDN", {false});
        view = Open(path);
        ASSERT_NE(view, nullptr);
        page = view->GetDocument()->GetPageData(1);
        ASSERT_NE(page, nullptr);
        // A click right after the page became active belongs to the activation.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        KvPumpPendingMessages();
        mouse = std::make_unique<CScriptedMouse>(view);
    }
    void TearDown() override
    {
        mouse.reset();
        StopFrame();
        TheProgramSettings() = saved;
        TheRadiusDimensionState() = savedRadius;
        TheLinearDimensionState().mode = savedMode;
    }

    CPoint Client(CDoublePoint p) const { return view->ScrolledToClient(view->WorldToDevice(p)); }
    // One world unit in pixels is less than one: a pixel in world units.
    double Pixel() const
    {
        return std::fabs(view->DeviceToWorld(CPoint(1, 0)).x - view->DeviceToWorld(CPoint(0, 0)).x) + 1e-6;
    }
    // The world point a click at p delivers.
    CDoublePoint Landed(CDoublePoint p) const { return view->DeviceToWorld(view->ClientToScrolled(Client(p))); }
    void Choose(UINT command)
    {
        ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), command)) << command;
        KvPumpPendingMessages();
    }
    void ClickAt(CDoublePoint p)
    {
        const CPoint at = Client(p);
        mouse->Move(at);
        mouse->Click(at);
        KvPumpPendingMessages();
        // Far enough apart not to be a double click.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    void Key(UINT key)
    {
        view->SendMessage(WM_KEYDOWN, key, 0);
        view->SendMessage(WM_KEYUP, key, 0);
        KvPumpPendingMessages();
    }
    void Undo()
    {
        view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
        KvPumpPendingMessages();
    }
    std::vector<CEntity*> Entities() const
    {
        std::vector<CEntity*> out;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
            out.push_back(static_cast<CEntity*>(page->m_pList->GetNext(pos)));
        return out;
    }
    template <class T>
    std::vector<T*> All() const
    {
        std::vector<T*> out;
        for (CEntity* e : Entities())
            if (auto* t = dynamic_cast<T*>(e))
                out.push_back(t);
        return out;
    }
    // A segment placed as a read page holds it: a move pen and a line.
    void AddSegment(CDoublePoint a, CDoublePoint b)
    {
        auto* pen = new CMovePen(a);
        pen->m_Pos = page->m_pList->AddTail(pen);
        auto* line = new CLine(b);
        line->m_pStart = pen;
        line->m_Pos = page->m_pList->AddTail(line);
    }
    CCircle* AddCircle(CDoublePoint centre, double r)
    {
        auto* c = new CCircle;
        c->m_ptCenter = centre;
        c->m_dRadius = r;
        c->m_dRadius2 = r;
        return AddEntity(c);
    }
    template <class T>
    T* AddEntity(T* e)
    {
        e->m_Pos = page->m_pList->AddTail(e);
        return e;
    }
    void Repaint()
    {
        view->Invalidate();
        view->UpdateWindow();
        KvPumpPendingMessages();
    }
    // The colours of the view's pixels in a small square about p.
    std::vector<COLORREF> PixelsAbout(CDoublePoint p, int half = 2) const
    {
        CClientDC dc(view);
        const CPoint c = Client(p);
        std::vector<COLORREF> out;
        for (int y = c.y - half; y <= c.y + half; ++y)
            for (int x = c.x - half; x <= c.x + half; ++x)
                out.push_back(dc.GetPixel(x, y));
        return out;
    }

    CProgramSettings saved;
    RadiusDimensionState savedRadius;
    int savedMode = 0;
    CString path;
    CLentraxView* view = nullptr;
    CDataContainer* page = nullptr;
    std::unique_ptr<CScriptedMouse> mouse;
};

struct FigureCase {
    const char* name;
    UINT command;
    std::vector<CDoublePoint> clicks;
    size_t added;
    // A point the figure passes through, and one inside it that it does not.
    CDoublePoint on;
    std::function<void(const std::vector<CEntity*>&, double tolerance)> check;
};

} // namespace

// Each figure of the arc group is drawn by clicks alone (KVPTR has no
// numeric-input bar), lands on the page, is drawn in the view where it lies
// and goes with one Undo, the polygon's twelve entities too.
TEST_F(KvptrFigureRoad, EveryArcGroupFigureIsDrawnByClicksAndUndoneInOneStep)
{
    const double pi = 3.14159265358979323846;
    const std::vector<FigureCase> cases = {
        {"centre circle", 32826, {{800, 800}, {1000, 800}}, 1, {800, 1000},
         [](const std::vector<CEntity*>& e, double t) {
             auto* c = dynamic_cast<CCircle*>(e[0]);
             ASSERT_NE(c, nullptr);
             EXPECT_NEAR(c->m_ptCenter.x, 800, t);
             EXPECT_NEAR(c->m_dRadius, 200, 2 * t);
             EXPECT_EQ(c->m_dRadius, c->m_dRadius2);
         }},
        {"two-point circle", 32831, {{600, 800}, {1000, 800}}, 1, {800, 600},
         [](const std::vector<CEntity*>& e, double t) {
             auto* c = dynamic_cast<CCircle*>(e[0]);
             ASSERT_NE(c, nullptr);
             EXPECT_NEAR(c->m_ptCenter.x, 800, t);
             EXPECT_NEAR(c->m_ptCenter.y, 800, t);
             EXPECT_NEAR(c->m_dRadius, 200, t);
         }},
        {"three-point circle", 32888, {{600, 800}, {800, 1000}, {1000, 800}}, 1, {800, 600},
         [](const std::vector<CEntity*>& e, double t) {
             auto* c = dynamic_cast<CCircle*>(e[0]);
             ASSERT_NE(c, nullptr);
             EXPECT_NEAR(c->m_ptCenter.x, 800, 2 * t);
             EXPECT_NEAR(c->m_ptCenter.y, 800, 2 * t);
             EXPECT_NEAR(c->m_dRadius, 200, 2 * t);
         }},
        {"centre arc", 32833, {{800, 800}, {1000, 800}, {800, 1200}}, 1, {941.42, 941.42},
         [pi](const std::vector<CEntity*>& e, double t) {
             auto* a = dynamic_cast<CArc*>(e[0]);
             ASSERT_NE(a, nullptr);
             EXPECT_NEAR(a->m_dRadius, 200, 2 * t);
             EXPECT_NEAR(a->m_dStartAngle, 0, 0.02);
             EXPECT_NEAR(a->m_dSweepAngle, pi / 2, 0.02);
         }},
        {"three-point arc", 32834, {{600, 800}, {800, 1000}, {1000, 800}}, 1, {800, 1000},
         [pi](const std::vector<CEntity*>& e, double t) {
             auto* a = dynamic_cast<CArc*>(e[0]);
             ASSERT_NE(a, nullptr);
             EXPECT_NEAR(a->m_ptCenter.y, 800, 2 * t);
             EXPECT_NEAR(a->m_dSweepAngle, pi, 0.02);
         }},
        {"ellipse", 32835, {{800, 800}, {1000, 800}, {800, 900}, {1000, 800}}, 1, {1000, 800},
         [](const std::vector<CEntity*>& e, double t) {
             auto* c = dynamic_cast<CCircle*>(e[0]);
             ASSERT_NE(c, nullptr);
             EXPECT_NEAR(c->m_dRadius, 200, 2 * t);
             EXPECT_NEAR(c->m_dRadius2, 100, 2 * t);
             EXPECT_NEAR(c->m_dAngle, 1.57079628, 0.02);
         }},
        {"polygon", 32839, {{800, 800}, {1200, 1200}, {1000, 800}}, 12, {1000, 800},
         [](const std::vector<CEntity*>& e, double t) {
             auto* pen = dynamic_cast<CMovePen*>(e[0]);
             ASSERT_NE(pen, nullptr);
             EXPECT_NEAR(pen->m_Point.x, 1000, 2 * t);
             auto* last = dynamic_cast<CLine*>(e[11]);
             ASSERT_NE(last, nullptr);
             EXPECT_NEAR(last->m_Point.x, pen->m_Point.x, 1e-9) << "the last edge closes the figure";
         }},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Entities().size();
        Repaint();
        const std::vector<COLORREF> blank = PixelsAbout(c.on);
        Choose(c.command);
        for (const CDoublePoint& p : c.clicks)
            ClickAt(p);
        const std::vector<CEntity*> now = Entities();
        ASSERT_EQ(now.size(), before + c.added);
        c.check(std::vector<CEntity*>(now.begin() + static_cast<long>(before), now.end()), Pixel());
        EXPECT_EQ(CPDFuncManager::GetPointCount(), 0) << "the command starts again";
        Repaint();
        EXPECT_NE(PixelsAbout(c.on), blank) << "the figure shows where it lies";
        Undo();
        EXPECT_EQ(Entities().size(), before);
        Repaint();
        EXPECT_EQ(PixelsAbout(c.on), blank) << "and goes with Undo";
    }
}

// Space pressed on the view while the polygon waits for its vertex count
// switches it to the circumscribed form: the click then lies on the middle
// of an edge, and the form is kept for the next polygon.
TEST_F(KvptrFigureRoad, SpaceOnTheViewSwitchesThePolygonToCircumscribed)
{
    Choose(32839);
    ClickAt({800, 800});
    Key(VK_SPACE);
    EXPECT_EQ(TheProgramSettings().params.polygonOuter, 1);
    ClickAt({1200, 1200});
    const size_t before = Entities().size();
    ClickAt({1000, 800});
    const std::vector<CEntity*> now = Entities();
    ASSERT_EQ(now.size(), before + 12);
    auto* pen = dynamic_cast<CMovePen*>(now[before]);
    ASSERT_NE(pen, nullptr);
    const CDoublePoint c = Landed({800, 800});
    const double r = c.Dist(Landed({1000, 800})) / std::cos(3.14159265358979323846 / 6);
    EXPECT_NEAR(pen->m_Point.Dist(c), r, 1e-6);
    EXPECT_NEAR(std::atan2(pen->m_Point.y - c.y, pen->m_Point.x - c.x), 3.14159265358979323846 / 6, 0.01);
    EXPECT_EQ(TheProgramSettings().params.polygonOuter, 1);
}

// With the offset step on, a finished circle leaves the command asking for
// an offset, which KVPTR's view cannot type; a click goes on to the next
// circle without copies.
TEST_F(KvptrFigureRoad, AfterACircleTheOffsetStepIsLeftByAClick)
{
    TheProgramSettings().config.offsetInput = 1;
    Choose(32826);
    ClickAt({800, 800});
    ClickAt({1000, 800});
    EXPECT_EQ(CPDFuncManager::GetPointCount(), 2) << "the offset step";
    const size_t before = Entities().size();
    ClickAt({700, 700});
    EXPECT_EQ(CPDFuncManager::GetPointCount(), 0);
    ClickAt({800, 800});
    ClickAt({900, 800});
    EXPECT_EQ(Entities().size(), before + 1);
}

// Two lines on the page: the tangent circle of a radius given by a click
// touches both in the quarter of the position click.
TEST_F(KvptrFigureRoad, ATangentCircleTouchesTwoPickedLinesInThePositionsQuarter)
{
    AddSegment({400, 400}, {1400, 400});
    AddSegment({400, 400}, {400, 1400});
    Repaint();
    const size_t before = Entities().size();
    Choose(32911);
    ClickAt({900, 400});
    ClickAt({900, 500});
    ClickAt({400, 900});
    EXPECT_EQ(CPDFuncManager::GetPointCount(), 3) << "the position is asked";
    ClickAt({600, 600});
    const std::vector<CCircle*> circles = All<CCircle>();
    ASSERT_EQ(circles.size(), 1u);
    ASSERT_EQ(Entities().size(), before + 1);
    const double r = (Landed({900, 500}).y - 400) / 2;
    EXPECT_NEAR(circles[0]->m_dRadius, r, 1e-6);
    EXPECT_NEAR(circles[0]->m_ptCenter.x, 400 + r, 1e-6);
    EXPECT_NEAR(circles[0]->m_ptCenter.y, 400 + r, 1e-6);
    Undo();
    EXPECT_EQ(Entities().size(), before);
}

// A picked line measured horizontally: the dimension line lies whole pitches
// above the line, its value is the length at the page's scale, and it shows.
TEST_F(KvptrFigureRoad, ALineSegmentDimensionIsPlacedAndShown)
{
    AddSegment({400, 500}, {1200, 500});
    Repaint();
    const std::vector<COLORREF> blank = PixelsAbout({800, 700});
    Choose(32843);
    ClickAt({800, 500});
    ClickAt({800, 730});
    const std::vector<CMeasurement*> dims = All<CMeasurement>();
    ASSERT_EQ(dims.size(), 1u);
    const CMeasurement* m = dims[0];
    EXPECT_EQ(m->m_nKind, 1);
    EXPECT_DOUBLE_EQ(m->m_dHeight, 200.0);
    EXPECT_EQ(CString(m->m_Text.m_Text),
              FormatDimensionValue(1, 800.0 / GetMeasureScaleFactor(), m->m_nKeta, m->m_bDecimalCut));
    Repaint();
    EXPECT_NE(PixelsAbout({800, 700}), blank) << "the dimension line shows";
    Undo();
    EXPECT_TRUE(All<CMeasurement>().empty());
}

// Space pressed on the view while a circle is picked switches diameter and
// radius; the radius dimension carries the circle's radius.
TEST_F(KvptrFigureRoad, SpaceOnTheViewTurnsTheDiameterDimensionIntoARadius)
{
    TheRadiusDimensionState() = RadiusDimensionState();
    AddCircle({800, 800}, 200);
    Repaint();
    Choose(32849);
    ClickAt({1000, 800});
    Key(VK_SPACE);
    ClickAt({1100, 1100});
    const std::vector<CMeasurement*> dims = All<CMeasurement>();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->m_nKind, 4);
    EXPECT_EQ(CString(dims[0]->m_Text.m_Text),
              FormatDimensionValue(4, 200.0 / GetMeasureScaleFactor(), dims[0]->m_nKeta, dims[0]->m_bDecimalCut));
    EXPECT_EQ(TheRadiusDimensionState().radiusChoice, 1) << "kept for the next dimension";
}

// Two picked lines meeting at a corner give their right angle.
TEST_F(KvptrFigureRoad, AnAngleDimensionOfTwoPickedLines)
{
    AddSegment({400, 400}, {1400, 400});
    AddSegment({400, 400}, {400, 1400});
    Repaint();
    Choose(32879);
    ClickAt({900, 400});
    ClickAt({400, 900});
    ClickAt({700, 700});
    const std::vector<CMeasurement*> dims = All<CMeasurement>();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->m_nKind, 5);
    EXPECT_NEAR(dims[0]->m_dSweepAngle, 3.14159265358979323846 / 2, 1e-9);
    EXPECT_NEAR(dims[0]->m_ptCenter.x, 400, 1e-9);
    EXPECT_EQ(CString(dims[0]->m_Text.m_Text), FormatDimensionValue(5, 90.0, dims[0]->m_nKeta, dims[0]->m_bDecimalCut));
}

// Three clicked points and a double click on the last one: the chain of two
// horizontal dimensions is placed above them as one undo step.
TEST_F(KvptrFigureRoad, PointsCollectedWithADoubleClickArePlacedAsOneChain)
{
    TheProgramSettings().dimension.xspFlat = 0;
    Choose(33228);
    ClickAt({400, 1000});
    ClickAt({600, 1000});
    const CPoint last = Client({900, 1000});
    mouse->Move(last);
    mouse->DoubleClick(last);
    KvPumpPendingMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    ClickAt({650, 1130});
    const std::vector<CMeasurement*> dims = All<CMeasurement>();
    ASSERT_EQ(dims.size(), 2u);
    for (const CMeasurement* m : dims)
        EXPECT_EQ(m->m_nKind, 1);
    Undo();
    EXPECT_TRUE(All<CMeasurement>().empty()) << "one undo step";
}

// A circle chosen for the sum of lengths, decided with the Pause key, and
// its circumference placed as a text where the user clicks.
TEST_F(KvptrFigureRoad, TheSumOfLengthsIsDecidedWithPauseAndPlacedAtTheClick)
{
    AddCircle({800, 800}, 100);
    Repaint();
    Choose(33643);
    ClickAt({900, 800});
    Key(VK_PAUSE);
    ClickAt({1000, 1200});
    const std::vector<CText*> texts = All<CText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(CString(texts[0]->m_Text),
              FormatDimensionNumber(200 * 3.14159265358979323846 / GetMeasureScaleFactor(),
                                    CEntity::GetCurrentMMKeta(), CEntity::GetCurrentMMDecimalCut()));
    const CDoublePoint at = Landed({1000, 1200});
    EXPECT_NEAR(texts[0]->m_ptOrigin.x, at.x, 1e-6);
}
