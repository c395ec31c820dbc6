// The property dialogs of the entity kinds: which values each kind offers,
// and how the changed ones go back into the entity. Kinds whose values are
// edited by commands of their own (symbols, option areas, dimensions,
// circuit lines) or that are not drawn offer none.

#include "outside/entcore/Arc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityPropertyDialog.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/IPoint.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Marking.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/Text.h"
#include "resources/ids/entcore.h"

#include <cmath>
#include <functional>

namespace {
using Field = CEntityPropertyField;

// Default range of a number field, plus or minus this value; it also caps lengths and radii.
constexpr double kCoordinateLimit = 1e7;
constexpr double kPi = 3.141592653589793;
// The limits of the program's character settings.
constexpr double kMinTextSize = 0.1, kMaxTextSize = 256.0;
constexpr double kMinWidthRatio = 0.1, kMaxWidthRatio = 100.0;
// Slant is limited to this many degrees either way, short of 90, where the letters would lie flat.
constexpr double kMaxSlant = 89.0;
constexpr int kMaxTextChars = 1280;
constexpr int kMaxLabelChars = 255;

// Leaves the field's kind at its default; the angle helpers below start from this and then set
// their own kind.
Field Number(int id, double value, double lo = -kCoordinateLimit, double hi = kCoordinateLimit)
{
    Field f;
    f.id = id;
    f.value = value;
    f.minValue = lo;
    f.maxValue = hi;
    return f;
}

Field ReadOnlyNumber(int id, double value)
{
    Field f = Number(id, value);
    f.readOnly = true;
    return f;
}

// The value is in radians but the limits are in degrees. The Angle kind marks this mix for the
// dialog, whose answer is read back in radians: PlanLine passes it straight to std::cos.
Field AngleField(int id, double radians, double loDegrees = -360.0, double hiDegrees = 360.0)
{
    Field f = Number(id, radians, loDegrees, hiDegrees);
    f.kind = Field::Angle;
    return f;
}

// For members that are themselves stored in degrees, such as a text's angle. Choosing between this
// and AngleField depends on the member's unit; the wrong one would scale the value by about 57.3.
Field DegreesField(int id, double degrees, double lo = -360.0, double hi = 360.0)
{
    Field f = Number(id, degrees, lo, hi);
    f.kind = Field::Degrees;
    return f;
}

Field TextField(int id, const CString& text, int maxChars, bool lines = false)
{
    Field f;
    f.id = id;
    f.kind = lines ? Field::Lines : Field::Text;
    f.text = text;
    f.maxChars = maxChars;
    return f;
}

// Any non-zero flag becomes 1, so a stored 5 and a stored 1 show the same tick.
Field CheckField(int id, int value)
{
    Field f;
    f.id = id;
    f.kind = Field::Check;
    f.value = value != 0 ? 1 : 0;
    return f;
}

// The field's value is an index into choices, and that index is written back as the member's code.
// The order of the list must therefore follow the stored codes, starting at 0.
Field ChoiceField(int id, int index, std::vector<UINT> choices)
{
    Field f;
    f.id = id;
    f.kind = Field::Choice;
    // A stored code outside the list shows as the first item.
    f.value = index >= 0 && index < static_cast<int>(choices.size()) ? index : 0;
    f.choices = std::move(choices);
    return f;
}

// What one kind's dialog shows and how its answer goes back.
struct PropertyPlan {
    UINT templateId = 0;
    std::vector<Field> fields;
    // Holds a reference to the entity the plan was made from, so it must run while that entity
    // still exists. Property calls it straight after the dialog closes.
    std::function<void(const CEntityPropertyDialog&)> apply;
};

// Reads the closed dialog on behalf of the apply functions. It keeps a reference, so it must not
// outlive the dialog, and each apply function makes its own as a local.
class Answer {
public:
    explicit Answer(const CEntityPropertyDialog& dialog) : m_dialog(dialog) {}
    bool Changed(int id) const { return m_dialog.IsChanged(id) != FALSE; }
    // Looks the field up and uses it at once, so id must be one that the plan put into its field
    // list. The same holds for Text.
    double Value(int id) const { return m_dialog.Field(id)->value; }
    const CString& Text(int id) const { return m_dialog.Field(id)->text; }
    // Writes a value only when the user changed it, so an untouched value
    // keeps every bit it had.
    template <class T>
    void Take(int id, T& member) const
    {
        if (Changed(id))
            member = static_cast<T>(Value(id));
    }

private:
    const CEntityPropertyDialog& m_dialog;
};

// Uses one fixed pair of ids, so a dialog can hold a single point made this way. TakePoint reads
// the same pair back.
void PointFields(std::vector<Field>& fields, const CDoublePoint& p)
{
    fields.push_back(Number(IDC_PROP_X, p.x));
    fields.push_back(Number(IDC_PROP_Y, p.y));
}

// Each coordinate is taken separately: changing x alone leaves y exactly as stored.
void TakePoint(const Answer& a, CDoublePoint& p)
{
    a.Take(IDC_PROP_X, p.x);
    a.Take(IDC_PROP_Y, p.y);
}

bool PlanLine(CLine& line, PropertyPlan& plan)
{
    // Its ends (start first); a line without a start has only its end.
    CDoublePoint ends[2];
    // Edge returning 2 means that both ends are known, with the start first. Otherwise start and
    // end coincide, and the dialog shows length 0 and angle 0.
    const CDoublePoint start = line.Edge(ends) == 2 ? ends[0] : line.m_Point;
    const CDoublePoint end = line.m_Point;
    const double dx = end.x - start.x, dy = end.y - start.y;
    plan.templateId = IDD_LINE_PROPERTY;
    // The start is for information: the line stores its end in m_Point, and the apply step does
    // not write a start. From (0, 0) to (3, 4) the length shows as 5 and the angle as about 53.13
    // degrees.
    plan.fields = {ReadOnlyNumber(IDC_PROP_START_X, start.x), ReadOnlyNumber(IDC_PROP_START_Y, start.y),
                   Number(IDC_PROP_END_X, end.x), Number(IDC_PROP_END_Y, end.y),
                   Number(IDC_PROP_LENGTH, std::hypot(dx, dy), 0.0, kCoordinateLimit),
                   AngleField(IDC_PROP_ANGLE, std::atan2(dy, dx)), CheckField(IDC_PROP_AUX, line.m_nAux)};
    // The start is captured by value because it is a local that is gone by the time apply runs;
    // the line itself is captured by reference so that the edit reaches it.
    plan.apply = [&line, start](const CEntityPropertyDialog& dialog) {
        Answer a(dialog);
        // Length and direction lay the end out again from the start; else
        // the end point is taken as typed.
        if (a.Changed(IDC_PROP_LENGTH) || a.Changed(IDC_PROP_ANGLE)) {
            // Both are read even if just one was changed; the other still carries its opening
            // value. Setting the length of (0, 0)-(3, 4) from 5 to 10 keeps the direction and
            // moves the end to (6, 8). End coordinates typed in the same session are ignored in
            // this branch.
            const double length = a.Value(IDC_PROP_LENGTH), angle = a.Value(IDC_PROP_ANGLE);
            line.m_Point = CDoublePoint(start.x + length * std::cos(angle), start.y + length * std::sin(angle));
        } else {
            a.Take(IDC_PROP_END_X, line.m_Point.x);
            a.Take(IDC_PROP_END_Y, line.m_Point.y);
        }
        a.Take(IDC_PROP_AUX, line.m_nAux);
    };
    return true;
}

bool PlanCircle(CCircle& circle, PropertyPlan& plan)
{
    plan.templateId = IDD_CIRCLE_PROPERTY;
    PointFields(plan.fields, circle.m_ptCenter);
    // The first radius must stay above zero, at least 0.001, while the second may be 0.
    plan.fields.push_back(Number(IDC_PROP_RADIUS, circle.m_dRadius, 0.001, kCoordinateLimit));
    plan.fields.push_back(Number(IDC_PROP_RADIUS2, circle.m_dRadius2, 0.0, kCoordinateLimit));
    plan.fields.push_back(AngleField(IDC_PROP_ANGLE, circle.m_dAngle));
    plan.fields.push_back(CheckField(IDC_PROP_FILL, circle.m_bPaint));
    plan.fields.push_back(CheckField(IDC_PROP_AUX, circle.m_nAux));
    plan.apply = [&circle](const CEntityPropertyDialog& dialog) {
        Answer a(dialog);
        TakePoint(a, circle.m_ptCenter);
        a.Take(IDC_PROP_RADIUS, circle.m_dRadius);
        a.Take(IDC_PROP_RADIUS2, circle.m_dRadius2);
        a.Take(IDC_PROP_ANGLE, circle.m_dAngle);
        a.Take(IDC_PROP_FILL, circle.m_bPaint);
        a.Take(IDC_PROP_AUX, circle.m_nAux);
    };
    return true;
}

// The extent is edited as a sweep from the start angle, not as an end angle. Both are stored in
// radians and may be negative, down to -360 degrees.
bool PlanArc(CArc& arc, PropertyPlan& plan)
{
    plan.templateId = IDD_ARC_PROPERTY;
    PointFields(plan.fields, arc.m_ptCenter);
    plan.fields.push_back(Number(IDC_PROP_RADIUS, arc.m_dRadius, 0.001, kCoordinateLimit));
    plan.fields.push_back(Number(IDC_PROP_RADIUS2, arc.m_dRadius2, 0.0, kCoordinateLimit));
    plan.fields.push_back(AngleField(IDC_PROP_START_ANGLE, arc.m_dStartAngle));
    plan.fields.push_back(AngleField(IDC_PROP_SWEEP, arc.m_dSweepAngle));
    plan.fields.push_back(CheckField(IDC_PROP_AUX, arc.m_nAux));
    plan.apply = [&arc](const CEntityPropertyDialog& dialog) {
        Answer a(dialog);
        TakePoint(a, arc.m_ptCenter);
        a.Take(IDC_PROP_RADIUS, arc.m_dRadius);
        a.Take(IDC_PROP_RADIUS2, arc.m_dRadius2);
        a.Take(IDC_PROP_START_ANGLE, arc.m_dStartAngle);
        a.Take(IDC_PROP_SWEEP, arc.m_dSweepAngle);
        a.Take(IDC_PROP_AUX, arc.m_nAux);
    };
    return true;
}

bool PlanPoint(CIPoint& point, PropertyPlan& plan)
{
    plan.templateId = IDD_POINT_PROPERTY;
    PointFields(plan.fields, point.m_Point);
    // The temporary Answer lives until the end of the full expression, which covers the whole
    // TakePoint call.
    plan.apply = [&point](const CEntityPropertyDialog& dialog) { TakePoint(Answer(dialog), point.m_Point); };
    return true;
}

bool PlanPaint(CPaint& paint, PropertyPlan& plan)
{
    plan.templateId = IDD_PAINT_PROPERTY;
    std::vector<UINT> patterns;
    // Seven pattern names with consecutive string ids, IDS_PAINT_FILL to IDS_PAINT_FILL + 6. The
    // loop index doubles as the m_nHatch code, so a new pattern goes at the end.
    for (UINT i = 0; i <= 6; ++i)
        patterns.push_back(IDS_PAINT_FILL + i);
    plan.fields = {ChoiceField(IDC_PROP_PATTERN, paint.m_nHatch, patterns), CheckField(IDC_PROP_OUTLINE, paint.m_bOutline),
                   CheckField(IDC_PROP_OPAQUE, paint.m_bOpaque)};
    plan.apply = [&paint](const CEntityPropertyDialog& dialog) {
        Answer a(dialog);
        a.Take(IDC_PROP_PATTERN, paint.m_nHatch);
        a.Take(IDC_PROP_OUTLINE, paint.m_bOutline);
        a.Take(IDC_PROP_OPAQUE, paint.m_bOpaque);
    };
    return true;
}

bool PlanText(CText& text, PropertyPlan& plan)
{
    plan.templateId = IDD_TEXT_PROPERTY;
    // Angle and slant are stored in degrees here, unlike the radians of circles and arcs. The
    // position lists fix the codes: 0 centre, 1 left, 2 right across, and 0 top, 1 middle, 2
    // bottom down.
    plan.fields = {TextField(IDC_PROP_TEXT, text.m_Text, kMaxTextChars, true),
                   Number(IDC_PROP_HEIGHT, text.m_dHeight, kMinTextSize, kMaxTextSize),
                   Number(IDC_PROP_WIDTH_RATIO, text.m_dWratio, kMinWidthRatio, kMaxWidthRatio),
                   DegreesField(IDC_PROP_ANGLE, text.m_dAngle),
                   DegreesField(IDC_PROP_SLANT, text.m_dSlant, -kMaxSlant, kMaxSlant),
                   CheckField(IDC_PROP_BOLD, text.m_bBold),
                   CheckField(IDC_PROP_UNDERLINE, text.m_bUnderLine),
                   ChoiceField(IDC_PROP_POS_H, text.m_nPosiH, {IDS_POSITION_CENTRE, IDS_POSITION_LEFT, IDS_POSITION_RIGHT}),
                   ChoiceField(IDC_PROP_POS_V, text.m_nPosiV, {IDS_POSITION_TOP, IDS_POSITION_MIDDLE, IDS_POSITION_BOTTOM})};
    PointFields(plan.fields, text.m_ptOrigin);
    plan.apply = [&text](const CEntityPropertyDialog& dialog) {
        Answer a(dialog);
        // The wording goes through SetText instead of a plain assignment, and it comes before the
        // other values are written.
        if (a.Changed(IDC_PROP_TEXT))
            text.SetText(a.Text(IDC_PROP_TEXT));
        a.Take(IDC_PROP_HEIGHT, text.m_dHeight);
        a.Take(IDC_PROP_WIDTH_RATIO, text.m_dWratio);
        a.Take(IDC_PROP_ANGLE, text.m_dAngle);
        a.Take(IDC_PROP_SLANT, text.m_dSlant);
        a.Take(IDC_PROP_BOLD, text.m_bBold);
        a.Take(IDC_PROP_UNDERLINE, text.m_bUnderLine);
        a.Take(IDC_PROP_POS_H, text.m_nPosiH);
        a.Take(IDC_PROP_POS_V, text.m_nPosiV);
        TakePoint(a, text.m_ptOrigin);
    };
    return true;
}

bool PlanCircumText(CCircumStr& text, PropertyPlan& plan)
{
    plan.templateId = IDD_CIRCUM_TEXT_PROPERTY;
    // Without the lines flag this is a one-line text field, whereas PlanText asks for several
    // lines. The angles are in radians, so they use AngleField.
    plan.fields = {TextField(IDC_PROP_TEXT, text.m_Text, kMaxTextChars),
                   Number(IDC_PROP_HEIGHT, text.m_dHeight, kMinTextSize, kMaxTextSize),
                   Number(IDC_PROP_RADIUS, text.m_dRadius, 0.001, kCoordinateLimit),
                   AngleField(IDC_PROP_START_ANGLE, text.m_dStartAngle),
                   AngleField(IDC_PROP_SWEEP, text.m_dSweepAngle),
                   CheckField(IDC_PROP_INNER, text.m_bInner),
                   CheckField(IDC_PROP_BOLD, text.m_bBold)};
    PointFields(plan.fields, text.m_ptCenter);
    plan.apply = [&text](const CEntityPropertyDialog& dialog) {
        Answer a(dialog);
        if (a.Changed(IDC_PROP_TEXT))
            text.SetText(a.Text(IDC_PROP_TEXT));
        a.Take(IDC_PROP_HEIGHT, text.m_dHeight);
        a.Take(IDC_PROP_RADIUS, text.m_dRadius);
        a.Take(IDC_PROP_START_ANGLE, text.m_dStartAngle);
        a.Take(IDC_PROP_SWEEP, text.m_dSweepAngle);
        a.Take(IDC_PROP_INNER, text.m_bInner);
        a.Take(IDC_PROP_BOLD, text.m_bBold);
        TakePoint(a, text.m_ptCenter);
    };
    return true;
}

bool PlanAssistLine(CAssistLine& line, PropertyPlan& plan)
{
    plan.templateId = IDD_ASSIST_LINE_PROPERTY;
    PointFields(plan.fields, line.m_Point);
    plan.fields.push_back(AngleField(IDC_PROP_ANGLE, line.m_dAngle));
    plan.apply = [&line](const CEntityPropertyDialog& dialog) {
        Answer a(dialog);
        TakePoint(a, line.m_Point);
        if (a.Changed(IDC_PROP_ANGLE)) {
            // An endless line's direction is kept in [0, 180) degrees.
            double angle = std::fmod(a.Value(IDC_PROP_ANGLE), kPi);
            // fmod keeps the sign of its first operand, so a negative direction needs half a turn
            // added: -30 degrees becomes 150. Positive input is already in range, with 270 giving
            // 90 and 180 giving 0.
            if (angle < 0)
                angle += kPi;
            line.m_dAngle = angle;
        }
    };
    return true;
}

bool PlanArrow(CArrow& arrow, PropertyPlan& plan)
{
    plan.templateId = IDD_ARROW_PROPERTY;
    // The size may be 0 and shares its upper limit with the text height. Line form codes follow
    // the list: 0 straight, 1 curve, 2 points.
    plan.fields = {Number(IDC_PROP_ARROW_SIZE, arrow.m_dArrowSize, 0.0, kMaxTextSize), CheckField(IDC_PROP_BOTH, arrow.m_bBoth),
                   ChoiceField(IDC_PROP_LINE_FORM, arrow.m_nLineForm,
                               {IDS_LINE_FORM_STRAIGHT, IDS_LINE_FORM_CURVE, IDS_LINE_FORM_POINTS}),
                   TextField(IDC_PROP_TEXT, arrow.m_Text.m_Text, kMaxTextChars, true)};
    plan.apply = [&arrow](const CEntityPropertyDialog& dialog) {
        Answer a(dialog);
        a.Take(IDC_PROP_ARROW_SIZE, arrow.m_dArrowSize);
        a.Take(IDC_PROP_BOTH, arrow.m_bBoth);
        a.Take(IDC_PROP_LINE_FORM, arrow.m_nLineForm);
        // The text is a CText member of the arrow. If the arrow has its comment flag set, the
        // comment is repositioned, which has to follow SetText so that it works from the new
        // wording.
        if (a.Changed(IDC_PROP_TEXT)) {
            arrow.m_Text.SetText(a.Text(IDC_PROP_TEXT));
            if (arrow.m_bComment)
                arrow.AdjustCommentPosition();
        }
    };
    return true;
}

bool PlanFlow(CFlow& flow, PropertyPlan& plan)
{
    plan.templateId = IDD_FLOW_PROPERTY;
    plan.fields = {TextField(IDC_PROP_TEXT, flow.m_Text.m_Text, kMaxTextChars, true),
                   ChoiceField(IDC_PROP_SHAPE, flow.m_nShape, {IDS_FLOW_ROUNDED_BOX, IDS_FLOW_ELLIPSE}),
                   CheckField(IDC_PROP_FILL, flow.m_bFill)};
    // The layout call comes last, after text and shape are in place, and runs on every apply, even
    // when just the fill was changed.
    plan.apply = [&flow](const CEntityPropertyDialog& dialog) {
        Answer a(dialog);
        if (a.Changed(IDC_PROP_TEXT))
            flow.m_Text.SetText(a.Text(IDC_PROP_TEXT));
        a.Take(IDC_PROP_SHAPE, flow.m_nShape);
        a.Take(IDC_PROP_FILL, flow.m_bFill);
        // The text stays centred in the frame.
        flow.RecalcTextLauout();
    };
    return true;
}

bool PlanMarking(CMarking& marking, PropertyPlan& plan)
{
    plan.templateId = IDD_MARKING_PROPERTY;
    // The length limit is the marking class's own TEXT_LENGTH, not the general text limit, and the
    // text is copied into a CString for the field.
    plan.fields = {TextField(IDC_PROP_TEXT, CString(marking.m_szText), CMarking::TEXT_LENGTH, true),
                   TextField(IDC_PROP_LABEL, marking.m_strLabel, kMaxLabelChars)};
    plan.apply = [&marking](const CEntityPropertyDialog& dialog) {
        Answer a(dialog);
        if (a.Changed(IDC_PROP_TEXT))
            marking.SetText(a.Text(IDC_PROP_TEXT));
        // The label is assigned directly, while the marking's text has to go through SetText.
        if (a.Changed(IDC_PROP_LABEL))
            marking.m_strLabel = a.Text(IDC_PROP_LABEL);
    };
    return true;
}

bool PlanUpDownMark(CTachiage& mark, PropertyPlan& plan)
{
    plan.templateId = IDD_UPDOWN_MARK_PROPERTY;
    // The label is the single editable value of this kind; the mark's other data cannot be reached
    // from the dialog.
    plan.fields = {TextField(IDC_PROP_LABEL, mark.m_strLabel, kMaxLabelChars)};
    plan.apply = [&mark](const CEntityPropertyDialog& dialog) {
        Answer a(dialog);
        if (a.Changed(IDC_PROP_LABEL))
            mark.m_strLabel = a.Text(IDC_PROP_LABEL);
    };
    return true;
}

// Call IsOwnClass first: the static casts below trust m_nType, and an entity whose class does not
// match its code would be accessed as the wrong type. False means that the kind has no dialog, and
// the plan is left empty.
bool MakePlan(CEntity& e, PropertyPlan& plan)
{
    // By exact kind: a curve is a polyline, an oval a circle, but only the
    // kinds listed here have dialogs.
    switch (e.m_nType) {
    case ENTITY_LINE:
        return PlanLine(static_cast<CLine&>(e), plan);
    case ENTITY_CIRCLE:
        return PlanCircle(static_cast<CCircle&>(e), plan);
    case ENTITY_ARC:
        return PlanArc(static_cast<CArc&>(e), plan);
    case ENTITY_IPOINT:
        return PlanPoint(static_cast<CIPoint&>(e), plan);
    case ENTITY_PAINT:
        return PlanPaint(static_cast<CPaint&>(e), plan);
    case ENTITY_TEXT:
        return PlanText(static_cast<CText&>(e), plan);
    case ENTITY_CIRCUMSTR:
        return PlanCircumText(static_cast<CCircumStr&>(e), plan);
    case ENTITY_ASSISTLINE:
        return PlanAssistLine(static_cast<CAssistLine&>(e), plan);
    case ENTITY_ARROW:
        return PlanArrow(static_cast<CArrow&>(e), plan);
    case ENTITY_FLOW:
        return PlanFlow(static_cast<CFlow&>(e), plan);
    case ENTITY_MARKING:
        return PlanMarking(static_cast<CMarking&>(e), plan);
    case ENTITY_TACHIAGE:
        return PlanUpDownMark(static_cast<CTachiage&>(e), plan);
    default:
        return false;
    }
}

// The kind code alone does not prove the class (a record may carry any code).
bool IsOwnClass(const CEntity& e)
{
    // Must list the same kinds as MakePlan. A kind added there alone is turned away by Property;
    // one added here alone is reported as supported although its dialog does not open.
    switch (e.m_nType) {
    case ENTITY_LINE: return dynamic_cast<const CLine*>(&e) != nullptr;
    case ENTITY_CIRCLE: return dynamic_cast<const CCircle*>(&e) != nullptr;
    case ENTITY_ARC: return dynamic_cast<const CArc*>(&e) != nullptr;
    case ENTITY_IPOINT: return dynamic_cast<const CIPoint*>(&e) != nullptr;
    case ENTITY_PAINT: return dynamic_cast<const CPaint*>(&e) != nullptr;
    case ENTITY_TEXT: return dynamic_cast<const CText*>(&e) != nullptr;
    case ENTITY_CIRCUMSTR: return dynamic_cast<const CCircumStr*>(&e) != nullptr;
    case ENTITY_ASSISTLINE: return dynamic_cast<const CAssistLine*>(&e) != nullptr;
    case ENTITY_ARROW: return dynamic_cast<const CArrow*>(&e) != nullptr;
    case ENTITY_FLOW: return dynamic_cast<const CFlow*>(&e) != nullptr;
    case ENTITY_MARKING: return dynamic_cast<const CMarking*>(&e) != nullptr;
    case ENTITY_TACHIAGE: return dynamic_cast<const CTachiage*>(&e) != nullptr;
    default: return false;
    }
}
}  // namespace

// Runs the whole edit: check the class, build the plan, show the dialog, write back. TRUE means
// that a change was applied, so FALSE covers an unsupported kind, a cancel and an OK without
// changes alike.
BOOL CEntity::Property()
{
    if (!IsOwnClass(*this))
        return FALSE;
    PropertyPlan plan;
    if (!MakePlan(*this, plan))
        return FALSE;
    CEntityPropertyDialog dialog(plan.templateId, plan.fields);
    // Leaving here skips both the write-back and the stamp, so confirming an untouched dialog does
    // not mark the entity as changed.
    if (dialog.DoModal() != IDOK || !dialog.IsAnyChanged())
        return FALSE;
    // The new values are written before the stamp moves, so the stamp stands for the finished
    // edit.
    plan.apply(dialog);
    BumpChangeStamp();
    return TRUE;
}

// Makes the same class test as Property without building a plan, so it can be asked without
// opening a dialog.
BOOL CEntity::IsPropertySupported() const
{
    return IsOwnClass(*this) ? TRUE : FALSE;
}
