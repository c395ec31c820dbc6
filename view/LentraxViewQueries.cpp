// The view's answers to the private messages by which commands and dialogs
// ask about it: its document, page, transform and grid, the circuit grid's
// power lines and arrow-key moves, the page's connections, library symbols
// and coils. The geometry is GridGeometry's and ConnectionHits'.

#include "view/LentraxView.h"

#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "common/AttributeCodes.h"
#include "common/PageGrid.h"
#include "document/DataContainer.h"
#include "document/DocumentCaches.h"
#include "document/LentraxDoc.h"
#include "document/Reference.h"
#include "platform/win/WinApi.h"
#include "render/ContactComments.h"
#include "settings/ProgramSettings.h"
#include "view/ConnectionHits.h"
#include "view/ViewQueryMessages.h"
#include "view/ViewState.h"

#include <algorithm>

namespace {

constexpr int kQueryCircuitCommandType = 12;

// Copies a coil text into a caller's buffer of the agreed room, cut to it.
void QueryCopyCoilText(const CString& text, wchar_t* out)
{
    // The capacity includes the terminating null: a text exactly as long as the capacity loses its
    // last character. The caller's buffer must really have that room, as nothing here can check
    // it.
    const int n = std::min(text.GetLength(), kViewCoilTextCapacity - 1);
    std::copy(text.GetString(), text.GetString() + n, out);
    out[n] = L'\0';
}

// The coil of a contact's device, by the document's coil lookup: a coil
// that only the source-drawing records or the comment table know counts.
bool QueryFindCoilTexts(CLentraxDoc& doc, const CString& name, CString& comment, CString& address, CString& location)
{
    CContactTextSource* source = KvContactSourceFor(&doc);
    // The device name is passed for both name arguments. Without a contact source the coil counts
    // as not found.
    return source != nullptr && source->FindCoilForContact(name, name, comment, address, location);
}

// Both coil queries: the device name (wParam), and the caller's buffer
// (lParam) for the coil's comment or its location.
enum class CoilText { Comment, Location };

LRESULT QueryCoilText(CLentraxDoc* doc, WPARAM wParam, LPARAM lParam, CoilText which)
{
    const auto* name = reinterpret_cast<const wchar_t*>(wParam);
    auto* out = reinterpret_cast<wchar_t*>(lParam);
    CString comment, address, location;
    // The buffer is written only on success; with 0 the caller still has its old contents.
    if (name == nullptr || out == nullptr || doc == nullptr || !QueryFindCoilTexts(*doc, name, comment, address, location))
        return 0;
    // One lookup yields all three texts, and which selects the one copied out; the address is not
    // passed on.
    QueryCopyCoilText(which == CoilText::Comment ? comment : location, out);
    return 1;
}

// Both power-line queries: the point (wParam) and the answer (lParam);
// without a page the answer is the point itself.
LRESULT QueryOppositePowerLine(const CDataContainer* page, WPARAM wParam, LPARAM lParam,
                               int (*opposite)(const KvCircuitGrid&, const CDoublePoint&, CDoublePoint&))
{
    const auto* point = reinterpret_cast<const CDoublePoint*>(wParam);
    auto* result = reinterpret_cast<CDoublePoint*>(lParam);
    // Here 0 means that nothing was written, unlike the 0 for a missing page below, where the
    // result has been filled.
    if (point == nullptr || result == nullptr)
        return 0;
    if (page == nullptr) {
        *result = *point;
        return 0;
    }
    // The two queries differ only in the function passed in, which computes the point and whose
    // result becomes the message's answer.
    return opposite(KvCircuitGridOf(page->m_PageInfo), *point, *result);
}

} // namespace

KvCollectArgs KvHorzCollectArgs(const KvSegmentQuery& q)
{
    // First and second change places against the vertical version: the values 10, 50, 90 are
    // passed on as 50, 10, 90 here and as 10, 50, 90 there. The options stay with the second and
    // third of these.
    return KvCollectArgs{q.page, q.second, q.first, q.firstOption, q.third, q.secondOption};
}

KvCollectArgs KvVertCollectArgs(const KvSegmentQuery& q)
{
    return KvCollectArgs{q.page, q.first, q.second, q.firstOption, q.third, q.secondOption};
}

// ---- single values ----

LRESULT CLentraxView::OnQueryWofP(WPARAM, LPARAM)
{
    // The caller gets the address of the view's own member, not a copy: it sees later changes and
    // must not use it once the view is gone.
    return reinterpret_cast<LRESULT>(&m_wofp);
}

LRESULT CLentraxView::OnQueryGridOrigin(WPARAM wParam, LPARAM)
{
    // The origin is optional: a null wParam asks for the grid switch alone.
    if (auto* out = reinterpret_cast<CDoublePoint*>(wParam)) {
        // Without a page the size stays 0 by 0 and the origin is still computed from the mode,
        // offset and stored point.
        int size[2] = {0, 0};
        if (m_pPage != nullptr)
            GetPaperSize(m_pPage->m_PageInfo.paperKind, size);
        *out = KvGridOrigin(m_nGridOriginMode, size[0], size[1], m_dGridOriginOffset, m_gridOrigin);
    }
    // The answer is whether the grid is on, not whether an origin was written.
    return m_bGrid;
}

