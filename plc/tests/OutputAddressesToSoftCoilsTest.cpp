// The output-card addresses given to the soft coils: the address map from
// the references, and the run over the soft circuit pages of a drawing the
// test writes.

#include "document/RefManager.h"
#include "document/Reference.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedUser.h"
#include "plc/OutputAddressesToSoftCoils.h"

#include "plc/tests/PlcTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// The attributes keep the order given, and a code may occur twice, as with the two *fw texts of
// one coil in the run below.
CSymbol* SoftCoilSymbol(std::vector<std::pair<const wchar_t*, const wchar_t*>> atts)
{
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = 1;
    symbol->m_ptOrigin = CDoublePoint(100, 100);
    for (auto [code, value] : atts)
        symbol->m_AttList.AddTail(new CSymAttText(code, value));
    return symbol;
}

// The "*fw" texts of page n, sorted (the page's order is the file
// library's); "marked " before a history copy's.
std::vector<std::string> SoftCoilFileAddresses(const CString& path, int page)
{
    std::vector<std::string> values;
    KvReadFilePage(path, page, [&](CEntity* e) {
        // A page may give entities that are not symbols; the cast skips them. GetNext moves pos
        // on, so the loop has no step of its own.
        if (auto* s = dynamic_cast<CSymbol*>(e))
            for (POSITION pos = s->m_AttList.GetHeadPosition(); pos;) {
                auto* a = static_cast<CSymAttText*>(s->m_AttList.GetNext(pos));
                if (CString(a->m_Code) == L"*fw")
                    values.push_back((e->m_bOriginal ? "marked " : "") + KvPlcNarrow(CString(a->m_Value)));
            }
    });
    std::sort(values.begin(), values.end());
    return values;
}

// A stand-alone list of page references for the map tests, which need no drawing file.
struct SoftCoilManagers {
    CObList list;
    void Page(WORD kind, const wchar_t* device, std::vector<std::tuple<const wchar_t*, const wchar_t*, const wchar_t*>> refs)
    {
        auto* manager = new CRefManager;
        // The count is taken before the manager is added, so the pages are numbered from 1 in the
        // order of the calls.
        manager->m_nPage = static_cast<WORD>(list.GetCount() + 1);
        manager->m_PageInfo.pageKind = kind;
        manager->m_PageInfo.m_strDeviceCode = device;
        for (auto [code, name, address] : refs) {
            auto* r = new CReference;
            r->Code = code;
            r->Name = name;
            r->Address = address;
            manager->m_RefList.AddTail(r);
        }
        list.AddTail(manager);
    }
    ~SoftCoilManagers()
    {
        // CObList does not delete what its pointers lead to, so the managers are deleted one by
        // one.
        while (!list.IsEmpty())
            delete static_cast<CRefManager*>(list.RemoveHead());
    }
};

TEST(OutputAddressesToSoftCoils, TheMapKeysOutputAddressesByDeviceCodeAndNameTheLaterWinning)
{
    SoftCoilManagers m;
    // Of these three references Y1 alone gives an entry: Y2 has no address, and X1 has another
    // code. M5 on the next page does not replace it, since that page is of kind 1.
    m.Page(4, L"A", {{L"*es", L"Y1", L"Y010"}, {L"*es", L"Y2", L""}, {L"*ds", L"X1", L"X000"}});
    m.Page(1, L"A", {{L"*cs", L"Y1", L"M5"}});
    EXPECT_TRUE(HasOutputAndSoftPages(m.list));
    // The same device code and name form the key AY1 again, so Y020 replaces Y010. Device code B
    // gives its own key, BY1, which makes two entries.
    m.Page(4, L"A", {{L"*es", L"Y1", L"Y020"}});
    m.Page(4, L"B", {{L"*es", L"Y1", L"Y030"}});
    CMapStringToString map;
    BuildOutputAddressMap(m.list, map);
    EXPECT_EQ(map.GetCount(), 2);
    CString value;
    EXPECT_TRUE(map.Lookup(L"AY1", value));
    EXPECT_EQ(KvPlcNarrow(value), "Y020");
    EXPECT_TRUE(map.Lookup(L"BY1", value));
    EXPECT_EQ(KvPlcNarrow(value), "Y030");

    SoftCoilManagers softOnly;
    softOnly.Page(1, L"A", {});
    // Kinds 1 and 3 without a page of kind 4 are not enough; the earlier check passed with 4 and
    // 1.
    softOnly.Page(3, L"A", {});
    EXPECT_FALSE(HasOutputAndSoftPages(softOnly.list));
}

