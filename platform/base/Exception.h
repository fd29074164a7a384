// The framework's exception base. Exceptions are thrown by pointer and freed by the catcher:
//     try { ... } catch (CException* e) { ...; e->Delete(); }
// Delete() frees an exception that was created with new and leaves one on the stack alone, so code that
// handles both kinds (CFile::Open fills a caller's CFileException) needs no special case.
#pragma once

#include "platform/base/Object.h"

#include <cstddef>

class CString;

class CException : public CObject
{
public:
    explicit CException(BOOL bAutoDelete = TRUE);
    CException(const CException& other);
    CException& operator=(const CException& other);
    ~CException() override;

    // Frees the exception if it lives on the heap and was made auto-deleting; otherwise does nothing.
    void Delete();

    // Copies the message, cut to nMaxError - 1 characters and zero-terminated, into lpszError.
    // Returns FALSE (and an empty text) when the exception has no message. pnHelpContext receives 0.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;

    // The whole message as a string, for code that has no fixed buffer.
    virtual CString GetErrorText() const;

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

protected:
    BOOL m_bAutoDelete;

private:
    bool m_bOnHeap;
};

// Copies pszText into a caller's fixed buffer the way GetErrorMessage does.
BOOL AfxCopyErrorMessage(const CString& strText, LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext);
