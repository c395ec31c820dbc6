// File > Drawing File Property on the open drawing and Settings > Drawing
// Setting on a closed drawing chosen in the project tree, in the started
// program: each dialog's change reaches the drawing file's header, and the
// project tree shows the new drawing name.
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "files/DrawingSettingDialogs.h"
#include "files/ProjectBar.h"
#include "files/tests/DrawingFixture.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "view/LentraxView.h"

namespace {

constexpr UINT kDrawingFileProperty = 33597;
constexpr UINT kDrawingSetting = 33403;
constexpr UINT kCreateDrawingDialog = 274;
constexpr int kDrawingNameEdit = 1020;

ZbnHeaderED PropertyFileHeader(const CString& path)
{
    CDLL_Rawfile reader;
    EXPECT_NE(reader.ZumenHeaderRead(path), 0);
    return reader.m_ZbnHeader;
}

class AppRoadDrawingProperty : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;

    CProjectBar& Bar() { return Frame()->Bars()->m_wndProjectBar; }
    CString ItemText(const CString& path)
    {
        HTREEITEM item = Bar().FindDrawingItem(Bar().GetRootTreeItem(), path);
        return item != nullptr ? Bar().m_wndTree.GetItemText(item) : CString();
    }
};

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadDrawingProperty);

TEST_P(AppRoadDrawingProperty, TheOpenDrawingsNameReachesItsFileAndTheTree)
{
    const CString path = dir.File("Plant.PDW");
    KvWriteTestDrawing(path, {{KvPageRecord(L"first", 1), {}}});
    ASSERT_TRUE(StartProgram(path));
    ASSERT_NE(ActiveView(), nullptr);
    CLentraxDoc* doc = ActiveView()->GetDocument();
    if (Bar().FindProjectEntry(path) == nullptr) {
        ASSERT_TRUE(Bar().AddToProjectBar(path, FALSE));
    }

    CString shownName;
    user.OnDialog(kCreateDrawingDialog, [&](CDialogDriver& d) {
        shownName = d.Text(1119);
        d.SetText(kDrawingNameEdit, L"Pump house");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kDrawingFileProperty));
    CScriptedUser::Pump();
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{kCreateDrawingDialog});
    EXPECT_EQ(shownName, L"Plant");
    EXPECT_EQ(ZbnText(doc->m_ZbnHeader.drawingName), L"Pump house");
    EXPECT_EQ(ZbnText(PropertyFileHeader(path).drawingName), L"Pump house");
    EXPECT_EQ(ItemText(path), L"Plant.PDW (Pump house)");
}

TEST_P(AppRoadDrawingProperty, TheSettingOfAClosedDrawingChosenInTheTreeIsWritten)
{
    const CString path = dir.File("Closed.PDW");
    KvWriteTestDrawing(path, {{KvPageRecord(L"first", 1), {}}});
    // Another drawing is open, so the menu bar is the drawing one.
    const CString open = dir.File("Open.PDW");
    KvWriteTestDrawing(open, {{KvPageRecord(L"only", 1), {}}});
    ASSERT_TRUE(StartProgram(open));
    ASSERT_TRUE(Bar().AddToProjectBar(path, FALSE));
    HTREEITEM item = Bar().FindDrawingItem(Bar().GetRootTreeItem(), path);
    ASSERT_NE(item, nullptr);
    Bar().m_wndTree.ClearSelection();
    Bar().m_wndTree.SelectItem(item);
    ASSERT_NE(PropertyFileHeader(path).dateForm, 7);

    // Whichever of the two "Drawing Setting" dialogs the file's family takes.
    const auto setDate = [](CDialogDriver& d) {
        d.Select(CCreateDrawingSettingDialog::IDC_DATE_FORM, 7);
        d.Click(IDOK);
    };
    user.OnDialog(451, setDate);
    user.OnDialog(691, setDate);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kDrawingSetting));
    CScriptedUser::Pump();
    ASSERT_EQ(user.DialogsRun().size(), 1u);
    EXPECT_EQ(PropertyFileHeader(path).dateForm, 7);
    EXPECT_TRUE(user.MessageBoxes().empty());
}
