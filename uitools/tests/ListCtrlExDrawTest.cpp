// Owner drawing of the report list's rows: the highlight rectangle of each
// type, the row marks, grey rows and the border lines.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/RecordingDC.h"
#include "uitools/tests/ListFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Calls DrawItem directly with a hand-filled DRAWITEMSTRUCT and returns what the recording DC
// noted, so no painting on screen is needed. itemState stays 0 from the empty initializer; a test
// that wants a selected row must therefore set that state on the list before calling this.
std::vector<GdiCall> DrawRow(CListCtrlEx& list, int row, COLORREF given = ::GetSysColor(COLOR_WINDOWTEXT))
{
    CRecordingDC dc;
    dc.SetTextColor(given);  // as the list hands the row over
    CRect bounds;
    list.GetItemRect(row, &bounds, LVIR_BOUNDS);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTVIEW;
    dis.itemID = static_cast<UINT>(row);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = bounds;
    // The same word has two readings in these tests: a group word when m_bGroupMarks is set, a
    // RowRecord pointer when m_bRecordData is set.
    dis.itemData = list.GetItemData(row);
    list.DrawItem(&dis);
    return dc.GetCalls();
}

// Packs a row's item data: the flag in bit 0, the key from bit 1 and the number from bit 16.
// GroupWord(1, 3, 2) gives 1 | 6 | 0x20000 = 0x20007. A key must stay below 32768, or its top bits
// would run into the number.
DWORD_PTR GroupWord(int flag, int key, int number)
{
    return static_cast<DWORD_PTR>(flag | (key << 1) | (number << 16));
}

TEST(ListCtrlExDraw, RowMarksColourTheHighlightRectangle)
{
    struct Case {
        DWORD_PTR data;
        COLORREF fill;
    };
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    // The row drawn is row 0 in all four cases, against the list's key 3. The words are 0x10006,
    // 0x10009, 0x20007 and 0x10007: the first lacks the flag, the second has another key, the
    // third another number, and the last agrees in all three.
    const Case cases[] = {
        {GroupWord(0, 3, 1), RGB(255, 192, 192)},  // no group: pink
        {GroupWord(1, 4, 1), RGB(255, 192, 0)},    // another group: orange
        {GroupWord(1, 3, 2), RGB(0, 255, 255)},    // this group, other place: cyan
        {GroupWord(1, 3, 1), window},              // in its place: no mark
    };
    for (const Case& c : cases) {
        ListFixture<> f;
        f.list.SetHighlightType(1);
        f.list.m_bGroupMarks = TRUE;
        f.list.m_nGroupKey = 3;
        f.Add({L"row", L"b", L"c"}, c.data);
        const auto calls = DrawRow(f.list, 0);
        ASSERT_FALSE(calls.empty());
        // The first FillRect is taken as the mark; later fills are not looked at.
        const auto fill = std::find_if(calls.begin(), calls.end(), [](const GdiCall& g) { return g.name == "FillRect"; });
        ASSERT_NE(fill, calls.end());
        EXPECT_EQ(fill->brush.lbColor, c.fill) << std::hex << c.data;
        // Texts stand on the mark: an opaque text box is the mark's colour.
        int texts = 0;
        for (const GdiCall& g : calls)
            if (!g.text.empty() && !g.nested && (g.name == "DrawText" || g.name == "ExtTextOut" || g.name == "TextOut")) {
                ++texts;
                // GDI paints the background colour behind a text only in OPAQUE mode, so in
                // transparent mode the colour does not matter and is not checked.
                if (g.bkMode == OPAQUE) {
                    EXPECT_EQ(g.bkColor, c.fill) << std::hex << c.data << " " << g.name;
                }
            }
        // Without this count the loop above would also pass when no text was drawn.
        EXPECT_GT(texts, 0);
    }
}

