// Shared by the tests of platform/user: a window class whose procedure records every message it gets, the
// log of those messages with names for the windows, and the comparison of the log with a table of the
// messages Windows sends, in the manner of Wine's message tests.
#pragma once

#include "platform/user/TestDriver.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct LoggedMessage
{
    HWND hWnd;
    UINT nMsg;
    WPARAM wParam; // for WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED: the WINDOWPOS flags
    LPARAM lParam;
};

// What an entry of a table checks besides the window and the message.
constexpr UINT kWParam = 0x1;
constexpr UINT kLParam = 0x2;
// The message may be missing (Windows sends it only sometimes).
constexpr UINT kOptional = 0x4;

struct ExpectedMessage
{
    const char* pszWindow;
    UINT nMsg;
    UINT nFlags = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// The flags Windows adds to WINDOWPOS without naming them in its headers.
#define SWP_NOCLIENTSIZE 0x0800
#define SWP_NOCLIENTMOVE 0x1000
#define SWP_STATECHANGED 0x8000

class CMessageLog
{
public:
    static CMessageLog& Get();
    void Clear() { m_messages.clear(); }
    void Name(HWND hWnd, const std::string& strName);
    std::string NameOf(HWND hWnd) const;
    // Messages left out of the log (WM_NCHITTEST and WM_SETCURSOR with every mouse move, for instance).
    void Ignore(std::vector<UINT> messages) { m_ignored = std::move(messages); }
    void Add(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    const std::vector<LoggedMessage>& Messages() const { return m_messages; }
    // The logged messages of one kind.
    std::vector<LoggedMessage> Only(UINT nMsg) const;
    std::string Describe() const;

    bool m_bRecording = true;

private:
    std::vector<LoggedMessage> m_messages;
    std::vector<std::pair<HWND, std::string>> m_names;
    std::vector<UINT> m_ignored;
};

const char* MessageName(UINT nMsg);

// Compares the log with the table: every entry that is not optional comes in that order, and nothing comes
// between or after them.
void ExpectSequence(const ExpectedMessage* pExpected, size_t nCount, const std::string& strContext);
template <size_t N> void ExpectSequence(const ExpectedMessage (&expected)[N], const std::string& strContext)
{
    ExpectSequence(expected, N, strContext);
}

// What a test's window does with a message; std::nullopt lets DefWindowProcW have it.
using MessageHandler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
void SetMessageHandler(MessageHandler handler);

// The class of the tests' windows: CS_DBLCLKS, the window colour as background, the arrow cursor.
extern const WCHAR kTestClass[];
// The same without CS_DBLCLKS.
extern const WCHAR kTestClassNoDoubleClicks[];
LRESULT CALLBACK TestWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

HWND CreateTestWindow(const char* pszName, DWORD dwStyle, int x, int y, int cx, int cy,
                      HWND hParent = nullptr, int nId = 0, DWORD dwExStyle = 0,
                      LPCWSTR lpszClass = kTestClass);

// Every test starts with an empty log and no handler, and destroys the windows it left.
class CUserTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};
