// MDI child frames as Windows has them: caption buttons and a system menu,
// a maximised child that gives its caption and buttons to the main frame,
// the child-window keys, print preview inside the frame, and a picture of
// it all on a real display.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QApplication>
#include <QToolButton>
#include <QWidget>

#include "platform/afx/AfxRes.h"
#include "platform/afx/PreviewWnd.h"
#include "platform/afx/PrintInfo.h"
#include "platform/afx/WinApp.h"
#include "platform/afx/tests/Sketch.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/CaptionFrame.h"
#include "platform/win/Menu.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinImpl.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

QWidget* MdiWidgetOf(HWND h)
{
    kvwin::WndData* d = kvwin::Data(h);
    return d != nullptr ? d->widget.data() : nullptr;
}

// The maximised child's buttons on the main frame's menu bar, by hit code.
std::map<int, QToolButton*> MenuBarButtons(CWnd* main)
{
    std::map<int, QToolButton*> out;
    QWidget* w = MdiWidgetOf(main->GetSafeHwnd());
    if (w == nullptr)
        return out;
    for (QToolButton* b : w->findChildren<QToolButton*>())
        if (b->property("kvHit").isValid() && b->isVisibleTo(w))
            out[b->property("kvHit").toInt()] = b;
    return out;
}

// Presses the left button on a child frame's caption where the hit test
// finds the given part (a caption button).
bool PressCaptionPart(CWnd* child, int part)
{
    kvwin::WndData* d = kvwin::Data(child->GetSafeHwnd());
    QWidget* w = MdiWidgetOf(child->GetSafeHwnd());
    if (d == nullptr || w == nullptr)
        return false;
    for (int y = 0; y < 40; ++y)
        for (int x = w->width() - 1; x >= 0; --x)
            if (kvwin::CaptionFrameHitTest(d, QPoint(x, y)) == part) {
                const QPointF at(x, y);
                QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                                  Qt::NoModifier);
                QApplication::sendEvent(w, &press);
                QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                                    Qt::NoModifier);
                QApplication::sendEvent(w, &release);
                KvPumpPendingMessages();
                return true;
            }
    return false;
}

// The PDF pseudo-printer as the application's printer, writing nowhere a
// preview could reach.
void HoldPreviewPrinter(CWinApp& app)
{
    const std::u16string tail = std::u16string(u"") + u'\0' + u"PDF" + u'\0' + u"/nonexistent/preview.pdf" + u'\0';
    const WORD first = sizeof(DEVNAMES) / 2;
    HGLOBAL names = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES) + tail.size() * 2);
    auto* p = static_cast<BYTE*>(GlobalLock(names));
    const DEVNAMES head{first, static_cast<WORD>(first + 1), static_cast<WORD>(first + 5), 0};
    std::memcpy(p, &head, sizeof head);
    std::memcpy(p + sizeof head, tail.data(), tail.size() * 2);
    GlobalUnlock(names);
    HGLOBAL mode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEW));
    auto* dm = static_cast<DEVMODEW*>(GlobalLock(mode));
    std::memcpy(dm->dmDeviceName, u"PDF", 8);
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    dm->dmOrientation = DMORIENT_PORTRAIT;
    dm->dmPaperSize = DMPAPER_A4;
    GlobalUnlock(mode);
    app.SelectPrinter(names, mode);
}

CString TitleOf(CWnd* w)
{
    CString t;
    w->GetWindowText(t);
    return t;
}

void CtrlKey(HWND target, UINT vk, bool shift = false)
{
    KvUserSetKeyDown(VK_CONTROL, TRUE);
    if (shift)
        KvUserSetKeyDown(VK_SHIFT, TRUE);
    KvUserKey(target, vk);
    KvUserSetKeyDown(VK_SHIFT, FALSE);
    KvUserSetKeyDown(VK_CONTROL, FALSE);
    KvPumpPendingMessages();
}

