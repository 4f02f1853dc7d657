// The main of every test program: plain line ends on the console (ctest reads the test list),
// written as they come, and the modal-window watcher running before the first test.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "testsupport/modal_responder.h"

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Each line reaches the runner as it is written: the runner reads a pipe, into which the C
    // runtime would otherwise write only when its buffer is full or the program ends, so that a
    // program that hangs or is ended for its time would show nothing of how far it got.
    setvbuf(stdout, nullptr, _IONBF, 0);
    testing::InitGoogleTest(&argc, argv);
    // The rich-edit library is loaded before the watcher thread runs: under Wine its start-up
    // (under the loader lock) and the watcher's window enumeration can deadlock otherwise.
    LoadLibraryW(L"msftedit.dll");
    testsupport::StartModalWatcher();
    int result = RUN_ALL_TESTS();
    testsupport::StopModalWatcher();
    return result;
}
