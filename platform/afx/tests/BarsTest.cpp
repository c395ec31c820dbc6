// Bars of a frame: tool bars from resources, status bar prompts, docking
// and floating, the bar state in the registry, sizable dock bars, a bar
// locked by a message hook, dialog bars, and the dynamic splitter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/afx/DialogBar.h"
#include "platform/afx/DockBar.h"
#include "platform/afx/MRCMDIFrameWndSizeDock.h"
#include "platform/afx/MRCSizeControlBar.h"
#include "platform/afx/SplitterWnd.h"
#include "platform/afx/StatusBar.h"
#include "platform/afx/ToolBar.h"
#include "platform/afx/tests/Sketch.h"
#include "platform/core/LastError.h"
#include "platform/core/system/Registry.h"
#include "platform/win/Edit.h"
#include "platform/win/ImageList.h"
#include "platform/win/ProgressCtrl.h"
#include "platform/win/SubclassWnd.h"
#include "platform/win/WinApi.h"

namespace {

// Saved bar state names bars by id, so the ids within a frame must differ. kBarB is kBarA + 1;
// tests that need further bars take kBarA + 7 and kBarA + 8, which are 33076 and 33077.
constexpr UINT kBarA = 33069;
constexpr UINT kBarB = 33070;
constexpr UINT kBarC = 33302;
constexpr UINT kSizeBar = 32774;
constexpr UINT kCommandWithPrompt = ID_SKETCH_MARK;

// The fields are copied out of the NMCUSTOMDRAW structure, as that belongs to the sender and is
// valid only during the notification.
struct DrawCall {
    DWORD stage;
    DWORD_PTR item;
    UINT state;
};

// The main frame of these tests: it hears the bars' commands and custom draw.
class CBarFrame : public CMRCMDIFrameWndSizeDock {
public:
    // Holds only commands that really ran; a query whether a handler exists is answered but not
    // recorded.
    std::vector<UINT> m_commands;
    std::vector<DrawCall> m_draws;
    // The reply to the bar's pre-paint stage decides whether item stages and a bar post-paint
    // follow; the reply below it does the same for each item.
    LRESULT m_answerPre = CDRF_DODEFAULT;
    LRESULT m_answerItem = CDRF_DODEFAULT;

    // Stands in for a message map. ID_BAR_ONE and ID_BAR_TWO have a command handler and an update
    // handler each. ID_BAR_THREE has neither and falls through to the base class, which lets the
    // tests see a button nobody handles being disabled.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        // A command runs (no extra) or is asked for (handler info), as a message map answers.
        if ((id == ID_BAR_ONE || id == ID_BAR_TWO) && code == CN_COMMAND && (extra == nullptr || info != nullptr)) {
            // With handler info present the caller only asks whether the command has a handler, so
            // TRUE is returned and nothing is run.
            if (info == nullptr)
                m_commands.push_back(id);
            return TRUE;
        }
        if (id == ID_BAR_TWO && code == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
            // For an update notification the extra pointer is the CCmdUI of the item being
            // updated.
            static_cast<CCmdUI*>(extra)->Enable(FALSE);
            return TRUE;
        }
        if (id == ID_BAR_ONE && code == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
            static_cast<CCmdUI*>(extra)->SetCheck(1);
            return TRUE;
        }
        return CMRCMDIFrameWndSizeDock::OnCmdMsg(id, code, extra, info);
    }
    // Answers custom draw itself and returns TRUE so that *result is used as the reply. Post-paint
    // stages get CDRF_DODEFAULT, since only the two pre-paint replies steer what comes next. Other
    // notifications go to the base class.
    BOOL OnNotify(WPARAM w, LPARAM l, LRESULT* result) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(l);
        if (hdr != nullptr && hdr->code == NM_CUSTOMDRAW) {
            auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(l);
            m_draws.push_back({cd->dwDrawStage, cd->dwItemSpec, cd->uItemState});
            *result = cd->dwDrawStage == CDDS_PREPAINT ? m_answerPre
                      : cd->dwDrawStage == CDDS_ITEMPREPAINT ? m_answerItem
                                                             : CDRF_DODEFAULT;
            return TRUE;
        }
        return CMRCMDIFrameWndSizeDock::OnNotify(w, l, result);
    }
};

// A sizable bar that records the sizes its layout hook hears.
class CRecordingSizeBar : public CMRCSizeControlBar {
public:
    // Grows with each call of the hook, so back() is the size heard last.
    std::vector<CSize> m_sizes;
    void OnSizedOrDocked(int cx, int cy, BOOL, int) override { m_sizes.emplace_back(cx, cy); }
};

// The hook the program puts on a docked tool bar to keep it in place.
class CTestLockBar : public CSubclassWnd {
public:
    // Has to be set before SetLock is called, which uses it without a check. The bar must also be
    // in a docking frame by then, as SetLock asks that frame for a new layout.
    CControlBar* m_pBar = nullptr;
    BOOL m_bLocked = FALSE;
    // Locking removes the gripper and unlocking always adds it, whatever the style was before. The
    // frame is laid out again so that the bar is arranged with its new style.
    void SetLock(BOOL lock)
    {
        m_bLocked = lock;
        DWORD style = m_pBar->GetBarStyle();
        style = lock ? (style & ~CBRS_GRIPPER) : (style | CBRS_GRIPPER);
        m_pBar->SetBarStyle(style);
        m_pBar->GetDockingFrame()->RecalcLayout();
    }

protected:
    // While locked, a press or double click that hits no button is swallowed, so the bar never
    // sees the start of a drag. TB_HITTEST answers with an index of 0 or more on a button and a
    // negative number on the background or a separator; button presses therefore still pass
    // through.
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (m_bLocked && (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK)) {
            // The casts to short keep the sign of coordinates left of or above the window: a word
            // of 0xFFFF becomes -1, not 65535.
            POINT pt{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
            if (::SendMessage(m_hWnd, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt)) < 0)
                return 0;
        }
        return Default();
    }
};

