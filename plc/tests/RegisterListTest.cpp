// The register list: the operand rules of the three PLC groups, the sort
// and index, and the page layout handed to a sink the test holds.

#include "document/tests/ResourceScope.h"
#include "files/tests/FrameFixture.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "plc/RegisterList.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"

#include "plc/tests/PlcTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// The first five fields are the input of one operand, the rest the expected use. When recorded is
// false, the fields after it are not compared.
struct UseCase {
    char group;
    int code;
    const wchar_t* operand;
    const wchar_t* modifier;  // as the operand test left it
    int cpuIn;
    bool recorded;
    const char* reg;
    int cpu;
    const char* outModifier;
};

TEST(RegisterList, OperandsBecomeCanonicalByTheRulesOfTheirGroup)
{
    // Group and code together choose the padding: D12 becomes D0012 in group A, D0000012 in B and
    // D with nine digits in C. A number longer than the pad width is either refused (M123 with
    // code 25) or kept whole (the ten digits in group C). With code 25 a P2- prefix overrides the
    // CPU passed in, and EY5 ends at CPU 0; code 11 records CPU 0 even when 2 is passed. Code 11
    // also drops the A= prefix and raises d3 to upper case, but refuses K1=.
    const UseCase cases[] = {
        {'A', 25, L"P2-D12", L"", 1, true, "D0012", 2, ""},
        {'A', 25, L"EY5", L"", 1, true, "EY0005", 0, ""},
        {'A', 25, L"M5", L"", 1, true, "M05", 1, ""},
        {'A', 25, L"M123", L"", 1, false, "", 0, ""},
        {'A', 25, L"X5", L"", 1, false, "", 0, ""},
        {'A', 25, L"P7-D1", L"", 1, false, "", 0, ""},
        {'A', 11, L"D0100", L"", 2, true, "D0100", 0, ""},
        {'A', 11, L"K1=D3", L"", 1, false, "", 0, ""},
        {'A', 11, L"A=d3", L"", 1, true, "D0003", 0, ""},
        {'A', 11, L"Y5", L"", 1, true, "Y05", 0, ""},
        {'B', 24, L"D12", L"", 0, true, "D0000012", 0, ""},
        {'B', 24, L"D1A", L"", 0, false, "", 0, ""},
        {'C', 28, L"D100", L"Z1", 0, true, "D000000100", 0, "Z1"},
        {'C', 28, L"M0", L"K4", 0, true, "M000000000", 0, "K4"},
        {'C', 28, L"SW1F", L"", 0, true, "SW00000001F", 0, ""},
        {'C', 28, L"D1F", L"", 0, false, "", 0, ""},
        {'C', 28, L"ZR12", L"", 0, true, "ZR000000012", 0, ""},
        {'C', 28, L"D1234567890", L"", 0, true, "D1234567890", 0, ""},
    };
    for (const UseCase& c : cases) {
        SCOPED_TRACE(KvPlcNarrow(c.operand));
        std::vector<CRegister> uses;
        EXPECT_EQ(KvAddRegisterUse(uses, c.group, c.code, L"MOV", c.operand, c.modifier, 3, 4, c.cpuIn), c.recorded);
        if (!c.recorded) {
            // A refused operand must leave the vector untouched, since the callers collect the
            // uses of many operands into the same one.
            EXPECT_TRUE(uses.empty());
            continue;
        }
        ASSERT_EQ(uses.size(), 1u);
        EXPECT_EQ(KvPlcNarrow(uses[0].m_strRegister), c.reg);
        EXPECT_EQ(uses[0].m_nCPU, c.cpu);
        EXPECT_EQ(KvPlcNarrow(uses[0].m_strModifier), c.outModifier);
        // The kind takes part in the sort, so a recorded use must have been given one.
        EXPECT_NE(uses[0].m_nKind, 0);
    }
}

