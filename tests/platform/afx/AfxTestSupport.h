// Shared by the tests of the framework's window classes: a log of the handler calls the tests' objects make
// (as text, such as "OnSize(0,120,80)"), names for windows in it, and a fixture that starts the windows off
// screen and leaves nothing behind.
#pragma once

#include "platform/user/TestDriver.h"
#include "platform/win/AfxWin.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class CCallLog
{
public:
    static CCallLog& Get();
    void Add(const std::string& strCall) { m_calls.push_back(strCall); }
    void Clear() { m_calls.clear(); }
    const std::vector<std::string>& Calls() const { return m_calls; }
    // The calls of the handlers named, in order ("OnSize" picks "OnSize(0,120,80)").
    std::vector<std::string> Only(const std::vector<std::string>& names) const;
    void Name(HWND hWnd, const std::string& strName);
    std::string NameOf(HWND hWnd) const;
    std::string NameOf(const CWnd* pWnd) const;

private:
    std::vector<std::string> m_calls;
    std::vector<std::pair<HWND, std::string>> m_names;
};

void LogCall(const std::string& strCall);

// Runs steps once, with the window, when the next modal loop waits for input.
void WhenModal(std::function<void(HWND)> steps);

// What the recorded message boxes said, oldest first.
std::vector<std::u16string> MessageBoxTexts();

class CAfxTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};
