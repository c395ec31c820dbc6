/*
 * Places endless lines in stages kept in m_nPoints: 0 picks a direction, 1 routes a line at the
 * current angle, 2 accepts typed offsets from the last line. A separate two-point mode counts its
 * own clicks in the same field and then returns to stage 1 through Activate. The angle is kept in
 * degrees and converted to radians for the band and the entities. m_points[0] is the base point
 * for clicks, offsets, undo and redo alike. The band is erased before its angle or base changes.
 */
#include "tools/PDAssistLine.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "common/GeometryHelpers.h"
#include "common/NumberText.h"
#include "outside/entcore/AssistLine.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/WinApi.h"
#include "tools/ToolSupport.h"

#include <cmath>

using namespace kvtools;

namespace {

constexpr double kAssistHalfPi = 1.5707963267948966;
constexpr UINT kRouteCursor = 295;
constexpr UINT kPickCursor = 296;
constexpr UINT kPickTurnedCursor = 340;

bool AssistShiftHeld() { return ::GetKeyState(VK_SHIFT) < 0; }
bool AssistCtrlHeld() { return ::GetKeyState(VK_CONTROL) < 0; }

} // namespace

double& CPDAssistLine::CurrentAngle()
{
    static double angle = 0.0;
    return angle;
}

int CPDAssistLine::StoredOffsetMethod()
{
    // A stored value other than 1 reads as 0, the single offset, and so does a missing application
    // object.
    CWinApp* app = AfxGetApp();
    const int m = app != nullptr ? static_cast<int>(app->GetProfileInt(L"ASSISTLINE", L"OFSSETMETHOD", 0)) : 0;
    return m == 1 ? 1 : 0;
}

void CPDAssistLine::Start()
{
    // Two-point mode numbers its prompt from m_nPoints, so it shows step 1 and then step 2.
    if (m_bTwoPoint) {
        CString name, format, step, prompt;
        GetName(name);
        format.LoadString(25278);
        step.Format(format, m_nPoints + 1);
        CPDFunc::FormatPrompt(prompt, name, step);
        SendToToolFrame(FM_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(prompt)));
        return;
    }
    if (m_nPoints == 1) {
        CString name, step, prompt;
        GetName(name);
        step.LoadString(24341);
        step += L"\n";
        CPDFunc::FormatPrompt(prompt, name, step);
        SendToToolFrame(FM_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(prompt)));
        return;
    }
    ShowToolPrompt(*this, m_nPoints == 0 ? 24340 : 24342);
}

UINT CPDAssistLine::NameId() const { return 24339; }

void CPDAssistLine::SetBandAngle(double radians)
{
    if (m_pRubberBand != nullptr) {
        m_pRubberBand->m_dLineAngle = radians;
    }
}

void CPDAssistLine::Activate()
{
    // Enters the routing stage without a pick. The band has to exist before SetBandAngle, which
    // does nothing without one.
    m_nPoints = 1;
    SendToToolView(*this, VM_BAND_CREATE, 3, reinterpret_cast<LPARAM>(m_points));
    SetBandAngle(CurrentAngle() * kDegToRad);
    // Both upright angles count as vertical, so the next toggle turns the line to 0 degrees.
    if (CurrentAngle() == 90.0 || CurrentAngle() == 270.0) {
        m_bVertical = true;
    }
    m_inputMode = StoredOffsetMethod();
}

// The line goes to the view alone (one undo step) or as part of a series.
void CPDAssistLine::PlaceLine(const CDoublePoint& through, double radians, bool commit, bool single)
{
    // Without a live view the new line is deleted here; otherwise it is handed on. With single
    // set, commit is not looked at; in a series it marks the last line.
    auto* line = new CAssistLine;
    line->m_Point = through;
    line->m_dAngle = radians;
    if (!HasLiveView(*this)) {
        delete line;
        return;
    }
    if (single) {
        SendToToolView(*this, VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(line), 0);
    } else {
        AddEntity(*this, line, commit);
    }
}

