// Thin lines and polylines with a raster operation: the pixels the layer
// changes are exactly those the toolkit's own painter inks for the figure,
// under any clip, origin and image size, and drawing twice gives the page
// back byte for byte.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Rgn.h"

#include "Canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

namespace {

constexpr COLORREF kXorInk = RGB(255, 127, 255);

using XorDraw = std::function<void(CDC&)>;

// Where a device stands: its clip (device units) and origin.
struct XorSetting {
    const char* name;
    RECT clip;   // empty: none
    RECT hole;   // taken out of the clip; empty: none
    POINT origin;
    int rop2;
};

void XorApplySetting(CDC& dc, const XorSetting& s)
{
    if (s.clip.right > s.clip.left) {
        CRgn rgn, hole;
        rgn.CreateRectRgn(s.clip.left, s.clip.top, s.clip.right, s.clip.bottom);
        if (s.hole.right > s.hole.left) {
            hole.CreateRectRgn(s.hole.left, s.hole.top, s.hole.right, s.hole.bottom);
            rgn.CombineRgn(&rgn, &hole, RGN_DIFF);
        }
        dc.SelectClipRgn(&rgn);
    } else {
        dc.SelectClipRgn(nullptr);
    }
    dc.SetViewportOrg(s.origin.x, s.origin.y);
}

// The pixels as they should be after one figure: those the toolkit's own
// painter inks for it (found by copying the figure in the pen's colour onto
// black, under the same clip and origin, without the layer) combined with
// the pixels below by the raster operation.
std::vector<BYTE> XorExpected(const std::vector<BYTE>& under, int w, int h, const XorSetting& s, const XorDraw& draw)
{
    Canvas mask(w, h, RGB(0, 0, 0));
    XorApplySetting(mask.dc, s);
    CPen pen(PS_SOLID, 1, kXorInk);
    CPen* old = mask.dc.SelectObject(&pen);
    draw(mask.dc);
    mask.dc.SelectObject(old);
    const Canvas::Snap ink = mask.Take();
    std::vector<BYTE> out = under;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (ink.At(x, y) != kXorInk)
                continue;
            const size_t i = static_cast<size_t>((y * w + x) * 4);
            std::uint32_t d = 0;
            std::memcpy(&d, &out[i], 4);
            const std::uint32_t p = 0xFF000000u | (GetRValue(kXorInk) << 16) | (GetGValue(kXorInk) << 8) | GetBValue(kXorInk);
            // The bitmap's bytes carry no alpha of their own.
            d = ((s.rop2 == R2_NOT ? ~d : (p ^ d)) & 0x00FFFFFFu) | (d & 0xFF000000u);
            std::memcpy(&out[i], &d, 4);
        }
    }
    return out;
}

struct XorCase {
    const char* name;
    XorDraw draw;
};

std::vector<XorCase> XorFigures()
{
    auto line = [](const char* name, int x1, int y1, int x2, int y2) {
        return XorCase{name, [=](CDC& dc) { dc.MoveTo(x1, y1); dc.LineTo(x2, y2); }};
    };
    auto poly = [](const char* name, std::vector<POINT> pts) {
        return XorCase{name, [=](CDC& dc) { dc.Polyline(pts.data(), static_cast<int>(pts.size())); }};
    };
    return {
        line("level", 3, 7, 40, 7),
        line("level, right to left", 40, 9, 3, 9),
        line("upright", 12, 2, 12, 35),
        line("upright, upwards", 14, 35, 14, 2),
        line("one pixel", 20, 20, 21, 20),
        line("one pixel up", 22, 21, 22, 20),
        line("out over the left and top", -10, 4, 8, -3),
        line("level across the whole image", -20, 30, 80, 30),
        line("upright past the bottom", 45, 30, 45, 90),
        line("level, wholly outside", 5, -4, 30, -4),
        line("steep", 5, 3, 9, 38),
        line("flat", 2, 25, 55, 31),
        poly("box", {{4, 4}, {30, 4}, {30, 26}, {4, 26}, {4, 4}}),
        poly("there and back", {{6, 12}, {40, 12}, {6, 12}}),
        poly("round", {{30, 10}, {37, 13}, {40, 20}, {37, 27}, {30, 30}, {23, 27}, {20, 20}, {23, 13}, {30, 10}}),
        // The figure's area cut at the image's and the clip's last column and row.
        poly("over the right and bottom edges", {{38, 28}, {60, 45}, {44, 52}, {38, 28}}),
        poly("along the last column and row", {{49, 0}, {49, 39}, {0, 39}, {3, 36}}),
        poly("along the clip's last column and row", {{45, 3}, {45, 35}, {3, 35}, {6, 30}}),
        poly("wholly past the right", {{52, 5}, {70, 9}, {60, 20}}),
    };
}

}  // namespace

