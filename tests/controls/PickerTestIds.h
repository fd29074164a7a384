// IDs of the colour picker tests' resources, shared by the dialog script and the tests.
#pragma once

#define IDD_PICKER_TEST 701

#define IDC_EVENT_COLOR 7101
#define IDC_TEXT_COLOR 7102
