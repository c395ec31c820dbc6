// The select command: picking, grips, the grip context row, the selection
// summary and the queries answered from it.

#include "commands/PDSelect.h"

#include <cmath>
#include <unordered_set>

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "commands/RubberBand.h"
#include "commands/SelectMessages.h"
#include "document/DataContainer.h"
#include "document/SymbolDefinitions.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/entcore/WofP.h"
#include "platform/win/WinApi.h"
#include "render/EntitySearch.h"
#include "settings/ProgramSettings.h"
#include "settings/SelectionFilter.h"

#include <vector>

// Turns picked points and select-all requests into the selection of a page and answers questions
// about that selection. A point goes to the running edit drag if there is one; otherwise it is
// tried as a grip, then as a pick on an entity, and on an empty spot it opens a two-corner band.
// Hits pass through AddHits, which keeps each entity's m_nSelect flag in step with the selection
// list, and then through FinishSelectionChange, which rebuilds m_summary. Grip contexts and the
// copy query read that summary, so it must be rebuilt after every change of the list.
SelectSharedState& TheSelectSharedState()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and all callers share one set of values.
    static SelectSharedState state;
    return state;
}

namespace selectpick {

// The high bit of GetKeyState means the key is down; the low bit is only the toggle state and is
// masked off. The state belongs to the message being handled, not to the present instant.
bool KeyHeld(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

// Client pixels and world points through the view's transform; without one
// the client point is the world point with y turned.
CDoublePoint ClientToWorld(const WofP* w, CPoint p)
{
    if (w == nullptr || w->vx == 0 || w->vy == 0) {
        return CDoublePoint(p.x, -p.y);
    }
    // Worked in x: with left 0, right 2000, w->vx 1000 and w->sx 50, the scale is 2 and client x
    // 100 becomes (100 + 50) * 2 = 300. World y is taken downward from top because client y grows
    // downward.
    const double sx = (w->right - w->left) / w->vx;
    const double sy = (w->top - w->bottom) / w->vy;
    return CDoublePoint(w->left + (p.x + w->sx) * sx, w->top - (p.y + w->sy) * sy);
}

CPoint WorldToClient(const WofP* w, const CDoublePoint& p)
{
    // Here the world extents are the divisors, so these are tested instead of the pair
    // ClientToWorld tests.
    if (w == nullptr || w->right == w->left || w->top == w->bottom) {
        return CPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(-p.y)));
    }
    const double sx = w->vx / (w->right - w->left);
    const double sy = w->vy / (w->top - w->bottom);
    // Undoes ClientToWorld: with the numbers given there, world x 300 scales to 150 and, less 50,
    // gives client x 100 again. Rounding to whole pixels means a round trip can shift a world
    // point by a fraction of a pixel.
    return CPoint(static_cast<int>(std::lround((p.x - w->left) * sx)) - w->sx,
                  static_cast<int>(std::lround((w->top - p.y) * sy)) - w->sy);
}

// Uses the horizontal scale alone, so one tolerance serves both directions.
double PixelsToWorld(const WofP* w, int pixels)
{
    if (w == nullptr || w->vx == 0) {
        return pixels;
    }
    return pixels * (w->right - w->left) / w->vx;
}

unsigned ElementFilter()
{
    // Text-only picking replaces the user's search filter entirely; the two are not combined.
    if (IsStringOnlyFilter()) {
        return kSelectTextsOnlyFilter;
    }
    return static_cast<unsigned>(TheProgramSettings().search.filter);
}

// Direction of a dimension for the one-direction test; false for a type
// that has none.
bool DimensionDirection(const CMeasurement& m, double& dir)
{
    // Kinds 1 and 2 have a fixed direction whatever their points are. Kind 0 takes it from its
    // first point to its second and so needs two points. On false, dir is left untouched.
    switch (m.m_nKind) {
    case 0:
        if (m.m_pPoints == nullptr || m.m_nPointCount < 2) {
            return false;
        }
        dir = std::atan2(m.m_pPoints[1].y - m.m_pPoints[0].y, m.m_pPoints[1].x - m.m_pPoints[0].x);
        return true;
    case 1:
        dir = 0.0;
        return true;
    case 2:
        dir = M_PI / 2.0;
        return true;
    default:
        return false;
    }
}

} // namespace selectpick

using namespace selectpick;

// The 10 is the block size by which the list grows, not a limit on its length.
CPDSelect::CPDSelect(int interruptType) : m_interruptType(interruptType), m_workList(10) {}

