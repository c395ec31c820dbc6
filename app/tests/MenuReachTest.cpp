// Every command within the user's reach: the started program's menus 751,
// 752 and (in English) 539 walked item by item in both languages, each item
// answered by the program and carrying its prompt; every command the frame,
// the view, the document and the application handle has an item or is on
// the short list of commands that are not menu commands.
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "platform/afx/AfxRes.h"
#include "platform/core/CodePage.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/afx/ToolBar.h"
#include "platform/win/ToolTipCtrl.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class AppMenuReach : public KvRoadTest {};

// The command ids a target's message map (and its bases') answers on the
// WM_COMMAND channel.
void CollectCommands(const CCmdTarget* target, std::set<UINT>& ids)
{
    for (const AFX_MSGMAP* map = target->GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e)
            if (e->nMessage == WM_COMMAND && e->nCode == CN_COMMAND && e->nID != 0)
                for (UINT id = e->nID; id <= e->nLastID && id - e->nID < 200; ++id)
                    ids.insert(id);
    }
}

struct MenuItem {
    UINT id = 0;
    std::wstring path;
};

void WalkMenu(HMENU menu, const std::wstring& prefix, std::vector<MenuItem>& items)
{
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        ::GetMenuString(menu, i, text, 255, MF_BYPOSITION);
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            WalkMenu(sub, prefix + text + L" > ", items);
            continue;
        }
        const UINT id = ::GetMenuItemID(menu, i);
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;  // a separator
        items.push_back({id, prefix + text});
    }
}

// The commands the program handles that no menu bar holds: the bars' own
// buttons and controls (drawing groups, page bar, snap and style buttons), the
// context menus of the view, the project tree and the docking bars, keys and
// internal commands the program sends itself (tool windows closing, relays,
// view notices), and the few commands that have no action here.
constexpr std::pair<UINT, UINT> kNotOnTheMenuBar[] = {
    {32768, 32769}, {33170, 33170}, {33280, 33280}, {32775, 32778}, {32793, 32796}, {32798, 32800}, {32810, 32810}, {32815, 32817}, {32819, 32819}, {32821, 32821}, {32829, 32829},
    {32870, 32871}, {32876, 32876}, {32885, 32887}, {32889, 32892}, {32894, 32896}, {32899, 32899}, {32905, 32905},
    {32907, 32909}, {32920, 32920}, {32930, 32930}, {32940, 32942}, {32953, 32953}, {32957, 32958}, {32966, 32966},
    {32969, 32970}, {32972, 32972}, {32979, 32979}, {32981, 32981}, {32985, 32987}, {32998, 32998}, {33001, 33002},
    {33004, 33004},
    {33011, 33013}, {33023, 33024}, {33033, 33045}, {33049, 33049}, {33055, 33055}, {33084, 33084}, {33089, 33089},
    {33094, 33095}, {33100, 33101}, {33103, 33104}, {33115, 33115}, {33118, 33120}, {33128, 33128}, {33132, 33135},
    {33144, 33149}, {33153, 33153}, {33156, 33156}, {33166, 33166}, {33171, 33171}, {33174, 33174},
    {33176, 33177}, {33186, 33189}, {33197, 33198}, {33203, 33203}, {33221, 33221}, {33225, 33227}, {33246, 33246},
    {33252, 33252}, {33269, 33271}, {33274, 33274}, {33277, 33277}, {33281, 33282}, {33287, 33288}, {33292, 33293},
    {33295, 33297}, {33310, 33311}, {33316, 33316}, {33319, 33319}, {33321, 33322}, {33343, 33343}, {33351, 33351},
    {33361, 33361}, {33363, 33364}, {33369, 33369}, {33374, 33374}, {33379, 33380}, {33383, 33383}, {33387, 33387},
    {33391, 33391}, {33425, 33434}, {33439, 33439}, {33465, 33465}, {33484, 33484}, {33486, 33486}, {33500, 33500},
    {33502, 33502}, {33519, 33519}, {33528, 33529}, {33532, 33532}, {33534, 33534}, {33538, 33538}, {33556, 33556},
    {33559, 33559}, {33591, 33591}, {33594, 33594}, {33598, 33598}, {33608, 33608}, {33617, 33617},
    {33633, 33633}, {33635, 33635}, {33639, 33639}, {33641, 33641}, {33645, 33646}, {33649, 33649}, {33662, 33663},
    {33665, 33666}, {33669, 33669}, {33671, 33673}, {33685, 33688}, {33690, 33694}, {33697, 33697}, {33699, 33699},
    {33701, 33701}, {33703, 33709}, {33711, 33713}, {33718, 33718}, {33720, 33721}, {33723, 33723}, {33725, 33729}, {33735, 33735},
    {33743, 33744}, {33763, 33763}, {33765, 33768}, {33770, 33770}, {33776, 33776}, {33780, 33780}, {33785, 33785}, {33790, 33790},
    {33799, 33799}, {33801, 33801}, {33803, 33803}, {33806, 33810}, {33814, 33815}, {33820, 33820}, {33834, 33834},
    {33838, 33862}, {33871, 33877}, {33880, 33880}, {33882, 33882}, {33891, 33891}, {33900, 33900},
    {57609, 57609}, {57648, 57649}, {57667, 57667}, {57670, 57670}, {57856, 57856}, {59392, 59393},
    // Bar buttons of the settings and users, and the project tree's properties.
    {33046, 33046}, {33048, 33048}, {33143, 33143}, {33192, 33192},
    {33488, 33488}, {33496, 33496},
};

