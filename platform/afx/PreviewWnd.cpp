/*
 * Shows a view's print job on screen, one page at a time. Open prepares the job, counts its pages,
 * puts the window in the frame's pane and draws the first page. Page steps, zoom and resizing all
 * go through RenderPage, which has the view draw on a fresh preview device, and then
 * UpdateControls, which fits the scroll bars and buttons to the result; OnPaint copies the
 * finished page. The job, the device, the page number, the zoom and the scroll offset are shared
 * by these steps. Closing runs OnDestroy, which ends the job and gives the pane back, and then
 * PostNcDestroy, which frees the object.
 */
#include "platform/afx/PreviewWnd.h"

#include "platform/afx/AfxRes.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/WinApp.h"
#include "platform/afx/View.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBarHeight = 30;
constexpr int kMargin = 8;
constexpr int kButtonWidth = 96;
constexpr int kLine = 20;
// Pages counted for a job that does not know its page count.
constexpr UINT kMaxProbedPages = 9999;

struct ButtonDef {
    UINT id;
    UINT caption;
};
// The order counts: Open creates m_buttons[i] from entry i, and UpdateControls enables next,
// previous, zoom in and zoom out as buttons 1 to 4.
constexpr ButtonDef kButtons[6] = {
    {AFX_ID_PREVIEW_PRINT, AFX_IDS_PREVIEW_PRINT},     {AFX_ID_PREVIEW_NEXT, AFX_IDS_PREVIEW_NEXT},
    {AFX_ID_PREVIEW_PREV, AFX_IDS_PREVIEW_PREV},       {AFX_ID_PREVIEW_ZOOMIN, AFX_IDS_PREVIEW_ZOOMIN},
    {AFX_ID_PREVIEW_ZOOMOUT, AFX_IDS_PREVIEW_ZOOMOUT}, {AFX_ID_PREVIEW_CLOSE, AFX_IDS_PREVIEW_CLOSE},
};

}  // namespace

BEGIN_MESSAGE_MAP(CPreviewWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPreviewWnd* CPreviewWnd::Open(CView* view)
{
    if (view == nullptr || !::IsWindow(view->GetSafeHwnd()))
        return nullptr;
    auto info = std::make_unique<CPrintInfo>();
    info->m_bPreview = TRUE;
    if (!view->OnPreparePrinting(info.get()) || info->m_pPD->m_pd.hDC == nullptr)
        return nullptr;

    // The page count is what printing would give: the chosen range, or, for
    // a job that does not know its length, the pages the view accepts.
    CDC printer;
    // The device is borrowed from the print dialog, which deletes it. Detach must come before this
    // CDC goes out of scope, or the job would lose its printer.
    printer.Attach(info->m_pPD->m_pd.hDC);
    const UINT from = info->GetFromPage();
    UINT count = 0;
    if (info->GetMaxPage() != 0xFFFF) {
        const UINT to = info->GetToPage();
        // Pages 3 to 5 count as 5 - 3 + 1 = 3. The test keeps a reversed range from wrapping round
        // in unsigned arithmetic; it counts as 0 and no window opens.
        count = to >= from ? to - from + 1 : 0;
    } else {
        // The view refuses a page by clearing m_bContinuePrinting in OnPrepareDC. If it accepts 1
        // to 4 and refuses 5, the count is 4. The flag is set again before each question and after
        // the loop.
        for (UINT page = from; count < kMaxProbedPages; ++page) {
            info->m_nCurPage = page;
            info->m_bContinuePrinting = TRUE;
            view->OnPrepareDC(&printer, info.get());
            if (!info->m_bContinuePrinting)
                break;
            ++count;
        }
        info->m_bContinuePrinting = TRUE;
    }
    printer.Detach();
    if (count == 0)
        return nullptr;

    auto* wnd = new CPreviewWnd();
    wnd->m_view = view;
    // The handle is kept beside the pointer so that View() can tell later whether the view still
    // exists.
    wnd->m_viewWnd = view->GetSafeHwnd();
    wnd->m_info = std::move(info);
    wnd->m_firstPage = from;
    wnd->m_pageCount = count;
    wnd->m_page = from;
    CString title;
    view->GetParentFrame() != nullptr ? view->GetParentFrame()->GetWindowText(title) : view->GetWindowText(title);
    // The preview takes the place of the main frame's pane (the view, or the
    // MDI client with every child frame) until it closes; a view without a
    // frame gets a window of its own.
    auto* host = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (host == nullptr || !::IsWindow(host->GetSafeHwnd()))
        host = view->GetTopLevelFrame();
    BOOL made = FALSE;
    if (host != nullptr) {
        CRect rc;
        host->GetClientRect(&rc);
        const HWND pane = ::GetDlgItem(host->GetSafeHwnd(), AFX_IDW_PANE_FIRST);
        // The pane is hidden under another id so that the preview can take AFX_IDW_PANE_FIRST and
        // its place in the frame. Its screen rectangle becomes client coordinates because the
        // preview is a child of the host.
        if (pane != nullptr) {
            ::GetWindowRect(pane, &rc);
            host->ScreenToClient(&rc);
            ::SetWindowLongPtr(pane, GWL_ID, AFX_IDW_PANE_SAVE);
            ::ShowWindow(pane, SW_HIDE);
        }
        wnd->m_hostFrame = host->GetSafeHwnd();
        wnd->m_hiddenPane = pane;
        made = wnd->CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW), title,
                             WS_CHILD | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN, rc, host, AFX_IDW_PANE_FIRST);
        // Without a preview the pane must get its id back and be shown, or the frame would stay
        // empty.
        if (!made && pane != nullptr) {
            ::SetWindowLongPtr(pane, GWL_ID, AFX_IDW_PANE_FIRST);
            ::ShowWindow(pane, SW_SHOW);
        }
    } else {
        made = wnd->CreateEx(0, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW), title,
                             WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN, 40, 40, 900, 700, nullptr,
                             nullptr);
    }
    if (!made) {
        delete wnd;
        return nullptr;
    }
    for (int i = 0; i < 6; ++i) {
        CString caption;
        caption.LoadString(kButtons[i].caption);
        // Buttons are 4 pixels apart: button 1 runs from 8 + 100 = 108 to 204.
        const CRect r(kMargin + i * (kButtonWidth + 4), 3, kMargin + i * (kButtonWidth + 4) + kButtonWidth,
                      kBarHeight - 3);
        wnd->m_buttons[i].Create(caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, r, wnd, kButtons[i].id);
    }
    wnd->RenderPage();
    wnd->UpdateControls();
    wnd->ShowWindow(SW_SHOW);
    if (host != nullptr)
        host->RecalcLayout();
    wnd->SetFocus();
    return wnd;
}