TEST(RegisterList, ADigitModifierWithAnIndexedOperandRecordsTheIndexFirst)
{
    // The operand test rewrites text in place and moves the leading K4 to modifier. The trailing
    // Z1 stays in the text, because there is one modifier slot and K4 has taken it;
    // KvAddRegisterUse then finds Z1 there and records the same register twice, once for each
    // modifier.
    CString text = L"K4M0Z1";
    CString modifier;
    ASSERT_TRUE(KvIsGroupCRegisterText(text, modifier));
    EXPECT_EQ(KvPlcNarrow(modifier), "K4");
    std::vector<CRegister> uses;
    ASSERT_TRUE(KvAddRegisterUse(uses, 'C', 28, L"MOV", text, modifier, 1, 1, 0));
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(KvPlcNarrow(uses[0].m_strModifier), "Z1");
    EXPECT_EQ(KvPlcNarrow(uses[1].m_strModifier), "K4");
    EXPECT_EQ(uses[0].m_strRegister, uses[1].m_strRegister);
}

TEST(RegisterList, OperandTestsOfTheGroups)
{
    // A device needs a number after it, so a bare D fails, and a lower-case hexadecimal digit does
    // not count as part of one. E must be followed by a fitting second letter: ES1 passes, while
    // E5 and EA1 do not.
    const std::pair<const wchar_t*, bool> groupA[] = {{L"D12", true}, {L"P1-D12", true}, {L"E5", false},
                                                      {L"ES1", true}, {L"EA1", false}, {L"GY1", true},
                                                      {L"FR1", true}, {L"D", false}, {L"D1a", false},
                                                      {L"X5", false}};
    for (auto [text, passes] : groupA)
        EXPECT_EQ(KvIsGroupARegisterText(text), passes) << KvPlcNarrow(text);

    // SUB7 has the mask 6: operands 2 and 3; a device letter without kind fails.
    EXPECT_FALSE(KvIsSubOperandRegister(L"SUB7", 1, L"D1"));
    // Operand n is tested against bit n-1 of the mask. With 6, binary 110, operand 1 looks at
    // value 1 and fails, 2 and 3 look at 2 and 4 and pass, and 4 looks at 8 and fails.
    EXPECT_TRUE(KvIsSubOperandRegister(L"SUB7", 2, L"D1"));
    EXPECT_TRUE(KvIsSubOperandRegister(L"SUB7", 3, L"R1"));
    EXPECT_FALSE(KvIsSubOperandRegister(L"SUB7", 4, L"D1"));
    EXPECT_FALSE(KvIsSubOperandRegister(L"SUB7", 2, L"Q1"));
    EXPECT_TRUE(KvIsSubOperandRegister(L"SUB240", 5, L"D1"));
    // A number without a mask lets operand 1 through no more than a name without the SUB prefix
    // does: MOV7 is refused at operand 2, where SUB7 passes.
    EXPECT_FALSE(KvIsSubOperandRegister(L"SUB999", 1, L"D1"));
    EXPECT_FALSE(KvIsSubOperandRegister(L"MOV7", 2, L"D1"));

    // K counts as a digit modifier just when a device follows and its digit is in range: K4M0 is
    // split, K9M0 is refused and a lone K4 is a constant. H10 and quoted text are constants as
    // well.
    const std::tuple<const wchar_t*, bool, const char*, const char*> groupC[] = {
        {L"D100Z1", true, "D100", "Z1"}, {L"K4M0", true, "M0", "K4"}, {L"K9M0", false, "", ""},
        {L"K4", false, "", ""},          {L"H10", false, "", ""},     {L"\"ab\"", false, "", ""},
        {L"SD5", true, "SD5", ""},       {L"SX5", false, "", ""},     {L"ZR5", true, "ZR5", ""}};
    for (auto [source, passes, operand, modifier] : groupC) {
        CString text = source, mod;
        EXPECT_EQ(KvIsGroupCRegisterText(text, mod), passes) << KvPlcNarrow(source);
        // The operand and modifier are compared after a pass alone; what a refused text leaves in
        // them is not part of the rule.
        if (passes) {
            EXPECT_EQ(KvPlcNarrow(text), operand);
            EXPECT_EQ(KvPlcNarrow(mod), modifier);
        }
    }
}

