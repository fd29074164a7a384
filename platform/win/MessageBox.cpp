#include "platform/win/MessageBox.h"

#include "platform/base/TextConversion.h"
#include "platform/win/WinApp.h"

#include <cstdio>
#include <mutex>

namespace
{
std::mutex s_mutex;
std::vector<ORVELLE_MESSAGE_BOX_RECORD>* s_pRecords = new std::vector<ORVELLE_MESSAGE_BOX_RECORD>;
ORVELLE_MESSAGE_BOX_PRESENTER s_pfnPresenter = nullptr;
ORVELLE_MESSAGE_BOX_OWNER s_pfnAfxOwner = nullptr;

const char* IconWord(UINT uType)
{
    switch (uType & MB_ICONMASK)
    {
        case MB_ICONHAND: return "error";
        case MB_ICONQUESTION: return "question";
        case MB_ICONEXCLAMATION: return "warning";
        case MB_ICONASTERISK: return "information";
        default: return "message";
    }
}

// The text on one line: line breaks become " / ", other control characters spaces.
std::string OneLine(std::u16string_view text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        char16_t ch = text[i];
        if (ch == u'\r' || ch == u'\n')
        {
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            {
                ++i;
            }
            out += u" / ";
        }
        else
        {
            out += ch < 0x20 ? u' ' : ch;
        }
    }
    return Utf16ToUtf8(out);
}
} // namespace

int OrvelleDefaultMessageBoxButton(UINT uType)
{
    static const int kButtons[][3] = {
        {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
    };
    UINT nKind = uType & MB_TYPEMASK;
    UINT nDefault = (uType & MB_DEFMASK) >> 8;
    if (nKind > MB_RETRYCANCEL)
    {
        nKind = MB_OK;
    }
    return kButtons[nKind][nDefault > 2 ? 0 : nDefault];
}

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType)
{
    std::u16string strText = lpText ? lpText : u"";
    std::u16string strCaption = lpCaption ? lpCaption : u"Error";
    ORVELLE_MESSAGE_BOX_PRESENTER pfnPresenter;
    {
        std::lock_guard lock(s_mutex);
        pfnPresenter = s_pfnPresenter;
    }
    int nResult;
    if (pfnPresenter)
    {
        nResult = pfnPresenter(hWnd, strText.c_str(), strCaption.c_str(), uType);
    }
    else
    {
        nResult = OrvelleDefaultMessageBoxButton(uType);
        OrvelleWriteMessageBoxLine(strText.c_str(), strCaption.c_str(), uType);
    }
    std::lock_guard lock(s_mutex);
    s_pRecords->push_back({strCaption, strText, uType, nResult});
    return nResult;
}

void OrvelleWriteMessageBoxLine(LPCWSTR lpText, LPCWSTR lpCaption, UINT uType)
{
    std::fprintf(stderr, "%s (%s): %s\n", OneLine(lpCaption ? lpCaption : u"Error").c_str(), IconWord(uType),
                 OneLine(lpText ? lpText : u"").c_str());
    std::fflush(stderr);
}

int AfxMessageBox(LPCWSTR lpszText, UINT nType, UINT)
{
    ORVELLE_MESSAGE_BOX_OWNER pfnOwner;
    {
        std::lock_guard lock(s_mutex);
        pfnOwner = s_pfnAfxOwner;
    }
    return MessageBoxW(pfnOwner ? pfnOwner() : nullptr, lpszText, AfxGetAppName(), nType);
}

void OrvelleSetAfxMessageBoxOwner(ORVELLE_MESSAGE_BOX_OWNER pfnOwner)
{
    std::lock_guard lock(s_mutex);
    s_pfnAfxOwner = pfnOwner;
}

std::vector<ORVELLE_MESSAGE_BOX_RECORD> OrvelleGetRecordedMessageBoxes()
{
    std::lock_guard lock(s_mutex);
    return *s_pRecords;
}

void OrvelleClearRecordedMessageBoxes()
{
    std::lock_guard lock(s_mutex);
    s_pRecords->clear();
}

ORVELLE_MESSAGE_BOX_PRESENTER OrvelleSetMessageBoxPresenter(ORVELLE_MESSAGE_BOX_PRESENTER pfnPresenter)
{
    std::lock_guard lock(s_mutex);
    ORVELLE_MESSAGE_BOX_PRESENTER pfnPrevious = s_pfnPresenter;
    s_pfnPresenter = pfnPresenter;
    return pfnPrevious;
}
