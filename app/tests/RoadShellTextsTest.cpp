// Texts of the frame as the user reads them in the started program: the
// Window menu, the tips of tool-bar buttons, the context menus of the
// project tree and the symbol bar and the missing-workspace notice, in the
// language of the run.
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"
#include "document/FileInfomation.h"
#include "files/ProjectBar.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/testing/ShownTexts.h"
#include "platform/win/ToolTipCtrl.h"

#include <vector>

namespace {

class AppRoadShellTexts : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;

    bool English() const { return RoadLanguage() == 1033; }

    // The tip shown while the pointer rests on the bar's button.
    static CString TipOverButton(CToolBar& bar, UINT command)
    {
        const int index = bar.CommandToIndex(command);
        EXPECT_GE(index, 0) << command;
        if (index < 0)
            return {};
        CRect rect;
        bar.GetItemRect(index, &rect);
        CScriptedMouse mouse(&bar);
        mouse.Move(CPoint(rect.left + 1, rect.top + 1));
        mouse.Move(rect.CenterPoint());
        CScriptedUser::Pump();
        CToolTipCtrl* tip = bar.GetToolTips();
        EXPECT_NE(tip, nullptr) << command;
        if (tip == nullptr)
            return {};
        EXPECT_TRUE(::IsWindowVisible(tip->GetSafeHwnd())) << command;
        const CString text = CDialogDriver::ShownText(tip->GetSafeHwnd());
        mouse.Move(CPoint(-5, -5));
        CScriptedUser::Pump();
        return text;
    }
    // The texts of the popup menu a right click at p in the window brings.
    std::vector<CString> MenuOnRightClick(CWnd* window, CPoint p)
    {
        user.ClearPopupMenus();
        user.QueuePopupMenuChoice(0);
        CScriptedMouse(window).Click(p, MK_RBUTTON);
        CScriptedUser::Pump();
        std::vector<CString> texts;
        if (!user.PopupMenus().empty())
            for (const auto& item : user.PopupMenus().back().items)
                if (item.id != 0)
                    texts.push_back(item.text);
        return texts;
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadShellTexts);

TEST_P(AppRoadShellTexts, MenusTipsAndContextMenusReadAsWritten)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "texts.pdn");
    ASSERT_TRUE(StartProgram(path));
    ASSERT_NE(ActiveView(), nullptr);
    CMainFrameBars* bars = Frame()->Bars();
    ASSERT_NE(bars, nullptr);

    // The Window menu's always-in-front item, with its mnemonic in Japanese.
    wchar_t item[128] = {};
    ::GetMenuString(::GetMenu(Frame()->GetSafeHwnd()), 33276, item, 128, MF_BYCOMMAND);
    EXPECT_EQ(CString(item), English() ? L"Window Always Front" : L"このウインドウを常に前面に表示(&T)");

    // The tips of New on the main bar and of the drawing-information
    // defaults on the format command bar (shown as a format's window shows it).
    EXPECT_EQ(TipOverButton(bars->m_wndMainBar, 57600), English() ? L"New Creation" : L"新規作成");
    Frame()->ShowControlBar(&bars->m_wndFormatCommandBar, TRUE, FALSE);
    CScriptedUser::Pump();
    ASSERT_TRUE(bars->m_wndFormatCommandBar.IsWindowVisible());
    EXPECT_EQ(TipOverButton(bars->m_wndFormatCommandBar, 33151),
              English() ? L"Drawing Information Default Setting" : L"図番付随情報のデフォルト・セット");

    // The project tree: the root offers to exclude all, a drawing to
    // exclude itself.
    CProjectBar& project = bars->m_wndProjectBar;
    project.AddToProjectBar(path, FALSE);
    HTREEITEM root = project.GetRootTreeItem();
    project.ExpandItem(root, TVE_EXPAND);
    HTREEITEM drawing = project.FindDrawingItem(root, path);
    ASSERT_NE(drawing, nullptr);
    const auto labelMiddle = [&](HTREEITEM at) {
        CRect r;
        project.m_wndTree.GetItemRect(at, &r, TRUE);
        return r.CenterPoint();
    };
    project.m_wndTree.ClearSelection();
    EXPECT_EQ(MenuOnRightClick(&project.m_wndTree, labelMiddle(root)),
              (std::vector<CString>{English() ? L"Exclude All from Workspace (&R)"
                                              : L"ワークスペースよりすべてを除外する(&R)"}));
    project.m_wndTree.ClearSelection();
    EXPECT_EQ(MenuOnRightClick(&project.m_wndTree, labelMiddle(drawing)),
              (std::vector<CString>{English() ? L"Exclude from Workspace (&C)" : L"ワークスペースより除外する(&C)"}));

    // A workspace gone since the last run: clicking it offers to exclude it,
    // and the offer taken, it leaves the bar.
    CFileInfomation* gone = project.AddMissingWorkspace(dir.File("gone.MPW"));
    ASSERT_NE(gone, nullptr);
    HTREEITEM goneItem = nullptr;
    for (HTREEITEM at = project.m_wndTree.GetChildItem(root); at != nullptr;
         at = project.m_wndTree.GetNextSiblingItem(at))
        if (project.GetItemEntry(at) == gone)
            goneItem = at;
    ASSERT_NE(goneItem, nullptr);
    CString exclude;
    user.OnDialog(723, [&](CDialogDriver& d) {
        exclude = d.Text(2389);
        for (const std::string& fault : KvCheckShownTexts(d.Dialog()->GetSafeHwnd()).faults)
            ADD_FAILURE() << fault;
        d.Click(2389);
    });
    project.m_wndTree.ClearSelection();
    CScriptedMouse(&project.m_wndTree).Click(labelMiddle(goneItem));
    CScriptedUser::Pump();
    EXPECT_EQ(exclude, English() ? L"Exclude from workspace" : L"ワークスペースより除外する");
    EXPECT_EQ(project.FindProjectEntry(dir.File("gone.MPW")), nullptr);

    // The symbol bar's own menu: docking, then hide.
    CSymbolBar& symbols = bars->m_wndSymbolBar;
    if (symbols.IsWindowVisible()) {
        const std::vector<CString> texts = MenuOnRightClick(&symbols, CPoint(3, 3));
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], English() ? L"Unite" : L"ドッキング");
    } else {
        ADD_FAILURE() << "the symbol bar is hidden";
    }
}
