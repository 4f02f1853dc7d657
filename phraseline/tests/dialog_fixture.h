// The program's dialogs made in the test process (hidden, so that only the windows they open
// meet the responder), on the gateway with two stand-in directions English<->Russian, each run
// echoed as "<run>" and a run starting with "fail" failing.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "PhraselineDlg.h"
#include "classlib/filedialog.h"
#include "TranslatorDlg.h"
#include "gatewaytest/device.h"
#include "phraseline_fixture.h"
#include "resource.h"
#include "testsupport/modal_responder.h"
#include "uiauto/window_reader.h"

namespace phraselinetest {

inline std::string Utf8(const CString& text) { return uiauto::Narrow(text.GetString()); }

class StandInGateway {
protected:
    explicit StandInGateway(std::initializer_list<gatewaytest::Direction> directions) {
        for (const auto& direction : directions) device.Add(direction);
    }
    gatewaytest::GatewayDevice device;
};

inline const gatewaytest::Direction kEnglishRussian{L"er", 0x00020001, L"ER"};
inline const gatewaytest::Direction kRussianEnglish{
    L"re", 0x00010002, L"RE", {{L"general", L"Общая", {}}, {L"tech", L"Техника", {L"RE_TECH"}}}};

// The conversation of "Ann" (English) and "Боря" (Russian).
class ConversationTest : public StandInGateway, public testing::Test {
protected:
    ConversationTest()
        : StandInGateway({kEnglishRussian, kRussianEnglish}),
          dialog(nullptr, L"Ann", L"Боря", 0, 1, 0, 0, &gateway) {}
    void SetUp() override {
        ASSERT_TRUE(SHInitExtraControls());
        ASSERT_TRUE(dialog.Create(IDD_CONVERSATION));
        dialog.ShowWindow(SW_HIDE);
        path = L"C:\\Temp\\phraseline-" + std::to_wstring(GetCurrentProcessId()) + L".html";
        DeleteFileW(path.c_str());
    }
    void TearDown() override {
        AfxSetFileDialogAnswer(nullptr);
        dialog.DestroyWindow();
        DeleteFileW(path.c_str());
    }
    // Types a message and sends it, as the user does with the Translate button.
    void Send(const wchar_t* text) {
        dialog.m_edtInput.SetWindowText(text);
        dialog.OnTranslate();
    }
    // The user picks a tab.
    void ChooseTab(int tab) {
        dialog.m_tab.SetCurSel(tab);
        NMHDR header{dialog.m_tab.m_hWnd, IDC_TABS, static_cast<UINT>(TCN_SELCHANGE)};
        ::SendMessageW(dialog.m_hWnd, WM_NOTIFY, IDC_TABS, reinterpret_cast<LPARAM>(&header));
    }
    std::string Shown() const { return uiauto::Narrow(uiauto::WindowText(dialog.m_html.GetHwnd())); }
    std::string Control(int id) const { return uiauto::Narrow(uiauto::WindowText(::GetDlgItem(dialog.m_hWnd, id))); }

    SettingsSection section;
    testsupport::AllowUnansweredDialogs dialogItself;
    CEngineClient gateway;
    CBaseTranslatorDlg dialog;
    std::wstring path;
};

}  // namespace phraselinetest
