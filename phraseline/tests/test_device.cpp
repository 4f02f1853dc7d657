// phraseline.exe in the device, driven as a user drives it: names and languages entered,
// "Далее", messages typed for each participant and translated for the other by the real
// gateway and engines, the transcript read back from the HTML view and saved, the settings and
// subject dialogs used.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "common/paths.h"
#include "device/system.h"
#include "phraseline_fixture.h"
#include "resource.h"
#include "testsupport/device_profile.h"
#include "uiauto/layout.h"
#include "uiauto/ui_driver.h"

namespace {

using phraselinetest::SettingsSection;
using uiauto::Narrow;

// The range tested is the Unicode Cyrillic block. One such character is enough, so this tells that
// a text was translated into Russian without fixing the wording.
bool HasCyrillic(const std::wstring& text) {
    for (wchar_t c : text)
        if (c >= 0x0400 && c <= 0x04FF) return true;
    return false;
}

// The part of the transcript after the last occurrence of `marker`.
std::wstring After(const std::wstring& text, const std::wstring& marker) {
    // Searching from the end, with the mark that precedes every message text, yields the newest
    // message and the tags that close it. Without the mark the result is empty.
    size_t at = text.rfind(marker);
    return at == std::wstring::npos ? std::wstring() : text.substr(at + marker.size());
}

class Phraseline : public testing::Test {
protected:
    // Starting is a separate method so that a derived fixture can leave SetUp empty and start the
    // program itself, more than once.
    void SetUp() override { Start(); }
    // The program started, its start dialog shown.
    void Start() {
        // The process id keeps the files of test runs going on at the same time apart.
        saved = L"C:\\Temp\\phraseline-device-" + std::to_wstring(GetCurrentProcessId()) + L".html";
        DeleteFileW(saved.c_str());
        // A child process receives its copy of the environment when it is created, so the answer
        // for the file dialog has to be set before the program starts.
        SetEnvironmentVariableW(L"SUITE_FILE_DIALOG_ANSWER", saved.c_str());
        process = std::make_unique<uiauto::DeviceProcess>(CombinePath(GetInstallPath(), L"phraseline.exe").GetString());
        ASSERT_TRUE(process->Started());
        // Several dialogs share this class and caption. The control id singles out the start
        // dialog, because only a window that contains IDC_NEXT matches.
        start = process->WaitForWindow({process->Id(), L"#32770", L"VERDO Mobile", IDC_NEXT}, 30000);
        ASSERT_TRUE(start);
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"SUITE_FILE_DIALOG_ANSWER", nullptr);
        // The program is let go before its file is deleted, so that it cannot still be holding or
        // writing it.
        process.reset();
        DeleteFileW(saved.c_str());
    }

    // A box of the program (the suite's boxes carry their type), read and answered.
    uiauto::DialogSnapshot Answer(int button, DWORD timeoutMs = 60000) {
        uiauto::DialogSnapshot box;
        DWORD began = GetTickCount();
        // The unsigned difference stays correct even when the tick count wraps around to zero.
        while (GetTickCount() - began < timeoutMs) {
            HWND found = FindBox();
            if (found) {
                // The box is read before the button is pressed, since its texts are gone once it
                // closes.
                box = uiauto::ReadDialog(found);
                uiauto::PressButton(found, button);
                // Waits up to five seconds for the box to disappear, so that the next call cannot
                // find and answer the same one again.
                for (int i = 0; i < 100 && IsWindow(found); ++i) Sleep(50);
                return box;
            }
            Sleep(50);
        }
        ADD_FAILURE() << "no message box";
        return box;
    }
    HWND FindBox() const {
        // EnumWindows takes a plain function pointer, so the lambda can capture nothing. The
        // process id goes in and the window comes out through this structure.
        struct Search {
            DWORD pid;
            HWND found;
        } search{process->Id(), nullptr};
        EnumWindows([](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            // Only a visible window of this process that carries the box type property counts;
            // ordinary dialogs are passed over. TRUE continues the enumeration, and FALSE below
            // ends it at the first match.
            if (pid != s->pid || !IsWindowVisible(hwnd) || !GetPropW(hwnd, kMessageBoxTypeProperty)) return TRUE;
            s->found = hwnd;
            return FALSE;
        }, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // Picks a language in one of the start dialog's lists, as a tap on the item does.
    void ChooseLanguage(int id, const std::wstring& language) {
        HWND list = GetDlgItem(start, id);
        int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // Each item is selected in turn and its text read back from the closed list.
            // CB_SETCURSEL sends no notification, so the program hears nothing of the items tried
            // on the way, only of the match reported below.
            SendMessageW(list, CB_SETCURSEL, i, 0);
            if (uiauto::WindowText(list) != language) continue;
            SendMessageW(start, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
            return;
        }
        ADD_FAILURE() << Narrow(language) << " is not offered";
    }

    // A tap on a tab of the conversation; returns once the transcript changed.
    void ChooseTab(HWND conversation, int tab) {
        HWND tabs = GetDlgItem(conversation, IDC_TABS);
        RECT area;
        GetClientRect(tabs, &area);
        // The old text is taken before the tap. Taken later, it might already be the new one, and
        // the wait would run its full 30 seconds.
        std::wstring before = uiauto::WindowText(view);
        // The point is 10 pixels inside the left edge for the first tab and 10 inside the right
        // edge for the second, so the exact width of the tabs does not matter.
        LPARAM at = MAKELPARAM(tab == 0 ? 10 : area.right - 10, 6);
        PostMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(tabs, WM_LBUTTONUP, 0, at);
        for (int i = 0; i < 600 && uiauto::WindowText(view) == before; ++i) Sleep(50);
        EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), tab);
    }

