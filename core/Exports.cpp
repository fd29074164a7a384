// The five plain exports a host finds by name. No exception may leave them: the host is not C++ code that
// knows the framework's exceptions.
#include "core/QuorvaneExtension.h"
#include "core/Resource.h"

#include "platform/win/AfxWin.h"

#include <climits>
#include <new>

namespace
{
const WCHAR kToolbarText[] = u"Orvelle-Calendar";
const WCHAR kDescription[] = u"Orvelle-Calendar is a jQuery based responsive event calendar";

// Copies as lstrcpynW does; the result is the smaller of the text's length and the buffer's size.
int CopyWithLimit(LPCWSTR pszText, WCHAR* pszBuffer, unsigned int nSize)
{
    unsigned int nLength = static_cast<unsigned int>(lstrlenW(pszText));
    unsigned int nLimit = nSize > INT_MAX ? INT_MAX : nSize;
    if (pszBuffer != nullptr)
    {
        lstrcpynW(pszBuffer, pszText, static_cast<int>(nLimit));
    }
    return static_cast<int>(nLength < nLimit ? nLength : nLimit);
}
} // namespace

extern "C"
{
    CQuorvaneExtension* CreateExtensionObject(void)
    {
        try
        {
            return new CQuorvaneExtension;
        }
        catch (CException* e)
        {
            e->Delete();
        }
        catch (...)
        {
        }
        return nullptr;
    }

    void DeleteExtensionObject(CQuorvaneExtension* pObject)
    {
        delete pObject;
    }

    int GetDescription(WCHAR* pszBuffer, unsigned int nSize)
    {
        return CopyWithLimit(kDescription, pszBuffer, nSize);
    }

    int GetToolbarText(WCHAR* pszBuffer, unsigned int nSize)
    {
        return CopyWithLimit(kToolbarText, pszBuffer, nSize);
    }

    HBITMAP GetToolbarBitmap(void)
    {
        HINSTANCE hResource = AfxFindResourceHandle(MAKEINTRESOURCEW(IDB_TOOLBAR), RT_BITMAP);
        return LoadBitmapW(hResource, MAKEINTRESOURCEW(IDB_TOOLBAR));
    }
}
