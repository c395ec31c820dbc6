/*
 * Runs CExportText end to end on small drawings in a scratch folder. Page builders fill an entity
 * list and a CPageInfo, FillPage passes them to WriteSheetDrawing, and the exporter or importer
 * then works on the open CFile. Results are checked from outside: the sheet as raw bytes, the
 * drawing by reading its pages again with ValuesOf and PageCount. Dialogs are answered by a
 * CScriptedUser, whose answers must be queued before the call that asks for them. The builders
 * share one arrangement of points, so an exported input page fits the blank pattern page.
 */
#include "outside/export/ExportText.h"

#include "outside/entcore/Symbol.h"
#include "outside/sheetkit/tests/SheetFixture.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/CodePage.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace sheet_fixture;

namespace {

// The streams and std::filesystem calls here are given narrow names, so the wide path goes to them
// as UTF-8.
std::string Native(const CString& path) { return WideToUtf8(path.GetString()); }

std::string ReadBytes(const CString& path)
{
    // Binary mode keeps the byte-order mark and CR LF as stored, which the exact comparisons rely
    // on. A file that does not open reads as an empty string.
    std::ifstream in(Native(path), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const CString& path, const std::string& bytes)
{
    // Binary again, so that the line ends and the deliberately bad bytes of a test sheet arrive
    // unchanged. The stream closes on return, before the importer opens the file.
    std::ofstream out(Native(path), std::ios::binary);
    out << bytes;
}

// An input card page: two input symbols with comments, a lamp without an
// address and a symbol with two addresses.
void InputPage(CObList& page, CPageInfo& info)
{
    // The page kind uses the same codes as CIOSheetRow::kind: 3 comes out as "Input" in the sheet,
    // 4 as "Output".
    info.pageKind = 3;
    info.m_strPageName = L"Input Circuit (X0-X2)";
    info.m_strDeviceCode = L"A1";
    AddText(page, L"INPUT CARD", 100, 2800);
    // Points are numbered by address text, not by symbol: X0 is 1, the lamp below has no *ds and
    // takes no number, X1 is 2, and the last symbol gives X2 as 3 and X3 as 4.
    linetag_fixture::Symbol(page, 1, 1000, 2570, {{L"*ds", L"X0"}, {L"*GC", L"Start"}, {L"*GS", L"PB1"}});
    linetag_fixture::Symbol(page, 1, 1000, 2370, {{L"*AS", L"PL1"}});
    // The comma and the quotes force the quoted form of a cell: Stop, "red" is written as "Stop,
    // ""red""".
    linetag_fixture::Symbol(page, 1, 1000, 2170, {{L"*ds", L"X1"}, {L"*GC", L"Stop, \"red\""}});
    linetag_fixture::Symbol(page, 1, 1000, 1970, {{L"*ds", L"X2"}, {L"*ds", L"X3"}});
}

// Rewrites the attributes of InputPage in place, so both pages have the same points and differ
// just in their values.
void SecondInputPage(CObList& page, CPageInfo& info)
{
    InputPage(page, info);
    info.m_strPageName = L"Input Circuit (X10-X12)";
    info.m_strDeviceCode = L"A2";
    int n = 0;
    for (POSITION pos = page.GetHeadPosition(); pos;) {
        auto* s = dynamic_cast<CSymbol*>(page.GetNext(pos));
        // The list also holds the heading text, which is no symbol and has no attributes to
        // change.
        if (s == nullptr)
            continue;
        for (POSITION a = s->m_AttList.GetHeadPosition(); a;) {
            auto* att = static_cast<CSymAttText*>(s->m_AttList.GetNext(a));
            // The counter runs over the four *ds texts of the page, giving X10, X11, X12 and X13.
            if (att->m_Code == L"*ds")
                att->m_Value.Format(L"X1%d", n++);
            // Text outside ASCII shows that comments survive the way through the UTF-8 sheet.
            if (att->m_Code == L"*GC")
                att->m_Value = L"モーター 運転";
        }
    }
}

void OutputPage(CObList& page, CPageInfo& info)
{
    info.pageKind = 4;
    info.m_strPageName = L"Output Circuit";
    // Output addresses are kept under *es, where input symbols use *ds.
    linetag_fixture::Symbol(page, 2, 2500, 2570, {{L"*es", L"Y0"}, {L"*GC", L"Motor"}});
}

void LadderPage(CObList& page, CPageInfo&)
{
    linetag_fixture::Symbol(page, 1, 1000, 2570, {{L"*ds", L"X99"}});  // not an I/O page
}

// An input page whose addresses are empty: the pattern of an import.
void BlankInputPage(CObList& page, CPageInfo& info)
{
    info.pageKind = 3;
    info.m_strPageName = L"Pattern";
    AddText(page, L"INPUT CARD", 100, 2800);
    // The old comment is there to be overwritten or cleared. This is the one *GC of the page and
    // there is no *GS, so further comments found after an import were added by it.
    linetag_fixture::Symbol(page, 1, 1000, 2570, {{L"*ds", L""}, {L"*GC", L"old"}});
    linetag_fixture::Symbol(page, 1, 1000, 2370, {{L"*AS", L"PL1"}});
    linetag_fixture::Symbol(page, 1, 1000, 2170, {{L"*ds", L""}});
    linetag_fixture::Symbol(page, 1, 1000, 1970, {{L"*ds", L""}, {L"*ds", L""}});
}

// Values in page order. The lists do not line up by index: a symbol without a *GC adds nothing to
// comments, while one with two addresses adds two.
struct Values {
    std::vector<std::wstring> addresses, comments, subComments;
    std::vector<std::wstring> texts;
};

// Reads one page, counted from 1, through the path and fills info on the way. Some tests call it
// for info alone, as the importer wants the CPageInfo of the active page.
Values ValuesOf(const CString& path, short page, CPageInfo& info)
{
    Values v;
    CObList list;
    EXPECT_TRUE(ReadPage(path, page, list, info));
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* s = dynamic_cast<CSymbol*>(list.GetNext(pos));
        if (s == nullptr)
            continue;
        for (POSITION a = s->m_AttList.GetHeadPosition(); a;) {
            auto* att = static_cast<CSymAttText*>(s->m_AttList.GetNext(a));
            if (att->m_Code == L"*ds" || att->m_Code == L"*es")
                v.addresses.push_back(CString(att->m_Value).GetString());
            if (att->m_Code == L"*GC")
                v.comments.push_back(CString(att->m_Value).GetString());
            if (att->m_Code == L"*GS")
                v.subComments.push_back(CString(att->m_Value).GetString());
        }
    }
    // Has to come before DeleteAll, as the texts are taken from the entities in the list.
    v.texts = TextsOf(list);
    DeleteAll(list);
    return v;
}

// Takes the page count from the header through the CFile the importer worked on, whereas ValuesOf
// goes by the path.
int PageCount(CFile& file)
{
    CObList list;
    CDLL_Rawfile raw(&list);
    ZbnHeaderED header{};
    UINT count = 0;
    CPageInfo info;
    EXPECT_TRUE(raw.OpenedZbnDataRead(file, &header, 0, count, &info));
    return header.pageCount;
}

TEST(ExportText, ExportWritesTheAddressesOfEveryIOPage)
{
    Scratch scratch;
    CFile file;
    WriteSheetDrawing(scratch, "IO.PDN", file, FillPage(LadderPage), FillPage(InputPage), FillPage(OutputPage));
    CScriptedUser user;
    const CString sheet = scratch.File("io.csv");
    user.QueueFileDialogAnswer(sheet);
    user.QueueMessageBoxAnswer(IDOK);
    CExportText exporter;
    EXPECT_EQ(exporter.ExportExcel(file, 3), 1);
    // Four addresses of the input page and one of the output page; the ladder page adds neither a
    // row nor a page.
    EXPECT_EQ(exporter.m_nRows, 5);
    EXPECT_EQ(exporter.m_nPages, 2);
    // The Page column holds the page's place in the drawing, so numbering starts at 2 behind the
    // ladder page. The No. column starts again at 1 for the output page.
    EXPECT_EQ(ReadBytes(sheet), "\xEF\xBB\xBF"
                                "Page,Type,Page name,Device code,No.,Address,Comment,Sub comment\r\n"
                                "2,Input,Input Circuit (X0-X2),A1,1,X0,Start,PB1\r\n"
                                "2,Input,Input Circuit (X0-X2),A1,2,X1,\"Stop, \"\"red\"\"\",\r\n"
                                "2,Input,Input Circuit (X0-X2),A1,3,X2,,\r\n"
                                "2,Input,Input Circuit (X0-X2),A1,4,X3,,\r\n"
                                "3,Output,Output Circuit,,1,Y0,Motor,\r\n");
    EXPECT_NE(user.LastMessageBoxText().Find(L"io.csv"), -1);
}

TEST(ExportText, ExportWithoutIOPagesWritesNothing)
{
    Scratch scratch;
    CFile file;
    WriteSheetDrawing(scratch, "L.PDN", file, FillPage(LadderPage));
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDOK);
    CExportText exporter;
    // ExportPages is given its path directly, so no file dialog answer is queued; the one message
    // box is the report that nothing was exported.
    EXPECT_EQ(exporter.ExportPages(file, 1, scratch.File("none.csv")), 0);
    EXPECT_FALSE(std::filesystem::exists(Native(scratch.File("none.csv"))));
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
}

