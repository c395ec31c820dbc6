// The cell matrix's cells, pools and rows: addressing with its debug
// reports, shared brushes and fonts, texts, row renumbering and the last row.
#include <gtest/gtest.h>

#include "MtxHost.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ClientDC.h"
#include "uitools/Cell.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Collects what the window writes to the debug output while it lives.
class DebugLog {
public:
    // Points the debug output at a temporary file for as long as the object lives. The object's
    // address in the file name keeps two logs alive at the same time apart.
    DebugLog()
    {
        m_path = std::filesystem::temp_directory_path() /
                 ("mtx-debug-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".log");
        // A file left behind under the same name would otherwise turn up in the first Take.
        std::filesystem::remove(m_path);
        const char* old = std::getenv("KORVANE_DEBUG_LOG");
        // The value is copied because a later setenv may invalidate the pointer from getenv. m_had
        // keeps a variable that was set but empty apart from one that was not set at all.
        m_old = old != nullptr ? old : "";
        m_had = old != nullptr;
        setenv("KORVANE_DEBUG_LOG", m_path.c_str(), 1);
    }
    // Puts the environment back as it was found, which means removing the variable if there was
    // none, so that later tests in the process are not affected.
    ~DebugLog()
    {
        if (m_had)
            setenv("KORVANE_DEBUG_LOG", m_old.c_str(), 1);
        else
            unsetenv("KORVANE_DEBUG_LOG");
        std::filesystem::remove(m_path);
    }
    // Returns what was written since the last call and deletes the file, so that each answer holds
    // only new reports. If nothing was written there is no file, the stream fails to open and the
    // result is an empty string.
    std::string Take()
    {
        std::ifstream in(m_path);
        std::stringstream s;
        s << in.rdbuf();
        in.close();
        std::filesystem::remove(m_path);
        return s.str();
    }

private:
    std::filesystem::path m_path;
    std::string m_old;
    bool m_had = false;
};

TEST(MtxWndModel, AddressesCellsRowByRowAndReportsBadOnesToTheDebugOutput)
{
    CMtxWnd m(5, 4, 0);
    DebugLog log;
    struct Case {
        // The index is row * columns + column: with four columns (2, 3) is 2 * 4 + 3 = 11, and the
        // last cell (4, 3) is 19.
        int row, col, index;
        const char* report;
    } cases[] = {
        {2, 3, 11, ""},
        {0, 0, 0, ""},
        {4, 3, 19, ""},
        {5, 0, -1, "Cell page idx (5, 0) is not valid"},
        {0, 4, -1, "Cell page idx (0, 4) is not valid"},
        {-1, 2, -1, "Cell page idx (-1, 2) is not valid"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.GetCellIndex(c.row, c.col), c.index) << c.row << "," << c.col;
        EXPECT_EQ(log.Take(), c.report) << c.row << "," << c.col;
        EXPECT_EQ(m.GetCell(c.row, c.col) != nullptr, c.index >= 0);
        // GetCell is called with the same bad positions, and whatever it reports is thrown away
        // here so that the next case starts with an empty log.
        log.Take();
    }
    int row = 0, col = 0;
    // The way back from the index: 11 / 4 gives row 2 and the remainder 3 is the column.
    m.GetCellPosition(11, row, col);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(log.Take(), "");
    // Five rows of four cells end at index 19, so 20 is the first one beyond them. Both outputs
    // are set to -1 and do not keep their former values.
    for (int bad : {20, -1}) {
        m.GetCellPosition(bad, row, col);
        EXPECT_EQ(row, -1);
        EXPECT_EQ(col, -1);
        EXPECT_EQ(log.Take(), "Cell index " + std::to_string(bad) + " is not valid");
    }
    EXPECT_EQ(m.GetCell(20), nullptr);
    EXPECT_EQ(m.GetRowCount(), 5);
    EXPECT_EQ(m.GetColCount(), 4);
}

TEST(MtxWndModel, OperationsOnMissingCellsDoNothingAndAnswerTheirFailureValue)
{
    MtxHost host(5, 4);
    CMtxWnd& m = host.m();
    LOGFONTW lf{};
    m.GetDefaultFont()->GetLogFont(&lf);
    // The marked headers' bold font joins the pool when the marking is first
    // painted, which may or may not have happened yet: what counts is that
    // nothing below adds to either pool.
    const int brushes = m.GetBrushPoolSize();
    const int fonts = m.GetFontPoolSize();
    EXPECT_FALSE(m.SetCellText(9, 1, L"x"));
    EXPECT_EQ(m.GetCellTextPtr(9, 1), nullptr);
    wchar_t buf[8] = L"keep";
    EXPECT_EQ(m.GetCellText(9, 1, buf, 8), 0);
    EXPECT_EQ(m.SetCellColor(1, 9, RGB(1, 2, 3)), -1);
    EXPECT_EQ(m.GetCellBrush(1, 9), nullptr);
    EXPECT_EQ(m.GetCellColor(1, 9), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(m.GetCellTextColor(1, 9), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(m.GetCellAlign(1, 9), 0);
    EXPECT_EQ(m.SetCellFont(1, 9, 0), -1);
    // The font description is a valid one from the default font, so the -1 can only come from the
    // missing cell. A font pooled before the cell was looked up would show in the pool size below.
    EXPECT_EQ(m.SetCellFont(1, 9, &lf), -1);
    EXPECT_EQ(m.GetCellFont(1, 9), nullptr);
    EXPECT_EQ(m.GetCellFontHandle(1, 9), nullptr);
    EXPECT_EQ(m.GetBrushPoolSize(), brushes);
    EXPECT_EQ(m.GetFontPoolSize(), fonts);
}

TEST(MtxWndModel, CreationGivesHeadersButtonFaceCentredAndTheBodyWindowColour)
{
    MtxHost host(5, 4);
    CMtxWnd& m = host.m();
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) {
            const bool header = r == 0 || c == 0;
            EXPECT_EQ(m.GetCellColor(r, c), GetSysColor(header ? COLOR_BTNFACE : COLOR_WINDOW)) << r << "," << c;
            EXPECT_EQ(m.GetCellAlign(r, c), header ? 6 : 2) << r << "," << c;
            EXPECT_EQ(m.GetCellTextPtr(r, c), nullptr);
        }
    LOGFONTW lf{};
    ASSERT_NE(m.GetDefaultFont(), nullptr);
    m.GetDefaultFont()->GetLogFont(&lf);
    // 10 points are 10 * 96 / 72 = 13.3 pixels, cut to 13. The minus sign makes it the height of
    // the characters without the internal leading.
    EXPECT_EQ(lf.lfHeight, -13) << "10 points at 96 DPI";
    EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(GetLogFontFaceName(lf), L"ＭＳ Ｐゴシック");
    LOGFONTW bold{};
    host.m().BoldFont()->GetLogFont(&bold);
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    EXPECT_EQ(GetLogFontFaceName(bold), L"ＭＳ Ｐゴシック");

    // The sizes follow the default font's metrics.
    CClientDC dc(&m);
    CFont* old = dc.SelectObject(m.GetDefaultFont());
    TEXTMETRICW tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    EXPECT_EQ(m.GetCellWidth(), 3 * tm.tmMaxCharWidth);
    // The height is one and a half times the font's, in whole pixels: a font height of 17 would
    // give 51 / 2 = 25.
    EXPECT_EQ(m.GetCellHeight(), tm.tmHeight * 3 / 2);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(m.GetCellWidth(c), m.GetCellWidth());
    EXPECT_EQ(host.m().Scroll().m_nVMax, 3) << "rows - 2";
    EXPECT_EQ(host.m().Scroll().m_nHMax, 4);
    EXPECT_EQ(m.GetCurrentRow(), 1);
    EXPECT_EQ(m.GetCurrentCol(), 1);
}

TEST(MtxWndModel, EqualColoursAndFontsShareOnePoolEntry)
{
    MtxHost host(11, 11);
    CMtxWnd& m = host.m();
    int first = -1;
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 10; ++c) {
            const int index = m.SetCellColor(r, c, RGB(10, 200, 30));
            if (first < 0)
                first = index;
            EXPECT_EQ(index, first);
        }
    // Entries 0 and 1 are the button face and window brushes, as the checks below show, so the
    // first colour of the test's own gets index 2.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(m.GetBrushPoolSize(), 3) << "100 cells, one brush";
    EXPECT_EQ(m.GetCellColor(5, 5), RGB(10, 200, 30));
    EXPECT_EQ(m.SetCellColor(1, 1, GetSysColor(COLOR_WINDOW)), 1) << "the pool's own window brush";
    EXPECT_EQ(m.SetCellColor(1, 1, GetSysColor(COLOR_BTNFACE)), 0);
    EXPECT_EQ(m.GetBrushPoolSize(), 3);

    LOGFONTW lf{};
    m.GetDefaultFont()->GetLogFont(&lf);
    EXPECT_EQ(m.SetCellFont(2, 2, &lf), 0) << "the default font is pool entry 0";
    // The marked headers already pooled the bold font.
    const int base = m.GetFontPoolSize();
    LOGFONTW big = lf;
    big.lfHeight = -20;
    // The size of the pool before the call is the index of the entry added next. The second cell
    // with an equal description gets the same index and adds nothing.
    EXPECT_EQ(m.SetCellFont(2, 2, &big), base);
    EXPECT_EQ(m.SetCellFont(3, 3, &big), base);
    CFont caller;
    caller.CreateFontIndirect(&big);
    EXPECT_EQ(m.SetCellFont(4, 4, static_cast<HFONT>(caller)), base) << "a handle goes by its LOGFONT";
    LOGFONTW other = lf;
    SetLogFontFaceName(other, L"MS Gothic");
    EXPECT_EQ(m.SetCellFont(5, 5, &other), base + 1) << "face names differ";
    EXPECT_EQ(m.GetFontPoolSize(), base + 2);

    // Only indexes of pooled fonts are taken.
    EXPECT_EQ(m.SetCellFont(6, 6, base + 1), base + 1);
    // base + 2 is one past the last pooled font. A refused index leaves the cell's font alone, and
    // the answer is the index the cell still has.
    EXPECT_EQ(m.SetCellFont(6, 6, base + 2), base + 1);
    EXPECT_EQ(m.SetCellFont(6, 6, -1), base + 1);
    LOGFONTW got{};
    m.GetCellFont(6, 6)->GetLogFont(&got);
    EXPECT_EQ(GetLogFontFaceName(got), L"MS Gothic");
    EXPECT_EQ(m.GetCellFontHandle(6, 6), static_cast<HFONT>(*m.GetCellFont(6, 6)));
}

TEST(MtxWndModel, CellsKeepTheirOwnCopyOfTheTextAndCopyOutCutToTheBuffer)
{
    CMtxWnd m(3, 3, 0);
    wchar_t source[] = L"ABCDEF";
    ASSERT_TRUE(m.SetCellText(1, 1, source));
    source[0] = L'Z';
    EXPECT_STREQ(m.GetCellTextPtr(1, 1), L"ABCDEF");

    struct Case {
        // The length counts the closing null: 7 is just enough for the six letters, 4 leaves room
        // for three, and 1 holds the null alone. The number returned does not include it.
        int length, copied;
        const wchar_t* text;
    } cases[] = {{10, 6, L"ABCDEF"}, {7, 6, L"ABCDEF"}, {4, 3, L"ABC"}, {1, 0, L""}};
    for (const Case& c : cases) {
        wchar_t buf[16];
        // The whole array is filled with a marker, so that a character written behind the stated
        // length shows even though the array itself has room for it.
        std::fill(std::begin(buf), std::end(buf), L'#');
        EXPECT_EQ(m.GetCellText(1, 1, buf, c.length), c.copied) << c.length;
        EXPECT_STREQ(buf, c.text) << c.length;
        EXPECT_EQ(buf[c.length], L'#') << "nothing written past the buffer";
    }
    wchar_t buf[4] = L"old";
    EXPECT_EQ(m.GetCellText(2, 2, buf, 4), 0) << "a cell without text";
    EXPECT_EQ(m.GetCellTextPtr(2, 2), nullptr);
}

TEST(MtxWndModel, RenumRowNumbersAddedRowsAndMarksTheLastOne)
{
    struct Case {
        // With 5 the star goes to a last row whose number leaves a remainder of 1: 21 does and 20
        // does not. With 1 row 12 is starred as well, 0 gives no star, and -1 gives the bare
        // number without padding.
        int interval, rows;
        const wchar_t* last;  // header of the last row
    } cases[] = {
        {-1, 20, L"19"},
        {5, 22, L"*    21 "},  // 21 mod 5 = 1
        {5, 21, L"     20 "},
        {1, 13, L"*    12 "},
        {0, 13, L"     12 "},
    };
    for (const Case& c : cases) {
        MtxHost host(10, 4);
        CMtxWnd& m = host.m();
        // One alignment for each of the four columns. The rows added later must take theirs from
        // here, which the checks on columns 0, 1 and 3 show.
        m.m_pColAlign = {6, 0, 2, 6};
        m.m_nMarkInterval = c.interval;
        m.RenumRow(3);  // fewer first, so the grown rows start below the owner's
        // Row 2 is selected only so that the next RenumRow has a selection to drop.
        m.RedrawRow(2, 1);
        ASSERT_TRUE(m.RenumRow(c.rows)) << c.rows;
        EXPECT_EQ(m.GetRowCount(), c.rows);
        EXPECT_EQ(host.Text(c.rows - 1, 0), c.last);
        for (int r = 3; r < c.rows - 1; ++r)
            EXPECT_EQ(host.Text(r, 0), std::to_wstring(r));
        EXPECT_EQ(m.GetCellColor(c.rows - 1, 0), GetSysColor(COLOR_BTNFACE));
        EXPECT_EQ(m.GetCellColor(c.rows - 1, 1), GetSysColor(COLOR_WINDOW));
        EXPECT_EQ(m.GetCellAlign(c.rows - 1, 0), 6);
        EXPECT_EQ(m.GetCellAlign(c.rows - 1, 1), 0);
        EXPECT_EQ(m.GetCellAlign(c.rows - 1, 3), 6);
        EXPECT_EQ(m.GetSelectedRowNum(), 0) << "the row selection starts afresh";
        // After RenumRow the vertical range ends at the row count itself, whereas creation sets it
        // to rows - 2.
        EXPECT_EQ(host.m().Scroll().m_nVMax, c.rows);
    }
}

TEST(MtxWndModel, RenumRowRefusesZeroAndTheSameCountAndShrinksSafely)
{
    MtxHost host(10, 4);
    CMtxWnd& m = host.m();
    m.SetCellText(9, 1, L"last");
    EXPECT_FALSE(m.RenumRow(0));
    EXPECT_FALSE(m.RenumRow(10));
    EXPECT_FALSE(m.RenumRow(-3));
    EXPECT_EQ(m.GetRowCount(), 10);
    EXPECT_EQ(host.Text(9, 1), L"last");

    // The active cell is placed in a row that the next call removes, so the position has to be
    // corrected along with the cut.
    host.m().SetCurrent(8, 2);
    ASSERT_TRUE(m.RenumRow(4));
    EXPECT_EQ(m.GetRowCount(), 4);
    EXPECT_EQ(m.GetCell(9, 1), nullptr);
    EXPECT_LT(m.GetCurrentRow(), 4) << "the active cell stays inside the matrix";
    EXPECT_EQ(host.m().Scroll().m_nVMax, 4);
    m.Invalidate();
    host.Settle();  // painting and keys after the cut touch no dropped row
    // The exact row after the cut is left open above. One step and one page down from any body row
    // end in row 3, the last one left.
    host.Key(VK_DOWN);
    host.Key(VK_NEXT);
    EXPECT_EQ(m.GetCurrentRow(), 3);
}

TEST(MtxWndModel, LastRowCountsTextsFromColumnOneAndClearingKeepsHeaders)
{
    CMtxWnd m(6, 4, 0);
    EXPECT_EQ(m.GetLastRow(), -1);
    m.SetCellText(4, 0, L"4");
    EXPECT_EQ(m.GetLastRow(), -1) << "the row header does not count";
    m.SetCellText(0, 2, L"COM");
    // Row 0 counts like the others as long as the text is in column 1 or further right, so a
    // column title alone gives 0, and -1 is left for a matrix without such texts.
    EXPECT_EQ(m.GetLastRow(), 0);
    m.SetCellText(3, 3, L"x");
    m.SetCellText(5, 1, L"");
    EXPECT_EQ(m.GetLastRow(), 3) << "an empty text does not count";
    // The body cell ends up with an empty text and not without one, while row 0 and column 0 keep
    // theirs. The title in (0, 2) is why the last row is then 0 and not -1.
    m.AllCellClear();
    EXPECT_EQ(m.GetLastRow(), 0);
    EXPECT_STREQ(m.GetCellTextPtr(3, 3), L"");
    EXPECT_STREQ(m.GetCellTextPtr(4, 0), L"4");
    EXPECT_STREQ(m.GetCellTextPtr(0, 2), L"COM");
}

}  // namespace
