/*
 * Gives the drawing commands their common base: default answers for the operations a command does
 * not override, and the helpers they share. Messages go through SendToView and SendToFrame, which
 * answer 0 when the window is gone, so callers treat 0 as no answer. Typed input runs from the
 * input bar through ReadTypedPoint into OnPoint, the same entry that takes a point from elsewhere.
 * The selection list belongs to the command, the entities in it do not. One saved attribute set is
 * shared by all commands, and the free functions at the end build status texts and input bar
 * layouts.
 */
#include "commands/PDFunc.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "files/PageWideEdits.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"

namespace {

// The decimal count of every status text.
constexpr int kStatusDecimals = 2;

CString CommandText(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

// Tests the handle as well as the pointer, because a CWnd object can outlive its window. The
// object itself must still exist.
BOOL IsLiveWindow(const CWnd* w)
{
    return w != nullptr && ::IsWindow(w->GetSafeHwnd());
}

// The one saved set of SaveCurrentAttributes.
struct SavedAttributes {
    int layer = 0;
    int color = 0;
    int style = 0;
    int pen = 0;
    int font = 0;
    int size = 0;
    int angle = 0;
    int origin = 0;
    // Kept as a flag, not an angle: RestoreCurrentAttributes turns any slant back into 30 degrees.
    BOOL slant = FALSE;
    BOOL bold = FALSE;
    BOOL underline = FALSE;
    // Kept beside the colour index because the restore needs the colour value itself when the
    // index is not 0.
    COLORREF currentColor = 0;
    int lineStartState = 0;
    int lineEndState = 0;
};

// There is one set for the whole run, so a second save overwrites the first. Before any save all
// values are 0.
SavedAttributes& TheSavedAttributes()
{
    static SavedAttributes saved;
    return saved;
}

// One labelled value field of the numeric-input bar.
void SetupOneField(CWnd* bar, int fields, UINT labelId, const wchar_t* text)
{
    CCommandHost& host = KvCommandHost();
    // The reset comes first because it rewrites the field texts. A null text leaves the field with
    // what the reset put there.
    host.ResetFields(bar, fields);
    host.SetField(bar, 0, CommandText(labelId), 0, 0, 0, 0.0, 0.0);
    if (text != nullptr) {
        host.SetFieldText(bar, 0, text);
    }
}

} // namespace

// ---- construction ----

CPDFunc::CPDFunc()
    : m_pRubberBand(nullptr), m_bModal(0), m_savedCursorShape(0), m_nPoints(0), m_nPoints2(0), m_inputMode(0),
      m_pDataContainer(nullptr), m_pSelection(nullptr), m_pSelectionView(nullptr), m_pView(nullptr),
      m_startValue(0), m_startValue2(0), m_magnification(1.0), m_radius(0.0), m_radius2(0.0), m_startAngle(0.0),
      m_sweepAngle(0.0), m_tiltAngle(0.0)
{
}

CPDFunc::~CPDFunc()
{
    // Unselects the entities while m_pView and m_pDataContainer can still be used, so none keeps
    // its selected flag after the command is gone.
    ClearSelection();
    delete m_pRubberBand;
    m_pRubberBand = nullptr;
}

// ---- the operations' defaults ----

void CPDFunc::Start() {}

CString CPDFunc::GetName(CString& name)
{
    // A command without a name id leaves the caller's string as it was.
    if (const UINT id = NameId(); id != 0)
        name.LoadString(id);
    return name;
}

void CPDFunc::OnPoint(CDoublePoint*, CDC*, int) {}

int CPDFunc::Back()
{
    return 1;
}

int CPDFunc::Cancel()
{
    return 1;
}

void KvShowCommandCursor(UINT id)
{
    ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)));
}

void CPDFunc::SetCursor(CPoint*)
{
    // The view draws its own cross-hair when its shape setting is on.
    if (TheCommandViewState().crossHairShape != 0) {
        ::SetCursor(nullptr);
        return;
    }
    KvShowCommandCursor(159);
}

void CPDFunc::AddToSelection(CEntity* entity)
{
    // Without a list the entity is not taken in, and the command does not create one here.
    if (m_pSelection != nullptr) {
        m_pSelection->AddTail(entity);
    }
}

