// Binding a page: the scale texts, the caption by document kind, the zoom
// to a symbol's figure, and a read that leaves no page.

#include "view/tests/ViewTestKit.h"

#include "platform/core/files/FileSystem.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// One page is rebound with each text, and the result is read in four places: the view, the number
// and the text of the shared view state, and the entities' current scale, which is a tenth of the
// view's. For "1/10" the view holds 1.0 and the entities 0.1.
TEST(ViewPageBinding, ScaleTextsGiveTheViewTenTimesTheScale)
{
    ViewHarness h;
    CDataContainer* page = MakeTestPage(1);
    CNotingView* view = h.OpenView(h.NewDocument(1, L"S", {page}));
    ASSERT_NE(view, nullptr);
    struct Case {
        const wchar_t* text;
        double scale10;
    };
    // A zero divisor, an empty text and a numerator that is no number all end at 1.0. The sign is
    // dropped, so "-1/5" gives 10 * 1/5 = 2.0. Without a slash the leading number is the scale, so
    // "1:10" reads as 1 and gives 10.0. In "1/2/4" the part after the second slash has no effect:
    // 10 * 1/2 = 5.0.
    const Case cases[] = {
        {L"1/10", 1.0}, {L"1/0", 1.0},  {L"", 1.0},     {L"-1/5", 2.0}, {L"3", 30.0},
        {L"1:10", 10.0}, {L"1/1", 10.0}, {L"2", 20.0}, {L"x/5", 1.0},  {L"1/2/4", 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        page->m_PageInfo.m_strScale = c.text;
        ASSERT_EQ(view->SwitchToCurrentPage(), 1);
        EXPECT_DOUBLE_EQ(view->m_dScale10, c.scale10);
        EXPECT_DOUBLE_EQ(TheViewState().currentScale10, c.scale10);
        EXPECT_EQ(std::wstring(TheViewState().currentScaleText.GetString()), c.text);
        EXPECT_DOUBLE_EQ(CEntity::GetCurrentScale(), c.scale10 / 10.0);
    }
}

TEST(ViewPageBinding, CaptionFollowsKindModifiedStateAndReadOnlyFile)
{
    ViewHarness h;
    KvScratchFolder folder;
    const CString readOnlyPath = folder.File("locked.pdn");
    // The file has to exist and lack write permission before a document is given its path, or no
    // case could show the read-only mark.
    std::ofstream(std::string(CStringA(readOnlyPath))) << "x";
    std::filesystem::permissions(std::string(CStringA(readOnlyPath)), std::filesystem::perms::owner_read);

    struct Case {
        int kind;
        const wchar_t* title;
        bool modified;
        bool readOnly;
        const wchar_t* caption;
    };
    // Kinds 1 and 4 add the page number to the title, kind 3 shows the title alone, and 6 and 7
    // replace it with a fixed text. Kind 3 gets the star but no read-only mark. An empty title
    // wins over all of this, even over the fixed text of kind 7.
    const Case cases[] = {
        {1, L"D", false, false, L"D-3"},
        {1, L"D", true, false, L"D-3 *"},
        {1, L"D", false, true, L"D-3 (Read-only)"},
        {1, L"D", true, true, L"D-3 * (Read-only)"},
        {3, L"Form", false, false, L"Form"},
        {3, L"Form", true, true, L"Form *"},
        {4, L"Sym", false, false, L"Sym-3"},
        {6, L"Sym", true, false, L"Embedded symbol editing *"},
        {7, L"Frm", false, false, L"Embedded format editing"},
        {1, L"", true, true, L"Empty Document"},
        {7, L"", false, false, L"Empty Document"},
    };
    CDataContainer* page = MakeTestPage(3);
    CLentraxDoc* doc = h.NewDocument(1, L"D", {page}, 3);
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        doc->m_nDocKind = c.kind;
        // The path first: it names the document too.
        doc->SetPathName(c.readOnly ? readOnlyPath : CString(), FALSE);
        doc->SetTitle(c.title);
        page->m_bModified = c.modified ? 1 : 0;
        view->UpdateCaption();
        EXPECT_EQ(h.Caption(view), c.caption);
    }
    page->m_bModified = 0;
    doc->m_nDocKind = 1;
    // Full permissions come back before the scratch folder goes out of scope, so that no read-only
    // file is left in it.
    std::filesystem::permissions(std::string(CStringA(readOnlyPath)), std::filesystem::perms::owner_all);
}

