// The circuit check run over a model the test collects, with a wire
// numbering and a progress window the test scripts: each check, timers and
// counters sharing addresses, soft coil pairs, the row limit, a cancel, the
// page scan, rows outliving the model, and the export lines.

#include "circuit/CircuitCheck.h"
#include "circuit/CircuitCheckDialog.h"
#include "circuit/CrossReferenceModel.h"
#include "circuit/tests/CircuitFixture.h"
#include "document/DataContainer.h"
#include "outside/linetag/WireNumber.h"
#include "outside/linetag/WireRecord.h"
#include "outside/streamer/PcTable.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <tuple>

namespace circuit_check_test {

using O = CircuitCheckOptions;

// A wire of the fake numbering: its number and its devices (name, page,
// symbol number, insertion point).
struct FakeDevice {
    const wchar_t* name;
    WORD page;
    WORD symbol;
    CDoublePoint at;
};
struct FakeWire {
    const wchar_t* number;
    std::vector<FakeDevice> devices;
};

// Feeds the checks the wires in wireList and records what they ask for: how often the wires are
// built, with which onePerDevice value, how many steps are taken and which progress phases begin.
class FakeHost : public CCircuitCheckHost {
public:
    BOOL CollectWires(CLentraxDoc&, CWireNumber& wires, int onePerDevice) override
    {
        ++wireBuilds;
        lastOnePerDevice = onePerDevice;
        if (!wiresOk)
            return FALSE;
        for (const FakeWire& w : wireList) {
            auto* record = new CWireRecord(w.number);
            for (const FakeDevice& d : w.devices) {
                auto* c = new CWireConnect;
                c->m_strName = d.name;
                c->m_strDevice = d.name;
                c->m_nPage = d.page;
                c->m_nSymNo = d.symbol;
                c->m_ptDevice = d.at;
                record->m_Connects.AddTail(c);
            }
            wires.AddTail(record);
        }
        return TRUE;
    }
    void BeginProgress(UINT status, int range) override { phases.emplace_back(status, range); }
    void StepProgress() override { ++steps; }
    // With cancelAtStep 0 there is no cancel; with 2, the answer turns to TRUE once the second
    // StepProgress has run and stays so, as steps only grows.
    BOOL Cancelled() override { return cancelAtStep > 0 && steps >= cancelAtStep ? TRUE : FALSE; }

