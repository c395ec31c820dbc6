/*
 * Checks that a current command exists before any test set-up.
 */
#include <gtest/gtest.h>
#include "commands/PDFuncManager.h"
TEST(CommandsSmoke, SelectIsCurrent) { EXPECT_NE(CPDFuncManager::GetCurrentTool(), nullptr); }
