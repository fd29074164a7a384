// The visual-styles library's entry points: checked theme handles, the switches of the environment, and the
// parts drawn with the running QStyle through the device context's painter.
#include "platform/uxtheme/UxTheme.h"

#include "platform/gdi/DeviceContextQt.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/user/User.h"
#include "platform/win/WinError.h"
#include "platform/win/WinText.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace
{
enum class ThemeClass
{
    Button,
    Clock,
    ComboBox,
    Edit,
    ExplorerBar,
    Header,
    ListView,
    Menu,
    Page,
    Progress,
    Rebar,
    ScrollBar,
    Spin,
    StartPanel,
    Status,
    Tab,
    TaskBand,
    TaskBar,
    Toolbar,
    ToolTip,
    TrackBar,
    TrayNotify,
    TreeView,
    Window,
};

struct ThemeClassName
{
    std::u16string_view strName;
    ThemeClass nClass;
};

constexpr ThemeClassName kThemeClasses[] = {
    {u"BUTTON", ThemeClass::Button},
    {u"CLOCK", ThemeClass::Clock},
    {u"COMBOBOX", ThemeClass::ComboBox},
    {u"EDIT", ThemeClass::Edit},
    {u"EXPLORERBAR", ThemeClass::ExplorerBar},
    {u"HEADER", ThemeClass::Header},
    {u"LISTVIEW", ThemeClass::ListView},
    {u"MENU", ThemeClass::Menu},
    {u"PAGE", ThemeClass::Page},
    {u"PROGRESS", ThemeClass::Progress},
    {u"REBAR", ThemeClass::Rebar},
    {u"SCROLLBAR", ThemeClass::ScrollBar},
    {u"SPIN", ThemeClass::Spin},
    {u"STARTPANEL", ThemeClass::StartPanel},
    {u"STATUS", ThemeClass::Status},
    {u"TAB", ThemeClass::Tab},
    {u"TASKBAND", ThemeClass::TaskBand},
    {u"TASKBAR", ThemeClass::TaskBar},
    {u"TOOLBAR", ThemeClass::Toolbar},
    {u"TOOLTIP", ThemeClass::ToolTip},
    {u"TRACKBAR", ThemeClass::TrackBar},
    {u"TRAYNOTIFY", ThemeClass::TrayNotify},
    {u"TREEVIEW", ThemeClass::TreeView},
    {u"WINDOW", ThemeClass::Window},
};

enum class Setting
{
    Themed,
    NotThemed,
};

Setting CurrentSetting()
{
    const char* pszValue = std::getenv("ORVELLE_VISUAL_STYLES");
    return pszValue && std::strcmp(pszValue, "off") == 0 ? Setting::NotThemed : Setting::Themed;
}

struct ThemeSlot
{
    bool bOpen = false;
    UINT nGeneration = 0;
    ThemeClass nClass = ThemeClass::Window;
    HWND hWnd = nullptr;
};

// A handle is its slot number and the slot's generation, so a closed handle never comes back to life.
std::vector<ThemeSlot>& Slots()
{
    static std::vector<ThemeSlot> s_slots;
    return s_slots;
}

struct WindowThemeSettings
{
    HTHEME hLastOpened = nullptr;
    bool bHasSubIdList = false;
    std::u16string strSubIdList;
};

std::map<HWND, WindowThemeSettings>& WindowSettings()
{
    static std::map<HWND, WindowThemeSettings> s_windows;
    return s_windows;
}

HTHEME MakeHandle(size_t nSlot, UINT nGeneration)
{
    auto nValue = (static_cast<UINT_PTR>(nGeneration) << 20) | (nSlot + 1);
    return reinterpret_cast<HTHEME>(nValue);
}

ThemeSlot* FindSlot(HTHEME hTheme)
{
    auto nValue = reinterpret_cast<UINT_PTR>(hTheme);
    size_t nSlot = (nValue & 0xFFFFF) - 1;
    std::vector<ThemeSlot>& themeSlots = Slots();
    if (!hTheme || nSlot >= themeSlots.size() || !themeSlots[nSlot].bOpen ||
        themeSlots[nSlot].nGeneration != (nValue >> 20))
    {
        return nullptr;
    }
    return &themeSlots[nSlot];
}

std::optional<ThemeClass> ClassOfName(std::u16string_view strName)
{
    while (!strName.empty() && strName.front() == u' ')
    {
        strName.remove_prefix(1);
    }
    while (!strName.empty() && strName.back() == u' ')
    {
        strName.remove_suffix(1);
    }
    // "Explorer::TreeView": the class of an application's own variant of the theme.
    size_t nColons = strName.rfind(u"::");
    if (nColons != std::u16string_view::npos)
    {
        strName.remove_prefix(nColons + 2);
    }
    for (const ThemeClassName& entry : kThemeClasses)
    {
        if (orvelle::win::EqualNoCase(strName, entry.strName))
        {
            return entry.nClass;
        }
    }
    return std::nullopt;
}

std::optional<ThemeClass> FirstKnownClass(std::u16string_view strList)
{
    while (true)
    {
        size_t nSemicolon = strList.find(u';');
        if (std::optional<ThemeClass> nClass = ClassOfName(strList.substr(0, nSemicolon)))
        {
            return nClass;
        }
        if (nSemicolon == std::u16string_view::npos)
        {
            return std::nullopt;
        }
        strList.remove_prefix(nSemicolon + 1);
    }
}

QStyle* RunningStyle()
{
    orvelle::gdi::EnsureGuiApplication();
    return qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
}

QRect ToQRect(const RECT& rect)
{
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// The states the parts share: 1 normal, 2 hot, 3 pressed, 4 disabled.
void ApplyState(QStyleOption& option, int iStateId)
{
    option.palette = QApplication::palette();
    option.state = QStyle::State_Raised;
    if (iStateId != 4)
    {
        option.state |= QStyle::State_Enabled;
    }
    else
    {
        option.palette.setCurrentColorGroup(QPalette::Disabled);
    }
    if (iStateId == 2)
    {
        option.state |= QStyle::State_MouseOver;
    }
    if (iStateId == 3)
    {
        option.state = (option.state & ~QStyle::State_Raised) | QStyle::State_Sunken | QStyle::State_On;
    }
}

// A button face with an arrow in the middle: the drop-down button and the spin buttons.
void DrawArrowButton(QStyle& style, QPainter& painter, const QRect& rect, int iStateId,
                     QStyle::PrimitiveElement nArrow)
{
    QStyleOptionButton button;
    ApplyState(button, iStateId);
    button.rect = rect;
    style.drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &painter);
    if (iStateId == 2)
    {
        // The style's hover look may be slight; a hot button also takes the highlight colour round its face.
        QColor highlight = button.palette.color(QPalette::Active, QPalette::Highlight);
        highlight.setAlpha(160);
        painter.setPen(highlight);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
    }
    QStyleOption arrow;
    ApplyState(arrow, iStateId);
    int nSide = std::max(1, std::min(rect.width(), rect.height()) * 3 / 5);
    arrow.rect = QRect(0, 0, nSide, nSide);
    arrow.rect.moveCenter(rect.center());
    if (iStateId == 3)
    {
        arrow.rect.translate(style.pixelMetric(QStyle::PM_ButtonShiftHorizontal, &button),
                             style.pixelMetric(QStyle::PM_ButtonShiftVertical, &button));
    }
    style.drawPrimitive(nArrow, &arrow, &painter);
}

HRESULT DrawPart(ThemeClass nClass, QStyle& style, QPainter& painter, int iPartId, int iStateId,
                 const QRect& rect)
{
    if (iStateId < 1 || iStateId > 5)
    {
        return E_INVALIDARG;
    }
    switch (nClass)
    {
        case ThemeClass::ComboBox:
            if (iPartId != CP_DROPDOWNBUTTON && iPartId != CP_DROPDOWNBUTTONRIGHT &&
                iPartId != CP_DROPDOWNBUTTONLEFT)
            {
                return E_NOTIMPL;
            }
            DrawArrowButton(style, painter, rect, iStateId, QStyle::PE_IndicatorArrowDown);
            return S_OK;
        case ThemeClass::Spin:
        {
            static constexpr std::array<QStyle::PrimitiveElement, 4> kArrows = {
                QStyle::PE_IndicatorSpinUp, QStyle::PE_IndicatorSpinDown, QStyle::PE_IndicatorArrowRight,
                QStyle::PE_IndicatorArrowLeft};
            if (iPartId < SPNP_UP || iPartId > SPNP_DOWNHORZ)
            {
                return E_NOTIMPL;
            }
            DrawArrowButton(style, painter, rect, iStateId, kArrows[static_cast<size_t>(iPartId - 1)]);
            return S_OK;
        }
        case ThemeClass::Button:
        {
            if (iPartId != BP_PUSHBUTTON)
            {
                return E_NOTIMPL;
            }
            QStyleOptionButton button;
            ApplyState(button, iStateId == PBS_DEFAULTED ? PBS_NORMAL : iStateId);
            if (iStateId == PBS_DEFAULTED)
            {
                button.features |= QStyleOptionButton::DefaultButton;
            }
            button.rect = rect;
            style.drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &painter);
            return S_OK;
        }
        default: return E_NOTIMPL;
    }
}