// Two input pages go out of one drawing and into another on the pattern of
// its input page: the first over the active page, the second inserted
// after it, the page behind moving on.
TEST(ExportText, ImportRoundTripsTheExportedPages)
{
    Scratch scratch;
    CFile source;
    WriteSheetDrawing(scratch, "SRC.PDN", source, FillPage(InputPage), FillPage(SecondInputPage));
    CScriptedUser user;
    const CString sheet = scratch.File("in.csv");
    CExportText exporter;
    ASSERT_EQ(exporter.ExportPages(source, 2, sheet), 1);

    CFile target;
    const CString path =
        WriteSheetDrawing(scratch, "DST.PDN", target, FillPage(LadderPage), FillPage(BlankInputPage), FillPage(OutputPage));
    CPageInfo active;
    ValuesOf(path, 2, active);
    user.QueueFileDialogAnswer(sheet);
    user.QueueMessageBoxAnswer(IDOK);
    CExportText importer;
    ASSERT_EQ(importer.InportExcel(target, path, L"", active, 2), 1);
    EXPECT_EQ(importer.m_nLastPage, 3);
    // Three pages before, and one more for the second group: page 2 was overwritten and page 3
    // inserted.
    EXPECT_EQ(PageCount(target), 4);

    for (short page : {2, 3}) {
        SCOPED_TRACE(page);
        CPageInfo want, got;
        // Source page 1 belongs to target page 2 and source page 2 to target page 3, because the
        // target starts with a ladder page.
        const Values a = ValuesOf(scratch.File("SRC.PDN"), static_cast<short>(page - 1), want);
        const Values b = ValuesOf(path, page, got);
        EXPECT_EQ(b.addresses, a.addresses);
        EXPECT_EQ(b.comments, a.comments);
        EXPECT_EQ(b.subComments, a.subComments);
        EXPECT_EQ(b.texts, a.texts);  // the pattern's drawing comes along
        EXPECT_EQ(got.m_strPageName, want.m_strPageName);
        EXPECT_EQ(got.m_strDeviceCode, want.m_strDeviceCode);
        EXPECT_EQ(got.pageKind, 3);
    }
    CPageInfo moved;
    // The output page was page 3 before the insertion and must arrive at 4 with its address and
    // kind intact.
    EXPECT_EQ(ValuesOf(path, 4, moved).addresses, std::vector<std::wstring>{L"Y0"});
    EXPECT_EQ(moved.pageKind, 4);
}