LRESULT CLentraxView::OnQueryGridShown(WPARAM, LPARAM)
{
    return m_bGrid;
}

LRESULT CLentraxView::OnQueryDoubleClick(WPARAM, LPARAM)
{
    return m_bDblClk;
}

LRESULT CLentraxView::OnQueryPage(WPARAM, LPARAM)
{
    // The page itself is handed out, and 0 when the view has none.
    return reinterpret_cast<LRESULT>(m_pPage);
}

LRESULT CLentraxView::OnQueryDocument(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(GetDocument());
}

// The main frame forwards its active-drawing path question here.
LRESULT CLentraxView::OnQueryDocumentPath(WPARAM wParam, LPARAM)
{
    CDocument* doc = GetDocument();
    // The caller's string is assigned only when the answer is 1.
    if (wParam == 0 || doc == nullptr)
        return 0;
    *reinterpret_cast<CString*>(wParam) = doc->GetPathName();
    return 1;
}

LRESULT CLentraxView::OnQueryPageNumber(WPARAM, LPARAM)
{
    return m_nPage;
}

LRESULT CLentraxView::OnQueryCircuitLayout(WPARAM, LPARAM)
{
    // A 0 can be the page's own layout value or mean that there is no page; OnQueryPage tells the
    // two apart.
    return m_pPage != nullptr ? m_pPage->m_PageInfo.gridLayout : 0;
}

LRESULT CLentraxView::OnQueryHasCircuitGrid(WPARAM, LPARAM)
{
    return HasCircuitGrid() ? 1 : 0;
}

int CLentraxView::IsCircuitSnapWanted()
{
    // Needs a document of kind 1 with a page kind below 7, and the view's ordinary grid switched
    // off; an enabled grid rules out the circuit snap whatever command runs.
    if (GetDocKind() != 1 || m_pPage == nullptr || m_pPage->m_PageInfo.pageKind >= 7 || m_bGrid)
        return 0;
    // An interrupt decides alone, and the command beneath counts only when the type is -1.
    // Interrupt 23 over command type 5 gives 1, while interrupt 10 over command type 12 gives 0.
    const int interrupt = CPDFuncManager::GetInterruptType();
    if (interrupt == -1)
        return CPDFuncManager::GetFuncType() == kQueryCircuitCommandType ? 1 : 0;
    // Symbol placement, connect-line restructure, symbol number input.
    return interrupt == 0 || interrupt == 23 || interrupt == 24 ? 1 : 0;
}

LRESULT CLentraxView::OnQueryCircuitSnap(WPARAM, LPARAM)
{
    return IsCircuitSnapWanted();
}

// ---- circuit grid ----

LRESULT CLentraxView::OnPowerLineAcross(WPARAM wParam, LPARAM lParam)
{
    return QueryOppositePowerLine(m_pPage, wParam, lParam, KvOppositePowerLineAcross);
}

LRESULT CLentraxView::OnPowerLineAlong(WPARAM wParam, LPARAM lParam)
{
    return QueryOppositePowerLine(m_pPage, wParam, lParam, KvOppositePowerLineAlong);
}

LRESULT CLentraxView::OnCircuitArrow(WPARAM wParam, LPARAM)
{
    // Arrow moves start from the stored line-number point, so without one the key does nothing
    // here.
    if (!m_bOnLineNumber || m_pPage == nullptr)
        return 0;
    // The band is erased at its old place before the pointer or the scroll position changes.
    SendMessage(VM_BAND_ERASE, 0, 0);
    const CDoublePoint held = m_lineNumberPoint;
    // GetKeyState sets the high bit while the key is down, which makes the SHORT negative.
    const BOOL alt = GetKeyState(VK_MENU) < 0 ? TRUE : FALSE;
    const CDoublePoint to = KvCircuitArrowMove(KvCircuitGridOf(m_pPage->m_PageInfo),
                                               TheViewState().circuitGridDivision, held, static_cast<UINT>(wParam), alt);
    // A target equal to the start or off the grid nodes leaves the pointer where it is, but the
    // pointer-move command below is still sent.
    if (!(to == held) && IsOnGridNode(to)) {
        CRect client;
        GetClientRect(&client);
        // PtInRect leaves out the right and bottom edges, so a target exactly on client.right
        // counts as hidden and calls for scrolling.
        const bool shown = client.PtInRect(ScrolledToClient(WorldToDevice(to))) != FALSE;
        if (!shown && !ScrollByPitchesToShow(to))
            return 0;
        // Converted again rather than reused from the test above, because scrolling has changed
        // where the world point lies in the client area.
        CPoint screen = ScrolledToClient(WorldToDevice(to));
        ClientToScreen(&screen);
        SetCursorPos(screen.x, screen.y);
    }
    SendMessage(WM_COMMAND, VC_POINTER_MOVE, 0);
    return 0;
}

// ---- connections ----

