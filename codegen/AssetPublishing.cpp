// Publishing: the host's table of sub-folders, the calendar's script and stylesheet written from the
// module's resources into the publish folder, and the object's own asset (the local CSV file).
//
// Folder texts may use "/" or "\" between their parts; paths are written with "/", and only the parts
// the module names itself (sub-folders from the publish table, file names) are in lower case: the
// file system tells cases apart.
#include "core/OrvelleCalendar.h"
#include "core/QuorvaneExtension.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Resource.h"

namespace
{

// The folder with "/" as its separators, ending with "/" unless it is empty, so that a sub-folder can
// be appended to it.
CString PublishFolder(LPCWSTR pszFolder)
{
    CString strFolder(pszFolder);
    strFolder.Replace(u'\\', u'/');
    if (!strFolder.IsEmpty() && strFolder[strFolder.GetLength() - 1] != u'/')
        strFolder += u'/';
    return strFolder;
}

// Creates every directory along the path that is missing; returns whether the last one was created.
// Failures on the way (a directory that exists, a path that cannot be made) are left to the write
// that follows.
BOOL CreateFolderPath(const CString& strPath)
{
    for (int i = strPath.Find(u'/', 1); i >= 0; i = strPath.Find(u'/', i + 1))
        CreateDirectoryW(strPath.Left(i), nullptr);
    return CreateDirectoryW(strPath, nullptr);
}

// Writes the module's resource of that name and type as the file of the same name in the folder,
// replacing an existing file. Returns 1 when the whole file was written, 0 when the resource is
// missing or the file could not be created or written.
int WriteResourceFile(LPCWSTR pszName, LPCWSTR pszType, const CString& strFolder)
{
    const HMODULE hModule = GetModuleInstance();
    const HRSRC hResource = FindResourceW(hModule, pszName, pszType);
    const HGLOBAL hData = hResource ? LoadResource(hModule, hResource) : nullptr;
    const void* pData = hData ? LockResource(hData) : nullptr;
    if (pData == nullptr)
        return 0;
    const DWORD cbData = SizeofResource(hModule, hResource);

    CString strPath(strFolder);
    strPath.TrimRight(u'/');
    if (!strFolder.IsEmpty())
        strPath += u'/';
    strPath += pszName;
    try
    {
        CFile file(strPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        file.Write(pData, cbData);
        file.Flush();
        file.Close();
        return 1;
    }
    catch (CFileException* e)
    {
        e->Delete();
        return 0;
    }
}

} // namespace

void CQuorvaneExtension::SetPublishFolders(CStringArray& arrFolders)
{
    m_arrPublishFolders.Copy(arrFolders);
}

// Both assets are written on every call, whatever the data source; the second is written even when
// the first fails.
int CQuorvaneExtension::CopyFiles(LPCWSTR pszFolder, LPCWSTR)
{
    const CString strFolder = PublishFolder(pszFolder);
    const int nScript = WriteResourceFile(u"calendar-orvelle.min.js", u"JS",
                                          strFolder + PrepareImagesFolder(pszFolder, u"x.js"));
    const int nStyle = WriteResourceFile(u"calendar-orvelle.min.css", u"CSS",
                                         strFolder + PrepareImagesFolder(pszFolder, u"x.css"));
    return nScript == 1 && nStyle == 1 ? 1 : 0;
}

// Makes sure the sub-folder for the file's type exists below the folder; returns it followed by "/",
// or an empty text when the type has no sub-folder.
CString CQuorvaneExtension::PrepareImagesFolder(LPCWSTR pszFolder, LPCWSTR pszFileName)
{
    CString strSubFolder = GetPublishSubFolder(pszFileName);
    strSubFolder.Replace(u'\\', u'/');
    CreateFolderPath(PublishFolder(pszFolder) + strSubFolder);
    if (!strSubFolder.IsEmpty() && strSubFolder[strSubFolder.GetLength() - 1] != u'/')
        strSubFolder += u'/';
    return strSubFolder;
}

int CQuorvaneExtension::GetAssetCount()
{
    return m_nDataSource == SOURCE_LOCAL_CSV ? 1 : 0;
}

CString CQuorvaneExtension::GetAssetFileName(int)
{
    return m_strFileName;
}

void CQuorvaneExtension::SetAssetFileName(int, LPCWSTR pszName)
{
    m_strFileName = pszName;
}
