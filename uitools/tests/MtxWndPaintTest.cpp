// Painting of the cell matrix: texts that do not fit, the order of the
// drawing steps, the bold headers of the active cell, the colours of
// selected rows, and the picture as a whole.
#include <gtest/gtest.h>

#include "MtxHost.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/win/ClientDC.h"
#include "uitools/Cell.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// One text output call as recorded: the string after any cutting, the alignment in force at that
// moment, and the x it was given, which is the left, middle or right end depending on that
// alignment.
struct Output {
    std::wstring text;
    UINT align;
    int x;
};

// The texts CellEntry puts out for one cell, drawn on a recording device.
std::vector<Output> Entry(CMtxWnd& m, int row, int col, const CRect& rc)
{
    CRecordingDC dc;
    m.CellEntry(dc, row, col, rc);
    std::vector<Output> out;
    for (const GdiCall& c : dc.GetCalls("ExtTextOut"))
        out.push_back(Output{c.text, c.textAlign, c.Arg(0)});
    return out;
}

// Measures in the default font, which the body cells in the cutting cases are drawn with. The
// measured widths match the cuts only as long as that holds.
int Width(CMtxWnd& m, const std::wstring& s)
{
    CRecordingDC dc;
    CFont* old = dc.SelectObject(m.GetDefaultFont());
    const int w = dc.GetTextExtent(s.c_str(), static_cast<int>(s.size())).cx;
    dc.SelectObject(old);
    return w;
}

TEST(MtxWndPaint, TextsThatDoNotFitAreCutWithDotsOrFilled)
{
    MtxHost host(4, 4);
    CMtxWnd& m = host.m();
    const std::wstring longText = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const int dots = Width(m, L"..");
    const int fill = Width(m, L".");
    const int wide = Width(m, longText) / 2;  // half the text fits

    // The longest prefix within (inner width - ".." - 4), found from the end.
    auto prefix = [&](int rectWidth) {
        // Two pixels go to the border of the inner rectangle, the rest to the dots and a margin of
        // 4. What is left is the room for the prefix.
        const int avail = rectWidth - 2 - dots - 4;
        std::wstring p = longText;
        // Letters are dropped from the end until the rest fits. The test for an empty string ends
        // the loop when there is no room for even one letter.
        while (!p.empty() && Width(m, p) > avail)
            p.pop_back();
        return p + L"..";
    };

    // Inner rectangle of a cell at x 10 of this width: 11 .. 10 + width - 1.
    auto right = [](int width) { return 10 + width - 1 - 2; };
    // For a width of 200 the inner rectangle runs from 11 to 209. Text on the right then ends at
    // 207, the centre is 220 / 2 = 110, and text on the left starts two pixels in, at 13.
    auto centre = [](int width) { return (11 + 10 + width - 1) / 2; };
    // This width leaves exactly 0 pixels for a prefix, so the cell is filled instead of cut. If
    // two dots took 6 pixels and one took 3, the width would be 12 and the filling 10 / 3 + 2 = 5
    // dots.
    const int fillWidth = dots + 4 + 2;
    struct Case {
        int row, col;
        short align;
        int width;
        std::wstring text;
        std::wstring shown;
        UINT shownAlign;
        int x;
    } cases[] = {
        {1, 1, 2, 200, L"AB", L"AB", TA_RIGHT | TA_BOTTOM, right(200)},
        {1, 1, 0, 200, L"AB", L"AB", TA_LEFT | TA_BOTTOM, 13},
        {1, 1, 6, 200, L"AB", L"AB", TA_CENTER | TA_BOTTOM, centre(200)},
        // Right-aligned and centred texts that are cut go to the left.
        {1, 1, 2, wide, longText, prefix(wide), TA_LEFT | TA_BOTTOM, 13},
        {1, 1, 6, wide, longText, prefix(wide), TA_LEFT | TA_BOTTOM, 13},
        {2, 2, 2, fillWidth, longText, std::wstring(static_cast<size_t>((fillWidth - 2) / fill + 2), L'.'),
         TA_RIGHT | TA_BOTTOM, right(fillWidth)},
        // Headers are never cut.
        {0, 1, 6, wide, longText, longText, TA_CENTER | TA_BOTTOM, centre(wide)},
        {1, 0, 6, wide, longText, longText, TA_CENTER | TA_BOTTOM, centre(wide)},
    };
    for (const Case& c : cases) {
        m.SetCellText(c.row, c.col, c.text.c_str());
        m.SetCellAlign(c.row, c.col, c.align);
        const CRect rc(10, 10, 10 + c.width, 30);
        const std::vector<Output> out = Entry(m, c.row, c.col, rc);
        // The first entry is read right below, so the test stops here if a cell put out nothing or
        // drew its text in pieces.
        ASSERT_EQ(out.size(), 1u) << c.width;
        EXPECT_EQ(out[0].text, c.shown) << "width " << c.width << " align " << c.align;
        EXPECT_EQ(out[0].align, c.shownAlign) << "width " << c.width;
        EXPECT_EQ(out[0].x, c.x) << "width " << c.width << " align " << c.align;
    }
    EXPECT_TRUE(Entry(m, 3, 3, CRect(0, 0, 50, 20)).empty()) << "a cell without text draws nothing";

    m.m_chFill = L'#';
    m.SetCellText(2, 2, longText.c_str());
    // Four pixels are too narrow for any cut text. Only the presence of the character is checked
    // here, as the number of fill characters is covered by the case above.
    const std::vector<Output> out = Entry(m, 2, 2, CRect(0, 0, 4, 20));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(out[0].text.find(L'#'), std::wstring::npos) << "the owner's fill character";
}

