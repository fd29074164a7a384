/*
 * Hosts two colour pickers in a dialog and keeps a record of what they send. The message map leads
 * the five CPM_ messages to one handler and each button's click to its own; all three append to
 * m_received, so one list holds the order of arrival across both pickers. DoDataExchange attaches
 * the controls and then exchanges their colours. Describe and PrintTo turn the record into text.
 */
#include "tests/controls/PickerTestDialog.h"

#include <sstream>

namespace
{
// 0 is the mark the click handlers store for BN_CLICKED; a message outside the list gives "?".
const char* NameOf(UINT nMessage)
{
    switch (nMessage)
    {
        case CPM_PREVIEW: return "CPM_PREVIEW";
        case CPM_DROPDOWN: return "CPM_DROPDOWN";
        case CPM_CLOSEUP: return "CPM_CLOSEUP";
        case CPM_ACCEPT: return "CPM_ACCEPT";
        case CPM_CANCEL: return "CPM_CANCEL";
        case 0: return "BN_CLICKED";
    }
    return "?";
}
} // namespace

// The stream is set back to decimal after wParam, so lParam, and whatever the caller prints next,
// does not come out in hexadecimal.
void PrintTo(const SPickerMessage& message, std::ostream* pOut)
{
    *pOut << NameOf(message.nMessage) << " 0x" << std::hex << message.wParam << std::dec << " "
          << message.lParam;
}

std::string Describe(const std::vector<SPickerMessage>& messages)
{
    std::ostringstream out;
    for (const SPickerMessage& message : messages)
    {
        out << "\n  ";
        PrintTo(message, &out);
    }
    return out.str();
}

BEGIN_MESSAGE_MAP(CPickerTestDialog, CDialog)
ON_MESSAGE(CPM_PREVIEW, OnPickerMessage)
ON_MESSAGE(CPM_DROPDOWN, OnPickerMessage)
ON_MESSAGE(CPM_CLOSEUP, OnPickerMessage)
ON_MESSAGE(CPM_ACCEPT, OnPickerMessage)
ON_MESSAGE(CPM_CANCEL, OnPickerMessage)
ON_BN_CLICKED(IDC_EVENT_COLOR, OnEventClicked)
ON_BN_CLICKED(IDC_TEXT_COLOR, OnTextClicked)
END_MESSAGE_MAP()

CPickerTestDialog::CPickerTestDialog(CWnd* pParent)
    : CDialog(IDD_PICKER_TEST, pParent), m_crEvent(RGB(0xC0, 0xC0, 0xC0)), m_crText(RGB(0x19, 0x19, 0x70))
{
}

void CPickerTestDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EVENT_COLOR, m_btnEvent);
    DDX_Control(pDX, IDC_TEXT_COLOR, m_btnText);
    DDX_PickerColor(pDX, IDC_EVENT_COLOR, m_crEvent);
    DDX_PickerColor(pDX, IDC_TEXT_COLOR, m_crText);
}

LRESULT CPickerTestDialog::OnPickerMessage(WPARAM wParam, LPARAM lParam)
{
    // Five messages share this handler and its parameters do not tell which one came, so the
    // number is taken from the message being dispatched.
    m_received.push_back({GetCurrentMessage()->message, wParam, lParam});
    return 0;
}

void CPickerTestDialog::OnEventClicked()
{
    // The control's ID goes into lParam to tell the two buttons' clicks apart: this one prints as
    // "BN_CLICKED 0x0 7101".
    m_received.push_back({0, 0, IDC_EVENT_COLOR});
}

void CPickerTestDialog::OnTextClicked()
{
    m_received.push_back({0, 0, IDC_TEXT_COLOR});
}
