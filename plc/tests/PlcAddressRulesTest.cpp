/*
 * Checks the text rules for PLC device addresses with tables of literal inputs: splitting off the
 * device letters, testing digits against a radix, choosing the default step of a PLC type,
 * accepting a start address and counting to the next one. The rules lean on one another: 0, 1 and
 * 2 mean octal, decimal and hexadecimal both as a radix and as a step, and the PLC type decides
 * when a word-and-bit form replaces plain digits. The tests share no state, so rows can be added
 * or reordered freely.
 */
#include "plc/PlcAddressRules.h"

#include "plc/tests/PlcTestSupport.h"

#include <gtest/gtest.h>

namespace {



TEST(PlcAddressRules, FunctionCodeIsTheTextBeforeTheFirstDigit)
{
    // Text without a digit comes back whole and text that starts with one gives an empty code, so
    // an empty result does not by itself mean empty input.
    EXPECT_EQ(KvPlcNarrow(GetFunctionCode(L"CR12")), "CR");
    EXPECT_EQ(KvPlcNarrow(GetFunctionCode(L"X1A")), "X");
    EXPECT_EQ(KvPlcNarrow(GetFunctionCode(L"12")), "");
    EXPECT_EQ(KvPlcNarrow(GetFunctionCode(L"MAIN")), "MAIN");
    EXPECT_EQ(KvPlcNarrow(GetFunctionCode(L"")), "");
    // Only ASCII digits end the code.
    EXPECT_TRUE(GetFunctionCode(L"CR１2") == L"CR１");
}

TEST(PlcAddressRules, DigitsOfEachRadix)
{
    // Radix 3 takes decimal digits and 4 hexadecimal ones. The flag admits '.', while '-' passes
    // with radix 4 but not with 0. An unknown radix refuses even "1". Empty text passes, so
    // callers that need a digit must test for it themselves.
    const struct {
        const wchar_t* text;
        int radix;
        BOOL separators;
        BOOL ok;
    } cases[] = {
        {L"17", 0, FALSE, TRUE},  {L"18", 0, FALSE, FALSE}, {L"1.7", 0, TRUE, TRUE},  {L"1-7", 0, TRUE, FALSE},
        {L"19", 1, FALSE, TRUE},  {L"1A", 1, FALSE, FALSE}, {L"1.9", 3, TRUE, TRUE},  {L"1.9", 3, FALSE, FALSE},
        {L"fF", 2, FALSE, TRUE},  {L"1G", 2, FALSE, FALSE}, {L"A-F", 4, TRUE, TRUE},  {L"A.F", 2, TRUE, TRUE},
        {L"A-F", 2, FALSE, FALSE}, {L"1", 5, FALSE, FALSE}, {L"1", -1, FALSE, FALSE}, {L"", 0, FALSE, TRUE},
        {L"", 4, TRUE, TRUE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDigitsOfRadix(c.text, c.radix, c.separators), c.ok)
            << KvPlcNarrow(c.text) << " radix " << c.radix << " separators " << c.separators;
    EXPECT_TRUE(ContainsChar(L"10.F", L'.'));
    EXPECT_FALSE(ContainsChar(L"10F", L'.'));
}

TEST(PlcAddressRules, DefaultStepTypeByPlcType)
{
    // Types without a rule of their own, such as 0 and 99, fall back to step 1.
    const struct {
        int type;
        int step;
    } cases[] = {
        {1, 0},  {19, 0}, {20, 0}, {26, 0}, {29, 0}, {30, 0}, {31, 0}, {33, 0}, {2, 2},  {3, 2},  {4, 2},  {5, 2},
        {18, 2}, {21, 3}, {22, 3}, {23, 3}, {24, 3}, {37, 4}, {38, 4}, {0, 1},  {6, 1},  {25, 1}, {35, 1}, {99, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetDefaultStepType(c.type), c.step) << "type " << c.type;
}

TEST(PlcAddressRules, StartAddressRulesByPlcType)
{
    // The form with '-' ignores the step: type 4 takes A0-3 although step 1 is decimal. For types
    // 37 and 38 just the last digit may be hexadecimal, so 1F passes and 1A0 fails; device D gets
    // no such exception.
    const struct {
        int type;
        int step;
        const wchar_t* device;
        const wchar_t* address;
        BOOL ok;
    } cases[] = {
        // Types 3-5: a hexadecimal word and bit behind '-', else the step's digits.
        {3, 2, L"X", L"000-F", TRUE}, {4, 1, L"X", L"A0-3", TRUE}, {5, 2, L"X", L"0-G", FALSE},
        {3, 1, L"X", L"1F", FALSE},   {3, 2, L"X", L"1F", TRUE},
        // Types 9, 14, 15: a bit after '.' only with step Decimal.
        {9, 1, L"R", L"10.F", TRUE},  {14, 1, L"R", L"10.F", TRUE}, {15, 2, L"R", L"10.F", FALSE},
        {14, 1, L"R", L"10.G", FALSE}, {15, 1, L"R", L"1A.0", FALSE}, {14, 2, L"R", L"1A", TRUE},
        // Types 35, 36: '.' required, octal bit, decimal word.
        {35, 1, L"I", L"0.7", TRUE},  {36, 1, L"I", L"12.3", TRUE}, {35, 1, L"I", L"0.8", FALSE},
        {35, 1, L"I", L"12", FALSE},  {36, 0, L"I", L"1A.3", FALSE},
        // Types 37, 38: a hexadecimal last digit for X, Y, R, L and P devices.
        {37, 1, L"X", L"1F", TRUE},   {37, 1, L"X", L"1G", FALSE},  {38, 1, L"D", L"1F", FALSE},
        {38, 4, L"Y", L"F", TRUE},    {37, 1, L"P", L"1A0", FALSE}, {38, 1, L"L", L"100", TRUE},
        // Any other type: the step's digits.
        {1, 0, L"M", L"17", TRUE},    {1, 0, L"M", L"18", FALSE},   {25, 1, L"M", L"", TRUE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidStartAddress(c.type, c.step, c.device, c.address), c.ok)
            << "type " << c.type << " step " << c.step << " " << KvPlcNarrow(c.device) << " " << KvPlcNarrow(c.address);
}

TEST(PlcAddressRules, ValidationStopsAtTheFirstCheckedFailure)
{
    // The third field says whether the kind is checked. M100 is valid in octal too, so the later
    // refusal comes from X8 alone.
    std::vector<PlcKindAddress> kinds{{L"M", L"100", TRUE}, {L"D", L"1G", FALSE}};
    EXPECT_TRUE(ValidateStartAddresses(kinds, 0, kPlcStepDecimal));
    kinds.push_back({L"X", L"8", TRUE});
    EXPECT_FALSE(ValidateStartAddresses(kinds, 0, kPlcStepOctal));
    EXPECT_TRUE(ValidateStartAddresses(kinds, 0, kPlcStepDecimal));  // the unchecked 1G is not tested
}

TEST(PlcAddressRules, CountingSequences)
{
    // Step 3 runs the last two digits from 00 to 15, so 1015 is followed by 1100. Leading zeros
    // keep the width (0099, 0100), but a carry out of the top digit widens the text (99, 100).
    // Empty text counts as zero. With a bit part, the bit overflows into the word: 09.7 becomes
    // 10.0.
    const struct {
        int type;
        int step;
        std::vector<const wchar_t*> run;
    } cases[] = {
        {0, 3, {L"1014", L"1015", L"1100", L"1101"}},
        {37, 4, {L"10E", L"10F", L"110"}},
        {37, 4, {L"F", L"10"}},
        {0, 4, {L"00F", L"010"}},
        {0, 0, {L"16", L"17", L"20"}},
        {0, 2, {L"0FF", L"100"}},
        {0, 2, {L"9", L"A"}},
        {0, 1, {L"0099", L"0100"}},
        {0, 1, {L"99", L"100"}},
        {0, 1, {L"09", L"10", L"11"}},
        {0, 1, {L"", L"1"}},
        {35, 1, {L"0.6", L"0.7", L"1.0"}},
        {36, 1, {L"12.3", L"12.4"}},
        {35, 1, {L"09.7", L"10.0"}},
        {3, 2, {L"000-E", L"000-F", L"001-0"}},
        {4, 2, {L"A0-3", L"A0-4"}},
        {5, 2, {L"0F-F", L"10-0"}},
        {14, 1, {L"10.F", L"11.0"}},
        {15, 1, {L"10.E", L"10.F"}},
        {13, 2, {L"1F.F", L"20.0"}},
    };
    for (const auto& c : cases) {
        // Each step starts from the table's text, not from the previous result, so one wrong carry
        // is reported once.
        for (size_t i = 0; i + 1 < c.run.size(); ++i)
            EXPECT_EQ(KvPlcNarrow(NextAddressText(c.type, c.run[i], c.step)), KvPlcNarrow(c.run[i + 1]))
                << "type " << c.type << " step " << c.step << " from " << KvPlcNarrow(c.run[i]);
    }
}

}  // namespace
