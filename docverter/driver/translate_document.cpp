// translate-document DOCUMENT [DIRECTION | --unless-chosen DIRECTION] [--timeout=SECONDS]:
// translates a document in the device with docverter.exe, as a user would, and prints the
// direction, the program's message and the path of the translation. DIRECTION (an index, or a
// direction's two-letter prefix such as "ER") becomes the current direction first; after
// --unless-chosen only when no direction has been chosen yet (the translation settings program
// stores the user's choice). Without it the direction the user chose is used. A translation that has shown no message after SECONDS (600 unless
// given) is reported as a time-out and docverter is ended.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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
    const std::wstring kTimeoutOption = L"--timeout=";
    std::vector<std::wstring> arguments;
    DWORD timeoutMs = docverterdrive::kTranslateTimeoutMs;
    for (int i = 1; i < argc; ++i) {
        std::wstring argument = argv[i];
        if (argument.rfind(kTimeoutOption, 0) == 0)
            timeoutMs = static_cast<DWORD>(wcstoul(argument.c_str() + kTimeoutOption.size(), nullptr, 10)) * 1000;
        else
            arguments.push_back(argument);
    }
    if (arguments.empty()) {
        Print(L"usage: translate-document DOCUMENT [DIRECTION] [--timeout=SECONDS]");
        return 2;
    }
    std::wstring document = arguments[0];
    std::wstring wanted = arguments.size() > 1 ? arguments[1] : L"";
    if (wanted == L"--unless-chosen")
        wanted = arguments.size() > 2 && CEngineClient::ReadSetting(L"pverdo", L"direction").IsEmpty() ? arguments[2] : L"";
    // A direction to choose is chosen before docverter starts; the name of the chosen one is
    // looked up while docverter comes up (loading the gateway takes a while).
    std::unique_ptr<CEngineClient> engine;
    int direction = CEngineClient::GetCurrentDirection();
    if (!wanted.empty()) {
        engine = std::make_unique<CEngineClient>();
        direction = docverterdrive::FindDirection(*engine, wanted);
        if (direction < 0) {
            Print(L"translate-document: no installed direction \"" + wanted + L"\"");
            return 2;
        }
        CEngineClient::SetCurrentDirection(direction);
    }
    bool directionPrinted = false;
    auto printDirection = [&] {
        if (!engine) engine = std::make_unique<CEngineClient>();
        Print(L"Направление: " + std::wstring(engine->GetDirNameString(direction).GetString()));
        directionPrinted = true;
    };
    docverterdrive::Outcome outcome = docverterdrive::TranslateDocument(document, timeoutMs, printDirection);
    if (!directionPrinted) printDirection();
    if (outcome.timedOut) {
        Print(L"translate-document: time-out: docverter showed no message within " + std::to_wstring(timeoutMs / 1000) +
              L" s and was ended");
        return 1;
    }
    if (!outcome.boxShown) {
        Print(L"translate-document: docverter ended without a message (exit code " + std::to_wstring(outcome.exitCode) +
              L")");
        return 1;
    }
    Print(outcome.text);
    bool done = (outcome.type & MB_ICONMASK) == MB_ICONASTERISK;
    if (done) Print(std::wstring(DefaultTargetPath(document.c_str()).GetString()));
    return done ? 0 : 1;
}
