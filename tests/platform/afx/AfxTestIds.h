// IDs of the framework tests' resources, shared by the dialog scripts and the tests.
#pragma once

#define IDD_AFX_FIELDS 201
#define IDD_AFX_CHOICE 202

#define IDC_COUNT 2001
#define IDC_TITLE 2002
#define IDC_LATER 2003
#define IDC_FLAG 2004
#define IDC_PRESS 2005
#define IDC_CHOICE 2006
#define IDC_OTHER 2007
