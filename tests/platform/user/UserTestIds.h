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

// The standard controls' dialog: a control of every kind, for their tests and their picture.
#define IDD_CONTROLS 120
#define IDC_C_NAME 1100
#define IDC_C_PASSWORD 1101
#define IDC_C_COUNT 1102
#define IDC_C_DATE 1103
#define IDC_C_READONLY 1104
#define IDC_C_BOLD 1105
#define IDC_C_ITALIC 1106
#define IDC_C_LEFT 1107
#define IDC_C_CENTER 1108
#define IDC_C_RIGHT 1109
#define IDC_C_SIMPLE 1110
#define IDC_C_TARGET 1111
#define IDC_C_SIZE 1112
#define IDC_C_EVENTS 1113
#define IDC_C_COLOR 1114
#define IDC_C_GRIP 1115
#define IDC_C_LABEL 1116
