// Line styles through the started program: the drawing view draws each
// style with its own dash pattern, thin and thick, so the pairs that share
// a stock pen style (2 and 3, 4 and 5, 6 and 7) still look different; the
// style bar's combo shows each style with the view's thin pattern.

#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"

#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/win/ClientDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class AppRoadLineStyles : public KvRoadProgramTest {};

constexpr double kLeft = 300;
constexpr double kRight = 1700;

// A horizontal line of the style and pen code at height y.
std::vector<CEntity*> StyledLine(double y, int style, int pen)
{
    auto* from = new CMovePen(CDoublePoint(kLeft, y));
    auto* to = new CLine(CDoublePoint(kRight, y));
    for (CEntity* e : {static_cast<CEntity*>(from), static_cast<CEntity*>(to)}) {
        e->m_nLst = static_cast<WORD>(style);
        e->m_nPen = static_cast<WORD>(pen);
    }
    return {from, to};
}

// Ink or not along the line's middle row, as the screen shows it.
std::vector<bool> InkAlong(CLentraxView* view, double y)
{
    view->Invalidate();
    view->UpdateWindow();
    CClientDC dc(view);
    const COLORREF background = KvAppShell().GetBackgroundColor();
    const CPoint a = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(kLeft, y)));
    const CPoint b = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(kRight, y)));
    std::vector<bool> ink;
    for (int x = a.x + 2; x < b.x - 2; ++x)
        ink.push_back(dc.GetPixel(x, a.y) != background);
    return ink;
}

}  // namespace

// No text is looked at: one language is enough.
INSTANTIATE_TEST_SUITE_P(OneLanguage, AppRoadLineStyles, ::testing::Values(1), KvRoadLanguageName);

TEST_P(AppRoadLineStyles, EachStyleDrawsItsOwnDashesThinAndThick)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "styles.pdn");
    // Styles 0 and 2..7, thin (pen code 0) and thick (pen code 4), one line
    // each, 100 apart.
    const int styles[] = {0, 2, 3, 4, 5, 6, 7};
    std::vector<CEntity*> lines;
    double y = 500;
    for (int pen : {0, 4})
        for (int style : styles) {
            for (CEntity* e : StyledLine(y, style, pen))
                lines.push_back(e);
            y += 100;
        }
    KvRoadAddToPage(path, 1, lines);
    ASSERT_TRUE(StartProgram(path));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);

    y = 500;
    for (int pen : {0, 4}) {
        std::vector<std::vector<bool>> rows;
        for (size_t i = 0; i < std::size(styles); ++i, y += 100)
            rows.push_back(InkAlong(view, y));
        ASSERT_GT(rows[0].size(), 100u);
        // Solid is ink all along; every other style leaves gaps.
        EXPECT_EQ(std::count(rows[0].begin(), rows[0].end(), false), 0) << "pen " << pen;
        for (size_t i = 1; i < rows.size(); ++i) {
            EXPECT_GT(std::count(rows[i].begin(), rows[i].end(), false), 10) << "style " << styles[i] << " pen " << pen;
            EXPECT_GT(std::count(rows[i].begin(), rows[i].end(), true), 10) << "style " << styles[i] << " pen " << pen;
        }
        // The pairs of one stock style differ in their patterns.
        EXPECT_NE(rows[1], rows[2]) << "styles 2 and 3, pen " << pen;
        EXPECT_NE(rows[3], rows[4]) << "styles 4 and 5, pen " << pen;
        EXPECT_NE(rows[5], rows[6]) << "styles 6 and 7, pen " << pen;
    }
    // A thick dashed line's dashes are longer than the thin one's.
    const auto longestRun = [](const std::vector<bool>& row) {
        int best = 0, run = 0;
        for (bool ink : row) {
            run = ink ? run + 1 : 0;
            best = std::max(best, run);
        }
        return best;
    };
    EXPECT_GT(longestRun(InkAlong(view, 500 + 100 * 2 + 700)), longestRun(InkAlong(view, 500 + 100 * 2)));
}

// The pixels from the first gap after the first ink on, as on or off: the
// pattern without its first dash, which the view's row may have cut.
std::vector<bool> FromFirstGap(const std::vector<bool>& row, size_t n)
{
    const auto gap = std::find(std::find(row.begin(), row.end(), true), row.end(), false);
    std::vector<bool> out(gap, row.end());
    out.resize(std::min(out.size(), n));
    return out;
}

TEST_P(AppRoadLineStyles, TheStyleCombosSamplesHaveTheViewsThinDashes)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "samples.pdn");
    const int styles[] = {2, 5, 7};
    std::vector<CEntity*> lines;
    for (size_t i = 0; i < std::size(styles); ++i)
        for (CEntity* e : StyledLine(500 + 100 * static_cast<double>(i), styles[i], 0))
            lines.push_back(e);
    KvRoadAddToPage(path, 1, lines);
    ASSERT_TRUE(StartProgram(path));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CStyleComboBox& combo = Frame()->Bars()->m_controls.m_wndStyleCombo;
    for (size_t i = 0; i < std::size(styles); ++i) {
        SCOPED_TRACE(styles[i]);
        const std::vector<bool> drawn = FromFirstGap(InkAlong(view, 500 + 100 * static_cast<double>(i)), 50);
        ASSERT_EQ(drawn.size(), 50u);
        int item = -1;
        for (int k = 0; k < combo.GetCount(); ++k)
            if (static_cast<int>(combo.GetItemData(k)) == styles[i])
                item = k;
        ASSERT_GE(item, 0);
        combo.SetCurSel(item);
        combo.Invalidate();
        combo.UpdateWindow();
        std::vector<COLORREF> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(KvScriptedWindowPixels(combo.GetSafeHwnd(), pixels, width, height));
        // The sample's row: the one that turns between dark ink and the
        // light field most often from x 3 to 85.
        std::vector<bool> best;
        int bestTurns = 0;
        for (int y = 0; y < height; ++y) {
            std::vector<bool> row;
            for (int x = 3; x < 85; ++x) {
                const COLORREF c = pixels[static_cast<size_t>(y) * width + x];
                row.push_back(GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128);
            }
            int turns = 0;
            for (size_t k = 1; k < row.size(); ++k)
                turns += row[k] != row[k - 1] ? 1 : 0;
            if (turns > bestTurns) {
                bestTurns = turns;
                best = row;
            }
        }
        EXPECT_EQ(FromFirstGap(best, 50), drawn);
    }
}
