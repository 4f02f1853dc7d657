// translate-document DOCUMENT [DIRECTION | --unless-chosen DIRECTION]: translates a document in
// the device with docverter.exe, as a user would, and prints the direction, the program's message
// and the path of the translation. DIRECTION (an index, or a direction's two-letter prefix such as
// "ER") becomes the current direction first; after --unless-chosen only when no direction has been
// chosen yet (the translation settings program stores the user's choice). Without it the direction
// the user chose is used.
#include <cstdio>
#include <string>

#include "DocverterDlg.h"
#include "common/engine_client.h"
#include "drive.h"

namespace {

void Print(const std::wstring& text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(n > 0 ? n - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), n, nullptr, nullptr);
    fputs(utf8.c_str(), stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        Print(L"usage: translate-document DOCUMENT [DIRECTION]");
        return 2;
    }
    std::wstring document = argv[1];
    CEngineClient engine;
    std::wstring wanted = argc > 2 ? argv[2] : L"";
    if (wanted == L"--unless-chosen") wanted = argc > 3 && engine.ReadSetting(L"pverdo", L"direction").IsEmpty() ? argv[3] : L"";
    int direction = engine.GetCurrentDirection();
    if (!wanted.empty()) {
        direction = docverterdrive::FindDirection(engine, wanted);
        if (direction < 0) {
            Print(L"translate-document: no installed direction \"" + wanted + L"\"");
            return 2;
        }
        engine.SetCurrentDirection(direction);
    }
    Print(L"Направление: " + std::wstring(engine.GetDirNameString(direction).GetString()));
    docverterdrive::Outcome outcome = docverterdrive::TranslateDocument(document);
    if (!outcome.boxShown) {
        Print(L"translate-document: docverter showed no message");
        return 1;
    }
    Print(outcome.text);
    bool done = (outcome.type & MB_ICONMASK) == MB_ICONASTERISK;
    if (done) Print(std::wstring(DefaultTargetPath(document.c_str()).GetString()));
    return done ? 0 : 1;
}
