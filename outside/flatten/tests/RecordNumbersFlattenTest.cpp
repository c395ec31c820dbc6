// Circuit records whose whole numbers are kept as doubles in files: one that
// is no 32-bit whole number makes the conversion fail instead of guessing.
#include "fileformats/kvfile/RecordList.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/OR.h"
#include "outside/flatten/DataMemConv.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Converted {
    CObList list;
    int result = 0;
    ~Converted()
    {
        POSITION pos = list.GetHeadPosition();
        while (pos)
            delete static_cast<CEntity*>(list.GetNext(pos));
    }
};

void Convert(entity* record, Converted& out)
{
    record->layer = 1;
    CDataMemConv conv;
    out.result = conv.DataConv(&out.list, nullptr, nullptr, nullptr, record, 1);
    FreeRecordList(record);
}

TEST(RecordNumbersFlattenTest, CircuitNumbersOutsideThirtyTwoBitsFailTheConversion)
{
    const struct {
        const char* what;
        WORD type;
        std::function<void(entity*)> set;
        bool converts;
    } cases[] = {
        {"line, largest pattern", kRecPlacedItemA,
         [](entity* r) { static_cast<PlacedItemARecord*>(r)->value5 = 4294967295.0; }, true},
        {"line, pattern NaN", kRecPlacedItemA, [](entity* r) { static_cast<PlacedItemARecord*>(r)->value5 = kNaN; },
         false},
        {"line, pattern 1e300", kRecPlacedItemA,
         [](entity* r) { static_cast<PlacedItemARecord*>(r)->value5 = 1e300; }, false},
        {"line, cross state -1", kRecPlacedItemA,
         [](entity* r) { static_cast<PlacedItemARecord*>(r)->values2[0] = -1; }, false},
        {"line, cross state NaN", kRecPlacedItemA,
         [](entity* r) { static_cast<PlacedItemARecord*>(r)->values2[1] = kNaN; }, false},
        {"OR, pattern 2^32", kRecPlacedItemB,
         [](entity* r) { static_cast<PlacedItemBRecord*>(r)->values3[1] = 4294967296.0; }, false},
        {"OR, cross state 1e300", kRecPlacedItemB,
         [](entity* r) { static_cast<PlacedItemBRecord*>(r)->values2[0] = 1e300; }, false},
        {"OR, fractions cut", kRecPlacedItemB,
         [](entity* r) { static_cast<PlacedItemBRecord*>(r)->values3[0] = 12.9; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        entity* record = NewRecord(c.type);
        c.set(record);
        Converted out;
        Convert(record, out);
        EXPECT_EQ(out.result != 0, c.converts);
        if (c.converts) {
            ASSERT_EQ(out.list.GetCount(), 1);
        }
    }

    entity* record = NewRecord(kRecPlacedItemA);
    static_cast<PlacedItemARecord*>(record)->value5 = 4294967295.0;
    static_cast<PlacedItemARecord*>(record)->values2[1] = 3.7;
    Converted out;
    Convert(record, out);
    ASSERT_EQ(out.list.GetCount(), 1);
    const auto* line = static_cast<const CElecLine*>(out.list.GetHead());
    EXPECT_EQ(line->m_nPatternEnd, 4294967295u);
    EXPECT_EQ(line->m_nCrossStateEnd, 3u);
}

}  // namespace
