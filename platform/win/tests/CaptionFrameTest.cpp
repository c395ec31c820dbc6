// Children with a caption: a child window of style WS_CAPTION standing free
// inside its parent gets the caption, close box and border the window system
// draws, with its client inside them; a property sheet's pages and DS_CONTROL
// dialogs, whose templates carry the style too, show none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Dialog.h"
#include "platform/win/DialogTemplate.h"
#include "platform/win/PropertyPage.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinImpl.h"
#include "platform/win/Wnd.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A free child that notes its closing and may limit its size.
class CFloatWnd : public CWnd {
public:
    int closes = 0;
    CSize minTrack{0, 0}, maxTrack{0, 0};

protected:
    afx_msg void OnClose()
    {
        ++closes;
        CWnd::OnClose();
    }
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* mm)
    {
        CWnd::OnGetMinMaxInfo(mm);
        if (minTrack.cx > 0)
            mm->ptMinTrackSize = POINT{minTrack.cx, minTrack.cy};
        if (maxTrack.cx > 0)
            mm->ptMaxTrackSize = POINT{maxTrack.cx, maxTrack.cy};
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFloatWnd, CWnd)
    ON_WM_CLOSE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

struct Host {
    CWnd top;
    Host() { top.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, 0, 0, 600, 450, nullptr, nullptr); }
};

bool MakeChild(CFloatWnd& w, CWnd& parent, DWORD style, DWORD exStyle, const wchar_t* title = L"Float")
{
    const BOOL made = w.CreateEx(exStyle, AfxRegisterWndClass(0), title, WS_CHILD | WS_VISIBLE | style,
                                 CRect(40, 30, 290, 230), &parent, 1);
    KvPumpPendingMessages();
    return made != FALSE;
}

// Where the window's client lies within its window rectangle, and how large.
CRect ClientInWindow(HWND h)
{
    CRect window, client;
    ::GetWindowRect(h, &window);
    ::GetClientRect(h, &client);
    POINT origin{0, 0};
    ::ClientToScreen(h, &origin);
    return CRect(CPoint(origin.x - window.left, origin.y - window.top), client.Size());
}

int HitAt(HWND h, CPoint inWindow)
{
    CRect window;
    ::GetWindowRect(h, &window);
    return static_cast<int>(::SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(window.left + inWindow.x, window.top + inWindow.y)));
}

// The part of the window (window coordinates) where the hit test answers
// `part`, scanning the top rows; empty when there is none.
CRect PartRect(HWND h, int part)
{
    CRect window;
    ::GetWindowRect(h, &window);
    CRect found;
    for (int y = 0; y < 40 && y < window.Height(); ++y)
        for (int x = 0; x < window.Width(); ++x)
            if (HitAt(h, CPoint(x, y)) == part)
                found = found.IsRectEmpty() ? CRect(x, y, x + 1, y + 1) : (found | CRect(x, y, x + 1, y + 1));
    return found;
}

// A client point of the window for a point of its window rectangle.
CPoint ClientPoint(HWND h, CPoint inWindow)
{
    const CRect c = ClientInWindow(h);
    return inWindow - c.TopLeft();
}

QImage Shown(HWND h)
{
    KvPumpPendingMessages();
    kvwin::WndData* d = kvwin::Data(h);
    return d != nullptr && d->widget != nullptr ? d->widget->grab().toImage() : QImage();
}

// Pixels inside r that stand out from the colour behind them.
int InkIn(const QImage& img, const CRect& r, const QColor& behind)
{
    int ink = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (std::abs(qGray(img.pixel(x, y)) - qGray(behind.rgb())) > 60)
                ++ink;
    return ink;
}

CDialogTemplate TemplateOf(DWORD style, DWORD exStyle)
{
    CDialogTemplate t;
    t.m_style = style;
    t.m_exStyle = exStyle;
    t.m_cx = 98;
    t.m_cy = 60;
    t.m_caption = L"Held";
    t.m_fontFace = L"Calibri";
    t.m_fontSize = 9;
    KvDialogItem item;
    item.className = L"Static";
    item.id = 1064;
    item.style = WS_CHILD | WS_VISIBLE | SS_GRAYRECT;
    item.cx = 98;
    item.cy = 60;
    t.m_items.push_back(item);
    return t;
}

}  // namespace