// Lines and Latin and Japanese text on a tall drawing; the command that
// changes the drawing moves every label.
class CLinesView : public CScrollView {
    DECLARE_DYNCREATE(CLinesView)
public:
    int m_shift = 0;
    void OnInitialUpdate() override
    {
        SetScrollSizes(MM_TEXT, CSize(1200, 2000 * 12));
        CScrollView::OnInitialUpdate();
    }
    void OnDraw(CDC* pDC) override
    {
        CRect clip;
        pDC->GetClipBox(&clip);
        const int first = std::max(0, static_cast<int>(clip.top) / 12 - 1);
        const int last = std::min(1999, static_cast<int>(clip.bottom) / 12 + 1);
        for (int i = first; i <= last; ++i) {
            pDC->MoveTo(0, i * 12);
            pDC->LineTo(60 + (i * 37) % 300, i * 12);
            CString label;
            label.Format(L"Line %d 制御回路 %d", i, i + m_shift);
            pDC->TextOut(380 + m_shift, i * 12 - 2, label);
        }
    }
};
IMPLEMENT_DYNCREATE(CLinesView, CScrollView)

}  // namespace

TEST(MdiChild, CaptionButtonsAndTheMaximisedChildOnTheMainFrame)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    for (const wchar_t* name : {L"Motor.skt", L"Pump.skt"})
        ASSERT_NE(s.app.OpenDocumentFile(s.WriteSketch(name, L"t")), nullptr);
    KvPumpPendingMessages();
    CMDIFrameWnd* main = s.Main();
    const CString app = main->GetTitle();
    CMDIChildWnd* pump = main->MDIGetActive();
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(TitleOf(main), app + L" - Pump.skt");

    // The system menu of a child frame closes with Ctrl+F4 and goes on with Ctrl+F6.
    CMenu* sys = pump->GetSystemMenu(FALSE);
    ASSERT_NE(sys, nullptr);
    CString close;
    sys->GetMenuString(SC_CLOSE, close, MF_BYCOMMAND);
    EXPECT_NE(close.Find(L"Ctrl+F4"), -1) << static_cast<LPCTSTR>(close);
    EXPECT_NE(sys->GetMenuState(SC_NEXTWINDOW, MF_BYCOMMAND), static_cast<UINT>(-1));

    // The caption's maximise button: no caption of its own any more, the
    // main title carries it and the menu bar the child's buttons.
    ASSERT_TRUE(PressCaptionPart(pump, HTMAXBUTTON));
    EXPECT_TRUE(pump->IsZoomed());
    CRect window, client;
    pump->GetWindowRect(&window);
    pump->GetClientRect(&client);
    pump->ClientToScreen(&client);
    EXPECT_EQ(window, client) << "a maximised child shows no caption or border";
    EXPECT_EQ(TitleOf(main), app + L" - [Pump.skt]");
    std::map<int, QToolButton*> buttons = MenuBarButtons(main);
    EXPECT_EQ(buttons.size(), 4u);
    for (int hit : {HTSYSMENU, HTMINBUTTON, HTMAXBUTTON, HTCLOSE})
        EXPECT_EQ(buttons.count(hit), 1u) << hit;

    // Ctrl+F6 and Ctrl+Tab go to the next child, which takes over the maximised state.
    CView* view = pump->GetActiveView();
    ASSERT_NE(view, nullptr);
    CtrlKey(view->GetSafeHwnd(), VK_F6);
    CMDIChildWnd* motor = main->MDIGetActive();
    ASSERT_NE(motor, pump);
    EXPECT_TRUE(motor->IsZoomed());
    EXPECT_EQ(TitleOf(main), app + L" - [Motor.skt]");
    CtrlKey(motor->GetActiveView()->GetSafeHwnd(), VK_TAB);
    EXPECT_EQ(main->MDIGetActive(), pump);

    // The restore button on the menu bar gives the child its caption back.
    buttons = MenuBarButtons(main);
    ASSERT_EQ(buttons.count(HTMAXBUTTON), 1u);
    buttons[HTMAXBUTTON]->click();
    KvPumpPendingMessages();
    EXPECT_FALSE(pump->IsZoomed());
    EXPECT_TRUE(MenuBarButtons(main).empty());
    EXPECT_EQ(TitleOf(main), app + L" - Pump.skt");

    // Window > Tile or Cascade from a maximised child restores it: its
    // buttons leave the menu bar and its caption comes back.
    for (UINT command : {ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT, ID_WINDOW_CASCADE}) {
        SCOPED_TRACE(command);
        main->MDIMaximize(pump);
        KvPumpPendingMessages();
        ASSERT_TRUE(pump->IsZoomed());
        ASSERT_EQ(MenuBarButtons(main).size(), 4u);
        main->SendMessage(WM_COMMAND, command);
        KvPumpPendingMessages();
        EXPECT_FALSE(pump->IsZoomed());
        EXPECT_TRUE(MenuBarButtons(main).empty());
        EXPECT_EQ(TitleOf(main), app + L" - Pump.skt");
    }

    // A second window on a document is numbered in the main title.
    main->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    KvPumpPendingMessages();
    EXPECT_EQ(TitleOf(main), app + L" - Pump.skt:2");
    EXPECT_EQ(TitleOf(main->MDIGetActive()), L"Pump.skt:2");

    // Ctrl+F4 closes the active child; the caption's close button another.
    CtrlKey(main->MDIGetActive()->GetActiveView()->GetSafeHwnd(), VK_F4);
    EXPECT_EQ(TitleOf(main), app + L" - Pump.skt");
    EXPECT_EQ(main->MDIGetActive(), pump);
    ASSERT_TRUE(PressCaptionPart(pump, HTCLOSE));
    EXPECT_EQ(main->MDIGetActive(), motor);
}

