// The road of the notices between running programs of the family: another
// program of the same user, on the per-user channel the started program
// listens on, asks it to open a drawing, tells it a drawing of its project
// was rewritten, and hears from it when the program saves a drawing of its
// project. The other program is played by a channel of the test's own.
#include "app/AppFrameLink.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/ProgramRelay.h"
#include "app/RelayChannel.h"
#include "app/tests/RoadSupport.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "files/ProjectBar.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/Line.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "view/LentraxView.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace road_program_relay {

// A companion program: answers the identification query with a peer value
// and keeps the paths it is told were rewritten.
class KvRelayCompanion {
public:
    explicit KvRelayCompanion(const std::string& folder) : m_channel(L"KorvaneEdit", folder) {}
    bool Start()
    {
        return m_channel.Start([this](UINT message, const BYTE* block) -> LRESULT {
            if (message == KV_RELAY_QUERY)
                return kRelayPeerIds[0];
            if (message == KV_RELAY_REWRITTEN_PEER) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_rewritten.push_back(KvReadRelayBlock(block));
            }
            return 0;
        });
    }
    // The one running KorvaneG the channel finds.
    CString Program()
    {
        const std::vector<CString> programs = m_channel.ListPrograms();
        for (const CString& name : programs)
            if (name.Left(9) == L"KorvaneG-")
                return name;
        return CString();
    }
    bool Tell(UINT message, const CString& path)
    {
        BYTE block[kRelayBlockBytes];
        if (!KvFillRelayBlock(path, block))
            return false;
        LRESULT answer = -1;
        return m_channel.Send(Program(), message, block, answer) && answer == 0;
    }
    std::vector<CString> Rewritten()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_rewritten;
    }

private:
    CRelayChannel m_channel;
    std::mutex m_mutex;
    std::vector<CString> m_rewritten;
};

class AppRoadProgramRelay : public KvRoadProgramTest {
protected:
    KvScratchFolder dir;

    // The relay folder of this test's run, where the started program listens.
    std::string RelayFolder() const { return runtime.Native("korvane"); }
    CProjectBar& ProjectBar() { return Frame()->Bars()->m_wndProjectBar; }
    // Pumps until the condition holds or two seconds passed; a request from
    // the channel reaches the frame as a posted message.
    template <class Condition>
    bool PumpUntil(Condition done)
    {
        for (int i = 0; i < 400 && !done(); ++i) {
            CScriptedUser::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    CLentraxView* ViewOf(const CString& path)
    {
        CLentraxView* view = ActiveView();
        return view != nullptr && view->GetDocument()->GetPathName().CompareNoCase(path) == 0 ? view : nullptr;
    }
};

} // namespace road_program_relay

using road_program_relay::AppRoadProgramRelay;
using road_program_relay::KvRelayCompanion;

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadProgramRelay);

TEST_P(AppRoadProgramRelay, AnOpenRequestFromAnotherProgramOpensTheDrawingAtItsFirstPage)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "asked.pdn");
    ASSERT_TRUE(StartProgram());
    KvRelayCompanion companion(RelayFolder());
    ASSERT_TRUE(companion.Start());
    ASSERT_FALSE(companion.Program().IsEmpty()) << "the started program does not listen on the user's channel";

    // A path that is no drawing opens nothing.
    const CString text = dir.File("notes.pdn");
    KvWriteTestBytes(dir.Native("notes.pdn"), std::string(300, 'x'));
    ASSERT_TRUE(companion.Tell(KV_RELAY_OPEN, text));
    CScriptedUser::Pump();
    EXPECT_EQ(ActiveView(), nullptr);

    ASSERT_TRUE(companion.Tell(KV_RELAY_OPEN, path));
    ASSERT_TRUE(PumpUntil([&] { return ViewOf(path) != nullptr; })) << "the drawing did not open";
    CLentraxView* view = ViewOf(path);
    ASSERT_NE(view->m_pPage, nullptr);
    EXPECT_EQ(view->m_pPage->m_nPageNo, 1);
    // Page 1's marker line is on the screen; page 2's is not.
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 300)));
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(600, 600)));
}

TEST_P(AppRoadProgramRelay, AProjectDrawingAnotherProgramRewroteListsItsPagesAgain)
{
    const CString path = dir.File("shared.PDW");
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1", 0), {}}, KvTestPage{KvPageRecord(L"P2", 0), {}}});
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(ProjectBar().AddToProjectBar(path, FALSE));
    HTREEITEM drawing = ProjectBar().FindDrawingItem(ProjectBar().GetRootTreeItem(), path);
    ASSERT_NE(drawing, nullptr);
    ASSERT_EQ(ProjectBar().CountChildItems(drawing), 2);
    KvRelayCompanion companion(RelayFolder());
    ASSERT_TRUE(companion.Start());

    // The other program wrote a third page.
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1", 0), {}}, KvTestPage{KvPageRecord(L"P2", 0), {}},
                              KvTestPage{KvPageRecord(L"P3", 0), {}}});
    ASSERT_TRUE(companion.Tell(KV_RELAY_REWRITTEN_PEER, path));
    EXPECT_TRUE(PumpUntil([&] {
        HTREEITEM item = ProjectBar().FindDrawingItem(ProjectBar().GetRootTreeItem(), path);
        return item != nullptr && ProjectBar().CountChildItems(item) == 3;
    })) << "the project tree kept the old page list";
}

TEST_P(AppRoadProgramRelay, SavingADrawingOfTheProjectTellsTheOtherPrograms)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "listed.pdn");
    ASSERT_TRUE(StartProgram(path));
    KvRelayCompanion companion(RelayFolder());
    ASSERT_TRUE(companion.Start());
    // The program lists the drawing it opened in its project tree.
    ASSERT_NE(ProjectBar().FindProjectEntry(path), nullptr);
    CLentraxView* view = ViewOf(path);
    ASSERT_NE(view, nullptr);
    CScriptedUser::Pump();
    EXPECT_TRUE(companion.Rewritten().empty()) << "opening the drawing announced a rewrite";

    // A line drawn on the page, then File > Save.
    view->GetDocument()->AddEntity(view->m_pPage->m_nPageNo, new CLine(CDoublePoint(400, 1000)), TRUE, FALSE);
    ASSERT_TRUE(view->m_pPage->IsModified());
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_FILE_SAVE));
    CScriptedUser::Pump();
    EXPECT_FALSE(view->m_pPage->IsModified());
    EXPECT_EQ(companion.Rewritten(), std::vector<CString>{path});
}
