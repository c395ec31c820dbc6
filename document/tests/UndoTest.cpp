// One undo step: what it records and what it deletes.

#include "document/Undo.h"
#include "document/tests/PageFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(Undo, AnEntityAddedAndRemovedWithinTheStepLeavesNoTraceAndIsDeletedWithTheRecord)
{
    g_deletedTexts = 0;
    auto* added = new CCountedText;
    auto* kept = new CCountedText;
    {
        CUndo record;
        record.AddAdded(added);
        record.AddAdded(kept);
        EXPECT_EQ(record.AddRemoved(added), nullptr);
        EXPECT_EQ(record.FindAdded(added), nullptr);
        EXPECT_EQ(record.m_AddedList.GetCount(), 1);
        EXPECT_TRUE(record.m_RemovedList.IsEmpty());
        EXPECT_EQ(g_deletedTexts, 0);  // the caller may still look at it
    }
    // The dropped one is nowhere else, so the record deleted it; the added
    // one belongs to the page.
    EXPECT_EQ(g_deletedTexts, 1);
    delete kept;
}

TEST(Undo, TheRecordOwnsWhatItRemovedButNotWhatItAdded)
{
    g_deletedTexts = 0;
    auto* pageEntity = new CCountedText;
    {
        CUndo record;
        record.AddAdded(pageEntity);
        POSITION pos = record.AddRemoved(new CCountedText);
        ASSERT_NE(pos, nullptr);
        record.AddRemoved(new CCountedText);
        EXPECT_EQ(record.m_RemovedList.GetHeadPosition(), pos);
    }
    EXPECT_EQ(g_deletedTexts, 2);
    delete pageEntity;
}

TEST(Undo, FindAndTakeBackAnAddedEntity)
{
    CText a, b;
    CUndo record;
    record.AddAdded(&a);
    EXPECT_NE(record.FindAdded(&a), nullptr);
    EXPECT_EQ(record.FindAdded(&b), nullptr);
    EXPECT_FALSE(record.RemoveAdded(&b));
    EXPECT_TRUE(record.RemoveAdded(&a));
    EXPECT_EQ(record.FindAdded(&a), nullptr);
    EXPECT_TRUE(record.m_AddedList.IsEmpty());
}

}  // namespace
