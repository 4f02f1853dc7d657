// Shows the dialog translator's windows as the program does, for looking at them:
//   phraseline_demo conversation   a conversation of several messages (English and Russian)
//   phraseline_demo settings       the settings dialog
//   phraseline_demo subject        the subject dialog over the conversation, opened by a tap on the subject
#include "SetupDlg.h"
#include "TranslatorDlg.h"
#include "resource.h"
#include "classlib/app.h"
#include "device/shell.h"

namespace {

// The conversation with a few messages already said, each typed and sent as the user does.
class DemoConversation : public CBaseTranslatorDlg {
public:
    using CBaseTranslatorDlg::CBaseTranslatorDlg;
    bool m_bOpenSubject = false;

protected:
    BOOL OnInitDialog() override {
        BOOL result = CBaseTranslatorDlg::OnInitDialog();
        m_strColor1 = L"red";
        m_strColor2 = L"blue";
        m_bShowTime = 1;
        for (const wchar_t* message : {L"Good morning! Where is the station?", L"Вокзал рядом с парком.",
                                       L"Thank you. Is the train fast?", L"Да, поезд очень быстрый."}) {
            m_edtInput.SetWindowText(message);
            OnTranslate();
        }
        if (m_bOpenSubject) ::PostMessageW(::GetDlgItem(m_hWnd, IDC_SUBJECT), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        return result;
    }
};

int FindDirection(CEngineClient& gateway, DWORD dirId) {
    for (int i = 0; i < gateway.GetDirCount(); ++i)
        if (gateway.GetDirID(i) == dirId) return i;
    return -1;
}

}  // namespace

class CDemoApp : public CWinApp {
public:
    CDemoApp() : CWinApp(nullptr) {}
    BOOL InitInstance() override {
        SHInitExtraControls();
        if (lstrcmpW(m_lpCmdLine, L"settings") == 0) {
            CSetupDlg settings(nullptr);
            settings.DoModal();
            return FALSE;
        }
        CEngineClient gateway;
        int englishRussian = FindDirection(gateway, 0x00020001), russianEnglish = FindDirection(gateway, 0x00010002);
        if (englishRussian < 0 || russianEnglish < 0) return FALSE;
        DemoConversation conversation(nullptr, L"Ann", L"Борис", englishRussian, russianEnglish, 0, 0, &gateway);
        conversation.m_bOpenSubject = lstrcmpW(m_lpCmdLine, L"subject") == 0;
        m_pMainWnd = &conversation;
        conversation.DoModal();
        m_pMainWnd = nullptr;
        return FALSE;
    }
};

CDemoApp theApp;