// A handle may be reused by another window, so it must also still map to the same object. Callers
// have to expect null.
CView* CPreviewWnd::View() const
{
    // The view may have closed while the preview was open.
    return m_viewWnd != nullptr && ::IsWindow(m_viewWnd) && CWnd::FromHandlePermanent(m_viewWnd) == m_view ? m_view
                                                                                                             : nullptr;
}

// The room for the page, below the button bar and inside the margins: a client area of 900 by 700
// leaves (8, 38) to (892, 692), which is 884 by 654.
CRect CPreviewWnd::PageArea() const
{
    CRect client;
    GetClientRect(&client);
    client.top += kBarHeight;
    client.DeflateRect(kMargin, kMargin);
    return client;
}

void CPreviewWnd::RenderPage()
{
    CView* view = View();
    if (view == nullptr || m_info == nullptr)
        return;
    CDC printer;
    printer.Attach(m_info->m_pPD->m_pd.hDC);
    const int pw = std::max(1, printer.GetDeviceCaps(HORZRES));
    const int ph = std::max(1, printer.GetDeviceCaps(VERTRES));
    const CRect area = PageArea();
    // The smaller ratio lets the whole page fit. A printer page of 5000 by 7000 in 884 by 654
    // gives about 0.177 and 0.093, so 0.093 is used. Each zoom step doubles it, up to one screen
    // pixel for one printer pixel.
    m_fitScale = std::min(std::max(area.Width(), 1) / static_cast<double>(pw),
                          std::max(area.Height(), 1) / static_cast<double>(ph));
    const double scale = std::min(1.0, m_fitScale * (1 << m_zoom));
    if (m_previewDC.GetSafeHdc() != nullptr)
        m_previewDC.DeleteDC();
    HDC made = KvCreatePreviewDC(printer.GetSafeHdc(), scale);
    printer.Detach();
    if (made == nullptr)
        return;
    m_previewDC.Attach(made);
    // The device is replaced at each call, but the job begins once; m_began also tells OnDestroy
    // that an OnEndPrinting is due.
    if (!m_began) {
        view->OnBeginPrinting(&m_previewDC, m_info.get());
        m_began = true;
    }
    KvPreviewClearPage(made);
    m_info->m_nCurPage = m_page;
    m_info->m_bContinuePrinting = TRUE;
    const int saved = m_previewDC.SaveDC();
    // This must precede DPtoLP below: the view sets its mapping here, and m_rectDraw is the page's
    // pixel rectangle converted through that mapping.
    view->OnPrepareDC(&m_previewDC, m_info.get());
    m_info->m_rectDraw.SetRect(0, 0, pw, ph);
    m_previewDC.DPtoLP(&m_info->m_rectDraw);
    view->OnPrint(&m_previewDC, m_info.get());
    m_previewDC.RestoreDC(saved);
}

