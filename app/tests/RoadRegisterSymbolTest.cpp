// Register to Symbol file through the started program: a line picked on a
// drawing page goes, from the select command's context menu, into the
// page's symbol library as a new symbol, numbered and named by the user in
// Save Symbol; the library's window made for it saves and closes itself.

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "common/AppShell.h"
#include "document/DataContainer.h"
#include "document/DocumentAppState.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/AppSettingValues.h"
#include "symbols/SymbolLibraryIndex.h"
#include "symbols/tests/LibraryMaker.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace {

class AppRoadRegisterSymbol : public KvRoadProgramTest {
protected:
    int permissionBefore = 0;

    void SetUp() override
    {
        KvRoadProgramTest::SetUp();
        permissionBefore = TheDocumentAppState().libraryEditPermission;
    }
    void TearDown() override
    {
        CPDFuncManager::ClearSelection();
        KvRoadProgramTest::TearDown();
        TheDocumentAppState().libraryEditPermission = permissionBefore;
    }
    static void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            CScriptedUser::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadRegisterSymbol);

TEST_P(AppRoadRegisterSymbol, APickedLineBecomesANumberedSymbolOfThePagesLibrary)
{
    using namespace symbols_test;
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "register.pdn");
    KvRoadAddToPage(path, 1, {}, [](CPageInfo& info) { info.m_strSymbolLibrary = L"ROADREG"; });
    ASSERT_TRUE(StartProgram(path));
    TheDocumentAppState().libraryEditPermission = 1;
    CString folder = TheAppSettingValues().pathSymbol;
    if (folder.IsEmpty())
        folder = KvAppShell().GetProgramFolder();
    std::filesystem::create_directories(KvNativePath(folder));
    const CString library = folder + L"\\ROADREG.STL";
    ASSERT_TRUE(MakeLibrary(LibraryTag::Stl, library));
    ASSERT_NE(WriteSymbol(LibraryTag::Stl, library, 1, L"One"), 0);

    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* drawing = view->GetDocument();
    auto client = [&](CDoublePoint p) { return view->ScrolledToClient(view->WorldToDevice(p)); };
    // A click right after the page became active belongs to the activation.
    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(view);
    mouse.Click(client(CDoublePoint(600, 300)));
    Settle();
    ASSERT_NE(CPDFuncManager::GetSelectionList(), nullptr);
    ASSERT_EQ(CPDFuncManager::GetSelectionList()->GetCount(), 1);

    CScriptedUser user;
    CString caption;
    user.OnDialog(283, [&](CDialogDriver& d) {
        caption = d.Caption();
        d.SetText(1139, L"7");
        d.SetText(1140, L"Road lamp");
        d.Click(IDOK);
    });
    KvWaitUntilTheViewTakesClicks();
    user.QueuePopupMenuChoice(33645);
    mouse.Click(client(CDoublePoint(900, 300)), MK_RBUTTON);
    Settle();

    ASSERT_EQ(user.DialogsRun(), std::vector<UINT>{283u});
    CString saveSymbol;
    saveSymbol.LoadString(25061);
    EXPECT_EQ(caption, saveSymbol);
    KvSymbolNameMap names;
    ReadLibrarySymbolNames(library, false, names, nullptr);
    EXPECT_EQ(names[0], L"One");
    EXPECT_EQ(names[6], L"Road lamp");

    // The symbol is the picked line, start and end, in the library's units:
    // the page of 1/1 is drawn ten times the library's size, so its
    // entities are stored at a tenth.
    CObList list;
    CDLL_Rawfile rw(&list);
    SymbolHeader header{};
    SymHeader info{};
    UINT count = 0;
    ASSERT_NE(rw.SymDataRead(library, &header, 7, count, &info, 0), 0);
    bool start = false, end = false;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* e = static_cast<CEntity*>(list.GetNext(pos));
        auto at = [](const CDoublePoint& p, double x, double y) {
            return std::fabs(p.x - x) < 1e-6 && std::fabs(p.y - y) < 1e-6;
        };
        if (auto* pen = dynamic_cast<CMovePen*>(e); pen != nullptr && at(pen->m_Point, 30.0, 30.0))
            start = true;
        else if (auto* line = dynamic_cast<CLine*>(e); line != nullptr && at(line->m_Point, 90.0, 30.0))
            end = true;
    }
    FreeEntities(list);
    EXPECT_TRUE(start);
    EXPECT_TRUE(end);
    EXPECT_EQ(info.symbolNumber, 7);

    // The library's window saved and closed itself; the drawing is active
    // again, its page unchanged.
    EXPECT_EQ(ActiveView() != nullptr ? ActiveView()->GetDocument() : nullptr, drawing);
    EXPECT_EQ(Frame()->FindOpenDocument(library), nullptr);
    EXPECT_FALSE(drawing->GetPageData(1)->IsModified());
}
