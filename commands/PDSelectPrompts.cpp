// What the select command tells the user and takes typed: the status-line
// prompt of every state and edit mode, the numeric-input bar of each mode
// and parameter, Space and SHIFT+Space in the bar, Tab (the typed values),
// and the drag value of the status field.

#include "commands/PDSelect.h"

#include <cmath>
#include <cwchar>

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "commands/SelectMessages.h"
#include "common/CircleCuts.h"
#include "common/GeometryHelpers.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Measurement.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

namespace selectprompts {

// The mode is stored as a plain int, so comparing it with a named mode needs this cast, while the
// switches cast the other way.
constexpr int PromptModeOf(SelectEditMode m) { return static_cast<int>(m); }

// Id 0 stands for "no text" and gives an empty string without asking for a resource; EditModeTexts
// counts on this when it hands out zero ids.
CString PromptText(UINT id)
{
    CString s;
    if (id != 0) {
        s.LoadString(id);
    }
    return s;
}

// As many decimals as the value has, at least one.
CString ShortestDecimals(double value)
{
    CString number;
    // Stops at the first text that reads back to within 1e-9 of the value: 0.75 is tried as 0.8,
    // which fails, and then as 0.75. A value that needs more places, such as one third, keeps the
    // six-decimal text 0.333333 of the last round.
    for (int decimals = 1; decimals <= 6; ++decimals) {
        number.Format(L"%.*f", decimals, value);
        if (std::fabs(wcstod(number, nullptr) - value) < 1e-9) {
            break;
        }
    }
    return number;
}

// The high bit says that the key is down. The low bit is the toggle state and must be masked out,
// or a released key could count as held.
bool PromptShiftHeld() { return (::GetKeyState(VK_SHIFT) & 0x8000) != 0; }

// The prompt's name and step text in an edit mode.
void EditModeTexts(int mode, int step, bool mirrorAxisPick, bool dimensionAboveFour, UINT& name, UINT& text)
{
    // Indexed by the mode itself, as is the name below, so the four transform modes must keep the
    // values 0 to 3: mode 2 gives name 24162 and text 25405.
    constexpr UINT kTransformSteps[4] = {25399, 25400, 25405, 25406};
    switch (static_cast<SelectEditMode>(mode)) {
    case SelectEditMode::Move:
    case SelectEditMode::Copy:
    case SelectEditMode::Rotate:
    case SelectEditMode::RotateCopy:
        name = 24160 + static_cast<UINT>(mode);
        text = kTransformSteps[mode];
        return;
    case SelectEditMode::Mirror:
    case SelectEditMode::MirrorCopy:
        name = mode == PromptModeOf(SelectEditMode::Mirror) ? 24469 : 24470;
        // Start passes true here when the rubber band is missing or hidden, so the text changes
        // once a band is visible.
        text = mirrorAxisPick ? 24475 : 25407;
        return;
    case SelectEditMode::LineCornerPoint: name = 24164; text = 24850; return;
    case SelectEditMode::LineExpansion: name = 24165; text = 24850; return;
    case SelectEditMode::MiddlePointAddition: name = 24166; text = 24027; return;
    case SelectEditMode::RadiusChange: name = 24167; text = 24022; return;
    // The one mode whose text follows the step; at step 1 it shares text 24176 with the central
    // angle change.
    case SelectEditMode::ArcIzing: name = 24168; text = step == 1 ? 24176 : 24175; return;
    case SelectEditMode::EllipseIzing: name = 24169; text = 24177; return;
    case SelectEditMode::CentralAngleChange: name = 24181; text = 24176; return;
    case SelectEditMode::ArcCornerPoint: name = 24164; text = 24180; return;
    case SelectEditMode::RouteChange: name = 24178; text = 24179; return;
    case SelectEditMode::Slide: name = 24526; text = 24027; return;
    case SelectEditMode::DimensionLengthChange: name = 24486; text = 24027; return;
    case SelectEditMode::DimensionLeaderLengthChange: name = 24584; text = 25418; return;
    case SelectEditMode::DimensionHeightChange: name = 24589; text = 24027; return;
    case SelectEditMode::DimensionValueMove: name = 24586; text = dimensionAboveFour ? 25587 : 24587; return;
    case SelectEditMode::LeaderCornerPoint: name = 24528; text = 25421; return;
    case SelectEditMode::OptionAreaSizeChange: name = 25034; text = 24027; return;
    case SelectEditMode::BorderRegionChange: name = 25395; text = 24027; return;
    // Both ids are cleared on purpose, because the caller has preset the name with the command's
    // own and would otherwise show it.
    case SelectEditMode::DimensionsHeightChange: name = 0; text = 0; return;
    case SelectEditMode::LeaderAlignment: name = 25423; text = 25424; return;
    case SelectEditMode::DimensionLineSplit: name = 25426; text = 24027; return;
    case SelectEditMode::BalloonResize: name = 25469; text = 24027; return;
    case SelectEditMode::CountupCopy: name = 25475; text = 25400; return;
    case SelectEditMode::EndPointDiameterChange: name = 25586; text = 25587; return;
    default: name = 24164; text = 24027; return;
    }
}

// The highest parameter of a mode's bar; -1 when SHIFT+Space leaves it.
int LastParameter(int mode)
{
    // The answer is the last index, not a count: 3 means the four bars 0 to 3. It must agree with
    // the parameters ShowInputBar can build for the mode, or SHIFT+Space would stop at an index
    // without a bar. Modes with a single bar, such as RadiusChange, fall to -1 and ignore the key.
    switch (static_cast<SelectEditMode>(mode)) {
    case SelectEditMode::Move:
    case SelectEditMode::Copy: return 3;
    case SelectEditMode::Rotate:
    case SelectEditMode::RotateCopy:
    case SelectEditMode::LineCornerPoint: return 2;
    case SelectEditMode::LineExpansion: return 1;
    case SelectEditMode::CountupCopy: return 4;
    default: return -1;
    }
}

// A negative radius lands on the opposite side of the centre, which Slide uses for negative
// distances. Centre (10, 0), radius 5 and a quarter turn give (10, 5).
CDoublePoint PromptAtAngle(const CDoublePoint& centre, double radius, double radians)
{
    return CDoublePoint(centre.x + radius * std::cos(radians), centre.y + radius * std::sin(radians));
}

} // namespace selectprompts

