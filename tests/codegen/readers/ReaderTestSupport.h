// Shared by the tests of the local event readers: the list they fill and the message box they show.
#pragma once

#include "codegen/LocalEventReaders.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinApp.h"
#include "tests/platform/odbc/OdbcTestSupport.h"

#include <vector>

// The list's texts as UTF-8.
inline std::vector<std::string> Texts(const CStringArray& arr)
{
    std::vector<std::string> texts;
    for (const CString& str : arr)
        texts.push_back(U8(str.GetView()));
    return texts;
}

// A list that already holds an event, which no reader may lose.
inline CStringArray PrefilledList()
{
    CStringArray arr;
    arr.Add(u"kept");
    return arr;
}

class ReaderTest : public ::testing::Test
{
protected:
    void SetUp() override { OrvelleClearRecordedMessageBoxes(); }
    void TearDown() override { OrvelleClearRecordedMessageBoxes(); }

    // Exactly one message box was shown since the last check, with the application's name as its caption,
    // the exclamation icon and OK; returns its text and clears the recorder.
    std::string TakeMessage(const std::string& strCase)
    {
        std::vector<ORVELLE_MESSAGE_BOX_RECORD> boxes = OrvelleGetRecordedMessageBoxes();
        OrvelleClearRecordedMessageBoxes();
        EXPECT_EQ(boxes.size(), 1u) << strCase;
        if (boxes.empty())
            return std::string();
        EXPECT_EQ(boxes[0].strCaption, std::u16string(AfxGetAppName())) << strCase;
        EXPECT_EQ(boxes[0].nType, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION)) << strCase;
        return U8(boxes[0].strText);
    }

    void ExpectNoMessage(const std::string& strCase)
    {
        std::vector<ORVELLE_MESSAGE_BOX_RECORD> boxes = OrvelleGetRecordedMessageBoxes();
        EXPECT_TRUE(boxes.empty()) << strCase << ": " << (boxes.empty() ? "" : U8(boxes[0].strText));
        OrvelleClearRecordedMessageBoxes();
    }
};
