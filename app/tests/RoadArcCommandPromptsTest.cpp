// The circle and arc commands of the drawing window's Commands > Arc menu,
// as the user meets them: the pointer on an item shows what the command
// draws in the status bar, in each language, and the menu holds every one.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "platform/core/CodePage.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"

#include <set>
#include <string>

namespace {

class AppRoadArcPrompts : public KvRoadTest {};

// Walks the menu tree depth first: an item that opens a submenu is entered and not recorded
// itself, and each other item adds its id. The set merges an id found in several places, so a
// later count is 0 or 1.
void CollectMenuIds(HMENU menu, std::set<UINT>& ids)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i))
            CollectMenuIds(sub, ids);
        else
            ids.insert(::GetMenuItemID(menu, i));
    }
}

// The expected texts below are narrow literals, so the pane's wide text is turned into UTF-8
// before the two are compared.
std::string Utf8(const CString& s) { return WideToUtf8(s.GetString()); }

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadArcPrompts);

TEST_P(AppRoadArcPrompts, EachArcCommandSaysWhatItDrawsInTheStatusBar)
{
    struct Item {
        UINT id;
        const char* english;
        const char* japanese;
    };
    // One row for each command: its menu id, then the prompt expected in each language run. A new
    // command needs both texts.
    const Item items[] = {
        {32826, "Draws a center circle.", "中心点を基準に円を描きます。"},
        {32831, "Draws a circle from two points which make a diameter.", "直径となる2点から円を描きます。"},
        {32888, "Draws a circle by specifying three points.", "3点を指定して円を描きます。"},
        {32833, "Draws an arc counter clockwise on the basis of a center.", "中心点を基準に反時計回りに円弧を描きます。"},
        {32834, "Draws an arc from three specified points.", "指定した3点から円弧を描きます。"},
        {32835, "Draws an ellipse on the basis of a center.", "中心点を基準に楕円を描きます。"},
        {32839, "Draws a polygon on the basis of a center.", "中心点を基準に多角形を描きます。"},
        {32911, "Draws a circle which adjoins two arcs or a line.", "2つの円弧または線に接する円を描きます。"},
        {32912, "Draws a circle which adjoins three lines.", "3本の線に接する円を描きます。"},
        {32913, "Draws a circle which adjoins three circles.", "3つの円に接する円を描きます。"},
    };
    // Declared before the application, so the folder is still there when the application is
    // destroyed.
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "arcs.pdn");
    CLentraxApp app;
    // Started without a document; the drawing is opened afterwards through OpenDocumentFile.
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    app.OpenDocumentFile(path);
    CScriptedUser::Pump();
    // The menu pointer is dereferenced from here on, so a missing menu has to end the test.
    ASSERT_NE(frame->GetMenu(), nullptr);
    std::set<UINT> onTheMenu;
    CollectMenuIds(frame->GetMenu()->GetSafeHmenu(), onTheMenu);
    for (const Item& item : items) {
        SCOPED_TRACE(testing::Message() << "command " << item.id);
        EXPECT_EQ(onTheMenu.count(item.id), 1u);
        // The pointer rests on the item.
        frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(item.id, MF_STRING),
                           reinterpret_cast<LPARAM>(frame->GetMenu()->GetSafeHmenu()));
        // Messages still waiting are handled before the pane is read.
        CScriptedUser::Pump();
        // Parameter 2 is the English run; the other run expects the Japanese text.
        EXPECT_EQ(Utf8(frame->StatusBar().GetPaneText(0)), GetParam() == 2 ? item.english : item.japanese);
    }
    Shutdown(app);
}
