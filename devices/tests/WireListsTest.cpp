// The wire-number list pages and the wire information text: the rows taken
// from traced wires, the text file's form, and the pages written into a
// drawing by each creation method, up to a full page table.

#include "devices/WireInfoExport.h"
#include "devices/WireNumberList.h"

#include "files/tests/DrawingFixture.h"
#include "files/tests/FrameFixture.h"
#include "outside/entcore/Text.h"
#include "outside/linetag/WireConnect.h"
#include "outside/linetag/WireNumber.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

namespace {

// Returned on the heap, because Wire stores the pointer itself in the record's m_Connects.
CWireConnect* Connect(const wchar_t* device, const wchar_t* code, const wchar_t* terminal)
{
    auto* c = new CWireConnect;
    c->m_strDevice = device;
    c->m_strCode = code;
    c->m_strTerminal = terminal;
    return c;
}

CWireRecord* Wire(const wchar_t* number, std::vector<CWireConnect*> connects)
{
    auto* w = new CWireRecord(number);
    for (CWireConnect* c : connects)
        w->m_Connects.AddTail(c);
    return w;
}

// The flags match the texts by index: 0 to 3 fill the columns after the wire number, and 4 fills
// the last column, after device and terminal. With flags {0, 1, 1, 1, 0} the "C" and "P-1" columns
// therefore stay in the row but are empty.
KvWireInfoSettings Fixed(std::array<int, 5> flags, int withoutNumber)
{
    KvWireInfoSettings s;
    s.texts = {L"C", L"S", L"1.6", L"W", L"P-1"};
    s.flags = flags;
    s.withoutNumber = withoutNumber;
    return s;
}

// Copies each row into a plain vector so that whole tables compare directly with the nested
// literals of the cases.
std::vector<std::vector<CString>> Cells(const std::vector<KvWireInfoRow>& rows)
{
    std::vector<std::vector<CString>> out;
    for (const KvWireInfoRow& r : rows)
        out.emplace_back(r.begin(), r.end());
    return out;
}

} // namespace

