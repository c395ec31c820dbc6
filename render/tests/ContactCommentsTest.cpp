// Contact comments and reference texts: how the looked-up name is made,
// the retries, the address a contact shows, and the operand comments.

#include "render/ContactComments.h"
#include "render/PrintVariants.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"

#include <map>
#include <string>
#include <vector>

namespace {

// A document of one coil table, recording every name asked for.
struct FakeContactDocument : CContactTextSource {
    CString name, code;
    BOOL separators = FALSE;
    wchar_t separator = L'.';
    BOOL plcClassAddressing = FALSE;
    BOOL unitPrefixOff = FALSE;
    int plcClass = 0;
    std::map<CString, std::pair<CString, CString>> coils;  // name -> comment, address; location "312"
    std::map<CString, CString> references;                 // name -> location of contact 0
    std::map<CString, CString> comments;
    std::map<int, CPageInfo> pages;
    CPageInfo current;
    // Both lookups add the name before they search, so failed tries are kept too, in the order
    // they were made.
    std::vector<CString> asked;

    // The symbol is ignored: a test chooses the device through the name and code fields. Both
    // outputs are written even when an empty name makes the answer FALSE.
    BOOL GetSymbolDeviceName(CSymbol&, CString& n, CString& c) override
    {
        n = name;
        c = code;
        return !name.IsEmpty();
    }
    // Three characters with a small a or b in the middle, such as *at or *be. *DN doesn't match,
    // yet the tests below expect it to be looked up, so this is not the only way to a coil.
    BOOL IsContactCode(const CString& c) override { return c.GetLength() == 3 && (c[1] == L'a' || c[1] == L'b'); }
    BOOL IsAddressCode(const CString& c) override { return c == L"*ay" || c == L"*by"; }
    BOOL IsDsOrEsCode(const CString& c) override { return c == L"*ds" || c == L"*es"; }
    BOOL UsesPlcSeparator() override { return separators; }
    wchar_t PlcSeparator() override { return separator; }
    BOOL IsValidPlcAddressForDocument(const CString&) override { return FALSE; }
    BOOL IsPlcDeviceAddressText(int, const CString&, const CString&) override { return FALSE; }
    // PX is the one listed prefix: PX.M100 splits into PX and .M100, the separator staying with
    // the rest. Without a match the outputs are left alone.
    BOOL MatchPrefixList(const CString& text, CString& prefix, CString& rest) override
    {
        if (text.Left(2) != L"PX")
            return FALSE;
        prefix = L"PX";
        rest = text.Mid(2);
        return TRUE;
    }
    BOOL IsPlcClassAddressing() override { return plcClassAddressing; }
    BOOL IsUnitPrefixOff() override { return unitPrefixOff; }
    int PlcClass() override { return plcClass; }
    // Needs the exact name; the code is ignored. A miss leaves the three outputs as they were, and
    // every hit reports location 312.
    BOOL FindCoilForContact(const CString& n, const CString&, CString& comment, CString& address,
                            CString& location) override
    {
        asked.push_back(n);
        const auto it = coils.find(n);
        if (it == coils.end())
            return FALSE;
        comment = it->second.first;
        address = it->second.second;
        location = L"312";
        return TRUE;
    }
    // Only contact 0 has a reference, and only when a-contacts are asked for; the name is recorded
    // even if the answer is FALSE.
    BOOL FindContactReference(const CString& n, int aContacts, CString& text, int index) override
    {
        asked.push_back(n);
        const auto it = references.find(n);
        if (it == references.end() || index != 0 || !aContacts)
            return FALSE;
        text = it->second;
        return TRUE;
    }
    CPageInfo* GetRefPageInfo(int page) override
    {
        // Looks with find, as the index operator would create a missing page instead of giving
        // null. The pointer stays good while pages are added, since map nodes don't move.
        const auto it = pages.find(page);
        return it == pages.end() ? nullptr : &it->second;
    }
    CPageInfo* GetCurrentPageInfo() override { return &current; }
    CString LookupComment(const CString& device) override
    {
        const auto it = comments.find(device);
        return it == comments.end() ? CString() : it->second;
    }
};

// Puts a bar after each name, so {A-0011, A-0010} becomes A-0011|A-0010| and one comparison covers
// names, number and order.
std::wstring Joined(const std::vector<CString>& names)
{
    std::wstring out;
    for (const CString& n : names)
        out += std::wstring(n.GetString()) + L"|";
    return out;
}

using ContactComments = KvRenderTest;

TEST_F(ContactComments, NoNameOrNoContactCodeGivesNothingAndLeavesTheBuffers)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    CSymbol s;
    // The first pair has a contact code but no name, the second a name but a code that isn't
    // looked up.
    for (const auto& [name, code] : {std::pair{L"", L"*at"}, std::pair{L"CR1", L"*GC"}}) {
        FakeContactDocument doc;
        doc.name = name;
        doc.code = code;
        // The coil exists, so the second pair comes back empty because of its code and not for
        // want of a coil.
        doc.coils[L"CR1"] = {L"PUMP", L"0010"};
        // Filled beforehand to show that the early return doesn't clear the caller's buffers.
        CString location = L"kept", address = L"kept";
        EXPECT_TRUE(CContactComments::ExpandAddressText(r, doc, s, &location, &address).IsEmpty());
        EXPECT_EQ(location, CString(L"kept"));
        EXPECT_EQ(address, CString(L"kept"));
        // The refusal comes before any lookup, not after a failed one.
        EXPECT_TRUE(doc.asked.empty());
    }
}

