// The root of the framework's class tree: anything that can be stored in an archive or kept in a CObList,
// with the framework's run-time class information (the class's name, size and base, and for classes declared
// dynamically creatable a factory).
//
//     class CPicker : public CButton { DECLARE_DYNCREATE(CPicker) ... };   // in the header
//     IMPLEMENT_DYNCREATE(CPicker, CButton)                                // in the .cpp
//     pObject->IsKindOf(RUNTIME_CLASS(CButton)); RUNTIME_CLASS(CPicker)->CreateObject();
#pragma once

#include "platform/base/Types.h"

class CArchive;
class CObject;

struct CRuntimeClass
{
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema; // 0xFFFF: not serialisable
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;

    // A new object of the class, or nullptr when the class is not dynamically creatable.
    CObject* CreateObject() const;
    // TRUE for this class and every class it derives from.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

class CObject
{
public:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    virtual ~CObject();

    // Writes or reads the object's state; the base class has none.
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}

    static CRuntimeClass classCObject;
    virtual CRuntimeClass* GetRuntimeClass() const;
    // Whether the object's class is pClass or derives from it. A class without its own DECLARE_DYNAMIC
    // answers as its nearest base that has one.
    BOOL IsKindOf(const CRuntimeClass* pClass) const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    static CRuntimeClass class##class_name;                                                                  \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* CreateObject();

#define ORVELLE_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                         \
    CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)),        \
                                                   wSchema, pfnNew, RUNTIME_CLASS(base_class_name)};         \
    CRuntimeClass* class_name::GetRuntimeClass() const                                                       \
    {                                                                                                        \
        return RUNTIME_CLASS(class_name);                                                                    \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    ORVELLE_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* class_name::CreateObject()                                                                      \
    {                                                                                                        \
        return new class_name;                                                                               \
    }                                                                                                        \
    ORVELLE_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

// pObject as a class_name, or nullptr when it is null or of another class.
CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);
#define DYNAMIC_DOWNCAST(class_name, pObject)                                                                \
    (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), pObject)))