TEST(CaptionFrame, AChildWithTheCaptionStyleHasItsCaptionAndBorderAroundTheClient)
{
    const int frame = ::GetSystemMetrics(SM_CXFRAME) + ::GetSystemMetrics(SM_CXPADDEDBORDER);
    const int fixed = ::GetSystemMetrics(SM_CXDLGFRAME) + ::GetSystemMetrics(SM_CXPADDEDBORDER);
    const int caption = ::GetSystemMetrics(SM_CYCAPTION), small = ::GetSystemMetrics(SM_CYSMCAPTION);
    struct Case {
        const char* name;
        DWORD style, exStyle;
        int border, band;  // the border's width and the caption's height; 0: none
        bool close, menuBox, sizing;
    } const cases[] = {
        {"tool window with sizing border and system menu", WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, WS_EX_TOOLWINDOW,
         frame, small, true, false, true},
        {"tool window without system menu", WS_CAPTION | WS_THICKFRAME, WS_EX_TOOLWINDOW, frame, small, false, false,
         true},
        {"fixed frame with system menu", WS_CAPTION | WS_SYSMENU, 0, fixed, caption, true, true, false},
        {"fixed frame without system menu", WS_CAPTION, 0, fixed, caption, false, false, false},
        {"border only", WS_BORDER, 0, 1, 0, false, false, false},
        {"plain child", 0, 0, 0, 0, false, false, false},
    };
    for (const Case& c : cases) {
        Host host;
        CFloatWnd w;
        ASSERT_TRUE(MakeChild(w, host.top, c.style, c.exStyle)) << c.name;
        const HWND h = w.GetSafeHwnd();
        EXPECT_EQ(ClientInWindow(h), CRect(c.border, c.border + c.band, 250 - c.border, 200 - c.border)) << c.name;
        const int mid = c.border + c.band / 2;
        EXPECT_EQ(HitAt(h, CPoint(60, mid)), c.band > 0 ? HTCAPTION : HTCLIENT) << c.name;
        EXPECT_EQ(HitAt(h, CPoint(125, 120)), HTCLIENT) << c.name;
        EXPECT_EQ(!PartRect(h, HTCLOSE).IsRectEmpty(), c.close) << c.name;
        // The system-menu box stands at the left, on all but tool windows.
        const CRect box = PartRect(h, HTSYSMENU);
        EXPECT_EQ(!box.IsRectEmpty(), c.menuBox) << c.name;
        EXPECT_TRUE(box.IsRectEmpty() || box.left < 20) << c.name;
        const int corner = HitAt(h, CPoint(249, 199));
        EXPECT_EQ(corner, c.sizing ? HTBOTTOMRIGHT : c.band > 0 ? HTBORDER : HTCLIENT) << c.name;
    }
}

TEST(CaptionFrame, PagesAndControlDialogsLoseTheCaptionOfTheirTemplateAndFreeDialogsKeepIt)
{
    Host host;
    const int frame = ::GetSystemMetrics(SM_CXFRAME) + ::GetSystemMetrics(SM_CXPADDEDBORDER);
    const int small = ::GetSystemMetrics(SM_CYSMCAPTION);

    // A free child dialog, as a floating map window has it: its client is
    // the template's size, inside the caption, and its control lies there.
    const CDialogTemplate floatingTemplate = TemplateOf(WS_CHILD | WS_CAPTION | WS_THICKFRAME, WS_EX_TOOLWINDOW);
    CDialog floating;
    ASSERT_TRUE(floating.CreateIndirect(floatingTemplate, &host.top));
    const CRect pixels = floatingTemplate.DialogUnitsToPixels(0, 0, floatingTemplate.m_cx, floatingTemplate.m_cy);
    const CRect client = ClientInWindow(floating.GetSafeHwnd());
    EXPECT_EQ(client, CRect(CPoint(frame, frame + small), pixels.Size()));
    CRect control, window;
    floating.GetDlgItem(1064)->GetWindowRect(&control);
    floating.GetWindowRect(&window);
    EXPECT_EQ(control.TopLeft(), window.TopLeft() + client.TopLeft());
    EXPECT_EQ(control.Size(), pixels.Size());

    // The same template marked as a control: no caption, no border.
    CDialog inside;
    ASSERT_TRUE(inside.CreateIndirect(TemplateOf(WS_CHILD | WS_CAPTION | DS_CONTROL, 0), &host.top));
    EXPECT_EQ(ClientInWindow(inside.GetSafeHwnd()).TopLeft(), CPoint(0, 0));
    EXPECT_EQ(HitAt(inside.GetSafeHwnd(), CPoint(20, 5)), HTCLIENT);

    // A property page: the caption of its template is the tab's text.
    CPropertyPage page;
    page.m_pageTemplate = TemplateOf(WS_CHILD | WS_CAPTION, 0);
    page.m_bTemplateLoaded = true;
    CPropertySheet sheet(L"Sheet", &host.top);
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create(&host.top, WS_POPUP | WS_CAPTION | WS_SYSMENU));
    ASSERT_NE(page.GetSafeHwnd(), nullptr);
    EXPECT_EQ(ClientInWindow(page.GetSafeHwnd()).TopLeft(), CPoint(0, 0));
    EXPECT_EQ(HitAt(page.GetSafeHwnd(), CPoint(20, 5)), HTCLIENT);
    sheet.DestroyWindow();
}