bool Themed()
{
    return CurrentSetting() == Setting::Themed;
}
} // namespace

HTHEME WINAPI OpenThemeData(HWND hwnd, LPCWSTR pszClassList)
{
    if (!pszClassList)
    {
        SetLastError(static_cast<DWORD>(E_POINTER));
        return nullptr;
    }
    std::u16string_view strList(pszClassList);
    auto itWindow = hwnd ? WindowSettings().find(hwnd) : WindowSettings().end();
    if (itWindow != WindowSettings().end() && itWindow->second.bHasSubIdList)
    {
        strList = itWindow->second.strSubIdList;
    }
    std::optional<ThemeClass> nClass = Themed() ? FirstKnownClass(strList) : std::nullopt;
    if (!nClass)
    {
        SetLastError(static_cast<DWORD>(E_PROP_ID_UNSUPPORTED));
        return nullptr;
    }
    std::vector<ThemeSlot>& themeSlots = Slots();
    size_t nSlot = 0;
    while (nSlot < themeSlots.size() && themeSlots[nSlot].bOpen)
    {
        ++nSlot;
    }
    if (nSlot == themeSlots.size())
    {
        themeSlots.emplace_back();
    }
    ThemeSlot& slot = themeSlots[nSlot];
    slot.bOpen = true;
    slot.nGeneration = (slot.nGeneration + 1) & 0xFFF;
    slot.nClass = *nClass;
    slot.hWnd = hwnd;
    HTHEME hTheme = MakeHandle(nSlot, slot.nGeneration);
    if (hwnd)
    {
        WindowSettings()[hwnd].hLastOpened = hTheme;
    }
    return hTheme;
}