    std::vector<FakeWire> wireList;
    bool wiresOk = true;
    int wireBuilds = 0;
    int lastOnePerDevice = -1;
    int steps = 0;
    int cancelAtStep = 0;
    std::vector<std::pair<UINT, int>> phases;
};

// A PLC table with a timer/counter class and a CPU-addressed class.
struct PlcTable {
    KvScratchFolder folder;
    PlcTable()
    {
        // The stream is a temporary, so the file is closed at the end of this statement and can be
        // read by Load on the next line.
        std::ofstream(folder.Native("PcTable.txt")) << "[Models]\n0, 0, -, -, None\n11, 2, -, -, TC\n25, 3, -, -, CPU\n";
        EXPECT_TRUE(CPcTable::Load(CString(folder.path.c_str())));
    }
    ~PlcTable() { CPcTable::Load(CString((folder.path + "/none").c_str())); }
};

// A ladder page with a 10 by 10 grid of 100 hanging from the top of A4,
// rows numbered from 0 downwards from y 2970.
CPageInfo GridPage(const wchar_t* deviceCode = L"")
{
    CPageInfo info = CircuitPage(1, 0, deviceCode);
    info.rowCount = 10;
    info.columnCount = 10;
    info.rowPitch = 100;
    info.columnPitch = 100;
    info.labelNumeric[0] = 1;   // rows by number: a grid location
    return info;
}

// One drawing with its page lists and scripted host, built fresh for a test or a case. Page only
// collects the references into the model, while LoadedPage also puts the symbols into the
// document, which the page scan needs. Run switches on just the named checks.
struct CheckFixture {
    ResourceScope resources;
    CLentraxDoc doc;
    std::vector<std::unique_ptr<CircuitList>> lists;
    FakeHost host;
    CheckFixture()
    {
        // The document is a member here, not a heap object, so it must not delete itself on
        // closing.
        doc.m_bAutoDelete = FALSE;
        doc.m_nDocKind = 1;
    }
    void Page(int n, std::vector<CEntity*> symbols, const CPageInfo& info = CircuitPage())
    {
        lists.push_back(std::make_unique<CircuitList>(std::move(symbols)));
        CCrossReferenceModel(doc).CollectPageReferences(&lists.back()->list, n, info, FALSE);
        // The count only grows, so pages may be added in any order and a page collected again
        // leaves it alone.
        doc.m_ZbnHeader.pageCount = static_cast<std::int16_t>(std::max<int>(doc.m_ZbnHeader.pageCount, n));
    }
    // Page n also loaded, as the page scan reads it.
    void LoadedPage(int n, std::vector<CEntity*> symbols, const CPageInfo& info = GridPage())
    {
        auto* c = new CDataContainer;
        c->m_nPageNo = n;
        c->m_pList = new CEntityList(10);
        for (CEntity* e : symbols)
            c->m_pList->AddTail(e);
        c->m_PageInfo = info;
        doc.AddLoadedPage(c);
        CCrossReferenceModel(doc).CollectPageReferences(c->m_pList, n, info, FALSE);
        doc.m_ZbnHeader.pageCount = static_cast<std::int16_t>(std::max<int>(doc.m_ZbnHeader.pageCount, n));
    }
    CircuitCheckResult Run(std::initializer_list<O::Option> on)
    {
        O options;
        // A fresh options object has checks switched on, so they are cleared before the named ones
        // are set. The attribute sub-options are left alone by this call and must be named as
        // well.
        options.SetAllChecks(0);
        for (O::Option o : on)
            options.flags[o] = 1;
        CircuitCheckResult result;
        CCircuitCheckDialog2 window(&doc, &host);
        window.m_Options = options;
        window.RunCheck(host, result);
        return result;
    }
};

using Row = std::tuple<std::wstring, std::wstring, UINT>;

// (Name, Attribute, Content) of the rows, sorted as the list shows them.
std::vector<Row> Rows(const CircuitCheckResult& r)
{
    std::vector<Row> out;
    for (const auto& row : r.rows)
        out.emplace_back(row->name.GetString(), row->attribute.GetString(), row->content);
    std::sort(out.begin(), out.end());
    return out;
}

CSymbol* Sym(double x, double y, std::vector<std::pair<const wchar_t*, const wchar_t*>> texts)
{
    return CircuitSymbol(x, y, std::move(texts));
}

struct OptionCase {
    const char* what;
    O::Option option;
    std::vector<Row> rows;
};

// Each case gets its own fixture with the same page and turns on one check, so its rows come from
// that check alone. The page code A goes in front of device names but not addresses: K1 becomes
// AK1, while X010 loses its zero and matches X10. K3 has only *GC, so it passes the comment check
// but fails the one that wants both.
TEST(CircuitCheck, EachCheckListsItsFindings)
{
    // Page 1 (device code "A"): K1 twice, K2 with a contact but no
    // comment, K3 commented in one language, a contact X9 without a coil.
    const OptionCase cases[] = {
        {"duplicate device names", O::kDupDevice, {{L"AK1", L"*CS", 25369}, {L"AK1", L"*CS", 25369}}},
        {"duplicate addresses, leading zeros dropped",
         O::kDupAddress,
         {{L"X10", L"*fw", 25370}, {L"X10", L"*fw", 25370}}},
        {"coils without a contact", O::kNonContactCoil, {{L"AK1", L"*CS", 25371},
                                                         {L"AK1", L"*CS", 25371}, {L"AK3", L"*CS", 25371}}},
        {"contacts without a coil", O::kNonCoilContact, {{L"AX9", L"*AS", 25372}}},
        {"coils without a comment", O::kNonCommentCoil, {{L"AK1", L"*CS", 25373},
                                                         {L"AK1", L"*CS", 25373}, {L"AK2", L"*CS", 25373}}},
        {"coils with contacts and no comment", O::kNonCommentHaveContactorCoil, {{L"AK2", L"*CS", 25600}}},
        {"coils without both comments", O::kNotBilingualCoil, {{L"AK1", L"*CS", 25601},
                                                              {L"AK1", L"*CS", 25601}, {L"AK2", L"*CS", 25601},
                                                              {L"AK3", L"*CS", 25601}}},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.what);
        CheckFixture f;
        f.Page(1,
               {Sym(100, 100, {{L"*CS", L"K1"}, {L"*fw", L"X010"}}), Sym(100, 200, {{L"*CS", L"K1"}, {L"*fw", L"X10"}}),
                Sym(100, 400, {{L"*CS", L"K2"}}),
                Sym(300, 400, {{L"*AS", L"K2"}}), Sym(100, 500, {{L"*CS", L"K3"}, {L"*GC", L"main"}}),
                Sym(300, 500, {{L"*AS", L"X9"}})},
               CircuitPage(1, 0, L"A"));
        const CircuitCheckResult r = f.Run({c.option});
        EXPECT_TRUE(r.ran);
        EXPECT_EQ(Rows(r), c.rows);
        EXPECT_EQ(r.FinalMessage(), 25379u);
    }
}