void CPDFunc::SetupMagnificationBar(CWnd* bar, const wchar_t* text)
{
    SetupOneField(bar, 1, 24158, text);
    KvCommandHost().LayoutFields(bar);
}

void CPDFunc::SetupScaleBar(CWnd* bar, const wchar_t* before, const wchar_t* after)
{
    CCommandHost& host = KvCommandHost();
    host.ResetFields(bar, 2);
    // Mode 1 is CInputBase::kRatio, which keeps texts such as "1/10" as typed. It follows the
    // reset because CInputBase::ResetFields goes back to numeric.
    host.SetInputMode(bar, 1);
    host.SetField(bar, 0, CommandText(24729), 0, 0, 0, 0.0, 0.0);
    host.SetField(bar, 1, CommandText(24730), 0, 0, 0, 0.0, 0.0);
    if (before != nullptr) {
        host.SetFieldText(bar, 0, before);
    }
    if (after != nullptr) {
        host.SetFieldText(bar, 1, after);
    }
    host.LayoutFields(bar);
}

void CPDFunc::SetupAngleBar(CWnd* bar, const wchar_t* text)
{
    SetupOneField(bar, 1, 24085, text);
    KvCommandHost().LayoutFields(bar);
}

void CPDFunc::SetupSizeBar(CWnd* bar, const wchar_t* text)
{
    SetupOneField(bar, 1, 24444, text);
    KvCommandHost().LayoutFields(bar);
}

// The default hides the bar and drops its fields, which suits a command without typed values.
void CPDFunc::ShowInputBar()
{
    CWnd* bar = GetInputBar();
    if (bar == nullptr) {
        return;
    }
    KvCommandHost().ShowInput(bar, 0);
    KvCommandHost().ResetFields(bar, 0);
}

void CPDFunc::ToggleInputMode() {}
void CPDFunc::ApplyTypedInput() {}
void CPDFunc::OnKeyDown(UINT, UINT) {}

int CPDFunc::WantsSnap()
{
    return 1;
}

int CPDFunc::HasInput()
{
    // Input counts as begun once a point is stored.
    return m_nPoints != 0;
}

int CPDFunc::GetInterruptType()
{
    return -1;
}

CString CPDFunc::GetStatusText(CString& text, CDoublePoint*)
{
    text.Empty();
    return text;
}

int CPDFunc::CanDecide()
{
    return 0;
}

int CPDFunc::GetCursorShape()
{
    return TheCommandViewState().crossHairShape;
}

int CPDFunc::OnHover(CPoint*, CDC*)
{
    return 0;
}

int CPDFunc::OnContextMenu(UINT, int, int, CDoublePoint*)
{
    return 0;
}

int CPDFunc::OnMiddleButtonUp(UINT, int, int, CDoublePoint*)
{
    return 0;
}

int CPDFunc::HasSelection()
{
    return 0;
}

int CPDFunc::SelectionBlocksPattern()
{
    return 0;
}

void CPDFunc::Activate() {}

int CPDFunc::ApplyEntityAttributes(int, int, int, int, int, int, int)
{
    return 0;
}

int CPDFunc::IsDragging()
{
    return 0;
}

int CPDFunc::ApplyTextFont(const wchar_t*, int)
{
    return 0;
}

void CPDFunc::OnTextSettingsChanged() {}

int CPDFunc::ApplyTextAttributes(WORD, double, double, short, short, int, int, int)
{
    return 0;
}

int CPDFunc::ApplyTextChange(WORD, const wchar_t*, BYTE, double, double, double, double, int, int)
{
    return 0;
}

void CPDFunc::SyncAttributeBar() {}
void CPDFunc::OnCloseLine() {}

int CPDFunc::GetPickAperture()
{
    return TheProgramSettings().config.saps;
}

void CPDFunc::SetEditMode(int) {}
void CPDFunc::OnCircuitLineOption(int) {}

int CPDFunc::ShowsSnapMessage()
{
    return 1;
}

void CPDFunc::ConnectSelection() {}
void CPDFunc::ChangeConnectPattern(int) {}
void CPDFunc::OnInputBarValue(int) {}

int CPDFunc::SetEndPointState(int, int, int, int)
{
    return 0;
}

int CPDFunc::CanSetEndPointState()
{
    return 0;
}

CText* CPDFunc::GetPastedText()
{
    return nullptr;
}