TEST(XorLayer, ThinFiguresInkWhatTheToolkitInksAndXorAway)
{
    const int w = 50, h = 40;
    const RECT none{0, 0, 0, 0}, clip{2, 2, 46, 36}, hole{10, 8, 25, 18};
    const XorSetting settings[] = {
        {"plain", none, none, {0, 0}, R2_XORPEN},
        {"moved origin", none, none, {7, -3}, R2_XORPEN},
        {"clip with a hole", clip, hole, {0, 0}, R2_XORPEN},
        {"clip and origin", clip, hole, {-5, 6}, R2_XORPEN},
        {"inverted", clip, hole, {3, 2}, R2_NOT},
    };
    for (const XorSetting& s : settings) {
        for (const XorCase& f : XorFigures()) {
            SCOPED_TRACE(std::string(s.name) + ": " + f.name);
            Canvas c(w, h);
            c.Scramble();
            XorApplySetting(c.dc, s);
            CPen pen(PS_SOLID, 1, kXorInk);
            CPen* old = c.dc.SelectObject(&pen);
            c.dc.SetROP2(s.rop2);
            const std::vector<BYTE> before = c.Bytes();
            f.draw(c.dc);
            EXPECT_EQ(c.Bytes(), XorExpected(before, w, h, s, f.draw));
            f.draw(c.dc);
            EXPECT_EQ(c.Bytes(), before) << "drawn twice";
            c.dc.SelectObject(old);
        }
    }
}

// The layer keeps its painter and setup between figures: a changed clip,
// origin or image, and a wide figure between thin ones, must each be seen.
TEST(XorLayer, KeptSetupFollowsClipOriginAndImage)
{
    Canvas a(60, 40), b(120, 90);
    a.Scramble();
    b.Scramble();
    const std::vector<BYTE> aBefore = a.Bytes(), bBefore = b.Bytes();
    CPen thin(PS_SOLID, 1, kXorInk), wide(PS_SOLID, 4, kXorInk);
    CPen* aOld = a.dc.SelectObject(&thin);
    CPen* bOld = b.dc.SelectObject(&thin);
    a.dc.SetROP2(R2_XORPEN);
    b.dc.SetROP2(R2_XORPEN);
    const XorDraw slant = [](CDC& dc) {
        const POINT p[] = {{2, 3}, {50, 30}, {20, 38}};
        dc.Polyline(p, 3);
    };
    const XorDraw level = [](CDC& dc) { dc.MoveTo(1, 20); dc.LineTo(58, 20); };
    const XorDraw bend = [](CDC& dc) {
        const POINT p[] = {{5, 5}, {30, 25}, {55, 5}};
        dc.Polyline(p, 3);
    };
    const RECT none{0, 0, 0, 0};
    const XorSetting plain{"plain", none, none, {0, 0}, R2_XORPEN};
    const XorSetting clipped{"clipped", {10, 0, 40, 40}, none, {0, 0}, R2_XORPEN};
    const XorSetting moved{"moved", {10, 0, 40, 40}, none, {4, -2}, R2_XORPEN};

    std::vector<BYTE> under = a.Bytes();
    slant(a.dc);
    EXPECT_EQ(a.Bytes(), XorExpected(under, 60, 40, plain, slant)) << "first figure";

    under = b.Bytes();
    slant(b.dc);
    EXPECT_EQ(b.Bytes(), XorExpected(under, 120, 90, plain, slant)) << "another, larger image";

    XorApplySetting(a.dc, clipped);
    under = a.Bytes();
    slant(a.dc);
    EXPECT_EQ(a.Bytes(), XorExpected(under, 60, 40, clipped, slant)) << "clip selected";

    XorApplySetting(a.dc, moved);
    under = a.Bytes();
    slant(a.dc);
    level(a.dc);
    EXPECT_EQ(a.Bytes(), XorExpected(XorExpected(under, 60, 40, moved, slant), 60, 40, moved, level))
        << "origin moved";

    a.dc.SelectObject(&wide);
    bend(a.dc);
    a.dc.SelectObject(&thin);
    under = a.Bytes();
    slant(a.dc);
    EXPECT_EQ(a.Bytes(), XorExpected(under, 60, 40, moved, slant)) << "after a wide figure";

    // Everything again gives both pages back.
    slant(a.dc);
    a.dc.SelectObject(&wide);
    bend(a.dc);
    a.dc.SelectObject(&thin);
    level(a.dc);
    slant(a.dc);
    XorApplySetting(a.dc, clipped);
    slant(a.dc);
    XorApplySetting(a.dc, plain);
    slant(a.dc);
    slant(b.dc);
    EXPECT_EQ(a.Bytes(), aBefore);
    EXPECT_EQ(b.Bytes(), bBefore);
    a.dc.SelectObject(aOld);
    b.dc.SelectObject(bOld);
}

// Without a clip region the clip box and the visibility test are the
// device's rectangle, in logical units.
TEST(XorLayer, ClipBoxAndVisibilityWithoutAClipRegion)
{
    Canvas c(50, 40);
    c.dc.SetWindowOrg(10, 5);
    RECT box{};
    EXPECT_EQ(c.dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(CRect(box), CRect(10, 5, 60, 45));
    const struct {
        RECT r;
        bool visible;
    } cases[] = {
        {{0, 0, 11, 6}, true},      // one pixel inside the corner
        {{0, 0, 10, 5}, false},     // touching the corner from outside
        {{59, 44, 70, 70}, true},   // the last pixel
        {{60, 10, 70, 20}, false},  // right of the device
        {{20, 20, 20, 20}, false},  // no area
        {{30, 30, 20, 20}, true},   // given the wrong way round
    };
    for (const auto& k : cases)
        EXPECT_EQ(c.dc.RectVisible(&k.r) != FALSE, k.visible) << k.r.left << "," << k.r.top;
}
