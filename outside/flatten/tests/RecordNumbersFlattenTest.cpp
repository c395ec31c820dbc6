// Circuit records whose whole numbers are kept as doubles in files.
#include "fileformats/kvfile/RecordList.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/OR.h"
#include "outside/flatten/DataMemConv.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Owns the entities of one conversion and keeps its result, so both can be checked after Convert
// has returned.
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

// Takes over the record and frees it before returning, so callers must not touch it afterwards and
// can look only at the entities in out.
void Convert(entity* record, Converted& out)
{
    record->layer = 1;
    CDataMemConv conv;
    out.result = conv.DataConv(&out.list, nullptr, nullptr, nullptr, record, 1);
    FreeRecordList(record);
}

// Every circuit record converts: a number outside 32 bits is read by the
// file library's rule rather than costing the page.
TEST(RecordNumbersFlattenTest, CircuitNumbersOutsideThirtyTwoBitsAreReadByTheRule)
{
    entity* record = NewRecord(kRecPlacedItemA);
    auto* a = static_cast<PlacedItemARecord*>(record);
    a->value5 = kNaN;
    a->values2[0] = -2.5;
    a->values2[1] = 3.7;
    Converted line;
    Convert(record, line);
    EXPECT_NE(line.result, 0);
    ASSERT_EQ(line.list.GetCount(), 1);
    const auto* l = static_cast<const CElecLine*>(line.list.GetHead());
    // NaN has no whole part and reads as 0.
    EXPECT_EQ(l->m_nPatternEnd, 0u);
    // The fraction is dropped towards zero, so -2.5 becomes -2, which wraps in 32 bits to
    // 4294967296 - 2 = 4294967294.
    EXPECT_EQ(l->m_nCrossStateStart, 4294967294u);
    EXPECT_EQ(l->m_nCrossStateEnd, 3u);

    record = NewRecord(kRecPlacedItemB);
    auto* b = static_cast<PlacedItemBRecord*>(record);
    b->values2[0] = 1e300;
    b->values3[0] = 12.9;
    b->values3[1] = 4294967296.0 + 7;
    Converted orBranch;
    Convert(record, orBranch);
    EXPECT_NE(orBranch.result, 0);
    ASSERT_EQ(orBranch.list.GetCount(), 1);
    const auto* o = static_cast<const COR*>(orBranch.list.GetHead());
    // 1e300 lies far beyond 32 bits and reads as 0.
    EXPECT_EQ(o->m_nCrossStateStart, 0u);
    EXPECT_EQ(o->m_nPattern[0], 12u);
    // Only the low 32 bits remain: 4294967296 + 7 gives 7.
    EXPECT_EQ(o->m_nPattern[1], 7u);
}

}  // namespace
