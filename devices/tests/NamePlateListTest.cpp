// The name-plate list's rules: "Decimal" and "Hexadecimal" orders, the
// device prefix matched only at its first place after the device code, the
// ruled table (rows, lines, odd pitch) and the Unicode text file.

#include "devices/NamePlateList.h"

#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "platform/core/ObList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

std::vector<CString> Names(const std::vector<KvNameCard>& cards)
{
    std::vector<CString> out;
    for (const KvNameCard& c : cards)
        out.push_back(c.name);
    return out;
}

std::vector<KvNameCard> Cards(std::initializer_list<const wchar_t*> names)
{
    std::vector<KvNameCard> cards;
    for (const wchar_t* n : names)
        cards.push_back({n, L"", L""});
    return cards;
}

}  // namespace

TEST(NamePlateList, DecimalAndHexadecimalOrders)
{
    struct Case {
        std::initializer_list<const wchar_t*> in;
        int sort;
        std::vector<CString> out;
    } cases[] = {
        {{L"K10", L"K2", L"K1A"}, 0, {L"K1A", L"K2", L"K10"}},
        {{L"K10", L"K2", L"K1A"}, 1, {L"K10", L"K1A", L"K2"}},
        // Different texts before the first digit: whole names by codes.
        {{L"AC12", L"AB12"}, 0, {L"AB12", L"AC12"}},
        // Equal numbers: the rest decides, then a name ending in its run first.
        {{L"X1B", L"X1A", L"X1"}, 0, {L"X1", L"X1A", L"X1B"}},
        // Equal names keep their collected order (and do not overflow on long runs).
        {{L"M99999999999999999999", L"M2", L"M2"}, 0, {L"M2", L"M2", L"M99999999999999999999"}},
    };
    for (const Case& c : cases) {
        std::vector<KvNameCard> cards = Cards(c.in);
        KvSortNameCards(cards, c.sort);
        EXPECT_EQ(Names(cards), c.out) << c.sort;
    }
    std::vector<KvNameCard> same = {{L"K1", L"first", L""}, {L"K1", L"second", L""}};
    KvSortNameCards(same, 0);
    EXPECT_STREQ(same[0].comment, L"first");
}

TEST(NamePlateList, APrefixMatchesOnlyWhereItFirstOccursAfterTheDeviceCode)
{
    const std::vector<CString> prefixes = {L"MC"};
    EXPECT_TRUE(KvNamePlatePrefixMatches(L"=A1MC3", prefixes, 3));
    EXPECT_FALSE(KvNamePlatePrefixMatches(L"=A1XMC3", prefixes, 3));
    // "MC" occurs earlier in the name: its first place counts, so no match.
    EXPECT_FALSE(KvNamePlatePrefixMatches(L"MC1MC3", prefixes, 3));
    EXPECT_FALSE(KvNamePlatePrefixMatches(L"=A1MC3", {}, 3));
}

TEST(NamePlateList, OneCardGivesATableOfTwoRowsAndAnOddPitchPutsTextsHalfDown)
{
    KvNamePlateSettings s;
    s.headings[0] = L"Device";
    s.headings[2] = L"Comment";
    s.headings[3] = L"Model";
    s.pitch = 51;
    CObList list;
    KvBuildNamePlateTable({{L"MC1", L"pump", L"P-20"}}, s, list);
    int lines = 0;
    std::vector<CText*> texts;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(list.GetNext(pos));
        if (e->m_nType == ENTITY_LINE)
            ++lines;
        if (auto* t = dynamic_cast<CText*>(e))
            texts.push_back(t);
    }
    // Rectangle (4 sides), two horizontal lines, two vertical lines.
    EXPECT_EQ(lines, 8);
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_DOUBLE_EQ(texts[0]->m_ptOrigin.x, 90.0);   // centred in 180
    EXPECT_DOUBLE_EQ(texts[0]->m_ptOrigin.y, -25.0);  // 51 >> 1
    EXPECT_DOUBLE_EQ(texts[3]->m_ptOrigin.x, 10.0);
    EXPECT_DOUBLE_EQ(texts[3]->m_ptOrigin.y, -25.0 - 51.0);
    for (POSITION pos = list.GetHeadPosition(); pos;)
        delete static_cast<CEntity*>(list.GetNext(pos));
}

TEST(NamePlateList, AColumnIsNeverNarrowerThanItsHeading)
{
    // The English headings at the default widths and text size: each
    // heading's box lies inside its column.
    KvNamePlateSettings s;
    s.headings[0] = L"Device name";
    s.headings[2] = L"Comment";
    s.headings[3] = L"Spec.";
    CObList list;
    KvBuildNamePlateTable({{L"MC1", L"pump", L"P-20"}}, s, list);
    std::vector<CText*> texts;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(list.GetNext(pos));
        if (auto* t = dynamic_cast<CText*>(e))
            texts.push_back(t);
    }
    ASSERT_EQ(texts.size(), 6u);
    double left = 0.0;
    for (int i = 0; i < 3; ++i) {
        CDoubleRect box;
        ASSERT_TRUE(texts[static_cast<size_t>(i)]->QuickBounds(box));
        // Centred in its column: the column runs from left to twice the
        // centre less left.
        const double right = 2 * texts[static_cast<size_t>(i)]->m_ptOrigin.x - left;
        EXPECT_GE(std::min(box.x1, box.x2), left) << i;
        EXPECT_LE(std::max(box.x1, box.x2), right) << i;
        left = right;
    }
    EXPECT_GT(2 * texts[0]->m_ptOrigin.x, 180.0);  // the device-name column was widened
    for (POSITION pos = list.GetHeadPosition(); pos;)
        delete static_cast<CEntity*>(list.GetNext(pos));
}

TEST(NamePlateList, TheTextFileIsUtf16WithTheNpHeadingFirstForDrafting)
{
    KvNamePlateSettings s;
    s.tab = 1;
    s.headings[0] = L"Device";
    s.headings[1] = L"NP";
    s.headings[2] = L"Comment";
    s.headings[3] = L"Model";
    const std::string bytes = KvNamePlateTextBytes({{L"N1", L"a,b", L"\x578B"}}, s);
    std::u16string expected = u"\xFEFFNP\tComment\tModel\r\nN1\ta,b\t\x578B\r\n";
    ASSERT_EQ(bytes.size(), expected.size() * 2);
    EXPECT_EQ(0, std::memcmp(bytes.data(), expected.data(), bytes.size()));
}
