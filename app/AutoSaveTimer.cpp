/*
 * Does the periodic work of a tick in a fixed order, the save when its interval has passed and
 * then the housekeeping, under a busy flag that turns away nested ticks.
 */
#include "app/AutoSaveTimer.h"

#include "common/DateText.h"

CAutoSaveTimer::CAutoSaveTimer(std::function<DWORD()> now)
    : m_now(now ? std::move(now) : std::function<DWORD()>([] { return GetTickCount(); }))
{
    Reset();
}

void CAutoSaveTimer::Reset() { m_lastAutoSaveTick = m_now(); }

bool CAutoSaveTimer::OnTimer(int enabled, int spanMinutes, const std::function<void()>& saveAll,
                             const std::function<void()>& housekeeping)
{
    if (m_busy)
        return false;
    m_busy = true;
    if (enabled != 0) {
        const DWORD now = m_now();
        // Ten minutes give 600000 ms; a span of 0 saves on each tick while enabled.
        const DWORD span = static_cast<DWORD>(spanMinutes) * 60000u;
        // Wrap-safe: the difference of two readings of the 32-bit counter.
        if (TicksBetween(m_lastAutoSaveTick, now) >= span) {
            if (saveAll)
                saveAll();
            // Read again after the save, so time spent in it does not count towards the next
            // interval.
            m_lastAutoSaveTick = m_now();
        }
    }
    if (housekeeping)
        housekeeping();
    m_busy = false;
    return true;
}
