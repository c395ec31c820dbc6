// The external device list and the coil list: what a page yields, how the
// wire numbers reach their devices, and both forms of both files.

#include "exchange/OuterPartsExport.h"

#include "document/tests/ResourceScope.h"
#include "outside/flatten/PageInfo.h"
#include "outside/entcore/Text.h"
#include "outside/linetag/WireConnect.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/FileSystem.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

namespace {

using Attributes = std::vector<std::pair<const wchar_t*, const wchar_t*>>;

// A page's entity list made by the test; it deletes what it holds.
struct Page {
    CEntityList list;
    CPageInfo info;
    Page() { info.m_strDeviceCode = L"=A1-"; }
    ~Page()
    {
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    CSymbol* Add(double x, double y, WORD number, const Attributes& attributes)
    {
        auto* s = new CSymbol;
        s->m_ptOrigin = CDoublePoint(x, y);
        s->m_nSymNo = number;
        for (const auto& [code, value] : attributes)
            s->m_AttList.AddTail(new CSymAttText(code, value));
        list.AddTail(s);
        return s;
    }
};

// The exporter's lists, freed at the end.
struct Lists {
    CObList outers, wireParts;
    COuterPartsExport exporter{nullptr, &outers, &wireParts};
    ~Lists() { COuterPartsExport::FreeLists(outers, wireParts); }
    void Wire(const wchar_t* wireNo, const wchar_t* code, const wchar_t* name, double x, double y, int page,
              const wchar_t* terminal = L"1")
    {
        CWireConnect c;
        c.m_strDeviceCode = code;
        c.m_strName = name;
        c.m_strTerminal = terminal;
        c.m_ptDevice = CDoublePoint(x, y);
        c.m_nPage = static_cast<WORD>(page);
        exporter.AddWireNumber(c, wireNo);
    }
};

struct PriorityGc {
    int saved = TheProgramSettings().outParts.priorityGc;
    explicit PriorityGc(int on) { TheProgramSettings().outParts.priorityGc = on; }
    ~PriorityGc() { TheProgramSettings().outParts.priorityGc = saved; }
};

}  // namespace

TEST(OuterPartsExport, CodeTestsAnswerAsTheListsNeed)
{
    const struct {
        const wchar_t* text;
        BOOL csv, coil, prefixed;
    } cases[] = {
        {L"a.csv", TRUE, TRUE, TRUE},   {L"dir.csv\\A.CsV", TRUE, TRUE, TRUE},
        {L"a.txt", FALSE, TRUE, TRUE},  {L"csv", FALSE, TRUE, TRUE},
        {L"*AS", FALSE, FALSE, TRUE},   {L"*BS", FALSE, FALSE, TRUE},
        {L"*MS", FALSE, FALSE, TRUE},   {L"*QS", FALSE, FALSE, TRUE},
        {L"*RS", FALSE, FALSE, TRUE},   {L"*ZS", FALSE, FALSE, TRUE},
        {L"*cs", FALSE, FALSE, TRUE},   {L"*CS", FALSE, TRUE, TRUE},
        {L"*CZ", FALSE, TRUE, FALSE},   {L"*DZ", FALSE, TRUE, FALSE},
        {L"*DC", FALSE, TRUE, FALSE},   {L"*LS", FALSE, TRUE, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CStringA(c.text).GetString());
        EXPECT_EQ(IsCsvFileName(c.text), c.csv);
        if (c.text[0] == L'*') {
            EXPECT_EQ(IsCoilDeviceCode(c.text), c.coil);
            EXPECT_EQ(IsPrefixedDeviceCode(c.text), c.prefixed);
        }
    }
}

TEST(OuterPartsExport, ExternalDevicesOfAPageWithTheirWireNumbers)
{
    PriorityGc off(0);
    Page page;
    // External and wired, own comment; its row neighbour has a *GC.
    page.Add(10, 100, 12, {{L"*CS", L"X-1\r\n"}, {L"*KP", L"PANEL"}, {L"*GE", L"own"}, {L"*EO", L""}});
    page.Add(40, 100, 3, {{L"*GC", L"right"}});
    // Same external name, later on the page: keeps its place after the first.
    page.Add(10, 80, 7, {{L"*DZ", L"Y1"}, {L"*KN", L"PANEL"}, {L"*EB", L""}});
    // Sorted before both; no comment, so the neighbour's is taken.
    page.Add(10, 60, 5, {{L"*LS", L"L1"}, {L"*KP", L"BOX"}});
    page.Add(30, 60, 1, {{L"*GC", L"from \"row\""}});
    // External but neither wired nor named: no record.
    page.Add(10, 40, 1, {{L"*KP", L"NONE"}});
    // Collected but no wire number reaches it: no line.
    page.Add(10, 20, 9, {{L"*CS", L"Z9"}, {L"*KP", L"A-UNWIRED"}, {L"*EO", L""}});

    Lists lists;
    lists.exporter.CollectOuterParts(&page.list, page.info, 2);
    ASSERT_EQ(lists.outers.GetCount(), 4);

    lists.Wire(L"101", L"=A1-", L"X-1", 10.5, 100, 2);
    lists.Wire(L"102", L"=A1-", L"X-1", 10, 100.5, 2);
    lists.Wire(L"999", L"=A1-", L"X-1", 10, 100, 3);     // other page: dropped
    lists.Wire(L"998", L"=A1-", L"X-1", 12, 100, 2);     // other place: dropped
    lists.Wire(L"201", L"", L"Y1", 10, 80, 2);           // *DZ: no device code
    lists.Wire(L"301", L"=A1-", L"L1", 10, 60, 2);
    lists.exporter.SortOuterParts();

    EXPECT_EQ(std::wstring(lists.exporter.OuterPartsText(FALSE).GetString()), L"BOX\t=A1L1\t5\tfrom \"row\"\t301\r\n"
                                                     L"PANEL\t=A1X-1\t12\town\t101\t102\r\n"
                                                     L"PANEL\tY1\t7\t\t201\r\n");
    EXPECT_EQ(std::wstring(lists.exporter.OuterPartsText(TRUE).GetString()), L"\"BOX\",\"=A1L1\",\"5\",\"from \"\"row\"\"\",\"301\"\r\n"
                                                    L"\"PANEL\",\"=A1X-1\",\"12\",\"own\",\"101\",\"102\"\r\n"
                                                    L"\"PANEL\",\"Y1\",\"7\",\"\",\"201\"\r\n");
}

TEST(OuterPartsExport, PriorityCommentTakesTheRowNeighbours)
{
    for (int on : {0, 1}) {
        PriorityGc priority(on);
        Page page;
        page.Add(10, 100, 1, {{L"*CS", L"K1"}, {L"*KP", L"P"}, {L"*GC", L"own"}, {L"*EO", L""}});
        page.Add(50, 100, 1, {{L"*GC", L"neighbour"}});
        page.Add(5, 100, 1, {{L"*GC", L"left"}});
        Lists lists;
        lists.exporter.CollectOuterParts(&page.list, page.info, 1);
        ASSERT_EQ(lists.outers.GetCount(), 1);
        EXPECT_EQ(static_cast<COuterInfo*>(lists.outers.GetHead())->m_strComment, on ? L"neighbour" : L"own");
    }
}

// The neighbour is the first symbol in list order with a *GC within one
// unit of the row (layout 1: of the column, below); one further off does
// not count, and an empty *GC still replaces the own comment.
TEST(OuterPartsExport, TheRowNeighbourIsFoundAsTheCommentLookupFindsIt)
{
    PriorityGc priority(1);
    const struct {
        int layout;
        std::vector<std::tuple<double, double, const wchar_t*>> others;  // x, y, *GC (null: none)
        const wchar_t* expected;
    } cases[] = {
        {0, {{60, 101.5, L"off the row"}}, L"own"},
        {0, {{60, 100.9, L"near"}}, L"near"},
        {0, {{80, 100, L"first"}, {50, 100, L"nearer"}}, L"first"},
        {0, {{50, 100, nullptr}, {80, 100, L"after one without"}}, L"after one without"},
        {0, {{50, 100, L""}}, L""},
        {0, {{10, 60, L"below"}}, L"own"},
        {1, {{10, 60, L"below"}, {50, 100, L"right"}}, L"below"},
        {1, {{10.5, 160, L"above"}}, L"own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CStringA(c.expected).GetString());
        Page page;
        page.info.gridLayout = static_cast<WORD>(c.layout);
        page.Add(10, 100, 1, {{L"*CS", L"K1"}, {L"*KP", L"P"}, {L"*GC", L"own"}, {L"*EO", L""}});
        for (const auto& [x, y, gc] : c.others)
            page.Add(x, y, 1, gc != nullptr ? Attributes{{L"*GC", gc}} : Attributes{{L"*DN", L"X"}});
        Lists lists;
        lists.exporter.CollectOuterParts(&page.list, page.info, 1);
        ASSERT_EQ(lists.outers.GetCount(), 1);
        EXPECT_EQ(static_cast<COuterInfo*>(lists.outers.GetHead())->m_strComment, c.expected);
    }
}

// The mark flag comes from the library symbol's own figure: a text there
// that reads as a reference mark; the placed symbol's mark count plays no
// part. A symbol the library lacks has none.
TEST(OuterPartsExport, TheMarkFlagComesFromTheLibrarySymbolsFigure)
{
    const CString folder = KvProgramFolderPath(L"Symbol");
    CreateDirectory(folder.GetString(), nullptr);
    const CString library = folder + L"\\MARKLIB.STL";
    for (short number : {1, 2}) {
        CObList figure;
        auto* name = new CText;
        name->SetText(L"*CS");
        name->SetPoint(CDoublePoint(10, 50));
        figure.AddTail(name);
        if (number == 2) {
            auto* mark = new CText;
            mark->SetText(L"%%x10p20h30m0");
            figure.AddTail(mark);
        }
        CDLL_Rawfile writer(&figure);
        SymHeader info{};
        info.symbolNumber = number;
        ASSERT_EQ(writer.SymDataWrite(library, nullptr, number, 0, nullptr, nullptr, &info, 0), 1);
        while (!figure.IsEmpty())
            delete figure.RemoveHead();
    }
    Page page;
    page.info.m_strSymbolLibrary = L"MARKLIB.STL";
    page.Add(10, 100, 1, {{L"*CS", L"K1"}, {L"*KP", L"P"}, {L"*EO", L""}})->m_nRefMarkCount = 3;
    page.Add(10, 80, 2, {{L"*CS", L"K2"}, {L"*KP", L"P"}, {L"*EO", L""}});
    page.Add(10, 60, 7, {{L"*CS", L"K7"}, {L"*KP", L"P"}, {L"*EO", L""}});
    Lists lists;
    lists.exporter.CollectOuterParts(&page.list, page.info, 1);
    ASSERT_EQ(lists.outers.GetCount(), 3);
    std::vector<int> marks;
    for (POSITION pos = lists.outers.GetHeadPosition(); pos;)
        marks.push_back(static_cast<COuterInfo*>(lists.outers.GetNext(pos))->m_bMark);
    EXPECT_EQ(marks, (std::vector<int>{0, 1, 0}));
    const COuterInfo* marked = static_cast<COuterInfo*>(lists.outers.GetAt(lists.outers.FindIndex(1)));
    EXPECT_EQ(marked->m_Mark.axisNumber, 10);
    EXPECT_EQ(marked->m_Mark.p, 20);
    EXPECT_EQ(marked->m_Mark.h, 30);
}

TEST(OuterPartsExport, CoilListTakesTheLinesIoSymbolAndCommentsInBothForms)
{
    Page page;
    // A coil on a line that ends at an I/O symbol; its own comments stand.
    page.Add(100, 100, 1, {{L"*CS", L"CR1"}, {L"*KP", L"EXT"}, {L"*GC", L"main \"q\""}, {L"*GS", L"sub"}});
    page.Add(20, 100.5, 1, {{L"*ds", L"X,10"}, {L"*fw", L"0"}, {L"*fw", L"X010"}});
    page.Add(300, 101, 1, {{L"*es", L"FAR"}});
    // A contact never appears; *CZ gives no device-code prefix.
    page.Add(100, 50, 1, {{L"*AS", L"CR1"}});
    page.Add(100, 20, 1, {{L"*CZ", L"C\t2"}});

    Lists lists;
    CObList records;
    lists.exporter.CollectCoilsAndOuterParts(&page.list, page.info, records);
    const CString tab = COuterPartsExport::CoilsAndOuterPartsText(FALSE, records);
    const CString csv = COuterPartsExport::CoilsAndOuterPartsText(TRUE, records);
    while (!records.IsEmpty())
        delete static_cast<CExpCoilAndOuter*>(records.RemoveHead());

    EXPECT_EQ(std::wstring(tab.GetString()), L"=A1-CR1\tmain \"q\"\tsub\tX10\tX010\tEXT\r\n"
                   L"C 2\t\t\t\t\t\r\n");
    EXPECT_EQ(std::wstring(csv.GetString()), L"\"=A1-CR1\",\"main \"\"q\"\"\",\"sub\",\"EXT\",\"X10\",\"X010\"\n"
                   L"\"C\t2\",\"\",\"\",\"\",\"\",\"\"\n");
}

TEST(OuterPartsExport, FilesCarryTheMarkAndAFailedWriteLeavesTheTarget)
{
    ResourceScope resources;
    CScriptedUser user;
    KvScratchFolder folder;
    CObList records;
    auto* r = new CExpCoilAndOuter;
    r->m_strName = L"K1";
    records.AddTail(r);
    Lists lists;
    ASSERT_TRUE(lists.exporter.WriteCoilsAndOuterParts(folder.File("coils.csv"), records));
    EXPECT_EQ(user.LastMessageBoxText(), L"The file was created.");
    std::string bytes;
    ASSERT_TRUE(KvReadWholeFile(folder.Native("coils.csv"), bytes));
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE\"\0", 4));
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\"\0\n\0", 4));  // a line feed alone
    // A folder that is not there: reported, nothing written, no "created".
    user.ClearMessageBoxes();
    EXPECT_FALSE(lists.exporter.WriteCoilsAndOuterParts(folder.File("missing/coils.txt"), records));
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.LastMessageBoxText(), L"The file was created.");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"coils.csv"});
    delete static_cast<CExpCoilAndOuter*>(records.RemoveHead());
}
