// The page combo of the page bar and of the page-kind slots, and the page
// number box.

#include "document/MemPageInfo.h"
#include "document/PageComboBox.h"
#include "document/PageInput.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"

#include "document/tests/PagesFixture.h"
#include "document/tests/ResourceScope.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives a page combo created as a child of a fixture host window and checks its texts, item data
// and drawing for two fillings: a document's page table and the fixed list of page kinds. A test
// builds a table of entries, hands its list to FillPages and reads the rows back through Texts and
// Data. A simulated choice goes to the host as CBN_SELCHANGE and ends up in main.shownPages or in
// host.kindChanges, depending on the filling. The last test covers the page number box, whose
// Enter key also ends in main.shownPages.
constexpr DWORD kPageComboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
constexpr UINT kPageComboId = 1791;

// Owns its entries: CObList frees only its own nodes, so the destructor deletes the objects. Tests
// keep the table as a local, so the entries are gone before TearDown destroys the combo.
struct PageComboTable {
    CObList list;
    ~PageComboTable()
    {
        while (!list.IsEmpty())
            delete static_cast<CMemPageInfo*>(list.RemoveHead());
    }
    CMemPageInfo& Add(const CPageInfo& info, bool valid = true)
    {
        auto* e = new CMemPageInfo;
        e->m_PageInfo = info;
        e->m_bValid = valid ? 1 : 0;
        list.AddTail(e);
        return *e;
    }
};

// Members are destroyed in reverse order, so the resources and the host outlive the combo.
class PageComboTest : public ::testing::Test {
protected:
    ResourceScope resources;
    CPagesMainWindow main;
    CPagesHost host;
    CPageComboBox combo;

    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running on a combo without a window.
        // The height of 300 includes the dropped list.
        ASSERT_TRUE(combo.Create(kPageComboStyle, RECT{0, 0, 200, 300}, &host, kPageComboId));
        combo.InitControl();
    }
    void TearDown() override { combo.DestroyWindow(); }
    std::vector<CString> Texts() const
    {
        std::vector<CString> out;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString t;
            combo.GetLBText(i, t);
            out.push_back(t);
        }
        return out;
    }
    std::vector<DWORD_PTR> Data() const
    {
        std::vector<DWORD_PTR> out;
        for (int i = 0; i < combo.GetCount(); ++i)
            out.push_back(combo.GetItemData(i));
        return out;
    }
    // SetCurSel sends no notification, so the WM_COMMAND a user's choice would cause is sent by
    // hand.
    void UserSelects(int index)
    {
        combo.SetCurSel(index);
        host.SendMessage(WM_COMMAND, MAKEWPARAM(kPageComboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.m_hWnd));
        CScriptedUser::Pump();
    }
};

TEST_F(PageComboTest, ListsThePagesWithTheirPictures)
{
    PageComboTable table;
    table.Add(PagesRecord(L"Power", L"", 0));
    table.Add(PagesRecord(L"Motor", L"=M1", 1));
    // An entry that is not valid keeps its place as "3.Empty" with data 20, so the pages after it
    // keep their numbers.
    table.Add(PagesRecord(L"gone"), false);
    CPageInfo markedA = PagesRecord(L"A", L"", 3);
    markedA.m_bMarkerA = 1;
    table.Add(markedA);
    CPageInfo markedB = PagesRecord(L"B", L"", 3);
    markedB.m_bMarkerA = 1;
    markedB.m_bMarking = 1;
    table.Add(markedB);

    combo.FillPages(L"C:\\D\\one.pdn", &table.list, FALSE);
    EXPECT_EQ(Texts(), (std::vector<CString>{L"1.Power", L"2.[=M1] Motor", L"3.Empty", L"4.A", L"5.B"}));
    // The data picks the picture: the plain kind for pages 1 and 2, 10 + 3 = 13 for kind 3 with
    // marker A, and 21 once m_bMarking is set as well.
    EXPECT_EQ(Data(), (std::vector<DWORD_PTR>{0, 1, 20, 13, 21}));

    // The same document (case ignored) is not listed again unless forced.
    PageComboTable other;
    // One page against five, so the count alone tells whether the combo was filled again.
    other.Add(PagesRecord(L"Only"));
    combo.FillPages(L"c:\\d\\ONE.PDN", &other.list, FALSE);
    EXPECT_EQ(combo.GetCount(), 5);
    combo.FillPages(L"c:\\d\\ONE.PDN", &other.list, TRUE);
    EXPECT_EQ(Texts(), (std::vector<CString>{L"1.Only"}));

    // An empty table leaves an empty combo with nothing selected.
    PageComboTable none;
    combo.FillPages(L"C:\\D\\two.pdn", &none.list, FALSE);
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.GetCurSel(), -1);
}

