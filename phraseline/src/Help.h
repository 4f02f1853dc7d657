// The program's help: the dialog translator's topic in the help viewer, or a message saying
// that help is not installed. Every dialog of the program shows help through it.
#pragma once

void ShowDialogHelp();
