// The PLC address usage list: collection from the references, the operand
// rules, normalisation and order of the four lists, and the pages the
// lists need.

#include "common/SpecialReray.h"
#include "document/RefManager.h"
#include "document/Reference.h"
#include "files/tests/FrameFixture.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/testing/ScriptedUser.h"
#include "plc/AddressUsageList.h"

#include "plc/tests/PlcTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reference managers built by hand, standing in for those a drawing would collect. The list holds
// bare pointers, so the destructor deletes the managers; a test that wants to see what outlives
// them puts this object in an inner scope.
struct Managers {
    CObList list;
    // Adds one page's manager; each tuple is the reference's code, name and address in that order.
    void Page(WORD page, WORD kind, std::vector<std::tuple<const wchar_t*, const wchar_t*, const wchar_t*>> refs)
    {
        auto* manager = new CRefManager;
        manager->m_nPage = page;
        manager->m_PageInfo.pageKind = kind;
        for (auto [code, name, address] : refs) {
            auto* r = new CReference;
            r->Code = code;
            r->Name = name;
            r->Address = address;
            manager->m_RefList.AddTail(r);
        }
        list.AddTail(manager);
    }
    ~Managers()
    {
        while (!list.IsEmpty())
            delete static_cast<CRefManager*>(list.RemoveHead());
    }
};

// What each entry shows: its address, or its symbol while it has no address yet.
std::vector<std::string> Shown(const std::vector<CPLCAddress>& list)
{
    std::vector<std::string> out;
    for (const CPLCAddress& a : list)
        out.push_back(KvPlcNarrow(a.m_strAddress.IsEmpty() ? a.m_strSymbol : a.m_strAddress));
    return out;
}

// Covers which pages count, to which list a use goes and what sorting does to the texts. R5 on the
// start page and R9 on the page of kind 0 must leave no trace, and the *ad with an empty name on
// page 3 must add no entry.
TEST(AddressUsageList, UsesOfSoftPagesButTheStartPageGoToTheirLists)
{
    Managers m;
    // Of the operands of F10, 08999 lies below the register range and 0900 is refused as well. @E3
    // is taken without its @, and LB7 goes to the labels instead of the registers.
    m.Page(1, 1, {{L"*cs", L"R5", L"0105"}, {L"*cf", L"F10(09000,08999,0900,b12,@E3,LB7)", L""}});
    m.Page(2, 1, {{L"*ad", L"R5", L""}});  // the start page
    m.Page(3, 1, {{L"*bd", L"R5", L""}, {L"*ad", L"T5", L""}, {L"*ad", L"", L""}});
    m.Page(4, 0, {{L"*ad", L"R9", L""}});  // not a soft circuit
    KvAddressUseLists lists;
    KvCollectAddressUses(m.list, 2, lists);
    ASSERT_EQ(lists.lists[kUseContact].size(), 1u);
    const CPLCAddress& r5 = lists.lists[kUseContact][0];
    // The *cs on page 1 and the *bd on page 3 meet in one entry by their name R5, although only
    // the first has an address. The skipped start page would have made it 3.
    EXPECT_EQ(r5.m_nCount, 2);
    // Uses stay in page order; *cs is recorded as kind 3 and *bd as kind 2.
    EXPECT_EQ(r5.m_Items[0].m_nKind, 3);
    EXPECT_EQ(r5.m_Items[1].m_nKind, 2);
    EXPECT_EQ(r5.m_Items[1].m_nPage, 3);
    EXPECT_EQ(Shown(lists.lists[kUseTimerCounter]), std::vector<std::string>{"T5"});
    // Collecting keeps the operands in the order of the instruction and as they were typed;
    // padding and ordering come with the sort below.
    EXPECT_EQ(Shown(lists.lists[kUseRegister]), (std::vector<std::string>{"09000", "b12", "E3"}));
    EXPECT_EQ(Shown(lists.lists[kUseLabel]), std::vector<std::string>{"LB7"});

    // Sorting also rewrites the addresses to their full width, by the rules of the list whose
    // number is passed: 0105 becomes 00105, T5 becomes 0005 and LB7 becomes LB0007.
    for (int i = 0; i < 4; ++i)
        KvSortAddressList(lists.lists[i], i);
    EXPECT_EQ(Shown(lists.lists[kUseContact]), std::vector<std::string>{"00105"});
    EXPECT_EQ(Shown(lists.lists[kUseTimerCounter]), std::vector<std::string>{"0005"});
    // The b registers come before the plain numbers and E after them, which is not character
    // order, where the digits would come first.
    EXPECT_EQ(Shown(lists.lists[kUseRegister]), (std::vector<std::string>{"b0012", "09000", "E0003"}));
    EXPECT_EQ(Shown(lists.lists[kUseLabel]), std::vector<std::string>{"LB0007"});
}

