// Deleting the soft-coil addresses of named devices: the prefix rule, the
// pages and history copies the run touches, and the dialog's own paths.

#include "common/AppShell.h"
#include "files/tests/DrawingFixture.h"
#include "files/tests/FrameFixture.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "plc/CircuitchgSoftAddress.h"
#include "plc/PlcProfileLists.h"
#include "plc/SoftAddressDeletion.h"
#include "platform/core/system/AppProfile.h"
#include "platform/testing/ScriptedUser.h"

#include "plc/tests/PlcTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr UINT kDialog = 716;

// One coil with an *fw attribute for each address. m_bOriginal set to 1 marks the symbol as a
// history copy.
CSymbol* Coil(std::vector<const wchar_t*> addresses, bool history = false)
{
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = 1;
    symbol->m_ptOrigin = CDoublePoint(100, 100);
    symbol->m_bOriginal = history ? 1 : 0;
    symbol->m_AttList.AddTail(new CSymAttText(L"*cs", L"CR1"));
    for (const wchar_t* a : addresses)
        symbol->m_AttList.AddTail(new CSymAttText(L"*fw", a));
    return symbol;
}

// The *fw values of page n as the file holds them: (history copy, value).
std::vector<std::pair<bool, std::string>> FileAddresses(const CString& path, int page)
{
    std::vector<std::pair<bool, std::string>> values;
    KvReadFilePage(path, page, [&](CEntity* e) {
        if (auto* s = dynamic_cast<CSymbol*>(e))
            for (POSITION pos = s->m_AttList.GetHeadPosition(); pos;) {
                auto* a = static_cast<CSymAttText*>(s->m_AttList.GetNext(pos));
                if (CString(a->m_Code) == L"*fw")
                    values.emplace_back(s->m_bOriginal != 0, KvPlcNarrow(CString(a->m_Value)));
            }
    });
    // Sorting makes the comparison independent of the attribute order. Live values come before
    // history copies, and within each group capitals precede small letters, so x12 follows Y1.
    std::sort(values.begin(), values.end());
    return values;
}

// Lets a test write the names inline, which CStringArray has no constructor for.
struct Names : CStringArray {
    Names(std::initializer_list<const wchar_t*> names)
    {
        for (const wchar_t* n : names)
            Add(n);
    }
};

std::vector<KvTestPage> Pages()
{
    // For the prefix m, page 1 offers M100, m5 and M but not DM100. Page 2 matches by name but not
    // by kind, and page 3 holds the same address once live and once as a history copy.
    return {KvTestPage{KvPageRecord(L"P1", 1), {Coil({L"M100", L"m5", L"DM100"}), Coil({L"M"})}},
            KvTestPage{KvPageRecord(L"P2", 0), {Coil({L"M7"})}},
            KvTestPage{KvPageRecord(L"P3", 1), {Coil({L"M8"}), Coil({L"M8"}, true)}}};
}

TEST(SoftAddressDeletion, NamesMatchAsPrefixesWithoutCase)
{
    const struct {
        const wchar_t* address;
        bool match;
    } cases[] = {{L"M100", true}, {L"m5", true}, {L"M", true}, {L"DM100", false}, {L"", false}, {L"X1", true}};
    // The empty name in the middle must be skipped: every text starts with the empty string, so
    // otherwise DM100 would match too. It must not end the search either, since X1 behind it still
    // has to be found.
    const Names names({L"m", L"", L"X1"});
    for (const auto& c : cases)
        EXPECT_EQ(IsAddressOfDeviceNames(c.address, names) != FALSE, c.match) << CStringA(c.address).GetString();
}

TEST(SoftAddressDeletion, EmptiesSoftPagesAndTheHistoryCopyOnlyWhenAsked)
{
    // A new drawing for each setting, because the run changes the file.
    for (const BOOL history : {FALSE, TRUE}) {
        KvOpenDrawing d(Pages());
        ASSERT_TRUE(d.Open());
        KvPlcPageRun run;
        // Both M100 and m5 of one symbol count, DM100 stays; the kind-0 page
        // and the history copy are not counted.
        EXPECT_EQ(KvDeleteSoftAddresses(d.doc, Names({L"m"}), history, run), 4) << history;
        // Three matches on page 1 and the live M8 on page 3 make the four. Page 2 is not even
        // written.
        EXPECT_EQ(run.written, (std::vector<int>{1, 3}));
        using Values = std::vector<std::pair<bool, std::string>>;
        // A deleted address leaves its *fw attribute behind with an empty value, so the number of
        // entries stays at four.
        EXPECT_EQ(FileAddresses(d.path, 1), (Values{{false, ""}, {false, ""}, {false, ""}, {false, "DM100"}}));
        EXPECT_EQ(FileAddresses(d.path, 2), (Values{{false, "M7"}}));
        EXPECT_EQ(FileAddresses(d.path, 3), (Values{{false, ""}, {true, history ? "" : "M8"}})) << history;
    }
}

