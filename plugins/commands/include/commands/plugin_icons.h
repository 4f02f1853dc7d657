// The host plug-ins' button icons (plugin_icons.rc): normal and pressed, for the normal and the
// high-resolution screen.
#pragma once
#define IDI_BUTTON 142
#define IDI_BUTTON_PRESSED 143
#define IDI_BUTTON_PRESSED_HIGH 144
#define IDI_BUTTON_HIGH 145