CPDSelect::~CPDSelect()
{
    // A virtual call in a destructor reaches this class's version anyway; the qualified name makes
    // that plain.
    CPDSelect::ReleaseSlideData();
    EmptyWorkingList();
}

// The working list owns its entities, unlike the selection list, whose entities belong to the
// page. Only entities nobody else holds may therefore be put into it.
void CPDSelect::EmptyWorkingList()
{
    while (!m_workList.IsEmpty()) {
        delete static_cast<CEntity*>(m_workList.RemoveHead());
    }
}

CEntity* CPDSelect::GetWorkingEntity(int n) const
{
    // FindIndex walks from the head, so a loop over all n gets slower as the list grows. An index
    // out of range answers null.
    if (n < 0 || n >= m_workList.GetCount()) {
        return nullptr;
    }
    POSITION pos = m_workList.FindIndex(n);
    return pos != nullptr ? static_cast<CEntity*>(m_workList.GetAt(pos)) : nullptr;
}

// ---- point input ----

void CPDSelect::OnPoint(CDoublePoint* point, CDC* dc, int /*decide*/)
{
    if (point == nullptr) {
        return;
    }
    // While an edit drags, points feed that edit and never change the selection.
    if (m_bEditDragging) {
        EditModePoint(*point);
        return;
    }
    PickWithoutEditMode(*point, dc);
}

