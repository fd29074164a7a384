#include "tests/ui/TableListTestSupport.h"

std::string SelectedEntry(HWND hCombo)
{
    const int nSelected = static_cast<int>(::SendMessageW(hCombo, CB_GETCURSEL, 0, 0));
    if (nSelected < 0)
        return "";
    return Entries(hCombo).at(static_cast<std::size_t>(nSelected));
}

CTableBox CTableListTest::OpenOnAccess(const std::string& strPath, LPCWSTR pszStored,
                                       std::function<void(HWND)> steps, int nMessages)
{
    CQuorvaneExtension calendar;
    calendar.m_nDataSource = SOURCE_ACCESS;
    calendar.m_strFileName = CString::FromUtf8(strPath);
    calendar.m_strAccessTable = pszStored;
    // The list is filled as the page opens, before the sheet waits: its message boxes come first.
    for (int i = 0; i < nMessages; ++i)
        WhenModal([](HWND) { OrvelleTestKey(VK_RETURN); });
    CTableBox box;
    RunSheet(calendar,
             [&](HWND hSheet)
             {
                 if (steps)
                     steps(hSheet);
                 HWND hTable = Control(hSheet, IDC_TABLE);
                 box.entries = Entries(hTable);
                 box.strSelected = SelectedEntry(hTable);
                 Click(hSheet, IDOK);
             });
    for (const ORVELLE_MESSAGE_BOX_RECORD& record : OrvelleGetRecordedMessageBoxes())
    {
        box.messages.push_back(U8(reinterpret_cast<LPCWSTR>(record.strText.c_str())));
        box.messageTypes.push_back(record.nType);
    }
    OrvelleClearRecordedMessageBoxes();
    box.strStored = U8(calendar.m_strAccessTable);
    box.strFileName = U8(calendar.m_strFileName);
    return box;
}
