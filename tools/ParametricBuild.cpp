/*
 * Turns the parsed elements of a parametric figure into drawing entities, and measures, frames and
 * scales the result. The builder and the extent walk the elements in script order with the same
 * end-point rule and each carry their own running POLY end, so a change to the chaining in one
 * needs the same change in the other. Building appends to the caller's list, and scaling later
 * rewrites the entities of such a list in place. The layer colours are loaded separately and reach
 * the builder through its settings.
 */
#include "tools/ParametricBuild.h"

#include "common/NumberText.h"
#include "geometry/GeoVector.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/core/ObList.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/PrivateProfile.h"
#include "settings/ProgramSettings.h"
#include "tools/ParametricScript.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Pi / 180 to nine decimals: the factor from the script's degrees to radians.
constexpr double kDegree = 0.017453292;
// As a COLORREF the low byte is red, so this is pure red.
constexpr COLORREF kHighlight = 255;

// The end of a LINE or POLY element from its start: absolute, relative, or
// by length and angle (degrees).
CDoublePoint ParametricLineEnd(const ParametricElement& e, const CDoublePoint& from)
{
    // endForm was settled when the element was closed. From (100, 50), end1 = 30 and end2 = 40
    // give (30, 40) in form 0 and (130, 90) in form 1; in form 2 a length of 200 at 90 degrees
    // gives about (100, 250).
    if (e.endForm == 0)
        return CDoublePoint(e.end1, e.end2);
    if (e.endForm == 1)
        return CDoublePoint(from.x + e.end1, from.y + e.end2);
    return CDoublePoint(from.x + e.dist * std::cos(e.angle * kDegree), from.y + e.dist * std::sin(e.angle * kDegree));
}

// Makes the entities of one element after the other. It keeps references to the list and the
// settings, so both must outlive it, and it remembers the last line end between calls, so elements
// must be passed in script order.
class CBuilder {
public:
    CBuilder(CObList& list, const KvParametricBuild& build) : m_list(list), m_build(build) {}

