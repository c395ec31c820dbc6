/*
 * Checks how much room taskbars take at the top and left of the screen, and when the last system
 * error is shown in a message box. The taskbar part works on plain rectangles and needs no real
 * desktop. The error part scripts the message box answer and reads back the caption and text.
 */
#include "common/TaskbarOffsets.h"

#include "platform/core/LastError.h"
#include "platform/core/ResourceTable.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

namespace {

TEST(TaskbarOffsets, PanelsCountOnlyAtTheTopOrLeftEdge)
{
    // Panels of this height or more are not taken for a top bar. The left bar also starts at y =
    // 0, but its 1080 is far above 500, so it adds to the left width only.
    const int limit = 1000 / 2;
    const struct {
        std::vector<CRect> panels;
        int top;
        int left;
    } cases[] = {
        {{CRect(0, 1040, 1920, 1080)}, 0, 0},                       // bottom
        {{CRect(0, 0, 1920, 40)}, 40, 0},                           // top
        {{CRect(0, 0, 60, 1080)}, 0, 60},                           // left
        {{CRect(1920, 0, 1980, 1080)}, 0, 0},                       // left edge of a second screen
        {{CRect(0, 0, 1920, 30), CRect(0, 30, 1920, 50)}, 50, 0},   // two stacked at the top
        {{}, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TopTaskbarHeightOf(c.panels, limit), c.top);
        EXPECT_EQ(LeftTaskbarWidthOf(c.panels), c.left);
    }
}

TEST(TaskbarOffsets, TheLastErrorIsShownOnlyWhenThereIsOne)
{
    // The caption comes from the program's string table in English.
    KvSetApplicationModule(L"KorvaneG");
    KvSetResourceLanguage(1033);
    CScriptedUser user;
    SetLastError(0);
    EXPECT_EQ(ShowLastErrorMessage(), 0);
    EXPECT_TRUE(user.MessageBoxes().empty());
    // The answer is queued before the error is set, so nothing runs between SetLastError and the
    // call that reads it.
    user.QueueMessageBoxAnswer(IDOK);
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ShowLastErrorMessage(), 1);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.MessageBoxes()[0].caption, CString(L"Error"));
    EXPECT_EQ(user.MessageBoxes()[0].text, KvFormatSystemMessage(ERROR_FILE_NOT_FOUND));
    // The language is global to the process, so it is put back for the tests that follow.
    KvSetResourceLanguage(0);
}

}  // namespace