// Builds a symbol on the heap with its attributes in the order given. That order matters, because
// operands are numbered as they are met. The tests put the symbols in a CObList, which does not
// delete its elements, so each test empties its list by hand.
CSymbol* Instruction(std::vector<std::pair<const wchar_t*, const wchar_t*>> atts, double y = 3000)
{
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = 1;
    symbol->m_ptOrigin = CDoublePoint(100, y);
    for (auto [code, value] : atts)
        symbol->m_AttList.AddTail(new CSymAttText(code, value));
    return symbol;
}

TEST(RegisterList, AnInstructionOverSeveralSymbolsNumbersItsOperandsOnInGroupB)
{
    CPageInfo info;
    info.paperKind = 3;
    CObList list;
    // The second symbol has no *cf and therefore continues the instruction: D1 to D4 are operands
    // 1 to 4, and mask 6 keeps D2 and D3. If the numbering began again at the second symbol, D3
    // would be operand 1 and D4 operand 2, and the result would be D2 and D4.
    list.AddTail(Instruction({{L"*cf", L"SUB7"}, {L"*fn", L"CMP"}, {L"*fs", L"D1"}, {L"*fs", L"D2"}}));
    list.AddTail(Instruction({{L"*fs", L"D3"}, {L"*fs", L"D4"}}));
    std::vector<CRegister> uses;
    KvCollectPageRegisters(uses, 'B', 24, list, info, 5, nullptr);
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(KvPlcNarrow(uses[0].m_strRegister), "D0000002");
    EXPECT_EQ(KvPlcNarrow(uses[1].m_strRegister), "D0000003");
    // The mnemonic shown comes from *fn, while the SUB number in *cf selects the mask.
    EXPECT_EQ(KvPlcNarrow(uses[1].m_strInstruction), "CMP");
}

TEST(RegisterList, SymbolsOfAPageGiveMoreOperandsThanTheOldSlotsHeld)
{
    CPageInfo info;
    info.paperKind = 3;
    CObList list;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> atts{{L"*cf", L"BMOV"}};
    // Twelve operands on one symbol, valid in both groups tested below. A fixed number of operand
    // slots smaller than that would lose the last ones without any other sign.
    const wchar_t* operands[] = {L"D1", L"D2", L"D3", L"D4", L"D5", L"D6", L"D7", L"D8", L"D9", L"D10", L"D11", L"D12"};
    for (const wchar_t* o : operands)
        atts.emplace_back(L"*fs", o);
    list.AddTail(Instruction(atts));
    std::vector<CRegister> a, c;
    KvCollectPageRegisters(a, 'A', 11, list, info, 2, nullptr);
    KvCollectPageRegisters(c, 'C', 28, list, info, 2, nullptr);
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
    EXPECT_EQ(a.size(), 12u);
    EXPECT_EQ(c.size(), 12u);
}

TEST(RegisterList, SortingPutsCpuThenKindThenRegisterAndTheIndexCountsRowsOfSeven)
{
    std::vector<CRegister> uses;
    // The result of the add is ignored here; the index size asserted below would reveal a refused
    // operand.
    auto add = [&](const wchar_t* op, int cpu) { KvAddRegisterUse(uses, 'A', 25, L"MOV", op, L"", 1, 1, cpu); };
    // D2 goes in first and must come out last. P0- moves D9 to CPU 0 and so ahead of everything on
    // CPU 1, and there the kind of M sorts before that of D, whatever the numbers are.
    add(L"D2", 1);
    add(L"M1", 1);
    add(L"P0-D9", 1);
    for (int i = 0; i < 8; ++i)
        add(L"D1", 1);
    KvSortRegisters(uses, 'A');
    EXPECT_EQ(KvPlcNarrow(uses.front().m_strRegister), "D0009");
    EXPECT_EQ(uses.front().m_nCPU, 0);
    EXPECT_EQ(KvPlcNarrow(uses[1].m_strRegister), "M01");
    EXPECT_EQ(KvPlcNarrow(uses.back().m_strRegister), "D0002");
    const std::vector<CRegister_Index> index = KvBuildRegisterIndex(uses);
    // Eleven uses give four different registers. D0001 has eight uses and needs two rows, seven in
    // the first and one in the second.
    ASSERT_EQ(index.size(), 4u);
    EXPECT_EQ(KvPlcNarrow(index[2].m_strRegister), "D0001");
    EXPECT_EQ(index[2].m_nRows, 2);
    EXPECT_EQ(index[3].m_nRows, 1);
}

