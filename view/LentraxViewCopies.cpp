// Transformed copies of entities onto the view's page, extents of entity
// lists, the hand-over of entities to the paste command, the order of the
// page list, and the location mark and the visibility questions around it.

#include "view/LentraxView.h"
#include "view/ViewHost.h"

#include "outside/entcore/EntitySerial.h"

#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "commands/PDSelect.h"
#include "common/AttributeCodes.h"
#include "common/EntityCopy.h"
#include "common/FrameTextLayout.h"
#include "common/LadderRows.h"
#include "common/MarkText.h"
#include "common/NumberText.h"
#include "common/OptionMap.h"
#include "common/PageGrid.h"
#include "common/SymConnect.h"
#include "common/SymbolServices.h"
#include "common/TrailingNumber.h"
#include "common/WorldLineRenderer.h"
#include "document/LentraxDoc.h"
#include "fileformats/kvfile/SymHeader.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/PcTable.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/afx/MDIFrameWnd.h"
#include "platform/afx/WinApp.h"
#include "platform/gdi/Rgn.h"
#include "platform/win/ClientDC.h"
#include "render/EntityRenderer.h"
#include "settings/ProgramSettings.h"
#include "view/ViewChangeMessages.h"
#include "view/ViewClipboard.h"
#include "view/ViewDialogHost.h"
#include "view/ViewMessages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

namespace {

// Anything that is not a line is cast to a move pen without a check, so callers must first test
// the type or call HasPoint. The result is a reference into the entity: assigning to it moves the
// point itself.
CDoublePoint& PointOf(CEntity* e)
{
    if (e->m_nType == ENTITY_LINE)
        return static_cast<CLine*>(e)->m_Point;
    return static_cast<CMovePen*>(e)->m_Point;
}

// Accepts null, so it can be asked directly about previousCopy, which is null at the start of a
// run and after a copy the document refused.
bool HasPoint(const CEntity* e)
{
    return e != nullptr && (e->m_nType == ENTITY_LINE || e->m_nType == ENTITY_MOVEPEN);
}

// Connection points cut lines: the view repaints where they run.
class ViewLineRepainter : public IWorldLineRenderer {
public:
    explicit ViewLineRepainter(CLentraxView* view) : m_view(view) {}
    void DrawWorldLine(const CDoublePoint& a, const CDoublePoint& b, int) override
    {
        // Nothing is drawn here; the box spanned by the two ends is invalidated and the next paint
        // draws the line with its cuts. The third argument has no use for that.
        m_view->InvalidateViewArea(CDoubleRect(a, b));
    }

private:
    CLentraxView* m_view;
};

} // namespace

// ---- transformed copies ----

