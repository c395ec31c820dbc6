#pragma once
// A test says who answers what waits for a person, whatever the machine's
// display: nobody (the unattended defaults) or someone (the real windows,
// which the test then drives itself). The previous setting comes back at the
// end of the scope.

#include "platform/core/String.h"
#include "platform/win/WinApi.h"

#include <vector>

// What a real message box showed.
struct KvRealBoxSeen {
    bool seen = false;
    std::vector<CString> buttons;  // left to right, as shown
    bool icon = false;             // an icon with visible pixels
};

class CScriptedAttendance {
public:
    explicit CScriptedAttendance(KvAttendance attendance) : m_previous(KvSetAttendance(attendance)) {}
    ~CScriptedAttendance() { KvSetAttendance(m_previous); }
    CScriptedAttendance(const CScriptedAttendance&) = delete;
    CScriptedAttendance& operator=(const CScriptedAttendance&) = delete;

    // When the next real message box opens, notes what it shows and presses
    // its button at this position (counted left to right).
    static void PressInNextRealBox(int position, KvRealBoxSeen& seen);

private:
    KvAttendance m_previous;
};
