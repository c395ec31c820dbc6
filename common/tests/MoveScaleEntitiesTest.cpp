/*
 * Tests that moving and scaling a list reaches each entity in it, using a circle and a text as
 * samples.
 */
#include "common/EntityListHelper.h"
#include "common/EntityListUtil.h"

#include "outside/entcore/Circle.h"
#include "outside/entcore/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(MoveScaleEntities, EveryEntityMovesOrScalesAboutTheOrigin)
{
    CObList list;
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(100, 50);
    circle->m_dRadius = circle->m_dRadius2 = 10;
    auto* text = new CText;
    text->m_ptOrigin = CDoublePoint(-20, 30);
    list.AddTail(circle);
    list.AddTail(text);

    MoveEntities(&list, 5, -7);
    EXPECT_DOUBLE_EQ(circle->m_ptCenter.x, 105);
    EXPECT_DOUBLE_EQ(circle->m_ptCenter.y, 43);
    EXPECT_DOUBLE_EQ(text->m_ptOrigin.x, -15);
    EXPECT_DOUBLE_EQ(text->m_ptOrigin.y, 23);

    ScaleEntities(&list, 1.0);
    EXPECT_DOUBLE_EQ(circle->m_ptCenter.x, 105);
    // Positions scale about the origin and not about each entity's own centre: 105 becomes 210,
    // and the radius doubles as well.
    ScaleEntities(&list, 2.0);
    EXPECT_DOUBLE_EQ(circle->m_ptCenter.x, 210);
    EXPECT_DOUBLE_EQ(circle->m_dRadius, 20);
    EXPECT_DOUBLE_EQ(text->m_ptOrigin.y, 46);
    // A null list is accepted and ignored.
    MoveEntities(nullptr, 1, 1);
    // The list holds plain pointers and does not delete them, so the entities are freed here.
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

}  // namespace
