// The translator's dialog made in the test process (hidden, so that only the windows it opens
// meet the responder), and a folder of scratch documents in the device's \Temp.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "DocverterDlg.h"
#include "resource.h"
#include "gatewaytest/device.h"
#include "testsupport/modal_responder.h"
#include "testsupport/scratch_folder.h"
#include "uiauto/window_reader.h"

namespace docvertertest {

// Scratch files: \Temp\docverter-<process>\, removed with its contents at the end.
struct ScratchFolder : testsupport::ScratchFolder {
    ScratchFolder() : testsupport::ScratchFolder(L"docverter") {}
};

inline std::string ReadBytes(const CString& path) {
    std::string bytes;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char chunk[4096];
    DWORD n = 0;
    while (ReadFile(file, chunk, sizeof chunk, &n, nullptr) && n) bytes.append(chunk, n);
    CloseHandle(file);
    return bytes;
}

inline bool HasCyrillic(const std::wstring& text) {
    for (wchar_t c : text)
        if (c >= 0x0400 && c <= 0x04FF) return true;
    return false;
}

// The gateway with two stand-in directions (each run echoed as "<run>"; a run starting with
// "fail" fails), in place before the dialog loads it.
class StandInGateway {
protected:
    StandInGateway() {
        device.Add({L"er", 0x00020001, L"ER"});
        device.Add({L"re", 0x00010002, L"RE"});
    }
    gatewaytest::GatewayDevice device;
};

class DialogTest : public StandInGateway, public testing::Test {
protected:
    void SetUp() override {
        saved = dialog.m_engine.ReadSetting(L"pverdo", L"direction");
        dialog.m_engine.SetCurrentDirection(0);
        ASSERT_TRUE(dialog.Create(IDD_DOCVERTER));
        dialog.ShowWindow(SW_HIDE);
    }
    void TearDown() override {
        dialog.m_engine.WriteSetting(L"pverdo", L"direction", saved);
        dialog.DestroyWindow();
    }
    std::wstring Label(int id) const { return uiauto::WindowText(::GetDlgItem(dialog.m_hWnd, id)); }

    // The template shows the dialog as it is made, and the responder may look at it then (even
    // after it is gone again): the dialog itself is no window for the responder to answer.
    testsupport::AllowUnansweredDialogs dialogItself;
    CDocverterDlg dialog;
    ScratchFolder scratch;
    CString saved;
};

}  // namespace docvertertest
