// The Search Character dialog's request: the code string of the checked
// kinds, the fixed one of All Characters, the option word and the row image.

#include "exchange/SearchDeviceWireNbDialog.h"
#include "exchange/SearchDialog.h"
#include "outside/linetag/WireConnect.h"
#include "outside/linetag/WireNumber.h"
#include "outside/linetag/WireRecord.h"

#include <gtest/gtest.h>

// Checks two searches by plain values, with no dialog opened. The character search turns its check
// states into a code string, an option word and an image index, which are compared with literal
// tables. The wire device search runs on a list built in memory by WireList, and Names flattens
// the returned rows so that one vector comparison covers wires, devices and their order.
TEST(SearchDialog, CodeStringsFollowTheCheckedKindsInTableOrder)
{
    // The first flag on its own yields no code. Flags 1 and 7 give *GC*GS and then *fw, joined
    // without a separator.
    const struct {
        int kinds[8];
        const wchar_t* codes;
    } cases[] = {
        {{1, 0, 0, 0, 0, 0, 0, 0}, L""},
        {{0, 1, 0, 0, 0, 0, 0, 1}, L"*GC*GS*fw"},
        {{0, 0, 0, 0, 1, 0, 1, 0}, L"*CS*CN*CR*CZ*ds*cs*cn*ES*EN*EO*ET*IS*ID"},
        {{1, 0, 1, 1, 0, 0, 0, 0}, L"*GE*GL*LC*ge*gi*gn*DS*DN*DT*DY*DZ*LS*LZ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvSearchCodes(c.kinds), c.codes);
    const CString all = KvAllCharacterCodes();
    EXPECT_EQ(all.Left(6), L"*GC*GS");
    EXPECT_EQ(all.Right(30), L"*pa*pb*pd*pe*pf*pi*pj*pm*pn*pu");
    // Every kind of the limited search is inside the fixed string.
    const int every[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    // Position 0 asks for more than containment: the codes of all eight kinds must open the fixed
    // string, unbroken and in the same order.
    EXPECT_EQ(all.Find(KvSearchCodes(every)), 0);
    EXPECT_NE(all.Find(L"*KN*KP"), -1);
}

TEST(SearchDialog, OptionWordAndRowImages)
{
    // Bit 0x01 is set by target 0 or by general, 0x02 by matchCase, 0x04 by whole and 0x08 by
    // head. The last row is 1 + 2 + 4 = 0x07.
    const struct {
        int target, general, matchCase, whole, head;
        UINT options;
    } cases[] = {
        {0, 0, 0, 0, 0, 0x01}, {1, 0, 0, 0, 0, 0x00}, {1, 1, 1, 0, 0, 0x03},
        {1, 0, 0, 1, 1, 0x0C}, {0, 0, 1, 1, 0, 0x07},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvSearchOptions(c.target, c.general, c.matchCase, c.whole, c.head), c.options);
    // The image is no fixed offset from the kind: 0 gives 4, but 9 gives 11.
    const std::pair<int, int> images[] = {{0, 4}, {1, 7}, {5, 19}, {9, 11}, {20, 0}};
    for (const auto& [kind, image] : images)
        EXPECT_EQ(KvSearchPageKindImage(kind), image) << kind;
}

// ---- the common wire-number device search ----

namespace {

// A wire list as the wire-numbering library hands it: records with their
// connections, freed with the list.
struct WireList {
    CWireNumber wires;
    // An empty device list still adds the wire, as a record without connections.
    void Add(const wchar_t* wireNo, std::initializer_list<const wchar_t*> devices)
    {
        auto* wire = new CWireRecord(wireNo);
        for (const wchar_t* device : devices) {
            auto* connect = new CWireConnect;
            connect->m_strDevice = device;
            wire->m_Connects.AddTail(connect);
        }
        wires.AddTail(wire);
    }
};

// The two-space indent tells a device from a wire number, so a device listed under the wrong wire
// or out of order fails the comparison.
std::vector<CString> Names(const std::vector<KvWireDeviceRow>& rows)
{
    std::vector<CString> names;
    for (const KvWireDeviceRow& row : rows) {
        names.push_back(row.wireNo);
        for (const CWireConnect* c : row.devices)
            names.push_back(L"  " + c->m_strDevice);
    }
    return names;
}

}  // namespace

TEST(WireDeviceSearch, PrefixFiltersWithoutCaseAndWiresKeptWithoutDevices)
{
    WireList list;
    list.Add(L"R1", {L"MC1", L"", L"mc2"});
    list.Add(L"R10", {L"X1"});
    list.Add(L"r1-2", {});
    list.Add(L"XR1", {L"MC3"});
    list.Add(L"", {L"MC4"});
    // The wire text must match from the start: "r1" finds R1, R10 and r1-2 but not XR1. An empty
    // filter accepts everything, even the wire without a number, yet the connection with an empty
    // device name is never listed.
    const struct {
        const wchar_t* wire;
        const wchar_t* device;
        std::vector<CString> listed;
    } cases[] = {
        {L"r1", L"", {L"R1", L"  MC1", L"  mc2", L"R10", L"  X1", L"r1-2"}},
        {L"", L"Mc", {L"R1", L"  MC1", L"  mc2", L"R10", L"r1-2", L"XR1", L"  MC3", L"", L"  MC4"}},
        {L"R1", L"Z", {L"R1", L"R10", L"r1-2"}},
        {L"R100", L"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(KvListWireDevices(list.wires, c.wire, c.device)), c.listed)
            << CStringA(c.wire).GetString() << "/" << CStringA(c.device).GetString();
}
