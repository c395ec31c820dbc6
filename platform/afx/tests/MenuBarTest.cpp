// Frames carry the menu of their resource; an active child frame shows its
// template's menu on the main frame; a popup's items follow their update
// handlers along the command route when it opens.
#include <gtest/gtest.h>

#include "platform/afx/tests/Sketch.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"

namespace {

CString FirstPopupText(HMENU menu)
{
    CString text;
    CMenu::FromHandle(menu)->GetMenuString(0, text, MF_BYPOSITION);
    return text;
}

// What the menu bar does when the user opens its popup at pos.
HMENU OpenPopup(CFrameWnd* frame, int pos)
{
    const HMENU popup = ::GetSubMenu(::GetMenu(frame->GetSafeHwnd()), pos);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(pos, 0));
    return popup;
}

}  // namespace

TEST(FrameMenu, MainFrameSwitchesBetweenItsOwnAndTheTemplatesMenu)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    const HMENU own = ::GetMenu(s.Main()->GetSafeHwnd());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own, s.Main()->m_hMenuDefault);
    EXPECT_EQ(FirstPopupText(own), L"&File");
    const HMENU shared = s.app.m_pTemplate->m_hMenuShared;
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(FirstPopupText(shared), L"&Sketch");

    CDocument* a = s.app.OpenDocumentFile(s.WriteSketch(L"a.skt", L"one"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(::GetMenu(s.Main()->GetSafeHwnd()), shared);
    auto* frameA = s.Main()->MDIGetActive();
    EXPECT_EQ(static_cast<CSketchFrame*>(frameA)->m_hMenuShared, shared);
    EXPECT_EQ(::GetMenu(frameA->GetSafeHwnd()), nullptr);  // child frames have no bar of their own

    CDocument* b = s.app.OpenDocumentFile(s.WriteSketch(L"b.skt", L"two"));
    ASSERT_NE(b, nullptr);
    // One of two closing leaves the template's menu; the last brings the frame's own back.
    b->OnCloseDocument();
    EXPECT_EQ(::GetMenu(s.Main()->GetSafeHwnd()), shared);
    a->OnCloseDocument();
    EXPECT_EQ(s.Main()->MDIGetActive(), nullptr);
    EXPECT_EQ(::GetMenu(s.Main()->GetSafeHwnd()), own);
    // The shared menu outlives its frames.
    EXPECT_TRUE(::IsMenu(shared));
}

TEST(FrameMenu, OpeningAPopupRunsTheUpdateHandlersAlongTheRoute)
{
    struct Item {
        UINT id;
        bool grey;
        bool checked;
        const wchar_t* text;
    };
    // View: grey, checked, relabelled; document: relabelled; child frame: a
    // command handler only; nobody: grey while the frame disables such items.
    const Item expected[] = {{ID_ALL, true, true, L"from view"},
                             {ID_NOT_VIEW, false, false, L"from doc"},
                             {ID_ONLY_CHILD, false, false, L"&Child Only"},
                             {ID_NOBODY, true, false, L"&Nobody"}};
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    ASSERT_NE(s.app.OpenDocumentFile(s.WriteSketch(L"a.skt", L"one")), nullptr);
    const HMENU popup = OpenPopup(s.Main(), 0);
    for (const Item& item : expected) {
        const UINT state = ::GetMenuState(popup, item.id, MF_BYCOMMAND);
        EXPECT_EQ((state & MF_GRAYED) != 0, item.grey) << item.id;
        EXPECT_EQ((state & MF_CHECKED) != 0, item.checked) << item.id;
        CString text;
        CMenu::FromHandle(popup)->GetMenuString(item.id, text, MF_BYCOMMAND);
        EXPECT_EQ(text, item.text) << item.id;
    }

    // Without automatic disabling an unhandled item stays as it is.
    ::EnableMenuItem(popup, ID_NOBODY, MF_BYCOMMAND | MF_ENABLED);
    s.Main()->m_bAutoMenuEnable = FALSE;
    OpenPopup(s.Main(), 0);
    EXPECT_EQ(::GetMenuState(popup, ID_NOBODY, MF_BYCOMMAND) & MF_GRAYED, 0u);

    // The system menu keeps its own state.
    s.Main()->m_bAutoMenuEnable = TRUE;
    ::EnableMenuItem(popup, ID_NOBODY, MF_BYCOMMAND | MF_ENABLED);
    s.Main()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(0, 1));
    EXPECT_EQ(::GetMenuState(popup, ID_NOBODY, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST(FrameMenu, WithoutADocumentTheMainFrameAndApplicationDecide)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    const HMENU popup = OpenPopup(s.Main(), 0);
    EXPECT_EQ(::GetMenuState(popup, ID_ONLY_APP, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(::GetMenuState(popup, ID_MAIN_AND_APP, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_NE(::GetMenuState(popup, ID_NOBODY, MF_BYCOMMAND) & MF_GRAYED, 0u);
}
