#pragma once
// CObject and run-time class information: kind tests and creation by class
// name.
//
// Every IMPLEMENT_DYNAMIC / IMPLEMENT_DYNCREATE / IMPLEMENT_SERIAL places a
// static registrar beside the class's CRuntimeClass, so a class is known by
// name as soon as its object file is part of the program. With static
// libraries the linker only takes object files that something references; a
// class's file is taken whenever the class is constructed, its members are
// called or RUNTIME_CLASS(CClass) is named anywhere. A class that is only
// ever created by name (an archive that reads it back) must therefore be
// named once with RUNTIME_CLASS in the module that reads it, or its library
// linked whole.

#include "platform/core/Types.h"

class CArchive;
class CObject;

// The schema of classes that are not serialisable.
constexpr UINT KV_NO_SCHEMA = 0xFFFF;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;

    // A new object of this class, or nullptr when it cannot be created
    // dynamically.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // Registered classes by exact (case-sensitive) name; nullptr when unknown.
    static CRuntimeClass* FromName(const char* lpszClassName);
    static CRuntimeClass* FromName(const wchar_t* lpszClassName);
    static CObject* CreateObject(const char* lpszClassName);
    static CObject* CreateObject(const wchar_t* lpszClassName);
};

// Adds a class to the by-name registry for the lifetime of the object (a
// shared library that is unloaded takes its classes with it).
class CRuntimeClassRegistrar {
public:
    explicit CRuntimeClassRegistrar(CRuntimeClass* pClass);
    ~CRuntimeClassRegistrar();
    CRuntimeClassRegistrar(const CRuntimeClassRegistrar&) = delete;
    CRuntimeClassRegistrar& operator=(const CRuntimeClassRegistrar&) = delete;

private:
    CRuntimeClass* m_pClass;
};

class CObject {
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    // Does nothing here; serialisable classes override it.
    virtual void Serialize(CArchive& ar);

    static CRuntimeClass classCObject;

protected:
    CObject() = default;

private:
    // Objects are not copied through the base; a class that copies defines
    // its own copy operations.
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                 \
public:                                                             \
    static CRuntimeClass class##class_name;                         \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                               \
    DECLARE_DYNAMIC(class_name)                                     \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define KV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                  \
    CRuntimeClass class_name::class##class_name = {                                              \
        #class_name, static_cast<int>(sizeof(class_name)), (wSchema), (pfnNew),                  \
        RUNTIME_CLASS(base_class_name)};                                                          \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }    \
    static const CRuntimeClassRegistrar kvRegister##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    KV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, KV_NO_SCHEMA, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                  \
    CObject* class_name::CreateObject() { return new class_name; }                        \
    KV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, KV_NO_SCHEMA, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                            \
    CObject* class_name::CreateObject() { return new class_name; }                        \
    KV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, (wSchema), class_name::CreateObject)

// Checked in debug builds: the object must be of the class (or null).
CObject* AfxStaticDownCast(CRuntimeClass* pClass, CObject* pObject);
// nullptr unless the object is of the class.
CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);

#define STATIC_DOWNCAST(class_name, object) \
    (static_cast<class_name*>(AfxStaticDownCast(RUNTIME_CLASS(class_name), (object))))
#define DYNAMIC_DOWNCAST(class_name, object) \
    (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))
