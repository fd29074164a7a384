// The public interface of the calendar module, as a host sees it: the table of virtual operations of
// CQuorvaneExtension in its fixed order, and the five exported functions. A host includes this header
// and nothing else of the module; it drives objects only through these entries.
#pragma once

#include "platform/base/Archive.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/win/WinTypes.h"

// The version GetVersion answers; a host speaks to modules of this version only.
inline constexpr int kQuorvaneInterfaceVersion = 10;

// Expanded by the module's own declaration of the class and by the host's, so both agree on the order.
#define QUORVANE_EXTENSION_INTERFACE                                                                         \
    virtual ~CQuorvaneExtension();                                                                           \
    virtual int GetVersion();                                                                                \
    virtual void Draw(HDC hDC, const RECT* pRect);                                                           \
    virtual void Properties(HWND hParent);                                                                   \
    virtual CString GetHtml(LPCWSTR pszText);                                                                \
    virtual CString GetHeaderHtml();                                                                         \
    virtual int CopyFiles(LPCWSTR pszFolder, LPCWSTR pszText);                                               \
    virtual void Move(const RECT* pRect);                                                                    \
    virtual void Serialize(CArchive& ar);                                                                    \
    virtual int UseDIV();                                                                                    \
    virtual void GetMinimumSize(int& nWidth, int& nHeight);                                                  \
    virtual CString GetBkColor();                                                                            \
    virtual CString GetBkImage();                                                                            \
    virtual CString GetUniqueName();                                                                         \
    virtual void SetUniqueName(LPCWSTR pszName);                                                             \
    virtual void SetSiteStructure(LPCWSTR pszText);                                                          \
    virtual void SetID(int nID);                                                                             \
    virtual int IncludePngFix();                                                                             \
    virtual int GetURLCount();                                                                               \
    virtual CString GetURL(int nIndex);                                                                      \
    virtual void SetURL(int nIndex, LPCWSTR pszUrl);                                                         \
    virtual CString GetStartofPageHTML();                                                                    \
    virtual int GetAssetCount();                                                                             \
    virtual CString GetAssetFileName(int nIndex);                                                            \
    virtual void SetAssetFileName(int nIndex, LPCWSTR pszName);                                              \
    virtual CString GetDocumentReadyScript();                                                                \
    virtual void IncludeResource(CStringArray& arrResources);                                                \
    virtual CString GetTheme();                                                                              \
    virtual void SetPublishFolders(CStringArray& arrFolders);                                                \
    virtual void SetRootFolder(LPCWSTR pszFolder);                                                           \
    virtual void SetSharedFolder(LPCWSTR pszFolder);                                                         \
    virtual void SetStyleSheet(LPCWSTR pszStyleSheet);                                                       \
    virtual CString GetBeginOfBodyHTML();                                                                    \
    virtual CString GetEndOfBodyHTML();                                                                      \
    virtual CString GetCSS();                                                                                \
    virtual void IncludeFonts(CStringArray& arrFonts);                                                       \
    virtual int GetDisplayMode();                                                                            \
    virtual void LoadBreakpointData(int nBreakpoint, int nReserved);                                         \
    virtual CString GetBreakPointCSS(int n1, int n2, int nBreakpoint, int n4);

#ifndef QUORVANE_EXTENSION_MODULE
// The host's view of the class: its virtual operations only. The host never constructs, copies or
// destroys an object itself; CreateExtensionObject and DeleteExtensionObject do that in the module.
class CQuorvaneExtension
{
public:
    QUORVANE_EXTENSION_INTERFACE
};
#else
class ORVELLE_EXPORT CQuorvaneExtension;
#endif

extern "C"
{
    ORVELLE_EXPORT CQuorvaneExtension* CreateExtensionObject(void);
    ORVELLE_EXPORT void DeleteExtensionObject(CQuorvaneExtension* pObject);
    ORVELLE_EXPORT int GetDescription(WCHAR* pszBuffer, unsigned int nSize);
    ORVELLE_EXPORT int GetToolbarText(WCHAR* pszBuffer, unsigned int nSize);
    ORVELLE_EXPORT HBITMAP GetToolbarBitmap(void);
}

// The exports as a host finds them by name.
typedef CQuorvaneExtension* (*PFN_CREATE_EXTENSION_OBJECT)(void);
typedef void (*PFN_DELETE_EXTENSION_OBJECT)(CQuorvaneExtension*);
typedef int (*PFN_GET_DESCRIPTION)(WCHAR*, unsigned int);
typedef int (*PFN_GET_TOOLBAR_TEXT)(WCHAR*, unsigned int);
typedef HBITMAP (*PFN_GET_TOOLBAR_BITMAP)(void);
