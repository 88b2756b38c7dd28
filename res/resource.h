// Resource ids shared by the resource script and the code. Kept to plain #defines of
// decimal or hexadecimal numbers, since the resource compiler and the Qt backend's script
// reader both read this file.
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_KALVINTY_DIALOG 102
#define IDR_MAINFRAME 128
#define IDM_ABOUTBOX 0x0010

// What assistive technologies announce for the main dialog's fields and chart.
#define IDS_NAME_BIRTH_DAY 200
#define IDS_NAME_BIRTH_MONTH 201
#define IDS_NAME_BIRTH_YEAR 202
#define IDS_NAME_HOUR 203
#define IDS_NAME_DAY 204
#define IDS_NAME_MONTH 205
#define IDS_NAME_YEAR 206
#define IDS_NAME_LIFE_DAYS 207
#define IDS_NAME_NAME 208
#define IDS_NAME_CHART 209
#define IDS_CHART_EMPTY 210
#define IDS_CHART_SHOWN 211

// What the end of a run says when the birth data could not be saved, by the cause.
#define IDS_SAVE_NO_SPACE 212
#define IDS_SAVE_IN_USE 213
#define IDS_SAVE_ERROR 214

// What "Wydrukuj" says when the printer did not take the printout.
#define IDS_PRINT_NOT_STARTED 215
#define IDS_PRINT_NOT_PRINTED 216

#define IDC_BIRTH_DAY 1000
#define IDC_BIRTH_MONTH 1001
#define IDC_BIRTH_YEAR 1002
#define IDC_DAY 1003
#define IDC_MONTH 1004
#define IDC_YEAR 1005
#define IDC_HOUR 1006
#define IDC_LIFE_DAYS 1008
#define IDC_COMPUTE 1009
#define IDC_PRINT 1010
#define IDC_ABOUT 1011
#define IDC_CHART 1012
#define IDC_NAME 1013