TEST_F(ContactComments, TheNameLookedUpLosesItsSeparatorAndGainsThePagePrefix)
{
    KvRenderTestView view;
    view.page.m_strDevicePrefix = L"A-";
    // Units count from 0, so unit 1 appears as P2- in the PLC-class row below.
    view.page.m_nPlcUnit = 1;
    CSymbol s;
    struct Case {
        const wchar_t* name;
        const wchar_t* code;
        BOOL separators, plcClass;
        // The names expected, in order of the tries; the last one is the name the coil is stored
        // under.
        std::vector<CString> asked;
    };
    // The separator goes only when the document uses separators: CR.1 becomes CR1 in the first row
    // and stays whole in the second. The page prefix A- is then put in front, also on the retries.
    const Case cases[] = {
        {L"CR.1", L"*DN", TRUE, FALSE, {L"A-CR1"}},
        {L"CR.1", L"*DN", FALSE, FALSE, {L"A-CR.1"}},
        {L"CR1,2", L"*DN", FALSE, FALSE, {L"CR1,2"}},             // a comma: no page prefix
        {L"CR\n1", L"*DN", FALSE, FALSE, {L"A-CR1"}},             // line feeds go
        // a- and b-contacts retry with the number one down, c-contacts two.
        {L"0011", L"*at", FALSE, FALSE, {L"A-0011", L"A-0010"}},
        {L"0012", L"*ac", FALSE, FALSE, {L"A-0012", L"A-0010"}},
        // PLC-class addressing puts the unit before a PLC address, then
        // tries without it.
        {L"M100", L"*as", FALSE, TRUE, {L"A-P2-M100", L"A-M100"}},
        // An address code whose name starts with a listed prefix: the
        // separator goes from the rest; no page prefix for an address code.
        {L"PX.M100", L"*ay", TRUE, FALSE, {L"PXM100"}},
    };
    for (const Case& k : cases) {
        FakeContactDocument doc;
        doc.name = k.name;
        doc.code = k.code;
        doc.separators = k.separators;
        doc.plcClassAddressing = k.plcClass;
        // Stored under the last name alone, so every earlier try must fail and each retry really
        // happens.
        doc.coils[k.asked.back()] = {L"PUMP", L"0010"};  // found at the last try
        CEntityRenderer r(&view);
        CString location;
        // The address buffer may be null when the caller wants only comment and location.
        EXPECT_EQ(CContactComments::ExpandAddressText(r, doc, s, &location, nullptr), CString(L"PUMP"));
        EXPECT_EQ(Joined(doc.asked), Joined(k.asked)) << k.name << " " << k.code;
        EXPECT_EQ(location, CString(L"312"));
    }
}

