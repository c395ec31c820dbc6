#pragma once
// Worker threads. AfxBeginThread starts a function on a new thread at
// normal priority; its CWinThread deletes itself when the function returns
// unless m_bAutoDelete was cleared (start it with CREATE_SUSPENDED, clear
// the flag, ResumeThread): then m_hThread can be waited on and the object
// deleted by the starter, which is how a thread is joined before exit.

#include "platform/core/Types.h"
#include "platform/core/system/KernelObject.h"

#define CREATE_SUSPENDED 0x00000004
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_ABOVE_NORMAL 1

using AFX_THREADPROC = UINT (*)(LPVOID);
using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID);

class CWinThread {
public:
    CWinThread(AFX_THREADPROC proc, LPVOID param);
    virtual ~CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    // Starts a suspended thread; the previous suspend count (1), or
    // 0xFFFFFFFF when it runs already.
    DWORD ResumeThread();
    // Priorities are accepted and not applied: every thread runs at normal.
    BOOL SetThreadPriority(int priority) { m_nPriority = priority; return TRUE; }
    int GetThreadPriority() const { return m_nPriority; }
    operator HANDLE() const { return m_hThread; }

    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    BOOL m_bAutoDelete = TRUE;

private:
    friend CWinThread* AfxBeginThread(AFX_THREADPROC, LPVOID, int, UINT, DWORD, void*);
    AFX_THREADPROC m_proc;
    LPVOID m_param;
    int m_nPriority = THREAD_PRIORITY_NORMAL;
    bool m_started = false;
};

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD flags = 0, void* securityAttributes = nullptr);
// A thread handle to wait on and close; CREATE_SUSPENDED is not offered.
HANDLE CreateThread(void* securityAttributes, std::size_t stackSize, LPTHREAD_START_ROUTINE proc, LPVOID param,
                    DWORD flags, DWORD* threadId);
// STILL_ACTIVE while the thread runs.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
DWORD GetCurrentThreadId();
