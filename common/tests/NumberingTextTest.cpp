/*
 * Checks how numbered texts advance: a single part steps and reports a carry, three joined parts
 * pass that carry from right to left, and a trailing number inside free text is stepped in place.
 * The counting direction and the running numbering live in process-wide objects, so tests that
 * switch them on switch them off again. Mark removal, comma collapsing and the stepping of symbol
 * attributes are covered by the same kind of tables.
 */
#include "common/CountUpSettings.h"
#include "common/NumberingText.h"
#include "common/TrailingNumber.h"
#include "outside/entcore/Symbol.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberingText, PartsCountLikeAnOdometer)
{
    // A carry of 1 means the last digit rolled over, whether or not the part itself took it up. In
    // kind 4 the last two digits run from 00 to 15, so 0315 becomes 0400. With keepWidth 999 turns
    // to 000; without it 99 grows to 100.
    const struct {
        const wchar_t* part;
        int kind;
        BOOL keepWidth;
        const wchar_t* after;
        int carry;
    } cases[] = {
        {L"00F", 3, FALSE, L"010", 1},
        {L"0315", 4, FALSE, L"0400", 1},
        {L"0314", 4, FALSE, L"0315", 0},
        {L"1015", 4, FALSE, L"1100", 1},
        {L"19", 2, FALSE, L"20", 1},  // the carry looks only at the last digit
        {L"009", 2, FALSE, L"010", 1},
        {L"99", 2, FALSE, L"100", 1},
        {L"999", 2, TRUE, L"000", 1},
        {L"17", 1, FALSE, L"20", 1},
        {L"z", 5, FALSE, L"a", 1},
        {L"Z", 5, FALSE, L"A", 1},
        {L"N", 5, FALSE, L"P", 0},  // O is never used
        {L"H", 5, FALSE, L"J", 0},  // nor I
        {L"AB", 5, FALSE, L"AB", 0},
        {L"", 2, FALSE, L"", 1},
    };
    for (const auto& c : cases) {
        CString part = c.part;
        EXPECT_EQ(CountUpTextPart(part, c.kind, c.keepWidth), c.carry) << CStringA(c.part).GetString();
        EXPECT_STREQ(part, c.after) << CStringA(c.part).GetString();
    }
}

TEST(NumberingText, ComposesThenCountsFromTheRight)
{
    CString head = L"X", middle = L"00F", tail = L"";
    // The returned text is composed from the values before the step: it reads X00F while middle
    // has already moved on to 010. Kind 0 keeps the head fixed.
    EXPECT_STREQ(JoinTextPartsChecked(head, 0, middle, 3, tail, 0, L"", L"", 0, FALSE, FALSE), L"X00F");
    EXPECT_STREQ(middle, L"010");
    EXPECT_STREQ(head, L"X");

    // An empty tail of a counting kind hands the carry on to the middle.
    head = L"A";
    middle = L"07";
    tail = L"";
    // The empty tail reports a carry, so octal 07 becomes 10; that rolls over as well, and the
    // head moves from A to B.
    JoinTextPartsChecked(head, 5, middle, 1, tail, 2, L"", L"", 0, FALSE, FALSE);
    EXPECT_STREQ(middle, L"10");
    EXPECT_STREQ(head, L"B");

    // The last argument places the line break: 1 puts it before the middle, 2 before the tail. It
    // is written as ^ here, while the final TRUE in the checked call below turns it into a real CR
    // LF.
    EXPECT_STREQ(JoinTextParts(L"A", L"001", L"", L"-", L"", 1), L"A^-001");
    EXPECT_STREQ(JoinTextParts(L"A", L"001", L"T", L"", L"/", 2), L"A001^/T");
    head = L"A";
    middle = L"001";
    tail = L"";
    EXPECT_STREQ(JoinTextPartsChecked(head, 0, middle, 2, tail, 0, L"-", L"", 1, FALSE, TRUE), L"A\r\n-001");
}

TEST(NumberingText, CountingDownFollowsTheSetting)
{
    // The same CountUpTextPart call runs backwards while this shared flag is set. It is cleared
    // before the check, so a failure cannot leave it on for other tests.
    TheCountUpSettings().countDown = TRUE;
    CString part = L"010";
    CountUpTextPart(part, 2, TRUE);
    TheCountUpSettings().countDown = FALSE;
    EXPECT_STREQ(part, L"009");
}

