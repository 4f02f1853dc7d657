// Reading the message the user selected in the mail client: the client opens it in its message
// view, from which the plug-in reads the texts. The client is another program: its windows are
// asked with messages (their texts are not readable otherwise) and closed with WM_CLOSE (another
// program's window cannot be destroyed).
#include "postlet.h"

namespace {

constexpr int kListId = 100;
constexpr int kBodyId = 32909;
constexpr int kMarkerId = 33100;
constexpr int kSubjectId = 33089;
constexpr int kSenderId = 33085;
constexpr int kMaxViewsLooked = 8;
// How long the mail client may take to open or close its view. The plug-in waits only as long as
// it needs to: the view is looked for every few milliseconds.
constexpr DWORD kViewTimeoutMs = 5000;
constexpr DWORD kAnswerTimeoutMs = 5000;

// Waits up to `timeoutMs` for `done`, answering the messages other threads send to this one
// meanwhile (the mail client's windows may send to the plug-in's button, which this thread
// owns).
template <typename Done>
bool WaitAnswering(Done done, DWORD timeoutMs) {
    for (DWORD start = GetTickCount();;) {
        if (done()) return true;
        DWORD waited = GetTickCount() - start;
        if (waited >= timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, waited + 20 < timeoutMs ? 20 : timeoutMs - waited, QS_SENDMESSAGE);
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* result = nullptr) {
    DWORD_PTR answer = 0;
    bool answered =
        SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &answer) != 0;
    if (result) *result = answer;
    return answered;
}

CString ItemText(HWND view, int id) {
    HWND item = GetDlgItem(view, id);
    DWORD_PTR length = 0;
    if (!item || !Send(item, WM_GETTEXTLENGTH, 0, 0, &length)) return CString();
    CString text;
    DWORD_PTR copied = 0;
    Send(item, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.GetBuffer(static_cast<int>(length) + 1)), &copied);
    text.ReleaseBuffer(static_cast<int>(copied));
    return text;
}

void CloseView(HWND view) {
    Send(view, WM_CLOSE, 0, 0);
    WaitAnswering([&] { return !IsWindow(view); }, kViewTimeoutMs);
}

}  // namespace

// From the first "Dialog" window on, the next few top-level windows, in one listing of them: a
// walk that asks for the window after the one just looked at ends early whenever another program
// destroyed that window meanwhile.
HWND FindMessageView() {
    struct Search {
        int looked = -1;  // none looked at before the first "Dialog"
        HWND view = nullptr;
    } search;
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            if (s->looked < 0) {
                wchar_t name[16] = {};
                if (!GetClassNameW(window, name, 16) || lstrcmpiW(name, L"Dialog") != 0) return TRUE;
                s->looked = 0;
            }
            if (GetDlgItem(window, kBodyId) && GetDlgItem(window, kMarkerId)) s->view = window;
            return !s->view && ++s->looked < kMaxViewsLooked;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.view;
}

BOOL ReadOpenMessage(const HostFindRecord* record, CString* body, CString* sender, CString* subject) {
    if (HWND open = FindMessageView()) CloseView(open);
    if (!record || !record->hostWindow) return FALSE;
    UpdateWindow(record->hostWindow);
    HWND list = GetDlgItem(record->hostWindow, kListId);
    if (!list) return FALSE;
    // Enter in the list opens the selected message; nothing opens when none is selected.
    Send(list, WM_KEYDOWN, VK_RETURN, 0);
    HWND view = nullptr;
    if (!WaitAnswering([&] { return (view = FindMessageView()) != nullptr; }, kViewTimeoutMs)) return FALSE;
    ShowWindow(view, SW_HIDE);  // FindMessageView took only a view with its body item
    if (body) *body = ItemText(view, kBodyId);
    if (subject) *subject = ItemText(view, kSubjectId);
    if (sender) *sender = ItemText(view, kSenderId);
    CloseView(view);
    return TRUE;
}
