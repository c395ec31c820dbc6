/*
 * Tests which line segments count as horizontal and which are flagged as divided by a symbol's
 * connection point. The flag depends on a chain: the view is asked by window message whether it is
 * a drawing and which page it shows, the application shell turns that page into an entity list,
 * and the symbols in it supply the points. A small window and shell defined here play both ends,
 * so the shell has to be registered before the flag is computed.
 */
#include "common/LineDivide.h"

#include "common/AppShell.h"
#include "common/CircuitLineDefaults.h"
#include "common/EntityCopy.h"
#include "common/SymConnect.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Symbol.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"
#include "uitools/DoublePoint.h"

#include <gtest/gtest.h>

namespace {

CMovePen PenAt(double x, double y)
{
    CMovePen pen;
    pen.m_Point = CDoublePoint(x, y);
    return pen;
}

CLine LineTo(double x, double y)
{
    CLine line;
    line.m_Point = CDoublePoint(x, y);
    return line;
}

TEST(LineDivide, HorizontalSegmentNeedsPlainEndsAndALength)
{
    // The tolerance on the y difference lies between the second and third rows: 0.00009 still
    // passes as horizontal, 0.0002 does not.
    struct Case { CDoublePoint from, to; WORD auxFrom, auxTo; int want; };
    const Case cases[] = {
        {{0, 10}, {50, 10}, 0, 0, 1},
        {{0, 10}, {50, 10.00009}, 0, 0, 1},
        {{0, 10}, {50, 10.0002}, 0, 0, 0},
        {{0, 10}, {0, 10}, 0, 0, 0},        // no length
        {{0, 10}, {50, 10}, 1, 0, 0},       // auxiliary start
        {{0, 10}, {50, 10}, 0, 1, 0},
    };
    for (const auto& c : cases) {
        CMovePen pen = PenAt(c.from.x, c.from.y);
        pen.m_nAux = c.auxFrom;
        // The start point may come from a pen move or from the end of a previous line, so each row
        // runs with both and must give the same answer.
        CLine prevLine = LineTo(c.from.x, c.from.y);
        prevLine.m_nAux = c.auxFrom;
        CLine line = LineTo(c.to.x, c.to.y);
        line.m_nAux = c.auxTo;
        EXPECT_EQ(IsHorizontalLineSegment(&pen, &line), c.want) << c.to.y;
        EXPECT_EQ(IsHorizontalLineSegment(&prevLine, &line), c.want) << c.to.y;
    }
    CCircle circle;
    CLine line = LineTo(50, 0);
    CMovePen pen = PenAt(0, 0);
    EXPECT_EQ(IsHorizontalLineSegment(&circle, &line), 0);
    EXPECT_EQ(IsHorizontalLineSegment(&pen, &circle), 0);
    EXPECT_EQ(IsHorizontalLineSegment(nullptr, &line), 0);
}

// A view that answers the two questions, and a shell that knows the page's
// connection points.
class FakeView : public CWnd {
public:
    LRESULT isDrawing = 1;
    int page = 7;

    BOOL CreateTop()
    {
        return CreateEx(0, AfxRegisterWndClass(0), L"view", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VIEW_IS_DRAWING)
            return isDrawing;
        // The page travels as an address packed into the message result. PageShell compares that
        // address and does not read the 7 behind it.
        if (message == WM_VIEW_CURRENT_PAGE)
            return reinterpret_cast<LRESULT>(&page);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class PageShell : public CAppShell {
public:
    const void* expectedPage = nullptr;
    CObList entities;
    ~PageShell() override { DeleteEntities(&entities); }
    // Pages are matched by address, and a different page gets null. The cast is needed because the
    // method is const yet hands out a modifiable list.
    CObList* GetPageEntityList(const void* page) const override
    {
        return page == expectedPage ? const_cast<CObList*>(&entities) : nullptr;
    }
};

CSymbol* SymbolWithPoints(std::initializer_list<CDoublePoint> points)
{
    auto* symbol = new CSymbol;
    for (const CDoublePoint& p : points)
        symbol->m_ConnectList.AddTail(new CSymConnect(p));
    return symbol;
}

TEST(LineDivide, TheFlagSaysWhetherASymbolPointLiesOnTheSegment)
{
    FakeView view;
    ASSERT_TRUE(view.CreateTop());
    PageShell shell;
    shell.expectedPage = &view.page;
    // Only a symbol's connection points divide, not another kind's points.
    shell.entities.AddTail(SymbolWithPoints({{100, 50}}));
    auto* wire = new CLine;
    wire->m_Point = CDoublePoint(150, 50);
    shell.entities.AddTail(wire);
    shell.entities.AddTail(SymbolWithPoints({{205, 300}}));
    KvSetAppShell(&shell);

    struct Case { CDoublePoint from, to; WORD want; };
    const Case cases[] = {
        {{0, 50}, {200, 50}, 1},      // horizontal through (100, 50)
        {{200, 50}, {0, 50}, 1},      // either way round
        {{0, 56}, {200, 56}, 0},      // 6 away
        {{0, 55}, {200, 55}, 1},      // 5 away counts
        {{200, 0}, {200, 400}, 1},    // vertical, 5 beside (205, 300)
        {{200, 0}, {200, 299}, 0},    // ends short of it
        {{0, 0}, {300, 300}, 0},      // slanted segments never divide
        {{120, 50}, {200, 50}, 0},    // only the line's point lies on it
    };
    for (const auto& c : cases) {
        CMovePen pen = PenAt(c.from.x, c.from.y);
        CLine line = LineTo(c.to.x, c.to.y);
        // 9 is neither answer, so finding 0 or 1 afterwards proves that the call wrote the flag.
        line.m_nDivide = 9;
        SetLineDivideFlag(&pen, &line, &view);
        EXPECT_EQ(line.m_nDivide, c.want) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    }

    // Off, or a view that is not a drawing: the flag stays as it was.
    CMovePen pen = PenAt(0, 50);
    CLine line = LineTo(200, 50);
    line.m_nDivide = 9;
    // The setting is shared state, so it is switched back on before the next check; the second
    // refusal can then come from the view alone.
    TheCircuitLineSettings().divideLine = FALSE;
    SetLineDivideFlag(&pen, &line, &view);
    EXPECT_EQ(line.m_nDivide, 9);
    TheCircuitLineSettings().divideLine = TRUE;
    view.isDrawing = 0;
    SetLineDivideFlag(&pen, &line, &view);
    EXPECT_EQ(line.m_nDivide, 9);

    // The shell is a local object, so the global pointer has to be cleared before it goes out of
    // scope.
    KvSetAppShell(nullptr);
    view.DestroyWindow();
}

}  // namespace