TEST(CircuitCheck, BlankDeviceNamesAreListedEvenAlone)
{
    CheckFixture f;
    f.Page(1, {Sym(100, 100, {{L"*CS", L"K1"}}), Sym(100, 200, {{L"*CS", L"K2"}})});
    auto* record = CCrossReferenceModel(f.doc).GetRefManager(1);
    ASSERT_NE(record, nullptr);
    // The name is blanked in the collected entry, not in the symbol. One blank name is enough for
    // the blank check, yet it is no duplicate, so the second run lists nothing.
    static_cast<CReference*>(record->m_RefList.GetHead())->Name = L"";
    EXPECT_EQ(Rows(f.Run({O::kBlankDevice})), (std::vector<Row>{{L"", L"*CS", 25376}}));
    EXPECT_EQ(Rows(f.Run({O::kDupDevice})), std::vector<Row>{});
}

// K1's only contact lies in the option area, yet the coil K1 is not listed as lacking one. K7 has
// no coil, but is itself in the area and so is not reported. Both checks come out empty.
TEST(CircuitCheck, OptionAreaEntriesAreNotCheckedButStillAnswerForOthers)
{
    CheckFixture f;
    f.Page(1, {Sym(100, 100, {{L"*CS", L"K1"}})});
    f.Page(2, {Sym(100, 100, {{L"*AS", L"K1"}}), Sym(200, 100, {{L"*AS", L"K7"}})});
    // The contact and K7 sit in an option area on page 2.
    auto* record = CCrossReferenceModel(f.doc).GetRefManager(2);
    ASSERT_NE(record, nullptr);
    for (POSITION pos = record->m_RefList.GetHeadPosition(); pos;)
        static_cast<CReference*>(record->m_RefList.GetNext(pos))->InOptionArea = 1;
    const CircuitCheckResult r = f.Run({O::kNonContactCoil, O::kNonCoilContact});
    EXPECT_TRUE(Rows(r).empty());
    EXPECT_EQ(r.FinalMessage(), 25378u);
}

TEST(CircuitCheck, TimersAndCountersShareTheirNumbersOnTimerCounterPlcs)
{
    PlcTable plc;
    // Type 11 is the table's timer/counter model. There T005 and C5 both reduce to number 5 and
    // share the key T/C5, giving two rows; under type 0 they stay two different addresses and
    // nothing is listed.
    for (WORD type : {WORD(11), WORD(0)}) {
        SCOPED_TRACE(type);
        CheckFixture f;
        f.doc.m_ZbnHeader.plcType = type;
        f.Page(1, {Sym(100, 100, {{L"*CS", L"TM1"}, {L"*fw", L"T005"}}),
                   Sym(100, 200, {{L"*CS", L"CN1"}, {L"*fw", L"C5"}})});
        const std::vector<Row> shared{{L"T/C5", L"*fw", 25370}, {L"T/C5", L"*fw", 25370}};
        EXPECT_EQ(Rows(f.Run({O::kDupAddress})), type == 11 ? shared : std::vector<Row>{});
    }
}