TEST_F(ContactComments, AFoundCoilGivesItsCommentLocationAndTheAddressTheContactShows)
{
    KvRenderTestView view;
    CEntityRenderer r(&view);
    CSymbol s;
    struct Case {
        const wchar_t* code;
        const wchar_t* coilAddress;
        const wchar_t* shown;
    };
    // Addresses count in octal and keep four digits. *at and *by add 1 to the coil's address, so
    // 0007 gives 0010 and 0017 gives 0020; *ac and *be add 2, so 0776 gives 1000. *DN shows the
    // address unchanged.
    const Case cases[] = {
        {L"*at", L"0010", L"0011"}, {L"*ac", L"0010", L"0012"}, {L"*at", L"0007", L"0010"},
        {L"*by", L"0017", L"0020"}, {L"*be", L"0776", L"1000"}, {L"*DN", L"0007", L"0007"},
    };
    for (const Case& k : cases) {
        FakeContactDocument doc;
        doc.name = L"CR1";
        doc.code = k.code;
        // The line break must vanish from the result, joining the two parts without a space.
        doc.coils[L"CR1"] = {L"PUMP\r\nRUN", k.coilAddress};
        CString location, address;
        EXPECT_EQ(CContactComments::ExpandAddressText(r, doc, s, &location, &address), CString(L"PUMPRUN"));
        EXPECT_EQ(location, CString(L"312"));
        EXPECT_EQ(address, CString(k.shown)) << k.code << " " << k.coilAddress;
    }
}

TEST_F(ContactComments, APrintLeavesOutTheProgramPrefixOfThePagesOwnCpu)
{
    // The cross references prefix an address with the CPU index of its
    // page; a print without CPU prefixes drops the printed page's own.
    struct Case {
        int cpuPrefix, cpuIndex, programNo;
        const wchar_t* shown;
    };
    // CPU index 1 belongs to P2-, as the index counts from 0. With cpuPrefix 0 the first row drops
    // P2- as its own and the second, on index 0, keeps it; with cpuPrefix 1 even the own prefix
    // stays.
    const Case cases[] = {
        {0, 1, 0, L"M100"},     // own CPU, whatever the program number field holds
        {0, 0, 1, L"P2-M100"},  // another CPU
        {1, 1, 1, L"P2-M100"},  // prefixes always written
    };
    for (const Case& k : cases) {
        KvRenderTestView view;
        // The first two rows give index and program number opposite values, so taking the wrong
        // one of the two would fail.
        view.page.m_nCpuIndex = k.cpuIndex;
        view.page.m_nProgramNo = static_cast<WORD>(k.programNo);
        CEntityRenderer r(&view);
        KvPrintVariants variants;
        variants.cpuPrefix = k.cpuPrefix;
        // The renderer holds only a pointer, so the variants must live until the lookup below is
        // done.
        r.m_pPrintVariants = &variants;
        CSymbol s;
        FakeContactDocument doc;
        doc.name = L"CR1";
        doc.code = L"*DN";
        doc.coils[L"CR1"] = {L"PUMP", L"P2-M100"};
        CString location, address;
        CContactComments::ExpandAddressText(r, doc, s, &location, &address);
        EXPECT_EQ(address, CString(k.shown)) << k.cpuPrefix << " " << k.cpuIndex << " " << k.programNo;
    }
}

