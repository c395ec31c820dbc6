/*
 * Exercises CCreateIO's tables, its text export and its address order without a real user:
 * CScriptedUser answers the dialogs and message boxes that the calls bring up. Fixture and Point
 * supply the address entries, while Drawing supplies the sheet file that CreateTable and
 * ExportFile are handed. Pages come back as raw pointers in a CObList, which a test gives to
 * CCreateIO::FreeResult when it is done with them. RowsOf turns the entities of a page into a flat
 * list of strings in reading order, so the layout can be compared as text.
 */
#include "outside/tablegen/CreateIO.h"

#include "outside/sheetkit/SheetTable.h"
#include "outside/sheetkit/tests/SheetFixture.h"
#include "platform/core/CodePage.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "resources/ids/tablegen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace sheet_fixture;

namespace {

// Mind the last two parameters: device fills deviceCode and lineDevice fills device. The X10 entry
// of Fixture thus has device code A1 and device PB10.
CIOPoint Point(int page, const wchar_t* code, const wchar_t* address, const wchar_t* comment = L"",
               const wchar_t* device = L"", const wchar_t* lineDevice = L"")
{
    CIOPoint p;
    p.page = page;
    p.pageKind = 3;
    p.code = code;
    p.address = address;
    p.comment = comment;
    p.deviceCode = device;
    p.device = lineDevice;
    return p;
}

// Inputs out of order (numbers in addresses by value), one output, and
// entries that are no I/O address.
CIOPointList Fixture()
{
    // Only four of the six entries may reach a table: X10, X2 and X1 as inputs, Y0 as output. K1
    // drops out for its code, and the last entry drops out for its empty address although its code
    // is "*ds". The line break in X2's comment is there because the table and the export treat it
    // differently.
    return {Point(3, L"*ds", L"X10", L"Ten", L"A1", L"PB10"), Point(1, L"*ds", L"X2", L"Two\r\nlines"),
            Point(2, L"*es", L"Y0", L"Lamp", L"", L"PL1"),         Point(2, L"*ds", L"X1", L"One"),
            Point(1, L"*cs", L"K1", L"coil"),         Point(4, L"*ds", L"", L"no address")};
}

// A one-sheet drawing whose page carries the format name A3FORM, so a test can tell whether a
// table page took over that format. Members are destroyed in reverse order, so file goes before
// scratch.
struct Drawing {
    Scratch scratch;
    CFile file;
    CString path;
    Drawing()
    {
        path = WriteSheetDrawing(scratch, "T.PDN", file, FillPage([](CObList&, CPageInfo& info) {
                                     info.m_strFormatName = L"A3FORM";
                                 }));
    }
};

// The texts of a page from the top down, left to right.
std::vector<std::wstring> RowsOf(const CEntityList& list)
{
    std::vector<const CText*> texts;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CEntity* e = list.GetNext(pos);
        if (e->m_nType == ENTITY_TEXT)
            texts.push_back(static_cast<const CText*>(e));
    }
    // Texts whose y differs by no more than 1.0 count as one row and are ordered by x. The larger
    // y comes first, because y grows upwards on the sheet. An empty cell gives no string, so
    // positions in the result shift with the cells that are filled.
    std::stable_sort(texts.begin(), texts.end(), [](const CText* a, const CText* b) {
        if (std::abs(a->m_ptOrigin.y - b->m_ptOrigin.y) > 1.0)
            return a->m_ptOrigin.y > b->m_ptOrigin.y;
        return a->m_ptOrigin.x < b->m_ptOrigin.x;
    });
    std::vector<std::wstring> out;
    for (const CText* t : texts)
        out.push_back(t->m_Text.GetString());
    return out;
}

