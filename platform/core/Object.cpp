#include "platform/core/Object.h"

#include <cassert>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), KV_NO_SCHEMA, nullptr,
                                       nullptr};

namespace {

// Filled during static initialisation of every module, possibly before
// main and from shared libraries loaded later, so it is built on first use.
struct ClassRegistry {
    std::mutex lock;
    std::map<std::string, CRuntimeClass*, std::less<>> byName;
};

ClassRegistry& Registry()
{
    // Never destroyed: look-ups may come from destructors that run at exit.
    static auto* registry = new ClassRegistry;
    return *registry;
}

} // namespace

static const CRuntimeClassRegistrar kvRegisterCObject(RUNTIME_CLASS(CObject));

CRuntimeClassRegistrar::CRuntimeClassRegistrar(CRuntimeClass* pClass) : m_pClass(pClass)
{
    ClassRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // The first registration of a name wins; a duplicate class name is a
    // mistake in the program, and the existing entry stays usable.
    r.byName.emplace(pClass->m_lpszClassName, pClass);
}

CRuntimeClassRegistrar::~CRuntimeClassRegistrar()
{
    ClassRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto it = r.byName.find(std::string_view(m_pClass->m_lpszClassName));
    if (it != r.byName.end() && it->second == m_pClass)
        r.byName.erase(it);
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    if (!pBaseClass)
        return FALSE;
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
        if (c == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    ClassRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto it = r.byName.find(std::string_view(lpszClassName));
    return it == r.byName.end() ? nullptr : it->second;
}

CRuntimeClass* CRuntimeClass::FromName(const wchar_t* lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    // Class names are C++ identifiers; anything outside ASCII names no class.
    std::string name;
    for (const wchar_t* p = lpszClassName; *p; ++p) {
        if (*p <= 0 || *p >= 0x80)
            return nullptr;
        name += static_cast<char>(*p);
    }
    return FromName(name.c_str());
}

CObject* CRuntimeClass::CreateObject(const char* lpszClassName)
{
    const CRuntimeClass* c = FromName(lpszClassName);
    return c ? c->CreateObject() : nullptr;
}

CObject* CRuntimeClass::CreateObject(const wchar_t* lpszClassName)
{
    const CRuntimeClass* c = FromName(lpszClassName);
    return c ? c->CreateObject() : nullptr;
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != KV_NO_SCHEMA;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

void CObject::Serialize(CArchive&) {}

CObject* AfxStaticDownCast(CRuntimeClass* pClass, CObject* pObject)
{
    assert(pObject == nullptr || pObject->IsKindOf(pClass));
    return pObject;
}

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject)
{
    return pObject != nullptr && pObject->IsKindOf(pClass) ? pObject : nullptr;
}
