/*
 * Divides a window's client area between up to four child views, separated by bars the user can
 * drag. Create makes the pane at row 0, column 0; SplitRow and SplitColumn add views of the same
 * class, and DeleteRow and DeleteColumn destroy them again. Panes are not held in members but
 * found by child id through GetPane, so each id must match its pane's row and column. New counts
 * and ideal sizes take effect when RecalcLayout turns them into current sizes, which painting and
 * hit testing then read.
 */
#include "platform/afx/SplitterWnd.h"

#include <algorithm>

#include "platform/afx/Document.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd() = default;
CSplitterWnd::~CSplitterWnd() = default;

// Returns FALSE before touching any member when the parent, the context or its view class is
// missing. If the first pane cannot be made, the window just created is destroyed again.
BOOL CSplitterWnd::Create(CWnd* parent, int maxRows, int maxCols, SIZE sizeMin, CCreateContext* context,
                          DWORD style, UINT id)
{
    if (parent == nullptr || context == nullptr || context->m_pNewViewClass == nullptr)
        return FALSE;
    // The row and column tables have two entries each, so the limits are forced into 1 to 2: 0
    // becomes 1 and 5 becomes 2.
    m_nMaxRows = std::clamp(maxRows, 1, 2);
    m_nMaxCols = std::clamp(maxCols, 1, 2);
    for (RowColInfo& r : m_rows)
        r.nMinSize = sizeMin.cy;
    for (RowColInfo& c : m_cols)
        c.nMinSize = sizeMin.cx;
    // Class and context are kept because later splits build their own context from them in
    // PaneContext.
    m_pDynamicViewClass = context->m_pNewViewClass;
    m_context = *context;
    // The panes keep scroll bars of their own.
    const DWORD windowStyle = (style & ~(WS_HSCROLL | WS_VSCROLL | 0xFFFF)) | WS_CHILD | WS_CLIPCHILDREN;
    CRect rc;
    parent->GetClientRect(&rc);
    if (!CreateEx(0, nullptr, L"", windowStyle, rc, parent, id))
        return FALSE;
    // Until here the counts are still 0, so a layout triggered while the window is being created
    // loops over no panes.
    m_nRows = m_nCols = 1;
    if (!CreateView(0, 0, m_pDynamicViewClass, CSize(0, 0), context)) {
        DestroyWindow();
        return FALSE;
    }
    RecalcLayout();
    return TRUE;
}

// Giving the new window the id of its cell is what lets GetPane find it afterwards. A null class
// or an occupied cell is refused, so an id is not handed out twice.
BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* cls, SIZE sizeInit, CCreateContext* context)
{
    if (cls == nullptr || GetPane(row, col) != nullptr)
        return FALSE;
    CObject* obj = cls->CreateObject();
    auto* wnd = dynamic_cast<CWnd*>(obj);
    // obj is null or of a class that is no window; deleting null does nothing, so one branch
    // covers both.
    if (wnd == nullptr) {
        delete obj;
        return FALSE;
    }
    const CRect rc(0, 0, sizeInit.cx, sizeInit.cy);
    // A view whose creation fails deletes itself.
    return wnd->CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, this,
                         static_cast<UINT>(IdFromRowCol(row, col)), context);
}

// Searches by id: row 1, column 1 is AFX_IDW_PANE_FIRST + 17. The current counts are not
// consulted, so a cell that has no child simply gives null.
CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (m_hWnd == nullptr || row < 0 || col < 0 || row > 1 || col > 1)
        return nullptr;
    return CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IdFromRowCol(row, col)));
}

// Compares against the panes within the current counts. The outputs may be null, and they are left
// unchanged when the window is not a pane.
BOOL CSplitterWnd::IsChildPane(CWnd* wnd, int* pRow, int* pCol)
{
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            if (wnd != nullptr && GetPane(r, c) == wnd) {
                if (pRow != nullptr)
                    *pRow = r;
                if (pCol != nullptr)
                    *pCol = c;
                return TRUE;
            }
    return FALSE;
}