using namespace selectprompts;

// ---- the prompt ----

CString CPDSelect::GetName(CString& name)
{
    name = PromptText(IDS_SELECT_NAME);
    return name;
}

// Works the prompt out afresh from the current state on each call. During an edit drag the mode
// sets both ids; otherwise the name stays the command's own and the step text depends on the
// points set and the selection.
void CPDSelect::Start()
{
    UINT nameId = IDS_SELECT_NAME;
    UINT stepId = 0;
    if (m_bEditDragging) {
        const bool axisPick = m_pRubberBand == nullptr || m_pRubberBand->m_bHidden != 0;
        CEntity* only = GetSingleSelected();
        // The type is tested before the cast, so the kind is read from a measurement and from
        // nothing else. The result matters to DimensionValueMove alone.
        const bool aboveFour = GetSelectionCount() == 1 && only != nullptr &&
                               only->m_nType == ENTITY_MEASUREMENT &&
                               static_cast<CMeasurement*>(only)->m_nKind > 4;
        EditModeTexts(m_nMode, m_nStep, axisPick, aboveFour, nameId, stepId);
    } else {
        const int count = GetSelectionCount();
        // A first point already set wins over what the selection holds. The tests after it run
        // from narrow to wide: auxiliary data together with a symbol must come before either
        // alone, and the plain count texts are reached when neither flag is set.
        if (m_nPoints == 1) {
            stepId = count > 0 ? 25651 : 24025;
        } else if (count > 0 && m_summary.auxiliaryData && m_summary.symbol) {
            stepId = 25352;
        } else if (count > 0 && m_summary.auxiliaryData) {
            stepId = 25351;
        } else if (count > 0 && m_summary.symbol) {
            stepId = 24658;
        } else if (count == 1) {
            stepId = 24678;
        } else if (count > 0) {
            stepId = 24657;
        } else {
            stepId = 24024;
        }
    }
    CString prompt;
    FormatPrompt(prompt, PromptText(nameId), PromptText(stepId));
    // The pointer leads into the local string, which is gone when Start returns, so the receiver
    // may use the text only during the call.
    SendToFrame(FM_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(prompt)));
}

// ---- the numeric-input bar ----

