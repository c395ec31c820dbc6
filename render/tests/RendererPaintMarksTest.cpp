// Pens, colours and layer bits; grips, position marks, the symbol origin,
// the paper and the circuit-address labels.

#include "render/CircuitAddresses.h"
#include "render/EntityRenderer.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "outside/entcore/Arrow.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/PageInfo.h"
#include "platform/gdi/RecordingDC.h"

#include <string>

namespace {

// Runs single paint methods of the renderer against a test view and checks the colours, pens and
// coordinates that come out. A drawing test makes the view first, then a renderer over it and a
// recording device context, calls a paint method and reads back the recorded calls, or the view's
// invalidated areas where a mark is erased. The colour, layer and label text tests need no device
// context and compare return values. Settings() is shared state: the colour table resets it before
// each case, and other tests read their expected colours from it.
class PaintMarks : public KvRenderTest {};

// Each case sets competing states on one entity and names the colour that must win. COLORREF keeps
// red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
TEST_F(PaintMarks, ColourPrecedenceAndCodes)
{
    // The prepare functions are lambdas without captures, since they must convert to a plain
    // function pointer. What they change therefore arrives by reference or is static.
    struct Case {
        const char* name;
        void (*prepare)(CEntity&, CEntityRenderer&, CProgramSettings&);
        // -1 means no override, so the states of the entity, its symbol and its layer decide.
        // Small numbers such as 11 and 22 are codes, while 0x0000FF is taken as a colour as it
        // stands.
        int override;
        COLORREF expect;
    };
    // RGB(12, 0, 0) is the number 12 itself: a pen code of 12 goes out unchanged as a very dark
    // red.
    const Case cases[] = {
        {"pen code 12 is a COLORREF", [](CEntity& e, CEntityRenderer&, CProgramSettings&) { e.m_nPen = 12; }, -1,
         RGB(12, 0, 0)},
        {"0x0000FF is not a code", [](CEntity&, CEntityRenderer&, CProgramSettings&) {}, 0x0000FF, 0x0000FF},
        {"override 11 on an unselected entity", [](CEntity&, CEntityRenderer&, CProgramSettings&) {}, 11, 0x0000FF},
        {"override 22 follows the mouse-over colour",
         [](CEntity&, CEntityRenderer&, CProgramSettings& s) { s.objectColors.onMouse = 0x00FF00; }, 22, 0x00FF00},
        {"hover flag", [](CEntity& e, CEntityRenderer&, CProgramSettings&) { e.m_nSelect2 = 1; }, -1, 0xC0C0C0},
        {"hover beats selection",
         [](CEntity& e, CEntityRenderer&, CProgramSettings& s) {
             // Both flags are set so that the order of the checks shows: the mouse-over colour
             // 0x112233 has to come out, not the selection colour.
             e.m_nSelect2 = 1;
             e.m_nSelect = 1;
             s.objectColors.onMouse = 0x112233;
         },
         -1, 0x112233},
        {"ghost beats selection",
         [](CEntity& e, CEntityRenderer&, CProgramSettings&) {
             e.m_bGhost = 1;
             e.m_nSelect = 1;
         },
         -1, 0xC0C0C0},
        {"mark state 1 beats selection",
         [](CEntity& e, CEntityRenderer&, CProgramSettings& s) {
             e.m_nSelect = 1;
             // An unusual selection colour makes a wrong order visible: 0x445566 in place of red
             // would mean that selection was looked at before the mark state.
             s.objectColors.selected = 0x445566;
             e.m_nStretch = 1;
         },
         -1, 0x0000FF},
        {"marked symbol colours its plain entities red",
         [](CEntity&, CEntityRenderer& r, CProgramSettings&) {
             // The renderer keeps just the pointer and reads it after this lambda has returned, so
             // the symbol must be static; a local one would be gone by then.
             static CSymbol sym;
             sym.m_nStretch = 2;
             r.m_pSymbol = &sym;
         },
         -1, 0x0000FF},
        {"another mark state skips the symbol's mark",
         [](CEntity& e, CEntityRenderer& r, CProgramSettings&) {
             static CSymbol sym;
             sym.m_nStretch = 1;
             r.m_pSymbol = &sym;
             // With state 3 on the entity itself the symbol's red is passed over, and the entity's
             // own colour 0x123456 comes back.
             e.m_nStretch = 3;
         },
         -1, 0x123456},
        {"monochrome display keeps imaginary entities in the inverse",
         [](CEntity& e, CEntityRenderer&, CProgramSettings& s) {
             // The loop switches monochrome off before it calls prepare, so this case can switch
             // it on again.
             s.disp.monochrome = 1;
             // The cast holds because the loop hands a CCircle to every case.
             static_cast<CCircle&>(e).m_nAux = 1;
         },
         -1, 0x0F0400},
        {"symbol layer not printed",
         [](CEntity&, CEntityRenderer& r, CProgramSettings&) {
             static CSymbol sym;
             sym.m_nLayer = 255;
             r.m_pSymbol = &sym;
             // Layer 255 is bit 31 of word 7, as 255 = 7 x 32 + 31. Clearing that one bit leaves
             // the other layers as the view set them up.
             r.m_pPageInfo->m_dwLayerPrint[7] &= ~(1u << 31);
         },
         -1, 0xC0C0C0},
        {"entity layer inside a printed symbol not printed",
         [](CEntity& e, CEntityRenderer& r, CProgramSettings&) {
             static CSymbol sym;
             r.m_pSymbol = &sym;
             // The symbol stays on its default layer, which prints; the entity's own layer 3, bit
             // 3 of word 0, is what turns it grey.
             e.m_nLayer = 3;
             r.m_pPageInfo->m_dwLayerPrint[0] &= ~(1u << 3);
         },
         -1, 0xC0C0C0},
    };
    for (const auto& c : cases) {
        // A new view, renderer and entity for each case keep page masks and symbol pointers from
        // reaching the next one.
        KvRenderTestView v;
        CEntityRenderer r(&v);
        CCircle e;
        e.m_Color = 0x123456;
        CProgramSettings& s = Settings();
        // The settings outlive the loop's objects, so they go back to defaults by assignment. This
        // must come before prepare, or the case's own changes would be lost.
        s = CProgramSettings();
        s.disp.monochrome = 0;
        c.prepare(e, r, s);
        EXPECT_EQ(r.GetEntityColor(&e, c.override), c.expect) << c.name;
    }
    // No entity: only the override speaks.
    KvRenderTestView v;
    CEntityRenderer r(&v);
    EXPECT_EQ(r.GetEntityColor(nullptr, 20), 0xFFFFFFu);
    // Code 10 is the background colour, the same code that the position mark test passes to erase.
    EXPECT_EQ(r.GetEntityColor(nullptr, 10), static_cast<COLORREF>(Settings().color.background));
}

// The mask is 8 words of 32 bits, layer n being bit n % 32 of word n / 32. Layer 255 is the last
// bit there is.
TEST_F(PaintMarks, LayerBitsAtTheEdgeOfTheMask)
{
    KvRenderTestView v;
    // The whole word is replaced, so layer 254, bit 30 of the same word, is off while 255 is on.
    v.page.m_dwLayerDisp[7] = 1u << 31;
    v.page.m_dwLayerPrint[7] = 0;
    CEntityRenderer r(&v);
    EXPECT_TRUE(r.IsLayerVisible(255));
    EXPECT_FALSE(r.IsLayerVisible(254));
    // 256 would need a ninth word. It has to be refused by its number before the mask is indexed.
    EXPECT_FALSE(r.IsLayerVisible(256));
    EXPECT_FALSE(r.IsLayerPrintable(255));
    EXPECT_TRUE(r.IsLayerPrintable(0));
    EXPECT_FALSE(r.IsLayerPrintable(256));
    r.m_pPageInfo = nullptr;  // no page record: everything prints
    // Even 256 passes here, so the missing page record is decided before the range of the layer
    // number.
    EXPECT_TRUE(r.IsLayerPrintable(256));
}

// The pen cannot be asked for directly, so a line is drawn with it and the LOGPEN recorded with
// that line is compared. The cases set several attributes at once: being imaginary overrules pen 4
// and style 1, and a ghost overrules the imaginary colour and solid style.
TEST_F(PaintMarks, PenWidthStyleAndColourOfAnEntity)
{
    struct Case {
        const char* name;
        // These go into the entity's fields of like name; aux and ghost serve as 0 or 1 flags.
        int pen, lst, aux, ghost;
        int width, style;  // expected LOGPEN width and PS_ style
        COLORREF color;
    };
    // 0.1 pixel a unit: 100 units are 10 pixels, factor 0.2.
    const Case cases[] = {
        {"pen code 12: one pixel, its code as colour", 12, 0, 0, 0, 1, PS_SOLID, RGB(12, 0, 0)},
        {"imaginary: thin and solid", 4, 1, 1, 0, 1, PS_SOLID, 0xA0DCA0},
        {"ghost over imaginary: thin and dashed", 4, 0, 1, 1, 1, PS_DASH, 0xC0C0C0},
        {"own style", 0, 2, 0, 0, 1, PS_DOT, 0x123456},
    };
    for (const auto& c : cases) {
        KvRenderTestView v;
        CEntityRenderer r(&v);
        CRecordingDC dc;
        CCircle e;
        e.m_Color = 0x123456;
        e.m_nPen = static_cast<WORD>(c.pen);
        e.m_nLst = static_cast<WORD>(c.lst);
        e.m_nAux = static_cast<WORD>(c.aux);
        e.m_bGhost = c.ghost;
        // The call selects the new pen and returns the object that was selected before, which has
        // to be handed to RestorePen on the same device context.
        HGDIOBJ old = r.CreateEntityPen(&dc, &e, -1);
        dc.MoveTo(0, 0);
        dc.LineTo(5, 5);
        r.RestorePen(&dc, old);
        const auto calls = dc.GetCalls("LineTo");
        // A stop here keeps calls[0] from being read out of an empty list.
        ASSERT_EQ(calls.size(), 1u) << c.name;
        EXPECT_EQ(calls[0].pen.lopnWidth.x, c.width) << c.name;
        // A pen style word can also carry end cap, join and type bits; the mask leaves just the
        // dash pattern.
        EXPECT_EQ(static_cast<int>(calls[0].pen.lopnStyle) & PS_STYLE_MASK, c.style) << c.name;
        EXPECT_EQ(calls[0].pen.lopnColor, c.color) << c.name;
    }
}

// Rectangle leaves out its right and bottom edge, so centre - 4 to centre + 5 covers nine pixels
// with the centre in the middle. Here the centre is pixel (210, 147) and the first grip runs from
// (206, 143) to (215, 152).
TEST_F(PaintMarks, GripsAreNineByNineInTheirGroupColour)
{
    struct Case {
        int group, second;
        COLORREF color;
    };
    // Group 0 gives red and group 1 blue. In the third case the second flag is set along with
    // group 2, and green results.
    const Case cases[] = {{0, 0, 0x0000FF}, {1, 0, 0xFF0000}, {2, 1, 0x00FF00}};
    for (const auto& c : cases) {
        KvRenderTestView v;
        CEntityRenderer r(&v);
        CRecordingDC dc;
        CCircle e;
        e.m_ptCenter = CDoublePoint(2100, 1500);
        e.m_dRadius = 300.0;
        // Selection decides between painting and erasing: without it the same method draws nothing
        // and invalidates the grips, as the next test shows.
        e.m_nSelect = 1;
        e.m_nGroup = static_cast<WORD>(c.group);
        e.m_bGhost2 = c.second;
        r.DrawSelectionMarks(&dc, &e);
        const auto rects = dc.GetCalls("Rectangle");
        ASSERT_EQ(rects.size(), 5u);  // centre and four quadrant points
        CPoint centre;
        // The expected place comes from the renderer's own conversion, so this test depends on the
        // grip's size and not on the scale.
        r.WorldToDevicePoint(&e.m_ptCenter, centre);
        EXPECT_EQ(rects[0].Arg(0), centre.x - 4);
        EXPECT_EQ(rects[0].Arg(1), centre.y - 4);
        EXPECT_EQ(rects[0].Arg(2), centre.x + 5);
        EXPECT_EQ(rects[0].Arg(3), centre.y + 5);
        EXPECT_EQ(rects[0].pen.lopnColor, c.color);
        EXPECT_EQ(rects[0].brush.lbColor, 0xFFFFFFu);
    }
}

// Invalidation takes client coordinates, so the scroll position (7, 3) comes off the grip's
// rectangle: left is -4 - 7 = -11, top -4 - 3 = -7, right 5 - 7 = -2 and bottom 5 - 3 = 2, each
// from the centre.
TEST_F(PaintMarks, UnselectedGripsAreInvalidatedLessTheScroll)
{
    KvRenderTestView v;
    v.scroll = CPoint(7, 3);
    CEntityRenderer r(&v);
    CRecordingDC dc;
    CCircle e;
    e.m_ptCenter = CDoublePoint(2100, 1500);
    e.m_dRadius = 300.0;
    r.DrawSelectionMarks(&dc, &e);
    EXPECT_TRUE(dc.GetCalls("Rectangle").empty());
    ASSERT_EQ(v.invalidRects.size(), 5u);
    CPoint centre;
    r.WorldToDevicePoint(&e.m_ptCenter, centre);
    EXPECT_EQ(CRect(v.invalidRects[0]), CRect(centre.x - 11, centre.y - 7, centre.x - 2, centre.y + 2));
}

// The mark is a triangle with its tip on the text's origin and its base five pixels higher on the
// screen, six pixels wide.
TEST_F(PaintMarks, PositionMarkTrianglesAndTheirErase)
{
    KvRenderTestView v;
    CEntityRenderer r(&v);
    CRecordingDC dc;
    CArrow a;
    a.m_Text.m_Text = L"X";
    a.m_Text.m_ptOrigin = CDoublePoint(1000, 1000);
    r.DrawPositionMarks(&dc, &a, -1);
    const auto lines = dc.GetCalls("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    CPoint p;
    r.WorldToDevicePoint(&a.m_Text.m_ptOrigin, p);
    // Three corners need four points, as Polyline does not close a figure by itself; the last
    // point returns to the tip.
    ASSERT_EQ(lines[0].points.size(), 4u);
    EXPECT_EQ(CPoint(lines[0].points[1]), CPoint(p.x + 3, p.y - 5));
    EXPECT_EQ(CPoint(lines[0].points[2]), CPoint(p.x - 3, p.y - 5));
    EXPECT_EQ(CPoint(lines[0].points[3]), p);
    EXPECT_EQ(lines[0].pen.lopnColor, static_cast<COLORREF>(Settings().color.positionMark));

    dc.ClearCalls();
    // Code 10 erases: nothing is drawn and the places are invalidated for a later repaint.
    r.DrawPositionMarks(&dc, &a, 10);
    EXPECT_TRUE(dc.GetCalls("Polyline").empty());
    // The two lists are added up, so the test does not depend on whether a mark goes as a region
    // or as a rectangle.
    EXPECT_EQ(v.invalidRegionBoxes.size() + v.invalidRects.size(), 3u);

    // Preview, XOR drawing and printing draw none.
    dc.ClearCalls();
    dc.SetROP2(R2_NOT);
    r.DrawPositionMarks(&dc, &a, -1);
    // The normal mode comes back first, so that in the second call the preview flag alone holds
    // the marks back.
    dc.SetROP2(R2_COPYPEN);
    v.preview = TRUE;
    r.DrawPositionMarks(&dc, &a, -1);
    EXPECT_TRUE(dc.GetCalls("Polyline").empty());
}

TEST_F(PaintMarks, SymbolOriginCrossAndArea)
{
    KvRenderTestView v;
    CEntityRenderer r(&v);
    CRecordingDC dc;
    // An x of zero is enough to suppress the cross, although y is 500.
    r.DrawSymbolOrigin(&dc, CDoublePoint(0.0, 500.0), 0);
    EXPECT_TRUE(dc.GetCalls("LineTo").empty());
    r.DrawSymbolOrigin(&dc, CDoublePoint(1000.0, 500.0), 0);
    const auto lines = dc.GetCalls("LineTo");
    // Two strokes make the cross, each ending in one LineTo.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].pen.lopnColor, 0x0000FFu);

    // A negative x in the first corner marks the area as not set, even with a valid second corner.
    r.DrawSymbolArea(&dc, CDoublePoint(-1.0, 0.0), CDoublePoint(500, 500), 0);
    EXPECT_TRUE(dc.GetCalls("Rectangle").empty());
    r.DrawSymbolArea(&dc, CDoublePoint(100, 100), CDoublePoint(500, 500), 0);
    const auto rects = dc.GetCalls("Rectangle");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].pen.lopnColor, 0xFF0000u);
    // A hollow brush leaves the drawing under the rectangle visible.
    EXPECT_EQ(rects[0].brush.lbStyle, static_cast<UINT>(BS_HOLLOW));
}