TEST(MdiChild, TheClientScrollsToChildrenOutsideIt)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    ASSERT_NE(s.app.OpenDocumentFile(s.WriteSketch(L"Far.skt", L"t")), nullptr);
    KvPumpPendingMessages();
    CMDIChildWnd* child = s.Main()->MDIGetActive();
    const HWND client = s.Main()->m_hWndMDIClient;
    CWnd* clientWnd = CWnd::FromHandle(client);
    child->MoveWindow(0, 0, 200, 150);
    KvPumpPendingMessages();
    EXPECT_EQ(clientWnd->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u) << "all of it is in sight";

    CRect rc;
    clientWnd->GetClientRect(&rc);
    child->MoveWindow(rc.right - 50, 10, 200, 150);
    KvPumpPendingMessages();
    EXPECT_NE(clientWnd->GetStyle() & WS_HSCROLL, 0u) << "the child reaches past the right edge";
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(client, SB_HORZ, &si);
    clientWnd->GetClientRect(&rc);
    EXPECT_EQ(si.nPos, 0);
    EXPECT_EQ(si.nMax, rc.right - 50 + 200 - 1);

    // Scrolled to the end, the child is wholly in sight.
    clientWnd->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    clientWnd->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    CRect frame;
    child->GetWindowRect(&frame);
    clientWnd->ScreenToClient(&frame);
    clientWnd->GetClientRect(&rc);
    EXPECT_EQ(frame.right, rc.right);
    EXPECT_EQ(clientWnd->GetStyle() & WS_HSCROLL, 0u) << "nothing lies outside any more";
}

