#include "host/project/SiteStructureText.h"

namespace
{
std::vector<std::string> SplitFolder(const std::string& strPath)
{
    std::vector<std::string> parts;
    std::size_t nStart = 0;
    while (!strPath.empty())
    {
        std::size_t nSlash = strPath.find('/', nStart);
        parts.push_back(
            strPath.substr(nStart, nSlash == std::string::npos ? std::string::npos : nSlash - nStart));
        if (nSlash == std::string::npos)
            break;
        nStart = nSlash + 1;
    }
    return parts;
}

void AppendPage(std::string& strText, const CProject& project, int nCurrent, int nPage,
                const std::vector<std::string>& arrFileNames, int nDepth)
{
    strText.append(static_cast<std::size_t>(nDepth), ' ');
    strText += "<page name=\"" + project.m_pages[nPage].strName + "\" url=\"" +
               RelativePageLink(project, nCurrent, nPage, arrFileNames) + "\"/>\n";
}

void AppendFolder(std::string& strText, const CProject& project, int nCurrent, int nFolder,
                  const std::vector<std::string>& arrFileNames, int nDepth)
{
    const std::string& strPath = project.m_arrFolders[nFolder];
    std::size_t nSlash = strPath.rfind('/');
    std::string strName = nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
    strText.append(static_cast<std::size_t>(nDepth), ' ');
    strText += "<folder name=\"" + strName + "\">\n";
    for (std::size_t i = 0; i < project.m_pages.size(); ++i)
        if (project.m_pages[i].nFolder == nFolder)
            AppendPage(strText, project, nCurrent, static_cast<int>(i), arrFileNames, nDepth + 1);
    for (std::size_t i = 0; i < project.m_arrFolders.size(); ++i)
    {
        const std::string& strChild = project.m_arrFolders[i];
        if (strChild.size() > strPath.size() && strChild.compare(0, strPath.size(), strPath) == 0 &&
            strChild[strPath.size()] == '/' && strChild.find('/', strPath.size() + 1) == std::string::npos)
            AppendFolder(strText, project, nCurrent, static_cast<int>(i), arrFileNames, nDepth + 1);
    }
    strText.append(static_cast<std::size_t>(nDepth), ' ');
    strText += "</folder>\n";
}
} // namespace

std::string RelativePageLink(const CProject& project, int nFromPage, int nToPage,
                             const std::vector<std::string>& arrFileNames)
{
    std::vector<std::string> from = SplitFolder(project.GetPageFolderPath(nFromPage));
    std::vector<std::string> to = SplitFolder(project.GetPageFolderPath(nToPage));
    std::size_t nCommon = 0;
    while (nCommon < from.size() && nCommon < to.size() && from[nCommon] == to[nCommon])
        ++nCommon;
    std::string strLink;
    for (std::size_t i = nCommon; i < from.size(); ++i)
        strLink += "../";
    if (strLink.empty())
        strLink = "./";
    for (std::size_t i = nCommon; i < to.size(); ++i)
        strLink += to[i] + "/";
    return strLink + arrFileNames.at(nToPage);
}

std::string BuildSiteStructureText(const CProject& project, int nCurrentPage,
                                   const std::vector<std::string>& arrFileNames)
{
    std::string strText = "<site>\n";
    for (std::size_t i = 0; i < project.m_pages.size(); ++i)
        if (project.m_pages[i].nFolder < 0)
            AppendPage(strText, project, nCurrentPage, static_cast<int>(i), arrFileNames, 1);
    for (std::size_t i = 0; i < project.m_arrFolders.size(); ++i)
        if (project.m_arrFolders[i].find('/') == std::string::npos)
            AppendFolder(strText, project, nCurrentPage, static_cast<int>(i), arrFileNames, 1);
    strText += "</site>\n";
    return strText;
}