    // From the start dialog into a conversation of the two.
    HWND Converse(const std::wstring& name1, const std::wstring& language1, const std::wstring& name2,
                  const std::wstring& language2) {
        uiauto::Type(start, IDC_NAME1, name1);
        uiauto::Type(start, IDC_NAME2, name2);
        ChooseLanguage(IDC_LANGUAGE1, language1);
        ChooseLanguage(IDC_LANGUAGE2, language2);
        uiauto::Click(start, IDC_NEXT);
        // The conversation has the same caption as the start dialog, which is still open, so it is
        // recognised by its placeholder control.
        HWND conversation = process->WaitForWindow({process->Id(), L"#32770", L"VERDO Mobile", IDC_PLACEHOLDER}, 30000);
        // The view is a child of the placeholder. It is remembered here because ChooseTab() and
        // Say() read the transcript from it, so Converse() has to come before them.
        view = conversation ? FindWindowExW(GetDlgItem(conversation, IDC_PLACEHOLDER), nullptr, L"DISPLAYCLASS", nullptr)
                            : nullptr;
        return conversation;
    }

    // Types a message, sends it and waits until the transcript shows one message more.
    std::wstring Say(HWND conversation, const std::wstring& text) {
        size_t before = Count(uiauto::WindowText(view));
        uiauto::Type(conversation, IDC_INPUT, text);
        uiauto::Click(conversation, IDC_TRANSLATE);
        // The limit is 1200 rounds of 50 ms, one minute for the engines to translate.
        for (int i = 0; i < 1200; ++i) {
            std::wstring shown = uiauto::WindowText(view);
            // A new message on show is not enough: the input must be enabled again, or the next
            // text would be typed into a disabled control.
            if (Count(shown) > before && IsWindowEnabled(GetDlgItem(conversation, IDC_INPUT))) return shown;
            Sleep(50);
        }
        ADD_FAILURE() << "the message was not shown: " << Narrow(text);
        return uiauto::WindowText(view);
    }
    static size_t Count(const std::wstring& transcript) {
        size_t n = 0;
        // The template puts this mark once before each message. Typed markup is escaped, so a
        // participant's text cannot add to the count.
        for (size_t at = transcript.find(L"<b>&gt;</b>"); at != std::wstring::npos; at = transcript.find(L"<b>&gt;</b>", at + 1)) ++n;
        return n;
    }
    std::unique_ptr<uiauto::DeviceProcess> process;
    HWND start = nullptr;
    HWND view = nullptr;
    std::wstring saved;
    SettingsSection section;
};