struct SoftCoilRun : ::testing::Test {
    // Soft pages 1 (device code A, a history copy too) and 3 (B); page 2 is
    // an output page whose own symbols stay.
    KvOpenDrawing d{Pages()};
    CMapStringToString map;
    static std::vector<KvTestPage> Pages()
    {
        // The history copy carries the same name as the live coil, so its mark is all that keeps
        // its old text from being replaced.
        CSymbol* history = SoftCoilSymbol({{L"*cs", L"Y-1"}, {L"*fw", L"old"}});
        history->m_bOriginal = 1;
        return {KvTestPage{KvPageRecord(L"P1", 1, L"A"),
                           {SoftCoilSymbol({{L"*cs", L"Y-1"}, {L"*fw", L""}, {L"*fw", L"x"}}), SoftCoilSymbol({{L"*cs", L"Y2"}, {L"*fw", L"k"}}),
                            history}},
                KvTestPage{KvPageRecord(L"P2", 4, L"A"), {SoftCoilSymbol({{L"*cs", L"Y1"}, {L"*fw", L""}})}},
                KvTestPage{KvPageRecord(L"P3", 1, L"B"), {SoftCoilSymbol({{L"*cs", L"Y1"}, {L"*fw", L"z"}})}}};
    }
    void SetUp() override
    {
        ASSERT_TRUE(d.Open());
        // With this separator removed, Y-1 becomes Y1, and device code A in front gives the map's
        // key AY1.
        d.doc.m_ZbnHeader.deviceSeparator = u'-';
        map.SetAt(L"AY1", L"Y010");
        // The references list the pages the run walks.
        for (WORD n = 1; n <= 3; ++n) {
            // The managers hold a page number and kind but no references, because the map is
            // filled by hand. The coil on page 2 would match AY1 by name, so its kind 4 is what
            // excludes it.
            auto* manager = new CRefManager;
            manager->m_nPage = n;
            manager->m_PageInfo.pageKind = n == 2 ? 4 : 1;
            d.doc.m_RefManagers.AddTail(manager);
        }
    }
    void TearDown() override
    {
        while (!d.doc.m_RefManagers.IsEmpty())
            delete static_cast<CRefManager*>(d.doc.m_RefManagers.RemoveHead());
    }
};

TEST_F(SoftCoilRun, CoilsOfTheSameDeviceCodeTakeTheAddressWithTheMarkerRemoved)
{
    KvPlcPageRun run;
    // The count is of texts, not coils: both *fw texts of the one matching coil are set.
    EXPECT_EQ(KvAllocateOutputAddressesToSoftCoils(d.doc, map, run), 2);
    EXPECT_EQ(run.written, std::vector<int>{1});
    // Y2 keeps k because the map has no AY2. On page 3 the key would be BY1, also absent, so z
    // stays and that page is not written.
    EXPECT_EQ(SoftCoilFileAddresses(d.path, 1), (std::vector<std::string>{"Y010", "Y010", "k", "marked old"}));
    EXPECT_EQ(SoftCoilFileAddresses(d.path, 2), std::vector<std::string>{""});
    EXPECT_EQ(SoftCoilFileAddresses(d.path, 3), std::vector<std::string>{"z"});
}

TEST_F(SoftCoilRun, APageThatCannotBeWrittenStopsTheRunWithTheDrawingAsItWas)
{
    const std::string before = KvReadBytes(d.path);
    CScriptedUser user;
    // Without write permission the file can still be read, so the run finds its coils on page 1
    // and fails at the write.
    std::filesystem::permissions(KvNativePath(d.path), std::filesystem::perms::owner_read);
    KvPlcPageRun run;
    const int set = KvAllocateOutputAddressesToSoftCoils(d.doc, map, run);
    // Write permission is given back before the checks, so the file is writable again whatever
    // they find.
    std::filesystem::permissions(KvNativePath(d.path),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The texts matched on page 1 are not counted, since they did not reach the file; the failed
    // page is reported and the written list stays empty.
    EXPECT_EQ(set, 0);
    EXPECT_EQ(run.failedPage, 1);
    EXPECT_TRUE(run.written.empty());
    EXPECT_EQ(KvReadBytes(d.path), before);
}

}  // namespace