void CPDSelect::PickWithoutEditMode(const CDoublePoint& point, CDC* dc)
{
    const WofP* wofp = GetSearchContext();
    int grip = 0;
    CDoublePoint gripPos;
    // FindGrip works in client pixels, so the world point is turned back first.
    CEntity* gripEntity = FindGrip(WorldToClient(wofp, point), dc, grip, gripPos);
    if (gripEntity != nullptr) {
        SendToView(WM_COMMAND, VC_DROP_HIGHLIGHT, 0);
        // The grip entity must be set before GetGripContext runs, because that method reads it to
        // choose the row.
        m_pGripEntity = gripEntity;
        m_nGripCode = grip;
        m_ptBase = gripPos;
        m_nRow = GetGripContext(grip);
        const int mode = OfferModeAt(m_nRow, m_nColumn);
        // m_nColumn is kept from the previous grip, so its mode may not suit this one. If grip 8
        // or 9 is taken and the kept column offers something other than the height change, the
        // column goes back to 0.
        if (m_nRow == 28) {
            const bool heightGrip = grip == 8 || grip == 9;
            if (mode == static_cast<int>(SelectEditMode::DimensionHeightChange) && !heightGrip) {
                m_nColumn = 1;
            } else if (mode != static_cast<int>(SelectEditMode::DimensionHeightChange) && heightGrip) {
                m_nColumn = 0;
            }
        } else if (m_nRow == 29) {
            // An arrow goes to column 0 unless the kept column already offers leader alignment;
            // any other entity is moved off that mode to column 1.
            const bool leader = gripEntity->m_nType == ENTITY_ARROW;
            if (mode == static_cast<int>(SelectEditMode::LeaderAlignment) && !leader) {
                m_nColumn = 1;
            } else if (mode != static_cast<int>(SelectEditMode::LeaderAlignment) && leader) {
                m_nColumn = 0;
            }
        }
        // A negative answer means the kept column has no mode in this row, so the first column is
        // used.
        if (OfferModeAt(m_nRow, m_nColumn) < 0) {
            m_nColumn = 0;
        }
        EnterEditMode(m_nColumn);
        return;
    }
    // A pick that misses the grips forgets the kept column, so the next grip starts at the first
    // mode.
    m_nColumn = 0;
    if (m_pDataContainer == nullptr || m_pDataContainer->m_pList == nullptr) {
        return;
    }
    CEntitySearch search(m_pDataContainer, wofp, dc);
    const unsigned filter = ElementFilter();
    CEntityList* hits = nullptr;
    if (m_nPoints == 1) {
        // Cleared before the search so that the band is over whether or not anything is found.
        m_nPoints = 0;
        SendToView(VM_BAND_DROP, 1, 0);
        CDoubleRect box(m_points[0].x, m_points[0].y, point.x, point.y);
        box.NormalizeRect();
        int enclosed = TheProgramSettings().search.onlyallsee != 0 ? 1 : 0;
        // Dragging leftwards inverts the setting. With onlyallsee on, a band from x 20 to x 50
        // searches with enclosed 1, and one from x 50 to x 20 with 0. The test reads the raw
        // corners because the box has been normalized by now.
        if (m_points[0].x > point.x) {
            enclosed = !enclosed;
        }
        // The band's hits in an array: a large band finds thousands.
        std::vector<CEntity*> found;
        if (search.GatherInRect(found, box, filter, enclosed, 0, 0, 0, 0, 0, 0) != 0) {
            if (search.m_bLockedHit) {
                SendToView(VM_INFO_TEXT, IDS_SEL_SOME_LOCKED, 0);
            }
            hits = search.ExpandGroups(found);
        } else {
            SendToView(VM_WARNING_TEXT, search.m_bLockedHit ? IDS_SEL_ALL_LOCKED : IDS_SEL_NOTHING_FOUND, 0);
        }
    } else {
        m_pSelectionView = m_pView;
        CDoubleRect box = m_pickRect;
        box.NormalizeRect();
        // With Alt held only symbols are picked, and a miss gives a warning instead of opening a
        // band.
        if (KeyHeld(VK_MENU)) {
            hits = search.FindGroupAt(box, kSelectSymbolFilter);
            if (hits == nullptr || hits->IsEmpty()) {
                delete hits;
                SendToView(VM_WARNING_TEXT, IDS_SEL_SPECIFY_SYMBOL, 0);
                Start();
                return;
            }
        } else {
            hits = search.FindGroupAt(box, filter);
            if (hits == nullptr || hits->IsEmpty()) {
                delete hits;
                hits = nullptr;
                // A hit on a locked layer is reported and opens no band; only a truly empty spot
                // becomes the first corner. With m_nPoints at 1 the next point is taken as the
                // opposite corner.
                if (search.m_bLockedHit) {
                    SendToView(VM_WARNING_TEXT, IDS_SEL_LAYER_LOCKED, 0);
                } else {
                    m_points[0] = point;
                    m_nPoints = 1;
                    SendToView(VM_BAND_CREATE, 15, reinterpret_cast<LPARAM>(m_points));
                }
            }
        }
    }
    if (hits != nullptr) {
        // Remembered now because FinishSelectionChange rebuilds the summary and needs the old
        // value to compare with.
        const int connectBefore = m_summary.connect;
        if (m_pSelection != nullptr) {
            // Control wins when both keys are held; with neither, each hit toggles.
            AddHits(hits, KeyHeld(VK_CONTROL) ? 1 : KeyHeld(VK_SHIFT) ? 2 : 0);
            // The entities belong to the page and may now be in the selection, so they are taken
            // out before the temporary list is deleted.
            hits->RemoveAll();
            delete hits;
            // An empty selection is kept as a null pointer, not as an empty list: HasInput tests
            // only the pointer. Emptying it also brings back the attributes saved when the
            // selection began.
            if (m_pSelection->IsEmpty()) {
                delete m_pSelection;
                m_pSelection = nullptr;
                RestoreCurrentAttributes();
            }
        } else {
            // Saved before the first entity is selected, since FinishSelectionChange then syncs
            // the attribute bar with the selection.
            SaveCurrentAttributes();
            m_pSelection = new CObList(10);
            AddHits(hits, 1);
            hits->RemoveAll();
            delete hits;
            if (m_pSelection->IsEmpty()) {
                delete m_pSelection;
                m_pSelection = nullptr;
            } else {
                // Asked before FinishSelectionChange, which sends its connect bar message only if
                // the bar was not showing.
                m_bBarVisible = static_cast<int>(SendToFrame(FM_CONNECT_BAR_SHOWN));
            }
        }
        FinishSelectionChange(connectBefore);
        if (m_pView != nullptr && ::IsWindow(m_pView->GetSafeHwnd())) {
            // Posted, not sent, so the highlight is dropped after the current message has been
            // handled.
            m_pView->PostMessage(WM_COMMAND, VC_DROP_HIGHLIGHT, 0);
        }
    }
    Start();
}

