// Shared by the base layer's tests: readable CString output in failure messages, byte helpers, and a
// guard that turns a thrown framework exception into its cause.
#pragma once

#include "platform/base/Afx.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const CString& str, std::ostream* os)
{
    *os << '"' << str.ToUtf8() << '"';
}

typedef std::vector<BYTE> Bytes;

inline Bytes B(std::initializer_list<int> bytes)
{
    Bytes out;
    for (int b : bytes)
        out.push_back(static_cast<BYTE>(b));
    return out;
}

inline Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::string Hex(const Bytes& bytes, std::size_t nMax = 64)
{
    std::string s;
    char sz[4];
    for (std::size_t i = 0; i < bytes.size() && i < nMax; ++i)
    {
        std::snprintf(sz, sizeof(sz), "%02X ", bytes[i]);
        s += sz;
    }
    if (bytes.size() > nMax)
        s += "...";
    return s;
}

// Runs f, which must throw an exception of class E; returns its m_cause (-1 when nothing or something
// else was thrown). The exception is always deleted.
template <class E, class F> int CauseOf(F f)
{
    try
    {
        f();
    }
    catch (E* e)
    {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    catch (CException* e)
    {
        e->Delete();
        return -2;
    }
    return -1;
}

// Runs f; true when it throws an exception of class E (which is deleted).
template <class E, class F> bool Throws(F f)
{
    try
    {
        f();
    }
    catch (CException* e)
    {
        bool bMatch = dynamic_cast<E*>(e) != nullptr;
        e->Delete();
        return bMatch;
    }
    return false;
}

// Stores with f into a memory file and returns the bytes.
template <class F> Bytes StoreBytes(F f, int nBufSize = 4096)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, nBufSize);
        f(ar);
        ar.Close();
    }
    return file.DetachBytes();
}

// Loads from the bytes with f.
template <class F> void LoadBytes(const Bytes& bytes, F f, int nBufSize = 4096)
{
    CMemFile file;
    file.AttachReadOnly(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load, nBufSize);
    f(ar);
    ar.Close();
}