TEST_F(ContactComments, OnClassFivePlcsTheUnitPrefixFollowsTheCurrentAndTheCoilsPage)
{
    struct Case {
        const wchar_t* address;
        int currentUnit, coilPageUnit;
        const wchar_t* shown;
    };
    // PS- goes with unit 0 and PN- with unit 1. PS-M10 loses its prefix when the current unit is 0
    // and keeps it when that is 1. A bare M10 gains the prefix of its coil's page if the units
    // differ: from page unit 2 it becomes PN-M10, from page unit 0 seen on unit 2 PS-M10.
    const Case cases[] = {
        {L"PS-X10", 0, 0, L"X10"},     // inputs and outputs always lose it
        {L"PN-Y10", 1, 1, L"Y10"},
        {L"PS-M10", 0, 0, L"M10"},     // the own unit's prefix goes
        {L"PS-M10", 1, 0, L"PS-M10"},
        {L"PN-M10", 1, 1, L"M10"},
        {L"PN-M10", 0, 1, L"PN-M10"},
        {L"G100", 1, 0, L"G100"},      // G and E stay
        {L"E5", 1, 0, L"E5"},
        {L"M10", 0, 2, L"PN-M10"},     // a coil on another unit's page
        {L"M10", 2, 0, L"PS-M10"},
        {L"M10", 1, 1, L"M10"},
    };
    for (const Case& k : cases) {
        FakeContactDocument doc;
        doc.plcClass = 5;
        doc.current.m_nPlcUnit = k.currentUnit;
        // The index operator creates page 3, which GetRefPageInfo then finds.
        doc.pages[3].m_nPlcUnit = k.coilPageUnit;  // location "312": page 3
        // Called directly, without renderer or symbol. The code *DN adds no octal step, so only
        // the unit prefix can change the address.
        EXPECT_EQ(CContactComments::ContactAddress(doc, L"*DN", k.address, L"312"), CString(k.shown))
            << k.address << " " << k.currentUnit << " " << k.coilPageUnit;
    }
    // Other classes keep the address; a short location names no page.
    FakeContactDocument doc;
    doc.plcClass = 5;
    doc.current.m_nPlcUnit = 1;
    EXPECT_EQ(CContactComments::ContactAddress(doc, L"*DN", L"M10", L"3"), CString(L"M10"));
    doc.plcClass = 4;
    EXPECT_EQ(CContactComments::ContactAddress(doc, L"*DN", L"PS-M10", L"312"), CString(L"PS-M10"));
}

TEST_F(ContactComments, ContactReferencesAndOperandComments)
{
    KvRenderTestView view;
    view.page.m_strDevicePrefix = L"A-";
    CEntityRenderer r(&view);
    CSymbol s;
    FakeContactDocument doc;
    doc.name = L"CR.1";
    doc.code = L"*DN";
    doc.separators = TRUE;
    // Stored under the finished name: CR.1 must lose its separator and gain the page prefix, as in
    // the coil lookup, to be found.
    doc.references[L"A-CR1"] = L"4-12";
    EXPECT_EQ(CContactComments::LookupContactReference(r, doc, s, 1, 0), CString(L"4-12"));
    // No a-contacts asked for, then an index other than 0, then an empty name: each gives an empty
    // text, not an error.
    EXPECT_TRUE(CContactComments::LookupContactReference(r, doc, s, 0, 0).IsEmpty());
    EXPECT_TRUE(CContactComments::LookupContactReference(r, doc, s, 1, 1).IsEmpty());
    doc.name.Empty();
    EXPECT_TRUE(CContactComments::LookupContactReference(r, doc, s, 1, 0).IsEmpty());

    // D101 is left out on purpose, so that one operand has no comment.
    doc.comments = {{L"D100", L"speed"}, {L"D102", L"limit"}};
    CSymbol fb;
    for (const auto& [c, v] : {std::pair{L"*fs", L"D100"}, std::pair{L"*fo", L"1&2"}, std::pair{L"*fs", L"D101"},
                               std::pair{L"*fs", L"D102"}})
        fb.m_AttList.AddTail(new CSymAttText(c, v));
    // The index counts only the *fs attributes: 0 is D100, 1 is D101 and 2 is D102. If *fo counted
    // as well, index 2 would land on D101 and come back empty.
    EXPECT_EQ(CContactComments::LookupFsAttributeComment(doc, fb, 0), CString(L"speed"));
    EXPECT_TRUE(CContactComments::LookupFsAttributeComment(doc, fb, 1).IsEmpty());  // no comment
    EXPECT_EQ(CContactComments::LookupFsAttributeComment(doc, fb, 2), CString(L"limit"));
    // An index past the last *fs attribute gives an empty text.
    EXPECT_TRUE(CContactComments::LookupFsAttributeComment(doc, fb, 3).IsEmpty());
}

}  // namespace