TEST(NumberingText, RebuildingAdvancesOnlyWhenCountUpIsOn)
{
    TextNumbering& numbering = TheTextNumbering();
    // Starts from default parts, since the numbering object outlives each test and its middle may
    // have moved on.
    numbering.parts = NumberingDefinition{};
    numbering.countUp = FALSE;
    RebuildRemarkText();
    EXPECT_STREQ(numbering.parts.middle, L"000");
    numbering.countUp = TRUE;
    RebuildRemarkText();
    // Unlike JoinTextPartsChecked, the rebuild steps first and composes afterwards, so the text
    // already shows 001.
    EXPECT_STREQ(numbering.currentText, L"X001");
    numbering.countUp = FALSE;
}

TEST(TrailingNumber, StepsTheLastNumberOfATextKeepingItsForm)
{
    // Leading zeros hold the width, so X009 gives X010, but X99 grows to X100. Steps may pass
    // zero: X010 less 20 is X-10. Full-width digits stay full-width and get a full-width minus,
    // and the eleven nines are beyond a 32-bit int. Text without a number is left alone and
    // returns 0.
    const struct {
        const wchar_t* text;
        int step;
        const wchar_t* after;
        int result;
    } cases[] = {
        {L"X009", 1, L"X010", 1},   {L"X9", 1, L"X10", 1},     {L"X0", -1, L"X-1", 1},
        {L"X099", 1, L"X100", 1},   {L"X99", 1, L"X100", 1},   {L"X010", -20, L"X-10", 1},
        {L"9", 1, L"10", 1},        {L"ABC", 1, L"ABC", 0},    {L"", 1, L"", 0},
        {L"１２", 1, L"１３", 1},   {L"Ｘ０", -1, L"Ｘ－１", 1}, {L"X99999999999", 1, L"X100000000000", 1},
    };
    for (const auto& c : cases) {
        CString text = c.text;
        EXPECT_EQ(StepTrailingNumber(text, c.step), c.result) << CStringA(c.text).GetString();
        EXPECT_STREQ(text, c.after) << CStringA(c.text).GetString();
    }
}

TEST(TrailingNumber, MarksCommasAndSuffixes)
{
    CString out;
    // The result counts the commas taken out: three in a row lose two.
    EXPECT_EQ(CollapseDoubleCommas(L"a,,,b", out), 2);
    EXPECT_STREQ(out, L"a,b");
    EXPECT_EQ(CollapseDoubleCommas(L"a,b", out), 0);

    // The blank before the R goes with it. A lone R has no text in front and is not treated as a
    // mark, so it stays.
    CString text = L"X10 R";
    EXPECT_EQ(EndsWithRMark(text), 1);
    EXPECT_EQ(RemoveRMark(text), 1);
    EXPECT_STREQ(text, L"X10");
    EXPECT_EQ(RemoveRMark(text), 0);
    text = L"R";
    EXPECT_EQ(RemoveRMark(text), 0);

    // Room for a three-character mark such as !RJ and its terminator; a caller that needs just the
    // answer may pass null.
    wchar_t code[4] = {};
    EXPECT_EQ(GetTextMarkCode(L"!R9X", code), 0);
    EXPECT_EQ(GetTextMarkCode(L"!R1", code), 1);
    EXPECT_STREQ(code, L"!R1");
    EXPECT_EQ(GetTextMarkCode(L"!mn", nullptr), 0);
    EXPECT_EQ(GetTextMarkCode(L"!M", nullptr), 0);
    // Every mark the frame text layout takes off is a mark here too.
    EXPECT_EQ(GetTextMarkCode(L"!RJ 12", code), 1);
    EXPECT_STREQ(code, L"!RJ");
    EXPECT_EQ(GetTextMarkCode(L"!RE 12", code), 1);
    EXPECT_STREQ(code, L"!RE");

    // FALSE steps downwards, keeping the width of three.
    EXPECT_STREQ(StepNumberText(L"010", FALSE), L"009");
}

TEST(TrailingNumber, SymbolValuesStepExceptTheFixedCodes)
{
    CSymbol symbol;
    // Attributes with these codes must keep their A1 although it ends in a number; the *DN one
    // added next is the control that does step, from CR9 to CR10.
    const wchar_t* const fixed[] = {L"*JC", L"*SP", L"*SN", L"*JI", L"*JO"};
    for (const wchar_t* code : fixed)
        symbol.m_AttList.AddTail(new CSymAttText(code, L"A1"));
    symbol.m_AttList.AddTail(new CSymAttText(L"*DN", L"CR9"));
    EXPECT_EQ(StepEntityNumbers(&symbol, 1), 1);
    // GetNext moves pos on, which is why the loop header has no step of its own.
    for (POSITION pos = symbol.m_AttList.GetHeadPosition(); pos;) {
        const auto* att = static_cast<CSymAttText*>(symbol.m_AttList.GetNext(pos));
        EXPECT_STREQ(att->m_Value, att->m_Code == L"*DN" ? L"CR10" : L"A1") << CStringA(att->m_Code).GetString();
    }
}

}  // namespace
