// The control IDs of the common dialogs, as Windows numbers them, for programs and tests that find the
// controls with GetDlgItem.
#pragma once

// File dialogs.
#define stc2 0x0441  // "Files of type:"
#define stc3 0x0442  // "File name:"
#define stc4 0x0443  // "Look in:"
#define lst1 0x0460  // the files
#define cmb1 0x0470  // the filters
#define cmb2 0x0471  // the folder
#define cmb13 0x047c // the file name box
#define edt1 0x0480

// The colour dialog.
#define COLOR_HUE 703
#define COLOR_SAT 704
#define COLOR_LUM 705
#define COLOR_RED 706
#define COLOR_GREEN 707
#define COLOR_BLUE 708
#define COLOR_CURRENT 709
#define COLOR_ADD 712
#define COLOR_MIX 719