int CPDFunc::OnDoubleClick()
{
    return 0;
}

int CPDFunc::SelectAll()
{
    return 0;
}

void CPDFunc::OnShiftDown() {}
void CPDFunc::OnShiftUp() {}
void CPDFunc::OnCtrlDown() {}
void CPDFunc::OnCtrlUp() {}

int CPDFunc::GetEditMode()
{
    return -1;
}

int CPDFunc::SelectionBlocksCrossCopy()
{
    return 0;
}

void CPDFunc::OnArrowUp() {}
void CPDFunc::OnArrowDown() {}
void CPDFunc::OnAltDown() {}
void CPDFunc::OnAltUp() {}

int CPDFunc::EscapeCancels()
{
    return 0;
}

int CPDFunc::SetModalState(int)
{
    return 0;
}

int CPDFunc::GetSnapFilter()
{
    return 0;
}

int CPDFunc::CancelOnUndo()
{
    return 1;
}

int CPDFunc::Undo()
{
    return 0;
}

int CPDFunc::Redo()
{
    return 0;
}

int CPDFunc::SelectEntity(CEntity*)
{
    return 0;
}

int CPDFunc::SelectionHasTable()
{
    return 0;
}

// ---- messages ----

LRESULT CPDFunc::SendToView(UINT msg, WPARAM wParam, LPARAM lParam) const
{
    if (!IsLiveWindow(m_pView)) {
        return 0;
    }
    return m_pView->SendMessage(msg, wParam, lParam);
}

LRESULT CPDFunc::SendToFrame(UINT msg, WPARAM wParam, LPARAM lParam) const
{
    CWnd* frame = KvCommandMainWindow();
    if (!IsLiveWindow(frame)) {
        return 0;
    }
    return frame->SendMessage(msg, wParam, lParam);
}

CWnd* CPDFunc::GetInputBar() const
{
    // The frame answers with a pointer in the message result. It is checked before use, so callers
    // get either a live window or null.
    auto* bar = reinterpret_cast<CWnd*>(SendToFrame(FM_INPUT_BAR));
    return IsLiveWindow(bar) ? bar : nullptr;
}

BOOL CPDFunc::CanShowInputBar(CWnd* bar)
{
    if (bar == nullptr) {
        return FALSE;
    }
    // The bar may be hidden itself and still be allowed to appear, so the visibility of its holder
    // decides; the bar's own counts if it has no parent.
    CWnd* holder = bar->GetParent();
    return holder != nullptr ? holder->IsWindowVisible() : bar->IsWindowVisible();
}

CString CPDFunc::FormatPrompt(CString& out, const wchar_t* name, const wchar_t* step)
{
    out.Format(L"[ %s ] %s", name != nullptr ? name : L"", step != nullptr ? step : L"");
    return out;
}

void CPDFunc::ShowPrompt(UINT nameId, UINT stepId)
{
    CString prompt;
    FormatPrompt(prompt, CommandText(nameId), CommandText(stepId));
    // The text is a local string, so this has to be a sent message: the frame reads it before the
    // string is destroyed.
    SendToFrame(FM_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(prompt)));
}

// ---- selection ----

void CPDFunc::AddSelectionList(CObList* list)
{
    if (list == nullptr) {
        return;
    }
    // Appending the list to itself and then deleting it would destroy the selection, so the same
    // list is left alone.
    if (list == m_pSelection) {
        return;
    }
    if (m_pSelection != nullptr && !m_pSelection->IsEmpty()) {
        // The command takes ownership of the passed list. AddTail copies the entity pointers,
        // after which the list object is deleted and the caller must not use it again.
        m_pSelection->AddTail(list);
        delete list;
        return;
    }
    // A missing or empty selection is simply replaced by the new list.
    delete m_pSelection;
    m_pSelection = list;
}

int CPDFunc::GetSelectionCount() const
{
    return m_pSelection != nullptr ? static_cast<int>(m_pSelection->GetCount()) : 0;
}

CEntity* CPDFunc::GetSelectedAt(int index) const
{
    if (m_pSelection == nullptr || index < 0 || index >= GetSelectionCount()) {
        return nullptr;
    }
    // FindIndex walks from the head, so calling this for each index of a large selection costs
    // quadratic time.
    POSITION pos = m_pSelection->FindIndex(index);
    return pos != nullptr ? static_cast<CEntity*>(m_pSelection->GetAt(pos)) : nullptr;
}

