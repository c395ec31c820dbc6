// Links the lower layers call up through, answered by the started program
// itself rather than by a test's fake: Extend Data Area on a closed drawing of
// the project tree grows its file, a format the clip conversion rewrote
// leaves the program's format cache, and a page copied out of a closed
// drawing gets its symbols' connection points.
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "app/tests/RoadWiredDrawing.h"
#include "document/DataContainer.h"
#include "files/ClipFileConversion.h"
#include "files/FramePageServices.h"
#include "files/ProjectBar.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/testing/ScriptedUser.h"
#include "symbols/SymbolCache.h"

#include <memory>

namespace {

constexpr UINT kExtendDataArea = 33649;

ZbnHeaderED HeaderOf(const CString& path)
{
    CDLL_Rawfile raw;
    EXPECT_TRUE(raw.ZumenHeaderRead(path));
    return raw.m_ZbnHeader;
}

class AppRoadLinkTwins : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;

    // The drawing listed in the project tree and chosen there, closed.
    void ChooseInProjectTree(const CString& path)
    {
        CProjectBar& bar = Frame()->Bars()->m_wndProjectBar;
        if (bar.FindDrawingItem(bar.GetRootTreeItem(), path) == nullptr) {
            ASSERT_TRUE(bar.AddToProjectBar(path, TRUE));
        }
        HTREEITEM drawing = bar.FindDrawingItem(bar.GetRootTreeItem(), path);
        ASSERT_NE(drawing, nullptr);
        bar.m_wndTree.ClearSelection();
        bar.m_wndTree.SelectItem(drawing);
    }
};

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadLinkTwins);

TEST_P(AppRoadLinkTwins, ExtendDataAreaGrowsTheClosedDrawingOfTheTree)
{
    std::vector<KvTestPage> pages;
    for (const wchar_t* name : {L"P1", L"P2"})
        pages.push_back({KvPageRecord(name, 0), {}});
    const CString path = dir.File("grow.PDW");
    KvWriteTestDrawing(path, std::move(pages));
    const int before = HeaderOf(path).clusterSize;
    ASSERT_TRUE(StartProgram());
    ChooseInProjectTree(path);

    // The command has no menu item: the user reaches it through a shortcut
    // key or a user-bar button, which send it to the frame.
    const auto extend = [&] { Frame()->SendMessage(WM_COMMAND, kExtendDataArea, 0); };
    // No: the file stays as it was.
    const std::string unchanged = KvReadBytes(path);
    user.QueueMessageBoxAnswer(IDNO);
    extend();
    CScriptedUser::Pump();
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.MessageBoxes()[0].text.Left(path.GetLength()), path);
    EXPECT_EQ(KvReadBytes(path), unchanged);

    // Yes: the data area is larger, the pages are there, the old file kept.
    user.QueueMessageBoxAnswer(IDYES);
    user.QueueMessageBoxAnswer(IDOK);
    extend();
    CScriptedUser::Pump();
    EXPECT_EQ(user.PendingMessageBoxAnswers(), 0u);
    EXPECT_EQ(HeaderOf(path).clusterSize, before + 2048);
    EXPECT_EQ(KvReadFilePage(path, 2, [](CEntity*) {}).m_strPageName, L"P2");
    EXPECT_TRUE(PathFileExists(dir.File("grow.$$$")));
}

TEST_P(AppRoadLinkTwins, AFormatTheClipConversionRewroteLeavesTheFormatCache)
{
    const KvRoadDrawingFiles files =
        KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "road.pdn", dir.File(""), dir.File(""));
    ASSERT_TRUE(StartProgram(files.drawing));
    CSymbolCache& cache = program->SymbolCache();
    // The drawing's format, in the cache once its page is shown.
    const CString format = files.format;
    ASSERT_TRUE(cache.LoadFormat(format));
    ASSERT_NE(cache.FindCachedFormat(format), nullptr);
    // The conversion reports the path it wrote through the program's host.
    ClipConversionHost().RemoveCachedFormat(format);
    EXPECT_EQ(cache.FindCachedFormat(format), nullptr);
}

TEST_P(AppRoadLinkTwins, APageCopiedOutOfAClosedDrawingHasItsSymbolsConnected)
{
    KvRoadUseWiredLibrary(dir);
    const CString path = KvRoadWiredDrawing(dir, "wired.PDN");
    // Another drawing of the family is open; the wired one stays closed.
    ASSERT_TRUE(StartProgram(KvRoadWiredDrawing(dir, "open.PDN")));
    ASSERT_NE(ActiveView(), nullptr);
    KvRoadUseWiredLibrary(dir);
    program->SymbolCache().m_strSymbolFolder = TheAppSettingValues().pathSymbol;
    std::unique_ptr<CDataContainer> copy(reinterpret_cast<CDataContainer*>(
        Frame()->SendMessage(FM_COPYPAGEDATA, reinterpret_cast<WPARAM>(static_cast<const wchar_t*>(path)), 1)));
    ASSERT_NE(copy, nullptr);
    int symbols = 0, connected = 0;
    for (POSITION pos = copy->m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* symbol = dynamic_cast<CSymbol*>(copy->m_pList->GetNext(pos));
        if (symbol == nullptr)
            continue;
        ++symbols;
        connected += symbol->m_ConnectList.IsEmpty() ? 0 : 1;
    }
    ASSERT_GT(symbols, 0);
    EXPECT_EQ(connected, symbols);
}
