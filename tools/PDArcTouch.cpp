/*
 * Draws circles that touch existing elements: two elements with a given radius, or three lines or
 * three circles. A pick is reduced to an Element, either a straight segment or a circle, and its
 * geometry is copied into the rubber band. The band is therefore both preview and store: the last
 * step reads the picked geometry back from it and computes the circle, with the final click passed
 * in as well. m_nPoints holds the state, and the base class carries the picking, the stepping back
 * and the sending of the finished circle.
 */
#include "tools/PDArcTouch.h"

#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "common/TangentCircles.h"
#include "document/DataContainer.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/PlLine.h"
#include "platform/core/ObList.h"
#include "tools/ArcToolSupport.h"
#include "tools/ToolSupport.h"

using namespace kvtools;

namespace {

constexpr unsigned kTouch2Mask = 23;  // lines, circles, arcs, polylines
// This mask and the next split kTouch2Mask into straight and round kinds: 17 and 6 share no bit
// and add up to 23.
constexpr unsigned kTouchLineMask = 17;
constexpr unsigned kTouchCircleMask = 6;
constexpr UINT kTouchSelectArc = 24140;
constexpr UINT kTouchSelectCircle = 24141;
constexpr UINT kTouchSelectLine = 24142;

} // namespace

// ---------------------------------------------------------------- shared

bool CPDArcTouchBase::FindElement(unsigned mask, const CDoublePoint& click, Element& out) const
{
    // The hit comes from the pick rectangle; click serves just to choose a polyline segment. When
    // nothing is hit, out is left untouched. After any false result the caller must not use out,
    // as it may be half filled.
    CEntity* e = FindNearestInPickRect(mask, 0);
    if (e == nullptr) {
        return false;
    }
    out = Element();
    out.entity = e;
    switch (e->m_nType) {
    case ENTITY_CIRCLE: {
        auto* c = static_cast<CCircle*>(e);
        out.circular = 1;
        out.centre = c->m_ptCenter;
        out.radius = c->m_dRadius;
        return true;
    }
    case ENTITY_ARC: {
        // An arc counts as its whole circle.
        auto* a = static_cast<CArc*>(e);
        out.circular = 1;
        out.arc = 1;
        out.centre = a->m_ptCenter;
        out.radius = a->m_dRadius;
        return true;
    }
    case ENTITY_LINE: {
        // A line entity gives just its end point; its start is the first point of the entity
        // before it in the container. Without a predecessor there is no segment to touch, so the
        // pick fails.
        CEntity* before = m_pDataContainer != nullptr ? m_pDataContainer->GetPrevEntity(e) : nullptr;
        if (before == nullptr) {
            return false;
        }
        out.line = CDoubleLine(before->GetFirstPoint(), e->GetFirstPoint());
        return true;
    }
    // A polyline counts as the one segment nearest the click, while out.entity is the whole
    // polyline. Two picks can thus share an entity and still be different elements.
    case ENTITY_PLLINE:
        // The answer is the segment's index, -1 for none.
        return static_cast<CPlLine*>(e)->GetNearestLine(click, out.line) >= 0;
    default:
        return false;
    }
}

void CPDArcTouchBase::ConfirmElement(const Element& el)
{
    SendToToolView(*this, VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(el.entity), 0);
    const UINT what = !el.circular ? kTouchSelectLine : el.arc ? kTouchSelectArc : kTouchSelectCircle;
    SendToToolView(*this, VM_INFO_TEXT, what, 0);
}

bool CPDArcTouchBase::PickElement(unsigned mask, const CDoublePoint& click, Element& out, bool circularOnly)
{
    // The kind is checked before ConfirmElement, so an element that does not fit is neither
    // flashed nor named.
    if (!FindElement(mask, click, out) || (circularOnly && !out.circular)) {
        return false;
    }
    ConfirmElement(out);
    return true;
}