TEST(CreateIO, CreateTableMakesTheAskedTablesInAddressOrder)
{
    Drawing d;
    CScriptedUser user;
    // The two checks pin the dialog's starting choices, both tables and after the present page.
    // The click on "at end" is then expected back in io.m_nMode as 2.
    user.OnDialog(IDD_TABLEGEN_CREATE, [](CDialogDriver& dlg) {
        EXPECT_EQ(dlg.CheckState(IDC_TABLEGEN_BOTH), BST_CHECKED);
        EXPECT_EQ(dlg.CheckState(IDC_TABLEGEN_AFTER), BST_CHECKED);
        dlg.Click(IDC_TABLEGEN_AT_END);
        dlg.Click(IDOK);
    });
    CCreateIO io(Fixture(), 1, 0, 1, 1, L"MS Gothic", 128, nullptr, 0);
    CObList result;
    // The return value is the number of pages, here one for inputs and one for outputs. The ASSERT
    // forms end the test on a mismatch, so GetHead and GetTail below are not reached with an empty
    // list.
    ASSERT_EQ(io.CreateTable(d.file, result, L"", L"", 0, d.path, 1.0), 2);
    EXPECT_EQ(io.m_nMode, 2);
    ASSERT_EQ(result.GetCount(), 2);
    auto* inputs = static_cast<CIOTablePage*>(result.GetHead());
    auto* outputs = static_cast<CIOTablePage*>(result.GetTail());
    EXPECT_EQ(inputs->m_strPageName, L"I/O Allocation: Inputs");
    EXPECT_EQ(outputs->m_strPageName, L"I/O Allocation: Outputs");
    EXPECT_EQ(inputs->m_strFormatName, L"");  // not the active page's A3FORM: no format over the table
    EXPECT_EQ(inputs->m_bLandscape, 1);
    EXPECT_EQ(inputs->m_bShowFormat, 0);
    // The title and seven headings come first, then each row without its empty cells. X1 gives
    // "1", "X1", "One", "2", which are number, address, comment and page. The line break in X2's
    // comment has become a single space.
    EXPECT_EQ(RowsOf(inputs->m_List),
              (std::vector<std::wstring>{L"I/O Allocation: Inputs", L"No.", L"Address", L"Device", L"Device code",
                                         L"Comment", L"Sub comment", L"Page", L"1", L"X1", L"One", L"2", L"2",
                                         L"X2", L"Two lines", L"1", L"3", L"X10", L"PB10", L"A1", L"Ten", L"3"}));
    // Indexes 0 to 7 are the title and the seven headings, so 8 is the first cell of the first
    // row. The row number starts again at 1 in the outputs table.
    EXPECT_EQ(RowsOf(outputs->m_List)[8], L"1");
    EXPECT_EQ(RowsOf(outputs->m_List)[9], L"Y0");
    EXPECT_EQ(RowsOf(outputs->m_List)[10], L"PL1");
    // Font 1 on every text when the drawing sets one.
    for (POSITION pos = inputs->m_List.GetHeadPosition(); pos;) {
        // No second font was passed to the constructor, so the title is expected in font 1 as
        // well.
        const CEntity* e = inputs->m_List.GetNext(pos);
        if (e->m_nType == ENTITY_TEXT) {
            EXPECT_EQ(static_cast<const CText*>(e)->m_FontName, L"MS Gothic");
        }
    }
    CCreateIO::FreeResult(result);
}