CEntity* CPDFunc::GetSingleSelected() const
{
    return GetSelectionCount() == 1 ? static_cast<CEntity*>(m_pSelection->GetHead()) : nullptr;
}

// Returns how many entities lost their selected flag, which can be less than the length of the
// list. The list is deleted, the entities stay.
int CPDFunc::ClearSelection()
{
    if (m_pSelection == nullptr) {
        return 0;
    }
    int cleared = 0;
    if (!m_pSelection->IsEmpty()) {
        // One view and many entities: a single invalidated rectangle is far
        // cheaper than a repaint per entity.
        BOOL bulk = FALSE;
        CDoubleRect extent;
        // Construction entities go back behind the others once unselected.
        CLentraxDoc* doc = IsLiveWindow(m_pView) ? dynamic_cast<CLentraxDoc*>(m_pView->GetDocument()) : nullptr;
        // Bulk repaint needs at least 200 entities and exactly one view of the page, since the
        // rectangle is invalidated in m_pView alone.
        if (m_pSelection->GetCount() > 199 && doc != nullptr && m_pDataContainer != nullptr) {
            if (doc->CountPageViews(m_pDataContainer->m_nPageNo) == 1) {
                bulk = TRUE;
                // Measured before the loop, because MoveEntityToBack changes the page order and
                // SelectionExtent depends on which entity precedes which.
                extent = SelectionExtent();
            }
        }
        CWaitCursor wait;
        for (POSITION pos = m_pSelection->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(m_pSelection->GetNext(pos));
            // Skips entities already unselected, so one that is in the list twice is counted and
            // repainted once.
            if (e->m_nSelect == 0) {
                continue;
            }
            e->m_nSelect = 0;
            ++cleared;
            const BOOL imaginary = e->IsImaginary();
            if (!bulk || imaginary) {
                // The mark flag is on just for the repaint message, which is handled before
                // SendToView returns.
                e->m_bMarks = 1;
                SendToView(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), 0);
                e->m_bMarks = 0;
            }
            if (imaginary && e->m_nType != 0 && doc != nullptr && m_pDataContainer != nullptr) {
                CPageWideEdits::MoveEntityToBack(*doc, m_pDataContainer->m_nPageNo, e);
            }
        }
        if (bulk) {
            extent.NormalizeRect();
            // Widens the area by 50 units on each side, so 0 to 100 becomes -50 to 150, to take in
            // what is drawn beyond the entities' own areas.
            extent.InflateRect(50.0, 50.0);
            KvCommandHost().InvalidateWorldRect(m_pView, extent);
        }
    }
    m_pSelection->RemoveAll();
    delete m_pSelection;
    m_pSelection = nullptr;
    return cleared;
}

// Unites the areas of the selected entities. The selection must exist; if it is empty the result
// is an untouched rectangle.
CDoubleRect CPDFunc::SelectionExtent() const
{
    // A line's area needs the entity its segment starts from; one walk of
    // the page finds them all.
    std::unordered_map<CEntity*, CEntity*> before;
    if (m_pDataContainer != nullptr && m_pDataContainer->m_pList != nullptr) {
        CEntity* prev = nullptr;
        for (POSITION pos = m_pDataContainer->m_pList->GetHeadPosition(); pos;) {
            CEntity* e = m_pDataContainer->m_pList->GetNext(pos);
            before[e] = prev;
            prev = e;
        }
    }
    CDoubleRect extent;
    BOOL first = TRUE;
    for (POSITION pos = m_pSelection->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(m_pSelection->GetNext(pos));
        auto found = before.find(e);
        // The start of a segment is passed through static state of CEntity, so it is set right
        // before each GetArea. The first entity of the page, or one not on it, gets null.
        CEntity::SetMovePen(found != before.end() ? found->second : nullptr);
        CDoubleRect r = e->GetArea();
        // The minimum and maximum below rely on x1 and y1 being the smaller values.
        r.NormalizeRect();
        if (first) {
            // The first area is copied as it is, so the initial coordinates of extent do not enter
            // the union.
            extent = r;
            first = FALSE;
        } else {
            extent.x1 = std::min(extent.x1, r.x1);
            extent.y1 = std::min(extent.y1, r.y1);
            extent.x2 = std::max(extent.x2, r.x2);
            extent.y2 = std::max(extent.y2, r.y2);
        }
    }
    // Reset because this state is shared; a later caller would otherwise start from a segment of
    // this walk.
    CEntity::SetMovePen(nullptr);
    return extent;
}

