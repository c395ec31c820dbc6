// The symbol picture: the world square a symbol is fitted into, what it
// asks of the symbol cache, and a symbol drawn scaled into the window.

#include "symbols/SymbolWnd.h"
#include "view/tests/ViewTestKit.h"

#include "common/SymbolServices.h"
#include "fileformats/kvfile/SymHeader.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/win/ClientDC.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// One library symbol, number 3: a horizontal line across its range.
struct CScriptedSymbols : CSymbolServices {
    CObList entities;
    std::array<BYTE, 232> header{};
    int asked = 0;
    CScriptedSymbols()
    {
        auto* pen = new CMovePen;
        pen->m_Point = CDoublePoint(1000, 1000);
        auto* line = new CLine(CDoublePoint(3000, 1000));
        entities.AddTail(pen);
        entities.AddTail(line);
        SymHeader h{};
        h.symbolNumber = 3;
        h.symbolValues[2] = 1000;  // display range: 2000 wide, 400 high
        h.symbolValues[3] = 800;
        h.symbolValues[4] = 3000;
        h.symbolValues[5] = 1200;
        wcscpy(h.symbolText, L"Lamp");
        // As the program's cache lends it: the 232-byte image.
        CSymHeaderImage::Write(h, header.data());
        KvSetSymbolServices(this);
    }
    ~CScriptedSymbols() override
    {
        KvSetSymbolServices(nullptr);
        while (!entities.IsEmpty())
            delete static_cast<CEntity*>(entities.RemoveHead());
    }
    bool FindCachedSymbol(const CString& library, WORD number, KvCachedSymbol& entry) override
    {
        ++asked;
        if (library != L"C:\\Lib\\main.SMW" || number != 3)
            return false;
        entry.entities = &entities;
        entry.header232 = header.data();
        entry.libraryPath = library;
        return true;
    }
};

}  // namespace

TEST(SymbolWnd, TheSymbolIsFittedIntoASquareAboutItsRange)
{
    struct Case {
        double x1, y1, x2, y2;
        CDoubleRect square;
    };
    const Case cases[] = {
        {-1, 0, 0, 0, CDoubleRect(0, 0, 5940, 5940)},                   // no range kept
        {1000, 800, 3000, 1200, CDoubleRect(1000, 2200, 3000, 4200)},   // wider than high
        {0, 0, 100, 1000, CDoubleRect(-450, 3200, 550, 4200)},          // higher than wide
        {3000, 1200, 1000, 800, CDoubleRect(1000, 2200, 3000, 4200)},   // given reversed
    };
    for (const Case& c : cases) {
        const CDoubleRect r = CSymbolWnd::FitSquare(c.x1, c.y1, c.x2, c.y2);
        EXPECT_DOUBLE_EQ(std::min(r.x1, r.x2), c.square.x1) << c.x1 << "," << c.y1;
        EXPECT_DOUBLE_EQ(std::max(r.x1, r.x2), c.square.x2) << c.x1 << "," << c.y1;
        EXPECT_DOUBLE_EQ(std::min(r.y1, r.y2), c.square.y1) << c.x1 << "," << c.y1;
        EXPECT_DOUBLE_EQ(std::max(r.y1, r.y2), c.square.y2) << c.x1 << "," << c.y1;
    }
}

TEST(SymbolWnd, APreviewDrawsTheChosenSymbolAndNothingWithoutOne)
{
    ViewHarness h;
    CScriptedSymbols symbols;
    const CString library = L"C:\\Lib\\main.SMW";
    CSymbolWnd picture(TRUE);
    ASSERT_TRUE(picture.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 160, 160), h.frame, 0));
    picture.m_pLibraryName = &library;

    // Without a number nothing is asked and the paper stays empty.
    const COLORREF paper = static_cast<COLORREF>(TheProgramSettings().color.background);
    auto inkOnMiddleColumn = [&] {
        picture.Invalidate(TRUE);
        picture.UpdateWindow();
        CClientDC dc(&picture);
        int ink = 0;
        for (int y = 0; y < 160; ++y)
            ink += dc.GetPixel(80, y) != paper ? 1 : 0;
        return ink;
    };
    EXPECT_EQ(inkOnMiddleColumn(), 0);
    EXPECT_EQ(symbols.asked, 0);
    EXPECT_TRUE(picture.GetTipText().IsEmpty());

    // The symbol's line crosses the middle of the picture.
    picture.m_nSymbolNo = 3;
    EXPECT_GT(inkOnMiddleColumn(), 0);
    EXPECT_GT(symbols.asked, 0);
    // A number the library lacks draws nothing.
    picture.m_nSymbolNo = 4;
    EXPECT_EQ(inkOnMiddleColumn(), 0);
    picture.DestroyWindow();
}

TEST(SymbolWnd, ABarCellTipNamesItsSymbol)
{
    CScriptedSymbols symbols;
    const CString library = L"C:\\Lib\\main.SMW";
    CSymbolWnd cell(FALSE);
    cell.m_pLibraryName = &library;
    EXPECT_EQ(cell.GetTipText(), L"Unregistered");
    cell.m_nSymbolNo = 3;
    EXPECT_EQ(cell.GetTipText(), L"3:Lamp");
    cell.m_nSymbolNo = 12;
    EXPECT_EQ(cell.GetTipText(), L"12");
}