// Logs the cells the drawing steps put text into.
class CLoggingMtx : public CTestMtx {
public:
    // The size has to agree with the one given to MtxHost, which does not use its own row and
    // column numbers when it is handed a ready matrix.
    CLoggingMtx() : CTestMtx(6, 5) {}
    std::vector<std::pair<int, int>> entries;
    // Notes the cell before passing the call on, so the log shows the order of the calls while the
    // drawing stays the same.
    void CellEntry(CDC& dc, int row, int col, CRect rect) override
    {
        entries.emplace_back(row, col);
        CTestMtx::CellEntry(dc, row, col, rect);
    }
};

TEST(MtxWndPaint, ABodyRectangleLeavesTheCornerAloneExceptWhileResizing)
{
    // The host takes ownership and deletes the matrix at its end. This pointer is kept only to
    // reach the log and is good for as long as the host lives.
    auto* logging = new CLoggingMtx;
    MtxHost host(6, 5, 600, 400, logging);
    CMtxWnd& m = host.m();
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 5; ++c)
            m.SetCellText(r, c, L"t");
    const int w = m.GetCellWidth(), h = m.GetCellHeight();
    // The rectangle starts five pixels inside cell (1, 1) and ends five pixels inside (2, 2), so
    // it touches four body cells but neither header directly.
    const CRect body(w + 5, h + 5, 2 * w + 5, 2 * h + 5);
    auto paintCorner = [&] {
        // Creating the matrix and filling in the texts may have painted already, so earlier
        // entries are dropped to leave those of this one call.
        logging->entries.clear();
        CRecordingDC dc;
        CRect rc = body;
        m.Paint(dc, TRUE, rc);
        for (auto [r, c] : logging->entries)
            if (r == 0 && c == 0)
                return true;
        return false;
    };
    EXPECT_FALSE(paintCorner());
    host.m().SetResizing(true);
    EXPECT_TRUE(paintCorner());
    // Resizing has to be off again before the order is checked, because the corner would otherwise
    // appear in the log and shift the entries.
    host.m().SetResizing(false);

    // The body rectangle reaches cells (1,1)..(2,2) and their headers.
    logging->entries.clear();
    CRecordingDC dc;
    CRect rc = body;
    m.Paint(dc, TRUE, rc);
    // The expected order is the column headers, then the row headers, then the cells row by row.
    std::vector<std::pair<int, int>> want = {{0, 1}, {0, 2}, {1, 0}, {2, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}};
    std::vector<std::pair<int, int>> got;
    // Cells further out than (2, 2) may be drawn as well and are left out of the comparison.
    for (auto e : logging->entries)
        if (e.first <= 2 && e.second <= 2)
            got.push_back(e);
    // The mark of the active cell redraws its headers after the cells.
    got.resize(std::min(got.size(), want.size()));
    EXPECT_EQ(got, want);
}

