/*
 * Checks the mapping between page coordinates and grid cells, and the reference texts made from
 * it. A point is first turned into a row and column, and these become a letter label, a number
 * pair or the output of a format string; a reference area supplied by the application shell takes
 * the place of the grid labels. The shell and the project bar settings are process-wide, so the
 * tests that change them set them back.
 */
#include "common/AppShell.h"
#include "common/PageGrid.h"
#include "common/ReferenceFormat.h"
#include "common/TrailingNumber.h"

#include "outside/entcore/ElecLine.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/RefArea.h"
#include "platform/core/ResourceTable.h"
#include "uitools/DoublePoint.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A4 horizontal, origin (100, 150), 10 rows of 150, 20 columns of 100.
CPageInfo LadderPage()
{
    // The paper is 2970 by 2100 and y grows upwards while rows count downwards. The grid therefore
    // runs from y 1950 (2100 less 150) down to 450, and from x 100 to 2100.
    CPageInfo page;
    page.paperKind = 1;
    page.pageKind = 1;
    page.gridOriginX = 100;
    page.gridOriginY = 150;
    page.rowCount = 10;
    page.rowPitch = 150;
    page.columnCount = 20;
    page.columnPitch = 100;
    return page;
}

TEST(PageGrid, PaperSizesFallBackToA3Vertical)
{
    const struct {
        int kind, w, h;
    } cases[] = {{0, 2100, 2970}, {1, 2970, 2100}, {2, 2970, 4200}, {3, 4200, 2970}, {4, 5940, 4200},
                 {5, 8400, 5940}, {6, 11880, 8400}, {99, 2970, 4200}, {-1, 2970, 4200}};
    for (const auto& c : cases) {
        int size[2];
        GetPaperSize(c.kind, size);
        EXPECT_EQ(size[0], c.w);
        EXPECT_EQ(size[1], c.h);
    }
}

TEST(PageGrid, CellsAndPointsRoundTrip)
{
    const CPageInfo page = LadderPage();
    CDoublePoint p;
    ASSERT_EQ(GetPageCellPoint(page, 0, 0, p), 1);
    EXPECT_DOUBLE_EQ(p.x, 100);
    EXPECT_DOUBLE_EQ(p.y, 1950);

    const struct {
        double x, y;
        int result;
        WORD row, column;
    } cases[] = {
        {100, 1950, 0, 0, 0},
        {99.999995, 1950, 0, 0, 0},   // rounded to 5 decimals first
        {99, 1950, -1, 0, 0},
        {100, 1950 - 1500, -1, 0, 0}, // the bottom edge of the last row is outside
        {1500, 1000, 0, 6, 14},
        {2099.9, 451, 0, 9, 19},
    };
    for (const auto& c : cases) {
        // Copies, because the call writes the rounded coordinates back into its arguments, as
        // checked after the loop.
        double x = c.x, y = c.y;
        WORD row = 77, column = 77;
        EXPECT_EQ(GetPageCellAtPoint(page, x, y, row, column), c.result) << c.x << "," << c.y;
        if (c.result == 0) {
            EXPECT_EQ(row, c.row);
            EXPECT_EQ(column, c.column);
        }
    }
    double x = 99.999995, y = 1950;
    WORD row, column;
    GetPageCellAtPoint(page, x, y, row, column);
    EXPECT_DOUBLE_EQ(x, 100.0);
}

TEST(PageGrid, ExchangedAndTwoColumnLayouts)
{
    CPageInfo page = LadderPage();
    page.gridLayout = 1;
    CDoublePoint p;
    // In layout 1 rows advance along x and columns down y, so row 3 lies at x 400 and column 2 at
    // y 1650.
    GetPageCellPoint(page, 3, 2, p);  // row and column exchanged
    EXPECT_DOUBLE_EQ(p.x, 100 + 3 * 100);
    EXPECT_DOUBLE_EQ(p.y, 1950 - 2 * 150);
    double x = p.x, y = p.y;
    WORD row, column;
    ASSERT_EQ(GetPageCellAtPoint(page, x, y, row, column), 0);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 2);

    page = LadderPage();
    page.gridLayout = 2;
    page.rowCount = 20;
    page.leftRows = 10;
    page.rightOffset = 2000;
    // In layout 2 rows from leftRows on go into a second block, rightOffset further right. Row 12
    // is row 2 of that block: x is 100 + 2000, y is 1950 - 300.
    GetPageCellPoint(page, 12, 0, p);
    EXPECT_DOUBLE_EQ(p.x, 2100);
    EXPECT_DOUBLE_EQ(p.y, 1950 - 2 * 150);
    x = p.x;
    y = p.y;
    ASSERT_EQ(GetPageCellAtPoint(page, x, y, row, column), 0);
    EXPECT_EQ(row, 12);
}

