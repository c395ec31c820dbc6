#pragma once
// The scroll bar of WS_HSCROLL/WS_VSCROLL windows. The style draws a bar with gradients and long fills that cost a
// quarter of opening a drawing and a fifth of a scroll step, so a bar at rest
// (nothing hovers or presses it) shows kept pictures instead:
// - a whole picture kept process-wide by everything the style draws the bar
//   from, position included: the bars of every new view of one size find it;
// - where only the thumb moved, the bar put together from two pictures of its
//   own (the bar without its thumb, the thumb with what lies beside it),
//   taken when a second place of one look is shown (an open never pays for
//   them) and used only where a check when they were taken showed that
//   putting them together gives the style's own pixels. At either end of the
//   range the style may draw its arrows apart: the bar there is whole.
// A new picture is drawn in bands of rows that keep the toolkit's raster
// engine from handing tall fills to its thread pool. A hovered or pressed bar
// draws through the style.


class QScrollBar;

namespace kvwin {

// A new bar is made by NewScrollBar (NonClient.h). Paints of such a bar since
// it was made: from kept pictures, and drawn through the style (each one that
// took new pictures counts there); 0 for any other bar.
int PaintsFromKept(const QScrollBar* bar);
int PaintsByStyle(const QScrollBar* bar);

}  // namespace kvwin