TEST(CreateIO, LongTablesGoOnNumberedPages)
{
    // Sixty outputs and no inputs: asking for both tables must add no page for the empty kind, or
    // the page count below would be too high.
    CIOPointList points;
    for (int i = 0; i < 60; ++i) {
        CString address;
        address.Format(L"X%d", i);
        points.push_back(Point(1, L"*es", address));
    }
    CCreateIO io(points, 1, 0, 1, 1, L"MS Gothic", 128, L"MS Mincho", 128);
    CObList result;
    const int pages = io.MakeTables(CCreateIO::kBoth, L"", result);
    // An empty one-column table on paper of kind 3 is asked how many rows fit, so the expectation
    // follows the layout rather than a fixed number. The division rounds up: if 25 rows fitted,
    // (60 + 24) / 25 would give 3 pages.
    CPageInfo paper;
    paper.paperKind = 3;
    CSheetTable probe(L"", {{L"", 100.0, 0}}, &paper);
    const int perPage = probe.RowsPerPage();
    ASSERT_EQ(pages, (60 + perPage - 1) / perPage);
    // The "n/m" ending of the page names is only put to the test when the table really spills
    // over.
    ASSERT_GE(pages, 2);
    int n = 0;
    for (POSITION pos = result.GetHeadPosition(); pos; ++n) {
        auto* page = static_cast<CIOTablePage*>(result.GetNext(pos));
        CString want;
        want.Format(L"I/O Allocation: Outputs %d/%d", n + 1, pages);
        EXPECT_EQ(page->m_strPageName, want);
    }
    // Font 2 on the titles, font 1 on the rest.
    for (POSITION pos = result.GetHeadPosition(); pos;) {
        const CEntityList& list = static_cast<CIOTablePage*>(result.GetNext(pos))->m_List;
        for (POSITION t = list.GetHeadPosition(); t;) {
            const CEntity* e = list.GetNext(t);
            if (e->m_nType != ENTITY_TEXT)
                continue;
            const auto* text = static_cast<const CText*>(e);
            // A title is recognised by its text starting with "I/O Allocation"; headings and cells
            // must not start that way.
            const bool title = CString(text->m_Text).Find(L"I/O Allocation") == 0;
            EXPECT_EQ(text->m_FontName, title ? L"MS Mincho" : L"MS Gothic") << text->m_Text.GetString();
        }
    }
    // The last row of the last page is the highest address.
    EXPECT_EQ(RowsOf(static_cast<CIOTablePage*>(result.GetTail())->m_List).back(), L"1");
    // These rows have just a number, an address and a page, so the address is the last string but
    // one.
    EXPECT_EQ(RowsOf(static_cast<CIOTablePage*>(result.GetTail())->m_List).end()[-2], L"X59");
    CCreateIO::FreeResult(result);
}

TEST(CreateIO, NothingToDoGivesNoPages)
{
    Drawing d;
    CScriptedUser user;
    // No I/O address: said, and no question.
    user.QueueMessageBoxAnswer(IDOK);
    // The code "*cs" is neither input nor output, so the list counts as empty and the dialog must
    // not open.
    CCreateIO none({Point(1, L"*cs", L"K1")}, 1, 0, 1, 1, nullptr, 0, nullptr, 0);
    CObList result;
    EXPECT_EQ(none.CreateTable(d.file, result, L"", L"", 0, d.path, 1.0), 0);
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_TRUE(user.DialogsRun().empty());

    // Cancelled: nothing, silently.
    user.AnswerDialog(IDD_TABLEGEN_CREATE, IDCANCEL);
    CCreateIO io(Fixture(), 1, 0, 1, 1, nullptr, 0, nullptr, 0);
    EXPECT_EQ(io.CreateTable(d.file, result, L"", L"", 0, d.path, 1.0), 0);
    // The count is still 1 from the first case, which shows that cancelling adds no message box.
    EXPECT_EQ(user.MessageBoxes().size(), 1u);

    // Outputs asked of a drawing with inputs only: said.
    user.OnDialog(IDD_TABLEGEN_CREATE, [](CDialogDriver& dlg) {
        dlg.Click(IDC_TABLEGEN_OUTPUTS);
        dlg.Click(IDOK);
    });
    user.QueueMessageBoxAnswer(IDOK);
    CCreateIO inputsOnly({Point(1, L"*ds", L"X0")}, 1, 0, 1, 1, nullptr, 0, nullptr, 0);
    EXPECT_EQ(inputsOnly.CreateTable(d.file, result, L"", L"", 0, d.path, 1.0), 0);
    EXPECT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_TRUE(result.IsEmpty());
}

