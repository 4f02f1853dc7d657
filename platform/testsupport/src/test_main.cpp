// The main of every test program: plain line ends on the console (ctest reads the test list),
// and the modal-window watcher running before the first test.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "testsupport/modal_responder.h"

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    testing::InitGoogleTest(&argc, argv);
    // The rich-edit library is loaded before the watcher thread runs: under Wine its start-up
    // (under the loader lock) and the watcher's window enumeration can deadlock otherwise.
    LoadLibraryW(L"msftedit.dll");
    testsupport::StartModalWatcher();
    int result = RUN_ALL_TESTS();
    testsupport::StopModalWatcher();
    return result;
}
