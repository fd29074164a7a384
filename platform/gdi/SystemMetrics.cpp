// System colours, metrics and parameters: from the running QApplication's style when there is one, else
// Windows' defaults at 96 DPI scaled to the screen.
#include "platform/gdi/SystemMetrics.h"

#include "platform/gdi/FontsQt.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/StockObjects.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>

#include <cstring>

namespace
{
const int kColorCount = COLOR_MENUBAR + 1;

// Windows' default colour scheme.
const DWORD kDefaultColors[kColorCount] = {
    RGB(0xC8, 0xC8, 0xC8), // COLOR_SCROLLBAR
    RGB(0x00, 0x00, 0x00), // COLOR_BACKGROUND
    RGB(0x99, 0xB4, 0xD1), // COLOR_ACTIVECAPTION
    RGB(0xBF, 0xCD, 0xDB), // COLOR_INACTIVECAPTION
    RGB(0xF0, 0xF0, 0xF0), // COLOR_MENU
    RGB(0xFF, 0xFF, 0xFF), // COLOR_WINDOW
    RGB(0x64, 0x64, 0x64), // COLOR_WINDOWFRAME
    RGB(0x00, 0x00, 0x00), // COLOR_MENUTEXT
    RGB(0x00, 0x00, 0x00), // COLOR_WINDOWTEXT
    RGB(0x00, 0x00, 0x00), // COLOR_CAPTIONTEXT
    RGB(0xB4, 0xB4, 0xB4), // COLOR_ACTIVEBORDER
    RGB(0xF4, 0xF7, 0xFC), // COLOR_INACTIVEBORDER
    RGB(0xAB, 0xAB, 0xAB), // COLOR_APPWORKSPACE
    RGB(0x00, 0x78, 0xD7), // COLOR_HIGHLIGHT
    RGB(0xFF, 0xFF, 0xFF), // COLOR_HIGHLIGHTTEXT
    RGB(0xF0, 0xF0, 0xF0), // COLOR_BTNFACE
    RGB(0xA0, 0xA0, 0xA0), // COLOR_BTNSHADOW
    RGB(0x6D, 0x6D, 0x6D), // COLOR_GRAYTEXT
    RGB(0x00, 0x00, 0x00), // COLOR_BTNTEXT
    RGB(0x00, 0x00, 0x00), // COLOR_INACTIVECAPTIONTEXT
    RGB(0xFF, 0xFF, 0xFF), // COLOR_BTNHIGHLIGHT
    RGB(0x69, 0x69, 0x69), // COLOR_3DDKSHADOW
    RGB(0xE3, 0xE3, 0xE3), // COLOR_3DLIGHT
    RGB(0x00, 0x00, 0x00), // COLOR_INFOTEXT
    RGB(0xFF, 0xFF, 0xE1), // COLOR_INFOBK
    0,                     // no colour has this number
    RGB(0x00, 0x66, 0xCC), // COLOR_HOTLIGHT
    RGB(0xB9, 0xD1, 0xEA), // COLOR_GRADIENTACTIVECAPTION
    RGB(0xD7, 0xE4, 0xF2), // COLOR_GRADIENTINACTIVECAPTION
    RGB(0x33, 0x99, 0xFF), // COLOR_MENUHILIGHT
    RGB(0xF0, 0xF0, 0xF0), // COLOR_MENUBAR
};

QApplication* WidgetsApplication()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

DWORD FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

// The palette role that plays each Windows colour's part; Windows' default for the desktop colour.
DWORD PaletteColor(const QPalette& palette, int nIndex)
{
    using P = QPalette;
    switch (nIndex)
    {
        case COLOR_SCROLLBAR: return FromQColor(palette.color(P::Active, P::Midlight));
        case COLOR_ACTIVECAPTION: return FromQColor(palette.color(P::Active, P::Highlight));
        case COLOR_INACTIVECAPTION: return FromQColor(palette.color(P::Active, P::Mid));
        case COLOR_MENU: return FromQColor(palette.color(P::Active, P::Window));
        case COLOR_WINDOW: return FromQColor(palette.color(P::Active, P::Base));
        case COLOR_WINDOWFRAME: return FromQColor(palette.color(P::Active, P::Shadow));
        case COLOR_MENUTEXT: return FromQColor(palette.color(P::Active, P::WindowText));
        case COLOR_WINDOWTEXT: return FromQColor(palette.color(P::Active, P::Text));
        case COLOR_CAPTIONTEXT: return FromQColor(palette.color(P::Active, P::HighlightedText));
        case COLOR_ACTIVEBORDER:
        case COLOR_INACTIVEBORDER: return FromQColor(palette.color(P::Active, P::Window));
        case COLOR_APPWORKSPACE: return FromQColor(palette.color(P::Active, P::Dark));
        case COLOR_HIGHLIGHT: return FromQColor(palette.color(P::Active, P::Highlight));
        case COLOR_HIGHLIGHTTEXT: return FromQColor(palette.color(P::Active, P::HighlightedText));
        case COLOR_BTNFACE: return FromQColor(palette.color(P::Active, P::Button));
        case COLOR_BTNSHADOW: return FromQColor(palette.color(P::Active, P::Dark));
        case COLOR_GRAYTEXT: return FromQColor(palette.color(P::Disabled, P::Text));
        case COLOR_BTNTEXT: return FromQColor(palette.color(P::Active, P::ButtonText));
        case COLOR_INACTIVECAPTIONTEXT: return FromQColor(palette.color(P::Inactive, P::WindowText));
        case COLOR_BTNHIGHLIGHT: return FromQColor(palette.color(P::Active, P::Light));
        case COLOR_3DDKSHADOW: return FromQColor(palette.color(P::Active, P::Shadow));
        case COLOR_3DLIGHT: return FromQColor(palette.color(P::Active, P::Midlight));
        case COLOR_INFOTEXT: return FromQColor(palette.color(P::Active, P::ToolTipText));
        case COLOR_INFOBK: return FromQColor(palette.color(P::Active, P::ToolTipBase));
        case COLOR_HOTLIGHT: return FromQColor(palette.color(P::Active, P::Link));
        case COLOR_GRADIENTACTIVECAPTION:
            return FromQColor(palette.color(P::Active, P::Highlight).lighter(130));
        case COLOR_GRADIENTINACTIVECAPTION: return FromQColor(palette.color(P::Active, P::Midlight));
        case COLOR_MENUHILIGHT: return FromQColor(palette.color(P::Active, P::Highlight));
        case COLOR_MENUBAR: return FromQColor(palette.color(P::Active, P::Window));
        default: return kDefaultColors[nIndex];
    }
}

// Windows' metrics at 96 DPI; bScaled says whether they grow with the DPI.
struct DefaultMetric
{
    int nIndex;
    int nValue;
    bool bScaled;
};
const DefaultMetric kDefaultMetrics[] = {
    {SM_CXVSCROLL, 17, true},
    {SM_CYHSCROLL, 17, true},
    {SM_CYCAPTION, 23, true},
    {SM_CXBORDER, 1, false},
    {SM_CYBORDER, 1, false},
    {SM_CXDLGFRAME, 3, true},
    {SM_CYDLGFRAME, 3, true},
    {SM_CYVTHUMB, 17, true},
    {SM_CXHTHUMB, 17, true},
    {SM_CXICON, 32, true},
    {SM_CYICON, 32, true},
    {SM_CXCURSOR, 32, true},
    {SM_CYCURSOR, 32, true},
    {SM_CYMENU, 20, true},
    {SM_MOUSEPRESENT, 1, false},
    {SM_CYVSCROLL, 17, true},
    {SM_CXHSCROLL, 17, true},
    {SM_SWAPBUTTON, 0, false},
    {SM_CXMIN, 136, true},
    {SM_CYMIN, 39, true},
    {SM_CXSIZE, 36, true},
    {SM_CYSIZE, 22, true},
    {SM_CXFRAME, 4, true},
    {SM_CYFRAME, 4, true},
    {SM_CXMINTRACK, 136, true},
    {SM_CYMINTRACK, 39, true},
    {SM_CXDOUBLECLK, 4, false},
    {SM_CYDOUBLECLK, 4, false},
    {SM_CXICONSPACING, 75, true},
    {SM_CYICONSPACING, 75, true},
    {SM_MENUDROPALIGNMENT, 0, false},
    {SM_CMOUSEBUTTONS, 3, false},
    {SM_CXEDGE, 2, true},
    {SM_CYEDGE, 2, true},
    {SM_CXSMICON, 16, true},
    {SM_CYSMICON, 16, true},
    {SM_CYSMCAPTION, 22, true},
    {SM_CXSMSIZE, 22, true},
    {SM_CYSMSIZE, 22, true},
    {SM_CXMENUSIZE, 19, true},
    {SM_CYMENUSIZE, 19, true},
    {SM_CXMINIMIZED, 160, true},
    {SM_CYMINIMIZED, 28, true},
    {SM_CXDRAG, 4, false},
    {SM_CYDRAG, 4, false},
    {SM_CXMENUCHECK, 15, true},
    {SM_CYMENUCHECK, 15, true},
    {SM_MOUSEWHEELPRESENT, 1, false},
    {SM_CMONITORS, 1, false},
    {SM_SAMEDISPLAYFORMAT, 1, false},
    {SM_CXFOCUSBORDER, 1, false},
    {SM_CYFOCUSBORDER, 1, false},
    {SM_CXPADDEDBORDER, 4, true},
};

int DefaultMetricValue(int nIndex)
{
    for (const DefaultMetric& metric : kDefaultMetrics)
    {
        if (metric.nIndex == nIndex)
        {
            return metric.bScaled ? MulDiv(metric.nValue, orvelle::gdi::ScreenLogicalDpi(), 96)
                                  : metric.nValue;
        }
    }
    return 0;
}

// What the running style says; nullopt where it has nothing to say.
std::optional<int> StyleMetric(QApplication& app, int nIndex)
{
    QStyle* pStyle = app.style();
    if (!pStyle)
    {
        return std::nullopt;
    }
    switch (nIndex)
    {
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CXHTHUMB:
        case SM_CYVTHUMB: return pStyle->pixelMetric(QStyle::PM_ScrollBarExtent);
        case SM_CXEDGE:
        case SM_CYEDGE: return pStyle->pixelMetric(QStyle::PM_DefaultFrameWidth);
        case SM_CXICON:
        case SM_CYICON: return pStyle->pixelMetric(QStyle::PM_LargeIconSize);
        case SM_CXSMICON:
        case SM_CYSMICON: return pStyle->pixelMetric(QStyle::PM_SmallIconSize);
        case SM_CYCAPTION: return pStyle->pixelMetric(QStyle::PM_TitleBarHeight);
        case SM_CXMENUCHECK: return pStyle->pixelMetric(QStyle::PM_IndicatorWidth);
        case SM_CYMENUCHECK: return pStyle->pixelMetric(QStyle::PM_IndicatorHeight);
        case SM_CXDRAG:
        case SM_CYDRAG: return QGuiApplication::styleHints()->startDragDistance();
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return QGuiApplication::styleHints()->mouseDoubleClickDistance();
        default: return std::nullopt;
    }
}

std::optional<int> ScreenMetric(int nIndex)
{
    QScreen* pScreen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    const QRect screen = pScreen ? pScreen->geometry() : QRect(0, 0, 1024, 768);
    const QRect available = pScreen ? pScreen->availableGeometry() : screen;
    const QRect virtualScreen = pScreen ? pScreen->virtualGeometry() : screen;
    switch (nIndex)
    {
        case SM_CXSCREEN: return screen.width();
        case SM_CYSCREEN: return screen.height();
        case SM_CXFULLSCREEN: return available.width();
        case SM_CYFULLSCREEN: return available.height() - GetSystemMetrics(SM_CYCAPTION);
        case SM_CXMAXIMIZED: return available.width() + 2 * GetSystemMetrics(SM_CXFRAME);
        case SM_CYMAXIMIZED: return available.height() + 2 * GetSystemMetrics(SM_CYFRAME);
        case SM_CXMAXTRACK: return virtualScreen.width() + 2 * GetSystemMetrics(SM_CXFRAME);
        case SM_CYMAXTRACK: return virtualScreen.height() + 2 * GetSystemMetrics(SM_CYFRAME);
        case SM_XVIRTUALSCREEN: return virtualScreen.x();
        case SM_YVIRTUALSCREEN: return virtualScreen.y();
        case SM_CXVIRTUALSCREEN: return virtualScreen.width();
        case SM_CYVIRTUALSCREEN: return virtualScreen.height();
        case SM_CMONITORS: return pScreen ? static_cast<int>(QGuiApplication::screens().size()) : 1;
        default: return std::nullopt;
    }
}

LOGFONTW MessageFont()
{
    return orvelle::gdi::MessageLogFont();
}
} // namespace