void CPDSelect::ShowInputBar()
{
    CWnd* bar = GetInputBar();
    if (!CanShowInputBar(bar)) {
        return;
    }
    CCommandHost& host = KvCommandHost();
    // The bar is taken down first and put up again at the end only if a layout was made, so a mode
    // or parameter without fields leaves no stale bar behind.
    host.ShowInput(bar, 0);
    if (!m_bEditDragging) {
        return;
    }
    // Without a rubber band the neutral values stand in: scale 1 and rotation 0.
    const double scale = m_pRubberBand != nullptr ? m_pRubberBand->m_dScale : 1.0;
    CString rotation;
    rotation.Format(L"%f", m_pRubberBand != nullptr ? m_pRubberBand->m_dRotation : 0.0);
    // The offset and quantity of the copying modes: a whole number 1..100.
    auto copyFields = [&]() {
        // ApplyTypedInput reads the fields by these same numbers, 0 for X, 1 for Y and 2 for the
        // quantity, so the two places must change together.
        host.ResetFields(bar, 3);
        host.SetField(bar, 0, PromptText(24081) + L" X:", 0, 0, 0, 0.0, 0.0);
        host.SetField(bar, 1, L"Y:", 0, 0, 0, 0.0, 0.0);
        host.SetField(bar, 2, PromptText(24084) + L":", 1, 0, 1, 1.0, kCopyQuantityMax);
        host.SetFieldText(bar, 2, L"1");
    };
    // The shared parameters of the transform modes from index first on:
    // magnification, scale, angle.
    auto shared = [&](int index, int first, bool withAngle) {
        // The parameter index is compared relative to first, which is 1 in most transform modes
        // and 2 in Count-up copy: there index 3 is first + 1 and gives the scale bar. False means
        // that no parameter has this index, and the bar stays down.
        if (index == first) {
            SetupMagnificationBar(bar, ShortestDecimals(scale));
        } else if (index == first + 1) {
            // Shows the two texts typed last, which ApplyTypedInput keeps in these members.
            SetupScaleBar(bar, m_scaleBefore, m_scaleAfter);
        } else if (index == first + 2 && withAngle) {
            SetupAngleBar(bar, rotation);
        } else {
            return false;
        }
        return true;
    };
    bool made = true;
    const int p = m_inputMode;
    switch (static_cast<SelectEditMode>(m_nMode)) {
    case SelectEditMode::Move:
        if (p == 0) {
            LayoutInputBar(bar, 4);
        } else {
            made = shared(p, 1, true);
        }
        break;
    case SelectEditMode::Copy:
        if (p == 0) {
            copyFields();
        } else {
            made = shared(p, 1, true);
        }
        break;
    case SelectEditMode::Rotate:
        if (p == 0) {
            SetupAngleBar(bar, L"0");
        } else {
            // No angle among the shared parameters, since parameter 0 of this mode is already the
            // angle.
            made = shared(p, 1, false);
        }
        break;
    case SelectEditMode::RotateCopy:
        if (p == 0) {
            // The quantity is field 1 here, not field 2 as in the offset bars, and ApplyTypedInput
            // reads it from there.
            host.ResetFields(bar, 2);
            host.SetField(bar, 0, PromptText(24085), 0, 0, 0, 0.0, 0.0);
            host.SetField(bar, 1, PromptText(24084) + L":", 1, 0, 1, 1.0, kCopyQuantityMax);
            host.SetFieldText(bar, 1, L"1");
        } else {
            made = shared(p, 1, false);
        }
        break;
    case SelectEditMode::CountupCopy:
        if (p == 0) {
            copyFields();
        } else if (p == 1) {
            CString step;
            step.Format(L"%d", m_nCountupStep);
            host.ResetFields(bar, 1);
            host.SetField(bar, 0, PromptText(25476), 1, 0, 0, 0.0, 0.0);
            host.SetFieldText(bar, 0, step);
        } else {
            made = shared(p, 2, true);
        }
        break;
    case SelectEditMode::LineCornerPoint: {
        static const int layouts[] = {2, 4, 11};
        // The range is tested before the table is indexed, as the parameter may come from
        // elsewhere.
        made = p >= 0 && p <= 2;
        if (made) {
            LayoutInputBar(bar, layouts[p]);
        }
        break;
    }
    case SelectEditMode::LineExpansion:
        made = p == 0 || p == 1;
        if (made) {
            LayoutInputBar(bar, p == 0 ? 10 : 5);
        }
        break;
    case SelectEditMode::RadiusChange:
        LayoutInputBar(bar, 7);
        // Shows the circle's present radius in the user's unit, the reverse of the multiplication
        // done on typed input: with a unit factor of 2, a radius of 50 is shown as 25 and typed 25
        // becomes 50 again.
        if (m_pGripEntity != nullptr && m_pGripEntity->m_nType == ENTITY_CIRCLE) {
            CString radius;
            radius.Format(L"%f", static_cast<CCircle*>(m_pGripEntity)->m_dRadius / GetUnitFactor());
            host.SetFieldText(bar, 0, radius);
        }
        break;
    case SelectEditMode::ArcIzing:
        // The first step takes the angle of the first end. The second takes an angle counted from
        // it, hence the layout it shares with the central angle change.
        LayoutInputBar(bar, m_nStep == 0 ? 13 : 14);
        break;
    case SelectEditMode::EllipseIzing:
        LayoutInputBar(bar, 9);
        break;
    case SelectEditMode::CentralAngleChange:
        LayoutInputBar(bar, 14);
        break;
    case SelectEditMode::Slide:
        LayoutInputBar(bar, 15);
        break;
    default:
        made = false;
        break;
    }
    // Reached with made still true only when one of the cases has filled the fields.
    if (made) {
        host.LayoutFields(bar);
        host.ShowInput(bar, 1);
    }
}

