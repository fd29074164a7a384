// IDs of the property sheet classes' test pages.
#pragma once

#define IDD_AFX_TEXT_PAGE 301
#define IDD_AFX_NUMBER_PAGE 302
#define IDD_AFX_BROKEN_PAGE 303

#define IDC_PAGE_TEXT 3001
#define IDC_PAGE_NUMBER 3002
#define IDC_PAGE_OPTION 3003
