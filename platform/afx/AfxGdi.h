// The framework's GDI classes and geometry, for code that would find them in <afxwin.h>.
#pragma once

#include "platform/afx/Bitmap.h"
#include "platform/afx/Brush.h"
#include "platform/afx/DC.h"
#include "platform/afx/Font.h"
#include "platform/afx/GdiObject.h"
#include "platform/afx/Palette.h"
#include "platform/afx/Pen.h"
#include "platform/afx/Point.h"
#include "platform/afx/Rect.h"
#include "platform/afx/ResourceException.h"
#include "platform/afx/Rgn.h"
#include "platform/afx/Size.h"
