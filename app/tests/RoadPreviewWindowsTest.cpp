// The preview windows as the user meets them in the started program. The
// map window: Tool > Map Window opens it over the active page, the visible
// part of the active view stands framed on it and follows the view's zoom
// and page, a press or a drag on the picture takes the active view there,
// and its context menu's Close or its close box closes it; it stands in the
// frame with its caption, close box and sizing border. The Page Preview
// dialog: with View > Page Preview on, a page clicked in the project tree
// shows in it; Escape closes it and it opens again where it was.
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "files/ProjectBar.h"
#include "platform/win/UserInput.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/RoadSupport.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "view/LentraxView.h"
#include "view/MapWindow.h"
#include "view/PagePreview.h"
#include "view/ViewScreenCommands.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class AppRoadPreviewWindows : public KvRoadProgramTest {
protected:
    CScriptedUser user;

    bool Choose(UINT command)
    {
        const BOOL chosen = KvScriptedMenuChoose(Frame()->GetSafeHwnd(), command);
        CScriptedUser::Pump();
        return chosen != FALSE;
    }
    // The frame's map window, found among its windows as the user sees it.
    CSkyDialog* Map() const
    {
        for (HWND h = ::GetWindow(Frame()->GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            if (auto* map = dynamic_cast<CSkyDialog*>(CWnd::FromHandlePermanent(h)))
                return map;
        return nullptr;
    }
    static CDoublePoint Centre(CLentraxView* view)
    {
        CDoubleRect r;
        view->GetVisibleWorldRect(r);
        r.NormalizeRect();
        return CDoublePoint((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
    }
    // The world point the map takes a pointer at this client pixel of its
    // picture for: the pixel within the picture's window, less its centring.
    static CDoublePoint MapPointAt(CPagePreview* picture, CPoint client)
    {
        POINT screen{client.x, client.y};
        picture->ClientToScreen(&screen);
        CRect window;
        picture->GetWindowRect(&window);
        return picture->DeviceToWorld(CPoint(screen.x - window.left, screen.y - window.top) +
                                      picture->m_ptPreviewOffset);
    }
    static bool Near(CDoublePoint a, CDoublePoint b, double tolerance)
    {
        return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
    }
    // The map's window rectangle in the frame's client.
    CRect MapRect() const
    {
        CRect r;
        Map()->GetWindowRect(&r);
        Frame()->ScreenToClient(&r);
        return r;
    }
    // What the window system says lies at a point of the map's window
    // rectangle (its caption, a button, a border, the client).
    static int HitAt(CWnd* w, CPoint inWindow)
    {
        CRect r;
        w->GetWindowRect(&r);
        return static_cast<int>(w->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(r.left + inWindow.x, r.top + inWindow.y)));
    }
    // The client point the scripted mouse takes for a point of the window rectangle.
    static CPoint ClientPoint(CWnd* w, CPoint inWindow)
    {
        CRect r;
        w->GetWindowRect(&r);
        POINT p{r.left + inWindow.x, r.top + inWindow.y};
        w->ScreenToClient(&p);
        return CPoint(p.x, p.y);
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadPreviewWindows);

TEST_P(AppRoadPreviewWindows, TheMapFollowsTheActiveViewAndTakesItWhereTheUserPresses)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "map.pdn")));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    KvWaitUntilTheViewTakesClicks();

    ASSERT_TRUE(Choose(ID_TOOL_MAP_WINDOW));
    CSkyDialog* map = Map();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->IsWindowVisible());
    CString caption;
    map->GetWindowText(caption);
    EXPECT_STREQ(caption.GetString(), GetParam() == 2 ? L"Map Window" : L"マップウィンドウ");
    CPagePreview* picture = map->m_pPreview;
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->m_bPreviewContent, 1);
    // Page 1's marker line is on the map, page 2's is not.
    EXPECT_TRUE(KvRoadInkAt(picture, CDoublePoint(600, 300)));
    EXPECT_FALSE(KvRoadInkAt(picture, CDoublePoint(600, 600)));
    KvRoadScreenshot(map, "road-map-window.png");
    // Its menu item carries a check while the window is open.
    {
        const HWND frame = Frame()->GetSafeHwnd();
        const HMENU bar = ::GetMenu(frame);
        int holder = -1;
        for (int i = 0; holder < 0 && i < ::GetMenuItemCount(bar); ++i)
            if (::GetMenuState(::GetSubMenu(bar, i), ID_TOOL_MAP_WINDOW, MF_BYCOMMAND) != static_cast<UINT>(-1))
                holder = i;
        ASSERT_GE(holder, 0);
        ASSERT_TRUE(KvScriptedMenuPicture(frame, holder, dir.Native("map-menu.png").c_str()));
        CScriptedUser::Pump();
        EXPECT_NE(::GetMenuState(bar, ID_TOOL_MAP_WINDOW, MF_BYCOMMAND) & MF_CHECKED, 0u);
    }

    // The view zoomed in on the lower left: the frame on the map is what
    // the view shows, and it is drawn there.
    CDoubleRect corner(200, 200, 700, 700);
    ASSERT_EQ(view->ZoomToWorldRect(&corner, FALSE, TRUE), 1);
    CScriptedUser::Pump();
    CDoubleRect shown;
    view->GetVisibleWorldRect(shown);
    shown.NormalizeRect();
    CDoubleRect framed = picture->m_areaFrame;
    framed.NormalizeRect();
    EXPECT_NEAR(framed.x1, shown.x1, 1e-6);
    EXPECT_NEAR(framed.x2, shown.x2, 1e-6);
    EXPECT_NEAR(framed.y1, shown.y1, 1e-6);
    EXPECT_NEAR(framed.y2, shown.y2, 1e-6);
    const CDoublePoint frameEdge(framed.x2, (framed.y1 + framed.y2) / 2);
    EXPECT_TRUE(KvRoadInkAt(picture, frameEdge));

    // A press on the upper right of the picture takes the view there; the
    // frame follows and leaves the lower left bare.
    CRect client;
    picture->GetClientRect(&client);
    const CPoint press(client.Width() * 3 / 4, client.Height() / 3);
    const CDoublePoint target = MapPointAt(picture, press);
    EXPECT_GT(target.x, 1000.0);
    EXPECT_GT(target.y, 1500.0);
    CScriptedMouse mouse(picture);
    mouse.Click(press);
    CScriptedUser::Pump();
    const double pixel = std::fabs(view->DeviceLengthToWorld(1, FALSE));
    EXPECT_TRUE(Near(Centre(view), target, 2 * pixel)) << Centre(view).x << " " << Centre(view).y;
    framed = picture->m_areaFrame;
    framed.NormalizeRect();
    EXPECT_TRUE(Near(CDoublePoint((framed.x1 + framed.x2) / 2, (framed.y1 + framed.y2) / 2), target, 2 * pixel));
    EXPECT_FALSE(KvRoadInkAt(picture, frameEdge));

    // Moving over it without the button does nothing; dragging keeps the
    // view under the pointer.
    const CDoublePoint before = Centre(view);
    mouse.Move(CPoint(client.Width() / 3, client.Height() * 2 / 3));
    CScriptedUser::Pump();
    EXPECT_TRUE(Near(Centre(view), before, 1e-6));
    const CPoint dragEnd(client.Width() / 2, client.Height() / 2);
    mouse.Drag(press, dragEnd);
    CScriptedUser::Pump();
    EXPECT_TRUE(Near(Centre(view), MapPointAt(picture, dragEnd), 2 * pixel));

    // The view going to its next page (the page bar's button) takes the map
    // with it.
    Frame()->SendMessage(WM_COMMAND, ID_VIEW_NEXT_PAGE, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(view->GetViewPageNo(), 2);
    EXPECT_EQ(picture->m_nPreviewPage, 2);
    EXPECT_TRUE(KvRoadInkAt(picture, CDoublePoint(600, 600)));
    EXPECT_FALSE(KvRoadInkAt(picture, CDoublePoint(600, 300)));

    // The context menu offers Close, in the language of the run.
    user.QueuePopupMenuChoice(ID_MAP_WINDOW_CLOSE);
    mouse.Click(press, MK_RBUTTON);
    CScriptedUser::Pump();
    ASSERT_FALSE(user.PopupMenus().empty());
    bool offered = false;
    for (const CScriptedUser::PopupMenuItem& item : user.PopupMenus().back().items)
        if (item.id == ID_MAP_WINDOW_CLOSE) {
            offered = true;
            CString text = item.text;
            text.Remove(L'&');
            EXPECT_EQ(text.Find(GetParam() == 2 ? L"Close" : L"閉じる"), 0) << CStringA(text).GetString();
        }
    EXPECT_TRUE(offered);
    EXPECT_EQ(Map(), nullptr);

    // Opened again it stands at (100, 100) of the frame; its close box
    // closes it and the command opens a fresh one.
    ASSERT_TRUE(Choose(ID_TOOL_MAP_WINDOW));
    map = Map();
    ASSERT_NE(map, nullptr);
    CRect at;
    map->GetWindowRect(&at);
    Frame()->ScreenToClient(&at);
    EXPECT_EQ(at.TopLeft(), CPoint(100, 100));
    EXPECT_NE(map->GetStyle() & WS_SYSMENU, 0u);
    map->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(Map(), nullptr);
    ASSERT_TRUE(Choose(ID_TOOL_MAP_WINDOW));
    ASSERT_NE(Map(), nullptr);
    EXPECT_EQ(Map()->m_pPreview->m_nPreviewPage, 2);
    ASSERT_TRUE(Choose(ID_TOOL_MAP_WINDOW));
    EXPECT_EQ(Map(), nullptr);
}

