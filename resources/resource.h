// Identifiers of every resource and control of the program.
#pragma once

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Icon
#define IDR_MAINFRAME 128

// Dialog templates
#define IDD_ABOUTBOX 100
#define IDD_INSTALLUTILITY_DIALOG 102
#define IDD_INSTALL_SYSTEM 132
#define IDD_UPDATE_SYSTEM 133
#define IDD_UTILITIES 135
#define IDD_INSTALL_APPS 136

// Strings
#define IDS_ABOUTBOX 101
#define IDS_NFS_NOT_RUNNING 102
#define IDS_OPEN_CONFIGURATION_FOLDER 103

// System menu commands of the main window (multiples of 16, as system-menu
// commands must be): the About box, and the configuration folder in use
#define IDM_ABOUTBOX 0x0010
#define IDM_OPEN_CONFIGURATION_FOLDER 0x0020

// Main window (102)
#define IDC_INSTALL_SYSTEM 1000
#define IDC_UPDATE_SYSTEM 1001
#define IDC_UTILITIES 1002
#define IDC_INSTALL_DIR 1007
#define IDC_BROWSE 1008
#define IDC_EXAMPLE_LABEL 1067
#define IDC_INSTALL_APPS 1068

// About box (100)
#define IDC_VERSION_TEXT 1059

// Install System Software (132)
#define IDC_CALL_LETTERS 1003
#define IDC_SYSTEM_TYPE 1004
#define IDC_RUN_INSTALL 1061
#define IDC_INSTALL_DONE 1065

// Update System Software (133)
#define IDC_UPDATE_FILTER 1058
#define IDC_UPDATE_SYSTEM_LIST 1009
#define IDC_UPDATE_DONE 1066

// Install Application Programs (136)
#define IDC_PACKAGE_LIST 1069
#define IDC_BATCH_LIST 1070

// Utilities (135)
#define IDC_FILTER 1055
#define IDC_SYSTEM_LIST 1021
#define IDC_GROUP_UTILITIES 1022
#define IDC_VERSION_LIST 1023
#define IDC_EXECUTE 1024
#define IDC_STATUS 1053
#define IDC_VERSION_LABEL 1054
#define IDC_UTILITIES_DONE 1057
#define IDC_MESSAGES 1060
// Operation buttons
#define IDC_NET_VERIFICATION 1025
#define IDC_BURN_SOFTWARE 1026
#define IDC_BURN_FIRMWARE 1027
#define IDC_BURN_SET 1028
#define IDC_BURN_ENCODING 1029
#define IDC_GET_ENCODING 1030
#define IDC_BURN_LOGOS 1031
#define IDC_GET_SYSTEM_INFO 1032
#define IDC_GET_VERSION 1033
#define IDC_GET_REVISION 1034
#define IDC_NFS_MOUNT 1035
#define IDC_TELNET_CONNECTION 1036
#define IDC_ROUTER_SAVE 1037
#define IDC_ROUTER_LOAD 1038
#define IDC_TIELINE_DISPLAY 1039
#define IDC_TIELINE_CLEAR 1040
#define IDC_LOCKS_DISPLAY 1041
#define IDC_LOCKS_CLEAR 1042
#define IDC_BURN_FW_SINGLE 1043
#define IDC_CONFIGURE_SCRIPT_ADDRESSES 1044
#define IDC_CHASSIS_OPERATIONS 1045
#define IDC_SAVE_ENCODING 1062
#define IDC_EDIT_ENCODING 1063
#define IDC_SAVE_SYSTEM_INFO 1064

// Run History (1200-1219): its window, the window's controls, the text of its
// system-menu item, and the item's command (a multiple of 16, as system-menu
// commands must be).
#define IDD_RUN_HISTORY 1200
#define IDC_HISTORY_FILTER 1201
#define IDC_HISTORY_COUNT 1202
#define IDC_HISTORY_LIST 1203
#define IDC_HISTORY_OPEN_FOLDER 1204
#define IDC_HISTORY_DETAILS 1205
#define IDS_RUN_HISTORY 1210
#define IDM_RUN_HISTORY 0x04C0