TEST(PageGrid, PagesWithoutAGridOrWithZeroPitchesHaveNoCells)
{
    const struct {
        WORD pageKind, rowCount, rowPitch, columnPitch;
    } cases[] = {{7, 10, 150, 100}, {1, 0, 150, 100}, {1, 10, 0, 100}, {1, 10, 150, 0}};
    for (const auto& c : cases) {
        CPageInfo page = LadderPage();
        page.pageKind = c.pageKind;
        page.rowCount = c.rowCount;
        page.rowPitch = c.rowPitch;
        page.columnPitch = c.columnPitch;
        CDoublePoint p;
        EXPECT_EQ(GetPageCellPoint(page, 0, 0, p), 0);
        // On the intact page this point lies in row 6, column 4, so the refusal comes from the
        // spoiled field alone.
        double x = 500, y = 1000;
        WORD row, column;
        EXPECT_EQ(GetPageCellAtPoint(page, x, y, row, column), -1);
        CString text = L"unchanged";
        EXPECT_EQ(MakePointReferenceText(page, x, y, row, column, text, FALSE, FALSE), -1);
        EXPECT_STREQ(text, L"unchanged");
    }
}

TEST(PageGrid, LettersSkipAndLabelsFollowTheGrid)
{
    EXPECT_EQ(NthLetterSkipping(L'A', 8, L"I"), L'J');
    EXPECT_EQ(NthLetterSkipping(L'A', 13, L"IO"), L'P');
    EXPECT_EQ(NthLetterSkipping(L'A', 0, L""), L'A');
    EXPECT_EQ(NthLetterSkipping(L'I', 0, L"I"), L'J');

    CPageInfo page = LadderPage();
    page.labelStart[0] = L'A';
    // One unit below the line where row 2 begins, so the point is clearly inside that row: A plus
    // 2 gives C.
    double x = 500, y = 1950 - 2 * 150 - 1;  // row 2
    WORD row, column;
    CString text;
    ASSERT_EQ(MakePointReferenceText(page, x, y, row, column, text, FALSE, FALSE), 1);
    EXPECT_STREQ(text, L"C");

    page.labelNumeric[0] = 1;
    text.Empty();
    EXPECT_EQ(MakePointReferenceText(page, x, y, row, column, text, FALSE, FALSE), 0);
    EXPECT_EQ(row, L'A' + 2);  // the label start counts into the row
}

// A format whose reference area labels 30 columns with capital letters.
class AreaShell : public CAppShell {
public:
    // Hands out a copy on each call, so a test can change m_area between two calls and see the
    // effect at once.
    bool GetPageRefArea(const CPageInfo&, CRefArea& area, const CObject*) const override
    {
        area = m_area;
        return true;
    }
    CRefArea m_area;
};

TEST(PageGrid, AReferenceAreaLabelsBeforeTheGrid)
{
    AreaShell shell;
    shell.m_area.columnsOn = 1;
    shell.m_area.columnCount = 30;
    shell.m_area.columnLabelKind = 1;
    shell.m_area.columnFirstLetter = L'A';
    shell.m_area.rowsOn = 1;
    shell.m_area.rowCount = 0;  // no rows to divide by: only columns label
    // 3000 wide with 30 columns makes each column 100 wide.
    shell.m_area.rect = CDoubleRect(0, 0, 3000, 2100);
    shell.m_area.areaOnly = 1;
    // The registered pointer refers to a local object and has to be taken back before the test
    // returns. The checks below are EXPECTs, so the reset on the last line is reached even when
    // one fails.
    KvSetAppShell(&shell);

    CPageInfo page = LadderPage();
    page.m_strFormatName = L"FORM";
    WORD row, column;
    CString text;
    double x = 2950, y = 100;  // column 29
    EXPECT_EQ(MakePointReferenceText(page, x, y, row, column, text, FALSE, FALSE), 1);
    // Column 29 counted from A would run past the alphabet; the label stops at Z.
    EXPECT_STREQ(text, L"Z");
    x = 150;
    EXPECT_EQ(MakePointReferenceText(page, x, y, row, column, text, FALSE, FALSE), 1);
    EXPECT_STREQ(text, L"B");

    // Kind 0 labels with numbers: x 150 is column 1, the first number 1 makes it 2, and three
    // padded digits give 002.
    shell.m_area.columnLabelKind = 0;
    shell.m_area.columnFirstNumber = 1;
    shell.m_area.columnZeroPad = 1;
    shell.m_area.columnDigits = 3;
    EXPECT_EQ(MakePointReferenceText(page, x, y, row, column, text, FALSE, FALSE), 1);
    EXPECT_STREQ(text, L"002");
    KvSetAppShell(nullptr);
}