// Points the sheet leaves out are emptied, comments included; a point
// beyond what the pattern holds is refused before anything is written.
TEST(ExportText, ImportFillsThePatternsPoints)
{
    Scratch scratch;
    CFile target;
    const CString path = WriteSheetDrawing(scratch, "DST.PDN", target, FillPage(BlankInputPage));
    CPageInfo active;
    ValuesOf(path, 1, active);
    const CString sheet = scratch.File("in.csv");
    // The page numbers of the rows group them but do not choose the target. Groups are taken in
    // order of their first row, so page 9 fills the active page 1 and page 4 becomes page 2.
    WriteBytes(sheet, "Page,Type,Page name,Device code,No.,Address,Comment,Sub comment\r\n"
                      "9,Input,,,3,X5,Five,\r\n"
                      "4,Input,Second,,1,X20,,\r\n");
    CScriptedUser user;
    CExportText importer;
    // The pattern is the last page: the second page goes after it.
    ASSERT_EQ(importer.ImportPages(target, sheet, active, 1), 1);
    EXPECT_EQ(importer.m_nLastPage, 2);
    EXPECT_EQ(PageCount(target), 2);
    CPageInfo got;
    const Values v = ValuesOf(path, 1, got);
    EXPECT_EQ(v.addresses, (std::vector<std::wstring>{L"", L"", L"X5", L""}));
    // The first symbol's "old" is cleared. Point 3 is the first address of the last symbol, which
    // had no *GC, so "Five" is in an attribute the import added.
    EXPECT_EQ(v.comments, (std::vector<std::wstring>{L"", L"Five"}));
    EXPECT_EQ(got.m_strPageName, L"Pattern");  // an empty page name keeps the pattern's
    EXPECT_EQ(ValuesOf(path, 2, got).addresses, (std::vector<std::wstring>{L"X20", L"", L"", L""}));
    EXPECT_EQ(got.m_strPageName, L"Second");
}

