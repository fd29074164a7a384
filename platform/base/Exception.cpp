#include "platform/base/Exception.h"

#include "platform/base/String.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace
{
// The block the last CException::operator new handed out on this thread. The constructor that runs in
// it knows it is on the heap; any other constructor (a stack or member object) is not.
thread_local const void* t_pHeapBlock = nullptr;
thread_local std::size_t t_nHeapBlockSize = 0;

bool TakeHeapMark(const void* pObject)
{
    const BYTE* p = static_cast<const BYTE*>(pObject);
    const BYTE* pBlock = static_cast<const BYTE*>(t_pHeapBlock);
    if (pBlock == nullptr || p < pBlock || p >= pBlock + t_nHeapBlockSize)
        return false;
    t_pHeapBlock = nullptr;
    t_nHeapBlockSize = 0;
    return true;
}
} // namespace

void* CException::operator new(std::size_t nSize)
{
    void* p = ::operator new(nSize);
    t_pHeapBlock = p;
    t_nHeapBlockSize = nSize;
    return p;
}

void CException::operator delete(void* p) noexcept
{
    if (p == t_pHeapBlock)
        t_pHeapBlock = nullptr; // a constructor threw before taking its mark
    ::operator delete(p);
}

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete), m_bOnHeap(TakeHeapMark(this)) {}

CException::CException(const CException& other)
    : CObject(other), m_bAutoDelete(other.m_bAutoDelete), m_bOnHeap(TakeHeapMark(this))
{
}

CException& CException::operator=(const CException& other)
{
    m_bAutoDelete = other.m_bAutoDelete; // where this object lives does not change
    return *this;
}

CException::~CException() = default;

void CException::Delete()
{
    if (m_bOnHeap && m_bAutoDelete)
        delete this;
}

CString CException::GetErrorText() const
{
    return CString();
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    return AfxCopyErrorMessage(GetErrorText(), lpszError, nMaxError, pnHelpContext);
}

BOOL AfxCopyErrorMessage(const CString& strText, LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError != nullptr && nMaxError > 0)
    {
        std::size_t n = std::min<std::size_t>(strText.GetLength(), nMaxError - 1);
        std::copy_n(strText.GetString(), n, lpszError);
        lpszError[n] = 0;
    }
    return strText.IsEmpty() ? FALSE : TRUE;
}