bool IsNotOnTheMenuBar(UINT id)
{
    for (const auto& [first, last] : kNotOnTheMenuBar)
        if (id >= first && id <= last)
            return true;
    return false;
}

// The prompt of a command: its string up to the line feed.
CString Prompt(UINT id)
{
    CString full;
    if (!full.LoadString(id))
        return CString();
    const int nl = full.Find(L'\n');
    return nl >= 0 ? full.Left(nl) : full;
}

// A text as the failure message shows it.
std::string Text(const CString& s) { return WideToUtf8(s.GetString()); }

CString Tip(UINT id)
{
    CString full;
    full.LoadString(id);
    const int nl = full.Find(L'\n');
    return nl >= 0 ? full.Mid(nl + 1) : CString();
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppMenuReach);


// Menu 751 while no drawing is open, 752 with one open, and the English
// menu 539: each item has its prompt and a handler on the command route;
// every command the program handles is on 752 or named above.
TEST_P(AppMenuReach, EveryMenuItemIsAnsweredAndEveryCommandHasItsItem)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "menus.pdn");
    CLentraxApp app;
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(KvResourceLanguage(), RoadLanguage());

    // Each item as the user meets it: a prompt, and someone on the route
    // that takes the command.
    auto walk = [&](HMENU menu, const char* which, std::set<UINT>* seen) {
        ASSERT_NE(menu, nullptr) << which;
        std::vector<MenuItem> items;
        WalkMenu(menu, L"", items);
        EXPECT_GT(items.size(), 4u) << which;
        for (const MenuItem& item : items) {
            SCOPED_TRACE(testing::Message() << which << " " << CString(item.path.c_str()).GetString() << " " << item.id);
            EXPECT_FALSE(Prompt(item.id).IsEmpty());
            EXPECT_FALSE(Tip(item.id).IsEmpty());
            AFX_CMDHANDLERINFO info{};
            EXPECT_TRUE(frame->OnCmdMsg(item.id, CN_COMMAND, nullptr, &info));
            if (seen != nullptr)
                seen->insert(item.id);
        }
    };

    // No drawing open: the frame's own menu.
    ASSERT_NE(frame->GetMenu(), nullptr);
    walk(frame->GetMenu()->GetSafeHmenu(), "751", nullptr);

    app.OpenDocumentFile(path);
    CScriptedUser::Pump();
    auto* view = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(view, nullptr);
    std::set<UINT> onTheBar;
    walk(frame->GetMenu()->GetSafeHmenu(), "752", &onTheBar);
    // The drawing's menu in the window is the template's 752.
    const HMENU documentMenu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(752));
    ASSERT_EQ(::GetMenuItemCount(documentMenu), ::GetMenuItemCount(frame->GetMenu()->GetSafeHmenu()));
    ::DestroyMenu(documentMenu);

    // The searches sit in Edit's Search submenu, not in Tool.
    auto expectSearchSubmenu = [](HMENU menu, const std::wstring& prefix) {
        std::vector<MenuItem> items;
        WalkMenu(menu, L"", items);
        for (UINT id : {33196u, 33384u, 33734u, 33388u, 33438u}) {
            int found = 0;
            for (const MenuItem& item : items)
                if (item.id == id) {
                    ++found;
                    EXPECT_EQ(item.path.rfind(prefix, 0), 0u) << id << " " << CString(item.path.c_str()).GetString();
                }
            EXPECT_EQ(found, 1) << id;
        }
    };
    expectSearchSubmenu(frame->GetMenu()->GetSafeHmenu(), GetParam() == 2 ? L"&Edit > Search > " : L"編集(&E) > 検索 > ");

    if (GetParam() == 2) {
        const HMENU english = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(539));
        std::set<UINT> inEnglish;
        walk(english, "539", &inEnglish);
        expectSearchSubmenu(english, L"&Edit > Search > ");
        EXPECT_EQ(inEnglish, onTheBar) << "the English menu holds the document menu's commands";
        ::DestroyMenu(english);
    }

    std::set<UINT> handled;
    const CCmdTarget* targets[] = {view, view->GetDocument(), view->GetParentFrame(), frame, &app};
    for (const CCmdTarget* target : targets)
        CollectCommands(target, handled);
    for (UINT id : handled) {
        if (id >= 0xF000)
            continue;  // system commands
        EXPECT_TRUE(onTheBar.count(id) != 0 || IsNotOnTheMenuBar(id)) << id << " is handled and has no menu item";
        EXPECT_FALSE(onTheBar.count(id) != 0 && IsNotOnTheMenuBar(id)) << id << " has an item and is listed as having none";
    }
    Shutdown(app);
}

