// The gateway as a program meets it: lingate.dll loaded by file name from the install folder,
// with a registry and a component folder of the test's own.
//
// The gateway's test module (target `gateway_testdevice`): test programs of any module that link it
// get these classes, and the build puts the stand-in components (src/fake_components.cpp,
// gateway_fake_components.dll) and lingate.dll where they are found.
//
// GatewayDevice points the suite key's "Path" at a folder of the test process (holding the stand-in
// components under the names the gateway loads) and replaces the
// "Directions" key with the directions the test adds; it puts back what the device's
// installation wrote when the test ends. Tests using it hold the ctest lock "registry.suite" and
// run alone (suite_test SERIAL): tests of other modules read the suite key's "Path" freely. What
// a killed test program left changed is put back by the next GatewayDevice.
#pragma once
#include <windows.h>

#include <engine/registry.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/paths.h"
#include "device/system.h"
#include "gateway/lingate.h"

// Strings in test messages as text.
inline void PrintTo(const CString& text, std::ostream* out) { *out << testing::PrintToString(std::wstring(text.GetString())); }

namespace gatewaytest {

using engine::kSuiteKey;

// The events the stand-in components recorded, one per line.
inline std::string FakeLog() {
    char buffer[32767];
    DWORD n = GetEnvironmentVariableA("GATEWAY_FAKE_LOG", buffer, sizeof(buffer));
    return n < sizeof(buffer) ? std::string(buffer, n) : std::string();
}
inline void ClearFakeLog() { SetEnvironmentVariableA("GATEWAY_FAKE_LOG", nullptr); }
inline bool Logged(const std::string& line) { return ("\n" + FakeLog()).find("\n" + line + "\n") != std::string::npos; }

// lingate.dll from the install folder, with its exports by name.
class Gateway {
public:
    Gateway() : module_(LoadLibraryW(CombinePath(GetInstallPath(), L"lingate.dll"))) {}
    ~Gateway() { Unload(); }
    Gateway(const Gateway&) = delete;
    Gateway& operator=(const Gateway&) = delete;
    void Unload() {
        if (module_) FreeLibrary(module_);
        module_ = nullptr;
    }
    HMODULE Module() const { return module_; }

    template <class F>
    F Export(const char* name) const {
        return ExportAs<F>(GetProcAddress(module_, name));
    }
    int DirCount() const { return Export<PFNGETDIRCOUNT>("GetDirCount")(); }
    DWORD DirID(int direction) const { return Export<PFNGETDIRID>("GetDirID")(direction); }
    CString DirName(int direction) const {
        CString name = L"untouched";
        Export<PFNGETDIRNAMEA>("GetDirNameA")(direction, &name);
        return name;
    }
    int ThematicCount(int direction) const { return Export<PFNGETTHEMATICCOUNT>("GetThematicCount")(direction); }
    CString ThematicName(int direction, int subject) const {
        CString name = L"untouched";
        Export<PFNGETTHEMATICNAME>("GetThematicName")(direction, subject, &name);
        return name;
    }
    BOOL Translate(int direction, const CString& source, CString& result, int mode = TRANSLATE_PLAIN) const {
        return Export<PFNTRANSLATETEXT>("TranslateText")(direction, &source, &result, mode);
    }
    BOOL TranslateThematic(int direction, int subject, const CString& source, CString& result) const {
        return Export<PFNTRANSLATETHEMATICTEXT>("TranslateThematicText")(direction, subject, &source, &result);
    }
    DWORD LastError() const { return Export<PFNGETLASTTRANSERROR>("GetLastTransError")(); }
    void RegisterProgress(PFNTRANSLATEPROGRESS progress) const { Export<PFNREGISTERCALLBACK>("RegisterCallBack")(progress); }
    void RegisterBreak(int* variable) const { Export<PFNREGISTERBREAKVAR>("RegisterBreakVar")(variable); }

private:
    HMODULE module_;
};

struct Subject {
    std::wstring key;
    std::wstring name;                    // "" leaves the unnamed value out
    std::vector<std::wstring> templates;  // values "0", "1", ...
};

struct Direction {
    std::wstring key;
    DWORD dirId;
    std::wstring prefix;                  // "" leaves the value out
    std::vector<Subject> subjects = {{L"general", L"Общая", {}}};
    DWORD trans3 = 0;
    bool withPath = false;                // an explicit "Path": the folder's engine subfolder
};

class GatewayDevice {
public:
    GatewayDevice();
    ~GatewayDevice();
    GatewayDevice(const GatewayDevice&) = delete;
    GatewayDevice& operator=(const GatewayDevice&) = delete;

    // The component folder, as the device names it (no drive, with its closing backslash).
    const std::wstring& Folder() const { return folder_; }
    // Writes a direction key and puts a stand-in engine where its Path leads.
    void Add(const Direction& direction);
    // Takes a component away (for example L"tovrin.dat"), or puts the installed one in its place.
    void Remove(const std::wstring& file);
    void CopyInstalled(const std::wstring& file);
    // No "Directions" key at all.
    void RemoveDirections();

private:
    void CopyFake(const std::wstring& to);

    std::wstring folder_;
    std::wstring backup_;
    std::wstring fake_;
};

}  // namespace gatewaytest