// Brings the field in line with the band's scale, and does so only while the bar is visible and
// shows the magnification; for another parameter the setup would replace the fields the user is
// typing in.
void CPDSelect::RefreshMagnificationBar()
{
    // The magnification is the second parameter, the third in Count-up copy
    // (its second is the count-up step).
    const int magnification = m_nMode == PromptModeOf(SelectEditMode::CountupCopy) ? 2 : 1;
    const bool transform = (m_nMode >= 0 && m_nMode <= 3) || m_nMode == PromptModeOf(SelectEditMode::CountupCopy);
    CWnd* bar = GetInputBar();
    if (!transform || m_inputMode != magnification || bar == nullptr || !bar->IsWindowVisible() ||
        m_pRubberBand == nullptr) {
        return;
    }
    SetupMagnificationBar(bar, ShortestDecimals(m_pRubberBand->m_dScale));
}

// ---- Space and Tab in the bar ----

void CPDSelect::ToggleInputMode()
{
    if (!m_bEditDragging) {
        return;
    }
    // Without SHIFT the key changes the edit mode, unless m_bSingleText holds it; with SHIFT the
    // mode stays and the next parameter's bar is shown.
    if (!PromptShiftHeld()) {
        if (!m_bSingleText) {
            CycleEditMode(0);
        }
        return;
    }
    const int last = LastParameter(m_nMode);
    if (last < 0) {
        return;
    }
    // Move runs 0, 1, 2, 3 and back to 0. Testing with >= also brings an index above the mode's
    // range back to 0.
    m_inputMode = m_inputMode >= last ? 0 : m_inputMode + 1;
    ShowInputBar();
}

