/*
 * Numbers the plug-in's strings and its menu commands; the tests write the command ids 154 to 158
 * as plain numbers, so a renumbering here has to be carried over to them.
 */
#pragma once
#include "commands/plugin_icons.h"

#define IDS_TRANSLATE 5103
#define IDS_TRANSLATE_PAGE 5104
#define IDS_SETTINGS 5105
#define IDS_ABOUT 5106
#define IDS_BOX_CAPTION 5108
#define IDS_SELECT_TEXT 5109
#define IDS_NO_SELECTION 5110
#define IDS_NO_SETTINGS 5112
#define IDS_NO_ABOUT 5113
#define IDS_TRANSLATION 5115
#define IDS_WAIT_TEXT 5116
#define IDS_NO_PAGE 5117
#define IDS_WRITE_FAILED 5118
#define IDS_HELP 5119
#define IDS_NO_HELP 5120
#define IDS_TRANSLATE_FAILED 5121

// The commands of the plug-in's menus.
#define ID_TRANSLATE 154
#define ID_TRANSLATE_PAGE 155
#define ID_SETTINGS 156
#define ID_ABOUT 157
#define ID_HELP 158
