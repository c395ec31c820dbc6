// The select command while an edit mode runs: each point to the work of the
// mode, ALT and CTRL clicks, Back and Cancel, keys, the middle button, mode
// choice by command, the cursor.

#include "commands/PDSelect.h"

#include <cmath>

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "commands/RubberBand.h"
#include "commands/SelectMessages.h"
#include "document/DataContainer.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "platform/core/ResourceTable.h"
#include "platform/afx/View.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"

namespace selectedit {

// GetKeyState follows the messages this thread has taken from its queue, so the answer belongs to
// the click or key being handled and not to a later press.
bool EditKeyHeld(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

constexpr int M(SelectEditMode m) { return static_cast<int>(m); }

// The modes where ALT moves the origin and the arrow keys change the scale. The range relies on
// the numeric order of SelectEditMode, so a value inserted among the first four changes what is
// covered.
bool IsTransformMode(int mode)
{
    return (mode >= 0 && mode <= 3) || mode == M(SelectEditMode::CountupCopy);
}

// The result lies between -180 and 180: from (0, 0) to (0, 10) it is 90. Coincident points give 0.
double DegreesFromTo(const CDoublePoint& a, const CDoublePoint& b)
{
    return std::atan2(b.y - a.y, b.x - a.x) * kRadToDeg;
}

} // namespace selectedit

using namespace selectedit;

CDoublePoint CPDSelect::ConstrainOrtho(const CDoublePoint& point) const
{
    if (m_pRubberBand == nullptr || !m_pRubberBand->m_bOrtho) {
        return point;
    }
    const CDoublePoint& base = m_pRubberBand->m_ptWorld[0];
    // The larger offset from the base wins: base (10, 10) and point (40, 15) give (40, 10). On a
    // tie, as with (20, 20), x is held and the result is (10, 20).
    if (std::fabs(point.y - base.y) < std::fabs(point.x - base.x)) {
        return CDoublePoint(point.x, base.y);
    }
    return CDoublePoint(base.x, point.y);
}

// Start, the input bar, the slide data and the current attributes are left to the caller.
void CPDSelect::EndEditMode()
{
    SendToView(VM_BAND_DROP, 1, 0);
    EmptyWorkingList();
    m_bEditDragging = 0;
}

// ALT and CTRL clicks that merely move a reference return first, then the first ArcIzing point,
// then a mirror axis pick that found nothing. Any other click reaches the switch, which does the
// work and decides whether the mode ends or waits for another point.
void CPDSelect::EditModePoint(const CDoublePoint& point)
{
    const int mode = m_nMode;
    CRubberBand* band = m_pRubberBand;
    const bool ctrl = EditKeyHeld(VK_CONTROL);
    if (EditKeyHeld(VK_MENU) && (IsTransformMode(mode))) {
        // The band is erased while its old points still stand, and the pointer-move command goes
        // out after the change. m_ptBase and the band's first point must stay equal, as transforms
        // measure from one and the ortho lock from the other.
        SendToView(VM_BAND_ERASE, 1, 0);
        m_ptBase = point;
        if (band != nullptr) {
            band->m_ptWorld[0] = point;
        }
        SendToView(WM_COMMAND, VC_POINTER_MOVE, 0);
        SendToView(VM_INFO_TEXT, IDS_SEL_ORIGIN_MOVED, 0);
        return;
    }
    if (ctrl && (mode == M(SelectEditMode::Rotate) || mode == M(SelectEditMode::RotateCopy))) {
        SendToView(VM_BAND_ERASE, 1, 0);
        if (band != nullptr) {
            // Sets the direction from which the turn is measured; no entity changes.
            band->m_dStartRotation = DegreesFromTo(band->m_ptWorld[0], point);
        }
        SendToView(WM_COMMAND, VC_POINTER_MOVE, 0);
        return;
    }
    // This mode needs two points. The first is stored and the preview rebuilt for step 1; Back can
    // return to step 0.
    if (mode == M(SelectEditMode::ArcIzing) && m_nStep == 0) {
        m_stepPoints[0] = point;
        m_nStep = 1;
        SetupEditPreview();
        Start();
        ShowInputBar();
        return;
    }
    // Cleared on each working click, so that an axis picked earlier is not used again for a mirror
    // by point.
    m_bAxisPicked = 0;
    const bool mirror = mode == M(SelectEditMode::Mirror) || mode == M(SelectEditMode::MirrorCopy);
    // A hidden band means the axis is picked from an entity on the page. When none is found the
    // click does nothing and the mode goes on.
    if (mirror && band != nullptr && band->m_bHidden) {
        CEntity* e = FindNearestInPickRect(kSelectMirrorAxisFilter, 0);
        if (e == nullptr) {
            return;
        }
        if (e->m_nType == ENTITY_ASSISTLINE) {
            auto* aux = static_cast<CAssistLine*>(e);
            m_mirrorAxis = CDoubleLine(aux->m_Point, aux->m_dAngle, 10.0);
        } else {
            // Other entities hold just their own point here, so the axis runs from the first point
            // of the entity before to that of the picked one. Without a predecessor there is no
            // axis.
            CEntity* start = m_pDataContainer != nullptr ? m_pDataContainer->GetPrevEntity(e) : nullptr;
            if (start == nullptr) {
                return;
            }
            m_mirrorAxis = CDoubleLine(start->GetFirstPoint(), e->GetFirstPoint());
        }
        m_bAxisPicked = 1;
    }
    SendToView(VM_BAND_ERASE, 1, 0);
    const CDoublePoint snapped = ConstrainOrtho(point);
    // With base (10, 10) and a click at (40, 15) under ortho, snapped is (40, 10) and offset (30,
    // 0). The modes that go through RunEditWork get the raw point instead.
    const CDoublePoint offset(snapped.x - m_ptBase.x, snapped.y - m_ptBase.y);
    bool ended = false;
    // Records that the mode is over, so the tail sends no pointer move for a band that has been
    // dropped.
    auto endIf = [&](bool cond) {
        if (cond) {
            EndEditMode();
            ended = true;
        }
    };
    switch (static_cast<SelectEditMode>(mode)) {
    case SelectEditMode::Move:
        if (ctrl) {
            CopySelection(offset, 1, 0.0, 0, nullptr);
        } else {
            TransformSelection(snapped, 0, nullptr);
            // Scale and rotation are now part of the moved entities; left in the band, they would
            // be applied again at the next point.
            if (band != nullptr) {
                band->m_dScale = 1.0;
                band->m_dRotation = 0.0;
            }
        }
        break;
    case SelectEditMode::Copy:
    case SelectEditMode::CountupCopy:
        CopySelection(offset, 1, 0.0, 0, nullptr);
        break;
    case SelectEditMode::Rotate:
        // The rotation reaches TransformSelection through the band, so it has to be set before the
        // call. The base is passed as the target, because a turn shifts nothing.
        if (band != nullptr) {
            band->m_dRotation = DegreesFromTo(m_ptBase, snapped);
        }
        TransformSelection(m_ptBase, 0, nullptr);
        if (band != nullptr) {
            // The direction just reached becomes the start of the next turn. It must be saved
            // before m_dRotation is reset.
            band->m_dStartRotation = band->m_dRotation;
            band->m_dScale = 1.0;
            band->m_dRotation = 0.0;
        }
        break;
    case SelectEditMode::RotateCopy:
        if (band != nullptr) {
            band->m_dRotation = DegreesFromTo(m_ptBase, snapped);
        }
        CopySelection(CDoublePoint(0.0, 0.0), 1, 0.0, 0, nullptr);
        break;
    case SelectEditMode::Mirror:
    case SelectEditMode::MirrorCopy: {
        CDoubleLine axis = m_mirrorAxis;
        if (!m_bAxisPicked) {
            // The perpendicular bisector of the base point and the point.
            const CDoublePoint mid((snapped.x + m_ptBase.x) / 2.0, (snapped.y + m_ptBase.y) / 2.0);
            // Half the base-to-point vector, turned by 90 degrees, is added to and taken from the
            // middle. Base (0, 0) and point (10, 0) give the axis from (5, 5) to (5, -5).
            const double dx = m_ptBase.x - snapped.x;
            const double dy = m_ptBase.y - snapped.y;
            axis = CDoubleLine(CDoublePoint(mid.x + dy / 2.0, mid.y - dx / 2.0),
                               CDoublePoint(mid.x - dy / 2.0, mid.y + dx / 2.0));
        }
        if (mode == M(SelectEditMode::Mirror)) {
            TransformSelection(m_ptBase, 1, &axis);
            if (band != nullptr) {
                band->m_dScale = 1.0;
                band->m_dRotation = 0.0;
            }
        } else {
            CopySelection(CDoublePoint(0.0, 0.0), 1, 0.0, 1, &axis);
        }
        break;
    }
    case SelectEditMode::LineCornerPoint:
        RunEditWork(mode, point, 0.0, ctrl);
        // With CTRL held the mode stays on for another point.
        endIf(!ctrl);
        break;
    case SelectEditMode::LineExpansion: {
        CDoublePoint p = point;
        // Local copies, because SnapToVirtualIntersection takes pointers; the stored step point
        // and the clicked point stay as they were.
        CDoublePoint ref = m_stepPoints[0];
        SnapToVirtualIntersection(&ref, band != nullptr ? band->m_dLineAngle : 0.0, &p);
        RunEditWork(mode, p, 0.0, 0);
        endIf(true);
        break;
    }
    case SelectEditMode::MiddlePointAddition:
        endIf(RunEditWork(mode, point, 0.0, ctrl) != 0);
        break;
    case SelectEditMode::RadiusChange:
    case SelectEditMode::EllipseIzing: {
        double value = 0.0;
        if (mode == M(SelectEditMode::RadiusChange)) {
            // The radius is the distance from the base: (0, 0) to (30, 40) gives 50. EllipseIzing
            // passes 0.
            value = std::hypot(point.x - m_ptBase.x, point.y - m_ptBase.y);
        }
        // The mode ends only if the work succeeded and CTRL is up. Otherwise it goes on and the
        // attributes are not restored yet.
        if (RunEditWork(mode, point, value, ctrl) != 0 && !ctrl) {
            endIf(true);
            RestoreCurrentAttributes();
        }
        break;
    }
    case SelectEditMode::ArcIzing:
        endIf(RunEditWork(mode, point, 0.0, 0) != 0);
        break;
    case SelectEditMode::Slide:
        // The mode ends whatever the work returns. The slide data is released after the work, not
        // before.
        RunEditWork(mode, point, 0.0, 0);
        endIf(true);
        ReleaseSlideData();
        RestoreCurrentAttributes();
        break;
    case SelectEditMode::DimensionLengthChange:
    case SelectEditMode::DimensionLeaderLengthChange:
    case SelectEditMode::DimensionHeightChange:
    case SelectEditMode::DimensionLineSplit:
        // A refused point gives a warning and keeps the mode, so the user can try another one.
        if (RunEditWork(mode, point, 0.0, 0) != 0) {
            endIf(true);
        } else {
            SendToView(VM_WARNING_TEXT, IDS_SEL_NO_EFFECT_POINT, 0);
        }
        break;
    case SelectEditMode::DimensionValueMove:
        RunEditWork(mode, point, 0.0, 0);
        endIf(true);
        break;
    case SelectEditMode::OptionAreaSizeChange:
    case SelectEditMode::EndPointDiameterChange:
        // The mode stays on after the point. For the diameter end, WriteDimensionEdit has rebuilt
        // the working list and moved the base, so the next click starts from the new state.
        RunEditWork(mode, point, 0.0, 0);
        break;
    case SelectEditMode::DimensionsHeightChange:
        break;
    default:   // 12-15, 21, 23, 24, 26, 28
        endIf(RunEditWork(mode, point, 0.0, 0) != 0);
        break;
    }
    // Reached by clicks that ended the mode and by those that did not; the early returns above
    // skip it.
    m_inputMode = 0;
    if (!ended) {
        SendToView(WM_COMMAND, VC_POINTER_MOVE, 0);
    }
    Start();
    ShowInputBar();
}

// Goes back one stage: a step within the edit, then the edit itself, then a lone first point, then
// the selection. 0 means there is still something to go back from.
int CPDSelect::Back()
{
    if (m_bEditDragging) {
        m_bSingleText = 0;
        if (m_nStep > 0) {
            --m_nStep;
            SetupEditPreview();
        } else {
            SendToView(VM_BAND_DROP, 1, 0);
            EmptyWorkingList();
            ReleaseSlideData();
            m_bEditDragging = 0;
            // An edit may run in another view than the one holding the selection. m_pView is
            // swapped so that Cancel acts on the selection's view, and then put back.
            // m_bEditDragging must be 0 by now, or Cancel would call Back again.
            if (m_pSelectionView != nullptr && m_pSelectionView != m_pView) {
                CView* owner = m_pView;
                m_pView = m_pSelectionView;
                Cancel();
                m_pView = owner;
            }
        }
        Start();
        ShowInputBar();
        return 0;
    }
    if (m_nPoints == 1) {
        m_nPoints = 0;
        SendToView(VM_BAND_DROP, 1, 0);
        Start();
        ShowInputBar();
        return m_pSelection == nullptr ? 1 : 0;
    }
    Cancel();
    Start();
    ShowInputBar();
    return 1;
}

int CPDSelect::Cancel()
{
    // A quiet cancel (a page or view change, Edit Symbol itself) leaves the
    // symbol's own windows open.
    if (!CPDFuncManager::IsQuietCancel())
        KvCommandHost().CloseEditedSymbolWindows(m_pView, m_pSelection);
    // Guards a Back that could not leave the mode.
    for (int i = 0; m_bEditDragging && i < 8; ++i) {
        Back();
    }
    m_bEditDragging = 0;
    // Back clears m_nPoints without calling Cancel in this case, so the two don't run in a circle.
    if (m_nPoints == 1) {
        Back();
    }
    // The current attributes are restored only if something was selected.
    if (ClearSelection() > 0) {
        RestoreCurrentAttributes();
    }
    if (m_summary.connect && m_bBarVisible == 0) {
        SendToFrame(FM_SHOW_CONNECT_BAR, 0, 0);
    }
    m_summary.connect = 0;
    Start();
    SetModalState(0);
    return 1;
}

// Keys are ignored without a selection and while a first point waits for its second.
void CPDSelect::OnKeyDown(UINT key, UINT /*flags*/)
{
    if (m_pSelection == nullptr || m_pSelection->IsEmpty() || m_nPoints == 1) {
        return;
    }
    if (key == VK_DELETE) {
        if (EditKeyHeld(VK_CONTROL)) {
            SendToView(WM_COMMAND, VC_DELETE_AUXILIARY, 0);
            return;
        }
        // Counted before the deletion, which changes the number.
        const int selected = GetSelectionCount();
        const int removed = static_cast<int>(SendToView(VM_DELETE_SELECTION, 0, 1));
        // With 5 selected and 3 removed something is left, so the attribute bar is matched to the
        // rest. Otherwise the command is cancelled.
        if (removed < selected) {
            SyncAttributeBar();
        } else {
            Cancel();
            RestoreCurrentAttributes();
            if (m_pView != nullptr && ::IsWindow(m_pView->GetSafeHwnd())) {
                // Posted, not sent, so the command runs after this handler has returned.
                m_pView->PostMessage(WM_COMMAND, VC_END_SELECT_INTERRUPT, 0);
            }
        }
        return;
    }
    if (key == VK_SPACE) {
        CWnd* frame = KvCommandMainWindow();
        if (m_summary.symbol) {
            if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) {
                frame->PostMessage(WM_COMMAND, FC_SYMBOL_INFO_EDIT, 0);
            }
        } else if (GetSelectionCount() == 1) {
            // Several selected entities without a symbol get no reaction to the space bar.
            SendToFrame(WM_COMMAND, FC_PROPERTY, 0);
        }
    }
}

