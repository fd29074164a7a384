// Stand-ins for the generation operations until their real code is in place; each returns what an
// object with nothing to contribute would.
#include "core/QuorvaneExtension.h"

CString CQuorvaneExtension::GetHtml(LPCWSTR)
{
    return CString();
}

CString CQuorvaneExtension::GetHeaderHtml()
{
    return CString();
}

int CQuorvaneExtension::CopyFiles(LPCWSTR, LPCWSTR)
{
    return 0;
}

int CQuorvaneExtension::GetAssetCount()
{
    return 0;
}

CString CQuorvaneExtension::GetAssetFileName(int)
{
    return m_strFileName;
}

void CQuorvaneExtension::SetAssetFileName(int, LPCWSTR pszName)
{
    m_strFileName = pszName;
}

CString CQuorvaneExtension::GetDocumentReadyScript()
{
    return CString();
}

void CQuorvaneExtension::IncludeResource(CStringArray&)
{
}

void CQuorvaneExtension::SetPublishFolders(CStringArray& arrFolders)
{
    m_arrPublishFolders.Copy(arrFolders);
}

CString CQuorvaneExtension::GetCSS()
{
    return CString();
}

void CQuorvaneExtension::IncludeFonts(CStringArray&)
{
}

CString CQuorvaneExtension::GetEasing() const
{
    return CString();
}

CString CQuorvaneExtension::GetPublishSubFolder(LPCWSTR)
{
    return CString();
}

CString CQuorvaneExtension::PrepareImagesFolder(LPCWSTR, LPCWSTR)
{
    return CString();
}