// One *cs and one *es of the same name count as a single device, so neither is a duplicate. When
// one code occurs twice, just the entries of that code are listed and the lone partner is left
// out.
TEST(CircuitCheck, SoftCoilPairsAreOneDevice)
{
    struct Case {
        const char* what;
        std::vector<const wchar_t*> codes;
        std::vector<Row> rows;
    } cases[] = {
        {"one *cs and its *es", {L"*cs", L"*es"}, {}},
        {"two *cs and one *es: the *cs are listed", {L"*cs", L"*cs", L"*es"},
         {{L"S1", L"*cs", 25369}, {L"S1", L"*cs", 25369}}},
        {"two *es and one *cs: the *es are listed", {L"*es", L"*cs", L"*es"},
         {{L"S1", L"*es", 25369}, {L"S1", L"*es", 25369}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckFixture f;
        std::vector<CEntity*> symbols;
        double y = 100;
        for (const wchar_t* code : c.codes)
            symbols.push_back(Sym(100, y += 100, {{code, L"S1"}}));
        f.Page(1, symbols);
        EXPECT_EQ(Rows(f.Run({O::kDupDevice})), c.rows);
    }
}

TEST(CircuitCheck, StopsAtTheRowLimit)
{
    CheckFixture f;
    // Two page records of coils without a comment, made directly: the
    // limit falls inside the second.
    for (WORD page : {WORD(1), WORD(2)}) {
        auto* record = new CRefManager;
        record->m_nPage = page;
        record->m_PageInfo = CircuitPage();
        // A page alone stays under the limit, but the two together pass it by about 80: were the
        // limit 1000, 540 coils a page would make 1080.
        for (int i = 0; i < kCircuitCheckRowLimit / 2 + 40; ++i) {
            auto* coil = new CReference;
            coil->Name = (L"K" + std::to_wstring(page * 10000 + i)).c_str();
            coil->Code = L"*CS";
            coil->Page = page;
            record->m_RefList.AddTail(coil);
        }
        f.doc.m_RefManagers.AddTail(record);
    }
    const CircuitCheckResult r = f.Run({O::kNonCommentCoil, O::kNonWireNbDevice});
    EXPECT_TRUE(r.limitReached);
    EXPECT_EQ(r.rows.size(), static_cast<size_t>(kCircuitCheckRowLimit));
    EXPECT_EQ(r.FinalMessage(), 25381u);
    EXPECT_EQ(f.host.wireBuilds, 0);  // no later phase runs
}

TEST(CircuitCheck, ACancelReportsWhatWasCollectedAndSkipsThePageScan)
{
    CheckFixture f;
    f.Page(1, {Sym(100, 100, {{L"*CS", L"K1"}}), Sym(100, 200, {{L"*CS", L"K1"}})});
    f.Page(2, {Sym(100, 100, {{L"*CS", L"K2"}}), Sym(100, 200, {{L"*CS", L"K2"}})});
    // The cancel shows from the second step on. Page 1's pair has been collected by then and is
    // kept; page 2's equal pair is not, and neither the wire build nor the page scan starts.
    f.host.cancelAtStep = 2;
    const CircuitCheckResult r = f.Run({O::kDupDevice, O::kNonWireNbDevice, O::kBlankAddress});
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(Rows(r), (std::vector<Row>{{L"K1", L"*CS", 25369}, {L"K1", L"*CS", 25369}}));
    EXPECT_EQ(f.host.wireBuilds, 0);
    ASSERT_EQ(f.host.phases.size(), 1u);
    EXPECT_EQ(f.host.phases[0], std::make_pair(25380u, 2));
}

TEST(CircuitCheck, DevicesWithoutAWireNumberAreListedOncePerPlace)
{
    CheckFixture f;
    f.Page(1, {Sym(100, 100, {{L"*CS", L"K1"}}), Sym(200, 100, {{L"*CS", L"K2"}})}, CircuitPage(1, 0, L"A"));
    const CDoublePoint k1(100, 100), k2(200, 100);
    f.host.wireList = {
        {L"", {{L"K1", 1, 1, k1}, {L"K1", 1, 1, k1}, {L"", 1, 1, k2}, {L"K9", 1, 1, CDoublePoint(5, 5)}}},
        {L"", {{L"K9", 3, 1, k1}}},      // no page record of page 3
        {L"", {}},                       // a wire without devices ends the walk
        {L"", {{L"K2", 1, 1, k2}}},
        {L"7", {{L"K2", 1, 1, k2}}},     // so do numbered wires
    };
    const CircuitCheckResult r = f.Run({O::kNonWireNbDevice});
    // K1 is named twice at one place and gives one row. The blank name is skipped, K9 at (5,5)
    // matches no entry, and K2 is named only behind the empty wire, where the walk has ended.
    EXPECT_EQ(Rows(r), (std::vector<Row>{{L"AK1", L"*CS", 25374}}));
    f.host.wiresOk = false;
    EXPECT_TRUE(f.Run({O::kNonWireNbDevice}).rows.empty());
}

TEST(CircuitCheck, ThePageScanFindsDuplicateWireNumbersAndBlankAddresses)
{
    CheckFixture f;
    // The grid runs from y 2970 down to 1970. At y 2850 the distance from the top is 120, which is
    // row 1 and so inside; the symbol at y 100 lies below the last row, and its W1 does not add a
    // third row.
    f.LoadedPage(1, {Sym(100, 2850, {{L"*ES", L"W1"}, {L"*EO", L"W2"}}), Sym(200, 2850, {{L"*ES", L"W1"}}),
                     Sym(300, 2850, {{L"*EO", L"W2"}}),
                     // a device value equal to a wire number, with a blank address
                     Sym(400, 2850, {{L"*CS", L"W1"}, {L"*fw", L""}}),
                     // the address text before the device: nothing
                     Sym(500, 2850, {{L"*fw", L""}, {L"*CS", L"K5"}}),
                     // outside the grid: not scanned
                     Sym(100, 100, {{L"*ES", L"W1"}})});
    EXPECT_EQ(Rows(f.Run({O::kDupWireNb, O::kDupWireNbEs})),
              (std::vector<Row>{{L"W1", L"*ES", 25375}, {L"W1", L"*ES", 25375}}));
    EXPECT_EQ(f.host.phases.back().first, 25382u);
    // Wire numbers and device values are kept apart: no third "W1".
    EXPECT_EQ(Rows(f.Run({O::kDupWireNb, O::kDupWireNbEs, O::kDupWireNbEo, O::kBlankAddress})),
              (std::vector<Row>{{L"W1", L"*ES", 25375}, {L"W1", L"*ES", 25375}, {L"W1", L"*fw", 25377},
                                {L"W2", L"*EO", 25375}, {L"W2", L"*EO", 25375}}));
    // The phase id tells which parts the scan covers: 25382 wire numbers, 25508 blank addresses,
    // 25507 both.
    EXPECT_EQ(f.host.phases.back().first, 25507u);
    EXPECT_EQ(Rows(f.Run({O::kBlankAddress})), (std::vector<Row>{{L"W1", L"*fw", 25377}}));
    EXPECT_EQ(f.host.phases.back().first, 25508u);
    // Symbols on the first grid row are skipped on request.
    f.LoadedPage(2, {Sym(100, 2950, {{L"*ES", L"W3"}}), Sym(200, 2950, {{L"*ES", L"W3"}})});
    // y 2950 is 20 below the top and so on row 0. Without the skip option the W3 pair joins the W1
    // pair, making 4 rows; with it, only the W1 pair on row 1 is left.
    EXPECT_EQ(Rows(f.Run({O::kDupWireNb, O::kDupWireNbEs})).size(), 4u);
    EXPECT_EQ(Rows(f.Run({O::kDupWireNb, O::kDupWireNbEs, O::kDupWireNbSkip1stLine})).size(), 2u);
    // The scan leaves the loaded page as it was.
    EXPECT_NE(f.doc.GetPageData(1), nullptr);
}

TEST(CircuitCheck, LongDeviceKeysAreListedWhole)
{
    CheckFixture f;
    // With the page code the key has 401 characters. The contact on page 2 carries the same code
    // and name, so coil and contact answer each other and only the missing comment is reported,
    // with the name uncut.
    const std::wstring name(400, L'K');
    f.Page(1, {Sym(100, 100, {{L"*CS", name.c_str()}})}, CircuitPage(1, 0, L"A"));
    f.Page(2, {Sym(100, 100, {{L"*AS", name.c_str()}})}, CircuitPage(1, 0, L"A"));
    const CircuitCheckResult r = f.Run({O::kNonContactCoil, O::kNonCoilContact, O::kNonCommentCoil});
    EXPECT_EQ(Rows(r), (std::vector<Row>{{L"A" + name, L"*CS", 25373}}));
}

TEST(CircuitCheck, RowsKeepTheirPlaceWhenTheModelIsRecollected)
{
    CheckFixture f;
    f.Page(3, {Sym(120, 340, {{L"*CS", L"K1"}})});
    CircuitCheckResult r = f.Run({O::kNonCommentCoil});
    ASSERT_EQ(r.rows.size(), 1u);
    // The page is collected anew: its old entries are deleted.
    f.Page(3, {});
    // The row must hold its own copy of the entry; a pointer into the model would dangle here, and
    // these reads would touch freed memory.
    const CReference& ref = *r.rows[0]->ref;
    EXPECT_EQ(ref.Page, 3);
    EXPECT_EQ(ref.Position, CDoublePoint(120, 340));
    EXPECT_EQ(CString(ref.Name), L"K1");
}

TEST(CircuitCheck, NothingRunsWithoutADrawingOrReferences)
{
    CheckFixture f;
    // No page has been collected yet, and a document without page records is treated like no
    // document: the run reports that it did not take place.
    EXPECT_FALSE(f.Run({O::kDupDevice}).ran);
    CircuitCheckResult r;
    CCircuitCheckDialog2(nullptr, &f.host).RunCheck(f.host, r);
    EXPECT_FALSE(r.ran);
}

// Refusal gives 0 when a run may start and otherwise a message id: 24826 with no check on, 25368
// when the wire number check is on without an attribute to look at. One attribute, here
// kDupWireNbEn, lifts the second.
TEST(CircuitCheck, OptionsRefuseARunWithoutChecksOrWireAttributes)
{
    O o;
    EXPECT_EQ(o.Refusal(), 0u);
    o.SetAllChecks(0);
    EXPECT_EQ(o.Refusal(), 24826u);
    o.flags[O::kDupWireNb] = 1;
    EXPECT_EQ(o.Refusal(), 25368u);
    o.flags[O::kDupWireNbEn] = 1;
    EXPECT_EQ(o.Refusal(), 0u);
    o.SetAllChecks(1);
    EXPECT_EQ(o.flags[O::kDupWireNbEs], 0);   // the sub-options keep their values
    EXPECT_EQ(o.flags[O::kDupWireNbEn], 1);
}

TEST(CircuitCheck, LocationTextsUseTheSheetNameOrThePageNumber)
{
    EXPECT_EQ(CCircuitCheckDialog2::MakeLocationText(7, nullptr, CDoublePoint(0, 0)), L"0007");
    CPageInfo info = GridPage();
    // y 2720 is 250 below the top at 2970; 250 / 100 rounds down to row 2, hence 002. The page
    // number is padded to four digits. y 100 is off the grid, so the text there ends after the
    // page.
    EXPECT_EQ(std::wstring(CCircuitCheckDialog2::MakeLocationText(7, &info, CDoublePoint(50, 2720)).GetString()), L"0007-002");
    EXPECT_EQ(CCircuitCheckDialog2::MakeLocationText(7, &info, CDoublePoint(50, 100)), L"0007");
    info.m_strSheetName = L"S-A";
    EXPECT_EQ(std::wstring(CCircuitCheckDialog2::MakeLocationText(7, &info, CDoublePoint(50, 2720)).GetString()), L"S-A-002");
}

TEST(CircuitCheck, ExportLinesAreCp932WithCrLfAndQuoteOnlyWhereNeeded)
{
    // The comma forces quotes around A,B, and the inner quotes force them around the third field,
    // where each is doubled. The empty last field leaves nothing between its comma and the line
    // end, and no heading line is written.
    const std::string csv = KvCircuitCheckCsv({{L"K1", L"*CS", L"0001-002", L"機器重複"},
                                                {L"A,B", L"*fw", L"say \"x\"", L""}});
    EXPECT_EQ(csv, "K1,*CS,0001-002,\x8b\x40\x8a\xed\x8f\x64\x95\xa1\r\n"
                   "\"A,B\",*fw,\"say \"\"x\"\"\",\r\n");
}

}  // namespace circuit_check_test

namespace circuit_check_test {

// Runs a single check by number and returns just the row names, sorted, with duplicates kept so
// that the number of rows can be tested too. For the duplicate address check the name is the
// address.
std::vector<std::wstring> SingleNames(CheckFixture& f, int check)
{
    std::vector<std::unique_ptr<CircuitCheckRow>> rows;
    KvRunSingleCircuitCheck(&f.doc, check, f.host, rows);
    std::vector<std::wstring> out;
    for (const auto& row : rows)
        out.emplace_back(row->name.GetString());
    std::sort(out.begin(), out.end());
    return out;
}

// Hides every entry of the page with that name, not just the first. It returns void because
// ASSERT_NE leaves the function with a plain return, which also means the caller carries on after
// a failure here.
void HideEntry(CLentraxDoc& doc, int page, const wchar_t* name)
{
    CRefManager* record = CCrossReferenceModel(doc).GetRefManager(page);
    ASSERT_NE(record, nullptr);
    for (POSITION pos = record->m_RefList.GetHeadPosition(); pos;) {
        auto* r = static_cast<CReference*>(record->m_RefList.GetNext(pos));
        if (CString(r->Name) == name)
            r->Hidden = 1;
    }
}

using Names = std::vector<std::wstring>;

// M5 and M005 are one address once zeros are dropped, so a *cs and its *es form a pair and give no
// row. A second *cs turns both *cs into duplicates while the *es stays out. Three equal hard coils
// give three rows, one per coil, not one per matching pair.
TEST(SingleCircuitCheck, DuplicateAddressRunsTreatASoftCoilAndItsOutputAsOne)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> coils;   // code, address
        Names rows;
    } cases[] = {
        {"*cs then *es", {{L"*cs", L"M5"}, {L"*es", L"M005"}}, {}},
        {"a second *cs: both *cs, not the *es", {{L"*es", L"M5"}, {L"*cs", L"M5"}, {L"*cs", L"M5"}},
         {L"M5", L"M5"}},
        {"two hard coils", {{L"*CS", L"X1"}, {L"*CS", L"X1"}, {L"*CS", L"X2"}}, {L"X1", L"X1"}},
        {"three hard coils: three rows", {{L"*CS", L"Y1"}, {L"*CS", L"Y1"}, {L"*CS", L"Y1"}},
         {L"Y1", L"Y1", L"Y1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckFixture f;
        std::vector<CEntity*> symbols;
        double y = 0;
        // Numbers the devices K1, K2 and on, so that only the addresses can repeat.
        int n = 0;
        for (const auto& [code, address] : c.coils)
            symbols.push_back(Sym(100, y += 100, {{code, (L"K" + std::to_wstring(++n)).c_str()}, {L"*fw", address}}));
        f.Page(1, symbols);
        EXPECT_EQ(SingleNames(f, kSingleDupAddress), c.rows);
    }
}

TEST(SingleCircuitCheck, RulesDifferFromTheFullCheck)
{
    CheckFixture f;
    // A hidden duplicate, an option-area coil "*ds" that still counts, an
    // untrimmed name, and a contact whose form alone does not make it one.
    f.LoadedPage(1, {Sym(100, 100, {{L"*CS", L"K1"}}), Sym(100, 200, {{L"*CS", L"K1"}}),
                     Sym(100, 300, {{L"*CS", L"K1"}}), Sym(100, 400, {{L"*ds", L"D1"}}),
                     Sym(100, 500, {{L"*CS", L"K2 "}}), Sym(100, 600, {{L"*CS", L"K2"}}),
                     // the address text before the device still counts here
                     Sym(100, 700, {{L"*fw", L""}, {L"*CS", L"K7"}})});
    HideEntry(f.doc, 1, L"K1");   // all three K1: none listed
    CRefManager* record = CCrossReferenceModel(f.doc).GetRefManager(1);
    for (POSITION pos = record->m_RefList.GetHeadPosition(); pos;) {
        auto* r = static_cast<CReference*>(record->m_RefList.GetNext(pos));
        if (CString(r->Name) == L"D1")
            r->InOptionArea = 1;
    }
    // The hidden K1 entries are not reported, and "K2 " with its trailing blank does not match K2,
    // so no duplicate is left.
    EXPECT_EQ(SingleNames(f, kSingleDupDevice), Names{});
    // D1 is listed although it lies in the option area, which would keep it out of the full check.
    EXPECT_EQ(SingleNames(f, kSingleNonCommentCoil), (Names{L"D1", L"K2", L"K2 ", L"K7"}));
    EXPECT_EQ(SingleNames(f, kSingleBlankAddress), Names{L"K7"});
    EXPECT_EQ(SingleNames(f, kSingleNonContactCoil), (Names{L"D1", L"K2", L"K2 ", L"K7"}));
    EXPECT_EQ(SingleNames(f, 7), Names{});
}

TEST(SingleCircuitCheck, BlankAddressesMatchTheirEntryWithinATolerance)
{
    CheckFixture f;
    f.LoadedPage(1, {Sym(100, 100, {{L"*CS", L"K1"}, {L"*fw", L""}})});
    // The model's entry lies 0.0005 away: the same place.
    CRefManager* record = CCrossReferenceModel(f.doc).GetRefManager(1);
    ASSERT_NE(record, nullptr);
    static_cast<CReference*>(record->m_RefList.GetHead())->Position = CDoublePoint(100.0005, 100);
    EXPECT_EQ(SingleNames(f, kSingleBlankAddress), Names{L"K1"});
    // 0.0005 apart still counted as one place; 0.01 apart does not, so the blank address found on
    // the page has no entry to match and is not listed.
    static_cast<CReference*>(record->m_RefList.GetHead())->Position = CDoublePoint(100.01, 100);
    EXPECT_EQ(SingleNames(f, kSingleBlankAddress), Names{});
}

TEST(SingleCircuitCheck, DevicesWithoutAWireNumberAreListedPerTerminal)
{
    CheckFixture f;
    f.Page(1, {Sym(100, 100, {{L"*CS", L"K1"}})});
    const CDoublePoint k1(100, 100);
    f.host.wireList = {{L"", {{L"K1", 1, 1, k1}, {L"K1", 1, 1, k1}, {L"K8", 1, 1, CDoublePoint(9, 9)}}}};
    // K1 stands twice in the wire and gives two rows here, where the full check gives one; K8 has
    // no entry at its place and is dropped. The wires are asked for with onePerDevice 0.
    EXPECT_EQ(SingleNames(f, kSingleNonWireNbDevice), (Names{L"K1", L"K1"}));
    EXPECT_EQ(f.host.lastOnePerDevice, 0);
}

}  // namespace circuit_check_test
