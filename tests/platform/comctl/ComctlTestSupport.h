// Shared by the common-control tests: a parent window that records the notifications it gets (with the fields
// that matter of each kind), the comparison with a table of what Windows sends, and the controls' windows.
#pragma once

#include "platform/user/TestDriver.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

constexpr int kSitesIcon = 201; // one solid colour per size: 16 red, 24 green, 32 blue, 48 yellow
constexpr int kSiteIcon = 202;
constexpr int kFolderIcon = 203;
constexpr int kPageIcon = 204;

struct Notification
{
    UINT nCode;
    int nItem = 0;       // iItem (list view), or the action (tree view)
    UINT nChanged = 0;   // uChanged (list view)
    UINT nNewState = 0;  // uNewState, or itemNew.state
    UINT nOldState = 0;  // uOldState, or itemOld.state
    HTREEITEM hNew = nullptr;
    HTREEITEM hOld = nullptr;
    LPARAM lParamNew = 0;
};

// What a table entry checks besides the code.
constexpr UINT kItem = 0x1;
constexpr UINT kChanged = 0x2;
constexpr UINT kStates = 0x4;
constexpr UINT kHandles = 0x8;

struct ExpectedNotification
{
    UINT nCode;
    UINT nCheck = 0;
    int nItem = 0;
    UINT nChanged = 0;
    UINT nNewState = 0;
    UINT nOldState = 0;
};

class CNotifyLog
{
public:
    static CNotifyLog& Get();
    std::vector<Notification> m_notifications;
    // What the parent answers a notification; nullopt: 0.
    std::function<std::optional<LRESULT>(NMHDR*)> m_answer;
    void Clear() { m_notifications.clear(); }
    std::string Describe() const;
};

void ExpectNotifications(const std::vector<ExpectedNotification>& expected, const std::string& strContext);
const char* NotificationName(UINT nCode);

// The parent window of the tests' controls (visible, 400 x 300 client area, offscreen).
HWND CreateParent();
HWND CreateListView(HWND hParent, DWORD dwStyle, int cx = 300, int cy = 200);
HWND CreateTreeView(HWND hParent, DWORD dwStyle, int cx = 200, int cy = 200);

class CComctlTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    HWND m_hParent = nullptr;
};