void CPreviewWnd::UpdateControls()
{
    const SIZE page = KvPreviewPageSize(m_previewDC.GetSafeHdc());
    const CRect area = PageArea();
    const int overX = std::max(0, static_cast<int>(page.cx) - area.Width());
    const int overY = std::max(0, static_cast<int>(page.cy) - area.Height());
    // A zoom or a resize can shrink the overhang, so the old offset is brought back into range
    // before the bars are set.
    m_scroll.x = std::clamp(static_cast<int>(m_scroll.x), 0, overX);
    m_scroll.y = std::clamp(static_cast<int>(m_scroll.y), 0, overY);
    // The bars stay (disabled while the page fits): a bar that came and went
    // would change the room the page is fitted to.
    const int extent[2] = {static_cast<int>(page.cx), static_cast<int>(page.cy)};
    const int room[2] = {area.Width(), area.Height()};
    const int pos[2] = {static_cast<int>(m_scroll.x), static_cast<int>(m_scroll.y)};
    for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
        // The range is inclusive: a page 1000 pixels wide scrolls over 0 to 999.
        si.nMax = std::max(extent[bar], 1) - 1;
        si.nPage = static_cast<UINT>(std::max(room[bar], 1));
        si.nPos = pos[bar];
        SetScrollInfo(bar, &si, TRUE);
    }
    // Page numbers are the job's own: first page 3 with 3 pages makes 5 the last.
    const UINT last = m_firstPage + m_pageCount - 1;
    m_buttons[1].EnableWindow(m_page < last);
    m_buttons[2].EnableWindow(m_page > m_firstPage);
    m_buttons[3].EnableWindow(m_zoom < 2);
    m_buttons[4].EnableWindow(m_zoom > 0);
    Invalidate();
}

// Pages outside the job are refused with nothing changed, so callers may pass the current page
// plus one unchecked. A new page starts at its top left corner.
BOOL CPreviewWnd::ShowPage(UINT page)
{
    if (page < m_firstPage || page >= m_firstPage + m_pageCount)
        return FALSE;
    m_page = page;
    m_scroll = CPoint(0, 0);
    RenderPage();
    UpdateControls();
    return TRUE;
}

BOOL CPreviewWnd::SetZoom(int zoom)
{
    if (zoom < 0 || zoom > 2)
        return FALSE;
    m_zoom = zoom;
    RenderPage();
    UpdateControls();
    return TRUE;
}

BOOL CPreviewWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case AFX_ID_PREVIEW_NEXT:
        ShowPage(m_page + 1);
        return TRUE;
    case AFX_ID_PREVIEW_PREV:
        if (m_page > m_firstPage)
            ShowPage(m_page - 1);
        return TRUE;
    case AFX_ID_PREVIEW_ZOOMIN:
        SetZoom(m_zoom + 1);
        return TRUE;
    case AFX_ID_PREVIEW_ZOOMOUT:
        SetZoom(m_zoom - 1);
        return TRUE;
    case AFX_ID_PREVIEW_PRINT: {
        // Printing asks for the printer as the print command does.
        HWND view = View() != nullptr ? m_viewWnd : nullptr;
        // Destroying the window deletes this object through PostNcDestroy, so the view's handle is
        // copied first and no member is touched afterwards. The command is posted and so runs
        // after the preview has gone.
        DestroyWindow();
        if (view != nullptr)
            ::PostMessage(view, WM_COMMAND, ID_FILE_PRINT, 0);
        return TRUE;
    }
    case AFX_ID_PREVIEW_CLOSE:
        DestroyWindow();
        return TRUE;
    default:
        return CWnd::OnCommand(wParam, lParam);
    }
}

void CPreviewWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush back(::GetSysColor(COLOR_APPWORKSPACE));
    CRect below = client;
    below.top += kBarHeight;
    dc.FillRect(&below, &back);
    CRect bar = client;
    bar.bottom = kBarHeight;
    CBrush face(::GetSysColor(COLOR_BTNFACE));
    dc.FillRect(&bar, &face);
    CString text, page, count;
    // The number shown counts from the start of the job: with pages 3 to 5, page 4 reads as 2 of
    // 3.
    page.Format(L"%u", m_page - m_firstPage + 1);
    count.Format(L"%u", m_pageCount);
    AfxFormatString2(text, AFX_IDS_PREVIEW_PAGE, page, count);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(kMargin + 6 * (kButtonWidth + 4) + 8, 8, text);

    const SIZE size = KvPreviewPageSize(m_previewDC.GetSafeHdc());
    if (size.cx <= 0)
        return;
    const CRect area = PageArea();
    // Centred while it fits, else scrolled.
    const int x = size.cx <= area.Width() ? area.left + (area.Width() - size.cx) / 2 : area.left - m_scroll.x;
    const int y = size.cy <= area.Height() ? area.top + (area.Height() - size.cy) / 2 : area.top - m_scroll.y;
    // The clip keeps a scrolled page off the button bar; the 2 extra pixels leave room for the
    // border just outside the page.
    dc.IntersectClipRect(area.left - 2, area.top - 2, area.right + 2, area.bottom + 2);
    CBrush frame(RGB(0, 0, 0));
    CRect border(x - 1, y - 1, x + size.cx + 1, y + size.cy + 1);
    dc.FrameRect(&border, &frame);
    KvPreviewDrawPage(m_previewDC.GetSafeHdc(), dc.GetSafeHdc(), x, y, size.cx, size.cy);
}

// The fit scale depends on the window's size, so the page is drawn anew and not just repainted.
void CPreviewWnd::OnSize(UINT, int, int)
{
    if (m_info == nullptr)
        return;
    RenderPage();
    UpdateControls();
}

void CPreviewWnd::Scroll(int bar, UINT code, UINT pos)
{
    const CRect area = PageArea();
    const int pageStep = bar == SB_HORZ ? area.Width() : area.Height();
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(bar, &si);
    const int min = si.nMin;
    // The last position that still fills the window: nMax 999 with nPage 400 gives 600, the same
    // limit UpdateControls finds as 1000 - 400. A page that fits gives 0.
    const int max = std::max(si.nMin, si.nMax - std::max(static_cast<int>(si.nPage), 1) + 1);
    LONG& at = bar == SB_HORZ ? m_scroll.x : m_scroll.y;
    int next = at;
    switch (code) {
    case SB_LINEUP: next -= kLine; break;
    case SB_LINEDOWN: next += kLine; break;
    case SB_PAGEUP: next -= pageStep; break;
    case SB_PAGEDOWN: next += pageStep; break;
    // The track position has 32 bits, while the one in the message has 16.
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: next = si.nTrackPos; break;
    case SB_TOP: next = min; break;
    case SB_BOTTOM: next = max; break;
    default: return;
    }
    at = std::clamp(next, min, max);
    SetScrollPos(bar, at);
    Invalidate();
}

void CPreviewWnd::OnHScroll(UINT code, UINT pos, CScrollBar*) { Scroll(SB_HORZ, code, pos); }
void CPreviewWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) { Scroll(SB_VERT, code, pos); }

// Keys take the buttons' path through OnCommand, so the same page limits hold. Escape deletes this
// object before SendMessage returns, so nothing may follow it.
void CPreviewWnd::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_NEXT)
        SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    else if (key == VK_PRIOR)
        SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PREV);
    else if (key == VK_ESCAPE)
        SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
}

void CPreviewWnd::OnDestroy()
{
    // The view ends the job while the preview device still exists, hence before DeleteDC. A view
    // that has closed is passed over.
    if (m_began) {
        if (CView* view = View())
            view->OnEndPrinting(&m_previewDC, m_info.get());
    }
    if (m_previewDC.GetSafeHdc() != nullptr)
        m_previewDC.DeleteDC();
    // The pane the preview stood in for comes back.
    SetDlgCtrlID(0);
    // The preview has just given up its id, so the pane can take it again without two children
    // sharing it. The layout is recalculated only after that.
    if (m_hiddenPane != nullptr && ::IsWindow(m_hiddenPane)) {
        ::SetWindowLongPtr(m_hiddenPane, GWL_ID, AFX_IDW_PANE_FIRST);
        ::ShowWindow(m_hiddenPane, SW_SHOW);
    }
    if (auto* host = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(m_hostFrame)))
        host->RecalcLayout();
    if (CView* view = View())
        view->SetFocus();
    CWnd::OnDestroy();
}

// Called after the window's last message; objects must therefore come from new, as in Open.
void CPreviewWnd::PostNcDestroy() { delete this; }
