// String resources of the browser's document-menu extension.
#pragma once
#define IDS_SETTINGS_ITEM 1
#define IDS_NO_SELECTION 2
#define IDS_CAPTION 3
#define IDS_WAIT_TEXT 4
#define IDS_TRANSLATE_ITEM 37009
#define IDS_APP_TITLE 57344
