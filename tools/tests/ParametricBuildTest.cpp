// The entities of parametric figures: per element kind, zero sizes that
// build nothing, POLY chaining, the highlight of the current variable's
// element, dimension value texts, the preview window and page scaling.

#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/core/ObList.h"
#include "tools/ParametricBuild.h"
#include "tools/ParametricScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Loads short script texts, builds entities from them and checks the resulting list by position.
// The order of the list follows the order of the script blocks, and blocks without size add
// nothing, so each index depends on what was skipped before it. Built owns the entities for the
// length of a test. Scaling changes them in place, so successive factors multiply and pointers
// taken earlier show the new values.
struct Built {
    CObList list;
    // The list holds bare pointers and does not free them, so the entities are deleted here one by
    // one.
    ~Built()
    {
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
    // Copies the pointers for indexed access; they stay valid only while this Built lives.
    std::vector<CEntity*> All() const
    {
        std::vector<CEntity*> out;
        for (POSITION p = list.GetHeadPosition(); p != nullptr;)
            out.push_back(static_cast<CEntity*>(list.GetNext(p)));
        return out;
    }
};

void ReadScript(CParametricScript& script, const std::string& data)
{
    int line = 0;
    CString errorLine;
    // ASSERT_EQ needs a function returning void, and a failure leaves this helper, not the calling
    // test.
    ASSERT_EQ(script.LoadScriptBytes(data + "#END\n", line, errorLine), 0) << data;
}

// Restores the entity library's current dimension settings.
struct DimensionSettings {
    // The values are read at construction, so an instance must be declared before a test changes
    // any setting.
    WORD keta = CEntity::GetCurrentMMKeta();
    WORD cut = CEntity::GetCurrentMMDecimalCut();
    double chg = CEntity::GetCurrentMMChgVal();
    double size = CEntity::GetCurrentMMTextSize();
    // Runs on early exits from a failed ASSERT too, so changed settings do not leak into later
    // tests.
    ~DimensionSettings()
    {
        CEntity::SetCurrentMMTextSize(size);
        CEntity::SetCurrentMMKeta(keta);
        CEntity::SetCurrentMMDecimalCut(cut);
        CEntity::SetCurrentMMChgVal(chg);
    }
};

} // namespace

TEST(ParametricBuild, LinesBoxesAndPolyChains)
{
    CParametricScript script;
    ReadScript(script,
         "#DATA\nTYPE=LINE\nXS=5\nYS=5\nXE=5\nYE=5\n"   // zero length: skipped
         "#DATA\nTYPE=POLY\nXP=10\nYP=0\n"               // starts at the skipped line's end
         "#DATA\nTYPE=POLY\nD=10\nA=90\n"
         "#DATA\nTYPE=BOX\nXS=0\nYS=0\nW=0\nH=10\n"      // no width: nothing
         "#DATA\nTYPE=BOX\nXS=1\nYS=2\nW=3\nH=4\n");
    Built b;
    ASSERT_TRUE(KvBuildParametricEntities(script, b.list, {}));
    const std::vector<CEntity*> e = b.All();
    // Each POLY gives a pen and a line, and the box gives such a pair for each of its four sides.
    // The zero-length line and the box without width give nothing.
    ASSERT_EQ(e.size(), 2u + 2u + 8u);
    EXPECT_EQ(e[0]->m_nType, ENTITY_LINE);  // a POLY's pen carries the line code
    EXPECT_EQ(static_cast<CMovePen*>(e[0])->m_Point, CDoublePoint(5, 5));
    // The skipped line still moves the chain: its end (5,5) plus (10,0) gives (15,5).
    EXPECT_EQ(static_cast<CLine*>(e[1])->m_Point, CDoublePoint(15, 5));
    EXPECT_EQ(static_cast<CMovePen*>(e[2])->m_Point, CDoublePoint(15, 5));
    // The second POLY is polar: 10 units at 90 degrees from (15,5) reaches (15,15).
    EXPECT_NEAR(static_cast<CLine*>(e[3])->m_Point.x, 15, 1e-6);
    EXPECT_NEAR(static_cast<CLine*>(e[3])->m_Point.y, 15, 1e-6);
    // The first corner is repeated at the end so that the fourth side can be checked as closing
    // the box.
    const CDoublePoint corners[] = {{1, 2}, {4, 2}, {4, 6}, {1, 6}, {1, 2}};
    // Scaling to the page moves a POLY's pen, which carries the line code.
    KvScaleParametricEntities(b.list, 2.0);
    EXPECT_EQ(static_cast<CMovePen*>(e[0])->m_Point, CDoublePoint(10, 10));
    // Halving undoes the doubling, since the corners below are in unscaled coordinates.
    KvScaleParametricEntities(b.list, 0.5);
    for (int i = 0; i < 4; ++i) {
        // The box starts at index 4; side i has its pen at 4+2i and its line at 5+2i. Unlike a
        // POLY, its pens carry the pen-move code.
        EXPECT_EQ(e[4 + 2 * i]->m_nType, ENTITY_MOVEPEN);
        EXPECT_EQ(static_cast<CMovePen*>(e[4 + 2 * i])->m_Point, corners[i]);
        EXPECT_EQ(static_cast<CLine*>(e[5 + 2 * i])->m_Point, corners[i + 1]);
    }
}