// how: 1 adds, 2 excludes, 0 toggles.
void CPDSelect::AddHits(CObList* hits, int how)
{
    for (POSITION pos = hits->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(hits->GetNext(pos));
        // Read afresh for each hit. An entity listed twice is added once when adding, but toggling
        // would select it and then deselect it, so a list to be toggled must hold each entity
        // once.
        const bool selected = e->m_nSelect != 0;
        const bool add = how == 1 || (how == 0 && !selected);
        if (add && !selected) {
            e->m_nSelect = 1;
            SendToView(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), 0);
            m_pSelection->AddTail(e);
            // The last entity added decides the paste reference; removing entities leaves it as it
            // was.
            TheSelectSharedState().pasteReference = e->GetDefaultPoint();
        } else if (!add && selected) {
            e->m_nSelect = 0;
            // The erase flag is raised for this one repaint only; left set, it would affect later
            // drawing of the entity.
            e->m_bErase = 1;
            SendToView(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), 0);
            e->m_bErase = 0;
            if (POSITION at = m_pSelection->Find(e)) {
                m_pSelection->RemoveAt(at);
            }
        }
    }
}

void CPDSelect::FinishSelectionChange(int connectBefore)
{
    SyncAttributeBar();
    SelectCommandSummary();
    if (m_summary.connect != connectBefore && m_bBarVisible == 0) {
        SendToFrame(FM_SHOW_CONNECT_BAR, static_cast<WPARAM>(m_summary.connect), 0);
    }
}

// ---- grips ----

CEntity* CPDSelect::FindGrip(CPoint point, CDC* dc, int& gripCode, CDoublePoint& gripPos)
{
    // On a miss the code is 0 and gripPos is left as the caller had it.
    gripCode = 0;
    if (m_pSelection == nullptr || m_pSelection->IsEmpty()) {
        return nullptr;
    }
    const WofP* wofp = GetSearchContext();
    const CDoublePoint world = ClientToWorld(wofp, point);
    const int aperture = TheProgramSettings().dataSelect.useArrow ? 8 : 4;
    // Converting the aperture of 8 or 4 pixels to world units keeps the catch distance the same on
    // screen at any zoom.
    const double tol = PixelsToWorld(wofp, aperture);
    CEntity* best = nullptr;
    double bestDist = 0.0;
    for (POSITION pos = m_pSelection->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(m_pSelection->GetNext(pos));
        if (e->m_nSelect == 0) {
            continue;
        }
        // A line needs its other end as well, taken from m_pStart or else from the entity before
        // it in the page. SetMovePen is static, so it must be called for this line before its
        // GetEffectPos.
        if (e->m_nType == ENTITY_LINE) {
            CEntity* start = static_cast<CLine*>(e)->m_pStart;
            if (start == nullptr && m_pDataContainer != nullptr) {
                start = m_pDataContainer->GetPrevEntity(e);
            }
            CEntity::SetMovePen(start);
        }
        double dist = 0.0;
        CDoublePoint at;
        const int code = e->GetEffectPos(world, tol, dist, at, dc);
        if (code != 0 && (best == nullptr || dist < bestDist)) {
            best = e;
            bestDist = dist;
            gripCode = code;
            gripPos = at;
        }
    }
    return best;
}

// On a hit the caller's point is moved onto the grip, so it doubles as the result; on a miss it
// stays unchanged.
int CPDSelect::OnHover(CPoint* point, CDC* dc)
{
    if (point == nullptr) {
        return 0;
    }
    int code = 0;
    CDoublePoint at;
    if (FindGrip(*point, dc, code, at) == nullptr) {
        return 0;
    }
    *point = WorldToClient(GetSearchContext(), at);
    return 1;
}

