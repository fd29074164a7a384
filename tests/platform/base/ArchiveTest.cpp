#include "AllocationProbe.h"
#include "TestSupport.h"

#include <string>

namespace
{
// Serialize a CString made of n code units 'a', 'b', ... (so every unit's bytes are visible).
CString Units(int n)
{
    CString str;
    LPWSTR p = str.GetBufferSetLength(n);
    for (int i = 0; i < n; ++i)
        p[i] = static_cast<WCHAR>(u'a' + i % 26);
    str.ReleaseBuffer(n);
    return str;
}

// A memory file whose length cannot be asked for, as with a pipe.
class CUnsizedMemFile : public CMemFile
{
public:
    ULONGLONG GetLength() const override { AfxThrowFileException(CFileException::badSeek, 29); }
};
} // namespace

TEST(BaseArchive, NumbersAreLittleEndian)
{
    Bytes bytes = StoreBytes(
        [](CArchive& ar)
        {
            ar << 100 << -2 << static_cast<LONG>(0x01020304) << static_cast<UINT>(0xA1B2C3D4)
               << static_cast<DWORD>(1) << static_cast<WORD>(0x1234) << static_cast<BYTE>(0xEE)
               << static_cast<LONGLONG>(-1) << 1.0 << static_cast<BOOL>(TRUE);
        });
    Bytes expected = B({0x64, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 4,    3,    2,    1,    0xD4, 0xC3, 0xB2,
                        0xA1, 1, 0, 0, 0,    0x34, 0x12, 0xEE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                        0xFF, 0, 0, 0, 0,    0,    0,    0xF0, 0x3F, 1,    0,    0,    0});
    EXPECT_EQ(Hex(bytes), Hex(expected));

    int n1, n2;
    LONG l;
    UINT u;
    DWORD dw;
    WORD w;
    BYTE b;
    LONGLONG ll;
    double d;
    BOOL f;
    LoadBytes(bytes, [&](CArchive& ar) { ar >> n1 >> n2 >> l >> u >> dw >> w >> b >> ll >> d >> f; });
    EXPECT_EQ(n1, 100);
    EXPECT_EQ(n2, -2);
    EXPECT_EQ(l, 0x01020304);
    EXPECT_EQ(u, 0xA1B2C3D4u);
    EXPECT_EQ(dw, 1u);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(b, 0xEE);
    EXPECT_EQ(ll, -1);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(f, TRUE);
}

