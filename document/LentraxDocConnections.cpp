// CLentraxDoc: the views of a page, the connection points of symbols and
// the wire pieces between them.

#include "common/NumberText.h"
#include "common/SymConnect.h"
#include "document/EntityListFunctions.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "document/SymbolDefinitions.h"
#include "document/WireSplit.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Symbol.h"
#include "platform/afx/View.h"
#include "platform/win/WinDefs.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Keeps the connection points of placed symbols in step with their library definitions and finds
// where a wire along a row or column meets them. Each symbol holds its points in m_ConnectList,
// rebuilt from its definition; the document's own list m_ConnectPoints is searched together with
// them, so both must be current before a wire is split. The cutting into pieces is left to
// SplitRowAtSymbols and SplitColumnAtSymbols. The other methods mostly reach a page's windows by
// walking the document's views and picking those that show the page number.
constexpr double kConnectTolerance = 3.5;
// Much tighter than the tolerance for meeting a wire: two points of one symbol that lie 1 apart
// stay separate points, though a wire coordinate can match both.
constexpr double kSamePoint = 0.01;

// The limit itself counts as within: a difference of exactly t gives true.
bool Within(double a, double b, double t)
{
    return std::fabs(a - b) <= t;
}

// Rebuilds one symbol's connection list from its definition.
bool RebuildConnections(CSymbol* s, const CString& symbolFile, bool skipSamePoint)
{
    // The old points go before the definition is looked up, so a symbol whose definition is
    // missing or empty gets false and no new points.
    s->ReleaseConnect();
    CDoublePoint origin;
    CEntityList* def = GetSymbolEntityList(symbolFile, s, origin);
    if (def == nullptr || def->IsEmpty()) {
        return false;
    }
    for (POSITION pos = def->GetHeadPosition(); pos;) {
        CEntity* e = def->GetNext(pos);
        if (e == nullptr || e->m_nType != ENTITY_CONTPOINT) {
            continue;
        }
        const CDoublePoint p = PlaceDefinitionPoint(e->GetFirstPoint(), *s, origin);
        // With skipSamePoint a point is dropped when both coordinates lie within 0.01 of one
        // already taken: after (10, 20), a point at (10.005, 20) is skipped and one at (10.02, 20)
        // is added. Without it, duplicates in the definition are kept.
        bool known = false;
        if (skipSamePoint) {
            for (POSITION cp = s->m_ConnectList.GetHeadPosition(); cp && !known;) {
                const auto* c = static_cast<CSymConnect*>(s->m_ConnectList.GetNext(cp));
                known = Within(c->m_Point.x, p.x, kSamePoint) && Within(c->m_Point.y, p.y, kSamePoint);
            }
        }
        if (!known) {
            s->m_ConnectList.AddTail(new CSymConnect(p));
        }
    }
    return true;
}

// Calls f for the symbols of a list in list order; a null list counts as empty. The position moves
// on before f runs. There is no early exit, so callers that look for something collect their
// answer in a captured variable.
template <class F>
void ForEachSymbol(const CEntityList* list, F&& f)
{
    if (list == nullptr) {
        return;
    }
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CEntity* e = list->GetNext(pos);
        if (e != nullptr && e->m_nType == ENTITY_SYMBOL) {
            f(static_cast<CSymbol*>(e));
        }
    }
}

// Tests a square, not a circle: a point 3 off in both x and y is a hit, although it is more than
// 3.5 away in a straight line.
bool PointNear(const CObList& points, double x, double y)
{
    for (POSITION pos = points.GetHeadPosition(); pos;) {
        const auto* c = static_cast<const CSymConnect*>(points.GetNext(pos));
        if (Within(c->m_Point.x, x, kConnectTolerance) && Within(c->m_Point.y, y, kConnectTolerance)) {
            return true;
        }
    }
    return false;
}

// The name of a path without folder and extension.
CString FileTitle(const CString& path)
{
    CString name = path;
    // ReverseFind gives -1 for a missing character, so the larger result is the last separator of
    // either kind. Only then is the last dot cut: "lib.v2\relay.a.sym" gives "relay.a", and the
    // dot in the folder name does no harm.
    const int slash = std::max(name.ReverseFind(L'\\'), name.ReverseFind(L'/'));
    if (slash >= 0) {
        name = name.Mid(slash + 1);
    }
    const int dot = name.ReverseFind(L'.');
    if (dot >= 0) {
        name = name.Left(dot);
    }
    return name;
}

} // namespace

