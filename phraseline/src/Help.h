// The program's help: the dialog translator's topic in the help viewer, or a message saying
// that help is not installed. Every dialog of the program shows help through it.
#pragma once
#include <windows.h>

void ShowDialogHelp();

// Shows the help when the message is the user's request for it (WM_HELP) and says so. F1 reaches
// a dialog both through its message loop and as a sent message: the dialogs ask in both places.
bool ShowHelpOnRequest(UINT message);
