/*
 * Tests the printed lists of CTextPrint: the pages of one drawing and the drawings of a folder.
 * WriteNamedDrawing makes the input files. Some tests build a CListPrint and count its rows;
 * others print to the PDF printer, with the answers to the printer and file dialogs queued
 * beforehand, and count the pages of the resulting file. Cutting of texts to a column width is
 * checked on its own.
 */
#include "outside/sheetkit/TextPrint.h"

#include "SheetFixture.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/CodePage.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

using namespace sheet_fixture;

namespace {

// A "#PDN" drawing with a name, a number, a user entry and pages named
// "Page n" (kind n % 3), written to path.
void WriteNamedDrawing(const CString& path, const wchar_t* name, int pages, const wchar_t* entryValue = nullptr)
{
    ZbnHeaderED header{};
    CDLL_Rawfile::ZbnHeaderInitPDN(&header);
    ZbnSetText(header.drawingName, name);
    ZbnSetText(header.drawingNumber, L"D-100");
    if (entryValue) {
        ZbnSetText(header.userEntry[2].key, L"*AB");
        ZbnSetText(header.userEntry[2].value, entryValue);
    }
    CDLL_Rawfile creator;
    creator.m_nDrawingType = kDrawingTypePDN;
    // The file is created first with its header, then opened again so the loop can add the pages.
    // ASSERT macros return from the function they stand in, so this helper has to be void.
    ASSERT_EQ(creator.ZbnDataCreate(path, &header), 1);
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    for (short p = 1; p <= pages; ++p) {
        CObList list;
        AddText(list, L"x", 0, 0);
        CPageInfo info;
        info.m_strPageName.Format(L"Page %d", p);
        // Kinds run 1, 2, 0 and then repeat.
        info.pageKind = static_cast<WORD>(p % 3);
        CDLL_Rawfile writer(&list);
        ASSERT_EQ(writer.OpenedZbnDataWrite(file, &header, p, &info, 0), 1);
        // The entities are still owned here after the write, so they are freed before the list
        // goes out of scope.
        DeleteAll(list);
    }
}

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Counts the page objects in the raw PDF text. The lookahead keeps out /Type /Pages, the node of
// the page tree, which would otherwise add to the count.
int PdfPages(const std::string& path)
{
    const std::string pdf = Bytes(path);
    const std::regex page("/Type\\s*/Page(?![s])");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}


}  // namespace

TEST(TextPrint, PageListHasARowPerReadablePage)
{
    Scratch scratch;
    WriteNamedDrawing(scratch.File("A.PDN"), L"Pump unit", 3);
    CListPrint* made = nullptr;
    ASSERT_TRUE(CTextPrint::MakePageList(scratch.File("A.PDN"), made));
    // A list that was made belongs to the caller, so it is put under a unique_ptr at once.
    std::unique_ptr<CListPrint> list(made);
    EXPECT_EQ(list->RowCount(), 3u);

    // Not a drawing, or no file at all: nothing to print.
    std::ofstream(scratch.path + "/B.PDN", std::ios::binary) << std::string(100, 'x');
    EXPECT_FALSE(CTextPrint::MakePageList(scratch.File("B.PDN"), made));
    EXPECT_FALSE(CTextPrint::MakePageList(scratch.File("C.PDN"), made));
    // made still held the address of the first list before the failing calls, so this shows that a
    // failure sets it to null.
    EXPECT_EQ(made, nullptr);
}