// The pointer rests on each button of each shown tool bar: the status bar
// shows the button's prompt and a tip shows its short name. The status bar
// says "Ready" while nothing else speaks; with a drawing open the running
// command's prompt comes back when the pointer leaves a button.
TEST_P(AppMenuReach, EachToolBarButtonShowsItsPromptAndTip)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "tips.pdn");
    CLentraxApp app;
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    app.OnIdle(0);
    CScriptedUser::Pump();
    const CString ready = Prompt(AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(Text(ready), GetParam() == 2 ? "Ready" : "レディ");
    EXPECT_EQ(Text(frame->StatusBar().GetPaneText(0)), Text(ready));

    app.OpenDocumentFile(path);
    app.OnIdle(0);
    CScriptedUser::Pump();
    const CString idle = frame->StatusBar().GetPaneText(0);
    int hovered = 0;
    for (POSITION pos = frame->m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* bar = dynamic_cast<CToolBar*>(static_cast<CControlBar*>(frame->m_listControlBars.GetNext(pos)));
        if (bar == nullptr || !bar->IsWindowVisible())
            continue;
        for (int i = 0; i < bar->GetCount(); ++i) {
            const UINT id = bar->GetItemID(i);
            if (id == 0 || (bar->GetButtonStyle(i) & TBBS_SEPARATOR) != 0)
                continue;
            SCOPED_TRACE(testing::Message() << "button " << id);
            CRect r;
            bar->GetItemRect(i, &r);
            CScriptedMouse mouse(bar);
            mouse.Move(r.CenterPoint());
            // The bar hears the pointer through the X server: on a busy
            // machine the pane can still show the button before for a while.
            for (const DWORD start = GetTickCount();
                 Text(frame->StatusBar().GetPaneText(0)) != Text(Prompt(id)) && GetTickCount() - start < 3000;)
                CScriptedUser::Pump();
            EXPECT_FALSE(Prompt(id).IsEmpty());
            EXPECT_EQ(Text(frame->StatusBar().GetPaneText(0)), Text(Prompt(id)));
            CToolTipCtrl* tip = bar->GetToolTips();
            ASSERT_NE(tip, nullptr);
            EXPECT_TRUE(tip->IsWindowVisible());
            CString text;
            tip->GetWindowText(text);
            EXPECT_EQ(Text(text), Text(Tip(id)));
            bar->SendMessage(WM_MOUSELEAVE, 0, 0);
            EXPECT_EQ(Text(frame->StatusBar().GetPaneText(0)), Text(idle));
            ++hovered;
        }
    }
    EXPECT_GT(hovered, 20);
    Shutdown(app);
}

// Every top menu of the drawing window opens as a picture; KV_SCREENSHOTS=<folder>
// keeps one PNG per top menu and language to look at, else they go to a
// scratch folder and only the checks remain.
TEST_P(AppMenuReach, PicturesOfTheTopMenus)
{
    KvScratchFolder dir;
    const char* asked = std::getenv("KV_SCREENSHOTS");
    const std::string folder = asked != nullptr ? std::string(asked) : dir.path;
    const CString path = KvMakeThreePageRoadDrawing(dir, "pictures.pdn");
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + path + L"\"");
    ASSERT_TRUE(app.InitInstance());
    CWnd* frame = app.m_pMainWnd;
    ASSERT_NE(frame, nullptr);
    CScriptedUser::Pump();
    const HMENU bar = frame->GetMenu()->GetSafeHmenu();
    int shown = 0;
    for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
        if (::GetSubMenu(bar, i) == nullptr)
            continue;  // the maximised child's buttons
        const std::string file =
            folder + "/menu-" + (GetParam() == 2 ? "en-" : "ja-") + std::to_string(shown) + ".png";
        EXPECT_TRUE(KvScriptedMenuPicture(frame->GetSafeHwnd(), shown, file.c_str())) << file;
        EXPECT_GT(KvReadTestBytes(file).size(), 100u) << file;
        ++shown;
    }
    EXPECT_EQ(shown, 10);
    Shutdown(app);
}

// The empty drawing area of the main window has the application-workspace
// colour, as a Windows user knows it, not the white of a page.
TEST_P(AppMenuReach, TheEmptyWorkspaceHasTheWorkspaceColour)
{
    CLentraxApp app;
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CScriptedUser::Pump();
    CWnd* client = CWnd::FromHandle(frame->m_hWndMDIClient);
    ASSERT_NE(client, nullptr);
    client->Invalidate();
    client->UpdateWindow();
    CRect r;
    client->GetClientRect(&r);
    ASSERT_GT(r.Width(), 20);
    CClientDC dc(client);
    const COLORREF workspace = ::GetSysColor(COLOR_APPWORKSPACE);
    EXPECT_NE(workspace, RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(r.Width() / 2, r.Height() / 2), workspace);
    Shutdown(app);
}