// ---- page and view queries ----

const WofP* CPDFunc::GetSearchContext() const
{
    return reinterpret_cast<const WofP*>(SendToView(VM_SEARCH_CONTEXT));
}

int CPDFunc::IsLayerLocked(int layer) const
{
    // Layers outside 0 to 255, and any layer while there is no page data, count as unlocked.
    if (m_pDataContainer == nullptr || layer < 0 || layer >= 256) {
        return 0;
    }
    // The locks are bits in 32-bit words: layer 40 is bit 8 of word 1.
    const DWORD mask = 1u << (layer % 32);
    return (m_pDataContainer->m_PageInfo.m_dwLayerLock[layer / 32] & mask) != 0;
}

void CPDFunc::AddUserOrigin(CDoublePoint* point) const
{
    if (point == nullptr || !IsLiveWindow(m_pView)) {
        return;
    }
    CDoublePoint origin;
    // Added through the message result written into origin.
    SendToView(VM_USER_ORIGIN, reinterpret_cast<WPARAM>(&origin), 0);
    *point += origin;
}

void CPDFunc::LoadScaleText()
{
    m_scaleBefore.Empty();
    m_scaleAfter.Empty();
    if (IsLiveWindow(m_pView)) {
        wchar_t buffer[256] = {};
        if (SendToView(VM_SCALE_TEXT, reinterpret_cast<WPARAM>(buffer), 0) != 0) {
            // Ends the buffer whatever the view wrote into it.
            buffer[255] = 0;
            m_scaleBefore = buffer;
            // Both texts start out equal, so the scale factor between them is 1 until the user
            // edits one.
            m_scaleAfter = buffer;
        }
    }
    if (m_scaleBefore.IsEmpty()) {
        // Used when there is no view or it has no scale text.
        m_scaleBefore = L"1/10";
        m_scaleAfter = L"1/10";
    }
}

double CPDFunc::GetUnitFactor() const
{
    return TheCommandViewState().unitFactor;
}

CString CPDFunc::FormatPointStatus(const CDoublePoint& point) const
{
    CString text;
    if (TheProgramSettings().config.spdaxis == 0) {
        return text;
    }
    CDoublePoint origin;
    SendToView(VM_USER_ORIGIN, reinterpret_cast<WPARAM>(&origin), 0);
    // A unit factor of 0 counts as 1, which avoids a division by zero.
    const double unit = GetUnitFactor() != 0.0 ? GetUnitFactor() : 1.0;
    CString format;
    // Two passes: the first puts in the decimal count and turns %% into %, giving " X:%.2f
    // Y:%.2f", and the second puts in the numbers.
    format.Format(L" X:%%.%df Y:%%.%df", kStatusDecimals, kStatusDecimals);
    // Shown relative to the user origin with y reversed: origin (10, 10), point (30, 0) and unit
    // 10 give X 2.00 and Y 1.00.
    text.Format(format, (point.x - origin.x) / unit, -(point.y - origin.y) / unit);
    return text;
}

int CPDFunc::PushPoint(const CDoublePoint& point)
{
    // A full array refuses the point with 0 and keeps the stored ones.
    if (m_nPoints >= kCommandPointCapacity) {
        return 0;
    }
    m_points[m_nPoints++] = point;
    return 1;
}

// ---- typed input ----

CDoublePoint CPDFunc::GetTypedReference() const
{
    return m_nPoints > 0 ? m_points[0] : CDoublePoint();
}

