// GetNextDlgTabItem and GetNextDlgGroupItem over a tree of windows whose styles say what Windows does with
// them: disabled, invisible and non-tab-stop controls, groups, a container with WS_EX_CONTROLPARENT that is
// entered, a plain child window and a disabled container that are not.
#include "tests/platform/user/DialogTestSupport.h"

namespace
{
class UserDialogNavigation : public CUserTest
{
protected:
    void SetUp() override
    {
        CUserTest::SetUp();
        static const struct
        {
            int nId;
            int nParent;
            DWORD dwStyle;
            DWORD dwExStyle;
        } kTree[] = {
            {1, 0, WS_POPUP | WS_VISIBLE, WS_EX_CONTROLPARENT},
            {10, 1, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP, 0},
            {11, 1, WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_TABSTOP, 0}, // disabled
            {12, 1, WS_CHILD | WS_TABSTOP, 0},                            // invisible
            {13, 1, WS_CHILD | WS_VISIBLE, 0},                            // no tab stop
            {20, 1, WS_CHILD | WS_VISIBLE | WS_GROUP, 0},
            {21, 1, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
            {30, 1, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT}, // entered: its controls stand in its place
            {31, 30, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
            {32, 30, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP, 0},
            {40, 1, WS_CHILD | WS_VISIBLE | WS_TABSTOP | DS_CONTROL, 0}, // a plain child window: one control
            {41, 40, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
            {42, 40, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP, 0},
            {50, 1, WS_CHILD | WS_VISIBLE | WS_DISABLED, WS_EX_CONTROLPARENT}, // a disabled container
            {51, 50, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
            {60, 1, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
        };
        for (const auto& node : kTree)
        {
            m_windows[node.nId] =
                CreateTestWindow(("w" + std::to_string(node.nId)).c_str(), node.dwStyle, 0, 0, 10, 10,
                                 node.nParent ? m_windows[node.nParent] : nullptr, node.nId, node.dwExStyle);
            ASSERT_NE(m_windows[node.nId], nullptr) << node.nId;
        }
    }

    std::map<int, HWND> m_windows;
};

TEST_F(UserDialogNavigation, TheNextTabAndGroupItemsAreWindowsOnes)
{
    static const struct
    {
        bool bTab;
        bool bPrevious;
        int nControl;  // 0: nullptr
        int nExpected; // 0: nullptr
        const char* pszWhy;
    } kCases[] = {
        {true, false, 0, 10, "the first tab stop"},
        {true, true, 0, 0, "nothing before the start"},
        {true, false, 1, 10, "the dialog itself: as from the start"},
        {true, false, 10, 21, "past a disabled, an invisible and a non-tab-stop control and a group's label"},
        {true, false, 21, 31, "into the container"},
        {true, false, 32, 40, "a plain child window is one control, its own children are not reached"},
        {true, false, 40, 60, "a disabled container is not entered"},
        {true, false, 60, 10, "around the end"},
        {true, true, 10, 60, "back around the start"},
        {true, true, 31, 21, "back out of the container"},
        {true, true, 40, 32, "back into the container"},
        {true, false, 30, 31, "from the container itself: its first control"},
        {true, false, 41, 42, "a control out of reach is walked among its own siblings"},
        {false, false, 0, 10, "the first control"},
        {false, true, 0, 0, "nothing before the start"},
        {false, false, 10, 13, "the group's next usable control, tab stop or not"},
        {false, false, 13, 10, "the next group begins: back to this group's first control"},
        {false, false, 21, 31, "on into the container"},
        {false, false, 31, 20, "the container's WS_GROUP control begins the next group"},
        {false, false, 40, 60, "past the disabled container"},
        {false, false, 60, 10, "past the last control: the dialog's first, as Windows does"},
        {false, true, 21, 20, "back to the group's label"},
        {false, true, 20, 31, "before the group's first control: its last"},
        {false, true, 10, 13, "the same for the first group"},
    };
    for (const auto& c : kCases)
    {
        HWND hControl = c.nControl ? m_windows[c.nControl] : nullptr;
        HWND hResult = c.bTab ? GetNextDlgTabItem(m_windows[1], hControl, c.bPrevious)
                              : GetNextDlgGroupItem(m_windows[1], hControl, c.bPrevious);
        EXPECT_EQ(CMessageLog::Get().NameOf(hResult),
                  c.nExpected ? "w" + std::to_string(c.nExpected) : "(null)")
            << (c.bTab ? "tab" : "group") << (c.bPrevious ? " previous" : " next") << " of w" << c.nControl
            << ": " << c.pszWhy;
    }
}

TEST_F(UserDialogNavigation, AControlOutsideTheDialogIsRefused)
{
    HWND hOther = CreateTestWindow("other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    SetLastError(0);
    EXPECT_EQ(GetNextDlgTabItem(m_windows[1], hOther, FALSE), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(GetNextDlgGroupItem(m_windows[1], hOther, FALSE), nullptr);
}
} // namespace