POSITION CLentraxView::AddTransformedCopies(CObList* list, CDoublePoint* offsetIn, CDoublePoint* baseIn,
                                            double scale, double angle, CDoubleLine* mirrorIn, int mirrorFlag,
                                            int duplicate, int commitLast, int noDraw, CEntity* symbolIn,
                                            int stretch, double cut, CDoubleLine* splitLine, CEntity* onlyThis,
                                            int countStep, int anchorFirst, const double* anchor)
{
    // Works in passes over the list: fix the offset, record where symbol connections will land,
    // then copy, adjust, transform and hand over each entity in list order. With duplicate 0 the
    // entities of the list are transformed in place, nothing is sent to the document and the
    // result is null.
    if (list == nullptr)
        return nullptr;
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr || m_pPage->m_pList == nullptr)
        return nullptr;
    CClientDC dcHolder(this);
    // Without a window the transform still runs, with a null device context passed on to
    // Processing.
    CDC* dc = GetSafeHwnd() != nullptr ? &dcHolder : nullptr;
    if (dc != nullptr)
        OnPrepareDC(dc);
    CDoublePoint offset = offsetIn != nullptr ? *offsetIn : CDoublePoint();
    const CDoublePoint base = baseIn != nullptr ? *baseIn : CDoublePoint();
    const CDoubleLine mirror = mirrorIn != nullptr ? *mirrorIn : CDoubleLine();
    const int keepStyle = TheProgramSettings().config.measkeepstyle;
    const BOOL expanded = doc->m_nVersion == 9 || doc->m_nVersion == 10;
    // A stretch runs along one axis: an offset without a y part makes it horizontal, with the cut
    // as an x value; otherwise the cut is a y value.
    const bool horizontal = stretch != 0 && offset.y == 0.0;
    auto* symbol = symbolIn != nullptr && symbolIn->m_nType == ENTITY_SYMBOL ? static_cast<CSymbol*>(symbolIn)
                                                                             : nullptr;
    const CString library = m_pPage->m_PageInfo.m_strSymbolLibrary;

    // The anchor moves the whole list: worked out before the symbols'
    // connections are recorded, so that they are recorded where the
    // symbols land.
    if (anchorFirst && anchor != nullptr && onlyThis == nullptr) {
        // A trial copy of the first usable entity is transformed with the offset as given, to
        // learn where its default point lands. Only that entity decides, hence the break after it;
        // the trial copy is deleted and never reaches the document.
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            auto* s = static_cast<CEntity*>(list->GetNext(pos));
            if (s == nullptr || (symbol != nullptr && s->m_nType == ENTITY_CONTPOINT))
                continue;
            CEntity* d = s->Duplicate();
            if (d != nullptr) {
                d->Processing(offset, base, scale, angle, mirror, mirrorFlag, dc, keepStyle);
                const CDoublePoint q = d->GetDefaultPoint();
                delete d;
                const double f = scale != 0.0 ? scale : 1.0;
                // The remaining distance is divided by the scale before it joins the offset. With
                // scale 2, an anchor x of 100 and a trial point at 80, offset.x grows by 10, not
                // 20. A scale of 0 is taken as 1 to avoid the division by zero.
                offset = CDoublePoint(offset.x + (anchor[0] - q.x) / f, offset.y + (anchor[1] - q.y) / f);
            }
            break;
        }
        // The caller's offset is overwritten too, so it holds the corrected value once the call
        // returns.
        if (offsetIn != nullptr)
            *offsetIn = offset;
    }

    // The symbols' connection points at their new places.
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* s = static_cast<CEntity*>(list->GetNext(pos));
        if (s == nullptr || s->m_nType != ENTITY_SYMBOL)
            continue;
        // Trial copies again: the real copies do not exist yet, but the document needs their
        // connection points beforehand. Each point is copied into a new CSymConnect, because the
        // trial symbol that holds the original is deleted at the end of the round.
        CEntity* d = s->Duplicate();
        if (d == nullptr)
            continue;
        d->Processing(offset, base, scale, angle, mirror, mirrorFlag, dc, keepStyle);
        auto* moved = static_cast<CSymbol*>(d);
        if (doc->ReconnectSymbol(m_pPage, moved)) {
            for (POSITION cp = moved->m_ConnectList.GetHeadPosition(); cp;)
                doc->m_ConnectPoints.AddTail(
                    new CSymConnect(static_cast<CSymConnect*>(moved->m_ConnectList.GetNext(cp))->m_Point));
        }
        delete d;
    }

    // Compared exactly, with three quarters of a turn written as 4.71238898. The result is 1 for a
    // quarter or three-quarter turn, 2 for a half turn and 0 for other angles, which switches off
    // the axis correction further down.
    const int rightAngle = angle == 1.5707963267948966 || angle == 4.71238898 ? 1
                           : angle == 3.141592653589793                     ? 2
                                                                            : 0;
    CEntity* previousCopy = nullptr;      // the copy made for the entity before
    CEntity* previousSource = nullptr;    // a move pen or line met just before (right angles)
    CDoublePoint previousSourcePoint;
    POSITION first = nullptr;
    int addedCount = 0;
    bool optionChanged = false;
    bool failed = false;
    m_pLastTransformedCopy = nullptr;

    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* s = static_cast<CEntity*>(list->GetNext(pos));
        // GetNext has already moved pos on, so null here means that s is the final entry of the
        // list.
        const bool last = pos == nullptr;
        if (s == nullptr || (symbol != nullptr && s->m_nType == ENTITY_CONTPOINT))
            continue;
        // Set on the source before it is duplicated: the parts of a symbol taken apart come out
        // ungrouped.
        if (symbol != nullptr)
            s->m_nGroup = 0;
        // Without duplication c and s are the same object. That is why the branches that drop an
        // entity delete c only when it differs from s; otherwise they would destroy the caller's
        // entity.
        CEntity* c = duplicate ? s->Duplicate() : s;
        if (c == nullptr) {
            // Ends the loop but not the method: the closing steps below still run for the copies
            // already added, and only then is null returned.
            failed = true;
            break;
        }
        // An expanded drawing's symbol carries its definition.
        if (expanded && duplicate && c->m_nType == ENTITY_SYMBOL && !static_cast<CSymbol*>(c)->m_bOwn) {
            auto* cs = static_cast<CSymbol*>(c);
            // The definition comes from the page's symbol library. If it can't be found, the copy
            // stays without one and is still added. The cached entities are duplicated into the
            // symbol's list, so the cache entry itself is not shared with the drawing.
            KvCachedSymbol entry;
            if (KvSymbolServices().FindOrLoadSymbol(library, cs->m_nSymNo, entry) && entry.entities != nullptr) {
                cs->m_bOwn = 1;
                cs->m_bOwn2 = 1;
                if (cs->m_pOwnList == nullptr)
                    cs->m_pOwnList = new CEntityList(10);
                DuplicateEntitiesToList(entry.entities, cs->m_pOwnList);
                if (entry.header232 != nullptr)
                    std::memcpy(cs->m_OwnHeader, entry.header232, sizeof cs->m_OwnHeader);
                cs->m_strLibName = library;
            }
        }
        // Texts, the countable attribute texts of symbols and arrow labels.
        if (duplicate && countStep != 0)
            StepEntityNumbers(c, countStep);

        // Stretch: points on the near side are taken back by the offset, so
        // that the transform leaves them where they were.
        if (duplicate && stretch) {
            auto near = [&](const CDoublePoint& p) { return horizontal ? p.x < cut : p.y > cut; };
            if (c->m_nType == ENTITY_LINE && previousCopy != nullptr) {
                if (HasPoint(previousCopy) && near(PointOf(previousCopy)))
                    PointOf(previousCopy) -= offset;
                if (near(PointOf(c)))
                    PointOf(c) -= offset;
            } else if (c->m_nType == ENTITY_OR) {
                auto* orb = static_cast<COR*>(c);
                // Handles at least two and at most four points: a count of 1 gives 2, a count of 6
                // gives 4. Example for a horizontal stretch with cut 10 and offset 5, unscaled and
                // unturned: x 8 is set to 3 and the transform brings it back to 8, while x 12 ends
                // at 17.
                for (int i = 0; i < 4 && i < std::max<int>(orb->m_nCount, 2); ++i)
                    if (near(orb->m_Points[i]))
                        orb->m_Points[i] -= offset;
            } else if (c->m_nType == ENTITY_ELECLINE) {
                auto* el = static_cast<CElecLine*>(c);
                CDoublePoint& a = el->m_ptStart;
                CDoublePoint& b = el->m_ptEnd;
                // Only a line that crosses the cut has its near end taken back, which lengthens or
                // shortens it. With both ends on the same side neither test holds and the line
                // moves as a whole. An end exactly on the cut counts as the far side.
                if (horizontal) {
                    if (a.x < cut && cut <= b.x)
                        a -= offset;
                    else if (b.x < cut && cut <= a.x)
                        b -= offset;
                } else {
                    if (a.y > cut && cut >= b.y)
                        a -= offset;
                    else if (b.y > cut && cut >= a.y)
                        b -= offset;
                }
            }
        }
        // A line stores only its end point and takes its start from the entity before it, so the
        // copy must be linked to the preceding copy, not to the source's predecessor. This makes
        // the order of the list significant.
        if (duplicate && c->m_nType == ENTITY_LINE)
            static_cast<CLine*>(c)->m_pStart = previousCopy;

        // A symbol's figure taken apart: its attribute texts get the values.
        if (symbol != nullptr && c->m_nType == ENTITY_TEXT) {
            auto* t = static_cast<CText*>(c);
            const CString code = t->m_Text;
            CString value;
            // The text in the figure serves as the attribute's code. A known code is replaced by
            // the symbol's value; a known code with an empty value drops the text altogether.
            if (symbol->GetAttText(code, value) != nullptr) {
                if (value.IsEmpty()) {
                    if (c != s)
                        delete c;
                    continue;
                }
                // Removes only the first occurrence of the prefix character, wherever it stands in
                // the value, and only for device codes while the drawing's prefix switch is on.
                if (IsDeviceAttributeCode(code) && doc->m_ZbnHeader.plcPrefixSwitch != 0) {
                    const int at = value.Find(static_cast<wchar_t>(doc->m_ZbnHeader.plcPrefixChar));
                    if (at >= 0)
                        value.Delete(at, 1);
                }
                CStringEx text(value);
                if (CPcTable::GetType(doc->m_ZbnHeader.plcType) == 34 && TheProgramSettings().pc.abslf) {
                    // The slash has to become a caret before ConvertLfCode is called, since the
                    // conversion works on the text as it stands then.
                    text.Replace(L"/", L"^");
                    text.ConvertLfCode(1, nullptr);
                }
                t->SetText(text);
                // The layout is done again because the value generally differs in length from the
                // code it replaced.
                LayoutAreaText(*t);
            } else if (IsSpecialMarkText(code)) {
                if (c != s)
                    delete c;
                continue;
            }
        }

        bool transformed = false;
        // With onlyThis set, the other entities are still copied and added, but at their old
        // places. The one transformed copy is remembered in m_pLastTransformedCopy for use after
        // the call.
        if (onlyThis == nullptr) {
            c->Processing(offset, base, scale, angle, mirror, mirrorFlag, dc, keepStyle);
            transformed = true;
        } else if (s == onlyThis) {
            c->Processing(offset, base, scale, angle, mirror, mirrorFlag, dc, keepStyle);
            m_pLastTransformedCopy = c;
            transformed = true;
        }

        // A quarter or half turn keeps axis-parallel segments exactly so.
        if (transformed && rightAngle != 0 && previousSource != nullptr && s->m_nType == ENTITY_LINE &&
            HasPoint(previousCopy)) {
            // Rounding in the rotation can leave the two ends of an axis-parallel segment minutely
            // apart, so the shared coordinate is copied from the previous copy. The test uses the
            // source points, where the equality is still exact.
            const CDoublePoint sp = PointOf(s);
            CDoublePoint& cp = PointOf(c);
            const CDoublePoint pp = PointOf(previousCopy);
            // A quarter turn swaps the axes: a source segment from (5,0) to (5,8) has equal x and
            // becomes horizontal, so the copy takes over y. After a half turn it is still vertical
            // and takes over x.
            if (rightAngle == 1) {
                if (previousSourcePoint.x == sp.x)
                    cp.y = pp.y;
                else if (previousSourcePoint.y == sp.y)
                    cp.x = pp.x;
            } else {
                if (previousSourcePoint.x == sp.x)
                    cp.x = pp.x;
                else if (previousSourcePoint.y == sp.y)
                    cp.y = pp.y;
            }
        }

        if (duplicate && c->m_nType == ENTITY_OPTION) {
            auto* o = static_cast<COption*>(c);
            if (!o->m_bStored) {
                if (doc->m_pOptionMap == nullptr)
                    doc->m_pOptionMap = new CMapStringToOb;
                // A nonzero result marks the option table as changed. The flag is only collected
                // here, so that the options command goes out once after the loop and not once per
                // option.
                if (SetOptionMapEntry(doc->m_pOptionMap, o->m_strName, o->m_strValue1, o->m_strValue2,
                                      o->m_nOptionNo) != 0)
                    optionChanged = true;
            }
        }

        if (duplicate) {
            // The copied segment split at the base point.
            if (splitLine != nullptr && c->m_nType == ENTITY_LINE && previousCopy != nullptr &&
                previousCopy->m_nType == ENTITY_MOVEPEN &&
                PointOf(previousCopy).IsSame(splitLine->m_ptStart, 1e-10) &&
                PointOf(c).IsSame(splitLine->m_ptEnd, 1e-10)) {
                CEntity* a = c->Duplicate();
                CEntity* b = previousCopy->Duplicate();
                if (a != nullptr && b != nullptr) {
                    PointOf(a) = base;
                    // CountSelection counts one group or cable for every entity with m_nGroup 3.
                    // The first piece and the new pen are therefore lowered to 2, so that only c
                    // keeps the 3 and the split does not raise the count.
                    if (a->m_nGroup == 3)
                        a->m_nGroup = 2;
                    PointOf(b) = base;
                    b->m_nGroup = a->m_nGroup;
                    static_cast<CLine*>(a)->m_pStart = previousCopy;
                    // The result of the message is the position in the page list, or null if the
                    // entity was refused. The low word asks for the undo step to be closed, the
                    // high word suppresses drawing; the pieces never close the step, as c still
                    // follows.
                    auto pa = reinterpret_cast<POSITION>(
                        SendMessage(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(a), MAKELPARAM(0, noDraw ? 1 : 0)));
                    if (pa == nullptr)
                        delete a;
                    else if (first == nullptr)
                        first = pa;
                    auto pb = reinterpret_cast<POSITION>(
                        SendMessage(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(b), MAKELPARAM(0, noDraw ? 1 : 0)));
                    if (pb == nullptr)
                        delete b;
                    else
                        addedCount += pa != nullptr ? 2 : 1;
                    static_cast<CLine*>(c)->m_pStart = b;
                } else {
                    delete a;
                    delete b;
                }
            }
            const int commit = commitLast && last ? 1 : 0;
            auto p = reinterpret_cast<POSITION>(
                SendMessage(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(c), MAKELPARAM(commit, noDraw ? 1 : 0)));
            if (p == nullptr) {
                // The document took nothing: the copy is still ours.
                if (m_pLastTransformedCopy == c)
                    m_pLastTransformedCopy = nullptr;
                delete c;
                // previousCopy is taken from c at the end of the round; null keeps the next line
                // from being linked to the deleted copy.
                c = nullptr;
            } else {
                ++addedCount;
                if (first == nullptr)
                    first = p;
            }
        }

        if (rightAngle != 0) {
            // Only a pen or line directly before a line can be its start. Any other entity between
            // them clears the source, so the axis correction is skipped for the line that follows.
            if (s->m_nType == ENTITY_MOVEPEN || s->m_nType == ENTITY_LINE) {
                previousSource = s;
                previousSourcePoint = PointOf(s);
            } else {
                previousSource = nullptr;
            }
        }
        previousCopy = c;
    }

    // A failed duplicate: what was added so far stays as one closed step.
    if (failed && addedCount > 0 && commitLast)
        SendMessage(WM_COMMAND, ID_VIEW_COMMIT_UNDO, 0);

    if (first != nullptr) {
        // Holds borrowed pointers to the connection points owned by the symbols; they must not be
        // deleted here, and the list is used up before this block ends.
        CObList points;
        // Runs from the first added entity to the end of the page list. The added symbols are
        // connected again, now as members of the page, and the lines through their points are
        // repainted to show the cuts.
        for (POSITION pos = first; pos;) {
            CEntity* e = m_pPage->m_pList->GetNext(pos);
            if (e == nullptr || e->m_nType != ENTITY_SYMBOL)
                continue;
            auto* sym = static_cast<CSymbol*>(e);
            doc->ReconnectSymbol(m_pPage, sym);
            for (POSITION cp = sym->m_ConnectList.GetHeadPosition(); cp;)
                points.AddTail(sym->m_ConnectList.GetNext(cp));
        }
        if (!points.IsEmpty() && GetSafeHwnd() != nullptr) {
            ViewLineRepainter repaint(this);
            MarkLinesThroughPoints(&repaint, m_pPage->m_pList, &points);
        }
        doc->ShowConnectionPoints(m_nPage, nullptr);
    }
    // Clears the points recorded before the loop. The failure path comes through here as well, so
    // they do not stay behind for a later call.
    doc->DeleteConnectionPoints();
    if (optionChanged && GetSafeHwnd() != nullptr)
        SendMessage(WM_COMMAND, ID_VIEW_OPTIONS_CHANGED, 0);
    // Null therefore does not prove that the page is unchanged: after a failed duplicate the
    // earlier copies remain.
    return failed ? nullptr : first;
}