// Typed values take one of two ways. Magnification, scale and angle are stored in the rubber band
// and take effect with a later edit; the other values carry out the edit at once, through
// TransformSelection, CopySelection or a computed point handed to OnPoint as a click would be.
void CPDSelect::ApplyTypedInput()
{
    CWnd* bar = GetInputBar();
    if (!m_bEditDragging || bar == nullptr || !bar->IsWindowVisible()) {
        return;
    }
    CCommandHost& host = KvCommandHost();
    // Sent before any value changes, while the band still holds the scale and rotation it was
    // drawn with.
    SendToView(VM_BAND_ERASE, 1, 0);
    // All three fields are read whatever the bar holds; each branch below uses just those its own
    // layout has.
    const double a = host.GetFieldValue(bar, 0);
    const double b = host.GetFieldValue(bar, 1);
    const double c = host.GetFieldValue(bar, 2);
    const double unit = GetUnitFactor();
    CRubberBand* band = m_pRubberBand;
    const int mode = m_nMode;
    const int p = m_inputMode;
    const bool countup = mode == PromptModeOf(SelectEditMode::CountupCopy);
    const bool transform = (mode >= 0 && mode <= 3) || countup;
    const int first = countup ? 2 : 1;   // magnification; then scale, angle

    // Called after a move, copy or rotation has used the scale and angle, so that the next edit
    // does not apply them a second time.
    auto resetBand = [&]() {
        if (band != nullptr) {
            band->m_dScale = 1.0;
            band->m_dRotation = 0.0;
        }
    };
    // Takes the point by value because OnPoint wants the address of a point it may change.
    auto handTo = [&](CDoublePoint point) { OnPoint(&point, nullptr, 0); };
    // A quantity cut to a whole number, 0 below 1; -1 above the bound
    // (refused with a message).
    auto quantity = [&](double value) {
        // 3.7 gives 3 and 0.4 gives 0. The callers go on for 0 and more, so a refused quantity
        // leaves page and band as they were.
        const int n = value < 1.0 ? 0 : static_cast<int>(value);
        if (value > kCopyQuantityMax) {
            SendToView(VM_WARNING_TEXT, IDS_COPY_QUANTITY_RANGE, 0);
            return -1;
        }
        return n;
    };
    // Typed Y counts upwards while the page's y grows the other way: with a unit factor of 2,
    // typed 3 and 4 become the offset (6, -8).
    const CDoublePoint typedOffset(a * unit, -b * unit);

    // The shared parameters are dealt with before the switch, so its cases see just the parameters
    // that belong to one mode. Zero and negative magnifications are refused with a beep.
    if (transform && p == first) {
        if (a > 0.0 && band != nullptr) {
            band->m_dScale = a;
        } else {
            host.Beep(64);
        }
    } else if (transform && p == first + 1) {
        // Both texts are stored before the scale is checked, so the rebuilt bar shows them again
        // even when the scale is refused.
        m_scaleBefore = host.GetFieldText(bar, 0);
        m_scaleAfter = host.GetFieldText(bar, 1);
        const double scale = host.GetConfirmedScale(bar);
        if (scale > 0.0 && band != nullptr) {
            band->m_dScale = scale;
        } else {
            host.Beep(64);
        }
    } else if ((mode == 0 || mode == 1 || countup) && p == first + 2) {
        // The band keeps its previous rotation when the angle is out of range.
        if (a >= -359.99 && a <= 359.99 && band != nullptr) {
            band->m_dRotation = a;
        } else {
            host.Beep(64);
        }
    } else {
        switch (static_cast<SelectEditMode>(mode)) {
        case SelectEditMode::Move:
            if (p == 0) {
                // The typed offset is added to the base point because TransformSelection expects a
                // target point, not a distance. The band is reset afterwards, since the transform
                // still needs its scale and rotation.
                TransformSelection(m_ptBase + typedOffset, 0, nullptr);
                resetBand();
            }
            break;
        case SelectEditMode::Copy:
        case SelectEditMode::CountupCopy:
            if (p == 0) {
                const int n = quantity(c);
                if (n >= 0) {
                    CopySelection(typedOffset, n, 0.0, 0, nullptr);
                    resetBand();
                }
            } else if (countup && p == 1) {
                // Cut towards zero, so 2.9 becomes 2. Going back to parameter 0 makes the bar show
                // offset and quantity next.
                m_nCountupStep = static_cast<int>(a);
                m_inputMode = 0;
            }
            break;
        case SelectEditMode::Rotate:
            if (p == 0 && band != nullptr) {
                // TransformSelection has no angle argument and gets it through the band. Passing
                // the base point itself as the target means that nothing is shifted.
                band->m_dRotation = a;
                TransformSelection(m_ptBase, 0, nullptr);
                resetBand();
            }
            break;
        case SelectEditMode::RotateCopy:
            if (p == 0) {
                const int n = quantity(b);
                if (n >= 0) {
                    // Here the angle goes to CopySelection as an argument, so the band's own
                    // rotation is cleared first.
                    if (band != nullptr) {
                        band->m_dRotation = 0.0;
                    }
                    CopySelection(CDoublePoint(0.0, 0.0), n, a, 0, nullptr);
                }
            }
            break;
        case SelectEditMode::LineCornerPoint:
            if (p == 0) {
                // The three parameters are three ways to name the same corner: coordinates from
                // the user's origin, an offset from the reference point, or a length in field 1
                // with an angle in degrees in field 0.
                CDoublePoint point = typedOffset;
                AddUserOrigin(&point);
                handTo(point);
            } else if (p == 1) {
                handTo(m_ptReference[0] + typedOffset);
            } else if (p == 2) {
                handTo(PromptAtAngle(m_ptReference[0], b * unit, a * kDegToRad));
            }
            break;
        case SelectEditMode::LineExpansion:
            if (p == 0 || p == 1) {
                // The parameter picks which of the two reference points the length starts from;
                // the direction stays that of the line.
                const double along = band != nullptr ? band->m_dLineAngle : m_dSegmentAngle;
                handTo(PromptAtAngle(m_ptReference[p], a * unit, along));
            }
            break;
        case SelectEditMode::RadiusChange:
        case SelectEditMode::EllipseIzing:
            // For the radius only the distance from the centre counts, while the ellipse also
            // takes its inclination from the direction in field 1.
            if (a * unit > 0.0) {
                handTo(PromptAtAngle(m_ptCentre, a * unit, b * kDegToRad));
            }
            break;
        case SelectEditMode::ArcIzing:
            if (m_nStep == 0) {
                handTo(PromptAtAngle(m_ptCentre, m_dRadius, a * kDegToRad));
            } else if (a != 0.0) {
                // The second angle is relative to the first point: with that at 30 degrees, typed
                // 90 hands over the point at 120 degrees.
                const double angle = NormalizeRadians(m_ptCentre.Rad(m_stepPoints[0]) + a * kDegToRad);
                handTo(PromptAtAngle(m_ptCentre, m_dRadius, angle));
            }
            break;
        case SelectEditMode::CentralAngleChange: {
            double t = NormalizeRadians(a * kDegToRad);
            if (t != 0.0) {
                // With swapped ends EditArcShape measures from the new point to the fixed end, so
                // the angle must be laid off the other way round. Fixed end at 0 degrees and typed
                // 90 give a point at 270, and from there to the fixed end are 90 degrees again.
                if (m_bEndsSwapped) {
                    t = 2.0 * M_PI - t;
                }
                const double angle = NormalizeRadians(m_ptCentre.Rad(m_ptFixedEnd) + t);
                handTo(PromptAtAngle(m_ptCentre, m_dRadius, angle));
            }
            break;
        }
        case SelectEditMode::Slide:
            if (a != 0.0) {
                const double d = a * unit;
                // The two axis directions change a single coordinate and leave the other exactly
                // as it was, where a cosine or sine would bring in rounding.
                const int axis = ClassifyAxisAngle(m_dSegmentAngle);
                if (axis == 2) {
                    handTo(CDoublePoint(m_ptBase.x + d, m_ptBase.y));
                } else if (axis == 1) {
                    handTo(CDoublePoint(m_ptBase.x, m_ptBase.y - d));
                } else {
                    const double along = band != nullptr ? band->m_dSlideAngle : m_dSegmentAngle;
                    handTo(PromptAtAngle(m_ptBase, d, along));
                }
            }
            break;
        default:
            break;
        }
    }
    // Runs after refused input too: the pointer position is played again with the present band
    // values, and the bar is rebuilt from the stored ones.
    SendToView(WM_COMMAND, VC_POINTER_MOVE, 0);
    ShowInputBar();
}