namespace selectedit {
// Wider than IsTransformMode, and also tied to the numeric order of the modes.
bool TakesOrtho(int mode)
{
    return (mode >= 0 && mode <= 5) || mode == M(SelectEditMode::LeaderCornerPoint) ||
           mode == M(SelectEditMode::LeaderAlignment) || mode == M(SelectEditMode::CountupCopy);
}
} // namespace selectedit

// The mode decides what SHIFT means: the free end that RunDimensionEdit reads from m_bShift, or
// the lock that ConstrainOrtho reads from m_bOrtho. In other modes it does nothing.
void CPDSelect::SetEditShift(bool down)
{
    if (!m_bEditDragging || m_pRubberBand == nullptr) {
        return;
    }
    int* flag = nullptr;
    if (m_nMode == M(SelectEditMode::DimensionLeaderLengthChange)) {
        flag = &m_pRubberBand->m_bShift;
    } else if (TakesOrtho(m_nMode)) {
        flag = &m_pRubberBand->m_bOrtho;
    }
    // A held key repeats its down message; the repeats are dropped here so the band is not erased
    // and redrawn each time.
    if (flag == nullptr || (down && *flag)) {
        return;
    }
    SendToView(VM_BAND_ERASE, 1, 0);
    *flag = down ? 1 : 0;
    SendToView(WM_COMMAND, VC_POINTER_MOVE, 0);
}