void CPDArcTouchBase::SendTouchCircle(const CDoublePoint& centre, double radius)
{
    // The same value for both radii makes it a round circle and not an ellipse.
    CCircle* c = NewToolCircle(centre, radius, radius, CirclePaintFlag());
    // Without a live view nothing would take the circle over, so it is deleted here. Otherwise the
    // pointer travels in the message and is not touched again.
    if (!HasLiveView(*this)) {
        delete c;
        return;
    }
    SendToToolView(*this, VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(c), 0);
}

void CPDArcTouchBase::StartTouchBand(int mode)
{
    // The band is created from m_points, so the first point must be stored there before this call.
    SendToToolView(*this, VM_BAND_CREATE, static_cast<WPARAM>(mode), reinterpret_cast<LPARAM>(m_points));
}

void CPDArcTouchBase::SetTouchBandMode(int mode, bool redraw)
{
    if (m_pRubberBand != nullptr) {
        m_pRubberBand->SetMode(mode);
    }
    if (redraw) {
        SendToToolView(*this, VM_BAND_REDRAW, 0, 0);
    }
}

// By default elements are picked and nothing is typed: the bar stays hidden, and typed input, the
// mode toggle and keys do nothing. CPDArcTouch2E overrides the bar and the typed input for its
// radius.
void CPDArcTouchBase::ShowInputBar()
{
    HideBar(*this);
}

void CPDArcTouchBase::ToggleInputMode() {}

void CPDArcTouchBase::ApplyTypedInput() {}

void CPDArcTouchBase::OnKeyDown(UINT, UINT) {}

int CPDArcTouchBase::WantsSnap()
{
    return 0;
}

CString CPDArcTouchBase::GetStatusText(CString& text, CDoublePoint*)
{
    // The radius of the circle the preview shows through the pointer.
    if (m_nPoints == 1 && m_pRubberBand != nullptr) {
        text = FormatRadiusStatus(m_pRubberBand->m_dCircleRadius2);
    } else {
        text.Empty();
    }
    return text;
}

int CPDArcTouchBase::Cancel()
{
    // Going through the virtual Back lets a derived class do its own cleanup at each state, such
    // as clearing the selection. Back lowers m_nPoints by one, so from 3 this takes three rounds.
    // The result is 1 even when there was nothing to cancel.
    while (m_nPoints > 0) {
        if (Back() == 0) {
            break;
        }
    }
    return 1;
}

// ---------------------------------------------------------------- two elements

void CPDArcTouch2E::Start()
{
    // The states are first element, radius, second element and placing; both picks share a prompt.
    static const UINT steps[4] = {24145, 24146, 24145, 24147};
    ShowToolPrompt(*this, steps[m_nPoints >= 0 && m_nPoints < 4 ? m_nPoints : 0]);
}

UINT CPDArcTouch2E::NameId() const { return 24144; }

int CPDArcTouch2E::GetSnapFilter()
{
    // In state 1 the click sets the radius and picks no element, so there is nothing to filter
    // for.
    return m_nPoints == 1 ? 0 : static_cast<int>(kTouch2Mask);
}

void CPDArcTouch2E::FixRadius(double r)
{
    // Shared by the clicked and the typed radius. It moves the state to 2 but does not refresh the
    // prompt or bar; the callers do that. The radius must not be zero, since BackOneStep uses zero
    // in the band to mean that none is fixed.
    SendToToolView(*this, VM_BAND_ERASE, 1, 0);
    if (m_pRubberBand != nullptr) {
        m_pRubberBand->m_dCircleRadius = r;
    }
    m_nPoints = 2;
}

