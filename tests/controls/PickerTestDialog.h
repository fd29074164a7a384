// The tests' dialog with two colour buttons attached and exchanged as the module's dialogs do it, and a
// record of every message the pickers send it.
#pragma once

#include "controls/ColorPicker.h"
#include "tests/controls/PickerTestIds.h"

#include <ostream>
#include <string>
#include <vector>

struct SPickerMessage
{
    UINT nMessage;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const SPickerMessage&) const = default;
};

std::string Describe(const std::vector<SPickerMessage>& messages);
// For the test framework's messages.
void PrintTo(const SPickerMessage& message, std::ostream* pOut);

class CPickerTestDialog : public CDialog
{
public:
    explicit CPickerTestDialog(CWnd* pParent = nullptr);

    CColorPicker m_btnEvent;
    CColorPicker m_btnText;
    COLORREF m_crEvent;
    COLORREF m_crText;

    // CPM_ messages in the order they came, and BN_CLICKED of the pickers as message 0.
    std::vector<SPickerMessage> m_received;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg LRESULT OnPickerMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEventClicked();
    afx_msg void OnTextClicked();
    DECLARE_MESSAGE_MAP()
};