// The pages of the layout as texts by position.
struct RegisterPageTexts : KvRegisterPageSink {
    // Keyed by the text origin cut to whole units. Two texts at one position would leave just the
    // later one, so a test cannot notice overlapping output here.
    std::vector<std::map<std::pair<int, int>, std::string>> pages;
    BOOL WritePage(CObList& entities) override
    {
        // The page is added before its entities are looked at, so a page without any text still
        // counts.
        pages.emplace_back();
        for (POSITION pos = entities.GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(entities.GetNext(pos));
            if (e->m_nType == ENTITY_TEXT) {
                auto* t = static_cast<CText*>(e);
                pages.back()[{static_cast<int>(t->m_ptOrigin.x), static_cast<int>(t->m_ptOrigin.y)}] =
                    KvPlcNarrow(CString(t->m_Text));
            }
        }
        return TRUE;
    }
};

using PageMap = std::map<std::pair<int, int>, std::string>;
// A position without text and an empty text both read as "", so a check against "" means that
// nothing is visible there.
std::string At(const PageMap& page, int x, int y)
{
    const auto it = page.find({x, y});
    return it == page.end() ? std::string() : it->second;
}

TEST(RegisterList, ABlockOfSixteenShowsUsedAddressesInFullAndTheRestAbbreviated)
{
    ResourceScope resources;
    std::vector<CRegister> uses;
    KvAddRegisterUse(uses, 'A', 11, L"MOVE", L"D12", L"", 7, 9, 1);
    KvAddRegisterUse(uses, 'A', 11, L"MOVE", L"D14", L"", 8, 3, 1);
    KvSortRegisters(uses, 'A');
    RegisterPageTexts sink;
    KvLayoutRegisterPages(uses, 'A', 11, KvRegisterListSettings{}, sink);
    ASSERT_EQ(sink.pages.size(), 1u);
    auto& page = sink.pages[0];
    // D0012 is number 0x12: the block starts at 0x10, line 0 at y 3720.
    EXPECT_EQ(At(page, 348, 3720), "10");
    // Lines are 50 units apart going down: D0012 is the third address of its block, at 3720 - 2 *
    // 50 = 3620, and D0014 the fifth, at 3520. The sixteenth, 1F, has no use and keeps the short
    // form.
    EXPECT_EQ(At(page, 348, 3620), "D0012");
    EXPECT_EQ(At(page, 348, 3520), "D0014");
    EXPECT_EQ(At(page, 348, 3720 - 50 * 15), "1F");
    // The use itself follows to the right of its address: the mnemonic, then the page and the line
    // that were passed in as 7 and 9.
    EXPECT_EQ(At(page, 440, 3620), "MOVE");
    EXPECT_EQ(At(page, 624, 3620), "7");
    EXPECT_EQ(At(page, 706, 3620), "9");
    EXPECT_EQ(At(page, 300, 3890), "Register Address List");
    EXPECT_EQ(At(page, 442, 3770), "Mnemonic");
}

