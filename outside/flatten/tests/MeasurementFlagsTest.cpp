// A dimension's isometric flag and direction and its per-end terminator
// kinds are held by the entity itself: read into it and written from it,
// with no record kept beside it.
#include "outside/flatten/DataMemConv.h"

#include "fileformats/kvfile/RecordList.h"
#include "outside/entcore/Measurement.h"
#include "outside/flatten/tests/RecordChain.h"

#include <gtest/gtest.h>

TEST(MeasurementFlags, IsometricAndPerEndKindsLiveInTheEntity)
{
    RecordChain page;
    auto* d = page.Add<DimensionRecord>(kRecDimension, 1);
    d->kind = 0;
    d->isometric = 1;
    d->isoFlip = 1;
    d->endFlag1 = -1;
    d->endFlag2 = 1;
    const double points[6] = {0, 0, 0, 100, 50, 50};
    d->points = new double[6];
    std::copy(points, points + 6, d->points);
    d->pointCount = 3;
    d->text = static_cast<TextRecord*>(NewRecord(kRecText));
    CObList list;
    CDataMemConv conv;
    ASSERT_EQ(conv.DataConv(&list, nullptr, nullptr, nullptr, page.head, page.count), 1);
    ASSERT_EQ(list.GetCount(), 1);
    auto* m = static_cast<CMeasurement*>(list.GetHead());
    EXPECT_EQ(m->m_bIsometric, 1);
    EXPECT_EQ(m->m_nIsoDirection, 1);
    EXPECT_EQ(m->m_bOuterArrow1, -1);
    EXPECT_EQ(m->m_bOuterArrow2, 1);
    // Written from the entity alone.
    m->m_pSource.reset();
    m->m_nIsoDirection = 0;
    UINT count = 0;
    entity* head = conv.DataStructConvert(&list, nullptr, nullptr, nullptr, count, 1, L"", 0);
    ASSERT_NE(head, nullptr);
    ASSERT_EQ(head->type, kRecDimension);
    const auto* back = static_cast<const DimensionRecord*>(head);
    EXPECT_EQ(back->isometric, 1);
    EXPECT_EQ(back->isoFlip, 0);
    EXPECT_EQ(back->endFlag1, -1);
    EXPECT_EQ(back->endFlag2, 1);
    conv.FreeStructMemory(head, count);
    delete m;
}