// Turns the two typed fields into drawing coordinates according to m_inputMode; 0 means no bar or
// no target, and the target is then untouched.
int CPDFunc::ReadTypedPoint(CDoublePoint* out) const
{
    CWnd* bar = GetInputBar();
    if (bar == nullptr || out == nullptr) {
        return 0;
    }
    const double first = KvCommandHost().GetFieldValue(bar, 0);
    const double second = KvCommandHost().GetFieldValue(bar, 1);
    const double unit = GetUnitFactor();
    const CDoublePoint ref = GetTypedReference();
    switch (m_inputMode) {
    // An offset from the reference point with y reversed: 5 and 3 with unit 10 from (100, 100)
    // give (150, 70).
    case CoordinateRelative:
        *out = CDoublePoint(first * unit + ref.x, -second * unit + ref.y);
        break;
    case CoordinatePolar: {
        // The first field is the angle in degrees and the second the length: 0 and 5 with unit 10
        // from (100, 100) give (150, 100).
        const double a = first * kDegToRad;
        *out = CDoublePoint(ref.x + std::cos(a) * second * unit, ref.y + std::sin(a) * second * unit);
        break;
    }
    // Any other mode is absolute: the reference point is ignored and the user origin is added.
    default:
        *out = CDoublePoint(first * unit, -second * unit);
        AddUserOrigin(out);
        break;
    }
    return 1;
}

void CPDFunc::ApplyTypedPoint()
{
    CDoublePoint point;
    if (ReadTypedPoint(&point)) {
        // A typed point takes the same path as a picked one, but without a device context.
        OnPoint(&point, nullptr, 0);
    }
}

// ---- current attributes ----

void CPDFunc::SaveCurrentAttributes()
{
    SavedAttributes& s = TheSavedAttributes();
    s.layer = static_cast<int>(SendToFrame(FM_GET_LAYER_INDEX));
    s.color = static_cast<int>(SendToFrame(FM_GET_COLOR_INDEX));
    s.style = static_cast<int>(SendToFrame(FM_GET_STYLE_INDEX));
    s.pen = static_cast<int>(SendToFrame(FM_GET_PEN_INDEX));
    s.font = static_cast<int>(SendToFrame(FM_GET_FONT_INDEX));
    s.size = static_cast<int>(SendToFrame(FM_GET_SIZE_INDEX));
    s.angle = static_cast<int>(SendToFrame(FM_GET_ANGLE_INDEX));
    s.origin = static_cast<int>(SendToFrame(FM_GET_ORIGIN_INDEX));
    s.slant = CEntity::GetCurrentTextSlant() != 0.0;
    s.bold = CEntity::GetCurrentTextBold();
    s.underline = CEntity::GetCurrentTextUnderLine();
    s.currentColor = CEntity::GetCurrentColor();
    s.lineStartState = TheCommandViewState().lineStartState;
    s.lineEndState = TheCommandViewState().lineEndState;
}

void CPDFunc::ShiftSavedComboIndex(int which, int index)
{
    SavedAttributes& s = TheSavedAttributes();
    int& saved = which == 0 ? s.size : s.angle;
    // Keeps the saved index on its entry when another is inserted at index: a saved 5 becomes 6
    // after an insertion at 3 or 5 and stays 5 after one at 7. A negative index is ignored.
    if (index >= 0 && saved >= index) {
        ++saved;
    }
}

int CPDFunc::GetSavedComboIndex(int which)
{
    const SavedAttributes& s = TheSavedAttributes();
    return which == 0 ? s.size : s.angle;
}

// First puts the frame's boxes back, then the current values of CEntity, so the latter have the
// last word. Needs an earlier SaveCurrentAttributes, or everything returns to index 0.
void CPDFunc::RestoreCurrentAttributes()
{
    const SavedAttributes& s = TheSavedAttributes();
    SendToFrame(FM_SET_COLOR, static_cast<WPARAM>(s.color), 1);
    SendToFrame(FM_SET_STYLE_INDEX, static_cast<WPARAM>(s.style), 0);
    SendToFrame(FM_SET_PEN_INDEX, static_cast<WPARAM>(s.pen), 0);
    SendToFrame(FM_SET_LAYER_INDEX, static_cast<WPARAM>(s.layer), 0);
    SendToFrame(FM_SET_FONT, static_cast<WPARAM>(s.font), 0);
    SendToFrame(FM_SET_SIZE, static_cast<WPARAM>(s.size), 0);
    SendToFrame(FM_SET_ANGLE, static_cast<WPARAM>(s.angle), 0);
    SendToFrame(FM_SET_ORIGIN_INDEX, static_cast<WPARAM>(s.origin), 0);
    CEntity::SetCurrentTextSlant(s.slant ? 30.0 : 0.0);
    CEntity::SetCurrentTextBold(s.bold);
    CEntity::SetCurrentTextUnderLine(s.underline);
    CommandViewState& view = TheCommandViewState();
    view.lineStartState = s.lineStartState;
    view.lineEndState = s.lineEndState;
    view.endShapeActsOnSelection = 0;
    KvCommandHost().RestoreBarComboSelections();
    // Index 0 of the style, pen and colour boxes is the layer's own value.
    CEntity::SetCurrentLstByLayer(s.style == 0);
    if (s.pen != 0) {
        CEntity::SetCurrentPenByLayer(FALSE);
        // Box entry 0 is taken by the layer's own pen, so the pens are shifted by one: index 3
        // sets pen 2.
        CEntity::SetCurrentPen(static_cast<WORD>(s.pen - 1));
    } else {
        CEntity::SetCurrentPenByLayer(TRUE);
    }
    if (s.color != 0) {
        CEntity::SetCurrentColorByLayer(FALSE);
        CEntity::SetCurrentColor(s.currentColor);
    } else {
        CEntity::SetCurrentColorByLayer(TRUE);
    }
}