// ---- extents ----

CDoubleRect CLentraxView::GetEntitiesExtent(CObList* list)
{
    // Joins the areas of the entities in world coordinates. Symbols are measured by the frame in
    // their library header, others by GetArea. An empty list, or one where nothing can be
    // measured, gives the default rectangle.
    CDoubleRect result;
    if (list == nullptr || list->IsEmpty() || m_pPage == nullptr)
        return result;
    CClientDC dcHolder(this);
    CDC* dc = GetSafeHwnd() != nullptr ? &dcHolder : nullptr;
    if (dc != nullptr)
        OnPrepareDC(dc);
    bool any = false;
    CEntity* before = nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(list->GetNext(pos));
        if (e == nullptr)
            continue;
        CDoubleRect area;
        if (e->m_nType == ENTITY_SYMBOL) {
            auto* s = static_cast<CSymbol*>(e);
            KvCachedSymbol entry;
            if (!KvSymbolServices().FindOrLoadSymbol(m_pPage->m_PageInfo.m_strSymbolLibrary, s->m_nSymNo, entry) ||
                entry.header232 == nullptr) {
                before = e;
                continue;
            }
            SymHeader header{};
            CSymHeaderImage::Read(entry.header232, header);
            const double* v = header.symbolValues;
            // A value of -1 in this place means that the header has no frame. The symbol adds
            // nothing to the extent but is still remembered as the entity before.
            if (v[2] == -1.0) {
                before = e;
                continue;
            }
            const CDoublePoint at = s->m_ptOrigin;
            // The frame is shifted so that its origin falls on the symbol's, then scaled about
            // that point. The stored scale is a tenth of the factor: 0.1 leaves the size alone,
            // 0.2 doubles it.
            CDoublePoint a(v[2] + at.x - v[0], v[3] + at.y - v[1]);
            CDoublePoint b(v[4] + at.x - v[0], v[5] + at.y - v[1]);
            a.Scaling(at, s->m_dScale * 10.0);
            b.Scaling(at, s->m_dScale * 10.0);
            area = CDoubleRect(a, b);
        } else {
            if (e->m_nType == ENTITY_LINE) {
                CEntity* start = static_cast<CLine*>(e)->m_pStart;
                // GetArea takes no start point, so a line's start is handed over through this
                // static pointer. A line without a linked start falls back to the entity before it
                // in the list.
                CEntity::SetMovePen(start != nullptr ? start : before);
            }
            area = e->GetArea(dc);
        }
        before = e;
        area.NormalizeRect();
        // An area that is just the point (0,0) counts as no area; joined in, it would pull the
        // extent to the world origin.
        if (area.x1 == area.x2 && area.y1 == area.y2 && area.x1 == 0.0 && area.y1 == 0.0)
            continue;
        // The first area replaces the result instead of being joined to it, or the default
        // rectangle would always be part of the extent.
        if (!any) {
            result = area;
            any = true;
        } else {
            result = CDoubleRect(std::min(result.x1, area.x1), std::min(result.y1, area.y1),
                                 std::max(result.x2, area.x2), std::max(result.y2, area.y2));
        }
    }
    // The pointer is shared by all entities; resetting it keeps it from outliving the entity it
    // points to.
    CEntity::SetMovePen(nullptr);
    return result;
}

