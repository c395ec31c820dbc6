// Through the started program: the lists beside the coils of a format whose
// table is of the list kind, the address table's rows, the drawing's switch
// that leaves out "*ds" coils without contacts, and token 19 (the CPU prefix
// of a contact's PLC address).
#include "batchprint/tests/BatchTestSupport.h"

#include "fileformats/kvfile/Reference.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"

#include <cctype>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>

namespace {

using Atts = std::vector<std::pair<const wchar_t*, const wchar_t*>>;

CSymbol* Device(double x, double y, short number, const Atts& atts)
{
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(x, y);
    s->m_nSymNo = number;
    for (const auto& [code, value] : atts)
        s->m_AttList.AddTail(new CSymAttText(code, value));
    return s;
}

reference Table(int type)
{
    reference r;
    r.Clear();
    r.Set32(reference::kDisplay, 1);
    r.Set16(reference::kType, type);
    r.Set16(reference::kOriginX, 200);
    r.Set16(reference::kOriginY, 200);
    r.Set16(reference::kStairs, 1);
    r.Set16(reference::kRows, 4);
    r.Set16(reference::kInnerWidth, 1);
    r.Set16(reference::kFrameWidth, 2);
    r.Set16(reference::kCellWidth, 400);
    r.Set16(reference::kBlockHeight, 500);
    r.Set16(reference::kHeaderHeight, 100);
    r.Set8(reference::kCharSize, 40);
    r.Set8(reference::kAddressWidth, 150);
    r.Set16(reference::kContacts, 4);
    return r;
}

struct ReferenceListJob : ::testing::Test {
    KvScratchFolder home;
    KvScratchFolder temp;
    CString drawing;

    void SetUp() override
    {
        if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no pdftotext to read the job";
        drawing = batch_test::MakeDrawing(temp, "base-1.TMP", {false});
        MakeLibrary();
    }

    // Symbol 1 a plain line; symbol 2 a line with the contact's PLC address.
    void MakeLibrary()
    {
        const CString path = temp.File("LIB.SMW");
        CDLL_Rawfile make;
        make.m_nDrawingType = 1;
        ASSERT_EQ(make.CreateSybmolFile(path), 1);
        for (short n : {short(1), short(2)}) {
            CObList list;
            auto* pen = new CMovePen(CDoublePoint(10, 20));
            list.AddTail(pen);
            auto* line = new CLine(CDoublePoint(110, 20));
            line->m_pStart = pen;
            list.AddTail(line);
            if (n == 2) {
                auto* address = new CText;
                address->SetText(L"*gw");
                address->m_ptOrigin = CDoublePoint(10, 60);
                address->m_dHeight = 60;
                list.AddTail(address);
            }
            CDLL_Rawfile rw(&list);
            SymbolHeader header{};
            SymHeader info{};
            info.symbolNumber = n;
            EXPECT_EQ(rw.SymDataWrite(path, &header, n, 0, nullptr, nullptr, &info, 0), 1);
            while (!list.IsEmpty())
                delete list.RemoveHead();
        }
    }

    // Page 1 of the drawing with the symbols, on a grid of 19 rows and 20
    // columns; the header may be changed first.
    void WritePage(std::vector<CSymbol*> symbols, const std::function<void(ZbnHeaderED&)>& header = {})
    {
        CFile file;
        ASSERT_TRUE(file.Open(drawing.GetString(), CFile::modeReadWrite));
        ZbnHeaderED h;
        CObList none;
        CDLL_Rawfile reader(&none);
        UINT count = 0;
        ASSERT_EQ(reader.OpenedZbnDataRead(file, &h, 0, count, nullptr), 1);
        if (header)
            header(h);
        CObList list;
        for (CSymbol* s : symbols)
            list.AddTail(s);
        CPageInfo info;
        info.paperKind = 1;
        info.pageKind = 1;
        info.m_strFormatName = L"REF";
        info.m_strSymbolLibrary = L"LIB";
        info.gridOriginX = 100;
        info.gridOriginY = 100;
        info.rowCount = 19;
        info.columnCount = 20;
        info.rowPitch = 100;
        info.columnPitch = 100;
        CDLL_Rawfile writer(&list);
        ASSERT_EQ(writer.OpenedZbnDataWrite(file, &h, 1, &info, 0), 1);
        while (!list.IsEmpty())
            delete static_cast<CObject*>(list.RemoveHead());
    }