    // False means that memory ran out. An element with nothing to draw, such as a box without
    // width, returns true so that the build goes on with the next one.
    bool Element(const ParametricElement& e, int index)
    {
        m_index = index;
        m_element = &e;
        const CDoublePoint start(e.xs, e.ys);
        switch (e.kind) {
        case kPrmLine:
        case kPrmPoly: {
            // A POLY ignores its own start and continues from the end of the line before it.
            const CDoublePoint from = e.kind == kPrmPoly ? m_polyEnd : start;
            const CDoublePoint to = ParametricLineEnd(e, from);
            // A zero-length line is skipped, but its end still starts the next POLY.
            m_polyEnd = to;
            const double a[2] = {from.x, from.y};
            const double b[2] = {to.x, to.y};
            if (GeoPointsCoincide(a, b))
                return true;
            return Segment(from, to, e.kind == kPrmLine ? ENTITY_MOVEPEN : ENTITY_LINE);
        }
        case kPrmBox: {
            if (e.width == 0 || e.height == 0)
                return true;
            // The start is repeated as fifth point so that the loop closes the outline. Each side
            // is a full segment with its own move pen, which makes eight entities per box. A
            // negative width or height just puts the box on the other side of the start.
            const CDoublePoint c[5] = {start, CDoublePoint(e.xs + e.width, e.ys),
                                       CDoublePoint(e.xs + e.width, e.ys + e.height),
                                       CDoublePoint(e.xs, e.ys + e.height), start};
            for (int i = 0; i < 4; ++i)
                if (!Segment(c[i], c[i + 1], ENTITY_MOVEPEN))
                    return false;
            return true;
        }
        case kPrmCircle:
        case kPrmArc: {
            // Closing an element sets the unused one of radius and diameter to 0, so the test
            // below for both being 0 works for either form: a diameter of 50 gives r = 25 with
            // radius 0.
            const double r = e.byDiameter ? e.diameter / 2 : e.radius;
            if (e.radius == 0 && e.diameter == 0)
                return true;
            if (e.kind == kPrmCircle) {
                auto* c = Make<CCircle>();
                if (c == nullptr)
                    return false;
                c->m_ptCenter = start;
                // Both radii must be set alike, otherwise the entity would not be round.
                c->m_dRadius = c->m_dRadius2 = r;
                c->m_bPaint = e.fill;
                return true;
            }
            if (e.centralAngle == 0)
                return true;
            auto* arc = Make<CArc>();
            if (arc == nullptr)
                return false;
            arc->m_ptCenter = start;
            arc->m_dRadius = arc->m_dRadius2 = r;
            // Arcs take radians, while texts and symbols below receive their angle in degrees as
            // the script has it.
            arc->m_dStartAngle = e.startAngle * kDegree;
            arc->m_dSweepAngle = e.centralAngle * kDegree;
            return true;
        }
        case kPrmText: {
            if (e.size == 0)
                return true;
            // Passing false keeps the layer colour even when this element is the highlighted one;
            // symbols do the same.
            auto* t = Make<CText>(false);
            if (t == nullptr)
                return false;
            t->m_ptOrigin = start;
            t->m_dHeight = e.size;
            t->m_dAngle = e.angle;
            t->m_nPosiH = static_cast<WORD>(e.hOrigin);
            t->m_nPosiV = static_cast<WORD>(e.vOrigin);
            t->m_bVertical = static_cast<short>(e.vertical);
            t->m_dSlant = e.slant;
            t->m_dWratio = e.widthRatio;
            t->m_dPitch = e.pitchRatio;
            t->m_bProportional = 0;
            t->SetText(e.text.c_str());
            // The script has no keys for font and character set, so the current text settings
            // supply them.
            t->m_FontName = CEntity::GetCurrentTextFontName();
            t->m_nCharSet = CEntity::GetCurrentTextCharSet();
            return true;
        }
        case kPrmSymbol: {
            auto* s = Make<CSymbol>(false);
            if (s == nullptr)
                return false;
            // Replaces the pen number that Make has just copied from the element; cast to WORD, -1
            // becomes 65535.
            s->m_nPen = static_cast<WORD>(-1);
            s->m_nSymNo = static_cast<WORD>(e.symbol);
            s->m_ptOrigin = start;
            s->m_dAngle = e.angle;
            s->m_dScale = e.scale;
            return true;
        }
        case kPrmDimH:
        case kPrmDimV: return Dimension(e, start);
        // An element of another kind adds nothing and does not count as a failure.
        default: return true;
        }
    }

private:
    // Creates an entity, gives it the element's common properties and appends it. From then on the
    // list owns it, so callers only fill in the fields and must not delete it, even when a later
    // step fails.
    template <typename T>
    T* Make(bool highlightable = true)
    {
        T* entity = nullptr;
        try {
            entity = new T;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        Properties(*entity, highlightable);
        m_list.AddTail(entity);
        return entity;
    }

    // Reads the element and index that Element() has stored, so it may only run during that call.
    void Properties(CEntity& entity, bool highlightable) const
    {
        // The element holds its layer one higher than the entity does: LAYER=3 is stored as 4 and
        // comes out as 3 here.
        const int layer = m_element->layer - 1;
        entity.m_nLst = static_cast<WORD>(m_element->style);
        entity.m_nLayer = static_cast<WORD>(layer);
        entity.m_nPen = static_cast<WORD>(m_element->pen);
        // The range test protects the 256-entry table; without a table, or for a layer outside it,
        // the colour is 0.
        entity.m_Color = m_build.layerColors != nullptr && layer >= 0 && layer < 256 ? m_build.layerColors[layer] : 0;
        // Comes after the layer colour because it overrides it. A highlight of -1 matches no
        // element, as indexes start at 0.
        if (highlightable && m_index == m_build.highlight)
            entity.m_Color = kHighlight;
    }

    // One line takes two entities in this order: a move pen at the start, then a line that holds
    // just its end. penKind tells a fresh start (LINE, BOX) from a continued POLY. If the line
    // cannot be made, the pen stays in the list.
    bool Segment(const CDoublePoint& from, const CDoublePoint& to, WORD penKind)
    {
        auto* pen = Make<CMovePen>();
        if (pen == nullptr)
            return false;
        pen->m_nType = penKind;
        pen->m_Point = from;
        auto* line = Make<CLine>();
        if (line == nullptr)
            return false;
        line->m_Point = to;
        return true;
    }

    // Builds a dimension with its two measured points, the middle of its dimension line and the
    // value text. The look comes from the current dimension settings, the geometry from the
    // element.
    bool Dimension(const ParametricElement& e, const CDoublePoint& start)
    {
        auto* m = Make<CMeasurement>();
        if (m == nullptr)
            return false;
        const bool horizontal = e.kind == kPrmDimH;
        m->m_nKind = horizontal ? 1 : 2;
        m->m_nMark = CEntity::GetCurrentMMMark();
        m->m_dDist = CEntity::GetCurrentMMDist();
        m->m_dAmount = CEntity::GetCurrentMMAmount();
        m->m_dChgVal = CEntity::GetCurrentMMChgVal();
        m->m_nKeta = CEntity::GetCurrentMMKeta();
        m->m_dArrow = CEntity::GetCurrentMMArrow();
        m->m_dMimi = CEntity::GetCurrentMMMimi();
        m->m_bDecimalCut = CEntity::GetCurrentMMDecimalCut();
        m->m_dHeight = e.height;
        m->m_dScale = e.scale;
        // Drops whatever array the new entity came with before its own two points take the place.
        delete[] m->m_pPoints;
        m->m_pPoints = new (std::nothrow) CDoublePoint[2];  // plain array: no pool
        // The count is set before the failure return below, because the entity is already in the
        // list and must not claim points it does not have.
        m->m_nPointCount = m->m_pPoints != nullptr ? 2 : 0;
        // For a horizontal dimension from (0, 0) with dist 300 and height 100, far is (300, 0) and
        // mid is (150, 100): the dimension line lies height away from the measured points.
        const CDoublePoint far = horizontal ? CDoublePoint(start.x + e.dist, start.y)
                                            : CDoublePoint(start.x, start.y + e.dist);
        if (m->m_pPoints == nullptr)
            return false;
        m->m_pPoints[0] = start;
        m->m_pPoints[1] = far;
        const CDoublePoint mid = horizontal ? CDoublePoint((start.x + far.x) / 2, start.y + e.height)
                                            : CDoublePoint(start.x + e.height, (start.y + far.y) / 2);
        m->m_ptMid = m->m_ptPos = mid;

        // The text is filled in a local object and copied into the measurement at the end, so it
        // never enters the list itself. Its properties are set with highlighting on, so the value
        // is coloured along with the lines.
        CText text;
        Properties(text, true);
        const double gap = TheProgramSettings().dimension.valueGap;
        // The gap lifts the value off the dimension line: upwards when horizontal, to the left
        // when vertical, which is the upper side of a text turned by 90 degrees.
        text.m_ptOrigin = horizontal ? CDoublePoint(mid.x, mid.y + gap) : CDoublePoint(mid.x - gap, mid.y);
        text.m_dHeight = CEntity::GetCurrentMMTextSize();
        text.m_dAngle = horizontal ? 0 : 90;
        text.m_nPosiH = 0;
        text.m_nPosiV = 2;
        text.m_bVertical = 0;
        text.m_dSlant = 0;
        text.m_dWratio = 1;
        text.m_dPitch = 0;
        text.m_bProportional = 0;
        // A negative dist measures in the other direction but still shows a positive value.
        const double length = std::fabs(e.dist);
        CString value;
        // The factor 10 undoes the division by 10 made when SCALE was read: SCALE=1 is kept as
        // 0.1, so a length of 250 is written as 250.
        if (m->m_bDecimalCut)
            FormatDecimal(length * e.scale * 10, value, m->m_nKeta);
        else
            FormatDecimalTrimmed(length * e.scale * 10, value, m->m_nKeta);
        text.SetText(value);
        text.m_FontName = CEntity::GetCurrentTextFontName();
        text.m_nCharSet = CEntity::GetCurrentTextCharSet();
        const int n = value.GetLength();
        // Rough width of the value, counting half the text height per character: four characters
        // at height 30 give 60. The pitch part is 0 here because the pitch was set to 0 above.
        const double estimate = n / 2.0 * text.m_dHeight * text.m_dWratio + (n - 1) * text.m_dPitch;
        // The value moves out only when the length is below both the configured limit and the
        // estimated width. With length 40 and arrow 10 the shift is 20 + 10 + 5 = 35 from the
        // middle, which is 15 past the end with the larger coordinate.
        if (m->m_dChgVal > length && length < estimate) {
            text.m_nPosiH = 1;
            const double shift = length / 2 + m->m_dArrow + 5;
            if (horizontal)
                text.m_ptOrigin.x += shift;
            else
                text.m_ptOrigin.y += shift;
        }
        m->m_Text = text;
        return true;
    }

    CObList& m_list;
    const KvParametricBuild& m_build;
    // Borrowed from the caller for the duration of one Element() call.
    const ParametricElement* m_element = nullptr;
    int m_index = -1;
    // Set by each LINE and POLY. The reader refuses a POLY that does not follow one of these, so
    // for a loaded script a value is there before it is used.
    CDoublePoint m_polyEnd;
};

// Extends the box by the rectangle between two corners given in any order. The first rectangle
// replaces the box instead of joining it, since otherwise the initial contents would count as part
// of the figure.
void Join(CDoubleRect& box, bool& any, double x1, double y1, double x2, double y2)
{
    const double l = std::min(x1, x2), r = std::max(x1, x2);
    const double b = std::min(y1, y2), t = std::max(y1, y2);
    if (!any) {
        box = CDoubleRect(l, b, r, t);
        any = true;
        return;
    }
    box.x1 = std::min(box.x1, l);
    box.y1 = std::min(box.y1, b);
    box.x2 = std::max(box.x2, r);
    box.y2 = std::max(box.y2, t);
}

} // namespace