// Answers the row that OfferModeAt is asked with, or 0 when no case applies. One selected entity
// is judged by its type and grip, several by what the summary says they share, so m_pGripEntity
// and m_summary must be current. For connect lines and ORs it also stores a copy.
int CPDSelect::GetGripContext(int grip)
{
    const int count = GetSelectionCount();
    CEntity* e = m_pGripEntity;
    if (count == 0 || e == nullptr) {
        return 0;
    }
    if (count == 1) {
        switch (e->m_nType) {
        case ENTITY_LINE:
            return grip == 1 ? 1 : 2;
        case ENTITY_CIRCLE:
            return e->IsOval() ? 4 : grip == 3 ? 3 : 5;
        case ENTITY_ARC:
            // The oval test and grip 3 are joined first: either gives 4. Otherwise grip 1 gives 7
            // and the remaining grips 9.
            return e->IsOval() || grip == 3 ? 4 : grip == 1 ? 7 : 9;
        case ENTITY_PLLINE:
            return 10;
        case ENTITY_SPLINE:
            return 11;
        case ENTITY_TEXT: {
            auto* t = static_cast<CText*>(e);
            // Row 27 needs area kind 1, an angle of exactly 0 and a grip other than 5; any other
            // text gets 18.
            return t->m_nAreaKind == 1 && t->m_dAngle == 0.0 && grip != 5 ? 27 : 18;
        }
        case ENTITY_MEASUREMENT: {
            const int type = static_cast<CMeasurement*>(e)->m_nKind;
            const bool linear = type <= 2;
            const bool radial = type == 3 || type == 4;
            // Grip 9 exists for all kinds and is settled first: kind 1 gives 30, kind 3 gives 31
            // and kind 5 gives 15. Later tests can then assume another grip.
            if (grip == 9) {
                return linear ? 30 : radial ? 31 : 15;
            }
            if (linear && grip == 7) {
                return 13;
            }
            if (linear && grip == 8) {
                return 14;
            }
            if (radial && grip == 11) {
                return 31;
            }
            return 16;
        }
        case ENTITY_OPTION:
            return 24;
        case ENTITY_SYMBOL:
            return 19;
        case ENTITY_FLOW:
            return 17;
        case ENTITY_ARROW: {
            const int style = static_cast<CArrow*>(e)->m_nStyle;
            return (style == 0 || style == 2) && (grip == 22 || grip == 23) ? 23 : 12;
        }
        case ENTITY_ELECLINE:
            // Keeps the entity's state as it is when gripped, apart from the entity itself.
            m_connectLineCopy = *static_cast<CElecLine*>(e);
            return 20;
        case ENTITY_OR:
            m_orCopy = *static_cast<COR*>(e);
            return 26;
        default:
            return 0;
        }
    }
    // With several entities selected, an ungrouped line still offers its own end modes. A line in
    // a group falls through to the shared cases below.
    if (e->m_nType == ENTITY_LINE && e->m_nGroup == 0 && (grip == 1 || grip == 2)) {
        return grip == 1 ? 21 : 22;
    }
    if (m_summary.OneDirection() && (grip == 8 || grip == 9)) {
        return 28;
    }
    if (m_summary.leaderCount >= 2 && grip == 23) {
        return 29;
    }
    return 0;
}

// ---- summary ----

void CPDSelect::SelectCommandSummary()
{
    // Starts from zeros so that counts and flags of the previous selection do not carry over. The
    // shared flags are reset too, even when nothing is selected.
    m_summary = SelectionSummary();
    SelectSharedState& shared = TheSelectSharedState();
    shared.optionArea = 0;
    shared.notOnlyLines = 0;
    if (m_pSelection == nullptr) {
        return;
    }
    bool haveDirection = false;
    double firstDirection = 0.0;
    for (POSITION pos = m_pSelection->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(m_pSelection->GetNext(pos));
        if (e->m_nSelect == 0) {
            continue;
        }
        SelectionSummary& s = m_summary;
        switch (e->m_nType) {
        case ENTITY_LINE:
            // An ordinary line leaves notOnlyLines at 0; only an auxiliary one sets it.
            if (static_cast<CLine*>(e)->m_nAux != 0) {
                s.auxiliaryLine = s.auxiliaryData = shared.notOnlyLines = 1;
            }
            break;
        case ENTITY_CIRCLE:
        case ENTITY_ARC:
            break;
        case ENTITY_IPOINT:
            s.auxiliaryData = shared.notOnlyLines = 1;
            break;
        case ENTITY_TEXT: {
            s.text = s.plainText = shared.notOnlyLines = 1;
            const CString& text = static_cast<CText*>(e)->m_Text;
            // At least five characters are needed: "!SC1" is too short, while "!SC12" counts.
            if (text.GetLength() >= 5 && wcsncmp(static_cast<const wchar_t*>(text), L"!SC", 3) == 0) {
                s.partsLayout = 1;
            }
            break;
        }
        case ENTITY_CIRCUMSTR:
            s.text = shared.notOnlyLines = 1;
            break;
        case ENTITY_MEASUREMENT: {
            s.text = shared.notOnlyLines = 1;
            ++s.dimensionCount;
            double dir = 0.0;
            // The first direction found is the reference for the rest. Directions 0, 0 and pi/2
            // set mixedDirection at the third dimension, so OneDirection is false although the
            // count is 3. A dimension without a direction also makes the set mixed.
            if (!DimensionDirection(*static_cast<CMeasurement*>(e), dir)) {
                s.mixedDirection = 1;
            } else if (!haveDirection) {
                haveDirection = true;
                firstDirection = dir;
            } else if (std::fabs(dir - firstDirection) > 1e-6) {
                s.mixedDirection = 1;
            }
            break;
        }
        case ENTITY_ASSISTLINE:
            s.auxiliaryLine = s.auxiliaryData = shared.notOnlyLines = 1;
            break;
        case ENTITY_OPTION:
            s.noRotate = s.noMirror = s.optionArea = shared.optionArea = shared.notOnlyLines = 1;
            break;
        case ENTITY_SYMBOL:
            s.symbol = shared.notOnlyLines = 1;
            if (e->m_nGroup != 0) {
                s.groupedSymbol = 1;
            }
            // A symbol may be turned or mirrored unless its definition, at some nested level,
            // holds a kind that may not.
            if (IsDefinitionRestricted(e, 0)) {
                s.noRotate = s.noMirror = 1;
            }
            break;
        case ENTITY_ARROW:
            ++s.leaderCount;
            shared.notOnlyLines = 1;
            // A leader counts as text only when it carries a comment.
            if (static_cast<CArrow*>(e)->m_bComment) {
                s.text = 1;
            }
            break;
        case ENTITY_FLOW:
            s.noRotate = s.noMirror = s.text = shared.notOnlyLines = 1;
            break;
        case ENTITY_MARKING:
            s.noRotate = s.noMirror = s.marking = shared.notOnlyLines = 1;
            break;
        case ENTITY_ELECLINE:
        case ENTITY_OR:
            s.noRotate = s.noMirror = s.connect = shared.notOnlyLines = 1;
            break;
        default:
            shared.notOnlyLines = 1;
            break;
        }
    }
}

