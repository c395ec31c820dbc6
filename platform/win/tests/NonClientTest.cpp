// What a window shows around and behind its own drawing: the class brush
// on an erasing repaint, the border and client edge, and standard scroll
// bars that talk to the program with WM_HSCROLL/WM_VSCROLL.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>

#include "platform/gdi/Brush.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinImpl.h"
#include "platform/win/Wnd.h"

#include <string>
#include <vector>

namespace {

// Gives null when the handle has no window data or the widget is gone; callers check for that.
QWidget* WidgetOfWnd(const CWnd& w)
{
    kvwin::WndData* d = kvwin::Data(w.GetSafeHwnd());
    return d != nullptr ? d->widget.data() : nullptr;
}

// The window as the screen shows it: border, bars and client.
QImage ShownPicture(const CWnd& w)
{
    // Pending paints have to run first, or the picture would show an earlier state. The grab
    // covers the whole widget, so positions in it count from the window's corner and not from the
    // client's.
    KvPumpPendingMessages();
    QWidget* widget = WidgetOfWnd(w);
    return widget != nullptr ? widget->grab().toImage() : QImage();
}

// The channels are taken apart and put together again because QRgb keeps red in its high colour
// byte and COLORREF in its lowest. Alpha is dropped.
COLORREF ShownPixel(const QImage& img, int x, int y)
{
    const QRgb c = img.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Finds the bar by its object name among the direct children, so a scroll bar deeper down is not
// mistaken for it. Null means that there is no such bar; a value other than SB_HORZ asks for the
// vertical one.
QScrollBar* BarOf(const CWnd& w, int bar)
{
    QWidget* widget = WidgetOfWnd(w);
    if (widget == nullptr)
        return nullptr;
    return widget->findChild<QScrollBar*>(bar == SB_HORZ ? QStringLiteral("kvHScroll") : QStringLiteral("kvVScroll"),
                                         Qt::FindDirectChildrenOnly);
}

// Paints a blue square where told; erasing is left to the class brush.
class CSquareWnd : public CWnd {
public:
    // Client coordinates. A test may change it between paints; the old square stays visible until
    // something draws over it.
    CRect square{10, 10, 40, 40};
    std::vector<std::string> log;
    std::vector<CSize> sizes;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        dc.FillSolidRect(&square, RGB(0, 0, 255));
    }
    // Logs the message, then lets the base class fill with the class brush. Without that call an
    // erasing repaint would leave the old picture.
    afx_msg BOOL OnEraseBkgnd(CDC* dc)
    {
        log.push_back("erase");
        return CWnd::OnEraseBkgnd(dc);
    }
    afx_msg void OnSize(UINT, int cx, int cy) { sizes.emplace_back(cx, cy); }
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar*) { Note("h", code, pos); }
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar*) { Note("v", code, pos); }
    // Writes entries such as "v 1" for SB_LINEDOWN or "v 5 420" for SB_THUMBTRACK. The position is
    // added for the two thumb codes alone, since WM_HSCROLL and WM_VSCROLL carry one just for
    // those.
    void Note(const char* bar, UINT code, UINT pos)
    {
        std::string s = std::string(bar) + " " + std::to_string(code);
        if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
            s += " " + std::to_string(pos);
        log.push_back(s);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSquareWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

// A top-level host with a child of the given styles.
struct Host {
    CSquareWnd top;
    CSquareWnd child;
    // Both windows share one class, and with it the brush; without a brush they get the system
    // window colour. The child's outer size is 200 by 150, which the tests count from. Both first
    // paints are done when the constructor returns, so a test starts from a drawn window. Members
    // are destroyed in reverse order, the child before its parent.
    Host(DWORD childStyle, DWORD childExStyle, HBRUSH brush = nullptr)
    {
        LPCTSTR cls = AfxRegisterWndClass(0, nullptr, brush != nullptr ? brush : GetSysColorBrush(COLOR_WINDOW));
        top.CreateEx(0, cls, L"host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
        child.CreateEx(childExStyle, cls, nullptr, WS_CHILD | WS_VISIBLE | childStyle, CRect(20, 20, 220, 170), &top, 1);
        top.UpdateWindow();
        child.UpdateWindow();
        KvPumpPendingMessages();
    }
};

}  // namespace

TEST(NonClient, InvalidatingWithEraseRepaintsTheClassBrushUnderTheDrawing)
{
    CBrush red;
    // Declared outside the loop because the window class refers to this brush by handle, so it has
    // to outlive each Host.
    red.CreateSolidBrush(RGB(255, 0, 0));
    // oldPlace is the colour expected where the square used to be: brush red after an erase,
    // leftover blue without one.
    struct Case {
        BOOL erase;
        COLORREF oldPlace;
        bool erased;
    } const cases[] = {{TRUE, RGB(255, 0, 0), true}, {FALSE, RGB(0, 0, 255), false}};
    for (const Case& c : cases) {
        Host h(0, 0, static_cast<HBRUSH>(red.m_hObject));
        // Reads through a client device, so the coordinates are the same as those of the square.
        auto pixel = [&h](int x, int y) {
            CClientDC dc(&h.child);
            return dc.GetPixel(x, y);
        };
        EXPECT_EQ(pixel(15, 15), RGB(0, 0, 255)) << "the first paint drew the square";
        EXPECT_EQ(pixel(100, 100), RGB(255, 0, 0)) << "on the class brush";
        h.child.log.clear();
        // The new square, x from 100 to 130, does not cover (15, 15). What that pixel shows
        // therefore depends on the erase alone.
        h.child.square = CRect(100, 10, 130, 40);
        h.child.InvalidateRect(nullptr, c.erase);
        h.child.UpdateWindow();
        EXPECT_EQ(pixel(15, 15), c.oldPlace) << "erase " << c.erase;
        EXPECT_EQ(pixel(115, 15), RGB(0, 0, 255));
        // Holds in both directions: with TRUE the log starts with "erase", with FALSE it must not.
        EXPECT_EQ(!h.child.log.empty() && h.child.log.front() == "erase", c.erased);
    }
}

TEST(NonClient, BordersAndClientEdgesArePaintedAroundTheClient)
{
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME), shadow = GetSysColor(COLOR_3DSHADOW),
                   dark = GetSysColor(COLOR_3DDKSHADOW), light = GetSysColor(COLOR_3DLIGHT),
                   hilite = GetSysColor(COLOR_3DHILIGHT);
    // A client edge is two rings, shadow and dark at the top left, hilite and light at the bottom
    // right. A border adds one ring outside and pushes both in by one: shadow moves from (0, 0) to
    // (1, 1).
    struct Case {
        const char* name;
        DWORD style, exStyle;
        std::vector<std::pair<CPoint, COLORREF>> expect;  // from the top-left (x, y >= 0) or bottom-right (< 0)
    } const cases[] = {
        {"client edge", 0, WS_EX_CLIENTEDGE, {{{0, 0}, shadow}, {{1, 1}, dark}, {{-1, -1}, hilite}, {{-2, -2}, light}, {{5, 0}, shadow}}},
        {"border", WS_BORDER, 0, {{{0, 0}, frame}, {{-1, -1}, frame}, {{0, 50}, frame}}},
        {"border and edge", WS_BORDER, WS_EX_CLIENTEDGE, {{{0, 0}, frame}, {{1, 1}, shadow}, {{2, 2}, dark}, {{-2, -2}, hilite}}},
    };
    for (const Case& c : cases) {
        Host h(c.style, c.exStyle);
        const QImage img = ShownPicture(h.child);
        // Stops before pixels are read from a missing picture; the width includes the border and
        // edge.
        ASSERT_EQ(img.width(), 200) << c.name;
        for (const auto& [p, colour] : c.expect) {
            // Negative values count back from the far corner: in the 200 by 150 picture (-1, -1)
            // becomes (199, 149), the last pixel.
            const int x = p.x >= 0 ? p.x : img.width() + p.x, y = p.y >= 0 ? p.y : img.height() + p.y;
            EXPECT_EQ(ShownPixel(img, x, y), colour) << c.name << " at " << x << "," << y;
        }
    }
}