// An application with one docking main frame. The session is the first member, so the application
// exists before the frame and outlives it. Tests declare their bars after this object, so those
// are destroyed first, while the frame is still there. Close followed by Open imitates a restart:
// the frame is new, the application and its registry key stay.
struct BarSession {
    CSketchSession s;
    CBarFrame* frame = nullptr;
    BarSession()
    {
        // This name becomes part of the registry path that the bar state test reads:
        // Software\BarMaker\Sketcher.
        s.app.SetRegistryKey(L"BarMaker");
        Open();
    }
    // The fixed size of 800 by 600 gives the tests known coordinates. EnableDocking comes before
    // any bar is made, because MakeBar docks its bar at once and needs the frame's dock bars for
    // that.
    void Open()
    {
        frame = new CBarFrame;
        EXPECT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
        s.app.m_pMainWnd = frame;
        frame->MoveWindow(0, 0, 800, 600);
        frame->ShowWindow(SW_SHOW);
        frame->EnableDocking(CBRS_ALIGN_ANY);
    }
    // The frame is on the heap and goes with its window, so nothing deletes it here. Pending
    // messages are pumped to let posted clean-up run, and the pointer is cleared so that the
    // destructor does not close it twice.
    void Close()
    {
        frame->DestroyWindow();
        KvPumpPendingMessages();
        frame = nullptr;
    }
    ~BarSession()
    {
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
            Close();
    }
};

// The window's outer rectangle in the client coordinates of another window. Rectangles compared
// with each other must be taken relative to the same window.
CRect RectIn(CWnd* w, CWnd* in)
{
    CRect r;
    w->GetWindowRect(&r);
    in->ScreenToClient(&r);
    return r;
}

CPoint Center(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// The point is in the window's client coordinates. Both messages are sent, not posted, so the
// click has been handled in full when this returns.
void Click(CWnd* w, CPoint pt)
{
    w->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    w->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}

// A press at from and a release at to, both in the window's client coordinates.
void Drag(CWnd* w, CPoint from, CPoint to)
{
    w->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    // MK_LBUTTON says that the button is still held, which makes the move part of the drag.
    w->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    w->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(to.x), static_cast<WORD>(to.y)));
}

// Reads a DWORD value under the current user's key. A missing key or value gives 0, just as a
// stored 0 does, so a caller that must tell them apart passes found.
DWORD RegDword(const CString& key, const wchar_t* value, bool* found = nullptr)
{
    HKEY h = nullptr;
    DWORD data = 0;
    DWORD size = sizeof(data);
    DWORD type = 0;
    // The query runs only if the key was opened. A value larger than four bytes makes it fail too,
    // because size limits the buffer.
    const bool ok = RegOpenKeyEx(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) == ERROR_SUCCESS
                    && RegQueryValueEx(h, value, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) == ERROR_SUCCESS;
    if (h != nullptr)
        RegCloseKey(h);
    if (found != nullptr)
        *found = ok;
    return ok ? data : 0;
}

// Makes a tool bar, loads its buttons and docks it. With no side or rectangle given, each new bar
// gets a row of its own. The caller owns the bar, and the frame only refers to it; a test that
// closes the frame itself resets its bars first.
std::unique_ptr<CToolBar> MakeBar(CFrameWnd* frame, UINT id, UINT resource = IDR_TESTBAR)
{
    auto bar = std::make_unique<CToolBar>();
    EXPECT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id));
    EXPECT_TRUE(bar->LoadToolBar(resource));
    // The bits are added to the present style so that the alignment given to Create stays.
    // CBRS_SIZE_DYNAMIC lets the bar wrap its buttons anew when it floats.
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(bar.get());
    return bar;
}

}  // namespace

// The resource gives four items: two buttons, a separator at index 2 and a third button at index
// 3. The separator counts as an item but has no picture, which is why four items go with three
// images.
TEST(ToolBar, LoadsItsResourceAndAnswersForItsButtons)
{
    BarSession t;
    auto bar = MakeBar(t.frame, kBarA);
    ASSERT_EQ(bar->GetCount(), 4);
    EXPECT_EQ(bar->GetItemID(0), static_cast<UINT>(ID_BAR_ONE));
    EXPECT_EQ(bar->GetItemID(3), static_cast<UINT>(ID_BAR_THREE));
    EXPECT_EQ(bar->CommandToIndex(ID_BAR_THREE), 3);
    EXPECT_EQ(bar->CommandToIndex(12345), -1);
    EXPECT_EQ(bar->GetButtonStyle(2) & TBBS_SEPARATOR, static_cast<UINT>(TBBS_SEPARATOR));
    // Button size is the picture plus the frame around it; buttons sit side by side.
    CRect r0, r1, r3;
    bar->GetItemRect(0, &r0);
    bar->GetItemRect(1, &r1);
    bar->GetItemRect(3, &r3);
    EXPECT_EQ(r0.Size(), CSize(23, 22));
    EXPECT_EQ(r1.left, r0.right);
    EXPECT_EQ(r1.top, r0.top);
    // The separator at index 2 lies between these two buttons, so they do not touch.
    EXPECT_GT(r3.left, r1.right);
    // The pictures came with it, one per button.
    auto list = reinterpret_cast<HIMAGELIST>(bar->SendMessage(TB_GETIMAGELIST));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    // Style bits go both ways.
    bar->SetButtonStyle(1, bar->GetButtonStyle(1) | TBBS_CHECKED);
    // SetButtonStyle works by index and the control by command id. Setting through one and reading
    // through the other shows that both reach the same button state.
    EXPECT_TRUE(bar->GetToolBarCtrl().IsButtonChecked(ID_BAR_TWO));
    bar->GetToolBarCtrl().EnableButton(ID_BAR_THREE, FALSE);
    EXPECT_EQ(bar->GetButtonStyle(3) & TBBS_DISABLED, static_cast<UINT>(TBBS_DISABLED));
    // A resource that does not exist loads nothing.
    CToolBar missing;
    ASSERT_TRUE(missing.Create(t.frame, WS_CHILD | CBRS_TOP, kBarB));
    EXPECT_FALSE(missing.LoadToolBar(999));
}