namespace selectpick {
// Definitions nest; a library whose symbol holds itself must not recurse
// without end.
constexpr int kMaxDefinitionDepth = 16;
} // namespace selectpick

// The entity is cast to a symbol without a check, so callers must pass only ENTITY_SYMBOL.
int CPDSelect::IsDefinitionRestricted(CEntity* e, int depth)
{
    if (depth >= kMaxDefinitionDepth) {
        return 0;
    }
    auto* symbol = static_cast<CSymbol*>(e);
    // The symbol's own list comes first; only without one is the definition looked up in the
    // library named by the view's page, or by this command's page if the view gives none.
    CObList* definition = symbol->m_pOwnList;
    if (definition == nullptr) {
        CString library;
        auto* page = reinterpret_cast<CDataContainer*>(SendToView(VM_PAGE));
        if (page == nullptr) {
            page = m_pDataContainer;
        }
        if (page != nullptr) {
            library = page->m_PageInfo.m_strSymbolLibrary;
        }
        CDoublePoint origin;
        definition = GetSymbolEntityList(library, symbol, origin);
    }
    // Only this step raises the depth: a symbol at depth 0 has its list searched at 1, and a
    // symbol in that list is again judged at 1. A definition that cannot be found counts as
    // unrestricted.
    return definition != nullptr ? ContainsRestrictedEntities(definition, depth + 1) : 0;
}

int CPDSelect::ContainsRestrictedEntities(CObList* list, int depth)
{
    if (list == nullptr || depth >= kMaxDefinitionDepth) {
        return 0;
    }
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(list->GetNext(pos));
        switch (e->m_nType) {
        case ENTITY_OPTION:
        case ENTITY_FLOW:
        case ENTITY_MARKING:
        case ENTITY_ELECLINE:
        case ENTITY_OR:
            // One restricted entity settles the answer, so the search stops here.
            return 1;
        case ENTITY_SYMBOL:
            if (IsDefinitionRestricted(e, depth)) {
                return 1;
            }
            break;
        default:
            break;
        }
    }
    return 0;
}