TEST_F(PaintMarks, PaperOnGreySurroundWithShadow)
{
    KvRenderTestView v;
    v.page.paperKind = 0;
    // Both axes of address labels are off, so the recorded calls come from the paper and its
    // surround.
    v.page.labelShown[0] = v.page.labelShown[1] = 0;
    CEntityRenderer r(&v);
    CRecordingDC dc;
    r.DrawPageBackground(&dc);
    const auto fills = dc.GetCalls("FillSolidRect");
    ASSERT_EQ(fills.size(), 3u);
    // Arg(4) is the colour, after x, y, width and height. The surround is filled first and the two
    // black shadow strips follow, so that they lie on top of it.
    EXPECT_EQ(fills[0].Arg(4), 0x707070);
    EXPECT_EQ(fills[1].Arg(4), 0);
    EXPECT_EQ(fills[2].Arg(4), 0);
    const auto rects = dc.GetCalls("Rectangle");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].brush.lbColor, static_cast<COLORREF>(Settings().color.background));
    EXPECT_EQ(rects[0].pen.lopnColor, static_cast<COLORREF>(Settings().color.paperframe));
}

// At 0.1 pixel a unit the paper is 420 x 297 pixels, far more than the client's 100 x 80. The
// frame is drawn one pixel outside, where its lines cannot be seen.
TEST_F(PaintMarks, PaperLargerThanTheClientIsFramedOutsideIt)
{
    KvRenderTestView v;
    CEntityRenderer r(&v);
    CRecordingDC dc;
    const CRect client(0, 0, 100, 80);
    RECT paper{};
    r.DrawPaperRect(&dc, CDoublePoint(0, 0), CDoublePoint(4200, 2970), 0, 0xFFFFFF, &client, &paper);
    // The caller gets the visible paper, cut to the client, and not the rectangle grown for the
    // frame.
    EXPECT_EQ(CRect(paper), client);
    const auto rects = dc.GetCalls("Rectangle");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(CRect(rects[0].Arg(0), rects[0].Arg(1), rects[0].Arg(2), rects[0].Arg(3)), CRect(-1, -1, 101, 81));
}

