// The root of the framework's class tree: anything that can be stored in an archive or kept in a CObList.
#pragma once

#include "platform/base/Types.h"

class CArchive;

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
};