void CPDArcTouch2E::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    const CDoublePoint p = *point;
    switch (m_nPoints) {
    case 0: {
        Element el;
        if (!PickElement(kTouch2Mask, p, el, false)) {
            break;
        }
        m_bFirstCircular = el.circular;
        // The first entity is kept in the selection so that the second pick can be compared with
        // it.
        AddSelectionList(new CObList(10));
        AddToSelection(el.entity);
        m_points[0] = p;
        m_nPoints = 1;
        // The message creates the band, so m_pRubberBand is read after it and the geometry filled
        // in last. Mode 29 goes with a circle, 28 with a line.
        StartTouchBand(el.circular ? 29 : 28);
        if (CRubberBand* band = m_pRubberBand) {
            if (el.circular) {
                band->m_ptRefCenter[0] = el.centre;
                band->m_dRefRadius[0] = el.radius;
            } else {
                band->m_refLine[0] = el.line;
            }
        }
        break;
    }
    case 1: {
        CRubberBand* band = m_pRubberBand;
        if (band == nullptr) {
            break;
        }
        CDoublePoint centre;
        // The radius is that of the circle through the click that touches the first element; for a
        // circle, the point where it was picked goes in too. A result of 0 means no such circle,
        // and the command stays in state 1 for another click.
        const double r = m_bFirstCircular
                             ? CalcCircleTouchingCircleAtPoint(band->m_ptRefCenter[0], band->m_dRefRadius[0], p,
                                                               m_points[0], 0.0, centre)
                             : CalcCircleTouchingLineAtPoint(band->m_refLine[0], p, 0.0, centre);
        m_dTangentRadius = r;
        if (r != 0.0) {
            FixRadius(r);
        }
        break;
    }
    case 2: {
        Element el;
        // FindElement is used in place of PickElement so that a repeated element is refused before
        // it is flashed and named.
        if (!FindElement(kTouch2Mask, p, el)) {
            break;
        }
        if (el.entity == GetSelectedAt(0)) {
            // Only another segment of the same polyline is another element.
            const bool otherSegment = el.entity->m_nType == ENTITY_PLLINE && m_pRubberBand != nullptr &&
                                      !(el.line == m_pRubberBand->m_refLine[0]);
            if (!otherSegment) {
                Warn(*this, IDS_ARC_SAME_ELEMENT);
                return;
            }
        }
        ConfirmElement(el);
        SendToToolView(*this, VM_BAND_ERASE, 1, 0);
        m_bSecondCircular = el.circular;
        // The number of round elements selects the mode: none gives 30, one gives 31, two give 32.
        const int circles = m_bFirstCircular + el.circular;
        if (CRubberBand* band = m_pRubberBand) {
            band->SetMode(circles == 2 ? 32 : circles == 1 ? 31 : 30);
            if (el.circular) {
                // Slots are counted per kind, not in pick order. Two circles fill circle slots 0
                // and 1 and two lines fill line slots 0 and 1, but a mixed pair has its circle and
                // its line both in slot 0. The final step relies on this when it reads index 0 of
                // both for a mixed pair.
                const int at = m_bFirstCircular ? 1 : 0;
                band->m_ptRefCenter[at] = el.centre;
                band->m_dRefRadius[at] = el.radius;
            } else {
                band->m_refLine[m_bFirstCircular ? 0 : 1] = el.line;
            }
            band->m_ptWorld[1] = p;
            // After a line and then a circle, band point 0 becomes the click on the circle, in
            // step with the circle's data at index 0.
            if (!m_bFirstCircular && el.circular) {
                band->m_ptWorld[0] = p;
            }
        }
        m_points[1] = p;
        m_nPoints = 3;
        break;
    }
    default: {
        CRubberBand* band = m_pRubberBand;
        if (band == nullptr) {
            break;
        }
        CDoublePoint centre;
        int found = 0;
        // A sum of 1 is a mixed pair in either order. Otherwise both elements are of one kind, so
        // the first flag alone tells two circles from two lines.
        if (m_bFirstCircular + m_bSecondCircular == 1) {
            found = CalcCircleTouchingCircleAndLine(band->m_ptRefCenter[0], band->m_dRefRadius[0], band->m_refLine[0],
                                                    p, m_dTangentRadius, m_points[0], centre);
        } else if (m_bFirstCircular) {
            found = CalcCircleTouching2Circles(band->m_ptRefCenter[0], band->m_dRefRadius[0], band->m_ptRefCenter[1],
                                               band->m_dRefRadius[1], p, m_dTangentRadius, m_points[0], m_points[1],
                                               centre);
        } else {
            found = CalcCircleTouching2Lines(band->m_refLine[0], band->m_refLine[1], m_dTangentRadius, p, centre);
        }
        // On success the band, the selection and the state are cleared before the circle is sent.
        // On failure they all stay, so another click can try a different place with the same
        // elements and radius.
        if (found) {
            SendToToolView(*this, VM_BAND_DROP, 1, 0);
            ClearSelection();
            m_nPoints = 0;
            SendTouchCircle(centre, m_dTangentRadius);
        } else {
            Warn(*this, IDS_ARC_NO_EFFECT);
        }
        ElementDone(*this);
        break;
    }
    }
    Start();
    ShowInputBar();
}

