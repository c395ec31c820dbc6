// Commands travel view, document, child frame, main frame, application and
// stop at the first that maps them; update handlers set the item's state.
#include <gtest/gtest.h>

#include "platform/afx/tests/Sketch.h"
#include "platform/win/WinApi.h"

namespace {

struct RouteCase {
    UINT id;
    const char* expected;  // the one handler that runs; "" for none
};

class Routing : public ::testing::TestWithParam<RouteCase> {};

TEST_P(Routing, FirstMapperInTheChainTakesTheCommand)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    ASSERT_NE(s.app.OpenDocumentFile(s.WriteSketch(L"a.skt", L"one")), nullptr);
    SketchLog().clear();

    const RouteCase c = GetParam();
    const LRESULT handled = s.Main()->SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
    if (*c.expected == 0) {
        EXPECT_EQ(handled, 0);
        EXPECT_TRUE(SketchLog().empty());
    } else {
        EXPECT_NE(handled, 0);
        ASSERT_EQ(SketchLog().size(), 1u);
        EXPECT_EQ(SketchLog()[0], c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Chain, Routing,
                         ::testing::Values(RouteCase{ID_ONLY_VIEW, "view"}, RouteCase{ID_ONLY_DOC, "doc"},
                                           RouteCase{ID_ONLY_CHILD, "child"}, RouteCase{ID_ONLY_MAIN, "main"},
                                           RouteCase{ID_ONLY_APP, "app"}, RouteCase{ID_ALL, "view"},
                                           RouteCase{ID_NOT_VIEW, "doc"}, RouteCase{ID_MAIN_AND_APP, "main"},
                                           RouteCase{ID_NOBODY, ""}));

TEST(RoutingWithoutDocument, MainFrameThenApplication)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    // No child frame: the view and document handlers are out of reach.
    for (UINT id : {ID_ONLY_VIEW, ID_ONLY_DOC, ID_ONLY_CHILD})
        EXPECT_EQ(s.Main()->SendMessage(WM_COMMAND, id, 0), 0) << id;
    EXPECT_NE(s.Main()->SendMessage(WM_COMMAND, ID_ALL, 0), 0);
    EXPECT_NE(s.Main()->SendMessage(WM_COMMAND, ID_ONLY_APP, 0), 0);
    EXPECT_EQ(SketchLog(), (std::vector<std::string>{"main", "app"}));
}

TEST(UpdateCommandUI, HandlerOfTheFirstMapperSetsEnableCheckAndText)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    ASSERT_NE(s.app.OpenDocumentFile(s.WriteSketch(L"a.skt", L"one")), nullptr);

    struct Case {
        UINT id;
        BOOL handled;
        int enabled, checked;
        const wchar_t* text;  // null: not set
    } cases[] = {
        {ID_ALL, TRUE, 0, 1, L"from view"},          // the view's handler
        {ID_NOT_VIEW, TRUE, 1, -1, L"from doc"},     // the document's; left alone, enabled by its command
        {ID_MAIN_AND_APP, TRUE, 1, 1, nullptr},      // the main frame's
        {ID_ONLY_CHILD, FALSE, 1, -1, nullptr},      // a command handler alone: enabled
        {ID_NOBODY, FALSE, 0, -1, nullptr},          // nobody maps it: disabled
    };
    for (const Case& c : cases) {
        CCmdUI ui;
        ui.m_nID = c.id;
        EXPECT_EQ(ui.DoUpdate(s.Main(), TRUE), c.handled) << c.id;
        EXPECT_EQ(ui.m_nEnabled, c.enabled) << c.id;
        EXPECT_EQ(ui.m_nChecked, c.checked) << c.id;
        if (c.text != nullptr)
            EXPECT_EQ(ui.m_strText, c.text) << c.id;
        else
            EXPECT_FALSE(ui.m_bTextSet) << c.id;
    }
}

TEST(MessageString, PromptBeforeTheLineFeedReachesTheFrame)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    s.Main()->SendMessage(WM_SETMESSAGESTRING, ID_SKETCH_MARK, 0);
    EXPECT_EQ(s.Main()->GetLastMessageText(), L"Marks the sketch");
    const LRESULT previous = s.Main()->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(L"Ready"));
    EXPECT_EQ(previous, static_cast<LRESULT>(ID_SKETCH_MARK));
    EXPECT_EQ(s.Main()->GetLastMessageText(), L"Ready");
}

}  // namespace
