// Shared by the tests of the colour picker and the visual-style helper: a fixture that starts the windows
// off screen with the host's application object (its registry key and profile name, stored in a fresh
// configuration folder), steps for the next modal loop, waiting for what a timer brings, and the pixels of
// a window.
#pragma once

#include "platform/user/TestDriver.h"
#include "platform/win/AfxWin.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The host's names, as its application object gives them.
class CPickerTestApp : public CWinApp
{
public:
    CPickerTestApp();
};

class CPickerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<CTempFolder> m_pConfig;
    std::unique_ptr<CPickerTestApp> m_pApp;
};

// Runs the steps once, with the modal window, when the next modal loop waits for input.
void WhenModal(std::function<void(HWND)> steps);

// Processes events until bDone says so or the time (milliseconds) is up; what bDone said last.
bool RunUntil(const std::function<bool()>& bDone, int nMilliseconds);

// A window as the user sees it: 32-bit pixels, red in the low byte as colour values are.
class CWindowPixels
{
public:
    explicit CWindowPixels(HWND hWnd);
    bool IsValid() const { return m_size.cx > 0; }
    int Width() const { return m_size.cx; }
    int Height() const { return m_size.cy; }
    COLORREF At(int x, int y) const;
    COLORREF At(POINT pt) const { return At(pt.x, pt.y); }
    // Every pixel of the rectangle has the colour; otherwise the first few that differ.
    ::testing::AssertionResult AllOf(const RECT& rect, COLORREF crColor) const;

private:
    std::vector<DWORD> m_pixels;
    SIZE m_size{};
};

std::string Hex(COLORREF cr);

// For the test framework's messages.
void PrintTo(const CRect& rect, std::ostream* pOut);
void PrintTo(const CPoint& point, std::ostream* pOut);
void PrintTo(const CSize& size, std::ostream* pOut);