TEST_F(Phraseline, TwoParticipantsConverseInEnglishAndRussianAndSaveTheTranscript) {
    // The ampersand in the name is deliberate: the control must show it as it is, and the
    // transcript as "&amp;".
    HWND conversation = Converse(L"Ann", L"Английский", L"Bob&Co", L"Русский");
    ASSERT_TRUE(conversation);
    ASSERT_TRUE(view);

    // Ann writes in English: Bob's tab shows it in Russian.
    std::wstring forBob = Say(conversation, L"The house is big.");
    EXPECT_EQ(Narrow(uiauto::ReadControl(conversation, IDC_NAME)), "Bob&Co");
    std::wstring annInRussian = After(forBob, L"<b>&gt;</b>");
    EXPECT_TRUE(HasCyrillic(annInRussian)) << Narrow(forBob);
    // The Russian wording is left to the engine. The checks ask only for Cyrillic letters and for
    // the English word to be gone.
    EXPECT_EQ(forBob.find(L"house"), std::wstring::npos) << Narrow(forBob);

    // Bob answers in Russian: Ann's tab shows both in English.
    std::wstring forAnn = Say(conversation, L"Книга на столе.");
    EXPECT_EQ(Narrow(uiauto::ReadControl(conversation, IDC_NAME)), "Ann");
    // Ann's own line is compared whole, closing tag included, because her tab shows what she typed
    // and not a translation.
    EXPECT_NE(forAnn.find(L"<b>&gt;</b>The house is big.<br>"), std::wstring::npos) << Narrow(forAnn);
    std::wstring bobInEnglish = After(forAnn, L"<b>&gt;</b>");
    EXPECT_FALSE(HasCyrillic(bobInEnglish)) << Narrow(forAnn);
    EXPECT_NE(forAnn.find(L"Bob&amp;Co</font>"), std::wstring::npos) << Narrow(forAnn);

    // Markup typed is shown as text: in Bob's tab translated, in Ann's own tab as she typed it.
    std::wstring marked = Say(conversation, L"<script>alert(1)</script> & co");
    std::wstring markedInRussian = After(marked, L"<b>&gt;</b>");
    EXPECT_EQ(marked.find(L"<script>"), std::wstring::npos) << Narrow(marked);
    // The first raw "<" after the mark must be the one of the template's own line break. An
    // earlier one would be markup that came through from the message.
    EXPECT_EQ(markedInRussian.find(L"<"), markedInRussian.find(L"<br>")) << Narrow(marked);
    EXPECT_NE(markedInRussian.find(L"&lt;"), std::wstring::npos) << Narrow(marked);
    EXPECT_NE(markedInRussian.find(L"&amp;"), std::wstring::npos) << Narrow(marked);
    ChooseTab(conversation, 0);
    std::wstring annsOwn = uiauto::WindowText(view);
    EXPECT_NE(annsOwn.find(L"<b>&gt;</b>&lt;script&gt;alert(1)&lt;/script&gt; &amp; co<br>"), std::wstring::npos)
        << Narrow(annsOwn);
    EXPECT_EQ(Narrow(uiauto::ReadControl(conversation, IDC_NAME)), "Ann");

    // "Сервис", "Сохранить": the transcript of the selected tab (Ann's) as UTF-8 HTML.
    PostMessageW(conversation, WM_COMMAND, ID_SAVE_TRANSCRIPT, 0);
    // The command was posted and not sent: its handler shows a box, and a sent message would not
    // return until that box was answered here.
    uiauto::DialogSnapshot done = Answer(IDOK);
    EXPECT_EQ(Narrow(done.text), "Файл успешно сохранён.");
    std::wstring shown = uiauto::WindowText(view);
    std::string bytes = phraselinetest::ReadBytes(saved);
    // The file has to equal the view's text byte for byte after the byte order mark, which ties it
    // to the selected tab.
    EXPECT_EQ(bytes, "\xEF\xBB\xBF" + Narrow(shown));
    EXPECT_EQ(bytes.find("<script>"), std::string::npos);
    EXPECT_NE(bytes.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; co"), std::string::npos);
    EXPECT_NE(bytes.find("The house is big."), std::string::npos);
    EXPECT_NE(bytes.find("Bob&amp;Co"), std::string::npos);

    // "Сервис", "Настройка": dates and a blue name for participant 1.
    PostMessageW(conversation, WM_COMMAND, ID_CONVERSATION_SETTINGS, 0);
    // The space before the caption belongs to the settings dialog's title and has to be matched as
    // well.
    HWND settings = process->WaitForWindow({process->Id(), L"#32770", L" VERDO Mobile", IDC_SHOW_DATE});
    ASSERT_TRUE(settings);
    uiauto::Click(settings, IDC_SHOW_DATE);
    uiauto::Click(settings, IDC_SHOW_TIME);
    SendMessageW(GetDlgItem(settings, IDC_COLOR1), CB_SETCURSEL, 4, 0);
    std::wstring before = uiauto::WindowText(view);
    uiauto::Click(settings, IDC_OK);
    // The change shows only after the transcript has been rendered again, so the text is polled
    // for up to 30 seconds.
    for (int i = 0; i < 600 && uiauto::WindowText(view) == before; ++i) Sleep(50);
    std::wstring dated = uiauto::WindowText(view);
    EXPECT_NE(dated.find(L"<font color=blue>Ann</font>"), std::wstring::npos) << Narrow(dated);
    SYSTEMTIME now;
    GetLocalTime(&now);
    // Built without leading zeros, as the log writes its dates: 5 March 2007 would be "5-3-2007".
    std::wstring today = std::to_wstring(now.wDay) + L"-" + std::to_wstring(now.wMonth) + L"-" + std::to_wstring(now.wYear);
    EXPECT_NE(dated.find(L"<small> " + today + L" "), std::wstring::npos) << Narrow(dated);
    // The choices are also stored, as text: the colour under its HTML name and a ticked box as
    // "1".
    EXPECT_EQ(Narrow(SettingsSection::Raw(L"color1")), "blue");
    EXPECT_EQ(Narrow(SettingsSection::Raw(L"date")), "1");
    EXPECT_EQ(Narrow(SettingsSection::Raw(L"time")), "1");

    // A tap on the subject link: the subject dialog switches Ann's subject.
    std::wstring general = uiauto::ReadControl(conversation, IDC_SUBJECT);
    PostMessageW(GetDlgItem(conversation, IDC_SUBJECT), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    HWND subject = process->WaitForWindow({process->Id(), L"#32770", L"VERDO Mobile", IDC_SUBJECT_LIST});
    ASSERT_TRUE(subject);
    HWND list = GetDlgItem(subject, IDC_SUBJECT_LIST);
    // The choice below is item 1, so the list needs at least two subjects.
    ASSERT_GT(SendMessageW(list, CB_GETCOUNT, 0, 0), 1);
    SendMessageW(list, CB_SETCURSEL, 1, 0);
    SendMessageW(subject, WM_COMMAND, MAKEWPARAM(IDC_SUBJECT_LIST, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    // The name is read while the dialog still exists; after OK its list is gone.
    std::wstring chosen = uiauto::WindowText(list);
    uiauto::Click(subject, IDC_OK);
    for (int i = 0; i < 200 && uiauto::ReadControl(conversation, IDC_SUBJECT) == general; ++i) Sleep(50);
    EXPECT_EQ(Narrow(uiauto::ReadControl(conversation, IDC_SUBJECT)), Narrow(chosen));
    // If the chosen subject had the same name as the old one, the wait and the comparison above
    // would prove nothing.
    EXPECT_NE(Narrow(chosen), Narrow(general));

    // One more message, so the saved file is behind: Back asks first.
    Say(conversation, L"Thank you.");
    uiauto::Click(conversation, IDC_BACK);
    uiauto::DialogSnapshot question = Answer(IDYES);
    // Only the opening words are compared here.
    EXPECT_EQ(Narrow(question.text).rfind("Диалог не сохранён.", 0), 0u);
    for (int i = 0; i < 200 && IsWindow(conversation); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(conversation));
    // The start dialog was only waiting behind the conversation, so its handle is still valid. The
    // program ends from there with exit code 0.
    uiauto::Click(start, IDC_CLOSE_PROGRAM);
    EXPECT_EQ(process->WaitForExit(), 0u);
}

TEST_F(Phraseline, GermanAndFrenchSpeakersConverseWithARussianSpeaker) {
    struct Pair {
        const wchar_t* language;
        const wchar_t* sentence;
        const wchar_t* word;  // of the sentence, not expected in the Russian tab
    } pairs[] = {{L"Немецкий", L"Das Haus ist groß.", L"Haus"}, {L"Французский", L"La maison est grande.", L"maison"}};
    // Both conversations run in one process, so the second also shows that the program can open a
    // new one after closing the first.
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(Narrow(pair.language));
        HWND conversation = Converse(L"Eva", pair.language, L"Иван", L"Русский");
        ASSERT_TRUE(conversation);
        std::wstring forIvan = Say(conversation, pair.sentence);
        std::wstring evaInRussian = After(forIvan, L"<b>&gt;</b>");
        EXPECT_TRUE(HasCyrillic(evaInRussian)) << Narrow(forIvan);
        EXPECT_EQ(evaInRussian.find(pair.word), std::wstring::npos) << Narrow(forIvan);

        std::wstring forEva = Say(conversation, L"Дом большой.");
        // The sentence must come back unchanged in its writer's own tab, including the "ß" of the
        // German one.
        EXPECT_NE(forEva.find(std::wstring(L"<b>&gt;</b>") + pair.sentence), std::wstring::npos) << Narrow(forEva);
        std::wstring ivanTranslated = After(forEva, L"<b>&gt;</b>");
        EXPECT_FALSE(HasCyrillic(ivanTranslated)) << Narrow(forEva);

        uiauto::Click(conversation, IDC_BACK);
        Answer(IDYES);
        // The old window has to be gone before the next round, because Converse() looks for one
        // with the same class, caption and control and could pick it up instead.
        for (int i = 0; i < 200 && IsWindow(conversation); ++i) Sleep(50);
    }
    uiauto::Click(start, IDC_CLOSE_PROGRAM);
    EXPECT_EQ(process->WaitForExit(), 0u);
}

// Every window of the program on the device's screen at both densities, upright and on its side:
// inside the screen, every control inside its window, none over another.
class PhraselineOnEveryScreen : public Phraseline {
protected:
    // Left empty because the density and orientation must be set before the program starts; the
    // test calls Start() itself for each screen.
    void SetUp() override {}
    // The bounds are the work area, so a window reaching beyond the usable screen counts as a
    // fault too.
    std::string Faults(HWND window) { return uiauto::DescribeLayoutFaults(uiauto::LayoutFaults(window, DevGetWorkArea())); }
};

TEST_F(PhraselineOnEveryScreen, EveryWindowFitsTheScreenAtBothDensitiesUprightAndOnItsSide) {
    for (const wchar_t* density : {L"normal", L"high"})
        for (const wchar_t* orientation : {L"portrait", L"landscape"}) {
            SCOPED_TRACE(Narrow(std::wstring(density) + L" " + orientation));
            // Lives for one round and is declared before Start(), so each program run begins with
            // its own density and orientation.
            testsupport::ScopedDeviceProfile profile;
            profile.SetDensity(density);
            profile.SetOrientation(orientation);
            Start();
            // A failed assertion inside Start() leaves only that method, so the test has to check
            // the handle itself before using it.
            ASSERT_TRUE(start);
            EXPECT_EQ(Faults(start), "") << "the start dialog";

            uiauto::Click(start, IDC_SETTINGS);
            HWND settings = process->WaitForWindow({process->Id(), L"#32770", L" VERDO Mobile", IDC_SHOW_DATE});
            ASSERT_TRUE(settings);
            EXPECT_EQ(Faults(settings), "") << "the settings dialog";
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(settings, IDC_PROGRESS))) << "the progress bar before OK";
            uiauto::Click(settings, IDC_CANCEL);
            // The settings dialog must be closed before work in the start dialog goes on.
            for (int i = 0; i < 200 && IsWindow(settings); ++i) Sleep(50);

            HWND conversation = Converse(L"Ann", L"Английский", L"Борис", L"Русский");
            ASSERT_TRUE(conversation);
            Say(conversation, L"Good morning!");
            EXPECT_EQ(Faults(conversation), "") << "the conversation";
            uiauto::Click(conversation, IDC_BACK);
            Answer(IDYES);
            for (int i = 0; i < 200 && IsWindow(conversation); ++i) Sleep(50);
            uiauto::Click(start, IDC_CLOSE_PROGRAM);
            EXPECT_EQ(process->WaitForExit(), 0u);
            // The program is let go while the profile still holds, before the end of the round
            // puts the screen back.
            process.reset();
        }
}

}  // namespace