LRESULT CLentraxView::OnConnectionPointAt(WPARAM wParam, LPARAM)
{
    const auto* point = reinterpret_cast<const CDoublePoint*>(wParam);
    if (point == nullptr || m_pPage == nullptr)
        return 0;
    // The answer is 0 both for a missing point or page and for whatever KvConnectionPointAt
    // reports as 0.
    return KvConnectionPointAt(m_pPage->m_pList, *point);
}

LRESULT CLentraxView::OnBundleSpacingAt(WPARAM wParam, LPARAM lParam)
{
    // wParam points to two consecutive doubles, x then y, not to a CDoublePoint as in the
    // neighbouring queries.
    const auto* xy = reinterpret_cast<const double*>(wParam);
    if (xy == nullptr || m_pPage == nullptr)
        return -1;
    return KvBundleSpacingAt(m_pPage->m_pList, xy[0], xy[1], lParam != 0 ? TRUE : FALSE);
}

LRESULT CLentraxView::OnConnectionAt(WPARAM wParam, LPARAM lParam)
{
    const auto* point = reinterpret_cast<const CDoublePoint*>(wParam);
    // A question that cannot be asked is answered with -1, as in OnBundleSpacingAt, whereas
    // OnConnectionPointAt uses 0.
    if (point == nullptr || m_pPage == nullptr)
        return -1;
    KvConnectionQuery query;
    // Read from the settings at each query, so a changed setting takes effect with the next
    // question.
    query.excludeFreeLines = TheProgramSettings().circuit.excludeFreelineOls != 0 ? TRUE : FALSE;
    // The document keeps no open-end switch: closed lines count their ends
    // as they are.
    query.openEnds = FALSE;
    // lParam is handed on unchecked as an int pointer, null included.
    return KvConnectionAt(m_pPage->m_pList, *point, query, reinterpret_cast<int*>(lParam));
}

LRESULT CLentraxView::OnCollectConnections(WPARAM wParam, LPARAM lParam)
{
    const auto* q = reinterpret_cast<const KvSegmentQuery*>(wParam);
    CLentraxDoc* doc = GetDocument();
    if (q == nullptr || doc == nullptr)
        return 0;
    // lParam selects the direction: 0 collects horizontally, other values vertically. The
    // collected list comes back as a pointer inside the LRESULT.
    if (lParam == 0) {
        const KvCollectArgs a = KvHorzCollectArgs(*q);
        return reinterpret_cast<LRESULT>(doc->CollectHorzConnections(a.page, a.at, a.from, a.fromFlag, a.to, a.toFlag,
                                                                     nullptr, 1, 0, nullptr));
    }
    const KvCollectArgs a = KvVertCollectArgs(*q);
    return reinterpret_cast<LRESULT>(
        doc->CollectVertConnections(a.page, a.at, a.from, a.fromFlag, a.to, a.toFlag, nullptr, 1, 0, 0, 0));
}

LRESULT CLentraxView::OnCollectHorzInList(WPARAM wParam, LPARAM lParam)
{
    const auto* q = reinterpret_cast<const KvSegmentQuery*>(wParam);
    CLentraxDoc* doc = GetDocument();
    if (q == nullptr || doc == nullptr)
        return 0;
    const KvCollectArgs a = KvHorzCollectArgs(*q);
    // Same call as the horizontal branch of OnCollectConnections, except that lParam is the list
    // to work with, where that branch passes null.
    return reinterpret_cast<LRESULT>(doc->CollectHorzConnections(a.page, a.at, a.from, a.fromFlag, a.to, a.toFlag,
                                                                 nullptr, 1, 0, reinterpret_cast<CObList*>(lParam)));
}

LRESULT CLentraxView::OnCollectVert(WPARAM wParam, LPARAM)
{
    // The fixed 1 selects the vertical branch; this message's own lParam is ignored.
    return OnCollectConnections(wParam, 1);
}

// ---- symbols and coils ----

LRESULT CLentraxView::OnQueryLibrarySymbol(WPARAM wParam, LPARAM lParam)
{
    const auto* path = reinterpret_cast<const wchar_t*>(wParam);
    if (path == nullptr)
        return 0;
    // lParam carries the symbol number and is narrowed to int. A symbol that the cache cannot
    // deliver as a pointer reaches the sender as 0.
    return reinterpret_cast<LRESULT>(DocumentCaches().LoadSymbol(CString(path), static_cast<int>(lParam), FALSE));
}

LRESULT CLentraxView::OnIsDeviceAttribute(WPARAM wParam, LPARAM)
{
    const auto* code = reinterpret_cast<const wchar_t*>(wParam);
    // The && binds before the ?:, so a null code answers 0 without being looked at.
    return code != nullptr && IsDeviceAttributeCode(code) ? 1 : 0;
}

LRESULT CLentraxView::OnCoilComment(WPARAM wParam, LPARAM lParam)
{
    return QueryCoilText(GetDocument(), wParam, lParam, CoilText::Comment);
}

LRESULT CLentraxView::OnCoilLocation(WPARAM wParam, LPARAM lParam)
{
    return QueryCoilText(GetDocument(), wParam, lParam, CoilText::Location);
}