HRESULT WINAPI CloseThemeData(HTHEME hTheme)
{
    ThemeSlot* pSlot = FindSlot(hTheme);
    if (!pSlot)
    {
        return E_HANDLE;
    }
    auto itWindow = pSlot->hWnd ? WindowSettings().find(pSlot->hWnd) : WindowSettings().end();
    if (itWindow != WindowSettings().end() && itWindow->second.hLastOpened == hTheme)
    {
        itWindow->second.hLastOpened = nullptr;
    }
    pSlot->bOpen = false;
    pSlot->hWnd = nullptr;
    return S_OK;
}

HRESULT WINAPI DrawThemeBackground(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pRect,
                                   const RECT* pClipRect)
{
    ThemeSlot* pSlot = FindSlot(hTheme);
    if (!pSlot)
    {
        return E_HANDLE;
    }
    if (!pRect)
    {
        return E_POINTER;
    }
    orvelle::gdi::DeviceContext* pDc = orvelle::gdi::GetDeviceContext(hdc);
    QStyle* pStyle = RunningStyle();
    if (!pDc || !pStyle)
    {
        return pDc ? E_FAIL : E_HANDLE;
    }
    QRect rect = ToQRect(*pRect);
    QRect clip = pClipRect ? rect.intersected(ToQRect(*pClipRect)) : rect;
    QPainter* pPainter = pDc->Painter();
    if (!pPainter || clip.isEmpty())
    {
        return S_OK; // clipped away
    }
    pPainter->save();
    pPainter->setClipRect(clip, Qt::IntersectClip);
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    HRESULT hr = DrawPart(pSlot->nClass, *pStyle, *pPainter, iPartId, iStateId, rect);
    pPainter->restore();
    return hr;
}

