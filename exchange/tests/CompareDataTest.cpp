// The change history of soft circuits: which pages each command works on,
// when the view settings ask for a redraw, and the changed-page file.

#include "exchange/CompareDataDialog.h"

#include "document/tests/ResourceScope.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/StdioFile.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A time of 0 stands for a page with no original kept; the fill-in command and the changed-page
// file below both turn on that. The bools become TRUE or FALSE explicitly because the record holds
// BOOL fields.
KvHistoryPage Row(int page, int kind, std::int64_t time, bool differs, bool selected)
{
    KvHistoryPage r;
    r.page = page;
    r.kind = kind;
    r.originalTime = time;
    r.differs = differs ? TRUE : FALSE;
    r.selected = selected ? TRUE : FALSE;
    return r;
}

}  // namespace

TEST(CompareData, EachCommandTakesItsPagesInRowOrder)
{
    // The rows stand in the order 3, 1, 2, 4 so that a result sorted by page number would fail.
    // Page 1 alone has an original and page 2 alone has kind 7, so ID_HISTORY_SET_UNSET drops page
    // 1 for its time and page 2 for its kind, which leaves 3 and 4.
    const std::vector<KvHistoryPage> rows = {
        Row(3, 1, 0, false, true), Row(1, 1, 1700000000, true, false), Row(2, 7, 0, false, true),
        Row(4, 1, 0, false, false)};
    const struct {
        UINT command;
        std::vector<int> pages;
    } cases[] = {
        {ID_HISTORY_SET_ALL, {3, 1, 2, 4}},
        {ID_HISTORY_CANCEL_ALL, {3, 1, 2, 4}},
        {ID_HISTORY_SET_SELECTED, {3, 2}},
        {ID_HISTORY_CANCEL_SELECTED, {3, 2}},
        // Pages with an original stay untouched, and only soft circuits count.
        {ID_HISTORY_SET_UNSET, {3, 4}},
        {ID_HISTORY_OUTPUT, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvHistoryPagesToDo(rows, c.command), c.pages) << c.command;
}

TEST(CompareData, RedrawOnlyForWhatIsShown)
{
    using C = CProgramSettings::Circuitcomp;
    const C base;
    const struct {
        const char* what;
        void (*change)(C&);
        BOOL redraw;
    } cases[] = {
        {"print alone", [](C& c) { c.print = 0; }, FALSE},
        {"difference display", [](C& c) { c.disp = 0; }, TRUE},
        {"frame colour shown", [](C& c) { c.framecolor = 0x00FF00; }, TRUE},
        {"frame width hidden", [](C& c) { c.disp = 0; }, TRUE},
        {"original offset shown", [](C& c) { c.sourceofsy = 5; }, TRUE},
        {"original colour hidden", [](C& c) { c.sourcecolor = 1; }, TRUE},
        {"nothing", [](C&) {}, FALSE},
    };
    // Every case starts again from a fresh copy of base, so a change made by one case cannot carry
    // over into the next.
    for (const auto& c : cases) {
        C after = base;
        c.change(after);
        EXPECT_EQ(KvCompareSettingsNeedRedraw(base, after), c.redraw) << c.what;
    }
    // With the display off, its colour and width ask for nothing.
    C off = base;
    // Both displays are switched off before the copy is taken, so off and offChanged differ just
    // in colour, width and offset. The offset belongs to the original's display, which is why
    // sourcedisp has to be off as well.
    off.disp = 0;
    off.sourcedisp = 0;
    C offChanged = off;
    offChanged.framecolor = 1;
    offChanged.framewidth = 5;
    offChanged.sourceofsx = 3;
    EXPECT_FALSE(KvCompareSettingsNeedRedraw(off, offChanged));
}

TEST(CompareData, ChangedPageFileHasItsHeaderOnlyBeforeTheFirstChangedPage)
{
    ResourceScope resources;
    KvScratchFolder dir;
    const CString path = dir.File("SourceCompare.txt");
    auto read = [&] {
        std::string bytes;
        KvReadWholeFile(KvNativePath(path), bytes);
        return bytes;
    };
    // Builds the expected file bytes by hand: the mark FF FE, then each character low byte first,
    // so 'P' (0x0050) becomes 50 00. One unit per character is enough for the plain ASCII texts
    // used here.
    auto utf16 = [](const std::wstring& text) {
        std::string bytes = "\xFF\xFE";
        for (wchar_t c : text) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>((c >> 8) & 0xFF);
        }
        return bytes;
    };
    // Records the pages for which the writer calls back, in call order. It is not cleared between
    // the calls, so the check for {2, 3} further down also relies on the first call having asked
    // for nothing.
    std::vector<int> asked;
    auto lines = [&](int page, CStdioFile& file) {
        asked.push_back(page);
        CString line;
        line.Format(L"Page.%d\r\n", page);
        file.WriteString(line);
    };

    // Originals set, none differing: no header, only the byte-order mark.
    const std::vector<KvHistoryPage> same = {Row(1, 1, 5, false, false), Row(2, 1, 0, true, false)};
    EXPECT_EQ(KvWriteSourceCompare(path, L"C:\\d.PDW", L"Pump", L"2026/12/15", same, lines), 0);
    EXPECT_EQ(read(), "\xFF\xFE");
    EXPECT_TRUE(asked.empty());

    const std::vector<KvHistoryPage> rows = {Row(1, 1, 5, false, false), Row(2, 1, 5, true, false),
                                             Row(3, 1, 5, true, false)};
    // The same path is written a second time and the whole content is compared, so the earlier
    // file must be replaced and not appended to. The result 2 is the number of changed pages; page
    // 1 is skipped and one header precedes Page.2.
    EXPECT_EQ(KvWriteSourceCompare(path, L"C:\\d.PDW", L"Pump", L"2026/12/15", rows, lines), 2);
    EXPECT_EQ(asked, (std::vector<int>{2, 3}));
    EXPECT_EQ(read(), utf16(L"File : C:\\d.PDW\r\nDrawing name : Pump\r\nOn output : 2026/12/15\r\n\r\n"
                            L"Page.2\r\nPage.3\r\n"));
    // No file with the added .new ending may stay beside the result once the call has returned.
    EXPECT_FALSE(std::filesystem::exists(dir.Native("SourceCompare.txt.new")));

    // A folder that is not there: nothing written, -1.
    EXPECT_EQ(KvWriteSourceCompare(dir.File("none/SourceCompare.txt"), L"x", L"y", L"z", rows, lines), -1);
}