void CLentraxView::InvalidateEntitiesExtent(CObList* list)
{
    if (GetSafeHwnd() == nullptr || list == nullptr || list->IsEmpty())
        return;
    CRect r = ScrolledRectToClient(WorldRectToDevice(GetEntitiesExtent(list)));
    // The conversion to device units can swap the edges, so they are put in order before the
    // margin of 10 pixels is added on each side.
    r.NormalizeRect();
    r.InflateRect(10, 10);
    InvalidateRect(&r, TRUE);
}

void CLentraxView::InvalidateImaginaryEntities(CObList* list)
{
    if (list == nullptr || GetSafeHwnd() == nullptr)
        return;
    CEntityRenderer renderer(this);
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(list->GetNext(pos));
        if (e != nullptr && e->IsImaginary())
            renderer.InvalidateAssistLine(e);
    }
}

void CLentraxView::CountSelection(int* ungrouped, int* groups, int* cables)
{
    // Groups are counted by their single member with m_nGroup 3, and m_bCable decides between the
    // two totals; values such as 1 and 2 count nowhere. Two loose entities plus a group marked 1,
    // 2, 3 give 2 and 1. Any of the output pointers may be null.
    int u = 0, g = 0, c = 0;
    if (CObList* selection = CPDFuncManager::GetSelectionList()) {
        for (POSITION pos = selection->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(selection->GetNext(pos));
            if (e == nullptr)
                continue;
            if (e->m_nGroup == 0)
                ++u;
            else if (e->m_nGroup == 3)
                ++(e->m_bCable ? c : g);
        }
    }
    if (ungrouped != nullptr)
        *ungrouped = u;
    if (groups != nullptr)
        *groups = g;
    if (cables != nullptr)
        *cables = c;
}

