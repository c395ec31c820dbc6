/*
 * Maps handle numbers to reference-counted objects under one mutex. MakeHandle takes over the
 * object's first reference, FromHandle lends the object out with an extra one that the caller must
 * release, and CloseHandle removes the number and drops the handle's reference.
 */
#include "platform/core/system/KernelObject.h"

#include "platform/core/LastError.h"

#include <mutex>
#include <unordered_map>

namespace {
std::mutex g_kernelObjectMutex;
// Handles are small numbers of our own, never pointers, so a stale or
// foreign handle is refused instead of followed.
std::unordered_map<std::uintptr_t, CKernelObject*> g_kernelHandles;
std::uintptr_t g_next = 0x1000;
} // namespace

HANDLE CKernelObject::MakeHandle(CKernelObject* object)
{
    std::lock_guard<std::mutex> lock(g_kernelObjectMutex);
    // The first handle is 0x1004, the next 0x1008; a closed number is not handed out again, so an
    // old handle finds nothing.
    const std::uintptr_t id = (g_next += 4);
    g_kernelHandles[id] = object;
    return reinterpret_cast<HANDLE>(id);
}

CKernelObject* CKernelObject::FromHandle(HANDLE handle)
{
    std::lock_guard<std::mutex> lock(g_kernelObjectMutex);
    auto it = g_kernelHandles.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == g_kernelHandles.end())
        return nullptr;
    // Counted while the mutex is held; otherwise CloseHandle on another thread could delete the
    // object between lookup and count.
    it->second->AddRef();
    return it->second;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    if (handle == INVALID_HANDLE_VALUE) {
        // Nothing could ever end this wait, so it fails instead of blocking for good.
        if (milliseconds == INFINITE) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        Sleep(milliseconds);
        return WAIT_TIMEOUT;
    }
    CKernelObject* object = CKernelObject::FromHandle(handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    // The mutex is free during the wait, so other handles stay usable, and the extra reference
    // keeps the object alive if its handle is closed meanwhile.
    const DWORD rc = object->Wait(milliseconds);
    object->Release();
    return rc;
}

BOOL CloseHandle(HANDLE handle)
{
    CKernelObject* object = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_kernelObjectMutex);
        auto it = g_kernelHandles.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == g_kernelHandles.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        object = it->second;
        g_kernelHandles.erase(it);
    }
    // Done after unlocking, because a destructor may run here and take locks of its own.
    object->Release();
    return TRUE;
}
