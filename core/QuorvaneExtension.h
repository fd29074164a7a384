// The calendar page object: one instance per calendar placed on a page. The host drives it through the
// virtual operations declared in QuorvaneExtensionInterface.h; this is the module's full declaration
// with every setting. Operations are defined where their work lives: core/ (life cycle, constants,
// persistence, breakpoints, placement), codegen/ (markup, head lines, style rules, script, publishing).
#pragma once

#define QUORVANE_EXTENSION_MODULE
#include "core/QuorvaneExtensionInterface.h"
#include "core/QuorvaneExtensionSettings.h"

#include "platform/base/MapStringToString.h"
#include "site/SiteStructure.h"

class ORVELLE_EXPORT CQuorvaneExtension
{
public:
    CQuorvaneExtension();
    CQuorvaneExtension(const CQuorvaneExtension&) = delete;
    CQuorvaneExtension& operator=(const CQuorvaneExtension&) = delete;

    QUORVANE_EXTENSION_INTERFACE

    // Public, not virtual: called by the module itself.
    void SetDefaults();
    void StoreBreakpointData();
    CString GetEasing() const;
    CString GetPublishSubFolder(LPCWSTR pszFileName);
    CString PrepareImagesFolder(LPCWSTR pszFolder, LPCWSTR pszFileName);

public:
    // Identity and placement.
    int m_nID;
    RECT m_rcBounds;

    // Data source.
    int m_nDataSource;
    CString m_strFileName;
    CString m_strSeparator;
    CString m_strUrl;
    CString m_strAccessTable;
    CString m_strMySqlServer;
    CString m_strMySqlDatabase;
    CString m_strMySqlUsername;
    CString m_strMySqlPassword;
    CString m_strMySqlTable;
    CString m_strMySqlFilter;

    // Calendar texts and layout.
    CString m_strNextIcon;
    CString m_strPrevIcon;
    CString m_strMonthNames;
    CString m_strDayNames;
    int m_nWeekStart;
    int m_nDisplayMode;

    // Fonts.
    CString m_strFontFamily;
    int m_nFontSize;
    int m_nHeaderFontSize;
    int m_nHeaderFontStyle;
    int m_nDayFontSize;
    int m_nDayFontStyle;

    // Box and colours.
    COLORREF m_crBorder;
    int m_nBorderWidth;
    int m_nBorderRadius;
    int m_nPadding;
    int m_nHeaderPadding;
    COLORREF m_crBackground;
    COLORREF m_crText;
    COLORREF m_crHeaderText;
    COLORREF m_crHeaderBackground;
    COLORREF m_crDayNames;
    COLORREF m_crBlankDays;
    COLORREF m_crHoverBackground;
    COLORREF m_crLine;
    COLORREF m_crEventText;
    COLORREF m_crToday;

    // Animation.
    int m_nAnimation;
    int m_nAnimationDuration;
    int m_nEasing;

    // Events, publishing, site and breakpoints.
    CStringArray m_arrEvents;
    CStringArray m_arrPublishFolders;
    CSiteStructure m_siteStructure;
    int m_nBreakpoint;
    CMapStringToString m_mapBreakpointData;

    // Persisted, read by nothing else.
    int m_nReserved1;
    int m_nReserved2;
    CString m_strReserved;
};
