// The zoom and origin interrupt commands.

#include "commands/AreaZoom.h"
#include "commands/CommandMessages.h"
#include "commands/ViewClickCommands.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/WinApi.h"

namespace {

BOOL IsShiftHeld()
{
    // The high bit of GetKeyState tells that the key is down; the low bit is only the toggle
    // state, so it is masked out.
    return (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

} // namespace

// ---- area zoom ----

void CAreaZoom::Start()
{
    // The base class calls Start again after each non-null click and after a corner is taken back,
    // so the step text follows the corner count.
    ShowPrompt(24068, m_nPoints2 == 0 ? 24034 : 24035);
}

void CAreaZoom::OnRectangle(const CDoublePoint&, const CDoublePoint& second)
{
    // The view reads both corners from here.
    m_points2[1] = second;
    SendToView(VM_ZOOM_RECT, reinterpret_cast<WPARAM>(&m_points2[0]), reinterpret_cast<LPARAM>(&m_points2[1]));
}

void CAreaZoom::SetCursor(CPoint*)
{
    KvShowCommandCursor(161);
}

// ---- the one-click commands ----

void CViewClickCommand::Start()
{
    ShowPrompt(m_nameId, m_stepId);
}

void CViewClickCommand::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    // The view gets the caller's own point by address, not a copy.
    SendToView(m_message, reinterpret_cast<WPARAM>(point), ClickFlags());
}

// ---- point zoom ----

CPointZoom::CPointZoom() : CViewClickCommand(3, 24069, 24430, VM_ZOOM_POINT) {}

LPARAM CPointZoom::ClickFlags() const
{
    // SHIFT is read at the moment of the click; SetCursor makes the same test, so cursor and
    // action agree.
    return IsShiftHeld() ? 1 : 0;
}

void CPointZoom::SetCursor(CPoint*)
{
    KvShowCommandCursor(IsShiftHeld() ? 368 : 160);
}

// ---- origin change ----

CChangeOrigin::CChangeOrigin() : CViewClickCommand(4, 24262, 24027, VM_SET_ORIGIN) {}

void CChangeOrigin::SetCursor(CPoint*)
{
    KvShowCommandCursor(245);
}