void CPDSelect::OnShiftDown()
{
    SetEditShift(true);
}

void CPDSelect::OnShiftUp()
{
    SetEditShift(false);
}

namespace selectedit {
// "%s x" with as many decimals as the scale has, at least one.
CString FormatMagnification(double scale)
{
    CString format;
    if (!format.LoadString(IDS_SEL_SCALE_FORMAT) || format.IsEmpty()) {
        format = L"%s x";
    }
    CString number;
    // Takes the shortest text that reads back as the scale: 1.0 gives 1.0, while 1.25 fails with
    // one decimal and passes with two. The tolerance absorbs the error that repeated steps of 0.1
    // build up. If nothing fits, the six-decimal text stands.
    for (int decimals = 1; decimals <= 6; ++decimals) {
        number.Format(L"%.*f", decimals, scale);
        if (std::fabs(wcstod(number, nullptr) - scale) < 1e-9) {
            break;
        }
    }
    CString text;
    text.Format(format, static_cast<const wchar_t*>(number));
    return text;
}
} // namespace selectedit

void CPDSelect::OnArrowUp()
{
    if (!m_bEditDragging || m_pRubberBand == nullptr || !IsTransformMode(m_nMode)) {
        return;
    }
    SendToView(VM_BAND_ERASE, 1, 0);
    m_pRubberBand->m_dScale += 0.1;
    const CString text = FormatMagnification(m_pRubberBand->m_dScale);
    // The last argument is 1 for a text pointer and 0 for a resource id. The text is local, so the
    // receiver must not keep the pointer.
    SendToView(VM_INFO_TEXT, reinterpret_cast<WPARAM>(static_cast<const wchar_t*>(text)), 1);
    SendToView(WM_COMMAND, VC_POINTER_MOVE, 0);
    RefreshMagnificationBar();
}

