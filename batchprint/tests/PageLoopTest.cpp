// The page loop on a recording printer: what reaches paper, in what order.
#include "batchprint/BatchPageLoop.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct FakePage {
    int paper = 0;
    int pageClass = 0;
};

// Pages of a drawing, the printable list (pages that exist, in order) and
// a printer that writes down what it is asked.
class RecordingPort : public CBatchLoopPort {
public:
    // Keyed by page number. CurrentPaperCode and CurrentPageClass read it with operator[], which
    // adds a default page for an unknown number, so they count on the current page being one that
    // exists.
    std::map<int, FakePage> pages;
    // Page numbers in print order. It may name pages that are not in the map; NextPrintablePage
    // steps over those.
    std::vector<int> list;
    // What SetPageMode reports back as the printer's duplex setting: the tests use 1 for simplex
    // and 2 for a duplex printer.
    short duplex = 1;
    bool modeLocks = true;
    int failStartAt = -1;  // the StartPage call (from 0) that fails
    int failGoTo = 0;      // a page GoToPage cannot read
    std::vector<std::string> events;
    std::vector<std::string> modes;

    int CurrentPaperCode() override { return pages[m_current].paper; }
    int CurrentPageClass() override { return pages[m_current].pageClass; }
    void SetPrintingPage(int page) override { m_current = page; }
    // On failure it returns before writing d, so the caller keeps whatever value it passed in, and
    // no mode is recorded.
    BOOL SetPageMode(short orientation, short paperSize, short& d) override
    {
        if (!modeLocks)
            return FALSE;
        modes.push_back(std::to_string(orientation) + "/" + std::to_string(paperSize));
        d = duplex;
        return TRUE;
    }
    // The page counts as open even when the call fails. An EndPage straight after a failed start
    // would therefore leave a "blank" in the events, and a test on failures would show it.
    int StartPage() override
    {
        m_pageOpen = true;
        return m_starts++ == failStartAt ? -1 : 1;
    }
    // A blank is a page opened and closed with no PrintCurrentPage between; that is how the duplex
    // filler sheets become visible in the events.
    int EndPage() override
    {
        if (m_pageOpen && !m_drawn)
            events.push_back("blank");
        m_pageOpen = m_drawn = false;
        return 1;
    }
    void PrintCurrentPage() override
    {
        events.push_back(std::to_string(m_current));
        m_drawn = true;
    }
    // The cursor moves before it is read, so from -1 the search starts at the first entry. The
    // size is cast to int because -1 compared with an unsigned size would count as huge and end
    // the search at once. 0 means no page is left.
    int NextPrintablePage() override
    {
        while (++m_cursor < static_cast<int>(list.size()))
            if (pages.count(list[m_cursor]) != 0)
                return list[m_cursor];
        return 0;
    }
    // Back onto the first page, not before it: the next NextPrintablePage gives the second
    // printable page, so the caller has to print the first one itself.
    void RewindToFirstPage() override { m_cursor = m_first; }
    BOOL GoToPage(int page) override
    {
        if (page == failGoTo)
            return FALSE;
        m_current = page;
        return TRUE;
    }
    void PrintCoverSheets(int repeat) override { events.push_back("cover x" + std::to_string(repeat)); }

    // The document's open: the first printable page with the cursor on it.
    int Open()
    {
        m_cursor = -1;
        const int first = NextPrintablePage();
        // An index into the list, not a page number. With list 2, 3, 5 and page 2 missing, the
        // first page is 3 and the index kept is 1.
        m_first = m_cursor;
        m_current = first;
        return first;
    }

    std::string Events() const
    {
        std::string all;
        for (const std::string& e : events)
            all += (all.empty() ? "" : " ") + e;
        return all;
    }

private:
    int m_current = 0;
    int m_cursor = -1;
    int m_first = 0;
    // Counts StartPage calls over all pages, copies and passes, failed ones included.
    int m_starts = 0;
    bool m_pageOpen = false;
    bool m_drawn = false;
};

RecordingPort PortOf(std::vector<int> existing, std::vector<int> list)
{
    RecordingPort port;
    for (int p : existing)
        port.pages[p] = FakePage{};
    port.list = std::move(list);
    return port;
}

} // namespace

