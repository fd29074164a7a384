// IDs of the property sheet's test resources, shared by the page scripts, the tests and the pictures.
#pragma once

#define IDD_PS_NAME_PAGE 201
#define IDD_PS_STYLE_PAGE 202
#define IDD_PS_BAD_PAGE 203

#define IDC_PS_NAME 2001
#define IDC_PS_ENABLED 2002
#define IDC_PS_COUNT 2003
#define IDC_PS_RESET 2004
#define IDC_PS_NOTE 2005
#define IDC_PS_LINE 2006
