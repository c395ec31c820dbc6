// The automatic PLC address allocation without its dialog: kinds and coils
// from the cross references, the match file, and the two passes over a
// drawing the test writes.

#include "circuit/CircuitReferenceHooks.h"
#include "circuit/CrossReferenceModel.h"
#include "document/RefManager.h"
#include "document/Reference.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedUser.h"
#include "plc/AutoAddressAllocation.h"
#include "plc/CircuitChangeAutoAddress.h"
#include "plc/PlcAddressRules.h"

#include "plc/tests/PlcTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {



// A symbol with the given attribute texts, as pairs of code and value in list order; that order is
// also the one in which FileTexts and FileOrder print them.
CSymbol* Symbol(std::vector<std::pair<const wchar_t*, const wchar_t*>> atts)
{
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = 1;
    symbol->m_ptOrigin = CDoublePoint(100, 100);
    for (auto [code, value] : atts)
        symbol->m_AttList.AddTail(new CSymAttText(code, value));
    return symbol;
}
CSymbol* Coil(const wchar_t* name, const wchar_t* address) { return Symbol({{L"*cs", name}, {L"*fw", address}}); }

// One text per symbol of page n as the file holds it ("*cs=CR1 *fw=M1"),
// sorted: the page's order is the file library's business.
std::vector<std::string> FileTexts(const CString& path, int page)
{
    std::vector<std::string> texts;
    KvReadFilePage(path, page, [&](CEntity* e) {
        if (auto* s = dynamic_cast<CSymbol*>(e)) {
            std::string one;
            for (POSITION pos = s->m_AttList.GetHeadPosition(); pos;) {
                auto* a = static_cast<CSymAttText*>(s->m_AttList.GetNext(pos));
                one += (one.empty() ? "" : " ") + KvPlcNarrow(CString(a->m_Code)) + "=" + KvPlcNarrow(CString(a->m_Value));
            }
            texts.push_back(one);
        }
    });
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The entities of page n in file order: "line", or the symbol's texts
// ("*cs=CR1 *fw=M1"), with "marked " in front of a history entity.
std::vector<std::string> FileOrder(const CString& path, int page)
{
    std::vector<std::string> order;
    // History entities are told apart by their flag alone, since they stand in the same page of
    // the file as the live ones.
    KvReadFilePage(path, page, [&](CEntity* e) {
        std::string one = e->m_bOriginal ? "marked " : "";
        if (auto* s = dynamic_cast<CSymbol*>(e)) {
            std::string texts;
            for (POSITION pos = s->m_AttList.GetHeadPosition(); pos;) {
                auto* a = static_cast<CSymAttText*>(s->m_AttList.GetNext(pos));
                texts += (texts.empty() ? "" : " ") + KvPlcNarrow(CString(a->m_Code)) + "=" + KvPlcNarrow(CString(a->m_Value));
            }
            one += texts;
        } else {
            // Whatever is no symbol counts as a line, which holds because the pages of these tests
            // contain nothing else.
            one += "line";
        }
        order.push_back(one);
    });
    return order;
}

CDeviceKind Kind(const wchar_t* code, const wchar_t* device, const wchar_t* address,
                 std::vector<CDeviceData> coils)
{
    CDeviceKind kind;
    kind.m_strFunctionCode = code;
    kind.m_strDevice = device;
    kind.m_strAddress = address;
    kind.m_Coils = std::move(coils);
    return kind;
}
// A coil as the lists hold it. Its m_strFunctionCode takes the whole name, such as CR1, while the
// field of the same name in CDeviceKind takes only the letters before the number, CR.
CDeviceData Data(const wchar_t* deviceCode, const wchar_t* name, const wchar_t* address, int checked = 1)
{
    CDeviceData coil;
    coil.m_strDeviceCode = deviceCode;
    coil.m_strFunctionCode = name;
    coil.m_strAddress = address;
    coil.m_bChecked = checked;
    return coil;
}

// Kinds come from the letters of the *cs names, in the order they are first met. TM1 is left out
// because its code is *cn, and TM4 because its page has kind 0.
TEST(AutoAddressAllocation, KindsAndCoilsComeFromTheAllocationPages)
{
    CObList managers;
    // Numbers the pages from 1 in the order they are added. Each reference gets the same address
    // and comment, as only codes and names matter for the grouping.
    auto page = [&](WORD kind, const wchar_t* device, std::vector<std::pair<const wchar_t*, const wchar_t*>> refs) {
        auto* manager = new CRefManager;
        manager->m_nPage = static_cast<WORD>(managers.GetCount() + 1);
        manager->m_PageInfo.pageKind = kind;
        manager->m_PageInfo.m_strDeviceCode = device;
        for (auto [code, name] : refs) {
            auto* r = new CReference;
            r->Code = code;
            r->Name = name;
            r->Address = L"M1";
            r->MainComment = L"Pump";
            manager->m_RefList.AddTail(r);
        }
        managers.AddTail(manager);
    };
    page(1, L"A", {{L"*cs", L"CR12"}, {L"*cn", L"TM1"}, {L"*cs", L"5X"}});
    page(0, L"A", {{L"*cs", L"TM4"}});
    page(6, L"B", {{L"*cs", L"CR3"}, {L"*cs", L"X1"}});
    // The second argument decides whether the page of kind 6 takes part: with it CR3 joins CR12
    // and X1 opens a third kind, without it only page 1 counts.
    for (const BOOL other : {FALSE, TRUE}) {
        KvDeviceKinds kinds;
        BuildDeviceLists(managers, other, kinds, TRUE);
        std::vector<std::string> codes;
        for (const CDeviceKind& k : kinds)
            codes.push_back(KvPlcNarrow(k.m_strFunctionCode) + ":" + std::to_string(k.m_Coils.size()));
        // A name that begins with a digit belongs to the empty code.
        EXPECT_EQ(codes, other ? (std::vector<std::string>{"CR:2", ":1", "X:1"})
                               : (std::vector<std::string>{"CR:1", ":1"}));
        EXPECT_EQ(KvPlcNarrow(kinds[0].m_Coils[0].m_strCoilComment), "Pump");
        EXPECT_EQ(kinds[0].m_bChecked, 1);
    }
    // Rebuilding fills only the kinds already there.
    KvDeviceKinds only{Kind(L"X", L"", L"", {})};
    // With FALSE as the last argument no kind is added: the CR and digit names of the same pages
    // are passed over, and X gets its one coil from page 3, whose device code is B.
    BuildDeviceLists(managers, TRUE, only, FALSE);
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(KvPlcNarrow(only[0].m_Coils.at(0).m_strDeviceCode), "B");
    while (!managers.IsEmpty())
        delete static_cast<CRefManager*>(managers.RemoveHead());
}

TEST(AutoAddressAllocation, MatchFileLayoutAndRoundTrip)
{
    KvScratchFolder dir;
    const CString drawing = dir.File("plant.v1.PDW");
    // Only the part after the last dot is exchanged, so the .v1 in the name stays.
    EXPECT_EQ(KvPlcNarrow(MatchFilePath(drawing)), KvPlcNarrow(dir.File("plant.v1.AAA")));
    // The second kind has an empty code, a device without an address and no coils, to show that
    // empty fields keep their places in the file.
    KvDeviceKinds kinds{Kind(L"CR", L"M", L"100", {Data(L"A", L"CR1", L"", 1), Data(L"B", L"CR2", L"M5", 0)}),
                        Kind(L"", L"D", L"", {})};
    kinds[1].m_bChecked = 0;
    ASSERT_TRUE(WriteMatchFile(drawing, kinds, 3));
    std::string bytes;
    ASSERT_TRUE(KvReadWholeFile(KvNativePath(MatchFilePath(drawing)), bytes));
    // One line per kind gives code, device, start address and check mark, separated by tabs. The
    // step follows, then a section for each kind with its coils. The address M5 of CR2 is not
    // stored, and the kind with the empty code gets the heading [].
    EXPECT_EQ(bytes, "[MATCH]\r\nCR\tM\t100\t1\r\n\tD\t\t0\r\n[_STEP_]\r\n3\r\n[CR]\r\nA\tCR1\t1\r\nB\tCR2\t0\r\n[]\r\n");

    KvDeviceKinds stored;
    // Starts at a value other than the stored one, so that the 3 below can only come from the
    // file.
    int step = 1;
    ASSERT_TRUE(ReadMatchFile(drawing, stored, step));
    EXPECT_EQ(step, 3);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(KvPlcNarrow(stored[0].m_strDevice), "M");
    // The length is not in the file; it is worked out from the device text M.
    EXPECT_EQ(stored[0].m_nDeviceLength, 1);
    EXPECT_EQ(stored[1].m_bChecked, 0);
    ASSERT_EQ(stored[0].m_Coils.size(), 2u);
    EXPECT_EQ(stored[0].m_Coils[1].m_bChecked, 0);

    // The stored choices go onto the kinds of the drawing; coils by device
    // code and name.
    KvDeviceKinds fresh{Kind(L"CR", L"", L"", {Data(L"B", L"CR2", L""), Data(L"C", L"CR2", L"")})};
    // CR2 under device code B finds its stored line and takes over the cleared check mark. CR2
    // under C has the same name but no stored line, so it stays checked.
    MergeMatchFile(fresh, stored, FALSE);
    EXPECT_EQ(KvPlcNarrow(fresh[0].m_strAddress), "100");
    EXPECT_EQ(fresh[0].m_Coils[0].m_bChecked, 0);
    EXPECT_EQ(fresh[0].m_Coils[1].m_bChecked, 1);

    // Without a '.' in the path there is no match file at all.
    EXPECT_TRUE(MatchFilePath(dir.File("noext")).IsEmpty());
    EXPECT_FALSE(WriteMatchFile(dir.File("noext"), kinds, 1));
}

// A match file can be edited by hand, so short lines, overlong fields and sections without a kind
// must not upset the reader.
TEST(AutoAddressAllocation, MatchFileReaderCopesWithShortAndLongLines)
{
    const CString longField(L'Z', 80);
    // The lines end in a bare line feed here, while the writer uses carriage return and line feed.
    // The section [NOPE] names no kind listed under [MATCH], so its coil goes nowhere.
    const CString text = L"[MATCH]\nCR\n" + longField + L"\tM\t1\t1\n[_STEP_]\n4\n[CR]\nlonely\n[NOPE]\nA\tX1\t0\n";
    KvDeviceKinds stored;
    int step = 0;
    ParseMatchFile(text, stored, step);
    EXPECT_EQ(step, 4);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(KvPlcNarrow(stored[0].m_strFunctionCode), "CR");
    // The line CR has no further fields, and a missing check mark counts as checked.
    EXPECT_EQ(stored[0].m_bChecked, 1);
    // A field of 80 characters is cut to 63.
    EXPECT_EQ(stored[1].m_strFunctionCode.GetLength(), 63);
    // The word lonely is only the first field, the device code, so the coil exists with an empty
    // name and is checked by default.
    ASSERT_EQ(stored[0].m_Coils.size(), 1u);
    EXPECT_EQ(stored[0].m_Coils[0].m_bChecked, 1);
    EXPECT_TRUE(stored[0].m_Coils[0].m_strFunctionCode.IsEmpty());
}

// A drawing for both passes. The first pass gives addresses to the *cs coils on pages of device
// code A, and the second copies them to the *cn symbols on page 5. CR3 is unchecked and already
// holds M101, so it must keep its texts and can also serve as an obstacle.
struct AllocationRun : ::testing::Test {
    // Page 2 is no allocation page; page 3 stands under another device code.
    KvOpenDrawing d{{KvTestPage{KvPageRecord(L"P1", 1, L"A"), {Coil(L"CR1", L"")}},
                     KvTestPage{KvPageRecord(L"P2", 0, L"A"), {Coil(L"CR2", L"X9")}},
                     KvTestPage{KvPageRecord(L"P3", 1, L"A"), {Coil(L"CR2", L"old"), Coil(L"CR3", L"M101")}},
                     KvTestPage{KvPageRecord(L"P4", 1, L"B"), {Coil(L"CR1", L"keep")}},
                     KvTestPage{KvPageRecord(L"P5", 1, L"A"),
                                {Symbol({{L"*cn", L"CR2"}, {L"*fw", L""}}), Symbol({{L"*cn", L"CR3"}, {L"*fw", L"q"}})}}}};
    // Numbering starts at M99, so the step to the next address crosses from two digits to three.
    KvDeviceKinds kinds{Kind(L"CR", L"M", L"99", {Data(L"A", L"CR1", L""), Data(L"A", L"CR2", L"old"),
                                                  Data(L"A", L"CR3", L"M101", 0)})};
    void SetUp() override { ASSERT_TRUE(d.Open()); }
};

// CR1 on page 1 gets M99 and CR2 on page 3 gets M100. CR2 on page 2 keeps X9 because that page is
// no allocation page, and CR1 on page 4 keeps its text because it belongs to device code B.
TEST_F(AllocationRun, CoilsAreNumberedInPageOrderAndCopiedByCoilName)
{
    d.doc.m_ZbnHeader.plcType = 25;  // no collision test for this code
    KvAllocationRun run;
    ASSERT_TRUE(AllocateCoilAddresses(d.doc, kinds, kPlcStepDecimal, FALSE, run));
    // Page 5 is missing because it holds only *cn symbols, which are left to the second pass.
    EXPECT_EQ(run.written, (std::vector<int>{1, 3}));
    // The kind is left with the next number to give, not the last one given.
    EXPECT_EQ(KvPlcNarrow(kinds[0].m_strAddress), "101");
    EXPECT_EQ(FileTexts(d.path, 1), (std::vector<std::string>{"*cs=CR1 *fw=M99"}));
    EXPECT_EQ(FileTexts(d.path, 2), (std::vector<std::string>{"*cs=CR2 *fw=X9"}));
    EXPECT_EQ(FileTexts(d.path, 3), (std::vector<std::string>{"*cs=CR2 *fw=M100", "*cs=CR3 *fw=M101"}));
    EXPECT_EQ(FileTexts(d.path, 4), (std::vector<std::string>{"*cs=CR1 *fw=keep"}));

    // Pass 2 takes the coils' new addresses (as the rebuilt references give them).
    kinds[0].m_Coils[1].m_strAddress = L"M100";
    KvPlcPageRun copies;
    // The second pass reads the addresses from the kinds and not from the drawing, so they must be
    // brought up to date between the passes.
    ASSERT_TRUE(CopyAddressesByCoilName(d.doc, kinds, FALSE, copies));
    EXPECT_EQ(copies.written, std::vector<int>{5});
    // CR3 is unchecked: its *cn symbol keeps its text.
    EXPECT_EQ(FileTexts(d.path, 5), (std::vector<std::string>{"*cn=CR2 *fw=M100", "*cn=CR3 *fw=q"}));
}

TEST_F(AllocationRun, ACollisionStopsTheRunAndPagesWrittenBeforeKeepTheirAddresses)
{
    // With this code the collision test is on, unlike in the test above.
    d.doc.m_ZbnHeader.plcType = 0;
    KvAllocationRun run;
    // The unchecked CR3 holds M101, the second address to give (page 3).
    kinds[0].m_strAddress = L"100";
    // M100 goes to CR1 on page 1, and then CR2 would need M101, which CR3 holds.
    EXPECT_FALSE(AllocateCoilAddresses(d.doc, kinds, kPlcStepDecimal, FALSE, run));
    EXPECT_EQ(KvPlcNarrow(run.collision), "M101");
    // Pages are written one by one as the run goes on, so page 1 is already in the file when the
    // collision on page 3 is found, and it is not taken back.
    EXPECT_EQ(run.written, std::vector<int>{1});
    EXPECT_EQ(FileTexts(d.path, 1), (std::vector<std::string>{"*cs=CR1 *fw=M100"}));
    // CR2 still has its old text: the page with the collision is not written at all.
    EXPECT_EQ(FileTexts(d.path, 3), (std::vector<std::string>{"*cs=CR2 *fw=old", "*cs=CR3 *fw=M101"}));
}

TEST(AutoAddressAllocationPasses, PagesGivenAnAddressAreWrittenInReadingOrderWithTheHistoryLast)
{
    // Page 1: a history copy first, then a coil before a line. Page 2's coil
    // already holds the address it is given; page 3 names the coil by *cn.
    CSymbol* history = Coil(L"CR1", L"old");
    // The flag makes this symbol a history copy; it names the same coil as the live one, yet must
    // keep its text.
    history->m_bOriginal = 1;
    KvOpenDrawing d{{KvTestPage{KvPageRecord(L"P1", 1, L"A"), {history, Coil(L"CR1", L""), new CLine(CDoublePoint(5, 5))}},
                     KvTestPage{KvPageRecord(L"P2", 1, L"A"), {Coil(L"CR2", L"M100")}},
                     KvTestPage{KvPageRecord(L"P3", 1, L"A"),
                                {Symbol({{L"*cn", L"CR2"}, {L"*fw", L"M100"}}), new CLine(CDoublePoint(5, 5))}}}};
    ASSERT_TRUE(d.Open());
    d.doc.m_ZbnHeader.plcType = 25;
    // Starting at M99, CR1 gets M99 and CR2 gets M100, the address it already has.
    KvDeviceKinds kinds{Kind(L"CR", L"M", L"99", {Data(L"A", L"CR1", L""), Data(L"A", L"CR2", L"M100")})};
    KvAllocationRun run;
    ASSERT_TRUE(AllocateCoilAddresses(d.doc, kinds, kPlcStepDecimal, FALSE, run));
    // Page 2 is written although its coil's text does not change: being given an address is
    // enough.
    EXPECT_EQ(run.written, (std::vector<int>{1, 2}));
    // The page went in as history, coil, line. The live entities now come first, with the line
    // ahead of the coil, and the history copy stands at the end.
    EXPECT_EQ(FileOrder(d.path, 1), (std::vector<std::string>{"line", "*cs=CR1 *fw=M99", "marked *cs=CR1 *fw=old"}));
    EXPECT_EQ(FileOrder(d.path, 2), (std::vector<std::string>{"*cs=CR2 *fw=M100"}));

    KvPlcPageRun copies;
    ASSERT_TRUE(CopyAddressesByCoilName(d.doc, kinds, FALSE, copies));
    EXPECT_EQ(copies.written, std::vector<int>{3});
    // The text was M100 before as well, so only the changed order of line and symbol shows in the
    // file that the page was written again.
    EXPECT_EQ(FileOrder(d.path, 3), (std::vector<std::string>{"line", "*cn=CR2 *fw=M100"}));
}

TEST(AutoAddressAllocationPasses, AnAnsweredQuestionHoldsForBothPasses)
{
    KvOpenDrawing d{{KvTestPage{KvPageRecord(L"P1", 1, L"A"), {Coil(L"CR1", L"")}},
                     KvTestPage{KvPageRecord(L"P2", 1, L"A"), {Symbol({{L"*cn", L"CR1"}, {L"*fw", L""}})}}}};
    ASSERT_TRUE(d.Open());
    d.doc.m_ZbnHeader.plcType = 25;
    const std::string before = KvReadBytes(d.path);
    KvDeviceKinds kinds{Kind(L"CR", L"M", L"1", {Data(L"A", L"CR1", L"M1")})};
    // The question was answered No before the passes: nothing is written,
    // and the copies do not ask again.
    KvAllocationRun run;
    run.asked = true;
    run.allowed = false;
    // A refusal and a collision both answer false; declined and an empty collision text tell the
    // caller which of the two it was.
    EXPECT_FALSE(AllocateCoilAddresses(d.doc, kinds, kPlcStepDecimal, FALSE, run));
    EXPECT_TRUE(run.declined);
    EXPECT_TRUE(run.collision.IsEmpty());
    KvPlcPageRun copies;
    // Each pass has its own run record, so the answer has to be carried over by hand, or the
    // second pass would ask once more.
    copies.asked = run.asked;
    copies.allowed = run.allowed;
    CopyAddressesByCoilName(d.doc, kinds, FALSE, copies);
    EXPECT_TRUE(copies.declined);
    EXPECT_TRUE(copies.written.empty());
    EXPECT_EQ(KvReadBytes(d.path), before);
}

// Runs the dialog on a file that cannot be written. Both passes must be tried and each must report
// its own page: page 1 with the coil, then page 2 with the *cn symbol.
TEST(AutoAddressDialog, TheCopiesAreTriedAfterThePassBeforeThemStopped)
{
    KvInstallCircuitReferenceHooks();
    KvOpenDrawing d{{KvTestPage{KvPageRecord(L"P1", 1, L"A"), {Coil(L"CR1", L"")}},
                     KvTestPage{KvPageRecord(L"P2", 1, L"A"), {Symbol({{L"*cn", L"CR1"}, {L"*fw", L""}})}}}};
    ASSERT_TRUE(d.Open());
    // The dialog fills its list from the cross references, so they have to be built before it
    // opens; the one coil CR1 gives the single row expected below.
    CCrossReferenceModel(d.doc).BuildManagedTables(d.path, FALSE);
    d.doc.m_ZbnHeader.plcType = 25;
    const std::string before = KvReadBytes(d.path);
    CScriptedUser user;
    user.OnDialog(CCircuitChangeAutoAddress::IDD, [&](CDialogDriver& dlg) {
        auto* dialog = static_cast<CCircuitChangeAutoAddress*>(dlg.Dialog());
        ASSERT_EQ(dialog->m_KindList.GetItemCount(), 1);
        // Column 1 takes the device and column 2 the start address, so CR1 would get M100.
        dialog->m_KindList.SetItemText(0, 1, L"M");
        dialog->m_KindList.SetItemText(0, 2, L"100");
        dialog->m_KindList.SetCheck(0, TRUE);
        // No page of the drawing can be written.
        std::filesystem::permissions(KvNativePath(d.path), std::filesystem::perms::owner_read);
        user.QueueMessageBoxAnswer(IDYES);
        dlg.Click(IDOK);
        // The right to write is given back straight after the run, so the scratch file does not
        // stay locked for what follows.
        std::filesystem::permissions(KvNativePath(d.path), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        // After the failed run the dialog is still open, and it takes the Cancel below to close
        // it.
        EXPECT_TRUE(dlg.Dialog()->ContinueModal());
        dlg.Click(IDCANCEL);
    });
    KvOnAllocatePlcAddresses(d.doc);
    std::vector<CString> stopped;
    // Other messages may appear as well, so only the stop reports are kept, each cut at its first
    // comma to leave the part that names the page.
    for (const auto& box : user.MessageBoxes())
        if (box.text.Find(L"so the run stopped there") >= 0)
            stopped.push_back(box.text.Left(box.text.Find(L',')));
    EXPECT_EQ(stopped, (std::vector<CString>{L"Page 1 could not be written", L"Page 2 could not be written"}));
    EXPECT_EQ(KvReadBytes(d.path), before);
    // Undoes the installation at the top, so that the hooks do not carry over into other tests.
    KvRemoveCircuitReferenceHooks();
}

}  // namespace
