#pragma once
// A recursive lock, as the Windows critical section.

#include "platform/core/Types.h"

#include <mutex>

class CCriticalSection {
public:
    BOOL Lock() { m_mutex.lock(); return TRUE; }
    BOOL Unlock() { m_mutex.unlock(); return TRUE; }

private:
    std::recursive_mutex m_mutex;
};