// ---- views of a page ----

CPageView* CLentraxDoc::FindPageView(int page)
{
    // The cast gives null for a view that is not a CPageView, and such views are passed over. When
    // several views show the page, the first in the document's order is returned.
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        auto* v = dynamic_cast<CPageView*>(GetNextView(pos));
        if (v != nullptr && v->GetViewPageNo() == page) {
            return v;
        }
    }
    return nullptr;
}

int CLentraxDoc::CountPageViews(int page)
{
    int count = 0;
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        auto* v = dynamic_cast<CPageView*>(GetNextView(pos));
        if (v != nullptr && v->GetViewPageNo() == page) {
            ++count;
        }
    }
    return count;
}

// The result is TRUE even when e is null or no view shows the page, so it does not tell whether
// anything was painted.
BOOL CLentraxDoc::PaintEntityInViews(int page, CEntity* e, int mode)
{
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        auto* v = dynamic_cast<CPageView*>(GetNextView(pos));
        if (v != nullptr && v->GetViewPageNo() == page && e != nullptr) {
            v->DrawViewEntity(e, mode);
        }
    }
    return TRUE;
}

BOOL CLentraxDoc::DrawPageViewsFrom(int page, POSITION from, POSITION to)
{
    CDataContainer* c = GetPageData(page);
    if (c == nullptr || c->m_pList == nullptr || c->m_pList->IsEmpty()) {
        return TRUE;
    }
    // The two list positions travel as message parameters, so they must still belong to the page's
    // list when the view handles the message.
    SendToPageViews(page, 0x8025, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(to));
    return TRUE;
}

void CLentraxDoc::SendToPageViews(int page, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        auto* v = dynamic_cast<CPageView*>(GetNextView(pos));
        if (v != nullptr && v->GetViewPageNo() == page) {
            v->SendViewMessage(message, wParam, lParam);
        }
    }
}

// ---- symbol connection points ----

BOOL CLentraxDoc::ReconnectSymbols(CDataContainer* page)
{
    // Only documents of kind 1 have their points rebuilt here. TRUE means the page was walked, not
    // that each symbol's definition was found.
    if (m_nDocKind != 1 || page == nullptr || page->m_pList == nullptr || page->m_pList->IsEmpty()) {
        return FALSE;
    }
    const CString symbolFile = page->m_PageInfo.m_strSymbolLibrary;
    ForEachSymbol(page->m_pList, [&](CSymbol* s) { RebuildConnections(s, symbolFile, true); });
    return TRUE;
}

BOOL CLentraxDoc::ReconnectSymbol(CDataContainer* page, CEntity* symbol)
{
    if (page == nullptr || symbol == nullptr || symbol->m_nType != ENTITY_SYMBOL || m_nDocKind != 1) {
        return FALSE;
    }
    // Unlike the whole-page call, this passes on whether the definition was found and held
    // entities.
    return RebuildConnections(static_cast<CSymbol*>(symbol), page->m_PageInfo.m_strSymbolLibrary, true);
}

BOOL CLentraxDoc::ReconnectListSymbols(CEntityList* list, const CString& symbolFile)
{
    if (list == nullptr || list->IsEmpty()) {
        return FALSE;
    }
    // Works on a list that need not belong to a page, so the library is passed in and the document
    // kind is not checked. Points that coincide are kept here, unlike in the page calls. StepPage
    // uses it on the entities that an undo or redo brings back, before they are drawn.
    ForEachSymbol(list, [&](CSymbol* s) { RebuildConnections(s, symbolFile, false); });
    return TRUE;
}

void CLentraxDoc::ReconnectSymbolsOfPages(const CWordArray& pages)
{
    for (INT_PTR i = 0; i < pages.GetSize(); ++i) {
        if (CDataContainer* c = GetPageData(pages[i])) {
            ReconnectSymbols(c);
        }
    }
}

void CLentraxDoc::ClearFlagAtConnection(int page, double x, double y, WORD& flag)
{
    CDataContainer* c = GetPageData(page);
    if (c != nullptr) {
        ClearFlagAtConnectionInList(c->m_pList, x, y, flag);
    }
}