TEST(ExportText, RefusedSheetsLeaveTheDrawingAsItWas)
{
    struct Case {
        const char* name;
        std::string bytes;
        const wchar_t* says;
    };
    const std::string head = "Page,Type,Page name,Device code,No.,Address,Comment,Sub comment\r\n";
    const Case cases[] = {
        {"wrong column count", head + "1,Input,,,1,X0,,\r\n1,Input,,,2,X1\r\n", L"line 3"},
        {"cut short", head + "1,Input,,,1,X0,\"no end", L"line 2"},
        {"more points than the pattern", head + "1,Input,,,1,X0,,\r\n2,Input,,,5,X9,,\r\n", L"line 3"},
        {"an output row for an input pattern", head + "1,Input,,,1,X0,,\r\n2,Output,,,1,Y0,,\r\n", L"line 3"},
        {"no rows", head, L"bad.csv"},
        {"wrong encoding", head + "1,Input,,,1,X0,\xFF\xFE,\r\n", L"line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new drawing and user for each case, so that neither a changed file nor a leftover
        // answer can affect the next one.
        Scratch scratch;
        CFile target;
        const CString path = WriteSheetDrawing(scratch, "DST.PDN", target, FillPage(BlankInputPage), FillPage(OutputPage));
        CPageInfo active;
        ValuesOf(path, 1, active);
        const std::string before = ReadBytes(path);
        const CString sheet = scratch.File("bad.csv");
        WriteBytes(sheet, c.bytes);
        CScriptedUser user;
        user.QueueMessageBoxAnswer(IDOK);
        CExportText importer;
        EXPECT_EQ(importer.ImportPages(target, sheet, active, 1), 0);
        EXPECT_EQ(importer.m_nLastPage, 0);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_NE(user.LastMessageBoxText().Find(c.says), -1) << user.LastMessageBoxText().GetString();
        EXPECT_NE(user.LastMessageBoxText().Find(L"bad.csv"), -1);
        // Compares the whole file, which also covers the output page that an insertion would have
        // moved.
        EXPECT_EQ(ReadBytes(path), before);
    }
}

TEST(ExportText, ImportNeedsAnIOPatternAndAFile)
{
    Scratch scratch;
    CFile target;
    const CString path = WriteSheetDrawing(scratch, "DST.PDN", target, FillPage(LadderPage));
    CPageInfo ladder;
    ValuesOf(path, 1, ladder);
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDOK);
    CExportText importer;
    // The page kind is checked before a file is asked for, so the queue holds a message box answer
    // but no file dialog answer.
    EXPECT_EQ(importer.InportExcel(target, path, L"", ladder, 1), 0);  // no file dialog either
    EXPECT_EQ(user.MessageBoxes().size(), 1u);

    // A copy of the ladder page's info with the kind changed gets past that check, which lets the
    // next two calls reach the cancelled dialog and the missing file.
    CPageInfo input = ladder;
    input.pageKind = 3;
    user.QueueFileDialogCancel();
    EXPECT_EQ(importer.InportExcel(target, path, L"", input, 1), 0);
    user.QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(importer.ImportPages(target, scratch.File("missing.csv"), input, 1), 0);
    EXPECT_NE(user.LastMessageBoxText().Find(L"missing.csv"), -1);
}

}  // namespace
