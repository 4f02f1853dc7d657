// Prints the rich-ink control's time and memory for reading large Rich Text documents as the file
// translator reads them (a hidden control without wrapping): one paragraph of 20 KB and of 100 KB,
// and a binary run of 100 KB; and, for comparison, the 20 KB paragraph in a narrow control that
// wraps (its cost grows with the square of the paragraph: 100 KB takes minutes).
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
    return 0;
}