// ---- the status field ----

CString CPDSelect::GetStatusText(CString& text, CDoublePoint* point)
{
    text.Empty();
    CRubberBand* band = m_pRubberBand;
    // An empty text is the answer whenever there is no drag to measure.
    if (!m_bEditDragging || band == nullptr || point == nullptr) {
        return text;
    }
    // A unit factor of 0 is replaced by 1, as it is the divisor below.
    const double unit = GetUnitFactor() != 0.0 ? GetUnitFactor() : 1.0;
    const int mode = m_nMode;
    if (mode == 0 || mode == 1 || mode == PromptModeOf(SelectEditMode::CountupCopy)) {
        double dx = (point->x - band->m_ptWorld[0].x) / unit;
        double dy = (point->y - band->m_ptWorld[0].y) / unit;
        if (band->m_bOrtho) {
            // The longer part stays: (3, -5) becomes (0, -5). With equal lengths the vertical part
            // is kept.
            if (std::fabs(dx) <= std::fabs(dy)) {
                dx = 0.0;
            } else {
                dy = 0.0;
            }
        }
        text = mode == PromptModeOf(SelectEditMode::CountupCopy) ? FormatRelativeStepStatus(dx, dy, m_nCountupStep)
                                                       : FormatRelativeStatus(dx, dy);
    } else if (mode == PromptModeOf(SelectEditMode::Slide)) {
        // Measured from the band's start to a line built at the pointer in the segment's
        // direction, not from point to point.
        const CDoubleLine edge(*point, m_dSegmentAngle, 10.0);
        const double distance = edge.OnvDist(band->m_ptWorld[0]) / unit;
        CString format;
        // The first Format writes the pattern for the second: the label is followed by %.2f, as %%
        // leaves one percent sign and %d becomes 2.
        format.Format(L"%s %%.%df", static_cast<const wchar_t*>(PromptText(24260)), 2);
        text.Format(format, distance);
    }
    return text;
}