int CLentraxView::MoveEntityAfter(CEntity* entity, CEntity* after)
{
    // The result is 1 on every path, including those where nothing was moved, so it says nothing
    // about success.
    if (m_pPage == nullptr || m_pPage->m_pList == nullptr || entity == nullptr)
        return 1;
    CEntityList* list = m_pPage->m_pList;
    POSITION at = list->Find(entity);
    if (at == nullptr)
        return 1;
    list->RemoveAt(at);
    // If after is null, is the entity itself or is not on the page, the entity goes to the head of
    // the list. Removing it has invalidated its old position, so m_Pos is set anew.
    POSITION target = after != nullptr && after != entity ? list->Find(after) : nullptr;
    entity->m_Pos = target != nullptr ? list->InsertAfter(target, entity) : list->AddHead(entity);
    if (entity->m_nType == ENTITY_LINE) {
        auto* line = static_cast<CLine*>(entity);
        // A line starts at the entity before it, so both links follow the new neighbour; at the
        // head of the list they become null.
        line->m_posStart = target;
        line->m_pStart = target != nullptr ? list->GetAt(target) : nullptr;
    }
    return 1;
}

// ---- paste ----

void CLentraxView::BeginPaste(CObList* list, const CDoublePoint& base)
{
    KvViewClipboard& clip = TheViewClipboard();
    // The clipboard is emptied before the list is read, so the list passed in must not be the
    // clipboard's own. It receives duplicates, and the caller keeps its entities. The tool is
    // started last, when contents and base point are in place.
    KvEmptyViewClipboard();
    if (list != nullptr) {
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(list->GetNext(pos));
            if (CEntity* d = e != nullptr ? e->Duplicate() : nullptr)
                clip.list.AddTail(d);
        }
    }
    clip.basePoint = base;
    clip.savedBasePoint = base;
    CPDFuncManager::StartInterruptTool(this, m_pPage, 5, 0, 0, 0);
}