// The prefix X clears X0 and x12 but not AX1, on circuit pages only; a
// loaded page is saved in place, the others are read for the run only.
TEST(SoftAddressDeletion, APrefixGoesOnCircuitPagesLoadedOrNot)
{
    auto page = [](WORD kind) { return KvTestPage{KvPageRecord(L"p", kind), {Coil({L"X0", L"x12", L"AX1", L"Y1"})}}; };
    // Two circuit pages of kind 1 and a third page of kind 7 with the same contents. X0 and x12 on
    // the first two give the count of four.
    KvOpenDrawing d({page(1), page(1), page(7)});
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    ASSERT_TRUE(d.doc.ReadPage(1));
    KvPlcPageRun run;
    EXPECT_EQ(KvDeleteSoftAddresses(d.doc, Names({L"X"}), FALSE, run), 4);
    // One progress display covers the whole run, not one for each page.
    EXPECT_EQ(host.progressBegun, 1);
    EXPECT_EQ(host.progressText, L"It is processing now!");
    using Values = std::vector<std::pair<bool, std::string>>;
    const Values cleared{{false, ""}, {false, ""}, {false, "AX1"}, {false, "Y1"}};
    EXPECT_EQ(FileAddresses(d.path, 1), cleared);
    EXPECT_EQ(FileAddresses(d.path, 2), cleared);
    EXPECT_EQ(FileAddresses(d.path, 3), (Values{{false, "AX1"}, {false, "X0"}, {false, "Y1"}, {false, "x12"}}));
    // Page 2 was not loaded before the run and must not stay in memory after it. Page 1 was, and
    // having been saved it must not still count as modified.
    EXPECT_EQ(d.doc.GetPageData(2), nullptr);
    EXPECT_FALSE(d.doc.GetPageData(1)->IsModified());
}

TEST(SoftAddressDeletion, NoMatchWritesNoPage)
{
    KvOpenDrawing d(Pages());
    ASSERT_TRUE(d.Open());
    const std::string before = KvReadBytes(d.path);
    KvPlcPageRun run;
    // History copies are included here, so even the widest run must leave the file byte for byte
    // as it was when no name matches.
    EXPECT_EQ(KvDeleteSoftAddresses(d.doc, Names({L"Y"}), TRUE, run), 0);
    EXPECT_TRUE(run.written.empty());
    EXPECT_EQ(KvReadBytes(d.path), before);
}

struct SoftAddressDialog : ::testing::Test {
    KvOpenDrawing d{Pages()};
    CScriptedUser user;
    void SetUp() override
    {
        ASSERT_TRUE(d.Open());
        // The profile outlives a single test. Without this reset, names stored by one test would
        // fill the list of the next, and the refusal test depends on an empty list.
        KvAppShell().GetProfile().WriteProfileString(L"SOFTADDRESS_DELETE_DEVICE", nullptr, nullptr);
        KvAppShell().GetProfile().WriteProfileInt(L"DELETE_SOFT_ADDRESS", L"NOTINF_COMP_SC", 0);
    }
};

TEST_F(SoftAddressDialog, ExecuteStoresTheNamesAndTheFlagThenReportsTheCount)
{
    // Stored before the dialog opens, since the dialog fills its list from the profile.
    WriteProfileNameList(L"SOFTADDRESS_DELETE_DEVICE", Names({L"D", L"m"}));
    user.OnDialog(kDialog, [](CDialogDriver& dlg) {
        EXPECT_EQ(dlg.Items(1733), (std::vector<CString>{L"D", L"m"}));
        EXPECT_EQ(dlg.CheckState(2364), BST_UNCHECKED);
        dlg.Check(2364);
        dlg.Click(IDOK);
        EXPECT_FALSE(dlg.Dialog()->ContinueModal());
    });
    user.QueueMessageBoxAnswer(IDYES);
    KvOnDeleteSoftAddresses(d.doc);
    // The question comes first and the report second. The question has its second button as the
    // default, so pressing Enter by habit does not start the deletion.
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_EQ(user.MessageBoxes()[0].type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
    // D also matches DM100, so page 1 gives four and the live M8 on page 3 the fifth. The history
    // copy is cleared as well, because the box was checked, but it is not counted.
    EXPECT_EQ(user.LastMessageBoxText(), CString(L"5 soft address was deleted."));
    EXPECT_EQ(KvAppShell().GetProfile().GetProfileInt(L"DELETE_SOFT_ADDRESS", L"NOTINF_COMP_SC", 0), 1u);
    CStringArray stored;
    ReadProfileNameList(L"SOFTADDRESS_DELETE_DEVICE", stored);
    ASSERT_EQ(stored.GetSize(), 2);
    // Names are stored as entered; matching without case does not turn m into M.
    EXPECT_EQ(stored[1], CString(L"m"));
}

TEST_F(SoftAddressDialog, RefusalsAndNothingFoundKeepTheDialogAndTheDrawing)
{
    const std::string before = KvReadBytes(d.path);
    // An empty list, then No at the question, then a name nothing starts with.
    user.OnDialog(kDialog, [this](CDialogDriver& dlg) {
        dlg.Click(IDOK);
        EXPECT_TRUE(dlg.Dialog()->ContinueModal());
        EXPECT_EQ(user.LastMessageBoxText(), CString(L"Please specify the device name!"));
        // Put straight into the list box, so the refusal of an empty list no longer applies and
        // the next OK reaches the question.
        dlg.Dialog()->SendDlgItemMessage(1733, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Y"));
        user.QueueMessageBoxAnswer(IDNO);
        dlg.Click(IDOK);
        EXPECT_TRUE(dlg.Dialog()->ContinueModal());
        user.QueueMessageBoxAnswer(IDYES);
        dlg.Click(IDOK);
        EXPECT_TRUE(dlg.Dialog()->ContinueModal());
        EXPECT_EQ(user.LastMessageBoxText(), CString(L"The target soft address was not found!"));
        dlg.Click(IDCANCEL);
    });
    KvOnDeleteSoftAddresses(d.doc);
    // The refusal, the question answered No, the question answered Yes and the report that nothing
    // was found.
    EXPECT_EQ(user.MessageBoxes().size(), 4u);
    EXPECT_EQ(KvReadBytes(d.path), before);
}

}  // namespace