TEST(CaptionFrame, TheCaptionShowsTheTitleAndTheCloseBoxOnlyWithTheSystemMenu)
{
    const QColor band = QApplication::palette().color(QPalette::Mid);
    for (const bool menu : {true, false}) {
        Host host;
        CFloatWnd w;
        ASSERT_TRUE(MakeChild(w, host.top, WS_CAPTION | WS_THICKFRAME | (menu ? WS_SYSMENU : 0), WS_EX_TOOLWINDOW,
                              L"Map Window"));
        const HWND h = w.GetSafeHwnd();
        const CRect client = ClientInWindow(h);
        const int border = client.left;
        const CRect captionBand(border, border, 250 - border, client.top);
        QImage img = Shown(h);
        ASSERT_EQ(img.width(), 250);
        // The band, drawn in the inactive colour: a child is never the active window.
        EXPECT_EQ(QColor(img.pixel(captionBand.CenterPoint().x + 40, captionBand.top + 1)).rgb(), band.rgb());
        const CRect title(captionBand.left, captionBand.top, captionBand.left + 100, captionBand.bottom);
        EXPECT_GT(InkIn(img, title, band), 20) << "the title is drawn";
        const CRect close = menu ? PartRect(h, HTCLOSE) : CRect(captionBand.right - 30, captionBand.top, captionBand.right, captionBand.bottom);
        ASSERT_FALSE(close.IsRectEmpty());
        const QColor cross = QApplication::palette().color(QPalette::ButtonText);
        int crossPixels = 0;
        for (int y = close.top; y < close.bottom; ++y)
            for (int x = close.left; x < close.right; ++x)
                crossPixels += QColor(img.pixel(x, y)).rgb() == cross.rgb() ? 1 : 0;
        EXPECT_EQ(crossPixels > 4, menu) << "the close box's cross";

        // A new title shows at once; none leaves the band bare.
        w.SetWindowText(L"");
        img = Shown(h);
        EXPECT_EQ(InkIn(img, title, band), 0);
    }
}

TEST(CaptionFrame, TheCloseBoxClosesAndTheMouseMovesAndSizesWithinTheWindowsLimits)
{
    Host host;
    CFloatWnd w;
    ASSERT_TRUE(MakeChild(w, host.top, WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, WS_EX_TOOLWINDOW));
    const HWND h = w.GetSafeHwnd();
    auto inParent = [&] {
        CRect r;
        w.GetWindowRect(&r);
        host.top.ScreenToClient(&r);
        return r;
    };
    const int band = ClientInWindow(h).top;
    CScriptedMouse mouse(&w);

    // The caption moves it (one step: the mouse counts from the window, which moves).
    mouse.Drag(ClientPoint(h, CPoint(60, band / 2 + 2)), ClientPoint(h, CPoint(90, band / 2 + 22)), 1);
    EXPECT_EQ(inParent(), CRect(70, 50, 320, 250));
    EXPECT_EQ(w.closes, 0);

    // The lower right corner sizes, within what WM_GETMINMAXINFO allows.
    w.minTrack = CSize(120, 90);
    w.maxTrack = CSize(300, 220);
    auto corner = [&] { return ClientPoint(h, CPoint(inParent().Width() - 1, inParent().Height() - 1)); };
    struct Case {
        CSize by;
        CSize size;
    } const cases[] = {{CSize(20, -10), CSize(270, 190)}, {CSize(500, 500), CSize(300, 220)}, {CSize(-900, -900), CSize(120, 90)}};
    for (const Case& c : cases) {
        const CPoint from = corner();
        mouse.Drag(from, from + c.by);
        EXPECT_EQ(inParent(), CRect(CPoint(70, 50), c.size)) << c.by.cx << "," << c.by.cy;
        CRect client;
        w.GetClientRect(&client);
        EXPECT_EQ(client.Size(), c.size - CSize(2 * ClientInWindow(h).left, ClientInWindow(h).top + ClientInWindow(h).left));
    }
    // The left edge sizes from the other side: the right edge stays.
    const CRect before = inParent();
    mouse.Drag(ClientPoint(h, CPoint(0, 60)), ClientPoint(h, CPoint(-40, 60)), 1);
    EXPECT_EQ(inParent(), CRect(before.left - 40, before.top, before.right, before.bottom));

    // A press on the close box closes it, through WM_CLOSE.
    const CRect close = PartRect(h, HTCLOSE);
    ASSERT_FALSE(close.IsRectEmpty());
    mouse.Click(ClientPoint(h, close.CenterPoint()));
    KvPumpPendingMessages();
    EXPECT_EQ(w.closes, 1);
    EXPECT_FALSE(::IsWindow(h));
}