    void WriteFormat(reference table, const wchar_t* title = L"TITLE")
    {
        CObList format;
        auto* t = new CText;
        t->SetText(title);
        t->m_ptOrigin = CDoublePoint(2000, 300);
        t->m_dHeight = 80;
        format.AddTail(t);
        CDLL_Rawfile writer(&format);
        SymHeader fh{};
        fh.formatByte = 1;
        ASSERT_TRUE(writer.FmtDataWrite(temp.File("REF.FMW"), &fh, &table, nullptr, 7));
        while (!format.IsEmpty())
            delete static_cast<CObject*>(format.RemoveHead());
    }

    // The job with tokens 0-12, then 13-19 as given; its one page's words
    // without blanks.
    std::string Run(const char* name, const std::vector<std::string>& more = {}, const std::string& ini = {})
    {
        batch_test::WriteBytes(temp.Native("base-1.TMP.KVPTR.INI"),
                               std::string("[FILE]\r\nNAME=") + name + ".pdn\r\n" + ini);
        std::vector<std::string> tokens{temp.path, temp.path, temp.Native("base-1.TMP"), "1", "1.0", "0", "0",
                                        "0", "0", "0", "0", "0", "0"};
        tokens.insert(tokens.end(), more.begin(), more.end());
        EXPECT_EQ(batch_test::RunKvptr(home.path, tokens, temp.Native("out.txt")), 0)
            << batch_test::ReadBytes(temp.Native("out.txt"));
        const std::string pdf = home.Native((std::string("PDF/") + name + ".pdf").c_str());
        if (!std::filesystem::exists(pdf)) {
            ADD_FAILURE() << "no " << pdf;
            return {};
        }
        // Kept for looking at when asked.
        if (const char* keep = std::getenv("KV_SCREENSHOTS")) {
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(pdf, std::string(keep) + "/" + name + ".pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        }
        const std::string text = temp.Native("job.txt");
        EXPECT_EQ(std::system(("pdftotext '" + pdf + "' '" + text + "'").c_str()), 0);
        std::string words;
        for (char ch : batch_test::ReadBytes(text))
            if (!std::isspace(static_cast<unsigned char>(ch)))
                words += ch;
        return words;
    }
};

bool Shows(const std::string& page, const char* word) { return page.find(word) != std::string::npos; }

TEST_F(ReferenceListJob, AListFormatPrintsTheContactsBesideTheCoilAndNoTable)
{
    WritePage({Device(1500, 1900, 1, {{L"*CS", L"KA1"}, {L"*GC", L"motor"}}),
               Device(800, 700, 1, {{L"*AS", L"KA1"}}), Device(800, 500, 1, {{L"*BS", L"KA1"}})});
    WriteFormat(Table(0));
    const std::string table = Run("Table");
    WriteFormat(Table(1));
    const std::string lists = Run("Lists");
    // The coil table names the coil; the list beside it does not, but
    // carries the same contact positions under an "a" and a "b".
    EXPECT_TRUE(Shows(table, "KA1")) << table;
    EXPECT_TRUE(Shows(lists, "TITLE")) << lists;
    EXPECT_FALSE(Shows(lists, "KA1")) << lists;
    EXPECT_TRUE(Shows(lists, "a") && Shows(lists, "b")) << lists;
    std::string positions = table;
    for (const char* drop : {"TITLE", "KA1"})
        for (size_t at = positions.find(drop); at != std::string::npos; at = positions.find(drop))
            positions.erase(at, std::strlen(drop));
    ASSERT_FALSE(positions.empty()) << table;
    for (char ch : positions)
        EXPECT_NE(lists.find(ch), std::string::npos) << ch << " of " << table << " in " << lists;
}

TEST_F(ReferenceListJob, TheDrawingsSwitchLeavesOutDsCoilsWithoutContacts)
{
    for (int hide : {0, 1}) {
        SCOPED_TRACE(hide);
        WritePage({Device(1500, 1900, 1, {{L"*CS", L"KA1"}, {L"*GC", L"motor"}}),
                   Device(800, 700, 1, {{L"*AS", L"KA1"}}),
                   Device(1500, 1700, 1, {{L"*ds", L"DS9"}, {L"*GC", L"lamp"}})},
                  [hide](ZbnHeaderED& h) { h.dsOption = hide; });
        WriteFormat(Table(0));
        const std::string page = Run(hide ? "Hidden" : "Shown");
        EXPECT_TRUE(Shows(page, "KA1")) << page;
        EXPECT_EQ(Shows(page, "DS9"), hide == 0) << page;
    }
}

TEST_F(ReferenceListJob, TheAddressTableListsEachAddressWithItsDevicesComment)
{
    // A device named by its PLC address, used twice on the page; one
    // without an address is no address row.
    WritePage({Device(1500, 1900, 1, {{L"*DZ", L"XIN0"}, {L"*fw", L"X0"}, {L"*GC", L"START"}}),
               Device(800, 700, 1, {{L"*DZ", L"XIN0"}, {L"*fw", L"X0"}}),
               Device(800, 500, 1, {{L"*DZ", L"YOUT7"}, {L"*GC", L"LAMP"}})});
    reference r = Table(0);
    r.Set32(reference::kOtherDisplay, 1);
    r.Set16(reference::kOtherOriginX, 1800);
    r.Set16(reference::kOtherOriginY, 600);
    r.Set16(reference::kOtherStairs, 1);
    r.Set16(reference::kOtherRows, 3);
    r.Set16(reference::kOtherBlockWidth, 900);
    r.Set16(reference::kOtherRowHeight, 80);
    r.Set16(reference::kOtherColumn1, 250);
    r.Set16(reference::kOtherColumn2, 450);
    r.Set16(reference::kOtherColumn3, 200);
    WriteFormat(r);
    const std::string page = Run("Addresses");
    // Once, however often the page uses it; the comment of its device.
    size_t first = page.find("XIN0");
    ASSERT_NE(first, std::string::npos) << page;
    EXPECT_EQ(page.find("XIN0", first + 1), std::string::npos) << page;
    EXPECT_TRUE(Shows(page, "START")) << page;
    EXPECT_FALSE(Shows(page, "YOUT7")) << page;
    // The page the device stands on: page 1 has no name.
    EXPECT_TRUE(Shows(page, "1")) << page;
}

TEST_F(ReferenceListJob, TokenNineteenDecidesWhetherAContactsAddressKeepsItsCpuPrefix)
{
    // A PLC family that addresses by CPU: the coil's address is kept as
    // "P1-M100" for page 1's CPU.
    std::filesystem::create_directories(home.Native("PLC"));
    batch_test::WriteBytes(home.Native("PLC/PcTable.txt"), "[Models]\n0, 0, -, -, None\n25, 3, -, -, CPU\n");
    WritePage({Device(1500, 1900, 1, {{L"*cs", L"KA1"}, {L"*GC", L"motor"}, {L"*fw", L"M100"}}),
               Device(800, 700, 2, {{L"*AS", L"KA1"}})},
              [](ZbnHeaderED& h) {
                  h.plcType = 25;
                  h.plcSubCode = 0;
              });
    WriteFormat(Table(0));
    const std::vector<std::string> rest{"0.0", "0.0", "0", "0", "-1", "0"};
    std::vector<std::string> withPrefix(rest), without(rest);
    withPrefix.push_back("1");
    without.push_back("0");
    const std::string given = Run("Default", rest);
    const std::string on = Run("Prefixed", withPrefix);
    const std::string off = Run("Plain", without);
    EXPECT_TRUE(Shows(given, "P1-M100")) << given;
    EXPECT_TRUE(Shows(on, "P1-M100")) << on;
    EXPECT_TRUE(Shows(off, "M100") && !Shows(off, "P1-")) << off;
    // The INI's comment display switches stand for the main program's:
    // without PLC addresses beside contacts there is none to print.
    const std::string hidden = Run("NoAddress", withPrefix, "[CONCOM]\r\nPLCADDRESS=0\r\n");
    EXPECT_FALSE(Shows(hidden, "M100")) << hidden;
}

TEST_F(ReferenceListJob, TitleKeywordsThatCountPagesPrintTheirCount)
{
    // "*AT": the page's place among the pages of its kind.
    WritePage({Device(1500, 1900, 1, {{L"*CS", L"KA1"}, {L"*GC", L"motor"}})});
    WriteFormat(Table(0), L"*AT");
    const std::string page = Run("Counted");
    EXPECT_TRUE(Shows(page, "1/1")) << page;
}

} // namespace