// ---- location mark ----

CEntity* CLentraxView::FindSymbolAt(const CDoublePoint& point) const
{
    if (m_pPage == nullptr || m_pPage->m_pList == nullptr)
        return nullptr;
    // The first symbol in page order whose first point matches within 1e-10 on both axes wins, so
    // symbols stacked on one point are not told apart.
    for (POSITION pos = m_pPage->m_pList->GetHeadPosition(); pos;) {
        CEntity* e = m_pPage->m_pList->GetNext(pos);
        if (e != nullptr && e->m_nType == ENTITY_SYMBOL && std::fabs(e->GetFirstPoint().x - point.x) < 1e-10 &&
            std::fabs(e->GetFirstPoint().y - point.y) < 1e-10)
            return e;
    }
    return nullptr;
}

namespace {

// A symbol's frame (values: origin, then two corners) placed at point and
// scaled about it.
CDoubleRect PlacedSymbolFrame(const double* v, const CDoublePoint& point, double scale)
{
    // Example: origin (10,10), corners (0,0) and (20,30), placed at (100,100) with scale 2.
    // Shifting gives (90,90) and (110,120); scaling about the point gives (80,80) and (120,140).
    CDoublePoint a(v[2] + point.x - v[0], v[3] + point.y - v[1]);
    CDoublePoint b(v[4] + point.x - v[0], v[5] + point.y - v[1]);
    a.Scaling(point, scale);
    b.Scaling(point, scale);
    CDoubleRect frame(a, b);
    frame.NormalizeRect();
    return frame;
}

}  // namespace

BOOL CLentraxView::PageSymbolFrame(int symbolNo, SymHeader& header) const
{
    // Needs a page, which the caller checks. FALSE covers both a symbol that can't be loaded and
    // one without a frame; in the second case the header has been filled all the same.
    KvCachedSymbol entry;
    if (!KvSymbolServices().FindOrLoadSymbol(m_pPage->m_PageInfo.m_strSymbolLibrary, static_cast<WORD>(symbolNo),
                                             entry) ||
        entry.header232 == nullptr)
        return FALSE;
    CSymHeaderImage::Read(entry.header232, header);
    return header.symbolValues[2] != -1.0 ? TRUE : FALSE;
}

int CLentraxView::GetSymbolWorldExtent(const CDoublePoint& point, int symbolNo, CDoubleRect& out) const
{
    if (m_pPage == nullptr)
        return 0;
    // The symbol found at the point supplies the scale, whatever its number; if none stands there,
    // the library frame is used at its own size. When 0 is returned, out has not been touched.
    auto* placed = static_cast<CSymbol*>(FindSymbolAt(point));
    const double scale = placed != nullptr ? placed->m_dScale * 10.0 : 1.0;
    // A symbol an expanded drawing carries with its own definition is
    // measured by that definition.
    if (placed != nullptr && placed->m_bOwn && IsExpandedKind()) {
        SymHeader own{};
        CSymHeaderImage::Read(placed->m_OwnHeader, own);
        if (own.symbolValues[2] != -1.0) {
            out = PlacedSymbolFrame(own.symbolValues, point, scale);
            return 1;
        }
    }
    SymHeader header{};
    if (!PageSymbolFrame(symbolNo, header))
        return 0;
    out = PlacedSymbolFrame(header.symbolValues, point, scale);
    return 1;
}

void CLentraxView::HideLocationMark(int erase)
{
    if (GetSafeHwnd() == nullptr)
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    // Serves both directions in spite of its name: ShowLocationMark calls it with 0 to draw, the
    // jump code with 1 to take the mark away.
    DrawLocationMark(&dc, erase);
}

void CLentraxView::ShowLocationMark(const CDoublePoint& point, int symbolNo)
{
    // The mark's state is set before drawing, because the drawing call is given only the device
    // context and the erase flag.
    m_bLocationMark = 1;
    m_nLocationMarkKind = symbolNo;
    m_locationMarkPoint = point;
    HideLocationMark(0);
}

int CLentraxView::IsLocationMarkVisible(const CDoublePoint& point, int symbolNo)
{
    CRect r;
    if (GetSafeHwnd() == nullptr || !GetLocationMarkRect(point, symbolNo, r))
        return 0;
    r = ScrolledRectToClient(r);
    CRect client;
    GetClientRect(&client);
    CRect both;
    both.IntersectRect(&r, &client);
    // The mark counts as visible only if its whole rectangle lies in the window: a cut-off mark
    // changes the intersection and gives 0, which makes the jump scroll.
    return both == r ? 1 : 0;
}

// ---- visibility ----

void CLentraxView::GetClientBottomLeft(CDoublePoint& out) const
{
    CRect client;
    GetClientRect(&client);
    const CPoint scroll = GetScrollPosition();
    // Device y grows downwards, so the lower edge is the scroll position plus the client height.
    // GetClientWorldRect starts from this corner and adds the world lengths of width and height.
    out = DeviceToWorld(CPoint(scroll.x, scroll.y + client.Height()));
}