// The flag is only ever cleared; without a connection nearby it keeps the caller's value.
void CLentraxDoc::ClearFlagAtConnectionInList(CEntityList* list, double x, double y, WORD& flag)
{
    if (HasConnectionNear(list, x, y)) {
        flag = 0;
    }
}

BOOL HasConnectionNear(const CEntityList* list, double x, double y)
{
    BOOL near = FALSE;
    ForEachSymbol(list, [&](CSymbol* s) {
        if (PointNear(s->m_ConnectList, x, y)) {
            near = TRUE;
        }
    });
    return near;
}

// One and the same symbol must have a point on each side of x. With points at x 10 and 30 on the
// row, x = 20 is inside, while x = 10 is not, because the comparisons are strict. Two symbols with
// one point each do not enclose anything.
BOOL CLentraxDoc::IsInsideSymbolOnRow(int page, double y, double x)
{
    CDataContainer* c = GetPageData(page);
    if (c == nullptr) {
        return FALSE;
    }
    BOOL inside = FALSE;
    ForEachSymbol(c->m_pList, [&](CSymbol* s) {
        bool left = false;
        bool right = false;
        for (POSITION pos = s->m_ConnectList.GetHeadPosition(); pos;) {
            const auto* p = static_cast<CSymConnect*>(s->m_ConnectList.GetNext(pos));
            if (Within(p->m_Point.y, y, kConnectTolerance)) {
                left = left || p->m_Point.x < x;
                right = right || p->m_Point.x > x;
            }
        }
        if (left && right) {
            inside = TRUE;
        }
    });
    return inside;
}

BOOL CLentraxDoc::FindFirstConnectionOnRow(int page, double y, double x1, double x2, double& x)
{
    CDataContainer* c = GetPageData(page);
    if (c == nullptr) {
        return FALSE;
    }
    // While the second list is being drawn, wires must be cut at that list's symbols, so the
    // search reads m_pOriginalList instead of m_pList.
    const CEntityList* list = IsDrawingSecondList() ? c->m_pOriginalList : c->m_pList;
    return FindFirstConnectionOnRowIn(list, &m_ConnectPoints, &c->m_PageInfo, y, x1, x2, x);
}