void CPDAssistLine::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    if (m_bTwoPoint && m_nPoints == 0) {
        StartBand(*this, *point, 65);
    } else if (m_bTwoPoint) {
        // The line runs through the first point towards the second. CurrentAngle is not changed,
        // so Activate goes back to the direction used before.
        const double direction = m_points[0].Rad(*point);
        SendToToolView(*this, VM_BAND_ERASE, 0, 0);
        PlaceLine(m_points[0], direction, true, true);
        m_bTwoPoint = false;
        Activate();
        ElementDone(*this);
    } else if (m_nPoints >= 1) {
        // The clicked point becomes the base for typed offsets. The first placed line moves on to
        // stage 2 and resets the offset text; later clicks keep both.
        m_points[0] = *point;
        SendToToolView(*this, VM_BAND_ERASE, 0, 0);
        PlaceLine(*point, CurrentAngle() * kDegToRad, true, true);
        PointerMoved(*this);
        if (m_nPoints == 1) {
            m_offsetText = L"0.0";
            m_nPoints = 2;
        }
        ElementDone(*this);
    } else {
        double angle = 0.0;
        // A picked line gives the direction and only starts the band. When nothing is picked,
        // routing starts with the angle already in force.
        if (PickLineAngle(0, angle)) {
            if (AssistShiftHeld()) {
                angle += kAssistHalfPi;
            }
            angle = NormalizeRadians(angle);
            m_nPoints = 1;
            SendToToolView(*this, VM_BAND_CREATE, 3, reinterpret_cast<LPARAM>(m_points));
            double degrees = angle * kRadToDeg;
            // A direction of 180 degrees is the same endless line as 0, so 179.995 is stored as 0.
            if (std::fabs(degrees - 180.0) <= 0.01) {
                degrees = 0.0;
                angle = 0.0;
            }
            SetBandAngle(angle);
            CurrentAngle() = degrees;
        } else {
            Activate();
            ElementDone(*this);
        }
    }
    Start();
    ShowInputBar();
}

void CPDAssistLine::ToggleInputMode()
{
    if (m_nPoints < 1 || m_bTwoPoint) {
        return;
    }
    // With Ctrl in the offset stage the toggle switches between one offset and offset with
    // quantity, and remembers the choice. In every other case it flips the direction and returns
    // to stage 1, so a new base must be clicked before offsets can be typed.
    if (AssistCtrlHeld() && m_nPoints == 2) {
        m_inputMode = m_inputMode == 0 ? 1 : 0;
        if (CWinApp* app = AfxGetApp()) {
            app->WriteProfileInt(L"ASSISTLINE", L"OFSSETMETHOD", m_inputMode);
        }
    } else {
        SendToToolView(*this, VM_BAND_ERASE, 0, 0);
        m_bVertical = !m_bVertical;
        CurrentAngle() = m_bVertical ? 90.0 : 0.0;
        m_nPoints = 1;
        SetBandAngle(CurrentAngle() * kDegToRad);
        PointerMoved(*this);
        Start();
    }
    ShowInputBar();
}

void CPDAssistLine::ApplyTypedInput()
{
    if (m_bTwoPoint || m_nPoints < 1) {
        return;
    }
    double v[2] = {0.0, 0.0};
    if (!ReadBarValues(*this, v, 2)) {
        return;
    }
    // In stage 1 the first field is the angle in degrees; in stage 2 it is the offset, with the
    // quantity second.
    if (m_nPoints == 1) {
        SendToToolView(*this, VM_BAND_ERASE, 0, 0);
        CurrentAngle() = NormalizeDegrees(v[0]);
        SetBandAngle(CurrentAngle() * kDegToRad);
        PointerMoved(*this);
        ShowInputBar();
        return;
    }
    CString text;
    FormatDecimalMinDigits(v[0], text, 1);
    m_offsetText = text;
    // An offset of 0 is kept as text but places nothing, since the line would fall on the base
    // line.
    if (v[0] == 0.0) {
        ShowInputBar();
        return;
    }
    const double offset = v[0] * GetUnitFactor();
    // The offset direction is the line's direction less a right angle. For a vertical line that is
    // 90 - 90 = 0, so an offset of 20 moves 20 to the right and -20 moves to the left.
    const double d = NormalizeRadians(NormalizeRadiansPi(CurrentAngle() * kDegToRad) - kAssistHalfPi);
    // One entry is saved for the whole step, however many lines it places, to match its single
    // commit.
    m_undo.push_back(m_points[0]);
    auto stepFrom = [&](const CDoublePoint& from) {
        CDoublePoint p(from.x + offset, from.y);
        p.Rotate(d, from);
        return p;
    };
    // A single offset takes the same path as a click, so OnPoint also makes the new point the
    // base.
    if (m_inputMode == 0) {
        CDoublePoint next = stepFrom(m_points[0]);
        OnPoint(&next, nullptr, 0);
        return;
    }
    SendToToolView(*this, VM_BAND_ERASE, 0, 0);
    // The quantity is cut to a whole number. Each line starts from the previous one: offset 10
    // three times from a vertical at x = 0 gives 10, 20 and 30, and the base stays at 30. Only the
    // last line commits.
    const int quantity = static_cast<int>(v[1]);
    for (int i = 0; i < quantity; ++i) {
        m_points[0] = stepFrom(m_points[0]);
        PlaceLine(m_points[0], CurrentAngle() * kDegToRad, i == quantity - 1, false);
    }
    PointerMoved(*this);
    Start();
    ShowInputBar();
}

