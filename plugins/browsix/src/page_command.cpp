// "Перевести страницу": the page the browser shows is fetched again, translated and written as a
// local page, which the browser then opens.
#include "page_command.h"

#include "browserwin/browser_window.h"
#include "browsix.h"
#include "common/engine_client.h"
#include "common/starters.h"
#include "page/page_fetch.h"
#include "page/page_record.h"
#include "pagetrans/page_translation.h"

namespace {

// Language code of Russian in a direction's id (its low 16 bits are the source language).
constexpr DWORD kRussian = 2;

bool RussianSource() { return (g_engine.GetDirID(g_engine.GetCurrentDirection()) & 0xFFFF) == kRussian; }

bool IsHttpAddress(const CString& address) {
    CString scheme = address.Left(7);
    scheme.MakeLower();
    return scheme == L"http://";
}

// The wait window's Cancel ends the fetch too: the window goes away when the user cancels, and a
// watcher sets the fetch's cancel event then.
class CancelWatch {
public:
    explicit CancelWatch(HWND waitWindow)
        : m_window(waitWindow), m_cancel(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          m_stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        if (m_window && m_cancel && m_stop) m_thread = CreateThread(nullptr, 0, &Watch, this, 0, nullptr);
    }
    ~CancelWatch() {
        if (m_thread) {
            SetEvent(m_stop);
            WaitForSingleObject(m_thread, INFINITE);
            CloseHandle(m_thread);
        }
        if (m_cancel) CloseHandle(m_cancel);
        if (m_stop) CloseHandle(m_stop);
    }
    CancelWatch(const CancelWatch&) = delete;
    CancelWatch& operator=(const CancelWatch&) = delete;
    HANDLE Event() const { return m_thread ? m_cancel : nullptr; }

private:
    static DWORD WINAPI Watch(void* self) {
        auto* watch = static_cast<CancelWatch*>(self);
        while (WaitForSingleObject(watch->m_stop, 100) == WAIT_TIMEOUT) {
            if (!IsWindow(watch->m_window) || !IsWindowVisible(watch->m_window)) {
                SetEvent(watch->m_cancel);
                break;
            }
        }
        return 0;
    }
    HWND m_window;
    HANDLE m_cancel, m_stop, m_thread = nullptr;
};

}  // namespace

PageOutcome TranslatePage(const PageSource& source, const CString& address, CString* path) {
    PageRecord page(DecodePageSource(source, RussianSource()));
    page.charset = L"UTF-8";
    bool failed = false;
    PageTranslator translate = [&failed](const CString& text, int mode) {
        if (text.IsEmpty() || failed) return text;
        CString result;
        if (g_engine.TranslateTextCurrent(text, result, mode)) return result;
        failed = true;
        return text;
    };
    // Relative links and pictures of a page read over http still lead to its server.
    TranslateHtml(&page, translate, IsHttpAddress(address) ? address : CString());
    if (failed) return PageOutcome::TranslationFailed;
    *path = TranslatedPagePath(address);
    if (!WriteTranslatedPage(*path, BuildTranslatedDocument(page))) return PageOutcome::WriteFailed;
    return PageOutcome::Written;
}

PageOutcome TranslateShownPage(const HostFindRecord& record, CWaitMessageClient& wait, CString* message) {
    CString address = GetAddressText(&record);
    wait.WaitMessage(&g_engine, TRUE);
    PageSource source;
    FetchResult fetched;
    {
        CancelWatch watch(wait.m_hWnd);
        FetchLimits limits;
        limits.cancelEvent = watch.Event();
        fetched = FetchPage(address, &source, limits);
    }
    if (!fetched.Succeeded()) {
        wait.Close();
        if (fetched.failure == FetchFailure::Cancelled) return PageOutcome::Cancelled;
        *message = FetchFailureMessage(fetched);
        return PageOutcome::FetchFailed;
    }
    CString path;
    PageOutcome outcome = TranslatePage(source, address, &path);
    if (outcome == PageOutcome::Written) {
        // The browser goes to the translated page the way a tap on Go takes it there.
        SetAddressText(&record, L"file://" + path);
        if (HWND go = GetGoButton(&record)) {
            SendMessageW(go, BM_SETSTATE, 1, 0);
            SendMessageW(go, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            SendMessageW(go, WM_LBUTTONUP, MK_LBUTTON, 0);
        }
    }
    wait.Close();
    return outcome;
}
