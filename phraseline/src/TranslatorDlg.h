// CBaseTranslatorDlg: the conversation. One tab per participant; the selected tab's participant
// is the one typing. Every message is logged in its writer's language; the transcript under a
// tab is rebuilt from the whole log for that tab's participant, the other participant's
// messages translated by the writer's own direction and subject. After a message the dialog
// turns to the other participant's tab. The selected tab's transcript can be saved as HTML.
#pragma once
#include "Conversation.h"
#include "HtmlDisplay.h"
#include "classlib/controls.h"
#include "classlib/ddx.h"
#include "classlib/dialog.h"
#include "common/engine_client.h"
#include "kits/cebutton.h"
#include "kits/label.h"

struct Participant {
    CString name;
    int directionIndex = 0;  // gateway direction from this participant's language to the other's
    int subjectIndex = 0;    // subject within that direction; 0 is the general subject
};

class CBaseTranslatorDlg : public CDialog {
public:
    CBaseTranslatorDlg(CWnd* parent, const CString& name1, const CString& name2, int direction1, int direction2,
                       int subject1, int subject2, CEngineClient* gateway);

    // Rebuilds the transcript for participant `viewer` (1 or 2) and shows it. FALSE when a
    // translation failed (the user was told; the view keeps its previous document).
    BOOL RenderConversation(int viewer);
    // Sends the typed message (button 1022, Enter).
    afx_msg void OnTranslate();
    afx_msg void OnSaveTranscript();
    afx_msg void OnConversationSettings();
    // Closing asks first when the conversation was not saved (Back, the title-bar OK, Esc).
    void OnOK() override;
    void OnCancel() override;
    void LoadDialogSettings();
    // Taps the input panel's language key (the turn passes to the other participant).
    void SwitchInputMethod();
    static void OnSubjectClick(void* dialog);

    CEngineClient* m_pGatewayClient;
    CLabel m_lblSubjectCaption;
    CEdit m_edtInput;
    CStatic m_stcName;
    CTabCtrl m_tab;
    BOOL m_bRefocused = FALSE;
    HICON m_hIcon;
    int m_nActive = 1;
    Participant m_participant1, m_participant2;
    CString m_strTranscript;
    CString m_strColor1, m_strColor2;
    int m_bShowTime = 0, m_bShowDate = 0, m_bLayout = 0;
    CHtmlDisplay m_html;
    CConversationLog m_log;
    BOOL m_bSaved = TRUE;
    CCeButtonST m_btnTranslate;
    CCeButtonST m_btnBack;
    CCeButtonST m_btnService;
    CLabel m_lblSubject;
    CWnd m_wndPlaceholder;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTitleOK();
    afx_msg void OnTabChange(NMHDR* header, LRESULT* result);
    afx_msg void OnInputKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    void SetParticipants(const CString& name1, const CString& name2, int direction1, int direction2, int subject1,
                         int subject2, CEngineClient* gateway);
    void InitConversationControls();
    void UpdateParticipantLabels();
    Participant& GetTabParticipant();
    Participant& ActiveParticipant() { return m_nActive == 1 ? m_participant1 : m_participant2; }
    CString SubjectName(const Participant& participant);
    // The rest of a message's handling once the input panel was dealt with.
    void PassTurn();
};