void CPDAssistLine::ShowInputBar()
{
    CWnd* bar = GetInputBar();
    if (bar == nullptr) {
        return;
    }
    if (m_bTwoPoint || m_nPoints == 0) {
        HideBar(*this);
        return;
    }
    KvCommandHost().ShowInput(bar, 0);
    if (m_nPoints == 1) {
        CString text;
        text.Format(L"%.2f", CurrentAngle());
        SetupAngleBar(bar, text);
    } else {
        LayoutInputBar(bar, m_inputMode == 1 ? 16 : 5);
        KvCommandHost().SetFieldText(bar, 0, m_offsetText);
    }
    KvCommandHost().ShowInput(bar, 1);
}

void CPDAssistLine::OnShiftDown()
{
    // Shift starts two-point mode only while routing. In stage 0 the same key turns the picked
    // direction instead.
    if (m_bTwoPoint || m_nPoints != 1) {
        return;
    }
    SendToToolView(*this, VM_BAND_ERASE, 0, 0);
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    m_bTwoPoint = true;
    m_nPoints = 0;
    SetCursor(nullptr);
    PointerMoved(*this);
    Start();
    ShowInputBar();
}

void CPDAssistLine::OnShiftUp()
{
    // Releasing Shift leaves the mode only before its first click; after that the second point is
    // still awaited.
    if (!m_bTwoPoint || m_nPoints != 0) {
        return;
    }
    m_bTwoPoint = false;
    Activate();
    SetCursor(nullptr);
    PointerMoved(*this);
    Start();
    ShowInputBar();
}

int CPDAssistLine::Back()
{
    if (m_nPoints == 0) {
        return 0;
    }
    --m_nPoints;
    if (m_nPoints == 0) {
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
    }
    // Going back from the first of two points lands in routing at stage 1, not at the pick, unless
    // Ctrl is held.
    if (m_bTwoPoint && !AssistCtrlHeld()) {
        m_bTwoPoint = false;
        Activate();
    }
    Start();
    ShowInputBar();
    return 1;
}

int CPDAssistLine::Cancel()
{
    // Each pass takes back one stage until Back answers 0. The saved base points belong to the
    // ended run, so they go too.
    while (Back() != 0) {
    }
    m_undo.clear();
    m_redo.clear();
    return 1;
}

void CPDAssistLine::SetCursor(CPoint* pos)
{
    UINT id = kRouteCursor;
    if (m_bTwoPoint) {
        ::SetCursor(nullptr);
        return;
    }
    // The pick cursor shows whether Shift will turn the picked direction.
    if (m_nPoints == 0) {
        id = AssistShiftHeld() ? kPickTurnedCursor : kPickCursor;
    }
    if (HCURSOR c = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id))) {
        ::SetCursor(c);
    } else {
        CPDFunc::SetCursor(pos);
    }
}

int CPDAssistLine::WantsSnap()
{
    // Snapping stays off while a line is being picked and is on for every stage that takes a
    // position.
    return m_bTwoPoint || m_nPoints != 0 ? 1 : 0;
}

int CPDAssistLine::GetCursorShape()
{
    return m_bTwoPoint ? 1 : CPDFunc::GetCursorShape();
}

int CPDAssistLine::CancelOnUndo()
{
    return m_bTwoPoint || m_nPoints == 0 ? 1 : 0;
}

// The lines of the step go with the document's own undo, which the view
// runs after this; the base point moves back here.
int CPDAssistLine::Undo()
{
    // The current base goes to the redo list before it is replaced, so Redo can swap it back.
    if (!m_undo.empty()) {
        m_redo.push_back(m_points[0]);
        m_points[0] = m_undo.back();
        m_undo.pop_back();
    }
    return 0;
}

int CPDAssistLine::Redo()
{
    if (!m_redo.empty()) {
        m_undo.push_back(m_points[0]);
        m_points[0] = m_redo.back();
        m_redo.pop_back();
    }
    return 0;
}
