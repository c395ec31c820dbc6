#pragma once
// Waitable objects behind HANDLEs (threads, events, folder change
// notifications, named blocks). A handle holds one reference; the object
// lives until its last handle is closed and nothing else uses it.

#include "platform/core/Types.h"

#include <atomic>

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define STILL_ACTIVE 259u

class CKernelObject {
public:
    virtual ~CKernelObject() = default;
    // WAIT_OBJECT_0 once signalled, WAIT_TIMEOUT after milliseconds.
    virtual DWORD Wait(DWORD milliseconds) = 0;

    void AddRef() { m_refs.fetch_add(1); }
    void Release()
    {
        if (m_refs.fetch_sub(1) == 1)
            delete this;
    }

    // A new handle for a new object (its first reference).
    static HANDLE MakeHandle(CKernelObject* object);
    // The object of a handle with one more reference, or null.
    static CKernelObject* FromHandle(HANDLE handle);

private:
    std::atomic<int> m_refs{1};
};

// The current process's pseudo-handle (INVALID_HANDLE_VALUE) never signals:
// a wait on it times out, as a wait on a failed notification handle does.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL CloseHandle(HANDLE handle);
