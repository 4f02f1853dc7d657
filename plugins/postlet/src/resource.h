/*
 * Numbers the plug-in's strings and menu commands. ID_TRANSLATE and ID_HELP also bound the command
 * range given in postlet.cpp, so commands between them need no change there.
 */
#pragma once
#include "commands/plugin_icons.h"

#define IDS_TRANSLATE 5103
#define IDS_SETTINGS 5105
#define IDS_ABOUT 5106
#define IDS_WAIT_TEXT 5108
#define IDS_TRANSLATION 5109
#define IDS_BOX_CAPTION 5111
#define IDS_TRANSLATE_FAILED 5112
#define IDS_STORE_FAILED 5113
#define IDS_STORED 5114
#define IDS_NO_SETTINGS 5115
#define IDS_NO_ABOUT 5116
#define IDS_NO_TEXT 5117
#define IDS_HELP 5118
#define IDS_NO_HELP 5119

// The commands of the button's menu.
#define ID_TRANSLATE 1
#define ID_SETTINGS 3
#define ID_ABOUT 4
#define ID_HELP 5