// Writing the list pages collects the references again: the uses keep their
// page's record, not the address of the record that goes.
TEST(AddressUsageList, UsesKeepTheirPageRecordWhenTheReferencesGo)
{
    KvAddressUseLists lists;
    KvUseListLayout layout;
    layout.startPage = 9;
    layout.referenceFormat = L"%p";
    CString before;
    {
        // The managers live only to the end of this block, so everything checked after it must
        // stand without them.
        Managers m;
        m.Page(3, 1, {{L"*cs", L"R5", L"0105"}});
        auto* record = static_cast<CRefManager*>(m.list.GetHead());
        record->m_PageInfo.paperKind = 3;
        record->m_PageInfo.m_strPageName = L"kept";
        KvCollectAddressUses(m.list, layout.startPage, lists);
        ASSERT_EQ(lists.lists[kUseContact].size(), 1u);
        // Made while the page's record is still there, to be compared with the text made after it
        // has gone.
        before = KvMakeUseReferenceText(lists.lists[kUseContact][0].m_Items.at(0), layout);
    }
    const CPLCItem& use = lists.lists[kUseContact][0].m_Items.at(0);
    ASSERT_NE(use.m_pPageInfo, nullptr);
    EXPECT_EQ(use.m_pPageInfo->m_strPageName, L"kept");
    EXPECT_EQ(KvMakeUseReferenceText(use, layout), before);
}

// The same two references are collected twice, with the contact list wanted and then not wanted,
// and F033 changes lists accordingly.
TEST(AddressUsageList, F033RecordsItsFirstOperandAsACoilOnlyWithTheContactList)
{
    Managers m;
    m.Page(1, 1, {{L"*cf", L"F033(09100,09200)", L""}, {L"*cf", L"F033(09100)", L""}});
    KvAddressUseLists lists;
    KvCollectAddressUses(m.list, 5, lists);
    // Neither reference has an address, so the two different instruction texts stay two entries
    // although both name 09100.
    ASSERT_EQ(lists.lists[kUseContact].size(), 2u);  // the key of the first is its symbol text
    EXPECT_EQ(KvPlcNarrow(lists.lists[kUseContact][0].m_strSymbol), "F033(09100,09200)");
    EXPECT_TRUE(lists.lists[kUseRegister].empty());

    // The lists object is used again on purpose: the contact list, which held two entries, must
    // come out empty, so collecting does not add to an earlier result.
    lists.checked[kUseContact] = FALSE;
    KvCollectAddressUses(m.list, 5, lists);
    EXPECT_TRUE(lists.lists[kUseContact].empty());
    // 09100 is named by both instructions but gets a single entry.
    EXPECT_EQ(Shown(lists.lists[kUseRegister]), (std::vector<std::string>{"09100", "09200"}));
}

