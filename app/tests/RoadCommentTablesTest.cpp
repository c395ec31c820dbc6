// The frame's command 33369, which the comment-function editor sends: the
// active drawing writes its CTB and FTB comment tables beside its file from
// its cross references, in the started program.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/files/FileSystem.h"
#include "platform/testing/ScriptedUser.h"
#include "view/LentraxView.h"

#include <string>

namespace {

constexpr UINT kWriteCommentTables = 33369;

class AppRoadCommentTables : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;
};

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadCommentTables);

TEST_P(AppRoadCommentTables, TheActiveDrawingWritesItsTablesBesideItsFile)
{
    const CString path = dir.File("coils.PDW");
    auto* addressed = new CSymbol;
    addressed->m_ptOrigin = CDoublePoint(500, 500);
    addressed->m_nSymNo = 1;
    addressed->m_AttList.AddTail(new CSymAttText(L"*ds", L"K1"));
    addressed->m_AttList.AddTail(new CSymAttText(L"*fw", L"D100"));
    auto* plain = new CSymbol;
    plain->m_ptOrigin = CDoublePoint(500, 900);
    plain->m_nSymNo = 1;
    plain->m_AttList.AddTail(new CSymAttText(L"*ds", L"K2"));
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1", 1), {addressed, plain}}});
    ASSERT_TRUE(StartProgram(path));
    ASSERT_NE(ActiveView(), nullptr);
    const CString ctb = dir.File("coils.CTB");
    const CString ftb = dir.File("coils.FTB");
    ::DeleteFile(ctb);
    ::DeleteFile(ftb);

    Frame()->SendMessage(WM_COMMAND, kWriteCommentTables, 0);
    CScriptedUser::Pump();
    ASSERT_TRUE(PathFileExists(ctb));
    EXPECT_TRUE(PathFileExists(ftb));
    // The key column is the PLC address, or the device name without one.
    const std::string table = KvReadBytes(ctb);
    EXPECT_NE(table.find("D100\tK1\t"), std::string::npos) << table;
    EXPECT_NE(table.find("K2\t\t"), std::string::npos) << table;
    EXPECT_TRUE(user.MessageBoxes().empty());
}
