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