void CPDSelect::OnArrowDown()
{
    if (!m_bEditDragging || m_pRubberBand == nullptr || !IsTransformMode(m_nMode)) {
        return;
    }
    SendToView(VM_BAND_ERASE, 1, 0);
    // The limit lies a little above 0.1, so that a scale of 0.1 with a rounding error is not
    // stepped down to about zero. From 1.0 nine steps lead to 0.1, and the tenth gives the
    // warning.
    if (m_pRubberBand->m_dScale > 0.101) {
        m_pRubberBand->m_dScale -= 0.1;
        const CString text = FormatMagnification(m_pRubberBand->m_dScale);
        SendToView(VM_INFO_TEXT, reinterpret_cast<WPARAM>(static_cast<const wchar_t*>(text)), 1);
    } else {
        SendToView(VM_WARNING_TEXT, IDS_SEL_SCALE_LIMIT, 0);
    }
    SendToView(WM_COMMAND, VC_POINTER_MOVE, 0);
    RefreshMagnificationBar();
}

int CPDSelect::OnMiddleButtonUp(UINT, int, int, CDoublePoint*)
{
    if (m_bEditDragging) {
        CycleEditMode(EditKeyHeld(VK_SHIFT) || EditKeyHeld(VK_CONTROL) ? 1 : 0);
    }
    // Read after the mode change, so it reports the state that CycleEditMode left.
    return m_bEditDragging;
}