// The three length forms and their boundaries, after the Unicode mark.
TEST(BaseArchive, StringLengthForms)
{
    static const struct
    {
        int nLength;
        Bytes header;
    } cases[] = {
        {0, B({0xFF, 0xFE, 0xFF, 0x00})},
        {1, B({0xFF, 0xFE, 0xFF, 0x01})},
        {254, B({0xFF, 0xFE, 0xFF, 0xFE})},
        {255, B({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00})},
        {65533, B({0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF})},
        {65534, B({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {65535, B({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
        {70000, B({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("length " + std::to_string(c.nLength));
        CString str = Units(c.nLength);
        for (int nBufSize : {4096, 128})
        {
            Bytes bytes = StoreBytes([&](CArchive& ar) { ar << str; }, nBufSize);
            ASSERT_EQ(bytes.size(), c.header.size() + 2 * static_cast<std::size_t>(c.nLength));
            EXPECT_EQ(Hex(Bytes(bytes.begin(), bytes.begin() + c.header.size())), Hex(c.header));
            if (c.nLength > 0)
            {
                EXPECT_EQ(bytes[c.header.size()], 'a');
                EXPECT_EQ(bytes[c.header.size() + 1], 0);
            }
            CString loaded;
            LoadBytes(
                bytes, [&](CArchive& ar) { ar >> loaded; }, nBufSize);
            EXPECT_TRUE(loaded == str);
        }
    }
}

TEST(BaseArchive, LoadsEveryStringForm)
{
    static const struct
    {
        const char* name;
        Bytes bytes;
        std::u16string expected;
    } cases[] = {
        {"byte string", B({3, 'a', 'b', 'c'}), u"abc"},
        {"empty byte string", B({0}), u""},
        {"byte string in Windows-1252", B({5, 0x80, 0xE9, 0x9F, 0x81, 0x9D}),
         u"\u20AC\u00E9\u0178\u0081\u009D"},
        {"byte string, 16-bit length", B({0xFF, 0x03, 0x00, 'x', 'y', 'z'}), u"xyz"},
        {"byte string, 32-bit length", B({0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0, 'h', 'i'}), u"hi"},
        {"unicode, 16-bit length", B({0xFF, 0xFE, 0xFF, 0xFF, 0x02, 0x00, 'a', 0, 'b', 0}), u"ab"},
        {"unicode, 32-bit length", B({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0xAC, 0x20}),
         u"\u20AC"},
        {"unicode, lone surrogate kept", B({0xFF, 0xFE, 0xFF, 0x01, 0x00, 0xD8}),
         std::u16string(1, u'\xD800')},
        {"unicode, zero unit kept", B({0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 0, 0}), std::u16string(u"a\0", 2)},
    };
    for (const auto& c : cases)
    {
        CString loaded(u"previous");
        LoadBytes(c.bytes, [&](CArchive& ar) { ar >> loaded; });
        EXPECT_TRUE(loaded.GetView() == c.expected) << c.name << ": got " << loaded.ToUtf8();
    }
}

// After the mark a 16-bit length of FFFE is a length (the writer never produces it); FFFF leads to 32 bits.
TEST(BaseArchive, SixteenBitLengthFFFEAfterTheMark)
{
    Bytes bytes = B({0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF});
    bytes.resize(bytes.size() + 2 * 65534, 'q');
    CString loaded;
    LoadBytes(bytes, [&](CArchive& ar) { ar >> loaded; });
    EXPECT_EQ(loaded.GetLength(), 65534);
}

TEST(BaseArchive, EveryByteStringLoads)
{
    Bytes bytes = B({0xFF, 0x00, 0x01});
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<BYTE>(b));
    CString loaded;
    LoadBytes(
        bytes, [&](CArchive& ar) { ar >> loaded; }, 128);
    ASSERT_EQ(loaded.GetLength(), 256);
    const std::u16string expected = Windows1252ToUtf16(std::string(bytes.begin() + 3, bytes.end()));
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(loaded[b], expected[b]) << "byte " << b;
}

TEST(BaseArchive, CountForms)
{
    static const struct
    {
        DWORD nCount;
        Bytes bytes;
    } cases[] = {
        {0, B({0x00, 0x00})},
        {1, B({0x01, 0x00})},
        {0xFFFE, B({0xFE, 0xFF})},
        {0xFFFF, B({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
        {70000, B({0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("count " + std::to_string(c.nCount));
        EXPECT_EQ(Hex(StoreBytes([&](CArchive& ar) { ar.WriteCount(c.nCount); })), Hex(c.bytes));
        DWORD nLoaded = 0;
        LoadBytes(c.bytes, [&](CArchive& ar) { nLoaded = ar.ReadCount(); });
        EXPECT_EQ(nLoaded, c.nCount);

        // The same count as a string list of empty strings, through CStringArray.
        CStringArray arr;
        arr.SetSize(c.nCount);
        Bytes list = StoreBytes([&](CArchive& ar) { arr.Serialize(ar); });
        ASSERT_EQ(list.size(), c.bytes.size() + 4 * static_cast<std::size_t>(c.nCount));
        EXPECT_EQ(Hex(Bytes(list.begin(), list.begin() + c.bytes.size())), Hex(c.bytes));
        CStringArray loaded;
        loaded.Add(u"stale");
        LoadBytes(list, [&](CArchive& ar) { loaded.Serialize(ar); });
        EXPECT_EQ(loaded.GetSize(), static_cast<INT_PTR>(c.nCount));
    }
}

TEST(BaseArchive, StringListBytesAndRoundTrip)
{
    CStringArray arr;
    arr.Add(u"a");
    arr.Add(u"");
    arr.Add(u"\u00E9\u20AC");
    Bytes bytes = StoreBytes([&](CArchive& ar) { arr.Serialize(ar); });
    EXPECT_EQ(Hex(bytes), Hex(B({3,    0, 0xFF, 0xFE, 0xFF, 1, 'a',  0, 0xFF, 0xFE,
                                 0xFF, 0, 0xFF, 0xFE, 0xFF, 2, 0xE9, 0, 0xAC, 0x20})));
    CStringArray loaded;
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetSize(), 3);
    for (INT_PTR i = 0; i < 3; ++i)
        EXPECT_EQ(loaded[i], arr[i]) << "entry " << i;
}

TEST(BaseArchive, MapStoresInInsertionOrder)
{
    CMapStringToString map;
    map.SetAt(u"-1", u"10");
    Bytes bytes = StoreBytes([&](CArchive& ar) { map.Serialize(ar); });
    EXPECT_EQ(Hex(bytes), Hex(B({0x01, 0x00, 0xFF, 0xFE, 0xFF, 0x02, 0x2D, 0x00, 0x31, 0x00, 0xFF, 0xFE, 0xFF,
                                 0x02, 0x31, 0x00, 0x30, 0x00})));

    map.SetAt(u"b", u"1");
    map.SetAt(u"a", u"2");
    map.SetAt(u"-1", u"11"); // keeps its place
    bytes = StoreBytes([&](CArchive& ar) { map.Serialize(ar); });
    EXPECT_EQ(Hex(bytes),
              Hex(B({0x03, 0x00, 0xFF, 0xFE, 0xFF, 0x02, '-',  0,    '1',  0,    0xFF, 0xFE, 0xFF, 0x02,
                     '1',  0,    '1',  0,    0xFF, 0xFE, 0xFF, 0x01, 'b',  0,    0xFF, 0xFE, 0xFF, 0x01,
                     '1',  0,    0xFF, 0xFE, 0xFF, 0x01, 'a',  0,    0xFF, 0xFE, 0xFF, 0x01, '2',  0})));
}

TEST(BaseArchive, MapLoadMerges)
{
    CMapStringToString stored;
    stored.SetAt(u"2", u"14");
    stored.SetAt(u"-1", u"12");
    Bytes bytes = StoreBytes([&](CArchive& ar) { stored.Serialize(ar); });

    CMapStringToString map;
    map.SetAt(u"-1", u"10");
    map.SetAt(u"keep", u"x");
    LoadBytes(bytes, [&](CArchive& ar) { map.Serialize(ar); });

    static const char16_t* const expected[][2] = {{u"-1", u"12"}, {u"keep", u"x"}, {u"2", u"14"}};
    ASSERT_EQ(map.GetCount(), 3);
    POSITION pos = map.GetStartPosition();
    for (const auto& pair : expected)
    {
        ASSERT_NE(pos, nullptr);
        CString key, value;
        map.GetNextAssoc(pos, key, value);
        EXPECT_EQ(key, CString(pair[0]));
        EXPECT_EQ(value, CString(pair[1])) << "value of " << key.ToUtf8();
    }
    EXPECT_EQ(pos, nullptr);
}

namespace
{
struct CSmallBlock
{
    int n = 0;
    CString str, longStr, byteStr;
    CStringArray arr;
    CMapStringToString map;

    void Load(CArchive& ar)
    {
        ar >> n >> str >> longStr;
        arr.Serialize(ar);
        map.Serialize(ar);
        ar >> byteStr;
    }
};

Bytes SmallBlock()
{
    Bytes bytes = StoreBytes(
        [](CArchive& ar)
        {
            CStringArray arr;
            arr.Add(u"a");
            arr.Add(u"bc");
            CMapStringToString map;
            map.SetAt(u"-1", u"10");
            ar << 100 << CString(u"-1") << Units(300);
            arr.Serialize(ar);
            map.Serialize(ar);
        });
    return Concat(bytes, B({0xFF, 0x02, 0x00, 'o', 'k'})); // a byte string in the 16-bit form
}
} // namespace

TEST(BaseArchive, TruncationAtEveryOffsetRaisesEndOfFile)
{
    Bytes full = SmallBlock();
    for (int nBufSize : {4096, 128})
    {
        CSmallBlock block;
        LoadBytes(
            full, [&](CArchive& ar) { block.Load(ar); }, nBufSize);
        ASSERT_EQ(block.byteStr, CString(u"ok"));
        ASSERT_EQ(block.longStr.GetLength(), 300);

        for (std::size_t n = 0; n < full.size(); ++n)
        {
            Bytes cut(full.begin(), full.begin() + n);
            CSmallBlock partial;
            int cause = CauseOf<CArchiveException>(
                [&]
                {
                    LoadBytes(
                        cut, [&](CArchive& ar) { partial.Load(ar); }, nBufSize);
                });
            ASSERT_EQ(cause, CArchiveException::endOfFile) << "cut at " << n << " of " << full.size();
        }
    }
}

TEST(BaseArchive, HugeAnnouncedLengthsFailBeforeAllocating)
{
    static const struct
    {
        const char* name;
        Bytes bytes;
        int nWhat; // 0 string, 1 list, 2 map
    } cases[] = {
        {"unicode string of 2^31-1 units",
         B({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0}), 0},
        {"unicode string of 2^32-1 units", B({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
         0},
        {"unicode string, 16-bit length", B({0xFF, 0xFE, 0xFF, 0xFF, 0xF0, 0xFF, 'a', 0}), 0},
        {"units count two bytes each", B({0xFF, 0xFE, 0xFF, 0x03, 'a', 0, 'b'}), 0},
        {"byte string of 2^32-1 bytes", B({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'x'}), 0},
        {"list of 2^31 strings", B({0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00}), 1},
        {"list of 0xFFFE strings", B({0xFE, 0xFF, 0x00}), 1},
        {"map of 2^30 pairs", B({0xFF, 0xFF, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00}), 2},
        {"map pair takes two bytes", B({0x02, 0x00, 0x00, 0x00, 0x00}), 2},
    };
    for (const auto& c : cases)
    {
        ResetLargestAllocation();
        int cause = CauseOf<CArchiveException>(
            [&]
            {
                LoadBytes(c.bytes,
                          [&](CArchive& ar)
                          {
                              CString str;
                              CStringArray arr;
                              CMapStringToString map;
                              if (c.nWhat == 0)
                                  ar >> str;
                              else if (c.nWhat == 1)
                                  arr.Serialize(ar);
                              else
                                  map.Serialize(ar);
                          });
            });
        EXPECT_EQ(cause, CArchiveException::endOfFile) << c.name;
        EXPECT_LT(LargestAllocation(), 64u * 1024) << c.name;
    }
}

// Without a known length (a pipe), long strings are read piece by piece and a false length costs only
// what the stream delivers.
TEST(BaseArchive, UnsizedStreamReadsInPieces)
{
    CString big = Units(2'500'000);
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << big << CString(u"after"); });
    bytes = Concat(bytes, B({0xFF, 0x05, 0x00, 'b', 'y', 't', 'e', 's'}));
    {
        CUnsizedMemFile file;
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        CString a, b, c;
        ar >> a >> b >> c;
        EXPECT_TRUE(a == big);
        EXPECT_EQ(b, CString(u"after"));
        EXPECT_EQ(c, CString(u"bytes"));
        ar.Close();
    }
    {
        Bytes lie = B({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0, 'b', 0});
        CUnsizedMemFile file;
        file.Write(lie.data(), static_cast<UINT>(lie.size()));
        file.SeekToBegin();
        ResetLargestAllocation();
        int cause = CauseOf<CArchiveException>(
            [&]
            {
                CArchive ar(&file, CArchive::load);
                CString str;
                ar >> str;
            });
        EXPECT_EQ(cause, CArchiveException::endOfFile);
        EXPECT_LT(LargestAllocation(), 16u << 20);
    }
}

TEST(BaseArchive, WrongDirectionThrows)
{
    CMemFile file;
    CArchive store(&file, CArchive::store);
    int n = 0;
    CString str;
    EXPECT_EQ(CauseOf<CArchiveException>([&] { store >> n; }), CArchiveException::writeOnly);
    EXPECT_EQ(CauseOf<CArchiveException>([&] { store >> str; }), CArchiveException::writeOnly);
    store.Close();

    CMemFile file2;
    CArchive load(&file2, CArchive::load);
    EXPECT_EQ(CauseOf<CArchiveException>([&] { load << 1; }), CArchiveException::readOnly);
    EXPECT_EQ(CauseOf<CArchiveException>([&] { load << str; }), CArchiveException::readOnly);
    EXPECT_EQ(CauseOf<CArchiveException>([&] { load >> n; }), CArchiveException::endOfFile);
}

// Closing a loading archive leaves the file just after what was read, so the host can read on.
TEST(BaseArchive, CloseGivesBackWhatWasReadAhead)
{
    Bytes bytes = B({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0});
    CMemFile file;
    file.AttachReadOnly(bytes.data(), bytes.size());
    {
        CArchive ar(&file, CArchive::load);
        int n;
        ar >> n;
        ar.Close();
    }
    EXPECT_EQ(file.GetPosition(), 4u);
    CArchive ar(&file, CArchive::load);
    int n;
    ar >> n;
    EXPECT_EQ(n, 2);
}

TEST(BaseArchive, StoringBuffersAndWritesBlocks)
{
    class CCountingMemFile : public CMemFile
    {
    public:
        void Write(const void* p, UINT n) override
        {
            ++m_nWrites;
            CMemFile::Write(p, n);
        }
        int m_nWrites = 0;
    } file;
    {
        CArchive ar(&file, CArchive::store);
        for (int i = 0; i < 10000; ++i)
            ar << i << CString(u"event");
        ar.Close();
    }
    EXPECT_EQ(file.GetLength(), 10000u * (4 + 4 + 10));
    EXPECT_LE(file.m_nWrites, 50);
}

TEST(BaseArchive, FullDiskIsReported)
{
    CFile file(u"/dev/full", CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    ar << 1 << CString(u"lost");
    try
    {
        ar.Close();
        ADD_FAILURE() << "Close() did not report the full disk";
    }
    catch (CFileException* e)
    {
        EXPECT_EQ(e->m_cause, CFileException::diskFull);
        EXPECT_EQ(e->m_lOsError, ENOSPC);
        e->Delete();
    }
}
