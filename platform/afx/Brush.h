// The framework's brush.
#pragma once

#include "platform/afx/GdiObject.h"

class CBrush : public CGdiObject
{
public:
    CBrush() = default;
    // Throws CResourceException when the brush cannot be made.
    explicit CBrush(COLORREF crColor);

    static CBrush* FromHandle(HBRUSH hBrush) { return static_cast<CBrush*>(CGdiObject::FromHandle(hBrush)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }

    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
    // The system's shared brush of that colour, which deleting leaves alone.
    BOOL CreateSysColorBrush(int nIndex);
    int GetLogBrush(LOGBRUSH* pLogBrush) const { return GetObject(sizeof(LOGBRUSH), pLogBrush); }
};
