// One argument of CString::Format, with its kind. Format is a variadic template that packs its arguments
// into these before formatting, so the formatter knows what each argument is: a conversion that does not
// fit its argument can be handled safely instead of reading the wrong bytes, as C varargs would.
#pragma once

#include "platform/base/Types.h"

#include <concepts>
#include <cstddef>
#include <string_view>
#include <type_traits>

class CString;

class CFormatArg
{
public:
    enum Kind
    {
        kindSigned,
        kindUnsigned,
        kindFloat,
        kindWideString,
        kindNarrowString,
        kindPointer
    };

    template <class T>
    requires(std::is_integral_v<T>&& std::is_signed_v<T>) CFormatArg(T n)
    noexcept : m_kind(kindSigned), m_nSigned(n) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_signed_v<T>) CFormatArg(T n)
    noexcept : m_kind(kindUnsigned), m_nUnsigned(n) {}
    template <class T>
    requires std::is_enum_v<T> CFormatArg(T e)
    noexcept : CFormatArg(static_cast<std::underlying_type_t<T>>(e)) {}
    template <class T>
    requires std::is_floating_point_v<T> CFormatArg(T d)
    noexcept : m_kind(kindFloat), m_dValue(static_cast<double>(d)) {}
    CFormatArg(LPCWSTR psz) noexcept : m_kind(kindWideString), m_wide(psz ? psz : std::u16string_view())
    {
        m_bNull = (psz == nullptr);
    }
    CFormatArg(std::u16string_view sv) noexcept : m_kind(kindWideString), m_wide(sv) {}
    CFormatArg(const CString& str) noexcept;
    CFormatArg(const char* psz) noexcept : m_kind(kindNarrowString), m_narrow(psz ? psz : std::string_view())
    {
        m_bNull = (psz == nullptr);
    }
    // Wide text here is char16_t: a wchar_t string (L"...") is a porting slip, refused at compile time.
    CFormatArg(const wchar_t*) = delete;
    CFormatArg(wchar_t) = delete;
    CFormatArg(std::nullptr_t) noexcept : m_kind(kindPointer), m_pValue(nullptr) {}
    CFormatArg(const void* p) noexcept : m_kind(kindPointer), m_pValue(p) {}

    Kind m_kind;
    bool m_bNull = false;
    union
    {
        long long m_nSigned;
        unsigned long long m_nUnsigned;
        double m_dValue;
        const void* m_pValue;
        std::u16string_view m_wide;
        std::string_view m_narrow;
    };
};

// Formats into strOut, replacing or appending to its text (see CString::Format for the rules). The
// arguments may refer to strOut itself.
void AfxFormat(CString& strOut, bool bAppend, LPCWSTR pszFormat, const CFormatArg* pArgs, std::size_t nArgs);
