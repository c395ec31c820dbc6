// The empty frames of a format's coil and contact reference tables, and the
// reference area: the frame round the drawing area with its zone ticks and
// column and row labels. Only lines and labels print here.

#include "formout/FormatRenderer.h"

#include "formout/FormatPrt.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/RefArea.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "render/ReferenceTables.h"

namespace {

// Prints the ruled but empty reference tables from a packed byte block, and the frame of the
// drawing area with its zone marks. Table geometry is read field by field at fixed offsets and
// drawn in world coordinates, with one pen for block outlines and another for the inner rules. The
// area divides its sides evenly by the column and row counts, draws ticks outward at the inner
// boundaries and centres a label on each zone. A monochrome owner turns the lines of both black.
constexpr double kTickLength = 30.0;
constexpr double kLabelGap = 7.0;
constexpr double kLabelSize = 50.0;

// Little-endian fields of the reference block.
WORD U16(const BYTE* b, int at) { return static_cast<WORD>(b[at] | (b[at + 1] << 8)); }
// Signed, so table origins can be negative; the cell sizes are read through U16 instead.
short I16(const BYTE* b, int at) { return static_cast<short>(U16(b, at)); }
// The low word comes first, and the high word is widened before the shift so that its top bits are
// kept.
DWORD U32(const BYTE* b, int at) { return static_cast<DWORD>(U16(b, at)) | (static_cast<DWORD>(U16(b, at + 2)) << 16); }

} // namespace

void CFormatRenderer::DrawReferenceFrame(CDC* pDC, const reference& block)
{
    DrawReferenceTable(pDC, block.bytes);
}

// Reads up to the word at offset 132, so b must point to at least 134 bytes. The two tables are
// independent: each has its own switch, origin, counts and pen widths, and shares only the colour.
void CFormatRenderer::DrawReferenceTable(CDC* pDC, const BYTE* b)
{
    // Without a brush the rectangles stay outlines and do not cover what is already drawn beneath
    // them.
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    const COLORREF colour = m_pOwner->IsMonochrome() ? 0 : static_cast<COLORREF>(U32(b, 8) & 0xFFFFFF);
    auto rect = [&](double x1, double y1, double x2, double y2) { DrawWorldRect(pDC, CDoubleRect(x1, y1, x2, y2)); };
    auto segment = [&](double x1, double y1, double x2, double y2) {
        DrawWorldLine(pDC, CDoublePoint(x1, y1), CDoublePoint(x2, y2));
    };

    // The first table: blocks stacked along y, or side by side along x.
    const int blocks = I16(b, 92);
    const int cells = I16(b, 94);
    // Besides its switch, the first table needs the field at 84 to be zero. A count of zero blocks
    // or cells draws nothing.
    if (U32(b, 0) != 0 && I16(b, 84) == 0 && blocks != 0 && cells != 0) {
        CPen frame(PS_SOLID, I16(b, 100), colour);
        CPen inner(PS_SOLID, I16(b, 98), colour);
        const double ox = I16(b, 88);
        const double oy = I16(b, 90);
        const bool sideBySide = I16(b, 86) != 0;
        for (int i = 0; i < blocks; ++i) {
            if (!sideBySide) {
                const double cw = U16(b, 114);
                const double bh = U16(b, 116);
                // Blocks are stacked upward from the origin, each one a row of cells with a
                // horizontal rule set down from its top edge.
                const double y = oy + i * bh;
                const double right = ox + cells * cw;
                CPen* old = pDC->SelectObject(&frame);
                rect(ox, y, right, y + bh);
                pDC->SelectObject(&inner);
                segment(ox, y + bh - U16(b, 118), right, y + bh - U16(b, 118));
                // Starts at 1 because the frame already draws the outer edges: 3 cells of width 40
                // from x = 100 get dividers at 140 and 180 and end at 220.
                for (int j = 1; j < cells; ++j)
                    segment(ox + j * cw, y, ox + j * cw, y + bh);
                // old is the pen from before the frame pen. Putting it back in each pass leaves
                // neither local pen selected when they are destroyed at the end of the block.
                pDC->SelectObject(old);
            } else {
                const double bw = U16(b, 120);
                const double ch = U16(b, 122);
                // Here the cells are stacked inside each block and the blocks follow one another
                // along x, so the fixed rule is vertical and the cell dividers are horizontal.
                const double x = ox + i * bw;
                const double top = oy + cells * ch;
                CPen* old = pDC->SelectObject(&frame);
                rect(x, oy, x + bw, top);
                pDC->SelectObject(&inner);
                segment(x + U16(b, 124), oy, x + U16(b, 124), top);
                for (int j = 1; j < cells; ++j)
                    segment(x, oy + j * ch, x + bw, oy + j * ch);
                pDC->SelectObject(old);
            }
        }
    }

    // The second table: blocks side by side with two dividers.
    const int blocks2 = I16(b, 106);
    const int cells2 = I16(b, 108);
    if (U32(b, 4) != 0 && blocks2 != 0 && cells2 != 0) {
        CPen frame(PS_SOLID, I16(b, 112), colour);
        CPen inner(PS_SOLID, I16(b, 110), colour);
        const double ox = I16(b, 102);
        const double oy = I16(b, 104);
        const double bw = U16(b, 126);
        const double ch = U16(b, 128);
        const double first = U16(b, 130);
        const double second = U16(b, 132);
        const double top = oy + cells2 * ch;
        for (int i = 0; i < blocks2; ++i) {
            const double x = ox + i * bw;
            CPen* old = pDC->SelectObject(&frame);
            rect(x, oy, x + bw, top);
            pDC->SelectObject(&inner);
            segment(x + first, oy, x + first, top);
            // The second width counts from the first divider, not from the block's edge: widths 30
            // and 50 put the dividers at 30 and 80.
            segment(x + first + second, oy, x + first + second, top);
            for (int j = 1; j < cells2; ++j)
                segment(x, oy + j * ch, x + bw, oy + j * ch);
            pDC->SelectObject(old);
        }
    }
    if (oldBrush != nullptr)
        pDC->SelectObject(oldBrush);
}

