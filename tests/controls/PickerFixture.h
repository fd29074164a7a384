// A modeless dialog with two colour pickers, and the steps of a person using them: opening a picker's
// palette, pointing at its items, and the messages its parent got.
#pragma once

#include "controls/ColorPopup.h"
#include "core/QuorvaneNamedColors.h"
#include "tests/controls/PickerTestDialog.h"
#include "tests/controls/PickerTestSupport.h"

#include <memory>
#include <string>
#include <vector>

class CPickerDialogTest : public CPickerTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The dialog, made (and shown) by the first test step that needs it, so that a test can choose the
    // visual-styles setting first.
    CPickerTestDialog& Dialog();
    // Clicks the picker; the palette it opened, or nullptr.
    CColorPopup* Open(CColorPicker& picker);
    // The palette that is open (it holds the capture), or nullptr.
    static CColorPopup* Palette();
    // The centre of an item, in the palette's client coordinates.
    static CPoint CenterOf(const CColorPopup& palette, int nItem);
    // The messages the dialog got since the last Open.
    const std::vector<SPickerMessage>& Received() { return Dialog().m_received; }

    std::unique_ptr<CPickerTestDialog> m_pDialog;
};

// What the picker's parent gets, with the picker's ID.
SPickerMessage Sent(UINT nMessage, COLORREF crColor, int nId = IDC_TEXT_COLOR);
COLORREF ColorOf(int nCell);