void CLentraxView::GetClientWorldRect(CDoubleRect& out) const
{
    CDoublePoint bl;
    GetClientBottomLeft(bl);
    CRect client;
    GetClientRect(&client);
    out = CDoubleRect(bl.x, bl.y, bl.x + DeviceLengthToWorld(client.Width()),
                      bl.y + DeviceLengthToWorld(client.Height(), TRUE));
}

int CLentraxView::IsPointInClient(const CDoublePoint& point) const
{
    CRect client;
    GetClientRect(&client);
    // PtInRect leaves out the right and bottom edges, so a point exactly on them is reported as
    // outside.
    return client.PtInRect(ScrolledToClient(WorldToDevice(point))) ? 1 : 0;
}

// ---- jumps ----

void CLentraxView::JumpToLocation(const LocationHit* hit)
{
    if (hit == nullptr)
        return;
    JumpToLocationOn(hit->page, hit, TRUE);
}

// Command 33001 of the reference windows: the line selected in the
// frame's reference list (else its Search and Reference window).
void CLentraxView::OnJumpToListedReference()
{
    CLentraxDoc* doc = GetDocument();
    LocationHit hit;
    int page = 0;
    if (doc == nullptr || !ViewHost().GetSelectedReferencePlace(*doc, page, hit.point, hit.symbolNo))
        return;
    hit.page = static_cast<WORD>(page);
    JumpToLocation(&hit);
}

void CLentraxView::JumpToPageLocation(int page, const LocationHit* hit)
{
    JumpToLocationOn(page, hit, FALSE);
}

void CLentraxView::JumpToLocationOn(int page, const LocationHit* hit, BOOL tellFrame)
{
    if (hit == nullptr || page == 0)
        return;
    // The old mark goes first, before it is known whether the jump succeeds, and it is taken from
    // this view even if the target is another one.
    if (m_bLocationMark)
        HideLocationMark(1);
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CLentraxView* target = this;
    if (page != m_nPage) {
        target = dynamic_cast<CLentraxView*>(doc->FindPageView(page));
        if (target == nullptr) {
            // No window shows the page: the drawing opens it (the active
            // view moves there), then the mark is shown as below.
            if (doc->GetPathName().IsEmpty() || !ViewDialogHost().OpenDrawingAtPage(doc->GetPathName(), page))
                return;
            target = dynamic_cast<CLentraxView*>(doc->FindPageView(page));
            if (target == nullptr)
                return;
        }
        CFrameWnd* frame = target->GetParentFrame();
        // A minimised window has no usable client area, so it is restored before the visibility
        // test below.
        if (frame != nullptr && frame->IsIconic())
            frame->ShowWindow(SW_RESTORE);
        // If the mark already fits into the target window, that view is neither scrolled nor
        // zoomed; its frame is just brought to the front. Only jumps with tellFrame set report the
        // page to the main window.
        if (target->IsLocationMarkVisible(hit->point, hit->symbolNo)) {
            target->ShowLocationMark(hit->point, hit->symbolNo);
            if (auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()); main != nullptr && frame != nullptr)
                main->MDIActivate(frame);
            if (CWnd* main = AfxGetMainWnd(); main != nullptr && tellFrame)
                main->SendMessage(FM_ACTIVE_PAGE, reinterpret_cast<WPARAM>(target->m_pPage), target->m_nPage);
            return;
        }
    } else if (IsLocationMarkVisible(hit->point, hit->symbolNo)) {
        ShowLocationMark(hit->point, hit->symbolNo);
        return;
    }
    // The mark is out of sight. A place jump (JumpToPageLocation) runs the
    // drawing's own jump, which zooms while JUMP/EXPAND is on; the reference
    // windows' jumps move the view of that page to it at its scale.
    if (!tellFrame && ViewDialogHost().GoToPageLocation(*doc, target->m_nPage, hit->point, hit->symbolNo))
        return;
    if (target != this) {
        if (auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()); main != nullptr)
            if (CFrameWnd* frame = target->GetParentFrame())
                main->MDIActivate(frame);
    }
    target->ScrollToShowPoint(hit->point);
    target->ShowLocationMark(hit->point, hit->symbolNo);
}

int CLentraxView::ScrollToShowPoint(const CDoublePoint& point)
{
    const int paper = m_pPage != nullptr ? m_pPage->m_PageInfo.paperKind : -1;
    // Only paper kinds 0 and 2 with the fit-width setting use the computed window below. In other
    // cases a point already in the window leaves the view alone and gives 0; 1 says that a change
    // of view was requested.
    if (!(TheProgramSettings().disp.fitWidth && (paper == 0 || paper == 2))) {
        if (IsPointInClient(point)) {
            ReportVisibleArea();
            return 0;
        }
        SendMessage(WM_COMMAND, ID_VIEW_STANDARD_SCREEN, 0);
        return 1;
    }
    CRect client;
    GetClientRect(&client);
    // Guards the division for the width-to-height ratio.
    if (client.Height() <= 0)
        return 0;
    const double ratio = static_cast<double>(client.Width()) / client.Height();
    int paperSize[2] = {0, 0};
    GetPaperSize(paper, paperSize);
    const double W = paperSize[0];
    const double H = paperSize[1];
    // The window spans the paper's width, and h is the height that matches the client's
    // proportions. With paper 400 by 300 and a client of 800 by 400, h is 200.
    const double h = W / ratio;
    double top = H;
    // The window normally starts at the top of the paper. If the point would fall into its lowest
    // fifth or below, it is placed a fifth under the upper edge. With H 300 and h 200 the limit is
    // 140: y 200 keeps top at 300, y 50 sets it to 90.
    if (point.y < (H - h) + h / 5.0)
        top = point.y + h / 5.0;
    const CDoubleRect window(0.0, top - h, W + 10.0, top);
    ZoomToWorldRect(&window, FALSE, TRUE);
    return 1;
}

