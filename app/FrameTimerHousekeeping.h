#pragma once
// The main frame's tidying on each tick of its timer: the symbol list lets
// go of its library once no drawing window is left, and the location marks
// go once no window that points at places in the drawings is open.

class CWnd;

void KvFrameTimerHousekeeping(CWnd* frame);