// Two columns of 100 in a list 360 wide leave free space to the right of the cells. The right
// edges of label, row and client area are then three different values, and a highlight of the
// wrong type cannot pass by chance.
TEST(ListCtrlExDraw, TheHighlightTypeSetsTheWidthOfASelectedRow)
{
    for (const int type : {0, 1, 2}) {
        ListFixture<> f(2);
        f.list.SetHighlightType(type);
        f.Add({L"row", L"b"});
        f.list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        const auto calls = DrawRow(f.list, 0);
        const auto fill = std::find_if(calls.begin(), calls.end(), [](const GdiCall& g) { return g.name == "FillRect"; });
        ASSERT_NE(fill, calls.end());
        EXPECT_EQ(fill->brush.lbColor, ::GetSysColor(COLOR_HIGHLIGHT)) << type;
        CRect label;
        CRect bounds;
        CRect client;
        f.list.GetItemRect(0, &label, LVIR_LABEL);
        f.list.GetItemRect(0, &bounds, LVIR_BOUNDS);
        f.list.GetClientRect(&client);
        const int right = fill->Arg(2);
        if (type == 0)
            EXPECT_LT(right, label.right);
        else if (type == 1)
            EXPECT_EQ(right, bounds.right);
        else
            EXPECT_EQ(right, client.right);
    }
}

TEST(ListCtrlExDraw, BorderAndSeparatorLinesAndGreyRows)
{
    ListFixture<> f(4);
    f.list.SetHighlightType(1);
    f.list.EnableHoriBorderLine(TRUE);
    f.list.EnableVertBorderLine(TRUE);
    f.list.m_bSepLines = TRUE;
    CArray<int, int> sepRows;
    sepRows.Add(1);
    // The list gets the address, not a copy, so the array has to stay alive while rows are drawn.
    // The same holds for the grey record below, whose address becomes the row's item data.
    f.list.m_pSepRows = &sepRows;
    f.list.m_bRecordData = TRUE;
    CListCtrlEx::RowRecord grey{TRUE};
    f.Add({L"r0", L"b", L"c", L"d"}, reinterpret_cast<DWORD_PTR>(&grey));
    // Added with item data 0, so with m_bRecordData set this row has a null record and must still
    // be drawn, as an ordinary row without grey text.
    f.Add({L"r1", L"b", L"c", L"d"});
    for (int row = 0; row < 2; ++row) {
        const auto calls = DrawRow(f.list, row);
        int lines = 0;
        for (const GdiCall& c : calls)
            lines += c.name == "LineTo" ? 1 : 0;
        // A lower limit of 10 lines, so additional lines do not fail the test.
        EXPECT_GE(lines, 1 + 4 + 1 + 4) << row;  // border row line, 4 columns, separator, 4 grey columns
        bool greyText = false;
        for (const GdiCall& c : calls)
            greyText = greyText || (c.name.find("Text") != std::string::npos && c.textColor == ::GetSysColor(COLOR_GRAYTEXT));
        EXPECT_EQ(greyText, row == 0) << row;
    }
}

TEST(ListCtrlExDraw, TextColourTheListChoseForTheRowAndReadableCellsBesideTheHighlight)
{
    // The list hands the colour its custom drawing chose for the row (the
    // highlight text for a selected one); cells outside a type-0 highlight
    // stand on the window colour.
    const COLORREF orange = RGB(220, 70, 40);
    const COLORREF highlightText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    const COLORREF windowText = ::GetSysColor(COLOR_WINDOWTEXT);
    struct Case {
        int type;
        bool selected;
        COLORREF given;
        COLORREF first;
        COLORREF cell;
    };
    // Only the third case expects two colours in one row: the type-0 highlight ends within the
    // first column, so the second cell would be highlight text on the window colour if it kept the
    // given colour.
    const Case cases[] = {
        {0, false, orange, orange, orange},
        {1, false, orange, orange, orange},
        {0, true, highlightText, highlightText, windowText},
        {1, true, highlightText, highlightText, highlightText},
    };
    for (const Case& c : cases) {
        ListFixture<> f(2);
        f.list.SetHighlightType(c.type);
        f.Add({L"first", L"cell"});
        if (c.selected)
            f.list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        // The given colour reaches DrawItem through the text colour already set in the DC;
        // DRAWITEMSTRUCT has no field for it.
        const auto calls = DrawRow(f.list, 0, c.given);
        for (const auto& [text, colour] : {std::pair{L"first", c.first}, std::pair{L"cell", c.cell}}) {
            const auto it = std::find_if(calls.begin(), calls.end(), [&](const GdiCall& g) {
                return !g.nested && g.text == text;
            });
            ASSERT_NE(it, calls.end()) << c.type << c.selected;
            EXPECT_EQ(it->textColor, colour) << c.type << " selected " << c.selected;
        }
    }
}

}  // namespace