TEST_F(PageComboTest, UpdatingOnePageDropsItsDeviceCodeAndKeepsTheSelection)
{
    PageComboTable table;
    table.Add(PagesRecord(L"One", L"=A", 0));
    table.Add(PagesRecord(L"Two", L"=B", 0));
    table.Add(PagesRecord(L"Three", L"=C", 0));
    combo.FillPages(L"x.pdn", &table.list, FALSE);
    combo.SetCurSel(1);

    CPageInfo changed = PagesRecord(L"Second", L"=B", 2);
    changed.m_bMarkerA = 1;
    // The page number counts from 1, so page 2 is index 1. Its data becomes 12, from marker A and
    // kind 2, while the neighbours keep their device codes.
    combo.UpdatePageItem(2, changed);
    EXPECT_EQ(Texts(), (std::vector<CString>{L"1.[=A] One", L"2.Second", L"3.[=C] Three"}));
    EXPECT_EQ(Data(), (std::vector<DWORD_PTR>{0, 12, 0}));
    EXPECT_EQ(combo.GetCurSel(), 1);

    // Updating a page other than the selected one must not move the selection.
    combo.UpdatePageItem(3, PagesRecord(L"Third"));
    EXPECT_EQ(combo.GetCurSel(), 1);
    combo.UpdatePageItem(9, PagesRecord(L"none"));   // no such page
    EXPECT_EQ(combo.GetCount(), 3);
}

TEST_F(PageComboTest, ChoosingAPageAsksTheMainWindowToShowIt)
{
    PageComboTable table;
    for (const wchar_t* n : {L"a", L"b", L"c"})
        table.Add(PagesRecord(n));
    combo.FillPages(L"x.pdn", &table.list, FALSE);
    // Index 2 is asked for as page 3: the request carries the page number, not the index.
    UserSelects(2);
    EXPECT_EQ(main.shownPages, (std::vector<WPARAM>{3}));
    EXPECT_TRUE(host.kindChanges.empty());
}

TEST_F(PageComboTest, PageKindModeOffersTheKindsAndTellsTheParent)
{
    combo.FillPageKinds();
    EXPECT_TRUE(combo.IsPageKindMode());
    EXPECT_EQ(Texts(), (std::vector<CString>{L"With No Setting", L"Hard Circuit", L"Soft Circuit", L"Link Circuit",
                                             L"Input Circuit", L"Output Circuit", L"Input / Output Circuit",
                                             L"Other Circuits", L"Drafting"}));
    EXPECT_EQ(Data(), (std::vector<DWORD_PTR>{20, 0, 1, 2, 3, 4, 5, 6, 7}));
    // Index 4 is "Input Circuit" with item data 3. The parent is told 4, so it gets the index and
    // not the data.
    UserSelects(4);
    ASSERT_EQ(host.kindChanges.size(), 1u);
    EXPECT_EQ(host.kindChanges[0].first, kPageComboId);
    EXPECT_EQ(host.kindChanges[0].second, 4);
    EXPECT_TRUE(main.shownPages.empty());
}