TEST(ToolBar, ButtonsRunCommandsAndFollowUpdateHandlers)
{
    BarSession t;
    auto bar = MakeBar(t.frame, kBarA);
    CRect r0;
    bar->GetItemRect(0, &r0);
    Click(bar.get(), Center(r0));
    EXPECT_EQ(t.frame->m_commands, std::vector<UINT>{ID_BAR_ONE});

    // TRUE asks for buttons without a command handler to be disabled; this is what the third
    // button depends on.
    t.frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    // Masking both bits also proves that the button was left enabled.
    EXPECT_EQ(bar->GetButtonStyle(0) & (TBBS_CHECKED | TBBS_DISABLED), static_cast<UINT>(TBBS_CHECKED));
    EXPECT_EQ(bar->GetButtonStyle(1) & TBBS_DISABLED, static_cast<UINT>(TBBS_DISABLED)) << "its handler disables it";
    EXPECT_EQ(bar->GetButtonStyle(3) & TBBS_DISABLED, static_cast<UINT>(TBBS_DISABLED)) << "nobody handles it";
    // A disabled button runs nothing.
    CRect r1;
    bar->GetItemRect(1, &r1);
    Click(bar.get(), Center(r1));
    // The count is still 1 from the first click.
    EXPECT_EQ(t.frame->m_commands.size(), 1u);
}

TEST(ToolBar, ControlsInSeparatorSlotsFollowTheWrap)
{
    BarSession t;
    auto bar = MakeBar(t.frame, kBarA, IDR_TESTBAR_WIDE);
    // The separator after the first button becomes a slot 80 wide for an edit box.
    constexpr UINT kSlot = 1300;
    // For a separator the last argument is its width, not a picture index. The id given here is
    // also the edit box's id, which ties the control to the slot.
    bar->SetButtonInfo(1, kSlot, TBBS_SEPARATOR, 80);
    CRect slot;
    bar->GetItemRect(1, &slot);
    EXPECT_EQ(slot.Width(), 80);
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(slot.left, slot.top, slot.left + 80, slot.top + 20), bar.get(), kSlot));

    struct Case {
        const char* what;
        int wrapAfter;   // index of the button that ends a row; -1 none
        int floatWidth;  // 0: docked
    };
    // The cases run one after another on the same bar. The second undoes the wrap of the first,
    // and the third floats a bar that is docked and unwrapped. Its width of 60 is less than the
    // slot's 80, so the slot cannot stay beside the first button.
    const Case cases[] = {
        {"wrapped after the first button", 0, 0},
        {"unwrapped again", -1, 0},
        {"floating, narrower than the slot row", -1, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < bar->GetCount(); ++i) {
            // The old wrap flag is cleared on every button first, so at most one button ends a
            // row.
            UINT style = bar->GetButtonStyle(i) & ~TBBS_WRAPPED;
            if (i == c.wrapAfter)
                style |= TBBS_WRAPPED;
            bar->SetButtonStyle(i, style);
        }
        if (c.floatWidth > 0) {
            // The floating layout takes its width from this member, so it is set before the bar
            // floats.
            bar->m_nMRUWidth = c.floatWidth;
            t.frame->FloatControlBar(bar.get(), CPoint(200, 200));
        }
        // The slot is read again, because the style change or the floating has just moved it.
        bar->GetItemRect(1, &slot);
        const CRect at = RectIn(&edit, bar.get());
        EXPECT_EQ(at.TopLeft(), slot.TopLeft());
        EXPECT_EQ(at.Width(), 80);
        // An item of the first row starts at the top border, so a larger top means a later row.
        // The unwrapped docked case is left out, as its slot is in the first row.
        if (c.wrapAfter == 0 || c.floatWidth > 0) {
            EXPECT_GT(slot.top, 0 + bar->m_cyTopBorder) << "the slot moved to a second row";
        }
    }
}

// A control's offset from its slot's corner must survive a move of the slot. Wrapping and
// unwrapping are both checked, so an offset lost or added twice on the way would show.
TEST(ToolBar, AControlKeepsItsPlaceInsideItsSlotWhenTheSlotMoves)
{
    BarSession t;
    auto bar = MakeBar(t.frame, kBarA, IDR_TESTBAR_WIDE);
    constexpr UINT kSlot = 1301;
    bar->SetButtonInfo(1, kSlot, TBBS_SEPARATOR, 80);
    CRect slot;
    bar->GetItemRect(1, &slot);
    CEdit edit;
    // One pixel below the slot's top, as combos sit in the program's bars.
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(slot.left, slot.top + 1, slot.left + 80, slot.top + 19), bar.get(),
                            kSlot));
    bar->SetButtonStyle(0, bar->GetButtonStyle(0) | TBBS_WRAPPED);
    bar->GetItemRect(1, &slot);
    EXPECT_EQ(RectIn(&edit, bar.get()).TopLeft(), CPoint(slot.left, slot.top + 1));
    bar->SetButtonStyle(0, bar->GetButtonStyle(0) & ~TBBS_WRAPPED);
    bar->GetItemRect(1, &slot);
    EXPECT_EQ(RectIn(&edit, bar.get()).TopLeft(), CPoint(slot.left, slot.top + 1));
    // A control put somewhere outside its slot is brought to the slot's corner.
    edit.MoveWindow(500, 40, 80, 18);
    // Moving the edit box does not move the slot; the new wrap does, and that layout finds the
    // control outside. No offset is kept in this case, so it lands exactly on the corner without
    // the earlier pixel.
    bar->SetButtonStyle(0, bar->GetButtonStyle(0) | TBBS_WRAPPED);
    bar->GetItemRect(1, &slot);
    EXPECT_EQ(RectIn(&edit, bar.get()).TopLeft(), slot.TopLeft());
}

