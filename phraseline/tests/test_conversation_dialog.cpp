// The conversation dialog: messages, tabs, the transcript shown and saved, closing, the
// subject, the settings and the input panel's key, and its layout.
#include <gtest/gtest.h>

#include "classlib/filedialog.h"
#include "dialog_fixture.h"
#include "helptest/help_page.h"
#include "testsupport/device_profile.h"
#include "uiauto/layout.h"

namespace {

using phraselinetest::ConversationTest;
using phraselinetest::ReadBytes;
using phraselinetest::Utf8;
using uiauto::BoxIcon;
using uiauto::Narrow;

// The three bytes of the UTF-8 byte order mark, expected at the head of every saved transcript.
const std::string kBom = "\xEF\xBB\xBF";
// The message as its writer's own tab shows it. No colour is stored, so the colour attribute stays
// empty.
const char kAnnSaysHello[] = "<font color=>Ann</font> <small>   </small><BR>\n<b>&gt;</b>Hello<br>\n";
// The same message in the other tab. The test's engine returns the text between angle brackets,
// and these are escaped like any typed markup.
const char kAnnSaysHelloInRussian[] = "<font color=>Ann</font> <small>   </small><BR>\n<b>&gt;</b>&lt;Hello&gt;<br>\n";

TEST_F(ConversationTest, AMessageIsLoggedAsTypedAndShownTranslatedToTheOtherParticipant) {
    // Tabs count from 0 and participants from 1, so tab 0 belongs to participant 1.
    for (const auto& [tab, language] : {std::pair{0, "Английский"}, std::pair{1, "Русский"}}) {
        wchar_t text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        ::SendMessageW(dialog.m_tab.m_hWnd, TCM_GETITEMW, tab, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(Narrow(text), language);
    }
    EXPECT_EQ(Control(IDC_NAME), "Ann");
    EXPECT_EQ(Control(IDC_SUBJECT), "Общая");
    // The spaces around the text are trimmed before it is logged. The log keeps the words as
    // typed, and the translation appears only in the rendering.
    Send(L"  Hello ");
    ASSERT_EQ(dialog.m_log.GetCount(), 1);
    EXPECT_EQ(Utf8(dialog.m_log.GetMessage(0).text), "Hello");
    // Sending passes the turn: the tab, the active participant and the name all move to the other
    // side, and the input is emptied and enabled for the reply.
    EXPECT_EQ(dialog.m_tab.GetCurSel(), 1);
    EXPECT_EQ(dialog.m_nActive, 2);
    EXPECT_EQ(Control(IDC_NAME), "Боря");
    EXPECT_EQ(Control(IDC_INPUT), "");
    EXPECT_TRUE(::IsWindowEnabled(dialog.m_edtInput.m_hWnd));
    EXPECT_EQ(Shown(), std::string("<br/>\r\n") + kAnnSaysHelloInRussian);
    EXPECT_FALSE(dialog.m_bSaved);

    // (The stand-in engine reads its English output as code page 1252: Latin letters keep it plain.)
    Send(L"Privet");
    EXPECT_EQ(dialog.m_nActive, 1);
    EXPECT_EQ(Control(IDC_NAME), "Ann");
    // The whole log is rendered again for participant 1, so Ann's earlier line is now in her own
    // words and only the reply is translated.
    EXPECT_EQ(Shown(), std::string("<br/>\r\n") + kAnnSaysHello +
                           "<font color=>Боря</font> <small>   </small><BR>\n<b>&gt;</b>&lt;Privet&gt;<br>\n");

    // Choosing a tab adds no message; it renders the same log for that participant.
    ChooseTab(1);
    EXPECT_EQ(dialog.m_nActive, 2);
    EXPECT_EQ(Shown(), std::string("<br/>\r\n") + kAnnSaysHelloInRussian +
                           "<font color=>Боря</font> <small>   </small><BR>\n<b>&gt;</b>Privet<br>\n");
}

TEST_F(ConversationTest, MarkupTypedIntoAMessageIsShownAsText) {
    Send(L"<script>alert(1)</script> & <b>bold</b>");
    std::string shown = Shown();
    EXPECT_EQ(shown.find("<script>"), std::string::npos) << shown;
    // The search is for "<b>bold" and not for "<b>" alone, because the template itself puts a bold
    // mark before each message.
    EXPECT_EQ(shown.find("<b>bold"), std::string::npos) << shown;
    // The doubled "&lt;" at the start is the engine's bracket followed by the typed one, and the
    // doubled "&gt;" at the end is their counterpart.
    EXPECT_NE(shown.find("&lt;&lt;script&gt;alert(1)&lt;/script&gt; &amp; &lt;b&gt;bold&lt;/b&gt;&gt;"), std::string::npos)
        << shown;
}

TEST_F(ConversationTest, ABlankMessageIsRefusedAndNothingIsLogged) {
    for (const wchar_t* blank : {L"", L"   ", L"\t "}) {
        phraselinetest::Responder responder{dialog};
        // The answer is queued before sending, because the box holds up Send() until somebody
        // presses its button.
        responder.Press(IDOK);
        Send(blank);
        ASSERT_EQ(responder.Seen().size(), 1u);
        EXPECT_EQ(Narrow(responder.Seen()[0].text), "Введённая строка пуста.");
        EXPECT_EQ(Narrow(responder.Seen()[0].caption), "VERDO Mobile");
        EXPECT_EQ(responder.Seen()[0].icon, BoxIcon::Error);
    }
    // A refused message leaves everything as it was: no turn passes, and the conversation still
    // counts as saved.
    EXPECT_EQ(dialog.m_log.GetCount(), 0);
    EXPECT_EQ(dialog.m_tab.GetCurSel(), 0);
    EXPECT_TRUE(dialog.m_bSaved);
}

class SaveTranscript : public ConversationTest {
protected:
    // Save from the menu, the picker answered with the test's file.
    void Save() {
        // The callback stands in the picker's place and records what the program proposed. It
        // reads path when the picker is asked for, so a test may change path up to the moment it
        // calls Save(). The strings are copied, with a null pointer recorded as empty.
        AfxSetFileDialogAnswer([this](const OPENFILENAMEW& settings, BOOL open, CString& chosen) {
            asked.push_back({settings.lpstrFile ? settings.lpstrFile : L"", settings.lpstrDefExt ? settings.lpstrDefExt : L"",
                             settings.Flags, open});
            chosen = path.c_str();
            return static_cast<INT_PTR>(IDOK);
        });
        ::SendMessageW(dialog.m_hWnd, WM_COMMAND, ID_SAVE_TRANSCRIPT, 0);
    }
    struct Asked {
        std::wstring proposed, extension;
        DWORD flags;
        BOOL open;
    };
    // One entry for each time the picker was asked for, in order, so the second Save() of a test
    // is asked[1].
    std::vector<Asked> asked;
};

TEST_F(SaveTranscript, WritesTheSelectedTabsWholeTranscriptAsUtf8) {
    Send(L"Hello");
    phraselinetest::Responder responder{dialog};
    responder.Press(IDOK);
    Save();
    ASSERT_EQ(asked.size(), 1u);
    // The participant of the selected tab comes first. Sending has turned the dialog to
    // participant 2, hence Боря before Ann; after ChooseTab(0) the order is reversed.
    EXPECT_EQ(Narrow(asked[0].proposed), "dialog[Боря-Ann]");
    EXPECT_EQ(Narrow(asked[0].extension), "html");
    // Only these two flags are required; the mask lets the dialog set others.
    EXPECT_EQ(asked[0].flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), static_cast<DWORD>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    EXPECT_FALSE(asked[0].open);
    ASSERT_EQ(responder.Seen().size(), 1u);
    EXPECT_EQ(Narrow(responder.Seen()[0].text), "Файл успешно сохранён.");
    EXPECT_EQ(responder.Seen()[0].icon, BoxIcon::Information);
    EXPECT_EQ(ReadBytes(path), kBom + "<br/>\r\n" + kAnnSaysHelloInRussian);
    EXPECT_TRUE(dialog.m_bSaved);

    ChooseTab(0);
    // Each queued answer serves one box, so the second save needs its own.
    responder.Press(IDOK);
    Save();
    EXPECT_EQ(Narrow(asked[1].proposed), "dialog[Ann-Боря]");
    EXPECT_EQ(ReadBytes(path), kBom + "<br/>\r\n" + kAnnSaysHello);
}

TEST_F(SaveTranscript, BeforeTheFirstMessageWritesTheEmptyTranscript) {
    phraselinetest::Responder responder{dialog};
    responder.Press(IDOK);
    Save();
    // An empty transcript still has its opening line break after the byte order mark.
    EXPECT_EQ(ReadBytes(path), kBom + "<br/>\r\n");
    EXPECT_EQ(Narrow(asked.at(0).proposed), "dialog[Ann-Боря]");
}

TEST_F(SaveTranscript, AFailedTranslationIsReportedAndNothingIsWritten) {
    phraselinetest::Responder responder{dialog};
    responder.Press(IDOK);
    // The engine fails on this text. Sending renders the transcript, so the failure is already
    // reported here.
    Send(L"fail here");
    ASSERT_EQ(responder.Seen().size(), 1u);
    EXPECT_EQ(Narrow(responder.Seen()[0].text), "Ошибка при переводе.");
    EXPECT_EQ(responder.Seen()[0].icon, BoxIcon::Exclamation);
    EXPECT_EQ(dialog.m_log.GetCount(), 1);  // logged all the same; a later rendering tries again

    responder.Press(IDOK);
    // Saving renders again and meets the same failure before any file is created. The list of
    // boxes seen goes on growing, so this report is the second.
    Save();
    ASSERT_EQ(responder.Seen().size(), 2u);
    EXPECT_EQ(Narrow(responder.Seen()[1].text), "Ошибка при переводе.");
    EXPECT_EQ(ReadBytes(path), "<none>");
    EXPECT_FALSE(dialog.m_bSaved);
}

TEST_F(SaveTranscript, AFileThatCannotBeWrittenIsReported) {
    Send(L"Hello");
    // The folder does not exist, so the file cannot be created. The translation has already
    // succeeded, which leaves writing as the only step that can fail.
    path = L"C:\\Temp\\no-such-folder-here\\x.html";
    phraselinetest::Responder responder{dialog};
    responder.Press(IDOK);
    Save();
    ASSERT_EQ(responder.Seen().size(), 1u);
    EXPECT_EQ(Narrow(responder.Seen()[0].text), "Ошибка записи фала!");
    EXPECT_EQ(responder.Seen()[0].icon, BoxIcon::Error);
    // A failed write must not mark the conversation as saved, or closing it would lose the
    // messages without a question.
    EXPECT_FALSE(dialog.m_bSaved);
}

TEST_F(ConversationTest, ClosingAnUnsavedConversationAsksFirstWhicheverWayItIsClosed) {
    // The three commands have to lead to the same question, since a path that skipped it would
    // drop the conversation.
    struct Way {
        const char* what;
        WPARAM command;
    } ways[] = {{"Back", IDC_BACK}, {"title-bar OK", IDOK}, {"Esc", IDCANCEL}};
    Send(L"Hello");
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        phraselinetest::Responder responder{dialog};
        responder.Press(IDNO);
        ::SendMessageW(dialog.m_hWnd, WM_COMMAND, way.command, 0);
        ASSERT_EQ(responder.Seen().size(), 1u);
        EXPECT_EQ(Narrow(responder.Seen()[0].text),
                  "Диалог не сохранён.\r\nДля сохранения диалога в файл нажмите кнопку \"Сервис\" и в всплывающем меню "
                  "выберите пункт \"Сохранить\".\r\nЗакрыть окно диалога?");
        EXPECT_TRUE(responder.Seen()[0].HasButton(IDYES));
        // Closing the dialog unloads the gateway, so a loaded gateway shows that No kept the
        // dialog open.
        EXPECT_TRUE(gateway.IsLoaded());
        EXPECT_EQ(dialog.m_log.GetCount(), 1);
    }
    phraselinetest::Responder responder{dialog};
    responder.Press(IDYES);
    ::SendMessageW(dialog.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(gateway.IsLoaded());
}

// Without a message there is nothing to lose, and no answer is queued because no box is expected.
TEST_F(ConversationTest, ClosingBeforeAnyMessageAsksNothing) {
    ::SendMessageW(dialog.m_hWnd, WM_COMMAND, IDC_BACK, 0);
    EXPECT_FALSE(gateway.IsLoaded());
}

TEST_F(ConversationTest, ASubjectChosenForOneParticipantIsThatParticipantsOnly) {
    Send(L"Hello");  // participant 2 is typing now
    phraselinetest::Responder responder{dialog};
    responder.Then([](const uiauto::DialogSnapshot& subject) {
        // CB_SETCURSEL does not notify the parent, so the selection change is posted by hand after
        // it. Without that the dialog would not learn of the choice before OK is pressed.
        HWND list = ::GetDlgItem(subject.hwnd, IDC_SUBJECT_LIST);
        ::PostMessageW(list, CB_SETCURSEL, 1, 0);
        ::PostMessageW(subject.hwnd, WM_COMMAND, MAKEWPARAM(IDC_SUBJECT_LIST, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        uiauto::PressButton(subject.hwnd, IDC_OK);
    });
    CBaseTranslatorDlg::OnSubjectClick(&dialog);
    ASSERT_EQ(responder.Seen().size(), 1u);
    EXPECT_EQ(Narrow(responder.Seen()[0].caption), "VERDO Mobile");
    // Participant 2 was active when the subject was chosen, so only that index changes. The label
    // follows the selected tab, as the return to tab 0 shows.
    EXPECT_EQ(dialog.m_participant2.subjectIndex, 1);
    EXPECT_EQ(dialog.m_participant1.subjectIndex, 0);
    EXPECT_EQ(Control(IDC_SUBJECT), "Техника");
    ChooseTab(0);
    EXPECT_EQ(Control(IDC_SUBJECT), "Общая");

    // Cancel leaves the subject as it was.
    responder.Then([](const uiauto::DialogSnapshot& subject) { uiauto::PressButton(subject.hwnd, IDC_CANCEL); });
    CBaseTranslatorDlg::OnSubjectClick(&dialog);
    EXPECT_EQ(dialog.m_participant1.subjectIndex, 0);
}

TEST_F(ConversationTest, TheSettingsCommandRendersWithTheNewSettings) {
    Send(L"Hello");
    phraselinetest::Responder responder{dialog};
    // Runs while the settings dialog is open. Entry 4 of the colour list is blue, counting from
    // red as 0.
    responder.Then([](const uiauto::DialogSnapshot& settings) {
        ::PostMessageW(::GetDlgItem(settings.hwnd, IDC_SHOW_TIME), BM_SETCHECK, BST_CHECKED, 0);
        ::PostMessageW(::GetDlgItem(settings.hwnd, IDC_COLOR1), CB_SETCURSEL, 4, 0);
        uiauto::PressButton(settings.hwnd, IDC_OK);
    });
    ::SendMessageW(dialog.m_hWnd, WM_COMMAND, ID_CONVERSATION_SETTINGS, 0);
    ASSERT_EQ(responder.Seen().size(), 1u);
    EXPECT_EQ(Narrow(responder.Seen()[0].caption), " VERDO Mobile");
    EXPECT_EQ(Utf8(dialog.m_strColor1), "blue");
    EXPECT_EQ(dialog.m_bShowTime, 1);
    std::string shown = Shown();
    // rfind with position 0 matches only at the very start, so this is a prefix check. Of the two
    // spaces after the small tag, one precedes the empty date and one the time.
    EXPECT_EQ(shown.rfind("<br/>\r\n<font color=blue>Ann</font> <small>  ", 0), 0u) << shown;
    // The time comes from the clock, so the expected text is taken from the logged message.
    EXPECT_NE(shown.find("  " + Utf8(dialog.m_log.GetMessage(0).time) + " </small>"), std::string::npos) << shown;
}

class InputPanelKey : public ConversationTest {
protected:
    // The keyboard and orientation are set before the base class prepares the dialog, so
    // everything it does already meets this profile.
    void SetUp() override {
        profile.SetInputMethod(phraselinetest::kKeyboardRow6);
        profile.SetOrientation(L"portrait");
        ConversationTest::SetUp();
    }
    testsupport::ScopedDeviceProfile profile;
    phraselinetest::InputPanel panel{{0, 0, 240, 80}};
};

TEST_F(InputPanelKey, IsTappedOnEachTurnOnlyWhenTheLayoutSettingIsOn) {
    Send(L"Hello");
    ChooseTab(0);
    // Two turns have passed with the layout setting at its default, which is off.
    EXPECT_TRUE(phraselinetest::InputPanel::Taps().empty());

    dialog.m_bLayout = 1;
    Send(L"Hello again");
    // Each turn adds a button-down and a button-up message: two after sending, four after the tab
    // is chosen as well.
    EXPECT_EQ(phraselinetest::InputPanel::Taps().size(), 2u);
    ChooseTab(0);
    EXPECT_EQ(phraselinetest::InputPanel::Taps().size(), 4u);
    // The tap leaves what was typed alone.
    dialog.m_edtInput.SetWindowText(L"half a sentence");
    dialog.SwitchInputMethod();
    EXPECT_EQ(Control(IDC_INPUT), "half a sentence");
}

TEST_F(ConversationTest, HelpOpensTheDialogTopicOrSaysItIsNotInstalled) {
    // No page has been written yet, so the first request for help has to end in the error box.
    helptest::HelpPage page;
    phraselinetest::Responder responder{dialog};
    responder.Press(IDOK);
    ::SendMessageW(dialog.m_hWnd, WM_HELP, 0, 0);  // F1 as the system sends it
    ASSERT_EQ(responder.Seen().size(), 1u);
    EXPECT_EQ(Narrow(responder.Seen()[0].text), "Справка не установлена!");
    EXPECT_EQ(responder.Seen()[0].icon, BoxIcon::Error);

    page.Write("<html><a name=\"tr_dialog\">Dialog</a></html>");
    // Help can also arrive through the message loop. TRUE means that the dialog has consumed the
    // message.
    MSG help{dialog.m_hWnd, WM_HELP, 0, 0};
    EXPECT_TRUE(dialog.PreTranslateMessage(&help));
    EXPECT_EQ(page.WaitForViewers(1, 1), std::vector<std::string>{"file:\\windows\\pverdo.htm#tr_dialog"});  // its window open, so the page can close it
}

TEST_F(ConversationTest, EnterSendsTheMessage) {
    dialog.m_edtInput.SetWindowText(L"Hello");
    // The key is given to PreTranslateMessage as the message loop would do it, before the edit
    // control sees it.
    MSG enter{dialog.m_edtInput.m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_TRUE(dialog.PreTranslateMessage(&enter));
    EXPECT_EQ(dialog.m_log.GetCount(), 1);
}

// Every control inside the client area, none over another (the tabs above the transcript, not
// over its text), every text fitting its control, wherever the dialog stands on the screen.
TEST_F(ConversationTest, TheLayoutKeepsEveryControlInsideTheDialogWhereverItStands) {
    // The second position is away from the left edge, where a mistake between screen and client
    // coordinates would no longer cancel out.
    for (POINT at : {POINT{0, 26}, POINT{57, 40}}) {
        SCOPED_TRACE(at.x);
        ::SetWindowPos(dialog.m_hWnd, nullptr, at.x, at.y, 240, 294, SWP_NOZORDER);
        RECT client, where;
        ::GetClientRect(dialog.m_hWnd, &client);
        ::GetWindowRect(dialog.m_hWnd, &where);
        // The bounds are the dialog's own rectangle, so the check does not depend on the size of
        // the screen.
        EXPECT_EQ(uiauto::DescribeLayoutFaults(uiauto::LayoutFaults(dialog.m_hWnd, where)), "");
        auto rectOf = [&](int id) {
            RECT r;
            ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, id), &r);
            ::MapWindowPoints(nullptr, dialog.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
            return r;
        };
        RECT subject = rectOf(IDC_SUBJECT), caption = rectOf(IDC_SUBJECT_CAPTION), tabs = rectOf(IDC_TABS);
        EXPECT_EQ(rectOf(IDC_PLACEHOLDER).top, tabs.bottom);
        EXPECT_EQ(subject.left, caption.right);
        EXPECT_EQ(subject.top, caption.top);
        // A client area starts at 0, so half of client.right is its middle. Up to three pixels of
        // deviation are accepted.
        EXPECT_LE(std::abs((tabs.left + tabs.right) / 2 - client.right / 2), 3);
        RECT input = rectOf(IDC_INPUT), translate = rectOf(IDC_TRANSLATE);
        EXPECT_EQ(translate.right, client.right - 2);
        EXPECT_EQ(input.top, translate.top);
        // The translate button has to be square.
        EXPECT_EQ(translate.right - translate.left, translate.bottom - translate.top);
    }
}

}  // namespace