// ---- free functions ----

namespace {

CString FormatTwo(UINT label1, UINT label2, double v1, double v2)
{
    CString format;
    // The labels become part of the second format string, so a label text must not contain a
    // percent sign.
    format.Format(L"%s:%%.%df %s:%%.%df", static_cast<const wchar_t*>(CommandText(label1)), kStatusDecimals,
                  static_cast<const wchar_t*>(CommandText(label2)), kStatusDecimals);
    CString text;
    text.Format(format, v1, v2);
    return text;
}

CString FormatOne(UINT label, double v)
{
    CString format;
    format.Format(L"%s:%%.%df", static_cast<const wchar_t*>(CommandText(label)), kStatusDecimals);
    CString text;
    text.Format(format, v);
    return text;
}

// A length as the user sees it, without sign and in display units: -250 with unit factor 10 gives
// 25.
double ShownLength(double length)
{
    const double unit = TheCommandViewState().unitFactor;
    return std::fabs(length) / (unit != 0.0 ? unit : 1.0);
}

} // namespace

CString FormatRelativeStatus(double dx, double dy)
{
    CString format;
    format.Format(L"%s X:%%.%df Y:%%.%df", static_cast<const wchar_t*>(CommandText(24259)), kStatusDecimals,
                  kStatusDecimals);
    CString text;
    // dx and dy are printed as given, without the unit factor; just the sign of y is turned.
    text.Format(format, dx, -dy);
    return text;
}

CString FormatAngleLengthStatus(double angle, double length)
{
    // The angle keeps its sign and is not scaled, while the length goes through ShownLength.
    return FormatTwo(24085, 24086, angle, ShownLength(length));
}

CString FormatLengthStatus(double length)
{
    return FormatOne(24086, ShownLength(length));
}

CString FormatWidthHeightStatus(double width, double height)
{
    return FormatTwo(24088, 24087, ShownLength(width), ShownLength(height));
}

CString FormatHeightStatus(double height)
{
    return FormatOne(24087, ShownLength(height));
}

CString FormatRadiusStatus(double radius)
{
    return FormatOne(24083, ShownLength(radius));
}

CString FormatRadiusStartAngleStatus(double radius, double angle)
{
    return FormatTwo(24083, 24089, ShownLength(radius), angle);
}

CString FormatCentralAngleStatus(double angle)
{
    // The sign is dropped, so the direction of the sweep does not show.
    return FormatOne(24090, std::fabs(angle));
}

CString FormatAngleStatus(double angle)
{
    return FormatOne(24085, angle);
}

// The distance is printed as passed in, without ShownLength, so the caller converts it. The prefix
// becomes part of the format string and must not contain a percent sign.
CString FormatDistanceStatus(double distance, const wchar_t* prefix)
{
    CString format;
    if (prefix != nullptr) {
        format.Format(L"%s %s:%%.%df", prefix, static_cast<const wchar_t*>(CommandText(24260)), kStatusDecimals);
    } else {
        format.Format(L"%s:%%.%df", static_cast<const wchar_t*>(CommandText(24260)), kStatusDecimals);
    }
    CString text;
    text.Format(format, distance);
    return text;
}