TEST(NonClient, ScrollBarsComeAndGoWithTheRangeAndResizeTheClient)
{
    Host h(0, 0);
    CRect rc;
    h.child.GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), 200);
    EXPECT_EQ(BarOf(h.child, SB_VERT), nullptr);

    // A range larger than the page: the bar appears, the client narrows and the window hears it.
    h.child.sizes.clear();
    // Range 0 to 999, page 100, position 0: 1000 positions against a page of 100, so there is
    // something to scroll and the bar must show.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 999, 100, 0, 0};
    h.child.SetScrollInfo(SB_VERT, &si);
    EXPECT_NE(h.child.GetStyle() & WS_VSCROLL, 0u);
    h.child.GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), 200 - GetSystemMetrics(SM_CXVSCROLL));
    ASSERT_FALSE(h.child.sizes.empty());
    EXPECT_EQ(h.child.sizes.back(), CSize(rc.Width(), rc.Height()));
    QScrollBar* bar = BarOf(h.child, SB_VERT);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisibleTo(WidgetOfWnd(h.child)));
    // The bar starts where the narrowed client ends and has its full height. This window has no
    // border, so client and widget coordinates agree.
    EXPECT_EQ(bar->geometry(), QRect(rc.right, 0, GetSystemMetrics(SM_CXVSCROLL), rc.Height()));
    EXPECT_TRUE(bar->isEnabled());

    // The bar is drawn where the client used to be.
    const QImage img = ShownPicture(h.child);
    // Counts rows, three pixels in from the right edge, that differ from the window colour. More
    // than half is enough, which proves that a bar is drawn without fixing how the style draws it.
    int notWindow = 0;
    for (int y = 0; y < img.height(); ++y)
        notWindow += ShownPixel(img, img.width() - 3, y) != GetSysColor(COLOR_WINDOW) ? 1 : 0;
    EXPECT_GT(notWindow, img.height() / 2);

    // All of it fits: the bar goes; told to stay, it stays disabled.
    si = SCROLLINFO{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 99, 100, 0, 0};
    h.child.SetScrollInfo(SB_VERT, &si);
    EXPECT_EQ(h.child.GetStyle() & WS_VSCROLL, 0u);
    h.child.GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), 200);
    // The same pointer is used after the bar has gone: it is hidden and kept, and shown again
    // below.
    EXPECT_FALSE(bar->isVisibleTo(WidgetOfWnd(h.child)));
    // With this flag a bar that has nothing to scroll is disabled instead of hidden.
    si.fMask |= SIF_DISABLENOSCROLL;
    h.child.SetScrollInfo(SB_VERT, &si);
    EXPECT_NE(h.child.GetStyle() & WS_VSCROLL, 0u);
    EXPECT_TRUE(bar->isVisibleTo(WidgetOfWnd(h.child)));
    EXPECT_FALSE(bar->isEnabled());
}

