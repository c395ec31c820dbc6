/*
 * Arranges control bars in rows along one side of a frame or inside a floating frame. The rows
 * live in one flat vector, m_arrBars, where a null entry separates a row from the next. Docking,
 * removing and SetRows change only this order; Layout then turns it into window positions.
 * DockControlBar in turn reads those positions to find the row under a rectangle, so its answer
 * depends on the last layout.
 */
#include "platform/afx/DockBar.h"

#include <algorithm>

#include "platform/afx/FrameWnd.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"

namespace {

// Tests the bar's own style bit, so a bar inside a hidden parent still counts as shown.
bool Shown(const CControlBar* bar) { return bar->GetSafeHwnd() != nullptr && (bar->GetStyle() & WS_VISIBLE) != 0; }

}  // namespace

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating)
{
    SetBorders(0, 0, 0, 0);
}

CDockBar::~CDockBar()
{
    // The bars are not owned here. A link is cleared only if it still points to this object, as a
    // bar may have been docked elsewhere since.
    for (CControlBar* b : m_arrBars)
        if (b != nullptr && b->m_pDockBar == this)
            b->m_pDockBar = nullptr;
}

BOOL CDockBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateBarWindow(nullptr, style, parent, id, CRect(0, 0, 0, 0));
}

// A floating bar is laid out horizontally whatever its style says.
BOOL CDockBar::IsHorz() const { return m_bFloating || (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }

int CDockBar::GetCount() const
{
    return static_cast<int>(std::count_if(m_arrBars.begin(), m_arrBars.end(), [](CControlBar* b) { return b != nullptr; }));
}

int CDockBar::GetDockedVisibleCount() const
{
    int n = 0;
    for (CControlBar* b : m_arrBars)
        if (b != nullptr && Shown(b))
            ++n;
    return n;
}

BOOL CDockBar::Contains(const CControlBar* bar) const
{
    return std::find(m_arrBars.begin(), m_arrBars.end(), bar) != m_arrBars.end();
}

BOOL CDockBar::RemoveControlBar(CControlBar* bar)
{
    auto it = std::find(m_arrBars.begin(), m_arrBars.end(), bar);
    if (it == m_arrBars.end())
        return FALSE;
    // Worked out before the erase, which invalidates the neighbouring iterators. A bar alone on
    // its row takes one break with it: removing B from [A, null, B, null, C] leaves two nulls side
    // by side, and the second is dropped to give [A, null, C].
    const bool aloneOnRow = (it == m_arrBars.begin() || *(it - 1) == nullptr)
                            && (it + 1 == m_arrBars.end() || *(it + 1) == nullptr);
    it = m_arrBars.erase(it);
    if (aloneOnRow && it != m_arrBars.end() && *it == nullptr)
        m_arrBars.erase(it);
    while (!m_arrBars.empty() && m_arrBars.back() == nullptr)
        m_arrBars.pop_back();
    if (bar->m_pDockBar == this)
        bar->m_pDockBar = nullptr;
    return TRUE;
}

// With [A, B, null, C] here and rows of [C, null, A], the result is [C, null, A, null, B]. Bars
// named in rows but not docked here are ignored. Left-out bars keep their old breaks, so two that
// shared a row still share one. No window moves until the next Layout.
void CDockBar::SetRows(const std::vector<CControlBar*>& rows)
{
    std::vector<CControlBar*> order;
    auto add = [&order](CControlBar* b) {
        // No empty rows: a break only after a bar, and never two.
        if (b == nullptr && (order.empty() || order.back() == nullptr))
            return;
        order.push_back(b);
    };
    for (CControlBar* b : rows)
        if (b == nullptr || Contains(b))
            add(b);
    add(nullptr);
    for (CControlBar* b : m_arrBars)
        if (b == nullptr || std::find(rows.begin(), rows.end(), b) == rows.end())
            add(b);
    while (!order.empty() && order.back() == nullptr)
        order.pop_back();
    m_arrBars = std::move(order);
}

void CDockBar::DockControlBar(CControlBar* bar, LPCRECT rect)
{
    // Taking the bar out first keeps it from being listed twice when it moves within this dock
    // bar. It also clears m_pDockBar, so the link has to be set afterwards.
    RemoveControlBar(bar);
    bar->m_pDockBar = this;
    if (rect == nullptr || m_hWnd == nullptr) {
        if (!m_arrBars.empty())
            m_arrBars.push_back(nullptr);
        m_arrBars.push_back(bar);
        return;
    }
    // Find the row the rectangle's leading edge lies in (screen coordinates).
    CRect target(*rect);
    ScreenToClient(&target);
    const bool horz = IsHorz();
    // Only the rectangle's top left corner decides the place: across picks the row, along the
    // position in it.
    const int across = horz ? target.top : target.left;
    const int along = horz ? target.left : target.top;
    std::size_t rowStart = 0;
    while (rowStart < m_arrBars.size()) {
        std::size_t rowEnd = rowStart;
        // The limits start the wrong way round, so a row with no shown bar matches no position.
        int lo = INT32_MAX;
        int hi = INT32_MIN;
        while (rowEnd < m_arrBars.size() && m_arrBars[rowEnd] != nullptr) {
            // A hidden bar keeps the place of its last layout, which may be
            // on a line the row no longer has.
            if (!Shown(m_arrBars[rowEnd])) {
                ++rowEnd;
                continue;
            }
            CRect r;
            m_arrBars[rowEnd]->GetWindowRect(&r);
            ScreenToClient(&r);
            lo = std::min<int>(lo, horz ? r.top : r.left);
            hi = std::max<int>(hi, horz ? r.bottom : r.right);
            ++rowEnd;
        }
        if (rowEnd > rowStart && across >= lo && across < hi) {
            // A long row goes on under itself: the bar goes before the first
            // one on a later line, or after those left of it on its own line.
            std::size_t at = rowStart;
            while (at < rowEnd) {
                if (!Shown(m_arrBars[at])) {
                    ++at;
                    continue;
                }
                CRect r;
                m_arrBars[at]->GetWindowRect(&r);
                ScreenToClient(&r);
                const int lineStart = horz ? r.top : r.left;
                const int lineEnd = horz ? r.bottom : r.right;
                const bool laterLine = lineStart > across;
                const bool sameLine = lineStart <= across && across < lineEnd;
                // With bars at 0 and 100 on one line and along at 60, the first is passed and the
                // second stops the search, so the new bar goes between them.
                if (laterLine || (sameLine && (horz ? r.left : r.top) >= along))
                    break;
                ++at;
            }
            // When the search ran to rowEnd, this inserts just before the row break, or at the end
            // of the vector for the last row.
            m_arrBars.insert(m_arrBars.begin() + static_cast<std::ptrdiff_t>(at), bar);
            return;
        }
        rowStart = rowEnd + 1;
    }
    if (!m_arrBars.empty())
        m_arrBars.push_back(nullptr);
    m_arrBars.push_back(bar);
}

// Places the shown bars row by row. A length of 0 turns off both wrapping and stretching.
CSize CDockBar::Layout(int length)
{
    const bool horz = IsHorz();
    int across = 0;
    int widest = 0;
    std::size_t i = 0;
    while (i < m_arrBars.size()) {
        int along = 0;
        int thick = 0;
        for (; i < m_arrBars.size() && m_arrBars[i] != nullptr; ++i) {
            CControlBar* bar = m_arrBars[i];
            // A hidden bar takes no space but keeps its entry, so it returns to the same row when
            // shown.
            if (!Shown(bar))
                continue;
            CSize s = m_bFloating ? bar->CalcDynamicLayout(bar->m_nMRUWidth, LM_HORZ | LM_MRUWIDTH | LM_COMMIT)
                                  : bar->CalcFixedLayout(FALSE, horz);
            // A docked bar that does not fit the rest of the side goes on
            // under the row, as far as the eye is concerned; the row stays one.
            if (!m_bFloating && length > 0 && along > 0 && along + (horz ? s.cx : s.cy) > length &&
                !bar->StretchesAlongDock()) {
                // With a length of 300 and two horizontal bars of 200 by 25 and 150 by 25, the
                // second would end at 350, so it moves to the start of a new line at 25. The test
                // for along > 0 lets a bar longer than the whole side stay where it is instead of
                // leaving an empty line before it.
                across += thick;
                along = 0;
                thick = 0;
            }
            if (!m_bFloating && bar->StretchesAlongDock() && length > along) {
                const bool lastOnRow = i + 1 >= m_arrBars.size() || m_arrBars[i + 1] == nullptr;
                // The last bar gets what is left of the side: with a length of 300 and 200 already
                // used, it becomes 100 long.
                if (lastOnRow)
                    (horz ? s.cx : s.cy) = length - along;
            }
            if (horz)
                bar->MoveWindow(along, across, s.cx, s.cy);
            else
                bar->MoveWindow(across, along, s.cx, s.cy);
            along += horz ? s.cx : s.cy;
            thick = std::max<int>(thick, horz ? s.cy : s.cx);
        }
        widest = std::max(widest, along);
        across += thick;
        ++i;  // the row break
    }
    return horz ? CSize(widest, across) : CSize(across, widest);
}

// More than a measurement: the bars are moved to their places as well.
CSize CDockBar::CalcFixedLayout(BOOL, BOOL) { return Layout(0); }

void CDockBar::OnPaint()
{
    CPaintDC dc(this);
    EraseBackground(&dc);
}