TEST(MtxWndPaint, TheActiveCellsHeadersAreBold)
{
    MtxHost host(6, 6);
    CTestMtx& m = host.m();
    auto weight = [&](int r, int c) {
        LOGFONTW lf{};
        m.GetCellFont(r, c)->GetLogFont(&lf);
        return lf.lfWeight;
    };
    m.SetCurrent(2, 3);
    EXPECT_EQ(weight(0, 3), FW_BOLD);
    EXPECT_EQ(weight(2, 0), FW_BOLD);
    // The active cell stays in row 2, so that row's header is both the old and the new one. It
    // must still be bold afterwards, while the header of column 3 goes back to normal.
    m.SetCurrent(2, 4);
    EXPECT_EQ(weight(0, 3), FW_NORMAL);
    EXPECT_EQ(weight(0, 4), FW_BOLD);
    EXPECT_EQ(weight(2, 0), FW_BOLD);
    m.SetCurrent(4, 4);
    EXPECT_EQ(weight(2, 0), FW_NORMAL);
    EXPECT_EQ(weight(4, 0), FW_BOLD);
    // The two entries are the default font and the bold one. Moving the mark about must find the
    // bold font again and not add another.
    EXPECT_EQ(m.GetFontPoolSize(), 2) << "the bold font is pooled once";
}