TEST(ToolBar, ARowTooLongForTheSideGoesOnUnderItself)
{
    BarSession t;
    t.frame->MoveWindow(0, 0, 300, 300);
    // A small bar and a wide one fill the first line; a second wide one
    // does not fit beside them.
    auto a = MakeBar(t.frame, kBarA, IDR_TESTBAR);
    auto p = MakeBar(t.frame, kBarB, IDR_TESTBAR_WIDE);
    auto b = MakeBar(t.frame, kBarA + 7, IDR_TESTBAR_WIDE);
    // Widening the separators to 100 makes these bars too wide for all three to fit a frame 300
    // wide.
    p->SetButtonInfo(1, 0, TBBS_SEPARATOR, 100);
    b->SetButtonInfo(1, 0, TBBS_SEPARATOR, 100);
    // Gives a docking rectangle that means "right after this bar": the bar's own screen rectangle
    // moved one pixel to the right. It stays on the bar's row, and its left edge is just past the
    // bar's.
    const auto besideOf = [](CControlBar* bar) {
        CRect r;
        bar->GetWindowRect(&r);
        r.OffsetRect(1, 0);
        return r;
    };
    // The helper reads window rectangles, so the layout has to be current before each docking.
    t.frame->RecalcLayout();
    t.frame->DockControlBar(p.get(), AFX_IDW_DOCKBAR_TOP, besideOf(a.get()));
    t.frame->RecalcLayout();
    t.frame->DockControlBar(b.get(), AFX_IDW_DOCKBAR_TOP, besideOf(p.get()));
    t.frame->RecalcLayout();
    CRect ra, rp, rb;
    a->GetWindowRect(&ra);
    p->GetWindowRect(&rp);
    b->GetWindowRect(&rb);
    EXPECT_EQ(rp.top, ra.top);
    EXPECT_EQ(rp.left, ra.right);
    // The expected picture is a and p on the first line and b below a, starting at the same left
    // edge.
    EXPECT_EQ(rb.left, ra.left) << "the third bar starts the next line";
    EXPECT_EQ(rb.top, ra.bottom);
    // A bar docked beside the wrapped one goes after it on its line, not
    // before the wide bar of the first line, whose left edge lies further right.
    auto c = MakeBar(t.frame, kBarA + 8, IDR_TESTBAR);
    // Here c is aimed at b's place on the second line. Comparing left edges alone would put it
    // before p, as p starts further right than b.
    t.frame->DockControlBar(c.get(), AFX_IDW_DOCKBAR_TOP, besideOf(b.get()));
    t.frame->RecalcLayout();
    CRect rc;
    a->GetWindowRect(&ra);
    p->GetWindowRect(&rp);
    b->GetWindowRect(&rb);
    c->GetWindowRect(&rc);
    EXPECT_EQ(rp.top, ra.top) << "the first line keeps its bars";
    EXPECT_EQ(rc.top, rb.top);
    EXPECT_EQ(rc.left, rb.right);
    // Wide enough again, all share one line, in their order.
    t.frame->MoveWindow(0, 0, 900, 300);
    // The bars return to one line when there is room, so the break was only a matter of width and
    // did not split the row.
    t.frame->RecalcLayout();
    a->GetWindowRect(&ra);
    p->GetWindowRect(&rp);
    b->GetWindowRect(&rb);
    c->GetWindowRect(&rc);
    EXPECT_EQ(rb.top, ra.top);
    EXPECT_EQ(rp.left, ra.right);
    EXPECT_EQ(rb.left, rp.right);
    EXPECT_EQ(rc.left, rb.right);
}

TEST(ToolBar, CustomDrawStagesArriveInOrderWithItemStates)
{
    BarSession t;
    auto bar = MakeBar(t.frame, kBarA);
    bar->SetButtonStyle(0, bar->GetButtonStyle(0) | TBBS_CHECKED);
    bar->SetButtonStyle(1, bar->GetButtonStyle(1) | TBBS_DISABLED);
    struct Case {
        const char* what;
        LRESULT pre;
        LRESULT item;
        std::vector<DWORD> stages;
    };
    const DWORD P = CDDS_PREPAINT, IP = CDDS_ITEMPREPAINT, IQ = CDDS_ITEMPOSTPAINT, Q = CDDS_POSTPAINT;
    // The bar has three buttons, so item stages come three times. Asking for items and their
    // post-paint gives P and then IP, IQ for each button. In the last case CDRF_SKIPDEFAULT asks
    // for no item post-paint, so three IP follow each other, and Q comes from the bar's own
    // request.
    const Case cases[] = {
        {"nothing asked", CDRF_DODEFAULT, CDRF_DODEFAULT, {P}},
        {"items and their post-paint", CDRF_NOTIFYITEMDRAW, CDRF_NOTIFYPOSTPAINT, {P, IP, IQ, IP, IQ, IP, IQ}},
        {"items skipped, bar post-paint", CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT, CDRF_SKIPDEFAULT, {P, IP, IP, IP, Q}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Old calls are dropped and both replies set before painting. UpdateWindow paints at once,
        // so the record is complete when it returns.
        t.frame->m_draws.clear();
        t.frame->m_answerPre = c.pre;
        t.frame->m_answerItem = c.item;
        bar->Invalidate();
        bar->UpdateWindow();
        std::vector<DWORD> stages;
        for (const DrawCall& d : t.frame->m_draws)
            stages.push_back(d.stage);
        EXPECT_EQ(stages, c.stages);
    }
    // The item states of the last round: checked, disabled, plain; separators never come.
    std::vector<std::pair<DWORD_PTR, UINT>> items;
    // The calls of the last case are still there, since clearing happens only at the start of a
    // round. The mask drops state bits that this test does not set.
    for (const DrawCall& d : t.frame->m_draws)
        if (d.stage == CDDS_ITEMPREPAINT)
            items.emplace_back(d.item, d.state & (CDIS_CHECKED | CDIS_DISABLED));
    EXPECT_EQ(items, (std::vector<std::pair<DWORD_PTR, UINT>>{
                         {ID_BAR_ONE, CDIS_CHECKED}, {ID_BAR_TWO, CDIS_DISABLED}, {ID_BAR_THREE, 0}}));
}

TEST(StatusBar, MessagePaneTakesPromptsAndHoldsControls)
{
    BarSession t;
    CStatusBar status;
    ASSERT_TRUE(status.Create(t.frame));
    // Create was given no id, so this is the default one.
    EXPECT_EQ(status.GetDlgCtrlID(), 59393);
    const UINT indicators[] = {ID_SEPARATOR};
    ASSERT_TRUE(status.SetIndicators(indicators, 1));
    // The status bar gets its place only from the frame's layout, so this comes before any
    // measuring.
    t.frame->RecalcLayout();
    // It lies along the bottom of the frame; the client window ends above it.
    CRect client;
    t.frame->GetClientRect(&client);
    const CRect at = RectIn(&status, t.frame);
    EXPECT_EQ(at.bottom, client.bottom);
    EXPECT_EQ(at.Width(), client.Width());
    EXPECT_LE(RectIn(CWnd::FromHandle(t.frame->m_hWndMDIClient), t.frame).bottom, at.top);

    // Text given as a string is shown as it is, leading spaces included. The overload with a
    // command id below looks up that command's prompt.
    t.frame->SetMessageText(L"    Pick the first point");
    EXPECT_EQ(status.GetPaneText(0), CString(L"    Pick the first point"));
    t.frame->SetMessageText(kCommandWithPrompt);
    CString prompt;
    t.frame->GetMessageString(kCommandWithPrompt, prompt);
    // Without this check, two empty strings would pass the comparison that follows.
    EXPECT_FALSE(prompt.IsEmpty());
    EXPECT_EQ(status.GetPaneText(0), prompt);

    // A progress bar on the message pane stays where it was put.
    CRect pane;
    status.GetItemRect(0, &pane);
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(pane.left, pane.top, pane.left + 100, pane.bottom), &status, 1));
    progress.SetRange(0, 10);
    progress.SetStep(1);
    progress.StepIt();
    // New pane text must neither move the child control nor change its position, which one step
    // from 0 has brought to 1.
    t.frame->SetMessageText(L"Working");
    EXPECT_EQ(RectIn(&progress, &status).TopLeft(), pane.TopLeft());
    EXPECT_EQ(progress.GetPos(), 1);
}

