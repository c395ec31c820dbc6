/*
 * Sequentially consistent atomics built on the compiler's __atomic builtins, and events built on a
 * mutex and a condition variable. An event lives behind a kernel handle: SetEvent and ResetEvent
 * turn the handle back into its object and change the flag, while waiters sleep in Wait until that
 * flag is set.
 */
#include "platform/core/system/Synchronization.h"

#include "platform/core/LastError.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

LONG InterlockedExchange(volatile LONG* target, LONG value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

LONG InterlockedCompareExchange(volatile LONG* target, LONG exchange, LONG comparand)
{
    LONG expected = comparand;
    // On a mismatch the builtin writes the value it found into expected, so both outcomes return
    // the old value: with target 1, comparand 1 and exchange 5, it returns 1 and leaves 5.
    __atomic_compare_exchange_n(target, &expected, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return expected;
}

LONG InterlockedIncrement(volatile LONG* target) { return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedDecrement(volatile LONG* target) { return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedExchangeAdd(volatile LONG* target, LONG value) { return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST); }
LONG KvInterlockedRead(const volatile LONG* target) { return __atomic_load_n(target, __ATOMIC_SEQ_CST); }

namespace {

class EventObject : public CKernelObject {
public:
    EventObject(bool manual, bool initial) : m_manual(manual), m_set(initial) {}
    DWORD Wait(DWORD ms) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        auto ready = [&] { return m_set; };
        bool ok = true;
        if (ms == INFINITE)
            m_cv.wait(lock, ready);
        else
            ok = m_cv.wait_for(lock, std::chrono::milliseconds(ms), ready);
        if (!ok)
            return WAIT_TIMEOUT;
        // Still under the lock, so one waiter consumes an auto-reset event. Set wakes all of them,
        // but the others find the flag cleared and sleep on.
        if (!m_manual)
            m_set = false;
        return WAIT_OBJECT_0;
    }
    void Set(bool on)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = on;
        if (on)
            m_cv.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_manual;
    bool m_set;
};

BOOL SetState(HANDLE event, bool on)
{
    CKernelObject* object = CKernelObject::FromHandle(event);
    auto* e = dynamic_cast<EventObject*>(object);
    if (e)
        e->Set(on);
    // Balances the reference from FromHandle, also when the handle belongs to another kind of
    // object.
    if (object)
        object->Release();
    if (!e)
        SetLastError(ERROR_INVALID_HANDLE);
    return e != nullptr;
}

} // namespace

HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, const wchar_t*)
{
    return CKernelObject::MakeHandle(new EventObject(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) { return SetState(event, true); }
BOOL ResetEvent(HANDLE event) { return SetState(event, false); }
