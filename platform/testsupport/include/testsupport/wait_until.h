// Waiting in a test for what another process or thread does: the condition is asked every 50 ms.
#pragma once
#include <windows.h>

#include <functional>

#include "uiauto/ui_driver.h"

namespace testsupport {

// True as soon as `done` holds; false when it still does not after `timeoutMs`.
inline bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = uiauto::kWaitMs) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(50))
        if (done()) return true;
    return done();
}

}  // namespace testsupport
