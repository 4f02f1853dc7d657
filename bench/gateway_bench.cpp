// What the gateway costs beyond its engine, with the installed suite in the device:
//   - per run: many short lines translated through lingate.dll against the same lines handed to
//     the engine library directly (one call each), and the same sentences as one line;
//   - growth: 10 KB, 100 KB and 1 MB of unknown words on one line, and of '$'-led pieces in the
//     segmented mode, through the gateway (the growth from one size to the next is near 10 when
//     the cost is linear);
//   - the file translator from "Перевести" to its message box, for 10 KB and 100 KB documents of
//     short and of long lines, as text and as Rich Text (the median of three runs each).
//
//   gateway_bench [CORPUS] [--no-documents | --only-documents]
// CORPUS is an English text (default: the Debian fortunes file); its lines of letters become the
// short lines. English to Russian throughout.
#include <windows.h>

#include <engine/directions.h>
#include <engine/interfaces.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/paths.h"
#include "device/system.h"
#include "drive.h"
#include "fastest.h"
#include "gateway/lingate.h"

namespace {

std::wstring Host(std::wstring path) { return !path.empty() && path[0] == L'/' ? L"Z:" + path : path; }

// Short English lines of the corpus: letters, spaces and ordinary punctuation only.
std::vector<std::wstring> CorpusLines(const std::wstring& path, size_t want) {
    std::vector<std::wstring> lines;
    std::ifstream in(path.c_str());
    std::string line;
    while (lines.size() < want && std::getline(in, line)) {
        if (line.size() < 20 || line.size() > 70) continue;
        bool plain = true;
        for (unsigned char c : line) plain = plain && c >= 0x20 && c < 0x7F && c != '$';
        if (plain) lines.emplace_back(line.begin(), line.end());
    }
    return lines;
}

// The installed gateway, its exports by name.
class Gateway {
public:
    Gateway() : module_(LoadLibraryW(CombinePath(GetInstallPath(), L"lingate.dll"))) {}
    ~Gateway() {
        if (module_) FreeLibrary(module_);
    }
    bool Loaded() const { return module_ != nullptr; }
    int Direction(DWORD dirId) const {
        auto count = Export<PFNGETDIRCOUNT>("GetDirCount");
        auto id = Export<PFNGETDIRID>("GetDirID");
        for (int d = 0; d < count(); ++d)
            if (id(d) == dirId) return d;
        return -1;
    }
    bool Translate(int direction, const std::wstring& source, CString& result, int mode = TRANSLATE_PLAIN) const {
        CString text(source.data(), static_cast<int>(source.size()));
        return Export<PFNTRANSLATETEXT>("TranslateText")(direction, &text, &result, mode);
    }

private:
    template <class F>
    F Export(const char* name) const {
        return ExportAs<F>(GetProcAddress(module_, name));
    }
    HMODULE module_;
};

// The engine library of a direction, made directly, as the gateway makes it.
class DirectEngine : public engine::IVerdoTranslateCallBack2 {
public:
    explicit DirectEngine(const wchar_t* prefix) {
        const engine::ShippedDirection* shipped = engine::FindShippedDirection(prefix);
        CString folder = CombinePath(GetInstallPath(), prefix);
        folder += L"\\";
        module_ = LoadLibraryW(folder + prefix + L"NOVTA32.DLL");
        using PFNGETCLASSOBJECT = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
        auto getClassObject = module_ ? ExportAs<PFNGETCLASSOBJECT>(GetProcAddress(module_, "DllGetClassObject")) : nullptr;
        IClassFactory* factory = nullptr;
        if (!shipped || !getClassObject ||
            FAILED(getClassObject(*shipped->engineClass, IID_IClassFactory, reinterpret_cast<void**>(&factory))))
            return;
        factory->CreateInstance(nullptr, engine::IID_IEngineTranslator, reinterpret_cast<void**>(&engine_));
        factory->Release();
        std::string path(folder.GetLength(), '\0'), name;
        for (int i = 0; i < folder.GetLength(); ++i) path[i] = static_cast<char>(folder[i]);
        for (const wchar_t* p = prefix; *p; ++p) name += static_cast<char>(*p);
        if (engine_ && FAILED(engine_->Init(path.c_str(), name.c_str(), nullptr))) {
            engine_->Release();
            engine_ = nullptr;
        }
    }
    ~DirectEngine() {
        if (engine_) engine_->Release();
        if (module_) FreeLibrary(module_);
    }
    bool Ready() const { return engine_ != nullptr; }
    // English text is the same bytes in the engine's code.
    void Translate(const std::wstring& text) {
        std::string bytes(text.begin(), text.end());
        engine_->TranslateA(bytes.c_str(), this);
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override { return *out = nullptr, E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnTranslatedText(int length, const char*) override { return chars_ += length, S_OK; }
    HRESULT STDMETHODCALLTYPE OnUnknownWord(const char*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnReserved1(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnReserved2(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnReserved3(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnReserved4(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnTranslatedTextW(int length, const wchar_t*) override { return chars_ += length, S_OK; }
    HRESULT STDMETHODCALLTYPE OnReserved5(int) override { return S_OK; }

private:
    HMODULE module_ = nullptr;
    engine::IEngineTranslator* engine_ = nullptr;
    size_t chars_ = 0;
};

// A fixed sequence of pseudo-random numbers, so every run measures the same text.
struct Random {
    uint32_t state = 12345;
    uint32_t Next(uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    }
};

// `size` characters of distinct made-up words, no dictionary has them.
std::wstring UnknownWords(size_t size, const wchar_t* lead) {
    const std::wstring letters = L"bcdfghjklmnpqrstvwxz";
    std::wstring text;
    for (uint32_t n = 0; text.size() < size; ++n) {
        text += lead;
        text += L"zq";
        for (uint32_t v = n; v; v /= uint32_t(letters.size())) text += letters[v % letters.size()];
        text += L' ';
    }
    text.resize(size);
    return text;
}

void PerRun(const Gateway& gateway, int er, const std::vector<std::wstring>& lines) {
    std::wstring joinedLines, oneLine;
    for (const std::wstring& line : lines) {
        joinedLines += line + L"\r\n";
        oneLine += line + L" ";
    }
    const double n = static_cast<double>(lines.size());
    CString result;
    // The engine builds its look-up tables on first use: each engine goes through the lines once
    // before it is timed.
    gateway.Translate(er, joinedLines, result);
    double throughGateway = Fastest(5, [&] { gateway.Translate(er, joinedLines, result); });
    double gatewayOneLine = Fastest(5, [&] { gateway.Translate(er, oneLine, result); });

    DirectEngine direct(L"ER");
    double alone = 0, aloneOneLine = 0;
    if (direct.Ready()) {
        for (const std::wstring& line : lines) direct.Translate(line);
        alone = Fastest(5, [&] {
            for (const std::wstring& line : lines) direct.Translate(line);
        });
        aloneOneLine = Fastest(5, [&] { direct.Translate(oneLine); });
    }
    std::printf("per run, %zu lines of English (ER):\n", lines.size());
    std::printf("  through the gateway      %8.3f s  %8.1f us a line;  the same as one line %7.3f s\n", throughGateway,
                throughGateway / n * 1e6, gatewayOneLine);
    if (direct.Ready()) {
        std::printf("  the engine alone         %8.3f s  %8.1f us a line;  the same as one line %7.3f s\n", alone,
                    alone / n * 1e6, aloneOneLine);
        std::printf("  the gateway's own cost   %8.1f us a run\n", (throughGateway - alone) / n * 1e6);
    } else {
        std::printf("  the engine alone: ERNOVTA32.DLL could not be made\n");
    }
}

void Growth(const Gateway& gateway, int er) {
    struct Kind {
        const char* name;
        const wchar_t* lead;
        int mode;
    } kinds[] = {{"unknown words on one line", L"", TRANSLATE_PLAIN}, {"'$' pieces", L"$", TRANSLATE_SEGMENTED}};
    std::printf("growth through the gateway (ER), seconds for 10 KB / 100 KB / 1 MB, and each step's factor:\n");
    for (const Kind& kind : kinds) {
        std::printf("  %-26s", kind.name);
        double previous = 0;
        for (size_t size : {size_t(10000), size_t(100000), size_t(1000000)}) {
            if (previous > 20) {  // ten times that would tell nothing more
                std::printf("  (not run: the last step took over 20 s)");
                break;
            }
            std::wstring text = UnknownWords(size, kind.lead);
            CString result;
            double seconds = Fastest(3, [&] { gateway.Translate(er, text, result, kind.mode); });
            if (previous > 0)
                std::printf("  %8.3f (x%.1f)", seconds, seconds / previous);
            else
                std::printf("  %8.3f", seconds);
            previous = seconds;
            std::fflush(stdout);
        }
        std::printf("\n");
    }
}

// A document of about `size` bytes of the corpus lines: short lines as they are, or long lines
// of about 20 KB each; Rich Text with a paragraph a line.
std::string Document(const std::vector<std::wstring>& lines, size_t size, bool longLines, bool rich) {
    std::string body, line;
    for (size_t i = 0; body.size() < size; ++i) {
        const std::wstring& source = lines[i % lines.size()];
        line.append(source.begin(), source.end());
        if (longLines && line.size() < 20000 && body.size() + line.size() < size) {
            line += ' ';
            continue;
        }
        body += rich ? line + "\\par\r\n" : line + "\r\n";
        line.clear();
    }
    return rich ? "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\r\n" + body + "}\r\n" : body;
}

void Documents(const std::vector<std::wstring>& lines) {
    CEngineClient client;
    int er = docverterdrive::FindDirection(client, L"ER");
    if (er < 0) return;
    client.SetCurrentDirection(er);
    std::printf("the file translator, \"Перевести\" to its message box (ER), seconds:\n");
    const std::wstring folder = L"\\My Documents\\";
    for (bool rich : {false, true}) {
        for (bool longLines : {false, true}) {
            std::printf("  %-10s %-12s", rich ? "Rich Text" : "text", longLines ? "long lines" : "short lines");
            for (size_t size : {size_t(10000), size_t(100000)}) {
                std::wstring name = L"gateway-bench-" + std::to_wstring(size / 1000) + (longLines ? L"k-long" : L"k-short") +
                                    (rich ? L".rtf" : L".txt");
                std::ofstream(Host(L"C:" + folder + name).c_str(), std::ios::binary) << Document(lines, size, longLines, rich);
                DeleteFileW((L"C:" + folder + L"Trans-" + name).c_str());
                std::vector<double> seconds;
                for (int run = 0; run < 3; ++run) {
                    docverterdrive::Outcome outcome = docverterdrive::TranslateDocument(folder + name);
                    if (!outcome.boxShown) break;
                    seconds.push_back(outcome.seconds);
                    DeleteFileW((L"C:" + folder + L"Trans-" + name).c_str());
                }
                std::sort(seconds.begin(), seconds.end());
                if (seconds.size() == 3)
                    std::printf("  %5zu KB %7.2f", size / 1000, seconds[1]);
                else
                    std::printf("  %5zu KB  failed", size / 1000);
                std::fflush(stdout);
                DeleteFileW((L"C:" + folder + name).c_str());
                DeleteFileW((L"C:" + folder + L"Trans-" + name).c_str());
            }
            std::printf("\n");
        }
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring corpus = L"/usr/share/games/fortunes/fortunes";
    bool documents = true, gatewayRuns = true;
    for (int a = 1; a < argc; ++a) {
        if (std::wstring(argv[a]) == L"--no-documents")
            documents = false;
        else if (std::wstring(argv[a]) == L"--only-documents")
            gatewayRuns = false;
        else
            corpus = argv[a];
    }
    std::vector<std::wstring> lines = CorpusLines(Host(corpus), 2000);
    if (lines.empty()) return std::printf("gateway_bench: no lines in the corpus\n"), 2;
    Gateway gateway;
    int er = gateway.Loaded() ? gateway.Direction(engine::MakeDirID(engine::TLANG_ENGLISH, engine::TLANG_RUSSIAN)) : -1;
    if (er < 0) return std::printf("gateway_bench: the installed gateway has no English-Russian direction\n"), 2;

    if (gatewayRuns) {
        PerRun(gateway, er, lines);
        Growth(gateway, er);
    }
    if (documents) Documents(lines);
    return 0;
}
