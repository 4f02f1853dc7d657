// Prints the rich-ink control's time and memory for reading large Rich Text documents as the file
// translator reads them (a hidden control without wrapping): one paragraph of 20 KB and of 100 KB,
// and a binary run of 100 KB; and, for comparison, the 20 KB paragraph in a narrow control that
// wraps (its cost grows with the square of the paragraph: 100 KB takes minutes); then the file
// translator's steps for 10 KB and 100 KB in short paragraphs (read, text out, text in, write).
//   richink_stream
#include <windows.h>
#include <richedit.h>
#include <psapi.h>

#include <cstdio>
#include <string>

#include "richink/richink.h"

namespace {

struct Source {
    const std::string* bytes;
    size_t at = 0;
};

DWORD CALLBACK Read(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* done) {
    auto* source = reinterpret_cast<Source*>(cookie);
    size_t n = std::min(source->bytes->size() - source->at, static_cast<size_t>(wanted));
    memcpy(buffer, source->bytes->data() + source->at, n);
    source->at += n;
    *done = static_cast<LONG>(n);
    return 0;
}

DWORD CALLBACK Write(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), count);
    *done = count;
    return 0;
}

double Milliseconds(const LARGE_INTEGER& start) {
    LARGE_INTEGER end, frequency;
    QueryPerformanceCounter(&end);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * (end.QuadPart - start.QuadPart) / frequency.QuadPart;
}

// A Rich Text document of about `size` bytes in paragraphs of about 50 characters.
std::string Paragraphs(size_t size) {
    std::string body;
    for (int n = 0; body.size() < size; ++n) body += "the quick brown fox " + std::to_string(n) + " jumps over the lazy dog\\par\r\n";
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\r\n" + body + "}\r\n";
}

HWND Control(HMODULE library) {
    HWND ink = CreateWindowExW(0, richink::kInkClass, nullptr, WS_VISIBLE, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                               library, nullptr);
    SendMessageW(ink, EM_SETTARGETDEVICE, 0, 1);
    return ink;
}

// The file translator's steps in the control, as it takes them for a Rich Text document: read
// the document into one control and take its text, put the translation (here the same text)
// into a control of its own and write Rich Text.
void RoundTrip(HMODULE library, const char* name, const std::string& document) {
    HWND ink = Control(library);
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    Source source{&document};
    EDITSTREAM in{reinterpret_cast<DWORD_PTR>(&source), 0, Read};
    SendMessageW(ink, EM_STREAMIN, richink::kInkStreamDocument, reinterpret_cast<LPARAM>(&in));
    double read = Milliseconds(start);
    QueryPerformanceCounter(&start);
    std::wstring text(SendMessageW(ink, WM_GETTEXTLENGTH, 0, 0) + 1, L'\0');
    text.resize(SendMessageW(ink, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
    double get = Milliseconds(start);
    DestroyWindow(ink);
    ink = Control(library);
    QueryPerformanceCounter(&start);
    SendMessageW(GetWindow(ink, GW_CHILD), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    double set = Milliseconds(start);
    QueryPerformanceCounter(&start);
    std::string written;
    EDITSTREAM out{reinterpret_cast<DWORD_PTR>(&written), 0, Write};
    SendMessageW(ink, EM_STREAMOUT, richink::kInkStreamDocument, reinterpret_cast<LPARAM>(&out));
    double write = Milliseconds(start);
    printf("%-24s read %6.0f ms  text out %5.0f ms  text in %6.0f ms  write %6.0f ms  (%zu characters)\n", name, read, get,
           set, write, text.size());
    fflush(stdout);
    DestroyWindow(ink);
}

std::string Paragraph(size_t size) {
    std::string text;
    while (text.size() < size) text += "the quick brown fox jumps over the lazy dog ";
    return "{\\rtf1 " + text + "}";
}

}  // namespace

int wmain() {
    HMODULE library = LoadLibraryW(richink::kLibraryName);
    auto init = library ? reinterpret_cast<richink::PFNINITINKX>(
                              reinterpret_cast<void*>(GetProcAddress(library, richink::kInitInkXName)))
                        : nullptr;
    if (!init || !init()) {
        fprintf(stderr, "richink_stream: the control is not installed\n");
        return 1;
    }
    const struct {
        const char* name;
        std::string document;
    } documents[] = {
        {"one paragraph, 20 KB", Paragraph(20000)},
        {"one paragraph, 100 KB", Paragraph(100000)},
        {"binary run, 100 KB", "{\\rtf1 a\\bin100000 " + std::string(100000, 'x') + " b}"},
    };
    for (bool wrapping : {false, true}) {
        for (const auto& d : documents) {
            if (wrapping && &d != &documents[0]) break;
            HWND ink = CreateWindowExW(0, richink::kInkClass, nullptr, WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr,
                                       library, nullptr);
            if (!wrapping) SendMessageW(ink, EM_SETTARGETDEVICE, 0, 1);
            Source source{&d.document};
            EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, Read};
            LARGE_INTEGER frequency, start, end;
            QueryPerformanceFrequency(&frequency);
            QueryPerformanceCounter(&start);
            SendMessageW(ink, EM_STREAMIN, richink::kInkStreamDocument, reinterpret_cast<LPARAM>(&stream));
            QueryPerformanceCounter(&end);
            PROCESS_MEMORY_COUNTERS memory{};
            GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
            printf("%-24s %-12s %8.0f ms  peak %5zu MB  error %lu\n", d.name, wrapping ? "wrapping" : "no wrapping",
                   1000.0 * (end.QuadPart - start.QuadPart) / frequency.QuadPart, memory.PeakWorkingSetSize >> 20,
                   stream.dwError);
            fflush(stdout);
            DestroyWindow(ink);
        }
    }
    RoundTrip(library, "round trip, 10 KB", Paragraphs(10000));
    RoundTrip(library, "round trip, 100 KB", Paragraphs(100000));
    return 0;
}
