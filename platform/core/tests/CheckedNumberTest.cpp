/*
 * Checks the conversion of doubles to integer types where a value outside the target's range is
 * refused and reported by the return value. One table drives int and unsigned side by side; the
 * second test takes the edges of the 64-bit, short and byte types, and rounding.
 */
#include "platform/core/CheckedNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Case {
    double value;
    bool fitsInt;
    int asInt;
    bool fitsUnsigned;
    unsigned asUnsigned;
};

TEST(CheckedNumberTest, TruncatesWhatFitsAndRefusesTheRest)
{
    // The range applies after the cut: 2147483647.9 fits int because it becomes 2147483647. Where
    // a fits flag is false, the number beside it is not compared.
    const Case cases[] = {
        {0.0, true, 0, true, 0u},
        {-0.9, true, 0, true, 0u},  // cut toward zero: -0 fits unsigned
        {-1.0, true, -1, false, 0u},
        {2.99, true, 2, true, 2u},
        {2147483647.0, true, 2147483647, true, 2147483647u},
        {2147483647.9, true, 2147483647, true, 2147483647u},
        {2147483648.0, false, 0, true, 2147483648u},
        {-2147483648.0, true, -2147483647 - 1, false, 0u},
        {-2147483648.5, true, -2147483647 - 1, false, 0u},
        {-2147483649.0, false, 0, false, 0u},
        {4294967295.5, false, 0, true, 4294967295u},
        {4294967296.0, false, 0, false, 0u},
        {1e300, false, 0, false, 0u},
        {-1e300, false, 0, false, 0u},
        {kNaN, false, 0, false, 0u},
        {kInf, false, 0, false, 0u},
        {-kInf, false, 0, false, 0u},
    };
    for (const Case& c : cases) {
        // No row expects 12345, so a write to the target on refusal would show.
        int i = 12345;
        unsigned u = 12345u;
        EXPECT_EQ(KvTruncate(c.value, i), c.fitsInt) << c.value;
        EXPECT_EQ(KvTruncate(c.value, u), c.fitsUnsigned) << c.value;
        if (c.fitsInt) {
            EXPECT_EQ(i, c.asInt) << c.value;
        } else {
            EXPECT_EQ(i, 12345) << "a refused value leaves the target alone: " << c.value;
        }
        if (c.fitsUnsigned) {
            EXPECT_EQ(u, c.asUnsigned) << c.value;
        }
    }
}

TEST(CheckedNumberTest, SixtyFourBitEdgesAndRounding)
{
    long long ll = 0;
    // The lowest value is -2^63, which a double holds exactly, so it must be accepted.
    EXPECT_TRUE(KvTruncate(-9223372036854775808.0, ll));
    EXPECT_EQ(ll, std::numeric_limits<long long>::min());
    EXPECT_FALSE(KvTruncate(9223372036854775808.0, ll));  // 2^63
    EXPECT_TRUE(KvTruncate(9223372036854774784.0, ll));   // the largest double below 2^63
    std::uint64_t u64 = 0;
    // This is 2^64. Doubles just below it are 2048 apart, so the next line uses the largest one
    // that fits.
    EXPECT_FALSE(KvTruncate(18446744073709551616.0, u64));
    EXPECT_TRUE(KvTruncate(18446744073709549568.0, u64));

    short s = 0;
    // Halves round away from zero: 32766.5 gives 32767, while 32767.5 would give 32768 and is
    // refused.
    EXPECT_TRUE(KvRound(32766.5, s));
    EXPECT_EQ(s, 32767);
    EXPECT_FALSE(KvRound(32767.5, s));
    EXPECT_TRUE(KvRound(-2.5, s));
    EXPECT_EQ(s, -3);
    EXPECT_FALSE(KvRound(kNaN, s));
    EXPECT_TRUE(KvFitsTruncated<unsigned char>(255.9));
    EXPECT_FALSE(KvFitsTruncated<unsigned char>(256.0));
}

}  // namespace