namespace orvelle::gdi
{
LOGFONTW MessageLogFont()
{
    if (QApplication* pApp = WidgetsApplication())
    {
        return LogFontOfQFont(pApp->font());
    }
    // 9 points.
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(9, ScreenLogicalDpi(), 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    std::char_traits<char16_t>::copy(lf.lfFaceName, u"Segoe UI", 8);
    return lf;
}
} // namespace orvelle::gdi

DWORD GetSysColor(int nIndex)
{
    if (nIndex < 0 || nIndex >= kColorCount)
    {
        return 0;
    }
    if (QApplication* pApp = WidgetsApplication())
    {
        return PaletteColor(pApp->palette(), nIndex);
    }
    return kDefaultColors[nIndex];
}

int GetSystemMetrics(int nIndex)
{
    if (std::optional<int> screen = ScreenMetric(nIndex))
    {
        return *screen;
    }
    if (QApplication* pApp = WidgetsApplication())
    {
        if (std::optional<int> style = StyleMetric(*pApp, nIndex))
        {
            return *style;
        }
    }
    return DefaultMetricValue(nIndex);
}

BOOL SystemParametersInfoW(UINT uiAction, UINT uiParam, LPVOID pvParam, UINT)
{
    if (!pvParam)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    switch (uiAction)
    {
        case SPI_GETNONCLIENTMETRICS:
        {
            auto* pMetrics = static_cast<NONCLIENTMETRICSW*>(pvParam);
            // The older form lacks iPaddedBorderWidth, the last field.
            const UINT cbSize = pMetrics->cbSize;
            if ((cbSize != sizeof(NONCLIENTMETRICSW) &&
                 cbSize != offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth)) ||
                (uiParam != 0 && uiParam != cbSize))
            {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            NONCLIENTMETRICSW metrics{};
            metrics.cbSize = cbSize;
            metrics.iBorderWidth = 1;
            metrics.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
            metrics.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
            metrics.iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
            metrics.iCaptionHeight = GetSystemMetrics(SM_CYSIZE);
            metrics.iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
            metrics.iSmCaptionHeight = GetSystemMetrics(SM_CYSMSIZE);
            metrics.iMenuWidth = GetSystemMetrics(SM_CXMENUSIZE);
            metrics.iMenuHeight = GetSystemMetrics(SM_CYMENUSIZE);
            const LOGFONTW lf = MessageFont();
            metrics.lfCaptionFont = lf;
            metrics.lfSmCaptionFont = lf;
            metrics.lfMenuFont = lf;
            metrics.lfStatusFont = lf;
            metrics.lfMessageFont = lf;
            metrics.iPaddedBorderWidth = GetSystemMetrics(SM_CXPADDEDBORDER);
            std::memcpy(pMetrics, &metrics, cbSize);
            return TRUE;
        }
        case SPI_GETICONTITLELOGFONT:
        {
            const LOGFONTW lf = MessageFont();
            std::memcpy(pvParam, &lf, sizeof(lf));
            return TRUE;
        }
        case SPI_GETWORKAREA:
        {
            QScreen* pScreen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
            const QRect area = pScreen ? pScreen->availableGeometry() : QRect(0, 0, 1024, 728);
            *static_cast<RECT*>(pvParam) = RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
            return TRUE;
        }
        case SPI_GETBORDER: *static_cast<int*>(pvParam) = 1; return TRUE;
        // The desktops this runs on show mnemonics and focus rectangles at all times.
        case SPI_GETKEYBOARDCUES: *static_cast<BOOL*>(pvParam) = TRUE; return TRUE;
        case SPI_GETFLATMENU: *static_cast<BOOL*>(pvParam) = TRUE; return TRUE;
        case SPI_GETFOCUSBORDERWIDTH:
        case SPI_GETFOCUSBORDERHEIGHT: *static_cast<UINT*>(pvParam) = 1; return TRUE;
        default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
}