void CPDSelect::SetEditMode(int mode)
{
    // The column is looked up before the running edit is dropped, so a mode not offered for this
    // row, or a missing grip entity, leaves that edit as it is.
    const int column = OfferColumnOf(m_nRow, mode);
    if (column < 0 || m_pGripEntity == nullptr) {
        return;
    }
    if (m_bEditDragging) {
        SendToView(VM_BAND_DROP, 1, 0);
        EmptyWorkingList();
        m_bEditDragging = 0;
    }
    EnterEditMode(column);
}

int CPDSelect::WantsSnap()
{
    if (!m_bEditDragging) {
        return 0;
    }
    const bool mirror = m_nMode == M(SelectEditMode::Mirror) || m_nMode == M(SelectEditMode::MirrorCopy);
    // A hidden band in a mirror mode means an entity is being picked as the axis, so the point
    // itself needs no snap.
    if ((mirror && m_pRubberBand != nullptr && m_pRubberBand->m_bHidden) ||
        m_nMode == M(SelectEditMode::OptionAreaSizeChange)) {
        return 0;
    }
    return 1;
}

int CPDSelect::GetPickAperture()
{
    return m_bEditDragging ? TheProgramSettings().config.saps : 7;
}

int CPDSelect::GetCursorShape()
{
    // In the modal state the shape saved by SetModalState is returned and the edit state is not
    // looked at.
    if (m_bModal) {
        return m_savedCursorShape;
    }
    if (m_bEditDragging) {
        const int mode = m_nMode;
        const bool alongDimension = mode == M(SelectEditMode::DimensionLengthChange) ||
                                    mode == M(SelectEditMode::DimensionLeaderLengthChange) ||
                                    mode == M(SelectEditMode::DimensionHeightChange) ||
                                    mode == M(SelectEditMode::DimensionLineSplit);
        if (mode == M(SelectEditMode::LineExpansion) || (alongDimension && m_dEditAngle != 0.0)) {
            // The angle is reversed and brought into the range from 0 up to 2 pi: pi/6 becomes 11
            // pi/6. For 3 pi the remainder is -pi, which the correction turns into pi. Note that
            // this getter also writes the shared cursor rotation.
            double a = 2.0 * M_PI - m_dEditAngle;
            a = std::fmod(a, 2.0 * M_PI);
            if (a < 0.0) {
                a += 2.0 * M_PI;
            }
            TheCommandViewState().cursorRotation = a;
            return 5;
        }
    } else if (m_nPoints == 0 &&
               (GetSelectionCount() > 0 || TheCommandViewState().selectionCommandRunning != 0)) {
        return 4;
    }
    return TheCommandViewState().crossHairShape;
}

