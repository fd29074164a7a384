#include "platform/afx/GdiObject.h"

#include "platform/afx/Bitmap.h"
#include "platform/afx/Brush.h"
#include "platform/afx/Font.h"
#include "platform/afx/HandleMap.h"
#include "platform/afx/Palette.h"
#include "platform/afx/Pen.h"
#include "platform/afx/Rgn.h"

#include <memory>

namespace
{
orvelle::afx::CHandleMap<CGdiObject>& Map()
{
    thread_local orvelle::afx::CHandleMap<CGdiObject> s_map([](CGdiObject& object)
                                                            { object.m_hObject = nullptr; });
    return s_map;
}

std::unique_ptr<CGdiObject> NewWrapper(HGDIOBJ hObject)
{
    std::unique_ptr<CGdiObject> pObject;
    switch (::GetObjectType(hObject))
    {
        case OBJ_PEN: pObject = std::make_unique<CPen>(); break;
        case OBJ_BRUSH: pObject = std::make_unique<CBrush>(); break;
        case OBJ_FONT: pObject = std::make_unique<CFont>(); break;
        case OBJ_PAL: pObject = std::make_unique<CPalette>(); break;
        case OBJ_BITMAP: pObject = std::make_unique<CBitmap>(); break;
        case OBJ_REGION: pObject = std::make_unique<CRgn>(); break;
        default: pObject = std::make_unique<CGdiObject>(); break;
    }
    pObject->m_hObject = hObject;
    return pObject;
}
} // namespace

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    return Map().FromHandle(hObject, [hObject] { return NewWrapper(hObject); });
}

void CGdiObject::DeleteTempMap()
{
    Map().DeleteTemporaries(-1);
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (!hObject)
    {
        return FALSE;
    }
    m_hObject = hObject;
    Map().SetPermanent(hObject, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    if (hObject)
    {
        Map().RemovePermanent(hObject, this);
    }
    m_hObject = nullptr;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
    {
        return FALSE;
    }
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return ::GetObjectW(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const
{
    return static_cast<UINT>(::GetObjectType(m_hObject));
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    return Attach(::GetStockObject(nIndex));
}