HRESULT WINAPI GetThemePartSize(HTHEME hTheme, HDC, int iPartId, int iStateId, LPCRECT prc, THEMESIZE eSize,
                                SIZE* psz)
{
    ThemeSlot* pSlot = FindSlot(hTheme);
    if (!pSlot)
    {
        return E_HANDLE;
    }
    if (!psz)
    {
        return E_POINTER;
    }
    if (iStateId < 0 || eSize < TS_MIN || eSize > TS_DRAW)
    {
        return E_INVALIDARG;
    }
    SIZE size{};
    switch (pSlot->nClass)
    {
        case ThemeClass::ComboBox:
            if (iPartId != CP_DROPDOWNBUTTON && iPartId != CP_DROPDOWNBUTTONRIGHT &&
                iPartId != CP_DROPDOWNBUTTONLEFT)
            {
                return E_NOTIMPL;
            }
            size = {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYVSCROLL)};
            break;
        case ThemeClass::Spin:
            if (iPartId < SPNP_UP || iPartId > SPNP_DOWNHORZ)
            {
                return E_NOTIMPL;
            }
            size = iPartId <= SPNP_DOWN
                       ? SIZE{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYVSCROLL) / 2}
                       : SIZE{GetSystemMetrics(SM_CXHSCROLL) / 2, GetSystemMetrics(SM_CYHSCROLL)};
            break;
        default: return E_NOTIMPL;
    }
    if (eSize == TS_MIN)
    {
        size = {1, 1};
    }
    else if (eSize == TS_DRAW && prc)
    {
        size.cx = std::min<LONG>(size.cx, prc->right - prc->left);
        size.cy = std::min<LONG>(size.cy, prc->bottom - prc->top);
    }
    *psz = size;
    return S_OK;
}

BOOL WINAPI IsThemeActive()
{
    return Themed() ? TRUE : FALSE;
}

BOOL WINAPI IsAppThemed()
{
    return Themed() ? TRUE : FALSE;
}

HRESULT WINAPI EnableThemeDialogTexture(HWND hwnd, DWORD dwFlags)
{
    if (!IsWindow(hwnd))
    {
        return E_HANDLE;
    }
    if ((dwFlags & ETDT_DISABLE) && (dwFlags & ETDT_ENABLE))
    {
        return E_INVALIDARG;
    }
    // Dialog pages are drawn in the style's own window colour, which the tab's texture would be.
    return S_OK;
}

DWORD WINAPI GetThemeAppProperties()
{
    return Themed() ? STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS | STAP_ALLOW_WEBCONTENT : 0;
}

HTHEME WINAPI GetWindowTheme(HWND hwnd)
{
    auto itWindow = WindowSettings().find(hwnd);
    if (itWindow == WindowSettings().end() || !FindSlot(itWindow->second.hLastOpened))
    {
        return nullptr;
    }
    return itWindow->second.hLastOpened;
}

HRESULT WINAPI SetWindowTheme(HWND hwnd, LPCWSTR, LPCWSTR pszSubIdList)
{
    if (!IsWindow(hwnd))
    {
        return E_HANDLE;
    }
    WindowThemeSettings& settings = WindowSettings()[hwnd];
    settings.bHasSubIdList = pszSubIdList != nullptr;
    settings.strSubIdList = pszSubIdList ? pszSubIdList : u"";
    SendMessageW(hwnd, WM_THEMECHANGED, 0, 0);
    return S_OK;
}
