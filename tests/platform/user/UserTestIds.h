// IDs of the window layer's test resources, shared by the dialog scripts and the tests.
#pragma once

#define IDD_EVERY_CONTROL 101

#define IDC_NAME 1001
#define IDC_KIND 1002
#define IDC_NOTES 1003
#define IDC_BOLD 1004
#define IDC_ITALIC 1005
#define IDC_LEFT 1006
#define IDC_RIGHT 1007
#define IDC_SCROLL 1008
#define IDC_GRIP 1009
#define IDC_TREE 1010

#define IDD_KEYS 110
#define IDD_NO_DEFAULT 111
#define IDD_UNKNOWN_CLASS 112
#define IDD_PAGE 113
#define IDD_CENTERED 114

#define IDC_MIDDLE 1011
#define IDC_EXTRA 1012
#define IDC_APPLY 1013
#define IDC_PAGE_EDIT 1014
#define IDC_PAGE_CHECK 1015

#define IDD_LISTS 115
#define IDC_LIST 1016
