/*
 * Tests the helpers that read meaning out of marked texts: special marks, cam switch marks, design
 * change numbers, device names on a row, counted-up names and area ranges. Most tests build a
 * small list of text entities or records, pass it to one helper and compare the value returned or
 * written back through a reference. The count-up test works on shared settings and a shared record
 * of prefixes, so its fixture resets them first and the order of its steps matters.
 */
#include "common/CountUpSettings.h"
#include "common/CountupDevice.h"
#include "common/EntityCopy.h"
#include "common/MarkText.h"
#include "common/SymDispLayout.h"

#include "outside/entcore/ContPoint.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"

#include <gtest/gtest.h>

namespace {

// Owns its entities, including those a test adds to the list later, and frees them when it goes
// out of scope.
struct TextPage {
    CObList list;
    TextPage(std::initializer_list<const wchar_t*> texts)
    {
        for (const wchar_t* s : texts) {
            auto* t = new CText;
            t->SetText(s);
            list.AddTail(t);
        }
    }
    ~TextPage() { DeleteEntities(&list); }
};

TEST(MarkText, SpecialMarkAndSteppedCodes)
{
    // A star makes a text special wherever it stands, as in A*PA, unless NT follows it. Percent
    // and number signs have to come in pairs.
    const struct {
        const wchar_t* text;
        int special;
    } cases[] = {
        {L"", 0}, {L"*NT1", 0}, {L"*AD", 1}, {L"*", 1}, {L"%%x", 1}, {L"##", 1}, {L"A*PA", 1},
        {L"x*OB", 1}, {L"%", 0}, {L"#", 0}, {L"Motor", 0}, {L"a*NT", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSpecialMarkText(c.text), c.special) << CStringA(CString(c.text)).GetString();

    for (const wchar_t* fixed : {L"*JC", L"*SP", L"*SN", L"*JI", L"*JO"})
        EXPECT_EQ(IsSteppedAttributeCode(fixed), 0);
    // The fixed codes are matched whole and by case, so *jc and *JC1 count as stepped, and so does
    // an empty text.
    for (const wchar_t* stepped : {L"*DN", L"*jc", L"*JC1", L""})
        EXPECT_EQ(IsSteppedAttributeCode(stepped), 1);
}

TEST(MarkText, CamSwitchMark)
{
    CamSwitchMark m;
    m.p = 99;
    ASSERT_EQ(ParseCamSwitchMark(L"%%x1p2h3m4f56", &m), 1);
    EXPECT_EQ(m.axis, 0);
    EXPECT_EQ(m.axisNumber, 1);
    EXPECT_EQ(m.p, 2);
    EXPECT_EQ(m.h, 3);
    EXPECT_EQ(m.m, 4);
    EXPECT_EQ(m.f, 1);

    // The dots fill the mark up to 13 characters, the shortest length accepted here; the same kind
    // of mark with 12 is refused below.
    ASSERT_EQ(ParseCamSwitchMark(L"%%y12p3h4....", &m), 1);
    EXPECT_EQ(m.axis, 1);
    EXPECT_EQ(m.axisNumber, 12);
    EXPECT_EQ(m.m, 0);  // cleared, not left from the last parse
    EXPECT_EQ(m.f, 0);

    // A refused text still clears the result, so the 5 must not survive.
    m.p = 5;
    EXPECT_EQ(ParseCamSwitchMark(L"%%x1p2m3m4f56", &m), 0);  // no 'h'
    EXPECT_EQ(m.p, 0);
    EXPECT_EQ(ParseCamSwitchMark(L"%%x1p2h3m4f5", &m), 0);   // 12 characters
    // The result pointer may be null when the caller just wants to know whether the text is a
    // mark.
    EXPECT_EQ(ParseCamSwitchMark(L"%%%1p2h3m4f56", nullptr), 0);  // neither x nor y
    EXPECT_EQ(ParseCamSwitchMark(L"##x1p2h3m4f56", nullptr), 0);
    EXPECT_EQ(ParseCamSwitchMark(L"%%x1p2h3m4f56", nullptr), 1);

    // The second text is too short to be a mark, so the search has to stop at index 2 and not go
    // on to the complete mark after it. The tag value 42 of the text found ends up in the member
    // field.
    TextPage page{L"plain", L"%%x1p2h", L"%%x7p8h9.....", L"%%x1p2h3m4f56"};
    auto* expected = dynamic_cast<CText*>(page.list.GetAt(page.list.FindIndex(2)));
    expected->m_nTagValue = 42;
    CamSwitchMark found;
    EXPECT_EQ(FindMarkedTextEntity(&page.list, found), expected);
    EXPECT_EQ(found.axisNumber, 7);
    EXPECT_EQ(found.member, 42);
    CObList empty;
    EXPECT_EQ(FindMarkedTextEntity(&empty, found), nullptr);
}

TEST(MarkText, DesignChangeNumbers)
{
    TextPage page{L"*CS3", L"*NA12", L"*DCC9", L"*CS", L"*XX99", L"*DE4"};
    // The maximum is both input and output: a starting value of 20 survives because the largest
    // known number is 12. *XX99 does not count, as its letters are not a design change code.
    int maximum = 0;
    MaxDesignChangeNumberInTexts(&page.list, maximum);
    EXPECT_EQ(maximum, 12);
    maximum = 20;
    MaxDesignChangeNumberInTexts(&page.list, maximum);
    EXPECT_EQ(maximum, 20);
}

TEST(MarkText, ForeignEntitiesOfASymbol)
{
    CSymbol symbol;
    symbol.m_AttList.AddTail(new CSymAttText(L"*DN", L"K1"));
    // *DN1 still belongs to the symbol's *DN attribute in spite of the number, and a CContPoint is
    // not foreign either. A code the symbol lacks, or a line, is.
    TextPage own{L"*DN1"};
    own.list.AddTail(new CContPoint);
    EXPECT_EQ(HasForeignEntitiesForSymbol(&own.list, symbol), 0);
    TextPage other{L"*DN", L"*GC"};
    EXPECT_EQ(HasForeignEntitiesForSymbol(&other.list, symbol), 1);
    TextPage line{L"*DN"};
    line.list.AddTail(new CLine);
    EXPECT_EQ(HasForeignEntitiesForSymbol(&line.list, symbol), 1);
    CObList empty;
    EXPECT_EQ(HasForeignEntitiesForSymbol(&empty, symbol), 0);
}

TEST(MarkText, DeviceTextOnRow)
{
    CPageInfo page;
    page.m_strDeviceCode = L"A1";
    const std::vector<KvRowDevice> records = {
        {L"X", L"*ds", CDoublePoint(0, 100)},     // line device codes never count
        {L"M1", L"*DN", CDoublePoint(10, 100.05)},
        {L"C", L"*GC", CDoublePoint(20, 100)},    // no device attribute
        {L"Z9", L"*CZ", CDoublePoint(30, 100)},   // device, but no device name
        {L"far", L"*DN", CDoublePoint(40, 101)},
    };
    // The row is matched by y with a small tolerance: 100.05 is on it, 101 is not. With FALSE the
    // *DN text is found and gets the page's A1 in front; with TRUE it is passed over and the *CZ
    // text comes back bare.
    EXPECT_EQ(FindDeviceTextOnRow(records, page, CDoublePoint(0, 100), FALSE), CString(L"A1M1"));
    EXPECT_EQ(FindDeviceTextOnRow(records, page, CDoublePoint(0, 100), TRUE), CString(L"Z9"));
    EXPECT_EQ(FindDeviceTextOnRow(records, page, CDoublePoint(0, 500), FALSE), CString());
    page.gridLayout = 1;
    EXPECT_EQ(FindDeviceTextOnRow(records, page, CDoublePoint(0, 100), FALSE), CString());
}

class CountUpDeviceName_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        TheCountupDevices().Clear();
        TheCountupDevices().numberKind = 2;
        TheCountupDevices().startNumber = L"1";
        TheCountUpSettings().countDown = FALSE;
    }
    void TearDown() override { TheCountupDevices().Clear(); }
};