BOOL FindFirstConnectionOnRowIn(const CEntityList* list, const CObList* pending, const CPageInfo* page, double y,
                                double x1, double x2, double& x)
{
    // On a page with two columns, symbol points count only when they lie in the same column as x1.
    // With gridOriginX 10 and rightOffset 200 the split is 210: a wire starting at x1 = 50 ignores
    // a symbol point at 215. A point exactly on the split belongs to the right column.
    const bool twoColumns = page != nullptr && page->gridLayout == 2;
    const double split = page != nullptr ? static_cast<double>(page->gridOriginX) + page->rightOffset : 0.0;
    const int side = x1 >= split ? 1 : 0;

    // Sorted; as long as the row needs: with a cap, the points past it on a
    // crowded row would be missed and a wire drawn through its symbols.
    std::vector<double> values;
    // The pending points go in first and unrounded; the column filter below applies to symbol
    // points only.
    for (POSITION pos = pending != nullptr ? pending->GetHeadPosition() : nullptr; pos;) {
        const auto* p = static_cast<const CSymConnect*>(pending->GetNext(pos));
        if (Within(p->m_Point.y, y, kConnectTolerance)) {
            auto it = values.begin();
            while (it != values.end() && !(*it > p->m_Point.x)) {
                ++it;
            }
            values.insert(it, p->m_Point.x);
        }
    }
    const bool skipSame = TheProgramSettings().disp.skipCsp != 0;
    ForEachSymbol(list, [&](CSymbol* s) {
        for (POSITION pos = s->m_ConnectList.GetHeadPosition(); pos;) {
            const auto* p = static_cast<CSymConnect*>(s->m_ConnectList.GetNext(pos));
            const double px = p->m_Point.x;
            if (!Within(p->m_Point.y, y, kConnectTolerance)) {
                continue;
            }
            if (twoColumns && (px >= split ? 1 : 0) != side) {
                continue;
            }
            if (skipSame && std::find(values.begin(), values.end(), px) != values.end()) {
                continue;
            }
            // A new value goes behind those within 0.1 of it, so the one entered first is met
            // first by the scan below. With 30.05 already present, 30 is placed after it and 30.05
            // is reported. Pending points therefore win over symbol points that nearly coincide.
            auto it = values.begin();
            while (it != values.end() && !(*it > px && !Within(*it, px, 0.1))) {
                ++it;
            }
            values.insert(it, RoundToDecimals(px, 5));
        }
    });
    // Both ends count. With values 20, 30.12346 and 40, a search from 25 to 50 gives 30.12346.
    // When nothing lies in the range, x is left untouched, so callers must look at the result
    // first.
    for (double v : values) {
        if (x1 <= v && v <= x2) {
            x = v;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CLentraxDoc::FindLastConnectionOnColumn(int page, double x, double y1, double y2, double& y)
{
    CDataContainer* c = GetPageData(page);
    if (c == nullptr) {
        return FALSE;
    }
    return FindLastConnectionOnColumnIn(c->m_pList, &m_ConnectPoints, x, y1, y2, y);
}

BOOL FindLastConnectionOnColumnIn(const CEntityList* list, const CObList* pending, double x, double y1, double y2,
                                  double& y)
{
    // Sorted; as long as the column needs: with a cap, the points past it on
    // a crowded column would be missed and a wire drawn through its symbols.
    std::vector<double> values;
    for (POSITION pos = pending != nullptr ? pending->GetHeadPosition() : nullptr; pos;) {
        const auto* p = static_cast<const CSymConnect*>(pending->GetNext(pos));
        if (Within(p->m_Point.x, x, kConnectTolerance)) {
            auto it = values.begin();
            while (it != values.end() && !(*it > p->m_Point.y)) {
                ++it;
            }
            values.insert(it, p->m_Point.y);
        }
    }
    const bool skipSame = TheProgramSettings().disp.skipCsp != 0;
    ForEachSymbol(list, [&](CSymbol* s) {
        for (POSITION pos = s->m_ConnectList.GetHeadPosition(); pos;) {
            const auto* p = static_cast<CSymConnect*>(s->m_ConnectList.GetNext(pos));
            const double py = p->m_Point.y;
            if (!Within(p->m_Point.x, x, kConnectTolerance)) {
                continue;
            }
            if (skipSame && std::find(values.begin(), values.end(), py) != values.end()) {
                continue;
            }
            // The mirror of the row search: a new value goes in front of those within 0.1 of it.
            // As the scan below runs backwards, the value entered first again wins: with 30
            // present, 30.05 is placed before it and 30 is reported.
            auto it = values.begin();
            while (it != values.end() && !(Within(*it, py, 0.1) || *it > py)) {
                ++it;
            }
            values.insert(it, RoundToDecimals(py, 5));
        }
    });
    // Searched from the largest value down, so the result is the highest y in the range, ends
    // included: values 10, 25 and 40 with a range of 5 to 30 give 25. When nothing fits, y is
    // unchanged.
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        if (y1 <= *it && *it <= y2) {
            y = *it;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CLentraxDoc::IsCircuitPage(int page)
{
    if (m_nDocKind != 1) {
        return FALSE;
    }
    CDataContainer* c = GetPageData(page);
    return c != nullptr && c->m_PageInfo.pageKind <= 6;
}

BOOL CLentraxDoc::PlaceSymbolEntities(int page, CEntity* symbol, BOOL redraw)
{
    CDataContainer* c = GetPageData(page);
    if (c == nullptr || symbol == nullptr || symbol->m_nType != ENTITY_SYMBOL) {
        return FALSE;
    }
    auto* s = static_cast<CSymbol*>(symbol);
    CDoublePoint origin;
    CEntityList* def = GetSymbolEntityList(c->m_PageInfo.m_strSymbolLibrary, s, origin);
    if (def == nullptr || def->IsEmpty()) {
        return FALSE;
    }
    // The shift that carries the definition's origin onto the symbol's: origin (5, 5) and a symbol
    // at (100, 50) give (95, 45).
    const CDoublePoint offset(s->m_ptOrigin.x - origin.x, s->m_ptOrigin.y - origin.y);
    // The copies are collected before any is added, because the commit has to come with the last
    // one and entities that cannot be duplicated drop out. The definition's own entities stay
    // unchanged.
    std::vector<CEntity*> copies;
    for (POSITION pos = def->GetHeadPosition(); pos;) {
        const CEntity* e = def->GetNext(pos);
        CEntity* copy = e != nullptr ? e->Duplicate() : nullptr;
        if (copy == nullptr) {
            continue;
        }
        // The angle is turned from degrees into radians here: 90 becomes about 1.5708.
        copy->Processing(offset, s->m_ptOrigin, s->m_dScale * 10.0, s->m_dAngle * 0.017453292);
        copies.push_back(copy);
    }
    POSITION first = nullptr;
    POSITION last = nullptr;
    for (size_t i = 0; i < copies.size(); ++i) {
        // The step is committed with the last copy.
        POSITION at = AddEntity(page, copies[i], i + 1 == copies.size(), TRUE);
        if (first == nullptr) {
            first = at;
        }
        last = at;
    }
    // With no copies nothing was added or committed, and first and last are both null; the result
    // is still TRUE.
    if (redraw && !copies.empty()) {
        DrawPageViewsFrom(page, first, last);
    }
    return TRUE;
}

void CLentraxDoc::RedrawLibrarySymbol(const CString& symbolPath, int symbolNumber, BOOL draw)
{
    const CString name = FileTitle(symbolPath);
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        auto* v = dynamic_cast<CPageView*>(GetNextView(pos));
        if (v == nullptr) {
            continue;
        }
        // The page may name its library with folder or extension.
        CDataContainer* c = GetPageData(v->GetViewPageNo());
        if (c == nullptr || FileTitle(c->m_PageInfo.m_strSymbolLibrary).CompareNoCase(name) != 0) {
            continue;
        }
        // Mode 10 is the one the removal code uses to erase an entity, and -1 the one used to draw
        // entities that return.
        ForEachSymbol(c->m_pList, [&](CSymbol* s) {
            if (s->m_nSymNo == symbolNumber) {
                v->DrawViewEntity(s, draw ? -1 : 10);
            }
        });
    }
}

BOOL CLentraxDoc::ForgetAddedEntity(CEntity* e)
{
    // The entity may be in the unfinished undo record of any page, so all are searched, and the
    // first that lists it as added lets it go.
    for (auto& [page, record] : m_PendingUndo) {
        if (record != nullptr && record->FindAdded(e) != nullptr) {
            return record->RemoveAdded(e);
        }
    }
    return FALSE;
}

void CLentraxDoc::ShowConnectionPoints(int page, CObList* list)
{
    // The view gets the address of the list, not a copy. Without a list of the caller's, the
    // document's own points are shown; these must not be deleted before the view has handled the
    // message, which is why StepPage sends it first and calls DeleteConnectionPoints after.
    CObList* points = list != nullptr ? list : &m_ConnectPoints;
    SendToPageViews(page, 33000, reinterpret_cast<WPARAM>(points), 0);
}

void CLentraxDoc::DeleteConnectionPoints()
{
    // The document owns these points. Each is taken off the list before it is deleted, so the list
    // never holds a freed pointer.
    while (!m_ConnectPoints.IsEmpty()) {
        delete static_cast<CSymConnect*>(m_ConnectPoints.RemoveHead());
    }
}

// ---- wire pieces between symbols ----

CObList* CLentraxDoc::CollectHorzConnections(int page, double y, double x1, BOOL startFlag, double x2,
                                             BOOL endFlag, int* endInSymbol, int, int, CObList* optionAreas)
{
    CDataContainer* c = GetPageData(page);
    if (c == nullptr) {
        return nullptr;
    }
    const CEntityList* list = IsDrawingSecondList() ? c->m_pOriginalList : c->m_pList;
    CEntityList empty;
    return SplitRowAtSymbols(list != nullptr ? list : &empty, &m_ConnectPoints, y, x1, startFlag, x2, endFlag,
                             endInSymbol, &c->m_PageInfo, optionAreas, m_pOptionMap);
}

CObList* CLentraxDoc::CollectVertConnections(int page, double x, double y1, BOOL startFlag, double y2,
                                             BOOL endFlag, int* endInSymbol, int, int, int, int)
{
    CDataContainer* c = GetPageData(page);
    if (c == nullptr) {
        return nullptr;
    }
    CEntityList empty;
    return SplitColumnAtSymbols(c->m_pList != nullptr ? c->m_pList : &empty, &m_ConnectPoints, x, y1, startFlag,
                                y2, endFlag, endInSymbol);
}

CObList* CLentraxDoc::CollectHorzConnectionsInList(CEntityList* list, double y, double x1, BOOL startFlag,
                                                   double x2, BOOL endFlag, int* endInSymbol)
{
    if (list == nullptr || list->IsEmpty()) {
        return nullptr;
    }
    // With no page at hand, the page settings, option areas and option map are passed as null. An
    // empty list gives null rather than an uncut wire.
    return SplitRowAtSymbols(list, &m_ConnectPoints, y, x1, startFlag, x2, endFlag, endInSymbol, nullptr, nullptr,
                             nullptr);
}

CObList* CLentraxDoc::CollectVertConnectionsInList(CEntityList* list, double x, double y1, BOOL startFlag,
                                                   double y2, BOOL endFlag, int* endInSymbol)
{
    if (list == nullptr || list->IsEmpty()) {
        return nullptr;
    }
    return SplitColumnAtSymbols(list, &m_ConnectPoints, x, y1, startFlag, y2, endFlag, endInSymbol);
}

// ---- more operations on the views of a page ----

void CLentraxDoc::SetPageNumber(int page, int newNumber)
{
    // The data takes the new number first, and the views are then matched by the old one they
    // still carry. For an unknown page no view is touched.
    if (CDataContainer* c = GetPageData(page)) {
        c->m_nPageNo = newNumber;
    } else {
        return;
    }
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        auto* v = dynamic_cast<CPageView*>(GetNextView(pos));
        if (v != nullptr && v->GetViewPageNo() == page) {
            v->SetViewPageNo(newNumber);
            v->RefreshViewCaption();
        }
    }
}

void CLentraxDoc::UpdatePageTitles(int page)
{
    // In documents of kind 3 and 7 the captions of all page views are refreshed, whatever page was
    // given.
    const bool every = m_nDocKind == 3 || m_nDocKind == 7;
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        auto* v = dynamic_cast<CPageView*>(GetNextView(pos));
        if (v != nullptr && (every || v->GetViewPageNo() == page)) {
            v->RefreshViewCaption();
        }
    }
}

BOOL CLentraxDoc::SendEntityDrawToViews(int page, CEntity* e)
{
    if (e == nullptr) {
        return FALSE;
    }
    CDataContainer* c = GetPageData(page);
    if (c != nullptr && c->m_pList != nullptr && !c->m_pList->IsEmpty()) {
        SendToPageViews(page, 0x815D, reinterpret_cast<WPARAM>(e), 0);
    }
    return TRUE;
}

BOOL CLentraxDoc::InvalidateEntitiesInViews(int page, CEntityList* list)
{
    if (list == nullptr || list->IsEmpty()) {
        return TRUE;
    }
    // The extent is worked out once, before the walk, and serves every view of the page.
    const CDoubleRect area = EntityListExtent(*list);
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        auto* v = dynamic_cast<CPageView*>(GetNextView(pos));
        if (v != nullptr && v->GetViewPageNo() == page) {
            v->InvalidateViewArea(area);
        }
    }
    return TRUE;
}

void CLentraxDoc::SendCommandToPageViews(int page, int commandId, BOOL post)
{
    // Kind 3 sends the command to all page views; kind 7, unlike for the captions, gets no such
    // treatment.
    const bool every = m_nDocKind == 3;
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        auto* v = dynamic_cast<CPageView*>(GetNextView(pos));
        if (v == nullptr || (!every && v->GetViewPageNo() != page)) {
            continue;
        }
        // A posted command runs later from the message queue, a sent one before this call returns,
        // so use post when the command must not run in the middle of the caller's work.
        if (post) {
            v->PostViewMessage(WM_COMMAND, static_cast<WPARAM>(commandId), 0);
        } else {
            v->SendViewMessage(WM_COMMAND, static_cast<WPARAM>(commandId), 0);
        }
    }
}