TEST_P(AppRoadPreviewWindows, TheMapWindowHasACaptionACloseBoxAndASizingBorder)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "caption.pdn")));
    KvWaitUntilTheViewTakesClicks();
    ASSERT_TRUE(Choose(ID_TOOL_MAP_WINDOW));
    CSkyDialog* map = Map();
    ASSERT_NE(map, nullptr);
    const HWND h = map->GetSafeHwnd();

    // Caption and border around the client; the picture fills the client.
    CRect window, client;
    map->GetWindowRect(&window);
    map->GetClientRect(&client);
    POINT origin{0, 0};
    map->ClientToScreen(&origin);
    const int border = origin.x - window.left, band = origin.y - window.top;
    EXPECT_GT(border, 0);
    EXPECT_EQ(band - border, ::GetSystemMetrics(SM_CYSMCAPTION)) << "a tool window's caption";
    EXPECT_EQ(client.Width(), window.Width() - 2 * border);
    EXPECT_EQ(client.Height(), window.Height() - band - border);
    CRect picture;
    map->m_pPreview->GetWindowRect(&picture);
    EXPECT_EQ(picture.TopLeft(), CPoint(origin.x, origin.y));
    EXPECT_EQ(HitAt(map, CPoint(window.Width() / 3, border + 2)), HTCAPTION);
    EXPECT_EQ(HitAt(map, CPoint(window.Width() - 1, window.Height() - 1)), HTBOTTOMRIGHT);
    // The close box: the part of the caption's middle row where the hit test finds it.
    auto closeBox = [&] {
        CRect r;
        map->GetWindowRect(&r);
        CRect box;
        for (int x = r.Width() - 1; x >= 0; --x)
            if (HitAt(map, CPoint(x, (border + band) / 2)) == HTCLOSE)
                box = box.IsRectEmpty() ? CRect(x, border, x + 1, band) : CRect(x, border, box.right, band);
        return box;
    };
    const CRect close = closeBox();
    ASSERT_FALSE(close.IsRectEmpty()) << "the close box of WS_SYSMENU";

    // As the screen shows it: the title and the close box's cross stand out
    // from the caption band.
    std::vector<COLORREF> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(KvScriptedWindowPixels(h, pixels, width, height));
    ASSERT_EQ(width, window.Width());
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; };
    auto grey = [](COLORREF c) { return (GetRValue(c) * 11 + GetGValue(c) * 16 + GetBValue(c) * 5) / 32; };
    const COLORREF bare = at(close.left - 4, border + 1);
    auto inkIn = [&](const CRect& r) {
        int ink = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                ink += std::abs(grey(at(x, y)) - grey(bare)) > 60 ? 1 : 0;
        return ink;
    };
    EXPECT_GT(inkIn(CRect(border, border, border + 60, band)), 20) << "the title";
    EXPECT_GT(inkIn(close), 4) << "the close box";
    if (const char* folder = std::getenv("KV_SCREENSHOTS"))
        KvScriptedWindowPicture(Frame()->GetSafeHwnd(), (std::string(folder) + "/road-map-window-frame.png").c_str());

    // Dragged by its caption it moves; its lower right corner sizes it
    // within 100 x 100 and 1024 x 1280, and the picture follows the client.
    CScriptedMouse mouse(map);
    const CPoint grip(window.Width() / 3, (border + band) / 2);
    mouse.Drag(ClientPoint(map, grip), ClientPoint(map, grip + CPoint(25, 15)), 1);
    CScriptedUser::Pump();
    EXPECT_EQ(MapRect().TopLeft(), CPoint(125, 115));
    const struct {
        CPoint by;
        CSize size;
    } sizes[] = {{CPoint(3000, 3000), CSize(kMapMaxTrackX, kMapMaxTrackY)}, {CPoint(-3000, -3000), CSize(kMapMinTrack, kMapMinTrack)},
                 {CPoint(60, 80), CSize(kMapMinTrack + 60, kMapMinTrack + 80)}};
    for (const auto& s : sizes) {
        const CPoint corner = ClientPoint(map, CPoint(MapRect().Width() - 1, MapRect().Height() - 1));
        mouse.Drag(corner, corner + s.by);
        CScriptedUser::Pump();
        EXPECT_EQ(MapRect(), CRect(CPoint(125, 115), s.size)) << s.by.x;
        map->GetClientRect(&client);
        map->m_pPreview->GetWindowRect(&picture);
        EXPECT_EQ(picture.Size(), client.Size()) << s.by.x;
    }

    // A click on the close box closes it and the frame forgets it: the
    // command opens a fresh one at (100, 100).
    const CRect closeNow = closeBox();
    ASSERT_FALSE(closeNow.IsRectEmpty());
    mouse.Click(ClientPoint(map, closeNow.CenterPoint()));
    CScriptedUser::Pump();
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(Map(), nullptr);
    ASSERT_TRUE(Choose(ID_TOOL_MAP_WINDOW));
    ASSERT_NE(Map(), nullptr);
    EXPECT_EQ(MapRect().TopLeft(), CPoint(100, 100));
    ASSERT_TRUE(Choose(ID_TOOL_MAP_WINDOW));
    EXPECT_EQ(Map(), nullptr);
}

