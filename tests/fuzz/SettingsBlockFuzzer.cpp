// Loads any bytes as a calendar's settings block. Loading either takes a whole block or raises the
// archive's end-of-file error and leaves the object exactly as it was; a loaded object stores a block
// that loads back to the same block; nothing leaks (the address sanitizer checks at exit).
#include "core/QuorvaneExtension.h"

#include "platform/base/Afx.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
std::vector<BYTE> Store(CQuorvaneExtension& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
    return file.DetachBytes();
}

void Load(CQuorvaneExtension& object, const BYTE* pData, std::size_t nSize)
{
    CMemFile file;
    file.AttachReadOnly(pData, nSize);
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
    ar.Close();
}

[[noreturn]] void Fail(const char* pszWhat)
{
    std::fprintf(stderr, "fuzz-settings-block: %s\n", pszWhat);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    CQuorvaneExtension object;
    // State that no block carries, so that a load which touched it would show.
    object.LoadBreakpointData(4, 0);
    object.m_mapBreakpointData.SetAt(u"9", u"13");
    RECT rc = {1, 2, 3, 4};
    object.Move(&rc);
    const std::vector<BYTE> before = Store(object);

    bool bLoaded = false;
    try
    {
        Load(object, pData, nSize);
        bLoaded = true;
    }
    catch (CArchiveException* e)
    {
        int nCause = e->m_cause;
        e->Delete();
        if (nCause != CArchiveException::endOfFile)
        {
            Fail("an archive error other than end-of-file");
        }
    }
    if (object.m_nBreakpoint != 4 || object.m_rcBounds.right != 3)
    {
        Fail("loading changed what the block does not hold");
    }
    CString strValue;
    if (!object.m_mapBreakpointData.Lookup(u"9", strValue))
    {
        Fail("loading dropped a breakpoint that the block does not name");
    }
    if (!bLoaded)
    {
        if (Store(object) != before)
        {
            Fail("a block that ended early changed the settings");
        }
        return 0;
    }

    const std::vector<BYTE> after = Store(object);
    CQuorvaneExtension copy;
    copy.m_mapBreakpointData.RemoveAll();
    try
    {
        Load(copy, after.data(), after.size());
    }
    catch (CException* e)
    {
        e->Delete();
        Fail("a stored block does not load");
    }
    if (Store(copy) != after)
    {
        Fail("a stored block loads into different settings");
    }
    return 0;
}