TEST(ParametricBuild, CirclesArcsTextsSymbolsAndTheHighlight)
{
    CParametricScript script;
    ReadScript(script,
         "#DATA\nTYPE=CIRCLE\nXS=X0=1\nD=20\nF=1\nLAYER=2\nPEN=3\nSTYLE=4\n"
         "#DATA\nTYPE=CIRCLE\nR=0\n"
         "#DATA\nTYPE=ARC\nR=5\nSA=90\nCA=0\n"
         "#DATA\nTYPE=ARC\nR=5\nSA=90\nCA=180\n"
         "#DATA\nTYPE=TEXT\nT=ab\nS=0\n"
         "#DATA\nTYPE=TEXT\nXS=Y0=2\nT=ab\nS=10\nA=30\nSL=15\nHV=1\n"
         "#DATA\nTYPE=SYMBOL\nN=7\nA=90\nS=3\n");
    COLORREF colors[256] = {};
    colors[2] = 0x123456;
    KvParametricBuild build;
    build.layerColors = colors;
    // The highlight is an element index, so 0 means the first circle.
    build.highlight = 0;
    Built b;
    ASSERT_TRUE(KvBuildParametricEntities(script, b.list, build));
    const std::vector<CEntity*> e = b.All();
    // The circle with R=0, the arc with CA=0 and the text with S=0 are dropped, which leaves four
    // of seven elements.
    ASSERT_EQ(e.size(), 4u);
    auto* circle = static_cast<CCircle*>(e[0]);
    EXPECT_EQ(circle->m_nType, ENTITY_CIRCLE);
    EXPECT_EQ(circle->m_dRadius, 10);
    EXPECT_EQ(circle->m_dRadius2, 10);
    EXPECT_EQ(circle->m_bPaint, 1);
    EXPECT_EQ(circle->m_nLayer, 2);
    EXPECT_EQ(circle->m_nPen, 3);
    EXPECT_EQ(circle->m_nLst, 4);
    // The highlight colour 255 replaces the layer colour 0x123456 that layer 2 would give.
    EXPECT_EQ(circle->m_Color, 255u);
    auto* arc = static_cast<CArc*>(e[1]);
    // The tolerance pins this shortened degree factor: over 90 degrees, full-precision π/180 would
    // differ by about 5e-8. Text angles below stay in degrees.
    EXPECT_NEAR(arc->m_dStartAngle, 90 * 0.017453292, 1e-12);
    EXPECT_NEAR(arc->m_dSweepAngle, 180 * 0.017453292, 1e-12);
    EXPECT_EQ(arc->m_Color, 0u);
    auto* text = static_cast<CText*>(e[2]);
    EXPECT_STREQ(text->m_Text.GetString(), L"AB");
    EXPECT_EQ(text->m_dHeight, 10);
    EXPECT_EQ(text->m_dAngle, 30);
    EXPECT_EQ(text->m_dSlant, 15);
    EXPECT_EQ(text->m_bVertical, 1);
    auto* symbol = static_cast<CSymbol*>(e[3]);
    EXPECT_EQ(symbol->m_nSymNo, 7);
    EXPECT_EQ(symbol->m_nPen, 0xFFFF);
    EXPECT_DOUBLE_EQ(symbol->m_dScale, 0.3);

    // A text defining the current variable is never highlighted.
    script.m_nCurrentInput = 1;
    Built again;
    // The second variable, Y0, is defined in the text block, so this points the highlight at the
    // text.
    build.highlight = script.m_Variables[1].element;
    ASSERT_TRUE(KvBuildParametricEntities(script, again.list, build));
    EXPECT_EQ(again.All()[2]->m_Color, 0u);
    // With the highlight elsewhere, the circle falls back to the colour of its layer.
    EXPECT_EQ(again.All()[0]->m_Color, 0x123456u);
}

