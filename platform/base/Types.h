// Fixed-size Windows-shaped scalar types shared by the whole platform layer and the module.
// Text is UTF-16: WCHAR is char16_t, so a wide string literal is written u"...".
#pragma once

#include <cstddef>
#include <cstdint>

typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef WCHAR TCHAR;
typedef LPWSTR LPTSTR;
typedef LPCWSTR LPCTSTR;
typedef char CHAR;
typedef const char* LPCSTR;

typedef int BOOL;
typedef std::uint8_t BYTE;
typedef std::uint16_t WORD;
typedef std::int16_t SHORT;
typedef std::uint32_t DWORD;
typedef std::uint32_t UINT;
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef std::int64_t LONGLONG;
typedef std::uint64_t ULONGLONG;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef UINT* PUINT;
typedef std::uintptr_t DWORD_PTR;

// An opaque place in a list or map, as the framework's collections hand it out; null means past the end.
struct OrvellePosition;
typedef OrvellePosition* POSITION;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define _T(x) u##x
#define _TEXT(x) u##x
#define L_(x) u##x

// Marks what a shared object exports; everything else in the module stays hidden.
#define ORVELLE_EXPORT __attribute__((visibility("default")))

static_assert(sizeof(LONG) == 4 && sizeof(UINT) == 4 && sizeof(DWORD) == 4, "Windows sizes");
static_assert(sizeof(WCHAR) == 2, "UTF-16 code unit");
