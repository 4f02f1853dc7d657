// The program's dialogs made in the test process (hidden, so that only the windows they open
// meet the responder), on the gateway with two stand-in directions English<->Russian, each run
// echoed as "<run>" and a run starting with "fail" failing.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "PhraselineDlg.h"
#include "classlib/filedialog.h"
#include "TranslatorDlg.h"
#include "gatewaytest/device.h"
#include "phraseline_fixture.h"
#include "resource.h"
#include "testsupport/modal_responder.h"
#include "uiauto/window_reader.h"

namespace phraselinetest {

// The responder for tests of a dialog made in the test process: that dialog itself may meet the
// watcher as it is made, possibly after the test queued its answers, so the dialog under test is
// passed over and left out of what was seen; every other window gets the test's answers in turn.
class Responder {
public:
    using Action = testsupport::ModalResponder::Action;
    explicit Responder(const CWnd& host) : host_(host) {}
    void Press(int button) { Then([button](const uiauto::DialogSnapshot& s) { uiauto::PressButton(s.hwnd, button); }); }
    void Then(Action act) {
        auto step = std::make_shared<Action>();
        std::weak_ptr<Action> self = step;
        *step = [this, act, self](const uiauto::DialogSnapshot& s) {
            if (s.hwnd == host_.m_hWnd || !IsWindow(s.hwnd)) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    passed_.insert(s.hwnd);
                }
                if (auto again = self.lock()) responder_.Then(*again);
                return;
            }
            act(s);
        };
        steps_.push_back(step);
        responder_.Then(*step);
    }
    std::vector<uiauto::DialogSnapshot> Seen() const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<uiauto::DialogSnapshot> seen;
        for (const auto& s : responder_.Seen())
            if (!passed_.count(s.hwnd)) seen.push_back(s);
        return seen;
    }

private:
    const CWnd& host_;
    mutable std::mutex mutex_;
    std::set<HWND> passed_;
    std::vector<std::shared_ptr<Action>> steps_;
    testsupport::ModalResponder responder_;
};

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
