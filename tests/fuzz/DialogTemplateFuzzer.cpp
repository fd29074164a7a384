// Reads any bytes as a dialog template and as a dialog's initial list data. Besides reading nothing outside
// the bytes (the sanitizers watch that), a template that is read has no more controls than its bytes can
// hold, only standard class atoms, and reads the same with bytes appended; initial entries of a string
// message hold their terminating zero.
#include "platform/user/DialogTemplate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
[[noreturn]] void Fail(const char* pszWhat)
{
    std::fprintf(stderr, "fuzz-dialog-template: %s\n", pszWhat);
    std::abort();
}

bool Same(const orvelle::user::DialogTemplate& a, const orvelle::user::DialogTemplate& b)
{
    if (a.dwStyle != b.dwStyle || a.strTitle != b.strTitle || a.strFace != b.strFace ||
        a.items.size() != b.items.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.items.size(); ++i)
    {
        if (!(a.items[i].windowClass == b.items[i].windowClass) || !(a.items[i].text == b.items[i].text) ||
            a.items[i].creationData != b.items[i].creationData || a.items[i].dwId != b.items[i].dwId)
        {
            return false;
        }
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    using namespace orvelle::user;
    DialogTemplate dialog;
    if (ParseDialogTemplate(pData, nSize, dialog))
    {
        if (dialog.items.size() * 24 > nSize)
        {
            Fail("more controls than the bytes hold");
        }
        for (const DialogItemTemplate& item : dialog.items)
        {
            if (item.windowClass.bOrdinal && !StandardClassName(item.windowClass.wOrdinal))
            {
                Fail("a class atom that is not a standard class");
            }
            if (item.nCreationDataOffset + 2 + item.creationData.size() > nSize)
            {
                Fail("creation data past the end");
            }
        }
        std::vector<std::uint8_t> longer(pData, pData + nSize);
        longer.insert(longer.end(), 7, 0xAB);
        DialogTemplate again;
        if (!ParseDialogTemplate(longer.data(), longer.size(), again) || !Same(dialog, again))
        {
            Fail("bytes after the template changed what was read");
        }
    }
    else if (!dialog.items.empty() || !dialog.strTitle.empty())
    {
        Fail("a refused template left data behind");
    }

    std::vector<DialogInitEntry> entries;
    if (ParseDialogInit(pData, nSize, entries))
    {
        for (const DialogInitEntry& entry : entries)
        {
            const bool bText = entry.wMessage == ORVELLE_DLGINIT_CB_ADDSTRING ||
                               entry.wMessage == ORVELLE_DLGINIT_LB_ADDSTRING;
            if (bText && std::memchr(entry.data.data(), 0, entry.data.size()) == nullptr)
            {
                Fail("an entry's text without its zero");
            }
        }
    }
    return 0;
}
