// corneret.exe: the resident tray translator.
#include "tray_translator.h"

// The command line comes without the program's name.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    return RunTrayTranslator(instance, commandLine);
}