// The same text can be a register in one place and a plain value in another. 9000 is refused as
// operand 1 and 2 of F91 and taken as operand 3, while Fx212w takes it only as operand 4 of the
// places tried here. The second half checks how the operands are cut out of the instruction text.
TEST(AddressUsageList, RegisterOperandRulesByInstructionAndPlace)
{
    struct Case {
        const wchar_t* operand;
        const wchar_t* name;
        int number;
        bool registerOperand;
    };
    const Case cases[] = {
        {L"09000", L"F10", 1, true},   {L"08999", L"F10", 1, false}, {L"0900", L"F10", 1, false},
        {L"9000", L"F91", 1, false},   {L"9000", L"F91", 2, false},  {L"9000", L"F91", 3, true},
        {L"9000", L"Fx212w", 2, false}, {L"9000", L"Fx212w", 3, false}, {L"9000", L"Fx212w", 4, true},
        {L"90X0", L"F10", 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KvIsRegisterOperand(c.operand, c.name, c.number), c.registerOperand)
            << KvPlcNarrow(c.operand) << " of " << KvPlcNarrow(c.name) << " #" << c.number;

    CString name;
    std::vector<CString> operands;
    // No name stands before the bracket, so this is no instruction.
    EXPECT_FALSE(KvParseInstructionOperands(L"(a,b)", name, operands));
    // The empty operand keeps its place. If it were dropped, b would become operand 2, and the
    // rules that go by operand number would judge it wrongly.
    EXPECT_TRUE(KvParseInstructionOperands(L"MOV(a,,b)", name, operands));
    EXPECT_EQ(KvPlcNarrow(name), "MOV");
    ASSERT_EQ(operands.size(), 3u);
    EXPECT_TRUE(operands[1].IsEmpty());
    // The closing bracket is missing: a, which a comma ends, is kept, and the empty rest after the
    // comma is not counted as an operand.
    EXPECT_TRUE(KvParseInstructionOperands(L"MOV(a,", name, operands));
    EXPECT_EQ(operands.size(), 1u);
    // An instruction name far longer than any fixed buffer is taken whole.
    const CString longName = CString(L'F', 400) + L"(9000,b1)";
    EXPECT_TRUE(KvParseInstructionOperands(longName, name, operands));
    EXPECT_EQ(name.GetLength(), 400);
}

TEST(AddressUsageList, SrcAndRgcRowsGiveCommentsAndSymbols)
{
    // The first contact has its address only in the symbol field, the second has both fields
    // filled, and the register has an address without a symbol. These are the three states the
    // merge must tell apart.
    std::vector<CPLCAddress> contacts(2), registers(1);
    contacts[0].m_strSymbol = L"00105";
    contacts[1].m_strAddress = L"00200";
    contacts[1].m_strSymbol = L"R2";
    registers[0].m_strAddress = L"09000";
    CObList rows;
    // A row holds the address in m_T1, the symbol in m_T2 and the comment in m_T3.
    auto row = [&](const wchar_t* t1, const wchar_t* t2, const wchar_t* t3) {
        auto* r = new CSpecialReray;
        r->m_T1 = t1;
        r->m_T2 = t2;
        r->m_T3 = t3;
        rows.AddTail(r);
    };
    row(L"00105", L"PB1", L"Start");
    row(L"00200", L"X", L"Stop");
    row(L"09000", L"CNT", L"Counter");
    KvMergeSrcComments(contacts, rows);
    KvMergeRgcComments(registers, rows);
    // The row was found through the symbol text 00105; that text moves to the address field, and
    // PB1 takes its place as the symbol.
    EXPECT_EQ(KvPlcNarrow(contacts[0].m_strAddress), "00105");
    EXPECT_EQ(KvPlcNarrow(contacts[0].m_strSymbol), "PB1");
    EXPECT_EQ(KvPlcNarrow(contacts[0].m_strComment), "Start");
    // A symbol the contact already has wins over the row's X, while the comment is taken from the
    // row all the same.
    EXPECT_EQ(KvPlcNarrow(contacts[1].m_strSymbol), "R2");
    EXPECT_EQ(KvPlcNarrow(contacts[1].m_strComment), "Stop");
    EXPECT_EQ(KvPlcNarrow(registers[0].m_strSymbol), "CNT");
    while (!rows.IsEmpty())
        delete static_cast<CObject*>(rows.RemoveHead());
}

// An address takes one row and one more for each twelve uses begun: 1 or 12 uses make 2 rows, 13
// make 3, and 1000 make 85. The result is the number of pages.
TEST(AddressUsageList, PagesCountRowsOfTwelveReferencesAndNeverSplitAnAddress)
{
    // Only the number of uses matters here, so the items are left at their defaults.
    auto list = [](std::vector<int> uses) {
        std::vector<CPLCAddress> addresses(uses.size());
        for (size_t i = 0; i < uses.size(); ++i)
            addresses[i].m_Items.resize(static_cast<size_t>(uses[i]));
        return addresses;
    };
    KvUseListLayout layout;
    layout.lines = 60;
    int page = 1;
    EXPECT_EQ(KvMakeUseListPages({}, 0, layout, nullptr, page), 0);
    // 29 addresses of 1 to 12 uses take 58 rows: one page; a 30th needs a second.
    EXPECT_EQ(KvMakeUseListPages(list(std::vector<int>(29, 12)), 0, layout, nullptr, page), 1);
    // 30 x 2 = 60 rows do not fit on a page of 60 lines, so not every line is open to addresses.
    EXPECT_EQ(KvMakeUseListPages(list(std::vector<int>(30, 1)), 0, layout, nullptr, page), 2);
    // Thirteen uses make three rows: three such addresses overrun ten lines.
    EXPECT_EQ(KvMakeUseListPages(list({13, 13, 13}), 0, KvUseListLayout{0, 10, 1, 1, {}}, nullptr, page), 2);
    // An address taller than a page stands on a page of its own.
    EXPECT_EQ(KvMakeUseListPages(list({1, 1000, 1}), 0, layout, nullptr, page), 3);
}

// Three list pages replace the start page 2, so two pages are really inserted and references
// behind page 2 grow by 3 - 1 = 2: page 3 is shown as 5 and page 5 as 7, while page 1 stays.
TEST(AddressUsageList, ReferencesMoveByTheInsertedPagesAndMarkContactsAndCoils)
{
    auto page = std::make_shared<CPageInfo>();
    page->paperKind = 3;
    page->rowCount = 0;
    KvUseListLayout layout;
    layout.startPage = 2;
    layout.totalPages = 3;
    layout.referenceFormat = L"%p";
    // The first number is the kind of use and the second its page. Kind 3 puts * before the
    // reference, kind 2 puts / and kind 0 puts nothing.
    CPLCItem coil{3, 3, page, CDoublePoint(10, 10)};
    CPLCItem bContact{2, 1, page, CDoublePoint(10, 10)};
    CPLCItem operand{0, 5, page, CDoublePoint(10, 10)};
    EXPECT_EQ(KvPlcNarrow(KvMakeUseReferenceText(coil, layout)), "*5");
    EXPECT_EQ(KvPlcNarrow(KvMakeUseReferenceText(bContact, layout)), "/1");
    EXPECT_EQ(KvPlcNarrow(KvMakeUseReferenceText(operand, layout)), "7");
}

// Page 2 of four takes the lists; the references of page 3 hold coils
// enough for two pages of 50 lines (24 one-use addresses a page), those of
// pages 1 and 4 one coil each.
struct AURun : ::testing::Test {
    // Pages one, three and four are circuit pages of kind 1; page two is the start page.
    KvOpenDrawing d{{KvTestPage{KvPageRecord(L"one", 1), {}}, KvTestPage{KvPageRecord(L"two", 7), {}},
                     KvTestPage{KvPageRecord(L"three", 1), {}}, KvTestPage{KvPageRecord(L"four", 1), {}}}};
    CTestFrameHost host;
    CScriptedUser user;
    // Gives a page count coils named R and a number, each with the address 100 + n: first 0 and
    // count 30 make 100 to 129.
    void Coils(WORD page, int first, int count)
    {
        auto* manager = new CRefManager;
        manager->m_nPage = page;
        manager->m_PageInfo.pageKind = 1;
        for (int n = first; n < first + count; ++n) {
            auto* r = new CReference;
            r->Code = L"*cs";
            r->Name.Format(L"R%d", n);
            r->Address.Format(L"%d", 100 + n);
            manager->m_RefList.AddTail(r);
        }
        d.doc.m_RefManagers.AddTail(manager);
    }
    void SetUp() override
    {
        ASSERT_TRUE(d.Open());
        host.docs.push_back(&d.doc);
        ASSERT_TRUE(d.doc.ReadPage(2));
        // The managers the drawing may already have are dropped, so that only the coils below
        // reach the lists.
        d.doc.DeleteRefManagers();
        // R90 and R91 get the addresses 190 and 191, which sort behind the thirty of page 3. One
        // coil before and one behind the start page show which references move.
        Coils(1, 90, 1);
        Coils(3, 0, 30);
        Coils(4, 91, 1);
    }
    // Reads the texts of a page back from the file, so the checks see what was written and not
    // what is in memory.
    std::vector<std::string> Texts(int page, CPageInfo* info = nullptr)
    {
        std::vector<std::string> texts;
        const CPageInfo read = KvReadFilePage(d.path, page, [&](CEntity* e) {
            if (e->m_nType == ENTITY_TEXT)
                texts.push_back(KvPlcNarrow(CString(static_cast<CText*>(e)->m_Text)));
        });
        if (info != nullptr)
            *info = read;
        return texts;
    }
    static bool Holds(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(AURun, TwoListPagesOverwriteTheStartPageAndPushTheLaterPagesBackByOne)
{
    KvAddressListSettings settings;
    settings.pageName = L"PLC list";
    settings.linesIndex = 0;  // 50 lines
    user.QueueMessageBoxAnswer(IDYES);
    EXPECT_EQ(KvImportPlcAddressList(d.doc, 2, settings), IDOK);
    ASSERT_FALSE(user.MessageBoxes().empty());
    EXPECT_NE(user.MessageBoxes().front().text.Find(L"shifted"), -1) << KvPlcNarrow(user.MessageBoxes().front().text);

    // Two list pages, of which the first takes over page 2: 4 + 2 - 1 = 5.
    EXPECT_EQ(d.doc.m_ZbnHeader.pageCount, 5);
    CPageInfo first, second;
    const std::vector<std::string> one = Texts(2, &first), two = Texts(3, &second);
    EXPECT_EQ(first.pageKind, 7);
    EXPECT_EQ(second.pageKind, 7);
    EXPECT_EQ(KvPlcNarrow(second.m_strPageName), "PLC list");
    // 32 coils: 24 on the first page, 8 on the second, in address order.
    EXPECT_TRUE(Holds(one, "00100") && Holds(one, "00123"));
    // 00100 to 00123 are the 24 addresses that fill the first page, so 00124 must open the second.
    EXPECT_FALSE(Holds(one, "00124"));
    EXPECT_TRUE(Holds(two, "00124") && Holds(two, "00129") && Holds(two, "00190") && Holds(two, "00191"));
    // The old pages 3 and 4 are now 4 and 5, and their uses say so; page 1 stays.
    EXPECT_EQ(KvPlcNarrow(KvReadFilePage(d.path, 4, [](CEntity*) {}).m_strPageName), "three");
    EXPECT_EQ(KvPlcNarrow(KvReadFilePage(d.path, 5, [](CEntity*) {}).m_strPageName), "four");
    // Only the beginning is compared, because more may follow the page number in a reference;
    // rfind from position 0 is a test for a prefix.
    auto startsWith = [](const std::vector<std::string>& texts, const std::string& head) {
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(head, 0) == 0; });
    };
    // The first list page holds uses of old page 3 only, now page 4. The second also has the coil
    // of page 1, unmoved, and that of old page 4, now page 5.
    EXPECT_TRUE(startsWith(one, "*4"));
    EXPECT_TRUE(startsWith(two, "*1"));
    EXPECT_TRUE(startsWith(two, "*5"));
    EXPECT_FALSE(startsWith(one, "*3") || startsWith(two, "*3"));
}

TEST_F(AURun, APageTableWithoutRoomForTheSecondPageLeavesTheLaterPages)
{
    // The lists need two pages as before, but the table cannot take a fifth page, so pages 3 and 4
    // must stay where they are.
    d.doc.m_ZbnHeader.pageCapacity = 5;  // room for 4 pages only
    KvAddressListSettings settings;
    settings.linesIndex = 0;
    user.QueueMessageBoxAnswer(IDYES);
    KvImportPlcAddressList(d.doc, 2, settings);
    EXPECT_EQ(d.doc.m_ZbnHeader.pageCount, 4);
    EXPECT_EQ(KvPlcNarrow(KvReadFilePage(d.path, 3, [](CEntity*) {}).m_strPageName), "three");
    EXPECT_EQ(KvPlcNarrow(KvReadFilePage(d.path, 4, [](CEntity*) {}).m_strPageName), "four");
}

TEST_F(AURun, NoLeavesTheDrawingAsItWas)
{
    const std::string before = KvReadBytes(d.path);
    user.QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(KvImportPlcAddressList(d.doc, 2, KvAddressListSettings{}), IDCANCEL);
    // The whole file is compared byte by byte, so a change to the header alone would show up too.
    EXPECT_EQ(KvReadBytes(d.path), before);
}

}  // namespace