TEST_P(AppRoadPreviewWindows, ThePagePreviewShowsTheClickedPageAndOpensAgainWhereItWasClosed)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "preview.pdn");
    ASSERT_TRUE(StartProgram(path));
    CProjectBar& bar = Frame()->Bars()->m_wndProjectBar;
    ASSERT_TRUE(bar.AddToProjectBar(path, FALSE));
    HTREEITEM drawing = bar.FindDrawingItem(bar.GetRootTreeItem(), path);
    ASSERT_NE(drawing, nullptr);
    bar.ExpandItem(bar.GetRootTreeItem(), TVE_EXPAND);
    bar.ExpandItem(drawing, TVE_EXPAND);
    auto clickPage = [&](int page) {
        HTREEITEM item = bar.FindPageItem(bar.GetRootTreeItem(), path, page);
        ASSERT_NE(item, nullptr);
        CRect r;
        ASSERT_TRUE(bar.m_wndTree.GetItemRect(item, &r, TRUE));
        CScriptedMouse mouse(&bar.m_wndTree);
        mouse.Click(r.CenterPoint());
        CScriptedUser::Pump();
    };
    auto shown = [&]() { return dynamic_cast<CPagePreviewDlg*>(Frame()->GetPagePreview()); };

    // With the switch off a clicked page shows nowhere.
    clickPage(2);
    EXPECT_EQ(shown(), nullptr);
    ASSERT_TRUE(Choose(33324));
    clickPage(2);
    CPagePreviewDlg* dialog = shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsWindowVisible());
    CString caption;
    dialog->GetWindowText(caption);
    EXPECT_STREQ(caption.GetString(), GetParam() == 2 ? L"Page Preview" : L"ページプレビュー");
    ASSERT_NE(dialog->m_pView, nullptr);
    EXPECT_TRUE(KvRoadInkAt(dialog->m_pView, CDoublePoint(600, 600)));
    EXPECT_FALSE(KvRoadInkAt(dialog->m_pView, CDoublePoint(600, 300)));
    KvRoadScreenshot(dialog, "road-page-preview.png");
    clickPage(3);
    EXPECT_EQ(shown(), dialog);
    EXPECT_TRUE(KvRoadInkAt(dialog->m_pView, CDoublePoint(600, 900)));

    // Moved, then closed with Escape: the next page clicked opens it there.
    dialog->SetWindowPos(nullptr, 240, 180, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect closedAt;
    dialog->GetWindowRect(&closedAt);
    KvUserKey(dialog->GetSafeHwnd(), VK_ESCAPE);
    CScriptedUser::Pump();
    EXPECT_EQ(shown(), nullptr);
    clickPage(1);
    dialog = shown();
    ASSERT_NE(dialog, nullptr);
    CRect openedAt;
    dialog->GetWindowRect(&openedAt);
    EXPECT_EQ(openedAt, closedAt);
    EXPECT_TRUE(KvRoadInkAt(dialog->m_pView, CDoublePoint(600, 300)));
}
