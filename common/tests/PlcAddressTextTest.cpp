/*
 * Checks the text rules for PLC addresses: number formats, device letters, CPU prefixes such as
 * P2-, and the normal form without leading zeros. Each group is a table of inputs and expected
 * results, and failures print the text for most of them. The tests install no app shell, and the
 * last one relies on no drawing being active.
 */
#include "common/AppShell.h"
#include "common/PlcAddressText.h"

#include <gtest/gtest.h>

namespace {

TEST(PlcAddressText, NumbersOfEachKind)
{
    // Kind 1 takes 17 but not 18, so its digits end at 7; kind 3 takes the hex 1F that kind 2
    // refuses. Kind 4 wants the last two digits to be at most 15: 1015 passes, 1016 and 116 fail.
    // Allowing a dash lifts that limit for 2-16 and lets a lone dash through. A full-width digit
    // is refused.
    const struct {
        const wchar_t* text;
        int kind;
        BOOL dash;
        int valid;
    } cases[] = {
        {L"17", 1, FALSE, 1},   {L"18", 1, FALSE, 0},   {L"1F", 3, FALSE, 1},   {L"1F", 2, FALSE, 0},
        {L"1-2", 2, FALSE, 0},  {L"1-2", 2, TRUE, 1},   {L"1015", 4, FALSE, 1}, {L"1016", 4, FALSE, 0},
        {L"15", 4, FALSE, 1},   {L"16", 4, FALSE, 0},   {L"a", 5, FALSE, 1},    {L"ab", 5, FALSE, 0},
        {L"1", 5, FALSE, 0},    {L"", 2, FALSE, 0},     {L"1 2", 2, FALSE, 0},  {L"12", 9, FALSE, 1},
        {L"1A", 9, FALSE, 0},   {L"１", 2, FALSE, 0},   {L"-5", 4, TRUE, 1},    {L"-5", 4, FALSE, 0},
        {L"-", 4, TRUE, 1},     {L"116", 4, FALSE, 0},  {L"2-16", 4, TRUE, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidNumberOfKind(c.text, c.kind, c.dash), c.valid)
            << CStringA(c.text).GetString() << " kind " << c.kind;
}

TEST(PlcAddressText, AddressesByDeviceLetter)
{
    // Address and device are separate checks: D10 passes as an address but not as a device, while
    // D100 passes as both. A line break inside the text does not make an address invalid.
    const struct {
        const wchar_t* text;
        int address;
        int device;
    } cases[] = {
        {L"X100", 0, 0},    {L"D100-1F", 1, 1}, {L"D-100", 0, 0}, {L"T/C100", 1, 0}, {L"T100", 1, 0},
        {L"M1G", 0, 0},     {L"D10", 1, 0},     {L"D100", 1, 1},  {L"M", 0, 0},      {L"K1\r\n0", 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidPlcAddress(c.text), c.address) << CStringA(c.text).GetString();
        EXPECT_EQ(IsValidPlcDeviceText(c.text), c.device) << CStringA(c.text).GetString();
    }
    int cpu = 0;
    EXPECT_EQ(IsValidPlcAddressWithCpu(L"P4-M100", &cpu), 0);
    EXPECT_EQ(cpu, 0);
    EXPECT_EQ(IsValidPlcAddressWithCpu(L"P2-M100", &cpu), 1);
    EXPECT_EQ(cpu, 2);
}

TEST(PlcAddressText, CpuPrefixes)
{
    // The cpu argument counts from 0, so 1 gives P2-, and the out-of-range 7 falls back to P1-. X
    // and Y addresses get no prefix, an existing prefix is kept whatever cpu says, and empty text
    // stays empty.
    const struct {
        const wchar_t* primary;
        const wchar_t* secondary;
        int cpu;
        const wchar_t* primaryAfter;
        const wchar_t* secondaryAfter;
    } cases[] = {
        {L"M100", L"", 1, L"P2-M100", L""}, {L"X100", L"", 1, L"X100", L""},  {L"Y20", L"", 0, L"Y20", L""},
        {L"P1-M100", L"", 2, L"P1-M100", L""}, {L"", L"D5", 0, L"", L"P1-D5"}, {L"M1", L"", 7, L"P1-M1", L""},
        {L"", L"", 0, L"", L""},            {L"D", L"", 0, L"P1-D", L""},
    };
    for (const auto& c : cases) {
        CString primary = c.primary, secondary = c.secondary;
        AddPlcCpuPrefix(primary, secondary, c.cpu);
        EXPECT_STREQ(primary, c.primaryAfter);
        EXPECT_STREQ(secondary, c.secondaryAfter);
    }
    CString text = L"P2-M100";
    RemovePlcCpuPrefix(text);
    EXPECT_STREQ(text, L"M100");
    // Removal does not ask for a valid CPU number, so PX- goes as well.
    text = L"PX-M100";
    RemovePlcCpuPrefix(text);
    EXPECT_STREQ(text, L"M100");
    EXPECT_EQ(GetPlcCpuNumber(L"P3-X1"), 3);
    EXPECT_EQ(GetPlcCpuNumber(L"P4-X1"), 0);
    // GetPlcCpuNumber needs the dash and a number it accepts, and returns 0 otherwise.
    // GetLeadingCpuNumber reads the same P3X1 as 3.
    EXPECT_EQ(GetPlcCpuNumber(L"P3X1"), 0);
    EXPECT_EQ(GetLeadingCpuNumber(L"P3X1"), 3);
    EXPECT_EQ(IsCpuPrefixPageKind(1), 1);
    EXPECT_EQ(IsCpuPrefixPageKind(6), 1);
    EXPECT_EQ(IsCpuPrefixPageKind(2), 0);
}

TEST(PlcAddressText, SplitAndNormalForm)
{
    // The number keeps its leading zeros here. D0100 and a lone E are not split: the whole text
    // lands in number and the prefix is empty.
    const struct {
        const wchar_t* text;
        const wchar_t* prefix;
        const wchar_t* number;
    } splits[] = {
        {L"X0010", L"X", L"0010"}, {L"EX0007", L"EX", L"0007"}, {L"D0100", L"", L"D0100"},
        {L"XYZ", L"XYZ", L""},     {L"E", L"", L"E"},
    };
    for (const auto& c : splits) {
        CString prefix, number;
        SplitPlcAddress(c.text, prefix, number);
        EXPECT_STREQ(prefix, c.prefix);
        EXPECT_STREQ(number, c.number);
    }
    // Leading zeros go but one digit stays, so M00 becomes M0. Text after the number is kept, and
    // D0100, which does not split, is unchanged.
    const struct {
        const wchar_t* text;
        const wchar_t* normal;
    } normals[] = {
        {L"X0010", L"X10"}, {L"M00", L"M0"}, {L"EX0007", L"EX7"}, {L"X0010 R", L"X10 R"},
        {L"X0", L"X0"},     {L"X", L"X"},    {L"D0100", L"D0100"},
    };
    for (const auto& c : normals)
        EXPECT_STREQ(NormalizePlcAddressText(c.text), c.normal) << CStringA(c.text).GetString();
}

TEST(PlcAddressText, WithoutAnActiveDrawingNothingAddressesCpus)
{
    EXPECT_EQ(IsActiveDrawingPlcClassAddressing(), 0);
    EXPECT_EQ(IsValidPlcAddressForType(nullptr, L"P1-M100"), 0);
    PlcDrawingType notADrawing;
    notADrawing.isDrawing = FALSE;
    EXPECT_EQ(IsValidPlcAddressForType(&notADrawing, L"P1-M100"), 0);
    EXPECT_EQ(IsPlcTypeCommandEnabled(0), 0);
    EXPECT_EQ(IsPlcTypeCommandEnabled(12), 1);
}

}  // namespace
