#include "platform/user/Input.h"
#include "platform/user/Window.h"
#include "platform/user/WindowManagerQt.h"
#include "platform/user/Windowing.h"
#include "platform/win/WinError.h"

#include <QCursor>
#include <QGuiApplication>

namespace orvelle::user
{
namespace
{
struct StandardCursor
{
    WORD nId;
    Qt::CursorShape shape;
};

// The handles of the standard cursors are the addresses of these entries.
const StandardCursor kCursors[] = {
    {32512, Qt::ArrowCursor},     {32513, Qt::IBeamCursor},     {32514, Qt::WaitCursor},
    {32515, Qt::CrossCursor},     {32516, Qt::UpArrowCursor},   {32642, Qt::SizeFDiagCursor},
    {32643, Qt::SizeBDiagCursor}, {32644, Qt::SizeHorCursor},   {32645, Qt::SizeVerCursor},
    {32646, Qt::SizeAllCursor},   {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor},
    {32650, Qt::BusyCursor},      {32651, Qt::WhatsThisCursor},
};

HCURSOR s_hCursor = nullptr;
QPoint s_ptMouse;
bool s_bHaveMouse = false;
HWND s_hWndUnderMouse = nullptr;

const StandardCursor* CursorOf(HCURSOR hCursor)
{
    for (const StandardCursor& cursor : kCursors)
    {
        if (reinterpret_cast<HCURSOR>(const_cast<StandardCursor*>(&cursor)) == hCursor)
        {
            return &cursor;
        }
    }
    return nullptr;
}
} // namespace

void NoteMousePosition(const QPoint& ptGlobal, HWND hWndUnder)
{
    s_ptMouse = ptGlobal;
    s_bHaveMouse = true;
    s_hWndUnderMouse = hWndUnder;
}
} // namespace orvelle::user

using namespace orvelle::user;

HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName)
{
    if (!hInstance && IS_INTRESOURCE(lpCursorName))
    {
        auto nId = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpCursorName));
        for (const StandardCursor& cursor : kCursors)
        {
            if (cursor.nId == nId)
            {
                return reinterpret_cast<HCURSOR>(const_cast<StandardCursor*>(&cursor));
            }
        }
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    HCURSOR hPrevious = s_hCursor;
    s_hCursor = hCursor;
    HWND hTarget = GetCapture() ? GetCapture() : s_hWndUnderMouse;
    WindowPtr pRecord = FindWindowRecord(hTarget);
    if (pRecord && pRecord->m_pWidget)
    {
        const StandardCursor* pCursor = CursorOf(hCursor);
        pRecord->m_pWidget->setCursor(pCursor ? pCursor->shape : Qt::BlankCursor);
        pRecord->m_hCursor = hCursor;
    }
    return hPrevious;
}

HCURSOR GetCursor()
{
    return s_hCursor;
}

BOOL GetCursorPos(POINT* lpPoint)
{
    if (!lpPoint)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Off screen nothing moves Qt's pointer but the input events the windows got.
    QPoint pt;
    if (s_bHaveMouse && (!QGuiApplication::instance() || !OrvelleHasDisplay()))
    {
        pt = s_ptMouse;
    }
    else if (QGuiApplication::instance())
    {
        pt = QCursor::pos();
    }
    *lpPoint = {pt.x(), pt.y()};
    return TRUE;
}
