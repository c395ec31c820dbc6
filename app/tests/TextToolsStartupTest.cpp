// Start-up registers the text commands with the command manager as well.
#include "app/tests/AppTestSupport.h"
#include "commands/PDFuncManager.h"
#include "tools/PDTextArc.h"
#include "tools/PDTextYoko.h"

namespace {

class TextToolsAtStartup : public KvAppRunTest {};

TEST_F(TextToolsAtStartup, TextGroupIsRegistered)
{
    // Empties slot 4 first, so that the tools found below must come from InitInstance and not from
    // an earlier registration in the same process.
    CPDFuncManager::RegisterDrawTool(4, nullptr);
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());

    CPDFuncManager::SetCommandSelection(TRUE);
    CPDFuncManager::SetFuncType(nullptr, nullptr, 4);
    EXPECT_NE(dynamic_cast<CPDTextYoko*>(CPDFuncManager::GetCurrentTool()), nullptr);
    // The type alone gave CPDTextYoko; kind 4 within it switches the current tool to the arc with
    // its inner flag set.
    CPDFuncManager::SetFuncKind(nullptr, nullptr, 4);
    auto* arc = dynamic_cast<CPDTextArc*>(CPDFuncManager::GetCurrentTool());
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->m_bInner, 1);
    CPDFuncManager::Reset();

    Shutdown(app);
}

} // namespace