TEST(PageGrid, RowLineTestsAndPowerLines)
{
    const CPageInfo page = LadderPage();
    // The line between rows 0 and 1 is at 1950 - 150 = 1800; a point one unit higher is already
    // off it.
    EXPECT_EQ(IsPointOnRowLine(page, CDoublePoint(700, 1800), 1), 1);
    EXPECT_EQ(IsPointOnRowLine(page, CDoublePoint(700, 1801), 1), 0);
    // With a reach of 10 the point at 1790 still belongs to the line at 1800, while 1780 is too
    // far below.
    EXPECT_EQ(IsRowLineAtOrBeyond(page, CDoublePoint(0, 1790), 0, 10, 1), 1);
    EXPECT_EQ(IsRowLineAtOrBeyond(page, CDoublePoint(0, 1780), 0, 10, 1), 0);
    // y 1700 is in row 1, inside the band, and y 1000 in row 6, outside it.
    EXPECT_EQ(IsPointInRowBand(CDoublePoint(500, 1700), page, 1, 3), 1);
    EXPECT_EQ(IsPointInRowBand(CDoublePoint(500, 1000), page, 1, 3), 0);

    // The new line belongs to the caller. Its arguments are x, the start y and the end y, here the
    // full height of the grid.
    std::unique_ptr<CElecLine> line(NewPowerLine(100, 1950, 450));
    EXPECT_DOUBLE_EQ(line->m_ptStart.y, 1950);
    EXPECT_DOUBLE_EQ(line->m_ptEnd.y, 450);
    EXPECT_EQ(line->m_nLineKind, 0);
}

TEST(PageGrid, StatusReferencesNameSheetOrPage)
{
    CPageInfo page = LadderPage();
    page.labelNumeric[0] = 1;
    // The point is in row 2, column 4. Numeric labels give the pair 2/4, while a starting letter A
    // gives C instead.
    EXPECT_STREQ(MakePointStatusReference(page, 5, CDoublePoint(500, 1950 - 301)), L"2/4");
    page.labelNumeric[0] = 0;
    page.labelStart[0] = L'A';
    EXPECT_STREQ(MakePointStatusReference(page, 5, CDoublePoint(500, 1950 - 301)), L"C");
    // A point outside the grid gives 0/0, even though letter labels are switched on.
    EXPECT_STREQ(MakePointStatusReference(page, 5, CDoublePoint(0, 0)), L"0/0");
}

TEST(ReferenceFormat, DirectivesExpandOrStopTheText)
{
    const struct {
        const wchar_t* format;
        const wchar_t* result;
    } cases[] = {
        {L"%03p%02r%02c", L"0050312"}, {L"P%p-%r", L"P5-3"},   {L"%12p", L"        5"},
        {L"ABC", L""},                 {L"%p%xB", L"5"},       {L"A%xB%p", L""},
        {L"%0p/%C", L"5/12"},          {L"%P%", L"5"},          {L"%%", L""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(FormatReferenceNumbers(c.format, 5, 3, 12), c.result) << CStringA(c.format).GetString();

    // A given sheet text takes the place of the page number and ignores the padding asked for; the
    // other text does the same for the row. A column of -1 leaves %c out.
    EXPECT_STREQ(FormatReferenceText(L"%03p/%r", 5, 3, L"SHEET", L"", 12), L"SHEET/3");
    EXPECT_STREQ(FormatReferenceText(L"%p%c", 5, 3, L"", L"", -1), L"5");
    EXPECT_STREQ(FormatReferenceText(L"%r", 5, 3, L"", L"K", 0), L"K");
}

TEST(ReferenceFormat, ProjectTreeTextsIconsAndPaperNames)
{
    CPageInfo page;
    page.m_strDeviceCode = L"A1";
    page.m_strPageName = L"Motor";
    // The blank that separates the page name from the sheet name stays even when the sheet name is
    // empty.
    EXPECT_STREQ(MakeProjectPageItemText(12, page, nullptr), L"12.[A1] Motor ");
    page.m_strDeviceCode.Empty();
    TheProjectBarSettings().pageString2 = 7;
    page.m_strSheetName = L"S1";
    EXPECT_STREQ(MakeProjectPageItemText(3, page, nullptr), L"3.Motor S1");
    TheProjectBarSettings().pageString2 = 0;

    KvSetApplicationModule(L"KorvaneG");
    EXPECT_EQ(CoilRefKindToCode(0), 4);
    EXPECT_EQ(CoilRefKindToCode(1), 7);
    EXPECT_EQ(CoilRefKindToCode(9), 11);
    // Kinds on either side of the known range, 10 and -1, share the code 3.
    EXPECT_EQ(CoilRefKindToCode(10), 3);
    EXPECT_EQ(CoilRefKindToCode(-1), 3);
    EXPECT_FALSE(GetPaperSizeName(0).IsEmpty());
    // An unknown kind has no name, whereas GetPaperSize answers an unknown kind with the A3 size.
    EXPECT_TRUE(GetPaperSizeName(7).IsEmpty());
}

}  // namespace