// ---- invalidation, layers, selection ----

void CLentraxView::InvalidatePolygon(POINT* points, int count)
{
    if (points == nullptr || count < 3 || GetSafeHwnd() == nullptr)
        return;
    const CPoint scroll = GetScrollPosition();
    for (int i = 0; i < count; ++i) {
        // The caller's array is changed in place, from scrolled to client coordinates. Passing the
        // same array again would subtract the scroll position twice.
        points[i].x -= scroll.x;
        points[i].y -= scroll.y;
    }
    CRgn region;
    if (region.CreatePolygonRgn(points, count, ALTERNATE))
        InvalidateRgn(&region, TRUE);
}

void CLentraxView::DrawLayer(int layer, int colour)
{
    if (GetSafeHwnd() == nullptr || m_pPage == nullptr)
        return;
    // Null when the page hides its format or has none; both uses below allow for that.
    CObList* format = !m_pPage->m_PageInfo.m_bFormatHidden && m_pFormat != nullptr ? m_pFormat->m_pList : nullptr;
    // What the layer covers, the format's entities with the page's, is
    // repainted as the page's sets now say: the paint leaves a hidden layer
    // out, so the erase is the paint's. A symbol is repainted whatever its
    // own layer: its members may lie on this one.
    const auto repaint = [&](CObList* list) {
        if (list == nullptr)
            return;
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(list->GetNext(pos));
            if (e != nullptr && (e->m_nLayer == layer || e->m_nType == ENTITY_SYMBOL))
                InvalidateViewArea(ShownArea(e), kGripReach + 1);
        }
    };
    repaint(m_pPage->m_pList);
    repaint(format);
    // With colour 10 the method stops at the invalidation and draws nothing itself.
    if (colour == 10)
        return;
    // A layer switched on is drawn at once as well, ahead of the paint.
    DrawOnWindowNow([&](CDC* dc, CEntityRenderer& renderer) {
        renderer.DrawLayerEntities(dc, m_pPage->m_pList, static_cast<unsigned>(layer), colour);
        if (format != nullptr)
            renderer.DrawLayerEntities(dc, format, static_cast<unsigned>(layer), colour);
    });
}

int CLentraxView::IsLayerDisplayed(int layer) const
{
    // The range test protects the bit array, which is indexed by the layer number; layers outside
    // 0 to 255 count as not displayed.
    if (m_pPage == nullptr || layer < 0 || layer >= 256)
        return 0;
    return IsBitSetInArray(m_pPage->m_PageInfo.m_dwLayerDisp, layer);
}

LRESULT CLentraxView::PaintSelection()
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    // No selection list gives 0 and an empty one 1. Otherwise the result is that of the last
    // entity's message alone; earlier results are overwritten.
    if (selection == nullptr)
        return 0;
    if (selection->IsEmpty())
        return 1;
    LRESULT result = 0;
    for (POSITION pos = selection->GetHeadPosition(); pos;)
        result = SendMessage(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(selection->GetNext(pos)), 0);
    return result;
}

CEntity* CLentraxView::LiveEditedSymbol()
{
    // The stored pointer may outlast its entity, and a new entity may get the same address. So the
    // serial number must still match, and the entity must still be in this page's list, before the
    // pointer is given out.
    if (m_pEditedSymbol == nullptr || m_nEditedSymbolSerial == 0 ||
        KvFindEntitySerial(m_pEditedSymbol) != m_nEditedSymbolSerial || m_pPage == nullptr ||
        m_pPage->m_pList == nullptr || m_pPage->m_pList->Find(m_pEditedSymbol) == nullptr)
        return nullptr;
    return m_pEditedSymbol;
}

void CLentraxView::SetEditedSymbol(CEntity* symbol)
{
    // Pointer and serial have to be set together, as LiveEditedSymbol compares them; serial 0
    // stands for no symbol.
    m_pEditedSymbol = symbol;
    m_nEditedSymbolSerial = symbol != nullptr ? KvEntitySerial(symbol) : 0;
}

void CLentraxView::EndEditedSymbolMark()
{
    // The symbol is fetched before the mark is cleared, since afterwards LiveEditedSymbol would
    // return null. The mark is cleared even if the symbol is gone.
    CEntity* symbol = LiveEditedSymbol();
    SetEditedSymbol(nullptr);
    if (symbol == nullptr)
        return;
    const int type = CPDFuncManager::GetInterruptType();
    const bool selecting = CPDFuncManager::GetFuncType() == 0 || type == 1;
    // With a selection in the select tool, cancelling the tool takes care of the symbol as well.
    // Otherwise its select state is reset by hand and it is redrawn at once, with m_bRedraw raised
    // only for that one drawing.
    if (selecting && CPDFuncManager::HasSelection()) {
        CPDFuncManager::Cancel();
    } else {
        symbol->m_nSelect = 0;
        symbol->m_bRedraw = 1;
        DrawEntityNow(symbol, static_cast<COLORREF>(-1));
        symbol->m_bRedraw = 0;
    }
}