TEST(TextPrint, FileListFindsTheDrawingsOfTheFolder)
{
    Scratch scratch;
    WriteNamedDrawing(scratch.File("A2.PDN"), L"Second", 2, L"Plant 7");
    WriteNamedDrawing(scratch.File("A10.PDN"), L"Tenth", 1);
    std::filesystem::create_directory(scratch.path + "/sub");
    WriteNamedDrawing(scratch.File("sub/S.PDN"), L"Below", 1);
    std::ofstream(scratch.path + "/notes.txt") << "not a drawing";
    std::ofstream(scratch.path + "/DacInfo.dat") << "*AB,Plant,default\n*,free row\n";

    // Without subfolders the rows are A2, its entry *AB and A10, which makes 3; the drawing in sub
    // adds the fourth. The text and dat files give no row.
    struct Case {
        int code;
        size_t rows;
    } cases[] = {{0, 3}, {CTextPrint::kListSubfolders, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CListPrint* made = nullptr;
        ASSERT_TRUE(CTextPrint::MakeFileList(CString(scratch.path.c_str()), scratch.File("DacInfo.dat"), c.code, made));
        std::unique_ptr<CListPrint> list(made);
        // A2 before A10; the entry *AB of A2 under it with its description.
        EXPECT_EQ(list->RowCount(), c.rows);
    }
    const auto keys = CTextPrint::ReadDacInfoKeys(scratch.File("DacInfo.dat"));
    // The row whose key is a bare * is left out.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].first, L"*AB");
    EXPECT_EQ(keys[0].second, L"Plant");

    Scratch empty;
    CListPrint* made = nullptr;
    EXPECT_FALSE(CTextPrint::MakeFileList(CString(empty.path.c_str()), nullptr, 0, made));
}

TEST(TextPrint, PageListPrintsOnThePdfPrinterWithTheExpectedPageCount)
{
    Scratch scratch;
    const int pages = 90;
    WriteNamedDrawing(scratch.File("Long.PDN"), L"Long drawing", pages);

    // The rows a page holds on the PDF printer's default paper.
    HDC probe = CreateDCW(L"winspool", L"PDF", CString((scratch.path + "/probe.pdf").c_str()), nullptr);
    ASSERT_NE(probe, nullptr);
    CDC dc;
    dc.Attach(probe);
    const int perPage = CListPrint::RowsPerPage(dc.GetDeviceCaps(VERTRES), dc.GetDeviceCaps(LOGPIXELSY));
    // Detached before DeleteDC, because the CDC would otherwise delete the same handle again in
    // its destructor.
    dc.Detach();
    DeleteDC(probe);
    // Also protects the division by perPage below.
    ASSERT_GT(perPage, 10);

    CScriptedUser user;
    // Both answers must be queued before the call, which asks for the printer first and then for
    // the file.
    user.QueuePrintDialogAnswer(L"PDF");
    user.QueueFileDialogAnswer(CString((scratch.path + "/list.pdf").c_str()));
    CTextPrint print;
    EXPECT_TRUE(print.PageListPrint(scratch.File("Long.PDN")));
    // Rounds up: with 40 rows to a page, 90 rows would give (90 + 39) / 40 = 3 pages.
    EXPECT_EQ(PdfPages(scratch.path + "/list.pdf"), (pages + perPage - 1) / perPage);
    if (const char* keep = std::getenv("SHEETKIT_KEEP_PDF"))
        std::filesystem::copy_file(scratch.path + "/list.pdf", keep, std::filesystem::copy_options::overwrite_existing);

    // Cancelled at the printer or at the file: nothing printed, nothing said.
    user.QueuePrintDialogCancel();
    EXPECT_FALSE(print.PageListPrint(scratch.File("Long.PDN")));
    user.QueuePrintDialogAnswer(L"PDF");
    user.QueueFileDialogCancel();
    EXPECT_FALSE(print.PageListPrint(scratch.File("Long.PDN")));
    // The same user has been recording since the first print, so this covers the successful run as
    // well.
    EXPECT_TRUE(user.MessageBoxes().empty());

    // A file that is no drawing is said so, before any printer is asked for.
    EXPECT_FALSE(print.PageListPrint(scratch.File("missing.PDN")));
    EXPECT_NE(user.LastMessageBoxText().Find(L"The drawing file cannot be read."), -1);
}

TEST(TextPrint, DrawingFileListPrints)
{
    Scratch scratch;
    WriteNamedDrawing(scratch.File("A.PDN"), L"Pump unit", 1, L"Plant 7");
    std::ofstream(scratch.path + "/DacInfo.dat") << "*AB,Plant,default\n";
    CScriptedUser user;
    user.QueuePrintDialogAnswer(L"PDF");
    user.QueueFileDialogAnswer(CString((scratch.path + "/files.pdf").c_str()));
    CTextPrint print;
    EXPECT_TRUE(print.ZmnListPrint(CString(scratch.path.c_str()), scratch.File("DacInfo.dat"), 0, 1.0));
    // The drawing and its one entry make two rows, which fit on one page.
    EXPECT_EQ(PdfPages(scratch.path + "/files.pdf"), 1);

    Scratch empty;
    EXPECT_FALSE(print.ZmnListPrint(CString(empty.path.c_str()), nullptr, 0, 1.0));
    EXPECT_NE(user.LastMessageBoxText().Find(L"There is no drawing file in the folder."), -1);
}

TEST(TextPrint, TextsAreCutToTheirColumns)
{
    EXPECT_EQ(CListPrint::CutToCells(L"ABCDEF", 4), L"ABCD");
    // Each of these characters takes two cells. Two of them fill 4 of the 5 cells, and the third
    // is dropped whole rather than split.
    EXPECT_EQ(CListPrint::CutToCells(L"\x30E2\x30FC\x30BF", 5), L"\x30E2\x30FC");
    // The text ends at the line break, even with cells to spare.
    EXPECT_EQ(CListPrint::CutToCells(L"AB\r\nCD", 10), L"AB");
    EXPECT_EQ(CListPrint::CutToCells(L"", 3), L"");
}