TEST(RegisterList, AnAddressWhoseUsesOutgrowThePageGoesOnShownInFull)
{
    // 421 uses of D5 in a block of ten (61 rows a page) need 61 rows alone.
    std::vector<CRegister> uses;
    // The page number of each use is its running number, so a page text on the sheet tells which
    // use it belongs to.
    for (int i = 0; i < 7 * 60 + 1; ++i)
        KvAddRegisterUse(uses, 'C', 28, L"MOV", L"D5", L"", i + 1, 1, 0);
    KvSortRegisters(uses, 'C');
    RegisterPageTexts sink;
    KvLayoutRegisterPages(uses, 'C', 28, KvRegisterListSettings{}, sink);
    ASSERT_EQ(sink.pages.size(), 2u);
    // Lines 0-4 hold D0..D4 (unused, abbreviated), D5 starts on line 5 and
    // runs to line 60; its last row and D6..D9 follow on the next page.
    EXPECT_EQ(At(sink.pages[0], 348, 3720), "0000000");
    EXPECT_EQ(At(sink.pages[0], 348, 3720 - 250), "D0000005");
    // The first text of a part decides the width: eight characters sit at 358.
    EXPECT_EQ(At(sink.pages[1], 358, 3720), "D0000005");
    EXPECT_EQ(At(sink.pages[1], 624, 3720), "393");
    // The address is written on the first row of a part and not repeated on the rows below it.
    EXPECT_EQ(At(sink.pages[1], 358, 3670), "");
    EXPECT_EQ(At(sink.pages[1], 358, 3720 - 250), "0000006");
}

TEST(RegisterList, CancelEndsTheLayoutAtAUseAndStillWritesThePageInProgress)
{
    ResourceScope resources;
    std::vector<CRegister> uses;
    for (int i = 0; i < 5; ++i)
        KvAddRegisterUse(uses, 'A', 11, L"MOVE", L"D12", L"", 10 + i, 1, 1);
    KvSortRegisters(uses, 'A');
    struct CancelAtThird : RegisterPageTexts {
        int steps = 0;
        // The first two calls let the layout go on and the third stops it. Two uses are then on
        // the sheet and the third is not, so the question has to be asked before a use is drawn,
        // not after.
        BOOL StepUse() override { return ++steps < 3 ? TRUE : FALSE; }
    } sink;
    KvLayoutRegisterPages(uses, 'A', 11, KvRegisterListSettings{}, sink);
    ASSERT_EQ(sink.pages.size(), 1u);
    EXPECT_EQ(At(sink.pages[0], 348, 3620), "D0012");
    // Uses in one row are 350 units apart, so the second use, with page 11, stands at 974, and the
    // third would stand at 1324.
    EXPECT_EQ(At(sink.pages[0], 624 + 350, 3620), "11");
    EXPECT_EQ(At(sink.pages[0], 624 + 700, 3620), "");
}

TEST(RegisterList, RenumberingRaisesOnlyPageTextsAboveTheStartPage)
{
    CObList list;
    // Returns the bare pointer so that the text can be inspected after the call. The list still
    // holds it, so the checks must come before the loop that deletes the elements.
    auto text = [&](double x, const wchar_t* value) {
        auto* t = new CText;
        t->m_ptOrigin = CDoublePoint(x, 100);
        t->SetText(value);
        list.AddTail(t);
        return t;
    };
    CText* above = text(624 + 350, L"9");
    CText* start = text(624, L"5");
    CText* line = text(706, L"9");
    // Start page 5, three pages added. The 9 at 974 stands in a page column and becomes 12; the 5
    // is not above the start page; the other 9 stands at 706, in the line column, and must stay
    // even though its value would qualify. The result counts the changed texts.
    EXPECT_EQ(KvRenumberRegisterPage(list, 5, 3), 1);
    EXPECT_EQ(KvPlcNarrow(CString(above->m_Text)), "12");
    EXPECT_EQ(KvPlcNarrow(CString(start->m_Text)), "5");
    EXPECT_EQ(KvPlcNarrow(CString(line->m_Text)), "9");
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
}

// Page 2 of four takes the list; pages 1, 3 and 4 move a value into D12
// (the use of page 4 on D13).
struct RGRun : ::testing::Test {
    CTestFrameHost host;
    static CSymbol* Move(const wchar_t* operand)
    {
        auto* symbol = new CSymbol;
        symbol->m_nSymNo = 1;
        symbol->m_ptOrigin = CDoublePoint(500, 2000);
        symbol->m_AttList.AddTail(new CSymAttText(L"*cf", L"MOV"));
        symbol->m_AttList.AddTail(new CSymAttText(L"*fs", operand));
        return symbol;
    }
    // A function rather than a shared constant, because the pages hold pointers to new symbols and
    // each case opens a drawing of its own.
    static std::vector<KvTestPage> Pages()
    {
        return {KvTestPage{KvPageRecord(L"one", 1), {Move(L"D12")}}, KvTestPage{KvPageRecord(L"two", 7), {}},
                KvTestPage{KvPageRecord(L"three", 1), {Move(L"D12")}},
                KvTestPage{KvPageRecord(L"four", 1), {Move(L"D13")}}};
    }
};

