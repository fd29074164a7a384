// The calendar's markup element, its two head lines, the lists of resources and fonts the page needs,
// and the publish sub-folder of a file type.
#include "codegen/TextSink.h"
#include "core/QuorvaneExtension.h"
#include "platform/base/Crt.h"

namespace
{

// Appends the text unless an element equal to it (exactly, case included) is already in the list.
void AddUnlessPresent(CStringArray& arrList, const CString& strText)
{
    for (const CString& strElement : arrList)
    {
        if (strElement == strText)
            return;
    }
    arrList.Add(strText);
}

// The link to one asset, relative to the page: its sub-folder, if any, then "/" and the file name. A link
// is an address, so a sub-folder written with "\" as a Windows path gets "/" between its parts, and one
// that ends with a separator gets no second one: the link names the file where publishing writes it.
void AppendAssetLink(CTextSink& out, const CString& strSubFolder, std::u16string_view fileName)
{
    if (!strSubFolder.IsEmpty())
    {
        CString strFolder(strSubFolder);
        strFolder.Replace(u'\\', u'/');
        out.Append(strFolder.GetView());
        if (strFolder[strFolder.GetLength() - 1] != u'/')
            out.Append(u'/');
    }
    out.Append(fileName);
}

} // namespace

CString CQuorvaneExtension::GetHtml(LPCWSTR)
{
    return CString(u"<div id=\"$ID$\"></div>");
}

CString CQuorvaneExtension::GetHeaderHtml()
{
    const CString strStyleFolder = GetPublishSubFolder(u"x.css");
    const CString strScriptFolder = GetPublishSubFolder(u"x.js");
    CTextSink out(256);
    out.Append(u"<link href=\"");
    AppendAssetLink(out, strStyleFolder, u"calendar-orvelle.min.css");
    out.Append(u"\" rel=\"stylesheet\" type=\"text/css\">\r\n");
    out.Append(u"<script type=\"text/javascript\" src=\"");
    AppendAssetLink(out, strScriptFolder, u"calendar-orvelle.min.js");
    out.Append(u"\"></script>\r\n");
    return out.Detach();
}

void CQuorvaneExtension::IncludeResource(CStringArray& arrResources)
{
    AddUnlessPresent(arrResources, CString(u"jquery-1.12.4.min.js"));
}

void CQuorvaneExtension::IncludeFonts(CStringArray& arrFonts)
{
    AddUnlessPresent(arrFonts, m_strFontFamily);
}

// The entries are stored back in lower case; a later matching entry overrides an earlier one.
CString CQuorvaneExtension::GetPublishSubFolder(LPCWSTR pszFileName)
{
    CString strSubFolder;
    WCHAR szExt[_MAX_EXT];
    _wsplitpath(pszFileName, nullptr, nullptr, nullptr, szExt);
    CString strExt(szExt);
    if (strExt.IsEmpty())
        return strSubFolder;
    strExt.MakeLower();
    strExt.Remove(u'.');

    for (CString& strEntry : m_arrPublishFolders)
    {
        strEntry.MakeLower();
        CString strType;
        AfxExtractSubString(strType, strEntry, 0, u'|');
        if (strType == strExt)
            AfxExtractSubString(strSubFolder, strEntry, 1, u'|');
    }
    return strSubFolder;
}