// Answers 1 for exactly two ordinary lines that are not parallel and stores them for the corner
// joins. On 0, m_pJoin keeps what it held before.
int CPDSelect::GetJoinableLines()
{
    if (GetSelectionCount() != 2 || m_pDataContainer == nullptr) {
        return 0;
    }
    CEntity* lines[2] = {GetSelectedAt(0), GetSelectedAt(1)};
    CEntity* starts[2] = {nullptr, nullptr};
    double dirs[2] = {0.0, 0.0};
    for (int i = 0; i < 2; ++i) {
        if (lines[i]->m_nType != ENTITY_LINE || static_cast<CLine*>(lines[i])->m_nAux != 0) {
            return 0;
        }
        // A line holds one end; the entity before it in the page supplies the other.
        starts[i] = m_pDataContainer->GetPrevEntity(lines[i]);
        if (starts[i] == nullptr) {
            return 0;
        }
        const CDoublePoint a = starts[i]->GetFirstPoint();
        const CDoublePoint b = lines[i]->GetFirstPoint();
        double d = std::atan2(b.y - a.y, b.x - a.x);
        // Folds the angle into the range from 0 up to pi, so the sense in which a line was drawn
        // does not matter. A line at -pi/4 becomes 3pi/4 and counts as parallel to one drawn at
        // 3pi/4.
        while (d < 0.0) {
            d += M_PI;
        }
        while (d >= M_PI) {
            d -= M_PI;
        }
        dirs[i] = d;
    }
    if (std::fabs(dirs[0] - dirs[1]) < 1e-10) {
        return 0;
    }
    // Each line is followed by the entity holding its start: line, start, line, start.
    m_pJoin[0] = lines[0];
    m_pJoin[1] = starts[0];
    m_pJoin[2] = lines[1];
    m_pJoin[3] = starts[1];
    return 1;
}

// ---- Select All, one entity, queries ----

int CPDSelect::SelectAll()
{
    if (m_pDataContainer == nullptr || m_pDataContainer->m_pList == nullptr) {
        return 0;
    }
    CEntitySearch search(m_pDataContainer, GetSearchContext());
    CEntityList* found = search.CollectAll();
    const bool any = found != nullptr && !found->IsEmpty();
    // The search reports locked groups only; a single element on a locked
    // layer is passed over as well.
    bool passedLocked = search.m_bLockedHit != 0;
    // Stops at the first locked element and is skipped when the search has already reported one.
    // Move pens and elements on hidden layers do not count.
    for (POSITION pos = m_pDataContainer->m_pList->GetHeadPosition(); pos && !passedLocked;) {
        auto* e = static_cast<CEntity*>(m_pDataContainer->m_pList->GetNext(pos));
        passedLocked = e->m_nType != ENTITY_MOVEPEN && search.IsLayerShown(e->m_nLayer) &&
                       search.IsLayerLocked(e->m_nLayer);
    }
    if (passedLocked) {
        if (any) {
            SendToView(VM_INFO_TEXT, IDS_SEL_SOME_LOCKED, 0);
        } else {
            SendToView(VM_WARNING_TEXT, IDS_SEL_ALL_LOCKED, 0);
        }
    }
    // Leaves before anything is cleared, so a search without result keeps the old selection.
    if (!any) {
        delete found;
        return 0;
    }
    const int connectBefore = m_summary.connect;
    m_pSelectionView = m_pView;
    m_nColumn = 0;
    SaveCurrentAttributes();
    // Has to come before AddHits, which passes over entities still flagged as selected and would
    // leave them out of the new list.
    ClearSelection();
    delete m_pSelection;
    m_pSelection = new CObList(10);
    AddHits(found, 1);
    found->RemoveAll();
    delete found;
    m_bBarVisible = static_cast<int>(SendToFrame(FM_CONNECT_BAR_SHOWN));
    FinishSelectionChange(connectBefore);
    return 1;
}

// Replaces only the list; flags, summary and attribute bar stay as they are. FindGrip and
// SelectCommandSummary skip an entity whose m_nSelect is 0, so its flag matters to them.
int CPDSelect::SelectEntity(CEntity* entity)
{
    auto* list = new CObList(10);
    list->AddTail(entity);
    delete m_pSelection;
    m_pSelection = list;
    return 1;
}

int CPDSelect::HasSelection()
{
    return GetSelectionCount() > 0 ? 1 : 0;
}

int CPDSelect::HasInput()
{
    // An open band counts as input even when nothing is selected yet.
    return m_nPoints == 1 || m_pSelection != nullptr ? 1 : 0;
}

int CPDSelect::SelectionBlocksCrossCopy()
{
    // Answers from the last summary, so it is only as current as the latest SelectCommandSummary
    // call.
    return m_summary.symbol || m_summary.marking || m_summary.connect ? 1 : 0;
}

int CPDSelect::GetSnapFilter()
{
    // No filter is offered while a band is open or an edit drags.
    if (m_nPoints == 1 || m_bEditDragging) {
        return 0;
    }
    return static_cast<int>(ElementFilter());
}
