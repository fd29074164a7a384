// IDs of the font-name and URL history tests' dialogs, shared by their scripts and the tests.
#pragma once

#define IDD_TEST_FONT_FAMILY 301
#define IDD_TEST_FONT_FAMILY_DRAWN 302
#define IDD_TEST_URL 303

#define IDC_TEST_FONT_FAMILY 5043
#define IDC_TEST_URL 5033