TEST(ViewPageBinding, SymbolFigureIsShownWidenedByTwentyUnits)
{
    struct Case {
        int kind;
        double figure[4];
        int pushes;  // windows stored: the fit's zoom, and the figure's
    };
    const Case cases[] = {
        {4, {0, 0, 100, 50}, 2},
        {6, {100, 50, 0, 0}, 2},   // corners in either order
        {5, {0, 0, 100, 50}, 2},
        {4, {-1.0, 0, 0, 0}, 1},   // no figure: the page window alone
        {3, {0, 0, 100, 50}, 1},   // formats have no figure
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case opens its own view in a new harness, so the count of stored windows starts
        // afresh.
        ViewHarness h;
        CDataContainer* page = MakeTestPage(1);
        double* values = c.kind == 5 ? page->m_SignSymHeader.symbolValues : page->m_SymHeader.symbolValues;
        // The figure's four numbers start at index 2 of the header's values. They must be in place
        // before the view opens, because opening it already does the zoom.
        for (int i = 0; i < 4; ++i)
            values[2 + i] = c.figure[i];
        CNotingView* view = h.OpenView(h.NewDocument(c.kind, L"Sym", {page}));
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->m_pPage, page);
        EXPECT_EQ(view->m_nPrevWindowCount, c.pushes);
        if (c.pushes != 2)
            continue;
        // The window is the zoom to (-20,-20)-(120,70) on the view's page area.
        KvZoomWindow expected;
        ASSERT_TRUE(KvZoomWindowFor(CDoubleRect(-20, -20, 120, 70), view->m_wofp, view->m_userOrigin,
                                    view->m_paperHeight, expected));
        // The figure (0, 0)-(100, 50) grows by 20 on each side, and the view's window must have
        // the size the helper works out for that area.
        EXPECT_NEAR(view->m_wofp.right, expected.width, 1e-9);
        EXPECT_NEAR(view->m_wofp.top, expected.height, 1e-9);
        CDoubleRect visible;
        view->GetVisibleWorldRect(visible);
        // Scrolling moves by whole pixels, so the centre (50, 25) is only met within the world
        // length of two pixels.
        const double pixel = 2 * view->DeviceLengthToWorld(1);
        EXPECT_NEAR((visible.x1 + visible.x2) / 2, 50.0, pixel);
        EXPECT_NEAR((visible.y1 + visible.y2) / 2, 25.0, pixel);
    }
}

TEST(ViewPageBinding, AReadThatLeavesNoPageIsAFailureAndTheOldPageStays)
{
    ViewHarness h;
    CDataContainer* page = MakeTestPage(1);
    CLentraxDoc* doc = h.NewDocument(3, L"Form", {page});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->m_pPage, page);
    const WofP before = view->m_wofp;
    // The format's read reports its loaded page, yet the document answers
    // no page: nothing is bound.
    doc->m_bFixedPage = 1;
    doc->m_pFixedPage = nullptr;
    // A failed switch must leave both the page pointer and the zoom as they were.
    EXPECT_EQ(view->SwitchToCurrentPage(), 0);
    EXPECT_EQ(view->m_pPage, page);
    EXPECT_DOUBLE_EQ(view->m_wofp.right, before.right);
    // With the fixed page switched off again, the second failure comes from the page number alone.
    doc->m_bFixedPage = 0;

    // A drawing page that is neither loaded nor readable.
    doc->m_nDocKind = 1;
    view->m_nPage = 7;
    EXPECT_EQ(view->SwitchToCurrentPage(), 0);
    EXPECT_EQ(view->m_pPage, page);
    view->m_nPage = 1;
}