TEST_F(PageComboTest, DrawsPictureAndTextWhereTheItemIs)
{
    combo.FillPageKinds();
    // The text starts 21 to the right of the item's left edge: 0 + 21 = 21 and 3 + 21 = 24. In the
    // list it sits 1 below the top (16 + 1 = 17), but in the selection field with top 2 it is at
    // 1.
    struct Case {
        RECT item;
        UINT state;
        int textX;
        int textY;
        COLORREF fill;
    } cases[] = {
        {{0, 16, 180, 32}, 0, 21, 17, RGB(255, 255, 255)},                                   // in the list
        {{3, 2, 180, 20}, 0, 24, 1, RGB(255, 255, 255)},                                     // the selection field
        {{0, 0, 180, 16}, ODS_SELECTED, 21, 1, GetSysColor(COLOR_HIGHLIGHT)},
    };
    for (const Case& k : cases) {
        // A new recorder for each case, so texts[0] and fills[0] belong to this drawing alone.
        CRecordingDC dc;
        dc.SetBkColor(RGB(255, 255, 255));
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        // DrawItem is called directly, so the ID and data must agree by hand: row 1 is "Hard
        // Circuit", whose data is 0.
        dis.itemID = 1;
        dis.itemState = k.state;
        dis.itemData = 0;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = k.item;
        combo.DrawItem(&dis);
        const auto texts = dc.GetCalls("ExtTextOut");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, L"Hard Circuit");
        EXPECT_EQ(texts[0].Arg(0), k.textX);
        EXPECT_EQ(texts[0].Arg(1), k.textY);
        const auto fills = dc.GetCalls("FillSolidRect");
        ASSERT_FALSE(fills.empty());
        EXPECT_EQ(static_cast<COLORREF>(fills[0].Arg(4)), k.fill);
    }
    CRecordingDC none;
    DRAWITEMSTRUCT dis{};
    // Windows passes item ID -1 when the combo has no item to draw; no call at all may reach the
    // DC.
    dis.itemID = static_cast<UINT>(-1);
    dis.hDC = none.GetSafeHdc();
    combo.DrawItem(&dis);
    EXPECT_TRUE(none.GetCalls().empty());

    // The picture itself, its green mask left out.
    CClientDC screen(&host);
    CDC mem;
    CBitmap bmp;
    mem.CreateCompatibleDC(&screen);
    // Compatible with the screen, not with mem: a new memory DC holds a monochrome bitmap, and the
    // colours compared below would be lost.
    bmp.CreateCompatibleBitmap(&screen, 180, 16);
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 180, 16, RGB(255, 255, 255));
    mem.SetBkColor(RGB(255, 255, 255));
    DRAWITEMSTRUCT real{};
    real.CtlType = ODT_COMBOBOX;
    real.itemID = 1;
    real.itemData = 0;   // hard circuit
    real.hDC = mem.GetSafeHdc();
    real.rcItem = RECT{0, 0, 180, 16};
    combo.DrawItem(&real);
    // The first point lies in the coloured part of the picture, the second in the masked part,
    // where the white background must remain.
    EXPECT_EQ(mem.GetPixel(8, 4), RGB(200, 40, 40));
    EXPECT_EQ(mem.GetPixel(1, 0), RGB(255, 255, 255));
    // The item ID stays 1, so the new colour shows that the picture follows the item data.
    real.itemData = 1;   // soft circuit: another colour
    combo.DrawItem(&real);
    EXPECT_EQ(mem.GetPixel(8, 4), RGB(40, 90, 210));
    // The bitmap must leave the DC before bmp is destroyed, because GDI does not delete a selected
    // bitmap.
    mem.SelectObject(old);

    MEASUREITEMSTRUCT mis{};
    combo.MeasureItem(&mis);
    EXPECT_EQ(mis.itemHeight, 16u);
}

TEST(PageInput, ShowsPagesInRangeAndRequestsTheTypedOne)
{
    ResourceScope resources;
    CPagesMainWindow main;
    CPagesHost host;
    CPageInput input;
    ASSERT_TRUE(input.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT | ES_NUMBER, CRect(0, 0, 60, 20), &host, 100));
    // LimitText restricts typing only, not text set by the program, so the blank for 10000 below
    // has to come from SetPage.
    input.LimitText(4);
    struct Case {
        int page;
        const wchar_t* shown;
    } cases[] = {{1, L"1"}, {9999, L"9999"}, {0, L""}, {10000, L""}, {-3, L""}, {42, L"42"}};
    for (const Case& k : cases) {
        input.SetPage(k.page);
        CString text;
        input.GetWindowText(text);
        EXPECT_STREQ(text, k.shown) << k.page;
    }

    struct Typed {
        const wchar_t* text;
        WPARAM page;
    } typed[] = {{L"12", 12}, {L"", 0}, {L"0", 0}};
    for (const Typed& t : typed) {
        input.SetWindowText(t.text);
        MSG msg{};
        msg.hwnd = input.m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_RETURN;
        // Enter is handed straight to PreTranslateMessage, where MFC looks at a key before it is
        // dispatched. An empty text and "0" both request page 0.
        input.PreTranslateMessage(&msg);
        CScriptedUser::Pump();
        ASSERT_FALSE(main.shownPages.empty());
        EXPECT_EQ(main.shownPages.back(), t.page) << t.text;
    }
    // One Enter, one request; the text is selected afterwards.
    EXPECT_EQ(main.shownPages.size(), 3u);
    input.SetWindowText(L"345");
    MSG msg{};
    msg.hwnd = input.m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    input.PreTranslateMessage(&msg);
    CScriptedUser::Pump();
    // Starting at -1 shows that GetSel filled both in; 0 to 3 is the whole of "345".
    int start = -1, end = -1;
    input.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(main.shownPages.size(), 4u);
    input.DestroyWindow();
}

}  // namespace