// The two modes are for the states reached: modeWithTwo on going from 3 to 2, modeWithOne from 2
// to 1, where a negative value leaves the mode alone. Clearing m_dCircleRadius at state 1 undoes
// what FixRadius stored. The result is 0 when there is nothing to take back. Start is virtual, so
// the derived class shows its own prompt; refreshing the bar is left to the caller.
int CPDArcTouchBase::BackOneStep(int modeWithTwo, int modeWithOne)
{
    switch (m_nPoints) {
    case 0:
        return 0;
    case 3:
        m_nPoints = 2;
        SendToToolView(*this, VM_BAND_ERASE, 1, 0);
        SetTouchBandMode(modeWithTwo, true);
        break;
    case 2:
        m_nPoints = 1;
        SendToToolView(*this, VM_BAND_ERASE, 1, 0);
        if (m_pRubberBand != nullptr) {
            m_pRubberBand->m_dCircleRadius = 0.0;
        }
        if (modeWithOne >= 0)
            SetTouchBandMode(modeWithOne, true);
        break;
    default:
        m_nPoints = 0;
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        break;
    }
    Start();
    return 1;
}

void CPDArcTouchBase::ShowThreeElementPrompt(UINT pickPrompt)
{
    if (m_nPoints < 3) {
        // The number passed is that of the element due, from 1 to 3.
        ShowToolPrompt(*this, pickPrompt, m_nPoints + 1);
    } else {
        ShowToolPrompt(*this, 24147);
    }
}

void CPDArcTouchBase::PlaceThirdElementCircle(double radius, const CDoublePoint& centre)
{
    m_dTangentRadius = radius;
    // A radius of 0 stands for no fitting circle: the band and state 3 are kept, so the user can
    // click elsewhere.
    if (radius == 0.0) {
        Warn(*this, IDS_ARC_NO_EFFECT);
    } else {
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        m_nPoints = 0;
        SendTouchCircle(centre, radius);
    }
    Start();
}

int CPDArcTouch2E::Back()
{
    // With two elements the band's mode does not change back to one.
    if (BackOneStep(m_bFirstCircular ? 29 : 28, -1) == 0)
        return 0;
    // The selection was made by the first pick, so it is cleared when that pick is undone and not
    // before.
    if (m_nPoints == 0)
        ClearSelection();
    ShowInputBar();
    return 1;
}

void CPDArcTouch2E::ShowInputBar()
{
    if (m_nPoints == 1) {
        ShowBarLayout(*this, 7);
    } else {
        HideBar(*this);
    }
}

void CPDArcTouch2E::ApplyTypedInput()
{
    if (m_nPoints != 1) {
        return;
    }
    double v[1];
    if (!ReadBarValues(*this, v, 1)) {
        return;
    }
    const double r = v[0] * GetUnitFactor();
    m_dTangentRadius = r;
    // Typed input does not pass through OnPoint, so the prompt and bar are refreshed here. Zero or
    // a negative value leaves the command in state 1 with the bar still open.
    if (r > 0.0) {
        FixRadius(r);
        Start();
        ShowInputBar();
    }
}

// ---------------------------------------------------------------- three elements