// Joins the texts of one axis with commas in the order of the list, so a whole row or column of
// labels can be compared with one literal.
std::string AddressTexts(const std::vector<KvCircuitAddressLabel>& labels, BOOL rows)
{
    std::string out;
    for (const auto& l : labels) {
        if (l.row != rows)
            continue;
        if (!out.empty())
            out += ",";
        // Narrowing character by character is enough for the digits and capital letters that these
        // tests expect.
        for (int i = 0; i < l.text.GetLength(); ++i)
            out += static_cast<char>(l.text[i]);
    }
    return out;
}

TEST_F(PaintMarks, CircuitAddressLabels)
{
    // Each case works on its own copy of this layout: four rows, three columns, numbers counted
    // from one.
    KvCircuitAddressLayout base;
    base.rows = 4;
    base.columns = 3;
    base.rowPitch = 100;
    base.columnPitch = 200;
    base.showRows = base.showColumns = TRUE;
    base.labelSize = 30;
    base.paperHeight = 2970;
    struct Case {
        const char* name;
        void (*prepare)(KvCircuitAddressLayout&);
        const char* rows;
        const char* columns;
    };
    // A step thins out the labels but not the numbers: four rows with step two give two labels, 1
    // and 2. A step of zero must not stall the count, so it acts as one.
    const Case cases[] = {
        {"plain digits", [](KvCircuitAddressLayout&) {}, "1,2,3,4", "1,2,3"},
        {"letters from the first number",
         [](KvCircuitAddressLayout& l) {
             // In this style the number is used as a character code: 65 to 68 come out as A to D.
             l.rowStyle = 0;
             l.firstRow = 65;
         },
         "A,B,C,D", "1,2,3"},
        {"zeros to the digit count of the largest",
         [](KvCircuitAddressLayout& l) {
             // Twelve rows need two digits, so 1 becomes 01. Three columns need one digit, so
             // their zero flag changes nothing.
             l.rows = 12;
             l.rowZeros = TRUE;
             l.columnZeros = TRUE;
         },
         "01,02,03,04,05,06,07,08,09,10,11,12", "1,2,3"},
        {"step two", [](KvCircuitAddressLayout& l) { l.rowStep = 2; }, "1,2", "1,2,3"},
        {"step zero counts as one", [](KvCircuitAddressLayout& l) { l.rowStep = 0; }, "1,2,3,4", "1,2,3"},
        {"two blocks restart at the second block",
         [](KvCircuitAddressLayout& l) {
             // The first block has 10 rows and, with step two, 5 labels, 1 to 5; the other 10 rows
             // count from 21 to 25. The three columns are repeated for the second block from 7.
             l.layoutKind = 2;
             l.rows = 20;
             l.firstBlockRows = 10;
             l.rowStep = 2;
             l.secondFirstRow = 21;
             l.secondFirstColumn = 7;
         },
         "1,2,3,4,5,21,22,23,24,25", "1,2,3,7,8,9"},
        {"columns only", [](KvCircuitAddressLayout& l) { l.showRows = FALSE; }, "", "1,2,3"},
        {"no grid above page kind 6", [](KvCircuitAddressLayout& l) { l.pageKind = 7; }, "", ""},
        {"label size 0", [](KvCircuitAddressLayout& l) { l.labelSize = 0; }, "", ""},
    };
    for (const auto& c : cases) {
        KvCircuitAddressLayout l = base;
        c.prepare(l);
        const auto labels = KvCircuitAddressLabels(l);
        EXPECT_EQ(AddressTexts(labels, TRUE), c.rows) << c.name;
        EXPECT_EQ(AddressTexts(labels, FALSE), c.columns) << c.name;
    }
    // Positions: rows step down by pitch x step from the grid's top, the
    // second block moves right by its offset.
    KvCircuitAddressLayout l = base;
    l.gridX = 100;
    l.gridY = 200;
    l.rowOffsetX = -10;
    l.layoutKind = 2;
    l.rows = 4;
    l.firstBlockRows = 2;
    l.secondBlockX = 1000;
    const auto labels = KvCircuitAddressLabels(l);
    ASSERT_GE(labels.size(), 4u);
    // x is 100 - 10 = 90. y counts up from the bottom of the paper, so the grid's top is 2970 -
    // 200 = 2770 and the next row lies at 2670. The third label opens the second block: x 90 +
    // 1000, y at the top again.
    EXPECT_EQ(labels[0].point, CDoublePoint(90, 2770));
    EXPECT_EQ(labels[1].point, CDoublePoint(90, 2670));
    EXPECT_EQ(labels[2].point, CDoublePoint(1090, 2770));
}