TEST_F(RGRun, EachPlacementPutsTheListWhereItSaysAndTheUsesFollowTheirPages)
{
    struct Case {
        int mode;
        int listPage;
        std::vector<std::string> numbers;  // sorted
        const char* third;                  // the page name of page 3 afterwards
        int pages;
    };
    // Mode 0 uses page 2 itself. Mode 1 inserts the list behind it as page 3, so the uses of pages
    // 3 and 4 must be listed as 4 and 5. Mode 2 appends it as page 5 and moves nothing.
    for (const Case& c : {Case{0, 2, {"1", "3", "4"}, "three", 4}, Case{1, 3, {"1", "4", "5"}, "list", 5},
                          Case{2, 5, {"1", "3", "4"}, "three", 5}}) {
        SCOPED_TRACE(c.mode);
        KvOpenDrawing drawing{Pages()};
        ASSERT_TRUE(drawing.Open());
        host.docs = {&drawing.doc};
        ASSERT_TRUE(drawing.doc.ReadPage(2));
        drawing.doc.m_ZbnHeader.plcType = 11;
        KvRegisterListSettings settings;
        settings.mode = c.mode;
        settings.pageName = L"list";
        EXPECT_EQ(KvMakeRegisterList(drawing.doc, 2, settings), 1);
        EXPECT_EQ(drawing.doc.m_ZbnHeader.pageCount, c.pages);
        const std::vector<double> xs = KvRegisterPagePositions();
        std::vector<std::string> numbers;
        // Read back from the file, not from the open document, so the numbers are those that were
        // saved. The limit of 3760 lies between the column headings at 3770 and the first line at
        // 3720, and so keeps the headings out. The x values are compared exactly and must survive
        // saving unchanged.
        const CPageInfo info = KvReadFilePage(drawing.path, c.listPage, [&](CEntity* e) {
            auto* t = dynamic_cast<CText*>(e);
            if (t != nullptr && std::find(xs.begin(), xs.end(), t->m_ptOrigin.x) != xs.end()
                && t->m_ptOrigin.y < 3760)
                numbers.push_back(KvPlcNarrow(CString(t->m_Text)));
        });
        // Sorted as text, which equals numeric order as long as the page numbers have one digit.
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(info.pageKind, 7);
        EXPECT_EQ(KvPlcNarrow(info.m_strPageName), "list");
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(KvPlcNarrow(KvReadFilePage(drawing.path, 3, [](CEntity*) {}).m_strPageName), c.third);
        EXPECT_EQ(KvPlcNarrow(KvReadFilePage(drawing.path, 1, [](CEntity*) {}).m_strPageName), "one");
    }
}

}  // namespace

namespace {

// Presses Cancel of the progress window whose status reads `status`: it
// looks every millisecond while the run pumps messages through its
// progress windows.
class RGProgressCanceller : public CWnd {
public:
    // Zero or one after a run. The test compares it to prove that the cancel really took place.
    int pressed = 0;