TEST(WireInfoRows, ListEveryNamedConnectionWithTheFixedTextsItsFlagsAllow)
{
    CWireNumber wires;
    // Only two of these four connections are listed: the second has no device and the third has no
    // code, which leaves =A-K1 terminal 13 and X1 terminal 2.
    wires.AddTail(Wire(L"101", {Connect(L"=A-K1", L"*DS", L"13"), Connect(L"", L"*DS", L"14"),
                                Connect(L"X1", L"", L"1"), Connect(L"X1", L"*TB", L"2")}));
    // The connection is complete but the wire has no number, so its row appears only in the case
    // with withoutNumber set to 1.
    wires.AddTail(Wire(L"", {Connect(L"K2", L"*DS", L"A1")}));
    // A numbered wire without connections gives no row in either case.
    wires.AddTail(Wire(L"102", {}));
    struct Case {
        const char* what;
        std::array<int, 5> flags;
        int withoutNumber;
        wchar_t separator;
        std::vector<std::vector<CString>> rows;
    };
    // In the second case the separator turns =A-K1 into =AK1, while the fixed text P-1 keeps its
    // hyphen. Separator 0 in the first case cuts nothing.
    const Case cases[] = {
        {"flags off empty their columns; unnamed wires left out",
         {0, 1, 1, 1, 0},
         0,
         0,
         {{L"101", L"", L"S", L"1.6", L"W", L"=A-K1", L"13", L""}, {L"101", L"", L"S", L"1.6", L"W", L"X1", L"2", L""}}},
        {"every flag on, wires without a number too, separator cut from device codes only",
         {1, 1, 1, 1, 1},
         1,
         L'-',
         {{L"101", L"C", L"S", L"1.6", L"W", L"=AK1", L"13", L"P-1"},
          {L"101", L"C", L"S", L"1.6", L"W", L"X1", L"2", L"P-1"},
          {L"", L"C", L"S", L"1.6", L"W", L"K2", L"A1", L"P-1"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cells(KvBuildWireInfoRows(wires, Fixed(c.flags, c.withoutNumber), c.separator)), c.rows) << c.what;
}

TEST(WireInfoText, UnicodeLinesOfEightTabbedFieldsEvenWhenCellsHoldTabsOrBreaks)
{
    // Builds the expected bytes by hand, low byte first after the mark FF FE: "1" becomes 31 00
    // and U+767D becomes 7D 76. The mark's length is given because the bytes are not meant as
    // text.
    auto utf16 = [](const std::wstring& text) {
        std::string out("\xFF\xFE", 2);
        for (wchar_t c : text) {
            out.push_back(static_cast<char>(c & 0xFF));
            out.push_back(static_cast<char>((c >> 8) & 0xFF));
        }
        return out;
    };
    struct Case {
        const char* what;
        std::vector<KvWireInfoRow> rows;
        std::wstring text;
    };
    // Eight fields mean seven tabs a line, also when the last field is empty, so the first plain
    // row ends in a tab before its line break. In the last case each tab, CR or LF in a cell
    // becomes one space: "a\r\nb" gives two spaces between a and b.
    const Case cases[] = {
        {"no rows: the byte-order mark alone", {}, L""},
        {"plain rows",
         {{L"1", L"", L"S", L"1.6", L"\u767D", L"K1", L"13", L""}, {L"2", L"a", L"b", L"c", L"d", L"e", L"f", L"g"}},
         L"1\t\tS\t1.6\t\u767D\tK1\t13\t\r\n2\ta\tb\tc\td\te\tf\tg\r\n"},
        {"tabs and line breaks inside cells",
         {{L"1\t2", L"a\r\nb", L"c\nd", L"", L"", L"", L"", L"e\r"}},
         L"1 2\ta  b\tc d\t\t\t\t\te \r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KvWireInfoText(c.rows), utf16(c.text)) << c.what;
}

namespace {

CText* ListText(const wchar_t* text)
{
    auto* t = new CText;
    t->SetText(text);
    return t;
}

// One text a page is enough, since FilePages identifies a page by its first text.
CEntityList* ListPage(const wchar_t* text)
{
    auto* list = new CEntityList;
    list->AddTail(ListText(text));
    return list;
}

// Page name (with "/7" for drafting pages) and first text of every page of the file.
std::vector<std::pair<CString, CString>> FilePages(const CString& path)
{
    std::vector<std::pair<CString, CString>> out;
    CFile file;
    // Opened with full sharing, since the tests read the file while the drawing's document is
    // still in use.
    EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CDLL_Rawfile head;
    EXPECT_TRUE(head.ZumenHeaderRead(file));
    // The count comes from the header just read from the file, not from the document in memory, so
    // the result shows what was really written.
    for (int page = 1; page <= head.m_ZbnHeader.pageCount; ++page) {
        CString text;
        // The text is taken only while none is held, so the first non-empty text of the page wins.
        const CPageInfo info = KvReadFilePage(path, page, [&](CEntity* e) {
            if (text.IsEmpty() && e->m_nType == ENTITY_TEXT)
                text = static_cast<CText*>(e)->m_Text;
        });
        out.emplace_back(info.m_strPageName + (info.pageKind == 7 ? L"/7" : L""), text);
    }
    return out;
}

} // namespace

TEST(WireListPages, EachCreationMethodPlacesTheListPagesUnderTheGivenName)
{
    using Pages = std::vector<std::pair<CString, CString>>;
    struct Case {
        int method;
        Pages pages;
    };
    // The present page is 2 of 3. Method 0 puts W1 in place of "two" and the other two behind it,
    // giving 5 pages; method 1 inserts all three after page 2 and method 2 after the last page,
    // giving 6 each.
    const Case cases[] = {
        // Over the present page, which keeps its kind, and the rest after it.
        {0, {{L"one", L"a"}, {L"Wires", L"W1"}, {L"Wires", L"W2"}, {L"Wires", L"W3"}, {L"three", L"c"}}},
        {1, {{L"one", L"a"}, {L"two", L"b"}, {L"Wires/7", L"W1"}, {L"Wires/7", L"W2"}, {L"Wires/7", L"W3"},
             {L"three", L"c"}}},
        {2, {{L"one", L"a"}, {L"two", L"b"}, {L"three", L"c"}, {L"Wires/7", L"W1"}, {L"Wires/7", L"W2"},
             {L"Wires/7", L"W3"}}},
    };
    for (const Case& c : cases) {
        KvOpenDrawing d({{KvPageRecord(L"one"), {ListText(L"a")}},
                         {KvPageRecord(L"two"), {ListText(L"b")}},
                         {KvPageRecord(L"three"), {ListText(L"c")}}});
        ASSERT_TRUE(d.Open());
        CTestFrameHost host;
        host.docs = {&d.doc};
        ASSERT_TRUE(d.doc.ReadPage(2));
        CObList pages;
        // The cast picks the AddTail that adds one object; CObList also has one that appends the
        // elements of another list.
        for (const wchar_t* t : {L"W1", L"W2", L"W3"})
            pages.AddTail(static_cast<CObject*>(ListPage(t)));
        EXPECT_EQ(KvWriteWireListPages(d.doc, pages, 2, c.method, L"Wires"), 3) << c.method;
        // The call must leave the caller's list empty, whatever the method.
        EXPECT_TRUE(pages.IsEmpty());
        EXPECT_EQ(FilePages(d.path), c.pages) << c.method;
        // The header in memory has to agree with the page count found in the file.
        EXPECT_EQ(d.doc.m_ZbnHeader.pageCount, static_cast<int>(c.pages.size()));
    }
}

TEST(WireListPages, AFullPageTableStopsTheListWithoutWritingOverAPage)
{
    KvOpenDrawing d({{KvPageRecord(L"one"), {ListText(L"a")}}, {KvPageRecord(L"two"), {ListText(L"b")}}});
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    host.docs = {&d.doc};
    ASSERT_TRUE(d.doc.ReadPage(1));
    // Room for one more page only.
    d.doc.m_ZbnHeader.pageCapacity = static_cast<decltype(d.doc.m_ZbnHeader.pageCapacity)>(d.doc.m_ZbnHeader.pageCount + 2);
    CScriptedUser user;
    // The answer is queued before the call, because the message box comes up inside it.
    user.QueueMessageBoxAnswer(IDOK);
    CObList pages;
    for (const wchar_t* t : {L"W1", L"W2", L"W3"})
        pages.AddTail(static_cast<CObject*>(ListPage(t)));
    // With 2 pages and a capacity of 4, W1 brings the count to 3 and W2 is refused, so the result
    // is 1 and the user is told once, not once for each page left over.
    EXPECT_EQ(KvWriteWireListPages(d.doc, pages, 1, 1, L"Wires"), 1);
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    using Pages = std::vector<std::pair<CString, CString>>;
    EXPECT_EQ(FilePages(d.path), (Pages{{L"one", L"a"}, {L"Wires/7", L"W1"}, {L"two", L"b"}}));
}
