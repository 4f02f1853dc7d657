#include "testsupport/modal_responder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

namespace testsupport {

using namespace uiauto;

namespace {

struct Watcher {
    std::mutex lock;
    std::deque<ModalResponder::Action> answers;
    std::vector<DialogSnapshot> seen;
    std::set<HWND> handled;
    std::atomic<int> allowUnanswered{0};
    std::atomic<bool> started{false};
    std::atomic<bool> stopping{false};
    std::thread thread;
};

Watcher& W() {
    static Watcher* w = new Watcher;  // never destroyed: the watcher thread may outlive statics
    return *w;
}

bool IsOurDialog(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != GetCurrentProcessId() || !IsWindowVisible(hwnd)) return false;
    return WindowClass(hwnd) == L"#32770";
}

void Dismiss(const DialogSnapshot& snap) {
    int id = snap.HasButton(IDCANCEL) ? IDCANCEL
           : snap.HasButton(IDNO)     ? IDNO
           : snap.HasButton(IDOK)     ? IDOK
           : !snap.buttons.empty()    ? snap.buttons.front().id
                                      : IDCANCEL;
    PressButton(snap.hwnd, id);
}

void Poll() {
    Watcher& w = W();
    std::vector<HWND> found;
    EnumWindows([](HWND hwnd, LPARAM out) -> BOOL {
        if (IsOurDialog(hwnd)) reinterpret_cast<std::vector<HWND>*>(out)->push_back(hwnd);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&found));

    std::unique_lock<std::mutex> guard(w.lock);
    for (auto it = w.handled.begin(); it != w.handled.end();)
        it = IsWindow(*it) ? std::next(it) : w.handled.erase(it);
    // EnumWindows lists the top of the z-order first; answer the newest window first only when
    // it is the enabled one (a disabled dialog is waiting for the window above it).
    for (HWND hwnd : found) {
        if (w.handled.count(hwnd) || !IsWindowEnabled(hwnd)) continue;
        // Reading the window sends it messages, which its thread answers only while it is not
        // waiting for this lock itself (a test making a responder): read without the lock.
        guard.unlock();
        DialogSnapshot snap = ReadDialog(hwnd);
        guard.lock();
        // A window that went away (or was hidden) while it was read is none to answer: what was
        // read of it may be empty.
        if (w.handled.count(hwnd) || !IsOurDialog(hwnd)) continue;
        if (!w.answers.empty()) {
            ModalResponder::Action action = std::move(w.answers.front());
            w.answers.pop_front();
            w.handled.insert(hwnd);
            w.seen.push_back(snap);
            guard.unlock();
            action(snap);
            return;
        }
        if (w.allowUnanswered > 0) continue;
        w.handled.insert(hwnd);
        guard.unlock();
        ADD_FAILURE() << "unexpected window: " << Narrow(snap.Describe());
        Dismiss(snap);
        return;
    }
}

}  // namespace

void StartModalWatcher() {
    if (W().started.exchange(true)) return;
    W().thread = std::thread([] {
        while (!W().stopping) {
            Poll();
            Sleep(25);
        }
    });
}

void StopModalWatcher() {
    if (!W().started) return;
    W().stopping = true;
    if (W().thread.joinable()) W().thread.join();
}

ModalResponder::ModalResponder() {
    StartModalWatcher();
    std::lock_guard<std::mutex> guard(W().lock);
    W().answers.clear();
    W().seen.clear();
}

ModalResponder::~ModalResponder() {
    std::lock_guard<std::mutex> guard(W().lock);
    if (!W().answers.empty())
        ADD_FAILURE() << W().answers.size() << " expected window(s) never appeared";
    W().answers.clear();
}

void ModalResponder::Press(int buttonId) {
    Then([buttonId](const DialogSnapshot& snap) { PressButton(snap.hwnd, buttonId); });
}

void ModalResponder::Then(Action action) {
    std::lock_guard<std::mutex> guard(W().lock);
    W().answers.push_back(std::move(action));
}

std::vector<DialogSnapshot> ModalResponder::Seen() const {
    std::lock_guard<std::mutex> guard(W().lock);
    return W().seen;
}

bool ModalResponder::WaitSeen(size_t count, DWORD timeoutMs) const {
    DWORD start = GetTickCount();
    while (Seen().size() < count) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(10);
    }
    return true;
}

AllowUnansweredDialogs::AllowUnansweredDialogs() { ++W().allowUnanswered; }
AllowUnansweredDialogs::~AllowUnansweredDialogs() { --W().allowUnanswered; }

}  // namespace testsupport