    // An invisible window whose one purpose is to receive WM_TIMER. The modal run blocks the test,
    // so the press has to come from inside its message pump.
    RGProgressCanceller() { CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0); }
    ~RGProgressCanceller() override { DestroyWindow(); }
    void Arm(const CString& text)
    {
        // The text is set before the timer starts, so the first look already has something to
        // compare with. An object that is never armed has no timer and presses nothing.
        status = text;
        SetTimer(kTimer, 1);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && wParam == kTimer) {
            ::EnumWindows(&Press, reinterpret_cast<LPARAM>(this));
            // Stops after the press, or gives up after 20000 looks so that a status that never
            // appears does not keep the timer going.
            if (pressed != 0 || ++looks > 20000)
                KillTimer(kTimer);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    static constexpr UINT_PTR kTimer = 0x178;
    CString status;
    int looks = 0;

    // The progress window: its bar (1003) and its status line (1180).
    static BOOL Press(HWND window, LPARAM self)
    {
        // EnumWindows passes in the top-level windows one after another; TRUE asks for the next
        // one and FALSE ends the search. Both controls must exist before the text is read, which
        // rules out unrelated windows.
        auto* me = reinterpret_cast<RGProgressCanceller*>(self);
        if (::GetDlgItem(window, 1003) == nullptr || ::GetDlgItem(window, 1180) == nullptr)
            return TRUE;
        wchar_t text[256] = {};
        ::GetDlgItemText(window, 1180, text, 256);
        if (me->status != text)
            return TRUE;
        ::SendMessage(window, WM_COMMAND, IDCANCEL, 0);
        // Counted after SendMessage has returned, when the window has already handled the cancel.
        ++me->pressed;
        return FALSE;
    }
};

}  // namespace

// How the dialog ends: OK when the reading was stopped (nothing written),
// Cancel when nothing was found or the page making was stopped.
TEST_F(RGRun, TheDialogEndsWithOkOnlyWhenPagesWereMadeOrTheReadingWasStopped)
{
    ResourceScope resources;
    struct Case {
        const char* name;
        bool registers;
        const wchar_t* cancelAt;  // the progress status pressed; null: none
        int ended;
        int written;  // -1: either
    };
    // Stopping the page making may come before or after something has reached the file, so that
    // row leaves the file open with -1 and checks just the way the dialog ends.
    const Case cases[] = {
        {"made", true, nullptr, IDOK, 1},
        {"reading stopped", true, L"It is reading register now.", IDOK, 0},
        {"nothing found", false, nullptr, IDCANCEL, 0},
        {"page making stopped", true, L"It is Creating register list now", IDCANCEL, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Many uses, so that the page making pumps long enough to be stopped.
        std::vector<CEntity*> uses;
        // Without registers the loop adds nothing and page one stays empty, which produces the
        // "nothing found" case. Otherwise D0 to D59 give sixty different addresses.
        for (int i = 0; c.registers && i < 60; ++i) {
            CString operand;
            operand.Format(L"D%d", i);
            uses.push_back(Move(operand));
        }
        KvOpenDrawing drawing{std::vector<KvTestPage>{KvTestPage{KvPageRecord(L"one", 1), uses},
                                                      KvTestPage{KvPageRecord(L"two", 7), {}}}};
        ASSERT_TRUE(drawing.Open());
        host.docs = {&drawing.doc};
        drawing.doc.m_ZbnHeader.plcType = 11;
        const std::string before = KvReadBytes(drawing.path);
        CScriptedUser user;
        // The script must be in place before DoModal, which does not return until the dialog has
        // ended. The answer is queued before the click for the same reason: the question appears
        // while the click is still being handled.
        user.OnDialog(CRegisterDlg::IDD, [&](CDialogDriver& d) {
            d.Select(1975, 0);
            user.QueueMessageBoxAnswer(IDYES);
            d.Click(IDOK);
        });
        RGProgressCanceller canceller;
        if (c.cancelAt != nullptr)
            canceller.Arm(c.cancelAt);
        CRegisterDlg dialog(drawing.doc, 2);
        EXPECT_EQ(dialog.DoModal(), c.ended);
        // Without this check a missed cancel in the reading case would go unnoticed in the dialog
        // result, because a finished run ends with IDOK as well.
        EXPECT_EQ(canceller.pressed, c.cancelAt != nullptr ? 1 : 0);
        if (c.written >= 0) {
            EXPECT_EQ(KvReadBytes(drawing.path) != before, c.written == 1);
        }
        if (!c.registers) {
            EXPECT_EQ(user.LastMessageBoxText(), CString(L"There is no register data."));
        }
    }
}
