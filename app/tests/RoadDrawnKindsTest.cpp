// Annotation kinds read from a drawing and shown by the started program's
// drawing view: a dimension with its extension and dimension lines, a review
// mark in its yellow pen and an up/down mark, each where the view's own
// transform puts it.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Marking.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/Tachiage.h"
#include "platform/win/ClientDC.h"
#include "view/LentraxView.h"

#include <algorithm>

namespace {

class AppRoadDrawnKinds : public KvRoadProgramTest {
protected:
    KvScratchFolder drawings;
};

// A horizontal dimension from (400, 1200) to (1000, 1200), its line 200 above.
CMeasurement* DrawnKindsDimension()
{
    auto* m = new CMeasurement;
    m->m_nKind = 1;
    const CDoublePoint points[2] = {CDoublePoint(400, 1200), CDoublePoint(1000, 1200)};
    m->SetPoints(points, 2);
    m->m_ptPos = CDoublePoint(700, 1400);
    m->m_Text.m_ptOrigin = m->m_ptPos;
    m->m_Text.m_Text = CStringEx(L"600");
    m->m_Text.m_dHeight = 40;
    m->m_dDist = 20.0;
    m->m_dHeight = 200.0;
    m->m_dAmount = 30.0;
    m->m_dArrow = 30.0;
    m->m_nMark = 2;
    m->m_bOuterArrow1 = m->m_bOuterArrow2 = -1;
    return m;
}

// Whether a pixel of the colour lies within two pixels of the world point.
bool DrawnKindsColourNear(CLentraxView* view, CDoublePoint p, COLORREF colour)
{
    view->Invalidate();
    view->UpdateWindow();
    CClientDC dc(view);
    const CPoint at = view->ScrolledToClient(view->WorldToDevice(p));
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (dc.GetPixel(at.x + dx, at.y + dy) == colour)
                return true;
    return false;
}

// The shares of dark pixels (sum of the channels below 150) and of light
// ones (above 660: paper or white) in a world box.
struct DrawnKindsShares {
    double dark = 0.0, light = 0.0;
};

DrawnKindsShares DrawnKindsSharesIn(CLentraxView* view, CDoublePoint a, CDoublePoint b)
{
    view->Invalidate();
    view->UpdateWindow();
    CClientDC dc(view);
    const CPoint p = view->ScrolledToClient(view->WorldToDevice(a));
    const CPoint q = view->ScrolledToClient(view->WorldToDevice(b));
    int dark = 0, light = 0, all = 0;
    for (int y = std::min(p.y, q.y); y <= std::max(p.y, q.y); ++y)
        for (int x = std::min(p.x, q.x); x <= std::max(p.x, q.x); ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            const int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
            dark += sum < 150 ? 1 : 0;
            light += sum > 660 ? 1 : 0;
            ++all;
        }
    if (all == 0)
        return {};
    return {static_cast<double>(dark) / all, static_cast<double>(light) / all};
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadDrawnKinds);

TEST_P(AppRoadDrawnKinds, DimensionsReviewMarksAndUpDownMarksShowWhereThePageHasThem)
{
    const CString path = KvMakeThreePageRoadDrawing(drawings, "kinds.pdn");
    auto* review = new CMarking;
    review->m_ptTopLeft = CDoublePoint(1300, 1300);
    review->m_ptBottomRight = CDoublePoint(1700, 1000);
    auto* riser = new CTachiage;
    riser->m_rcBox = CDoubleRect(1300, 700, 1600, 400);
    riser->m_nMarkKind = 1;
    KvRoadAddToPage(path, 1, {DrawnKindsDimension(), review, riser});
    ASSERT_TRUE(StartProgram(path));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->m_pPage, nullptr);
    ASSERT_EQ(view->GetDocKind(), 1);
    EXPECT_EQ(view->IsRenderOutputOnly(), 0);
    KvRoadScreenshot(view, "road-drawn-kinds.ppm");

    // The dimension line between its arrows, and both extension lines; the
    // measured points themselves stay clear by the extension gap.
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(520, 1400)));
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(880, 1400)));
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(400, 1320)));
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(1000, 1320)));
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(700, 1300)));

    // The review mark: an ellipse in the yellow pen inside its box.
    const COLORREF yellow = RGB(255, 255, 0);
    EXPECT_TRUE(DrawnKindsColourNear(view, CDoublePoint(1300, 1150), yellow));
    EXPECT_TRUE(DrawnKindsColourNear(view, CDoublePoint(1700, 1150), yellow));
    EXPECT_FALSE(DrawnKindsColourNear(view, CDoublePoint(1320, 1280), yellow)) << "a box, not an ellipse";

    // The up/down mark: its ellipse touches the box at the middle of each
    // side, and its inside is hatched, not filled.
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(1300, 550)));
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(1450, 700)));
    const DrawnKindsShares hatch = DrawnKindsSharesIn(view, CDoublePoint(1400, 600), CDoublePoint(1500, 500));
    EXPECT_GT(hatch.dark, 0.05);
    EXPECT_GT(hatch.light, 0.4) << "the page shows between the hatch lines";
}
