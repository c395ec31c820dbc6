// The private messages that set the grid origin, a symbol's placement
// origin and display frame and a format's reference frame, jump to a page,
// expand title keywords in a text, and redraw the join previews.

#include "view/LentraxView.h"

#include "commands/CommandMessages.h"
#include "commands/CornerJoin.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Arc.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/DC.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WinApi.h"
#include "render/EntityRenderer.h"
#include "view/ViewScreenCommands.h"

#include <algorithm>
#include <cwchar>

namespace {

// One source serves all views. The static inside the function is built on the first call, so code
// that runs during program start can set it without depending on the order of global objects.
KvTitleKeywordSource& KeywordSource()
{
    static KvTitleKeywordSource source;
    return source;
}

}  // namespace

// Replaces the source that every view's ExpandTitleKeyword asks. An empty source is allowed and
// turns the expansion off.
void KvSetTitleKeywordSource(KvTitleKeywordSource source)
{
    KeywordSource() = std::move(source);
}

// Copies the source piece by piece, asking the lookup at each star, and returns 1 once at least
// one keyword was replaced. The output is emptied before the source is read, so the two must not
// be the same string. With "*DNO" known as "7", "A*DNOB" gives star 1 and used 4; p becomes 5 and
// the result is "A7B".
int KvExpandTitleKeywords(const CString& source, CString& out, const KvTitleKeywordLookup& lookup)
{
    out.Empty();
    int expanded = 0;
    const int length = source.GetLength();
    int p = 0;
    while (p < length) {
        const int star = source.Find(L'*', p);
        if (star < 0)
            break;
        out += source.Mid(p, star - p);
        // The star itself counts, so a "*DN" at the very end has rest 3 and is only tried as a
        // three-character keyword.
        const int rest = length - star;
        CString value;
        int used = 0;
        // The longer keyword first: "*DNO" is not "*DN" followed by "O".
        if (rest > 3 && lookup && lookup(source.Mid(star, 4), value))
            used = 4;
        else if (rest > 2 && lookup && lookup(source.Mid(star, 3), value))
            used = 3;
        if (used != 0) {
            // The value goes straight to the output and p moves on in the source, so a star inside
            // a value is not expanded again and cannot loop.
            out += value;
            expanded = 1;
            p = star + used;
        } else {
            // An unknown star stays as text and only that one character is passed, so in "**DN"
            // the second star still gets its own try.
            out += L'*';
            p = star + 1;
        }
    }
    out += source.Mid(p);
    return expanded;
}

// The view is handed to the source, so the same keyword can have a different value in each view.
// Without a source the result is 0 and the keyword stays as typed.
int CLentraxView::ExpandTitleKeyword(const CString& keyword, CString& value)
{
    const KvTitleKeywordSource& source = KeywordSource();
    return source ? source(this, keyword, value) : 0;
}

void CLentraxView::MarkPageModifiedOnly()
{
    if (m_pPage != nullptr)
        m_pPage->SetModified(1);
}

// The sender owns the point and it is read only during the call, so the message must be sent, not
// posted. The mark is drawn once before the mode and origin change and once after, because
// DrawOriginMark gets no position from here.
LRESULT CLentraxView::OnSetGridOrigin(WPARAM wParam, LPARAM)
{
    const auto* point = reinterpret_cast<const CDoublePoint*>(wParam);
    if (point == nullptr)
        return 0;
    EraseCursorTip(nullptr);
    CClientDC dc(this);
    CEntityRenderer marks(this);
    marks.DrawOriginMark(&dc, 1, 1);
    m_nGridOriginMode = 2;
    m_gridOrigin = *point;
    marks.DrawOriginMark(&dc, 1, 1);
    MarkPageChanged();
    return 0;
}

LRESULT CLentraxView::OnSetSymbolOrigin(WPARAM wParam, LPARAM)
{
    const auto* point = reinterpret_cast<const CDoublePoint*>(wParam);
    if (point == nullptr || m_pPage == nullptr)
        return 0;
    // Points into the page's own header, so the writes below change the page directly. Values 0
    // and 1 are the origin; OnSetSymbolFrame keeps its frame in 2 to 5.
    double* v = m_pPage->m_SymHeader.symbolValues;
    CClientDC dc(this);
    // A client DC made by hand does not get the view's mapping from the framework, so it is set
    // before anything is drawn in page coordinates.
    OnPrepareDC(&dc);
    CEntityRenderer renderer(this);
    // Must run before v[0] and v[1] are overwritten, as the old position is kept nowhere else.
    renderer.DrawSymbolOrigin(&dc, CDoublePoint(v[0], v[1]), 1);
    v[0] = point->x;
    v[1] = point->y;
    renderer.DrawSymbolOrigin(&dc, *point, 0);
    MarkPageChanged();
    return 0;
}

// Only y is put in order: y1 50 and y2 10 are stored as 10 and 50, while x1 and x2 stay as given.
// SwitchToCurrentPage zooms to these four values and takes -1 in the first as no frame.
LRESULT CLentraxView::OnSetSymbolFrame(WPARAM wParam, LPARAM)
{
    const auto* given = reinterpret_cast<const CDoubleRect*>(wParam);
    if (given == nullptr || m_pPage == nullptr)
        return 0;
    CDoubleRect r = *given;
    // Top first: a frame dragged bottom-up is stored top-down.
    if (r.y1 > r.y2)
        std::swap(r.y1, r.y2);
    double* v = m_pPage->m_SymHeader.symbolValues;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CEntityRenderer renderer(this);
    renderer.DrawSymbolArea(&dc, CDoublePoint(v[2], v[3]), CDoublePoint(v[4], v[5]), 1);
    v[2] = r.x1;
    v[3] = r.y1;
    v[4] = r.x2;
    v[5] = r.y2;
    renderer.DrawSymbolArea(&dc, CDoublePoint(r.x1, r.y1), CDoublePoint(r.x2, r.y2), 0);
    MarkPageModifiedOnly();
    return 0;
}

