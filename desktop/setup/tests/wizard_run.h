// Driving the wizard of the made-up device (wizard_fixture.h) as a user does, from a thread of
// the test while the sheet runs modally on the test's own.
#pragma once
#include <testsupport/modal_responder.h>
#include <uiauto/ui_driver.h>

#include <atomic>
#include <thread>

#include "wizard_fixture.h"

inline HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

inline bool WaitForPage(HWND sheet, const CWnd& page) {
    for (int i = 0; i < 100; ++i) {
        if (page.m_hWnd && CurrentPage(sheet) == page.m_hWnd) return true;
        Sleep(50);
    }
    return false;
}

inline void Press(HWND sheet, int button) { PostMessageW(sheet, PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0); }

// What the page answers to Next, asked the way the sheet asks it (the sheet does not move).
inline LRESULT AskNext(HWND sheet, const CWnd& page) {
    NMHDR next{sheet, 0, static_cast<UINT>(PSN_WIZNEXT)};
    return SendMessageW(page.m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&next));
}

// Waits (up to 5 s) until what a posted click or choice does can be seen.
template <typename Seen>
bool WaitUntil(Seen seen) {
    for (int i = 0; i < 100; ++i) {
        if (seen()) return true;
        Sleep(50);
    }
    return false;
}

// A run of the wizard: the sheet is the first window the responder answers (it only notes it);
// the message boxes come after, in the order the test queues them.
struct WizardRun {
    WizardRun() {
        responder.Then([this](const uiauto::DialogSnapshot& d) { shown = d.hwnd; });
    }
    // Runs the wizard while `drive` works it from another thread.
    template <typename Steps>
    INT_PTR Drive(CWizardWithoutDevice& wizard, Steps drive) {
        std::thread driver([&] {
            for (int i = 0; i < 200 && !shown; ++i) Sleep(50);
            if (shown) drive(static_cast<HWND>(shown));
        });
        INT_PTR result = wizard.DoModal();
        driver.join();
        return result;
    }

    testsupport::ModalResponder responder;
    std::atomic<HWND> shown{nullptr};
};