TEST(MtxWndPaint, SelectedRowsTakeTheSelectionColoursAndDropTheActiveCell)
{
    MtxHost host(6, 4);
    CMtxWnd& m = host.m();
    // The second argument selects with 1. The call also gives up the active cell, which is why the
    // position reads (0, 0) afterwards.
    m.RedrawRow(3, 1);
    EXPECT_EQ(m.GetCurrentRow(), 0);
    EXPECT_EQ(m.GetCurrentCol(), 0);
    EXPECT_EQ(m.GetCellColor(3, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(m.GetCellTextColor(3, 0), RGB(255, 255, 255));
    for (int c = 1; c < 4; ++c) {
        EXPECT_EQ(m.GetCellColor(3, c), RGB(0, 0, 0));
        EXPECT_EQ(m.GetCellTextColor(3, c), RGB(255, 255, 255));
    }
    m.RedrawCol(2, 1);
    EXPECT_EQ(m.GetCellColor(0, 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(m.GetCellColor(1, 2), GetSysColor(COLOR_WINDOW)) << "a column selection colours its header only";
    {
        CClientDC dc(&m);
        // The point is the middle of the cell, read three pixels higher. No messages are pumped
        // before reading, so RedrawRow itself must have drawn the colour.
        const CPoint p = host.CellPoint(3, 2);
        EXPECT_EQ(dc.GetPixel(p.x, p.y - 3), RGB(0, 0, 0)) << "drawn at once";
    }
    m.ReleaseSelectedRows();
    m.ReleaseSelectedCols();
    EXPECT_EQ(m.GetSelectedRowNum(), 0);
    EXPECT_EQ(m.GetCellColor(3, 1), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(m.GetCellTextColor(3, 1), RGB(0, 0, 0));
    EXPECT_EQ(m.GetCellColor(3, 0), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(m.GetCellColor(0, 2), GetSysColor(COLOR_BTNFACE));
}

// Writes the client pixels as a binary PPM when MTX_PICTURE names a file,
// so a person can look at the matrix.
void SavePicture(CWnd& w, const char* path)
{
    CRect rc;
    w.GetClientRect(&rc);
    CClientDC dc(&w);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bm;
    // At 32 bits a pixel takes four bytes and the rows need no padding, so the buffer below is
    // exactly width * height * 4 bytes.
    bm.CreateBitmap(rc.Width(), rc.Height(), 1, 32, nullptr);
    CBitmap* old = mem.SelectObject(&bm);
    mem.BitBlt(0, 0, rc.Width(), rc.Height(), &dc, 0, 0, SRCCOPY);
    mem.SelectObject(old);
    std::vector<BYTE> bits(static_cast<size_t>(rc.Width() * rc.Height() * 4));
    bm.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    if (FILE* f = std::fopen(path, "wb")) {
        std::fprintf(f, "P6\n%d %d\n255\n", rc.Width(), rc.Height());
        for (size_t i = 0; i < bits.size(); i += 4) {
            // The bitmap holds blue, green, red and an unused byte, whereas the P6 format wants
            // red, green and blue.
            const BYTE rgb[3] = {bits[i + 2], bits[i + 1], bits[i]};
            std::fwrite(rgb, 1, 3, f);
        }
        std::fclose(f);
    }
}

TEST(MtxWndPaint, ThePictureShowsHeadersCellsGridMarkAndBackground)
{
    MtxHost host(6, 4, 360, 200);
    CTestMtx& m = host.m();
    const wchar_t* heads[] = {L"No", L"COM", L" A", L" B"};
    for (int c = 0; c < 4; ++c)
        m.SetCellText(0, c, heads[c]);
    for (int r = 1; r < 6; ++r) {
        m.SetCellText(r, 0, std::to_wstring(r).c_str());
        m.SetCellText(r, 1, (L"C" + std::to_wstring(r)).c_str());
    }
    m.SetCellText(2, 2, L"a text far too long for its cell");
    m.SetCellColor(4, 3, RGB(255, 255, 160));
    // Column 0 gets its own width, so the positions below have to add w0 once and w for each
    // further column.
    m.SetCellWidth(0, 40);
    m.RedrawRow(5, 1);
    m.RedrawCol(1, 1);
    // This comes after the row selection because selecting a row resets the active cell to (0, 0).
    // In the other order there would be no mark in the picture.
    m.SetCurrent(2, 3);
    m.Invalidate();
    host.Settle();

    const int w0 = m.GetCellWidth(0), w = m.GetCellWidth(), h = m.GetCellHeight();
    CClientDC dc(&m);
    const CPoint yellow = host.CellPoint(4, 3);
    // A busy X server may expose the window after the pumps above: the
    // picture is read once its coloured cell is there (or after 5 seconds).
    for (int i = 0; i < 100 && dc.GetPixel(yellow.x - w / 3, yellow.y - 4) != RGB(255, 255, 160); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Sleeping alone would change nothing: the paint messages have to be pumped for the window
        // to be drawn again.
        host.Settle();
    }
    EXPECT_EQ(dc.GetPixel(w0 + w / 2, h + h / 2 - 4), GetSysColor(COLOR_WINDOW)) << "a body cell";
    EXPECT_EQ(dc.GetPixel(yellow.x - w / 3, yellow.y - 4), RGB(255, 255, 160));
    EXPECT_EQ(dc.GetPixel(w0 + 3 * w + 10, 20), m.m_crBack) << "right of the last column";
    const CPoint selected = host.CellPoint(5, 2);
    EXPECT_EQ(dc.GetPixel(selected.x, selected.y - 4), RGB(0, 0, 0)) << "a selected row";
    EXPECT_EQ(dc.GetPixel(w0 + 3, 3), GetSysColor(COLOR_BTNSHADOW)) << "a selected column's header";
    EXPECT_EQ(dc.GetPixel(w0, h / 2), RGB(0, 0, 0)) << "its sunken frame";
    EXPECT_EQ(dc.GetPixel(10, 6 * h + 10), m.m_crBack) << "below the last row";
    EXPECT_EQ(dc.GetPixel(w0 + w + w / 2, 2 * h), GetSysColor(COLOR_BTNFACE)) << "a grid line";
    // The mark of the active cell (2, 3): a frame two pixels in.
    const CRect a = host.m().Active();
    // With nothing scrolled, cell (2, 3) has two body columns and the header column to its left,
    // and the header and row 1 above it.
    EXPECT_EQ(a, CRect(w0 + 2 * w, 2 * h, w0 + 3 * w, 3 * h));
    // Three neighbouring pixels are looked at and exactly two must be dark. This checks the
    // thickness of the frame without fixing which of the three is the light one.
    int dark = 0;
    for (int x = a.left + 1; x <= a.left + 3; ++x)
        dark += dc.GetPixel(x, (a.top + a.bottom) / 2) == GetSysColor(COLOR_WINDOWTEXT) ? 1 : 0;
    EXPECT_EQ(dark, 2) << "two pixels wide";
    EXPECT_EQ(dc.GetPixel(a.left + 6, (a.top + a.bottom) / 2), GetSysColor(COLOR_WINDOW));

    if (const char* path = std::getenv("MTX_PICTURE"))
        SavePicture(m, path);
}

}  // namespace
