// The folder chooser as File > New's drawing dialog opens it with its Refer
// button: it opens on the folder the Location box holds, so a name the user
// picks there lands inside that folder, and taking the folder it opened on
// leaves the location as it was.

#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "platform/core/files/Path.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"

#include <filesystem>
#include <string>

namespace {

constexpr UINT kRoadChooserFileNew = 57600;
constexpr UINT kRoadChooserKindDialog = 310;
constexpr int kRoadChooserDrawingKind = 1031;
constexpr UINT kRoadChooserDrawingDialog = 274;
constexpr int kRoadChooserLocation = 1118;
constexpr int kRoadChooserRefer = 1121;

class AppRoadFolderChooser : public KvRoadProgramTest {};

// The same folder whatever separators the text was written with.
std::filesystem::path RoadChooserFolder(const CString& text)
{
    return std::filesystem::weakly_canonical(std::filesystem::path(KvNativePath(text)));
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadFolderChooser);

TEST_P(AppRoadFolderChooser, ReferOpensOnTheLocationAndAPickedNameLandsInIt)
{
    KvScratchFolder dir;
    std::filesystem::create_directories(dir.Native("parts"));
    ASSERT_TRUE(StartProgram());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);

    CScriptedUser user;
    CString afterPick, afterTake, afterCancel;
    user.OnDialog(kRoadChooserKindDialog, [](CDialogDriver& d) {
        d.Check(kRoadChooserDrawingKind);
        d.Click(IDOK);
    });
    user.OnDialog(kRoadChooserDrawingDialog, [&](CDialogDriver& d) {
        d.SetText(kRoadChooserLocation, KvProgramPath(dir.path));
        // A name without a folder is taken inside the folder the chooser
        // shows, which is the one it was opened on.
        user.QueueFileDialogAnswer(CString(L"parts"));
        d.Click(kRoadChooserRefer);
        afterPick = d.Text(kRoadChooserLocation);
        // Taking the folder the chooser opened on changes nothing.
        user.QueueFileDialogAnswer(CString());
        d.Click(kRoadChooserRefer);
        afterTake = d.Text(kRoadChooserLocation);
        // Cancelling keeps the location.
        user.QueueFileDialogCancel();
        d.Click(kRoadChooserRefer);
        afterCancel = d.Text(kRoadChooserLocation);
        d.Click(IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, kRoadChooserFileNew, 0);
    CScriptedUser::Pump();

    ASSERT_FALSE(afterPick.IsEmpty()) << "the drawing dialog did not open";
    EXPECT_EQ(RoadChooserFolder(afterPick), RoadChooserFolder(dir.File("parts")))
        << CStringA(afterPick).GetString();
    EXPECT_EQ(RoadChooserFolder(afterTake), RoadChooserFolder(afterPick)) << CStringA(afterTake).GetString();
    EXPECT_EQ(afterCancel, afterTake);
}