TEST_F(CountUpDeviceName_, CountsPerPrefix)
{
    // The steps share one record per prefix, so they must run in this order. The number in the
    // input is dropped: CR-x becomes CR-3 because CR had reached 2, whatever PB did in between.
    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } steps[] = {
        {L"CR-1", L"CR-1"},  // a new prefix takes the start number
        {L"CR-1", L"CR-2"},
        {L"PB-7", L"PB-1"},
        {L"CR-x", L"CR-3"},
        {L"CR", L"CR"},      // no dash: unchanged, nothing recorded
        {L"CR-\r\n9", L"CR-\r\n4"},  // the line break stays behind the dash
    };
    for (const auto& s : steps) {
        CString name = s.in;
        CountUpDeviceName(name);
        EXPECT_EQ(name, CString(s.out)) << CStringA(CString(s.in)).GetString();
    }
    // CR and PB. The name with a line break was counted under CR and made no record of its own.
    EXPECT_EQ(TheCountupDevices().devices.GetCount(), 2);
}

TEST(MarkText, SymbolAreaRangesAndShortSearch)
{
    CSymDispAreaManager areas(L"list");
    // The text is cut down in place to the start of the range, while the area added keeps both
    // ends. A single number gives an area that starts and ends on it.
    CString range = L"10-25";
    EXPECT_EQ(AddSymbolAreaRange(areas, range), 1);
    EXPECT_EQ(range, CString(L"10"));
    CString single = L"7";
    AddSymbolAreaRange(areas, single);
    ASSERT_EQ(areas.m_AreaList.GetCount(), 2);
    auto* first = dynamic_cast<CSymDispArea*>(areas.m_AreaList.GetHead());
    auto* second = dynamic_cast<CSymDispArea*>(areas.m_AreaList.GetTail());
    EXPECT_EQ(first->GetStart(), 10);
    EXPECT_EQ(first->GetEnd(), 25);
    EXPECT_EQ(second->GetStart(), 7);
    EXPECT_EQ(second->GetEnd(), 7);

    const short values[] = {5, 7, 7, -1};
    EXPECT_EQ(FindShortInArray(values, 4, 7), 1);
    EXPECT_EQ(FindShortInArray(values, 4, -1), 3);
    // -1 can be a stored value as well as the answer for not found. Here the count of 2 ends the
    // search before the stored -1 at index 3.
    EXPECT_EQ(FindShortInArray(values, 2, -1), -1);
    EXPECT_EQ(FindShortInArray(values, 0, 5), -1);
}

}  // namespace
