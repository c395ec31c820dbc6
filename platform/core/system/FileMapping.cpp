/*
 * Provides blocks of zeroed memory that can be found by name and viewed through plain pointers.
 * CreateFileMapping or OpenFileMapping gives a handle, MapViewOfFile a pointer into the block, and
 * UnmapViewOfFile takes that pointer back. Each handle and each view holds one reference, so a
 * block outlives its handles while a view remains. When the last reference goes, the destructor
 * removes the name.
 */
#include "platform/core/system/FileMapping.h"

#include "platform/core/LastError.h"
#include "platform/core/files/Path.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A block can't be waited on, so Wait fails at once. The vector is never resized after
// construction; views point straight into it and would dangle if it were.
class MappingObject : public CKernelObject {
public:
    MappingObject(std::wstring n, std::size_t size) : name(std::move(n)), bytes(size, 0) {}
    ~MappingObject() override;
    DWORD Wait(DWORD) override
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    std::wstring name;
    std::vector<BYTE> bytes;
};

// Guards both maps. It is not recursive and the destructor of MappingObject locks it, so a
// reference that may be the last must not be released while it is held.
std::mutex g_mutex;
// These pointers hold no reference; a name alone does not keep a block alive.
std::map<std::wstring, MappingObject*> g_named; // folded name -> block
std::multimap<const void*, MappingObject*> g_views; // view start -> block, one reference each

// Names are compared in folded form, so spellings that differ only in case can reach the same
// block.
std::wstring Fold(const wchar_t* name)
{
    std::wstring f;
    for (const wchar_t* p = name; *p; ++p)
        f += KvFoldCase(*p);
    return f;
}

MappingObject::~MappingObject()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_named.find(name);
    if (it != g_named.end() && it->second == this)
        g_named.erase(it);
}

} // namespace

HANDLE CreateFileMapping(HANDLE file, void*, DWORD, DWORD sizeHigh, DWORD sizeLow, const wchar_t* name)
{
    if (file != INVALID_HANDLE_VALUE || sizeHigh != 0 || sizeLow == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (name && *name) {
        const std::wstring key = Fold(name);
        std::unique_lock<std::mutex> lock(g_mutex);
        auto it = g_named.find(key);
        if (it != g_named.end()) {
            MappingObject* existing = it->second;
            existing->AddRef();
            lock.unlock();
            HANDLE h = CKernelObject::MakeHandle(existing);
            // Set after MakeHandle so that nothing in between can replace it. The caller needs it
            // to tell a found block from a new one: the found block keeps its old size and
            // contents, whatever sizeLow says.
            SetLastError(ERROR_ALREADY_EXISTS);
            return h;
        }
        auto* m = new MappingObject(key, sizeLow);
        g_named[key] = m;
        lock.unlock();
        SetLastError(ERROR_SUCCESS);
        return CKernelObject::MakeHandle(m);
    }
    SetLastError(ERROR_SUCCESS);
    return CKernelObject::MakeHandle(new MappingObject(L"", sizeLow));
}

HANDLE OpenFileMapping(DWORD, BOOL, const wchar_t* name)
{
    if (name == nullptr || *name == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::unique_lock<std::mutex> lock(g_mutex);
    auto it = g_named.find(Fold(name));
    if (it == g_named.end()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    MappingObject* m = it->second;
    m->AddRef();
    lock.unlock();
    return CKernelObject::MakeHandle(m);
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD, DWORD offsetHigh, DWORD offsetLow, std::size_t bytes)
{
    CKernelObject* object = CKernelObject::FromHandle(mapping);
    auto* m = dynamic_cast<MappingObject*>(object);
    if (m == nullptr) {
        if (object)
            object->Release();
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // A length of 0 skips the length test. In a block of 100 bytes, offset 40 with 60 bytes
    // passes, while 61 bytes gives ERROR_ACCESS_DENIED.
    if (offsetHigh != 0 || offsetLow > m->bytes.size() || (bytes && offsetLow + bytes > m->bytes.size())) {
        m->Release();
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    void* view = m->bytes.data() + offsetLow;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_views.emplace(view, m); // the reference taken above belongs to the view
    return view;
}

BOOL UnmapViewOfFile(LPCVOID view)
{
    MappingObject* m = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_views.find(view);
        if (it == g_views.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // The same start address may be mapped several times; each call takes away one entry and
        // its one reference.
        m = it->second;
        g_views.erase(it);
    }
    // Released outside the lock, since the last reference runs the destructor, which locks g_mutex
    // itself.
    m->Release();
    return TRUE;
}
