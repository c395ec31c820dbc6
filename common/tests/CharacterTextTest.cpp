/*
 * Checks the character classes, the widening of half-width text and the value copies against fixed
 * expected results. The Shift-JIS cases use wide strings that hold one byte per unit, so a
 * two-byte character fills two wchar_t. The tests keep no data between them, but the one for phase
 * names sets the application module before it asks for a name.
 */
#include "common/CharacterText.h"
#include "common/ValueCopy.h"

#include "platform/core/ResourceTable.h"

#include <gtest/gtest.h>

namespace {

TEST(CharacterText, OneOfStrings)
{
    // The candidate list ends at nullptr, so each call needs one. Case counts, and a list that
    // holds nothing but the end mark matches nothing.
    EXPECT_EQ(IsOneOfStrings(L"b", L"a", L"b", nullptr), 1);
    EXPECT_EQ(IsOneOfStrings(L"B", L"a", L"b", nullptr), 0);
    EXPECT_EQ(IsOneOfStrings(L"a", nullptr), 0);
}

TEST(CharacterText, CpuPrefixLetters)
{
    for (wchar_t c : {L'B', L'E', L'G', L'H', L'U', L'X', L'Y'})
        EXPECT_EQ(TakesCpuPrefix(c), 0) << static_cast<char>(c);
    for (wchar_t c : {L'D', L'M', L'x', L'0'})
        EXPECT_EQ(TakesCpuPrefix(c), 1) << static_cast<char>(c);
}

TEST(CharacterText, ShiftJisByteClasses)
{
    // The probes sit on both sides of the edges: 0x9F is a lead byte and 0xA0 is not, 0xFE is one
    // and 0xFF is not.
    EXPECT_EQ(IsSjisLeadByte(0x80), 1);
    EXPECT_EQ(IsSjisLeadByte(0x9F), 1);
    EXPECT_EQ(IsSjisLeadByte(0xA0), 0);
    EXPECT_EQ(IsSjisLeadByte(0xE0), 1);
    EXPECT_EQ(IsSjisLeadByte(0xFE), 1);
    EXPECT_EQ(IsSjisLeadByte(0xFF), 0);
    EXPECT_EQ(IsHalfWidthKana(0xA1), 1);
    EXPECT_EQ(IsHalfWidthKana(0xDF), 1);
    EXPECT_EQ(IsHalfWidthKana(0xE0), 0);
    // Two runs of codes share one index without a gap: 32 to 126 give code - 32, so 126 is 94, and
    // from 161 on the index is code - 66, so 161 is 95 and 224 is 158. Codes outside the runs give
    // -1.
    EXPECT_EQ(GetFontGlyphIndex(32), 0);
    EXPECT_EQ(GetFontGlyphIndex(126), 94);
    EXPECT_EQ(GetFontGlyphIndex(161), 95);
    EXPECT_EQ(GetFontGlyphIndex(224), 158);
    EXPECT_EQ(GetFontGlyphIndex(127), -1);
    EXPECT_EQ(GetFontGlyphIndex(31), -1);
}

TEST(CharacterText, LeadByteWalk)
{
    // 0x82 opens a pair, so 0xA0 belongs to it and 0x41 stands alone. Whether a unit leads depends
    // on the units before it, which is why the text is walked from its start.
    const wchar_t units[] = {0x82, 0xA0, 0x41, 0};
    EXPECT_EQ(IsSjisLeadByteAt(units, 0), 1);
    EXPECT_EQ(IsSjisLeadByteAt(units, 1), 0);  // a trail byte
    EXPECT_EQ(IsSjisLeadByteAt(units, 2), 0);
    EXPECT_EQ(IsSjisLeadByteAt(units, 9), 0);  // past the end
    // A lead byte right before the terminator: the walk never steps past it.
    const wchar_t cut[] = {0x41, 0x82, 0};
    EXPECT_EQ(IsSjisLeadByteAt(cut, 1), 1);
    EXPECT_EQ(IsSjisLeadByteAt(cut, 3), 0);
}

TEST(CharacterText, HalfWidthBytesToFullWidth)
{
    // "A" ｶ and the pair あ (0x82 0xA0) stay a pair.
    const wchar_t units[] = {0x41, 0xB6, 0x82, 0xA0, 0};
    const CString full = ToFullWidthText(units);
    // 0x41 becomes the pair 0x82 0x60 and 0xB6 becomes 0x83 0x4A, while the last pair is copied as
    // it is.
    const wchar_t expected[] = {0x82, 0x60, 0x83, 0x4A, 0x82, 0xA0, 0};
    EXPECT_EQ(full, expected);
}

TEST(CharacterText, PhaseContactNames)
{
    KvSetApplicationModule(L"KorvaneG");
    const CString a2 = PhaseContactName(1);
    // Either language's wording passes. Numbers 1 to 4 are the valid range, so 0 and 5 probe just
    // outside it.
    EXPECT_TRUE(a2 == L"Contact A for 2 phases" || a2 == L"2相用A接点") << a2.GetString();
    EXPECT_FALSE(PhaseContactName(4).IsEmpty());
    EXPECT_TRUE(PhaseContactName(0).IsEmpty());
    EXPECT_TRUE(PhaseContactName(5).IsEmpty());
}

TEST(CharacterText, ValueCopies)
{
    std::uint16_t w = 0;
    CopyValueTo(std::uint16_t{7}, w);
    EXPECT_EQ(w, 7);
    std::uint64_t q = 0;
    // 1 << 40 has no bits in its low 32, so a copy cut to 32 bits would show up as 0.
    EXPECT_EQ(AssignValue(q, std::uint64_t{1} << 40), std::uint64_t{1} << 40);
    EXPECT_EQ(q, std::uint64_t{1} << 40);
}

}  // namespace
