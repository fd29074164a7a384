// Helpers of the core tests: a fixed local time, storing and loading an object's settings block, and a
// decoder that reads a block item by item with the encodings of the project file, independently of the
// module's own code.
#pragma once

#include "core/QuorvaneExtension.h"

#include "platform/base/Afx.h"
#include "platform/win/LocalTime.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// GetLocalTime answers this date while the object lives.
class CFixedLocalDate
{
public:
    CFixedLocalDate(WORD wYear, WORD wMonth, WORD wDay)
    {
        SYSTEMTIME st = {};
        st.wYear = wYear;
        st.wMonth = wMonth;
        st.wDay = wDay;
        st.wHour = 12;
        OrvelleSetLocalTimeForTesting(&st);
    }
    ~CFixedLocalDate() { OrvelleSetLocalTimeForTesting(nullptr); }
    CFixedLocalDate(const CFixedLocalDate&) = delete;
    CFixedLocalDate& operator=(const CFixedLocalDate&) = delete;
};

inline std::vector<BYTE> StoreBlock(CQuorvaneExtension& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
    return file.DetachBytes();
}

// Loads the bytes; the archive's exceptions pass to the caller, as they pass to the host.
inline void LoadBlock(CQuorvaneExtension& object, const BYTE* pBytes, std::size_t nBytes)
{
    CMemFile file;
    file.AttachReadOnly(pBytes, nBytes);
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
    ar.Close();
}

inline void LoadBlock(CQuorvaneExtension& object, const std::vector<BYTE>& bytes)
{
    LoadBlock(object, bytes.data(), bytes.size());
}

inline std::string Hex(const std::vector<BYTE>& bytes, std::size_t nFirst = 0, std::size_t nCount = SIZE_MAX)
{
    std::string strHex;
    char szByte[4];
    for (std::size_t i = nFirst; i < bytes.size() && i - nFirst < nCount; ++i)
    {
        std::snprintf(szByte, sizeof(szByte), i == nFirst ? "%02X" : " %02X", bytes[i]);
        strHex += szByte;
    }
    return strHex;
}

// Everything an object holds, persisted or not, in a comparable form: the block it stores stands for the
// persisted members, byte for byte.
struct SObjectState
{
    std::vector<BYTE> block;
    int nBreakpoint;
    RECT rcBounds;
    std::vector<CString> publishFolders;
    CString strSiteText;

    explicit SObjectState(CQuorvaneExtension& object)
        : block(StoreBlock(object)), nBreakpoint(object.m_nBreakpoint), rcBounds(object.m_rcBounds),
          publishFolders(object.m_arrPublishFolders.begin(), object.m_arrPublishFolders.end()),
          strSiteText(object.m_siteStructure.m_strText)
    {
    }

    bool operator==(const SObjectState& other) const
    {
        return block == other.block && nBreakpoint == other.nBreakpoint &&
               rcBounds.left == other.rcBounds.left && rcBounds.top == other.rcBounds.top &&
               rcBounds.right == other.rcBounds.right && rcBounds.bottom == other.rcBounds.bottom &&
               publishFolders == other.publishFolders && strSiteText == other.strSiteText;
    }
};

// One item of a decoded block.
struct SBlockItem
{
    char kind; // 'I' int, 'S' string, 'L' string list, 'M' string map
    int nValue = 0;
    CString strValue;
    std::vector<CString> list;
    std::vector<std::pair<CString, CString>> pairs;
};

// The kinds of the 48 items, in block order.
inline const char* BlockItemKinds()
{
    return "III"      // 1-3: version, identity, data source
           "SSSSSSSS" // 4-11: file name, separator, the MySQL texts, the online address
           "I"        // 12: font size
           "SSSSS"    // 13-17: font family, icons, month and day names
           "IIIIIIIII" // 18-26
           "SSS"       // 27-29: Access table, reserved text, MySQL filter
           "IIIIIIIIIIIIIIIII" // 30-46
           "LM";               // 47 events, 48 breakpoints
}

// Decodes a whole block (item 1 first); item n is at index n - 1. Throws the archive's exceptions.
inline std::vector<SBlockItem> DecodeBlock(const std::vector<BYTE>& bytes)
{
    CMemFile file;
    file.AttachReadOnly(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    std::vector<SBlockItem> items;
    for (const char* p = BlockItemKinds(); *p; ++p)
    {
        SBlockItem item;
        item.kind = *p;
        switch (*p)
        {
            case 'I': ar >> item.nValue; break;
            case 'S': ar >> item.strValue; break;
            case 'L':
                for (DWORD n = ar.ReadCount(); n > 0; --n)
                {
                    CString str;
                    ar >> str;
                    item.list.push_back(str);
                }
                break;
            case 'M':
                for (DWORD n = ar.ReadCount(); n > 0; --n)
                {
                    CString strKey, strValue;
                    ar >> strKey >> strValue;
                    item.pairs.emplace_back(strKey, strValue);
                }
                break;
        }
        items.push_back(std::move(item));
    }
    EXPECT_TRUE(ar.IsBufferEmpty()) << "bytes after the 48th item";
    ar.Close();
    EXPECT_EQ(file.GetPosition(), file.GetLength()) << "bytes after the 48th item";
    return items;
}

inline std::string U8(const CString& str)
{
    return str.ToUtf8();
}

// The map's pairs in the map's order, each written "key=value;".
inline std::string MapText(const CMapStringToString& map)
{
    std::string strText;
    CString strKey, strValue;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;)
    {
        map.GetNextAssoc(pos, strKey, strValue);
        strText += U8(strKey) + "=" + U8(strValue) + ";";
    }
    return strText;
}

// Writes items 1 to nItems in the project file's encodings: strings with the Unicode mark, except in the
// items listed in byteStringItems (numbers from 1), whose strings are written as Windows-1252 byte strings
// of fewer than 255 bytes.
inline std::vector<BYTE> EncodeItems(const std::vector<SBlockItem>& items, std::size_t nItems,
                                     const std::vector<int>& byteStringItems = {})
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    for (std::size_t i = 0; i < nItems && i < items.size(); ++i)
    {
        const SBlockItem& item = items[i];
        bool bBytes = false;
        for (int n : byteStringItems)
        {
            bBytes = bBytes || n == static_cast<int>(i + 1);
        }
        auto writeString = [&](const CString& str)
        {
            if (!bBytes)
            {
                ar << str;
                return;
            }
            std::string bytes = Utf16ToWindows1252(str.GetView());
            EXPECT_LT(bytes.size(), 255u) << "item " << i + 1;
            ar << static_cast<BYTE>(bytes.size());
            ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        };
        switch (item.kind)
        {
            case 'I': ar << item.nValue; break;
            case 'S': writeString(item.strValue); break;
            case 'L':
                ar.WriteCount(static_cast<DWORD>(item.list.size()));
                for (const CString& str : item.list)
                {
                    writeString(str);
                }
                break;
            case 'M':
                ar.WriteCount(static_cast<DWORD>(item.pairs.size()));
                for (const auto& pair : item.pairs)
                {
                    writeString(pair.first);
                    writeString(pair.second);
                }
                break;
        }
    }
    ar.Close();
    return file.DetachBytes();
}