CString FormatRelativeStepStatus(double dx, double dy, int steps)
{
    CString format;
    format.Format(L"%s X:%%.%df Y:%%.%df %s:%%d", static_cast<const wchar_t*>(CommandText(24259)), kStatusDecimals,
                  kStatusDecimals, static_cast<const wchar_t*>(CommandText(25476)));
    CString text;
    text.Format(format, dx, -dy, steps);
    return text;
}

void LayoutInputBar(CWnd* bar, int layout)
{
    struct Layout {
        int fields;
        UINT label0;
        BOOL xy;     // " X:" after the first label and "Y:" as the second
        UINT label1; // second label when not xy
    };
    // Indexed by layout: layout 9 has two fields labelled 24083 and 24085, layout 10 a single one
    // labelled 24086. The order of the rows is therefore fixed.
    static const Layout layouts[] = {
        {2, 24261, TRUE, 0},      {2, 24077, TRUE, 0},      {2, 24078, TRUE, 0},  {2, 24080, TRUE, 0},
        {2, 24081, TRUE, 0},      {1, 24081, FALSE, 0},     {2, 24079, TRUE, 0},  {1, 24083, FALSE, 0},
        {1, 24741, FALSE, 0},     {2, 24083, FALSE, 24085}, {1, 24086, FALSE, 0}, {2, 24085, FALSE, 24086},
        {2, 24088, FALSE, 24087}, {1, 24089, FALSE, 0},     {1, 24090, FALSE, 0}, {1, 24260, FALSE, 0},
        {2, 24081, FALSE, 24084},
    };
    // The upper limit is the last row of the table and has to grow with it.
    if (bar == nullptr || layout < 0 || layout > 16) {
        return;
    }
    const Layout& l = layouts[layout];
    CCommandHost& host = KvCommandHost();
    host.ResetFields(bar, l.fields);
    CString label0 = CommandText(l.label0);
    if (l.xy) {
        label0 += L" X:";
        host.SetField(bar, 0, label0, 0, 0, 0, 0.0, 0.0);
        host.SetField(bar, 1, L"Y:", 0, 0, 0, 0.0, 0.0);
    } else {
        host.SetField(bar, 0, label0, 0, 0, 0, 0.0, 0.0);
        if (l.fields == 2) {
            CString label1 = CommandText(l.label1);
            if (layout == 16) {
                // The quantity of offset copies: a whole number 1..100.
                label1 += L":";
                // The range check covers typed numbers and the step range covers stepping, so both
                // need the same limits. The text follows the reset and replaces its initial value.
                host.SetField(bar, 1, label1, 1, 0, 1, 1.0, 100.0);
                host.SetFieldStepping(bar, 1, 1, 100);
                host.SetFieldText(bar, 1, L"1");
            } else {
                host.SetField(bar, 1, label1, 0, 0, 0, 0.0, 0.0);
            }
        }
    }
    // Comes last, because the field positions depend on the width of the labels set above.
    host.LayoutFields(bar);
}

// Converts a direction on an ellipse into its parameter angle, counted from the axis of the larger
// radius, in the range from 0 up to a full turn. With r1 = 1 and r2 = 2, 45 degrees becomes about
// 63.4.
double EllipseParamAngle(double angle, double r1, double r2)
{
    const double twoPi = 2.0 * M_PI;
    auto normal = [twoPi](double a) {
        // fmod keeps the sign of its argument, so a negative rest gets one full turn: -90 degrees
        // becomes 270.
        a = std::fmod(a, twoPi);
        if (a < 0.0) {
            a += twoPi;
        }
        return a;
    };
    // A zero radius has no usable ratio, so the angle is just brought into range.
    if (r1 == 0.0 || r2 == 0.0) {
        return normal(angle);
    }
    const double d = r2 / r1;
    if (r1 > r2) {
        // Turns the frame by a quarter so that the larger radius lies on the x axis: r1 = 2, r2 =
        // 1 and 135 degrees continue as 45.
        angle = normal(angle - M_PI / 2.0);
    }
    double x = std::cos(angle);
    double y = std::sin(angle);
    // Either branch enlarges y relative to x by the ratio of the larger to the smaller radius.
    // Equal radii give d = 1 and leave the direction alone.
    if (r2 > r1) {
        x /= d;
    } else {
        y /= d;
    }
    // atan2 takes both signs into account, so the quadrant is kept.
    return normal(std::atan2(y, x));
}
