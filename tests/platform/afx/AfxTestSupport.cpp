#include "tests/platform/afx/AfxTestSupport.h"

#include "platform/user/Windowing.h"

#include <deque>

CCallLog& CCallLog::Get()
{
    static CCallLog s_log;
    return s_log;
}

std::vector<std::string> CCallLog::Only(const std::vector<std::string>& names) const
{
    std::vector<std::string> picked;
    for (const std::string& strCall : m_calls)
    {
        const std::string strName = strCall.substr(0, strCall.find('('));
        for (const std::string& strWanted : names)
        {
            if (strName == strWanted)
            {
                picked.push_back(strCall);
                break;
            }
        }
    }
    return picked;
}

void CCallLog::Name(HWND hWnd, const std::string& strName)
{
    m_names.emplace_back(hWnd, strName);
}

std::string CCallLog::NameOf(HWND hWnd) const
{
    if (!hWnd)
    {
        return "null";
    }
    for (auto it = m_names.rbegin(); it != m_names.rend(); ++it)
    {
        if (it->first == hWnd)
        {
            return it->second;
        }
    }
    return "unnamed";
}

std::string CCallLog::NameOf(const CWnd* pWnd) const
{
    return NameOf(pWnd ? pWnd->m_hWnd : nullptr);
}

void LogCall(const std::string& strCall)
{
    CCallLog::Get().Add(strCall);
}

namespace
{
std::deque<std::function<void(HWND)>>& PendingSteps()
{
    static std::deque<std::function<void(HWND)>> s_steps;
    return s_steps;
}
} // namespace

void WhenModal(std::function<void(HWND)> steps)
{
    PendingSteps().push_back(std::move(steps));
    OrvelleTestWhenModal(
        [](HWND hWnd, void*)
        {
            std::function<void(HWND)> next = std::move(PendingSteps().front());
            PendingSteps().pop_front();
            next(hWnd);
        },
        nullptr);
}

std::vector<std::u16string> MessageBoxTexts()
{
    std::vector<std::u16string> texts;
    for (const ORVELLE_MESSAGE_BOX_RECORD& record : OrvelleGetRecordedMessageBoxes())
    {
        texts.push_back(record.strText);
    }
    return texts;
}

void CAfxTest::SetUp()
{
    ASSERT_TRUE(AfxInitWindowing(ORVELLE_WINDOWING_OFFSCREEN));
    CCallLog::Get().Clear();
    OrvelleClearRecordedMessageBoxes();
}

void CAfxTest::TearDown()
{
    for (HWND hTop = GetTopWindow(nullptr); hTop; hTop = GetTopWindow(nullptr))
    {
        DestroyWindow(hTop);
    }
    OrvelleTestProcessEvents();
    CWnd::DeleteTempMap();
    EXPECT_EQ(OrvelleTestPendingModalSteps(), 0u);
    PendingSteps().clear();
    CCallLog::Get().Clear();
    OrvelleClearRecordedMessageBoxes();
}
