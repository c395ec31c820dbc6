// Tool > Search Common Wire # Device on a drawing with wires: the window
// lists every wire number of the drawing with the devices on it, narrows
// both levels by prefix without regard to case, and a double click on a
// device shows it on its page.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "app/tests/RoadWiredDrawing.h"
#include "document/LentraxDoc.h"
#include "exchange/SearchDeviceWireNbDialog.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"
#include "view/LentraxView.h"

#include <vector>

namespace road_wire_device_search {

constexpr UINT ID_ROAD_WIRE_DEVICE_SEARCH = 33388;

// The tree as lines: wire numbers flush left, their devices indented.
std::vector<CString> TreeLines(const CTreeCtrl& tree)
{
    std::vector<CString> lines;
    for (HTREEITEM wire = tree.GetRootItem(); wire != nullptr; wire = tree.GetNextSiblingItem(wire)) {
        lines.push_back(tree.GetItemText(wire));
        for (HTREEITEM device = tree.GetChildItem(wire); device != nullptr; device = tree.GetNextSiblingItem(device))
            lines.push_back(L"  " + tree.GetItemText(device));
    }
    return lines;
}

HTREEITEM FindChild(const CTreeCtrl& tree, const wchar_t* wireText, const wchar_t* deviceText)
{
    for (HTREEITEM wire = tree.GetRootItem(); wire != nullptr; wire = tree.GetNextSiblingItem(wire)) {
        if (tree.GetItemText(wire) != wireText)
            continue;
        for (HTREEITEM device = tree.GetChildItem(wire); device != nullptr; device = tree.GetNextSiblingItem(device))
            if (tree.GetItemText(device) == deviceText)
                return device;
    }
    return nullptr;
}

class AppRoadWireDeviceSearch : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadWireDeviceSearch);

TEST_P(AppRoadWireDeviceSearch, ListsWiresWithTheirDevicesFiltersAndShowsADevice)
{
    const CString path = KvRoadWiredDrawing(dir, "wired.pdn");
    ASSERT_TRUE(StartProgram(path));
    KvRoadUseWiredLibrary(dir);
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->m_nPage, 1);

    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_WIRE_DEVICE_SEARCH));
    CScriptedUser::Pump();
    auto* dialog = dynamic_cast<CSearchDeviceWireNbDialog*>(frame->GetToolDialog(CMainFrame::kSearchDeviceWireNb));
    ASSERT_NE(dialog, nullptr);
    CDialogDriver d(dialog);
    // Wire numbers and device names are typed without the input method.
    for (int id : {CSearchDeviceWireNbDialog::IDC_WIRE_FILTER, CSearchDeviceWireNbDialog::IDC_DEVICE_FILTER})
        EXPECT_EQ(ImmGetContext(dialog->GetDlgItem(id)->GetSafeHwnd()), nullptr) << id;
    CString noNumber;
    noNumber.LoadString(24618);

    struct Case {
        const wchar_t* wire;
        const wchar_t* device;
        std::vector<CString> lines;
    };
    const Case cases[] = {
        // Everything: wires without a number first, page 2's devices with
        // the page's device code in front.
        {L"", L"",
         {noNumber, L"  BX1", noNumber, L"  BY1", L"101", L"  PB1", L"  K1", L"  K1", L"  BX1", L"  BY1", L"102",
          L"  K1", L"  K2", L"201", L"  BS1", L"N", L"  K1", L"  K2", L"P", L"  PB1", L"  K1", L"  K1"}},
        // Prefixes without regard to case; a wire filter hides the unnumbered.
        {L"10", L"", {L"101", L"  PB1", L"  K1", L"  K1", L"  BX1", L"  BY1", L"102", L"  K1", L"  K2"}},
        {L"n", L"", {L"N", L"  K1", L"  K2"}},
        // Wires stay listed when the device filter leaves none of theirs.
        {L"", L"k2", {noNumber, noNumber, L"101", L"102", L"  K2", L"201", L"N", L"  K2", L"P"}},
        {L"2", L"b", {L"201", L"  BS1"}},
    };
    for (const Case& c : cases) {
        d.SetText(CSearchDeviceWireNbDialog::IDC_WIRE_FILTER, c.wire);
        d.SetText(CSearchDeviceWireNbDialog::IDC_DEVICE_FILTER, c.device);
        user.ClearMessageBoxes();
        d.Click(IDOK);
        EXPECT_TRUE(user.MessageBoxes().empty());
        EXPECT_EQ(TreeLines(dialog->m_Tree), c.lines) << CStringA(c.wire).GetString() << "/"
                                                      << CStringA(c.device).GetString();
    }

    // A double click on a device of page 2 shows it there with its mark.
    d.SetText(CSearchDeviceWireNbDialog::IDC_WIRE_FILTER, L"");
    d.SetText(CSearchDeviceWireNbDialog::IDC_DEVICE_FILTER, L"");
    d.Click(IDOK);
    const HTREEITEM device = FindChild(dialog->m_Tree, L"101", L"BX1");
    ASSERT_NE(device, nullptr);
    dialog->m_Tree.Expand(dialog->m_Tree.GetParentItem(device), TVE_EXPAND);
    dialog->m_Tree.EnsureVisible(device);
    CScriptedUser::Pump();
    CRect at;
    ASSERT_TRUE(dialog->m_Tree.GetItemRect(device, &at, TRUE));
    CScriptedMouse mouse(&dialog->m_Tree);
    mouse.DoubleClick(at.CenterPoint());
    CScriptedUser::Pump();
    CLentraxView* shown = ActiveView();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_nPage, 2);
    EXPECT_TRUE(shown->m_bLocationMark);
    EXPECT_EQ(shown->m_locationMarkPoint, CDoublePoint(1000, 2570));

    // A place out of sight, after the user zoomed in elsewhere on the page:
    // the drawing's jump zooms to it (JUMP/EXPAND is on), centres it and
    // marks it.
    const CDoubleRect elsewhere(2500, 100, 3100, 700);
    shown->ZoomToWorldRect(&elsewhere, FALSE, TRUE);
    CScriptedUser::Pump();
    const CDoublePoint s1Place(1000, 2370);
    ASSERT_FALSE(shown->IsPointInClient(s1Place));
    const HTREEITEM s1 = FindChild(dialog->m_Tree, L"201", L"BS1");
    ASSERT_NE(s1, nullptr);
    dialog->m_Tree.SelectItem(s1);
    dialog->JumpTo(s1);
    CScriptedUser::Pump();
    EXPECT_EQ(ActiveView(), shown);
    EXPECT_TRUE(shown->m_bLocationMark);
    EXPECT_EQ(shown->m_locationMarkPoint, s1Place);
    CRect client;
    shown->GetClientRect(&client);
    const CPoint s1At = shown->ScrolledToClient(shown->WorldToDevice(s1Place));
    EXPECT_NEAR(s1At.x, client.CenterPoint().x, client.Width() / 20);
    EXPECT_NEAR(s1At.y, client.CenterPoint().y, client.Height() / 20);

    // A wire-number row carries no place: nothing moves.
    const HTREEITEM wire = dialog->m_Tree.GetParentItem(device);
    dialog->m_Tree.SelectItem(wire);
    dialog->JumpTo(wire);
    CScriptedUser::Pump();
    EXPECT_EQ(ActiveView(), shown);

    d.Click(IDCANCEL);
    CScriptedUser::Pump();
    EXPECT_EQ(frame->GetToolDialog(CMainFrame::kSearchDeviceWireNb), nullptr);
}

}  // namespace road_wire_device_search
