// The format printing interface: paper fitting and window, the font and pen
// caches, the print of a format file and the symbol reader.

#include "document/DataContainer.h"
#include "document/RectItem.h"
#include "formout/FormatPrt.h"
#include "formout/tests/FormoutTestSupport.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/RefArea.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

using formout::LineKindDashes;
using formout::PaperSize;

// PaperSize fills width and height through its reference arguments; the sizes match ISO paper in
// tenths of a millimetre, so code 0 is 2100 x 2970. Codes 7 and -1 lie outside the known 0 to 6
// and must both fall back to 2970 x 4200, the same size as code 2.
TEST(FormoutTables, PaperSizesAndOrientation)
{
    struct Case {
        int code;
        double w;
        double h;
        bool portrait;
    } cases[] = {{0, 2100, 2970, true},    {1, 2970, 2100, false}, {2, 2970, 4200, true},
                 {3, 4200, 2970, false},   {4, 5940, 4200, false}, {5, 8400, 5940, false},
                 {6, 11880, 8400, false},  {7, 2970, 4200, false}, {-1, 2970, 4200, false}};
    for (const Case& c : cases) {
        // Starting from zero makes a code that leaves its outputs unset fail the comparison.
        double w = 0;
        double h = 0;
        PaperSize(c.code, w, h);
        EXPECT_EQ(w, c.w) << c.code;
        EXPECT_EQ(h, c.h) << c.code;
        // Unknown codes print on A3 portrait but take the landscape offsets.
        EXPECT_EQ(formout::IsPortraitPaper(c.code), c.portrait) << c.code;
    }
}

// The dash lengths depend on the pen width in two steps, not in proportion. Kind 5 gives 10, 2, 3,
// 2 at width 1 and three times that at width 3, while kind 7 at width 2 already has the tripled
// values. Kinds 0 and 9 give a single entry of 1 whatever the width.
TEST(FormoutTables, DashesThinAndThick)
{
    struct Case {
        int kind;
        int width;
        int count;
        DWORD dashes[6];
    } cases[] = {
        {0, 1, 1, {1}},
        {0, 3, 1, {1}},
        {1, 1, 2, {1, 1}},
        {1, 2, 2, {3, 3}},
        {5, 1, 4, {10, 2, 3, 2}},
        {5, 3, 4, {30, 6, 9, 6}},
        {7, 2, 6, {30, 6, 9, 6, 9, 6}},
        {9, 4, 1, {1}},
    };
    for (const Case& c : cases) {
        // The buffer is filled with 99 because all six entries are compared, not just the counted
        // ones. The shorter initialisers in the table leave zeros behind them, so LineKindDashes
        // has to clear the entries it does not use.
        DWORD out[6] = {99, 99, 99, 99, 99, 99};
        EXPECT_EQ(LineKindDashes(c.kind, c.width, out), c.count) << c.kind << "/" << c.width;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(out[i], c.dashes[i]) << c.kind << "/" << c.width << " #" << i;
    }
}