TEST(ParametricBuild, DimensionValueTextAndItsOutsidePlace)
{
    DimensionSettings keep;
    // The text size is fixed because whether a value fits between its ends depends on it.
    CEntity::SetCurrentMMTextSize(20);
    // The text is the absolute distance times S, so D=100 with S=2 reads 200. With two decimals, a
    // cut of 0 drops the zeros and 1 keeps them. A value goes outside when the distance is below
    // chg and the text does not fit: at 30 units "30" stays inside, "30.00" moves out, and chg 0
    // turns the move off.
    struct Case {
        const char* block;
        WORD keta;
        WORD cut;
        double chg;
        const wchar_t* text;
        bool outside;
    } cases[] = {
        {"TYPE=DIM_H\nD=100\nS=1\n", 0, 0, 0, L"100", false},
        {"TYPE=DIM_H\nD=-100\nS=1\n", 2, 1, 0, L"100.00", false},
        {"TYPE=DIM_V\nD=100\nS=2\n", 2, 0, 0, L"200", false},
        {"TYPE=DIM_H\nD=30\nS=1\n", 0, 0, 500, L"30", false},  // short, but its text fits
        {"TYPE=DIM_H\nD=30\nS=1\n", 2, 1, 500, L"30.00", true},
        {"TYPE=DIM_H\nD=30\nS=1\n", 2, 1, 0, L"30.00", false},
    };
    for (const Case& c : cases) {
        CEntity::SetCurrentMMKeta(c.keta);
        CEntity::SetCurrentMMDecimalCut(c.cut);
        CEntity::SetCurrentMMChgVal(c.chg);
        CParametricScript script;
        ReadScript(script, std::string("#DATA\n") + c.block);
        Built b;
        ASSERT_TRUE(KvBuildParametricEntities(script, b.list, {}));
        ASSERT_EQ(b.All().size(), 1u);
        auto* m = static_cast<CMeasurement*>(b.All()[0]);
        EXPECT_STREQ(m->m_Text.m_Text.GetString(), c.text) << c.block;
        EXPECT_EQ(m->m_Text.m_nPosiH, c.outside ? 1 : 0) << c.block;
        ASSERT_EQ(m->m_nPointCount, 2);
    }
    CEntity::SetCurrentMMChgVal(0);
    CParametricScript script;
    ReadScript(script, "#DATA\nTYPE=DIM_V\nXS=10\nYS=20\nD=100\nH=-30\n");
    Built b;
    ASSERT_TRUE(KvBuildParametricEntities(script, b.list, {}));
    auto* m = static_cast<CMeasurement*>(b.All()[0]);
    EXPECT_EQ(m->m_nKind, 2);
    // The second point is D further along y, 20+100=120. The middle lies H to the side at half
    // height: 10-30=-20 and (20+120)/2=70.
    EXPECT_EQ(m->m_pPoints[1], CDoublePoint(10, 120));
    EXPECT_EQ(m->m_ptMid, CDoublePoint(-20, 70));
    EXPECT_EQ(m->m_Text.m_dAngle, 90);
    EXPECT_LT(m->m_Text.m_ptOrigin.x, m->m_ptMid.x);
}

TEST(ParametricBuild, PreviewWindowAndPageScale)
{
    CParametricScript script;
    ReadScript(script, "#DATA\nTYPE=BOX\nXS=0\nYS=0\nW=200\nH=100\n#DATA\nTYPE=CIRCLE\nXS=300\nYS=0\nR=10\n"
                 "#DATA\nTYPE=TEXT\nXS=5000\nT=A\nS=5\n");
    // The box covers 0 to 200 by 0 to 100 and the circle 290 to 310 by -10 to 10; together they
    // give these limits. The text at x=5000 is left out.
    const CDoubleRect extent = KvParametricExtent(script);
    EXPECT_EQ(extent.x1, 0);
    EXPECT_EQ(extent.y1, -10);
    EXPECT_EQ(extent.x2, 310);
    EXPECT_EQ(extent.y2, 100);
    const CDoubleRect window = KvParametricPreviewWindow(extent, 200, 100);
    // Half the larger extent is 310/2=155; with a factor of 1.2 that makes 186 each way, so 372
    // high. The 200 by 100 view is twice as wide as high, which gives 744 across.
    EXPECT_DOUBLE_EQ(window.y2 - window.y1, 2 * 1.2 * 155);
    EXPECT_DOUBLE_EQ(window.x2 - window.x1, 2 * (window.y2 - window.y1));
    EXPECT_DOUBLE_EQ((window.x1 + window.x2) / 2, 155);
    CParametricScript empty;
    // A script without elements yields a default extent, so a preview still has an area to show.
    const CDoubleRect none = KvParametricExtent(empty);
    EXPECT_EQ(none.x2, 4200);
    EXPECT_EQ(none.y2, 4200);

    Built b;
    ASSERT_TRUE(KvBuildParametricEntities(script, b.list, {}));
    KvScaleParametricEntities(b.list, 1.0);
    // The box fills indexes 0 to 7, which puts the circle at 8 and the text at 9.
    EXPECT_EQ(static_cast<CCircle*>(b.All()[8])->m_dRadius, 10);
    KvScaleParametricEntities(b.list, 2.0);
    auto* circle = static_cast<CCircle*>(b.All()[8]);
    EXPECT_EQ(circle->m_dRadius, 20);
    EXPECT_EQ(circle->m_ptCenter, CDoublePoint(600, 0));
    EXPECT_EQ(static_cast<CLine*>(b.All()[3])->m_Point, CDoublePoint(400, 200));
    EXPECT_EQ(static_cast<CText*>(b.All()[9])->m_dHeight, 10);
    KvScaleParametricEntities(b.list, 0.0);
    // A zero factor leaves the text at height 1 instead of collapsing it to nothing.
    EXPECT_EQ(static_cast<CText*>(b.All()[9])->m_dHeight, 1);
}