// The index passed on is the element's position in the script, the same numbering that
// build.highlight uses. The first failure ends the loop.
BOOL KvBuildParametricEntities(const CParametricScript& script, CObList& list, const KvParametricBuild& build)
{
    CBuilder builder(list, build);
    for (size_t i = 0; i < script.m_Elements.size(); ++i)
        if (!builder.Element(script.m_Elements[i], static_cast<int>(i)))
            return FALSE;
    return TRUE;
}

// Works from the elements alone, so it needs no entities. Texts and symbols add nothing, and a
// figure made of nothing else gets the default area.
CDoubleRect KvParametricExtent(const CParametricScript& script)
{
    CDoubleRect box;
    bool any = false;
    CDoublePoint polyEnd;
    const double mimi = CEntity::GetCurrentMMMimi();
    for (const ParametricElement& e : script.m_Elements) {
        switch (e.kind) {
        case kPrmLine:
        case kPrmPoly: {
            const CDoublePoint from = e.kind == kPrmPoly ? polyEnd : CDoublePoint(e.xs, e.ys);
            const CDoublePoint to = ParametricLineEnd(e, from);
            polyEnd = to;
            Join(box, any, from.x, from.y, to.x, to.y);
            break;
        }
        case kPrmBox: Join(box, any, e.xs, e.ys, e.xs + e.width, e.ys + e.height); break;
        case kPrmCircle:
        case kPrmArc: {
            // An arc counts with its whole circle, whatever its start and sweep: centre (0, 0) and
            // radius 50 give -50 to 50 on both axes.
            const double r = e.byDiameter ? e.diameter / 2 : e.radius;
            Join(box, any, e.xs - r, e.ys - r, e.xs + r, e.ys + r);
            break;
        }
        case kPrmDimH: {
            // The extension goes on in the direction of the height: from ys = 0, a height of -100
            // with mimi 20 reaches -120.
            const double far = e.ys + e.height + (e.height >= 0 ? mimi : -mimi);
            Join(box, any, e.xs, e.ys, e.xs + e.dist, far);
            break;
        }
        case kPrmDimV: {
            const double far = e.xs + e.height + (e.height >= 0 ? mimi : -mimi);
            Join(box, any, e.xs, e.ys, far, e.ys + e.dist);
            break;
        }
        default: break;
        }
    }
    if (!any)
        return CDoubleRect(0, 0, 4200, 4200);
    return box;
}

