#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/RecordList.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

// Two objects must never share (and twice release) one FAT copy.
static_assert(!std::is_copy_constructible_v<CDLL_FileRw>);
static_assert(!std::is_copy_assignable_v<CDLL_FileRw>);

TEST(DLL_FileRwTest, ANewListLeavesThePreviousOneToTheCaller)
{
    auto rw = std::make_unique<CDLL_FileRw>();
    rw->StartRecordList();
    rw->AppendRecord(NewRecord(kRecPenMove));
    rw->AppendRecord(NewRecord(kRecLine));
    entity* first = rw->RecordHead;
    const DWORD firstCount = rw->RecordCount;

    rw->StartRecordList();
    EXPECT_EQ(rw->RecordHead, nullptr);
    rw->AppendRecord(NewRecord(kRecText));
    entity* second = rw->RecordHead;
    EXPECT_EQ(rw->RecordCount, 1u);

    // The first list is intact and still linked as it was.
    EXPECT_EQ(firstCount, 2u);
    EXPECT_EQ(first->type, kRecPenMove);
    EXPECT_EQ(first->next->type, kRecLine);
    EXPECT_EQ(first->next->next, nullptr);

    // The object owns its FAT copy only: destroying it releases that and no
    // record, so both lists are still the caller's to release afterwards.
    rw->FatTable = new WORD[10000]{};
    rw->SpareBuffer = new BYTE[16];
    rw.reset();
    EXPECT_EQ(second->type, kRecText);
    FreeRecordList(first);
    FreeRecordList(second);
}
