#pragma once
// What the drawing commands of this library share: the message numbers they
// send beyond the framework's, the limits of their point lists, and the
// small steps every one of them takes (warnings, adding segments to the
// page, prompts with the next point's number, the numeric-input bar's values).

#include "commands/PresetAttributes.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

#include <functional>

class CPDFunc;
class CEntity;
class CWnd;

// View commands (WM_COMMAND).
constexpr UINT VC_ELEMENT_DONE = 33900;  // a figure is finished: refresh, drop highlights
// View message: wParam 0 hides the cross-hair, 1 shows it again.
constexpr UINT VM_CROSS_HAIR = 33485;

// Two points closer than this in both coordinates are the same point.
constexpr double kToolSamePoint = 1e-10;
// The preview keeps one place for the moving point, so a chain holds at
// most this many fixed points.
constexpr int kToolPointLimit = 255;

constexpr UINT IDS_TOOL_SAME_POINT = 24128;
constexpr UINT IDS_TOOL_POINT_LIMIT = 25389;

namespace kvtools {

LRESULT SendToToolView(const CPDFunc& f, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT SendToToolFrame(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// A warning (string id) in the view's message area.
void Warn(const CPDFunc& f, UINT stringId);
// Whether the command's view window exists (it takes what is sent to it).
bool HasLiveView(const CPDFunc& f);
void ElementDone(const CPDFunc& f);
// The view draws the preview again at the pointer.
void PointerMoved(const CPDFunc& f);
// The view paints itself at once (a marked range shown or taken away
// around a modal dialog).
void RepaintToolView(const CPDFunc& f);
// While ask runs (a dialog), the box of the two corners stays marked on the
// page; ask's answer.
INT_PTR WhileBoxMarked(const CPDFunc& f, const CDoublePoint& a, const CDoublePoint& b,
                       const std::function<INT_PTR()>& ask);

// "[ name ] step" in the main frame's status line; the step text's %1
// becomes " n" when number is not negative.
void ShowToolPrompt(CPDFunc& f, UINT stepId, int number = -1);

// A segment as a move pen and a line. The view takes both; without a view
// they are deleted here.
void SendSegment(CPDFunc& f, const CDoublePoint& from, const CDoublePoint& to, bool lineNumber);
// One entity of a step of several (message 32840); commit closes the step.
void AddEntity(const CPDFunc& f, CEntity* e, bool commit);
void AddSegment(CPDFunc& f, const CDoublePoint& from, const CDoublePoint& to, bool commit, bool lineNumber);

// The numeric-input bar's first values; false without a bar.
bool ReadBarValues(const CPDFunc& f, double* values, int count);
// Shows the bar laid out in one of the framework's layouts; nothing without a bar.
void ShowBarLayout(const CPDFunc& f, int layout);
void HideBar(const CPDFunc& f);
// The bar with one field: its label, the field's kind and its text.
void ShowOneFieldBar(const CPDFunc& f, const CString& label, int kind, const CString& text);

// Typed points: (a, -b) times the unit factor, plus the user origin
// (absolute) or the reference (relative); polar: a degrees, b long.
CDoublePoint TypedAbsolute(const CPDFunc& f, double a, double b);
CDoublePoint TypedRelative(const CPDFunc& f, double a, double b, const CDoublePoint& reference);
CDoublePoint TypedPolar(const CPDFunc& f, double a, double b, const CDoublePoint& reference);

// Ties go to the vertical: the point moves onto the vertical or the
// horizontal through the reference.
void OrthoCorrect(CDoublePoint& p, const CDoublePoint& reference);

// One of the fixed attribute presets of the drawing settings (0 to 4), the
// layer's values where the preset follows the layer.
using ::ApplyPresetAttributes;
// The cross line's fixed attributes: the first preset.
void ApplyCrossLineAttributes(CEntity* e);

} // namespace kvtools

namespace kvtools {

// Chains of points (continuous lines and curves) shown by a preview that
// keeps a copy of the fixed points.
// The first point: stored, and the preview started in firstMode.
void StartChain(CPDFunc& f, const CDoublePoint& p, int firstMode);
// A further point: refused (false, with a warning) when the list is full;
// otherwise appended to the command's and the preview's lists, and the
// preview switched to mode.
bool AppendChainPoint(CPDFunc& f, const CDoublePoint& p, int mode);
// Drops the last point (the preview back to firstMode with one point left,
// dropped with none); false when there was none. redraw: the view draws
// the preview again at once.
bool DropChainPoint(CPDFunc& f, int firstMode, bool redraw);
// Back and Cancel of a chain command: the last point, or every point with
// the preview, dropped; the prompt and the bar shown again. 0 when there
// was no point.
int BackChain(CPDFunc& f, bool redraw);
int CancelChain(CPDFunc& f);
// The bar for a chain's next point: the start layout, then relative or
// absolute coordinates as the input mode says.
void ShowChainPointBar(CPDFunc& f);
// Switches absolute and relative input once a point is held, and shows the
// bar again.
void ToggleChainInputMode(CPDFunc& f);
// The typed point taken as a click: absolute for the first point, else
// relative to the last one when the input mode says so.
void TakeTypedChainPoint(CPDFunc& f);
// The preview band: its next world point, then its new shape; or back to
// mode with count points.
void BandAppend(CPDFunc& f, const CDoublePoint& p, int mode);
void BandBackTo(CPDFunc& f, int mode, int count);
// The point that closes a band begun at the first point: refused (false,
// with the same-point warning) on that point; otherwise the band is dropped
// and the command holds no point.
bool CloseBand(CPDFunc& f, const CDoublePoint& p);
// The first point of a band: kept as the command's first point, and the
// view's band of the mode starts from it.
void StartBand(CPDFunc& f, const CDoublePoint& point, int mode);
// Back from the second point of a band: the first point and the band go
// and the command starts again, its input bar shown again when showInput.
// 0 when there was no point.
int DropBand(CPDFunc& f, bool showInput);
// A click after the first point of a line chain: brought onto the vertical
// or horizontal of the last point in ortho mode, refused (false, with a
// warning) on the last point, else appended with the preview in mode.
bool AppendLineChainClick(CPDFunc& f, CDoublePoint p, int ortho, int mode);
// Shift pressed (on) or let go: the command's and the preview's ortho flag,
// the preview drawn again. Pressing does nothing before the first point.
void SetLineOrtho(CPDFunc& f, int& orthoFlag, int on);
// The chain's prompt: start, then the next point's number with the texts
// for one, two and more points.
void ShowChainPrompt(CPDFunc& f, UINT one, UINT two, UINT more);

} // namespace kvtools