// The active view belongs to the frame, not to the splitter. A view that is active elsewhere in
// the frame therefore gives null here.
CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol)
{
    CWnd* active = nullptr;
    if (CFrameWnd* frame = GetParentFrame())
        active = frame->GetActiveView();
    if (active == nullptr || !IsChildPane(active, pRow, pCol))
        active = nullptr;
    return active;
}

// A given wnd wins over row and col. Views are activated through the frame so that its record of
// the active view stays right; other windows just get the focus.
void CSplitterWnd::SetActivePane(int row, int col, CWnd* wnd)
{
    CWnd* pane = wnd != nullptr ? wnd : GetPane(row, col);
    if (auto* view = dynamic_cast<CView*>(pane)) {
        if (CFrameWnd* frame = GetParentFrame())
            frame->SetActiveView(view);
    } else if (pane != nullptr) {
        pane->SetFocus();
    }
}

void CSplitterWnd::GetRowInfo(int row, int& cur, int& min) const
{
    const RowColInfo& i = m_rows[std::clamp(row, 0, 1)];
    cur = i.nCurSize;
    min = i.nMinSize;
}

// Stores the values without moving anything; the caller must run RecalcLayout to see them. An
// index outside 0 to 1 is clamped, so row 5 changes row 1. The minimum is used by SplitRow and
// OnLButtonUp, while RecalcLayout does not enforce it.
void CSplitterWnd::SetRowInfo(int row, int ideal, int min)
{
    RowColInfo& i = m_rows[std::clamp(row, 0, 1)];
    i.nIdealSize = ideal;
    i.nMinSize = min;
}

void CSplitterWnd::GetColumnInfo(int col, int& cur, int& min) const
{
    const RowColInfo& i = m_cols[std::clamp(col, 0, 1)];
    cur = i.nCurSize;
    min = i.nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int ideal, int min)
{
    RowColInfo& i = m_cols[std::clamp(col, 0, 1)];
    i.nIdealSize = ideal;
    i.nMinSize = min;
}

CCreateContext CSplitterWnd::PaneContext() const
{
    // New panes show the document of the first pane.
    CCreateContext ctx = m_context;
    ctx.m_pNewViewClass = m_pDynamicViewClass;
    if (auto* first = dynamic_cast<CView*>(GetPane(0, 0))) {
        ctx.m_pCurrentDoc = first->GetDocument();
        ctx.m_pLastView = first;
    }
    ctx.m_pCurrentFrame = GetParentFrame();
    return ctx;
}

// With a height of 300, a 6 pixel bar and minimums of 30, cyBefore may run from 30 to 264, since
// 300 - 264 - 6 leaves exactly 30 below.
BOOL CSplitterWnd::SplitRow(int cyBefore)
{
    if (m_nRows >= m_nMaxRows)
        return FALSE;
    CRect rc;
    GetClientRect(&rc);
    const int below = rc.Height() - cyBefore - m_cySplitter;
    if (cyBefore < m_rows[0].nMinSize || below < m_rows[1].nMinSize)
        return FALSE;
    CCreateContext ctx = PaneContext();
    // Raised before the loop so that IsChildPane already counts the new panes while they receive
    // their initial update.
    m_nRows = 2;
    for (int c = 0; c < m_nCols; ++c) {
        if (!CreateView(1, c, m_pDynamicViewClass, CSize(0, 0), &ctx)) {
            // Takes back the panes made earlier in this loop, so the second row is either complete
            // or absent.
            for (int k = 0; k < c; ++k)
                if (CWnd* p = GetPane(1, k))
                    p->DestroyWindow();
            m_nRows = 1;
            return FALSE;
        }
        // The view gets its initial update before RecalcLayout below gives it its real size.
        GetPane(1, c)->SendMessage(WM_INITIALUPDATE);
    }
    m_rows[0].nIdealSize = cyBefore;
    RecalcLayout();
    return TRUE;
}