TEST(MdiChild, PrintPreviewStandsInTheFrameInPlaceOfItsPane)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    HoldPreviewPrinter(s.app);
    ASSERT_NE(s.app.OpenDocumentFile(s.WriteSketch(L"Print.skt", L"t")), nullptr);
    KvPumpPendingMessages();
    CMDIFrameWnd* main = s.Main();
    CView* view = main->MDIGetActive()->GetActiveView();
    CRect paneRect;
    ::GetWindowRect(main->m_hWndMDIClient, &paneRect);
    CPreviewWnd* preview = CPreviewWnd::Open(view);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetParent(), main) << "inside the main frame, not a window of its own";
    EXPECT_EQ(main->GetDlgItem(AFX_IDW_PANE_FIRST), preview);
    EXPECT_FALSE(::IsWindowVisible(main->m_hWndMDIClient));
    CRect shown;
    preview->GetWindowRect(&shown);
    EXPECT_EQ(shown, paneRect);
    EXPECT_EQ(preview->GetStyle() & (WS_HSCROLL | WS_VSCROLL), static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(preview->GetScrollLimit(SB_VERT), 0) << "the whole page fits";
    // Zoomed in, the page is larger than the window: bars to move about it.
    ASSERT_TRUE(preview->SetZoom(2));
    EXPECT_NE(preview->GetStyle() & WS_VSCROLL, 0u);
    preview->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_GT(preview->GetScrollPos(SB_VERT), 0);

    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    KvPumpPendingMessages();
    EXPECT_EQ(main->GetDlgItem(AFX_IDW_PANE_FIRST)->GetSafeHwnd(), main->m_hWndMDIClient);
    EXPECT_TRUE(::IsWindowVisible(main->m_hWndMDIClient));
}

// On a real display: two children with scrolled and changed drawings, then
// one maximised. KV_AFX_SCREENSHOTS=<folder> keeps the pictures.
TEST(MdiChild, ScreenshotOfScrolledChangedViewsAndAMaximisedChild)
{
    if (!KvHasDisplay())
        GTEST_SKIP() << "needs a display";
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    auto* lines = new CMultiDocTemplate(IDR_SKETCHTYPE, RUNTIME_CLASS(CSketchDoc), RUNTIME_CLASS(CSketchFrame),
                                        RUNTIME_CLASS(CLinesView));
    s.app.AddDocTemplate(lines);
    for (const wchar_t* name : {L"Left.skt", L"Right.skt"})
        ASSERT_NE(lines->OpenDocumentFile(s.WriteSketch(name, L"t")), nullptr);
    CMDIFrameWnd* main = s.Main();
    main->MDITile(MDITILE_VERTICAL);
    KvPumpPendingMessages();
    std::set<QRgb> colours;
    int n = 0;
    for (HWND c = ::GetWindow(main->m_hWndMDIClient, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT), ++n) {
        auto* frame = static_cast<CMDIChildWnd*>(CWnd::FromHandle(c));
        auto* view = static_cast<CLinesView*>(frame->GetActiveView());
        view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
        view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
        view->m_shift = 40 * (n + 1);
        view->Invalidate();
        view->UpdateWindow();
    }
    KvPumpPendingMessages();
    const char* keep = std::getenv("KV_AFX_SCREENSHOTS");
    QWidget* w = MdiWidgetOf(main->GetSafeHwnd());
    const QImage tiled = w->grab().toImage();
    ASSERT_FALSE(tiled.isNull());
    main->MDIMaximize(main->MDIGetActive());
    KvPumpPendingMessages();
    const QImage maximised = w->grab().toImage();
    EXPECT_EQ(MenuBarButtons(main).size(), 4u);
    if (keep != nullptr) {
        QDir().mkpath(QString::fromLocal8Bit(keep));
        tiled.save(QString::fromLocal8Bit(keep) + QStringLiteral("/mdi-tiled.png"));
        maximised.save(QString::fromLocal8Bit(keep) + QStringLiteral("/mdi-maximised.png"));
    }
    // Something drawn, on the window colour, with the bars' face colour in it.
    for (int y = 0; y < maximised.height(); y += 3)
        for (int x = 0; x < maximised.width(); x += 3)
            colours.insert(maximised.pixel(x, y));
    EXPECT_GT(colours.size(), 3u);
}
