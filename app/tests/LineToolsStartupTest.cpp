// Start-up registers the line-family drawing commands with the command
// manager; the main program still keeps command selection off.
#include "app/tests/AppTestSupport.h"
#include "commands/PDFuncManager.h"
#include "tools/PDLine2p.h"
#include "tools/PDRectSlant.h"

namespace {

class LineToolsAtStartup : public KvAppRunTest {};

TEST_F(LineToolsAtStartup, LineAndBoxGroupsAreRegistered)
{
    CPDFuncManager::RegisterDrawTool(1, nullptr);
    CPDFuncManager::RegisterDrawTool(2, nullptr);
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());

    // The main program's Commands menu selects nothing.
    EXPECT_EQ(CPDFuncManager::SetFuncType(nullptr, nullptr, 1), 0);
    EXPECT_EQ(CPDFuncManager::GetFuncType(), 0);

    // Where command selection is on, both groups make their commands.
    CPDFuncManager::SetCommandSelection(TRUE);
    CPDFuncManager::SetFuncType(nullptr, nullptr, 1);
    EXPECT_NE(dynamic_cast<CPDLine2p*>(CPDFuncManager::GetCurrentTool()), nullptr);
    CPDFuncManager::SetFuncType(nullptr, nullptr, 2);
    CPDFuncManager::SetFuncKind(nullptr, nullptr, 2);
    EXPECT_NE(dynamic_cast<CPDRectSlant*>(CPDFuncManager::GetCurrentTool()), nullptr);
    CPDFuncManager::Reset();

    Shutdown(app);
}

} // namespace