// For an extent of (0, 0)-(200, 100) and a client of 400 x 200, g is 1.2 * 100 = 120 and h is 240,
// so the window is (-140, -70)-(340, 170) around the centre (100, 50).
CDoubleRect KvParametricPreviewWindow(const CDoubleRect& extent, int clientWidth, int clientHeight)
{
    const double hw = (extent.x2 - extent.x1) / 2;
    const double hh = (extent.y2 - extent.y1) / 2;
    const double cx = (extent.x1 + extent.x2) / 2;
    const double cy = (extent.y1 + extent.y2) / 2;
    double g = 1.2 * std::max(hw, hh);
    if (g <= 0)
        g = 1;  // a figure of one point still gets a window
    // The multiplication comes first and in double, so the division is not an integer one. A
    // client without height gets a square window.
    const double h = clientHeight > 0 ? g * clientWidth / clientHeight : g;
    // left, bottom, right, top
    return CDoubleRect(cx - h, cy - g, cx + h, cy + g);
}

// The entity's type code decides the cast, so the list may hold nothing but entities. Positions
// and sizes are multiplied; angles and text ratios stay as they are.
void KvScaleParametricEntities(CObList& list, double ratio)
{
    if (ratio == 1.0)
        return;
    auto scale = [&](CDoublePoint& p) {
        p.x *= ratio;
        p.y *= ratio;
    };
    // Circles and arcs: the centre and both radii.
    auto scaleRound = [&](auto* round) {
        scale(round->m_ptCenter);
        round->m_dRadius *= ratio;
        round->m_dRadius2 *= ratio;
    };
    // GetNext moves pos on before the entity is handled.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* entity = static_cast<CEntity*>(list.GetNext(pos));
        switch (entity->m_nType) {
        case ENTITY_MOVEPEN:
        case ENTITY_LINE:
            // A POLY's move pen carries the line code.
            if (auto* pen = dynamic_cast<CMovePen*>(entity))
                scale(pen->m_Point);
            else if (auto* line = dynamic_cast<CLine*>(entity))
                scale(line->m_Point);
            break;
        case ENTITY_CIRCLE:
            scaleRound(static_cast<CCircle*>(entity));
            break;
        case ENTITY_ARC:
            scaleRound(static_cast<CArc*>(entity));
            break;
        case ENTITY_TEXT: {
            auto* t = static_cast<CText*>(entity);
            scale(t->m_ptOrigin);
            // A height that would become 0 or negative is set to 1 instead.
            t->m_dHeight = t->m_dHeight * ratio > 0 ? t->m_dHeight * ratio : 1;
            break;
        }
        case ENTITY_MEASUREMENT: {
            auto* m = static_cast<CMeasurement*>(entity);
            scale(m->m_ptMid);
            scale(m->m_ptPos);
            for (int i = 0; i < m->m_nPointCount && m->m_pPoints != nullptr; ++i)
                scale(m->m_pPoints[i]);
            // The value text is moved and resized but not written anew, so it still shows the
            // length from the script.
            scale(m->m_Text.m_ptOrigin);
            m->m_Text.m_dHeight = m->m_Text.m_dHeight * ratio > 0 ? m->m_Text.m_dHeight * ratio : 1;
            break;
        }
        case ENTITY_SYMBOL: {
            auto* s = static_cast<CSymbol*>(entity);
            scale(s->m_ptOrigin);
            s->m_dScale *= ratio;
            break;
        }
        default: break;
        }
    }
}

void KvLoadParametricLayerColors(COLORREF (&colors)[256])
{
    // Filled first, so that the early return below leaves a defined table.
    std::fill(std::begin(colors), std::end(colors), 0);
    CString name;
    name.LoadString(25082);
    const CString path = KvProgramFolderPath(name);
    if (name.IsEmpty() || !PathFileExists(path))
        return;
    for (int i = 0; i < 256; ++i) {
        CString section;
        // The number is padded to three digits: layer 7 reads section LAYER_007. A missing section
        // or key gives 0.
        section.Format(L"LAYER_%03d", i);
        colors[i] = GetPrivateProfileInt(section, L"COLOR", 0, path);
    }
}