// Each case compares the whole event string, so order counts as much as content. The covers do not
// change the odd or even count: one cover and pages 3, 4, 5 still get a blank, and it comes before
// the next pass's cover.
TEST(BatchPageLoop, CopiesCollationCoversAndDuplexBlanksComeInTheirOrder)
{
    struct Case {
        const char* what;
        std::vector<int> existing, list;
        int copies;
        bool collate, covers;
        short duplex;
        const char* expected;
    };
    const Case cases[] = {
        {"uncollated copies print each page in a row, each cover as often", {1, 2}, {1, 2}, 3, false, true, 1,
         "cover x3 1 1 1 2 2 2"},
        {"collated copies repeat the pass with its covers", {3, 5}, {3, 5}, 2, true, true, 2,
         "cover x1 3 5 cover x1 3 5"},
        {"a missing page is skipped in every pass", {3, 5}, {2, 3, 5}, 2, true, false, 1, "3 5 3 5"},
        {"an odd pass on a duplex printer ends with a blank, not the last one", {3, 4, 5}, {3, 4, 5}, 2, true,
         true, 2, "cover x1 3 4 5 blank cover x1 3 4 5"},
        {"a simplex printer never gets a blank", {3, 4, 5}, {3, 4, 5}, 3, true, false, 1, "3 4 5 3 4 5 3 4 5"},
        {"pages after the first all missing", {1}, {1, 7, 8}, 2, true, false, 2, "1 blank 1"},
    };
    for (const Case& c : cases) {
        RecordingPort port = PortOf(c.existing, c.list);
        port.duplex = c.duplex;
        KvBatchLoopSettings s;
        s.copies = c.copies;
        s.collate = c.collate;
        s.coverSheets = c.covers;
        // Open runs before the loop's body, as the call's arguments are evaluated first, so the
        // cursor already stands on the first page.
        const KvBatchLoopResult r = KvRunBatchPageLoop(port, s, port.Open());
        EXPECT_EQ(port.Events(), c.expected) << c.what;
        EXPECT_FALSE(r.error) << c.what;
    }
}

TEST(BatchPageLoop, SinglePageModeRepeatsTheOnePagePerCollatedPass)
{
    // The list is empty and Open is not called, so nothing has chosen a current page yet: "1" can
    // appear only if the loop selects the page it was given.
    RecordingPort port = PortOf({1}, {});
    KvBatchLoopSettings s;
    s.copies = 3;
    s.collate = true;
    s.singlePage = true;
    s.coverSheets = true;
    KvRunBatchPageLoop(port, s, 1);
    EXPECT_EQ(port.Events(), "cover x1 1 cover x1 1 cover x1 1");
}

TEST(BatchPageLoop, ThePageTypeMaskFiltersClassesBelowTenOnly)
{
    RecordingPort port = PortOf({1, 2, 3, 4}, {1, 2, 3, 4});
    port.pages[1].pageClass = 3;
    port.pages[2].pageClass = 0;
    port.pages[3].pageClass = 12;
    port.pages[4].pageClass = 4;
    port.duplex = 2;
    KvBatchLoopSettings s;
    // 8 is bit 3 alone: class 3 passes, classes 0 and 4 do not, and class 12 passes although the
    // mask has no bit for it.
    s.pageTypeMask = 8;
    s.copies = 2;
    s.collate = true;
    KvRunBatchPageLoop(port, s, port.Open());
    // Pages 2 and 4 never touch the printer: no mode change, no sheet.
    EXPECT_EQ(port.Events(), "1 3 1 3");
    // Two printed pages in two passes: the mode is set again for each page of each pass.
    EXPECT_EQ(port.modes.size(), 4u);

    // -1 has every bit set and lets classes 0 and 9 through; 0 has none and drops both, which
    // leaves no events at all.
    for (int mask : {-1, 0}) {
        RecordingPort all = PortOf({1, 2}, {1, 2});
        all.pages[2].pageClass = 9;
        KvBatchLoopSettings m;
        m.pageTypeMask = mask;
        KvRunBatchPageLoop(all, m, all.Open());
        EXPECT_EQ(all.Events(), mask == -1 ? "1 2" : "") << mask;
    }
}

// One page per pass is odd, and on this duplex printer a missing last page would give "1 blank 1".
// A last page that exists but is filtered out gives no blank.
TEST(BatchPageLoop, AFilteredLastPageAddsNoBlankEvenAfterAnOddPass)
{
    RecordingPort port = PortOf({1, 2}, {1, 2});
    port.pages[2].pageClass = 1;
    port.duplex = 2;
    KvBatchLoopSettings s;
    s.pageTypeMask = 1;
    s.copies = 2;
    s.collate = true;
    KvRunBatchPageLoop(port, s, port.Open());
    EXPECT_EQ(port.Events(), "1 1");
}