// Ticks and labels lie outside the rectangle. The frame needs its own switch and also columns or
// rows switched on, while the ticks and labels do not depend on the frame.
void CFormatRenderer::DrawReferenceArea(CDC* pDC, CRefArea& area)
{
    CPen pen(PS_SOLID, 1, m_pOwner->IsMonochrome() ? 0 : area.lineColor);
    CPen* oldPen = pDC->SelectObject(&pen);
    const double left = area.rect.x1;
    const double bottom = area.rect.y1;
    const double right = area.rect.x2;
    const double top = area.rect.y2;
    if (area.frameShown != 0 && (area.columnsOn != 0 || area.rowsOn != 0))
        DrawWorldRect(pDC, area.rect);

    // One text object serves all the labels; print changes only its wording and alignment and
    // moves it into place through the placement's offset.
    CText label;
    label.m_nLayer = 0;
    label.m_nPen = 0;
    label.m_nAreaKind = 0;
    label.m_dHeight = kLabelSize;
    label.m_dWratio = 1.0;
    label.m_dLineSpace = 10.0;
    label.m_dAngle = 0.0;
    label.m_dSlant = 0.0;
    label.m_bBold = 0;
    label.m_dPitch = 0.0;
    label.m_nLayoutMode = 0;
    label.m_bUnderLine = 0;
    label.m_bVertical = 0;
    label.m_FontName = area.labelFace;
    label.m_nCharSet = area.labelCharSet;
    label.m_Color = area.labelColor;
    auto print = [&](const CString& text, double x, double y, WORD h, WORD v) {
        label.SetText(text);
        label.m_nPosiH = h;
        label.m_nPosiV = v;
        FormatPlacement at;
        at.offset = CDoublePoint(x, y);
        at.colorMode = -1;
        DrawText(pDC, &label, at);
    };

    const int columnSides = area.columnLabelPlace;
    const int columns = area.columnCount;
    // Places 0 and 1 mean top and bottom, 2 means both and 3 neither. The test for a positive
    // count also protects the division below.
    if (area.columnsOn != 0 && columnSides != 3 && columns > 0) {
        const double e = (right - left) / columns;
        const bool atTop = columnSides == 0 || columnSides == 2;
        const bool atBottom = columnSides == 1 || columnSides == 2;
        // Only inner boundaries get a tick. A width of 1000 with 4 columns gives ticks at 250, 500
        // and 750, and labels in the middle at 125, 375, 625 and 875.
        for (int f = 1; f < columns; ++f) {
            const double x = left + f * e;
            if (atTop)
                DrawWorldLine(pDC, CDoublePoint(x, top), CDoublePoint(x, top + kTickLength));
            if (atBottom)
                DrawWorldLine(pDC, CDoublePoint(x, bottom), CDoublePoint(x, bottom - kTickLength));
        }
        for (int i = 0; i < columns; ++i) {
            const CString text = KvReferenceAreaLabel(area, true, i);
            const double x = left + i * e + e / 2.0;
            if (atTop)
                print(text, x, top + kLabelGap, 0, 2);
            if (atBottom)
                print(text, x, bottom, 0, 0);
        }
    }
    const int rowSides = area.rowLabelPlace;
    const int rows = area.rowCount;
    if (area.rowsOn != 0 && rowSides != 3 && rows > 0) {
        const double e = (top - bottom) / rows;
        // For rows, 0 is the left side, 1 the right and 2 both.
        const bool atLeft = rowSides == 0 || rowSides == 2;
        const bool atRight = rowSides == 1 || rowSides == 2;
        for (int f = 1; f < rows; ++f) {
            // Rows count downward from the top edge: a height of 600 with 3 rows puts ticks 200
            // and 400 below the top and labels 100, 300 and 500 below it.
            const double y = top - f * e;
            if (atLeft)
                DrawWorldLine(pDC, CDoublePoint(left, y), CDoublePoint(left - kTickLength, y));
            if (atRight)
                DrawWorldLine(pDC, CDoublePoint(right, y), CDoublePoint(right + kTickLength, y));
        }
        for (int i = 0; i < rows; ++i) {
            const CString text = KvReferenceAreaLabel(area, false, i);
            const double y = top - i * e - e / 2.0;
            if (atLeft)
                print(text, left - kLabelGap, y, 2, 1);
            if (atRight)
                print(text, right + kLabelGap, y, 1, 1);
        }
    }
    // The local pen has to be deselected before it is destroyed on return.
    pDC->SelectObject(oldPen);
}