// Returns 1 only when the frame was stored; a wrong document kind, a null rectangle or no page
// gives 0. Only the rectangle of the reference area is replaced, its other settings stay.
LRESULT CLentraxView::OnSetFormatFrame(WPARAM wParam, LPARAM)
{
    const int kind = GetDocKind();
    const auto* rect = reinterpret_cast<const CDoubleRect*>(wParam);
    if ((kind != 3 && kind != 7) || rect == nullptr || m_pPage == nullptr)
        return 0;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CEntityRenderer renderer(this);
    renderer.DrawReferenceArea(&dc, &m_pPage->m_RefArea, 1);
    m_pPage->m_RefArea.rect = *rect;
    renderer.DrawReferenceArea(&dc, &m_pPage->m_RefArea, 0);
    MarkPageModifiedOnly();
    return 1;
}

LRESULT CLentraxView::OnGoToPageMessage(WPARAM wParam, LPARAM)
{
    if (GetDocKind() != 1)
        return 0;
    // The signed cast keeps a negative number negative, so it fails the range test below instead
    // of turning into a huge page.
    const int n = static_cast<int>(static_cast<INT_PTR>(wParam));
    const int maximum = GetMaxPageCount();
    if (n > 0 && n <= maximum) {
        GoToPage(n);
        return 0;
    }
    CString format;
    format.LoadString(IDS_VIEW_PAGES_EXCEEDED);
    CString text;
    // The loaded text is itself the format string, so every translation of it must keep exactly
    // one integer placeholder.
    text.Format(format.GetString(), maximum);
    AfxMessageBox(text, MB_OK);
    // Puts the bar back on the view's page after a refused number.
    SyncPageBar();
    return 0;
}

LRESULT CLentraxView::OnExpandTitleKeywords(WPARAM wParam, LPARAM lParam)
{
    const auto* source = reinterpret_cast<const wchar_t*>(wParam);
    auto* output = reinterpret_cast<wchar_t*>(lParam);
    if (output == nullptr)
        return 0;
    // The sender gets an empty string even when there is no source. Since this happens before the
    // source is read, both must be different buffers.
    output[0] = L'\0';
    if (source == nullptr)
        return 0;
    CString out;
    const int expanded = KvExpandTitleKeywords(
        CString(source), out, [this](const CString& key, CString& value) { return ExpandTitleKeyword(key, value) != 0; });
    // The senders give kViewExpandedTextCapacity characters; the rest is cut.
    const int n = std::min(out.GetLength(), kViewExpandedTextCapacity - 1);
    // The count leaves out the terminator, which is set separately below.
    std::wmemcpy(output, out.GetString(), static_cast<size_t>(n));
    output[n] = L'\0';
    return expanded;
}

// ---- join previews ----

void CLentraxView::RedrawJoinPreview(int kind, int index)
{
    CCornerJoin& join = TheCornerJoin();
    CLentraxDoc* doc = GetDocument();
    // The pointers are taken once, so both paints work on the same entities. The arc or the cut
    // pieces are null unless their kind is asked for.
    CEntity* pieces[] = {join.start1, join.end1, join.start2, join.end2,
                         kind == kJoinArc ? static_cast<CEntity*>(join.arc) : nullptr,
                         kind == kJoinCut ? join.cutStart : nullptr, kind == kJoinCut ? join.cutEnd : nullptr};
    auto paint = [&](int mode) {
        for (CEntity* e : pieces)
            if (e != nullptr && doc != nullptr && e->m_nType != 0)
                doc->PaintEntityInViews(m_nPage, e, mode);
    };
    for (CEntity* e : pieces)
        if (e != nullptr) {
            e->m_nSelect = 0;
            e->m_bMark = 1;
        }
    // Has to come before the join is changed, while the entities still have the shape that is on
    // screen.
    paint(10);
    // A negative index redraws the preview as it stands.
    if (index >= 0) {
        if (kind == kJoinConnect)
            join.SetPattern(index);
        else
            join.Preview(index);
    }
    for (CEntity* e : pieces)
        if (e != nullptr) {
            e->m_nSelect = 1;
            e->m_bMark = 0;
        }
    paint(0);
}

// Works only in connect mode, unlike the two corner handlers below. The signed cast lets a
// negative index through, which repaints without choosing a new pattern.
LRESULT CLentraxView::OnPreviewJoin(WPARAM wParam, LPARAM)
{
    if (m_nJoinMode != kJoinConnect)
        return 0;
    RedrawJoinPreview(kJoinConnect, static_cast<int>(static_cast<INT_PTR>(wParam)));
    return 0;
}

LRESULT CLentraxView::OnPreviewCornerArc(WPARAM wParam, LPARAM)
{
    RedrawJoinPreview(kJoinArc, static_cast<int>(static_cast<INT_PTR>(wParam)));
    return 0;
}

LRESULT CLentraxView::OnPreviewCornerCut(WPARAM wParam, LPARAM)
{
    RedrawJoinPreview(kJoinCut, static_cast<int>(static_cast<INT_PTR>(wParam)));
    return 0;
}
