/*
 * Runs thread functions on detached std::threads and reports their end through a ThreadObject
 * behind a kernel handle. The new thread stores its exit code with Finish, which wakes the
 * waiters, and then drops its reference. CreateThread goes through Start, while AfxBeginThread
 * prepares a CWinThread whose ResumeThread launches the body. Both paths draw ids from one
 * counter.
 */
#include "platform/core/system/WinThread.h"

#include "platform/core/LastError.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

class ThreadObject : public CKernelObject {
public:
    DWORD Wait(DWORD ms) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (ms == INFINITE) {
            m_cv.wait(lock, [&] { return m_done; });
            return WAIT_OBJECT_0;
        }
        // The result is the predicate's, so a wait of 0 ms merely polls m_done.
        return m_cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_done; }) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }
    void Finish(DWORD code)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Code and flag change under one lock, so whoever sees m_done also sees the final exit
        // code.
        m_exitCode = code;
        m_done = true;
        m_cv.notify_all();
    }
    bool ExitCode(DWORD& code)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        code = m_done ? m_exitCode : STILL_ACTIVE;
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_done = false;
    DWORD m_exitCode = STILL_ACTIVE;
};

std::atomic<DWORD> g_nextThreadId{1};
thread_local DWORD t_threadId = 0;

// Runs body on a detached thread that holds its own reference to the
// thread object, so the object outlives every handle closed early.
HANDLE Start(std::function<DWORD()> body, ThreadObject*& objectOut, DWORD& id)
{
    auto* object = new ThreadObject;
    HANDLE h = CKernelObject::MakeHandle(object);
    // Taken before the thread starts, because the caller may close the handle while the body still
    // runs; the thread's Release gives it back.
    object->AddRef();
    objectOut = object;
    id = g_nextThreadId++;
    const DWORD tid = id;
    std::thread([object, body = std::move(body), tid] {
        t_threadId = tid;
        const DWORD code = body();
        object->Finish(code);
        object->Release();
    }).detach();
    return h;
}

} // namespace

DWORD GetCurrentThreadId()
{
    // Threads not started here, such as the main one, get their number on first asking; 0 means
    // none yet.
    if (t_threadId == 0)
        t_threadId = g_nextThreadId++;
    return t_threadId;
}

CWinThread::CWinThread(AFX_THREADPROC proc, LPVOID param) : m_proc(proc), m_param(param) {}

CWinThread::~CWinThread()
{
    if (m_hThread)
        CloseHandle(m_hThread);
}

DWORD CWinThread::ResumeThread()
{
    if (m_started)
        return 0xFFFFFFFF;
    // Set before the launch, so a second call returns 0xFFFFFFFF and doesn't run the body twice.
    m_started = true;
    // The handle exists from AfxBeginThread on; the body starts now.
    CKernelObject* object = CKernelObject::FromHandle(m_hThread);
    auto* thread = static_cast<ThreadObject*>(object);
    CWinThread* self = this;
    std::thread([thread, self] {
        t_threadId = self->m_nThreadID;
        // Read before the body and kept in a local, since self may be gone once Finish has run.
        // Clearing m_bAutoDelete must therefore happen before ResumeThread.
        const bool autoDelete = self->m_bAutoDelete;
        const DWORD code = self->m_proc(self->m_param);
        thread->Finish(code);
        // The starter may delete a joinable object as soon as Finish ran.
        if (autoDelete)
            delete self;
        // Comes last: deleting self closes its handle, and this reference keeps the thread object
        // valid until then.
        thread->Release();
    }).detach();
    return 1;
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority, UINT, DWORD flags, void*)
{
    if (proc == nullptr)
        return nullptr;
    auto* t = new CWinThread(proc, param);
    t->m_nPriority = priority;
    t->m_hThread = CKernelObject::MakeHandle(new ThreadObject);
    // Handle and id must be in place before ResumeThread, which looks up the object by the handle
    // and whose thread copies the id.
    t->m_nThreadID = g_nextThreadId++;
    if (!(flags & CREATE_SUSPENDED))
        t->ResumeThread();
    return t;
}

HANDLE CreateThread(void*, std::size_t, LPTHREAD_START_ROUTINE proc, LPVOID param, DWORD flags, DWORD* threadId)
{
    if (proc == nullptr || (flags & CREATE_SUSPENDED)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ThreadObject* object = nullptr;
    DWORD id = 0;
    HANDLE h = Start([proc, param] { return proc(param); }, object, id);
    if (threadId)
        *threadId = id;
    return h;
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode)
{
    CKernelObject* object = CKernelObject::FromHandle(thread);
    auto* t = dynamic_cast<ThreadObject*>(object);
    if (t == nullptr || exitCode == nullptr) {
        if (object)
            object->Release();
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    t->ExitCode(*exitCode);
    object->Release();
    return TRUE;
}
