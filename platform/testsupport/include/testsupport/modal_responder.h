// Answers the modal windows (message boxes, modal dialogs) that code under test shows in this
// process, the way a user would: it reads each window as it appears, records it, and presses the
// button the test named. A window nobody expected fails the running test with its text and is
// dismissed, so a forgotten message box never hangs the test run.
//
//   testsupport::ModalResponder responder;
//   responder.Press(IDYES);                          // the next window: press "Yes"
//   int r = CodeThatAsks();
//   ASSERT_EQ(responder.Seen().size(), 1u);
//   EXPECT_EQ(responder.Seen()[0].text, L"...");
#pragma once
#include <functional>
#include <vector>
#include "uiauto/ui_driver.h"
#include "uiauto/window_reader.h"

namespace testsupport {

class ModalResponder {
public:
    // Runs on the watcher thread with the window's snapshot. It must not wait for the window's
    // own thread (post, never send a click): that thread may be about to show the next window.
    using Action = std::function<void(const uiauto::DialogSnapshot&)>;

    ModalResponder();   // starts with an empty queue of answers
    ~ModalResponder();  // answers still queued fail the test
    ModalResponder(const ModalResponder&) = delete;
    ModalResponder& operator=(const ModalResponder&) = delete;

    void Press(int buttonId);   // answer the next window by pressing this button
    void Then(Action action);   // answer the next window with an action of the test's own

    // Every window answered so far, in the order they appeared.
    std::vector<uiauto::DialogSnapshot> Seen() const;
    // Waits until `count` windows were answered; false on time-out.
    bool WaitSeen(size_t count, DWORD timeoutMs = uiauto::kWaitMs) const;
};

// While alive, dialog windows that nobody answers are left alone instead of being failed and
// dismissed (for tests of modeless dialogs).
class AllowUnansweredDialogs {
public:
    AllowUnansweredDialogs();
    ~AllowUnansweredDialogs();
};

// Started once by the test program's main; watches this process's dialogs until stopped.
void StartModalWatcher();
// Ends the watcher's thread before the program exits (a thread busy in a window call while the
// process ends can get the process killed instead of exiting with its code).
void StopModalWatcher();

}  // namespace testsupport