TEST(Docking, BarsDockOnTheSidesAndFloatInSmallFrames)
{
    BarSession t;
    auto a = MakeBar(t.frame, kBarA);
    auto b = MakeBar(t.frame, kBarB);
    CDockBar* top = t.frame->GetDockBar(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(a->GetParent(), top);
    EXPECT_EQ(b->GetParent(), top);
    // Two rows, one bar each, and the client window below them.
    const CRect ra = RectIn(a.get(), top);
    const CRect rb = RectIn(b.get(), top);
    EXPECT_EQ(rb.top, ra.bottom);
    // The dock bar is exactly as high as its two rows, with no gap, and the client window begins
    // where it ends.
    EXPECT_EQ(RectIn(top, t.frame).Height(), ra.Height() + rb.Height());
    EXPECT_EQ(RectIn(CWnd::FromHandle(t.frame->m_hWndMDIClient), t.frame).top, RectIn(top, t.frame).bottom);

    // Beside a: same row, right after it.
    CRect beside;
    a->GetWindowRect(&beside);
    // One pixel to the right is enough to mean "after a" on the same row; without a rectangle the
    // bar would get its own row.
    beside.OffsetRect(1, 0);
    t.frame->DockControlBar(b.get(), AFX_IDW_DOCKBAR_TOP, &beside);
    EXPECT_EQ(RectIn(b.get(), top).top, RectIn(a.get(), top).top);
    EXPECT_EQ(RectIn(b.get(), top).left, RectIn(a.get(), top).right);

    // On the left the bar stands upright.
    t.frame->DockControlBar(b.get(), AFX_IDW_DOCKBAR_LEFT);
    const CRect upright = RectIn(b.get(), t.frame->GetDockBar(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_GT(upright.Height(), upright.Width());
    // Docking replaces the alignment bits: the bar was made with CBRS_TOP and now has only the
    // left one.
    EXPECT_EQ(b->GetBarStyle() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_LEFT));

    // Floating: a small frame at the point, shown and hidden with its bar.
    t.frame->FloatControlBar(b.get(), CPoint(300, 250));
    ASSERT_TRUE(b->IsFloating());
    // A floating bar sits two levels deep: the bar in a floating dock bar, and that in the small
    // frame.
    CWnd* floatDock = b->GetParent();
    EXPECT_EQ(floatDock->GetDlgCtrlID(), AFX_IDW_DOCKBAR_FLOAT);
    CWnd* mini = floatDock->GetParent();
    // The handle is kept because the small frame's object may be gone by the last check; IsWindow
    // can be asked about a dead handle, but the pointer could not be used.
    const HWND miniHandle = mini->GetSafeHwnd();
    CRect mr;
    mini->GetWindowRect(&mr);
    EXPECT_EQ(mr.TopLeft(), CPoint(300, 250));
    EXPECT_TRUE(mini->IsWindowVisible());
    // The last argument is the delay flag. FALSE applies the change at once, so it can be checked
    // on the next line.
    t.frame->ShowControlBar(b.get(), FALSE, FALSE);
    EXPECT_FALSE(mini->IsWindowVisible());
    t.frame->ShowControlBar(b.get(), TRUE, FALSE);
    EXPECT_TRUE(mini->IsWindowVisible());
    // Closing the small frame hides the bar; the frame can show it again.
    mini->SendMessage(WM_CLOSE);
    // The bar is only hidden, not destroyed, which is why it can be docked again below.
    EXPECT_FALSE(b->IsWindowVisible());
    // Docked again, the small frame goes.
    t.frame->DockControlBar(b.get(), AFX_IDW_DOCKBAR_BOTTOM);
    EXPECT_FALSE(b->IsFloating());
    EXPECT_FALSE(::IsWindow(miniHandle));
}

TEST(Docking, ALockedBarCannotBeDraggedButItsButtonsWork)
{
    BarSession t;
    auto bar = MakeBar(t.frame, kBarA);
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_GRIPPER);
    // Declared after the bar, the hook object is destroyed before it.
    CTestLockBar lock;
    lock.m_pBar = bar.get();
    ASSERT_TRUE(lock.HookWindow(bar.get()));
    lock.SetLock(TRUE);
    EXPECT_EQ(bar->GetBarStyle() & CBRS_GRIPPER, 0u);

    // From the background at the right end into the middle of the frame.
    CRect client;
    bar->GetClientRect(&client);
    // Two pixels in from the right edge lies behind the last button, so the hit test there is
    // negative and the lock swallows the press.
    const CPoint background(client.right - 2, client.Height() / 2);
    CPoint middle(400, 300);
    // The target is a point in the frame, but Drag expects the bar's client coordinates, so it
    // goes by way of the screen.
    t.frame->ClientToScreen(&middle);
    bar->ScreenToClient(&middle);
    Drag(bar.get(), background, middle);
    EXPECT_FALSE(bar->IsFloating()) << "locked";

    CRect r0;
    bar->GetItemRect(0, &r0);
    Click(bar.get(), Center(r0));
    EXPECT_EQ(t.frame->m_commands, std::vector<UINT>{ID_BAR_ONE});

    lock.SetLock(FALSE);
    EXPECT_NE(bar->GetBarStyle() & CBRS_GRIPPER, 0u);
    // The gripper is back at the left end: a press there moves the bar.
    Drag(bar.get(), CPoint(3, client.Height() / 2), middle);
    EXPECT_TRUE(bar->IsFloating()) << "unlocked, the drag floats it";
}

TEST(BarState, SavedUnderBarsLayoutAndReadBackAfterARestart)
{
    BarSession t;
    // Used before and after the restart, so both runs create bars with the same ids; the saved
    // state finds its bars by them. The bars start docked and visible, and the sizable one starts
    // 202 high, so anything different later comes from the saved state.
    auto make = [&](std::unique_ptr<CToolBar>& a, std::unique_ptr<CToolBar>& b, std::unique_ptr<CToolBar>& c,
                    std::unique_ptr<CRecordingSizeBar>& size) {
        a = MakeBar(t.frame, kBarA);
        b = MakeBar(t.frame, kBarB);
        c = MakeBar(t.frame, kBarC);
        size = std::make_unique<CRecordingSizeBar>();
        EXPECT_TRUE(size->Create(t.frame, L"Symbols", kSizeBar, 0x8200, CRect(0, 0, 50, 202)));
        size->EnableDocking(CBRS_ALIGN_ANY);
        t.frame->DockControlBar(size.get(), AFX_IDW_DOCKBAR_BOTTOM);
    };
    std::unique_ptr<CToolBar> a, b, c;
    std::unique_ptr<CRecordingSizeBar> size;
    make(a, b, c, size);
    // Three departures from the state that make leaves behind: b hidden, c floating at (600, 120),
    // and the sizable bar 150 high when docked horizontally.
    t.frame->ShowControlBar(b.get(), FALSE, FALSE);
    t.frame->FloatControlBar(c.get(), CPoint(600, 120));
    size->m_HorzDockSize.cy = 150;
    t.frame->SaveSizeBarState(L"BarsLayout");

    // The registry shape the start-up repair reads.
    const CString base = L"Software\\BarMaker\\Sketcher\\";
    bool found = false;
    // The summary holds the number of entries; the entries themselves are numbered from 0 in keys
    // of their own, such as BarsLayout-Bar0.
    const DWORD count = RegDword(base + L"BarsLayout-Summary", L"Bars", &found);
    ASSERT_TRUE(found);
    int floats = 0;
    std::vector<DWORD> ids;
    for (DWORD i = 0; i < count; ++i) {
        CString key;
        key.Format(L"%sBarsLayout-Bar%u", static_cast<LPCTSTR>(base), i);
        const DWORD id = RegDword(key, L"BarID", &found);
        ASSERT_TRUE(found) << "entry " << i;
        ids.push_back(id);
        // This entry is the floating dock bar. It lists the bars it holds, here only c, and the
        // screen position of its small frame.
        if (id == 59423) {
            ++floats;
            EXPECT_EQ(RegDword(key, L"Bars", &found), 1u);
            EXPECT_TRUE(found);
            EXPECT_EQ(RegDword(key, L"Bar#0"), kBarC);
            EXPECT_EQ(RegDword(key, L"XPos"), 600u);
            EXPECT_EQ(RegDword(key, L"YPos"), 120u);
        }
        if (id == kBarB) {
            EXPECT_EQ(RegDword(key, L"Visible", &found), 0u);
        }
    }
    // Just one bar floats, so there must be one such entry, neither missing nor doubled.
    EXPECT_EQ(floats, 1);
    // Dock bars have entries too, which is why the top one is looked for along with the four bars.
    for (UINT id : {kBarA, kBarB, kBarC, kSizeBar, static_cast<UINT>(AFX_IDW_DOCKBAR_TOP)})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;

    // A restart: the frame and its bars anew, every bar docked and shown.
    a.reset();
    b.reset();
    c.reset();
    size.reset();
    // All bars have been destroyed by now, so none of them is left with a parent that is gone.
    t.Close();
    t.Open();
    make(a, b, c, size);
    // Shows that b starts out visible, so that its hiding after the load can only come from the
    // registry.
    EXPECT_TRUE(b->IsWindowVisible());
    t.frame->LoadSizeBarState(L"BarsLayout");
    EXPECT_FALSE(b->IsWindowVisible()) << "a hidden bar stays hidden";
    EXPECT_TRUE(a->IsWindowVisible());
    ASSERT_TRUE(c->IsFloating());
    CRect mr;
    // Two steps up from the bar: the floating dock bar, then the small frame whose position was
    // saved.
    c->GetParent()->GetParent()->GetWindowRect(&mr);
    EXPECT_EQ(mr.TopLeft(), CPoint(600, 120));
    // The new bar was made 202 high; 150 is the saved height.
    EXPECT_EQ(RectIn(size.get(), size->GetParent()).Height(), 150);
}

// The rows of a side come back as saved, whatever rows the bars were made
// in: here the saved top side holds C alone above A and B side by side,
// while the new frame docks A, B and C a row each.
TEST(BarState, RowsAndOrderComeBackWhateverRowsTheBarsWereMadeIn)
{
    BarSession t;
    auto a = MakeBar(t.frame, kBarA);
    auto b = MakeBar(t.frame, kBarB);
    auto c = MakeBar(t.frame, kBarC);
    // Each bar docked without a rectangle goes to a new last row. Starting from rows a, b, c,
    // docking c and then a gives b, c, a; putting b beside a leaves c above a and b.
    for (CToolBar* bar : {c.get(), a.get()})
        t.frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    CRect beside;
    a->GetWindowRect(&beside);
    // Moved by a's width and one pixel, the rectangle starts just past a's right edge, on a's row.
    beside.OffsetRect(beside.Width() + 1, 0);
    t.frame->DockControlBar(b.get(), AFX_IDW_DOCKBAR_TOP, &beside);
    CDockBar* top = t.frame->GetDockBar(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(top, nullptr);
    // A null entry ends a row in the dock bar's array, so this reads as c alone, then a and b
    // together.
    const std::vector<CControlBar*> saved = {c.get(), nullptr, a.get(), b.get()};
    ASSERT_EQ(top->m_arrBars, saved);
    // Taken relative to the frame, so that they can be compared with the rectangles in the new
    // frame.
    const CRect aAt = RectIn(a.get(), t.frame), bAt = RectIn(b.get(), t.frame), cAt = RectIn(c.get(), t.frame);
    t.frame->SaveSizeBarState(L"BarsLayout");

    a.reset();
    b.reset();
    c.reset();
    t.Close();
    t.Open();
    a = MakeBar(t.frame, kBarA);
    b = MakeBar(t.frame, kBarB);
    c = MakeBar(t.frame, kBarC);
    // Docking a, b and c again gives each its own row in that order, which differs from the saved
    // state in both rows and order.
    for (CToolBar* bar : {a.get(), b.get(), c.get()})
        t.frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    t.frame->LoadSizeBarState(L"BarsLayout");
    // The earlier dock bar went with the old frame, so it is fetched again. The bars are new
    // objects too, so the expected list is built from the new pointers.
    top = t.frame->GetDockBar(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->m_arrBars, (std::vector<CControlBar*>{c.get(), nullptr, a.get(), b.get()}));
    EXPECT_EQ(RectIn(a.get(), t.frame), aAt);
    EXPECT_EQ(RectIn(b.get(), t.frame), bAt);
    EXPECT_EQ(RectIn(c.get(), t.frame), cAt);
}

// A docked sizable bar keeps its thickness, here 202, and stretches along its side. The layout
// hook has to hear the resulting size, not the 50 by 202 it was made with.
TEST(SizeBar, DocksWithItsSizeHearsItAndTogglesDocking)
{
    BarSession t;
    CRecordingSizeBar bar;
    ASSERT_TRUE(bar.Create(t.frame, L"Symbols", kSizeBar, 0x8200, CRect(0, 0, 50, 202)));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    t.frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
    CRect client;
    t.frame->GetClientRect(&client);
    const CRect at = RectIn(&bar, t.frame);
    EXPECT_EQ(at.Height(), 202);
    EXPECT_EQ(at.Width(), client.Width()) << "it fills its row";
    ASSERT_FALSE(bar.m_sizes.empty());
    EXPECT_EQ(bar.m_sizes.back(), CSize(client.Width(), 202));

    // Switching docking off makes the docked bar float at the size it was made with; switching it
    // on again docks it.
    bar.OnToggleAllowDocking();
    EXPECT_TRUE(bar.IsProbablyFloating());
    EXPECT_FALSE(bar.IsDockingAllowed());
    EXPECT_EQ(bar.m_sizes.back(), CSize(50, 202)) << "floating size";
    bar.OnToggleAllowDocking();
    EXPECT_FALSE(bar.IsProbablyFloating());
    bar.OnHide();
    EXPECT_FALSE(bar.IsWindowVisible());

    // The left side: the bar stands as wide as it was made.
    CRecordingSizeBar project;
    ASSERT_TRUE(project.Create(t.frame, L"Project", 32771, CBRS_LEFT, CRect(0, 0, 250, 400)));
    project.EnableDocking(CBRS_ALIGN_ANY);
    t.frame->DockControlBar(&project, AFX_IDW_DOCKBAR_LEFT);
    // On a vertical side the width is the bar's own; the height of 400 is not checked, since the
    // side determines it.
    EXPECT_EQ(RectIn(&project, t.frame).Width(), 250);
}

TEST(DialogBar, BuildsItsControlsFromTheTemplate)
{
    BarSession t;
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(t.frame, IDD_TESTDIALOGBAR, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, 32937));
    EXPECT_NE(bar.GetDlgItem(IDC_BAR_EDIT), nullptr);
    // Asks for the size without stretching, in the horizontal position; it comes from the
    // template, as no other size was given.
    const CSize s = bar.CalcFixedLayout(FALSE, TRUE);
    EXPECT_GT(s.cx, 100);
    EXPECT_GT(s.cy, 10);
    EXPECT_FALSE(bar.Create(t.frame, 9999, CBRS_TOP, 32938)) << "no such template";
}

// ---- splitter ----

namespace {
// The splitter creates its panes from a runtime class, so the view needs dynamic creation. Each
// pane records its own sizes.
class CPaneView : public CSketchView {
    DECLARE_DYNCREATE(CPaneView)
public:
    std::vector<CSize> m_sizes;

protected:
    void OnSize(UINT type, int cx, int cy)
    {
        CSketchView::OnSize(type, cx, cy);
        m_sizes.emplace_back(cx, cy);
    }
    DECLARE_MESSAGE_MAP()
};
// OnSize is not virtual here; it is the ON_WM_SIZE entry in the map below that makes the message
// reach it.
IMPLEMENT_DYNCREATE(CPaneView, CSketchView)
BEGIN_MESSAGE_MAP(CPaneView, CSketchView)
    ON_WM_SIZE()
END_MESSAGE_MAP()

class CSplitFrame : public CFrameWnd {
public:
    CSplitterWnd m_wndSplitter;
    // Runs while the frame is being created. The splitter starts with one pane and allows at most
    // two rows and two columns, each pane at least 10 by 10. The context tells it which view class
    // to create and which document to give it.
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* context) override
    {
        return m_wndSplitter.Create(this, 2, 2, CSize(10, 10), context);
    }
};
}  // namespace

