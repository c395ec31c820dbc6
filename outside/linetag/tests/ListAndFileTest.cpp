/*
 * Checks what a finished wire list is turned into: the laid-out pages of WireNoList and the
 * comma-separated file of WireNoWrite and LinetagWrite. Two tests trace the fixture drawing
 * through Drawing, which builds and sorts the list before any output is asked for; the other two
 * fill a CWireNumber by hand to reach long lists and awkward characters. Pages are compared
 * through their texts in list order, files byte by byte, so row order, line ends and encoding all
 * count.
 */
#include "outside/linetag/WireNumber.h"

#include "DrawingFixture.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Text.h"
#include "platform/core/ResourceTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace linetag_fixture;

namespace {

// The type is tested before the cast to CText, so other entities on the page, such as rules, are
// passed over. The result keeps page order, which the tests index into.
std::vector<std::wstring> Texts(const CObList& page)
{
    std::vector<std::wstring> out;
    POSITION pos = page.GetHeadPosition();
    while (pos) {
        const auto* e = static_cast<const CEntity*>(page.GetNext(pos));
        if (e->m_nType == ENTITY_TEXT)
            out.push_back(static_cast<const CText*>(e)->m_Text.GetString());
    }
    return out;
}

// Binary mode keeps "\r\n" and zero bytes as written. The path is narrowed character by character,
// which suits ASCII paths only. A file that can't be opened gives an empty string.
std::string FileBytes(const CString& path)
{
    std::string native;
    for (int i = 0; i < path.GetLength(); ++i)
        native += static_cast<char>(path[i]);
    std::ifstream in(native, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Members are destroyed in reverse order, so file is closed before scratch removes the folder it
// lies in.
struct Drawing {
    Scratch scratch;
    CFile file;
    CWireNumber wires;
    Drawing()
    {
        KvSetApplicationModule(L"KorvaneG");
        const CString path = WriteDrawing(scratch);
        EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
        // The flags 1, 1 merge 101 over both pages and list a device once per wire. With a second
        // flag of 0 the bridged contact S1 would stand twice on 201, which would then no longer be
        // the wire with one device.
        EXPECT_EQ(wires.CreateWireNo(&file, 1, 2, scratch.Folder(), 1, 1), 1);
        wires.DataSort(&wires);
    }
};

const std::vector<std::wstring> kHead = {L"Wire Number List", L"No.", L"Wire number", L"Markers", L"Connected devices"};

}  // namespace

TEST(WireNumberList, OneDeviceHandlingDecidesTheMarkersOfAWireWithOneDevice)
{
    struct Case {
        int handling;
        std::vector<std::wstring> rows;
    };
    // 101 reaches five devices: 4 pieces, 8 markers; 201 reaches one.
    const Case cases[] = {
        {0, {L"1", L"101", L"8", L"PB1, K1, BX1, BY1", L"2", L"102", L"2", L"K1, K2", L"3", L"201", L"0", L"BS1", L"4", L"N",
             L"2", L"K1, K2", L"5", L"P", L"4", L"PB1, K1", L"Total", L"16"}},
        {1, {L"1", L"101", L"8", L"PB1, K1, BX1, BY1", L"2", L"102", L"2", L"K1, K2", L"3", L"201", L"2", L"BS1", L"4", L"N",
             L"2", L"K1, K2", L"5", L"P", L"4", L"PB1, K1", L"Total", L"18"}},
        {2, {L"1", L"101", L"8", L"PB1, K1, BX1, BY1", L"2", L"102", L"2", L"K1, K2", L"3", L"N", L"2", L"K1, K2", L"4",
             L"P", L"4", L"PB1, K1", L"Total", L"16"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handling);
        Drawing d;
        CObList pages;
        // Starts at a value no successful call gives, so the 1 expected below must come from
        // WireNoList.
        int count = -1;
        CPageInfo info = Record(L"");
        ASSERT_EQ(d.wires.WireNoList(&pages, count, c.handling, &info), 1);
        ASSERT_EQ(count, 1);
        ASSERT_EQ(pages.GetCount(), 1);
        std::vector<std::wstring> expected = kHead;
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
        // K1 is on 101 as contact and as coil, yet its name appears once in the row while both
        // ends count towards the markers: (5 - 1) * 2 = 8. The two wires without a number get no
        // row.
        EXPECT_EQ(Texts(*static_cast<CObList*>(pages.GetHead())), expected);
        CWireNumber::FreeListPages(pages);
        EXPECT_TRUE(pages.IsEmpty());
    }
}

TEST(WireNumberList, ALongListRunsOverPagesAndLongDeviceListsWrap)
{
    KvSetApplicationModule(L"KorvaneG");
    CWireNumber wires;
    for (int i = 1; i <= 80; ++i) {
        CString number;
        number.Format(L"W%d", i);
        auto* w = new CWireRecord(number);
        // W1 gets 30 devices and the other 79 wires two each, so W1 needs 29 * 2 = 58 markers and
        // the rest 79 * 2 = 158, together the 216 expected in the total row.
        for (int d = 0; d < (i == 1 ? 30 : 2); ++d) {
            auto* c = new CWireConnect;
            c->m_strDevice.Format(L"DEV%02d", d);
            c->m_nPage = 1;
            c->m_nSecond = static_cast<WORD>(d + 1);
            w->m_Connects.AddTail(c);
        }
        wires.AddTail(w);
    }
    CPageInfo info;
    info.paperKind = 0;  // A4 portrait: 33 rows a page
    CObList pages;
    int count = 0;
    ASSERT_EQ(wires.WireNoList(&pages, count, 0, &info), 1);
    // W1's 30 devices take 5 rows, so with the total 85 rows: 33 + 33 + 19.
    EXPECT_EQ(count, 3);
    ASSERT_EQ(pages.GetCount(), 3);
    POSITION pos = pages.GetHeadPosition();
    const auto* first = static_cast<CObList*>(pages.GetNext(pos));
    const std::vector<std::wstring> texts = Texts(*first);
    ASSERT_GE(texts.size(), 9u);
    EXPECT_EQ(std::vector<std::wstring>(texts.begin(), texts.begin() + 5), kHead);
    EXPECT_EQ(texts[5], L"1");
    EXPECT_EQ(texts[6], L"W1");
    EXPECT_EQ(texts[7], L"58");
    EXPECT_EQ(texts[8].substr(0, 12), L"DEV00, DEV01");
    // Every text and rule lies on the paper.
    pos = pages.GetHeadPosition();
    while (pos) {
        const auto* page = static_cast<CObList*>(pages.GetNext(pos));
        POSITION e = page->GetHeadPosition();
        while (e) {
            // Compares each entity's first point with A4 portrait, 2100 by 2970 in tenths of a
            // millimetre.
            const CDoublePoint p = static_cast<const CEntity*>(page->GetNext(e))->GetFirstPoint();
            EXPECT_TRUE(p.x >= 0 && p.x <= 2100 && p.y >= 0 && p.y <= 2970) << p.x << "," << p.y;
        }
    }
    const std::vector<std::wstring> last = Texts(*static_cast<CObList*>(pages.GetTail()));
    ASSERT_GE(last.size(), 2u);
    EXPECT_EQ(last[last.size() - 2], L"Total");
    EXPECT_EQ(last.back(), L"216");
    CWireNumber::FreeListPages(pages);

    // Starts nonzero to show that a refused call still resets the count.
    int none = 5;
    EXPECT_EQ(wires.WireNoList(nullptr, none, 0, &info), 0);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(wires.WireNoList(&pages, none, 3, &info), 0);
}

TEST(WireNumberFile, OneLinePerWireEndWithTheHandlingApplied)
{
    Drawing d;
    const CString path = d.scratch.File("wires.csv");
    ASSERT_EQ(d.wires.WireNoWrite(path, 2), 1);
    // Handling 2 leaves out 201 altogether. Unlike the list's rows, the file has a line for each
    // end, so K1 appears twice under 101, as *AS and as *CS.
    EXPECT_EQ(FileBytes(path), "101,8,PB1,*AS,,1,0\r\n"
                               "101,8,K1,*AS,,1,1\r\n"
                               "101,8,K1,*CS,A1,1,0\r\n"
                               "101,8,BX1,*AS,,2,0\r\n"
                               "101,8,BY1,*CS,,2,0\r\n"
                               "102,2,K1,*AS,14,1,1\r\n"
                               "102,2,K2,*CS,,1,1\r\n"
                               "N,2,K1,*CS,A2,1,0\r\n"
                               "N,2,K2,*CS,,1,1\r\n"
                               "P,4,PB1,*AS,,1,0\r\n"
                               "P,4,K1,*AS,,1,1\r\n"
                               "P,4,K1,*AS,13,1,1\r\n");
    EXPECT_EQ(d.wires.LinetagWrite(path, 0), 1);
    EXPECT_NE(FileBytes(path).find("201,0,BS1,*AS,,2,1\r\n"), std::string::npos);
}

TEST(WireNumberFile, QuotingEncodingAndFailures)
{
    Scratch scratch;
    CWireNumber wires;
    auto* w = new CWireRecord(L"R\"1");
    auto* c = new CWireConnect;
    c->m_strDevice = L"A,B";
    c->m_strCode = L"*CS";
    c->m_nPage = 3;
    c->m_nSecond = 1;
    w->m_Connects.AddTail(c);
    wires.AddTail(w);
    wires.AddTail(new CWireRecord(L"線1"));
    const CString path = scratch.File("q.csv");
    ASSERT_EQ(wires.WireNoWrite(path, 1), 1);
    // Shift-JIS while every character has a code there.
    EXPECT_EQ(FileBytes(path), "\"R\"\"1\",2,\"A,B\",*CS,,3,0\r\n\x90\xfc" "1,2,,,,,\r\n");
    // A character Shift-JIS lacks makes the file UTF-16LE with its mark.
    c->m_strDevice = L"é";
    ASSERT_EQ(wires.WireNoWrite(path, 1), 1);
    const std::string bytes = FileBytes(path);
    ASSERT_GE(bytes.size(), 4u);
    // The length is given because the literal ends in a zero byte. After the mark FF FE comes 22
    // 00, the opening quote of the first wire number.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE\x22\x00", 4));
    EXPECT_NE(bytes.find(std::string("\xE9\x00", 2)), std::string::npos);
    // A folder that does not exist: nothing written, nothing left behind.
    EXPECT_EQ(wires.WireNoWrite(scratch.File("none/q.csv"), 1), 0);
    EXPECT_EQ(wires.WireNoWrite(path, 7), 0);
    EXPECT_EQ(wires.WireNoWrite(nullptr, 0), 0);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch.path))
        ++files;
    // Only q.csv remains, so the refused writes left no extra file in the folder.
    EXPECT_EQ(files, 1u);
}
