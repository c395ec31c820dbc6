#pragma once
// The main frame's 100 ms timer (id 3): Save All after the configured
// minutes, then the frame's housekeeping. A tick that arrives while the
// last one still runs (a Save All with a message box) returns at once.

#include "platform/core/Types.h"

#include <functional>

class CWnd;

enum : UINT {
    ID_FRAME_TIMER = 3,
    FRAME_TIMER_PERIOD_MS = 100,
    ID_FILE_SAVE_ALL_PAGES = 33008,
};

class CAutoSaveTimer {
public:
    // now: the tick count (GetTickCount unless a test gives its own).
    explicit CAutoSaveTimer(std::function<DWORD()> now = {});

    // Restarts the auto-save interval (frame construction).
    void Reset();
    // One tick: enabled and span (minutes) are the AUTO_SAVE settings;
    // saveAll sends Save All to the frame, housekeeping does the rest of
    // the tick. False when the tick was skipped because one still ran.
    bool OnTimer(int enabled, int spanMinutes, const std::function<void()>& saveAll,
                 const std::function<void()>& housekeeping);

    DWORD LastAutoSaveTick() const { return m_lastAutoSaveTick; }

private:
    std::function<DWORD()> m_now;
    DWORD m_lastAutoSaveTick = 0;
    bool m_busy = false;
};