TEST(Splitter, SplitsAndJoinsAndThePanesHearTheirSizes)
{
    CSketchSession s;
    CSketchDoc doc;
    doc.m_bAutoDelete = FALSE;  // it lives on the stack
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CPaneView);
    context.m_pCurrentDoc = &doc;
    auto* frame = new CSplitFrame;
    // The context goes in as the last argument and reaches OnCreateClient; without it the splitter
    // would not know what view to make.
    ASSERT_TRUE(frame->Create(nullptr, L"Split", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, nullptr, 0, &context));
    // This makes the first pane the active view, as checked below.
    frame->InitialUpdateFrame(&doc, TRUE);
    CSplitterWnd& sp = frame->m_wndSplitter;
    EXPECT_EQ(sp.GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    ASSERT_EQ(sp.GetRowCount(), 1);
    auto* first = dynamic_cast<CPaneView*>(sp.GetPane(0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(frame->GetActiveView(), first);

    CRect area;
    // Measured while a single pane fills the splitter; later heights are worked out from it.
    sp.GetClientRect(&area);
    ASSERT_TRUE(sp.SplitRow(100));
    ASSERT_EQ(sp.GetRowCount(), 2);
    auto* below = dynamic_cast<CPaneView*>(sp.GetPane(1, 0));
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->GetDocument(), &doc) << "the same document";
    // Pane ids count 16 for each row and 1 for each column, so row 1, column 0 is the first id
    // plus 16.
    EXPECT_EQ(below->GetDlgCtrlID(), AFX_IDW_PANE_FIRST + 16);
    auto clientOf = [](CWnd* w) {
        CRect r;
        w->GetClientRect(&r);
        return r.Size();
    };
    auto heightOf = [](CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        return r.Height();
    };
    EXPECT_EQ(heightOf(first), 100);
    // The two panes and the splitter bar between them share the whole height: 100, m_cySplitter
    // and the rest.
    EXPECT_EQ(heightOf(below), area.Height() - 100 - sp.m_cySplitter);
    ASSERT_FALSE(first->m_sizes.empty());
    // WM_SIZE carries the client size, so it is compared with the client rectangle and not with
    // the outer height used above.
    EXPECT_EQ(first->m_sizes.back(), clientOf(first)) << "the pane heard its new size";
    ASSERT_FALSE(below->m_sizes.empty());
    EXPECT_EQ(below->m_sizes.back(), clientOf(below));

    ASSERT_TRUE(sp.SplitColumn(150));
    EXPECT_EQ(sp.GetColumnCount(), 2);
    // Splitting the column adds a pane to both rows, so the lower right one exists as well.
    EXPECT_NE(sp.GetPane(1, 1), nullptr);
    EXPECT_FALSE(sp.SplitColumn(100)) << "two columns at most";

    // Removes the upper pane of both columns. The pointer first must not be used after this.
    sp.DeleteRow(0);
    EXPECT_EQ(sp.GetRowCount(), 1);
    EXPECT_EQ(sp.GetPane(0, 0), below) << "the remaining pane takes the first place";
    EXPECT_EQ(heightOf(below), area.Height());
    EXPECT_EQ(below->m_sizes.back(), clientOf(below));
    sp.DeleteColumn(1);
    EXPECT_EQ(sp.GetColumnCount(), 1);
    // A row of 5 is under the minimum of 10. The next call fails at the other end, where less than
    // 8 would be left for the lower pane.
    EXPECT_FALSE(sp.SplitRow(5)) << "a pane below its minimum";
    EXPECT_FALSE(sp.SplitRow(area.Height() - 8));
    EXPECT_EQ(sp.GetRowCount(), 1);
    // The heap frame goes with its window and takes its splitter member along; the document on the
    // stack is still alive while the views leave it.
    frame->DestroyWindow();
    KvPumpPendingMessages();
}

// On a real display: a frame with two tool bars, a sizable bar and a status
// bar carrying a progress bar. KV_AFX_HOLD_MS keeps it up for a screenshot.
TEST(RealWindow, FrameShowsToolBarsAndStatusBar)
{
    if (!KvHasDisplay())
        GTEST_SKIP() << "needs a display";
    BarSession t;
    auto a = MakeBar(t.frame, kBarA);
    auto b = MakeBar(t.frame, kBarB, IDR_TESTBAR_WIDE);
    CRect beside;
    a->GetWindowRect(&beside);
    beside.OffsetRect(1, 0);
    t.frame->DockControlBar(b.get(), AFX_IDW_DOCKBAR_TOP, &beside);
    a->SetBarStyle(a->GetBarStyle() | CBRS_GRIPPER);
    a->SetButtonStyle(0, a->GetButtonStyle(0) | TBBS_CHECKED);
    b->SetButtonStyle(2, b->GetButtonStyle(2) | TBBS_DISABLED);
    CRecordingSizeBar project;
    ASSERT_TRUE(project.Create(t.frame, L"Project", 32771, CBRS_LEFT, CRect(0, 0, 180, 400)));
    project.EnableDocking(CBRS_ALIGN_ANY);
    t.frame->DockControlBar(&project, AFX_IDW_DOCKBAR_LEFT);
    CStatusBar status;
    ASSERT_TRUE(status.Create(t.frame));
    const UINT indicators[] = {ID_SEPARATOR};
    status.SetIndicators(indicators, 1);
    // The pane's rectangle is right only after this layout, and the progress bar is placed from
    // it.
    t.frame->RecalcLayout();
    t.frame->SetMessageText(L"    Ready");
    CRect pane;
    status.GetItemRect(0, &pane);
    CProgressCtrl progress;
    // Placed by the pane's right edge, from 200 to 10 pixels before it, so that the text at the
    // left stays visible.
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(pane.right - 200, pane.top + 2, pane.right - 10, pane.bottom - 2),
                                &status, 1));
    progress.SetRange(0, 10);
    progress.SetPos(6);
    KvPumpPendingMessages();

    EXPECT_TRUE(a->IsWindowVisible());
    EXPECT_TRUE(status.IsWindowVisible());
    CRect client, top;
    t.frame->GetClientRect(&client);
    t.frame->GetDockBar(AFX_IDW_DOCKBAR_TOP)->GetWindowRect(&top);
    // The dock bar's rectangle is in screen coordinates and has to be turned into the frame's
    // before it is compared with the client area.
    t.frame->ScreenToClient(&top);
    EXPECT_EQ(top.top, client.top);
    EXPECT_EQ(RectIn(b.get(), a->GetParent()).left, RectIn(a.get(), a->GetParent()).right);
    // Without the variable the test ends at once. A value of 5000 keeps the window up for about
    // five seconds; text that is no number counts as 0 and does not hold it. Messages are pumped
    // all the while so that the window can repaint.
    if (const char* hold = std::getenv("KV_AFX_HOLD_MS")) {
        const DWORD until = static_cast<DWORD>(GetTickCount()) + static_cast<DWORD>(std::atoi(hold));
        while (static_cast<DWORD>(GetTickCount()) < until)
            KvPumpPendingMessages();
    }
}
