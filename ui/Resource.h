// Numbers of the property editor's resources: the General and Style pages and the Event dialog, as the
// module's resource table names them and their dialog scripts use them. A number may stand for controls of
// two templates (5085 is the events list on the General page and a colour button on the Style page).
#pragma once

#define IDD_GENERAL 32749
#define IDD_EVENT 32750
#define IDD_STYLE 32751

// The General page: the data source and its settings.
#define IDC_DATA_SOURCE 5053
#define IDC_FILENAME_LABEL 5058
#define IDC_FILENAME 5032
#define IDC_BROWSE 5054
#define IDC_URL 5033
#define IDC_SEPARATOR_LABEL 5066
#define IDC_SEPARATOR 5065
#define IDC_MYSQL_SERVER_LABEL 5059
#define IDC_MYSQL_SERVER 5044
#define IDC_MYSQL_DATABASE_LABEL 5060
#define IDC_MYSQL_DATABASE 5045
#define IDC_MYSQL_USERNAME_LABEL 5061
#define IDC_MYSQL_USERNAME 5047
#define IDC_MYSQL_PASSWORD_LABEL 5062
#define IDC_MYSQL_PASSWORD 5048
#define IDC_MYSQL_TABLE_LABEL 5063
#define IDC_MYSQL_TABLE 5049
#define IDC_MYSQL_FILTER_LABEL 5070
#define IDC_MYSQL_FILTER 5052
#define IDC_TABLE_LABEL 5068
#define IDC_TABLE 5067
// The inline events list and its buttons.
#define IDC_EVENTS 5085
#define IDC_ADD_EVENT 5086
#define IDC_EDIT_EVENT 5087
#define IDC_DELETE_EVENT 5088
#define IDC_MOVE_UP 5107
#define IDC_MOVE_DOWN 5108
// The calendar's texts and layout.
#define IDC_MONTH_NAMES 5080
#define IDC_DAY_NAMES 5084
#define IDC_NEXT_ICON 5078
#define IDC_PREV_ICON 5079
#define IDC_WEEK_START_LABEL 5064
#define IDC_WEEK_START 289
#define IDC_DISPLAY_MODE 5046

// The Event dialog (its URL box is IDC_URL).
#define IDC_EVENT_DATE 5101
#define IDC_START_TIME 5103
#define IDC_END_DATE 5105
#define IDC_END_TIME 5106
#define IDC_EVENT_NAME 5075
#define IDC_EVENT_COLOR 147
#define IDC_ALPHA 5104
#define IDC_ALPHA_SPIN 5089
#define IDC_LINK_TYPE 5015
#define IDC_LINK_LABEL 205
#define IDC_PAGE_NAME 434
#define IDC_SELECT_PAGE 192
#define IDC_TARGET_LABEL 426
#define IDC_TARGET 150

// The Style page.
#define IDC_FONT_FAMILY 5043
#define IDC_FONT_SIZE 282
#define IDC_BACKGROUND 5083
#define IDC_BORDER_COLOR 304
#define IDC_BORDER_WIDTH 5076
#define IDC_BORDER_WIDTH_SPIN 5077
#define IDC_RADIUS 168
#define IDC_RADIUS_SPIN 1462
#define IDC_PADDING 173
#define IDC_PADDING_SPIN 1467
#define IDC_HEADER_BACKGROUND 5090
#define IDC_HEADER_FONT_SIZE 284
#define IDC_HEADER_TEXT 5093
#define IDC_HEADER_FONT_STYLE 278
#define IDC_DAY_NAMES_COLOR 5088
#define IDC_HEADER_PADDING 172
#define IDC_HEADER_PADDING_SPIN 1466
#define IDC_HOVER_BACKGROUND 5085
#define IDC_BLANK_DAYS 5086
#define IDC_LINE 5087
#define IDC_EVENT_TEXT 5089
#define IDC_DAY_FONT_SIZE 283
#define IDC_DAY_FONT_STYLE 279
#define IDC_TEXT_COLOR 147
#define IDC_TODAY 5096
#define IDC_ANIMATION 286
#define IDC_DURATION 169
#define IDC_DURATION_SPIN 1463
#define IDC_EASING 285
