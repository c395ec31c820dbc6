#pragma once
// Atomics and events with the Windows names. The Interlocked functions are
// sequentially consistent; a flag shared between threads is a LONG used
// only through them (or a std::atomic in new code).

#include "platform/core/Types.h"
#include "platform/core/system/KernelObject.h"

LONG InterlockedExchange(volatile LONG* target, LONG value);
LONG InterlockedCompareExchange(volatile LONG* target, LONG exchange, LONG comparand);
LONG InterlockedIncrement(volatile LONG* target);
LONG InterlockedDecrement(volatile LONG* target);
LONG InterlockedExchangeAdd(volatile LONG* target, LONG value);
// A plain atomic read of a shared flag.
LONG KvInterlockedRead(const volatile LONG* target);

// Events within the process; names are not shared between processes.
HANDLE CreateEvent(void* securityAttributes, BOOL manualReset, BOOL initialState, const wchar_t* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