// Three lines and three circles differ only in what they pick, how an
// element is kept in the band and which circle fits the three.
const CPDArcTouchThree::Kind CPDArcTouchThree::kLines = {kTouchLineMask, false, 24149, 24150, 28, 34, 35};
// The modes 29 here and 28 for lines are the same one-element modes that CPDArcTouch2E starts its
// band with.
const CPDArcTouchThree::Kind CPDArcTouchThree::kCircles = {kTouchCircleMask, true, 24152, 24151, 29, 33, 36};

void CPDArcTouchThree::Start()
{
    ShowThreeElementPrompt(m_kind.prompt);
}

UINT CPDArcTouchThree::NameId() const { return m_kind.name; }

int CPDArcTouchThree::GetSnapFilter()
{
    return static_cast<int>(m_kind.mask);
}

bool CPDArcTouchThree::IsPicked(const CRubberBand& band, int at, const Element& el) const
{
    // Compares geometry, not entities. Two segments of one polyline are therefore different
    // elements, while two arcs of the same circle are the same one. It must test the same fields
    // that Keep writes.
    if (m_kind.circular) {
        return el.centre == band.m_ptRefCenter[at] && el.radius == band.m_dRefRadius[at];
    }
    return el.line == band.m_refLine[at];
}

void CPDArcTouchThree::Keep(CRubberBand& band, int at, const Element& el) const
{
    if (m_kind.circular) {
        band.m_ptRefCenter[at] = el.centre;
        band.m_dRefRadius[at] = el.radius;
    } else {
        band.m_refLine[at] = el.line;
    }
}

void CPDArcTouchThree::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    const CDoublePoint p = *point;
    if (m_nPoints < 3) {
        Element el;
        if (!PickElement(m_kind.mask, p, el, m_kind.circular)) {
            return;
        }
        m_bFirstCircular = m_kind.circular ? 1 : 0;
        CRubberBand* band = m_pRubberBand;
        // Just the slots below m_nPoints are compared, so data left in higher slots after Back
        // does not count as picked.
        for (int i = 0; i < m_nPoints && band != nullptr; ++i) {
            if (IsPicked(*band, i, el)) {
                Warn(*this, IDS_ARC_SAME_ELEMENT);
                return;
            }
        }
        const int at = m_nPoints;
        m_points[at] = p;
        // The first pick creates the band, so its pointer is read again afterwards. Later picks
        // erase the existing band before Keep changes its data.
        if (at == 0) {
            StartTouchBand(m_kind.bandOne);
            band = m_pRubberBand;
        } else {
            SendToToolView(*this, VM_BAND_ERASE, 1, 0);
        }
        if (band != nullptr) {
            Keep(*band, at, el);
        }
        // The mode goes up after the new element is in its slot, so the redraw finds complete
        // data.
        if (at > 0) {
            SetTouchBandMode(at == 1 ? m_kind.bandTwo : m_kind.bandThree, true);
        }
        m_nPoints = at + 1;
        Start();
        return;
    }
    CDoublePoint centre;
    double r = 0.0;
    // Without a band r stays 0 and PlaceThirdElementCircle gives the warning. The click is passed
    // along because the answer is not unique: three lines can have up to four touching circles,
    // three circles up to eight.
    if (const CRubberBand* b = m_pRubberBand) {
        r = m_kind.circular ? CalcCircleTouching3Circles(b->m_ptRefCenter[0], b->m_dRefRadius[0], b->m_ptRefCenter[1],
                                                         b->m_dRefRadius[1], b->m_ptRefCenter[2], b->m_dRefRadius[2],
                                                         p, centre)
                            : CalcCircleTouching3Lines(b->m_refLine[0], b->m_refLine[1], b->m_refLine[2], p, centre);
    }
    PlaceThirdElementCircle(r, centre);
}

int CPDArcTouchThree::Back()
{
    // No selection is cleared here, since these commands compare picks through the band and make
    // no selection list.
    return BackOneStep(m_kind.bandTwo, m_kind.bandOne);
}