TEST(NonClient, ScrollBarsSendTheWindowsCodesAndTheProgramMovesTheThumb)
{
    Host h(WS_HSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 999, 100, 200, 0};
    h.child.SetScrollInfo(SB_VERT, &si);
    h.child.SetScrollInfo(SB_HORZ, &si);
    QScrollBar* v = BarOf(h.child, SB_VERT);
    QScrollBar* hb = BarOf(h.child, SB_HORZ);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(hb, nullptr);
    EXPECT_EQ(v->value(), 200);
    // The largest position is 999 - 100 + 1 = 900, from which the page covers 900 to 999.
    EXPECT_EQ(v->maximum(), 900) << "the last position shows the last page";

    struct Case {
        QAbstractSlider::SliderAction action;
        UINT code;
    } const cases[] = {
        {QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN}, {QAbstractSlider::SliderSingleStepSub, SB_LINEUP},
        {QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},   {QAbstractSlider::SliderPageStepSub, SB_PAGEUP},
        {QAbstractSlider::SliderToMinimum, SB_TOP},          {QAbstractSlider::SliderToMaximum, SB_BOTTOM},
    };
    for (const Case& c : cases) {
        for (QScrollBar* b : {v, hb}) {
            h.child.log.clear();
            // Triggers the action directly, without mouse coordinates. It must send one message
            // and leave the thumb at 200 until the program sets another position.
            b->triggerAction(c.action);
            ASSERT_EQ(h.child.log.size(), 1u);
            EXPECT_EQ(h.child.log[0], std::string(b == v ? "v " : "h ") + std::to_string(c.code));
            EXPECT_EQ(b->value(), 200) << "only the program moves the thumb";
        }
    }
    h.child.SetScrollPos(SB_VERT, 350);
    EXPECT_EQ(v->value(), 350);

    // A click on the lower arrow: one line, then the end of the scroll.
    h.child.log.clear();
    // Three pixels above the lower end of the bar, inside its down arrow.
    const QPoint arrow(v->width() / 2, v->height() - 3);
    QMouseEvent press(QEvent::MouseButtonPress, arrow, v->mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(v, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, arrow, v->mapToGlobal(arrow), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(v, &release);
    KvPumpPendingMessages();
    // At least two, because a held arrow may repeat its line; just the first and the last entry
    // are fixed.
    ASSERT_GE(h.child.log.size(), 2u);
    EXPECT_EQ(h.child.log.front(), "v " + std::to_string(SB_LINEDOWN));
    EXPECT_EQ(h.child.log.back(), "v " + std::to_string(SB_ENDSCROLL));

    // Dragging the thumb tracks with the position, and its release says where.
    h.child.log.clear();
    // Plays the drag through the slider's own state: down, moved to 420, up. The move gives the
    // track message, the release gives the final position and then the end of the scroll.
    v->setSliderDown(true);
    v->setSliderPosition(420);
    v->setSliderDown(false);
    KvPumpPendingMessages();
    const std::vector<std::string> drag{"v " + std::to_string(SB_THUMBTRACK) + " 420",
                                        "v " + std::to_string(SB_THUMBPOSITION) + " 420", "v " + std::to_string(SB_ENDSCROLL)};
    EXPECT_EQ(h.child.log, drag);
    EXPECT_EQ(v->value(), 350) << "the program did not take the position";

    // The size box between the bars, the edge around all of it.
    const QImage img = ShownPicture(h.child);
    // Four pixels in from the corner is past the two-pixel client edge and inside the square that
    // neither bar covers.
    EXPECT_EQ(ShownPixel(img, img.width() - 4, img.height() - 4), GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(ShownPixel(img, 0, 0), GetSysColor(COLOR_3DSHADOW));
}

// A bar at rest shows a kept picture of its look: it must be the picture the
// style draws for the bar as it is now, whatever it showed before.
TEST(NonClient, AScrollBarLooksAsTheStyleDrawsItWhateverItShowedBefore)
{
    Host h(WS_HSCROLL | WS_VSCROLL, 0);
    // Tall enough to be drawn in several bands.
    h.child.MoveWindow(0, 0, 260, 300);
    QWidget* owner = WidgetOfWnd(h.child);
    ASSERT_NE(owner, nullptr);
    // Builds an ordinary QScrollBar with the same parent and state, lets it draw itself and
    // compares the two pictures pixel by pixel. It stays hidden so that it does not show up in the
    // owner.
    auto sameAsStyle = [owner](QScrollBar* bar, const char* what) {
        QScrollBar plain(bar->orientation(), owner);
        plain.hide();
        plain.setPalette(bar->palette());
        plain.resize(bar->size());
        // The range has to come before the value, which QScrollBar would otherwise clamp to its
        // default range of 0 to 99.
        plain.setRange(bar->minimum(), bar->maximum());
        plain.setPageStep(bar->pageStep());
        plain.setSingleStep(bar->singleStep());
        plain.setValue(bar->value());
        plain.setEnabled(bar->isEnabled());
        const QImage shown = bar->grab().toImage(), drawn = plain.grab().toImage();
        EXPECT_EQ(shown.size(), drawn.size()) << what;
        EXPECT_TRUE(shown == drawn) << what << (bar->orientation() == Qt::Vertical ? " (vertical)" : " (horizontal)");
    };
    // The first rows change one thing at a time: thumb, page, range, then size. The later ones go
    // back to the first state from a different one, where a picture kept too long would show.
    struct Case {
        const char* what;
        int max, page, pos;
        CSize size;
    } const cases[] = {
        {"first", 999, 100, 0, {260, 300}},
        {"moved thumb", 999, 100, 450, {260, 300}},
        {"longer page", 999, 400, 450, {260, 300}},
        {"other range", 4999, 400, 450, {260, 300}},
        {"smaller window", 4999, 400, 450, {180, 120}},
        {"back to the first", 999, 100, 0, {260, 300}},
        {"nothing to scroll", 99, 0, 0, {260, 300}},
        {"the first again", 999, 100, 0, {260, 300}},
    };
    for (const Case& c : cases) {
        h.child.MoveWindow(0, 0, c.size.cx, c.size.cy);
        // SIF_DISABLENOSCROLL keeps both bars present in the row with nothing to scroll, so their
        // disabled look is compared as well. The position 450 fits the longer page too: the limit
        // there is 999 - 400 + 1 = 600.
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, c.max,
                      static_cast<UINT>(c.page), c.pos, 0};
        h.child.SetScrollInfo(SB_VERT, &si);
        h.child.SetScrollInfo(SB_HORZ, &si);
        KvPumpPendingMessages();
        for (int which : {SB_VERT, SB_HORZ}) {
            QScrollBar* bar = BarOf(h.child, which);
            ASSERT_NE(bar, nullptr) << c.what;
            sameAsStyle(bar, c.what);
        }
    }

    // A new palette is a new look.
    QScrollBar* v = BarOf(h.child, SB_VERT);
    QPalette other = v->palette();
    other.setColor(QPalette::Button, QColor(200, 40, 40));
    other.setColor(QPalette::Window, QColor(40, 200, 40));
    v->setPalette(other);
    sameAsStyle(v, "new palette");

    // Pressed on the thumb, the bar draws itself as the style does.
    QStyleOptionSlider opt;
    opt.initFrom(v);
    opt.orientation = Qt::Vertical;
    opt.minimum = v->minimum();
    opt.maximum = v->maximum();
    opt.sliderPosition = opt.sliderValue = v->value();
    opt.pageStep = v->pageStep();
    opt.singleStep = v->singleStep();
    const QRect thumb = v->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, v);
    ASSERT_TRUE(thumb.isValid());
    // A second ordinary bar is needed here because the one inside sameAsStyle is never pressed. It
    // takes over the palette, size, range and value so that the same point hits its thumb.
    QScrollBar plain(Qt::Vertical, owner);
    plain.hide();
    plain.setPalette(v->palette());
    plain.resize(v->size());
    plain.setRange(v->minimum(), v->maximum());
    plain.setPageStep(v->pageStep());
    plain.setValue(v->value());
    const QPoint at = thumb.center();
    for (QScrollBar* b : {v, static_cast<QScrollBar*>(&plain)}) {
        QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(b, &press);
    }
    // Grabbed while both bars are still held down; the release below brings them back to rest for
    // the last comparison.
    EXPECT_TRUE(v->grab().toImage() == plain.grab().toImage()) << "pressed";
    for (QScrollBar* b : {v, static_cast<QScrollBar*>(&plain)}) {
        QMouseEvent release(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(b, &release);
    }
    KvPumpPendingMessages();
    sameAsStyle(v, "released");
}