// The page record keeps the line and the row address's offsets and zero
// flags apart; the labels of each axis take their own.
TEST_F(PaintMarks, CircuitAddressLabelsTakeEachAxisOwnOffsetsAndZeros)
{
    CPageInfo page;
    page.pageKind = 1;
    page.paperKind = 3;
    page.gridOriginX = 300;
    page.gridOriginY = 200;
    page.rowCount = 12;
    page.columnCount = 3;
    page.rowPitch = 100;
    page.columnPitch = 200;
    page.labelShown[0] = page.labelShown[1] = 1;
    page.labelNumeric[0] = page.labelNumeric[1] = 1;
    page.labelStart[0] = page.labelStart[1] = 1;
    page.m_dAddrSize = 30;
    // Index 0 belongs to the rows and index 1 to the columns. A y offset is taken off the height:
    // 10 gives 2770 - 10 = 2760, and -44 gives 2814.
    page.m_nAddrOffsetX[0] = -40;
    page.m_nAddrOffsetY[0] = 10;
    page.m_bAddrZeros[0] = 1;
    page.m_nAddrOffsetX[1] = 55;
    page.m_nAddrOffsetY[1] = -44;
    page.m_bAddrZeros[1] = 0;
    const auto labels = KvCircuitAddressLabels(KvCircuitAddressLayoutOf(page));
    EXPECT_EQ(AddressTexts(labels, TRUE), "01,02,03,04,05,06,07,08,09,10,11,12");
    EXPECT_EQ(AddressTexts(labels, FALSE), "1,2,3");
    const double top = 2970 - 200;
    // The 12 row labels come before the 3 column labels, which makes entry 12 the first column's.
    ASSERT_EQ(labels.size(), 15u);
    EXPECT_EQ(labels[0].point, CDoublePoint(300 - 40, top - 10));
    EXPECT_EQ(labels[12].point, CDoublePoint(300 + 55, top + 44));
}