// The same steps as SplitRow, with widths for heights: the new panes go into column 1, one for
// each existing row.
BOOL CSplitterWnd::SplitColumn(int cxBefore)
{
    if (m_nCols >= m_nMaxCols)
        return FALSE;
    CRect rc;
    GetClientRect(&rc);
    const int right = rc.Width() - cxBefore - m_cxSplitter;
    if (cxBefore < m_cols[0].nMinSize || right < m_cols[1].nMinSize)
        return FALSE;
    CCreateContext ctx = PaneContext();
    m_nCols = 2;
    for (int r = 0; r < m_nRows; ++r) {
        if (!CreateView(r, 1, m_pDynamicViewClass, CSize(0, 0), &ctx)) {
            for (int k = 0; k < r; ++k)
                if (CWnd* p = GetPane(k, 1))
                    p->DestroyWindow();
            m_nCols = 1;
            return FALSE;
        }
        GetPane(r, 1)->SendMessage(WM_INITIALUPDATE);
    }
    m_cols[0].nIdealSize = cxBefore;
    RecalcLayout();
    return TRUE;
}

// Does nothing unless there are two rows. Deleting row 0 turns row 1 into the new row 0, in both
// its ids and its sizes.
void CSplitterWnd::DeleteRow(int row)
{
    if (m_nRows < 2 || row < 0 || row > 1)
        return;
    CFrameWnd* frame = GetParentFrame();
    for (int c = 0; c < m_nCols; ++c) {
        CWnd* gone = GetPane(row, c);
        CWnd* stays = GetPane(1 - row, c);
        // The survivor is activated before the pane is destroyed, so the frame is not left with a
        // destroyed window as its active view.
        if (frame != nullptr && gone != nullptr && frame->GetActiveView() == gone)
            frame->SetActiveView(dynamic_cast<CView*>(stays));
        if (gone != nullptr)
            gone->DestroyWindow();
        // The remaining pane of the column takes the first row's id.
        if (stays != nullptr && row == 0)
            stays->SetDlgCtrlID(IdFromRowCol(0, c));
    }
    // The surviving row brings its own minimum along; its current size is worked out again by
    // RecalcLayout.
    if (row == 0)
        m_rows[0] = m_rows[1];
    m_nRows = 1;
    RecalcLayout();
}

// Mirrors DeleteRow: activate the survivor, destroy the pane, and only then reuse its id, so two
// children never share one.
void CSplitterWnd::DeleteColumn(int col)
{
    if (m_nCols < 2 || col < 0 || col > 1)
        return;
    CFrameWnd* frame = GetParentFrame();
    for (int r = 0; r < m_nRows; ++r) {
        CWnd* gone = GetPane(r, col);
        CWnd* stays = GetPane(r, 1 - col);
        if (frame != nullptr && gone != nullptr && frame->GetActiveView() == gone)
            frame->SetActiveView(dynamic_cast<CView*>(stays));
        if (gone != nullptr)
            gone->DestroyWindow();
        if (stays != nullptr && col == 0)
            stays->SetDlgCtrlID(IdFromRowCol(r, 0));
    }
    if (col == 0)
        m_cols[0] = m_cols[1];
    m_nCols = 1;
    RecalcLayout();
}

// Works in two passes: first the current size of each row and column, then the placing of the
// panes from those sizes.
void CSplitterWnd::RecalcLayout()
{
    if (m_hWnd == nullptr)
        return;
    CRect rc;
    GetClientRect(&rc);
    auto sizes = [](int total, int count, RowColInfo* info, int bar) {
        if (count == 1) {
            info[0].nCurSize = total;
            return;
        }
        // The first part gets its ideal size as far as it fits and the second gets the rest. With
        // a total of 300 and a bar of 6, an ideal of 100 gives 100 and 194, while an ideal of 400
        // gives 294 and 0. The ideal itself is not changed, so it applies again once the window
        // grows.
        const int first = std::clamp(info[0].nIdealSize, 0, std::max(0, total - bar));
        info[0].nCurSize = first;
        info[1].nCurSize = std::max(0, total - first - bar);
    };
    sizes(rc.Height(), m_nRows, m_rows, m_cySplitter);
    sizes(rc.Width(), m_nCols, m_cols, m_cxSplitter);
    int y = 0;
    for (int r = 0; r < m_nRows; ++r) {
        int x = 0;
        for (int c = 0; c < m_nCols; ++c) {
            if (CWnd* pane = GetPane(r, c))
                pane->MoveWindow(x, y, m_cols[c].nCurSize, m_rows[r].nCurSize);
            x += m_cols[c].nCurSize + m_cxSplitter;
        }
        y += m_rows[r].nCurSize + m_cySplitter;
    }
    // The bars may have moved, and OnPaint draws them from the new sizes.
    Invalidate();
}