// The first matching case wins, from the axis pick down to the grip test, so the order of the
// checks matters.
void CPDSelect::SetCursor(CPoint* /*pos*/)
{
    const HINSTANCE res = AfxGetResourceHandle();
    const bool mirror = m_nMode == M(SelectEditMode::Mirror) || m_nMode == M(SelectEditMode::MirrorCopy);
    if (m_bEditDragging && mirror && m_pRubberBand != nullptr && m_pRubberBand->m_bHidden) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return;
    }
    if (GetSelectionCount() == 0) {
        if (EditKeyHeld(VK_MENU) && m_nPoints == 0) {
            ::SetCursor(::LoadCursor(res, MAKEINTRESOURCE(374)));
        } else {
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        }
        return;
    }
    if (GetCursorShape() == 0) {
        ::SetCursor(::LoadCursor(res, MAKEINTRESOURCE(159)));
        return;
    }
    // Without the arrow setting the system cursor is hidden by the null handle.
    if (!TheProgramSettings().dataSelect.useArrow) {
        ::SetCursor(nullptr);
        return;
    }
    const bool onGrip = SendToView(VM_ON_GRIP) != 0;
    ::SetCursor(::LoadCursor(nullptr, onGrip ? IDC_HAND : IDC_ARROW));
}

int CPDSelect::EscapeCancels()
{
    return TheProgramSettings().config.dsEsc;
}

int CPDSelect::SetModalState(int on)
{
    if (on) {
        // The shape must be saved before m_bModal is set, as GetCursorShape then returns the saved
        // one. For that reason a second call with on set keeps the first shape.
        m_savedCursorShape = GetCursorShape();
        m_bModal = 1;
    } else {
        m_bModal = 0;
    }
    return 1;
}