TEST_F(PaintMarks, CircuitAddressTextsDrawOnlyInsideTheClient)
{
    KvRenderTestView v;
    v.page.pageKind = 1;
    v.page.rowCount = 3;
    v.page.rowPitch = 400;
    v.page.gridOriginX = 300;
    v.page.gridOriginY = 300;
    v.page.labelShown[0] = 1;
    v.page.labelStart[0] = 1;
    v.page.labelNumeric[0] = 1;
    v.page.m_dAddrSize = 40;
    v.page.gridLayout = 0;
    CEntityRenderer r(&v);
    CRecordingDC dc;
    r.DrawCircuitAddresses(&dc);
    const auto texts = dc.GetCalls("ExtTextOut");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, L"1");
    EXPECT_EQ(texts[0].textColor, static_cast<COLORREF>(Settings().color.linenb));
    // A transparent background keeps the text from wiping out the drawing around it.
    EXPECT_EQ(texts[0].bkMode, TRANSPARENT);
    // A label left of the client is not drawn.
    v.page.gridOriginX = -2000;
    CEntityRenderer far(&v);
    dc.ClearCalls();
    // The grid now starts at pixel -200, so the labels are dropped before any text call is made.
    far.DrawCircuitAddresses(&dc);
    EXPECT_TRUE(dc.GetCalls("ExtTextOut").empty());
}

} // namespace