TEST(CreateIO, ExportFileWritesTheDocumentedText)
{
    Drawing d;
    CScriptedUser user;
    CCreateIO io(Fixture(), 1, 0, 1, 1, nullptr, 0, nullptr, 0);
    const CString out = d.scratch.File("io.txt");
    ASSERT_EQ(io.ExportFile(d.file, out, L"", 0, d.path), 1);
    // Binary mode keeps the bytes as they are on disk, so the byte order mark and the CR LF pairs
    // can be checked exactly.
    std::ifstream in(WideToUtf8(out.GetString()), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string got = bytes.str();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got.substr(0, 2), "\xFF\xFE");
    std::u16string units;
    // Joins the bytes after the mark into UTF-16 units, low byte first: 0x54 0x00 becomes 0x0054,
    // "T". Going through unsigned char stops a byte of 0x80 or more from being sign-extended into
    // the high half.
    for (size_t i = 2; i + 1 < got.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(got[i]) |
                                              (static_cast<unsigned char>(got[i + 1]) << 8)));
    // Inputs come before outputs, each in address order. Empty fields stay as bare commas, and the
    // comment with a line break is quoted and keeps its break, unlike in the table.
    EXPECT_EQ(Utf16ToWide(units), L"Type,Address,Device,Device code,Comment,Sub comment,Page\r\n"
                                  L"Input,X1,,,One,,2\r\n"
                                  L"Input,X2,,,\"Two\r\nlines\",,1\r\n"
                                  L"Input,X10,PB10,A1,Ten,,3\r\n"
                                  L"Output,Y0,PL1,,Lamp,,2\r\n");
    EXPECT_TRUE(user.MessageBoxes().empty());

    // A folder that does not exist: said, nothing written.
    user.QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(io.ExportFile(d.file, d.scratch.File("no/such/io.txt"), L"", 0, d.path), 0);
    EXPECT_NE(user.LastMessageBoxText().Find(L"io.txt"), -1);
}

}  // namespace

namespace {

TEST(CreateIO, AddressesFollowTheirCounting)
{
    struct Case {
        const char* name;
        std::vector<const wchar_t*> given, sorted;
    };
    // Hexadecimal counting puts XF (15) before X10 (16) and X1A (26). In the last case X1.5 keeps
    // the prefix X decimal, so X1A sorts by its leading 1 and comes before X2, where hexadecimal
    // would put it after.
    const Case cases[] = {
        {"decimal numbers by value", {L"X10", L"X2", L"X1"}, {L"X1", L"X2", L"X10"}},
        {"a letter A-F makes the prefix hexadecimal",
         {L"X1A", L"XA", L"X10", L"X2", L"XF", L"X1"},
         {L"X1", L"X2", L"XA", L"XF", L"X10", L"X1A"}},
        {"prefixes apart, each by its own counting",
         {L"Y10", L"XB", L"Y9", L"X9"},
         {L"X9", L"XB", L"Y9", L"Y10"}},
        {"dotted addresses by their runs of digits", {L"I1.0", L"I0.10", L"I0.2"}, {L"I0.2", L"I0.10", L"I1.0"}},
        {"one address of a prefix that is no number keeps it decimal",
         {L"X1A", L"X2", L"X1.5"},
         {L"X1.5", L"X1A", L"X2"}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure message, since all cases share the same EXPECT line.
        SCOPED_TRACE(c.name);
        CIOPointList points;
        for (const wchar_t* a : c.given)
            points.push_back(Point(1, L"*ds", a));
        CCreateIO io(points, 1, 0, 1, 1, nullptr, 0, nullptr, 0);
        std::vector<std::wstring> got, want;
        for (const CIOPoint& p : io.SortedPoints(L"*ds"))
            got.push_back(p.address.GetString());
        for (const wchar_t* a : c.sorted)
            want.push_back(a);
        EXPECT_EQ(got, want);
    }
}

}  // namespace