TEST(BatchPageLoop, OrientationAndTruePaperSizeFollowThePaperCode)
{
    struct Case {
        int paper;
        bool truePaper;
        const char* mode;
    };
    // Without the true paper size the second number is 0, while the orientation still follows the
    // code: code 2 gives "1/8" with it and "1/0" without.
    const Case cases[] = {{0, true, "1/9"}, {1, true, "2/9"}, {2, true, "1/8"}, {3, true, "2/8"},
                          {4, true, "2/66"}, {5, true, "2/0"}, {6, true, "2/0"}, {9, true, "2/0"},
                          {2, false, "1/0"}, {4, false, "2/0"}};
    for (const Case& c : cases) {
        RecordingPort port = PortOf({1}, {1});
        port.pages[1].paper = c.paper;
        KvBatchLoopSettings s;
        s.truePaperSize = c.truePaper;
        KvRunBatchPageLoop(port, s, port.Open());
        // ASSERT leaves the test here when no mode was recorded; reading modes[0] of an empty
        // vector would be undefined.
        ASSERT_EQ(port.modes.size(), 1u);
        EXPECT_EQ(port.modes[0], c.mode) << c.paper << " " << c.truePaper;
    }
}

TEST(BatchPageLoop, FailuresEndTheCopiesOrTheLoop)
{
    // A failed StartPage ends that page's copies; the next pages still print
    // and the job is aborted.
    RecordingPort port = PortOf({1, 2}, {1, 2});
    // Call 0 prints page 1, call 1 fails and its third copy is not tried, and calls 2 to 4 print
    // page 2.
    port.failStartAt = 1;
    KvBatchLoopSettings s;
    s.copies = 3;
    KvBatchLoopResult r = KvRunBatchPageLoop(port, s, port.Open());
    EXPECT_TRUE(r.error);
    EXPECT_EQ(port.Events(), "1 2 2 2");

    // A page that cannot be read ends the loop with what was printed.
    RecordingPort unread = PortOf({1, 2, 3}, {1, 2, 3});
    unread.failGoTo = 2;
    r = KvRunBatchPageLoop(unread, KvBatchLoopSettings{}, unread.Open());
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(r.pageNotReached);
    EXPECT_EQ(unread.Events(), "1");

    // A mode that cannot be changed prints on the context as it is, as
    // simplex: no blank between collated passes.
    RecordingPort stuck = PortOf({1}, {1});
    stuck.modeLocks = false;
    // Never reported, since the mode change fails first. Had it been, the single page per pass
    // would call for a blank between the two.
    stuck.duplex = 2;
    KvBatchLoopSettings c;
    c.copies = 2;
    c.collate = true;
    KvRunBatchPageLoop(stuck, c, stuck.Open());
    EXPECT_EQ(stuck.Events(), "1 1");
}

TEST(BatchPageLoop, TheSpoolerNameIsTheTitlesFirst31Characters)
{
    EXPECT_EQ(CString(KvBatchDocumentName(L"0123456789012345678901234567890123456789")),
              CString(L"0123456789012345678901234567890"));
    EXPECT_EQ(CString(KvBatchDocumentName(L"Plant.PDN")), CString(L"Plant.PDN"));
}

TEST(BatchCoverSheets, TheSheetCountNeverGoesBelowWhatTheEntriesNeed)
{
    struct Case {
        int entries, firstRow, rows1, rows2, sheets;
    };
    // With 30 rows on the first sheet and 40 on the next, 71 entries leave one over after 70 and
    // need a third sheet. Exactly 30 entries fill one sheet without starting another, and zero
    // rows on both still gives one sheet.
    const Case cases[] = {
        {45, 0, 30, 0, 2},   {100, 0, 30, 40, 3}, {10, 0, 30, 40, 1}, {30, 0, 30, 0, 1},
        {0, 0, 30, 0, 0},    {31, 0, 30, 40, 2},  {5, 0, 0, 0, 1},    {71, 0, 30, 40, 3},
        // A first row beyond the entries: nothing left to place, never a
        // negative count.
        {3, 10, 30, 0, 0},   {3, 10, 30, 40, 1},  {3, 40, 30, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KvCoverSheetCount(c.entries, c.firstRow, c.rows1, c.rows2), c.sheets)
            << c.entries << " " << c.firstRow << " " << c.rows1 << " " << c.rows2;
}