// The paper is fitted by its aspect ratio: one side takes the full printable extent and the other
// is derived from it. Paper 2 on 2000 x 4200 keeps the 2000 and gets 2000 / (2970 / 4200) = 2828
// for the height. Paper 1 on 5000 x 2000 keeps the 2000 and gets 2000 / (2100 / 2970) = 2828 for
// the width.
TEST(FormatPrt, InitialSetFitsThePaperIntoThePrintableArea)
{
    struct Case {
        int w;
        int h;
        bool landscape;
        int paper;
        bool keepsHeight;
    } cases[] = {
        // A printer wider than the paper's shape keeps its height.
        {4000, 4200, false, 2, true},
        // A narrower one keeps its width.
        {2000, 4200, false, 2, false},
        // Landscape papers on a portrait printer lose height.
        {3000, 4000, false, 3, false},
        {5000, 2000, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        // The expected values below are computed from the extents the device reports, not from the
        // table, so a page rounded by a pixel does not upset the exact comparisons.
        KvFormoutDevice device(c.w, c.h, c.landscape);
        // The PDF printer may round its page by a pixel or two.
        const int w = device.dc.GetDeviceCaps(HORZRES);
        const int h = device.dc.GetDeviceCaps(VERTRES);
        ASSERT_NEAR(w, c.w, 2);
        ASSERT_NEAR(h, c.h, 2);
        double W = 0;
        double H = 0;
        PaperSize(c.paper, W, H);
        CFormatPrt prt;
        prt.InitialSet(&device.dc, c.paper, 1.0);
        const WofP& t = prt.GetTransform();
        if (c.keepsHeight) {
            EXPECT_EQ(static_cast<int>(t.cy), h);
            // The ratio is taken as short side over long side for either orientation, and the cast
            // drops the fraction. Another rounding or ratio here could differ by one pixel from
            // the value under test.
            EXPECT_EQ(static_cast<int>(t.cx), static_cast<int>(W < H ? h * (W / H) : h / (H / W)));
        } else {
            EXPECT_EQ(static_cast<int>(t.cx), w);
            EXPECT_EQ(static_cast<int>(t.cy), static_cast<int>(W < H ? w / (W / H) : w * (H / W)));
        }
        EXPECT_EQ(t.vx, t.cx);
        EXPECT_EQ(t.vy, t.cy);
    }
}

// The window grows or shrinks about the centre of the paper. Its left edge is (scale - 1) * W / 2
// and its right edge is W minus that: for scale 0.5 and W = 2970 this gives -742.5 and 3712.5, a
// window of 4455. A larger scale shows less of the paper and so prints it larger.
TEST(FormatPrt, InitialSetWindowFollowsTheScale)
{
    KvFormoutDevice device(2970, 4200);
    CFormatPrt prt;
    const double W = 2970;
    const double H = 4200;
    struct Case {
        double scale;
        double left, bottom, right, top;
    } cases[] = {{1.0, 0, 0, W, H}, {0.5, -W / 4, -H / 4, 5 * W / 4, 5 * H / 4}, {1.5, W / 4, H / 4, 3 * W / 4, 3 * H / 4}};
    for (const Case& c : cases) {
        // One object serves all three scales, so InitialSet must set the window afresh and not
        // build on the values of the call before.
        prt.InitialSet(&device.dc, 2, c.scale);
        const WofP& t = prt.GetTransform();
        EXPECT_DOUBLE_EQ(t.left, c.left) << c.scale;
        EXPECT_DOUBLE_EQ(t.bottom, c.bottom) << c.scale;
        EXPECT_DOUBLE_EQ(t.right, c.right) << c.scale;
        EXPECT_DOUBLE_EQ(t.top, c.top) << c.scale;
        EXPECT_EQ(t.dx, 0);
        EXPECT_EQ(t.sx, 0);
    }
}

// The cache returns the same CFont pointer for equal arguments, and only the face name is compared
// without regard to case. The test reads the first font again after two more were added, so a
// cached font has to stay at its address while the cache grows.
TEST(FormatPrt, FontCacheMatchesFacesWithoutCase)
{
    CFormatPrt prt;
    CFont* a = prt.GetUseFont(-40, 0, 0, 0, 0, 128, L"MS Gothic");
    EXPECT_EQ(prt.GetUseFont(-40, 0, 0, 0, 0, 128, L"ms gothic"), a);
    EXPECT_EQ(prt.GetFontCount(), 1);
    // Any other value makes a font of its own.
    EXPECT_NE(prt.GetUseFont(-41, 0, 0, 0, 0, 128, L"MS Gothic"), a);
    // This font differs from the first only in the 150 and the 1, which together must yield a
    // bold, italic font with orientation 150. It is the third entry, after the -40 and -41 fonts;
    // the lookup in lower case added none.
    CFont* boldSlanted = prt.GetUseFont(-40, 0, 0, 150, 1, 128, L"MS Gothic");
    EXPECT_NE(boldSlanted, a);
    EXPECT_EQ(prt.GetFontCount(), 3);
    LOGFONTW lf{};
    ASSERT_NE(boldSlanted->GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_NE(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfOrientation, 150);
    ASSERT_NE(a->GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfWeight, 0);
    EXPECT_EQ(lf.lfItalic, 0);
}

// With m_nOsPlatform at 0 a dashed kind becomes a user style carrying the dash array; with -1 or 1
// it becomes a stock style and the array is left out. Kind 0 stays solid. Width 1 gives a cosmetic
// pen, and widths from 2 up give a geometric one.
TEST(FormatPrt, SetUsePenChoosesDashesAndCaches)
{
    struct Case {
        int platform;
        int kind;
        int width;
        DWORD type;
        DWORD style;
        std::vector<DWORD> dashes;
    } cases[] = {
        {0, 5, 1, PS_COSMETIC, PS_USERSTYLE, {10, 2, 3, 2}},
        {0, 5, 3, PS_GEOMETRIC, PS_USERSTYLE, {30, 6, 9, 6}},
        {0, 0, 4, PS_GEOMETRIC, PS_SOLID, {}},
        // The stock styles take no dash array, so the pen is made.
        {-1, 2, 1, PS_COSMETIC, PS_DASH, {}},
        {1, 7, 2, PS_GEOMETRIC, PS_DASHDOTDOT, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platform << "/" << c.kind << "/" << c.width);
        CRecordingDC dc;
        CFormatPrt prt;
        // The platform is overridden before the first pen is made, since the choice of style is
        // taken from it when SetUsePen builds the pen.
        prt.m_nOsPlatform = c.platform;
        DWORD dashes[6];
        const int count = LineKindDashes(c.kind, c.width, dashes);
        // SetUsePen selects its pen and returns the one selected before. The first call therefore
        // hands back the device's own pen, and the second, finding the cached pen already
        // selected, hands back that cached pen, which is the one examined below.
        CPen* before = prt.SetUsePen(&dc, c.kind, c.width, count, dashes, 0, nullptr);
        CPen* again = prt.SetUsePen(&dc, c.kind, c.width, count, dashes, 0, nullptr);
        EXPECT_EQ(prt.GetPenCount(), 1);
        dc.SelectObject(before);
        ASSERT_NE(again, nullptr);
        // The pen cannot be inspected directly, so a line is drawn and the pen recorded with the
        // LineTo call is checked.
        dc.MoveTo(0, 0);
        dc.SelectObject(again);
        dc.LineTo(10, 0);
        const auto calls = dc.GetCalls("LineTo");
        ASSERT_EQ(calls.size(), 1u);
        const LOGPEN& lp = calls[0].pen;
        EXPECT_EQ(lp.lopnStyle & PS_TYPE_MASK, c.type);
        EXPECT_EQ(lp.lopnStyle & PS_STYLE_MASK, c.style);
        EXPECT_EQ(lp.lopnStyle & PS_ENDCAP_MASK, static_cast<DWORD>(PS_ENDCAP_FLAT));
        EXPECT_EQ(lp.lopnWidth.x, c.width >= 2 ? c.width : 1);
        EXPECT_EQ(calls[0].penStyleEntries, c.dashes);
    }
}

class FormatPrintFile : public testing::Test {
protected:
    KvScratchFolder folder;
    // A3 landscape, one pixel per world unit.
    KvFormoutDevice device{4200, 2970, true};
    CDataContainer page;

    // A format of one line from (100, 100) to (1000, 100) and one text.
    void WriteFormat(int paperCode)
    {
        CObList list;
        // The order in the list matters: the pen move sets the point from which the following line
        // starts.
        auto* pen = new CMovePen;
        pen->SetPoint(CDoublePoint(100, 100));
        auto* line = new CLine;
        line->SetPoint(CDoublePoint(1000, 100));
        auto* text = new CText;
        text->SetText(L"AB");
        text->SetPoint(CDoublePoint(500, 500));
        text->m_dHeight = 100;
        list.AddTail(pen);
        list.AddTail(line);
        list.AddTail(text);
        page.m_strPath = folder.File("title.f70");
        KvWriteFormatFile(page.m_strPath, list, paperCode);
        // The list holds plain pointers and does not delete its entities, so they are freed here
        // once the file is written. The print tests read everything back from the file at
        // page.m_strPath.
        KvFreeEntities(list);
    }
};

TEST_F(FormatPrintFile, UnreadableFileOrScaleDrawsNothing)
{
    CFormatPrt prt;
    page.m_strPath = folder.File("missing.f70");
    // The paper kind is set to a known value to show that a failed read leaves the page as it was.
    page.m_PageInfo.paperKind = 5;
    EXPECT_EQ(prt.PrintFormatData(&device.dc, &page, 1.0, 0, 0, 0, 0), 0);
    EXPECT_TRUE(device.dc.GetCalls().empty());
    EXPECT_EQ(page.m_PageInfo.paperKind, 5);

    // A file that is not a format.
    const std::string damaged = folder.Native("damaged.f70");
    FILE* f = std::fopen(damaged.c_str(), "wb");
    std::fputs("#F70 not a format at all", f);
    std::fclose(f);
    page.m_strPath = folder.File("damaged.f70");
    EXPECT_EQ(prt.PrintFormatData(&device.dc, &page, 1.0, 0, 0, 0, 0), 0);
    EXPECT_TRUE(device.dc.GetCalls().empty());

    // The window is W x (2 - scale) wide: only (0, 2) prints.
    WriteFormat(2);
    for (double scale : {0.0, -0.5, 2.0, 3.0})
        EXPECT_EQ(prt.PrintFormatData(&device.dc, &page, scale, 0, 0, 0, 0), 0) << scale;
    EXPECT_TRUE(device.dc.GetCalls().empty());
    // Scale 1.9 still leaves a window a tenth of the paper wide, 297 of 2970, whereas 2.0 leaves
    // no width at all. This print comes last because it records calls that would spoil the checks
    // for an empty record.
    EXPECT_EQ(prt.PrintFormatData(&device.dc, &page, 1.9, 0, 0, 0, 0), 1);
}

TEST_F(FormatPrintFile, PrintsTheFileAndWritesThePaperBack)
{
    WriteFormat(3);
    // The page starts with a paper kind other than the file's 3, so the later check proves that
    // the value was taken from the file.
    page.m_PageInfo.paperKind = 0;
    // An embedded item placed on the page.
    auto* item = new CRectItem;
    item->m_ptFirst = CDoublePoint(0, 2970);
    item->m_ptSecond = CDoublePoint(2100, 0);
    page.m_OleItems.AddTail(item);
    // A null entry in the item list must be passed over without stopping the print.
    page.m_OleItems.AddTail(static_cast<CRectItem*>(nullptr));

    CFormatPrt prt;
    ASSERT_EQ(prt.PrintFormatData(&device.dc, &page, 1.0, 7, 9, 100, 100), 1);
    EXPECT_EQ(page.m_PageInfo.paperKind, 3);
    // A3 landscape on an A3 landscape printer, with the landscape offsets.
    const auto lines = device.dc.GetCalls("LineTo");
    ASSERT_EQ(lines.size(), 1u);
    // Paper 3 is landscape, so the pair 7, 9 is added and the pair 100, 100 is ignored. World y
    // runs upwards and device y downwards: the line at y = 100 lands on 2970 - 100 + 9 = 2879.
    EXPECT_EQ(lines[0].Arg(0), 1000 + 7);
    EXPECT_EQ(lines[0].Arg(1), 2970 - 100 + 9);
    // The text "AB" is put out one character at a time, hence two calls.
    EXPECT_EQ(device.dc.GetCalls("ExtTextOut").size(), 2u);
    EXPECT_EQ(item->m_rect.left, 0 + 7);
    EXPECT_EQ(item->m_rect.top, 0 + 9);
    EXPECT_EQ(item->m_rect.right, 2100 + 7);
    EXPECT_EQ(item->m_rect.bottom, 2970 + 9);

    // A second print reuses the fonts and pens of the first.
    const INT_PTR fonts = prt.GetFontCount();
    const INT_PTR pens = prt.GetPenCount();
    ASSERT_EQ(prt.PrintFormatData(&device.dc, &page, 1.0, 7, 9, 100, 100), 1);
    EXPECT_EQ(prt.GetFontCount(), fonts);
    EXPECT_EQ(prt.GetPenCount(), pens);
    // The item holds no object: the page would not free it.
    page.m_OleItems.RemoveAll();
    delete item;
}

// A format that carries a reference table and a reference area prints the
// table's frames and the area's ticks and labels from the file.
TEST_F(FormatPrintFile, TheFilesReferenceTableAndAreaPrint)
{
    reference ref{};
    ref.Set32(reference::kDisplay, 1);
    ref.Set16(reference::kOriginX, 100);
    ref.Set16(reference::kOriginY, 200);
    ref.Set16(reference::kStairs, 2);
    ref.Set16(reference::kRows, 3);
    ref.Set16(reference::kInnerWidth, 1);
    ref.Set16(reference::kFrameWidth, 3);
    ref.Set16(reference::kCellWidth, 50);
    ref.Set16(reference::kBlockHeight, 80);
    ref.Set16(reference::kHeaderHeight, 20);
    CRefArea area;
    area.rect = CDoubleRect(400, 400, 3600, 2600);
    area.frameShown = 1;
    area.columnsOn = 1;
    area.columnLabelPlace = 0;  // top
    area.columnCount = 4;
    area.columnLabelKind = 1;  // capitals
    area.columnFirstLetter = 'A';
    // The entity list is empty, so every line and label recorded below comes from the table or the
    // area.
    CObList none;
    page.m_strPath = folder.File("table.f70");
    KvWriteFormatFile(page.m_strPath, none, 3, &ref, &area);

    CFormatPrt prt;
    ASSERT_EQ(prt.PrintFormatData(&device.dc, &page, 1.0, 0, 0, 0, 0), 1);
    // One pixel per world unit, y up from the paper's foot.
    auto lineEndsAt = [&](int x, int y) {
        for (const GdiCall& c : device.dc.GetCalls("LineTo"))
            if (c.Arg(0) == x && c.Arg(1) == 2970 - y)
                return true;
        return false;
    };
    // Each block's divider 20 below its top and a cell line; the area's
    // tick above the second column boundary.
    EXPECT_TRUE(lineEndsAt(250, 260));
    EXPECT_TRUE(lineEndsAt(250, 340));
    EXPECT_TRUE(lineEndsAt(150, 280));
    EXPECT_TRUE(lineEndsAt(1200, 2630));
    // Width 3 is the frame width set in the table, which tells frame lines from the inner ones of
    // width 1. Two blocks with four sides each make eight.
    int framed = 0;
    for (const GdiCall& c : device.dc.GetCalls("LineTo"))
        framed += c.pen.lopnWidth.x == 3 ? 1 : 0;
    EXPECT_EQ(framed, 8);
    std::wstring labels;
    for (const GdiCall& c : device.dc.GetCalls("ExtTextOut"))
        labels += c.text;
    EXPECT_EQ(labels, L"ABCD");

    // Switched off in the file, the tables print nothing.
    ref.Set32(reference::kDisplay, 0);
    KvWriteFormatFile(page.m_strPath, none, 3, &ref, nullptr);
    // The calls of the first print are dropped, or its lines would be found again. No area is
    // written this time, so a single LineTo would have to come from the table.
    device.dc.ClearCalls();
    ASSERT_EQ(prt.PrintFormatData(&device.dc, &page, 1.0, 0, 0, 0, 0), 1);
    EXPECT_TRUE(device.dc.GetCalls("LineTo").empty());
}

TEST(FormatPrt, ReadSymbolDataContainer)
{
    KvScratchFolder folder;
    const CString library = folder.File("lib.stl");
    {
        // The library file has to be created before a drawing can be written into it. The inner
        // scope ends both file objects before the reader opens the same path.
        CDLL_Rawfile maker(nullptr);
        maker.m_nDrawingType = 7;
        ASSERT_EQ(maker.CreateSybmolFile(library), 1);
        CObList list;
        auto* line = new CLine;
        line->SetPoint(CDoublePoint(5, 6));
        list.AddTail(line);
        CDLL_Rawfile writer(&list);
        SymbolHeader header{};
        SymHeader info{};
        info.recordCount = 1;
        info.symbolValues[1] = 12.5;
        ASSERT_EQ(writer.SymDataWrite(library, &header, 4, 1, nullptr, nullptr, &info, 0), 1);
        KvFreeEntities(list);
    }
    CFormatPrt prt;
    EXPECT_EQ(prt.ReadSymbolDataContainer(L"", 4), nullptr);
    // A file that does not exist and a number the library does not hold both give null, not an
    // empty container.
    EXPECT_EQ(prt.ReadSymbolDataContainer(folder.File("none.stl"), 4), nullptr);
    EXPECT_EQ(prt.ReadSymbolDataContainer(library, 9), nullptr);
    // The caller owns the container that is returned. The number 4 is the one the drawing was
    // written under, and it comes back as the page number, along with the entity list and the
    // header values.
    std::unique_ptr<CDataContainer> symbol(prt.ReadSymbolDataContainer(library, 4));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->m_strPath, library);
    EXPECT_EQ(symbol->m_nPageNo, 4);
    EXPECT_EQ(symbol->m_nRecordCount, 1);
    ASSERT_NE(symbol->m_pList, nullptr);
    EXPECT_EQ(symbol->m_pList->GetCount(), 1);
    EXPECT_DOUBLE_EQ(symbol->m_SymHeader.symbolValues[1], 12.5);
}

} // namespace
