// Numbers of the page picker's resources, as the module's resource table names them and its dialog script
// uses them.
#pragma once

#define IDD_SELECT_PAGE 32667
#define IDC_SITE_TREE 1006

// The tree's item icons.
#define IDI_WEB_SITE 31155
#define IDI_PAGE 31154
#define IDI_FOLDER 131

// The size grip a resizable dialog adds.
#define IDC_SIZE_GRIP 59393