void CSplitterWnd::OnSize(UINT, int, int) { RecalcLayout(); }

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    if (m_nRows == 2)
        dc.FillSolidRect(rc.left, m_rows[0].nCurSize, rc.Width(), m_cySplitter, face);
    if (m_nCols == 2)
        dc.FillSolidRect(m_cols[0].nCurSize, rc.top, m_cxSplitter, rc.Height(), face);
}

// The row bar is tested first, so a press where the bars cross drags the row bar only. With a
// first row of 100 and a bar of 6, y from 100 to 105 hits.
void CSplitterWnd::OnLButtonDown(UINT, CPoint pt)
{
    m_nTracking = 0;
    if (m_nRows == 2 && pt.y >= m_rows[0].nCurSize && pt.y < m_rows[0].nCurSize + m_cySplitter)
        m_nTracking = 1;
    else if (m_nCols == 2 && pt.x >= m_cols[0].nCurSize && pt.x < m_cols[0].nCurSize + m_cxSplitter)
        m_nTracking = 2;
    // With the capture set, the button release arrives here even when the mouse is over a pane.
    if (m_nTracking != 0)
        SetCapture();
}

// The panes do not follow the mouse during the drag; the release position alone decides the
// result.
void CSplitterWnd::OnLButtonUp(UINT, CPoint pt)
{
    if (m_nTracking == 0)
        return;
    // The drag state is cleared before the capture is released and the layout changes, so messages
    // sent meanwhile find no drag in progress.
    const int which = m_nTracking;
    m_nTracking = 0;
    if (GetCapture() == this)
        ::ReleaseCapture();
    CRect rc;
    GetClientRect(&rc);
    // With a height of 300, a bar of 6 and minimums of 30, a release at 20 removes the upper row,
    // one at 280 leaves 14 below and removes the lower row, and 30 to 264 moves the bar.
    if (which == 1) {
        // A bar dragged into a pane's minimum removes that pane.
        if (pt.y < m_rows[0].nMinSize)
            DeleteRow(0);
        else if (rc.Height() - pt.y - m_cySplitter < m_rows[1].nMinSize)
            DeleteRow(1);
        else {
            m_rows[0].nIdealSize = pt.y;
            RecalcLayout();
        }
    } else {
        if (pt.x < m_cols[0].nMinSize)
            DeleteColumn(0);
        else if (rc.Width() - pt.x - m_cxSplitter < m_cols[1].nMinSize)
            DeleteColumn(1);
        else {
            m_cols[0].nIdealSize = pt.x;
            RecalcLayout();
        }
    }
}

// When the cursor is over a pane, wnd is that child and the base class handles it.
BOOL CSplitterWnd::OnSetCursor(CWnd* wnd, UINT hit, UINT msg)
{
    if (wnd != this)
        return CWnd::OnSetCursor(wnd, hit, msg);
    // The message carries no coordinates, so the position is fetched and converted to client
    // pixels.
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    // The same ranges as in OnLButtonDown, and the row bar wins at the crossing here too, so the
    // cursor shows which drag would start.
    const bool onRow = m_nRows == 2 && pt.y >= m_rows[0].nCurSize && pt.y < m_rows[0].nCurSize + m_cySplitter;
    const bool onCol = m_nCols == 2 && pt.x >= m_cols[0].nCurSize && pt.x < m_cols[0].nCurSize + m_cxSplitter;
    if (onRow || onCol) {
        ::SetCursor(::LoadCursor(nullptr, onRow ? IDC_SIZENS : IDC_SIZEWE));
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hit, msg);
}
